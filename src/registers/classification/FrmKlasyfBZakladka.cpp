/*
 * Builds one tab for editing a budget-classification table and keeps its widgets in step with the
 * current row. Code, name, notes and exact dates are bound to the table through a data source.
 * Year, quarter, flag and group widgets are not, so OdswiezPola and its helpers copy the row into
 * them, and separate handlers copy the user's input back. Notifications from the data source
 * refresh the fields and switch what can be edited. Adding or editing disables the grid and raises
 * the window's busy flag; cancelling, or a save that leaves the edit state, lowers it again.
 */
#include "FrmKlasyfBZakladka.h"

#include "dmKlasyFb.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/Zegar.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The boxes in the order shown, with the flag each edits.
const char* const kFlagiOkna[6] = {"IsG", "IsP", "IsW", "IsM", "IsZ", "IsS"};
// Captions matched to kFlagiOkna by index: reordering one array alone would make a box edit
// another box's flag.
const char* const kNapisyFlagOkna[6] = {"gmin", "powiatów", "województw", "miast na pr. pow.", "związków VEK", "sprawozd. RB-3x"};

// Brings a cell value to a plain date, whatever type the dataset delivers. A null, or text that is
// not an ISO date, gives an invalid QDate, which the caller has to test for.
QDate DataKomorki(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Only the first ten characters are parsed, so text with a time part works too:
    // "2024-03-31T00:00:00" gives 2024-03-31.
    if (v.metaType().id() == QMetaType::QString)
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    return v.toDate();
}

// A missing field and a null one both give an invalid date, so callers need a single isValid test.
QDate DataPolaOkna(const db::DataSet* ds, const char* pole)
{
    const db::Field* f = ds->FindField(QString::fromLatin1(pole));
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

QComboBox* ListaKwartalow(QWidget* rodzic)
{
    auto* c = new QComboBox(rodzic);
    c->addItems({QStringLiteral("I kwart."), QStringLiteral("II kwart."), QStringLiteral("III kwart."), QStringLiteral("IV kwart.")});
    // Filling an empty QComboBox selects its first item; -1 keeps the list blank until a row
    // supplies a quarter.
    c->setCurrentIndex(-1);
    return c;
}

// Gives the quarter as text from "1" to "4", the form passed to PoczatekKwartalu and
// KoniecKwartalu: index 2 gives "3". A blank list gives an empty string.
QString KwartalListy(const QComboBox* c)
{
    return c->currentIndex() < 0 ? QString() : QString::number(c->currentIndex() + 1);
}

} // namespace

// Builds the grid used both by the tabs here and by the paragraph group dialog. Every column is
// read-only, so rows change through the forms' own fields and commands and not by typing in cells.
ui::DataGrid* SiatkaKlasyfikacji(db::DataSource* zrodlo, const QList<std::pair<QString, QString>>& kolumny, QWidget* rodzic)
{
    auto* g = new ui::DataGrid(rodzic);
    g->setOptions(ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines | ui::GridOption::RowSelect |
                  ui::GridOption::AlwaysShowSelection);
    g->setDataSource(zrodlo);
    QList<ui::GridColumn> k;
    for (const auto& [pole, tytul] : kolumny) {
        ui::GridColumn c;
        c.fieldName = pole;
        c.title = tytul;
        c.readOnly = true;
        // Names are long: give them room instead of the width of a 252-character field.
        if (pole.compare(QLatin1String("NAZWA"), Qt::CaseInsensitive) == 0)
            c.width = 360;
        k << c;
    }
    g->setColumns(k);
    g->horizontalHeader()->setStretchLastSection(true);
    // Selected cells are left alone so that the selection colour stays visible on expired rows.
    g->OnGetCellParams = [](ui::DataGrid& siatka, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczony) {
        db::DataSet* ds = siatka.dataSet();
        if (zaznaczony || !ds || !ds->Active() || !siatka.dataModel())
            return;
        // The callback is given a model row, while the value is fetched by view row, so the number
        // is translated first. A negative result, or a dataset without DKON, leaves the cell as it
        // is.
        const int widok = siatka.dataModel()->viewRowOfModel(wiersz);
        const int pole = ds->fieldIndex(QStringLiteral("DKON"));
        if (widok < 0 || pole < 0)
            return;
        // The last day itself still counts as in force: with DKON 2024-03-31 the row turns grey
        // from 2024-04-01. A row without an end date is never greyed.
        const QDate dkon = DataKomorki(ds->valueAt(widok, pole));
        if (dkon.isValid() && dkon < Dzisiaj())
            p.background = siatka.palette().color(QPalette::Button);
    };
    return g;
}

