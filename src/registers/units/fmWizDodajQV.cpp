/*
 * Runs the two-page wizard that adds, corrects, transforms or closes a unit's entry in QVDOP.
 * Przygotuj builds the starting values for the mode and, for an addition or a transformation,
 * inserts an unfinished row at once; the pages edit copies of the values in m_pola, a map from
 * column name to widget that Wczytaj fills and Zbierz reads back. Leaving page one passes through
 * SprawdzStrone1, and the last page through Zakoncz, which writes the row and carries corrections
 * into the periods in one transaction. EDYCJA left empty marks a row as unfinished, and reject
 * removes such a row when the wizard is given up. Przygotuj therefore has to succeed before the
 * dialog is used.
 */
#include "fmWizDodajQV.h"

#include "registers/OknaRejestrow.h"
#include "registers/StanRejestrow.h"
#include "registers/ZapytaniaRejestrow.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WizardNotebook.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The end date given to a newly added entry, meaning that no end is foreseen yet.
const QDate kKoniecOtwarty(2080, 12, 31);

// The text columns of the wizard's edits with their widths, page by page.
struct PoleTekstowe {
    // Serves both as the key in m_pola and as the column name in the UPDATE of Zakoncz, so it must
    // be a real column of QVDOP.
    const char* kolumna;
    // UTF-8 text; a "\r\n" inside marks a line break that Etykieta converts for Qt.
    const char* etykieta;
    // The greatest number of characters the edit accepts.
    int dlugosc;
};
// Adding a row here is enough to have a further text column shown, loaded and saved, because the
// page and the later passes over m_pola are driven by the names.
const PoleTekstowe kStrona2[] = {
    {"MIEJSC", "Miejscowość:", 40},   {"ULICA", "Ulica i nr:", 40},  {"KODPOCZ", "Kod Poczt.:", 6},
    {"POCZTA", "Poczta:", 40},        {"KONTAKT", "Osoba do\r\nkontaktu:", 80}, {"TELEFON", "Telefon\r\n(centralka):", 20},
    {"FAKS", "Fax:", 20},             {"TELFAX", "Telefon/fax 2:", 20}, {"EMAIL", "Email:", 128},
    {"PRZEWZARZ", "Przewodniczący zarządu\r\n/Kierownik zakładu:", 40}, {"SKARNIK", "Główny księgowy\r\n/Skarbnik:", 40}};

QString Etykieta(const char* tekst)
{
    return QString::fromUtf8(tekst).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Limits an edit to at most ile digits. The lower bound of zero keeps the empty text acceptable,
// so a field can be cleared. The edit becomes the validator's parent and deletes it.
QLineEdit* Cyfry(QLineEdit* e, int ile)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(ile)), e));
    return e;
}

// A lone "-" counts as empty: that is what the masked postcode field returns when nothing was
// typed, as the mask's fixed hyphen stays in the text. Widgets other than line edits give an empty
// text.
QString TekstPola(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString t = e->text().trimmed();
        return t == QLatin1String("-") ? QString() : t;
    }
    return {};
}

