// Versions of a report: the placeholder and the next version, loading the versions into MemSprawozd,
// writing the edited headers back, and a placeholder turned into version 0.

#include "framework/store/dmSprawQV.h"

#include "framework/store/PoleceniaSerii.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"
#include "schema/everystart/CzyNieSkladowa.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/values/FixedText.h"

#include <QHash>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

using sprawqv::Otworz;
using sprawqv::Wykonaj;
// The names of the values bound are made once at compile time, not converted from bytes per call.
using namespace Qt::StringLiterals;

namespace {

const QString kKluczAktualnej = QStringLiteral(
    "ID_QV = :ID_QV AND ID_VEK = :ID_VEK AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR "
    "AND PODTYP = :PODTYP AND CZAST = :CZAST");

// The report's key, with the further values of a statement added one by one: a map merged in
// would be copied whole first.
QVariantMap KluczSprawozdania(const IdentyfikacjaSprawozdania& s, std::initializer_list<std::pair<QString, QVariant>> dalsze = {})
{
    QVariantMap m{{u"ID_QV"_s, s.IdQv},   {u"ID_VEK"_s, s.IdVek},   {u"ROK"_s, s.Rok},       {u"OKRES"_s, s.Okres},
                  {u"OKRES2"_s, s.Okres2}, {u"TYPSPR"_s, s.Typ}, {u"PODTYP"_s, s.Podtyp}, {u"CZAST"_s, s.Czast}};
    for (const auto& [nazwa, wartosc] : dalsze)
        m.insert(nazwa, wartosc);
    return m;
}

QDate DataSkwOkresu(const QString& rok, const QString& okres, const QDateTime& teraz = QDateTime::currentDateTime())
{
    return DomyslnaDataSkwOkresu(rok, okres, teraz).date();
}

const QString kJednostkiOkresu = QStringLiteral(
    "SELECT ID_QV, ID_VEK, TYPVEK, TYP_QV FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2");
const QString kJednostkaOkresu = kJednostkiOkresu + QStringLiteral(" AND ID_QV = :ID_QV");
// The kind letter is passed as a parameter of the containment test.
const QString kTypWOkresie = QStringLiteral(
    "SELECT CASE WHEN GMPW LIKE :RODZAJ THEN 1 ELSE 0 END AS WYMAGANY, PRZEKAZ, OBOW, PRZEKPUSTE FROM QVS_TYPOKR "
    "WHERE TYPSPR = :TYPSPR AND OKRES = :OKRES AND OKRES2 = :OKRES2");
const QString kWskaznik = QStringLiteral("SELECT WERSJA, DAT_SKW FROM QVSPRAWAKT WHERE ") + kKluczAktualnej;
// The current versions of one unit's reports of a period, by the leading columns of the table's key.
const QString kWskaznikiJednostki = QStringLiteral(
    "SELECT TYPSPR, PODTYP, CZAST, WERSJA, DAT_SKW FROM QVSPRAWAKT WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK "
    "AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2");
const QString kWstawNaglowek = QStringLiteral(
    "INSERT INTO QVSPRAWOZD (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, WERSJA, DATAROZP, DAT_SKW, PODTYP, AutoSum, NoData, "
    "Stamp, ZRODLODAN, WERPROG, CZAST) VALUES (:ID_QV, :ID_VEK, :ROK, :OKRES, :OKRES2, :TYPSPR, :WERSJA, :DATAROZP, "
    ":DAT_SKW, :PODTYP, :AUTOSUM, :NODATA, :STAMP, :ZRODLODAN, :WERPROG, :CZAST)");
const QString kWstawNaglowekZKluczem = kWstawNaglowek + QStringLiteral(" RETURNING IDSPRAW");
const QString kKluczNaglowka =
    QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE ") + kKluczAktualnej + QStringLiteral(" AND WERSJA = :WERSJA");
const QString kPrzesunWskaznik =
    QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = :WERSJA, IDSPRAW = :IDSPRAW, RODZSPR = :RODZSPR WHERE ") + kKluczAktualnej;
const QString kWstawWskaznik = QStringLiteral(
    "INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, IDSPRAW, DAT_SKW, PRZEKAZ, "
    "OBOW, PRZEKPUSTE, RODZSPR) VALUES (:ID_QV, :ID_VEK, :ROK, :OKRES, :OKRES2, :TYPSPR, :PODTYP, :CZAST, :WERSJA, "
    ":IDSPRAW, :DAT_SKW, :PRZEKAZ, :OBOW, :PRZEKPUSTE, :RODZSPR)");

} // namespace

