// The outside-systems export window in both storage modes: the OTAGO and PK text files (lines,
// partial-report files, numbering, decimal separator, markers and sums), the TSOFT turnover tables
// read back by an outside reader, the Sigid sums documents checked by an outside parser, the
// refusals of bad input, a failed write that leaves the earlier files as they were, the user's
// units, and the window's pages, grid colours and opener.

#include "TestMain.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "LimitRozmiaruPliku.h"
#include "PlikiTestowe.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "dispatch/RejestracjaWysylki.h"
#include "dispatch/outside/DaneExpObce.h"
#include "dispatch/outside/fmExpObce.h"
#include "dispatch/outside/fmFiltrQV.h"
#include "dispatch/xml/dmArchX.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/dbf/Dbf.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace tst_outside_exports {

const QString kRok = QStringLiteral("24");

fixtury::Jednostka Jednostka(int idQv, const QString& regon, const QString& regon2)
{
    fixtury::Jednostka j;
    j.idQv = idQv;
    j.regon = regon;
    j.regon2 = regon2;
    j.nazwa = QStringLiteral("Szkoła nr %1").arg(idQv);
    return j;
}

// A classification row of a report: DZIAL, ROZDZIAL, PAR, PAR4 and R4.
QVariantMap Poz(const char* dzial, const char* rozdzial, const char* par, double r4, const char* par4 = "0")
{
    return {{"DZIAL", dzial}, {"ROZDZIAL", rozdzial}, {"PAR", par}, {"PAR4", par4}, {"R4", r4}};
}

// A workstation at period "2" of "24" with the units 7 (ID_OBCY "123", REGON 123456785 00012) and
// 8 (no ID_OBCY), the clerk U1 holding every unit and the right to send, unit 7 current in the
// main window, the archives folder as the output folder and the data folder for the template.
struct Stanowisko {
    StanowiskoImportu s;
    fixtury::Opis opis;
    QTemporaryDir dir;
    TKonfiguracja konfiguracja;
    ScriptedResponder odpowiedzi;

    explicit Stanowisko(const QString& engine) : s(engine)
    {
        opis.rok = kRok;
        opis.okres = QStringLiteral("2");
        opis.jednaJednostka = false;
        opis.jednostki << Jednostka(7, "123456785", "00012") << Jednostka(8, "123456788", "00003");
        fixtury::WypelnijRejestry(opis, Baza());
        Baza()->exec(QStringLiteral("UPDATE QVDOP SET ID_OBCY = '123' WHERE ID_QV = 7"));
        Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) "
                                    "VALUES ('U1', 'Uprawnienia', 'Wszystkie QV', 'Tak', 'ADM')"));
        Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) "
                                    "VALUES ('U1', 'Uprawnienia', 'Wysyłka', 'Tak', 'ADM')"));
        UstawBazeUprawnien(nullptr);
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
        konfiguracja.PathArch = dir.filePath(QStringLiteral("arch"));
        konfiguracja.PathData = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(konfiguracja.PathArch);
        QDir().mkpath(konfiguracja.PathData);
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        s.UstawOkres(kRok, QStringLiteral("2"));
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(7);
        m.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(opis.idVek);
        m.Post();
    }
    ~Stanowisko()
    {
        UstawKonfiguracjeSzkieletu(nullptr);
        UstawBiezacegoUzytkownika({}, {});
    }

    db::Connection* Baza() const { return s.Baza(); }
    QString Wynik(const QString& nazwa) const { return QDir(konfiguracja.PathArch).filePath(nazwa); }
    QStringList Pliki() const { return QDir(konfiguracja.PathArch).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // A current report version of the unit in the period with its position rows (STATUS "0").
    void Dodaj(int idQv, const QString& typ, const QString& okres, int czast, const QList<QVariantMap>& wiersze,
               bool zDataSprawozdania = true)
    {
        const QDate koniec = KoniecOkresu(kRok, okres);
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DATAROZP", "DATAZAK",
                           "DAT_SKW", "OPERATOR", "NoData", "CZAST", "WERPROG"},
                          {idQv, opis.idVek, kRok, okres, 0, typ, 0, 2, koniec, koniec.addDays(10), koniec, QStringLiteral("ADM"),
                           QStringLiteral("N"), czast, QStringLiteral("7.1")});
        const int id = testdb::value(Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, opis.idVek, kRok, okres, 0, typ, 0, 2, id, czast});
        for (const QVariantMap& w : wiersze) {
            QVariantMap r{{"IDSPRAW", id},   {"ID_QV", idQv}, {"ID_VEK", opis.idVek}, {"ROK", kRok},
                          {"KWARTAL", okres}, {"STATUS", "0"}, {"DAT_SKW", zDataSprawozdania ? QVariant(koniec) : QVariant()}};
            r.insert(w);
            testdb::insertRow(Baza(), typ == QLatin1String("D") ? QStringLiteral("QVD2") : QStringLiteral("QVW2"), r.keys(),
                              r.values());
        }
    }

    // The data of the OTAGO and PK cases: unit 7's incomes 100.00 + 50.25 now and 60.00 in the first
    // quarter (all 750/75023/083/0), a row that is no position (STATUS "1"), expenditures 30.00 in
    // both periods; its partial report 3 (account "12") 20.00 now, 5.00 before; unit 8 incomes 5.00
    // and a partial report 4 without an account, 10.00 in both periods.
    void Dane()
    {
        testdb::insertRow(Baza(), QStringLiteral("S_SPRCZAST"), {"CZAST", "NAZWA", "ID_RACHUNKU"}, {3, QStringLiteral("Stołówka"), "12"});
        QVariantMap suma = Poz("750", "75023", "083", 999);
        suma.insert("STATUS", "1");
        Dodaj(7, "D", "2", 0, {Poz("750", "75023", "083", 100.00), Poz("750", "75023", "083", 50.25), suma});
        Dodaj(7, "D", "1", 0, {Poz("750", "75023", "083", 60.00)});
        Dodaj(7, "W", "2", 0, {Poz("801", "80101", "421", 30.00)});
        Dodaj(7, "W", "1", 0, {Poz("801", "80101", "421", 30.00)});
        Dodaj(7, "D", "2", 3, {Poz("750", "75023", "083", 20.00)});
        Dodaj(7, "D", "1", 3, {Poz("750", "75023", "083", 5.00)});
        Dodaj(8, "D", "2", 0, {Poz("801", "80101", "097", 5.00)});
        Dodaj(8, "D", "2", 4, {Poz("801", "80101", "097", 10.00)});
        Dodaj(8, "D", "1", 4, {Poz("801", "80101", "097", 10.00)});
    }
};

