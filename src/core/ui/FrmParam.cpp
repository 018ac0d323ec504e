/*
 * Shows a three-tab window for the unit's details, mail account, directories and options, and
 * stores what was changed when it closes. The constructor builds the pages, loads them from
 * PARAMS, VEKDOP, CONF, the INI file and the stored mail password, then keeps the values as shown.
 * Closing ends in done, which runs Zapisz once, and Zapisz compares the fields with those kept
 * values to decide what to write. Pages are enabled for an administrator, or on a first run while
 * the user table is empty. Without a configuration object the INI and password steps are skipped,
 * but the database part still works.
 */
#include "FrmParam.h"

#include "FQutilsKontrolki.h"
#include "core/services/Konfiguracja.h"
#include "PokazKomunikat.h"
#include "WypelnianePole.h"
#include "WyborPliku.h"
#include "core/users/Poswiadczenia.h"
#include "core/services/Regon.h"
#include "core/users/Uprawnienia.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/errors/ZglosBlad.h"
#include "core/data/dmMainQV.h"
#include "core/data/sqlMain.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Set by UstawKonfiguracjeParametrow and handed to each window opened here. It may be null, and
// nothing here deletes it.
TKonfiguracja* g_konfiguracja = nullptr;

// The two texts an option takes in the INI file. Reading compares exactly, so any other non-empty
// text counts as unchecked.
const QString kTak = QStringLiteral("tak");
const QString kNie = QStringLiteral("nie");
// PlikCAPoczty reads and WpisyIni writes the entry under this one name, both in the section given
// by SekcjaWspolna.
const QString kWpisCAPoczty = QStringLiteral("PocztaCA");

// The columns of the unit's details the window edits, with their captions.
struct PoleAdresu {
    const char* kolumna;
    const char16_t* opis;
};
// Each column name serves four times: as the key in m_vekdop, in the field's object name, as the
// VEKDOP column and as the SQL parameter in Zapisz. A new row here therefore needs a matching
// column in the table. REGON and UWAGI are not listed because they have widgets of their own and
// are added to the SQL separately.
const PoleAdresu kAdres[] = {
    {"URZAD", u"Urząd:"},           {"MIEJSC", u"Miejscowość:"},
    {"ULICA", u"Ulica i nr:"},       {"KODPOCZ", u"Kod Poczt.:"},
    {"POCZTA", u"Poczta:"},          {"KONTAKT", u"Osoba do\r\nkontaktu:"},
    {"TELEFON", u"Telefon\r\n(centralka):"}, {"FAKS", u"Fax:"},
    {"TELFAX", u"Telefon/fax 2:"},   {"EMAIL", u"Email:"},
};
// Without these the basic data are incomplete.
const char* const kWymaganeAdresu[] = {"URZAD", "MIEJSC", "ULICA", "KODPOCZ", "POCZTA", "KONTAKT", "TELEFON"};

// Runs one statement with named parameters. Each key of the map has to occur in the SQL as a
// parameter of the same name. Nothing is caught here, so callers wrap it in their own try block.
void Wykonaj(db::Connection* baza, const QString& sql, const QVariantMap& parametry)
{
    db::SqlQuery q(baza);
    q.SetSQL(sql);
    for (auto it = parametry.begin(); it != parametry.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.ExecSQL();
}

// A column the result does not have gives an empty text instead of an error, so the loading code
// can ask for columns without checking for them first.
QString Tekst(const db::SqlQuery& q, const char* pole)
{
    const db::Field* f = q.FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

} // namespace

TFrmParam::TFrmParam(db::Connection* baza, TKonfiguracja* konfiguracja, const QString& telefonJednostki, QWidget* parent)
    : ui::Dialog(parent), m_baza(baza), m_konfiguracja(konfiguracja)
{
    setObjectName(QStringLiteral("FrmParam"));
    setWindowTitle(QStringLiteral("Dane o użytkowniku i parametry systemu (aktualizować po każdej zmianie)"));
    auto* uklad = new QVBoxLayout(this);
    m_strony = new QTabWidget(this);
    m_strony->addTab(StronaPodstawowa(), QStringLiteral("Podstawowe dane o użytkowniku"));
    m_strony->addTab(StronaPoczty(), QStringLiteral("Poczta internetowa"));
    m_strony->addTab(StronaKatalogow(telefonJednostki), QStringLiteral("Katalogi i parametry systemu"));
    uklad->addWidget(m_strony);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    zamknij->setObjectName(QStringLiteral("btnZamknij"));
    connect(zamknij, &QPushButton::clicked, this, [this] { btnZamknijClick(); });
    przyciski->addWidget(zamknij);
    uklad->addLayout(przyciski);

    // The order matters from here on. Loading needs the widgets and the m_opcje list made by the
    // page builders, and the values kept afterwards must be taken when both loads are done, or
    // loaded data would look like the user's edits.
    Wczytaj();
    CzytajOpcje();
    // What closing would write, as shown: a window only opened and closed writes nothing.
    m_paramsPokazane = WartosciParams();
    m_hasloPokazane = HasloDoZapamietania();
    m_iniPokazane = WpisyIni();
    m_administrator = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Administrator"));
    // Other users see the values but cannot change them.
    for (int i = 0; i < m_strony->count(); ++i)
        m_strony->widget(i)->setEnabled(m_administrator);
}

TFrmParam::~TFrmParam() = default;

// Unlocks the pages when the user table has no rows, since no user could then hold the
// administrator right. It works on the pages already built, so it is called after the constructor
// and before the window is shown.
void TFrmParam::EdycjaPrzyPierwszymUruchomieniu()
{
    if (m_administrator || !m_baza)
        return;
    QSqlQuery q = m_baza->exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(TabelaUzytkownikow(m_baza->isServer())));
    // A query that gives no row leaves the window locked, the same as a table that already has
    // users.
    if (!q.next() || q.value(0).toInt() != 0)
        return;
    m_administrator = true;
    for (int i = 0; i < m_strony->count(); ++i)
        m_strony->widget(i)->setEnabled(true);
}

