// Signing many reports, in both storage modes: the lists of the period (the user's units, groups
// whose newest register row is closed, the current versions, a report signed in parts counted once
// per signer, partial-report names, the counters and colours), the marking rules, the batch with
// the real signature module, the signing library and test keys (a report the module refuses stops
// it, those signed before stay signed, the PIN never reaches the log), the hand-over to the
// ministry's export program, and the opener.

#include "TestMain.h"
#include "TestDatabases.h"

#include "CertyfikatyPodpisu.h"
#include "LogCapture.h"
#include "StanowiskoImportu.h"

#include "dispatch/RejestracjaWysylki.h"
#include "dispatch/sign/dmPodpis.h"
#include "dispatch/sign/fmPodpisPIN.h"
#include "dispatch/sign/fmPodpisWieluSpr.h"
#include "dispatch/sign/fmPodpisWieluSprDane.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"
#include "core/services/Konfiguracja.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/PleaseWait.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace podpis_wielu_testy {

const QString kRok = QStringLiteral("24");
const QString kOkres = QStringLiteral("2");
const QString kUzytkownik = QStringLiteral("U1");

// A workstation at 2024 quarter 2 with a user who may work on the units 1, 2, 4, 90001 and 90002
// (not 3), the program folders, the error log and the scripted boxes.
struct Stanowisko {
    StanowiskoImportu s;
    QTemporaryDir dir;
    TKonfiguracja konf;
    LogCapture log;
    QHash<QString, int> id;  // report versions by the test's names
    QHash<QString, int> jednostkaSpr;

    explicit Stanowisko(const QString& engine) : s(engine)
    {
        s.UstawOkres(kRok, kOkres);
        konf.PathMain = dir.filePath(QStringLiteral("main"));
        konf.PathTemp = dir.filePath(QStringLiteral("temp"));
        QDir().mkpath(konf.PathMain);
        QDir().mkpath(konf.PathTemp);
        UstawKonfiguracjeSzkieletu(&konf);
        for (int j : {1, 2, 4, 90001, 90002})
            testdb::insertRow(Baza(), QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {kUzytkownik, j});
        UstawBazeUprawnien(nullptr);
        UstawBiezacegoUzytkownika(kUzytkownik, QStringLiteral("u1"));
    }
    ~Stanowisko()
    {
        UstawBiezacegoUzytkownika({}, {});
        UstawKonfiguracjeSzkieletu(nullptr);
    }

    db::Connection* Baza() const { return s.Baza(); }

    // A unit of the period with its register rows' STATUS in HISTORIA order.
    void Jednostka(int idQv, const QString& typ, const QString& nazwa, const QStringList& statusy = {QString()})
    {
        testdb::insertRow(Baza(), QStringLiteral("QVOBS"), {"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "NAZWA", "TYP_QV"},
                          {kRok, kOkres, 0, idQv, 1, nazwa, typ});
        for (int h = 0; h < statusy.size(); ++h)
            testdb::insertRow(Baza(), QStringLiteral("QVDOP"), {"ID_QV", "ID_VEK", "HISTORIA", "STATUS", "TYP_QV"},
                              {idQv, 1, h, statusy[h], typ});
    }

    // A report version of the unit (current unless told), approved on zatwierdzono (null: open).
    int Sprawozdanie(const QString& nazwa, int idQv, const QString& typ, const QVariant& zatwierdzono, int czast = 0,
                     bool biezaca = true, int wersja = 0)
    {
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DATAZAK", "DAT_SKW", "CZAST",
                           "NoData"},
                          {idQv, 1, kRok, kOkres, 0, typ, 0, wersja, zatwierdzono, QDate(2024, 6, 30), czast, QStringLiteral("N")});
        const int idSpraw = testdb::value(Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
        if (biezaca)
            testdb::insertRow(Baza(), QStringLiteral("QVSPRAWAKT"),
                              {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                              {idQv, 1, kRok, kOkres, 0, typ, 0, wersja, idSpraw, czast});
        id.insert(nazwa, idSpraw);
        jednostkaSpr.insert(nazwa, idQv);
        return idSpraw;
    }

    void Podpis(const QString& sprawozdanie, const QVariant& typ, const QString& kto)
    {
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZDEPODPIS"),
                          {"IDSPRAW", "TYP", "PODPISUJACY", "ROLA", "DATA_WAZNOSCI", "ID_SPRAWXML", "CZY_KWALIFIKOWANY"},
                          {id.value(sprawozdanie), typ, kto, QStringLiteral("Skarbnik"), QDate(2024, 7, 1), 0, 1});
    }

