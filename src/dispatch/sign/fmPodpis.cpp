/*
 * Shows the electronic signatures of one report in a modal window, where the user can sign, check
 * and delete them. OknoEPodpis takes the signature module, turns away a report that may not be
 * signed, runs the window and releases the module after it. The listed rows stay in the module's
 * QueryPodpisy: button handlers change them through dtmPodpis, and OtworzDane loads them again.
 * Pokaz has to run before the window is used, because it reads the report type that decides which
 * part is listed. Errors in the handlers are shown and leave the window open.
 */
#include "fmPodpis.h"

#include "dmPodpis.h"

#include "core/errors/Appex.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/forms/uInpWspolneQVNazwy.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace fm_podpis {

// The one type signed in parts; PodpiszSprawozdanie tests for the same text.
const QString kRB50 = QStringLiteral("RB50");

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    // Buttons in a QDialog react to Enter by default; with this off, Enter pressed in the list
    // does not start signing or deleting.
    b->setAutoDefault(false);
    return b;
}

QLabel* Etykieta(QWidget* rodzic, const char* nazwa = nullptr)
{
    auto* l = new QLabel(rodzic);
    if (nazwa)
        l->setObjectName(QString::fromLatin1(nazwa));
    return l;
}

QList<ui::GridColumn> Kolumny()
{
    using ui::GridColumn;
    // The order matters: the lines below and DopasujKolumny address columns by index, so a column
    // added in the middle shifts their meaning.
    QList<GridColumn> k{GridColumn::of(QStringLiteral("ROLA"), QStringLiteral("Rola"), 150, true),
                        GridColumn::of(QStringLiteral("PODPISUJACY"), QStringLiteral("Podpisujący"), 150, true),
                        GridColumn::of(QStringLiteral("CZY_KWALIFIKOWANY_Fmt"), QStringLiteral("Kwalifikowany?"), 95, true),
                        GridColumn::of(QStringLiteral("ZUPOWAZNIENIA_"), QStringLiteral("Z upoważnienia"), 95, true),
                        GridColumn::of(QStringLiteral("DATA_WAZNOSCI"), QStringLiteral("Data podpisu"), 92, true),
                        GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 150, true),
                        GridColumn::of(QStringLiteral("NAZWA_WERYFIKAC"), QStringLiteral("Status weryfikacji"), 150, true),
                        GridColumn::of(QStringLiteral("WYSTAWCA"), QStringLiteral("Wystawca"), 150, true)};
    k[2].alignment = Qt::AlignCenter;
    // Hides NAZWA, NAZWA_WERYFIKAC and WYSTAWCA, the columns from index 5 on.
    for (int i = 5; i < k.size(); ++i)
        k[i].visible = false;
    return k;
}

// An error of signing or deleting goes to the program's error display; the window stays open.
void PokazBlad(QObject* nadawca)
{
    // current_exception() is null outside a catch block, so this may be called only from one.
    // Without the program's reporter the text is shown in a plain message.
    if (TAppException* reporter = AppException())
        reporter->HandleException(nadawca, std::current_exception());
    else
        PokazKomunikat(TekstWyjatku(), 0x2 | 0x10);
}

} // namespace fm_podpis

