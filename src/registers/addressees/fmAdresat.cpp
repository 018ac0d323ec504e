/*
 * Lets the user pick the addressee of a report, maintain the addressee dictionary and, when the
 * configuration and the loaded report allow it, edit the report's signatories. The constructor
 * builds the controls first and then binds the signatories and opens the list, so a failure there
 * leaves a dialog marked as not ready instead of throwing. OK remembers the chosen row for later
 * use and passes the signatories to the report module; cancelling drops pending edits. AdresatGet
 * runs the whole sequence, and ZainstalujWyborAdresata makes it available to the rest of the
 * program.
 */
#include "fmAdresat.h"

#include "AdresatEdycjaFM.h"

#include "core/data/FQutilsEdycja.h"
#include "core/data/FQutilsZapytania.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/WyborAdresata.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/SzybkieSzukanieFM.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/dmSprawQV.h"
#include "registers/OknaRejestrow.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace fmadresat {

// The list's one column fills the grid but for this margin.
constexpr int kMarginesKolumny = 48;
// A version approved on or after this day is read-only.
const QDate kPoczatekZatwierdzen(1999, 1, 1);

// The report module in use, when it holds a report (its versions loaded) whose signatories the
// chooser can show.
TdtmSprawQV* ModulZPodpisami()
{
    TdtmSprawQV* m = dtmSprawAkt.data();
    // Checked in this order because each test relies on the one before: the module exists, then
    // its tables, then the report table is open and has a row.
    if (!m || !m->MemSprawozd || !m->MemSprawozdPodpisy || !m->MemSprawozd->Active() || m->MemSprawozd->IsEmpty())
        return nullptr;
    return m;
}

bool CzyRaportOtwarty(const TdtmSprawQV& m)
{
    const QVariant data = m.MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).Value();
    // A null or invalid date counts as not approved. With the limit of 1 January 1999, a date of
    // 31 December 1998 still leaves the report open and 1 January 1999 closes it.
    return data.isNull() || !data.toDate().isValid() || data.toDate() < kPoczatekZatwierdzen;
}

} // namespace fmadresat

using namespace fmadresat;

TfrmAdresat::TfrmAdresat(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmAdresat"));
    setWindowTitle(QStringLiteral("Wybierz adresata sprawozdania: "));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(520, 520);
    m_adresaci = new db::SqlQuery(dtmMainQV->DB_QV(), this);
    m_adresaci->SetName(QStringLiteral("qrAdresat"));
    m_adresaci->SetSQL(QStringLiteral("SELECT IDTF, ADRESAT, ADRES FROM ADRESAT ORDER BY ADRESAT, IDTF"));
    m_srcAdresaci = new db::DataSource(m_adresaci, this);
    // Starts without a data set, so the edits can be bound while the window is built;
    // PowiazPodpisy attaches the real one if there is one.
    m_srcPodpisy = new db::DataSource(nullptr, this);
    // The controls must exist before FormCreate, which sets the check box, hides the panel and
    // enables the edits.
    ZbudujOkno();
    FormCreate();
}

TfrmAdresat::~TfrmAdresat() = default;

