/*
 * Leads the user through approving a report in three wizard pages: what is approved, the result of
 * the verification, and the date with the signatories. UtworzOknoZatwierdzania makes the one
 * window held in frmZatwWizQV, and PokazOknoZatwierdzania runs it, stores the date and frees it,
 * so they are called in that order. The Next handler decides from the counters in the header row
 * of dtmSprawAkt whether the user may go on. EdycjaPola ties single line edits to fields of a data
 * set, and a cancellation reported by ZatwierdzanieAnulowane turns acceptance into rejection.
 */
#include "framework/forms/FrmZatwWizQV.h"

#include "framework/verification/FrmBledyQV.h"
#include "framework/store/dmSprawQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WizardNotebook.h"
#include "core/ui/uPomoc.h"
#include "core/users/HasloOperatora.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmZatwWizQV* frmZatwWizQV = nullptr;

namespace {

const QString kDalejZatwierdzania = QStringLiteral("&Dalej>>");
const QString kTematPomocyZatwierdzania = QStringLiteral("2.3.6 Zatwierdzanie sprawozdań i korekt okresu sprawozdawczego");
const QString kDataPrzedInnymiZatw = QStringLiteral("Nie można zatwierdzić sprawozdania z datą wcześniejszą niż data oryginalnego "
                                                    "sprawozdania.\rZmiana w dacie anulowana.");

// Null when no report module is in use, so each caller tests the result.
db::DataSet* NaglowekZatwierdzanego()
{
    return dtmSprawAkt ? dtmSprawAkt->MemSprawozd : nullptr;
}

QLineEdit* EdycjaZatw(QWidget* rodzic, const char* nazwa)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    return e;
}

QLabel* EtykietaZatw(const QString& tekst, QWidget* rodzic, const char* nazwa)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setObjectName(QString::fromLatin1(nazwa));
    return l;
}

} // namespace

// A line edit showing one field of the current record of a data set; unless read-only, what the
// user types goes into that record (put into edit, or appended to an empty set).
class TfrmZatwWizQV::EdycjaPola : public QObject {
public:
    EdycjaPola(QLineEdit* edycja, QString pole, bool tylkoOdczyt)
        : QObject(edycja), m_edycja(edycja), m_pole(std::move(pole))
    {
        m_edycja->setReadOnly(tylkoOdczyt);
        // textEdited comes from the user's typing, unlike textChanged, so the setText in Odswiez
        // does not write the value back into the record.
        if (!tylkoOdczyt)
            connect(m_edycja, &QLineEdit::textEdited, this, [this](const QString& tekst) { Wpisz(tekst); });
    }

    // May be called again with another set or null: the old connections go first, or the former
    // set would still drive the edit. The final refresh shows the new value at once and blanks the
    // edit for null.
    void Powiaz(db::DataSet* ds)
    {
        for (const QMetaObject::Connection& c : m_polaczenia)
            disconnect(c);
        m_polaczenia.clear();
        m_ds = ds;
        if (ds) {
            for (auto sygnal : {&db::DataSet::contentReset, &db::DataSet::recordMoved, &db::DataSet::stateChanged})
                m_polaczenia.append(connect(ds, sygnal, this, [this] { Odswiez(); }));
            m_polaczenia.append(connect(ds, &db::DataSet::rowChanged, this, [this](int) { Odswiez(); }));
        }
        Odswiez();
    }

    void Odswiez()
    {
        // Append, Edit and SetAsString can signal a change while the user is typing; a refresh
        // then would reset the text and throw the cursor to the end.
        if (m_wpisywanie)
            return;
        db::Field* f = Pole();
        m_edycja->setText(f && !m_ds->IsEmpty() ? f->AsString() : QString());
    }

private:
    // Null for no set, a closed set or a missing field; the edit is then blank after a refresh and
    // typing goes nowhere.
    db::Field* Pole() const { return m_ds && m_ds->Active() ? m_ds->FindField(m_pole) : nullptr; }

