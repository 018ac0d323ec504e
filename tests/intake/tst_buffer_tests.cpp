// The buffer tests and the error recount on buffer rows inserted by the test, in both storage
// modes: the events of every check compared text for text with their details and marks, the
// validity of dictionary rows on the period's last day, repeated rows across and within reports,
// the marker of blocked reports, and the recount into this slice's BUF_QVBLEDY with each report in
// its own period, leaving the verification module on the working tables.

#include "TestMain.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "intake/import/dtmUnArchQV.h"
#include "intake/import/dtmUnArchTestQV.h"

#include "core/data/dmMainQV.h"
#include "framework/verification/DataModule1QV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"

#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// A named namespace: the test class's lambdas capture these types.
namespace testy_bufora {

const QDate kOdZawsze(2000, 1, 1);
const QDate kNaZawsze(2099, 12, 31);

struct Wydarzenie {
    QString typ;
    QString opis;
    bool operator==(const Wydarzenie&) const = default;
};

char* toString(const Wydarzenie& w)
{
    return QTest::toString(w.typ + QStringLiteral(" | ") + QString(w.opis).replace(QStringLiteral("\r\n"), QStringLiteral("<CRLF>")));
}

// A workstation with the import module, the classification dictionaries emptied for the test's
// own codes, the unit kind "G" and the file period 2011 quarter 1.
struct Bufor {
    StanowiskoImportu s;
    TdtmUnArchQV modul;
    static constexpr int kIdQv = 5;
    static constexpr int kIdVek = 7;

    explicit Bufor(const QString& engine) : s(engine)
    {
        for (const char* t : {"S_PARD", "S_PARW", "S_ROZDZ"})
            s.Baza()->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        TypVek(QStringLiteral("G"));
    }

    db::Connection* Baza() const { return modul.DBi_QV(); }
    int Moj() const { return modul.BufId(); }
    int Obcy() const { return modul.BufId() + 1000; }

    void TypVek(const QString& typ) const
    {
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(typ);
        m.Post();
    }

    // PODTYP is the report's own number: reports of one type and unit stay apart.
    void Naglowek(int idSpraw, const QString& typ, int bufId = 0, const QString& rok = QStringLiteral("11"),
                  const QString& okres = QStringLiteral("1"), int zdarzImp = 0) const
    {
        testdb::insertRow(Baza(), QStringLiteral("BUF_QVSPRAWOZD"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST", "ZDARZIMP",
                           "BUF_ID"},
                          {idSpraw, kIdQv, kIdVek, rok, okres, 0, typ, idSpraw, 0, 0, zdarzImp, bufId ? bufId : Moj()});
    }
    void Wiersz(const QString& tabela, int idSpraw, const QStringList& kolumny, const QVariantList& wartosci, int bufId = 0,
                const QString& rok = QStringLiteral("11"), const QString& kwartal = QStringLiteral("1")) const
    {
        testdb::insertRow(Baza(), tabela, QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "REGON", "ROK", "KWARTAL", "BUF_ID"} + kolumny,
                          QVariantList{idSpraw, kIdQv, kIdVek, "123456789", rok, kwartal, bufId ? bufId : Moj()} + wartosci);
    }
    // A position row of Rb-27S or Rb-28S (STATUS "0" unless given).
    void Pozycja(const QString& tabela, int idSpraw, const char* dzial, const char* rozdzial, const char* par, const char* par4,
                 int bufId = 0, const char* status = "0") const
    {
        Wiersz(tabela, idSpraw, {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS"}, {dzial, rozdzial, par, par4, status}, bufId);
    }
    void Rb3x(const QString& tabela, int idSpraw, const char* kod, const char* par, const char* par4) const
    {
        Wiersz(tabela, idSpraw, {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4"}, {kod, "801", "80101", par, par4});
    }
    // A dictionary row; an invalid date stays empty.
    void Paragraf(const char* tabela, const char* par, int hist, const char* gpw, const QDate& dpocz = kOdZawsze,
                  const QDate& dkon = kNaZawsze) const
    {
        QStringList kolumny{"PAR", "HIST", "GPW", "NAZWA"};
        QVariantList wartosci{par, hist, gpw, "x"};
        Daty(kolumny, wartosci, dpocz, dkon);
        testdb::insertRow(s.Baza(), QString::fromLatin1(tabela), kolumny, wartosci);
    }
    void Rozdzial(const char* dzial, const char* rozdzial, const QDate& dpocz = kOdZawsze, const QDate& dkon = kNaZawsze) const
    {
        QStringList kolumny{"DZIAL", "ROZDZIAL", "HIST", "NAZWA"};
        QVariantList wartosci{dzial, rozdzial, 1, "x"};
        Daty(kolumny, wartosci, dpocz, dkon);
        testdb::insertRow(s.Baza(), QStringLiteral("S_ROZDZ"), kolumny, wartosci);
    }
    static void Daty(QStringList& kolumny, QVariantList& wartosci, const QDate& dpocz, const QDate& dkon)
    {
        if (dpocz.isValid()) {
            kolumny << "DPOCZ";
            wartosci << dpocz;
        }
        if (dkon.isValid()) {
            kolumny << "DKON";
            wartosci << dkon;
        }
    }

    QList<Wydarzenie> Zdarzenia() const
    {
        QList<Wydarzenie> out;
        db::MemTable& m = *modul.MemZdarzMast;
        for (m.First(); !m.Eof(); m.Next())
            out.append({m.FieldByName(QStringLiteral("TypSpr")).AsString(), m.FieldByName(QStringLiteral("Opis")).AsString()});
        return out;
    }
    // The detail rows of the n-th event (from 0), each as the listed columns joined by "/".
    QStringList Szczegoly(int zdarzenie, const QStringList& kolumny) const
    {
        db::MemTable& m = *modul.MemZdarzMast;
        m.First();
        for (int i = 0; i < zdarzenie; ++i)
            m.Next();
        QStringList out;
        db::MemTable& d = *modul.MemZdarzDet;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList w;
            for (const QString& k : kolumny)
                w << d.FieldByName(k).AsString();
            out << w.join(u'/');
        }
        return out;
    }
    // ZDARZIMP of a buffered header; "brak" when the header is gone.
    QString Znacznik(int idSpraw) const
    {
        const QVariant v = testdb::value(Baza(), QStringLiteral("SELECT ZDARZIMP FROM BUF_QVSPRAWOZD WHERE IDSPRAW = ?"), {idSpraw});
        return v.isValid() ? v.toString() : QStringLiteral("brak");
    }
};

const QString kKlas = QStringLiteral("Niezgodność ze słown. klas. budżetowej\r\n");
const QString kJakoOtwarte = QStringLiteral("\r\nSprawozdanie zostanie zaczytane jako otwarte");
const QString kDoEdycji = QStringLiteral(" - podwójne rekordy z tej samej podziałki klas.\r\n"
                                         "Sprawozdanie po zaczytaniu z bufora pozostanie otwarte do edycji.");
const QString kDlaSpraw = QStringLiteral(" - podwójne rekordy dla tego samego spraw.");

} // namespace testy_bufora

using namespace testy_bufora;

class TestBufferTests : public QObject {
    Q_OBJECT

    QTemporaryDir m_rejestr;
    QTemporaryDir m_skrypty;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_rejestr.path());
        TDataModule1QV::UstawKatalogSkryptow(m_skrypty.path());
    }
    void cleanupTestCase() { TDataModule1QV::UstawKatalogSkryptow(QString()); }
    void cleanup() { ZwolnijModulBledow(); }

