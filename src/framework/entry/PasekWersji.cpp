/*
 * Builds the version band and ties its events together: opening runs PrzedOtwarciem, which can
 * veto it by throwing, then refreshes the period and remembers the current version, and closing
 * runs PoZamknieciu. The grid reads the versions through m_zrodlo, so PodlaczWersje can change or
 * detach the data set without touching the grid. The callbacks are looked up when an event
 * happens, so the window may assign them after construction. "Anuluj" depends on the key stored at
 * opening.
 */
#include "framework/entry/PasekWersji.h"

#include "core/data/MemMain.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QList<ui::GridColumn> KolumnyWersji()
{
    auto kolumna = [](const char* pole, const QString& tytul, int szerokosc) {
        ui::GridColumn k;
        k.fieldName = QString::fromLatin1(pole);
        k.title = tytul;
        k.width = szerokosc;
        k.readOnly = true;
        return k;
    };
    return {kolumna("WERSJA", QStringLiteral("Nr"), 40),
            kolumna("DATAROZP", QStringLiteral("Data Rozp."), 90),
            kolumna("DATAZAK", QStringLiteral("Data Zak."), 90),
            kolumna("DATAWYSLANIA", QStringLiteral("Data Wysł."), 90),
            kolumna("Stamp", QStringLiteral("Znacznik"), 180),
            kolumna("ZDOPIS", QStringLiteral("Źr. danych"), 140)};
}

// NoFocus also keeps the field out of the Tab order, so it only displays what OdswiezOkres writes
// into it.
QLineEdit* PoleTylkoDoOdczytu(QWidget* rodzic, const char* nazwa, int szerokosc)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(szerokosc);
    return e;
}

} // namespace

