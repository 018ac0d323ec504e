// The Rb-28S window over a stored report: the layouts of the period (R12 or R12U/R12B, R14 and the
// 2010 header), the [Par W] blocks, the paragraph-group form with its group rows, the column moves
// outside that form, and the control number of a chapter with a group row.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "../framework/RodzinaTestowa.h"
#include "OknaTestowe.h"

#include "reports/income_expenditure/FrmInpW2QV.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "reports/income_expenditure/SiatkaKlasyfikacjiW.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQV.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Uprawnienia.h"
#include "platform/ini/IniFile.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace inpw2test {

using oknatest::NaOknieModalnym;

constexpr int kKolR4 = 7;  // the grid column of R4

struct Ustawienia {
    QString rok = QStringLiteral("11");
    QString okres = QStringLiteral("1");
    QString blokMies, blokZ;  // [Par W]; empty: no entry
    bool grupy = false;       // CONF "IsGrpw" with ParNum 1
};

// The unit's stored Rb-28S of the period: chapter 801/80101 with paragraph 401/0 (and, in the
// paragraph-group form, a group row "B000"), and chapter 750/75023 with 401/0; the user holds the
// modify right. The paragraph groups "B000" and "M110" are in the dictionary.
struct Okno : oknatest::StanowiskoOkna {
    int idSpraw = 0;

    Okno(const QString& engine, const Ustawienia& u) : StanowiskoOkna(engine, QStringLiteral("W"), {"Modyfikacja"})
    {
        if (u.okres != QLatin1String("1") || u.rok != QLatin1String("11"))
            oknatest::UstawOkres(s, u.rok, u.okres);
        {
            ini::IniFile plik(konfiguracja.PlikIni);
            if (!u.blokMies.isEmpty())
                plik.writeString(QStringLiteral("Par W"), QStringLiteral("BlokMies"), u.blokMies);
            if (!u.blokZ.isEmpty())
                plik.writeString(QStringLiteral("Par W"), QStringLiteral("BlokZ"), u.blokZ);
        }
        db::Connection* c = s.Baza();
        c->exec(QStringLiteral("DELETE FROM CONF WHERE Kod = 'IsGrpw'"));
        if (u.grupy)
            c->exec(QStringLiteral("INSERT INTO CONF (Idpar, Kod, ParNum) VALUES (9001, 'IsGrpw', 1)"));
        // "Z200" is a group of another kind, which the report does not offer.
        int id = 90001;
        for (const auto& [kod, typ] : {std::pair{"B000", 1}, std::pair{"M110", 1}, std::pair{"Z200", 2}})
            if (s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_GRPAR WHERE KOD_GRPAR = ?"), {QString::fromLatin1(kod)}) == 0)
                c->exec(QStringLiteral("INSERT INTO S_GRPAR (ID_GRPAR, KOD_GRPAR, NAZWA, NAZWA_SKROT, TYP_GRPAR) VALUES (?, ?, ?, ?, ?)"),
                        {id++, QString::fromLatin1(kod), QStringLiteral("Grupa ") + QLatin1String(kod),
                         QStringLiteral("Gr. ") + QLatin1String(kod), typ});
        {
            TdtmSprawQV m;
            idSpraw = m.UtworzWersje(QStringLiteral("W"), magazyn::kIdVek, magazyn::kIdQv, u.rok, u.okres, 0, 0, false, 0);
            m.InicjujWersje(QStringLiteral("W"), magazyn::kIdVek, magazyn::kIdQv, u.rok, u.okres, 0, 0, 0);
        }
        const auto wiersz = [&](const char* dzial, const char* rozdzial, const char* grupa, const char* par, const char* par4, double r1,
                                double r4) {
            c->exec(QStringLiteral("INSERT INTO QVW2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, KOD_GRPAR, PAR, PAR4, "
                                   "R1, R4) VALUES (?, ?, ?, ?, ?, ?, ?, '0', ?, ?, ?, ?, ?)"),
                    {idSpraw, magazyn::kIdQv, magazyn::kIdVek, u.rok, u.okres, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial),
                     *grupa ? QVariant(QString::fromLatin1(grupa)) : QVariant(), *par ? QVariant(QString::fromLatin1(par)) : QVariant(),
                     *par4 ? QVariant(QString::fromLatin1(par4)) : QVariant(), r1, r4});
        };
        wiersz("750", "75023", "", "401", "0", 200, 150);
        wiersz("801", "80101", "", "401", "0", 0, 900);
        if (u.grupy)
            wiersz("801", "80101", "B000", "", "", 1000, 0);
    }
    QString Ini(const char* wpis) const
    {
        ini::IniFile plik(konfiguracja.PlikIni);
        return plik.readString(QStringLiteral("Par W"), QLatin1String(wpis), QString());
    }
};

