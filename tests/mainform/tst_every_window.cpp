// Every window the program opens, tried out as a clerk tries a new program: each registered opener
// and each button of the main window, in both storage modes, on an installation started as the
// program starts, with a period, units and a report of every family that has an entry form. Each
// window that shows is walked: every grid scrolled both ways, the window resized, the first editable
// cell typed into, then Esc and the window closed; the same window opened again and closed by the
// title bar's button (the close event the window manager sends), and opened once more. A window
// that cannot be closed, whose walk reports an error, or whose lists show a column titled with a
// field's name or a flag reading "True" or "False", fails its row; a use of freed memory ends
// the run (CTest runs this suite with MALLOC_PERTURB_ set). With TERAVO_ZRZUTY naming a folder, a
// picture of every window is saved there for review. A family joins by registering its
// openers with the program's features; forms gated to a kind of period are opened in the first of
// the fixture's periods in which they open.

#include "TestMain.h"
#include "LogCapture.h"
#include "RejestrTestowy.h"
#include "KolumnyKwot.h"
#include "ScriptedFileChooser.h"
#include "TestDatabases.h"

#include "app/features/FunkcjeProgramu.h"
#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Appex.h"
#include "core/errors/BladKrytyczny.h"
#include "core/errors/Wyjatki.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/users/Poswiadczenia.h"
#include "core/users/Uprawnienia.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/dmSprawQV.h"
#include "mainform/MainForm.h"
#include "mainform/StartProgramu.h"
#include "registers/periods/dmMainQVOkresy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace kazdeokno {

const QString kUzytkownik = QStringLiteral("KASIA");
const QString kIdUzytkownika = QStringLiteral("KAS");

// The fixture's periods: the quarter that holds the reports first, then those the period gates ask
// for (a half-year, a year, a period before 2008).
struct OkresProby {
    const char* rok;
    const char* okres;
    QDate od, doDnia;
};
const OkresProby kOkresy[] = {{"26", "3", {2026, 7, 1}, {2026, 9, 30}},
                              {"26", "2", {2026, 4, 1}, {2026, 6, 30}},
                              {"26", "4", {2026, 10, 1}, {2026, 12, 31}},
                              {"07", "4", {2007, 10, 1}, {2007, 12, 31}}};

// The buttons a walk leaves alone: they sign the clerk out, end the program or go on the internet.
const QStringList kPomijanePrzyciski{QStringLiteral("SetUser"), QStringLiteral("ExitButton"), QStringLiteral("btnHTTP")};

void Przetworz()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Titles that are also the names of fields of the list they head, kept because they are the words a
// clerk reads there: each with the field it heads (none: any field of that name).
struct TytulNazwaPola {
    const char* pole;
    const char* tytul;
};
const TytulNazwaPola kDozwoloneTytuly[] = {
    // The unit's statistical number: the word every form of a unit heads it with.
    {"REGON", "REGON"},
    // The same number with its continuation, in the summary of the verification of a set of statements.
    {"REGONpelny", "REGON"},
    // The period lists of the comparison of two periods are headed so, as are the opened periods
    // of the new-period wizard: the fields are named with the words themselves.
    {nullptr, "Rok"},
    {nullptr, "Okres"},
    // The user groups of the classification window: their name, type and notes, in the words the
    // table's fields are named with.
    {nullptr, "Nazwa"},
    {nullptr, "Typ"},
    {nullptr, "Uwagi"},
};

// Whether the clerk sees the list: shown, or on a tab of the window one click away.
bool NaWidoku(const QWidget* w, const QWidget* okno)
{
    for (const QWidget* p = w; p && p != okno; p = p->parentWidget()) {
        if (!p->isHidden())
            continue;
        const auto* stos = qobject_cast<const QStackedWidget*>(p->parentWidget());
        const auto* zakladki = stos ? qobject_cast<const QTabWidget*>(stos->parentWidget()) : nullptr;
        if (!zakladki || !zakladki->isTabVisible(zakladki->indexOf(const_cast<QWidget*>(p))))
            return false;
    }
    return true;
}

