/*
 * Drives a spreadsheet session with Excel macro commands sent as text, such as [OPEN("...")].
 * ConnectExcel comes first, because the operations on workbooks, sheets and cells return false or
 * an empty string without a connection. Cell writes pass through PrzedZapisem, which finds out
 * once whether addresses are written with R and C or with W and K; Adres then uses those letters.
 * Wyslij turns a refused command into false, and Wynik turns that false into an abort when the
 * caller asked for one. Workbooks and sheets are looked up in the list of topics the session
 * reports.
 */
#include "fqExcel.h"

#include "FQutilsKontrolki.h"
#include "PokazKomunikat.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/uTekstyFlagi.h"
#include "platform/win/DesktopOpen.h"

#include <QFile>

#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Cuts after the last separator of either kind, so a path mixing both works. With no separator
// both searches give -1, the cut starts at 0 and the whole text is returned; a path ending in a
// separator gives an empty name.
QString NazwaPliku(const QString& plik)
{
    const qsizetype folder = std::max(plik.lastIndexOf(u'\\'), plik.lastIndexOf(u'/'));
    return plik.mid(folder + 1);
}

// Inside a macro's quoted argument a quote is written twice: a"b goes out as a""b. Without this
// the argument would end at the first quote in a path or a text.
QString Cudzyslowy(const QString& tekst)
{
    return QString(tekst).replace(u'"', QLatin1String("\"\""));
}

QString TakNie(bool wartosc)
{
    return wartosc ? QStringLiteral("true") : QStringLiteral("false");
}

QString WyjasnienieBleduPolaczenia()
{
    return QStringLiteral("Nie udało się nawiązać połączenia z programem \"Microsoft Excel\".") + CRLF + CRLF
        + QStringLiteral("(Program do działania wymaga zainstalowania w systemie")
        + QStringLiteral(" operacyjnym \"Windows\" programu \"Microsoft Excel\" w wersji \"2003\"")
        + QStringLiteral(" lub starszej - wersja \"2007\" (i ew. nowsze) nie jest aktualnie obsługiwana.") + CRLF
        + QStringLiteral(" Jeśli program \"MS-Excel\" jest zainstalowany, proszę go zamknąć i spróbować ponownie,")
        + QStringLiteral(" lub proszę samodzielnie uruchomić program Excel i wówczas spróbować ponownie)");
}

} // namespace

// The opener belongs to xlsx::Session as a whole, not to this object, so it is set only when none
// is present; one installed earlier is kept.
TfqExcel::TfqExcel(QObject* owner) : QObject(owner)
{
    // The workbooks saved while the program ran are shown by the desktop's program when it quits.
    if (!xlsx::Session::hasOpener())
        xlsx::Session::setOpener([](const QString& plik) { return win::openLocalFile(plik); });
}

TfqExcel::~TfqExcel() = default;

// Thrown as Exception because Wyslij catches exactly that type and answers false; methods that
// call executeMacro directly report it in their own catch block.
void TfqExcel::commandRefused(const QString& polecenie)
{
    throw Exception(refusalMessage(polecenie));
}

// Writes a width in fixed scientific form, rounded to four decimals, with a sign position and a
// four-digit exponent: 14 becomes " 1.40000000000000E+0001" and -8.5 becomes
// "-8.50000000000000E+0000". QString::number writes a point whatever the system's locale, so the
// command does not depend on regional settings.
QString TfqExcel::TekstSzerokosci(double szerokosc)
{
    const double wartosc = std::round(szerokosc * 10000.0) / 10000.0;
    QString tekst = QString::number(std::fabs(wartosc), 'E', 14); // "1.40000000000000E+01"
    const qsizetype e = tekst.indexOf(u'E');
    const QChar znak = tekst.at(e + 1);
    // Skips the E and its sign and pads the digits on the left, so 01 becomes 0001.
    const QString wykladnik = tekst.mid(e + 2).rightJustified(4, u'0');
    tekst = tekst.left(e + 1) + znak + wykladnik;
    // The sign comes from the rounded value: -0.00001 rounds to zero, which is not below zero, and
    // so gets a space.
    return (wartosc < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + tekst;
}

QString TfqExcel::Adres(int wiersz, int kolumna) const
{
    return xlsx::rowCol(wiersz, kolumna, rowLetter(), colLetter());
}

// For commands whose refusal is an ordinary answer. Only Exception is caught; other types pass
// through to the caller.
bool TfqExcel::Wyslij(const QString& polecenie)
{
    try {
        return executeMacro(polecenie);
    } catch (const Exception&) {
        return false;
    }
}

// Common ending of the operations with a przerwij parameter: a failure either comes back as false
// or, when przerwij is set, raises an abort with an empty message.
bool TfqExcel::Wynik(bool ok, bool przerwij)
{
    if (!ok && przerwij)
        RaiseAbort(QString());
    return ok;
}

// An exception while connecting is reported at once, whatever wyjasnij says; the parameter governs
// only the explanation shown afterwards. That message waits until the cursor object's scope has
// ended.
bool TfqExcel::ConnectExcel(bool wyjasnij)
{
    bool polaczony = false;
    {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        try {
            polaczony = connectToProgram();
        } catch (...) {
            ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie łączenia z programem Ms-Excel."),
                               QStringLiteral("TfqExcel.ConnectExcel"));
            polaczony = false;
        }
    }
    if (!polaczony && wyjasnij)
        PokazKomunikat(WyjasnienieBleduPolaczenia(), 0x12);
    return polaczony;
}

