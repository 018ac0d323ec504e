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
#include "core/services/Profile.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/PleaseWait.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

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
        // The verifier's trust setting is read from the podpis.ini beside WIN.INI.
        qputenv("WENDRAL_WININI", QDir(konf.PathMain).filePath(QStringLiteral("win.ini")).toUtf8());
        for (int j : {1, 2, 4, 90001, 90002})
            testdb::insertRow(Baza(), QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {kUzytkownik, j});
        UstawBazeUprawnien(nullptr);
        UstawBiezacegoUzytkownika(kUzytkownik, QStringLiteral("u1"));
    }
    ~Stanowisko()
    {
        UstawBiezacegoUzytkownika({}, {});
        UstawKonfiguracjeSzkieletu(nullptr);
        qunsetenv("WENDRAL_WININI");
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

// The test keys, made once per run, and the valid one again under a PIN no log holds by chance.
CertyfikatyPodpisu& Klucze()
{
    static QTemporaryDir dir;
    static CertyfikatyPodpisu klucze(dir.path());
    return klucze;
}
const QString kPin = QStringLiteral("Pin-Wielu-5531");

bool Openssl(const QStringList& argumenty)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), argumenty);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString KluczZPinem()
{
    static const QString plik = [] {
        const QString p12 = Klucze().p12(QStringLiteral("wazny"));
        const QString pem = p12 + QStringLiteral(".wielu.pem");
        const QString wynik = p12 + QStringLiteral(".wielu.p12");
        if (!Openssl({QStringLiteral("pkcs12"), QStringLiteral("-in"), p12, QStringLiteral("-passin"),
                      QStringLiteral("pass:") + QString::fromLatin1(CertyfikatyPodpisu::haslo()), QStringLiteral("-nodes"),
                      QStringLiteral("-out"), pem})
            || !Openssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), pem, QStringLiteral("-passout"),
                         QStringLiteral("pass:") + kPin, QStringLiteral("-out"), wynik}))
            return QString();
        return wynik;
    }();
    return plik;
}

// Types the PIN into the PIN dialog whenever it is shown (or cancels it), counting the dialogs.
class WpisywaniePIN {
public:
    explicit WpisywaniePIN(bool anuluj = false) : m_anuluj(anuluj)
    {
        QObject::connect(&m_zegar, &QTimer::timeout, [this] {
            auto* d = qobject_cast<TfrmPodpisPIN*>(QApplication::activeModalWidget());
            if (!d)
                return;
            ++pytania;
            if (m_anuluj) {
                d->reject();
                return;
            }
            d->MaskEdit1->setText(kPin);
            d->btnOK->click();
        });
        m_zegar.start(20);
    }
    int pytania = 0;

private:
    bool m_anuluj;
    QTimer m_zegar;
};

void Ini(const QString& plik, const QString& sekcja, const QString& klucz, const QString& wartosc)
{
    TProfile p;
    p.SetFileName(plik);
    p.SetSection(sekcja);
    p.SetEntry(klucz);
    p.SetText(wartosc);
}

// podpis.ini of the main folder: the project's signing library, the test CA trusted, one profile.
void UstawPodpis(const Stanowisko& st)
{
    const QString plik = QDir(st.konf.PathMain).filePath(QStringLiteral("podpis.ini"));
    Ini(plik, QStringLiteral("Podpis"), QStringLiteral("Dll"), QStringLiteral(TERAVO_XMLPODPIS));
    Ini(plik, QStringLiteral("Weryfikacja"), QStringLiteral("Zaufane"), Klucze().ca());
    Ini(plik, QStringLiteral("Profil"), QStringLiteral("Profil"), KluczZPinem());
    Ini(plik, QStringLiteral("Profil"), QStringLiteral("Nazwa"), QStringLiteral("Jan Kowalski"));
    Ini(plik, QStringLiteral("Profil"), QStringLiteral("Rola"), QStringLiteral("Skarbnik"));
}

