/*
 * Builds the unit register's dialog: a grid over the data module's query, a detail panel, the
 * action buttons and the sort choice. A row change in the grid hands the entry's key (ID_QV,
 * ID_VEK, HISTORIA) to the module, and the panel is then filled from the module's current entry.
 * After a wizard, a deletion or a new sort order the register is reopened and the same key looked
 * up again, because row numbers do not survive reopening. The foreign identifier is edited in
 * place and has to be written before the current entry changes. Changes are only noted until the
 * closing button passes them on.
 */
#include "fmZarzadzQV.h"

#include "registers/OknaRejestrow.h"
#include "dmWykazQV.h"
#include "dmZarzadzQV.h"
#include "fmWizDodajQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/SzerokosciKolumn.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// OdswiezSiatke hides all fields and then shows those named here, so a column left out stays
// hidden and a name the query lacks is skipped. The order here does not move grid columns; it only
// pairs names with titles.
const std::pair<const char*, const char*> kKolumnyRejestru[] = {
    {"ID_QV", "Identyfikator"},   {"URZAD", "Nazwa jednostki sprawozdawczej"}, {"EDYCJA", "Edycja"},
    {"MIEJSC", "Miejscowość"},    {"ULICA", "Ulica"},         {"KODPOCZ", "Kod poczt."},  {"POCZTA", "Poczta"},
    {"REGON", "REGON"},           {"REGON_2", "REGON cd."},   {"WK", "WK"},  {"PK", "PK"}, {"GK", "GK"}, {"GT", "GT"},
    {"PT", "PT"},                 {"TYP_QV", "Typ"},          {"DPOCZ", "Data pocz."},    {"DKON", "Data końca"},
    {"PROCENTUDZIALU", "Procent udziału"}, {"NAZWA_S", "Nazwa skrócona"}};


} // namespace