void TfqExcel::ZamknijExcel(bool zakoncz)
{
    if (!Polaczony())
        return;
    try {
        // Quitting must come before disconnecting, since ZamknijExcela does nothing without a
        // connection. Its answer is not checked: the session is disconnected even if the program
        // refused to quit.
        if (zakoncz)
            ZamknijExcela();
        disconnectFromProgram();
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie rozłączania z programem Ms-Excel."),
                           QStringLiteral("TfqExcel.ZamknijExcel"));
    }
}

bool TfqExcel::Polaczony() const
{
    return connected();
}

// Takes the workbook name from between the brackets of each topic: "[Raport.xls]Dane" gives
// "Raport.xls". A workbook with several sheets has several topics, hence the check for duplicates;
// topics without brackets and names containing a colon are left out.
QStringList TfqExcel::ListaOtwartychPlikow() const
{
    QStringList lista;
    for (const QString& temat : systemTopics()) {
        const qsizetype od = temat.indexOf(u'[');
        const qsizetype doZnaku = temat.indexOf(u']', od + 1);
        if (od < 0 || doZnaku < 0)
            continue;
        const QString nazwa = temat.mid(od + 1, doZnaku - od - 1);
        if (!nazwa.contains(u':') && !lista.contains(nazwa))
            lista.append(nazwa);
    }
    return lista;
}

// The sheet name is what follows the closing bracket: "[Raport.xls]Dane" gives "Dane". The
// workbook must match in full, but without regard to case.
QStringList TfqExcel::ListaArkuszy(const QString& skoroszyt) const
{
    QStringList lista;
    for (const QString& temat : systemTopics()) {
        const qsizetype od = temat.indexOf(u'[');
        const qsizetype doZnaku = temat.indexOf(u']', od + 1);
        if (od < 0 || doZnaku < 0)
            continue;
        if (temat.mid(od + 1, doZnaku - od - 1).compare(skoroszyt, Qt::CaseInsensitive) != 0)
            continue;
        const QString arkusz = temat.mid(doZnaku + 1);
        if (!lista.contains(arkusz))
            lista.append(arkusz);
    }
    return lista;
}

// Tries to go to the first cell in each notation and keeps the letters the program accepts: R and
// C first, then W and K. If both are refused, the letters already set get a last try. A successful
// attempt moves the selection to that cell.
bool TfqExcel::WykryjNotacjeR1C1()
{
    if (!Polaczony())
        return false;
    // Refusals are expected while trying, so errors are ignored for the duration and the caller's
    // setting is put back at the end.
    const bool pomijaj = ignoreErrors();
    setIgnoreErrors(true);
    bool ok = false;
    followSelection();
    if (Wyslij(QStringLiteral("[FORMULA.GOTO(\"R1C1\")]"))) {
        setLetters(u'R', u'C');
        ok = true;
    } else if (Wyslij(QStringLiteral("[FORMULA.GOTO(\"W1K1\")]"))) {
        setLetters(u'W', u'K');
        ok = true;
    } else {
        ok = Wyslij(QStringLiteral("[FORMULA.GOTO(\"") + Adres(1, 1) + QStringLiteral("\")]"));
    }
    setIgnoreErrors(pomijaj);
    return ok;
}

