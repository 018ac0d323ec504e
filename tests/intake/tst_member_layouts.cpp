// The member layouts of the report archives: every member table's dBASE names (cut only through the
// rename map or to their first ten characters, never two to one), the fixed orders, the type rules,
// the member lists by kind and period, and the member file names.

#include "TestMain.h"

#include "core/data/FQutilsKopiowanie.h"
#include "intake/members/UkladCzlonow.h"
#include "platform/dbf/Dbf.h"
#include "schema/catalogue/Katalog.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every member table of every kind of archive, with the members' memo flags (tables shared by
// several kinds carry one flag).
QMap<QString, bool> WszystkieTabeleCzlonow()
{
    QMap<QString, bool> out;
    // The lists change with the year and the period's end: memberLists expects N=QVN2 in an R
    // archive of 2004 and N=QVN21 in one of 2024. An early and a late period together bring in the
    // tables of both.
    const QList<QPair<QString, QDate>> okresy{{QStringLiteral("04"), QDate(2004, 12, 31)},
                                              {QStringLiteral("24"), QDate(2024, 6, 30)}};
    for (RodzajArchiwum r : {RodzajArchiwum::R, RodzajArchiwum::M, RodzajArchiwum::B, RodzajArchiwum::PRB})
        for (const auto& o : okresy)
            for (const CzlonArchiwum& c : CzlonyArchiwum(r, o.first, o.second))
                out.insert(c.tabela, c.notatki);
    return out;
}

// The result points into u.pola, so the layout must outlive it; typeRules keeps its layout in a
// local while it uses the field. The match is on the exact field name, and a name the layout lacks
// gives nullptr.
const PoleCzlonu* PoleONazwie(const UkladCzlonu& u, const QString& nazwa)
{
    for (const PoleCzlonu& p : u.pola)
        if (p.pole.name == nazwa)
            return &p;
    return nullptr;
}

} // namespace