void TfrmAdresat::ZbudujOkno()
{
    auto* uklad = new QVBoxLayout(this);

    m_lista = new ui::DataGrid(this);
    m_lista->setObjectName(QStringLiteral("dbgAdresat"));
    // No row selection: F3 searches the current column.
    m_lista->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                        ui::GridOption::AlwaysShowSelection);
    m_lista->setDataSource(m_srcAdresaci);
    m_lista->setColumns({ui::GridColumn::of(QStringLiteral("ADRESAT"), QStringLiteral("Adresat"), 300, true)});
    m_lista->setToolTip(QStringLiteral("F3 - szukaj..."));
    m_lista->OnKeyDown = [this](ui::DataGrid& g, int& key, Qt::KeyboardModifiers) { SzybkieSzukanieKeyDown(this, &g, key); };
    // Needed for eventFilter to see the grid's resize events and keep the column as wide as the
    // grid.
    m_lista->installEventFilter(this);
    uklad->addWidget(m_lista, 1);

    m_panelPodpisow = new QWidget(this);
    m_panelPodpisow->setObjectName(QStringLiteral("PanelPodpisow"));
    auto* podpisy = new QGridLayout(m_panelPodpisow);
    podpisy->setContentsMargins(0, 0, 0, 0);
    m_lblSkarbnik = new QLabel(QStringLiteral("Główny Księgowy / Skarbnik"), m_panelPodpisow);
    m_lblPrzewZarz = new QLabel(QStringLiteral("Kierownik jednostki / Przewodniczący Zarządu"), m_panelPodpisow);
    m_skarbnik = new ui::FieldLineEdit(m_panelPodpisow);
    m_skarbnik->setObjectName(QStringLiteral("eSkarbnik"));
    m_skarbnik->bind(m_srcPodpisy, QStringLiteral("SKARBNIK"));
    m_przewZarz = new ui::FieldLineEdit(m_panelPodpisow);
    m_przewZarz->setObjectName(QStringLiteral("ePrzewZarz"));
    m_przewZarz->bind(m_srcPodpisy, QStringLiteral("PRZEWZARZ"));
    podpisy->addWidget(m_lblSkarbnik, 0, 0);
    podpisy->addWidget(m_lblPrzewZarz, 0, 1);
    podpisy->addWidget(m_skarbnik, 1, 0);
    podpisy->addWidget(m_przewZarz, 1, 1);
    // The two edits share the width equally.
    podpisy->setColumnStretch(0, 1);
    podpisy->setColumnStretch(1, 1);
    m_drukujPodpisy = new QCheckBox(QStringLiteral("Drukuj podpisy"), m_panelPodpisow);
    m_drukujPodpisy->setObjectName(QStringLiteral("chkDrukujPodpisy"));
    podpisy->addWidget(m_drukujPodpisy, 2, 0, 1, 2);
    // Ticking the box changes only what can be edited; the module learns of the choice in OK.
    connect(m_drukujPodpisy, &QCheckBox::toggled, this, [this] { UstawEdycjePodpisow(); });
    uklad->addWidget(m_panelPodpisow);

    uklad->addWidget(new QLabel(QStringLiteral("Pełny adres (łącznie z nazwą): "), this));
    m_adres = new ui::FieldMemo(this);
    m_adres->setObjectName(QStringLiteral("memAdres"));
    m_adres->setReadOnly(true);
    m_adres->bind(m_srcAdresaci, QStringLiteral("ADRES"));
    m_adres->setMaximumHeight(110);
    uklad->addWidget(m_adres);

    auto* przyciskiListy = new QHBoxLayout;
    m_nawigator = new ui::DataNavigator(this);
    m_nawigator->setObjectName(QStringLiteral("navAdresat"));
    m_nawigator->setVisibleButtons(ui::NavButtons(ui::NavButton::First) | ui::NavButton::Prior | ui::NavButton::Next |
                                   ui::NavButton::Last);
    m_nawigator->setDataSource(m_srcAdresaci);
    const std::pair<ui::NavButton, const char*> podpowiedzi[] = {
        {ui::NavButton::First, "Przejdź do pierwszego adresata"},
        {ui::NavButton::Prior, "Przejdź do poprzedniego adresata"},
        {ui::NavButton::Next, "Przejdź do następnego adresata"},
        {ui::NavButton::Last, "Przejdź do ostatniego adresata"}};
    // A button the navigator does not provide is skipped rather than dereferenced.
    for (const auto& [przycisk, podpowiedz] : podpowiedzi)
        if (QAbstractButton* b = m_nawigator->button(przycisk))
            b->setToolTip(QString::fromUtf8(podpowiedz));
    przyciskiListy->addWidget(m_nawigator);
    przyciskiListy->addStretch();
    // Changing the dictionary needs the right to modify; choosing does not.
    const bool modyfikacja = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
    // Builds one dictionary button: disabled without the right to modify, and never the default,
    // so that Enter keeps confirming the choice through OK.
    auto przycisk = [&](const QString& napis, const char* nazwa, void (TfrmAdresat::*akcja)()) {
        auto* p = new QPushButton(napis, this);
        p->setObjectName(QString::fromLatin1(nazwa));
        p->setAutoDefault(false);
        p->setEnabled(modyfikacja);
        connect(p, &QPushButton::clicked, this, akcja);
        przyciskiListy->addWidget(p);
        return p;
    };
    m_dodaj = przycisk(QStringLiteral("Dodaj"), "btnDodaj", &TfrmAdresat::Dodaj);
    m_zmien = przycisk(QStringLiteral("Zmień"), "btnZmien", &TfrmAdresat::Zmien);
    m_usun = przycisk(QStringLiteral("Usuń"), "btnUsun", &TfrmAdresat::Usun);
    uklad->addLayout(przyciskiListy);

    auto* dol = new QHBoxLayout;
    dol->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_anuluj = new QPushButton(QStringLiteral("An&uluj"), this);
    m_anuluj->setObjectName(QStringLiteral("btnAnuluj"));
    m_anuluj->setAutoDefault(false);
    dol->addWidget(m_ok);
    dol->addWidget(m_anuluj);
    dol->addStretch();
    uklad->addLayout(dol);
    connect(m_ok, &QPushButton::clicked, this, &TfrmAdresat::OK);
    connect(m_anuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAdresat::FormCreate()
{
    try {
        // Comes before the list is opened, so the signatory panel is already in its final state if
        // opening fails.
        PowiazPodpisy();
        if (!OtworzDataSet(m_adresaci))
            throw Exception(QStringLiteral("Nie otwarto listy adresatów."));
        // Reached only when the list is open; AdresatGet asks for readiness before it shows the
        // window.
        m_gotowe = true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TfrmAdresat.FormCreate"), QStringLiteral("Błąd w trakcie tworzenia okna wyboru adresata"), true,
                  QString(), true);
        m_gotowe = false;
    }
}