// What a clerk would read wrongly in the lists of the window: a column titled with a field
// name of its data set (in capitals of three characters or more, as "NAZWASPR", or as the table
// writes it, as "CountB"; two capitals such as "WK" are the codes' own names), or a cell of the first
// rows reading "True" or "False".
QStringList SurowePodpisyOkna(const QWidget* okno)
{
    static const QRegularExpression kWersaliki(QStringLiteral("^[A-Z0-9_]{3,}$"));
    QStringList out;
    const QString nazwaOkna = QString::fromLatin1(okno->metaObject()->className());
    for (const QTableView* v : okno->findChildren<QTableView*>()) {
        const QAbstractItemModel* m = v->model();
        if (!m || !NaWidoku(v, okno))
            continue;
        const QAbstractItemModel* zrodlo = m;
        while (const auto* p = qobject_cast<const QAbstractProxyModel*>(zrodlo))
            zrodlo = p->sourceModel();
        const auto* model = qobject_cast<const db::DataSetModel*>(zrodlo);
        const db::DataSet* ds = model ? model->dataSet() : nullptr;
        const QStringList pola = ds ? ds->FieldNames() : QStringList();
        const QString gdzie = nazwaOkna + u' ' + (v->objectName().isEmpty() ? QString::fromLatin1(v->metaObject()->className()) : v->objectName());
        for (int k = 0; k < m->columnCount(); ++k) {
            if (v->isColumnHidden(k))
                continue;
            const QString tytul = m->headerData(k, Qt::Horizontal).toString().trimmed();
            const int polePokazane = model && zrodlo == m ? model->fieldIndexOfColumn(k) : -1;
            const QString pole = ds && polePokazane >= 0 ? ds->Fields(polePokazane).FieldName() : QString();
            const bool dozwolony = std::any_of(std::begin(kDozwoloneTytuly), std::end(kDozwoloneTytuly), [&](const TytulNazwaPola& d) {
                return tytul == QLatin1String(d.tytul) && (!d.pole || pole.compare(QLatin1String(d.pole), Qt::CaseInsensitive) == 0);
            });
            if (pola.contains(tytul) && (tytul != tytul.toUpper() || kWersaliki.match(tytul).hasMatch()) && !dozwolony)
                out << QStringLiteral("%1: tytuł \"%2\" to nazwa pola").arg(gdzie, tytul);
            for (int r = 0; r < std::min(m->rowCount(), 50); ++r) {
                const QString c = m->data(m->index(r, k)).toString();
                if (c == QLatin1String("True") || c == QLatin1String("False")) {
                    out << QStringLiteral("%1: \"%2\" w kolumnie \"%3\"").arg(gdzie, c, tytul);
                    break;
                }
            }
        }
    }
    return out;
}

// Walks every modal window that shows while it lives. It looks every few milliseconds from a
// fresh single-shot timer, so that it also runs in the event loops of windows shown inside a walk.
class ObchodOkien : public QObject {
public:
    // zdarzeniem: the windows are closed by the close event the title bar's button sends, not by
    // their own closing.
    explicit ObchodOkien(bool zdarzeniem = false) : m_zdarzeniem(zdarzeniem) { Zaplanuj(); }
    ~ObchodOkien() override { m_koniec = true; }

    QStringList Obejrzane;   // the class of each window walked, in order
    QStringList Bledy;       // what went wrong

private:
    void Zaplanuj()
    {
        if (!m_koniec)
            QTimer::singleShot(5, this, [this] { Sprawdz(); });
    }