// A module whose batch signing throws at one report, as a database failure inside it would.
class ModulRzucajacy : public TdtmPodpis {
public:
    int rzucPrzy = 0;
    bool PodpiszSprawozdanie(int idSpraw, TfrmPodpisPIN* dialog, const QString& typSpr) override
    {
        if (idSpraw == rzucPrzy)
            throw std::runtime_error("baza niedostępna");
        return TdtmPodpis::PodpiszSprawozdanie(idSpraw, dialog, typSpr);
    }
};

// The report row of a name: "PODPIS/PODPISY".
QString Wiersz(Stanowisko& st, TDanePodpisuWielu& d, const QString& nazwa)
{
    d.PokazWszystkieSprawozdania(true);
    QString w;
    if (d.memSprawozd->Locate(QStringLiteral("IDSPRAW"), st.id.value(nazwa)))
        w = d.memSprawozd->FieldByName(QStringLiteral("PODPIS")).AsString() + u'/' +
            d.memSprawozd->FieldByName(QStringLiteral("PODPISY")).AsString();
    d.PokazWszystkieSprawozdania(false);
    return w;
}

// The stand-in of the ministry's export program: a script recording its folder and arguments.
void ZapiszZaslepkeEksportu(const QString& folder)
{
    const QString plik = QDir(folder).filePath(QStringLiteral("VuvavadIduvuv.exe"));
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n"
            "{ pwd; echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
}

} // namespace podpis_wielu_testy


class TestSigningMany : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(podpis_wielu_testy::Klucze().ok(), qPrintable(podpis_wielu_testy::Klucze().blad()));
        QVERIFY(!podpis_wielu_testy::KluczZPinem().isEmpty());
    }
    void lists_data() { testdb::addEngineRows(); }
    void lists();
    void marking_data() { testdb::addEngineRows(); }
    void marking();
    void clicks();
    void bulkRules_data();
    void bulkRules();
    void colours_data() { testdb::addEngineRows(); }
    void colours();
    void batchStops_data() { testdb::addEngineRows(); }
    void batchStops();
    void batchEnds_data();
    void batchEnds();
    void exportList_data();
    void exportList();
    void opener_data() { testdb::addEngineRows(); }
    void opener();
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

// The clerk's clicks: the mark column turns a mark over (never on an open report), a click on a
// marked unit marks its dated reports again.
void TestSigningMany::clicks()
{
    podpis_wielu_testy::Stanowisko st(QStringLiteral("sqlite"));
    st.WypelnijOkres();
    TfmPodWieluSprawozdan okno(nullptr);
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    TDanePodpisuWielu& d = *okno.Dane();
    const auto klik = [](ui::DataGrid& g, int wiersz, int kolumna) {
        const QModelIndex i = g.model()->index(wiersz, kolumna);
        g.scrollTo(i);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(i).center());
    };
    // Unit 1's reports: 1D, 1W, 1Z, 1RB50.
    klik(*okno.dbgSprawozdania, 2, 0);
    klik(*okno.dbgSprawozdania, 1, 0);
    QCOMPARE(podpis_wielu_testy::Sprawozdania(st, d, true), QStringList({"1W"}));
    klik(*okno.dbgSprawozdania, 1, 0);
    QVERIFY(podpis_wielu_testy::Sprawozdania(st, d, true).isEmpty());

    klik(*okno.dbgJednostki, 0, 0);
    QCOMPARE(podpis_wielu_testy::Jednostki(d, true), QStringList({"1"}));
    QCOMPARE(podpis_wielu_testy::Sprawozdania(st, d, true), QStringList({"1D", "1W", "1RB50"}));
    klik(*okno.dbgSprawozdania, 0, 0);
    klik(*okno.dbgJednostki, 0, 2);
    QCOMPARE(podpis_wielu_testy::Sprawozdania(st, d, true), QStringList({"1D", "1W", "1RB50"}));
    // Another unit's row shows its reports.
    klik(*okno.dbgJednostki, 1, 2);
    QCOMPARE(d.memSprawozd->RecordCount(), 2);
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

