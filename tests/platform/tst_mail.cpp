// The e-mail layer: the MIME text (encoded words, base64 lines, line breaks refused in headers)
// and whole SMTP sessions against a real server on 127.0.0.1 (authentication offered, excluded or
// absent, STARTTLS with a test certificate, a wrong CA, a wrong password, no STARTTLS at all, a
// server gone silent after 354), each failure told in a sentence that names the server.

#include "TestMain.h"
#include "SerwerSmtpTestowy.h"

#include "platform/mail/Mime.h"
#include "platform/mail/Smtp.h"

#include <QElapsedTimer>
#include <QStringDecoder>
#include <QJsonArray>
#include <QTest>
#include <QTimeZone>

namespace tst_mail {

const QString Uzytkownik = QStringLiteral("urzad");
const QString Haslo = QStringLiteral("tajne-Hasło-42");

QByteArray Bajty(int n, int ziarno)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + ziarno * 31 + i / 256) & 0xFF);
    return b;
}

mail::Message Wiadomosc()
{
    mail::Message m;
    m.fromName = QStringLiteral("Urząd Gminy Żółkiewka");
    m.fromAddress = QStringLiteral("gmina@example.org");
    m.to = {QStringLiteral("rio@example.org")};
    m.subject = QStringLiteral("R4256101QV.ZIP - TessarynSystem");
    m.body = QStringLiteral("Pliki z danymi ze sprawozdań kwartalnych\nDruga linia");
    m.mailer = QStringLiteral("Teravo");
    m.attachments = {{QStringLiteral("R4256101QV.ZIP"), Bajty(5000, 1)}};
    return m;
}

// The account on the test server, its certificate trusted through the CA file ca.
mail::Server Ustawienia(const serwer_smtp::Serwer& s, const QString& ca, const QString& haslo = Haslo)
{
    mail::Server u;
    u.host = QStringLiteral("127.0.0.1");
    u.port = s.Port();
    u.user = Uzytkownik;
    u.password = haslo;
    u.caFile = ca;
    u.connectTimeoutSeconds = 10;
    u.timeoutSeconds = 20;
    return u;
}

// The password in every form an AUTH exchange could carry it: as typed, base64 alone (LOGIN) and
// base64 with the account (PLAIN).
QList<QByteArray> FormyHasla(const QString& haslo)
{
    const QByteArray h = haslo.toUtf8();
    return {h, h.toBase64(), ('\0' + Uzytkownik.toUtf8() + '\0' + h).toBase64()};
}

QByteArray Zalacznik(const QJsonObject& wiadomosc, int i)
{
    return QByteArray::fromBase64(wiadomosc.value(QStringLiteral("attachments")).toArray().at(i).toObject().value(QStringLiteral("data")).toString().toLatin1());
}

QString NazwaZalacznika(const QJsonObject& wiadomosc, int i)
{
    return wiadomosc.value(QStringLiteral("attachments")).toArray().at(i).toObject().value(QStringLiteral("name")).toString();
}

QString Tekst(const QJsonObject& o, const char* klucz)
{
    return o.value(QLatin1String(klucz)).toString();
}

} // namespace tst_mail

using namespace tst_mail;

class TestMail : public QObject {
    Q_OBJECT

    // The test server's certificate for the sessions that log in (a login needs TLS).
    serwer_smtp::Certyfikat m_cert;

private slots:
    void initTestCase() { QVERIFY(m_cert.Utworz()); }

