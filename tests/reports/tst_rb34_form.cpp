// The Rb-34 window over stored reports: the control numbers in both sums modes, the three-state sums
// button and its SUMY_ROZP, the two kinds of report and the lock of chapter reports, the chapter
// columns of the rows, the chapter summary filled from the chapter reports and a group's Rb-34 from
// its members' reports; the 8-digit control number of a long chapter summary in a fresh and in a
// widened database; the print run with its module and templates, also from the import buffer.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "Rb3xStanowisko.h"
#include "Rb30Testowe.h"
#include "ScriptedFileChooser.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"
#include "../platform/xlsx/Openpyxl.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb33_34/FrmInpRB34QV.h"
#include "reports/rb3x/rb33_34/InpRb34dmQV.h"

#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"
#include "schema/everystart/ParRb34.h"
#include "schema/ladder/PrzebudowaTabeli.h"

#include "framework/store/uBufor.h"
#include "core/data/FQutilsSprawozdania.h"

#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace rb34test {

using rb30::kIdQv;

const QString kTyp = QStringLiteral("RB34");

// A stored Rb-34 of the fixture's unit in the period: a chapter report (plan VAL1 "1", chapter
// 900/90019) or the chapter summary (VAL1 "0").
struct Raport {
    oknatest::StanowiskoOkna& st;
    int podtyp = 0;
    int idSpraw = 0;
    QString rok, okres;

    Raport(const QString& rok_, const QString& okres_, const QString& val1, bool otwarty = true,
           const QString& engine = QStringLiteral("sqlite"))
        : st(rb3xokno::Stanowisko(engine, kTyp)), rok(rok_), okres(okres_)
    {
        oknatest::UstawOkres(st.s, rok, okres);
        st.odp.clear();
        podtyp = rb30::Plan(st.s, kIdQv, rok, okres, 0, val1, QStringLiteral("900"), QStringLiteral("90019"), kTyp);
        idSpraw = rb30::Wersja(st.s, kIdQv, rok, okres, podtyp, true, 0, kTyp);
        if (!otwarty)
            st.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), idSpraw});
    }
    void Wiersz(const char* kod, const char* par, double r1, double r4 = 0, const char* symbol = "1", int id = 0)
    {
        WierszRozdzialu(kod, QStringLiteral("900"), QStringLiteral("90019"), QString::fromLatin1(par), r1, r4, symbol, id);
    }
    void WierszRozdzialu(const char* kod, const QString& dzial, const QString& rozdzial, const QString& par, double r1, double r4,
                         const char* symbol = "0", int id = 0, const QString& uwagi = QString())
    {
        testdb::insertRow(st.s.Baza(), QStringLiteral("QVRB34"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "CZESC", "SYMBOL", "STATUS", "KOD", "DZIAL", "ROZDZIAL", "PAR", "R1",
                           "R4", "PAR4", "UWAGI"},
                          {id ? id : idSpraw, kIdQv, magazyn::kIdVek, rok, okres, QStringLiteral("1"), QString::fromLatin1(symbol),
                           QStringLiteral("0"), QString::fromLatin1(kod), dzial, rozdzial, par, r1, r4, QStringLiteral("0"),
                           uwagi.isEmpty() ? QVariant() : QVariant(uwagi)});
    }
    void Parametr(const QString& wartosc)
    {
        testdb::insertRow(st.s.Baza(), QStringLiteral("QVSPRAWOZDPARAMS"), {"IDSPRAW", "NAZWA", "WARTOSC", "OPIS"},
                          {idSpraw, QStringLiteral("SUMY_ROZP"), wartosc, QStringLiteral("sumy według rozporządzenia")});
    }
    bool WOknie(const std::function<void(TfrmInpRB34QV*)>& akcja)
    {
        const int p = podtyp;
        return oknatest::WOknie<TfrmInpRB34QV>(akcja, [p] { OtworzInpRB34(false, p, 0); });
    }
    int Ile(const QString& warunek) const
    {
        return st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB34 WHERE IDSPRAW = ? AND ") + warunek, {idSpraw});
    }
    QString WartoscParametru() const
    {
        return testdb::value(st.s.Baza(), QStringLiteral("SELECT WARTOSC FROM QVSPRAWOZDPARAMS WHERE IDSPRAW = ? AND NAZWA = 'SUMY_ROZP'"),
                             {idSpraw})
            .toString()
            .trimmed();
    }
};

// Runs `akcja` while the next window over `okno` (the preview) is shown, then closes that window.
void NaPodgladzie(QWidget* okno, std::function<void()> akcja, int prob = 200)
{
    QTimer::singleShot(20, okno, [okno, akcja, prob] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != okno) {
            akcja();
            w->close();
        } else if (prob > 0) {
            NaPodgladzie(okno, akcja, prob - 1);
        }
    });
}

