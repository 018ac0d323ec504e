/*
 * A two-page wizard that adds a group, edits its data or edits its members. Przygotuj has to run
 * after construction: for a new group it inserts a provisional row into QVDOP at once, and the
 * later steps update that row. Leaving the first page saves the entry and opens the module's
 * working list, the second page edits that list, and finishing writes it. Closing without
 * finishing goes through reject, which drops the list and deletes the provisional row. m_grupa,
 * m_idVek and HISTORIA 0 identify the row throughout.
 */
#include "fmWizAddGrpQV.h"

#include "registers/OknaRejestrow.h"
#include "dmZarzGrpQV.h"
#include "registers/StanRejestrow.h"
#include "registers/ZapytaniaRejestrow.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WizardNotebook.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>


// Builds the widgets and connects them; the values of the entry are loaded by Przygotuj. The mode
// decides which page comes first and what is written at the end.
TfrmWizAddGrpQV::TfrmWizAddGrpQV(TdtmZarzGrpQV* modul, int tryb, QWidget* parent) : ui::Dialog(parent), m_modul(modul), m_tryb(tryb)
{
    setObjectName(QStringLiteral("frmWizAddGrpQV"));
    setWindowTitle(QStringLiteral("Grupa jednostek"));
    auto* uklad = new QVBoxLayout(this);
    const auto [naglowek, info] = DodajGloweKreatora(this, uklad, QStringLiteral("Można zrezygnować klikając przycisk \"Anuluj\"."));
    m_notatnik = new TWizardNotebook(this);

    auto* s1 = new QWidget;
    auto* f1 = new QFormLayout(s1);
    m_id = new QLineEdit(s1);
    // Limits the input to five digits and accepts an empty field; the range and uniqueness are
    // tested in IdentyfikatorOpuszczony.
    m_id->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), m_id));
    m_nazwa = new QLineEdit(s1);
    m_nazwa->setMaxLength(252);
    m_uwagi = new QPlainTextEdit(s1);
    m_regon = new QLineEdit(s1);
    m_regon->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_regon));
    m_regon2 = new QLineEdit(s1);
    m_regon2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), m_regon2));
    m_procent = new QLineEdit(s1);
    m_od = new QDateEdit(s1);
    m_do = new QDateEdit(s1);
    for (QDateEdit* d : {m_od, m_do}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
    }
    m_robocza = new QCheckBox(QStringLiteral("Grupa robocza"), s1);
    f1->addRow(QStringLiteral("Identyfikator grupy"), m_id);
    f1->addRow(QStringLiteral("Nazwa grupy"), m_nazwa);
    f1->addRow(QStringLiteral("Adresat\nsprawozdań:"), m_uwagi);
    auto* regony = new QHBoxLayout;
    regony->addWidget(m_regon);
    regony->addWidget(m_regon2);
    f1->addRow(QStringLiteral("REGON"), regony);
    auto* procent = new QHBoxLayout;
    procent->addWidget(m_procent);
    procent->addWidget(new QLabel(QStringLiteral("%")));
    f1->addRow(QStringLiteral("Procent udziału:"), procent);
    auto* okres = new QGroupBox(QStringLiteral("Okres obowiązywania wpisu"), s1);
    auto* fo = new QFormLayout(okres);
    fo->addRow(QStringLiteral("Data od:"), m_od);
    fo->addRow(QStringLiteral("Data do:"), m_do);
    f1->addRow(okres);
    f1->addRow(m_robocza);
    m_notatnik->addWidget(s1);

    auto* s2 = new QWidget;
    auto* g2 = new QGridLayout(s2);
    // The grids show the module's own queries, so a change made through the module appears once it
    // reopens them. The dialog keeps no copy of the lists.
    m_modelDostepne = new db::DataSetModel(m_modul->tblQVDopAll(), this);
    m_modelDodane = new db::DataSetModel(m_modul->tblQVDopDodane(), this);
    m_dostepne = SiatkaRejestru(m_modelDostepne, s2);
    m_dodaneLista = SiatkaRejestru(m_modelDodane, s2);
    m_dodaj = new QPushButton(QStringLiteral("Dodaj -->"), s2);
    m_usun = new QPushButton(QStringLiteral("Usuń <--"), s2);
    m_poprzedni = new QPushButton(QStringLiteral("Dodaj z poprzedniego okresu"), s2);
    auto* srodek = new QVBoxLayout;
    for (QPushButton* p : {m_dodaj, m_usun, m_poprzedni}) {
        // In a Qt dialog a push button is auto-default unless told otherwise, and Enter could then
        // press one of these and change the list.
        p->setAutoDefault(false);
        srodek->addWidget(p);
    }
    g2->addWidget(new QLabel(QStringLiteral("Obsługiwane jednostki")), 0, 0);
    g2->addWidget(new QLabel(QStringLiteral("Jednostki przypisane do grupy")), 0, 2);
    g2->addWidget(m_dostepne, 1, 0);
    g2->addLayout(srodek, 1, 1);
    g2->addWidget(m_dodaneLista, 1, 2);
    m_notatnik->addWidget(s2);
    uklad->addWidget(m_notatnik);

    // Shared by the button and the double click. Without a selected row WybranyWiersz gives 0,
    // which DodajDoGrupy ignores.
    auto dodaj = [this] {
        KlepsydraRejestrow k;
        m_modul->DodajDoGrupy(WybranyWiersz(m_dostepne));
    };
    auto usun = [this] {
        KlepsydraRejestrow k;
        m_modul->UsunZGrupy(WybranyWiersz(m_dodaneLista));
    };
    connect(m_dodaj, &QPushButton::clicked, this, dodaj);
    connect(m_dostepne, &QTableView::doubleClicked, this, dodaj);
    connect(m_usun, &QPushButton::clicked, this, usun);
    connect(m_dodaneLista, &QTableView::doubleClicked, this, usun);
    connect(m_poprzedni, &QPushButton::clicked, this, [this] {
        KlepsydraRejestrow k;
        m_modul->DodajZPoprzedniegoOkresu();
    });
    // The identifier is checked whenever the identifier or REGON edits are left.
    for (QLineEdit* e : {m_id, m_regon, m_regon2})
        connect(e, &QLineEdit::editingFinished, this, [this] { IdentyfikatorOpuszczony(); });

    const PrzyciskiKreatora przyciski = DodajPrzyciskiKreatora(this, uklad, QStringLiteral("&Dalej>>"));
    m_btnBack = przyciski.wstecz;
    m_btnNext = przyciski.dalej;
    m_btnAnuluj = przyciski.anuluj;
    m_notatnik->setHeaderCaption({QStringLiteral("Podstawowe informacje o grupie jednostek"), QStringLiteral("Jednostki należące do grupy")});
    m_notatnik->setInfoCaption({QStringLiteral("Wprowadź podstawowe informacje o grupie "), QStringLiteral("Wybierz jednostki należące do grupy")});
    PodlaczRamkeKreatora(m_notatnik, {naglowek, info}, przyciski);
    // Acts on leaving the first page. Setting nowa to 0 keeps the wizard there when the check
    // fails.
    m_notatnik->OnButtonBeforeNextClick = [this](QObject*, bool, int& nowa) {
        if (m_notatnik->currentIndex() != 0)
            return;
        if (!SprawdzStrone1()) {
            nowa = 0;
            return;
        }
        // Saves the entry and marks it with EDYCJA "T", from which point
        // IdentyfikatorGrupyPoprawny sees the identifier as taken.
        ZapiszWpis({{QStringLiteral("EDYCJA"), QStringLiteral("T")}});
        // The group must be set before the working list is opened, because the list is read for
        // the module's current group. Each pass forward from the first page fills the list again
        // from the database.
        m_modul->UstawGrupe(m_grupa);
        m_modul->OtworzListeRobocza();
    };
    // Takes the shown identifier as the last accepted one, so returning to the first page does not
    // trigger another check of an unchanged value.
    m_notatnik->OnButtonBeforeBackClick = [this](QObject*, int&) { m_idPrzy = m_id->text(); };
    m_notatnik->OnButtonNextClick = [this](QObject*, bool koniec) {
        if (!koniec)
            return;
        // When the members cannot be saved the result is set to Rejected and m_zakonczono stays
        // false, so a later reject still cleans up.
        if (!m_modul->ZapiszCzlonkowGrupy()) {
            setResult(QDialog::Rejected);
            return;
        }
        // Just the mode that edits the group's data copies the name to QVOBS. It runs after the
        // first page has stored the name, which is where ZmienNazweGrupyWOkresach reads it.
        if (m_tryb == DaneGrupy)
            m_modul->ZmienNazweGrupyWOkresach();
        m_modul->ZamknijListeRobocza();
        // Tells reject that the work is saved; without it closing would delete a newly added
        // group.
        m_zakonczono = true;
    };
    m_notatnik->setStartPage(0);
    m_notatnik->Loaded();
}