// The kind of tab picks the table, the code field and the extra widgets. The module is kept as a
// plain pointer and not owned, so it must outlive the tab. The main source's handlers are
// connected near the end because they use the widgets without null checks.
TZakladkaKlasyfikacji::TZakladkaKlasyfikacji(TdtmKlasyFb* modul, RodzajZakladki rodzaj, QWidget* parent)
    : QWidget(parent), m_modul(modul), m_rodzaj(rodzaj)
{
    const bool rozdzialy = rodzaj == RodzajZakladki::Rozdzialy;
    m_tabela = rozdzialy ? modul->TblRozdz() : rodzaj == RodzajZakladki::ParagrafyD ? modul->TblParD() : modul->TblParW();
    const QString poleKodu = rozdzialy ? QStringLiteral("ROZDZIAL") : QStringLiteral("PAR");
    const QString tytulKodu = rozdzialy ? QStringLiteral("Rozdział") : QStringLiteral("Paragraf");
    m_zrodlo = new db::DataSource(m_tabela, this);

    auto* uklad = new QVBoxLayout(this);
    if (rozdzialy) {
        // The current section, moved over by its own buttons.
        m_zrodloDzialow = new db::DataSource(modul->TblDzial(), this);
        auto* gora = new QHBoxLayout;
        auto* kodDzialu = new ui::FieldLabel(this);
        kodDzialu->bind(m_zrodloDzialow, QStringLiteral("DZIAL"));
        auto* nazwaDzialu = new ui::FieldLabel(this);
        nazwaDzialu->bind(m_zrodloDzialow, QStringLiteral("NAZWA"));
        nazwaDzialu->setWordWrap(true);
        auto* poprzedni = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QString(), this);
        auto* nastepny = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this);
        poprzedni->setObjectName(QStringLiteral("btnPoprzedniDzial"));
        nastepny->setObjectName(QStringLiteral("btnNastepnyDzial"));
        for (QPushButton* p : {poprzedni, nastepny})
            p->setAutoDefault(false);
        // Dopisz takes the section of a new chapter from the current row of this table, so these
        // buttons also decide where a chapter is added.
        connect(poprzedni, &QPushButton::clicked, this, [this] { Wykonaj([this] { m_modul->TblDzial()->Prior(); }); });
        connect(nastepny, &QPushButton::clicked, this, [this] { Wykonaj([this] { m_modul->TblDzial()->Next(); }); });
        gora->addWidget(new QLabel(QStringLiteral("Dział:"), this));
        gora->addWidget(kodDzialu);
        gora->addWidget(nazwaDzialu, 1);
        gora->addWidget(poprzedni);
        gora->addWidget(nastepny);
        uklad->addLayout(gora);
    }
    m_siatka = SiatkaKlasyfikacji(m_zrodlo, {{poleKodu, tytulKodu}, {QStringLiteral("NAZWA"), QStringLiteral("Nazwa")}}, this);
    uklad->addWidget(m_siatka, 1);

    auto* pola = new QGridLayout;
    int w = 0;
    pola->addWidget(new QLabel(QStringLiteral("Uwagi:"), this), w, 0, Qt::AlignTop);
    m_uwagi = new ui::FieldMemo(this);
    m_uwagi->bind(m_zrodlo, QStringLiteral("UWAGI"));
    m_uwagi->setMaximumHeight(60);
    pola->addWidget(m_uwagi, w++, 1, 1, 5);
    // The chapter tab skips this block, so its m_flagi entries and m_zrodloFlag stay null.
    if (!rozdzialy) {
        auto* dotyczy = new QGroupBox(QStringLiteral("Dotyczy:"), this);
        auto* ud = new QHBoxLayout(dotyczy);
        for (int i = 0; i < 6; ++i) {
            QString napis = QString::fromUtf8(kNapisyFlagOkna[i]);
            if (i == 5 && rodzaj == RodzajZakladki::ParagrafyW)
                napis = QStringLiteral("sprawozd RB-3x");
            m_flagi[size_t(i)] = new QCheckBox(napis, dotyczy);
            ud->addWidget(m_flagi[size_t(i)]);
            // clicked is emitted for the user's clicks but not by setChecked, so PokazFlagi can
            // set the boxes without writing them back to the record.
            connect(m_flagi[size_t(i)], &QCheckBox::clicked, this, [this, i](bool zaznaczony) { UstawFlagiRekordu(i, zaznaczony); });
        }
        pola->addWidget(dotyczy, w++, 0, 1, 6);
        // The flags sit in a separate in-memory record, so they need a source of their own to
        // follow its changes.
        m_zrodloFlag = new db::DataSource(RekordFlag(), this);
        connect(m_zrodloFlag, &db::DataSource::dataChange, this, [this](db::Field*) { PokazFlagi(); });
    }
    pola->addWidget(new QLabel(tytulKodu, this), w, 0);
    m_kod = new ui::FieldLineEdit(this);
    m_kod->bind(m_zrodlo, poleKodu);
    // Chapter codes take up to five digits and paragraph codes up to three. The pattern also
    // accepts an empty or short code, so it limits typing but does not prove the code complete.
    m_kod->setValidator(new QRegularExpressionValidator(QRegularExpression(rozdzialy ? QStringLiteral("\\d{0,5}") : QStringLiteral("\\d{0,3}")), m_kod));
    pola->addWidget(m_kod, w, 1);
    if (rodzaj == RodzajZakladki::ParagrafyW) {
        pola->addWidget(new QLabel(QStringLiteral("Grupa:"), this), w, 2);
        m_grupa = new QComboBox(this);
        pola->addWidget(m_grupa, w, 3, 1, 3);
        // The list is filled once, here; if the group table is closed at this moment it stays
        // empty. The name is what the user sees, while the trimmed GRUPA code is kept as item
        // data, which PokazGrupe searches and the handler below stores.
        db::SqlTable* g = modul->TblGParW();
        if (g->Active())
            for (g->First(); !g->Eof(); g->Next())
                m_grupa->addItem(g->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(),
                                 g->FieldByName(QStringLiteral("GRUPA")).AsString().trimmed());
        m_grupa->setCurrentIndex(-1);
        connect(m_grupa, &QComboBox::activated, this, [this](int i) {
            if (m_pokazywanie || !Edytowany() || i < 0)
                return;
            Wykonaj([this, i] { m_tabela->FieldByName(QStringLiteral("GRUPA")).SetAsString(m_grupa->itemData(i).toString()); });
        });
    }
    // The "Grupa:" list shares the code's grid row, so the row counter moves on only after both
    // are placed.
    ++w;
    pola->addWidget(new QLabel(QStringLiteral("Nazwa"), this), w, 0);
    m_nazwa = new ui::FieldLineEdit(this);
    m_nazwa->bind(m_zrodlo, QStringLiteral("NAZWA"));
    pola->addWidget(m_nazwa, w++, 1, 1, 5);

    // Builds one line of the validity period and hands the new widgets back through the reference
    // parameters, so the same code serves the start and the end. Only the date editor is bound to
    // the field; year and quarter are worked out from it.
    auto okres = [&](const QString& napis, QLineEdit*& rok, QComboBox*& kwartal, ui::FieldDateEdit*& data, const QString& pole,
                     const QString& napisDaty) {
        pola->addWidget(new QLabel(napis, this), w, 0);
        rok = new QLineEdit(this);
        rok->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), rok));
        rok->setMaximumWidth(60);
        pola->addWidget(rok, w, 1);
        kwartal = ListaKwartalow(this);
        pola->addWidget(kwartal, w, 2);
        pola->addWidget(new QLabel(QStringLiteral("lub"), this), w, 3);
        pola->addWidget(new QLabel(napisDaty, this), w, 4);
        data = new ui::FieldDateEdit(this);
        data->bind(m_zrodlo, pole);
        pola->addWidget(data, w++, 5);
    };
    okres(QStringLiteral("Okres od:"), m_rokOd, m_kwOd, m_dataOd, QStringLiteral("DPOCZ"), QStringLiteral("Data od:"));
    okres(QStringLiteral("Okres do:"), m_rokDo, m_kwDo, m_dataDo, QStringLiteral("DKON"), QStringLiteral("Data do:"));
    uklad->addLayout(pola);
    // editingFinished comes on Enter or when the field loses focus, so a half-typed year is not
    // turned into a date at each keystroke.
    connect(m_rokOd, &QLineEdit::editingFinished, this, [this] { if (Edytowany() && !m_pokazywanie) Wykonaj([this] { PrzeliczOd(); }); });
    connect(m_rokDo, &QLineEdit::editingFinished, this, [this] { if (Edytowany() && !m_pokazywanie) Wykonaj([this] { PrzeliczDo(); }); });
    connect(m_kwOd, &QComboBox::activated, this, [this] { KwartalWybrany(true); });
    connect(m_kwDo, &QComboBox::activated, this, [this] { KwartalWybrany(false); });

    auto* przyciski = new QHBoxLayout;
    // Makes a command button whose click runs the given method inside Wykonaj. The member pointer
    // is captured by value because the click comes long after this constructor's locals are gone.
    auto przycisk = [&](const QString& napis, void (TZakladkaKlasyfikacji::*akcja)()) {
        auto* p = new QPushButton(napis, this);
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, this, [this, akcja] { Wykonaj([this, akcja] { (this->*akcja)(); }); });
        przyciski->addWidget(p);
        return p;
    };
    m_dopisz = przycisk(QStringLiteral("&Dopisz nową"), &TZakladkaKlasyfikacji::Dopisz);
    m_edytuj = przycisk(QStringLiteral("&Edytuj"), &TZakladkaKlasyfikacji::Edytuj);
    m_usun = przycisk(QStringLiteral("&Usuń"), &TZakladkaKlasyfikacji::Usun);
    m_zatwierdz = przycisk(QStringLiteral("&Zatwierdź zmiany"), &TZakladkaKlasyfikacji::Zatwierdz);
    m_anuluj = przycisk(QStringLiteral("Anuluj zmiany"), &TZakladkaKlasyfikacji::Anuluj);
    uklad->addLayout(przyciski);
    if (rozdzialy) {
        m_dopisz->setToolTip(QStringLiteral("Dopisanie nowej pozycji do słownika rozdziałów"));
        m_dopisz->installEventFilter(this);
    }
    installEventFilter(this);

    // Must stay below the bind calls: Qt runs slots in the order they were connected, and the
    // read-only rule has to be applied after the binders have set theirs.
    connect(m_zrodlo, &db::DataSource::dataChange, this, [this](db::Field*) {
        OdswiezPola();
        ZastosujTylkoOdczyt();
    });
    connect(m_zrodlo, &db::DataSource::stateChange, this, [this] { UstawTryb(); });
    // The handlers above only react to later notifications, so the starting state is set by hand.
    UstawTryb();
    OdswiezPola();
}