// The paragraph rows of a tab table as "DZIAL ROZDZIAL PAR R1".
QStringList WierszeRozdzialow(db::MemTable* t)
{
    QStringList w;
    for (t->First(); !t->Eof(); t->Next())
        w << QStringLiteral("%1 %2 %3 %4")
                 .arg(t->FieldByName(QStringLiteral("DZIAL")).AsString().trimmed(), t->FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed(),
                      t->FieldByName(QStringLiteral("PAR")).AsString().trimmed())
                 .arg(t->FieldByName(QStringLiteral("R1")).AsFloat());
    return w;
}

// PAR of a table as an older program made it: 7 characters, rows kept.
void ZwezPar(db::Connection* baza, const QString& tabela)
{
    if (baza->isServer()) {
        const int pozycja = int(baza->columns(tabela).indexOf(QStringLiteral("PAR"))) + 1;
        for (const QString& s : {QStringLiteral("ALTER TABLE %1 ADD PAR_WASKI VARCHAR(7)"), QStringLiteral("UPDATE %1 SET PAR_WASKI = PAR"),
                                 QStringLiteral("ALTER TABLE %1 DROP PAR"), QStringLiteral("ALTER TABLE %1 ALTER PAR_WASKI TO PAR")})
            baza->exec(s.arg(tabela));
        baza->exec(QStringLiteral("ALTER TABLE %1 ALTER PAR POSITION %2").arg(tabela).arg(pozycja));
        return;
    }
    QList<KolumnaSqlite> kolumny = KolumnyTabeliSqlite(baza, tabela);
    for (KolumnaSqlite& k : kolumny)
        if (k.nazwa.compare(QLatin1String("PAR"), Qt::CaseInsensitive) == 0)
            k.typ = QStringLiteral("VARCHAR(7)");
    PrzebudujTabeleSqlite(baza, tabela, kolumny);
}

// The declared width of PAR, its place among the columns and the table's indexes.
QString UkladPar(db::Connection* baza, const QString& tabela)
{
    int szerokosc = 0;
    QStringList indeksy;
    if (baza->isServer()) {
        szerokosc = testdb::value(baza, QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                                                       "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? "
                                                       "AND RF.RDB$FIELD_NAME = 'PAR'"),
                                  {tabela})
                        .toInt();
        QSqlQuery q = baza->exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = ? ORDER BY 1"), {tabela});
        while (q.next())
            indeksy << q.value(0).toString();
    } else {
        QSqlQuery t = baza->exec(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = 'PAR'"), {tabela});
        if (t.next())
            szerokosc = QRegularExpression(QStringLiteral("(\\d+)")).match(t.value(0).toString()).captured(1).toInt();
        QSqlQuery q = baza->exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY 1"), {tabela});
        while (q.next())
            indeksy << q.value(0).toString();
    }
    return QStringLiteral("%1 @%2 [%3]").arg(szerokosc).arg(baza->columns(tabela).indexOf(QStringLiteral("PAR"))).arg(indeksy.join(u','));
}