// Every marked report in the list's order with one PIN: the report the module refuses (approved
// too early) stops the batch with its message, those signed before stay signed and show their new
// signer at once, the counters wait for a reload, and the PIN reaches no log.
void TestSigningMany::batchStops()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    podpis_wielu_testy::Stanowisko st(engine);
    st.WypelnijOkres();
    podpis_wielu_testy::UstawPodpis(st);
    QVERIFY(UtworzModulPodpis());
    const auto zwolnij = qScopeGuard([] { ZwolnijModulPodpis(); });
    TfmPodWieluSprawozdan okno(dtmPodpis);
    okno.Odswiez();
    TDanePodpisuWielu& d = *okno.Dane();
    okno.btnWybierzWszystkie->click();

    podpis_wielu_testy::WpisywaniePIN pin;
    st.log.boxes().queue(mrTak);  // "Czy podpisać wszystkie zaznaczone sprawozdania?"
    st.log.boxes().queue(mrNie);  // "Czy sprawdzić kartę?"
    okno.btnPodpisz->click();

    QCOMPARE(pin.pytania, 1);
    const QStringList pytania = st.log.boxes().texts();
    QCOMPARE(pytania.value(0), QStringLiteral("Czy podpisać wszystkie zaznaczone sprawozdania?"));
    QCOMPARE(pytania.value(1), QStringLiteral("Czy sprawdzić kartę?"));
    QCOMPARE(pytania.last(), QStringLiteral("Błąd podczas podpisu sprawozdania Rb-27S dla jednostki Przedszkole nr 2"));
    QCOMPARE(st.log.boxes().last().rodzaj, 0x2);

    // 1D, 1W and 1RB50 (in parts) came before 2D; 2W and G2D after it.
    QCOMPARE(st.Podpisow(QStringLiteral("1D")), 3);
    QCOMPARE(st.Podpisow(QStringLiteral("1W")), 1);
    QCOMPARE(st.Podpisow(QStringLiteral("1RB50")), 6);
    QCOMPARE(st.Podpisow(QStringLiteral("2D")), 1);
    QCOMPARE(st.Podpisow(QStringLiteral("2W")), 0);
    QCOMPARE(st.Podpisow(QStringLiteral("G2D")), 3);
    QCOMPARE(podpis_wielu_testy::Wiersz(st, d, QStringLiteral("1D")), QStringLiteral("3/Anna Nowak;Bartosz Lis;Jan Kowalski"));
    QCOMPARE(podpis_wielu_testy::Wiersz(st, d, QStringLiteral("1W")), QStringLiteral("1/Jan Kowalski"));
    QCOMPARE(podpis_wielu_testy::Wiersz(st, d, QStringLiteral("1RB50")), QStringLiteral("3/Anna Nowak;Celina Wróbel;Jan Kowalski"));
    QCOMPARE(podpis_wielu_testy::Wiersz(st, d, QStringLiteral("2W")), QStringLiteral("0/"));
    QCOMPARE(d.memPodpis->RecordCount(), 9 + 3);
    QCOMPARE(podpis_wielu_testy::Jednostki(d).first(), QStringLiteral("1/4/3/2"));

    // The batch's end: no PIN dialog, no progress window, the unit's reports, the window usable.
    QVERIFY(!dtmPodpis->frmPodpisPIN);
    QVERIFY(!PleaseWaitFrm());
    QVERIFY(d.ZdarzeniaWlaczone());
    QVERIFY(d.memSprawozd->MasterSource());
    QVERIFY(okno.isEnabled());
    const QString log = st.log.log();
    QVERIFY(log.contains(QStringLiteral("zwrocony blad podczas podpisywania xml")));
    QVERIFY(!log.contains(podpis_wielu_testy::kPin));

    d.Wczytaj(podpis_wielu_testy::kRok, podpis_wielu_testy::kOkres);
    QCOMPARE(podpis_wielu_testy::Jednostki(d).first(), QStringLiteral("1/4/3/3"));
}

