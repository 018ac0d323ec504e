/*
 * Builds the bottom bar of the entry windows: the buttons, their texts and tooltips, and their
 * order from left to right. The constructor connects no signals and sets no enabled states, so the
 * buttons do nothing until the owner of the bar wires them. Object names repeat the member names,
 * including their case, so a lookup by name must use the same spelling. The warning about saving
 * is not part of the initial tooltips and is added by a separate call.
 */
#include "framework/entry/PasekPrzyciskow.h"

#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// Starts with a separator because it is appended to an existing tooltip; the same text serves as
// the mark that it is already there.
const QString TPasekPrzyciskow::OstrzezenieZapisu = QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !");

namespace {

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tytul, const QString& podpowiedz)
{
    auto* b = new QPushButton(tytul, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setToolTip(podpowiedz);
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter could then
    // press it while the user types in an editor.
    b->setAutoDefault(false);
    return b;
}

QToolButton* Ikona(QWidget* rodzic, const char* nazwa, QStyle::StandardPixmap ikona, const QString& podpowiedz)
{
    auto* b = new QToolButton(rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setIcon(rodzic->style()->standardIcon(ikona));
    b->setToolTip(podpowiedz);
    b->setAutoRaise(false);
    return b;
}

} // namespace

TPasekPrzyciskow::TPasekPrzyciskow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PasekPrzyciskow"));
    // A plain "?": the style's help pixmap is not a question mark on every desktop.
    BtnPomoc = new QToolButton(this);
    BtnPomoc->setObjectName(QStringLiteral("BtnPomoc"));
    BtnPomoc->setText(QStringLiteral("?"));
    BtnPomoc->setToolTip(QStringLiteral("Pomoc"));

    DBNavigator1 = new ui::DataNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    // Only the editing buttons and the refresh are shown; the record-moving ones stay hidden.
    DBNavigator1->setVisibleButtons(ui::NavButton::Edit | ui::NavButton::Post | ui::NavButton::Cancel | ui::NavButton::Refresh);

    btnUsunSpr = Przycisk(this, "btnUsunSpr", QStringLiteral("Usuń"), QStringLiteral("Usuń niewysłane sprawozdanie"));
    BtnKor = Przycisk(this, "BtnKor", QStringLiteral("Korekta"), QStringLiteral("Generuj sprawozdanie korygujące"));
    BtnWeryfikuj = Przycisk(this, "BtnWeryfikuj", QStringLiteral("Weryfikacja"), QStringLiteral("Weryfikacja wprowadzonego sprawozdania"));
    BtnZakoncz = Przycisk(this, "BtnZakoncz", QStringLiteral("Zatwierdź"),
                          QStringLiteral("Zakończenie wprowadzania danych do sprawozdania"));

    BtnView = new ui::DropDownToolButton(QStringLiteral("&Drukuj"), this);
    BtnView->setObjectName(QStringLiteral("BtnView"));
    BtnView->setToolTip(QStringLiteral("Podgląd wydruku sprawozdania"));
    BtnView->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button has two parts: the text triggers the click and the arrow opens a menu. No menu is
    // attached here.
    BtnView->setPopupMode(QToolButton::MenuButtonPopup);

    BtnUwagi = Ikona(this, "BtnUwagi", QStyle::SP_FileDialogContentsView, QStringLiteral("Uwagi ..."));
    BtnMetka = Ikona(this, "BtnMetka", QStyle::SP_FileDialogInfoView, QStringLiteral("Metka sprawozdania ..."));

    btnOtworzSpr = Przycisk(this, "btnOtworzSpr", QStringLiteral("Otwórz"), QString());

    BtnZamknij = new ui::DropDownToolButton(QStringLiteral("&Zamknij"), this);
    BtnZamknij->setObjectName(QStringLiteral("BtnZamknij"));
    BtnZamknij->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnZamknij->setPopupMode(QToolButton::MenuButtonPopup);

    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->addWidget(BtnPomoc);
    uklad->addWidget(DBNavigator1);
    // The order of this list is the order on screen.
    for (QWidget* w : std::initializer_list<QWidget*>{btnUsunSpr, BtnKor, BtnWeryfikuj, BtnZakoncz, BtnView, BtnUwagi, BtnMetka})
        uklad->addWidget(w);
    // The stretch takes the spare width and pushes the two buttons added after it to the right
    // edge.
    uklad->addStretch(1);
    uklad->addWidget(btnOtworzSpr);
    uklad->addWidget(BtnZamknij);
}

TPasekPrzyciskow::~TPasekPrzyciskow() = default;

// May be called repeatedly: a tooltip that already ends with the warning is left alone, so it is
// not added twice. BtnKor, for example, ends up with "Generuj sprawozdanie korygujące - Powoduje
// zapis wprowadzonych zmian do bazy !".
void TPasekPrzyciskow::DopiszOstrzezeniaZapisu()
{
    for (QPushButton* b : {BtnWeryfikuj, BtnKor, BtnZakoncz})
        if (!b->toolTip().endsWith(OstrzezenieZapisu))
            b->setToolTip(b->toolTip() + OstrzezenieZapisu);
}
