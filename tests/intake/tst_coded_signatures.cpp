// Real signatures of coded packages, made by the xmlsec1 program with test authorities, read by the
// importer with the verifier the wizard wires to it, in both storage modes: enveloped ones of a
// report and what breaks them, detached ".xades" files and what they may reference, and the
// wizard's load of a signed report (approval date, stored signature) beside an unverified one.

#include "TestMain.h"
#include "NadzorPliku.h"
#include "PlikiTestowe.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "RejestrTestowy.h"
#include "StanowiskoKreatora.h"
#include "StanowiskoPaczek.h"

#include "intake/import/dtmUnArchQV.h"
#include "intake/wizard/WeryfikacjaPodpisowPaczki.h"
#include "intake/wizard/fmDyskWizQV.h"

#include "framework/store/KonfiguracjaSzkieletu.h"
#include "reports/income_expenditure/RejestracjaDochodowWydatkow.h"

#include "core/ui/WizardNotebook.h"

#include "platform/db/connection/Connection.h"
#include "platform/sign/XmlSignature.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace podpisy_kodowane_testy {

using fixtury::CentrumTestowe;
using fixtury::JednostkaKodowana;
using fixtury::PaczkaKodowana;
using fixtury::RaportKodowany;

const QString kNazwa = stanowisko_paczek::NazwaPaczki();
const fixtury::Pola kDochod{{"Dzial", "801"}, {"Rozdzial", "80101"}, {"Paragraf", "083"}, {"P4", "0"}, {"PL", "1234,56"}, {"DW", "10.5"}};

using pliki_testowe::Czytaj;
using pliki_testowe::Zapisz;

// One unit's Rb-27s "R1" with one position; signed by `podpisy` (templates for the centre's
// certificate when a digest is given).
PaczkaKodowana Paczka(const QString& regon, const QList<fixtury::PodpisKodowany>& podpisy = {}, const QByteArray& skrot = {},
                      const QString& kwota = QStringLiteral("1234,56"), const QString& id = QStringLiteral("R1"))
{
    RaportKodowany r;
    r.id = id;
    fixtury::Pola pozycja = kDochod;
    pozycja[4].second = kwota;
    r.pozycje = {pozycja};
    JednostkaKodowana j;
    j.regon = regon;
    j.raporty = {r};
    j.podpisy = podpisy;
    j.skrotCertyfikatu = skrot;
    PaczkaKodowana p;
    p.jednostki = {j};
    return p;
}

// Writes the package and signs its templates: its bytes as the sender sends them.
QByteArray Podpisana(const PaczkaKodowana& p, const QString& sciezka, const CentrumTestowe& centrum)
{
    fixtury::ZapiszPaczkeKodowana(p, sciezka);
    fixtury::PodpiszSzablony(sciezka, centrum);
    return Czytaj(sciezka);
}

// The rows of a query, columns joined by "/"; a date (also one a database hands back as text or
// with a time) as its day, an empty value as "-".
QStringList Wiersze(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    static const QRegularExpression dzien(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d"));
    QStringList out;
    QSqlQuery q = baza->exec(sql, wartosci);
    while (q.next()) {
        QStringList w;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            const int typ = v.typeId();
            QString t = v.toString().trimmed();
            if (typ == QMetaType::QDate || typ == QMetaType::QDateTime || dzien.match(t).hasMatch())
                t = v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : t.left(10);
            w << (v.isNull() || t.isEmpty() ? QStringLiteral("-") : t);
        }
        out << w.join(u'/');
    }
    return out;
}

// A workstation with the importer as the wizard sets it up.
struct Stanowisko : stanowisko_paczek::Stanowisko {
    explicit Stanowisko(const QString& engine) : stanowisko_paczek::Stanowisko(engine) { UstawWeryfikacje(imp); }
    QStringList Wiersze(const QString& sql) const { return podpisy_kodowane_testy::Wiersze(Bufor(), sql, {Moj()}); }
};

// The signature rows of the slice: qualified / day / signer / role / XML row's element / its
// TYPPODPISU / its CZY_EPODPISANE, in order.
const char* const kPodpisy =
    "SELECT p.CZY_KWALIFIKOWANY, p.DATA_WAZNOSCI, p.PODPISUJACY, p.ROLA, x.XMLELEMENTID, x.TYPPODPISU, "
    "x.CZY_EPODPISANE FROM BUF_QVSPRAWOZDEPODPIS p JOIN BUF_QVSPRAWOZDXML x ON x.ID_SPRAWXML = p.ID_SPRAWXML "
    "AND x.IDSPRAW = p.IDSPRAW WHERE p.BUF_ID = ? ORDER BY p.ID_EPODPIS";