// The statements and look-ups of creating versions. A call's own set lives for the call; a series'
// set lives inside one transaction of its connection, so its statements stay prepared (a server
// statement belongs to the transaction it was prepared in) and what it reads once (PARAMS, the
// period's units and report types) cannot change under it: the series makes only versions.
class TdtmSprawQV::PoleceniaWersji {
public:
    // The unit's row of the period: its kind (TYPVEK) when the row is the unit's of that supervising
    // unit, and its TYP_QV.
    struct JednostkaWOkresie {
        bool Jest = false;
        QString TypVek;
        QString TypQv;
    };

    // The current version of a report: its number and DAT_SKW.
    struct Aktualna {
        int Wersja = -1;
        QDate DataSkw;
    };

    // The period's row of a report type for one kind letter.
    struct TypWOkresie {
        bool Wymagany = false;
        QVariant Przekaz, Obow, PrzekPuste;
    };

    // A call's own set borrows its statements from the run of the connection, when one serves it
    // (the carry-over into a new period makes its Rb-3x placeholders one transaction each).
    PoleceniaWersji(db::Connection* baza, bool seria, sprawqv::PoleceniaSerii* przebieg = nullptr)
        : m_baza(baza), m_generacja(baza->transactionGeneration()), m_seria(seria && baza->inTransaction()),
          m_przebieg(!m_seria && przebieg && przebieg->Baza() == baza ? przebieg : nullptr)
    {
    }
    ~PoleceniaWersji() { ZwrocPozyczone(); }
    PoleceniaWersji(const PoleceniaWersji&) = delete;
    PoleceniaWersji& operator=(const PoleceniaWersji&) = delete;

    db::Connection* Baza() const { return m_baza; }

    // Whether the series may still serve calls on the connection: the transaction it began in is
    // still the one running. Once not, it lets go of its statements for good.
    bool Sluzy(db::Connection* baza)
    {
        if (m_seria && (baza != m_baza || !m_baza->inTransaction() || m_baza->transactionGeneration() != m_generacja)) {
            m_seria = false;
            ZwrocPozyczone();
            m_wlasne.clear();
            m_typy.clear();
            m_typVekParams.reset();
            m_jednostki.clear();
            m_wersje.reset();
        }
        return m_seria;
    }

    // The report's current version, none when it has no pointer yet. A series reads the current
    // versions of a unit's reports of the period at once, the unit's placeholders following one
    // another, and notes the versions it makes (Zanotuj): it is the only writer of the table then.
    std::optional<Aktualna> AktualnaWersja(const IdentyfikacjaSprawozdania& s)
    {
        if (!m_seria) {
            db::SqlQuery& q = Otworz(kWskaznik, KluczSprawozdania(s));
            if (q.IsEmpty())
                return std::nullopt;
            return Wersja(q);
        }
        if (!m_wersje || !m_wersje->Dotyczy(s)) {
            m_wersje.emplace();
            m_wersje->Jednostka = s;
            db::SqlQuery& q = Otworz(kWskaznikiJednostki, {{u"ID_QV"_s, s.IdQv}, {u"ID_VEK"_s, s.IdVek}, {u"ROK"_s, s.Rok},
                                                           {u"OKRES"_s, s.Okres}, {u"OKRES2"_s, s.Okres2}});
            for (q.First(); !q.Eof(); q.Next())
                m_wersje->Raporty.emplace(KluczRaportu(q.FieldByName(QStringLiteral("TYPSPR")).AsString(),
                                                       q.FieldByName(QStringLiteral("PODTYP")).AsInteger(),
                                                       q.FieldByName(QStringLiteral("CZAST")).AsInteger()),
                                          Wersja(q));
        }
        const auto it = m_wersje->Raporty.find(KluczRaportu(s.Typ, s.Podtyp, s.Czast));
        if (it == m_wersje->Raporty.end())
            return std::nullopt;
        return it->second;
    }

