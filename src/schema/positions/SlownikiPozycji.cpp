/*
 * Gives the upgrade steps their shared tools for dictionary rows: adding a row if its key is
 * absent, closing rows by date, and bringing stored balance trees into line with the dictionary.
 * Most writes go through WykonajPomijajacBlad, so a database error becomes false or is passed
 * over, while the plain query helpers let it through. Adding checks the key first, which lets
 * steps be repeated without duplicates or overwritten rows. The tree functions read S_BILANSPOZ,
 * so the dictionary must be up to date before they run.
 */
#include "SlownikiPozycji.h"

#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace slowniki {

namespace {

QString TakNie(bool wartosc)
{
    return wartosc ? QStringLiteral("T") : QStringLiteral("N");
}

// Each statement passed in must take the date as its first parameter and the id as its second. One
// statement runs per id, so a failure on one does not keep the others from being closed.
void ZamknijWiersze(db::Connection* baza, const QString& sql, const QList<int>& id, const QDate& dzien)
{
    for (int klucz : id)
        WykonajPomijajacBlad(baza, sql, {dzien, klucz});
}

} // namespace

// True means the statement ran, not that it changed a row: an UPDATE matching nothing also returns
// true. Only db::Error is caught; other exceptions go on to the caller.
bool WykonajPomijajacBlad(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    try {
        baza->exec(sql, wartosci);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// Returns the first column of the first row, or an invalid QVariant when there is no row. A
// database error is not caught here.
QVariant WartoscZapytania(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    QSqlQuery q = baza->exec(sql, wartosci);
    return q.next() ? q.value(0) : QVariant();
}

bool JestWiersz(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    QSqlQuery q = baza->exec(sql, wartosci);
    return q.next();
}

// Returns the declared length in characters, or -1 when the column is not found, has no single
// length or cannot be queried. Callers have to tell -1 from a real width before they compare.
int SzerokoscKolumny(db::Connection* baza, const QString& tabela, const QString& kolumna)
{
    try {
        if (baza->isServer()) {
            // Firebird keeps a column's length with its domain, hence the join through
            // RDB$FIELD_SOURCE. Unquoted names are stored in capitals, so both parameters are
            // raised to upper case.
            const QVariant w = WartoscZapytania(
                baza,
                QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                               "WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?"),
                {tabela.toUpper(), kolumna.toUpper()});
            // The length is NULL for columns that are not text, which also gives -1.
            return w.isValid() && !w.isNull() ? w.toInt() : -1;
        }
        static const QRegularExpression identyfikator(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!identyfikator.match(tabela).hasMatch())
            return -1;
        QSqlQuery q = baza->exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabela));
        static const QRegularExpression szerokosc(QStringLiteral("\\((\\d+)\\)"));
        while (q.next()) {
            if (q.value(1).toString().compare(kolumna, Qt::CaseInsensitive) != 0)
                continue;
            // Field 1 of table_info is the column name and field 2 the declared type. VARCHAR(50)
            // gives 50; TEXT or NUMERIC(10,2) gives -1, because the pattern wants a single number
            // in the brackets.
            const QRegularExpressionMatch m = szerokosc.match(q.value(2).toString());
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        }
    } catch (const db::Error&) {
    }
    return -1;
}

// Gives the column type as the catalogue defines it for this engine, or an empty string when the
// catalogue lacks the table or column. Callers paste it straight into ALTER TABLE.
QString TypKolumnyKatalogu(db::Connection* baza, const QString& tabela, const QString& kolumna)
{
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    const schema::Kolumna* k = t ? t->kolumna(kolumna) : nullptr;
    return k ? schema::TypKolumny(*k, baza->engine()) : QString();
}

// Returns true only if a row was inserted. An id already present gives false whatever its dates
// and contents, and so does a failed check, in which case no insert is tried.
bool DodajPozycjeSprawozdania(db::Connection* baza, const PozycjaSprawozdania& p, const QDate& od, const QDate& doDnia,
                              bool zAtrybutami)
{
    try {
        if (JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_SPRPOZ WHERE ID_S_SPRPO = ?"), {p.id}))
            return false;
    } catch (const db::Error&) {
        return false;
    }
    // The values stand in the order of the column list below; a change to one needs the same
    // change to the other.
    QVariantList w{p.id, p.typ, p.nazwa, p.parent, p.zastap, p.kolej, od, doDnia, TakNie(p.pogrub), p.mnoznikSum};
    QString sql = QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, "
                                 "MNOZNIKSUM%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)");
    // Both placeholders are filled in either case: with the attributes the statement has 14
    // columns and 14 values, without them 10 of each. The four extra values must follow the order
    // of the four extra columns.
    if (zAtrybutami) {
        sql = sql.arg(QStringLiteral(", WYMAGANE, AUTOR, MNOZNIK, DOPUSZCZAZNAK"), QStringLiteral(", ?, ?, ?, ?"));
        w << QStringLiteral("T") << QStringLiteral("D") << 1 << 0;
    } else {
        sql = sql.arg(QString(), QString());
    }
    return WykonajPomijajacBlad(baza, sql, w);
}

