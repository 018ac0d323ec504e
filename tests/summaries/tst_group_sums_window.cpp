// The window of the group sums, offscreen over real databases of both storage modes: the choices
// it checks, the description line, the name filter, the expand flags, the grids' titles, the printout
// of the computed type (rendered to PDF and read back) and the workbook (read back with openpyxl).

#include "TestMain.h"
#include "KolumnySiatek.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "TekstPdf.h"
#include "../framework/RodzinaTestowa.h"
#include "../platform/xlsx/Openpyxl.h"

#include "summaries/RejestracjaZestawien.h"
#include "summaries/groups/fmGrupySpr.h"

#include "core/services/Konfiguracja.h"
#include "core/services/RejestrOtwieraczy.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace tst_group_sums_window {

using magazyn::kIdVek;

const QString kRok = QStringLiteral("11");
const QString kOkres = QStringLiteral("1");
constexpr int kGrupa = 90001;

struct Okno {
    magazyn::Stanowisko s;
    ScriptedResponder odp{{}, mrOK};
    QTemporaryDir folder;
    TKonfiguracja konfiguracja;
    std::unique_ptr<TfrmGrupySpr> f;

    explicit Okno(const QString& engine) : s(engine)
    {
        konfiguracja.PathTemp = folder.path();
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
        s.DodajJednostke(kGrupa, kRok, kOkres, QStringLiteral("G"));
        s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA = ? WHERE ID_QV = ?"), {QStringLiteral("Szkoły gminy"), kGrupa});
        int n = 0;
        for (const char* nazwa : {"Szkoła ŁĄCZNA", "Przedszkole Białą", "Biblioteka"}) {
            const int idQv = 301 + n++;
            s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                           {kGrupa, idQv, kRok, kOkres, kIdVek});
            s.Baza()->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA, TYP_QV) VALUES (?, ?, 0, ?, ?, ?, 'J')"),
                           {kRok, kOkres, idQv, kIdVek, QString::fromUtf8(nazwa)});
        }
        f = std::make_unique<TfrmGrupySpr>();
        f->WypelnijListy();
        f->UstawTypSpr(QString());
    }
    ~Okno()
    {
        f.reset();
        UstawKatalogSzablonow(QString());
        UstawKonfiguracjeSzkieletu(nullptr);
    }

    int Wersja(int idQv, const QString& typ)
    {
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST", "NoData"},
                          {idQv, kIdVek, kRok, kOkres, 0, typ, 0, 0, 0, QStringLiteral("N")});
        const int id = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, kIdVek, kRok, kOkres, 0, typ, 0, 0, id, 0});
        return id;
    }
    void Wiersz(const QString& tabela, int idSpraw, int idQv, const QStringList& kolumny, const QVariantList& wartosci)
    {
        testdb::insertRow(s.Baza(), tabela, QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL"} + kolumny,
                          QVariantList{idSpraw, idQv, kIdVek, kRok, kOkres} + wartosci);
    }
    // Every unit of the fixture reports Rb-27S paragraph 075 (R1 0,10, 0,20, 0,30).
    void Dochody()
    {
        for (int i = 0; i < 3; ++i)
            Wiersz(QStringLiteral("QVD2"), Wersja(301 + i, QStringLiteral("D")), 301 + i,
                   {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R1"},
                   {QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("075"), QStringLiteral("0"), QStringLiteral("0"),
                    0.1 * (i + 1)});
    }
    void Wybierz(const QString& typ)
    {
        const int i = typ == QLatin1String("D") ? 0 : typ == QLatin1String("W") ? 1 : f->cmbWybierzTypspr->findText(typ);
        f->cmbWybierzTypspr->setCurrentIndex(i);
        f->cmbWybierzTypsprChange();
        f->cmbGrupy->setCurrentIndex(f->cmbGrupy->findData(kGrupa));
    }
    // The workbook of the last computation, read back: each sheet's rows of cells, each cell its
    // value and number format.
    QJsonObject Zeszyt(const QString& nazwa)
    {
        const QString plik = folder.filePath(nazwa + QStringLiteral(".xlsx"));
        ScriptedFileChooser pliki({plik});
        f->btnXlsxClick();
        bool ok = false;
        const QString out = openpyxl::run(
            QStringLiteral("import json\nwb = openpyxl.load_workbook(sys.argv[1])\n"
                           "print(json.dumps({ws.title: [[[c.value, c.number_format] for c in r] for r in ws.iter_rows()] "
                           "for ws in wb.worksheets}, default=str))\n"),
            {plik}, &ok);
        if (!ok)
            qWarning("%s", qPrintable(out));
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }
    QStringList Nazwy() const
    {
        QStringList out;
        db::DataSet* t = f->dbgSprJed->dataSet();
        for (int r = 0; r < t->RecordCount(); ++r)
            out << t->valueAt(r, t->fieldIndex(QStringLiteral("NAZWA"))).toString();
        return out;
    }
};


