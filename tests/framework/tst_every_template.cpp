// Every template of the templates folder, printed to PDF over the largest values its fields hold
// (amounts of 9 999 999 999 999,99 and their negatives, texts as long as their columns) and read
// back word by word: no word crosses the object that printed it, no two words overlap, every value
// prints whole, and every data band prints its records (a master's details too). The templates are
// listed at run time, so a template added to the folder is checked by its file alone; the output
// lists each template checked with its sheets and words.

#include "TestMain.h"
#include "SprawdzenieWydruku.h"
#include "ZasilanieSzablonu.h"

#include "framework/printing/RejestrujFunkcjeFR.h"
#include "platform/report/Render.h"
#include "schema/creation/DaneStartowe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace szablonytest;

namespace {

QString KatalogWszystkichSzablonow() { return KatalogDanychProgramu() + QStringLiteral("/FRM"); }

} // namespace


class tst_EveryTemplate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed");
        RejestrujFunkcjeFR();
    }

    void everyTemplate_data()
    {
        QTest::addColumn<QString>("plik");
        const QStringList pliki = QDir(KatalogWszystkichSzablonow()).entryList({QStringLiteral("*.frf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        QVERIFY(!pliki.isEmpty());
        for (const QString& p : pliki)
            QTest::newRow(qPrintable(p)) << p;
    }

    void everyTemplate()
    {
        QFETCH(QString, plik);
        QElapsedTimer zegar;
        zegar.start();
        report::Report raport;
        QVERIFY2(raport.loadTemplate(KatalogWszystkichSzablonow() + QLatin1Char('/') + plik), qPrintable(raport.templateError().toString()));
        for (int i = 0; i < raport.templ().pageCount(); ++i)
            raport.templ().setPageVisible(i, true);
        Zasilanie zasilanie;
        Zasil(raport, NazwySzablonu(raport.templ()), zasilanie);
        QVERIFY2(raport.prepare(), qPrintable(raport.error()));
        const report::PreparedReport& wydruk = raport.prepared();

        QStringList bledy;
        // Every data band printed its records: the fixture reached each level.
        QSet<QPair<int, int>> drukowane;
        for (const report::PreparedPage& s : wydruk.pages())
            for (const report::Primitive& p : s.items)
                drukowane.insert({p.source.page, p.source.band});
        for (int s = 0; s < raport.templ().pageCount(); ++s) {
            const report::PageSetup& strona = raport.templ().pages()[size_t(s)];
            for (size_t b = 0; b < strona.bands.size(); ++b) {
                const report::Band& pasmo = strona.bands[b];
                const bool danych = pasmo.kind == report::BandKind::MasterData || pasmo.kind == report::BandKind::DetailData
                                    || pasmo.kind == report::BandKind::SubDetailData;
                if (danych && !pasmo.objects.empty() && !drukowane.contains({s, int(b)}))
                    bledy << QStringLiteral("strona %1: pasmo %2 (%3) nie wydrukowało żadnego rekordu").arg(strona.name, pasmo.name, pasmo.dataSet);
            }
        }

        QTemporaryDir katalog;
        const QString pdf = katalog.filePath(QStringLiteral("wydruk.pdf"));
        QString blad;
        QVERIFY2(report::exportPdf(wydruk, pdf, &blad), qPrintable(blad));
        // To look at the printouts: TERAVO_WYDRUKI_SZABLONOW names a folder that gets each PDF.
        const QString zachowaj = qEnvironmentVariable("TERAVO_WYDRUKI_SZABLONOW");
        if (!zachowaj.isEmpty()) {
            QFile::remove(QDir(zachowaj).filePath(plik + QStringLiteral(".pdf")));
            QFile::copy(pdf, QDir(zachowaj).filePath(plik + QStringLiteral(".pdf")));
        }
        const std::vector<testpdf::StronaPdf> strony = testpdf::SlowaPlikuPdf(pdf);
        QCOMPARE(int(strony.size()), wydruk.pageCount());
        int slow = 0;
        for (int i = 0; i < wydruk.pageCount(); ++i) {
            bledy << SprawdzStrone(raport.templ(), wydruk.page(i), strony[size_t(i)], i + 1);
            slow += int(strony[size_t(i)].slowa.size());
        }
        qInfo("%s: %d arkuszy, %d słów, %lld ms%s", qPrintable(plik), wydruk.pageCount(), slow, qint64(zegar.elapsed()),
              zasilanie.nieznane.isEmpty() ? "" : qPrintable(QStringLiteral("; zmienne spoza tabeli: ") + zasilanie.nieznane.join(u", ")));
        // Each fault on its line: the template, the sheet, the band and the object or the word.
        const int pokazane = 40;
        for (const QString& b : bledy.mid(0, pokazane))
            qWarning("%s: %s", qPrintable(plik), qPrintable(b));
        if (bledy.size() > pokazane)
            qWarning("%s: ... i %lld dalszych", qPrintable(plik), qint64(bledy.size() - pokazane));
        QVERIFY2(bledy.isEmpty(), qPrintable(plik + QStringLiteral(": %1 usterek").arg(bledy.size())));
    }
};

TERAVO_TEST_MAIN(tst_EveryTemplate, Widgets);
#include "tst_every_template.moc"
