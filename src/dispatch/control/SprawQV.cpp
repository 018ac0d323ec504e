/*
 * Shows the reports of an opened archive in a modal window and checks a control code typed by the
 * user against the one stored with the selected report. The rows come from sqlSprawozd through a
 * data source that feeds the grid, and a move to another record refreshes the unit name, type and
 * remarks above it. The check first makes sure the stored code agrees with its own row, then
 * compares the typed text and passes the result to the log callback. The TdtmKontrZip object is
 * only borrowed and must outlive the window.
 */
#include "SprawQV.h"

#include "dmKontrZipQV.h"

#include "core/ui/PokazKomunikat.h"
#include "core/ui/uPomoc.h"
#include "framework/forms/KodKontrolny.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace SprawQV {

// A field the table lacks gives the same empty text as a blank one, so an archive with fewer
// columns can still be shown.
QString Tekst(const db::DataSet& ds, const char* pole)
{
    const db::Field* f = ds.FindField(QLatin1String(pole));
    return f ? f->AsString().trimmed() : QString();
}

// A missing field gives an invalid variant, which reads as 0 through toInt() in the comparisons of
// SprawdzZnacznik.
QVariant Wartosc(const db::DataSet& ds, const char* pole)
{
    const db::Field* f = ds.FindField(QLatin1String(pole));
    return f ? f->Value() : QVariant();
}

// Guards the reads of the current record, since a closed or an empty table has none. The pointer
// itself must not be null.
bool Biezacy(const db::MemTable* t)
{
    return t->Active() && !t->IsEmpty();
}

} // namespace SprawQV

// dane is read already in the initialiser list, so it must not be null; the data source made from
// it is a child of the window and goes with it.
TfrmSpraw::TfrmSpraw(TdtmKontrZip* dane, std::function<void(const QString&)> log, QWidget* parent)
    : ui::Dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dane(dane), m_log(std::move(log)),
      m_zrodlo(new db::DataSource(dane->sqlSprawozd, this))
{
    setObjectName(QStringLiteral("frmSpraw"));
    setWindowTitle(QStringLiteral("Zawartość pliku ZIP"));
    setModal(true);

    NazwaQV = new QLineEdit(this);
    NazwaQV->setObjectName(QStringLiteral("NazwaQV"));
    NazwaQV->setReadOnly(true);
    NazwaTypu = new QLineEdit(this);
    NazwaTypu->setObjectName(QStringLiteral("NazwasLook"));
    NazwaTypu->setReadOnly(true);
    eTestZn = new QLineEdit(this);
    eTestZn->setObjectName(QStringLiteral("eTestZn"));
    btnSprawdz = new QPushButton(QStringLiteral("Sprawdź znacznik"), this);
    btnCoZrobic = new QPushButton(QStringLiteral("Co zrobić,\ngdy znaczniki się nie zgadzają"), this);
    memUwagi = new QPlainTextEdit(this);
    memUwagi->setReadOnly(true);
    memUwagi->setMaximumHeight(90);
    grdSpraw = new ui::DataGrid(this);
    grdSpraw->setObjectName(QStringLiteral("grdSpraw"));
    grdSpraw->setOptions(ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines | ui::GridOption::RowSelect |
                         ui::GridOption::AlwaysShowSelection);
    grdSpraw->setDataSource(m_zrodlo);
    // NazwaFull is calculated by sqlSprawozd itself, not read from the archive. The widths add up
    // to 602 against the window's fixed width of 720.
    grdSpraw->setColumns({ui::GridColumn::of(QStringLiteral("ROK"), QStringLiteral("Rok"), 30, true),
                          ui::GridColumn::of(QStringLiteral("OKRES"), QStringLiteral("Kw."), 27, true),
                          ui::GridColumn::of(QStringLiteral("NazwaFull"), QStringLiteral("Sprawozdanie"), 263, true),
                          ui::GridColumn::of(QStringLiteral("WERSJA"), QStringLiteral("Wersja"), 48, true),
                          ui::GridColumn::of(QStringLiteral("DAT_SKW"), QStringLiteral("Data"), 74, true),
                          ui::GridColumn::of(QStringLiteral("DATAZAK"), QStringLiteral("Data zatw."), 74, true),
                          ui::GridColumn::of(QStringLiteral("COUNTB"), QStringLiteral("Błędy"), 42, true),
                          ui::GridColumn::of(QStringLiteral("COUNTO"), QStringLiteral("Ostrz."), 44, true)});
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);

    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QGridLayout;
    gora->addWidget(new QLabel(QStringLiteral("QV"), this), 0, 0);
    gora->addWidget(NazwaQV, 0, 1);
    gora->addWidget(new QLabel(QStringLiteral("dla sprawozdania: "), this), 1, 0);
    gora->addWidget(NazwaTypu, 1, 1);
    uklad->addLayout(gora);
    auto* znacznik = new QHBoxLayout;
    znacznik->addWidget(new QLabel(QStringLiteral("Dokładnie przepisz z wydruku  znacznik"), this));
    znacznik->addWidget(eTestZn, 1);
    uklad->addLayout(znacznik);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(new QLabel(QStringLiteral("a następnie wciśnij przycisk \"Sprawdź znacznik\"."), this));
    przyciski->addWidget(btnSprawdz);
    przyciski->addWidget(btnCoZrobic);
    uklad->addLayout(przyciski);
    uklad->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    uklad->addWidget(memUwagi);
    uklad->addWidget(grdSpraw, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch();
    dol->addWidget(btnZamknij);
    uklad->addLayout(dol);
    setFixedSize(720, 520);

    connect(btnSprawdz, &QPushButton::clicked, this, &TfrmSpraw::SprawdzZnacznik);
    connect(btnCoZrobic, &QPushButton::clicked, this, &TfrmSpraw::CoZrobic);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    connect(dane->sqlSprawozd, &db::DataSet::recordMoved, this, &TfrmSpraw::PokazBiezace);
    // The signal reports only later moves; this call fills the boxes for the record that is
    // current when the window is built.
    PokazBiezace();
}

