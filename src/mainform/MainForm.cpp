/*
 * Runs the main window: ties its grids, combos and text boxes to the data sets handed over in
 * DaneOknaGlownego and keeps them in step. Control mostly starts in the data: recordMoved and
 * contentReset lead to PokazStan, PokazUwagi and WypelnijJednostki, which redraw the widgets,
 * while a row picked in a grid moves the data set's cursor back through PowiazKursor. The fill
 * methods share the flag m_wypelnianie, which is up while code and not the user changes a combo.
 * The data sets belong to others, so the methods check for a missing one before they use it.
 */
#include "MainForm.h"

#include "StartProgramu.h"

#include "core/services/Konfiguracja.h"
#include "core/data/ListyJednostek.h"
#include "core/errors/ZglosBlad.h"
#include "core/data/dmMainQV.h"
#include "core/ui/SzerokosciKolumn.h"

#include "platform/ui/Dialog.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

TMainForm* MainForm = nullptr;

namespace {

// Columns of a grid: only the fields its "kolumny" property names, in that order, titled by its
// "tytuly" property where it gives one, each as wide as its title and contents.
void UkryjKolumny(QTableView* siatka, db::DataSetModel* model)
{
    const QStringList kolumny = siatka->property("kolumny").toStringList();
    const QVariantMap tytuly = siatka->property("tytuly").toMap();
    db::DataSet* ds = model->dataSet();
    QHeaderView* naglowek = siatka->horizontalHeader();
    for (int k = 0; k < model->columnCount(); ++k) {
        const int pole = model->fieldIndexOfColumn(k);
        // A column stays hidden when it has no field, or when its field name is not in the list;
        // both cases give -1 here.
        const qsizetype miejsce = ds && pole >= 0 ? kolumny.indexOf(ds->Fields(pole).FieldName()) : -1;
        siatka->setColumnHidden(k, miejsce < 0);
        if (miejsce < 0)
            continue;
        db::Field& f = ds->Fields(pole);
        // The title is set before the column is sized, so that the width is measured with the new
        // title.
        if (const auto t = tytuly.constFind(f.FieldName()); t != tytuly.constEnd())
            f.SetDisplayLabel(t->toString());
        siatka->resizeColumnToContents(k);
    }
    // Puts the columns in the order of the list by moving header sections; the model's own order
    // is untouched. With the list A, B and a model holding B, A, column 1 moves to place 0 and B
    // then lands in place 1. A name the model lacks takes up no place, as wizualna grows only on a
    // match.
    int wizualna = 0;
    for (const QString& nazwa : kolumny)
        for (int k = 0; k < model->columnCount(); ++k) {
            const int pole = model->fieldIndexOfColumn(k);
            if (pole >= 0 && ds->Fields(pole).FieldName() == nazwa) {
                // The first column names the row: a report's or a unit's full name.
                if (wizualna == 0)
                    naglowek->resizeSection(k, qMax(260, naglowek->sectionSize(k)));
                naglowek->moveSection(naglowek->visualIndex(k), wizualna++);
                break;
            }
        }
}

// The grid and its data set keep one current row.
void PowiazKursor(QTableView* siatka, db::DataSetModel* model)
{
    db::DataSet* ds = model->dataSet();
    // Data set to grid: the row test stops the two handlers from calling each other without end,
    // and the column the user was in is kept.
    QObject::connect(ds, &db::DataSet::currentRowChanged, siatka, [siatka, model](int wiersz) {
        if (wiersz >= 0 && wiersz < model->rowCount() && siatka->currentIndex().row() != wiersz)
            siatka->setCurrentIndex(model->index(wiersz, siatka->currentIndex().isValid() ? siatka->currentIndex().column() : 0));
    });
    // Grid to data set: RecNo counts from 1 and grid rows from 0, so row 4 is record 5. The view
    // makes a new selection model in setModel, so this link holds only if PowiazKursor is called
    // after it.
    QObject::connect(siatka->selectionModel(), &QItemSelectionModel::currentRowChanged, siatka,
                     [ds](const QModelIndex& biezacy) {
                         if (biezacy.isValid() && ds->Active() && ds->RecNo() != biezacy.row() + 1)
                             ds->SetRecNo(biezacy.row() + 1);
                     });
    // A model reset leaves the view with no current index and may bring other columns, so both the
    // column set-up and the current row are applied again.
    QObject::connect(model, &QAbstractItemModel::modelReset, siatka, [siatka, model] {
        UkryjKolumny(siatka, model);
        db::DataSet* d = model->dataSet();
        if (d && d->Active() && !d->IsEmpty())
            siatka->setCurrentIndex(model->index(d->RecNo() - 1, 0));
    });
}

} // namespace

