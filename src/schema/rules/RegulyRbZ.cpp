// The Rb-Z verification rules from 2008: the rules of 2007 end on 2007-12-31, some old ones stay in
// force, and 162 new rules ("Z9_...") start on 2008-01-01. Thirteen new rules are given whole; the
// others are built from their function names, which tell the position, the columns and the check.

#include "RegulyKrokow.h"
#include "RegulySlownika.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/connection/Connection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>

namespace {

// The new rules in the order of writing.
const char* const kFunkcjeZ9[] = {
    "Z9_E_4",
    "Z9_E1_2",
    "Z9_E1_E11E12",
    "Z9_E12_2",
    "Z9_E11_3",
    "Z9_E12_KO_ZO",
    "Z9_E12KC_1",
    "Z9_E1KC_E11KCE12KC",
    "Z9_E12KF_1",
    "Z9_E12KF_2",
    "Z9_E11E12KF_3",
    "Z9_E12KK_1",
    "Z9_E11E12KK",
    "Z9_E12KO_1",
    "Z9_E12KO_2",
    "Z9_E11E12KO",
    "Z9_E12KP_1",
    "Z9_E11E12KP",
    "Z9_E12KR_1",
    "Z9_E11E12KR",
    "Z9_E12KS",
    "Z9_E11E12KS",
    "Z9_E12KU_1",
    "Z9_E11E12KU",
    "Z9_E12ZF_1",
    "Z9_E11E12ZF",
    "Z9_E12ZO_ZZ_ZF",
    "Z9_E12ZO_2",
    "Z9_E11E12ZO",
    "Z9_E12ZZ",
    "Z9_E11E12ZZ",
    "Z9_E1KF_SumKol",
    "Z9_E1KK",
    "Z9_E1KO_SumKol",
    "Z9_E1KP",
    "Z9_E1KS",
    "Z9_E1KU",
    "Z9_E1ZF",
    "Z9_E1ZO_SumKol",
    "Z9_E1ZO",
    "Z9_E1ZZ",
    "Z9_E2_SumKol",
    "Z9_E22_SumKol",
    "Z9_E21E22",
    "Z9_E22KC",
    "Z9_E21E22KC",
    "Z9_E22KF",
    "Z9_E22KF_SumKol",
    "Z9_E21E22KF",
    "Z9_E22KK",
    "Z9_E21E22KK",
    "Z9_E22KO_SumKol",
    "Z9_E22KO",
    "Z9_E21E22KO",
    "Z9_E22KP",
    "Z9_E21E22KP",
    "Z9_E22KR",
    "Z9_E21E22KR",
    "Z9_E22KS",
    "Z9_E21E22KS",
    "Z9_E22KU",
    "Z9_E21E22KU",
    "Z9_E22ZF",
    "Z9_E21E22ZF",
    "Z9_E22ZO_SumKol",
    "Z9_E22ZO",
    "Z9_E21E22ZO",
    "Z9_E22ZZ",
    "Z9_E21E22ZZ",
    "Z9_E2KF_SumKol",
    "Z9_E2KK",
    "Z9_E2KO_SumKol",
    "Z9_E2KP",
    "Z9_E2KS",
    "Z9_E2KU",
    "Z9_E2ZF",
    "Z9_E2ZO_SumKol",
    "Z9_E2ZO",
    "Z9_E2ZZ",
    "Z9_E3_SumKol",
    "Z9_E3KF_SumKol",
    "Z9_E3KK",
    "Z9_E3KO_SumKol",
    "Z9_E3KP",
    "Z9_E3KS",
    "Z9_E3KU",
    "Z9_E3ZF",
    "Z9_E3ZO_SumKol",
    "Z9_E3ZO",
    "Z9_E3ZZ",
    "Z9_E4_SumKol",
    "Z9_E41_SumKol",
    "Z9_E4_SumWier",
    "Z9_E4KC_SumWier",
    "Z9_E41KF_SumKol",
    "Z9_E4KF_SumWier",
    "Z9_E41KK",
    "Z9_E4KK_SumWier",
    "Z9_E41KO_SumKol",
    "Z9_E4KO_SumWier",
    "Z9_E41KP",
    "Z9_E4KP_SumWier",
    "Z9_E4KR_SumWier",
    "Z9_E41KS",
    "Z9_E4KS_SumWier",
    "Z9_E41KU",
    "Z9_E4KU_SumWier",
    "Z9_E41ZF",
    "Z9_E4ZF_SumWier",
    "Z9_E41ZO_SumKol",
    "Z9_E41ZO",
    "Z9_E4ZO_SumWier",
    "Z9_E41ZZ",
    "Z9_E4ZZ_SumWier",
    "Z9_E4KF_SumKol",
    "Z9_E4KK",
    "Z9_E4KO_SumKol",
    "Z9_E4KP",
    "Z9_E4KS",
    "Z9_E4KU",
    "Z9_E4ZF",
    "Z9_E4ZO_SumKol",
    "Z9_E4ZO",
    "Z9_E4ZZ",
    "Z9_EKF_SumKol",
    "Z9_EKK",
    "Z9_EKK_SumWier",
    "Z9_EKO_SumKol",
    "Z9_EKP",
    "Z9_EKP_SumWier",
    "Z9_EKS",
    "Z9_EKS_SumWier",
    "Z9_EKU",
    "Z9_EKU_SumWier",
    "Z9_EZF",
    "Z9_EZF_SumWier",
    "Z9_EZO_SumKol",
    "Z9_EZO",
    "Z9_EZO_SumWier",
    "Z9_EZZ",
    "Z9_EZZ_SumWier",
    "Z9_F12",
    "Z9_F12_SumKol",
    "Z9_F12F",
    "Z9_F12F_SumKol",
    "Z9_F12P",
    "Z9_F12R",
    "Z9_F12S",
    "Z9_F12U",
    "Z9_F2_SumKol",
    "Z9_F2F_SumKol",
    "Z9_F2P",
    "Z9_F2S",
    "Z9_F2U",
    "Z9_F8",
    "Z9_F8_SumKol",
    "Z9_F8F",
    "Z9_F8F_SumKol",
    "Z9_F8P",
    "Z9_F8R",
    "Z9_F8S",
    "Z9_F8U",
};

// The rules given whole: they override what their names would build.
const WierszReguly kRegulyPelne[] = {
    {nullptr, "Z", "E", 8050, "Z9_E_4", "E", "E=EKO+EZO", "E",
     "E; Łączna kwota zobowiązań - kwota zadłużenia musi być sumą: E=kol.3+kol.15",
     nullptr, false},
    {nullptr, "Z", "E1", 8070, "Z9_E1_2", "E1", "E1=E1KO+E1ZO", "E1",
     "E1; Emisja papierów wartościowych ogółem - kwota zadłużenia - musi być sumą: E1=kol.3+kol.15",
     nullptr, false},
    {nullptr, "Z", "E1", 8080, "Z9_E1_E11E12", "E1", "E1>=E11+E12", "E1 E11 E12",
     "E1; Emisja papierów wartościowych ogółem - kwota zadłużenia - kwota musi być większa lub równa sumie: E1 >= E1.1 + E1.2",
     nullptr, false},
    {nullptr, "Z", "E12KF", 8140, "Z9_E12KF_2", "E12KF", "E12KF=E12KR+E12KP+E12KS+E12KU", "E12KF",
     "E1.2 kol.4; Emisja papierów wartościowych długoterminowych - zadłużenie wobec sektora finansów publicznych - kwota musi być równa: kol.4=kol.5+kol.6+kol.7+kol.8",
     nullptr, false},
    {nullptr, "Z", "E11KF", 8150, "Z9_E11E12KF_3", "E11KF", "E1KF>=E11KF+E12KF", "E11KF E11KF E12KF",
     "E1 kol.4; Emisja papierów wartościowych - zadłużenie wobec sektora finansów publicznych - kwota musi być większa lub równa sumie: E1 >= E1.1 + E1.2",
     nullptr, false},
    {nullptr, "Z", "E2", 8520, "Z9_E2_SumKol", "E2", "E2=E2KO+E2ZO", "E2 E2KO E2ZO",
     "E2; Kredyty i pożyczki ogółem - kwota musi być równa: E2=kol.3+kol.15",
     nullptr, false},
    {nullptr, "Z", "E4", 9190, "Z9_E4_SumWier", "E4", "E4>=E41+E42", "E4 E41 E42",
     "E4; Wymagalne zobowiązania ogółem - kwota zadłużenia musi być większa lub równa sumie: E4 >= E4.1 + E4.2",
     nullptr, false},
    {nullptr, "Z", "EKK", 9645, "Z9_EKK_SumWier", "EKK", "EKK=E1KK+E2KK+E3KK+E4KK", "EKK E1KK E2KK E3KK E4KK",
     "E kol.10; Zobowiązania wobec banków - kwota zadłużenia  musi  być sumą wierszy: EKK = E1KK + E2KK + E3KK + E4KK",
     nullptr, false},
    {nullptr, "Z", "EKO", 9650, "Z9_EKO_SumKol", "EKO", "EKO>=EKF+EKC+EKK+EKI+EKB+EKG+EKD", "EKO EKF EKC EKK EKI EKB EKG EKD",
     "E kol.3; Zobowiązania wg tytułów dłużnych - krajowe ogółem: kol.3 >= kol.4 + kol.9 + kol.10 + kol.11 + kol.12 + kol.13 + kol.14",
     nullptr, false},
    {nullptr, "Z", "F12", 9940, "Z9_F12", "F3", "F12>=0", "F12",
     "F3 kol.2; Wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym - kwota musi być większa lub równa zero: F3 kol.2 >= 0",
     nullptr, false},
    {nullptr, "Z", "F12F", 9970, "Z9_F12F_SumKol", "F3", "F12F>=F12R+F12P+F12S+F12U", "F12F F12R F12P F12S F12U",
     "F3 kol.3; Wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym wobec sektora finansów publicznych - kwota nie może być mniejsza niż suma: kol.3 >= kol.4 + kol.5 + kol.6 + kol.7",
     nullptr, false},
    {nullptr, "Z", "F2", 10040, "Z9_F2_SumKol", "F1", "F2>=F2F+F2I", "F2 F2F F2I",
     "F1 kol.2; Wartość nominalna niewymagalnych zobowiązań z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego - kwota nie może być mniejsza niż suma: kol.2 >= kol.3 + kol.8",
     nullptr, false},
    {nullptr, "Z", "F8", 10210, "Z9_F8", "F2", "F8>=0", "F8",
     "F2 kol.2; Wartość nominalna wymagalnych zobow. z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego - kwota musi być większa lub równa zero: F2 kol.2 >= 0",
     nullptr, false},
};

// Old rules that stay in force from 2008 (in both dictionaries); Z_E3_3 is opened again in the
// sibling's dictionary only.
const char* const kStareOtwarte[] = {
    "Z_E_2",
    "Z_E_3",
    "Z_E1_1",
    "Z_E1KC_1",
    "Z_E1KF_1",
    "Z_E1KO_2",
    "Z_E1KR_1",
    "Z_E2_2",
    "Z_E2KC_1",
    "Z_E2KF_1",
    "Z_E2KO_2",
    "Z_E2KR_1",
    "Z_E3_2",
    "Z_E3KC_1",
    "Z_E3KF_1",
    "Z_E3KO_2",
    "Z_E3KR_1",
    "Z_E4_2",
    "Z_E41_2",
    "Z_E41KC_1",
    "Z_E41KF_1",
    "Z_E41KO_2",
    "Z_E41KR_1",
    "Z_E4KC_1",
    "Z_E4KF_1",
    "Z_E4KO_2",
    "Z_E4KR_1",
    "Z_EKC_1",
    "Z_EKC_5",
    "Z_EKF_1",
    "Z_EKF_5",
    "Z_EKO_2",
    "Z_EKO_5",
    "Z_EKR_1",
    "Z_EKR_5",
    "Z_F2_1",
    "Z_F2F_2",
    "Z_F2R_1",
};

// --- building a rule from its name ---------------------------------------------------------------

struct Kod {
    QString poz; // E, E1, E11 ... F2, F8, F12
    QString kol; // KO, KF ... ZF, or F, P, R, S, U, I for the guarantee positions; empty: the position
    // Gives back the code as the expressions write it: position E12 with column KF becomes
    // "E12KF".
    QString tekst() const { return poz + kol; }
    // Positions starting with F have their own column numbers and names, so the lookups below ask
    // this first. The letter alone decides.
    bool gwarancje() const { return poz.startsWith(QLatin1Char('F')); }
};

// The ending of a rule name. SumKol asks for a sum over columns and SumWier for a sum over rows;
// with Numer the number itself helps to choose between a column sum and a check against zero.
enum class Zakonczenie { Brak, SumKol, SumWier, Numer };

// How the printed form names the positions.
QString Druk(const QString& poz)
{
    // Positions missing here print as they are, such as E1 or E3. Apply this to a code once only:
    // F8 prints as F2, and a second pass would turn that F2 into F1.
    static const QHash<QString, QString> druk{{"E11", "E1.1"}, {"E12", "E1.2"}, {"E21", "E2.1"}, {"E22", "E2.2"},
                                              {"E41", "E4.1"}, {"E42", "E4.2"}, {"F2", "F1"},     {"F8", "F2"},
                                              {"F12", "F3"}};
    return druk.value(poz, poz);
}

// The two families share no numbering: KR is column 5, while R of a guarantee position is column
// 4. An unknown column gives 0, so callers must not ask for a bare E position.
int NumerKolumny(const Kod& k)
{
    static const QHash<QString, int> krajowe{{"KO", 3},  {"KF", 4},  {"KR", 5},  {"KP", 6},  {"KS", 7},
                                             {"KU", 8},  {"KC", 9},  {"KK", 10}, {"KI", 11}, {"KB", 12},
                                             {"KG", 13}, {"KD", 14}, {"ZO", 15}, {"ZZ", 16}, {"ZF", 17}};
    static const QHash<QString, int> gwarancje{{"", 2}, {"F", 3}, {"R", 4}, {"P", 5}, {"S", 6}, {"U", 7}, {"I", 8}};
    return k.gwarancje() ? gwarancje.value(k.kol) : krajowe.value(k.kol);
}

QString NazwaPozycji(const QString& poz)
{
    // E42 has no entry because the listed names bring it in only as a term on the right side, and
    // the description is taken from the left side. A position not found here is shown by its code.
    static const QHash<QString, QString> nazwy{
        {"E", "Łączna kwota zobowiązań"},
        {"E1", "Emisja papierów wartościowych ogółem"},
        {"E11", "Emisja papierów wartościowych krótkoterminowych"},
        {"E12", "Emisja papierów wartościowych długoterminowych"},
        {"E2", "Kredyty i pożyczki ogółem"},
        {"E21", "Kredyty i pożyczki krótkoterminowe"},
        {"E22", "Kredyty i pożyczki długoterminowe"},
        {"E3", "Przyjęte depozyty"},
        {"E4", "Wymagalne zobowiązania ogółem"},
        {"E41", "Wymagalne zobowiązania z tytułu dostaw towarów i usług"},
        {"F2", "Wartość nominalna niewymagalnych zobowiązań z tyt. udzielonych poręczeń i gwarancji na koniec okresu "
               "sprawozdawczego"},
        {"F8", "Wartość nominalna wymagalnych zobow. z tyt. udzielonych poręczeń i gwarancji na koniec okresu "
               "sprawozdawczego"},
        {"F12", "Wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"}};
    return nazwy.value(poz, poz);
}

QString NazwaKolumny(const Kod& k)
{
    // KI, KB, KG and KD are absent: they appear only as terms of a sum, where their number is
    // printed and not their name. A new rule that tests one of them needs an entry, or its text
    // gets an empty description.
    static const QHash<QString, QString> krajowe{
        {"KO", "zadłużenie krajowe ogółem"},
        {"KF", "zadłużenie wobec sektora finansów publicznych"},
        {"KR", "zadłużenie wobec grupy I sektora finansów publicznych"},
        {"KP", "zadłużenie wobec grupy II sektora finansów publicznych"},
        {"KS", "zadłużenie wobec grupy III sektora finansów publicznych"},
        {"KU", "zadłużenie wobec grupy IV sektora finansów publicznych"},
        {"KC", "zadłużenie wobec banku centralnego"},
        {"KK", "zadłużenie wobec banków"},
        {"ZO", "zadłużenie zagraniczne ogółem"},
        {"ZZ", "zadłużenie wobec podmiotów zagranicznych strefy euro"},
        {"ZF", "zadłużenie wobec pozostałych podmiotów zagranicznych"}};
    static const QHash<QString, QString> gwarancje{{"F", "wobec sektora finansów publicznych"},
                                                   {"R", "wobec grupy I sektora finansów publicznych"},
                                                   {"P", "wobec grupy II sektora finansów publicznych"},
                                                   {"S", "wobec grupy III sektora finansów publicznych"},
                                                   {"U", "wobec grupy IV sektora finansów publicznych"}};
    return k.gwarancje() ? gwarancje.value(k.kol) : krajowe.value(k.kol);
}

// Codes written one after another: "E11E12KF" is E11 and E12, both in column KF.
QList<Kod> Kody(const QString& tekst)
{
    // The digits are taken greedily and the column is optional, so "E11KCE12KC" splits into E11
    // with KC and E12 with KC. F needs digits to be a position, which lets the last letter of
    // "F12F" be read as a column.
    static const QRegularExpression kod(QStringLiteral("^(E\\d*|F\\d+)(K[OFRPSUCKIBGD]|Z[OZF]|[FPRSUI])?"));
    QList<Kod> kody;
    QString reszta = tekst;
    while (!reszta.isEmpty()) {
        const QRegularExpressionMatch m = kod.match(reszta);
        // Reading stops at the first text that is not a code, and the codes found so far are
        // returned. The list may be empty, so callers that take its first element need a text that
        // begins with a code.
        if (!m.hasMatch() || m.capturedLength() == 0)
            break;
        kody << Kod{m.captured(1), m.captured(2)};
        reszta = reszta.mid(m.capturedLength());
    }
    // A column written once at the end holds for the codes before it that have none: "E11E12KF"
    // gives E11KF and E12KF. In "E21E22" the last code has no column, so both stay bare.
    if (!kody.isEmpty() && kody.last().kol.size() > 0)
        for (Kod& k : kody)
            if (k.kol.isEmpty())
                k.kol = kody.last().kol;
    return kody;
}

QString Nadrzedna(const QString& poz)
{
    // E11 gives E1 and E22 gives E2. The test for E keeps F12, also three characters long, from
    // being cut to F1.
    return poz.size() == 3 && poz.startsWith(QLatin1Char('E')) ? poz.left(2) : poz;
}

// The columns a column is the sum of, and the relation.
QList<Kod> SkladoweKolumny(const Kod& k, QString* relacja)
{
    // Each term keeps the position of the tested code and changes only the column.
    auto w = [&k](std::initializer_list<const char*> kolumny) {
        QList<Kod> out;
        for (const char* c : kolumny)
            out << Kod{k.poz, QString::fromLatin1(c)};
        return out;
    };
    if (k.gwarancje()) {
        *relacja = QStringLiteral(">=");
        // A bare guarantee position is split into F and I, and its F column into R, P, S and U.
        // The relation is >= for both.
        return k.kol.isEmpty() ? w({"F", "I"}) : w({"R", "P", "S", "U"});
    }
    *relacja = QStringLiteral("=");
    if (k.kol.isEmpty())
        return w({"KO", "ZO"});
    // The domestic total is the one E column checked with >=: E22KO >=
    // E22KF+E22KC+E22KK+E22KI+E22KB+E22KG+E22KD. The other E sums must be equal.
    if (k.kol == QLatin1String("KO")) {
        *relacja = QStringLiteral(">=");
        return w({"KF", "KC", "KK", "KI", "KB", "KG", "KD"});
    }
    if (k.kol == QLatin1String("KF"))
        return w({"KR", "KP", "KS", "KU"});
    // Reached by every remaining column, but meant for ZO: of the listed names, only those with ZO
    // come this far. A name asking for the column sum of, say, KK would get ZZ and ZF here.
    return w({"ZZ", "ZF"});
}

// The rows a row is the sum of: the whole E of E1 to E4, E4 of E4.1 and E4.2.
QList<Kod> SkladoweWiersza(const Kod& k, QString* relacja)
{
    QList<Kod> out;
    if (k.poz == QLatin1String("E")) {
        *relacja = QStringLiteral("=");
        for (const char* p : {"E1", "E2", "E3", "E4"})
            out << Kod{QString::fromLatin1(p), k.kol};
    } else {
        *relacja = QStringLiteral(">=");
        // The column is carried over, so E4KF gives E41KF and E42KF. The digits are simply
        // appended to the position; E4 is the one listed position that comes here.
        for (const char* p : {"1", "2"})
            out << Kod{k.poz + QString::fromLatin1(p), k.kol};
    }
    return out;
}

QString Odniesienie(const Kod& k)
{
    // A bare E position is named alone, as it has no column number. Others get both parts: E12KF
    // reads "E1.2 kol.4" and F8F reads "F2 kol.3".
    if (k.kol.isEmpty() && !k.gwarancje())
        return Druk(k.poz);
    return Druk(k.poz) + QStringLiteral(" kol.") + QString::number(NumerKolumny(k));
}

// Builds the message as reference, description, wording and formula. The wording follows the same
// relation that stands in the expression, so the text and the check cannot disagree. An empty
// right side means a check against zero.
QString TrescReguly(const Kod& lewa, const QString& relacja, const QList<Kod>& prawa)
{
    // Sub-positions checked against their parent are told by the parent row.
    QString opis = NazwaPozycji(lewa.poz);
    if (!lewa.kol.isEmpty())
        opis += QStringLiteral(" - ") + NazwaKolumny(lewa);
    QString slowa, wzor;
    if (prawa.isEmpty()) {
        slowa = QStringLiteral("kwota musi być większa lub równa zero");
        wzor = Odniesienie(lewa) + QStringLiteral(" >= 0");
    } else {
        slowa = relacja == QLatin1String("=") ? QStringLiteral("kwota musi być równa")
                                              : QStringLiteral("kwota musi być większa lub równa sumie");
        // These two flags shorten the formula. When all terms share the position of the left side,
        // column numbers are enough; when all share its column, row names are enough.
        bool jednaPozycja = true, jednaKolumna = true;
        for (const Kod& k : prawa) {
            jednaPozycja = jednaPozycja && k.poz == lewa.poz;
            jednaKolumna = jednaKolumna && k.kol == lewa.kol;
        }
        // Used for both sides. E1KF>=E11KF+E12KF prints as "E1 >= E1.1 + E1.2", and E12KO=... over
        // its own columns as "kol.3" and so on. A bare E2 with terms E2KO and E2ZO falls through
        // to the full reference, giving "E2 = kol.3 + kol.15".
        auto termin = [&](const Kod& k) {
            if (jednaPozycja && (!k.kol.isEmpty() || k.gwarancje()))
                return QStringLiteral("kol.") + QString::number(NumerKolumny(k));
            if (jednaKolumna)
                return Druk(k.poz);
            return Odniesienie(k);
        };
        QStringList terminy;
        for (const Kod& k : prawa)
            terminy << termin(k);
        wzor = termin(lewa) + QLatin1Char(' ') + relacja + QLatin1Char(' ') + terminy.join(QStringLiteral(" + "));
    }
    return Odniesienie(lewa) + QStringLiteral("; ") + opis + QStringLiteral(" - ") + slowa + QStringLiteral(": ") + wzor;
}

// Joins the codes with spaces, the form in which ZAZNACZ lists the fields to mark.
QString TekstKodow(const QList<Kod>& kody)
{
    QStringList t;
    for (const Kod& k : kody)
        t << k.tekst();
    return t.join(QLatin1Char(' '));
}

// Position, check and marked codes from the name (order number apart).
RegulaSlownika ZNazwy(const QString& funkcja)
{
    RegulaSlownika r;
    r.FUNKCJA = funkcja;
    // Drops "Z9_". What is left must begin with a position code, because the first code is taken
    // below without a check for an empty list.
    QString rdzen = funkcja.mid(3);
    Zakonczenie koniec = Zakonczenie::Brak;
    int numer = 0;
    static const QRegularExpression numerowane(QStringLiteral("_(\\d+)$"));
    // The ending is cut off before the split at underscores; otherwise "E12KF_2" would count as
    // two parts and be read as one code checked against others.
    if (rdzen.endsWith(QLatin1String("_SumKol"))) {
        koniec = Zakonczenie::SumKol;
        rdzen.chop(7);
    } else if (rdzen.endsWith(QLatin1String("_SumWier"))) {
        koniec = Zakonczenie::SumWier;
        rdzen.chop(8);
    } else if (const QRegularExpressionMatch m = numerowane.match(rdzen); m.hasMatch()) {
        koniec = Zakonczenie::Numer;
        numer = m.captured(1).toInt();
        rdzen.chop(m.capturedLength());
    }
    const QStringList czesci = rdzen.split(QLatin1Char('_'));
    const QList<Kod> pierwsze = Kody(czesci.first());
    // The field the rule belongs to and the left side of its expression start out equal; they part
    // only for sub-positions checked against their parent.
    Kod pole = pierwsze.first(), lewa = pole;
    QString relacja;
    QList<Kod> prawa;
    bool sameTestowane = false;
    // The shape of the name is tested before its ending. "E11E12KF_3" therefore becomes a check
    // against the parent, and its number 3 has no effect.
    if (czesci.size() == 1 && pierwsze.size() > 1) {
        // E11E12KF: the sub-positions against their parent.
        lewa = Kod{Nadrzedna(pole.poz), pole.kol};
        relacja = QStringLiteral(">=");
        prawa = pierwsze;
    } else if (czesci.size() == 2) {
        // E1_E11E12: a code against the codes that follow it.
        relacja = QStringLiteral(">=");
        // Here the codes carry their own columns: "E1KC_E11KCE12KC" gives E1KC>=E11KC+E12KC.
        prawa = Kody(czesci.at(1));
    } else if (czesci.size() > 2) {
        // E12_KO_ZO, E12ZO_ZZ_ZF: a code as the sum of the columns named after it.
        relacja = QStringLiteral("=");
        // The later parts are bare column names, so they take the position of the first code:
        // "E12ZO_ZZ_ZF" gives E12ZO=E12ZZ+E12ZF.
        for (int i = 1; i < czesci.size(); ++i)
            prawa << Kod{pole.poz, czesci.at(i)};
    } else if (koniec == Zakonczenie::SumWier) {
        prawa = SkladoweWiersza(pole, &relacja);
    } else if (koniec == Zakonczenie::SumKol || (koniec == Zakonczenie::Numer && (numer >= 2 || pole.kol.isEmpty()) &&
                                                 !pole.gwarancje())) {
        prawa = SkladoweKolumny(pole, &relacja);
        // A numbered sum marks only the tested field, while the same sum under _SumKol marks its
        // terms too.
        sameTestowane = koniec == Zakonczenie::Numer;
    } else {
        relacja = QStringLiteral(">=");
        // The right side stays empty, which the code below turns into ">=0".
        sameTestowane = true;
    }
    r.POLE = pole.tekst();
    // Guarantee rules are described by the printed position without a column, so F12F gets "F3";
    // the E rules repeat their code.
    r.POLEOPIS = pole.gwarancje() ? Druk(pole.poz) : r.POLE;
    if (prawa.isEmpty()) {
        r.WYRAZENIE = r.POLE + QStringLiteral(">=0");
    } else {
        QStringList p;
        for (const Kod& k : prawa)
            p << k.tekst();
        r.WYRAZENIE = lewa.tekst() + relacja + p.join(QLatin1Char('+'));
    }
    // The field comes first, then the terms. For sub-positions the field is itself a term and is
    // listed twice: E11E12KK gives "E11KK E11KK E12KK".
    r.ZAZNACZ = sameTestowane ? r.POLE : r.POLE + (prawa.isEmpty() ? QString() : QLatin1Char(' ') + TekstKodow(prawa));
    r.TRESC = TrescReguly(lewa, relacja, prawa);
    return r;
}

// Order numbers: steps of ten in the order of writing, restarted at the numbers the rules given
// whole and a few others carry; the row sums of the whole E lie five after the check before them.
const QHash<QString, int>& PunktyKolejnosci()
{
    // Built once, on first use. The numbers of the rules given whole are taken from their rows, so
    // changing KOLEJN there also moves the rules that follow, up to the next fixed number.
    static const QHash<QString, int> punkty = [] {
        QHash<QString, int> p{{"Z9_E12_KO_ZO", 8105}, {"Z9_E12KS", 8240}, {"Z9_EKK", 9640},
                              {"Z9_EKP", 9680},       {"Z9_EKS", 9700},   {"Z9_F8U", 10290}};
        for (const WierszReguly& w : kRegulyPelne)
            p.insert(QString::fromLatin1(w.FUNKCJA), w.KOLEJN);
        return p;
    }();
    return punkty;
}

// The values shared by all the new rules. It is applied last when the list is built, so it also
// decides these fields for the rules given whole.
RegulaSlownika WspolneZ(RegulaSlownika r)
{
    r.TYPSPR = QStringLiteral("Z");
    r.WARTOSC = r.LICZBA = r.ONLINE = true;
    r.TYP = QStringLiteral("B");
    r.PRZEKAZ = QStringLiteral("1");
    r.ZRODLO = QStringLiteral("MF");
    r.DPOCZ = QDate(2008, 1, 1);
    r.DKON = reguly::kOtwarta;
    r.SPRAWOZDAN = QStringLiteral("GMPW");
    return r;
}

QList<RegulaSlownika> ZbudujReguly()
{
    // The pointers lead into the constant array above, which outlives this table.
    QHash<QString, const WierszReguly*> pelne;
    for (const WierszReguly& w : kRegulyPelne)
        pelne.insert(QString::fromLatin1(w.FUNKCJA), &w);
    QList<RegulaSlownika> out;
    // The first name, Z9_E_4, has a fixed number, so counting starts from 8050 and not from zero.
    // Another name put in front of it would need its own number.
    int kolejn = 0;
    for (const char* f : kFunkcjeZ9) {
        const QString funkcja = QString::fromLatin1(f);
        RegulaSlownika r = ZNazwy(funkcja);
        // Only row sums of the whole E take the short step; E4KP_SumWier belongs to position E4
        // and moves by ten. The ending is known to be there when its eight characters are cut.
        const bool wierszE = funkcja.endsWith(QLatin1String("_SumWier")) && Kody(funkcja.mid(3).chopped(8)).first().poz == QLatin1String("E");
        // With EKS fixed at 9700, EKS_SumWier gets 9705, EKU returns to the tens at 9710 and
        // EKU_SumWier gets 9715. Numbers may repeat: E11E12KR counts up to 8240, the number fixed
        // for E12KS.
        if (PunktyKolejnosci().contains(funkcja))
            kolejn = PunktyKolejnosci().value(funkcja);
        else if (wierszE || kolejn % 10 == 5)
            kolejn += 5;
        else
            kolejn += 10;
        r.KOLEJN = kolejn;
        // A row given whole is read over the built rule, so its texts and expression win over
        // those made from the name.
        if (const WierszReguly* w = pelne.value(funkcja))
            r.Wczytaj(*w);
        out << WspolneZ(r);
    }
    return out;
}

// The day before the new rules start, so the old and new sets do not overlap.
const QDate kKoniec2007(2007, 12, 31);
// Left out of the mass closing in both steps below. They use exactly these two elements by index,
// so a third name would have no effect until the conditions are extended too.
const QStringList kZawszeWaznePrzed2008{QStringLiteral("Z_E_1"), QStringLiteral("Z_E3_3")};

// Shows the wait cursor for as long as the object lives, so early returns and exceptions also put
// the old one back.
class KursorPracy {
public:
    KursorPracy()
    {
        // An override cursor needs a GUI application; in a console run nothing is set.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_ustawiony = true;
        }
    }
    ~KursorPracy()
    {
        // Override cursors form a stack in Qt, so one is taken off only if this object put one on.
        if (m_ustawiony)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_ustawiony = false;
};

} // namespace

