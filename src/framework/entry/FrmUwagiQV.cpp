/*
 * Edits one remark field through a plain memo that is not bound to the table. UstawZrodlo copies
 * the field into the memo, showing the dialog unlocks the table and settles whether typing is
 * allowed, and closing writes the text back, posts it and locks the table again. The source
 * therefore has to be set before the dialog is shown. The m_pokazany flag pairs each unlocking
 * with one restoring, whether the dialog is closed or destroyed while shown.
 */
#include "framework/entry/FrmUwagiQV.h"

#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/dmSprawQV.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The dialog keeps its fixed layout: the description box covers label and memo exactly.
constexpr int kSzerokosc = 633;
constexpr int kWysokoscOpisu = 273;

// The open report is approved for the remark's purpose when its header holds any approval date.
bool SprawozdanieZatwierdzone()
{
    // With no module, or with a header that is closed or empty, the report counts as not approved.
    const TdtmSprawQV* modul = dtmSprawAkt;
    if (!modul || !modul->MemSprawozd->Active() || modul->MemSprawozd->IsEmpty())
        return false;
    return !modul->MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).IsNull();
}

} // namespace

TFrmUwagiQV::TFrmUwagiQV(QWidget* parent)
    : ui::Dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_pole(QStringLiteral("UWAGI"))
{
    setObjectName(QStringLiteral("FrmUwagiQV"));
    setWindowTitle(QStringLiteral("Uwagi do sprawozdania jednostek organizacyjnych"));
    setFixedSize(kSzerokosc, 320);

    LblUwaga = new QLabel(QStringLiteral("Uwaga:"), this);
    LblUwaga->setObjectName(QStringLiteral("LblUwaga"));
    LblUwaga->setGeometry(8, 4, 200, 18);
    MemoUwagi = new QPlainTextEdit(this);
    MemoUwagi->setObjectName(QStringLiteral("MemoUwagi"));
    MemoUwagi->setGeometry(0, 24, kSzerokosc, kWysokoscOpisu - 15);
    LblUwaga->setBuddy(MemoUwagi);

    RichUwagi = new QTextEdit(this);
    RichUwagi->setObjectName(QStringLiteral("RichUwagi"));
    RichUwagi->setReadOnly(true);
    // Both boxes end at the same height: 9 + 273 = 282 here and 24 + 258 = 282 for the memo.
    RichUwagi->setGeometry(0, 9, kSzerokosc, kWysokoscOpisu);
    RichUwagi->hide();

    BtnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    BtnZamknij->setObjectName(QStringLiteral("BtnZamknij"));
    BtnZamknij->setGeometry((kSzerokosc - 90) / 2, 288, 90, 25);
    BtnZamknij->setDefault(true);
    connect(BtnZamknij, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmUwagiQV::~TFrmUwagiQV()
{
    // A dialog destroyed while shown still gives its table back its read-only flag.
    if (m_pokazany)
        FormClose();
}

// A missing source, a closed data set or an unknown field leaves the memo empty. The text is read
// once, so later changes of the record do not reach the memo.
void TFrmUwagiQV::UstawZrodlo(db::DataSource* zrodlo, const QString& pole)
{
    m_zrodlo = zrodlo;
    m_pole = pole;
    db::DataSet* ds = DaneMemo();
    db::Field* f = ds && ds->Active() ? ds->FindField(m_pole) : nullptr;
    MemoUwagi->setPlainText(f ? f->AsString() : QString());
}

db::DataSet* TFrmUwagiQV::DaneMemo() const
{
    return m_zrodlo ? m_zrodlo->dataSet() : nullptr;
}

bool TFrmUwagiQV::TylkoDoOdczytu() const
{
    db::DataSet* ds = DaneMemo();
    // An empty table still has a record to write to while an insert is pending, so only an empty
    // one outside Insert is refused.
    if (!Edycja || SprawozdanieZatwierdzone() || !ds || !ds->Active() ||
        (ds->IsEmpty() && ds->State() != db::DataSetState::Insert))
        return true;
    db::Field* f = ds->FindField(m_pole);
    return !f || f->ReadOnly() || !ds->CanModify();
}

void TFrmUwagiQV::FormShow()
{
    if (m_pokazany)
        return;
    m_pokazany = true;
    if (auto* tabela = qobject_cast<db::MemTable*>(DaneMemo())) {
        m_tabela = tabela;
        // The old state must be read before the flag is cleared, and the flag cleared before
        // TylkoDoOdczytu, which would otherwise find a locked table unmodifiable and lock the memo
        // too.
        m_tabelaTylkoDoOdczytu = !tabela->CanModify();
        tabela->SetReadOnly(false);
    }
    MemoUwagi->setReadOnly(TylkoDoOdczytu());
}

void TFrmUwagiQV::FormClose()
{
    if (!m_pokazany)
        return;
    // Cleared first, so that the destructor does not repeat the work after done.
    m_pokazany = false;
    db::DataSet* ds = DaneMemo();
    try {
        if (ds && !MemoUwagi->isReadOnly()) {
            db::Field& f = ds->FieldByName(m_pole);
            const QString tekst = MemoUwagi->toPlainText();
            // An unchanged text opens no edit. A record already in Edit or Insert keeps that state
            // and only receives the value.
            if (tekst != f.AsString()) {
                if (ds->State() == db::DataSetState::Browse)
                    ds->Edit();
                f.SetAsString(tekst);
            }
        }
        if (m_tabela)
            ZapiszRekord(m_tabela, false, true);
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TFrmUwagiQV.FormClose"), true);
    }
    // Comes after the post, which needs the table writable.
    if (m_tabela)
        m_tabela->SetReadOnly(m_tabelaTylkoDoOdczytu);
    m_tabela = nullptr;
}

void TFrmUwagiQV::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

// The result is not looked at, so a rejected dialog stores its remark just like an accepted one.
void TFrmUwagiQV::done(int result)
{
    FormClose();
    QDialog::done(result);
}