    int Podpisow(const QString& sprawozdanie) const
    {
        return testdb::count(Baza(), QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = ?"),
                             {id.value(sprawozdanie)});
    }

    QString Nazwa(int idSpraw) const { return id.key(idSpraw); }

    // The lists of the window: units 1, 2, 4 and 90002 are listed; 3 (no right) and the closed group
    // 90001 are not.
    void WypelnijOkres()
    {
        Jednostka(1, QStringLiteral("J"), QStringLiteral("Szkoła nr 1"));
        Jednostka(2, QStringLiteral("J"), QStringLiteral("Przedszkole nr 2"), {QString(), QStringLiteral("R")});
        Jednostka(3, QStringLiteral("J"), QStringLiteral("Żłobek nr 3"));
        Jednostka(4, QStringLiteral("J"), QStringLiteral("Biblioteka"));
        Jednostka(90001, QStringLiteral("G"), QStringLiteral("Grupa zamknięta"), {QString(), QStringLiteral("R")});
        Jednostka(90002, QStringLiteral("G"), QStringLiteral("Grupa czynna"), {QStringLiteral("R"), QString()});
        testdb::insertRow(Baza(), QStringLiteral("S_SPRCZAST"), {"NAZWA"}, {QStringLiteral("Szkoły gminne")});
        const int czast = testdb::value(Baza(), QStringLiteral("SELECT MAX(CZAST) FROM S_SPRCZAST")).toInt();

        const QDate zatw(2024, 7, 10);
        Sprawozdanie(QStringLiteral("1D-stara"), 1, QStringLiteral("D"), zatw, 0, false);
        Podpis(QStringLiteral("1D-stara"), QVariant(), QStringLiteral("Anna Nowak"));
        Sprawozdanie(QStringLiteral("1D"), 1, QStringLiteral("D"), zatw, 0, true, 1);
        Podpis(QStringLiteral("1D"), QString(), QStringLiteral("Anna Nowak"));
        Podpis(QStringLiteral("1D"), QVariant(), QStringLiteral("Bartosz Lis"));
        Sprawozdanie(QStringLiteral("1W"), 1, QStringLiteral("W"), zatw);
        Sprawozdanie(QStringLiteral("1Z"), 1, QStringLiteral("Z"), QVariant());
        Sprawozdanie(QStringLiteral("1RB50"), 1, QStringLiteral("RB50"), zatw);
        for (const QString& kto : {QStringLiteral("Anna Nowak"), QStringLiteral("Celina Wróbel")}) {
            Podpis(QStringLiteral("1RB50"), QStringLiteral("D"), kto);
            Podpis(QStringLiteral("1RB50"), QStringLiteral("W"), kto);
        }
        // Approved too early to count as approved, yet dated.
        Sprawozdanie(QStringLiteral("2D"), 2, QStringLiteral("D"), QDate(1998, 5, 5));
        Podpis(QStringLiteral("2D"), QString(), QStringLiteral("Anna Nowak"));
        Sprawozdanie(QStringLiteral("2W"), 2, QStringLiteral("W"), zatw, czast);
        Sprawozdanie(QStringLiteral("3D"), 3, QStringLiteral("D"), zatw);
        Podpis(QStringLiteral("3D"), QString(), QStringLiteral("Anna Nowak"));
        Sprawozdanie(QStringLiteral("4D"), 4, QStringLiteral("D"), QVariant());
        Sprawozdanie(QStringLiteral("G1D"), 90001, QStringLiteral("D"), zatw);
        Sprawozdanie(QStringLiteral("G2D"), 90002, QStringLiteral("D"), zatw);
        for (const QString& kto : {QStringLiteral("Anna Nowak"), QStringLiteral("Bartosz Lis"), QStringLiteral("Celina Wróbel")})
            Podpis(QStringLiteral("G2D"), QString(), kto);
    }
};

