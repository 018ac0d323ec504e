/*
 * Drives the TfqExcel client against an xlsx::Session and checks both ends: what the client
 * returns, and what the session holds in its command log, books and cells. Each data row names a
 * case and one expected string; the test sets the session's default notation, connects the client
 * where the case needs it, and runs that case's branch. The template workbook is made once for all
 * rows, while the session is ended before and after each, since it is shared by the whole process.
 * Saved files go to an opener that only notes their paths, and openpyxl reads one back as an
 * independent check.
 */
#include "../platform/xlsx/Openpyxl.h"
#include "ScriptedResponder.h"
#include "TestMain.h"
#include "core/errors/Wyjatki.h"
#include "core/ui/fqExcel.h"
#include "platform/xlsx/Session.h"
#include "platform/xlsx/Workbook.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Chooses the branch of przypadki(). Two pairs share a branch and part ways inside it:
// NumerowaneSkoroszyty with SkoroszytPoNazwie, and WklejenieFormuly with ZapisJako.
enum Przypadek {
    PierwszyZapis,
    NumerowaneSkoroszyty,
    SkoroszytPoNazwie,
    JuzOtwarty,
    Rozlaczony,
    WklejenieFormuly,
    ZapisJako,
    OdrzuconePolecenie,
};

} // namespace