// The labels are created in the initializer list because the header loop below already needs them.
// Without the module the data source gets no query.
TfrmPodpis::TfrmPodpis(QWidget* owner, int idSpraw)
    : ui::Dialog(owner), lblNazwa(fm_podpis::Etykieta(this, "lblNazwa")), lblOkres(fm_podpis::Etykieta(this, "lblOkres")),
      lblWersja(fm_podpis::Etykieta(this, "lblWersja")), lblData(fm_podpis::Etykieta(this, "lblData")),
      GridPodpisy(nullptr), m_idSpraw(idSpraw), m_zrodlo(new db::DataSource(dtmPodpis ? dtmPodpis->QueryPodpisy : nullptr, this))
{
    using namespace fm_podpis;
    setObjectName(QStringLiteral("frmPodpis"));
    setWindowTitle(QStringLiteral("Podpisy elektroniczne sprawozdania"));
    resize(960, 480);

    auto* naglowek = new QWidget(this);
    auto* siatkaNaglowka = new QGridLayout(naglowek);
    int wiersz = 0;
    // The report's date (DAT_SKW) stands beside its caption "Data sprawozdania:".
    for (const auto& [tekst, wartosc] : {std::pair{"Sprawozdanie:", lblNazwa}, std::pair{"za:", lblOkres},
                                         std::pair{"wersja:", lblWersja}, std::pair{"Data sprawozdania:", lblData}}) {
        auto* opis = new QLabel(QString::fromUtf8(tekst), naglowek);
        opis->setBuddy(wartosc);
        siatkaNaglowka->addWidget(opis, wiersz, 0, Qt::AlignRight | Qt::AlignTop);
        siatkaNaglowka->addWidget(wartosc, wiersz, 1);
        ++wiersz;
    }
    siatkaNaglowka->setColumnStretch(1, 1);
    // Wrapping together with a width limit makes a long report name grow downwards instead of
    // widening the window.
    for (QLabel* l : {lblNazwa, lblOkres}) {
        l->setWordWrap(true);
        l->setMaximumWidth(910);
    }

    auto* lista = new QGroupBox(QStringLiteral(" Lista podpisów: "), this);
    auto* ukladListy = new QVBoxLayout(lista);
    GridPodpisy = new ui::DataGrid(lista);
    GridPodpisy->setObjectName(QStringLiteral("GridPodpisy"));
    GridPodpisy->setOptions(ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines |
                            ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
    GridPodpisy->setDataSource(m_zrodlo);
    GridPodpisy->setColumns(Kolumny());
    // The callback captures this; the grid is a descendant of the window, so it does not outlive
    // the captured pointer.
    GridPodpisy->OnGetCellParams = [this](ui::DataGrid&, db::Field*, int w, ui::CellParams& p, bool zaznaczony) {
        KolorWiersza(w, zaznaczony, p);
    };
    ukladListy->addWidget(GridPodpisy);

    btnWeryfikuj = Przycisk(this, "btnWeryfikuj", QStringLiteral("Weryfikuj"));
    // Stays hidden; its click runs the same handler as btnPokazCertyfikat.
    btnWeryfikuj->setVisible(false);
    btnPodpisz = Przycisk(this, "btnPodpisz", QStringLiteral("Podpisz"));
    btnPokazCertyfikat = Przycisk(this, "btnPokazCertyfikat", QStringLiteral("Pokaż certyfikat"));
    btnUsunPodpis = Przycisk(this, "btnUsunPodpis", QStringLiteral("Usuń podpis"));
    btnZamknij = Przycisk(this, "btnZamknij", QStringLiteral("Zamknij"));
    btnDrukuj = Przycisk(this, "btnDrukuj", QStringLiteral("Drukuj"));
    auto* przyciski = new QHBoxLayout;
    for (QPushButton* b : {btnWeryfikuj, btnPodpisz, btnPokazCertyfikat, btnUsunPodpis, btnDrukuj})
        przyciski->addWidget(b);
    przyciski->addStretch(1);
    przyciski->addWidget(btnZamknij);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(naglowek);
    uklad->addWidget(lista, 1);
    uklad->addLayout(przyciski);

    connect(btnPodpisz, &QPushButton::clicked, this, [this] { btnPodpiszClick(); });
    connect(btnPokazCertyfikat, &QPushButton::clicked, this, [this] { btnPokazCertyfikatClick(); });
    connect(btnWeryfikuj, &QPushButton::clicked, this, [this] { btnPokazCertyfikatClick(); });
    connect(btnUsunPodpis, &QPushButton::clicked, this, [this] { btnUsunPodpisClick(); });
    // Ends exec() only; deleting the window is left to OknoEPodpis.
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    PoUtworzeniu();
}

TfrmPodpis::~TfrmPodpis()
{
    // Runs in the destructor's body, while the child widgets still exist.
    PrzedZniszczeniem();
}

// Only stores the number; the rows change at the next Pokaz or OtworzDane.
void TfrmPodpis::UstawIdSpraw(int idSpraw)
{
    m_idSpraw = idSpraw;
}

// Signatures older than this day are greyed in the list; an invalid date turns the greying off.
void TfrmPodpis::UstawDateGraniczna(const QDate& data)
{
    m_dataGraniczna = data;
}

// True turns off the greying of old signatures, whatever the limit date. No row is hidden either
// way.
void TfrmPodpis::UstawPokazWszystkie(bool pokaz)
{
    m_pokazWszystkie = pokaz;
}

// Approval goes before the version: an approved correction 2 reads "zatwierdzone", an unapproved
// one "korekta 2". Without approval, -1 gives "brak" and 0 gives "pierwotne".
QString TfrmPodpis::TekstWersji(int wersja, const QDate& dataZak) const
{
    if (sprawqv::DataZatwierdzenia(dataZak))
        return QStringLiteral("zatwierdzone");
    if (wersja < 0)
        return QStringLiteral("brak");
    if (wersja == 0)
        return QStringLiteral("pierwotne");
    return QStringLiteral("korekta ") + QString::number(wersja);
}

bool TfrmPodpis::JestXml() const
{
    return dtmPodpis && dtmPodpis->QueryXML->Active() && !dtmPodpis->QueryXML->IsEmpty();
}

// For RB50 the list shows part "D" alone. Signing stores "D" and "W" together, so a signature
// appears once instead of twice. It needs the type Pokaz has read; before that the type is empty
// and the rows without a part are opened.
void TfrmPodpis::OtworzDane()
{
    dtmPodpis->OtworzPodpisy(m_idSpraw, m_typSpr == fm_podpis::kRB50 ? QStringLiteral("D") : QString());
}

// Opens the data twice for RB50: first without a part, because the type is known only from the
// header row, then again for part "D". Without a header row the type stays empty and the labels
// blank.
void TfrmPodpis::Pokaz()
{
    if (!dtmPodpis)
        return;
    dtmPodpis->OtworzPodpisy(m_idSpraw);
    db::SqlQuery* s = dtmPodpis->QuerySprawozd;
    s->First();
    if (!s->IsEmpty()) {
        m_typSpr = s->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
        lblNazwa->setText(PodajNazweSprawozdania(m_typSpr, false));
        // ROK holds the last two digits of the year: "24" gives " 2024 roku" after the period's
        // name.
        lblOkres->setText(NazwaOkresuRzymska(s->FieldByName(QStringLiteral("OKRES")).AsString().trimmed()) + QStringLiteral(" 20")
                          + s->FieldByName(QStringLiteral("ROK")).AsString().trimmed() + QStringLiteral(" roku"));
        lblWersja->setText(TekstWersji(s->FieldByName(QStringLiteral("WERSJA")).AsInteger(),
                                       s->FieldByName(QStringLiteral("DATAZAK")).AsDate()));
        const QDate data = s->FieldByName(QStringLiteral("DAT_SKW")).AsDate();
        lblData->setText(data.isValid() ? DataPolska(data) : QString());
    }
    if (m_typSpr == fm_podpis::kRB50)
        OtworzDane();
    DopasujKolumny();
}

// The grid gets its real width only when it is laid out for showing, so the widths from Pokaz are
// worked out again here.
void TfrmPodpis::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    DopasujKolumny();
}

