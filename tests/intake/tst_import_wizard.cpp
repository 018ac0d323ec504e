// The import wizard driven as a clerk drives it, offscreen, in both storage modes: a folder with a
// unit's archive, unpacking, reading, matching, the buffered reports and their loading; the steps
// back; the matching page's buttons; the choices of page 5 and the preview of a buffered report;
// the titles of every grid; an archive of units the register lacks.

#include "TestMain.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "KolumnySiatek.h"
#include "PaczkiKodowane.h"
#include "RejestrTestowy.h"
#include "ScriptedResponder.h"
#include "StanowiskoKreatora.h"

#include "intake/import/dtmUnArchQV.h"
#include "intake/wizard/fmDyskWizQV.h"
#include "intake/wizard/fmWybierzQV.h"

#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/verification/DataModule1QV.h"
#include "reports/income_expenditure/FrmWyborSprCzast.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"
#include "registers/addressees/fmWyborCz.h"

#include "core/data/dmMainQV.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/WizardNotebook.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/zip/Zip.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace kreator_testy {

QString PoleMemMain(const char* pole)
{
    return dtmMainQV->MemMain()->FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
}

const QString kStamp = QStringLiteral("ABC123");
const QString kPewien = QStringLiteral("Czy jesteś pewien, że chcesz wczytać sprawozdania?");
const QString kKorekta = QStringLiteral("Ostatnio wprowadzone sprawozdanie jest zamknięte. Czy wprowadzić importowane sprawozdanie jako korektę?");
const QString kNieWszystkie = QStringLiteral("Nie wszystkie jednostki mają dopasowane odpowiedniki! Czy kontynuować?");

using S = TfrmDyskWizQV::Strona;

// Runs the action on the next modal window of the class once it shows; other windows are left.
template <typename Okno>
void NaOknie(std::function<void(Okno&)> akcja, int prob = 400)
{
    QTimer::singleShot(5, [akcja, prob] {
        if (auto* o = qobject_cast<Okno*>(QApplication::activeModalWidget()))
            akcja(*o);
        else if (prob > 0)
            NaOknie<Okno>(akcja, prob - 1);
    });
}

// A unit's report of the type with typical rows, version 0.
fixtury::Sprawozdanie Raport(const fixtury::Opis& o, const QString& typ, int seed)
{
    fixtury::Sprawozdanie s;
    s.typ = typ;
    s.wersja = 0;
    s.wiersze = fixtury::WierszeTypowe(o, typ, 4, seed);
    return s;
}

fixtury::Jednostka JednostkaTestu(int idQv, const QString& nazwa)
{
    fixtury::Jednostka j;
    j.idQv = idQv;
    j.regon = QStringLiteral("12345678%1").arg(idQv % 10);
    j.regon2 = QStringLiteral("0000%1").arg(idQv % 10);
    j.nazwa = nazwa;
    return j;
}

// One unit (7) with an Rb-27S and an Rb-28S of 2024 Q2, approved at the unit.
fixtury::Opis Archiwum()
{
    fixtury::Opis o;
    fixtury::Jednostka j = JednostkaTestu(7, QStringLiteral("Szkoła Podstawowa nr 7"));
    j.sprawozdania << Raport(o, QStringLiteral("D"), 1) << Raport(o, QStringLiteral("W"), 3);
    j.naglowki.insert(0, {{"STAMP", kStamp}});
    j.naglowki.insert(1, {{"STAMP", kStamp + u'W'}});
    o.jednostki << j;
    return o;
}

struct Kreator : stanowisko_kreatora::Stanowisko {
    std::unique_ptr<TfrmDyskWizQV> forma;
    int numer = 0;

    using stanowisko_kreatora::Stanowisko::Stanowisko;
    ~Kreator() { Zamknij(); }

    TdtmUnArchQV& Modul() const { return forma->Modul(); }
    int Strona() const { return forma->wzrdImport->currentIndex(); }
    void Dalej() { forma->btnNext->click(); }
    void Wstecz() { forma->btnBack->click(); }

    // The archive as the unit sent it, alone in a folder of its own; the registers name its units.
    QString Poczta(const fixtury::Opis& o, fixtury::Usterka usterka = fixtury::Usterka::Brak, bool rejestry = true)
    {
        if (rejestry)
            fixtury::WypelnijRejestry(o, Baza());
        const QString n = QString::number(++numer);
        const fixtury::Wynik w = fixtury::ZapiszArchiwum(o, dir.filePath(QStringLiteral("nadawca") + n), dir.filePath(QStringLiteral("arch") + n),
                                                         usterka);
        const QString folder = dir.filePath(QStringLiteral("poczta") + n);
        QDir().mkpath(folder);
        const QString plik = QDir(folder).filePath(w.nazwa);
        if (!QFile::copy(w.archiwum, plik))
            qFatal("cannot copy %s", qPrintable(w.nazwa));
        return plik;
    }

    void Otworz(const QString& plik)
    {
        Zamknij();
        forma = std::make_unique<TfrmDyskWizQV>();
        frmDyskWizQV = forma.get();
        if (!plik.isEmpty())
            forma->WybierzPlik(plik);
    }
    void Zamknij()
    {
        forma.reset();
        frmDyskWizQV = nullptr;
    }

