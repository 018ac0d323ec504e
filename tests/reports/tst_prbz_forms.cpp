// The public-debt windows on one stored database: PRBN typed, moved through and saved with its
// zeros, its keys, its states (approved, from the buffer, deleted), its verification; PRBZ's pages
// and navigator, the checks and defaults of its two lists, the negative-report mark, and the sheets
// of both reports with the export of every report of the group code.

#include "TestMain.h"
#include "LogCapture.h"
#include "OknaTestowe.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "TekstPdf.h"
#include "WydrukTestowy.h"

#include "reports/rb50_zz_debt_unz/RejestracjaRb50ZzDlugUnz.h"
#include "reports/rb50_zz_debt_unz/debt/InpPRBNQV.h"
#include "reports/rb50_zz_debt_unz/debt/InpPRBZQV.h"
#include "reports/rb50_zz_debt_unz/debt/SiatkaKwotPRB.h"
#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PoleKwoty.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/verification/DataModule1QV.h"
#include "core/errors/Wyjatki.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace prbzformstest {

using magazyn::kIdQv;
using magazyn::kIdVek;

// The plan and version tables store the year as two digits; the amount tables get it written out
// as "2024" in Raport. Both have to name the same year for a stored report to hang together.
const QString kRokP = QStringLiteral("24");
const QString kOkresP = QStringLiteral("2");
constexpr int kInnaJednostka = 7;   // a unit of the same group code
constexpr int kObcaJednostka = 8;   // a unit of another group code

// A null widget gives "<brak>", so a lost focus shows up as a failed name comparison with a
// readable value instead of a crash on objectName().
QString Nazwa(QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("<brak>");
}

// Empty cells are dropped, so an index into the result counts filled cells and not sheet columns.
// Numbers get two decimals and a dot whatever the locale: a row of null, "Lp.", 1 gives "Lp.",
// "1.00".
QStringList TekstyWiersza(const QJsonArray& wiersz)
{
    QStringList t;
    for (const QJsonValue& v : wiersz)
        if (!v.isNull())
            t << (v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString());
    return t;
}

// Tries a post of a list's pending row: the text of the message it gave, "" when it posted.
QString Zapisz(db::DataSet* ds, ScriptedResponder& odp)
{
    // Messages left by earlier steps are cleared first, so the returned text belongs to this post
    // alone.
    odp.clear();
    // A refused post ends in EAbort, which is swallowed here because the refusal is judged by its
    // message. The row stays pending, so the caller can mend a field and post again. Other
    // exceptions go on to the test.
    try {
        ds->Post();
    } catch (const EAbort&) {
    }
    return odp.texts().join(u'\n');
}

// The slots share one database and one window stand. initTestCase() puts in the units, group
// codes, plan rows and the rule, and these stay for the whole run; init() empties the report
// tables before each slot. A slot that adds a plan row has to delete it itself.
class TestPrbzForms : public QObject {
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<oknatest::StanowiskoOkna> m_okno;
    // The folder with the rule scripts goes when this object does, so it is a member and not a
    // local of initTestCase(): the verification run in a later slot still needs the files.
    std::unique_ptr<QTemporaryDir> m_skrypty;
    // PODTYP keys of the PRBN and PRBZ plan rows; WOknieN and WOknieZ open their windows by them.
    int m_planN = 0, m_planZ = 0;

    magazyn::Stanowisko& s() { return m_okno->s; }
    ScriptedResponder& odp() { return m_okno->odp; }

    // Inserts a plan row for the test period and returns its key. The group code goes into VAL1,
    // which is where the window, the printout and the group export get it from.
    int Plan(int idQv, const QString& typ, const QString& grupa)
    {
        testdb::insertRow(s().Baza(), QStringLiteral("QVSPRAWPLAN"),
                          {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "IVAL4"},
                          {kIdVek, idQv, kRokP, kOkresP, 0, typ, grupa, 0});
        // The key is read back as the highest PODTYP, which is right as long as keys grow and
        // nothing else inserts plan rows in between.
        return testdb::value(s().Baza(), QStringLiteral("SELECT MAX(PODTYP) FROM QVSPRAWPLAN")).toInt();
    }
    // A stored version of a plan row with its one row of amounts; its key.
    int Raport(int idQv, const QString& typ, int podtyp, const QString& tabela, const QStringList& pola, const QVariantList& kwoty)
    {
        // The version is written without DATAZAK, so it is open until Zatwierdz() dates it.
        testdb::insertRow(s().Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DAT_SKW", "CZAST", "NoData"},
                          {idQv, kIdVek, kRokP, kOkresP, 0, typ, podtyp, 0, QDate(2024, 7, 10), 0, QStringLiteral("N")});
        const int id = testdb::value(s().Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
        // QVSPRAWAKT gets the same IDSPRAW under the same unit, period and plan row, so the two
        // tables agree on which version is the current one.
        testdb::insertRow(s().Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, kIdVek, kRokP, kOkresP, 0, typ, podtyp, 0, id, 0});
        // The names in pola and the values in kwoty are paired by position after the five key
        // columns, so both lists must have the same length and order.
        testdb::insertRow(s().Baza(), tabela, QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL"} + pola,
                          QVariantList{id, idQv, kIdVek, QStringLiteral("2024"), kOkresP} + kwoty);
        return id;
    }
    // The closing date DATAZAK is what makes a version approved; receivablesStates() sets it back
    // to NULL to open the same version again.
    void Zatwierdz(int id)
    {
        s().Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2024, 7, 20), id});
    }
    // Opens PRBN on the stored database and runs akcja inside the window. A podtyp of 0 stands for
    // the shared plan row m_planN; another value opens that plan row, as receivablesEntry() does
    // for its unknown group.
    bool WOknieN(const std::function<void(TfrmInpPRBNQV*)>& akcja, int podtyp = 0)
    {
        const int p = podtyp ? podtyp : m_planN;
        return oknatest::WOknie<TfrmInpPRBNQV>(akcja, [p] { OtworzInpPRBN(false, p, 0); });
    }
    bool WOknieZ(const std::function<void(TfrmInpPRBZQV*)>& akcja)
    {
        const int p = m_planZ;
        return oknatest::WOknie<TfrmInpPRBZQV>(akcja, [p] { OtworzInpPRBZ(false, p, 0); });
    }
    // A key on the focused control.
    static void Klawisz(QWidget* f, int klawisz, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        // The key goes to the control that has the focus, as it would from a keyboard, so the
        // caller must have set a focus in f first.
        QTest::keyClick(f->focusWidget(), Qt::Key(klawisz), mod);
    }