TZakladkaKlasyfikacji::~TZakladkaKlasyfikacji() = default;

// Returns the flag record of the paragraph kind, or null for chapters, which have no flags.
// Methods that also run on the chapter tab test for null.
db::MemTable* TZakladkaKlasyfikacji::RekordFlag() const
{
    return m_rodzaj == RodzajZakladki::ParagrafyD ? m_modul->TblParDR() : m_rodzaj == RodzajZakladki::ParagrafyW ? m_modul->TblParWR() : nullptr;
}

// A row being inserted counts as edited too; only the code field tells the two states apart.
bool TZakladkaKlasyfikacji::Edytowany() const
{
    return m_tabela->State() == db::DataSetState::Edit || m_tabela->State() == db::DataSetState::Insert;
}

// Shows the hint of the add button when the pointer enters it and clears the status text when the
// pointer enters the chapter tab. Events are only watched here and go on to their widgets as
// usual.
bool TZakladkaKlasyfikacji::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (UstawStatus) {
        if (obiekt == m_dopisz && zdarzenie->type() == QEvent::Enter)
            UstawStatus(m_dopisz->toolTip());
        else if (obiekt == this && zdarzenie->type() == QEvent::Enter && m_rodzaj == RodzajZakladki::Rozdzialy)
            UstawStatus(QString());
    }
    return QWidget::eventFilter(obiekt, zdarzenie);
}

