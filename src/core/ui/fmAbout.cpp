/*
 * Builds the About window in code and runs it modally. PokazOProgramie is the way in: it
 * constructs the form under a wait cursor, shows it until it is closed and then destroys it. The
 * database version and the program's date arrive as ready texts, while the program's own version
 * is read from the application object. Both link labels and a double click on the icon end in
 * win::openWithDesktop.
 */
#include "fmAbout.h"

#include "core/data/dmMainQV.h"

#include "platform/win/DesktopOpen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVersionNumber>

#include <memory>

namespace {
QLabel* Odnosnik(const QString& tekst, const QString& adres, QWidget* rodzic)
{
    // Both parts are escaped because the label reads them as HTML: an "&" in an address or a "<"
    // in the text would otherwise be taken as markup.
    auto* etykieta = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(adres.toHtmlEscaped(), tekst.toHtmlEscaped()), rodzic);
    etykieta->setTextFormat(Qt::RichText);
    etykieta->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel emits linkActivated only while its openExternalLinks is off, which is the default.
    // The label is also the connection's context, so the link's handler goes away with it.
    QObject::connect(etykieta, &QLabel::linkActivated, etykieta, [](const QString& link) { win::openWithDesktop(link); });
    return etykieta;
}
} // namespace

QString WersjaPliku()
{
    const QVersionNumber wersja = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QString::asprintf("%d.%d.%d.%d", wersja.segmentAt(0), wersja.segmentAt(1), wersja.segmentAt(2),
                             wersja.segmentAt(3));
}

QString TAboutForm::AdresPortalu()
{
    return QStringLiteral("https://www.wendral.example/");
}

QString TAboutForm::AdresFirmy()
{
    return QStringLiteral("https://firma.wendral.example/");
}

TAboutForm::TAboutForm(const QString& wersjaBazy, const QString& dataWersjiProgramu, QWidget* parent)
    : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("O programie ..."));

    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    m_ikona = new QLabel(this);
    m_ikona->setObjectName(QStringLiteral("ProgramIcon"));
    m_ikona->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    // The filter lets the form see the icon's double click without a QLabel subclass. It is
    // installed after m_ikona is assigned, as eventFilter compares with that pointer.
    m_ikona->installEventFilter(this);
    gora->addWidget(m_ikona);

    auto* opis = new QVBoxLayout;
    auto* produkt = new QLabel(QStringLiteral("Teravo"), this);
    produkt->setObjectName(QStringLiteral("ProductName"));
    QFont gruba = produkt->font();
    gruba.setBold(true);
    produkt->setFont(gruba);
    opis->addWidget(produkt);
    opis->addWidget(new QLabel(QStringLiteral("System sprawozdawczości\nbudżetowej\nSprawozdania jednostkowe"), this));
    gora->addLayout(opis);
    uklad->addLayout(gora);

    auto* autorzy = new QFrame(this);
    autorzy->setObjectName(QStringLiteral("Panel1"));
    autorzy->setFrameShape(QFrame::StyledPanel);
    auto* ukladAutorow = new QVBoxLayout(autorzy);
    ukladAutorow->addWidget(new QLabel(QStringLiteral("Zespół programistów firmy Wendral"), autorzy));
    uklad->addWidget(autorzy);

    auto* firma = Odnosnik(QStringLiteral("Wendral"), AdresFirmy(), this);
    firma->setObjectName(QStringLiteral("lblFirma"));
    uklad->addWidget(firma);
    auto* portal = Odnosnik(AdresPortalu(), AdresPortalu(), this);
    portal->setObjectName(QStringLiteral("lblPortal"));
    uklad->addWidget(portal);

    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(new QLabel(QStringLiteral("Wersja"), this));
    m_wersja = new QLabel(this);
    m_wersja->setObjectName(QStringLiteral("lblWersjaTekst"));
    m_wersja->setText(WersjaPliku() + (TdtmMainQV::JestInterbase() ? QStringLiteral("/i") : QStringLiteral("/p")) +
                      QStringLiteral("\n") + QStringLiteral("Baza: ") + wersjaBazy + QStringLiteral("\n") +
                      QStringLiteral("(") + dataWersjiProgramu + QStringLiteral(")"));
    wiersz->addWidget(m_wersja);
    uklad->addLayout(wiersz);

    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    przyciski->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    uklad->addWidget(przyciski);
}

bool TAboutForm::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt == m_ikona && zdarzenie->type() == QEvent::MouseButtonDblClick) {
        win::openWithDesktop(AdresPortalu());
        // The double click ends here; other events go on to the base class.
        return true;
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

void PokazOProgramie(const QString& wersjaBazy, const QString& dataWersjiProgramu, QWidget* parent)
{
    // Override cursors form a stack, so this call needs exactly one restore on either path, the
    // throwing one included; otherwise the whole program would keep the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<TAboutForm> okno;
    try {
        okno = std::make_unique<TAboutForm>(wersjaBazy, dataWersjiProgramu, parent);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Restored before exec(), which returns only when the window closes: the user would otherwise
    // work in it under the wait cursor.
    QApplication::restoreOverrideCursor();
    okno->exec();
}