// Every report row (all units) as "name/STATUS/NAZWASPR/NAZWACZAST/PODPIS/PODPISY/mark".
QStringList Sprawozdania(Stanowisko& st, TDanePodpisuWielu& d, bool zaznaczone = false)
{
    QStringList out;
    d.PokazWszystkieSprawozdania(true);
    db::MemTable& s = *d.memSprawozd;
    for (s.First(); !s.Eof(); s.Next()) {
        const QString nazwa = st.Nazwa(s.FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
        if (zaznaczone) {
            if (s.FieldByName(QStringLiteral("ZAZNACZONE")).AsBoolean())
                out << nazwa;
            continue;
        }
        out << QStringList{nazwa,
                           s.FieldByName(QStringLiteral("STATUS")).AsString(),
                           s.FieldByName(QStringLiteral("NAZWASPR")).AsString(),
                           s.FieldByName(QStringLiteral("NAZWACZAST")).AsString(),
                           s.FieldByName(QStringLiteral("PODPIS")).AsString(),
                           s.FieldByName(QStringLiteral("PODPISY")).AsString()}
                   .join(u'/');
    }
    d.PokazWszystkieSprawozdania(false);
    return out;
}

// Units as "ID_QV/ALL/ZA/POD", or the marked ones' ID_QV.
QStringList Jednostki(TDanePodpisuWielu& d, bool zaznaczone = false)
{
    QStringList out;
    db::MemTable& j = *d.memJednostki;
    const db::Bookmark tutaj = j.GetBookmark();
    for (j.First(); !j.Eof(); j.Next()) {
        if (zaznaczone) {
            if (j.FieldByName(QStringLiteral("ZAZNACZONE")).AsBoolean())
                out << j.FieldByName(QStringLiteral("ID_QV")).AsString();
            continue;
        }
        out << QStringLiteral("%1/%2/%3/%4")
                   .arg(j.FieldByName(QStringLiteral("ID_QV")).AsString(), j.FieldByName(QStringLiteral("ALL")).AsString(),
                        j.FieldByName(QStringLiteral("ZA")).AsString(), j.FieldByName(QStringLiteral("POD")).AsString());
    }
    j.GotoBookmark(tutaj);
    return out;
}

void Zaznacz(db::DataSet& t, bool znak)
{
    t.Edit();
    t.FieldByName(QStringLiteral("ZAZNACZONE")).SetAsBoolean(znak);
    t.Post();
}

} // namespace podpis_wielu_testy


class TestSigningMany : public QObject {
    Q_OBJECT

private slots:
    void lists_data() { testdb::addEngineRows(); }
    void lists();
    void marking_data() { testdb::addEngineRows(); }
    void marking();
    void bulkRules_data();
    void bulkRules();
    void colours_data() { testdb::addEngineRows(); }
    void colours();
};

// The user's units of the period without the closed group, the current versions only, the
// partial report's name, signatures of a report signed in parts once per signer, the counters.
void TestSigningMany::lists()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    podpis_wielu_testy::Stanowisko st(engine);
    st.WypelnijOkres();
    TDanePodpisuWielu d(st.Baza());
    d.Wczytaj(podpis_wielu_testy::kRok, podpis_wielu_testy::kOkres);

    QCOMPARE(podpis_wielu_testy::Jednostki(d), QStringList({"1/4/3/2", "2/2/2/1", "4/1/0/0", "90002/1/1/1"}));
    QCOMPARE(d.memJednostki->RecNo(), 1);
    QCOMPARE(podpis_wielu_testy::Sprawozdania(st, d),
             QStringList({"1D/Zatwierdzone/Rb-27S//2/Anna Nowak;Bartosz Lis", "1W/Zatwierdzone/Rb-28S//0/",
                          "1Z/Otwarte/Rb-Z//0/", "1RB50/Zatwierdzone/Rb-50//2/Anna Nowak;Celina Wróbel",
                          "2D/Otwarte/Rb-27S//1/Anna Nowak", "2W/Zatwierdzone/Rb-28S Szkoły gminne/Szkoły gminne/0/",
                          "4D/Otwarte/Rb-27S//0/", "G2D/Zatwierdzone/Rb-27S//3/Anna Nowak;Bartosz Lis;Celina Wróbel"}));
    // The detail shows the first unit's reports. Every signature of the period's current versions
    // is kept, an unlisted unit's too; the parts' "W" rows and the old version's are left out.
    QCOMPARE(d.memSprawozd->RecordCount(), 4);
    QCOMPARE(d.memPodpis->RecordCount(), 2 + 2 + 1 + 3 + 1);

    // A reload loses the marks.
    d.WybierzWszystkie();
    d.Wczytaj(podpis_wielu_testy::kRok, podpis_wielu_testy::kOkres);
    QVERIFY(podpis_wielu_testy::Sprawozdania(st, d, true).isEmpty());
    QVERIFY(podpis_wielu_testy::Jednostki(d, true).isEmpty());
}