    // Opens the wizard on the archive, unpacks and reads it: the page it lands on.
    int DoOdczytu(const QString& plik)
    {
        Otworz(plik);
        Dalej();  // "&Rozpakuj"
        Dalej();  // reads
        return Strona();
    }

    QStringList Wiersze(const QString& sql, const QVariantList& wartosci = {}) const { return testdb::rows(Baza(), sql, wartosci); }
    QStringList Bufor(const QString& sql) const { return testdb::rows(Modul().DBi_QV(), sql, {Modul().BufId()}); }
    QStringList Teksty() const { return odpowiedzi.texts(); }
    // The rows of the matching table: incoming id / new id.
    QStringList Dopasowania() const
    {
        QStringList out;
        db::MemTable& m = *Modul().MemQV;
        for (int r = 0; r < m.RecordCount(); ++r)
            out << QStringLiteral("%1/%2").arg(m.valueAt(r, m.fieldIndex(QStringLiteral("ID_QV"))).toInt())
                       .arg(m.valueAt(r, m.fieldIndex(QStringLiteral("ID_QV_New"))).toInt());
        return out;
    }
    // Selects the grid rows of page 5 (model rows).
    void Zaznacz(const QList<int>& wiersze)
    {
        QItemSelectionModel* sel = forma->GridSprawozdania->selectionModel();
        sel->clearSelection();
        for (int w : wiersze)
            sel->select(forma->GridSprawozdania->model()->index(w, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Makes the buffered header of the type current in page 5's table.
    void NaNaglowku(const QString& typ)
    {
        db::SqlTable& t = *Modul().tblSprawozd;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed() == typ)
                return;
        qFatal("no buffered header %s", qPrintable(typ));
    }
};

// The register's unit keeps its REGON but has another id than the unit sends: the matching's
// rewrite shows in the buffer.
void ZmienIdRejestru(db::Connection* baza, int zId, int naId)
{
    for (const char* t : {"QVOBS", "QVDOP"})
        baza->exec(QStringLiteral("UPDATE %1 SET ID_QV = ? WHERE ID_QV = ?").arg(QLatin1String(t)), {naId, zId});
}

class TestImportWizard : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw());
        ZarejestrujDochodyWydatki();
    }

    // From the folder to stored originals, then the unit's correction through a second run.
    void mainRoad_data() { testdb::addEngineRows(); }
    void mainRoad()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Kreator k(engine);
        const fixtury::Opis o = Archiwum();
        const QString plik = k.Poczta(o);

        // A supervising unit's file whose unit the register lacks cannot go on.
        const QString obcy = k.dir.filePath(QStringLiteral("obcy/R4299991.ZIP"));
        QDir().mkpath(QFileInfo(obcy).absolutePath());
        QFile::copy(plik, obcy);
        k.Otworz(obcy);
        QVERIFY(!k.forma->FileEdit->text().isEmpty());
        QVERIFY(!k.forma->btnNext->isEnabled());

        k.Otworz(plik);
        QCOMPARE(k.forma->windowTitle(), QStringLiteral("Zaczytywanie danych z dysku/dyskietki"));
        QCOMPARE(k.forma->btnNext->text(), QStringLiteral("&Rozpakuj"));
        QVERIFY(k.forma->btnNext->isEnabled());
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::WyborZbioru));
        QVERIFY2(k.forma->FileEdit->text().startsWith(u'X'), qPrintable(k.forma->FileEdit->text()));
        // A budget unit's file: its description's second line names the kind.
        QVERIFY2(k.forma->MemoOpis->toPlainText().section(u'\n', 1).startsWith(QStringLiteral("Plik ze spisem sprawozdań")),
                 qPrintable(k.forma->MemoOpis->toPlainText()));
        QCOMPARE(k.forma->btnNext->text(), QStringLiteral("&Dalej>>"));

        k.Dalej();
        QCOMPARE(PoleMemMain("ROK"), QStringLiteral("24"));
        QCOMPARE(PoleMemMain("OKRES"), QStringLiteral("2"));
        QCOMPARE(k.Strona(), int(S::Dopasowanie));
        QCOMPARE(k.Dopasowania(), QStringList{QStringLiteral("7/7")});

        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Sprawozdania));
        QVERIFY(k.forma->btnNext->isEnabled());
        QVERIFY(k.forma->lblCzerwone->isHidden());
        k.forma->rbWszystkie->setChecked(true);
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Wczytywanie));
        QCOMPARE(k.forma->OpisImportu(), QStringLiteral("Import informacji z pliku ") + k.forma->FileEdit->text().toUpper() +
                                             QStringLiteral("\r\n") + k.forma->wczytPlik().Opis +
                                             QStringLiteral("\r\nWczytanie wszystkich sprawozdań w buforze "));
        QVERIFY(k.forma->MemoPodsumowanie->toPlainText().startsWith(QStringLiteral("Import informacji z pliku ")));
        QCOMPARE(k.forma->btnNext->text(), QStringLiteral("&Zakończ"));
        k.odpowiedzi.clear();
        k.Dalej();
        QCOMPARE(k.Teksty(), (QStringList{kPewien, QStringLiteral("Wczytywanie zakończone")}));
        QCOMPARE(k.forma->result(), int(QDialog::Accepted));
        QCOMPARE(k.Wiersze(QStringLiteral("SELECT TYPSPR, WERSJA, ZRODLODAN, ID_QV FROM QVSPRAWOZD ORDER BY TYPSPR")),
                 (QStringList{QStringLiteral("D/0/Z/7"), QStringLiteral("W/0/Z/7")}));

        // The unit's correction: a new code and changed rows; the stored versions are approved.
        k.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ?"), {QDate(2024, 7, 10)});
        fixtury::Opis korekta = Archiwum();
        korekta.jednostki[0].sprawozdania[0].wiersze = fixtury::WierszeTypowe(korekta, QStringLiteral("D"), 5, 9);
        korekta.jednostki[0].naglowki[0] = {{"STAMP", QStringLiteral("KOR456")}};
        QCOMPARE(k.DoOdczytu(k.Poczta(korekta)), int(S::Dopasowanie));
        k.Dalej();
        k.forma->rbWszystkie->setChecked(true);
        k.Dalej();
        k.odpowiedzi.clear();
        k.Dalej();
        QCOMPARE(k.Teksty().mid(0, 2), (QStringList{kPewien, kKorekta}));
        QCOMPARE(k.Wiersze(QStringLiteral("SELECT WERSJA, STAMP FROM QVSPRAWOZD WHERE TYPSPR = 'D' ORDER BY WERSJA")),
                 (QStringList{QStringLiteral("0/ABC123"), QStringLiteral("1/KOR456")}));

        // The first archive again: its code is stored, so the reload question comes instead.
        QCOMPARE(k.DoOdczytu(plik), int(S::Dopasowanie));
        k.Dalej();
        k.odpowiedzi.clear();
        k.odpowiedzi.queue(mrTak);
        k.odpowiedzi.queue(mrNie);
        k.NaNaglowku(QStringLiteral("D"));
        k.Zaznacz({});
        k.Dalej();
        k.Dalej();
        QVERIFY2(k.Teksty().value(1).startsWith(QStringLiteral("Sprawozdanie \"D\" ze znacznikiem ABC123 jest już wczytane")),
                 qPrintable(k.Teksty().join(u'|')));
    }

    // A paragraph the dictionary lacks: page 2 with the event and its rows; the steps back.
    // A file the wizard cannot take says why under its description, and "Dalej>>" stays off: a
    // renamed archive, an XML file holding no package, a file of no known kind, a supervising
    // unit's archive whose unit the register lacks. The archive as sent says nothing of the kind.
    void refusedFiles()
    {
        Kreator k(QStringLiteral("sqlite"));
        const QString archiwum = k.Poczta(Archiwum());
        struct Przypadek {
            const char* plik;
            QByteArray tresc;  // empty: a copy of the archive
            QString powod;
        };
        const QString zNazwy = QStringLiteral("Pliku nie można wczytać: program rozpoznaje pliki ze sprawozdaniami po nazwie nadanej przy "
                                              "wysyłce, a nazwa \"%1\" nie odpowiada żadnemu z rodzajów plików, które wczytuje. Plik o "
                                              "zmienionej nazwie trzeba zapisać pod nazwą, pod którą został wysłany.");
        const QList<Przypadek> przypadki{
            {"sprawozdania gminy.zip", {}, zNazwy.arg(QStringLiteral("SPRAWOZDANIA GMINY.ZIP"))},
            {"notatka.txt", "tekst", zNazwy.arg(QStringLiteral("NOTATKA.TXT"))},
            {"inny.xml", "<?xml version=\"1.0\"?>\n<Faktura/>\n",
             QStringLiteral("Pliku nie można wczytać: nie jest to pakiet sprawozdań XML (na początku pliku brak elementu PaczkaSprawozdan) "
                            "ani pakiet sprawozdań tego programu.")},
            {"R4299991.ZIP", {}, QStringLiteral("Pliku nie można wczytać: w rejestrze nie ma jednostki, której dotyczy plik, w okresie pliku.")}};
        for (const Przypadek& c : przypadki) {
            const QString folder = k.dir.filePath(QStringLiteral("odrzucone/") + QString::fromUtf8(c.plik));
            QDir().mkpath(folder);
            const QString plik = QDir(folder).filePath(QString::fromUtf8(c.plik));
            if (c.tresc.isEmpty()) {
                QVERIFY(QFile::copy(archiwum, plik));
            } else {
                QFile f(plik);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(c.tresc);
            }
            k.Otworz(plik);
            QVERIFY2(!k.forma->btnNext->isEnabled(), c.plik);
            QVERIFY2(k.forma->MemoOpis->toPlainText().endsWith(c.powod), qPrintable(k.forma->MemoOpis->toPlainText()));
        }
        k.Otworz(archiwum);
        QVERIFY(k.forma->btnNext->isEnabled());
        QVERIFY2(!k.forma->MemoOpis->toPlainText().contains(QStringLiteral("nie można")), qPrintable(k.forma->MemoOpis->toPlainText()));
    }

    void eventsAndBack_data() { testdb::addEngineRows(); }
    void eventsAndBack()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Kreator k(engine);
        QCOMPARE(k.DoOdczytu(k.Poczta(Archiwum(), fixtury::Usterka::NieznanyParagraf)), int(S::Bledy));
        db::MemTable& zd = *k.Modul().MemZdarzMast;
        QVERIFY(!zd.IsEmpty());
        QVERIFY2(k.forma->MemoBledu->toPlainText().contains(QStringLiteral("Niezgodność ze słown. klas. budżetowej")),
                 qPrintable(k.forma->MemoBledu->toPlainText()));
        QVERIFY(!k.Modul().MemZdarzDet->IsEmpty());
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Dopasowanie));
        k.Wstecz();
        QCOMPARE(k.Strona(), int(S::Bledy));
        k.Wstecz();
        QCOMPARE(k.Strona(), int(S::WyborZbioru));
        QVERIFY(k.Modul().MemBilPoz_Slownik->IsEmpty());

        // Without events: 3 back to 0; 5 back to 3 undoes the matching (the register's id differs).
        Kreator c(engine);
        const fixtury::Opis o = Archiwum();
        const QString plik = c.Poczta(o);
        ZmienIdRejestru(c.Baza(), 7, 8);
        // "Pokaż zawartość dbf" shows the chosen member's rows; back from there is page 0.
        c.Otworz(plik);
        c.Dalej();
        QVERIFY(c.forma->btnPokazDbf->isEnabled());
        c.forma->btnPokazDbf->click();
        QCOMPARE(c.Strona(), int(S::PodgladZbioru));
        QVERIFY(c.forma->GridDbf->dataSet() && c.forma->GridDbf->dataSet()->RecordCount() > 0);
        c.Wstecz();
        QCOMPARE(c.Strona(), int(S::WyborZbioru));
        c.Dalej();
        QCOMPARE(c.Strona(), int(S::Dopasowanie));
        c.Wstecz();
        QCOMPARE(c.Strona(), int(S::WyborZbioru));
        c.Dalej();
        QCOMPARE(c.Strona(), int(S::Dopasowanie));
        QCOMPARE(c.Dopasowania(), QStringList{QStringLiteral("7/8")});
        const QString naglowki = QStringLiteral("SELECT ID_QV, ZDARZIMP FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? ORDER BY TYPSPR");
        const QStringList poOdczycie = c.Bufor(naglowki);
        c.Dalej();
        QCOMPARE(c.Strona(), int(S::Sprawozdania));
        QCOMPARE(c.Bufor(QStringLiteral("SELECT DISTINCT ID_QV FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?")), QStringList{QStringLiteral("8")});
        c.Wstecz();
        QCOMPARE(c.Strona(), int(S::Dopasowanie));
        QCOMPARE(c.Bufor(naglowki), poOdczycie);
        c.Dalej();
        c.Dalej();
        QCOMPARE(c.Strona(), int(S::Wczytywanie));
        c.Wstecz();
        QCOMPARE(c.Strona(), int(S::Sprawozdania));
    }

    // An own XML package goes from page 0 to the matching page and loads; one with a paragraph the
    // dictionary lacks shows its event on page 2 first.
    void ownPackage_data() { testdb::addEngineRows(); }
    void ownPackage()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Kreator k(engine);
        fixtury::Opis o = Archiwum();
        fixtury::WypelnijRejestry(o, k.Baza());
        fixtury::PaczkaXml p;
        p.wlasna = true;
        p.wysylka = true;
        k.Otworz(fixtury::ZapiszPaczkeXml(o, p, k.dir.filePath(QStringLiteral("paczka")), false));
        QCOMPARE(k.forma->btnNext->text(), QStringLiteral("&Dalej>>"));
        QVERIFY(k.forma->btnNext->isEnabled());
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Dopasowanie));
        QCOMPARE(k.Dopasowania(), QStringList{QStringLiteral("7/7")});
        k.Dalej();
        k.forma->rbWszystkie->setChecked(true);
        k.Dalej();
        k.Dalej();
        QCOMPARE(k.Wiersze(QStringLiteral("SELECT TYPSPR, WERSJA, ID_QV FROM QVSPRAWOZD ORDER BY TYPSPR")),
                 (QStringList{QStringLiteral("D/0/7"), QStringLiteral("W/0/7")}));

        // A position row (STATUS 0), not a chapter sum.
        for (QVariantMap& w : o.jednostki[0].sprawozdania[0].wiersze)
            if (w.value(QStringLiteral("STATUS")).toString() == QLatin1String("0")) {
                w.insert(QStringLiteral("PAR"), QStringLiteral("999"));
                break;
            }
        k.Otworz(fixtury::ZapiszPaczkeXml(o, p, k.dir.filePath(QStringLiteral("paczka2")), false));
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Bledy));
        QVERIFY2(k.forma->MemoBledu->toPlainText().contains(QStringLiteral("Niezgodność ze słown. klas. budżetowej")),
                 qPrintable(k.forma->MemoBledu->toPlainText()));
    }

    // A ZIP of three coded packages, the second with an amount no layout reads: the first and
    // third are buffered, the second is named, the matching page has their units, and the loads
    // keep the packages' source mark.
    void codedPackages_data() { testdb::addEngineRows(); }
    void codedPackages()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Kreator k(engine);
        fixtury::Opis o;
        o.rok = QStringLiteral("11");
        o.okres = QStringLiteral("1");
        o.jednaJednostka = false;
        for (int id : {7, 8, 9})
            o.jednostki << JednostkaTestu(id, QStringLiteral("Przedszkole nr %1").arg(id));
        fixtury::WypelnijRejestry(o, k.Baza());
        const auto paczka = [](const fixtury::Jednostka& j, const QString& element, const QString& kwota) {
            fixtury::RaportKodowany r;
            r.element = element;
            r.id = element + j.regon2;
            r.pozycje = {{{"Dzial", "801"}, {"Rozdzial", "80101"}, {"Paragraf", element == QLatin1String("Rb-27s") ? "083" : "421"},
                          {"P4", "0"}, {"PL", kwota}, {"DW", "10.5"}, {"WW", kwota}}};
            fixtury::JednostkaKodowana u;
            u.regon = j.regon + j.regon2;
            u.raporty = {r};
            fixtury::PaczkaKodowana p;
            p.rok = QStringLiteral("2011");
            p.jednostki = {u};
            return fixtury::TrescPaczkiKodowanej(p);
        };
        const QString folder = k.dir.filePath(QStringLiteral("kodowane"));
        QDir().mkpath(folder);
        const QString plik = QDir(folder).filePath(fixtury::NazwaPaczkiXml(o, fixtury::PaczkaXml(), true));
        zip::Writer zapis(plik);
        QVERIFY(zapis.add(QStringLiteral("a.xml"), paczka(o.jednostki[0], QStringLiteral("Rb-27s"), QStringLiteral("1234,56"))));
        QVERIFY(zapis.add(QStringLiteral("b.xml"), paczka(o.jednostki[1], QStringLiteral("Rb-27s"), QStringLiteral("12,3,4"))));
        QVERIFY(zapis.add(QStringLiteral("c.xml"), paczka(o.jednostki[2], QStringLiteral("Rb-28s"), QStringLiteral("5"))));
        QVERIFY(zapis.commit());

        k.Otworz(plik);
        QVERIFY(k.forma->btnNext->isEnabled());
        k.odpowiedzi.clear();
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Dopasowanie));
        QVERIFY2(k.Teksty().join(u'|').contains(QStringLiteral("12,3,4")), qPrintable(k.Teksty().join(u'|')));
        QStringList nowe;
        db::MemTable& m = *k.Modul().MemQV;
        for (int r = 0; r < m.RecordCount(); ++r)
            nowe << m.valueAt(r, m.fieldIndex(QStringLiteral("ID_QV_New"))).toString();
        nowe.sort();
        QCOMPARE(nowe, (QStringList{QStringLiteral("7"), QStringLiteral("9")}));
        QCOMPARE(PoleMemMain("ROK"), QStringLiteral("11"));

        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Sprawozdania));
        QCOMPARE(kolumny_siatek::SurowePodpisy(k.forma->GridSprawozdania, k.forma->GridSprawozdania->dataSet(), QStringLiteral("GridSprawozdania")),
                 QStringList());
        k.forma->rbWszystkie->setChecked(true);
        k.Dalej();
        k.odpowiedzi.clear();
        k.Dalej();
        QCOMPARE(k.Wiersze(QStringLiteral("SELECT TYPSPR, ID_QV, ZRODLODAN FROM QVSPRAWOZD ORDER BY TYPSPR")),
                 (QStringList{QStringLiteral("D/7/X"), QStringLiteral("W/9/X")}));
    }

    // A package that is not one stays on page 0 with its message.
    void brokenPackage()
    {
        Kreator k(QStringLiteral("sqlite"));
        fixtury::Opis o = Archiwum();
        fixtury::WypelnijRejestry(o, k.Baza());
        fixtury::PaczkaXml p;
        p.wlasna = true;
        p.wysylka = true;
        const QString plik = fixtury::ZapiszPaczkeXml(o, p, k.dir.filePath(QStringLiteral("paczka")), false);
        QFile f(plik);
        QVERIFY(f.open(QIODevice::Append));
        f.write("<nadmiar/>");
        f.close();
        k.Otworz(plik);
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::WyborZbioru));
        QVERIFY2(k.Teksty().contains(QStringLiteral("Plik \"%1\" nie jest poprawnym pakietem sprawozdań XML.").arg(QFileInfo(plik).fileName())),
                 qPrintable(k.Teksty().join(u'|')));
        QVERIFY(k.forma->btnNext->isEnabled());
    }

    // A damaged archive: its message, page 0 and every button back as it was.
    void brokenArchive()
    {
        Kreator k(QStringLiteral("sqlite"));
        k.Otworz(k.Poczta(Archiwum(), fixtury::Usterka::UszkodzonyZip));
        QCOMPARE(k.forma->btnNext->text(), QStringLiteral("&Rozpakuj"));
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::WyborZbioru));
        QVERIFY(!k.Teksty().isEmpty());
        QVERIFY(k.forma->btnNext->isEnabled());
        QVERIFY(k.forma->btnCancel->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The matching page's buttons on two incoming units of one archive.
    void matchingPage_data() { testdb::addEngineRows(); }
    void matchingPage()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Kreator k(engine);
        fixtury::Opis o;
        o.jednaJednostka = false;
        for (int id : {7, 8}) {
            fixtury::Jednostka j = JednostkaTestu(id, QStringLiteral("Przedszkole nr %1").arg(id));
            j.sprawozdania << Raport(o, QStringLiteral("D"), id);
            o.jednostki << j;
        }
        QCOMPARE(k.DoOdczytu(k.Poczta(o)), int(S::Dopasowanie));
        QCOMPARE(k.Dopasowania(), (QStringList{QStringLiteral("7/7"), QStringLiteral("8/8")}));
        db::MemTable& m = *k.Modul().MemQV;
        const auto wybierz = [](int idQv) {
            NaOknie<TfrmWybierzQV>([idQv](TfrmWybierzQV& w) {
                db::SqlQuery& q = *w.qryQV();
                for (q.First(); !q.Eof(); q.Next())
                    if (q.FieldByName(QStringLiteral("ID_QV")).AsInteger() == idQv)
                        break;
                w.accept();
            });
        };

        // The proposal of unit 8 changed to unit 7, which unit 7 already holds.
        m.SetRecNo(2);
        k.odpowiedzi.clear();
        k.odpowiedzi.queue(mrNie);
        k.forma->DopasujJednostke();
        QCOMPARE(k.Teksty(), QStringList{QStringLiteral("Przypisanie poprawne. Czy chcesz je zmienić ?")});
        k.odpowiedzi.clear();
        wybierz(7);
        k.forma->DopasujJednostke();
        QCOMPARE(k.Teksty(), (QStringList{QStringLiteral("Przypisanie poprawne. Czy chcesz je zmienić ?"),
                                          QStringLiteral("Dopasowanie nie jest możliwe!\r\nIstnieją już dopasowania z 7 Przedszkole nr 7!")}));
        QCOMPARE(k.Dopasowania(), (QStringList{QStringLiteral("7/7"), QStringLiteral("8/8")}));

        // Taken back, the unit is unmatched: leaving asks, and No stays.
        k.odpowiedzi.clear();
        k.forma->UsunDopasowanie();
        QCOMPARE(k.Teksty(), QStringList{QStringLiteral("Czy usunąć dopasowanie jednostki ?")});
        QCOMPARE(k.Dopasowania(), (QStringList{QStringLiteral("7/7"), QStringLiteral("8/0")}));
        k.odpowiedzi.clear();
        k.odpowiedzi.queue(mrNie);
        k.Dalej();
        QCOMPARE(k.Teksty(), QStringList{kNieWszystkie});
        QCOMPARE(k.Strona(), int(S::Dopasowanie));

        // Matched again by hand (no question: the row was changed), then dropped from the table.
        k.odpowiedzi.clear();
        wybierz(8);
        k.forma->DopasujJednostke();
        QCOMPARE(k.Teksty(), QStringList{QStringLiteral("Czy na pewno przypisać do jednostki 8 Przedszkole nr 8\r\njednostkę 8 Przedszkole nr 8?")});
        QCOMPARE(k.Dopasowania(), (QStringList{QStringLiteral("7/7"), QStringLiteral("8/8")}));
        k.forma->UsunDopasowanie();
        k.odpowiedzi.clear();
        k.forma->UsunDopasowanie();
        QCOMPARE(k.Teksty(), QStringList{QStringLiteral("Czy usunąć dopasowanie jednostki z tabeli dopasowań ?\r\nSprawozdania nie będą zaimportowane!")});
        QCOMPARE(k.Dopasowania(), QStringList{QStringLiteral("7/7")});

        k.odpowiedzi.clear();
        k.forma->UstawZmianeRegonu();
        QVERIFY(m.FieldByName(QStringLiteral("ZMIANA_REGONU")).AsBoolean());
        k.odpowiedzi.clear();
        k.Dalej();
        QVERIFY(k.Teksty().isEmpty());
        QCOMPARE(k.Strona(), int(S::Sprawozdania));
        k.forma->rbWszystkie->setChecked(true);
        k.Dalej();
        k.Dalej();
        QCOMPARE(k.Wiersze(QStringLiteral("SELECT TYPSPR, ID_QV FROM QVSPRAWOZD")), QStringList{QStringLiteral("D/7")});
    }

    // Page 5: the red rows, the kinds of loading, the partial report of a D header.
    void reportsPage_data() { testdb::addEngineRows(); }
    void reportsPage()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Kreator k(engine);
        fixtury::Opis o = Archiwum();
        o.jednaJednostka = false;
        fixtury::Jednostka druga = JednostkaTestu(8, QStringLiteral("Przedszkole nr 8"));
        druga.sprawozdania << Raport(o, QStringLiteral("D"), 5);
        o.jednostki << druga;
        const QString plik = k.Poczta(o);
        const int strona = k.DoOdczytu(plik);
        QCOMPARE(strona, int(S::Dopasowanie));
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Sprawozdania));
        QCOMPARE(k.Modul().tblSprawozd->RecordCount(), 3);
        QVERIFY(k.forma->lblCzerwone->isHidden());

        // "Wybierz cząstkowe" on the D header: the chooser's partial report becomes CZAST.
        k.NaNaglowku(QStringLiteral("D"));
        QCOMPARE(k.forma->btnCzastkowe->text(), QStringLiteral("Wybierz cząstkowe"));
        QVERIFY(k.forma->btnCzastkowe->isEnabled());
        NaOknie<TfrmWyborSprCzast>([](TfrmWyborSprCzast& w) {
            db::MemTable& c = *w.memCzastki;
            if (c.IsEmpty())
                c.Append();
            else
                c.Edit();
            c.FieldByName(QStringLiteral("CZAST")).SetAsInteger(3);
            c.Post();
            w.accept();
        });
        k.forma->WybierzCzastkowe();
        QCOMPARE(k.Bufor(QStringLiteral("SELECT CZAST FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? AND TYPSPR = 'D' AND ID_QV = 7")), QStringList{QStringLiteral("3")});

        // Two selected rows load by the selection.
        k.Zaznacz({0, 1});
        k.Dalej();
        QVERIFY2(k.forma->OpisImportu().endsWith(QStringLiteral("\r\nWczytanie wybranych sprawozdań ")), qPrintable(k.forma->OpisImportu()));
        k.odpowiedzi.clear();
        k.Dalej();
        QCOMPARE(k.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), QStringList{QStringLiteral("2")});

        // An RBZZ header's action chooses the budget part of its own plan row.
        db::Connection* bufor = k.Modul().DBi_QV();
        const int bufId = k.Modul().BufId();
        testdb::insertRow(bufor, QStringLiteral("BUF_QVSPRAWPLAN"), {"PODTYP", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "BUF_ID"},
                          {900, 7, 1, "24", "2", 0, "RBZZ", "85", bufId});
        testdb::insertRow(bufor, QStringLiteral("BUF_QVSPRAWOZD"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "CZAST", "WERSJA", "ZDARZIMP", "BUF_ID"},
                          {900, 7, 1, "24", "2", 0, "RBZZ", 900, 0, 0, 0, bufId});
        k.Modul().tblSprawozd->Refresh();
        k.NaNaglowku(QStringLiteral("RBZZ"));
        QCOMPARE(k.forma->btnCzastkowe->text(), QStringLiteral("Wybierz część budżetową"));
        QVERIFY(k.forma->btnCzastkowe->isEnabled());
        QString czesc, czbId;
        NaOknie<TfmWyborCz>([&](TfmWyborCz& w) {
            db::SqlQuery& q = *w.qrCzesci();
            q.Last();
            czesc = q.FieldByName(QStringLiteral("CZESCBUDZET")).AsString().trimmed();
            czbId = q.FieldByName(QStringLiteral("CZB_ID")).AsString();
            w.btnOK()->click();
        });
        k.forma->WybierzCzastkowe();
        QVERIFY(!czesc.isEmpty());
        QCOMPARE(k.Bufor(QStringLiteral("SELECT VAL1, VAL3 FROM BUF_QVSPRAWPLAN WHERE BUF_ID = ? AND PODTYP = 900")), QStringList{czesc + u'/' + czbId});

        // A refused report is red; "all" loads every report even with one row selected.
        Kreator c(engine);
        fixtury::Opis r = Archiwum();
        r.jednostki[0].naglowki[1].insert(QStringLiteral("ZDARZIMP"), -1);
        QCOMPARE(c.DoOdczytu(c.Poczta(r)), int(S::Dopasowanie));
        c.Modul().DBi_QV()->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = -1 WHERE TYPSPR = 'W' AND BUF_ID = ?"), {c.Modul().BufId()});
        c.Dalej();
        QVERIFY(!c.forma->lblCzerwone->isHidden());
        QCOMPARE(c.forma->lblCzerwone->text(), QStringLiteral("Kolorem czerwonym oznaczono sprawozdania, których nie można wczytać do bazy."));
        c.NaNaglowku(QStringLiteral("W"));
        ui::CellParams p;
        c.forma->GridSprawozdania->OnGetCellParams(*c.forma->GridSprawozdania, nullptr, c.Modul().tblSprawozd->RecNo() - 1, p, false);
        QCOMPARE(p.background, QColor(Qt::red));
        c.NaNaglowku(QStringLiteral("D"));
        p = ui::CellParams();
        c.forma->GridSprawozdania->OnGetCellParams(*c.forma->GridSprawozdania, nullptr, c.Modul().tblSprawozd->RecNo() - 1, p, false);
        QVERIFY(!p.background.isValid());
        c.Modul().DBi_QV()->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET ZDARZIMP = 0 WHERE BUF_ID = ?"), {c.Modul().BufId()});
        c.Zaznacz({0});
        c.forma->rbWszystkie->setChecked(true);
        c.Dalej();
        c.Dalej();
        QCOMPARE(c.Wiersze(QStringLiteral("SELECT TYPSPR FROM QVSPRAWOZD ORDER BY TYPSPR")), (QStringList{QStringLiteral("D"), QStringLiteral("W")}));
    }

    // Every grid of the pages, and the picker of a register unit, is titled in words and its flags
    // read "Tak" or "Nie": the header member as it came (the control data's grid is titled the same
    // way), the events and their rows, the matching list, the new balance positions and the buffered
    // reports; every title whole.
    void gridTitles_data() { testdb::addEngineRows(); }
    void gridTitles()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        QStringList uwagi;
        const auto sprawdz = [&uwagi](ui::DataGrid* g) {
            const QString nazwa = g->objectName();
            if (!g->dataSet() || !g->model() || g->model()->columnCount() == 0) {
                uwagi << nazwa + QStringLiteral(": bez kolumn");
                return;
            }
            uwagi << kolumny_siatek::SurowePodpisy(g, g->dataSet(), nazwa);
            for (const QString& w : kolumny_siatek::ZaWaskie(g))
                uwagi << nazwa + QStringLiteral(": ") + w;
        };
        Kreator k(engine);
        k.Otworz(k.Poczta(Archiwum(), fixtury::Usterka::NieznanyParagraf));
        k.Dalej();
        k.forma->btnPokazDbf->click();
        QCOMPARE(k.Strona(), int(S::PodgladZbioru));
        sprawdz(k.forma->GridDbf);
        k.Wstecz();
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Bledy));
        sprawdz(k.forma->GridZdarzenia);
        sprawdz(k.forma->GridSzczegoly);
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Dopasowanie));
        sprawdz(k.forma->GridDopasowanie);
        {
            TfrmWybierzQV wybor(QStringLiteral("24"), QStringLiteral("2"));
            sprawdz(wybor.Grid());
        }
        k.Modul().qryBilPozI->Open();
        sprawdz(k.forma->GridPozycje);
        k.Modul().qryBilPozI->Close();
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Sprawozdania));
        sprawdz(k.forma->GridSprawozdania);
        QCOMPARE(uwagi, QStringList());
    }

    // A fresh installation gets an archive of a unit its register lacks: going on past the question
    // creates no unit, and the loading page names the unit and says where to register or match it,
    // on the page and in a box, with nothing to load and "Dalej>>" off.
    void unitsMissingFromTheRegister_data() { testdb::addEngineRows(); }
    void unitsMissingFromTheRegister()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Kreator k(engine);
        const fixtury::Opis o = Archiwum();
        fixtury::Opis bezJednostek = o;
        bezJednostek.jednostki.clear();
        fixtury::WypelnijRejestry(bezJednostek, k.Baza());
        QCOMPARE(k.DoOdczytu(k.Poczta(o, fixtury::Usterka::Brak, false)), int(S::Dopasowanie));
        QCOMPARE(k.Dopasowania(), QStringList{QStringLiteral("7/0")});
        k.odpowiedzi.clear();
        k.Dalej();
        QCOMPARE(k.Strona(), int(S::Sprawozdania));
        QVERIFY(k.Modul().tblSprawozd->IsEmpty());
        QVERIFY(!k.forma->btnNext->isEnabled());
        const QStringList teksty = k.Teksty();
        QCOMPARE(teksty.value(0), kNieWszystkie);
        QCOMPARE(teksty.size(), 2);
        const QString jednostka = QStringLiteral("Szkoła Podstawowa nr 7 (REGON 12345678700007)");
        for (const QString& t : {QStringLiteral("Żadnego sprawozdania z bufora nie można wczytać do bazy."), jednostka,
                                 QStringLiteral("\"Zarządzanie Jednostkami\""), QStringLiteral("\"Dopasuj QV\"")})
            QVERIFY2(teksty[1].contains(t), qPrintable(teksty[1]));
        QVERIFY(k.forma->lblBezOdpowiednika->isVisibleTo(k.forma.get()));
        QVERIFY2(k.forma->lblBezOdpowiednika->text().contains(jednostka), qPrintable(k.forma->lblBezOdpowiednika->text()));
        QCOMPARE(k.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVOBS")), QStringList{QStringLiteral("0")});
        QCOMPARE(k.Wiersze(QStringLiteral("SELECT COUNT(*) FROM QVDOP")), QStringList{QStringLiteral("0")});

        // Back on the matching page and forward again: the box again, while nothing can be loaded.
        k.Wstecz();
        QCOMPARE(k.Strona(), int(S::Dopasowanie));
        k.odpowiedzi.clear();
        k.Dalej();
        QCOMPARE(k.Teksty().size(), 2);
        QVERIFY(!k.forma->btnNext->isEnabled());
    }

    // The preview opens the type's entry form on the buffered rows; a type without a form says so.
    void preview_data() { testdb::addEngineRows(); }
    void preview()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Kreator k(engine);
        QCOMPARE(k.DoOdczytu(k.Poczta(Archiwum())), int(S::Dopasowanie));
        k.Dalej();
        k.NaNaglowku(QStringLiteral("D"));
        QString okno;
        NaOknie<QDialog>([&okno](QDialog& w) {
            okno = QString::fromLatin1(w.metaObject()->className());
            w.close();
        });
        k.odpowiedzi.clear();
        k.forma->PodgladSprawozdania();
        QCOMPARE(okno, QStringLiteral("TfrmInpD2QV"));
        QCOMPARE(PoleMemMain("ROK"), QStringLiteral("24"));

        k.Modul().DBi_QV()->exec(QStringLiteral("UPDATE BUF_QVSPRAWOZD SET TYPSPR = 'Z' WHERE TYPSPR = 'W' AND BUF_ID = ?"), {k.Modul().BufId()});
        k.Modul().tblSprawozd->Refresh();
        k.NaNaglowku(QStringLiteral("Z"));
        k.odpowiedzi.clear();
        k.forma->PodgladSprawozdania();
        QCOMPARE(k.Teksty(), QStringList{TekstFunkcjiNiedostepnej()});
    }
};

TERAVO_TEST_MAIN(TestImportWizard, Widgets);

} // namespace kreator_testy

#include "tst_import_wizard.moc"
