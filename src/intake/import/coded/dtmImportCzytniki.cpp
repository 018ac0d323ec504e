// The readers of the coded report forms: the header of a report and its rows.

#include "dtmImport.h"
#include "dtmImportWiersz.h"
#include "intake/import/dtmUnARchSr.h"

#include "platform/xml/Element.h"

namespace paczka_kodowana {
const QString kPozycje = QStringLiteral("Pozycje");
const QString kPozycja = QStringLiteral("Pozycja");
} // namespace paczka_kodowana

using namespace paczka_kodowana;

void TdtmImport::CzytajRb27s(const xml::Element& raport)
{
    CzytajDochodyWydatki(raport, QStringLiteral("D"), QStringLiteral("D2"));
}

void TdtmImport::CzytajRb28s(const xml::Element& raport)
{
    CzytajDochodyWydatki(raport, QStringLiteral("W"), QStringLiteral("W2"));
}

void TdtmImport::CzytajDochodyWydatki(const xml::Element& raport, const QString& typ, const QString& kod)
{
    if (raport.children().empty())
        return void(SprawdzRaport(raport, typ, 0));
    const xml::Element& naglowek = raport.children().front();
    const xml::Element* czesc = naglowek.firstDescendant(u"CZAST");
    const int czast = czesc ? czesc->text().trimmed().toInt() : 0;
    if (!SprawdzRaport(raport, typ, czast))
        return;
    DodajNaglowek(naglowek, typ, czast);
    static const QString kStatus = QStringLiteral("STATUS"), kZero = QStringLiteral("0");
    const TTabelaXml& mapa = MapaElementow(typ);
    const QString tabela = Tabela(kod);
    for (const xml::Element& sekcja : raport.children()) {
        if (sekcja.name() != kPozycje)
            continue;
        for (const xml::Element& p : sekcja.children()) {
            if (p.name() != kPozycja)
                continue;
            Wiersz w = NowyWiersz(tabela);
            KopiujWgMapy(mapa, p, w);
            w.Ustaw(kStatus, kZero);
            DopiszWiersz(w);
        }
    }
}