// A report without an approval date is never marked; marking a unit marks its dated reports, and
// a unit without any stays marked with nothing marked.
void TestSigningMany::marking()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    podpis_wielu_testy::Stanowisko st(engine);
    st.WypelnijOkres();
    TDanePodpisuWielu d(st.Baza());
    d.Wczytaj(podpis_wielu_testy::kRok, podpis_wielu_testy::kOkres);

    QVERIFY(d.memSprawozd->Locate(QStringLiteral("IDSPRAW"), st.id.value(QStringLiteral("1Z"))));
    podpis_wielu_testy::Zaznacz(*d.memSprawozd, true);
    QVERIFY(!d.memSprawozd->FieldByName(QStringLiteral("ZAZNACZONE")).AsBoolean());
    QVERIFY(d.memSprawozd->Locate(QStringLiteral("IDSPRAW"), st.id.value(QStringLiteral("1W"))));
    podpis_wielu_testy::Zaznacz(*d.memSprawozd, true);
    QCOMPARE(podpis_wielu_testy::Sprawozdania(st, d, true), QStringList({"1W"}));

    podpis_wielu_testy::Zaznacz(*d.memJednostki, true);
    QCOMPARE(podpis_wielu_testy::Sprawozdania(st, d, true), QStringList({"1D", "1W", "1RB50"}));
    // Unmarking the unit keeps its reports marked.
    podpis_wielu_testy::Zaznacz(*d.memJednostki, false);
    QCOMPARE(podpis_wielu_testy::Sprawozdania(st, d, true), QStringList({"1D", "1W", "1RB50"}));

    // A date too early to count as approved is still a date.
    QVERIFY(d.memJednostki->Locate(QStringLiteral("ID_QV"), 2));
    podpis_wielu_testy::Zaznacz(*d.memJednostki, true);
    QVERIFY(d.memJednostki->Locate(QStringLiteral("ID_QV"), 4));
    podpis_wielu_testy::Zaznacz(*d.memJednostki, true);
    QCOMPARE(podpis_wielu_testy::Sprawozdania(st, d, true), QStringList({"1D", "1W", "1RB50", "2D", "2W"}));
    QCOMPARE(podpis_wielu_testy::Jednostki(d, true), QStringList({"2", "4"}));
    QCOMPARE(d.WybraneSprawozdania(), QStringLiteral("%1,%2,%3,%4,%5,")
                                          .arg(st.id.value(QStringLiteral("1D")))
                                          .arg(st.id.value(QStringLiteral("1W")))
                                          .arg(st.id.value(QStringLiteral("1RB50")))
                                          .arg(st.id.value(QStringLiteral("2D")))
                                          .arg(st.id.value(QStringLiteral("2W"))));
    // The list leaves the unit and its reports as they stood.
    QCOMPARE(d.memJednostki->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 4);
    QCOMPARE(d.memSprawozd->RecordCount(), 1);
}

