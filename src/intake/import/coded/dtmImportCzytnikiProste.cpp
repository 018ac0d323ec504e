// The readers of Rb-28nws, Rb-NDS, Rb-PDP, Rb-ST, Rb-WS, F-Zzf and F-Rzs, and the matching of
// fund-change and profit-and-loss symbols with the position dictionary.

#include "dtmImportCzytnikiProste.h"

#include "dtmImport.h"
#include "dtmImportWiersz.h"

#include "schema/catalogue/Katalog.h"

#include "platform/xml/Element.h"

namespace dtmImportCzytnikiProste {

const QString kSekcjaPozycje = QStringLiteral("Pozycje");
const QString kElementPozycja = QStringLiteral("Pozycja");

// Some targets are themselves sources: D23 becomes D24 while D24 becomes D26, and D15 and D16
// change places. A symbol must therefore go through the list once only; one outside it stays
// unchanged.
const QList<QPair<QString, QString>>& SymboleNDS()
{
    static const QList<QPair<QString, QString>> symbole{{"B1", "B3"},     {"B2", "B1"},   {"D15", "D16"},  {"D16", "D15"},
                                                        {"D161", "D151"}, {"D23", "D24"}, {"D231", "D241"}, {"D24", "D26"}};
    return symbole;
}

QString SymbolNDS(const QString& symbol)
{
    for (const auto& [z, na] : SymboleNDS())
        if (z == symbol)
            return na;
    return symbol;
}

// The fields follow KolumnyPDP: the symbol, then the columns for W, O, U, P and R. The column
// names do not echo the elements, so check a new row against the struct and not against the names.
const QList<KolumnyPDP>& TabelaPDP()
{
    static const QList<KolumnyPDP> tabela{
        {"A1", "A1WP", "U1", "UU1P", "UUU1PZ", "UUU1PR"},
        {"A2", "A2W", "", "", "", ""},
        {"A3", "A3W", "", "", "", ""},
        {"A4", "A4W", "U4", "UU4", "UUU4Z", "UUU4R"},
        {"A5", "A5W", "U5", "UU5", "UUU5Z", "UUU5R"},
        {"A6", "A6W", "U6", "UU6", "UUU6Z", "UUU6R"},
        {"A7", "A7W", "U7", "UU7", "UUU7Z", "UUU7R"},
        {"A8", "A8W", "", "UU8", "UUU8Z", "UUU8R"},
        {"A9", "A9W", "", "UU9", "UUU9Z", "UUU9R"},
        {"A10", "A10W", "", "UU10", "UUU10Z", "UUU10R"},
        {"A11", "A11W", "", "UU11", "UUU11Z", "UUU11R"},
        {"A111", "A111W", "", "UU111", "UUU111Z", "UUU111R"},
    };
    return tabela;
}

const KolumnyPDP* KolumnyPozycjiPDP(const QString& symbol)
{
    for (const KolumnyPDP& k : TabelaPDP())
        if (k.symbol == symbol)
            return &k;
    return nullptr;
}

// The section is part of the key because "1." occurs in both: in Stan it is RN, in Informacje RFP.
// The symbols keep their dot, and a Stan position with an empty symbol has the column RVEK.
const QList<KolumnaST>& TabelaST()
{
    static const QList<KolumnaST> tabela{
        {"Stan", "", "RVEK"}, {"Stan", "1.", "RN"}, {"Stan", "2.", "RD"}, {"Stan", "3.", "RR"}, {"Informacje", "1.", "RFP"}};
    return tabela;
}

QString KolumnaPozycjiST(const QString& sekcja, const QString& symbol)
{
    for (const KolumnaST& k : TabelaST())
        if (k.sekcja == sekcja && k.symbol == symbol)
            return k.kolumna;
    return {};
}

// Numbering alone would give both I.1 and III.1 the prefix "1. ", and the search would stop at the
// same row for both; the words after the number tell them apart.
const QList<QPair<QString, QString>>& PrefiksyFJ()
{
    static const QList<QPair<QString, QString>> prefiksy{{"III.1", "1. zysk netto (+)"},
                                                         {"I.1", QStringLiteral("1. Zwiększenia")},
                                                         {"I.2", "2. Zmniejszenia"},
                                                         {"III.2", "2. strata netto (-)"}};
    return prefiksy;
}

const QList<QPair<QString, QString>>& PrefiksyZS()
{
    // The trailing blanks of "III. Koszt ", "I. Zysk " and "I. Zysk (strata) " keep them from
    // matching longer words.
    static const QList<QPair<QString, QString>> prefiksy{
        {"A.I", "I. Przych"},        {"A.II", "II. Zmiana"},     {"A.III", "III. Koszt "},
        {"A.IV", "IV. Przychody"},   {"A.V", "V. Dotacje"},      {"A.VI", "VI. Przychody"},
        {"B.I", "I. Amortyzacja"},   {"B.II", QStringLiteral("II. Zużycie")}, {"B.III", QStringLiteral("III. Usługi")},
        {"B.IV", "IV. Podatki"},     {"B.V", "V. Wynagrodzeni"}, {"B.VI", "VI. Ubezpiecz"},
        {"D.I", "I. Zysk "},         {"D.II", "II. Dotacje"},    {"D.III", "III. Inne przychody"},
        {"E.I", "I. Koszty"},        {"E.II", "II. Pozos"},      {"G.I", "I. Dywidendy"},
        {"G.II", "II. Odsetki"},     {"G.III", "III. Inne"},     {"H.I", "I. Odsetki"},
        {"H.II", "II. Inne"},        {"I", "I. Zysk (strata) "}, {"J.I", "I. Zyski"},
        {"J.II", "II. Straty"}};
    return prefiksy;
}

// The prefix of a symbol the table names; znaleziony false when it names none.
QString PrefiksZTabeli(const QList<QPair<QString, QString>>& tabela, const QString& symbol, bool* znaleziony)
{
    for (const auto& [s, prefiks] : tabela)
        if (s == symbol) {
            *znaleziony = true;
            return prefiks;
        }
    *znaleziony = false;
    return {};
}

// The numbering of a symbol: "II.3" is the position "3." of its section.
QString PrefiksNumeru(const QString& symbol, const QString& bezKropki)
{
    // Only the first dot splits off the section: II.3 gives "3. " and I.1.2 gives "1.2. ". Without
    // a dot the whole symbol is kept and bezKropki closes it, so A becomes "A." for F-Zzf and "A.
    // " for F-Rzs. The closing dot also keeps the result from being empty, even for an empty
    // symbol.
    const qsizetype kropka = symbol.indexOf(u'.');
    return kropka < 0 ? symbol + bezKropki : symbol.mid(kropka + 1) + QStringLiteral(". ");
}

// The table comes first and numbering is the fallback: III.2 gives "2. strata netto (-)", while
// II.3, which the table lacks, gives "3. ". The symbol is trimmed before the lookup, as a stray
// blank would make it miss the table.
QString PrefiksFJ(const QString& symbol)
{
    const QString s = symbol.trimmed();
    bool znany = false;
    const QString prefiks = PrefiksZTabeli(PrefiksyFJ(), s, &znany);
    return znany ? prefiks : PrefiksNumeru(s, QStringLiteral("."));
}

QString PrefiksZS(const QString& symbol)
{
    const QString s = symbol.trimmed();
    bool znany = false;
    const QString prefiks = PrefiksZTabeli(PrefiksyZS(), s, &znany);
    return znany ? prefiks : PrefiksNumeru(s, QStringLiteral(". "));
}

// The first qrySprPoz row whose NAZWA begins with (or, dokladnie, equals) the prefix.
bool ZnajdzNazwe(TPozycjeSlownika& slownik, const QString& prefiks, bool dokladnie)
{
    // A hit moves slownik.biezacy to the found row, which callers then read through Biezacy(); a
    // miss leaves biezacy where it was, so the result must be tested first. Where several names
    // share the beginning, the dictionary's row order decides.
    for (int i = 0; i < int(slownik.wiersze.size()); ++i) {
        const QString nazwa = slownik.wiersze[i].value(QStringLiteral("NAZWA")).toString();
        if (dokladnie ? nazwa == prefiks : nazwa.startsWith(prefiks)) {
            slownik.biezacy = i;
            return true;
        }
    }
    return false;
}

// Each Pozycja child of a section.
template <typename F>
void ZaKazdaPozycja(const xml::Element& sekcja, F&& f)
{
    for (const xml::Element& p : sekcja.children())
        if (p.name() == kElementPozycja)
            f(p);
}

// True for an amount column of the table: a symbol from the package only ever names one of
// these, never a key or a unit column ("IDSPRA" + "W").
bool KolumnaKwoty(const QString& tabela, const QString& kolumna)
{
    // An unknown table or column yields a null pointer and so false, which lets the caller test a
    // name put together from package text before it writes.
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    const schema::Kolumna* k = t ? t->kolumna(kolumna) : nullptr;
    return k && k->typ == schema::Typ::Numeric;
}

void KopiujZeSlownika(const QVariantHash& pozycja, const QStringList& kolumny, paczka_kodowana::Wiersz& w)
{
    for (const QString& k : kolumny)
        w.Ustaw(k, pozycja.value(k));
}

// Rb-WS, F-Zzf and F-Rzs: a row per position through the form's map, named and linked by the
// dictionary row its symbol finds, else named by the symbol.
void CzytajPozycjeNazwane(TdtmImport& imp, const xml::Element& raport, const QString& typ, bool (TdtmImport::*znajdz)(const QString&),
                          const QStringList& zeSlownika)
{
    if (!imp.SprawdzRaport(raport, typ, 0))
        return;
    imp.DodajNaglowek(raport.children().front(), typ, 0);
    const TTabelaXml& mapa = imp.MapaElementow(typ);
    const QString tabela = imp.Tabela(typ);
    for (const xml::Element& sekcja : raport.children()) {
        if (sekcja.name() != kSekcjaPozycje)
            continue;
        imp.OtworzPozycjeSlownika(typ);
        ZaKazdaPozycja(sekcja, [&](const xml::Element& p) {
            paczka_kodowana::Wiersz w = imp.NowyWiersz(tabela);
            imp.KopiujWgMapy(mapa, p, w);
            const QString symbol = TdtmImport::SymbolPozycji(p).trimmed();
            // The finder moves qrySprPoz to the matching row, so Biezacy() is dereferenced only in
            // this branch. The dictionary columns are set after the mapped ones.
            if ((imp.*znajdz)(symbol)) {
                const QVariantHash& pozycja = *imp.qrySprPoz.Biezacy();
                KopiujZeSlownika(pozycja, zeSlownika, w);
                w.Ustaw(QStringLiteral("NAZWA"), pozycja.value(QStringLiteral("NAZWA")));
            } else {
                // An unmatched position is kept, with its symbol as the name and without the
                // dictionary's link columns.
                w.UstawTekst(QStringLiteral("NAZWA"), symbol);
            }
            imp.DopiszWiersz(w);
        });
    }
}

} // namespace dtmImportCzytnikiProste

