// The import wizard's road: choosing and recognising the file, the steps between the pages, reading,
// unpacking and loading.

#include "fmDyskWizQV.h"
#include "MiejscaPlikow.h"
#include "PowodOdrzuceniaPliku.h"
#include "WyborPlikuProgramem.h"

#include "intake/import/RozpoznaniePliku.h"
#include "intake/import/dtmUnArchQV.h"
#include "intake/import/coded/dtmImport.h"
#include "intake/import/dtmUnARchSr.h"
#include "intake/import/dtmUnArchXQV.h"

#include "framework/store/KreatorImportu.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WizardNotebook.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/dbf/Dbf.h"
#include "platform/dbf/Table.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTreeView>

// Points to the open wizard without owning it; OtworzDyskWiz sets it and clears it before the form
// is destroyed.
TfrmDyskWizQV* frmDyskWizQV = nullptr;

namespace kreator_importu {
namespace {

// A step's buttons off, a progress window with its caption, the hourglass; all back at the end,
// also when the step raises.
class KrokZPostepem {
public:
    // Callers keep the object as a local variable, so that an early return or an exception also
    // closes the progress window and gives the buttons back.
    KrokZPostepem(TfrmDyskWizQV& kreator, const QString& komentarz, std::function<void(bool)> przyciski)
        : m_przyciski(std::move(przyciski))
    {
        m_kursor.UstawKlepsydre();
        m_przyciski(false);
        PleaseWait2Utworz(nullptr, &kreator, &kreator);
        PleaseWait2PokazPaski();
        PleaseWait2UstawKomentarz(komentarz);
        PleaseWait2Wyswietl();
    }
    ~KrokZPostepem()
    {
        PleaseWait2Zamknij();
        m_przyciski(true);
    }
    KrokZPostepem(const KrokZPostepem&) = delete;
    KrokZPostepem& operator=(const KrokZPostepem&) = delete;

private:
    TZapiszKursor m_kursor;
    std::function<void(bool)> m_przyciski;
};

const QString kDalej = QStringLiteral("&Dalej>>");

// Accepts a year from 0 to 99 and a period of exactly one character, 1 to 4 or A to L. "24" with
// "3" passes; "2024" fails the range, and "l" fails because lower case is not accepted.
bool OkresPoprawny(const QString& rok, const QString& okres)
{
    bool liczba = false;
    const int r = rok.toInt(&liczba);
    if (!liczba || r < 0 || r > 99 || okres.size() != 1)
        return false;
    const QChar o = okres.at(0);
    return (o >= u'1' && o <= u'4') || (o >= u'A' && o <= u'L');
}

} // namespace
} // namespace kreator_importu

using namespace kreator_importu;

