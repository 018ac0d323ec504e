/*
 * Shows the rules in a grid and lets the user change one at a time in a panel below it. The cursor
 * of the module's list ties the parts together: when it moves, PokazRegule fills the controls and
 * the notes window from the current row, and a save or restore takes the rule's key from that same
 * row. Edytuj locks the grid and sets m_zajety, which blocks closing until a save succeeds or the
 * edit is cancelled. The window writes nothing itself; it hands key and values to the module,
 * which reads the list again on success. OtworzEdycjaSlowBledow sets the lifetimes: module first,
 * then notes window, then editor, released in reverse.
 */
#include "fmEdycjaSlowBledow.h"

#include "dmEdycjaSlowBledow.h"

#include "registers/OknaRejestrow.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/SzerokosciKolumn.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace fmedycjaslowbledow {

// Row backgrounds by rule state. The legend below describes the first two in words, so a changed
// shade may need new wording there.
const QColor kWylaczona(128, 128, 128);
const QColor kWylaczonaWOkresie(210, 210, 210);
const QColor kWlaczona(255, 255, 255);

const QString kNieZamykaj = QStringLiteral("Przed zamknięciem formularza należy zapisać lub anulować wprowadzone \r\nzmiany.");
const QString kLegenda = QStringLiteral("Błędy wyłączone z edycji oznaczone są kolorem ciemnoszarym,\r\nBłedy wyłączone w aktualnym okresie "
                                        "sprawozdawczym kolorem jasnoszarym.");
// Indexed by TypBledu, the order of the radio buttons. UstawTyp spells out the same letters for
// the way back, so a new or moved code has to change in both places.
const char* const kKodyTypow[3] = {"O", "B", "K"};

// The list's columns in the clerk's words; the "pierwotnie" ones hold the rule as delivered, which
// "Przywróć pierwotną postać" brings back.
QList<ui::GridColumn> KolumnyListy()
{
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"TYPSPR", "Typ sprawozdania"},
                   {"POLE", "Pole"},
                   {"FUNKCJA", "Funkcja"},
                   {"POLEOPIS", "Opis pola"},
                   {"TRESC", "Treść"},
                   {"PRZEKAZ", "Przekaz"},
                   {"ZRODLO", "Źródło"},
                   {"DATAEDYCJI", "Data edycji"},
                   {"KTOEDYTOWAL", "Kto edytował"},
                   {"S_SPRAWOZDAN", "Jednostki (pierwotnie)"},
                   {"S_TYP", "Typ błędu (pierwotnie)"},
                   {"S_UWAGI", "Uwagi (pierwotnie)"},
                   {"S_PRZEKAZ", "Przekaz (pierwotnie)"},
                   {"S_ZRODLO", "Źródło (pierwotnie)"},
                   {"S_DPOCZ", "Data od (pierwotnie)"},
                   {"S_DKON", "Data do (pierwotnie)"}};
    QList<ui::GridColumn> k;
    for (const auto& kolumna : kolumny) {
        const QString nazwa = QString::fromLatin1(kolumna.pole);
        // The two long texts get 260, the other columns 90. Titles go through fromUtf8 because
        // they hold Polish letters, while the field names are plain ASCII.
        const bool szeroka = nazwa == QLatin1String("TRESC") || nazwa == QLatin1String("S_UWAGI");
        k << ui::GridColumn::of(nazwa, QString::fromUtf8(kolumna.tytul), szeroka ? 260 : 90, true);
    }
    return k;
}

// A null or unreadable date becomes the control's empty state instead of leaving the previous
// rule's date on screen. Signals are blocked until the function returns, so filling the control is
// not announced as a change.
void UstawDate(ui::FieldDateEdit* e, const QVariant& v)
{
    const QSignalBlocker blokada(e);
    if (v.isNull() || !v.toDate().isValid())
        e->setEmptyDate();
    else
        e->setDate(v.toDate());
}

// The reverse of UstawDate: an empty control gives an invalid QDate, which the range check in
// ZapiszZmiany skips and the module receives as "no date".
QDate Data(const ui::FieldDateEdit* e)
{
    return e->isEmptyDate() ? QDate() : e->date();
}

} // namespace fmedycjaslowbledow

using namespace fmedycjaslowbledow;

