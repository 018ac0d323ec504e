// The coded package frame: the walk over the package, the unit, the dispatch, the raw XML, the
// extension data, the shared copiers, and the transaction and boxes around one package.

#include "dtmImport.h"
#include "ZnaneWWycinku.h"
#include "dtmImportWiersz.h"
#include "intake/import/dtmUnARchSr.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/text/CompositeKey.h"
#include "platform/text/Quote.h"
#include "platform/xml/Reader.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace paczka_kodowana {

const QString kBufId = QStringLiteral("BUF_ID");
const QString kIdSpraw = QStringLiteral("IDSPRAW");
const QString kNaglowek = QStringLiteral("Naglowek");

// The package is not read: the box says why.
struct Odrzucona {
    // The whole text of the box, ready to show; ImportujPaczke catches it once the transaction's
    // scope has been left.
    QString komunikat;
};

bool JestPodpisem(const xml::Element& e)
{
    // Only these two spellings are handled as signatures, while NazwaPodpisu takes any prefix: an
    // "x:Signature" gets no row of its own but still takes up a number in the verifier's count.
    return e.name() == QLatin1String("Signature") || e.name() == QLatin1String("ds:Signature");
}

// The verifier counts every element named Signature, whatever its prefix, in document order, also
// those the reader passes over: a signature is known to it by its place among them, found by its
// start in the decoded text.
bool NazwaPodpisu(const QString& nazwa)
{
    return nazwa == QLatin1String("Signature") || nazwa.endsWith(QLatin1String(":Signature"));
}

void MiejscaPodpisow(const xml::Element& e, std::vector<qint64>& miejsca)
{
    // A signature is noted before its children are walked, so the offsets come out ascending,
    // which the binary search in NumerPodpisu needs. A Signature nested in another one is counted
    // too.
    if (NazwaPodpisu(e.name()))
        miejsca.push_back(e.startOffset());
    for (const xml::Element& c : e.children())
        MiejscaPodpisow(c, miejsca);
}

// Over the rest of the element the reader is in; only signatures are built whole.
void MiejscaPodpisow(xml::Reader& r, std::vector<qint64>& miejsca)
{
    // Each call uses up the element it stands in, so the caller's loop goes on with the next
    // sibling. A signature is built by readElement instead, and the overload above then notes it
    // together with those inside it.
    while (r.readNextStartElement()) {
        if (NazwaPodpisu(r.name()))
            MiejscaPodpisow(r.readElement(), miejsca);
        else
            MiejscaPodpisow(r, miejsca);
    }
}

// The place of the signature among them; -1 when it is none of them.
int NumerPodpisu(const std::vector<qint64>& miejsca, const xml::Element& podpis)
{
    // With places {120, 480, 900} a signature starting at 480 gives 1; one starting at 500 lands
    // on 900, which is not its own start, and gives -1. Offsets agree only when the places and the
    // signature come from the same text.
    const auto it = std::lower_bound(miejsca.begin(), miejsca.end(), podpis.startOffset());
    return it != miejsca.end() && *it == podpis.startOffset() ? int(it - miejsca.begin()) : -1;
}

// The children of a signatures element, or of its Signatures (ds:Signatures) child.
const std::vector<xml::Element>& ListaPodpisow(const xml::Element& e)
{
    // The result refers into e, so e has to outlive it. Once a Signatures child is found, its
    // siblings are not looked at.
    if (const xml::Element* lista = e.firstChild(u"Signatures"))
        return lista->children();
    if (const xml::Element* lista = e.firstChild(u"ds:Signatures"))
        return lista->children();
    return e.children();
}

// The URI of the signature's reference.
QString Odwolanie(const xml::Element& podpis)
{
    // The prefix is tried at each level separately, so ds:SignedInfo holding a plain Reference
    // works too. Only the first Reference counts; without one the result is a null text.
    const xml::Element* info = podpis.firstChild(u"SignedInfo");
    if (!info)
        info = podpis.firstChild(u"ds:SignedInfo");
    const xml::Element* ref = info ? info->firstChild(u"Reference") : nullptr;
    if (info && !ref)
        ref = info->firstChild(u"ds:Reference");
    return ref ? ref->attribute(u"URI") : QString();
}

QString KomunikatPaczki(const QString& plik)
{
    return QStringLiteral("Plik \"%1\" nie jest poprawnym pakietem sprawozdań XML.").arg(plik);
}

// The year of Rok: four digits of this century, whose last two are ROK; empty for anything else.
QString RokPaczki(const QString& tekst)
{
    // "2024" gives "24"; "1999" and "202" give an empty text. Comparing with 0 to 9 also refuses
    // the digits of other scripts.
    const QString rok = tekst.trimmed();
    if (rok.size() != 4 || !rok.startsWith(QLatin1String("20")))
        return {};
    for (const QChar c : rok)
        if (c < u'0' || c > u'9')
            return {};
    return rok.mid(2, 2);
}

} // namespace paczka_kodowana

using namespace paczka_kodowana;

struct TdtmImport::Stan {
    QString plik;
    QString typOkresu;
    QString typ, nazwa, wk, pk, gk, gt, pt, regon, regon2;
    bool wJednostce = false;         // a Jednostka is being read: a bad value is told by its unit
    bool saSprawozdania = false;     // the package holds a report element
    int idVek = 0;
    // Its sign picks the table family in Tabela: below 0 the BUF_QV tables, otherwise the BUF_
    // ones. UstalJednostke sets it for each unit.
    int idJednostki = 0;
    // Set to null before a reader runs; still null afterwards, it means that the report was
    // skipped. biezacy is not reset between reports.
    QVariant raport;                 // the header of the report element being read
    QVariant biezacy;                // the last header created
    QSet<QString> raporty;           // unit|type|part of each report read
    QVariant podpis;                 // the signature row written last
    QString sciezka;                 // the package file
    QString kodowanie;               // as its declaration names it
    QByteArray tresc;                // its bytes, read when a signature is checked
    std::optional<std::vector<qint64>> miejscaPodpisow;  // of every Signature of the file, when asked
    // Points to a local of ImportujPaczke, so it may be used only while that function's inner
    // block runs.
    Wstawienia* wstawienia = nullptr;  // the prepared inserts of the rows readers append
    std::optional<ZnaneWWycinku> znane;  // the slice's reports and units, with those appended
    QHash<QString, int> vekWgKodow;      // ID_VEK of each unit's codes, as VEKOBS gave it
    // The current report's single rows of row-per-report tables, in the order first asked for.
    std::vector<std::pair<QString, std::unique_ptr<Wiersz>>> wierszeRaportu;
};

void TTabelaXml::DodajPary(const QStringList& pary)
{
    // The list is flat: element, column, element, column; a last element without a column is
    // dropped. m_rekordy keeps each pair in order, while m_pierwsze keeps the first column of a
    // repeated element: from {"A", "X", "A", "Y"} Kolumna("A") gives "X".
    for (qsizetype i = 0; i + 1 < pary.size(); i += 2) {
        m_rekordy.push_back({pary.at(i), pary.at(i + 1)});
        if (!m_pierwsze.contains(pary.at(i)))
            m_pierwsze.insert(pary.at(i), pary.at(i + 1));
    }
}

QString TTabelaXml::Kolumna(const QString& element) const
{
    return m_pierwsze.value(element);
}

TdtmImport::TdtmImport(TdtmUnARchSr& sr, QObject* parent) : QObject(parent), m_sr(sr)
{
    setObjectName(QStringLiteral("dtmImport"));
}

TdtmImport::~TdtmImport() = default;

