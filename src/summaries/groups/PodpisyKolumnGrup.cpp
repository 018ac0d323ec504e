/*
 * Finds the heading of a column from the type code, the page number and the column's name. The
 * lookup tries the columns shared by the pages first, then the key columns, then the amounts filed
 * under "type/page", and an unknown name ends as an empty text. Titles are stored with hard line
 * breaks between group heading, caption and column number. The grid variant then wraps them to a
 * narrow width, while the workbook variant joins them into one line. The tables are function-local
 * statics, built at the first lookup and read-only afterwards.
 */
#include "PodpisyKolumnGrup.h"

#include <QHash>
#include <QStringList>

namespace PodpisyKolumnGrupPomocnicze {

// Counted in QChar units, not pixels; it is the limit handed to ZawinPodpis for grid headings, and
// the workbook titles ignore it.
constexpr int kZnakowWLinii = 22;

using Podpisy = QHash<QString, QString>;

// The form's caption with its column number on a line of its own.
QString Kol(const char* podpis, const char* numer)
{
    // The line feed is a hard break: ZawinPodpis wraps the parts on either side of it separately,
    // so the number never joins the caption's last line. The literals hold Polish letters, hence
    // UTF-8.
    return QString::fromUtf8(podpis) + u'\n' + QString::fromUtf8(numer);
}

// The heading of the group of columns over the column's own caption.
QString Grupa(const QString& grupa, const QString& podpis)
{
    // Wrapped around Kol this gives three parts, for example "Saldo końcowe", "Nadpłaty" and "11",
    // with a line feed between them.
    return grupa + u'\n' + podpis;
}

// Receivables and liabilities by debtor or creditor: the sixteen columns of part A; `prefiks`
// names the columns as the table has them (Rb-Z's E block puts "E" before the suffix).
Podpisy DluznicyA(const char* kto, const char* ogolem, const QString& prefiks, const QString& pierwsza)
{
    // The group headings differ between types just by the word in `kto`, so one table of captions
    // serves creditors, debtors and both together.
    const QString krajowi = QString::fromUtf8(kto) + QStringLiteral(" krajowi");
    const QString zagraniczni = QString::fromUtf8(kto) + QStringLiteral(" zagraniczni");
    Podpisy p;
    // The total goes in under its full name and without `prefiks`, because it does not follow the
    // pattern of the others: "E" on one type, "K_0" on the other two. Its number 2 is written into
    // the text instead of going through Kol.
    p.insert(pierwsza, QString::fromUtf8(ogolem) + QStringLiteral(" (kol. 3+15)\n2"));
    // One line per form column, 3 to 17; `kraj` chooses between the domestic and the foreign
    // heading. The names must stay plain ASCII, as they are read as Latin-1 below.
    const struct {
        const char* kolumna;
        const char* podpis;
        const char* numer;
        bool kraj;
    } kolumny[] = {{"KO", "ogółem (kol 4+9+10+ 11+12+13+14)", "3", true},
                   {"KF", "sektor finansów publicznych ogółem (kol 5+6+7+8)", "4", true},
                   {"KR", "grupa I", "5", true},
                   {"KP", "grupa II", "6", true},
                   {"KS", "grupa III", "7", true},
                   {"KU", "grupa IV", "8", true},
                   {"KC", "bank centralny", "9", true},
                   {"KK", "banki", "10", true},
                   {"KI", "pozostałe krajowe instytucje finansowe", "11", true},
                   {"KB", "przedsiębiorstwa niefinansowe", "12", true},
                   {"KG", "gospodarstwa domowe", "13", true},
                   {"KD", "instytucje niekomercyjne działające na rzecz gospodarstw domowych", "14", true},
                   {"ZO", "ogółem (kol. 16+17)", "15", false},
                   {"ZZ", "podmioty należące do strefy euro", "16", false},
                   {"ZF", "pozostałe podmioty zagraniczne", "17", false}};
    // With the prefix "E" the entry "KO" is filed as "EKO"; with an empty prefix it stays "KO". A
    // name entered twice would silently replace the earlier title.
    for (const auto& k : kolumny)
        p.insert(prefiks + QLatin1String(k.kolumna), Grupa(k.kraj ? krajowi : zagraniczni, Kol(k.podpis, k.numer)));
    return p;
}

Podpisy Rb27s()
{
    // Listed by the form's column number, which does not follow the R numbers: R9 is column 8 and
    // R5 is column 10. The hash keeps no order, so the sequence here has no effect on the page.
    return {{"R1", Kol("Plan (po zmianach)", "4 (R1)")},
            {"R2", Kol("Należności", "5 (R2)")},
            {"R3", Kol("Potrącenia", "6 (R3)")},
            {"R4", Kol("Dochody wykonane (wpływy minus zwroty)", "7 (R4)")},
            {"R9", Kol("Dochody otrzymane", "8 (R9)")},
            {"R10", Kol("Saldo końcowe - należności pozostałe do zapłaty ogółem", "9 (R10)")},
            {"R5", Kol("Saldo końcowe - należności pozostałe do zapłaty - zaległości", "10 (R5)")},
            {"R6", Kol("Saldo końcowe - nadpłaty", "11 (R6)")},
            {"R7", Kol("Skutki obniżenia górnych stawek podatków", "12 (R7)")},
            {"R8", Kol("Skutki udzielonych przez gminę ulg", "13 (R8)")},
            {"R11Z", Kol("Skutki decyzji - Umorzenie zaległości podatkowych", "14 (R11Z)")},
            {"R11R", Kol("Skutki decyzji - Rozłożenie na raty, odroczenie terminu płatności", "15 (R11R)")}};
}

Podpisy Rb28s()
{
    // One heading shared by the three liability columns, so that they read as a group; the text
    // has to be identical in each.
    const QString zobowiazania = QStringLiteral("Zobowiązania wg stanu na koniec okr. spraw.");
    // R11, R12U and R12B get three parts (group, caption, number), the rest two.
    return {{"R1", Kol("Plan (po zmianach)", "5 (R1)")},
            {"R10", Kol("Zaangażowanie", "6 (R10)")},
            {"R4", Kol("Wydatki wykonane", "7 (R4)")},
            {"R11", Grupa(zobowiazania, Kol("ogółem", "8 (R11)"))},
            {"R12U", Grupa(zobowiazania, Kol("w tym wymagalne, powstałe w latach ubiegł.", "9 (R12U)"))},
            {"R12B", Grupa(zobowiazania, Kol("w tym wymagalne, powstałe w roku bieżącym", "10 (R12B)"))},
            {"R14", Kol("Wydatki zrealizowane w ramach fund. sołeckiego", "11 (R14)")},
            {"R9", Kol("Wydatki, które nie wygasły z upływem roku budżetowego", "12 (R9)")}};
}

Podpisy Rbzz()
{
    const QString wykonane = QStringLiteral("Dochody wykonane");
    const QString saldo = QStringLiteral("Saldo końcowe");
    // The form numbers run 4 to 7 and then 9 to 11; no column here carries number 8.
    return {{"R1", Kol("Plan (po zmianach)", "4")},
            {"R2", Kol("Należności (saldo początkowe plus przypisy minus odpisy)", "5")},
            {"R4", Grupa(wykonane, Kol("Ogółem", "6"))},
            {"R11", Grupa(wykonane, Kol("w tym potrącone na rzecz jednostek ST", "7"))},
            {"R10", Grupa(saldo, Kol("Należn. pozostałe do zapł. - Ogółem", "9"))},
            {"R5", Grupa(saldo, Kol("Należn. pozostałe do zapł. - w tym zaległości", "10"))},
            {"R6", Grupa(saldo, Kol("Nadpłaty", "11"))}};
}

Podpisy ZPoreczenia()
{
    // Columns 3 to 7 stand under this heading; the total F and the remaining FI have no group of
    // their own.
    const QString podmioty = QStringLiteral("podmioty");
    return {{"F", Kol("Ogółem (kol. 3+8)", "2")},
            {"FF", Grupa(podmioty, Kol("podmioty sektora finansów publicznych (kol.4+5+6+7)", "3"))},
            {"FR", Grupa(podmioty, Kol("grupa I", "4"))},
            {"FP", Grupa(podmioty, Kol("grupa II", "5"))},
            {"FS", Grupa(podmioty, Kol("grupa III", "6"))},
            {"FU", Grupa(podmioty, Kol("grupa IV", "7"))},
            {"FI", Kol("pozostałe podmioty", "8")}};
}

Podpisy ZKredyty()
{
    Podpisy p;
    // Four base codes, each with the three-letter stem first; a fourth letter D marks the
    // long-term part.
    const char* zrodla[][2] = {{"KPB", "z budżetu państwa ogółem"},
                               {"KPBD", "z budżetu państwa, w tym długoterminowe"},
                               {"KPI", "z innych źródeł ogółem"},
                               {"KPID", "z innych źródeł, w tym długoterminowe"}};
    // The digit that tells the three groups apart in the column names; the first group has none.
    const char* grupy[][2] = {{"", "Ogółem kredyty i pożyczki"},
                              {"1", "współfinansowanie jako wkład własny"},
                              {"2", "na wydatki finansowane ze środków Unii Europejskiej"}};
    // Three groups times four sources give twelve columns.
    for (const auto& g : grupy)
        for (const auto& z : zrodla) {
            const QString kod = QString::fromLatin1(z[0]);
            // The group's digit goes in after the three-letter stem, before any D: "KPBD" with "1"
            // becomes "KPB1D", and "KPI" with "2" becomes "KPI2". For a three-letter code mid(3)
            // is empty, so nothing follows the digit.
            p.insert(kod.left(3) + QLatin1String(g[0]) + kod.mid(3), Grupa(QString::fromUtf8(g[1]), QString::fromUtf8(z[1])));
        }
    // These names are written out whole, as they do not follow the stem and digit pattern above;
    // their titles carry no column number.
    const QString dodatkowe = QStringLiteral("C2. Dodatkowe dane uzupełniające");
    const char* c[][2] = {{"KP_C1", "Wykup papierów wartościowych, spłata kredytów i pożyczek - Plan"},
                          {"KP_C2", "Wykup papierów wartościowych, spłata kredytów i pożyczek - Wykonanie"},
                          {"KP_C3", "Przejęte zadłużenie SPZOZ na koniec okresu sprawozdawczego - Wykonanie"},
                          {"KP_C4", "Wykup obligacji nominowanych w walutach obcych wyemitowanych - Plan"},
                          {"KP_C5", "Wykup obligacji nominowanych w walutach obcych wyemitowanych - Wykonanie"},
                          {"KP_C6", "Zobowiązania związku współtworzonego przez jednostkę samorządu - Plan"},
                          {"KP_C7", "Zobowiązania związku współtworzonego przez jednostkę samorządu - Wykonanie"}};
    for (const auto& k : c)
        p.insert(QString::fromLatin1(k[0]), Grupa(dodatkowe, QString::fromUtf8(k[1])));
    // The two KP_D columns share this heading, again without numbers.
    const QString ogolem = QStringLiteral("kwota zobowiązania ogółem");
    p.insert(QStringLiteral("KP_D1"), Grupa(ogolem, QStringLiteral("krótkoterminowe zobowiązania przejęte przez instytucje finansowe")));
    p.insert(QStringLiteral("KP_D2"), Grupa(ogolem, QStringLiteral("krótkoterminowe zobowiązania zrestrukturyzowane")));
    return p;
}

Podpisy NCzescB()
{
    const QString dluznicy = QStringLiteral("dłużnicy");
    // The total K_0 stands alone, and the other six columns go under the debtors' heading.
    return {{"K_0", Kol("kwota należności ogółem (kol. 3+8)", "2")},
            {"F", Grupa(dluznicy, Kol("podmioty sektora finansów publicznych (kol.4+5+6+7)", "3"))},
            {"R", Grupa(dluznicy, Kol("grupa I", "4"))},
            {"P", Grupa(dluznicy, Kol("grupa II", "5"))},
            {"S", Grupa(dluznicy, Kol("grupa III", "6"))},
            {"U", Grupa(dluznicy, Kol("grupa IV", "7"))},
            {"Z", Grupa(dluznicy, Kol("bank centralny", "8"))}};
}

Podpisy UzCzescB()
{
    // The numbers are part of the captions here instead of a line of their own. The same KWOTA
    // names mean other things on the type's other pages, which is why amounts are filed by page
    // and not by type alone.
    return {{"KWOTA1", QStringLiteral("ogółem (kol.3+4+5+6+7)")},
            {"KWOTA2", QStringLiteral("3. PLZ")},
            {"KWOTA3", QStringLiteral("4. EUR")},
            {"KWOTA4", QStringLiteral("5. USD")},
            {"KWOTA5", QStringLiteral("6. CHF")},
            {"KWOTA6", QStringLiteral("Pozostałe waluty wg średniego kursu NBP")},
            {"KWOTA7", QStringLiteral("Pozostałe waluty wg średniej arytmetycznej")}};
}

Podpisy UzCzescC()
{
    // KWOTA1 to KWOTA4 again, now as maturities; "(0;1>" excludes the lower bound and includes the
    // upper one.
    return {{"KWOTA1", QStringLiteral("łącznie (kol. 3+4+5)")},
            {"KWOTA2", QStringLiteral("3. zapadalność - (0;1>")},
            {"KWOTA3", QStringLiteral("4. zapadalność - (1;5>")},
            {"KWOTA4", QStringLiteral("5. zapadalność - pow. 5")}};
}

// The amounts of each type's page: "type/page" -> column -> title.
QHash<QString, Podpisy> Kwoty()
{
    // Tables shared by several types: a change to one of these three maps changes the headings of
    // all the types that use it.
    const Podpisy rb3x{{"R1", QStringLiteral("Plan (R1)")}, {"R4", QStringLiteral("Wykonanie (R4)")}};
    const Podpisy papiery{{"KWOTA1", QStringLiteral("papiery wartościowe")}};
    const Podpisy biezacy{{"PREV", QStringLiteral("Okres poprzedni")}, {"CURR", QStringLiteral("Okres bieżący")}};
    // The keys must have the form PelnyPodpis builds, type code, slash and page number, in the
    // same letter case. A page missing here raises no error; its amount columns just come out
    // without a title.
    return {{QStringLiteral("D/1"), Rb27s()},
            {QStringLiteral("W/1"), Rb28s()},
            {QStringLiteral("RB30/1"), rb3x},
            {QStringLiteral("RB31/1"), rb3x},
            {QStringLiteral("RB33/1"), rb3x},
            {QStringLiteral("RB34/1"), rb3x},
            {QStringLiteral("RB50/1"), {{"KW1", Kol("Plan (po zmianach)", "13")}, {"KW2", Kol("Wykonanie", "14")}}},
            {QStringLiteral("RBZZ/1"), Rbzz()},
            {QStringLiteral("RBST/1"), {{"ILE", QStringLiteral("Kwota")}}},
            {QStringLiteral("WS/1"), {{"CURR", QStringLiteral("Kwota wydatków")}}},
            {QStringLiteral("NWS/1"), {{"R1", QStringLiteral("Plan")}, {"R4", QStringLiteral("Wykonanie")}}},
            {QStringLiteral("BILJ/1"), {{"SPOCZ", QStringLiteral("Stan na początek roku")}, {"SKON", QStringLiteral("Stan na koniec roku")}}},
            {QStringLiteral("FJ/1"), biezacy},
            {QStringLiteral("ZS/1"), biezacy},
            {QStringLiteral("Z/1"), DluznicyA("wierzyciele", "kwota zadłużenia ogółem", QStringLiteral("E"), QStringLiteral("E"))},
            {QStringLiteral("Z/2"), ZPoreczenia()},
            {QStringLiteral("Z/3"), ZKredyty()},
            {QStringLiteral("N/1"), DluznicyA("dłużnicy", "kwota należności ogółem", QString(), QStringLiteral("K_0"))},
            {QStringLiteral("N/2"), NCzescB()},
            {QStringLiteral("ZN/1"), DluznicyA("wierzyciele / dłużnicy", "kwota zadłużenia / należności ogółem", QString(),
                                               QStringLiteral("K_0"))},
            {QStringLiteral("UN/1"), papiery},
            {QStringLiteral("UZ/1"), papiery},
            {QStringLiteral("UZ/2"), UzCzescB()},
            {QStringLiteral("UZ/3"), UzCzescC()}};
}

// Key columns by their meaning; the code column is named after what it codes in each type.
QString Klucz(const QString& typ, const QString& pole)
{
    // These names mean the same for each type, so the type plays no part in this lookup.
    static const Podpisy klucze{{"DZIAL", QStringLiteral("Dział")},
                                {"ROZDZIAL", QStringLiteral("Rozdział")},
                                {"PAR", QStringLiteral("Paragraf")},
                                {"PAR4", QStringLiteral("Czwarta cyfra")},
                                {"KODN", QStringLiteral("Część (P, G, W)")},
                                {"SYMBOL", QStringLiteral("Symbol (D, W, A, B)")},
                                {"DU", QStringLiteral("Dane uzupełniające")},
                                {"ID_S_SPRPO", QStringLiteral("Pozycja")},
                                {"TYP", QStringLiteral("Aktywa / Pasywa")},
                                {"ID_BILPOZ", QStringLiteral("Pozycja")}};
    // KOD is decided before the table, since it is the one key column whose title depends on the
    // type.
    if (pole == QLatin1String("KOD"))
        return typ == QLatin1String("Z") ? QStringLiteral("Wiersz") : QStringLiteral("Kod");
    // An unknown name gives an empty text, which PelnyPodpis takes to mean that the column is not
    // a key and may be an amount.
    return klucze.value(pole);
}

} // namespace PodpisyKolumnGrupPomocnicze