QByteArray Crlf(const QStringList& linie)
{
    QByteArray out;
    for (const QString& l : linie)
        out += l.toUtf8() + "\r\n";
    return out;
}

// The records of a dBASE table as "KO|KW" read by an outside reader.
QStringList RekordyDbf(const QString& plik)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, dbfread\n"
                            "for r in dbfread.DBF(sys.argv[1], encoding='cp1250'):\n"
                            "    print('%s|%.2f' % (r['KO'], r['KW']))\n"),
             plik});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The Obroty.DBF template: KO character (width), KW numeric with the decimals, and a field of
// its own that the copies keep.
void Szablon(const QString& plik, int szerokoscKO = 29, int miejscaKW = 2)
{
    dbf::Writer w(plik, {{QStringLiteral("KO"), 'C', szerokoscKO, 0},
                         {QStringLiteral("KW"), 'N', 14, miejscaKW},
                         {QStringLiteral("OPIS"), 'C', 10, 0}});
    w.commit();
}

bool XmlPoprawny(const QString& plik)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), plik});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The Pozycja rows of a sums document per unit: "Regon:Dzial/Rozdzial/Paragraf/P4=amount".
QStringList PozycjeXml(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    QString regon, pozycja;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QString n = r.name().toString();
        if (n == QLatin1String("Regon"))
            regon = r.readElementText();
        else if (n == QLatin1String("Pozycja"))
            pozycja = regon + u':';
        else if (n == QLatin1String("Dzial") || n == QLatin1String("Rozdzial") || n == QLatin1String("Paragraf"))
            pozycja += r.readElementText() + u'/';
        else if (n == QLatin1String("P4"))
            pozycja += r.readElementText();
        else if (n == QLatin1String("DW") || n == QLatin1String("WW"))
            out << pozycja + u'=' + r.readElementText();
    }
    return out;
}

QString Wartosc(const db::DataSet& t, const char* pole)
{
    return t.FieldByName(QString::fromLatin1(pole)).AsString();
}

// The rows of the grid's data set as "ID_QV/CZAST/<fields>".
QStringList Wiersze(db::DataSet& t, const QStringList& pola)
{
    QStringList out;
    for (t.First(); !t.Eof(); t.Next()) {
        QStringList w;
        for (const QString& p : pola)
            w << t.FieldByName(p).AsString();
        out << w.join(u'/');
    }
    return out;
}

QColor Tlo(ui::DataGrid* g, const QString& pole, int wiersz)
{
    ui::CellParams p;
    g->OnGetCellParams(*g, g->columnField(g->columnOfField(pole)), wiersz, p, false);
    return p.background;
}