    // The version just made becomes the report's current one.
    void Zanotuj(const IdentyfikacjaSprawozdania& s, const Aktualna& a)
    {
        if (m_seria && m_wersje && m_wersje->Dotyczy(s))
            m_wersje->Raporty.insert_or_assign(KluczRaportu(s.Typ, s.Podtyp, s.Czast), a);
    }

    db::SqlQuery& Otworz(const QString& sql, const QVariantMap& wartosci)
    {
        db::SqlQuery& q = Polecenie(sql);
        q.Close();
        sprawqv::Parametry(q, wartosci);
        q.Open();
        return q;
    }

    void Wykonaj(const QString& sql, const QVariantMap& wartosci)
    {
        db::SqlQuery& q = Polecenie(sql);
        sprawqv::Parametry(q, wartosci);
        q.ExecSQL();
    }

    JednostkaWOkresie Jednostka(int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
    {
        std::optional<WierszJednostki> w;
        if (m_seria) {
            // A series reads the period's list once.
            const QString klucz = rok + u'|' + okres + u'|' + QString::number(okres2);
            auto okresu = m_jednostki.find(klucz);
            if (okresu == m_jednostki.end()) {
                db::SqlQuery& q = Otworz(kJednostkiOkresu, {{u"ROK"_s, rok}, {u"OKRES"_s, okres}, {u"OKRES2"_s, okres2}});
                QHash<int, WierszJednostki> lista;
                for (q.First(); !q.Eof(); q.Next())
                    lista.insert(q.FieldByName(QStringLiteral("ID_QV")).AsInteger(), Wiersz(q));
                okresu = m_jednostki.emplace(klucz, std::move(lista)).first;
            }
            const auto it = okresu->second.constFind(idQv);
            if (it != okresu->second.constEnd())
                w = it.value();
        } else {
            db::SqlQuery& q =
                Otworz(kJednostkaOkresu, {{u"ROK"_s, rok}, {u"OKRES"_s, okres}, {u"OKRES2"_s, okres2}, {u"ID_QV"_s, idQv}});
            if (!q.IsEmpty())
                w = Wiersz(q);
        }
        JednostkaWOkresie j;
        if (!w)
            return j;
        j.TypQv = w->TypQv;
        // The key holds no ID_VEK: a row of another supervising unit is no row of this one.
        if (w->IdVek != idVek)
            return j;
        j.Jest = true;
        j.TypVek = w->TypVek;
        return j;
    }

    // Whether a new report is one of its own, not a part of a combined Rb-3x (CzyNieSkladowa); a
    // series asks with its statement kept prepared.
    bool NieSkladowa(const QString& typ, int podtyp)
    {
        if (!m_seria || !MozeBycSkladowa(typ))
            return CzyNieSkladowa(m_baza, typ, podtyp);
        const db::SqlQuery& q =
            Otworz(QStringLiteral("SELECT IVAL4 FROM QVSPRAWPLAN WHERE PODTYP = :PODTYP"), {{u"PODTYP"_s, podtyp}});
        return NieSkladowaWgIval4(q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("IVAL4")).Value());
    }

