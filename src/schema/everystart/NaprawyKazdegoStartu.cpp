/*
 * Brings an existing database up to the form the program expects, through functions that each take
 * the upgrade context and work on its data connection DB_QV, on the workstation's buffers, or on
 * both. JestInterbase turns the buffer work off, and WspolnaInstalacja extends several repairs to
 * the sibling's tables. KolumnyBuforowIPlanu chains several steps in a fixed order, while the
 * other public functions can run by themselves. Most writes follow a look at the present state,
 * and the unconditional updates set fixed values, so a repeated run gives the same result.
 */
#include "NaprawyKazdegoStartu.h"

#include "BuforStanowiska.h"
#include "schema/catalogue/Ddl.h"
#include "PomocnikiKazdegoStartu.h"
#include "PoprawkiBuforow.h"
#include "schema/ladder/PrzebudowaTabeli.h"

#include "core/ui/PokazKomunikat.h"
#include "core/data/sqlMain.h"

#include "platform/db/connection/Connection.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

using namespace naprawy;

namespace {

// Validity bounds written as DPOCZ and DKON. The group units use both dates, the balance sum rows
// below only the end date.
const QDate kPoczatekGrup(2002, 12, 31);
const QDate kOtwartyKoniec(2080, 12, 31);

// Brings the named buffer tables to the catalogue's columns; the sibling's tables only in the shared
// installation, where they have a buffer folder of their own. Failures are left for the next start.
void UzupelnijKolumnyBuforow(KontekstAktualizacji& k, const QStringList& stemy)
{
    // Stem "P2" gives BUF_QVP2 and, in the shared installation, BUF_P2 as well.
    for (const QString& stem : stemy) {
        QStringList tabele{QStringLiteral("BUF_QV") + stem};
        if (k.WspolnaInstalacja)
            tabele << QStringLiteral("BUF_") + stem;
        for (const QString& tabela : tabele) {
            // The catalogue supplies the list of columns to add, so a name it does not hold is
            // passed over.
            const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
            if (!t)
                continue;
            // The guard sits inside the loop over tables: a buffer that cannot be opened or
            // altered does not keep the next one from being tried.
            try {
                // The connection is chosen from the table's name and lives for this one table. It
                // may hold no database, hence the test of Baza() before use.
                PolaczenieBufora bufor(k, RodzajBuforaTabeli(tabela));
                if (bufor.Baza() && bufor.Baza()->hasTable(tabela))
                    DodajKolumnyBufora(bufor.Baza(), tabela, t->kolumny);
            } catch (...) {
            }
        }
    }
}

// Adds the catalogue's columns of QVP2 whose names start with UUU. UUU1P stands for the whole
// group: once it exists the method returns without looking at the others. Errors are not caught
// here, and the caller turns them into its false result.
void DodajKolumnyPDP(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    const schema::Tabela* p2 = schema::Katalog::Biezacy().TabelaONazwie(QStringLiteral("QVP2"));
    if (!p2 || !baza->hasTable(p2->nazwa) || MaKolumne(baza, p2->nazwa, QStringLiteral("UUU1P")))
        return;
    // All the columns share one commit, because the next start judges by UUU1P alone whether the
    // group is complete.
    db::Transaction transakcja(baza);
    for (const schema::Kolumna& kol : p2->kolumny) {
        // A column of the group may be present although UUU1P is not, and adding it a second time
        // would fail.
        if (!kol.nazwa.startsWith(QLatin1String("UUU")) || MaKolumne(baza, p2->nazwa, kol.nazwa))
            continue;
        baza->exec(QStringLiteral("ALTER TABLE QVP2 ADD %1 %2").arg(kol.nazwa, schema::TypKolumny(kol, baza->engine())));
        // Rows older than the column get 0, so sums and comparisons on it do not meet NULL.
        baza->exec(QStringLiteral("UPDATE QVP2 SET %1 = 0").arg(kol.nazwa));
    }
    transakcja.commit();
}

// The RIGHPAT row marks the work as done. When it exists, nobody's rights are looked at again, so
// the pattern row and the rows of the users go into one transaction.
void PrawoFunkcjiSpecjalnych(db::Connection* baza)
{
    if (WartoscZapytania(baza, QStringLiteral("SELECT COUNT(*) FROM RIGHPAT WHERE Opcja = 'Funkcje specjalne'")).toInt() > 0)
        return;
    db::Transaction transakcja(baza);
    baza->exec(QStringLiteral("INSERT INTO RIGHPAT (Modul, Opcja, Val1) VALUES ('Uprawnienia', 'Funkcje specjalne', 'Nie')"));
    QStringList uzytkownicy;
    // The names are gathered first, so the SELECT on RIGHTS has been read to its end before rows
    // are inserted into the same table.
    QSqlQuery q = baza->exec(QStringLiteral("SELECT DISTINCT UserID FROM RIGHTS WHERE UserID IS NOT NULL"));
    while (q.next())
        uzytkownicy << q.value(0).toString();
    for (const QString& u : uzytkownicy) {
        const bool ma = WartoscZapytania(baza, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE UserID = ? AND Grupa = 'Uprawnienia' "
                                                              "AND Opcja = 'Funkcje specjalne'"),
                                         {u})
                            .toInt() > 0;
        // A right the user already has keeps its value. Otherwise SKAR receives 'Tak' and the
        // other users 'Nie'.
        if (!ma)
            baza->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) "
                                      "VALUES (?, 'Uprawnienia', 'Funkcje specjalne', ?, 'ADM')"),
                       {u, u == QLatin1String("SKAR") ? QStringLiteral("Tak") : QStringLiteral("Nie")});
    }
    transakcja.commit();
}

