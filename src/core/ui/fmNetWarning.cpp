/*
 * Asks the user to settle a difference between the data paths stored in the database and those of
 * this computer. The dialog changes no setting itself: each way out ends in done() with its own
 * result code, and acting on it is left to the code that ran the dialog. Buttons, Escape and the
 * window's close box all take this route, so a new way out needs a code too.
 */
#include "fmNetWarning.h"

#include "PokazKomunikat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* Pogrubiona(const QString& tekst, QWidget* rodzic)
{
    auto* etykieta = new QLabel(tekst, rodzic);
    QFont czcionka = etykieta->font();
    czcionka.setBold(true);
    etykieta->setFont(czcionka);
    return etykieta;
}
} // namespace

TfrmNetWarning::TfrmNetWarning(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmNetWarning"));
    setWindowTitle(QStringLiteral("!! BŁĄD USTAWIEŃ W DOSTĘPIE PRZEZ SIEĆ KOMPUTEROWĄ !!"));
    setModal(true);

    auto* uklad = new QVBoxLayout(this);
    auto* wstep = new QLabel(QStringLiteral(
        "Do poprawnej pracy programu w sieci komputerowej potrzebne są \njednolite ustawienia ścieżek dostępu do "
        "danych. Ustawienia dla \ntego komputera różnią się od informacji zapisanych przez inne\nkomputery w bazie "
        "danych programu."), this);
    wstep->setAlignment(Qt::AlignHCenter);
    uklad->addWidget(wstep);
    uklad->addWidget(Pogrubiona(QStringLiteral("Informacja o bazie danych:"), this));

    auto* foldery = new QGridLayout;
    foldery->addWidget(Pogrubiona(QStringLiteral("W bazie danych:"), this), 0, 0);
    m_wBazie = new QLabel(this);
    m_wBazie->setObjectName(QStringLiteral("lblDBInDB"));
    // Plain text keeps QLabel from guessing the format, so a path that looks like markup is shown
    // as it is.
    m_wBazie->setTextFormat(Qt::PlainText);
    foldery->addWidget(m_wBazie, 0, 1);
    foldery->addWidget(Pogrubiona(QStringLiteral("W tym komputerze:"), this), 1, 0);
    m_wKomputerze = new QLabel(this);
    m_wKomputerze->setObjectName(QStringLiteral("lblDBInComp"));
    m_wKomputerze->setTextFormat(Qt::PlainText);
    foldery->addWidget(m_wKomputerze, 1, 1);
    uklad->addLayout(foldery);

    uklad->addWidget(Pogrubiona(QStringLiteral("UWAGA!!"), this));
    auto* uwaga = new QLabel(QStringLiteral(
        "Dane w bazie i w twoim komputerze muszą być uzgodnione. Właściwe ustawienia powinien określić "
        "administrator systemu Tessaryn, ewentualnie w porozumieniu z administratorem sieci komputerowej. \n"
        "Możesz ujednolicić ustawienia ustawiając informacje dla swojego komputera jak w bazie danych (UWAGA! "
        "Ustawienia te mogą być niepoprawne dla twojego komputera). Możesz wpisać swoje ustawienia do bazy danych "
        "(UWAGA! Możesz zablokować dostęp do bazy innym użytkownikom). Jeśli nie jesteś administratorem lub nie "
        "możesz w tej chwili określić poprawnych ustawień kliknij przycisk 'Zakończ program'."), this);
    // Unlike the introduction, whose lines are broken by hand, this text has a single break and
    // would stretch the window to its longest line.
    uwaga->setWordWrap(true);
    uklad->addWidget(uwaga);
    auto* decyzja = Pogrubiona(QStringLiteral("PRZECZYTAJ UWAŻNIE I ZDECYDUJ!"), this);
    decyzja->setStyleSheet(QStringLiteral("color: #800000;"));
    uklad->addWidget(decyzja);

    auto* przyciski = new QHBoxLayout;
    m_jakWBazie = new QPushButton(QStringLiteral("Ustaw jak w bazie danych"), this);
    // Enter presses this button unless another button has the focus.
    m_jakWBazie->setDefault(true);
    m_zakoncz = new QPushButton(QStringLiteral("Zakończ program"), this);
    m_wBazieJakWKomputerze = new QPushButton(QStringLiteral("Ustaw w bazie jak w komputerze"), this);
    przyciski->addWidget(m_jakWBazie);
    przyciski->addWidget(m_zakoncz);
    przyciski->addWidget(m_wBazieJakWKomputerze);
    uklad->addLayout(przyciski);
    // mrTak stands for taking the database's settings over to this computer, mrNie for the
    // reverse, writing this computer's settings into the database, and mrPrzerwij for ending the
    // program.
    connect(m_jakWBazie, &QPushButton::clicked, this, [this] { done(mrTak); });
    connect(m_zakoncz, &QPushButton::clicked, this, [this] { done(mrPrzerwij); });
    connect(m_wBazieJakWKomputerze, &QPushButton::clicked, this, [this] { done(mrNie); });
}

void TfrmNetWarning::reject()
{
    // QDialog calls reject() when the window is closed from its title bar; the result is then
    // mrAnuluj in place of QDialog::Rejected.
    done(mrAnuluj);
}

void TfrmNetWarning::keyPressEvent(QKeyEvent* zdarzenie)
{
    // QDialog would turn Escape into reject() and so into mrAnuluj. Caught here, it clicks
    // "Zakończ program" and gives mrPrzerwij, the same as the mouse would.
    if (zdarzenie->key() == Qt::Key_Escape && zdarzenie->modifiers() == Qt::NoModifier) {
        m_zakoncz->click();
        return;
    }
    // The remaining keys keep QDialog's handling, which Enter needs to reach the default button.
    QDialog::keyPressEvent(zdarzenie);
}
