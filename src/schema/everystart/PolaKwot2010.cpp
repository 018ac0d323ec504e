/*
 * Adds amount columns to the report tables and gives existing rows 0 in place of an empty value.
 * The W_, Wsum_ and F_ functions treat data tables and, in server mode, the server's buffer
 * tables; the Pdx_ functions treat the buffer files and return true at once in server mode. Each
 * public function supplies table names, fields and texts for the reports, and the shared helpers
 * do the work and turn exceptions into a reported false.
 */
#include "PolaKwot2010.h"

#include "BuforStanowiska.h"
#include "PomocnikiKazdegoStartu.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/connection/Connection.h"

using namespace naprawy;

namespace {

const QStringList kPolaF2{"A1P", "A1W", "A2P", "A2W"};

// Describes an amount column for DodajKolumnyBufora; only the name and type are set, the rest
// keeps the defaults of schema::Kolumna.
schema::Kolumna Kwota(const QString& nazwa)
{
    schema::Kolumna k;
    k.nazwa = nazwa;
    k.typ = schema::Typ::Double;
    return k;
}

// The ALTER statement for data tables is written by hand, so the type must suit the engine behind
// the connection.
QString TypKwoty(db::Connection* baza)
{
    return baza->isServer() ? QStringLiteral("FLOAT(18)") : QStringLiteral("DOUBLE");
}

// Appends the column to a data table and sets it to 0 in every row; false when it had to be added
// and could not.
bool DodajDoTabeli(db::Connection* baza, const QString& tabela, const QString& pole, const QString& rutyna,
                   const QString& komunikat)
{
    try {
        // A table this database does not hold has nothing to receive.
        if (!baza->hasTable(tabela) || MaKolumne(baza, tabela, pole))
            return true;
        db::Transaction transakcja(baza);
        baza->exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, pole, TypKwoty(baza)));
        // The new column is committed before the UPDATE, because Firebird does not let a statement
        // use a column added in a transaction that is still open.
        transakcja.commit();
        baza->exec(QStringLiteral("UPDATE %1 SET %2 = 0").arg(tabela, pole));
        return true;
    } catch (...) {
        ZglosBladKroku(rutyna, komunikat + tabela);
        return false;
    }
}

// Server buffer table: the column goes before BUF_ID, which stays last.
bool DodajDoBuforaSerwera(db::Connection* baza, const QString& tabela, const QString& pole, const QString& rutyna,
                          const QString& komunikat)
{
    try {
        // The returned list is empty when the column was already there. The update without WHERE
        // is then skipped, as it would wipe amounts already stored.
        if (!DodajKolumnyBufora(baza, tabela, {Kwota(pole)}).isEmpty())
            baza->exec(QStringLiteral("UPDATE %1 SET %2 = 0").arg(tabela, pole));
        return true;
    } catch (...) {
        ZglosBladKroku(rutyna, komunikat + tabela);
        return false;
    }
}

// Table names for one field. The data table is always treated, daneKalmeno only in the shared
// installation, and both buffer names only in server mode.
struct Tabele {
    QString dane, daneKalmeno, bufor, buforKalmeno;
};

// Runs the same addition over all tables that apply. Each call stands to the left of &&, so one
// failure makes the result false without stopping the others.
bool DodajKolumneWszedzie(KontekstAktualizacji& k, const Tabele& t, const QString& pole, const QString& rutyna,
                          const QString& czlonDanych, const QString& czlonBufora)
{
    // Ends just before the table name, which the helpers append: for R14 and QVW2 it reads "Nie
    // dodano wymaganego pola R14 do tabeli QVW2".
    const QString komunikat = QStringLiteral("Nie dodano wymaganego pola %1 do tabeli ").arg(pole);
    db::Connection* baza = k.DB_QV;
    bool wynik = DodajDoTabeli(baza, t.dane, pole, rutyna + czlonDanych, komunikat);
    if (k.WspolnaInstalacja)
        wynik = DodajDoTabeli(baza, t.daneKalmeno, pole, rutyna + czlonDanych, komunikat) && wynik;
    if (k.JestInterbase) {
        wynik = DodajDoBuforaSerwera(baza, t.bufor, pole, rutyna + czlonBufora, komunikat) && wynik;
        wynik = DodajDoBuforaSerwera(baza, t.buforKalmeno, pole, rutyna + czlonBufora, komunikat) && wynik;
    }
    return wynik;
}

