// Matching incoming units, in both storage modes: the unit rows the readers' positioning makes,
// the proposals from the register, the user's changes of the matching table, and applying and
// undoing the matching over every buffer table of the slice, beside another slice that stays as
// it was, all or nothing.

#include "TestMain.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"
#include "ScriptedResponder.h"

#include "intake/import/dtmUnArchQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"

#include <QHash>
#include <QSettings>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tables whose unit ids the matching rewrites, in its order.
const QStringList kTabele{
    "BUF_QVOBS",   "BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN", "BUF_QVD2",   "BUF_QVW2",   "BUF_QVN2",          "BUF_QVN21",
    "BUF_QVN21B",  "BUF_QVNWS",      "BUF_QVP2",        "BUF_QVU2",   "BUF_QVRBST", "BUF_QVZS",          "BUF_QVFJ",
    "BUF_QVWS",    "BUF_QVZ2",       "BUF_QVZ2KZ",      "BUF_QVZ2PW", "BUF_QVZ2KP", "BUF_QVZ2JEDNOSTKI", "BUF_QVZ2ZB",
    "BUF_QVUN",    "BUF_QVUZ",       "BUF_QVZN2",       "BUF_QVRB30", "BUF_QVRB31", "BUF_QVRB32",        "BUF_QVRB33",
    "BUF_QVRB34",  "BUF_QVRB50",     "BUF_QVRBZZ",      "BUF_QVRBZZDU", "BUF_QVPRBZK", "BUF_QVPRBN",     "BUF_QVPRBZE",
    "BUF_QVPRBZF", "BUF_QVPRBZP",    "BUF_QVBILJ",      "BUF_QVBILPOZ", "BUF_QVUWAGI"};

bool MaKolumne(db::Connection* baza, const QString& tabela, const char* kolumna)
{
    return baza->columns(tabela).contains(QString::fromLatin1(kolumna), Qt::CaseInsensitive);
}

// The row that identifies a unit's row of a table: the key, or the name in the units.
QString Klucz(db::Connection* baza, const QString& tabela)
{
    return tabela == QLatin1String("BUF_QVOBS") ? QStringLiteral("NAZWA") : baza->primaryKey(tabela).first();
}

// One row of a unit in any of the tables, with every column that must have a value.
void WstawWiersz(db::Connection* baza, const QString& tabela, int bufId, int idQv, const QString& regon, const QString& regon2,
                 int& licznik)
{
    QHash<QString, QVariant> dane{{"BUF_ID", bufId}, {"ID_QV", idQv},       {"ID_VEK", 901},     {"ROK", "11"},
                                  {"OKRES", "1"},    {"KWARTAL", "1"},      {"OKRES2", 0},       {"REGON", regon},
                                  {"REGON_2", regon2}, {"NAZWA", QStringLiteral("J%1 %2").arg(idQv).arg(bufId)}};
    const QSqlRecord rekord = baza->database().record(baza->isServer() ? tabela.toUpper() : tabela);
    QStringList kolumny, znaki;
    QVariantList wartosci;
    for (int i = 0; i < rekord.count(); ++i) {
        const QSqlField f = rekord.field(i);
        const QString nazwa = f.name().toUpper();
        QVariant w;
        if (dane.contains(nazwa)) {
            w = dane.value(nazwa);
        } else if (f.requiredStatus() == QSqlField::Required) {
            const QMetaType::Type typ = QMetaType::Type(f.metaType().id());
            w = typ == QMetaType::QDate || typ == QMetaType::QDateTime ? QVariant(QDate(2011, 3, 31))
                : typ == QMetaType::QString                             ? QVariant(QString::number(++licznik % 10))
                                                                        : QVariant(++licznik);
        } else {
            continue;
        }
        kolumny << f.name();
        znaki << QStringLiteral("?");
        wartosci << w;
    }
    baza->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(u','), znaki.join(u',')), wartosci);
}

