// The Rb-N positions of 2010 and the State Treasury report (ZN): dictionary rows, the re-pointing of
// Rb-N rows of 2010 onwards, the report tables on the server, the type, period and template rows.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"

#include "platform/db/connection/Connection.h"

using namespace slowniki;

namespace {

// Start date of the new positions and also part of the key by which IdPozycji2010 recognises them.
// With another value the rows already inserted would no longer be found and would be added a
// second time.
const QDate kOd2010(2010, 1, 1);

// One dictionary row before it has an identifier. The group is given by its order and not by a
// number, because in an existing database the group row may hold a different identifier from the
// expected one.
struct PozycjaRbN {
    // Stored as TYPSPR. A group is looked up under the type of its sub-row, so both must carry the
    // same one.
    const char* typ;
    QString nazwa;
    int kolejGrupy;   // KOLEJ of the group row this one belongs to; 0 for a group row
    // Must be unique within a type, since type, order and start date together decide whether the
    // row already exists.
    int kolej;
};

// In the order of insertion; the rows get the identifiers from 344 on.
const QList<PozycjaRbN>& PozycjeRbN()
{
    // The place in the list fixes the identifier: the first row gets 344 and the 17th gets 360. A
    // row put in the middle shifts the numbers after it. A group row has to stand before its
    // sub-rows, which look it up when they are inserted.
    static const QList<PozycjaRbN> p = {
        {"NA", QStringLiteral("N1. papiery wartościowe (N1.1.+N1.2.)"), 0, 101000},
        {"NA", QStringLiteral("N1.1. krótkoterminowe"), 101000, 101010},
        {"NA", QStringLiteral("N1.2. długoterminowe"), 101000, 101020},
        {"NA", QStringLiteral("N2. pożyczki (N2.1.+N2.2.)"), 0, 102000},
        {"NA", QStringLiteral("N2.1. krótkoterminowe"), 102000, 102010},
        {"NA", QStringLiteral("N2.2. długoterminowe"), 102000, 102020},
        {"NA", QStringLiteral("N3. gotówka i depozyty (N3.1.+N3.2.+N3.3)"), 0, 103000},
        {"NA", QStringLiteral("N3.1. Gotówka"), 103000, 103010},
        {"NA", QStringLiteral("N3.2. Depozyty na żądanie"), 103000, 103020},
        {"NA", QStringLiteral("N3.3. Depozyty terminowe"), 103000, 103030},
        {"NA", QStringLiteral("N4. należności wymagalne (N4.1.+N4.2.)"), 0, 104000},
        {"NA", QStringLiteral("N4.1. Z tytułu dostaw towarów i usług"), 104000, 104010},
        {"NA", QStringLiteral("N4.2. Pozostałe"), 104000, 104020},
        {"NA", QStringLiteral("N5. pozostałe należności (N5.1.+N5.2.+N5.3.)"), 0, 105000},
        {"NA", QStringLiteral("N5.1. z tytułu dostaw towarów i usług"), 105000, 105010},
        {"NA", QStringLiteral("N5.2. z tytułu podatków oraz składek na ubezpieczenia społ."), 105000, 105020},
        {"NA", QStringLiteral("N5.3. Z tytułu innych niż wymienione powyżej"), 105000, 105030},
    };
    return p;
}

// One list holds two types: ZNZ for the liabilities, with orders from 101000 to 102020, and ZNN
// for the receivables, from 103000 to 105030. Some orders also occur among the NA rows, and the
// type keeps them apart.
const QList<PozycjaRbN>& PozycjeZN()
{
    static const QList<PozycjaRbN> p = {
        {"ZNZ", QStringLiteral("E2. kredyty i pożyczki (E2.1.+E2.2.)"), 0, 101000},
        {"ZNZ", QStringLiteral("E2.1. krótkoterminowe"), 101000, 101010},
        {"ZNZ", QStringLiteral("E2.2. długoterminowe"), 101000, 101020},
        {"ZNZ", QStringLiteral("E4. wymagalne zobowiązania (E4.1.+E4.2.)"), 0, 102000},
        {"ZNZ", QStringLiteral("E4.1. z tytułu dostaw towrów i usług"), 102000, 102010},
        {"ZNZ", QStringLiteral("E4.2. pozostałe"), 102000, 102020},
        {"ZNN", QStringLiteral("N3 gotówka i depozyty (N3.1+N3.2+N3.3)"), 0, 103000},
        {"ZNN", QStringLiteral("N3.1 gotówka"), 103000, 103010},
        {"ZNN", QStringLiteral("N3.2 depozyty na żądanie"), 103000, 103020},
        {"ZNN", QStringLiteral("N3.3 depozyty terminowe"), 103000, 103030},
        {"ZNN", QStringLiteral("N4 należności wymagalne (N4.1+N4.2)"), 0, 104000},
        {"ZNN", QStringLiteral("N4.1 z tytułu dostaw towarów i usług"), 104000, 104010},
        {"ZNN", QStringLiteral("N4.2 pozostałe"), 104000, 104020},
        {"ZNN", QStringLiteral("N5 pozostałe należności (N5.1+N5.2+N5.3)"), 0, 105000},
        {"ZNN", QStringLiteral("N5.1 z tytułu dostaw towarów i usług"), 105000, 105010},
        {"ZNN", QStringLiteral("N5.2 z tytułu podatków i składek na ubezpieczenia społ."), 105000, 105020},
        {"ZNN", QStringLiteral("N5.3 z tytułu innych niż wymienione powyżej"), 105000, 105030},
    };
    return p;
}

// The identifier of the 2010 position of the type and order, or 0.
int IdPozycji2010(db::Connection* baza, const QString& typ, int kolej)
{
    // MAX returns one row even when nothing matches, with a null value that becomes 0. A database
    // error gives 0 too, so the caller treats a failed lookup like an absent position and goes on
    // to insert it.
    try {
        const QVariant id = WartoscZapytania(
            baza, QStringLiteral("SELECT MAX(ID_S_SPRPO) FROM S_SPRPOZ WHERE TYPSPR = ? AND KOLEJ = ? AND DPOCZ = ?"),
            {typ, kolej, kOd2010});
        return id.isNull() ? 0 : id.toInt();
    } catch (const db::Error&) {
        return 0;
    }
}

// The identifiers are the ones the every-start renumbering settles on (344 to 377). A position that
// is there already (same type, order and start) is not inserted again, so a rerun adds nothing; a
// sub-row takes its group row's identifier, whatever that is.
void WstawPozycje2010(db::Connection* baza, const QList<PozycjaRbN>& pozycje, int pierwszyId)
{
    int id = pierwszyId;
    for (const PozycjaRbN& r : pozycje) {
        // The number is used up before the check for an existing row, so a skipped position still
        // takes its place. If N1 is already there, N1.1 still gets 345 and not 344.
        const int numer = id++;
        const QString typ = QString::fromLatin1(r.typ);
        if (IdPozycji2010(baza, typ, r.kolej) != 0)
            continue;
        PozycjaSprawozdania p;
        p.id = numer;
        p.typ = typ;
        p.nazwa = r.nazwa;
        // For N1.1 this looks up order 101000 and, in a fresh dictionary, finds the 344 inserted
        // one pass earlier. A group row gets parent 0.
        p.parent = r.kolejGrupy == 0 ? 0 : IdPozycji2010(baza, typ, r.kolejGrupy);
        p.kolej = r.kolej;
        DodajPozycjeSprawozdania(baza, p, kOd2010, kOtwarteDo, true);
    }
}

// Rows of an Rb-N table of 2010 onwards: the section total of the old layout goes, the others take
// the 2010 position of their order. Rows whose order has no 2010 position keep what they hold.
void PrzepnijWierszeRbN(db::Connection* baza, const QString& tabela)
{
    // ROK is compared as text, which works for two-digit years because '09' sorts before '10'.
    WykonajPomijajacBlad(baza, QStringLiteral("DELETE FROM %1 WHERE ROK >= '10' AND KOLEJ = 100000").arg(tabela));
    // A subquery with two blanks: %1 is the column to fetch and %2 the table being updated, whose
    // KOLEJ ties it to the outer row. MAX keeps it to a single value even if several positions
    // share the order.
    const QString pozycja = QStringLiteral("(SELECT MAX(S.%1) FROM S_SPRPOZ S WHERE S.TYPSPR = 'NA' AND S.KOLEJ = %2.KOLEJ "
                                           "AND S.DPOCZ = ? AND S.DKON = ?)");
    const auto kolumna = [&](const char* nazwa) { return pozycja.arg(QLatin1String(nazwa), tabela); };
    // EXISTS is what protects rows without a match; without it their name, parent and position
    // would be overwritten with nulls. The three subqueries and the EXISTS test each take a start
    // and an end date, so the same pair is bound four times, eight values in all.
    WykonajPomijajacBlad(baza,
                         QStringLiteral("UPDATE %1 SET NAZWA = %2, PARENT = %3, ID_S_SPRPO = %4 WHERE ROK >= '10' AND "
                                        "EXISTS (SELECT 1 FROM S_SPRPOZ S WHERE S.TYPSPR = 'NA' AND S.KOLEJ = %1.KOLEJ "
                                        "AND S.DPOCZ = ? AND S.DKON = ?)")
                             .arg(tabela, kolumna("NAZWA"), kolumna("PARENT"), kolumna("ID_S_SPRPO")),
                         {kOd2010, kOtwarteDo, kOd2010, kOtwarteDo, kOd2010, kOtwarteDo, kOd2010, kOtwarteDo});
}

// The names of the dependent objects are passed in because the four tables follow no common
// pattern, as PK_QVZN2 and BUF_QVZN2_PK show. The two flags give 35 columns for ZN2, 36 for
// BUF_ZN2, 37 for QVZN2 and 38 for BUF_QVZN2.
TabelaSerwera TabelaZN(const QString& nazwa, bool zJednostka, bool bufor, const QString& generator, const QString& pk,
                       const QString& indeks, const QString& wyzwalacz)
{
    QStringList k{QStringLiteral("IDD INTEGER NOT NULL"), QStringLiteral("IDSPRAW INTEGER")};
    if (zJednostka)
        k << QStringLiteral("ID_QV INTEGER");
    k << QStringLiteral("ID_VEK INTEGER") << QStringLiteral("REGON VARCHAR(9) CHARACTER SET WIN1250");
    // The same flag is tested a second time so that REGON_2 lands directly after REGON; joining
    // the two tests would change the column order.
    if (zJednostka)
        k << QStringLiteral("REGON_2 VARCHAR(9) CHARACTER SET WIN1250");
    for (const char* c : {"WK", "PK", "GK"})
        k << QStringLiteral("%1 CHAR(2) CHARACTER SET WIN1250").arg(QLatin1String(c));
    for (const char* c : {"GT", "PT"})
        k << QStringLiteral("%1 CHAR(1) CHARACTER SET WIN1250").arg(QLatin1String(c));
    k << QStringLiteral("ROK CHAR(2) CHARACTER SET WIN1250") << QStringLiteral("KWARTAL CHAR(1) CHARACTER SET WIN1250")
      << QStringLiteral("DAT_SKW DATE") << QStringLiteral("UWAGI BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET WIN1250")
      << QStringLiteral("CZESC CHAR(5) CHARACTER SET WIN1250") << QStringLiteral("ID_S_SPRPO INTEGER")
      << QStringLiteral("PODTYPSPR CHAR(4) CHARACTER SET WIN1250") << QStringLiteral("NAZWA VARCHAR(255) CHARACTER SET WIN1250");
    for (const char* c : {"K_0", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"})
        k << QStringLiteral("%1 DOUBLE PRECISION").arg(QLatin1String(c));
    k << QStringLiteral("KOLEJ INTEGER") << QStringLiteral("PARENT INTEGER");
    // Unlike the buffer column in the NWS tables, this one is NOT NULL, so a row cannot be stored
    // in the buffer without it.
    if (bufor)
        k << QStringLiteral("BUF_ID INTEGER NOT NULL");
    return {nazwa, generator, pk, indeks, wyzwalacz, k};
}

// The prefix selects the set of templates: "qv_" dates qv_frSprZ_03.frf from 2008 to the end of
// 2009 and moves the start of qv_frSprZ.frf to 2010. The current version is only re-dated here,
// not added.
void DodajWersjeRbZ(db::Connection* baza, const QString& przedrostek)
{
    DodajWersjeObiektu(baza, przedrostek + QStringLiteral("frSprZ.frf"), przedrostek + QStringLiteral("frSprZ_03.frf"),
                       QDate(2008, 1, 1), QDate(2009, 12, 31));
    UstawPoczatekWersji(baza, przedrostek + QStringLiteral("frSprZ.frf"), kOd2010);
}

// Differs from DodajWersjeRbZ in that both periods are added as versions: the _1 file up to the
// end of 2009, then the file named like the object itself, from 2010 with an open end.
void DodajWersjeRbN(db::Connection* baza, const QString& przedrostek)
{
    DodajWersjeObiektu(baza, przedrostek + QStringLiteral("frSprN21.frf"), przedrostek + QStringLiteral("frSprN21_1.frf"),
                       QDate(2004, 1, 1), QDate(2009, 12, 31));
    DodajWersjeObiektu(baza, przedrostek + QStringLiteral("frSprN21.frf"), przedrostek + QStringLiteral("frSprN21.frf"), kOd2010,
                       kOtwarteDo);
}

} // namespace

// The order of the steps matters. The old NA positions are closed first, since the ZASTAP link
// searches for them by their 2009 end date; the new positions come next, because both that link
// and the re-pointing of report rows read them from S_SPRPOZ.
bool AktualizujRbN2010(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    const bool razem = p.k.WspolnaInstalacja;

    // The positions are written in both modes: an embedded database needs them as much as a server one.
    WykonajPomijajacBlad(baza,
                         QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO < 208 AND TYPSPR = 'NA' AND DKON = ?"),
                         {QDate(2009, 12, 31), kOtwarteDo});
    // The closing update above is limited to identifiers below 208, so a rerun does not close the
    // rows added here from 344 on.
    WstawPozycje2010(baza, PozycjeRbN(), 344);
    // Pairs of child and parent for the positions that applied before 2010. 192 goes under 191,
    // which goes under 190; the root 190 is not listed, so its own parent stays as it is.
    static const QList<std::pair<int, int>> rodzice = {{191, 190}, {192, 191}, {193, 191}, {194, 190}, {195, 194},
                                                       {196, 194}, {197, 190}, {198, 197}, {199, 197}, {200, 197},
                                                       {201, 190}, {202, 201}, {203, 201}, {204, 190}};
    for (const auto& [id, rodzic] : rodzice)
        WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_SPRPOZ SET PARENT = ? WHERE ID_S_SPRPO = ?"), {rodzic, id});
    // Links a 2010 position to the one it replaces, the NA row of 2008 to 2009 with the same
    // KOLEJ, and stores 0 when there is none. Inside the subquery the name S_SPRPOZ means the row
    // being updated and O the row searched for.
    WykonajPomijajacBlad(baza,
                         QStringLiteral("UPDATE S_SPRPOZ SET ZASTAP = COALESCE((SELECT MAX(O.ID_S_SPRPO) FROM S_SPRPOZ O "
                                        "WHERE O.TYPSPR = 'NA' AND O.KOLEJ = S_SPRPOZ.KOLEJ AND O.DPOCZ = ? AND O.DKON = ?), 0) "
                                        "WHERE TYPSPR = 'NA' AND DPOCZ = ? AND DKON = ?"),
                         {QDate(2008, 1, 1), QDate(2009, 12, 31), kOd2010, kOtwarteDo});

    // Has to follow the insertion of the 2010 positions; before it the EXISTS test would find
    // nothing and the report rows would keep their old positions.
    PrzepnijWierszeRbN(baza, QStringLiteral("QVN21"));
    DodajWersjeRbZ(baza, QStringLiteral("qv_"));
    // The tables and templates without the qv_ prefix are handled only for a common installation.
    if (razem) {
        DodajWersjeRbZ(baza, QString());
        PrzepnijWierszeRbN(baza, QStringLiteral("N21"));
    }

    // Starts where the Rb-N list ends: 344 + 17 = 361, with the last ZN row at 377. Adding a row
    // to PozycjeRbN moves these numbers as well.
    WstawPozycje2010(baza, PozycjeZN(), 344 + int(PozycjeRbN().size()));
    // As with the NWS tables, only the upgrade of an existing server database creates tables here;
    // the dictionary rows above are written regardless.
    if (p.serwer() && !p.nowaBaza) {
        UtworzTabeleSerwera(baza, TabelaZN(QStringLiteral("BUF_QVZN2"), true, true, QStringLiteral("GEN_BUF_QVZN2"),
                                           QStringLiteral("BUF_QVZN2_PK"), QStringLiteral("BUF_QVZN2_IDSPRAW_IDX"),
                                           QStringLiteral("BUF_QVZN2_TRIG_ID")));
        UtworzTabeleSerwera(baza, TabelaZN(QStringLiteral("QVZN2"), true, false, QStringLiteral("GEN_QVZN2_ID"),
                                           QStringLiteral("PK_QVZN2"), QStringLiteral("QVZN2_IDX_IDSPRAW"),
                                           QStringLiteral("TRIG_QVZN2_ID")));
        // The two tables of the common installation are built without ID_QV and REGON_2.
        if (razem) {
            UtworzTabeleSerwera(baza, TabelaZN(QStringLiteral("ZN2"), false, false, QStringLiteral("GEN_ZN2_ID"),
                                               QStringLiteral("PK_ZN2"), QStringLiteral("ZN2_IDX_IDPSRAW"),
                                               QStringLiteral("ZN2_IDD_TRIG")));
            UtworzTabeleSerwera(baza, TabelaZN(QStringLiteral("BUF_ZN2"), false, true, QStringLiteral("GEN_BUF_ZN2"),
                                               QStringLiteral("BUF_ZN2_PK"), QStringLiteral("BUF_ZN2_IDPSRAW_IDX"),
                                               QStringLiteral("BUF_ZN2_IDD_TRIG")));
        }
    }

    DodajTypSprawozdania(baza, QStringLiteral("ZN"),
                         QStringLiteral("Sprawozdanie o stanie zobowiązań oraz należności Sk. Państwa z tyt. zadań zlec."),
                         QStringLiteral("zobowiązania i należności"), QStringLiteral("GMPWZ"));
    // The last flag differs between the tables, 0 in S_TYPOKR and 1 in QVS_TYPOKR, so the two
    // calls cannot be folded into one loop over table names without carrying that flag along.
    for (const char* okres : {"1", "2", "3", "4"}) {
        const QString o = QString::fromLatin1(okres);
        if (razem)
            DodajTypOkresu(baza, QStringLiteral("S_TYPOKR"), QStringLiteral("ZN"), o, QStringLiteral("GMPWZ"),
                           QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"));
        DodajTypOkresu(baza, QStringLiteral("QVS_TYPOKR"), QStringLiteral("ZN"), o, QStringLiteral("GMPWZ"), QStringLiteral("1"),
                       QStringLiteral("1"), QStringLiteral("1"));
    }
    DodajWersjeObiektu(baza, QStringLiteral("qv_frSprZN2.frf"), QStringLiteral("qv_frSprZN2.frf"), kOd2010, kOtwarteDo);
    if (razem)
        DodajWersjeObiektu(baza, QStringLiteral("frSprZN2.frf"), QStringLiteral("frSprZN2.frf"), kOd2010, kOtwarteDo);
    // RB33 is given periods 1 and 3 alone, and here the flags are the same in both tables.
    for (const char* okres : {"1", "3"}) {
        const QString o = QString::fromLatin1(okres);
        DodajTypOkresu(baza, QStringLiteral("QVS_TYPOKR"), QStringLiteral("RB33"), o, QStringLiteral("GMPWZ"),
                       QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"));
        if (razem)
            DodajTypOkresu(baza, QStringLiteral("S_TYPOKR"), QStringLiteral("RB33"), o, QStringLiteral("GMPWZ"),
                           QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"));
    }
    DodajWersjeRbN(baza, QStringLiteral("qv_"));
    if (razem)
        DodajWersjeRbN(baza, QString());
    return true;
}