void TfrmAdresat::PowiazPodpisy()
{
    // The configuration is asked first; with printing of signatories switched off, the module is
    // not even looked up and the panel is hidden below.
    TdtmSprawQV* m = TdtmSprawQV::DrukujPodpisyWKonfiguracji() ? ModulZPodpisami() : nullptr;
    // Kept for the other methods: UstawEdycjePodpisow takes the report's state from it, OK
    // compares it with the module then in use, and reject cancels its pending edit.
    m_modulPodpisow = m;
    if (m) {
        m_srcPodpisy->setDataSet(m->MemSprawozdPodpisy);
        // A report of the intake buffer is printed with its signatories.
        UstawCheckBoxBezOnClick(m_drukujPodpisy, m->TrybBufora || m->DrukujPodpisy);
        m->QVSprawozdPodpisyWczytaj(-2);
    } else {
        m_srcPodpisy->setDataSet(nullptr);
        UstawCheckBoxBezOnClick(m_drukujPodpisy, false);
        m_panelPodpisow->hide();
    }
    // Called directly so that the edits match the check box on both branches, whether or not
    // setting the box raised its signal.
    UstawEdycjePodpisow();
}

// Editing needs all the conditions at once, so a ticked box is not enough: a report dated 1
// January 1999 or later stays locked, and so does any report for a user without the right to
// modify. Called at opening and again at each change of the check box.
void TfrmAdresat::UstawEdycjePodpisow()
{
    // A report of the intake buffer carries its sender's signatories, which are not written from here.
    const bool edycja = m_modulPodpisow && !m_modulPodpisow->TrybBufora && CzyRaportOtwarty(*m_modulPodpisow) &&
                        HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")) && m_drukujPodpisy->isChecked();
    for (QWidget* w : QList<QWidget*>{m_skarbnik, m_przewZarz, m_lblSkarbnik, m_lblPrzewZarz})
        w->setEnabled(edycja);
}

bool TfrmAdresat::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // A grid 500 pixels wide gets a column of 452; one of 60 would leave 12, so the lower limit of
    // 20 applies.
    if (obiekt == m_lista && zdarzenie->type() == QEvent::Resize)
        m_lista->setColumnWidthPx(0, std::max(20, m_lista->width() - kMarginesKolumny));
    // The event is passed on, not consumed, so the grid still handles its own resize.
    return QDialog::eventFilter(obiekt, zdarzenie);
}

void TfrmAdresat::UstawNaAdresacie(int idtf)
{
    if (!m_adresaci->Active())
        return;
    // Zero, a negative number or the number of a row that is gone all end on the first row, so the
    // window opens with a definite position.
    if (idtf <= 0 || !m_adresaci->Locate(QStringLiteral("IDTF"), idtf))
        m_adresaci->First();
}

int TfrmAdresat::BiezacyIdtf() const
{
    // Zero stands for no current row, which lets Zmien and Usun stop before they read any field.
    return m_adresaci->Active() && !m_adresaci->IsEmpty() ? m_adresaci->FieldByName(QStringLiteral("IDTF")).AsInteger() : 0;
}

void TfrmAdresat::Odswiez(const QString& polaKlucza)
{
    RefreshX(m_adresaci, true, polaKlucza);
}

void TfrmAdresat::Dodaj()
{
    // The right is asked for again although the button is disabled without it, so the method keeps
    // the rule for any caller.
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")))
        return;
    QString nazwa;
    DodajAdresata(this, nazwa);
    // The refresh has to come first, since the open list does not contain the new row yet. The
    // editor returns no identifier, so the row is then searched by name.
    Odswiez(QStringLiteral("IDTF"));
    if (!nazwa.isEmpty())
        m_adresaci->Locate(QStringLiteral("ADRESAT"), nazwa);
}

