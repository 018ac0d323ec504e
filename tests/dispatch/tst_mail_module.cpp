// The e-mail module of the shipment on both engines, against a real SMTP server on 127.0.0.1 with
// STARTTLS (its certificate trusted through the CA file of the program INI): the settings of
// PARAMS, the default recipient of ODBIORCA, the password kept in the user's credentials (never
// PARAMS.POSTPASS), the masked prompt when none is kept, no password in any log, and a failed send
// told to the clerk in a sentence naming the server.

#include "TestMain.h"
#include "LogCapture.h"
#include "MagazynPoswiadczen.h"
#include "SerwerSmtpTestowy.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "core/services/Konfiguracja.h"
#include "core/ui/AskDlg.h"
#include "core/ui/FrmParam.h"
#include "core/users/Poswiadczenia.h"
#include "dispatch/mail/dmPoczta.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "platform/db/connection/Connection.h"
#include "platform/ini/IniFile.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace tst_mail_module {

const QString Konto = QStringLiteral("gmina01");
const QString Haslo = QStringLiteral("Poczta-Tajna-2024");
const QString Wabik = QStringLiteral("Haslo-z-POSTPASS");
const QString Temat = QStringLiteral("R4256101QV.ZIP - TessarynSystem");
const QString Tresc = QStringLiteral("Pliki z danymi ze sprawozdań kwartalnych");

// What the password prompt showed, and how it was answered.
struct Pytanie {
    int ile = 0;
    QString tytul, etykieta;
    bool maskowane = false;
};

// Answers every prompt of AskValue while it lives: with the text, or Cancel when odpowiedz is null.
class Podpowiadacz {
public:
    explicit Podpowiadacz(std::optional<QString> odpowiedz) : m_odpowiedz(std::move(odpowiedz))
    {
        QObject::connect(&m_zegar, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<TAskDlg*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            ++pytanie.ile;
            pytanie.tytul = dlg->windowTitle();
            pytanie.etykieta = dlg->Prompt()->text();
            pytanie.maskowane = dlg->Edit()->echoMode() == QLineEdit::Password;
            if (m_odpowiedz) {
                dlg->Edit()->setText(*m_odpowiedz);
                dlg->accept();
            } else {
                dlg->reject();
            }
        });
        m_zegar.start(20);
    }
    Pytanie pytanie;

private:
    std::optional<QString> m_odpowiedz;
    QTimer m_zegar;
};

// A workstation: the program's database with one PARAMS row (mail on, the test server, the
// account, a decoy in POSTPASS) and the default recipient, the configuration whose INI names the
// kept mail password and the mail server's CA file (when given), and a fresh credentials file.
struct Stanowisko {
    QTemporaryDir dir;
    TKonfiguracja konfiguracja;
    std::unique_ptr<TdtmMainQV> modul;

    Stanowisko(const QString& engine, int port, const QString& plikCA, const QString& mailAdr = QStringLiteral("gmina@example.org"),
               const QString& odbiorca = QStringLiteral("rio@example.org"), const QString& isPost = QStringLiteral("T"))
    {
        qputenv("WENDRAL_WININI", dir.filePath(QStringLiteral("win.ini")).toUtf8());
        konfiguracja.PlikIni = dir.filePath(QStringLiteral("teravo.ini"));
        if (!plikCA.isEmpty())
            ini::writeString(konfiguracja.PlikIni, QStringLiteral("configQV"), QStringLiteral("PocztaCA"), plikCA);
        UstawKonfiguracjeSzkieletu(&konfiguracja);
        modul = ModulNaKopiiBazy(engine);
        db::Connection* c = modul->DB_QV();
        c->exec(QStringLiteral("ALTER TABLE PARAMS ADD POSTPASS VARCHAR(128)"));
        testdb::insertRow(c, QStringLiteral("PARAMS"),
                          {QStringLiteral("IsPost"), QStringLiteral("SMTP"), QStringLiteral("SMTPport"), QStringLiteral("UserId"),
                           QStringLiteral("MailAdr"), QStringLiteral("POSTPASS")},
                          {isPost, QStringLiteral("127.0.0.1"), QString::number(port), Konto, mailAdr, Wabik});
        if (!odbiorca.isEmpty())
            testdb::insertRow(c, QStringLiteral("ODBIORCA"), {QStringLiteral("EMAIL")}, {odbiorca});
    }
    ~Stanowisko()
    {
        ZwolnijModulPoczta();
        ZapiszHasloSerwera(TFrmParam::KluczHaslaPoczty(konfiguracja.PlikIni), QString());
        UstawKonfiguracjeSzkieletu(nullptr);
        dtmMainQV = nullptr;
        modul.reset();
        TdtmMainQV::UstalTrybInterbase(QString());
        qunsetenv("WENDRAL_WININI");
    }
    bool ZapamietajHaslo(const QString& haslo)
    {
        return ZapiszHasloSerwera(TFrmParam::KluczHaslaPoczty(konfiguracja.PlikIni), haslo);
    }
    QString Plik(const QString& nazwa, const QByteArray& dane)
    {
        QFile f(dir.filePath(nazwa));
        f.open(QIODevice::WriteOnly);
        f.write(dane);
        return f.fileName();
    }
};