TfrmWizAddGrpQV::~TfrmWizAddGrpQV() = default;

// Gives the ID_QV of the grid's current row, or 0 without one. It moves the cursor of the
// underlying query as a side effect.
int TfrmWizAddGrpQV::WybranyWiersz(QTableView* widok) const
{
    auto* model = qobject_cast<db::DataSetModel*>(widok->model());
    const QModelIndex i = widok->currentIndex();
    if (!model || !i.isValid())
        return 0;
    db::DataSet* ds = model->dataSet();
    // Model rows count from 0 and record numbers from 1, so row 0 is record 1.
    ds->SetRecNo(i.row() + 1);
    return ds->FieldByName(QStringLiteral("ID_QV")).AsInteger();
}

// Loads the entry into the first page, creating it first for a new group. False means there is
// nothing to edit: no free identifier, no current group, or no entry found.
bool TfrmWizAddGrpQV::Przygotuj()
{
    db::Connection* baza = m_modul->Baza();
    QVariantMap wpis;
    if (m_tryb == NowaGrupa) {
        const int id = m_modul->NastepnyIdentyfikatorGrupy();
        if (id == 0) {
            PokazKomunikat(QStringLiteral("Nie można dodać nowej grupy jednostek. Brak wolnych \"identyfikatorów grup\"."), 2);
            return false;
        }
        m_idVek = m_modul->IdVek();
        // A new group is valid from the start of the current period to the end of 2080 until the
        // user changes the dates.
        QVariantMap w{{QStringLiteral("id"), id}, {QStringLiteral("idvek"), m_idVek},
                      {QStringLiteral("od"), PoczatekOkresu(m_modul->Rok(), m_modul->Okres())}, {QStringLiteral("do"), QDate(2080, 12, 31)}};
        // If the current period gives no valid start date, today is used, so the row gets a proper
        // DPOCZ.
        if (!w.value(QStringLiteral("od")).toDate().isValid())
            w.insert(QStringLiteral("od"), QDate::currentDate());
        // The map keys are also the parameter names of the INSERT below, so the two lists have to
        // match.
        for (const char* k : {"WK", "PK", "GK", "GT", "PT"})
            w.insert(QString::fromLatin1(k), KodTerytorialny(baza, k));
        // HISTORIA 0 is what the later UPDATE and DELETE statements of this wizard look for.
        // EDYCJA is left out and is filled in when the first page is passed.
        WykonajSql(baza, QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, WK, PK, GK, GT, PT, TYP_QV, PROCENTUDZIALU, DPOCZ, DKON) "
                                        "VALUES (:id, :idvek, 0, :WK, :PK, :GK, :GT, :PT, 'G', 100, :od, :do)"),
                   w);
        // Set after the INSERT has succeeded, so reject does not try to delete a row that was not
        // added.
        m_grupa = id;
    } else {
        m_grupa = m_modul->Grupa();
        if (m_grupa == 0)
            return false;
    }
    // A new entry is read back the same way as an existing one, so both modes fill the page with
    // the same code. The lowest HISTORIA is used.
    const QList<QVariantMap> w = WierszeSql(baza, QStringLiteral("SELECT * FROM QVDOP WHERE ID_QV = :id AND TYP_QV = 'G' ORDER BY HISTORIA"),
                                            {{QStringLiteral("id"), m_grupa}});
    if (w.isEmpty())
        return false;
    wpis = w.first();
    m_idVek = wpis.value(QStringLiteral("ID_VEK"));
    m_id->setText(QString::number(m_grupa));
    // The last accepted identifier, used to detect a change and to restore the field after a
    // refused value.
    m_idPrzy = m_id->text();
    // The identifier can be changed just while the group is new; for an existing one it is a key
    // that other tables refer to.
    m_id->setReadOnly(m_tryb != NowaGrupa);
    m_nazwa->setText(wpis.value(QStringLiteral("URZAD")).toString());
    m_uwagi->setPlainText(wpis.value(QStringLiteral("UWAGI")).toString());
    m_regon->setText(wpis.value(QStringLiteral("REGON")).toString().trimmed());
    m_regon2->setText(wpis.value(QStringLiteral("REGON_2")).toString().trimmed());
    // An empty share shows as an empty field, not as zero; ZapiszWpis turns an empty field into
    // 100.
    m_procent->setText(wpis.value(QStringLiteral("PROCENTUDZIALU")).isNull() ? QString()
                                                                            : KwotaPolska(wpis.value(QStringLiteral("PROCENTUDZIALU")).toDouble()));
    m_od->setDate(wpis.value(QStringLiteral("DPOCZ")).toDate());
    m_do->setDate(wpis.value(QStringLiteral("DKON")).toDate());
    m_robocza->setChecked(wpis.value(QStringLiteral("STATUS")).toString().trimmed() == QLatin1String("R"));
    m_modul->UstawGrupe(m_grupa);
    // This mode starts on the second page, so the handler that opens the working list on leaving
    // the first page does not run and the list is opened here.
    if (m_tryb == Czlonkowie) {
        m_modul->OtworzListeRobocza();
        m_notatnik->setStartPage(1);
        m_notatnik->Loaded();
    }
    return true;
}

