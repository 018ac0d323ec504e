/*
 * Runs the two-page wizard that opens a reporting period: it suggests the one after the last
 * opened, takes the year, period and options, has them confirmed and then opens the period. On the
 * screen a period is a list position from 0 to 15, which OkresPozycji turns into the quarter and
 * month marker kept in OKRESD. The notebook calls PrzedDalej before a page change, where the
 * choice is checked, and PoDalej afterwards, where the finished wizard does the work. A period
 * counts as opened when OpOtw of its OKRESD row contains B; both steps test this.
 */
#include "fmNowyOkres.h"

#include "dmMainQVOkresy.h"
#include "registers/StanRejestrow.h"
#include "registers/ZapytaniaRejestrow.h"

#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/services/Zegar.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WizardNotebook.h"
#include "core/ui/fmCzekajObliczenia.h"
#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kJuzOtwarty = QStringLiteral("Wybrany okres sprawozdawczy jest już zainicjalizowany");
const QString kTematPomocy = QStringLiteral("2.2.1 Dodawanie i inicjalizacja okresu sprawozdawczego");

// The period that ended last before the day: the month before it, or the quarter that month closes.
void OkresZakonczonyPrzed(const QDate& dzien, int* rok, int* pozycja)
{
    // A quarter ends the same day as its third month and comes after it.
    const QDate miesiac = dzien.addMonths(-1);
    *rok = miesiac.year();
    *pozycja = miesiac.month() % 3 == 0 ? miesiac.month() / 3 - 1 : 3 + miesiac.month();
}

} // namespace

const QStringList& PozycjeOkresow()
{
    // The order is a contract: OkresPozycji and ProponowanyOkres calculate with these indexes,
    // quarters at 0-3 and months at 4-15, so May is 8. Moving or inserting an item would make a
    // choice open a different period.
    static const QStringList pozycje{
        QStringLiteral("I kwartał"),     QStringLiteral("II kwartał"),   QStringLiteral("III kwartał"),
        QStringLiteral("IV kwartał"),    QStringLiteral("01 Styczeń"),   QStringLiteral("02 Luty"),
        QStringLiteral("03 Marzec"),     QStringLiteral("04 Kwiecień"),  QStringLiteral("05 Maj"),
        QStringLiteral("06 Czerwiec"),   QStringLiteral("07 Lipiec"),    QStringLiteral("08 Sierpień"),
        QStringLiteral("09 Wrzesień"),   QStringLiteral("10 Październik"), QStringLiteral("11 Listopad"),
        QStringLiteral("12 Grudzień")};
    return pozycje;
}

// Position 8 (May) gives (8 - 4) / 3 + 1 = quarter 2 and remainder 1, so marker -100; position 1
// gives the same quarter with marker 0. Expects a position from 0 to 15.
void OkresPozycji(int pozycja, QString* kwartal, int* okres2)
{
    // Markers of the first, second and third month of a quarter. They rise towards the 0 of the
    // quarter itself, so sorting by Okres2 puts a quarter after its last month.
    static const int znaczniki[] = {-200, -100, -50};
    if (pozycja < 4) {
        *kwartal = QString::number(pozycja + 1);
        *okres2 = 0;
        return;
    }
    *kwartal = QString::number((pozycja - 4) / 3 + 1);
    *okres2 = znaczniki[(pozycja - 4) % 3];
}

void ProponowanyOkres(db::Connection* baza, int* rok, int* pozycja)
{
    // Descending order brings the latest opened period to the front; 0 sorts above -50, -100 and
    // -200, so an opened quarter outranks its own months.
    const QList<QVariantMap> ostatni = WierszeSql(
        baza, QStringLiteral("SELECT Rok, Okres, Okres2 FROM OKRESD WHERE OpOtw LIKE '%B%' ORDER BY Rok DESC, Okres DESC, Okres2 DESC"));
    if (ostatni.isEmpty()) {
        // On 10 April the month before is March, which closes a quarter: 3 / 3 - 1 = position 0.
        // On 10 March it is February: 3 + 2 = position 5. In January the year goes back together
        // with the month.
        OkresZakonczonyPrzed(Dzisiaj(), rok, pozycja);
        return;
    }
    const QVariantMap& w = ostatni.first();
    *rok = 2000 + w.value(QStringLiteral("ROK")).toString().trimmed().toInt();
    *pozycja = 4;
    const int q = w.value(QStringLiteral("OKRES")).toString().trimmed().toInt();
    // A quarter outside 1-4 leaves the suggestion at January of that row's year, as set above.
    if (q < 1 || q > 4)
        return;
    // List index of the quarter's first month: quarter 2 gives 4 + 3 = 7, April.
    const int pierwszyMiesiac = 4 + (q - 1) * 3;
    // After May (quarter 2, marker -100) comes 7 + 2 = 9, June; after June (-50) comes position 1,
    // the second quarter itself; after that quarter 7 + 3 = 10, July.
    switch (w.value(QStringLiteral("OKRES2")).toInt()) {
    case -200: *pozycja = pierwszyMiesiac + 1; break;
    case -100: *pozycja = pierwszyMiesiac + 2; break;
    case -50: *pozycja = q - 1; break;
    default:
        // After a quarter comes the first month of the next one.
        if (q == 4) {
            *pozycja = 4;
            // For the fourth quarter the general sum would be 13 + 3 = 16, past the end of the
            // list, so the year moves on instead.
            ++*rok;
        } else {
            *pozycja = pierwszyMiesiac + 3;
        }
        break;
    }
}