// The order of the steps matters: PodlaczDane works on GridQV, edVekDop and the grids of
// GridySprawozdan, so it comes after ZbudujOkno. The global MainForm is already set while the
// steps run.
TMainForm::TMainForm(const DaneOknaGlownego& dane, QWidget* parent) : QMainWindow(parent), m_dane(dane)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Teravo - sprawozdania jednostkowe"));
    resize(1024, 700);
    MainForm = this;
    ZbudujOkno();
    PodlaczDane();
    PodlaczPrzyciski();
    ZablokujPrzyciski();
}

// Collects the data sets of the main data module for the window. With no dtmMainQV it returns a
// default DaneOknaGlownego.
DaneOknaGlownego DaneModuluGlownego()
{
    DaneOknaGlownego d;
    if (!dtmMainQV)
        return d;
    d.Baza = dtmMainQV->DB_QV();
    d.MemMain = dtmMainQV->MemMain();
    d.Listy = dtmMainQV->Listy();
    d.rxqrROK = dtmMainQV->rxqrROK();
    d.rxqrOkresD = dtmMainQV->rxqrOkresD();
    d.rxqrParams = dtmMainQV->rxqrParams();
    return d;
}

TMainForm::TMainForm(QWidget* parent) : TMainForm(DaneModuluGlownego(), parent) {}

TMainForm::~TMainForm()
{
    // Its children go after this; none of their signals may reach the window meanwhile.
    ui::silenceChildren(this);
    // The callback set in PodlaczDane holds this window's pointer, so it is taken back before the
    // window is gone.
    if (m_dane.Listy)
        m_dane.Listy->PoZmianieJednostki = nullptr;
    // Cleared only if it still points here, so that a window created later keeps its own entry.
    if (MainForm == this)
        MainForm = nullptr;
}

db::SqlQuery* TMainForm::rxqrQVObs() const
{
    return m_dane.Listy ? m_dane.Listy->rxqrQVObs() : nullptr;
}

db::DataSet* TMainForm::ListaJednostek() const
{
    return rxqrQVObs();
}

db::SqlQuery* TMainForm::tblQVSprawAkt() const
{
    return m_dane.Listy ? m_dane.Listy->tblQVSprawAkt() : nullptr;
}

bool TMainForm::JestInterbase()
{
    return TdtmMainQV::JestInterbase();
}

void TMainForm::PodlaczDane()
{
    m_typyOkresu = new db::SqlQuery(m_dane.Baza, this);
    m_typyOkresu->SetName(QStringLiteral("rxqrTypyOkresu"));
    // With SPECJALNA = 1, a type whose GMPW contains an S matches as well, whatever TYPVEK holds.
    // The query is only prepared here, not opened.
    m_typyOkresu->SetSQL(QStringLiteral(
        "SELECT TYPSPR FROM QVS_TYPOKR WHERE OKRES = :OKRES AND (GMPW LIKE :TYPVEK OR (:SPECJALNA = 1 AND GMPW LIKE '%S%'))"));
    m_vekDop = new db::SqlQuery(m_dane.Baza, this);
    m_vekDop->SetName(QStringLiteral("rxqrVekDop"));
    m_vekDop->SetSQL(QStringLiteral("SELECT * FROM VEKDOP WHERE ID_VEK = :ID_VEK"));
    m_vekDop->SetRequestLive(true);
    // Each edit writes one field of the current VEKDOP row; its "pole" property names the field.
    // isModified is true only after typing, so text set by code is not written back. Clearing it
    // after Post matters because editingFinished can come twice, for Enter and again when the
    // focus leaves.
    for (QLineEdit* e : edVekDop)
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!m_vekDop->Active() || m_vekDop->IsEmpty() || !e->isModified())
                return;
            m_vekDop->Edit();
            m_vekDop->FieldByName(e->property("pole").toString()).SetAsString(e->text());
            m_vekDop->Post();
            e->setModified(false);
        });

    if (!m_dane.Listy)
        return;
    // The callback keeps a bare pointer to the window; the destructor resets it.
    m_dane.Listy->PoZmianieJednostki = [this] { UstawPrzyciskiWgUprawnien(); };

    m_modelQV = new db::DataSetModel(m_dane.Listy->rxqrQVObs(), this);
    GridQV->setModel(m_modelQV);
    PowiazKursor(GridQV, m_modelQV);
    UkryjKolumny(GridQV, m_modelQV);
    PilnujSzerokosciTytulow(GridQV);
    connect(m_dane.Listy->rxqrQVObs(), &db::DataSet::recordMoved, this, [this] { WypelnijJednostki(); });
    connect(m_dane.Listy->rxqrQVObs(), &db::DataSet::contentReset, this, [this] { WypelnijJednostki(); });

    // Each report grid gets its own model over the same data set, so hidden columns may differ
    // while the current report is shared: a row picked in one grid becomes current in the others.
    for (QTableView* siatka : GridySprawozdan) {
        auto* model = new db::DataSetModel(m_dane.Listy->tblQVSprawAkt(), this);
        siatka->setModel(model);
        PowiazKursor(siatka, model);
        UkryjKolumny(siatka, model);
        m_modeleSpraw.append(model);
        if (siatka->property("otwiera").toBool())
            connect(siatka, &QTableView::doubleClicked, this, [this] { BtnOpenSprawClick(); });
    }
    m_modelSpraw = m_modeleSpraw.value(0);
    connect(m_dane.Listy->tblQVSprawAkt(), &db::DataSet::recordMoved, this, [this] {
        PokazUwagi();
        AktualizujAkcje();
    });
    connect(m_dane.Listy->tblQVSprawAkt(), &db::DataSet::contentReset, this, [this] {
        PokazUwagi();
        AktualizujAkcje();
    });
    if (m_dane.MemMain)
        connect(m_dane.MemMain, &db::DataSet::recordMoved, this, [this] { PokazStan(); });
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimized
    // window, and must not reload the lists.
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::FormShow()
{
    // The unit list's order as the configuration keeps it, once.
    if (Konfiguracja && !m_porzadekUstawiony && m_dane.Listy) {
        m_porzadekUstawiony = true;
        // The stored value indexes rbUporzadkowanie, so it is held within 0 to 2: a 7 becomes 2
        // and a -1 becomes 0.
        const int porzadek = qBound(0, Konfiguracja->ListaQVSort, 2);
        rbUporzadkowanie[porzadek]->setChecked(true);
        FiltryJednostek filtry;
        filtry.Uporzadkowanie = porzadek;
        m_dane.Listy->UstawFiltry(filtry);
    }
    if (!GridySprawozdan.isEmpty())
        GridySprawozdan.first()->setFocus();
    // A failed refresh is reported here and not let out into Qt's event handling; the window still
    // opens and the actions are still updated.
    try {
        OdswiezListy();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.FormShow"));
    }
    AktualizujAkcje();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open.
    if (MoznaZamknacProgram(Konfiguracja))
        event->accept();
    else
        event->ignore();
}