// The field is made without a parent and gets one when its layout is attached to a page, so the
// caller must put it into a layout. A limit of zero or less keeps Qt's own default length.
QLineEdit* TFrmParam::Edycja(const char* kolumna, int maks)
{
    auto* e = new QLineEdit;
    e->setObjectName(QStringLiteral("ed") + QString::fromLatin1(kolumna));
    if (maks > 0)
        e->setMaxLength(maks);
    return e;
}

// The identity grid is left empty here, because its lines depend on the type of unit, which
// Wczytaj reads later.
QWidget* TFrmParam::StronaPodstawowa()
{
    auto* strona = new QWidget;
    auto* uklad = new QVBoxLayout(strona);
    m_tozsamosc = new QGridLayout;
    // Wczytaj uses columns 0 to 2. Stretching the unused column 3 keeps the captions, names and
    // codes together on the left.
    m_tozsamosc->setColumnStretch(3, 1);
    uklad->addLayout(m_tozsamosc);

    auto* regon = new QFormLayout;
    m_regon = Edycja("REGON", 14);
    // The pattern also accepts an empty text, so the number can be cleared and editingFinished is
    // still emitted.
    m_regon->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_regon));
    connect(m_regon, &QLineEdit::editingFinished, this, [this] { WyjscieZRegon(); });
    regon->addRow(QStringLiteral("Kod REGON:"), m_regon);
    uklad->addLayout(regon);

    auto* grupa = new QGroupBox(QStringLiteral("Dane adresowe użytkownika"), strona);
    auto* adres = new QFormLayout(grupa);
    for (const PoleAdresu& p : kAdres) {
        QLineEdit* e = Edycja(p.kolumna);
        // In this mask a digit is allowed but not required, so text() of an empty field returns
        // "-". Both btnZamknijClick and Zapisz remove the dash before testing for emptiness.
        if (qstrcmp(p.kolumna, "KODPOCZ") == 0)
            e->setInputMask(QStringLiteral("00-000;_"));
        if (qstrcmp(p.kolumna, "EMAIL") == 0)
            e->setMaxLength(128);
        m_vekdop.insert(QString::fromLatin1(p.kolumna), e);
        adres->addRow(QString::fromUtf16(p.opis), e);
    }
    uklad->addWidget(grupa);
    m_uwagi = new QPlainTextEdit(strona);
    m_uwagi->setObjectName(QStringLiteral("edUWAGI"));
    auto* uwagi = new QFormLayout;
    uwagi->addRow(QStringLiteral("Domyślny adresat\r\nsprawozdań:"), m_uwagi);
    uklad->addLayout(uwagi);
    return strona;
}

// Collects in m_kontrolkiPoczty the controls that follow the account checkbox, so WlaczPoczte can
// switch them together. A control added to this page but not to that list stays enabled when the
// account is turned off.
QWidget* TFrmParam::StronaPoczty()
{
    auto* strona = new QWidget;
    auto* uklad = new QVBoxLayout(strona);
    m_isPost = new QCheckBox(QStringLiteral("Mam konto internetowe"), strona);
    m_isPost->setObjectName(QStringLiteral("cbIsPost"));
    connect(m_isPost, &QCheckBox::toggled, this, [this] { WlaczPoczte(); });
    uklad->addWidget(m_isPost);
    auto* pola = new QFormLayout;
    // The column name becomes the key in m_poczta, and Wczytaj uses that key to read the value
    // from PARAMS. A field stored elsewhere must not go through this helper.
    auto dodaj = [&](const char* kolumna, const QString& opis, int maks) {
        QLineEdit* e = Edycja(kolumna, maks);
        m_poczta.insert(QString::fromLatin1(kolumna), e);
        pola->addRow(opis, e);
        m_kontrolkiPoczty << e;
        return e;
    };
    QLineEdit* adres = dodaj("MailAdr", QStringLiteral("Adres e-mail:"), 128);
    connect(adres, &QLineEdit::editingFinished, this, [this] { WyjscieZEmail(); });
    dodaj("UserId", QStringLiteral("Nazwa konta:"), 128);
    // Kept out of m_poczta because the password is not a PARAMS column: it is read and stored by
    // the key from KluczHaslaPoczty.
    m_haslo = new QLineEdit(strona);
    m_haslo->setObjectName(QStringLiteral("edHaslo"));
    m_haslo->setMaxLength(15);
    m_haslo->setEchoMode(QLineEdit::Password);
    m_zapamietajHaslo = new QCheckBox(QStringLiteral("Zapamiętaj hasło"), strona);
    m_zapamietajHaslo->setObjectName(QStringLiteral("cbZapamietajHaslo"));
    auto* haslo = new QHBoxLayout;
    haslo->addWidget(m_haslo);
    haslo->addWidget(m_zapamietajHaslo);
    pola->addRow(QStringLiteral("Hasło:"), haslo);
    m_kontrolkiPoczty << m_haslo << m_zapamietajHaslo;
    dodaj("SMTP", QStringLiteral("Serwer poczty wychodzącej (SMTP): "), 128);
    dodaj("POP3", QStringLiteral("Serwer poczta przychodzącej (POP3): "), 128);
    dodaj("SMTPport", QStringLiteral("Numer portu serwera poczty wychodzącej (SMTP - domyślnie 25): "), 10);
    dodaj("POP3port", QStringLiteral("Numer portu serwera poczty przychodzącej (POP3 - domyślnie 110): "), 10);
    // Also outside m_poczta, as the path lives in the INI file and not in PARAMS.
    m_plikCA = new QLineEdit(strona);
    m_plikCA->setObjectName(QStringLiteral("edPocztaCA"));
    m_plikCA->setToolTip(QStringLiteral("Certyfikat urzędu certyfikacji własnego serwera poczty (PEM).\r\n"
                                        "Pusty: zaufane urzędy certyfikacji systemu."));
    auto* wybierzCA = new QToolButton(strona);
    wybierzCA->setObjectName(QStringLiteral("btnPocztaCA"));
    wybierzCA->setText(QStringLiteral("..."));
    connect(wybierzCA, &QToolButton::clicked, this, [this] {
        const QString plik = WybierzPlikDoOtwarcia(this, QStringLiteral("Plik certyfikatu CA serwera poczty"), m_plikCA->text(),
                                                   QStringLiteral("Certyfikaty (*.pem *.crt *.cer);;Wszystkie pliki (*)"));
        if (!plik.isEmpty())
            m_plikCA->setText(QDir::toNativeSeparators(plik));
    });
    auto* plikCA = new QHBoxLayout;
    plikCA->addWidget(m_plikCA);
    plikCA->addWidget(wybierzCA);
    pola->addRow(QStringLiteral("Plik certyfikatu CA serwera poczty:"), plikCA);
    m_kontrolkiPoczty << m_plikCA << wybierzCA;
    // The fields the e-mail address fills in: their text stays the program's until typed into.
    for (const char* kolumna : {"UserId", "SMTP", "POP3", "SMTPport", "POP3port"}) {
        const QString nazwa = QString::fromLatin1(kolumna);
        // The text fields must already be in m_poczta, so this loop has to come after the dodaj
        // calls. MailAdr is left out because it is the source of the filled-in values.
        m_wypelniane.insert(nazwa, new TWypelnianePole(m_poczta.value(nazwa)));
    }

    m_czas = new QSlider(Qt::Horizontal, strona);
    m_czas->setObjectName(QStringLiteral("tbSerwTime"));
    m_czas->setRange(1, 6); // steps of 30 seconds
    m_czas->setPageStep(1);
    m_opisCzasu = new QLabel(strona);
    m_opisCzasu->setObjectName(QStringLiteral("lblSerwTime"));
    connect(m_czas, &QSlider::valueChanged, this, [this](int krok) { UstawCzas(krok); });
    auto* czas = new QHBoxLayout;
    czas->addWidget(new QLabel(QStringLiteral("krótki"), strona));
    czas->addWidget(m_czas);
    czas->addWidget(new QLabel(QStringLiteral("długi"), strona));
    czas->addWidget(m_opisCzasu);
    pola->addRow(QStringLiteral("Limit czasu serwera:"), czas);
    m_kontrolkiPoczty << m_czas;
    uklad->addLayout(pola);
    uklad->addStretch();
    return strona;
}