// Only success is remembered: after a failed detection the next write tries again, while later
// writes skip the search and the jump to the first cell that comes with it.
bool TfqExcel::PrzedZapisem()
{
    if (m_notacjaWykryta)
        return true;
    followSelection();
    m_notacjaWykryta = WykryjNotacjeR1C1();
    return m_notacjaWykryta;
}

// Compares file names only, without folders, because Excel does not keep two workbooks of the same
// name open. An open D:\b\Raport.xls therefore counts as a match for C:\a\Raport.xls. An error
// while reading the list is reported and answered with false.
bool TfqExcel::JestOtwarty(const QString& plik)
{
    if (!Polaczony())
        return false;
    try {
        const QString nazwa = NazwaPliku(plik);
        for (const QString& skoroszyt : ListaOtwartychPlikow())
            if (skoroszyt.compare(nazwa, Qt::CaseInsensitive) == 0)
                return true;
    } catch (...) {
        ZglosBladSzczegoly(QString(),
                           QStringLiteral("Błąd w trakcie sprawdzania w programie Ms-Excel listy otwartych plików.") + CRLF
                               + QStringLiteral("(") + plik + QStringLiteral(")"),
                           QStringLiteral("TfqExcel.JestOtwarty"));
    }
    return false;
}

// Opens the file itself, or with jakoNowy a new workbook based on it. A workbook of the same name
// that is already open stops both. komunikatBledu replaces the standard text only when the command
// is refused, not for a missing connection or an open file.
bool TfqExcel::OtworzPlik(const QString& plik, bool jakoNowy, const QString& komunikatBledu)
{
    if (!Polaczony()) {
        PokazKomunikat(QStringLiteral("Połączenie z programem \"MS-Excel\" nie jest aktywne, nie udało się otworzyć pliku \"") + plik
                           + QStringLiteral("\"."),
                       0x12);
        return false;
    }
    try {
        if (JestOtwarty(plik)) {
            PokazKomunikat(QStringLiteral("Plik o nazwie \"") + NazwaPliku(plik)
                               + QStringLiteral("\" jest już otwarty w programie Ms-Excel.") + CRLF
                               + QStringLiteral("(Proszę samodzielnie zamknąć ten plik)"),
                           0x12);
            return false;
        }
        const QString polecenie = (jakoNowy ? QStringLiteral("[NEW(\"") : QStringLiteral("[OPEN(\"")) + Cudzyslowy(plik)
            + QStringLiteral("\")]");
        if (Wyslij(polecenie)) {
            followSelection();
            return true;
        }
        PokazKomunikat(!komunikatBledu.isEmpty()
                           ? komunikatBledu
                           : QStringLiteral("Nie udało się otworzyć pliku \"") + plik + QStringLiteral("\".") + CRLF
                               + QStringLiteral("(Proszę zamknąć program \"MS-Excel\" i spróbować ponownie)"),
                       0x12);
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie otwierania w programie Ms-Excel pliku \"") + plik + QStringLiteral("\"."),
                           QStringLiteral("TfqExcel.OtworzPlik"));
    }
    return false;
}

bool TfqExcel::ZamknijBiezacyPlik(bool zapisz)
{
    if (!Polaczony())
        return false;
    try {
        return executeMacro(zapisz ? QStringLiteral("[CLOSE(TRUE)]") : QStringLiteral("[CLOSE(FALSE)]"));
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie zamykania bieżącego pliku w programie Ms-Excel"),
                           QStringLiteral("TfqExcel.ZamknijBiezacyPlik"));
    }
    return false;
}

// A previous file that cannot be removed is reported, but the save is still attempted, and the
// answer depends on the save alone.
bool TfqExcel::ZapiszPlikJako(const QString& plik, bool usunIstniejacy)
{
    if (!Polaczony())
        return false;
    const QString funkcja = QStringLiteral("TfqExcel.ZapiszPlikJako");
    if (usunIstniejacy && QFile::exists(plik) && !QFile::remove(plik))
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie usuwania poprzedniej wersji pliku \"") + plik + QStringLiteral("\"."),
                           funkcja);
    try {
        return executeMacro(QStringLiteral("[SAVE.AS(\"") + Cudzyslowy(plik) + QStringLiteral("\")]"));
    } catch (...) {
        ZglosBladSzczegoly(QString(),
                           QStringLiteral("Błąd w trakcie zapisywania w programie Ms-Excel pliku pod nową nazwą: \"") + plik
                               + QStringLiteral("\"."),
                           funkcja);
    }
    return false;
}