    // The present moment for the dates of a new version. Only its day counts, so a series looks
    // the time zone up again only once the local day it read has ended.
    QDateTime Teraz()
    {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        if (!m_seria || !m_teraz.isValid() || ms >= m_koniecDnia) {
            m_teraz = QDateTime::currentDateTime();
            m_koniecDnia = QDateTime(m_teraz.date().addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
        }
        return m_teraz;
    }

    // The kind letter of the unit in the period: its row's TYPVEK, PARAMS' when the row has none;
    // empty when the unit has no row there.
    QString Rodzaj(const JednostkaWOkresie& j)
    {
        if (!j.Jest)
            return {};
        if (!j.TypVek.isEmpty())
            return j.TypVek;
        if (!m_typVekParams) {
            db::SqlQuery& q = Otworz(QStringLiteral("SELECT TYPVEK FROM PARAMS"), {});
            m_typVekParams = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed();
        }
        return *m_typVekParams;
    }

    const TypWOkresie& Typ(const QString& typ, const QString& okres, int okres2, const QString& rodzaj)
    {
        const QString litera = rodzaj.left(1);
        const QString klucz = typ + u'|' + okres + u'|' + QString::number(okres2) + u'|' + litera;
        auto it = m_typy.find(klucz);
        if (it != m_typy.end())
            return it->second;
        db::SqlQuery& q = Otworz(kTypWOkresie, {{u"TYPSPR"_s, typ}, {u"OKRES"_s, okres}, {u"OKRES2"_s, okres2},
                                                {u"RODZAJ"_s, QString(u'%' + litera + u'%')}});
        TypWOkresie t;
        if (!q.IsEmpty()) {
            t.Wymagany = q.FieldByName(QStringLiteral("WYMAGANY")).AsInteger() > 0;
            t.Przekaz = q.FieldByName(QStringLiteral("PRZEKAZ")).Value();
            t.Obow = q.FieldByName(QStringLiteral("OBOW")).Value();
            t.PrzekPuste = q.FieldByName(QStringLiteral("PRZEKPUSTE")).Value();
        }
        return m_typy.emplace(klucz, t).first->second;
    }

    // Inserts the header and answers its generated key. SQLite returns the key with the insert; on
    // the server it is read back by the report's identity and version.
    int WstawNaglowek(const QVariantMap& naglowek)
    {
        if (!m_baza->isServer())
            return Otworz(kWstawNaglowekZKluczem, naglowek).FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        Wykonaj(kWstawNaglowek, naglowek);
        QVariantMap klucz;
        for (const char* pole : {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "CZAST", "WERSJA"})
            klucz.insert(QString::fromLatin1(pole), naglowek.value(QString::fromLatin1(pole)));
        return Otworz(kKluczNaglowka, klucz).FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    }

    bool Wymagany(int idVek, int idQv, int okres2, const QString& okres, const QString& rok, const QString& typ)
    {
        const QString rodzaj = Rodzaj(Jednostka(idVek, idQv, rok, okres, okres2));
        return !rodzaj.isEmpty() && Typ(typ, okres, okres2, rodzaj).Wymagany;
    }

private:
    struct WierszJednostki {
        int IdVek = 0;
        QString TypVek;
        QString TypQv;
    };

    // The current versions of one unit's reports of a period, by type, subtype and partial number.
    struct WersjeJednostki {
        IdentyfikacjaSprawozdania Jednostka;
        std::map<std::tuple<QString, int, int>, Aktualna> Raporty;

        bool Dotyczy(const IdentyfikacjaSprawozdania& s) const
        {
            return s.IdQv == Jednostka.IdQv && s.IdVek == Jednostka.IdVek && s.Rok == Jednostka.Rok &&
                   s.Okres == Jednostka.Okres && s.Okres2 == Jednostka.Okres2;
        }
    };

    // The type as the engines compare it with the statement's parameter: the text columns ignore
    // trailing blanks in both modes.
    static std::tuple<QString, int, int> KluczRaportu(const QString& typ, int podtyp, int czast)
    {
        return {db::withoutPadding(typ), podtyp, czast};
    }

    static Aktualna Wersja(const db::SqlQuery& q)
    {
        return {q.FieldByName(QStringLiteral("WERSJA")).AsInteger(), q.FieldByName(QStringLiteral("DAT_SKW")).AsDate()};
    }

    static WierszJednostki Wiersz(const db::SqlQuery& q)
    {
        return {q.FieldByName(QStringLiteral("ID_VEK")).AsInteger(), q.FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed(),
                q.FieldByName(QStringLiteral("TYP_QV")).AsString().trimmed()};
    }

    // The statement of this text, its text set once so that it is prepared once.
    db::SqlQuery& Polecenie(const QString& sql)
    {
        for (auto& [tekst, q] : m_polecenia)
            if (tekst == sql)
                return *q;
        if (m_przebieg) {
            m_polecenia.emplace_back(sql, m_przebieg->Wypozycz(sql));
            return *m_polecenia.back().second;
        }
        auto q = std::make_unique<db::SqlQuery>(m_baza);
        q->SetSQL(sql);
        m_wlasne.push_back(std::move(q));
        m_polecenia.emplace_back(sql, m_wlasne.back().get());
        return *m_polecenia.back().second;
    }

    void ZwrocPozyczone()
    {
        if (m_przebieg)
            for (auto& [tekst, q] : m_polecenia)
                m_przebieg->Zwroc(q);
        m_polecenia.clear();
    }

    db::Connection* m_baza;
    quint64 m_generacja;
    bool m_seria;
    sprawqv::PoleceniaSerii* m_przebieg;
    std::vector<std::pair<QString, db::SqlQuery*>> m_polecenia;
    std::vector<std::unique_ptr<db::SqlQuery>> m_wlasne;
    std::optional<QString> m_typVekParams;
    std::map<QString, TypWOkresie> m_typy;
    std::map<QString, QHash<int, WierszJednostki>> m_jednostki;
    std::optional<WersjeJednostki> m_wersje;
    QDateTime m_teraz;
    qint64 m_koniecDnia = 0;
};

TdtmSprawQV::SeriaWersji::SeriaWersji(TdtmSprawQV* modul) : m_modul(modul)
{
    if (!m_modul)
        return;
    m_poprzednia = m_modul->m_seria;
    m_polecenia = std::make_unique<PoleceniaWersji>(m_modul->BazaSprawozdan(), true);
    m_modul->m_seria = m_polecenia.get();
}

TdtmSprawQV::SeriaWersji::~SeriaWersji()
{
    if (m_modul)
        m_modul->m_seria = m_poprzednia;
}

int TdtmSprawQV::PodajPodtyp(const QString& typ)
{
    if (!CzyTypZPodtypami(typ))
        return 0;
    if (!rxqrQVSprawPlan->Active() || rxqrQVSprawPlan->IsEmpty() ||
        rxqrQVSprawPlan->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed() != typ)
        return -1;
    return rxqrQVSprawPlan->FieldByName(QStringLiteral("PODTYP")).AsInteger();
}

bool TdtmSprawQV::CzyTypWymagany(int idVek, int idQv, int okres2, const QString& okres, const QString& rok, const QString& typ)
{
    PoleceniaWersji p(BazaSprawozdan(), false);
    return p.Wymagany(idVek, idQv, okres2, okres, rok, typ);
}

int TdtmSprawQV::UtworzWersjeRzucajac(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres,
                                      int okres2, int podtyp, bool tylkoNowe, int czast)
{
    if (podtyp == -1)
        podtyp = PodajPodtyp(typ);
    if (podtyp == -1)
        return 0;
    return UtworzWersjeWTransakcji({typ, idVek, idQv, rok, okres, okres2, podtyp, czast}, tylkoNowe);
}

int TdtmSprawQV::UtworzWersje(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                              int podtyp, bool tylkoNowe, int czast)
{
    try {
        return UtworzWersjeRzucajac(typ, idVek, idQv, rok, okres, okres2, podtyp, tylkoNowe, czast);
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.UtworzWersje"), QStringLiteral("Nie utworzono wersji sprawozdania."), true,
                  QString(), true);
        return 0;
    }
}

