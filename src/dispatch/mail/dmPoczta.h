#pragma once
// The e-mail module of the shipment: one message with the archive, the XML package or the loose
// DBF files as attachments, sent with the mail settings of PARAMS to the given recipient or the
// default one of ODBIORCA, the server's certificate checked against the CA file the parameters
// window keeps in the program INI (the system's authorities when none). The mail password comes
// from the user's credentials (where the parameters window keeps it) or, when none is kept, from
// the masked prompt; it is never read from the database, shown, logged or written.

#include "platform/mail/Smtp.h"

#include <QObject>
#include <QStringList>

namespace db {
class SqlQuery;
}

class TdtmPoczta : public QObject {
    Q_OBJECT
public:
    explicit TdtmPoczta(QObject* parent = nullptr);
    ~TdtmPoczta() override;

    // All rows of ODBIORCA on DB_QV.
    db::SqlQuery* rxqrOdbiorca;

    // Takes the settings of PARAMS and the password. False when mail is switched off (ISPOST is not
    // "T") or the password prompt was cancelled; the user is told which.
    bool UstawPoczte();
    // The EMAIL of the first ODBIORCA row (trimmed), empty when there is none.
    QString AdresOdbiorcy();
    // One message with one attachment per file, in order. The recipient text may name several
    // addresses separated by "," or ";"; when it is empty the default recipient is used, and
    // without any recipient nothing is sent (false, no connection). False on any failure of the
    // send: the clerk is told why (the server named), and the cause with libcurl's details goes to
    // the error log.
    bool WyslijPlik(const QString& plik, const QString& temat, const QStringList& tresc, const QString& odbiorca);
    bool WyslijPliki(const QStringList& pliki, const QString& temat, const QStringList& tresc, const QString& odbiorca);

    static QString KomunikatPocztaWylaczona();
    static QString KomunikatBrakHasla();

private:
    mail::Server m_serwer;
    QString m_mailAdr;
    bool m_ustawiona = false;
};

// The single instance, made by UtworzModulPoczta.
extern TdtmPoczta* dtmPoczta;

// Makes the module when missing, its ODBIORCA query on DB_QV; on failure shows
// "Niepowodzenie przy dostępie do modułu poczty!" and gives false.
bool UtworzModulPoczta();
// Frees it; on failure shows "Niepowodzenie przy zwalnianiu zasobów modułu poczty" and gives false.
bool ZwolnijModulPoczta();
