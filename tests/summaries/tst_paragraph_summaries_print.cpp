// The print of the paragraph summaries: each page of the template rendered to PDF and read back,
// the chapters, sections, units and totals under their paragraphs, empty cells where a line has
// no row of a paragraph, and sixty paragraphs continued on sheets that repeat the leading columns.

#include "TestMain.h"
#include "TekstPdf.h"
#include "TestDatabases.h"
#include "tst_paragraph_summaries_fixture.h"

#include "framework/printing/SzablonyWydrukow.h"
#include "platform/db/datasets/SqlQuery.h"
#include "schema/creation/DaneStartowe.h"

#include <QRegularExpression>
#include <QTest>

namespace paragrafywydruktest {

using paragrafytest::Zestawienie;

using testpdf::Linie;

QString Tekst(TMorvikDane& dane, int uklad)
{
    dane.Uklad = uklad;
    if (!dane.PrzygotujWydruk())
        return QStringLiteral("nie przygotowano");
    const QString t = testpdf::TekstPdf(dane.Raport());
    dane.Zamknij();
    return t;
}

class TestParagraphSummariesPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM")); }
    void cleanupTestCase() { UstawKatalogSzablonow(QString()); }
    void strony_data() { testdb::addEngineRows(); }
    void strony();
    void szescdziesiatParagrafow_data() { testdb::addEngineRows(); }
    void szescdziesiatParagrafow();
};

// Chapter 801, sections 80101 (§ 075, § 083) and 80104 (§ 075, § 092) of units 101 and 102.
void TestParagraphSummariesPrint::strony()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestawienie z(engine);
    z.RozdzialyIParagrafy();
    TMorvikDane dane;
    dane.Wybor.JednostkiWybrane = true;

    // Layout 2: chapter, sections and totals; 80101 prints nothing under § 0920, 80104 nothing under § 0830.
    QString t = Tekst(dane, 2);
    QVERIFY2(t.contains(QStringLiteral("REALIZACJA PLANU DOCHODÓW BUDŻETU")), qPrintable(t));
    QVERIFY(t.contains(QStringLiteral("za okres od początku roku do dnia 31 marca roku 2019")));
    QVERIFY2(t.contains(QStringLiteral("§ 0750 § 0830 § 0920")), qPrintable(t));
    QCOMPARE(Linie(t, QStringLiteral("Oświata i wychowanie")),
             QStringList{QStringLiteral("801 Oświata i wychowanie 1 200,00 1 051,20 87,60 0,00 12,50 0,00 50,10 50,10 100,00")});
    QCOMPARE(Linie(t, QStringLiteral("Szkoły podstawowe")),
             QStringList{QStringLiteral("1 80101 Szkoły podstawowe 1 000,00 951,20 95,12 0,00 12,50 0,00")});
    QCOMPARE(Linie(t, QStringLiteral("Przedszkola")), QStringList{QStringLiteral("2 80104 Przedszkola 200,00 100,00 50,00 50,10 50,10 100,00")});
    QCOMPARE(Linie(t, QStringLiteral("RAZEM PARAGRAF:")),
             QStringList{QStringLiteral("RAZEM PARAGRAF: 1 200,00 1 051,20 87,60 0,00 12,50 0,00 50,10 50,10 100,00")});
    QVERIFY(!t.contains(QStringLiteral("Szkoła nr 1")));

    // Layout 1: the units under their sections.
    t = Tekst(dane, 1);
    QVERIFY2(t.contains(QStringLiteral("Wyszczególnienie/Jednostka")), qPrintable(t));
    QCOMPARE(Linie(t, QStringLiteral("Przedszkole nr 2")), QStringList{QStringLiteral("1 Przedszkole nr 2 200,00 100,00 50,00 50,10 50,10 100,00")});
    QCOMPARE(Linie(t, QStringLiteral("80104")), QStringList{QStringLiteral("80104 Przedszkola 200,00 100,00 50,00 50,10 50,10 100,00")});
    QCOMPARE(Linie(t, QStringLiteral("RAZEM PARAGRAF:")).size(), 1);
    // Each section prints its own units, not only the chapter's last section.
    QCOMPARE(Linie(t, QStringLiteral("Szkoła nr 1")), QStringList{QStringLiteral("1 Szkoła nr 1 1 000,00 951,20 95,12 0,00 12,50 0,00")});

    // Layout 0: each unit, its chapter and sections.
    t = Tekst(dane, 0);
    QCOMPARE(Linie(t, QStringLiteral("Szkoła nr 1")), QStringList{QStringLiteral("Szkoła nr 1 1 000,00 951,20 95,12 0,00 12,50 0,00")});
    QCOMPARE(Linie(t, QStringLiteral("Oświata i wychowanie")).size(), 2);
    QCOMPARE(Linie(t, QStringLiteral("Przedszkola")), QStringList{QStringLiteral("1 80104 Przedszkola 200,00 100,00 50,00 50,10 50,10 100,00")});
    QCOMPARE(Linie(t, QStringLiteral("RAZEM PARAGRAF:")).size(), 1);
    // The layout is closed after each print.
    QVERIFY(!dane.P->Active());
}

// Sixty paragraphs do not fit across one sheet: the further sheets repeat the leading columns and
// the totals line, each with its own paragraphs.
void TestParagraphSummariesPrint::szescdziesiatParagrafow()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Zestawienie z(engine);
    z.Dzial(QStringLiteral("801"), QStringLiteral("Oświata i wychowanie"));
    z.Rozdzial(QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("Szkoły podstawowe"));
    z.Jednostka(101, QStringLiteral("Szkoła nr 1"));
    QList<paragrafytest::Pozycja> pozycje;
    QList<QByteArray> kody;
    for (int i = 0; i < 60; ++i)
        kody << QByteArray::number(100 + i);
    for (const QByteArray& k : kody)
        pozycje.append({"801", "80101", k.constData(), "0", 10, 5});
    z.Sprawozdanie(QStringLiteral("D"), 101, pozycje);
    TMorvikDane dane;
    dane.Wybor.JednostkiWybrane = true;
    dane.Uklad = 2;
    QVERIFY(dane.PrzygotujWydruk());
    QVERIFY(dane.Raport().prepare());
    const int arkusze = dane.Raport().prepared().pageCount();
    const QString t = testpdf::TekstPdf(dane.Raport());
    dane.Zamknij();
    QVERIFY2(arkusze > 1, qPrintable(QString::number(arkusze)));
    QCOMPARE(t.count(QStringLiteral("Szkoły podstawowe")), arkusze);
    QCOMPARE(t.count(QStringLiteral("RAZEM PARAGRAF:")), arkusze);
    QCOMPARE(t.count(QStringLiteral("Wyszczególnienie")), arkusze);
    for (const QByteArray& k : kody)
        QCOMPARE(t.count(QStringLiteral("§ ") + QString::fromLatin1(k) + u'0'), 1);
}

} // namespace paragrafywydruktest

using paragrafywydruktest::TestParagraphSummariesPrint;

TERAVO_TEST_MAIN(TestParagraphSummariesPrint, Widgets);

#include "tst_paragraph_summaries_print.moc"
