/*
 * Builds the grouped select statements behind the paragraph-group summaries from short letter
 * strings. ZapytaniaKolejnosci picks the rows of a fixed table for one print order,
 * LiteryGrPZestaw settles their optional name letters, and TekstSQLGrPZestaw turns the three
 * resulting strings into text. The select letters also decide which dictionaries are joined, so a
 * group or order letter that needs a dictionary works when the select string names it too. The
 * text differs between the server and the embedded file in how it rounds, cuts and sorts.
 */
#include "GrPZestawSQL.h"

namespace grpzestawsql {

// The validity of a dictionary row of alias `a` in the period, as the condition of a derived table.
QStringList Waznosc(const QString& a)
{
    // Two ranges overlap when each starts no later than the other ends; a null bound is open on
    // its side. For a period of 1 January to 31 March an entry starting on 1 March passes, one
    // that ended the day before the period does not.
    return {QStringLiteral("(((%1.DPOCZ is null) or (%1.DPOCZ <= :DKON)) and").arg(a),
            QStringLiteral("((%1.DKON is null)  or (%1.DKON >= :DPOCZ)))").arg(a)};
}

QString Suma(const UstawieniaSQLGrPZestaw& u, const QString& kolumna, const QString& nazwa)
{
    const QString& a = u.Strona;
    // The embedded file holds doubles: each amount is taken to the grosz before it is added.
    if (u.Serwer)
        return QStringLiteral("SUM(%1.%2) %3").arg(a, kolumna, nazwa);
    // Whole grosze add exactly where binary fractions may not: 0.10 and 0.20 become 10 and 20, sum
    // to 30 and come back as 0.30. The divisor is 100.0 because integer division would drop the
    // fraction.
    return QStringLiteral("SUM(CAST(ROUND(%1.%2 * 100) AS INTEGER)) / 100.0 %3").arg(a, kolumna, nazwa);
}

// The group key comes from the joined GP set, the other keys from the position table itself. A
// letter without a key gives an empty string, which the group and order loops skip.
QString Klucz(QChar litera, const QString& a)
{
    switch (litera.unicode()) {
    case 'd':
        return a + QStringLiteral(".DZIAL");
    case 'r':
        return a + QStringLiteral(".ROZDZIAL");
    case 'j':
        return a + QStringLiteral(".ID_QV");
    case 'g':
        return QStringLiteral("GP.ID_GRPAR");
    case 'p':
        return a + QStringLiteral(".PAR");
    case '4':
        return a + QStringLiteral(".PAR4");
    default:
        return {};
    }
}

// The name is cut to 40 characters; the server's order by uses the same expression as the select,
// so the two agree.
QString NazwaUrzedu(bool serwer)
{
    return serwer ? QStringLiteral("SUBSTRING(MIN(QV.URZAD) from 1 for 40)") : QStringLiteral("substr(MIN(QV.URZAD), 1, 40)");
}

// An order item by a name: the aggregate on the server, the select alias in the embedded file,
// where a function's result has no collation of its own.
QString PorzadekNazwy(QChar litera, const UstawieniaSQLGrPZestaw& u)
{
    const auto wg = [&](const char* wyrazenie, const char* alias) {
        return u.Serwer ? QString::fromLatin1(wyrazenie) : QString::fromLatin1(alias) + QStringLiteral(" COLLATE PXW_PLK");
    };
    switch (litera.unicode()) {
    case 'D':
        return wg("MIN(SD.NAZWA)", "NAZWA_DZIAL");
    case 'R':
        return wg("MIN(SR.NAZWA)", "NAZWA_ROZDZ");
    case 'J':
        if (u.BezNazwJednostek)
            return {};
        return u.Serwer ? QStringLiteral(" ") + NazwaUrzedu(true) : QStringLiteral(" sNAZWA_QV COLLATE PXW_PLK");
    case 'G':
        return u.BezNazwGrup ? QString() : wg("MIN(GP.NAZWA)", "sNAZWA_GRP");
    case 'K':
        return wg("MIN(GP.KOD_GRPAR)", "KOD_GRP");
    case 'P':
        return wg("MIN(SP.NAZWA)", "NAZWA_PAR");
    case '$':
        return wg("MIN(SP4.NAZWA)", "NAZWA_PAR4");
    default:
        return {};
    }
}

// "group by" / "order by" followed by the items, the first bare and the others after ",".
void Lista(QStringList& linie, const char* naglowek, const QStringList& pozycje)
{
    if (pozycje.isEmpty())
        return;
    linie << QString::fromLatin1(naglowek);
    for (int i = 0; i < pozycje.size(); ++i)
        linie << (i == 0 ? pozycje.at(i) : QStringLiteral(",") + pozycje.at(i));
}

} // namespace grpzestawsql

