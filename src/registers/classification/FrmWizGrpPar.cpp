/*
 * Runs the dialog that creates or changes a group of paragraphs, with the available ones in the
 * upper grid and those added to the group in the lower. Both lists are in-memory tables of the
 * module, loaded on first show and changed through the module's methods. A new group is posted to
 * its table before the user types anything, so cancelling has to delete it again. Saving posts the
 * group first and then its members, and the dialog is accepted only when both have worked.
 */
#include "FrmWizGrpPar.h"

#include "FrmKlasyfBZakladka.h"
#include "dmKlasyFb.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QList<std::pair<QString, QString>> kKolumnyKreatora{{QStringLiteral("PAR"), QStringLiteral("Paragraf")},
                                                  {QStringLiteral("NAZWA"), QStringLiteral("Nazwa")},
                                                  {QStringLiteral("DPOCZ"), QStringLiteral("Data obowiązywania od")},
                                                  {QStringLiteral("DKON"), QStringLiteral("Data obowiązywania do")},
                                                  {QStringLiteral("UWAGI"), QStringLiteral("Uwagi")}};

// Stops an exception at the slot or event that started the action and hands it to
// ZglosWyjatekAbort under this dialog's name. The rest of the action is skipped.
void WykonajWKreatorze(const std::function<void()>& akcja)
{
    try {
        akcja();
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TfrmWizGrpPar"), true);
    }
}

bool GrupaEdytowana(const db::DataSet* ds)
{
    return ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert;
}

} // namespace

// Only builds widgets and connections; the data is loaded later, from showEvent.
TfrmWizGrpPar::TfrmWizGrpPar(TdtmKlasyFb* modul, int tryb, QWidget* parent) : ui::Dialog(parent), m_modul(modul), m_tryb(tryb)
{
    setObjectName(QStringLiteral("frmWizGrpPar"));
    setWindowTitle(QStringLiteral("Edycja danych grupy paragrafów"));
    m_zrodloGrupy = new db::DataSource(modul->TblGrpPar(), this);
    m_zrodloDostepnych = new db::DataSource(modul->MemParAll(), this);
    m_zrodloDodanych = new db::DataSource(modul->MemPar(), this);

    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QGridLayout;
    gora->addWidget(new QLabel(QStringLiteral("Nazwa grupy"), this), 0, 0);
    m_nazwa = new ui::FieldLineEdit(this);
    m_nazwa->bind(m_zrodloGrupy, QStringLiteral("Nazwa"));
    m_nazwa->setMaxLength(80);
    gora->addWidget(m_nazwa, 0, 1);
    gora->addWidget(new QLabel(QStringLiteral("Rodzaj paragrafów"), this), 0, 2);
    m_rodzaj = new QComboBox(this);
    m_rodzaj->addItems({QStringLiteral("Dochodowe"), QStringLiteral("Wydatkowe")});
    gora->addWidget(m_rodzaj, 0, 3);
    uklad->addLayout(gora);

    m_dostepne = SiatkaKlasyfikacji(m_zrodloDostepnych, kKolumnyKreatora, this);
    uklad->addWidget(m_dostepne, 1);
    uklad->addWidget(new QLabel(QStringLiteral("Paragrafy dodane do grupy"), this));
    m_dodane = SiatkaKlasyfikacji(m_zrodloDodanych, kKolumnyKreatora, this);
    uklad->addWidget(m_dodane, 1);

    auto* memo = new QGridLayout;
    m_pelnaNazwa = new QPlainTextEdit(this);
    m_uwagiPar = new QPlainTextEdit(this);
    // These two memos are not bound to a source, because they describe a row from whichever grid
    // was entered last; PokazParagraf fills them.
    for (QPlainTextEdit* e : {m_pelnaNazwa, m_uwagiPar}) {
        e->setReadOnly(true);
        e->setMaximumHeight(60);
    }
    m_uwagiGrupy = new ui::FieldMemo(this);
    m_uwagiGrupy->bind(m_zrodloGrupy, QStringLiteral("Uwagi"));
    m_uwagiGrupy->setMaximumHeight(60);
    memo->addWidget(new QLabel(QStringLiteral("Pełna nazwa paragrafu"), this), 0, 0);
    memo->addWidget(new QLabel(QStringLiteral("Uwagi do paragrafu"), this), 0, 1);
    memo->addWidget(new QLabel(QStringLiteral("Uwagi do grupy"), this), 0, 2);
    memo->addWidget(m_pelnaNazwa, 1, 0);
    memo->addWidget(m_uwagiPar, 1, 1);
    memo->addWidget(m_uwagiGrupy, 1, 2);
    uklad->addLayout(memo);

    auto* przyciski = new QHBoxLayout;
    auto przycisk = [&](const QString& napis, void (TfrmWizGrpPar::*akcja)()) {
        auto* p = new QPushButton(napis, this);
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, [this, akcja] { WykonajWKreatorze([this, akcja] { (this->*akcja)(); }); });
        przyciski->addWidget(p);
        return p;
    };
    m_dodaj = przycisk(QStringLiteral("Dodaj paragraf"), &TfrmWizGrpPar::DodajParagraf);
    m_usun = przycisk(QStringLiteral("Usuń paragraf"), &TfrmWizGrpPar::UsunParagraf);
    przyciski->addStretch(1);
    m_zapisz = przycisk(QStringLiteral("Zapisz"), &TfrmWizGrpPar::Zapisz);
    m_anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    m_anuluj->setAutoDefault(false);
    // Goes through reject, which Qt also calls for Esc and for closing the window, so each way of
    // cancelling gets the same clean-up.
    connect(m_anuluj, &QPushButton::clicked, this, [this] { reject(); });
    przyciski->addWidget(m_anuluj);
    uklad->addLayout(przyciski);

    m_dostepne->OnEnter = [this](ui::DataGrid&) { WejscieDoSiatki(true); };
    m_dodane->OnEnter = [this](ui::DataGrid&) { WejscieDoSiatki(false); };
    m_dostepne->OnDblClick = [this](ui::DataGrid&) { WykonajWKreatorze([this] { DodajParagraf(); }); };
    m_dodane->OnDblClick = [this](ui::DataGrid&) { WykonajWKreatorze([this] { UsunParagraf(); }); };
    for (db::DataSource* z : {m_zrodloDostepnych, m_zrodloDodanych})
        connect(z, &db::DataSource::dataChange, this, [this, z](db::Field*) {
            // Both lists send notifications, but only the one entered last may fill the memos;
            // otherwise a change in the other list would replace the text being read.
            if (z->dataSet() == m_ostatnia)
                PokazParagraf();
        });
    // activated is not emitted by setCurrentIndex, so choosing the type in Przygotuj does not set
    // off RodzajZmieniony.
    connect(m_rodzaj, &QComboBox::activated, this, [this] { WykonajWKreatorze([this] { RodzajZmieniony(); }); });
    m_ostatnia = modul->MemParAll();
}