// A chapter summary of 120 rows of one chapter in the ministry's mode: its control number has 8
// digits (the chapter counted on each of the 120 rows), saved and read back; `poszerz`: in a database
// whose PAR was 7 wide, widened by the start's step first, the column's place and indexes kept.
void SzerokaLiczbaKontrolna(const QString& engine, bool poszerz, const QString& okres)
{
    Raport r(QStringLiteral("11"), okres, QStringLiteral("0"), true, engine);
    db::Connection* baza = r.st.s.Baza();
    if (poszerz) {
        QStringList tabele{QStringLiteral("QVRB34")};
        if (baza->isServer())
            tabele << QStringLiteral("BUF_QVRB34");
        QStringList przed;
        for (const QString& t : tabele) {
            przed << UkladPar(baza, t);
            ZwezPar(baza, t);
            QVERIFY2(UkladPar(baza, t).startsWith(QLatin1String("7 ")), qPrintable(UkladPar(baza, t)));
        }
        const int wierszy = r.st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB34"));
        KontekstAktualizacji k;
        k.DB_QV = baza;
        k.JestInterbase = baza->isServer();
        // The embedded mode's buffer is a file of its own in the workstation's buffer folder.
        QTemporaryDir folderBufora;
        std::unique_ptr<db::Connection> bufor;
        QString buforPrzed;
        if (!baza->isServer()) {
            bufor = std::make_unique<db::Connection>(QStringLiteral("BUFOR_TESTU"));
            bufor->openSqlite(folderBufora.filePath(TdtmMainQV::NazwaPlikuBufora()));
            for (const QString& ddl : schema::DdlTabeli(*schema::Katalog::Biezacy().TabelaONazwie(QStringLiteral("BUF_QVRB34")), db::Engine::Sqlite))
                bufor->exec(ddl);
            buforPrzed = UkladPar(bufor.get(), QStringLiteral("BUF_QVRB34"));
            ZwezPar(bufor.get(), QStringLiteral("BUF_QVRB34"));
            QVERIFY(UkladPar(bufor.get(), QStringLiteral("BUF_QVRB34")).startsWith(QLatin1String("7 ")));
            QVERIFY(buforPrzed.startsWith(QLatin1String("10 ")));
            k.PathBufor = folderBufora.path();
        }
        QVERIFY(PoszerzParRb34(k));
        QStringList po;
        for (const QString& t : tabele)
            po << UkladPar(baza, t);
        QCOMPARE(po, przed);
        if (bufor)
            QCOMPARE(UkladPar(bufor.get(), QStringLiteral("BUF_QVRB34")), buforPrzed);
        QVERIFY2(przed.first().startsWith(QLatin1String("10 ")), qPrintable(przed.first()));
        QCOMPARE(r.st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRB34")), wierszy);
    }
    r.Parametr(QStringLiteral("0"));
    // 120 paragraphs of the dictionary valid in the period.
    QSqlQuery pary = baza->exec(QStringLiteral("SELECT PAR FROM S_PARD WHERE DPOCZ <= ? AND DKON >= ? ORDER BY PAR"),
                                {QDate(2011, 12, 31), QDate(2011, 12, 31)});
    qint64 suma = 0;
    int wierszy = 0;
    while (wierszy < 120 && pary.next()) {
        const QString par = pary.value(0).toString().trimmed();
        r.WierszRozdzialu("G", QStringLiteral("900"), QStringLiteral("90019"), par, 1, 1);
        suma += 900 + 90019 + 10 * par.toLongLong();
        ++wierszy;
    }
    pary.finish();
    QCOMPARE(wierszy, 120);
    const QString liczba = QString::number(suma);
    QCOMPARE(liczba.size(), 8);
    QString naEkranie, poOdczycie;
    QVERIFY(r.WOknie([&](TfrmInpRB34QV* f) {
        for (int i = 0; i < 3 && f->btnSumy->text() != QLatin1String("sumy według bestii"); ++i)
            f->btnSumy->click();
        naEkranie = f->editH->text();
        f->ZapiszWszystko();
    }));
    QCOMPARE(naEkranie, liczba);
    QVERIFY2(r.st.Komunikaty().isEmpty(), qPrintable(r.st.Komunikaty().join(u'|')));
    QCOMPARE(testdb::value(baza, QStringLiteral("SELECT PAR FROM QVRB34 WHERE IDSPRAW = ? AND KOD = 'H'"), {r.idSpraw}).toString().trimmed(),
             liczba);
    QVERIFY(r.WOknie([&](TfrmInpRB34QV* f) {
        QVERIFY(rb3x::ZnajdzWiersz(*f->TblA1, QStringLiteral("H"), QString()));
        poOdczycie = f->TblA1->FieldByName(QStringLiteral("PAR")).AsString().trimmed();
    }));
    QCOMPARE(poOdczycie, liczba);
}

QString ParametrWPamieci(TfrmInpRB34QV* f)
{
    db::MemTable* p = f->Modul->MemSprawozdparams;
    for (p->First(); !p->Eof(); p->Next())
        if (p->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed() == QLatin1String("SUMY_ROZP"))
            return p->FieldByName(QStringLiteral("WARTOSC")).AsString().trimmed();
    return QStringLiteral("none");
}

class TestRb34Form : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujRb3x(); }
    void cleanupTestCase()
    {
        UstawCzastRb34(false);
        rb3xokno::Zwolnij();
    }

    // An empty SUMY_ROZP: an open report takes "0" (the ministry's mode); an approved one is shown
    // in the regulation's mode and keeps its empty value.
    void emptySumsMode_data()
    {
        QTest::addColumn<bool>("otwarty");
        QTest::addColumn<bool>("wgRozp");
        QTest::addColumn<QString>("wartosc");
        QTest::newRow("open") << true << false << "0";
        QTest::newRow("approved") << false << true << "";
    }
    void emptySumsMode()
    {
        QFETCH(bool, otwarty);
        QFETCH(bool, wgRozp);
        QFETCH(QString, wartosc);
        Raport r(QStringLiteral("11"), QStringLiteral("4"), QStringLiteral("0"), otwarty);
        r.Wiersz("G", "069", 10, 10, "0");
        r.Parametr(QString());
        bool tryb = !wgRozp;
        QString wPamieci;
        QVERIFY(r.WOknie([&](TfrmInpRB34QV* f) {
            tryb = f->SumyWgRozporzadzenia;
            wPamieci = ParametrWPamieci(f);
        }));
        QCOMPARE(tryb, wgRozp);
        QCOMPARE(wPamieci, wartosc);
    }

    // Chapter reports open up to 2011 and, with the setting on, after it; otherwise they are
    // refused with the message and no window. "Sumaryczne" shows on the chapter summary only
    // where chapter reports may be edited.
    void kinds_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("czastki");
        QTest::addColumn<bool>("otwiera");
        QTest::newRow("2011-12-31") << "11" << "4" << false << true;
        QTest::newRow("2012-03-31") << "12" << "1" << false << false;
        QTest::newRow("2012-03-31 setting on") << "12" << "1" << true << true;
    }
    void kinds()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(bool, czastki);
        QFETCH(bool, otwiera);
        UstawCzastRb34(czastki);
        Raport czesc(rok, okres, QStringLiteral("1"));
        czesc.Wiersz("G", "069", 10, 10);
        bool kolumnyChapter = true;
        QString nowyDzial, nowyRozdzial;
        bool pokazane = false;
        if (otwiera) {
            pokazane = czesc.WOknie([&](TfrmInpRB34QV* f) {
                kolumnyChapter = f->GridA->column(1).visible || f->GridA->column(2).visible;
                f->TblA->Append();
                nowyDzial = f->TblA->FieldByName(QStringLiteral("DZIAL")).AsString();
                nowyRozdzial = f->TblA->FieldByName(QStringLiteral("ROZDZIAL")).AsString();
                f->TblA->Cancel();
            });
        } else {
            // A refused report shows no window; one shown by mistake is closed and counted.
            QTimer straznik;
            straznik.setInterval(0);
            QObject::connect(&straznik, &QTimer::timeout, [&] {
                if (auto* w = qobject_cast<TfrmInpRB34QV*>(QApplication::activeModalWidget())) {
                    pokazane = true;
                    w->ZapiszPrzyZamknieciu = false;
                    w->reject();
                }
            });
            straznik.start();
            OtworzInpRB34(false, czesc.podtyp, 0);
            QVERIFY(!frmInpRB34QV);
        }
        QCOMPARE(pokazane, otwiera);
        const QString komunikat =
            QStringLiteral("Ustawienia w programie zabraniają edycji sprawozdań RB34 dla określonego działu i rozdziału. Edytuj sprawozdanie sumaryczne");
        QCOMPARE(czesc.st.Komunikaty().contains(komunikat), !otwiera);
        if (otwiera) {
            QVERIFY(!kolumnyChapter);
            QCOMPARE(nowyDzial, QStringLiteral("900"));
            QCOMPARE(nowyRozdzial, QStringLiteral("90019"));
        }
        Raport zbiorcze(rok, okres, QStringLiteral("0"));
        bool sumaryczne = !otwiera, kolumny = false;
        QVERIFY(zbiorcze.WOknie([&](TfrmInpRB34QV* f) {
            sumaryczne = f->btnSumaryczne->isVisibleTo(f);
            kolumny = f->GridA->column(1).visible && f->GridA->column(2).visible;
        }));
        QCOMPARE(sumaryczne, otwiera);
        QVERIFY(kolumny);
        UstawCzastRb34(false);
    }

    // The sheet of a chapter report: seven cells per paragraph row under seven titles, although the
    // grid hides the chapter; C with its texts.
    void workbook()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Raport r(QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("1"));
        r.Wiersz("G", "069", 10, 20);
        r.Wiersz("W", "021", 5, 6);
        const QString plik = r.st.folder.filePath(QStringLiteral("rb34.xlsx"));
        ScriptedFileChooser pliki({plik});
        QVERIFY(r.WOknie([&](TfrmInpRB34QV* f) {
            QVERIFY(f->btnXlsx->isVisibleTo(f));
            f->Eksportdoxlsx1Click();
            f->ZapiszPrzyZamknieciu = false;
            f->UstawZmiany(false);
        }));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        QCOMPARE(arkusze.size(), 1);
        QStringList wiersze;
        for (const QJsonValue& w : arkusze.begin()->toArray()) {
            QStringList komorki;
            const QJsonArray a = w.toArray();
            for (int i = 0; i < a.size() && i < 7; ++i)
                komorki << a.at(i).toVariant().toString();
            QString wiersz = komorki.join(u'|');
            while (wiersz.endsWith(u'|'))
                wiersz.chop(1);
            wiersze << wiersz;
        }
        const int a = wiersze.indexOf(QStringLiteral("A.Przychody"));
        QVERIFY2(a > 0, qPrintable(wiersze.join(u';')));
        QCOMPARE(wiersze.mid(a + 1, 2),
                 (QStringList{"Kod|DZIAL|ROZDZIAL|Paragraf| |Plan (R1)|Wykonanie (R4)", "G|900|90019|069|0|10|20"}));
        QVERIFY2(wiersze.contains(QStringLiteral("W|021|Kwota odpisu aktualizującego należności|5|6")), qPrintable(wiersze.join(u';')));
    }

    // The chapter summary filled from two chapter reports: Yes sums their rows into the tabs and
    // marks the report modified, nothing stored until saving; No changes nothing.
    void chapterSums()
    {
        Raport zbiorcze(QStringLiteral("11"), QStringLiteral("3"), QStringLiteral("0"));
        for (int i = 0; i < 2; ++i) {
            Raport c(QStringLiteral("11"), QStringLiteral("3"), QStringLiteral("1"));
            c.Wiersz("G", "069", 10, 20);
            c.Wiersz("K", "150", 1, 1);
        }
        QString g, l, podpis;
        bool zmieniony = false;
        zbiorcze.st.odp.queue(mrNie);
        QVERIFY(zbiorcze.WOknie([&](TfrmInpRB34QV* f) {
            f->btnSumaryczneClick();
            QVERIFY(f->TblA->IsEmpty());
            f->btnSumaryczneClick();
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblA, QStringLiteral("G"), QStringLiteral("069")));
            g = QStringLiteral("%1 %2").arg(f->TblA->FieldByName(QStringLiteral("R1")).AsFloat()).arg(f->TblA->FieldByName(QStringLiteral("R4")).AsFloat());
            QVERIFY(rb3x::ZnajdzWiersz(*f->TblA1, QStringLiteral("L"), QStringLiteral("190")));
            l = QStringLiteral("%1 %2").arg(f->TblA1->FieldByName(QStringLiteral("R1")).AsFloat()).arg(f->TblA1->FieldByName(QStringLiteral("R4")).AsFloat());
            zmieniony = f->Zmieniony;
            podpis = f->windowTitle();
        }));
        QCOMPARE(g, QStringLiteral("20 40"));
        QCOMPARE(l, QStringLiteral("22 42"));
        QVERIFY(zmieniony);
        QVERIFY(podpis.endsWith(QLatin1String(" *")));
        QCOMPARE(zbiorcze.Ile(QStringLiteral("1 = 1")), 0);
    }

    // The widened PAR in SQLite: the catalogue's fresh table and an older one after the step (before
    // the buffer cases, which attach a buffer file to the workstation's database).
    void wideControlNumber_data()
    {
        QTest::addColumn<bool>("poszerz");
        QTest::addColumn<QString>("okres");
        QTest::newRow("fresh") << false << "1";
        QTest::newRow("widened") << true << "2";
    }
    void wideControlNumber()
    {
        QFETCH(bool, poszerz);
        QFETCH(QString, okres);
        SzerokaLiczbaKontrolna(QStringLiteral("sqlite"), poszerz, okres);
    }

    // The templates every period from 2004 to 2025 maps Rb-33's and Rb-34's names to in a fresh
    // database exist and load, the dated ones among them.
    void templateNames_data()
    {
        QTest::addColumn<QStringList>("nazwy");
        QTest::addColumn<QStringList>("datowane");
        QTest::newRow("Rb-33") << QStringList{"qv_frSprRB33.frf", "qv_frSprRB33_epodpis.frf"}
                               << QStringList{"qv_frSprRB33_2009.frf", "qv_frSprRB33_6.frf"};
        QTest::newRow("Rb-34") << QStringList{"qv_frSprRB34.frf", "qv_frSprRB34_epodpis.frf"}
                               << QStringList{"qv_frSprRB34_2009.frf", "qv_frSprRB34_5.frf"};
    }
    void templateNames()
    {
        QFETCH(QStringList, nazwy);
        QFETCH(QStringList, datowane);
        wydruktest::UzyjSzablonowProgramu();
        struct Przywroc {
            ~Przywroc() { UstawKatalogSzablonow(QString()); }
        } przywroc;
        wydruktest::SprawdzSzablonyOkresow(QStringLiteral("sqlite"), nazwy, datowane, 2004);
    }

    // A template of five pages or more prints without its fourth and fifth; a shorter one whole.
    void templatePages_data()
    {
        QTest::addColumn<int>("strony");
        QTest::addColumn<QString>("drukowane");
        QTest::newRow("six") << 6 << "0 1 2 5";
        QTest::newRow("four") << 4 << "0 1 2 3";
    }
    void templatePages()
    {
        QFETCH(int, strony);
        QFETCH(QString, drukowane);
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"t\">\n");
        for (int i = 0; i < strony; ++i)
            xml += QStringLiteral("<page name=\"S%1\" paper=\"A4\" orientation=\"landscape\" left=\"10\" top=\"8\" right=\"10\" bottom=\"8\">"
                                  "<band type=\"title\" name=\"T%1\" height=\"5\"><text x=\"0\" y=\"0\" width=\"20\" height=\"5\">S%1</text>"
                                  "</band></page>\n")
                       .arg(i);
        xml += QStringLiteral("</report>\n");
        report::Template t;
        QVERIFY2(t.loadFromText(xml), qPrintable(t.error().toString()));
        t.setPageVisible(3, false);
        TfrmInpRB34QV::UstawStronyWydruku(t);
        QStringList widoczne;
        for (int i = 0; i < t.pageCount(); ++i)
            if (t.pages()[size_t(i)].visible)
                widoczne << QString::number(i);
        QCOMPARE(widoczne.join(u' '), drukowane);
    }

    // "&Drukuj" over the shipped template: the print module exists only while the preview is shown;
    // the chapters print with their paragraphs, H and N; before 2006-06-01 section C has "020" and
    // "040" only and the queries of "021" and "022" stay closed.
    void printRun_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("od2006");
        QTest::newRow("2011-12-31") << "11" << "4" << true;
        QTest::newRow("2006-03-31") << "06" << "1" << false;
    }
    void printRun()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(bool, od2006);
        Raport r(rok, okres, QStringLiteral("0"));
        r.Parametr(QStringLiteral("0"));
        r.WierszRozdzialu("G", QStringLiteral("900"), QStringLiteral("90019"), QStringLiteral("069"), 10, 20, "0", 0,
                          QStringLiteral("uwaga do 069"));
        r.WierszRozdzialu("G", QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("083"), 5, 5);
        r.WierszRozdzialu("M", QStringLiteral("900"), QStringLiteral("90019"), QStringLiteral("401"), 3, 3);
        r.WierszRozdzialu("H", QStringLiteral("900"), QStringLiteral("90019"), QStringLiteral("173341"), 15, 25);
        r.WierszRozdzialu("N", QStringLiteral("900"), QStringLiteral("90019"), QStringLiteral("94929"), 3, 3);
        r.WierszRozdzialu("W", QStringLiteral("900"), QStringLiteral("90019"), QStringLiteral("020"), 1, 2);
        r.WierszRozdzialu("W", QStringLiteral("900"), QStringLiteral("90019"), QStringLiteral("021"), 3, 4);
        r.WierszRozdzialu("W", QStringLiteral("900"), QStringLiteral("90019"), QStringLiteral("040"), 6, 7);
        wydruktest::DrukOkna druk;
        bool wTrakcie = false, w21 = !od2006, wydrukowane = false, menu = false;
        QString tekst, przycisk;
        QVERIFY(r.WOknie([&](TfrmInpRB34QV* f) {
            przycisk = f->Przyciski->BtnView->text();
            menu = f->Przyciski->BtnView->menu() != nullptr;
            NaPodgladzie(f, [&] {
                wTrakcie = dtmInpRB34QV != nullptr;
                if (!dtmInpRB34QV)
                    return;
                w21 = dtmInpRB34QV->qryRB34W21->Active() || dtmInpRB34QV->qryRB34W22->Active();
                tekst = testpdf::TekstPdf(f->frReport1());
            });
            wydrukowane = f->DrukujSzablon(f->Szablon, false);
            f->ZapiszPrzyZamknieciu = false;
        }));
        QCOMPARE(przycisk, QStringLiteral("&Drukuj"));
        QCOMPARE(menu, NowyWzor2010(QString(), QString(), QString()));
        QVERIFY(wydrukowane);
        QVERIFY(wTrakcie);
        QVERIFY(!dtmInpRB34QV);
        QCOMPARE(w21, od2006);
        // H and N as the ministry's mode counts them, the chapters differing.
        QStringList jest{"900 90019 0690 10,00 20,00", "801 80101 0830 5,00 5,00", "H 173341", "N 94929", "Należności 1,00 2,00",
                         "Zobowiązania 6,00 7,00", "uwaga do 069"};
        QStringList brak;
        (od2006 ? jest : brak) << QStringLiteral("Kwota odpisu aktualizującego należności 3,00 4,00");
        wydruktest::SprawdzTekst(tekst, jest, brak);
    }

    // From the import buffer every query reads BUF_QVRB34 of the report (not the working table's
    // rows of the same IDSPRAW), and the chapter details reopened on a move keep their text.
    void printFromBuffer()
    {
        Raport r(QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("0"));
        db::Connection* bufor = r.st.s.Bufor({"BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN", "BUF_QVRB34", "BUF_QVUWAGI", "BUF_QVBLEDY",
                                              "BUF_QVSPRAWOZDPARAMS"});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWPLAN (PODTYP, ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, "
                                   "VAL1, IVAL4, BUF_ID) VALUES (800, ?, ?, '11', '2', 0, 'RB34', '900', '90019', '0', 0, 7)"),
                    {magazyn::kIdVek, kIdQv});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                   "AUTOSUM, BUF_ID) VALUES (900, ?, ?, '11', '2', 0, 'RB34', 800, 0, 0, 'T', 7)"),
                    {kIdQv, magazyn::kIdVek});
        for (const char* w : {"(900, 7, 'G', '900', '90019', '0', '083', '0', 10, 0, 7)", "(900, 8, 'G', '801', '80101', '0', '069', '0', 4, 0, 7)"})
            bufor->exec(QStringLiteral("INSERT INTO BUF_QVRB34 (IDSPRAW, IDD, KOD, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4, BUF_ID) VALUES ") +
                        QLatin1String(w));
        r.WierszRozdzialu("G", QStringLiteral("900"), QStringLiteral("90019"), QStringLiteral("097"), 99, 99, "0", 900);
        wydruktest::DrukOkna druk;
        QStringList bezBufora, wiersze;
        QString detalPrzed, detalPo;
        bool wTrakcie = false;
        QVERIFY(oknatest::WOknie<TfrmInpRB34QV>(
            [&](TfrmInpRB34QV* f) {
                NaPodgladzie(f, [&] {
                    wTrakcie = dtmInpRB34QV != nullptr;
                    if (!dtmInpRB34QV)
                        return;
                    for (db::SqlQuery* q : dtmInpRB34QV->Zapytania())
                        if (!q->SQL().contains(QLatin1String(" BUF_QVRB34 ")) || ZamienSqlNaBufor(WierszeZapytania(q->SQL())) != q->SQL())
                            bezBufora << q->Name();
                    db::SqlQuery* g = dtmInpRB34QV->qryRB34G;
                    for (g->First(); !g->Eof(); g->Next())
                        wiersze << g->FieldByName(QStringLiteral("PAR")).AsString().trimmed();
                    g->First();
                    detalPrzed = dtmInpRB34QV->qryRB34G_1->SQL();
                    g->Next();
                    detalPo = dtmInpRB34QV->qryRB34G_1->SQL();
                });
                f->DrukujSzablon(f->Szablon, false);
                f->accept();
            },
            [] { OtworzInpRB34(true, 800, 7); }));
        QVERIFY(wTrakcie);
        QVERIFY2(bezBufora.isEmpty(), qPrintable(bezBufora.join(u',')));
        QCOMPARE(wiersze, (QStringList{"069", "083"}));
        QVERIFY(detalPrzed.contains(QLatin1String("BUF_QVRB34")));
        QCOMPARE(detalPo, detalPrzed);
    }

    // A group unit's Rb-34: Yes to the question sums the members' reports; a plan DZIAL "0" takes
    // every chapter of the reports of the plan's symbol, another DZIAL only that chapter.
    void groupSums_data()
    {
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("dzial");
        QTest::addColumn<QStringList>("wiersze");
        QTest::newRow("every chapter") << "1" << "0" << QStringList{"801 80101 069 2", "900 90019 069 1"};
        QTest::newRow("one chapter") << "2" << "900" << QStringList{"900 90019 069 1"};
    }
    void groupSums()
    {
        QFETCH(QString, okres);
        QFETCH(QString, dzial);
        QFETCH(QStringList, wiersze);
        const QString rok = QStringLiteral("11");
        oknatest::StanowiskoOkna& st = rb3xokno::Stanowisko(QStringLiteral("sqlite"), kTyp);
        oknatest::UstawOkres(st.s, rok, okres);
        st.odp.clear();
        db::Connection* baza = st.s.Baza();
        baza->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'G' WHERE ID_QV = ?"), {kIdQv});
        struct Przywroc {
            db::Connection* baza;
            ~Przywroc() { baza->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'J' WHERE ID_QV = ?"), {kIdQv}); }
        } przywroc{baza};
        baza->exec(QStringLiteral("DELETE FROM QVGRUPS"));
        // Member 11 reports chapter 900/90019; member 12 chapter 801/80101, and under another symbol
        // a report the group never takes.
        const struct {
            int czlonek;
            const char* symbol;
            const char* dzial;
            const char* rozdzial;
            double r1;
        } raporty[] = {{11, "1", "900", "90019", 1}, {12, "1", "801", "80101", 2}, {12, "2", "801", "80101", 100}};
        for (const auto& c : raporty) {
            if (st.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ROK = ? AND OKRES = ? AND ID_QV = ?"), {rok, okres, c.czlonek}) == 0)
                st.s.DodajJednostke(c.czlonek, rok, okres);
            const int p = rb30::Plan(st.s, c.czlonek, rok, okres, 0, QString::fromLatin1(c.symbol), QString::fromLatin1(c.dzial),
                                     QString::fromLatin1(c.rozdzial), kTyp);
            const int w = rb30::Wersja(st.s, c.czlonek, rok, okres, p, true, 0, kTyp);
            testdb::insertRow(baza, QStringLiteral("QVRB34"),
                              {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "CZESC", "SYMBOL", "STATUS", "KOD", "DZIAL", "ROZDZIAL", "PAR",
                               "R1", "R4", "PAR4"},
                              {w, c.czlonek, magazyn::kIdVek, rok, okres, QStringLiteral("1"), QString::fromLatin1(c.symbol), QStringLiteral("0"),
                               QStringLiteral("G"), QString::fromLatin1(c.dzial), QString::fromLatin1(c.rozdzial), QStringLiteral("069"), c.r1, 0,
                               QStringLiteral("0")});
        }
        for (int czlonek : {11, 12})
            testdb::insertRow(baza, QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ROK", "OKRES", "ID_VEK"},
                              {kIdQv, czlonek, rok, okres, magazyn::kIdVek});
        const int podtyp = rb30::Plan(st.s, kIdQv, rok, okres, 0, QStringLiteral("1"), dzial, QStringLiteral("90019"), kTyp);
        rb30::Wersja(st.s, kIdQv, rok, okres, podtyp, true, 0, kTyp);
        QStringList naEkranie;
        QVERIFY(oknatest::WOknie<TfrmInpRB34QV>(
            [&](TfrmInpRB34QV* f) {
                naEkranie = WierszeRozdzialow(f->TblA);
                f->ZapiszPrzyZamknieciu = false;
                f->UstawZmiany(false);
            },
            [podtyp] { OtworzInpRB34(false, podtyp, 0); }));
        QVERIFY(st.Komunikaty().contains(QStringLiteral("Sprawozdanie zbiorcze - czy przeliczyć?")));
        naEkranie.sort();
        QCOMPARE(naEkranie.join(u';'), wiersze.join(u';'));
    }

    // Last, as its Firebird row takes the suite's workstation to that mode.
    // Two rows of one chapter: the chapter counts once by the regulation, on both rows by the
    // ministry's system; three clicks from "sumy nie liczone" pass both modes and come back,
    // leaving SUMY_ROZP "1", stored with the rows and their chapter.
    void sumsModes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("firebird") << QStringLiteral("firebird");
    }
    void sumsModes()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Raport r(QStringLiteral("11"), QStringLiteral("4"), QStringLiteral("0"), true, engine);
        r.Wiersz("G", "069", 10, 10, "0");
        r.Wiersz("G", "083", 5, 5, "0");
        QStringList podpisy, numery;
        QString wPamieci;
        QVERIFY(r.WOknie([&](TfrmInpRB34QV* f) {
            // From the stored state (AUTOSUM on) to not computed, a known start.
            for (int i = 0; i < 3 && f->AutoSum; ++i)
                f->btnSumy->click();
            for (int i = 0; i < 3; ++i) {
                podpisy << f->btnSumy->text();
                f->btnSumy->click();
                numery << f->editH->text();
            }
            podpisy << f->btnSumy->text();
            wPamieci = ParametrWPamieci(f);
            f->ZapiszWszystko();
        }));
        QCOMPARE(podpisy, (QStringList{"sumy nie liczone", "sumy według bestii", "sumy według rozp", "sumy nie liczone"}));
        QCOMPARE(numery.mid(0, 2), (QStringList{"183358", "92439"}));
        QCOMPARE(wPamieci, QStringLiteral("1"));
        QCOMPARE(r.WartoscParametru(), QStringLiteral("1"));
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'H' AND PAR = '92439' AND R1 = 15")), 1);
        QCOMPARE(r.Ile(QStringLiteral("KOD = 'G' AND DZIAL = '900' AND ROZDZIAL = '90019'")), 2);
    }

    // After the Firebird row above, on its workstation: the server refuses 8 digits in a PAR of 7,
    // so the save passes only once the step has widened QVRB34 (and BUF_QVRB34) in place.
    void wideControlNumberFirebird()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        try {
            SzerokaLiczbaKontrolna(QStringLiteral("firebird"), true, QStringLiteral("2"));
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
};

} // namespace rb34test

using rb34test::TestRb34Form;
TERAVO_TEST_MAIN(TestRb34Form, Widgets);
#include "tst_rb34_form.moc"