// Runs an action started from a slot and hands any exception to ZglosWyjatekAbort, since Qt does
// not carry exceptions through its signal delivery. Steps done before the throw are not undone
// here.
void TZakladkaKlasyfikacji::Wykonaj(const std::function<void()>& akcja)
{
    try {
        akcja();
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TFrmKlasyfB"), true);
    }
}

// Covers the bound controls only, because those are the ones the binders reopen. It runs on every
// data change, and on state changes through UstawTryb.
void TZakladkaKlasyfikacji::ZastosujTylkoOdczyt()
{
    // The binders open their controls whenever the table could be written; here the window's own
    // rule decides, after them (this runs on the same notifications, connected later).
    const bool edycja = Edytowany();
    // A code is never changed once the row exists.
    m_kod->setReadOnly(m_tabela->State() != db::DataSetState::Insert);
    m_nazwa->setReadOnly(!edycja);
    m_uwagi->setReadOnly(!edycja);
    // Exact dates need two conditions at once: a row being added or edited, and an earlier call of
    // OdblokujDaty.
    for (ui::FieldDateEdit* d : {m_dataOd, m_dataDo})
        d->setReadOnly(!(edycja && m_datyOdblokowane));
}

// Switches between two exclusive sets of commands: add, edit and delete while browsing, save and
// cancel during an edit. The quarter lists stay enabled on purpose of this rule, as KwartalWybrany
// puts the stored quarter back when no edit is on.
void TZakladkaKlasyfikacji::UstawTryb()
{
    const bool edycja = Edytowany();
    ZastosujTylkoOdczyt();
    m_rokOd->setReadOnly(!edycja);
    m_rokDo->setReadOnly(!edycja);
    // The entries are null on the chapter tab.
    for (QCheckBox* c : m_flagi)
        if (c)
            c->setEnabled(edycja);
    if (m_grupa)
        m_grupa->setEnabled(edycja);
    m_dopisz->setEnabled(!edycja);
    m_edytuj->setEnabled(!edycja);
    m_usun->setEnabled(!edycja);
    m_zatwierdz->setEnabled(edycja);
    m_anuluj->setEnabled(edycja);
}