// True only for a date later than 1 January 1999. NULL or text that is no date gives an invalid
// QDate and counts as not approved; 1999-01-01 itself is also false, 1999-01-02 is true.
bool Zatwierdzone(const QVariant& dataZak)
{
    const QDate d = dataZak.toDate();
    return d.isValid() && d > QDate(1999, 1, 1);
}

} // namespace

// Reads the supervising unit from the first PARAMS row and runs script 23 once for each group
// still missing from QVDOP. Errors are not caught here and reach the caller.
void DodajPseudojednostkiGrup(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    QSqlQuery p = baza->exec(QStringLiteral("SELECT idvek, wk, pk, gk, gt, pt FROM PARAMS"));
    // Before the first run there is no supervising unit to own the groups: they come at a later start.
    if (!p.next() || p.value(0).isNull())
        return;
    // The keys are the parameter names handed to the script; the positions 0 to 5 follow the
    // column order of the SELECT above.
    const QVariantMap wspolne{{"ID_VEK", p.value(0)}, {"WK", p.value(1)}, {"PK", p.value(2)}, {"GK", p.value(3)},
                              {"GT", p.value(4)},     {"PT", p.value(5)}, {"DPOCZ", kPoczatekGrup}, {"DKON", kOtwartyKoniec}};
    // Releases the PARAMS cursor before other statements run on the same connection.
    p.finish();
    const std::pair<int, const char*> grupy[] = {
        {90000, "jednostki budżetowe"}, {90001, "zakłady budżetowe"}, {90002, "gospodarstwa pomocnicze jednostek budżetowych"}};
    const TSqlMain skrypt(baza);
    for (const auto& [id, nazwa] : grupy) {
        // Each number is tested separately, so a set left incomplete is filled up: with 90000
        // present and the others missing, only 90001 and 90002 are made.
        if (WartoscZapytania(baza, QStringLiteral("SELECT COUNT(*) FROM QVDOP WHERE ID_QV = ?"), {id}).toInt() > 0)
            continue;
        // A fresh copy for each group keeps the shared values free of the previous group's ID_QV
        // and URZAD.
        QVariantMap parametry = wspolne;
        parametry.insert(QStringLiteral("ID_QV"), id);
        parametry.insert(QStringLiteral("URZAD"), QString::fromUtf8(nazwa));
        skrypt.Wykonaj(23, parametry);
    }
}