TfrmDyskWizQV::TfrmDyskWizQV(QWidget* parent) : ui::Dialog(parent), m_modul(std::make_unique<TdtmUnArchQV>())
{
    m_modul->UstawBazyBufora();
    // The module keeps the address of this member, so the assignments made later in FileEditChange
    // reach it without another call.
    m_modul->PlikKreatora = &m_plik;
    UtworzStrony();

    connect(FileEdit, &QLineEdit::textChanged, this, [this] { FileEditChange(); });
    // A new folder moves the file list first and clears the name afterwards, so that the
    // recognition started by the clearing already sees the new folder.
    connect(DirectoryListBox->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        const QString folder = m_katalogi->filePath(i);
        FileListBox->setRootIndex(m_pliki->setRootPath(folder));
        FileEdit->clear();
    });
    connect(FileListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { FileEdit->setText(i.isValid() ? m_pliki->fileName(i) : QString()); });
    // The model reads a folder in the background: the file chosen before it was read gets its row
    // selected once it is there.
    connect(m_pliki, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
        // The row is looked for just when the folder read is still the one shown, a name is in the
        // field and no row is current, so a later choice by the clerk is not overridden.
        if (folder != KatalogPlikow() || FileEdit->text().isEmpty() || FileListBox->currentIndex().isValid())
            return;
        const QModelIndex i = m_pliki->index(QDir(folder).filePath(FileEdit->text()));
        if (i.isValid()) {
            FileListBox->setCurrentIndex(i);
            FileListBox->scrollTo(i);
        }
    });
    connect(DriveComboBox, &TMiejscaPlikow::folderWybrany, this, [this](const QString& folder) {
        DirectoryListBox->setRootIndex(m_katalogi->setRootPath(folder));
        DirectoryListBox->setCurrentIndex(m_katalogi->index(folder));
    });
    connect(btnOdswiez, &QPushButton::clicked, this, [this] { OdswiezListy(); });
    connect(btnPokazDbf, &QPushButton::clicked, this, [this] {
        // The flag must be set before the step, because PrzedDalej reads it there to tell a
        // preview from an ordinary Next.
        m_doPodgladu = true;
        wzrdImport->KrokDalej();
    });
    connect(wzrdImport, &QStackedWidget::currentChanged, this, [this](int strona) { wzrdImportPageChanged(strona); });
    // The work of a page is done before the change: PrzedDalej and PrzedWstecz write the page to
    // go to into `nowa`. PoDalej runs after the click and does the final load.
    wzrdImport->OnButtonBeforeNextClick = [this](QObject*, bool, int& nowa) { PrzedDalej(nowa); };
    wzrdImport->OnButtonBeforeBackClick = [this](QObject*, int& nowa) { PrzedWstecz(nowa); };
    wzrdImport->OnButtonNextClick = [this](QObject*, bool koniec) { PoDalej(koniec); };

    DriveComboBox->Odswiez();
    const QString start = DriveComboBox->Sciezka();
    DirectoryListBox->setRootIndex(m_katalogi->setRootPath(start));
    DirectoryListBox->setCurrentIndex(m_katalogi->index(start));
    m_plik = TWczytywanyPlik();
    wzrdImport->setStartPage(WyborZbioru);
    wzrdImport->Loaded();
    // An empty field that stays empty emits no textChanged, so the first state of the buttons and
    // of the description is set by hand.
    FileEditChange();
    wzrdImportPageChanged(WyborZbioru);
}

TfrmDyskWizQV::~TfrmDyskWizQV()
{
    // The module must not be left holding the address of a member that is about to go.
    if (m_modul)
        m_modul->PlikKreatora = nullptr;
}

// ---- The file ----------------------------------------------------------------------------------

QString TfrmDyskWizQV::KatalogPlikow() const
{
    return m_pliki->rootPath();
}

// Brings the place, the folder tree, the file list and the name field to one file. The name comes
// last, since a change of folder clears the field through the constructor's handler. A path that
// is not an existing file returns false before a control is touched.
bool TfrmDyskWizQV::WybierzPlik(const QString& sciezka)
{
    const QFileInfo f(sciezka);
    if (!f.isFile())
        return false;
    const QString folder = f.absolutePath();
    DriveComboBox->UstawNaFolder(folder);
    // The tree is rooted at the place, not at the file's folder, so the clerk can still move to
    // the folders above it.
    DirectoryListBox->setRootIndex(m_katalogi->setRootPath(DriveComboBox->Sciezka()));
    DirectoryListBox->setCurrentIndex(m_katalogi->index(folder));
    FileListBox->setRootIndex(m_pliki->setRootPath(folder));
    const QModelIndex i = m_pliki->index(f.absoluteFilePath());
    FileListBox->setCurrentIndex(i);
    // The model fills itself in the background; the field takes the name at once.
    if (FileEdit->text() != f.fileName())
        FileEdit->setText(f.fileName());
    return true;
}

void TfrmDyskWizQV::OdswiezListy()
{
    try {
        // Taken before the lists are reset, since it is the folder to return to.
        const QString folder = KatalogPlikow();
        DriveComboBox->Odswiez(folder);
        // QFileSystemModel does nothing when given the root it already has; passing through an
        // empty root makes the next call a real change.
        m_katalogi->setRootPath(QString());
        DirectoryListBox->setRootIndex(m_katalogi->setRootPath(DriveComboBox->Sciezka()));
        DirectoryListBox->setCurrentIndex(m_katalogi->index(folder));
        FileListBox->setRootIndex(m_pliki->setRootPath(folder));
    } catch (...) {
    }
}