// Works out year and quarter from DPOCZ and DKON, which are the only stored form of the period. A
// DKON of 2024-06-30 shows "2024" and list index 1, "II kwart."; a null date clears both widgets.
void TZakladkaKlasyfikacji::OdswiezPola()
{
    // A call that arrives while the fields are being filled is dropped, and the outer call
    // finishes the work.
    if (m_pokazywanie)
        return;
    m_pokazywanie = true;
    const QDate od = DataPolaOkna(m_tabela, "DPOCZ");
    const QDate do_ = DataPolaOkna(m_tabela, "DKON");
    auto ustaw = [](QLineEdit* rok, QComboBox* kw, const QDate& d) {
        const QString r = d.isValid() ? RokDaty(d) : QString();
        // setText moves the cursor to the end and drops the selection, so a field that already
        // shows the right text is left alone.
        if (rok->text() != r)
            rok->setText(r);
        const int k = d.isValid() ? KwartalDaty(d).toInt() - 1 : -1;
        if (kw->currentIndex() != k)
            kw->setCurrentIndex(k);
    };
    ustaw(m_rokOd, m_kwOd, od);
    ustaw(m_rokDo, m_kwDo, do_);
    m_pokazywanie = false;
    // The module keeps the flag record on the row's GPW; the boxes show the record.
    PokazFlagi();
    PokazGrupe();
}