QString TdtmImport::KodOkresuPaczki(const QString& typOkresu, const QString& wartosc)
{
    // A month becomes a letter, as 64 + 3 is "C" and 64 + 12 is "L". A quarter stays a digit from
    // 1 to 4, and 5 becomes "L", the code December has. An unknown type, a text that is no number
    // or one out of range gives an empty code, for which CzytajPaczke refuses the package.
    bool liczba = false;
    const int n = wartosc.trimmed().toInt(&liczba);
    if (!liczba)
        return {};
    if (typOkresu == QLatin1String("Miesiac"))
        return n >= 1 && n <= 12 ? QString(QChar(64 + n)) : QString();
    if (typOkresu == QLatin1String("Kwartal")) {
        if (n >= 1 && n <= 4)
            return QString::number(n);
        return n == 5 ? QStringLiteral("L") : QString();
    }
    return {};
}

QDate TdtmImport::KoniecOkresuPaczki(const QString& rok, const QString& okres)
{
    // Undoes KodOkresuPaczki: a letter is the month by its place in the alphabet, a digit the last
    // month of its quarter. "24" with "B" gives 29 February 2024, "24" with "2" gives month 6 and
    // so 30 June 2024. Anything else gives an invalid date.
    bool liczba = false;
    const int r = rok.toInt(&liczba);
    if (!liczba || rok.size() != 2 || okres.size() != 1)
        return {};
    const int lata = 2000 + r;
    static const QString kody = QStringLiteral("ABCDEFGHIJKL");
    int miesiac = kody.indexOf(okres.at(0)) + 1;
    if (miesiac == 0 && okres.at(0) >= u'1' && okres.at(0) <= u'4')
        miesiac = (okres.at(0).unicode() - '0') * 3;
    if (miesiac == 0)
        return {};
    const QDate pierwszy(lata, miesiac, 1);
    return QDate(lata, miesiac, pierwszy.daysInMonth());
}

QDate TdtmImport::DataZTekstu(const QString& tekst)
{
    // Both date forms are ten characters long, so the cut drops a time together with a zone mark
    // that ChwilaZTekstu would not take: "2024-03-05T10:00:00Z" is read as 5 March 2024.
    return paczka_xml::ChwilaZTekstu(tekst.left(10)).date();
}

QDate TdtmImport::DataZWezla(const xml::Element* element)
{
    return element ? DataZTekstu(element->text().trimmed()) : QDate();
}

db::Connection* TdtmImport::Bufor() const
{
    return m_sr.DBi_QV();
}

QString TdtmImport::Tabela(const QString& kod) const
{
    // "SPRAWOZD" gives "BUF_QVSPRAWOZD" for a unit with a number below 0 and "BUF_SPRAWOZD"
    // otherwise. The answer changes with the unit, so during a package it has to be asked after
    // UstalJednostke.
    return (m_stan && m_stan->idJednostki < 0 ? QStringLiteral("BUF_QV") : QStringLiteral("BUF_")) + kod;
}

const TTabelaXml& TdtmImport::MapaElementow(const QString& klucz)
{
    // A map is built at the first use of its key and kept from then on, across packages too.
    auto it = m_mapy.find(klucz);
    if (it == m_mapy.end()) {
        it = m_mapy.insert(klucz, TTabelaXml());
        it->DodajPary(MapaPar(klucz));
    }
    return *it;
}

// Reads one package in a single transaction: CzytajPaczke walks the file and writes its rows,
// ImportujXades adds those of a detached signature file, and the commit comes only after both. A
// failure ends as a text in blad and gives false. Reports passed over are no failure: they are
// listed in a box and the result is still true.
bool TdtmImport::ImportujPaczke(const QString& nazwa, const QString& katalog, bool wymusJednostkeBudzetowa)
{
    const QString sciezka = katalog.isEmpty() ? nazwa : QDir(katalog).filePath(nazwa);
    // Cleared at the start and not at the end, since the period and the list of reports passed
    // over stay available after the package; KoniecOkresu, for one, works without m_stan.
    m_rok.clear();
    m_okres.clear();
    m_pominiete.clear();
    m_stan = std::make_unique<Stan>();
    m_stan->plik = QFileInfo(sciezka).fileName();
    m_stan->sciezka = sciezka;

    QString blad;
    try {
        // Every row of the package, or none.
        db::Transaction transakcja(Bufor());
        {
            // The statements end before the transaction does, whichever way it ends.
            Wstawienia wstawienia(Bufor());
            m_stan->wstawienia = &wstawienia;
            try {
                xml::Reader paczka(sciezka);
                m_stan->kodowanie = paczka.encoding();
                CzytajPaczke(paczka, wymusJednostkeBudzetowa);
            } catch (const xml::Error& e) {
                if (e.kind() == xml::Error::Kind::EncodingMismatch)
                    throw Odrzucona{QStringLiteral("Plik \"%1\" ma zadeklarowane kodowanie znaków (%2) niezgodne z zawartością. Plik nie został wczytany.")
                                        .arg(m_stan->plik, text::briefQuote(e.encoding()))};
                throw Odrzucona{KomunikatPaczki(m_stan->plik)};
            }
            ImportujXades();
            // The pointer must not be used after this block. An exception skips this line, but
            // then no row is inserted before m_stan is reset.
            m_stan->wstawienia = nullptr;
        }
        transakcja.commit();
    } catch (const Odrzucona& o) {
        blad = o.komunikat;
    } catch (const NiepoprawnaWartosc& n) {
        blad = paczka_xml::KomunikatWartosci(m_stan->plik, n, OpisJednostki());
    } catch (...) {
        blad = QStringLiteral("Pakiet \"%1\" nie został wczytany.\n%2").arg(m_stan->plik, TekstWyjatku(std::current_exception()));
    }
    // Not earlier: the handlers above still take the file name and, through OpisJednostki, the
    // unit being read from the state.
    m_stan.reset();
    m_metryka.reset();
    // The boxes come after the transaction's scope, so it is not held open while a user reads one.
    if (!blad.isEmpty()) {
        m_pominiete.clear();
        PokazKomunikat(blad, 0x2 | 0x10);
        return false;
    }
    if (!m_pominiete.isEmpty())
        PokazKomunikat(paczka_xml::KomunikatPominietych(m_pominiete), 0x1 | 0x10);
    return true;
}

// Walks the file once, front to back, without building the whole document. The order of its
// sections therefore matters: Okres has to come before Jednostki, because UstalJednostke refuses a
// unit whose year or period is not known yet. Elements of other names are passed over.
void TdtmImport::CzytajPaczke(xml::Reader& r, bool wymus)
{
    if (!r.readNextStartElement() || r.name() != QLatin1String("PaczkaSprawozdan"))
        throw Odrzucona{KomunikatPaczki(m_stan->plik)};
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("Okres")) {
            const xml::Element okres = r.readElement();
            // KodOkresuPaczki needs the type, so the children's order counts too: with TypOkresu
            // after the inner Okres the code stays empty and the package is refused.
            for (const xml::Element& c : okres.children()) {
                if (c.name() == QLatin1String("Rok")) {
                    m_rok = RokPaczki(c.text());
                    if (m_rok.isEmpty())
                        throw NiepoprawnaWartosc{c.name(), c.text().trimmed()};
                } else if (c.name() == QLatin1String("TypOkresu"))
                    m_stan->typOkresu = c.text().trimmed();
                else if (c.name() == QLatin1String("Okres"))
                    m_okres = KodOkresuPaczki(m_stan->typOkresu, c.text());
            }
            if (m_okres.isEmpty())
                throw Odrzucona{QStringLiteral("Pakiet \"%1\" ma nieznany okres sprawozdawczy.").arg(m_stan->plik)};
        } else if (r.name() == QLatin1String("Jednostki")) {
            while (r.readNextStartElement()) {
                if (r.name() == QLatin1String("Jednostka"))
                    CzytajJednostke(r, wymus);
                else
                    r.skipCurrentElement();
            }
        } else {
            r.skipCurrentElement();
        }
    }
    r.finish();
    // saSprawozdania is set by the presence of a report element, not by its being read. A package
    // whose reports were all passed over gets through here and ends with the list of them.
    if (!m_stan->saSprawozdania)
        throw Odrzucona{QStringLiteral("Plik nie zawiera żadnego sprawozdania")};
}

