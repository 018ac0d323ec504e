#include "EtapWysylki.h"

#include "intake/PlikiTymczasowe.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/ForwardQuery.h"
#include "platform/db/datasets/ResultReader.h"
#include "platform/db/values/Values.h"
#include "platform/dbf/Dbf.h"
#include "schema/catalogue/Katalog.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <functional>
#include <unordered_map>
#include <vector>

namespace etap_wysylki {

// The position tables a report of the type copies its rows from, before the kind's member list
// decides which of them the archive holds. A type without a table (such as F) copies nothing.
QStringList TabeleTypu(const QString& typ, const ZakresWysylki& z)
{
    static const QHash<QString, QString> jedna{
        {"D", "QVD2"},      {"W", "QVW2"},      {"P", "QVP2"},      {"U", "QVU2"},     {"RB30", "QVRB30"},
        {"RB31", "QVRB31"}, {"RB32", "QVRB32"}, {"RB33", "QVRB33"}, {"RB34", "QVRB34"}, {"RB50", "QVRB50"},
        {"RBZZ", "QVRBZZ"}, {"BILJ", "QVBILJ"}, {"BILL", "QVBILJ"}, {"ST", "QVRBST"},  {"ZS", "QVZS"},
        {"FJ", "QVFJ"},     {"WS", "QVWS"},     {"NWS", "QVNWS"},   {"UN", "QVUN"},    {"UZ", "QVUZ"},
        {"ZN", "QVZN2"},    {"PRBN", "QVPRBN"}};
    const bool od2005 = z.rok.size() == 2 && z.rok >= QLatin1String("05");
    if (typ == QLatin1String("Z")) {
        QStringList t{"QVZ2", "QVZ2KZ", "QVZ2PW"};
        if (od2005) {
            if (z.okres == QLatin1String("4"))
                t << QStringLiteral("QVZ2JEDNOSTKI");
            t << QStringLiteral("QVZ2KP") << QStringLiteral("QVZ2ZB");
        }
        return t;
    }
    if (typ == QLatin1String("N")) {
        if (z.koniecOkresu.isValid() && z.koniecOkresu >= QDate(2008, 1, 1))
            return {QStringLiteral("QVN21"), QStringLiteral("QVN21B")};
        return {QStringLiteral("QVN2")};
    }
    if (typ == QLatin1String("PRBZ"))
        return {QStringLiteral("QVPRBZE"), QStringLiteral("QVPRBZF"), QStringLiteral("QVPRBZK"), QStringLiteral("QVPRBZP")};
    const QString t = jedna.value(typ);
    if (t.isEmpty())
        return {};
    if (typ == QLatin1String("RBZZ") && z.koniecOkresu.isValid() && z.koniecOkresu >= QDate(2006, 6, 1))
        return {t, QStringLiteral("QVRBZZDU")};
    return {t};
}

// Types whose rows come with the report's remarks: every type with a table of its own, except the
// public-debt ones, which travel without remarks.
bool ZUwagami(const QString& typ)
{
    return typ != QLatin1String("PRBN") && typ != QLatin1String("PRBZ");
}

// A member file value from a database value: logical fields take "T" as true and any other text as
// false (a server column of one character); the rest goes as the engine gave it.
QVariant WartoscDoPola(const dbf::FieldLayout& pole, const QVariant& v)
{
    if (pole.type != 'L' || v.isNull() || v.typeId() == QMetaType::Bool)
        return v;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return QVariant();
    return QVariant(t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
}

QString OpisBledu(const QString& plik, const QString& tekst)
{
    return QStringLiteral("Nie można zapisać pliku \"%1\" przesyłki: %2").arg(plik, tekst);
}

} // namespace etap_wysylki

using namespace etap_wysylki;

struct TEtapWysylki::Impl {
    struct Czlon {
        CzlonArchiwum czlon;
        UkladCzlonu uklad;
        QString plik;
        std::unique_ptr<dbf::Writer> zapis;
    };

    db::Connection* baza = nullptr;
    ZakresWysylki zakres;
    QString folder;
    std::vector<Czlon> czlony;
    QHash<QString, int> poTabeli;
    QSet<qint64> pozycjeBilansu;
    // The same statements run for every report while no table changes shape: the server describes
    // each once for the staging.
    std::unique_ptr<db::StableColumnsScope> staleKolumny;
    bool otwarty = false;

