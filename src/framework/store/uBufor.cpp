/*
 * Two arrays paired by position drive the rewrite: entry i of the first gives way to entry i of
 * the second. ZamienFromNaBufor cuts a text into head, FROM part and tail and changes the middle;
 * ZamienSqlNaBufor starts from that result and then sweeps the whole text. Matching needs blanks
 * around names, so texts go through WierszeZapytania beforehand. Table components are handled
 * apart, by comparing complete names.
 */
#include "uBufor.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/text/PolishText.h"

#include <QObject>

// A new table means changing this number, both arrays and the literal 44 in both assertions.
const int IleTabelBufora = 44;

const char* const TabeleRobocze[] = {
    "QVD2",     "QVD2SUM",  "QVW2",      "QVW2SUM",   "QVZ2",       "QVZ2KZ",     "QVZ2PW",
    "QVN2",     "QVP2",     "QVU2",      "QVRB30",    "QVRB31",     "QVRB32",     "QVRB33",
    "QVRB50",   "QVRBZZ",   "QVBILJ",    "QVBILPOZ",  "QVUWAGI",    "QVSPRAWOZD", "QVSPRAWPLAN",
    "QVOBS",    "QVDOP",    "QVBLEDY",   "QVPRBN",    "QVPRBZE",    "QVPRBZF",    "QVPRBZK",
    "QVPRBZP",  "QVZ2KP",   "QVZ2ZB",    "QVRB34",    "QVRBZZDU",   "QVRBST",     "QVZS",
    "QVFJ",     "QVWS",     "QVUN",      "QVUZ",      "QVSPRAWOZDPODPISY",        "QVN21",
    "QVN21B",   "QVZN2",    "QVNWS",
};

// The pairing is by position alone. The assertions check the lengths, not the order, so a name
// must be inserted at the same place in both arrays.
const char* const TabeleBufora[] = {
    "BUF_QVD2",     "BUF_QVD2SUM",  "BUF_QVW2",      "BUF_QVW2SUM",   "BUF_QVZ2",       "BUF_QVZ2KZ",
    "BUF_QVZ2PW",   "BUF_QVN2",     "BUF_QVP2",      "BUF_QVU2",      "BUF_QVRB30",     "BUF_QVRB31",
    "BUF_QVRB32",   "BUF_QVRB33",   "BUF_QVRB50",    "BUF_QVRBZZ",    "BUF_QVBILJ",     "BUF_QVBILPOZ",
    "BUF_QVUWAGI",  "BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN", "BUF_QVOBS",  "BUF_QVDOP",      "BUF_QVBLEDY",
    "BUF_QVPRBN",   "BUF_QVPRBZE",  "BUF_QVPRBZF",   "BUF_QVPRBZK",   "BUF_QVPRBZP",    "BUF_QVZ2KP",
    "BUF_QVZ2ZB",   "BUF_QVRB34",   "BUF_QVRBZZDU",  "BUF_QVRBST",    "BUF_QVZS",       "BUF_QVFJ",
    "BUF_QVWS",     "BUF_QVUN",     "BUF_QVUZ",      "BUF_QVSPRAWOZDPODPISY",           "BUF_QVN21",
    "BUF_QVN21B",   "BUF_QVZN2",    "BUF_QVNWS",
};

static_assert(sizeof(TabeleRobocze) / sizeof(TabeleRobocze[0]) == 44);
static_assert(sizeof(TabeleBufora) / sizeof(TabeleBufora[0]) == 44);

namespace {

const QString kSpacja = QStringLiteral(" ");

QString Robocza(int i)
{
    return QString::fromLatin1(TabeleRobocze[i]);
}

QString Buforowa(int i)
{
    return QString::fromLatin1(TabeleBufora[i]);
}

// Replaces the first occurrence of `z` as long as there is one: also occurrences that share a
// delimiter with the one just replaced ("QVD2 QVD2"). The replacement never holds `z` again.
void ZamieniajDopokiJest(QString& tekst, const QString& z, const QString& na)
{
    // The search resumes at p, not behind the new text, because the closing delimiter just written
    // may open the next match: in " QVD2 QVD2 " the second match starts at the last blank of "
    // BUF_QVD2 ".
    for (int p = tekst.indexOf(z); p >= 0; p = tekst.indexOf(z, p))
        tekst.replace(p, z.size(), na);
}

void ZamienWCzesciFrom(QString& czesc, const QString& n, const QString& t)
{
    const QString samaNazwa = kSpacja + n + kSpacja;
    const QString zRozszerzeniem = kSpacja + n + QStringLiteral(".DB ");
    const QString nowa = kSpacja + t + kSpacja;
    // The blank form first, failing that the one with the extension, which goes with the name.
    for (;;) {
        // Each pass searches from the start again, so neighbours sharing a blank are both found.
        // It ends because "BUF_" now separates the blank from the name.
        if (const int p = czesc.indexOf(samaNazwa); p >= 0)
            czesc.replace(p, samaNazwa.size(), nowa);
        else if (const int q = czesc.indexOf(zRozszerzeniem); q >= 0)
            czesc.replace(q, zRozszerzeniem.size(), nowa);
        else
            break;
    }
    ZamieniajDopokiJest(czesc, kSpacja + n + QLatin1Char(','), kSpacja + t + QLatin1Char(','));
}

void ZamienZapytaniaWlasciciela(QObject* wlasciciel)
{
    if (!wlasciciel)
        return;
    for (db::SqlQuery* q : wlasciciel->findChildren<db::SqlQuery*>(QString(), Qt::FindDirectChildrenOnly))
        q->SetSQL(ZamienFromNaBufor(WierszeZapytania(q->SQL())));
}

} // namespace