// The text gathers line by line in l while zlacz collects the dictionaries the select needs, and
// the joins are written from zlacz afterwards. With wybor "djJ" on side "D" it selects D.DZIAL,
// D.ID_QV, the sums and the unit name, and QVDOP is the one dictionary joined.
QString TekstSQLGrPZestaw(const UstawieniaSQLGrPZestaw& u, const QString& wybor, const QString& grupy, const QString& porzadek)
{
    using namespace grpzestawsql;
    const QString& a = u.Strona;
    const auto ma = [&](char c) { return wybor.contains(QLatin1Char(c)); };
    QStringList l{QStringLiteral("select")};
    QString zlacz;   // join letters collected
    // Keys come out in this fixed order, whatever the order of the letters in wybor. The comma
    // after each is right because at least two sums always follow.
    for (char c : {'d', 'r', 'j', 'g', 'p', '4'}) {
        if (!ma(c))
            continue;
        l << Klucz(QLatin1Char(c), a) + QStringLiteral(", ");
        if (c == 'g')
            zlacz += u'G';
    }
    QStringList sumy;
    if (u.Rb50) {
        // KW1 and KW2 take the names R1 and R4, so the first two sums are called the same for
        // every kind of report.
        sumy << Suma(u, QStringLiteral("KW1"), QStringLiteral("R1")) << Suma(u, QStringLiteral("KW2"), QStringLiteral("R4"));
    } else {
        QStringList kolumny{QStringLiteral("R1"), QStringLiteral("R4")};
        if (!u.PlanIWykonanie)
            kolumny << (a == QLatin1String("D") ? QStringList{QStringLiteral("R6"), QStringLiteral("R10"), QStringLiteral("R5")}
                                                : QStringList{QStringLiteral("R11"), QStringLiteral("R12U"), QStringLiteral("R12B")});
        for (const QString& k : kolumny)
            sumy << Suma(u, k, k);
    }
    l << sumy.join(QStringLiteral(", "));
    if (ma('D')) {
        l << QStringLiteral(",MIN(SD.NAZWA) NAZWA_DZIAL");
        zlacz += u'D';
    }
    if (ma('R')) {
        l << QStringLiteral(",MIN(SR.NAZWA) NAZWA_ROZDZ");
        zlacz += u'R';
    }
    if (ma('J') && !u.BezNazwJednostek) {
        l << QStringLiteral(",") + NazwaUrzedu(u.Serwer) + QStringLiteral(" as sNAZWA_QV");
        zlacz += u'J';
    }
    if (ma('G') && !u.BezNazwGrup) {
        l << QStringLiteral(",MIN(GP.NAZWA) as sNAZWA_GRP");
        zlacz += u'G';
    }
    if (ma('K')) {
        l << QStringLiteral(",MIN(GP.KOD_GRPAR) KOD_GRP");
        zlacz += u'G';
    }
    if (ma('P')) {
        l << QStringLiteral(",MIN(SP.NAZWA) NAZWA_PAR");
        zlacz += u'P';
    }
    if (ma('$')) {
        l << QStringLiteral(",MIN(SP4.NAZWA) NAZWA_PAR4");
        zlacz += u'4';
    }
    l << QStringLiteral("from");
    l << (u.Rb50 ? QStringLiteral("QVRB50 ") : a == QLatin1String("D") ? QStringLiteral("QVD2 ") : QStringLiteral("QVW2 ")) + a;
    const auto laczy = [&](QChar c) { return zlacz.contains(c); };
    // A name look-up never drops amounts and never counts a row twice: each dictionary is joined as
    // the set of its entries valid in the period, one per key (a unit renamed within the period has
    // two valid rows, a paragraph two versions in the same group), so a row without a valid entry
    // sums with an empty name.
    if (laczy(u'D'))
        l << QStringLiteral("left join (select SDD.DZIAL, MIN(SDD.NAZWA) NAZWA from S_DZIAL SDD where")
          << Waznosc(QStringLiteral("SDD")) << QStringLiteral("group by SDD.DZIAL) SD on (%1.DZIAL = SD.DZIAL)").arg(a);
    if (laczy(u'R'))
        l << QStringLiteral("left join (select SRR.DZIAL, SRR.ROZDZIAL, MIN(SRR.NAZWA) NAZWA from S_ROZDZ SRR where")
          << Waznosc(QStringLiteral("SRR"))
          << QStringLiteral("group by SRR.DZIAL, SRR.ROZDZIAL) SR on (%1.DZIAL = SR.DZIAL and %1.ROZDZIAL = SR.ROZDZIAL)").arg(a);
    // The flags PAR4_0 to PAR4_9 say for which fourth digits a paragraph belongs to the group: a
    // row with PAR4 '3' meets the entry when its PAR4_3 is 'T'. The inner select has to list them
    // because the join condition reads them from GP.
    if (laczy(u'G')) {
        QStringList flagi;
        for (int c = 0; c <= 9; ++c)
            flagi << QStringLiteral("GPW.PAR4_%1").arg(c);
        l << QStringLiteral("left join (select distinct GPW.PAR, GPW.ID_GRPAR, GPW.KOD_GRPAR, GPW.NAZWA, ") + flagi.join(QStringLiteral(", "));
        l << QStringLiteral("from GRUPYPARS_GRPAR_%1 GPW").arg(a);
        l << QStringLiteral("where GPW.PRZEPLYW = '%1' ").arg(a);
        l << QStringLiteral("and (((GPW.DPOCZ is null) or (GPW.DPOCZ <= :DKON)) and");
        l << QStringLiteral("((GPW.DKON is null)  or (GPW.DKON >= :DPOCZ)))) GP on (%1.PAR = GP.PAR").arg(a);
        l << QStringLiteral("and ((%1.PAR4 = '0' and GP.PAR4_0 = 'T') or").arg(a);
        for (int c = 1; c <= 8; ++c)
            l << QStringLiteral("(%1.PAR4 = '%2' and GP.PAR4_%2 = 'T') or").arg(a).arg(c);
        l << QStringLiteral("(%1.PAR4 = '9' and GP.PAR4_9 = 'T')").arg(a);
        l << QStringLiteral(")") << QStringLiteral(")");
    }
    if (laczy(u'4'))
        l << QStringLiteral("left join S_PAR") + a + QStringLiteral("4 SP4 on (%1.PAR4 = SP4.PAR4)").arg(a);
    if (laczy(u'J'))
        l << QStringLiteral("left join (select QVD.ID_QV, MIN(QVD.URZAD) URZAD from QVDOP QVD")
          << QStringLiteral("where ((QVD.ID_VEK is null) or (QVD.ID_VEK = :ID_VEK)) and") << Waznosc(QStringLiteral("QVD"))
          << QStringLiteral("group by QVD.ID_QV) QV on (%1.ID_QV = QV.ID_QV)").arg(a);
    l << QStringLiteral("inner join QVSPRAWOZD S on (%1.IDSPRAW = S.IDSPRAW)").arg(a);
    l << QStringLiteral("inner join QVSPRAWAKT SA on (S.IDSPRAW = SA.IDSPRAW)");
    if (laczy(u'P'))
        l << QStringLiteral("inner join S_PAR%1 SP on (%1.PAR = SP.PAR and (((SP.DPOCZ is null) or (SP.DPOCZ <= :DKON)) and "
                            "((SP.DKON is null) or (SP.DKON >= :DPOCZ))))")
                 .arg(a);
    l << QStringLiteral("where SA.WERSJA > -1");
    if (u.Rb50) {
        // QVRB50 serves both sides, so SYMBOL picks the side's rows. With neither Gmina nor Powiat
        // set no KODN condition is added.
        l << QStringLiteral("and %1.SYMBOL = '%1' ").arg(a);
        if (u.Gmina && u.Powiat)
            l << QStringLiteral("and ((%1.KODN = 'G') or (%1.KODN = 'P'))").arg(a);
        else if (u.Gmina)
            l << QStringLiteral("and (%1.KODN = 'G')").arg(a);
        else if (u.Powiat)
            l << QStringLiteral("and (%1.KODN = 'P')").arg(a);
    }
    l << QStringLiteral("and %1.ID_VEK = :ID_VEK and S.CZAST=0 ").arg(a);
    l << QStringLiteral("and S.ROK = :ROK") << QStringLiteral("and S.OKRES = :OKRES") << QStringLiteral("and S.OKRES2 = :OKRES2");
    l << QStringLiteral("and %1.STATUS = '0' ").arg(a);
    QStringList g;
    // An upper-case letter has no key and falls out here, so names do not reach the group by.
    for (QChar c : grupy)
        if (const QString k = Klucz(c, a); !k.isEmpty())
            g << k;
    Lista(l, "group by", g);
    QStringList o;
    // The letter's case chooses between name and key; "$" has no case and is tested by itself,
    // while "4" goes to Klucz. "dJj" sorts by DZIAL, then unit name, then ID_QV, which keeps two
    // units of the same name apart.
    for (QChar c : porzadek) {
        const QString k = c.isUpper() || c == u'$' ? PorzadekNazwy(c, u) : Klucz(c, a);
        if (!k.isEmpty())
            o << k;
    }
    Lista(l, "order by", o);
    return l.join(QStringLiteral("\n"));
}