// Registers the box in m_opcje, which is all an option needs to be read by CzytajOpcje and written
// through WpisyIni. The last argument is the state shown when the INI has no text for the entry.
QCheckBox* TFrmParam::DodajOpcje(QWidget* strona, const QString& opis, const QString& sekcja, const char* wpis, bool domyslnieTak)
{
    // Made on its page: a box without a parent that is shown or hidden becomes a window of its own.
    auto* pole = new QCheckBox(opis, strona);
    pole->setObjectName(QStringLiteral("cb") + QString::fromLatin1(wpis));
    m_opcje.append({pole, sekcja, QString::fromLatin1(wpis), domyslnieTak});
    return pole;
}

QWidget* TFrmParam::StronaKatalogow(const QString& telefon)
{
    auto* strona = new QWidget;
    auto* uklad = new QVBoxLayout(strona);
    auto* katalogi = new QFormLayout;
    // The order of the captions must match the list of paths in showEvent, which pairs them by
    // index. The ninth label, for the control file, shows PathData again.
    for (const char16_t* opis : {u"Katalog programu:", u"Katalog z danymi:", u"Katalog z formatkami raportów:",
                                 u"Archiwalne kopie import. danych:", u"Kopia zapasowa danych:", u"Katalog bufora danych:",
                                 u"Katalog na dane tymczasowe:", u"Dane tymczasowe poczty:", u"Plik kontrolny 'Pdoxusrs.net':"}) {
        auto* l = new QLabel(strona);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_katalogi << l;
        katalogi->addRow(QString::fromUtf16(opis), l);
    }
    uklad->addLayout(katalogi);
    auto* zerowanie = new QPushButton(QStringLiteral("Zerowanie kontroli katalogów"), strona);
    zerowanie->setObjectName(QStringLiteral("btnZerowanie"));
    zerowanie->setToolTip(QStringLiteral("Zerowanie kontroli katalogów\r\nbufora i katalogów tymczasowych"));
    connect(zerowanie, &QPushButton::clicked, this, [this] { ZerowanieKontroliKatalogow(); });
    uklad->addWidget(zerowanie);

    const bool wspolna = m_konfiguracja && m_konfiguracja->WspolnaInstalacja;
    const QString wspolnaSekcja = m_konfiguracja ? m_konfiguracja->SekcjaWspolna() : QStringLiteral("configQV");
    auto* opcje = new QVBoxLayout;
    opcje->addWidget(DodajOpcje(strona, QStringLiteral("Dochody - pola R2 R3 R5 R6 R10"), QStringLiteral("Par D"), "BlokMies", true));
    auto* w = new QHBoxLayout;
    QCheckBox* r9 = DodajOpcje(strona, QStringLiteral("Wydatki - pole R9"), QStringLiteral("Par W"), "BlokMies", true);
    // The entry BlokMies exists in both "Par D" and "Par W", so DodajOpcje would give the two
    // boxes the same object name. Renaming this one keeps them apart.
    r9->setObjectName(QStringLiteral("cbBlokMiesW"));
    w->addWidget(r9);
    w->addWidget(DodajOpcje(strona, QStringLiteral(" - R10"), QStringLiteral("Par W"), "BlokZ", true));
    // Not registered through DodajOpcje, because its state is in the CONF table. It is saved at
    // once on a click and not when the window closes.
    m_grPar = new QCheckBox(QStringLiteral(" - Gr. Par"), strona);
    m_grPar->setObjectName(QStringLiteral("cbIsGrpw"));
    // The clicked signal comes only from the user, not from setChecked, so loading the state in
    // Wczytaj does not write it back.
    connect(m_grPar, &QCheckBox::clicked, this, [this](bool zaznaczone) {
        try {
            // Only an existing row is changed: without it the box has no effect.
            Wykonaj(m_baza, QStringLiteral("UPDATE CONF SET ParNum = :N WHERE Kod = 'IsGrpw'"), {{"N", zaznaczone ? 1 : 0}});
        } catch (...) {
            ZglosWyjatek(QStringLiteral("TFrmParam.cbIsGrpwClick"));
        }
    });
    w->addWidget(m_grPar);
    opcje->addLayout(w);
    m_rb30Sum = DodajOpcje(strona, QStringLiteral("Zbiorcze w RB-3x"), QStringLiteral("RB3x"), "RB30Sum", false);
    m_rb30Sum->setVisible(!wspolna);
    // Takes out the entry just appended, so no other DodajOpcje call may come between. The box
    // itself still exists, unchecked and hidden, because Zapisz reads it.
    if (wspolna)
        m_opcje.removeLast(); // never written inside the sibling's installation
    opcje->addWidget(m_rb30Sum);
    m_isTel = DodajOpcje(strona, QStringLiteral("Drukuj telefon (%1)").arg(telefon), QStringLiteral("Druk"), "IsTel", false);
    opcje->addWidget(m_isTel);
    m_drukujPodpisy = DodajOpcje(strona, QStringLiteral("Drukuj podpisy"), QStringLiteral("Druk"), "DrukujPodpisy", false);
    m_drukujPodpisy->setToolTip(
        QStringLiteral("Drukowanie podpisów skarbnika i przewodniczącego zarządu (z danych jednostki budżetowej)"));
    opcje->addWidget(m_drukujPodpisy);
    opcje->addWidget(DodajOpcje(strona, QStringLiteral("Rb-31 - blokada zakładki C"), QStringLiteral("QV Rb3x"), "BlokCRb31", true));
    opcje->addWidget(DodajOpcje(strona, QStringLiteral("Eksport PK i do systemu OTAGO"), QStringLiteral("Eksport obcy"), "OTAGO", false));
    opcje->addWidget(DodajOpcje(strona, QStringLiteral("Zaawansowane zakładki zmian w funduszu jedn."), QStringLiteral("Zaawansowane"),
                                "FJMultiTab", false));
    opcje->addWidget(DodajOpcje(strona, QStringLiteral("Pozycja \"zbiory biblioteczne\" w bilansie"), QStringLiteral("Zaawansowane"),
                                "ZbioryBib", false));
    // Hidden but still registered: the value from the INI passes through the box into CzastRb34
    // and back to the file unchanged.
    m_rb34sCzast = DodajOpcje(strona, QString(), QStringLiteral("Zaawansowane"), "Rb34sCzast", false);
    m_rb34sCzast->setVisible(false);
    opcje->addWidget(m_rb34sCzast);
    m_eksportFTP = DodajOpcje(strona, QStringLiteral("Pobieranie/Wysyłanie sprawozdań na serwer FTP"), wspolnaSekcja, "EksportFTP", false);
    opcje->addWidget(m_eksportFTP);
    uklad->addLayout(opcje);

    auto* pola = new QFormLayout;
    auto* bestia = new QHBoxLayout;
    m_bestia = new QLineEdit(strona);
    m_bestia->setObjectName(QStringLiteral("edBestiaDir"));
    // Disabled on its own, so enabling the whole page does not open it for editing. The folder
    // button further down unlocks both the field and the chooser.
    m_bestia->setEnabled(false);
    connect(m_bestia, &QLineEdit::editingFinished, this, [this] {
        // An emptied field goes back to the folder shown when the window opened, so a blank path
        // is not left behind after editing.
        if (m_bestia->text().trimmed().isEmpty())
            m_bestia->setText(m_bestiaPokazany);
    });
    auto* wybierz = new QToolButton(strona);
    wybierz->setText(QStringLiteral("..."));
    wybierz->setEnabled(false);
    connect(wybierz, &QToolButton::clicked, this, [this] {
        const QString katalog = QFileDialog::getExistingDirectory(this, QString(), m_bestia->text());
        if (!katalog.isEmpty())
            m_bestia->setText(QDir::toNativeSeparators(katalog));
    });
    auto* nowy = new QPushButton(QStringLiteral("Nowy folder ..."), strona);
    nowy->setObjectName(QStringLiteral("btnNowyFolder"));
    connect(nowy, &QPushButton::clicked, this, [this, wybierz] {
        m_bestia->setEnabled(true);
        wybierz->setEnabled(true);
    });
    bestia->addWidget(m_bestia);
    bestia->addWidget(wybierz);
    bestia->addWidget(nowy);
    pola->addRow(QStringLiteral("Katalog danych do systemu Besi@"), bestia);
    m_pathFTP = new QLineEdit(strona);
    m_pathFTP->setObjectName(QStringLiteral("edPathFTP"));
    pola->addRow(QStringLiteral("Katalog serwera FTP:"), m_pathFTP);
    uklad->addLayout(pola);
    uklad->addStretch();
    return strona;
}

