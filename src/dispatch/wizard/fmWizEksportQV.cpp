// The export wizard's steps between the pages, the lists each page shows, the summary, the finish
// and the opener.

#include "fmWizEksportQV.h"

#include "dispatch/dmArchQV.h"
#include "dispatch/dmArch_ZNQV.h"
#include "dispatch/mail/dmPoczta.h"
#include "dispatch/xml/dmArchX.h"
#include "intake/wizard/MiejscaPlikow.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WizardNotebook.h"
#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <memory>

// Points at the running wizard but does not own it: OtworzWizEksport holds the object and sets
// this pointer, and the destructor clears it.
TfrmWizEksportQV* frmWizEksportQV = nullptr;

namespace fmWizEksportQV {

const QString kNapedCD =
    QStringLiteral("Jako dysk docelowy wybrałeś napęd CD-ROM") + u'\n' + QStringLiteral("Zapis archiwum na tym dysku nie jest możliwy!");
const QString kKatalogProgramu = QStringLiteral("Jako miejsce do zapisu docelowego wybrałeś jeden z katalogów programu") + u'\n' +
                                 QStringLiteral(" Zapis danych w tym miejscu nie jest możliwy!");
const QString kNiedostepny = QStringLiteral("Wybrany katalog nie istnieje lub nie można w nim zapisywać.");
const QString kZlyAdres = QStringLiteral("Niepoprawny adres odbiorcy");

// True only when the setting is on and a program path is filled in, since the FTP delivery has to
// start that program. A missing configuration counts as off.
bool PrzelacznikFTP()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    return k && k->EksportFTP && !k->ProgFTP.trimmed().isEmpty();
}

} // namespace fmWizEksportQV

using namespace fmWizEksportQV;

// A missing dataset, a closed one or an unknown field gives an empty string, so callers need no
// checks of their own before passing the year or period on.
QString TfrmWizEksportQV::PoleMemMain(const char* pole)
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active())
        return QString();
    db::Field* f = m->FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

TfrmWizEksportQV::TfrmWizEksportQV(QWidget* parent) : ui::Dialog(parent), m_sonda(&ZbadajNosnik)
{
    UtworzStrony();
    PodlaczListy();

    connect(wzrdEksport, &QStackedWidget::currentChanged, this, [this](int strona) { wzrdEksportPageChanged(strona); });
    // The two "before" hooks receive the proposed page by reference and may replace it. Loading
    // the data for a page is left to wzrdEksportPageChanged, which runs once the page has changed.
    wzrdEksport->OnButtonBeforeNextClick = [this](QObject*, bool, int& nowa) { wzrdEksportButtonBeforeNextClick(nowa); };
    wzrdEksport->OnButtonBeforeBackClick = [this](QObject*, int& nowa) { wzrdEksportButtonBeforeBackClick(nowa); };
    wzrdEksport->OnButtonNextClick = [this](QObject*, bool koniec) { wzrdEksportButtonNextClick(koniec); };
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(lsDirectory->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { lsDirectoryChange(); });
    connect(cbDrive, &TMiejscaPlikow::folderWybrany, this, [this](const QString& folder) { cbDriveChange(folder); });

    cbDrive->Odswiez();
    const QString start = cbDrive->Sciezka();
    lsDirectory->setRootIndex(m_katalogi->setRootPath(start));
    lsDirectory->setCurrentIndex(m_katalogi->index(start));
    wzrdEksport->setStartPage(Opcje);
    wzrdEksport->Loaded();
    // Called directly at the end of the constructor, because it sets controls that must exist by
    // then.
    FormShow();
}

TfrmWizEksportQV::~TfrmWizEksportQV()
{
    // The check keeps the destruction of one wizard from clearing a pointer that already refers to
    // another.
    if (frmWizEksportQV == this)
        frmWizEksportQV = nullptr;
}