// Writes the first page to the entry with HISTORIA 0. Extra columns are passed in dodatkowe, of
// which EDYCJA is the one recognised.
void TfrmWizAddGrpQV::ZapiszWpis(const QVariantMap& dodatkowe)
{
    const QString procent = m_procent->text().trimmed().replace(u',', u'.');
    QVariantMap w{{QStringLiteral("nazwa"), m_nazwa->text()},
                  {QStringLiteral("uwagi"), m_uwagi->toPlainText()},
                  {QStringLiteral("regon"), m_regon->text().trimmed().isEmpty() ? QVariant() : QVariant(m_regon->text().trimmed())},
                  {QStringLiteral("regon2"), m_regon2->text().trimmed().isEmpty() ? QVariant() : QVariant(m_regon2->text().trimmed())},
                  {QStringLiteral("procent"), procent.isEmpty() ? 100.0 : procent.toDouble()},
                  {QStringLiteral("od"), m_od->date()},
                  {QStringLiteral("do"), m_do->date()},
                  {QStringLiteral("status"), m_robocza->isChecked() ? QVariant(QStringLiteral("R")) : QVariant()},
                  {QStringLiteral("id"), m_grupa},
                  {QStringLiteral("idvek"), m_idVek}};
    // The column and its parameter are added together, so without EDYCJA the statement has no
    // unbound parameter and the stored value stays unchanged.
    QString edycja;
    if (dodatkowe.contains(QStringLiteral("EDYCJA"))) {
        edycja = QStringLiteral(", EDYCJA = :edycja");
        w.insert(QStringLiteral("edycja"), dodatkowe.value(QStringLiteral("EDYCJA")));
    }
    WykonajSql(m_modul->Baza(),
               QStringLiteral("UPDATE QVDOP SET URZAD = :nazwa, UWAGI = :uwagi, REGON = :regon, REGON_2 = :regon2, PROCENTUDZIALU = :procent, "
                              "DPOCZ = :od, DKON = :do, STATUS = :status%1 WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = 0")
                   .arg(edycja),
               w);
}