int TdtmSprawQV::UtworzWersjeWTransakcji(const IdentyfikacjaSprawozdania& s, bool tylkoNowe)
{
    db::Connection* baza = BazaSprawozdan();
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    int idSpraw = 0;
    if (m_seria && m_seria->Sluzy(baza)) {
        idSpraw = UtworzWersjeZ(*m_seria, s, tylkoNowe);
    } else {
        // The call's own statements end before its transaction does; a run's outlive it.
        PoleceniaWersji wlasne(baza, false, m_przepisania);
        idSpraw = UtworzWersjeZ(wlasne, s, tylkoNowe);
    }
    if (idSpraw > 0)
        transakcja.commit();
    return idSpraw;
}

int TdtmSprawQV::UtworzWersjeZ(PoleceniaWersji& p, const IdentyfikacjaSprawozdania& s, bool tylkoNowe)
{
    const PoleceniaWersji::JednostkaWOkresie jednostka = p.Jednostka(s.IdVek, s.IdQv, s.Rok, s.Okres, s.Okres2);
    const QString rodzaj = p.Rodzaj(jednostka);
    if (rodzaj.isEmpty())
        return 0;
    const PoleceniaWersji::TypWOkresie& typOkresu = p.Typ(s.Typ, s.Okres, s.Okres2, rodzaj);
    if (!typOkresu.Wymagany)
        return 0;

    const std::optional<PoleceniaWersji::Aktualna> aktualna = p.AktualnaWersja(s);
    const bool jest = aktualna.has_value();
    const QDateTime teraz = p.Teraz();
    int wersja = -1;
    QDate dataSkw;
    // The new pointer's own values: sent on from the report type's row, none for a part of a
    // combined report.
    QVariant przekaz, obow, przekPuste;
    if (jest) {
        if (tylkoNowe)
            return 0;
        wersja = aktualna->Wersja + 1;
        dataSkw = aktualna->DataSkw;
    } else {
        przekaz = typOkresu.Przekaz;
        obow = typOkresu.Obow;
        przekPuste = typOkresu.PrzekPuste;
        if (!p.NieSkladowa(s.Typ, s.Podtyp))
            przekaz = QStringLiteral("0");
        dataSkw = DataSkwOkresu(s.Rok, s.Okres, teraz);
    }

    const QVariantMap naglowek = KluczSprawozdania(s, {{u"WERSJA"_s, wersja},
                                                       {u"DATAROZP"_s, teraz.date()},
                                                       {u"DAT_SKW"_s, dataSkw},
                                                       {u"AUTOSUM"_s, QStringLiteral("T")},
                                                       {u"NODATA"_s, QStringLiteral("T")},
                                                       {u"STAMP"_s, QStringLiteral("wersja robocza")},
                                                       {u"ZRODLODAN"_s, QStringLiteral("M")},
                                                       {u"WERPROG"_s, QStringLiteral("3.10.4")}});
    const int idSpraw = p.WstawNaglowek(naglowek);
    if (idSpraw <= 0)
        throw db::Error(QStringLiteral("Nie odczytano klucza nowego nagłówka sprawozdania."));

    const QString rodzSpr = jednostka.TypQv == QLatin1String("G") ? QStringLiteral("G") : QStringLiteral("J");
    if (jest) {
        p.Wykonaj(kPrzesunWskaznik,
                  KluczSprawozdania(s, {{u"WERSJA"_s, wersja}, {u"IDSPRAW"_s, idSpraw}, {u"RODZSPR"_s, rodzSpr}}));
    } else {
        p.Wykonaj(kWstawWskaznik, KluczSprawozdania(s, {{u"WERSJA"_s, wersja},
                                                        {u"IDSPRAW"_s, idSpraw},
                                                        {u"RODZSPR"_s, rodzSpr},
                                                        {u"PRZEKAZ"_s, przekaz},
                                                        {u"OBOW"_s, obow},
                                                        {u"PRZEKPUSTE"_s, przekPuste},
                                                        {u"DAT_SKW"_s, dataSkw}}));
    }
    p.Zanotuj(s, {wersja, dataSkw});
    return idSpraw;
}