TfrmWizGrpPar::~TfrmWizGrpPar() = default;

// A dialog can be shown more than once; m_przygotowany makes the later calls of Przygotuj return
// at once.
void TfrmWizGrpPar::showEvent(QShowEvent* zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    WykonajWKreatorze([this] { Przygotuj(); });
}

// Depends on the order in which the list was filled: index 1 is "W", and any other index, even
// none, gives "D".
QString TfrmWizGrpPar::WybranyTyp() const
{
    return m_rodzaj->currentIndex() == 1 ? QStringLiteral("W") : QStringLiteral("D");
}

// Loads the data for one of two modes. When changing a group it works on the current row of
// TblGrpPar, so the caller must have placed the table on that group beforehand.
void TfrmWizGrpPar::Przygotuj()
{
    if (m_przygotowany)
        return;
    // Set before the work starts, so a load that fails is not tried again on the next show.
    m_przygotowany = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        db::SqlTable* g = m_modul->TblGrpPar();
        m_rodzaj->setCurrentIndex(0);
        if (m_tryb == ZmianaGrupy) {
            m_rodzaj->setEnabled(false);
            m_rodzaj->setCurrentIndex(g->FieldByName(QStringLiteral("Typ")).AsString().trimmed().toUpper() == QLatin1String("W") ? 1 : 0);
            m_idGrupy = g->FieldByName(QStringLiteral("ID_GrpPar")).Value();
            g->Edit();
            m_modul->WczytajParagrafyDostepne();
            m_modul->WczytajParagrafyGrupy();
        } else {
            m_rodzaj->setEnabled(true);
            // Posted at once, so that the members can carry the group's identifier.
            g->Append();
            g->FieldByName(QStringLiteral("Parent")).SetAsInteger(0);
            g->FieldByName(QStringLiteral("Typ")).SetAsString(QStringLiteral("D"));
            g->Post();
            m_idGrupy = g->FieldByName(QStringLiteral("ID_GrpPar")).Value();
            // The identifier is kept so that the group can be found again after Refresh, whatever
            // row is then current. Edit follows so that the bound name and notes can be typed
            // into.
            g->Refresh();
            if (!m_idGrupy.isNull())
                g->Locate(QStringLiteral("ID_GrpPar"), m_idGrupy);
            g->Edit();
            m_modul->MemPar()->EmptyTable();
            m_modul->WczytajParagrafyDostepne();
        }
    } catch (...) {
        // Override cursors are stacked in Qt, so each set needs its own restore, on the failing
        // path as well.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    WejscieDoSiatki(true);
    m_nazwa->setFocus();
}