// The units of every sum of a sheet, block by block: a "SUMA" row opens a block, each unit row under
// it gives "ID_QV NAZWA".
QList<QStringList> BlokiArkusza(const QJsonArray& wiersze)
{
    QList<QStringList> bloki;
    for (qsizetype r = 6; r < wiersze.size(); ++r) {
        const QJsonArray w = wiersze.at(r).toArray();
        auto komorka = [&](int c) { return w.at(c).toArray().at(0).toVariant(); };
        if (komorka(1).toString() == QLatin1String("SUMA"))
            bloki.append(QStringList());
        else if (!komorka(0).isNull() && !bloki.isEmpty())
            bloki.last() << komorka(0).toString() + QLatin1Char(' ') + komorka(1).toString();
    }
    return bloki;
}

// The same from the prepared printout: its data lines in the order they print, a line's texts from
// left to right; a line led by "SUMA" opens a block, any other gives its first two texts.
QList<QStringList> BlokiWydruku(const report::PreparedReport& wydruk)
{
    QList<QStringList> bloki;
    for (const report::PreparedPage& strona : wydruk.pages()) {
        QMap<int, QMap<double, QString>> linie;
        for (const report::Primitive& p : strona.items)
            if (p.dataLine && p.kind == report::ObjectKind::Text)
                linie[p.bandLine][p.rect.left()] = QString(p.text).replace(u'\n', u' ');
        for (const QMap<double, QString>& l : linie) {
            const QStringList teksty = l.values();
            if (teksty.value(0) == QLatin1String("SUMA"))
                bloki.append(QStringList());
            else if (!bloki.isEmpty())
                bloki.last() << teksty.value(0) + QLatin1Char(' ') + teksty.value(1);
        }
    }
    return bloki;
}

class TestGroupSumsWindow : public QObject {
    Q_OBJECT

private slots:
    void opener()
    {
        ZarejestrujZestawienia();
        QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OtworzGrupySpr")));
    }

    // Without a type or a group nothing is computed; a computation names its type and group,
    // merges the units under one sum and enables the outputs.
    void compute_data() { testdb::addEngineRows(); }
    void compute()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Okno o(engine);
        o.Dochody();
        QCOMPARE(o.f->TypBiezacy(), QStringLiteral("W"));
        QVERIFY(o.f->cmbWybierzCzastkowe->isVisibleTo(o.f.get()));
        QCOMPARE(o.f->cmbWybierzCzastkowe->itemText(0), QStringLiteral("SUMARYCZNE"));
        QVERIFY(!o.f->BtnDruk->isEnabled());
        o.f->cmbWybierzTypspr->setCurrentIndex(-1);
        o.f->cmbGrupy->setCurrentIndex(-1);
        o.f->btnPoliczSumeGropowegoClick();
        QCOMPARE(o.odp.texts(), QStringList({"Wybierz typ sprawozdania", "Wybierz grupę"}));
        QVERIFY(o.f->edOpis->text().isEmpty());
        QVERIFY(!o.f->tblSprS->Active());
        QVERIFY(o.f->TypPoliczony().isEmpty());