// For tests: what a name builds, without the rules given whole.
RegulaSlownika RegulaZobowiazanZNazwy(const QString& funkcja)
{
    return WspolneZ(ZNazwy(funkcja));
}

// The list is built on the first call and then shared. A caller that needs to change a rule must
// work on a copy.
const QList<RegulaSlownika>& RegulyZobowiazan2008()
{
    static const QList<RegulaSlownika> reguly = ZbudujReguly();
    return reguly;
}

// Closes the Z rules in both dictionaries with the last day of 2007. The condition names no start
// date, so it reaches wider than the closing in WeryfikacjaBledowDlaZobowiazan2008, which takes
// only rules starting on 2001-01-01.
bool PowtorzDezaktualizacje2007sprZ(KontekstAktualizacji& k)
{
    // Declared before the transaction and therefore destroyed after it, so the wait cursor lasts
    // until the database work is over.
    KursorPracy kursor;
    db::Transaction transakcja(k.DB_QV, db::Transaction::JoinRunning);
    try {
        for (const QString& t : {reguly::S_BLEDY, reguly::QVS_BLEDY})
            reguly::UstawKoniec(k.DB_QV, t, kKoniec2007, QStringLiteral("TYPSPR = ? AND FUNKCJA <> ? AND FUNKCJA <> ?"),
                                {QStringLiteral("Z"), kZawszeWaznePrzed2008.at(0), kZawszeWaznePrzed2008.at(1)});
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBladKroku(QStringLiteral("uUpgradeData.PowtorzDezaktualizacje2007sprZ"),
                       QStringLiteral("Nie zdezaktywowano starych definicji błędów do sprawozdania o zobowiązaniach dla "
                                      "sprawozdań z 2007r. i wcześniejszych"));
        reguly::ZatwierdzZrobione(transakcja);
        return false;
    }
}