// Each reader names its helpers through a local using-directive: the file shares one unit of
// compilation with the other readers.

void TdtmImport::CzytajRb28nws(const xml::Element& raport)
{
    using namespace dtmImportCzytnikiProste;
    const QString typ = QStringLiteral("NWS");
    if (!SprawdzRaport(raport, typ, 0))
        return;
    DodajNaglowek(raport.children().front(), typ, 0, true);
    const TTabelaXml& mapa = MapaElementow(typ);
    const QString tabela = Tabela(typ);
    for (const xml::Element& sekcja : raport.children()) {
        if (sekcja.name() != kSekcjaPozycje)
            continue;
        ZaKazdaPozycja(sekcja, [&](const xml::Element& p) {
            paczka_kodowana::Wiersz w = NowyWiersz(tabela);
            KopiujWgMapy(mapa, p, w);
            DopiszWiersz(w);
        });
    }
}

// Reads two layouts. Before 2019 the Pozycje amounts spread over the columns of the report's one
// F2 row; from 2019 on they become rows of F2UZUPELNIENIE, as the positions of
// FinansowanieDeficytu and DaneUzupelniajace do in both layouts.
void TdtmImport::CzytajRbNDS(const xml::Element& raport)
{
    using namespace dtmImportCzytnikiProste;
    const QString typ = QStringLiteral("F");
    if (!SprawdzRaport(raport, typ, 0))
        return;
    DodajNaglowek(raport.children().front(), typ, 0, true);
    // The layout follows the period the package reports on.
    const bool od2019 = OkresOd2019();
    const QString tabelaF2 = Tabela(QStringLiteral("F2"));
    const QString tabelaUzup = Tabela(QStringLiteral("F2UZUPELNIENIE"));
    static const QStringList zeSlownika{"MNOZNIKSUM", "POGRUB", "NAZWA", "ID_S_SPRPO", "KOLEJ", "PARENT"};
    // The dictionary is opened at the first section that needs it and then shared by the later
    // ones; an older report with Pozycje alone does not open it.
    bool slownik = false;
    for (const xml::Element& sekcja : raport.children()) {
        const QString nazwa = sekcja.name();
        if (nazwa == kSekcjaPozycje && !od2019) {
            ZaKazdaPozycja(sekcja, [&](const xml::Element& p) {
                paczka_kodowana::Wiersz& w = WierszRaportu(tabelaF2);
                // The renamed symbol plus the element name makes the column: D15 becomes D16, so
                // its W goes to D16W and its P to D16P. A combination that is not a numeric column
                // of F2 is passed over.
                const QString symbol = SymbolNDS(SymbolPozycji(p).trimmed());
                for (const QString& kwota : {QStringLiteral("W"), QStringLiteral("P")})
                    if (KolumnaKwoty(tabelaF2, symbol + kwota))
                        UstawPole(p.firstChild(kwota), symbol + kwota, w);
            });
        } else if (nazwa == kSekcjaPozycje || nazwa == QLatin1String("FinansowanieDeficytu") || nazwa == QLatin1String("DaneUzupelniajace")) {
            if (!slownik) {
                OtworzPozycjeSlownika(typ);
                slownik = true;
            }
            ZaKazdaPozycja(sekcja, [&](const xml::Element& p) {
                paczka_kodowana::Wiersz w = NowyWiersz(tabelaUzup);
                // Without a match the row is still added, with its amounts but no dictionary data.
                if (ZnajdzPozycjeWgSymbolu(SymbolPozycji(p)))
                    KopiujZeSlownika(*qrySprPoz.Biezacy(), zeSlownika, w);
                UstawPole(p.firstChild(u"W"), QStringLiteral("R4"), w);
                UstawPole(p.firstChild(u"P"), QStringLiteral("R1"), w);
                DopiszWiersz(w);
            });
        }
    }
}