void TfrmAdresat::Zmien()
{
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")) || BiezacyIdtf() == 0)
        return;
    // Copied before the editor and the refresh, because the current row can change. A renamed
    // addressee may sort to another place in the list and is found again by this number.
    const int idtf = BiezacyIdtf();
    const QString adres = m_adresaci->FieldByName(QStringLiteral("ADRES")).AsString();
    // Splitting an empty text would give a list with one empty line, so an empty address is passed
    // as an empty list instead.
    ZmienAdresata(this, idtf, m_adresaci->FieldByName(QStringLiteral("ADRESAT")).AsString(),
                  adres.isEmpty() ? QStringList() : adres.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
    Odswiez(QStringLiteral("IDTF"));
    m_adresaci->Locate(QStringLiteral("IDTF"), idtf);
}

void TfrmAdresat::Usun()
{
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")) || BiezacyIdtf() == 0)
        return;
    const QString nazwa = m_adresaci->FieldByName(QStringLiteral("ADRESAT")).AsString();
    // Any answer other than mrTak keeps the row, including closing the question.
    if (PokazKomunikat(QStringLiteral("Usunąć adresata: \"%1\"?").arg(nazwa), 0x8 | 0x20) != mrTak)
        return;
    try {
        db::SqlQuery q(dtmMainQV->DB_QV());
        q.SetSQL(QStringLiteral("DELETE FROM ADRESAT WHERE IDTF = :IDTF"));
        q.ParamByName(QStringLiteral("IDTF")).SetAsInteger(BiezacyIdtf());
        q.ExecSQL();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmAdresat.Usun"));
    }
    // Runs after a failed delete as well, so the list shows what the database really holds.
    Odswiez(QString());
}

void TfrmAdresat::OK()
{
    try {
        // Without a current row the remembered choice becomes 0 with an empty address, and
        // FieldByName is not called.
        ZapamietajAdresata(BiezacyIdtf(), BiezacyIdtf() ? m_adresaci->FieldByName(QStringLiteral("ADRES")).AsString() : QString());
        // Looked up anew rather than taken from m_modulPodpisow. The signatories are saved only if
        // it is still the module the panel was bound to, so the edits of one report cannot be
        // written through another module.
        if (TdtmSprawQV* m = ModulZPodpisami()) {
            m->DrukujPodpisy = m_drukujPodpisy->isChecked();
            if (m_modulPodpisow == m && !m_panelPodpisow->isHidden() && m_drukujPodpisy->isChecked()) {
                // What is still typed in an edit belongs to the signatories saved.
                m_skarbnik->commit();
                m_przewZarz->commit();
                m->QVSprawozdPodpisyZapisz(true, -2);
            }
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmAdresat.OK"));
        // Skips accept, so the window stays open after a failure and the user can try again or
        // cancel.
        return;
    }
    accept();
}

// QDialog routes Esc and the window's close button here too, so they drop pending edits just as
// "Anuluj" does. Cancel is called only outside the Browse state, when there is an edit to drop.
void TfrmAdresat::reject()
{
    // Signatories typed and not confirmed are not kept in the module.
    if (m_modulPodpisow && m_modulPodpisow->MemSprawozdPodpisy->Active() &&
        m_modulPodpisow->MemSprawozdPodpisy->State() != db::DataSetState::Browse)
        m_modulPodpisow->MemSprawozdPodpisy->Cancel();
    QDialog::reject();
}

// Returns 1 for a confirmed choice and 2 for everything else: cancelled, not ready or failed.
// Exceptions are reported here and do not reach the caller.
int AdresatGet()
{
    try {
        // Declared outside the inner block so that the dialog outlives the hourglass: the wait
        // cursor covers building and positioning, and is gone before exec lets the user work.
        std::unique_ptr<TfrmAdresat> okno;
        {
            KlepsydraRejestrow klepsydra;
            okno = std::make_unique<TfrmAdresat>(QApplication::activeWindow());
            if (!okno->Gotowe())
                return 2;
            // Only useful after the readiness check, since UstawNaAdresacie does nothing while the
            // list is closed.
            okno->UstawNaAdresacie(ZapamietanyIdtfAdresata());
        }
        return okno->exec() == QDialog::Accepted ? 1 : 2;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("fmAdresat.AdresatGet"));
        return 2;
    }
}

void ZainstalujWyborAdresata()
{
    UstawWyborAdresata([] { return AdresatGet(); });
}
