#pragma once
// A print fixture for the framework's tests: a table of numbered rows in a fresh SQLite file, a query
// over it registered as "frDBDataSet1", templates written into a templates folder, and the program's
// template functions registered as the program registers them at start.

#include "TestDatabases.h"

#include "framework/printing/RejestrujFunkcjeFR.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

struct PodgladFixture {
    QTemporaryDir katalog;
    std::unique_ptr<db::Connection> baza;
    std::unique_ptr<db::SqlQuery> pozycje;
    report::Report raport;

    // A page header with the page number and one 6 mm line per row: about 44 rows a page.
    static QString SzablonListy(bool zZnacznikiem, int widok = 1)
    {
        const QString znacznik = zZnacznikiem
            ? QStringLiteral(R"(<text name="FrfZeSkresleniami_D" x="0" y="0" width="50" height="5">x</text>)")
            : QString();
        return QStringLiteral(R"(<report title="Lista" initialZoom="%2">
  <page name="Strona1">
    <band type="pageHeader" height="10">
      <text x="0" y="0" width="120" height="6" bold="true">Wykaz pozycji – strona [PAGE#]</text>
      %1
    </band>
    <band type="masterData" name="Pozycje" dataSet="frDBDataSet1" height="6">
      <text x="0" y="0" width="30" height="6" frame="all">[frDBDataSet1."NR"]</text>
      <text x="30" y="0" width="100" height="6" frame="all">[frDBDataSet1."NAZWA"]</text>
      <text name="Skreslenie" x="130" y="0" width="40" height="6" printIf="SKRESLAJ_NIEPOTRZEBNE">skreślone</text>
    </band>
  </page>
</report>
)").arg(znacznik).arg(widok);
    }

    explicit PodgladFixture(int wiersze = 200)
    {
        RejestrujFunkcjeFR();
        baza = testdb::open(QStringLiteral("sqlite"));
        baza->exec(QStringLiteral("CREATE TABLE POZYCJE (NR INTEGER, NAZWA VARCHAR(60))"));
        baza->startTransaction();
        for (int i = 1; i <= wiersze; ++i)
            baza->exec(QStringLiteral("INSERT INTO POZYCJE VALUES (?, ?)"), {i, QStringLiteral("Pozycja %1").arg(i, 4, 10, QLatin1Char('0'))});
        baza->commit();
        pozycje = std::make_unique<db::SqlQuery>(baza.get());
        pozycje->SetSQL(QStringLiteral("SELECT NR, NAZWA FROM POZYCJE ORDER BY NR"));
        pozycje->Open();
        raport.registerDataSet(QStringLiteral("frDBDataSet1"), pozycje.get());
    }

    QString Zapisz(const QString& nazwa, const QString& tekst) const
    {
        QFile plik(katalog.filePath(nazwa));
        if (plik.open(QIODevice::WriteOnly))
            plik.write(tekst.toUtf8());
        return plik.fileName();
    }
};