// Opens the window of the current unit and runs `akcja` in it; the window is closed without saving.
void WOknie(const std::function<void(TfrmInpW2QV*)>& akcja)
{
    QVERIFY(oknatest::WOknie<TfrmInpW2QV>(akcja, [] { OtworzInpW2(false, 0, 0); }));
}

bool Edytowalna(TfrmInpW2QV* f, const char* pole)
{
    const int k = f->GridW->columnOfField(QLatin1String(pole));
    return k >= 0 && !f->GridW->column(k).readOnly;
}

bool Widoczna(TfrmInpW2QV* f, const char* pole)
{
    const int k = f->GridW->columnOfField(QLatin1String(pole));
    return k >= 0 && !f->GridW->isColumnHidden(k) && f->GridW->column(k).visible;
}

bool SumaWidoczna(TfrmInpW2QV* f, const QString& pole)
{
    for (ui::FieldLineEdit* e : f->EdWyliczone + f->EdWpisane)
        if (e->property("pole").toString() == pole)
            return e->isVisible();
    return false;
}

// Puts the current row on the position; the grid is left on the column.
void NaWierszu(TfrmInpW2QV* f, const char* dzial, const char* rozdzial, const char* grupa, int kolumna)
{
    db::MemTable& d = *f->Modul->MemW2;
    for (d.First(); !d.Eof(); d.Next())
        if (d.FieldByName(QStringLiteral("DZIAL")).AsString().trimmed() == QLatin1String(dzial) &&
            d.FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed() == QLatin1String(rozdzial) &&
            d.FieldByName(QStringLiteral("KOD_GRPAR")).AsString().trimmed() == QLatin1String(grupa))
            break;
    f->GridW->setSelectedIndex(kolumna);
    QCoreApplication::processEvents();
}

QVariant SumaRozdzialu(TfrmInpW2QV* f, const char* pole)
{
    return f->Modul->MemW2Sum->IsEmpty() ? QVariant() : f->Modul->MemW2Sum->FieldByName(QLatin1String(pole)).Value();
}

void Silniki()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("firebird") << QStringLiteral("firebird");
}

class TestInpW2 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujDochodyWydatki(); }
    void uklady_data();
    void uklady();
    void przeliczaniePoWyjsciu();
    void bloki_data();
    void bloki();
    void postacGrupParagrafow_data() { Silniki(); }
    void postacGrupParagrafow();
    void kolumnaGrupyPozaPostacia();
    void grupaZachowujeKodyGrup_data() { Silniki(); }
    void grupaZachowujeKodyGrup();
    void zrzutEkranu();
};