void TfrmWizEksportQV::FormShow()
{
    m_nazwaPliku.clear();
    m_ftp = PrzelacznikFTP();
    UstawMedia(m_ftp);
    if (m_ftp) {
        // FTP fixes the export kind: button 3 is mapped by OdczytajOpcje to kind 2, one chosen QV,
        // so an FTP run passes through the WyborQV page. The group is disabled to keep it that
        // way.
        rbRodzajEksportu[3]->setChecked(true);
        rgRodzajEksportu->setEnabled(false);
        cbBestia->setChecked(false);
        // Hiding the box matters as well as unchecking it: the delivery step makes the BeSTi@ copy
        // only when the box is checked and not hidden.
        cbBestia->hide();
    } else {
        rgRodzajEksportu->setEnabled(true);
    }
}

void TfrmWizEksportQV::rgSposobWysylkiClick()
{
    // With no button checked the cast yields null and indexOf returns -1, which disables the group
    // just like a position above 1.
    const int i = int(rbSposobWysylki.indexOf(qobject_cast<QRadioButton*>(m_grupaSposobu->checkedButton())));
    rgRodzajEksportu->setEnabled(i == 0 || i == 1);
}

TdtmArchWspolny* TfrmWizEksportQV::ModulArchiwum() const
{
    // The casts give both branches the common base type, which the conditional operator needs. A
    // module that was not created comes back as null.
    return Is_ZN() ? static_cast<TdtmArchWspolny*>(dtmArch_ZNQV) : static_cast<TdtmArchWspolny*>(dtmArchQV);
}

QString TfrmWizEksportQV::TekstMedium() const
{
    for (QRadioButton* r : rbSposobWysylki)
        if (r->isChecked())
            return r->text();
    return QString();
}

void TfrmWizEksportQV::OdczytajOpcje()
{
    const QString medium = TekstMedium();
    // The medium is recognised by the button's caption, so changing a caption means changing these
    // literals too. Any other text, or no checked button, falls back to Dyskietka.
    m_sposob = medium == QLatin1String("Poczta internetowa") ? PocztaInternetowa
               : medium == QLatin1String("Serwer FTP")      ? SerwerFTP
                                                            : Dyskietka;
    // Maps the button's position to the export kind used everywhere else; the last two are
    // swapped, so the third button gives 3 and the fourth gives 2. With nothing checked the kind
    // stays 1.
    static const int kRodzajeEksportu[] = {0, 1, 3, 2};
    m_rodzajEksportu = 1;
    for (int i = 0; i < rbRodzajEksportu.size(); ++i)
        if (rbRodzajEksportu[i]->isChecked())
            m_rodzajEksportu = kRodzajeEksportu[i];
    int rodzaj = 0;
    for (int i = 0; i < rbRodzajSprawozdan.size(); ++i)
        if (rbRodzajSprawozdan[i]->isChecked())
            rodzaj = i;
    // Kind 5 has no button, so later positions move up by one: position 4 stays 4, position 5
    // becomes 6 and position 6 becomes 7. Kinds 6 and 7 are the XML packages, with types "W" and
    // "D".
    m_rodzajSprawozdan = rodzaj <= 4 ? rodzaj : rodzaj + 1;
    m_typ = m_rodzajSprawozdan == 6 ? QStringLiteral("W") : m_rodzajSprawozdan == 7 ? QStringLiteral("D") : QString();
}

// Depends on the options already read by OdczytajOpcje. For a package of one QV the name also
// depends on the current row of the unit list, so it is worked out again when the WyborQV page is
// left. Eksportuj derives the id in the same way; the two must stay in step, or the name shown
// would differ from the file written.
QString TfrmWizEksportQV::NazwaPlikuWysylki()
{
    if (m_rodzajSprawozdan == 6 || m_rodzajSprawozdan == 7) {
        if (!dmArchX)
            return QString();
        int idQv = 0;
        if (m_rodzajEksportu == 2 && dmArchX->rxqrVekObsEksp->Active() && !dmArchX->rxqrVekObsEksp->IsEmpty())
            idQv = dmArchX->rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).AsInteger();
        return QFileInfo(dmArchX->NazwaPlikuXml(m_typ, PoleMemMain("ROK"), PoleMemMain("OKRES"), idQv)).fileName();
    }
    TdtmArchWspolny* m = ModulArchiwum();
    return m ? m->NazwaArchiwum(m_rodzajSprawozdan) : QString();
}

