// The export wizard's window: the panel, the seven pages and the buttons.

#include "fmWizEksportQV.h"

#include "intake/wizard/MiejscaPlikow.h"

#include "core/ui/SzerokosciKolumn.h"
#include "core/ui/WizardNotebook.h"

#include "platform/db/forms/DataSource.h"
#include "platform/ui/DataGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace fmWizEksportQVStrony {

// The wizard's lists title their columns in words, each field alike in every list that shows it.
QString PodpisKolumny(const QString& pole)
{
    // Built once, at the first call, and shared by the lists from then on. The keys are matched
    // with their letter case, so "NAZWA" and "Nazwa_QV" are separate entries with separate titles.
    static const QHash<QString, QString> podpisy{
        {QStringLiteral("DATA"), QStringLiteral("Data wysyłki")},
        {QStringLiteral("KOMENTARZ"), QStringLiteral("Komentarz")},
        {QStringLiteral("ID_QV"), QStringLiteral("Identyfikator")},
        {QStringLiteral("NAZWA"), QStringLiteral("Nazwa jednostki")},
        {QStringLiteral("Nazwa_QV"), QStringLiteral("Nazwa QV")},
        {QStringLiteral("REGON"), QStringLiteral("REGON")},
        {QStringLiteral("REGON_2"), QStringLiteral("REGON cd.")},
        {QStringLiteral("Typ1"), QStringLiteral("Typ sprawozdania")},
        {QStringLiteral("ROK"), QStringLiteral("Rok")},
        {QStringLiteral("OKRES"), QStringLiteral("Kwartał")},
        {QStringLiteral("WERSJA"), QStringLiteral("Wersja")},
        {QStringLiteral("DAT_SKW"), QStringLiteral("Data sprawozdania")},
        {QStringLiteral("DATAROZP"), QStringLiteral("Data rozpoczęcia")},
        {QStringLiteral("DATAZAK"), QStringLiteral("Data zatwierdzenia")},
        {QStringLiteral("DATAWYSLANIA"), QStringLiteral("Data wysłania")},
        {QStringLiteral("CountB"), QStringLiteral("Błędy")},
        {QStringLiteral("CountO"), QStringLiteral("Ostrz.")},
        {QStringLiteral("CountI"), QStringLiteral("Kryt.")},
        {QStringLiteral("Stamp"), QStringLiteral("Znacznik")}};
    // A field missing from the table is titled with its own name, so a new column still shows up,
    // only untranslated, until its title is added above.
    return podpisy.value(pole, pole);
}

// Read-only lists with a column per field, titled in words; a column is no narrower than its title
// in the header's font.
ui::DataGrid* Siatka(QWidget* rodzic, const QString& nazwa, const QList<std::pair<const char*, int>>& pola)
{
    auto* g = new ui::DataGrid(rodzic);
    g->setObjectName(nazwa);
    g->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                  ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
    QList<ui::GridColumn> kolumny;
    for (const auto& [pole, szerokosc] : pola) {
        const QString nazwaPola = QString::fromLatin1(pole);
        kolumny << ui::GridColumn::of(nazwaPola, PodpisKolumny(nazwaPola), szerokosc, true);
    }
    g->setColumns(kolumny);
    // Comes after setColumns, so the columns and titles it has to watch are already in the grid.
    PilnujSzerokosciTytulow(g);
    return g;
}

// A list gets a new model each time its page gives it a data set, and the grid lays its columns out
// anew at that and at every reopening: the titles' widths are taken again after each.
void SzerokosciZaDanymi(ui::DataGrid* g)
{
    // Remembers the model that already has its modelReset connection. The pointer is shared with
    // the lambda and lives as long as the connection does; being a QPointer, it turns null when
    // the model is destroyed, so a later model at the same address is not mistaken for the old
    // one.
    auto model = std::make_shared<QPointer<QAbstractItemModel>>();
    // Takes the grid's data source as it is at this moment, so the source must be set before this
    // function is called; a source set later would not be followed. The grid is the context
    // object, so the connection ends with it.
    QObject::connect(g->dataSource(), &db::DataSource::dataSetChanged, g, [g, model] {
        // dataSetChanged can come again with the same model. Without the comparison each signal
        // would add one more modelReset connection, and one reopening would widen the columns
        // several times over.
        if (g->model() && g->model() != *model) {
            *model = g->model();
            // The model is both sender and context here, so the connection goes away together with
            // the model it was made for.
            QObject::connect(g->model(), &QAbstractItemModel::modelReset, g->model(), [g] { PoszerzKolumnyDoTytulow(g); });
        }
        PoszerzKolumnyDoTytulow(g);
    });
}

