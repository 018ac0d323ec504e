// The report-table readers on members written by the fixture writer, in both storage modes: the
// insert path of Rb-27S and Rb-28S with its question on outdated members, the paragraph split, the
// rows of several units each under its own unit and header (with the parts of Rb-Z, Rb-N, Rb-27ZZ,
// the public-debt liabilities and the remarks), the plan rules of a whole archive and of a single
// member, the checks against the file's name, the non-standard Rb-3x warning, a broken member, and
// the 2010 position fix-up of the server mode.

#include "TestMain.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"
#include "ArchiwaJednostek.h"
#include "ScriptedResponder.h"

#include "intake/import/WczytywanyPlik.h"
#include "intake/import/dtmUnArchQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace czytniki_testy {

using fixtury::Usterka;

const QString kRegon1 = QStringLiteral("000000001");
const QString kRegon2 = QStringLiteral("000000002");

fixtury::Jednostka Jednostka(int id)
{
    fixtury::Jednostka j;
    j.idQv = id;
    j.regon = id == 1 ? kRegon1 : kRegon2;
    j.regon2 = QStringLiteral("0000%1").arg(id);
    j.nazwa = QStringLiteral("Jednostka %1").arg(id);
    return j;
}

// A shipment of two units of the period.
fixtury::Opis DwieJednostki(RodzajArchiwum rodzaj = RodzajArchiwum::R, const QString& rok = QStringLiteral("24"),
                            const QString& okres = QStringLiteral("2"))
{
    fixtury::Opis o;
    o.rodzaj = rodzaj;
    o.rok = rok;
    o.okres = okres;
    o.jednaJednostka = false;
    o.jednostki = {Jednostka(1), Jednostka(2)};
    return o;
}

void Dodaj(fixtury::Opis& o, int jednostka, const QString& typ, const QList<QVariantMap>& wiersze, const QString& tabela = {})
{
    o.jednostki[jednostka - 1].sprawozdania << fixtury::Sprawozdanie{typ, 0, 1, wiersze, tabela};
}

// n rows of a table whose rows differ only by LP (or the amount the caller names).
QList<QVariantMap> Wiersze(int n, const QVariantMap& wspolne, const QString& licznik = QStringLiteral("LP"))
{
    QList<QVariantMap> out;
    for (int i = 1; i <= n; ++i) {
        QVariantMap w = wspolne;
        if (!licznik.isEmpty())
            w.insert(licznik, i);
        out << w;
    }
    return out;
}

// Rb-27S or Rb-28S rows: a chapter total and positions.
QList<QVariantMap> WierszeDW(int pozycje, double kwotaNowa)
{
    QList<QVariantMap> out{{{"DZIAL", "801"}, {"ROZDZIAL", ""}, {"STATUS", "1"}, {"R1", 10.0}, {"R11Z", kwotaNowa}, {"R14", kwotaNowa}}};
    for (int i = 0; i < pozycje; ++i)
        out << QVariantMap{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", QStringLiteral("%1").arg(401 + i)},
                           {"PAR4", "0"}, {"R1", 1.0 + i}, {"R11Z", kwotaNowa}, {"R14", kwotaNowa}};
    return out;
}

// A workstation whose import module reads the members of one shipment from the temporary folder.
struct Stanowisko {
    StanowiskoImportu s;
    QTemporaryDir katalog;
    std::unique_ptr<TdtmUnArchQV> modul;
    fixtury::Wynik archiwum;

    Stanowisko(const QString& engine, const fixtury::Opis& o) : s(engine)
    {
        s.UstawOkres(o.rok, o.okres);
        modul = std::make_unique<TdtmUnArchQV>();
    }
    QString Temp() const { return katalog.filePath(QStringLiteral("temp")); }
    db::Connection* Bufor() const { return modul->DBi_QV(); }
    int Moj() const { return modul->BufId(); }
    int Obcy() const { return modul->BufId() + 1000; }

    void Zapisz(const fixtury::Opis& o, Usterka usterka = Usterka::Brak, const QString& czlon = QStringLiteral("D"))
    {
        archiwum = fixtury::ZapiszArchiwum(o, Temp(), katalog.filePath(QStringLiteral("arch")), usterka, czlon);
        modul->UstawKatalogDbf(Temp());
        modul->NazwyCzlonow(archiwum.nazwa);
    }
    // One read as the archive read runs it: the slice emptied, then the readers, in one transaction.
    void Wczytaj(const QStringList& typy, bool caleArchiwum = false, const std::function<void()>& przed = {})
    {
        db::Transaction t(Bufor());
        modul->WyczyscBufor();
        if (przed)
            przed();
        modul->CaleArchiwum = caleArchiwum;
        for (const QString& typ : typy)
            modul->WczytajTypSprawozdania(typ);
        t.commit();
    }
    int Ile(const QString& sql, QVariantList wartosci = {}) const
    {
        return testdb::count(Bufor(), sql, QVariantList{Moj()} + wartosci);
    }
    void Naglowek(int idSpraw, int idQv, const QString& typ, int bufId = 0) const
    {
        testdb::insertRow(Bufor(), QStringLiteral("BUF_QVSPRAWOZD"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST", "BUF_ID"},
                          {idSpraw, idQv, 1, s.modul->MemMain()->FieldByName(QStringLiteral("ROK")).AsString(),
                           s.modul->MemMain()->FieldByName(QStringLiteral("OKRES")).AsString(), 0, typ, 0, 0, 0,
                           bufId ? bufId : Moj()});
    }
    // "REGON/ID_QV of its header/TYPSPR: count" for every row of the table in the slice.
    QStringList Rozklad(const QString& tabela) const
    {
        QSqlQuery q = Bufor()->exec(QStringLiteral("SELECT p.REGON, h.ID_QV, h.TYPSPR, COUNT(*) FROM %1 p JOIN BUF_QVSPRAWOZD h "
                                                   "ON h.IDSPRAW = p.IDSPRAW AND h.ID_QV = p.ID_QV WHERE p.BUF_ID = ? "
                                                   "GROUP BY p.REGON, h.ID_QV, h.TYPSPR ORDER BY p.REGON")
                                        .arg(tabela),
                                    {Moj()});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1/%2/%3: %4").arg(q.value(0).toString().trimmed(), q.value(1).toString(),
                                                      q.value(2).toString().trimmed(), q.value(3).toString());
        return out;
    }
};