// Every row of every rewritten table, both slices, as text: what "as before" compares.
QStringList Zawartosc(db::Connection* baza)
{
    QStringList wynik;
    for (const QString& t : kTabele) {
        QSqlQuery q = baza->exec(QStringLiteral("SELECT * FROM %1 ORDER BY BUF_ID, %2").arg(t, Klucz(baza, t)));
        const int kolumny = q.record().count();
        while (q.next()) {
            QStringList w{t};
            for (int i = 0; i < kolumny; ++i)
                w << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            wynik << w.join(u'|');
        }
    }
    return wynik;
}

// A statement on the table fails from now on (or no longer).
void ZablokujZmiany(db::Connection* baza, const QString& tabela, bool blokuj)
{
    if (baza->isServer()) {
        if (blokuj) {
            baza->exec(QStringLiteral("CREATE EXCEPTION TST_ODMOWA 'odmowa'"));
            baza->exec(QStringLiteral("CREATE TRIGGER TST_ODMOWA_TR FOR %1 BEFORE UPDATE AS BEGIN EXCEPTION TST_ODMOWA; END").arg(tabela));
        } else {
            baza->exec(QStringLiteral("DROP TRIGGER TST_ODMOWA_TR"));
            baza->exec(QStringLiteral("DROP EXCEPTION TST_ODMOWA"));
        }
    } else if (blokuj) {
        baza->exec(QStringLiteral("CREATE TRIGGER tst_odmowa BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'odmowa'); END").arg(tabela));
    } else {
        baza->exec(QStringLiteral("DROP TRIGGER tst_odmowa"));
    }
}

// An incoming row as a reader sees it.
struct Przychodzacy {
    const char* rok;
    const char* kwartal;
    QVariant idQv;
    const char* regon;
    QVariant regon2;
};

// The row, whether it goes through the four-character year's variant, the unit it lands on.
struct PrzypadekPozycjonowania {
    Przychodzacy wiersz;
    bool rok4;
    int idJednostki;
};

