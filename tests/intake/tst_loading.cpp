// Loading buffered reports into the database in both storage modes, end to end: a fixture archive
// read into the slice, its unit matched, then loaded with scripted answers. First loads with their
// header, parameters, current-version rows and chapter sums; reloads, overwrites and corrections
// with their questions; refusals in a batch; a failure that takes the whole load back.

#include "TestMain.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "RejestrTestowy.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "intake/import/dtmUnArchQV.h"
#include "intake/import/dtmUnArchQVLadowanie.h"
#include "intake/import/PoleceniaLadowania.h"

#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace ladowanie_testy {

const QString kStamp = QStringLiteral("ABC123");

struct Ladowanie {
    StanowiskoImportu s;
    QTemporaryDir dir;
    ScriptedResponder odpowiedzi;
    TdtmUnArchQV modul;

    explicit Ladowanie(const QString& engine) : s(engine)
    {
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(QStringLiteral("G"));
        m.Post();
        modul.UstawKatalogDbf(Czlony());
    }
    QString Czlony() const { return dir.filePath(QStringLiteral("czlony")); }
    db::Connection* Baza() const { return s.Baza(); }

    // Writes the archive, fills the registers it names, reads it into the slice of the module (the
    // fixture's own unless given) and matches its units.
    void Wczytaj(const fixtury::Opis& o) { Wczytaj(o, modul); }
    void Wczytaj(const fixtury::Opis& o, TdtmUnArchQV& modul)
    {
        fixtury::WypelnijRejestry(o, Baza());
        s.UstawOkres(o.rok, o.okres);
        modul.RokPliku = o.rok;
        modul.OkresPliku = o.okres;
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(o, dir.filePath(QStringLiteral("nadawca")), dir.filePath(QStringLiteral("arch")));
        QDir(Czlony()).removeRecursively();
        zip::ExtractOptions opcje;
        opcje.password = w.haslo;
        const zip::ExtractResult r = zip::extract(w.archiwum, Czlony(), opcje);
        if (!r.ok())
            qFatal("cannot unpack %s: %s", qPrintable(w.nazwa), qPrintable(r.error));
        modul.WczytajDoBufora(QStringLiteral("X") + w.nazwa.mid(1, w.nazwa.size() - 5) + QStringLiteral(".DBF"), false, Czlony());
        modul.Dopas_PrzepiszQVDoMem();
        if (!modul.ZatwierdzDopasowanie())
            qFatal("matching failed");
    }

    QStringList Wiersze(const QString& sql, const QVariantList& wartosci = {}) const { return testdb::rows(Baza(), sql, wartosci); }
    QStringList Teksty() const { return odpowiedzi.texts(); }
};

// Chapter 801/80101 with paragraphs 075 and 097 (fourth digit 0) and one row of another chapter.
QList<QVariantMap> WierszeD()
{
    return {QVariantMap{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "075"}, {"PAR4", "0"}, {"STATUS", "0"}, {"R1", 10.5}, {"R4", 2}},
            QVariantMap{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "097"}, {"PAR4", "0"}, {"STATUS", "0"}, {"R1", 1.25}, {"R4", 3}},
            QVariantMap{{"DZIAL", "600"}, {"ROZDZIAL", "60016"}, {"PAR", "069"}, {"PAR4", "0"}, {"STATUS", "0"}, {"R1", 7}, {"R4", 0}}};
}

// One unit (7) with an Rb-27S and an Rb-28S, version 0, approved at the unit under kStamp.
fixtury::Opis Archiwum(const QString& rok = QStringLiteral("24"))
{
    fixtury::Opis o;
    o.rok = rok;
    fixtury::Jednostka j;
    j.idQv = 7;
    j.regon = QStringLiteral("123456787");
    j.regon2 = QStringLiteral("00007");
    fixtury::Sprawozdanie d;
    d.typ = QStringLiteral("D");
    d.wersja = 0;
    d.wiersze = WierszeD();
    fixtury::Sprawozdanie w;
    w.typ = QStringLiteral("W");
    w.wersja = 0;
    w.wiersze = fixtury::WierszeTypowe(o, QStringLiteral("W"), 4, 3);
    j.sprawozdania << d << w;
    j.naglowki.insert(0, {{"STAMP", kStamp}, {"DATAWYSLANIA", QDate(2011, 3, 15)}});
    j.naglowki.insert(1, {{"STAMP", kStamp + u'W'}});
    j.podpisy << QVariantMap{{"SPRAWOZDANIE", 0}, {"PRZEWZARZ", "Jan Kowalski"}, {"SKARBNIK", "Anna Nowak"}};
    o.jednostki << j;
    return o;
}

// The signed-in user: one without a password (AskUserPassword passes), or nobody (it fails).
void Zaloguj(db::Connection* baza, bool zHaslem)
{
    const QString t = TabelaUzytkownikow(baza->isServer());
    baza->exec(QStringLiteral("DELETE FROM %1").arg(t));
    baza->exec(QStringLiteral("INSERT INTO %1 (UserID, Rights, Operator, Ptype, Pas, LOGIN) VALUES ('NOWA', 'U', 'NOWA', 0, NULL, 'nowak')").arg(t));
    UstawBazeUprawnien(baza);
    UstawBiezacegoUzytkownika(zHaslem ? QStringLiteral("NOWA") : QString(), QString());
}

// The database refuses the rows of the table that meet the condition (on NEW); usun takes it away.
void OdmawiajWierszy(db::Connection* baza, const QString& tabela, const QString& warunek, bool usun = false)
{
    if (usun) {
        baza->exec(QStringLiteral("DROP TRIGGER T_ODMOWA_%1").arg(tabela));
        return;
    }
    if (baza->isServer()) {
        baza->exec(QStringLiteral("CREATE OR ALTER EXCEPTION E_ODMOWA_TESTU 'Wiersz odrzucony przez test.'"));
        baza->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA_%1 FOR %1 BEFORE INSERT AS BEGIN IF (%2) THEN EXCEPTION E_ODMOWA_TESTU; END")
                       .arg(tabela, warunek));
    } else {
        baza->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA_%1 BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'Wiersz odrzucony przez test.'); END")
                       .arg(tabela, warunek));
    }
}

const QString kPewien = QStringLiteral("Czy jesteś pewien, że chcesz wczytać sprawozdania?");
QString Ponownie(const QString& typ, const QString& kod)
{
    return QStringLiteral("Sprawozdanie \"%1\" ze znacznikiem %2 jest już wczytane. Czy wczytać ponownie ?").arg(typ, kod);
}
QString Nadpisac(const QString& typ)
{
    return QStringLiteral("Czy nadpisać wprowadzone lecz nie zatwierdzone sprawozdanie \"%1\"? UWAGA! Nadpisanie sprawozdania musi być "
                          "potwierdzone ponownym wpisaniem hasła.")
        .arg(typ);
}
const QString kKorekta = QStringLiteral("Ostatnio wprowadzone sprawozdanie jest zamknięte. Czy wprowadzić importowane sprawozdanie jako korektę?");

// What the stored reports are: per header its type, version, approval, code and NODATA; the row
// counts of the tables a load writes.
QStringList StanBazy(const Ladowanie& t)
{
    QStringList out = t.Wiersze(QStringLiteral("SELECT TYPSPR, WERSJA, CASE WHEN DATAZAK IS NULL THEN 'otwarte' ELSE 'zamkniete' END, "
                                               "STAMP, NODATA FROM QVSPRAWOZD ORDER BY TYPSPR, WERSJA"));
    for (const char* tabela : {"QVSPRAWAKT", "QVSPRAWOZDPARAMS", "QVSPRAWOZDPODPISY", "QVBLEDY", "QVD2", "QVD2SUM", "QVW2", "QVW2SUM", "QVSPRAWPLAN"})
        out << QLatin1String(tabela) + QStringLiteral(": ") +
                   t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).value(0);
    return out;
}

// ---- Balance sheets ----

// The dictionary of the balance tests: fixed assets (no sub-positions) with one child taking
// sub-positions and one not, and the fund. The year's positions are made from it by the load.
void SlownikBilansu(db::Connection* baza)
{
    baza->exec(QStringLiteral("DELETE FROM S_BILANSPOZ"));
    baza->exec(QStringLiteral("DELETE FROM QVBILPOZ"));
    const auto dodaj = [&](int id, const char* typ, const char* nazwa, int kolej, int parent, const char* moznaDodac) {
        testdb::insertRow(baza, QStringLiteral("S_BILANSPOZ"),
                          {"ID_S_BILPOZ", "TYP", "NAZWA", "MOZNADODAC", "WIDOCZNE", "KOLEJ", "PARENT", "TYPSPR", "DPOCZ", "DKON"},
                          {id, QString::fromLatin1(typ), QString::fromUtf8(nazwa), QString::fromLatin1(moznaDodac), "T", kolej, parent, "BILJ",
                           QDate(2000, 1, 1), QDate(2080, 12, 31)});
    };
    dodaj(301, "A", "A. Aktywa trwałe", 100, 0, "N");
    dodaj(302, "A", "I. Wartości niematerialne i prawne", 200, 301, "T");
    dodaj(303, "A", "II. Rzeczowe aktywa trwałe", 300, 301, "N");
    dodaj(310, "P", "I. Fundusz", 100, 0, "T");
}

