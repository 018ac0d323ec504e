// Print templates: a name is resolved inside the templates folder only, a missing file is refused with
// the system's message and leaves nothing stale in the report, a broken file raises with its place.

#include "TestMain.h"
#include "PodgladFixture.h"
#include "ScriptedResponder.h"

#include "core/errors/Wyjatki.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include <QDir>
#include <QtTest>

class tst_PrintTemplates : public QObject {
    Q_OBJECT

private slots:
    void templateFile_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("plik");   // the file found, relative to the folder; empty: none
        QTest::newRow("exact") << "qv_frSprW.frf" << "qv_frSprW.frf";
        QTest::newRow("other letter case") << "QV_FRSPRW.FRF" << "qv_frSprW.frf";
        QTest::newRow("missing") << "qv_frSprD.frf" << "";
        QTest::newRow("parent folder") << "../qv_frSprW.frf" << "";
        QTest::newRow("dots only") << ".." << "";
        QTest::newRow("subfolder") << "FRM/qv_frSprW.frf" << "";
        QTest::newRow("backslash") << "FRM\\qv_frSprW.frf" << "";
        QTest::newRow("drive") << "C:qv_frSprW.frf" << "";
        QTest::newRow("absolute") << "/etc/passwd" << "";
        QTest::newRow("empty") << "" << "";
    }

    void templateFile()
    {
        QFETCH(QString, nazwa);
        QFETCH(QString, plik);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("FRM"));
        const QString katalog = dir.filePath(QStringLiteral("FRM"));
        for (const QString& p : {katalog + QStringLiteral("/qv_frSprW.frf"), dir.filePath(QStringLiteral("qv_frSprW.frf"))}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(PlikSzablonu(katalog, nazwa), plik.isEmpty() ? QString() : katalog + QLatin1Char('/') + plik);
    }

    void signedName()
    {
        QCOMPARE(NazwaZEpodpisem(QStringLiteral("qv_frSprD.frf")), QStringLiteral("qv_frSprD_epodpis.frf"));
        QCOMPARE(NazwaZEpodpisem(QStringLiteral("qv_frSprRB50_zl")), QStringLiteral("qv_frSprRB50_zl_epodpis"));
        QCOMPARE(NazwaZEpodpisem(QStringLiteral("qv_frSprD.frf"), false), QStringLiteral("qv_frSprD.frf"));
    }

    void loading()
    {
        PodgladFixture f(3);
        ScriptedResponder odpowiedzi;
        f.Zapisz(QStringLiteral("qv_frSprW_2010.frf"), PodgladFixture::SzablonListy(false));
        f.Zapisz(QStringLiteral("qv_zly.frf"), QStringLiteral("<report>\n  <page>\n    <band type=\"nieznane\"/>"));

        QVERIFY(WczytajSzablonWydruku(f.raport, QStringLiteral("qv_frSprW_2010.frf"), f.katalog.path()));
        QVERIFY(!f.raport.templ().isEmpty());
        QCOMPARE(odpowiedzi.count(), 0);

        // A missing file: the message, false, and no template left to print.
        QVERIFY(!WczytajSzablonWydruku(f.raport, QStringLiteral("qv_frSprW_2008.frf"), f.katalog.path()));
        QCOMPARE(odpowiedzi.count(), 1);
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Brak pliku definiującego wydruk sprawozdania\r\n(qv_frSprW_2008.frf)"));
        QCOMPARE(odpowiedzi.last().rodzaj, 0x2);
        QVERIFY(f.raport.templ().isEmpty());
        QVERIFY(!f.raport.prepare());

        // A broken file raises with the place of the fault and leaves the report empty too.
        QVERIFY(WczytajSzablonWydruku(f.raport, QStringLiteral("qv_frSprW_2010.frf"), f.katalog.path()));
        try {
            WczytajSzablonWydruku(f.raport, QStringLiteral("qv_zly.frf"), f.katalog.path());
            QFAIL("no exception");
        } catch (const Exception& e) {
            QVERIFY2(e.Message().startsWith(QStringLiteral("Szablon „qv_zly.frf”, wiersz 3, kolumna ")), qPrintable(e.Message()));
        }
        QVERIFY(f.raport.templ().isEmpty());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }
};

TERAVO_TEST_MAIN(tst_PrintTemplates, Widgets);
#include "tst_print_templates.moc"