// Sets fixed values in the Rb-34 rows and the balance symbols, then adds the balance sum rows that
// are missing. The updates may run again at any start, since they write the same values each time.
void PoprawRb34ISymboleBestia(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    QStringList rb34{QStringLiteral("QVRB34")};
    if (k.WspolnaInstalacja)
        rb34 << QStringLiteral("RB34");
    // DZIAL alone decides which rows are touched. ROZDZIAL is emptied together with it, so both
    // parts of the classification are empty text afterwards.
    for (const QString& t : rb34)
        WykonajPomijajac(baza, QStringLiteral("UPDATE %1 SET DZIAL = '', ROZDZIAL = '' WHERE DZIAL IS NULL").arg(t));
    // A current Rb-34 report is marked when the plan has a row of the same PODTYP with VAL1 equal
    // to '0'.
    WykonajPomijajac(baza, QStringLiteral("UPDATE QVSPRAWAKT SET PRZEKAZ = '1' WHERE TYPSPR = 'RB34' AND PODTYP IN "
                                          "(SELECT PODTYP FROM QVSPRAWPLAN WHERE TYPSPR = 'RB34' AND VAL1 = '0')"));
    WykonajPomijajac(baza, QStringLiteral("UPDATE S_BILBESTIA SET SYMBOL = 'B.III.1.4' WHERE ID_BILBESTIA = 163"));
    WykonajPomijajac(baza, QStringLiteral("UPDATE S_BILBESTIA SET SYMBOL = 'B.III.1.3' WHERE ID_BILBESTIA = 162"));
    struct Suma {
        int id;
        const char* rodzaj;
        const char* nazwa;
        const char* typ;
    };
    // One row for assets (A) and one for liabilities (P) in each of BILJ, BILB and BILS. The
    // numbers are fixed because the loop recognises an existing row by ID_BILBESTIA.
    const Suma sumy[] = {{174, "A", "Suma aktywów", "BILJ"}, {175, "P", "Suma pasywów", "BILJ"}, {176, "A", "Suma aktywów", "BILB"},
                         {177, "P", "Suma pasywów", "BILB"}, {178, "A", "Suma aktywów", "BILS"}, {179, "P", "Suma pasywów", "BILS"}};
    for (const Suma& s : sumy) {
        try {
            if (WartoscZapytania(baza, QStringLiteral("SELECT COUNT(*) FROM S_BILBESTIA WHERE ID_BILBESTIA = ?"), {s.id}).toInt() > 0)
                continue;
        } catch (const db::Error&) {
            // The remaining rows would ask the same table, so a failed count ends the method
            // instead of moving to the next row.
            return;
        }
        WykonajPomijajac(baza, QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON) "
                                              "VALUES (?, ?, ?, ?, ' ', ?, ?)"),
                         {s.id, QString::fromLatin1(s.rodzaj), QString::fromUtf8(s.nazwa), QString::fromLatin1(s.typ), QDate(2011, 1, 1),
                          kOtwartyKoniec});
    }
}

// Only a failure of the PDP columns is answered with false, and it skips every later step.
// Failures of the special-functions right and of IVAL4 are swallowed, so the steps after them
// still run. The ALTER of QVDOP has no guard of its own and its error leaves the method.
bool KolumnyBuforowIPlanu(KontekstAktualizacji& k)
{
    // In server mode nothing is done and the answer is still true, so the caller does not take it
    // for a failure.
    if (k.JestInterbase)
        return true;
    db::Connection* baza = k.DB_QV;
    UzupelnijKolumnyBuforow(k, {"F2", "Z2", "P2", "D2", "D2SUM", "W2", "W2SUM", "UWAGI"});
    try {
        DodajKolumnyPDP(k);
    } catch (...) {
        PokazKomunikat(QStringLiteral("Nie dodano nowych pól do sprawozdania PDP."), 0x2 | 0x10);
        return false;
    }
    UzupelnijKolumnyBuforow(k, {"P2"});
    if (baza->hasTable(QStringLiteral("QVDOP")) && !MaKolumne(baza, QStringLiteral("QVDOP"), QStringLiteral("ID_OBCY")))
        baza->exec(QStringLiteral("ALTER TABLE QVDOP ADD ID_OBCY VARCHAR(15)"));
    // The right is optional for the start: an error here is dropped and the plan is handled next.
    try {
        if (baza->hasTable(QStringLiteral("RIGHPAT")))
            PrawoFunkcjiSpecjalnych(baza);
    } catch (...) {
    }
    try {
        UzupelnijIVAL4(k);
    } catch (...) {
        // The plan is held by another computer: IVAL4 waits for the next start.
    }
    // Catches db::Error itself, for each report type and each report, so it needs no guard here.
    UsunSprawozdaniaBezPodtypu(k);
    return true;
}

