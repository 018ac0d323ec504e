/*
 * Widens PAR in QVRB34 through the data connection and in BUF_QVRB34 through the workstation's own
 * buffer. The function for one table chooses the server or the embedded path and lets errors out;
 * the one taking the context turns them into reports and a false result.
 */
#include "ParRb34.h"

#include "BuforStanowiska.h"

#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/DefinicjeTabelBilanse.h"
#include "schema/ladder/KodKonfiguracji.h"
#include "schema/ladder/PrzebudowaTabeli.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/connection/Connection.h"

#include <QRegularExpression>

namespace {

const QString kPar = QStringLiteral("PAR");

// The characters of a declared text type ("VARCHAR(7)"); 0 when none is declared.
int SzerokoscTypu(const QString& typ)
{
    // The bracket must hold a single number: "VARCHAR(7)" gives 7, while "DECIMAL(10,2)" does not
    // match and gives 0.
    static const QRegularExpression wzorzec(QStringLiteral(R"(\(\s*(\d+)\s*\))"));
    const QRegularExpressionMatch m = wzorzec.match(typ);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void PoszerzWSqlite(db::Connection* baza, const QString& tabela)
{
    QList<KolumnaSqlite> kolumny = KolumnyTabeliSqlite(baza, tabela);
    for (KolumnaSqlite& k : kolumny) {
        if (k.nazwa.compare(kPar, Qt::CaseInsensitive) != 0)
            continue;
        const int szerokosc = SzerokoscTypu(k.typ);
        // Without a declared width there is no limit to raise, and a wider column is never
        // narrowed.
        if (szerokosc == 0 || szerokosc >= schema::kSzerokoscParRb34)
            return;
        k.typ = schema::TypKolumny(KolumnaKatalogu(QStringLiteral("QVRB34"), kPar, schema::Typ::VarChar, schema::kSzerokoscParRb34),
                                   db::Engine::Sqlite);
        PrzebudujTabeleSqlite(baza, tabela, kolumny);
        return;
    }
}

} // namespace

void PoszerzParRb34(db::Connection* baza, const QString& tabela)
{
    if (!baza || !baza->hasTable(tabela))
        return;
    if (baza->isServer())
        PoszerzKolumneTekstowaSerwera(baza, tabela, kPar, schema::kSzerokoscParRb34);
    else
        PoszerzWSqlite(baza, tabela);
}

bool PoszerzParRb34(KontekstAktualizacji& k)
{
    const QString rutyna = QStringLiteral("UpgradeDATA.PoszerzParRb34");
    bool wynik = true;
    // Catches for each table, so the buffer is still tried after the data table has failed.
    auto poszerz = [&](db::Connection* baza, const QString& tabela) {
        try {
            PoszerzParRb34(baza, tabela);
        } catch (...) {
            ZglosBladKroku(rutyna, QStringLiteral("Nie poszerzono pola PAR tabeli %1.").arg(tabela));
            wynik = false;
        }
    };
    poszerz(k.DB_QV, QStringLiteral("QVRB34"));
    // Guards the opening of the buffer, which happens outside the lambda's own try.
    try {
        PolaczenieBufora bufor(k, RodzajBufora::Wlasny);
        poszerz(bufor.Baza(), QStringLiteral("BUF_QVRB34"));
    } catch (...) {
        ZglosBladKroku(rutyna,
                       QStringLiteral("Nie poszerzono pola PAR tabeli BUF_QVRB34."), PlikBufora(k, RodzajBufora::Wlasny));
        wynik = false;
    }
    return wynik;
}