int TdtmSprawQV::UtworzWersjeBiezacej(const QString& typ, int czast)
{
    return UtworzWersje(typ, sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                        sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                        sprawqv::PoleMemMain("Okres2").toInt(), -1, false, czast);
}

void TdtmSprawQV::KopiujNaglowek(const db::DataSet& naglowek)
{
    // The fields the two share are copied by name.
    for (int i = 0; i < naglowek.FieldCount(); ++i)
        if (db::Field* f = MemSprawozd->FindField(naglowek.Fields(i).FieldName()))
            f->SetValue(naglowek.Fields(i).Value());
    const bool uwaga = !naglowek.FieldByName(QStringLiteral("Uwagi")).AsString().trimmed().isEmpty();
    MemSprawozd->FieldByName(QStringLiteral("JESTU")).SetValue(uwaga ? QVariant(QStringLiteral("U")) : QVariant());
    MemSprawozd->FieldByName(QStringLiteral("ZDOPIS"))
        .SetAsString(NazwaZrodlaDanych(naglowek.FieldByName(QStringLiteral("ZRODLODAN")).AsString().trimmed()));
}

void TdtmSprawQV::WypelnijMemSprawozd(db::DataSet& naglowki)
{
    for (naglowki.First(); !naglowki.Eof(); naglowki.Next()) {
        MemSprawozd->Append();
        KopiujNaglowek(naglowki);
        MemSprawozd->Post();
    }
}