class TestCodedSignatures : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;
    QTemporaryDir m_pki;
    CentrumTestowe m_zaufane, m_obce;
    QString m_czas;  // the signing time: within the certificates, and not today
    QString m_dzien;

    QList<fixtury::PodpisKodowany> Podpis(const QString& uri) const
    {
        return {{uri, m_czas, QStringLiteral("Jan Kowalski"), QStringLiteral("Główny księgowy")}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw() && m_pki.isValid());
        ZarejestrujDochodyWydatki();
        m_zaufane = fixtury::UtworzCentrumTestowe(m_pki.path(), QStringLiteral("zaufane"), QStringLiteral("Jan Kowalski"));
        m_obce = fixtury::UtworzCentrumTestowe(m_pki.path(), QStringLiteral("obce"), QStringLiteral("Jan Kowalski"));
        const QDateTime czas(QDate::currentDate().addDays(30), QTime(12, 0), QTimeZone::utc());
        m_czas = czas.toString(Qt::ISODate);
        m_dzien = czas.date().toString(Qt::ISODate);
        // The program's trust setting names the test's own authority only.
        qputenv("WENDRAL_WININI", QFile::encodeName(m_pki.filePath(QStringLiteral("win.ini"))));
        Zapisz(m_pki.filePath(QStringLiteral("podpis.ini")), "[Weryfikacja]\r\nZaufane=" + QFile::encodeName(m_zaufane.ca) + "\r\n");
        QCOMPARE(sign::trustSetting(), m_zaufane.ca);
    }

    // An enveloped signature of a report: verified, it is qualified with its signing day and the
    // signer's details that follow it; what breaks it leaves it stored but not qualified.
    void enveloped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QByteArray>("z");  // replaced after signing
        QTest::addColumn<QByteArray>("na");
        QTest::addColumn<bool>("obcy");
        QTest::addColumn<QString>("kwalifikowany");
        struct Przypadek {
            const char* nazwa;
            QByteArray z, na;
            bool obcy;
            const char* kwalifikowany;
        };
        const Przypadek przypadki[] = {
            {"podpisany", {}, {}, false, "1"},
            {"kwota zmieniona po podpisaniu", "1234,56", "1234,57", false, "0"},
            {"klucz innego wystawcy", {}, {}, true, "0"},
            {"zdublowany Id", "</Sprawozdania>", "<Inny Id=\"R1\"/></Sprawozdania>", false, "0"},
            // A signature element the reader passes over still counts among the document's.
            {"inny podpis przed jednostkami", "<Jednostki>", "<ds:Signature Id=\"Paczka\"/><Jednostki>", false, "1"},
        };
        for (const char* engine : {"sqlite", "firebird"})
            for (const Przypadek& p : przypadki)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(engine), QLatin1String(p.nazwa))))
                    << QString::fromLatin1(engine) << p.z << p.na << p.obcy << QString::fromLatin1(p.kwalifikowany);
    }
    void enveloped()
    {
        QFETCH(QString, engine);
        QFETCH(QByteArray, z);
        QFETCH(QByteArray, na);
        QFETCH(bool, obcy);
        QFETCH(QString, kwalifikowany);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        const CentrumTestowe& centrum = obcy ? m_obce : m_zaufane;
        QByteArray tresc = Podpisana(Paczka(QStringLiteral("123456789"), Podpis(QStringLiteral("#R1")), centrum.skrot), st.Sciezka(kNazwa), centrum);
        if (!z.isEmpty()) {
            QCOMPARE(tresc.count(z), 1);
            tresc.replace(z, na);
            Zapisz(st.Sciezka(kNazwa), tresc);
        }
        QVERIFY(st.imp.ImportujPaczke(kNazwa, st.dir.path()));
        QCOMPARE(st.odpowiedzi.count(), 0);
        QCOMPARE(st.Wiersze(QString::fromLatin1(kPodpisy)),
                 QStringList{QStringLiteral("%1/%2/Jan Kowalski/Główny księgowy/R1/0/1").arg(kwalifikowany, m_dzien)});
        // The report's XML row is the signed one; the row of a duplicate keeps its own text.
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT x.XMLELEMENTID, x.CZY_EPODPISANE FROM BUF_QVSPRAWOZDXML x JOIN BUF_QVSPRAWOZD h "
                                           "ON h.IDSPRAW = x.IDSPRAW WHERE x.BUF_ID = ? ORDER BY x.ID_SPRAWXML")),
                 z.startsWith("</") ? (QStringList{QStringLiteral("R1/1"), QStringLiteral("R1/0")}) : QStringList{QStringLiteral("R1/1")});
        QCOMPARE(st.Wiersze(QStringLiteral("SELECT COUNT(*) FROM BUF_QVD2 WHERE BUF_ID = ?")), QStringList{QStringLiteral("1")});
    }

    // Two signed reports, the second changed after signing: each signature is checked as itself.
    void twoReports_data() { testdb::addEngineRows(); }
    void twoReports()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        PaczkaKodowana p = Paczka(QStringLiteral("123456789"), Podpis(QStringLiteral("#R1")) + Podpis(QStringLiteral("#R2")), m_zaufane.skrot);
        RaportKodowany r2 = p.jednostki[0].raporty[0];
        r2.element = QStringLiteral("Rb-28s");
        r2.id = QStringLiteral("R2");
        r2.pozycje = {{{"Dzial", "801"}, {"Rozdzial", "80101"}, {"Paragraf", "421"}, {"P4", "0"}, {"PL", "77,00"}, {"WW", "77,00"}}};
        p.jednostki[0].raporty << r2;
        QByteArray tresc = Podpisana(p, st.Sciezka(kNazwa), m_zaufane);
        QCOMPARE(tresc.count("77,00"), 2);
        Zapisz(st.Sciezka(kNazwa), tresc.replace("77,00", "78,00"));
        QVERIFY(st.imp.ImportujPaczke(kNazwa, st.dir.path()));
        const QString wiersz = QStringLiteral("%1/") + m_dzien + QStringLiteral("/Jan Kowalski/Główny księgowy/%2/0/1");
        QCOMPARE(st.Wiersze(QString::fromLatin1(kPodpisy)), (QStringList{wiersz.arg("1", "R1"), wiersz.arg("0", "R2")}));
    }

    // A ".xades" file beside the package: referencing the package by its name it verifies and
    // keeps the package's text; one that references another file or a web address is stored
    // unverified, and neither that file nor the address is ever opened.
    void detached_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("odwolanie");
        QTest::addColumn<QString>("kwalifikowany");
        for (const char* engine : {"sqlite", "firebird"}) {
            const QString e = QString::fromLatin1(engine);
            QTest::newRow(qPrintable(e + QStringLiteral(": paczka"))) << e << kNazwa << "1";
            QTest::newRow(qPrintable(e + QStringLiteral(": ../inny.xml"))) << e << QStringLiteral("../inny.xml") << "0";
            QTest::newRow(qPrintable(e + QStringLiteral(": http"))) << e << QStringLiteral("http") << "0";
        }
    }
    void detached()
    {
        QFETCH(QString, engine);
        QFETCH(QString, odwolanie);
        QFETCH(QString, kwalifikowany);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        QVERIFY(QDir(st.dir.path()).mkdir(QStringLiteral("pakiety")));
        const QString katalog = st.Sciezka(QStringLiteral("pakiety"));
        const QString paczka = fixtury::ZapiszPaczkeKodowana(Paczka(QStringLiteral("123456789")), QDir(katalog).filePath(kNazwa));
        const QString inny = st.Sciezka(QStringLiteral("inny.xml"));
        QVERIFY(QFile::copy(paczka, inny));
        const QString xades = paczka + QStringLiteral(".xades");
        QTcpServer serwer;
        QVERIFY(serwer.listen(QHostAddress::LocalHost));
        // A genuine signature of whatever it references (the web address replaces the package's
        // name after signing: nothing may fetch it, so nothing signs it).
        Zapisz(xades, fixtury::TrescXades(Podpis(odwolanie == QLatin1String("http") ? kNazwa : odwolanie), m_zaufane.skrot));
        fixtury::PodpiszSzablony(xades, m_zaufane);
        QString zapisane = odwolanie;
        if (odwolanie == QLatin1String("http")) {
            zapisane = QStringLiteral("http://127.0.0.1:%1/").arg(serwer.serverPort());
            Zapisz(xades, Czytaj(xades).replace("URI=\"" + kNazwa.toUtf8() + '"', "URI=\"" + zapisane.toUtf8() + '"'));
        }
        const NadzorPliku obserwator(inny);
        const QString biezacy = QDir::currentPath();
        QVERIFY(QDir::setCurrent(katalog));  // where a relative reference would be looked for
        const bool wczytana = st.imp.ImportujPaczke(kNazwa, katalog);
        QDir::setCurrent(biezacy);
        QVERIFY(wczytana);

        QCOMPARE(st.Wiersze(QString::fromLatin1(kPodpisy)), QStringList{QStringLiteral("%1/%2/-/-/%3/1/1").arg(kwalifikowany, m_dzien, zapisane)});
        // The package's text exactly as in the file.
        QSqlQuery q = st.Bufor()->exec(QStringLiteral("SELECT x.WYEKSPORTOWANY_XML FROM BUF_QVSPRAWOZDXML x JOIN BUF_QVSPRAWOZD h "
                                                      "ON h.IDSPRAW = x.IDSPRAW WHERE x.BUF_ID = ? AND x.TYPPODPISU = 1"),
                                       {st.Moj()});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString::fromUtf8(Czytaj(paczka)));
        QVERIFY(!q.next());
        q.finish();
        QVERIFY(!obserwator.Otwarty());
        QVERIFY(!serwer.waitForNewConnection(200));
    }

    // Through the wizard: a ZIP of two units' signed packages, the second changed after signing.
    // The verified report is loaded approved on its signing day with its signature qualified; the
    // other is loaded open, its signature stored unqualified.
    void wizardLoad_data() { testdb::addEngineRows(); }
    void wizardLoad()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        stanowisko_kreatora::Stanowisko k(engine);

        fixtury::Opis o;
        o.rok = QStringLiteral("11");
        o.okres = QStringLiteral("1");
        o.jednaJednostka = false;
        for (int id : {7, 8}) {
            fixtury::Jednostka j;
            j.idQv = id;
            j.regon = QStringLiteral("12345678%1").arg(id);
            j.regon2 = QStringLiteral("0000%1").arg(id);
            j.nazwa = QStringLiteral("Przedszkole nr %1").arg(id);
            o.jednostki << j;
        }
        fixtury::WypelnijRejestry(o, k.Baza());
        QByteArray pakiety[2];
        for (int i : {0, 1}) {
            const fixtury::Jednostka& j = o.jednostki[i];
            const QString id = QStringLiteral("R%1").arg(j.idQv);
            pakiety[i] = Podpisana(Paczka(j.regon + j.regon2, Podpis(u'#' + id), m_zaufane.skrot, QStringLiteral("1234,56"), id),
                                   k.dir.filePath(id + QStringLiteral(".xml")), m_zaufane);
        }
        pakiety[1].replace("1234,56", "1234,57");
        const QString folder = k.dir.filePath(QStringLiteral("kodowane"));
        QDir().mkpath(folder);
        const QString plik = QDir(folder).filePath(fixtury::NazwaPaczkiXml(o, fixtury::PaczkaXml(), true));
        zip::Writer zapis(plik);
        QVERIFY(zapis.add(QStringLiteral("a.xml"), pakiety[0]));
        QVERIFY(zapis.add(QStringLiteral("b.xml"), pakiety[1]));
        QVERIFY(zapis.commit());

        {
            using S = TfrmDyskWizQV::Strona;
            auto forma = std::make_unique<TfrmDyskWizQV>();
            frmDyskWizQV = forma.get();
            QVERIFY(forma->WybierzPlik(plik));
            QVERIFY(forma->btnNext->isEnabled());
            forma->btnNext->click();
            QCOMPARE(forma->wzrdImport->currentIndex(), int(S::Dopasowanie));
            QCOMPARE(Wiersze(forma->Modul().DBi_QV(),
                             QStringLiteral("SELECT ID_QV, DATAZAK FROM BUF_QVSPRAWOZD WHERE BUF_ID = ? ORDER BY ID_QV DESC"),
                             {forma->Modul().BufId()}),
                     (QStringList{QStringLiteral("-1/") + m_dzien, QStringLiteral("-2/-")}));
            forma->btnNext->click();
            QCOMPARE(forma->wzrdImport->currentIndex(), int(S::Sprawozdania));
            forma->rbWszystkie->setChecked(true);
            forma->btnNext->click();
            k.odpowiedzi.clear();
            forma->btnNext->click();
            QVERIFY2(k.odpowiedzi.texts().contains(QStringLiteral("Wczytywanie zakończone")), qPrintable(k.odpowiedzi.texts().join(u'|')));
            forma.reset();
            frmDyskWizQV = nullptr;
        }
        UstawKonfiguracjeSzkieletu(nullptr);

        QCOMPARE(Wiersze(k.Baza(),
                         QStringLiteral("SELECT h.ID_QV, h.ZRODLODAN, h.DATAZAK, p.CZY_KWALIFIKOWANY, p.DATA_WAZNOSCI, p.PODPISUJACY "
                                        "FROM QVSPRAWOZD h JOIN QVSPRAWOZDEPODPIS p ON p.IDSPRAW = h.IDSPRAW ORDER BY h.ID_QV"),
                         {}),
                 (QStringList{QStringLiteral("7/X/%1/1/%1/Jan Kowalski").arg(m_dzien), QStringLiteral("8/X/-/0/%1/Jan Kowalski").arg(m_dzien)}));
    }
};

TERAVO_TEST_MAIN(TestCodedSignatures, Widgets);

} // namespace podpisy_kodowane_testy
#include "tst_coded_signatures.moc"
