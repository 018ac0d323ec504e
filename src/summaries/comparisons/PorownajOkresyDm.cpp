/*
 * Reads the sums of two periods, joins them by key in memory and prints them side by side.
 * PodgladWydrukuCzastkowych drives a print: options dialog, template, OtworzQuery, preview,
 * ZamknijQuery. OtworzQuery opens the list of partial reports and has CzytajSumy read each period;
 * Najdrobniejsze joins both into one entry per key, and ZbudujPoziom folds these entries into a
 * level and links its tables to their master. The joined entries and record ids are shared by the
 * levels and hold for one print, so ZamknijQuery has to run before new sums are read.
 */
#include "PorownajOkresyDm.h"

#include "PorownajOkresyCzastFM.h"
#include "ZbiorWgKlucza.h"

#include "core/data/FQutilsZapytania.h"
#include "core/data/QueryVEK.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/RejestrujFunkcjeFR.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/text/PolishText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>

#include <algorithm>

namespace porownaj_okresy_dm {

// The order matters twice: it must match PoleKlucza, to which RodzajPola casts an index, and
// levels take leading parts of it as keys, so mid(0, 3) is CZAST, DZIAL, ROZDZIAL.
const QStringList kPolaKlucza{QStringLiteral("CZAST"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                              QStringLiteral("PAR"),   QStringLiteral("PAR4"),  QStringLiteral("ID_QV")};

using Klucz = KluczPorownania;

// Cuts a row or a finer key down to the key of one level. The field names are looked up once, in
// the constructor, so that Z only tests flags.
struct Maska {
    bool dzial = false, rozdzial = false, par = false, par4 = false, idQv = false;
    explicit Maska(const QStringList& pola)
        : dzial(pola.contains(QStringLiteral("DZIAL"))), rozdzial(pola.contains(QStringLiteral("ROZDZIAL"))),
          par(pola.contains(QStringLiteral("PAR"))), par4(pola.contains(QStringLiteral("PAR4"))), idQv(pola.contains(QStringLiteral("ID_QV")))
    {
    }
    // Takes WierszSumCzastek or KluczPorownania, which name these members alike. Unselected fields
    // keep their defaults, so with DZIAL alone selected (1, "801", "80101") and (1, "801",
    // "80104") both become (1, "801"). CZAST is kept whatever the mask says.
    template <typename W>
    Klucz Z(const W& w) const
    {
        Klucz k;
        k.Czast = w.Czast;
        if (dzial)
            k.Dzial = w.Dzial;
        if (rozdzial)
            k.Rozdzial = w.Rozdzial;
        if (par)
            k.Par = w.Par;
        if (par4)
            k.Par4 = w.Par4;
        if (idQv)
            k.IdQv = w.IdQv;
        return k;
    }
};

// Amounts in whole grosze, so adding is exact. Empty means no amount and is kept apart from zero:
// empty plus empty stays empty, empty plus 500 is 500.
struct Suma {
    std::optional<qint64> r1, r4;
    void Dodaj(const Suma& s)
    {
        if (s.r1)
            r1 = r1.value_or(0) + *s.r1;
        if (s.r4)
            r4 = r4.value_or(0) + *s.r4;
    }
    void Dodaj(const WierszSumCzastek& w)
    {
        if (w.R1)
            r1 = r1.value_or(0) + *w.R1;
        if (w.R4)
            r4 = r4.value_or(0) + *w.R4;
    }
};

enum class PoleKlucza { Czast, Dzial, Rozdzial, Par, Par4, IdQv };

// indexOf gives -1 for an unknown name, which max turns into 0, so such a name is read as CZAST.
PoleKlucza RodzajPola(const QString& pole)
{
    return PoleKlucza(std::max(0, int(kPolaKlucza.indexOf(pole))));
}

QVariant Wartosc(const Klucz& k, PoleKlucza pole)
{
    switch (pole) {
    case PoleKlucza::Czast:
        return k.Czast;
    case PoleKlucza::Dzial:
        return k.Dzial;
    case PoleKlucza::Rozdzial:
        return k.Rozdzial;
    case PoleKlucza::Par:
        return k.Par;
    case PoleKlucza::Par4:
        return k.Par4;
    case PoleKlucza::IdQv:
        break;
    }
    return k.IdQv;
}

// 12345 grosze become 123.45. A missing amount becomes a null of type double, so it stays distinct
// from a real zero.
QVariant Kwota(const std::optional<qint64>& grosze)
{
    return grosze ? QVariant(double(*grosze) / 100.0) : QVariant(QMetaType(QMetaType::Double));
}

// Compares field by field from CZAST on. Codes are compared as text, so an empty code precedes any
// other.
bool PrzedKluczem(const Klucz& a, const Klucz& b)
{
    return std::tie(a.Czast, a.Dzial, a.Rozdzial, a.Par, a.Par4, a.IdQv) < std::tie(b.Czast, b.Dzial, b.Rozdzial, b.Par, b.Par4, b.IdQv);
}

// Fields are added in the order of klucz, and ZbudujPoziom fills its rows by position in that same
// order. The last width, 1, is for PAR4.
void DodajPolaKlucza(TZbiorWgKlucza* t, const QStringList& klucz)
{
    for (const QString& p : klucz) {
        if (p == QLatin1String("CZAST") || p == QLatin1String("ID_QV"))
            t->AddField(p, db::FieldType::Integer);
        else
            t->AddField(p, db::FieldType::String, p == QLatin1String("DZIAL") ? 3 : p == QLatin1String("ROZDZIAL") ? 5 : p == QLatin1String("PAR") ? 7 : 1);
    }
}

// The queries already deliver whole grosze, so nothing is scaled here. NULL is caught first
// because toLongLong would turn it into 0.
std::optional<qint64> Grosze(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toLongLong();
}

} // namespace porownaj_okresy_dm

using namespace porownaj_okresy_dm;

// One key of a level with both periods' sums.
struct PozycjaPorownania {
    KluczPorownania klucz;
    Suma lewa, prawa;
    // Tell whether a period has a row for the key, which the sums can't show: a row with both
    // amounts NULL leaves them empty but still gets a record.
    bool zLewej = false, zPrawej = false;
};

// Uses the same fields as the defaulted operator==. Equal keys must hash equally, or QHash could
// hold one key twice.
size_t qHash(const KluczPorownania& k, size_t seed)
{
    return qHashMulti(seed, k.Czast, k.Dzial, k.Rozdzial, k.Par, k.Par4, k.IdQv);
}

TPorownajOkresyBazowa::TPorownajOkresyBazowa(QObject* owner) : TDataModuleVEK(owner)
{
    ListaCzastek = new db::SqlQuery(nullptr, this);
    ListaCzastek->SetName(QStringLiteral("ListaCzastek"));
    PrzypiszBaze();
    if (db::Connection* baza = Baza())
        ListaCzastek->SetSQL(TekstListyCzastek(baza->isServer()));
    // The empty list name makes a level without its own list: its sums hang directly on
    // ListaCzastek.
    m_czastki = NowyPoziom(QString(), QStringLiteral("SumyCzastekL"), QStringLiteral("SumyCzastekP"), {QStringLiteral("CZAST")});
    m_czastki.master = ListaCzastek;
    SumyCzastekL = m_czastki.sumyL;
    SumyCzastekP = m_czastki.sumyP;
    const QStringList czast{QStringLiteral("CZAST")};
    // The keys of the three lists shrink from five fields to three and then two. ID_QV is in none
    // of them, which is what makes the amounts add up over units.
    m_paragrafy = NowyPoziom(QStringLiteral("ListaParagrafow"), QStringLiteral("SumyParagrafowL"), QStringLiteral("SumyParagrafowP"),
                             kPolaKlucza.mid(0, 5));
    m_paragrafy.master = ListaCzastek;
    m_paragrafy.polaMastera = czast;
    m_paragrafyDR = NowyPoziom(QStringLiteral("ListaParagrafow_DR"), QStringLiteral("SumyParagrafowL_DR"), QStringLiteral("SumyParagrafowP_DR"),
                               kPolaKlucza.mid(0, 3));
    m_paragrafyDR.master = ListaCzastek;
    m_paragrafyDR.polaMastera = czast;
    m_paragrafyD = NowyPoziom(QStringLiteral("ListaParagrafow_D"), QStringLiteral("SumyParagrafowL_D"), QStringLiteral("SumyParagrafowP_D"),
                              kPolaKlucza.mid(0, 2));
    m_paragrafyD.master = ListaCzastek;
    m_paragrafyD.polaMastera = czast;
    ListaParagrafow = m_paragrafy.lista;
    SumyParagrafowL = m_paragrafy.sumyL;
    SumyParagrafowP = m_paragrafy.sumyP;
    ListaParagrafow_DR = m_paragrafyDR.lista;
    SumyParagrafowL_DR = m_paragrafyDR.sumyL;
    SumyParagrafowP_DR = m_paragrafyDR.sumyP;
    ListaParagrafow_D = m_paragrafyD.lista;
    SumyParagrafowL_D = m_paragrafyD.sumyL;
    SumyParagrafowP_D = m_paragrafyD.sumyP;

    Opcje = new TPorownajOkresyCzastForm(nullptr);
    Blad = new TBladOtwarcia;
    Blad->ZamienNaDuze = false;

    PorownanieCzastek.setOwner(this);
    // Goes through the virtual method, so an override in a derived class also answers the
    // template.
    PorownanieCzastek.setVariableHandler([this](const QString& nazwa) { return PorownanieCzastekGetValue(nazwa); });
    PorownanieCzastek.registerDataSet(QStringLiteral("ListaCzastek_fds"), ListaCzastek);
    PorownanieCzastek.registerDataSet(QStringLiteral("ListaParagrafow_fds"), ListaParagrafow);
    PorownanieCzastek.registerDataSet(QStringLiteral("ListaParagrafow_DR_fds"), ListaParagrafow_DR);
    PorownanieCzastek.registerDataSet(QStringLiteral("ListaParagrafow_D_fds"), ListaParagrafow_D);
    for (const Poziom* p : {&m_czastki, &m_paragrafy, &m_paragrafyDR, &m_paragrafyD}) {
        // The sums are registered under the names given to NowyPoziom, so renaming a table there
        // also changes the name the report knows it by.
        PorownanieCzastek.registerDataSet(p->sumyL->Name(), p->sumyL);
        PorownanieCzastek.registerDataSet(p->sumyP->Name(), p->sumyP);
    }
}

TPorownajOkresyBazowa::~TPorownajOkresyBazowa()
{
    try {
        delete Opcje;
    } catch (...) {
    }
    try {
        delete Blad;
    } catch (...) {
    }
}

// Gives one row per partial report found in either period, hence the distinct and the two year and
// period pairs joined by "or". The CZASTwhere macro has to bring its own trailing "and".
QString TPorownajOkresyBazowa::TekstListyCzastek(bool serwer)
{
    return QStringLiteral("select distinct B.* from S_SPRCZAST B inner join %TabelaSprawAkt A on (B.CZAST = A.CZAST) "
                          "where %CZASTwhere A.WERSJA > -1 and A.TYPSPR = :TYPSPR and "
                          "((A.ROK = :RokL and A.OKRES = :OkresL) or (A.ROK = :RokP and A.OKRES = :OkresP)) "
                          "order by UPPER(B.NAZWA)") +
           (serwer ? QString() : QStringLiteral(" COLLATE PXW_PLK"));
}

// CzytajSumy reads the columns by position: 0 to 5 are the key, 6 and 7 the amounts. The last arg
// call works on the final literal alone, where "L" gives :RokL and :OkresL, the names
// ParametrySumOkresu supplies.
QString TPorownajOkresyBazowa::TekstSumOkresu(bool serwer, const QString& strona)
{
    // Whole grosze in both modes: the server's exact NUMERIC sum scaled, the embedded file's
    // amounts each taken to the grosz before adding.
    const auto suma = [serwer](const char* k) {
        return serwer ? QStringLiteral("CAST(SUM(P.%1) * 100 AS BIGINT) as %1").arg(QLatin1String(k))
                      : QStringLiteral("SUM(CAST(ROUND(P.%1 * 100) AS INTEGER)) as %1").arg(QLatin1String(k));
    };
    return QStringLiteral("select A.CZAST, P.DZIAL, P.ROZDZIAL, P.PAR, P.PAR4, P.ID_QV, ") + suma("R1") + QStringLiteral(", ") + suma("R4") +
           QStringLiteral(" from %TabelaSprawAkt A inner join %TabelaPozycji P on (P.IDSPRAW = A.IDSPRAW) "
                          "where %CZASTwhere A.WERSJA > -1 and A.TYPSPR = :TYPSPR and P.STATUS = '0' and "
                          "A.ROK = :Rok%1 and A.OKRES = :Okres%1 "
                          "group by A.CZAST, P.DZIAL, P.ROZDZIAL, P.PAR, P.PAR4, P.ID_QV")
               .arg(strona);
}

// Table names and a piece of a condition can't be bound as SQL parameters, so they go in as text.
// The three members must be set before the call.
QString TPorownajOkresyBazowa::Rozwin(const QString& sql) const
{
    QString s = sql;
    s.replace(QStringLiteral("%TabelaSprawAkt"), TabelaSprawAkt);
    s.replace(QStringLiteral("%TabelaPozycji"), TabelaPozycji);
    s.replace(QStringLiteral("%CZASTwhere"), CZASTwhere);
    return s;
}

QVariantMap TPorownajOkresyBazowa::ParametrySumOkresu(const QString& strona) const
{
    QVariantMap p{{QStringLiteral("TYPSPR"), TypSpr}};
    if (strona == QLatin1String("L")) {
        p.insert(QStringLiteral("RokL"), Okresy.RokL);
        p.insert(QStringLiteral("OkresL"), Okresy.OkresL);
    } else {
        p.insert(QStringLiteral("RokP"), Okresy.RokP);
        p.insert(QStringLiteral("OkresP"), Okresy.OkresP);
    }
    // The text has a CZAST parameter only when one partial report was chosen, so CZASTwhere must
    // be settled before this is called. Without the dialog the value is -1.
    if (CZASTwhere.contains(QStringLiteral(":CZAST")))
        p.insert(QStringLiteral("CZAST"), Opcje ? Opcje->WybranaCzast : -1);
    return p;
}

// Makes the tables without rows or links. The caller still has to set master, and polaMastera
// where there is a list, before ZbudujPoziom runs.
TPorownajOkresyBazowa::Poziom TPorownajOkresyBazowa::NowyPoziom(const QString& lista, const QString& sumyL, const QString& sumyP,
                                                                 const QStringList& klucz, bool nazwy)
{
    Poziom p;
    p.klucz = klucz;
    p.nazwy = nazwy;
    if (!lista.isEmpty()) {
        p.lista = new TZbiorWgKlucza(lista, this);
        DodajPolaKlucza(p.lista, klucz);
        // URZAD comes after the key fields because ZbudujPoziom appends the name last.
        if (nazwy)
            p.lista->AddField(QStringLiteral("URZAD"), db::FieldType::String, 252);
    }
    // The sums hold the amounts alone: the link to their list's record is their key.
    for (TZbiorWgKlucza** s : {&p.sumyL, &p.sumyP}) {
        *s = new TZbiorWgKlucza(s == &p.sumyL ? sumyL : sumyP, this);
        (*s)->AddField(QStringLiteral("R1"), db::FieldType::Float);
        (*s)->AddField(QStringLiteral("R4"), db::FieldType::Float);
    }
    return p;
}

// The rows must come newest first. Names "B", "A", "B" of one unit give "B" as the newest and B, A
// as the history.
void TPorownajOkresyBazowa::WczytajNazwy(db::SqlQuery* qvdop)
{
    m_najnowszaNazwa.clear();
    m_nazwyHistorii.clear();
    const int idQv = qvdop->FieldByName(QStringLiteral("ID_QV")).Index();
    const int urzad = qvdop->FieldByName(QStringLiteral("URZAD")).Index();
    // Newest first: the first row of a unit names it.
    for (int i = 0; i < qvdop->RecordCount(); ++i) {
        const int id = qvdop->valueAt(i, idQv).toInt();
        const QString nazwa = qvdop->valueAt(i, urzad).toString();
        if (!m_najnowszaNazwa.contains(id))
            m_najnowszaNazwa.insert(id, nazwa);
        QStringList& h = m_nazwyHistorii[id];
        if (!h.contains(nazwa))
            h << nazwa;
    }
    // The empty name is ranked too, since ZbudujPoziom uses it for a unit without a name. With
    // duplicates removed, no two names share a rank.
    QStringList nazwy{QString()};
    for (const QStringList& h : std::as_const(m_nazwyHistorii))
        nazwy << h;
    nazwy.removeDuplicates();
    std::sort(nazwy.begin(), nazwy.end(), [](const QString& a, const QString& b) { return text::compareCollated(a, b) < 0; });
    m_rangaNazwy.clear();
    for (int i = 0; i < nazwy.size(); ++i)
        m_rangaNazwy.insert(nazwy.at(i), i);
}

// Needs m_idCzastek filled and both periods read, and the masterPoziom level, if set, built
// earlier. It folds the entries, makes the sum records, adds the list's rows with the sums filed
// under them, and links the tables last.
void TPorownajOkresyBazowa::ZbudujPoziom(Poziom& p)
{
    const Maska maska(p.klucz);
    using Pozycja = PozycjaPorownania;
    // One entry per key of the level, in the order first met, summed from the finest ones.
    const std::vector<Pozycja>& najdrobniejsze = Najdrobniejsze();
    std::vector<Pozycja> zsumowane;
    // A level with all six fields takes the finest entries as they are. A shorter key folds them:
    // two units with 100 and 250 grosze on the left under one classification give a single entry
    // with 350.
    if (p.klucz.size() < kPolaKlucza.size()) {
        QHash<Klucz, int> indeks;
        for (const Pozycja& f : najdrobniejsze) {
            const Klucz k = maska.Z(f.klucz);
            auto it = indeks.constFind(k);
            if (it == indeks.constEnd()) {
                // The index holds positions, not pointers, because push_back may move the
                // elements.
                it = indeks.insert(k, int(zsumowane.size()));
                zsumowane.push_back({k, {}, {}});
            }
            Pozycja& poz = zsumowane[size_t(*it)];
            poz.lewa.Dodaj(f.lewa);
            poz.prawa.Dodaj(f.prawa);
            poz.zLewej = poz.zLewej || f.zLewej;
            poz.zPrawej = poz.zPrawej || f.zPrawej;
        }
    }
    const std::vector<Pozycja>& pozycje = p.klucz.size() < kPolaKlucza.size() ? zsumowane : najdrobniejsze;
    std::vector<PoleKlucza> pola;
    for (const QString& pole : p.klucz)
        pola.push_back(RodzajPola(pole));
    const auto wartosci = [&](const Klucz& k, int dodatkowe) {
        QVector<QVariant> v;
        v.reserve(int(pola.size()) + dodatkowe);
        for (PoleKlucza pole : pola)
            v << Wartosc(k, pole);
        return v;
    };
    p.sumyL->Otworz();
    p.sumyP->Otworz();
    p.idRekordow.clear();
    // Slot i belongs to entry i and stays null where that period lacks the key; podListe tests for
    // this.
    std::vector<db::RecordPtr> lewe(pozycje.size()), prawe(pozycje.size());
    for (size_t i = 0; i < pozycje.size(); ++i) {
        const Pozycja& poz = pozycje[i];
        if (poz.zLewej)
            lewe[i] = p.sumyL->NowyWiersz({Kwota(poz.lewa.r1), Kwota(poz.lewa.r4)});
        if (poz.zPrawej)
            prawe[i] = p.sumyP->NowyWiersz({Kwota(poz.prawa.r1), Kwota(poz.prawa.r4)});
    }
    // Runs once per list row, so an entry listed under several names has the same sum record filed
    // under each of them.
    const auto podListe = [&](size_t i, quint64 idListy) {
        if (lewe[i])
            p.sumyL->DodajWiersz(lewe[i], idListy);
        if (prawe[i])
            p.sumyP->DodajWiersz(prawe[i], idListy);
    };
    if (!p.lista) {
        for (size_t i = 0; i < pozycje.size(); ++i)
            podListe(i, m_idCzastek.value(pozycje[i].klucz.Czast));
    } else {
        // Cuts this level's key down to the master's, so that the master record can be looked up
        // in masterPoziom. Without masterPoziom the partial report's number is enough.
        const Maska maskaMastera(p.polaMastera);
        const auto idMastera = [&](const Klucz& k) {
            return p.masterPoziom ? p.masterPoziom->idRekordow.value(maskaMastera.Z(k)) : m_idCzastek.value(k.Czast);
        };
        // The list's rows: positions with the name they print under.
        struct Wiersz {
            size_t pozycja;
            QString nazwa;
            int ranga = 0;
            quint64 master = 0;
        };
        std::vector<Wiersz> wiersze;
        wiersze.reserve(pozycje.size());
        for (size_t i = 0; i < pozycje.size(); ++i) {
            const quint64 master = idMastera(pozycje[i].klucz);
            if (!p.nazwy) {
                wiersze.push_back({i, QString(), 0, master});
                continue;
            }
            const int idQv = pozycje[i].klucz.IdQv;
            // With wgHistorii a unit gets one row per name in its history, so B, A makes two rows
            // of one entry. Otherwise, or when the history lacks the unit, it gets one row with
            // its newest name, empty if there is none.
            const auto h = p.wgHistorii ? m_nazwyHistorii.constFind(idQv) : m_nazwyHistorii.constEnd();
            if (h != m_nazwyHistorii.constEnd()) {
                for (const QString& n : *h)
                    wiersze.push_back({i, n, m_rangaNazwy.value(n), master});
            } else {
                const QString n = m_najnowszaNazwa.value(idQv);
                wiersze.push_back({i, n, m_rangaNazwy.value(n), master});
            }
        }
        // Each master's rows together: classification rows by their codes, units by name in the
        // Polish order (within one master a unit stands once per name, so rank and unit order them).
        std::sort(wiersze.begin(), wiersze.end(), [&](const Wiersz& a, const Wiersz& b) {
            if (a.master != b.master)
                return a.master < b.master;
            if (!p.nazwy)
                return PrzedKluczem(pozycje[a.pozycja].klucz, pozycje[b.pozycja].klucz);
            if (a.ranga != b.ranga)
                return a.ranga < b.ranga;
            return pozycje[a.pozycja].klucz.IdQv < pozycje[b.pozycja].klucz.IdQv;
        });
        p.lista->Otworz();
        for (const Wiersz& w : wiersze) {
            const Klucz& k = pozycje[w.pozycja].klucz;
            QVector<QVariant> v = wartosci(k, 1);
            // A unit missing from m_najnowszaNazwa gets a null URZAD rather than an empty text.
            if (p.nazwy)
                v << (m_najnowszaNazwa.contains(k.IdQv) ? QVariant(w.nazwa) : QVariant(QMetaType(QMetaType::QString)));
            const db::RecordPtr r = p.lista->NowyWiersz(v);
            p.lista->DodajWiersz(r, w.master);
            // Only the classification lists are masters of other lists.
            if (!p.nazwy && !p.idRekordow.contains(k))
                p.idRekordow.insert(k, r->id);
            podListe(w.pozycja, r->id);
        }
        p.lista->Powiaz(p.master, p.polaMastera);
    }
    // Without a list of its own, the level links its sums straight to the master.
    db::DataSet* listaSum = p.lista ? static_cast<db::DataSet*>(p.lista) : p.master;
    p.sumyL->Powiaz(listaSum, p.klucz);
    p.sumyP->Powiaz(listaSum, p.klucz);
}

// Joins the periods on the first call and hands the same vector to later levels; the reference
// holds until ZamknijQuery clears it. Left rows go in first, so keys found only on the right come
// last.
const std::vector<PozycjaPorownania>& TPorownajOkresyBazowa::Najdrobniejsze()
{
    if (m_najdrobniejszeGotowe)
        return m_najdrobniejsze;
    const Maska maska(kPolaKlucza);
    QHash<Klucz, int> indeks;
    indeks.reserve(int(std::max(m_sumyL.size(), m_sumyP.size())));
    m_najdrobniejsze.clear();
    m_najdrobniejsze.reserve(m_sumyL.size());
    for (const bool lewa : {true, false}) {
        for (const WierszSumCzastek& w : lewa ? m_sumyL : m_sumyP) {
            const Klucz k = maska.Z(w);
            auto it = indeks.constFind(k);
            if (it == indeks.constEnd()) {
                it = indeks.insert(k, int(m_najdrobniejsze.size()));
                m_najdrobniejsze.push_back({k, {}, {}});
            }
            // Adds rather than assigns: codes that differ only in padding are equal once trimmed,
            // so one side can bring several rows to one key.
            PozycjaPorownania& poz = m_najdrobniejsze[size_t(*it)];
            (lewa ? poz.lewa : poz.prawa).Dodaj(w);
            (lewa ? poz.zLewej : poz.zPrawej) = true;
        }
    }
    m_najdrobniejszeGotowe = true;
    return m_najdrobniejsze;
}

void TPorownajOkresyBazowa::ZamknijPoziom(Poziom& p)
{
    p.sumyP->Zamknij();
    p.sumyL->Zamknij();
    if (p.lista)
        p.lista->Zamknij();
    // The ids belong to records of the closed list and must not serve as masters in the next
    // print.
    p.idRekordow.clear();
}

bool TPorownajOkresyBazowa::StronaWybrana(int strona) const
{
    return Opcje && Opcje->Strona(strona)->isChecked();
}

// On false, wynik may hold the rows read before the error and must not be used. Only db::Error is
// handled here; other exceptions pass to OtworzQuery.
bool TPorownajOkresyBazowa::CzytajSumy(const QString& strona, std::vector<WierszSumCzastek>& wynik)
{
    wynik.clear();
    db::Connection* baza = Baza();
    const QString sql = Rozwin(TekstSumOkresu(baza->isServer(), strona));
    try {
        db::RowStream r(baza, sql, ParametrySumOkresu(strona));
        while (r.next()) {
            WierszSumCzastek w;
            w.Czast = r.value(0).toInt();
            // Trimmed so that a padded code such as "801 " gives the same key as "801" in the
            // other period.
            w.Dzial = r.value(1).toString().trimmed();
            w.Rozdzial = r.value(2).toString().trimmed();
            w.Par = r.value(3).toString().trimmed();
            w.Par4 = r.value(4).toString().trimmed();
            w.IdQv = r.value(5).toInt();
            w.R1 = Grosze(r.value(6));
            w.R4 = Grosze(r.value(7));
            wynik.push_back(std::move(w));
        }
        // Counted only after a complete read, so a successful print adds 2, one per period.
        ++m_odczytySum;
        return true;
    } catch (const db::Error& e) {
        Blad->TrescBledu = e.message();
        ZglosBladSzczegoly(QStringLiteral("SQL:\r\n") + sql, QStringLiteral("Błąd otwarcia tabeli danych Sumy%1 (opis błędu logowany)").arg(strona),
                           QStringLiteral("OtworzTabele"), true);
        return false;
    }
}

// The module's own names are tested first, so ObslugaZmiennych can't override them. It receives
// the name in its original case.
QVariant TPorownajOkresyBazowa::PorownanieCzastekGetValue(const QString& nazwa)
{
    const QString n = nazwa.toLower();
    if (n == QLatin1String("typspr"))
        return TypSpr;
    if (n == QLatin1String("stronazrazem"))
        return StronaZRazem;
    if (n == QLatin1String("filtrczastek"))
        return Opcje && Opcje->WyborCzastCheckBox->isChecked();
    if (n == QLatin1String("ukryjzerowa"))
        return Opcje && Opcje->UkryjZeroweCheckBox->isChecked();
    // Reading this variable is an action: it lets the template close the wait window, and the
    // empty text leaves nothing to print.
    if (n == QLatin1String("pleasewait_off")) {
        PleaseWait2Zamknij();
        return QString();
    }
    if (n == QLatin1String("_testgrid"))
        return QString();
    if (ObslugaZmiennych)
        return ObslugaZmiennych(nazwa);
    return {};
}

void TPorownajOkresyBazowa::PorownanieCzastekBeginDoc()
{
    UstawStrony();
}

void TPorownajOkresyBazowa::UstawStrony()
{
    report::Template& t = PorownanieCzastek.templ();
    // Ends as the 1-based number of the last visible page among the first four: with pages 0 and 2
    // chosen it is 3, with none it stays -1.
    StronaZRazem = -1;
    for (int i = 0; i < 4 && i < t.pageCount(); ++i) {
        const bool widoczna = StronaWybrana(i);
        t.setPageVisible(i, widoczna);
        if (widoczna)
            StronaZRazem = i + 1;
    }
}

// Sets only the macros and parameters a query has, so queries with fewer of them can pass through
// too. CZAST is not among them; OtworzQuery sets it.
void TPorownajOkresyBazowa::UstawParametry(db::DataSet* zbior)
{
    auto* q = qobject_cast<db::SqlQuery*>(zbior);
    if (!q)
        return;
    if (q->FindMacro(QStringLiteral("TabelaPozycji")))
        q->MacroByName(QStringLiteral("TabelaPozycji")).SetValue(TabelaPozycji);
    if (q->FindMacro(QStringLiteral("TabelaSprawAkt")))
        q->MacroByName(QStringLiteral("TabelaSprawAkt")).SetValue(TabelaSprawAkt);
    const std::pair<const char*, QString> wartosci[] = {
        {"TYPSPR", TypSpr}, {"RokL", Okresy.RokL}, {"OkresL", Okresy.OkresL}, {"RokP", Okresy.RokP}, {"OkresP", Okresy.OkresP}};
    for (const auto& [nazwa, wartosc] : wartosci)
        if (db::Param* p = q->FindParam(QLatin1String(nazwa)))
            p->SetAsString(wartosc);
}

bool TPorownajOkresyBazowa::OtworzZbior(db::DataSet* zbior)
{
    UstawParametry(zbior);
    return OtworzTabele(zbior, Blad);
}

bool TPorownajOkresyBazowa::OtworzQuery()
{
    try {
        // Drops the entries of the previous print, which Najdrobniejsze would otherwise return
        // again.
        ZamknijQuery();
        // Comes before the queries are prepared, because UstawParametry and Rozwin both read
        // TabelaPozycji.
        UstawTabelePozycji();
        const bool wybrany = Opcje && Opcje->WyborCzastCheckBox->isChecked();
        // The same condition goes into the list's macro and, through Rozwin, into the sums, so
        // both cover the same partial reports.
        CZASTwhere = wybrany ? QStringLiteral("A.CZAST = :CZAST and") : QStringLiteral("A.CZAST > 0 and");
        ListaCzastek->MacroByName(QStringLiteral("CZASTwhere")).SetValue(CZASTwhere);
        if (wybrany)
            ListaCzastek->ParamByName(QStringLiteral("CZAST")).SetAsInteger(Opcje->WybranaCzast);
        if (!OtworzZbior(ListaCzastek))
            return false;
        // Notes each partial report's record id, under which ZbudujPoziom files rows. It therefore
        // runs after the list is opened and before any level is built.
        m_idCzastek.clear();
        for (ListaCzastek->First(); !ListaCzastek->Eof(); ListaCzastek->Next())
            m_idCzastek.insert(ListaCzastek->FieldByName(QStringLiteral("CZAST")).AsInteger(), ListaCzastek->GetBookmark().id);
        if (!CzytajSumy(QStringLiteral("L"), m_sumyL) || !CzytajSumy(QStringLiteral("P"), m_sumyP))
            return false;
        // Built whichever pages are chosen, while the other levels are built only for their own
        // page.
        ZbudujPoziom(m_czastki);
        if (StronaWybrana(0))
            ZbudujPoziom(m_paragrafy);
        if (StronaWybrana(1))
            ZbudujPoziom(m_paragrafyDR);
        if (StronaWybrana(2))
            ZbudujPoziom(m_paragrafyD);
        ListaCzastek->First();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyBazowa.OtworzQuery"),
                  QStringLiteral("Błąd w trakcie dostępu do danych dla porównania sprawozdań cząstkowych."), true, QString(), true);
        return false;
    }
}