class TestOutsideExports : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // OTAGO: the increase since the first quarter, the partial report's own file numbered on,
    // zero amounts left out with the cross, the empty identifier, the partial sums; then the
    // amounts since the start of the year.
    void otago_data() { testdb::addEngineRows(); }
    void otago()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        QLocale::setDefault(QLocale(QLocale::Polish));
        Stanowisko t(engine);
        t.Dane();
        TfrmExpObce okno;
        QCOMPARE(okno.EdODo->text(), QStringLiteral("II kwartał 24"));
        QCOMPARE(okno.cbOOd->currentText(), QStringLiteral("I kwartał 24"));
        QCOMPARE(okno.edDataPlik->date(), QDate(2024, 6, 30));
        QCOMPARE(QDir::fromNativeSeparators(okno.edPath->text()), t.konfiguracja.PathArch);
        okno.edKatZad->setText(QStringLiteral("KAT"));
        okno.edNrDow->setText(QStringLiteral("NR"));
        QVERIFY(okno.WykonajOtago());
        QCOMPARE(t.odpowiedzi.texts(), QStringList());

        QCOMPARE(t.Pliki(), (QStringList{"D300624_.txt", "D300624_12.txt", "W300624_.txt"}));
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("D300624_.txt")),
                 Crlf({"1\t#123\t#KAT\t#NR\t#90,25\t#PLN", "2\t#\t#KAT\t#NR\t#5,00\t#PLN"}));
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("D300624_12.txt")), Crlf({"3\t#123\t#KAT\t#NR\t#15,00\t#PLN"}));
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("W300624_.txt")), QByteArray());
        QCOMPARE(okno.edFD->text(), QStringLiteral("D300624_"));
        QCOMPARE(okno.edFW->text(), QStringLiteral("W300624_"));
        QCOMPARE(okno.sDoch->text(), QStringLiteral("15,00"));
        QCOMPARE(okno.sWyd->text(), QStringLiteral("0,00"));

        // Markers: Dp Da Wp Wa D W.
        db::MemTable& m = *okno.Dane()->memSpraw;
        const QStringList pola{"ID_QV", "CZAST", "ID_RACHUNKU", "Dochody", "Wydatki", "D1", "D2", "W1", "W2", "D_EXP", "W_EXP"};
        QCOMPARE(Wiersze(m, pola), (QStringList{"7/0//90.25/0/✓/✓/✓/✓/✓/✗", "8/0//5/0/✗/✓/✗/✗/✓/✗",
                                                "7/3/12/15/0/✓/✓/✗/✗/✓/✗", "8/4//0/0/✓/✓/✗/✗/✗/✗"}));

        // The C locale's separator; from the start of the year. The partial report without an
        // account has its lines in the unit file, the file of that name.
        QLocale::setDefault(QLocale::c());
        okno.cbOOd->setCurrentIndex(okno.cbOOd->count() - 1);
        QCOMPARE(okno.cbOOd->currentText(), QStringLiteral("-- stan początkowy --"));
        QVERIFY(okno.WykonajOtago());
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("D300624_.txt")),
                 Crlf({"1\t#123\t#KAT\t#NR\t#150.25\t#PLN", "2\t#\t#KAT\t#NR\t#5.00\t#PLN", "4\t#\t#KAT\t#NR\t#10.00\t#PLN"}));
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("D300624_12.txt")), Crlf({"3\t#123\t#KAT\t#NR\t#20.00\t#PLN"}));
        QCOMPARE(Wiersze(m, pola).first(), QStringLiteral("7/0//150.25/30/✓/✓/✓/✓/✓/✓"));
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("W300624_.txt")), Crlf({"1\t#123\t#KAT\t#NR\t#30.00\t#PLN"}));
        QCOMPARE(okno.sDoch->text(), QStringLiteral("30,00"));
    }

    // PK: the classification lines of the units' own reports only.
    void pk_data() { testdb::addEngineRows(); }
    void pk()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        QLocale::setDefault(QLocale(QLocale::Polish));
        Stanowisko t(engine);
        t.Dane();
        TfrmExpObce okno;
        okno.pcStrony->setCurrentIndex(TfrmExpObce::PK);
        QVERIFY(okno.WykonajPK());
        QCOMPARE(t.odpowiedzi.texts(), QStringList());
        QCOMPARE(t.Pliki(), (QStringList{"D300624_.txt", "W300624_.txt"}));
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("D300624_.txt")),
                 Crlf({"1\t#7\t#12345678500012\t#750\t#75023\t#0830\t#90,25\t",
                       "2\t#8\t#12345678800003\t#801\t#80101\t#0970\t#5,00\t"}));
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("W300624_.txt")), QByteArray());
        QCOMPARE(okno.Dane()->memtblQV->RecordCount(), 2);
        QCOMPARE(okno.Dane()->memSpraw->RecordCount(), 3);
    }

    // TSOFT: both tables from the template, read back by an outside reader; a repeat replaces them.
    // A classification line or position is a unit's chapter, section and paragraph compared apart:
    // chapter "75|" with section "0" and chapter "75" with section "|0" are two, not one sum.
    void classificationPartsKeptApart_data() { testdb::addEngineRows(); }
    void classificationPartsKeptApart()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        QLocale::setDefault(QLocale(QLocale::Polish));
        Stanowisko t(engine);
        t.Dodaj(7, "D", "2", 0, {Poz("75|", "0", "083", 1.00), Poz("75", "|0", "083", 2.00)});
        TfrmExpObce okno;
        okno.pcStrony->setCurrentIndex(TfrmExpObce::PK);
        QVERIFY(okno.WykonajPK());
        QStringList linie = QString::fromUtf8(pliki_testowe::Czytaj(t.Wynik("D300624_.txt"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (QString& l : linie)
            l = l.section(u'\t', 3);
        linie.sort();
        QCOMPARE(linie, (QStringList{"#75\t#|0\t#0830\t#2,00\t", "#75|\t#0\t#0830\t#1,00\t"}));

        okno.pcStrony->setCurrentIndex(TfrmExpObce::Sigid);
        okno.cbOOd->setCurrentIndex(okno.cbOOd->count() - 1);
        QVERIFY(okno.WykonajSigid());
        QCOMPARE(PozycjeXml(pliki_testowe::Czytaj(t.Wynik("D300624.xml"))),
                 (QStringList{"12345678500012:75/|0/083/0=2.00", "12345678500012:75|/0/083/0=1.00"}));
    }

    void tsoft_data() { testdb::addEngineRows(); }
    void tsoft()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dane();
        Szablon(QDir(t.konfiguracja.PathData).filePath(QStringLiteral("Obroty.DBF")));
        TfrmExpObce okno;
        okno.pcStrony->setCurrentIndex(TfrmExpObce::Tsoft);
        QVERIFY(okno.WykonajTsoft());
        QCOMPARE(t.odpowiedzi.texts(), QStringList());
        QCOMPARE(t.Pliki(), (QStringList{"D2_Obroty.DBF", "W2_Obroty.DBF"}));
        QCOMPARE(okno.edFD->text(), QStringLiteral("D2_Obroty.DBF"));
        QCOMPARE(okno.edFW->text(), QStringLiteral("W2_Obroty.DBF"));
        const QStringList dochody{"99112345678500012750750230830|90.25", "99112345678500012801801014210|0.00",
                                  "99112345678800003801801010970|5.00"};
        QCOMPARE(RekordyDbf(t.Wynik("D2_Obroty.DBF")), dochody);
        QCOMPARE(RekordyDbf(t.Wynik("W2_Obroty.DBF")),
                 (QStringList{"99212345678500012750750230830|0.00", "99212345678500012801801014210|0.00",
                              "99212345678800003801801010970|0.00"}));

        // An empty REGON_2 and an empty PAR4; the repeat leaves no record of the first run.
        t.Baza()->exec(QStringLiteral("UPDATE QVDOP SET REGON_2 = '' WHERE ID_QV = 7"));
        t.Baza()->exec(QStringLiteral("UPDATE QVD2 SET PAR4 = '' WHERE ID_QV = 8"));
        QVERIFY(okno.WykonajTsoft());
        QCOMPARE(RekordyDbf(t.Wynik("D2_Obroty.DBF")),
                 (QStringList{"99112345678500000750750230830|90.25", "99112345678500000801801014210|0.00",
                              "99112345678800003801801010970|5.00"}));
        QCOMPARE(RekordyDbf(t.Wynik("W2_Obroty.DBF")).size(), 3);
        QCOMPARE(t.Pliki(), (QStringList{"D2_Obroty.DBF", "W2_Obroty.DBF"}));
    }

    // A missing template, or one whose fields cannot hold the values: the error box, no file.
    void tsoftTemplate_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("szerokosc");
        QTest::addColumn<int>("miejsca");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s, missing", e) << QString::fromLatin1(e) << 0 << 2;
            QTest::addRow("%s, KO 20", e) << QString::fromLatin1(e) << 20 << 2;
            QTest::addRow("%s, KW without decimals", e) << QString::fromLatin1(e) << 29 << 0;
        }
    }
    void tsoftTemplate()
    {
        QFETCH(QString, engine);
        QFETCH(int, szerokosc);
        QFETCH(int, miejsca);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dane();
        if (szerokosc > 0)
            Szablon(QDir(t.konfiguracja.PathData).filePath(QStringLiteral("Obroty.DBF")), szerokosc, miejsca);
        TfrmExpObce okno;
        QVERIFY(!okno.WykonajTsoft());
        QCOMPARE(t.odpowiedzi.count(), 1);
        QVERIFY2(t.odpowiedzi.last().tekst.contains(QStringLiteral("Obroty.DBF")), qPrintable(t.odpowiedzi.last().tekst));
        QCOMPARE(t.Pliki(), QStringList());
    }

    // Sigid: both documents valid, the partial reports' sums of one classification added, a unit
    // without a report date left out, "Wszystkie", "Aktualna" and a unit list.
    void sigid_data() { testdb::addEngineRows(); }
    void sigid()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dodaj(7, "D", "2", 0, {Poz("750", "75023", "083", 100.00)});
        t.Dodaj(7, "D", "2", 3, {Poz("801", "80101", "097", 20.00)});
        t.Dodaj(7, "D", "2", 4, {Poz("801", "80101", "097", 7.10)});
        t.Dodaj(7, "W", "2", 0, {Poz("801", "80101", "421", 40.00)});
        t.Dodaj(8, "D", "2", 0, {Poz("801", "80101", "097", 5.00)}, false);
        t.Dodaj(8, "W", "2", 0, {Poz("801", "80101", "421", 6.00)});
        TfrmExpObce okno;
        okno.pcStrony->setCurrentIndex(TfrmExpObce::Sigid);
        okno.cbOOd->setCurrentIndex(okno.cbOOd->count() - 1);
        QVERIFY(okno.WykonajSigid());
        QCOMPARE(t.odpowiedzi.texts(), QStringList());
        QCOMPARE(t.Pliki(), (QStringList{"D300624.xml", "W300624.xml"}));
        QVERIFY(XmlPoprawny(t.Wynik("D300624.xml")));
        QVERIFY(XmlPoprawny(t.Wynik("W300624.xml")));
        QCOMPARE(PozycjeXml(pliki_testowe::Czytaj(t.Wynik("D300624.xml"))),
                 (QStringList{"12345678500012:750/75023/083/0=100.00", "12345678500012:801/80101/097/0=27.10"}));
        QCOMPARE(PozycjeXml(pliki_testowe::Czytaj(t.Wynik("W300624.xml"))),
                 (QStringList{"12345678500012:801/80101/421/0=40.00", "12345678800003:801/80101/421/0=6.00"}));
        QCOMPARE(okno.edFD->text(), QStringLiteral("D300624"));
        QVERIFY(!okno.GridSpraw->isHidden());
        QCOMPARE(okno.GridSpraw->dataSet(), okno.Dane()->memSprawozd);
        QCOMPARE(okno.Dane()->memSprawozd->RecordCount(), 5);
        QVERIFY(!dmArchX);

        // "Aktualna": unit 7 only; a list: its units only.
        okno.rbAktualna->setChecked(true);
        QVERIFY(okno.WykonajSigid());
        QCOMPARE(PozycjeXml(pliki_testowe::Czytaj(t.Wynik("W300624.xml"))), QStringList{"12345678500012:801/80101/421/0=40.00"});
        okno.rbWszystkie->setChecked(true);
        okno.edQV->setText(QStringLiteral("8"));
        QVERIFY(okno.WykonajSigid());
        QCOMPARE(PozycjeXml(pliki_testowe::Czytaj(t.Wynik("W300624.xml"))), QStringList{"12345678800003:801/80101/421/0=6.00"});
        QCOMPARE(PozycjeXml(pliki_testowe::Czytaj(t.Wynik("D300624.xml"))), QStringList());

        // A list item that is not a number: refused, nothing written.
        const QByteArray przed = pliki_testowe::Czytaj(t.Wynik("W300624.xml"));
        okno.edQV->setText(QStringLiteral("5,x"));
        QVERIFY(!okno.WykonajSigid());
        QCOMPARE(t.odpowiedzi.count(), 1);
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("W300624.xml")), przed);
        QCOMPARE(t.Pliki(), (QStringList{"D300624.xml", "W300624.xml"}));
    }

    // "FiltrQV" puts the picker's choice, in the order chosen, into the list; the export follows it.
    void sigidPicker_data() { testdb::addEngineRows(); }
    void sigidPicker()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dodaj(7, "W", "2", 0, {Poz("801", "80101", "421", 40.00)});
        t.Dodaj(8, "W", "2", 0, {Poz("801", "80101", "421", 6.00)});
        dtmMainQV->Listy()->UstawUzytkownika(QStringLiteral("U1"), [](const QString&, const QString&) { return true; });
        dtmMainQV->Listy()->OdswiezListyJednostek();
        TfrmExpObce okno;
        okno.pcStrony->setCurrentIndex(TfrmExpObce::Sigid);
        int otwarte = 0, jednostki = 0;
        QTimer zegar;
        connect(&zegar, &QTimer::timeout, this, [&] {
            if (auto* picker = qobject_cast<TfrmFiltrQV*>(QApplication::activeModalWidget())) {
                ++otwarte;
                jednostki = picker->model()->rowCount();
                picker->model()->Przelacz(1);
                picker->model()->Przelacz(0);
                picker->btnOK()->click();
            }
        });
        zegar.start(10);
        QTest::mouseClick(okno.btnFiltrQV, Qt::LeftButton);
        zegar.stop();
        QCOMPARE(otwarte, 1);
        QCOMPARE(jednostki, 2);
        QCOMPARE(okno.edQV->text(), QStringLiteral("8,7"));
        QVERIFY(okno.WykonajSigid());
        QCOMPARE(PozycjeXml(pliki_testowe::Czytaj(t.Wynik("W300624.xml"))),
                 (QStringList{"12345678500012:801/80101/421/0=40.00", "12345678800003:801/80101/421/0=6.00"}));
    }

    // A partial report's account that would lead the file out of the output folder: the error box,
    // no file there or beside it.
    void accountIsNoPath_data() { testdb::addEngineRows(); }
    void accountIsNoPath()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dane();
        t.Baza()->exec(QStringLiteral("UPDATE S_SPRCZAST SET ID_RACHUNKU = '../x' WHERE CZAST = 3"));
        TfrmExpObce okno;
        QVERIFY(!okno.WykonajOtago());
        QCOMPARE(t.odpowiedzi.count(), 1);
        QVERIFY2(t.odpowiedzi.last().tekst.contains(QStringLiteral("„../x” sprawozdania cząstkowego 3 nie może być częścią nazwy pliku")),
                 qPrintable(t.odpowiedzi.last().tekst));
        QCOMPARE(t.Pliki(), QStringList());
        QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files), QStringList());
    }

    // Amounts to the grosz: exact on two decimals, a half to the even neighbour.
    void amountsToTheGrosz_data()
    {
        QTest::addColumn<QVariant>("kwota");
        QTest::addColumn<qint64>("grosze");
        QTest::newRow("two decimals") << QVariant(90.25) << qint64(9025);
        QTest::newRow("large") << QVariant(1234567890.12) << qint64(123456789012);
        QTest::newRow("half down to even") << QVariant(0.125) << qint64(12);
        QTest::newRow("half up to even") << QVariant(0.375) << qint64(38);
        QTest::newRow("negative half") << QVariant(-0.125) << qint64(-12);
        QTest::newRow("null") << QVariant() << qint64(0);
    }
    void amountsToTheGrosz()
    {
        QFETCH(QVariant, kwota);
        QFETCH(qint64, grosze);
        QCOMPARE(GroszeExpObce(kwota), grosze);
    }

    // The list of the Sigid page parsed as numbers only.
    void unitList_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("dobra");
        QTest::addColumn<QList<int>>("lista");
        QTest::newRow("empty") << "" << true << QList<int>{};
        QTest::newRow("picker") << "5,2,9" << true << QList<int>{5, 2, 9};
        QTest::newRow("letter") << "5,x" << false << QList<int>{};
        QTest::newRow("final comma") << "5," << false << QList<int>{};
        QTest::newRow("sql") << "5) OR (1=1" << false << QList<int>{};
    }
    void unitList()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, dobra);
        QFETCH(QList<int>, lista);
        QList<int> wynik{1};
        QCOMPARE(ListaJednostekExpObce(tekst, wynik), dobra);
        QCOMPARE(wynik, lista);
    }

    // Bad input: a folder that cannot be written, a tab or a character outside Windows-1250 in a
    // typed text; each gives its message and no file.
    void refusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("katZad");
        QTest::addColumn<QString>("nrDow");
        QTest::addColumn<bool>("zapisywalny");
        QTest::addColumn<QString>("komunikat");
        for (const char* e : {"sqlite", "firebird"}) {
            const QString en = QString::fromLatin1(e);
            QTest::addRow("%s, read-only folder", e) << en << "KAT" << "NR" << false << "Katalog plików wynikowych";
            QTest::addRow("%s, tab", e) << en << "KAT" << "N\tR" << true << "Pole „Numer dowodu”";
            QTest::addRow("%s, line end", e) << en << "K\r\nAT" << "NR" << true << "Pole „Kategoria zadania”";
            QTest::addRow("%s, not Windows-1250", e) << en << "Ж" << "NR" << true << "Windows-1250";
        }
    }
    void refusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, katZad);
        QFETCH(QString, nrDow);
        QFETCH(bool, zapisywalny);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dane();
        TfrmExpObce okno;
        okno.UstawSonde([zapisywalny](const QString&) { return TNosnikKatalogu{true, zapisywalny, false}; });
        okno.edKatZad->setText(katZad);
        okno.edNrDow->setText(nrDow);
        QVERIFY(!okno.WykonajOtago());
        QCOMPARE(t.odpowiedzi.count(), 1);
        QVERIFY2(t.odpowiedzi.last().tekst.contains(komunikat), qPrintable(t.odpowiedzi.last().tekst));
        QCOMPARE(t.Pliki(), QStringList());
        if (!zapisywalny) {
            for (bool (TfrmExpObce::*wykonaj)() : {&TfrmExpObce::WykonajPK, &TfrmExpObce::WykonajTsoft, &TfrmExpObce::WykonajSigid})
                QVERIFY(!(okno.*wykonaj)());
            QCOMPARE(t.odpowiedzi.count(), 4);
            QCOMPARE(t.Pliki(), QStringList());
        }
        // A folder that is not there.
        okno.UstawSonde(&ZbadajNosnik);
        okno.edKatZad->setText(QStringLiteral("KAT"));
        okno.edNrDow->setText(QStringLiteral("NR"));
        okno.edPath->setText(t.dir.filePath(QStringLiteral("brak")));
        t.odpowiedzi.clear();
        QVERIFY(!okno.WykonajOtago());
        QCOMPARE(t.odpowiedzi.count(), 1);
        QVERIFY(!QFileInfo::exists(t.dir.filePath(QStringLiteral("brak"))));
        // The archives folder of a fresh installation, not made yet, is the default and is made.
        QVERIFY(QDir(t.konfiguracja.PathArch).removeRecursively());
        okno.edPath->setText(QDir::toNativeSeparators(t.konfiguracja.PathArch));
        t.odpowiedzi.clear();
        QVERIFY(okno.WykonajOtago());
        QCOMPARE(t.odpowiedzi.count(), 0);
        QVERIFY(QFileInfo::exists(t.Wynik(QStringLiteral("D300624_.txt"))));
    }

    // A write that fails on the expenditures file: the error box, and both files of the earlier run
    // stay as they were, with no temporary file left.
    void failedWriteKeepsEarlierFiles_data() { testdb::addEngineRows(); }
    void failedWriteKeepsEarlierFiles()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dane();
        QList<QVariantMap> wydatki;
        for (const char* par : {"421", "422", "423", "424", "425", "426"})
            wydatki << Poz("801", "80101", par, 11.00);
        t.Dodaj(8, "W", "2", 0, wydatki);
        TfrmExpObce okno;
        QVERIFY(okno.WykonajPK());
        const QByteArray d = pliki_testowe::Czytaj(t.Wynik("D300624_.txt"));
        const QByteArray w = pliki_testowe::Czytaj(t.Wynik("W300624_.txt"));
        QVERIFY(w.size() > 2 * d.size());

        t.Baza()->exec(QStringLiteral("UPDATE QVD2 SET R4 = R4 + 1"));
        t.Baza()->exec(QStringLiteral("UPDATE QVW2 SET R4 = R4 + 1"));
        {
            LimitRozmiaruPliku limit(rlim_t(d.size() + w.size() / 2));
            QVERIFY(!okno.WykonajPK());
        }
        QCOMPARE(t.odpowiedzi.count(), 1);
        QVERIFY2(t.odpowiedzi.last().tekst.contains(QStringLiteral("W300624_.txt")), qPrintable(t.odpowiedzi.last().tekst));
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("D300624_.txt")), d);
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("W300624_.txt")), w);
        QCOMPARE(t.Pliki(), (QStringList{"D300624_.txt", "W300624_.txt"}));
    }

    // A clerk whose RIGHTQV lists unit 7 only exports unit 7 only.
    void onlyTheUsersUnits_data() { testdb::addEngineRows(); }
    void onlyTheUsersUnits()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dane();
        t.Baza()->exec(QStringLiteral("DELETE FROM RIGHTS WHERE Opcja = 'Wszystkie QV'"));
        testdb::insertRow(t.Baza(), QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {QStringLiteral("U1"), 7});
        UstawBazeUprawnien(nullptr);
        TfrmExpObce okno;
        okno.edKatZad->setText(QStringLiteral("KAT"));
        QVERIFY(okno.WykonajOtago());
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("D300624_.txt")), Crlf({"1\t#123\t#KAT\t#\t#90.25\t#PLN"}));
        QVERIFY(okno.WykonajPK());
        QCOMPARE(pliki_testowe::Czytaj(t.Wynik("D300624_.txt")),
                 Crlf({"1\t#7\t#12345678500012\t#750\t#75023\t#0830\t#90.25\t"}));
        for (db::DataSet* d : {static_cast<db::DataSet*>(okno.Dane()->memSpraw), static_cast<db::DataSet*>(okno.Dane()->memtblQV)})
            for (d->First(); !d->Eof(); d->Next())
                QCOMPARE(d->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 7);
    }

    // Offscreen: the page rules, and after an export the grid, the names and the colours.
    void window_data() { testdb::addEngineRows(); }
    void window()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        t.Dane();
        TfrmExpObce okno;
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QVERIFY(okno.GridSpraw->isHidden() && okno.gbNazwaPliku->isHidden() && okno.pnSumy->isHidden());
        QVERIFY(okno.rbWszystkie->isChecked());
        QVERIFY(okno.edQV->isReadOnly());
        QTest::mouseClick(okno.btnWykonaj[TfrmExpObce::Otago], Qt::LeftButton);
        QVERIFY(okno.GridSpraw->isVisible() && okno.gbNazwaPliku->isVisible() && okno.pnSumy->isVisible());

        // Row 1 is unit 8: no ID_OBCY, no expenditure (the cross, a zero amount).
        ui::DataGrid* g = okno.GridSpraw;
        QCOMPARE(g->column(0).title, QStringLiteral("Nazwa"));
        QCOMPARE(g->columnWidth(0), 142);
        QCOMPARE(okno.Dane()->memSpraw->valueAt(1, okno.Dane()->memSpraw->fieldIndex(QStringLiteral("ID_QV"))).toInt(), 8);
        QCOMPARE(Tlo(g, QStringLiteral("ID_OBCY"), 1), QColor(0xFF, 0x40, 0x40));
        QCOMPARE(Tlo(g, QStringLiteral("W_EXP"), 1), QColor(0xFF, 0x0F, 0x04));
        QCOMPARE(Tlo(g, QStringLiteral("Wydatki"), 1), QColor(0xFF, 0xBB, 0xBB));
        QVERIFY(!Tlo(g, QStringLiteral("D_EXP"), 1).isValid());
        QVERIFY(!Tlo(g, QStringLiteral("ID_OBCY"), 0).isValid());
        QVERIFY(!Tlo(g, QStringLiteral("Dochody"), 0).isValid());
        ui::CellParams p;
        g->OnGetCellParams(*g, g->columnField(g->columnOfField(QStringLiteral("D_EXP"))), 0, p, false);
        QCOMPARE(p.font.pointSize(), 12);
        QCOMPARE(g->model()->data(g->model()->index(1, g->columnOfField(QStringLiteral("W_EXP")))).toString(), QStringLiteral("✗"));

        okno.pcStrony->setCurrentIndex(TfrmExpObce::Tsoft);
        QVERIFY(okno.pnSumy->isHidden());
        QVERIFY(okno.edDataPlik->isHidden() && okno.lblDataPlik->isHidden());
        QCOMPARE(okno.GridSpraw->dataSet(), okno.Dane()->memSpraw);
        okno.pcStrony->setCurrentIndex(TfrmExpObce::Sigid);
        QVERIFY(okno.edDataPlik->isVisible());
        QCOMPARE(okno.GridSpraw->dataSet(), okno.Dane()->memSprawozd);
        okno.pcStrony->setCurrentIndex(TfrmExpObce::PK);
        QCOMPARE(okno.GridSpraw->dataSet(), okno.Dane()->memSpraw);
        QVERIFY(okno.GridSpraw->isVisible());
    }

    // The opener is registered and needs the right to send.
    void opener_data() { testdb::addEngineRows(); }
    void opener()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko t(engine);
        ZarejestrujWysylke();
        QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OtworzExpObce")));
        int otwarte = 0;
        QTimer zegar;
        connect(&zegar, &QTimer::timeout, this, [&] {
            if (auto* okno = qobject_cast<TfrmExpObce*>(QApplication::activeModalWidget())) {
                ++otwarte;
                QCOMPARE(frmExpObce, okno);
                okno->btnZamknij->click();
            }
        });
        zegar.start(10);
        QVERIFY(UruchomOtwieracz(QStringLiteral("OtworzExpObce")));
        QCOMPARE(otwarte, 1);
        QVERIFY(!frmExpObce);
        t.Baza()->exec(QStringLiteral("UPDATE RIGHTS SET Val1 = 'Nie' WHERE Opcja = ?"), {QStringLiteral("Wysyłka")});
        QVERIFY(!OtworzExpObce());
        QCOMPARE(otwarte, 1);
    }
};

TERAVO_TEST_MAIN(TestOutsideExports, Widgets);

} // namespace tst_outside_exports

#include "tst_outside_exports.moc"