// Recognises the named file again and copies the result into the members that the later steps
// read. Next is switched off first and comes back only when the recognition accepts the file; an
// exception is reported and counts as a refusal.
void TfrmDyskWizQV::FileEditChange()
{
    btnNext->setEnabled(false);
    TWczytywanyPlik p;
    p.Nazwa = FileEdit->text().toUpper();
    p.Katalog = KatalogPlikow();
    bool mozna = false;
    if (!p.Nazwa.isEmpty()) {
        try {
            mozna = RozpoznajPlik(p, *m_modul);
        } catch (...) {
            ZglosWyjatek(QStringLiteral("TfrmDyskWizQV.FileEditChange"));
        }
    }
    m_plik = p;
    m_nazwaPliku = p.Nazwa;
    // Kept in the spelling of the field, unlike the upper-case m_nazwaPliku, because files are
    // opened by this name and a file system may distinguish case.
    m_nazwaRzeczywista = FileEdit->text();
    m_archiwum = p.Archiwum;
    m_kontrolne = p.Rodzaj == TWczytywanyPlik::DaneKontrolne;
    m_rokPliku = p.RokPliku;
    m_okresPliku = p.OkresPliku;
    m_opisPliku = p.Opis;
    // A file that cannot be taken says why under its description.
    const QString powod = mozna || p.Nazwa.isEmpty() ? QString() : PowodOdrzuceniaPliku(p);
    // Shows the description, the reason, or both with the reason on the line below, depending on
    // which of them is empty.
    MemoOpis->setPlainText(powod.isEmpty() ? p.Opis : p.Opis.isEmpty() ? powod : p.Opis + QStringLiteral("\r\n") + powod);
    btnNext->setEnabled(mozna);
    // On the later pages the button keeps its usual caption even if the name changes.
    if (wzrdImport->currentIndex() == WyborZbioru)
        btnNext->setText(m_archiwum ? QStringLiteral("&Rozpakuj") : kDalej);
    // An archive has no table to show until it has been unpacked.
    btnPokazDbf->setEnabled(mozna && !m_archiwum);
}

void TfrmDyskWizQV::UstawOkresPliku()
{
    // With a year or period in another form nothing is set, and the values in force before remain.
    if (OkresPoprawny(m_rokPliku, m_okresPliku))
        TdtmUnArchQV::UstawRokIOkres(m_rokPliku, m_okresPliku);
}

// ---- Steps -------------------------------------------------------------------------------------

bool TfrmDyskWizQV::SaZdarzenia() const
{
    // A closed table counts as having no events. Next and Back both ask this, so they agree on
    // whether the Bledy page belongs to the road.
    const db::MemTable* z = m_modul->MemZdarzMast;
    return z->Active() && !z->IsEmpty();
}

// Drops what the previous file left, rows and flag together, so that the PozycjeBilansu page is
// not offered for a file that has no new items.
void TfrmDyskWizQV::WyczyscPozycjeBilansu()
{
    if (m_modul->MemBilPoz_Slownik->Active())
        m_modul->MemBilPoz_Slownik->EmptyTable();
    m_nowePozycje = false;
}

void TfrmDyskWizQV::UstawPrzyciski(bool wlaczone)
{
    for (QPushButton* b : {btnBack, btnNext, btnCancel})
        b->setEnabled(wlaczone);
}

// Gives the page that follows a finished read: Bledy when events were recorded, otherwise
// Dopasowanie. The matching data is prepared here only in the second case; after Bledy, PrzedDalej
// prepares it on leaving that page.
int TfrmDyskWizQV::PoWczytaniu()
{
    m_modul->PrzygotujPozycjeBilansowe(m_rokPliku, m_okresPliku);
    m_nowePozycje = m_modul->SaNowePozycje();
    if (SaZdarzenia())
        return Bledy;
    m_modul->Dopas_PrzepiszQVDoMem();
    return Dopasowanie;
}