// Moves the provisional row to the identifier typed by the user. It is called on leaving any of
// three fields and again from SprawdzStrone1, so it returns at once when the text has not changed
// since the last accepted value.
void TfrmWizAddGrpQV::IdentyfikatorOpuszczony()
{
    if (m_tryb != NowaGrupa || m_id->text() == m_idPrzy)
        return;
    const int nowy = m_id->text().toInt();
    // For example, 12345 is below 90000: the user gets the message and the previous identifier
    // returns to the field.
    if (!m_modul->IdentyfikatorGrupyPoprawny(nowy)) {
        PokazKomunikat(QStringLiteral("Niewłaściwa wartość pola \"Identyfikator grupy\". Wartość pola nie mieści się w zakresie od ") +
                           QString::number(TdtmZarzGrpQV::kMinGrupy) + QStringLiteral(" do ") + QString::number(TdtmZarzGrpQV::kMaxGrupy) +
                           QStringLiteral(" lub taka wartość istnieje już w bazie"),
                       2);
        m_id->setText(m_idPrzy);
        return;
    }
    try {
        // m_grupa still holds the old identifier here and finds the row to rename.
        WykonajSql(m_modul->Baza(), QStringLiteral("UPDATE QVDOP SET ID_QV = :nowy WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = 0"),
                   {{QStringLiteral("nowy"), nowy}, {QStringLiteral("id"), m_grupa}, {QStringLiteral("idvek"), m_idVek}});
    } catch (const db::Error&) {
        ZglosWyjatek(QStringLiteral("TfrmWizAddGrpQV.eIdExit"));
        m_id->setText(m_idPrzy);
        return;
    }
    // Updated after the database has accepted the change, because later statements find the row by
    // m_grupa. On an error the field goes back to the old value and m_grupa still matches the row.
    m_grupa = nowy;
    m_idPrzy = m_id->text();
    m_modul->UstawGrupe(m_grupa);
}