    void Sprawdz()
    {
        Zaplanuj();
        auto* okno = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!okno || !okno->isVisible())
            return;
        if (m_obejrzane.contains(okno)) {
            // A window already walked and closed that is still on screen would never let go.
            if (++m_prob[okno] > 200) {
                Bledy << QStringLiteral("okno %1 nie daje się zamknąć").arg(Nazwa(okno));
                okno->done(QDialog::Rejected);
            }
            return;
        }
        m_obejrzane << okno;
        const QPointer<QDialog> w(okno);
        Obejrzane << Nazwa(okno);
        ZapiszZrzut(okno);
        Obejrzyj(w);
        if (m_zdarzeniem)
            ZamknijZdarzeniem(w);
        else
            Zamknij(w);
    }

    static QString Nazwa(const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()); }

    // With TERAVO_ZRZUTY naming a folder, each window as it first shows, for a look at it.
    static void ZapiszZrzut(QWidget* w)
    {
        const QString folder = qEnvironmentVariable("TERAVO_ZRZUTY");
        if (folder.isEmpty())
            return;
        Przetworz();
        QDir().mkpath(folder);
        w->grab().save(QDir(folder).filePath(Nazwa(w) + QStringLiteral(".png")));
    }

    void Obejrzyj(const QPointer<QDialog>& w)
    {
        Przetworz();
        if (w)
            Bledy += SurowePodpisyOkna(w);
        if (w)
            Bledy += kolumny_kwot::UcieteKwotyOkna(w, NaWidoku);
        WpiszDoPierwszejKomorki(w);
        Przewin(w, QAbstractSlider::SliderToMaximum);
        Przewin(w, QAbstractSlider::SliderToMinimum);
        if (!w)
            return;
        const QSize rozmiar = w->size();
        for (const QSize& r : {rozmiar + QSize(160, 120), QSize(qMax(200, rozmiar.width() - 200), qMax(150, rozmiar.height() - 150)),
                               rozmiar}) {
            if (!w)
                return;
            w->resize(r);
            Przetworz();
            if (w && r == rozmiar + QSize(160, 120))
                Bledy += kolumny_kwot::PustoZPrawejOkna(w, NaWidoku);
        }
        // A clerk closes a window scrolled as he left it.
        Przewin(w, QAbstractSlider::SliderToMaximum);
    }

    // Every scroll bar of the window to its end, as its arrow buttons take it there.
    static void Przewin(const QPointer<QDialog>& w, QAbstractSlider::SliderAction dokad)
    {
        if (!w)
            return;
        for (const QPointer<QScrollBar> pasek : w->findChildren<QScrollBar*>()) {
            if (!w || !pasek || !pasek->isVisible() || !pasek->isEnabled())
                continue;
            const QAbstractSlider::SliderAction krok =
                dokad == QAbstractSlider::SliderToMaximum ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
            pasek->triggerAction(krok);
            Przetworz();
            if (pasek)
                pasek->triggerAction(dokad);
            Przetworz();
        }
    }

    // A digit typed into the first cell the clerk may type into, then Esc twice: the cell's text
    // back, then the record's edit cancelled.
    static void WpiszDoPierwszejKomorki(const QPointer<QDialog>& w)
    {
        for (ui::DataGrid* siatka : w->findChildren<ui::DataGrid*>()) {
            if (!siatka->isVisible() || !siatka->isEnabled())
                continue;
            for (int k = 0; k < siatka->columnCount(); ++k) {
                if (!siatka->column(k).visible || !siatka->columnEditable(k))
                    continue;
                const QPointer<ui::DataGrid> g(siatka);
                g->setFocus();
                g->setSelectedIndex(k);
                Przetworz();
                for (int klawisz : {int(Qt::Key_1), int(Qt::Key_Escape), int(Qt::Key_Escape)}) {
                    if (!g || !w)
                        return;
                    QWidget* cel = QApplication::focusWidget();
                    QTest::keyClick(cel && w->isAncestorOf(cel) ? cel : g.data(), Qt::Key(klawisz));
                    Przetworz();
                }
                return;
            }
        }
    }

    // Esc as a clerk presses it, then the window's own closing; a window that asks is answered by
    // the scripted boxes.
    static void Zamknij(const QPointer<QDialog>& w)
    {
        for (int i = 0; i < 3 && w && w->isVisible(); ++i) {
            QWidget* cel = QApplication::focusWidget();
            QTest::keyClick(cel && w->isAncestorOf(cel) ? cel : w.data(), Qt::Key_Escape);
            Przetworz();
        }
        if (w && w->isVisible()) {
            w->close();
            Przetworz();
        }
    }

    // The close event the window manager sends for the title bar's button; a window that stays
    // is then closed its own way, and fails its row.
    void ZamknijZdarzeniem(const QPointer<QDialog>& w)
    {
        if (!w || !w->isVisible())
            return;
        QCloseEvent zdarzenie;
        if (QWindow* okno = w->windowHandle())
            QCoreApplication::sendEvent(okno, &zdarzenie);
        else
            QCoreApplication::sendEvent(w.data(), &zdarzenie);
        Przetworz();
        if (w && w->isVisible()) {
            Bledy << QStringLiteral("okno %1 nie zamyka się przyciskiem zamknięcia na pasku tytułu").arg(Nazwa(w));
            Zamknij(w);
        }
    }

    bool m_zdarzeniem = false;
    bool m_koniec = false;
    QList<QPointer<QDialog>> m_obejrzane;
    QHash<QDialog*, int> m_prob;
};

// The installation the walks run in: one per storage mode, started as the program starts, kept for
// all the rows of its mode.
class Instalacja {
public:
    explicit Instalacja(const QString& engine) : m_engine(engine) {}
    ~Instalacja()
    {
        for (const QString& typ : {QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("NWS")})
            ZwolnijModulySprawozdania(typ);
        okno.reset();
        UstawBiezacegoUzytkownika({}, {});
        delete m_wlasciciel;
        UstawAppException(nullptr);
        TdtmMainQV::UstalTrybInterbase(QString());
        WyczyscBladKrytyczny();
        qunsetenv("WENDRAL_WININI");
    }

