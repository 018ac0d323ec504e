// The mapping of the unit balance positions to the consolidated ones on real databases of both
// storage modes: the dictionary's default pairs written at OK, assigning, the stored pairs written
// back, a failed write that leaves BILMAP whole, the tracking between the grids and the printout.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"
#include "TekstPdf.h"
#include "TestDatabases.h"

#include "reports/balance/mapping/dmBilMapQV.h"
#include "reports/balance/mapping/fmBilMapQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace bilmaptest {

constexpr int kIdVek = 1;
const QString kRok = QStringLiteral("11");

// The year's end of 2011: three unit positions (one a sub-position of unit 5, one closed before
// the period), two consolidated ones, the dictionary's pairs, and stored pairs of this year and of
// the year before.
struct Mapowanie {
    StanowiskoImportu s;
    db::Connection* baza;
    int a1 = 0, a2 = 0, wlasna = 0, zamknieta = 0, s1 = 0, s2 = 0;

    explicit Mapowanie(const QString& engine) : s(engine), baza(s.modul->DB_QV())
    {
        s.UstawOkres(kRok, QStringLiteral("4"));
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(kIdVek);
        m.Post();
        for (const char* t : {"QVBILPOZ", "BILPOZ", "BILMAP", "S_BilansMap", "QVDOP"})
            baza->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        a1 = Pozycja("QVBILPOZ", 0, "I. Wartości niematerialne i prawne", 200, QDate(2000, 1, 1));
        a2 = Pozycja("QVBILPOZ", 0, "II. Rzeczowe aktywa trwałe", 300, QDate(2000, 1, 1));
        wlasna = Pozycja("QVBILPOZ", 5, "Licencje szkoły", 201, QDate(2011, 1, 1));
        zamknieta = Pozycja("QVBILPOZ", 0, "Zamknięta w połowie roku", 400, QDate(2000, 1, 1), QDate(2011, 6, 30));
        s1 = Pozycja("BILPOZ", -1, "A. Aktywa trwałe razem", 100, QDate(2000, 1, 1));
        s2 = Pozycja("BILPOZ", -1, "B. Aktywa obrotowe razem", 200, QDate(2000, 1, 1));
        for (const auto& [p1, p2, czesc] : {std::tuple{a1, s1, 100.0}, std::tuple{a2, s1, 50.0}, std::tuple{zamknieta, s2, 100.0}})
            baza->exec(QStringLiteral("INSERT INTO S_BilansMap (POLE1, POLE2, CZESC) VALUES (?, ?, ?)"), {p1, p2, czesc});
        PrzywrocPary();
        baza->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, DPOCZ, DKON) VALUES (5, ?, 0, 'Szkoła Podstawowa nr 5', ?, ?)"),
                   {kIdVek, QDate(2000, 1, 1), QDate(2080, 12, 31)});
    }

    // The stored pairs, one of this year and one of the year before.
    void PrzywrocPary()
    {
        baza->exec(QStringLiteral("DELETE FROM BILMAP"));
        for (const auto& [rok, p1, p2] : {std::tuple{kRok, a2, s2}, std::tuple{QStringLiteral("10"), a1, s2}})
            baza->exec(QStringLiteral("INSERT INTO BILMAP (ID_VEK, ID_QV, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC) VALUES (?, 0, ?, '4', 0, ?, ?, 75)"),
                       {kIdVek, rok, p1, p2});
    }

    // A position of the unit tree (QVBILPOZ, idQv >= 0) or of the consolidated one (BILPOZ); its key.
    int Pozycja(const char* tabela, int idQv, const char* nazwa, int kolej, const QDate& dpocz, const QDate& dkon = QDate(2080, 12, 31))
    {
        const bool jednostki = idQv >= 0;
        db::Transaction t(baza, db::Transaction::JoinRunning);
        QSqlQuery q = baza->exec(QStringLiteral("INSERT INTO %1 (ID_VEK, %2ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, "
                                                "TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES (?, %3?, '4', 0, 'A', ?, 'T', 'T', ?, 0, ?, "
                                                "?, ?, 'B', 'T', 1) RETURNING ID_BILPOZ")
                                     .arg(QLatin1String(tabela), jednostki ? QStringLiteral("ID_QV, ") : QString(),
                                          jednostki ? QStringLiteral("%1, ").arg(idQv) : QString()),
                                 {kIdVek, kRok, QString::fromUtf8(nazwa), kolej, jednostki ? QStringLiteral("BILJ") : QStringLiteral("BILS"), dpocz, dkon});
        q.next();
        const int id = q.value(0).toInt();
        q.finish();
        t.commit();
        return id;
    }

    // BILMAP: ROK|ID_QV|POLE1|POLE2|CZESC, sorted.
    QStringList Pary() const
    {
        QSqlQuery q = baza->exec(QStringLiteral("SELECT ROK, ID_QV, POLE1, POLE2, CZESC, OKRES, OKRES2, ID_VEK FROM BILMAP"));
        QStringList w;
        while (q.next()) {
            QStringList p;
            for (int i = 0; i < 8; ++i)
                p << q.value(i).toString();
            w << p.join(QLatin1Char('|'));
        }
        w.sort();
        return w;
    }
    QString Para(const QString& rok, int idQv, int p1, int p2, const QString& czesc) const
    {
        return QStringList{rok, QString::number(idQv), QString::number(p1), QString::number(p2), czesc, QStringLiteral("4"), QStringLiteral("0"),
                           QString::number(kIdVek)}
            .join(QLatin1Char('|'));
    }
};