// Handles the unit's children as they come. The name, codes and REGON have to stand before
// Sprawozdania, where UstalJednostke uses them, and Podpisy and SprawozdaniaRozwiniecie after it,
// since both look for the XML rows written with the reports.
void TdtmImport::CzytajJednostke(xml::Reader& r, bool wymus)
{
    Stan& s = *m_stan;
    s.typ = wymus ? QStringLiteral("QV") : QString();
    s.nazwa.clear();
    s.wk.clear();
    s.pk.clear();
    s.gk.clear();
    s.gt.clear();
    s.pt.clear();
    s.regon.clear();
    s.wJednostce = true;
    // Maps an element's name to the field it fills. An unknown name gives a null pointer, which
    // sends it on to the branches below.
    const QHash<QString, QString*> dane{{QStringLiteral("Nazwa"), &s.nazwa}, {QStringLiteral("WK"), &s.wk}, {QStringLiteral("PK"), &s.pk},
                                        {QStringLiteral("GK"), &s.gk},       {QStringLiteral("GT"), &s.gt}, {QStringLiteral("PT"), &s.pt},
                                        {QStringLiteral("Regon"), &s.regon}};
    while (r.readNextStartElement()) {
        const QString nazwa = r.name();
        if (nazwa == QLatin1String("Typ")) {
            // Read even when wymus makes the value useless, as the reader has to get past the
            // element.
            const QString typ = r.readElement().text().trimmed();
            if (!wymus)
                s.typ = typ;
        } else if (QString* pole = dane.value(nazwa)) {
            *pole = Na1250(r.readElement().text().trimmed());
        } else if (nazwa == QLatin1String("Sprawozdania")) {
            ImportujSprawozdania(r);
        } else if (nazwa == QLatin1String("Podpisy")) {
            ImportujPodpisy(r.readElement());
        } else if (nazwa == QLatin1String("SprawozdaniaRozwiniecie")) {
            ImportujRozwiniecie(r.readElement());
        } else {
            r.skipCurrentElement();
        }
    }
    // Reached only when the whole unit was read. A value that throws leaves the flag set, and that
    // is how the box in ImportujPaczke can name the unit.
    s.wJednostce = false;
}

QString TdtmImport::OpisJednostki() const
{
    const Stan& s = *m_stan;
    if (!s.wJednostce)
        return {};
    const QString nazwa = s.nazwa.isEmpty() ? QStringLiteral("bez nazwy") : u'"' + text::briefQuote(s.nazwa) + u'"';
    return s.regon.isEmpty() ? QStringLiteral("jednostki ") + nazwa : QStringLiteral("jednostki %1 (REGON %2)").arg(nazwa, text::briefQuote(s.regon));
}

// Gives the unit its two numbers, idVek from the register and idJednostki from the slice, and adds
// the unit to BUF_QVOBS when it is of the budget family and not there yet. Runs before any of the
// unit's reports, as table names and report keys depend on both numbers.
void TdtmImport::UstalJednostke()
{
    Stan& s = *m_stan;
    // Also the case of a package that puts Jednostki before Okres.
    if (m_okres.isEmpty() || m_rok.isEmpty())
        throw Odrzucona{QStringLiteral("Pakiet \"%1\" ma nieznany okres sprawozdawczy.").arg(s.plik)};
    // A REGON of 14 characters is split 9 and 5: "12345678900015" gives "123456789" and "00015".
    // One of 9 characters leaves the second part null.
    s.regon2 = s.regon.size() > 9 ? s.regon.mid(9, 5) : QString();
    const QString regon = s.regon.left(9);

    // Registers are the main database's in both modes; the import writes none, so each unit's
    // codes are looked up once a package.
    const QVariantList kody{m_rok, m_okres, s.wk, s.pk, s.gk, s.gt, s.pt};
    // A missing code is told from an empty one by its tag.
    QString kluczVek;
    // The distinction matters since in SQL a null code equals nothing, so the two may lead to
    // different rows.
    for (const QVariant& k : kody) {
        const QString kod = k.toString();
        text::appendKeyPart(kluczVek, kod.isNull() ? u'\x01' : u'\x02', kod);
    }
    if (const auto znany = s.vekWgKodow.constFind(kluczVek); znany != s.vekWgKodow.constEnd()) {
        s.idVek = *znany;
    } else {
        db::Connection* baza = dtmMainQV->DB_QV();
        QSqlQuery q = baza->exec(QStringLiteral("SELECT ID_VEK FROM VEKOBS WHERE ROK = ? AND OKRES = ? AND WK = ? AND PK = ? AND GK = ? "
                                                "AND GT = ? AND PT = ? ORDER BY ID_VEK"),
                                 kody);
        int idVek = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        // No row with exactly these codes: the period's row with the lowest ID_VEK stands in. When
        // the period has no row either, idVek stays 0, and that answer is remembered as well.
        if (idVek == 0) {
            q = baza->exec(QStringLiteral("SELECT ID_VEK FROM VEKOBS WHERE ROK = ? AND OKRES = ? ORDER BY ID_VEK"), {m_rok, m_okres});
            idVek = q.next() ? q.value(0).toInt() : 0;
            q.finish();
        }
        s.vekWgKodow.insert(kluczVek, idVek);
        s.idVek = idVek;
    }

    // Other types do not belong to the budget family; number 0 sends their reports to the BUF_
    // tables.
    if (!(s.typ.isEmpty() || s.typ == QLatin1String("WRSJO") || s.typ == QLatin1String("QV"))) {
        s.idJednostki = 0;
        return;
    }
    const KluczJednostki klucz{s.wk, s.pk, s.gk, s.gt, s.pt, regon, s.regon2};
    // The same unit, from an earlier package or earlier in this one, keeps its number, so its
    // reports meet under one ID_QV.
    if (const std::optional<int> id = Znane().Jednostka(klucz)) {
        s.idJednostki = *id;
        return;
    }
    // New units count downwards from the lowest number in the slice. In an empty slice that is 0,
    // so the first gets -1 and the second -2; below 0 in each case, which is what Tabela tests.
    s.idJednostki = Znane().NajnizszyIdQv() - 1;
    Wiersz w(Bufor(), QStringLiteral("BUF_QVOBS"));
    w.Ustaw(QStringLiteral("ID_QV"), s.idJednostki);
    w.Ustaw(QStringLiteral("ID_VEK"), 0);
    w.Ustaw(QStringLiteral("ROK"), m_rok);
    w.Ustaw(QStringLiteral("OKRES"), m_okres);
    w.Ustaw(QStringLiteral("OKRES2"), 0);
    w.Ustaw(QStringLiteral("WK"), s.wk);
    w.Ustaw(QStringLiteral("PK"), s.pk);
    w.Ustaw(QStringLiteral("GK"), s.gk);
    w.Ustaw(QStringLiteral("GT"), s.gt);
    w.Ustaw(QStringLiteral("PT"), s.pt);
    w.Ustaw(QStringLiteral("REGON"), regon);
    w.Ustaw(QStringLiteral("REGON_2"), s.regon2);
    w.UstawTekst(QStringLiteral("NAZWA"), s.nazwa);
    w.Ustaw(kBufId, m_sr.BufId());
    w.UzyjWstawien(s.wstawienia);
    w.Wstaw();
    // Told only after the insert succeeded. Without it a second unit with the same codes would be
    // added again, and the next new one would get the same number.
    Znane().DodajJednostke(klucz, s.idJednostki);
}