// The layout follows the end of the period: R12 before 2006-06-01, R12U/R12B after; no R14 and
// R9 titled "10 (R9)" before 2010; R14 then read-only outside period "4", typed after an insertion.
void TestInpW2::uklady_data()
{
    QTest::addColumn<QString>("rok");
    QTest::addColumn<QString>("okres");
    QTest::addColumn<bool>("r12");
    QTest::addColumn<bool>("r14");
    QTest::addColumn<bool>("r14Edytowalna");
    QTest::addColumn<QString>("tytulR9");
    QTest::newRow("I kwartał 2006") << "06" << "1" << true << false << false << "10 (R9)";
    QTest::newRow("rok 2009") << "09" << "4" << false << false << false << "10 (R9)";
    QTest::newRow("I kwartał 2010") << "10" << "1" << false << true << false << "12 (R9)";
    QTest::newRow("rok 2010") << "10" << "4" << false << true << true << "12 (R9)";
}

void TestInpW2::uklady()
{
    QFETCH(QString, rok);
    QFETCH(QString, okres);
    QFETCH(bool, r12);
    QFETCH(bool, r14);
    QFETCH(bool, r14Edytowalna);
    QFETCH(QString, tytulR9);
    Ustawienia u;
    u.rok = rok;
    u.okres = okres;
    Okno o(QStringLiteral("sqlite"), u);
    bool w12 = !r12, w12u = r12, w12b = r12, w14 = !r14, e14 = !r14Edytowalna, s14 = !r14Edytowalna, naglowek = !r14;
    bool e14PoWstawieniu = false;
    QString t9;
    QStringList przyciete;
    WOknie([&](TfrmInpW2QV* f) {
        // Every title over the columns fits its place at the window's size: no word wider than its
        // label, no label taller than its place.
        QCoreApplication::processEvents();
        for (const QLabel* l : f->PanelNaglowkiKolumn->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(f->PanelNaglowkiKolumn) || !f->PanelNaglowkiKolumn->isVisible())
                continue;
            const QRect miejsce = l->contentsRect();
            bool miesci = l->heightForWidth(miejsce.width()) <= miejsce.height() + 1;
            for (const QString& slowo : l->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                miesci = miesci && l->fontMetrics().horizontalAdvance(slowo) <= miejsce.width();
            if (!miesci)
                przyciete << l->text().simplified();
        }
        w12 = Widoczna(f, "R12");
        w12u = Widoczna(f, "R12U");
        w12b = Widoczna(f, "R12B");
        w14 = Widoczna(f, "R14");
        e14 = Edytowalna(f, "R14");
        s14 = SumaWidoczna(f, QStringLiteral("AR14"));
        naglowek = f->PanelNaglowkiKolumn->isVisible();
        t9 = f->GridW->column(f->GridW->columnOfField(QStringLiteral("R9"))).title;
        f->Modul->MemW2->Append();
        e14PoWstawieniu = Edytowalna(f, "R14");
        f->Modul->MemW2->Cancel();
    });
    QCOMPARE(w12, r12);
    QCOMPARE(w12u, !r12);
    QCOMPARE(w12b, !r12);
    QCOMPARE(w14, r14);
    QCOMPARE(naglowek, r14);
    QCOMPARE(e14, r14Edytowalna);
    QCOMPARE(s14, r14Edytowalna);
    QCOMPARE(t9, tytulR9);
    QCOMPARE(przyciete, QStringList());
    // A quarter may take R14 in a new row (a quarter needs no BlokZ lift).
    if (r14)
        QVERIFY(e14PoWstawieniu);
}