    // An archive of every type: each check's event in order, text for text, its detail rows, the
    // marks and the dropped headers; another slice's faults are never seen. Then single types: F
    // (not tested in an archive), a balance sheet (no event), RB34 and the old Rb-N layout; every
    // run starts without the previous events.
    void eventsOfEveryCheck_data() { testdb::addEngineRows(); }
    void eventsOfEveryCheck()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bufor b(engine);
        b.Paragraf("S_PARD", "001", 1, "GMP");
        b.Paragraf("S_PARD", "003", 1, "GMP");
        b.Paragraf("S_PARD", "005", 1, "GMPS");
        b.Paragraf("S_PARW", "401", 1, "GMP");
        b.Paragraf("S_PARW", "405", 1, "S");
        b.Rozdzial("756", "75601");
        b.Rozdzial("801", "80101");

        b.Naglowek(101, QStringLiteral("D"));
        const QString d2 = QStringLiteral("BUF_QVD2");
        b.Pozycja(d2, 101, "756", "", "998", "", 0, "1");  // before the positions: they are counted alone
        b.Pozycja(d2, 101, "756", "75601", "001", "0");
        b.Pozycja(d2, 101, "756", "75601", "002", "0");   // paragraph unknown
        b.Pozycja(d2, 101, "756", "75699", "001", "0");   // chapter unknown
        b.Pozycja(d2, 101, "756", "75601", "003", "1");   // twice
        b.Pozycja(d2, 101, "756", "75601", "003", "1");
        b.Pozycja(d2, 101, "756", "", "999", "", 0, "1");  // a section total is not compared

        b.Naglowek(102, QStringLiteral("W"));
        const QString w2 = QStringLiteral("BUF_QVW2");
        b.Pozycja(w2, 102, "801", "", "998", "", 0, "1");
        b.Pozycja(w2, 102, "801", "80101", "401", "0");
        b.Pozycja(w2, 102, "801", "80101", "402", "0");
        b.Pozycja(w2, 102, "801", "80199", "401", "0");
        b.Pozycja(w2, 102, "801", "80101", "401", "7");
        b.Pozycja(w2, 102, "801", "80101", "401", "7");

        // Single-row types with two rows, and one Z report with one.
        const struct {
            int id;
            const char *typ, *tabela;
            int wiersze;
        } pojedyncze[] = {{103, "Z", "BUF_QVZ2", 2}, {104, "Z", "BUF_QVZ2", 1}, {105, "P", "BUF_QVP2", 2}, {106, "U", "BUF_QVU2", 2},
                          {107, "ST", "BUF_QVRBST", 2}, {108, "F", "BUF_QVF2", 2}, {112, "N", "BUF_QVN2", 2}};
        for (const auto& p : pojedyncze) {
            b.Naglowek(p.id, QString::fromLatin1(p.typ));
            for (int i = 0; i < p.wiersze; ++i)
                b.Wiersz(QString::fromLatin1(p.tabela), p.id, {}, {});
        }

        b.Naglowek(109, QStringLiteral("RB30"));
        const QString rb30 = QStringLiteral("BUF_QVRB30");
        b.Rb3x(rb30, 109, "G", "001", "0");  // income paragraph without "S"
        b.Rb3x(rb30, 109, "M", "401", "0");  // expenditure paragraph without "S"
        b.Rb3x(rb30, 109, "G", "005", "0");
        b.Rb3x(rb30, 109, "X", "zzz", "");   // never compared
        b.Rb3x(rb30, 109, "M", "405", "0");
        b.Rb3x(rb30, 109, "M", "405", "0");
        b.Naglowek(110, QStringLiteral("RB34"));
        b.Rb3x(QStringLiteral("BUF_QVRB34"), 110, "G", "001", "0");
        b.Naglowek(111, QStringLiteral("BILJ"));