void TestSigningMany::bulkRules_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("regula");
    QTest::addColumn<QStringList>("sprawozdania");
    QTest::addColumn<QStringList>("jednostki");
    // Before each rule 1D and 1W are marked, and unit 4 (no dated report).
    const QList<std::tuple<const char*, QStringList, QStringList>> reguly{
        {"wszystkie", {"1D", "1W", "1RB50", "2D", "2W", "G2D"}, {"1", "2", "90002"}},
        {"niepodpisane", {"1W", "2W"}, {"1", "2"}},
        {"najwyzej jeden podpis", {"1W", "2D", "2W"}, {"4"}},
        {"usun zaznaczenie", {}, {}},
    };
    for (const char* engine : {"sqlite", "firebird"})
        for (const auto& [regula, sprawozdania, jednostki] : reguly)
            QTest::addRow("%s %s", engine, regula) << QString::fromLatin1(engine) << QString::fromLatin1(regula) << sprawozdania
                                                  << jednostki;
}

void TestSigningMany::bulkRules()
{
    QFETCH(QString, engine);
    QFETCH(QString, regula);
    QFETCH(QStringList, sprawozdania);
    QFETCH(QStringList, jednostki);
    TESTDB_SKIP_UNAVAILABLE(engine);
    podpis_wielu_testy::Stanowisko st(engine);
    st.WypelnijOkres();
    TfmPodWieluSprawozdan okno(nullptr);
    okno.Odswiez();
    TDanePodpisuWielu& d = *okno.Dane();
    for (const char* n : {"1D", "1W"}) {
        QVERIFY(d.memSprawozd->Locate(QStringLiteral("IDSPRAW"), st.id.value(QLatin1String(n))));
        podpis_wielu_testy::Zaznacz(*d.memSprawozd, true);
    }
    d.WylaczZdarzenia();
    QVERIFY(d.memJednostki->Locate(QStringLiteral("ID_QV"), 4));
    podpis_wielu_testy::Zaznacz(*d.memJednostki, true);
    d.WlaczZdarzenia();

    QPushButton* przycisk = regula == QLatin1String("wszystkie")      ? okno.btnWybierzWszystkie
                            : regula == QLatin1String("niepodpisane") ? okno.btnWybierzNiepodpisane
                            : regula == QLatin1String("usun zaznaczenie") ? okno.btnUsunZaznaczenie
                                                                          : okno.btnWybierzJedenPodpis;
    przycisk->click();
    QCOMPARE(podpis_wielu_testy::Sprawozdania(st, d, true), sprawozdania);
    QCOMPARE(podpis_wielu_testy::Jednostki(d, true), jednostki);
    // Each rule ends on the first unit, with its reports shown.
    QCOMPARE(d.memJednostki->RecNo(), 1);
    QCOMPARE(d.memSprawozd->RecordCount(), 4);
    QVERIFY(d.ZdarzeniaWlaczone());
}

// Units: lime when every report is signed, yellow when some are; reports: green when signed.
void TestSigningMany::colours()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    podpis_wielu_testy::Stanowisko st(engine);
    st.WypelnijOkres();
    TfmPodWieluSprawozdan okno(nullptr);
    okno.Odswiez();
    const auto tlo = [](ui::DataGrid& g, int wiersz) {
        ui::CellParams p{Qt::white, Qt::black, QFont()};
        g.OnGetCellParams(g, nullptr, wiersz, p, false);
        return p.background;
    };
    // Units 1 (2 of 4 signed), 2 (1 of 2), 4 (none), 90002 (1 of 1).
    QCOMPARE(tlo(*okno.dbgJednostki, 0), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(tlo(*okno.dbgJednostki, 1), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(tlo(*okno.dbgJednostki, 2), QColor(Qt::white));
    QCOMPARE(tlo(*okno.dbgJednostki, 3), QColor(0x00, 0xFF, 0x00));
    // Unit 1: 1D signed, 1W not, 1Z not, 1RB50 signed.
    QCOMPARE(tlo(*okno.dbgSprawozdania, 0), QColor(0x00, 0x80, 0x00));
    QCOMPARE(tlo(*okno.dbgSprawozdania, 1), QColor(Qt::white));
    QCOMPARE(tlo(*okno.dbgSprawozdania, 3), QColor(0x00, 0x80, 0x00));
}

TERAVO_TEST_MAIN(TestSigningMany, Widgets);
#include "tst_signing_many.moc"
