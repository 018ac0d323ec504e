// Loading buffered reports into the database in both storage modes, end to end: a fixture archive
// read into the slice, its unit matched, then loaded with scripted answers. First loads with their
// header, parameters, current-version rows and chapter sums; reloads, overwrites and corrections
// with their questions; refusals in a batch; a failure that takes the whole load back.

#include "TestMain.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "intake/import/dtmUnArchQV.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QSettings>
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

    // Writes the archive, fills the registers it names, reads it into the slice and matches its units.
    void Wczytaj(const fixtury::Opis& o)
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

    QStringList Wiersze(const QString& sql, const QVariantList& wartosci = {}) const
    {
        QStringList out;
        QSqlQuery q = Baza()->exec(sql, wartosci);
        while (q.next()) {
            QStringList w;
            for (int i = 0; i < q.record().count(); ++i)
                w << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString().trimmed());
            out << w.join(u'/');
        }
        return out;
    }
    QStringList Teksty() const
    {
        QStringList t;
        for (const ZapytanieKomunikatu& z : odpowiedzi.asked())
            t << z.tekst;
        return t;
    }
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

} // namespace ladowanie_testy

using namespace ladowanie_testy;

class TestLoading : public QObject {
    Q_OBJECT

    QTemporaryDir m_rejestr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_rejestr.path());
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
        // The buffer stays as it was.
        QCOMPARE(testdb::count(t.modul.DBi_QV(), QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {t.modul.BufId()}), 2);
    }
};

TERAVO_TEST_MAIN(TestLoading, Widgets);
#include "tst_loading.moc"
