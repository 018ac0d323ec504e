/*
 * Loads seed rows from CSV files into database tables. WczytajPlik first reads and checks a whole
 * file into PlikDanych, and only then does ZapiszPlik compare it with the table's columns and
 * insert the rows, so a malformed file is rejected before any of its rows is written. Both loading
 * functions share this path; ZaladujWierszeStartowe filters the rows between the two steps. Faults
 * found by the checks or raised by the inserts go through Blad, which adds the file and, where
 * known, the line.
 */
#include "DaneStartowe.h"

#include "core/errors/Wyjatki.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace {

// The line number travels with the values so that a refused insert can still name the file's line
// after rows were filtered out.
struct WierszDanych {
    int linia = 0;
    QVariantList wartosci;
};

struct PlikDanych {
    QString nazwa;   // the file's name, for messages
    QString tabela;
    QStringList kolumny;
    QList<WierszDanych> wiersze;
};

[[noreturn]] void Blad(const QString& plik, int linia, const QString& opis)
{
    if (linia > 0)
        throw Exception(QStringLiteral("Dane startowe %1, wiersz %2: %3").arg(plik).arg(linia).arg(opis));
    throw Exception(QStringLiteral("Dane startowe %1: %2").arg(plik, opis));
}

// Table and column names go into the statement's text: only plain identifiers are accepted.
bool JestIdentyfikatorem(const QString& nazwa)
{
    static const QRegularExpression wzor(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return wzor.match(nazwa).hasMatch();
}

QVariant Wartosc(const QString& tekst, const QString& plik, int linia)
{
    if (tekst.isEmpty())
        return QVariant();
    // Only the exact shape counts as a date: "2024-02-30" has it and is refused as invalid, while
    // "2024-2-3" stays text.
    static const QRegularExpression wzorDaty(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (wzorDaty.match(tekst).hasMatch()) {
        const QDate data = QDate::fromString(tekst, Qt::ISODate);
        if (!data.isValid())
            Blad(plik, linia, QStringLiteral("błędna data %1").arg(tekst));
        return data;
    }
    return tekst;
}

PlikDanych WczytajPlik(const QFileInfo& info)
{
    PlikDanych p;
    p.nazwa = info.fileName();
    // The name up to its first dot: several files may fill one table ("S_BILANSPOZ.BILJ.csv").
    p.tabela = info.fileName().section(QLatin1Char('.'), 0, 0);
    if (!JestIdentyfikatorem(p.tabela))
        Blad(p.nazwa, 0, QStringLiteral("nazwa pliku nie jest nazwą tabeli"));

    QFile plik(info.filePath());
    if (!plik.open(QIODevice::ReadOnly))
        Blad(p.nazwa, 0, QStringLiteral("nie można odczytać pliku (%1)").arg(plik.errorString()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString tekst = utf8.decode(plik.readAll());
    if (utf8.hasError())
        Blad(p.nazwa, 0, QStringLiteral("plik nie jest zapisany w UTF-8"));

    QStringList linie = tekst.split(QLatin1Char('\n'));
    // Files with either line ending are accepted; a carriage return left in place would become
    // part of the last field or column name.
    for (QString& l : linie)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (linie.isEmpty() || linie.first().isEmpty())
        Blad(p.nazwa, 1, QStringLiteral("brak wiersza nagłówka"));

    p.kolumny = linie.first().split(QLatin1Char(';'));
    for (int i = 0; i < p.kolumny.size(); ++i) {
        const QString& k = p.kolumny[i];
        if (!JestIdentyfikatorem(k))
            Blad(p.nazwa, 1, QStringLiteral("błędna nazwa kolumny \"%1\"").arg(k));
        for (int j = 0; j < i; ++j)
            if (p.kolumny[j].compare(k, Qt::CaseInsensitive) == 0)
                Blad(p.nazwa, 1, QStringLiteral("kolumna %1 powtórzona").arg(k));
    }

    for (int i = 1; i < linie.size(); ++i) {
        if (linie[i].isEmpty())
            continue;
        const int linia = i + 1;
        const QStringList pola = linie[i].split(QLatin1Char(';'));
        // A semicolon always separates, so under three columns "A;;B" fits with NULL in the
        // middle, while "A;B" is refused.
        if (pola.size() != p.kolumny.size())
            Blad(p.nazwa, linia, QStringLiteral("liczba pól %1, oczekiwano %2").arg(pola.size()).arg(p.kolumny.size()));
        WierszDanych w;
        w.linia = linia;
        for (const QString& pole : pola)
            w.wartosci << Wartosc(pole, p.nazwa, linia);
        p.wiersze << w;
    }
    return p;
}

int ZapiszPlik(db::Connection* baza, const PlikDanych& p)
{
    if (!baza->hasTable(p.tabela))
        Blad(p.nazwa, 0, QStringLiteral("w bazie nie ma tabeli %1").arg(p.tabela));
    const QStringList kolumnyTabeli = baza->columns(p.tabela);
    QStringList parametry;
    for (const QString& k : p.kolumny) {
        if (!kolumnyTabeli.contains(k, Qt::CaseInsensitive))
            Blad(p.nazwa, 0, QStringLiteral("tabela %1 nie ma kolumny %2").arg(p.tabela, k));
        parametry << QLatin1Char(':') + k;
    }

    db::SqlQuery wstaw(baza);
    wstaw.SetSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(p.tabela, p.kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
    // The parameters are looked up once, in the order of the file's columns, so index i below
    // means the same column in wartosci and in w.wartosci.
    std::vector<db::Param*> wartosci;
    for (const QString& k : p.kolumny)
        wartosci.push_back(&wstaw.ParamByName(k));

    // Inside the caller's transaction a faulty file undoes only its own rows.
    db::Transaction transakcja(baza, db::Transaction::Nested);
    // Holds the line being inserted for the catch below. It goes back to 0 before the commit,
    // since a failure there belongs to no single row.
    int linia = 0;
    try {
        for (const WierszDanych& w : p.wiersze) {
            linia = w.linia;
            for (size_t i = 0; i < wartosci.size(); ++i)
                wartosci[i]->SetValue(w.wartosci[int(i)]);
            wstaw.ExecSQL();
        }
        linia = 0;
        transakcja.commit();
    } catch (const db::Error& e) {
        Blad(p.nazwa, linia, e.message());
    }
    return int(p.wiersze.size());
}

} // namespace

int ZaladujDaneStartowe(db::Connection* baza, const QString& katalogSeed)
{
    if (!baza || !baza->isOpen())
        throw Exception(QStringLiteral("Dane startowe: baza danych nie jest otwarta."));
    const QDir katalog(katalogSeed);
    if (katalogSeed.isEmpty() || !katalog.exists())
        throw Exception(QStringLiteral("Nie ma katalogu danych startowych %1.").arg(katalogSeed));

    QFileInfoList pliki = katalog.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::NoSort);
    // Sorting by the upper-case name gives the same order whatever order the folder lists its
    // files in: "b.csv" comes between "A.csv" and "C.csv".
    std::sort(pliki.begin(), pliki.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.fileName().toUpper() < b.fileName().toUpper();
    });
    int razem = 0;
    // Outside a caller's transaction the files written before a faulty one stay committed.
    for (const QFileInfo& info : pliki)
        razem += ZapiszPlik(baza, WczytajPlik(info));
    return razem;
}

int ZaladujWierszeStartowe(db::Connection* baza, const QString& plik, const QString& kolumna, const QString& wartosc,
                           const QString& klucz, const QSet<QString>& pominKlucze)
{
    if (!baza || !baza->isOpen())
        throw Exception(QStringLiteral("Dane startowe: baza danych nie jest otwarta."));
    PlikDanych p = WczytajPlik(QFileInfo(plik));
    // Both names must match the header exactly, letter case included, unlike the comparison with
    // the table's columns in ZapiszPlik.
    const int k = p.kolumny.indexOf(kolumna), kl = p.kolumny.indexOf(klucz);
    if (k < 0 || kl < 0)
        Blad(p.nazwa, 0, QStringLiteral("plik nie ma kolumny %1").arg(k < 0 ? kolumna : klucz));
    QList<WierszDanych> wiersze;
    // The values are compared as text after conversion: a NULL equals an empty wartosc, and a date
    // equals its "yyyy-MM-dd" form.
    for (const WierszDanych& w : std::as_const(p.wiersze))
        if (w.wartosci.value(k).toString() == wartosc && !pominKlucze.contains(w.wartosci.value(kl).toString()))
            wiersze << w;
    p.wiersze = wiersze;
    // With no row left the database is not asked at all, so a missing table or column goes
    // unreported here.
    return p.wiersze.isEmpty() ? 0 : ZapiszPlik(baza, p);
}

QString KatalogDanychProgramu()
{
    // The variable wins even when its folder does not exist; a caller finds that out when it opens
    // the folder.
    const QString zUstawien = qEnvironmentVariable("TERAVO_DATA_DIR");
    if (!zUstawien.isEmpty())
        return QDir::cleanPath(zUstawien);
    QString obokProgramu;
    // Without an application object the executable's folder is not known, so this step is passed
    // over.
    if (QCoreApplication::instance()) {
        obokProgramu = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
        if (QFileInfo(obokProgramu).isDir())
            return obokProgramu;
    }
#ifdef TERAVO_SOURCE_DATA_DIR
    return QDir::cleanPath(QString::fromUtf8(TERAVO_SOURCE_DATA_DIR));
#else
    // The path is returned although the folder is not there, so that a message can name it; it is
    // empty when there is no application object.
    return obokProgramu;
#endif
}
