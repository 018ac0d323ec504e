// The seed dictionaries shipped in data/seed and their loading: well-formed files, the territorial
// register and the classification they carry, every row and its Polish text read back from a real
// database, and faulty files that must leave their table as it was.

#include "TestMain.h"
#include "TestDatabases.h"

#include "core/errors/Wyjatki.h"
#include "schema/creation/DaneStartowe.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The published register the seed was built from, when this machine has it.
const char* kPlikTerc = "/work/shared/data/terc-2024-01-01.csv";

// One file split into its header and rows: field i of a row belongs to column i of naglowek.
// Nothing here enforces equal lengths; plikPoprawny checks that for the shipped files.
struct Csv {
    QStringList naglowek;
    QList<QStringList> wiersze;
    // The match is exact, case included, and an absent column gives -1. With the header "A;B", "B"
    // gives 1 and "C" gives -1, so an optional column must be tested before it is used as an
    // index.
    int kolumna(const QString& nazwa) const { return naglowek.indexOf(nazwa); }
};

// A plain reader of the shipped format, independent of the loader.
Csv czytajPlikSeed(const QString& sciezka)
{
    QFile f(sciezka);
    // qFatal ends the whole test program, so an unreadable file cannot pass for one without rows.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(sciezka));
    QStringList linie = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The newline that ends the last line yields one empty piece: "A;B\n1;x\n" splits into "A;B",
    // "1;x" and "". Only that piece goes; a further blank line stays as a row with a single empty
    // field.
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    Csv csv;
    // Taking the header out makes wiersze[0] the second line of the file. The file must have at
    // least one line, because takeFirst() needs a non-empty list.
    csv.naglowek = linie.takeFirst().split(QLatin1Char(';'));
    // There is no quoting, so a value cannot hold a semicolon. Empty fields are kept: "1;" gives
    // "1" and "", which keeps the later fields under their columns.
    for (const QString& l : linie)
        csv.wiersze << l.split(QLatin1Char(';'));
    return csv;
}

// The folder is worked out anew at each call, so it follows TERAVO_DATA_DIR as it stands at that
// moment; see katalogDanych, which changes the variable.
QString folderSeed()
{
    return QDir(KatalogDanychProgramu()).filePath(QStringLiteral("seed"));
}

// Despite its name the parameter is the file name without ".csv": "S_SPRPOZ.WS" reads
// S_SPRPOZ.WS.csv, one of several files for the table S_SPRPOZ.
Csv seed(const QString& tabela)
{
    return czytajPlikSeed(QDir(folderSeed()).filePath(tabela + QStringLiteral(".csv")));
}

QStringList plikiSeed()
{
    return QDir(folderSeed()).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
}

// Dates are known by column name alone. The answer sets both the column type in utworzTabele and
// the date checks in plikPoprawny, so a date column under a new name has to be added here or it is
// handled as text.
bool jestKolumnaDaty(const QString& kolumna)
{
    static const QStringList daty = {QStringLiteral("DPOCZ"), QStringLiteral("DKON"), QStringLiteral("DATA_ROZ"),
                                     QStringLiteral("DATA_ZAK")};
    return daty.contains(kolumna);
}

// The keys each table must keep unique.
const QMap<QString, QList<QStringList>>& kluczeTabel()
{
    // The map is keyed by file name without ".csv" and doubles as the list of files zestawPlikow
    // expects, so a new seed file needs an entry. Each inner list is one key, checked on its own:
    // S_VEKWYK must be unique by ID_VEK and, separately, by WK, PK, GK and GT together.
    static const QMap<QString, QList<QStringList>> klucze = {
        {QStringLiteral("S_VEKWYK"), {{"ID_VEK"}, {"WK", "PK", "GK", "GT"}}},
        {QStringLiteral("S_DZIAL"), {{"DZIAL", "HISTORIA"}}},
        {QStringLiteral("S_ROZDZ"), {{"DZIAL", "ROZDZIAL", "HIST"}}},
        {QStringLiteral("S_PARD"), {{"PAR", "HIST"}}},
        {QStringLiteral("S_PARW"), {{"PAR", "HIST"}}},
        {QStringLiteral("S_PARD4"), {{"PAR4"}}},
        {QStringLiteral("S_PARW4"), {{"PAR4"}}},
        {QStringLiteral("S_GPARW"), {{"GRUPA"}}},
        {QStringLiteral("S_CZESCIB"), {{"CZESCBUDZET"}}},
        {QStringLiteral("S_TYPSPR"), {{"TYPSPR"}}},
        {QStringLiteral("S_TYPSPREXP"), {{"KOD"}}},
        {QStringLiteral("S_TYPGM"), {{"GT"}}},
        {QStringLiteral("QVS_RODZJEDN"), {{"RODZ_JEDN"}}},
        {QStringLiteral("QVS_TYPOKR"), {{"TYPSPR", "OKRES", "OKRES2"}}},
        {QStringLiteral("S_OKRESNR"), {{"OKRES"}, {"NUMER"}}},
        {QStringLiteral("S_OKRESY"), {{"OKRES"}, {"NazwaOkresu"}}},
        {QStringLiteral("RIGHPAT"), {{"Modul", "Opcja"}}},
        {QStringLiteral("QVS_BLEDY"), {{"TYPSPR", "POLE", "KOLEJN", "FUNKCJA"}}},
        // Files named after their table up to the first dot add rows to it.
        {QStringLiteral("S_BILANSPOZ.BILJ"), {{"ID_S_BILPOZ"}}},
        {QStringLiteral("S_SPRPOZ.N"), {{"ID_S_SPRPO"}}},
        {QStringLiteral("S_SPRPOZ.WS"), {{"ID_S_SPRPO"}}},
        {QStringLiteral("S_SPRPOZ.ZS"), {{"ID_S_SPRPO"}}},
        {QStringLiteral("S_SPRPOZ.FJ"), {{"ID_S_SPRPO"}}},
        {QStringLiteral("S_UNZPOZ"), {{"ID_S_POZ"}, {"TYPSPR", "KOD"}}},
        {QStringLiteral("S_DDP"), {{"PT"}}},
    };
    return klucze;
}