// Empty texts go to the database as NULL, not as an empty string.
QVariant WartoscTekstu(const QString& t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

// Builds the pages first, then the buttons and captions, and sets the two notebook handlers before
// the start page is chosen. The values are not loaded here; that is the work of Przygotuj.
TfrmWizDodajQV::TfrmWizDodajQV(TdtmZarzadzQV* modul, int tryb, QWidget* parent) : ui::Dialog(parent), m_modul(modul), m_tryb(tryb)
{
    setObjectName(QStringLiteral("frmWizDodajQV"));
    setWindowTitle(QStringLiteral("Informacje o jednostce"));
    auto* uklad = new QVBoxLayout(this);
    const auto [naglowek, info] = DodajGloweKreatora(this, uklad, QStringLiteral("Można zrezygnować klikając przycisk \"Anuluj\"."));
    m_notatnik = new TWizardNotebook(this);
    UtworzStrone1();
    UtworzStrone2();
    uklad->addWidget(m_notatnik);
    const PrzyciskiKreatora przyciski = DodajPrzyciskiKreatora(this, uklad, QStringLiteral("&Dalej>>"));
    m_btnBack = przyciski.wstecz;
    m_btnNext = przyciski.dalej;
    m_btnAnuluj = przyciski.anuluj;
    m_notatnik->setHeaderCaption({QStringLiteral("Podstawowe informacje o jednostce organizacyjnej"),
                                  QStringLiteral("Dodatkowe informacje o jednostce organizacyjnej")});
    m_notatnik->setInfoCaption({QStringLiteral("Wprowadź podstawowe dane jednostki organizacyjnej"),
                                QStringLiteral("Wprowadź dodatkowe informacje o jednostce organizacyjnej")});
    PodlaczRamkeKreatora(m_notatnik, {naglowek, info}, przyciski);
    // Setting nowa back to 0 keeps the user on the first page when its check fails. The second
    // page has no check of its own.
    m_notatnik->OnButtonBeforeNextClick = [this](QObject*, bool, int& nowa) {
        if (m_notatnik->currentIndex() == 0 && !SprawdzStrone1())
            nowa = 0;
    };
    // Saving happens only when koniec is set, that is when the step forward finishes the wizard.
    m_notatnik->OnButtonNextClick = [this](QObject*, bool koniec) {
        if (koniec && !Zakoncz())
            setResult(QDialog::Rejected);  // stays on page 2
    };
    m_notatnik->setStartPage(0);
    m_notatnik->Loaded();
}

TfrmWizDodajQV::~TfrmWizDodajQV() = default;

// Each input is stored in m_pola under its column name. That registration is what makes Wczytaj
// fill it and Zbierz collect it; a widget missing from the map would be shown but neither loaded
// nor saved. The two check boxes are the exception, handled by UstawEdycje and Zakoncz.
void TfrmWizDodajQV::UtworzStrone1()
{
    auto* strona = new QWidget;
    auto* f = new QFormLayout(strona);
    // Makes a read-only edit and registers it; the fields it creates are shown but left out by
    // Zbierz.
    auto tylkoOdczyt = [this](const char* kolumna) {
        auto* e = new QLineEdit;
        e->setReadOnly(true);
        m_pola.insert(QString::fromLatin1(kolumna), e);
        return e;
    };
    f->addRow(QStringLiteral("Identyfikator VEK"), tylkoOdczyt("ID_VEK"));
    auto* kody = new QHBoxLayout;
    for (const char* k : {"WK", "PK", "GK", "GT", "PT"}) {
        kody->addWidget(new QLabel(QString::fromLatin1(k)));
        kody->addWidget(tylkoOdczyt(k));
    }
    f->addRow(QStringLiteral("Kod GUS VEK"), kody);
    // Nine digits at most, so the largest entry, 999999999, still fits in an int when Zbierz
    // converts it.
    auto* id = Cyfry(new QLineEdit, 9);
    m_pola.insert(QStringLiteral("ID_QV"), id);
    f->addRow(QStringLiteral("Identyfikator jednostki"), id);
    auto* regony = new QHBoxLayout;
    auto* regon = Cyfry(new QLineEdit, 9);
    auto* regon2 = Cyfry(new QLineEdit, 5);
    m_pola.insert(QStringLiteral("REGON"), regon);
    m_pola.insert(QStringLiteral("REGON_2"), regon2);
    regony->addWidget(regon);
    regony->addWidget(regon2);
    f->addRow(QStringLiteral("Kod REGON"), regony);
    auto* obcy = Cyfry(new QLineEdit, 15);
    m_pola.insert(QStringLiteral("ID_OBCY"), obcy);
    f->addRow(QStringLiteral("Identyfikator obcy"), obcy);
    auto* rodzaj = new QComboBox;
    db::SqlQuery* rodzaje = m_modul->Tbl_QVS_RodzJedn();
    // The description is shown and the trimmed code is kept as the item's data; Wczytaj finds the
    // item by that code and Zbierz saves it. If the list of kinds is not open, the combo box stays
    // empty.
    if (rodzaje->Active())
        for (rodzaje->First(); !rodzaje->Eof(); rodzaje->Next())
            rodzaj->addItem(rodzaje->FieldByName(QStringLiteral("RODZ_JEDN_OPIS")).AsString(),
                            rodzaje->FieldByName(QStringLiteral("RODZ_JEDN")).AsString().trimmed());
    m_pola.insert(QStringLiteral("RODZ_JEDN"), rodzaj);
    f->addRow(QStringLiteral("Rodzaj jednostki"), rodzaj);
    auto* urzad = new QLineEdit;
    urzad->setMaxLength(252);
    m_pola.insert(QStringLiteral("URZAD"), urzad);
    f->addRow(Etykieta("Nazwa\r\njednostki:"), urzad);
    auto* edycja = new QGroupBox(QStringLiteral("Edycja Sprawozdań"));
    auto* ue = new QVBoxLayout(edycja);
    m_edycja = new QCheckBox(QStringLiteral("Sprawozdania podlegają edycji"), edycja);
    m_bilansowe = new QCheckBox(QStringLiteral("Tylko sprawozdania bilansowe"), edycja);
    // Set before the signals are connected, so the other box stays unchecked as it should for the
    // default of an editable unit.
    m_edycja->setChecked(true);
    ue->addWidget(m_edycja);
    ue->addWidget(m_bilansowe);
    // The two boxes act as opposites: ticking one clears the other, and clearing one ticks the
    // other. The exchange ends by itself, because setChecked with the state a box already has
    // emits no toggled signal.
    connect(m_edycja, &QCheckBox::toggled, this, [this](bool on) { m_bilansowe->setChecked(!on); });
    connect(m_bilansowe, &QCheckBox::toggled, this, [this](bool on) { m_edycja->setChecked(!on); });
    f->addRow(edycja);
    auto* okres = new QGroupBox(QStringLiteral("Okres obowiązywania wpisu"));
    auto* uo = new QFormLayout(okres);
    // The edits accept any dates; that the end lies after the start is checked in SprawdzStrone1.
    for (const auto& [kolumna, etykieta] : {std::pair{"DPOCZ", "Data od:"}, std::pair{"DKON", "Data do:"}}) {
        auto* d = new QDateEdit;
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
        m_pola.insert(QString::fromLatin1(kolumna), d);
        uo->addRow(QString::fromUtf8(etykieta), d);
    }
    f->addRow(okres);
    auto* procent = new QLineEdit;
    // Allows up to three digits and two decimals after either a comma or a dot, as in "33,33";
    // Zbierz turns the comma into a dot before converting.
    procent->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}([.,]\\d{0,2})?")), procent));
    m_pola.insert(QStringLiteral("PROCENTUDZIALU"), procent);
    auto* up = new QHBoxLayout;
    up->addWidget(procent);
    up->addWidget(new QLabel(QStringLiteral("%")));
    f->addRow(QStringLiteral("Procent udziału:"), up);
    auto* skrot = new QLineEdit;
    skrot->setMaxLength(50);
    m_pola.insert(QStringLiteral("NAZWA_S"), skrot);
    f->addRow(QStringLiteral("Nazwa skrócona"), skrot);
    m_notatnik->addWidget(strona);
}

