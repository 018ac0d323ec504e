/*
 * Writes the SQL that sets two reports side by side: one list of the classification keys found in
 * either report, and for each side the rows behind a key. LiniePoczatkowe gives the starting lines
 * and PiszLiniePorownania later overwrites them in place, so both must agree on what each line
 * number holds. A line the mode does not need is blanked, not removed, which keeps the numbers
 * steady from one print to the next.
 */
#include "fmPorownajOkresySql.h"

#include "core/errors/Wyjatki.h"

namespace fmPorownajOkresySql {

// An amount summed over the paragraph's rows under its own name.
QString Suma(const QString& kolumna, bool serwer)
{
    if (serwer)
        return QStringLiteral("Sum(%1) as %1").arg(kolumna);
    // Each amount is rounded to whole hundredths before adding, so binary fractions cannot pile
    // up: 0.10 and 0.20 become 10 and 20, and their sum 30 gives 0.3. Dividing by 100.0 and not by
    // 100 keeps the fraction.
    return QStringLiteral("SUM(CAST(ROUND(%1 * 100) AS INTEGER)) / 100.0 as %1").arg(kolumna);
}

QString Identyfikator(ZapytaniePorownania z)
{
    // Paragrafy would fall to the right side here; it does not ask, because its text names both
    // identifiers itself.
    return z == ZapytaniePorownania::RxLeft || z == ZapytaniePorownania::RxLeft_1 ? QStringLiteral(":IDSPRAWL")
                                                                                     : QStringLiteral(":IDSPRAWP");
}

} // namespace fmPorownajOkresySql

void TLinieSql::Ustaw(int nr, const QString& tekst)
{
    // With five lines and nr 7, three empty ones are added, so index 7 exists before it is
    // written.
    while (m_linie.size() <= nr)
        m_linie.append(QString());
    m_linie[nr] = tekst;
}

TLinieSql LiniePoczatkowe(ZapytaniePorownania zapytanie)
{
    using fmPorownajOkresySql::Identyfikator;
    switch (zapytanie) {
    case ZapytaniePorownania::Paragrafy:
        return TLinieSql({QStringLiteral("select distinct DZIAL, ROZDZIAL, PAR"), QStringLiteral(", PAR4"), QStringLiteral("from QVD2"),
                          QStringLiteral("where (STATUS = '0') and"), QStringLiteral("(IDSPRAW = :IDSPRAWL or IDSPRAW = :IDSPRAWP)"),
                          QStringLiteral("order by DZIAL, ROZDZIAL, PAR"), QStringLiteral(", PAR4")});
    case ZapytaniePorownania::RxLeft:
    case ZapytaniePorownania::RxRight:
        return TLinieSql({QStringLiteral("select *"), QStringLiteral("from QVD2"), QStringLiteral("where (STATUS = '0') and"),
                          QStringLiteral("(IDSPRAW = %1)").arg(Identyfikator(zapytanie)),
                          QStringLiteral("and (DZIAL = :DZIAL) and (ROZDZIAL = :ROZDZIAL) and (PAR = :PAR)"),
                          QStringLiteral("and (PAR4 = :PAR4)"), QString(), QString()});
    case ZapytaniePorownania::RxLeft_1:
    case ZapytaniePorownania::RxRight_1:
        return TLinieSql({QStringLiteral("select *"), QStringLiteral("from QVD2"), QStringLiteral("where (STATUS = '1') and "),
                          QStringLiteral("(IDSPRAW = %1)").arg(Identyfikator(zapytanie)),
                          QStringLiteral("and (DZIAL = :DZIAL) and (ROZDZIAL = :ROZDZIAL)")});
    }
    return TLinieSql();
}

void PiszLiniePorownania(TLinieSql& linie, ZapytaniePorownania zapytanie, int tryb, const QString& tabela, bool serwer)
{
    using namespace fmPorownajOkresySql;
    // The table name goes into the text: only the two position tables of the compared reports.
    if (tabela != QLatin1String("QVD2") && tabela != QLatin1String("QVW2"))
        throw Exception(QStringLiteral("Nieznana tabela pozycji: ") + tabela);
    // Modes 0 and 1 leave PAR4 out of the comparison, modes 2 and 3 keep it.
    const bool bezCzwartej = tryb == 0 || tryb == 1;
    const QString zTabeli = QStringLiteral("from ") + tabela;
    switch (zapytanie) {
    case ZapytaniePorownania::Paragrafy:
        linie.Ustaw(0, QStringLiteral("select distinct DZIAL, ROZDZIAL, PAR"));
        // The constant keeps a PAR4 column in the result while distinct folds its values: PAR 201
        // with PAR4 0 and 7 is one row in mode 0 and two in mode 2.
        linie.Ustaw(1, bezCzwartej ? QStringLiteral(", CAST('' AS CHAR) as PAR4") : QStringLiteral(", PAR4"));
        linie.Ustaw(2, zTabeli);
        linie.Ustaw(3, QStringLiteral("where (STATUS = '0') and"));
        linie.Ustaw(4, QStringLiteral("(IDSPRAW = :IDSPRAWL or IDSPRAW = :IDSPRAWP)"));
        linie.Ustaw(5, QStringLiteral("order by DZIAL, ROZDZIAL, PAR"));
        linie.Ustaw(6, bezCzwartej ? QString() : QStringLiteral(", PAR4"));
        break;
    case ZapytaniePorownania::RxLeft:
    case ZapytaniePorownania::RxRight:
        linie.Ustaw(0, tryb == 1 ? QStringLiteral("select DZIAL, ROZDZIAL, PAR, ") + fmPorownajOkresySql::Suma(QStringLiteral("R1"), serwer) +
                                       QStringLiteral(", ") + fmPorownajOkresySql::Suma(QStringLiteral("R4"), serwer) + QStringLiteral(", ") +
                                       fmPorownajOkresySql::Suma(QStringLiteral("R9"), serwer)
                                 : QStringLiteral("select *"));
        linie.Ustaw(1, zTabeli);
        linie.Ustaw(2, QStringLiteral("where (STATUS = '0') and"));
        linie.Ustaw(3, QStringLiteral("(IDSPRAW = %1)").arg(Identyfikator(zapytanie)));
        linie.Ustaw(4, QStringLiteral("and (DZIAL = :DZIAL) and (ROZDZIAL = :ROZDZIAL) and (PAR = :PAR)"));
        linie.Ustaw(5, bezCzwartej ? QString() : QStringLiteral("and (PAR4 = :PAR4)"));
        // Blanked outside mode 1, as the lines may still hold the grouping of an earlier print.
        linie.Ustaw(6, tryb == 1 ? QStringLiteral("group by DZIAL, ROZDZIAL, PAR") : QString());
        linie.Ustaw(7, tryb == 1 ? QStringLiteral("order by DZIAL, ROZDZIAL, PAR") : QString());
        break;
    // The STATUS '1' rows are matched by DZIAL and ROZDZIAL alone, so the mode changes nothing
    // here, only the table does.
    case ZapytaniePorownania::RxLeft_1:
    case ZapytaniePorownania::RxRight_1:
        linie.Ustaw(0, QStringLiteral("select *"));
        linie.Ustaw(1, zTabeli);
        linie.Ustaw(2, QStringLiteral("where (STATUS = '1') and "));
        linie.Ustaw(3, QStringLiteral("(IDSPRAW = %1)").arg(Identyfikator(zapytanie)));
        linie.Ustaw(4, QStringLiteral("and (DZIAL = :DZIAL) and (ROZDZIAL = :ROZDZIAL)"));
        break;
    }
}
