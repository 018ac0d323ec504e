// The shared report operations of the entry forms over the test family: save and verify (the
// empty-report flag, the counters of a run, a run that could not be done, a module without the
// data table), the refusals and the path of the approval, the correction, the edit gate, the
// report-date checks, the errors of a field and the answers to the printouts' variables.

#include "TestMain.h"
#include "LogCapture.h"
#include "ScriptedResponder.h"
#include "TekstPdf.h"
#include "WeryfikacjaFixture.h"

#include "core/users/HasloUzytkownika.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"
#include "framework/forms/FrmMetka.h"
#include "framework/forms/FrmZatwWizQV.h"
#include "framework/forms/KodKontrolny.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"

#include "core/errors/Wyjatki.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using magazyn::kIdQv;
using magazyn::kIdVek;

namespace operacje {

// A rule of type D finding every stored row whose R1 exceeds R4 (a warning).
const QString kRegulaR1R4 = QStringLiteral(
    "function D_R1R4: String;\nbegin\n"
    "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IdSpraw, R1 AS Lewa, R4 AS Prawa, ''>='' AS Operator, '\n"
    "    + 'STATUS AS Status, DZIAL AS Dzial, ROZDZIAL AS Rozdzial, PAR AS Par FROM QVD2 WHERE IDSPRAW = :IdSpraw AND R1 > R4';\n"
    "  Result := '';\nend;\n");

// The test family's version 0 of 2011 quarter 1 as the report in use, with the entry-support
// module, a user holding every right, and the rule R1 > R4 in the dictionary.
struct Operacje {
    weryfikacja::Weryfikacja w;
    TdtmSprawQV_Test m;
    ScriptedResponder odp;
    int id = 0;

    explicit Operacje(const QString& engine) : w(engine)
    {
        db::Connection* c = w.s.modul->DB_QV();
        const QString uzytkownicy = TabelaUzytkownikow(c->isServer());
        c->exec(QStringLiteral("DELETE FROM %1").arg(uzytkownicy));
        c->exec(QStringLiteral("DELETE FROM RIGHTS"));
        c->exec(QStringLiteral("INSERT INTO %1 (UserID, Rights, Operator, Ptype, Pas, LOGIN) VALUES ('NOWA', 'U', 'NOWA', 0, NULL, 'NOWAK')")
                    .arg(uzytkownicy));
        for (const char* opcja : {"Modyfikacja", "Wszystkie sprawozdania", "Wszystkie QV"})
            c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES ('NOWA', 'Uprawnienia', ?, 'Tak')"),
                    {QString::fromLatin1(opcja)});
        UstawBiezacegoUzytkownika(QStringLiteral("NOWA"), QStringLiteral("NOWAK"));
        w.Skrypty(kRegulaR1R4, QString());
        w.Dodaj({.Funkcja = QStringLiteral("D_R1R4"), .Typ = QStringLiteral("O")});

        m.WczytajWersje(QStringLiteral("D"), 0);
        Ustaw({{"WERSJA", 0}, {"DAT_SKW", QDateTime(QDate(2011, 4, 5), QTime(0, 0))}, {"NoData", "N"}});
        m.ZapiszNaglowki();
        id = Pole("IDSPRAW").AsInteger();
        dtmSprawAkt = &m;
        UtworzModulInp();
    }
    ~Operacje()
    {
        ZwolnijModulInp();
        dtmSprawAkt = nullptr;
        UstawBiezacegoUzytkownika({}, {});
    }

    db::Field& Pole(const char* nazwa) const { return m.MemSprawozd->FieldByName(QString::fromLatin1(nazwa)); }
    void Ustaw(const QList<QPair<const char*, QVariant>>& pola)
    {
        m.MemSprawozd->Edit();
        for (const auto& [pole, wartosc] : pola)
            Pole(pole).SetValue(wartosc);
        m.MemSprawozd->Post();
    }
    void Wiersz(const char* par, const QVariant& r1, const QVariant& r4)
    {
        m.MemD2->Append();
        for (const auto& [pole, wartosc] : QList<QPair<const char*, QVariant>>{
                 {"DZIAL", "756"}, {"ROZDZIAL", "75621"}, {"STATUS", "0"}, {"PAR", par}, {"R1", r1}, {"R4", r4}})
            m.MemD2->FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
        m.MemD2->Post();
    }
    // The rows saved as the entry forms save them before a verification or an approval.
    void Zapisz() { QVERIFY(m.ZapiszSprawozdanie(QStringLiteral("D"), true)); }
    QVariant Naglowek(const QString& kolumna, int idSpraw) const
    {
        return testdb::value(w.Baza(), QStringLiteral("SELECT %1 FROM QVSPRAWOZD WHERE IDSPRAW = ?").arg(kolumna), {idSpraw});
    }
    QStringList Komunikaty() const
    {
        QStringList t;
        for (const ZapytanieKomunikatu& z : odp.asked())
            t << z.tekst;
        return t;
    }
};

