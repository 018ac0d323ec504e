/*
 * Turns errors into a log entry and a message for the user. ReportError serves code that has
 * caught an exception, HandleException serves exceptions that escaped an event handler; both
 * collect the program's state through the helpers above the class and pass the text to
 * WriteErrorLog, which adds time, system and memory data and appends it to the file. WriteErrorLog
 * throws on failure, and its two callers catch that and show a warning holding the details
 * instead. The log path, user name, comment and active flag are shared by all reports, and the
 * path can change while an entry is written.
 */
#include "core/errors/Appex.h"

#include "core/services/TekstyKwoty.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/RejestrModulow.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Memory.h"
#include "platform/os/SystemName.h"
#include "platform/text/OsNames.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QVariant>
#include <QWidget>


namespace {

// Line breaks of the log's own lines; the messages keep the line breaks they were given.
const QString L = QStringLiteral("\n");
const QString CRLF = QStringLiteral("\r\n");

// The class name stands in for an empty object name, so each listed object has a label. The
// pointer must not be null.
QString NazwaObiektu(const QObject* obiekt)
{
    const QString nazwa = obiekt->objectName();
    return nazwa.isEmpty() ? QString::fromLatin1(obiekt->metaObject()->className()) : nazwa;
}

// The system does not change while the program runs: its line is made once.
QString LiniaSystemu()
{
    static const QString linia = [] {
        const os::SystemName u = os::systemName();
        if (!u.known)
            return QStringLiteral("O/S: ???");
        const QString wydanie = QString::fromLocal8Bit(u.release);
        // Release "10.0.19045" gives version "10.0" and build "19045"; "6.5.0-14-generic" gives
        // "6.5" and "0-14-generic". A release that does not start with two numbers is written
        // whole as the version, with an empty build.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)\\.?(.*)$")).match(wydanie);
        const QString wersja = m.hasMatch() ? m.captured(1) + QLatin1Char('.') + m.captured(2) : wydanie;
        const QString kompilacja = m.hasMatch() ? m.captured(3) : QString();
        return QStringLiteral("O/S: ") + QString::fromLocal8Bit(u.name) + QStringLiteral(" ver. ") + wersja
               + QStringLiteral(" build ") + kompilacja + QLatin1Char(' ') + QString::fromLocal8Bit(u.version);
    }();
    return linia;
}

// The space free for the program on the drive of the current folder, in MiB, read at each entry;
// -1 B when it cannot be read.
double WolneMiejsceMiB()
{
    const QStorageInfo dysk(QDir::currentPath());
    // The -1 B of an unreadable drive is so small in MiB that it rounds to zero at the one decimal
    // of the entry.
    return double(dysk.isValid() ? dysk.bytesAvailable() : -1) / 1048576.0;
}

// The machine's memory in MiB.
struct Pamiec {
    double dostepna = 0, calkowita = 0, wolnaWymiany = 0;
};

Pamiec OdczytajPamiec()
{
    const os::MemoryFigures pamiec = os::memoryFigures();
    // 1048576 is 1024 * 1024, so 8589934592 bytes become 8192.0; the figures labelled MB in the
    // entry are counted this way.
    return {double(pamiec.availableBytes) / 1048576.0, double(pamiec.totalBytes) / 1048576.0,
            double(pamiec.swapFreeBytes) / 1048576.0};
}

// Names "a" and "b" give the heading followed by " a, b"; an empty list leaves the heading alone.
QString Wyliczenie(const QString& naglowek, const QStringList& nazwy)
{
    QString tekst = naglowek;
    for (qsizetype i = 0; i < nazwy.size(); ++i)
        tekst += (i == 0 ? QStringLiteral(" ") : QStringLiteral(", ")) + nazwy.at(i);
    return tekst;
}

QStringList NazwyOkien()
{
    QStringList nazwy;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // windowType() drops the other window flags, so plain equality works. Popups, tooltips and
        // hidden windows stay out of the list.
        const Qt::WindowType typ = w->windowType();
        if (w->isVisible() && (typ == Qt::Window || typ == Qt::Dialog))
            nazwy.append(NazwaObiektu(w));
    }
    return nazwy;
}

QStringList NazwyModulow()
{
    QStringList nazwy;
    for (QObject* modul : RejestrModulow::Moduly())
        nazwy.append(NazwaObiektu(modul));
    return nazwy;
}

// The names of the widget's parents, from the nearest outward.
QStringList NazwyRodzicow(const QWidget* w)
{
    QStringList nazwy;
    // parentWidget() also crosses window borders, so for a dialog this continues into the window
    // that owns it.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        nazwy.append(NazwaObiektu(p));
    return nazwy;
}

