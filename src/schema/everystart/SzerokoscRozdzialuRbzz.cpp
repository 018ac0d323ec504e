/*
 * Widens ROZDZIAL to 10 characters in the main table and then in its buffer copy, in place on a
 * server and by rebuilding the table in SQLite. The rebuild is done only when the declared length
 * is too small, so later starts leave the table alone.
 */
#include "SzerokoscRozdzialuRbzz.h"

#include "BuforStanowiska.h"

#include "schema/ladder/KodKonfiguracji.h"
#include "schema/ladder/PrzebudowaTabeli.h"
#include "schema/ladder/UpgradeDATA.h"

#include "platform/db/connection/Connection.h"

#include <QRegularExpression>

namespace {

constexpr int kSzerokosc = 10;
const QString kKolumna = QStringLiteral("ROZDZIAL");

} // namespace

void PoszerzRozdzialTabeli(db::Connection* baza, const QString& tabela)
{
    if (!baza || !baza->hasTable(tabela))
        return;
    if (baza->isServer()) {
        PoszerzKolumneTekstowaSerwera(baza, tabela, kKolumna, kSzerokosc);
        return;
    }
    QList<KolumnaSqlite> kolumny = KolumnyTabeliSqlite(baza, tabela);
    bool waska = false;
    for (KolumnaSqlite& kol : kolumny) {
        if (kol.nazwa.compare(kKolumna, Qt::CaseInsensitive) != 0)
            continue;
        // CHAR also matches inside VARCHAR: VARCHAR(5) yields 5, which is below 10, and is
        // widened. A type without a length, such as TEXT, does not match and stays as it is.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("CHAR\\s*\\((\\d+)\\)"),
                                                             QRegularExpression::CaseInsensitiveOption)
                                              .match(kol.typ);
        if (m.hasMatch() && m.captured(1).toInt() < kSzerokosc) {
            kol.typ = QStringLiteral("VARCHAR(%1)").arg(kSzerokosc);
            waska = true;
        }
    }
    if (waska)
        PrzebudujTabeleSqlite(baza, tabela, kolumny);
}

void PoszerzRozdzialDanychUzupelniajacych(KontekstAktualizacji& k)
{
    // Outside the try on purpose of order: a failure on the main table reaches the caller before
    // the buffer is opened.
    PoszerzRozdzialTabeli(k.DB_QV, QStringLiteral("QVRBZZDU"));
    const QString bufor = QStringLiteral("BUF_QVRBZZDU");
    try {
        PolaczenieBufora polaczenie(k, RodzajBuforaTabeli(bufor));
        PoszerzRozdzialTabeli(polaczenie.Baza(), bufor);
    } catch (...) {
        // A buffer held by another program is widened at a later start.
    }
}