void TfrmWizDodajQV::UtworzStrone2()
{
    auto* strona = new QWidget;
    auto* f = new QFormLayout(strona);
    for (const PoleTekstowe& p : kStrona2) {
        auto* e = new QLineEdit;
        e->setMaxLength(p.dlugosc);
        // The mask fixes the form of the postcode, such as 12-345, and shows "_" for places not
        // typed yet. TekstPola deals with the hyphen left over in a blank field.
        if (QLatin1String(p.kolumna) == QLatin1String("KODPOCZ"))
            e->setInputMask(QStringLiteral("00-000;_"));
        m_pola.insert(QString::fromLatin1(p.kolumna), e);
        f->addRow(Etykieta(p.etykieta), e);
    }
    m_notatnik->addWidget(strona);
}

// Goes through the registered widgets, not through the record, so a column without a widget is
// ignored and a widget without a value is emptied. A kind that is not among the combo box items
// leaves it with no selection, which Zbierz later returns as NULL.
void TfrmWizDodajQV::Wczytaj(const QVariantMap& wpis)
{
    for (auto it = m_pola.cbegin(); it != m_pola.cend(); ++it) {
        const QVariant v = wpis.value(it.key());
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            // The percentage is a number in the record, so it is formatted for display; NULL gives
            // an empty field.
            if (it.key() == QLatin1String("PROCENTUDZIALU"))
                e->setText(v.isNull() ? QString() : KwotaPolska(v.toDouble()));
            else
                e->setText(v.toString().trimmed());
        } else if (auto* d = qobject_cast<QDateEdit*>(it.value())) {
            d->setDate(v.toDate());
        } else if (auto* c = qobject_cast<QComboBox*>(it.value())) {
            c->setCurrentIndex(c->findData(v.toString().trimmed()));
        }
    }
}