// An empty record or a missing field unticks the box, while a closed record leaves the boxes as
// they were.
void TZakladkaKlasyfikacji::PokazFlagi()
{
    db::MemTable* r = RekordFlag();
    if (!r || !r->Active())
        return;
    for (int i = 0; i < 6; ++i) {
        const db::Field* f = r->FindField(QString::fromLatin1(kFlagiOkna[i]));
        const bool v = f && !r->IsEmpty() && f->AsBoolean();
        if (m_flagi[size_t(i)]->isChecked() != v)
            m_flagi[size_t(i)]->setChecked(v);
    }
}

// Selects the item whose data equals the row's trimmed GRUPA code. A code not on the list gives -1
// from findData, which shows the list blank. Tabs without the list return at once.
void TZakladkaKlasyfikacji::PokazGrupe()
{
    if (!m_grupa)
        return;
    const db::Field* f = m_tabela->Active() ? m_tabela->FindField(QStringLiteral("GRUPA")) : nullptr;
    const int i = f ? m_grupa->findData(f->AsString().trimmed()) : -1;
    if (m_grupa->currentIndex() != i) {
        m_pokazywanie = true;
        m_grupa->setCurrentIndex(i);
        m_pokazywanie = false;
    }
}

// Writes one clicked box to the flag record and posts it at once, while the main row is still
// being edited.
void TZakladkaKlasyfikacji::UstawFlagiRekordu(int i, bool wartosc)
{
    db::MemTable* r = RekordFlag();
    if (!r || !Edytowany())
        return;
    Wykonaj([&] {
        // An empty record has no row to edit, so the first write appends one and later writes
        // reuse it.
        if (r->IsEmpty())
            r->Append();
        else
            r->Edit();
        r->FieldByName(QString::fromLatin1(kFlagiOkna[i])).SetAsBoolean(wartosc);
        r->Post();
    });
}

// Turns the typed year and quarter into the first day of the period: 2024 with "II kwart." gives
// DPOCZ 2024-04-01. A blank quarter counts as the first. An invalid result is not stored, and the
// closing OdswiezPola then puts back the year and quarter of the date the row still holds.
void TZakladkaKlasyfikacji::PrzeliczOd()
{
    if (m_kwOd->currentIndex() < 0)
        m_kwOd->setCurrentIndex(0);
    const QDate d = PoczatekKwartalu(m_rokOd->text(), KwartalListy(m_kwOd));
    if (d.isValid())
        m_tabela->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(d);
    OdswiezPola();
}

// Does the same for the last day: 2024 with "III kwart." gives DKON 2024-09-30. A blank quarter
// becomes the first one here too, so a year typed alone ends on 31 March.
void TZakladkaKlasyfikacji::PrzeliczDo()
{
    if (m_kwDo->currentIndex() < 0)
        m_kwDo->setCurrentIndex(0);
    const QDate d = KoniecKwartalu(m_rokDo->text(), KwartalListy(m_kwDo));
    if (d.isValid())
        m_tabela->FieldByName(QStringLiteral("DKON")).SetAsDate(d);
    OdswiezPola();
}

void TZakladkaKlasyfikacji::KwartalWybrany(bool od)
{
    if (m_pokazywanie)
        return;
    if (!Edytowany()) {
        // Outside an edit the list only shows the stored date's quarter.
        OdswiezPola();
        return;
    }
    Wykonaj([this, od] { od ? PrzeliczOd() : PrzeliczDo(); });
}

