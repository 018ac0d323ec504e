// The readers of liabilities and receivables: Rb-Z, Rb-N, Rb-ZN, Rb-UN and Rb-UZ.

#include "dtmImport.h"
#include "dtmImportWiersz.h"

#include "platform/xml/Element.h"
#include "platform/xml/Reader.h"

#include <QSet>

#include <algorithm>

namespace czytniki_zobowiazan {

using paczka_kodowana::Wiersz;

const QString kPozycja = QStringLiteral("Pozycja");
const QString kKolejnosc = QStringLiteral("KOLEJ");
const QString kParent = QStringLiteral("PARENT");
const QString kNazwa = QStringLiteral("NAZWA");
const QString kIdPozycji = QStringLiteral("ID_S_SPRPO");

// The Pozycja children of a section.
std::vector<const xml::Element*> Pozycje(const xml::Element& sekcja)
{
    std::vector<const xml::Element*> out;
    for (const xml::Element& p : sekcja.children())
        if (p.name() == kPozycja)
            out.push_back(&p);
    return out;
}

QString Symbol(const xml::Element& pozycja)
{
    return TdtmImport::SymbolPozycji(pozycja).trimmed();
}

// Sureties and guarantees of Rb-Z are kept in the rows of the older layout.
const QHash<QString, QString>& SymbolePoreczen()
{
    // Looked up once and not chained: F1 goes to F2, although F2 itself goes to F8.
    static const QHash<QString, QString> s{{"F1", "F2"}, {"F2", "F8"}, {"F3", "F12"}};
    return s;
}

// The currency structure of Rb-UZ: the position codes of its symbols.
const QHash<QString, QString>& KodyWalut()
{
    static const QHash<QString, QString> s{{"B", "B02"}, {"B1", "B03"}, {"B2", "B04"}, {"B3", "B05"}, {"B4", "B06"}};
    return s;
}

// CzytajKodyUNZ cuts the code, C1 to C4, out of these names at position 18, so a name added here
// needs its two-character code there.
const QStringList& SekcjeTerminowe()
{
    static const QStringList s{"StrukturaTerminowaC1", "StrukturaTerminowaC2", "StrukturaTerminowaC3", "StrukturaTerminowaC4"};
    return s;
}

// One amount of the report's single Z2KP row: in a section, the element of a position of that
// symbol (any symbol when empty) goes into the column.
struct KolumnaKredytow {
    const char* sekcja;
    const char* symbol;
    const char* element;
    const char* kolumna;
};

// One element can lead to different columns by symbol: IZO of KredytyPozyczki goes to KPI for
// position 1 and to KPI1 for position 2. The Odsetki rows leave the symbol empty, so the element
// alone decides there.
const std::vector<KolumnaKredytow>& KolumnyKredytow()
{
    static const std::vector<KolumnaKredytow> k{
        {"KredytyPozyczki", "1", "BPO", "KPB"},
        {"KredytyPozyczki", "1", "BPD", "KPBD"},
        {"KredytyPozyczki", "1", "IZO", "KPI"},
        {"KredytyPozyczki", "1", "IZD", "KPID"},
        {"KredytyPozyczki", "2", "IZO", "KPI1"},
        {"KredytyPozyczki", "2", "IZD", "KPI1D"},
        {"DaneUzupelniajace", "1", "P", "KP_C1"},
        {"DaneUzupelniajace", "1", "W", "KP_C2"},
        {"DaneUzupelniajace", "2", "W", "KP_C3"},
        {"DaneUzupelniajace", "3", "P", "KP_C4"},
        {"DaneUzupelniajace", "3", "W", "KP_C5"},
        {"DaneUzupelniajace", "14", "P", "KP_C6"},
        {"DaneUzupelniajace", "14", "W", "KP_C7"},
        {"ZobowiazaniaKrotkoterminowe", "A", "O", "KP_D1"},
        {"ZobowiazaniaKrotkoterminowe", "B", "O", "KP_D2"},
        {"Odsetki", "", "ZO", "KPB2"},
        {"Odsetki", "", "ZN", "KPB2D"},
        {"Odsetki", "", "ZW", "KPI2"},
    };
    return k;
}

bool SekcjaKredytow(const QString& sekcja)
{
    // The sections are taken from the table itself, so a row with a new section name is enough to
    // have CzytajRbZ read it, unless an earlier branch there already claims the name.
    for (const KolumnaKredytow& k : KolumnyKredytow())
        if (sekcja == QLatin1String(k.sekcja))
            return true;
    return false;
}

// The dictionary data of the position that qrySprPoz stands on.
void UstawPozycjeSlownika(Wiersz& w, const QVariantHash& p)
{
    for (const QString& kolumna : {kIdPozycji, kKolejnosc, kParent, kNazwa})
        w.Ustaw(kolumna, p.value(kolumna));
}

// The positions of the report's rows with a dictionary link, per table and subtype.
using Obecne = QHash<QString, QSet<int>>;

// Extra columns of the rows of Rb-ZN (the budget part and the subtype).
using Dodatki = QVector<QPair<QString, QString>>;

// One row per Pozycja of a dictionary-linked section, then a row of amounts 0 for every dictionary
// position the report has no row for, in the dictionary's order.
void CzytajSekcjeSlownika(TdtmImport& imp, const xml::Element& sekcja, const QString& tabela, const QString& typSlownika,
                          const QString& klucz, const Dodatki& dodatki, Obecne& obecne)
{
    // The dictionary must be open before the loop, as both the search and the filling below use
    // qrySprPoz. The dictionary type and the map key are separate: Rb-ZN opens ZNZ or ZNN but maps
    // both with ZNZ.
    imp.OtworzPozycjeSlownika(typSlownika);
    const TTabelaXml& mapa = imp.MapaElementow(klucz);
    // The set belongs to the caller and outlasts this call, so a repeated section does not fill
    // the same gaps again. The subtype in the key keeps ZNZ and ZNN apart, which share one table.
    QSet<int>& sa = obecne[tabela + u'|' + typSlownika];
    for (const xml::Element* p : Pozycje(sekcja)) {
        Wiersz w = imp.NowyWiersz(tabela);
        imp.KopiujWgMapy(mapa, *p, w);
        for (const auto& [kolumna, tekst] : dodatki)
            w.UstawTekst(kolumna, tekst);
        const QString symbol = Symbol(*p);
        // Only a found position is noted as present. An unmatched one keeps its row, named by its
        // symbol, and does not stop the filling below from adding dictionary rows.
        if (imp.ZnajdzPozycjeWgSymbolu(symbol)) {
            UstawPozycjeSlownika(w, *imp.qrySprPoz.Biezacy());
            sa.insert(imp.qrySprPoz.Biezacy()->value(kIdPozycji).toInt());
        } else {
            w.UstawTekst(kNazwa, symbol);
        }
        imp.DopiszWiersz(w);
    }
    // Runs after the report's rows: with dictionary positions 1, 2 and 3 and a report that holds
    // only 2, rows for 1 and 3 follow.
    for (const QVariantHash& p : imp.qrySprPoz.wiersze) {
        const int id = p.value(kIdPozycji).toInt();
        if (sa.contains(id))
            continue;
        // Noting the id at once keeps a position listed twice in the dictionary from being filled
        // twice.
        sa.insert(id);
        Wiersz w = imp.NowyWiersz(tabela);
        for (const auto& [kolumna, tekst] : dodatki)
            w.UstawTekst(kolumna, tekst);
        UstawPozycjeSlownika(w, p);
        imp.DopiszWiersz(w);
    }
}

// One row of a structure section of Rb-UZ under its code.
void DopiszStrukture(TdtmImport& imp, const xml::Element& pozycja, const QString& tabela, const QString& sekcja, const QString& kod)
{
    Wiersz w = imp.NowyWiersz(tabela);
    // The code goes in before UzupelnijPozycjeUNZ completes the row, the same order as for the
    // templates in CzytajKodyUNZ.
    w.UstawTekst(QStringLiteral("KOD"), kod);
    imp.KopiujWgMapy(imp.MapaSekcji(QStringLiteral("UZ"), sekcja), pozycja, w);
    imp.UzupelnijPozycjeUNZ(w);
    imp.DopiszWiersz(w);
}

// The header of an explicit-header report; false when the report is skipped.
bool Naglowek(TdtmImport& imp, const xml::Element& raport, const QString& typ, const QString& wyroznik = QString())
{
    if (!imp.SprawdzRaport(raport, typ, 0, wyroznik))
        return false;
    imp.DodajNaglowek(raport.children().front(), typ, 0, true);
    return true;
}

} // namespace czytniki_zobowiazan

