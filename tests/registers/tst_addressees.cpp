// Addressees of printouts: the editor's checks and what it stores, deleting after the question,
// the chooser's starting row and the remembered choice behind "adresatQV", the rights of its
// buttons and its quick search; the signatories panel over a report module; the budget-part
// chooser over the budget parts a fresh database is seeded with.

#include "TestMain.h"
#include "../framework/RodzinaTestowa.h"
#include "LogCapture.h"
#include "ScriptedResponder.h"

#include "core/services/Konfiguracja.h"
#include "core/services/WyborAdresata.h"
#include "core/ui/SzybkieSzukanieFM.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "registers/addressees/AdresatEdycjaFM.h"
#include "registers/addressees/fmAdresat.h"
#include "registers/addressees/fmWyborCz.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace adresacitest {

// Acts on the modal windows as they come, one step per window, in order. A window no step expects
// is cancelled, so that a fault ends the test instead of hanging it.
class Skrypt {
public:
    Skrypt()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Krok(); });
        m_timer.start();
    }
    template <class Okno>
    void Potem(std::function<void(Okno*)> akcja)
    {
        m_kroki.append({[](QWidget* w) { return qobject_cast<Okno*>(w) != nullptr; },
                        [akcja](QWidget* w) { akcja(static_cast<Okno*>(w)); }});
    }
    bool Wykonany() const { return m_kroki.isEmpty(); }
    QStringList Nieoczekiwane;

private:
    struct KrokSkryptu {
        std::function<bool(QWidget*)> pasuje;
        std::function<void(QWidget*)> akcja;
    };
    void Krok()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (!m_kroki.isEmpty() && m_kroki.front().pasuje(w)) {
            m_czekanie = 0;
            const KrokSkryptu k = m_kroki.takeFirst();
            k.akcja(w);
            return;
        }
        if (++m_czekanie > 200) {
            m_czekanie = 0;
            Nieoczekiwane << w->metaObject()->className();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        }
    }
    QTimer m_timer;
    QList<KrokSkryptu> m_kroki;
    int m_czekanie = 0;
};

// A fresh database of the engine with the global data module, a user holding the rights given
// signed in, and no remembered addressee.
struct BazaAdresatow {
    magazyn::Stanowisko s;

    explicit BazaAdresatow(const QString& engine, const QStringList& prawa = {"Modyfikacja", "Wszystkie sprawozdania", "Wszystkie QV"})
        : s(engine)
    {
        db::Connection* c = s.modul->DB_QV();
        c->exec(QStringLiteral("DELETE FROM RIGHTS"));
        for (const QString& p : prawa)
            c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES ('U1', 'Uprawnienia', ?, 'Tak')"), {p});
        UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
        ZapamietajAdresata(0, QString());
    }
    ~BazaAdresatow()
    {
        UstawBiezacegoUzytkownika({}, {});
        ZapamietajAdresata(0, QString());
        UstawWyborAdresata({});
    }

    db::Connection* C() const { return s.modul->DB_QV(); }

    int Adresat(const QString& nazwa, const QVariant& adres)
    {
        C()->exec(QStringLiteral("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES (?, ?)"), {nazwa, adres});
        return testdb::count(C(), QStringLiteral("SELECT IDTF FROM ADRESAT WHERE ADRESAT = ?"), {nazwa});
    }
    // "name|address" of every addressee in IDTF order, "<null>" for a null address.
    QStringList Adresaci() const
    {
        QStringList wynik;
        QSqlQuery q = C()->exec(QStringLiteral("SELECT ADRESAT, ADRES FROM ADRESAT ORDER BY IDTF"));
        while (q.next())
            wynik << q.value(0).toString() + u'|' + (q.value(1).isNull() ? QStringLiteral("<null>") : q.value(1).toString());
        return wynik;
    }
};

QString Biezacy(const TfrmAdresat& okno)
{
    return okno.qrAdresat()->FieldByName(QStringLiteral("ADRESAT")).AsString();
}

