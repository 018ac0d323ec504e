/*
 * Fills a workbook template with the paragraph summary, driving the spreadsheet program cell by
 * cell. Zapisz wraps the run: Przebieg does the work, Sprzatnij releases the program and the
 * datasets, and the outcome is then shown. Lines are made by copying model rows from the
 * formatting sheet to the result sheet, with m_wiersz as the current row and m_paragrafy giving
 * each paragraph's columns. The headings must therefore be written before the lines, and the
 * formatting sheet can be deleted only after the totals.
 */
#include "MorvikZapisXls.h"

#include "MorvikDM.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WyborPliku.h"
#include "core/ui/fqExcel.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/xlsx/Session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

namespace morvik_zapis_xls {

const QString kCRLF = QStringLiteral("\r\n");
// Sheet of the template that carries the model rows and title texts; it is removed from the result
// once the last line is written.
const QString kFormatowanie = QStringLiteral("FORMATOWANIE");
const QString kFiltr = QStringLiteral("Arkusz Excel (*.xlsx)");
const QString kRozszerzenie = QStringLiteral("xlsx");

// Model rows of "FORMATOWANIE".
constexpr int kWzorPierwszy = 7;   // chapter (unit in layout 0)
constexpr int kWzorDrugi = 9;      // section (chapter of a unit)
constexpr int kWzorTrzeci = 11;    // unit of a section (section of a unit's chapter)
// Model of the closing totals line. These row numbers are positions in the template files, so the
// templates and the constants have to change together.
constexpr int kWzorRazem = 13;

// An amount as the spreadsheet reads a typed number: up to 15 significant digits, the user's
// decimal separator, no thousands separator.
QString Liczba(const QVariant& v)
{
    // A null amount leaves the cell empty, while a real zero is written as "0". With a decimal
    // comma, 1234.5 becomes "1234,5".
    if (v.isNull())
        return QString();
    const double x = v.toDouble();
    if (x == 0)
        return QStringLiteral("0");
    return QString::number(x, 'g', 15).replace(u'.', QLocale().decimalPoint());
}

QString NazwaPliku(const QString& sciezka)
{
    return QFileInfo(sciezka).fileName();
}

// The configured data directory, or the documents directory when there is no configuration or its
// path is empty.
QString KatalogDanych()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    if (k && !k->PathData.isEmpty())
        return QDir::fromNativeSeparators(k->PathData);
    return KatalogDokumentow();
}

} // namespace morvik_zapis_xls

TMorvikZapisXls::TMorvikZapisXls(TMorvikDane& dane) : d(dane) {}

TMorvikZapisXls::~TMorvikZapisXls()
{
    try {
        Sprzatnij();
    } catch (...) {
    }
}

// Layout 0 starts from units, 1 goes down from chapters to units, and any other value stops at
// sections. ArkuszUkladu and DomyslnaNazwaWyniku divide the layouts in the same way, so the three
// must stay in step.
QString TMorvikZapisXls::PlikSzablonuUkladu(int uklad)
{
    return uklad == 0 ? QStringLiteral("qv_WEK_JDR.xlsx") : uklad == 1 ? QStringLiteral("qv_WEK_DRJ.xlsx") : QStringLiteral("qv_WEK_DR.xlsx");
}

QString TMorvikZapisXls::ArkuszUkladu(int uklad)
{
    return uklad == 0   ? QStringLiteral("JEDNOSTKI-DZIAŁY-ROZDZIAŁY")
           : uklad == 1 ? QStringLiteral("DZIAŁY-ROZDZIAŁY-JEDNOSTKI")
                        : QStringLiteral("DZIAŁY-ROZDZIAŁY");
}

// Layout 1 with the marker "X" gives "KolumnyParagrafow-DRJ_X.xlsx".
QString TMorvikZapisXls::DomyslnaNazwaWyniku(int uklad, const QString& znacznik)
{
    const char* litery = uklad == 0 ? "JDR" : uklad == 1 ? "DRJ" : "DR";
    return QStringLiteral("KolumnyParagrafow-") + QLatin1String(litery) + u'_' + znacznik + QStringLiteral(".xlsx");
}