QByteArray Bajty(int n, int ziarno)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 13 + ziarno * 7 + i / 251) & 0xFF);
    return b;
}

QByteArray Zalacznik(const QJsonObject& w, int i)
{
    return QByteArray::fromBase64(w.value(QStringLiteral("attachments")).toArray().at(i).toObject().value(QStringLiteral("data")).toString().toLatin1());
}

QString NazwaZalacznika(const QJsonObject& w, int i)
{
    return w.value(QStringLiteral("attachments")).toArray().at(i).toObject().value(QStringLiteral("name")).toString();
}

QStringList Odbiorcy(const QJsonObject& w)
{
    QStringList l;
    for (const QJsonValue& v : w.value(QStringLiteral("rcpt")).toArray())
        l << v.toString();
    return l;
}

QString Tekst(const QJsonObject& o, const char* klucz)
{
    return o.value(QLatin1String(klucz)).toString();
}

} // namespace tst_mail_module

using namespace tst_mail_module;

class TestMailModule : public QObject {
    Q_OBJECT

    // The test server's certificate: a login goes only over TLS.
    serwer_smtp::Certyfikat m_cert;

private slots:
    void initTestCase()
    {
        testkeyring::BezMagazynuPozaSesja();
        QVERIFY(m_cert.Utworz());
    }

    // The kept password, the account of PARAMS and the default recipient: one session with AUTH
    // LOGIN, the attachment byte-identical with subject, body and mailer; no prompt, no box, and
    // neither the password nor the decoy of POSTPASS in the log.
    void storedPassword_data() { testdb::addEngineRows(); }
    void storedPassword()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        serwer_smtp::Serwer serwer(QStringLiteral("offered"), Konto, Haslo, &m_cert);
        QVERIFY2(serwer.Gotowy(), qPrintable(serwer.Blad()));
        tst_mail_module::Stanowisko st(engine, serwer.Port(), m_cert.cert());
        QVERIFY(st.ZapamietajHaslo(Haslo));
        LogCapture log;
        Podpowiadacz podpowiadacz(QStringLiteral("nie-to"));
        const QByteArray dane = Bajty(20000, 3);
        const QString plik = st.Plik(QStringLiteral("R4256101QV.ZIP"), dane);

        QVERIFY(UtworzModulPoczta());
        QCOMPARE(dtmPoczta->objectName(), QStringLiteral("dmPoczta"));
        QCOMPARE(dtmPoczta->AdresOdbiorcy(), QStringLiteral("rio@example.org"));
        QVERIFY(dtmPoczta->UstawPoczte());
        QVERIFY(dtmPoczta->WyslijPlik(plik, Temat, {Tresc}, QString()));
        QCOMPARE(podpowiadacz.pytanie.ile, 0);
        QCOMPARE(log.boxes().count(), 0);

