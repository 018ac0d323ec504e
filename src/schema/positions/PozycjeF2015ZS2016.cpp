// The Rb-NDS positions of 2015 and the profit-and-loss positions of 2016 with the report rows moved
// to them, and the reload of the position dictionary from the program's shipped copy.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"

#include "core/errors/Wyjatki.h"
#include "platform/db/connection/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace slowniki;

namespace {


// The profit-and-loss tables: the sibling's and this program's.
const QStringList kTabeleZS{QStringLiteral("ZS"), QStringLiteral("QVZS")};

// The sum of a column over the rows of one position in the same report version (null when none).
QString Kwota(const QString& tabela, const QString& kolumna, int pozycja)
{
    // A correlated subquery: the alias A is the table being summed, and the bare table name refers
    // to the row being updated. Without the alias both sides of the IDSPRAW comparison would mean
    // the inner table, and the sum would cover every report.
    return QStringLiteral("(SELECT SUM(A.%2) FROM %1 A WHERE A.IDSPRAW = %1.IDSPRAW AND A.ID_S_SPRPO = %3)")
        .arg(tabela, kolumna)
        .arg(pozycja);
}

// Sets the position to a + b - c, or to a - b - c with bMinus, separately for PREV and CURR; c is
// subtracted either way. If one of the three has no row in the report, its sum is null and, by SQL
// arithmetic, so is the result.
void Przelicz(db::Connection* baza, const QString& tabela, int pozycja, const QString& warunek, int a, int b, int c,
              bool bMinus)
{
    QStringList przypisania;
    for (const char* kol : {"PREV", "CURR"}) {
        const QString k = QString::fromLatin1(kol);
        przypisania << QStringLiteral("%1 = %2 %3 %4 - %5")
                           .arg(k, Kwota(tabela, k, a), bMinus ? QStringLiteral("-") : QStringLiteral("+"), Kwota(tabela, k, b),
                                Kwota(tabela, k, c));
    }
    // The condition is joined directly to the position number, so it must be empty or start with a
    // space and AND.
    baza->exec(QStringLiteral("UPDATE %1 SET %2 WHERE ID_S_SPRPO = %3%4")
                   .arg(tabela, przypisania.join(QStringLiteral(", ")))
                   .arg(pozycja)
                   .arg(warunek));
}

} // namespace

// Unlike the other steps, failures here are not skipped: they leave the upgrade.
bool PozycjeF2015(const PrzebiegPozycji& p)
{
    struct Zmiana {
        int stara;
        PozycjaSprawozdania nowa;
    };
    // The insert below writes 'N' and 1 as literals, so the last two values set here do not reach
    // the database.
    const auto F = [](int id, const char* nazwa, int parent, int zastap, int kolej) {
        return PozycjaSprawozdania{id, QStringLiteral("F"), Tekst(nazwa), parent, zastap, kolej, false, 1};
    };
    // The first number is the row to close and equals the zastap of its successor. 454 replaces
    // 439 and is the parent of 455 to 459, so the group keeps its shape under new ids.
    const QList<Zmiana> zmiany = {
        {451, F(453, "F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ustawy o finansach publicznych 5)",
                0, 451, 400)},
        {439, F(454, "E. FINANSOWANIE DEFICYTU 4) (E1+E2+E3+E4+E5) z tego:", 10, 439, 10)},
        {440, F(455, "E1. sprzedaż papierów wartościowych wyemitowanych  przez jednostkę samorządu terytorialnego", 454, 440, 20)},
        {441, F(456, "E2. kredyty i pożyczki", 454, 441, 30)},
        {442, F(457, "E3. prywatyzacja majątku jednostki samorządu terytorialnego", 454, 442, 40)},
        {443, F(458, "E4. nadwyżka budżetu jednostki samorządu terytorialnego z lat ubiegłych", 454, 443, 50)},
        {444, F(459,
                "E5. wolne środki jako nadwyżka środków pieniężnych na rachunku bieżącym budżetu jednostki samorządu "
                "terytorialnego, wynikających z rozliczeń wyemitowanych papierów wartościowych, kredytów i pożyczek z lat "
                "ubiegłych",
                454, 444, 60)},
    };
    db::Connection* baza = p.baza();
    // A database without the dictionary has nothing to change, which counts as success.
    if (!baza->hasTable(QStringLiteral("S_SPRPOZ")))
        return true;
    const QDate od(2015, 1, 1), koniec(2014, 12, 31);
    const bool uzupelnienie = baza->hasTable(QStringLiteral("F2UZUPELNIENIE"));
    for (const Zmiana& z : zmiany) {
        baza->exec(QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO = ?"), {koniec, z.stara});
        // The check lets the step run again without adding a row twice. A row already there is
        // left as it is, except that 453 gets its name again.
        if (!JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_SPRPOZ WHERE ID_S_SPRPO = ?"), {z.nowa.id}))
            baza->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, "
                                      "MNOZNIKSUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', 1)"),
                       {z.nowa.id, z.nowa.typ, z.nowa.nazwa, z.nowa.parent, z.nowa.zastap, z.nowa.kolej, od, kOtwarteDo});
        else if (z.nowa.id == 453)
            baza->exec(QStringLiteral("UPDATE S_SPRPOZ SET NAZWA = ? WHERE ID_S_SPRPO = 453"), {z.nowa.nazwa});
        // Saved rows from '15' on move from the old id to the new one, matching the start date of
        // 2015; those up to '14' keep the old position. After the move no row fits the condition,
        // so a repeat changes nothing.
        if (uzupelnienie)
            baza->exec(QStringLiteral("UPDATE F2UZUPELNIENIE SET ID_S_SPRPO = ?, NAZWA = ?, KOLEJ = ?, PARENT = ?, POGRUB = 'N', "
                                      "MNOZNIKSUM = 1 WHERE ID_S_SPRPO = ? AND ROK > '14'"),
                       {z.nowa.id, z.nowa.nazwa, z.nowa.kolej, z.nowa.parent, z.stara});
    }
    return true;
}