void TPorownajOkresyBazowa::ZamknijQuery()
{
    try {
        for (Poziom* p : {&m_paragrafyD, &m_paragrafyDR, &m_paragrafy, &m_czastki})
            ZamknijPoziom(*p);
        ListaCzastek->Close();
        m_sumyL.clear();
        m_sumyP.clear();
        m_najdrobniejsze.clear();
        // Reset together with the vector; left true, it would make Najdrobniejsze return an empty
        // result.
        m_najdrobniejszeGotowe = false;
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyBazowa.ZamknijQuery"),
                  QStringLiteral("Błąd w trakcie dostępu do danych dla porównania sprawozdań cząstkowych."), true, QString(), true);
    }
}

void TPorownajOkresyBazowa::PodgladWydrukuCzastkowych()
{
    if (!Opcje) {
        PokazKomunikat(QStringLiteral("Okno opcji wydruku nie może zostać wyświetlone."), 0x2);
        return;
    }
    Opcje->UstawOkresy(Okresy.RokL, Okresy.OkresL, Okresy.RokP, Okresy.OkresP);
    if (!Opcje->FormShow())
        return;
    const bool ok = PokazOpcje ? PokazOpcje(*Opcje) : Opcje->exec() == QDialog::Accepted;
    if (!ok)
        return;
    // Set only after the early returns, which would otherwise leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        PleaseWait2Utworz(nullptr, nullptr, nullptr);
        PleaseWait2SchowajCzyPrzerwac();
        PleaseWait2SchowajPaski();
        PleaseWait2UstawKomentarz(QStringLiteral("Przygotowywanie danych do wydruku..."));
        PleaseWait2Wyswietl();
        UstawSzablon();
        // The template is loaded first: if that fails no query runs, and PorownanieCzastekBeginDoc
        // needs its pages to show or hide them.
        if (WczytajSzablonWydruku(PorownanieCzastek, Szablon) && OtworzQuery()) {
            RejestrujFunkcjeFR();
            PorownanieCzastekBeginDoc();
            // The tables are closed soon after this returns, so a replacement PokazPodglad must be
            // done with the report's data by then.
            if (PokazPodglad)
                PokazPodglad(PorownanieCzastek);
            else
                PokazRaport(PorownanieCzastek, true, -1, WidokSzerokoscStrony, false);
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyBazowa.PodgladWydrukuCzastkowych"),
                  QStringLiteral("Błąd w czasie tworzenia wydruku porównującego sprawozdania cząstkowe."), true, QString(), true);
    }
    // Reached after success and after a caught error alike, so tables opened halfway are closed as
    // well. The template may already have closed the wait window through pleasewait_off.
    ZamknijQuery();
    PleaseWait2Zamknij();
    QApplication::restoreOverrideCursor();
}