        o.odp.clear();
        o.Wybierz(QStringLiteral("D"));
        o.f->btnPoliczSumeGropowegoClick();
        QCOMPARE(o.odp.count(), 0);
        QCOMPARE(o.f->edOpis->text(), QStringLiteral("Rok 2011 Okres 1 Sprawozdanie D Grupa jednostek Szkoły gminy"));
        QCOMPARE(o.f->tblSprS->RecordCount(), 1);
        QCOMPARE(o.f->tblSprS->FieldByName(QStringLiteral("R1")).AsFloat(), 0.6);
        QCOMPARE(o.Nazwy(), QStringList({"Biblioteka", "Przedszkole Białą", "Szkoła ŁĄCZNA"}));
        QVERIFY(o.f->BtnDruk->isEnabled() && o.f->btnXlsx->isEnabled());
        QVERIFY(!o.f->cmbStrona->isVisibleTo(o.f.get()));

        // Only the expand flag may be typed in the sums.
        QVERIFY(o.f->tblSprS->FieldByName(QStringLiteral("R1")).ReadOnly());
        QVERIFY(!o.f->tblSprS->FieldByName(QStringLiteral("ROZWIN")).ReadOnly());
        o.f->Zaznaczwszystkie1Click();
        QVERIFY(o.f->tblSprS->FieldByName(QStringLiteral("ROZWIN")).AsBoolean());
        o.f->Odznaczwszystkie1Click();
        QVERIFY(!o.f->tblSprS->FieldByName(QStringLiteral("ROZWIN")).AsBoolean());

        // The name filter, upper-cased the Polish way, with the toggle down; a new computation shows all.
        o.f->btnFiltruj->setChecked(true);
        o.f->edNazwa->setText(QStringLiteral("łą"));
        o.f->edNazwaChange();
        QCOMPARE(o.Nazwy(), QStringList({"Przedszkole Białą", "Szkoła ŁĄCZNA"}));
        o.f->btnFiltruj->setChecked(false);
        o.f->btnFiltrujClick();
        QCOMPARE(o.Nazwy().size(), 3);
        o.f->btnFiltruj->setChecked(true);
        o.f->btnFiltrujClick();
        QCOMPARE(o.Nazwy().size(), 2);
        o.f->btnPoliczSumeGropowegoClick();
        QCOMPARE(o.Nazwy().size(), 3);

        // A group without reports of the type: empty tables, the line still written.
        o.Wybierz(QStringLiteral("NWS"));
        o.f->btnPoliczSumeGropowegoClick();
        QCOMPARE(o.f->tblSprS->RecordCount(), 0);
        QVERIFY(o.f->edOpis->text().contains(QStringLiteral("Sprawozdanie NWS")));