        const QList<QJsonObject> logowania = serwer.Logowania();
        QCOMPARE(logowania.size(), 1);
        QCOMPARE(Tekst(logowania[0], "mechanism"), QStringLiteral("LOGIN"));
        QCOMPARE(Tekst(logowania[0], "login"), Konto);
        QVERIFY(logowania[0].value(QStringLiteral("ok")).toBool());
        const QList<QJsonObject> w = serwer.Wiadomosci();
        QCOMPARE(w.size(), 1);
        QCOMPARE(Tekst(w[0], "subject"), Temat);
        QCOMPARE(Tekst(w[0], "body"), Tresc);
        QCOMPARE(Tekst(w[0], "x_mailer"), QStringLiteral("Teravo"));
        QCOMPARE(Tekst(w[0], "mail_from"), QStringLiteral("gmina@example.org"));
        QCOMPARE(Tekst(w[0], "from_addr"), QStringLiteral("gmina@example.org"));
        QCOMPARE(Tekst(w[0], "from_name"), QStringLiteral("gmina@example.org"));
        QCOMPARE(Odbiorcy(w[0]), QStringList{QStringLiteral("rio@example.org")});
        QCOMPARE(w[0].value(QStringLiteral("attachments")).toArray().size(), 1);
        QCOMPARE(NazwaZalacznika(w[0], 0), QStringLiteral("R4256101QV.ZIP"));
        QCOMPARE(Zalacznik(w[0], 0), dane);
        QVERIFY(!log.log().contains(Haslo));
        QVERIFY(!log.log().contains(Wabik));
        QVERIFY(ZwolnijModulPoczta());
        QVERIFY(!dtmPoczta);
    }

    // Five files in one message, in list order, to the recipients given (not the default one); a
    // MailAdr without "@" is only the display name. The server lists AUTH without LOGIN, so the
    // message goes without authentication.
    void fiveFiles_data() { testdb::addEngineRows(); }
    void fiveFiles()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        serwer_smtp::Serwer serwer(QStringLiteral("nologin"), Konto, Haslo, &m_cert);
        QVERIFY2(serwer.Gotowy(), qPrintable(serwer.Blad()));
        tst_mail_module::Stanowisko st(engine, serwer.Port(), m_cert.cert(), QStringLiteral("Urząd Gminy"));
        QVERIFY(st.ZapamietajHaslo(Haslo));
        QStringList pliki;
        QList<QByteArray> dane;
        for (const QString& nazwa : {QStringLiteral("Z4256101.DBF"), QStringLiteral("N4256101.DBF"), QStringLiteral("A4256101.DBF"),
                                     QStringLiteral("1.DBF"), QStringLiteral("pozycje.DBT")}) {
            dane << Bajty(700 + pliki.size() * 311, pliki.size());
            pliki << st.Plik(nazwa, dane.last());
        }
        QVERIFY(UtworzModulPoczta());
        QVERIFY(dtmPoczta->UstawPoczte());
        QVERIFY(dtmPoczta->WyslijPliki(pliki, QStringLiteral("Sprawozdania PRBZ i PRBN - pliki DBF"), {Tresc, QStringLiteral("Druga")},
                                      QStringLiteral("a@example.org; b@example.org")));
        QCOMPARE(serwer.Logowania().size(), 0);
        const QList<QJsonObject> w = serwer.Wiadomosci();
        QCOMPARE(w.size(), 1);
        QCOMPARE(Odbiorcy(w[0]), (QStringList{QStringLiteral("a@example.org"), QStringLiteral("b@example.org")}));
        // The null reverse path, as the server writes it.
        QCOMPARE(Tekst(w[0], "mail_from"), QStringLiteral("<>"));
        QCOMPARE(Tekst(w[0], "from_addr"), QString());
        QCOMPARE(Tekst(w[0], "from_name"), QStringLiteral("Urząd Gminy"));
        QCOMPARE(Tekst(w[0], "body"), Tresc + QStringLiteral("\r\nDruga"));
        QCOMPARE(w[0].value(QStringLiteral("attachments")).toArray().size(), 5);
        for (int i = 0; i < pliki.size(); ++i) {
            QCOMPARE(NazwaZalacznika(w[0], i), QFileInfo(pliki[i]).fileName());
            QCOMPARE(Zalacznik(w[0], i), dane[i]);
        }
    }

    // No kept password: the masked prompt asks, and its answer is the password (the decoy of
    // POSTPASS is not used); Cancel stops with the user told, and nothing connects.
    void prompt_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("anuluj");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s answered", e) << QString::fromLatin1(e) << false;
            QTest::addRow("%s cancelled", e) << QString::fromLatin1(e) << true;
        }
    }
    void prompt()
    {
        QFETCH(QString, engine);
        QFETCH(bool, anuluj);
        TESTDB_SKIP_UNAVAILABLE(engine);
        serwer_smtp::Serwer serwer(QStringLiteral("offered"), Konto, Haslo, &m_cert);
        QVERIFY2(serwer.Gotowy(), qPrintable(serwer.Blad()));
        tst_mail_module::Stanowisko st(engine, serwer.Port(), m_cert.cert());
        LogCapture log;
        Podpowiadacz podpowiadacz(anuluj ? std::nullopt : std::optional<QString>(Haslo));
        const QString plik = st.Plik(QStringLiteral("R4256101QV.ZIP"), Bajty(100, 1));
        QVERIFY(UtworzModulPoczta());
        QCOMPARE(dtmPoczta->UstawPoczte(), !anuluj);
        QCOMPARE(podpowiadacz.pytanie.ile, 1);
        QCOMPARE(podpowiadacz.pytanie.tytul, QStringLiteral("Hasło pocztowe"));
        QCOMPARE(podpowiadacz.pytanie.etykieta, QStringLiteral("Podaj hasło skrzynki pocztowej"));
        QVERIFY(podpowiadacz.pytanie.maskowane);
        if (anuluj) {
            QCOMPARE(log.boxes().texts(), QStringList{TdtmPoczta::KomunikatBrakHasla()});
            QVERIFY(!dtmPoczta->WyslijPlik(plik, Temat, {Tresc}, QString()));
            QCOMPARE(serwer.Zdarzenia().size(), 0);
            return;
        }
        QCOMPARE(log.boxes().count(), 0);
        QVERIFY(dtmPoczta->WyslijPlik(plik, Temat, {Tresc}, QString()));
        QCOMPARE(serwer.Logowania().size(), 1);
        QVERIFY(serwer.Logowania()[0].value(QStringLiteral("ok")).toBool());
        QCOMPARE(serwer.Wiadomosci().size(), 1);
        QVERIFY(!log.log().contains(Haslo));
    }

    // Mail switched off: false, the user told so, no prompt.
    void mailOff_data() { testdb::addEngineRows(); }
    void mailOff()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_mail_module::Stanowisko st(engine, 9, QString(), QStringLiteral("gmina@example.org"), QStringLiteral("rio@example.org"),
                                       QStringLiteral("N"));
        LogCapture log;
        Podpowiadacz podpowiadacz(Haslo);
        QVERIFY(UtworzModulPoczta());
        QVERIFY(!dtmPoczta->UstawPoczte());
        QCOMPARE(podpowiadacz.pytanie.ile, 0);
        QCOMPARE(log.boxes().texts(), QStringList{TdtmPoczta::KomunikatPocztaWylaczona()});
    }

    // A refused password gives false; the clerk is told, the cause goes to the log, the password
    // does not.
    void wrongPassword_data() { testdb::addEngineRows(); }
    void wrongPassword()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        serwer_smtp::Serwer serwer(QStringLiteral("offered"), Konto, Haslo, &m_cert);
        QVERIFY2(serwer.Gotowy(), qPrintable(serwer.Blad()));
        tst_mail_module::Stanowisko st(engine, serwer.Port(), m_cert.cert());
        const QString zle = QStringLiteral("Zle-Haslo-77");
        QVERIFY(st.ZapamietajHaslo(zle));
        LogCapture log;
        const QString plik = st.Plik(QStringLiteral("R4256101QV.ZIP"), Bajty(100, 1));
        QVERIFY(UtworzModulPoczta());
        QVERIFY(dtmPoczta->UstawPoczte());
        QVERIFY(!dtmPoczta->WyslijPlik(plik, Temat, {Tresc}, QString()));
        QCOMPARE(log.boxes().texts(), QStringList{QStringLiteral("Serwer poczty odrzucił nazwę konta lub hasło: 127.0.0.1")});
        QCOMPARE(serwer.Wiadomosci().size(), 0);
        QCOMPARE(serwer.Logowania().size(), 1);
        QVERIFY(log.log().contains(QStringLiteral("TdtmPoczta.WyslijPliki")));
        QVERIFY(!log.log().contains(zle));
        QVERIFY(!log.log().contains(QString::fromLatin1(zle.toUtf8().toBase64())));
        QVERIFY(!log.log().contains(Wabik));
    }

    // A server without STARTTLS, and one whose certificate no CA file of the INI vouches for: false,
    // the clerk told why with the server named, and the password never sent.
    void failureTold_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("komunikat");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s no STARTTLS", e)
                << QString::fromLatin1(e) << false
                << "Serwer poczty nie oferuje szyfrowania (STARTTLS), więc hasło nie zostanie wysłane: 127.0.0.1";
            QTest::addRow("%s untrusted certificate", e)
                << QString::fromLatin1(e) << true << "Certyfikat serwera poczty nie jest zaufany: 127.0.0.1";
        }
    }
    void failureTold()
    {
        QFETCH(QString, engine);
        QFETCH(bool, tls);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        serwer_smtp::Serwer serwer(QStringLiteral("offered"), Konto, Haslo, tls ? &m_cert : nullptr);
        QVERIFY2(serwer.Gotowy(), qPrintable(serwer.Blad()));
        tst_mail_module::Stanowisko st(engine, serwer.Port(), QString());
        QVERIFY(st.ZapamietajHaslo(Haslo));
        LogCapture log;
        const QString plik = st.Plik(QStringLiteral("R4256101QV.ZIP"), Bajty(100, 1));
        QVERIFY(UtworzModulPoczta());
        QVERIFY(dtmPoczta->UstawPoczte());
        QVERIFY(!dtmPoczta->WyslijPlik(plik, Temat, {Tresc}, QString()));
        QCOMPARE(log.boxes().texts(), QStringList{komunikat});
        QVERIFY(log.log().contains(komunikat));
        QCOMPARE(serwer.Logowania().size(), 0);
        QCOMPARE(serwer.Wiadomosci().size(), 0);
        QVERIFY(!serwer.Odebrane().contains(Haslo.toUtf8().toBase64()));
        QVERIFY(!log.log().contains(Haslo));
    }

    // Without the program's database the module cannot be made: its message, and false.
    void moduleWithoutDatabase()
    {
        LogCapture log;
        QVERIFY(!dtmMainQV);
        QVERIFY(!UtworzModulPoczta());
        QVERIFY(!dtmPoczta);
        QVERIFY(log.boxes().texts().join(QLatin1Char('\n')).contains(QStringLiteral("Niepowodzenie przy dostępie do modułu poczty!")));
        QVERIFY(ZwolnijModulPoczta());
    }

    // No recipient given and none in ODBIORCA: false before any connection.
    void noRecipient_data() { testdb::addEngineRows(); }
    void noRecipient()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        serwer_smtp::Serwer serwer(QStringLiteral("none"), Konto, Haslo);
        QVERIFY2(serwer.Gotowy(), qPrintable(serwer.Blad()));
        tst_mail_module::Stanowisko st(engine, serwer.Port(), QString(), QStringLiteral("gmina@example.org"), QString());
        QVERIFY(st.ZapamietajHaslo(Haslo));
        const QString plik = st.Plik(QStringLiteral("R4256101QV.ZIP"), Bajty(100, 1));
        QVERIFY(UtworzModulPoczta());
        QCOMPARE(dtmPoczta->AdresOdbiorcy(), QString());
        QVERIFY(dtmPoczta->UstawPoczte());
        QVERIFY(!dtmPoczta->WyslijPlik(plik, Temat, {Tresc}, QStringLiteral("  ")));
        QCOMPARE(serwer.Zdarzenia().size(), 0);
    }
};

TERAVO_TEST_MAIN(TestMailModule, Widgets);
#include "tst_mail_module.moc"
