// The readers of the reports with a plan row: Rb-3x, Rb-50 and Rb-27ZZ. A unit may file several
// reports of these types in a period; each gets a plan row whose PODTYP tells them apart.

#include "dtmImport.h"
#include "dtmImportWiersz.h"

#include "platform/text/CompositeKey.h"
#include "platform/xml/Element.h"

#include <optional>

namespace dtm_import_czytniki_planu {

using paczka_kodowana::Wiersz;

const QString kPozycja = QStringLiteral("Pozycja");
const QString kDzial = QStringLiteral("DZIAL");
const QString kRozdzial = QStringLiteral("ROZDZIAL");

// The trimmed text of the first descendant of that name; empty when there is none.
QString TekstPotomka(const xml::Element& element, QStringView nazwa)
{
    const xml::Element* e = element.firstDescendant(nazwa);
    return e ? e->text().trimmed() : QString();
}

// The Naglowek of a report when it is its first child, else null (the report is then skipped).
const xml::Element* Naglowek(const xml::Element& raport)
{
    if (raport.children().empty() || raport.children().front().name() != QLatin1String("Naglowek"))
        return nullptr;
    return &raport.children().front();
}

// How an Rb-3x section fills its rows: the map's section name and the KOD it sets (empty: the
// map's Kod stays).
struct SekcjaRb3x {
    QString mapa;
    QString kod;
};

// The sections an Rb-3x reader writes; any other one is passed over.
const QHash<QString, SekcjaRb3x>& SekcjeRb3x()
{
    static const QHash<QString, SekcjaRb3x> sekcje{
        {QStringLiteral("DochodyPozycje"), {QStringLiteral("DochodyPozycje"), QStringLiteral("G")}},
        {QStringLiteral("PrzychodyPozycje"), {QStringLiteral("PrzychodyPozycje"), QStringLiteral("G")}},
        {QStringLiteral("PrzychodyPodsumowanie"), {QStringLiteral("PrzychodyPodsumowanie"), {}}},
        {QStringLiteral("DochodyPodsumowanie"), {QStringLiteral("DochodyPodsumowanie"), {}}},
        {QStringLiteral("KosztyPozycje"), {QStringLiteral("KosztyPozycje"), QStringLiteral("M")}},
        {QStringLiteral("WydatkiPozycje"), {QStringLiteral("WydatkiPozycje"), QStringLiteral("M")}},
        {QStringLiteral("KosztyPodsumowanie"), {QStringLiteral("KosztyPodsumowanie"), {}}},
        {QStringLiteral("WydatkiPodsumowanie"), {QStringLiteral("WydatkiPodsumowanie"), {}}},
        {QStringLiteral("RozliczenieWyniku"), {QStringLiteral("RozliczenieWyniku"), {}}},
        {QStringLiteral("Stan"), {QStringLiteral("Stan"), {}}},
        {QStringLiteral("Finansowanie"), {QStringLiteral("Finansowanie"), {}}},
        {QStringLiteral("RozliczenieKasowe"), {QStringLiteral("RozliczenieKasowe"), {}}},
        // Receivables and liabilities share the map of the other sections.
        {QStringLiteral("NaleznosciPozycje"), {QStringLiteral("inne"), QStringLiteral("X")}},
        {QStringLiteral("NaleznosciPodsumowanie"), {QStringLiteral("inne"), QStringLiteral("X")}},
        {QStringLiteral("ZobowiazaniaPozycje"), {QStringLiteral("inne"), QStringLiteral("Y")}},
        {QStringLiteral("ZobowiazaniaPodsumowanie"), {QStringLiteral("inne"), QStringLiteral("Y")}},
    };
    return sekcje;
}

// The header and the plan row of an Rb-50 or Rb-27ZZ report, kept per budget part; its budget
// part, or none when the report is skipped.
std::optional<QString> NaglowekCzesci(TdtmImport& imp, const xml::Element& raport, const QString& typ)
{
    const xml::Element* naglowek = Naglowek(raport);
    const QString czesc = naglowek ? TekstPotomka(*naglowek, u"DysponentDotacji") : QString();
    // A second report of the same budget part for the unit is skipped before anything is written.
    if (!imp.SprawdzRaport(raport, typ, 0, czesc))
        return std::nullopt;
    imp.DodajNaglowek(*naglowek, typ, 0, true);
    imp.DodajPlan(typ, QString(), QString(), czesc, imp.IdCzesciBudzetu(czesc), QStringLiteral("DysponentDotacji"));
    return czesc;
}

} // namespace dtm_import_czytniki_planu

namespace planu = dtm_import_czytniki_planu;
using paczka_kodowana::Wiersz;

