// The own XML package reader: the walk over the package, the rows it writes and the transaction
// and messages around the read.

#include "dtmUnArchXQV.h"
#include "WierszBuforaXml.h"
#include "dtmUnArchQV.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/dbf/Dbf.h"
#include "platform/text/Quote.h"
#include "platform/xml/Reader.h"

#include <QDir>
#include <QStringList>

#include <stdexcept>

TdtmUnArchXQV* dtmUnArchXQV = nullptr;

// A named namespace: the module's files are compiled together in batches.
namespace paczka_xml {
namespace {

const QString kBufId = QStringLiteral("BUF_ID");
const QString kIdSpraw = QStringLiteral("IDSPRAW");
const QString kNaglowek = QStringLiteral("Naglowek");

// The input cannot be read as a package, or holds a value no layout converts: the read keeps
// nothing and says why.
struct OdrzuconaPaczka {
    QString komunikat;
};

QString KomunikatPaczki(const QString& plik)
{
    return QStringLiteral("Plik \"%1\" nie jest poprawnym pakietem sprawozdań XML.").arg(plik);
}

OdrzuconaPaczka Odrzucona(const QString& plik, const xml::Error& blad)
{
    if (blad.kind() == xml::Error::Kind::EncodingMismatch)
        return {QStringLiteral("Plik \"%1\" ma zadeklarowane kodowanie znaków (%2) niezgodne z zawartością. Plik nie został wczytany.")
                    .arg(plik, text::briefQuote(blad.encoding()))};
    return {KomunikatPaczki(plik)};
}

// The column of the table an element of a row goes to: none (-1) for the one named pomijany, for
// BUF_ID, which is this workstation's, and for a name the table lacks.
int KolumnaElementu(const TabelaBufora& tabela, const QString& element, const QString& pomijany)
{
    if (element.compare(pomijany, Qt::CaseInsensitive) == 0 || element.compare(kBufId, Qt::CaseInsensitive) == 0)
        return -1;
    return tabela.Kolumna(element);
}

// The module's tables show the slice as the read left it.
void OdswiezTabele(TdtmUnArchQV& modul)
{
    modul.ZamknijTabeleBufora();
    modul.OtworzTabeleBufora();
    for (const char* tabela : {"BUF_QVD2", "BUF_QVW2"})
        if (db::SqlTable* t = modul.TabelaPozycji(QLatin1String(tabela)); t && t->Active())
            t->Refresh();
}

} // namespace
} // namespace paczka_xml

struct TdtmUnArchXQV::Odczyt {
    TdtmUnArchQV& modul;
    QString plik;  // the name the messages give
    paczka_xml::TabelaBufora jednostki, naglowki, dochody, wydatki;
    QStringList pominiete;  // the report elements passed over, each once

    Odczyt(TdtmUnArchQV& m, const QString& nazwa)
        : modul(m),
          plik(nazwa),
          jednostki(m.DBi_QV(), QStringLiteral("BUF_QVOBS")),
          naglowki(m.DBi_QV(), QStringLiteral("BUF_QVSPRAWOZD")),
          dochody(m.DBi_QV(), QStringLiteral("BUF_QVD2")),
          wydatki(m.DBi_QV(), QStringLiteral("BUF_QVW2"))
    {
    }
    void Pomin(const QString& element)
    {
        if (!pominiete.contains(element))
            pominiete << element;
    }
};

TdtmUnArchXQV::TdtmUnArchXQV(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dtmUnArchXQV"));
}

TdtmUnArchXQV::~TdtmUnArchXQV() = default;

TdtmUnArchQV& TdtmUnArchXQV::Modul() const
{
    if (!ModulImportu)
        throw std::logic_error("TdtmUnArchXQV: no import module");
    return *ModulImportu;
}