ZnaneWWycinku& TdtmImport::Znane()
{
    // Made at the package's first question and dropped with its state, so the next package reads
    // the slice afresh, with the rows committed since.
    if (!m_stan->znane)
        m_stan->znane.emplace(Bufor(), m_sr.BufId());
    return *m_stan->znane;
}

KluczRaportu TdtmImport::KluczBiezacegoRaportu(const QString& typ, int czast) const
{
    const Stan& s = *m_stan;
    // For the BUF_ family idQv is 0, the value Raporty puts into keys read from a table without
    // that column. Another number here would match none of them.
    return {m_rok, m_okres, typ, s.idVek, czast, s.idJednostki < 0 ? s.idJednostki : 0};
}

void TdtmImport::ImportujSprawozdania(xml::Reader& sprawozdania)
{
    // First of all, since Tabela below and in the readers depends on the number it sets.
    UstalJednostke();
    // The module's tables follow the unit's family; the wizard opens them after the import.
    m_sr.TblSzczegol->Close();
    m_sr.TblSprawozd->Close();
    m_sr.TblSprawPlan->Close();
    m_sr.TblSprawozdParams->Close();
    m_sr.TblSprawozd->SetTableName(Tabela(QStringLiteral("SPRAWOZD")));
    m_sr.TblSprawPlan->SetTableName(Tabela(QStringLiteral("SPRAWPLAN")));
    m_sr.TblSprawozdParams->SetTableName(Tabela(QStringLiteral("SPRAWOZDPARAMS")));

    using Czytnik = void (TdtmImport::*)(const xml::Element&);
    using CzytnikStrumienia = void (TdtmImport::*)(xml::Reader&);
    static const QHash<QString, CzytnikStrumienia> strumieniowe{
        {QStringLiteral("Rb-27s"), &TdtmImport::CzytajRb27s}, {QStringLiteral("Rb-28s"), &TdtmImport::CzytajRb28s},
        {QStringLiteral("Rb-UN"), &TdtmImport::CzytajRbUN},   {QStringLiteral("Rb-UZ"), &TdtmImport::CzytajRbUZ}};
    static const QHash<QString, Czytnik> czytniki{
        {QStringLiteral("Rb-28nws"), &TdtmImport::CzytajRb28nws}, {QStringLiteral("Rb-NDS"), &TdtmImport::CzytajRbNDS},
        {QStringLiteral("Rb-PDP"), &TdtmImport::CzytajRbPDP},   {QStringLiteral("Rb-ST"), &TdtmImport::CzytajRbST},
        {QStringLiteral("Rb-WS"), &TdtmImport::CzytajRbWS},     {QStringLiteral("F-Zzf"), &TdtmImport::CzytajFZzf},
        {QStringLiteral("F-Rzs"), &TdtmImport::CzytajFRzs},     {QStringLiteral("Rb-Z"), &TdtmImport::CzytajRbZ},
        {QStringLiteral("Rb-N"), &TdtmImport::CzytajRbN},       {QStringLiteral("Rb-ZN"), &TdtmImport::CzytajRbZN},
        {QStringLiteral("Rb-27ZZ"), &TdtmImport::CzytajRb27ZZ}, {QStringLiteral("B-Jed"), &TdtmImport::CzytajBJed},
        {QStringLiteral("B-Skon"), &TdtmImport::CzytajBSkon},   {QStringLiteral("B-Wyk"), &TdtmImport::CzytajBWyk}};
    // Each report goes through the same steps: forget the previous header, run the reader, and, if
    // it made a header, write the single rows gathered and then the report's XML under that
    // header. Reports differ only in whether the reader gets the stream or a built element.
    while (sprawozdania.readNextStartElement()) {
        m_stan->saSprawozdania = true;
        if (const CzytnikStrumienia czytnik = strumieniowe.value(sprawozdania.name())) {
            // Read as it comes, its rows never built as elements; its markup kept for its XML row.
            const QString id = sprawozdania.attributes().value(QStringLiteral("Id")).toString();
            sprawozdania.keepSource();
            m_stan->raport = QVariant();
            m_stan->wierszeRaportu.clear();
            (this->*czytnik)(sprawozdania);
            const QString zrodlo = sprawozdania.keptSource();
            if (m_stan->raport.isNull())
                continue;  // skipped: none of its rows, nor its XML
            ZapiszWierszeRaportu();
            ZapiszXmlSprawozdania(id, zrodlo, m_stan->biezacy);
            continue;
        }
        const xml::Element raport = sprawozdania.readElement();
        const QString nazwa = raport.name();
        Czytnik czytnik = czytniki.value(nazwa);
        // The exact names are tried first. What is left is matched by its beginning, so the Rb-50
        // and Rb-3 names with whatever ending share one reader each.
        if (!czytnik && nazwa.startsWith(QLatin1String("Rb-50")))
            czytnik = &TdtmImport::CzytajRb50;
        else if (!czytnik && nazwa.startsWith(QLatin1String("Rb-3")))
            czytnik = &TdtmImport::CzytajRb3x;
        if (czytnik) {
            m_stan->raport = QVariant();
            m_stan->wierszeRaportu.clear();
            (this->*czytnik)(raport);
            if (m_stan->raport.isNull())
                continue;  // skipped: none of its rows, nor its XML
            ZapiszWierszeRaportu();
        }
        ZapiszXmlSprawozdania(raport, m_stan->biezacy);
    }
}

void TdtmImport::ZapiszWierszeRaportu()
{
    // Written when the reader is done, because until then any element of the report may still add
    // columns to these rows. The order is that in which the tables were first asked for.
    for (auto& [tabela, wiersz] : m_stan->wierszeRaportu)
        wiersz->Wstaw();
    m_stan->wierszeRaportu.clear();
}

Wiersz& TdtmImport::WierszRaportu(const QString& tabela)
{
    // Gives the report's one row of the table, made at the first call, so that elements in
    // different places of the report fill the same row. The header has to exist by then: its key
    // is put in when the row is made.
    for (auto& [nazwa, wiersz] : m_stan->wierszeRaportu)
        if (nazwa == tabela)
            return *wiersz;
    auto wiersz = std::make_unique<Wiersz>(NowyWiersz(tabela));
    wiersz->Ustaw(kIdSpraw, m_stan->biezacy);
    WypelnijMetryke(*wiersz);
    // The row sits behind a pointer, so references given out earlier stay good when the vector
    // grows. They end when ZapiszWierszeRaportu clears it.
    m_stan->wierszeRaportu.emplace_back(tabela, std::move(wiersz));
    return *m_stan->wierszeRaportu.back().second;
}

Wiersz TdtmImport::NowyWiersz(const QString& tabela)
{
    Wiersz w(Bufor(), tabela);
    // Before a reader sets anything, so that the amounts it finds replace the zeros and not the
    // other way round.
    w.ZerujKwoty();
    w.Ustaw(kBufId, m_sr.BufId());
    if (m_stan)
        w.UzyjWstawien(m_stan->wstawienia);
    return w;
}

void TdtmImport::DopiszWiersz(Wiersz& w)
{
    // The key and the common columns come last, after whatever the reader copied from the package.
    w.Ustaw(kIdSpraw, m_stan->biezacy);
    WypelnijMetryke(w);
    w.Wstaw();
}

