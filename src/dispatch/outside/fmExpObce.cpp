// The window of the outside-systems export: its pages and shared controls, the grid with the
// markers' colours, the four exports and the opener.

#include "fmExpObce.h"

#include "DaneExpObce.h"
#include "OkresyExpObce.h"
#include "PlikiExpObce.h"
#include "fmFiltrQV.h"

#include "dispatch/xml/dmArchX.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/fmCzekajObliczenia.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/dbf/Dbf.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

// Points at the window while OtworzExpObce runs it modally and goes back to null on both ways out.
// It does not own the window; the unique_ptr in OtworzExpObce does.
TfrmExpObce* frmExpObce = nullptr;

namespace fmExpObce_cpp {

const QString kCzekaj = QStringLiteral("Proszę czekać - trwa generowanie plików do eksportu");
const QString kKatalog = QStringLiteral("Katalog plików wynikowych nie istnieje lub nie można w nim zapisywać.");
const QString kLista = QStringLiteral("Lista jednostek może zawierać tylko identyfikatory jednostek (liczby) rozdzielone przecinkami.");
// The TSOFT template, looked for in the program's data folder whatever the case of its letters.
const QString kSzablon = QStringLiteral("Obroty.DBF");

// Cell colours of the export rows.
const QColor kBrakEksportu(0xFF, 0x0F, 0x04);
const QColor kBrakIdentyfikatora(0xFF, 0x40, 0x40);
const QColor kZeroweKwoty(0xFF, 0xBB, 0xBB);

// Sums are kept as whole grosze and divided only here, for display: 123456 grosze is passed on as
// 1234.56.
QString TekstZlotych(qint64 grosze)
{
    return KwotaPolska(double(grosze) / 100.0);
}

// Null as long as there is no main data module; UstawOkresy then falls back to periods without
// names.
db::Connection* Baza()
{
    return dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
}

// Columns for the rows of the OTAGO, PK and TSOFT exports. Field names tie each column to
// memSpraw, and the colour handler in UtworzUklad compares some of the same names as text, so a
// renamed field has to be changed in both places.
QList<ui::GridColumn> KolumnySpraw()
{
    const auto k = [](const char* pole, const char* tytul, int szerokosc) {
        return ui::GridColumn::of(QString::fromLatin1(pole), QString::fromUtf8(tytul), szerokosc, true);
    };
    return {k("URZAD", "Nazwa", 142),  k("ID_QV", "Identyfikator", -1), k("ID_OBCY", "Identyf. OTAGO", 80),
            k("D_EXP", "D", 17),       k("W_EXP", "W", 17),             k("SUMD1", "", -1),
            k("SUMD2", "", -1),        k("SUMW1", "", -1),              k("SUMW2", "", -1),
            k("Dochody", "Dochody", 105), k("Wydatki", "Wydatki", 103), k("D1", "Dp", -1),
            k("D2", "Da", 19),         k("W1", "Wp", -1),               k("W2", "Wa", 22),
            k("DZIAL", "", -1),        k("ROZDZIAL", "", -1),           k("PAR", "", -1),
            k("PAR4", "", -1),         k("ID_RACHUNKU", "", -1),        k("CZAST", "", -1)};
}

// Columns for the Sigid rows. The key and partial-sum fields share one width of -1 and have no
// title; only the two amounts get a title and a width of their own.
QList<ui::GridColumn> KolumnySprawozd()
{
    QList<ui::GridColumn> k;
    for (const char* pole : {"ID_QV", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "SUMD1", "SUMD2", "SUMW1", "SUMW2"})
        k << ui::GridColumn::of(QString::fromLatin1(pole), QString(), -1, true);
    k << ui::GridColumn::of(QStringLiteral("Dochody"), QStringLiteral("Dochody"), 105, true)
      << ui::GridColumn::of(QStringLiteral("Wydatki"), QStringLiteral("Wydatki"), 103, true);
    return k;
}

// The marker fields, which the grid draws in a larger font.
bool Znacznik(const QString& pole)
{
    static const QStringList znaczniki{"D1", "D2", "W1", "W2", "D_EXP", "W_EXP"};
    return znaczniki.contains(pole);
}

} // namespace fmExpObce_cpp