        // The expand flag, the captions and the names stand at their display widths (3, 80 and 80
        // characters, the flag no narrower than its title), on every page shown.
        const auto szerokosc = [](const ui::DataGrid* g, const QString& pole) {
            for (int i = 0; i < g->columnCount(); ++i)
                if (g->column(i).fieldName == pole)
                    return g->columnWidth(i);
            return -1;
        };
        const QFontMetrics fm = o.f->dbgSprS->fontMetrics();
        const int cyfra = fm.horizontalAdvance(QLatin1Char('0'));
        o.Wybierz(QStringLiteral("Z"));
        o.f->btnPoliczSumeGropowegoClick();
        for (int strona : {0, 1, 2}) {
            o.f->cmbStrona->setCurrentIndex(strona);
            o.f->cmbStronaChange();
            QCOMPARE(szerokosc(o.f->dbgSprS, QStringLiteral("OPIS")), 80 * cyfra + 8);
            QCOMPARE(szerokosc(o.f->dbgSprS, QStringLiteral("ROZWIN")),
                     std::max(3 * cyfra + 8, fm.horizontalAdvance(QStringLiteral("ROZWIŃ")) + 16));
            QCOMPARE(szerokosc(o.f->dbgSprJed, QStringLiteral("NAZWA")), 80 * cyfra + 8);
            QCOMPARE(szerokosc(o.f->dbgSprJed, QStringLiteral("IDPOZ")), -1);
        }
    }

    // A group with no members in the period (its members of another period do not count) is told
    // so, and the computation ends there: the tables, the description line and the computed type
    // stay those of the last computation.
    void groupWithoutMembers_data() { testdb::addEngineRows(); }
    void groupWithoutMembers()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Okno o(engine);
        o.Dochody();
        constexpr int kPusta = 90002;
        o.s.DodajJednostke(kPusta, kRok, kOkres, QStringLiteral("G"));
        o.s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA = ? WHERE ID_QV = ?"), {QStringLiteral("Grupa pusta"), kPusta});
        o.s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, 301, ?, '2', 0, ?)"),
                         {kPusta, kRok, kIdVek});
        o.f->WypelnijListy();
        const QStringList brak{QStringLiteral("Grupa jednostek \"Grupa pusta\" nie ma żadnej jednostki w okresie I kwartał 2011.")};
        const auto liczPusta = [&] {
            o.odp.clear();
            o.Wybierz(QStringLiteral("W"));
            o.f->cmbGrupy->setCurrentIndex(o.f->cmbGrupy->findData(kPusta));
            o.f->btnPoliczSumeGropowegoClick();
            QCOMPARE(o.odp.texts(), brak);
        };
        // Told before anything was computed: no printout and no workbook to make.
        liczPusta();
        QVERIFY(!o.f->BtnDruk->isEnabled());
        QVERIFY(!o.f->btnXlsx->isEnabled());
        QVERIFY(o.f->edOpis->text().isEmpty());

        o.odp.clear();
        o.Wybierz(QStringLiteral("D"));
        o.f->btnPoliczSumeGropowegoClick();
        QCOMPARE(o.odp.count(), 0);
        const QString opis = o.f->edOpis->text();
        liczPusta();
        QCOMPARE(o.f->TypPoliczony(), QStringLiteral("D"));
        QCOMPARE(o.f->edOpis->text(), opis);
        QCOMPARE(o.f->tblSprS->RecordCount(), 1);
        QCOMPARE(o.f->tblSprS->FieldByName(QStringLiteral("R1")).AsFloat(), 0.6);
        QCOMPARE(o.Nazwy().size(), 3);
    }

    // Every type's grids, on each of its pages, are titled in words (the amounts as the type's entry
    // form heads them), the expand flag reads "Tak" or "Nie", and no title is cut.
    void gridTitles_data() { testdb::addEngineRows(); }
    void gridTitles()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Okno o(engine);
        o.Dochody();
        QStringList uwagi;
        for (int i = 0; i < o.f->cmbWybierzTypspr->count(); ++i) {
            o.f->cmbWybierzTypspr->setCurrentIndex(i);
            o.f->cmbWybierzTypsprChange();
            o.f->cmbGrupy->setCurrentIndex(o.f->cmbGrupy->findData(kGrupa));
            o.f->LiczSumy();
            const bool stronice = o.f->cmbStrona->isVisibleTo(o.f.get());
            for (int strona = 0; strona < (stronice ? o.f->cmbStrona->count() : 1); ++strona) {
                if (stronice) {
                    o.f->cmbStrona->setCurrentIndex(strona);
                    o.f->cmbStronaChange();
                }
                for (ui::DataGrid* g : {o.f->dbgSprS, o.f->dbgSprJed}) {
                    const QString gdzie = QStringLiteral("%1/%2 %3").arg(o.f->TypPoliczony()).arg(strona + 1).arg(g->objectName());
                    if (!g->model() || g->model()->columnCount() == 0)
                        uwagi << gdzie + QStringLiteral(": bez kolumn");
                    uwagi << kolumny_siatek::SurowePodpisy(g, g->dataSet(), gdzie);
                    for (const QString& w : kolumny_siatek::ZaWaskie(g))
                        uwagi << gdzie + QStringLiteral(": ") + w;
                }
            }
        }
        QCOMPARE(uwagi, QStringList());

        o.Wybierz(QStringLiteral("D"));
        o.f->LiczSumy();
        const ui::DataGrid* g = o.f->dbgSprS;
        const int r1 = g->columnOfField(QStringLiteral("R1"));
        const int rozwin = g->columnOfField(QStringLiteral("ROZWIN"));
        QCOMPARE(kolumny_siatek::Tytul(g, r1), QStringLiteral("Plan (po zmianach)\n4 (R1)"));
        QCOMPARE(kolumny_siatek::Tytul(g, g->columnOfField(QStringLiteral("DZIAL"))), QStringLiteral("Dział"));
        QCOMPARE(g->model()->data(g->model()->index(0, rozwin)).toString(), QStringLiteral("Nie"));
        o.f->Zaznaczwszystkie1Click();
        QCOMPARE(g->model()->data(g->model()->index(0, rozwin)).toString(), QStringLiteral("Tak"));
    }

    // The printout names the computed type, not the one chosen since; a missing template is told
    // with its path; the sum prints its units only when expanded.
    void print_data() { testdb::addEngineRows(); }
    void print()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Okno o(engine);
        o.Dochody();
        o.Wybierz(QStringLiteral("D"));
        o.f->LiczSumy();
        o.Wybierz(QStringLiteral("RB30"));
        QCOMPARE(o.f->TypBiezacy(), QStringLiteral("RB30"));
        {
            report::Report r;
            QVERIFY(o.f->PrzygotujWydruk(r));
            const QString t = testpdf::TekstPdf(r);
            QVERIFY2(t.contains(QStringLiteral("SUMA")) && t.contains(QStringLiteral("0,60")), qPrintable(t));
            QVERIFY2(t.contains(QStringLiteral("Sprawozdanie D Grupa jednostek Szkoły gminy")), qPrintable(t));
            QVERIFY(!t.contains(QStringLiteral("Biblioteka")));
        }
        o.f->Zaznaczwszystkie1Click();
        {
            report::Report r;
            QVERIFY(o.f->PrzygotujWydruk(r));
            const QString t = testpdf::TekstPdf(r);
            QVERIFY2(t.contains(QStringLiteral("Biblioteka")) && t.contains(QStringLiteral("Szkoła ŁĄCZNA")) &&
                         t.contains(QStringLiteral("0,30")),
                     qPrintable(t));
        }
        QTemporaryDir pusty;
        UstawKatalogSzablonow(pusty.path());
        report::Report r;
        QVERIFY(!o.f->PrzygotujWydruk(r));
        QCOMPARE(o.odp.texts().last(), QStringLiteral("Brak pliku definiującego wydruk \r") + QDir(pusty.path()).filePath("sumyjedD.frf"));
    }

    // With every sum expanded the printout lists under each sum the units the workbook lists under
    // it, on each page the workbook writes and with the name filter on: the unit rows of every
    // sum print, not only those of the sum selected in the grid.
    void printEveryBlock_data() { testdb::addEngineRows(); }
    void printEveryBlock()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Okno o(engine);
        for (int idQv : {301, 303}) {
            const int d = o.Wersja(idQv, QStringLiteral("D"));
            const int w = o.Wersja(idQv, QStringLiteral("W"));
            const int z = o.Wersja(idQv, QStringLiteral("Z"));
            for (const char* par : {"075", "083"})
                o.Wiersz(QStringLiteral("QVD2"), d, idQv, {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R1"},
                         {QStringLiteral("756"), QStringLiteral("75615"), QString::fromLatin1(par), QStringLiteral("0"),
                          QStringLiteral("0"), 1.5});
            for (const char* par : {"4010", "4210"})
                o.Wiersz(QStringLiteral("QVW2"), w, idQv, {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R1"},
                         {QStringLiteral("801"), QStringLiteral("80101"), QString::fromLatin1(par), QStringLiteral("0"),
                          QStringLiteral("0"), 2.0});
            o.Wiersz(QStringLiteral("QVZ2"), z, idQv, {"E", "E11KO", "F8P"}, {10.0, 2.5, 4.0});
        }
        const QStringList obie{QStringLiteral("303 Biblioteka"), QStringLiteral("301 Szkoła ŁĄCZNA")};
        struct Przypadek {
            const char* typ;
            QStringList arkusze;
            int blokow;
        };
        for (const Przypadek& p : {Przypadek{"D", {"D"}, 2}, Przypadek{"W", {"W"}, 2}, Przypadek{"Z", {"Z", "ZB"}, 14}}) {
            const QString typ = QString::fromLatin1(p.typ);
            o.Wybierz(typ);
            o.f->LiczSumy();
            // Every page's sums expanded, the first page's last on display.
            for (int strona = p.arkusze.size() - 1; strona >= 0; --strona) {
                if (p.arkusze.size() > 1) {
                    o.f->cmbStrona->setCurrentIndex(strona);
                    o.f->cmbStronaChange();
                }
                o.f->Zaznaczwszystkie1Click();
            }
            for (const bool filtr : {false, true}) {
                if (filtr) {
                    o.f->btnFiltruj->setChecked(true);
                    o.f->edNazwa->setText(QStringLiteral("łą"));
                    o.f->edNazwaChange();
                }
                const QString gdzie = typ + (filtr ? QStringLiteral(" z filtrem") : QString());
                const QJsonObject zeszyt = o.Zeszyt(typ);
                // The filter holds the unit rows on display: the first page's.
                QList<QStringList> arkusz;
                for (const QString& a : p.arkusze) {
                    const QList<QStringList> bloki = BlokiArkusza(zeszyt.value(a).toArray());
                    for (const QStringList& b : bloki)
                        QVERIFY2(b == (filtr && arkusz.isEmpty() ? obie.mid(1) : obie),
                                 qPrintable(gdzie + QLatin1Char(' ') + a + QStringLiteral(": ") + b.join(u',')));
                    arkusz += bloki;
                }
                QCOMPARE(arkusz.size(), p.blokow);
                report::Report r;
                QVERIFY(o.f->PrzygotujWydruk(r));
                QVERIFY2(r.prepare(), qPrintable(r.error()));
                // Rb-Z prints a third page the workbook leaves out.
                const QList<QStringList> wydruk = BlokiWydruku(r.prepared());
                QVERIFY2(wydruk.mid(0, arkusz.size()) == arkusz,
                         qPrintable(gdzie + QStringLiteral(": ") + QString::number(wydruk.size()) + QStringLiteral(" bloków; ") +
                                    (wydruk.size() > 1 ? wydruk.at(1).join(u',') : QString())));
                // The lower grid still shows the units of the sum selected.
                QCOMPARE(o.Nazwy(), filtr ? QStringList{QStringLiteral("Szkoła ŁĄCZNA")}
                                          : QStringList({QStringLiteral("Biblioteka"), QStringLiteral("Szkoła ŁĄCZNA")}));
            }
            o.f->btnFiltruj->setChecked(false);
        }
    }

    // Every type's template loads and prints its pages over empty tables; the amount columns carry
    // the headings of the type's entry form, with its column numbers and group headings.
    void templates_data() { testdb::addEngineRows(); }
    void templates()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const QHash<QString, QStringList> naglowki{
            {QStringLiteral("D"), {QStringLiteral("4 (R1)"), QStringLiteral("Potrącenia"), QStringLiteral("15 (R11R)")}},
            {QStringLiteral("W"), {QStringLiteral("Zaangażowanie"), QStringLiteral("9 (R12U)"), QStringLiteral("12 (R9)")}},
            {QStringLiteral("NWS"), {QStringLiteral("PLAN"), QStringLiteral("WYKONANIE")}},
            {QStringLiteral("RB30"), {QStringLiteral("Plan (R1)"), QStringLiteral("Wykonanie (R4)")}},
            {QStringLiteral("BILJ"), {QStringLiteral("Stan na koniec roku")}},
            {QStringLiteral("WS"), {QStringLiteral("Kwota wydatków")}},
            {QStringLiteral("N"), {QStringLiteral("dłużnicy krajowi"), QStringLiteral("grupa IV"), QStringLiteral("centralny")}},
            {QStringLiteral("Z"), {QStringLiteral("wierzyciele zagraniczni"), QStringLiteral("grupa III"), QStringLiteral("C2. Dodatkowe dane")}},
            {QStringLiteral("UZ"), {QStringLiteral("papiery wartościowe"), QStringLiteral("4. EUR"), QStringLiteral("(0;1>")}},
        };
        Okno o(engine);
        for (int i = 0; i < o.f->cmbWybierzTypspr->count(); ++i) {
            o.f->cmbWybierzTypspr->setCurrentIndex(i);
            o.f->cmbWybierzTypsprChange();
            o.f->cmbGrupy->setCurrentIndex(o.f->cmbGrupy->findData(kGrupa));
            o.f->LiczSumy();
            report::Report r;
            QVERIFY2(o.f->PrzygotujWydruk(r), qPrintable(o.f->TypPoliczony()));
            QVERIFY2(r.prepare(), qPrintable(o.f->TypPoliczony() + QStringLiteral(": ") + r.error()));
            const int stron = o.f->TypPoliczony() == QLatin1String("Z") || o.f->TypPoliczony() == QLatin1String("UZ") ? 3
                              : o.f->TypPoliczony() == QLatin1String("N")                                               ? 2
                                                                                                                          : 1;
            QCOMPARE(r.prepared().pages().size(), stron);
            const QStringList oczekiwane = naglowki.value(o.f->TypPoliczony());
            if (oczekiwane.isEmpty())
                continue;
            const QString t = testpdf::TekstPdf(r);
            for (const QString& n : oczekiwane)
                QVERIFY2(t.contains(n), qPrintable(o.f->TypPoliczony() + QStringLiteral(": ") + n + QStringLiteral("\n") + t));
        }
    }

    // The workbook: the head rows, one SUMA row per sum in the accounting style, the unit rows
    // under it; Z writes its first two pages, UZ only the first.
    void workbook_data() { testdb::addEngineRows(); }
    void workbook()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Okno o(engine);
        const int ws = o.Wersja(301, QStringLiteral("WS"));
        o.Wiersz(QStringLiteral("QVWS"), ws, 301, {"ID_S_SPRPO", "NAZWA", "CURR", "KOLEJ"}, {11, QStringLiteral("Środki"), 2.5, 1});
        struct Przypadek {
            const char* typ;
            QStringList arkusze;
        };
        for (const Przypadek& p : {Przypadek{"WS", {"WS"}}, Przypadek{"Z", {"Z", "ZB"}}, Przypadek{"N", {"N", "NB"}},
                                   Przypadek{"UZ", {"UZ"}}}) {
            const QString typ = QString::fromLatin1(p.typ);
            o.Wybierz(typ);
            o.f->LiczSumy();
            o.odp.clear();
            const QJsonObject a = o.Zeszyt(typ);
            QCOMPARE(a.keys(), p.arkusze);
            QCOMPARE(o.odp.texts(), QStringList{QStringLiteral("Raport zapisano w pliku:\r\n") +
                                                QDir::toNativeSeparators(o.folder.filePath(typ + QStringLiteral(".xlsx")))});
            QCOMPARE(o.odp.last().rodzaj, 0x4);
            const QJsonArray w = a.value(typ).toArray();
            auto komorka = [&](int r, int c) { return w.at(r).toArray().at(c).toArray().at(0).toVariant(); };
            QCOMPARE(komorka(0, 0).toString(), QStringLiteral("Rok"));
            QCOMPARE(komorka(0, 1).toString(), QStringLiteral("2011"));
            QCOMPARE(komorka(1, 1).toString(), QStringLiteral("I kwartał"));
            QCOMPARE(komorka(2, 1).toString(), typ);
            QCOMPARE(komorka(3, 0).toString(), QStringLiteral("Grupa jednostek"));
            QCOMPARE(komorka(3, 1).toString(), QStringLiteral("Szkoły gminy"));
            QCOMPARE(komorka(5, 0).toString(), QStringLiteral("ID QV"));
            QCOMPARE(komorka(5, 1).toString(), QStringLiteral("Nazwa"));
            // N and UZ without reports have no sums: the headings only.
            QCOMPARE(komorka(6, 1).toString(), typ == QLatin1String("WS") || typ == QLatin1String("Z") ? QStringLiteral("SUMA") : QString());
            // The heads in words, each on one line, the sheet of a second page with its own.
            QStringList glowki;
            for (int c = 2; c < w.at(5).toArray().size(); ++c)
                glowki << komorka(5, c).toString();
            const QHash<QString, QStringList> oczekiwane{
                {QStringLiteral("WS"), {"Wyszczególnienie", "Pozycja", "Kwota wydatków"}},
                {QStringLiteral("UZ"), {"Wyszczególnienie", "Kod", "papiery wartościowe"}},
            };
            if (oczekiwane.contains(typ))
                QCOMPARE(glowki, oczekiwane.value(typ));
            QVERIFY2(glowki.filter(QRegularExpression(QStringLiteral("^[A-Z0-9_]{2,}$|\\n"))).isEmpty(), qPrintable(glowki.join(u'|')));
            if (typ == QLatin1String("Z")) {
                QCOMPARE(glowki.mid(0, 3), QStringList({"Wyszczególnienie", "Wiersz", "kwota zadłużenia ogółem (kol. 3+15) 2"}));
                const QJsonArray zb = a.value(QStringLiteral("ZB")).toArray();
                QCOMPARE(zb.at(5).toArray().at(4).toArray().at(0).toString(), QStringLiteral("Ogółem (kol. 3+8) 2"));
            }
            if (typ == QLatin1String("WS")) {
                // SUMA, OPIS, ID_S_SPRPO, CURR; then the unit with an empty OPIS cell.
                QCOMPARE(komorka(6, 2).toString(), QStringLiteral("Środki"));
                QCOMPARE(komorka(6, 4).toDouble(), 2.5);
                QVERIFY(w.at(6).toArray().at(4).toArray().at(1).toString().contains(QStringLiteral("# ##0.00")));
                QCOMPARE(komorka(7, 0).toInt(), 301);
                QCOMPARE(komorka(7, 1).toString(), QStringLiteral("Szkoła ŁĄCZNA"));
                QVERIFY(komorka(7, 2).isNull());
                QCOMPARE(komorka(7, 3).toInt(), 11);
                QCOMPARE(komorka(7, 4).toDouble(), 2.5);
            }
        }
        // A cancelled save dialog writes nothing and confirms nothing.
        o.odp.clear();
        ScriptedFileChooser anulowany;
        o.f->btnXlsxClick();
        QCOMPARE(anulowany.count(), 1);
        QCOMPARE(o.odp.count(), 0);
    }

    // Rb-27S's sheet heads its key and amount columns as the window's grid does.
    void workbookHeadsRb27s_data() { testdb::addEngineRows(); }
    void workbookHeadsRb27s()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        if (!openpyxl::available())
            QSKIP("openpyxl not available");
        Okno o(engine);
        o.Dochody();
        o.Wybierz(QStringLiteral("D"));
        o.f->LiczSumy();
        const QJsonArray w = o.Zeszyt(QStringLiteral("D")).value(QStringLiteral("D")).toArray();
        QStringList glowki;
        for (const QJsonValue& c : w.at(5).toArray())
            glowki << c.toArray().at(0).toString();
        QCOMPARE(glowki.mid(0, 8), QStringList({"ID QV", "Nazwa", "Dział", "Rozdział", "Paragraf", "Czwarta cyfra",
                                                "Plan (po zmianach) 4 (R1)", "Należności 5 (R2)"}));
        QCOMPARE(glowki.size(), 2 + 4 + 12);
        QCOMPARE(glowki.last(), QStringLiteral("Skutki decyzji - Rozłożenie na raty, odroczenie terminu płatności 15 (R11R)"));
    }
};

TERAVO_TEST_MAIN(TestGroupSumsWindow, Widgets);
} // namespace tst_group_sums_window

#include "tst_group_sums_window.moc"