QVariant TdtmImport::DodajPlan(const QString& typ, const QString& dzial, const QString& rozdzial, const QString& val1, const QVariant& val3,
                              const QString& elementVal1)
{
    Wiersz w(Bufor(), Tabela(QStringLiteral("SPRAWPLAN")));
    w.Ustaw(QStringLiteral("TYPSPR"), typ);
    w.UstawTekst(QStringLiteral("DZIAL"), dzial, QStringLiteral("Dzial"));
    w.UstawTekst(QStringLiteral("ROZDZIAL"), rozdzial, QStringLiteral("Rozdzial"));
    w.UstawTekst(QStringLiteral("VAL1"), val1, elementVal1);
    w.Ustaw(QStringLiteral("VAL3"), val3);
    // The loader finds a report's plan row with OKRES2 0, as the archive readers write it.
    w.Ustaw(QStringLiteral("OKRES2"), 0);
    WypelnijMetryke(w);
    // The plan row has to be inserted first, as the buffer generates its PODTYP; the current
    // report's header is then pointed at it. DodajNaglowek must therefore have run before.
    const QVariant podtyp = w.Wstaw(QStringLiteral("PODTYP"));
    Bufor()->exec(QStringLiteral("UPDATE %1 SET PODTYP = ? WHERE IDSPRAW = ? AND BUF_ID = ?").arg(Tabela(QStringLiteral("SPRAWOZD"))),
                  {podtyp, m_stan->biezacy, m_sr.BufId()});
    return podtyp;
}

QVariant TdtmImport::BiezacyRaport() const
{
    return m_stan ? m_stan->biezacy : QVariant();
}

QString TdtmImport::SymbolPozycji(const xml::Element& pozycja)
{
    const xml::Element* s = pozycja.firstDescendant(u"Symbol");
    return s ? s->text() : QString();
}

// Without a package being read these give an empty text or 0. KoniecOkresu is the exception, as
// the period outlives the state.
QString TdtmImport::TypJednostki() const { return m_stan ? m_stan->typ : QString(); }
int TdtmImport::IdJednostki() const { return m_stan ? m_stan->idJednostki : 0; }
QString TdtmImport::RegonJednostki() const { return m_stan ? m_stan->regon : QString(); }
int TdtmImport::IdVek() const { return m_stan ? m_stan->idVek : 0; }
QDate TdtmImport::KoniecOkresu() const { return KoniecOkresuPaczki(m_rok, m_okres); }

bool TdtmImport::OkresOd2019() const
{
    // The period counts by its last day: December 2018 gives false, January 2019 true. An unknown
    // period has no valid end and gives false.
    const QDate koniec = KoniecOkresu();
    return koniec.isValid() && koniec >= QDate(2019, 1, 1);
}

void TdtmImport::ZapiszXmlSprawozdania(const xml::Element& raport, const QVariant& idSpraw)
{
    const QString id = raport.attribute(u"Id");
    if (!id.isEmpty())
        ZapiszXmlSprawozdania(id, raport.sourceText(), idSpraw);
}

void TdtmImport::ZapiszXmlSprawozdania(const QString& id, const QString& xml, const QVariant& idSpraw)
{
    if (id.isEmpty())
        return;
    // A row the buffer refuses costs the package nothing.
    try {
        // Keeps a refused insert to itself. Some database servers reject all further statements of
        // a transaction after one error, unless it is rolled back to a savepoint.
        db::Savepoint punkt(Bufor());
        Wiersz w(Bufor(), Tabela(QStringLiteral("SPRAWOZDXML")));
        w.Ustaw(QStringLiteral("XMLELEMENTID"), id);
        w.Ustaw(QStringLiteral("WYEKSPORTOWANY_XML"), xml);
        w.Ustaw(kBufId, m_sr.BufId());
        // 0 marks the row of a report's own XML; the rows ImportujXades writes for a detached
        // signature have 1.
        w.Ustaw(QStringLiteral("TYPPODPISU"), 0);
        w.Ustaw(QStringLiteral("CZY_EPODPISANE"), 0);
        w.Ustaw(kIdSpraw, idSpraw);
        w.Wstaw();
        punkt.release();
    } catch (const std::exception&) {
    }
}

// Adds the sender's extra data to reports already in the buffer. Each child names its report by
// the Id in its Sprawozdanie attribute; the XML row saved under that Id leads to the header, and
// the header's TYPSPR decides which table takes the additional notes. A child whose report is not
// found is passed over.
void TdtmImport::ImportujRozwiniecie(const xml::Element& rozwiniecie)
{
    const int bufId = m_sr.BufId();
    const QString naglowki = Tabela(QStringLiteral("SPRAWOZD"));
    for (const xml::Element& e : rozwiniecie.children()) {
        const QString ref = e.attribute(u"Sprawozdanie");
        // Rb-50 reports may be saved under an Id with three more characters. "#Rb-50_7" gives
        // "#Rb-50D--_7", "#Rb-50D-P-_7" and "#Rb-50D-G-_7"; mid(1) in the query then drops the
        // "#". For other reports the three texts are the same.
        QString k1 = ref, k2 = ref, k3 = ref;
        if (ref.mid(4, 2) == QLatin1String("50")) {
            k1 = ref.left(6) + QStringLiteral("D--") + ref.mid(6);
            k2 = k1.left(7) + QStringLiteral("-P-") + k1.mid(9);
            k3 = k1.left(7) + QStringLiteral("-G-") + k1.mid(9);
        }
        QSqlQuery q = Bufor()->exec(QStringLiteral("SELECT IDSPRAW FROM %1 WHERE BUF_ID = ? AND XMLELEMENTID IN (?, ?, ?) AND IDSPRAW IS NOT NULL")
                                        .arg(Tabela(QStringLiteral("SPRAWOZDXML"))),
                                    {bufId, k1.mid(1), k2.mid(1), k3.mid(1)});
        if (!q.next())
            continue;
        const QVariant idSpraw = q.value(0);
        q.finish();
        q = Bufor()->exec(QStringLiteral("SELECT TYPSPR FROM %1 WHERE IDSPRAW = ? AND BUF_ID = ?").arg(naglowki), {idSpraw, bufId});
        const QString typ = q.next() ? q.value(0).toString() : QString();
        q.finish();
        for (const xml::Element& c : e.children()) {
            const QString n = c.name();
            if (n == QLatin1String("STAMP") || n == QLatin1String("UWAGI") || n == QLatin1String("DATAWYSLANIA")) {
                ZmienWiersze(Bufor(), naglowki, n, c.text(), {{kIdSpraw, idSpraw}, {kBufId, bufId}});
            } else if (n == QLatin1String("DATAZAK")) {
                // A day the calendar lacks stops the package, as any bad date does.
                ZmienWiersze(Bufor(), naglowki, n, c.text(), {{kIdSpraw, idSpraw}, {kBufId, bufId}});
            } else if (n == QLatin1String("INFORMACJE_DODATKOWE")) {
                const QString uwagi = QStringLiteral("UWAGI");
                const QVector<QPair<QString, QVariant>> klucz{{kIdSpraw, idSpraw}, {kBufId, bufId}};
                if (typ == QLatin1String("Z") || typ == QLatin1String("ST")) {
                    ZmienWiersze(Bufor(), Tabela(typ == QLatin1String("Z") ? QStringLiteral("Z2") : QStringLiteral("RBST")), uwagi, c.text(), klucz);
                } else if (typ == QLatin1String("UN") || typ == QLatin1String("UZ") || typ == QLatin1String("N")) {
                    const auto& dzieci = c.children();
                    // Starts at 1: the first child is not a note on a row.
                    for (size_t i = 1; i < dzieci.size(); ++i) {
                        const xml::Element& d = dzieci[i];
                        if (typ == QLatin1String("N")) {
                            bool liczba = false;
                            // The row's number stands after the first eight characters of the
                            // element's name: "ABCDEFGH12" gives 12. A name without a number there
                            // is passed over.
                            const int id = d.name().mid(8).toInt(&liczba);
                            if (!liczba)
                                continue;
                            auto k = klucz;
                            k.append({QStringLiteral("ID_S_SPRPO"), id});
                            // The row may be in either table: N21B is tried only when N21 had none
                            // with this key.
                            if (ZmienWiersze(Bufor(), Tabela(QStringLiteral("N21")), uwagi, d.text(), k) == 0)
                                ZmienWiersze(Bufor(), Tabela(QStringLiteral("N21B")), uwagi, d.text(), k);
                        } else {
                            auto k = klucz;
                            // In the UN and UZ tables the element's name itself is the row's KOD.
                            k.append({QStringLiteral("KOD"), d.name()});
                            ZmienWiersze(Bufor(), Tabela(typ), uwagi, d.text(), k);
                        }
                    }
                }
            } else {
                // A name with no branch of its own is kept as a name and value pair of the report,
                // so nothing has to be known about it here.
                Wiersz w(Bufor(), Tabela(QStringLiteral("SPRAWOZDPARAMS")));
                w.Ustaw(kBufId, bufId);
                w.Ustaw(kIdSpraw, idSpraw);
                w.UstawTekst(QStringLiteral("NAZWA"), n);
                w.UstawTekst(QStringLiteral("WARTOSC"), c.text());
                w.Wstaw();
            }
        }
    }
}

