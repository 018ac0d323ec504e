// The core tables, registers and dictionaries of the catalogue, built into fresh databases of both
// engines: every table and view is created and gives back a row filled to the width of each column;
// keys and unique indexes refuse a second row with the same values; buffer twins keep the slices of
// workstations apart; the seed dictionaries, the first administrator and the values the program
// writes fit their columns.

#include "TestMain.h"
#include "TestDatabases.h"

#include "core/users/HasloUzytkownika.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/DefinicjeTabelRdzen.h"
#include "schema/catalogue/Katalog.h"
#include "schema/creation/PierwszyAdministrator.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>

using schema::Kolumna;
using schema::Tabela;
using schema::Typ;

namespace {

const schema::Katalog& katalog()
{
    static const schema::Katalog k = [] {
        schema::Katalog kat;
        schema::DodajTabeleRdzen(kat);
        kat.DodajBufory();
        return kat;
    }();
    return k;
}

// The users table and its two columns named by reserved words carry other names on the server.
Tabela NaSilnik(Tabela t, db::Engine silnik)
{
    if (silnik != db::Engine::Firebird || t.nazwa != QLatin1String("USER"))
        return t;
    t.nazwa = QStringLiteral("USER_");
    for (Kolumna& k : t.kolumny)
        if (k.nazwa == QLatin1String("User") || k.nazwa == QLatin1String("Position"))
            k.nazwa = k.nazwa.toUpper() + QLatin1Char('_');
    return t;
}

QList<Tabela> tabele(db::Engine silnik)
{
    QList<Tabela> out;
    for (const Tabela& t : katalog().Tabele())
        out << NaSilnik(t, silnik);
    return out;
}

// Builds every table and view; an empty text, or the statement that failed with the engine's message.
QString zbuduj(db::Connection& c)
{
    QStringList ddl = schema::DdlWstepne(c.engine());
    for (const Tabela& t : tabele(c.engine()))
        ddl += schema::DdlTabeli(t, c.engine());
    for (const schema::Widok& w : katalog().Widoki())
        ddl += schema::DdlWidoku(w, c.engine());
    for (const QString& s : ddl) {
        try {
            c.exec(s);
        } catch (const db::Error& e) {
            return s + QStringLiteral(": ") + e.message();
        }
    }
    return {};
}

// Text of exactly n characters, Polish letters included, told apart by the row number in front.
QString tekst(int n, int wiersz)
{
    static const QString litery = QStringLiteral("zażółćgęśląjaźńŻÓŁĆĘŚĄŹŃ");
    QString s = QString::number(wiersz % 10);
    while (s.size() < n)
        s += litery.at(s.size() % litery.size());
    return s.left(n);
}

// A value of the column's type for row number wiersz (1, 2 ...), distinct per row and per column.
QVariant wartosc(const Kolumna& k, int nr, int wiersz)
{
    switch (k.typ) {
    case Typ::Integer:
    case Typ::BigInt: return 1000 * wiersz + nr;
    case Typ::SmallInt: return 10 * wiersz + nr;
    case Typ::VarChar: return tekst(k.rozmiar, wiersz);
    case Typ::Numeric: return 12345.67 + wiersz;
    case Typ::Double: return 0.125 + wiersz;
    case Typ::Date: return QDate(2024, 2, 28).addDays(wiersz);
    case Typ::Time: return QTime(13, 45, 10 + wiersz);
    case Typ::Timestamp: return QDateTime(QDate(2024, 2, 28).addDays(wiersz), QTime(13, 45, 10));
    case Typ::Memo: return tekst(3000, wiersz);
    case Typ::Blob: {
        QByteArray b;
        for (int i = 0; i < 300; ++i)
            b.append(char((i + wiersz) % 256));
        return b;
    }
    case Typ::TakNie: return wiersz % 2 ? QStringLiteral("T") : QStringLiteral("N");
    }
    return {};
}

struct Wiersz {
    QStringList kolumny;
    QVariantList wartosci;
};

// Every column the engine does not fill; the columns of `zPierwszego` take the values of row 1.
Wiersz wiersz(const Tabela& t, int numer, const QStringList& zPierwszego = {})
{
    Wiersz w;
    for (int i = 0; i < t.kolumny.size(); ++i) {
        const Kolumna& k = t.kolumny[i];
        if (k.generowana)
            continue;
        w.kolumny << k.nazwa;
        w.wartosci << wartosc(k, i, zPierwszego.contains(k.nazwa, Qt::CaseInsensitive) ? 1 : numer);
    }
    return w;
}

void wstaw(db::Connection& c, const Tabela& t, const Wiersz& w)
{
    QStringList znaki;
    for (int i = 0; i < w.kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.nazwa, w.kolumny.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", "))),
           w.wartosci);
}