using namespace fmExpObce_cpp;

// Reads a field of the current row of the main table. No table, a closed table and an unknown
// field all give an empty string, so callers can't tell them apart, and a number taken from the
// result becomes 0.
QString TfrmExpObce::PoleMemMain(const char* pole)
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active())
        return QString();
    db::Field* f = m->FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

// The order matters: the data sources need the tables of m_dane, UstawOkresy fills controls that
// UtworzUklad makes, and the page handler needs both.
TfrmExpObce::TfrmExpObce(QWidget* parent)
    : ui::Dialog(parent), m_dane(new TDaneExpObce(this)), m_sonda(&ZbadajNosnik)
{
    setObjectName(QStringLiteral("frmExpObce"));
    setWindowTitle(QStringLiteral("Eksport danych do innych systemów"));
    m_srcSpraw = new db::DataSource(m_dane->memSpraw, this);
    m_srcSprawozd = new db::DataSource(m_dane->memSprawozd, this);
    UtworzUklad();
    UstawOkresy();
    // The signal is connected after the tabs are added, so the first page never announces itself
    // and its state has to be set by hand.
    StronaZmieniona(pcStrony->currentIndex());
}

TfrmExpObce::~TfrmExpObce()
{
    // The grid lets go of the tables before they go.
    GridSpraw->setDataSource(nullptr);
}

// Builds one page: its own fields, if it has any, then the "Wykonaj" button. PK and TSOFT have no
// fields of their own. The button is stored under the page number, so Strona must keep matching
// the size of btnWykonaj.
QWidget* TfrmExpObce::UtworzStrone(Strona strona)
{
    auto* w = new QWidget(pcStrony);
    auto* uklad = new QVBoxLayout(w);
    if (strona == Otago) {
        auto* pola = new QFormLayout;
        edKatZad = new QLineEdit(w);
        edKatZad->setObjectName(QStringLiteral("edKatZad"));
        edNrDow = new QLineEdit(w);
        edNrDow->setObjectName(QStringLiteral("edNrDow"));
        pola->addRow(QStringLiteral("Kategoria zadania"), edKatZad);
        pola->addRow(QStringLiteral("Numer dowodu"), edNrDow);
        uklad->addLayout(pola);
    } else if (strona == Sigid) {
        auto* lista = new QHBoxLayout;
        btnFiltrQV = new QPushButton(QStringLiteral("FiltrQV"), w);
        edQV = new QLineEdit(w);
        edQV->setObjectName(QStringLiteral("edQV"));
        edQV->setReadOnly(true);
        lista->addWidget(btnFiltrQV);
        lista->addWidget(edQV, 1);
        uklad->addLayout(lista);
        connect(btnFiltrQV, &QPushButton::clicked, this, &TfrmExpObce::FiltrQVClick);
    }
    uklad->addStretch();
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    btnWykonaj[strona] = new QPushButton(QStringLiteral("Wykonaj"), w);
    przyciski->addWidget(btnWykonaj[strona]);
    uklad->addLayout(przyciski);
    return w;
}