void TdtmImport::CzytajRbPDP(const xml::Element& raport)
{
    using namespace dtmImportCzytnikiProste;
    const QString typ = QStringLiteral("P");
    if (!SprawdzRaport(raport, typ, 0))
        return;
    DodajNaglowek(raport.children().front(), typ, 0, true);
    const QString tabela = Tabela(QStringLiteral("P2"));
    for (const xml::Element& sekcja : raport.children()) {
        if (sekcja.name() != kSekcjaPozycje)
            continue;
        ZaKazdaPozycja(sekcja, [&](const xml::Element& p) {
            // Every position makes sure of the report's row, whatever its symbol.
            paczka_kodowana::Wiersz& w = WierszRaportu(tabela);
            // An unlisted symbol ends only this position, not the section.
            const KolumnyPDP* k = KolumnyPozycjiPDP(SymbolPozycji(p).trimmed());
            if (!k)
                return;
            // Pairs each element with its column. For A4, W goes to A4W, O to U4, U to UU4, P to
            // UUU4Z and R to UUU4R; for A2 only W has a column and the other names are empty.
            const std::pair<const char16_t*, const QString*> pola[]{{u"W", &k->w}, {u"O", &k->o}, {u"U", &k->u}, {u"P", &k->p}, {u"R", &k->r}};
            for (const auto& [element, kolumna] : pola)
                UstawPole(p.firstChild(element), *kolumna, w);
        });
    }
}