// A button's id in the group and its place in przyciski are both its index in pozycje. This holds
// only if the list comes in empty, because buttons are appended and nothing is cleared. For
// example rbRodzajEksportu with domyslna 1 starts on "Wysyłka całości".
QGroupBox* GrupaRadiowa(QWidget* rodzic, const QString& nazwa, const QString& tytul, const QStringList& pozycje,
                        QList<QRadioButton*>& przyciski, int domyslna)
{
    auto* g = new QGroupBox(tytul, rodzic);
    g->setObjectName(nazwa);
    auto* u = new QVBoxLayout(g);
    auto* grupa = new QButtonGroup(g);
    for (int i = 0; i < pozycje.size(); ++i) {
        auto* r = new QRadioButton(pozycje[i], g);
        grupa->addButton(r, i);
        u->addWidget(r);
        przyciski << r;
    }
    // A default outside the list, such as -1, leaves the group with no button checked.
    if (domyslna >= 0 && domyslna < przyciski.size())
        przyciski[domyslna]->setChecked(true);
    return g;
}

QLineEdit* Pole(QWidget* rodzic, const QString& nazwa, bool tylkoOdczyt)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(nazwa);
    e->setReadOnly(tylkoOdczyt);
    return e;
}

// The content gets a new parent here, whatever parent it was created with, so the caller must put
// the returned widget into its layout and not the content itself. The title keeps its own height
// and the content takes the rest.
QWidget* ZTytulem(QWidget* rodzic, const QString& tytul, QWidget* zawartosc)
{
    auto* w = new QWidget(rodzic);
    auto* u = new QVBoxLayout(w);
    u->setContentsMargins(0, 0, 0, 0);
    u->addWidget(new QLabel(tytul, w));
    zawartosc->setParent(w);
    u->addWidget(zawartosc, 1);
    return w;
}

} // namespace fmWizEksportQVStrony

using namespace fmWizEksportQVStrony;