// Goes through the approval wizard once it is shown: to the last page and "&Zakończ".
void PrzejdzKreator()
{
    QTimer::singleShot(0, [] {
        TfrmZatwWizQV* okno = frmZatwWizQV;
        if (!okno || QApplication::activeModalWidget() != okno)
            return;
        for (int i = 0; i < 3 && okno->isVisible(); ++i)
            QTest::mouseClick(okno->btnNext, Qt::LeftButton);
        if (okno->isVisible())
            okno->reject();
    });
}

// Approves the current version through the wizard; its new control code.
QString Zatwierdz(Operacje& o)
{
    o.Zapisz();
    PrzejdzKreator();
    if (!ZatwierdzSprawozdanie())
        return {};
    return o.Naglowek(QStringLiteral("Stamp"), o.id).toString();
}

} // namespace operacje

using operacje::Operacje;

class TestReportOperations : public QObject {
    Q_OBJECT

private slots:
    // No amount, or only zeros and empty fields: a negative report, no verification, "Brak danych.".
    // With amounts: "N", the rule runs and the reloaded header shows its counters.
    void saveAndVerify_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariantList>("r1");
        QTest::addColumn<QString>("noData");
        QTest::addColumn<int>("countO");
        for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
            QTest::addRow("%s no rows", qPrintable(e)) << e << QVariantList{} << "T" << 0;
            QTest::addRow("%s zero and empty", qPrintable(e)) << e << QVariantList{0.0, QVariant()} << "T" << 0;
            QTest::addRow("%s amounts", qPrintable(e)) << e << QVariantList{12.5, 0.0, 3.0} << "N" << 2;
        }
    }
    void saveAndVerify()
    {
        QFETCH(QString, engine);
        QFETCH(QVariantList, r1);
        QFETCH(QString, noData);
        QFETCH(int, countO);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Operacje o(engine);
        int par = 10;
        // A report without amounts has R4 as R1 (0 or empty); with amounts R4 is 1 and two rows exceed it.
        for (const QVariant& kwota : r1)
            o.Wiersz(qPrintable(QString::number(par++)), kwota, noData == QLatin1String("T") ? kwota : QVariant(1.0));
        o.Zapisz();

        const bool wynik = ZapiszIWeryfikuj(false);
        QCOMPARE(o.Pole("NoData").AsString(), noData);
        QCOMPARE(o.Naglowek(QStringLiteral("NoData"), o.id).toString(), noData);
        QCOMPARE(o.Pole("CountO").AsInteger(), countO);
        QCOMPARE(o.Pole("IDSPRAW").AsInteger(), o.id);
        QVERIFY(!OstatniaWeryfikacjaNieWykonana());
        if (noData == QLatin1String("T")) {
            QVERIFY(!wynik);
            QCOMPARE(o.w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {o.id}), 0);
            PokazWynikWeryfikacji(false);
            QCOMPARE(o.Komunikaty(), QStringList{QStringLiteral("Brak danych.")});
        } else {
            QCOMPARE(o.w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {o.id}), 2);
        }
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // A run that cannot be done is remembered, and the approval refuses it even though the header
    // still shows the clean counters of an older run; the same holds for an empty report of a type
    // that may not be passed on empty. Neither shows the wizard or changes the header.
    void approvalRefusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("puste");
        QTest::addColumn<QString>("komunikat");
        for (const QString& e : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
            QTest::addRow("%s empty", qPrintable(e)) << e << true
                                                     << "Nie można zakończyć sprawozdania, w którym nie wprowadzono danych.";
            QTest::addRow("%s not verified", qPrintable(e))
                << e << false << "Nie udało się zweryfikować sprawozdania. Sprawozdania nie można zatwierdzić.";
        }
    }
    void approvalRefusals()
    {
        QFETCH(QString, engine);
        QFETCH(bool, puste);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Operacje o(engine);
        o.w.Baza()->exec(QStringLiteral("UPDATE QVS_TYPOKR SET PRZEKPUSTE = '0' WHERE TYPSPR = 'D'"));
        if (!puste) {
            o.Wiersz("0010", 5.0, 9.0);
            // A script that does not compile: the run cannot be done.
            o.w.Skrypty(QStringLiteral("function D_R1R4: String;\nbegin\n  Result := \nend;\n"), QString());
        }
        o.Zapisz();
        o.Ustaw({{"CountB", 0}, {"CountI", 0}, {"CountO", 0}});
        // Were the refusal missing, the wizard would approve.
        operacje::PrzejdzKreator();
        QVERIFY(!ZatwierdzSprawozdanie());
        QVERIFY(o.Komunikaty().contains(komunikat));
        QCOMPARE(OstatniaWeryfikacjaNieWykonana(), !puste);
        QVERIFY(!frmZatwWizQV);
        QVERIFY(o.Naglowek(QStringLiteral("DATAZAK"), o.id).isNull());
        QCOMPARE(o.Naglowek(QStringLiteral("Stamp"), o.id).toString(), QStringLiteral("wersja robocza"));
        if (puste)
            QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // Through the wizard: DATAZAK today, a code reading back to the version, the pointer dated as
    // the version; undone and approved again: another code reading back alike. A letter of the code
    // in the other case does not match; garbage is refused with its message.
    void approvalThroughTheWizard_data() { testdb::addEngineRows(); }
    void approvalThroughTheWizard()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Operacje o(engine);
        o.Wiersz("0010", 5.0, 9.0);
        const QString pierwszy = operacje::Zatwierdz(o);
        QVERIFY2(!pierwszy.isEmpty(), qPrintable(o.Komunikaty().join(QLatin1Char('|')) + log.log()));
        QVERIFY(o.Komunikaty().contains(QStringLiteral("Zatwierdzanie zakończone.")));
        QCOMPARE(o.Naglowek(QStringLiteral("DATAZAK"), o.id).toDate(), QDate::currentDate());
        QCOMPARE(o.Pole("DATAZAK").AsDate(), QDate::currentDate());
        QCOMPARE(o.Pole("Stamp").AsString(), pierwszy);
        QCOMPARE(testdb::value(o.w.Baza(), QStringLiteral("SELECT DAT_SKW FROM QVSPRAWAKT WHERE IDSPRAW = ?"), {o.id}).toDateTime(),
                 o.Naglowek(QStringLiteral("DAT_SKW"), o.id).toDateTime());
        QVERIFY(!CzyMoznaEdytowac());

        o.odp.queue(mrTak);
        QVERIFY(o.m.CofnijZatwierdzenie(o.id));
        o.m.WczytajWersje(QStringLiteral("D"), 0);
        const QString drugi = operacje::Zatwierdz(o);
        QVERIFY(!drugi.isEmpty());
        QVERIFY(drugi != pierwszy);
        for (const QString& kod : {pierwszy, drugi}) {
            QString rok, okres, typ;
            int wersja = -1, idQv = 0;
            QVERIFY(SprawdzKodKontrolny(kod, rok, okres, typ, wersja, idQv));
            QCOMPARE(QStringList({rok, okres, typ}), QStringList({"11", "1", "D"}));
            QCOMPARE(wersja, 0);
            QCOMPARE(idQv, kIdQv);
        }
        // One letter in the other case no longer matches the stored code.
        QString zmieniony = drugi;
        const qsizetype litera = zmieniony.indexOf(QRegularExpression(QStringLiteral("[A-Za-z]")));
        QVERIFY(litera >= 0);
        zmieniony[litera] = zmieniony[litera].isUpper() ? zmieniony[litera].toLower() : zmieniony[litera].toUpper();
        QVERIFY(zmieniony != drugi);
        o.odp.clear();
        QString rok, okres, typ;
        int wersja = 0, idQv = 0;
        QVERIFY(!SprawdzKodKontrolny(QStringLiteral("to-nie-kod"), rok, okres, typ, wersja, idQv));
        QCOMPARE(o.odp.last().tekst, QStringLiteral("Błąd - nieprawidłowy kod to-nie-kod"));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // A module without the type's data table: the missing-component message and a silent abort.
    // The rules do not run for the grouped Rb-28S: the answer is true although the scripts are broken.
    void verificationWithoutRules_data() { testdb::addEngineRows(); }
    void verificationWithoutRules()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Operacje o(engine);
        TdtmSprawQV bezTabeli;
        bezTabeli.WczytajWersje(QStringLiteral("D"), 0);
        dtmSprawAkt = &bezTabeli;
        QVERIFY_THROWS_EXCEPTION(EAbort, ZapiszIWeryfikuj(false));
        QCOMPARE(o.odp.last().tekst, QStringLiteral("Nie znaleziono komponentu dla sprawozdania D w module dmSprawQV."));
        dtmSprawAkt = &o.m;
        QVERIFY2(log.empty(), qPrintable(log.log()));

        o.w.Skrypty(QStringLiteral("function X: String;\nbegin\n  Result := \nend;\n"), QString());
        auto* memW2 = new db::MemTable(&o.m);
        memW2->SetName(QStringLiteral("MemW2"));
        memW2->AddField(QStringLiteral("R1"), db::FieldType::Float);
        memW2->CreateTable();
        memW2->Append();
        memW2->FieldByName(QStringLiteral("R1")).SetAsFloat(4);
        memW2->Post();
        o.w.Baza()->exec(QStringLiteral("DELETE FROM CONF WHERE Kod = 'IsGrpw'"));
        o.w.Baza()->exec(QStringLiteral("INSERT INTO CONF (Kod, ParNum) VALUES ('IsGrpw', 1)"));
        db::MemTable& stan = *o.w.s.modul->MemMain();
        stan.Edit();
        stan.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("19"));
        stan.Post();
        o.Ustaw({{"TYPSPR", "W"}});
        // The reload afterwards looks for the version in 2019, which is not this test's concern.
        QVERIFY(ZapiszIWeryfikuj(true));
        QVERIFY(!OstatniaWeryfikacjaNieWykonana());
        QVERIFY(!o.w.s.modul->DBi_QV()->inTransaction());
    }

    // A correction of an open version is refused with its message and nothing changes; of an
    // approved one it becomes the current version with the old one's AutoSum and signatories.
    void correction_data() { testdb::addEngineRows(); }
    void correction()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Operacje o(engine);
        o.Wiersz("0010", 5.0, 9.0);
        o.odp.setDefaultAnswer(mrTak);
        QVERIFY(!CzyMoznaKorygowac());
        GenerujKorekte();
        QCOMPARE(o.Komunikaty().last(), QStringLiteral("Korekta nie została wygenerowana."));
        QCOMPARE(o.w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE TYPSPR = 'D'")), 1);
        QVERIFY(o.Komunikaty().first().startsWith(QStringLiteral("Generowanie sprawozdania korygującego\rdo aktualnie wybranego "
                                                                  "sprawozdania za 1 kwartał 2011 roku.")));

        o.Ustaw({{"AutoSum", "N"}});
        o.m.QVSprawozdPodpisyWczytaj(-2);
        o.m.MemSprawozdPodpisy->Edit();
        o.m.MemSprawozdPodpisy->FieldByName(QStringLiteral("SKARBNIK")).SetAsString(QStringLiteral("Anna Skarbnik"));
        o.m.MemSprawozdPodpisy->Post();
        o.m.QVSprawozdPodpisyZapisz(true, -2);
        QVERIFY(!operacje::Zatwierdz(o).isEmpty());
        QVERIFY(CzyMoznaKorygowac());
        o.odp.clear();
        GenerujKorekte();
        QVERIFY2(!o.Komunikaty().contains(QStringLiteral("Korekta nie została wygenerowana.")), qPrintable(log.log()));
        const int nowa = o.Pole("IDSPRAW").AsInteger();
        QVERIFY(nowa != o.id);
        QCOMPARE(o.Pole("WERSJA").AsInteger(), 1);
        QCOMPARE(o.Naglowek(QStringLiteral("AutoSum"), nowa).toString(), QStringLiteral("N"));
        QCOMPARE(testdb::value(o.w.Baza(), QStringLiteral("SELECT SKARBNIK FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {nowa}).toString(),
                 QStringLiteral("Anna Skarbnik"));
        QCOMPARE(testdb::value(o.w.Baza(), QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT WHERE TYPSPR = 'D'")).toInt(), nowa);
        QVERIFY(!CzyMoznaKorygowac());
        QVERIFY(CzyMoznaEdytowac());
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The list of reports gates the Rb-3x edit; a report date before another version's is refused.
    void gates_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("val1");
        QTest::addColumn<QString>("rozdzial");
        QTest::addColumn<bool>("edycja");
        QTest::newRow("RB30 complete") << "RB30" << "S1" << "80101" << true;
        QTest::newRow("RB30 without ROZDZIAL") << "RB30" << "S1" << "" << false;
        QTest::newRow("RB30 without symbol") << "RB30" << "" << "80101" << false;
        QTest::newRow("RB34 without symbol") << "RB34" << "" << "80101" << true;
        QTest::newRow("RB50 with symbol") << "RB50" << "15" << "" << true;
        QTest::newRow("RB50 without symbol") << "RB50" << "" << "80101" << false;
        QTest::newRow("D needs no list") << "D" << "" << "" << true;
    }
    void gates()
    {
        QFETCH(QString, typ);
        QFETCH(QString, val1);
        QFETCH(QString, rozdzial);
        QFETCH(bool, edycja);
        LogCapture log;
        Operacje o(QStringLiteral("sqlite"));
        testdb::insertRow(o.w.Baza(), QStringLiteral("QVSPRAWPLAN"),
                          {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "PODTYP", "VAL1", "DZIAL", "ROZDZIAL"},
                          {kIdVek, kIdQv, "11", "1", 0, typ, 1, val1, "801", rozdzial});
        QVERIFY(o.m.OtworzPlanBiezacy(typ));
        o.Ustaw({{"TYPSPR", typ}});
        QCOMPARE(CzyMoznaEdytowac(), edycja);
        o.Ustaw({{"DATAZAK", QDate(2011, 4, 20)}});
        QVERIFY(!CzyMoznaEdytowac());
        QVERIFY(!SprawdzDateSprawozdania(true));

        // Another version dated later than this one.
        o.Ustaw({{"DATAZAK", QVariant()}});
        o.m.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).SetReadOnly(false);
        o.m.MemSprawozd->Append();
        o.m.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(o.id + 1);
        o.m.MemSprawozd->FieldByName(QStringLiteral("DAT_SKW")).SetAsDateTime(QDateTime(QDate(2011, 4, 10), QTime(9, 0)));
        o.m.MemSprawozd->Post();
        QVERIFY(o.m.MemSprawozd->Locate(QStringLiteral("IDSPRAW"), o.id));
        QVERIFY(!CzyDataNiePrzedInnymi(o.id, QDate(2011, 4, 9)));
        QVERIFY(CzyDataNiePrzedInnymi(o.id, QDate(2011, 4, 10)));
        QVERIFY(CzyDataNiePrzedInnymi(o.id + 1, QDate(2011, 4, 5)));
        QVERIFY(!CzyDataNiePrzedInnymi(o.id + 1, QDate(2011, 4, 4)));
        QCOMPARE(o.Pole("IDSPRAW").AsInteger(), o.id);
        QVERIFY(!SprawdzDateSprawozdania(true));
        QCOMPARE(o.odp.last().tekst, QStringLiteral("Nie można zatwierdzić sprawozdania z datą wcześniejszą niż data oryginalnego "
                                                    "sprawozdania.\rPopraw datę sprawozdania."));
        QVERIFY(SprawdzDateSprawozdania(false));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The approval itself fails after the headers were written: neither the wizard's report date nor
    // the approval is stored.
    void approvalFailingHalfWay_data() { testdb::addEngineRows(); }
    void approvalFailingHalfWay()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Operacje o(engine);
        o.Wiersz("0010", 5.0, 9.0);
        db::Connection* c = o.w.Baza();
        if (c->isServer()) {
            c->exec(QStringLiteral("CREATE EXCEPTION E_ODMOWA 'odmowa'"));
            c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA FOR QVSPRAWOZD BEFORE UPDATE AS BEGIN IF (NEW.DATAZAK IS NOT NULL) THEN "
                                   "EXCEPTION E_ODMOWA; END"));
        } else {
            c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA BEFORE UPDATE ON QVSPRAWOZD WHEN NEW.DATAZAK IS NOT NULL BEGIN "
                                   "SELECT RAISE(ABORT, 'odmowa'); END"));
        }
        o.Zapisz();
        QTimer::singleShot(0, [] {
            if (TfrmZatwWizQV* okno = frmZatwWizQV)
                okno->DatSpraw->setDate(QDate(2011, 4, 7));
        });
        operacje::PrzejdzKreator();
        QVERIFY(!ZatwierdzSprawozdanie());
        QVERIFY2(log.log().contains(QStringLiteral("odmowa")), qPrintable(log.log()));
        QVERIFY(o.Naglowek(QStringLiteral("DATAZAK"), o.id).isNull());
        QCOMPARE(o.Naglowek(QStringLiteral("DAT_SKW"), o.id).toDate(), QDate(2011, 4, 5));
        QCOMPARE(o.Pole("DAT_SKW").AsDate(), QDate(2011, 4, 5));
        QVERIFY(o.Pole("DATAZAK").IsNull());
    }

    // The stored error of a row and field: its description and the cell colours of the grids.
    void errorsOfAField()
    {
        LogCapture log;
        Operacje o(QStringLiteral("sqlite"));
        o.Wiersz("0010", 5.0, 9.0);
        o.Wiersz("0020", 5.0, 9.0);
        testdb::insertRow(o.w.Baza(), QStringLiteral("QVBLEDY"), {"IDSPRAW", "FORM", "POLE", "DZIAL", "ROZDZIAL", "PAR", "OPIS"},
                          {o.id, "D", "R4", "756", "75621", "0020", "Plan mniejszy od wykonania"});
        QCOMPARE(OznaczBlednePole(o.m.MemD2, 1, QStringLiteral("R4"), false), QColor());   // rows not open yet
        dtmInpQV->OtworzBledy();
        o.m.MemD2->Last();
        QCOMPARE(PodajOpisBledu(QStringLiteral("R4")), QStringLiteral("Plan mniejszy od wykonania"));
        QCOMPARE(PodajOpisBledu(QStringLiteral("R1")), QString());
        QCOMPARE(OznaczBlednePole(o.m.MemD2, 1, QStringLiteral("R4"), false), QColor(0, 255, 255));
        QCOMPARE(OznaczBlednePole(o.m.MemD2, 1, QStringLiteral("R4"), true), QColor(0, 128, 0));
        QCOMPARE(OznaczBlednePole(o.m.MemD2, 0, QStringLiteral("R4"), false), QColor());
        QCOMPARE(OznaczBlednePole(o.m.MemD2, 1, QStringLiteral("R1"), true), QColor());
        o.m.MemD2->First();
        QCOMPARE(PodajOpisBledu(QStringLiteral("R4")), QString());
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The label dialog over the header: what is typed reaches the header; read-only, nothing does.
    void label_data()
    {
        QTest::addColumn<bool>("edycja");
        QTest::newRow("editable") << true;
        QTest::newRow("read-only") << false;
    }
    void label()
    {
        QFETCH(bool, edycja);
        LogCapture log;
        Operacje o(QStringLiteral("sqlite"));
        o.Ustaw({{"UWAGI", "stara uwaga"}, {"DOPOPR", "N"}});
        bool tylkoDoOdczytu = false;
        QTimer::singleShot(0, [&tylkoDoOdczytu] {
            auto* okno = qobject_cast<TFrmMetka*>(QApplication::activeModalWidget());
            if (!okno)
                return;
            QCOMPARE(okno->windowTitle(), QStringLiteral("Dodatkowe informacje do sprawozdania"));
            QCOMPARE(okno->MemoUwagi->toPlainText(), QStringLiteral("stara uwaga"));
            tylkoDoOdczytu = okno->MemoUwagi->isReadOnly() && !okno->CbDoPoprawki->isEnabled() && okno->EdKtoPoprawial->isReadOnly() &&
                             okno->EdDoKiedy->isReadOnly();
            okno->MemoUwagi->setPlainText(QStringLiteral("Popraw paragraf 0830"));
            okno->CbDoPoprawki->setChecked(true);
            okno->EdKtoPoprawial->setText(QStringLiteral("Nowak"));
            okno->EdDoKiedy->setDate(QDate(2011, 4, 30));
            QTest::mouseClick(okno->BtnZamknij, Qt::LeftButton);
        });
        PokazMetke(nullptr, edycja);
        QCOMPARE(tylkoDoOdczytu, !edycja);
        QCOMPARE(o.Pole("UWAGI").AsString(), edycja ? QStringLiteral("Popraw paragraf 0830") : QStringLiteral("stara uwaga"));
        QCOMPARE(o.Pole("DOPOPR").AsString(), edycja ? QStringLiteral("T") : QStringLiteral("N"));
        QCOMPARE(o.Pole("KTOPOPR").AsString(), edycja ? QStringLiteral("Nowak") : QString());
        QCOMPARE(o.Pole("DOKIEDY").AsDate(), edycja ? QDate(2011, 4, 30) : QDate());
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The variables of the printouts: the footer with the correction number, both groups' name
    // rules, the treasurer's electronic signature, and a template printed to PDF.
    void printVariables_data() { testdb::addEngineRows(); }
    void printVariables()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        Operacje o(engine);
        o.Ustaw({{"Stamp", "Ab12Cd34Ef56Gh78Ij90"}});
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("stopka")).toString(), QStringLiteral("Ab12Cd34Ef56Gh78Ij90"));
        o.Ustaw({{"WERSJA", 2}});
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("stopka")).toString(), QStringLiteral("Ab12Cd34Ef56Gh78Ij90 Korekta Nr 2"));
        o.m.DrukujPodpisy = true;
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("czydrukujpodpisy ")), QVariant(true));
        QVERIFY(!PodajZmiennaWydruku(QStringLiteral("NAZWA_QV")).isValid());
        QVERIFY(!PodajZmiennaWydruku(QStringLiteral("nieznana")).isValid());
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("symbol_spraw")).toString(), QStringLiteral("Rb-27S"));
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("symbol_spraw"), QStringLiteral("U")).toString(), QStringLiteral(" "));
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("rok1")).toString(), QStringLiteral("2011"));
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("data1")).toString(), QStringLiteral("31 marca"));

        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("SKARBNIK_EPODPIS")).toString(), QString());
        for (const auto& [rola, upowaznienie, kto] : QList<std::tuple<const char*, int, const char*>>{
                 {"Zastępca skarbnika", 0, "Ewa Zastępca"}, {"Skarbnik gminy", 1, "Jan Nowak"}, {"Kierownik", 0, "Maria Kowalska"}})
            testdb::insertRow(o.w.Baza(), QStringLiteral("QVSPRAWOZDEPODPIS"),
                              {"IDSPRAW", "ROLA", "ZUPOWAZNIENIA", "PODPISUJACY", "DATA_WAZNOSCI", "ID_SPRAWXML"},
                              {o.id, QString::fromUtf8(rola), upowaznienie, QString::fromUtf8(kto), QDate(2012, 1, 1), 1});
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("SKARBNIK_EPODPIS")).toString(), QStringLiteral("z upoważnienia skarbnika\r\nJan Nowak"));
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("PRZEWZARZ_EPODPIS")).toString(), QStringLiteral("Maria Kowalska"));
        QCOMPARE(PodajZmiennaWydruku(QStringLiteral("JEST_EPODPIS")), QVariant(true));
        QVERIFY(!o.m.QVSPRAWOZDEPODPIS->Active());

        report::Report raport;
        QVERIFY(raport.loadTemplateText(QStringLiteral(R"(<report title="Stopka">
  <page name="Strona1">
    <band type="pageHeader" height="20">
      <text x="0" y="0" width="150" height="6">Za okres do [data1] [rok1] roku</text>
      <text x="0" y="8" width="150" height="6">[stopka]</text>
    </band>
  </page>
</report>
)")));
        raport.setVariableHandler([](const QString& nazwa) { return PodajZmiennaWydruku(nazwa); });
        const QString tekst = testpdf::TekstPdf(raport);
        QVERIFY2(tekst.contains(QStringLiteral("Za okres do 31 marca 2011 roku")), qPrintable(tekst));
        QVERIFY2(tekst.contains(QStringLiteral("Ab12Cd34Ef56Gh78Ij90 Korekta Nr 2")), qPrintable(tekst));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }
};

TERAVO_TEST_MAIN(TestReportOperations, Widgets);
#include "tst_report_operations.moc"