TfrmNowyOkres::TfrmNowyOkres(db::Connection* baza, bool bezPlanow, QWidget* parent) : ui::Dialog(parent), m_baza(baza)
{
    setObjectName(QStringLiteral("frmNowyOkres"));
    setWindowTitle(QStringLiteral("Otwarcie nowego okresu sprawozdawczego"));
    auto* uklad = new QVBoxLayout(this);
    const auto [naglowek, informacja] = DodajGloweKreatora(
        this, uklad, QStringLiteral("Można zrezygnować z otwarcia nowego okresu sprawozdawczego klikając przycisk \"Anuluj\"."));

    m_notatnik = new TWizardNotebook(this);
    // Page 1: the opened periods and the choice.
    auto* strona1 = new QWidget;
    auto* u1 = new QVBoxLayout(strona1);
    u1->addWidget(new QLabel(QStringLiteral("Otwarte okresy sprawozdawcze:"), strona1));
    m_otwarte = new db::SqlQuery(baza, this);
    m_otwarte->SetSQL(QStringLiteral("SELECT '20' || Rok AS RokPelny, Rok, Okres, Okres2, OpZam, DPOCZ, DKON FROM OKRESD WHERE OpOtw LIKE '%B%' "
                                     "ORDER BY Rok, Okres, Okres2"));
    PrzygotujOkresy(*m_otwarte, RodzajOkresow::rxqrOkresD);
    // The clerk reads the year and the period's name; the codes stay behind them.
    connect(m_otwarte, &db::DataSet::contentReset, this, [this] {
        // All fields are hidden first, so a column added to the SELECT stays out of the grid until
        // it is named below. OkresTekst is not a column of that SELECT, hence the test of what
        // FindField returns.
        for (int i = 0; i < m_otwarte->FieldCount(); ++i)
            m_otwarte->Fields(i).SetVisible(false);
        for (const auto& [pole, tytul] : {std::pair{"RokPelny", "Rok"}, std::pair{"OkresTekst", "Okres spraw."}})
            if (db::Field* f = m_otwarte->FindField(QString::fromLatin1(pole))) {
                f->SetVisible(true);
                f->SetDisplayLabel(QString::fromUtf8(tytul));
            }
    });
    m_model = new db::DataSetModel(m_otwarte, this);
    m_grid = new QTableView(strona1);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    u1->addWidget(m_grid);
    auto* grupa = new QGroupBox(QStringLiteral("Nowy okres sprawozdawczy"), strona1);
    auto* f = new QFormLayout(grupa);
    m_rok = new QLineEdit(grupa);
    m_rok->setObjectName(QStringLiteral("eRok"));
    m_rok->setMaxLength(4);
    m_rok->setValidator(new QIntValidator(0, 9999, m_rok));
    m_okres = new QComboBox(grupa);
    m_okres->setObjectName(QStringLiteral("cOkres"));
    m_okres->addItems(PozycjeOkresow());
    f->addRow(QStringLiteral("Rok:"), m_rok);
    f->addRow(QStringLiteral("Okres sprawozd.:"), m_okres);
    u1->addWidget(grupa);
    m_planRb = new QCheckBox(QStringLiteral("Chcę edytować wykaz sprawozdań Rb-3x i innych dla nowego okresu sprawozd."), strona1);
    m_przepiszWykaz = new QCheckBox(QStringLiteral("Przepisz wykaz sprawozdań Rb-3x i innych z poprzednich okresów sprawozd."), strona1);
    m_przepiszPlan = new QCheckBox(QStringLiteral("Przepisz plany finansowe ze sprawozdań z poprzednich okresów sprawozd."), strona1);
    m_okresAkt = new QCheckBox(QStringLiteral("Ustaw nowy okres jako aktualny w programie"), strona1);
    // Ticked but hidden: a period opened here becomes the current one unless a caller unticks the
    // box through chkOkresAkt().
    m_okresAkt->setChecked(true);
    m_okresAkt->setVisible(false);
    // The box starts unticked, so while it is hidden PoDalej passes false for copying the plans.
    m_przepiszPlan->setVisible(!bezPlanow);
    for (QCheckBox* c : {m_planRb, m_przepiszWykaz, m_przepiszPlan, m_okresAkt})
        u1->addWidget(c);
    m_notatnik->addWidget(strona1);

    // Page 2: the confirmation.
    auto* strona2 = new QWidget;
    auto* f2 = new QFormLayout(strona2);
    const char* const etykiety[] = {"Rok:", "Nowy okres sprawozdawczy:", "Określenie wykazu sprawozdań\r\nRb30 - Rb33 i innych:",
                                    "Przepisanie wykazu sprawozdań\r\nRb-3x i innych:", "Przepisanie planów finansowych:"};
    // The rows match m_potwierdzenie one to one, and PrzedDalej fills them by the same indexes; a
    // new row needs a change in the label array, the member array and that method.
    for (int i = 0; i < 5; ++i) {
        m_potwierdzenie[i] = new QLabel(strona2);
        m_potwierdzenie[i]->setWordWrap(true);
        f2->addRow(QString::fromUtf8(etykiety[i]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), m_potwierdzenie[i]);
    }
    m_notatnik->addWidget(strona2);
    uklad->addWidget(m_notatnik);

    auto* pomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    const PrzyciskiKreatora przyciski = DodajPrzyciskiKreatora(this, uklad, QStringLiteral("&Dalej>>"), pomoc);
    m_btnBack = przyciski.wstecz;
    m_btnNext = przyciski.dalej;
    m_btnAnuluj = przyciski.anuluj;
    connect(pomoc, &QPushButton::clicked, this, [] { ShowHelp(kTematPomocy); });

    m_notatnik->setHeaderCaption({QStringLiteral("Otwarcie nowego okresu sprawozdawczego"), QStringLiteral("Potwierdzenie ustawień")});
    m_notatnik->setInfoCaption({QStringLiteral("Ustaw wartość roku i nowego okresu sprawozdawczego."),
                                QStringLiteral("Sprawdź poprawność danych do otwarcia nowego okresu sprawozdawczego i kliknij przycisk "
                                               "\"Zakończ\"")});
    PodlaczRamkeKreatora(m_notatnik, {naglowek, informacja}, przyciski);
    // PrzedDalej can refuse the move by changing nowa, the page to go to; PoDalej gets no such say
    // and acts only on the finish.
    m_notatnik->OnButtonBeforeNextClick = [this](QObject*, bool, int& nowa) { PrzedDalej(nowa); };
    m_notatnik->OnButtonNextClick = [this](QObject*, bool koniec) { PoDalej(koniec); };
    m_notatnik->setStartPage(0);
    m_notatnik->Loaded();

    // Opened only once contentReset is connected and the model attached, so the choice of columns
    // already applies to the first load.
    m_otwarte->Open();
    int rok = 0, pozycja = 4;
    ProponowanyOkres(baza, &rok, &pozycja);
    m_rok->setText(QString::number(rok));
    m_okres->setCurrentIndex(pozycja);
    // Connected after the suggestion is set, with a direct call below: a filled combo box already
    // stands at position 0, so suggesting the first quarter would emit no signal and leave the
    // options unset.
    connect(m_okres, &QComboBox::currentIndexChanged, this, [this] { WyborOkresu(); });
    WyborOkresu();
}

