// The buffer view: the two text rewrites on the cases that decide whether a buffered report is read
// from its twins (line ends, extensions, lists, sub-queries, names inside longer names, qualified
// references), their idempotence, the table names, and the walks over a module's components.

#include "TestMain.h"

#include "framework/store/uBufor.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QSet>
#include <QTest>

// The rewrites work on plain text, so most cases need no more than a string and its two expected
// results. The table and component tests build SqlTable and SqlQuery objects without a connection
// under a QObject owner and read back the names and texts after a walk; nothing is opened. Almost
// every case is applied twice, because the views are pointed at the buffer again and again and a
// second prefix would break them.
class TestBufor : public QObject {
    Q_OBJECT

private slots:
    void listOfTwins()
    {
        QCOMPARE(IleTabelBufora, 44);
        // The two arrays are paired by index. The set catches a name listed twice, which the
        // comparison in the loop would let through.
        QSet<QString> nazwy;
        for (int i = 0; i < IleTabelBufora; ++i) {
            const QString n = QString::fromLatin1(TabeleRobocze[i]);
            QCOMPARE(QString::fromLatin1(TabeleBufora[i]), QStringLiteral("BUF_") + n);
            nazwy.insert(n);
        }
        QCOMPARE(nazwy.size(), IleTabelBufora);
        // The first and last entries are pinned as well, so a shifted or reordered list is noticed
        // even when the count is right.
        QCOMPARE(QString::fromLatin1(TabeleRobocze[0]), QStringLiteral("QVD2"));
        QCOMPARE(QString::fromLatin1(TabeleRobocze[IleTabelBufora - 1]), QStringLiteral("QVNWS"));
    }