// Does the work of leaving the current page and writes the next one into `nowa`. Steps that can be
// refused set `nowa` to the current page first, so a plain return means staying. An exception also
// keeps the wizard where it was.
void TfrmDyskWizQV::PrzedDalej(int& nowa)
{
    const int strona = wzrdImport->currentIndex();
    // Read and cleared in one go, so a preview that fails does not turn the next ordinary click
    // into a preview.
    const bool podglad = std::exchange(m_doPodgladu, false);
    try {
        switch (strona) {
        case WyborZbioru:
            nowa = WyborZbioru;
            if (FileEdit->text().isEmpty())
                return;
            btnNext->setText(kDalej);
            // An XML package marked as an archive is read in one step and goes directly to the
            // matching, without the choice of page made by PoWczytaniu.
            if (m_archiwum && m_plik.Rodzaj == TWczytywanyPlik::PaczkaXML) {
                Pobierzbezporednio1Click();
                nowa = Dopasowanie;
            } else if (m_archiwum) {
                // The page stays the same: Rozpakuj puts the unpacked member into the name field,
                // and the next click reads it.
                Rozpakuj();
            } else if (m_kontrolne) {
                UstawOkresPliku();
                m_modul->UstawKatalogDbf(KatalogPlikow());
                // Without control data the page is shown with no data set behind its grid.
                m_zrodloKontrolnych->setDataSet(m_modul->SaDaneKontrolne(m_nazwaRzeczywista) ? m_modul->TabelaCzlonu(QStringLiteral("KONTR"))
                                                                                              : nullptr);
                nowa = DaneKontrolne;
            } else {
                UstawOkresPliku();
                if (m_plik.Rodzaj != TWczytywanyPlik::PaczkaXML) {
                    m_modul->UstawKatalogDbf(KatalogPlikow());
                    m_typPodgladu = TypSprawozdaniaZPliku(m_nazwaPliku, KatalogPlikow());
                    m_zrodloDbf->setDataSet(m_modul->TabelaDbfPliku(m_nazwaRzeczywista, KatalogPlikow()));
                }
                // A preview stops before the reading, which is then done on leaving the
                // PodgladZbioru page.
                if (podglad) {
                    nowa = PodgladZbioru;
                    return;
                }
                WczytajPlik();
                nowa = PoWczytaniu();
            }
            return;
        case PodgladZbioru:
            WczytajPlik();
            nowa = PoWczytaniu();
            return;
        case Bledy:
            m_modul->Dopas_PrzepiszQVDoMem();
            nowa = Dopasowanie;
            return;
        case Dopasowanie:
            nowa = Dopasowanie;
            // Two hurdles before the page is left: the clerk's consent when some units have no
            // counterpart, then the acceptance by the module.
            if (!m_modul->CzyWszystkieDopasowane() &&
                PokazKomunikat(QStringLiteral("Nie wszystkie jednostki mają dopasowane odpowiedniki! Czy kontynuować?"), 0x1 | 0x20) != mrTak)
                return;
            if (!m_modul->ZatwierdzDopasowanie())
                return;
            m_modul->OznaczNiestandardowe();
            // Notes that the matching has been accepted, so that PrzedWstecz knows there is
            // something to withdraw.
            m_dopasowanieWidoczne = true;
            m_modul->PrzygotujPozycjeBilansowe(m_rokPliku, m_okresPliku);
            // This answer, taken after the matching, replaces the one from PoWczytaniu and decides
            // whether PozycjeBilansu is shown or skipped. PrzedWstecz uses the same flag to return
            // by the same road.
            m_nowePozycje = m_modul->SaNowePozycje();
            nowa = m_nowePozycje ? PozycjeBilansu : Sprawozdania;
            return;
        case PozycjeBilansu:
            nowa = Sprawozdania;
            return;
        case Sprawozdania: {
            // The choice is fixed here because the summary and the final load read these members,
            // not the radio button or the grid's selection.
            m_wszystkie = rbWszystkie->isChecked();
            m_wybrane = WybraneSprawozdania();
            const db::SqlTable* t = m_modul->tblSprawozd;
            // Zero means that there was no current report; WczytajDoBazy then skips the search for
            // it.
            m_biezacyNaglowek = t->Active() && !t->IsEmpty() ? t->FieldByName(QStringLiteral("IDSPRAW")).AsInteger() : 0;
            nowa = Wczytywanie;
            return;
        }
        case DaneKontrolne:
            nowa = Wczytywanie;
            return;
        default:
            return;
        }
    } catch (const EAbort&) {
        // Its message was shown: the wizard stays where it was.
        nowa = strona;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmDyskWizQV.wzrdImportButtonBeforeNextClick"));
        nowa = strona;
    }
}