// Starts a new row with default values. On paragraph tabs the flag record is set to all false
// before the row is appended.
void TZakladkaKlasyfikacji::Dopisz()
{
    if (db::MemTable* r = RekordFlag()) {
        if (r->IsEmpty())
            r->Append();
        else
            r->Edit();
        for (const char* f : kFlagiOkna)
            r->FieldByName(QString::fromLatin1(f)).SetAsBoolean(false);
        r->Post();
    }
    if (m_rodzaj == RodzajZakladki::Rozdzialy) {
        db::SqlTable* dzialy = m_modul->TblDzial();
        // A chapter has to belong to a section; with no sections no row is started and the tab
        // stays in browsing.
        if (dzialy->IsEmpty())
            return;
        const QString dzial = dzialy->FieldByName(QStringLiteral("DZIAL")).AsString().trimmed();
        m_tabela->Append();
        m_tabela->FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
        // The chapter code starts with its section's code and the user types the rest: section
        // "801" puts "801" in the field, leaving room for two more digits.
        m_tabela->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(dzial.left(3));
    } else {
        m_tabela->Append();
    }
    m_tabela->FieldByName(QStringLiteral("HIST")).SetAsInteger(0);
    // Today moves the year and quarter fields; the row then covers that whole quarter.
    const QDate dzis = Dzisiaj();
    m_tabela->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(dzis);
    m_tabela->FieldByName(QStringLiteral("DKON")).SetAsDate(dzis);
    OdswiezPola();
    // Reads the year and quarter that OdswiezPola has just filled in. On 2024-05-17 they show 2024
    // and "II kwart.", so the row gets 2024-04-01 and 2024-06-30.
    m_tabela->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(PoczatekKwartalu(m_rokOd->text(), KwartalListy(m_kwOd)));
    m_tabela->FieldByName(QStringLiteral("DKON")).SetAsDate(KoniecKwartalu(m_rokDo->text(), KwartalListy(m_kwDo)));
    OdswiezPola();
    // The window may leave this callback unset, and calling an empty std::function throws.
    if (UstawZajety)
        UstawZajety(true);
    // With the grid disabled the user cannot pick another row in it while this one is unsaved.
    m_siatka->setEnabled(false);
    UstawTryb();
    m_kod->setFocus();
}

// Puts the current row into edit. Focus goes to the name, because the code stays read-only outside
// an insert.
void TZakladkaKlasyfikacji::Edytuj()
{
    if (m_tabela->IsEmpty())
        return;
    m_tabela->Edit();
    if (UstawZajety)
        UstawZajety(true);
    m_siatka->setEnabled(false);
    UstawTryb();
    m_nazwa->setFocus();
}

void TZakladkaKlasyfikacji::Zatwierdz()
{
    m_siatka->setEnabled(true);
    if (!Edytowany())
        return;
    // The module does the saving; its outcome is read from the table's state afterwards, not from
    // a return value.
    m_modul->Zatwierdz(m_tabela);
    // Saved, or the insertion given up after "Błąd !!!": browsing again. A refused save stays busy.
    if (!Edytowany()) {
        if (UstawZajety)
            UstawZajety(false);
        m_siatka->setFocus();
    }
    UstawTryb();
    OdswiezPola();
}

// Also works when the table has already left the edit state: the grid, the busy flag and the
// buttons are still put back to browsing.
void TZakladkaKlasyfikacji::Anuluj()
{
    m_siatka->setEnabled(true);
    if (Edytowany())
        m_tabela->Cancel();
    if (UstawZajety)
        UstawZajety(false);
    UstawTryb();
    OdswiezPola();
}

void TZakladkaKlasyfikacji::Usun()
{
    if (m_tabela->IsEmpty())
        return;
    const QString pytanie = m_rodzaj == RodzajZakladki::Rozdzialy ? QStringLiteral("Za chwilę rozdział zostanie usunięty. Czy kontynuować ?")
                                                                  : QStringLiteral("Za chwilę paragraf zostanie usunięty. Czy kontynuować ?");
    // Any answer other than mrTak leaves the row in place.
    if (PokazKomunikat(pytanie, 0x8 | 0x80, QStringLiteral("Potwierdź usunięcie")) == mrTak)
        m_tabela->Delete();
}

// Nothing in this class locks the dates again, so this lasts as long as the tab. UstawTryb applies
// it at once, even to an edit already in progress.
void TZakladkaKlasyfikacji::OdblokujDaty()
{
    m_datyOdblokowane = true;
    UstawTryb();
}