// A sender's position: a dictionary one ("B", its dictionary id) or the unit's own ("I").
QVariantMap PozycjaNadawcy(int id, const char* status, int idS, const char* nazwa, int kolej, int parent)
{
    const bool wlasna = QLatin1String(status) != QLatin1String("B");
    return {{"ID_BILPOZ", id},  {"STATUS", QString::fromLatin1(status)}, {"ID_S_BILPOZ", idS}, {"NAZWA", QString::fromUtf8(nazwa)},
            {"KOLEJ", kolej},   {"PARENT", parent}, {"ID_QV", wlasna ? 7 : 0}, {"TYP", "A"}, {"MOZNADODAC", "T"},
            {"WIDOCZNE", "T"},  {"MAP", "N"},       {"DPOCZ", QDate(2024, 1, 1)}, {"DKON", QDate(2080, 12, 31)}};
}

QVariantMap WierszBilansu(int idPozycji, int idS, double spocz, double skon)
{
    return {{"ID_BILPOZ", idPozycji}, {"ID_S_BILPOZ", idS}, {"SPOCZ", spocz}, {"SKON", skon}};
}

// The worked example: the sender's own position 15 under its dictionary position 3 (302, which
// takes sub-positions), with a row on each and one remark.
const QList<QVariantMap> kPozycjePrzykladu{PozycjaNadawcy(1, "B", 301, "A. Aktywa trwałe", 100, 0),
                                           PozycjaNadawcy(3, "B", 302, "I. Wartości niematerialne i prawne", 200, 1),
                                           PozycjaNadawcy(15, "I", 10015, "Licencje", 201, 3)};
const QList<QVariantMap> kWierszePrzykladu{WierszBilansu(3, 302, 100, 120), WierszBilansu(15, 10015, 40, 50)};

// Unit 7's balance sheet of 2024 in a balance archive, with the sender's positions.
fixtury::Opis ArchiwumBilansu(const QList<QVariantMap>& pozycje, const QList<QVariantMap>& wiersze)
{
    fixtury::Opis o;
    o.rodzaj = RodzajArchiwum::B;
    o.okres = QStringLiteral("4");
    o.pozycjeBilansu = pozycje;
    fixtury::Jednostka j;
    j.idQv = 7;
    j.regon = QStringLiteral("123456787");
    j.regon2 = QStringLiteral("00007");
    fixtury::Sprawozdanie s;
    s.typ = QStringLiteral("BILJ");
    s.wersja = 0;
    s.wiersze = wiersze;
    j.sprawozdania << s;
    j.naglowki.insert(0, {{"STAMP", "BIL1"}});
    j.uwagi << QVariantMap{{"TYPSPR", "BILJ"}, {"IDU", 1}, {"UWAGIA1", "Uwaga do bilansu"}};
    o.jednostki << j;
    return o;
}

// The database's id of the year's position made from the dictionary id.
int IdPozycjiBazy(db::Connection* baza, int idS)
{
    return testdb::value(baza, QStringLiteral("SELECT ID_BILPOZ FROM QVBILPOZ WHERE ROK = '24' AND ID_S_BILPOZ = ?"), {idS}).toInt();
}

// A sub-position of unit 7 already in the database under the parent.
void PodpozycjaWBazie(db::Connection* baza, int parent, const QString& nazwa, int kolej)
{
    testdb::insertRow(baza, QStringLiteral("QVBILPOZ"),
                      {"ID_VEK", "ID_QV", "ROK", "OKRES", "OKRES2", "TYP", "NAZWA", "MOZNADODAC", "WIDOCZNE", "KOLEJ", "PARENT", "TYPSPR",
                       "STATUS", "MAP"},
                      {1, 7, "24", "4", 0, "A", nazwa, "T", "T", kolej, parent, "BILJ", "U", "N"});
}

// Every row of the query, each value with its kind: a floating-point number to the last digit
// that tells it apart, NULL apart from an empty text.
QStringList WierszeDokladnie(db::Connection* baza, const QString& sql)
{
    QStringList out;
    QSqlQuery q = baza->exec(sql);
    while (q.next()) {
        QStringList w;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                w << QStringLiteral("null");
            else if (v.typeId() == QMetaType::Double)
                w << QStringLiteral("d:") + QString::number(v.toDouble(), 'g', 17);
            else
                w << QString::fromLatin1(v.metaType().name()) + u':' + v.toString();
        }
        out << w.join(u'|');
    }
    return out;
}

// The archive read into the buffer with the position rows of chapter 801 given other codes: those
// of an amount above 5 the first chapter and section, the others the second.
void Dzial801Podzielony(Ladowanie& t, const QString& dzialWyzej, const QString& rozdzialWyzej, const QString& dzialNizej,
                        const QString& rozdzialNizej)
{
    t.Wczytaj(Archiwum());
    const QString sekcja = QStringLiteral("UPDATE BUF_QVD2 SET DZIAL = ?, ROZDZIAL = ? WHERE BUF_ID = ? AND DZIAL = '801' AND R1 %1 5");
    t.modul.DBi_QV()->exec(sekcja.arg(QStringLiteral(">")), {dzialWyzej, rozdzialWyzej, t.modul.BufId()});
    t.modul.DBi_QV()->exec(sekcja.arg(QStringLiteral("<")), {dzialNizej, rozdzialNizej, t.modul.BufId()});
}

// The archive read into the buffer with an Rb-27S of at least n + 1 position rows; the IDD of its
// buffered position rows in their order.
QVariantList WczytajPozycje(Ladowanie& t, qsizetype n)
{
    fixtury::Opis o = Archiwum();
    QList<QVariantMap>& d = o.jednostki[0].sprawozdania[0].wiersze;
    while (d.size() < n + 1)
        d << WierszeD().first();
    t.Wczytaj(o);
    QSqlQuery q = t.modul.DBi_QV()->exec(QStringLiteral("SELECT IDD FROM BUF_QVD2 WHERE BUF_ID = ? ORDER BY IDD"), {t.modul.BufId()});
    QVariantList idd;
    while (q.next())
        idd << q.value(0);
    return idd;
}

} // namespace ladowanie_testy

using namespace ladowanie_testy;