// Fills the widgets from the database and the stored password. It adds new labels to the identity
// grid on each call, so it is meant to run once, from the constructor.
void TFrmParam::Wczytaj()
{
    db::SqlQuery params(m_baza);
    params.SetSQL(QStringLiteral("SELECT * FROM PARAMS"));
    params.Open();
    // Stays null when PARAMS has no row. The VEKDOP query below then finds nothing, as no row
    // equals NULL in SQL, and Zapisz skips that table.
    m_idVek = params.IsEmpty() ? QVariant() : params.FieldByName(QStringLiteral("idvek")).Value();

    // The identity lines by the kind of unit: caption, name, and the territorial codes in the
    // column under "Kod GUS VEK".
    const QString typ = Tekst(params, "typvek").trimmed();
    const auto pole = [&params](const char* kolumna) { return Tekst(params, kolumna).trimmed(); };
    struct Linia {
        QString opis, nazwa, kody;
    };
    QList<Linia> linie;
    // The type is looked up inside a string of letters: "G" gives province, district and commune
    // lines, "M" and "P" the first two, "W" only the first, "Z" its own line. An empty type has to
    // be excluded because every string contains the empty one.
    if (QStringLiteral("GMPW").contains(typ) && !typ.isEmpty())
        linie.append({QStringLiteral("Województwo:"), pole("wojewodztwo"), pole("wk")});
    if (QStringLiteral("GMP").contains(typ) && !typ.isEmpty())
        linie.append({QStringLiteral("Powiat:"), pole("powiat"), pole("pk")});
    if (typ == QLatin1String("G"))
        linie.append({QStringLiteral("Gmina:"), pole("gmina") + QStringLiteral("  ") + pole("typgminy"),
                      pole("gk") + QStringLiteral("  ") + pole("gt")});
    if (typ == QLatin1String("Z"))
        linie.append({QStringLiteral("Związek VEK:"), pole("nazwa"), QString()});
    QWidget* strona = m_strony->widget(0);
    // Row 0 of the grid is for the code heading, shown only if some line has a code. The lines
    // themselves start at row 1 either way.
    const bool zKodami = std::any_of(linie.cbegin(), linie.cend(), [](const Linia& l) { return !l.kody.isEmpty(); });
    if (zKodami) {
        auto* naglowek = new QLabel(QStringLiteral("Kod GUS VEK"), strona);
        QFont pogrubiona = naglowek->font();
        pogrubiona.setBold(true);
        naglowek->setFont(pogrubiona);
        m_tozsamosc->addWidget(naglowek, 0, 2);
    }
    for (int i = 0; i < linie.size(); ++i) {
        const Linia& l = linie.at(i);
        int kolumna = 0;
        for (const QString& tekst : {l.opis, l.nazwa, l.kody}) {
            auto* etykieta = new QLabel(tekst, strona);
            // QLabel otherwise guesses whether a text is rich text, and a name from the database
            // is to be shown exactly as stored.
            etykieta->setTextFormat(Qt::PlainText);
            m_tozsamosc->addWidget(etykieta, i + 1, kolumna++);
        }
    }

    m_isPost->setChecked(Tekst(params, "IsPost") == QLatin1String("T"));
    for (auto it = m_poczta.begin(); it != m_poczta.end(); ++it)
        it.value()->setText(Tekst(params, it.key().toLatin1().constData()));
    const int czas = params.IsEmpty() ? 0 : params.FieldByName(QStringLiteral("SerwTime")).AsInteger();
    // Turns milliseconds into slider steps: 90000 gives 3, 100000 also gives 3, 10000 gives 0 and
    // is raised to 1, 600000 gives 20 and is cut to 6. A missing, zero or negative value shows
    // step 1. Such rounding is not a change by itself, since the kept values are taken from the
    // slider afterwards.
    m_czas->setValue(czas > 0 ? qBound(1, czas / 30000, 6) : 1);
    // Needed because valueChanged is silent when the loaded step equals the current one, as with
    // step 1, and the caption would stay empty.
    UstawCzas(m_czas->value());
    if (m_konfiguracja) {
        const QString haslo = CzytajHasloSerwera(KluczHaslaPoczty(m_konfiguracja->PlikIni));
        m_haslo->setText(haslo);
        // A password found in the store means it was remembered earlier, so the box starts ticked.
        // With none found it starts unticked.
        m_zapamietajHaslo->setChecked(!haslo.isEmpty());
    }
    // The toggled signal fires only on a change. An account that is off from the start would
    // otherwise leave the controls enabled.
    WlaczPoczte();

    db::SqlQuery vekdop(m_baza);
    vekdop.SetSQL(QStringLiteral("SELECT * FROM VEKDOP WHERE ID_VEK = :ID_VEK"));
    vekdop.ParamByName(QStringLiteral("ID_VEK")).SetValue(m_idVek);
    vekdop.Open();
    // Decides later between UPDATE and INSERT in Zapisz.
    m_jestVekdop = !vekdop.IsEmpty();
    for (auto it = m_vekdop.begin(); it != m_vekdop.end(); ++it) {
        it.value()->setText(Tekst(vekdop, it.key().toLatin1().constData()));
        // Keeps the text as the widget returns it, not as the table holds it. The mask turns an
        // empty postal code into "-", and comparing with the raw value would report an edit nobody
        // made.
        m_vekdopWczytane.insert(it.key(), it.value()->text());
    }
    m_regon->setText(Tekst(vekdop, "REGON"));
    m_regonWczytany = m_regon->text();
    m_uwagi->setPlainText(Tekst(vekdop, "UWAGI"));
    m_uwagiWczytane = m_uwagi->toPlainText();

    db::SqlQuery conf(m_baza);
    conf.SetSQL(QStringLiteral("SELECT ParNum FROM CONF WHERE Kod = 'IsGrpw'"));
    conf.Open();
    m_grPar->setChecked(!conf.IsEmpty() && conf.FieldByName(QStringLiteral("ParNum")).AsInteger() == 1);
}