void TestSigningMany::batchEnds_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("przypadek");
    QTest::addColumn<int>("pytaniaPIN");
    QTest::addColumn<QStringList>("podpisane");
    for (const char* engine : {"sqlite", "firebird"}) {
        // "Nie" to the first question: no PIN is asked.
        QTest::addRow("%s no", engine) << QString::fromLatin1(engine) << QStringLiteral("nie") << 0 << QStringList();
        QTest::addRow("%s pin cancelled", engine) << QString::fromLatin1(engine) << QStringLiteral("anuluj") << 1 << QStringList();
        // The module throws at 1W: the one before stays signed, no batch message follows.
        QTest::addRow("%s exception", engine) << QString::fromLatin1(engine) << QStringLiteral("wyjatek") << 1
                                             << QStringList({"1D"});
    }
}

void TestSigningMany::batchEnds()
{
    QFETCH(QString, engine);
    QFETCH(QString, przypadek);
    QFETCH(int, pytaniaPIN);
    QFETCH(QStringList, podpisane);
    TESTDB_SKIP_UNAVAILABLE(engine);
    podpis_wielu_testy::Stanowisko st(engine);
    st.WypelnijOkres();
    podpis_wielu_testy::UstawPodpis(st);
    podpis_wielu_testy::ModulRzucajacy modul;
    modul.rzucPrzy = st.id.value(QStringLiteral("1W"));
    // The library calls take the PIN from the single module's dialog.
    dtmPodpis = &modul;
    const auto bezModulu = qScopeGuard([] { dtmPodpis = nullptr; });
    TfmPodWieluSprawozdan okno(&modul);
    okno.Odswiez();
    okno.btnWybierzWszystkie->click();
    const QHash<QString, int> przed{{"1D", 2}, {"1W", 0}, {"1RB50", 4}};

    podpis_wielu_testy::WpisywaniePIN pin(przypadek == QLatin1String("anuluj"));
    st.log.boxes().queue(przypadek == QLatin1String("nie") ? mrNie : mrTak);
    st.log.boxes().queue(mrNie);
    okno.btnPodpisz->click();

    QCOMPARE(pin.pytania, pytaniaPIN);
    for (auto it = przed.cbegin(); it != przed.cend(); ++it)
        QCOMPARE(st.Podpisow(it.key()), it.value() + (podpisane.contains(it.key()) ? 1 : 0));
    for (const QString& t : st.log.boxes().texts())
        QVERIFY2(!t.startsWith(QStringLiteral("Błąd podczas podpisu")), qPrintable(t));
    QVERIFY(!modul.frmPodpisPIN);
    QVERIFY(!PleaseWaitFrm());
    QVERIFY(okno.Dane()->ZdarzeniaWlaczone());
    QVERIFY(okno.Dane()->memSprawozd->MasterSource());
    QVERIFY(okno.isEnabled());
}

void TestSigningMany::exportList_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("zaznaczone");
    QTest::addColumn<bool>("program");
    for (const char* engine : {"sqlite", "firebird"}) {
        QTest::addRow("%s two reports", engine) << QString::fromLatin1(engine) << QStringList({"1D", "2W"}) << true;
        QTest::addRow("%s nothing marked", engine) << QString::fromLatin1(engine) << QStringList() << true;
        QTest::addRow("%s no program", engine) << QString::fromLatin1(engine) << QStringList({"1D"}) << false;
    }
}