        // Another workstation's faults.
        b.Naglowek(201, QStringLiteral("D"), b.Obcy());
        b.Pozycja(d2, 201, "756", "75601", "002", "0", b.Obcy());
        b.Naglowek(202, QStringLiteral("Z"), b.Obcy());
        for (int i = 0; i < 2; ++i)
            b.Wiersz(QStringLiteral("BUF_QVZ2"), 202, {}, {}, b.Obcy());

        QVERIFY(b.modul.OtworzTabeleBufora());
        b.modul.TestujBufor(QString(), QStringLiteral("11"), QStringLiteral("1"));
        const QList<Wydarzenie> oczekiwane{
            {"D", kKlas + "Sprawozdanie o dochodach - błędne paragrafy." + kJakoOtwarte},
            {"D", kKlas + "Sprawozdanie o dochodach - błędne rozdziały." + kJakoOtwarte},
            {"D", "BŁĄD! Spr. o doch. " + kDoEdycji},
            {"W", kKlas + "Sprawozdanie o wydatkach - błędne paragrafy."},
            {"W", kKlas + "Sprawozdanie o wydatkach - błędne rozdziały."},
            {"W", "BŁĄD! Spr. o wyd. " + kDoEdycji},
            {"Z", "BŁĄD! Spr. o zobowiąz." + kDlaSpraw},
            {"P", "BŁĄD! Spr. o doch. podatk." + kDlaSpraw},
            {"U", "BŁĄD! Spr. o doch. utr." + kDlaSpraw},
            {"ST", kDlaSpraw},
            {"RB30", kKlas + "Sprawozdanie RB30 - błędne paragrafy dochodowe." + kJakoOtwarte},
            {"RB30", kKlas + "Sprawozdanie RB30 - błędne paragrafy wydatkowe." + kJakoOtwarte},
            {"RB30", "BŁĄD! Spr. RB30" + kDoEdycji},
        };
        QCOMPARE(b.Zdarzenia(), oczekiwane);

        const QStringList wiersz{"idspraw", "ID_VEK", "REGON", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "PAR", "ILE"};
        QCOMPARE(b.Szczegoly(0, wiersz), QStringList{"101/7/123456789/11/1/756/75601/002/"});
        QCOMPARE(b.Szczegoly(1, wiersz), QStringList{"101/7/123456789/11/1/756/75699/001/"});
        // Groups: the count for Rb-27S, the paragraph alone; Rb-28S with its fourth digit, no count.
        QCOMPARE(b.Szczegoly(2, wiersz), QStringList{"101/7//11/1/756/75601/003/2"});
        QCOMPARE(b.Szczegoly(5, wiersz), QStringList{"102/7//11/1/801/80101/4017/"});
        QCOMPARE(b.Szczegoly(6, {"idspraw", "ILE", "ID_VEK"}), QStringList{"103/2/7"});
        const QStringList rb{"idspraw", "KOD", "PAR", "ILE"};
        QCOMPARE(b.Szczegoly(10, rb), QStringList{"109/G/001/"});
        QCOMPARE(b.Szczegoly(11, rb), QStringList{"109/M/401/"});
        QCOMPARE(b.Szczegoly(12, rb), QStringList{"109/M/4050/2"});

        for (int id : {101, 102, 109})
            QCOMPARE(b.Znacznik(id), QStringLiteral("1"));
        for (int id : {104, 108, 110, 111, 112, 201, 202})
            QCOMPARE(b.Znacznik(id), QStringLiteral("0"));
        for (int id : {103, 105, 106, 107})
            QCOMPARE(b.Znacznik(id), QStringLiteral("brak"));
        // The dropped report keeps its rows; the header table no longer lists it.
        QCOMPARE(testdb::count(b.Baza(), QStringLiteral("SELECT COUNT(*) FROM BUF_QVZ2 WHERE IDSPRAW = 103")), 2);
        QVERIFY(!b.modul.tblSprawozd->Locate(QStringLiteral("IDSPRAW"), 103));
        QVERIFY(!dtmUnArchTestQV);