// Number of descriptive columns before the amounts. The first paragraph block thus starts in
// column 6 for layout 0 and in column 4 for the others.
int TMorvikZapisXls::Prowadzace() const
{
    return d.Uklad == 0 ? 5 : 3;
}

// Runs the export under a wait cursor. On an exception the cleanup comes first, with its own
// errors swallowed, so that the cursor is restored and the original failure is still reported.
// Przerwany shows nothing here.
void TMorvikZapisXls::Zapisz(const QString& funkcja)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Wynik wynik = Wynik::Przerwany;
    try {
        wynik = Przebieg();
    } catch (...) {
        try {
            Sprzatnij();
        } catch (...) {
        }
        QApplication::restoreOverrideCursor();
        // A cancel at the abort question or a refused command is reported as well.
        ZglosBlad(funkcja, QStringLiteral("Błąd w trakcie eksportu zestawienia do arkusza programu Ms-Excel."), false, QString(), false);
        return;
    }
    Sprzatnij();
    QApplication::restoreOverrideCursor();
    if (wynik == Wynik::Zapisany)
        PokazKomunikat(QStringLiteral("Dane wyeksportowano do arkusza Ms-Excel:\r\n\r\n") + QDir::toNativeSeparators(d.m_plikWyniku), 0x14);
    else if (wynik == Wynik::Niezapisany)
        PokazKomunikat(QStringLiteral("Wyeksportowane dane nie zostały zapisane."), 0x11);
}

