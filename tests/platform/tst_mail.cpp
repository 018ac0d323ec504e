// The e-mail layer: the MIME text (encoded words, base64 lines, line breaks refused in headers)
// and whole SMTP sessions against a real server on 127.0.0.1 (authentication offered, excluded or
// absent, STARTTLS with a test certificate, a wrong CA, a wrong password).

#include "TestMain.h"
#include "SerwerSmtpTestowy.h"

#include "platform/mail/Mime.h"
#include "platform/mail/Smtp.h"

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

mail::Server Ustawienia(const serwer_smtp::Serwer& s, const QString& haslo = Haslo)
{
    mail::Server u;
    u.host = QStringLiteral("127.0.0.1");
    u.port = s.Port();
    u.user = Uzytkownik;
    u.password = haslo;
    u.connectTimeoutSeconds = 10;
    u.replyTimeoutSeconds = 20;
    return u;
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

private slots:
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
        serwer_smtp::Serwer s(QStringLiteral("offered"), Uzytkownik, Haslo);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        const mail::Message m = Wiadomosc();
        const mail::SendResult r = mail::send(Ustawienia(s), m);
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
        serwer_smtp::Serwer s(QStringLiteral("offered"), Uzytkownik, Haslo);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        mail::Message m = Wiadomosc();
        m.subject = QStringLiteral("Sprawozdania PRBZ i PRBN - pliki DBF, zażółć gęślą jaźń ").repeated(3);
        m.attachments.clear();
        const QStringList nazwy{QStringLiteral("E4256101.DBF"), QStringLiteral("zażółć.dbf"), QStringLiteral("A.DBT"),
                                QStringLiteral("bardzo długa nazwa pliku z polskimi znakami ąęśćźżółń.dbf"), QStringLiteral("pusty.dbf")};
        for (int i = 0; i < nazwy.size(); ++i)
            m.attachments.append({nazwy[i], Bajty(i == 4 ? 0 : 300 * (i + 1), i)});
        const mail::SendResult r = mail::send(Ustawienia(s), m);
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
    // without authentication although an account is set.
    void withoutLogin_data()
    {
        QTest::addColumn<QString>("tryb");
        QTest::newRow("no AUTH") << "none";
        QTest::newRow("LOGIN excluded") << "nologin";
    }
    void withoutLogin()
    {
        QFETCH(QString, tryb);
        serwer_smtp::Serwer s(tryb, Uzytkownik, Haslo);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        const mail::SendResult r = mail::send(Ustawienia(s), Wiadomosc());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(s.Logowania().size(), 0);
        const QList<QJsonObject> w = s.Wiadomosci();
        QCOMPARE(w.size(), 1);
        QVERIFY(!w[0].value(QStringLiteral("authenticated")).toBool());
        QCOMPARE(Zalacznik(w[0], 0), Wiadomosc().attachments[0].data);
    }

    // A refused password fails the send; it is not sent again without authentication, and the
    // error text does not hold the password.
    void wrongPassword()
    {
        serwer_smtp::Serwer s(QStringLiteral("offered"), Uzytkownik, Haslo);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        const QString zle = QStringLiteral("zle-haslo-%1").arg(QStringLiteral("xyz"));
        const mail::SendResult r = mail::send(Ustawienia(s, zle), Wiadomosc());
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!r.error.contains(zle));
        QVERIFY(!r.error.contains(QString::fromLatin1(zle.toUtf8().toBase64())));
        QCOMPARE(s.Logowania().size(), 1);
        QVERIFY(!s.Logowania()[0].value(QStringLiteral("ok")).toBool());
        QCOMPARE(s.Wiadomosci().size(), 0);
        QCOMPARE(s.Zdarzenia(QStringLiteral("ehlo")).size(), 1);
    }

    // STARTTLS before AUTH with the certificate checked against the given CA; a wrong CA (or the
    // system's CAs) fails the handshake and nothing goes in plain text.
    void starttls_data()
    {
        QTest::addColumn<QString>("ca");
        QTest::newRow("test CA") << "own";
        QTest::newRow("wrong CA") << "other";
        QTest::newRow("system CAs") << "";
    }
    void starttls()
    {
        QFETCH(QString, ca);
        serwer_smtp::Certyfikat cert, inny;
        QVERIFY(cert.Utworz());
        serwer_smtp::Serwer s(QStringLiteral("offered"), Uzytkownik, Haslo, &cert);
        QVERIFY2(s.Gotowy(), qPrintable(s.Blad()));
        mail::Server u = Ustawienia(s);
        if (ca == QLatin1String("own"))
            u.caFile = cert.cert();
        if (ca == QLatin1String("other")) {
            QVERIFY(inny.Utworz());
            u.caFile = inny.cert();
        }
        const mail::SendResult r = mail::send(u, Wiadomosc());
        const QList<QJsonObject> ehlo = s.Zdarzenia(QStringLiteral("ehlo"));
        QVERIFY(!ehlo.isEmpty());
        QVERIFY(!ehlo[0].value(QStringLiteral("tls")).toBool());
        if (ca != QLatin1String("own")) {
            QVERIFY(!r.ok);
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
        u.replyTimeoutSeconds = 1;
        int wywolania = 0;
        u.whileWaiting = [&] { ++wywolania; };
        const mail::SendResult r = mail::send(u, Wiadomosc());
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QStringLiteral("curl 28")));
        QVERIFY(wywolania > 0);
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