void TdtmImport::CzytajRbST(const xml::Element& raport)
{
    using namespace dtmImportCzytnikiProste;
    const QString typ = QStringLiteral("ST");
    if (!SprawdzRaport(raport, typ, 0))
        return;
    DodajNaglowek(raport.children().front(), typ, 0, true);
    const QString tabela = Tabela(QStringLiteral("RBST"));
    for (const xml::Element& sekcja : raport.children()) {
        // The two names repeat the sections of TabelaST; a section added there is read only if it
        // is admitted here too.
        if (sekcja.name() != QLatin1String("Stan") && sekcja.name() != QLatin1String("Informacje"))
            continue;
        ZaKazdaPozycja(sekcja, [&](const xml::Element& p) {
            paczka_kodowana::Wiersz& w = WierszRaportu(tabela);
            // The positions share one row, their columns picked by section and symbol: K of the
            // position "2." in Stan goes to RD.
            UstawPole(p.firstChild(u"K"), KolumnaPozycjiST(sekcja.name(), SymbolPozycji(p).trimmed()), w);
        });
    }
}

void TdtmImport::CzytajRbWS(const xml::Element& raport)
{
    using namespace dtmImportCzytnikiProste;
    CzytajPozycjeNazwane(*this, raport, QStringLiteral("WS"), &TdtmImport::ZnajdzPozycjeWgPrefiksu, {"ID_S_SPRPO", "KOLEJ", "PARENT"});
}