// Relaxes the declaration of IVAL4 in the embedded plan table and fills its empty values. SQLite
// cannot change a column's default, NOT NULL or CHECK in place, so the column list is read, one
// entry is edited and the table is rebuilt from the whole list. Nothing happens on a server,
// without the plan table or without the column.
void UzupelnijIVAL4(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    const QString plan = QStringLiteral("QVSPRAWPLAN");
    if (baza->isServer() || !baza->hasTable(plan))
        return;
    // Must stay the complete list: the rebuild receives it as the new set of columns.
    QList<KolumnaSqlite> kolumny = KolumnyTabeliSqlite(baza, plan);
    for (KolumnaSqlite& kol : kolumny) {
        if (kol.nazwa.compare(QLatin1String("IVAL4"), Qt::CaseInsensitive) != 0)
            continue;
        // The check of IVAL4 becomes: default 0, not required, no range.
        const QString sql = WartoscZapytania(baza, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                             {plan})
                                .toString()
                                .toUpper();
        // Rebuilding is costly, so it is done only when the declaration differs. A column with
        // default 0, not required and in a table without CHECK goes straight to the update below.
        if (kol.domyslna != QLatin1String("0") || kol.wymagana || sql.contains(QLatin1String("CHECK"))) {
            kol.domyslna = QStringLiteral("0");
            kol.wymagana = false;
            kol.warunek.clear();
            PrzebudujTabeleSqlite(baza, plan, kolumny);
        }
        // Runs without a rebuild as well, since a column that is not required can receive NULL
        // between two starts.
        baza->exec(QStringLiteral("UPDATE QVSPRAWPLAN SET IVAL4 = 0 WHERE IVAL4 IS NULL"));
        return;
    }
}

