// The chapter summary of Rb-34: the unit's chapter reports of the period summed into MemRB34 and
// its control rows recomputed, every amount in whole grosze and every code read as a number with 0
// for a text that is not one.

#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/ZakladkiRb3x.h"

#include "framework/store/SumaGroszySql.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"

#include <QList>
#include <QSet>

namespace {

// One row of the chapter summary while it is being computed. Amounts stay whole grosze until the
// row is written to MemRB34; the text fields that a query does not select stay empty.
struct WierszRb34 {
    QString czesc, kod, dzial, rozdzial, par, par4;
    qint64 r1 = 0, r4 = 0;
};

// Reads a whole query into a list, finding columns by upper-case name, so the letter case the
// database returns does not matter. The lambdas read whatever row the stream stands on, so they
// give values only inside the loop.
QList<WierszRb34> Czytaj(db::Connection* baza, const QString& sql, const QVariantMap& parametry)
{
    db::RowStream wiersze(baza, sql, parametry);
    QHash<QString, int> kolumny;
    for (int i = 0; i < wiersze.columnNames().size(); ++i)
        kolumny.insert(wiersze.columnNames()[i].toUpper(), i);
    // A column that was not selected gives an empty string. The second query of SumujCzesciRB34
    // relies on this: it has no CZESC, DZIAL, ROZDZIAL or PAR4.
    auto tekst = [&](const char* n) { return kolumny.contains(QLatin1String(n)) ? wiersze.value(kolumny.value(QLatin1String(n))).toString() : QString(); };
    // There is no such check for amounts: a missing name would be looked up as column 0, so each
    // query must return both R1 and R4. A null sum becomes 0.
    auto grosze = [&](const char* n) { return wiersze.value(kolumny.value(QLatin1String(n))).toLongLong(); };
    QList<WierszRb34> w;
    while (wiersze.next())
        w.append({tekst("CZESC"), tekst("KOD"), tekst("DZIAL"), tekst("ROZDZIAL"), tekst("PAR"), tekst("PAR4"), grosze("R1"), grosze("R4")});
    return w;
}

// The control row of a part (G into H, M into N) and its total (K150 into L, P150 into S).
void PrzeliczCzesc(QList<WierszRb34>& w, const char* kod, const char* kontrolny, const char* dodatek, const char* suma)
{
    qint64 n = 0, r1 = 0, r4 = 0;
    int i = 0;
    // Finds the first row of the part; the loop below stops at the first row with another KOD. The
    // rows of a part must therefore stand together, which the ORDER BY starting with KOD ensures.
    while (i < w.size() && w[i].kod != QLatin1String(kod))
        ++i;
    QString poprzedni;
    for (bool pierwszy = true; i < w.size() && w[i].kod == QLatin1String(kod); ++i, pierwszy = false) {
        // DZIAL and ROZDZIAL enter the control number once for each run of rows with the same
        // ROZDZIAL. `pierwszy` makes the first row count even when its ROZDZIAL is empty and so
        // equals the initial `poprzedni`.
        if (pierwszy || w[i].rozdzial != poprzedni)
            n += rb3x::Liczba(w[i].dzial) + rb3x::Liczba(w[i].rozdzial);
        poprzedni = w[i].rozdzial;
        // PAR and PAR4 are joined as text and then read as one number. For DZIAL 801, ROZDZIAL
        // 80101 and the paragraphs 083+0 and 097+0 the control number is 801 + 80101 + 830 + 970 =
        // 82702.
        n += rb3x::Liczba(w[i].par.trimmed() + w[i].par4.trimmed());
        r1 += w[i].r1;
        r4 += w[i].r4;
    }
    // Returns a pointer into the list, valid only while no row is added or removed. A null `par`
    // matches on KOD alone; the first match wins.
    auto znajdz = [&w](const char* k, const char* par) -> WierszRb34* {
        for (WierszRb34& x : w)
            if (x.kod == QLatin1String(k) && (!par || x.par.trimmed() == QLatin1String(par)))
                return &x;
        return nullptr;
    };
    // The control row gets the number in PAR and the plain sums of the part; with no rows in the
    // part these are "0" and zeros. If there is no control row, none is created.
    if (WierszRb34* h = znajdz(kontrolny, nullptr)) {
        h->par = QString::number(n);
        h->r1 = r1;
        h->r4 = r4;
    }
    // Added only after the control row was written, so the addition reaches the total alone. With
    // 10000 grosze in the part and 2000 in the row with PAR 150, the control row holds 10000 and
    // the total 12000.
    if (const WierszRb34* d = znajdz(dodatek, "150")) {
        r1 += d->r1;
        r4 += d->r4;
    }
    if (WierszRb34* l = znajdz(suma, nullptr)) {
        l->r1 = r1;
        l->r4 = r4;
    }
}

} // namespace