// Titles, sureties and credits gather in two single rows, Z2 and Z2KP, while agreements and units
// get a row per position. Sections of other names are ignored.
void TdtmImport::CzytajRbZ(const xml::Element& raport)
{
    namespace cz = czytniki_zobowiazan;
    if (!cz::Naglowek(*this, raport, QStringLiteral("Z")))
        return;
    const QString z2 = Tabela(QStringLiteral("Z2")), z2kp = Tabela(QStringLiteral("Z2KP"));
    for (const xml::Element& sekcja : raport.children()) {
        const QString nazwa = sekcja.name();
        if (nazwa == QLatin1String("TytulyDluzne") || nazwa == QLatin1String("PoreczeniaGwarancje")) {
            const bool tytuly = nazwa == QLatin1String("TytulyDluzne");
            // TytulyDluzne makes sure of the Z2 row even when it has no positions; sureties reach
            // it only through a position.
            if (tytuly)
                WierszRaportu(z2);
            const TTabelaXml& mapa = MapaElementow(tytuly ? QStringLiteral("Z") : QStringLiteral("ZF"));
            for (const xml::Element* p : cz::Pozycje(sekcja)) {
                // E.1 leads the columns E1...; sureties are renamed.
                QString prefiks = cz::Symbol(*p);
                // Titles lose only the first dot, so E.1 becomes E1. A surety symbol goes through
                // SymbolePoreczen, F3 to F12, and one that is not listed stays as it is.
                if (!tytuly)
                    prefiks = cz::SymbolePoreczen().value(prefiks, prefiks);
                else if (const qsizetype kropka = prefiks.indexOf(u'.'); kropka >= 0)
                    prefiks.remove(kropka, 1);
                KopiujWgMapyZPrefiksem(mapa, prefiks, WierszRaportu(z2), *p);
            }
        } else if (cz::SekcjaKredytow(nazwa)) {
            if (nazwa == QLatin1String("KredytyPozyczki"))
                WierszRaportu(z2kp);
            for (const xml::Element* p : cz::Pozycje(sekcja)) {
                const QString symbol = cz::Symbol(*p);
                paczka_kodowana::Wiersz& w = WierszRaportu(z2kp);
                // The whole table is tried, since one position can fill several columns: position
                // 1 of KredytyPozyczki sends BPO to KPB, BPD to KPBD, IZO to KPI and IZD to KPID.
                // An empty k.symbol, seen by its first character being the terminator, accepts any
                // position.
                for (const cz::KolumnaKredytow& k : cz::KolumnyKredytow())
                    if (nazwa == QLatin1String(k.sekcja) && (!*k.symbol || symbol == QLatin1String(k.symbol)))
                        UstawPole(p->firstChild(QString::fromLatin1(k.element)), QString::fromLatin1(k.kolumna), w);
            }
        } else if (nazwa == QLatin1String("ZawarteUmowy")) {
            const TTabelaXml& mapa = MapaElementow(QStringLiteral("ZB"));
            for (const xml::Element* p : cz::Pozycje(sekcja)) {
                paczka_kodowana::Wiersz w = NowyWiersz(Tabela(QStringLiteral("Z2ZB")));
                KopiujWgMapy(mapa, *p, w);
                DopiszWiersz(w);
            }
        } else if (nazwa == QLatin1String("Jednostki")) {
            for (const xml::Element* p : cz::Pozycje(sekcja)) {
                paczka_kodowana::Wiersz w = NowyWiersz(Tabela(QStringLiteral("Z2JEDNOSTKI")));
                if (const xml::Element* regon = p->firstDescendant(u"REGON")) {
                    const QString r = regon->text().trimmed();
                    // Nine characters go to QVREGON and the next five to QVREGON_2: 12345678901234
                    // splits into 123456789 and 01234. A nine-character number leaves the second
                    // part empty.
                    w.UstawTekst(QStringLiteral("QVREGON"), r.left(9));
                    w.UstawTekst(QStringLiteral("QVREGON_2"), r.mid(9, 5));
                }
                UstawPole(p->firstChild(u"LP"), QStringLiteral("LP"), w);
                UstawPole(p->firstChild(u"UWAGI"), QStringLiteral("URZAD"), w);
                DopiszWiersz(w);
            }
        }
    }
}