bool TMainForm::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt == lblOperator && zdarzenie->type() == QEvent::MouseButtonPress) {
        // The hidden special functions show at the third click and at every later one.
        if (++m_kliknieciaOperatora >= 3)
            btnFunSpec->setVisible(true);
    } else if (obiekt == grpBilansLaczny && zdarzenie->type() == QEvent::MouseButtonDblClick) {
        // This counter takes double clicks, so the button appears at the third double click.
        if (++m_kliknieciaBilansuLacznego >= 3)
            btnBilMap->setVisible(true);
    } else if (obiekt == ActiveUser && zdarzenie->type() == QEvent::KeyPress) {
        const auto* klawisz = static_cast<QKeyEvent*>(zdarzenie);
        if (klawisz->key() == Qt::Key_Return || klawisz->key() == Qt::Key_Enter) {
            // Checking the button from code does not count as a click, so the handler is called
            // directly. Returning true uses up the key, and the edit does not get it.
            SetUser->setChecked(true);
            SetUserClick();
            return true;
        }
    } else if ((obiekt == edLocQV || obiekt == edLocReg || obiekt == edLocQVid) && zdarzenie->type() == QEvent::FocusOut) {
        // Leaving a search edit clears it, without a search.
        auto* e = static_cast<QLineEdit*>(obiekt);
        const QSignalBlocker blokada(e);
        e->clear();
    }
    return QMainWindow::eventFilter(obiekt, zdarzenie);
}

void TMainForm::PokazUwagi()
{
    db::SqlQuery* akt = tblQVSprawAkt();
    const QString uwagi = akt && akt->Active() && !akt->IsEmpty() ? akt->FieldByName(QStringLiteral("Uwagi")).AsString() : QString();
    // The text is set only when it differs, since setPlainText puts the cursor back to the start
    // and drops the undo history.
    for (QPlainTextEdit* memo : MemoUwag)
        if (memo->toPlainText() != uwagi)
            memo->setPlainText(uwagi);
}