// Returns the values under their column names, ready to become the assignments of the UPDATE.
// EDYCJA and TYP_QV are missing here, because Zakoncz derives them from the check boxes.
QVariantMap TfrmWizDodajQV::Zbierz() const
{
    QVariantMap w;
    for (auto it = m_pola.cbegin(); it != m_pola.cend(); ++it) {
        // The length test catches WK, PK, GK, GT and PT, the only two-letter keys on the pages. A
        // further field with a two-letter column name would be left out of saving as well.
        if (it.key() == QLatin1String("ID_VEK") || it.key().size() == 2)
            continue;  // the supervising unit and its codes are not the wizard's to change
        if (auto* d = qobject_cast<QDateEdit*>(it.value()))
            w.insert(it.key(), d->date());
        else if (auto* c = qobject_cast<QComboBox*>(it.value()))
            w.insert(it.key(), WartoscTekstu(c->currentData().toString()));
        else
            w.insert(it.key(), WartoscTekstu(TekstPola(it.value())));
    }
    // Replaces the text that the loop stored for this column with a number: "33,5" becomes 33.5,
    // and an empty field becomes 100.
    const QString procent = TekstPola(m_pola.value(QStringLiteral("PROCENTUDZIALU"))).replace(u',', u'.');
    w.insert(QStringLiteral("PROCENTUDZIALU"), procent.isEmpty() ? 100.0 : procent.toDouble());
    // Also replaces the loop's text, so that the identifier is written as an integer; an empty
    // field gives 0.
    w.insert(QStringLiteral("ID_QV"), TekstPola(m_pola.value(QStringLiteral("ID_QV"))).toInt());
    return w;
}

// Sets both boxes to opposite states. The second one is disabled only if the unit is editable and
// the lock is asked for, which Przygotuj does in the mode Zmiana.
void TfrmWizDodajQV::UstawEdycje(bool edycja, bool zablokujBilansowe)
{
    m_edycja->setChecked(edycja);
    m_bilansowe->setChecked(!edycja);
    m_bilansowe->setEnabled(!(edycja && zablokujBilansowe));
}