void TdtmImport::CzytajRb3x(const xml::Element& raport)
{
    const QString typ = QStringLiteral("RB3") + raport.name().mid(4, 1);
    // Only Rb-30 to Rb-34 have tables: another form of the prefix is not read.
    if (typ.size() != 4 || typ.at(3) < u'0' || typ.at(3) > u'4')
        return;
    const bool rb34 = typ == QLatin1String("RB34");
    const xml::Element* naglowek = planu::Naglowek(raport);
    QString dzial, rozdzial, symbol;
    if (naglowek) {
        dzial = planu::TekstPotomka(*naglowek, u"Dzial");
        rozdzial = planu::TekstPotomka(*naglowek, u"Rozdzial");
        symbol = planu::TekstPotomka(*naglowek, u"SymbolPozabudzetowy");
    }
    if (rb34) {
        // Rb-34 writes a missing classification or symbol as "0", in its plan row and its rows.
        for (QString* t : {&dzial, &rozdzial, &symbol})
            if (t->isEmpty())
                *t = QStringLiteral("0");
    }
    // A second report of the same type, classification and symbol for the unit is skipped
    // before anything is written.
    if (!SprawdzRaport(raport, typ, 0, text::compositeKey({dzial, rozdzial, symbol})))
        return;
    DodajNaglowek(*naglowek, typ, 0, true);
    DodajPlan(typ, dzial, rozdzial, symbol, QVariant(), QStringLiteral("SymbolPozabudzetowy"));

    const QString tabela = Tabela(typ);
    for (const xml::Element& sekcja : raport.children()) {
        const auto opis = planu::SekcjeRb3x().constFind(sekcja.name());
        if (opis == planu::SekcjeRb3x().cend())
            continue;
        const TTabelaXml& mapa = MapaSekcji(typ, opis->mapa);
        for (const xml::Element& p : sekcja.children()) {
            if (p.name() != planu::kPozycja)
                continue;
            Wiersz w = NowyWiersz(tabela);
            w.Ustaw(QStringLiteral("PAR4"), QVariant());
            w.Ustaw(QStringLiteral("PAR"), QVariant());
            w.UstawTekst(planu::kDzial, dzial, QStringLiteral("Dzial"));
            w.UstawTekst(planu::kRozdzial, rozdzial, QStringLiteral("Rozdzial"));
            KopiujWgMapy(mapa, p, w);
            // Rb-34 rows hold the symbol as SYMBOL, which the loader matches with the plan's
            // VAL1; their STATUS marks position rows, as in every other Rb-34 row.
            if (rb34) {
                w.UstawTekst(QStringLiteral("SYMBOL"), symbol, QStringLiteral("SymbolPozabudzetowy"));
                w.Ustaw(QStringLiteral("STATUS"), QStringLiteral("0"));
            } else {
                w.UstawTekst(QStringLiteral("RODZ"), symbol, QStringLiteral("SymbolPozabudzetowy"));
            }
            if (!opis->kod.isEmpty())
                w.Ustaw(QStringLiteral("KOD"), opis->kod);
            DopiszWiersz(w);
        }
    }
}

void TdtmImport::CzytajRb50(const xml::Element& raport)
{
    const QString typ = QStringLiteral("RB50");
    const std::optional<QString> czesc = planu::NaglowekCzesci(*this, raport, typ);
    if (!czesc)
        return;
    QString rodzaj = planu::TekstPotomka(raport.children().front(), u"RodzajZadania");
    if (rodzaj.isEmpty()) {
        const QString typJednostki = TypJednostki();
        rodzaj = typJednostki == QLatin1String("P") || typJednostki == QLatin1String("G") ? typJednostki : TypVekNadrzednej;
    }
    const TTabelaXml& mapa = MapaElementow(typ);
    const QString tabela = Tabela(typ);
    const QString symbolRaportu = raport.name().mid(5, 1);
    for (const xml::Element& sekcja : raport.children()) {
        QString symbol;
        if (sekcja.name() == QLatin1String("WydatkiA"))
            symbol = QStringLiteral("A");
        else if (sekcja.name() == QLatin1String("WydatkiB"))
            symbol = QStringLiteral("B");
        else if (sekcja.name() == QLatin1String("Pozycje"))
            symbol = symbolRaportu;
        else
            continue;
        for (const xml::Element& p : sekcja.children()) {
            if (p.name() != planu::kPozycja)
                continue;
            Wiersz w = NowyWiersz(tabela);
            KopiujWgMapy(mapa, p, w);
            w.UstawTekst(QStringLiteral("SYMBOL"), symbol);
            w.UstawTekst(QStringLiteral("CZESC"), *czesc, QStringLiteral("DysponentDotacji"));
            w.Ustaw(QStringLiteral("STATUS"), QStringLiteral("0"));
            if (!rodzaj.isEmpty())
                w.UstawTekst(QStringLiteral("KODN"), rodzaj.left(1), QStringLiteral("RodzajZadania"));
            DopiszWiersz(w);
        }
    }
}

void TdtmImport::CzytajRb27ZZ(const xml::Element& raport)
{
    const QString typ = QStringLiteral("RBZZ");
    const std::optional<QString> czesc = planu::NaglowekCzesci(*this, raport, typ);
    if (!czesc)
        return;
    const TTabelaXml& mapa = MapaElementow(typ);
    for (const xml::Element& sekcja : raport.children()) {
        QString tabela, du;
        if (sekcja.name() == QLatin1String("Pozycje")) {
            tabela = Tabela(typ);
        } else if (sekcja.name() == QLatin1String("NaleznosciA") || sekcja.name() == QLatin1String("NaleznosciB")) {
            tabela = Tabela(QStringLiteral("RBZZDU"));
            du = sekcja.name().right(1);
        } else {
            continue;
        }
        for (const xml::Element& p : sekcja.children()) {
            if (p.name() != planu::kPozycja)
                continue;
            Wiersz w = NowyWiersz(tabela);
            if (!du.isEmpty())
                w.Ustaw(QStringLiteral("DU"), du);
            KopiujWgMapy(mapa, p, w);
            // Positions name the chapter alone as a rule: its first three digits are the section.
            if (w.Wartosc(planu::kDzial).toString().trimmed().isEmpty())
                w.UstawTekst(planu::kDzial, w.Wartosc(planu::kRozdzial).toString().left(3), QStringLiteral("Rozdzial"));
            w.UstawTekst(QStringLiteral("CZESC"), *czesc, QStringLiteral("DysponentDotacji"));
            w.Ustaw(QStringLiteral("STATUS"), QStringLiteral("0"));
            DopiszWiersz(w);
        }
    }
}