void TfrmExpObce::UtworzUklad()
{
    pcStrony = new QTabWidget(this);
    // Tabs must be added in the order of Strona, because the tab index is compared directly with
    // its values, for example Sigid with 3.
    pcStrony->addTab(UtworzStrone(Otago), QStringLiteral("Eksport OTAGO"));
    pcStrony->addTab(UtworzStrone(PK), QStringLiteral("Eksport PK"));
    pcStrony->addTab(UtworzStrone(Tsoft), QStringLiteral("Eksport TSOFT"));
    pcStrony->addTab(UtworzStrone(Sigid), QStringLiteral("Sigid"));
    // Connected only after the tabs are in: adding the first one changes the current index, and
    // the handler would then use pnSumy, lblDataPlik and the grid before they exist.
    connect(pcStrony, &QTabWidget::currentChanged, this, &TfrmExpObce::StronaZmieniona);
    connect(btnWykonaj[Otago], &QPushButton::clicked, this, [this] { WykonajOtago(); });
    connect(btnWykonaj[PK], &QPushButton::clicked, this, [this] { WykonajPK(); });
    connect(btnWykonaj[Tsoft], &QPushButton::clicked, this, [this] { WykonajTsoft(); });
    connect(btnWykonaj[Sigid], &QPushButton::clicked, this, [this] { WykonajSigid(); });

    rgJednostki = new QGroupBox(QStringLiteral("Jednostki"), this);
    rbWszystkie = new QRadioButton(QStringLiteral("Wszystkie"), rgJednostki);
    rbAktualna = new QRadioButton(QStringLiteral("Aktualna"), rgJednostki);
    rbWszystkie->setChecked(true);
    auto* jednostki = new QVBoxLayout(rgJednostki);
    jednostki->addWidget(rbWszystkie);
    jednostki->addWidget(rbAktualna);

    auto* okresy = new QGroupBox(QStringLiteral("Okresy sprawozdawcze: "), this);
    auto* ukladOkresow = new QFormLayout(okresy);
    EdODo = new QLineEdit(okresy);
    EdODo->setObjectName(QStringLiteral("EdODo"));
    EdODo->setReadOnly(true);
    cbOOd = new QComboBox(okresy);
    cbOOd->setObjectName(QStringLiteral("cbOOd"));
    ukladOkresow->addRow(QStringLiteral("Aktualny"), EdODo);
    ukladOkresow->addRow(QStringLiteral("Poprzedni"), cbOOd);

    auto* pliki = new QFormLayout;
    lblDataPlik = new QLabel(QStringLiteral("Data do nazwy pliku"), this);
    edDataPlik = new QDateEdit(this);
    edDataPlik->setObjectName(QStringLiteral("edDataPlik"));
    edDataPlik->setDisplayFormat(kFormatDatyPolskiej);
    edDataPlik->setCalendarPopup(true);
    pliki->addRow(lblDataPlik, edDataPlik);
    edPath = new QLineEdit(this);
    edPath->setObjectName(QStringLiteral("edPath"));
    pliki->addRow(QStringLiteral("Ścieżka do plików wynikowych"), edPath);

    gbNazwaPliku = new QGroupBox(QStringLiteral("Nazwa pliku"), this);
    auto* nazwy = new QFormLayout(gbNazwaPliku);
    edFD = new QLineEdit(gbNazwaPliku);
    edFD->setReadOnly(true);
    edFW = new QLineEdit(gbNazwaPliku);
    edFW->setReadOnly(true);
    nazwy->addRow(QStringLiteral("[DOCHODY]"), edFD);
    nazwy->addRow(QStringLiteral("[WYDATKI]"), edFW);
    // Stays hidden until PokazNazwy has names to show.
    gbNazwaPliku->hide();

    pnSumy = new QGroupBox(QStringLiteral("Sumy dla cząstkowych"), this);
    auto* sumy = new QFormLayout(pnSumy);
    sDoch = new QLineEdit(pnSumy);
    sDoch->setReadOnly(true);
    sDoch->setAlignment(Qt::AlignRight);
    sWyd = new QLineEdit(pnSumy);
    sWyd->setReadOnly(true);
    sWyd->setAlignment(Qt::AlignRight);
    sumy->addRow(QStringLiteral("Suma dochodów"), sDoch);
    sumy->addRow(QStringLiteral("Suma wydatków"), sWyd);
    // Shown only by a successful OTAGO export and hidden again at every change of page.
    pnSumy->hide();

    GridSpraw = new ui::DataGrid(this);
    GridSpraw->setObjectName(QStringLiteral("GridSpraw"));
    // The rows are results that the file writers read from the same tables, so the grid must not
    // let them be edited.
    GridSpraw->setOptions(GridSpraw->options() & ~ui::GridOptions(ui::GridOption::Editing));
    // Called for each cell drawn. Only rows of memSpraw are coloured: with the Sigid table in the
    // grid the handler returns at once, as it does for a row outside the table.
    GridSpraw->OnGetCellParams = [this](ui::DataGrid& g, db::Field* f, int wiersz, ui::CellParams& p, bool zaznaczony) {
        db::DataSet* t = g.dataSet();
        if (!f || !t || t != m_dane->memSpraw || wiersz < 0 || wiersz >= t->RecordCount())
            return;
        const QString pole = f->FieldName();
        if (Znacznik(pole))
            p.font.setPointSize(12);
        // The font is set before this test and the colours after it, so a selected row keeps its
        // large markers but shows the selection's own background.
        if (zaznaczony)
            return;
        // Takes the value from the row being drawn, which is usually not the current row of the
        // table. Trimming makes an identifier of spaces count as missing.
        const QString wartosc = t->valueAt(wiersz, f->Index()).toString().trimmed();
        if ((pole == QLatin1String("D_EXP") || pole == QLatin1String("W_EXP")) && wartosc == TDaneExpObce::kNie)
            p.background = kBrakEksportu;
        else if (pole == QLatin1String("ID_OBCY") && wartosc.isEmpty())
            p.background = kBrakIdentyfikatora;
        else if ((pole == QLatin1String("Dochody") || pole == QLatin1String("Wydatki")) &&
                 GroszeExpObce(t->valueAt(wiersz, f->Index())) == 0)
            p.background = kZeroweKwoty;
    };
    GridSpraw->hide();

    btnZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    auto* gora = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    lewa->addWidget(pcStrony);
    lewa->addLayout(pliki);
    gora->addLayout(lewa, 1);
    auto* prawa = new QVBoxLayout;
    prawa->addWidget(rgJednostki);
    prawa->addWidget(okresy);
    prawa->addWidget(gbNazwaPliku);
    prawa->addWidget(pnSumy);
    prawa->addStretch();
    gora->addLayout(prawa);
    auto* dol = new QHBoxLayout;
    dol->addStretch();
    dol->addWidget(btnZamknij);
    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(gora);
    uklad->addWidget(GridSpraw, 1);
    uklad->addLayout(dol);
    resize(900, 620);
}

