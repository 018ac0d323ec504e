#pragma once
// A real SMTP server for the mail tests: tools/smtp_test_server.py (python3-aiosmtpd) on a free
// port of 127.0.0.1, recording each session's EHLO, AUTH and message as JSON lines, and every byte
// it read, in a folder of its own; and a self-signed certificate for 127.0.0.1 made with openssl
// for its STARTTLS (without one the server offers no STARTTLS).

#include "schema/creation/DaneStartowe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>

namespace serwer_smtp {

inline QString Interpreter()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// A key and a certificate for 127.0.0.1 (its own CA), written into a folder of their own.
struct Certyfikat {
    QTemporaryDir dir;
    QString cert() const { return dir.filePath(QStringLiteral("cert.pem")); }
    QString key() const { return dir.filePath(QStringLiteral("key.pem")); }

    bool Utworz()
    {
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), key(), QStringLiteral("-out"), cert(),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        return p.waitForFinished(60000) && p.exitCode() == 0 && QFile::exists(cert());
    }
};

class Serwer {
public:
    // tryb: "offered" (LOGIN and PLAIN, required), "nologin" (PLAIN only), "none" (no AUTH).
    // milczyPoDanych: DATA gets its 354, the message is read, and no reply ever follows.
    // odmawiaSzyfrowania: STARTTLS is offered (tls given) and answered 454.
    Serwer(const QString& tryb, const QString& uzytkownik, const QString& haslo, const Certyfikat* tls = nullptr,
           bool milczyPoDanych = false, bool odmawiaSzyfrowania = false)
    {
        QTcpServer wolny;
        wolny.listen(QHostAddress::LocalHost, 0);
        m_port = wolny.serverPort();
        wolny.close();
        QStringList argumenty{QDir::cleanPath(KatalogDanychProgramu() + QStringLiteral("/../tools/smtp_test_server.py")),
                              QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--folder"), m_dir.path(),
                              QStringLiteral("--auth"), tryb, QStringLiteral("--user"), uzytkownik};
        if (tls)
            argumenty << QStringLiteral("--cert") << tls->cert() << QStringLiteral("--key") << tls->key();
        if (milczyPoDanych)
            argumenty << QStringLiteral("--stall-after-data");
        if (odmawiaSzyfrowania)
            argumenty << QStringLiteral("--refuse-starttls");
        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.insert(QStringLiteral("SMTP_TEST_PASSWORD"), haslo);
        m_proces.setProcessEnvironment(srodowisko);
        m_proces.start(Interpreter(), argumenty);
        QByteArray wyjscie;
        while (!wyjscie.contains("READY") && m_proces.waitForReadyRead(15000))
            wyjscie += m_proces.readAllStandardOutput();
        m_gotowy = wyjscie.contains("READY");
        if (!m_gotowy)
            m_blad = QString::fromUtf8(wyjscie + m_proces.readAllStandardError());
    }
    ~Serwer()
    {
        m_proces.closeWriteChannel();
        if (!m_proces.waitForFinished(5000)) {
            m_proces.terminate();
            if (!m_proces.waitForFinished(5000))
                m_proces.kill();
            m_proces.waitForFinished(2000);
        }
    }
    Serwer(const Serwer&) = delete;
    Serwer& operator=(const Serwer&) = delete;

    bool Gotowy() const { return m_gotowy; }
    const QString& Blad() const { return m_blad; }
    int Port() const { return m_port; }
    QString Folder() const { return m_dir.path(); }

    // Every event recorded so far, in order; only those of the kind when given.
    QList<QJsonObject> Zdarzenia(const QString& rodzaj = QString()) const
    {
        QList<QJsonObject> wynik;
        QFile f(m_dir.filePath(QStringLiteral("events.jsonl")));
        if (!f.open(QIODevice::ReadOnly))
            return wynik;
        for (const QByteArray& linia : f.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(linia).object();
            if (!o.isEmpty() && (rodzaj.isEmpty() || o.value(QStringLiteral("event")).toString() == rodzaj))
                wynik.append(o);
        }
        return wynik;
    }
    QList<QJsonObject> Wiadomosci() const { return Zdarzenia(QStringLiteral("message")); }
    QList<QJsonObject> Logowania() const { return Zdarzenia(QStringLiteral("auth")); }
    // Every byte the server read from its clients, in order (after STARTTLS, as decrypted).
    QByteArray Odebrane() const
    {
        QFile f(m_dir.filePath(QStringLiteral("received.bin")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_proces;
    int m_port = 0;
    bool m_gotowy = false;
    QString m_blad;
};

} // namespace serwer_smtp