TfrmUwagi::TfrmUwagi(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmUwagi"));
    setWindowTitle(QStringLiteral("Uwagi"));
    resize(460, 300);
    auto* uklad = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memUwagi"));
    uklad->addWidget(m_memo, 1);
    auto* dol = new QHBoxLayout;
    m_zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    m_zamknij->setAutoDefault(false);
    // PoleUwagi ignores the dialog's result, so the text stays in the memo however this window is
    // closed; closing it is not a way to undo the typing.
    connect(m_zamknij, &QPushButton::clicked, this, &QDialog::accept);
    dol->addStretch();
    dol->addWidget(m_zamknij);
    uklad->addLayout(dol);
}

QString TfrmUwagi::Tekst() const
{
    return m_memo->toPlainText();
}

void TfrmUwagi::UstawTekst(const QString& tekst)
{
    m_memo->setPlainText(tekst);
}

// Borrows both the module and the notes window, so they must outlive this object. The controls are
// all built before the first PokazRegule, which writes to them without null checks.
TfrmEdycjaSlowBledow::TfrmEdycjaSlowBledow(TdtmEdycjaSlowBledow* modul, TfrmUwagi* uwagi, QWidget* parent)
    : ui::Dialog(parent), m_modul(modul), m_uwagi(uwagi)
{
    setObjectName(QStringLiteral("frmEdycjaSlowBledow"));
    setWindowTitle(QStringLiteral("Edycja słownika błędów"));
    resize(900, 640);
    m_modul->OdswiezListe();
    m_zrodlo = new db::DataSource(m_modul->qrSlownik(), this);

    auto* uklad = new QVBoxLayout(this);
    m_lista = new ui::DataGrid(this);
    m_lista->setObjectName(QStringLiteral("dbgSlownik"));
    m_lista->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines | ui::GridOption::RowSelect |
                        ui::GridOption::AlwaysShowSelection);
    m_lista->setDataSource(m_zrodlo);
    m_lista->setColumns(KolumnyListy());
    PilnujSzerokosciTytulow(m_lista);
    // Asks about the painted row by its number, because the cursor stays on the selected rule
    // during painting. A selected row keeps the grid's own colours. A rule switched off altogether
    // is tested first, so the dark grey wins when both tests would hold.
    m_lista->OnGetCellParams = [this](ui::DataGrid&, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczony) {
        if (zaznaczony)
            return;
        if (m_modul->KontrolaWylaczona(wiersz))
            p.background = kWylaczona;
        else if (m_modul->KontrolaWylaczonaWOkresie(wiersz))
            p.background = kWylaczonaWOkresie;
        else
            p.background = kWlaczona;
    };
    uklad->addWidget(m_lista, 1);
    // replace() changes the string in place, so it works on a copy of the constant.
    auto* legenda = new QLabel(QString(kLegenda).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    uklad->addWidget(legenda);
    uklad->addWidget(new QLabel(QStringLiteral("UWAGI:"), this));
    m_uwagiReguly = new QPlainTextEdit(this);
    m_uwagiReguly->setObjectName(QStringLiteral("memUwagiReguly"));
    m_uwagiReguly->setReadOnly(true);
    m_uwagiReguly->setMaximumHeight(70);
    uklad->addWidget(m_uwagiReguly);

    m_panel = new QGroupBox(this);
    m_panel->setObjectName(QStringLiteral("pnlEdycja"));
    auto* panel = new QGridLayout(m_panel);
    m_wylacz = new QCheckBox(QStringLiteral("Wyłącz kontrolę błędów"), m_panel);
    m_wlacz = new QCheckBox(QStringLiteral("Włącz kontrolę za okres"), m_panel);
    // The two exclude each other: a click sets the other to the opposite of its own new state.
    connect(m_wylacz, &QCheckBox::clicked, this, [this](bool zaznaczony) { m_wlacz->setChecked(!zaznaczony); });
    // clicked comes from the user and not from setChecked, so the two handlers do not set each
    // other off and PokazRegule can set the boxes freely. Unticking one box ticks the other, so
    // one of them stays ticked.
    connect(m_wlacz, &QCheckBox::clicked, this, [this](bool zaznaczony) { m_wylacz->setChecked(!zaznaczony); });
    panel->addWidget(m_wylacz, 0, 0, 1, 2);
    panel->addWidget(m_wlacz, 1, 0, 1, 2);
    m_dataOd = new ui::FieldDateEdit(m_panel);
    m_dataOd->setObjectName(QStringLiteral("edDataOd"));
    m_dataDo = new ui::FieldDateEdit(m_panel);
    m_dataDo->setObjectName(QStringLiteral("edDataDo"));
    panel->addWidget(new QLabel(QStringLiteral("Data od:"), m_panel), 2, 0);
    panel->addWidget(m_dataOd, 2, 1);
    panel->addWidget(new QLabel(QStringLiteral("Data do:"), m_panel), 3, 0);
    panel->addWidget(m_dataDo, 3, 1);

    auto* typ = new QGroupBox(QStringLiteral("Typ Błędu"), m_panel);
    auto* ukladTypu = new QVBoxLayout(typ);
    m_grupaTypow = new QButtonGroup(this);
    const char* napisy[3] = {"Ostrzeżenie", "Błąd", "Błąd krytyczny"};
    for (int t = 0; t < 3; ++t) {
        m_typy[t] = new QRadioButton(QString::fromUtf8(napisy[t]), typ);
        m_grupaTypow->addButton(m_typy[t], t);
        ukladTypu->addWidget(m_typy[t]);
    }
    panel->addWidget(typ, 0, 2, 4, 1);

    m_poleUwagi = new QPushButton(QStringLiteral("Pole uwagi"), m_panel);
    m_zapisz = new QPushButton(QStringLiteral("Zapisz zmiany"), m_panel);
    m_anuluj = new QPushButton(QStringLiteral("Anuluj zmiany"), m_panel);
    // In a QDialog, Enter can press an auto-default button; with this off, Enter in a date field
    // does not start a save or a cancel.
    for (QPushButton* b : {m_poleUwagi, m_zapisz, m_anuluj})
        b->setAutoDefault(false);
    panel->addWidget(m_poleUwagi, 0, 3);
    panel->addWidget(m_zapisz, 2, 3);
    panel->addWidget(m_anuluj, 3, 3);
    connect(m_poleUwagi, &QPushButton::clicked, this, &TfrmEdycjaSlowBledow::PoleUwagi);
    connect(m_zapisz, &QPushButton::clicked, this, &TfrmEdycjaSlowBledow::ZapiszZmiany);
    connect(m_anuluj, &QPushButton::clicked, this, &TfrmEdycjaSlowBledow::AnulujZmiany);
    uklad->addWidget(m_panel);

    auto* dol = new QHBoxLayout;
    m_modyfikowany = new QCheckBox(QStringLiteral("Wpis był modyfikowany"), this);
    // Disabled for good: it reports BYLOEDYTOWANE of the current rule and is no input.
    m_modyfikowany->setEnabled(false);
    m_edytuj = new QPushButton(QStringLiteral("Edytuj"), this);
    m_przywroc = new QPushButton(QStringLiteral("Przywróć pierwotną postać"), this);
    m_zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dol->addWidget(m_modyfikowany);
    dol->addStretch();
    for (QPushButton* b : {m_edytuj, m_przywroc, m_zamknij}) {
        b->setAutoDefault(false);
        dol->addWidget(b);
    }
    connect(m_edytuj, &QPushButton::clicked, this, &TfrmEdycjaSlowBledow::Edytuj);
    connect(m_przywroc, &QPushButton::clicked, this, &TfrmEdycjaSlowBledow::PrzywrocPierwotnaPostac);
    // Goes through the overridden reject, so the button obeys the same edit lock as Esc.
    connect(m_zamknij, &QPushButton::clicked, this, &TfrmEdycjaSlowBledow::reject);
    uklad->addLayout(dol);

    // Connected after the list was read and the controls exist. That first read is therefore not
    // announced here, and the closing PokazRegule fills the controls for the starting row.
    connect(m_modul->qrSlownik(), &db::DataSet::recordMoved, this, &TfrmEdycjaSlowBledow::PokazRegule);
    UstawTrybEdycji(false);
    PokazRegule();
}