// The Ini object is shared, so file, section and entry are all set before each read, and it is
// left pointing at this entry. The optional flag reports non-empty text only: a missing entry and
// an empty one look the same.
QString TFrmParam::WartoscIni(const QString& sekcja, const QString& wpis, bool* jest)
{
    if (jest)
        *jest = false;
    if (!m_konfiguracja)
        return {};
    TProfile& ini = m_konfiguracja->Ini;
    ini.SetFileName(m_konfiguracja->PlikIni);
    ini.SetSection(sekcja);
    ini.SetEntry(wpis);
    ini.SetDefaultText(QString());
    const QString wartosc = ini.Text();
    if (jest)
        *jest = !wartosc.isEmpty();
    return wartosc;
}

// Selects the file, section and entry anew for the same reason as WartoscIni, and does nothing
// without a configuration.
void TFrmParam::ZapiszIni(const QString& sekcja, const QString& wpis, const QString& wartosc)
{
    if (!m_konfiguracja)
        return;
    TProfile& ini = m_konfiguracja->Ini;
    ini.SetFileName(m_konfiguracja->PlikIni);
    ini.SetSection(sekcja);
    ini.SetEntry(wpis);
    ini.SetText(wartosc);
}

void TFrmParam::CzytajOpcje()
{
    for (const Opcja& o : m_opcje) {
        const QString wartosc = WartoscIni(o.sekcja, o.wpis);
        // With the entry empty, BlokMies comes up checked and OTAGO unchecked, following their
        // defaults. A stored "nie" wins over either default.
        o.pole->setChecked(wartosc == kTak || (o.domyslnieTak && wartosc.isEmpty()));
    }
    // This flag is copied to the configuration already on opening; the other options reach it only
    // in Zapisz.
    if (m_konfiguracja)
        m_konfiguracja->DrukujPodpisy = m_drukujPodpisy->isChecked();
    const QString wspolnaSekcja = m_konfiguracja ? m_konfiguracja->SekcjaWspolna() : QString();
    m_pathFTP->setText(WartoscIni(wspolnaSekcja, QStringLiteral("PathFTP")));
    // An empty entry proposes the folder the dispatch copies into by default; it is written only
    // when the window's options are.
    QString bestia = WartoscIni(QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir"));
    if (bestia.isEmpty() && m_konfiguracja)
        bestia = DomyslnyKatalogBestii();
    m_bestia->setText(bestia);
    m_bestiaPokazany = bestia;
    if (m_konfiguracja)
        m_plikCA->setText(PlikCAPoczty(*m_konfiguracja));
}

// Called on each toggle of the checkbox and once after loading. On a page that is disabled as a
// whole the controls stay unavailable whatever is set here.
void TFrmParam::WlaczPoczte()
{
    for (QWidget* k : m_kontrolkiPoczty)
        k->setEnabled(m_isPost->isChecked());
}

// Works in whole 30-second steps, so 90000 gives step 3 and "1,30 minuty", meaning a minute and
// thirty seconds. Values below 30000 or from 210000 up give an empty text.
QString TFrmParam::OpisCzasu(int milisekundy)
{
    switch (milisekundy / 30000) {
    case 1: return QStringLiteral("30 sekund");
    case 2: return QStringLiteral("1 minuta");
    case 3: return QStringLiteral("1,30 minuty");
    case 4: return QStringLiteral("2 minuty");
    case 5: return QStringLiteral("2,30 minuty");
    case 6: return QStringLiteral("3 minuty");
    default: return {};
    }
}

void TFrmParam::UstawCzas(int krok)
{
    m_opisCzasu->setText(OpisCzasu(krok * 30000));
}

// Built from the INI path, so each INI file has a mail password of its own. Reading and saving
// must both use this key, or the stored password would not be found again.
QString TFrmParam::KluczHaslaPoczty(const QString& plikIni)
{
    return plikIni + QStringLiteral(".poczta");
}

QString TFrmParam::PlikCAPoczty(const TKonfiguracja& konfiguracja)
{
    if (konfiguracja.PlikIni.isEmpty())
        return {};
    // A local profile object is used, so the configuration can be const and the entry selected in
    // its shared Ini is not disturbed.
    TProfile ini;
    ini.SetFileName(konfiguracja.PlikIni);
    ini.SetSection(konfiguracja.SekcjaWspolna());
    ini.SetEntry(kWpisCAPoczty);
    return ini.Text().trimmed();
}

void TFrmParam::showEvent(QShowEvent* zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    // A window can receive more than one show event. The paths are filled in on the first only.
    if (m_pokazano)
        return;
    m_pokazano = true;
    if (m_konfiguracja) {
        const TKonfiguracja& k = *m_konfiguracja;
        const QStringList sciezki{k.KatalogProgramu, k.PathData, k.PathFrm, k.PathArch, k.PathBackup,
                                  k.PathBufor, k.PathTemp, k.PathPoczta, k.PathData};
        for (int i = 0; i < m_katalogi.size() && i < sciezki.size(); ++i)
            m_katalogi[i]->setText(QDir::toNativeSeparators(sciezki[i]));
    }
}

// Proposes account settings from the address: the part before the @ becomes the account name, the
// part after it both server names, and the ports get 25 and 110. An empty address is left alone,
// and one without exactly one @ brings a message and fills nothing.
void TFrmParam::WyjscieZEmail()
{
    const QString adres = m_poczta.value(QStringLiteral("MailAdr"))->text().trimmed();
    if (adres.isEmpty())
        return;
    if (adres.count(QLatin1Char('@')) != 1) {
        PokazKomunikat(QStringLiteral("Błąd w adresie e-mail!"), 0x12);
        return;
    }
    const qsizetype at = adres.indexOf(QLatin1Char('@'));
    const QString domena = adres.mid(at + 1);
    const QList<QPair<const char*, QString>> wypelnienie{
        {"SMTP", domena}, {"POP3", domena}, {"UserId", adres.left(at)}, {"SMTPport", QStringLiteral("25")},
        {"POP3port", QStringLiteral("110")}};
    for (const auto& [kolumna, wartosc] : wypelnienie) {
        const QString nazwa = QString::fromLatin1(kolumna);
        // Only a blank field is filled, so settings loaded from PARAMS are not overwritten by a
        // corrected address.
        if (m_poczta.value(nazwa)->text().trimmed().isEmpty())
            m_wypelniane.value(nazwa)->Wypelnij(wartosc);
    }
}

// The check only warns. The number stays in the field, and Zapisz stores it as typed.
void TFrmParam::WyjscieZRegon()
{
    // An empty field is not yet a REGON: nothing to refuse.
    if (m_regon->text().isEmpty())
        return;
    TREGON regon(m_regon->text());
    if (!regon.Sprawdz())
        PokazKomunikat(TREGON::Komunikat(regon.KodBledu()), regon.KodBledu() == TREGON::ParzystyKodWojewodztwa ? 0x11 : 0x12);
}

// Acts on the database at once, independently of closing the window. The confirmation appears only
// if the statement raised no exception.
void TFrmParam::ZerowanieKontroliKatalogow()
{
    try {
        TSqlMain(m_baza).Wykonaj(28);
        PokazKomunikat(QStringLiteral("Dane wyzerowane."), 0x14);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TFrmParam.btnZerowanieClick"));
    }
}

// Stops at the first missing item and returns false with the focus on its field. Ports and server
// names are checked only for being filled in, not for their form.
bool TFrmParam::SprawdzPoczte()
{
    auto blad = [this](const char* kolumna, const QString& tekst) {
        PokazKomunikat(tekst, 0x12);
        // The mail page has to be brought to the front first, because a field on a hidden tab
        // cannot take the focus.
        m_strony->setCurrentIndex(1);
        m_poczta.value(QString::fromLatin1(kolumna))->setFocus();
        return false;
    };
    auto pusty = [this](const char* kolumna) { return m_poczta.value(QString::fromLatin1(kolumna))->text().trimmed().isEmpty(); };
    const QString adres = m_poczta.value(QStringLiteral("MailAdr"))->text();
    // Covers the empty address as well, since that has no @ either.
    if (!adres.contains(QLatin1Char('@')))
        return blad("MailAdr", QStringLiteral("Adres e-mail nie jest wypełniony!"));
    if (adres.count(QLatin1Char('@')) > 1)
        return blad("MailAdr", QStringLiteral("Błąd w adresie e-mail!"));
    if (pusty("UserId"))
        return blad("UserId", QStringLiteral("Nazwa konta nie jest wypełniona!"));
    if (pusty("SMTP"))
        return blad("SMTP", QStringLiteral("Nazwa serwera poczty wychodzącej nie jest wypełniona!"));
    if (pusty("POP3"))
        return blad("POP3", QStringLiteral("Nazwa serwera poczty przychodzącej nie jest wypełniona!"));
    if (pusty("SMTPport"))
        return blad("SMTPport", QStringLiteral("Numer portu serwera poczty wychodzącej nie jest wypełniony!"));
    if (pusty("POP3port"))
        return blad("POP3port", QStringLiteral("Numer portu serwera poczty przychodzącej nie jest wypełniony!"));
    return true;
}

// Locked pages close without questions, as their user could not correct anything. For the others,
// incomplete mail settings keep the window open, while missing address data only ask for
// confirmation. These checks belong to the button: a dialog ended by QDialog's reject also reaches
// done, without passing through here.
void TFrmParam::btnZamknijClick()
{
    if (!m_strony->widget(0)->isEnabled()) {
        accept();
        return;
    }
    if (m_isPost->isChecked() && !SprawdzPoczte())
        return;
    bool kompletne = true;
    for (const char* kolumna : kWymaganeAdresu) {
        QLineEdit* e = m_vekdop.value(QString::fromLatin1(kolumna));
        // The postal-code mask shows its separator in an empty field.
        const QString tekst = qstrcmp(kolumna, "KODPOCZ") == 0 ? QString(e->text()).remove(QLatin1Char('-')) : e->text();
        if (tekst.trimmed().isEmpty())
            kompletne = false;
    }
    if (!kompletne &&
        PokazKomunikat(QStringLiteral("Podstawowe dane o użytkowniku są niekompletne.\r\nCzy na pewno chcesz zamknąć okno bez "
                                      "uzupełniania danych ?"),
                       0x28) != mrTak)
        return;
    accept();
}

// Used both for the values kept at opening and for saving, so the two maps compare like with like.
// The keys are the parameter names of the UPDATE in Zapisz, and the slider step is turned back to
// milliseconds, so step 3 gives 90000.
QVariantMap TFrmParam::WartosciParams() const
{
    return {{"MailAdr", m_poczta.value("MailAdr")->text()},
            {"UserId", m_poczta.value("UserId")->text()},
            {"SMTP", m_poczta.value("SMTP")->text()},
            {"POP3", m_poczta.value("POP3")->text()},
            {"SMTPport", m_poczta.value("SMTPport")->text()},
            {"POP3port", m_poczta.value("POP3port")->text()},
            {"SerwTime", m_czas->value() * 30000},
            {"IsPost", m_isPost->isChecked() ? QStringLiteral("T") : QStringLiteral("N")}};
}

// Unticking the box yields an empty text. If a password was remembered, that differs from the kept
// one, and Zapisz then passes the empty text on to the store.
QString TFrmParam::HasloDoZapamietania() const
{
    return m_zapamietajHaslo->isChecked() ? m_haslo->text() : QString();
}

// Lists the entries in the same order on each call, which Zapisz relies on when it compares two
// lists as a whole. An option taken out of m_opcje is neither compared nor written.
QList<TFrmParam::WpisIni> TFrmParam::WpisyIni() const
{
    QList<WpisIni> wpisy;
    if (!m_konfiguracja)
        return wpisy;
    for (const Opcja& o : m_opcje)
        wpisy.append({o.sekcja, o.wpis, o.pole->isChecked() ? kTak : kNie});
    wpisy.append({m_konfiguracja->SekcjaWspolna(), QStringLiteral("PathFTP"), m_pathFTP->text()});
    wpisy.append({m_konfiguracja->SekcjaWspolna(), kWpisCAPoczty, m_plikCA->text().trimmed()});
    wpisy.append({QStringLiteral("Eksport obcy"), QStringLiteral("BestiaDir"), m_bestia->text()});
    return wpisy;
}

// Saves in three separate steps: the database, the password, the INI options. A database error is
// reported and the other two steps still run.
void TFrmParam::Zapisz()
{
    const QVariantMap params = WartosciParams();
    const bool zmianaParams = params != m_paramsPokazane;
    bool zapisanoParams = false;
    try {
        // Both tables are written in one transaction, and the commit comes only after the
        // statements have succeeded.
        db::Transaction transakcja(m_baza);
        // The statement has no WHERE, so it sets the values in every row of PARAMS and changes
        // nothing when the table is empty.
        if (zmianaParams)
            Wykonaj(m_baza,
                    QStringLiteral("UPDATE PARAMS SET MailAdr = :MailAdr, UserId = :UserId, SMTP = :SMTP, POP3 = :POP3, "
                                   "SMTPport = :SMTPport, POP3port = :POP3port, SerwTime = :SerwTime, IsPost = :IsPost"),
                    params);
        bool zmiana = m_regon->text() != m_regonWczytany || m_uwagi->toPlainText() != m_uwagiWczytane;
        for (auto it = m_vekdop.cbegin(); it != m_vekdop.cend(); ++it)
            zmiana = zmiana || it.value()->text() != m_vekdopWczytane.value(it.key());
        // Without the unit's identifier there is no key to store the row under, so edits to these
        // fields are not written.
        if (zmiana && !m_idVek.isNull()) {
            QVariantMap wartosci{{"ID_VEK", m_idVek}, {"REGON", m_regon->text()}, {"UWAGI", m_uwagi->toPlainText()}};
            QStringList kolumny;
            for (auto it = m_vekdop.cbegin(); it != m_vekdop.cend(); ++it) {
                QString tekst = it.value()->text();
                // An untouched postal code reads "-" and is stored as an empty text, while
                // "12-345" is kept with its dash.
                if (it.key() == QLatin1String("KODPOCZ") && QString(tekst).remove(QLatin1Char('-')).trimmed().isEmpty())
                    tekst.clear();
                wartosci.insert(it.key(), tekst);
                kolumny << it.key();
            }
            // ID_VEK is left out of the list because UPDATE uses it only in the WHERE clause. The
            // INSERT branch puts it in front. Only names fixed in the code go into the SQL text;
            // the typed values travel as parameters.
            kolumny << QStringLiteral("REGON") << QStringLiteral("UWAGI");
            if (m_jestVekdop) {
                QStringList ustaw;
                for (const QString& k : kolumny)
                    ustaw << k + QStringLiteral(" = :") + k;
                Wykonaj(m_baza, QStringLiteral("UPDATE VEKDOP SET %1 WHERE ID_VEK = :ID_VEK").arg(ustaw.join(QStringLiteral(", "))),
                        wartosci);
            } else {
                kolumny.prepend(QStringLiteral("ID_VEK"));
                // The template supplies the first colon and the separator the others: ID_VEK,
                // ULICA, REGON becomes ":ID_VEK, :ULICA, :REGON", in the same order as the
                // columns.
                Wykonaj(m_baza,
                        QStringLiteral("INSERT INTO VEKDOP (%1) VALUES (:%2)")
                            .arg(kolumny.join(QStringLiteral(", ")), kolumny.join(QStringLiteral(", :"))),
                        wartosci);
            }
        }
        transakcja.commit();
        // Set only after the commit, so the main module's dataset is not reopened for values that
        // were not stored.
        zapisanoParams = zmianaParams;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TFrmParam.FormClose"));
    }
    if (zapisanoParams)
        OdswiezParamsModulu(m_baza);
    if (!m_konfiguracja)
        return;
    // The mail password stays out of the shared row: the credential store keeps it, or the
    // user's credentials file where no store answers.
    const QString haslo = HasloDoZapamietania();
    // A password that could not be stored brings a message but does not stop the options from
    // being saved.
    if (haslo != m_hasloPokazane && !ZapiszHasloSerwera(KluczHaslaPoczty(m_konfiguracja->PlikIni), haslo))
        ZglosBladKomunikat(QStringLiteral("TFrmParam.FormClose"), QStringLiteral("Nie udało się zapamiętać hasła poczty."));
    // The options are written together once any of them changed (an entry missing from the INI
    // is then written as shown).
    const QList<WpisIni> wpisy = WpisyIni();
    if (wpisy != m_iniPokazane)
        for (const WpisIni& w : wpisy)
            ZapiszIni(w.sekcja, w.wpis, w.wartosc);
    // The configuration object is updated even when the INI needed no writing. In a shared
    // installation RB30Sum is forced to false, matching the hidden box.
    m_konfiguracja->RB30Sum = m_rb30Sum->isChecked() && !m_konfiguracja->WspolnaInstalacja;
    m_konfiguracja->IsTel = m_isTel->isChecked();
    m_konfiguracja->DrukujPodpisy = m_drukujPodpisy->isChecked();
    m_konfiguracja->CzastRb34 = m_rb34sCzast->isChecked();
    m_konfiguracja->EksportFTP = m_eksportFTP->isChecked();
    m_konfiguracja->PathFTP = m_pathFTP->text();
}

// QDialog leads both accept and reject here, so either way of ending the dialog saves. The flag is
// set before Zapisz runs, so a repeated call does not save a second time.
void TFrmParam::done(int wynik)
{
    if (!m_zapisano) {
        m_zapisano = true;
        Zapisz();
    }
    QDialog::done(wynik);
}

// Reopens the main module's PARAMS dataset so it reads the new values. It is left alone if the
// module or dataset does not exist or uses another connection. Errors are reported here, so the
// caller goes on with its saving.
void OdswiezParamsModulu(db::Connection* baza)
{
    auto* params = dtmMainQV ? dtmMainQV->findChild<db::SqlQuery*>(QStringLiteral("rxqrParams")) : nullptr;
    if (!params || params->connection() != baza)
        return;
    try {
        params->Close();
        params->Open();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("FrmParam.OdswiezParamsModulu"));
    }
}