bool TdtmSprawQV_RB::SumujCzesciRB34(const QString& rok, const QString& okres, int idQv)
{
    // Everything is read and computed in this list first; MemRB34 is emptied only after both
    // queries have succeeded.
    QList<WierszRb34> wiersze;
    try {
        db::Connection* baza = BazaSprawozdan();
        // The aliases R1 and R4 are the names Czytaj looks for.
        const QString sumy = SumaGroszySql(*baza, QStringLiteral("q.R1")) + QStringLiteral(" AS R1, ") +
                             SumaGroszySql(*baza, QStringLiteral("q.R4")) + QStringLiteral(" AS R4");
        // Rows with SYMBOL "0" are left out because that is the symbol the summary itself is
        // written with; otherwise a stored summary would be added to its own sources.
        const QString zrodlo = QStringLiteral("FROM QVRB34 q JOIN QVSPRAWAKT s ON s.IDSPRAW = q.IDSPRAW "
                                              "WHERE s.ROK = :ROK AND s.OKRES = :OKRES AND s.ID_QV = :ID_QV AND s.TYPSPR = 'RB34' "
                                              "AND q.SYMBOL IS NOT NULL AND q.SYMBOL <> '0' AND q.SYMBOL <> '' ");
        const QVariantMap parametry{{"ROK", rok}, {"OKRES", okres}, {"ID_QV", idQv}};
        wiersze = Czytaj(baza,
                         QStringLiteral("SELECT q.CZESC, q.KOD, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4, %1 %2"
                                        "AND q.KOD IN ('G', 'M') GROUP BY q.CZESC, q.SYMBOL, q.KOD, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4 "
                                        "ORDER BY q.KOD, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4, q.CZESC")
                             .arg(sumy, zrodlo),
                         parametry);
        // One control row each: the chapters' own control numbers are summed into nothing.
        QSet<QString> kontrolne;
        // The G and M rows are already in the list, so these rows follow them and leave the two
        // parts unbroken.
        for (WierszRb34& w : Czytaj(baza,
                                    QStringLiteral("SELECT q.KOD, q.PAR, %1 %2AND q.KOD NOT IN ('G', 'M') GROUP BY q.KOD, q.PAR "
                                                   "ORDER BY q.KOD, q.PAR")
                                        .arg(sumy, zrodlo),
                                    parametry)) {
            // Grouping by PAR yields one H row for each different control number. Only the first
            // is kept; nothing is lost, since PrzeliczCzesc overwrites its PAR and amounts.
            if (w.kod == QLatin1String("H") || w.kod == QLatin1String("N")) {
                if (kontrolne.contains(w.kod))
                    continue;
                kontrolne.insert(w.kod);
            }
            w.dzial = w.rozdzial = QStringLiteral("0");
            wiersze.append(w);
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_RB.SumujCzesciRB34"), QStringLiteral("Nie policzono sum sprawozdań cząstkowych."), true,
                  QString(), true);
        return false;
    }
    // Needs the results of both queries: the parts come from the first, while the control,
    // additional and total rows come from the second.
    PrzeliczCzesc(wiersze, "G", "H", "K", "L");
    PrzeliczCzesc(wiersze, "M", "N", "P", "S");
    MemRB34->DisableControls();
    try {
        MemRB34->SetReadOnly(false);
        // An edit still in progress is ended before the rows are removed.
        MemRB34->CheckBrowseMode();
        MemRB34->EmptyTable();
        for (const WierszRb34& w : wiersze) {
            MemRB34->Append();
            auto pole = [this](const char* n) -> db::Field& { return MemRB34->FieldByName(QString::fromLatin1(n)); };
            pole("CZESC").SetAsString(w.czesc);
            pole("SYMBOL").SetAsString(QStringLiteral("0"));
            pole("KOD").SetAsString(w.kod);
            pole("DZIAL").SetAsString(w.dzial);
            pole("ROZDZIAL").SetAsString(w.rozdzial);
            pole("PAR").SetAsString(w.par);
            pole("PAR4").SetAsString(w.par4);
            // Only here do the amounts leave whole grosze, after all adding is done.
            pole("R1").SetAsFloat(rb3x::ZGroszy(w.r1));
            pole("R4").SetAsFloat(rb3x::ZGroszy(w.r4));
            MemRB34->Post();
        }
        MemRB34->First();
    } catch (...) {
        // The controls are enabled again before the exception goes on to the caller; without this
        // they would stay disabled. MemRB34 may by then hold only part of the rows.
        MemRB34->EnableControls();
        throw;
    }
    MemRB34->EnableControls();
    return true;
}