void TdtmImport::CzytajFZzf(const xml::Element& raport)
{
    using namespace dtmImportCzytnikiProste;
    // F-Zzf takes MNOZNIKSUM and POGRUB from the dictionary as well, unlike Rb-WS and F-Rzs.
    CzytajPozycjeNazwane(*this, raport, QStringLiteral("FJ"), &TdtmImport::ZnajdzPozycjeFJ,
                         {"ID_S_SPRPO", "KOLEJ", "PARENT", "MNOZNIKSUM", "POGRUB"});
}

void TdtmImport::CzytajFRzs(const xml::Element& raport)
{
    using namespace dtmImportCzytnikiProste;
    CzytajPozycjeNazwane(*this, raport, QStringLiteral("ZS"), &TdtmImport::ZnajdzPozycjeZS, {"ID_S_SPRPO", "KOLEJ", "PARENT"});
}

bool TdtmImport::ZnajdzPozycjeFJ(const QString& symbol)
{
    using namespace dtmImportCzytnikiProste;
    // Searches the dictionary that is open in qrySprPoz, so OtworzPozycjeSlownika has to come
    // first; a hit leaves it standing on the found row.
    return ZnajdzNazwe(qrySprPoz, PrefiksFJ(symbol), false);
}

bool TdtmImport::ZnajdzPozycjeZS(const QString& symbol)
{
    using namespace dtmImportCzytnikiProste;
    // G.III asks for equality, other symbols for a beginning. The symbol is trimmed here as in
    // PrefiksZS, so that a stray blank cannot turn the exact search back into a prefix search.
    return ZnajdzNazwe(qrySprPoz, PrefiksZS(symbol), symbol.trimmed() == kSymbolZSDokladny);
}