// First closes the old rules, then opens the ones that stay, then writes the new ones. A database
// error outside the single rules is reported and answered with false; other exceptions go on to
// the caller.
bool WeryfikacjaBledowDlaZobowiazan2008(KontekstAktualizacji& k)
{
    // 239 is the number of progress steps: 38 old rules in two tables make 76, Z_E3_3 adds one and
    // the new rules 162. Adjust it when one of the lists changes.
    OknoPostepuRegul postep(QStringLiteral("Aktualizacja weryfikacji błędów (\"Z\" z 2008r. i późniejsze)"), 239);
    db::Transaction transakcja(k.DB_QV, db::Transaction::JoinRunning);
    const QString z = QStringLiteral("Z");
    try {
        // Must come before the opening below: the other way round, this would close again those
        // reopened rules that start on 2001-01-01.
        for (const QString& t : {reguly::S_BLEDY, reguly::QVS_BLEDY})
            reguly::UstawKoniec(k.DB_QV, t, kKoniec2007,
                                QStringLiteral("TYPSPR = ? AND DPOCZ = ? AND FUNKCJA <> ? AND FUNKCJA <> ?"),
                                {z, QDate(2001, 1, 1), kZawszeWaznePrzed2008.at(0), kZawszeWaznePrzed2008.at(1)});
        // A rule that cannot be opened or written is left out; the others go on.
        auto otworz = [&](const QString& tabela, const QString& funkcja) {
            try {
                reguly::UstawKoniec(k.DB_QV, tabela, reguly::kOtwarta, QStringLiteral("TYPSPR = ? AND FUNKCJA = ?"), {z, funkcja});
            } catch (const db::Error&) {
            }
            // Outside the try, so the progress moves on even when a rule could not be opened.
            postep.Krok();
        };
        for (const char* f : kStareOtwarte) {
            otworz(reguly::S_BLEDY, QString::fromLatin1(f));
            otworz(reguly::QVS_BLEDY, QString::fromLatin1(f));
        }
        otworz(reguly::S_BLEDY, QStringLiteral("Z_E3_3"));
        // Taken by value, because the modification date is set on each rule and the shared list
        // must stay as it was built.
        for (RegulaSlownika r : RegulyZobowiazan2008()) {
            r.DATA_MOD = QDate::currentDate();
            for (const QString& t : {reguly::QVS_BLEDY, reguly::S_BLEDY}) {
                // Each table has its own try, so a failure in one dictionary does not keep the
                // rule out of the other. Progress counts the rule once, not per table.
                try {
                    reguly::WstawReguleJesliBrak(k.DB_QV, t, r);
                } catch (const db::Error&) {
                }
            }
            postep.Krok();
        }
        transakcja.commit();
        return true;
    } catch (const db::Error&) {
        ZglosBladKroku(QStringLiteral("uUpgradeData.WeryfikacjaBledowDlaZobowiazan2008"),
                       QStringLiteral("Nie zaktualizowano definicji błędów dla sprawozdań o zobowiązaniach z 2008r. i późniejszych"));
        reguly::ZatwierdzZrobione(transakcja);
        return false;
    }
}