// Builds the record for the mode, inserts it when it is a new entry, loads the pages and remembers
// the original values that Zakoncz compares with. Returns false when there is nothing to work on:
// no free identifier, or no highlighted entry.
bool TfrmWizDodajQV::Przygotuj()
{
    db::Connection* baza = m_modul->Baza();
    QVariantMap wpis;
    int historiaKonsolidacji = 0;
    if (m_tryb == Dodanie) {
        const int id = m_modul->NastepnyIdentyfikator();
        if (id == 0) {
            PokazKomunikat(QStringLiteral("Nie można dodać nowej QV. Brak wolnych \"identyfikatorów jednostki\"."), 2);
            return false;
        }
        // The entry starts with the first day of the current period; if that gives no valid date,
        // today's date is put in further down.
        const QString rok = PoleMemMain("ROK").toString();
        const QString okres = PoleMemMain("OKRES").toString();
        wpis = {{QStringLiteral("ID_QV"), id}, {QStringLiteral("ID_VEK"), IdVekBiezacy(baza)}, {QStringLiteral("HISTORIA"), 0},
                {QStringLiteral("DPOCZ"), PoczatekOkresu(rok, okres)}, {QStringLiteral("DKON"), kKoniecOtwarty},
                {QStringLiteral("PROCENTUDZIALU"), 100.0}, {QStringLiteral("RODZ_JEDN"), QStringLiteral("QV")}};
        for (const char* k : {"WK", "PK", "GK", "GT", "PT"})
            wpis.insert(QString::fromLatin1(k), KodTerytorialny(baza, k));
        // The notes of the supervising unit are only a convenience, so a database error here
        // leaves the new entry without them instead of stopping the addition.
        try {
            wpis.insert(QStringLiteral("UWAGI"),
                        WartoscSql(baza, QStringLiteral("SELECT UWAGI FROM VEKDOP WHERE ID_VEK = :id"), {{QStringLiteral("id"), wpis.value("ID_VEK")}}));
        } catch (const db::Error&) {
        }
        if (!wpis.value(QStringLiteral("DPOCZ")).toDate().isValid())
            wpis.insert(QStringLiteral("DPOCZ"), QDate::currentDate());
    } else if (m_tryb == Przeksztalcenie) {
        // A transformation continues the unit's entry with the latest end date, which need not be
        // the highlighted one. If that entry has HISTORIA 1 and ends on 2005-12-31, the new one is
        // a copy with HISTORIA 2 and both dates set to 2006-01-01. As SprawdzStrone1 demands a
        // later end, the user has to choose the final date.
        const KluczWpisu b = m_modul->Biezacy();
        const QList<QVariantMap> wpisy = WierszeSql(baza, QStringLiteral("SELECT * FROM QVDOP WHERE ID_QV = :id AND ID_VEK = :idvek ORDER BY DKON DESC"),
                                                    {{QStringLiteral("id"), b.IdQv}, {QStringLiteral("idvek"), b.IdVek}});
        if (!b.Jest() || wpisy.isEmpty())
            return false;
        wpis = wpisy.first();
        // Remembers the old number before it is raised: the new entry has no consolidation row
        // yet, so the settings are read from its predecessor below.
        historiaKonsolidacji = wpis.value(QStringLiteral("HISTORIA")).toInt();
        const QDate od = wpis.value(QStringLiteral("DKON")).toDate().addDays(1);
        wpis.insert(QStringLiteral("HISTORIA"), historiaKonsolidacji + 1);
        wpis.insert(QStringLiteral("DPOCZ"), od);
        wpis.insert(QStringLiteral("DKON"), od);
    } else {
        wpis = m_modul->Wpis();
        if (wpis.isEmpty())
            return false;
        historiaKonsolidacji = wpis.value(QStringLiteral("HISTORIA")).toInt();
        if (m_tryb == Likwidacja) {
            // For a closing, the end date proposed is the last day of the newest period whose
            // OpOtw contains B. Without such a period the entry's own end date stays.
            const QList<QVariantMap> ostatni = WierszeSql(
                baza, QStringLiteral("SELECT Rok, Okres FROM OKRESD WHERE OpOtw LIKE '%B%' ORDER BY Rok DESC, Okres DESC, Okres2 DESC"));
            if (!ostatni.isEmpty())
                wpis.insert(QStringLiteral("DKON"), KoniecOkresu(ostatni.first().value(QStringLiteral("ROK")).toString().trimmed(),
                                                                  ostatni.first().value(QStringLiteral("OKRES")).toString().trimmed()));
        }
    }
    // The row is written now, outside any transaction of the wizard, so it stays in the table
    // until Zakoncz completes it or reject deletes it. The empty EDYCJA is what tells it from a
    // finished entry, also when the record was copied from one.
    if (m_tryb == Dodanie || m_tryb == Przeksztalcenie) {
        // The new entry exists from now on, still incomplete (EDYCJA empty).
        wpis.insert(QStringLiteral("EDYCJA"), QVariant());
        QStringList kolumny, wartosci;
        QVariantMap v;
        for (auto it = wpis.cbegin(); it != wpis.cend(); ++it) {
            // Keys without a matching column in QVDOP are passed over, so the record may hold more
            // than the table does.
            if (!baza->columns(QStringLiteral("QVDOP")).contains(it.key(), Qt::CaseInsensitive))
                continue;
            kolumny << it.key();
            wartosci << u':' + it.key();
            v.insert(it.key(), it.value());
        }
        WykonajSql(baza, QStringLiteral("INSERT INTO QVDOP (%1) VALUES (%2)").arg(kolumny.join(u','), wartosci.join(u',')), v);
    }
    m_wpis = wpis;
    // The key the row has in the table now. It stays unchanged while the user edits the
    // identifier, so Zakoncz and reject can still find the row.
    m_klucz = {wpis.value(QStringLiteral("ID_QV")).toInt(), wpis.value(QStringLiteral("ID_VEK")), wpis.value(QStringLiteral("HISTORIA")).toInt()};
    Wczytaj(wpis);
    const bool edycja = wpis.value(QStringLiteral("EDYCJA")).toString().trimmed() == QLatin1String("T") || m_tryb == Dodanie;
    // In the mode Dodanie the boxes keep the state set when the page was built.
    if (m_tryb != Dodanie)
        UstawEdycje(edycja, m_tryb == Zmiana);
    // Only a new unit may choose its number; in the other modes the identifier is part of the key
    // of existing data.
    qobject_cast<QLineEdit*>(m_pola.value(QStringLiteral("ID_QV")))->setReadOnly(m_tryb != Dodanie);
    if (m_tryb == Likwidacja)
        for (const char* k : {"REGON", "REGON_2", "URZAD"})
            qobject_cast<QLineEdit*>(m_pola.value(QString::fromLatin1(k)))->setReadOnly(true);
    m_pola.value(QStringLiteral("DPOCZ"))->setEnabled(m_tryb != Likwidacja);
    // The values before editing, trimmed in the same way as TekstPola trims the edits; otherwise
    // padding alone would look like a changed REGON.
    m_regon = wpis.value(QStringLiteral("REGON")).toString().trimmed();
    m_regon2 = wpis.value(QStringLiteral("REGON_2")).toString().trimmed();
    m_urzad = wpis.value(QStringLiteral("URZAD")).toString();
    const QList<QVariantMap> kons = WierszeSql(baza, QStringLiteral("SELECT KONSOLIDACJA, SPRAWOZDANIA FROM QVKONS WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h"),
                                               {{QStringLiteral("id"), m_klucz.IdQv}, {QStringLiteral("idvek"), m_klucz.IdVek},
                                                {QStringLiteral("h"), historiaKonsolidacji}});
    if (!kons.isEmpty()) {
        // Only "N" switches consolidation off; NULL or any other value counts as on. If there is
        // no row, both members keep the values they had.
        m_konsolidacja = kons.first().value(QStringLiteral("KONSOLIDACJA")).toString().trimmed() != QLatin1String("N");
        m_sprawozdania = kons.first().value(QStringLiteral("SPRAWOZDANIA")).toString();
    }
    return true;
}