    void textRewrites_data()
    {
        // One input with two expected results: zFrom for ZamienFromNaBufor and calosc for
        // ZamienSqlNaBufor. Both put the whole text in upper case, even where no name is replaced.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("zFrom");
        QTest::addColumn<QString>("calosc");

        // The carriage return and the line feed each become a blank, hence two blanks before WHERE
        // and two at the end.
        const QString dwuwierszowy = QStringLiteral("SELECT * FROM BUF_QVD2 D  WHERE D.IDSPRAW = :IDSPRAW  ");
        QTest::newRow("two lines") << QStringLiteral("select * from QVD2 D\r\nwhere D.IDSPRAW = :IDSPRAW\r\n") << dwuwierszowy
                                   << dwuwierszowy;
        QTest::newRow("extension dropped") << QStringLiteral("select * from QVD2.DB d") << QStringLiteral("SELECT * FROM BUF_QVD2 D")
                                           << QStringLiteral("SELECT * FROM BUF_QVD2 D");
        // A name may end with a comma or a blank. The aliases o and p are declared nowhere, which
        // does not matter: the text is rewritten, not parsed as SQL.
        const QString lista = QStringLiteral("SELECT O.NAZWA FROM BUF_QVOBS, BUF_QVDOP WHERE O.ID_QV = P.ID_QV");
        QTest::newRow("comma and blank") << QStringLiteral("select o.NAZWA from QVOBS, QVDOP where o.ID_QV = p.ID_QV") << lista
                                         << lista;
        QTest::newRow("same name twice")
            << QStringLiteral("select * from QVD2 QVD2 where 1 = 1") << QStringLiteral("SELECT * FROM BUF_QVD2 BUF_QVD2 WHERE 1 = 1")
            << QStringLiteral("SELECT * FROM BUF_QVD2 BUF_QVD2 WHERE 1 = 1");
        // The first rewrite stops at WHERE, so the table of the sub-query keeps its name; the
        // second one goes through the whole text.
        QTest::newRow("sub-query after WHERE")
            << QStringLiteral("select * from QVSPRAWOZD s where s.IDSPRAW in (select IDSPRAW from QVD2 where R1 > 0)")
            << QStringLiteral("SELECT * FROM BUF_QVSPRAWOZD S WHERE S.IDSPRAW IN (SELECT IDSPRAW FROM QVD2 WHERE R1 > 0)")
            << QStringLiteral("SELECT * FROM BUF_QVSPRAWOZD S WHERE S.IDSPRAW IN (SELECT IDSPRAW FROM BUF_QVD2 WHERE R1 > 0)");
        // Quotes around a name keep it from matching, so QVD2 stays as it is in both results.
        QTest::newRow("quoted name and macro")
            << QStringLiteral("select * from \"QVD2\" join %tabela t on 1 = 1 where X = 1")
            << QStringLiteral("SELECT * FROM \"QVD2\" JOIN %TABELA T ON 1 = 1 WHERE X = 1")
            << QStringLiteral("SELECT * FROM \"QVD2\" JOIN %TABELA T ON 1 = 1 WHERE X = 1");
        // Upper case reaches string literals, Polish letters and parameter names too: 'Tak'
        // becomes 'TAK' and :IdSpraw becomes :IDSPRAW.
        QTest::newRow("literals and parameters")
            << QStringLiteral("select * from QVD2 where UWAGI = 'Tak' and NAZWA = 'łódź' and IDSPRAW = :IdSpraw")
            << QStringLiteral("SELECT * FROM BUF_QVD2 WHERE UWAGI = 'TAK' AND NAZWA = 'ŁÓDŹ' AND IDSPRAW = :IDSPRAW")
            << QStringLiteral("SELECT * FROM BUF_QVD2 WHERE UWAGI = 'TAK' AND NAZWA = 'ŁÓDŹ' AND IDSPRAW = :IDSPRAW");
        QTest::newRow("no FROM") << QStringLiteral("update QVD2 set R1 = 0 where IDSPRAW in (1, 2)")
                                 << QStringLiteral("UPDATE BUF_QVD2 SET R1 = 0 WHERE IDSPRAW IN (1, 2)")
                                 << QStringLiteral("UPDATE BUF_QVD2 SET R1 = 0 WHERE IDSPRAW IN (1, 2)");
        // QVD2SUM must become BUF_QVD2SUM as one name, although QVD2 is its beginning. The first
        // rewrite leaves the qualified references outside the FROM part alone, the second changes
        // them as well.
        QTest::newRow("longer names") << QStringLiteral("select SUM(QVD2SUM.R1) from QVD2SUM, QVN21 where QVN21.PAR = '1' ")
                                      << QStringLiteral("SELECT SUM(QVD2SUM.R1) FROM BUF_QVD2SUM, BUF_QVN21 WHERE QVN21.PAR = '1' ")
                                      << QStringLiteral("SELECT SUM(BUF_QVD2SUM.R1) FROM BUF_QVD2SUM, BUF_QVN21 WHERE BUF_QVN21.PAR = '1' ");
        // Nothing follows the name, so it is not recognised as ended and stays. WierszeZapytania
        // supplies the missing line end, as queryTextAsLines shows.
        QTest::newRow("name at the end of the text")
            << QStringLiteral("select * from QVD2") << QStringLiteral("SELECT * FROM QVD2") << QStringLiteral("SELECT * FROM QVD2");
        QTest::newRow("other tables") << QStringLiteral("select * from QVSPRAWAKT a, S_PARD where a.X = 1")
                                      << QStringLiteral("SELECT * FROM QVSPRAWAKT A, S_PARD WHERE A.X = 1")
                                      << QStringLiteral("SELECT * FROM QVSPRAWAKT A, S_PARD WHERE A.X = 1");
        // The nine signs after which a qualified name is recognised. With "=" the text A=QVW2.R1
        // becomes A=BUF_QVW2.R1, but only in the rewrite of the whole text.
        for (const char* c : {" ", ",", "+", "-", "=", "(", ">", "<", "|"}) {
            const QString z = QString::fromLatin1(c);
            QTest::newRow(qPrintable(QStringLiteral("qualified after '%1'").arg(z)))
                << QStringLiteral("select A%1QVW2.R1 from QVW2 where B = 1").arg(z)
                << QStringLiteral("SELECT A%1QVW2.R1 FROM BUF_QVW2 WHERE B = 1").arg(z)
                << QStringLiteral("SELECT A%1BUF_QVW2.R1 FROM BUF_QVW2 WHERE B = 1").arg(z);
        }
        // An asterisk is not among those signs, so the reference stays while the table after FROM
        // is replaced.
        QTest::newRow("qualified after another sign")
            << QStringLiteral("select A*QVW2.R1 from QVW2 where B = 1") << QStringLiteral("SELECT A*QVW2.R1 FROM BUF_QVW2 WHERE B = 1")
            << QStringLiteral("SELECT A*QVW2.R1 FROM BUF_QVW2 WHERE B = 1");
    }