// Describes the widget with the focus or, when there is none, the active window. If something
// throws halfway, the text built so far is still returned.
QString TekstAktywnejKontrolki()
{
    QString tekst;
    try {
        if (const QWidget* kontrolka = QApplication::focusWidget()) {
            tekst = QStringLiteral("Active control: ") + NazwaObiektu(kontrolka);
            const QWidget* okno = kontrolka->window();
            // window() returns the widget itself when it is a window. Such a control has no
            // enclosing form to name, so its QObject parent is given instead, if it has one.
            if (okno != kontrolka) {
                tekst += QStringLiteral(" (owner/parent: ") + NazwaObiektu(okno);
                for (const QString& nazwa : NazwyRodzicow(okno))
                    tekst += QStringLiteral(", ") + nazwa;
                tekst += QStringLiteral(")");
            } else if (const QObject* wlasciciel = kontrolka->parent()) {
                tekst += QStringLiteral(" (owner: ") + NazwaObiektu(wlasciciel) + QStringLiteral(")");
            }
        } else if (const QWidget* okno = QApplication::activeWindow()) {
            tekst = QStringLiteral("Active form: ") + NazwaObiektu(okno);
            const QStringList rodzice = NazwyRodzicow(okno);
            if (!rodzice.isEmpty())
                tekst += QStringLiteral(" (parent: ") + rodzice.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
    } catch (...) {
    }
    return tekst;
}

// Windows, data modules and the active control: the start of every report.
QString TekstStanuProgramu()
{
    // Each section has its own try block, so a failure in one costs only that section and the
    // report goes on. The text ends with a line break, which lets callers add their next line
    // directly.
    QString tekst;
    try {
        tekst = Wyliczenie(QStringLiteral("Created forms:"), NazwyOkien());
    } catch (...) {
    }
    tekst += L;
    try {
        tekst += Wyliczenie(QStringLiteral("Created modules:"), NazwyModulow());
    } catch (...) {
    }
    return tekst + L + TekstAktywnejKontrolki() + L;
}

QString TekstWyjatkuDoLogu(std::exception_ptr wyjatek)
{
    const OpisWyjatku opis = OpiszWyjatek(wyjatek);
    // Without a class name there is nothing to describe, and the report goes on without an error
    // line.
    if (opis.klasa.isEmpty())
        return QString();
    QString tekst = QStringLiteral("Error.") + opis.klasa + QStringLiteral(": ") + opis.tekst;
    if (opis.bladSilnika)
        tekst += L + QStringLiteral("ErrorCode: ") + opis.kodBledu;
    return tekst;
}

// Typing errors in data entry come from grids, their in-place editors and data-bound edits:
// they are shown but not logged. Field binders mark their widgets with the property "dataAware".
bool JestKontrolkaDanych(const QObject* obiekt)
{
    // The search starts at the object itself and climbs through its parents, so an editor placed
    // inside a grid is recognised by the grid. A null object gives false, which means an error
    // without a sender is logged.
    for (const QObject* o = obiekt; o; o = o->parent())
        if (qobject_cast<const QAbstractItemView*>(o) || o->property("dataAware").toBool())
            return true;
    return false;
}

QString BladSystemu(const QString& plik, const std::string& przyczyna)
{
    return plik + QStringLiteral(": ") + QString::fromLocal8Bit(przyczyna);
}

} // namespace

TAppException::TAppException(QObject* owner) : QObject(owner)
{
    m_active = true;
    // This default has no folder, so unless SetErrorLog supplies a path with one, the first entry
    // moves the log to ZapasowyErrorLog.
    if (m_errorLog.isEmpty())
        m_errorLog = QStringLiteral("except.log");
}

// The path is stored unchecked; WriteErrorLog tests its folder at each entry.
void TAppException::SetErrorLog(const QString& plik)
{
    if (m_errorLog != plik)
        m_errorLog = plik;
}

void TAppException::SetUserName(const QString& uzytkownik)
{
    if (m_userName != uzytkownik)
        m_userName = uzytkownik;
}

void TAppException::SetComment(const QString& komentarz)
{
    if (m_comment != komentarz)
        m_comment = komentarz;
}

void TAppException::SetActive(bool aktywny)
{
    if (m_active != aktywny)
        m_active = aktywny;
}

QString TAppException::ZapasowyErrorLog()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // mkpath also succeeds when the folder already exists, so this throws only when no location is
    // known or the folder cannot be created.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw Exception(QStringLiteral("Brak folderu dla pliku except.log: ") + folder);
    return folder + QStringLiteral("/except.log");
}