// Creates every control that PodlaczListy and the handlers use, so it has to run before them. The
// vertical layout stacks things in the order they are added: the head, then the pages, then the
// buttons.
void TfrmWizEksportQV::UtworzStrony()
{
    setObjectName(QStringLiteral("fmWizEksportQV"));
    setWindowTitle(QStringLiteral("Eksport danych"));
    resize(820, 600);
    auto* uklad = new QVBoxLayout(this);
    const GlowaKreatora glowa = DodajGloweKreatora(this, uklad, QStringLiteral("Można zrezygnować klikając przycisk \"Anuluj\"."));

    wzrdEksport = new TWizardNotebook(this);
    wzrdEksport->setObjectName(QStringLiteral("wzrdEksport"));
    // The order must follow enum Strona, because a page's index in the notebook is its enum value:
    // Opcje is 0, Katalog 3, Wysylka 6. A braced list is evaluated from left to right, so the
    // pages are also built in this order. A page added or moved here needs the same change in the
    // enum and in both caption lists below.
    for (QWidget* s : {StronaOpcji(), StronaPowtorki(), StronaWyboruQV(), StronaKatalogu(), StronaPoczty(), StronaPrzegladu(),
                       StronaWysylki()})
        wzrdEksport->addWidget(s);
    uklad->addWidget(wzrdEksport, 1);

    SpeedButton1 = new QPushButton(QStringLiteral("Pomoc"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // In a Qt dialog an auto-default button can answer the Enter key; with this turned off, Enter
    // pressed in some other control does not land on the help button.
    SpeedButton1->setAutoDefault(false);
    const PrzyciskiKreatora przyciski = DodajPrzyciskiKreatora(this, uklad, QStringLiteral("&Dalej >>"), SpeedButton1);
    btnBack = przyciski.wstecz;
    btnNext = przyciski.dalej;
    btnCancel = przyciski.anuluj;
    NazwijPrzyciskiKreatora(przyciski);

    // One title per page, matched by position with the pages added above: the fourth, "Wybór
    // docelowego katalogu", belongs to Katalog, whose index is 3.
    wzrdEksport->setHeaderCaption({QStringLiteral("Wybór rodzaju eksportu i wysyłki"),
                                   QStringLiteral("Wybór wysyłki, która ma być powtórzona"), QStringLiteral("Wybór QV"),
                                   QStringLiteral("Wybór docelowego katalogu"),
                                   QStringLiteral("Opcje wysyłki pocztą internetową"), QStringLiteral("Sprawozdania do wysyłki"),
                                   QStringLiteral("Wysyłka")});
    // The longer hints follow the same positions as the titles, so the two lists must stay equally
    // long.
    wzrdEksport->setInfoCaption({QStringLiteral("Wybierz opcje wysyłki"),
                                 QStringLiteral("Wybierz wysyłkę, która ma zostać powtórzona"),
                                 QStringLiteral("Wybierz QV, dla której będzie dokonana wysyłka"),
                                 QStringLiteral("Wybierz dysk i katalog"),
                                 QStringLiteral("Podaj odbiorcę, temat i treść wysyłanej wiadomości"),
                                 QStringLiteral("Sprawdź czy wybrane są właściwe sprawozdania"),
                                 QStringLiteral("Sprawdź jeszcze raz poprawność danych i jeśli poprawne kliknij przycisk \"Zakończ\"")});
    // Left to the end because it ties together the notebook, the head and the buttons, which all
    // have to exist by now, and the captions are already set.
    PodlaczRamkeKreatora(wzrdEksport, glowa, przyciski);
}

// The four sources start without a data set, so the lists are empty until one is given to them.
// The grids are dereferenced here, so UtworzStrony must have run first.
void TfrmWizEksportQV::PodlaczListy()
{
    m_srcWysylki = new db::DataSource(nullptr, this);
    m_srcSprWysylki = new db::DataSource(nullptr, this);
    m_srcQV = new db::DataSource(nullptr, this);
    m_srcSprQV = new db::DataSource(nullptr, this);
    GridWysylki->setDataSource(m_srcWysylki);
    GridSprWysylki->setDataSource(m_srcSprWysylki);
    GridQV->setDataSource(m_srcQV);
    GridSprQV->setDataSource(m_srcSprQV);
    // The review list shares its source with the list of reports of the chosen QV. A data set put
    // into m_srcSprQV therefore shows on both pages, each with its own columns.
    GridPrzeglad->setDataSource(m_srcSprQV);
    // Has to follow the setDataSource calls, since SzerokosciZaDanymi connects to the source it
    // finds in the grid.
    for (ui::DataGrid* g : {GridWysylki, GridSprWysylki, GridQV, GridSprQV, GridPrzeglad})
        SzerokosciZaDanymi(g);
}

// The left column holds the kind of reports and the BeSTi@ switch, the right one the kind of
// export and the medium. The page has no parent yet; UtworzStrony hands it to the notebook.
QWidget* TfrmWizEksportQV::StronaOpcji()
{
    auto* s = new QWidget;
    auto* u = new QHBoxLayout(s);
    auto* lewa = new QVBoxLayout;
    // The position of a text is the number kept as the kind of reports. Is_ZN counts on the two
    // PRBZ and PRBN items being 2 and 3, so a new kind can only be added at the end without
    // renumbering the rest.
    rgRodzajSprawozdan = GrupaRadiowa(
        s, QStringLiteral("rgRodzajSprawozdan"), QStringLiteral("Rodzaj eksportu"),
        {QStringLiteral("Sprawozdania podstawowe"), QStringLiteral("Sprawozdania RB50 i RBZZ"),
         QStringLiteral("Sprawozdania PRBZ i PRBN - pliki ZIP"), QStringLiteral("Sprawozdania PRBZ i PRBN - pliki DBF"),
         QStringLiteral("Sprawozdania bilansowe, rachunek zysków, zmiany w funduszu"), QStringLiteral("Sprawozdania cząstkowe W"),
         QStringLiteral("Sprawozdania cząstkowe D")},
        rbRodzajSprawozdan, 0);
    lewa->addWidget(rgRodzajSprawozdan);
    cbBestia = new QCheckBox(QStringLiteral("Kopiowanie do katalogów Besti@"), s);
    cbBestia->setObjectName(QStringLiteral("cbBestia"));
    cbBestia->setChecked(true);
    lewa->addWidget(cbBestia);
    lewa->addStretch(1);
    u->addLayout(lewa, 1);
    auto* prawa = new QVBoxLayout;
    // The checked item, 1, agrees with the initial value of m_rodzajEksportu, just as item 0 on
    // the left agrees with m_rodzajSprawozdan.
    rgRodzajEksportu = GrupaRadiowa(s, QStringLiteral("rgRodzajEksportu"), QStringLiteral("Rodzaj eksportu"),
                                    {QStringLiteral("Powtórka poprzedniej wysyłki"), QStringLiteral("Wysyłka całości"),
                                     QStringLiteral("Wysyłka sprawozdań nie wysłanych"), QStringLiteral("Wysyłka dla wybranej QV")},
                                    rbRodzajEksportu, 1);
    prawa->addWidget(rgRodzajEksportu);
    // Only the empty frame is made here. Its buttons come from UstawMedia, which can replace them
    // later, so the layout and the button group are kept in members.
    rgSposobWysylki = new QGroupBox(QStringLiteral("Sposób wysyłki"), s);
    rgSposobWysylki->setObjectName(QStringLiteral("rgSposobWysylki"));
    m_ukladSposobu = new QVBoxLayout(rgSposobWysylki);
    m_grupaSposobu = new QButtonGroup(rgSposobWysylki);
    prawa->addWidget(rgSposobWysylki);
    prawa->addStretch(1);
    u->addLayout(prawa, 1);
    return s;
}

// Replaces the media buttons: two without FTP, three with it. It deletes the old buttons at once,
// so it must not be called from the click of one of them.
void TfrmWizEksportQV::UstawMedia(bool ftp)
{
    for (QRadioButton* r : rbSposobWysylki) {
        m_grupaSposobu->removeButton(r);
        delete r;
    }
    rbSposobWysylki.clear();
    QStringList media{QStringLiteral("Dyskietka"), QStringLiteral("Poczta internetowa")};
    if (ftp)
        media << QStringLiteral("Serwer FTP");
    for (const QString& m : media) {
        auto* r = new QRadioButton(m, rgSposobWysylki);
        // The size is read before the button is appended, which gives ids 0, 1, 2. These are
        // places on the screen and not values of enum Sposob: "Dyskietka" has id 0 here but is 1
        // in the enum, and "Poczta internetowa" the other way round. Translate between them and
        // never cast.
        m_grupaSposobu->addButton(r, int(rbSposobWysylki.size()));
        m_ukladSposobu->addWidget(r);
        rbSposobWysylki << r;
        // clicked comes from the user's action and not from setChecked, so the default chosen
        // below does not run rgSposobWysylkiClick.
        connect(r, &QRadioButton::clicked, this, [this] { rgSposobWysylkiClick(); });
    }
    // With FTP the third button exists and becomes the default; without it index 2 would lie
    // outside the list, so the choice falls on "Dyskietka".
    rbSposobWysylki[ftp ? 2 : 0]->setChecked(true);
}

QWidget* TfrmWizEksportQV::StronaPowtorki()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    GridWysylki = Siatka(s, QStringLiteral("GridWysylki"), {{"DATA", 140}, {"KOMENTARZ", 420}});
    GridSprWysylki = Siatka(s, QStringLiteral("GridSprWysylki"), {{"Nazwa_QV", 240}, {"Typ1", 200}, {"WERSJA", 60}, {"DAT_SKW", 100}});
    u->addWidget(ZTytulem(s, QStringLiteral("Lista poprzednich wysyłek"), GridWysylki), 1);
    u->addWidget(ZTytulem(s, QStringLiteral("Lista sprawozdań w poprzedniej wysyłce"), GridSprWysylki), 1);
    return s;
}

QWidget* TfrmWizEksportQV::StronaWyboruQV()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    // The widths are starting values: a column whose title needs more room is widened, so 60 for
    // ID_QV is kept only if "Identyfikator" fits in it. REGON and REGON_2 are two parts of one
    // number, which the sums document joins.
    GridQV = Siatka(s, QStringLiteral("GridQV"), {{"ID_QV", 60}, {"NAZWA", 320}, {"REGON", 100}, {"REGON_2", 70}});
    GridSprQV = Siatka(s, QStringLiteral("GridSprQV"),
                       {{"Typ1", 240}, {"WERSJA", 60}, {"DAT_SKW", 100}, {"DATAZAK", 100}, {"DATAWYSLANIA", 100}});
    u->addWidget(ZTytulem(s, QStringLiteral("Lista QV"), GridQV), 1);
    u->addWidget(ZTytulem(s, QStringLiteral("Lista sprawozdań dla QV"), GridSprQV), 1);
    return s;
}