QString ZamienFromNaBufor(const QString& sql)
{
    QString tekst = sql;
    // Only CR LF pairs become blanks; a lone LF would stay and hide the name beside it. "FROM
    // QVD2\r\n" turns into "FROM QVD2  ", where the name is bounded on both sides.
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    tekst = text::upper(tekst);

    // Without " FROM " the whole text is treated as the FROM part, so a bare table list is
    // rewritten too.
    const int from = tekst.indexOf(QStringLiteral(" FROM "));
    QString glowa;
    QString czescFrom = tekst;
    QString ogon;
    if (from >= 0) {
        glowa = tekst.left(from);
        // The FROM part keeps the blank in front of WHERE; the tail starts with the word.
        const int where = tekst.indexOf(QStringLiteral(" WHERE "), from + 5);
        if (where >= 0) {
            // In "SELECT * FROM QVD2 WHERE ..." from is 8 and where is 18, so 11 characters are
            // taken: " FROM QVD2 ". Without that last blank the name would not match.
            czescFrom = tekst.mid(from, where + 1 - from);
            ogon = tekst.mid(where + 1);
        } else {
            czescFrom = tekst.mid(from);
        }
    }
    for (int i = 0; i < IleTabelBufora; ++i)
        ZamienWCzesciFrom(czescFrom, Robocza(i), Buforowa(i));
    return glowa + czescFrom + ogon;
}

QString ZamienSqlNaBufor(const QString& sql)
{
    static const QString przedKropka[] = {QStringLiteral(" "), QStringLiteral(","), QStringLiteral("+"),
                                          QStringLiteral("-"), QStringLiteral("="), QStringLiteral("("),
                                          QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("|")};
    QString tekst = ZamienFromNaBufor(sql);
    for (int i = 0; i < IleTabelBufora; ++i) {
        const QString n = Robocza(i);
        const QString t = Buforowa(i);
        ZamieniajDopokiJest(tekst, kSpacja + n + kSpacja, kSpacja + t + kSpacja);
        // The dot closes the name, so QVD2 does not match in "QVD2SUM.R1"; "=QVW2.PAR" becomes
        // "=BUF_QVW2.PAR".
        for (const QString& c : przedKropka)
            ZamieniajDopokiJest(tekst, c + n + QLatin1Char('.'), c + t + QLatin1Char('.'));
    }
    return tekst;
}

QString WierszeZapytania(const QString& sql)
{
    if (sql.isEmpty())
        return sql;
    QString tekst = sql;
    // The order matters: pairs shrink to LF before lone CRs do, otherwise one break would count as
    // two, and LF is widened only at the end. A text already in this form comes back unchanged.
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!tekst.endsWith(QLatin1Char('\n')) && !tekst.endsWith(QLatin1Char(' ')))
        tekst += QLatin1Char('\n');
    tekst.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return tekst;
}

void ZamienZapytaniaFormyNaBufor(QObject* forma)
{
    ZamienZapytaniaWlasciciela(forma);
}

void ZamienZapytaniaModuluNaBufor(QObject* modul)
{
    ZamienZapytaniaWlasciciela(modul);
}

void ZamienTabeleModuluNaBufor(QObject* modul)
{
    if (!modul)
        return;
    for (db::SqlTable* tabela : modul->findChildren<db::SqlTable*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString nazwa = text::upper(tabela->TableName());
        QString nowa = nazwa;
        for (int i = 0; i < IleTabelBufora; ++i)
            if (nazwa == Robocza(i) || nazwa == Robocza(i) + QStringLiteral(".DB")) {
                nowa = Buforowa(i);
                break;
            }
        // The comparison is with the name as it was set, so "qvd2.db" becomes "BUF_QVD2", and a
        // name outside the list is still stored in upper case.
        if (nowa != tabela->TableName())
            tabela->SetTableName(nowa);
    }
}