    // Copies go only into members Otworz opened: after a failed opening or after Zamknij there
    // is nothing to append to.
    void WymagajOtwarcia() const
    {
        if (!otwarty)
            throw BladEtapu(QStringLiteral("Pliki przesyłki w folderze \"%1\" nie są otwarte do zapisu.").arg(QDir::toNativeSeparators(folder)));
    }

    Czlon* CzlonTabeli(const QString& tabela)
    {
        const auto it = poTabeli.constFind(tabela.toUpper());
        return it == poTabeli.cend() ? nullptr : &czlony[size_t(*it)];
    }

    // Where each column the member's fields take stands in the statement's result, in the order
    // the fields ask for them (-1: the result has no such column), found once per description of
    // the statement rather than by name for every value.
    using Indeks = std::vector<int>;
    static Indeks IndeksKolumn(const Czlon& c, const db::ForwardQuery& q)
    {
        Indeks indeks;
        for (const PoleCzlonu& p : c.uklad.pola)
            for (const QString& k : p.kolumny)
                indeks.push_back(q.indexOf(k));
        return indeks;
    }

    // One statement per text for the whole staging, run again with each report's values: inside
    // the export's read transaction each is prepared once. Its rows are read straight into the
    // members, none kept in between.
    struct Odczyt {
        std::unique_ptr<db::ForwardQuery> q;
        // The column index for a member, and the description it was found for.
        Indeks indeks;
        int opis = -1;
        const Czlon* czlon = nullptr;
    };
    std::unordered_map<QString, Odczyt> zapytania;
    Odczyt& Zapytanie(const QString& sql, const QVariantMap& parametry)
    {
        Odczyt& o = zapytania[sql];
        if (!o.q)
            o.q = std::make_unique<db::ForwardQuery>(baza, sql);
        o.q->open(parametry);
        return o;
    }
    const Indeks& IndeksDla(Odczyt& o, const Czlon& c)
    {
        if (o.opis != o.q->descriptions() || o.czlon != &c) {
            o.indeks = IndeksKolumn(c, *o.q);
            o.opis = o.q->descriptions();
            o.czlon = &c;
        }
        return o.indeks;
    }
    static int Kolumna(const db::ForwardQuery& q, const QString& nazwa)
    {
        const int i = q.indexOf(nazwa);
        if (i < 0)
            throw db::Error(QStringLiteral("Field '%1' not found").arg(nazwa));
        return i;
    }

    // The member's values of the current row of q; nadpisz gives values by field name (upper
    // case) that replace the row's own.
    static QVariantList Wartosci(const Czlon& c, db::ForwardQuery& q, const Indeks& indeks,
                                 const QHash<QString, QVariant>& nadpisz = {})
    {
        QVariantList wartosci;
        wartosci.reserve(qsizetype(c.uklad.pola.size()));
        size_t pozycja = 0;
        // WartoscPolaCzlonu asks for each of a field's columns once, in their order. Made once for
        // the row: a function made for every field would allocate its captures for every value.
        const std::function<QVariant(const QString&)> kolumna = [&q, &indeks, &pozycja](const QString&) {
            const int i = indeks[pozycja++];
            return i < 0 ? QVariant() : q.value(i);
        };
        for (const PoleCzlonu& p : c.uklad.pola) {
            const auto it = nadpisz.isEmpty() ? nadpisz.cend() : nadpisz.constFind(p.pole.name.toUpper());
            if (it != nadpisz.cend()) {
                wartosci << *it;
                pozycja += size_t(p.kolumny.size());
            } else {
                wartosci << WartoscDoPola(p.pole, WartoscPolaCzlonu(p, kolumna));
            }
        }
        return wartosci;
    }

    static void Zapisz(Czlon& c, const QVariantList& wartosci)
    {
        try {
            c.zapis->append(wartosci);
        } catch (const dbf::Error& e) {
            throw BladEtapu(OpisBledu(c.plik, e.message()));
        }
    }

    // Appends the current row of the statement to the member.
    void Dopisz(Czlon& c, Odczyt& o, const QHash<QString, QVariant>& nadpisz = {})
    {
        Zapisz(c, Wartosci(c, *o.q, IndeksDla(o, c), nadpisz));
    }