void TdtmImport::KopiujWgMapy(const TTabelaXml& mapa, const xml::Element& element, Wiersz& wiersz)
{
    for (const xml::Element& c : element.children())
        KopiujWgMapy(mapa, c.name(), c.text(), wiersz);
}

void TdtmImport::KopiujWgMapy(const TTabelaXml& mapa, const QString& element, const QString& tekst, Wiersz& wiersz)
{
    // An element the map does not have is passed over without a word. The element's name goes
    // along so that a bad value can be told by the name the sender used.
    const QString kolumna = mapa.Kolumna(element);
    if (!kolumna.isEmpty())
        wiersz.UstawTekst(kolumna, tekst, element);
}

void TdtmImport::KopiujWgNazw(const xml::Element& element, Wiersz& wiersz, const QString& pomijany)
{
    // Here the sender's element names are column names, so the columns that tie a row to this
    // buffer are barred, in any letter case. The caller adds one more in pomijany, and columns the
    // database generates are left out by the last test.
    static const QStringList nigdy{kBufId, kIdSpraw, QStringLiteral("IDD"), QStringLiteral("ZDARZIMP")};
    for (const xml::Element& c : element.children()) {
        const QString n = c.name();
        if (n.compare(pomijany, Qt::CaseInsensitive) == 0 || nigdy.contains(n, Qt::CaseInsensitive) || wiersz.Generowana(n))
            continue;
        wiersz.UstawTekst(n, c.text(), n);
    }
}

void TdtmImport::KopiujWgMapyZPrefiksem(const TTabelaXml& mapa, const QString& prefiks, Wiersz& wiersz, const xml::Element& element)
{
    // The prefix is the sender's symbol: one naming a key or metadata column must not reach it.
    static const QSet<QString> metryka{"IDD", "IDSPRAW", "BUF_ID", "ID_QV", "ID_VEK", "REGON", "REGON_2", "WK", "PK",
                                       "GK",  "GT",      "PT",     "ROK",   "KWARTAL", "AUTOSUM", "OKRES", "OKRES2"};
    const auto& dzieci = element.children();
    // The first child is left out; the copying starts with the second.
    for (size_t i = 1; i < dzieci.size(); ++i) {
        // The joined name is what gets checked: prefix "ID_" with column "QV" makes ID_QV. A child
        // the map does not have leaves the bare prefix, so a prefix "WK" would name WK itself.
        const QString kolumna = prefiks + mapa.Kolumna(dzieci[i].name());
        if (!kolumna.isEmpty() && !metryka.contains(kolumna.toUpper()) && !wiersz.Generowana(kolumna))
            wiersz.UstawTekst(kolumna, dzieci[i].text(), dzieci[i].name());
    }
}

void TdtmImport::UstawPole(const xml::Element* element, const QString& kolumna, Wiersz& wiersz)
{
    // A missing element or an empty column name leaves the row as it is, so callers can pass the
    // result of a search unchecked.
    if (element && !kolumna.isEmpty())
        wiersz.UstawTekst(kolumna, element->text(), element->name());
}

// The columns and values of the common filling for a table, as the package's state gives them:
// the same for every row of a report, so they are worked out once while the state stays.
struct TdtmImport::Metryka {
    const void* tabela = nullptr;
    int idJednostki = 0, idVek = 0, bufId = 0;
    QString rok, okres, regon, regon2, wk, pk, gk, gt, pt;
    std::vector<std::pair<int, QVariant>> kolumny;  // by column index, in the order set

    // Compares each input that KolumnyMetryki uses. A new one has to be added here too, or rows
    // would get the values of an earlier unit or period. The table is told by the address of its
    // definition, as the column indexes hold for that table only.
    bool Dla(const Wiersz& w, const Stan& s, const QString& r, const QString& o, int b) const
    {
        return tabela == &w.Definicja() && idJednostki == s.idJednostki && idVek == s.idVek && bufId == b && rok == r && okres == o &&
               regon == s.regon && regon2 == s.regon2 && wk == s.wk && pk == s.pk && gk == s.gk && gt == s.gt && pt == s.pt;
    }
};

void TdtmImport::WypelnijMetryke(Wiersz& w)
{
    for (const auto& [i, wartosc] : KolumnyMetryki(w))
        w.UstawKolumne(i, wartosc);
}

std::vector<std::pair<int, QVariant>> TdtmImport::OgonWiersza(const Wiersz& w)
{
    // A copy, unlike the result of KolumnyMetryki, so it stays good while other tables are filled.
    // IDSPRAW comes first when the table has it, then the common columns.
    std::vector<std::pair<int, QVariant>> ogon;
    if (const int i = w.Kolumna(kIdSpraw); i >= 0)
        ogon.emplace_back(i, m_stan->biezacy);
    const std::vector<std::pair<int, QVariant>>& metryka = KolumnyMetryki(w);
    ogon.insert(ogon.end(), metryka.begin(), metryka.end());
    return ogon;
}