    void textRewrites()
    {
        QFETCH(QString, sql);
        QFETCH(QString, zFrom);
        QFETCH(QString, calosc);
        const QString f = ZamienFromNaBufor(sql);
        const QString s = ZamienSqlNaBufor(sql);
        QCOMPARE(f, zFrom);
        QCOMPARE(s, calosc);
        // A query rewritten at every opening keeps one prefix.
        QCOMPARE(ZamienFromNaBufor(f), f);
        QCOMPARE(ZamienSqlNaBufor(s), s);
    }

    void queryTextAsLines_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("wiersze");
        // A text without a line end gets one, and a lone line feed becomes a carriage return with
        // a line feed. A text ending in blanks is left alone: that is how a rewritten query ends,
        // and it would otherwise grow at every opening.
        QTest::newRow("single line") << QStringLiteral("select * from QVD2") << QStringLiteral("select * from QVD2\r\n");
        QTest::newRow("line feeds") << QStringLiteral("select *\nfrom QVD2\n") << QStringLiteral("select *\r\nfrom QVD2\r\n");
        QTest::newRow("ends in blanks") << QStringLiteral("SELECT * FROM BUF_QVD2  ") << QStringLiteral("SELECT * FROM BUF_QVD2  ");
        QTest::newRow("empty") << QString() << QString();
    }

    void queryTextAsLines()
    {
        QFETCH(QString, sql);
        QFETCH(QString, wiersze);
        QCOMPARE(WierszeZapytania(sql), wiersze);
        // Read as lines, a name at the end of the text is rewritten, and again nothing more.
        const QString raz = ZamienSqlNaBufor(WierszeZapytania(sql));
        // For the single line, the first round gives SELECT * FROM BUF_QVD2 with two blanks at the
        // end. The second finds those blanks, adds no line end and changes nothing.
        QCOMPARE(ZamienSqlNaBufor(WierszeZapytania(raz)), raz);
    }

    void tableNames_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("wynik");
        // The extension goes only together with a replacement: a name outside the list keeps its
        // .DB and is just put in upper case. In the last row .DBF is no such extension, so the
        // name does not match.
        QTest::newRow("not in the list") << QStringLiteral("QVSprawAkt.db") << QStringLiteral("QVSPRAWAKT.DB");
        QTest::newRow("with extension") << QStringLiteral("qvd2.DB") << QStringLiteral("BUF_QVD2");
        QTest::newRow("longer name") << QStringLiteral("QVD2SUM") << QStringLiteral("BUF_QVD2SUM");
        QTest::newRow("Rb-N part B") << QStringLiteral("qvn21b") << QStringLiteral("BUF_QVN21B");
        // The intake buffers these reports too: their verification and printout read the twins.
        QTest::newRow("Rb-ZN") << QStringLiteral("QVZN2") << QStringLiteral("BUF_QVZN2");
        QTest::newRow("Rb-28NWS") << QStringLiteral("QVNWS") << QStringLiteral("BUF_QVNWS");
        QTest::newRow("already a twin") << QStringLiteral("BUF_QVD2") << QStringLiteral("BUF_QVD2");
        QTest::newRow("other extension") << QStringLiteral("QVD2.DBF") << QStringLiteral("QVD2.DBF");
    }

    void tableNames()
    {
        QFETCH(QString, nazwa);
        QFETCH(QString, wynik);
        QObject modul;
        // Owned by modul, which is both what makes the walk find it and what deletes it at the
        // end.
        auto* t = new db::SqlTable(nullptr, &modul);
        t->SetTableName(nazwa);
        ZamienTabeleModuluNaBufor(&modul);
        QCOMPARE(t->TableName(), wynik);
        ZamienTabeleModuluNaBufor(&modul);
        QCOMPARE(t->TableName(), wynik);
    }

    // The walks change the components the owner holds directly, each by its own kind, and keep the
    // values of the parameters.
    void componentWalks_data()
    {
        QTest::addColumn<bool>("forma");
        QTest::newRow("module") << false;
        QTest::newRow("form") << true;
    }

    void componentWalks()
    {
        QFETCH(bool, forma);
        QObject wlasciciel;
        auto* d2 = new db::SqlQuery(nullptr, &wlasciciel);
        // A single line feed here still gives two blanks in the result, because the walk first
        // turns the text into lines ending in a carriage return and a line feed.
        d2->SetSQL(QStringLiteral("select * from QVD2 d\nwhere d.IDSPRAW = :IdSpraw"));
        // Set under the mixed-case name and read back below as IDSPRAW: changing the text must not
        // lose the value already given.
        d2->ParamByName(QStringLiteral("IdSpraw")).SetValue(5);
        auto* w2 = new db::SqlQuery(nullptr, &wlasciciel);
        w2->SetSQL(QStringLiteral("select * from QVW2"));
        auto* pod = new db::SqlQuery(nullptr, &wlasciciel);
        // Shows which rewrite the walks use: the inner QVD2 stays, so it is the one that ends at
        // WHERE.
        pod->SetSQL(QStringLiteral("select * from QVSPRAWOZD where IDSPRAW in (select IDSPRAW from QVD2)"));
        auto* tabela = new db::SqlTable(nullptr, &wlasciciel);
        tabela->SetTableName(QStringLiteral("qvd2.DB"));
        // A child on the stack after its parent: it is destroyed first and leaves the parent's
        // list, so it is not deleted twice. The query it owns is a grandchild of wlasciciel, and
        // the walk must not reach it.
        QObject czesc(&wlasciciel);
        auto* obca = new db::SqlQuery(nullptr, &czesc);
        obca->SetSQL(QStringLiteral("select * from QVD2"));

        forma ? ZamienZapytaniaFormyNaBufor(&wlasciciel) : ZamienZapytaniaModuluNaBufor(&wlasciciel);
        QCOMPARE(d2->SQL(), QStringLiteral("SELECT * FROM BUF_QVD2 D  WHERE D.IDSPRAW = :IDSPRAW  "));
        QCOMPARE(d2->ParamByName(QStringLiteral("IDSPRAW")).Value().toInt(), 5);
        QCOMPARE(w2->SQL(), QStringLiteral("SELECT * FROM BUF_QVW2  "));
        QCOMPARE(pod->SQL(), QStringLiteral("SELECT * FROM BUF_QVSPRAWOZD WHERE IDSPRAW IN (SELECT IDSPRAW FROM QVD2)  "));
        // The query walks leave tables alone, and the table walk below leaves queries alone, so a
        // module needs both to be moved to the buffer completely.
        QCOMPARE(tabela->TableName(), QStringLiteral("qvd2.DB"));
        QCOMPARE(obca->SQL(), QStringLiteral("select * from QVD2"));

        ZamienTabeleModuluNaBufor(&wlasciciel);
        QCOMPARE(tabela->TableName(), QStringLiteral("BUF_QVD2"));
        QCOMPARE(w2->SQL(), QStringLiteral("SELECT * FROM BUF_QVW2  "));
        // Pointed at the buffer twice, the queries stay as they are.
        ZamienZapytaniaModuluNaBufor(&wlasciciel);
        QCOMPARE(w2->SQL(), QStringLiteral("SELECT * FROM BUF_QVW2  "));
        QCOMPARE(d2->SQL(), QStringLiteral("SELECT * FROM BUF_QVD2 D  WHERE D.IDSPRAW = :IDSPRAW  "));
    }
};

TERAVO_TEST_MAIN(TestBufor, Core);
#include "tst_bufor.moc"
