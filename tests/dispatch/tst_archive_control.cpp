// The archive control: an archive unpacked into the temporary folder (protected or not, refused
// names, not an archive at all), the log of its units and reports with the warnings of another
// supervising unit and of repeated reports, the check of a typed control code in the contents
// window, the file choice and the saved log. The database is only read.

#include "TestMain.h"

#include "ArchiwaJednostek.h"
#include "ScriptedFileChooser.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "dispatch/RejestracjaWysylki.h"
#include "dispatch/control/KontrZipQV.h"
#include "dispatch/control/SprawQV.h"
#include "dispatch/control/dmKontrZipQV.h"
#include "intake/PlikiTymczasowe.h"
#include "schema/creation/DaneStartowe.h"

#include "core/data/ListyJednostek.h"
#include "core/services/Konfiguracja.h"
#include "core/users/Uprawnienia.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/uPomoc.h"
#include "framework/forms/KodKontrolny.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/dbf/Dbf.h"
#include "platform/zip/Zip.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <memory>

namespace tst_archive_control {

const QString kNieudana = QStringLiteral(
    "UWAGA!! Nieudana próba analizy zbioru. Możliwa przyczyna: niepoprawna lub niezgodna z nazwą zawartość zbioru. "
    "Wybierz ponownie właściwy plik z dyskietki lub wygeneruj nowy (poprawny) w programie Tessaryn. Dodatkowy opis na "
    "końcu zbioru z opisem zdarzeń.");
const QString kBrakSprawozdan = QStringLiteral(
    "UWAGA!! Wybrany zbiór NIE ZAWIERAŁ sprawozdań! Wybierz ponownie właściwy plik z dyskietki lub wygeneruj nowy "
    "(poprawny) w programie Tessaryn. Dodatkowy opis na końcu zbioru z opisem zdarzeń.");
const QString kPowtorzone = QStringLiteral("UWAGA!! Powtórzone sprawozdanie. Dane nie będą poprawnie importowane w RIO.");
const QString kNiezgodny = QStringLiteral(" !!!UWAGA Plik nie jest zgodny z aktualną bazą programu!");
const QString kKoniec = QStringLiteral("------ Koniec analizy ------ ");

const QStringList kLinieNieudanej{
    QStringLiteral(" Nieudana próba analizy zbioru . Możliwa przyczyna: niepoprawna lub "),
    QStringLiteral(" niezgodna z nazwą zawartość zbioru. Wybrany zbiór"),
    QStringLiteral(" NIE ZAWIERAŁ POPRAWNYCH sprawozdań! Wybierz ponownie właściwy plik z dyskietki "),
    QStringLiteral(" lub wygeneruj nowy (poprawny) w programie Tessaryn.  Sprawdź czy wszystkie"),
    QStringLiteral(" sprawozdania, które chcesz wysłać, są zatwierdzone. Następnie wykonaj czynności:"),
    QStringLiteral(" zakładka \"Wczytywanie/eksport danych\" przyciski \"Wyślij na dyskietce\","),
    QStringLiteral(" a następnie  \"Zbuduj zestaw na dysk.\""),
    QStringLiteral(" "),
    kKoniec};

const QString kSzkola = QStringLiteral("Szkoła Podstawowa nr 1");

// A workstation of the supervising unit 12/61/01 in period 24-2: its database with the register,
// the temporary folder of its settings, and a folder the sender's archives are written to.
struct Stanowisko {
    QTemporaryDir dir;
    StanowiskoImportu stanowisko;
    TKonfiguracja konfiguracja;
    TdtmKontrZip dane;
    std::unique_ptr<TfrmKontrZip> okno;

    explicit Stanowisko(const QString& engine) : stanowisko(engine)
    {
        konfiguracja.PathTemp = dir.filePath(QStringLiteral("temp"));
        konfiguracja.PathArch = dir.filePath(QStringLiteral("arch"));
        QDir().mkpath(konfiguracja.PathTemp);
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        stanowisko.UstawOkres(QStringLiteral("24"), QStringLiteral("2"));
        fixtury::WypelnijRejestry(Opis(), stanowisko.Baza());
        stanowisko.modul->Listy()->OtworzRejestr();
        okno = std::make_unique<TfrmKontrZip>(&dane);
    }
    ~Stanowisko()
    {
        okno.reset();
        UstawKonfiguracjeSzkieletu(nullptr);
    }