bool TfrmWizAddGrpQV::SprawdzStrone1()
{
    // Settles a changed identifier before the page is judged. A refused one has been replaced by
    // the last accepted value by then, so the checks below see that value.
    IdentyfikatorOpuszczony();
    auto blad = [](const QString& t) {
        PokazKomunikat(t, 2);
        return false;
    };
    if (m_id->text().trimmed().isEmpty())
        return blad(QStringLiteral("Pole \"Identyfikator grupy\" nie może być puste."));
    if (m_nazwa->text().trimmed().isEmpty())
        return blad(QStringLiteral("Nazwa nie może być pusta."));
    // Equal dates are refused too: the entry has to end at least one day after it starts.
    if (m_do->date() <= m_od->date())
        return blad(QStringLiteral("Data końcowa musi być późniejsza od daty początkowej"));
    return true;
}

void TfrmWizAddGrpQV::reject()
{
    // After a successful finish the list is already closed and the entry has to stay, so the
    // cleanup is skipped.
    if (!m_zakonczono) {
        m_modul->ZamknijListeRobocza();
        // Removes the row inserted by Przygotuj, including when the first page has already saved
        // data into it. Existing groups opened in the other modes are kept.
        if (m_tryb == NowaGrupa && m_grupa != 0) {
            try {
                WykonajSql(m_modul->Baza(), QStringLiteral("DELETE FROM QVDOP WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = 0 AND TYP_QV = 'G'"),
                           {{QStringLiteral("id"), m_grupa}, {QStringLiteral("idvek"), m_idVek}});
            } catch (...) {
                // A failed deletion is reported but does not stop the dialog from closing.
                ZglosWyjatek(QStringLiteral("TfrmWizAddGrpQV.FormClose"));
            }
            // Prevents a second deletion if reject is called again.
            m_grupa = 0;
        }
    }
    QDialog::reject();
}

bool OtworzGrupe(int tryb)
{
    // The module pointer is read inside the lambda, when the window is built, and not at the
    // moment of this call, when the module may not exist yet. The cast in the last argument relies
    // on the window coming from the lambda above it.
    return OtworzOknoRejestru(
        UtworzModulZarzGrp, ZwolnijModulZarzGrp,
        [tryb] { return std::make_unique<TfrmWizAddGrpQV>(dtmZarzGrpQV, tryb, QApplication::activeWindow()); },
        [](QDialog& w) { return static_cast<TfrmWizAddGrpQV&>(w).Przygotuj(); });
}