TfrmEdycjaSlowBledow::~TfrmEdycjaSlowBledow() = default;

// Switches between browsing and editing. Disabling the grid keeps the user from moving to another
// row, so the row whose key is saved is still the one whose values are in the controls.
void TfrmEdycjaSlowBledow::UstawTrybEdycji(bool edycja)
{
    m_panel->setEnabled(edycja);
    // Qt keeps a child that was disabled on its own disabled even when its parent is enabled, so
    // the panel and its controls are switched together.
    for (QWidget* w : std::initializer_list<QWidget*>{m_wylacz, m_wlacz, m_dataOd, m_dataDo, m_typy[0], m_typy[1], m_typy[2], m_poleUwagi, m_zapisz,
                                                       m_anuluj})
        w->setEnabled(edycja);
    m_lista->setEnabled(!edycja);
    m_zajety = edycja;
}

void TfrmEdycjaSlowBledow::UstawTyp(const QString& typ)
{
    // An unknown or empty code gives -1, which matches no button, so the loop clears all three;
    // "B" gives 1 and checks the middle one.
    const int indeks = typ == QLatin1String("O") ? Ostrzezenie : typ == QLatin1String("B") ? Blad : typ == QLatin1String("K") ? BladKrytyczny : -1;
    // An exclusive group cannot be emptied by unchecking its button.
    m_grupaTypow->setExclusive(false);
    for (int t = 0; t < 3; ++t)
        m_typy[t]->setChecked(t == indeks);
    m_grupaTypow->setExclusive(true);
}