class TestSpreadsheetClient : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_wzor;
    // Paths the session gave to the opener, in order; emptied before each data row.
    QStringList m_przekazane;

    static void ZakonczSesje()
    {
        if (auto sesja = xlsx::Session::running())
            sesja->quit();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Takes the place of really opening the file: the path is noted and success reported. It
        // captures this, so it is valid only as long as the test object.
        xlsx::Session::setOpener([this](const QString& plik) {
            m_przekazane.append(plik);
            return true;
        });
        xlsx::Workbook wzor;
        wzor.addSheet(QStringLiteral("Arkusz1"));
        wzor.addSheet(QStringLiteral("FORMATOWANIE"));
        wzor.sheet(0).setText(1, 1, QStringLiteral("wzór"));
        m_wzor = m_dir.filePath(QStringLiteral("wzor.xls"));
        QVERIFY(wzor.save(m_wzor));
        // A second file whose name differs in letter case only. QFile::copy() does not overwrite,
        // so this needs a file system that tells case apart.
        QVERIFY(QFile::copy(m_wzor, m_dir.filePath(QStringLiteral("WZOR.XLS"))));
    }

    void init()
    {
        ZakonczSesje();
        // Cleared after the session has ended, so a path handed over while quitting is not counted
        // in the new row.
        m_przekazane.clear();
    }

    void cleanup()
    {
        ZakonczSesje();
        xlsx::Session::setDefaultNotation(xlsx::Notation::W1K1);
    }

    void przypadki_data()
    {
        QTest::addColumn<int>("przypadek");
        QTest::addColumn<bool>("r1c1");
        QTest::addColumn<QString>("oczekiwane");
        QTest::newRow("W1K1: first write detects W/K") << int(PierwszyZapis) << false << "W K [FORMULA(\"12\",\"W3K2\")] 12";
        QTest::newRow("R1C1: first write detects R/C") << int(PierwszyZapis) << true << "R C [FORMULA(\"12\",\"R3C2\")] 12";
        QTest::newRow("FindBook: highest number") << int(NumerowaneSkoroszyty) << false << "WZOR3";
        QTest::newRow("FindBook: the very name") << int(SkoroszytPoNazwie) << false << "WZOR.XLS";
        QTest::newRow("OtworzPlik: already open") << int(JuzOtwarty) << false
                                                  << "Plik o nazwie \"wzor1\" jest już otwarty w programie Ms-Excel.\r\n"
                                                     "(Proszę samodzielnie zamknąć ten plik)";
        QTest::newRow("disconnected: nothing sent") << int(Rozlaczony) << false << "";
        QTest::newRow("paste moves relative references") << int(WklejenieFormuly) << true << "D12/E12";
        QTest::newRow("SAVE.AS: openpyxl reads, handed once") << int(ZapisJako) << false << "12 =D12/E12 14.0 ['Arkusz1']";
        QTest::newRow("refused command raises") << int(OdrzuconePolecenie) << false
                                                << "Excel DDE Client Error 1000 End Wait limit while execute macro: [OPEN(\"/brak/pliku.xls\")]";
    }

    void przypadki()
    {
        QFETCH(int, przypadek);
        QFETCH(bool, r1c1);
        QFETCH(QString, oczekiwane);
        // Set before ConnectExcel(), so that it is already the default when the client gets its
        // session.
        xlsx::Session::setDefaultNotation(r1c1 ? xlsx::Notation::R1C1 : xlsx::Notation::W1K1);
        ScriptedResponder odpowiedzi;
        TfqExcel excel;
        if (przypadek != Rozlaczony)
            QVERIFY(excel.ConnectExcel(true));
        const auto sesja = xlsx::Session::running();

        switch (przypadek) {
        case PierwszyZapis: {
            QVERIFY(excel.OtworzPlik(m_wzor, true));
            // Opening a file must not settle the notation; the first write does, and only then are
            // the row and column letters compared.
            QVERIFY(!excel.NotacjaWykryta());
            QVERIFY(excel.WpiszFormule(3, 2, QStringLiteral("12"), true));
            const xlsx::Cell b3 = sesja->book(QStringLiteral("wzor1"))->sheet(0).cell(3, 2);
            QCOMPARE(b3.kind, xlsx::Cell::Kind::Number);
            QCOMPARE(QStringList({excel.rowLetter(), excel.colLetter(), sesja->commandLog().last(), b3.displayText()}).join(u' '),
                     oczekiwane);
            // Detection runs once per client.
            QVERIFY(excel.WpiszFormule(4, 2, QStringLiteral("=B3*2"), true));
            // The expected totals are one FORMULA.GOTO for R1C1 and two for W1K1. They are counted
            // after the second write, so a repeated detection would raise them.
            QCOMPARE(sesja->commandLog().filter(QStringLiteral("FORMULA.GOTO")).size(), r1c1 ? 1 : 2);
            break;
        }
        case NumerowaneSkoroszyty:
        case SkoroszytPoNazwie:
            for (int i = 0; i < 3; ++i)
                QVERIFY(excel.OtworzPlik(m_dir.filePath(QStringLiteral("WZOR.XLS")), true));
            // Closing the middle book leaves WZOR1 and WZOR3. The highest number, 3, then differs
            // from the number of open books, 2, so the two cannot be confused.
            QVERIFY(excel.executeMacro(QStringLiteral("[ACTIVATE(\"wzor2\")][CLOSE(FALSE)]")));
            QCOMPARE(excel.ListaOtwartychPlikow(), (QStringList{"WZOR1", "WZOR3"}));
            // Opened with false, the book keeps its file name, WZOR.XLS. FindBook() must then
            // prefer it to the numbered WZOR3.
            if (przypadek == SkoroszytPoNazwie)
                QVERIFY(excel.OtworzPlik(m_dir.filePath(QStringLiteral("WZOR.XLS")), false));
            QCOMPARE(excel.FindBook(QStringLiteral("C:\\x\\wzor.xls")), oczekiwane);
            // With true, part of a sheet name in any letter case is enough, and the full name
            // comes back: format gives FORMATOWANIE.
            QCOMPARE(excel.IsSheet(QStringLiteral("C:\\x\\wzor.xls"), QStringLiteral("format"), true), QStringLiteral("FORMATOWANIE"));
            QVERIFY(excel.UstawNaArkuszu(QStringLiteral("C:\\x\\wzor.xls"), QStringLiteral("formatowanie"), true));
            QCOMPARE(excel.topic(), QStringLiteral("[%1]FORMATOWANIE").arg(oczekiwane));
            break;
        case JuzOtwarty:
            QVERIFY(excel.OtworzPlik(m_wzor, true));
            // No file called wzor1 was made; the name merely equals that of the book opened from
            // the template, so the refusal comes from the clash of names.
            QVERIFY(!excel.OtworzPlik(m_dir.filePath(QStringLiteral("wzor1")), false));
            QCOMPARE(odpowiedzi.count(), 1);
            QCOMPARE(odpowiedzi.last().tekst, oczekiwane);
            QCOMPARE(sesja->bookNames(), QStringList{"wzor1"});
            break;
        case Rozlaczony: {
            // A session is running but this client never connected to it, so a command slipping
            // through would show up in its log.
            const auto dzialajaca = xlsx::Session::start();
            QVERIFY(!excel.OtworzPlik(m_wzor, true));
            QCOMPARE(odpowiedzi.count(), 1); // the "not active" message
            // Only the first call may report the missing connection. Clearing here makes the later
            // count of 0 cover just the calls below.
            odpowiedzi.clear();
            QVERIFY(!excel.WpiszFormule(1, 1, QStringLiteral("1"), true));
            QVERIFY(!excel.WpiszTekst(1, 1, QStringLiteral("1"), true));
            QVERIFY(!excel.Kopiuj(1, 1, 2, 2, true));
            QVERIFY(!excel.Wklej(1, 1, true));
            QVERIFY(!excel.IdzDoKomorki(1, 1, true));
            QVERIFY(!excel.SzerokoscKolumny(10));
            QVERIFY(!excel.UsunArkusz(QStringLiteral("Arkusz1"), true));
            QVERIFY(!excel.ZapiszPlikJako(m_dir.filePath(QStringLiteral("nie.xlsx")), true));
            QVERIFY(!excel.ZamknijBiezacyPlik(true));
            QVERIFY(!excel.UstawNaArkuszu(m_wzor, QStringLiteral("Arkusz1"), true));
            QVERIFY(!excel.WykryjNotacjeR1C1());
            QVERIFY(!excel.JestOtwarty(m_wzor));
            QVERIFY(!excel.ZamknijExcela());
            QVERIFY(excel.FindBook(m_wzor).isEmpty());
            QVERIFY(excel.IsSheet(m_wzor, QStringLiteral("a"), true).isEmpty());
            QVERIFY(excel.ListaOtwartychPlikow().isEmpty());
            QCOMPARE(dzialajaca->commandLog(), QStringList());
            QCOMPARE(odpowiedzi.count(), 0);
            QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("nie.xlsx"))));
            break;
        }
        case WklejenieFormuly:
        case ZapisJako: {
            QVERIFY(excel.OtworzPlik(m_wzor, true));
            QVERIFY(excel.WpiszFormule(3, 2, QStringLiteral("12"), true));
            // Row 7, column 6 is F7. Pasted into F12, five rows down in the same column, D7/E7 has
            // to become D12/E12.
            QVERIFY(excel.WpiszFormule(7, 6, QStringLiteral("=D7/E7"), true));
            QVERIFY(excel.Kopiuj(7, 6, 7, 6, true));
            QVERIFY(excel.Wklej(12, 6, true));
            QVERIFY(excel.IdzDoKomorki(12, 6, true));
            // Takes no column; the width goes to the one of the cell just selected, F, which is
            // where openpyxl reads it back.
            QVERIFY(excel.SzerokoscKolumny(14));
            QVERIFY(excel.UsunArkusz(QStringLiteral("formatowanie"), true));
            if (przypadek == WklejenieFormuly) {
                QCOMPARE(sesja->book(QStringLiteral("wzor1"))->sheet(0).cell(12, 6).formula, oczekiwane);
                break;
            }
            const QString plik = m_dir.filePath(QStringLiteral("wynik.xls"));
            QVERIFY(excel.ZapiszPlikJako(plik, true));
            // The second save of the same file must not hand it over twice. Nothing is handed over
            // until ZamknijExcel(), and then the path appears once.
            QVERIFY(excel.ZapiszPlikJako(plik, true));
            QVERIFY(m_przekazane.isEmpty());
            excel.ZamknijExcel(true);
            QVERIFY(!excel.Polaczony());
            QCOMPARE(m_przekazane, QStringList{plik});
            if (!openpyxl::available())
                QSKIP("python3-openpyxl is not installed (scripts/install-deps.sh)");
            bool ok = false;
            const QString odczyt = openpyxl::run(
                QStringLiteral("wb = openpyxl.load_workbook(open(sys.argv[1], 'rb')); ws = wb.active\n"
                               "print(ws['B3'].value, ws['F12'].value, ws.column_dimensions['F'].width, wb.sheetnames)\n"),
                {plik}, &ok);
            QVERIFY2(ok, qPrintable(odczyt));
            QCOMPARE(odczyt.trimmed(), oczekiwane);
            break;
        }
        case OdrzuconePolecenie:
            try {
                excel.executeMacro(QStringLiteral("[OPEN(\"/brak/pliku.xls\")]"));
                QFAIL("no exception");
            } catch (const Exception& e) {
                QCOMPARE(e.Message(), oczekiwane);
            }
            // From here the same refused command returns false instead of raising. The abort
            // argument of a write keeps its effect regardless.
            excel.setIgnoreErrors(true);
            QVERIFY(!excel.executeMacro(QStringLiteral("[OPEN(\"/brak/pliku.xls\")]")));
            // A refused write with abort asked raises the silent abort.
            QVERIFY_THROWS_EXCEPTION(EAbort, excel.Wklej(1, 1, true));
            break;
        }
    }

    void szerokoscWZapisieWykladniczym()
    {
        // The text has a blank or minus in front, fourteen decimals and a four-digit exponent, so
        // 14 becomes 1.4 with E+0001.
        QCOMPARE(TfqExcel::TekstSzerokosci(14), QStringLiteral(" 1.40000000000000E+0001"));
        QCOMPARE(TfqExcel::TekstSzerokosci(8), QStringLiteral(" 8.00000000000000E+0000"));
        // The width is rounded to four decimals first: 0.333333 becomes 0.3333, hence 3.333 and
        // then zeros.
        QCOMPARE(TfqExcel::TekstSzerokosci(0.333333), QStringLiteral(" 3.33300000000000E-0001"));
        QCOMPARE(TfqExcel::TekstSzerokosci(-2.5), QStringLiteral("-2.50000000000000E+0000"));
    }
};

TERAVO_TEST_MAIN(TestSpreadsheetClient, Widgets);
#include "tst_spreadsheet_client.moc"