    // Appends every row of the statement to the member of the table (nothing when the kind has
    // no such member); the number of rows.
    int DopiszWszystkie(const QString& tabela, const QString& sql, const QVariantMap& parametry,
                        const QHash<QString, QVariant>& nadpisz = {})
    {
        Czlon* c = CzlonTabeli(tabela);
        if (!c)
            return 0;
        Odczyt& o = Zapytanie(sql, parametry);
        int n = 0;
        for (; o.q->next(); ++n)
            Dopisz(*c, o, nadpisz);
        return n;
    }

    void Zamknij()
    {
        otwarty = false;
        for (Czlon& c : czlony)
            c.zapis.reset();
        zapytania.clear();
        staleKolumny.reset();
    }
};

QString TEtapWysylki::FolderEtapu(const QString& katalogTymczasowy)
{
    return QDir(katalogTymczasowy).filePath(QStringLiteral("Wysylka"));
}

QString TEtapWysylki::NazwaPlikuEtapu(const CzlonArchiwum& czlon)
{
    if (czlon.tabela.compare(QLatin1String("CONF"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("conf.dbf");
    return czlon.tabela.toUpper() + QStringLiteral(".dbf");
}

TEtapWysylki::TEtapWysylki(db::Connection* baza, const ZakresWysylki& zakres, const QString& folderEtapu)
    : d(std::make_unique<Impl>())
{
    d->baza = baza;
    d->zakres = zakres;
    d->folder = folderEtapu;
}

TEtapWysylki::~TEtapWysylki() = default;

void TEtapWysylki::Otworz()
{
    d->Zamknij();
    d->czlony.clear();
    d->poTabeli.clear();
    d->pozycjeBilansu.clear();

    // The staging folder is the program's own, listed in the temporary folder, so that emptying
    // that folder takes it away once it holds nothing.
    const QFileInfo info(d->folder);
    const QString nadrzedny = info.absolutePath();
    if (!ZarejestrujPlikiTymczasowe(nadrzedny, {info.fileName() + QLatin1Char('/')}) || !QDir().mkpath(d->folder))
        throw BladEtapu(QStringLiteral("Nie można utworzyć folderu przesyłki \"%1\".").arg(QDir::toNativeSeparators(d->folder)));
    if (!UsunPlikiTymczasowe(d->folder))
        throw BladEtapu(QStringLiteral("Nie można opróżnić folderu przesyłki \"%1\": plik poprzedniej przesyłki jest w użyciu "
                                       "lub brak uprawnień.")
                            .arg(QDir::toNativeSeparators(d->folder)));

    QStringList nazwy;
    for (const CzlonArchiwum& c : CzlonyArchiwum(d->zakres.rodzaj, d->zakres.rok, d->zakres.koniecOkresu)) {
        Impl::Czlon cz;
        cz.czlon = c;
        cz.uklad = UkladCzlonuTabeli(c.tabela);
        if (cz.uklad.tabela.isEmpty())
            throw BladEtapu(QStringLiteral("Brak opisu tabeli %1 w bazie programu.").arg(c.tabela));
        cz.plik = QDir(d->folder).filePath(NazwaPlikuEtapu(c));
        QStringList pliki{NazwaPlikuEtapu(c)};
        if (cz.uklad.MaNotatki())
            pliki << QFileInfo(dbf::memoFileName(cz.plik)).fileName();
        // What is left after the emptying was not written by the program: never replace it.
        for (const QString& p : pliki)
            if (QFileInfo::exists(QDir(d->folder).filePath(p)))
                throw BladEtapu(QStringLiteral("W folderze przesyłki \"%1\" jest plik \"%2\", którego program nie zapisał. "
                                               "Usuń go lub przenieś i powtórz eksport.")
                                    .arg(QDir::toNativeSeparators(d->folder), p));
        nazwy += pliki;
        d->poTabeli.insert(c.tabela.toUpper(), int(d->czlony.size()));
        d->czlony.push_back(std::move(cz));
    }
    if (!ZarejestrujPlikiTymczasowe(d->folder, nazwy))
        throw BladEtapu(QStringLiteral("Nie można zapisać w folderze przesyłki \"%1\".").arg(QDir::toNativeSeparators(d->folder)));
    try {
        for (Impl::Czlon& c : d->czlony)
            c.zapis = std::make_unique<dbf::Writer>(c.plik, c.uklad.OpisPol());
        if (d->baza)
            d->staleKolumny = std::make_unique<db::StableColumnsScope>(d->baza);
    } catch (const dbf::Error& e) {
        d->Zamknij();
        throw BladEtapu(OpisBledu(d->folder, e.message()));
    }
    d->otwarty = true;
}

LicznikiBledow TEtapWysylki::KopiujSprawozdanie(int idSpraw, const QDateTime& dataWyslania)
{
    d->WymagajOtwarcia();
    const QVariantMap id{{QStringLiteral("IDSPRAW"), idSpraw}};
    Impl::Odczyt& naglowek = d->Zapytanie(QStringLiteral("SELECT * FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), id);
    if (!naglowek.q->next())
        throw BladEtapu(QStringLiteral("Brak sprawozdania o identyfikatorze %1.").arg(idSpraw));
    const int kolumnaTypu = Impl::Kolumna(*naglowek.q, QStringLiteral("TYPSPR"));
    const QString typ = db::values::asString(naglowek.q->value(kolumnaTypu), naglowek.q->type(kolumnaTypu)).trimmed();
    const bool prb = d->zakres.rodzaj == RodzajArchiwum::PRB;

    // The counts come from the errors that travel with the report; their member rows follow the
    // report's rows.
    LicznikiBledow l;
    Impl::Czlon* czlonBledow = d->CzlonTabeli(QStringLiteral("QVBLEDY"));
    std::vector<QVariantList> wierszeBledow;
    {
        Impl::Odczyt& bledy =
            d->Zapytanie(QStringLiteral("SELECT * FROM QVBLEDY WHERE IDSPRAW = :IDSPRAW AND PRZEKAZ = '1' ORDER BY IDBL"), id);
        const int kolumnaTypuBledu = Impl::Kolumna(*bledy.q, QStringLiteral("TYP"));
        while (bledy.q->next()) {
            const QString t =
                db::values::asString(bledy.q->value(kolumnaTypuBledu), bledy.q->type(kolumnaTypuBledu)).trimmed().toUpper();
            if (t == QLatin1String("B") || t == QLatin1String("K"))
                ++l.countB;
            if (t == QLatin1String("O"))
                ++l.countO;
            if (t == QLatin1String("K"))
                ++l.countI;
            if (czlonBledow)
                wierszeBledow.push_back(Impl::Wartosci(*czlonBledow, *bledy.q, d->IndeksDla(bledy, *czlonBledow)));
        }
    }

    QHash<QString, QVariant> zmiany{{QStringLiteral("COUNTB"), l.countB}, {QStringLiteral("COUNTO"), l.countO},
                                    {QStringLiteral("COUNTI"), l.countI}};
    if (naglowek.q->isNull(Impl::Kolumna(*naglowek.q, QStringLiteral("DATAWYSLANIA"))))
        zmiany.insert(QStringLiteral("DATAWYSLAN"), dataWyslania);
    if (Impl::Czlon* c = d->CzlonTabeli(QStringLiteral("QVSPRAWOZD")))
        d->Dopisz(*c, naglowek, zmiany);
    naglowek.q->close();

    if (!prb)
        d->DopiszWszystkie(QStringLiteral("QVSPRAWOZDPARAMS"),
                           QStringLiteral("SELECT * FROM QVSPRAWOZDPARAMS WHERE IDSPRAW = :IDSPRAW ORDER BY IDSPRAWOZDPARAMS"), id);
    if (Impl::Czlon* c = d->CzlonTabeli(QStringLiteral("QVSPRAWOZDPODPISY"))) {
        Impl::Odczyt& podpisy = d->Zapytanie(QStringLiteral("SELECT * FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = :IDSPRAW ORDER BY ID"), id);
        if (podpisy.q->next())
            d->Dopisz(*c, podpisy);
        podpisy.q->close();
    }

    const QStringList tabele = TabeleTypu(typ, d->zakres);
    for (const QString& tabela : tabele) {
        const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
        if (!t || !d->CzlonTabeli(tabela))
            continue;
        QString sql = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(t->nazwa.toUpper());
        // Rb-34 sends its positions only; the rows of other statuses are the form's own.
        if (tabela == QLatin1String("QVRB34"))
            sql += QStringLiteral(" AND STATUS = '0'");
        if (t->kolumna(QStringLiteral("IDD")))
            sql += QStringLiteral(" ORDER BY ") + schema::PorzadekIdd(t->nazwa);
        d->DopiszWszystkie(tabela, sql, id);
    }
    if (!prb && !tabele.isEmpty() && ZUwagami(typ))
        d->DopiszWszystkie(QStringLiteral("QVUWAGI"), QStringLiteral("SELECT * FROM QVUWAGI WHERE IDSPRAW = :IDSPRAW ORDER BY IDU, IDD"), id,
                           {{QStringLiteral("IDU"), 0}});

    for (const QVariantList& w : wierszeBledow)
        Impl::Zapisz(*czlonBledow, w);
    return l;
}

void TEtapWysylki::KopiujJednostke(int idQv, int idVek)
{
    d->WymagajOtwarcia();
    const QVariantMap okres{{QStringLiteral("ROK"), d->zakres.rok},      {QStringLiteral("OKRES"), d->zakres.okres},
                            {QStringLiteral("OKRES2"), d->zakres.okres2}, {QStringLiteral("ID_QV"), idQv},
                            {QStringLiteral("ID_VEK"), idVek}};
    d->DopiszWszystkie(QStringLiteral("QVOBS"),
                       QStringLiteral("SELECT * FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 "
                                      "AND ID_QV = :ID_QV AND ID_VEK = :ID_VEK"),
                       okres);
    if (Impl::Czlon* c = d->CzlonTabeli(QStringLiteral("QVDOP"))) {
        // The unit's current details (HISTORIA 0) are the row that goes.
        Impl::Odczyt& dop = d->Zapytanie(QStringLiteral("SELECT * FROM QVDOP WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK ORDER BY HISTORIA"),
                                         {{QStringLiteral("ID_QV"), idQv}, {QStringLiteral("ID_VEK"), idVek}});
        if (dop.q->next())
            d->Dopisz(*c, dop);
        dop.q->close();
    }
    d->DopiszWszystkie(QStringLiteral("QVSPRAWPLAN"),
                       QStringLiteral("SELECT * FROM QVSPRAWPLAN WHERE ROK = :ROK AND KWARTAL = :OKRES AND OKRES2 = :OKRES2 "
                                      "AND ID_QV = :ID_QV AND ID_VEK = :ID_VEK AND (IVAL4 IS NULL OR IVAL4 <= 0) ORDER BY ") +
                           schema::PorzadekPodtypu(),
                       okres);
}

void TEtapWysylki::KopiujPozycjeBilansu(int idQv, int idVek)
{
    d->WymagajOtwarcia();
    Impl::Czlon* c = d->CzlonTabeli(QStringLiteral("QVBILPOZ"));
    if (!c)
        return;
    Impl::Odczyt& o = d->Zapytanie(QStringLiteral("SELECT * FROM QVBILPOZ WHERE ID_VEK = :ID_VEK AND ROK = :ROK AND OKRES = :OKRES "
                                                  "AND OKRES2 = :OKRES2 AND (ID_QV = 0 OR ID_QV = :ID_QV) ORDER BY ID_BILPOZ"),
                                   {{QStringLiteral("ROK"), d->zakres.rok},
                                    {QStringLiteral("OKRES"), d->zakres.okres},
                                    {QStringLiteral("OKRES2"), d->zakres.okres2},
                                    {QStringLiteral("ID_QV"), idQv},
                                    {QStringLiteral("ID_VEK"), idVek}});
    const int kolumnaId = Impl::Kolumna(*o.q, QStringLiteral("ID_BILPOZ"));
    while (o.q->next()) {
        const qint64 id = db::values::asLargeInt(o.q->value(kolumnaId));
        if (d->pozycjeBilansu.contains(id))
            continue;
        d->Dopisz(*c, o);
        d->pozycjeBilansu.insert(id);
    }
}

void TEtapWysylki::KopiujKonfiguracje()
{
    d->WymagajOtwarcia();
    d->DopiszWszystkie(QStringLiteral("CONF"), QStringLiteral("SELECT * FROM CONF ORDER BY IDPAR"), {});
}

void TEtapWysylki::Zamknij()
{
    d->otwarty = false;
    for (Impl::Czlon& c : d->czlony) {
        if (!c.zapis)
            continue;
        try {
            c.zapis->commit();
        } catch (const dbf::Error& e) {
            d->Zamknij();
            throw BladEtapu(OpisBledu(c.plik, e.message()));
        }
        c.zapis.reset();
    }
    d->staleKolumny.reset();
}

const ZakresWysylki& TEtapWysylki::Zakres() const { return d->zakres; }
const QString& TEtapWysylki::Folder() const { return d->folder; }