// Collects the reports with PODTYP of 0 or less from QVSPRAWOZD and QVSPRAWAKT, groups their
// IDSPRAW under a common key, and deletes each group that has no approved or sent version.
void UsunSprawozdaniaBezPodtypu(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    // The report type as stored in TYPSPR, with the table that holds its rows.
    const std::pair<const char*, const char*> rodzaje[] = {{"RB50", "QVRB50"}, {"RBZZ", "QVRBZZ"}};
    for (const auto& [typ, pozycje] : rodzaje) {
        // A failed reading for RB50 leaves RBZZ to be handled.
        try {
            // The order counts: IDSPRAW is value 0, these seven are values 1 to 7, and the two
            // dates of the header query are therefore 8 and 9. Another key column would shift the
            // dates and the bound of the loop below.
            const QString kolumnyKlucza = QStringLiteral("ID_QV, ID_VEK, ROK, OKRES, OKRES2, PODTYP, CZAST");
            // Joins the seven values with bars, for example "5|1|2010|3|0|0|1"; a NULL leaves its
            // place empty. Versions of one report share the key although their IDSPRAW differ.
            auto klucz = [](const QSqlQuery& q) {
                QStringList c;
                for (int i = 1; i <= 7; ++i)
                    c << q.value(i).toString();
                return c.join(QLatin1Char('|'));
            };
            // A report of which any version was approved or sent is never removed.
            QHash<QString, QList<int>> naglowki;
            QSet<QString> chronione;
            QSqlQuery h = baza->exec(QStringLiteral("SELECT IDSPRAW, %1, DATAZAK, DATAWYSLANIA FROM QVSPRAWOZD "
                                                    "WHERE TYPSPR = ? AND PODTYP <= 0")
                                         .arg(kolumnyKlucza),
                                     {QString::fromLatin1(typ)});
            while (h.next()) {
                const QString kl = klucz(h);
                naglowki[kl] << h.value(0).toInt();
                // One such version protects the whole key, drafts included. For DATAWYSLANIA it is
                // enough that it is not NULL, while DATAZAK must pass the date test.
                if (Zatwierdzone(h.value(8)) || !h.value(9).isNull())
                    chronione.insert(kl);
            }
            QHash<QString, QList<int>> aktualne;
            QSqlQuery a = baza->exec(QStringLiteral("SELECT IDSPRAW, %1 FROM QVSPRAWAKT WHERE TYPSPR = ? AND PODTYP <= 0").arg(kolumnyKlucza),
                                     {QString::fromLatin1(typ)});
            while (a.next())
                aktualne[klucz(a)] << a.value(0).toInt();
            // A report may be listed in only one of the two tables, so the keys of both are
            // united. Protection can come only from QVSPRAWOZD, the table the dates are read from.
            QSet<QString> raporty(naglowki.keyBegin(), naglowki.keyEnd());
            for (auto it = aktualne.keyBegin(); it != aktualne.keyEnd(); ++it)
                raporty.insert(*it);
            for (const QString& kl : raporty) {
                if (chronione.contains(kl))
                    continue;
                // A number found in both tables appears twice; the second DELETE then matches no
                // rows.
                QList<int> idspraw = naglowki.value(kl) + aktualne.value(kl);
                try {
                    // One transaction for each report keeps its rows, current entry and headers
                    // together, and a failure on one report does not undo those already removed.
                    db::Transaction transakcja(baza);
                    for (int id : idspraw)
                        baza->exec(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = ?").arg(QLatin1String(pozycje)), {id});
                    for (int id : aktualne.value(kl))
                        baza->exec(QStringLiteral("DELETE FROM QVSPRAWAKT WHERE IDSPRAW = ? AND TYPSPR = ?"), {id, QString::fromLatin1(typ)});
                    for (int id : naglowki.value(kl))
                        baza->exec(QStringLiteral("DELETE FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {id});
                    transakcja.commit();
                } catch (const db::Error&) {
                    // Held by another computer: removed at a later start.
                }
            }
        } catch (const db::Error&) {
        }
    }
}

// Clears GMPW of types D and W only when the unit configured in CONF is the one in PARAMS: ParNum
// 12 with idvek 12 goes on, with idvek 13 nothing changes.
void TypyOkresowJednostki(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    const QVariant jednostka =
        WartoscZapytania(baza, QStringLiteral("SELECT ParNum FROM CONF WHERE Kod = ?"), {kKodJednostkiBezDW});
    // A missing value would become 0 in toInt() and could then match by accident, so both sides
    // are tested before the comparison.
    if (!jednostka.isValid() || jednostka.isNull())
        return;
    const QVariant idvek = WartoscZapytania(baza, QStringLiteral("SELECT idvek FROM PARAMS"));
    if (!idvek.isValid() || idvek.isNull() || idvek.toInt() != jednostka.toInt())
        return;
    baza->exec(QStringLiteral("UPDATE QVS_TYPOKR SET GMPW = '' WHERE TYPSPR = 'D' OR TYPSPR = 'W'"));
    if (k.WspolnaInstalacja)
        baza->exec(QStringLiteral("UPDATE S_TYPOKR SET GMPW = '' WHERE TYPSPR = 'D' OR TYPSPR = 'W'"));
}

// Columns are completed before the indexes, because an index can be made only on columns that
// exist. Adding columns swallows its errors, so each index has its own guard in case one is still
// missing.
void KolumnyIIndeksyBuforow(KontekstAktualizacji& k)
{
    if (k.JestInterbase)
        return;
    UzupelnijKolumnyBuforow(k, {"U2", "P2", "D2", "RBZZ", "UWAGI"});
    struct Indeks {
        const char* stem;
        QStringList kolumny;
    };
    const Indeks indeksy[] = {{"D2", {"IDSPRAW", "DZIAL", "ROZDZIAL", "PAR", "PAR4"}},
                              {"RBZZ", {"IDSPRAW", "STATUS", "DZIAL", "ROZDZIAL", "PAR", "PAR4"}}};
    for (const Indeks& i : indeksy) {
        QStringList tabele{QStringLiteral("BUF_QV") + QLatin1String(i.stem)};
        if (k.WspolnaInstalacja)
            tabele << QStringLiteral("BUF_") + QLatin1String(i.stem);
        // The index name is derived from the table: BUF_QVD2 gets BUF_QVD2_NDXDR, and BUF_D2 gets
        // BUF_D2_NDXDR.
        for (const QString& t : tabele) {
            try {
                PolaczenieBufora bufor(k, RodzajBuforaTabeli(t));
                if (bufor.Baza() && bufor.Baza()->hasTable(t))
                    ZapewnijIndeks(bufor.Baza(), t, t + QStringLiteral("_NDXDR"), i.kolumny, false, {QStringLiteral("ndxDR")});
            } catch (...) {
            }
        }
    }
}