// Leaving R1 leaves the chapter as it was; leaving R10 (or a later amount) recomputes it.
void TestInpW2::przeliczaniePoWyjsciu()
{
    Okno o(QStringLiteral("sqlite"), Ustawienia{});
    QVariant ar1PoR1, ar10PoR10;
    bool wEdycji = false;
    WOknie([&](TfrmInpW2QV* f) {
        db::MemTable& d = *f->Modul->MemW2;
        NaWierszu(f, "750", "75023", "", TSiatkaKlasyfikacjiW::KolR1);
        d.Edit();
        d.FieldByName(QStringLiteral("R1")).SetAsFloat(5000);
        f->Siatka->GridColExit();
        wEdycji = d.State() == db::DataSetState::Edit;
        ar1PoR1 = SumaRozdzialu(f, "AR1");
        d.Cancel();
        NaWierszu(f, "750", "75023", "", TSiatkaKlasyfikacjiW::KolR10);
        d.Edit();
        d.FieldByName(QStringLiteral("R10")).SetAsFloat(75);
        f->Siatka->GridColExit();
        ar10PoR10 = SumaRozdzialu(f, "AR10");
    });
    QVERIFY(wEdycji);
    QCOMPARE(ar1PoR1.toDouble(), 200.0);
    QCOMPARE(ar10PoR10.toDouble(), 75.0);
}

// [Par W]: BlokMies keeps R9 to period "4", BlokZ keeps R10 (and R14 of a new row) to the quarters;
// "nie" lifts either, and a missing entry is written as "tak".
void TestInpW2::bloki_data()
{
    QTest::addColumn<QString>("okres");
    QTest::addColumn<QString>("blokMies");
    QTest::addColumn<QString>("blokZ");
    QTest::addColumn<bool>("r9");
    QTest::addColumn<bool>("r10");
    QTest::newRow("kwartał IV") << "4" << "" << "" << true << true;
    QTest::newRow("kwartał I") << "1" << "" << "" << false << true;
    QTest::newRow("kwartał I, BlokMies nie") << "1" << "nie" << "" << true << true;
    QTest::newRow("miesiąc") << "A" << "" << "" << false << false;
    QTest::newRow("miesiąc, BlokZ nie") << "A" << "" << "nie" << false << true;
}

void TestInpW2::bloki()
{
    QFETCH(QString, okres);
    QFETCH(QString, blokMies);
    QFETCH(QString, blokZ);
    QFETCH(bool, r9);
    QFETCH(bool, r10);
    Ustawienia u;
    u.okres = okres;
    u.blokMies = blokMies;
    u.blokZ = blokZ;
    Okno o(QStringLiteral("sqlite"), u);
    bool e9 = !r9, e10 = !r10, s9 = !r9, s10 = !r10, e14 = !r10;
    WOknie([&](TfrmInpW2QV* f) {
        e9 = Edytowalna(f, "R9");
        s9 = SumaWidoczna(f, QStringLiteral("AR9"));
        e10 = Edytowalna(f, "R10");
        s10 = SumaWidoczna(f, QStringLiteral("R10")) || SumaWidoczna(f, QStringLiteral("AR10"));
        f->Modul->MemW2->Append();
        e14 = Edytowalna(f, "R14");
        f->Modul->MemW2->Cancel();
    });
    QCOMPARE(e9, r9);
    QCOMPARE(s9, r9);
    QCOMPARE(e10, r10);
    QCOMPARE(s10, r10);
    QCOMPARE(e14, r10);
    QCOMPARE(o.Ini("BlokMies"), blokMies.isEmpty() ? QStringLiteral("tak") : blokMies);
    QCOMPARE(o.Ini("BlokZ"), blokZ.isEmpty() ? QStringLiteral("tak") : blokZ);
}

