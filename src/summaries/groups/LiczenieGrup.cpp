/*
 * Computes one report type for a group of units by turning the type's description into SQL and
 * merging the records into pages of sums, each sum with its rows per unit. LiczTypGrup drives it:
 * it reads the plan entry, defines each page, runs the page's steps in order and hands every
 * result to the merge the step names. The query text and the merge must agree on whether amounts
 * arrive as whole grosze, so both ask KwotyWGroszach. A page is written out even when one of its
 * queries fails.
 */
#include "LiczenieGrup.h"

#include "summaries/groups/OpisyTypowGrup.h"

#include "reports/rb3x/WyszczegolnienieRb3x.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/bulk/RowStream.h"

#include <QRegularExpression>

namespace LiczenieGrupPomocnicze {

// One row that stands on an Rb-Z page whatever the data holds: its KOD key and its caption.
struct WierszStaly {
    const char* kod;
    const char* opis;
};

// The codes are the digits found in the E column names, so E11KO belongs to row "11". The empty
// code is the grand total, fed by columns without digits such as EKO.
const WierszStaly kWierszeE[] = {
    {"", "E ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)"},
    {"1", "E 1 papiery wartościowe (E1.1+E1.2)"},
    {"11", "E 1.1 krótkoterminowe"},
    {"12", "E 1.2 długoterminowe"},
    {"2", "E 2 kredyty i pożyczki (E2.1+E2.2)"},
    {"21", "E 2.1 krótkoterminowe"},
    {"22", "E 2.2 długoterminowe"},
    {"3", "E 3 przyjęte depozyty"},
    {"4", "E 4 wymagalne zobowiązania (E4.1+E4.2)"},
    {"41", "E 4.1 z tytułu dostaw towarów i usług"},
    {"42", "E 4.2 pozostałe"},
};

// The code is the number inside the column name, not the number in the caption: column F8 feeds
// the row captioned F 2.
const WierszStaly kWierszeF[] = {
    {"2", "F 1 wartość nominalna niewymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
          "sprawozdawczego)"},
    {"8", "F 2 wartość nominalna wymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
          "sprawozdawczego"},
    {"12", "F 3 wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"},
};

struct PozycjaRbst {
    const char* kod;
    const char* opis;
};
// Each code serves twice, as the source column's name in the query and as the KOD key of the sum
// row, so the two cannot be changed apart.
const PozycjaRbst kPozycjeRbst[] = {
    {"RVEK", " Stan środków na rachunku budżetu jednostki samorządu terytorialnego"},
    {"RN", "1. środki niewykorzystanych dotacji w roku budżetowym"},
    {"RD", "2. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku"},
    {"RFP", "Stan środków na rachunku budżetu jednostki samorządu terytorialnego"},
};

int Kolumna(const QStringList& kolumny, const QString& nazwa)
{
    // Compared without case, as engines may report column names in different case.
    for (int i = 0; i < kolumny.size(); ++i)
        if (kolumny[i].compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void StaleWiersze(TStronaSum& strona, const WierszStaly* wiersze, int ile)
{
    // The empty code becomes a null key. Pivot builds its key the same way, and must, or it would
    // open a second total row beside the captioned one.
    for (int i = 0; i < ile; ++i) {
        const QString kod = QString::fromUtf8(wiersze[i].kod);
        strona.UstawOpis(strona.Suma({kod.isEmpty() ? QVariant() : QVariant(kod)}), QString::fromUtf8(wiersze[i].opis));
    }
}

// The E or F block of every Rb-Z row into the fixed rows: the column's row code picks the row,
// its suffix the column.
void Pivot(TStronaSum& strona, db::RowStream& zapytanie, bool blokE, bool wGroszach)
{
    // Anchored at both ends, so ID_QV and other columns outside the block do not pass.
    static const QRegularExpression kolumnaE(
        QStringLiteral("^E(1|11|12|2|21|22|3|4|41|42)?(KO|KF|KR|KP|KS|KU|KC|KK|KI|KB|KG|KD|ZO|ZZ|ZF)?$"));
    static const QRegularExpression kolumnaF(QStringLiteral("^F(2|7|8|9|10|11|12)(F|R|P|S|U|I)?$"));
    // Where one source column goes: its index in the query, the sum row and the amount within that
    // row. Resolved once before reading, so no names are parsed per record.
    struct Cel {
        int kolumna;
        int suma;
        int kwota;
    };
    std::vector<Cel> cele;
    const QStringList kolumny = zapytanie.columnNames();
    const int idQv = Kolumna(kolumny, QStringLiteral("ID_QV"));
    for (int c = 0; c < kolumny.size(); ++c) {
        const QString nazwa = kolumny[c].toUpper();
        if (!(blokE ? kolumnaE : kolumnaF).match(nazwa).hasMatch())
            continue;
        QString kod, sufiks;
        // The block letter is cut off first: "E11KO" gives "11KO", split into code "11" and suffix
        // "KO"; plain "E" gives two empty texts.
        RozdzielCyfry(nazwa.mid(1, 5), kod, sufiks);
        // The pattern also admits F7, F9, F10 and F11, which have no fixed row; without this test
        // they would add rows with no caption.
        if (!blokE && kod != QLatin1String("2") && kod != QLatin1String("8") && kod != QLatin1String("12"))
            continue;
        // A page's amounts are named by block letter and suffix without the row code, so E11KO and
        // E42KO both land in the amount EKO, each in its own row.
        const int kwota = strona.IndeksKwoty((blokE ? QStringLiteral("E") : QStringLiteral("F")) + sufiks);
        if (kwota < 0)
            continue;
        cele.push_back({c, strona.Suma({kod.isEmpty() ? QVariant() : QVariant(kod)}), kwota});
    }
    while (zapytanie.next()) {
        const int jednostka = zapytanie.value(idQv).toInt();
        // The columns of one fixed row stand together: the unit's row of a sum is found once.
        int suma = -1, wiersz = -1;
        // The remembered row is reset for every record, because the next record may belong to
        // another unit.
        for (const Cel& c : cele) {
            if (c.suma != suma) {
                suma = c.suma;
                wiersz = strona.Jednostka(suma, jednostka);
            }
            qint64 d = 0;
            const bool jest = KwotaKolumny(zapytanie, c.kolumna, wGroszach, d);
            strona.DodajDoSumy(c.suma, c.kwota, jest, d);
            strona.DodajDoJednostki(wiersz, c.kwota, jest, d);
        }
    }
}

// Every credit row into the one total row and its unit's one row.
void JedenWiersz(TStronaSum& strona, db::RowStream& zapytanie, bool wGroszach)
{
    const QStringList kolumny = zapytanie.columnNames();
    const int idQv = Kolumna(kolumny, QStringLiteral("ID_QV"));
    // Pairs of query column and amount index, matched by name; an amount the query does not return
    // is left out and the order of the select list does not matter.
    std::vector<std::pair<int, int>> kwoty;
    for (int a = 0; a < strona.Kwoty().size(); ++a) {
        const int c = Kolumna(kolumny, strona.Kwoty()[a]);
        if (c >= 0)
            kwoty.emplace_back(c, a);
    }
    // The empty key gives a single sum. It is asked for before the loop, so the row is there even
    // when no record comes.
    const int suma = strona.Suma({});
    while (zapytanie.next()) {
        const int j = strona.Jednostka(suma, zapytanie.value(idQv).toInt());
        for (const auto& [c, a] : kwoty) {
            qint64 d = 0;
            const bool jest = KwotaKolumny(zapytanie, c, wGroszach, d);
            strona.DodajDoSumy(suma, a, jest, d);
            strona.DodajDoJednostki(j, a, jest, d);
        }
    }
}

// Every Rb-ST row gives its four positions.
void Rbst(TStronaSum& strona, db::RowStream& zapytanie)
{
    const QStringList kolumny = zapytanie.columnNames();
    // Looked up in the order of kPozycjeRbst, so zrodla[i] and kPozycjeRbst[i] speak of the same
    // position below.
    int zrodla[4];
    for (int i = 0; i < 4; ++i)
        zrodla[i] = Kolumna(kolumny, QString::fromLatin1(kPozycjeRbst[i].kod));
    const int ile = strona.IndeksKwoty(QStringLiteral("ILE"));
    while (zapytanie.next()) {
        // Relies on the unit standing first in the step's column list.
        const int idQv = zapytanie.value(0).toInt();
        for (int i = 0; i < 4; ++i) {
            bool nowa = false;
            const int s = strona.Suma({QString::fromLatin1(kPozycjeRbst[i].kod)}, &nowa);
            // The caption is set only when the sum row has just been made, not again for each
            // record.
            if (nowa)
                strona.UstawOpis(s, QString::fromUtf8(kPozycjeRbst[i].opis));
            const int j = strona.NowaJednostka(s, idQv);
            const QVariant v = zapytanie.value(zrodla[i]);
            strona.DodajDoSumy(s, ile, v);
            strona.DodajDoJednostki(j, ile, v);
        }
    }
}

struct Plan {
    bool jest = false;
    QString dzial, rozdzial, val1;
};

Plan WczytajPlan(const TParametryGrup& p)
{
    Plan plan;
    // Without a plan entry the result keeps jest false, and LiczTypGrup then skips the queries of
    // plan types.
    if (p.Podtyp == 0)
        return plan;
    db::RowStream q(p.Baza, QStringLiteral("SELECT DZIAL, ROZDZIAL, VAL1 FROM QVSPRAWPLAN WHERE PODTYP = :Podtyp"),
                    {{QStringLiteral("Podtyp"), p.Podtyp}});
    // Only the first record counts. An entry that is not found looks the same to the caller as no
    // entry chosen.
    if (q.next()) {
        plan.jest = true;
        plan.dzial = q.value(0).toString();
        plan.rozdzial = q.value(1).toString();
        plan.val1 = q.value(2).toString();
    }
    return plan;
}

} // namespace LiczenieGrupPomocnicze

// DISTINCT matters: a unit listed twice in the group would otherwise double each of its position
// rows and so its amounts. The text expects the position table under the alias T and the three
// group parameters to be bound.
QString WarunekGrupy()
{
    // The members as a table of their own, read once, not searched again for every row.
    return QStringLiteral("JOIN (SELECT DISTINCT ID_QV FROM QVGRUPS WHERE ID_GRUPY = :Grupa AND ROK = :GrupaRok AND OKRES = "
                          ":GrupaOkres) G ON G.ID_QV = T.ID_QV");
}

bool GrupaMaCzlonkow(const TParametryGrup& p)
{
    db::RowStream q(p.Baza,
                    QStringLiteral("SELECT COUNT(*) FROM QVGRUPS WHERE ID_GRUPY = :Grupa AND ROK = :GrupaRok AND OKRES = :GrupaOkres"),
                    {{QStringLiteral("Grupa"), p.Grupa}, {QStringLiteral("GrupaRok"), p.Rok}, {QStringLiteral("GrupaOkres"), p.Okres}});
    return q.next() && q.value(0).toLongLong() > 0;
}

// Asked both when the text is built and when the amounts are read. If the two answers differed,
// amounts would be off by a factor of 100. An unknown type or an index out of range gives false,
// not an error.
bool KwotyWGroszach(const QString& typ, int strona, int krok, bool serwer)
{
    const TOpisTypuGrup* o = OpisTypuGrup(typ);
    if (!serwer || !o || !o->GroszeNaSerwerze || strona < 0 || strona >= o->Strony.size() || krok < 0 ||
        krok >= o->Strony[strona].Kroki.size())
        return false;
    // Every merge but Rb-ST's (whose columns are its positions) takes whole grosze.
    return o->Strony[strona].Kroki[krok].Scalanie != TScalanie::Rbst;
}

QString TekstZapytaniaGrup(const QString& typ, int strona, int krok, bool serwer)
{
    const TOpisTypuGrup* o = OpisTypuGrup(typ);
    if (!o || strona < 0 || strona >= o->Strony.size() || krok < 0 || krok >= o->Strony[strona].Kroki.size())
        throw db::Error(QStringLiteral("Nieznany typ sprawozdania: %1").arg(typ));
    const TKrokGrup& k = o->Strony[strona].Kroki[krok];
    QString kolumny = k.Kolumny;
    if (KwotyWGroszach(typ, strona, krok, serwer)) {
        // NUMERIC(15,2) times 100 is whole: the cast is exact, and an empty amount stays empty.
        QStringList lista = kolumny.split(QStringLiteral(", "));
        static const QRegularExpression kolumna(QStringLiteral("^T\\.(\\w+)$"));
        // Starts at the first amount, so unit identifiers and key columns are not multiplied. Only
        // plain "T.name" items are changed: T.R1 becomes CAST(T.R1 * 100 AS BIGINT) AS R1, and the
        // alias keeps the name by which Pivot and JedenWiersz find the column.
        for (int i = k.PierwszaKwota; i < lista.size(); ++i) {
            const QRegularExpressionMatch m = kolumna.match(lista[i]);
            if (m.hasMatch())
                lista[i] = QStringLiteral("CAST(T.%1 * 100 AS BIGINT) AS %1").arg(m.captured(1));
        }
        kolumny = lista.join(QStringLiteral(", "));
    }
    // Appended at the end, so the index of the first amount stays right.
    if (!k.KolejnoscWierszy.isEmpty())
        kolumny += QStringLiteral(", T.") + k.KolejnoscWierszy;
    // The members first, then their current-version pointers by unit and the rows by version: the
    // order in which both engines find every row through an index.
    QStringList sql{QStringLiteral("SELECT ") + kolumny, QStringLiteral("FROM ") + k.Tabela + QStringLiteral(" T"), WarunekGrupy(),
                    QStringLiteral("JOIN QVSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW AND A.ID_QV = G.ID_QV")};
    // Joined ahead of the conditions, since those of the plan types name P.
    if (o->Plan)
        sql << QStringLiteral("JOIN QVSPRAWPLAN P ON P.PODTYP = A.PODTYP");
    if (!o->Zlaczenie.isEmpty())
        sql << o->Zlaczenie;
    sql << QStringLiteral("WHERE T.ID_VEK = :IdVek AND T.ROK = :Rok AND T.KWARTAL = :Kwartal");
    if (!o->WarunekTypu.isEmpty())
        sql << QStringLiteral("AND ") + o->WarunekTypu;
    if (!k.Warunek.isEmpty())
        sql << QStringLiteral("AND ") + k.Warunek;
    if (!k.Kolejnosc.isEmpty())
        sql << QStringLiteral("ORDER BY ") + k.Kolejnosc;
    return sql.join(u'\n');
}

void RozdzielCyfry(const QString& tekst, QString& cyfry, QString& reszta)
{
    // Both results are emptied before the text is read, so neither may be the same string as the
    // input.
    cyfry.clear();
    reszta.clear();
    for (const QChar c : tekst)
        (c.isDigit() ? cyfry : reszta) += c;
}

void UzupelnijOpisyRB3x(const QString& typ, TStronaSum& strona)
{
    // Stays null for a type without row texts, and the function then leaves the page as it is.
    void (*funkcja)(const QString&, const QString&, QString&) = nullptr;
    if (typ == QLatin1String("RB30"))
        funkcja = PodajWyszczegolnienieRB30;
    else if (typ == QLatin1String("RB31"))
        funkcja = PodajWyszczegolnienieRB31;
    else if (typ == QLatin1String("RB33"))
        funkcja = PodajWyszczegolnienieRB33;
    else if (typ == QLatin1String("RB34"))
        funkcja = PodajWyszczegolnienieRB34;
    if (!funkcja)
        return;
    const int kod = strona.IndeksKlucza(QStringLiteral("KOD"));
    const int par = strona.IndeksKlucza(QStringLiteral("PAR"));
    for (int s = 0; s < strona.IleSum(); ++s) {
        QString opis;
        funkcja(strona.KluczSumy(s, kod).toString(), strona.KluczSumy(s, par).toString(), opis);
        // An empty text means no caption for this code and paragraph; the row keeps what it had.
        if (!opis.isEmpty())
            strona.UstawOpis(s, opis);
    }
}

QStringList LiczTypGrup(const QString& typ, const TParametryGrup& p, const QList<TStronaSum*>& strony)
{
    using namespace LiczenieGrupPomocnicze;
    const TOpisTypuGrup* o = OpisTypuGrup(typ);
    if (!o)
        throw db::Error(QStringLiteral("Nieznany typ sprawozdania: %1").arg(typ));
    Plan plan;
    if (o->Plan)
        plan = WczytajPlan(p);
    // One map serves all steps of all types; a query names just the parameters its conditions
    // need. The plan values are empty texts when no entry was read.
    const QVariantMap parametry{{QStringLiteral("IdVek"), p.IdVek},
                                {QStringLiteral("Rok"), p.Rok},
                                {QStringLiteral("Kwartal"), p.Okres},
                                {QStringLiteral("Grupa"), p.Grupa},
                                {QStringLiteral("GrupaRok"), p.Rok},
                                {QStringLiteral("GrupaOkres"), p.Okres},
                                {QStringLiteral("Czast"), p.Czast},
                                {QStringLiteral("PlanDzial"), plan.dzial},
                                {QStringLiteral("PlanRozdzial"), plan.rozdzial},
                                {QStringLiteral("PlanVal1"), plan.val1}};
    QStringList podpisy;
    // Stops at the shorter of the two lists, so a caller that passes fewer pages gets only the
    // first ones computed.
    for (int n = 0; n < o->Strony.size() && n < strony.size(); ++n) {
        const TStronaTypu& opis = o->Strony[n];
        TStronaSum& strona = *strony[n];
        strona.Zdefiniuj(o->Opis, opis.Klucze, opis.Kwoty);
        if (o->Strony.size() > 1)
            podpisy << opis.Podpis;
        try {
            // Placed before the queries, so the fixed rows stand in their printed order and appear
            // with no data too. The third page, the credits, gets a count of 0 and therefore none.
            if (o->Kod == QLatin1String("Z"))
                StaleWiersze(strona, n == 0 ? kWierszeE : kWierszeF, n == 0 ? int(std::size(kWierszeE)) : n == 1 ? int(std::size(kWierszeF)) : 0);
            // A type read through the plan finds nothing without a chosen plan entry.
            if (!o->Plan || plan.jest) {
                for (int k = 0; k < opis.Kroki.size(); ++k) {
                    const TKrokGrup& krok = opis.Kroki[k];
                    const bool serwer = p.Baza && p.Baza->isServer();
                    db::RowStream zapytanie(p.Baza, TekstZapytaniaGrup(typ, n, k, serwer), parametry);
                    switch (krok.Scalanie) {
                    case TScalanie::Kluczem:
                    case TScalanie::KluczemZOpisem: {
                        // The number of sums before this step, so that the ordering below is given
                        // the first row added by the step and the sections keep the order of the
                        // steps. If earlier steps left 4 sums, ordering starts at index 4.
                        const int poczatek = strona.IleSum();
                        SumujZapytanie(strona, zapytanie, krok.Klucz, krok.PierwszaKwota, krok.Scalanie == TScalanie::KluczemZOpisem,
                                       KwotyWGroszach(typ, n, k, serwer), krok.KolejnoscWierszy);
                        if (!krok.PorzadekSum.isEmpty())
                            strona.Uporzadkuj(poczatek, krok.PorzadekSum);
                        break;
                    }
                    case TScalanie::Rbst: Rbst(strona, zapytanie); break;
                    case TScalanie::PivotZE: Pivot(strona, zapytanie, true, KwotyWGroszach(typ, n, k, serwer)); break;
                    case TScalanie::PivotZF: Pivot(strona, zapytanie, false, KwotyWGroszach(typ, n, k, serwer)); break;
                    case TScalanie::JedenWiersz: JedenWiersz(strona, zapytanie, KwotyWGroszach(typ, n, k, serwer)); break;
                    }
                }
            }
            // Runs after the last step, when all sum rows of the page exist.
            if (o->OpisyRb3x)
                UzupelnijOpisyRB3x(typ, strona);
        } catch (...) {
            // Writes what was merged so far, then passes the error on; the pages after this one
            // are not touched.
            strona.Zapisz();
            throw;
        }
        strona.Zapisz();
    }
    return podpisy;
}