// Stops at the first failed check, so one message is shown at a time. The checks that block come
// first. The two that only inform run last, and the length of the continuation is looked at only
// if the REGON itself passed.
bool TfrmWizDodajQV::SprawdzStrone1()
{
    const QVariantMap w = Zbierz();
    auto blad = [](const QString& tekst) {
        PokazKomunikat(tekst, 2);
        return false;
    };
    // In the other modes the identifier is read-only, so it needs no check.
    if (m_tryb == Dodanie) {
        const QString id = TekstPola(m_pola.value(QStringLiteral("ID_QV")));
        if (id.isEmpty())
            return blad(QStringLiteral("Pole \"Identyfikator jednostki\" nie może być puste."));
        const int n = id.toInt();
        // Accepts 1 to 89999 and everything from 100000 up; 89999 passes, 90000 is refused. A
        // number above 99999 can thus be typed by hand although NastepnyIdentyfikator does not
        // propose one.
        if (n < 1 || (n >= 90000 && n <= 99999))
            return blad(QStringLiteral("Identyfikator jednostki musi być liczbą dodatnią spoza zakresu 90000 - 99999."));
        // The row already inserted by Przygotuj does not count, because its EDYCJA is still empty.
        if (!m_modul->IdentyfikatorWolny(n))
            return blad(QStringLiteral("Pole \"Identyfikator jednostki\" musi mieć unikalną wartość."));
    }
    if (w.value(QStringLiteral("URZAD")).toString().trimmed().isEmpty())
        return blad(QStringLiteral("Nazwa nie może być pusta."));
    const QString regon = w.value(QStringLiteral("REGON")).toString();
    const QString regon2 = w.value(QStringLiteral("REGON_2")).toString();
    if (regon.isEmpty())
        return blad(QStringLiteral("REGON nie może być pusty."));
    // The identifier is passed so that the unit's own entries are not taken for duplicates; a
    // transformed unit normally keeps its REGON.
    if (!m_modul->RegonUnikalny(regon, regon2, w.value(QStringLiteral("ID_QV")).toInt()))
        return blad(QStringLiteral("Pole REGON nie może mieć takiej samej wartości dla dwóch QV."));
    // Equal dates are refused too, so an entry cannot last a single day.
    if (w.value(QStringLiteral("DKON")).toDate() <= w.value(QStringLiteral("DPOCZ")).toDate())
        return blad(QStringLiteral("Data końcowa musi być późniejsza od daty początkowej"));
    // Only information: the page is left whatever they find.
    if (m_modul->SprawdzRegon(regon))
        m_modul->SprawdzRegon2(regon2);
    return true;
}