// The paragraph-group form: a group row takes only its code and R1, a paragraph row no R1 and a
// group code only while it has no paragraph. A group code typed in lower case is stored in upper
// case, leaving a column of a group row empties its paragraph, and the row is posted without a
// paragraph check; a group of another kind is refused. The chapter with "B000" and 401/0 counts 801 + 80101 + 4010 = 84912.
void TestInpW2::postacGrupParagrafow()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Ustawienia u;
    u.rok = QStringLiteral("19");
    u.grupy = true;
    Okno o(engine, u);
    bool postac = false;
    QList<bool> grupy, paragrafu;
    QString kontrolna, kod, par;
    bool zapisany = false, grupaPoParagrafie = true, innaGrupa = false;
    WOknie([&](TfrmInpW2QV* f) {
        postac = f->PostacGrpw;
        db::MemTable& d = *f->Modul->MemW2;
        const auto edycja = [f] {
            QList<bool> e;
            for (const char* p : {"KOD_GRPAR", "PAR", "PAR4", "R1", "R10", "R4", "R11", "R12U", "R14"})
                e << Edytowalna(f, p);
            return e;
        };
        NaWierszu(f, "801", "80101", "B000", TSiatkaKlasyfikacjiW::KolR1);
        f->Siatka->SetColumns();
        grupy = edycja();
        NaWierszu(f, "801", "80101", "", kKolR4);
        f->Siatka->SetColumns();
        paragrafu = edycja();
        f->RxSpeedButton1->click();
        kontrolna = SumaRozdzialu(f, "APAR").toString();

        // A new group row typed in lower case, with a paragraph left in it.
        d.Append();
        d.FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("801"));
        d.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("80101"));
        d.FieldByName(QStringLiteral("KOD_GRPAR")).SetAsString(QStringLiteral("m110"));
        f->GridW->setSelectedIndex(TSiatkaKlasyfikacjiW::KolGrupa);
        QCoreApplication::processEvents();
        f->Siatka->SprawdzPodzialke(false);
        kod = d.FieldByName(QStringLiteral("KOD_GRPAR")).AsString();
        d.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("401"));
        f->Siatka->GridColExit();
        par = d.FieldByName(QStringLiteral("PAR")).AsString();
        d.FieldByName(QStringLiteral("R1")).SetAsFloat(300);
        d.Post();
        zapisany = d.State() == db::DataSetState::Browse && d.FieldByName(QStringLiteral("KOD_GRPAR")).AsString() == QLatin1String("M110");

        // A group of another kind is no code of the report.
        d.Append();
        d.FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("801"));
        d.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("80101"));
        d.FieldByName(QStringLiteral("KOD_GRPAR")).SetAsString(QStringLiteral("Z200"));
        f->GridW->setSelectedIndex(TSiatkaKlasyfikacjiW::KolGrupa);
        QCoreApplication::processEvents();
        f->Siatka->SprawdzPodzialke(false);
        innaGrupa = o.odp.asked().size() == 1 && o.odp.asked().first().tekst == QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");
        d.Cancel();

        // A paragraph row keeps its group column closed once it has a paragraph.
        NaWierszu(f, "750", "75023", "", TSiatkaKlasyfikacjiW::KolPar);
        f->Siatka->SetColumns();
        grupaPoParagrafie = Edytowalna(f, "KOD_GRPAR");
    });
    QVERIFY(postac);
    QCOMPARE(grupy, (QList<bool>{true, false, false, true, false, false, false, false, false}));
    QCOMPARE(paragrafu, (QList<bool>{false, true, true, false, true, true, true, true, true}));
    QCOMPARE(kontrolna, QStringLiteral("84912"));
    QCOMPARE(kod, QStringLiteral("M110"));
    QCOMPARE(par, QString());
    QVERIFY(zapisany);
    QVERIFY(!grupaPoParagrafie);
    QVERIFY(innaGrupa);
}

// Outside the paragraph-group form the group column is passed over: Right from the rozdział lands
// on the paragraph, and Left from the paragraph stays there.
void TestInpW2::kolumnaGrupyPozaPostacia()
{
    Okno o(QStringLiteral("sqlite"), Ustawienia{});
    int poPrawo = -1, poLewo = -1;
    bool grupaEdytowalna = true;
    WOknie([&](TfrmInpW2QV* f) {
        NaWierszu(f, "750", "75023", "", TSiatkaKlasyfikacjiW::KolRozdzial);
        f->GridW->setFocus();
        QTest::keyClick(f->GridW, Qt::Key_Right);
        QCoreApplication::processEvents();
        poPrawo = f->GridW->selectedIndex();
        QTest::keyClick(f->GridW, Qt::Key_Left);
        QCoreApplication::processEvents();
        poLewo = f->GridW->selectedIndex();
        grupaEdytowalna = Edytowalna(f, "KOD_GRPAR");
    });
    QCOMPARE(poPrawo, int(TSiatkaKlasyfikacjiW::KolPar));
    QCOMPARE(poLewo, int(TSiatkaKlasyfikacjiW::KolPar));
    QVERIFY(!grupaEdytowalna);
}