// Ends four positions together with their later rows, moves 438 to 460 and then works out the two
// totals affected. The report changes are made in whichever of the two tables exist.
bool PozycjeZS2016(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    if (!baza->hasTable(QStringLiteral("S_SPRPOZ")))
        return true;
    const QDate koniec(2015, 12, 31);
    QStringList tabele;
    for (const QString& t : kTabeleZS)
        if (baza->hasTable(t))
            tabele << t;
    // Only rows after '15' are deleted, so reports up to 2015 keep these positions.
    for (int id : {37, 38, 39, 40}) {
        baza->exec(QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO = ?"), {koniec, id});
        for (const QString& t : tabele)
            baza->exec(QStringLiteral("DELETE FROM %1 WHERE ID_S_SPRPO = ? AND ROK > '15'").arg(t), {id});
    }
    baza->exec(QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO = 438"), {koniec});
    const QString nazwa460 = QStringLiteral("K. Zysk (strata) brutto (F+G-H)");
    if (!JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_SPRPOZ WHERE ID_S_SPRPO = 460")))
        baza->exec(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, "
                                  "MNOZNIKSUM) VALUES (460, 'ZS', ?, 0, 438, 1100000, ?, ?, 'N', 1)"),
                   {nazwa460, QDate(2016, 1, 1), kOtwarteDo});
    for (const QString& t : tabele) {
        // Name, order and parent are copied from the dictionary, so row 460 must be there before
        // this runs.
        baza->exec(QStringLiteral("UPDATE %1 SET ID_S_SPRPO = 460, NAZWA = (SELECT S.NAZWA FROM S_SPRPOZ S WHERE S.ID_S_SPRPO = "
                                  "460), KOLEJ = (SELECT S.KOLEJ FROM S_SPRPOZ S WHERE S.ID_S_SPRPO = 460), PARENT = (SELECT "
                                  "S.PARENT FROM S_SPRPOZ S WHERE S.ID_S_SPRPO = 460) WHERE ID_S_SPRPO = 438 AND ROK > '15'")
                       .arg(t));
        // The order matters, because 44 is worked out from the stored 460. With 100 in 29, 20 in
        // 30 and 50 in 34, 460 becomes 70; with 10 in 42 and 5 in 411, 44 then becomes 55.
        Przelicz(baza, t, 460, QString(), 29, 30, 34, false);
        Przelicz(baza, t, 44, QStringLiteral(" AND ROK > '15'"), 460, 42, 411, true);
    }
    return true;
}

bool SlownikSPRPOZAktualny(db::Connection* baza)
{
    // Without the dictionary there is nothing to reload.
    if (!baza->hasTable(QStringLiteral("S_SPRPOZ")))
        return true;
    // The name of this one row serves as the mark of a current dictionary; an invalid value or any
    // other text means it is out of date.
    const QVariant nazwa = WartoscZapytania(baza, QStringLiteral("SELECT NAZWA FROM S_SPRPOZ WHERE ID_S_SPRPO = 385"));
    return nazwa.isValid() &&
           nazwa.toString() == QStringLiteral("1.3. Zrealizowane płatności ze środków europejskich na rzecz jednostki budżetowej");
}

namespace {

// The order is a contract: the reader below picks the type of a value by its index here, and the
// insert has ten placeholders to match. A new column needs a change in all three places.
const QStringList kKolumnyPrzeladowania{QStringLiteral("ID_S_SPRPO"), QStringLiteral("TYPSPR"), QStringLiteral("NAZWA"),
                                        QStringLiteral("PARENT"),     QStringLiteral("ZASTAP"), QStringLiteral("KOLEJ"),
                                        QStringLiteral("DPOCZ"),      QStringLiteral("DKON"),   QStringLiteral("POGRUB"),
                                        QStringLiteral("MNOZNIKSUM")};

// The rows of the shipped copy, all read before anything is changed; empty when there is none.
QList<QVariantList> WczytajKopieSlownika(const QString& plik)
{
    // A file that cannot be opened gives an empty list, whereas one that opens but is malformed
    // throws.
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString tekst = utf8.decode(f.readAll());
    if (utf8.hasError())
        throw Exception(QStringLiteral("Plik %1 nie jest zapisany w UTF-8.").arg(plik));
    QStringList linie = tekst.split(QLatin1Char('\n'));
    for (QString& l : linie)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (linie.isEmpty())
        return {};
    // Fields are split without any quoting, so a semicolon inside a name gives a wrong field count
    // and the row is refused.
    const QStringList naglowek = linie.takeFirst().split(QLatin1Char(';'));
    QList<int> indeksy;
    // Columns are found by name, so the file may order them differently or hold extra ones.
    for (const QString& k : kKolumnyPrzeladowania) {
        const int i = naglowek.indexOf(k);
        if (i < 0)
            throw Exception(QStringLiteral("Plik %1 nie ma kolumny %2.").arg(plik, k));
        indeksy << i;
    }
    QList<QVariantList> wiersze;
    for (int n = 0; n < linie.size(); ++n) {
        if (linie[n].isEmpty())
            continue;
        const QStringList pola = linie[n].split(QLatin1Char(';'));
        if (pola.size() != naglowek.size())
            throw Exception(QStringLiteral("Plik %1, wiersz %2: zła liczba pól.").arg(plik).arg(n + 2));
        QVariantList w;
        for (int k = 0; k < indeksy.size(); ++k) {
            const QString v = pola[indeksy[k]];
            // An empty field becomes null, not 0 or empty text. Indexes 6 and 7 are the dates, 0,
            // 3, 4 and 5 whole numbers, 9 the multiplier, and the rest stay text.
            if (v.isEmpty())
                w << QVariant();
            else if (k == 6 || k == 7)
                w << QDate::fromString(v, Qt::ISODate);
            else if (k == 0 || k == 3 || k == 4 || k == 5)
                w << v.toInt();
            else if (k == 9)
                w << v.toDouble();
            else
                w << v;
        }
        // A key that is not a number converts to 0 and is caught here too.
        if (!w[0].isValid() || w[0].toInt() <= 0)
            throw Exception(QStringLiteral("Plik %1, wiersz %2: brak klucza pozycji.").arg(plik).arg(n + 2));
        wiersze << w;
    }
    return wiersze;
}

} // namespace

bool PrzeladujSlownikSPRPOZ(db::Connection* baza, const QString& folder)
{
    const QString plik = QDir(folder).filePath(QStringLiteral("S_SPRPOZ.csv"));
    // The source is never the dictionary itself: reading it whole first means a reload cannot empty it.
    if (QFileInfo(plik).canonicalFilePath() == QFileInfo(baza->filePath()).canonicalFilePath() && !baza->filePath().isEmpty())
        return false;
    // Reading ends before the transaction starts, so a malformed file throws while the dictionary
    // is still whole, and an empty result returns false without deleting.
    const QList<QVariantList> wiersze = WczytajKopieSlownika(plik);
    if (wiersze.isEmpty())
        return false;
    // The delete and the inserts share one transaction, committed only after the last row is in.
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    baza->exec(QStringLiteral("DELETE FROM S_SPRPOZ"));
    for (const QVariantList& w : wiersze) {
        baza->exec(QStringLiteral("INSERT INTO S_SPRPOZ (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(kKolumnyPrzeladowania.join(QStringLiteral(", "))),
                   w);
    }
    transakcja.commit();
    return true;
}