void TdtmUnArchXQV::WczytajPaczkeXml(const QString& nazwaPliku, const QString& folder)
{
    TdtmUnArchQV& modul = Modul();
    QString sciezka = dbf::findFileAnyCase(folder, nazwaPliku);
    if (sciezka.isEmpty())
        sciezka = QDir(folder).filePath(nazwaPliku);

    QString odrzucenie;
    QStringList pominiete;
    try {
        Odczyt odczyt(modul, nazwaPliku);
        m_odczyt = &odczyt;
        const struct Koniec {
            Odczyt*& odczyt;
            ~Koniec() { odczyt = nullptr; }
        } koniec{m_odczyt};

        // The clearing and every row: committed together, or the slice stays as it was; a package
        // refused on the way keeps the clearing only.
        db::Transaction transakcja(modul.DBi_QV());
        modul.WyczyscBufor();
        db::Savepoint wyczyszczony(modul.DBi_QV());
        try {
            try {
                xml::Reader paczka(sciezka);
                CzytajPaczke(paczka);
            } catch (const xml::Error& blad) {
                throw paczka_xml::Odrzucona(nazwaPliku, blad);
            }
            wyczyszczony.release();
        } catch (const paczka_xml::OdrzuconaPaczka& o) {
            wyczyszczony.rollback();
            odrzucenie = o.komunikat;
        }
        transakcja.commit();
        pominiete = odczyt.pominiete;
    } catch (...) {
        const std::exception_ptr wyjatek = std::current_exception();
        try {
            paczka_xml::OdswiezTabele(modul);
        } catch (...) {
            // The tables open again at their next use.
        }
        bool cichy = false;
        try {
            std::rethrow_exception(wyjatek);
        } catch (const EAbort&) {
            cichy = true;
        } catch (...) {
        }
        if (!cichy)
            PokazKomunikat(TekstWyjatku(wyjatek), 0x2 | 0x10);
        RaiseAbort(QString());
    }
    paczka_xml::OdswiezTabele(modul);
    if (!odrzucenie.isEmpty()) {
        PokazKomunikat(odrzucenie, 0x2 | 0x10);
        RaiseAbort(QString());
    }

    try {
        modul.TestujBufor(QString(), modul.RokPliku, modul.OkresPliku);
    } catch (...) {
        // The rows are read; the events recorded before the failure stay.
        ZglosWyjatek(QStringLiteral("TdtmUnArchXQV.WczytajPaczkeXml"));
    }
    if (modul.tblSprawozd->Active())
        modul.tblSprawozd->Refresh();
    else
        modul.tblSprawozd->Open();
    if (!pominiete.isEmpty())
        PokazKomunikat(paczka_xml::KomunikatPominietych(pominiete), 0x1 | 0x10);
}

// The root must be PaczkaSprawozdan and its last child Jednostki, holding at least one Jednostka;
// other children of the root before it are passed over.
void TdtmUnArchXQV::CzytajPaczke(xml::Reader& paczka)
{
    const paczka_xml::OdrzuconaPaczka zlaPaczka{paczka_xml::KomunikatPaczki(m_odczyt->plik)};
    if (!paczka.readNextStartElement() || paczka.name() != QLatin1String("PaczkaSprawozdan"))
        throw zlaPaczka;
    bool jednostki = false;
    while (paczka.readNextStartElement()) {
        if (jednostki)
            throw zlaPaczka;
        if (paczka.name() != QLatin1String("Jednostki")) {
            paczka.skipCurrentElement();
            continue;
        }
        jednostki = true;
        int ile = 0;
        while (paczka.readNextStartElement()) {
            if (paczka.name() == QLatin1String("Jednostka")) {
                WczytajJednostke(paczka);
                ++ile;
            } else {
                paczka.skipCurrentElement();
            }
        }
        if (ile == 0)
            throw zlaPaczka;
    }
    if (!jednostki)
        throw zlaPaczka;
    paczka.finish();
}

void TdtmUnArchXQV::WczytajJednostke(xml::Reader& jednostka)
{
    while (jednostka.readNextStartElement()) {
        if (jednostka.name() == paczka_xml::kNaglowek) {
            const xml::Element naglowek = jednostka.readElement();
            paczka_xml::WierszBufora wiersz(m_odczyt->jednostki);
            PrzepiszElementy(naglowek, wiersz, QString());
            wiersz.Ustaw(paczka_xml::kBufId, Modul().BufId());
            wiersz.Wstaw();
        } else if (jednostka.name() == QLatin1String("Sprawozdania")) {
            WczytajSprawozdania(jednostka);
        } else {
            jednostka.skipCurrentElement();
        }
    }
}

void TdtmUnArchXQV::WczytajSprawozdania(xml::Reader& sprawozdania)
{
    while (sprawozdania.readNextStartElement()) {
        const QString nazwa = sprawozdania.name();
        const QString typ = nazwa == QLatin1String("Rb-27s") ? QStringLiteral("D")
                            : nazwa == QLatin1String("Rb-28s") ? QStringLiteral("W")
                                                                : QString();
        if (typ.isEmpty()) {
            m_odczyt->Pomin(nazwa);
            sprawozdania.skipCurrentElement();
            continue;
        }
        WczytajRaport(sprawozdania, typ);
        Modul().KrokPostepu();
    }
}

