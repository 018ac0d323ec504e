/*
 * Completes the S_UNZPOZ dictionary from the seed file, one report type at a time, and answers
 * true without any work when the connection, the table or the file is absent.
 */
#include "PozycjeUNZ.h"

#include "PomocnikiKazdegoStartu.h"

#include "schema/creation/DaneStartowe.h"

#include "platform/db/connection/Connection.h"

#include <QFileInfo>
#include <QSqlQuery>

bool UzupelnijPozycjeUNZ(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    const QString plik = KatalogDanychProgramu() + QStringLiteral("/seed/S_UNZPOZ.csv");
    if (!baza || !baza->hasTable(QStringLiteral("S_UNZPOZ")) || !QFileInfo::exists(plik))
        return true;
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    for (const char* typ : {"UN", "UZ"}) {
        const QString t = QString::fromLatin1(typ);
        const int wlasne =
            WartoscZapytania(baza, QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ WHERE TYPSPR = ? AND ID_S_POZ NOT IN (88, 89)"), {t}).toInt();
        // One position other than 88 and 89 is enough to skip the type.
        if (wlasne > 0)
            continue;
        // The ids are the table's own across both types: none is written twice.
        QSet<QString> sa;
        // Read afresh for each type, so the ids that the UN pass has just inserted are known to
        // the UZ pass as well.
        QSqlQuery q = baza->exec(QStringLiteral("SELECT ID_S_POZ FROM S_UNZPOZ"));
        while (q.next())
            sa.insert(q.value(0).toString());
        ZaladujWierszeStartowe(baza, plik, QStringLiteral("TYPSPR"), t, QStringLiteral("ID_S_POZ"), sa);
    }
    transakcja.commit();
    return true;
}