int TdtmSprawQV::WczytajWersjeJednostki(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres,
                                        int okres2, int czast)
{
    db::Field& klucz = MemSprawozd->FieldByName(QStringLiteral("IDSPRAW"));
    MemSprawozd->DisableControls();
    klucz.SetReadOnly(false);
    int wynik = -1;
    try {
        const int podtyp = PodajPodtyp(typ);
        if (!MemSprawozd->Active())
            MemSprawozd->Open();
        MemSprawozd->EmptyTable();
        m_ostatnieWersje = {typ, idVek, idQv, rok, okres, okres2, podtyp, czast};
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND CZAST = :CZAST "
                                           "AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR "
                                           "AND PODTYP = :PODTYP")
                                .arg(TabelaOdczytu(QStringLiteral("QVSPRAWOZD"))) +
                            WarunekBufora() + QStringLiteral(" ORDER BY WERSJA");
        QVariantMap parametry = KluczSprawozdania(m_ostatnieWersje);
        if (TrybBufora)
            parametry.insert(QStringLiteral("BUF_ID"), IdBufora);
        auto czytaj = [&] { Otworz(*rxqrSpraw, sql, parametry); };
        czytaj();
        if (rxqrSpraw->IsEmpty()) {
            UtworzWersje(typ, idVek, idQv, rok, okres, okres2, -1, false, czast);
            czytaj();
        }
        WypelnijMemSprawozd(*rxqrSpraw);
        MemSprawozd->Last();
        wynik = MemSprawozd->RecordCount();
    } catch (...) {
        // A partial list would pass for an existing report.
        if (MemSprawozd->State() != db::DataSetState::Browse && MemSprawozd->Active())
            MemSprawozd->Cancel();
        if (MemSprawozd->Active())
            MemSprawozd->EmptyTable();
        ZglosBlad(QStringLiteral("TdtmSprawQV.WczytajWersjeJednostki"), QStringLiteral("Nie wczytano wersji sprawozdania."), true,
                  QString(), true);
        wynik = -1;
    }
    klucz.SetReadOnly(true);
    MemSprawozd->EnableControls();
    return wynik;
}

int TdtmSprawQV::WczytajWersje(const QString& typ, int czast)
{
    return WczytajWersjeJednostki(typ, sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                                  sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                                  sprawqv::PoleMemMain("Okres2").toInt(), czast);
}

bool TdtmSprawQV::ZapiszNaglowki()
{
    if (!MemSprawozd->Active() || MemSprawozd->IsEmpty())
        return true;
    const db::Bookmark biezacy = MemSprawozd->GetBookmark();
    MemSprawozd->DisableControls();
    bool wynik = true;
    try {
        MemSprawozd->CheckBrowseMode();
        MemSprawozd->First();
        if (MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger() >= 0) {
            db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
            db::SqlQuery q(BazaSprawozdan());
            if (MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger() == 0 && MemSprawozd->RecordCount() == 1)
                Wykonaj(q, QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = 0 WHERE IDSPRAW = :IDSPRAW"),
                        {{u"IDSPRAW"_s, MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger()}});
            q.SetSQL(QStringLiteral("UPDATE QVSPRAWOZD SET WERSJA = :WERSJA, DAT_SKW = :DAT_SKW, NoData = :NoData, "
                                    "AutoSum = :AutoSum, CountB = :CountB, CountO = :CountO, CountI = :CountI, Uwagi = :Uwagi, "
                                    "DOPOPR = :DOPOPR, KTOPOPR = :KTOPOPR, DOKIEDY = :DOKIEDY, Aktualne = :Aktualne "
                                    "WHERE IDSPRAW = :IDSPRAW"));
            const QStringList pola{"WERSJA", "DAT_SKW", "NoData", "AutoSum", "CountB", "CountO", "CountI",
                                   "Uwagi", "DOPOPR", "KTOPOPR", "DOKIEDY", "Aktualne", "IDSPRAW"};
            for (; !MemSprawozd->Eof(); MemSprawozd->Next()) {
                for (const QString& p : pola)
                    q.ParamByName(p).SetValue(MemSprawozd->FieldByName(p).Value());
                q.ExecSQL();
            }
            transakcja.commit();
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZapiszNaglowki"), QStringLiteral("Nie zapisano nagłówków sprawozdania."), true,
                  QString(), true);
        wynik = false;
    }
    if (MemSprawozd->BookmarkValid(biezacy))
        MemSprawozd->GotoBookmark(biezacy);
    MemSprawozd->EnableControls();
    return wynik;
}