    QString engine() const { return m_engine; }
    std::unique_ptr<TMainForm> okno;
    QHash<QString, int> okresyPrzyciskow;
    TAppException reporter;

    bool Uruchom()
    {
        if (!m_dir.isValid() || !m_rejestr.Ustaw())
            return false;
        qputenv("WENDRAL_WININI", Plik(QStringLiteral("win.ini")).toUtf8());
        if (!Zapisz())
            return false;
        reporter.SetErrorLog(Plik(QStringLiteral("except.log")));
        UstawAppException(&reporter);

        // The first-run wizard's choice: the first commune of the territorial register, with two
        // budget units in the unit register.
        TdtmMainQV::UstawKreatorPierwszegoUruchomienia([] {
            db::Connection* c = dtmMainQV->DB_QV();
            QSqlQuery g = c->exec(QStringLiteral("SELECT ID_VEK, WK, PK, GK, GT, PT, NAZWA, REGON FROM S_VEKWYK WHERE TYPVEK = 'G' "
                                                 "AND DATA_ROZ <= ? AND DATA_ZAK >= ? ORDER BY ID_VEK"),
                                  {QDate(2007, 10, 1), QDate(2026, 12, 31)});
            if (!g.next())
                return false;
            const QVariantList gmina{g.value(0), g.value(1), g.value(2), g.value(3), g.value(4), g.value(5), g.value(6), g.value(7)};
            g.finish();
            testdb::insertRow(c, QStringLiteral("PARAMS"), {"idvek", "wk", "pk", "gk", "gt", "pt", "nazwa", "regon", "typvek"},
                              gmina + QVariantList{"G"});
            testdb::insertRow(c, QStringLiteral("VEKDOP"), {"ID_VEK", "OBSLUG"}, {gmina[0], "T"});
            for (int id : {1, 2})
                testdb::insertRow(c, QStringLiteral("QVDOP"),
                                  {"ID_QV", "ID_VEK", "HISTORIA", "URZAD", "NAZWA_S", "REGON", "WK", "PK", "GK", "GT", "PT", "TYP_QV",
                                   "EDYCJA", "DPOCZ", "DKON"},
                                  {id, gmina[0], 0,
                                   id == 1 ? QStringLiteral("Szkoła Podstawowa nr 1") : QStringLiteral("Przedszkole Samorządowe"),
                                   id == 1 ? QStringLiteral("SP 1") : QStringLiteral("PS"), id == 1 ? "111111111" : "222222222",
                                   gmina[1], gmina[2], gmina[3], gmina[4], gmina[5], "J", true, QDate(2000, 1, 1),
                                   QDate(2080, 12, 31)});
            return true;
        });
        // The new-period wizard's work: every period of the fixture opened as the wizard opens one,
        // the first of them current.
        UstawOtworzNowyOkres([](bool) {
            for (const OkresProby& o : kOkresy)
                if (!OtworzOkres(QString::fromLatin1(o.rok), QString::fromLatin1(o.okres), 0, false, false))
                    return false;
            UstawOkresBiezacyRejestrow(dtmMainQV->DB_QV(), QString::fromLatin1(kOkresy[0].rok), QString::fromLatin1(kOkresy[0].okres), 0);
            return true;
        });
        m_wlasciciel = new QObject;
        OknoStartu haki;
        haki.PokazSprawozdania = [] {};
        haki.PytajIZaloguj = [] { return true; };
        haki.PierwszyAdministrator = [](QString* login, QString* haslo) {
            *login = QStringLiteral("ADMIN");
            *haslo = QStringLiteral("Tajne-haslo1");
            return true;
        };
        ZrodloKonfiguracji zrodlo;
        zrodlo.SciezkaProgramu = Plik(QStringLiteral("bin/teravo"));
        zrodlo.AdresKarty = QStringLiteral("0A1B2C3D4E5F");
        zrodlo.Podany = true;
        const bool wynik = FormCreate(reporter, m_stan, haki, m_wlasciciel, zrodlo);
        TdtmMainQV::UstawKreatorPierwszegoUruchomienia({});
        UstawOtworzNowyOkres({});
        if (!wynik) {
            qWarning("the start failed");
            return false;
        }
        Wypelnij();

        okno = std::make_unique<TMainForm>();
        okno->Konfiguracja = &m_stan.Konfiguracja;
        okno->StanSumGrupowych = m_stan.StanSumGrupowych;
        okno->StanPodpisu = m_stan.StanPodpisu;
        okno->PokazWieloPodpis = m_stan.PokazWieloPodpis;
        okno->show();
        okno->FormShow();
        okno->ActiveUser->setText(kUzytkownik);
        okno->SetUser->setChecked(true);
        okno->SetUserClick();
        okno->PoZalogowaniu();
        UstawOkres(kOkresy[0]);
        if (!okno->Zalogowany()) {
            qWarning("the clerk is not signed in");
            return false;
        }
        return UtworzSprawozdania();
    }