QString TfrmEdycjaSlowBledow::WybranyTyp() const
{
    for (int t = 0; t < 3; ++t)
        if (m_typy[t]->isChecked())
            return QString::fromLatin1(kKodyTypow[t]);
    // No button is checked when the stored code was not recognised and the user chose none; the
    // save then passes an empty type on.
    return QString();
}

void TfrmEdycjaSlowBledow::PokazRegule()
{
    db::SqlQuery* l = m_modul->qrSlownik();
    // With no current row, pole() answers an invalid QVariant, so the dates, type and notes come
    // out empty instead of keeping the last rule's values.
    const bool jest = l->Active() && !l->IsEmpty();
    auto pole = [&](const char* nazwa) { return jest ? l->FieldByName(QString::fromLatin1(nazwa)).Value() : QVariant(); };
    m_modyfikowany->setChecked(TdtmEdycjaSlowBledow::BylEdytowany(pole("BYLOEDYTOWANE")));
    // The module's test reads the current row, hence the check of jest first. An empty list shows
    // "Włącz" ticked.
    const bool wylaczona = jest && m_modul->KontrolaWylaczona();
    m_wylacz->setChecked(wylaczona);
    m_wlacz->setChecked(!wylaczona);
    UstawDate(m_dataOd, pole("DPOCZ"));
    UstawDate(m_dataDo, pole("DKON"));
    UstawTyp(pole("TYP").toString().trimmed());
    const QString uwagi = pole("UWAGI").toString();
    m_uwagiReguly->setPlainText(uwagi);
    // Overwrites whatever was typed in the notes window, which is how a cancelled edit loses its
    // notes.
    m_uwagi->UstawTekst(uwagi);
}

void TfrmEdycjaSlowBledow::Edytuj()
{
    db::SqlQuery* l = m_modul->qrSlownik();
    // Without a current row there would be no key to save under, so the window stays in browsing.
    if (!l->Active() || l->IsEmpty())
        return;
    UstawTrybEdycji(true);
}

void TfrmEdycjaSlowBledow::ZapiszZmiany()
{
    db::SqlQuery* l = m_modul->qrSlownik();
    // Nothing to write when no edit is open or the list has no row; the window just falls back to
    // browsing.
    if (!m_zajety || !l->Active() || l->IsEmpty()) {
        UstawTrybEdycji(false);
        return;
    }
    const QDate od = Data(m_dataOd);
    const QDate do_ = Data(m_dataDo);
    // Compared only when both ends are given, so an open-ended range passes and so do equal dates.
    // From 1 March to 1 February is refused, and the edit stays open to be corrected.
    if (od.isValid() && do_.isValid() && od > do_) {
        PokazKomunikat(QStringLiteral("Data od nie może być późniejsza niż data do."), 0x1);
        return;
    }
    bool zapisane = false;
    {
        const KlepsydraRejestrow klepsydra;
        const QString sprawozdan = l->FieldByName(QStringLiteral("SPRAWOZDAN")).AsString();
        // "Wyłącz" alone decides, as the other box mirrors it: ticked takes the unit's kind letter
        // out of SPRAWOZDAN, unticked puts it in.
        const QString nowe = m_wylacz->isChecked() ? m_modul->UsunTypJednostki(sprawozdan) : m_modul->DodajTypJednostki(sprawozdan);
        zapisane = m_modul->ZapiszZmiany(l->FieldByName(QStringLiteral("SLOWNIK")).AsInteger(), l->FieldByName(QStringLiteral("TYPSPR")).AsString(),
                                         l->FieldByName(QStringLiteral("POLE")).AsString(), l->FieldByName(QStringLiteral("KOLEJN")).AsInteger(),
                                         l->FieldByName(QStringLiteral("FUNKCJA")).AsString(), nowe, WybranyTyp(), od, do_, m_uwagi->Tekst());
    }
    // A failed save was reported; the edit stays on screen to be saved again or cancelled.
    if (!zapisane)
        return;
    UstawTrybEdycji(false);
    PokazRegule();
}