        const auto jedenTyp = [&](const char* typ) {
            b.modul.TestujBufor(QString::fromLatin1(typ), QStringLiteral("11"), QStringLiteral("1"));
            return b.Zdarzenia();
        };
        QCOMPARE(jedenTyp("F"), (QList<Wydarzenie>{{"F", kDlaSpraw}}));
        QCOMPARE(b.Znacznik(108), QStringLiteral("brak"));
        QCOMPARE(jedenTyp("BILJ"), QList<Wydarzenie>{});
        QCOMPARE(jedenTyp("RB34"), (QList<Wydarzenie>{{"RB34", kKlas + "Sprawozdanie RB34 - błędne paragrafy dochodowe." + kJakoOtwarte}}));
        QCOMPARE(b.Znacznik(110), QStringLiteral("1"));
        // Rb-N of the 2008 layout is not tested; of the older one it is.
        QCOMPARE(jedenTyp("N"), QList<Wydarzenie>{});
        QCOMPARE(b.Znacznik(112), QStringLiteral("0"));
        b.s.UstawOkres(QStringLiteral("07"), QStringLiteral("4"));
        QCOMPARE(jedenTyp("N"), (QList<Wydarzenie>{{"N", "BŁĄD! Spr. o stanie należności" + kDlaSpraw}}));
        QCOMPARE(b.Znacznik(112), QStringLiteral("brak"));
    }

    // A dictionary row counts when it is valid on the period's last day (an empty DKON never is),
    // and of a code's valid rows the first in HIST order decides; GPW must hold the unit's kind,
    // and an empty kind is held by nothing.
    void dictionaryRowsValidOnTheDay_data() { testdb::addEngineRows(); }
    void dictionaryRowsValidOnTheDay()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bufor b(engine);
        const QDate koniec(2011, 3, 31);
        const struct Wiersz {
            int hist;
            const char* gpw;
            QDate dpocz, dkon;
        } waznyG{1, "GMP", kOdZawsze, kNaZawsze};
        const struct {
            const char* par;
            QList<Wiersz> slownik;
            bool zly;
        } przypadki[] = {
            {"A01", {waznyG}, false},
            {"A02", {}, true},
            {"A03", {{1, "GMP", kOdZawsze, koniec.addDays(-1)}}, true},
            {"A04", {{1, "GMP", kOdZawsze, koniec}}, false},
            {"A05", {{1, "GMP", kOdZawsze, QDate()}}, true},
            {"A06", {{1, "GMP", koniec.addDays(1), kNaZawsze}}, true},
            {"A07", {{1, "GMP", QDate(), kNaZawsze}}, false},
            {"A08", {{1, "MP", kOdZawsze, kNaZawsze}}, true},
            {"A09", {{1, "MP", kOdZawsze, kNaZawsze}, {2, "G", kOdZawsze, kNaZawsze}}, true},
            {"A10", {{1, "G", kOdZawsze, koniec.addDays(-1)}, {2, "MP", kOdZawsze, kNaZawsze}}, true},
            {"A11", {{1, "MP", kOdZawsze, koniec.addDays(-1)}, {2, "G", kOdZawsze, kNaZawsze}}, false},
        };
        b.Rozdzial("756", "75601");
        b.Rozdzial("756", "75602", kOdZawsze, koniec.addDays(-1));
        b.Naglowek(301, QStringLiteral("D"));
        b.Naglowek(302, QStringLiteral("D"));
        // A row failing both checks is in both events; its report is marked.
        b.Pozycja(QStringLiteral("BUF_QVD2"), 301, "756", "75602", "A02", "0");
        QStringList zle{"301/A02"};
        QStringList wszystkie;
        for (const auto& p : przypadki) {
            for (const Wiersz& w : p.slownik)
                b.Paragraf("S_PARD", p.par, w.hist, w.gpw, w.dpocz, w.dkon);
            b.Pozycja(QStringLiteral("BUF_QVD2"), 302, "756", "75601", p.par, "0");
            wszystkie << QString::fromLatin1(p.par);
            if (p.zly)
                zle << QStringLiteral("302/") + QString::fromLatin1(p.par);
        }

        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Zdarzenia().size(), 2);
        QCOMPARE(b.Szczegoly(0, {"idspraw", "PAR"}), zle);
        QCOMPARE(b.Szczegoly(1, {"idspraw", "PAR", "ROZDZIAL"}), QStringList{"301/A02/75602"});
        QCOMPARE(b.Znacznik(301), QStringLiteral("1"));
        QCOMPARE(b.Znacznik(302), QStringLiteral("1"));

        b.TypVek(QString());
        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Szczegoly(0, {"PAR"}), QStringList{"A02"} + wszystkie);
    }

    // Of a code's valid rows the first in code and HIST order decides, whatever order the rows were
    // written in; then the same once some codes are also written with blanks, which the next run
    // sees.
    void firstRowOfACode_data() { testdb::addEngineRows(); }
    void firstRowOfACode()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bufor b(engine);
        const struct {
            const char* par;
            int hist;
            const char* gpw;
        } slownik[] = {{"B1", 2, "G"}, {"B1", 1, "MP"}, {"B2", 2, "G"}, {"B3", 1, "G"},  {"B4", 3, "G"},
                       {"B4", 1, "MP"}, {"B4", 2, "G"}, {"B5", 2, "MP"}, {"B5", 1, "G"}, {"B6", 1, "G"}},
          zBlankami[] = {{"B2 ", 1, "MP"}, {" B3", 2, "MP"}, {"B6 ", 2, "MP"}};
        for (const auto& w : slownik)
            b.Paragraf("S_PARD", w.par, w.hist, w.gpw);
        b.Rozdzial("756", "75601");
        int nr = 0;
        for (const char* par : {"B1", "B2", "B3", "B4", "B5", "B6"}) {
            b.Naglowek(++nr, QStringLiteral("D"));
            b.Pozycja(QStringLiteral("BUF_QVD2"), nr, "756", "75601", par, "0");
        }
        const QList<Wydarzenie> zdarzenia{{"D", kKlas + "Sprawozdanie o dochodach - błędne paragrafy." + kJakoOtwarte}};

        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Zdarzenia(), zdarzenia);
        QCOMPARE(b.Szczegoly(0, {"PAR"}), (QStringList{"B1", "B4"}));

        for (const auto& w : zBlankami)
            b.Paragraf("S_PARD", w.par, w.hist, w.gpw);
        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Zdarzenia(), zdarzenia);
        QCOMPARE(b.Szczegoly(0, {"PAR"}), (QStringList{"B1", "B2", "B3", "B4"}));
    }

    // Codes compare as their texts without blanks at either end, letter case and Polish letters
    // kept, on both sides; a row sharing its codes with the one before gets the same answer; a
    // chapter is its section and its code, not their texts run together.
    void codesComparedTrimmed_data() { testdb::addEngineRows(); }
    void codesComparedTrimmed()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bufor b(engine);
        for (const char* par : {"A1 ", "\tA2", "Ą3", "ą4", "A5", "Ó6 "})
            b.Paragraf("S_PARD", par, 1, "G");
        b.Rozdzial("756", "75601");
        b.Rozdzial(" 80", "8010 ");
        b.Rozdzial("7", "5\t6");
        // Each row in a report of its own, numbered from 1; no two rows repeat.
        const struct {
            const char *dzial, *rozdzial, *par, *par4;
        } wiersze[] = {
            {"756", "75601", "A1", "0"},  {"756", "75601", "A1", "1"}, {"756", "75699", "A1", "0"}, {"756", "75699", "a5", "0"},
            {"80", "8010", "A2 ", "0"},   {"80", "8010", "Ą4", "0"},   {"80", "8010", "Ą3", "0"},   {"80 ", " 8010", "Ą3", "0"},
            {"756", "75601", " Ó6", "0"}, {"756", "75601", "A5", "0"}, {"756", "75601", "a5", "0"}, {"756", "75601", "a5", "1"},
            {"7\t5", "6", "A1", "0"},
        };
        int nr = 0;
        for (const auto& w : wiersze) {
            b.Naglowek(++nr, QStringLiteral("D"));
            b.Pozycja(QStringLiteral("BUF_QVD2"), nr, w.dzial, w.rozdzial, w.par, w.par4);
        }

        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Zdarzenia(), (QList<Wydarzenie>{{"D", kKlas + "Sprawozdanie o dochodach - błędne paragrafy." + kJakoOtwarte},
                                                   {"D", kKlas + "Sprawozdanie o dochodach - błędne rozdziały." + kJakoOtwarte}}));
        QCOMPARE(b.Szczegoly(0, {"idspraw"}), (QStringList{"4", "6", "11", "12"}));
        QCOMPARE(b.Szczegoly(1, {"idspraw"}), (QStringList{"3", "4", "13"}));
    }

    // A dictionary row edited in place between two runs, its row count and lengths kept, is seen by
    // the next run: a kind, a validity date, a chapter code, the HIST order of a code's rows.
    void dictionaryEditedInPlaceBetweenRuns_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("zmiana");
        QTest::addColumn<QStringList>("paragrafy");
        QTest::addColumn<QStringList>("rozdzialy");
        const struct {
            const char *nazwa, *zmiana;
            QStringList paragrafy, rozdzialy;
        } przypadki[] = {
            {"kind", "UPDATE S_PARD SET GPW = 'M' WHERE PAR = 'P1'", {"P1"}, {}},
            {"end date", "UPDATE S_PARD SET DKON = :DZIEN WHERE PAR = 'P2'", {"P2"}, {}},
            {"chapter code", "UPDATE S_ROZDZ SET ROZDZIAL = '75609' WHERE ROZDZIAL = '75602'", {}, {"P2"}},
            {"HIST order", "UPDATE S_PARD SET HIST = 3 WHERE PAR = 'P3' AND HIST = 1", {"P3"}, {}},
        };
        for (const char* engine : {"sqlite", "firebird"})
            for (const auto& p : przypadki)
                QTest::addRow("%s %s", engine, p.nazwa) << QString::fromLatin1(engine) << QString::fromLatin1(p.zmiana) << p.paragrafy
                                                        << p.rozdzialy;
    }
    void dictionaryEditedInPlaceBetweenRuns()
    {
        QFETCH(QString, engine);
        QFETCH(QString, zmiana);
        QFETCH(QStringList, paragrafy);
        QFETCH(QStringList, rozdzialy);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bufor b(engine);
        b.Paragraf("S_PARD", "P1", 1, "G");
        b.Paragraf("S_PARD", "P2", 1, "G");
        b.Paragraf("S_PARD", "P3", 1, "G");
        b.Paragraf("S_PARD", "P3", 2, "M");
        b.Rozdzial("756", "75601");
        b.Rozdzial("756", "75602");
        b.Naglowek(1, QStringLiteral("D"));
        b.Pozycja(QStringLiteral("BUF_QVD2"), 1, "756", "75601", "P1", "0");
        b.Pozycja(QStringLiteral("BUF_QVD2"), 1, "756", "75602", "P2", "0");
        b.Pozycja(QStringLiteral("BUF_QVD2"), 1, "756", "75601", "P3", "0");
        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Zdarzenia(), QList<Wydarzenie>{});

        // The day before the period's last.
        QVariantList wartosci;
        if (zmiana.contains(QLatin1String(":DZIEN"))) {
            zmiana.replace(QLatin1String(":DZIEN"), QLatin1String("?"));
            wartosci << QDate(2011, 3, 30);
        }
        b.s.Baza()->exec(zmiana, wartosci);
        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QList<Wydarzenie> zdarzenia;
        if (!paragrafy.isEmpty())
            zdarzenia.append({"D", kKlas + "Sprawozdanie o dochodach - błędne paragrafy." + kJakoOtwarte});
        if (!rozdzialy.isEmpty())
            zdarzenia.append({"D", kKlas + "Sprawozdanie o dochodach - błędne rozdziały." + kJakoOtwarte});
        QCOMPARE(b.Zdarzenia(), zdarzenia);
        QCOMPARE(b.Szczegoly(0, {"PAR"}), paragrafy.isEmpty() ? rozdzialy : paragrafy);
    }

    // In an intake run each dictionary is read once, by table and day at its first use: an edit made
    // during the run is seen by the next run (a run begun inside it is part of it), and a day first
    // asked after the edit reads the dictionary as it is then.
    void dictionaryReadOncePerIntakeRun_data() { testdb::addEngineRows(); }
    void dictionaryReadOncePerIntakeRun()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bufor b(engine);
        b.Paragraf("S_PARD", "P1", 1, "G");
        b.Rozdzial("756", "75601");
        b.Naglowek(1, QStringLiteral("D"));
        b.Pozycja(QStringLiteral("BUF_QVD2"), 1, "756", "75601", "P1", "0");
        const QList<Wydarzenie> oba{{"D", kKlas + "Sprawozdanie o dochodach - błędne paragrafy." + kJakoOtwarte},
                                    {"D", kKlas + "Sprawozdanie o dochodach - błędne rozdziały." + kJakoOtwarte}};
        const auto testuj = [&b](const char* okres) {
            b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QString::fromLatin1(okres));
            return b.Zdarzenia();
        };
        {
            const PrzebiegImportu przebieg;
            QCOMPARE(testuj("1"), QList<Wydarzenie>{});
            b.s.Baza()->exec(QStringLiteral("UPDATE S_PARD SET GPW = 'M' WHERE PAR = 'P1'"));
            b.s.Baza()->exec(QStringLiteral("UPDATE S_ROZDZ SET ROZDZIAL = '75609' WHERE ROZDZIAL = '75601'"));
            QCOMPARE(testuj("1"), QList<Wydarzenie>{});
            {
                const PrzebiegImportu wewnetrzny;
                QCOMPARE(testuj("1"), QList<Wydarzenie>{});
            }
            QCOMPARE(testuj("1"), QList<Wydarzenie>{});
            QCOMPARE(testuj("2"), oba);
        }
        QCOMPARE(testuj("1"), oba);
        const PrzebiegImportu nastepny;
        QCOMPARE(testuj("1"), oba);
    }

    // Two reports of one unit and period with the same Rb-27S rows: each shared row is a group
    // naming the larger report, which alone is marked; codes differing only by trailing blanks are
    // the same code. Rb-3x rows repeat only within a report.
    void repeatedRowsAcrossReports_data() { testdb::addEngineRows(); }
    void repeatedRowsAcrossReports()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bufor b(engine);
        b.Paragraf("S_PARD", "001", 1, "GS");
        b.Paragraf("S_PARD", "002", 1, "GS");
        b.Paragraf("S_PARD", "003", 1, "GS");
        b.Rozdzial("756", "75601");
        b.Rozdzial("801", "80101");
        for (int id : {401, 402}) {
            b.Naglowek(id, QStringLiteral("D"));
            for (const char* par : {"001", "002"})
                b.Pozycja(QStringLiteral("BUF_QVD2"), id, "756", "75601", par, "0");
        }
        for (int id : {403, 404}) {
            b.Naglowek(id, QStringLiteral("RB31"));
            b.Rb3x(QStringLiteral("BUF_QVRB31"), id, "G", "001", "0");
        }
        b.modul.TestujBufor(QString(), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Zdarzenia(), (QList<Wydarzenie>{{"D", "BŁĄD! Spr. o doch. " + kDoEdycji}}));
        QCOMPARE(b.Szczegoly(0, {"idspraw", "PAR", "ILE"}), (QStringList{"402/001/2", "402/002/2"}));
        QCOMPARE(b.Znacznik(401), QStringLiteral("0"));
        QCOMPARE(b.Znacznik(402), QStringLiteral("1"));
        QCOMPARE(b.Znacznik(403), QStringLiteral("0"));

        // The only pair alike: by a trailing blank.
        b.Baza()->exec(QStringLiteral("DELETE FROM BUF_QVD2"));
        for (int id : {405, 406}) {
            b.Naglowek(id, QStringLiteral("D"));
            b.Pozycja(QStringLiteral("BUF_QVD2"), id, "756", "75601", id == 405 ? "003" : "003 ", "0");
        }
        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Zdarzenia(), (QList<Wydarzenie>{{"D", "BŁĄD! Spr. o doch. " + kDoEdycji}}));
        // Which of the alike codes the group shows is the engine's choice.
        QCOMPARE(b.Szczegoly(0, {"idspraw", "PAR", "ILE"}).replaceInStrings(QStringLiteral(" /"), QStringLiteral("/")),
                 QStringList{"406/003/2"});
        QCOMPARE(b.Znacznik(406), QStringLiteral("1"));

        // The only pair alike: rows that are no positions (a section's total), which the
        // classification checks pass over but the repeats count.
        b.Baza()->exec(QStringLiteral("DELETE FROM BUF_QVD2"));
        for (int id : {407, 408}) {
            b.Naglowek(id, QStringLiteral("D"));
            b.Pozycja(QStringLiteral("BUF_QVD2"), id, "756", "75601", id == 407 ? "001" : "002", "0");
            b.Pozycja(QStringLiteral("BUF_QVD2"), id, "756", "", "999", "", 0, "1");
        }
        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Zdarzenia(), (QList<Wydarzenie>{{"D", "BŁĄD! Spr. o doch. " + kDoEdycji}}));
        QCOMPARE(b.Szczegoly(0, {"idspraw", "PAR", "ILE"}), QStringList{"408/999/2"});
        QCOMPARE(b.Znacznik(408), QStringLiteral("1"));
    }

    // The pass over the rows runs the grouping only when two rows may be alike: whatever the
    // grouping finds, the event is there. Two reports' rows apart by WK alone.
    void repeatsAsTheGroupingFindsThem_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("pierwszy");
        QTest::addColumn<QString>("drugi");
        const char* const pary[][2] = {{"a", "A"},  {"Ab", "aB"}, {"ą", "Ą"}, {"ó", "Ó "}, {"b ", "b"},
                                       {" c", "c"}, {"d\t", "d"}, {"e", "f"}, {"", "0"},  {"Z", "z"}};
        for (const char* engine : {"sqlite", "firebird"})
            for (const auto& para : pary)
                QTest::addRow("%s %s|%s", engine, para[0], para[1])
                    << QString::fromLatin1(engine) << QString::fromUtf8(para[0]) << QString::fromUtf8(para[1]);
    }
    void repeatsAsTheGroupingFindsThem()
    {
        QFETCH(QString, engine);
        QFETCH(QString, pierwszy);
        QFETCH(QString, drugi);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bufor b(engine);
        b.Paragraf("S_PARD", "001", 1, "GS");
        b.Rozdzial("756", "75601");
        for (int id : {411, 412}) {
            b.Naglowek(id, QStringLiteral("D"));
            b.Wiersz(QStringLiteral("BUF_QVD2"), id, {"WK", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS"},
                     {id == 411 ? pierwszy : drugi, "756", "75601", "001", "0", "0"});
        }
        const int grupy = testdb::count(b.Baza(),
                                        QStringLiteral("SELECT COUNT(*) FROM (SELECT ID_QV FROM BUF_QVD2 WHERE BUF_ID = ? GROUP BY "
                                                       "ID_QV, ROK, KWARTAL, WK, PK, GK, GT, DZIAL, ROZDZIAL, PAR, PAR4 "
                                                       "HAVING COUNT(*) > 1) G"),
                                        {b.Moj()});
        b.modul.TestujBufor(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("1"));
        QCOMPARE(b.Zdarzenia().size(), qMin(grupy, 1));
    }

    // Blocked: a negative marker of this slice only; a mark of the tests is no block.
    void blockedReports_data() { testdb::addEngineRows(); }
    void blockedReports()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bufor b(engine);
        QVERIFY(!b.modul.CzySaSprawozdaniaBlokowane());
        b.Naglowek(501, QStringLiteral("D"), b.Obcy(), QStringLiteral("11"), QStringLiteral("1"), -1);
        b.Naglowek(502, QStringLiteral("W"), 0, QStringLiteral("11"), QStringLiteral("1"), 1);
        QVERIFY(!b.modul.CzySaSprawozdaniaBlokowane());
        b.Naglowek(503, QStringLiteral("Z"), 0, QStringLiteral("11"), QStringLiteral("1"), -11);
        QVERIFY(b.modul.CzySaSprawozdaniaBlokowane());
    }

    // A check that cannot read its table ends the tests with the error, the module given back and
    // the events recorded before it kept.
    void failingCheckGivesTheModuleBack()
    {
        Bufor b(QStringLiteral("sqlite"));
        b.Naglowek(601, QStringLiteral("D"));
        b.Pozycja(QStringLiteral("BUF_QVD2"), 601, "756", "75601", "001", "0");
        b.Baza()->exec(QStringLiteral("DROP TABLE BUF_QVW2"));
        QVERIFY_THROWS_EXCEPTION(db::Error, b.modul.TestujBufor(QString(), QStringLiteral("11"), QStringLiteral("1")));
        QVERIFY(!dtmUnArchTestQV);
        QCOMPARE(b.Zdarzenia().size(), 2);
    }

    // The recount: each report in its own period into this slice's BUF_QVBLEDY with its counters,
    // the row rules reading the buffered rows; nothing in QVBLEDY, another slice's errors kept.
    // Afterwards the verification module is off the buffer: a stored report's run writes QVBLEDY.
    void recount_data() { testdb::addEngineRows(); }
    void recount()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        ZwolnijModulBledow();
        {
            QFile f(QDir(m_skrypty.path()).filePath(QStringLiteral("definicjaQV.pas")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("function D_R1R4: String;\nbegin\n"
                    "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IdSpraw, R1 AS Lewa, R4 AS Prawa, ''>='' AS Operator, '\n"
                    "    + 'STATUS AS Status, DZIAL AS Dzial, ROZDZIAL AS Rozdzial, PAR AS Par FROM QVD2 WHERE IDSPRAW = :IdSpraw "
                    "AND R1 - R4 >= 0.005';\n"
                    "  Result := '';\nend;\n"
                    "function RB34_R1: String;\nbegin\n"
                    "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IdSpraw, R1 AS Lewa, 0 AS Prawa, ''<='' AS Operator, '\n"
                    "    + '''0'' AS Status, DZIAL AS Dzial, ROZDZIAL AS Rozdzial, PAR AS Par FROM QVRB34 WHERE IDSPRAW = :IdSpraw "
                    "AND R1 > 0';\n"
                    "  Result := '';\nend;\n"
                    "function Z_E1(s: String): String;\nbegin\n"
                    "  if DataModule1QV.Z2.DataSet.FieldByName('E1').AsFloat > 0 then Result := '5#0#<=#' else Result := '';\nend;\n");
            QFile t(QDir(m_skrypty.path()).filePath(QStringLiteral("definicjaTeravo.pas")));
            QVERIFY(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
            t.write("begin end.");
        }
        Bufor b(engine);
        db::Connection* baza = b.s.Baza();
        for (const char* t : {"QVS_BLEDY", "QVS_BLEDYPL"})
            baza->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Validity is tested on the day after the period: one rule for each quarter.
        const struct {
            const char *typ, *pole, *funkcja, *rodzaj;
            QDate dpocz, dkon;
        } reguly[] = {{"D", "R1", "D_R1R4", "K", QDate(2011, 1, 1), QDate(2011, 4, 1)},
                      {"D", "R4", "D_R1R4", "O", QDate(2011, 4, 2), QDate(2011, 7, 1)},
                      {"Z", "E1", "Z_E1", "B", kOdZawsze, kNaZawsze},
                      {"RB34", "R1", "RB34_R1", "B", kOdZawsze, kNaZawsze}};
        for (const auto& r : reguly)
            testdb::insertRow(baza, QStringLiteral("QVS_BLEDY"),
                              {"TYPSPR", "POLE", "KOLEJN", "FUNKCJA", "POLEOPIS", "TRESC", "WYRAZENIE", "SPRAWOZDAN", "TYP", "ONLINE",
                               "PRZEKAZ", "ZRODLO", "DPOCZ", "DKON"},
                              {r.typ, r.pole, 10, r.funkcja, r.pole, "Błąd", "x", "GMPWZ", r.rodzaj, "N", "1", "RIO", r.dpocz, r.dkon});

        const QString d2 = QStringLiteral("BUF_QVD2");
        b.Naglowek(701, QStringLiteral("D"));
        b.Wiersz(d2, 701, {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R4"}, {"756", "75601", "0", "001", 5, 1});
        b.Naglowek(702, QStringLiteral("D"), 0, QStringLiteral("11"), QStringLiteral("2"));
        b.Wiersz(d2, 702, {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R4"}, {"756", "75601", "0", "001", 5, 1}, 0, "11", "2");
        b.Naglowek(703, QStringLiteral("Z"));
        b.Wiersz(QStringLiteral("BUF_QVZ2"), 703, {"E1"}, {5});
        // A set-based rule's own SQL reads the twin of its table too.
        b.Naglowek(705, QStringLiteral("RB34"));
        b.Wiersz(QStringLiteral("BUF_QVRB34"), 705, {"KOD", "DZIAL", "ROZDZIAL", "PAR", "R1"}, {"G", "801", "80101", "001", 5});
        // Old errors: this slice's go, another slice's stay.
        for (int bufId : {b.Moj(), b.Obcy()})
            testdb::insertRow(b.Baza(), QStringLiteral("BUF_QVBLEDY"), {"FORM", "POLE", "KOLEJN", "IDSPRAW", "TYP", "FUNKCJA", "BUF_ID"},
                              {"D", "X", 1, 701, "B", "STARY", bufId});
        QVERIFY(b.modul.OtworzTabeleBufora());
        b.modul.tblSprawozd->Refresh();

        b.modul.PrzeliczBledyBufora();
        const auto bledy = [&](int idSpraw) {
            QStringList out;
            QSqlQuery q = b.Baza()->exec(QStringLiteral("SELECT FUNKCJA, TYP, BUF_ID FROM BUF_QVBLEDY WHERE IDSPRAW = ? ORDER BY BUF_ID, FUNKCJA"),
                                         {idSpraw});
            while (q.next())
                out << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('/') +
                           (q.value(2).toInt() == b.Moj() ? QStringLiteral("moj") : QStringLiteral("obcy"));
            return out;
        };
        QCOMPARE(bledy(701), (QStringList{"D_R1R4/K/moj", "STARY/B/obcy"}));
        QCOMPARE(bledy(702), QStringList{"D_R1R4/O/moj"});
        QCOMPARE(bledy(703), QStringList{"Z_E1/B/moj"});
        QCOMPARE(bledy(705), QStringList{"RB34_R1/B/moj"});
        const auto liczniki = [&](int idSpraw) {
            QSqlQuery q = b.Baza()->exec(QStringLiteral("SELECT COUNTB, COUNTO, COUNTI FROM BUF_QVSPRAWOZD WHERE IDSPRAW = ?"), {idSpraw});
            return q.next() ? QList<int>{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()} : QList<int>{};
        };
        QCOMPARE(liczniki(701), (QList<int>{1, 0, 1}));
        QCOMPARE(liczniki(702), (QList<int>{0, 1, 0}));
        QCOMPARE(liczniki(703), (QList<int>{1, 0, 0}));
        // The header table shows the new counters.
        QVERIFY(b.modul.tblSprawozd->Locate(QStringLiteral("IDSPRAW"), 701));
        QCOMPARE(b.modul.tblSprawozd->FieldByName(QStringLiteral("CountI")).AsInteger(), 1);
        QCOMPARE(testdb::count(baza, QStringLiteral("SELECT COUNT(*) FROM QVBLEDY")), 0);

        QVERIFY(DataModule1QV);
        QVERIFY(!DataModule1QV->TrybBufora());
        testdb::insertRow(baza, QStringLiteral("QVSPRAWOZD"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST"},
                          {704, Bufor::kIdQv, Bufor::kIdVek, "11", "1", 0, "Z", 0, 0, 0});
        testdb::insertRow(baza, QStringLiteral("QVZ2"), {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "E1"},
                          {704, Bufor::kIdQv, Bufor::kIdVek, "11", "1", 5});
        DataModule1QV->ROK = QStringLiteral("11");
        DataModule1QV->OKRES = QStringLiteral("1");
        QVERIFY(!DataModule1QV->SprawdzFormularz(704, QStringLiteral("Z"), QStringLiteral("G"), QStringLiteral("QV"),
                                                 QStringLiteral("definicjaQV.pas"), 0, 0));
        QCOMPARE(testdb::count(baza, QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = 704 AND FUNKCJA = 'Z_E1'")), 1);
        QCOMPARE(testdb::count(b.Baza(), QStringLiteral("SELECT COUNT(*) FROM BUF_QVBLEDY")), 5);
    }
};

TERAVO_TEST_MAIN(TestBufferTests, Widgets);
#include "tst_buffer_tests.moc"
