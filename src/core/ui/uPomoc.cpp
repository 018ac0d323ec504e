/*
 * Turns a help topic into a page of the manual's folder and shows it in a single window that is
 * reused while it exists. ShowHelp first checks that the folder is there, lets AdresTematuPomocy
 * build the page's path, falls back to the contents page and passes the result to the window. The
 * folder and the window pointer are shared by the free functions.
 */
#include "core/ui/uPomoc.h"

#include "core/ui/PokazKomunikat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

// Until the start sets it: the manual in the data folder beside the program.
std::optional<QString> g_sciezka;
// Turns null by itself when the closed window is deleted (WA_DeleteOnClose), so the next ShowHelp
// builds a new one.
QPointer<TOknoPomocy> g_oknoPomocy;

// The contents page that opens the manual as a whole.
const QString StronaSpisu = QStringLiteral("index.html");

} // namespace

TOknoPomocy::TOknoPomocy(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A window beside the program's own: left open, it must not keep the program running once the
    // main window is closed (it closes at the program's end).
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Pomoc"));
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    Przegladarka = new QTextBrowser(this);
    Przegladarka->setOpenLinks(true);
    Przegladarka->setOpenExternalLinks(false);
    uklad->addWidget(Przegladarka);
    resize(720, 560);
}

void TOknoPomocy::Pokaz(const QString& strona)
{
    Przegladarka->setSource(QUrl::fromLocalFile(strona));
    show();
    raise();
    activateWindow();
}

void UstawPlikPomocy(const QString& sciezka)
{
    g_sciezka = sciezka;
}

QString PlikPomocy()
{
    // The default needs the application object for its path; without one the result is empty.
    if (!g_sciezka && QCoreApplication::instance())
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/help"));
    return g_sciezka.value_or(QString());
}

QString AdresTematuPomocy(const QString& topic, bool stripNumbering)
{
    QString temat = topic;
    // A "/" left in would be read as a subfolder: "A/B" looks for "A B.html".
    temat.replace(u'"', u' ').replace(u'/', u' ');
    if (stripNumbering) {
        qsizetype i = 0;
        while (i < temat.size() && (temat[i].isDigit() || temat[i] == u'.' || temat[i] == u' '))
            ++i;
        temat.remove(0, i);
    }
    return QDir(PlikPomocy()).filePath(temat.isEmpty() ? StronaSpisu : temat + QStringLiteral(".html"));
}

void ShowHelp(const QString& topic, bool stripNumbering)
{
    const QString katalog = PlikPomocy();
    if (katalog.isEmpty() || !QFileInfo(katalog).isDir()) {
        PokazKomunikat(QStringLiteral("Brak zainstalowanego HTML Help"));
        return;
    }
    QString strona = AdresTematuPomocy(topic, stripNumbering);
    if (!QFileInfo::exists(strona))
        strona = QDir(katalog).filePath(StronaSpisu);
    if (!g_oknoPomocy) {
        g_oknoPomocy = new TOknoPomocy;
        // A static initializer runs once per process, so windows opened later do not connect the
        // handler again.
        static const bool zamykanie = [] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QObject::connect(app, &QCoreApplication::aboutToQuit, &ZakonczPomoc);
            return true;
        }();
        Q_UNUSED(zamykanie);
    }
    g_oknoPomocy->Pokaz(strona);
}

TOknoPomocy* OknoPomocy()
{
    return g_oknoPomocy.data();
}

void ZakonczPomoc()
{
    if (g_oknoPomocy)
        g_oknoPomocy->close();
    // Empty, not unset: PlikPomocy then returns an empty path instead of falling back to its
    // default.
    g_sciezka = QString();
}