    // One unit with one Rb-27S, all units (no REGON in the name).
    static fixtury::Opis Opis()
    {
        fixtury::Opis o;
        o.jednaJednostka = false;
        fixtury::Jednostka j;
        j.sprawozdania << fixtury::Sprawozdanie{QStringLiteral("D"), 0, 1, {}, QString()};
        o.jednostki << j;
        return o;
    }

    fixtury::Wynik Archiwum(const fixtury::Opis& opis, fixtury::Usterka usterka = fixtury::Usterka::Brak,
                            const QString& czlon = QStringLiteral("D")) const
    {
        return fixtury::ZapiszArchiwum(opis, dir.filePath(QStringLiteral("nadawca")), dir.filePath(QStringLiteral("kopie")), usterka,
                                       czlon);
    }

    // The counts of the tables the control could touch.
    QList<int> StanBazy() const
    {
        QList<int> stan;
        for (const char* t : {"QVSPRAWOZD", "ZDARZEN", "ZDARZSPR", "QVOBS", "VEKOBS", "S_TYPSPR", "QVSPRAWPLAN"}) {
            QSqlQuery q = stanowisko.Baza()->exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)));
            stan << (q.next() ? q.value(0).toInt() : -1);
        }
        return stan;
    }
};

// Answers the contents window whenever it is shown: runs the action on it, then closes it.
class OknoZawartosci : public QObject {
public:
    explicit OknoZawartosci(std::function<void(TfrmSpraw&)> akcja = {}) : m_akcja(std::move(akcja))
    {
        connect(&m_zegar, &QTimer::timeout, this, [this] {
            auto* okno = qobject_cast<TfrmSpraw*>(QApplication::activeModalWidget());
            if (!okno || okno == m_ostatnie)
                return;
            m_ostatnie = okno;
            ++pokazane;
            if (m_akcja)
                m_akcja(*okno);
            okno->accept();
        });
        m_zegar.start(5);
    }
    int pokazane = 0;

private:
    std::function<void(TfrmSpraw&)> m_akcja;
    QTimer m_zegar;
    QPointer<TfrmSpraw> m_ostatnie;
};

// Whether the lines come in the log in this order (others may lie between them).
bool WKolejnosci(const QStringList& log, const QStringList& oczekiwane, QString* brak)
{
    qsizetype i = 0;
    for (const QString& linia : oczekiwane) {
        while (i < log.size() && log[i] != linia)
            ++i;
        if (i == log.size()) {
            *brak = linia;
            return false;
        }
        ++i;
    }
    return true;
}

// A zip of the member files of a sent archive, none protected, the members beginning with bez
// left out and one more entry of any name: the program's writer refuses names leaving the archive,
// so the entry is written under a placeholder of the same length whose bytes are then replaced.
QString ArchiwumCzlonow(const fixtury::Wynik& w, const QString& folder, const QString& bez, const QString& dodatkowa = QString())
{
    const QString sciezka = QDir(folder).filePath(QStringLiteral("inne/") + w.nazwa);
    QDir().mkpath(QFileInfo(sciezka).absolutePath());
    const QByteArray nazwa = dodatkowa.toUtf8();
    const QByteArray zastepcza(nazwa.size(), 'Q');
    {
        zip::Writer z(sciezka);
        for (const QString& c : w.czlony) {
            if (!bez.isEmpty() && c.startsWith(bez, Qt::CaseInsensitive))
                continue;
            QFile f(QDir(QFileInfo(w.archiwum).absolutePath()).filePath(c));
            if (!f.open(QIODevice::ReadOnly) || !z.add(c, f.readAll()))
                return QString();
        }
        if (!nazwa.isEmpty() && !z.add(QString::fromLatin1(zastepcza), QByteArray("poza")))
            return QString();
        if (!z.commit())
            return QString();
    }
    if (nazwa.isEmpty())
        return sciezka;
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadWrite))
        return QString();
    QByteArray dane = f.readAll();
    if (dane.count(zastepcza) != 2)
        return QString();
    dane.replace(zastepcza, nazwa);
    f.seek(0);
    f.write(dane);
    return sciezka;
}