// The rows of a table for each engine; the table's first column is "engine".
void Silniki(const std::function<void(const char* silnik)>& wiersze)
{
    for (const char* e : {"sqlite", "firebird"})
        wiersze(e);
}

// The program's [Druk] DrukujPodpisy for the length of a test.
struct UstawienieDrukuPodpisow {
    TKonfiguracja konfiguracja;
    explicit UstawienieDrukuPodpisow(bool drukuj)
    {
        konfiguracja.DrukujPodpisy = drukuj;
        TdtmSprawQV::DomyslneDrukujPodpisy = false;
        UstawKonfiguracjeSzkieletu(&konfiguracja);
    }
    ~UstawienieDrukuPodpisow() { UstawKonfiguracjeSzkieletu(nullptr); }
};

// The test family's version 0 of the unit as the report module in use, approved or open.
struct Sprawozdanie {
    TdtmSprawQV_Test m;
    int id = 0;
    explicit Sprawozdanie(bool zatwierdzone)
    {
        m.WczytajWersje(QStringLiteral("D"), 0);
        m.MemSprawozd->Edit();
        m.MemSprawozd->FieldByName(QStringLiteral("WERSJA")).SetAsInteger(0);
        m.MemSprawozd->FieldByName(QStringLiteral("NoData")).SetAsString(QStringLiteral("N"));
        if (zatwierdzone)
            m.MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).SetAsDate(QDate(2011, 4, 10));
        m.MemSprawozd->Post();
        m.ZapiszNaglowki();
        id = m.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        dtmSprawAkt = &m;
    }
    ~Sprawozdanie() { dtmSprawAkt = nullptr; }
};