// Everything up to leaving the spreadsheet program; an early end has shown its message, if any.
TMorvikZapisXls::Wynik TMorvikZapisXls::Przebieg()
{
    using namespace morvik_zapis_xls;
    const QString nazwaSzablonu = PlikSzablonuUkladu(d.Uklad);
    const QString katalogSzablonow = KatalogSzablonow();
    d.m_sciezkaSzablonu = PlikSzablonu(katalogSzablonow, nazwaSzablonu);
    if (d.m_sciezkaSzablonu.isEmpty()) {
        // When the template is not found in its directory the user may point to it; cancelling
        // that dialog ends the export quietly.
        d.m_sciezkaSzablonu = WybierzPlikDoOtwarcia(nullptr, QStringLiteral("Podaj plik-szablon zapisu zestawienia do pliku"),
                                                    QDir(katalogSzablonow).filePath(nazwaSzablonu), kFiltr);
        if (d.m_sciezkaSzablonu.isEmpty())
            return Wynik::Przerwany;
    }
    d.m_plikWyniku = QDir(KatalogDanych()).filePath(DomyslnaNazwaWyniku(d.Uklad, ZnacznikDatyCzasu()));

    // Has to be read before ConnectExcel, since afterwards a program started for this export could
    // not be told from one the user already had open. Sprzatnij decides by it whether to quit the
    // program.
    m_dzialal = xlsx::Session::running() != nullptr;
    m_excel = std::make_unique<TfqExcel>();
    if (!m_excel->ConnectExcel(true))
        return Wynik::Przerwany;
    const QString prosze = QStringLiteral("(Proszę zamknąć program \"MS-Excel\"");
    m_otwarty = m_excel->OtworzPlik(d.m_sciezkaSzablonu, true,
                                    QStringLiteral("Nie udało się otworzyć arkusza wzoru formularzy dla zapisu zestawienia.") + kCRLF + prosze +
                                        QStringLiteral(" i spróbować ponownie)"));
    if (!m_otwarty)
        return Wynik::Przerwany;
    d.m_arkuszWyniku = m_excel->IsSheet(d.m_sciezkaSzablonu, ArkuszUkladu(d.Uklad), false);
    d.m_arkuszFormatowania = m_excel->IsSheet(d.m_sciezkaSzablonu, kFormatowanie, false);
    // Both sheets are needed: one receives the lines, the other supplies their models. A workbook
    // lacking either is refused before anything is written.
    if (d.m_arkuszWyniku.isEmpty() || d.m_arkuszFormatowania.isEmpty()) {
        PokazKomunikat(QStringLiteral("Podany arkusz nie został rozpoznany jako wzór formularzy dla zapisu zestawienia.") + kCRLF + prosze +
                           QStringLiteral(" i powtórnie spróbować uruchomić opcję zapisu zestawienia)"),
                       0x12);
        return Wynik::Przerwany;
    }
    m_excel->UstawNaArkuszu(d.m_sciezkaSzablonu, d.m_arkuszWyniku, true);
    if (!m_excel->WykryjNotacjeR1C1()) {
        ZglosBlad(QStringLiteral("TMorvikDane.ZapisDoXLS"),
                  QStringLiteral("Nie rozpoznano formatu adresowania stosowanego w używanej wersji programu Ms-Excel. Eksport nie jest możliwy."),
                  false, QStringLiteral("(SetR1C1format zwrocil false)"), true);
        return Wynik::Przerwany;
    }

    // The number of steps must match the calls of PleaseWait2Krok, which Kwoty makes once for each
    // paragraph of each line.
    PleaseWait2UstawMax(d.LiczbaKrokow());
    PleaseWait2Wyswietl();
    PleaseWait2PokazKomentarz(QStringLiteral("Tworzenie zestawu danych do zapisu..."));
    // Set before the opening, so that Sprzatnij also closes datasets when Otworz fails halfway.
    m_daneOtwarte = true;
    if (!d.Otworz(true))
        return Wynik::Przerwany;

    Tytul();
    NaglowkiParagrafow();
    PleaseWait2PokazKomentarz(QStringLiteral("Zapis zestawienia w arkuszu MS-Excel..."));
    // NowaLinia raises the row number before it writes, so the first line lands in row 7, just
    // under the headings of rows 4 to 6.
    m_wiersz = 6;
    m_lp = 0;
    if (d.Uklad == 0)
        WierszeJDR();
    else
        WierszeDR(d.Uklad == 1);
    Razem();
    m_excel->IdzDoKomorki(1, 1, true);
    // Possible only now, because each line up to the totals copied its model from this sheet.
    m_excel->UsunArkusz(d.m_arkuszFormatowania, true);

    // The data is no longer needed while the user chooses a file. Clearing the flag keeps
    // Sprzatnij from closing it a second time.
    d.Zamknij();
    m_daneOtwarte = false;
    PleaseWait2Ukryj();

    // The save dialog comes back while the chosen file is open in the spreadsheet program.
    bool zapisano = false;
    for (;;) {
        const QString plik = WybierzPlikDoZapisu(nullptr, QStringLiteral("Zapisz zestawienie do pliku"), d.m_plikWyniku, kFiltr, kRozszerzenie);
        // Cancelling the dialog leaves zapisano false, which Zapisz reports as data that was not
        // saved.
        if (plik.isEmpty())
            break;
        // Remembered before the test, so the dialog proposes the last chosen name when it returns,
        // and Zapisz can show the final path.
        d.m_plikWyniku = plik;
        if (m_excel->JestOtwarty(plik)) {
            const QString nazwa = NazwaPliku(plik);
            PokazKomunikat(QStringLiteral("Plik o nazwie \"") + nazwa + QStringLiteral("\" jest otwarty w programie Ms-Excel.") + kCRLF +
                               QStringLiteral("Zapis wyniku eksportu do pliku już otwartego w programie Ms-Excel nie jest możliwy.") + kCRLF +
                               QStringLiteral("Proszę samodzielnie w programie Ms-Excel zapisać wynik eksportu pod inną nazwą lub zamknąć plik ") +
                               nazwa + QStringLiteral(" i powtórzyć eksport."),
                           0x12);
            continue;
        }
        zapisano = m_excel->ZapiszPlikJako(plik, true);
        break;
    }

    return zapisano ? Wynik::Zapisany : Wynik::Niezapisany;
}