QString TfrmWizEksportQV::WybranyKatalog() const
{
    const QModelIndex i = lsDirectory->currentIndex();
    // With no current row in the tree, the root of the model is taken as the choice.
    return i.isValid() ? m_katalogi->filePath(i) : m_katalogi->rootPath();
}

void TfrmWizEksportQV::UstawWybranyKatalog(const QString& folder)
{
    const QString f = QDir::cleanPath(folder);
    cbDrive->UstawNaFolder(f);
    // The tree's root is read back from cbDrive, so the place list has to be given the folder
    // before this line.
    lsDirectory->setRootIndex(m_katalogi->setRootPath(cbDrive->Sciezka()));
    lsDirectory->setCurrentIndex(m_katalogi->index(f));
    lsDirectoryChange();
}

void TfrmWizEksportQV::cbDriveChange(const QString& folder)
{
    lsDirectory->setRootIndex(m_katalogi->setRootPath(folder));
    lsDirectory->setCurrentIndex(m_katalogi->index(folder));
    // Called explicitly because the selection model stays silent when the current index does not
    // change, and the label would keep the old path.
    lsDirectoryChange();
}

void TfrmWizEksportQV::lsDirectoryChange()
{
    // The label joins the folder and the file name, so it goes stale when either changes; entering
    // the Katalog page refreshes it for a new name.
    lblKatalog->setText(QDir::toNativeSeparators(QDir(WybranyKatalog()).filePath(m_nazwaPliku)));
}

bool TfrmWizEksportQV::KatalogPrzyjety()
{
    const QString folder = WybranyKatalog();
    // Stored before the verdict, so a refused folder stays here until the next attempt overwrites
    // it. The wizard does not leave the page in the meantime.
    m_katalogDocelowy = folder;
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    QStringList programu;
    // Paths left blank in the configuration do no harm: KatalogWewnatrz answers false for an empty
    // folder.
    if (k)
        programu = {k->PathMain, k->PathData, k->PathArch, k->PathTemp};
    switch (OcenKatalog(folder, programu, m_sonda ? m_sonda(folder) : ZbadajNosnik(folder))) {
    case OcenaKatalogu::NapedCD:
        PokazKomunikat(kNapedCD);
        // The first place of the list stands for drive C.
        cbDrive->Odswiez();
        cbDrive->setCurrentIndex(0);
        lsDirectory->setRootIndex(m_katalogi->setRootPath(cbDrive->Sciezka()));
        lsDirectory->setCurrentIndex(m_katalogi->index(cbDrive->Sciezka()));
        return false;
    case OcenaKatalogu::KatalogProgramu:
        PokazKomunikat(kKatalogProgramu);
        // The selection goes back to the top of the current place, so pressing Next again does not
        // repeat the refused folder.
        lsDirectory->setCurrentIndex(m_katalogi->index(cbDrive->Sciezka()));
        return false;
    case OcenaKatalogu::Niedostepny:
        PokazKomunikat(kNiedostepny);
        return false;
    case OcenaKatalogu::Dobry:
        break;
    }
    return true;
}

// Undoes what entering the Przeglad page set up, and therefore runs on both Next and Back. Next is
// enabled again because an empty list had disabled it. For package kinds the archive module is
// reset as well.
void TfrmWizEksportQV::ZamknijPrzeglad()
{
    btnNext->setEnabled(true);
    if (m_rodzajSprawozdan == 6 || m_rodzajSprawozdan == 7) {
        if (dmArchX)
            dmArchX->Wyswietlanie = false;
    }
    if (TdtmArchWspolny* m = ModulArchiwum()) {
        m->rxqrSprawPlan->Close();
        m->UstawTylkoZatwierdzone(false);
        m->UstawWyswietlanie(false);
    }
}