// A slot with a _data partner runs once for each row the partner adds, with the row's columns
// fetched by name. A failed QVERIFY or QCOMPARE leaves the slot at once, so the checks that guard
// a pointer or a list stand before its use.
class TestMemberLayouts : public QObject {
    Q_OBJECT

private slots:
    // Lists every name a member cuts; fails on a cut the rename map does not give that is not the
    // plain first ten characters, on two columns cutting to one name, and on a memo companion the
    // member table does not match. Each layout is also written as an empty table.
    void cutNamesAreCovered()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QMap<QString, bool> tabele = WszystkieTabeleCzlonow();
        // Without a floor on the count, an empty list would let the loop below pass without
        // checking one table.
        QVERIFY(tabele.size() > 40);
        QStringList skrocone, zMapy;
        for (auto it = tabele.cbegin(); it != tabele.cend(); ++it) {
            const UkladCzlonu u = UkladCzlonuTabeli(it.key());
            QVERIFY2(!u.tabela.isEmpty(), qPrintable(it.key()));
            QVERIFY2(!u.pola.empty(), qPrintable(it.key()));
            // The member list's flag and the layout's own answer are two separate statements about
            // memos. A disagreement would announce a .DBT companion that the writer does not make,
            // or leave one out.
            QCOMPARE(u.MaNotatki(), it.value());
            QSet<QString> nazwy;
            for (const PoleCzlonu& p : u.pola) {
                const QString kolumna = p.kolumny.first().toUpper();
                const QString pole = p.pole.name;
                QVERIFY2(pole.size() <= 10, qPrintable(it.key() + QLatin1Char('.') + pole));
                QVERIFY2(!nazwy.contains(pole), qPrintable(it.key() + QStringLiteral(": two columns cut to ") + pole));
                nazwy.insert(pole);
                // A field joined from several columns, such as PAR from PAR and PAR4, has no
                // single source name to be cut from, and an unchanged name needs no explanation.
                if (p.kolumny.size() > 1 || pole == kolumna)
                    continue;
                // A column of ten characters or fewer fits as it is, so a different name here is a
                // renaming and not a cut: SYMBOL, six characters, stored as RODZ.
                if (kolumna.size() <= 10) {
                    // The one field that holds a column under another name.
                    QCOMPARE(it.key() + QLatin1Char('.') + pole, QStringLiteral("QVRB34.RODZ"));
                    continue;
                }
                const QString opis = it.key() + QLatin1Char('.') + kolumna + QStringLiteral(" -> ") + pole;
                // The map counts only when it works both ways: DATAWYSLANIA must give DATAWYSLAN,
                // and DATAWYSLAN must give DATAWYSLANIA back. A one-way entry falls to the branch
                // below and then has to equal the plain cut.
                if (NazwaPolaDBF(kolumna, QString(), false) == pole && NazwaPolaBazy(pole, QString(), false) == kolumna)
                    zMapy << opis;
                else {
                    QVERIFY2(pole == kolumna.left(10), qPrintable(opis));
                    skrocone << opis;
                }
            }
            // No row is appended, so commit writes the table's structure alone. That still shows
            // whether the writer accepts the field list, and whether a .DBT appears beside the
            // .DBF exactly when the member is flagged as having memos.
            dbf::Writer zapis(QDir(dir.path()).filePath(it.key() + QStringLiteral(".DBF")), u.OpisPol());
            zapis.commit();
            QCOMPARE(QFileInfo::exists(QDir(dir.path()).filePath(it.key() + QStringLiteral(".DBT"))), it.value());
        }
        qInfo().noquote() << "renamed:" << zMapy.join(QStringLiteral(", "));
        qInfo().noquote() << "cut to ten characters:" << skrocone.join(QStringLiteral(", "));
        // contains compares whole entries, so each of these lines fixes the table, the full column
        // and its cut name together. They also show that the map was consulted: with an empty map
        // these cuts would land in skrocone, since each equals its column's first ten characters.
        QVERIFY(zMapy.contains(QStringLiteral("QVSPRAWOZD.DATAWYSLANIA -> DATAWYSLAN")));
        QVERIFY(zMapy.contains(QStringLiteral("QVBILJ.ID_S_BILPOZ -> ID_S_BILPO")));
        QVERIFY(zMapy.contains(QStringLiteral("QVOBS.WOJEWODZTWO -> WOJEWODZTW")));
    }

    void fixedOrders_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("pola");
        // Twelve fields that open eight of the tables below. QVRBZZDU is written out in full
        // because DU stands between DAT_SKW and UWAGI.
        const QStringList lead{"ID_QV", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "UWAGI"};
        // The amounts are not in numeric order: R9 and R10 stand before R5. The order is part of
        // what is compared, so sorting the list would break the check.
        QTest::newRow("D") << "QVD2"
                           << lead + QStringList{"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R3", "R4", "R9", "R10",
                                                 "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"};
        QTest::newRow("W") << "QVW2"
                           << lead + QStringList{"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R10", "R4", "R11", "R12", "R9",
                                                 "R12U", "R12B", "R14", "KOD_GRPAR"};
        QTest::newRow("RB30") << "QVRB30" << lead + QStringList{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4", "R5"};
        QTest::newRow("RB32") << "QVRB32" << lead + QStringList{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"};
        QTest::newRow("RB34") << "QVRB34" << lead + QStringList{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"};
        QTest::newRow("RB50") << "QVRB50"
                              << lead + QStringList{"CZESC", "SYMBOL", "KODN", "KOD", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "KW1", "KW2"};
        QTest::newRow("RBZZ") << "QVRBZZ"
                              << lead + QStringList{"CZESC", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R4", "R11", "R12",
                                                    "R10", "R5", "R6"};
        QTest::newRow("RBZZDU") << "QVRBZZDU"
                                << QStringList{"ID_QV", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL",
                                               "DAT_SKW", "DU", "UWAGI", "CZESC", "DZIAL", "ROZDZIAL", "STATUS", "R2", "R5", "R6"};
        // A table without a fixed order keeps its PAR and PAR4 apart.
        QTest::newRow("NWS") << "QVNWS" << lead + QStringList{"DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1", "R4"};
        QTest::newRow("remarks keep IDU") << "QVUWAGI"
                                          << QStringList{"ID_QV", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK",
                                                         "KWARTAL", "TYPSPR", "IDU", "UWAGIA1", "UWAGIA2", "UWAGIA3",
                                                         "UWAGIA4", "UWAGIM1", "UWAGIF1", "UWAGIF2", "UWAGIF3", "UWAGIF4",
                                                         "UWAGIA5", "UWAGIF5", "UWAGIA6", "UWAGIF6", "UWAGIA7", "UWAGIF7"};
        QTest::newRow("header") << "QVSPRAWOZD"
                                << QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP",
                                               "WERSJA", "DATAROZP", "DATAZAK", "DATAWYSLAN", "DAT_SKW", "OPERATOR",
                                               "LASTMODIFY", "LASTPRINT", "NODATA", "AUTOSUM", "COUNTB", "COUNTO", "COUNTI",
                                               "AKTUALNE", "STAMP", "ZDARZWYSL", "ZDARZIMP", "UWAGI", "DOPOPR", "KTOPOPR",
                                               "DOKIEDY", "KTO", "ETYKDATA", "PAPIER", "PAPIERDATA", "TESTSTAMP",
                                               "TESTSTDATA", "ZRODLODAN", "WERPROG"};
        QTest::newRow("signatories") << "QVSPRAWOZDPODPISY" << QStringList{"ID", "IDSPRAW", "PRZEWZARZ", "SKARBNIK"};
    }

    void fixedOrders()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, pola);
        QCOMPARE(UkladCzlonuTabeli(tabela).NazwyPol(), pola);
    }

    void typeRules_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("opis");   // type, width, decimals
        QTest::addColumn<QStringList>("kolumny");
        // One field of eight characters takes both columns, and the order in kolumny counts: PAR
        // first, then PAR4. QVNWS in fixedOrders shows the two kept as separate fields.
        QTest::newRow("joined PAR") << "QVD2" << "PAR" << "C8,0" << QStringList{"PAR", "PAR4"};
        QTest::newRow("Rb-34 RODZ from SYMBOL") << "QVRB34" << "RODZ" << "C1,0" << QStringList{"SYMBOL"};
        // In a dBASE number the width includes the sign, the point and the decimals, so N17,2
        // leaves 14 characters before the point, and N19,6 of the double leaves 12.
        QTest::newRow("amount") << "QVD2" << "R11Z" << "N17,2" << QStringList{"R11Z"};
        QTest::newRow("integer") << "QVD2" << "ID_QV" << "N11,0" << QStringList{"ID_QV"};
        QTest::newRow("small integer") << "QVZ2KZ" << "LP" << "N11,0" << QStringList{"LP"};
        QTest::newRow("double") << "QVDOP" << "PROCENTUDZ" << "N19,6" << QStringList{"PROCENTUDZIALU"};
        QTest::newRow("date") << "QVD2" << "DAT_SKW" << "D8,0" << QStringList{"DAT_SKW"};
        QTest::newRow("timestamp") << "QVSPRAWOZD" << "LASTMODIFY" << "D8,0" << QStringList{"LastModify"};
        QTest::newRow("flag") << "QVSPRAWOZD" << "NODATA" << "L1,0" << QStringList{"NoData"};
        QTest::newRow("memo") << "QVD2" << "UWAGI" << "M10,0" << QStringList{"UWAGI"};
        // The three text rows mark the limits: 252 characters stay a C field, 255 move to a memo
        // when the table has memos, and a longer text in a table without them is held to C254.
        QTest::newRow("text 252") << "QVOBS" << "NAZWA" << "C252,0" << QStringList{"NAZWA"};
        QTest::newRow("text 255 with memo") << "QVN21" << "NAZWA" << "M10,0" << QStringList{"NAZWA"};
        QTest::newRow("text 1000 without memo") << "QVBLEDY" << "OPIS" << "C254,0" << QStringList{"OPIS"};
    }

    void typeRules()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, pole);
        QFETCH(QString, opis);
        QFETCH(QStringList, kolumny);
        const UkladCzlonu u = UkladCzlonuTabeli(tabela);
        const PoleCzlonu* p = PoleONazwie(u, pole);
        QVERIFY(p);
        QCOMPARE(p->kolumny, kolumny);
        // The writer gives D, L and M their fixed widths.
        dbf::FieldLayout f = p->pole;
        // The layout's own length is not looked at for D, L and M, so a different length there
        // does not fail the row: a date reads as D8, a flag as L1 and a memo as M10.
        const int szerokosc = f.type == 'D' ? 8 : f.type == 'L' ? 1 : f.type == 'M' ? 10 : f.length;
        QCOMPARE(QStringLiteral("%1%2,%3").arg(QLatin1Char(f.type)).arg(szerokosc).arg(f.decimals), opis);
    }

    void memberLists_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QDate>("koniec");
        QTest::addColumn<QStringList>("sa");      // "letter=table"
        QTest::addColumn<QStringList>("brak");    // letters or names absent
        const int R = int(RodzajArchiwum::R), M = int(RodzajArchiwum::M), B = int(RodzajArchiwum::B);
        // The absent list matters as much as the present one: with the year 04 an R archive must
        // not yet carry E, L or QVZ2Jednostki.dbf, which the 2024 row expects.
        QTest::newRow("R before 05") << R << "04" << QDate(2004, 12, 31) << QStringList{"D=QVD2", "N=QVN2", "M=QVRB34", "X=QVSPRAWOZD"}
                                     << QStringList{"E", "L", "QVZ2Jednostki.dbf", "5", "_", "O"};
        QTest::newRow("R of 2024") << R << "24" << QDate(2024, 6, 30)
                                   << QStringList{"E=QVZ2KP", "L=QVZ2ZB", "QVZ2Jednostki.dbf=QVZ2JEDNOSTKI", "N=QVN21",
                                                  "5=QVN21B", "QVNWS.dbf=QVNWS", "conf.dbf=CONF", "QvSprawozdParams.dbf=QVSPRAWOZDPARAMS",
                                                  "1=QVUWAGI", "T=QVRBST"}
                                   << QStringList{"_", "O", "2", "3"};
        QTest::newRow("M before June 2006") << M << "06" << QDate(2006, 3, 31) << QStringList{"E=QVRB50", "L=QVRBZZ", "N=QVN2"}
                                            << QStringList{"_", "QVZ2Jednostki.dbf", "5"};
        QTest::newRow("M of 2024") << M << "24" << QDate(2024, 6, 30) << QStringList{"_=QVRBZZDU", "E=QVRB50", "5=QVN21B", "1=QVUWAGI"}
                                   << QStringList{"QVZ2Jednostki.dbf"};
        QTest::newRow("B") << B << "24" << QDate(2024, 12, 31)
                           << QStringList{"M=QVBILPOZ", "O=QVBILJ", "1=QVUWAGI", "2=QVZS", "3=QVFJ", "Y=QVBLEDY", "J=QVOBS"}
                           << QStringList{"D", "W", "T", "E", "L", "QVNWS.dbf"};
    }

    void memberLists()
    {
        QFETCH(int, rodzaj);
        QFETCH(QString, rok);
        QFETCH(QDate, koniec);
        QFETCH(QStringList, sa);
        QFETCH(QStringList, brak);
        QMap<QString, QString> czlony;
        for (const CzlonArchiwum& c : CzlonyArchiwum(RodzajArchiwum(rodzaj), rok, koniec)) {
            // Checked before the insert, which would silently replace the first member. Two
            // members of one name would also be given one file name in the archive.
            QVERIFY2(!czlony.contains(c.nazwa), qPrintable(c.nazwa));
            czlony.insert(c.nazwa, c.tabela);
        }
        // "E=QVZ2KP" is split at the sign into the member and its table. A missing member reads as
        // an empty string, which fails the comparison. Members named in neither list are not
        // checked.
        for (const QString& s : sa)
            QCOMPARE(czlony.value(s.section(QLatin1Char('='), 0, 0)), s.section(QLatin1Char('='), 1));
        for (const QString& b : brak)
            QVERIFY2(!czlony.contains(b), qPrintable(b));
    }

    void memberFileNames()
    {
        // The member's letter replaces the archive's first letter, and the third argument chooses
        // .DBT over .DBF.
        const QString r = QStringLiteral("R4256101QV.ZIP");
        QCOMPARE(NazwaPlikuCzlonu(r, CzlonArchiwum{"D", "QVD2", true}), QStringLiteral("D4256101QV.DBF"));
        QCOMPARE(NazwaPlikuCzlonu(r, CzlonArchiwum{"D", "QVD2", true}, true), QStringLiteral("D4256101QV.DBT"));
        QCOMPARE(NazwaPlikuCzlonu(QStringLiteral("r4256101qv.zip"), CzlonArchiwum{"_", "QVRBZZDU", true}),
                 QStringLiteral("_4256101QV.DBF"));
        // A member that is already a file name ignores the archive's name and keeps its case; only
        // the extension turns, .dbf into .dbt.
        QCOMPARE(NazwaPlikuCzlonu(r, CzlonArchiwum{"QVNWS.dbf", "QVNWS", true}, true), QStringLiteral("QVNWS.dbt"));
        QCOMPARE(NazwaPlikuCzlonu(r, CzlonArchiwum{"conf.dbf", "CONF", false}), QStringLiteral("conf.dbf"));
        // Here the five characters PRB__ give way to the member's name. PRBN has four, so its file
        // name is one character shorter; nothing is padded.
        const QString prb = QStringLiteral("PRB__123456789_2_24QV00000.ZIP");
        QCOMPARE(NazwaPlikuCzlonu(prb, CzlonArchiwum{"PRB_X", "QVSPRAWOZD", true}), QStringLiteral("PRB_X123456789_2_24QV00000.DBF"));
        QCOMPARE(NazwaPlikuCzlonu(prb, CzlonArchiwum{"PRBZE", "QVPRBZE", true}, true), QStringLiteral("PRBZE123456789_2_24QV00000.DBT"));
        QCOMPARE(NazwaPlikuCzlonu(prb, CzlonArchiwum{"PRBN", "QVPRBN", true}), QStringLiteral("PRBN123456789_2_24QV00000.DBF"));
    }
};

TERAVO_TEST_MAIN(TestMemberLayouts, Core);
#include "tst_member_layouts.moc"