// Rewrites the sent header member with PODTYP as a text field: each report, in member order, gets
// the type and subtype of its pair. A sender's member declares its own field types.
bool PodtypyTekstem(const fixtury::Wynik& w, const QList<QPair<QString, QString>>& pary)
{
    const QDir folder = QFileInfo(w.archiwum).absoluteDir();
    QString plik;
    for (const QString& c : w.czlony)
        if (c.startsWith(u'X', Qt::CaseInsensitive) && c.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive))
            plik = folder.filePath(c);
    if (plik.isEmpty())
        return false;
    std::vector<dbf::FieldLayout> pola;
    QList<QVariantList> rekordy;
    int typ = -1, podtyp = -1;
    {
        const dbf::Reader czytnik(plik);
        if (czytnik.recordCount() != pary.size())
            return false;
        for (const dbf::Field& f : czytnik.fields())
            pola.push_back({f.name, f.type, f.length, f.decimals});
        typ = czytnik.fieldIndex(QStringLiteral("TYPSPR"));
        podtyp = czytnik.fieldIndex(QStringLiteral("PODTYP"));
        for (int r = 0; r < czytnik.recordCount(); ++r) {
            QVariantList rekord;
            for (int p = 0; p < int(pola.size()); ++p)
                rekord << czytnik.value(r, p);
            rekordy << rekord;
        }
    }
    if (typ < 0 || podtyp < 0)
        return false;
    pola[size_t(podtyp)] = {pola[size_t(podtyp)].name, 'C', 4, 0};
    dbf::Writer zapis(plik, pola);
    for (qsizetype r = 0; r < rekordy.size(); ++r) {
        rekordy[r][typ] = pary[r].first;
        rekordy[r][podtyp] = pary[r].second;
        zapis.append(rekordy[r]);
    }
    zapis.commit();
    return true;
}

QString ZmienWielkoscLitery(QString kod)
{
    for (QChar& c : kod)
        if (c.isLetter()) {
            c = c.isUpper() ? c.toLower() : c.toUpper();
            break;
        }
    return kod;
}

} // namespace tst_archive_control