TfrmSpraw::~TfrmSpraw() = default;

bool TfrmSpraw::event(QEvent* e)
{
    // Coming back from another window runs the same refresh as a record move, so a half-typed code
    // is cleared by it too.
    if (e->type() == QEvent::WindowActivate)
        PokazBiezace();
    return QDialog::event(e);
}

void TfrmSpraw::PokazBiezace()
{
        const db::MemTable& s = *m_dane->sqlSprawozd;
    // With no record to show, the boxes must be emptied, otherwise they would keep the values of
    // the previous one.
    if (!SprawQV::Biezacy(&s)) {
        NazwaQV->clear();
        NazwaTypu->clear();
        memUwagi->clear();
        eTestZn->clear();
        return;
    }
    NazwaQV->setText(m_dane->NazwaJednostki(SprawQV::Wartosc(s, "ID_QV")));
    NazwaTypu->setText(SprawQV::Tekst(s, "NazwasLook"));
    // The remarks are shown as stored, without the trimming done by Tekst, so leading spaces stay.
    const db::Field* uwagi = s.FindField(QStringLiteral("UWAGI"));
    memUwagi->setPlainText(uwagi ? uwagi->AsString() : QString());
    // The comparison counts letter case: with "aB1" stored, a typed "AB1" is cleared. This keeps a
    // code typed for one report from standing beside another.
    if (eTestZn->text() != SprawQV::Tekst(s, "STAMP"))
        eTestZn->clear();
}

// Works in two stages: the stored code is decoded and compared with its own row, and only when
// they agree is the typed text compared with the stored code. Only this last comparison writes to
// the log; the earlier exits leave it untouched.
void TfrmSpraw::SprawdzZnacznik()
{
        const db::MemTable& s = *m_dane->sqlSprawozd;
    if (!SprawQV::Biezacy(&s))
        return;
    const QString stamp = SprawQV::Tekst(s, "STAMP");
    QString rok, okres, typ;
    int wersja = 0, idQv = 0;
    // A stored code that does not decode has been reported by the decoder; nothing to compare.
    if (!SprawdzKodKontrolny(stamp, rok, okres, typ, wersja, idQv))
        return;
    // Gathers the name of every part that disagrees, so one message lists them all: a code with
    // another year and version gives " rok wersja ".
    QString rozne;
    if (rok != SprawQV::Tekst(s, "ROK"))
        rozne += QStringLiteral(" rok ");
    if (okres != SprawQV::Tekst(s, "OKRES"))
        rozne += QStringLiteral("kwartal ");
    // Unlike the typed code, the type is compared without regard to letter case, so "rb30" and
    // "RB30" count as the same.
    if (typ.compare(SprawQV::Tekst(s, "TYPSPR"), Qt::CaseInsensitive) != 0)
        rozne += QStringLiteral("typ spr. ");
    if (wersja != SprawQV::Wartosc(s, "WERSJA").toInt())
        rozne += QStringLiteral("wersja ");
    if (idQv != SprawQV::Wartosc(s, "ID_QV").toInt())
        rozne += QStringLiteral("ID qv ");
    if (!rozne.isEmpty()) {
        PokazKomunikat(QStringLiteral("Błąd - nieprawidłowy znacznik (") + rozne + u')', 0x2);
        return;
    }
    // Taken as typed, without trimming, and compared exactly, because capital and small letters
    // are distinct in the code.
    const QString wpisany = eTestZn->text();
    if (wpisany == stamp) {
        PokazKomunikat(QStringLiteral("Znacznik poprawny"), 0x4);
        // A spacer line and the report's type name go first, so the verified code can be matched
        // with its report in the log.
        m_log(QStringLiteral(" "));
        m_log(SprawQV::Tekst(s, "NazwasLook"));
        m_log(QStringLiteral("      Znacznik zweryfikowany: ") + wpisany);
        return;
    }
    PokazKomunikat(QStringLiteral("Znacznik nie jest poprawny. Sprawdź, czy dokładnie przepisano znacznik (szczególnie DUŻE i małe "
                                  "litery ze znacznika na wydruku sprawozdania) i spróbuj ponownie."),
                   0x2);
    m_log(QStringLiteral("  "));
    m_log(QStringLiteral("      Znacznik nie jest poprawny. Sprawdź, czy dokładnie przepisano znacznik"));
    m_log(QStringLiteral("      (szczególnie DUŻE i małe litery ze znacznika na wydruku sprawozdania) "));
    m_log(QStringLiteral("      i spróbuj ponownie."));
}

void TfrmSpraw::CoZrobic()
{
    ShowHelp(QStringLiteral("KorQV"), false);
}
