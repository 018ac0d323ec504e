// The readers of the coded report forms: the header of a report and its rows.

#include "dtmImport.h"
#include "dtmImportWiersz.h"
#include "intake/import/dtmUnARchSr.h"

#include "platform/xml/Element.h"
#include "platform/xml/Reader.h"

namespace paczka_kodowana {
const QString kPozycje = QStringLiteral("Pozycje");
const QString kPozycja = QStringLiteral("Pozycja");
} // namespace paczka_kodowana

using namespace paczka_kodowana;

void TdtmImport::CzytajRb27s(xml::Reader& raport)
{
    // The first code is the report type and the key of its element map, the second picks the
    // table: D2 gives BUF_D2, or BUF_QVD2 for a unit of the buffer's own register.
    CzytajDochodyWydatki(raport, QStringLiteral("D"), QStringLiteral("D2"));
}

void TdtmImport::CzytajRb28s(xml::Reader& raport)
{
    CzytajDochodyWydatki(raport, QStringLiteral("W"), QStringLiteral("W2"));
}

// With a result, the reader stands just past Naglowek with the report's other children still
// ahead; without one, the whole report is consumed, so the caller returns at once.
std::optional<std::pair<xml::Element, int>> TdtmImport::NaglowekStrumienia(xml::Reader& raport, const QString& typ, bool zCzescia)
{
    const QString nazwa = raport.name();
    const QString id = raport.attributes().value(QStringLiteral("Id")).toString();
    // No child element means the reader has already reached the report's end tag, so nothing is
    // left to skip.
    if (!raport.readNextStartElement()) {
        SprawdzRaport(nazwa, id, false, typ, 0);
        return std::nullopt;
    }
    if (raport.name() != kNaglowek) {
        SprawdzRaport(nazwa, id, false, typ, 0);
        // The first skip leaves the unexpected child, the second the rest of the report.
        raport.skipCurrentElement();
        raport.skipCurrentElement();
        return std::nullopt;
    }
    xml::Element naglowek = raport.readElement();
    const xml::Element* czesc = zCzescia ? naglowek.firstDescendant(u"CZAST") : nullptr;
    // A missing or non-numeric CZAST counts as part 0.
    const int czast = czesc ? czesc->text().trimmed().toInt() : 0;
    if (!SprawdzRaport(nazwa, id, true, typ, czast)) {
        raport.skipCurrentElement();
        return std::nullopt;
    }
    return std::make_pair(std::move(naglowek), czast);
}

void TdtmImport::CzytajDochodyWydatki(xml::Reader& raport, const QString& typ, const QString& kod)
{
    const auto naglowek = NaglowekStrumienia(raport, typ, true);
    if (!naglowek)
        return;
    const int czast = naglowek->second;
    // Must come before OgonWiersza, whose IDSPRAW is that of the report made current here.
    DodajNaglowek(naglowek->first, typ, czast);
    static const QString kStatus = QStringLiteral("STATUS"), kZero = QStringLiteral("0");
    const TTabelaXml& mapa = MapaElementow(typ);
    const QString tabela = Tabela(kod);
    // Every row starts as the same new row and ends as DopiszWiersz ends one, after its status:
    // both made once for the report and set by column index.
    const Wiersz nowy = NowyWiersz(tabela);
    std::vector<std::pair<int, QVariant>> ogon;
    if (const int status = nowy.Kolumna(kStatus); status >= 0)
        ogon.emplace_back(status, kZero);
    for (auto& kolumna : OgonWiersza(nowy))
        ogon.push_back(std::move(kolumna));
    // Gives -1 both for an element the map does not know and for a mapped column the table lacks.
    const auto kolumnaElementu = [&](const QString& element) {
        const QString kolumna = mapa.Kolumna(element);
        return kolumna.isEmpty() ? -1 : nowy.Kolumna(kolumna);
    };
    paczka_xml::KolumnyWgMiejsc miejsca;
    // Ends on the report's end tag, where the caller expects the reader.
    while (raport.readNextStartElement()) {
        if (raport.name() != kPozycje) {
            raport.skipCurrentElement();
            continue;
        }
        while (raport.readNextStartElement()) {
            if (raport.name() != kPozycja) {
                raport.skipCurrentElement();
                continue;
            }
            Wiersz w = nowy;
            miejsca.NowyWiersz();
            raport.readChildTexts(
                [&](const QString& element, const QString& tekst) { w.UstawTekst(miejsca.Kolumna(element, kolumnaElementu), tekst, element); });
            // Set after the child texts, so a package element mapped to STATUS or a metadata
            // column cannot override these values.
            for (const auto& [i, wartosc] : ogon)
                w.UstawKolumne(i, wartosc);
            // Inserted directly, since ogon already holds what DopiszWiersz would add.
            w.Wstaw();
        }
    }
}