bool TdtmSprawQV::InicjujWersje(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                                int podtyp, int czast)
{
    try {
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        if (!InicjujWersjeWTabelach({typ, idVek, idQv, rok, okres, okres2, podtyp, czast}))
            return false;
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.InicjujWersje"), QStringLiteral("Nie zainicjowano wersji sprawozdania."), true,
                  QString(), true);
        return false;
    }
}

bool TdtmSprawQV::InicjujWersjeWTabelach(const IdentyfikacjaSprawozdania& s)
{
    db::Connection* baza = BazaSprawozdan();
    int idSpraw = 0;
    {
        sprawqv::Polecenie wskaznik(m_przepisania, baza, sprawqv::kWskaznikSprawozdania);
        const db::SqlQuery& q = wskaznik.Otworz({{u"OKRES"_s, s.Okres}, {u"ROK"_s, s.Rok}, {u"CZAST"_s, s.Czast},
                                                 {u"TYPSPR"_s, s.Typ}, {u"PODTYP"_s, s.Podtyp}, {u"ID_VEK"_s, s.IdVek},
                                                 {u"ID_QV"_s, s.IdQv}});
        if (q.IsEmpty() || q.FieldByName(QStringLiteral("WERSJA")).AsInteger() != -1)
            return false;
        idSpraw = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    }
    InicjujZaslepke(s, idSpraw);
    return true;
}

QDate TdtmSprawQV::InicjujZaslepke(const IdentyfikacjaSprawozdania& s, int idSpraw)
{
    db::Connection* baza = BazaSprawozdan();
    const QDate dataSkw = DataSkwOkresu(s.Rok, s.Okres);
    sprawqv::Polecenie(m_przepisania, baza, QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = 0 WHERE IDSPRAW = :IDSPRAW"))
        .Wykonaj({{u"IDSPRAW"_s, idSpraw}});
    sprawqv::Polecenie(m_przepisania, baza,
                       QStringLiteral("UPDATE QVSPRAWOZD SET WERSJA = 0, DAT_SKW = :DAT_SKW, NoData = 'T', AutoSum = 'T' "
                                      "WHERE IDSPRAW = :IDSPRAW"))
        .Wykonaj({{u"DAT_SKW"_s, dataSkw}, {u"IDSPRAW"_s, idSpraw}});
    return dataSkw;
}

bool TdtmSprawQV::WczytajSprawozdanie(const QString& typ)
{
    // The entry windows hold the memory tables read-only while their version cannot be edited;
    // the rows of the version chosen next are loaded into them all the same.
    struct Odblokowanie {
        std::vector<std::pair<db::MemTable*, bool>> tabele;
        ~Odblokowanie()
        {
            for (const auto& [tabela, tylkoDoOdczytu] : tabele)
                tabela->SetReadOnly(tylkoDoOdczytu);
        }
    } odblokowanie;
    for (db::MemTable* tabela : findChildren<db::MemTable*>()) {
        if (tabela == MemSprawozd)
            continue;
        odblokowanie.tabele.emplace_back(tabela, !tabela->CanModify());
        tabela->SetReadOnly(false);
    }
    return WczytajPozycje(typ, MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
}

bool TdtmSprawQV::ZapiszSprawozdanie(const QString& typ, bool sumaKontrolna)
{
    try {
        if (!MemSprawozd->Active() || MemSprawozd->IsEmpty())
            return false;
        const int idSpraw = MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        if (sprawqv::DataZatwierdzenia(MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).Value()) || CzyZatwierdzona(idSpraw))
            return false;
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        if (!ZapiszPozycje(typ, idSpraw, sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                           sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                           sprawqv::PoleMemMain("Okres2").toInt(), sumaKontrolna))
            return false;
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZapiszSprawozdanie"), QStringLiteral("Nie zapisano sprawozdania."), true, QString(),
                  true);
        return false;
    }
}