void TdtmImport::CzytajRbN(const xml::Element& raport)
{
    namespace cz = czytniki_zobowiazan;
    if (!cz::Naglowek(*this, raport, QStringLiteral("N")))
        return;
    cz::Obecne obecne;
    for (const xml::Element& sekcja : raport.children()) {
        if (sekcja.name() == QLatin1String("Naleznosci"))
            cz::CzytajSekcjeSlownika(*this, sekcja, Tabela(QStringLiteral("N21")), QStringLiteral("NA"), QStringLiteral("N"), {}, obecne);
        else if (sekcja.name() == QLatin1String("PoreczeniaGwarancje"))
            cz::CzytajSekcjeSlownika(*this, sekcja, Tabela(QStringLiteral("N21B")), QStringLiteral("NB"), QStringLiteral("NB"), {}, obecne);
    }
}

void TdtmImport::CzytajRbZN(const xml::Element& raport)
{
    namespace cz = czytniki_zobowiazan;
    // Reports of the State Treasury are kept per budget part, each with its own plan row.
    const xml::Element* naglowek = raport.firstChild(u"Naglowek");
    // A missing header or DysponentDotacji leaves czesc empty, and the report then goes on with an
    // empty part.
    const xml::Element* dysponent = naglowek ? naglowek->firstDescendant(u"DysponentDotacji") : nullptr;
    const QString czesc = dysponent ? paczka_kodowana::Na1250(dysponent->text().trimmed()) : QString();
    if (!cz::Naglowek(*this, raport, QStringLiteral("ZN"), czesc))
        return;
    DodajPlan(QStringLiteral("ZN"), QString(), QString(), czesc, IdCzesciBudzetu(czesc), QStringLiteral("DysponentDotacji"));
    const QString zn2 = Tabela(QStringLiteral("ZN2"));
    cz::Obecne obecne;
    for (const xml::Element& sekcja : raport.children()) {
        const QString nazwa = sekcja.name();
        if (nazwa != QLatin1String("TytulyDluzne") && nazwa != QLatin1String("Naleznosci"))
            continue;
        // The subtype serves three ends: it picks the dictionary, fills PODTYPSPR and separates
        // the record of present positions. Table and map are the same for both sections.
        const QString podtyp = nazwa == QLatin1String("TytulyDluzne") ? QStringLiteral("ZNZ") : QStringLiteral("ZNN");
        cz::CzytajSekcjeSlownika(*this, sekcja, zn2, podtyp, QStringLiteral("ZNZ"),
                                 {{QStringLiteral("CZESC"), czesc}, {QStringLiteral("PODTYPSPR"), podtyp}}, obecne);
    }
}