// Posts the group with the type now chosen and returns to it by identifier. The table is left
// browsing, so the next call opens the row for editing again.
void TfrmWizGrpPar::ZapiszGrupe()
{
    db::SqlTable* g = m_modul->TblGrpPar();
    if (!GrupaEdytowana(g))
        g->Edit();
    g->FieldByName(QStringLiteral("Typ")).SetAsString(WybranyTyp());
    g->Post();
    g->Refresh();
    if (!m_idGrupy.isNull())
        g->Locate(QStringLiteral("ID_GrpPar"), m_idGrupy);
}

// The new type is posted before the lists are loaded again. For a new group the lower list is
// emptied, so paragraphs picked under the former type do not stay in it.
void TfrmWizGrpPar::RodzajZmieniony()
{
    ZapiszGrupe();
    m_modul->WczytajParagrafyDostepne();
    if (m_tryb == ZmianaGrupy)
        m_modul->WczytajParagrafyGrupy();
    else
        m_modul->MemPar()->EmptyTable();
}

// Entering a grid decides which command is available: adding works from the upper list, removing
// from the lower. It also makes that list the source of the two memos.
void TfrmWizGrpPar::WejscieDoSiatki(bool gorna)
{
    m_dodaj->setEnabled(gorna);
    m_usun->setEnabled(!gorna);
    m_ostatnia = gorna ? static_cast<db::DataSet*>(m_modul->MemParAll()) : m_modul->MemPar();
    PokazParagraf();
}

// A closed or empty list clears both memos. Text is set only when it differs, which keeps the
// reader's scroll position and selection.
void TfrmWizGrpPar::PokazParagraf()
{
    db::DataSet* ds = m_ostatnia;
    const bool jest = ds && ds->Active() && !ds->IsEmpty();
    const QString nazwa = jest ? ds->FieldByName(QStringLiteral("NAZWA")).AsString() : QString();
    const QString uwagi = jest && ds->FindField(QStringLiteral("UWAGI")) ? ds->FieldByName(QStringLiteral("UWAGI")).AsString() : QString();
    if (m_pelnaNazwa->toPlainText() != nazwa)
        m_pelnaNazwa->setPlainText(nazwa);
    if (m_uwagiPar->toPlainText() != uwagi)
        m_uwagiPar->setPlainText(uwagi);
}

// Focus returns to the upper grid, so that several paragraphs can be added one after another.
void TfrmWizGrpPar::DodajParagraf()
{
    m_modul->DodajParagrafDoGrupy();
    m_dostepne->setFocus();
}

void TfrmWizGrpPar::UsunParagraf()
{
    m_modul->UsunParagrafZListy();
}

void TfrmWizGrpPar::Zapisz()
{
    // The bound editors are committed first, so the check below sees the name just typed. A name
    // made only of spaces is refused.
    m_nazwa->commit();
    m_uwagiGrupy->commit();
    if (m_modul->TblGrpPar()->FieldByName(QStringLiteral("Nazwa")).AsString().trimmed().isEmpty()) {
        PokazKomunikat(QStringLiteral("Musisz nadać grupie nazwę."), 0x1);
        m_nazwa->setFocus();
        return;
    }
    ZapiszGrupe();
    // A failed write-back is reported and nothing of it stays: the user may try again or cancel.
    if (!m_modul->ZapiszParagrafyGrupy())
        return;
    // Set only after both writes have worked; until then reject still treats the dialog as
    // unfinished and cleans up.
    m_zakonczony = true;
    accept();
}

// Takes back the unfinished work once, guarded by m_zakonczony. Cancel drops unposted changes, but
// a new group was already posted by Przygotuj and has to be deleted. An existing group keeps its
// last posted values.
void TfrmWizGrpPar::reject()
{
    if (!m_zakonczony) {
        m_zakonczony = true;
        WykonajWKreatorze([this] {
            db::SqlTable* g = m_modul->TblGrpPar();
            // Typed name and notes are not kept.
            if (GrupaEdytowana(g))
                g->Cancel();
            // Delete acts on the current row, so it runs only when Locate has really found the new
            // group; otherwise another group would be lost.
            if (m_tryb == NowaGrupa && !m_idGrupy.isNull() && g->Locate(QStringLiteral("ID_GrpPar"), m_idGrupy))
                g->Delete();
            g->Refresh();
        });
        m_modul->MemPar()->EmptyTable();
    }
    QDialog::reject();
}

// Shows the dialog modally and returns true only when the save went through. Without a module
// nothing opens and the result is false. The unique_ptr destroys the dialog on return instead of
// leaving it to its parent.
bool OtworzWizGrpPar(int tryb, TdtmKlasyFb* modul, QWidget* parent)
{
    if (!modul)
        return false;
    auto w = std::make_unique<TfrmWizGrpPar>(modul, tryb, parent);
    return w->exec() == QDialog::Accepted;
}