// The datasets closed; the spreadsheet program quit when it was started for the export (an
// unsaved result goes with it), else the new workbook closed unsaved and the program left running.
void TMorvikZapisXls::Sprzatnij()
{
    if (m_daneOtwarte) {
        // Cleared before the call, so that a Zamknij that throws is not repeated when the
        // destructor cleans up again.
        m_daneOtwarte = false;
        d.Zamknij();
    }
    if (m_excel) {
        if (!m_dzialal) {
            m_excel->ZamknijExcel(true);
        } else {
            if (m_otwarty)
                m_excel->ZamknijBiezacyPlik(false);
            m_excel->ZamknijExcel(false);
        }
        m_excel.reset();
        m_otwarty = false;
    }
    PleaseWait2Zamknij();
}

void TMorvikZapisXls::NaArkusz(const QString& arkusz)
{
    m_excel->selectSheet(arkusz);
}

// Reads from the sheet that is active at the moment and moves its selection, so the caller has to
// choose the sheet with NaArkusz first.
QString TMorvikZapisXls::Odczytaj(int wiersz, int kolumna)
{
    m_excel->selectCell(wiersz, kolumna);
    return m_excel->request();
}

QString TMorvikZapisXls::Tekst(db::DataSet* ds, const char* pole) const
{
    // The dictionaries follow their line: the first row they accept names it.
    if (!ds->Active() || ds->RecordCount() == 0)
        return QString();
    // RecNo counts from 1 and valueAt from 0, so record 3 is read from row 2. With no current
    // record the first row is used.
    return ds->valueAt(ds->RecNo() > 0 ? ds->RecNo() - 1 : 0, ds->FieldByName(QLatin1String(pole)).Index()).toString().trimmed();
}

void TMorvikZapisXls::Tytul()
{
    const QString wynik = d.m_arkuszWyniku;
    const QString format = d.m_arkuszFormatowania;
    NaArkusz(format);
    // The formatting sheet keeps the income title in row 1 and the expenditure title in row 2.
    const int wiersz = d.Zrodlo == QLatin1String("W") ? 2 : 1;
    m_excel->Kopiuj(wiersz, 1, wiersz, 1, true);
    NaArkusz(wynik);
    m_excel->Wklej(1, 3, true);

    // The parts are joined by single blanks, whatever blanks the template's cells carry.
    NaArkusz(format);
    // Both cells must be read while the formatting sheet is active, before the switch to the
    // result sheet below.
    QStringList czesci{Odczytaj(3, 1).trimmed(), d.WydrukGetValue(QStringLiteral("OkresDzienMiesiac")).toString(), Odczytaj(3, 2).trimmed(),
                       d.WydrukGetValue(QStringLiteral("OkresRok")).toString()};
    // A null QString equals an empty one in Qt, so empty parts go too and leave no double blank in
    // the joined text.
    czesci.removeAll(QString());
    m_excel->Kopiuj(3, 1, 3, 1, true);
    NaArkusz(wynik);
    m_excel->Wklej(2, 3, true);
    // The paste brings the cell's format along with the template's text; the text is then replaced
    // by the joined one.
    m_excel->WpiszTekst(2, 3, czesci.join(u' '), true);
}