// Goes back along the pages that were really shown and undoes the work done on leaving them, so
// that going forward again starts from the same state.
void TfrmDyskWizQV::PrzedWstecz(int& nowa)
{
    const int strona = wzrdImport->currentIndex();
    // Withdraws the accepted matching in the reverse order of PrzedDalej: the marks first, then
    // the matching. The flag keeps it from being withdrawn twice.
    const auto jakStrona4 = [&] {
        if (m_dopasowanieWidoczne) {
            m_modul->OdznaczNiestandardowe();
            m_modul->WycofajDopasowanie();
            m_dopasowanieWidoczne = false;
        }
        nowa = Dopasowanie;
    };
    switch (strona) {
    case PodgladZbioru:
    case Bledy:
        WyczyscPozycjeBilansu();
        nowa = WyborZbioru;
        return;
    case Dopasowanie:
        nowa = SaZdarzenia() ? Bledy : WyborZbioru;
        return;
    case PozycjeBilansu:
        jakStrona4();
        return;
    case Sprawozdania:
        // Lifts the filter that wzrdImportPageChanged puts on when the reports page is shown.
        m_modul->UstawTylkoDopasowane(false);
        // Returning to the balance items keeps the matching; it is withdrawn on the step from
        // there to Dopasowanie.
        if (m_nowePozycje)
            nowa = PozycjeBilansu;
        else
            jakStrona4();
        return;
    case DaneKontrolne:
        nowa = WyborZbioru;
        return;
    case Wczytywanie:
        nowa = m_kontrolne ? DaneKontrolne : Sprawozdania;
        return;
    default:
        nowa = SaZdarzenia() ? Bledy : WyborZbioru;
        return;
    }
}

void TfrmDyskWizQV::PoDalej(bool koniec)
{
    if (!koniec) {
        // A click that ends on the first page, as unpacking does, leaves no earlier page to return
        // to.
        if (wzrdImport->currentIndex() == WyborZbioru)
            btnBack->hide();
        return;
    }
    // The last click loads into the database. The filter is lifted first, then the load runs, and
    // the closing message appears only if it returned true. EAbort passes quietly, while other
    // exceptions are reported.
    m_modul->UstawTylkoDopasowane(false);
    bool wynik = false;
    try {
        wynik = WczytajDoBazy();
    } catch (const EAbort&) {
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmDyskWizQV.WczytajDoBazy"));
    }
    if (wynik)
        PokazKomunikat(QStringLiteral("Wczytywanie zakończone"), 0x4);
}

void TfrmDyskWizQV::wzrdImportPageChanged(int strona)
{
    // Common defaults come first and the branches below correct them, so a new page gets an
    // enabled Next and no preview button unless it says otherwise.
    btnNext->setEnabled(true);
    btnPokazDbf->hide();
    if (strona != PozycjeBilansu && m_modul->qryBilPozI->Active())
        m_modul->qryBilPozI->Close();
    for (QLabel* e : EtykietyOpisu)
        e->setText(m_opisPliku);
    switch (strona) {
    case WyborZbioru:
        WyczyscPozycjeBilansu();
        btnPokazDbf->show();
        // Must follow the defaults above: it recognises the file again and sets Next to match the
        // result.
        FileEditChange();
        break;
    case PodgladZbioru:
        // A table that cannot be opened does not stop the page; the preview just stays closed.
        try {
            if (db::DataSet* d = m_zrodloDbf->dataSet(); d && !d->Active())
                d->Open();
        } catch (...) {
        }
        break;
    case PozycjeBilansu:
        // Closed and opened again so that the query runs anew for the items prepared last.
        m_modul->qryBilPozI->Close();
        m_modul->qryBilPozI->Open();
        break;
    case Sprawozdania: {
        m_modul->UstawTylkoDopasowane(true);
        db::SqlTable* t = m_modul->tblSprawozd;
        if (t->Active())
            t->Refresh();
        else
            t->Open();
        // With no report left after filtering there is nothing to load, so the road ends here
        // until the clerk goes back.
        btnNext->setEnabled(!t->IsEmpty());
        // Counts within this wizard's own part of the buffer, given by BufId; one row with a
        // negative ZDARZIMP is enough to show the label.
        QSqlQuery q = m_modul->DBi_QV()->exec(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND ZDARZIMP < 0"),
                                               {m_modul->BufId()});
        lblCzerwone->setVisible(q.next() && q.value(0).toInt() > 0);
        OdswiezAkcjeSprawozdania();
        // Units without a counterpart are never created here: the clerk is told which they are
        // and where to register or match them, on the page and, when nothing can be loaded, in a box.
        const QString bez = OpisJednostekBezOdpowiednika();
        lblBezOdpowiednika->setText(bez);
        lblBezOdpowiednika->setVisible(!bez.isEmpty());
        if (!bez.isEmpty() && t->IsEmpty())
            PokazKomunikat(QStringLiteral("Żadnego sprawozdania z bufora nie można wczytać do bazy.\r\n") + bez, 0x4);
        break;
    }
    case Wczytywanie:
        MemoPodsumowanie->setPlainText(OpisImportu());
        break;
    default:
        break;
    }
}