void TMainForm::PokazStan()
{
    db::MemTable* m = m_dane.MemMain;
    if (!m)
        return;
    // The order of the tests matters: fields are read only once the table is known to be open and
    // not empty. A year list with no entries counts as no period too.
    const bool brakOkresu = !m->Active() || m->IsEmpty() || m->FieldByName(QStringLiteral("ROK")).AsString().isEmpty() ||
                            lcRok->count() == 0;
    for (QWidget* w : m_polaOkresu)
        w->setVisible(!brakOkresu);
    lblBrakOkresu->setVisible(brakOkresu);
    if (!m->Active())
        return;
    auto pole = [m](const char* nazwa) { return m->FieldByName(QString::fromLatin1(nazwa)).AsString(); };
    edWojewodztwo->setText(pole("Wojewodztwo"));
    edPowiat->setText(pole("Powiat"));
    edGmina->setText(pole("Gmina"));
    edTypGminy->setText(pole("TblTypNgmL"));
    // The old value is put back at the end instead of false, so a call made during another fill
    // does not lower the flag too early.
    const bool poprzednio = m_wypelnianie;
    m_wypelnianie = true;
    // The combo is matched by its item data, the ROK value, not by the text shown. A value not in
    // the list gives -1, which leaves nothing selected.
    const int rok = lcRok->findData(pole("ROK"));
    if (rok != lcRok->currentIndex())
        lcRok->setCurrentIndex(rok);
    const int okres = lcOkres->findData(pole("OkresOkres2"));
    if (okres != lcOkres->currentIndex())
        lcOkres->setCurrentIndex(okres);
    m_wypelnianie = poprzednio;
}

void TMainForm::WypelnijLata()
{
    db::SqlQuery* lata = m_dane.rxqrROK;
    if (!lata)
        return;
    m_wypelnianie = true;
    lcRok->clear();
    if (!lata->Active())
        lata->Open();
    for (lata->First(); !lata->Eof(); lata->Next())
        lcRok->addItem(lata->FieldByName(QStringLiteral("RokFull")).AsString(), lata->FieldByName(QStringLiteral("Rok")).AsString());
    m_wypelnianie = false;
    // Clearing the combo lost the selection, and PokazStan also looks at the item count, so it
    // runs once the list is full.
    PokazStan();
}

void TMainForm::WypelnijOkresy()
{
    db::SqlQuery* okresy = m_dane.rxqrOkresD;
    if (!okresy || !m_dane.MemMain)
        return;
    m_wypelnianie = true;
    lcOkres->clear();
    const QString rok = m_dane.MemMain->FieldByName(QStringLiteral("ROK")).AsString();
    // The query is reopened only when it is closed or was opened for another year. If it holds
    // 2023 and MemMain now says 2024, it is closed, given the new ROK and opened again.
    if (!okresy->Active() || okresy->ParamByName(QStringLiteral("ROK")).AsString() != rok) {
        okresy->Close();
        okresy->ParamByName(QStringLiteral("ROK")).SetAsString(rok);
        okresy->Open();
    }
    // The loop below runs the query to its end, so its place is remembered and restored for others
    // who use the same data set.
    const db::Bookmark miejsce = okresy->GetBookmark();
    for (okresy->First(); !okresy->Eof(); okresy->Next())
        lcOkres->addItem(okresy->FieldByName(QStringLiteral("OkresTekst")).AsString(),
                         okresy->FieldByName(QStringLiteral("OpZam")).AsString());
    if (okresy->BookmarkValid(miejsce))
        okresy->GotoBookmark(miejsce);
    m_wypelnianie = false;
    PokazStan();
}

void TMainForm::WypelnijJednostki()
{
    db::SqlQuery* qv = rxqrQVObs();
    if (!qv)
        return;
    const bool poprzednio = m_wypelnianie;
    m_wypelnianie = true;
    // The combo's items follow the list; only a new content refills them.
    const int ile = qv->Active() ? qv->RecordCount() : 0;
    // The count is compared first, then the ids row by row, and the loop stops at the first
    // difference. Refilling on each recordMoved would rebuild the whole combo for a mere change of
    // row.
    bool inne = lcNazwajedn->count() != ile;
    for (int i = 0; !inne && i < ile; ++i)
        inne = lcNazwajedn->itemData(i).toInt() != qv->valueAt(i, qv->fieldIndex(QStringLiteral("ID_QV"))).toInt();
    if (inne) {
        lcNazwajedn->clear();
        const int nazwa = qv->fieldIndex(QStringLiteral("NAZWA"));
        const int id = qv->fieldIndex(QStringLiteral("ID_QV"));
        for (int i = 0; i < ile; ++i)
            lcNazwajedn->addItem(qv->valueAt(i, nazwa).toString(), qv->valueAt(i, id).toInt());
    }
    // RecNo counts from 1 and the combo from 0: record 3 selects item 2. An empty or closed list
    // selects nothing.
    lcNazwajedn->setCurrentIndex(ile > 0 ? qv->RecNo() - 1 : -1);
    m_wypelnianie = poprzednio;
}