void TfrmEdycjaSlowBledow::AnulujZmiany()
{
    UstawTrybEdycji(false);
    // What was typed goes: the controls show the stored rule again.
    PokazRegule();
}

void TfrmEdycjaSlowBledow::PrzywrocPierwotnaPostac()
{
    db::SqlQuery* l = m_modul->qrSlownik();
    if (!l->Active() || l->IsEmpty())
        return;
    {
        const KlepsydraRejestrow klepsydra;
        // The answer can be dropped: the module reports a failure itself and leaves the rule as it
        // was, so showing the current row is right either way.
        m_modul->PrzywrocPierwotnaPostac(l->FieldByName(QStringLiteral("SLOWNIK")).AsInteger(), l->FieldByName(QStringLiteral("TYPSPR")).AsString(),
                                         l->FieldByName(QStringLiteral("POLE")).AsString(), l->FieldByName(QStringLiteral("KOLEJN")).AsInteger(),
                                         l->FieldByName(QStringLiteral("FUNKCJA")).AsString());
    }
    PokazRegule();
}

void TfrmEdycjaSlowBledow::PoleUwagi()
{
    // The memo got the stored notes when the rule was shown; what was typed since in this edit stays.
    m_uwagi->exec();
}

// Gate shared by reject and closeEvent: lets a browsing window close, and during an edit tells the
// user to save or cancel first.
bool TfrmEdycjaSlowBledow::MoznaZamknac()
{
    if (!m_zajety)
        return true;
    PokazKomunikat(kNieZamykaj, 0x2);
    return false;
}

void TfrmEdycjaSlowBledow::reject()
{
    if (MoznaZamknac())
        QDialog::reject();
}

void TfrmEdycjaSlowBledow::closeEvent(QCloseEvent* zdarzenie)
{
    // QDialog's closeEvent calls reject in turn, which asks again and passes. During an edit the
    // base is not reached, so the message appears once and the window stays.
    if (MoznaZamknac())
        QDialog::closeEvent(zdarzenie);
    else
        zdarzenie->ignore();
}

bool OtworzEdycjaSlowBledow()
{
    // Checked before the module is made, so a refusal has nothing to release. From the next step
    // on, a successful creation has to be paired with one release.
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")))
        return false;
    if (!UtworzModulEdycjaSlowBledow())
        return false;
    bool wynik = false;
    std::unique_ptr<TfrmUwagi> uwagi;
    std::unique_ptr<TfrmEdycjaSlowBledow> okno;
    try {
        {
            // This scope ends klepsydra once the windows are built, before the modal loop starts.
            const KlepsydraRejestrow klepsydra;
            uwagi = std::make_unique<TfrmUwagi>(QApplication::activeWindow());
            okno = std::make_unique<TfrmEdycjaSlowBledow>(dtmEdycjaSlowBledow, uwagi.get(), QApplication::activeWindow());
        }
        okno->exec();
        // Set after the window has closed, whether or not anything was saved; an exception while
        // building or running leaves it false.
        wynik = true;
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("OtworzEdycjaSlowBledow"), true);
    }
    // The windows before the module they show.
    okno.reset();
    // Freed after the editor, which holds a bare pointer to it.
    uwagi.reset();
    ZwolnijModulEdycjaSlowBledow();
    return wynik;
}