// A workbook that is not open gives false without a message, even with zglaszaj. An exception is
// reported first and then, with zglaszaj, passed on unchanged to the caller.
bool TfqExcel::UstawNaArkuszu(const QString& plik, const QString& arkusz, bool zglaszaj)
{
    if (!Polaczony())
        return false;
    try {
        const QString skoroszyt = FindBook(plik);
        if (skoroszyt.isEmpty())
            return false;
        bool ok = activateWorkbook(skoroszyt) && selectSheet(arkusz);
        // ok stands last so that this second pass runs even when the first one failed. The result
        // is true only if both passes succeeded.
        ok = activateWorkbook(skoroszyt) && selectSheet(arkusz) && ok;
        followSelection();
        return ok;
    } catch (...) {
        ZglosBladSzczegoly(QStringLiteral("raise = ") + TakNie(zglaszaj),
                           QStringLiteral("Błąd podczas przechodzenia na arkusz: \"") + arkusz + QStringLiteral("\"."),
                           QStringLiteral("TfqExcel.UstawNaArkuszu"));
        if (zglaszaj)
            throw;
    }
    return false;
}

bool TfqExcel::UsunArkusz(const QString& arkusz, bool przerwij)
{
    if (!Polaczony())
        return false;
    const bool pomijaj = ignoreErrors();
    setIgnoreErrors(true);
    const bool ok = Wyslij(QStringLiteral("[WORKBOOK.DELETE(\"") + Cudzyslowy(arkusz) + QStringLiteral("\")]"));
    // The setting goes back before Wynik, which may raise an abort and skip whatever follows.
    setIgnoreErrors(pomijaj);
    return Wynik(ok, przerwij);
}

bool TfqExcel::ZamknijExcela()
{
    if (!Polaczony())
        return false;
    try {
        // Has to precede QUIT, after which no program is left to take commands. Its answer is
        // ignored, but an exception here skips QUIT and ends in the report below.
        executeMacro(QStringLiteral("[ERROR(FALSE)]"));
        return executeMacro(QStringLiteral("[QUIT()]"));
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie zamykania programu Ms-Excel."), QStringLiteral("TfqExcel.ZamknijExcela"));
    }
    return false;
}

QString TfqExcel::FindBook(const QString& plik)
{
    if (!Polaczony())
        return QString();
    try {
        const QString nazwa = NazwaPliku(plik).toUpper();
        const QString baza = NazwaBezRozszerzenia(plik).toUpper();
        QString najlepszy;
        int najwyzszy = 0;
        for (const QString& skoroszyt : ListaOtwartychPlikow()) {
            const QString duze = skoroszyt.toUpper();
            if (duze == nazwa)
                return skoroszyt.trimmed();
            if (baza.isEmpty() || !duze.startsWith(baza))
                continue;
            bool liczba = false;
            const int numer = duze.mid(baza.size(), baza.size()).toInt(&liczba);
            if (liczba && numer > najwyzszy) {
                najwyzszy = numer;
                najlepszy = skoroszyt;
            }
        }
        return najlepszy.trimmed();
    } catch (...) {
        ZglosBladSzczegoly(QString(),
                           QStringLiteral("Błąd w procedurze sprawdzania w programie Ms-Excel użycia pliku \"") + plik + QStringLiteral("\"."),
                           QStringLiteral("TfqExcel.FindBook"));
    }
    return QString();
}