// Gives each paragraph a block of three columns, writes its heading and records the block's first
// column in memP and m_paragrafy. Kwoty later finds its columns there.
void TMorvikZapisXls::NaglowkiParagrafow()
{
    PleaseWait2PokazKomentarz(QStringLiteral("Zapis nagłówków paragrafów w arkuszu MS-Excel..."));
    const int pierwsza = Prowadzace() + 1;
    db::MemTable* memP = d.memP;
    if (!memP->Active())
        memP->Open();
    // Rows left by an earlier run are removed, so memP and m_paragrafy describe the same
    // paragraphs.
    memP->EmptyTable();
    m_paragrafy.clear();
    db::SqlQuery* P = d.P;
    const int par = P->FieldByName(QStringLiteral("PAR")).Index(), par4 = P->FieldByName(QStringLiteral("PAR4")).Index();
    for (int i = 0; i < P->RecordCount(); ++i) {
        // With the first block in column 6, the third paragraph (i = 2) starts in column 6 + 3 * 2
        // = 12.
        Paragraf p{P->valueAt(i, par).toString().trimmed(), P->valueAt(i, par4).toString().trimmed(), pierwsza + 3 * i};
        memP->Append();
        memP->FieldByName(QStringLiteral("PAR")).SetAsString(p.par);
        memP->FieldByName(QStringLiteral("PAR4")).SetAsString(p.par4);
        memP->FieldByName(QStringLiteral("KOLUMNA")).SetAsInteger(p.kolumna);
        memP->Post();
        const int c = p.kolumna;
        if (i >= 1) {
            // The first block of the template serves the first paragraph; the others copy it.
            m_excel->Kopiuj(4, pierwsza, 6, pierwsza + 2, true);
            m_excel->Wklej(4, c, true);
            // Copied cells do not bring the column widths, so they are set one by one: for a block
            // starting in column 9, columns 9 and 10 get 14 and column 11 gets 8. Row 6 receives
            // the column's own number.
            for (int k = c; k <= c + 2; ++k) {
                m_excel->IdzDoKomorki(6, k, true);
                if (!m_excel->SzerokoscKolumny(k == c + 2 ? 8 : 14))
                    RaiseAbort(QString());
                m_excel->WpiszFormule(6, k, QString::number(k), true);
            }
        }
        // Written after the copy, which would otherwise repeat the first paragraph's heading. PAR
        // 401 with PAR4 0 gives "§ 4010".
        m_excel->WpiszFormule(4, c, QStringLiteral("§ ") + p.par + p.par4, true);
        m_paragrafy.push_back(p);
    }
}

// Starts a line by copying only the descriptive cells of the model row; Kwoty adds the amount
// blocks. It leaves the result sheet active, which the writes after it depend on.
void TMorvikZapisXls::NowaLinia(int wzor)
{
    ++m_wiersz;
    NaArkusz(d.m_arkuszFormatowania);
    m_excel->Kopiuj(wzor, 1, wzor, Prowadzace(), true);
    NaArkusz(d.m_arkuszWyniku);
    m_excel->Wklej(m_wiersz, 1, true);
}

// Fills the amounts of the current line for all paragraphs of the heading, including those with no
// row in kwoty, so the format runs on without gaps.
void TMorvikZapisXls::Kwoty(int wzor, db::DataSet* kwoty)
{
    using namespace morvik_zapis_xls;
    // The dataset holds the current line's rows only: a look-up of its few rows by paragraph.
    QHash<QString, int> wiersze;
    const int par = kwoty->FieldByName(QStringLiteral("PAR")).Index(), par4 = kwoty->FieldByName(QStringLiteral("PAR4")).Index();
    const int r1 = kwoty->FieldByName(QStringLiteral("R1")).Index(), r4 = kwoty->FieldByName(QStringLiteral("R4")).Index();
    for (int w = 0; w < kwoty->RecordCount(); ++w)
        wiersze.insert(KluczParagrafow({kwoty->valueAt(w, par).toString().trimmed(), kwoty->valueAt(w, par4).toString().trimmed()}), w);
    const int blok = Prowadzace() + 1;
    for (const Paragraf& p : m_paragrafy) {
        NaArkusz(d.m_arkuszFormatowania);
        m_excel->Kopiuj(wzor, blok, wzor, blok + 2, true);
        NaArkusz(d.m_arkuszWyniku);
        m_excel->Wklej(m_wiersz, p.kolumna, true);
        // The value -1 marks a paragraph that has no amounts in this line, since 0 is a valid row.
        const int w = wiersze.value(KluczParagrafow({p.par, p.par4}), -1);
        if (w >= 0) {
            // R1 and R4 go to the first two columns of the block; the third keeps what the model
            // row put there.
            m_excel->WpiszWartosc(m_wiersz, p.kolumna, Liczba(kwoty->valueAt(w, r1)), true);
            m_excel->WpiszWartosc(m_wiersz, p.kolumna + 1, Liczba(kwoty->valueAt(w, r4)), true);
        } else {
            // Without amounts the third cell is overwritten with an empty text, so the model's
            // content does not remain in it.
            m_excel->WpiszFormule(m_wiersz, p.kolumna + 2, QString(), true);
        }
        // A refused step means the user has cancelled; the abort leaves all the loops at once and
        // is handled in Zapisz.
        if (!PleaseWait2Krok())
            RaiseAbort(QString());
    }
}