// Fills the period controls, the file date and the output folder from the main table's current row
// and the configuration. It runs once, from the constructor, so the values are those of the moment
// the window was opened.
void TfrmExpObce::UstawOkresy()
{
    const QString rok = PoleMemMain("ROK");
    const QString okres = PoleMemMain("OKRES");
    db::Connection* baza = Baza();
    // The fallback for a missing connection: period number 0 and no names. With a connection it is
    // replaced below by the real list.
    OkresyExpObce okresy = WyznaczOkresyExpObce(0, rok, {});
    QString nazwa;
    if (baza) {
        const QMap<QString, QString> nazwy = NazwyOkresow(baza);
        nazwa = nazwy.value(okres);
        okresy = WyznaczOkresyExpObce(NumerOkresu(baza, okres), rok, nazwy);
    }
    EdODo->setText(nazwa + QLatin1Char(' ') + rok);
    cbOOd->clear();
    // The text is for the user, while the code goes in as item data, which Wybor reads back. The
    // two lists must therefore run in parallel.
    for (qsizetype i = 0; i < okresy.poprzednie.size(); ++i)
        cbOOd->addItem(okresy.poprzednie[i], okresy.kodyPoprzednich[i]);
    cbOOd->setCurrentIndex(0);
    // Only a proposal: the end of the period, which the user may change before an export.
    edDataPlik->setDate(KoniecOkresu(rok, okres));
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    edPath->setText(k ? QDir::toNativeSeparators(k->PathArch) : QString());
}

// Adapts the window to the page. TSOFT names its files by period and not by date, so the date
// field is hidden there. The partial sums are hidden even on a return to OTAGO and come back only
// with a new export.
void TfrmExpObce::StronaZmieniona(int strona)
{
    pnSumy->hide();
    const bool tsoft = strona == Tsoft;
    lblDataPlik->setVisible(!tsoft);
    edDataPlik->setVisible(!tsoft);
    PokazWiersze(strona == Sigid);
}