// A text of several columns of one buffered row, null shown as "~".
QString Kolumny(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    QSqlQuery q = baza->exec(sql, wartosci);
    if (!q.next())
        return QStringLiteral("(brak)");
    QStringList out;
    for (int i = 0; i < q.record().count(); ++i)
        out << (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString().trimmed());
    return out.join(u'|');
}

} // namespace czytniki_testy

using namespace czytniki_testy;

class TestTypeReaders : public QObject {
    Q_OBJECT

    QTemporaryDir m_rejestr;

    // The columns engine and przypadek: every case on both engines.
    static void Przypadki(std::initializer_list<const char*> przypadki)
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("przypadek");
        for (const char* engine : {"sqlite", "firebird"})
            for (const char* p : przypadki)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QString::fromUtf8(p))))
                    << QString::fromLatin1(engine) << QString::fromUtf8(p);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_rejestr.path());
    }

    // A D or W member lacking the amounts of the structure from 2010 Q4 on: in such a period the
    // question is asked once; No drops every buffered report of the type (both units') with its
    // errors and reads nothing, Yes reads it with those amounts 0. Earlier periods read it without a
    // question, and a member of the full structure keeps its values.
    void outdatedStructureQuestion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("bezKolumny");
        QTest::addColumn<int>("odpowiedz");
        QTest::addColumn<bool>("pytanie");
        QTest::addColumn<double>("kwota");
        for (const char* engine : {"sqlite", "firebird"}) {
            const QString e = QString::fromLatin1(engine);
            QTest::newRow(qPrintable(e + " D 2010 No")) << e << "D" << "10" << true << int(mrNie) << true << -1.0;
            QTest::newRow(qPrintable(e + " D 2010 Yes")) << e << "D" << "10" << true << int(mrTak) << true << 0.0;
            QTest::newRow(qPrintable(e + " D 2009")) << e << "D" << "09" << true << -1 << false << 0.0;
            QTest::newRow(qPrintable(e + " D 2010 full")) << e << "D" << "10" << false << -1 << false << 7.0;
            QTest::newRow(qPrintable(e + " W 2010 No")) << e << "W" << "10" << true << int(mrNie) << true << -1.0;
            QTest::newRow(qPrintable(e + " W 2010 Yes")) << e << "W" << "10" << true << int(mrTak) << true << 0.0;
            QTest::newRow(qPrintable(e + " W 2009")) << e << "W" << "09" << true << -1 << false << 0.0;
        }
    }
    void outdatedStructureQuestion()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, rok);
        QFETCH(bool, bezKolumny);
        QFETCH(int, odpowiedz);
        QFETCH(bool, pytanie);
        QFETCH(double, kwota);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const bool d = typ == QLatin1String("D");
        const QString inny = d ? QStringLiteral("W") : QStringLiteral("D");
        fixtury::Opis o = DwieJednostki(RodzajArchiwum::R, rok, QStringLiteral("4"));
        Dodaj(o, 1, typ, WierszeDW(2, 7.0));
        Dodaj(o, 2, typ, WierszeDW(1, 7.0));
        Stanowisko st(engine, o);
        st.Zapisz(o, bezKolumny ? (d ? Usterka::BezR11Z : Usterka::BezR14) : Usterka::Brak, typ);
        ScriptedResponder odpowiedzi(odpowiedz >= 0 ? QList<int>{odpowiedz} : QList<int>{});
        // As the headers of a whole archive stand before its rows: the type's reports of both units,
        // one of another type, and errors of the first and of the other type.
        st.Wczytaj({typ}, true, [&] {
            st.Naglowek(9001, 1, typ);
            st.Naglowek(9002, 2, typ);
            st.Naglowek(9003, 1, inny);
            for (int id : {9001, 9003})
                testdb::insertRow(st.Bufor(), QStringLiteral("BUF_QVBLEDY"), {"IDSPRAW", "FORM", "BUF_ID"}, {id, typ, st.Moj()});
            st.modul->tblSprawozd->Refresh();
            st.modul->tblBledy->Refresh();
        });

        QCOMPARE(odpowiedzi.count(), pytanie ? 1 : 0);
        if (pytanie) {
            QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Importowane sprawozdanie o %1 ma nieaktualną wersję struktury (nie posiada "
                                                             "wszystkich pól). Czy kontynuować wczytywanie tego sprawozdania?")
                                                  .arg(d ? QStringLiteral("dochodach") : QStringLiteral("wydatkach")));
            QCOMPARE(odpowiedzi.last().tytul, QStringLiteral("OSTRZEŻENIE"));
            QCOMPARE(odpowiedzi.last().przyciski, (QList<int>{mrTak, mrNie}));
        }
        const QString tabela = d ? QStringLiteral("BUF_QVD2") : QStringLiteral("BUF_QVW2");
        const QString nowa = d ? QStringLiteral("R11Z") : QStringLiteral("R14");
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = ?"), {inny}), 1);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVBLEDY WHERE BUF_ID = ? AND IDSPRAW = 9003")), 1);
        if (kwota < 0) {
            QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ?").arg(tabela)), 0);
            QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = ?"), {typ}), 0);
            QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVBLEDY WHERE BUF_ID = ? AND IDSPRAW = 9001")), 0);
            return;
        }
        // The rows under the buffered headers of their units, none added.
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = ?"), {typ}), 2);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ? AND IDSPRAW = 9001 AND ID_QV = 1").arg(tabela)), 3);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ? AND IDSPRAW = 9002 AND ID_QV = 2").arg(tabela)), 2);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ? AND %2 = ?").arg(tabela, nowa), {kwota}), 5);
    }

    // The paragraph split as a table: Rb-27S by STATUS, Rb-30 by KOD, Rb-34 for M and G with its
    // SYMBOL from RODZ, STATUS "0" and the summary's "0" chapters cleared; the Rb-34 summary and a
    // chapter take different subtypes.
    void paragraphSplit_data() { testdb::addEngineRows(); }
    void paragraphSplit()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        fixtury::Opis o = DwieJednostki();
        o.jednostki.removeLast();
        const auto d = [](const char* status, const char* par, const char* par4, double r1) {
            return QVariantMap{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", status}, {"PAR", par}, {"PAR4", par4}, {"R1", r1}};
        };
        Dodaj(o, 1, "D", {d("0", "401", "0", 1), d("1", "097", "0", 2)});
        const auto rb30 = [](const char* kod, const char* par, double r1) {
            return QVariantMap{{"RODZ", "1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"KOD", kod}, {"PAR", par}, {"R1", r1}};
        };
        Dodaj(o, 1, "RB30", {rb30("X", "100", 11), rb30("Y", "", 12), rb30("M", "4010", 13), rb30("X", "2310", 14), rb30("Z", "4010", 15)});
        const auto rb34 = [](const char* symbol, const char* dzial, const char* rozdzial, const char* kod, const char* par, double r1) {
            return QVariantMap{{"SYMBOL", symbol}, {"DZIAL", dzial}, {"ROZDZIAL", rozdzial}, {"KOD", kod},
                               {"PAR", par},       {"STATUS", "0"},   {"R1", r1}};
        };
        Dodaj(o, 1, "RB34", {rb34("0", "0", "0", "M", "4010", 21), rb34("1", "801", "80101", "G", "0830", 22),
                             rb34("1", "801", "80101", "X", "100", 23)});
        Stanowisko st(engine, o);
        st.Zapisz(o);
        ScriptedResponder odpowiedzi;
        st.Wczytaj({"D", "RB30", "RB34"});
        QCOMPARE(odpowiedzi.count(), 0);

        const struct {
            const char* tabela;
            double r1;
            const char* oczekiwane;   // PAR|PAR4, for Rb-34 also SYMBOL|STATUS|DZIAL|ROZDZIAL
        } przypadki[] = {
            {"BUF_QVD2", 1, "401|0"},    {"BUF_QVD2", 2, "0970|"},    {"BUF_QVRB30", 11, "100|~"}, {"BUF_QVRB30", 12, "~|~"},
            {"BUF_QVRB30", 13, "401|0"}, {"BUF_QVRB30", 14, "231|0"}, {"BUF_QVRB30", 15, "4010|~"},
            {"BUF_QVRB34", 21, "401|0|0|0|~|~"}, {"BUF_QVRB34", 22, "083|0|1|0|801|80101"}, {"BUF_QVRB34", 23, "100|~|1|0|801|80101"},
        };
        for (const auto& p : przypadki) {
            const bool rb34 = QLatin1String(p.tabela) == QLatin1String("BUF_QVRB34");
            const QString kolumny = rb34 ? QStringLiteral("PAR, PAR4, SYMBOL, STATUS, DZIAL, ROZDZIAL") : QStringLiteral("PAR, PAR4");
            QCOMPARE(Kolumny(st.Bufor(), QStringLiteral("SELECT %1 FROM %2 WHERE BUF_ID = ? AND R1 = ?").arg(kolumny, QLatin1String(p.tabela)),
                             {st.Moj(), p.r1}),
                     QString::fromLatin1(p.oczekiwane));
        }
        const auto podtyp = [&](double r1) {
            return testdb::value(st.Bufor(), QStringLiteral("SELECT h.PODTYP FROM BUF_QVRB34 p JOIN BUF_QVSPRAWOZD h ON h.IDSPRAW = "
                                                            "p.IDSPRAW WHERE p.BUF_ID = ? AND p.R1 = ?"),
                                 {st.Moj(), r1})
                .toInt();
        };
        QVERIFY(podtyp(21) != podtyp(22));
        QCOMPARE(podtyp(22), podtyp(23));
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ? AND TYPSPR = 'RB34' AND VAL1 = '0' "
                                       "AND DZIAL = '0' AND ROZDZIAL = '0'")),
                 1);
    }

    // Rb-27S rows written several to a statement: every row once, in member order, under
    // consecutive keys, whatever the member's size against the statement's; a second read writes
    // its own values, none left bound from the first.
    void positionRowsInMemberOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("ile");
        for (const char* engine : {"sqlite", "firebird"})
            for (int ile : {1, 15, 16, 17, 33})
                QTest::addRow("%s %d", engine, ile) << QString::fromLatin1(engine) << ile;
    }
    void positionRowsInMemberOrder()
    {
        QFETCH(QString, engine);
        QFETCH(int, ile);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const auto opis = [ile](double kwota) {
            fixtury::Opis o = DwieJednostki();
            o.jednostki.removeLast();
            QList<QVariantMap> wiersze;
            for (int i = 0; i < ile; ++i)
                wiersze << QVariantMap{{"DZIAL", "801"}, {"ROZDZIAL", i % 5 ? "80101" : "80104"}, {"STATUS", "0"},
                                       {"PAR", QStringLiteral("%1").arg(401 + i)}, {"PAR4", "0"}, {"R1", 1000.0 + i},
                                       {"R11Z", kwota + i % 3}, {"R11R", kwota}};
            Dodaj(o, 1, "D", wiersze);
            return o;
        };
        const fixtury::Opis pierwszy = opis(5);
        Stanowisko st(engine, pierwszy);
        ScriptedResponder odpowiedzi;
        for (double kwota : {5.0, 7.0}) {
            st.Zapisz(opis(kwota));
            st.Wczytaj({"D"});
            QStringList oczekiwane;
            for (int i = 0; i < ile; ++i)
                oczekiwane << QStringLiteral("%1/%2/%3/%4").arg(i % 5 ? "80101" : "80104").arg(1000 + i).arg(kwota + i % 3).arg(kwota);
            QCOMPARE(testdb::rows(st.Bufor(), QStringLiteral("SELECT ROZDZIAL, R1, R11Z, R11R FROM BUF_QVD2 WHERE BUF_ID = ? ORDER BY IDD"),
                                  {st.Moj()}),
                     oczekiwane);
            QCOMPARE(st.Ile(QStringLiteral("SELECT MAX(IDD) - MIN(IDD) + 1 FROM BUF_QVD2 WHERE BUF_ID = ?")), ile);
        }
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // The kind of every value the insert path stores, as the member holds it: a whole amount, a
    // blank one, a zero, a negative, fifteen digits, a value that turns blank and back at the same
    // place of a statement and on the one-by-one rest, the report date and the texts; on SQLite the
    // engine's own type of each, on the server the value as read back.
    void valuesKeepTheirKinds_data() { testdb::addEngineRows(); }
    void valuesKeepTheirKinds()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        fixtury::Opis o = DwieJednostki();
        o.jednostki.removeLast();
        // Texts of plain ASCII (leading blanks kept), of Polish letters, and blanks, in turn.
        const auto uwagi = [](int i) {
            return QStringList{QStringLiteral("uwagi %1").arg(i), QStringLiteral("Zażółć %1").arg(i), QString(),
                               QStringLiteral("  wciete")}[i % 4];
        };
        QList<QVariantMap> wiersze;
        for (int i = 0; i < 18; ++i) {
            QVariantMap w{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", QStringLiteral("%1").arg(401 + i)},
                          {"PAR4", "0"}, {"R1", 1000.0}, {"R3", -0.5}, {"R4", 0.0}, {"R9", 1234567890123.45}, {"R11Z", 2.0}};
            if (i % 2)
                w.insert("R2", 7.25);   // blank in every other row
            if (i == 16)
                w.remove("R1");   // blank in the rest written one by one, then back
            if (!uwagi(i).isNull())
                w.insert("UWAGI", uwagi(i));
            wiersze << w;
        }
        Dodaj(o, 1, "D", wiersze);
        Stanowisko st(engine, o);
        ScriptedResponder odpowiedzi;
        st.Zapisz(o);
        st.Wczytaj({"D"});
        const QStringList kolumny{"R1", "R2", "R3", "R4", "R9", "R11Z", "R11R", "DAT_SKW", "DZIAL", "PAR", "PAR4", "KWARTAL", "UWAGI"};
        const bool serwer = st.Bufor()->isServer();
        QStringList wybor;
        for (const QString& k : kolumny)
            wybor << (serwer ? k : QStringLiteral("typeof(%1) || ' ' || quote(%1)").arg(k));
        QSqlQuery q = st.Bufor()->exec(QStringLiteral("SELECT %1 FROM BUF_QVD2 WHERE BUF_ID = ? ORDER BY IDD").arg(wybor.join(u',')),
                                       {st.Moj()});
        const auto wartosc = [&](int i) {
            const QVariant v = q.value(i);
            if (!serwer)
                return v.toString();
            return v.isNull() ? QStringLiteral("null") : QStringLiteral("%1 %2").arg(QLatin1String(v.metaType().name()), v.toString());
        };
        QStringList odczytane;
        while (q.next()) {
            QStringList w;
            for (int i = 0; i < kolumny.size(); ++i)
                w << wartosc(i);
            odczytane << w.join(u'|');
        }
        // What each column holds ("~" NULL): on SQLite a whole amount is stored as an integer.
        QStringList oczekiwane;
        for (int i = 0; i < 18; ++i) {
            const auto liczba = [serwer](const QString& calkowita, const QString& wartosc) {
                return wartosc == u'~' ? (serwer ? QStringLiteral("null") : QStringLiteral("null NULL"))
                       : serwer       ? QStringLiteral("double ") + wartosc
                                      : (calkowita == u'1' ? QStringLiteral("integer ") : QStringLiteral("real ")) + wartosc;
            };
            // The server gives the remarks (a text blob) as bytes.
            const auto tekst = [serwer](const QString& t, const char* typSerwera = "QString") {
                if (t.isNull())
                    return serwer ? QStringLiteral("null") : QStringLiteral("null NULL");
                return serwer ? QLatin1String(typSerwera) + u' ' + t : QStringLiteral("text '%1'").arg(t);
            };
            oczekiwane << QStringList{liczba("1", i == 16 ? "~" : "1000"), liczba("0", i % 2 ? "7.25" : "~"), liczba("0", "-0.5"),
                                      liczba("1", "0"), liczba("0", "1234567890123.45"), liczba("1", "2"), liczba("1", "~"),
                                      serwer ? QStringLiteral("QDate 2024-06-30") : QStringLiteral("text '2024-06-30'"),
                                      tekst("801"), tekst(QString::number(401 + i)), tekst("0"), tekst("2"), tekst(uwagi(i), "QByteArray")}
                              .join(u'|');
        }
        QCOMPARE(odczytane, oczekiwane);
    }

    // A member of two units gives each its unit row and header, and every part row goes under the
    // header of its own unit: Rb-Z with its parts, Rb-N with part B, profit and loss with its
    // remarks, Rb-27ZZ with its supplementary data under the Rb-27ZZ header of the same budget part,
    // the public-debt liabilities with their three parts (and nothing of them when a part is
    // missing). Another slice stays as it was.
    void rowsUnderTheirOwnHeaders_data()
    {
        Przypadki({"D", "Z", "N", "ZS", "RBZZ", "PRBZ", "PRBZ bez PRBZP"});
    }
    void rowsUnderTheirOwnHeaders()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        struct Oczekiwane {
            QString tabela;
            int ile1, ile2;
        };
        fixtury::Opis o = DwieJednostki();
        const QString typ = przypadek.section(u' ', 0, 0);
        QList<Oczekiwane> oczekiwane;
        if (typ == QLatin1String("D")) {
            Dodaj(o, 1, typ, WierszeDW(2, 0));
            Dodaj(o, 2, typ, WierszeDW(1, 0));
            oczekiwane = {{"BUF_QVD2", 3, 2}};
        } else if (typ == QLatin1String("Z")) {
            for (int j : {1, 2}) {
                Dodaj(o, j, typ, {{{"E", 100.0 * j}}});
                Dodaj(o, j, typ, Wiersze(3 - j, {{"KZN", 5.0}}), QStringLiteral("QVZ2KZ"));
                Dodaj(o, j, typ, Wiersze(1, {{"URZAD", "Urząd"}, {"ID_JEDNOSTKI", 40 + j}}, QStringLiteral("NUMER")),
                      QStringLiteral("QVZ2JEDNOSTKI"));
            }
            oczekiwane = {{"BUF_QVZ2", 1, 1}, {"BUF_QVZ2KZ", 2, 1}, {"BUF_QVZ2JEDNOSTKI", 1, 1}};
        } else if (typ == QLatin1String("N")) {
            for (int j : {1, 2}) {
                Dodaj(o, j, typ, Wiersze(2, {{"NAZWA", "Należności"}}, QStringLiteral("ID_S_SPRPO")));
                Dodaj(o, j, typ, Wiersze(j, {{"NAZWA", "Część B"}}, QStringLiteral("ID_S_SPRPO")), QStringLiteral("QVN21B"));
            }
            oczekiwane = {{"BUF_QVN21", 2, 2}, {"BUF_QVN21B", 1, 2}};
        } else if (typ == QLatin1String("ZS")) {
            o.rodzaj = RodzajArchiwum::B;
            for (int j : {1, 2}) {
                Dodaj(o, j, typ, Wiersze(2, {{"NAZWA", "Przychody"}}, QStringLiteral("ID_S_SPRPO")));
                Dodaj(o, j, typ, {{{"TYPSPR", "ZS"}, {"IDU", 0}, {"UWAGIA1", QStringLiteral("Uwaga %1").arg(j)}}}, QStringLiteral("QVUWAGI"));
            }
            oczekiwane = {{"BUF_QVZS", 2, 2}, {"BUF_QVUWAGI", 1, 1}};
        } else if (typ == QLatin1String("RBZZ")) {
            o.rodzaj = RodzajArchiwum::M;
            for (int j : {1, 2}) {
                Dodaj(o, j, typ, Wiersze(2, {{"CZESC", "85"}, {"DZIAL", "801"}, {"STATUS", "1"}}, QStringLiteral("R1")));
                Dodaj(o, j, typ, {{{"CZESC", "85"}, {"DZIAL", "801"}, {"DU", "A"}, {"R2", 3.0}}}, QStringLiteral("QVRBZZDU"));
            }
            oczekiwane = {{"BUF_QVRBZZ", 2, 2}, {"BUF_QVRBZZDU", 1, 1}};
        } else {
            o.rodzaj = RodzajArchiwum::PRB;
            const QVariantMap rok{{"ROK", "2024"}};
            for (int j : {1, 2}) {
                Dodaj(o, j, typ, {{{"ROK", "2024"}, {"E", 10.0}}});
                Dodaj(o, j, typ, {rok}, QStringLiteral("QVPRBZF"));
                Dodaj(o, j, typ, Wiersze(3 - j, rok), QStringLiteral("QVPRBZK"));
                Dodaj(o, j, typ, Wiersze(1, rok), QStringLiteral("QVPRBZP"));
            }
            const bool bez = przypadek.contains(QLatin1String("bez"));
            oczekiwane = {{"BUF_QVPRBZE", bez ? 0 : 1, bez ? 0 : 1}, {"BUF_QVPRBZF", bez ? 0 : 1, bez ? 0 : 1},
                          {"BUF_QVPRBZK", bez ? 0 : 2, bez ? 0 : 1}, {"BUF_QVPRBZP", bez ? 0 : 1, bez ? 0 : 1}};
        }
        Stanowisko st(engine, o);
        st.Zapisz(o);
        if (przypadek.contains(QLatin1String("bez")))
            for (const QString& plik : QDir(st.Temp()).entryList({QStringLiteral("PRBZP*")}))
                QVERIFY(QFile::remove(QDir(st.Temp()).filePath(plik)));
        st.Naglowek(9100, 1, typ, st.Obcy());
        testdb::insertRow(st.Bufor(), oczekiwane.first().tabela, {"IDSPRAW", "ID_QV", "REGON", "BUF_ID"}, {9100, 1, kRegon1, st.Obcy()});
        ScriptedResponder odpowiedzi;
        st.Wczytaj({typ});

        const int raporty = oczekiwane.first().ile1 ? 2 : 0;
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = ?"), {typ}), raporty);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?")), raporty);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVOBS WHERE BUF_ID = ? AND ROK = '24' AND OKRES = '2' AND "
                                       "((ID_QV = 1 AND REGON = ?) OR (ID_QV = 2 AND REGON = ?))"),
                        {kRegon1, kRegon2}),
                 raporty);
        for (const Oczekiwane& t : oczekiwane) {
            QStringList rozklad;
            if (t.ile1)
                rozklad << QStringLiteral("%1/1/%2: %3").arg(kRegon1, typ).arg(t.ile1)
                        << QStringLiteral("%1/2/%2: %3").arg(kRegon2, typ).arg(t.ile2);
            QCOMPARE(st.Rozklad(t.tabela), rozklad);
            QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ?").arg(t.tabela)), t.ile1 + t.ile2);
        }
        if (typ == QLatin1String("ZS"))
            QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVUWAGI WHERE BUF_ID = ? AND IDU = 0")), 2);
        // The unit list's id travels under its ten-character name; the required PARENT left empty takes 0.
        if (typ == QLatin1String("Z"))
            QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVZ2JEDNOSTKI WHERE BUF_ID = ? AND ID_JEDNOSTKI = 40 + ID_QV "
                                           "AND PARENT = 0")),
                     2);
        // The supplementary data under the very header of the Rb-27ZZ rows.
        if (typ == QLatin1String("RBZZ"))
            QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVRBZZDU d WHERE d.BUF_ID = ? AND EXISTS (SELECT 1 FROM BUF_QVRBZZ r "
                                           "WHERE r.IDSPRAW = d.IDSPRAW)")),
                     2);
        QCOMPARE(testdb::count(st.Bufor(), QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND IDSPRAW = 9100"),
                               {st.Obcy()}),
                 1);
        QCOMPARE(testdb::count(st.Bufor(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ?").arg(oczekiwane.first().tabela),
                               {st.Obcy()}),
                 1);
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // The plan rule of Rb-30: a whole archive reads only the rows whose plan row the buffer holds
    // (under its PODTYP) and adds none; a single member adds the missing plan row and reads all.
    void planRowsOfWholeArchiveAndSingleMember_data()
    {
        Przypadki({"archiwum", "czlon"});
    }
    void planRowsOfWholeArchiveAndSingleMember()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const bool cale = przypadek == QLatin1String("archiwum");
        fixtury::Opis o = DwieJednostki();
        o.jednostki.removeLast();
        const auto rb30 = [](const char* rodz, double r1) {
            return QVariantMap{{"RODZ", rodz}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"KOD", "M"}, {"PAR", "4010"}, {"R1", r1}};
        };
        Dodaj(o, 1, "RB30", {rb30("1", 1), rb30("2", 2), rb30("1", 3)});
        Stanowisko st(engine, o);
        st.Zapisz(o);
        ScriptedResponder odpowiedzi;
        st.Wczytaj({"RB30"}, cale, [&] {
            // As the plan member gives it, and the unit of the units member.
            testdb::insertRow(st.Bufor(), QStringLiteral("BUF_QVSPRAWPLAN"),
                              {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "DZIAL", "ROZDZIAL", "BUF_ID"},
                              {1, 1, "24", "2", 0, "RB30", "1", "801", "80101", st.Moj()});
            testdb::insertRow(st.Bufor(), QStringLiteral("BUF_QVOBS"), {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "REGON", "REGON_2", "BUF_ID"},
                              {1, 1, "24", "2", 0, kRegon1, "00001", st.Moj()});
            st.modul->tblSprawPlan->Refresh();
            st.modul->tblQvObs->Refresh();
        });
        const int plan = testdb::value(st.Bufor(), QStringLiteral("SELECT PODTYP FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ? AND VAL1 = '1'"),
                                       {st.Moj()})
                             .toInt();
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVRB30 p JOIN BUF_QVSPRAWOZD h ON h.IDSPRAW = p.IDSPRAW "
                                       "WHERE p.BUF_ID = ? AND h.PODTYP = ? AND p.R1 IN (1, 3)"),
                        {plan}),
                 2);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVRB30 WHERE BUF_ID = ?")), cale ? 2 : 3);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ?")), cale ? 1 : 2);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = 'RB30'")), cale ? 1 : 2);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVOBS WHERE BUF_ID = ?")), 1);
    }

    // Rows of another year than the file's name set the mismatch flag while the wizard reads, and
    // are read all the same; the checks themselves as a table.
    void rowsAgainstTheFileName_data() { testdb::addEngineRows(); }
    void rowsAgainstTheFileName()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        fixtury::Opis o = DwieJednostki();
        Dodaj(o, 1, "D", WierszeDW(1, 0));
        Stanowisko st(engine, o);
        TWczytywanyPlik plik;
        plik.RokPliku = o.rok;
        plik.OkresPliku = o.okres;
        plik.WK = o.wk;
        plik.PK = o.pk;
        plik.GK = o.gk;
        plik.GT = o.gt;
        for (const Usterka u : {Usterka::Brak, Usterka::InnyRok}) {
            st.Zapisz(o, u, QStringLiteral("D"));
            for (const bool kreator : {false, true}) {
                st.modul->PlikKreatora = kreator ? &plik : nullptr;
                st.modul->NiezgodneWiersze = false;
                st.Wczytaj({"D"});
                QCOMPARE(st.modul->NiezgodneWiersze, kreator && u == Usterka::InnyRok);
                QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVD2 WHERE BUF_ID = ?")), 2);
            }
        }
        st.modul->PlikKreatora = nullptr;

        const QString d = fixtury::NazwaArchiwum(o).replace(0, 1, u'D').replace(QStringLiteral(".ZIP"), QStringLiteral(".DBF"));
        const QString rok = QStringLiteral("23");   // InnyRok above: the rows carry the year before
        QCOMPARE(TdtmUnArchQV::SprawdzWierszeCzlonu(d, st.Temp(), rok, "2", "12", "61", "01", "1"), false);
        QCOMPARE(TdtmUnArchQV::SprawdzWierszeCzlonu(d, st.Temp(), rok, "2", "12", "62", "01", "1"), true);
        QCOMPARE(TdtmUnArchQV::SprawdzWierszeCzlonu(d, st.Temp(), rok, "3", "12", "61", "01", "1"), true);
        QCOMPARE(TdtmUnArchQV::SprawdzWierszeCzlonu(QStringLiteral("DBRAK.DBF"), st.Temp(), rok, "2", "12", "61", "01", "1"), false);
        // Only the last row differs: the rows before it, all alike, do not hide it.
        {
            fixtury::Opis jedenInny = DwieJednostki();
            QList<QVariantMap> wiersze = WierszeDW(3, 0);
            wiersze.last().insert(QStringLiteral("GT"), QStringLiteral("2"));
            Dodaj(jedenInny, 1, "D", wiersze);
            st.Zapisz(jedenInny);
            QCOMPARE(TdtmUnArchQV::SprawdzWierszeCzlonu(d, st.Temp(), jedenInny.rok, "2", "12", "61", "01", "1"), true);
            QCOMPARE(TdtmUnArchQV::SprawdzWierszeCzlonu(d, st.Temp(), jedenInny.rok, "2", "12", "61", "01", "2"), true);
        }

        fixtury::Opis prb = DwieJednostki(RodzajArchiwum::PRB);
        Dodaj(prb, 1, "PRBN", {{{"ROK", "2024"}}});
        st.Zapisz(prb);
        const QString n = QDir(st.Temp()).entryList({QStringLiteral("PRBN*.DBF")}).value(0);
        QCOMPARE(TdtmUnArchQV::SprawdzWierszeCzlonuPRB(n, st.Temp(), "24", "2"), false);
        QCOMPARE(TdtmUnArchQV::SprawdzWierszeCzlonuPRB(n, st.Temp(), "24", "3"), true);
        QCOMPARE(TdtmUnArchQV::SprawdzWierszeCzlonuPRB(n, st.Temp(), "23", "2"), true);
        // The public-debt reader cuts the year to two digits for the unit and checks with the file's.
        st.modul->RokPliku = QStringLiteral("24");
        st.modul->OkresPliku = QStringLiteral("3");
        st.modul->NiezgodneWiersze = false;
        st.Wczytaj({"PRBN"});
        QVERIFY(st.modul->NiezgodneWiersze);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVPRBN p JOIN BUF_QVSPRAWOZD h ON h.IDSPRAW = p.IDSPRAW "
                                       "WHERE p.BUF_ID = ? AND h.ROK = '24' AND h.TYPSPR = 'PRBN' AND p.ROK = '2024'")),
                 1);
    }

    // The database plan marks Rb-3x reports non-standard by IVAL4 -1 or above 0: the Rb-30 reader
    // warns with the type named and reads the member all the same.
    void nonStandardRb3x_data() { testdb::addEngineRows(); }
    void nonStandardRb3x()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        fixtury::Opis o = DwieJednostki();
        Dodaj(o, 1, "RB30", {{{"RODZ", "1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"KOD", "M"}, {"PAR", "4010"}, {"R1", 1.0}}});
        Stanowisko st(engine, o);
        const auto plan = [&](int idQv, const char* typ, int ival4, const char* val1) {
            testdb::insertRow(st.s.Baza(), QStringLiteral("QVSPRAWPLAN"),
                              {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "DZIAL", "ROZDZIAL", "IVAL4"},
                              {1, idQv, "24", "2", 0, typ, val1, "801", "80101", ival4});
        };
        plan(5, "RB31", 0, "1");
        plan(6, "RB31", 2, "1");
        plan(7, "RB32", -1, "1");
        plan(7, "RB32", -2, "2");
        const struct {
            const char* typ;
            int idQv;
            const char* okres;
            bool wynik;
        } przypadki[] = {{"RB31", 0, "2", true},  {"RB31", 5, "2", false}, {"RB31", 6, "2", true}, {"RB31", 6, "3", false},
                         {"RB32", 7, "2", true},  {"RB33", 0, "2", false}, {"D", 0, "2", false}};
        for (const auto& p : przypadki)
            QVERIFY2(TdtmUnArchQV::CzySprawozdaniaNiestandardowe(QLatin1String(p.typ), "24", p.idQv, QLatin1String(p.okres)) == p.wynik,
                     p.typ);

        st.Zapisz(o);
        ScriptedResponder odpowiedzi;
        st.Wczytaj({"RB30"});
        QCOMPARE(odpowiedzi.count(), 0);
        plan(8, "RB30", -1, "1");
        st.Wczytaj({"RB30"});
        QCOMPARE(odpowiedzi.count(), 1);
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("W wykazie sprawozdań występują jednostki, \r\ndla których istnieją "
                                                         "niestandardowe sprawozdania typu RB30.\r\nDla tych jednostek sprawozdania "
                                                         "typu RB30 nie będą mogły być zaimportowane. "));
        QCOMPARE(odpowiedzi.last().rodzaj, 0x1);
        QCOMPARE(odpowiedzi.last().przyciski, QList<int>{mrOK});
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVRB30 WHERE BUF_ID = ?")), 1);
    }

    // A member that is not sound dBASE, and a D member without a column the insert takes, end the
    // read with their message; the transaction of the read leaves the slice as it was.
    void brokenMemberEndsTheRead_data()
    {
        Przypadki({"bez DZIAL", "obcięty W"});
    }
    void brokenMemberEndsTheRead()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const bool bezDzialu = przypadek == QLatin1String("bez DZIAL");
        const QString typ = bezDzialu ? QStringLiteral("D") : QStringLiteral("W");
        fixtury::Opis o = DwieJednostki();
        Dodaj(o, 1, typ, WierszeDW(2, 0));
        Dodaj(o, 2, typ, WierszeDW(2, 0));
        Stanowisko st(engine, o);
        st.Zapisz(o);
        st.Wczytaj({typ});
        const QString tabela = bezDzialu ? QStringLiteral("BUF_QVD2") : QStringLiteral("BUF_QVW2");
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ?").arg(tabela)), 6);

        st.Zapisz(o, bezDzialu ? Usterka::BezDzialu : Usterka::ObcietaTabela, typ);
        const QString czlon = fixtury::NazwaArchiwum(o).replace(0, 1, typ.at(0)).replace(QStringLiteral(".ZIP"), QStringLiteral(".DBF"));
        QString komunikat;
        try {
            st.Wczytaj({typ});
        } catch (const db::Error& e) {
            komunikat = e.message();
        }
        if (bezDzialu)
            QCOMPARE(komunikat, QStringLiteral("W pliku \"%1\" brak pola DZIAL.").arg(czlon));
        else
            QVERIFY2(komunikat.startsWith(QStringLiteral("Plik \"%1\" nie jest poprawną tabelą dBASE").arg(czlon)), qPrintable(komunikat));
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ?").arg(tabela)), 6);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?")), 2);
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVOBS WHERE BUF_ID = ?")), 2);
    }

    // Rb-N and Rb-ZN rows of 2010 numbered above 343 take the position of the dictionary row of the
    // same name (and its parent), on the server only and in this slice only.
    void positions2010OnTheServer_data()
    {
        Przypadki({"N", "ZN"});
    }
    void positions2010OnTheServer()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const bool n = przypadek == QLatin1String("N");
        const int pozycja = n ? 350 : 370;
        const QString tabela = n ? QStringLiteral("BUF_QVN21") : QStringLiteral("BUF_QVZN2");
        fixtury::Opis o = DwieJednostki(RodzajArchiwum::R, QStringLiteral("10"), QStringLiteral("4"));
        Stanowisko st(engine, o);
        // A position of the year's dictionary, sent under another number.
        QSqlQuery slownik = st.s.Baza()->exec(QStringLiteral("SELECT NAZWA, PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO = ?"), {pozycja});
        QVERIFY(slownik.next());
        const QString nazwa = slownik.value(0).toString();
        const int rodzic = slownik.value(1).toInt();
        slownik.finish();
        QVariantMap wiersz{{"NAZWA", nazwa}, {"ID_S_SPRPO", 400}, {"PARENT", 0}};
        if (!n)
            wiersz.insert("CZESC", "85");
        QVariantMap starszy = wiersz;
        starszy.insert("ID_S_SPRPO", 300);
        Dodaj(o, 1, przypadek, {wiersz, starszy});
        testdb::insertRow(st.Bufor(), tabela, {"IDSPRAW", "ID_QV", "ROK", "NAZWA", "ID_S_SPRPO", "BUF_ID"},
                          {9200, 1, "10", nazwa, 400, st.Obcy()});
        st.Zapisz(o);
        st.Wczytaj({przypadek});
        const bool serwer = engine == QLatin1String("firebird");
        QCOMPARE(Kolumny(st.Bufor(), QStringLiteral("SELECT ID_S_SPRPO, PARENT FROM %1 WHERE BUF_ID = ? AND ID_S_SPRPO <> 300").arg(tabela),
                         {st.Moj()}),
                 serwer ? QStringLiteral("%1|%2").arg(pozycja).arg(rodzic) : QStringLiteral("400|0"));
        QCOMPARE(st.Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ? AND ID_S_SPRPO = 300").arg(tabela)), 1);
        QCOMPARE(testdb::count(st.Bufor(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ? AND ID_S_SPRPO = 400").arg(tabela),
                               {st.Obcy()}),
                 1);
    }
};

TERAVO_TEST_MAIN(TestTypeReaders, Widgets);
#include "tst_type_readers.moc"
