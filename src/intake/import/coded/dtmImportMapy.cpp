// The element maps of the coded package readers (element name -> column), as data.

#include "dtmImport.h"
#include "dtmImportWiersz.h"

#include <map>

namespace paczka_kodowana {

namespace {

// The fifteen parts of a liability or receivable total, shared by the maps Z, N and ZNZ.
const QStringList kCzesciZobowiazan{"KO", "KO", "KFP", "KF", "KG1", "KR", "KG2", "KP", "KG3", "KS", "KG4", "KU", "KBC", "KC", "KBK",
                                    "KK", "KIF", "KI", "KPN", "KB", "KGD", "KG", "KIN", "KD", "ZO", "ZO", "ZSE", "ZZ", "ZPZ", "ZF"};
// Pairs run element, column, element, column. The column is spelt PAR4 here and Par4 in the maps
// of D, W and NWS; a Wiersz takes either, as it looks columns up in any letter case.
const QStringList kPozycjeBudzetu{"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "PAR4"};
// For sections whose lines carry a code and a symbol instead of the budget classification. The
// symbol lands in PAR, the column that Paragraf fills in the lists with a classification. P is
// already paired with R1 here, so maps built on this list add only their further amounts.
const QStringList kWspolne{"Kod", "KOD", "Symbol", "PAR", "Uwagi", "UWAGI", "P", "R1"};

// Keys are a plain name such as RB50, or type/section exactly as KluczSekcji spells it, so a key
// renamed here must be renamed there too. The map is joined from the lists above on the first
// call, which therefore has to come after they are constructed.
const std::map<QString, QStringList>& Mapy()
{
    // Each value must hold an even number of texts: one left out shifts the pairs behind it, and
    // columns would be taken for elements. An empty column, as for Z in the map Z or O in ZF,
    // makes Kolumna answer as it does for an element without a record.
    static const std::map<QString, QStringList> mapy{
        {QStringLiteral("D"),
         {"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "Par4", "PL", "R1", "NA", "R2", "PO", "R3", "DW", "R4",
          "DO", "R9", "NO", "R10", "NZ", "R5", "NP", "R6", "SO", "R7", "SU", "R8", "UZ", "R11Z", "OT", "R11R", "Uwagi", "UWAGI"}},
        {QStringLiteral("W"),
         {"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Grupa", "KOD_GRPAR", "Paragraf", "PAR", "P4", "Par4", "PL", "R1", "ZA", "R10", "WW",
          "R4", "ZO", "R11", "WN", "R9", "LU", "R12U", "RB", "R12B", "WFS", "R14", "Uwagi", "UWAGI"}},
        {QStringLiteral("NWS"),
         {"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "Par4", "P", "R1", "W", "R4", "Uwagi", "UWAGI"}},
        {QStringLiteral("WS"), {"P", "PREV", "B", "CURR", "Uwagi", "UWAGI"}},
        {QStringLiteral("FJ"), {"P", "PREV", "B", "CURR", "Uwagi", "UWAGI"}},
        {QStringLiteral("ZS"), {"P", "PREV", "B", "CURR", "Uwagi", "UWAGI"}},
        {QStringLiteral("Z"), QStringList{"Z", ""} + kCzesciZobowiazan},
        {QStringLiteral("ZF"), {"O", "", "FP", "F", "G1", "R", "G2", "P", "G3", "S", "G4", "U", "PP", "I", "Uwagi", "UWAGI"}},
        {QStringLiteral("ZB"),
         {"LP", "LP", "BWN", "ZBAN", "BDZ", "ZBAP", "BDP", "ZBAS", "BDK", "ZBAZ", "IWN", "ZBBN", "IDZ", "ZBBP", "IDP", "ZBBS", "IDK", "ZBBZ"}},
        {QStringLiteral("N"), QStringList{"N", "K_0"} + kCzesciZobowiazan + QStringList{"Uwagi", "UWAGI"}},
        {QStringLiteral("ZNZ"), QStringList{"Z", "K_0"} + kCzesciZobowiazan + QStringList{"Uwagi", "UWAGI"}},
        {QStringLiteral("NB"), {"O", "K_0", "FP", "F", "G1", "R", "G2", "P", "G3", "S", "G4", "U", "PP", "Z", "Uwagi", "UWAGI"}},
        {QStringLiteral("RB50"), kPozycjeBudzetu + QStringList{"P", "KW1", "W", "KW2", "Uwagi", "UWAGI"}},
        {QStringLiteral("RBZZ"), kPozycjeBudzetu + QStringList{"PL", "R1", "NA", "R2", "DW", "R4", "DJ", "R11", "DP", "R12", "NO", "R10",
                                                              "NZ", "R5", "NP", "R6", "Uwagi", "UWAGI"}},
        {QStringLiteral("BIL"), {"P", "SPOCZ", "K", "SKON", "Uwagi", "UWAGI"}},
        // Section maps: the type's group, "/", the section.
        {QStringLiteral("RB3/PrzychodyPozycje"),
         kPozycjeBudzetu + QStringList{"Uwagi", "UWAGI", "P", "R1", "W", "R4", "N", "R5"}},
        {QStringLiteral("RB3/PrzychodyPodsumowanie"), kWspolne + QStringList{"W", "R4", "N", "R5"}},
        {QStringLiteral("RB3/KosztyPozycje"), kPozycjeBudzetu + QStringList{"Uwagi", "UWAGI", "P", "R1", "W", "R4", "Z", "R5"}},
        {QStringLiteral("RB3/KosztyPodsumowanie"), kWspolne + QStringList{"W", "R4", "Z", "R5"}},
        {QStringLiteral("RB3/inne"), kWspolne + QStringList{"W", "R4"}},
        {QStringLiteral("RB3/Stan"), kWspolne + QStringList{"K", "R4"}},
        {QStringLiteral("RB3/Finansowanie"), kWspolne + QStringList{"W", "R4"}},
        {QStringLiteral("RB3/RozliczenieKasowe"), kWspolne + QStringList{"O", "R4", "N", "R5"}},
        {QStringLiteral("UZ/StrukturaWalutowa"),
         {"O", "KWOTA1", "PLZ", "KWOTA2", "EUR", "KWOTA3", "USD", "KWOTA4", "CHF", "KWOTA5", "PWA", "KWOTA6", "PWASA", "KWOTA7", "Uwagi", "UWAGI"}},
        {QStringLiteral("UZ/StrukturaTerminowa"), {"KWL", "KWOTA1", "K01", "KWOTA2", "K15", "KWOTA3", "KP5", "KWOTA4", "Uwagi", "UWAGI"}},
    };
    return mapy;
}

} // namespace

// A key without an entry gives an empty list, not an error, so a misspelt key shows only as
// elements that find no column.
QStringList MapaPar(const QString& klucz)
{
    const auto it = Mapy().find(klucz);
    return it == Mapy().end() ? QStringList() : it->second;
}

QString KluczSekcji(const QString& typ, const QString& sekcja)
{
    // The test is on the prefix, so each type that begins with RB3 shares one set of section maps.
    if (typ.startsWith(QLatin1String("RB3"))) {
        // Incomes and expenditures share the maps of revenues and costs.
        QString s = sekcja;
        // Both words are seven letters long, hence mid(7): DochodyPozycje becomes
        // PrzychodyPozycje, and WydatkiPodsumowanie becomes KosztyPodsumowanie.
        if (s.startsWith(QLatin1String("Dochody")))
            s = QStringLiteral("Przychody") + s.mid(7);
        else if (s.startsWith(QLatin1String("Wydatki")))
            s = QStringLiteral("Koszty") + s.mid(7);
        else if (s == QLatin1String("RozliczenieWyniku"))
            s = QStringLiteral("inne");
        // Other section names pass unchanged, so Stan gives RB3/Stan.
        return QStringLiteral("RB3/") + s;
    }
    // Only the start of the name counts, so whatever follows StrukturaTerminowa is dropped from
    // the key. StrukturaWalutowa goes on to the general form below.
    if (typ == QLatin1String("UZ") && sekcja.startsWith(QLatin1String("StrukturaTerminowa")))
        return QStringLiteral("UZ/StrukturaTerminowa");
    return typ + u'/' + sekcja;
}

// A02 is the total N; A03 to A17 take the fifteen elements of kCzesciZobowiazan in the same order.
// A part added or renamed in that list has to be matched here.
const QList<QPair<QString, QString>>& KodyUNZ()
{
    static const QList<QPair<QString, QString>> kody{
        {"A02", "N"},   {"A03", "KO"},  {"A04", "KFP"}, {"A05", "KG1"}, {"A06", "KG2"}, {"A07", "KG3"}, {"A08", "KG4"}, {"A09", "KBC"},
        {"A10", "KBK"}, {"A11", "KIF"}, {"A12", "KPN"}, {"A13", "KGD"}, {"A14", "KIN"}, {"A15", "ZO"},  {"A16", "ZSE"}, {"A17", "ZPZ"}};
    return kody;
}

} // namespace paczka_kodowana

// Sections that KluczSekcji folds together get the same map: for an RB3 type, DochodyPozycje and
// PrzychodyPozycje both ask MapaElementow for RB3/PrzychodyPozycje.
const TTabelaXml& TdtmImport::MapaSekcji(const QString& typ, const QString& sekcja)
{
    return MapaElementow(paczka_kodowana::KluczSekcji(typ, sekcja));
}