const std::vector<std::pair<int, QVariant>>& TdtmImport::KolumnyMetryki(const Wiersz& w)
{
    // Gives the common columns the table has, with their values, from the cache when neither the
    // table nor the package's state has changed. The reference points into that cache: the next
    // call for another table overwrites it.
    static const QString kAutosum = QStringLiteral("AUTOSUM"), kIdQv = QStringLiteral("ID_QV"), kIdVek = QStringLiteral("ID_VEK"),
                         kRok = QStringLiteral("ROK"), kOkres = QStringLiteral("OKRES"), kOkres2 = QStringLiteral("OKRES2"),
                         kRegon = QStringLiteral("REGON"), kRegon2 = QStringLiteral("REGON_2"), kKwartal = QStringLiteral("KWARTAL"),
                         kWk = QStringLiteral("WK"), kGk = QStringLiteral("GK"), kGt = QStringLiteral("GT"), kPt = QStringLiteral("PT"),
                         kPk = QStringLiteral("PK"), kTak = QStringLiteral("T");
    const Stan& s = *m_stan;
    if (!m_metryka)
        m_metryka = std::make_unique<Metryka>();
    Metryka& m = *m_metryka;
    if (!m.Dla(w, s, m_rok, m_okres, m_sr.BufId())) {
        // The order has to follow the fields of Metryka. Most of them are texts, so two swapped
        // ones would still compile and would make Dla compare the wrong values. The empty list at
        // the end drops the previous table's columns.
        m = Metryka{&w.Definicja(), s.idJednostki, s.idVek, m_sr.BufId(), m_rok, m_okres, s.regon, s.regon2, s.wk, s.pk, s.gk, s.gt, s.pt, {}};
        const auto ustaw = [&](const QString& kolumna, const QVariant& wartosc) {
            if (const int i = w.Kolumna(kolumna); i >= 0)
                m.kolumny.emplace_back(i, wartosc);
        };
        ustaw(kAutosum, kTak);
        // Only budget units have a number of their own to write; for the others the column is not
        // set here.
        if (s.idJednostki < 0)
            ustaw(kIdQv, s.idJednostki);
        ustaw(kIdVek, s.idVek);
        ustaw(kRok, m_rok);
        const std::pair<const QString*, QVariant> dalej[] = {{&kBufId, m_sr.BufId()}, {&kRegon, s.regon.left(9)}, {&kRegon2, s.regon2},
                                                             {&kKwartal, m_okres},    {&kWk, s.wk},                {&kGk, s.gk},
                                                             {&kGt, s.gt},            {&kPt, s.pt},                {&kPk, s.pk}};
        // The order of this list matters, since the walk ends at the first column the table lacks.
        // A table with BUF_ID and REGON but no KWARTAL gets those, then OKRES and OKRES2, and none
        // of the unit's codes. A table with all of them gets KWARTAL and the codes, and no OKRES.
        for (const auto& [kolumna, wartosc] : dalej) {
            // Has to stand before the test below: a table of the BUF_ family without REGON_2 would
            // otherwise end the walk there and lose KWARTAL and the codes.
            if (kolumna == &kRegon2 && s.idJednostki >= 0)
                continue;
            if (w.Kolumna(*kolumna) < 0) {
                // A header: OKRES in place of KWARTAL.
                ustaw(kOkres, m_okres);
                ustaw(kOkres2, 0);
                break;
            }
            ustaw(*kolumna, wartosc);
        }
    }
    return m.kolumny;
}

// A report is read when its first child is its Naglowek and no report of its kind came for the
// unit before: else its rows would hang on another header, or the buffer's keys refuse them.
bool TdtmImport::SprawdzRaport(const xml::Element& raport, const QString& typ, int czast, const QString& wyroznik)
{
    return SprawdzRaport(raport.name(), raport.attribute(u"Id"), !raport.children().empty() && raport.children().front().name() == kNaglowek,
                         typ, czast, wyroznik);
}

bool TdtmImport::SprawdzRaport(const QString& nazwaRaportu, const QString& id, bool naglowekPierwszy, const QString& typ, int czast,
                               const QString& wyroznik)
{
    Stan& s = *m_stan;
    // The unit's numbers are part of the key, so the same report of two units in one package is no
    // repetition. wyroznik tells apart reports that may come several times with one type and part.
    const QString klucz =
        text::compositeKey({QString::number(s.idJednostki), QString::number(s.idVek), typ, QString::number(czast), wyroznik});
    bool czytany = naglowekPierwszy && !s.raporty.contains(klucz);
    if (czytany && wyroznik.isEmpty()) {
        // The same report from an earlier package of this run: the buffer's keys would refuse it
        // on one engine and keep two copies on the other. Reports told apart by a plan row are
        // guarded by the plan's own keys.
        czytany = !Znane().MaRaport(Tabela(QStringLiteral("SPRAWOZD")), KluczBiezacegoRaportu(typ, czast));
    }
    if (czytany) {
        // An accepted report is entered at once, before its header exists. Asking twice about the
        // same report would thus refuse it the second time.
        s.raporty.insert(klucz);
        return true;
    }
    // A report without an Id is listed by its element's name; several with the same name make one
    // entry.
    const QString nazwa = id.isEmpty() ? nazwaRaportu : id;
    if (!m_pominiete.contains(nazwa))
        m_pominiete << nazwa;
    return false;
}

QVariant TdtmImport::DodajNaglowek(const xml::Element& naglowek, const QString& typ, int czast, bool jawny)
{
    Wiersz w(Bufor(), Tabela(QStringLiteral("SPRAWOZD")));
    w.Ustaw(kBufId, m_sr.BufId());
    if (const xml::Element* data = naglowek.firstDescendant(u"DataSprawozdania"))
        w.UstawTekst(QStringLiteral("DAT_SKW"), data->text(), data->name());
    // The sender's columns are copied before the program sets its own below, so an element named
    // TYPSPR or CZAST does not decide what the report is. IDSPRAW is left out because the buffer
    // generates it.
    KopiujWgNazw(naglowek, w, kIdSpraw);
    w.Ustaw(QStringLiteral("TYPSPR"), typ);
    w.Ustaw(QStringLiteral("CZAST"), czast);
    // This program's own import marker: a sender's value would reopen or bar the report.
    w.Ustaw(QStringLiteral("ZDARZIMP"), 0);
    // With jawny just the period and the unit's two numbers are set; AUTOSUM and REGON, which the
    // common filling adds where the table has them, are left alone.
    if (jawny) {
        w.Ustaw(QStringLiteral("ROK"), m_rok);
        w.Ustaw(QStringLiteral("OKRES"), m_okres);
        w.Ustaw(QStringLiteral("OKRES2"), 0);
        if (m_stan->idJednostki < 0)
            w.Ustaw(QStringLiteral("ID_QV"), m_stan->idJednostki);
        w.Ustaw(QStringLiteral("ID_VEK"), m_stan->idVek);
    } else {
        WypelnijMetryke(w);
    }
    const QVariant id = w.Wstaw(kIdSpraw);
    // Otherwise the slice's set, read once, would not know of this header.
    Znane().DodajRaport(w.Tabela(), KluczBiezacegoRaportu(typ, czast));
    // A value here tells ImportujSprawozdania that the report was read; biezacy is the key that
    // the rows to follow hang on.
    m_stan->raport = id;
    m_stan->biezacy = id;
    return id;
}

QDate TdtmImport::DataPodpisu(const xml::Element& podpis)
{
    // The time as the signature itself states it; with neither element the date is invalid.
    const xml::Element* czas = podpis.firstDescendant(u"xades:SigningTime");
    if (!czas)
        czas = podpis.firstDescendant(u"SigningTime");
    return DataZWezla(czas);
}

QByteArray TdtmImport::TrescPaczki()
{
    // The file's bytes undecoded, as a signature check needs them, read once for all signatures of
    // the package. A file that cannot be opened gives an empty array.
    if (m_stan->tresc.isEmpty()) {
        QFile f(m_stan->sciezka);
        if (f.open(QIODevice::ReadOnly))
            m_stan->tresc = f.readAll();
    }
    return m_stan->tresc;
}

QVariant TdtmImport::DodajPodpis(const QVariant& idSprawXml, const QVariant& idSpraw, const xml::Element& podpis, bool zweryfikowany,
                                 const QDateTime& czas, bool dzisiaj)
{
    // The date comes from the first source that has one: the verifier's time, the signing time in
    // the signature, then today if dzisiaj allows it. ImportujPodpisy does not, so there the
    // column may stay null.
    QDate data = czas.isValid() ? czas.date() : DataPodpisu(podpis);
    if (!data.isValid() && dzisiaj)
        data = QDate::currentDate();
    // Tells that a signature is there, whatever the check said; the result of the check is
    // CZY_KWALIFIKOWANY in the signature's own row.
    Bufor()->exec(QStringLiteral("UPDATE %1 SET CZY_EPODPISANE = 1 WHERE ID_SPRAWXML = ? AND BUF_ID = ?").arg(Tabela(QStringLiteral("SPRAWOZDXML"))),
                  {idSprawXml, m_sr.BufId()});
    Wiersz w(Bufor(), Tabela(QStringLiteral("SPRAWOZDEPODPIS")));
    w.Ustaw(QStringLiteral("CZY_KWALIFIKOWANY"), zweryfikowany ? 1 : 0);
    w.Ustaw(QStringLiteral("DANE"), podpis.sourceText());
    w.Ustaw(QStringLiteral("ID_SPRAWXML"), idSprawXml);
    w.Ustaw(kIdSpraw, idSpraw);
    w.Ustaw(kBufId, m_sr.BufId());
    w.Ustaw(QStringLiteral("DATA_WAZNOSCI"), data.isValid() ? QVariant(data) : QVariant());
    return w.Wstaw(QStringLiteral("ID_EPODPIS"));
}

