// The Rb-27ZZ window over stored reports: the chapters' control numbers and sums, the dział sums of
// the supplementary data A and B, what a load skips and a save writes (and what a failure leaves),
// manual sums, the period's gates, the group report summed from its members of the same budget part.

#include "TestMain.h"
#include "LogCapture.h"
#include "NaglowkiNadKolumnami.h"
#include "OknaTestowe.h"
#include "OdmowaZapisu.h"
#include "TekstPdf.h"
#include "ScriptedFileChooser.h"
#include "../platform/xlsx/Openpyxl.h"
#include "Rb30Testowe.h"

#include "reports/income_expenditure/SiatkaKlasyfikacji.h"
#include "reports/rb3x/RejestracjaRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb50_zz_debt_unz/RejestracjaRb50ZzDlugUnz.h"
#include "reports/rb50_zz_debt_unz/rb27zz/FrmInpRBZZQV.h"
#include "reports/rb50_zz_debt_unz/rb27zz/InpRBZZQVdm.h"
#include "reports/rb50_zz_debt_unz/rb27zz/PomocnikiRBZZ.h"
#include "reports/rb50_zz_debt_unz/rb27zz/WydrukRBZZ.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "schema/everystart/SzerokoscRozdzialuRbzz.h"
#include "schema/ladder/PrzebudowaTabeli.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "core/errors/Wyjatki.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTest>

namespace rbzztest {

using magazyn::kIdQv;
using magazyn::kIdVek;

const QString kCzesc = QStringLiteral("85");

// A stored row of QVRBZZ: "STATUS DZIAL ROZDZIAL PAR PAR4" ("-" an empty PAR4), R1 and R2, the
// other amounts 1.
void Wiersz(magazyn::Stanowisko& s, int idSpraw, int idQv, const QString& rok, const QString& okres, const QString& kod, double r1,
            double r2, const QString& czesc = kCzesc)
{
    const QStringList k = kod.split(u' ');
    testdb::insertRow(s.Baza(), QStringLiteral("QVRBZZ"),
                      {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "CZESC", "STATUS", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1", "R2", "R4",
                       "R11", "R12", "R10", "R5", "R6"},
                      {idSpraw, idQv, kIdVek, rok, okres, czesc, k[0], k[1], k[2], k[3], k[4] == QLatin1String("-") ? QVariant() : QVariant(k[4]),
                       r1, r2, 1, 1, 1, 1, 1, 1});
}

// A stored supplementary row: "DU STATUS DZIAL ROZDZIAL" ("-" an empty field), R2, R5 and R6.
void WierszDU(magazyn::Stanowisko& s, int idSpraw, int idQv, const QString& rok, const QString& okres, const QString& kod, double r2,
              double r5, double r6, const QString& czesc = kCzesc)
{
    QStringList k = kod.split(u' ');
    QVariantList w;
    for (const QString& p : k)
        w << (p == QLatin1String("-") ? QVariant() : QVariant(p));
    testdb::insertRow(s.Baza(), QStringLiteral("QVRBZZDU"),
                      {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "CZESC", "DU", "STATUS", "DZIAL", "ROZDZIAL", "R2", "R5", "R6"},
                      {idSpraw, idQv, kIdVek, rok, okres, czesc, w[0], w[1], w[2], w[3], r2, r5, r6});
}

// The unit's Rb-27ZZ of budget part 85 in a period.
struct OknoRBZZ : oknatest::StanowiskoOkna {
    QString rok, okres;
    int podtyp = 0;
    int idSpraw = 0;

    explicit OknoRBZZ(const QString& engine, const QString& r = QStringLiteral("11"), const QString& o = QStringLiteral("1"),
                      const QString& autoSum = QStringLiteral("T"))
        : StanowiskoOkna(engine, QStringLiteral("RBZZ")), rok(r), okres(o)
    {
        if (rok != QLatin1String("11") || okres != QLatin1String("1"))
            oknatest::UstawOkres(s, rok, okres);
        podtyp = rb30::Plan(s, kIdQv, rok, okres, 0, kCzesc, QStringLiteral("010"), QStringLiteral("01095"), QStringLiteral("RBZZ"));
        idSpraw = rb30::Wersja(s, kIdQv, rok, okres, podtyp, true, 0, QStringLiteral("RBZZ"));
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET AUTOSUM = ? WHERE IDSPRAW = ?"), {autoSum, idSpraw});
    }
    void Dodaj(const char* kod, double r1 = 0, double r2 = 0) { Wiersz(s, idSpraw, kIdQv, rok, okres, QString::fromLatin1(kod), r1, r2); }
    void DodajDU(const char* kod, double r2 = 0, double r5 = 0, double r6 = 0)
    {
        WierszDU(s, idSpraw, kIdQv, rok, okres, QString::fromLatin1(kod), r2, r5, r6);
    }
    bool WOknie(const std::function<void(TfrmInpRBZZQV*)>& akcja)
    {
        const int p = podtyp;
        return oknatest::WOknie<TfrmInpRBZZQV>(akcja, [p] { OtworzInpRBZZ(false, p, 0); });
    }
    // Opens, runs `akcja`, closes as the clerk does (the final save).
    bool ZamknijPo(const std::function<void(TfrmInpRBZZQV*)>& akcja, bool* otwarte = nullptr)
    {
        return WOknie([&](TfrmInpRBZZQV* f) {
            akcja(f);
            f->accept();
            if (otwarte)
                *otwarte = f->isVisible();
        });
    }
    // "STATUS DZIAL ROZDZIAL PAR PAR4 R1 R2" of QVRBZZ in the order written.
    QStringList Zapisane(int id = 0) const
    {
        return testdb::rows(s.Baza(), QStringLiteral("SELECT STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R1, R2 FROM QVRBZZ WHERE IDSPRAW = ? ORDER BY IDD"),
                            {id ? id : idSpraw});
    }
    // "DU STATUS DZIAL ROZDZIAL R2 R5 R6" of QVRBZZDU in the order written.
    QStringList ZapisaneDU(int id = 0) const
    {
        return testdb::rows(s.Baza(),
                            QStringLiteral("SELECT DU, STATUS, DZIAL, ROZDZIAL, R2, R5, R6 FROM QVRBZZDU WHERE IDSPRAW = ? ORDER BY IDD"),
                            {id ? id : idSpraw});
    }
};

// The chapter row of the current main row: "PAR R1 R2 | APAR AR1 AR2".
QString Kontrolny(TfrmInpRBZZQV* f)
{
    db::MemTable* t = f->InpRBZZSUM;
    if (t->IsEmpty())
        return QStringLiteral("brak");
    auto p = [t](const char* n) { return t->FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
    return QStringLiteral("%1 %2 %3 | %4 %5 %6").arg(p("PAR"), p("R1"), p("R2"), p("APAR"), p("AR1"), p("AR2"));
}

// The dział sum rows of a part: "DZIAL ROZDZIAL AROZDZIAL R2 R5 R6" each (the stored figures, then
// the computed control number).
QStringList SumyDzialow(QChar czesc)
{
    db::MemTable* t = dtmInpRBZZQV->TabelaSum(czesc);
    t->SetMasterSource(nullptr, QString(), QString());
    QStringList w;
    for (int r = 0; r < t->RecordCount(); ++r) {
        QStringList k;
        for (const char* p : {"DZIAL", "ROZDZIAL", "AROZDZIAL", "R2", "R5", "R6"})
            k << t->valueAt(r, t->fieldIndex(QString::fromLatin1(p))).toString().trimmed();
        w << k.join(u' ');
    }
    t->SetMasterSource(dtmInpRBZZQV->Tabela(czesc), QStringLiteral("DZIAL"), QStringLiteral("DZIAL"));
    return w;
}

class TestRbzzForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZarejestrujRb3x();
        ZarejestrujRb50ZzDlugUnz();
    }