    void encodedWords_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("jawny");
        QTest::newRow("ascii") << "R4256101QV.ZIP - TessarynSystem" << true;
        QTest::newRow("polish") << "Sprawozdania cząstkowe D" << false;
        QTest::newRow("long polish") << QString(120, QChar(0x0105)) + QStringLiteral("ęśćź łódź") << false;
        QTest::newRow("encoded-word lookalike") << "=?UTF-8?B?YQ==?=" << false;
        QTest::newRow("surrogate pairs") << QStringLiteral("📎 załącznik ").repeated(8) << false;
        QTest::newRow("tab") << "a\tb" << false;
    }
    void encodedWords()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, jawny);
        const QList<QByteArray> slowa = mail::encodedWords(tekst);
        if (jawny) {
            QCOMPARE(slowa, QList<QByteArray>{tekst.toLatin1()});
            return;
        }
        QByteArray utf8;
        for (const QByteArray& s : slowa) {
            QVERIFY2(s.size() <= 75, s.constData());
            QVERIFY(s.startsWith("=?UTF-8?B?") && s.endsWith("?="));
            const QByteArray czesc = QByteArray::fromBase64(s.mid(10, s.size() - 12));
            // Every word holds whole characters.
            QStringDecoder dekoder(QStringDecoder::Utf8);
            const QString d = dekoder.decode(czesc);
            QVERIFY(!dekoder.hasError());
            QVERIFY(!d.contains(QChar::ReplacementCharacter));
            utf8 += czesc;
        }
        QCOMPARE(QString::fromUtf8(utf8), tekst);
        QCOMPARE(mail::encodeHeaderValue(tekst), slowa.join("\r\n "));
    }

    void base64Lines()
    {
        for (int n : {0, 1, 56, 57, 58, 1000}) {
            const QByteArray dane = Bajty(n, n);
            const QByteArray wynik = mail::base64Lines(dane);
            QList<QByteArray> linie = wynik.split('\n');
            QCOMPARE(linie.takeLast(), QByteArray());
            for (int i = 0; i < linie.size(); ++i) {
                QVERIFY(linie[i].endsWith('\r'));
                QVERIFY(i + 1 == linie.size() ? linie[i].size() <= 77 : linie[i].size() == 77);
            }
            QCOMPARE(QByteArray::fromBase64(wynik), dane);
        }
    }

    void lineBreaksInHeadersRefused_data()
    {
        QTest::addColumn<int>("pole");
        QTest::addColumn<QString>("wstawka");
        for (const char* w : {"\r", "\n", "\r\nBcc: x@example.org"})
            for (int pole = 0; pole < 6; ++pole)
                QTest::addRow("field %d %s", pole, QByteArray(w).toPercentEncoding().constData()) << pole << QString::fromLatin1(w);
    }
    void lineBreaksInHeadersRefused()
    {
        QFETCH(int, pole);
        QFETCH(QString, wstawka);
        mail::Message m = Wiadomosc();
        QString* pola[] = {&m.fromName, &m.fromAddress, &m.to[0], &m.subject, &m.mailer, &m.attachments[0].fileName};
        pola[pole]->append(wstawka);
        QByteArray tekst;
        QString blad;
        QVERIFY(!mail::buildMessage(m, QDateTime::currentDateTime(), &tekst, &blad));
        QVERIFY(tekst.isEmpty());
        QVERIFY(!blad.isEmpty());
        // Not even a connection: the port has no server, and the refusal comes first anyway.
        mail::Server u;
        u.host = QStringLiteral("127.0.0.1");
        u.port = 9;
        const mail::SendResult r = mail::send(u, m);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, blad);
    }

    void messageText()
    {
        mail::Message m = Wiadomosc();
        m.attachments.append({QStringLiteral("zestawienie \"Rb\" żółć.dbf"), QByteArray("x")});
        QByteArray t;
        QString blad;
        QVERIFY(mail::buildMessage(m, QDateTime(QDate(2024, 7, 3), QTime(9, 5, 7), QTimeZone(7200)), &t, &blad));
        const QByteArray naglowki = t.left(t.indexOf("\r\n\r\n"));
        QVERIFY(naglowki.contains("\r\nDate: Wed, 03 Jul 2024 09:05:07 +0200\r\n"));
        QVERIFY(naglowki.contains("\r\nSubject: R4256101QV.ZIP - TessarynSystem\r\n"));
        QVERIFY(naglowki.contains("\r\nX-Mailer: Teravo\r\n"));
        QVERIFY(naglowki.contains("\r\nMIME-Version: 1.0\r\n"));
        QVERIFY(naglowki.contains("\r\nMessage-ID: <"));
        QVERIFY(naglowki.contains("@example.org>\r\n"));
        QVERIFY(naglowki.startsWith("From: =?UTF-8?B?"));
        QVERIFY(naglowki.contains("<gmina@example.org>\r\n"));
        QVERIFY(naglowki.contains("Content-Type: multipart/mixed; boundary="));
        // No bare LF anywhere, and no line longer than 998 characters.
        for (const QByteArray& linia : t.split('\n')) {
            QVERIFY(linia.isEmpty() || linia.endsWith('\r'));
            QVERIFY(linia.size() <= 999);
        }
        QVERIFY(t.contains("filename=\"=?UTF-8?B?"));
        QVERIFY(t.contains("filename=\"R4256101QV.ZIP\""));
    }

    // A server offering LOGIN and PLAIN: AUTH LOGIN with the account, and one message whose
    // attachment, subject, body and mailer arrive intact.
    void loginOffered()
    {
        serwer_smtp::Serwer s(QStringLiteral("offered"), Uzytkownik, Haslo, &m_cert);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        const mail::Message m = Wiadomosc();
        const mail::SendResult r = mail::send(Ustawienia(s, m_cert.cert()), m);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QList<QJsonObject> logowania = s.Logowania();
        QCOMPARE(logowania.size(), 1);
        QCOMPARE(Tekst(logowania[0], "mechanism"), QStringLiteral("LOGIN"));
        QCOMPARE(Tekst(logowania[0], "login"), Uzytkownik);
        QVERIFY(logowania[0].value(QStringLiteral("ok")).toBool());
        const QList<QJsonObject> w = s.Wiadomosci();
        QCOMPARE(w.size(), 1);
        QVERIFY(w[0].value(QStringLiteral("authenticated")).toBool());
        QCOMPARE(Tekst(w[0], "mime"), QStringLiteral("multipart/mixed"));
        QCOMPARE(Tekst(w[0], "subject"), m.subject);
        QCOMPARE(Tekst(w[0], "body"), QStringLiteral("Pliki z danymi ze sprawozdań kwartalnych\r\nDruga linia"));
        QCOMPARE(Tekst(w[0], "x_mailer"), QStringLiteral("Teravo"));
        QCOMPARE(Tekst(w[0], "mail_from"), m.fromAddress);
        QCOMPARE(w[0].value(QStringLiteral("rcpt")).toArray().at(0).toString(), m.to[0]);
        QCOMPARE(Tekst(w[0], "from_name"), m.fromName);
        QCOMPARE(Tekst(w[0], "from_addr"), m.fromAddress);
        QCOMPARE(w[0].value(QStringLiteral("attachments")).toArray().size(), 1);
        QCOMPARE(NazwaZalacznika(w[0], 0), QStringLiteral("R4256101QV.ZIP"));
        QCOMPARE(Zalacznik(w[0], 0), m.attachments[0].data);
    }

    void attachmentsInOrder()
    {
        serwer_smtp::Serwer s(QStringLiteral("offered"), Uzytkownik, Haslo, &m_cert);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        mail::Message m = Wiadomosc();
        m.subject = QStringLiteral("Sprawozdania PRBZ i PRBN - pliki DBF, zażółć gęślą jaźń ").repeated(3);
        m.attachments.clear();
        const QStringList nazwy{QStringLiteral("E4256101.DBF"), QStringLiteral("zażółć.dbf"), QStringLiteral("A.DBT"),
                                QStringLiteral("bardzo długa nazwa pliku z polskimi znakami ąęśćźżółń.dbf"), QStringLiteral("pusty.dbf")};
        for (int i = 0; i < nazwy.size(); ++i)
            m.attachments.append({nazwy[i], Bajty(i == 4 ? 0 : 300 * (i + 1), i)});
        const mail::SendResult r = mail::send(Ustawienia(s, m_cert.cert()), m);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QList<QJsonObject> w = s.Wiadomosci();
        QCOMPARE(w.size(), 1);
        QCOMPARE(Tekst(w[0], "subject"), m.subject);
        QCOMPARE(w[0].value(QStringLiteral("attachments")).toArray().size(), 5);
        for (int i = 0; i < nazwy.size(); ++i) {
            QCOMPARE(NazwaZalacznika(w[0], i), nazwy[i]);
            QCOMPARE(Zalacznik(w[0], i), m.attachments[i].data);
        }
    }

    // A server that announces no AUTH, and one that announces AUTH without LOGIN, get the message
    // without authentication although an account is set (over TLS, as an account needs). Without
    // an account the message goes over TLS when STARTTLS is offered, in plain text when not.
    void withoutLogin_data()
    {
        QTest::addColumn<QString>("tryb");
        QTest::addColumn<bool>("konto");
        QTest::addColumn<bool>("tls");
        QTest::newRow("no AUTH") << "none" << true << true;
        QTest::newRow("LOGIN excluded") << "nologin" << true << true;
        QTest::newRow("no account, STARTTLS") << "none" << false << true;
        QTest::newRow("no account, no STARTTLS") << "none" << false << false;
    }
    void withoutLogin()
    {
        QFETCH(QString, tryb);
        QFETCH(bool, konto);
        QFETCH(bool, tls);
        serwer_smtp::Serwer s(tryb, Uzytkownik, Haslo, tls ? &m_cert : nullptr);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        mail::Server u = Ustawienia(s, m_cert.cert());
        if (!konto)
            u.user.clear();
        const mail::SendResult r = mail::send(u, Wiadomosc());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(s.Logowania().size(), 0);
        const QList<QJsonObject> w = s.Wiadomosci();
        QCOMPARE(w.size(), 1);
        QVERIFY(!w[0].value(QStringLiteral("authenticated")).toBool());
        QCOMPARE(w[0].value(QStringLiteral("tls")).toBool(), tls);
        QCOMPARE(Zalacznik(w[0], 0), Wiadomosc().attachments[0].data);
    }

    // A server without STARTTLS never gets a password: with an account set the send stops after
    // its EHLO reply, before AUTH and before any message text, and says why.
    void noStarttlsWithAccount_data()
    {
        QTest::addColumn<QString>("tryb");
        QTest::newRow("AUTH required") << "offered";
        QTest::newRow("LOGIN excluded") << "nologin";
        QTest::newRow("no AUTH") << "none";
    }
    void noStarttlsWithAccount()
    {
        QFETCH(QString, tryb);
        serwer_smtp::Serwer s(tryb, Uzytkownik, Haslo);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        const mail::SendResult r = mail::send(Ustawienia(s, m_cert.cert()), Wiadomosc());
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Serwer poczty nie oferuje szyfrowania (STARTTLS), więc hasło nie zostanie wysłane: 127.0.0.1"));
        const QByteArray odebrane = s.Odebrane();
        QVERIFY(odebrane.startsWith("EHLO "));
        for (const QByteArray& forma : FormyHasla(Haslo))
            QVERIFY2(!odebrane.contains(forma), forma.constData());
        for (const char* polecenie : {"AUTH", "MAIL FROM", "DATA", "R4256101QV"})
            QVERIFY2(!odebrane.toUpper().contains(polecenie), odebrane.constData());
        QCOMPARE(s.Logowania().size(), 0);
        QCOMPARE(s.Wiadomosci().size(), 0);
    }

    // A server that offers STARTTLS and answers it 454 is told apart from one that offers none:
    // with an account nothing more is sent; without one the message goes in plain text, as to a
    // server without STARTTLS.
    void starttlsRefused_data()
    {
        QTest::addColumn<bool>("konto");
        QTest::newRow("account") << true;
        QTest::newRow("no account") << false;
    }
    void starttlsRefused()
    {
        QFETCH(bool, konto);
        serwer_smtp::Serwer s(QStringLiteral("none"), Uzytkownik, Haslo, &m_cert, false, true);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        mail::Server u = Ustawienia(s, m_cert.cert());
        if (!konto)
            u.user.clear();
        const mail::SendResult r = mail::send(u, Wiadomosc());
        QVERIFY(s.Odebrane().toUpper().contains("STARTTLS"));
        if (!konto) {
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(s.Wiadomosci().size(), 1);
            QVERIFY(!s.Wiadomosci()[0].value(QStringLiteral("tls")).toBool());
            return;
        }
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Serwer poczty odmówił rozpoczęcia szyfrowania (STARTTLS), więc hasło nie zostanie "
                                         "wysłane: 127.0.0.1"));
        QVERIFY(r.detail.contains(QStringLiteral("454")));
        for (const char* polecenie : {"AUTH", "MAIL FROM", "DATA"})
            QVERIFY2(!s.Odebrane().toUpper().contains(polecenie), s.Odebrane().constData());
        QCOMPARE(s.Wiadomosci().size(), 0);
    }

    // A refused password fails the send; it is not sent again without authentication, and the
    // error text does not hold the password.
    void wrongPassword()
    {
        serwer_smtp::Serwer s(QStringLiteral("offered"), Uzytkownik, Haslo, &m_cert);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        const QString zle = QStringLiteral("zle-haslo-%1").arg(QStringLiteral("xyz"));
        const mail::SendResult r = mail::send(Ustawienia(s, m_cert.cert(), zle), Wiadomosc());
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Serwer poczty odrzucił nazwę konta lub hasło: 127.0.0.1"));
        for (const QByteArray& forma : FormyHasla(zle))
            QVERIFY(!r.error.toUtf8().contains(forma) && !r.detail.toUtf8().contains(forma));
        QCOMPARE(s.Logowania().size(), 1);
        QVERIFY(!s.Logowania()[0].value(QStringLiteral("ok")).toBool());
        QVERIFY(s.Logowania()[0].value(QStringLiteral("tls")).toBool());
        QCOMPARE(s.Wiadomosci().size(), 0);
        // The plain EHLO and the one after STARTTLS: no second session without authentication.
        QCOMPARE(s.Zdarzenia(QStringLiteral("ehlo")).size(), 2);
    }

    // STARTTLS before AUTH with the certificate checked against the given CA; a wrong CA (or the
    // system's CAs, or a CA file that is not there) fails the handshake and nothing goes in plain
    // text.
    void starttls_data()
    {
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("test CA") << "own" << QString();
        QTest::newRow("wrong CA") << "other" << "Certyfikat serwera poczty nie jest zaufany: 127.0.0.1";
        QTest::newRow("system CAs") << "" << "Certyfikat serwera poczty nie jest zaufany: 127.0.0.1";
        QTest::newRow("missing CA file") << "missing"
                                         << "Nie można odczytać pliku certyfikatu CA serwera poczty: /nie/ma/takiego/ca.pem";
    }
    void starttls()
    {
        QFETCH(QString, ca);
        QFETCH(QString, komunikat);
        serwer_smtp::Certyfikat cert, inny;
        QVERIFY(cert.Utworz());
        serwer_smtp::Serwer s(QStringLiteral("offered"), Uzytkownik, Haslo, &cert);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        mail::Server u = Ustawienia(s, QString());
        if (ca == QLatin1String("own"))
            u.caFile = cert.cert();
        if (ca == QLatin1String("other")) {
            QVERIFY(inny.Utworz());
            u.caFile = inny.cert();
        }
        if (ca == QLatin1String("missing"))
            u.caFile = QStringLiteral("/nie/ma/takiego/ca.pem");
        const mail::SendResult r = mail::send(u, Wiadomosc());
        const QList<QJsonObject> ehlo = s.Zdarzenia(QStringLiteral("ehlo"));
        QVERIFY(!ehlo.isEmpty());
        QVERIFY(!ehlo[0].value(QStringLiteral("tls")).toBool());
        if (ca != QLatin1String("own")) {
            QVERIFY(!r.ok);
            QCOMPARE(r.error, komunikat);
            for (const QByteArray& forma : FormyHasla(Haslo))
                QVERIFY(!s.Odebrane().contains(forma));
            QCOMPARE(s.Logowania().size(), 0);
            QCOMPARE(s.Wiadomosci().size(), 0);
            QCOMPARE(ehlo.size(), 1);
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(ehlo.size(), 2);
        QVERIFY(ehlo[1].value(QStringLiteral("tls")).toBool());
        QCOMPARE(s.Logowania().size(), 1);
        QVERIFY(s.Logowania()[0].value(QStringLiteral("tls")).toBool());
        QCOMPARE(Tekst(s.Logowania()[0], "mechanism"), QStringLiteral("LOGIN"));
        QCOMPARE(s.Wiadomosci().size(), 1);
        QVERIFY(s.Wiadomosci()[0].value(QStringLiteral("tls")).toBool());
    }

    // A server that takes the connection and never answers: the reply time-out ends the send, and
    // the caller's event loop is served meanwhile.
    void silentServerTimesOut()
    {
        QTcpServer cichy;
        QVERIFY(cichy.listen(QHostAddress::LocalHost, 0));
        mail::Server u;
        u.host = QStringLiteral("127.0.0.1");
        u.port = cichy.serverPort();
        u.timeoutSeconds = 1;
        int wywolania = 0;
        u.whileWaiting = [&] { ++wywolania; };
        const mail::SendResult r = mail::send(u, Wiadomosc());
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Serwer poczty nie odpowiedział w ciągu 1 s: 127.0.0.1"));
        QVERIFY(r.detail.contains(QStringLiteral("curl 28")));
        QVERIFY(wywolania > 0);
    }

    // A server that answers DATA with 354 and then goes silent: the whole send keeps to its one
    // deadline (here shortened to 2 s), and ends with the time-out sentence.
    void silenceAfterDataKeepsTheDeadline()
    {
        serwer_smtp::Serwer s(QStringLiteral("none"), QString(), QString(), nullptr, true);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        mail::Server u = Ustawienia(s, QString());
        u.user.clear();
        u.timeoutSeconds = 2;
        QElapsedTimer zegar;
        zegar.start();
        const mail::SendResult r = mail::send(u, Wiadomosc());
        const qint64 trwalo = zegar.elapsed();
        QVERIFY(!r.ok);
        QCOMPARE(s.Zdarzenia(QStringLiteral("stalled")).size(), 1);
        QVERIFY2(trwalo < 3000, qPrintable(QStringLiteral("%1 ms").arg(trwalo) + r.detail));
        QCOMPARE(r.error, QStringLiteral("Serwer poczty nie odpowiedział w ciągu 2 s: 127.0.0.1"));
    }

    // Nothing listens on the port: the refused connection is told with the server's name.
    void refusedConnection()
    {
        QTcpServer wolny;
        QVERIFY(wolny.listen(QHostAddress::LocalHost, 0));
        mail::Server u;
        u.host = QStringLiteral("127.0.0.1");
        u.port = wolny.serverPort();
        wolny.close();
        const mail::SendResult r = mail::send(u, Wiadomosc());
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Serwer poczty nie przyjął połączenia: 127.0.0.1"));
    }

    void badServerSettings_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("url in host") << "127.0.0.1/x?y" << 25;
        QTest::newRow("user in host") << "a@127.0.0.1" << 25;
        QTest::newRow("empty host") << "" << 25;
        QTest::newRow("port 0") << "127.0.0.1" << 0;
    }
    void badServerSettings()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        mail::Server u;
        u.host = host;
        u.port = port;
        const mail::SendResult r = mail::send(u, Wiadomosc());
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }
};

TERAVO_TEST_MAIN(TestMail, Core);
#include "tst_mail.moc"