void TfrmPodpis::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    DopasujKolumny();
}

// Gives the first column the width the other visible columns leave, but at least 150. With the
// scroll bar hidden, a viewport of 900 and other columns taking 432, it gets 468; at a viewport of
// 500 only 68 would be left, so it gets 150. The early return covers events that come before the
// grid has columns.
void TfrmPodpis::DopasujKolumny()
{
    if (!GridPodpisy || GridPodpisy->columnCount() == 0)
        return;
    int inne = 0;
    for (int i = 1; i < GridPodpisy->columnCount(); ++i)
        if (!GridPodpisy->isColumnHidden(i))
            inne += GridPodpisy->columnWidth(i);
    const int suwak = GridPodpisy->verticalScrollBar()->isVisible() ? GridPodpisy->verticalScrollBar()->width() : 0;
    GridPodpisy->setColumnWidthPx(0, qMax(150, GridPodpisy->viewport()->width() - inne - suwak));
}

void TfrmPodpis::KolorWiersza(int wiersz, bool zaznaczony, ui::CellParams& p) const
{
    if (m_pokazWszystkie || !m_dataGraniczna.isValid() || !dtmPodpis)
        return;
    db::DataSet* d = dtmPodpis->QueryPodpisy;
    // The grid passes a row of its model, so it is translated before the date is read from the
    // data set. The range check that follows catches a row with no counterpart.
    const int w = GridPodpisy->dataModel() ? GridPodpisy->dataModel()->viewRowOfModel(wiersz) : wiersz;
    if (!d->Active() || w < 0 || w >= d->RecordCount())
        return;
    const QDate data = d->valueAt(w, d->fieldIndex(QStringLiteral("DATA_WAZNOSCI"))).toDate();
    // The limit day itself still counts as current: with a limit of 10 March, a signature of 10
    // March stays normal and one of 9 March is greyed. A row without a date is left alone.
    if (!data.isValid() || data >= m_dataGraniczna)
        return;
    // A selected row keeps its highlight, so only its text turns grey.
    if (zaznaczony)
        p.text = QColor(Qt::gray);
    else
        p.background = QColor(0xC0, 0xC0, 0xC0);
}

