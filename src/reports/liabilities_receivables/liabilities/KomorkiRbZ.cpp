// The cells of the Rb-Z form: rows, columns, sums, panels and captions.

#include "reports/liabilities_receivables/liabilities/KomorkiRbZ.h"

#include <cmath>

namespace rbz {

namespace {

// Describes the Rb-Z form as constant tables and answers questions about it: which field lies in a
// cell, which cells are sums and what they add. On pages A and B rows and columns count from 1,
// and a field name is the row code followed by the column suffix. The sum functions hold no
// amounts; they look up the components and read them through the caller's WartoscPola. Panels list
// their cells in tab order from the same tables. Codes, suffixes, captions and sum lists are
// matched by position, so they must change together.
const QStringList kWierszeA{"E", "E1", "E11", "E12", "E2", "E21", "E22", "E3", "E4", "E41", "E42"};
// Index 0 stands for column 1, the caption column, which shows the same field as column 2.
const QStringList kKolumnyA{"", "", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"};
// These rows do not add up to one another, so SumyWierszy gives page B an empty list.
const QStringList kWierszeB{"F2", "F8", "F12"};
const QStringList kKolumnyB{"", "", "F", "R", "P", "S", "U", "I"};

// In the order of kWierszeA: OpisWiersza picks the caption by row number, so the eleven entries
// must stay in step.
const QStringList kOpisyA{
    QStringLiteral("ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)"),
    QStringLiteral("papiery wartościowe (E1.1+E1.2)"),
    QStringLiteral("krótkotermionowe"),
    QStringLiteral("długotermionowe"),
    QStringLiteral("kredyty i pożyczki (E2.1+E2.2)"),
    QStringLiteral("krótkotermionowe"),
    QStringLiteral("długotermionowe"),
    QStringLiteral("przyjęte depozyty"),
    QStringLiteral("wymagalne zobowiązania (E4.1+E4.2)"),
    QStringLiteral("z tytułu dostaw towarów i usług"),
    QStringLiteral("pozostałe"),
};
const QStringList kOpisyB{
    QStringLiteral("wartość nominalna niewymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
                   "sprawozdawczego"),
    QStringLiteral("wartość nominalna wymagalnych zobowiązań z tytułu udzielonych poręczeń i gwarancji na koniec okresu "
                   "sprawozdawczego"),
    QStringLiteral("wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"),
};

// A sum stands after the sums it adds, so working through the list in order finds its parts ready.
// With 1, 2, 3, 4 in columns 5 to 8, column 4 is 10; with 5 in column 9 and zeros in 10 to 14,
// column 3 is 15; with 2 and 1 in columns 16 and 17, column 15 is 3; column 2 is then 18.
const QList<Suma> kSumyKolumnA{{4, {5, 6, 7, 8}}, {3, {4, 9, 10, 11, 12, 13, 14}}, {15, {16, 17}}, {2, {3, 15}}};
// The sub-totals before the total that adds them.
const QList<Suma> kSumyWierszyA{{2, {3, 4}}, {5, {6, 7}}, {9, {10, 11}}, {1, {2, 5, 8, 9}}};
const QList<Suma> kSumyKolumnB{{3, {4, 5, 6, 7}}, {2, {3, 8}}};
// A lasting empty list, because SumyKolumn and SumyWierszy return references.
const QList<Suma> kBrak;

const QStringList& Wiersze(int strona)
{
    // An unknown page gets this empty list, so its counts are 0 and NazwaPola returns an empty
    // name for it.
    static const QStringList pusta;
    return strona == StronaA ? kWierszeA : strona == StronaB ? kWierszeB : pusta;
}

const QStringList& Kolumny(int strona)
{
    static const QStringList pusta;
    return strona == StronaA ? kKolumnyA : strona == StronaB ? kKolumnyB : pusta;
}

// The result points into the list passed in, so that list must outlive it. Null means that the row
// or column is not a sum.
const Suma* ZnajdzSume(const QList<Suma>& sumy, int numer)
{
    for (const Suma& s : sumy)
        if (s.numer == numer)
            return &s;
    return nullptr;
}

// The cells of a page in tab order: down each column, the columns from 2 on.
QList<KomorkaPanelu> KomorkiStrony(int strona)
{
    // The callback counts from 0, so w + 1 and k + 2 give the form's numbers and skip the caption
    // column. Page A has 11 rows by 16 columns, 176 cells; page B has 3 by 7, 21 cells.
    return komorki::KomorkiWKolumnach(WierszeStrony(strona), KolumnyStrony(strona) - 1,
                                      [strona](int w, int k) { return NazwaPola(strona, w + 1, k + 2); });
}

} // namespace

int WierszeStrony(int strona)
{
    return int(Wiersze(strona).size());
}

int KolumnyStrony(int strona)
{
    return int(Kolumny(strona).size());
}

QString KodWiersza(int strona, int wiersz)
{
    return Wiersze(strona).value(wiersz - 1);
}

QString PrzyrostekKolumny(int strona, int kolumna)
{
    return Kolumny(strona).value(kolumna - 1);
}

QString NazwaPola(int strona, int wiersz, int kolumna)
{
    // Without this check a bad row would leave the bare suffix as a name, since value() gives an
    // empty string out of range. On page A row 3, column 5 is "E11" + "KR" = "E11KR", while
    // columns 1 and 2 both give "E11".
    if (wiersz < 1 || wiersz > WierszeStrony(strona) || kolumna < 1 || kolumna > KolumnyStrony(strona))
        return {};
    return KodWiersza(strona, wiersz) + PrzyrostekKolumny(strona, kolumna);
}

const QList<Suma>& SumyKolumn(int strona)
{
    return strona == StronaA ? kSumyKolumnA : strona == StronaB ? kSumyKolumnB : kBrak;
}

const QList<Suma>& SumyWierszy(int strona)
{
    return strona == StronaA ? kSumyWierszyA : kBrak;
}

// A cell is a sum through its column or its row. On page A row 2, column 5 is one because row 2
// adds rows 3 and 4; row 3, column 5 is not. Column 1 is judged as column 2, whose field it shows.
bool CzyKomorkaSumy(int strona, int wiersz, int kolumna)
{
    if (ZnajdzSume(SumyKolumn(strona), kolumna == 1 ? 2 : kolumna))
        return true;
    return kolumna >= 2 && ZnajdzSume(SumyWierszy(strona), wiersz);
}

qint64 Grosze(const QVariant& wartosc)
{
    if (!wartosc.isValid() || wartosc.isNull())
        return 0;
    // Rounding is needed because the product can fall just short: 0.29 * 100.0 gives
    // 28.999999999999996, which truncation would turn into 28 instead of 29.
    return std::llround(wartosc.toDouble() * 100.0);
}

// Adds the component columns within one row: on page B row 1, column 3 is F2R + F2P + F2S + F2U.
// Components that are sums themselves are read as they stand, so they must be up to date first.
// The result is also 0 when the column is no sum; CzyKomorkaSumy tells whether the cell is one.
qint64 SumaKolumny(int strona, int wiersz, int kolumna, const WartoscPola& wartosc)
{
    const Suma* s = ZnajdzSume(SumyKolumn(strona), kolumna == 1 ? 2 : kolumna);
    if (!s || wiersz < 1 || wiersz > WierszeStrony(strona))
        return 0;
    qint64 suma = 0;
    for (int k : s->skladniki)
        suma += wartosc(NazwaPola(strona, wiersz, k));
    return suma;
}

// Adds the component rows within one column: on page A row 5, column 4 is E21KF + E22KF. Column 1
// needs no mapping to 2 here, since NazwaPola gives both the same field.
qint64 SumaWiersza(int strona, int wiersz, int kolumna, const WartoscPola& wartosc)
{
    const Suma* s = ZnajdzSume(SumyWierszy(strona), wiersz);
    if (!s || kolumna < 1 || kolumna > KolumnyStrony(strona))
        return 0;
    qint64 suma = 0;
    for (int w : s->skladniki)
        suma += wartosc(NazwaPola(strona, w, kolumna));
    return suma;
}

QList<KomorkaPanelu> KomorkiPanelu(int panel)
{
    switch (panel) {
    case PanelA: return KomorkiStrony(StronaA);
    case PanelB: return KomorkiStrony(StronaB);
    case PanelC: return komorki::KomorkiWKolumnach(3, 4, [](int w, int k) { return PolaWierszaC(w).at(k); });
    case PanelE: {
        const QStringList pola = WierszE().pola;
        return komorki::KomorkiWKolumnach(1, int(pola.size()), [&pola](int, int k) { return pola.at(k); });
    }
    case PanelC2: {
        QList<KomorkaPanelu> k;
        const QList<WierszC2> wiersze = WierszeC2();
        // The tab order follows the number in the field name, not the table's rows or columns.
        // KP_C3 is found as wykonanie of the second row, so it gets row 1, column 1 and order 2,
        // all counted from 0. A field beyond KP_C7 needs a higher limit here.
        for (int i = 1; i <= 7; ++i) {
            const QString pole = QStringLiteral("KP_C%1").arg(i);
            for (int w = 0; w < wiersze.size(); ++w) {
                if (wiersze[w].plan == pole)
                    k.append({pole, w, 0, i - 1});
                else if (wiersze[w].wykonanie == pole)
                    k.append({pole, w, 1, i - 1});
            }
        }
        return k;
    }
    case PanelD: {
        const QList<WierszKwot> wiersze = WierszeD();
        return komorki::KomorkiWKolumnach(int(wiersze.size()), 1, [&wiersze](int w, int) { return wiersze.at(w).pola.first(); });
    }
    default: return {};
    }
}

int KrokPanelu(int panel)
{
    // Indexed by the panel number itself; the entry at 0 only fills the place, as panels count
    // from 1.
    static const int kroki[] = {-1, 11, 3, 3, 1, 4, 2};
    return panel >= 1 && panel <= 6 ? kroki[panel] : -1;
}

int OstatniaKolejnoscPanelu(int panel, bool od2010)
{
    // The panel has 3 by 4 cells, so its last order number would be 11; with od2010 it ends at 10,
    // leaving out the twelfth cell, KPI2D.
    if (panel == PanelC && od2010)
        return 10;
    return int(KomorkiPanelu(panel).size()) - 1;
}

QString OpisWiersza(int strona, int wiersz)
{
    return (strona == StronaA ? kOpisyA : strona == StronaB ? kOpisyB : QStringList()).value(wiersz - 1);
}

// One heading for each entry of kKolumnyA or kKolumnyB, the caption column included: 17 and 8. The
// column numbers in the texts repeat kSumyKolumnA and kSumyKolumnB, so a changed sum needs a
// changed heading.
QStringList NaglowkiKolumn(int strona)
{
    if (strona == StronaA)
        return {QStringLiteral("Wyszczególnienie"),
                QStringLiteral("Kwota zadłużenia ogółem(kol. 3+15)"),
                QStringLiteral("ogółem(kol. 4+9+10+11+12+13+14)"),
                QStringLiteral("sektor finansów publicznych ogółem(kol. 5+6+7+8)"),
                QStringLiteral("grupa I"),
                QStringLiteral("grupa II"),
                QStringLiteral("grupa III"),
                QStringLiteral("grupa IV"),
                QStringLiteral("bank centralny"),
                QStringLiteral("banki"),
                QStringLiteral("pozostałe krajowe instytucje finansowe"),
                QStringLiteral("przedsiębiorstwa niefinansowe"),
                QStringLiteral("gospodarstwa domowe"),
                QStringLiteral("instytucje niekomercyjne działające na rzecz gosp. dom."),
                QStringLiteral("ogółem (kol. 16+17)"),
                QStringLiteral("podmioty należące do strefy euro"),
                QStringLiteral("pozostałe podmioty zagraniczne")};
    if (strona == StronaB)
        return {QStringLiteral("Wyszczególnienie"),
                QStringLiteral("Ogółem (kol. 3+8)"),
                QStringLiteral("podmioty sektora finansów publicznych (kol.4+5+6+7)"),
                QStringLiteral("grupa I"),
                QStringLiteral("grupa II"),
                QStringLiteral("grupa III"),
                QStringLiteral("grupa IV"),
                QStringLiteral("pozostałe podmioty")};
    return {};
}

QStringList OpisyWierszyC()
{
    return {QStringLiteral("Ogółem kredyty i pożyczki, z tego:"), QStringLiteral("na współfinansowanie (udział własny): "),
            QStringLiteral("na pokrycie wydatków finansowanych z budżetu Unii Europejskiej: ")};
}

// One heading more than PolaWierszaC has fields, because the first belongs to the captions.
QStringList NaglowkiKolumnC()
{
    return {QStringLiteral("Wyszczególnienie"), QStringLiteral("z budżetu państwa ogółem "), QStringLiteral("długoterminowe"),
            QStringLiteral("z innych źródeł ogółem "), QStringLiteral("długoterminowe")};
}

// The row counts from 0 here, unlike on pages A and B. Row 0 has no digit and gives KPB, KPBD,
// KPI, KPID; row 1 gives KPB1, KPB1D, KPI1, KPI1D.
QStringList PolaWierszaC(int wiersz)
{
    const QString cyfra = wiersz == 0 ? QString() : QString::number(wiersz);
    return {QStringLiteral("KPB") + cyfra, QStringLiteral("KPB") + cyfra + u'D', QStringLiteral("KPI") + cyfra,
            QStringLiteral("KPI") + cyfra + u'D'};
}

QList<WierszC2> WierszeC2()
{
    return {{QStringLiteral("1. Wykup papierów wartościowych, spłata kredytów i pożyczek"), QStringLiteral("KP_C1"), QStringLiteral("KP_C2")},
            {QStringLiteral("2. Przejęte zadłużenie SPZOZ na koniec okresu sprawozdawczego"), QString(), QStringLiteral("KP_C3")},
            {QStringLiteral("3. Wykup obligacji nominowanych w walutach obcych wyemitowanych"), QStringLiteral("KP_C4"), QStringLiteral("KP_C5")},
            {QStringLiteral("4. Zobowiązania związku współtworzonego przez jednostkę samorządu"), QStringLiteral("KP_C6"),
             QStringLiteral("KP_C7")}};
}

// KomorkiPanelu takes only the first field of a row here, so a second one would get no cell.
QList<WierszKwot> WierszeD()
{
    return {{QStringLiteral("krótkoterminowe zobowiązania przejęte przez instytucje finansowe"), {QStringLiteral("KP_D1")}},
            {QStringLiteral("krótkoterminowe zobowiązania zrestrukturyzowane"), {QStringLiteral("KP_D2")}}};
}

QStringList NaglowkiKolumnE()
{
    return {QStringLiteral("Wyszczególnienie"), QStringLiteral("kwota zobowiązania ogółem "),
            QStringLiteral("odsetki naliczone od zobowiązań niewymagalnych"), QStringLiteral("odsetki naliczone od zobowiązań wymagalnych")};
}

// These are also the first three fields of PolaWierszaC(2), so panels C and E share them.
WierszKwot WierszE()
{
    return {QStringLiteral("Wartość odsetek"), {QStringLiteral("KPB2"), QStringLiteral("KPB2D"), QStringLiteral("KPI2")}};
}

} // namespace rbz
