// The rule scripts shipped in data/ against the rule dictionaries of a fresh database: every rule
// has its function in exactly one script (the pending rows of the seed README in none), the three
// scripts compile, the authored rules stay after every start, and the generated part of
// definicjaQV.pas is what tools/funkcje_regul.py writes from the dictionaries.

#include "TestMain.h"
#include "TestDatabases.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/PrzygotowanieBazy.h"

#include "platform/db/connection/Connection.h"
#include "platform/script/Interpreter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kPoczatekBloku = QStringLiteral("// >>> FUNKCJE GENEROWANE (tools/funkcje_regul.py): nie poprawiać ręcznie");
const QString kKoniecBloku = QStringLiteral("// <<< KONIEC FUNKCJI GENEROWANYCH");

QString PlikDanych(const QString& nazwa)
{
    return QDir(KatalogDanychProgramu()).filePath(nazwa);
}

QString TekstPliku(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The pending rows named in the seed README: the code block after "### Pending rows".
QSet<QString> RegulyOczekujace()
{
    const QString tekst = TekstPliku(PlikDanych(QStringLiteral("seed/README.md")));
    const QRegularExpression wzor(QStringLiteral("^### Pending rows.*?^```[^\\n]*\\n(.*?)^```"),
                                  QRegularExpression::DotMatchesEverythingOption | QRegularExpression::MultilineOption);
    QSet<QString> nazwy;
    for (const QString& n : wzor.match(tekst).captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        nazwy.insert(n.toUpper());
    return nazwy;
}

// The lines between the markers of definicjaQV.pas, the markers included.
QString BlokGenerowany()
{
    const QString tekst = TekstPliku(PlikDanych(QStringLiteral("definicjaQV.pas")));
    const qsizetype od = tekst.indexOf(kPoczatekBloku);
    const qsizetype koniec = tekst.indexOf(kKoniecBloku);
    if (od < 0 || koniec < od)
        return QString();
    return tekst.mid(od, koniec + kKoniecBloku.size() - od) + QLatin1Char('\n');
}

// A fresh database as a start leaves it: created with its seed, then upgraded with the steps of
// every start; `starty` starts in a row.
void PrzygotujSwiezaBaze(db::Connection* c, int starty = 1)
{
    KontekstAktualizacji k;
    k.DB_QV = c;
    k.DBi_QV = c;
    k.JestInterbase = c->isServer();
    for (int i = 0; i < starty; ++i)
        PrzygotujBaze(k, PlikDanych(QStringLiteral("seed")), [](QString* login, QString* haslo) {
            *login = QStringLiteral("kowalski");
            *haslo = QStringLiteral("Tajne-1");
            return true;
        });
}

// FUNKCJA -> TYPSPR of every rule row of this program's dictionaries.
QMap<QString, QString> FunkcjeRegul(db::Connection* c)
{
    QMap<QString, QString> funkcje;
    QSqlQuery q = c->exec(QStringLiteral("SELECT TYPSPR, FUNKCJA FROM QVS_BLEDY UNION SELECT TYPSPR, FUNKCJA FROM QVS_BLEDYPL"));
    while (q.next())
        funkcje.insert(q.value(1).toString().trimmed().toUpper(), q.value(0).toString().trimmed());
    return funkcje;
}

std::unique_ptr<script::Interpreter> Skrypt(const QString& nazwa)
{
    auto s = std::make_unique<script::Interpreter>();
    if (!s->LoadFile(PlikDanych(nazwa)))
        return nullptr;
    s->Compile();
    return s;
}

struct Wynik {
    int kod = -1;
    QString wyjscie, bledy;
};

Wynik UruchomGenerator(const QString& baza)
{
    Wynik w;
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString narzedzie = QDir::cleanPath(PlikDanych(QStringLiteral("../tools/funkcje_regul.py")));
    if (python.isEmpty() || !QFile::exists(narzedzie)) {
        w.bledy = QStringLiteral("no python3 or no %1").arg(narzedzie);
        return w;
    }
    QProcess p;
    p.start(python, {narzedzie, baza, QStringLiteral("--dane"), KatalogDanychProgramu()});
    if (!p.waitForFinished(60000)) {
        w.bledy = QStringLiteral("the generator did not finish");
        return w;
    }
    w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    w.wyjscie = QString::fromUtf8(p.readAllStandardOutput());
    w.bledy = QString::fromUtf8(p.readAllStandardError());
    return w;
}

} // namespace

class TestRuleScripts : public QObject {
    Q_OBJECT

private slots:
    void scriptsCompile_data()
    {
        QTest::addColumn<QString>("plik");
        QTest::newRow("definicjaQV") << "definicjaQV.pas";
        QTest::newRow("definicjaTeravo") << "definicjaTeravo.pas";
        QTest::newRow("specjalneQV") << "specjalneQV.pas";
    }
    void scriptsCompile()
    {
        QFETCH(QString, plik);
        try {
            QVERIFY2(Skrypt(plik), qPrintable(plik));
        } catch (const script::CompileError& e) {
            QFAIL(qPrintable(QStringLiteral("%1:%2:%3: %4").arg(e.file()).arg(e.line()).arg(e.column()).arg(e.text())));
        }
    }

    // Every FUNKCJA of a fresh database, after two starts, has its function in exactly one of the
    // two scripts, except the pending rows, which have none; the authored rules are there.
    void everyRuleHasOneFunction_data() { testdb::addEngineRows(); }
    void everyRuleHasOneFunction()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto c = testdb::open(engine);
        PrzygotujSwiezaBaze(c.get(), 2);

        QStringList autorskie = TekstPliku(PlikDanych(QStringLiteral("seed/QVS_BLEDY.csv"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        autorskie.removeFirst();
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY WHERE FUNKCJA LIKE 'TV\\_%' ESCAPE '\\' "
                                                       "AND TYP = 'B' AND SPRAWOZDAN = 'GMPWZ'")),
                 int(autorskie.size()));

        const auto qv = Skrypt(QStringLiteral("definicjaQV.pas"));
        const auto teravo = Skrypt(QStringLiteral("definicjaTeravo.pas"));
        QVERIFY(qv && teravo);
        const QSet<QString> oczekujace = RegulyOczekujace();
        QVERIFY2(oczekujace.isEmpty(), qPrintable(QStringList(oczekujace.cbegin(), oczekujace.cend()).join(QLatin1Char(' '))));
        const QMap<QString, QString> funkcje = FunkcjeRegul(c.get());
        QStringList bledy;
        for (auto it = funkcje.cbegin(); it != funkcje.cend(); ++it) {
            const int ile = int(qv->FunctionExists(it.key())) + int(teravo->FunctionExists(it.key()));
            const int oczekiwane = oczekujace.contains(it.key()) ? 0 : 1;
            if (ile != oczekiwane)
                bledy << QStringLiteral("%1 %2: %3 functions").arg(it.value(), it.key()).arg(ile);
        }
        // The four "_PREV" rows of the fund statements come with the embedded database only.
        if (!c->isServer())
            for (const QString& n : oczekujace)
                if (!funkcje.contains(n))
                    bledy << QStringLiteral("pending %1 is no rule").arg(n);
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy.join(QLatin1String("; "))));
    }

    // The checked-in generated part equals a fresh run of the generator over a fresh database.
    void generatedPartIsCurrent()
    {
        auto c = testdb::open(QStringLiteral("sqlite"));
        PrzygotujSwiezaBaze(c.get());
        const QString baza = c->filePath();
        const Wynik w = UruchomGenerator(baza);
        QVERIFY2(w.kod == 0, qPrintable(w.bledy));
        if (w.wyjscie != BlokGenerowany()) {
            // Kept for the regeneration the README describes.
            const QString kopia = QDir::temp().filePath(QStringLiteral("teravo-reguly-%1.sqlite").arg(QCoreApplication::applicationPid()));
            QFile::remove(kopia);
            QFile::copy(baza, kopia);
            QFAIL(qPrintable(QStringLiteral("data/definicjaQV.pas is out of date: tools/funkcje_regul.py %1 --zapisz").arg(kopia)));
        }
    }

    // A rule the generator cannot write stops it with the row named.
    void generatorStopsOnUnknownRule_data()
    {
        QTest::addColumn<QString>("typspr");
        QTest::addColumn<QString>("wyrazenie");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("unknown form") << "Z" << "E<E1*2" << "nieznana postać wyrażenia";
        QTest::newRow("not a column") << "Z" << "E=E1+NIEMA" << "pole NIEMA nie jest kolumną QVZ2";
        QTest::newRow("not a column of QVD2") << "P" << "U1=Suma(D,031,NIEMA)" << "pole NIEMA nie jest kolumną QVD2";
        QTest::newRow("set-based type") << "D" << "R1>=0" << "reguła typu D bez funkcji pisanej ręcznie";
    }
    void generatorStopsOnUnknownRule()
    {
        QFETCH(QString, typspr);
        QFETCH(QString, wyrazenie);
        QFETCH(QString, komunikat);
        auto c = testdb::open(QStringLiteral("sqlite"));
        const QString kolumny = QStringLiteral("(TYPSPR VARCHAR(4), POLE VARCHAR(15), KOLEJN INTEGER, FUNKCJA VARCHAR(24), WYRAZENIE VARCHAR(120))");
        c->exec(QStringLiteral("CREATE TABLE QVS_BLEDY ") + kolumny);
        c->exec(QStringLiteral("CREATE TABLE QVS_BLEDYPL ") + kolumny);
        c->exec(QStringLiteral("CREATE TABLE QVZ2 (E NUMERIC(15,2), E1 NUMERIC(15,2))"));
        c->exec(QStringLiteral("CREATE TABLE QVP2 (U1 NUMERIC(15,2))"));
        c->exec(QStringLiteral("CREATE TABLE QVD2 (R11R NUMERIC(15,2))"));
        c->exec(QStringLiteral("INSERT INTO QVS_BLEDY VALUES ('Z', 'E', 10, 'Z_DOBRA', 'E>=0')"));
        c->exec(QStringLiteral("INSERT INTO QVS_BLEDY VALUES (?, 'E', 20, 'ZLA_REGULA', ?)"), {typspr, wyrazenie});
        const Wynik w = UruchomGenerator(c->filePath());
        QCOMPARE(w.kod, 1);
        QVERIFY2(w.bledy.contains(komunikat) && w.bledy.contains(QStringLiteral("ZLA_REGULA")) && w.bledy.contains(wyrazenie),
                 qPrintable(w.bledy));
        QVERIFY(w.wyjscie.isEmpty());
    }
};

TERAVO_TEST_MAIN(TestRuleScripts, Widgets);
#include "tst_rule_scripts.moc"