void TfrmPodpis::btnPodpiszClick()
{
    try {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        dtmPodpis->Podpisz(m_idSpraw, m_typSpr == fm_podpis::kRB50);
        // Reloads whatever Podpisz returned, since it shows its own messages. For RB50 it leaves
        // the rows of "W" open, and this brings the list back to "D".
        OtworzDane();
    } catch (...) {
        fm_podpis::PokazBlad(btnPodpisz);
    }
}

void TfrmPodpis::btnPokazCertyfikatClick()
{
    try {
        // WeryfikujPodpis starts the verifier for the current row and returns without waiting, so
        // the answer arrives after this handler has ended.
        if (dtmPodpis->QueryPodpisy->Active() && !dtmPodpis->QueryPodpisy->IsEmpty())
            dtmPodpis->WeryfikujPodpis();
    } catch (...) {
        fm_podpis::PokazBlad(btnPokazCertyfikat);
    }
}

void TfrmPodpis::btnUsunPodpisClick()
{
    try {
        db::SqlQuery* p = dtmPodpis->QueryPodpisy;
        if (!p->Active() || p->IsEmpty())
            return;
        const QString nazwa = p->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
        // A signature row may have no NAZWA; the question then leaves the name out instead of
        // showing empty quotes.
        const QString pytanie = nazwa.isEmpty() ? QStringLiteral("Usunąć wybrany podpis?")
                                                : QStringLiteral("Usunąć wybrany podpis: \"%1\"?").arg(nazwa);
        // Anything but Yes, closing the question included, deletes nothing.
        if (PokazKomunikat(pytanie, 0x8 | 0x20 | 0x800, QStringLiteral("POTWIERDZENIE")) != mrTak)
            return;
        dtmPodpis->UsunPodpis(p->FieldByName(QStringLiteral("ID_EPODPIS")).AsInteger());
        OtworzDane();
        // When the reloaded list is empty, the call for the whole report follows the deletion of
        // the single signature, and the list is read once more to show the result.
        if (dtmPodpis->QueryPodpisy->IsEmpty()) {
            dtmPodpis->UsunPodpisy(m_idSpraw);
            OtworzDane();
        }
        GridPodpisy->setFocus();
    } catch (...) {
        fm_podpis::PokazBlad(btnUsunPodpis);
    }
}

// True means the window was shown and closed, not that anything was signed. False covers a module
// that could not be created, a refused report and an error, which is reported here and not thrown
// on.
bool OknoEPodpis(int idSpraw, const QString& typSpr, bool pokazWszystkie, const QDate& dataGraniczna)
{
    // The type is read from the header.
    Q_UNUSED(typSpr);
    // Remembers that the module was taken, so the catch below releases it only when there is
    // something to release.
    bool wziety = false;
    TfrmPodpis* okno = nullptr;
    try {
        {
            // The inner block destroys the cursor object before exec(), so the hourglass covers
            // the loading and not the user's work in the window.
            TZapiszKursor kursor;
            kursor.UstawKlepsydre();
            if (!UtworzModulPodpis())
                return false;
            wziety = true;
            if (!dtmPodpis->SprawozdanieDoPodpisu(idSpraw)) {
                ZwolnijModulPodpis();
                return false;
            }
            // The window has no owner that would delete it, so this function does so on both the
            // normal and the error path.
            okno = new TfrmPodpis(nullptr, idSpraw);
            okno->UstawPokazWszystkie(pokazWszystkie);
            okno->UstawDateGraniczna(dataGraniczna);
            okno->Pokaz();
        }
        okno->exec();
        // The window goes before the module, because its data source points at the module's
        // QueryPodpisy.
        delete okno;
        ZwolnijModulPodpis();
        return true;
    } catch (...) {
        // Still null when the error came before the window was built; deleting null does nothing.
        delete okno;
        if (wziety)
            ZwolnijModulPodpis();
        ZglosBlad(QStringLiteral("fmPodpis.OknoEPodpis"), QStringLiteral("Błąd w trakcie działania okna podpisu elektronicznego."),
                  true, QString(), true);
        return false;
    }
}