// The table a seed file fills: its name up to the first dot.
QString tabelaPliku(const QString& plik)
{
    // "S_SPRPOZ.WS.csv" gives "S_SPRPOZ". The tests that need the file rather than the table use
    // completeBaseName(), which cuts only the last suffix and gives "S_SPRPOZ.WS".
    return QFileInfo(plik).fileName().section(QLatin1Char('.'), 0, 0);
}

// Tables shaped after the headers of the files of a folder: dates as DATE, the rest as text.
void utworzTabele(db::Connection& baza, const QString& katalog)
{
    QSet<QString> utworzone;
    for (const QString& plik : QDir(katalog).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
        // Several files of one table share its columns: it is made once.
        if (utworzone.contains(tabelaPliku(plik)))
            continue;
        utworzone.insert(tabelaPliku(plik));
        QStringList kolumny;
        // The columns carry no keys and no NOT NULL, so an empty field can be stored as NULL and
        // no constraint of the table takes part in the load.
        for (const QString& k : czytajPlikSeed(QDir(katalog).filePath(plik)).naglowek)
            kolumny << k + (jestKolumnaDaty(k) ? QStringLiteral(" DATE") : QStringLiteral(" VARCHAR(600)"));
        baza.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabelaPliku(plik), kolumny.join(", ")));
    }
}

// Renders the table in the format of the file, fields joined with semicolons, so that rows can be
// compared as plain strings. NULL and empty text both come out as an empty field; a test that must
// tell them apart has to ask the database.
QStringList wierszeTabeli(db::Connection& baza, const QString& tabela, const QStringList& kolumny)
{
    QSqlQuery q = baza.exec(QStringLiteral("SELECT %1 FROM %2").arg(kolumny.join(", "), tabela));
    QStringList wiersze;
    while (q.next()) {
        QStringList pola;
        for (int i = 0; i < kolumny.size(); ++i) {
            const QVariant v = q.value(i);
            // Dates are written out in ISO form, as 2018-01-01, to match the spelling in the files
            // whatever the default text form of a date value is.
            pola << (v.isNull() ? QString() : v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                                                     : v.toString());
        }
        wiersze << pola.join(QLatin1Char(';'));
    }
    // The query has no ORDER BY, so the rows are sorted here; the caller must sort its expected
    // rows the same way.
    wiersze.sort();
    return wiersze;
}

// Counts over the given connection, so inside an open transaction it also sees that transaction's
// uncommitted rows. transakcjaWywolujacego depends on this.
int liczbaWierszy(db::Connection& baza, const QString& tabela)
{
    QSqlQuery q = baza.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    // COUNT(*) yields one row even for an empty table, so the single step lands on a value.
    q.next();
    return q.value(0).toInt();
}

// The bytes are written as given, without text mode, so "\r\n" and invalid UTF-8 reach the loader
// unchanged. The file is closed when f goes out of scope, before the caller starts a load.
void zapiszPlik(const QString& sciezka, const QByteArray& tresc)
{
    QFile f(sciezka);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tresc);
}

} // namespace

// The slots share no members: each reads the files it needs again and opens its own database. The
// process environment is the one thing they have in common, and katalogDanych puts it back.
class TestSeedData : public QObject {
    Q_OBJECT

private slots:
    // The comparison works both ways: a file without an entry in kluczeTabel fails, and so does an
    // entry without a file.
    void zestawPlikow()
    {
        QStringList oczekiwane;
        for (const QString& t : kluczeTabel().keys())
            oczekiwane << t + QStringLiteral(".csv");
        // Sorted only after the suffix is added, because the suffix takes part in the order: "A"
        // comes before "A-B", but "A-B.csv" comes before "A.csv".
        oczekiwane.sort();
        QCOMPARE(plikiSeed(), oczekiwane);
        QVERIFY(QFile::exists(QDir(folderSeed()).filePath(QStringLiteral("README.md"))));
    }