TfrmZarzadzQV::TfrmZarzadzQV(TdtmZarzadzQV* modul, QWidget* parent) : ui::Dialog(parent), m_modul(modul)
{
    setObjectName(QStringLiteral("frmZarzadzQV"));
    setWindowTitle(QStringLiteral("Zarządzanie Jednostkami"));
    OtworzKreator = [](int tryb) { return OtworzJednostke(tryb); };
    auto* uklad = new QVBoxLayout(this);
    auto* naglowek = new QLabel(QStringLiteral("Dodawanie i modyfikacja danych o jednostkach sprawozdawczych"), this);
    QFont f = naglowek->font();
    f.setBold(true);
    naglowek->setFont(f);
    uklad->addWidget(naglowek);
    uklad->addWidget(new QLabel(QStringLiteral("Przyciski formatki umożliwiają dodawanie, usunięcie, modyfikację danych o jednostkach\n"
                                               "realizujących sprawozdania jednostkowe"),
                                this));
    m_model = new db::DataSetModel(m_modul->RxQuery1(), this);
    m_siatka = SiatkaRejestru(m_model, this);
    PilnujSzerokosciTytulow(m_siatka);
    uklad->addWidget(m_siatka);

    auto* szczegoly = new QGridLayout;
    m_ident = new QLabel(this);
    m_nazwa = new QLabel(this);
    m_regon = new QLabel(this);
    m_od = new QLabel(this);
    m_do = new QLabel(this);
    m_ed = new QCheckBox(QStringLiteral("Sprawozdania podlegają edycji"), this);
    m_ed->setEnabled(false);
    m_idObcy = new QLineEdit(this);
    // Up to 15 digits; the empty text also matches, so an identifier can be cleared.
    m_idObcy->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,15}")), m_idObcy));
    szczegoly->addWidget(new QLabel(QStringLiteral("Ident:")), 0, 0);
    szczegoly->addWidget(m_ident, 0, 1);
    szczegoly->addWidget(new QLabel(QStringLiteral("Nazwa:")), 0, 2);
    szczegoly->addWidget(m_nazwa, 0, 3);
    szczegoly->addWidget(new QLabel(QStringLiteral("REGON:")), 1, 0);
    szczegoly->addWidget(m_regon, 1, 1);
    szczegoly->addWidget(new QLabel(QStringLiteral("Wpis obowiązuje w okresie od:")), 1, 2);
    auto* daty = new QHBoxLayout;
    daty->addWidget(m_od);
    daty->addWidget(new QLabel(QStringLiteral("do:")));
    daty->addWidget(m_do);
    szczegoly->addLayout(daty, 1, 3);
    szczegoly->addWidget(m_ed, 2, 0, 1, 2);
    szczegoly->addWidget(new QLabel(QStringLiteral("Identyfikator obcy")), 2, 2);
    szczegoly->addWidget(m_idObcy, 2, 3);
    uklad->addLayout(szczegoly);

    auto* przyciski = new QHBoxLayout;
    auto przycisk = [&](const QString& napis, const QString& podpowiedz, auto akcja) {
        auto* p = new QPushButton(napis, this);
        // In a Qt dialog an auto-default button reacts to Enter, so without this Enter in the
        // identifier field could start an action.
        p->setAutoDefault(false);
        p->setToolTip(podpowiedz);
        // The action is captured by value because this connection outlives the constructor's
        // locals. Its exceptions are caught here, since Qt does not support throwing out of a
        // slot.
        connect(p, &QPushButton::clicked, this, [this, akcja] {
            ZapiszIdObcy();
            try {
                akcja();
            } catch (...) {
                ZglosWyjatekAbort(QStringLiteral("TfrmZarzadzQV"), true);
            }
        });
        przyciski->addWidget(p);
        m_przyciski << p;
    };
    przycisk(QStringLiteral("Dodaj jednostkę"), QString(), [this] { Kreator(TfrmWizDodajQV::Dodanie, true); });
    przycisk(QStringLiteral("Usuń jednostkę"), QString(), [this] {
        bool usunieto = false;
        {
            // The inner block ends the guard's life right after the deletion, before the grid is
            // refreshed.
            KlepsydraRejestrow k;
            usunieto = m_modul->UsunJednostke();
        }
        if (usunieto) {
            m_zmieniono = true;
            OdswiezSiatke();
        }
    });
    przycisk(QStringLiteral("Zmień dane jednostki"), QStringLiteral("Poprawienie błędnych wpisów o jednostce."),
             [this] { Kreator(TfrmWizDodajQV::Zmiana, true); });
    przycisk(QStringLiteral("Przekształcenie jednostki"), QStringLiteral("Zmiana formy prawnej jednostki, nazwy itp."),
             [this] { Kreator(TfrmWizDodajQV::Przeksztalcenie, true); });
    // False keeps the liquidated unit out of the list of changed units; the change flag is still
    // set, so closing still updates the periods.
    przycisk(QStringLiteral("Likwidacja jednostki"),
             QStringLiteral("Wprowadzenie zapisu (daty) o likwidacji, zakończeniu działalności jednostki."),
             [this] { Kreator(TfrmWizDodajQV::Likwidacja, false); });
    przycisk(QStringLiteral("Wykaz jednostek"), QString(), [] { OtworzWykazJednostek(); });
    przycisk(QStringLiteral("Ustaw qv "), QString(), [this] { m_modul->UstawQv(); });
    przycisk(QStringLiteral("&Zamknij"), QString(), [this] { Zamknij(); });
    uklad->addLayout(przyciski);

    auto* sortowanie = new QGroupBox(QStringLiteral("Sortowanie"), this);
    auto* us = new QHBoxLayout(sortowanie);
    m_sortId = new QRadioButton(QStringLiteral("Identyfikator"), sortowanie);
    m_sortNazwa = new QRadioButton(QStringLiteral("Nazwa"), sortowanie);
    m_sortId->setChecked(true);
    us->addWidget(m_sortId);
    us->addWidget(m_sortNazwa);
    uklad->addWidget(sortowanie);
    // One connection serves both choices: the two buttons exclude each other, so picking the
    // identifier unchecks this one and arrives here as false. The pending identifier is saved
    // first because the refresh reloads the field.
    connect(m_sortNazwa, &QRadioButton::toggled, this, [this](bool nazwa) {
        ZapiszIdObcy();
        m_modul->Sortuj(nazwa ? QStringLiteral("URZAD") : QStringLiteral("id_qv"));
        OdswiezSiatke();
    });
    connect(m_idObcy, &QLineEdit::editingFinished, this, [this] { ZapiszIdObcy(); });
    // Attached to the selection model the grid has now; setting another model on the grid would
    // replace it and leave this handler without signals.
    connect(m_siatka->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        db::SqlQuery* q = m_modul->RxQuery1();
        if (!i.isValid() || !q->Active())
            return;
        // The module receives only the text, so this must run while the previous entry is still
        // current; after UstawBiezacy the typed value would meet the wrong entry.
        ZapiszIdObcy();
        // Model rows count from 0 and records from 1: row 4 is record 5.
        q->SetRecNo(i.row() + 1);
        m_modul->UstawBiezacy({q->FieldByName(QStringLiteral("ID_QV")).AsInteger(), q->FieldByName(QStringLiteral("ID_VEK")).Value(),
                               q->FieldByName(QStringLiteral("HISTORIA")).AsInteger()});
        PokazBiezacy();
    });
    m_modul->OtworzRejestr();
    OdswiezSiatke();
}

TfrmZarzadzQV::~TfrmZarzadzQV() = default;

