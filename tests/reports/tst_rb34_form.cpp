// The Rb-34 window over stored reports: the control numbers in both sums modes, the three-state sums
// button and its SUMY_ROZP, the two kinds of report and the lock of chapter reports, the chapter
// columns of the rows, and the chapter summary filled from the chapter reports.

#include "TestMain.h"
#include "OknaTestowe.h"
#include "Rb3xStanowisko.h"
#include "Rb30Testowe.h"
#include "ScriptedFileChooser.h"
#include "../platform/xlsx/Openpyxl.h"

#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb33_34/FrmInpRB34QV.h"

#include "core/services/BramkiOkresow.h"

#include "platform/db/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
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
        testdb::insertRow(st.s.Baza(), QStringLiteral("QVRB34"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "CZESC", "SYMBOL", "STATUS", "KOD", "DZIAL", "ROZDZIAL", "PAR", "R1",
                           "R4", "PAR4"},
                          {id ? id : idSpraw, kIdQv, magazyn::kIdVek, rok, okres, QStringLiteral("1"), QString::fromLatin1(symbol),
                           QStringLiteral("0"), QString::fromLatin1(kod), QStringLiteral("900"), QStringLiteral("90019"),
                           QString::fromLatin1(par), r1, r4, QStringLiteral("0")});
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
};

} // namespace rb34test

using rb34test::TestRb34Form;
TERAVO_TEST_MAIN(TestRb34Form, Widgets);
#include "tst_rb34_form.moc"