// Returns the sheet's name as the workbook spells it, or an empty string if there is none. With
// podciag the first sheet containing the text is taken, so "dane" finds "Dane roczne", and an
// empty arkusz matches the first sheet.
QString TfqExcel::IsSheet(const QString& plik, const QString& arkusz, bool podciag)
{
    if (!Polaczony())
        return QString();
    try {
        const QString skoroszyt = FindBook(plik);
        if (skoroszyt.isEmpty())
            return QString();
        const QString szukany = arkusz.toUpper();
        for (const QString& nazwa : ListaArkuszy(skoroszyt)) {
            const QString duze = nazwa.toUpper();
            if (podciag ? duze.contains(szukany) : duze == szukany)
                return nazwa;
        }
    } catch (...) {
        ZglosBladSzczegoly(QStringLiteral("parametr blnSubStr = ") + TakNie(podciag),
                           QStringLiteral("Błąd w procedurze sprawdzania w programie Ms-Excel istnienia arkusza \"") + arkusz.toUpper()
                               + QStringLiteral("\" w pliku \"") + plik + QStringLiteral("\"."),
                           QStringLiteral("TfqExcel.IsSheet"));
    }
    return QString();
}

// The text goes to whichever cell is selected, so it is sent only after the selection succeeded;
// otherwise it could land in another cell. Without a connection or a detected notation the answer
// is false even with przerwij.
bool TfqExcel::WpiszWartosc(int wiersz, int kolumna, const QString& tekst, bool przerwij)
{
    if (!Polaczony())
        return false;
    if (!PrzedZapisem())
        return false;
    bool ok = false;
    try {
        ok = selectCell(wiersz, kolumna) && poke(tekst);
    } catch (const Exception&) {
        ok = false;
    }
    return Wynik(ok, przerwij);
}

bool TfqExcel::WpiszTekst(int wiersz, int kolumna, const QString& tekst, bool przerwij)
{
    return WpiszWartosc(wiersz, kolumna, tekst, przerwij);
}

// Sends text and address in one command, without selecting the cell first: 12 for row 3, column 2
// goes out as [FORMULA("12","R3C2")], or with W3K2 in the other notation. All the parts are given
// to a single arg call, so a %1 inside the text is not replaced.
bool TfqExcel::WpiszFormule(int wiersz, int kolumna, const QString& tekst, bool przerwij)
{
    if (!Polaczony())
        return false;
    if (!PrzedZapisem())
        return false;
    // A quote inside the text is doubled, so the command stays one argument.
    const QString polecenie = QStringLiteral("[FORMULA(\"%1\",\"%2%3%4%5\")]")
                                  .arg(Cudzyslowy(tekst), QString(rowLetter()), QString::number(wiersz), QString(colLetter()),
                                       QString::number(kolumna));
    return Wynik(Wyslij(polecenie), przerwij);
}

// Always asks for an abort, so a refused command raises one here, while a missing connection still
// returns false.
bool TfqExcel::WpiszLiczbe(int wiersz, int kolumna, int liczba)
{
    return WpiszFormule(wiersz, kolumna, QString::number(liczba), true);
}

// The source is given by two opposite corners, for example R1C1:R5C3, written with the letters
// currently set; the notation is not searched for here.
bool TfqExcel::Kopiuj(int wiersz1, int kolumna1, int wiersz2, int kolumna2, bool przerwij)
{
    if (!Polaczony())
        return false;
    return Wynik(Wyslij(QStringLiteral("[COPY(\"") + Adres(wiersz1, kolumna1) + u':' + Adres(wiersz2, kolumna2) + QStringLiteral("\")]")),
                 przerwij);
}

bool TfqExcel::Wklej(int wiersz, int kolumna, bool przerwij)
{
    if (!Polaczony())
        return false;
    return Wynik(Wyslij(QStringLiteral("[PASTE(\"") + Adres(wiersz, kolumna) + QStringLiteral("\")]")), przerwij);
}

// The command names no column, so it applies to the current selection; go to a cell of the column
// first, for example with IdzDoKomorki.
bool TfqExcel::SzerokoscKolumny(double szerokosc)
{
    if (!Polaczony())
        return false;
    return Wyslij(QStringLiteral("[COLUMN.WIDTH(") + TekstSzerokosci(szerokosc) + QStringLiteral(")]"));
}

bool TfqExcel::IdzDoKomorki(int wiersz, int kolumna, bool przerwij)
{
    if (!Polaczony())
        return false;
    return Wynik(Wyslij(QStringLiteral("[FORMULA.GOTO(\"") + Adres(wiersz, kolumna) + QStringLiteral("\")]")), przerwij);
}

// licznik is only read, never changed: 0 or 1 gives true, 2 or more gives false.
bool LiczOknaArkusza(int& licznik)
{
    // No window of the program exists here: nothing to count.
    return licznik < 2;
}