// Each name letter in an order string also stands in the select string of its row. A new row has
// to keep this, or it would sort by an alias or a dictionary its statement lacks. The order "p4"
// of qryDGP is still paragraph order within one combination of d, j and g.
const std::vector<ZapytanieGrPZestaw>& ZapytaniaGrPZestaw()
{
    static const std::vector<ZapytanieGrPZestaw> t{
        {0, "1", "drjp4[J]", "drjp4", "dr[J]jp4"},
        {1, "1", "drj[J]", "drj", "dr[J]j"},
        {1, "2", "drjg[G]K", "drjg", "drjK[G]g"},
        {1, "3", "drjgp4", "drjgp4", "drjgp4"},
        {1, "qryD", "dj[J]", "dj", "d[J]j"},
        {1, "qryDG", "djg[G]K", "djg", "djK[G]g"},
        {1, "qryDGP", "djgp4", "djgp4", "p4"},
        {1, "qryJ", "j[J]", "j", "[J]j"},
        {1, "qryJG", "jg[J][G]K", "jg", "[J]jK[G]g"},
        {1, "qryJGP", "jgp4", "jgp4", "jp4"},
        {2, "1", "dj[J]", "dj", "d[J]j"},
        {2, "2", "djg[G]K[J]", "djg", "d[J]jK[G]g"},
        {3, "1", "dj4[J]", "dj4", "d[J]j4"},
    };
    return t;
}

// An unknown order gives an empty list, so no statement is built for it.
std::vector<ZapytanieGrPZestaw> ZapytaniaKolejnosci(int kolejnosc)
{
    std::vector<ZapytanieGrPZestaw> w;
    for (const ZapytanieGrPZestaw& z : ZapytaniaGrPZestaw())
        if (z.Kolejnosc == kolejnosc)
            w.push_back(z);
    return w;
}

// "[J]jK[G]g" becomes "JjKGg" with names and "jKg" with both switches on; K stays, so groups are
// then sorted by their code.
QString LiteryGrPZestaw(const char* litery, bool bezNazwJednostek, bool bezNazwGrup)
{
    QString s = QString::fromLatin1(litery);
    s.replace(QStringLiteral("[J]"), bezNazwJednostek ? QString() : QStringLiteral("J"));
    s.replace(QStringLiteral("[G]"), bezNazwGrup ? QString() : QStringLiteral("G"));
    return s;
}