void UtworzPrzychodzace(db::MemTable& m)
{
    for (const char* p : {"ROK", "KWARTAL", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"})
        m.AddField(QString::fromLatin1(p), db::FieldType::String, 9);
    m.AddField(QStringLiteral("ID_QV"), db::FieldType::Integer);
    m.CreateTable();
}

void UstawPrzychodzacy(db::MemTable& m, const Przychodzacy& w)
{
    m.EmptyTable();
    m.Append();
    m.FieldByName(QStringLiteral("ROK")).SetAsString(QString::fromLatin1(w.rok));
    m.FieldByName(QStringLiteral("KWARTAL")).SetAsString(QString::fromLatin1(w.kwartal));
    m.FieldByName(QStringLiteral("ID_QV")).SetValue(w.idQv);
    m.FieldByName(QStringLiteral("REGON")).SetAsString(QString::fromLatin1(w.regon));
    m.FieldByName(QStringLiteral("REGON_2")).SetValue(w.regon2);
    m.FieldByName(QStringLiteral("WK")).SetAsString(QStringLiteral("14"));
    m.Post();
}

} // namespace

class TestUnitMatching : public QObject {
    Q_OBJECT

    QTemporaryDir m_rejestr;

    static void UstawVek(StanowiskoImportu& s)
    {
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(901);
        m.Post();
    }

    // Units of the slice: 5 and 7 swapped to the register's 7 and 5 (7 keeps its REGON), -2, 12
    // and -1 without counterpart, 8 dropped; one row of each in every rewritten table, and rows of
    // 5 and 7 in another slice. A position of no unit (0) in the balance positions.
    struct Uklad {
        struct Jednostka {
            int id;
            QString regon, regon2;
        };
        QList<Jednostka> jednostki{{5, "000000005", "00005"}, {7, "000000007", ""},  {-2, "00000000A", "0000A"},
                                   {12, "00000000B", "0000B"}, {-1, "00000000C", ""}, {8, "000000008", "00008"}};
        // Table -> key of the row -> the unit it belongs to.
        QHash<QString, QHash<QString, int>> wiersze;
    };

    static void WypelnijBufor(TdtmUnArchQV& modul, Uklad& u)
    {
        db::Connection* b = modul.DBi_QV();
        int licznik = 100;
        for (const QString& t : kTabele) {
            for (const Uklad::Jednostka& j : u.jednostki) {
                WstawWiersz(b, t, modul.BufId(), j.id, j.regon, j.regon2, licznik);
                const QVariant klucz = testdb::value(
                    b, QStringLiteral("SELECT %1 FROM %2 WHERE BUF_ID = ? AND ID_QV = ?").arg(Klucz(b, t), t), {modul.BufId(), j.id});
                u.wiersze[t].insert(klucz.toString(), j.id);
            }
            for (int id : {5, 7})
                WstawWiersz(b, t, modul.BufId() + 1, id, QStringLiteral("OBCY%1").arg(id), QString(), licznik);
        }
        WstawWiersz(b, QStringLiteral("BUF_QVBILPOZ"), modul.BufId(), 0, QString(), QString(), licznik);
    }

    // Every row of the slice in every table holds the id and REGONs the unit it came from is
    // expected to have; the other slice keeps 5 and 7 with its own REGONs.
    static void SprawdzBufor(TdtmUnArchQV& modul, const Uklad& u, const QHash<int, Uklad::Jednostka>& oczekiwane)
    {
        db::Connection* b = modul.DBi_QV();
        for (const QString& t : kTabele) {
            const bool regony = MaKolumne(b, t, "REGON");
            QSqlQuery q = b->exec(QStringLiteral("SELECT %1, ID_QV%2 FROM %3 WHERE BUF_ID = ?")
                                      .arg(Klucz(b, t), regony ? QStringLiteral(", REGON, REGON_2") : QString(), t),
                                  {modul.BufId()});
            int ile = 0;
            while (q.next()) {
                const QString klucz = q.value(0).toString();
                if (!u.wiersze[t].contains(klucz)) {
                    QCOMPARE(t, QStringLiteral("BUF_QVBILPOZ"));
                    QCOMPARE(q.value(1).toInt(), 0);
                    continue;
                }
                ++ile;
                const Uklad::Jednostka& o = oczekiwane[u.wiersze[t][klucz]];
                const QString gdzie = QStringLiteral("%1, row of unit %2").arg(t).arg(u.wiersze[t][klucz]);
                QVERIFY2(q.value(1).toInt() == o.id, qPrintable(gdzie + QStringLiteral(": id %1").arg(q.value(1).toInt())));
                if (regony) {
                    QVERIFY2(q.value(2).toString() == o.regon, qPrintable(gdzie + QStringLiteral(": REGON ") + q.value(2).toString()));
                    QVERIFY2(q.value(3).toString() == o.regon2, qPrintable(gdzie + QStringLiteral(": REGON_2 ") + q.value(3).toString()));
                }
            }
            QVERIFY2(ile == u.jednostki.size(), qPrintable(t));
            QSqlQuery obcy = b->exec(QStringLiteral("SELECT ID_QV%1 FROM %2 WHERE BUF_ID = ? ORDER BY ID_QV")
                                         .arg(regony ? QStringLiteral(", REGON") : QString(), t),
                                     {modul.BufId() + 1});
            for (int id : {5, 7}) {
                QVERIFY2(obcy.next() && obcy.value(0).toInt() == id, qPrintable(t));
                QVERIFY2(!regony || obcy.value(1).toString() == QStringLiteral("OBCY%1").arg(id), qPrintable(t));
            }
        }
        for (const char* t : {"BUF_QVOBS", "BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN"})
            QVERIFY2(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OKRES2 <> 0").arg(QString::fromLatin1(t))) == 0, t);
    }

    static QHash<int, Uklad::Jednostka> Przychodzace(const Uklad& u)
    {
        QHash<int, Uklad::Jednostka> w;
        for (const Uklad::Jednostka& j : u.jednostki)
            w.insert(j.id, j);
        return w;
    }

    // 5 -> 7 with the register's REGON, 7 -> 5 keeping its own, the rest negative with empty
    // REGONs in the matching table's order, the dropped 8 next with its REGON untouched.
    static QHash<int, Uklad::Jednostka> PoDopasowaniu(const Uklad& u)
    {
        QHash<int, Uklad::Jednostka> w = Przychodzace(u);
        w[5] = {7, "777777777", "00077"};
        w[7].id = 5;
        w[-2] = {-1, {}, {}};
        w[12] = {-2, {}, {}};
        w[-1] = {-3, {}, {}};
        w[8].id = -4;
        return w;
    }

    // The matching of the layout, as the user sets it on the matching page.
    static void Dopasuj(TdtmUnArchQV& modul)
    {
        db::MemTable& m = *modul.MemQV;
        modul.Dopas_PrzepiszQVDoMem();
        QCOMPARE(m.RecordCount(), 6);
        QVERIFY(!modul.CzyWszystkieDopasowane());
        QVERIFY(m.Locate(QStringLiteral("ID_QV"), 5));
        QVERIFY(modul.PrzypiszJednostke(7, QStringLiteral("Szkoła"), QStringLiteral("777777777"), QStringLiteral("00077")));
        QVERIFY(m.Locate(QStringLiteral("ID_QV"), 7));
        // Register 7 belongs to the row of 5 already.
        QVERIFY(!modul.PrzypiszJednostke(7, QStringLiteral("Szkoła"), QStringLiteral("777777777"), QStringLiteral("00077")));
        QVERIFY(m.FieldByName(QStringLiteral("ID_QV_New")).IsNull());
        QVERIFY(modul.PrzypiszJednostke(5, QStringLiteral("Przedszkole"), QStringLiteral("555555555"), QStringLiteral("00055")));
        QVERIFY(m.FieldByName(QStringLiteral("ZMIANA")).AsBoolean());
        modul.UstawZmianeRegonu(true);
        QVERIFY(m.Locate(QStringLiteral("ID_QV"), 12));
        QVERIFY(modul.PrzypiszJednostke(99, QStringLiteral("Inna"), QStringLiteral("999999999"), QString()));
        QVERIFY(!modul.UsunJednostkeZDopasowan());
        QVERIFY(modul.CofnijPrzypisanie());
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV_New")).AsInteger(), 0);
        QVERIFY(m.FieldByName(QStringLiteral("REGON_New")).IsNull());
        QVERIFY(!modul.CofnijPrzypisanie());
        QVERIFY(m.Locate(QStringLiteral("ID_QV"), 8));
        QVERIFY(modul.UsunJednostkeZDopasowan());
        QCOMPARE(m.RecordCount(), 5);
    }

    // The step, while the table refuses every change, fails with its message and leaves every
    // row of every table as it was.
    static void OdmowaTabeli(TdtmUnArchQV& modul, ScriptedResponder& odpowiedzi, const QString& tabela,
                             bool (TdtmUnArchQV::*krok)(), const char* komunikat)
    {
        db::Connection* b = modul.DBi_QV();
        const QStringList przed = Zawartosc(b);
        const qsizetype zapytan = odpowiedzi.count();
        ZablokujZmiany(b, tabela, true);
        const bool udany = (modul.*krok)();
        ZablokujZmiany(b, tabela, false);
        QVERIFY(!udany);
        QCOMPARE(odpowiedzi.count(), zapytan + 1);
        QCOMPARE(odpowiedzi.last().tekst, QString::fromUtf8(komunikat));
        QCOMPARE(Zawartosc(b), przed);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_rejestr.path());
    }

    void unitPositioning_data() { testdb::addEngineRows(); }
    void unitPositioning()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        UstawVek(s);
        TdtmUnArchQV modul;
        modul.WyczyscBufor();
        db::MemTable wiersz;
        UtworzPrzychodzace(wiersz);
        const PrzypadekPozycjonowania przypadki[] = {
            // One sender id and REGON: one unit row, also with an empty or a missing REGON_2.
            {{"11", "1", 5, "000000005", QString()}, false, 5},
            {{"11", "1", 5, "000000005", QStringLiteral("")}, false, 5},
            // The same id with another REGON: the buffer refuses it, the unit is new to it.
            {{"11", "1", 5, "000000009", QString()}, false, -1},
            // Another period of the same sender id is a unit row of its own.
            {{"11", "2", 5, "000000005", QString()}, false, 5},
            // Without id: the negative unit of the same REGON, else one below the lowest.
            {{"11", "1", QVariant(), "000000009", QStringLiteral("")}, false, -1},
            {{"11", "1", QVariant(), "00000000X", QString()}, false, -2},
            {{"11", "1", QVariant(), "00000000X", QStringLiteral("")}, false, -2},
            {{"11", "1", 0, "00000000X", QString()}, false, -2},
            {{"11", "1", QVariant(), "00000000X", QStringLiteral("00001")}, false, -3},
            // A four-character year, cut by the public-debt variant only.
            {{"2011", "1", 6, "000000006", QString()}, true, 6},
            {{"2011", "1", 6, "000000006", QString()}, true, 6},
        };
        for (const auto& p : przypadki) {
            UstawPrzychodzacy(wiersz, p.wiersz);
            p.rok4 ? modul.ZarejestrujJednostkeRok4(wiersz) : modul.ZarejestrujJednostkeBufora(wiersz);
            const QString opis = QStringLiteral("%1 %2 %3").arg(p.wiersz.idQv.toString(), QString::fromLatin1(p.wiersz.regon), p.wiersz.regon2.toString());
            QVERIFY2(modul.tblQvObs->FieldByName(QStringLiteral("ID_QV")).AsInteger() == p.idJednostki, qPrintable(opis));
            QVERIFY2(modul.tblQvObs->FieldByName(QStringLiteral("REGON")).AsString() == QString::fromLatin1(p.wiersz.regon), qPrintable(opis));
        }
        db::Connection* b = modul.DBi_QV();
        QCOMPARE(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM BUF_QVOBS WHERE BUF_ID = ?"), {modul.BufId()}), 6);
        QCOMPARE(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM BUF_QVOBS WHERE ROK = '11' AND ID_QV = 6")), 1);
        QSqlQuery q = b->exec(QStringLiteral("SELECT ID_VEK, OKRES2, WK, OKRES FROM BUF_QVOBS WHERE ID_QV = -3 AND BUF_ID = ?"), {modul.BufId()});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 901);
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toString(), QStringLiteral("14"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("1"));
    }

    void proposals_data() { testdb::addEngineRows(); }
    void proposals()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnArchQV modul;
        modul.WyczyscBufor();
        modul.Dopas_PrzepiszQVDoMem();
        QVERIFY(modul.MemQV->IsEmpty());
        QVERIFY(modul.CzyWszystkieDopasowane());

        // Each case in a period of its own: register units, then the incoming unit and the
        // register unit it is to be proposed (0: none).
        const struct {
            const char* okres;
            QList<QVariantList> rejestr;  // ID_QV, REGON, REGON_2, NAZWA
            QList<QVariantList> przychodzace;  // ID_QV, REGON, REGON_2, NAZWA, proposed
        } przypadki[] = {
            // Two incoming units find one register unit: the first keeps it.
            {"1", {{101, "100000001", "", "Szkoła"}}, {{11, "100000001", "", "Szkoła", 101}, {12, "100000001", "", "Gimnazjum", 0}}},
            // An empty REGON_2 finds only an empty or missing one, in either spelling.
            {"2", {{201, "200000001", "00001", "A"}, {202, "200000001", QVariant(), "B"}},
             {{21, "200000001", "", "C", 202}}},
            {"3", {{301, "300000001", "", "A"}, {302, "300000001", "00002", "B"}}, {{31, "300000001", QVariant(), "C", 301}}},
            // Same REGON twice: the name decides; with the name too there is none.
            {"4", {{401, "400000001", "", "Szkoła"}, {402, "400000001", "", "Przedszkole"}},
             {{41, "400000001", "", "Przedszkole", 402}}},
            {"A", {{501, "500000001", "", "Szkoła"}, {502, "500000001", "", "Szkoła"}}, {{502, "500000001", "", "Szkoła", 0}}},
            // The REGON changed, the id and the name agree; another id finds nothing.
            {"B", {{601, "600000001", "", "Żłobek"}}, {{601, "600000009", "", "Żłobek", 601}}},
            {"C", {{701, "700000001", "", "Żłobek"}}, {{71, "700000009", "", "Żłobek", 0}}},
            // An empty REGON finds a missing one, an empty name a missing name.
            {"D", {{801, QVariant(), QVariant(), "Ośrodek"}, {802, "800000002", "", "Inny"}}, {{81, "", "", "Ośrodek pomocy", 801}}},
            {"E", {{901, "900000001", "", QVariant()}}, {{901, "900000009", "", "", 901}}},
        };
        for (const auto& p : przypadki) {
            for (const QVariantList& r : p.rejestr)
                s.Baza()->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, NAZWA) "
                                              "VALUES ('11', ?, 0, ?, 901, ?, ?, ?)"),
                               {QString::fromLatin1(p.okres), r[0], r[1], r[2], r[3]});
            for (const QVariantList& w : p.przychodzace)
                modul.DBi_QV()->exec(QStringLiteral("INSERT INTO BUF_QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, NAZWA, BUF_ID) "
                                                    "VALUES ('11', ?, 0, ?, 901, ?, ?, ?, ?)"),
                                     {QString::fromLatin1(p.okres), w[0], w[1], w[2], w[3], modul.BufId()});
        }
        // A period of more units than one read lists by REGON and name: each finds its own.
        const int ileWOkresie = 70;
        for (int i = 1; i <= ileWOkresie; ++i) {
            const QString regon = QStringLiteral("9100%1").arg(i, 5, 10, QLatin1Char('0'));
            s.Baza()->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, NAZWA) "
                                          "VALUES ('11', 'F', 0, ?, 901, ?, '', ?)"),
                           {1000 + i, regon, QStringLiteral("Jednostka %1").arg(i)});
            modul.DBi_QV()->exec(QStringLiteral("INSERT INTO BUF_QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, NAZWA, BUF_ID) "
                                                "VALUES ('11', 'F', 0, ?, 901, ?, '', ?, ?)"),
                                 {2000 + i, regon, QStringLiteral("Szkoła %1").arg(i), modul.BufId()});
        }
        modul.Dopas_PrzepiszQVDoMem();
        db::MemTable& m = *modul.MemQV;
        QCOMPARE(m.RecordCount(), 10 + ileWOkresie);
        for (int i = 1; i <= ileWOkresie; ++i) {
            QVERIFY(m.Locate(QStringLiteral("ID_QV"), 2000 + i));
            QCOMPARE(m.FieldByName(QStringLiteral("ID_QV_New")).AsInteger(), 1000 + i);
        }
        for (const auto& p : przypadki) {
            for (const QVariantList& w : p.przychodzace) {
                const QString opis = QStringLiteral("period %1, unit %2").arg(QString::fromLatin1(p.okres), w[0].toString());
                QVERIFY2(m.Locate(QStringLiteral("ID_QV"), w[0]), qPrintable(opis));
                const int proponowana = w[4].toInt();
                QVERIFY2(m.FieldByName(QStringLiteral("ID_QV_New")).AsInteger() == proponowana, qPrintable(opis));
                QVERIFY2(m.FieldByName(QStringLiteral("ZMIANA")).AsBoolean() == (proponowana == 0), qPrintable(opis));
                QCOMPARE(m.FieldByName(QStringLiteral("NAZWA")).AsString(), w[3].toString());
                QCOMPARE(m.FieldByName(QStringLiteral("REGON")).AsString(), w[1].toString());
                if (proponowana != 0) {
                    const QVariantList& r = *std::find_if(p.rejestr.begin(), p.rejestr.end(),
                                                          [&](const QVariantList& r) { return r[0].toInt() == proponowana; });
                    QCOMPARE(m.FieldByName(QStringLiteral("NAZWA_New")).AsString(), r[3].toString());
                    QCOMPARE(m.FieldByName(QStringLiteral("REGON_New")).AsString(), r[1].toString());
                    QCOMPARE(m.FieldByName(QStringLiteral("REGON_2_New")).AsString(), r[2].toString());
                }
            }
        }
        QVERIFY(!modul.CzyWszystkieDopasowane());
        // The answer leaves the cursor where it was.
        QVERIFY(m.Locate(QStringLiteral("ID_QV"), 41));
        const int wiersz = m.RecNo();
        modul.CzyWszystkieDopasowane();
        QCOMPARE(m.RecNo(), wiersz);
    }

    // The register is read per year and period told apart: year "1|" with no period and year "1"
    // with period "|" are two periods.
    void proposalsKeepPeriodsApart_data() { testdb::addEngineRows(); }
    void proposalsKeepPeriodsApart()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnArchQV modul;
        modul.WyczyscBufor();
        s.Baza()->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, NAZWA) "
                                      "VALUES ('1', '|', 0, 1101, 901, '110000001', '', 'Szkoła')"));
        for (const QVariantList& w : {QVariantList{"1|", "", 111, "110000009", "Inna"}, QVariantList{"1", "|", 112, "110000001", "Szkoła"}})
            modul.DBi_QV()->exec(QStringLiteral("INSERT INTO BUF_QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, NAZWA, BUF_ID) "
                                                "VALUES (?, ?, 0, ?, 901, ?, '', ?, ?)"),
                                 {w[0], w[1], w[2], w[3], w[4], modul.BufId()});
        modul.Dopas_PrzepiszQVDoMem();
        db::MemTable& m = *modul.MemQV;
        QVERIFY(m.Locate(QStringLiteral("ID_QV"), 111));
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV_New")).AsInteger(), 0);
        QVERIFY(m.Locate(QStringLiteral("ID_QV"), 112));
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV_New")).AsInteger(), 1101);
    }

    void applyAndUndo_data() { testdb::addEngineRows(); }
    void applyAndUndo()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnArchQV modul;
        modul.WyczyscBufor();
        Uklad u;
        WypelnijBufor(modul, u);
        Dopasuj(modul);
        modul.tblQvObs->Refresh();
        modul.tblSprawozd->Refresh();
        ScriptedResponder odpowiedzi;

        QVERIFY(modul.ZatwierdzDopasowanie());
        SprawdzBufor(modul, u, PoDopasowaniu(u));
        db::MemTable& m = *modul.MemQV;
        QVERIFY(m.Locate(QStringLiteral("ID_QV"), 12));
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV_New")).AsInteger(), -2);
        // The open tables show the new ids; with the switch on, the headers of units without
        // counterpart are hidden.
        QVERIFY(modul.tblQvObs->Locate(QStringLiteral("ID_QV"), -4));
        QCOMPARE(modul.tblSprawozd->RecordCount(), 6);
        modul.UstawTylkoDopasowane(true);
        QCOMPARE(modul.tblSprawozd->RecordCount(), 2);
        for (modul.tblSprawozd->First(); !modul.tblSprawozd->Eof(); modul.tblSprawozd->Next())
            QVERIFY(modul.tblSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger() > 0);
        modul.UstawTylkoDopasowane(false);
        QCOMPARE(modul.tblSprawozd->RecordCount(), 6);

        QVERIFY(modul.WycofajDopasowanie());
        SprawdzBufor(modul, u, Przychodzace(u));
        QVERIFY(modul.tblQvObs->Locate(QStringLiteral("ID_QV"), 8));
        // The matching table keeps the numbers; a second apply gives the same ids again.
        QCOMPARE(m.RecordCount(), 5);
        QVERIFY(m.Locate(QStringLiteral("ID_QV"), -1));
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV_New")).AsInteger(), -3);
        QVERIFY(modul.ZatwierdzDopasowanie());
        SprawdzBufor(modul, u, PoDopasowaniu(u));
        QVERIFY(modul.WycofajDopasowanie());
        SprawdzBufor(modul, u, Przychodzace(u));
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // Units matched to themselves: their rows that hold another REGON_2, even one differing only by
    // a trailing space, or another REGON, get the register's; the rows that hold them already stay.
    // Two units in two tables, one of them differing in one table only.
    void unitMatchedToItself_data() { testdb::addEngineRows(); }
    void unitMatchedToItself()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnArchQV modul;
        modul.WyczyscBufor();
        db::Connection* b = modul.DBi_QV();
        for (const QString& wartosci : {QStringLiteral("5, 901, '000000005', '0005', 'Szkoła'"),
                                        QStringLiteral("6, 901, '000000006', '0006', 'Przedszkole'")})
            s.Baza()->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, NAZWA) "
                                          "VALUES ('11', '1', 0, %1)").arg(wartosci));
        int licznik = 100;
        const auto wstaw = [&](const char* tabela, int id, const char* regon, const char* regon2) {
            WstawWiersz(b, QLatin1String(tabela), modul.BufId(), id, QString::fromLatin1(regon), QString::fromLatin1(regon2), licznik);
        };
        wstaw("BUF_QVOBS", 5, "000000005", "0005");
        wstaw("BUF_QVOBS", 6, "000000006", "0006");
        for (const auto& [regon, regon2] : {std::pair{"000000005", "0005"}, {"000000005", "0005 "}, {"000000009", ""}})
            wstaw("BUF_QVD2", 5, regon, regon2);
        wstaw("BUF_QVD2", 6, "000000006", "0006");
        wstaw("BUF_QVD2", 6, "000000006", "0006");
        wstaw("BUF_QVW2", 5, "000000005", "0005");
        wstaw("BUF_QVW2", 6, "000000006", "0060");
        modul.Dopas_PrzepiszQVDoMem();
        for (int id : {5, 6}) {
            QVERIFY(modul.MemQV->Locate(QStringLiteral("ID_QV"), id));
            QCOMPARE(modul.MemQV->FieldByName(QStringLiteral("ID_QV_New")).AsInteger(), id);
        }
        QVERIFY(modul.ZatwierdzDopasowanie());
        const QString wiersze = QStringLiteral("SELECT ID_QV, REGON || '|' || REGON_2 || '|' FROM %1 WHERE BUF_ID = ? ORDER BY 1, 2");
        const QString piec = QStringLiteral("5/000000005|0005|"), szesc = QStringLiteral("6/000000006|0006|");
        QCOMPARE(testdb::rows(b, wiersze.arg(QStringLiteral("BUF_QVOBS")), {modul.BufId()}), (QStringList{piec, szesc}));
        QCOMPARE(testdb::rows(b, wiersze.arg(QStringLiteral("BUF_QVD2")), {modul.BufId()}), (QStringList{piec, piec, piec, szesc, szesc}));
        QCOMPARE(testdb::rows(b, wiersze.arg(QStringLiteral("BUF_QVW2")), {modul.BufId()}), (QStringList{piec, szesc}));
    }

    void failureLeavesEveryTable_data() { testdb::addEngineRows(); }
    void failureLeavesEveryTable()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnArchQV modul;
        modul.WyczyscBufor();
        Uklad u;
        WypelnijBufor(modul, u);
        Dopasuj(modul);
        ScriptedResponder odpowiedzi;
        // The twentieth table of the rewrite refuses every change.
        const QString dwudziesta = kTabele.at(19);
        QCOMPARE(dwudziesta, QStringLiteral("BUF_QVZ2JEDNOSTKI"));

        OdmowaTabeli(modul, odpowiedzi, dwudziesta, &TdtmUnArchQV::ZatwierdzDopasowanie, "Operacja dopasowania nie powiodła się !");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(modul.ZatwierdzDopasowanie());
        SprawdzBufor(modul, u, PoDopasowaniu(u));
        OdmowaTabeli(modul, odpowiedzi, dwudziesta, &TdtmUnArchQV::WycofajDopasowanie, "Operacja wycofania nie powiodła się !");
        if (QTest::currentTestFailed())
            return;
        // The undo that failed can be done again.
        QVERIFY(modul.WycofajDopasowanie());
        SprawdzBufor(modul, u, Przychodzace(u));
    }
};

TERAVO_TEST_MAIN(TestUnitMatching, Widgets);
#include "tst_unit_matching.moc"
