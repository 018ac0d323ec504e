#include "IdentyfikatorBufora.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"

#include "platform/db/connection/Connection.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>

namespace {

const QString kKluczBufora = QStringLiteral("Bufor");
// The system reports the computer's name into a buffer of 16 characters.
constexpr int kDlugoscNazwyKomputera = 15;

} // namespace

QString NowyGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString CzytajGuidBufora(const QString& nazwaWartosci)
{
    return win::Registry().readString(kKluczBufora, nazwaWartosci);
}

QString UtworzGuidBufora(const QString& nazwaWartosci)
{
    const QString guid = NowyGuid();
    if (!win::Registry().writeString(kKluczBufora, nazwaWartosci, guid))
        throw Exception(QStringLiteral("Nie udało się zapisać identyfikatora stanowiska w rejestrze."));
    return guid;
}

int PobierzBufId(db::Connection* baza)
{
    if (!baza)
        baza = dtmMainQV->DB_QV();
    QString guid = CzytajGuidBufora(kWartoscGuidBufora);
    if (guid.isEmpty())
        guid = UtworzGuidBufora(kWartoscGuidBufora);
    // Exclusive in the embedded mode: a second program of this user cannot register it meanwhile.
    db::Transaction transakcja(baza, baza->inTransaction() ? db::Transaction::JoinRunning : db::Transaction::Exclusive);
    QSqlQuery ile = baza->exec(QStringLiteral("SELECT COUNT(*) FROM BUF_MAN WHERE GUID = ?"), {guid});
    if (!ile.next() || ile.value(0).toInt() == 0)
        baza->exec(QStringLiteral("INSERT INTO BUF_MAN (GUID, NAZWA_KOMP) VALUES (?, ?)"),
                   {guid, QSysInfo::machineHostName().left(kDlugoscNazwyKomputera)});
    QSqlQuery id = baza->exec(QStringLiteral("SELECT MIN(BUF_ID) FROM BUF_MAN WHERE GUID = ?"), {guid});
    if (!id.next() || id.value(0).isNull())
        throw Exception(QStringLiteral("Brak stanowiska w rejestrze buforów."));
    const int bufId = id.value(0).toInt();
    id.finish();
    transakcja.commit();
    return bufId;
}

db::Connection* PolaczBazeBufora(std::unique_ptr<db::Connection>& wlasna)
{
    if (TdtmMainQV::JestInterbase()) {
        wlasna.reset();
        return dtmMainQV->DBi_QV();
    }
    if (!wlasna)
        wlasna = std::make_unique<db::Connection>(QStringLiteral("DBi_QV"));
    const QString plik = QDir(dtmMainQV->KatalogBufora()).filePath(TdtmMainQV::NazwaPlikuBufora());
    // Every archive of a run asks again: the file already open stays open (with the statements
    // prepared on it) unless a transaction was left on it or the buffer folder has changed.
    if (wlasna->isOpen() && !wlasna->inTransaction() && wlasna->filePath() == plik && QFileInfo::exists(plik))
        return wlasna.get();
    wlasna->close();
    wlasna->openSqlite(plik);
    return wlasna.get();
}
