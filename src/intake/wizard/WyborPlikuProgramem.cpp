/*
 * Lets an outside program pick the file through a request file that doubles as the answer.
 * PlikWybranyProgramem chooses the program from the configuration; each of the two paths writes
 * its request, waits for the program to end, reads the first line back through Odpowiedz and
 * removes the file. The reading has to come after the wait and before the removal. Failures along
 * the way end in an empty path.
 */
#include "WyborPlikuProgramem.h"

#include "intake/PlikiTymczasowe.h"

#include "core/data/dmMainQV.h"
#include "core/services/Konfiguracja.h"
#include "core/services/UruchomICzekaj.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/connection/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>
#include <QXmlStreamWriter>

namespace {

const QString kPlikZadania = QStringLiteral("import.xml");

struct Uzytkownik {
    QString id, login, imie, nazwisko;
};

// The signed-in user's row; empty values when nobody is signed in or the row is missing.
Uzytkownik BiezacyUzytkownik()
{
    Uzytkownik u;
    db::Connection* baza = dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
    if (!baza || CurrentUserID().isEmpty())
        return u;
    // Both sides are put in upper case, so the user is found whatever the case in which the
    // identifier is stored.
    QSqlQuery q = baza->exec(QStringLiteral("SELECT UserID, LOGIN, Imie, Nazwisko FROM %1 WHERE UPPER(UserID) = ?")
                                 .arg(TabelaUzytkownikow(baza->isServer())),
                             {CurrentUserID().toUpper()});
    if (q.next())
        u = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return u;
}

bool ZapiszZadanieRepozytorium(const QString& sciezka)
{
    const Uzytkownik u = BiezacyUzytkownik();
    QFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&plik);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("filerepository"));
    xml.writeTextElement(QStringLiteral("system"), QStringLiteral("Tessaryn"));
    xml.writeTextElement(QStringLiteral("filepath"), QString());
    xml.writeTextElement(QStringLiteral("description"), QString());
    xml.writeStartElement(QStringLiteral("user"));
    xml.writeTextElement(QStringLiteral("id"), u.id);
    xml.writeTextElement(QStringLiteral("login"), u.login);
    xml.writeTextElement(QStringLiteral("firstname"), u.imie);
    xml.writeTextElement(QStringLiteral("lastname"), u.nazwisko);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The flush brings out write errors that buffering would hide, so a request cut short, for
    // instance by a full disk, is not handed to the program.
    return !xml.hasError() && plik.flush();
}

// The answer: the request file's first line when it is the full path of an existing file.
QString Odpowiedz(const QString& sciezka)
{
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString wiersz = QTextStream(&plik).readLine().trimmed();
    const QFileInfo wybrany(wiersz);
    // This also tells an untouched request from an answer: an XML declaration is not an absolute
    // path, and two paths joined by "|" do not name an existing file.
    if (wiersz.isEmpty() || !QDir::isAbsolutePath(wiersz) || !wybrany.isFile())
        return {};
    return QDir::cleanPath(wybrany.absoluteFilePath());
}

QString Repozytorium(const TKonfiguracja& k)
{
    const QString program = QDir::fromNativeSeparators(k.CommunicationSrv);
    // The request lies beside the program, under a fixed name, whereas the program itself is
    // started in the archives folder.
    const QString zadanie = QFileInfo(program).absoluteDir().filePath(kPlikZadania);
    QString wynik;
    try {
        // The program starts only after the request was written in full. Just -1 counts as a
        // failed run; with another exit code the answer is still read.
        if (ZapiszZadanieRepozytorium(zadanie) &&
            UruchomICzekaj(program, {QDir::toNativeSeparators(zadanie)}, QDir::fromNativeSeparators(k.PathArch)) != -1)
            wynik = Odpowiedz(zadanie);
    } catch (...) {
        // A users table that cannot be read: no request, no answer.
    }
    // Placed after the try block so that a request left by a failed run or an exception is removed
    // too.
    QFile::remove(zadanie);
    return wynik;
}

QString ProgramTransferu(const TKonfiguracja& k)
{
    // An empty PathTemp means the system's temporary folder; the same cleaned path is used later
    // to take the file off the list.
    const QString katalog = QDir::cleanPath(k.PathTemp.isEmpty() ? QDir::tempPath() : QDir::fromNativeSeparators(k.PathTemp));
    const QString lista = NowyPlikListy(katalog, k.PathFTP + u'|' + k.PathArch);
    if (lista.isEmpty())
        return {};
    const QString program = QDir::fromNativeSeparators(k.ProgFTP);
    QString wynik;
    if (UruchomICzekaj(program, {QStringLiteral("2"), QDir::toNativeSeparators(lista), QStringLiteral("1")},
                       QFileInfo(program).absolutePath()) != -1)
        wynik = Odpowiedz(lista);
    // A file that cannot be deleted stays listed, so that emptying the folder takes it later.
    if (QFile::remove(lista))
        WyrejestrujPlikiTymczasowe(katalog, {QFileInfo(lista).fileName()});
    return wynik;
}

} // namespace

QString PlikWybranyProgramem(const TKonfiguracja& konfiguracja)
{
    // A setting of mere spaces counts as not set. When the repository program is set its result is
    // final: an empty answer does not lead on to the transfer program.
    if (!konfiguracja.CommunicationSrv.trimmed().isEmpty())
        return Repozytorium(konfiguracja);
    if (!konfiguracja.ProgFTP.trimmed().isEmpty() && konfiguracja.EksportFTP)
        return ProgramTransferu(konfiguracja);
    return {};
}

QString PlikWybranyProgramem()
{
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    return konfiguracja ? PlikWybranyProgramem(*konfiguracja) : QString();
}