// ---- Operations --------------------------------------------------------------------------------

void TfrmDyskWizQV::WczytajPlik()
{
    KrokZPostepem krok(*this, QStringLiteral("Wczytywanie..."), [this](bool w) { UstawPrzyciski(w); });
    // Files other than XML go into the buffer through the module. Among the XML packages, those
    // with Czastkowe set go to the program's own package reader and the rest to the direct import.
    if (m_plik.Rodzaj != TWczytywanyPlik::PaczkaXML) {
        m_modul->WczytajDoBufora(m_nazwaRzeczywista, false, KatalogPlikow());
        return;
    }
    if (m_plik.Czastkowe) {
        WczytajPaczkeWlasna();
        return;
    }
    Pobierzbezporednio1Click();
}

void TfrmDyskWizQV::Rozpakuj()
{
    KrokZPostepem krok(*this, QStringLiteral("Rozpakowywanie..."), [this](bool w) { UstawPrzyciski(w); });
    m_typPodgladu.clear();
    const QString nazwa = m_nazwaRzeczywista;
    // Looks for ".Z" anywhere in the name, so "A.ZIP" and "a.z01" both count; other names skip the
    // unpacking and go on to the search for the member.
    if (nazwa.contains(QLatin1String(".Z"), Qt::CaseInsensitive))
        m_modul->RozpakujArchiwum(KatalogPlikow(), nazwa);
    // The header member: the archive's name with "dbf" after its full stop and "X" first; for a
    // public-debt archive "P" first and "X" fifth.
    const QString temp = m_modul->DBt_QV();
    const int kropka = int(nazwa.indexOf(u'.'));
    // For "ABCDE123.ZIP" the first name tried is "XBCDE123.dbf". If the folder has none, the
    // second is "PBCDX123.dbf", index 4 being the fifth character; the length test protects that
    // index.
    QString czlon = (kropka >= 0 ? nazwa.left(kropka + 1) : nazwa + u'.') + QStringLiteral("dbf");
    czlon[0] = u'X';
    QString sciezka = dbf::findFileAnyCase(temp, czlon);
    if (sciezka.isEmpty() && czlon.size() > 4) {
        czlon[0] = u'P';
        czlon[4] = u'X';
        sciezka = dbf::findFileAnyCase(temp, czlon);
    }
    // When neither name is found the last one built is passed on, and WybierzPlik leaves the
    // controls as they are if no such file exists.
    if (sciezka.isEmpty())
        sciezka = QDir(temp).filePath(czlon);
    WybierzPlik(sciezka);
}

// Follows the same order of cases as WczytajDoBazy, so the summary names the load that the last
// click will run. With at most one row selected it takes the type from the table's current record.
QString TfrmDyskWizQV::OpisImportu() const
{
    if (m_kontrolne)
        return QStringLiteral("Wczytanie danych kontrolnych");
    QString opis = QStringLiteral("Import informacji z pliku ") + m_nazwaPliku + QStringLiteral("\r\n") + m_opisPliku + QStringLiteral("\r\n");
    if (m_wszystkie)
        return opis + QStringLiteral("Wczytanie wszystkich sprawozdań w buforze ");
    if (m_wybrane.size() <= 1) {
        const db::SqlTable* t = m_modul->tblSprawozd;
        const QString typ = t->Active() && !t->IsEmpty() ? t->FieldByName(QStringLiteral("Typ1")).AsString() : QString();
        return opis + QStringLiteral("Wczytanie sprawozdania typu ") + typ;
    }
    return opis + QStringLiteral("Wczytanie wybranych sprawozdań ");
}