// Writes a line for each chapter and section and, if asked, for each unit. The nested loops need
// DR and DRJ to hold just the rows of the record current above them, so the outer dataset must not
// move inside an inner loop.
void TMorvikZapisXls::WierszeDR(bool zJednostkami)
{
    using namespace morvik_zapis_xls;
    db::SqlQuery* D = d.D;
    db::SqlQuery* DR = d.DR;
    db::SqlQuery* DRJ = d.DRJ;
    for (D->First(); !D->Eof(); D->Next()) {
        NowaLinia(kWzorPierwszy);
        m_excel->WpiszFormule(m_wiersz, 2, Tekst(D, "DZIAL"), true);
        m_excel->WpiszTekst(m_wiersz, 3, Tekst(d.S_DZIAL, "NAZWA"), true);
        Kwoty(kWzorPierwszy, d.DPs);
        for (DR->First(); !DR->Eof(); DR->Next()) {
            NowaLinia(kWzorDrugi);
            // The running number goes to the lowest level only: to sections here, or to units when
            // they are shown. It does not restart, so if the first chapter ends with 2 the next
            // one goes on with 3.
            if (!zJednostkami)
                m_excel->WpiszFormule(m_wiersz, 1, QString::number(++m_lp), true);
            m_excel->WpiszFormule(m_wiersz, 2, Tekst(DR, "ROZDZIAL"), true);
            m_excel->WpiszTekst(m_wiersz, 3, Tekst(d.S_ROZDZ, "NAZWA"), true);
            Kwoty(kWzorDrugi, d.DRPs);
            if (!zJednostkami)
                continue;
            for (DRJ->First(); !DRJ->Eof(); DRJ->Next()) {
                NowaLinia(kWzorTrzeci);
                m_excel->WpiszFormule(m_wiersz, 1, QString::number(++m_lp), true);
                m_excel->WpiszTekst(m_wiersz, 2, Tekst(d.QVDOP, "URZAD"), true);
                Kwoty(kWzorTrzeci, d.DRJP);
            }
        }
    }
}

// The same walk for layout 0, from units through chapters to sections, with five descriptive
// columns. Only section lines are numbered, and the numbering runs on across units.
void TMorvikZapisXls::WierszeJDR()
{
    using namespace morvik_zapis_xls;
    db::SqlQuery* J = d.J;
    db::SqlQuery* JD = d.JD;
    db::SqlQuery* JDR = d.JDR;
    for (J->First(); !J->Eof(); J->Next()) {
        NowaLinia(kWzorPierwszy);
        m_excel->WpiszTekst(m_wiersz, 2, Tekst(d.QVDOP, "URZAD"), true);
        Kwoty(kWzorPierwszy, d.JPs);
        for (JD->First(); !JD->Eof(); JD->Next()) {
            NowaLinia(kWzorDrugi);
            m_excel->WpiszFormule(m_wiersz, 3, Tekst(JD, "DZIAL"), true);
            m_excel->WpiszTekst(m_wiersz, 5, Tekst(d.S_DZIAL, "NAZWA"), true);
            Kwoty(kWzorDrugi, d.JDPs);
            for (JDR->First(); !JDR->Eof(); JDR->Next()) {
                NowaLinia(kWzorTrzeci);
                m_excel->WpiszFormule(m_wiersz, 1, QString::number(++m_lp), true);
                m_excel->WpiszFormule(m_wiersz, 4, Tekst(JDR, "ROZDZIAL"), true);
                m_excel->WpiszTekst(m_wiersz, 5, Tekst(d.S_ROZDZ, "NAZWA"), true);
                Kwoty(kWzorTrzeci, d.JDRPs);
            }
        }
    }
}

void TMorvikZapisXls::Razem()
{
    using namespace morvik_zapis_xls;
    NowaLinia(kWzorRazem);
    // The label goes in the last descriptive column, right beside the first amount block: column 5
    // in layout 0, otherwise column 3.
    m_excel->WpiszFormule(m_wiersz, Prowadzace(), QStringLiteral("RAZEM PARAGRAF:"), true);
    Kwoty(kWzorRazem, d.Ps);
}