private slots:
    void initTestCase()
    {
        ZarejestrujRb50ZzDlugUnz();
        wydruktest::UzyjSzablonowProgramu();
        m_log = std::make_unique<LogCapture>();
        m_okno = std::make_unique<oknatest::StanowiskoOkna>(QStringLiteral("sqlite"), QStringLiteral("PRBN"));
        oknatest::UstawOkres(s(), kRokP, kOkresP);
        // Two more units with the same period: the group export needs one that shares the code T1
        // and one that does not.
        for (int id : {kInnaJednostka, kObcaJednostka})
            s().DodajJednostke(id, kRokP, kOkresP);
        // The two codes are removed before they are inserted, so rows already in the dictionary
        // cannot clash with them. NAZWASKROT is the name the window's label shows, NAZWA the one
        // the printouts carry.
        s().Baza()->exec(QStringLiteral("DELETE FROM S_DDP WHERE PT IN ('T1', 'T2')"));
        s().Baza()->exec(QStringLiteral("INSERT INTO S_DDP (PT, NAZWA, NAZWASKROT) VALUES ('T1', 'Grupa testowa jednostek', 'Grupa T1')"));
        s().Baza()->exec(QStringLiteral("INSERT INTO S_DDP (PT, NAZWA, NAZWASKROT) VALUES ('T2', 'Inna grupa', 'Grupa T2')"));
        m_planN = Plan(kIdQv, QStringLiteral("PRBN"), QStringLiteral("T1"));
        m_planZ = Plan(kIdQv, QStringLiteral("PRBZ"), QStringLiteral("T1"));
        // A row-by-row rule over the saved PRBN row: N must be 0.
        m_skrypty = std::make_unique<QTemporaryDir>();
        QFile qv(m_skrypty->filePath(QStringLiteral("definicjaQV.pas")));
        QVERIFY(qv.open(QIODevice::WriteOnly));
        // The function hands back the stored amount, the value to compare with and the operator,
        // joined by "#". With N = 3 the result is "3#0#=#", and 3 = 0 is false, so the rule
        // reports an error.
        qv.write("function R_PRBN_N(s: String): String;\nbegin\n"
                 "  Result := FloatToStr(DataModule1QV.PRBN.DataSet.FieldByName('N').AsFloat) + '#0#=#';\nend;\n");
        // Closing writes out the buffered text, so the script is complete on disk before the
        // verification reads it.
        qv.close();
        QFile teravo(m_skrypty->filePath(QStringLiteral("definicjaTeravo.pas")));
        QVERIFY(teravo.open(QIODevice::WriteOnly));
        // The second script holds an empty body and adds no rules of its own.
        teravo.write("begin end.");
        teravo.close();
        TDataModule1QV::UstawKatalogSkryptow(m_skrypty->path());
        // Rules already stored for PRBN are removed, because receivablesStates() expects exactly
        // one error, from the rule added below.
        s().Baza()->exec(QStringLiteral("DELETE FROM QVS_BLEDY WHERE TYPSPR = 'PRBN'"));
        // FUNKCJA must match the function name in the script above. The validity dates run from
        // 2000 to 2099, so the rule is in force for the test period in 2024.
        testdb::insertRow(s().Baza(), QStringLiteral("QVS_BLEDY"),
                          {"TYPSPR", "POLE", "KOLEJN", "FUNKCJA", "POLEOPIS", "TRESC", "WYRAZENIE", "SPRAWOZDAN", "TYP", "ONLINE",
                           "PRZEKAZ", "ZRODLO", "DPOCZ", "DKON"},
                          {"PRBN", "N", 10, "R_PRBN_N", "N", "Kwota N musi być zerem", "N=0", "GMPWZ", "B", "N", "1", "RIO",
                           QDate(2000, 1, 1), QDate(2099, 12, 31)});
    }
    void cleanupTestCase()
    {
        // The error module is released while the database stand still exists, and the stand goes
        // before the log capture, so the teardown runs in the reverse of the order used in
        // initTestCase().
        ZwolnijModulBledow();
        TDataModule1QV::UstawKatalogSkryptow(QString());
        m_okno.reset();
        m_log.reset();
        UstawKatalogSzablonow(QString());
    }
    void init()
    {
        // The plan rows, the group dictionary and the rules are left out on purpose, as they are
        // set up once. Empty report tables let the slots count rows without naming a key.
        for (const char* t : {"QVSPRAWOZD", "QVSPRAWAKT", "QVPRBN", "QVPRBZE", "QVPRBZF", "QVPRBZK", "QVPRBZP", "QVBLEDY"})
            s().Baza()->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The choice of addressee is answered with 1 by a function, so no slot has to deal with it
        // on screen.
        UstawWyborAdresata([] { return 1; });
        // Questions are answered with yes unless a slot says otherwise; the deletion in
        // receivablesStates() relies on it.
        odp().setDefaultAnswer(mrTak);
        odp().clear();
    }
    void cleanup() { UstawWyborAdresata(nullptr); }

    // A new PRBN opens from the main window's opener under its group's name with 96 edits of 0 (the
    // new report's row completed); a typed amount goes down the column with Enter, and closing
    // stores it with 0 in every other amount. A plan row whose group code the dictionary lacks opens with the label alone.
    void receivablesEntry()
    {
        // Values are copied out of the window and compared after it has closed. QCOMPARE and
        // QVERIFY leave the function they stand in, so inside the action they would end just the
        // lambda and the slot would go on.
        QString opis;
        int zera = 0;
        QString poEnter;
        QVERIFY(WOknieN([&](TfrmInpPRBNQV* f) {
            opis = f->lblOpis->text();
            for (TPoleKwoty* e : f->Siatka->Edycje())
                zera += e->text() == QLatin1String("0,00") ? 1 : 0;
            TPoleKwoty* n = f->Siatka->Edycja(QStringLiteral("N"));
            n->setFocus();
            // The edit already holds "0,00"; selecting it makes the typed digits replace the text
            // instead of joining it.
            n->selectAll();
            QTest::keyClicks(n, QStringLiteral("12,5"));
            Klawisz(f, Qt::Key_Return);
            // The focus is read before accept(), while the window is still open: one row down from
            // N in the same column is N1.
            poEnter = Nazwa(f->focusWidget());
            f->accept();
        }));
        QCOMPARE(opis, QStringLiteral("Grupa jednostek: T1 Grupa T1"));
        // The grid has 8 rows of 12 amounts, 8 x 12 = 96, the same shape sheets() finds in the
        // exported file.
        QCOMPARE(zera, 96);
        QCOMPARE(poEnter, QStringLiteral("Ed_N1"));
        // N1 and N41ZF stand for the untouched amounts and must be stored as 0, not NULL, since
        // NULL would not match. PT has to be the code taken from the plan row.
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBN WHERE N = 12.5 AND N1 = 0 AND N41ZF = 0 AND PT = 'T1'")), 1);

        // "Q9" is not in S_DDP. The label then shows neither the name nor the code.
        const int bezGrupy = Plan(kIdQv, QStringLiteral("PRBN"), QStringLiteral("Q9"));
        QVERIFY(WOknieN([&](TfrmInpPRBNQV* f) { opis = f->lblOpis->text(); }, bezGrupy));
        QCOMPARE(opis, QStringLiteral("Grupa jednostek: "));
        // init() does not empty the plan table, so the extra row is deleted here.
        s().Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWPLAN WHERE PODTYP = ?"), {bezGrupy});
    }

    // The keys of the grid: Enter and Up by a row, Ctrl+Right and Ctrl+Left by a column (8 tab
    // orders) and nothing at either end, Ctrl+Home and Ctrl+End to the grid's ends, silently;
    // "." and "," the decimal separator and letters refused, before 2006-06-01 "." and "," refused.
    void receivablesKeys()
    {
        // One key press: the edit it starts from, the key with its modifier, and the edit that
        // must have the focus afterwards. Names are without the "Ed_" prefix of the controls.
        struct Ruch {
            const char* od;
            int klawisz;
            Qt::KeyboardModifiers mod;
            const char* cel;
        };
        // Rows and columns join at their ends: Enter on N41, the bottom of the first column, goes
        // to NKO at the top of the second, and Up from NKO returns to N41. Where there is nowhere
        // to go, as with N41ZF and Enter, the focus stays.
        const Ruch ruchy[] = {
            {"N41", Qt::Key_Return, Qt::NoModifier, "NKO"},         {"N41ZF", Qt::Key_Return, Qt::NoModifier, "N41ZF"},
            {"N", Qt::Key_Up, Qt::NoModifier, "N"},                 {"NKO", Qt::Key_Up, Qt::NoModifier, "N41"},
            {"N1", Qt::Key_Right, Qt::ControlModifier, "N1KO"},     {"N4ZF", Qt::Key_Right, Qt::ControlModifier, "N4ZF"},
            {"N2", Qt::Key_Left, Qt::ControlModifier, "N2"},        {"N3KF", Qt::Key_Left, Qt::ControlModifier, "N3KO"},
            {"N21KK", Qt::Key_Home, Qt::ControlModifier, "N"},      {"N21KK", Qt::Key_End, Qt::ControlModifier, "N41ZF"},
        };
        QStringList zle;
        QString dziesietne, przed2006;
        QVERIFY(WOknieN([&](TfrmInpPRBNQV* f) {
            odp().clear();
            // Each move sets its own starting edit, so one wrong move does not spoil the next, and
            // the wrong ones are gathered to be reported together.
            for (const Ruch& r : ruchy) {
                f->Siatka->Edycja(QString::fromLatin1(r.od))->setFocus();
                Klawisz(f, r.klawisz, r.mod);
                if (Nazwa(f->focusWidget()) != QStringLiteral("Ed_") + QLatin1String(r.cel))
                    zle << QStringLiteral("%1 %2 -> %3").arg(QLatin1String(r.od)).arg(r.klawisz).arg(Nazwa(f->focusWidget()));
            }
            TPoleKwoty* e = f->Siatka->Edycja(QStringLiteral("N2"));
            e->setFocus();
            e->clear();
            // The dot is turned into the decimal comma and the letter is dropped, so "1.5a" leaves
            // "1,5".
            QTest::keyClicks(e, QStringLiteral("1.5a"));
            dziesietne = e->text();
            // A period ending before 2006-06-01 takes whole amounts.
            oknatest::UstawOkres(s(), QStringLiteral("05"), QStringLiteral("4"));
            e->clear();
            // Both separators are refused but the digits around them are kept, so "1.5,2" leaves
            // "152". The window stays open meanwhile: the edit goes by the period in force, not by
            // the one it was opened with.
            QTest::keyClicks(e, QStringLiteral("1.5,2"));
            przed2006 = e->text();
            // The period belongs to the stand shared with the other slots, so it is put back
            // before the window closes.
            oknatest::UstawOkres(s(), kRokP, kOkresP);
        }));
        QVERIFY2(zle.isEmpty(), qPrintable(zle.join(u'\n')));
        QVERIFY2(odp().texts().isEmpty(), qPrintable(odp().texts().join(u'\n')));
        QCOMPARE(dziesietne, QStringLiteral("1,5"));
        QCOMPARE(przed2006, QStringLiteral("152"));
    }

    // An approved version: every edit and the date disabled, "Błędy", "Zatwierdź" disabled. An open
    // one verified: the saved row's rule lists its error. Deleting the only version closes the form.
    void receivablesStates()
    {
        const int id = Raport(kIdQv, QStringLiteral("PRBN"), m_planN, QStringLiteral("QVPRBN"), {"N"}, {7.0});
        Zatwierdz(id);
        QStringList wlaczone;
        QString weryfikacja;
        // The flags start with the opposite of what is expected, so a value that was not read
        // cannot pass for a right one.
        bool zatwierdz = true, data = true;
        QVERIFY(WOknieN([&](TfrmInpPRBNQV* f) {
            // An edit is listed when it fails either condition: on an approved version it must be
            // both disabled and read-only.
            for (TPoleKwoty* e : f->Siatka->Edycje())
                if (e->isEnabled() || !e->isReadOnly())
                    wlaczone << e->objectName();
            weryfikacja = f->Przyciski->BtnWeryfikuj->text();
            zatwierdz = f->Przyciski->BtnZakoncz->isEnabled();
            data = f->EdDataS->isEnabled();
        }));
        QVERIFY2(wlaczone.isEmpty(), qPrintable(wlaczone.join(u' ')));
        QCOMPARE(weryfikacja, QStringLiteral("Błędy"));
        QVERIFY(!zatwierdz);
        QVERIFY(!data);

        // The same version is opened again, so the amount 7 is still there to be replaced with 3.
        s().Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = NULL WHERE IDSPRAW = ?"), {id});
        QVERIFY(WOknieN([&](TfrmInpPRBNQV* f) {
            TPoleKwoty* n = f->Siatka->Edycja(QStringLiteral("N"));
            n->setFocus();
            n->selectAll();
            QTest::keyClicks(n, QStringLiteral("3"));
            QString okno;
            // Must be arranged before the click, because verification shows its result in a window
            // that would otherwise wait for a user.
            oknatest::ZamknijNastepneOkno(f, &okno);
            f->BtnWeryfikujClick();
        }));
        QCOMPARE(testdb::rows(s().Baza(), QStringLiteral("SELECT FUNKCJA FROM QVBLEDY WHERE IDSPRAW = ?"), {id}),
                 QStringList{QStringLiteral("R_PRBN_N")});
        // The window was not accepted, so the 3 in the stored row shows that verification saves
        // first. The rule reads the saved row and would otherwise have judged the old 7.
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBN WHERE IDSPRAW = ? AND N = 3"), {id}), 1);

        bool otwarte = true;
        QVERIFY(WOknieN([&](TfrmInpPRBNQV* f) {
            // The confirmation is answered by the default yes from init(). Visibility is read
            // right after the call, while the form object still exists.
            f->BtnUsunSprClick();
            otwarte = f->isVisible();
        }));
        QVERIFY(!otwarte);
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBN WHERE IDSPRAW = ?"), {id}), 0);
    }

    // From the import buffer: "Usuń", "Korekta" and "Zatwierdź" hidden, the navigator disabled,
    // nothing editable, nothing saved.
    void receivablesFromBuffer()
    {
        // The buffer has its own connection and tables. Plan row 800, version 900 and buffer
        // number 7 are fixed here, and the three inserts must agree on them, as the window is
        // opened by 800 and 7.
        db::Connection* bufor = s().Bufor({"BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN", "BUF_QVPRBN", "BUF_QVUWAGI", "BUF_QVBLEDY",
                                           "BUF_QVSPRAWOZDPARAMS"});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWPLAN (PODTYP, ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, IVAL4, BUF_ID) "
                                   "VALUES (800, ?, ?, ?, ?, 0, 'PRBN', 'T1', 0, 7)"),
                    {kIdVek, kIdQv, kRokP, kOkresP});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                                   "BUF_ID) VALUES (900, ?, ?, ?, ?, 0, 'PRBN', 800, 0, 0, 7)"),
                    {kIdQv, kIdVek, kRokP, kOkresP});
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVPRBN (IDSPRAW, IDD, ID_QV, ID_VEK, PT, N, BUF_ID) VALUES (900, 1, ?, ?, 'T1', 4, 7)"),
                    {kIdQv, kIdVek});
        QStringList widoczne;
        bool nawigator = true;
        int zapisywalne = 0;
        QString kwota;
        QVERIFY(oknatest::WOknie<TfrmInpPRBNQV>(
            [&](TfrmInpPRBNQV* f) {
                // isHidden() tells whether the button itself was hidden; isVisible() would also be
                // false because of a hidden parent.
                for (QPushButton* b : {f->Przyciski->btnUsunSpr, f->Przyciski->BtnKor, f->Przyciski->BtnZakoncz})
                    if (!b->isHidden())
                        widoczne << b->objectName();
                nawigator = f->Przyciski->DBNavigator1->isEnabled();
                for (TPoleKwoty* e : f->Siatka->Edycje())
                    zapisywalne += e->isReadOnly() ? 0 : 1;
                kwota = f->Siatka->Edycja(QStringLiteral("N"))->text();
                // Closing by accept() is the path that saves an ordinary report. Here it must
                // leave QVPRBN empty and the buffer's 4 as it was, which the last two checks
                // confirm.
                f->accept();
            },
            [] { OtworzInpPRBN(true, 800, 7); }));
        QVERIFY2(widoczne.isEmpty(), qPrintable(widoczne.join(u' ')));
        QVERIFY(!nawigator);
        QCOMPARE(zapisywalne, 0);
        QCOMPARE(kwota, QStringLiteral("4,00"));
        QCOMPARE(s().Ile(QStringLiteral("SELECT COUNT(*) FROM QVPRBN")), 0);
        QCOMPARE(testdb::value(bufor, QStringLiteral("SELECT N FROM BUF_QVPRBN WHERE IDSPRAW = 900")).toDouble(), 4.0);
    }

    // PRBZ: Enter on the last edit of page 1 opens page 2 and Up on its first edit page 1; page 2
    // moves by 7 per column; the navigator hides Delete on pages 1 and 2, shows it on 3 and 4 where
    // the grid takes the focus.
    void liabilitiesPages()
    {
        QString poEnter, poGorze, poPrawo;
        int stronaPoEnter = -1, stronaPoGorze = -1;
        QList<bool> usun;
        QStringList fokus;
        QVERIFY(WOknieZ([&](TfrmInpPRBZQV* f) {
            f->SiatkaE->Edycja(QStringLiteral("E41ZF"))->setFocus();
            Klawisz(f, Qt::Key_Return);
            // Page indexes start at 0, so 1 is page 2.
            stronaPoEnter = f->PCtrl->currentIndex();
            poEnter = Nazwa(f->focusWidget());
            // The focus is on F1 after the page change. A column has 7 edits here, not the 8 of
            // page 1, so one column to the right is F1F.
            Klawisz(f, Qt::Key_Right, Qt::ControlModifier);
            poPrawo = Nazwa(f->focusWidget());
            // Back to the first edit of the page, since the step to the right has moved the focus
            // and Up leaves the page just from F1.
            f->SiatkaF->Edycja(QStringLiteral("F1"))->setFocus();
            Klawisz(f, Qt::Key_Up);
            stronaPoGorze = f->PCtrl->currentIndex();
            poGorze = Nazwa(f->focusWidget());
            for (int strona = 0; strona < 4; ++strona) {
                f->PCtrl->setCurrentIndex(strona);
                // Events are processed so that what the page change has queued, the focus
                // included, is settled before it is read.
                QCoreApplication::processEvents();
                usun << f->Przyciski->DBNavigator1->visibleButtons().testFlag(ui::NavButton::Delete);
                fokus << Nazwa(f->focusWidget());
            }
        }));
        QCOMPARE(stronaPoEnter, 1);
        QCOMPARE(poEnter, QStringLiteral("Ed_F1"));
        QCOMPARE(poPrawo, QStringLiteral("Ed_F1F"));
        QCOMPARE(stronaPoGorze, 0);
        QCOMPARE(poGorze, QStringLiteral("Ed_E41ZF"));
        QCOMPARE(usun, (QList<bool>{false, false, true, true}));
        // The focus is compared for pages 3 and 4 alone, where it must be on the grid itself.
        QCOMPARE(fokus.mid(2), (QStringList{"GridPW", "GridKZ"}));
    }

    // The securities: a new row takes "PLN" and the kind column; each check in turn in a "Kalmeno"
    // box with its column selected and nothing posted; a wrong kind becomes "s" with the list
    // dropped down, "i" passes; two new rows with the first deleted leave LP 1; F5 opens the
    // currency menu on PWE and the kind list on PRI; Shift+Delete deletes without asking.
    void securities()
    {
        QString pwe, kolumnaPoWstawieniu;
        QStringList komunikaty, kolumny, tytuly;
        QString poZlymRodzaju, rodzajPoZlym;
        bool listaRozwinieta = false, menuWalut = false, listaPoF5 = false;
        QStringList lp;
        int poUsunieciu = -1;
        QVERIFY(WOknieZ([&](TfrmInpPRBZQV* f) {
            db::MemTable* pw = f->ModulPRB->MemPRBZP;
            f->PCtrl->setCurrentWidget(f->tsPW);
            f->GridPW->setFocus();
            Klawisz(f, Qt::Key_Insert);
            pwe = pw->FieldByName(QStringLiteral("PWE")).AsString();
            kolumnaPoWstawieniu = f->GridPW->columnField(f->GridPW->selectedIndex())->FieldName();
            // Values are written through the dataset behind the grid, so the checks made on
            // posting are exercised without the grid's editor.
            const auto ustaw = [pw](const QString& pole, const QVariant& v) { pw->FieldByName(pole).SetValue(v); };
            // A valid kind is set first, so that the refusals below come from the other columns.
            ustaw(QStringLiteral("PRI"), QStringLiteral("s"));
            // Each step mends the fault before and makes the next check fail.
            const std::vector<std::vector<std::pair<const char*, QVariant>>> kroki{
                {{"PWN", 0.0}, {"PDE", QVariant()}, {"PDW", QVariant()}},
                {{"PWN", 1000.0}, {"PWE", QStringLiteral(" ")}},
                {{"PWE", QStringLiteral("EUR")}},
                {{"PDE", QDate(2024, 5, 1)}},
                {{"PDW", QDate(2024, 4, 1)}}};
            for (const auto& krok : kroki) {
                for (const auto& [pole, wartosc] : krok)
                    ustaw(QString::fromLatin1(pole), wartosc);
                komunikaty << Zapisz(pw, odp());
                tytuly << (odp().count() ? odp().last().tytul : QString());
                // A refusal moves the grid's selection to the column at fault; for the wrong order
                // of dates that is PDW, not PDE.
                kolumny << f->GridPW->columnField(f->GridPW->selectedIndex())->FieldName();
            }
            // A wrong kind: the dictionary's message, "s", the list down; nothing posted.
            ustaw(QStringLiteral("PDW"), QDate(2024, 6, 1));
            // With the redemption date moved to 1 June the row is right but for its kind, so this
            // refusal can come from "x" alone.
            ustaw(QStringLiteral("PRI"), QStringLiteral("x"));
            poZlymRodzaju = Zapisz(pw, odp());
            rodzajPoZlym = pw->FieldByName(QStringLiteral("PRI")).AsString();
            listaRozwinieta = f->RXLookPI->isDroppedDown();
            // The list is closed here so that finding it open after F5 further down proves that F5
            // opened it.
            f->RXLookPI->closeUp(false);
            // "i" passes.
            ustaw(QStringLiteral("PRI"), QStringLiteral("i"));
            komunikaty << Zapisz(pw, odp());
            // A second new row, then the first deleted: the second is number 1.
            pw->Append();
            // PWE is not set: the new row brings "PLN" by itself, as the expected "1/z/PLN" shows.
            for (const auto& [p, v] : {std::pair{"PRI", QVariant(QStringLiteral("z"))}, std::pair{"PWN", QVariant(5.0)},
                                       std::pair{"PDE", QVariant(QDate(2024, 1, 1))}, std::pair{"PDW", QVariant(QDate(2025, 1, 1))}})
                ustaw(QString::fromLatin1(p), v);
            komunikaty << Zapisz(pw, odp());
            // The first row is the one of kind "i". Deleting it must renumber the remaining row
            // from 2 to 1.
            pw->First();
            pw->Delete();
            lp = rbz::Wiersze(pw, {"LP", "PRI", "PWE"});
            // F5 on the currency column, then on the kind column.
            f->GridPW->setFocus();
            f->GridPW->setSelectedIndex(f->GridPW->columnOfField(QStringLiteral("PWE")));
            Klawisz(f->GridPW, Qt::Key_F5);
            menuWalut = f->PopupMenu1->isVisible();
            // An open popup menu takes the keyboard, so it is hidden before the next F5 is sent to
            // the grid.
            f->PopupMenu1->hide();
            f->GridPW->setFocus();
            f->GridPW->setSelectedIndex(f->GridPW->columnOfField(QStringLiteral("PRI")));
            Klawisz(f->GridPW, Qt::Key_F5);
            listaPoF5 = f->RXLookPI->isDroppedDown();
            f->RXLookPI->closeUp(false);
            // If F5 on the kind column has left the row in editing, that is given up, so
            // Shift+Delete starts from a row at rest.
            if (pw->State() != db::DataSetState::Browse)
                pw->Cancel();
            // From here on the responder must stay empty: the check at the end of the slot proves
            // that the deletion asked nothing.
            odp().clear();
            f->GridPW->setFocus();
            Klawisz(f->GridPW, Qt::Key_Delete, Qt::ShiftModifier);
            poUsunieciu = pw->RecordCount();
        }));
        QCOMPARE(pwe, QStringLiteral("PLN"));
        QCOMPARE(kolumnaPoWstawieniu, QStringLiteral("PRI"));
        // Seven entries: the five refusals in the order of the steps, then two empty texts for the
        // row of kind "i" and the row of kind "z", which posted.
        QCOMPARE(komunikaty, (QStringList{QStringLiteral("Proszę wprowadzić wartość w pole \"Wartość nominalna\"."),
                                          QStringLiteral("Proszę wprowadzić wartość w pole \"Waluta emisji\"."),
                                          QStringLiteral("Proszę wprowadzić wartość w pole \"Data emisji\"."),
                                          QStringLiteral("Proszę wprowadzić wartość w pole \"Data wykupu\"."),
                                          QStringLiteral("Data wykupu jest wcześniejsza od daty emisji."), QString(), QString()}));
        QCOMPARE(tytuly.mid(0, 5), QStringList(5, QStringLiteral("Kalmeno")));
        QCOMPARE(kolumny, (QStringList{"PWN", "PWE", "PDE", "PDW", "PDW"}));
        QCOMPARE(poZlymRodzaju, QStringLiteral("Podaj wartość ze słownika."));
        QCOMPARE(rodzajPoZlym, QStringLiteral("s"));
        QVERIFY(listaRozwinieta);
        QCOMPARE(lp, QStringList{QStringLiteral("1/z/PLN")});
        QVERIFY(menuWalut);
        QVERIFY(listaPoF5);
        QCOMPARE(poUsunieciu, 0);
        QVERIFY2(odp().texts().isEmpty(), qPrintable(odp().texts().join(u'\n')));
    }

    // The foreign credits: an empty repayment date and one before the credit's date refused with
    // the column KDS selected; "EUR - Euro" writes "EUR"; KZO and KZP pass unchecked.
    void credits()
    {
        QStringList komunikaty, kolumny;
        QString waluta, zapis;
        QVERIFY(WOknieZ([&](TfrmInpPRBZQV* f) {
            db::MemTable* kz = f->ModulPRB->MEmPRBZK;
            f->PCtrl->setCurrentWidget(f->tsKZ);
            f->GridKZ->setFocus();
            Klawisz(f, Qt::Key_Insert);
            // The menu hands over its caption "EUR - Euro"; the column must get just the code in
            // front of the dash.
            f->PLN1Click(QStringLiteral("EUR - Euro"));
            waluta = kz->FieldByName(QStringLiteral("KZW")).AsString();
            kz->FieldByName(QStringLiteral("KZN")).SetAsFloat(100);
            kz->FieldByName(QStringLiteral("KDZ")).SetAsDate(QDate(2024, 3, 1));
            // KDS is still empty, so this is the refusal of a missing date. The next attempt has 1
            // February against a credit of 1 March and is refused for the order; 2026 passes.
            komunikaty << Zapisz(kz, odp());
            kolumny << f->GridKZ->columnField(f->GridKZ->selectedIndex())->FieldName();
            kz->FieldByName(QStringLiteral("KDS")).SetAsDate(QDate(2024, 2, 1));
            komunikaty << Zapisz(kz, odp());
            kolumny << f->GridKZ->columnField(f->GridKZ->selectedIndex())->FieldName();
            kz->FieldByName(QStringLiteral("KDS")).SetAsDate(QDate(2026, 2, 1));
            zapis = Zapisz(kz, odp());
            f->accept();
        }));
        QCOMPARE(komunikaty, (QStringList{QStringLiteral("Proszę wprowadzić wartość w pole \"Data spłaty\"."),
                                          QStringLiteral("Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia.")}));
        QCOMPARE(kolumny, (QStringList{"KDS", "KDS"}));
        QCOMPARE(waluta, QStringLiteral("EUR"));
        QCOMPARE(zapis, QString());
        // The two unchecked columns are stored differently when left alone: KZO stays NULL, KZP
        // becomes 0.
        QCOMPARE(testdb::rows(s().Baza(), QStringLiteral("SELECT LP, KZN, KZW, KZO, KZP FROM QVPRBZK")),
                 QStringList{QStringLiteral("1/100/EUR/null/0")});
    }

    // Four tables of zeros mark the report negative when it is saved; an amount anywhere does not.
    void negativeReport()
    {
        QVERIFY(WOknieZ([&](TfrmInpPRBZQV*) {}));
        QVERIFY(WOknieZ([&](TfrmInpPRBZQV* f) { f->accept(); }));
        // The query names no key. It relies on init() having emptied the table, so the one PRBZ
        // version there is the one just saved.
        QCOMPARE(testdb::value(s().Baza(), QStringLiteral("SELECT NoData FROM QVSPRAWOZD WHERE TYPSPR = 'PRBZ'")).toString(),
                 QStringLiteral("T"));
        QVERIFY(WOknieZ([&](TfrmInpPRBZQV* f) {
            TPoleKwoty* e = f->SiatkaF->Edycja(QStringLiteral("F7U"));
            // The page is brought to the front before setFocus(), because an edit on a hidden page
            // cannot take the keyboard focus.
            f->PCtrl->setCurrentWidget(f->tsF);
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("1"));
            f->accept();
        }));
        // A single 1 on page 2 takes the mark back, so it is worked out again at each of these
        // saves and not just set once.
        QCOMPARE(testdb::value(s().Baza(), QStringLiteral("SELECT NoData FROM QVSPRAWOZD WHERE TYPSPR = 'PRBZ'")).toString(),
                 QStringLiteral("N"));
    }

    // The printouts: the group's full name, a row title with its amount, and for PRBZ a guarantee
    // row and both lists.
    void printouts()
    {
        Raport(kIdQv, QStringLiteral("PRBN"), m_planN, QStringLiteral("QVPRBN"), {"PT", "N1"}, {QStringLiteral("T1"), 1234.56});
        // The key z joins the four PRBZ tables: this call fills the first, and the rows added
        // below carry the same IDSPRAW.
        const int z = Raport(kIdQv, QStringLiteral("PRBZ"), m_planZ, QStringLiteral("QVPRBZE"), {"PT", "E21KF"},
                             {QStringLiteral("T1"), 7654.32});
        const auto wiersz = [&](const char* tabela, const QStringList& pola, const QVariantList& wartosci) {
            testdb::insertRow(s().Baza(), QString::fromLatin1(tabela), QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL"} + pola,
                              QVariantList{z, kIdQv, kIdVek, QStringLiteral("2024"), kOkresP} + wartosci);
        };
        wiersz("QVPRBZF", {"F7", "F7U"}, {321.5, 11});
        wiersz("QVPRBZP", {"LP", "PRI", "PWN", "PWE", "PDE", "PDW"}, {1, "s", 5000, "PLN", QDate(2024, 1, 2), QDate(2029, 1, 2)});
        wiersz("QVPRBZK", {"LP", "KZN", "KZW", "KZO", "KZP", "KDZ", "KDS"}, {1, 800, "EUR", "s", 4.5, QDate(2023, 5, 6), QDate(2030, 5, 6)});
        // Both modes of each: the plain printout and the electronically signed one.
        QStringList n, zob;
        QVERIFY(WOknieN([&](TfrmInpPRBNQV* f) {
            for (int rodzaj : {0, 1}) {
                QString podglad;
                // The preview is a window of its own, so its closing is arranged before the
                // printing starts, once for each mode.
                oknatest::ZamknijNastepneOkno(f, &podglad);
                f->DrukujSprawozdanie(rodzaj);
                n << testpdf::TekstPdf(f->frReport1());
            }
        }));
        QVERIFY(WOknieZ([&](TfrmInpPRBZQV* f) {
            for (int rodzaj : {0, 1}) {
                QString podglad;
                oknatest::ZamknijNastepneOkno(f, &podglad);
                f->DrukujSprawozdanie(rodzaj);
                zob << testpdf::TekstPdf(f->frReport1());
            }
        }));
        QCOMPARE(n.size(), 2);
        QCOMPARE(zob.size(), 2);
        for (const QString& t : n)
            wydruktest::SprawdzTekst(t, {"Grupa testowa jednostek", "N1. papiery wartościowe", "1 234,56"}, {});
        for (const QString& t : zob)
            wydruktest::SprawdzTekst(t, {"Grupa testowa jednostek", "E21. długoterminowe", "7 654,32", "F7. wartość poręczeń", "321,50",
                                         "Wyemitowane papiery wartościowe", "5 000,00", "2029-01-02", "Kredyty zagraniczne", "EUR"},
                                     {});
        // Index 1 is the signed mode and index 0 the plain one. The note is looked for in the
        // signed PRBN and must be absent from the plain PRBZ.
        wydruktest::SprawdzTekst(n[1], {"podpisane elektronicznie"}, {});
        wydruktest::SprawdzTekst(zob[0], {}, {"podpisane elektronicznie"});
    }

    // The sheets: PRBN's heading keeps "grupay I" over 8 rows of 12 amounts; PRBZ's parts, the seven
    // guarantee rows under seven heading cells, then both lists under their grids' titles.
    void sheets()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Raport(kIdQv, QStringLiteral("PRBN"), m_planN, QStringLiteral("QVPRBN"), {"N", "N41ZF"}, {1.5, 2.25});
        const QString plikN = m_okno->folder.filePath(QStringLiteral("prbn.xlsx"));
        const QString plikZ = m_okno->folder.filePath(QStringLiteral("prbz.xlsx"));
        {
            // Each chooser holds one path and lives in its own block, so the first is gone before
            // the second export asks for a file.
            ScriptedFileChooser pliki({plikN});
            QVERIFY(WOknieN([&](TfrmInpPRBNQV* f) { f->Eksportdoxlsx1Click(); }));
            QVERIFY(oknatest::PotwierdzonoZapis(odp(), plikN));
        }
        {
            ScriptedFileChooser pliki({plikZ});
            QVERIFY(WOknieZ([&](TfrmInpPRBZQV* f) {
                db::MemTable* pw = f->ModulPRB->MemPRBZP;
                pw->Append();
                for (const auto& [p, v] : {std::pair{"PRI", QVariant(QStringLiteral("s"))}, std::pair{"PWN", QVariant(10.0)},
                                           std::pair{"PDE", QVariant(QDate(2024, 1, 1))}, std::pair{"PDW", QVariant(QDate(2025, 1, 1))}})
                    pw->FieldByName(QString::fromLatin1(p)).SetValue(v);
                pw->Post();
                f->Eksportdoxlsx1Click();
            }));
        }
        const QJsonArray n = oknatest::Arkusze(plikN).value(QStringLiteral("5 Szkoła 5")).toArray();
        // TekstyWiersza() skips empty cells, so this is the fifth filled cell of the heading row.
        // The odd spelling is part of the expected text.
        QCOMPARE(TekstyWiersza(n.at(7).toArray()).at(4), QStringLiteral("grupay I"));
        // METRYKA: the value beside its label.
        QCOMPARE(oknatest::KomorkiWiersza(n.at(4).toArray()),
                 (QStringList{QStringLiteral("Wersja sprawozdania "), QStringLiteral("0 - sprawozdanie pierwotne")}));
        // Eight rows of particulars and headings, 0 to 7, then the eight rows of amounts, 8 to 15.
        QCOMPARE(n.size(), 16);
        for (int w = 8; w < 16; ++w)
            QCOMPARE(TekstyWiersza(n.at(w).toArray()).size(), 13);
        QCOMPARE(TekstyWiersza(n.at(8).toArray()).at(1), QStringLiteral("1.50"));
        QCOMPARE(TekstyWiersza(n.at(15).toArray()).last(), QStringLiteral("2.25"));

        const QJsonArray z = oknatest::Arkusze(plikZ).value(QStringLiteral("5 Szkoła 5")).toArray();
        // The first text of each row, "" for an empty one, keeps the row numbers of the sheet, so
        // an index found here can be used in z as well.
        QStringList pierwsze;
        for (const QJsonValue& w : z)
            pierwsze << TekstyWiersza(w.toArray()).value(0);
        // The rows below are counted from the title of part A, so the particulars above it may
        // change in length. A missing title gives -1, which the next check catches.
        const int a = int(pierwsze.indexOf(QStringLiteral("A. Zobow. wg tytułów dłużnych")));
        QVERIFY(a > 0);
        QCOMPARE(pierwsze.at(a + 4), QStringLiteral("długotermionowe"));
        // Part F starts at a + 10 with its title, then the heading at a + 11 and the seven
        // guarantee rows from a + 12 to a + 18. The securities follow at a + 19 without a gap.
        QCOMPARE(pierwsze.at(a + 10), QStringLiteral("Poręczenia i gwarancje"));
        QCOMPARE(TekstyWiersza(z.at(a + 11).toArray()).size(), 7);
        for (int w = a + 12; w < a + 19; ++w)
            QCOMPARE(TekstyWiersza(z.at(w).toArray()).size(), 7);
        QVERIFY(pierwsze.at(a + 18).startsWith(QStringLiteral("wwartość")));
        QCOMPARE(pierwsze.at(a + 19), QStringLiteral("Wyemitowane papiery wartościowe"));
        QCOMPARE(TekstyWiersza(z.at(a + 20).toArray()),
                 (QStringList{"Lp.", "Rodzaj instrumentu", "Wartość nominalna", "Waluta emisji", "Data emisji", "Data wykupu"}));
        // LP reads "1.00" because numbers get two decimals in TekstyWiersza(). The currency was
        // not set on the new row, so "PLN" is its default again.
        QCOMPARE(TekstyWiersza(z.at(a + 21).toArray()).mid(0, 4), (QStringList{"1.00", "s", "10.00", "PLN"}));
        QCOMPARE(pierwsze.at(a + 22), QStringLiteral("Kredyty zagraniczne"));
        QCOMPARE(TekstyWiersza(z.at(a + 23).toArray()).value(6), QStringLiteral("Data spłaty"));
    }

    // "Eksport wszystkich sprawozdań": sheets only for the units whose plan row carries the same group
    // code; what was typed is saved first and the open report is the same after.
    void exportOfTheGroup()
    {
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        // Unit 7 shares the code T1 with the open report, unit 8 has T2. The amounts 77, 88 and 5
        // differ, so a sheet tells whose report it holds.
        const int plan7 = Plan(kInnaJednostka, QStringLiteral("PRBN"), QStringLiteral("T1"));
        const int plan8 = Plan(kObcaJednostka, QStringLiteral("PRBN"), QStringLiteral("T2"));
        Raport(kInnaJednostka, QStringLiteral("PRBN"), plan7, QStringLiteral("QVPRBN"), {"N"}, {77.0});
        Raport(kObcaJednostka, QStringLiteral("PRBN"), plan8, QStringLiteral("QVPRBN"), {"N"}, {88.0});
        const int wlasny = Raport(kIdQv, QStringLiteral("PRBN"), m_planN, QStringLiteral("QVPRBN"), {"N"}, {5.0});
        const QString plik = m_okno->folder.filePath(QStringLiteral("grupa.xlsx"));
        ScriptedFileChooser pliki({plik});
        int idPotem = 0;
        QString nPotem;
        QVERIFY(WOknieN([&](TfrmInpPRBNQV* f) {
            TPoleKwoty* e = f->Siatka->Edycja(QStringLiteral("N"));
            e->setFocus();
            e->selectAll();
            // 59 replaces the stored 5 and the window is not accepted. "59.00" in the file
            // therefore shows that the export saved the open report first.
            QTest::keyClicks(e, QStringLiteral("59"));
            f->Eksportwszystkichsprawozda1Click();
            // The export goes through other units' reports, so the key and the amount on screen
            // are read afterwards to see that the window still holds its own.
            idPotem = f->ModulPRB->MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
            nPotem = f->Siatka->Edycja(QStringLiteral("N"))->text();
        }));
        const QJsonObject arkusze = oknatest::Arkusze(plik);
        // QJsonObject returns its keys sorted, so the comparison does not depend on the order of
        // the sheets. Unit 8 must be missing.
        QCOMPARE(arkusze.keys(), (QStringList{QStringLiteral("5 Szkoła 5"), QStringLiteral("7 Szkoła 7")}));
        QCOMPARE(TekstyWiersza(arkusze.value(QStringLiteral("5 Szkoła 5")).toArray().at(8).toArray()).at(1), QStringLiteral("59.00"));
        QCOMPARE(TekstyWiersza(arkusze.value(QStringLiteral("7 Szkoła 7")).toArray().at(8).toArray()).at(1), QStringLiteral("77.00"));
        QCOMPARE(idPotem, wlasny);
        QCOMPARE(nPotem, QStringLiteral("59,00"));
        // Both plan rows would outlive init() and put more units into a later group export.
        s().Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWPLAN WHERE PODTYP IN (?, ?)"), {plan7, plan8});
    }

    // A look at PRBZ page 1 scrolled to its right end and at page 3 with two securities, for the
    // clerks' review (saved into the folder TERAVO_ZRZUT_PRBZ names, when set).
    void screenshot()
    {
        const int z = Raport(kIdQv, QStringLiteral("PRBZ"), m_planZ, QStringLiteral("QVPRBZE"), {"PT", "E", "E41ZF"},
                             {QStringLiteral("T1"), 1234567.89, 4500.5});
        // Two different rows: 250000 of kind "s" in PLN from January and 500000 of kind "z" in EUR
        // from February.
        for (int lp : {1, 2})
            testdb::insertRow(s().Baza(), QStringLiteral("QVPRBZP"),
                              {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "LP", "PRI", "PWN", "PWE", "PDE", "PDW"},
                              {z, kIdQv, kIdVek, QStringLiteral("2024"), kOkresP, lp, lp == 1 ? "s" : "z", lp * 250000.0,
                               lp == 1 ? "PLN" : "EUR", QDate(2023, lp, 15), QDate(2028, lp, 15)});
        QImage strona1, strona3;
        QVERIFY(WOknieZ([&](TfrmInpPRBZQV* f) {
            // The fixed size keeps the pictures alike from run to run. The events processed next
            // finish the layout, without which the scroll bar's maximum could be out of date.
            f->resize(1100, 620);
            QCoreApplication::processEvents();
            QScrollBar* pasek = f->SiatkaE->Przewijanie()->horizontalScrollBar();
            pasek->setValue(pasek->maximum());
            QCoreApplication::processEvents();
            strona1 = f->grab().toImage();
            f->PCtrl->setCurrentWidget(f->tsPW);
            QCoreApplication::processEvents();
            strona3 = f->grab().toImage();
        }));
        QVERIFY(!strona1.isNull() && !strona3.isNull());
        // Without the variable the slot still checks that both pictures were taken; with it, a
        // folder that cannot be written to fails the slot.
        const QString cel = qEnvironmentVariable("TERAVO_ZRZUT_PRBZ");
        if (!cel.isEmpty()) {
            QVERIFY(strona1.save(QDir(cel).filePath(QStringLiteral("79-prbz-strona1-prawy-koniec.png"))));
            QVERIFY(strona3.save(QDir(cel).filePath(QStringLiteral("79-prbz-papiery-wartosciowe.png"))));
        }
    }
};

} // namespace prbzformstest

using prbzformstest::TestPrbzForms;

// The macro stands outside the namespace, which is why the class name is brought in above it. The
// moc file is included at the end because the Q_OBJECT class is defined in this source and not in
// a header.
TERAVO_TEST_MAIN(TestPrbzForms, Widgets);
#include "tst_prbz_forms.moc"