void DodajPozycjeSprawozdania(db::Connection* baza, const QList<PozycjaSprawozdania>& pozycje, const QDate& od,
                              const QDate& doDnia, bool zAtrybutami)
{
    for (const PozycjaSprawozdania& p : pozycje)
        DodajPozycjeSprawozdania(baza, p, od, doDnia, zAtrybutami);
}

void ZamknijPozycjeSprawozdania(db::Connection* baza, const QList<int>& id, const QDate& dzien)
{
    ZamknijWiersze(baza, QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO = ?"), id, dzien);
}

void DodajPozycjeBilansu(db::Connection* baza, const QList<PozycjaBilansu>& pozycje, const QDate& od, const QDate& doDnia)
{
    for (const PozycjaBilansu& p : pozycje) {
        try {
            // The id alone decides, so a position already present is not updated, and a failed
            // check skips just this one position.
            if (JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {p.id}))
                continue;
        } catch (const db::Error&) {
            continue;
        }
        // A position with a valid start date of its own keeps it; the common date od applies to
        // the rest.
        WykonajPomijajacBlad(baza,
                             QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, "
                                            "PARENT, TYPSPR, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {p.id, p.typ, p.nazwa, TakNie(p.moznaDodac), TakNie(p.widoczne), p.kolej, p.parent, p.typSpr,
                              p.od.isValid() ? p.od : od, doDnia});
    }
}

void ZamknijPozycjeBilansu(db::Connection* baza, const QList<int>& id, const QDate& dzien)
{
    ZamknijWiersze(baza, QStringLiteral("UPDATE S_BILANSPOZ SET DKON = ? WHERE ID_S_BILPOZ = ?"), id, dzien);
}

void DodajSymboleBestii(db::Connection* baza, const QList<SymbolBestii>& symbole, const QDate& od, const QDate& doDnia)
{
    for (const SymbolBestii& s : symbole) {
        try {
            if (JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_BILBESTIA WHERE ID_BILBESTIA = ?"), {s.id}))
                continue;
        } catch (const db::Error&) {
            continue;
        }
        WykonajPomijajacBlad(baza,
                             QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {s.id, s.rodzaj, s.nazwa, s.typSpr, s.symbol, od, doDnia});
    }
}

void ZamknijSymboleBestii(db::Connection* baza, const QList<int>& id, const QDate& dzien)
{
    ZamknijWiersze(baza, QStringLiteral("UPDATE S_BILBESTIA SET DKON = ? WHERE ID_BILBESTIA = ?"), id, dzien);
}

// Compares without regard to letter case, so "frSprWS.frf" finds "FRSPRWS.FRF". An error, such as
// a missing table, goes to the caller.
bool JestWersjaObiektu(db::Connection* baza, const QString& wersja)
{
    return JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_OBIEKTYWERSJE WHERE UPPER(NazwaWersjiObiektu) = ?"),
                      {wersja.toUpper()});
}

// Only the version name is checked, not the object: a name registered under one object cannot be
// added under another.
bool DodajWersjeObiektu(db::Connection* baza, const QString& obiekt, const QString& wersja, const QDate& od,
                        const QDate& doDnia)
{
    try {
        if (JestWersjaObiektu(baza, wersja))
            return false;
    } catch (const db::Error&) {
        return false;
    }
    return WykonajPomijajacBlad(baza,
                                QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NazwaObiektu, NazwaWersjiObiektu, TYPOBIEKTU, "
                                               "IDWERSJIOBIEKTU, DataOd, DataDo) VALUES (?, ?, NULL, NULL, ?, ?)"),
                                {obiekt, wersja, od, doDnia});
}

// Does not create a missing version, and returns true even when no row matched.
bool UstawPoczatekWersji(db::Connection* baza, const QString& wersja, const QDate& od)
{
    return WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DataOd = ? WHERE UPPER(NazwaWersjiObiektu) = ?"),
                                {od, wersja.toUpper()});
}

bool UstawKoniecWersji(db::Connection* baza, const QString& wersja, const QDate& doDnia)
{
    return WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DataDo = ? WHERE UPPER(NazwaWersjiObiektu) = ?"),
                                {doDnia, wersja.toUpper()});
}