    // The control number: DZIAL + ROZDZIAL + each row's paragraph with its fourth digit (from
    // "04"), or the paragraph alone before; sorting by paragraph changes no figure.
    void controlNumber_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("kontrolny");
        QTest::newRow("2011") << "11" << "1" << "2905 3 5 | 2905 3 5";
        QTest::newRow("2003") << "03" << "4" << "1285 3 5 | 1285 3 5";
    }
    void controlNumber()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QString, kontrolny);
        OknoRBZZ o(QStringLiteral("sqlite"), rok, okres);
        const bool czwarta = rok.toInt() >= 4;
        o.Dodaj(czwarta ? "0 010 01095 097 0" : "0 010 01095 097 -", 1, 2);
        o.Dodaj(czwarta ? "0 010 01095 083 0" : "0 010 01095 083 -", 2, 3);
        QString poOtwarciu, poSortowaniu;
        bool kolumnaCzwartej = true;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            kolumnaCzwartej = f->GridPD->column(3).visible;
            f->InpRBZZ->First();
            poOtwarciu = Kontrolny(f);
            f->BtnSortPClick();
            f->LiczSumy();
            f->InpRBZZ->First();
            poSortowaniu = Kontrolny(f);
        }));
        QCOMPARE(kolumnaCzwartej, czwarta);
        QCOMPARE(poOtwarciu, kontrolny);
        QCOMPARE(poSortowaniu, kontrolny);
    }

    // Row checks of the main grid: "97" padded to "097" by the cell check; from "04" an empty
    // fourth digit refuses the post and marks the posting error.
    void rowChecks()
    {
        OknoRBZZ o(QStringLiteral("sqlite"));
        o.Dodaj("0 010 01095 083 0", 1, 1);
        QString paragraf;
        bool odmowa = false, blad = false;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            f->InpRBZZ->First();
            f->InpRBZZ->Edit();
            f->InpRBZZ->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("97"));
            f->GridPD->setSelectedIndex(2);
            f->Siatka->SprawdzPodzialke(false);
            paragraf = f->InpRBZZ->FieldByName(QStringLiteral("PAR")).AsString();
            f->RXLook1->hide();
            f->RXLook2->hide();
            f->InpRBZZ->FieldByName(QStringLiteral("PAR4")).Clear();
            f->GridPD->setSelectedIndex(5);
            try {
                f->InpRBZZ->Post();
            } catch (...) {
            }
            odmowa = f->InpRBZZ->State() != db::DataSetState::Browse;
            blad = f->BladZapisu;
            f->InpRBZZ->Cancel();
        }));
        QCOMPARE(paragraf, QStringLiteral("097"));
        QVERIFY(odmowa);
        QVERIFY(blad);
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw")));
    }

    // Manual sums: typed figures survive recomputation beside the computed ones; a new chapter
    // starts at "0" and zero; Yes to the switch's question puts the computed ones in every chapter.
    void manualSums()
    {
        OknoRBZZ o(QStringLiteral("sqlite"), QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("N"));
        o.Dodaj("1 010 01095 111 -", 7, 8);
        o.Dodaj("0 010 01095 097 0", 1, 2);
        o.Dodaj("0 700 70005 083 0", 2, 2);
        QString poOtwarciu, nowy, poZgodzie, drugiPoZgodzie;
        bool panel = false;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            panel = f->Panel6->isVisibleTo(f);
            f->InpRBZZ->First();
            f->LiczSumy();
            poOtwarciu = Kontrolny(f);
            f->InpRBZZ->Last();
            nowy = Kontrolny(f);
            o.odp.queue(mrTak);
            f->RxSwitch1->setChecked(false);
            f->InpRBZZ->First();
            poZgodzie = Kontrolny(f);
            f->InpRBZZ->Last();
            drugiPoZgodzie = Kontrolny(f);
        }));
        QVERIFY(panel);
        QCOMPARE(poOtwarciu, QStringLiteral("111 7 8 | 2075 1 2"));
        QCOMPARE(nowy, QStringLiteral("0 0 0 | 71535 2 2"));
        QCOMPARE(poZgodzie, QStringLiteral("2075 1 2 | 2075 1 2"));
        QCOMPARE(drugiPoZgodzie, QStringLiteral("71535 2 2 | 71535 2 2"));
    }

    // The dział sums of A and B from stored rows: 010 with 01008 and 01095 is 2113, 700 with 70005
    // and 70095 is 140800 (six digits, stored and read back); rows of part C or of no status are
    // left out once reported and are still stored after a save; each dział's sum row is written
    // first, a dział without rows keeps none, a part without rows writes nothing, two stored sum
    // rows of a dział come back as one.
    void supplementary_data() { testdb::addEngineRows(); }
    void supplementary()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoRBZZ o(engine);
        LogCapture log;
        o.Dodaj("0 010 01095 097 0", 1, 1);
        o.DodajDU("A 1 010 99");
        o.DodajDU("A 1 010 98");
        o.DodajDU("A 0 010 01008", 1.10, 2, 3);
        o.DodajDU("A 0 010 01095", 0.20, 1, 1);
        o.DodajDU("A 0 700 70005", 5, 0, 0);
        o.DodajDU("A 0 700 70095", 5, 0, 0);
        o.DodajDU("B 0 600 60016", 4, 4, 4);
        o.DodajDU("C 0 010 01008", 9, 9, 9);
        o.DodajDU("A - 010 01095", 8, 8, 8);
        QStringList sumyA;
        QVERIFY(o.ZamknijPo([&](TfrmInpRBZZQV* f) {
            sumyA = SumyDzialow(u'A');
            // With TERAVO_ZRZUTY naming a folder, tab 2 with its two działy is saved there.
            if (const QString katalog = qEnvironmentVariable("TERAVO_ZRZUTY"); !katalog.isEmpty() && engine == QLatin1String("sqlite")) {
                f->resize(1100, 720);
                f->PC->setCurrentIndex(1);
                dtmInpRBZZQV->mtbDUA->Last();
                QCoreApplication::processEvents();
                f->grab().save(katalog + QStringLiteral("/77-rbzz-dane-uzupelniajace-a.png"));
                dtmInpRBZZQV->mtbDUA->First();
            }
            // Every row of B's only dział deleted: B writes nothing.
            dtmInpRBZZQV->mtbDUB->First();
            dtmInpRBZZQV->mtbDUB->Delete();
            f->UstawZmiany(true);
        }));
        QCOMPARE(sumyA.join(u'|'), QStringLiteral("010 2113 2113 1.3 3 4|010 98  0 0 0|700 140800 140800 10 0 0"));
        const QString komunikat = QStringLiteral("Błąd w trakcie wczytywania danych - znaleziono nie uporządkowane dane uzupełniające.");
        QCOMPARE(log.log().count(komunikat), 1);
        QVERIFY(log.log().contains(QStringLiteral("TdtmInpRBZZ.WczytajRBZZdu")));
        const QStringList oczekiwane{"A/1/010/2113/1.3/3/4", "A/0/010/01008/1.1/2/3", "A/0/010/01095/0.2/1/1", "A/1/700/140800/10/0/0",
                                     "A/0/700/70005/5/0/0",  "A/0/700/70095/5/0/0",    "C/0/010/01008/9/9/9", "A/null/010/01095/8/8/8"};
        QCOMPARE(o.ZapisaneDU(), oczekiwane);
        // Read back: the six digits come back whole.
        QStringList ponownie;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV*) { ponownie = SumyDzialow(u'A'); }));
        QCOMPARE(ponownie.join(u'|'), QStringLiteral("010 2113 2113 1.3 3 4|700 140800 140800 10 0 0"));
    }

    // An older database whose QVRBZZDU.ROZDZIAL holds 5 characters: the start's step widens it to
    // 10 with its rows and its place among the columns, a second run changes nothing, and the
    // six-digit control number of dział 700 is then stored and read back.
    void olderDatabase_data() { testdb::addEngineRows(); }
    void olderDatabase()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoRBZZ o(engine);
        db::Connection* baza = o.s.Baza();
        const QString t = QStringLiteral("QVRBZZDU");
        const QStringList kolumny = baza->columns(t);
        auto szerokosc = [&] {
            if (baza->isServer())
                return testdb::value(baza, QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                                                          "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'QVRBZZDU' "
                                                          "AND RF.RDB$FIELD_NAME = 'ROZDZIAL'"))
                    .toInt();
            for (const KolumnaSqlite& k : KolumnyTabeliSqlite(baza, t))
                if (k.nazwa.compare(QLatin1String("ROZDZIAL"), Qt::CaseInsensitive) == 0)
                    return k.typ.section(u'(', 1).section(u')', 0, 0).toInt();
            return 0;
        };
        // The older layout: 5 characters, the column in its place.
        if (baza->isServer()) {
            const int miejsce = int(kolumny.indexOf(QStringLiteral("ROZDZIAL"), 0)) + 1;
            baza->exec(QStringLiteral("ALTER TABLE QVRBZZDU DROP ROZDZIAL"));
            baza->exec(QStringLiteral("ALTER TABLE QVRBZZDU ADD ROZDZIAL VARCHAR(5)"));
            baza->exec(QStringLiteral("ALTER TABLE QVRBZZDU ALTER ROZDZIAL POSITION %1").arg(miejsce));
        } else {
            QList<KolumnaSqlite> k = KolumnyTabeliSqlite(baza, t);
            for (KolumnaSqlite& kol : k)
                if (kol.nazwa.compare(QLatin1String("ROZDZIAL"), Qt::CaseInsensitive) == 0)
                    kol.typ = QStringLiteral("VARCHAR(5)");
            PrzebudujTabeleSqlite(baza, t, k);
        }
        QCOMPARE(szerokosc(), 5);
        o.DodajDU("A 0 700 70005", 5, 0, 0);
        o.DodajDU("A 0 700 70095", 5, 0, 0);
        PoszerzRozdzialTabeli(baza, t);
        PoszerzRozdzialTabeli(baza, t);
        QCOMPARE(szerokosc(), 10);
        QCOMPARE(baza->columns(t), kolumny);
        QCOMPARE(o.ZapisaneDU(), (QStringList{"A/0/700/70005/5/0/0", "A/0/700/70095/5/0/0"}));
        QVERIFY(o.ZamknijPo([](TfrmInpRBZZQV* f) { f->UstawZmiany(true); }));
        QCOMPARE(o.ZapisaneDU(), (QStringList{"A/1/700/140800/10/0/0", "A/0/700/70005/5/0/0", "A/0/700/70095/5/0/0"}));
    }

    // QVRBZZ: each chapter's control row once, before its rows, in chapter order whatever order is
    // shown; a failure injected after the deletes leaves both tables as stored and the window open
    // with the save's message, named after the save itself, and after the closing when the window
    // was being closed.
    void saving_data() { testdb::addEngineRows(); }
    void saving()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoRBZZ o(engine);
        LogCapture log;
        o.Dodaj("0 700 70005 083 0", 1, 2);
        o.Dodaj("0 010 01095 097 0", 3, 4);
        o.Dodaj("1 600 60016 1 -", 9, 9);
        o.DodajDU("A 0 010 01008", 1, 1, 1);
        QVERIFY(o.ZamknijPo([](TfrmInpRBZZQV* f) {
            f->BtnSortPClick();
            f->UstawZmiany(true);
        }));
        const QStringList oczekiwane{"1/010/01095/2075/null/3/4", "0/010/01095/097/0/3/4", "1/700/70005/71535/null/1/2",
                                     "0/700/70005/083/0/1/2"};
        QCOMPARE(o.Zapisane(), oczekiwane);
        const QStringList du = o.ZapisaneDU();
        QCOMPARE(du, (QStringList{"A/1/010/1018/1/1/1", "A/0/010/01008/1/1/1"}));

        odmowa::OdmowWstawiania(o.s.Baza(), QStringLiteral("QVRBZZDU"));
        o.odp.clear();
        bool otwarte = false, zmieniony = false;
        QString opisZapisu;
        QVERIFY(o.ZamknijPo(
            [&](TfrmInpRBZZQV* f) {
                f->InpRBZZ->First();
                f->InpRBZZ->Edit();
                f->InpRBZZ->FieldByName(QStringLiteral("R2")).SetAsFloat(77);
                f->InpRBZZ->Post();
                try {
                    f->ZapiszRBZZ(false);
                } catch (const EAbort&) {
                }
                opisZapisu = log.log();
                log.clear();
                f->accept();
                zmieniony = f->Zmieniony;
            },
            &otwarte));
        QVERIFY(otwarte);
        QVERIFY(zmieniony);
        QCOMPARE(o.Zapisane(), oczekiwane);
        QCOMPARE(o.ZapisaneDU(), du);
        QVERIFY2(opisZapisu.contains(QStringLiteral("TfrmInpRBZZQV.ZapiszRBZZ")), qPrintable(opisZapisu));
        QVERIFY2(!opisZapisu.contains(QStringLiteral("FormClose")), qPrintable(opisZapisu));
        const QString opis = log.log();
        QVERIFY2(opis.contains(QStringLiteral("TfrmInpRBZZ.FormClose")), qPrintable(opis));
        QVERIFY2(!opis.contains(QStringLiteral("ZapiszRBZZ")), qPrintable(opis));
        QVERIFY(opis.contains(QStringLiteral("Rb-ZZ - ")));
        QVERIFY(opis.contains(QStringLiteral("Błąd w trakcie zapisu danych!")));
        o.s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));
        if (o.s.serwer)
            o.s.Baza()->exec(QStringLiteral("DROP EXCEPTION E_ODMOWA"));
    }

    // Each chapter-and-section group is written after its own sum row, the two codes compared
    // apart: section "0|1" of chapter "8" and section "1" of chapter "8|0" are two groups.
    void sumRowPerChapterAndSection()
    {
        OknoRBZZ o(QStringLiteral("sqlite"));
        o.Dodaj("0 8 0|1 083 0", 1, 2);
        o.Dodaj("0 8|0 1 097 0", 3, 4);
        QVERIFY(o.ZamknijPo([](TfrmInpRBZZQV* f) { f->UstawZmiany(true); }));
        const QStringList zapisane = o.Zapisane();
        QCOMPARE(zapisane.size(), 4);
        QCOMPARE(zapisane.filter(QRegularExpression(QStringLiteral("^1/"))).size(), 2);
        QVERIFY2(zapisane[0].startsWith(QLatin1String("1/8/0|1/")) && zapisane[1] == QLatin1String("0/8/0|1/083/0/1/2") &&
                     zapisane[2].startsWith(QLatin1String("1/8|0/1/")) && zapisane[3] == QLatin1String("0/8|0/1/097/0/3/4"),
                 qPrintable(zapisane.join(u' ')));
    }

    // A stored report repeating a classification (after an import): the window shows the first
    // row of it, tells the clerk once which classifications repeat, and a save writes the repeated
    // rows back unchanged (a supplementary row repeating its part's dział and rozdział too), so
    // opening and saving loses no stored row.
    void repeatedClassification()
    {
        OknoRBZZ o(QStringLiteral("sqlite"));
        o.Dodaj("0 010 01095 097 0", 3, 4);
        o.Dodaj("0 010 01095 097 0", 5, 6);
        o.Dodaj("0 700 70005 083 0", 1, 2);
        o.Dodaj("0 010 01095 097 0", 7, 8);
        o.DodajDU("A 0 010 01008", 1, 1, 1);
        o.DodajDU("A 0 010 01008", 2, 2, 2);
        QVERIFY(o.ZamknijPo([](TfrmInpRBZZQV* f) {
            QCOMPARE(f->InpRBZZ->RecordCount(), 2);
            if (const QString katalog = qEnvironmentVariable("TERAVO_ZRZUTY"); !katalog.isEmpty()) {
                f->resize(1100, 720);
                QCoreApplication::processEvents();
                f->grab().save(katalog + QStringLiteral("/77d-rbzz-powtorzone-klasyfikacje.png"));
            }
            f->UstawZmiany(true);
        }));
        const QString komunikat = QStringLiteral("Sprawozdanie zawiera powtórzone klasyfikacje: 010 01095 0970. Powtórzone wiersze nie są "
                                                 "wyświetlane i zostaną zapisane bez zmian.");
        const QString opis = o.Komunikaty().join(u'\n');
        QVERIFY2(opis.count(komunikat) == 1, qPrintable(opis));
        QVERIFY2(!opis.contains(rbzz::kPowtorzona), qPrintable(opis));
        const QStringList zapisane = o.Zapisane();
        for (const char* w : {"0/010/01095/097/0/3/4", "0/010/01095/097/0/5/6", "0/010/01095/097/0/7/8", "0/700/70005/083/0/1/2"})
            QVERIFY2(zapisane.contains(QString::fromLatin1(w)), qPrintable(zapisane.join(u'|')));
        QCOMPARE(zapisane.size(), 6);
        // A supplementary row repeating its part's dział and rozdział is kept the same way.
        const QStringList du = o.ZapisaneDU();
        for (const char* w : {"A/0/010/01008/1/1/1", "A/0/010/01008/2/2/2"})
            QVERIFY2(du.contains(QString::fromLatin1(w)), qPrintable(du.join(u'|')));
    }

    // The supplementary grids refuse a second row of one dział and rozdział in a part, while
    // parts A and B may hold it.
    void supplementaryChecks()
    {
        OknoRBZZ o(QStringLiteral("sqlite"));
        o.DodajDU("A 0 010 01008", 1, 1, 1);
        o.DodajDU("B 0 010 01008", 1, 1, 1);
        int wierszyA = 0;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            f->PC->setCurrentIndex(1);
            db::MemTable* a = dtmInpRBZZQV->mtbDUA;
            a->Append();
            a->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("010"));
            a->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("01008"));
            try {
                a->Post();
            } catch (...) {
            }
            if (a->State() != db::DataSetState::Browse)
                a->Cancel();
            wierszyA = a->RecordCount();
        }));
        QCOMPARE(wierszyA, 1);
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!")));
    }

    // A typed dział missing from the list is told in the supplementary grid's own words; leaving
    // the grid on the bad row asks, and OK drops the inserted row.
    void supplementaryLeaving()
    {
        OknoRBZZ o(QStringLiteral("sqlite"));
        o.DodajDU("A 0 010 01008", 1, 1, 1);
        int wierszyA = 0;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            f->PC->setCurrentIndex(1);
            QCoreApplication::processEvents();
            db::MemTable* a = dtmInpRBZZQV->mtbDUA;
            a->Append();
            a->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("999"));
            f->GridPDA->setSelectedIndex(0);
            f->SiatkaA->SprawdzPodzialke(false);
            f->dblcDUA->hide();
            a->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("999"));
            o.odp.queue(mrOK);
            f->SiatkaA->GridExit(nullptr);
            wierszyA = a->RecordCount();
        }));
        QCOMPARE(wierszyA, 1);
        const QStringList k = o.Komunikaty();
        QVERIFY2(k.contains(QStringLiteral("Nie ma takiej klasyfikacji budżetowej.")), qPrintable(k.join(u'|')));
        QVERIFY(k.contains(QStringLiteral("Niepoprawna klasyfikacja budżetowa na bieżącej pozycji sprawozdania.\r\nCzy chcesz usunąć tą pozycję?")));
    }

    // The period's gates: tabs 2 and 3 from the period ending on 2006-06-01; column 7's caption of
    // the 2010 form; on the wizard path the form only shows.
    void gates_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("uzupelniajace");
        QTest::newRow("2006 Q1") << "06" << "1" << false;
        QTest::newRow("2011 Q1") << "11" << "1" << true;
    }
    void gates()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(bool, uzupelniajace);
        OknoRBZZ o(QStringLiteral("sqlite"), rok, okres);
        bool a = !uzupelniajace, b = !uzupelniajace;
        QString tytul, kolumna7;
        QStringList naglowki;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            a = f->PC->isTabVisible(1);
            b = f->PC->isTabVisible(2);
            tytul = f->windowTitle();
            kolumna7 = f->LblKolumna7->text();
            // The captions stand over their columns, also after the fourth digit's column is
            // hidden, an amount column widened and the grid scrolled sideways in a narrow window.
            f->resize(1100, 720);
            QCoreApplication::processEvents();
            naglowki << oknatest::NaglowkiPonadKolumnami(f, f->GridPD);
            // With TERAVO_ZRZUTY naming a folder, tab 1 with its captions is saved there.
            if (const QString katalog = qEnvironmentVariable("TERAVO_ZRZUTY"); !katalog.isEmpty() && uzupelniajace)
                f->grab().save(katalog + QStringLiteral("/77f-rbzz-naglowki-kolumn.png"));
            f->GridPD->setColumnVisible(3, false);
            f->GridPD->setColumnWidthPx(5, 160);
            f->resize(700, 600);
            QCoreApplication::processEvents();
            f->GridPD->scrollToPosition(120);
            naglowki << oknatest::NaglowkiPonadKolumnami(f, f->GridPD);
        }));
        QVERIFY2(naglowki.isEmpty(), qPrintable(naglowki.join(u'\n')));
        QCOMPARE(a, uzupelniajace);
        QCOMPARE(b, uzupelniajace);
        QVERIFY2(tytul.startsWith(QStringLiteral("Rb-ZZ - ")), qPrintable(tytul));
        if (uzupelniajace)
            QCOMPARE(kolumna7, QStringLiteral("potrącone\r\nna rzecz\r\njednostek ST"));
    }

    // The template by period and variant, every one of them in data/FRM.
    void templateNames_data()
    {
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("nazwa");
        QTest::newRow("2013-12-31") << "13" << "4" << "qv_frSprRBZZ_5";
        QTest::newRow("2014-03-31") << "14" << "1" << "qv_frSprRBZZ";
    }
    void templateNames()
    {
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QString, nazwa);
        magazyn::Stanowisko s(QStringLiteral("sqlite"));
        oknatest::UstawOkres(s, rok, okres);
        QCOMPARE(rbzz::NazwaSzablonu(0), nazwa + QStringLiteral(".frf"));
        QCOMPARE(rbzz::NazwaSzablonu(1), nazwa + QStringLiteral("_epodpis.frf"));
        for (int w : {0, 1})
            QVERIFY(QFile::exists(KatalogDanychProgramu() + QStringLiteral("/FRM/") + rbzz::NazwaSzablonu(w)));
    }

    // The printout: a report with the modified mark is saved first; a chapter with its control
    // number, parts A and B and a remark; page 4 left out without any remark, pages 2 and 3
    // before 2006-06-01.
    void printing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<bool>("uwaga");
        QTest::newRow("2011, a remark") << "sqlite" << "11" << "1" << true;
        QTest::newRow("2011, none") << "sqlite" << "11" << "1" << false;
        QTest::newRow("2006 Q1") << "sqlite" << "06" << "1" << true;
        // The server filters the remarks record by record.
        QTest::newRow("2011, a remark, server") << "firebird" << "11" << "1" << true;
    }
    void printing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(bool, uwaga);
        TESTDB_SKIP_UNAVAILABLE(engine);
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        struct Przywroc {
            ~Przywroc() { UstawKatalogSzablonow(QString()); }
        } przywroc;
        OknoRBZZ o(engine, rok, okres);
        o.Dodaj("0 010 01095 097 0", 1, 2);
        o.DodajDU("A 0 010 01008", 11.5, 0, 0);
        o.DodajDU("B 0 700 70095", 22.5, 0, 0);
        QList<bool> widoczne;
        QString tekst;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            f->InpRBZZ->First();
            {
                f->InpRBZZ->Edit();
                f->InpRBZZ->FieldByName(QStringLiteral("R1")).SetAsFloat(1234.5);
                if (uwaga)
                    f->InpRBZZ->FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("Zwrot nadpłaty"));
                f->InpRBZZ->Post();
            }
            QVERIFY(f->PrzygotujDruk(0));
            report::Report& r = f->frReport1();
            for (int i = 0; i < r.templ().pageCount(); ++i)
                widoczne << r.templ().pages()[size_t(i)].visible;
            tekst = testpdf::TekstPdf(r);
        }));
        const bool uzupelniajace = rok != QLatin1String("06");
        QCOMPARE(widoczne, (QList<bool>{true, true, uzupelniajace, uzupelniajace, uwaga}));
        QVERIFY2(tekst.contains(QStringLiteral("01008")) == uzupelniajace, qPrintable(tekst));
        QCOMPARE(tekst.contains(QStringLiteral("70095")), uzupelniajace);
        // Every period prints its rows and the remark, pages 2 and 3 or not.
        QVERIFY2(tekst.contains(QStringLiteral("LK 2075")), qPrintable(tekst.left(3000)));
        QCOMPARE(tekst.contains(QStringLiteral("Zwrot nadpłaty")), uwaga);
        if (!uzupelniajace)
            return;
        // The edit saved before the print, its chapter's figures with it.
        QVERIFY2(tekst.contains(QStringLiteral("LK 2075 1 234,50")), qPrintable(tekst.left(3000)));
        QVERIFY(tekst.contains(QStringLiteral("11,50")) && tekst.contains(QStringLiteral("22,50")));
        QCOMPARE(tekst.contains(QStringLiteral("Zwrot nadpłaty")), uwaga);
    }

    // The sheet: METRYKA, "Dane" with the grid's visible fields and its rows as plain numbers, the
    // supplementary rows of the report module (the pending edit saved first, as every export of
    // these reports does), no sum row among them, widths 5, 5 and nine times 20; all reports: one sheet per unit with a plan row of the same part and a report, the
    // form's own report shown again afterwards.
    void workbook()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        OknoRBZZ o(QStringLiteral("sqlite"));
        o.Dodaj("0 010 01095 097 0", 1, 2);
        o.DodajDU("A 1 010 1018", 1.1, 0, 0);
        o.DodajDU("A 0 010 01008", 1.1, 0, 0);
        o.DodajDU("B 0 700 70095", 2.5, 0, 0);
        for (int idQv : {7, 6, 8}) {
            o.s.DodajJednostke(idQv, o.rok, o.okres);
            const int p = rb30::Plan(o.s, idQv, o.rok, o.okres, 0, idQv == 8 ? QStringLiteral("99") : kCzesc, QStringLiteral("010"),
                                     QStringLiteral("01095"), QStringLiteral("RBZZ"));
            if (idQv == 6)
                continue;
            const int w = rb30::Wersja(o.s, idQv, o.rok, o.okres, p, true, 0, QStringLiteral("RBZZ"));
            Wiersz(o.s, w, idQv, o.rok, o.okres, QStringLiteral("0 600 60016 083 0"), idQv, idQv);
        }
        const QString jeden = o.folder.filePath(QStringLiteral("jeden.xlsx"));
        const QString wszystkie = o.folder.filePath(QStringLiteral("wszystkie.xlsx"));
        ScriptedFileChooser pliki({jeden, wszystkie});
        QString wierszPo;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            dtmInpRBZZQV->mtbDUA->Last();
            dtmInpRBZZQV->mtbDUA->Edit();
            dtmInpRBZZQV->mtbDUA->FieldByName(QStringLiteral("R2")).SetAsFloat(99);
            dtmInpRBZZQV->mtbDUA->Post();
            f->Eksportdoxlsx1Click();
            f->Eksportwszystkichsprawozda1Click();
            f->InpRBZZ->First();
            wierszPo = f->InpRBZZ->FieldByName(QStringLiteral("DZIAL")).AsString() + QString::number(f->InpRBZZ->RecordCount());
        }));
        QCOMPARE(wierszPo, QStringLiteral("0101"));
        QVERIFY(oknatest::PotwierdzonoZapis(o.odp, jeden));
        QVERIFY(oknatest::PotwierdzonoZapis(o.odp, wszystkie));
        QStringList t;
        for (const QJsonValue& w : oknatest::Arkusze(jeden).value(QStringLiteral("5 Szkoła 5")).toArray())
            t << oknatest::TekstyWiersza(w.toArray()).join(u'|');
        const QString wszystko = t.join(u';');
        QVERIFY2(t.contains(QStringLiteral("METRYKA")), qPrintable(wszystko));
        QVERIFY2(t.contains(QStringLiteral("DZIAL|ROZDZIAL|PAR|PAR4|R1|R2|R4|R11|R12|R10|R5|R6")), qPrintable(wszystko));
        QVERIFY2(t.contains(QStringLiteral("010|01095|097|0|1|2|1|1|1|1|1|1")), qPrintable(wszystko));
        QVERIFY(t.contains(QStringLiteral("Dane uzupełniające A")) && t.contains(QStringLiteral("Dane uzupełniające B")));
        QVERIFY2(t.contains(QStringLiteral("010|01008|99|0|0")), qPrintable(wszystko));
        QVERIFY(o.ZapisaneDU().contains(QStringLiteral("A/0/010/01008/99/0/0")));
        QVERIFY2(t.contains(QStringLiteral("700|70095|2.5|0|0")), qPrintable(wszystko));
        QVERIFY(!wszystko.contains(QStringLiteral("1018")));
        bool ok = false;
        const QString szerokosci = openpyxl::run(QStringLiteral("wb = openpyxl.load_workbook(sys.argv[1])\nws = wb.worksheets[0]\n"
                                                                "print(','.join('%g' % ws.column_dimensions[c].width for c in 'ABCDEFGHIJK'))\n"),
                                                 {jeden}, &ok);
        QCOMPARE(szerokosci.trimmed(), QStringLiteral("5,5,20,20,20,20,20,20,20,20,20"));
        // The main rows' amounts plain, the supplementary ones in the accounting style.
        const QString formaty = openpyxl::run(QStringLiteral("ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                                             "f = {r[1].value: r[2].number_format for r in ws.iter_rows() if len(r) > 2}\n"
                                                             "print(f.get('01095') + '|' + f.get('01008'))\n"),
                                              {jeden}, &ok);
        QVERIFY2(formaty.trimmed().startsWith(QStringLiteral("General|")) && !formaty.trimmed().endsWith(QStringLiteral("|General")),
                 qPrintable(formaty));
        const QString nazwy = openpyxl::run(QStringLiteral("print('|'.join(openpyxl.load_workbook(sys.argv[1]).sheetnames))\n"), {wszystkie}, &ok);
        QCOMPARE(nazwy.trimmed(), QStringLiteral("5 Szkoła 5|7 Szkoła 7"));

        // The export of all fails half way, after the other units' reports went through the form:
        // the chosen target is a folder, so the workbook cannot be packed into it. The failure is
        // reported, nothing is written there, and the form shows its own report again, its
        // supplementary rows included, with no modified mark.
        const QString zajety = o.folder.filePath(QStringLiteral("zajety.xlsx"));
        QVERIFY(QDir().mkpath(zajety));
        ScriptedFileChooser zajetyPlik({zajety});
        LogCapture log;
        QString po;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            f->findChild<QAction*>(QStringLiteral("Eksportwszystkichsprawozda1"))->trigger();
            f->InpRBZZ->First();
            po = f->InpRBZZ->FieldByName(QStringLiteral("DZIAL")).AsString() + QString::number(f->InpRBZZ->RecordCount()) + u' ';
            for (db::MemTable* d : {dtmInpRBZZQV->mtbDUA, dtmInpRBZZQV->mtbDUB})
                for (d->First(); !d->Eof(); d->Next())
                    po += d->FieldByName(QStringLiteral("ROZDZIAL")).AsString() + u'/' + d->FieldByName(QStringLiteral("R2")).AsString() + u';';
            if (f->Zmieniony)
                po += QStringLiteral(" *");
        }));
        QCOMPARE(zajetyPlik.count(), 1);
        QVERIFY(log.log().contains(QStringLiteral("TEksportXlsx.Zapisz")));
        QVERIFY(QDir(zajety).isEmpty());
        QCOMPARE(po, QStringLiteral("0101 01008/99;70095/2.5;"));
    }

    // On the import wizard's path the buffered report only shows: its rows from the buffer, nothing
    // editable, "Usuń", "Korekta" and "Zatwierdź" hidden, the print queries on the BUF_ tables.
    void fromBuffer()
    {
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        struct Przywroc {
            ~Przywroc() { UstawKatalogSzablonow(QString()); }
        } przywroc;
        OknoRBZZ o(QStringLiteral("sqlite"));
        db::Connection* bufor = o.s.Bufor({"BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN", "BUF_QVRBZZ", "BUF_QVRBZZDU", "BUF_QVUWAGI", "BUF_QVBLEDY",
                                           "BUF_QVSPRAWOZDPARAMS"});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWPLAN (PODTYP, ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, IVAL4, BUF_ID) "
                                   "VALUES (800, ?, ?, '11', '1', 0, 'RBZZ', '85', 0, 7)"),
                    {kIdVek, kIdQv});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                   "AUTOSUM, BUF_ID) VALUES (900, ?, ?, '11', '1', 0, 'RBZZ', 800, 0, 0, 'T', 7)"),
                    {kIdQv, kIdVek});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVRBZZ (IDSPRAW, IDD, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R2, BUF_ID) "
                                   "VALUES (900, 1, '010', '01095', '0', '097', '0', 4, 5, 7)"));
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVRBZZDU (IDSPRAW, IDD, DU, DZIAL, ROZDZIAL, STATUS, R2, R5, R6, BUF_ID) "
                                   "VALUES (900, 1, 'A', '010', '01008', '0', 6, 0, 0, 7)"));
        bool edytowalne = true, usun = true, korekta = true, zatwierdz = true;
        QString wiersz, uzupelniajacy;
        QVERIFY(oknatest::WOknie<TfrmInpRBZZQV>(
            [&](TfrmInpRBZZQV* f) {
                edytowalne = f->InpRBZZ->CanModify() || dtmInpRBZZQV->mtbDUA->CanModify();
                usun = f->Przyciski->btnUsunSpr->isVisible();
                korekta = f->Przyciski->BtnKor->isVisible();
                zatwierdz = f->Przyciski->BtnZakoncz->isVisible();
                f->InpRBZZ->First();
                wiersz = f->InpRBZZ->FieldByName(QStringLiteral("PAR")).AsString() + u'/' + f->InpRBZZ->FieldByName(QStringLiteral("R2")).AsString();
                QVERIFY(f->PrzygotujDruk(0));
                db::SqlQuery* a = f->ZbioryWydruku()->qryDUA;
                a->First();
                uzupelniajacy = a->Eof() ? QString() : a->FieldByName(QStringLiteral("ROZDZIAL")).AsString();
            },
            [] { OtworzInpRBZZ(true, 800, 7); }));
        QVERIFY(!edytowalne);
        QVERIFY(!usun && !korekta && !zatwierdz);
        QCOMPARE(wiersz, QStringLiteral("097/5"));
        QCOMPARE(uzupelniajacy, QStringLiteral("01008"));
        QCOMPARE(o.s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVRBZZDU")), 0);
    }

    // Verification of a stored report records the base rules' errors: a dział outside the
    // dictionary, a typed control number and a sum that are not their chapter's, a supplementary
    // sum row that is not its dział's.
    void verification_data() { testdb::addEngineRows(); }
    void verification()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        OknoRBZZ o(engine, QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("N"));
        o.Dodaj("1 010 01095 2075 -", 1, 2);
        o.Dodaj("0 010 01095 097 0", 1, 2);
        o.Dodaj("1 700 70005 111 -", 3, 3.5);
        o.Dodaj("0 700 70005 083 0", 3, 3);
        o.Dodaj("0 999 99901 097 0", 5, 5);
        o.DodajDU("A 1 010 2113", 2, 0, 0);
        o.DodajDU("A 0 010 01008", 1, 0, 0);
        o.DodajDU("A 0 010 01095", 1, 0, 0);
        o.DodajDU("B 1 700 140800", 9, 0, 0);
        o.DodajDU("B 0 700 70005", 5, 0, 0);
        o.DodajDU("B 0 700 70095", 5, 0, 0);
        // Approved: verified as stored, nothing recomputed or saved first.
        o.s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 4, 20), o.idSpraw});
        QString lista;
        QVERIFY(o.WOknie([&](TfrmInpRBZZQV* f) {
            oknatest::ZamknijNastepneOkno(f, &lista);
            f->BtnWeryfikujClick();
        }));
        const QStringList bledy = testdb::rows(o.s.Baza(), QStringLiteral("SELECT FUNKCJA, DZIAL FROM QVBLEDY WHERE IDSPRAW = ? "
                                                                          "ORDER BY FUNKCJA, DZIAL"),
                                               {o.idSpraw});
        QCOMPARE(bledy, (QStringList{"TV_RBZZ_DU_SUMY/700", "TV_RBZZ_DZIAL/999", "TV_RBZZ_KONTROLNY/700", "TV_RBZZ_KONTROLNY/700",
                                     "TV_RBZZ_ROZDZIAL/999"}));
    }

    // A group unit's report, Yes to the question: the members' current rows of the report's own
    // budget part summed (main and supplementary), the modified mark set; a row of the same
    // classification under another part no longer stops it.
    void groupReport()
    {
        constexpr int kGrupa = 90001;
        OknoRBZZ o(QStringLiteral("sqlite"));
        o.s.DodajJednostke(kGrupa, o.rok, o.okres, QStringLiteral("G"));
        db::MemTable* m = o.s.modul->MemMain();
        m->Edit();
        m->FieldByName(QStringLiteral("ID_QV")).SetValue(kGrupa);
        m->Post();
        const int podtyp = rb30::Plan(o.s, kGrupa, o.rok, o.okres, 0, kCzesc, QStringLiteral("010"), QStringLiteral("01095"), QStringLiteral("RBZZ"));
        const int grupa = rb30::Wersja(o.s, kGrupa, o.rok, o.okres, podtyp, true, 0, QStringLiteral("RBZZ"));
        Wiersz(o.s, grupa, kGrupa, o.rok, o.okres, QStringLiteral("0 700 70005 083 0"), 3, 3);
        WierszDU(o.s, grupa, kGrupa, o.rok, o.okres, QStringLiteral("A 0 700 70005"), 3, 3, 3);
        for (int id : {11, 12}) {
            o.s.DodajJednostke(id, o.rok, o.okres);
            o.s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                             {kGrupa, id, o.rok, o.okres, kIdVek});
            const int p = rb30::Plan(o.s, id, o.rok, o.okres, 0, kCzesc, QStringLiteral("010"), QStringLiteral("01095"), QStringLiteral("RBZZ"));
            const int v = rb30::Wersja(o.s, id, o.rok, o.okres, p, true, 0, QStringLiteral("RBZZ"));
            Wiersz(o.s, v, id, o.rok, o.okres, QStringLiteral("0 010 01095 097 0"), 0.1, 1.1);
            Wiersz(o.s, v, id, o.rok, o.okres, QStringLiteral("0 010 01095 097 0"), 5, 5, QStringLiteral("99"));
            WierszDU(o.s, v, id, o.rok, o.okres, QStringLiteral("A 0 010 01008"), 0.1, 0.2, 0.3);
            WierszDU(o.s, v, id, o.rok, o.okres, QStringLiteral("B 0 010 01008"), 1, 1, 1, QStringLiteral("99"));
        }
        o.odp.queue(mrTak);
        QString glowne, a;
        int wierszyB = -1;
        bool zmieniony = false;
        QVERIFY(oknatest::WOknie<TfrmInpRBZZQV>(
            [&](TfrmInpRBZZQV* f) {
                f->InpRBZZ->First();
                glowne = Kontrolny(f);
                a = SumyDzialow(u'A').join(u'|');
                wierszyB = dtmInpRBZZQV->mtbDUB->RecordCount();
                zmieniony = f->Zmieniony;
            },
            [podtyp] { OtworzInpRBZZ(false, podtyp, 0); }));
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?")));
        QCOMPARE(glowne, QStringLiteral("2075 0.2 2.2 | 2075 0.2 2.2"));
        // The group's own dział 700 has no rows left: its sum row stays in memory, never saved.
        QCOMPARE(a, QStringLiteral("010 1018 1018 0.2 0.4 0.6|700 70705 70705 3 3 3"));
        QCOMPARE(wierszyB, 0);
        QVERIFY(zmieniony);

        // A member's supplementary row the check refuses stops the summation half way: the three
        // tables and the modified mark are as the report was opened.
        o.s.DodajJednostke(13, o.rok, o.okres);
        o.s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                         {kGrupa, 13, o.rok, o.okres, kIdVek});
        const int p13 = rb30::Plan(o.s, 13, o.rok, o.okres, 0, kCzesc, QStringLiteral("010"), QStringLiteral("01095"), QStringLiteral("RBZZ"));
        const int v13 = rb30::Wersja(o.s, 13, o.rok, o.okres, p13, true, 0, QStringLiteral("RBZZ"));
        WierszDU(o.s, v13, 13, o.rok, o.okres, QStringLiteral("B 0 999 99999"), 1, 1, 1);
        o.odp.queue(mrTak);
        QStringList tabele;
        QVERIFY(oknatest::WOknie<TfrmInpRBZZQV>(
            [&](TfrmInpRBZZQV* f) {
                for (db::MemTable* t : {f->InpRBZZ, dtmInpRBZZQV->mtbDUA, dtmInpRBZZQV->mtbDUB}) {
                    QStringList w;
                    for (t->First(); !t->Eof(); t->Next())
                        w << t->FieldByName(QStringLiteral("DZIAL")).AsString() + u'/' + t->FieldByName(QStringLiteral("R2")).AsString();
                    tabele << w.join(u',');
                }
                zmieniony = f->Zmieniony;
            },
            [podtyp] { OtworzInpRBZZ(false, podtyp, 0); }));
        QCOMPARE(tabele, (QStringList{"700/3", "700/3", ""}));
        QVERIFY(!zmieniony);
    }
};

} // namespace rbzztest

using rbzztest::TestRbzzForm;
TERAVO_TEST_MAIN(TestRbzzForm, Widgets);
#include "tst_rbzz_form.moc"