QWidget* TfrmWizEksportQV::StronaKatalogu()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(new QLabel(QStringLiteral("Wybrany katalog:"), s));
    lblKatalog = new QLabel(s);
    lblKatalog->setObjectName(QStringLiteral("lblKatalog"));
    wiersz->addWidget(lblKatalog, 1);
    u->addLayout(wiersz);
    u->addWidget(new QLabel(QStringLiteral("Wybór dysku"), s));
    cbDrive = new TMiejscaPlikow(s);
    cbDrive->setObjectName(QStringLiteral("cbDrive"));
    u->addWidget(cbDrive);
    u->addWidget(new QLabel(QStringLiteral("Wybór katalogu"), s));
    m_katalogi = new QFileSystemModel(this);
    // Folders only: files are left out, and so are "." and "..". Hidden folders do not appear
    // either, because QDir::Hidden is not among the flags.
    m_katalogi->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    lsDirectory = new QTreeView(s);
    lsDirectory->setObjectName(QStringLiteral("lsDirectory"));
    lsDirectory->setModel(m_katalogi);
    // Column 0 holds the folder's name and stays; the further columns of the file system model are
    // hidden. The view knows its columns only once it has the model, so this follows setModel.
    for (int k = 1; k < m_katalogi->columnCount(); ++k)
        lsDirectory->hideColumn(k);
    lsDirectory->setHeaderHidden(true);
    u->addWidget(lsDirectory, 1);
    return s;
}