void TfrmWizEksportQV::wzrdEksportButtonBeforeNextClick(int& nowa)
{
    switch (wzrdEksport->currentIndex()) {
    case Opcje:
        // The options must be read first: both the file name and the choice of page below are
        // built from them.
        OdczytajOpcje();
        m_nazwaPliku = NazwaPlikuWysylki();
        nowa = m_rodzajEksportu == 0 ? Powtorka : m_rodzajEksportu == 2 ? WyborQV : Katalog;
        break;
    case Powtorka:
        nowa = Katalog;
        break;
    case WyborQV:
        m_nazwaPliku = NazwaPlikuWysylki();
        // FTP skips the folder page and takes PathArch directly. It could not go through
        // KatalogPrzyjety, which refuses PathArch as one of the program's own folders.
        if (m_sposob == SerwerFTP) {
            const TKonfiguracja* k = KonfiguracjaSzkieletu();
            m_katalogDocelowy = k ? k->PathArch : QString();
            nowa = Przeglad;
        }
        break;
    case Katalog:
        nowa = KatalogPrzyjety() ? Przeglad : Katalog;
        break;
    case Poczta:
        m_odbiorca = edDo->text().trimmed();
        // The only condition is an "@" in the trimmed text. Without it the field is emptied and
        // the wizard stays on the page.
        if (!m_odbiorca.contains(u'@')) {
            PokazKomunikat(kZlyAdres);
            edDo->clear();
            m_odbiorca.clear();
            nowa = Poczta;
        } else {
            nowa = Przeglad;
        }
        break;
    case Przeglad:
        ZamknijPrzeglad();
        break;
    default:
        break;
    }
    // Kept after the switch so that it covers each branch that chose Katalog: mail needs an
    // address instead of a folder. For example, kind 1 sent by mail goes from Opcje to Poczta.
    if (nowa == Katalog && m_sposob == PocztaInternetowa)
        nowa = Poczta;
}

void TfrmWizEksportQV::wzrdEksportButtonBeforeBackClick(int& nowa)
{
    switch (wzrdEksport->currentIndex()) {
    case Powtorka:
    case WyborQV:
        nowa = Opcje;
        break;
    case Katalog:
    case Poczta:
        // Mirrors the forward path: kind 0 came through Powtorka, kind 2 through WyborQV, and the
        // others straight from Opcje.
        nowa = m_rodzajEksportu == 0 ? Powtorka : m_rodzajEksportu == 2 ? WyborQV : Opcje;
        break;
    case Przeglad:
        // An FTP run has seen neither the folder nor the address page, so it returns to WyborQV.
        nowa = m_sposob == Dyskietka ? Katalog : m_sposob == PocztaInternetowa ? Poczta : WyborQV;
        ZamknijPrzeglad();
        break;
    default:
        break;
    }
}

// The same sources serve both modules, so they are pointed again each time WyborQV is entered, in
// case the report kind has changed between a package and an archive.
void TfrmWizEksportQV::PodlaczSiatki()
{
    const bool xml = m_rodzajSprawozdan == 6 || m_rodzajSprawozdan == 7;
    if (xml && dmArchX) {
        m_srcQV->setDataSet(dmArchX->rxqrVekObsEksp);
        m_srcSprQV->setDataSet(dmArchX->rxqrSprawozdEksp);
    } else if (TdtmArchWspolny* m = ModulArchiwum()) {
        m_srcQV->setDataSet(m->rxqrVekObsEksp);
        m_srcSprQV->setDataSet(m->rxqrSprawozdEksp);
    }
}