// Writes the whole entry, carries corrections into the periods and stores the consolidation
// settings in one transaction. On failure it returns false with m_klucz and m_zakonczono
// unchanged, so the user can try again or give up.
bool TfrmWizDodajQV::Zakoncz()
{
    db::Connection* baza = m_modul->Baza();
    // Read before the UPDATE overwrites it: it decides whether the kind has changed, and it is the
    // value to put back if the change is refused.
    const QString typPrzed = WartoscSql(baza, QStringLiteral("SELECT TYP_QV FROM QVDOP WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h"),
                                        {{QStringLiteral("id"), m_klucz.IdQv}, {QStringLiteral("idvek"), m_klucz.IdVek},
                                         {QStringLiteral("h"), m_klucz.Historia}})
                                 .toString()
                                 .trimmed();
    const QString edycjaPrzed = m_wpis.value(QStringLiteral("EDYCJA")).toString().trimmed();
    QVariantMap w = Zbierz();
    const bool edycja = m_edycja->isChecked();
    // The check box decides both columns together: T goes with kind J, N with kind B. Filling
    // EDYCJA is also what turns an unfinished row into a finished entry.
    w.insert(QStringLiteral("EDYCJA"), edycja ? QStringLiteral("T") : QStringLiteral("N"));
    w.insert(QStringLiteral("TYP_QV"), edycja ? QStringLiteral("J") : QStringLiteral("B"));
    // Only the identifier can differ from m_klucz, when the user typed another number for a new
    // unit; the other two parts of the key are not editable.
    const KluczWpisu nowy{w.value(QStringLiteral("ID_QV")).toInt(), m_klucz.IdVek, m_klucz.Historia};
    try {
        db::Transaction t(baza);
        QStringList zestaw;
        for (auto it = w.cbegin(); it != w.cend(); ++it)
            zestaw << it.key() + QStringLiteral(" = :") + it.key();
        QVariantMap v = w;
        // The old key gets its own k_ names, because :ID_QV already stands for the new value in
        // the assignments. With 121 proposed and 150 typed, the statement sets ID_QV to 150 where
        // it was 121.
        v.insert(QStringLiteral("k_id"), m_klucz.IdQv);
        v.insert(QStringLiteral("k_idvek"), m_klucz.IdVek);
        v.insert(QStringLiteral("k_h"), m_klucz.Historia);
        WykonajSql(baza, QStringLiteral("UPDATE QVDOP SET %1 WHERE ID_QV = :k_id AND ID_VEK = :k_idvek AND HISTORIA = :k_h").arg(zestaw.join(u',')), v);
        // Only a correction is carried into existing periods. It has to follow the UPDATE, because
        // the module looks the entry up in QVDOP by the new start date od.
        if (m_tryb == Zmiana) {
            const QDate od = w.value(QStringLiteral("DPOCZ")).toDate();
            const QString regon = w.value(QStringLiteral("REGON")).toString();
            const QString regon2 = w.value(QStringLiteral("REGON_2")).toString();
            if (regon != m_regon || regon2 != m_regon2)
                m_modul->ZmienRegonWOkresach(nowy.IdQv, regon, od, regon2);
            if (w.value(QStringLiteral("URZAD")).toString() != m_urzad)
                m_modul->ZmienNazweWOkresach(nowy.IdQv, w.value(QStringLiteral("URZAD")).toString(), od);
            // ZmienTypWOkresach is called only when the kind really differs, and its false means a
            // refusal, already explained to the user. TYP_QV and EDYCJA are then put back
            // together, since one without the other would contradict the pairing set above.
            if (w.value(QStringLiteral("TYP_QV")).toString() != typPrzed &&
                !m_modul->ZmienTypWOkresach(nowy.IdQv, w.value(QStringLiteral("TYP_QV")).toString(), od))
                // Refused: the entry keeps its kind; its other corrections stay.
                WykonajSql(baza, QStringLiteral("UPDATE QVDOP SET TYP_QV = :typ, EDYCJA = :edycja WHERE ID_QV = :id AND ID_VEK = :idvek "
                                                "AND HISTORIA = :h"),
                           {{QStringLiteral("typ"), WartoscTekstu(typPrzed)}, {QStringLiteral("edycja"), WartoscTekstu(edycjaPrzed)},
                            {QStringLiteral("id"), nowy.IdQv}, {QStringLiteral("idvek"), nowy.IdVek}, {QStringLiteral("h"), nowy.Historia}});
        }
        // A new entry has no consolidation row, so one is ensured first and then given the
        // settings read in Przygotuj, for a transformation those of the previous entry. If the row
        // cannot be ensured, the entry is saved without them.
        if (m_modul->ZapewnijKonsolidacje(nowy.IdQv, nowy.IdVek, nowy.Historia))
            m_modul->ZapiszKonsolidacje(nowy.IdQv, nowy.IdVek, nowy.Historia, m_konsolidacja, m_sprawozdania);
        t.commit();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Nie zapisano danych jednostki."), QStringLiteral("TfrmWizDodajQV.Zakoncz"), true);
        return false;
    }
    // Changed only after the commit. From here the register highlights the saved entry, and
    // m_zakonczono keeps reject from trying to remove it.
    m_klucz = nowy;
    m_modul->UstawBiezacy(nowy);
    m_zakonczono = true;
    return true;
}