TfrmNowyOkres::~TfrmNowyOkres() = default;

// Runs at the start and on each change of period, so a tick the clerk removed from m_planRb comes
// back when another period is chosen. Without the right both boxes are hidden and m_planRb is
// unticked, which keeps PoDalej from opening the report list.
void TfrmNowyOkres::WyborOkresu()
{
    const bool prawo = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
    m_planRb->setVisible(prawo);
    m_przepiszWykaz->setVisible(prawo);
    m_planRb->setChecked(prawo);
}

// Hands back the last two digits, the form in which OKRESD keeps the year: 2024 gives 24. On
// failure *rok is left as it was.
bool TfrmNowyOkres::RokPoprawny(QString* rok) const
{
    const QString t = m_rok->text().trimmed();
    bool ok = false;
    const int r = t.toInt(&ok);
    // The field's validator lets through entries such as 24 or 0150, so length and range are both
    // tested here.
    if (!ok || t.size() != 4 || r < 2000 || r > 2099)
        return false;
    *rok = t.mid(2, 2);
    return true;
}

// OpOtw of the chosen period's OKRESD row among all rows, not only the opened ones.
QString TfrmNowyOkres::OpOtwOkresu(bool* jest) const
{
    QString rok, kwartal;
    int okres2 = 0;
    RokPoprawny(&rok);
    OkresPozycji(m_okres->currentIndex(), &kwartal, &okres2);
    // COALESCE gives a text even for a row whose OpOtw is NULL, so that *jest answers whether the
    // row exists and the returned flags answer whether it is opened.
    const QVariant v = WartoscSql(m_baza,
                                  QStringLiteral("SELECT COALESCE(OpOtw, '') FROM OKRESD WHERE Rok = :rok AND Okres = :okres AND Okres2 = :okres2"),
                                  {{QStringLiteral("rok"), rok}, {QStringLiteral("okres"), kwartal}, {QStringLiteral("okres2"), okres2}});
    *jest = v.isValid();
    return v.toString();
}