// Queries run on entering a page, not on leaving the one before, so going back, changing an option
// and coming forward again shows fresh data.
void TfrmWizEksportQV::wzrdEksportPageChanged(int strona)
{
    const bool xml = m_rodzajSprawozdan == 6 || m_rodzajSprawozdan == 7;
    TdtmArchWspolny* m = ModulArchiwum();
    const QString rok = PoleMemMain("ROK");
    const QString okres = PoleMemMain("OKRES");
    switch (strona) {
    case Powtorka:
        if (m) {
            m->WybierzWysylki(m_rodzajSprawozdan);
            m_srcWysylki->setDataSet(m->rxqrZdarzenEksp);
            m_srcSprWysylki->setDataSet(m->rxqrZdarzenSpr);
        }
        break;
    case WyborQV:
        if (xml) {
            if (dmArchX) {
                dmArchX->WybierzJednostki(m_typ, rok, okres);
                dmArchX->WybierzSprawozdania(m_typ, rok, -1, okres);
            }
        } else if (m) {
            m->WybierzJednostki(m_rodzajEksportu);
            m->WybierzSprawozdania(m_rodzajEksportu, m_rodzajSprawozdan);
        }
        PodlaczSiatki();
        break;
    case Katalog:
        lsDirectoryChange();
        break;
    case Poczta:
        edZalacznik->setText(m_nazwaPliku);
        edTematPliku->setText(m_nazwaPliku);
        if (dtmPoczta)
            edDo->setText(dtmPoczta->AdresOdbiorcy());
        memTresc->setPlainText(QStringLiteral("Pliki z danymi ze sprawozdań kwartalnych"));
        if (db::DataSet* p = dtmMainQV ? dtmMainQV->rxqrParams() : nullptr) {
            if (!p->Active())
                p->Open();
            if (db::Field* f = p->FindField(QStringLiteral("MailAdr")))
                edOd->setText(f->AsString());
        }
        break;
    case Przeglad: {
        db::DataSet* lista = nullptr;
        if (xml) {
            if (dmArchX) {
                int idQv = 0;
                if (m_rodzajEksportu == 2 && dmArchX->rxqrVekObsEksp->Active() && !dmArchX->rxqrVekObsEksp->IsEmpty())
                    idQv = dmArchX->rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).AsInteger();
                dmArchX->Wyswietlanie = true;
                dmArchX->WybierzSprawozdania(m_typ, rok, idQv, okres);
                lista = dmArchX->rxqrSprawozdEksp;
            }
        } else if (m) {
            // Both flags are set before the queries below, and ZamknijPrzeglad clears them when
            // the page is left.
            m->UstawTylkoZatwierdzone(true);
            m->UstawWyswietlanie(true);
            // For kind 2 an open unit list is left alone, because its current row is the choice
            // made on the WyborQV page; it is queried only if it was closed.
            if (m_rodzajEksportu != 2 || !m->rxqrVekObsEksp->Active())
                m->WybierzJednostki(m_rodzajEksportu);
            m->OtworzPlanOkresu();
            m->WybierzSprawozdaniaOkresu(m_rodzajEksportu, m_rodzajSprawozdan);
            lista = m->rxqrSprawozdEksp;
        }
        m_srcSprQV->setDataSet(lista);
        const bool pusta = !lista || !lista->Active() || lista->IsEmpty();
        lblBrakSprawozdan->setVisible(pusta);
        // An empty or unopened list blocks Next, so a run with nothing to send cannot reach the
        // final page.
        btnNext->setEnabled(!pusta);
        break;
    }
    case Wysylka:
        memPodsumowanie->setPlainText(Podsumowanie());
        break;
    default:
        break;
    }
}