// Keeps only the pointer, so the object must live as long as windows may be opened, and it has to
// be set before the first one that needs the INI.
void UstawKonfiguracjeParametrow(TKonfiguracja* konfiguracja)
{
    g_konfiguracja = konfiguracja;
}

namespace {

// The common path of both public openers. The window lives on the stack and exec returns only when
// it is closed, so saving is finished before the caller continues.
void OtworzOknoParametrow(bool pierwszeUruchomienie)
{
    if (!dtmMainQV)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        // Stays empty when the dataset is absent, closed or without rows, or lacks the column. The
        // option's caption then reads "Drukuj telefon ()".
        QString telefon;
        // The current unit's details, when the unit lists have them open.
        if (dtmMainQV)
            if (auto* dop = dtmMainQV->findChild<db::SqlQuery*>(QStringLiteral("rxqrQVDopAkt")); dop && dop->Active() && !dop->IsEmpty())
                if (const db::Field* f = dop->FindField(QStringLiteral("TELEFON")))
                    telefon = f->AsString();
        TFrmParam okno(dtmMainQV->DB_QV(), g_konfiguracja, telefon, UchwytAktywnegoOkna());
        // Must run between construction, which locks the pages, and exec, which shows them.
        if (pierwszeUruchomienie)
            okno.EdycjaPrzyPierwszymUruchomieniu();
        okno.Strony()->setCurrentIndex(0);
        okno.exec();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("FrmParam.OtworzParam"));
    }
}

} // namespace

void OtworzParam()
{
    OtworzOknoParametrow(false);
}

// Differs from OtworzParam only while the user table is empty. Once a user exists, the usual
// administrator right decides again.
void OtworzParamPierwszegoUruchomienia()
{
    OtworzOknoParametrow(true);
}