// Each Naglowek appends a header; the Pozycja rows of each Pozycje go under the header before
// them. A report whose first Naglowek or Pozycje is not a Naglowek would put its rows under
// another report's header: it is passed over whole. The rows are read as they come, none of them
// built as an element.
void TdtmUnArchXQV::WczytajRaport(xml::Reader& raport, const QString& typ)
{
    const QString nazwa = raport.name();
    const int bufId = Modul().BufId();
    paczka_xml::TabelaBufora& pozycje = typ == QLatin1String("D") ? m_odczyt->dochody : m_odczyt->wydatki;
    static const QString kPozycje = QStringLiteral("Pozycje"), kPozycja = QStringLiteral("Pozycja"), kIdd = QStringLiteral("IDD");
    const int kolumnaBufId = pozycje.Kolumna(paczka_xml::kBufId), kolumnaIdSpraw = pozycje.Kolumna(paczka_xml::kIdSpraw);
    if (kolumnaBufId < 0 || kolumnaIdSpraw < 0)
        throw std::logic_error("a positions table without BUF_ID or IDSPRAW");
    const auto kolumnaElementu = [&](const QString& element) { return paczka_xml::KolumnaElementu(pozycje, element, kIdd); };
    paczka_xml::KolumnyWgMiejsc miejsca;
    bool naglowekByl = false;
    QVariant idSpraw;
    while (raport.readNextStartElement()) {
        if (raport.name() == paczka_xml::kNaglowek) {
            naglowekByl = true;
            const xml::Element c = raport.readElement();
            paczka_xml::WierszBufora naglowek(m_odczyt->naglowki);
            PrzepiszElementy(c, naglowek, paczka_xml::kIdSpraw);
            naglowek.Ustaw(paczka_xml::kBufId, bufId);
            // This program's own import marker: a sender's value would reopen or bar the report.
            naglowek.Ustaw(QStringLiteral("ZDARZIMP"), 0);
            idSpraw = naglowek.Wstaw(paczka_xml::kIdSpraw);
        } else if (raport.name() == kPozycje) {
            if (!naglowekByl) {
                // Pozycje first: the rest of the report is passed over.
                raport.skipCurrentElement();
                raport.skipCurrentElement();
                break;
            }
            while (raport.readNextStartElement()) {
                if (raport.name() != kPozycja) {
                    raport.skipCurrentElement();
                    continue;
                }
                paczka_xml::WierszBufora wiersz(pozycje);
                miejsca.NowyWiersz();
                raport.readChildTexts([&](const QString& element, const QString& tekst) {
                    PrzepiszDoKolumny(miejsca.Kolumna(element, kolumnaElementu), element, tekst, wiersz);
                });
                wiersz.Ustaw(kolumnaBufId, bufId);
                wiersz.Ustaw(kolumnaIdSpraw, idSpraw);
                wiersz.Wstaw();
            }
        } else {
            raport.skipCurrentElement();
        }
    }
    if (!naglowekByl)
        m_odczyt->Pomin(nazwa);
}

void TdtmUnArchXQV::PrzepiszElementy(const xml::Element& element, paczka_xml::WierszBufora& wiersz, const QString& pomijany)
{
    for (const xml::Element& c : element.children())
        PrzepiszElement(c.name(), c.text(), wiersz, pomijany);
}

void TdtmUnArchXQV::PrzepiszElement(const QString& element, const QString& tekst, paczka_xml::WierszBufora& wiersz, const QString& pomijany)
{
    PrzepiszDoKolumny(paczka_xml::KolumnaElementu(wiersz.Tabela(), element, pomijany), element, tekst, wiersz);
}

void TdtmUnArchXQV::PrzepiszDoKolumny(int kolumna, const QString& element, const QString& tekst, paczka_xml::WierszBufora& wiersz)
{
    try {
        wiersz.UstawTekst(kolumna, element, tekst);
    } catch (const paczka_xml::NiepoprawnaWartosc& n) {
        throw paczka_xml::OdrzuconaPaczka{paczka_xml::KomunikatWartosci(m_odczyt->plik, n)};
    }
}