// Built from the stored fields, not from the controls, so it shows what the run will use. Report
// kinds other than 0, 1 and 4 get no line of their own.
QString TfrmWizEksportQV::Podsumowanie() const
{
    QString t;
    if (m_sposob == PocztaInternetowa)
        t = QStringLiteral("Wysyłka pocztą internetową do odbiorcy: ") + m_odbiorca;
    else if (m_sposob == Dyskietka)
        t = QStringLiteral("Wysyłka na dyskietkę do katalogu: ") + QDir::toNativeSeparators(m_katalogDocelowy);
    else
        t = QStringLiteral("Wysyłka na serwer FTP ");
    t += u'\n';
    if (m_rodzajSprawozdan == 0)
        t += QStringLiteral("Sprawozdania podstawowe\n");
    else if (m_rodzajSprawozdan == 1)
        t += QStringLiteral("Sprawozdania RB50 i RBZZ\n");
    else if (m_rodzajSprawozdan == 4)
        t += QStringLiteral("Sprawozdania bilansowe\n");
    switch (m_rodzajEksportu) {
    case 0:
        t += QStringLiteral("Powtórka poprzedniej wysyłki");
        break;
    case 1:
        t += QStringLiteral("Wysyłka wszystkich zatwierdzonych sprawozdań");
        break;
    case 2:
        t += QStringLiteral("Wysyłka sprawozdań dla wybranej QV");
        break;
    default:
        t += QStringLiteral("Wysyłka sprawozdań jeszcze nie wysłanych");
        break;
    }
    t += QStringLiteral("\nNazwa wysyłanego pliku: ") + m_nazwaPliku;
    if (Is_ZN() && dtmArch_ZNQV && !dtmArch_ZNQV->RegonPoprawny())
        t += QStringLiteral("\nUWAGA!\nBrak poprawnego REGONU. Zamiast numeru REGON w nazwach plików znajdą się kody GUS. "
                            "Mogą wystąpić problemy z importem pliku.");
    return t;
}

void TfrmWizEksportQV::UstawPrzyciski(bool wlaczone)
{
    btnNext->setEnabled(wlaczone);
    btnBack->setEnabled(wlaczone);
    btnCancel->setEnabled(wlaczone);
}

void TfrmWizEksportQV::wzrdEksportButtonNextClick(bool koniec)
{
    // The hook is called for ordinary steps too; only the last page starts the shipment.
    if (!koniec)
        return;
    // Blocked for the whole run, so that a click handled meanwhile cannot start a second shipment
    // or change the page. Both ways out enable the buttons again.
    UstawPrzyciski(false);
    try {
        // The result is not used here: a run that returns false has already shown its message, and
        // the dialog closes just as after a success. Only an exception keeps it open.
        WykonajWysylke();
    } catch (...) {
        // The run ends without its closing messages (the shipment dropped); the wizard stays open.
        UstawPrzyciski(true);
        ZglosWyjatek(QStringLiteral("TfrmWizEksportQV.WykonajWysylke"));
        return;
    }
    UstawPrzyciski(true);
    accept();
}

void TfrmWizEksportQV::SpeedButton1Click()
{
    ShowHelp(QStringLiteral("2.5 Wysyłanie danych z programu (eksport danych)"));
}

// Returns true when the wizard was finished and false when it was cancelled or the user lacks the
// right. True does not mean that the shipment succeeded.
bool OtworzWizEksport()
{
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Wysyłka")))
        return false;
    // Each flag keeps the answer of its module's creation call, so after a failure halfway only
    // the modules that reported true are released.
    bool arch = false, archZn = false, archX = false, poczta = false;
    int wynik = QDialog::Rejected;
    // The modules are let go in the reverse order of their making, whichever way the wizard ends.
    const auto zwolnij = [&] {
        if (poczta)
            ZwolnijModulPoczta();
        if (archX)
            ZwolnijModulArchX();
        if (archZn)
            ZwolnijModulArch_ZN();
        if (arch)
            ZwolnijModulArch();
    };
    try {
        // Declared inside the try block so that the window is destroyed before zwolnij runs, on
        // the normal way out and during an exception alike. Its grids are bound to the modules'
        // datasets and must not outlive them.
        std::unique_ptr<TfrmWizEksportQV> okno;
        {
            // The inner block ends the life of the cursor object before exec, so the hourglass
            // covers only the preparation and not the dialog itself.
            TZapiszKursor kursor;
            kursor.UstawKlepsydre();
            arch = UtworzModulArch();
            archZn = UtworzModulArch_ZN();
            archX = UtworzModulArchX();
            poczta = UtworzModulPoczta();
            okno = std::make_unique<TfrmWizEksportQV>(QApplication::activeWindow());
        }
        frmWizEksportQV = okno.get();
        wynik = okno->exec();
    } catch (...) {
        zwolnij();
        throw;
    }
    zwolnij();
    return wynik != QDialog::Rejected;
}