    // The period as the clerk picks it in the main window, with the unit of the reports chosen.
    void UstawOkres(const OkresProby& o)
    {
        db::MemTable* m = dtmMainQV->MemMain();
        if (m->FieldByName(QStringLiteral("ROK")).AsString() == QLatin1String(o.rok) &&
            m->FieldByName(QStringLiteral("OKRES")).AsString() == QLatin1String(o.okres) &&
            m->FieldByName(QStringLiteral("ID_QV")).AsInteger() == 1)
            return;
        okno->lcRok->setCurrentIndex(okno->lcRok->findData(QString::fromLatin1(o.rok)));
        okno->lcRokClick(true);
        okno->lcOkres->setCurrentIndex(okno->lcOkres->findData(QString::fromLatin1(o.okres) + QStringLiteral("000")));
        okno->lcRokClick(false);
        dtmMainQV->Listy()->rxqrQVObs()->Locate(QStringLiteral("ID_QV"), 1);
        dtmMainQV->Listy()->UstawBiezacaJednostke();
    }

    QString Log() const
    {
        QFile f(Plik(QStringLiteral("except.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString Plik(const QString& nazwa) const { return m_dir.filePath(nazwa); }

    bool Zapisz()
    {
        const QString ini = Plik(QStringLiteral("Teravo.ini"));
        bool ok = ini::writeString(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("teravo"), ini);
        const auto wpisz = [&](const char* sekcja, const char* klucz, const QString& wartosc) {
            ok = ok && ini::writeString(ini, QString::fromLatin1(sekcja), QString::fromLatin1(klucz), wartosc);
        };
        wpisz("configQV", "PathData", Plik(QStringLiteral("dane")));
        wpisz("configQV", "PathBufor", Plik(QStringLiteral("bufor")));
        wpisz("configQV", "PathTemp", Plik(QStringLiteral("temp")));
        wpisz("SumyGrupowych", "PokazSumyGrupowych", QStringLiteral("tak"));
        wpisz("PodpisElektroniczny", "PokazPodpis", QStringLiteral("tak"));
        wpisz("PodpisElektroniczny", "PokazWieloPodpis", QStringLiteral("tak"));
        wpisz("Eksport obcy", "OTAGO", QStringLiteral("tak"));
        wpisz("Zaawansowane", "EksportXlsx", QStringLiteral("tak"));
        wpisz("Zaawansowane", "OtwieranieZak", QStringLiteral("tak"));
        if (m_engine == QLatin1String("firebird")) {
            const QString baza = testdb::createFirebirdDatabase(QStringLiteral("kazde_okno"));
            const db::FirebirdSettings s = testdb::firebirdSettings(baza);
            wpisz("configQV", "GDBPath", QStringLiteral("localhost:") + baza);
            wpisz("configQV", "UserInterbase", s.user);
            ok = ok && ZapiszHasloSerwera(ini, s.password);
        }
        return ok;
    }

    // A clerk holding every right.
    void Wypelnij()
    {
        db::Connection* c = dtmMainQV->DB_QV();
        testdb::insertRow(c, TabelaUzytkownikow(c->isServer()), {"UserID", "Rights", "Operator", "Ptype", "Pas", "LOGIN"},
                          {kIdUzytkownika, "U", "ADM", 0, "", kUzytkownik});
        for (const char* prawo : {"Administrator", "Wszystkie QV", "Wszystkie sprawozdania", "Modyfikacja", "Przeglądanie",
                                  "Inicjalizacja okresu spr.", "Wysyłka", "Wczytywanie danych", "Zamykanie sprawozdań",
                                  "Usuwanie sprawozdań", "Funkcje specjalne"})
            testdb::insertRow(c, QStringLiteral("RIGHTS"), {"UserID", "Grupa", "Opcja", "Val1"},
                              {kIdUzytkownika, "Uprawnienia", QString::fromUtf8(prawo), "Tak"});
    }

    // A report of every family with an entry form, made and saved through the report store as the
    // forms make them: many rows, so that the grids scroll both ways; the Rb-28S approved, so that
    // the windows of an approved report (its signatures) open too.
    bool UtworzSprawozdania()
    {
        ScriptedResponder odpowiedzi({}, mrTak);
        db::Connection* c = dtmMainQV->DB_QV();
        QSqlQuery rozdzial = c->exec(QStringLiteral("SELECT DZIAL, ROZDZIAL FROM S_ROZDZ WHERE DZIAL = '801' AND DKON >= ? "
                                                    "ORDER BY ROZDZIAL"),
                                     {kOkresy[0].doDnia});
        if (!rozdzial.next()) {
            qWarning("no chapter 801 in the dictionary");
            return false;
        }
        const QString dzial = rozdzial.value(0).toString(), rozdz = rozdzial.value(1).toString();
        rozdzial.finish();
        const auto paragrafy = [&](const char* tabela) {
            QStringList p;
            QSqlQuery q = c->exec(QStringLiteral("SELECT DISTINCT PAR FROM %1 WHERE DKON >= ? ORDER BY PAR").arg(QLatin1String(tabela)),
                                  {kOkresy[0].doDnia});
            while (q.next() && p.size() < 30)
                p << q.value(0).toString().trimmed();
            return p;
        };
        const struct {
            const char* typ;
            const char* slownik;
            bool zatwierdzone;
        } rodziny[] = {{"D", "S_PARD", false}, {"W", "S_PARW", true}, {"NWS", "S_PARW", false}};
        for (const auto& r : rodziny) {
            const QString typ = QString::fromLatin1(r.typ);
            try {
                OtworzSprawozdanie(true, typ, 0, 0);
                db::MemTable* wiersze = ZnajdzTabelePamieci(typ);
                if (!wiersze || !dtmSprawAkt) {
                    qWarning("no data table or report module of %s", r.typ);
                    return false;
                }
                int n = 0;
                // A new report starts with one empty row: the first paragraph goes into it.
                wiersze->First();
                for (const QString& par : paragrafy(r.slownik)) {
                    if (n == 0 && !wiersze->IsEmpty() && wiersze->FieldByName(QStringLiteral("DZIAL")).AsString().trimmed().isEmpty())
                        wiersze->Edit();
                    else
                        wiersze->Append();
                    wiersze->FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
                    wiersze->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdz);
                    wiersze->FieldByName(QStringLiteral("PAR")).SetAsString(par);
                    wiersze->FieldByName(QStringLiteral("PAR4")).SetAsString(QStringLiteral("0"));
                    wiersze->FieldByName(QStringLiteral("R1")).SetAsFloat(1000.0 * ++n);
                    wiersze->Post();
                }
                if (!dtmSprawAkt->ZapiszSprawozdanie(typ, false)) {
                    qWarning("the store did not save %s", r.typ);
                    return false;
                }
                // An approved report, for the windows that work on one (the signatures).
                if (r.zatwierdzone && !dtmSprawAkt->ZatwierdzBiezace(typ)) {
                    qWarning("the store did not approve %s", r.typ);
                    return false;
                }
            } catch (const Exception& e) {
                qWarning("the opening of %s failed: %s %s", r.typ, qPrintable(e.Message()), qPrintable(odpowiedzi.texts().join(QLatin1Char('|'))));
                ZwolnijModulySprawozdania(typ);
                return false;
            } catch (const std::exception& e) {
                qWarning("the opening of %s failed: %s", r.typ, e.what());
                ZwolnijModulySprawozdania(typ);
                return false;
            } catch (...) {
                qWarning("the opening of %s failed: %s", r.typ, qPrintable(odpowiedzi.texts().join(QLatin1Char('|'))));
                ZwolnijModulySprawozdania(typ);
                return false;
            }
            ZwolnijModulySprawozdania(typ);
        }
        // Balance positions of the year, assets and liabilities with their totals, so that the
        // balance sheet opens.
        const int idVek = dtmMainQV->MemMain()->FieldByName(QStringLiteral("ID_VEK")).AsInteger();
        const struct {
            const char* typ;
            const char* nazwa;
            int kolej;
            int idS;
        } pozycje[] = {{"A", "A. Aktywa trwałe", 100, 1}, {"A", "Suma aktywów", 10000, 50}, {"P", "A. Fundusz", 200, 60},
                       {"P", "Suma pasywów", 10000, 70}};
        for (const auto& p : pozycje)
            testdb::insertRow(c, QStringLiteral("QVBILPOZ"),
                              {"ID_VEK", "ID_QV", "ROK", "OKRES", "OKRES2", "TYP", "NAZWA", "WIDOCZNE", "KOLEJ", "PARENT", "TYPSPR", "STATUS",
                               "ID_S_BILPOZ"},
                              {idVek, 0, QString::fromLatin1(kOkresy[0].rok), "4", 0, QString::fromLatin1(p.typ), QString::fromUtf8(p.nazwa),
                               "T", p.kolej, 0, "BILJ", "B", p.idS});
        return true;
    }

    QString m_engine;
    QTemporaryDir m_dir;
    rejestr_testowy::Rejestr m_rejestr;
    StanStartu m_stan;
    QObject* m_wlasciciel = nullptr;
};

// The buttons of the main window a walk presses, by name.
QStringList PrzyciskiOknaGlownego()
{
    TMainForm okno{DaneOknaGlownego{}};
    QStringList nazwy;
    for (QAbstractButton* b : okno.findChildren<QAbstractButton*>()) {
        const QString n = b->objectName();
        if (!n.isEmpty() && !kPomijanePrzyciski.contains(n) && !nazwy.contains(n))
            nazwy << n;
    }
    nazwy.sort();
    return nazwy;
}

class tst_EveryWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<Instalacja> m_instalacja;
    std::unique_ptr<ScriptedResponder> m_odpowiedzi;
    std::unique_ptr<ScriptedFileChooser> m_pliki;

    Instalacja* InstalacjaDla(const QString& engine)
    {
        if (m_instalacja && m_instalacja->engine() == engine)
            return m_instalacja.get();
        m_instalacja.reset();
        auto nowa = std::make_unique<Instalacja>(engine);
        if (!nowa->Uruchom()) {
            qWarning("%s", qPrintable(nowa->Log()));
            return nullptr;
        }
        m_instalacja = std::move(nowa);
        return m_instalacja.get();
    }

    // The tab of the main window that holds the widget, made current so that it shows.
    // The tab of the main window that holds the widget, -1 when none does.
    static int ZakladkaPrzycisku(const TMainForm& okno, const QWidget* w)
    {
        for (const QWidget* p = w; p; p = p->parentWidget())
            if (const int i = okno.pgMain->indexOf(const_cast<QWidget*>(p)); i >= 0)
                return i;
        return -1;
    }

    // Whether the clerk can press the button: enabled, shown on a shown tab (or outside the tabs).
    static bool DostepnyPrzycisk(const TMainForm& okno, const QAbstractButton* b)
    {
        if (!b->isEnabled())
            return false;
        const int i = ZakladkaPrzycisku(okno, b);
        if (i < 0)
            return b->isVisibleTo(&okno);
        return okno.pgMain->isTabVisible(i) && b->isVisibleTo(okno.pgMain->widget(i));
    }

    // The first period of the fixture in which each button of the main window can be pressed,
    // read once per installation.
    static const QHash<QString, int>& OkresyPrzyciskow(Instalacja& inst)
    {
        if (!inst.okresyPrzyciskow.isEmpty())
            return inst.okresyPrzyciskow;
        for (int i = 0; i < int(std::size(kOkresy)); ++i) {
            inst.UstawOkres(kOkresy[i]);
            for (QAbstractButton* b : inst.okno->findChildren<QAbstractButton*>())
                if (!b->objectName().isEmpty() && !inst.okresyPrzyciskow.contains(b->objectName()) && DostepnyPrzycisk(*inst.okno, b))
                    inst.okresyPrzyciskow.insert(b->objectName(), i);
        }
        inst.UstawOkres(kOkresy[0]);
        return inst.okresyPrzyciskow;
    }

    // A window that showed and was closed must show again when it is opened once more.
    static QString NiePokazujeSiePonownie(int raz)
    {
        return raz == 1 ? QStringLiteral("okno nie pokazuje się ponownie po zamknięciu")
                        : QStringLiteral("okno nie pokazuje się ponownie po zamknięciu przyciskiem na pasku tytułu");
    }

    // Runs the opener in the periods of the fixture, from the reports' one, until a window shows;
    // then once more in that period. The walk's findings are added to `obejrzane` and `bledy`.
    static void Sprobuj(Instalacja& inst, const std::function<void()>& otworz, QStringList* obejrzane, QStringList* bledy)
    {
        for (const OkresProby& o : kOkresy) {
            inst.UstawOkres(o);
            // Closed its own way, then by the title bar's button, then opened once more.
            for (int raz = 0; raz < 3; ++raz) {
                ObchodOkien obchod(raz == 1);
                otworz();
                Przetworz();
                *obejrzane += obchod.Obejrzane;
                *bledy += obchod.Bledy;
                if (obchod.Obejrzane.isEmpty()) {
                    if (raz > 0)
                        *bledy << NiePokazujeSiePonownie(raz);
                    break;
                }
            }
            if (!obejrzane->isEmpty())
                break;
        }
        inst.UstawOkres(kOkresy[0]);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        ZarejestrujFunkcjeProgramu();
        m_odpowiedzi = std::make_unique<ScriptedResponder>();
        m_pliki = std::make_unique<ScriptedFileChooser>();
    }
    void cleanupTestCase()
    {
        m_instalacja.reset();
        m_pliki.reset();
        m_odpowiedzi.reset();
    }

    // Every registered opener, with the arguments of the fixture's approved Rb-28S: its main report, the
    // report's type and identifier.
    void openers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("otwieracz");
        for (const char* engine : {"sqlite", "firebird"})
            for (const QString& n : ZarejestrowaneOtwieracze())
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), n))) << QString::fromLatin1(engine) << n;
    }
    void openers()
    {
        QFETCH(QString, engine);
        QFETCH(QString, otwieracz);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Instalacja* inst = InstalacjaDla(engine);
        QVERIFY(inst);
        const QString przed = inst->Log();
        QStringList obejrzane, bledy;
        Sprobuj(*inst, [&] {
            ArgumentyOtwieracza a;
            a.Czesc = 0;
            a.Typ = QStringLiteral("W");
            db::SqlQuery* akt = dtmMainQV->Listy()->tblQVSprawAkt();
            if (akt && akt->Active() && akt->Locate(QStringLiteral("TYPSPR"), QStringLiteral("W")))
                a.IdSpraw = akt->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
            try {
                UruchomOtwieracz(otwieracz, a);
            } catch (...) {
                // an opener that abandons (the silent abort) or fails has shown what it had to say
            }
        }, &obejrzane, &bledy);
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy.join(QLatin1Char('\n'))));
        QCOMPARE(inst->Log().mid(przed.size()), QString());
        qInfo("%s: %s", qPrintable(otwieracz), qPrintable(obejrzane.join(QStringLiteral(", "))));
    }

    // Every button of the main window as the clerk presses it, on its tab.
    void buttons_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("przycisk");
        const QStringList przyciski = PrzyciskiOknaGlownego();
        // The server's rows first: they go on in the installation the openers' last rows left,
        // instead of starting another one.
        for (const char* engine : {"firebird", "sqlite"})
            for (const QString& n : przyciski)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), n))) << QString::fromLatin1(engine) << n;
    }
    void buttons()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przycisk);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Instalacja* inst = InstalacjaDla(engine);
        QVERIFY(inst);
        const int okres = OkresyPrzyciskow(*inst).value(przycisk, -1);
        if (okres < 0) {
            qInfo("%s: not available in any period of the fixture", qPrintable(przycisk));
            return;
        }
        const QString przed = inst->Log();
        QStringList obejrzane, bledy;
        inst->UstawOkres(kOkresy[okres]);
        // Closed its own way, then by the title bar's button, then opened once more.
        for (int raz = 0; raz < 3; ++raz) {
            auto* b = inst->okno->findChild<QAbstractButton*>(przycisk);
            QVERIFY(b);
            const int zakladka = ZakladkaPrzycisku(*inst->okno, b);
            if (zakladka >= 0)
                inst->okno->pgMain->setCurrentIndex(zakladka);
            Przetworz();
            if (!b->isVisible() || !b->isEnabled())
                break;
            ObchodOkien obchod(raz == 1);
            b->click();
            Przetworz();
            obejrzane += obchod.Obejrzane;
            bledy += obchod.Bledy;
            if (obchod.Obejrzane.isEmpty()) {
                if (raz > 0)
                    bledy << NiePokazujeSiePonownie(raz);
                break;
            }
        }
        inst->okno->pgMain->setCurrentWidget(inst->okno->tabSpraw);
        inst->UstawOkres(kOkresy[0]);
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy.join(QLatin1Char('\n'))));
        QCOMPARE(inst->Log().mid(przed.size()), QString());
        qInfo("%s: %s", qPrintable(przycisk), qPrintable(obejrzane.join(QStringLiteral(", "))));
    }
};

} // namespace kazdeokno

using tst_EveryWindow = kazdeokno::tst_EveryWindow;
TERAVO_TEST_MAIN(tst_EveryWindow, Widgets);
#include "tst_every_window.moc"