void TfrmNowyOkres::PrzedDalej(int& nowa)
{
    // Only leaving the first page is checked; moves from the confirmation page pass unchanged.
    if (m_notatnik->currentIndex() != 0)
        return;
    QString rok;
    if (!RokPoprawny(&rok)) {
        PokazKomunikat(QStringLiteral("Rok musi być liczbą czterocyfrową z zakresu 2000 - 2099."), 2);
        // Pointing the move back at page 0 keeps the clerk on the first page to correct the year.
        nowa = 0;
        return;
    }
    bool jest = false;
    if (OpOtwOkresu(&jest).contains(u'B')) {
        PokazKomunikat(kJuzOtwarty, 1);
        nowa = 0;
        return;
    }
    // Filled anew on each accepted move forward, so choices changed after going back show up; an
    // unticked option gets an empty text, which clears the earlier one.
    m_potwierdzenie[0]->setText(m_rok->text().trimmed());
    m_potwierdzenie[1]->setText(m_okres->currentText());
    m_potwierdzenie[2]->setText(m_planRb->isChecked() ? QStringLiteral("Chcę określić teraz wykaz sprawozdań Rb-30 - Rb-33") : QString());
    m_potwierdzenie[3]->setText(m_przepiszWykaz->isChecked() ? QStringLiteral("Chcę przepisania wykazu sprawozdań Rb-3x i innych")
                                                             : QString());
    m_potwierdzenie[4]->setText(m_przepiszPlan->isChecked()
                                    ? QStringLiteral("Chcę przepisania planów finansowych ze sprawozdań z poprzednich okresów sprawozd.")
                                    : QString());
}

void TfrmNowyOkres::PoDalej(bool koniec)
{
    if (!koniec)
        return;
    bool jest = false;
    // Asked again because the period may have been opened elsewhere while the confirmation page
    // was waiting. A row without B does not stop the opening.
    const QString opOtw = OpOtwOkresu(&jest);
    if (jest && opOtw.contains(u'B')) {
        PokazKomunikat(kJuzOtwarty, 1);
        reject();
        return;
    }
    // In a shared installation a period without an OKRESD row is not opened from here; the wizard
    // closes and Otwarto() stays false.
    if (!jest && WspolnaInstalacjaRejestrow()) {
        PokazKomunikat(QStringLiteral("Wybrany okres sprawozdawczy musi być wcześniej zainicjalizowany w programie Kalmeno"), 1);
        reject();
        return;
    }
    QString rok, kwartal;
    int okres2 = 0;
    RokPoprawny(&rok);
    OkresPozycji(m_okres->currentIndex(), &kwartal, &okres2);
    PokazCzekajObliczenia(QStringLiteral("Proszę czekać - trwa otwieranie nowego okresu"));
    try {
        m_otwarto = OtworzOkres(rok, kwartal, okres2, m_przepiszWykaz->isChecked(), m_przepiszPlan->isChecked());
        // The current period changes only after a successful opening; otherwise the program stays
        // on the one it had.
        if (m_otwarto && m_okresAkt->isChecked())
            UstawOkresBiezacyRejestrow(m_baza, rok, kwartal, okres2);
    } catch (...) {
        // The waiting window has to be hidden on this path too, before the exception travels on to
        // the caller.
        UkryjCzekajObliczenia();
        throw;
    }
    UkryjCzekajObliczenia();
    // Comes last, when the waiting window is gone and, with m_okresAkt ticked, the new period is
    // already the current one.
    if (m_otwarto && m_planRb->isChecked())
        UruchomOtwieracz(QStringLiteral("PokazWykazSprawozdan"));
}

bool OtworzNowyOkres(bool bezPlanow)
{
    // From the main window the right is checked again; the start's first period comes before any
    // sign-in.
    if (!bezPlanow && !HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Inicjalizacja okresu spr.")))
        return false;
    // Override cursors stack in Qt, so this one is taken off exactly once on either path, and
    // before exec(), or the wizard itself would show the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<TfrmNowyOkres> okno;
    try {
        okno = std::make_unique<TfrmNowyOkres>(BazaRejestrow(), bezPlanow, QApplication::activeWindow());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    okno->exec();
    // The dialog's exec() code is not used; only m_otwarto tells whether a period was really
    // opened.
    return okno->Otwarto();
}