// The module as the opener leaves it before showing the window.
std::unique_ptr<TdtmBilMapQV> Modul()
{
    auto m = std::make_unique<TdtmBilMapQV>();
    m->FRok = kRok;
    m->FIdVek = kIdVek;
    m->WczytajDane();
    return m;
}

class TestBalanceMapping : public QObject {
    Q_OBJECT

private slots:
    // Every behaviour on one database per storage mode, the stored pairs set anew for each group;
    // the refused write last, as its trigger stays.
    void mapping_data() { testdb::addEngineRows(); }
    void mapping()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Mapowanie f(engine);
        for (void (TestBalanceMapping::*grupa)(Mapowanie&) :
             {&TestBalanceMapping::OtwarcieIOK, &TestBalanceMapping::SledzenieIWydruk, &TestBalanceMapping::PrzypisanieIZapis}) {
            (this->*grupa)(f);
            if (QTest::currentTestFailed())
                return;
        }
    }



private:
    // Open, then OK: the year's pairs are the dictionary's, common, with their shares; other years
    // keep theirs. Anuluj answered No writes nothing.
    void OtwarcieIOK(Mapowanie& f)
    {
        f.PrzywrocPary();
        ScriptedResponder odp;
        const QStringList przed = f.Pary();
        odp.queue(mrNie);
        QTimer::singleShot(0, [] {
            auto* okno = qobject_cast<TfrmBilMapQV*>(QApplication::activeModalWidget());
            QVERIFY(okno);
            okno->btnAnuluj->click();
        });
        QVERIFY(!OtworzBilMap());
        QCOMPARE(f.Pary(), przed);

        QTimer::singleShot(0, [] {
            auto* okno = qobject_cast<TfrmBilMapQV*>(QApplication::activeModalWidget());
            QVERIFY(okno);
            okno->btnOK->click();
        });
        QVERIFY(OtworzBilMap());
        QStringList oczekiwane{f.Para(kRok, 0, f.a1, f.s1, QStringLiteral("100")), f.Para(kRok, 0, f.a2, f.s1, QStringLiteral("50")),
                               f.Para(kRok, 0, f.zamknieta, f.s2, QStringLiteral("100")),
                               f.Para(QStringLiteral("10"), 0, f.a1, f.s2, QStringLiteral("75"))};
        oczekiwane.sort();
        QCOMPARE(f.Pary(), oczekiwane);
        QCOMPARE(odp.count(), 1);
        }

    // Moving in the unit grid collects the consolidated positions paired with the row and
    // highlights them while the unit grid has the focus; the printout names the year, the unit of
    // each pair and "Wszystkie" for a common one.
    void SledzenieIWydruk(Mapowanie& f)
    {
        f.PrzywrocPary();
        ScriptedResponder odp;
        auto m = Modul();
        QVERIFY(m->memBilMapQV->Locate(QStringLiteral("ID_BILPOZ"), f.wlasna));
        QVERIFY(m->memBilMapSkons->Locate(QStringLiteral("ID_BILPOZ"), f.s2));
        m->Przypisz();
        m->memBilMapSkons->Locate(QStringLiteral("ID_BILPOZ"), f.s1);
        m->Przypisz();
        TfrmBilMapQV okno(*m);
        okno.show();
        QApplication::setActiveWindow(&okno);
        okno.dbgQV->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return okno.dbgQV->hasFocus(); }));
        m->memBilMapQV->Locate(QStringLiteral("ID_BILPOZ"), f.a1);
        QCOMPARE(m->FPowiazaneSkons, QStringList{QString::number(f.s1)});
        m->memBilMapQV->Locate(QStringLiteral("ID_BILPOZ"), f.wlasna);
        QStringList powiazane = m->FPowiazaneSkons;
        powiazane.sort();
        QStringList oczekiwane{QString::number(f.s1), QString::number(f.s2)};
        oczekiwane.sort();
        QCOMPARE(powiazane, oczekiwane);
        for (int w = 0; w < m->memBilMapSkons->RecordCount(); ++w)
            QVERIFY(okno.PodswietlSkons(w));
        // Blocked tracking on the unit side: only the consolidated grid's own row stays marked.
        okno.chkBlokujQV->setChecked(true);
        QVERIFY(okno.FRecNoSkons > 0);
        for (int w = 0; w < m->memBilMapSkons->RecordCount(); ++w)
            QCOMPARE(okno.PodswietlSkons(w), w == okno.FRecNoSkons - 1);
        okno.chkBlokujQV->setChecked(false);

        QVERIFY(m->frBilMapQV());
        const QString tekst = testpdf::TekstPdf(*m->frBilMapQV());
        for (const QString& s : {QStringLiteral("Uzgadnianie sum"), QStringLiteral("za rok 2011"), QStringLiteral("Wszystkie"),
                                 QStringLiteral("Szkoła Podstawowa nr 5"), QStringLiteral("Licencje szkoły"), QStringLiteral("B. Aktywa obrotowe razem")})
            QVERIFY2(tekst.contains(s), qPrintable(s + QStringLiteral(" in:\n") + tekst));
        }

    // Assigning: a new pair carries the unit position's ID_QV and 100, the same pair twice is one;
    // "Pobierz aktualne" then a write leaves the stored pairs as they were; a write failing after
    // the year's pairs were deleted leaves BILMAP whole.
    void PrzypisanieIZapis(Mapowanie& f)
    {
        f.PrzywrocPary();
        ScriptedResponder odp;
        auto m = Modul();
        // A position closed before the period's end is not offered.
        QVERIFY(!m->memBilMapQV->Locate(QStringLiteral("ID_BILPOZ"), f.zamknieta));
        QVERIFY(m->memBilMapQV->Locate(QStringLiteral("ID_BILPOZ"), f.wlasna));
        QVERIFY(m->memBilMapSkons->Locate(QStringLiteral("ID_BILPOZ"), f.s2));
        QVERIFY(m->Przypisz());
        QVERIFY(!m->Przypisz());
        QCOMPARE(m->memBilMap->RecordCount(), 4);
        QVERIFY(m->memBilMap->Locate(QStringLiteral("POLE1;POLE2"), QVariantList{f.wlasna, f.s2}));
        QCOMPARE(m->memBilMap->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 5);
        QCOMPARE(m->memBilMap->FieldByName(QStringLiteral("CZESC")).AsFloat(), 100.0);
        QCOMPARE(m->memBilMap->FieldByName(QStringLiteral("Nazwa1")).AsString(), QStringLiteral("Licencje szkoły"));
        // The pair of a position not valid over the period keeps an empty name.
        QVERIFY(m->memBilMap->Locate(QStringLiteral("POLE1"), f.zamknieta));
        QCOMPARE(m->memBilMap->FieldByName(QStringLiteral("Nazwa1")).AsString(), QString());
        QVERIFY(m->Zapisz());
        QCOMPARE(f.Pary().filter(QStringLiteral("|5|")), QStringList{f.Para(kRok, 5, f.wlasna, f.s2, QStringLiteral("100"))});

        const QStringList zapisane = f.Pary();
        m->PobierzAktualne();
        QCOMPARE(m->memBilMap->RecordCount(), 4);
        QVERIFY(m->Zapisz());
        QCOMPARE(f.Pary(), zapisane);

        // Every insert refused: the delete before it is undone with the rest.
        if (f.baza->isServer()) {
            f.baza->exec(QStringLiteral("CREATE EXCEPTION E_ODMOWA_MAP 'odmowa'"));
            f.baza->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA_MAP FOR BILMAP BEFORE INSERT AS BEGIN EXCEPTION E_ODMOWA_MAP; END"));
        } else {
            f.baza->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA_MAP BEFORE INSERT ON BILMAP BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
        }
        m->WczytajZeSlownika();
        odp.clear();
        QVERIFY(!m->Zapisz());
        QVERIFY(!f.baza->inTransaction());
        QCOMPARE(f.Pary(), zapisane);
        QCOMPARE(odp.count(), 1);
        }
};

} // namespace bilmaptest

using bilmaptest::TestBalanceMapping;
TERAVO_TEST_MAIN(TestBalanceMapping, Widgets);
#include "tst_balance_mapping.moc"