// The sender, the file's part of the subject and the attachment are read-only, so the program has
// to fill them; the clerk can edit the recipient, the free part of the subject and the message.
QWidget* TfrmWizEksportQV::StronaPoczty()
{
    auto* s = new QWidget;
    auto* f = new QFormLayout(s);
    edOd = Pole(s, QStringLiteral("edOd"), true);
    edDo = Pole(s, QStringLiteral("edDo"), false);
    edTematPliku = Pole(s, QStringLiteral("edTematPliku"), true);
    edTemat = Pole(s, QStringLiteral("edTemat"), false);
    edTemat->setText(QStringLiteral("TessarynSystem"));
    edZalacznik = Pole(s, QStringLiteral("edZalacznik"), true);
    memTresc = new QPlainTextEdit(s);
    memTresc->setObjectName(QStringLiteral("memTresc"));
    // The subject is shown as two fields of equal width in one row: the read-only part first, the
    // editable part after it.
    auto* temat = new QHBoxLayout;
    temat->addWidget(edTematPliku, 1);
    temat->addWidget(edTemat, 1);
    f->addRow(QStringLiteral("Od:"), edOd);
    f->addRow(QStringLiteral("Do:"), edDo);
    f->addRow(QStringLiteral("Temat:"), temat);
    f->addRow(QStringLiteral("Załącznik:"), edZalacznik);
    f->addRow(QStringLiteral("Treść:"), memTresc);
    return s;
}

QWidget* TfrmWizEksportQV::StronaPrzegladu()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    GridPrzeglad = Siatka(s, QStringLiteral("GridPrzeglad"),
                          {{"Typ1", 200}, {"ROK", 40}, {"OKRES", 60}, {"Nazwa_QV", 220}, {"WERSJA", 60}, {"DAT_SKW", 90},
                           {"DATAZAK", 90}, {"DATAROZP", 90}, {"DATAWYSLANIA", 90}, {"CountB", 50}, {"CountO", 50},
                           {"CountI", 50}, {"Stamp", 120}});
    u->addWidget(GridPrzeglad, 1);
    lblBrakSprawozdan = new QLabel(QStringLiteral("Brak sprawozdań do wysłania !"), s);
    lblBrakSprawozdan->setObjectName(QStringLiteral("lblBrakSprawozdan"));
    // Hidden explicitly, so that showing the page does not bring the label up with it; it appears
    // only when code shows it.
    lblBrakSprawozdan->hide();
    u->addWidget(lblBrakSprawozdan);
    return s;
}

QWidget* TfrmWizEksportQV::StronaWysylki()
{
    auto* s = new QWidget;
    auto* u = new QVBoxLayout(s);
    u->addWidget(new QLabel(QStringLiteral("Wybrane opcje::"), s));
    memPodsumowanie = new QPlainTextEdit(s);
    memPodsumowanie->setObjectName(QStringLiteral("memPodsumowanie"));
    memPodsumowanie->setReadOnly(true);
    u->addWidget(memPodsumowanie, 1);
    lblUwagi = new QLabel(
        QStringLiteral("Podczas zapisu danych ze sprawozdań na dysku, dyskietce lub wysyłki pocztą internetową uwzględniane są "
                       "tylko sprawozdania zatwierdzone.\n\nUWAGA!\nDla danego kwartału przy każdej wysyłce, plik wynikowy ma "
                       "zawsze tą samą nazwę i przy zapisie na dysk może bez ostrzeżenia nadpisać poprzednią wersję pliku wysyłki"),
        s);
    // Without wrapping, the long first paragraph would be a single line, and the label's minimum
    // width would push the whole window wider.
    lblUwagi->setWordWrap(true);
    u->addWidget(lblUwagi);
    return s;
}