// A group unit's report: Yes to the recomputation sums its members of this period, whose group
// rows "B000" and "M110" of 801/80101 stay two rows with their codes, and marks the window changed.
void TestInpW2::grupaZachowujeKodyGrup()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    Ustawienia u;
    u.rok = QStringLiteral("19");
    u.grupy = true;
    Okno o(engine, u);
    db::Connection* c = o.s.Baza();
    c->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'G' WHERE ID_QV = ?"), {magazyn::kIdQv});
    c->exec(QStringLiteral("DELETE FROM QVW2 WHERE IDSPRAW = ?"), {o.idSpraw});
    const QList<std::pair<int, const char*>> czlonkowie{{1001, "B000"}, {1002, "M110"}};
    for (const auto& [idQv, kod] : czlonkowie) {
        c->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '19', '1', 0, ?)"),
                {magazyn::kIdQv, idQv, magazyn::kIdVek});
        // The member's main report and its pointer, as the intake leaves them.
        testdb::insertRow(c, QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DAT_SKW", "CZAST", "NoData"},
                          {idQv, magazyn::kIdVek, u.rok, u.okres, 0, QStringLiteral("W"), 0, 0, QDate(2019, 4, 10), 0, QStringLiteral("N")});
        const int id = testdb::value(c, QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD WHERE ID_QV = ?"), {idQv}).toInt();
        testdb::insertRow(c, QStringLiteral("QVSPRAWAKT"), {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, magazyn::kIdVek, u.rok, u.okres, 0, QStringLiteral("W"), 0, 0, id, 0});
        c->exec(QStringLiteral("INSERT INTO QVW2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, KOD_GRPAR, R1) "
                               "VALUES (?, ?, ?, '19', '1', '801', '80101', '0', ?, 250)"),
                {id, idQv, magazyn::kIdVek, QString::fromLatin1(kod)});
    }
    QStringList wiersze;
    QString tytul;
    WOknie([&](TfrmInpW2QV* f) {
        tytul = f->windowTitle();
        db::MemTable& d = *f->Modul->MemW2;
        for (d.First(); !d.Eof(); d.Next())
            wiersze << d.FieldByName(QStringLiteral("KOD_GRPAR")).AsString().trimmed() + u'=' +
                           QString::number(d.FieldByName(QStringLiteral("R1")).AsFloat());
    });
    QVERIFY(!o.odp.asked().isEmpty());
    QCOMPARE(o.odp.asked().first().tekst, QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"));
    QCOMPARE(wiersze, (QStringList{QStringLiteral("B000=250"), QStringLiteral("M110=250")}));
    QCOMPARE(tytul, QStringLiteral("Rb-28S *"));
}

// The 2010 layout offscreen, with its header panels and the chapter sums, for a look by eye.
void TestInpW2::zrzutEkranu()
{
    Ustawienia u;
    u.okres = QStringLiteral("4");
    Okno o(QStringLiteral("sqlite"), u);
    bool zapisany = false;
    WOknie([&](TfrmInpW2QV* f) {
        f->RxSpeedButton1->click();
        QCoreApplication::processEvents();
        zapisany = f->grab().save(QStringLiteral("/tmp/z1-w2.png"));
    });
    QVERIFY(zapisany);
}

} // namespace inpw2test

using inpw2test::TestInpW2;

TERAVO_TEST_MAIN(TestInpW2, Widgets);

#include "tst_inp_w2.moc"