QString ZawinPodpis(const QString& podpis, int znakow)
{
    // Greedy wrapping: a word goes on the current line while it fits, otherwise it opens the next
    // one.
    QStringList linie;
    // Hard breaks survive, as each part is wrapped on its own; an empty part leaves an empty line.
    for (const QString& akapit : podpis.split(u'\n')) {
        QString linia;
        // Runs of blanks collapse to one, because empty pieces are dropped.
        for (const QString& slowo : akapit.split(u' ', Qt::SkipEmptyParts)) {
            // The 1 is the blank before the word. At 22 characters "Skutki obniżenia" has 16, and
            // "górnych" would make 24, so it opens a line; "górnych stawek" has 14, and "podatków"
            // would make 23, so it opens the third. The test for an empty line lets an overlong
            // word stand whole without an empty line before it.
            if (!linia.isEmpty() && linia.size() + 1 + slowo.size() > znakow) {
                linie << linia;
                linia.clear();
            }
            linia += (linia.isEmpty() ? QString() : QStringLiteral(" ")) + slowo;
        }
        // Stores the part's last line, which the loop leaves open.
        linie << linia;
    }
    return linie.join(u'\n');
}

namespace PodpisyKolumnGrupPomocnicze {

// The title whole: group heading, caption and column number as separate lines.
QString PelnyPodpis(const QString& typ, int strona, const QString& pole)
{
    // Building the whole set costs many allocations, so it is done once and kept for later
    // lookups.
    static const QHash<QString, Podpisy> kwoty = Kwoty();
    static const Podpisy stale{{"ROZWIN", QStringLiteral("ROZWIŃ")},
                               {"OPIS", QStringLiteral("Wyszczególnienie")},
                               {"ID_QV", QStringLiteral("ID QV")},
                               {"NAZWA", QStringLiteral("Nazwa jednostki")}};
    // Checked first because these columns have the same title whatever the type and page.
    if (const auto s = stale.constFind(pole); s != stale.constEnd())
        return s.value();
    // Keys come before amounts, so an amount named like a key column would get the key's title;
    // the present tables have no such pair.
    const QString klucz = Klucz(typ, pole);
    if (!klucz.isEmpty())
        return klucz;
    // An unknown type or page gives an empty map and so an empty title. The comparison is
    // case-sensitive, unlike the column lookups of TStronaSum.
    return kwoty.value(typ + u'/' + QString::number(strona)).value(pole);
}

} // namespace PodpisyKolumnGrupPomocnicze

QString PodpisKolumnyGrup(const QString& typ, int strona, const QString& pole)
{
    using namespace PodpisyKolumnGrupPomocnicze;
    // The empty text is passed on as the sign that the column has no title; the caller has to
    // choose what to show.
    const QString podpis = PelnyPodpis(typ, strona, pole);
    return podpis.isEmpty() ? QString() : ZawinPodpis(podpis, kZnakowWLinii);
}

QString PodpisKolumnyArkuszaGrup(const QString& typ, int strona, const QString& pole)
{
    // No wrapping to 22 characters here; just the hard breaks become blanks, so "Saldo końcowe",
    // "Nadpłaty" and "11" give "Saldo końcowe Nadpłaty 11". A head cell must not stay empty, hence
    // the fallback to the column's name.
    const QString podpis = PodpisyKolumnGrupPomocnicze::PelnyPodpis(typ, strona, pole);
    return podpis.isEmpty() ? pole : podpis.split(u'\n', Qt::SkipEmptyParts).join(u' ');
}