    void Wpisz(const QString& tekst)
    {
        db::Field* f = Pole();
        if (!f)
            return;
        m_wpisywanie = true;
        try {
            // A set at rest has to be put into edit or insert first; one already there takes the
            // next characters into the same pending record. Nothing is posted here.
            if (m_ds->State() == db::DataSetState::Browse) {
                if (m_ds->IsEmpty())
                    m_ds->Append();
                else
                    m_ds->Edit();
            }
            m_ds->FieldByName(m_pole).SetAsString(tekst);
        } catch (...) {
            m_wpisywanie = false;
            // Reported and not rethrown, since an exception must not leave a slot called by Qt.
            // The flag is reset first, or the edit would never refresh again.
            ZglosWyjatek(QStringLiteral("TfrmZatwWizQV.") + m_edycja->objectName() + QStringLiteral("Change"));
            return;
        }
        m_wpisywanie = false;
    }

    QLineEdit* m_edycja;
    QString m_pole;
    QPointer<db::DataSet> m_ds;
    QList<QMetaObject::Connection> m_polaczenia;
    bool m_wpisywanie = false;
};

TfrmZatwWizQV::TfrmZatwWizQV(QWidget* parent) : ui::Dialog(parent), MemSprawozdPodpisyDataSource(new db::DataSource(nullptr, this))
{
    setObjectName(QStringLiteral("frmZatwWizQV"));
    setWindowTitle(QStringLiteral("Zatwierdzanie sprawozdania jednostki organizacyjnej"));
    setFixedSize(632, 428);
    MemSprawozdPodpisyDataSource->setObjectName(QStringLiteral("MemSprawozdPodpisyDataSource"));
    auto* uklad = new QVBoxLayout(this);

    // The white band above the pages.
    auto* pasek = new QWidget(this);
    pasek->setObjectName(QStringLiteral("Panel1"));
    pasek->setAutoFillBackground(true);
    QPalette biala = pasek->palette();
    biala.setColor(QPalette::Window, Qt::white);
    pasek->setPalette(biala);
    auto* ukladPaska = new QVBoxLayout(pasek);
    const auto [naglowek, informacja] = DodajGloweKreatora(
        pasek, ukladPaska, QStringLiteral("Można zrezygnować z zatwierdzania sprawozdania klikając przycisk \"Anuluj\""));
    lblHeader = naglowek;
    lblInfo = informacja;
    uklad->addWidget(pasek);

    wzrdZatw = new TWizardNotebook(this);
    wzrdZatw->setObjectName(QStringLiteral("wzrdZatw"));

    // Page "0": what is being approved.
    auto* strona0 = new QWidget;
    strona0->setObjectName(QStringLiteral("0"));
    auto* u0 = new QVBoxLayout(strona0);
    lblStartInfo = EtykietaZatw(QString(), strona0, "lblStartInfo");
    lblStartInfo->setWordWrap(true);
    u0->addWidget(lblStartInfo);
    u0->addStretch();
    wzrdZatw->addWidget(strona0);

    // Page "1": the result of the last verification.
    auto* strona1 = new QWidget;
    strona1->setObjectName(QStringLiteral("1"));
    auto* u1 = new QVBoxLayout(strona1);
    auto* liczniki = new QGridLayout;
    lCountB = EtykietaZatw(QStringLiteral("Liczba błędów:"), strona1, "lCountB");
    lCountI = EtykietaZatw(QStringLiteral("w tym krytycznych:"), strona1, "lCountI");
    lCountO = EtykietaZatw(QStringLiteral("Liczba ostrzeżeń:"), strona1, "lCountO");
    eCountB = EdycjaZatw(strona1, "eCountB");
    eCountI = EdycjaZatw(strona1, "eCountI");
    eCountO = EdycjaZatw(strona1, "eCountO");
    int wiersz = 0;
    for (auto [etykieta, edycja] : {std::pair{lCountB, eCountB}, std::pair{lCountI, eCountI}, std::pair{lCountO, eCountO}}) {
        liczniki->addWidget(etykieta, wiersz, 0);
        liczniki->addWidget(edycja, wiersz++, 1);
    }
    liczniki->setColumnStretch(2, 1);
    u1->addLayout(liczniki);
    lblErrInfo = EtykietaZatw(QString(), strona1, "lblErrInfo");
    lblErrInfo->setWordWrap(true);
    u1->addWidget(lblErrInfo);
    lblPass = EtykietaZatw(QStringLiteral("Podaj hasło"), strona1, "lblPass");
    ePass = EdycjaZatw(strona1, "ePass");
    ePass->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "+".
    ePass->setStyleSheet(QStringLiteral("lineedit-password-character: 43;"));
    lblPass->setBuddy(ePass);
    u1->addWidget(lblPass);
    u1->addWidget(ePass);
    btnPokazBledy = new QPushButton(QStringLiteral("Pokaż błędy"), strona1);
    btnPokazBledy->setObjectName(QStringLiteral("btnPokazBledy"));
    btnPokazBledy->setAutoDefault(false);
    u1->addWidget(btnPokazBledy, 0, Qt::AlignLeft);
    u1->addStretch();
    wzrdZatw->addWidget(strona1);

    // Page "2": the report date and the signatories.
    auto* strona2 = new QWidget;
    strona2->setObjectName(QStringLiteral("2"));
    auto* u2 = new QVBoxLayout(strona2);
    auto* uwaga = EtykietaZatw(QStringLiteral("UWAGA !!!\n"
                                          "Sprawozdanie zostanie zatwierdzone z datą podaną poniżej, którą można jeszcze teraz zmienić.\n"
                                          "Po zatwierdzeniu sprawozdania daty nie będzie można zmienić; pojawi się ona na wydruku "
                                          "jako data sprawozdania.\n"
                                          "Korekty tego sprawozdania mogą mieć tę samą lub późniejszą datę.\n"
                                          "Zatwierdzenie potwierdzasz klikając przycisk \"Zakończ\"."),
                           strona2, "lblUwaga");
    uwaga->setWordWrap(true);
    u2->addWidget(uwaga);
    auto* data = new QHBoxLayout;
    Label1 = EtykietaZatw(QStringLiteral("Data sprawozdania"), strona2, "Label1");
    DatSpraw = new QDateEdit(strona2);
    DatSpraw->setObjectName(QStringLiteral("DatSpraw"));
    DatSpraw->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DatSpraw->setCalendarPopup(true);
    DatSpraw->installEventFilter(this);
    Label1->setBuddy(DatSpraw);
    data->addWidget(Label1);
    data->addWidget(DatSpraw);
    data->addStretch();
    u2->addLayout(data);
    u2->addStretch();
    auto* panel = new QGroupBox(QStringLiteral("Podpisy drukowane opcjonalnie pod zatwierdzanym sprawozdaniem: "), strona2);
    PanelPodpisow = panel;
    PanelPodpisow->setObjectName(QStringLiteral("PanelPodpisow"));
    auto* up = new QGridLayout(panel);
    lblPrzewZarz = EtykietaZatw(QStringLiteral("Kierownik jednostki / Przewodniczący Zarządu:"), panel, "lblPrzewZarz");
    lblSkarbnik = EtykietaZatw(QStringLiteral("Główny Księgowy / Skarbnik:"), panel, "lblSkarbnik");
    ePrzewZarz = EdycjaZatw(panel, "ePrzewZarz");
    eSkarbnik = EdycjaZatw(panel, "eSkarbnik");
    up->addWidget(lblPrzewZarz, 0, 0);
    up->addWidget(lblSkarbnik, 0, 1);
    up->addWidget(ePrzewZarz, 1, 0);
    up->addWidget(eSkarbnik, 1, 1);
    u2->addWidget(panel);
    wzrdZatw->addWidget(strona2);
    uklad->addWidget(wzrdZatw, 1);

    SpeedButton1 = new QPushButton(QStringLiteral("Pomoc"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    const PrzyciskiKreatora przyciski = DodajPrzyciskiKreatora(this, uklad, kDalejZatwierdzania, SpeedButton1);
    btnBack = przyciski.wstecz;
    btnNext = przyciski.dalej;
    btnCancel = przyciski.anuluj;
    NazwijPrzyciskiKreatora(przyciski);
    // "&Anuluj" closes through btnCancelClick.
    disconnect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    wzrdZatw->setHeaderCaption({QStringLiteral("Informacja"), QStringLiteral("Kontrola błędów"), QStringLiteral("Weryfikacja innych danych")});
    wzrdZatw->setInfoCaption({QStringLiteral("Informacja o operacji zatwierdzania"), QStringLiteral("Wynik kontroli błędów"),
                              QStringLiteral("Ostatnia weryfikacja danych")});
    PodlaczRamkeKreatora(wzrdZatw, {lblHeader, lblInfo}, przyciski);
    wzrdZatw->OnButtonNextClick = [this](QObject*, bool koniec) { wzrdZatwButtonNextClick(koniec); };
    wzrdZatw->OnButtonBackClick = [this](QObject*) { wzrdZatwButtonBackClick(); };

    // The counters are read-only and the signatories take input. Neither is bound to a set yet:
    // the signatories are bound in FormCreate and the counters in FormShow.
    m_liczniki = {new EdycjaPola(eCountB, QStringLiteral("CountB"), true), new EdycjaPola(eCountI, QStringLiteral("CountI"), true),
                  new EdycjaPola(eCountO, QStringLiteral("CountO"), true)};
    m_podpisy = {new EdycjaPola(ePrzewZarz, QStringLiteral("PRZEWZARZ"), false), new EdycjaPola(eSkarbnik, QStringLiteral("SKARBNIK"), false)};

    connect(ePass, &QLineEdit::textChanged, this, [this] { ePassChange(); });
    connect(btnPokazBledy, &QPushButton::clicked, this, [this] { btnPokazBledyClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    // Has to come last: it uses the wizard, the Next button, the password controls and m_podpisy
    // made above.
    FormCreate();
}

TfrmZatwWizQV::~TfrmZatwWizQV() = default;

// Signatories appear only if the configuration asks for them and a module is present; otherwise
// the source has no set, which finishing and closing read as nothing to write or close. The right
// decides just whether the fields can be used, not whether they are shown.
void TfrmZatwWizQV::FormCreate()
{
    wzrdZatw->setStartPage(0);
    wzrdZatw->Loaded();
    // The window's own caption of Next, which the notebook's steps rename.
    btnNext->setText(kDalejZatwierdzania);
    lblPass->hide();
    ePass->hide();
    db::MemTable* podpisy = dtmSprawAkt ? dtmSprawAkt->MemSprawozdPodpisy : nullptr;
    if (TdtmSprawQV::DrukujPodpisyWKonfiguracji() && podpisy) {
        MemSprawozdPodpisyDataSource->setDataSet(podpisy);
        dtmSprawAkt->QVSprawozdPodpisyWczytaj(-2);
        const bool prawo = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
        for (QWidget* w : QList<QWidget*>{lblPrzewZarz, lblSkarbnik, ePrzewZarz, eSkarbnik})
            w->setEnabled(prawo);
    } else {
        MemSprawozdPodpisyDataSource->setDataSet(nullptr);
        PanelPodpisow->hide();
    }
    for (EdycjaPola* e : m_podpisy)
        e->Powiaz(MemSprawozdPodpisyDataSource->dataSet());
}

void TfrmZatwWizQV::FormShow()
{
    // The caller's text breaks its lines with CR, which a label does not.
    QString start = lblStartInfo->text();
    // The pair is replaced first so that it gives one break: "a\r\nb" becomes "a\nb", while
    // replacing single CRs first would give "a\n\nb".
    lblStartInfo->setText(start.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    db::DataSource* zrodlo = dtmSprawAkt ? dtmSprawAkt->SrcSpraw : nullptr;
    for (EdycjaPola* e : m_liczniki)
        e->Powiaz(zrodlo ? zrodlo->dataSet() : nullptr);
    // The list shows "Anuluj zatwierdzanie" for as long as the wizard is on screen.
    UstawKreatorZatwierdzaniaOtwarty(true);
}

// Called from done, by which time the last step has already written the signatories; the set must
// not be closed before that.
void TfrmZatwWizQV::FormClose()
{
    UstawKreatorZatwierdzaniaOtwarty(false);
    if (db::DataSet* ds = MemSprawozdPodpisyDataSource->dataSet())
        ds->Close();
}

void TfrmZatwWizQV::showEvent(QShowEvent* zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and must not bind the counters and announce the wizard again.
    if (!zdarzenie->spontaneous())
        FormShow();
}

// Accepting, rejecting and closing the window all pass through here, so FormClose runs whichever
// way the dialog ends. The cancellation is tested first, while the wizard still counts as open.
void TfrmZatwWizQV::done(int wynik)
{
    // A list closed with "Anuluj zatwierdzanie" or "Skocz do pozycji" has cancelled the approval.
    if (wynik == QDialog::Accepted && ZatwierdzanieAnulowane())
        wynik = QDialog::Rejected;
    FormClose();
    QDialog::done(wynik);
}

bool TfrmZatwWizQV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt == DatSpraw && zdarzenie->type() == QEvent::FocusOut)
        DatSprawExit();
    return QDialog::eventFilter(obiekt, zdarzenie);
}

QList<QWidget*> TfrmZatwWizQV::KontrolkiLicznikow() const
{
    return {lCountB, lCountI, lCountO, eCountB, eCountI, eCountO, btnPokazBledy};
}

// Shows the verification result and, if the approval was cancelled from there, rejects the dialog.
// After false the caller must not go on setting up the page.
bool TfrmZatwWizQV::PokazWynik()
{
    PokazWynikWeryfikacji(false);
    if (!ZatwierdzanieAnulowane())
        return true;
    reject();
    return false;
}

// currentIndex is here already the page reached, and koniec marks the last step. Finishing sets
// just the dialog's result; a refused date sets Rejected and returns before the signatories are
// written.
void TfrmZatwWizQV::wzrdZatwButtonNextClick(bool koniec)
{
    if (koniec) {
        // A date typed and confirmed with the keyboard never left the edit.
        if (!DataSprawozdaniaDozwolona()) {
            setResult(QDialog::Rejected);
            return;
        }
        // FormCreate gives the source a set just when the module exists, which is why dtmSprawAkt
        // is not tested here.
        if (MemSprawozdPodpisyDataSource->dataSet())
            dtmSprawAkt->QVSprawozdPodpisyZapisz(true, -2);
        PokazKomunikat(QStringLiteral("Zatwierdzanie zakończone."));
        setResult(QDialog::Accepted);
        return;
    }
    if (wzrdZatw->currentIndex() != 1)
        return;
    // Arriving at the result page, every time with the counters as they are now.
    for (QWidget* w : KontrolkiLicznikow())
        w->show();
    lblPass->hide();
    ePass->hide();
    // Cleared on each arrival, so that a demand from an earlier visit does not outlive a
    // verification whose result has changed.
    m_hasloWymagane = false;
    btnNext->setEnabled(true);
    for (EdycjaPola* e : m_liczniki)
        e->Odswiez();

    db::DataSet* naglowek = NaglowekZatwierdzanego();
    // False from PokazWynik means the dialog has been rejected; without a header there are no
    // counters to judge, and Next stays enabled.
    if (!PokazWynik() || !naglowek)
        return;
    const db::Field& countI = naglowek->FieldByName(QStringLiteral("CountI"));
    // The first test that fits wins. CountI = 1 blocks Next whatever else is set; CountI = 0 with
    // NoData "T" passes as a negative report; without that, CountB = 0 and CountO = 0 pass freely,
    // while CountB = 2 asks for the password. A null CountI counts as no critical errors.
    if (!countI.IsNull() && countI.AsInteger() > 0) {
        lblErrInfo->setText(QStringLiteral("Nie można zatwierdzić sprawozdania z błędami krytycznymi."));
        btnNext->setEnabled(false);
    } else if (naglowek->FieldByName(QStringLiteral("NoData")).AsString() == QLatin1String("T")) {
        lblErrInfo->setText(QStringLiteral("Brak danych - sprawozdanie zostanie zatwierdzone jako sprawozdanie negatywne."));
        for (QWidget* w : KontrolkiLicznikow())
            w->hide();
    } else if (naglowek->FieldByName(QStringLiteral("CountB")).AsInteger() == 0 &&
               naglowek->FieldByName(QStringLiteral("CountO")).AsInteger() == 0) {
        lblErrInfo->setText(QStringLiteral("Sprawozdanie nie zawiera błędów ani ostrzeżeń."));
    } else {
        lblErrInfo->setText(QStringLiteral("Sprawozdanie zawiera błędy i/lub ostrzeżenia. Chcąc kontynuować zatwierdzanie należy "
                                           "wcześniej podać ponownie swoje hasło dostępu!"));
        lblPass->show();
        ePass->show();
        ePass->setFocus();
        m_hasloWymagane = true;
        // Called by hand because text left from an earlier visit raises no textChanged; this sets
        // Next to match what the field holds now.
        ePassChange();
    }
}

// Critical errors or a password not yet accepted may have disabled Next on the page being left, so
// it is enabled again; going forward to page 1 repeats the checks.
void TfrmZatwWizQV::wzrdZatwButtonBackClick()
{
    btnNext->setEnabled(true);
    btnNext->setText(kDalejZatwierdzania);
}

void TfrmZatwWizQV::ePassChange()
{
    // Without a demand the field is hidden and must not touch Next, which critical errors may be
    // holding disabled.
    if (!m_hasloWymagane)
        return;
    btnNext->setEnabled(CheckUserPassword(ePass->text()));
}

// True lets the approval go on; without a header row there is nothing to compare and the date
// passes. A refused date is set back to the row's DAT_SKW, and the caller learns of it by false.
bool TfrmZatwWizQV::DataSprawozdaniaDozwolona()
{
    db::DataSet* naglowek = NaglowekZatwierdzanego();
    // m_sprawdzanieDaty stops re-entry: a message that takes the focus sends DatSpraw a FocusOut,
    // and eventFilter calls here again, which without the flag could show a second message over
    // the first.
    if (!naglowek || naglowek->IsEmpty() || m_sprawdzanieDaty)
        return true;
    m_sprawdzanieDaty = true;
    bool dozwolona = true;
    try {
        dozwolona = CzyDataNiePrzedInnymi(naglowek->FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), DatSpraw->date());
        if (!dozwolona) {
            PokazKomunikat(kDataPrzedInnymiZatw, 2);
            DatSpraw->setDate(naglowek->FieldByName(QStringLiteral("DAT_SKW")).AsDate());
        }
    } catch (...) {
        // The flag is dropped before the exception goes on, or every later date would pass
        // unchecked.
        m_sprawdzanieDaty = false;
        throw;
    }
    m_sprawdzanieDaty = false;
    return dozwolona;
}

void TfrmZatwWizQV::DatSprawExit()
{
    DataSprawozdaniaDozwolona();
}

void TfrmZatwWizQV::btnPokazBledyClick()
{
    PokazWynik();
}

void TfrmZatwWizQV::btnCancelClick()
{
    reject();
}

void TfrmZatwWizQV::SpeedButton1Click()
{
    ShowHelp(kTematPomocyZatwierdzania);
}

void UtworzOknoZatwierdzania()
{
    if (frmZatwWizQV)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    // Owned by the application: no parent window; PokazOknoZatwierdzania frees it. A window whose
    // making fails is freed with the exception; the caller finds no window.
    try {
        frmZatwWizQV = new TfrmZatwWizQV(nullptr);
    } catch (...) {
        frmZatwWizQV = nullptr;
        ZglosWyjatek(QStringLiteral("UtworzOknoZatwierdzania"));
    }
}

bool PokazOknoZatwierdzania()
{
    TfrmZatwWizQV* okno = frmZatwWizQV;
    if (!okno)
        return false;
    bool przyjete = false;
    try {
        // done has closed the signatories by the time exec returns, but the window still exists,
        // so the date can be read from it below.
        przyjete = okno->exec() == QDialog::Accepted;
        db::DataSet* naglowek = NaglowekZatwierdzanego();
        if (przyjete && naglowek) {
            // A row already in edit or insert is left as it is, so that changes pending in it are
            // posted along with the date.
            if (naglowek->State() != db::DataSetState::Edit && naglowek->State() != db::DataSetState::Insert)
                naglowek->Edit();
            naglowek->FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(okno->DatSpraw->date());
            naglowek->Post();
        }
    } catch (...) {
        // A date that could not be stored counts as no approval, so the caller gets false.
        przyjete = false;
        ZglosWyjatek(QStringLiteral("PokazOknoZatwierdzania"));
    }
    // Repeated after FormClose because an exception out of exec can pass it by.
    UstawKreatorZatwierdzaniaOtwarty(false);
    // Each restore takes one cursor off the application's stack, so the loop runs until none is
    // left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The global goes null before the window is deleted, so that no code run by the deletion
    // reaches a half-destroyed window through it, and a new one can be made later.
    frmZatwWizQV = nullptr;
    delete okno;
    return przyjete;
}