class TestLoading : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw());
    }

    // A whole archive loaded as originals: headers, current versions, parameters, chapter sums,
    // signatories; then the same archive again over the open copy leaves one pair of date rows.
    void firstLoad_data() { testdb::addEngineRows(); }
    void firstLoad()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Baza()->exec(QStringLiteral("DELETE FROM QVS_TYPOKR WHERE TYPSPR IN ('D', 'W') AND OKRES = '2' AND OKRES2 = 0"));
        t.Baza()->exec(QStringLiteral("INSERT INTO QVS_TYPOKR (TYPSPR, OKRES, OKRES2, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES ('D', '2', 0, '1', 'T', 'N')"));
        t.Wczytaj(Archiwum());

        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), QStringList{QStringLiteral("Czy jesteś pewien, że chcesz wczytać sprawozdania?")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT TYPSPR, WERSJA, ZDARZIMP, ZRODLODAN, STAMP, ID_QV FROM QVSPRAWOZD ORDER BY TYPSPR")),
                 (QStringList{QStringLiteral("D/0/2/Z/ABC123/7"), QStringLiteral("W/0/2/Z/ABC123W/7")}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE DATAZAK IS NULL")), QStringList{QStringLiteral("0")});
        const int idD = t.Wiersze(QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE TYPSPR = 'D'")).value(0).toInt();
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT A.TYPSPR, A.WERSJA, A.PRZEKAZ, A.OBOW, A.PRZEKPUSTE FROM QVSPRAWAKT A JOIN QVSPRAWOZD S "
                                          "ON S.IDSPRAW = A.IDSPRAW ORDER BY A.TYPSPR")),
                 (QStringList{QStringLiteral("D/0/1/T/N"), QStringLiteral("W/0/null/null/null")}));
        const QString dzis = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT NAZWA, WARTOSC, OPIS FROM QVSPRAWOZDPARAMS WHERE IDSPRAW = ? ORDER BY NAZWA"), {idD}),
                 (QStringList{QStringLiteral("DATA_EKPORT/40617/Data eksportu sprawozdania z jednostki"),
                              QStringLiteral("DATA_IMPORT/%1/Data importu  sprawozdania").arg(dzis)}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, STATUS, APAR, AR1, AR4 FROM QVD2SUM WHERE IDSPRAW = ? ORDER BY DZIAL"), {idD})
                     .join(u'|')
                     .replace(QStringLiteral(".0"), QString()),
                 QStringLiteral("600/60016/1/61306/7/0|801/80101/1/82622/11.75/5"));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {idD}), QStringList{QStringLiteral("3")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVW2 W JOIN QVSPRAWOZD S ON S.IDSPRAW = W.IDSPRAW")),
                 QStringList{QStringLiteral("4")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT PRZEWZARZ, SKARBNIK FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {idD}),
                 QStringList{QStringLiteral("Jan Kowalski/Anna Nowak")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {idD}), QStringList{QStringLiteral("1")});
        // The buffer stays as it was.
        QCOMPARE(testdb::count(t.modul.DBi_QV(), QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {t.modul.BufId()}), 2);
    }

    // A buffered header reads as the SQL driver reads it, value and type, column by column: texts
    // (one not valid UTF-8), an empty one, NULL, whole numbers past 2^53, a fraction in a whole
    // number column, bytes; and after the table gained a column since the kept statement's read.
    void headerReadsAsTheDriverReadsIt()
    {
        Ladowanie t(QStringLiteral("sqlite"));
        t.Wczytaj(Archiwum());
        db::Connection* bufor = t.modul.DBi_QV();
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (BUF_ID, IDSPRAW, ID_QV, ROK, TYPSPR, STAMP, OPERATOR, KTO, WERSJA, PODTYP, "
                                   "COUNTB, KTOPOPR, DATAROZP) VALUES (?, 901, 7, '24', 'D', 'Zażółć gęślą', '', NULL, 3, 2.5, "
                                   "9007199254740993, X'00FF', '2024-06-30')"),
                    {t.modul.BufId()});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (BUF_ID, IDSPRAW, ID_QV, TYPSPR, STAMP, UWAGI) "
                                   "VALUES (?, 902, 7, 'W', 'ok', CAST(X'C328' AS TEXT))"),
                    {t.modul.BufId()});
        const auto sterownika = [&](int idSpraw) {
            QSqlQuery q(bufor->database());
            q.prepare(QStringLiteral("SELECT * FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND IDSPRAW = ?"));
            q.addBindValue(t.modul.BufId());
            q.addBindValue(idSpraw);
            QVariantMap w;
            if (q.exec() && q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    w.insert(q.record().fieldName(i).toUpper(), q.value(i));
            return w;
        };
        ladowanie::PoleceniaLadowania polecenia;
        const auto porownaj = [&](int idSpraw) {
            const QVariantMap oczekiwany = sterownika(idSpraw);
            QVERIFY(!oczekiwany.isEmpty());
            // Twice: the second read is the kept statement's.
            for (int raz = 0; raz < 2; ++raz) {
                const QVariantMap w = ladowanie::WierszBufora(polecenia, bufor, t.modul.BufId(), idSpraw);
                QCOMPARE(w.keys(), oczekiwany.keys());
                for (auto it = oczekiwany.cbegin(); it != oczekiwany.cend(); ++it) {
                    const QVariant& v = w.value(it.key());
                    QVERIFY2(v.metaType() == it->metaType() && v.isNull() == it->isNull() && v == *it,
                             qPrintable(QStringLiteral("%1: %2 / %3").arg(it.key(), v.toString(), it->toString())));
                }
            }
        };
        porownaj(901);
        bufor->exec(QStringLiteral("ALTER TABLE BUF_QVSPRAWOZD ADD COLUMN DOPISANA VARCHAR(5) DEFAULT 'x'"));
        porownaj(901);
        porownaj(902);
        QCOMPARE(ladowanie::WierszBufora(polecenia, bufor, t.modul.BufId(), 901).value(QStringLiteral("DOPISANA")), QVariant(QStringLiteral("x")));
    }

    // The same archive again, its versions approved: the reload question per report.
    void reload_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("odpowiedzi");
        QTest::addColumn<bool>("haslo");
        QTest::addColumn<QStringList>("pytania");
        QTest::addColumn<QStringList>("stan");
        const QString d = Ponownie(QStringLiteral("D"), kStamp), w = Ponownie(QStringLiteral("W"), kStamp + u'W');
        const QString zamkniete = QStringLiteral("D/0/zamkniete/ABC123/N|W/0/zamkniete/ABC123W/N");
        for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
            const QByteArray n = e.toLatin1() + ": ";
            QTest::newRow(n + "No") << e << QList<int>{mrTak, mrNie, mrNie} << true << QStringList{kPewien, d, w} << zamkniete.split(u'|');
            QTest::newRow(n + "No to all") << e << QList<int>{mrTak, mrNieWszystkim} << true << QStringList{kPewien, d} << zamkniete.split(u'|');
            QTest::newRow(n + "Yes to all") << e << QList<int>{mrTak, mrTakWszystkim, mrTak, mrTak} << true
                                            << QStringList{kPewien, d, Nadpisac(QStringLiteral("D")), Nadpisac(QStringLiteral("W"))}
                                            << QStringList{QStringLiteral("D/0/zamkniete/ABC123/N"), QStringLiteral("W/0/zamkniete/ABC123W/N")};
            QTest::newRow(n + "Yes, overwrite No") << e << QList<int>{mrTak, mrTak, mrNie, mrNie} << true
                                                   << QStringList{kPewien, d, Nadpisac(QStringLiteral("D")), w} << zamkniete.split(u'|');
            QTest::newRow(n + "Yes, password refused") << e << QList<int>{mrTak, mrTak, mrTak, mrNie} << false
                                                       << QStringList{kPewien, d, Nadpisac(QStringLiteral("D")), w} << zamkniete.split(u'|');
        }
    }
    void reload()
    {
        QFETCH(QString, engine);
        QFETCH(QList<int>, odpowiedzi);
        QFETCH(bool, haslo);
        QFETCH(QStringList, pytania);
        QFETCH(QStringList, stan);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        Zaloguj(t.Baza(), haslo);
        t.Wczytaj(Archiwum());
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        const QStringList przed = StanBazy(t);
        t.odpowiedzi.clear();
        for (int o : odpowiedzi)
            t.odpowiedzi.queue(o);
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), pytania);
        // An overwrite writes the version again: the unit's approval and code come back with it.
        QCOMPARE(StanBazy(t).mid(0, 2), stan);
        QCOMPARE(StanBazy(t).mid(2), przed.mid(2));
    }

    // A changed report over an approved version is a correction; a report equal in data to the
    // newest stored one is refused unless it has a row more.
    void correctionAndEqualData_data() { testdb::addEngineRows(); }
    void correctionAndEqualData()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Wczytaj(Archiwum());
        db::Connection* b = t.modul.DBi_QV();
        const int bufId = t.modul.BufId();
        // The buffer tests found problems in D: it arrives open and unapproved.
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = 1 WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId});
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT WERSJA, CASE WHEN DATAZAK IS NULL THEN 'otwarte' ELSE 'zamkniete' END, STAMP, ZDARZIMP "
                                          "FROM QVSPRAWOZD WHERE TYPSPR = 'D'")),
                 QStringList{QStringLiteral("0/otwarte/wersja robocza/2")});

        // Unapproved code, equal data: refused.
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET STAMP = 'wersja robocza', ZDARZIMP = 0 WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId});
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ID_QV = -5 WHERE TYPSPR = 'W' AND BUF_ID = ?"), {bufId});
        t.odpowiedzi.clear();
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), (QStringList{kPewien, QStringLiteral("Sprawozdanie \"D z danymi, takimi jak w buforze, jest już wczytane jako "
                                                                "aktualne. Wczytywanie zaniechane")}));
        t.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ?, STAMP = 'ZATW1' WHERE TYPSPR = 'D'"), {QDate(2024, 7, 10)});

        // One row more: the data differ, and the approved version takes a correction numbered
        // by the unit's higher version.
        const int idB = testdb::value(b, QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId}).toInt();
        testdb::insertRow(b, QStringLiteral("BUF_QVD2"), {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "BUF_ID"},
                          {idB, 7, 1, "24", "2", "801", "80101", "069", "0", "0", bufId});
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET WERSJA = 3 WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId});
        t.odpowiedzi.clear();
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), (QStringList{kPewien, kKorekta}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT WERSJA, CASE WHEN DATAZAK IS NULL THEN 'otwarte' ELSE 'zamkniete' END, STAMP FROM QVSPRAWOZD "
                                          "WHERE TYPSPR = 'D' ORDER BY WERSJA")),
                 (QStringList{QStringLiteral("0/zamkniete/ZATW1"), QStringLiteral("3/zamkniete/wersja robocza")}));
        const int idNowy = t.Wiersze(QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE TYPSPR = 'D' AND WERSJA = 3")).value(0).toInt();
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT WERSJA, IDSPRAW FROM QVSPRAWAKT WHERE TYPSPR = 'D'")),
                 QStringList{QStringLiteral("3/%1").arg(idNowy)});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {idNowy}), QStringList{QStringLiteral("4")});
        // Each version keeps its own chapter sums.
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT V.WERSJA, COUNT(*) FROM QVD2SUM S JOIN QVSPRAWOZD V ON V.IDSPRAW = S.IDSPRAW "
                                          "GROUP BY V.WERSJA ORDER BY V.WERSJA")),
                 (QStringList{QStringLiteral("0/2"), QStringLiteral("3/2")}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT PRZEWZARZ FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {idNowy}),
                 QStringList{QStringLiteral("Jan Kowalski")});
    }

    // Reports with errors or non-standard siblings show their box and the batch goes on; an
    // unmatched unit is passed over; a failure while rows are written takes the whole load back.
    void refusalsAndFailure_data() { testdb::addEngineRows(); }
    void refusalsAndFailure()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Wczytaj(Archiwum());
        db::Connection* b = t.modul.DBi_QV();
        const int bufId = t.modul.BufId();
        const QStringList pusto = StanBazy(t);

        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = -1 WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId});
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = -11 WHERE TYPSPR = 'W' AND BUF_ID = ?"), {bufId});
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), (QStringList{kPewien, QStringLiteral("Sprawozdanie z błędami - nie można wczytać do bazy"),
                                          QStringLiteral("Dla danego typu sprawozdania i jednostki istnieją sprawozdania niestandardowe - "
                                                         "nie można wczytać do bazy")}));
        QCOMPARE(StanBazy(t), pusto);

        // The second report's rows are refused: nothing of the first stays.
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = 0 WHERE BUF_ID = ?"), {bufId});
        OdmawiajWierszy(t.Baza(), QStringLiteral("QVW2"), QStringLiteral("1 = 1"));
        t.odpowiedzi.clear();
        QVERIFY(!t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.odpowiedzi.count(), 2);
        QVERIFY(t.Teksty().last().contains(QStringLiteral("Błąd w trakcie wczytywania sprawozdań do bazy. Żadne sprawozdanie nie zostało wczytane.")));
        QCOMPARE(StanBazy(t), pusto);
        QCOMPARE(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {bufId}), 2);

        OdmawiajWierszy(t.Baza(), QStringLiteral("QVW2"), QString(), true);
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), QStringList{QStringLiteral("2")});
    }

    // Rb-NDS stores its row and its supplement; Rb-30 without its plan row is refused.
    void otherTypes_data() { testdb::addEngineRows(); }
    void otherTypes()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Wczytaj(Archiwum());
        db::Connection* b = t.modul.DBi_QV();
        const int bufId = t.modul.BufId();
        b->exec(QStringLiteral("DELETE FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {bufId});
        const QStringList naglowek{"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST", "ZDARZIMP", "STAMP", "BUF_ID"};
        testdb::insertRow(b, QStringLiteral("BUF_QVSPRAWOZD"), naglowek, {7, 1, "24", "2", 0, "F", 0, 0, 0, 0, "F1", bufId});
        testdb::insertRow(b, QStringLiteral("BUF_QVSPRAWOZD"), naglowek, {7, 1, "24", "2", 0, "RB30", 999, 0, 0, 0, "R1", bufId});
        const auto id = [&](const char* typ) {
            return testdb::value(b, QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE TYPSPR = ? AND BUF_ID = ?"),
                                 {QString::fromLatin1(typ), bufId});
        };
        const QStringList wiersz{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "BUF_ID"};
        testdb::insertRow(b, QStringLiteral("BUF_QVF2"), wiersz, {id("F"), 7, 1, "24", "2", bufId});
        for (int i = 0; i < 3; ++i)
            testdb::insertRow(b, QStringLiteral("BUF_QVF2UZUPELNIENIE"), wiersz, {id("F"), 7, 1, "24", "2", bufId});
        testdb::insertRow(b, QStringLiteral("BUF_QVRB30"), wiersz + QStringList{"RODZ", "DZIAL", "ROZDZIAL"},
                          {id("RB30"), 7, 1, "24", "2", bufId, "9", "900", "90095"});

        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), (QStringList{kPewien, QStringLiteral("Brak w planie sprawozdań pozycji dla sprawozdania \"RB30\" - nie można "
                                                                "wczytać do bazy")}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT TYPSPR FROM QVSPRAWOZD")), QStringList{QStringLiteral("F")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVF2")), QStringList{QStringLiteral("1")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVF2UZUPELNIENIE")), QStringList{QStringLiteral("3")});
    }

    // A report sent open with two XML rows and a signature, loaded and then loaded again over its
    // open version: one set of XML, signature and date rows, the buffered flags kept. The unit
    // details follow only with "Przepisz dane z QV".
    void overwriteOpen_data() { testdb::addEngineRows(); }
    void overwriteOpen()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        Zaloguj(t.Baza(), true);
        fixtury::Opis o = Archiwum();
        o.jednostki[0].naglowki[0].insert(QStringLiteral("DATAZAK"), QVariant());
        t.Wczytaj(o);
        db::Connection* b = t.modul.DBi_QV();
        const int bufId = t.modul.BufId();
        const int idB = testdb::value(b, QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId}).toInt();
        for (int i : {1, 2})
            testdb::insertRow(b, QStringLiteral("BUF_QVSPRAWOZDXML"),
                              {"ID_SPRAWXML", "IDSPRAW", "TYPPODPISU", "WYEKSPORTOWANY_XML", "XMLELEMENTID", "CZY_EPODPISANE", "BUF_ID"},
                              {900 + i, idB, 2, QStringLiteral("<Dokument/>"), QStringLiteral("E%1").arg(i), i - 1, bufId});
        testdb::insertRow(b, QStringLiteral("BUF_QVSPRAWOZDEPODPIS"),
                          {"ID_SPRAWXML", "IDSPRAW", "DANE", "CZY_KWALIFIKOWANY", "DATA_WAZNOSCI", "PODPISUJACY", "ROLA", "BUF_ID"},
                          {902, idB, QStringLiteral("podpis"), 1, QDate(2026, 5, 1), QStringLiteral("Nowak"), QStringLiteral("Skarbnik"), bufId});
        b->exec(QStringLiteral("UPDATE BUF_QVDOP SET ULICA = 'Nowa 1' WHERE BUF_ID = ?"), {bufId});
        const auto ulica = [&] { return t.Wiersze(QStringLiteral("SELECT ULICA FROM QVDOP WHERE ID_QV = 7")); };
        const QStringList ulicaPrzed = ulica();

        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(ulica(), ulicaPrzed);
        const int idD = t.Wiersze(QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE TYPSPR = 'D'")).value(0).toInt();
        t.odpowiedzi.clear();
        t.modul.PrzepiszDaneZQV = true;
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), (QStringList{kPewien, Ponownie(QStringLiteral("D"), kStamp), Nadpisac(QStringLiteral("D")),
                                          Ponownie(QStringLiteral("W"), kStamp + u'W'), Nadpisac(QStringLiteral("W"))}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT IDSPRAW, WERSJA FROM QVSPRAWOZD WHERE TYPSPR = 'D'")), QStringList{QStringLiteral("%1/0").arg(idD)});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT XMLELEMENTID, CZY_EPODPISANE FROM QVSPRAWOZDXML WHERE IDSPRAW = ? ORDER BY XMLELEMENTID"), {idD}),
                 (QStringList{QStringLiteral("E1/0"), QStringLiteral("E2/1")}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT X.XMLELEMENTID, P.PODPISUJACY FROM QVSPRAWOZDEPODPIS P JOIN QVSPRAWOZDXML X "
                                          "ON X.ID_SPRAWXML = P.ID_SPRAWXML WHERE P.IDSPRAW = ?"),
                           {idD}),
                 QStringList{QStringLiteral("E2/Nowak")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT NAZWA FROM QVSPRAWOZDPARAMS WHERE IDSPRAW = ? AND NAZWA LIKE 'DATA_%' ORDER BY NAZWA"), {idD}),
                 (QStringList{QStringLiteral("DATA_EKPORT"), QStringLiteral("DATA_IMPORT")}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {idD}), QStringList{QStringLiteral("3")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVD2SUM WHERE IDSPRAW = ?"), {idD}), QStringList{QStringLiteral("2")});
        QCOMPARE(ulica(), QStringList{QStringLiteral("Nowa 1")});
    }

    // The code of an older version is refused; an earlier report date asks the date and version
    // question once.
    void versionChecks_data() { testdb::addEngineRows(); }
    void versionChecks()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Wczytaj(Archiwum());
        db::Connection* b = t.modul.DBi_QV();
        const int bufId = t.modul.BufId();
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ID_QV = -5 WHERE TYPSPR = 'W' AND BUF_ID = ?"), {bufId});
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        const QString datSkw = t.Wiersze(QStringLiteral("SELECT DAT_SKW FROM QVSPRAWOZD WHERE TYPSPR = 'D'")).value(0).left(10);

        // A correction under another code with one row more.
        const int idB = testdb::value(b, QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId}).toInt();
        testdb::insertRow(b, QStringLiteral("BUF_QVD2"), {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "BUF_ID"},
                          {idB, 7, 1, "24", "2", "801", "80101", "069", "0", "0", bufId});
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET STAMP = 'ZATW2' WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId});
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT WERSJA, STAMP FROM QVSPRAWOZD ORDER BY WERSJA")),
                 (QStringList{QStringLiteral("0/ABC123"), QStringLiteral("1/ZATW2")}));

        // The first code again: equal in data to the newest under another code (Yes), then the
        // older version's code.
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET STAMP = 'ABC123' WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId});
        t.odpowiedzi.clear();
        t.odpowiedzi.queue(mrTak);
        t.odpowiedzi.queue(mrTak);
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), (QStringList{kPewien,
                                          QStringLiteral("Czy zaczytać sprawozdanie D ze znacznikiem ABC123? W bazie istnieje już takie "
                                                         "sprawozdanie lecz ze znacznikiem ZATW2"),
                                          QStringLiteral("Sprawozdanie \"D\" ze znacznikiem ABC123 jest już wczytane.")}));

        // A new code and other data, dated a day before the stored report: asked once, No.
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET STAMP = 'NOWY', DAT_SKW = ? WHERE TYPSPR = 'D' AND BUF_ID = ?"),
                {QDate::fromString(datSkw, Qt::ISODate).addDays(-1), bufId});
        b->exec(QStringLiteral("UPDATE BUF_QVD2 SET R1 = 99 WHERE IDSPRAW = ? AND BUF_ID = ?"), {idB, bufId});
        t.odpowiedzi.clear();
        t.odpowiedzi.queue(mrTak);
        t.odpowiedzi.queue(mrNie);
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty().size(), 2);
        QCOMPARE(t.Teksty().last(),
                 QStringLiteral("Sprawozdanie \"D\" ze znacznikiem NOWY ma datę lub wersję sprawozdania wcześniejszą niż sprawozdania w bazie "
                                "programu (obecna data i wersja %1 0, nowa data i wersja %2 0). Czy wpisać sprawozdanie jako aktualne?")
                     .arg(datSkw, QDate::fromString(datSkw, Qt::ISODate).addDays(-1).toString(Qt::ISODate)));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), QStringList{QStringLiteral("2")});
    }

    // A version number that already exists under the unique index takes the whole batch back,
    // the correction of the report before it as well; the selected reports load afterwards.
    void duplicateVersion_data() { testdb::addEngineRows(); }
    void duplicateVersion()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Wczytaj(Archiwum());
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        db::Connection* b = t.modul.DBi_QV();
        const int bufId = t.modul.BufId();
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET STAMP = 'KOREKTA' WHERE BUF_ID = ?"), {bufId});
        b->exec(QStringLiteral("UPDATE BUF_QVD2 SET R1 = 99 WHERE BUF_ID = ?"), {bufId});
        b->exec(QStringLiteral("UPDATE BUF_QVW2 SET R1 = 99 WHERE BUF_ID = ?"), {bufId});
        t.Baza()->exec(QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = -1 WHERE TYPSPR = 'W'"));
        const QStringList przed = StanBazy(t);

        t.odpowiedzi.clear();
        QVERIFY(!t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty().mid(0, 3), (QStringList{kPewien, kKorekta, kKorekta}));
        QVERIFY(t.Teksty().value(3).startsWith(QStringLiteral("Błąd w trakcie wczytywania sprawozdań do bazy.")));
        QCOMPARE(StanBazy(t), przed);

        t.Baza()->exec(QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = 0 WHERE TYPSPR = 'W'"));
        const int idW = testdb::value(b, QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE TYPSPR = 'W' AND BUF_ID = ?"), {bufId}).toInt();
        t.odpowiedzi.clear();
        QVERIFY(t.modul.WczytajWybraneDoBazy({idW}));
        QCOMPARE(t.Teksty(), (QStringList{kPewien, kKorekta}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT TYPSPR, WERSJA, STAMP FROM QVSPRAWOZD ORDER BY TYPSPR, WERSJA")),
                 (QStringList{QStringLiteral("D/0/ABC123"), QStringLiteral("W/0/ABC123W"), QStringLiteral("W/1/KOREKTA")}));
    }

    // A load that joins a transaction already running cannot reach the buffer file from the
    // database (SQLite attaches outside transactions only) and copies the rows one by one: the
    // same rows and chapter sums.
    void loadInRunningTransaction_data() { testdb::addEngineRows(); }
    void loadInRunningTransaction()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Wczytaj(Archiwum());
        {
            db::Transaction biezaca(t.Baza());
            QVERIFY(t.modul.WczytajWszystkieDoBazy());
            biezaca.commit();
        }
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT S.TYPSPR, COUNT(*) FROM QVD2 D JOIN QVSPRAWOZD S ON S.IDSPRAW = D.IDSPRAW GROUP BY S.TYPSPR")),
                 QStringList{QStringLiteral("D/3")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVW2")), QStringList{QStringLiteral("4")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, APAR, AR1 FROM QVD2SUM ORDER BY DZIAL")).join(u'|').replace(QStringLiteral(".0"), QString()),
                 QStringLiteral("600/60016/61306/7|801/80101/82622/11.75"));
    }

    // A run of archives through one module: the embedded database keeps the buffer file attached
    // from the first load to the module's end, while each archive's load stays all or nothing (a
    // refused archive leaves the tables as the one before left them, the next one loads clean).
    void runOfArchives_data() { testdb::addEngineRows(); }
    void runOfArchives()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        const bool serwer = t.Baza()->isServer();
        const auto dolaczony = [&t] {
            QStringList pliki;
            for (const QString& w : testdb::rows(t.Baza(), QStringLiteral("PRAGMA database_list")))
                if (w.section(u'/', 1, 1).compare(QStringLiteral("BUFOR_IMPORTU"), Qt::CaseInsensitive) == 0)
                    pliki << QFileInfo(w.section(u'/', 2)).canonicalFilePath();
            return pliki;
        };
        const QStringList bufor{serwer ? QString() : QFileInfo(t.modul.DBi_QV()->filePath()).canonicalFilePath()};
        const auto jednostka = [](int id) {
            fixtury::Opis o = Archiwum();
            o.jednostki[0].idQv = id;
            o.jednostki[0].regon2 = QStringLiteral("0000%1").arg(id);
            return o;
        };

        t.Wczytaj(jednostka(7));
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        if (!serwer)
            QCOMPARE(dolaczony(), bufor);
        const QStringList poPierwszym = StanBazy(t);

        t.Wczytaj(jednostka(8));
        OdmawiajWierszy(t.Baza(), QStringLiteral("QVW2"), QStringLiteral("1 = 1"));
        QVERIFY(!t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(StanBazy(t), poPierwszym);
        OdmawiajWierszy(t.Baza(), QStringLiteral("QVW2"), QString(), true);

        t.Wczytaj(jednostka(9));
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT ID_QV, TYPSPR FROM QVSPRAWOZD ORDER BY ID_QV, TYPSPR")),
                 (QStringList{QStringLiteral("7/D"), QStringLiteral("7/W"), QStringLiteral("9/D"), QStringLiteral("9/W")}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT S.ID_QV, COUNT(*) FROM QVW2 W JOIN QVSPRAWOZD S ON S.IDSPRAW = W.IDSPRAW GROUP BY S.ID_QV")),
                 (QStringList{QStringLiteral("7/4"), QStringLiteral("9/4")}));
        if (serwer)
            return;
        QCOMPARE(dolaczony(), bufor);
        // Another module finds the file attached, and its end detaches it.
        {
            TdtmUnArchQV kolejny;
            kolejny.UstawKatalogDbf(t.Czlony());
            t.Wczytaj(jednostka(8), kolejny);
            QVERIFY(kolejny.WczytajWszystkieDoBazy());
            QCOMPARE(dolaczony(), bufor);
        }
        QCOMPARE(dolaczony(), QStringList());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), QStringList{QStringLiteral("6")});
    }

    // The control number of a chapter: paragraphs with their fourth digit from 2004 on, alone before.
    void chapterSumsByYear_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("apar");
        for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
            QTest::newRow(qPrintable(e + QStringLiteral(": 05"))) << e << QStringLiteral("05") << QStringLiteral("82622");
            QTest::newRow(qPrintable(e + QStringLiteral(": 03"))) << e << QStringLiteral("03") << QStringLiteral("81074");
        }
    }
    void chapterSumsByYear()
    {
        QFETCH(QString, engine);
        QFETCH(QString, rok);
        QFETCH(QString, apar);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Wczytaj(Archiwum());
        // The slice's reports moved to the year of the case.
        db::Connection* b = t.modul.DBi_QV();
        b->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ROK = ? WHERE BUF_ID = ?"), {rok, t.modul.BufId()});
        b->exec(QStringLiteral("UPDATE BUF_QVD2 SET ROK = ? WHERE BUF_ID = ?"), {rok, t.modul.BufId()});
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT S.ROK, S.APAR FROM QVD2SUM S WHERE S.DZIAL = '801'")), QStringList{rok + u'/' + apar});
    }
    // The control number adds each position's paragraph and its fourth digit read as one integer:
    // signs count, spaces around it do not, a text that is no integer counts 0.
    void chapterSumsControlNumber_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("par");
        QTest::addColumn<QString>("par4");
        QTest::addColumn<int>("liczba");
        QTest::newRow("sqlite: digits") << "sqlite" << "4210" << "5" << 42105;
        QTest::newRow("sqlite: spaces") << "sqlite" << " 42 " << "" << 42;
        QTest::newRow("sqlite: plus") << "sqlite" << "+12" << "" << 12;
        QTest::newRow("sqlite: minus") << "sqlite" << "-7" << "3" << -73;
        QTest::newRow("sqlite: point") << "sqlite" << "1.5" << "" << 0;
        QTest::newRow("sqlite: empty") << "sqlite" << "" << "" << 0;
        QTest::newRow("sqlite: no fourth digit") << "sqlite" << "42" << QString() << 42;
        QTest::newRow("sqlite: letter") << "sqlite" << "12a" << "" << 0;
        QTest::newRow("firebird: minus") << "firebird" << "-7" << "3" << -73;
    }
    void chapterSumsControlNumber()
    {
        QFETCH(QString, engine);
        QFETCH(QString, par);
        QFETCH(QString, par4);
        QFETCH(int, liczba);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Wczytaj(Archiwum());
        db::Connection* b = t.modul.DBi_QV();
        b->exec(QStringLiteral("UPDATE BUF_QVD2 SET PAR = ?, PAR4 = ? WHERE BUF_ID = ? AND DZIAL = '801'"), {par, par4, t.modul.BufId()});
        const int wiersze = testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM BUF_QVD2 WHERE BUF_ID = ? AND DZIAL = '801' AND STATUS = '0'"),
                                          {t.modul.BufId()});
        QVERIFY(wiersze > 1);
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT APAR FROM QVD2SUM WHERE DZIAL = '801'")), QStringList{QString::number(801 + 80101 + wiersze * liczba)});
    }
    // Sections whose texts order one way by their bytes and the other way in Polish: the sum rows
    // are made in the Polish order, as when every section is a code.
    void chapterSumsInPolishOrder_data() { testdb::addEngineRows(); }
    void chapterSumsInPolishOrder()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        Dzial801Podzielony(t, QStringLiteral("801"), QStringLiteral("8010["), QStringLiteral("801"), QStringLiteral("8010a"));
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT ROZDZIAL FROM QVD2SUM ORDER BY IDD")),
                 (QStringList{QStringLiteral("60016"), QStringLiteral("8010a"), QStringLiteral("8010[")}));
    }
    // A chapter and a section are two codes: chapter "8" with section "0", 0x1F, "1" and chapter
    // "8", 0x1F, "0" with section "1" are two groups, however the two codes would read joined.
    void chapterSumsKeepTheCodesApart_data() { testdb::addEngineRows(); }
    void chapterSumsKeepTheCodesApart()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        const QString krotki = QStringLiteral("8"), dlugi = QStringLiteral("8\x1F" "0");
        Dzial801Podzielony(t, krotki, QStringLiteral("0\x1F" "1"), dlugi, QStringLiteral("1"));
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVD2SUM WHERE DZIAL IN (?, ?)"), {krotki, dlugi}), QStringList{QStringLiteral("2")});
    }
    // Sum rows written many to a statement are stored as a row insert stores each one: every
    // value with its kind, in their order, for counts around the statements' sizes.
    void sumRowsStoredAsOneByOne()
    {
        std::unique_ptr<db::Connection> baza = testdb::open(QStringLiteral("sqlite"));
        const QStringList kolumny{QStringLiteral("KOD"), QStringLiteral("ILE"), QStringLiteral("KWOTA"), QStringLiteral("INNA")};
        for (const char* t : {"PO_JEDNYM", "RAZEM"})
            baza->exec(QStringLiteral("CREATE TABLE %1 (IDD INTEGER PRIMARY KEY AUTOINCREMENT, KOD VARCHAR(7) COLLATE RTRIM, ILE INTEGER, "
                                      "KWOTA DOUBLE PRECISION, INNA DOUBLE PRECISION)")
                           .arg(QLatin1String(t)));
        const QVariantList wartosci{QVariant(),          QString(),           QStringLiteral(""),    QStringLiteral(" 801 "),
                                    QStringLiteral("Zażółć"), 7,              qlonglong(1) << 40,     -0.0,
                                    10.5,                -1e300,              4.9e-324,             0.1 + 0.2,
                                    QStringLiteral("12.5"), QStringLiteral("1,5"), 9007199254740993.0, QStringLiteral("-7")};
        ladowanie::PoleceniaLadowania polecenia;
        db::RowInserter poJednym(baza.get(), QStringLiteral("INSERT INTO PO_JEDNYM (KOD, ILE, KWOTA, INNA) VALUES (:P0, :P1, :P2, :P3)"));
        int n = 0;
        for (const int ile : {1, 31, 32, 33, 70, 0}) {
            QList<QVariantList> wiersze;
            for (int i = 0; i < ile; ++i, ++n) {
                QVariantList w;
                for (int k = 0; k < kolumny.size(); ++k)
                    w << wartosci[(n * 5 + k * 3) % wartosci.size()];
                wiersze << w;
                for (int k = 0; k < kolumny.size(); ++k)
                    poJednym.setValue(k, w[k]);
                poJednym.exec();
            }
            ladowanie::WstawWiersze(polecenia, baza.get(), QStringLiteral("RAZEM"), kolumny, wiersze);
        }
        const QString odczyt = QStringLiteral("SELECT IDD, KOD, typeof(KOD), ILE, typeof(ILE), KWOTA, typeof(KWOTA), INNA, typeof(INNA) FROM %1 ORDER BY IDD");
        const QStringList oczekiwane = WierszeDokladnie(baza.get(), odczyt.arg(QStringLiteral("PO_JEDNYM")));
        QCOMPARE(oczekiwane.size(), n);
        QCOMPARE(WierszeDokladnie(baza.get(), odczyt.arg(QStringLiteral("RAZEM"))), oczekiwane);
    }
    // Chapters of awkward codes and amounts: the sums made from the codes' bytes in the index's
    // order are those the reading of every value as text in the Polish order makes, which takes
    // the whole report when one of its codes holds a letter.
    void chapterSumsAsTheTextReadingMakesThem()
    {
        const QVariant brak;
        // DZIAL, ROZDZIAL, PAR, PAR4, R1, R2 of each position row.
        const QList<QVariantList> wiersze{
            {"801", "80101", "075", "0", 1e16, 1.0},
            {"801 ", "80101", "079", "0", 1.0, brak},
            {"801", "80101", "077", "0", 1.0, -2.5},
            {"801", "80101", "078", "0", -1e16, brak},
            {" 801", "80101", "\t42 ", "", 0.1, 1.7e308},
            {" 801", "80101", "+12", " 3", 0.2, 1.7e308},
            {"600", brak, "-7", "3", -0.0, brak},
            {"600", "", "1.5", brak, 7, brak},
            {"600", brak, "", "", -123456789.125, brak},
            {"700", "70005", "1234567", "89", 1e-310, brak},
            {"700", "70005", "9999999", "999", 3, brak},
            {"700", "70005", "-0000001", "2", QStringLiteral("1,5"), brak},
            {"700", "70005 ", "0", "", brak, brak},
        };
        const auto zaladuj = [&](bool zLitera) {
            Ladowanie t(QStringLiteral("sqlite"));
            const QVariantList idd = WczytajPozycje(t, wiersze.size());
            db::Connection* b = t.modul.DBi_QV();
            for (qsizetype i = 0; i < idd.size(); ++i) {
                QVariantList w = i < wiersze.size() ? wiersze[i] : QVariantList{zLitera ? "80a" : "900", "90001", "001", "0", 1, 1};
                w << idd[i];
                b->exec(QStringLiteral("UPDATE BUF_QVD2 SET DZIAL = ?, ROZDZIAL = ?, PAR = ?, PAR4 = ?, R1 = ?, R2 = ?, STATUS = '0' WHERE IDD = ?"), w);
            }
            if (!t.modul.WczytajWszystkieDoBazy())
                return QStringList{QStringLiteral("not loaded")};
            return WierszeDokladnie(t.Baza(), QStringLiteral("SELECT DZIAL, ROZDZIAL, APAR, AR1, AR2, AR3, ROK, ID_QV FROM QVD2SUM "
                                                             "WHERE DZIAL NOT IN ('80a', '900') ORDER BY IDD"));
        };
        const QStringList zKodow = zaladuj(false);
        QCOMPARE(zKodow.size(), 7);
        QCOMPARE(zKodow, zaladuj(true));
    }
    // The buffered rows against a stored version's: equal when every pair is equal (amounts within
    // half a grosz, texts trimmed), not when a row differs anywhere or one side has a row more.
    void dataComparedRowByRow_data() { testdb::addEngineRows(); }
    void dataComparedRowByRow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        t.Wczytaj(Archiwum());
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        db::Connection* baza = t.Baza();
        db::Connection* b = t.modul.DBi_QV();
        const int bufId = t.modul.BufId();
        const int idB = testdb::value(b, QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE TYPSPR = 'D' AND BUF_ID = ?"), {bufId}).toInt();
        const int idD = testdb::value(baza, QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE TYPSPR = 'D'")).toInt();
        const QString ostatni = QStringLiteral("IDD = (SELECT MAX(IDD) FROM QVD2 WHERE IDSPRAW = %1)").arg(idD);
        const QString pierwszy = QStringLiteral("IDD = (SELECT MIN(IDD) FROM QVD2 WHERE IDSPRAW = %1)").arg(idD);
        // A change of the stored rows and whether the data are still equal.
        const QList<std::pair<QString, bool>> przypadki{
            {QString(), true},
            {QStringLiteral("UPDATE QVD2 SET R1 = R1 + 0.004 WHERE ") + ostatni, true},
            {QStringLiteral("UPDATE QVD2 SET PAR = '075 ' WHERE PAR = '075' AND ") + pierwszy, true},
            {QStringLiteral("UPDATE QVD2 SET R1 = R1 + 0.01 WHERE ") + ostatni, false},
            {QStringLiteral("UPDATE QVD2 SET PAR = '076' WHERE ") + pierwszy, false},
            {QStringLiteral("DELETE FROM QVD2 WHERE ") + ostatni, false},
            {QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, DZIAL, ROZDZIAL, PAR, PAR4, STATUS, R1) VALUES (%1, 7, '900', '90001', '001', '0', "
                            "'0', 1)")
                 .arg(idD),
             false},
        };
        ladowanie::PoleceniaLadowania polecenia;
        // Each comparison reading the buffered rows, and all of them comparing the rows the first read.
        ladowanie::WierszeDoPorownania porownywane;
        for (ladowanie::WierszeDoPorownania* wspolne : {static_cast<ladowanie::WierszeDoPorownania*>(nullptr), &porownywane})
            for (const auto& [zmiana, zgodne] : przypadki) {
                db::Transaction transakcja(baza);
                if (!zmiana.isEmpty())
                    baza->exec(zmiana);
                QVERIFY2(ladowanie::DaneZgodne(polecenia, baza, b, bufId, QStringLiteral("D"), idB, idD, wspolne) == zgodne, qPrintable(zmiana));
                polecenia.Zakoncz();
            }
        QVERIFY(porownywane.wczytane);
    }
    // A statement the loads do not keep (the server, outside a transaction) goes when it is read or
    // its text runs again, and its transaction of its own with it: they used to pile up until the
    // load's end, and the recognition's look-ups, which run outside any load, until the module's.
    void unkeptStatementsLetGo()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        std::unique_ptr<db::Connection> baza = testdb::open(QStringLiteral("firebird"));
        const QString transakcje = QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        const int przed = testdb::count(baza.get(), transakcje);
        const QString sql = QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = ?");
        ladowanie::PoleceniaLadowania polecenia;
        for (int i = 0; i < 3; ++i) {
            QSqlQuery& q = polecenia.Wykonaj(baza.get(), sql, {1});
            QVERIFY(q.next());
            polecenia.Przeczytane(baza.get(), sql);
        }
        QCOMPARE(testdb::count(baza.get(), transakcje), przed);
        for (int i = 0; i < 3; ++i)
            QVERIFY(polecenia.Wykonaj(baza.get(), sql, {1}).next());
        QVERIFY(testdb::count(baza.get(), transakcje) <= przed + 1);
        polecenia.Zakoncz();
        QCOMPARE(testdb::count(baza.get(), transakcje), przed);
    }
    // A chapter's sum row takes its lead columns from the chapter's own rows, type and all, also
    // where they change between chapters only from NULL to an empty text or by a trailing blank;
    // by either reading (codes alone, or one code with a letter).
    void chapterSumsKeepEachChaptersLeadValues()
    {
        const QVariant brak;
        // DZIAL, ROZDZIAL, ROK, KWARTAL, ID_QV: one row a chapter.
        const QList<QVariantList> wiersze{
            {"600", brak, "24", "4", 7},  {"601", "", brak, brak, brak}, {"602", brak, "", "", 7},
            {"603", "60301", "24 ", "4", 7}, {"604", "60301", "24", brak, 7}, {"605", "", "24", "4", 7},
        };
        for (const bool zLitera : {false, true}) {
            Ladowanie t(QStringLiteral("sqlite"));
            const QVariantList idd = WczytajPozycje(t, wiersze.size());
            db::Connection* b = t.modul.DBi_QV();
            for (qsizetype i = 0; i < idd.size(); ++i) {
                QVariantList w = i < wiersze.size() ? wiersze[i] : QVariantList{zLitera ? "80a" : "900", "90001", "24", "4", 7};
                w << idd[i];
                b->exec(QStringLiteral("UPDATE BUF_QVD2 SET DZIAL = ?, ROZDZIAL = ?, ROK = ?, KWARTAL = ?, ID_QV = ?, PAR = '001', "
                                       "PAR4 = '0', STATUS = '0' WHERE IDD = ?"),
                        w);
            }
            QVERIFY(t.modul.WczytajWszystkieDoBazy());
            const QString kolumny = QStringLiteral("DZIAL, ROZDZIAL, ROK, KWARTAL, ID_QV, ID_VEK");
            const QStringList wierszeRozdzialow =
                WierszeDokladnie(t.Baza(), QStringLiteral("SELECT %1 FROM QVD2 WHERE STATUS = '0' ORDER BY DZIAL").arg(kolumny));
            QCOMPARE(wierszeRozdzialow.size(), wiersze.size() + 1);
            QCOMPARE(WierszeDokladnie(t.Baza(), QStringLiteral("SELECT %1 FROM QVD2SUM ORDER BY IDD").arg(kolumny)), wierszeRozdzialow);
        }
    }
    // The sender's own position under a dictionary position that takes sub-positions: listed as
    // new, created under the database's counterpart on loading, the rows stored under this
    // database's ids with the remark. Read and loaded again, the position is found by its name and
    // not created twice.
    void balanceWorkedExample_data() { testdb::addEngineRows(); }
    void balanceWorkedExample()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        Zaloguj(t.Baza(), false);
        SlownikBilansu(t.Baza());
        t.Wczytaj(ArchiwumBilansu(kPozycjePrzykladu, kWierszePrzykladu));
        db::Connection* b = t.modul.DBi_QV();
        const int bufId = t.modul.BufId();
        // Read: buffer ids, the parent turned into the buffered parent, the rows translated.
        const auto idBufora = [&](const char* nazwa) {
            return testdb::value(b, QStringLiteral("SELECT ID_BILPOZ FROM BUF_QVBILPOZ WHERE NAZWA = ? AND BUF_ID = ?"),
                                 {QString::fromUtf8(nazwa), bufId})
                .toInt();
        };
        QCOMPARE(testdb::value(b, QStringLiteral("SELECT PARENT FROM BUF_QVBILPOZ WHERE NAZWA = 'Licencje' AND BUF_ID = ?"), {bufId}).toInt(),
                 idBufora("I. Wartości niematerialne i prawne"));
        QCOMPARE(testdb::count(b, QStringLiteral("SELECT COUNT(*) FROM BUF_QVBILJ WHERE ID_BILPOZ = ? AND BUF_ID = ?"), {idBufora("Licencje"), bufId}), 1);

        QVERIFY(t.modul.PrzygotujPozycjeBilansowe(QStringLiteral("24"), QStringLiteral("4")));
        QVERIFY(t.modul.SaNowePozycje());
        t.modul.qryBilPozI->Open();
        QCOMPARE(t.modul.qryBilPozI->RecordCount(), 1);
        QCOMPARE(t.modul.qryBilPozI->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Licencje"));
        t.modul.qryBilPozI->Close();

        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), QStringList{kPewien});
        const int id302 = IdPozycjiBazy(t.Baza(), 302);
        const QStringList nowa = t.Wiersze(QStringLiteral("SELECT ID_BILPOZ, ID_S_BILPOZ, STATUS, DKON, KOLEJ, PARENT, OKRES, OKRES2, MAP, "
                                                           "MOZNADODAC, WIDOCZNE, ID_QV, TYPSPR, DPOCZ FROM QVBILPOZ WHERE NAZWA = 'Licencje'"));
        QCOMPARE(nowa.size(), 1);
        const int idNowej = nowa.first().section(u'/', 0, 0).toInt();
        QCOMPARE(nowa.first().section(u'/', 1, -2).replace(QStringLiteral("T00:00:00"), QString()),
                 QStringLiteral("%1/U/2080-12-31/201/%2/4/0/N/T/T/7/BILJ").arg(idNowej + 10000).arg(id302));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT B.ID_BILPOZ, B.ID_S_BILPOZ, B.SPOCZ, B.SKON FROM QVBILJ B ORDER BY B.SPOCZ")).join(u'|').replace(QStringLiteral(".0"), QString()),
                 QStringLiteral("%1/%2/40/50|%3/302/100/120").arg(idNowej).arg(idNowej + 10000).arg(id302));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT U.TYPSPR, U.UWAGIA1 FROM QVUWAGI U JOIN QVSPRAWOZD S ON S.IDSPRAW = U.IDSPRAW")),
                 QStringList{QStringLiteral("BILJ/Uwaga do bilansu")});

        t.Wczytaj(ArchiwumBilansu(kPozycjePrzykladu, kWierszePrzykladu));
        QVERIFY(t.modul.PrzygotujPozycjeBilansowe(QStringLiteral("24"), QStringLiteral("4")));
        QVERIFY(!t.modul.SaNowePozycje());
        t.odpowiedzi.clear();
        for (int o : {mrTak, mrTak, mrTak})
            t.odpowiedzi.queue(o);
        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVBILPOZ WHERE NAZWA = 'Licencje'")), QStringList{QStringLiteral("1")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVBILJ WHERE ID_BILPOZ = ?"), {idNowej}), QStringList{QStringLiteral("1")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVBILJ")), QStringList{QStringLiteral("2")});
    }

    // The classification of every kind of sent position, and a sheet whose rows lie on positions
    // without a counterpart here: refused with one box naming them, nothing stored, not even the
    // position the load could have created.
    void balanceClassification_data() { testdb::addEngineRows(); }
    void balanceClassification()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        SlownikBilansu(t.Baza());
        const QList<QVariantMap> pozycje{PozycjaNadawcy(1, "B", 301, "A. Aktywa trwałe", 100, 0),
                                         PozycjaNadawcy(3, "B", 302, "I. Wartości niematerialne i prawne", 200, 1),
                                         PozycjaNadawcy(4, "B", 303, "II. Rzeczowe aktywa trwałe", 300, 1),
                                         PozycjaNadawcy(7, "B", 399, "Pozycja spoza słownika", 400, 1),
                                         PozycjaNadawcy(15, "I", 10015, "Licencje", 201, 3),
                                         PozycjaNadawcy(16, "I", 10016, "Licencje obce", 202, 15),
                                         PozycjaNadawcy(17, "I", 10017, "Maszyny", 301, 4),
                                         PozycjaNadawcy(18, "I", 10018, "Własna na górze", 500, 0),
                                         PozycjaNadawcy(19, "I", 10019, "Pod nieznaną", 600, 99),
                                         PozycjaNadawcy(20, "I", 10020, "Znak towarowy", 203, 3)};
        const QList<QVariantMap> wiersze{WierszBilansu(3, 302, 1, 1), WierszBilansu(15, 10015, 2, 2), WierszBilansu(16, 10016, 3, 3),
                                         WierszBilansu(7, 399, 4, 4), WierszBilansu(20, 10020, 5, 5), WierszBilansu(98, 10098, 6, 6)};
        t.Wczytaj(ArchiwumBilansu(pozycje, wiersze));
        QVERIFY(t.modul.SynchronizujPozycjeBazy(QStringLiteral("24"), QStringLiteral("4")));
        PodpozycjaWBazie(t.Baza(), IdPozycjiBazy(t.Baza(), 302), QStringLiteral("Znak towarowy"), 201);
        const QStringList przed = t.Wiersze(QStringLiteral("SELECT ID_BILPOZ, NAZWA, KOLEJ FROM QVBILPOZ ORDER BY ID_BILPOZ"));

        QVERIFY(t.modul.PrzygotujPozycjeBilansowe(QStringLiteral("24"), QStringLiteral("4")));
        QSqlQuery q = t.modul.DBi_QV()->exec(QStringLiteral("SELECT NAZWA, STATUS FROM BUF_QVBILPOZ WHERE BUF_ID = ? ORDER BY KOLEJ"), {t.modul.BufId()});
        QStringList statusy;
        while (q.next())
            statusy << q.value(0).toString() + u'=' + q.value(1).toString();
        QCOMPARE(statusy, (QStringList{"A. Aktywa trwałe=B", "I. Wartości niematerialne i prawne=B", "Licencje=I", "Licencje obce=I",
                                       "Znak towarowy=B", "II. Rzeczowe aktywa trwałe=B", "Maszyny=N", "Pozycja spoza słownika=D",
                                       "Własna na górze=N", "Pod nieznaną=N"}));

        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), (QStringList{kPewien, QStringLiteral("Sprawozdanie \"BILJ\" nie zostało wczytane - pozycje bilansu bez odpowiednika "
                                                                "w bazie:\n- \"Licencje obce\": pozycja nadrzędna jest nowa i nie ma jej jeszcze w "
                                                                "bazie\n- \"Pozycja spoza słownika\": pozycji słownika nie ma w wykazie pozycji bazy "
                                                                "na ten rok\n- wiersze bez pozycji z wykazu pozycji jednostki")}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), QStringList{QStringLiteral("0")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT ID_BILPOZ, NAZWA, KOLEJ FROM QVBILPOZ ORDER BY ID_BILPOZ")), przed);
    }

    // A parent with 99 sub-positions of the unit already: the sheet is refused, nothing stored.
    void balanceFullParent_data() { testdb::addEngineRows(); }
    void balanceFullParent()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Ladowanie t(engine);
        SlownikBilansu(t.Baza());
        t.Wczytaj(ArchiwumBilansu(kPozycjePrzykladu, kWierszePrzykladu));
        QVERIFY(t.modul.SynchronizujPozycjeBazy(QStringLiteral("24"), QStringLiteral("4")));
        const int id302 = IdPozycjiBazy(t.Baza(), 302);
        for (int i = 1; i <= 99; ++i)
            PodpozycjaWBazie(t.Baza(), id302, QStringLiteral("Podpozycja %1").arg(i), 200 + i);
        const QStringList przed = t.Wiersze(QStringLiteral("SELECT ID_BILPOZ, NAZWA, KOLEJ FROM QVBILPOZ ORDER BY ID_BILPOZ"));

        QVERIFY(t.modul.WczytajWszystkieDoBazy());
        QCOMPARE(t.Teksty(), (QStringList{kPewien, QStringLiteral("Nie można dodać pozycji bilansu \"Licencje\": pozycja nadrzędna ma już 99 "
                                                                "podpozycji. Sprawozdanie nie zostało wczytane.")}));
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), QStringList{QStringLiteral("0")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVBILJ")), QStringList{QStringLiteral("0")});
        QCOMPARE(t.Wiersze(QStringLiteral("SELECT ID_BILPOZ, NAZWA, KOLEJ FROM QVBILPOZ ORDER BY ID_BILPOZ")), przed);
    }

    // The look-ups of a unit's list rows find them by the list's index on the server, for every set
    // of columns the loads compare, and do not walk the table's key for its order.
    void serverListLookUpsByIndex()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        Ladowanie t(QStringLiteral("firebird"));
        QStringList zapytania;
        for (const char* lista : {"ID_VEK;ID_QV;ROK;KWARTAL;OKRES2;TYPSPR;VAL1;DZIAL;ROZDZIAL", "ID_VEK;ID_QV;ROK;KWARTAL;OKRES2;TYPSPR;VAL1",
                                  "ID_VEK;ID_QV;ROK;KWARTAL;TYPSPR;DZIAL;ROZDZIAL", "ID_VEK;ID_QV;ROK;KWARTAL;TYPSPR;VAL1"}) {
            const QStringList kolumny = QString::fromLatin1(lista).split(u';');
            QString sql = ladowanie::ZapytaniePodtypuWPlanie(kolumny);
            for (const QString& k : kolumny)
                sql.replace(sql.indexOf(u'?'), 1, ladowanie::JestLiczbowaWPlanie(k) ? QStringLiteral("1") : QStringLiteral("'1'"));
            zapytania << sql;
        }
        const QStringList plany = testdb::serverPlans(t.Baza(), zapytania);
        QCOMPARE(plany.size(), zapytania.size());
        for (const QString& plan : plany)
            QVERIFY2(plan.contains(QLatin1String("QVSPRAWPLAN_PLANSPRAWOZD")) && !plan.contains(QLatin1String("ORDER PK_")), qPrintable(plan));
    }
};

TERAVO_TEST_MAIN(TestLoading, Widgets);
#include "tst_loading.moc"