// "Eksportuj": the program in the main folder, started there with the user's id and the marked
// reports each followed by ","; the list also goes to the error log only.
void TestSigningMany::exportList()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, zaznaczone);
    QFETCH(bool, program);
    TESTDB_SKIP_UNAVAILABLE(engine);
    podpis_wielu_testy::Stanowisko st(engine);
    st.WypelnijOkres();
    if (program)
        podpis_wielu_testy::ZapiszZaslepkeEksportu(st.konf.PathMain);
    TfmPodWieluSprawozdan okno(nullptr);
    okno.Odswiez();
    TDanePodpisuWielu& d = *okno.Dane();
    d.PokazWszystkieSprawozdania(true);
    QString lista;
    for (const QString& n : zaznaczone) {
        QVERIFY(d.memSprawozd->Locate(QStringLiteral("IDSPRAW"), st.id.value(n)));
        podpis_wielu_testy::Zaznacz(*d.memSprawozd, true);
        lista += QString::number(st.id.value(n)) + u',';
    }
    d.PokazWszystkieSprawozdania(false);

    okno.btnEksportuj->click();

    const QString wpis = st.log.log();
    QVERIFY(wpis.contains(QStringLiteral("sprawozdnia wywysłane")));
    if (!lista.isEmpty())
        QVERIFY(wpis.contains(lista));
    const QString argumenty = QDir(st.konf.PathMain).filePath(QStringLiteral("VuvavadIduvuv.exe.args"));
    if (!program) {
        QCOMPARE(st.log.boxes().count(), 1);
        QVERIFY(st.log.boxes().last().tekst.startsWith(QStringLiteral("Nie znaleziono programu eksportu do systemu BeSTi@: ")));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(argumenty));
        return;
    }
    QCOMPARE(st.log.boxes().count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argumenty), 10000);
    QFile f(argumenty);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList linie = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(linie, QStringList({QDir(st.konf.PathMain).canonicalPath(), QStringLiteral("2"),
                                 QStringLiteral("[") + podpis_wielu_testy::kUzytkownik + u']', u'[' + lista + u']'}));
}

// The main window's opener: registered, refused without a signed-in user, the window with the
// period's lists, "Przejdź do sprawozdań jednostki" moving the main window's unit list, the module
// released afterwards.
void TestSigningMany::opener()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    podpis_wielu_testy::Stanowisko st(engine);
    st.WypelnijOkres();
    ZarejestrujWysylke();
    QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OtworzPodpisWieluSpr")));
    TListyJednostek* listy = st.s.modul->Listy();
    PrzekazUzytkownikaListom(listy);
    listy->OdswiezListyJednostek();
    QVERIFY(listy->rxqrQVObs()->Locate(QStringLiteral("ID_QV"), 1));

    UstawBiezacegoUzytkownika({}, {});
    QVERIFY(!UruchomOtwieracz(QStringLiteral("OtworzPodpisWieluSpr")));
    QCOMPARE(st.log.boxes().count(), 1);
    QVERIFY(!dtmPodpis);
    UstawBiezacegoUzytkownika(podpis_wielu_testy::kUzytkownik, QStringLiteral("u1"));

    int jednostek = -1;
    bool przejdz = false;
    QTimer::singleShot(0, [&] {
        auto* okno = qobject_cast<TfmPodWieluSprawozdan*>(QApplication::activeModalWidget());
        if (!okno)
            return;
        jednostek = okno->Dane()->memJednostki->RecordCount();
        przejdz = okno->Dane()->memJednostki->Locate(QStringLiteral("ID_QV"), 90002);
        okno->btnPrzejdzDoJednostki->click();
        // Still open only when the button failed.
        if (okno->isVisible())
            okno->reject();
    });
    QVERIFY(!UruchomOtwieracz(QStringLiteral("OtworzPodpisWieluSpr")));
    QCOMPARE(jednostek, 4);
    QVERIFY(przejdz);
    QCOMPARE(listy->rxqrQVObs()->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 90002);
    QCOMPARE(st.log.boxes().count(), 1);
    QVERIFY(!dtmPodpis);
}

TERAVO_TEST_MAIN(TestSigningMany, Widgets);
#include "tst_signing_many.moc"