void DodajTypSprawozdania(db::Connection* baza, const QString& typ, const QString& nazwa, const QString& nazwaSkrot,
                          const QString& gmpw)
{
    try {
        if (JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_TYPSPR WHERE TYPSPR = ?"), {typ}))
            return;
    } catch (const db::Error&) {
        return;
    }
    WykonajPomijajacBlad(baza, QStringLiteral("INSERT INTO S_TYPSPR (TYPSPR, NAZWA, NAZWAS, GMPW) VALUES (?, ?, ?, ?)"),
                         {typ, nazwa, nazwaSkrot, gmpw});
}

void DodajTypOkresu(db::Connection* baza, const QString& tabela, const QString& typ, const QString& okres,
                    const QString& gmpw, const QString& przekaz, const QString& obow, const QString& przekPuste)
{
    // The table name comes from the two the callers pass, never from data.
    const QString t = tabela.compare(QLatin1String("S_TYPOKR"), Qt::CaseInsensitive) == 0 ? QStringLiteral("S_TYPOKR")
                                                                                           : QStringLiteral("QVS_TYPOKR");
    try {
        // Type and period with OKRES2 = 0 form the key, and the insert below writes the same 0, so
        // a second run finds the row.
        if (JestWiersz(baza, QStringLiteral("SELECT 1 FROM %1 WHERE TYPSPR = ? AND OKRES = ? AND OKRES2 = 0").arg(t),
                       {typ, okres}))
            return;
    } catch (const db::Error&) {
        return;
    }
    WykonajPomijajacBlad(baza,
                         QStringLiteral("INSERT INTO %1 (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                        "VALUES (?, ?, 0, ?, ?, ?, ?)")
                             .arg(t),
                         {typ, okres, gmpw, przekaz, obow, przekPuste});
}

// Creates a table with its numbering on the server only; elsewhere it does nothing. The column
// list must contain IDD and IDSPRAW, since the primary key and the index name them.
void UtworzTabeleSerwera(db::Connection* baza, const TabelaSerwera& t)
{
    if (!baza->isServer() || baza->hasTable(t.nazwa))
        return;
    // The result is ignored because the generator may already exist while the table does not.
    // Without the table, though, the index and the trigger are not attempted.
    WykonajPomijajacBlad(baza, QStringLiteral("CREATE GENERATOR %1").arg(t.generator));
    if (!WykonajPomijajacBlad(baza, QStringLiteral("CREATE TABLE %1 (%2, CONSTRAINT %3 PRIMARY KEY (IDD))")
                                        .arg(t.nazwa, t.kolumny.join(QStringLiteral(", ")), t.kluczGlowny)))
        return;
    WykonajPomijajacBlad(baza, QStringLiteral("CREATE INDEX %1 ON %2 (IDSPRAW)").arg(t.indeks, t.nazwa));
    // The trigger takes the next generator value on each insert and overwrites any IDD the
    // statement supplied.
    WykonajPomijajacBlad(baza, QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                                              "NEW.IDD = GEN_ID(%3, 1); END")
                                   .arg(t.wyzwalacz, t.nazwa, t.generator));
}

namespace {

// Only the two tree tables; ID_QV is the unit's column, which the local-government unit's table has not.
bool JestDrzewemJednostek(const QString& tabela)
{
    return tabela.compare(QLatin1String("QVBILPOZ"), Qt::CaseInsensitive) == 0;
}

QString TabelaDrzewa(const QString& tabela)
{
    // Any name other than QVBILPOZ leads to BILPOZ, so the text put into the SQL is one of two
    // constants.
    return JestDrzewemJednostek(tabela) ? QStringLiteral("QVBILPOZ") : QStringLiteral("BILPOZ");
}

// The rows of one tree: the same year, period, unit and (for units) budget unit.
QString TeSamoDrzewo(const QString& a, const QString& b, bool zJednostka)
{
    // NULL is never equal to NULL in SQL, so without COALESCE rows with an empty OKRES2 or ID_QV
    // would not be recognised as one tree.
    QString w = QStringLiteral("%1.ROK = %2.ROK AND %1.OKRES = %2.OKRES AND COALESCE(%1.OKRES2, 0) = COALESCE(%2.OKRES2, 0) "
                               "AND %1.ID_VEK = %2.ID_VEK")
                    .arg(a, b);
    if (zJednostka)
        w += QStringLiteral(" AND COALESCE(%1.ID_QV, 0) = COALESCE(%2.ID_QV, 0)").arg(a, b);
    return w;
}

} // namespace

// Adds dictionary positions from pierwszaPozycja on to each stored tree of a later year that lacks
// them. rokPo itself is excluded: "2017" touches trees from 2018 on.
void UzupelnijDrzewaPozycji(db::Connection* baza, const QString& tabela, const QString& rokPo, int pierwszaPozycja)
{
    const QString t = TabelaDrzewa(tabela);
    const bool zJednostka = JestDrzewemJednostek(tabela);
    const QString jednostka = zJednostka ? QStringLiteral(", ID_QV") : QString();
    const QString jednostkaQ = zJednostka ? QStringLiteral(", Q.ID_QV") : QString();
    // The join yields each position once per existing row of the tree, so DISTINCT is needed: a
    // tree of 40 rows would otherwise get 40 copies. The parent is stored as a negative dictionary
    // id for now, because its row may be inserted by this same statement and have no known
    // ID_BILPOZ yet.
    WykonajPomijajacBlad(
        baza,
        QStringLiteral("INSERT INTO %1 (ROK, OKRES, OKRES2, ID_VEK%2, MAP, STATUS, TYP, TYPSPR, KOLEJ, MOZNADODAC, WIDOCZNE, "
                       "NAZWA, ID_S_BILPOZ, PARENT) "
                       "SELECT DISTINCT Q.ROK, Q.OKRES, Q.OKRES2, Q.ID_VEK%3, Q.MAP, 'B', S.TYP, S.TYPSPR, S.KOLEJ, "
                       "S.MOZNADODAC, S.WIDOCZNE, S.NAZWA, S.ID_S_BILPOZ, 0 - S.PARENT "
                       "FROM %1 Q JOIN S_BILANSPOZ S ON S.TYPSPR = Q.TYPSPR "
                       "WHERE Q.ROK > ? AND S.ID_S_BILPOZ >= ? AND NOT EXISTS (SELECT 1 FROM %1 X WHERE %4 "
                       "AND COALESCE(X.MAP, '') = COALESCE(Q.MAP, '') AND X.ID_S_BILPOZ = S.ID_S_BILPOZ)")
            .arg(t, jednostka, jednostkaQ, TeSamoDrzewo(QStringLiteral("X"), QStringLiteral("Q"), zJednostka)),
        {rokPo, pierwszaPozycja});
    // Turns the negative marks into row ids. A position whose dictionary parent is 250 was
    // inserted with -250; 0 - (-250) finds the row of position 250 in the same tree, and its
    // ID_BILPOZ is written. A parent of 0 is not negative and stays as it is.
    WykonajPomijajacBlad(baza,
                         QStringLiteral("UPDATE %1 SET PARENT = (SELECT MAX(X.ID_BILPOZ) FROM %1 X WHERE %2 "
                                        "AND X.ID_S_BILPOZ = 0 - %1.PARENT) WHERE PARENT < 0")
                             .arg(t, TeSamoDrzewo(QStringLiteral("X"), t, zJednostka)));
}

// Copies validity dates from the dictionary into the trees after rokPo, so it belongs after the
// calls that add or close positions.
void PrzeliczWaznoscDrzew(db::Connection* baza, const QString& tabela, const QString& rokPo)
{
    const QString t = TabelaDrzewa(tabela);
    // Without the EXISTS condition, a tree row whose position is gone from the dictionary would
    // have both dates set to NULL. Positions above 300 are not updated.
    WykonajPomijajacBlad(baza,
                         QStringLiteral("UPDATE %1 SET DPOCZ = (SELECT MAX(S.DPOCZ) FROM S_BILANSPOZ S WHERE S.ID_S_BILPOZ = "
                                        "%1.ID_S_BILPOZ), DKON = (SELECT MAX(S.DKON) FROM S_BILANSPOZ S WHERE S.ID_S_BILPOZ = "
                                        "%1.ID_S_BILPOZ) WHERE ROK > ? AND ID_S_BILPOZ <= 300 AND EXISTS (SELECT 1 FROM "
                                        "S_BILANSPOZ S WHERE S.ID_S_BILPOZ = %1.ID_S_BILPOZ)")
                             .arg(t),
                         {rokPo});
    // Has to follow the date copy, since it reads the new DKON. It marks any row with an end date
    // before the open one, including positions above 300, and does not take the mark off again
    // when a position is reopened.
    WykonajPomijajacBlad(baza, QStringLiteral("UPDATE %1 SET STATUS = 'D' WHERE ROK > ? AND DKON < ?").arg(t), {rokPo, kOtwarteDo});
}

} // namespace slowniki