class TestArchiveControl : public QObject {
    Q_OBJECT

private slots:
    void analysis_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("przypadek");
        const QStringList przypadki{"chroniony", "niechroniony", "inna jednostka nadrzędna", "powtórzone", "rozdzielone",
                                    "bez nagłówków", "plik tekstowy", "bez J", "PRB", "nazwa z ..", "nazwa bezwzględna", "dowiązanie", "plik .zip",
                                    "podtyp tekstem", "podtyp tekstem powtórzony"};
        for (const char* engine : {"sqlite", "firebird"})
            for (const QString& p : przypadki)
                QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(engine), p))) << QString::fromLatin1(engine) << p;
    }

    // Each archive gives the log lines of its case in order and exactly the boxes of its case.
    void analysis()
    {
        using namespace tst_archive_control;
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko s(engine);
        ScriptedResponder odpowiedzi;
        OknoZawartosci zawartosc;
        QFile obcy(QDir(s.konfiguracja.PathTemp).filePath(QStringLiteral("notatki.txt")));
        QVERIFY(obcy.open(QIODevice::WriteOnly));
        obcy.write("moje");
        obcy.close();

        fixtury::Opis opis = Stanowisko::Opis();
        QString archiwum;
        QStringList linie;
        QStringList boksy;
        QStringList nieobecne;
        bool analizowane = true;
        const QString jednostka = QStringLiteral("  Nazwa QV: ") + kSzkola;
        const QString tytulD = QStringLiteral("  Sprawozdanie: o dochodach QV ") + kSzkola;
        const QStringList haslo{QStringLiteral("  Próba otwarcia pliku zip bez podania hasła"), QStringLiteral("    Plik nie został rozpakowany"),
                                QStringLiteral("  Próba otwarcia pliku zip z podaniem hasła."),
                                QStringLiteral("    Plik został rozpakowany po podaniu prawidłowego hasła")};
        const QStringList nieudane{QStringLiteral("  Próba otwarcia pliku zip bez podania hasła"), QStringLiteral("    Plik nie został rozpakowany"),
                                   QStringLiteral("  Próba otwarcia pliku zip z podaniem hasła."), QStringLiteral("    Plik nie został rozpakowany")};
        if (przypadek == QStringLiteral("chroniony")) {
            archiwum = s.Archiwum(opis).archiwum;
            linie = QStringList{QStringLiteral("  Czyszczenie katalogu tymczasowego ")} + haslo +
                    QStringList{QStringLiteral(" "), QStringLiteral("  Rok i kwartał: 24-2"), QStringLiteral(" "), jednostka,
                                QStringLiteral("    Powiat: "), QStringLiteral("    Województwo: "), QStringLiteral(" "), tytulD,
                                QStringLiteral("    Data sprawozdania: 30.06.2024"), kKoniec};
            nieobecne << kNiezgodny << QStringLiteral("  UWAGA! Plik nie jest chroniony hasłem");
        } else if (przypadek == QStringLiteral("niechroniony")) {
            archiwum = s.Archiwum(opis).kopia;
            linie = QStringList{QStringLiteral("  Próba otwarcia pliku zip bez podania hasła"), QStringLiteral("  UWAGA! Plik nie jest chroniony hasłem"),
                                jednostka, tytulD, kKoniec};
            nieobecne << QStringLiteral("    Plik nie został rozpakowany");
        } else if (przypadek == QStringLiteral("inna jednostka nadrzędna")) {
            opis.gk = QStringLiteral("02");
            fixtury::Jednostka druga;
            druga.idQv = 2;
            druga.nazwa = QStringLiteral("Przedszkole nr 2");
            druga.sprawozdania << fixtury::Sprawozdanie{QStringLiteral("W"), 0, 1, {}, QString()};
            opis.jednostki << druga;
            archiwum = s.Archiwum(opis).archiwum;
            linie = haslo + QStringList{QStringLiteral(" "), kNiezgodny, QStringLiteral(" "), QStringLiteral("  Rok i kwartał: 24-2"),
                                        QStringLiteral(" "), kNiezgodny, QStringLiteral(" "), QStringLiteral("  Rok i kwartał: 24-2"),
                                        QStringLiteral(" "), tytulD, QStringLiteral(" "),
                                        QStringLiteral("  Sprawozdanie: o wydatkach QV Przedszkole nr 2"), kKoniec};
        } else if (przypadek == QStringLiteral("powtórzone")) {
            opis.jednostki[0].sprawozdania << fixtury::Sprawozdanie{QStringLiteral("D"), 0, 2, {}, QString()};
            archiwum = s.Archiwum(opis).archiwum;
            linie = QStringList{tytulD, QStringLiteral("    Data sprawozdania: 30.06.2024"), QStringLiteral(" "), tytulD,
                                QStringLiteral("    Data sprawozdania: 30.06.2024"), QStringLiteral("!!!    ") + kPowtorzone, kKoniec};
            boksy << kPowtorzone;
        } else if (przypadek == QStringLiteral("rozdzielone")) {
            // Unit 1 sends versions 1 and 2, unit 2 version 1: sorted by version, unit 2's report
            // comes between unit 1's, and equal keys keep the member order (unit 1 first).
            opis.jednostki[0].sprawozdania << fixtury::Sprawozdanie{QStringLiteral("D"), 0, 2, {}, QString()};
            fixtury::Jednostka druga;
            druga.idQv = 2;
            druga.nazwa = QStringLiteral("Przedszkole nr 2");
            druga.sprawozdania << fixtury::Sprawozdanie{QStringLiteral("D"), 0, 1, {}, QString()};
            opis.jednostki << druga;
            archiwum = s.Archiwum(opis).archiwum;
            linie = QStringList{tytulD, QStringLiteral("  Sprawozdanie: o dochodach QV Przedszkole nr 2"), tytulD, kKoniec};
            nieobecne << QStringLiteral("!!!    ") + kPowtorzone;
        } else if (przypadek.startsWith(QStringLiteral("podtyp tekstem"))) {
            // Two reports of the unit one after the other, their subtypes sent as text. Only equal
            // types and subtypes make a repeat: "D" with "1<US>0" is not "D<US>1" with "0".
            const bool powtorzony = przypadek.endsWith(QStringLiteral("powtórzony"));
            opis.jednostki[0].sprawozdania << fixtury::Sprawozdanie{QStringLiteral("D"), 0, 2, {}, QString()};
            const fixtury::Wynik w = s.Archiwum(opis, fixtury::Usterka::BezHasla);
            const QList<QPair<QString, QString>> pary =
                powtorzony ? QList<QPair<QString, QString>>{{"D", "7"}, {"D", "7"}}
                           : QList<QPair<QString, QString>>{{"D", QStringLiteral("1\x1f" "0")}, {QStringLiteral("D\x1f" "1"), "0"}};
            QVERIFY(PodtypyTekstem(w, pary));
            archiwum = ArchiwumCzlonow(w, s.dir.path(), QString());
            QVERIFY(!archiwum.isEmpty());
            linie = QStringList{tytulD, QStringLiteral("    Data sprawozdania: 30.06.2024"), QStringLiteral(" ")};
            if (powtorzony) {
                linie << tytulD << QStringLiteral("    Data sprawozdania: 30.06.2024") << QStringLiteral("!!!    ") + kPowtorzone;
                boksy << kPowtorzone;
            } else {
                nieobecne << QStringLiteral("!!!    ") + kPowtorzone;
            }
            linie << kKoniec;
        } else if (przypadek == QStringLiteral("bez nagłówków")) {
            opis.jednostki[0].sprawozdania.clear();
            archiwum = s.Archiwum(opis).archiwum;
            linie = haslo + QStringList{jednostka, QStringLiteral(" Wybrany zbiór NIE ZAWIERAŁ sprawozdań! Wybierz ponownie właściwy plik z dyskietki ")} +
                    kLinieNieudanej.mid(3);
            boksy << kBrakSprawozdan;
            analizowane = false;
        } else if (przypadek == QStringLiteral("plik tekstowy")) {
            archiwum = s.dir.filePath(QStringLiteral("R4256101QV.zip"));
            QFile f(archiwum);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("To nie jest archiwum.\r\n");
            f.close();
            linie = nieudane + kLinieNieudanej;
            boksy << kNieudana;
            analizowane = false;
        } else if (przypadek == QStringLiteral("bez J")) {
            const fixtury::Wynik w = s.Archiwum(opis, fixtury::Usterka::BezHasla);
            archiwum = ArchiwumCzlonow(w, s.dir.path(), QStringLiteral("J"));
            QVERIFY(!archiwum.isEmpty());
            linie = QStringList{QStringLiteral("  UWAGA! Plik nie jest chroniony hasłem")} + kLinieNieudanej;
            boksy << kNieudana;
            analizowane = false;
        } else if (przypadek == QStringLiteral("PRB")) {
            opis.rodzaj = RodzajArchiwum::PRB;
            opis.jednostki[0].sprawozdania = {fixtury::Sprawozdanie{QStringLiteral("PRBN"), 0, 1, {}, QString()}};
            const fixtury::Wynik w = s.Archiwum(opis);
            QVERIFY(w.nazwa.startsWith(QLatin1String("PRB__")));
            archiwum = w.archiwum;
            linie = QStringList{QStringLiteral("  UWAGA! Plik nie jest chroniony hasłem"), jednostka,
                                QStringLiteral("  Sprawozdanie o stanie należności (BP) QV ") + kSzkola, kKoniec};
        } else if (przypadek == QStringLiteral("nazwa bezwzględna")) {
            archiwum = ArchiwumCzlonow(s.Archiwum(opis, fixtury::Usterka::BezHasla), s.dir.path(), QString(),
                                       s.dir.filePath(QStringLiteral("poza.dbf")));
            zip::Reader czytnik;
            QVERIFY(czytnik.open(archiwum));
            QVERIFY(czytnik.names().contains(s.dir.filePath(QStringLiteral("poza.dbf"))));
            linie = nieudane + kLinieNieudanej;
            boksy << kNieudana;
            analizowane = false;
        } else if (przypadek == QStringLiteral("plik .zip")) {
            archiwum = s.dir.filePath(QStringLiteral(".zip"));
            QFile f(archiwum);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("tekst");
            f.close();
            linie = nieudane + kLinieNieudanej;
            boksy << kNieudana;
            analizowane = false;
        } else {
            const bool link = przypadek == QStringLiteral("dowiązanie");
            archiwum = s.Archiwum(opis, link ? fixtury::Usterka::DowiazanieSymboliczne : fixtury::Usterka::NiebezpiecznaNazwa).archiwum;
            linie = nieudane + kLinieNieudanej;
            boksy << kNieudana;
            analizowane = false;
        }

        const QStringList przed = QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QList<int> baza = s.StanBazy();
        s.okno->KontrolujPlik(archiwum);

        const QStringList log = s.okno->LinieLogu();
        QString brak;
        QVERIFY2(WKolejnosci(log, linie, &brak), qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(brak, log.join(u'\n'))));
        for (const QString& n : nieobecne)
            QVERIFY2(!log.contains(n), qPrintable(n));
        QCOMPARE(log.last(), kKoniec);
        QCOMPARE(log.count(kKoniec), 1);
        QCOMPARE(odpowiedzi.texts(), boksy);
        QCOMPARE(zawartosc.pokazane, analizowane ? 1 : 0);
        if (przypadek == QStringLiteral("chroniony"))
            QCOMPARE(log, linie);
        // Nothing lands beside the temporary folder; the user's file in it survives; the database
        // is as it was.
        QCOMPARE(QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), przed);
        QVERIFY(QFile::exists(obcy.fileName()));
        QCOMPARE(s.StanBazy(), baza);
    }

    // The protected copy a writer left in the temporary folder is on the folder's list; chosen for
    // the control it is not deleted with the folder's files, and the analysis reads it.
    void archiveInTheTemporaryFolder_data()
    {
        testdb::addEngineRows();
    }

    void archiveInTheTemporaryFolder()
    {
        using namespace tst_archive_control;
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko s(engine);
        ScriptedResponder odpowiedzi;
        OknoZawartosci zawartosc;
        const fixtury::Wynik w = s.Archiwum(Stanowisko::Opis());
        const QString kopia = QDir(s.konfiguracja.PathTemp).filePath(w.nazwa);
        QVERIFY(ZarejestrujPlikiTymczasowe(s.konfiguracja.PathTemp, {w.nazwa}));
        QVERIFY(QFile::copy(w.archiwum, kopia));

        s.okno->KontrolujPlik(kopia);
        QVERIFY(QFile::exists(kopia));
        QVERIFY(!JestPlikiemTymczasowym(s.konfiguracja.PathTemp, w.nazwa));
        QCOMPARE(zawartosc.pokazane, 1);
        QVERIFY(s.okno->LinieLogu().contains(QStringLiteral("    Plik został rozpakowany po podaniu prawidłowego hasła")));
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // The contents window: units and names of the reports, a typed code checked against the
    // stored one letter case included, a stored code of another unit, and the typed code cleared
    // when another report is selected.
    void controlCode_data()
    {
        testdb::addEngineRows();
    }

    void controlCode()
    {
        using namespace tst_archive_control;
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko s(engine);
        ScriptedResponder odpowiedzi;

        const QString kod = GenerujKodKontrolny(QStringLiteral("24"), QStringLiteral("2"), QStringLiteral("D"), 1, 1, 1234.5);
        const QString kodObcy = GenerujKodKontrolny(QStringLiteral("24"), QStringLiteral("2"), QStringLiteral("W"), 1, 2, 10);
        QVERIFY(!kod.isEmpty() && !kodObcy.isEmpty());
        QVERIFY(ZmienWielkoscLitery(kod) != kod);
        fixtury::Opis opis = Stanowisko::Opis();
        fixtury::Jednostka& j = opis.jednostki[0];
        j.sprawozdania << fixtury::Sprawozdanie{QStringLiteral("W"), 5, 1, {}, QString()};
        j.plan << QVariantMap{{"TYPSPR", "W"}, {"PODTYP", 5}, {"VAL1", "7"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}};
        j.naglowki.insert(0, {{"STAMP", kod}, {"UWAGI", "Uwagi do Rb-27S"}});
        j.naglowki.insert(1, {{"STAMP", kodObcy}});

        QStringList nazwy, jednostki, uwagi;
        QString poZmianie;
        OknoZawartosci zawartosc([&](TfrmSpraw& okno) {
            db::MemTable& spr = *s.dane.sqlSprawozd;
            spr.First();
            okno.PokazBiezace();
            jednostki << okno.NazwaQV->text();
            uwagi << okno.memUwagi->toPlainText();
            for (; !spr.Eof(); spr.Next())
                nazwy << spr.FieldByName(QStringLiteral("NazwaFull")).AsString();
            spr.First();
            okno.eTestZn->setText(kod);
            okno.SprawdzZnacznik();
            okno.eTestZn->setText(ZmienWielkoscLitery(kod));
            okno.SprawdzZnacznik();
            okno.eTestZn->setText(kod);
            spr.Next();
            poZmianie = okno.eTestZn->text();
            okno.SprawdzZnacznik();
        });
        s.okno->KontrolujPlik(s.Archiwum(opis).archiwum);

        QCOMPARE(zawartosc.pokazane, 1);
        QCOMPARE(nazwy, (QStringList{QStringLiteral("Rb-27S"), QStringLiteral("Rb-28S Część: 7")}));
        QCOMPARE(jednostki, QStringList{kSzkola});
        QCOMPARE(uwagi, QStringList{QStringLiteral("Uwagi do Rb-27S")});
        QCOMPARE(poZmianie, QString());
        QCOMPARE(odpowiedzi.texts(),
                 (QStringList{QStringLiteral("Znacznik poprawny"),
                              QStringLiteral("Znacznik nie jest poprawny. Sprawdź, czy dokładnie przepisano znacznik (szczególnie DUŻE i "
                                             "małe litery ze znacznika na wydruku sprawozdania) i spróbuj ponownie."),
                              QStringLiteral("Błąd - nieprawidłowy znacznik (ID qv )")}));
        QString brak;
        const QStringList log = s.okno->LinieLogu();
        QVERIFY2(WKolejnosci(log,
                             {QStringLiteral(" "), QStringLiteral("Rb-27S"), QStringLiteral("      Znacznik zweryfikowany: ") + kod,
                              QStringLiteral("  "), QStringLiteral("      Znacznik nie jest poprawny. Sprawdź, czy dokładnie przepisano znacznik"),
                              QStringLiteral("      (szczególnie DUŻE i małe litery ze znacznika na wydruku sprawozdania) "),
                              QStringLiteral("      i spróbuj ponownie."), kKoniec},
                             &brak),
                 qPrintable(brak + QStringLiteral("\n") + log.join(u'\n')));
    }

    // The file choice and the saved log: a cancelled dialog is not asked again; another archive
    // is announced in the log and names the proposed log file; the log saved, "Zapisz" off, the
    // database as it was.
    void fileChoiceAndLog_data()
    {
        testdb::addEngineRows();
    }

    void fileChoiceAndLog()
    {
        using namespace tst_archive_control;
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko s(engine);
        ScriptedResponder odpowiedzi;
        OknoZawartosci zawartosc;
        const QList<int> baza = s.StanBazy();

        ScriptedFileChooser wybor;
        s.okno->WybierzPlik(false);
        QCOMPARE(wybor.count(), 1);
        QCOMPARE(wybor.asked().first().tytul, QStringLiteral("Skompresowany plik z danymi"));
        QCOMPARE(s.okno->lblPlik->text(), QStringLiteral("Nie wybrano pliku do analizy"));
        QCOMPARE(s.okno->LinieLogu().last(), QStringLiteral("===Nie wybrano pliku do analizy==="));
        QVERIFY2(s.okno->LinieLogu().first().startsWith(QStringLiteral("==== Kontrola zawartości pliku ZIP: ")), qPrintable(s.okno->LinieLogu().join(u'\n')));
        QVERIFY(!s.okno->btnZapisz->isEnabled());

        const fixtury::Wynik w = s.Archiwum(Stanowisko::Opis());
        QCOMPARE(w.nazwa, QStringLiteral("R4256101QV.ZIP"));
        wybor.queue(w.archiwum);
        s.okno->btnInnyPlik->click();
        QCOMPARE(wybor.count(), 2);
        QCOMPARE(zawartosc.pokazane, 1);
        QCOMPARE(s.okno->OstatniPlik(), w.archiwum);
        QVERIFY(s.okno->LinieLogu().contains(QStringLiteral("==================================")));
        QCOMPARE(s.okno->LinieLogu().last(), kKoniec);
        QVERIFY(s.okno->btnZapisz->isEnabled());

        const QString plik = s.dir.filePath(QStringLiteral("log.txt"));
        wybor.queue(plik);
        s.okno->btnZapisz->click();
        const ZapytanieOPlik& zapis = wybor.asked().last();
        QVERIFY(zapis.zapis);
        QCOMPARE(zapis.tytul, QStringLiteral("Zapisz Log"));
        QCOMPARE(QFileInfo(zapis.sciezka).fileName(), QStringLiteral("Info-R4256101QV"));
        QCOMPARE(zapis.rozszerzenie, QStringLiteral("txt"));
        QCOMPARE(zapis.filtr, QStringLiteral("Text (*.txt)"));
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList zapisane = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(zapisane.first(), s.okno->LinieLogu().first());
        QCOMPARE(zapisane.last(), kKoniec);
        QVERIFY(!s.okno->btnZapisz->isEnabled());
        QCOMPARE(odpowiedzi.count(), 0);
        QCOMPARE(s.StanBazy(), baza);
    }

    // "Inny plik ZIP" pressed while an analysis runs (the contents window is open) asks for the
    // file once that analysis has ended, not before.
    void requestDuringAnalysis_data()
    {
        testdb::addEngineRows();
    }

    void requestDuringAnalysis()
    {
        using namespace tst_archive_control;
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko s(engine);
        ScriptedResponder odpowiedzi;
        ScriptedFileChooser wybor;
        qsizetype wTrakcie = -1;
        OknoZawartosci zawartosc([&](TfrmSpraw&) {
            s.okno->btnInnyPlik->click();
            wTrakcie = wybor.count();
        });
        s.okno->KontrolujPlik(s.Archiwum(Stanowisko::Opis()).archiwum);
        QCOMPARE(wTrakcie, 0);
        QCOMPARE(s.okno->LinieLogu().last(), kKoniec);
        QTRY_COMPARE(wybor.count(), 1);
        const QStringList log = s.okno->LinieLogu();
        const qsizetype koniec = log.indexOf(kKoniec);
        QCOMPARE(log.mid(koniec + 1, 1), QStringList{QStringLiteral("==================================")});
        QCOMPARE(log.last(), QStringLiteral("===Nie wybrano pliku do analizy==="));
        QVERIFY(!s.okno->btnZapisz->isEnabled());
    }

    // The help button opens the window's chapter; the two-line button the page on codes that do
    // not agree.
    void helpPages()
    {
        UstawPlikPomocy(KatalogDanychProgramu() + QStringLiteral("/help"));
        TdtmKontrZip dane;
        TfrmKontrZip okno(&dane);
        okno.btnPomoc->click();
        QVERIFY(OknoPomocy());
        QCOMPARE(QFileInfo(OknoPomocy()->Przegladarka->source().toLocalFile()).fileName(), QStringLiteral("Kontrola pliku Zip.html"));
        TfrmSpraw zawartosc(&dane, [](const QString&) {});
        QCOMPARE(zawartosc.btnCoZrobic->text(), QStringLiteral("Co zrobić,\ngdy znaczniki się nie zgadzają"));
        zawartosc.btnCoZrobic->click();
        QCOMPARE(QFileInfo(OknoPomocy()->Przegladarka->source().toLocalFile()).fileName(), QStringLiteral("KorQV.html"));
        QVERIFY(OknoPomocy()->Przegladarka->toPlainText().contains(QStringLiteral("wielkie i małe litery")));
        ZakonczPomoc();
    }

    // The opener is registered for the main window's button and needs the browsing right; the
    // window asks for a file when it opens, and a cancelled dialog is not asked again.
    void opener()
    {
        using namespace tst_archive_control;
        ZarejestrujWysylke();
        QVERIFY(CzyOtwieraczZarejestrowany(QStringLiteral("OtworzKontrZip")));
        Stanowisko s(QStringLiteral("sqlite"));
        ScriptedFileChooser wybor;
        int otwarte = 0;
        QTimer zegar;
        QElapsedTimer czas;
        connect(&zegar, &QTimer::timeout, this, [&] {
            auto* okno = qobject_cast<TfrmKontrZip*>(QApplication::activeModalWidget());
            if (!okno)
                return;
            if (!czas.isValid()) {
                ++otwarte;
                czas.start();
            }
            if (czas.elapsed() > 800)
                okno->btnZamknij->click();
        });
        zegar.start(10);
        QVERIFY(!OtworzKontrZip());
        QCOMPARE(otwarte, 0);

        s.stanowisko.Baza()->exec(QStringLiteral("INSERT INTO RIGHTS (USERID, GRUPA, OPCJA, VAL1) VALUES (?, ?, ?, ?)"),
                                  {QStringLiteral("u1"), QStringLiteral("Uprawnienia"), QStringLiteral("Przeglądanie"), QStringLiteral("Tak")});
        UstawBiezacegoUzytkownika(QStringLiteral("u1"), QStringLiteral("u1"));
        const bool wynik = OtworzKontrZip();
        UstawBiezacegoUzytkownika(QString(), QString());
        QVERIFY(wynik);
        QCOMPARE(otwarte, 1);
        QCOMPARE(wybor.count(), 1);
    }
};

TERAVO_TEST_MAIN(TestArchiveControl, Widgets);
#include "tst_archive_control.moc"