TPasekWersji::TPasekWersji(QWidget* parent)
    : ui::BandPanel(QStringLiteral("&Wybierz sprawozdanie"), parent), m_zrodlo(new db::DataSource(nullptr, this))
{
    setObjectName(QStringLiteral("BandWybS"));
    setExpandedHeight(280);
    QWidget* tresc = content();

    LblRok = new QLabel(QStringLiteral("Rok sprawozdawczy"), tresc);
    EdRok = PoleTylkoDoOdczytu(tresc, "EdRok", 50);
    EdOkres = PoleTylkoDoOdczytu(tresc, "EdOkres", 160);
    LblKor = new QLabel(tresc);
    LblKor->setObjectName(QStringLiteral("LblKor"));
    LblKor->setAutoFillBackground(true);
    QPalette kolory = LblKor->palette();
    kolory.setColor(QPalette::Window, Qt::yellow);
    kolory.setColor(QPalette::WindowText, Qt::red);
    LblKor->setPalette(kolory);
    QFont pogrubiona = LblKor->font();
    pogrubiona.setBold(true);
    LblKor->setFont(pogrubiona);
    LblKor->setContentsMargins(6, 2, 6, 2);
    LblKor->hide();

    GridWybS = new ui::DataGrid(tresc);
    GridWybS->setObjectName(QStringLiteral("GridWybS"));
    // The Editing option is left out, so OknoMaWpisaneDane passes over this grid when it looks for
    // typed data.
    GridWybS->setOptions(ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines |
                         ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
    GridWybS->setDataSource(m_zrodlo);
    GridWybS->setColumns(KolumnyWersji());
    GridWybS->OnGetCellParams = [this](ui::DataGrid&, db::Field*, int row, ui::CellParams& p, bool selected) {
        UstawKomorke(row, selected, p.background, p.text);
    };
    GridWybS->OnDblClick = [this](ui::DataGrid&) {
        if (OnTak)
            OnTak();
    };

    BtnTak = new QPushButton(QStringLiteral("Tak"), tresc);
    BtnTak->setObjectName(QStringLiteral("BtnTak"));
    // In a QDialog a push button is auto-default unless told otherwise and could take Enter while
    // the band is closed; OnExpand and OnCollapse decide when "Tak" is the default.
    BtnTak->setAutoDefault(false);
    BtnAnuluj = new QPushButton(QStringLiteral("Anuluj"), tresc);
    BtnAnuluj->setObjectName(QStringLiteral("BtnAnuluj"));
    BtnAnuluj->setAutoDefault(false);
    connect(BtnTak, &QPushButton::clicked, this, [this] {
        if (OnTak)
            OnTak();
    });
    connect(BtnAnuluj, &QPushButton::clicked, this, [this] {
        // The cursor returns before the band closes, so what runs afterwards, OnAnuluj included,
        // works with the remembered version.
        WrocDoZapamietanej();
        collapse();
        if (OnAnuluj)
            OnAnuluj();
    });

    auto* okres = new QHBoxLayout;
    okres->addWidget(LblRok);
    okres->addWidget(EdRok);
    okres->addWidget(EdOkres);
    okres->addSpacing(16);
    okres->addWidget(LblKor);
    okres->addStretch(1);
    auto* przyciski = new QVBoxLayout;
    przyciski->addWidget(BtnTak);
    przyciski->addWidget(BtnAnuluj);
    przyciski->addStretch(1);
    auto* uklad = new QGridLayout(tresc);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->addLayout(okres, 0, 0, 1, 2);
    uklad->addWidget(GridWybS, 1, 0);
    uklad->addLayout(przyciski, 1, 1);

    OnCanExpand = [this](ui::BandPanel&, bool& allow) {
        if (!PrzedOtwarciem)
            return;
        try {
            PrzedOtwarciem();
        } catch (...) {
            // Edits that cannot be saved keep the band closed over them.
            allow = false;
            ui::reportFailure();
        }
    };
    OnExpand = [this](ui::BandPanel&) {
        OdswiezOkres();
        // Must happen before the clerk moves in the grid, because this key is what
        // WrocDoZapamietanej looks for.
        ZapamietajWersje();
        BtnTak->setDefault(true);
        GridWybS->setFocus();
    };
    OnCollapse = [this](ui::BandPanel&) {
        BtnTak->setDefault(false);
        if (PoZamknieciu)
            PoZamknieciu();
    };
}

TPasekWersji::~TPasekWersji()
{
    // The grid and m_zrodlo are both destroyed later, with the QObject children; detaching them
    // here makes the order of their destruction irrelevant.
    GridWybS->setDataSource(nullptr);
}

void TPasekWersji::PodlaczWersje(db::DataSet* wersje)
{
    m_zrodlo->setDataSet(wersje);
    OdswiezOkres();
}

db::DataSet* TPasekWersji::Wersje() const
{
    return m_zrodlo->dataSet();
}

void TPasekWersji::OdswiezOkres()
{
    db::MemTable* m = BiezacyMemMain();
    const bool jest = m && m->Active() && !m->IsEmpty();
    EdRok->setText(jest ? m->FieldByName(QStringLiteral("ROK")).AsString() : QString());
    // FindField lets a state without OkresNazwa show an empty period name, while ROK is fetched as
    // a required field.
    db::Field* nazwa = jest ? m->FindField(QStringLiteral("OkresNazwa")) : nullptr;
    EdOkres->setText(nazwa ? nazwa->AsString() : QString());
}

void TPasekWersji::UstawKorekte(bool widoczna, const QString& tekst)
{
    LblKor->setText(tekst);
    LblKor->setVisible(widoczna);
}

void TPasekWersji::ZapamietajWersje()
{
    db::DataSet* w = Wersje();
    // An invalid QVariant records that there was no version to remember; WrocDoZapamietanej then
    // leaves the cursor where it is.
    m_zapamietana = w && w->Active() && !w->IsEmpty() ? w->FieldByName(QStringLiteral("IDSPRAW")).Value() : QVariant();
}

// Each callback is moved into a wrapper that replaces it, so the window must set its own callbacks
// before this call; a later assignment would drop the wrapper. Both arguments are called without a
// test and must not be empty. Wrapping twice nests: the second `przed` runs first and the second
// `po` runs last.
void TPasekWersji::OtoczZmianeWersji(std::function<void()> przed, std::function<void()> po)
{
    PrzedOtwarciem = [przed = std::move(przed), okna = std::move(PrzedOtwarciem)] {
        przed();
        if (okna)
            okna();
    };
    PoZamknieciu = [po = std::move(po), okna = std::move(PoZamknieciu)] {
        if (okna)
            okna();
        po();
    };
}

void TPasekWersji::WrocDoZapamietanej()
{
    db::DataSet* w = Wersje();
    if (w && w->Active() && m_zapamietana.isValid())
        w->Locate(QStringLiteral("IDSPRAW"), m_zapamietana);
}

void TPasekWersji::UstawKomorke(int row, bool selected, QColor& tlo, QColor& tekst) const
{
    db::DataSet* w = Wersje();
    if (!w || !w->Active())
        return;
    // The grid reports a model row while valueAt counts displayed rows, so the number is
    // translated first; -1 stands for a row that cannot be mapped.
    const int wiersz = GridWybS->dataModel() ? GridWybS->dataModel()->viewRowOfModel(row) : -1;
    if (wiersz < 0 || wiersz >= w->RecordCount())
        return;
    // Only corrections are coloured: WERSJA 0 keeps the grid's colours, WERSJA 2 gets red text on
    // yellow, or on the highlight colour when selected.
    if (w->valueAt(wiersz, w->fieldIndex(QStringLiteral("WERSJA"))).toInt() <= 0)
        return;
    tekst = Qt::red;
    tlo = selected ? GridWybS->palette().color(QPalette::Highlight) : QColor(Qt::yellow);
}