QList<int> TfrmDyskWizQV::WybraneSprawozdania() const
{
    QList<int> id;
    db::SqlTable* t = m_modul->tblSprawozd;
    if (!t->Active() || !GridSprawozdania->selectionModel())
        return id;
    QModelIndexList wiersze = GridSprawozdania->selectionModel()->selectedRows();
    // Qt does not promise the selected rows in grid order, so they are sorted to give the
    // identifiers from top to bottom.
    std::sort(wiersze.begin(), wiersze.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // The loop moves the table's cursor. It is put back afterwards because PrzedDalej reads the
    // current report right after this call.
    const db::Bookmark b = t->GetBookmark();
    for (const QModelIndex& w : wiersze) {
        // Grid rows count from 0 and records from 1: selected rows 4 and 1 are read as records 2
        // and 5.
        t->SetRecNo(w.row() + 1);
        id << t->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    }
    t->GotoBookmark(b);
    return id;
}

// Chooses the load by the members saved on the reports page: control data first, then the whole
// buffer, then several selected reports, and last the single current one.
bool TfrmDyskWizQV::WczytajDoBazy()
{
    if (m_kontrolne)
        return m_modul->WczytajDaneKontrolne();
    if (m_wszystkie)
        return m_modul->WczytajWszystkieDoBazy();
    if (m_wybrane.size() > 1)
        return m_modul->WczytajWybraneDoBazy(m_wybrane);
    db::SqlTable* t = m_modul->tblSprawozd;
    // The single load is given no identifier, so the table must first stand on the remembered
    // report; lifting the filter may have moved it. If the report cannot be found, nothing is
    // loaded.
    if (m_biezacyNaglowek && (!t->Active() || !t->Locate(QStringLiteral("IDSPRAW"), m_biezacyNaglowek)))
        return false;
    return m_modul->WczytajSprawozdanieDoBazy(false);
}

void TfrmDyskWizQV::PrzeliczBledy()
{
    KrokZPostepem krok(*this, QStringLiteral("Przeliczanie błędów..."), [this](bool w) { UstawPrzyciski(w); });
    try {
        m_modul->PrzeliczBledyBufora();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmDyskWizQV.PrzeliczBledy"));
    }
    // Done after an error as well, so the list shows whatever the recount managed to change.
    if (m_modul->tblSprawozd->Active())
        m_modul->tblSprawozd->Refresh();
}

void TfrmDyskWizQV::WczytajPaczkeWlasna()
{
    // The reader outlives the wizard; it reads into this wizard's buffer slice.
    if (!dtmUnArchXQV)
        dtmUnArchXQV = new TdtmUnArchXQV(QCoreApplication::instance());
    // Set before each read, because the shared reader may still point to the module of an earlier
    // wizard.
    dtmUnArchXQV->ModulImportu = m_modul.get();
    dtmUnArchXQV->WczytajPaczkeXml(m_nazwaRzeczywista, KatalogPlikow());
}

// ---- The opener --------------------------------------------------------------------------------

bool OtworzDyskWiz(const QString& plik)
{
    // Declared outside the block so that the form outlives the hourglass, which covers just the
    // building of the wizard.
    std::unique_ptr<TfrmDyskWizQV> forma;
    {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        forma = std::make_unique<TfrmDyskWizQV>(QApplication::activeWindow());
    }
    frmDyskWizQV = forma.get();
    UstawKreatorImportuDziala(true);
    // Runs on every way out of the function. The buffer's databases are restored while the form
    // still exists, and the global pointer is cleared before the form goes. The exception is
    // caught because one leaving the guard's destructor would end the program.
    const auto sprzatanie = qScopeGuard([&] {
        try {
            forma->Modul().PrzywrocBazyBufora();
        } catch (...) {
        }
        frmDyskWizQV = nullptr;
        UstawKreatorImportuDziala(false);
        forma.reset();
    });
    if (!plik.isEmpty()) {
        // A file that cannot be chosen does not stop the wizard; it opens on its first page for
        // the clerk to pick one.
        try {
            forma->WybierzPlik(plik);
        } catch (...) {
        }
    } else {
        // A file the outside program picked for the clerk.
        const QString wybrany = PlikWybranyProgramem();
        if (!wybrany.isEmpty())
            forma->WybierzPlik(wybrany);
    }
    return forma->exec() == QDialog::Accepted;
}