// The workstation's buffer files: each field missing from a table is added before BUF_ID; empty
// values become 0 at every start. A file or table that is not there is passed over.
bool DodajDoBuforowPlikow(KontekstAktualizacji& k, const QStringList& tabele, const QStringList& pola, const QString& rutyna,
                          const QString& opis)
{
    if (k.JestInterbase)
        return true;
    // The guard surrounds the whole loop: an exception at one table ends the work, and the tables
    // after it wait for another call.
    try {
        for (const QString& tabela : tabele) {
            // Opened anew for each table, since the table's name decides which buffer it belongs
            // to.
            PolaczenieBufora bufor(k, RodzajBuforaTabeli(tabela));
            db::Connection* baza = bufor.Baza();
            if (!baza || !baza->hasTable(tabela))
                continue;
            QList<schema::Kolumna> kolumny;
            for (const QString& p : pola)
                kolumny << Kwota(p);
            DodajKolumnyBufora(baza, tabela, kolumny);
            // Runs whether or not a column was just added. The condition keeps amounts already
            // entered and touches only empty values.
            for (const QString& p : pola)
                baza->exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 IS NULL").arg(tabela, p));
        }
        return true;
    } catch (...) {
        ZglosBlad(rutyna, QString(), false, opis, true);
        return false;
    }
}

} // namespace

bool W_R14_NowePole_2010_02_03(KontekstAktualizacji& k)
{
    return DodajKolumneWszedzie(k, {QStringLiteral("QVW2"), QStringLiteral("W2"), QStringLiteral("BUF_QVW2"), QStringLiteral("BUF_W2")},
                                QStringLiteral("R14"), QStringLiteral("uUpgradeData.W_R14_NowePole_2010_02_03"),
                                QStringLiteral(".W2_R14"), QStringLiteral(".IB_BUF_W2_R14"));
}

bool Wsum_AR14_NowePole_2010_02_03(KontekstAktualizacji& k)
{
    return DodajKolumneWszedzie(k,
                                {QStringLiteral("QVW2SUM"), QStringLiteral("W2SUM"), QStringLiteral("BUF_QVW2SUM"),
                                 QStringLiteral("BUF_W2SUM")},
                                QStringLiteral("AR14"), QStringLiteral("uUpgradeData.Wsum_AR14_NowePole_2010_02_03"),
                                QStringLiteral(".W2sum_AR14"), QStringLiteral(".IB_BUF_W2sum_AR14"));
}

// Unlike the two functions above, it stops at the first field that fails: if A1W cannot be added
// to F2, then A2P, A2W and the whole of BUF_F2 are left for another call.
bool F_A1P_A2W_NowePola_2010_02_03(KontekstAktualizacji& k)
{
    const QString rutyna = QStringLiteral("uUpgradeData.F_A1P_A2W_NowePola_2010_02_03");
    db::Connection* baza = k.DB_QV;
    try {
        if (k.WspolnaInstalacja)
            for (const QString& pole : kPolaF2)
                if (!DodajDoTabeli(baza, QStringLiteral("F2"), pole, rutyna + QStringLiteral(".F2_A1P_A2W"),
                                   QStringLiteral("Nie dodano wymaganego pola %1 do tabeli ").arg(pole)))
                    return false;
        // BUF_F2 is treated in server mode even without the shared installation, whereas F2 itself
        // needs it.
        if (k.JestInterbase)
            for (const QString& pole : kPolaF2)
                if (!DodajDoBuforaSerwera(baza, QStringLiteral("BUF_F2"), pole, rutyna + QStringLiteral(".F2_A1P_A2W"),
                                          QStringLiteral("Nie dodano wymaganego pola %1 do tabeli ").arg(pole)))
                    return false;
        return true;
    } catch (...) {
        ZglosBladKroku(rutyna, QStringLiteral("Nie dodano wymaganych pól dla sprawozdań o nadwyżce/deficycie"));
        return false;
    }
}

bool Pdx_BUF_W_R14_NowePole_2010_02_03(KontekstAktualizacji& k)
{
    return DodajDoBuforowPlikow(k, {QStringLiteral("BUF_W2"), QStringLiteral("BUF_QVW2")}, {QStringLiteral("R14")},
                                QStringLiteral("uUpgradeData.Pdx_BUF_W_R14_NowePole_2010_02_03"),
                                QStringLiteral("nie dodano pola R14 w buforze sprawozdań RB-28S"));
}

bool Pdx_BUF_Wsum_AR14_NowePole_2010_02_03(KontekstAktualizacji& k)
{
    return DodajDoBuforowPlikow(k, {QStringLiteral("BUF_W2SUM"), QStringLiteral("BUF_QVW2SUM")}, {QStringLiteral("AR14")},
                                QStringLiteral("uUpgradeData.Pdx_BUF_Wsum_AR14_NowePole_2010_02_03"),
                                QStringLiteral("nie dodano pola AR14 w buforze sprawozdań sum z RB-28S"));
}

// Passes all four fields in one call, so they are added to BUF_F2 over a single connection.
bool Pdx_BUF_F_A1P_A2W_NowePola_2010_02_03(KontekstAktualizacji& k)
{
    return DodajDoBuforowPlikow(k, {QStringLiteral("BUF_F2")}, kPolaF2,
                                QStringLiteral("uUpgradeData.Pdx_BUF_F_A1P_A2W_NowePola_2010_02_03"),
                                QStringLiteral("nie dodano pol A1P-A2W w buforze sprawozdań F2-nadwyzka"));
}