// Goes through the list in order, because a SignatureRozwiniecie carries the signer's details for
// the signature before it. Each signature is tied to a saved report XML by its reference, numbered
// among the file's signatures, checked and written.
void TdtmImport::ImportujPodpisy(const xml::Element& podpisy)
{
    const int bufId = m_sr.BufId();
    for (const xml::Element& p : ListaPodpisow(podpisy)) {
        if (p.name() == QLatin1String("SignatureRozwiniecie")) {
            // No signature row to add the details to.
            if (m_stan->podpis.isNull())
                continue;
            const xml::Element* kto = p.firstDescendant(u"Podpisujacy");
            const xml::Element* rola = p.firstDescendant(u"Rola");
            Bufor()->exec(QStringLiteral("UPDATE %1 SET PODPISUJACY = ?, ROLA = ? WHERE ID_EPODPIS = ? AND BUF_ID = ?")
                              .arg(Tabela(QStringLiteral("SPRAWOZDEPODPIS"))),
                          {Na1250(kto ? kto->text().trimmed() : QString()), Na1250(rola ? rola->text().trimmed() : QString()), m_stan->podpis,
                           bufId});
            continue;
        }
        if (!JestPodpisem(p))
            continue;
        QString ref = Odwolanie(p);
        // The reference "#abc" points to the Id "abc", and XMLELEMENTID holds the Id without the
        // mark.
        if (ref.startsWith(u'#'))
            ref.remove(0, 1);
        QSqlQuery q = Bufor()->exec(QStringLiteral("SELECT ID_SPRAWXML, IDSPRAW FROM %1 WHERE XMLELEMENTID = ? AND BUF_ID = ? ORDER BY ID_SPRAWXML")
                                        .arg(Tabela(QStringLiteral("SPRAWOZDXML"))),
                                    {ref, bufId});
        if (!q.next()) {
            // A signature of nothing read: its signer's details that follow go nowhere.
            m_stan->podpis = QVariant();
            continue;
        }
        const QVariant idXml = q.value(0), idSpraw = q.value(1);
        q.finish();
        // Its place among the package's signatures, for the verifier.
        if (!m_stan->miejscaPodpisow) {
            m_stan->miejscaPodpisow.emplace();
            // A second pass over the file, made once a package and only when a signature has a
            // report to belong to.
            try {
                xml::Reader r(m_stan->sciezka);
                MiejscaPodpisow(r, *m_stan->miejscaPodpisow);
            } catch (const xml::Error&) {
                m_stan->miejscaPodpisow->clear();  // the read itself reports the file
            }
        }
        const int numer = NumerPodpisu(*m_stan->miejscaPodpisow, p);
        QDateTime czas;
        // A signature with no place in the list, or with no verifier set, is written as not
        // verified. The tests run left to right, so the file's bytes are not read in those cases.
        const bool zweryfikowany = numer >= 0 && WeryfikujPodpis && WeryfikujPodpis(TrescPaczki(), numer, &czas);
        // A time from a check that failed is not passed on, so the date then comes from the
        // signature itself.
        m_stan->podpis = DodajPodpis(idXml, idSpraw, p, zweryfikowany, zweryfikowany ? czas : QDateTime(), false);
    }
}

void TdtmImport::ImportujXades()
{
    // The name is added to the whole file name: "a.xml" has "a.xml.xades" beside it. Runs after
    // the package was read, as its rows hang on the last header created.
    const QString sciezka = m_stan->sciezka + QStringLiteral(".xades");
    // A package without a report has nothing for a detached signature to sign.
    if (m_stan->biezacy.isNull() || !QFileInfo(sciezka).isFile())
        return;
    xml::Element dokument;
    try {
        xml::Reader r(sciezka);
        if (!r.readNextStartElement())
            return;
        dokument = r.readElement();
        r.finish();
    } catch (const xml::Error&) {
        return;  // a file that cannot be read signs nothing
    }
    QFile plikXades(sciezka);
    const QByteArray xades = plikXades.open(QIODevice::ReadOnly) ? plikXades.readAll() : QByteArray();
    // The stored text is decoded by the encoding the package declares, and as UTF-8 when the
    // decoder does not know that name. The verifier gets the undecoded bytes of both files.
    QStringDecoder dekoder(m_stan->kodowanie.toLatin1().constData());
    const QByteArray paczka = TrescPaczki();
    const QString tekst = dekoder.isValid() ? dekoder.decode(paczka) : QString::fromUtf8(paczka);

    // The pointers lead into dokument, which therefore must stay unchanged until the loop below
    // ends.
    std::vector<const xml::Element*> podpisy;
    // The file may be a single signature or a list of them.
    if (JestPodpisem(dokument))
        podpisy.push_back(&dokument);
    else
        for (const xml::Element& e : ListaPodpisow(dokument))
            if (JestPodpisem(e))
                podpisy.push_back(&e);
    std::vector<qint64> miejsca;
    // Counts over the whole document, nested signatures and other prefixes included, so a
    // signature's number may differ from its place in podpisy.
    MiejscaPodpisow(dokument, miejsca);
    const QString tabelaXml = Tabela(QStringLiteral("SPRAWOZDXML"));
    for (const xml::Element* p : podpisy) {
        Wiersz w(Bufor(), tabelaXml);
        w.Ustaw(QStringLiteral("XMLELEMENTID"), Odwolanie(*p));
        // Each signature's row holds the text of the whole package, as a detached signature is
        // kept apart from what it signs.
        w.Ustaw(QStringLiteral("WYEKSPORTOWANY_XML"), tekst);
        w.Ustaw(kBufId, m_sr.BufId());
        w.Ustaw(QStringLiteral("TYPPODPISU"), 1);
        w.Ustaw(QStringLiteral("CZY_EPODPISANE"), 0);
        w.Ustaw(kIdSpraw, m_stan->biezacy);
        w.Wstaw();
        QSqlQuery q = Bufor()->exec(
            QStringLiteral("SELECT ID_SPRAWXML FROM %1 WHERE IDSPRAW = ? AND BUF_ID = ? AND TYPPODPISU = 1 ORDER BY ID_SPRAWXML").arg(tabelaXml),
            {m_stan->biezacy, m_sr.BufId()});
        if (!q.next())
            continue;
        const QVariant idXml = q.value(0);
        q.finish();
        // Its place among the file's signatures, for the verifier.
        const int numer = NumerPodpisu(miejsca, *p);
        QDateTime czas;
        // As for the signatures inside a package, a failed or impossible check still leaves a row.
        // The last argument lets today's date stand in when the signature has none.
        const bool zweryfikowany =
            numer >= 0 && WeryfikujPodpisOdlaczony && WeryfikujPodpisOdlaczony(xades, numer, m_stan->plik, paczka, &czas);
        DodajPodpis(idXml, m_stan->biezacy, *p, zweryfikowany, zweryfikowany ? czas : QDateTime(), true);
    }
}