// Switches the grid between the two tables. Source and columns are set only when the table really
// changes, so a second export on the same page leaves the columns alone. The grid stays hidden
// until an export has been run.
void TfrmExpObce::PokazWiersze(bool sigid)
{
    db::DataSource* zrodlo = sigid ? m_srcSprawozd : m_srcSpraw;
    if (GridSpraw->dataSource() != zrodlo) {
        GridSpraw->setDataSource(zrodlo);
        GridSpraw->setColumns(sigid ? KolumnySprawozd() : KolumnySpraw());
    }
    GridSpraw->setVisible(m_wykonany);
}

void TfrmExpObce::FiltrQVClick()
{
    // The answer replaces the whole earlier list; the picker returns an empty string on Cancel,
    // which clears the field.
    edQV->setText(OtworzFiltrQV(this));
}

// Collects the choices that are common to the exports. The unit list is not filled here;
// WykonajSigid adds it from edQV.
WyborExpObce TfrmExpObce::Wybor() const
{
    WyborExpObce w;
    w.rok = PoleMemMain("ROK");
    w.okres = PoleMemMain("OKRES");
    // With nothing in the combo box the item data is invalid and this becomes an empty string.
    w.okresPoprzedni = cbOOd->currentData().toString();
    w.aktualna = rbAktualna->isChecked();
    w.idQvAktualnej = PoleMemMain("ID_QV").toInt();
    return w;
}

