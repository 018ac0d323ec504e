/*
 * Shows and edits four fields of a report's header row in a modal dialog: the remarks, a flag for
 * correction, who corrected and the deadline. The constructor fills the editors from the current
 * row, and ZapiszDoNaglowka carries them back in one edit and post. PokazMetke ties the two
 * together around exec, so the same row must stay current while the dialog is open.
 */
#include "framework/forms/FrmMetka.h"

#include "framework/forms/uInpWspolneQVBiezacy.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/services/TekstyKwoty.h"

#include "platform/db/datasets/DataSet.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The date edit's lowest date stands for an empty DOKIEDY.
const QDate kBrakDaty(1900, 1, 1);

} // namespace

TFrmMetka::TFrmMetka(db::DataSet& naglowek, bool edycja, QWidget* parent)
    : ui::Dialog(parent), m_naglowek(naglowek), m_edycja(edycja)
{
    setObjectName(QStringLiteral("FrmMetka"));
    setWindowTitle(QStringLiteral("Dodatkowe informacje do sprawozdania"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(new QLabel(QStringLiteral("Uwagi do sprawozdania"), this));
    MemoUwagi = new QPlainTextEdit(this);
    MemoUwagi->setObjectName(QStringLiteral("MemoUwagi"));
    uklad->addWidget(MemoUwagi);
    CbDoPoprawki = new QCheckBox(QStringLiteral("Do &poprawki"), this);
    CbDoPoprawki->setObjectName(QStringLiteral("CbDoPoprawki"));
    uklad->addWidget(CbDoPoprawki);
    auto* formularz = new QFormLayout;
    EdKtoPoprawial = new QLineEdit(this);
    EdKtoPoprawial->setObjectName(QStringLiteral("EdKtoPoprawial"));
    auto* lblKto = new QLabel(QStringLiteral("&Kto poprawiał"), this);
    lblKto->setBuddy(EdKtoPoprawial);
    formularz->addRow(lblKto, EdKtoPoprawial);
    EdDoKiedy = new QDateEdit(this);
    EdDoKiedy->setObjectName(QStringLiteral("EdDoKiedy"));
    EdDoKiedy->setDisplayFormat(kFormatDatyPolskiej);
    EdDoKiedy->setMinimumDate(kBrakDaty);
    // Qt shows this text in place of the minimum date, so 1900-01-01 looks blank. It has to be a
    // blank and not an empty string, which would turn the feature off.
    EdDoKiedy->setSpecialValueText(QStringLiteral(" "));
    EdDoKiedy->setCalendarPopup(true);
    EdDoKiedy->calendarWidget()->setWindowTitle(QStringLiteral("Wybierz datę?"));
    auto* lblDoKiedy = new QLabel(QStringLiteral("&Do kiedy"), this);
    lblDoKiedy->setBuddy(EdDoKiedy);
    formularz->addRow(lblDoKiedy, EdDoKiedy);
    uklad->addLayout(formularz);
    BtnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    BtnZamknij->setObjectName(QStringLiteral("BtnZamknij"));
    uklad->addWidget(BtnZamknij, 0, Qt::AlignHCenter);
    // PokazMetke does not look at the dialog's result, so closing with Esc stores the editors just
    // as this button does.
    connect(BtnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    const auto pole = [this](const char* nazwa) -> db::Field& { return m_naglowek.FieldByName(QString::fromLatin1(nazwa)); };
    MemoUwagi->setPlainText(pole("UWAGI").AsString());
    // Just "T" ticks the box; an empty field or other text leaves it clear, and saving then writes
    // "N".
    CbDoPoprawki->setChecked(pole("DOPOPR").AsString().trimmed() == QLatin1String("T"));
    EdKtoPoprawial->setText(pole("KTOPOPR").AsString());
    const QDate doKiedy = pole("DOKIEDY").AsDate();
    EdDoKiedy->setDate(doKiedy.isValid() ? doKiedy : kBrakDaty);

    MemoUwagi->setReadOnly(!m_edycja);
    CbDoPoprawki->setEnabled(m_edycja);
    EdKtoPoprawial->setReadOnly(!m_edycja);
    EdDoKiedy->setReadOnly(!m_edycja);
}

TFrmMetka::~TFrmMetka() = default;

void TFrmMetka::ZapiszDoNaglowka()
{
    // A read-only dialog must not touch the row, not even with an edit and post that change
    // nothing.
    if (!m_edycja)
        return;
    inpqv::ZatwierdzEdycje(m_naglowek);
    m_naglowek.Edit();
    m_naglowek.FieldByName(QStringLiteral("UWAGI")).SetAsString(MemoUwagi->toPlainText());
    m_naglowek.FieldByName(QStringLiteral("DOPOPR")).SetAsString(CbDoPoprawki->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
    m_naglowek.FieldByName(QStringLiteral("KTOPOPR")).SetAsString(EdKtoPoprawial->text());
    db::Field& doKiedy = m_naglowek.FieldByName(QStringLiteral("DOKIEDY"));
    // The lowest date goes back as null, so an empty deadline stays empty through load and save; a
    // user who picks 1900-01-01 clears the field as well.
    if (EdDoKiedy->date() == kBrakDaty)
        doKiedy.Clear();
    else
        doKiedy.SetAsDate(EdDoKiedy->date());
    m_naglowek.Post();
}

void PokazMetke(QWidget* okno, bool Edycja)
{
    TFrmMetka metka(inpqv::Naglowek(), Edycja, okno);
    // Puts the dialog's top left corner on the window's; without a window the place is left to Qt.
    if (okno)
        metka.move(okno->mapToGlobal(QPoint(0, 0)));
    metka.exec();
    metka.ZapiszDoNaglowka();
}