class TestAddressees : public QObject {
    Q_OBJECT

private slots:
    // What "Zapisz" stores: a blank name is refused and nothing is written; the name as typed;
    // an address without text is null; a change rewrites name and address of its own row only.
    void editorSaves_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("adres");
        QTest::addColumn<bool>("zmiana");
        QTest::addColumn<QStringList>("oczekiwane");
        Silniki([](const char* e) {
            const QString inny = QStringLiteral("Inny|ul. Długa 1");
            QTest::addRow("%s, blank name", e) << QString::fromLatin1(e) << QStringLiteral("   ") << QStringLiteral("Urząd") << false
                                               << QStringList{inny};
            QTest::addRow("%s, empty address", e) << QString::fromLatin1(e) << QStringLiteral(" Urząd Wojewódzki") << QStringLiteral(" \n\n ")
                                                  << false << QStringList{inny, QStringLiteral(" Urząd Wojewódzki|<null>")};
            QTest::addRow("%s, address lines", e) << QString::fromLatin1(e) << QStringLiteral("RIO") << QStringLiteral("RIO\nul. Łąkowa 2")
                                                  << false << QStringList{inny, QStringLiteral("RIO|RIO\nul. Łąkowa 2")};
            QTest::addRow("%s, change to no address", e) << QString::fromLatin1(e) << QStringLiteral("Inny urząd") << QStringLiteral("\n")
                                                         << true << QStringList{QStringLiteral("Inny urząd|<null>")};
        });
    }
    void editorSaves()
    {
        QFETCH(QString, engine);
        QFETCH(QString, nazwa);
        QFETCH(QString, adres);
        QFETCH(bool, zmiana);
        QFETCH(QStringList, oczekiwane);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        BazaAdresatow b(engine);
        const int inny = b.Adresat(QStringLiteral("Inny"), QStringLiteral("ul. Długa 1"));
        ScriptedResponder odp;
        TAdresatEdycja edycja(zmiana ? TAdresatEdycja::Zmiana : TAdresatEdycja::Dodawanie, zmiana ? inny : 0);
        edycja.UstawDane(nazwa, adres.split(u'\n'));
        edycja.Zapisz();
        const bool odmowa = nazwa.trimmed().isEmpty();
        QCOMPARE(edycja.result(), odmowa ? 0 : int(QDialog::Accepted));
        QCOMPARE(odp.count(), odmowa ? 1 : 0);
        if (odmowa)
            QCOMPARE(odp.last().tekst, QStringLiteral("Niepełne dane\r- brak nazwy adresata -\rpopraw"));
        QCOMPARE(b.Adresaci(), oczekiwane);
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // "Dodaj" and "Zmień" through the chooser: the editor's caption and what it is filled with,
    // the row highlighted afterwards; "Dodaj" gets the name back even from a cancelled editor,
    // which stores nothing.
    void editThroughChooser_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("akcja");
        QTest::addColumn<QStringList>("oczekiwane");
        QTest::addColumn<QString>("wybrany");
        const QString agencja = QStringLiteral("Agencja|Agencja\nul. Polna 3");
        const QString zarzad = QStringLiteral("Zarząd|<null>");
        Silniki([&](const char* e) {
            QTest::addRow("%s, add", e) << QString::fromLatin1(e) << QStringLiteral("add")
                                        << QStringList{agencja, zarzad, QStringLiteral("Minister|Minister Finansów")}
                                        << QStringLiteral("Minister");
            QTest::addRow("%s, add cancelled", e) << QString::fromLatin1(e) << QStringLiteral("add cancelled")
                                                  << QStringList{agencja, zarzad} << QStringLiteral("Zarząd");
            QTest::addRow("%s, change", e) << QString::fromLatin1(e) << QStringLiteral("change")
                                           << QStringList{agencja, QStringLiteral("Zarząd Powiatu|Zarząd Powiatu\nul. Rynek 1")}
                                           << QStringLiteral("Zarząd Powiatu");
        });
    }
    void editThroughChooser()
    {
        QFETCH(QString, engine);
        QFETCH(QString, akcja);
        QFETCH(QStringList, oczekiwane);
        QFETCH(QString, wybrany);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        BazaAdresatow b(engine);
        b.Adresat(QStringLiteral("Agencja"), QStringLiteral("Agencja\nul. Polna 3"));
        // A change starts from the highlighted row with its address lines, however they are broken.
        const bool zmiana = akcja == QLatin1String("change");
        const int zarzad = b.Adresat(QStringLiteral("Zarząd"), zmiana ? QVariant(QStringLiteral("Zarząd\r\nul. Rynek 1")) : QVariant());
        ScriptedResponder odp;
        TfrmAdresat okno;
        QVERIFY(okno.Gotowe());
        okno.UstawNaAdresacie(zarzad);
        QString tytul, nazwa, adres;
        Skrypt skrypt;
        skrypt.Potem<TAdresatEdycja>([&](TAdresatEdycja* e) {
            tytul = e->windowTitle();
            nazwa = e->edNazwa()->text();
            adres = e->memAdres()->toPlainText();
            if (zmiana) {
                e->UstawDane(QStringLiteral("Zarząd Powiatu"), {QStringLiteral("Zarząd Powiatu"), QStringLiteral("ul. Rynek 1")});
                e->btnZapisz()->click();
                return;
            }
            e->UstawDane(QStringLiteral("Minister"), {QStringLiteral("Minister Finansów")});
            (akcja == QLatin1String("add") ? e->btnZapisz() : e->btnAnuluj())->click();
        });
        (zmiana ? okno.btnZmien() : okno.btnDodaj())->click();
        QVERIFY(skrypt.Wykonany());
        if (zmiana) {
            QCOMPARE(tytul, QStringLiteral("Zmień dane adresata"));
            QCOMPARE(nazwa, QStringLiteral("Zarząd"));
            QCOMPARE(adres, QStringLiteral("Zarząd\nul. Rynek 1"));
        } else {
            QCOMPARE(tytul, QStringLiteral("Dodaj nowego adresata"));
            QCOMPARE(nazwa, QString());
        }
        QCOMPARE(b.Adresaci(), oczekiwane);
        QCOMPARE(Biezacy(okno), wybrany);
        QCOMPARE(okno.qrAdresat()->RecordCount(), oczekiwane.size());
        QCOMPARE(odp.count(), 0);
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // "Usuń" asks with the name in quotation marks; No keeps the row, Yes deletes it.
    void deleteAsks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("odpowiedz");
        Silniki([](const char* e) {
            QTest::addRow("%s, no", e) << QString::fromLatin1(e) << int(mrNie);
            QTest::addRow("%s, yes", e) << QString::fromLatin1(e) << int(mrTak);
        });
    }
    void deleteAsks()
    {
        QFETCH(QString, engine);
        QFETCH(int, odpowiedz);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        BazaAdresatow b(engine);
        b.Adresat(QStringLiteral("Agencja"), QVariant());
        const int rio = b.Adresat(QStringLiteral("RIO"), QStringLiteral("RIO\nWrocław"));
        ScriptedResponder odp({odpowiedz});
        TfrmAdresat okno;
        okno.UstawNaAdresacie(rio);
        okno.btnUsun()->click();
        QCOMPARE(odp.count(), 1);
        QCOMPARE(odp.last().tekst, QStringLiteral("Usunąć adresata: \"RIO\"?"));
        QCOMPARE(odp.last().przyciski, (QList<int>{mrTak, mrNie}));
        const QStringList zostaje{QStringLiteral("Agencja|<null>")};
        QCOMPARE(b.Adresaci(), odpowiedz == mrTak ? zostaje : zostaje + QStringList{QStringLiteral("RIO|RIO\nWrocław")});
        QCOMPARE(okno.qrAdresat()->RecordCount(), odpowiedz == mrTak ? 1 : 2);
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The first choice of a run starts on the first addressee by name and remembers the one
    // confirmed; the next starts on it; a cancelled choice answers 2 and keeps the address printed.
    void choiceIsRemembered()
    {
        LogCapture log;
        BazaAdresatow b(QStringLiteral("sqlite"));
        b.Adresat(QStringLiteral("Zarząd Powiatu"), QVariant());
        const int minister = b.Adresat(QStringLiteral("Minister"), QStringLiteral("Minister Finansów\nWarszawa"));
        b.Adresat(QStringLiteral("Agencja"), QStringLiteral("Agencja"));
        ZainstalujWyborAdresata();
        QStringList startowe;
        Skrypt skrypt;
        skrypt.Potem<TfrmAdresat>([&](TfrmAdresat* o) {
            startowe << Biezacy(*o);
            o->qrAdresat()->Locate(QStringLiteral("ADRESAT"), QStringLiteral("Minister"));
            QCOMPARE(o->memAdres()->toPlainText(), QStringLiteral("Minister Finansów\nWarszawa"));
            o->btnOK()->click();
        });
        skrypt.Potem<TfrmAdresat>([&](TfrmAdresat* o) {
            startowe << Biezacy(*o);
            o->qrAdresat()->First();
            o->btnAnuluj()->click();
        });
        QCOMPARE(UstalAdresata(), 1);
        QCOMPARE(ZapamietanyIdtfAdresata(), minister);
        QCOMPARE(AdresatQV(), QStringLiteral("Minister Finansów\nWarszawa"));
        QCOMPARE(AdresatGet(), 2);
        QVERIFY(skrypt.Wykonany());
        QVERIFY2(skrypt.Nieoczekiwane.isEmpty(), qPrintable(skrypt.Nieoczekiwane.join(u',')));
        QCOMPARE(startowe, (QStringList{QStringLiteral("Agencja"), QStringLiteral("Minister")}));
        QCOMPARE(AdresatQV(), QStringLiteral("Minister Finansów\nWarszawa"));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // Changing the dictionary needs "Modyfikacja"; choosing does not.
    void buttonsFollowTheRight_data()
    {
        QTest::addColumn<bool>("prawo");
        QTest::newRow("with Modyfikacja") << true;
        QTest::newRow("without") << false;
    }
    void buttonsFollowTheRight()
    {
        QFETCH(bool, prawo);
        BazaAdresatow b(QStringLiteral("sqlite"), prawo ? QStringList{QStringLiteral("Modyfikacja")} : QStringList{});
        b.Adresat(QStringLiteral("Agencja"), QVariant());
        TfrmAdresat okno;
        for (QPushButton* p : {okno.btnDodaj(), okno.btnZmien(), okno.btnUsun()})
            QCOMPARE(p->isEnabled(), prawo);
        QVERIFY(okno.btnOK()->isEnabled());
        QVERIFY(okno.btnAnuluj()->isEnabled());
    }

    // F3 in the list opens the quick search over "Adresat", which moves to the name typed.
    void quickSearch()
    {
        BazaAdresatow b(QStringLiteral("sqlite"));
        for (const char* n : {"Agencja", "Minister", "RIO", "Zarząd"})
            b.Adresat(QString::fromUtf8(n), QVariant());
        TfrmAdresat okno;
        okno.UstawNaAdresacie(0);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE(okno.dbgAdresat()->toolTip(), QStringLiteral("F3 - szukaj..."));
        QCOMPARE(okno.dbgAdresat()->dataModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Adresat"));
        Skrypt skrypt;
        skrypt.Potem<TFrmSzybkieSzukanie>([](TFrmSzybkieSzukanie* s) {
            QTest::keyClicks(s->MaskEditSzukane, QStringLiteral("ri"));
            QTest::keyClick(s->MaskEditSzukane, Qt::Key_Return);
        });
        okno.dbgAdresat()->setFocus();
        QTest::keyClick(okno.dbgAdresat(), Qt::Key_F3);
        QTRY_VERIFY(skrypt.Wykonany());
        QCOMPARE(Biezacy(okno), QStringLiteral("RIO"));
    }

    // The signatories panel over the report module in use: hidden without [Druk] DrukujPodpisy,
    // and OK then turns the module's printing off; the edits of an approved report stay disabled
    // even with "Modyfikacja"; in buffer mode the box is ticked; OK with the box ticked saves what
    // was typed, unticked it saves nothing and turns printing off.
    void signatories_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("przypadek");
        Silniki([](const char* e) {
            for (const char* p : {"setting off", "approved", "buffer", "saved", "unticked"})
                QTest::addRow("%s, %s", e, p) << QString::fromLatin1(e) << QString::fromLatin1(p);
        });
    }
    void signatories()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        UstawienieDrukuPodpisow ustawienie(przypadek != QLatin1String("setting off"));
        BazaAdresatow b(engine);
        b.Adresat(QStringLiteral("RIO"), QStringLiteral("RIO"));
        Sprawozdanie spr(przypadek == QLatin1String("approved"));
        spr.m.DrukujPodpisy = przypadek != QLatin1String("buffer");
        if (przypadek == QLatin1String("buffer")) {
            b.s.Bufor({QStringLiteral("BUF_QVSPRAWOZDPODPISY")});
            spr.m.TrybBufora = true;
        }
        ScriptedResponder odp;
        TfrmAdresat okno;
        QVERIFY(okno.Gotowe());
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));

        const bool panel = przypadek != QLatin1String("setting off");
        QCOMPARE(!okno.PanelPodpisow()->isHidden(), panel);
        QCOMPARE(okno.chkDrukujPodpisy()->isChecked(), panel);
        // A buffered report's signatories are its sender's: shown, never edited here.
        const bool edycja = przypadek == QLatin1String("saved") || przypadek == QLatin1String("unticked");
        for (QWidget* w : QList<QWidget*>{okno.eSkarbnik(), okno.ePrzewZarz(), okno.lblSkarbnik(), okno.lblPrzewZarz()})
            QCOMPARE(w->isEnabled(), edycja);
        if (edycja) {
            okno.eSkarbnik()->setFocus();
            QTest::keyClicks(okno.eSkarbnik(), QStringLiteral("Anna Zak"));
            okno.ePrzewZarz()->setFocus();
            QTest::keyClicks(okno.ePrzewZarz(), QStringLiteral("Jan Nowak"));
        }
        if (przypadek == QLatin1String("unticked")) {
            okno.chkDrukujPodpisy()->click();
            QVERIFY(!okno.eSkarbnik()->isEnabled());
        }
        okno.btnOK()->click();
        QCOMPARE(okno.result(), int(QDialog::Accepted));
        QCOMPARE(AdresatQV(), QStringLiteral("RIO"));
        QCOMPARE(spr.m.DrukujPodpisy, przypadek != QLatin1String("setting off") && przypadek != QLatin1String("unticked"));

        QSqlQuery q = b.s.Baza()->exec(QStringLiteral("SELECT SKARBNIK, PRZEWZARZ FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {spr.id});
        if (przypadek == QLatin1String("saved")) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString().trimmed(), QStringLiteral("Anna Zak"));
            QCOMPARE(q.value(1).toString().trimmed(), QStringLiteral("Jan Nowak"));
        } else {
            // At most the unit's default names, stored when an open version is loaded.
            while (q.next())
                QVERIFY(q.value(0).toString().trimmed() != QLatin1String("Anna Zak"));
        }
        QCOMPARE(odp.count(), 0);
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // A fresh database holds the budget parts in the act's order; the chooser starts on the part
    // passed, answers the part chosen after OK, leaves both values after Cancel, and its grid
    // cannot be edited.
    void budgetParts_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("ok");
        Silniki([](const char* e) {
            QTest::addRow("%s, OK", e) << QString::fromLatin1(e) << true;
            QTest::addRow("%s, Cancel", e) << QString::fromLatin1(e) << false;
        });
    }
    void budgetParts()
    {
        QFETCH(QString, engine);
        QFETCH(bool, ok);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture log;
        BazaAdresatow b(engine);
        QCOMPARE(testdb::count(b.C(), QStringLiteral("SELECT COUNT(*) FROM S_CZESCIB")), 162);
        QCOMPARE(testdb::count(b.C(), QStringLiteral("SELECT COUNT(*) FROM S_CZESCIB WHERE ARCH = 'N'")), 162);
        const auto czesc = [&](const char* kod) {
            return testdb::count(b.C(), QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = ?"), {QString::fromLatin1(kod)});
        };
        QCOMPARE(czesc("01"), 1);
        QVERIFY(czesc("15/00") < czesc("15/01"));
        QVERIFY(czesc("85/32") < czesc("86/00"));
        QCOMPARE(testdb::value(b.C(), QStringLiteral("SELECT NAZWA FROM S_CZESCIB WHERE CZESCBUDZET = '85/00'")).toString(),
                 QStringLiteral("Województwa"));

        int czbId = czesc("85/00");
        const int poczatkowy = czbId;
        QString kod = QStringLiteral("85/00");
        QString startowy;
        bool edytowalna = true;
        Skrypt skrypt;
        skrypt.Potem<TfmWyborCz>([&](TfmWyborCz* o) {
            QCOMPARE(o->windowTitle(), QStringLiteral("Wybór części budżetowej"));
            startowy = o->qrCzesci()->FieldByName(QStringLiteral("CZESCBUDZET")).AsString();
            ui::DataGrid* g = o->dbgCzesci();
            QCOMPARE(g->columnCount(), 3);
            edytowalna = o->qrCzesci()->CanModify();
            for (int i = 0; i < g->columnCount(); ++i)
                edytowalna = edytowalna || g->columnEditable(i);
            o->qrCzesci()->Locate(QStringLiteral("CZESCBUDZET"), QStringLiteral("15/03"));
            (ok ? o->btnOK() : o->btnAnuluj())->click();
        });
        QCOMPARE(WybierzCzescBudzetowa(czbId, kod), ok);
        QVERIFY(skrypt.Wykonany());
        QCOMPARE(startowy, QStringLiteral("85/00"));
        QVERIFY(!edytowalna);
        QCOMPARE(kod, ok ? QStringLiteral("15/03") : QStringLiteral("85/00"));
        QCOMPARE(czbId, ok ? czesc("15/03") : poczatkowy);
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }
};

TERAVO_TEST_MAIN(TestAddressees, Widgets);

} // namespace adresacitest

#include "tst_addressees.moc"