bool wstawiono(db::Connection& c, const Tabela& t, const Wiersz& w)
{
    try {
        wstaw(c, t, w);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// The unique constraints of a table: its key and its unique indexes, without those the engine fills.
QList<QStringList> ograniczenia(const Tabela& t)
{
    QList<QStringList> out;
    const bool kluczGenerowany = t.klucz.size() == 1 && t.kolumna(t.klucz[0]) && t.kolumna(t.klucz[0])->generowana;
    if (!t.klucz.isEmpty() && !kluczGenerowany)
        out << t.klucz;
    for (const schema::Indeks& i : t.indeksy)
        if (i.unikalny)
            out << i.kolumny;
    return out;
}

int liczba(db::Connection& c, const QString& sql, const QVariantList& wartosci = {})
{
    QSqlQuery q = c.exec(sql, wartosci);
    return q.next() ? q.value(0).toInt() : -1;
}

QString katalogSeed()
{
    return QDir(KatalogDanychProgramu()).filePath(QStringLiteral("seed"));
}

QList<QStringList> czytajCsv(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> out;
    for (const QString& linia : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << linia.split(QLatin1Char(';'));
    return out;
}

} // namespace

class TestCatalogueRdzen : public QObject {
    Q_OBJECT

private slots:
    void tabeleIWidokiWObuTrybach_data() { testdb::addEngineRows(); }
    void tabeleIWidokiWObuTrybach()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        const QString blad = zbuduj(*c);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));

        for (const Tabela& t : tabele(c->engine())) {
            const Wiersz w = wiersz(t, 1);
            try {
                wstaw(*c, t, w);
            } catch (const db::Error& e) {
                QFAIL(qPrintable(t.nazwa + QStringLiteral(": ") + e.message()));
            }
            db::SqlQuery q(c.get());
            q.SetSQL(QStringLiteral("SELECT * FROM ") + t.nazwa);
            q.Open();
            QCOMPARE(q.RecordCount(), 1);
            QCOMPARE(q.FieldCount(), t.kolumny.size());
            for (int i = 0; i < t.kolumny.size(); ++i) {
                const Kolumna& k = t.kolumny[i];
                const db::Field& f = q.Fields(i);
                const QString gdzie = t.nazwa + QLatin1Char('.') + k.nazwa;
                QVERIFY2(f.FieldName().compare(k.nazwa, Qt::CaseInsensitive) == 0, qPrintable(gdzie));
                if (k.generowana) {
                    QVERIFY2(!f.IsNull() && f.AsInteger() > 0, qPrintable(gdzie));
                    continue;
                }
                const QVariant oczekiwana = w.wartosci[w.kolumny.indexOf(k.nazwa)];
                switch (k.typ) {
                case Typ::Numeric:
                case Typ::Double: QVERIFY2(qFuzzyCompare(f.AsFloat(), oczekiwana.toDouble()), qPrintable(gdzie)); break;
                case Typ::Date: QCOMPARE(f.AsDate(), oczekiwana.toDate()); break;
                case Typ::Timestamp: QCOMPARE(f.AsDateTime(), oczekiwana.toDateTime()); break;
                case Typ::Integer:
                case Typ::SmallInt:
                case Typ::BigInt: QCOMPARE(f.AsLargeInt(), oczekiwana.toLongLong()); break;
                case Typ::Blob: QCOMPARE(f.Value().toByteArray(), oczekiwana.toByteArray()); break;
                default: QVERIFY2(f.AsString() == oczekiwana.toString(), qPrintable(gdzie + QStringLiteral(" = ") + f.AsString()));
                }
            }
        }
        for (const schema::Widok& w : katalog().Widoki())
            QVERIFY2(c->hasTable(w.nazwa), qPrintable(w.nazwa));
    }

    // A second row with the values of a key or unique index of the first is refused; one that differs
    // there goes in; in a buffer twin the same values in another workstation's slice go in too.
    void kluczeIUnikalnosc_data() { testdb::addEngineRows(); }
    void kluczeIUnikalnosc()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        const QString blad = zbuduj(*c);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));

        int sprawdzone = 0;
        for (const Tabela& t : tabele(c->engine())) {
            const QList<QStringList> unikalne = ograniczenia(t);
            if (unikalne.isEmpty())
                continue;
            wstaw(*c, t, wiersz(t, 1));
            for (const QStringList& kolumny : unikalne) {
                QVERIFY2(!wstawiono(*c, t, wiersz(t, 2, kolumny)), qPrintable(t.nazwa + QStringLiteral(" ") + kolumny.join(',')));
                if (t.kolumna(QStringLiteral("BUF_ID"))) {
                    QVERIFY2(kolumny.contains(QStringLiteral("BUF_ID")), qPrintable(t.nazwa));
                    QStringList bezSlotu = kolumny;
                    bezSlotu.removeAll(QStringLiteral("BUF_ID"));
                    QVERIFY2(wstawiono(*c, t, wiersz(t, 3 + sprawdzone, bezSlotu)), qPrintable(t.nazwa));
                }
                ++sprawdzone;
            }
            QVERIFY2(wstawiono(*c, t, wiersz(t, 2)), qPrintable(t.nazwa));
        }
        QVERIFY(sprawdzone >= 20);
    }

    void widokiGrupParagrafow_data() { testdb::addEngineRows(); }
    void widokiGrupParagrafow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        const QString blad = zbuduj(*c);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));

        c->exec(QStringLiteral("INSERT INTO S_PARD (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES ('075', 0, 'Dochody z najmu', ?, ?)"),
                {QDate(2010, 1, 1), QDate(2080, 12, 31)});
        // A group of fourth digits 8 and 9 only; the flags left out count the digit in.
        c->exec(QStringLiteral("INSERT INTO S_GRPAR (PRZEPLYW, KOD_GRPAR, NAZWA, PAR4G, PAR4_0, PAR4_1, PAR4_2, PAR4_3, PAR4_4, PAR4_5, "
                               "PAR4_6, PAR4_7) VALUES ('D', 'DM10', ?, '89', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N')"),
                {QStringLiteral("z dotacji i środków na finansow. wydatków")});
        QSqlQuery id = c->exec(QStringLiteral("SELECT ID_GRPAR FROM S_GRPAR"));
        QVERIFY(id.next());
        const int grupa = id.value(0).toInt();
        QVERIFY(grupa > 0);
        id.finish();
        c->exec(QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES ('075', 0, ?)"), {grupa});

        struct Przypadek {
            const char* widok;
            QDate dpocz;
        };
        for (const Przypadek& p : {Przypadek{"GRUPYPARS_GRPAR_D", QDate(2010, 1, 1)}, Przypadek{"GRUPYPARS_GRPAR_W", QDate()}}) {
            db::SqlQuery q(c.get());
            q.SetSQL(QStringLiteral("SELECT * FROM ") + QLatin1String(p.widok));
            q.Open();
            QCOMPARE(q.RecordCount(), 1);
            QStringList nazwy;
            for (int i = 0; i < q.FieldCount(); ++i)
                nazwy << q.Fields(i).FieldName().toUpper();
            QCOMPARE(nazwy, (QStringList{"PAR", "HIST", "ID_GRPAR", "DPOCZ", "DKON", "PRZEPLYW", "KOD_GRPAR", "NAZWA", "PAR4_0",
                                         "PAR4_1", "PAR4_2", "PAR4_3", "PAR4_4", "PAR4_5", "PAR4_6", "PAR4_7", "PAR4_8", "PAR4_9"}));
            QCOMPARE(q.FieldByName(QStringLiteral("ID_GRPAR")).AsInteger(), grupa);
            QCOMPARE(q.FieldByName(QStringLiteral("DPOCZ")).AsDate(), p.dpocz);
            QCOMPARE(q.FieldByName(QStringLiteral("KOD_GRPAR")).AsString(), QStringLiteral("DM10"));
            QCOMPARE(q.FieldByName(QStringLiteral("PAR4_7")).AsString(), QStringLiteral("N"));
            QCOMPARE(q.FieldByName(QStringLiteral("PAR4_8")).AsString(), QStringLiteral("T"));
        }
    }

    // The shipped dictionaries load into these tables (in the embedded mode, which does not enforce
    // widths, each value is also measured against its column), and the first administrator of a fresh
    // database is written with the rights of the pattern and a password hash that the server keeps whole.
    void slownikiStartowe_data() { testdb::addEngineRows(); }
    void slownikiStartowe()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const QStringList pliki = QDir(katalogSeed()).entryList({QStringLiteral("*.csv")}, QDir::Files);
        QVERIFY(!pliki.isEmpty());
        int wierszy = 0;
        // A file of another group's table (the unit balance tree) is checked against the whole
        // catalogue, and its table made beside this group's.
        QList<const Tabela*> obce;
        for (const QString& plik : pliki) {
            const QString nazwa = QFileInfo(plik).fileName().section(QLatin1Char('.'), 0, 0);
            const Tabela* t = katalog().TabelaONazwie(nazwa);
            if (!t && (t = schema::Katalog::Biezacy().TabelaONazwie(nazwa)) && !obce.contains(t))
                obce << t;
            QVERIFY2(t, qPrintable(nazwa));
            const QList<QStringList> csv = czytajCsv(QDir(katalogSeed()).filePath(plik));
            wierszy += int(csv.size()) - 1;
            for (int i = 0; i < csv.first().size(); ++i) {
                const Kolumna* k = t->kolumna(csv.first()[i]);
                QVERIFY2(k, qPrintable(nazwa + QLatin1Char('.') + csv.first()[i]));
                if (k->typ != Typ::VarChar)
                    continue;
                for (const QStringList& w : csv.mid(1))
                    QVERIFY2(w[i].size() <= k->rozmiar, qPrintable(nazwa + QLatin1Char('.') + k->nazwa + QStringLiteral(": ") + w[i]));
            }
        }
        auto c = testdb::open(engine);
        const QString blad = zbuduj(*c);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));
        for (const Tabela* t : obce)
            for (const QString& ddl : schema::DdlTabeli(*t, c->engine()))
                c->exec(ddl);
        QCOMPARE(ZaladujDaneStartowe(c.get(), katalogSeed()), wierszy);

        const QString id = UtworzAdministratora(c.get(), QStringLiteral("Łucja"), QStringLiteral("zażółć gęślą jaźń"));
        db::SqlQuery q(c.get());
        q.SetSQL(QStringLiteral("SELECT Pas, LOGIN FROM %1 WHERE UserID = :ID").arg(TabelaUzytkownikow(c->isServer())));
        q.ParamByName(QStringLiteral("ID")).SetAsString(id);
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QVERIFY(HasloZgodne(QStringLiteral("zażółć gęślą jaźń"), q.FieldByName(QStringLiteral("Pas")).AsString()));
        QCOMPARE(q.FieldByName(QStringLiteral("LOGIN")).AsString(), QStringLiteral("Łucja"));
        QCOMPARE(liczba(*c, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE UserID = ? AND Val1 = 'Tak'"), {id}),
                 liczba(*c, QStringLiteral("SELECT COUNT(*) FROM RIGHPAT")));
    }

    void wartosciProgramuMieszczaSie_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("kolumna");
        QTest::addColumn<QString>("wartosc");
        QTest::newRow("hash of a password") << "USER" << "Pas" << SkrotHasla(QStringLiteral("bardzo długie hasło użytkownika"));
        QTest::newRow("version row") << "CONF" << "Opis" << "Wersja bazy danych programu Teravo";
        QTest::newRow("shipment comment") << "ZDARZEN" << "KOMENTARZ" << "Eksport sprawozdań. Wysłano 12345, spr. nie zatw. 12345.";
        QTest::newRow("workstation identity") << "BUF_MAN" << "GUID" << QUuid::createUuid().toString(QUuid::WithBraces);
        QTest::newRow("longest rule function") << "QVS_BLEDY" << "FUNKCJA" << "Z9_E1KC_E11KCE12KC";
    }
    void wartosciProgramuMieszczaSie()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, kolumna);
        QFETCH(QString, wartosc);
        const Tabela* t = katalog().TabelaONazwie(tabela);
        QVERIFY(t && t->kolumna(kolumna));
        QVERIFY2(wartosc.size() <= t->kolumna(kolumna)->rozmiar, qPrintable(QString::number(wartosc.size())));
    }

    // Rows move by column position between a table and its buffer twin, and the upgrade places some
    // columns at fixed positions.
    void polozeniaKolumn()
    {
        for (const Tabela& b : katalog().Tabele()) {
            if (!b.nazwa.startsWith(QLatin1String("BUF_")))
                continue;
            const Tabela* t = katalog().TabelaONazwie(b.nazwa.mid(4));
            if (!t)
                continue;
            QCOMPARE(b.nazwyKolumn(), t->nazwyKolumn() << QStringLiteral("BUF_ID"));
        }
        const Tabela* dop = katalog().TabelaONazwie(QStringLiteral("QVDOP"));
        QCOMPARE(dop->nazwyKolumn().indexOf(QStringLiteral("PROCENTUDZIALU")) + 1, 38);
        QCOMPARE(dop->nazwyKolumn().last(), QStringLiteral("NAZWA_S"));
    }
};

TERAVO_TEST_MAIN(TestCatalogueRdzen, Widgets);
#include "tst_catalogue_rdzen.moc"