    void plikPoprawny_data()
    {
        QTest::addColumn<QString>("tabela");
        // The test row is named after the full file name, while the value passed on lacks the last
        // suffix, the form that seed and kluczeTabel take.
        for (const QString& plik : plikiSeed())
            QTest::newRow(qPrintable(plik)) << QFileInfo(plik).completeBaseName();
    }
    // The order of the checks matters: rows are indexed by header position further down, so the
    // field count of each row has to be confirmed first. A failed check leaves the slot at once.
    void plikPoprawny()
    {
        QFETCH(QString, tabela);
        QFile f(QDir(folderSeed()).filePath(tabela + QStringLiteral(".csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringDecoder utf8(QStringDecoder::Utf8);
        // hasError() speaks only of bytes already decoded, so the text is converted to a QString
        // before the decoder is asked.
        const QString tekst = utf8.decode(f.readAll());
        QVERIFY2(!utf8.hasError(), "not UTF-8");
        // The server keeps text in Windows-1250, and so do the exchange files.
        QStringEncoder cp1250("windows-1250");
        // An encoder asked for by name is invalid when this Qt has no codec for it; the test then
        // fails here.
        QVERIFY(cp1250.isValid());
        cp1250.encode(tekst);
        QVERIFY2(!cp1250.hasError(), "a character outside Windows-1250");

        const Csv csv = seed(tabela);
        // A repeated column name would shrink the set. It has to be refused because kolumna()
        // finds only the first of two equal names.
        QCOMPARE(QSet<QString>(csv.naglowek.begin(), csv.naglowek.end()).size(), csv.naglowek.size());
        QVERIFY(!csv.wiersze.isEmpty());
        for (int n = 0; n < csv.wiersze.size(); ++n) {
            const QStringList& w = csv.wiersze[n];
            QVERIFY2(w.size() == csv.naglowek.size(), qPrintable(QStringLiteral("line %1").arg(n + 2)));
            // trimmed() already strips a carriage return at the end of a field, as CRLF line ends
            // would leave; the second test catches one in the middle.
            for (const QString& pole : w)
                QVERIFY2(pole == pole.trimmed() && !pole.contains(QLatin1Char('\r')), qPrintable(pole));
        }
        // A name absent from kluczeTabel gives an empty list and no key checks; zestawPlikow is
        // what ensures that each file has its entry.
        for (const QStringList& klucz : kluczeTabel().value(tabela)) {
            QSet<QString> widziane;
            for (const QStringList& w : csv.wiersze) {
                QStringList wartosci;
                for (const QString& k : klucz) {
                    QVERIFY2(csv.kolumna(k) >= 0, qPrintable(k));
                    wartosci << w[csv.kolumna(k)];
                }
                // The separator keeps different keys apart: "1" and "23" give "1|23", "12" and "3"
                // give "12|3", while without it both would read "123".
                const QString wartosc = wartosci.join(QLatin1Char('|'));
                QVERIFY2(!widziane.contains(wartosc), qPrintable(QStringLiteral("duplicate key ") + wartosc));
                widziane.insert(wartosc);
            }
        }
        // Takes DPOCZ when the file has it and DATA_ROZ otherwise. The result is still -1 for a
        // file with neither, which the range check below tests for.
        const int od = csv.kolumna(csv.kolumna(QStringLiteral("DPOCZ")) >= 0 ? QStringLiteral("DPOCZ") : QStringLiteral("DATA_ROZ"));
        const int doDnia = csv.kolumna(csv.kolumna(QStringLiteral("DKON")) >= 0 ? QStringLiteral("DKON") : QStringLiteral("DATA_ZAK"));
        for (const QStringList& w : csv.wiersze) {
            // An empty string is no valid date, so a date column must be filled in every row.
            for (int i = 0; i < w.size(); ++i)
                if (jestKolumnaDaty(csv.naglowek[i]))
                    QVERIFY2(QDate::fromString(w[i], Qt::ISODate).isValid(), qPrintable(w[i]));
            // Equal dates pass: a range of a single day is allowed.
            if (od >= 0 && doDnia >= 0)
                QVERIFY(QDate::fromString(w[od], Qt::ISODate) <= QDate::fromString(w[doDnia], Qt::ISODate));
        }
    }

    // Works in two passes. The first indexes the rows by id, so that the second can find a parent
    // wherever it stands in the file.
    void rejestrJednostek()
    {
        const Csv csv = seed(QStringLiteral("S_VEKWYK"));
        const int id = csv.kolumna("ID_VEK"), typ = csv.kolumna("TYPVEK"), wk = csv.kolumna("WK"), pk = csv.kolumna("PK"),
                  gk = csv.kolumna("GK"), gt = csv.kolumna("GT"), rodzic = csv.kolumna("PARENT");
        QMap<QString, QStringList> wgId;
        QMap<QString, int> liczby;
        for (const QStringList& w : csv.wiersze) {
            wgId.insert(w[id], w);
            ++liczby[w[typ]];
        }
        QCOMPARE(liczby.value("W"), 16);
        QCOMPARE(liczby.value("P"), 314);
        QCOMPARE(liczby.value("M"), 66);
        QCOMPARE(liczby.value("G"), 2477);
        // value() does not insert a missing key, so the map holds just the types read from the
        // file; a size of 4 rules out a fifth type.
        QCOMPARE(liczby.size(), 4);

        // Each unit lies inside its parent: a commune in a county or city, those in a voivodeship.
        for (const QStringList& w : csv.wiersze) {
            // The id is the four codes run together and read as a number, which drops a leading
            // zero: 02, 01, 01 and 1 make "0201011" and so 201011, while 12, 00, 00 and 0 make
            // 1200000.
            QCOMPARE(w[id], QString::number((w[wk] + w[pk] + w[gk] + w[gt]).toInt()));
            // A voivodeship is the top of the tree: its lower codes are zero and its parent is
            // empty, so the parent checks below must not run for it.
            if (w[typ] == QLatin1String("W")) {
                QVERIFY(w[pk] == "00" && w[gk] == "00" && w[gt] == "0" && w[rodzic].isEmpty());
                continue;
            }
            // An unknown parent gives an empty list. It is refused before the fields of r are
            // indexed.
            const QStringList r = wgId.value(w[rodzic]);
            QVERIFY2(!r.isEmpty(), qPrintable(w[id]));
            QCOMPARE(r[wk], w[wk]);
            // A commune repeats the WK and PK of its parent and adds its own GK, with a GT from 1
            // to 3. Thus 201011 has the PK 01 of its county 201000.
            if (w[typ] == QLatin1String("G")) {
                QVERIFY(r[typ] == "P" || r[typ] == "M");
                QCOMPARE(r[pk], w[pk]);
                QVERIFY(w[gt] == "1" || w[gt] == "2" || w[gt] == "3");
            } else {
                // Counties and cities with county rights hang directly under a voivodeship and
                // have no commune codes: 1261000 has PK 61, GK 00 and GT 0.
                QCOMPARE(r[typ], QStringLiteral("W"));
                QVERIFY(w[gk] == "00" && w[gt] == "0");
            }
        }
    }

    // Rows for jednostkaRejestru, which stands further down; Qt Test pairs the two by name. The
    // expected codes keep their leading zeros although the id has lost them, and the two communes
    // called Bolesławiec are told apart by GK and GT.
    void jednostkaRejestru_data()
    {
        QTest::addColumn<QString>("idVek");
        QTest::addColumn<QString>("oczekiwany");   // TYPVEK;WK;PK;GK;GT;PT;NAZWA
        QTest::newRow("voivodeship") << "1200000" << "W;12;00;00;0;0;MAŁOPOLSKIE";
        QTest::newRow("county") << "201000" << "P;02;01;00;0;1;bolesławiecki";
        QTest::newRow("urban commune") << "201011" << "G;02;01;01;1;1;Bolesławiec";
        QTest::newRow("rural commune, same name") << "201022" << "G;02;01;02;2;1;Bolesławiec";
        QTest::newRow("urban-rural commune") << "201043" << "G;02;01;04;3;1;Nowogrodziec";
        QTest::newRow("city with county rights") << "1261000" << "M;12;61;00;0;2;Kraków";
        QTest::newRow("capital's commune") << "1465011" << "G;14;65;01;1;2;Warszawa";
    }
    // The unit balance tree the ladder's steps of 2011, 2012 and 2018 work on: the ids they name in
    // their roles, every parent in the tree (or one the steps add), each side closed by its sum,
    // and room for the users' 99 sub-positions after every position that takes them.
    void drzewoBilansuJednostki()
    {
        const Csv csv = seed(QStringLiteral("S_BILANSPOZ.BILJ"));
        const int id = csv.kolumna("ID_S_BILPOZ"), typ = csv.kolumna("TYP"), nazwa = csv.kolumna("NAZWA"), dodac = csv.kolumna("MOZNADODAC"),
                  kolej = csv.kolumna("KOLEJ"), parent = csv.kolumna("PARENT"), znak = csv.kolumna("DOPUSZCZAZNAK"),
                  typSpr = csv.kolumna("TYPSPR"), dpocz = csv.kolumna("DPOCZ");
        // Keyed by number, because the checks below name positions by numeric id and the parent is
        // read as a number too.
        QMap<int, QStringList> wgId;
        for (const QStringList& w : csv.wiersze) {
            wgId.insert(w[id].toInt(), w);
            QCOMPARE(w[typSpr], QStringLiteral("BILJ"));
            // Ours below the ladder's first new row, and one line of 2018 under a free key.
            QVERIFY2(w[id].toInt() < 198 || (w[id].toInt() > 267 && w[dpocz] == QLatin1String("2018-01-01")), qPrintable(w[id]));
        }
        // Each id is tied to the start of its name and to its side, so renumbering the file fails
        // here. Only the beginning is compared; the rest of a name may be reworded.
        const struct {
            int id;
            const char* poczatek;  // of NAZWA
            const char* typ;
        } role[] = {{3, "II. Rzeczowe aktywa trwałe", "A"}, {5, "1.1. Grunty", "A"}, {13, "IV. Długoterminowe aktywa finansowe", "A"},
                    {72, "B. Aktywa obrotowe", "A"},        {73, "I. Zapasy", "A"},   {78, "II. Należności", "A"},
                    {84, "1. Środki pieniężne", "A"},       {101, "II. Zobowiązania krótkoterminowe", "P"},
                    {19, "II. Wynik finansowy netto (+,-)", "P"}};
        for (const auto& r : role) {
            // Checked first because operator[] on this map would insert an empty row for a missing
            // id, and indexing that row would run past its end.
            QVERIFY2(wgId.contains(r.id), qPrintable(QString::number(r.id)));
            QVERIFY2(wgId[r.id][nazwa].startsWith(QString::fromUtf8(r.poczatek)), qPrintable(wgId[r.id][nazwa]));
            QCOMPARE(wgId[r.id][typ], QString::fromLatin1(r.typ));
        }
        // The chained value() calls turn a missing row into an empty string, so the comparison
        // fails without an index out of range.
        for (int ujemna : {93, 94, 95})
            QCOMPARE(wgId.value(ujemna).value(znak), QStringLiteral("-1"));
        QCOMPARE(wgId.value(98).value(dodac), QStringLiteral("T"));
        QCOMPARE(wgId.value(98).value(typ), QStringLiteral("P"));

        for (const QString& strona : {QStringLiteral("A"), QStringLiteral("P")}) {
            QList<QStringList> wiersze;
            for (const QStringList& w : csv.wiersze)
                if (w[typ] == strona)
                    wiersze << w;
            // Ordered by KOLEJ as a number: compared as text, "10000" would come before "200" and
            // the sum row would not be last.
            std::sort(wiersze.begin(), wiersze.end(), [&](const QStringList& a, const QStringList& b) { return a[kolej].toInt() < b[kolej].toInt(); });
            const QStringList& suma = wiersze.last();
            QCOMPARE(suma[kolej], QStringLiteral("10000"));
            QCOMPARE(suma[parent], QStringLiteral("0"));
            QCOMPARE(suma[nazwa], strona == QLatin1String("A") ? QStringLiteral("Suma aktywów") : QStringLiteral("Suma pasywów"));
            for (int i = 0; i < wiersze.size(); ++i) {
                const QStringList& w = wiersze[i];
                // 0 marks a row without a parent. Otherwise the parent must be on the same side
                // and have a smaller KOLEJ, so it is listed before its children.
                const int p = w[parent].toInt();
                // 259 is the liabilities' line of 2018, which the ladder adds.
                QVERIFY2(p == 0 || p == 259 || (wgId.contains(p) && wgId[p][typ] == strona && wgId[p][kolej].toInt() < w[kolej].toInt()),
                         qPrintable(w[nazwa]));
                // A position with KOLEJ 100 that takes sub-positions needs its successor at 200 or
                // later, since 101 to 199 are kept free; 199 would fail. Neighbours with different
                // DPOCZ are exempt, and the last row has no successor to collide with.
                if (w[dodac] == QLatin1String("T") && i + 1 < wiersze.size())
                    QVERIFY2(wiersze[i + 1][kolej].toInt() > w[kolej].toInt() + 99 || w[dpocz] != wiersze[i + 1][dpocz],
                             qPrintable(w[nazwa] + QStringLiteral(" / ") + wiersze[i + 1][nazwa]));
            }
        }
    }

    void jednostkaRejestru()
    {
        QFETCH(QString, idVek);
        QFETCH(QString, oczekiwany);
        const Csv csv = seed(QStringLiteral("S_VEKWYK"));
        // An unknown id leaves the list empty, and an id found twice would add the seven fields
        // twice; either way the joined text differs from the expected one.
        QStringList znalezione;
        for (const QStringList& w : csv.wiersze)
            if (w[csv.kolumna("ID_VEK")] == idVek)
                for (const char* k : {"TYPVEK", "WK", "PK", "GK", "GT", "PT", "NAZWA"})
                    znalezione << w[csv.kolumna(QString::fromLatin1(k))];
        QCOMPARE(znalezione.join(QLatin1Char(';')), oczekiwany);
    }

    // Each commune of the register must be in the seed with the same codes, kind and name. The
    // inclusion is checked in this direction only; the equal total here and in rejestrJednostek
    // covers the other.
    void rejestrObejmujeGminyTerc()
    {
        // Must come before the read, because czytajPlikSeed ends the program when a file cannot be
        // opened.
        if (!QFile::exists(QString::fromLatin1(kPlikTerc)))
            QSKIP("the published register is not on this machine");
        const Csv terc = czytajPlikSeed(QString::fromLatin1(kPlikTerc));
        const Csv csv = seed(QStringLiteral("S_VEKWYK"));
        QSet<QString> jednostki;
        for (const QStringList& w : csv.wiersze)
            jednostki.insert(QStringList{w[csv.kolumna("WK")], w[csv.kolumna("PK")], w[csv.kolumna("GK")], w[csv.kolumna("GT")],
                                         w[csv.kolumna("NAZWA")]}.join(QLatin1Char('|')));
        int gminy = 0;
        for (const QStringList& w : terc.wiersze) {
            const QString rodz = w[terc.kolumna("RODZ")];
            // Rows with another RODZ are passed over and not counted.
            if (rodz != "1" && rodz != "2" && rodz != "3")
                continue;
            ++gminy;
            // The first three columns are taken by position and must hold the codes in the order
            // WK, PK, GK, so that the joined key matches those built from the seed.
            const QString klucz = QStringList{w[0], w[1], w[2], rodz, w[terc.kolumna("NAZWA")]}.join(QLatin1Char('|'));
            QVERIFY2(jednostki.contains(klucz), qPrintable(klucz));
        }
        // Guards the loop itself: if no row had a RODZ of 1 to 3, nothing would have been compared
        // and the test would otherwise pass.
        QCOMPARE(gminy, 2477);
    }

    void klasyfikacja()
    {
        const Csv dzialy = seed(QStringLiteral("S_DZIAL"));
        const Csv rozdzialy = seed(QStringLiteral("S_ROZDZ"));
        QSet<QString> kodyDzialow;
        for (const QStringList& w : dzialy.wiersze) {
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{3}$")).match(w[dzialy.kolumna("DZIAL")]).hasMatch());
            kodyDzialow.insert(w[dzialy.kolumna("DZIAL")]);
        }
        bool jest75621 = false;
        for (const QStringList& w : rozdzialy.wiersze) {
            const QString dzial = w[rozdzialy.kolumna("DZIAL")], rozdzial = w[rozdzialy.kolumna("ROZDZIAL")];
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{5}$")).match(rozdzial).hasMatch());
            // A chapter code starts with the code of its division: "75621" belongs to "756". The
            // division must also exist in S_DZIAL.
            QCOMPARE(rozdzial.left(3), dzial);
            QVERIFY2(kodyDzialow.contains(dzial), qPrintable(dzial));
            // Collected over all rows and checked after the loop, so one matching row anywhere is
            // enough.
            jest75621 |= dzial == "756" && rozdzial == "75621";
        }
        QVERIFY(jest75621);
        for (const char* tabela : {"S_PARD", "S_PARW"}) {
            const Csv par = seed(QString::fromLatin1(tabela));
            for (const QStringList& w : par.wiersze) {
                QVERIFY(QRegularExpression(QStringLiteral("^\\d{3}$")).match(w[par.kolumna("PAR")]).hasMatch());
                QCOMPARE(w[par.kolumna("GPW")], QStringLiteral("GPWZMS"));
            }
        }
        // contains() on a list compares whole fields: only a field that is exactly this text is
        // refused, not a longer name that includes it.
        for (const QStringList& w : rozdzialy.wiersze + dzialy.wiersze)
            QVERIFY(!w.contains(QStringLiteral("(uchylony)")));
    }

    // The small dictionaries name what the others refer to.
    void slownikiSpojne()
    {
        const Csv typy = seed(QStringLiteral("S_TYPSPR"));
        QSet<QString> kodyTypow;
        for (const QStringList& w : typy.wiersze)
            kodyTypow.insert(w[typy.kolumna("TYPSPR")]);
        const Csv okresy = seed(QStringLiteral("QVS_TYPOKR"));
        QSet<QString> terminy;
        for (const QStringList& w : okresy.wiersze) {
            QVERIFY2(kodyTypow.contains(w[okresy.kolumna("TYPSPR")]), qPrintable(w.join(';')));
            // A period is one character, 1 to 4 or A to L.
            QVERIFY(QRegularExpression(QStringLiteral("^[1-4A-L]$")).match(w[okresy.kolumna("OKRES")]).hasMatch());
            QCOMPARE(w[okresy.kolumna("OKRES2")], QStringLiteral("0"));
            // Type and period are joined as "RB31/2", the form looked up for the half-year and
            // yearly reports below.
            terminy.insert(w[okresy.kolumna("TYPSPR")] + QLatin1Char('/') + w[okresy.kolumna("OKRES")]);
        }
        // The reports made for the half-year as well as the year.
        for (const char* typ : {"P", "ST", "RB31", "RB32", "RB34"})
            for (const char* okres : {"2", "4"})
                QVERIFY2(terminy.contains(QLatin1String(typ) + QLatin1Char('/') + QLatin1String(okres)), typ);
        const Csv prawa = seed(QStringLiteral("RIGHPAT"));
        int typyWzorca = 0;
        for (const QStringList& w : prawa.wiersze) {
            // Only rows of this module hold a report type in Opcja, so the others are not looked
            // up in S_TYPSPR; the Tak or Nie rule applies to rows of every module.
            if (w[prawa.kolumna("Modul")] == QLatin1String("Sprawozdania")) {
                ++typyWzorca;
                QVERIFY(kodyTypow.contains(w[prawa.kolumna("Opcja")]));
            }
            QVERIFY(w[prawa.kolumna("Val1")] == "Tak" || w[prawa.kolumna("Val1")] == "Nie");
        }
        // Fixed on purpose as a number: adding or removing a report row in RIGHPAT means changing
        // it here.
        QCOMPARE(typyWzorca, 26);
        const Csv rodzajeGmin = seed(QStringLiteral("S_TYPGM"));
        QSet<QString> kodyGmin;
        for (const QStringList& w : rodzajeGmin.wiersze)
            kodyGmin.insert(w[rodzajeGmin.kolumna("GT")]);
        const Csv vek = seed(QStringLiteral("S_VEKWYK"));
        // Only communes are looked up; the other units have GT 0, as rejestrJednostek requires.
        for (const QStringList& w : vek.wiersze)
            if (w[vek.kolumna("TYPVEK")] == QLatin1String("G"))
                QVERIFY(kodyGmin.contains(w[vek.kolumna("GT")]));
    }

    void ladowanie_data() { testdb::addEngineRows(); }
    void ladowanie()
    {
        QFETCH(QString, engine);
        // Skips before open() is called, so a machine without the server does not report a
        // failure.
        if (engine == QLatin1String("firebird") && !testdb::firebirdConfigured())
            QSKIP("no Firebird test server (run scripts/test.sh)");
        auto baza = testdb::open(engine);
        utworzTabele(*baza, folderSeed());

        int wszystkie = 0;
        for (const QString& plik : plikiSeed())
            wszystkie += seed(QFileInfo(plik).completeBaseName()).wiersze.size();
        // The loader returns the number of rows over all files together, not per table.
        QCOMPARE(ZaladujDaneStartowe(baza.get(), folderSeed()), wszystkie);
        // No transaction was open before the call, so none may be left open after it.
        QVERIFY(!baza->inTransaction());

        // Every value comes back as written: Polish text, empty values as NULL, dates as dates. The
        // files of one table (with the same columns) fill it together.
        QMap<QString, QStringList> oczekiwaneTabel;
        QMap<QString, QStringList> kolumnyTabel;
        for (const QString& plik : plikiSeed()) {
            const Csv csv = seed(QFileInfo(plik).completeBaseName());
            const QString tabela = tabelaPliku(plik);
            // The rows of all files of a table are compared as joined strings under one column
            // list, so the headers must agree in order as well as in names.
            if (kolumnyTabel.contains(tabela))
                QCOMPARE(csv.naglowek, kolumnyTabel.value(tabela));
            kolumnyTabel.insert(tabela, csv.naglowek);
            for (const QStringList& w : csv.wiersze)
                oczekiwaneTabel[tabela] << w.join(QLatin1Char(';'));
        }
        for (auto it = oczekiwaneTabel.begin(); it != oczekiwaneTabel.end(); ++it) {
            // Sorted like the result of wierszeTabeli. Duplicate or lost rows still show, but the
            // order of insertion is not tested.
            it->sort();
            QCOMPARE(wierszeTabeli(*baza, it.key(), kolumnyTabel.value(it.key())), *it);
        }
        // The comparison above cannot tell NULL from empty text, so this query asks the database
        // whether the empty REGON was stored as NULL.
        QSqlQuery q = baza->exec(QStringLiteral("SELECT NAZWA FROM S_VEKWYK WHERE ID_VEK = '1200000' AND REGON IS NULL"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("MAŁOPOLSKIE"));
    }

    void zlyPlik_data()
    {
        QTest::addColumn<QByteArray>("tresc");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("too few fields") << QByteArray("A;B\n1;x\n2\n3;z\n") << "BBB.csv, wiersz 3: liczba pól 1, oczekiwano 2";
        QTest::newRow("too many fields") << QByteArray("A;B\r\n1;x\r\n2;y;z\r\n") << "BBB.csv, wiersz 3: liczba pól 3";
        QTest::newRow("impossible date") << QByteArray("A;B\n1;2020-02-28\n2;2020-02-30\n") << "BBB.csv, wiersz 3: błędna data 2020-02-30";
        QTest::newRow("unknown column") << QByteArray("A;C\n1;x\n") << "BBB.csv: tabela BBB nie ma kolumny C";
        // Column A is UNIQUE, so the second "1" is refused by the database. The expected text
        // stops after the line number and leaves the rest of the message unchecked.
        QTest::newRow("key refused by the engine") << QByteArray("A;B\n1;x\n1;y\n") << "BBB.csv, wiersz 3:";
        // The byte 0xb3 cannot begin a UTF-8 sequence, so decoding fails at the first character of
        // that field.
        QTest::newRow("not UTF-8") << QByteArray("A;B\n1;\xb3\xf3\x64\xbc\n") << "BBB.csv: plik nie jest zapisany w UTF-8";
        QTest::newRow("no header") << QByteArray("\n1;x\n") << "BBB.csv, wiersz 1: brak wiersza nagłówka";
    }
    // Files load in name order: the good file before the faulty one stays, nothing of the faulty
    // one is written, the load stops there.
    void zlyPlik()
    {
        QFETCH(QByteArray, tresc);
        QFETCH(QString, komunikat);
        QTemporaryDir katalog;
        zapiszPlik(katalog.filePath("AAA.csv"), "A;B\n1;Łódź\n2;\n");
        zapiszPlik(katalog.filePath("BBB.csv"), tresc);
        zapiszPlik(katalog.filePath("CCC.csv"), "A;B\n1;x\n");
        auto baza = testdb::open(QStringLiteral("sqlite"));
        for (const char* t : {"AAA", "BBB", "CCC"})
            baza->exec(QStringLiteral("CREATE TABLE %1 (A VARCHAR(10) UNIQUE, B VARCHAR(20))").arg(QLatin1String(t)));

        // Stays empty when nothing is thrown, and then lacks the expected text, so a faulty file
        // that loads without an error fails the test.
        QString blad;
        try {
            ZaladujDaneStartowe(baza.get(), katalog.path());
        } catch (const Exception& e) {
            blad = e.Message();
        }
        QVERIFY2(blad.contains(komunikat), qPrintable(blad));
        QVERIFY(!baza->inTransaction());
        // The two rows of AAA outlast the failure in BBB, so outside a caller's transaction each
        // file is kept or dropped on its own.
        QCOMPARE(liczbaWierszy(*baza, "AAA"), 2);
        QCOMPARE(liczbaWierszy(*baza, "BBB"), 0);
        QCOMPARE(liczbaWierszy(*baza, "CCC"), 0);
    }

    // Inside the caller's transaction the loader neither commits nor ends it; a faulty file takes
    // back only its own rows.
    void transakcjaWywolujacego_data() { testdb::addEngineRows(); }
    void transakcjaWywolujacego()
    {
        QFETCH(QString, engine);
        if (engine == QLatin1String("firebird") && !testdb::firebirdConfigured())
            QSKIP("no Firebird test server (run scripts/test.sh)");
        QTemporaryDir katalog;
        zapiszPlik(katalog.filePath("AAA.csv"), "A;B\n1;x\n2;2021-03-31\n");
        // The third row repeats the key 1 after two good rows, so a count of 0 shows that rows
        // already inserted were taken back.
        zapiszPlik(katalog.filePath("BBB.csv"), "A;B\n1;x\n2;y\n1;z\n");
        auto baza = testdb::open(engine);
        // The tables are made before the transaction starts, so the rollback below concerns the
        // loaded rows only.
        for (const char* t : {"AAA", "BBB"})
            baza->exec(QStringLiteral("CREATE TABLE %1 (A VARCHAR(10) NOT NULL UNIQUE, B VARCHAR(20))").arg(QLatin1String(t)));

        baza->startTransaction();
        QVERIFY_THROWS_EXCEPTION(Exception, ZaladujDaneStartowe(baza.get(), katalog.path()));
        QVERIFY(baza->inTransaction());
        // Read inside the open transaction: AAA is still there after the exception, while the rows
        // of BBB are gone.
        QCOMPARE(liczbaWierszy(*baza, "AAA"), 2);
        QCOMPARE(liczbaWierszy(*baza, "BBB"), 0);
        baza->rollback();
        // The rows of AAA vanish with the caller's rollback, which shows that the loader had not
        // committed them.
        QCOMPARE(liczbaWierszy(*baza, "AAA"), 0);

        // Without the faulty file the second load can succeed; AAA is empty again after the
        // rollback, so its keys do not clash.
        QFile::remove(katalog.filePath("BBB.csv"));
        baza->startTransaction();
        QCOMPARE(ZaladujDaneStartowe(baza.get(), katalog.path()), 2);
        QVERIFY(baza->inTransaction());
        baza->commit();
        QCOMPARE(liczbaWierszy(*baza, "AAA"), 2);
    }

    void katalogDanych()
    {
        // The result is null when the variable is unset and empty but not null when it is set to
        // nothing; the restore at the end relies on that difference.
        const QByteArray bylo = qgetenv("TERAVO_DATA_DIR");
        QTemporaryDir inny;
        qputenv("TERAVO_DATA_DIR", inny.path().toUtf8());
        // The variable takes precedence, even over an empty folder: the temporary directory holds
        // no seed.
        QCOMPARE(KatalogDanychProgramu(), QDir::cleanPath(inny.path()));
        qunsetenv("TERAVO_DATA_DIR");
        // No data folder beside the test program: the source tree's folder serves.
        QVERIFY(QFile::exists(QDir(KatalogDanychProgramu()).filePath(QStringLiteral("seed/S_VEKWYK.csv"))));
        // If the variable was unset at the start, the qunsetenv() above has already restored that
        // state.
        if (!bylo.isNull())
            qputenv("TERAVO_DATA_DIR", bylo);
    }
};

TERAVO_TEST_MAIN(TestSeedData, Core);
#include "tst_seed_data.moc"
