/*
 * Keeps the signatories table and its buffer usable in both modes, one public function for each.
 * The server function creates missing tables from the catalogue first and only then examines the
 * buffer index; the embedded one works on the workstation's buffer alone. Failures are reported
 * and returned as false instead of being thrown.
 */
#include "PodpisySprawozdan.h"

#include "BuforStanowiska.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"
#include "PomocnikiKazdegoStartu.h"
#include "PoprawkiBuforow.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>

using namespace naprawy;

namespace {

const QString kTabela = QStringLiteral("QVSPRAWOZDPODPISY");
const QString kBufor = QStringLiteral("BUF_QVSPRAWOZDPODPISY");
const QString kIndeksBufora = QStringLiteral("BUF_QVSPRAWOZDPODPISY_IDSPRAW");
const QString kRutyna = QStringLiteral("uUpgradeDATA.QVSPRAWOZDPODPISY_PoprawDlaInterbejs");

// Turns an exception into a report carrying the statement, so callers can go on and only gather
// the result.
bool Wykonaj(db::Connection* baza, const QString& sql, const QString& rutyna)
{
    try {
        baza->exec(sql);
        return true;
    } catch (...) {
        ZglosBladKroku(rutyna, QStringLiteral("Nie poprawiono tabeli podpisów sprawozdań ani jej indeksów."), sql);
        return false;
    }
}

bool UtworzZKatalogu(db::Connection* baza, const QString& nazwa)
{
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(nazwa);
    if (!t)
        return false;
    // In the loop Wykonaj stands to the left of &&, so the remaining statements run even after one
    // has failed.
    bool wynik = true;
    for (const QString& s : schema::DdlTabeli(*t, db::Engine::Firebird))
        wynik = Wykonaj(baza, s, s.contains(QLatin1String("UNIQUE INDEX")) && nazwa == kBufor
                                     ? QStringLiteral("TdtmMainQV.UpgradeDATAInterbase")
                                     : kRutyna) && wynik;
    return wynik;
}

} // namespace

bool QVSPRAWOZDPODPISY_PoprawDlaInterbejs(KontekstAktualizacji& k)
{
    if (!k.JestInterbase)
        return true;
    db::Connection* baza = k.DB_QV;
    bool wynik = true;
    for (const QString& nazwa : {kTabela, kBufor})
        if (!baza->hasTable(nazwa))
            wynik = UtworzZKatalogu(baza, nazwa) && wynik;
    // Counts the index columns named BUF_ID: 1 for an index on (IDSPRAW, BUF_ID), 0 for one on
    // IDSPRAW alone.
    int segmenty = 0;
    try {
        segmenty = WartoscZapytania(baza, QStringLiteral("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? "
                                                         "AND RDB$FIELD_NAME = 'BUF_ID'"),
                                    {kIndeksBufora})
                       .toInt();
    } catch (...) {
        ZglosBladKroku(kRutyna, QStringLiteral("Nie sprawdzono indeksu %1 tabeli %2.").arg(kIndeksBufora, kBufor));
        // Without the count it is unknown whether the index needs replacing, so it is not touched.
        return false;
    }
    if (segmenty == 0) {
        // An index made on IDSPRAW alone lets only one workstation buffer a report.
        wynik = Wykonaj(baza, QStringLiteral("DROP INDEX ") + kIndeksBufora, kRutyna) && wynik;
        // Reuses the name just dropped, hence the order. It is attempted whatever the drop
        // returned.
        wynik = Wykonaj(baza, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (IDSPRAW, BUF_ID)").arg(kIndeksBufora, kBufor), kRutyna) &&
                wynik;
    }
    return wynik;
}

bool BUFQVSprawozdPodpisyIDSpraw_PoprawIndeksParadox(KontekstAktualizacji& k)
{
    if (k.JestInterbase)
        return true;
    try {
        PolaczenieBufora bufor(k, RodzajBufora::Wlasny);
        db::Connection* baza = bufor.Baza();
        // A missing buffer or table is answered with false but not reported, unlike the exception
        // below.
        if (!baza || !baza->hasTable(kBufor))
            return false;
        // An index on IDSPRAW alone, under either name, lets only one workstation buffer a report.
        ZapewnijIndeks(baza, kBufor, kIndeksBufora, {QStringLiteral("IDSPRAW"), QStringLiteral("BUF_ID")}, true,
                       {QStringLiteral("QVSPRAWOZDPODPISY_IDSPRAW")});
        return true;
    } catch (...) {
        ZglosBladKroku(QStringLiteral("BUFQVSprawozdPodpisyIDSpraw_PoprawIndeksParadox"),
                       QStringLiteral("Brak wyłącznego dostępu do tabeli BUF_QVSPRAWOZDPODPISY.DB dla modyfikacji struktury."));
        return false;
    }
}