void TdtmImport::CzytajRbUN(xml::Reader& raport)
{
    CzytajKodyUNZ(raport, QStringLiteral("UN"));
}

void TdtmImport::CzytajRbUZ(xml::Reader& raport)
{
    CzytajKodyUNZ(raport, QStringLiteral("UZ"));
}

// Works in three steps: the header, a template row for each code, then a single forward pass over
// the sections. In the section of totals each position copies the templates and fills in its
// amounts; for Rb-UZ the currency and StrukturaTerminowa sections add one row per position through
// DopiszStrukture.
void TdtmImport::CzytajKodyUNZ(xml::Reader& raport, const QString& typ)
{
    namespace cz = czytniki_zobowiazan;
    const auto naglowek = NaglowekStrumienia(raport, typ, false);
    if (!naglowek)
        return;
    DodajNaglowek(naglowek->first, typ, 0, true);
    OtworzPozycjeUNZ(typ);
    const QString tabela = Tabela(typ);
    const QString sumy = typ == QLatin1String("UN") ? QStringLiteral("Naleznosci") : QStringLiteral("TytulyDluzne");
    const bool uz = typ == QLatin1String("UZ");
    // A position of totals gives one row per code, which differ from the next position's only in
    // their amount: each code's row is made once for the report, with its dictionary data and the
    // common filling, and the code found by the element's name.
    const QList<QPair<QString, QString>>& kody = paczka_kodowana::KodyUNZ();
    std::vector<paczka_kodowana::Wiersz> wzory;
    QHash<QString, int> kodElementu;
    for (const auto& [kod, element] : kody) {
        paczka_kodowana::Wiersz w = NowyWiersz(tabela);
        w.Ustaw(QStringLiteral("KOD"), kod);
        UzupelnijPozycjeUNZ(w);
        // The filling common to the rows goes into the template once, so the copies need not
        // repeat it.
        for (auto& [i, wartosc] : OgonWiersza(w))
            w.UstawKolumne(i, wartosc);
        kodElementu.insert(element, int(wzory.size()));
        wzory.push_back(std::move(w));
    }
    // The column index is found once for all copies. With no codes it stays -1, and the loop that
    // uses it does not run.
    const int kwota = wzory.empty() ? -1 : wzory.front().Kolumna(QStringLiteral("KWOTA1"));
    std::vector<QString> teksty(wzory.size());
    std::vector<bool> sa(wzory.size());
    // A report may hold a great many positions: each is built alone and let go once its rows are
    // written.
    while (raport.readNextStartElement()) {
        const QString sekcja = raport.name();
        const bool walutowa = uz && sekcja == QLatin1String("StrukturaWalutowa");
        const bool terminowa = uz && cz::SekcjeTerminowe().contains(sekcja);
        // A section that is not wanted is skipped whole; otherwise the next read would step into
        // its children and take them for sections.
        if (sekcja != sumy && !walutowa && !terminowa) {
            raport.skipCurrentElement();
            continue;
        }
        while (raport.readNextStartElement()) {
            if (raport.name() != cz::kPozycja) {
                raport.skipCurrentElement();
                continue;
            }
            if (!walutowa && !terminowa) {
                // The first element of each code's name counts.
                std::fill(sa.begin(), sa.end(), false);
                // teksty is not cleared between positions, so an old text may remain; sa tells
                // which texts belong to this one. Elements whose names are not in kodElementu are
                // ignored.
                raport.readChildTexts([&](const QString& element, const QString& tekst) {
                    const int i = kodElementu.value(element, -1);
                    if (i >= 0 && !sa[size_t(i)]) {
                        sa[size_t(i)] = true;
                        teksty[size_t(i)] = tekst;
                    }
                });
                // Every code gives a row, even one with no element in the position, which then
                // keeps the template's amount. Each row starts from a fresh copy, so one
                // position's amount does not carry over to the next.
                for (size_t i = 0; i < wzory.size(); ++i) {
                    paczka_kodowana::Wiersz w = wzory[i];
                    if (sa[i])
                        w.UstawTekst(kwota, teksty[i], kody.at(qsizetype(i)).second);
                    w.Wstaw();
                }
                continue;
            }
            const xml::Element p = raport.readElement();
            if (walutowa) {
                const QString symbol = cz::Symbol(p);
                // B1 is written under the code B03; a symbol missing from KodyWalut is its own
                // code.
                cz::DopiszStrukture(*this, p, tabela, sekcja, cz::KodyWalut().value(symbol, symbol));
            } else {
                const QString symbol = cz::Symbol(p);
                bool liczba = false;
                const int numer = symbol.toInt(&liczba);
                // An empty or non-numeric symbol stops the reading with an exception, as no code
                // can be formed from it.
                if (!liczba)
                    throw paczka_kodowana::NiepoprawnaWartosc{QStringLiteral("Symbol"), symbol};
                // The code is the section's suffix and the number in at least two digits: symbol 3
                // in StrukturaTerminowaC1 gives C103, 12 gives C112.
                cz::DopiszStrukture(*this, p, tabela, sekcja, sekcja.mid(18, 2) + QString::asprintf("%2.2d", numer));
            }
        }
    }
}