// Compares the whole caption, so "&Zamknij" needs its ampersand and "Ustaw qv " its trailing
// space; gives null when no button matches.
QPushButton* TfrmZarzadzQV::Przycisk(const QString& napis) const
{
    for (QPushButton* p : m_przyciski)
        if (p->text() == napis)
            return p;
    return nullptr;
}

void TfrmZarzadzQV::OdswiezSiatke()
{
    db::SqlQuery* q = m_modul->RxQuery1();
    if (!q->Active())
        m_modul->OtworzRejestr();
    else {
        // The key is taken before reopening and set back afterwards, so the refresh does not lose
        // the user's place.
        const KluczWpisu k = m_modul->Biezacy();
        m_modul->OtworzRejestr();
        m_modul->UstawBiezacy(k);
    }
    for (int i = 0; i < q->FieldCount(); ++i)
        q->Fields(i).SetVisible(false);
    for (const auto& [pole, tytul] : kKolumnyRejestru)
        if (db::Field* f = q->FindField(QString::fromLatin1(pole))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(tytul));
        }
    // The grid shows the highlighted entry's row.
    const KluczWpisu k = m_modul->Biezacy();
    // Moves the query record by record until unit and history number both match, as one unit may
    // have several history entries. If none matches, for instance after a deletion, no row is
    // selected here.
    for (int r = 0; r < q->RecordCount(); ++r) {
        q->SetRecNo(r + 1);
        if (q->FieldByName(QStringLiteral("ID_QV")).AsInteger() == k.IdQv &&
            q->FieldByName(QStringLiteral("HISTORIA")).AsInteger() == k.Historia) {
            m_siatka->selectRow(r);
            break;
        }
    }
    // Needed even after selectRow, which signals no row change when that row was already current.
    PokazBiezacy();
}

void TfrmZarzadzQV::PokazBiezacy()
{
    const QVariantMap w = m_modul->Wpis();
    m_ident->setText(w.value(QStringLiteral("ID_QV")).toString());
    m_nazwa->setText(w.value(QStringLiteral("URZAD")).toString());
    // The number is stored in two parts, trimmed before joining so that padding does not split it:
    // "123456789 " and "00012" show as "12345678900012".
    m_regon->setText(w.value(QStringLiteral("REGON")).toString().trimmed() + w.value(QStringLiteral("REGON_2")).toString().trimmed());
    m_od->setText(w.value(QStringLiteral("DPOCZ")).toDate().toString(QStringLiteral("dd.MM.yyyy")));
    m_do->setText(w.value(QStringLiteral("DKON")).toDate().toString(QStringLiteral("dd.MM.yyyy")));
    m_ed->setChecked(w.value(QStringLiteral("EDYCJA")).toString().trimmed() == QLatin1String("T"));
    m_idObcy->setText(w.value(QStringLiteral("ID_OBCY")).toString().trimmed());
    // Text loaded from the entry counts as unmodified, so ZapiszIdObcy writes only what the user
    // typed.
    m_idObcy->setModified(false);
}

void TfrmZarzadzQV::ZapiszIdObcy()
{
    if (!m_idObcy->isModified())
        return;
    // Cleared before writing, so a second call, such as a button click following editingFinished,
    // does not write again. After a failure the text is not retried until it is edited once more.
    m_idObcy->setModified(false);
    try {
        m_modul->ZapiszIdObcy(m_idObcy->text());
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmZarzadzQV.ZapiszIdObcy"));
    }
}

void TfrmZarzadzQV::Kreator(int tryb, bool dopiszDoListy)
{
    // An unset opener counts as a cancelled wizard instead of throwing on the call.
    const bool ok = OtworzKreator && OtworzKreator(tryb);
    if (ok) {
        // The unit is read from the module's current entry after the wizard returns. Repeats are
        // kept: adding unit 12 and then correcting it gives "12,12".
        if (dopiszDoListy)
            m_zmienione << QString::number(m_modul->Biezacy().IdQv);
        m_zmieniono = true;
    }
    // Runs after a cancel as well, since modes 0 and 2 place an entry in the table before the
    // wizard finishes.
    OdswiezSiatke();
}

void TfrmZarzadzQV::Zamknij()
{
    if (m_zmieniono) {
        KlepsydraRejestrow k;
        // The list may be empty when units were only deleted or liquidated. If this throws,
        // accept() is not reached and the flag stays set, so the window remains open and closing
        // can be repeated.
        m_modul->PrzepiszJednostkiDoOkresow(ListaZmienionych());
    }
    accept();
}

bool OtworzZarzadz()
{
    if (!HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Administrator")))
        return false;
    // The window is made in a lambda so that dtmZarzadzQV is read when the lambda runs, not while
    // this call is being prepared.
    return OtworzOknoRejestru(UtworzModulZarzadz, ZwolnijModulZarzadz,
                              [] { return std::make_unique<TfrmZarzadzQV>(dtmZarzadzQV, QApplication::activeWindow()); });
}