void TAppException::WriteErrorLog(const QString& raport)
{
    // A bare file name or a missing folder switches to the fallback file. The new path is kept in
    // m_errorLog, so later entries follow it and the warnings name the file really used.
    if (!m_errorLog.contains(QLatin1Char('/')) || !QFileInfo(QFileInfo(m_errorLog).path()).isDir())
        m_errorLog = ZapasowyErrorLog();

    // The clock is read once, so the date and time of an entry cannot fall on different sides of
    // midnight.
    const QDateTime teraz = QDateTime::currentDateTime();
    const Pamiec pamiec = OdczytajPamiec();

    // Entries of several computers meet in one file: each is dated the same Polish way.
    QString wpis = L + DataPolska(teraz.date()) + QLatin1Char(' ') + CzasPolski(teraz.time()) + L;
    wpis += LiniaSystemu() + L;
    wpis += QString::asprintf("RAM: %.1f MB/%.1f MB", pamiec.dostepna, pamiec.calkowita) + L;
    wpis += QString::asprintf("SWAP: %.1f MB", pamiec.wolnaWymiany) + L;
    wpis += QString::asprintf("HDD: %.1f MB", WolneMiejsceMiB()) + L;
    wpis += L + QStringLiteral("Program: ") + QCoreApplication::applicationFilePath() + L;
    if (!m_comment.isEmpty())
        wpis += QStringLiteral("Info: ") + m_comment + L;
    if (!m_userName.isEmpty())
        wpis += QStringLiteral("User: ") + m_userName + L;
    wpis += raport + L + QString(20, QLatin1Char('-')) + L;

    // Several computers append to one log: one write() of a file opened for appending keeps
    // each entry whole.
    const QByteArray dane = wpis.toUtf8();
    const os::AppendResult zapis = os::appendWhole(text::osPath(m_errorLog), dane.constData(), std::size_t(dane.size()));
    if (!zapis.error.empty())
        throw Exception(BladSystemu(m_errorLog, zapis.error));
    const std::int64_t zapisane = zapis.written;
    // Both sides count UTF-8 bytes, not characters: "ł" counts as 2. After a short write the part
    // already in the file stays there, and the caller learns of it through the exception.
    if (zapisane != dane.size())
        throw Exception(m_errorLog + QStringLiteral(": zapisano tylko część wpisu"));
}

void TAppException::ReportError(const QString& info, const QString& komunikat, const QString& funkcja)
{
    // Taken before the try block, because in the catch block below the current exception is the
    // one that broke the reporting. Outside a catch block this is null.
    const std::exception_ptr wyjatek = std::current_exception();
    try {
        // Turning the reporter off stops only the log; the message is still shown.
        if (m_active) {
            QString raport = TekstStanuProgramu();
            if (!funkcja.isEmpty())
                raport += QStringLiteral("Function: ") + funkcja + L;
            raport += TekstWyjatkuDoLogu(wyjatek);
            if (!info.isEmpty())
                raport += L + QStringLiteral("(") + info + QStringLiteral(")");
            if (!komunikat.isEmpty())
                raport += L + QStringLiteral("MessageDlg: ") + L + QLatin1Char('"') + komunikat + QLatin1Char('"');
            WriteErrorLog(raport);
        }
        // The message follows the log entry. If writing fails this line is skipped, and the
        // warning below carries the message text instead.
        if (!komunikat.isEmpty())
            PokazKomunikat(komunikat, 0x12);
    } catch (...) {
        const QString przyczyna = TekstWyjatku(std::current_exception());
        QString tekst = QStringLiteral("Uwaga: nie powiodła się próba zapisu treści wyjątku/błędu");
        // The + operators bind before ?:, so the whole chain from the colon to the last CRLF
        // belongs to the second branch; without a message only a space is added.
        tekst += komunikat.isEmpty() ? QStringLiteral(" ") : QStringLiteral(": ") + CRLF + komunikat + CRLF + CRLF;
        tekst += QStringLiteral("do pliku: ") + CRLF + m_errorLog + CRLF + CRLF + QStringLiteral("z powodu błędu: ")
                 + CRLF + przyczyna;
        // A failing message box must not throw into the catch block that called ReportError.
        try {
            PokazKomunikat(tekst, 0x4002);
        } catch (...) {
        }
    }
}

void TAppException::HandleException(QObject* sender, std::exception_ptr wyjatek)
{
    // Declared outside the try block so that the catch block can show whatever was collected
    // before the failure.
    QString raport;
    try {
        // An error from a data entry control skips the log but still reaches the user through the
        // message below.
        if (m_active && !JestKontrolkaDanych(sender)) {
            raport = TekstStanuProgramu();
            if (sender)
                raport += (sender->objectName().isEmpty()
                               ? QStringLiteral("Sender.ClassName: ") + QString::fromLatin1(sender->metaObject()->className())
                               : QStringLiteral("Sender.Name: ") + sender->objectName())
                          + L;
            raport += TekstWyjatkuDoLogu(wyjatek);
            WriteErrorLog(raport);
        }
        PokazKomunikat(TekstWyjatku(wyjatek), 0x2);
    } catch (...) {
        // The warning includes the report itself, since the log may not have received it.
        // TekstWyjatku here describes the failure of the reporting, while the original error
        // appears in raport if it had been added by then.
        const QString tekst = QStringLiteral("Wystąpił błąd: ") + CRLF + raport + CRLF + CRLF
                              + QStringLiteral("Uwaga: nie powiodła się próba zapisu treści tego błędu do pliku: ")
                              + CRLF + m_errorLog + CRLF + CRLF + QStringLiteral("z powodu błędu: ") + CRLF
                              + TekstWyjatku(std::current_exception());
        try {
            PokazKomunikat(tekst, 0x2);
        } catch (...) {
        }
    }
}