void TfrmWizDodajQV::reject()
{
    // The entry prepared for an addition or a transformation goes again.
    if (!m_zakonczono && (m_tryb == Dodanie || m_tryb == Przeksztalcenie) && m_klucz.Jest()) {
        // The condition on EDYCJA limits the deletion to a row that is still unfinished. An error
        // is reported but does not keep the dialog open.
        try {
            WykonajSql(m_modul->Baza(), QStringLiteral("DELETE FROM QVDOP WHERE ID_QV = :id AND ID_VEK = :idvek AND HISTORIA = :h "
                                                       "AND (EDYCJA IS NULL OR EDYCJA = '')"),
                       {{QStringLiteral("id"), m_klucz.IdQv}, {QStringLiteral("idvek"), m_klucz.IdVek}, {QStringLiteral("h"), m_klucz.Historia}});
        } catch (...) {
            ZglosWyjatek(QStringLiteral("TfrmWizDodajQV.FormClose"));
        }
        // With the key empty, a second call does not try the deletion again.
        m_klucz = {};
    }
    QDialog::reject();
}

// Hands the frame the steps in the order they depend on each other: the module must exist before
// the dialog is built on it, and the dialog before Przygotuj fills it. The cast relies on the
// window being the one made by the lambda above it.
bool OtworzJednostke(int tryb)
{
    return OtworzOknoRejestru(
        UtworzModulZarzadz, ZwolnijModulZarzadz,
        [tryb] { return std::make_unique<TfrmWizDodajQV>(dtmZarzadzQV, tryb, QApplication::activeWindow()); },
        [](QDialog& w) { return static_cast<TfrmWizDodajQV&>(w).Przygotuj(); });
}