// Callers treat an empty result as "stop": the message has been shown by then, so they return
// without one of their own.
QString TfrmExpObce::KatalogWynikowy()
{
    const QString folder = QDir::fromNativeSeparators(edPath->text().trimmed());
    // The archives folder is the program's own and may not have been made yet, as the archive
    // writer makes it on its first shipment; any other folder must be there already.
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // Both paths are cleaned before they are compared, so "C:/Arch/" and "C:\Arch" typed on
    // Windows count as the same folder.
    if (k && !folder.isEmpty() && !k->PathArch.isEmpty() &&
        QDir::cleanPath(folder) == QDir::cleanPath(QDir::fromNativeSeparators(k->PathArch)) && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
    // An empty path is never handed to the probe. Whatever the default answer holds, the function
    // then returns an empty string.
    const TNosnikKatalogu n = folder.isEmpty() ? TNosnikKatalogu{} : m_sonda(folder);
    if (!n.istnieje || !n.zapisywalny || n.tylkoDoOdczytu) {
        PokazKomunikat(kKatalog);
        return QString();
    }
    return folder;
}

void TfrmExpObce::PokazNazwy(const QString& dochody, const QString& wydatki)
{
    edFD->setText(dochody);
    edFW->setText(wydatki);
    gbNazwaPliku->show();
}

// Runs the work synchronously, so the callers' lambdas may capture locals by reference. True means
// only that nothing was thrown: work that returns early also counts as success, which is why
// WykonajSigid keeps a flag of its own.
bool TfrmExpObce::Eksport(const QString& funkcja, const std::function<void()>& praca)
{
    // The exception is held here so that the grid is refreshed and the wait window closed before
    // the error box appears.
    std::exception_ptr blad;
    PokazCzekajObliczenia(kCzekaj);
    try {
        praca();
    } catch (...) {
        blad = std::current_exception();
    }
    // The rows computed so far stay in the grid.
    m_wykonany = true;
    PokazWiersze(pcStrony->currentIndex() == Sigid);
    UkryjCzekajObliczenia();
    if (!blad)
        return true;
    // Rethrown to sort it by type: a BladPlikuExpObce carries text meant for the user, while
    // anything else gets a general message.
    try {
        std::rethrow_exception(blad);
    } catch (const BladPlikuExpObce& e) {
        ZglosBlad(funkcja, e.Tekst(), false, QString(), true);
    } catch (...) {
        ZglosBlad(funkcja, QStringLiteral("Eksport nie powiódł się."), true, QString(), true);
    }
    return false;
}

// Expects the rows to have been computed already, since it only reads m_dane. The line settings
// come by value because the separator is filled in here, for OTAGO and PK alike.
void TfrmExpObce::ZapiszTeksty(const QString& folder, const QDate& data, LinieExpObce linie)
{
    // The decimal sign follows the program's default locale, for example a comma under Polish
    // settings.
    linie.separator = QLocale().decimalPoint().at(0);
    // Until Zatwierdz succeeds, any exception leaves through this object's destructor, which
    // removes the temporary files.
    TZestawPlikow pliki(folder);
    QStringList rdzenie;
    for (QChar rodzaj : {QChar(u'D'), QChar(u'W')}) {
        // The stem for 31 March 2024 is "D310324_" for incomes and "W310324_" for expenditures;
        // PlikiTekstoweExpObce builds the full names from it.
        rdzenie << rodzaj + data.toString(QStringLiteral("ddMMyy")) + u'_';
        for (const auto& [nazwa, tresc] : PlikiTekstoweExpObce(*m_dane, rodzaj, rdzenie.last(), linie))
            pliki.Zapisz(nazwa, tresc);
    }
    // Called once, after both kinds are written, so incomes are never put in place without
    // expenditures.
    pliki.Zatwierdz();
    PokazNazwy(rdzenie[0], rdzenie[1]);
}

// The typed texts and the folder are checked before anything is computed, so a refused export
// leaves the grid and earlier files untouched.
bool TfrmExpObce::WykonajOtago()
{
    for (const auto& [opis, pole] : {std::pair{QStringLiteral("Kategoria zadania"), edKatZad},
                                     std::pair{QStringLiteral("Numer dowodu"), edNrDow}}) {
        const QString blad = SprawdzTekstExpObce(opis, pole->text());
        if (!blad.isEmpty()) {
            PokazKomunikat(blad);
            return false;
        }
    }
    const QString folder = KatalogWynikowy();
    if (folder.isEmpty())
        return false;
    const WyborExpObce wybor = Wybor();
    const QDate data = edDataPlik->date();
    return Eksport(QStringLiteral("TfrmExpObce.WykonajOtago"), [&] {
        // Must come first: the files and the sums below are both taken from the rows it computes.
        m_dane->LiczOtago(Baza(), wybor);
        LinieExpObce linie;
        linie.kategoria = edKatZad->text();
        linie.numer = edNrDow->text();
        ZapiszTeksty(folder, data, linie);
        // Reached only when the files are in place, because a failure above leaves the lambda by
        // exception.
        sDoch->setText(TekstZlotych(m_dane->SumaCzastkowych(u'D')));
        sWyd->setText(TekstZlotych(m_dane->SumaCzastkowych(u'W')));
        pnSumy->show();
    });
}

// Works like the OTAGO export, but without typed texts or partial sums; the pk flag selects the
// other line layout.
bool TfrmExpObce::WykonajPK()
{
    const QString folder = KatalogWynikowy();
    if (folder.isEmpty())
        return false;
    const WyborExpObce wybor = Wybor();
    const QDate data = edDataPlik->date();
    return Eksport(QStringLiteral("TfrmExpObce.WykonajPK"), [&] {
        m_dane->LiczPK(Baza(), wybor);
        LinieExpObce linie;
        linie.pk = true;
        ZapiszTeksty(folder, data, linie);
    });
}

// Writes two tables from one template, named by the period instead of the file date.
bool TfrmExpObce::WykonajTsoft()
{
    const QString folder = KatalogWynikowy();
    if (folder.isEmpty())
        return false;
    const WyborExpObce wybor = Wybor();
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    const QString dane = k ? k->PathData : QString();
    QString szablon = dbf::findFileAnyCase(dane, kSzablon);
    // When the search finds nothing, the plain path is still passed on, so the template is dealt
    // with in ZapiszTsoft, under Eksport's error handling.
    if (szablon.isEmpty())
        szablon = QDir(dane).filePath(kSzablon);
    return Eksport(QStringLiteral("TfrmExpObce.WykonajTsoft"), [&] {
        m_dane->LiczTsoft(Baza(), wybor);
        TZestawPlikow pliki(folder);
        // A period code of "03" gives "D03_Obroty.DBF" and "W03_Obroty.DBF".
        const QString dochody = QStringLiteral("D") + wybor.okres + QStringLiteral("_Obroty.DBF");
        const QString wydatki = QStringLiteral("W") + wybor.okres + QStringLiteral("_Obroty.DBF");
        ZapiszTsoft(pliki, dochody, szablon, *m_dane, u'D');
        ZapiszTsoft(pliki, wydatki, szablon, *m_dane, u'W');
        // Both tables must be complete before this call; a failure in the second one leaves the
        // first unplaced too.
        pliki.Zatwierdz();
        PokazNazwy(dochody, wydatki);
    });
}

bool TfrmExpObce::WykonajSigid()
{
    WyborExpObce wybor = Wybor();
    // Checks the text of edQV and fills wybor.lista from it, which is why wybor is not const here.
    if (!ListaJednostekExpObce(edQV->text(), wybor.lista)) {
        PokazKomunikat(kLista);
        return false;
    }
    const QString folder = KatalogWynikowy();
    if (folder.isEmpty())
        return false;
    // Made last of the preparations, so the early returns above have nothing to release. From here
    // on every path must reach ZwolnijModulArchX; Eksport catches what the work throws, so it
    // does.
    if (!UtworzModulArchX())
        return false;
    const QDate data = edDataPlik->date();
    // Set only after the files are in place. It tells a finished export from one where
    // ZapiszSumyXml returned false and the work ended without an exception.
    bool zapisane = false;
    const bool udany = Eksport(QStringLiteral("TfrmExpObce.WykonajSigid"), [&] {
        m_dane->LiczSigid(Baza(), wybor);
        const QString dochody = QStringLiteral("D") + data.toString(QStringLiteral("ddMMyy"));
        const QString wydatki = QStringLiteral("W") + data.toString(QStringLiteral("ddMMyy"));
        PokazNazwy(dochody, wydatki);
        // The units handed on are those the sums were taken for, so that the documents hold only
        // units the user may work on.
        QList<int> jednostki;
        db::MemTable& qv = *m_dane->memtblQV;
        for (int w = 0; w < qv.RecordCount(); ++w)
            jednostki << qv.valueAt(w, qv.fieldIndex(QStringLiteral("ID_QV"))).toInt();
        // Keeps the list handed on from being empty when no unit was summed; -1 stands in as its
        // only entry.
        if (jednostki.isEmpty())
            jednostki << -1;
        TZestawPlikow pliki(folder);
        // If either document fails, the return skips Zatwierdz and the set's destructor drops the
        // temporary files, including a first document that was written well.
        for (const auto& [nazwa, typ] : {std::pair{dochody, QStringLiteral("D")}, std::pair{wydatki, QStringLiteral("W")}})
            if (!dmArchX->ZapiszSumyXml(*m_dane->memSprawozd, pliki.Tymczasowy(nazwa + QStringLiteral(".xml")), wybor.okres,
                                         wybor.rok, typ, jednostki, *m_dane->memDatySpr))
                return;
        pliki.Zatwierdz();
        zapisane = true;
    });
    ZwolnijModulArchX();
    return udany && zapisane;
}

// The result tells only whether the window was opened, not whether anything was exported.
bool OtworzExpObce()
{
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Wysyłka")))
        return false;
    TZapiszKursor kursor;
    std::unique_ptr<TfrmExpObce> okno;
    {
        // The hourglass guard has a block of its own, so it ends once the window is built and does
        // not last through the modal loop.
        TZapiszKursor klepsydra;
        klepsydra.UstawKlepsydre();
        okno = std::make_unique<TfrmExpObce>(QApplication::activeWindow());
    }
    frmExpObce = okno.get();
    try {
        okno->exec();
    } catch (...) {
        // Cleared before the exception goes on, because unwinding frees the window and the global
        // would point at a deleted object.
        frmExpObce = nullptr;
        throw;
    }
    frmExpObce = nullptr;
    return true;
}
