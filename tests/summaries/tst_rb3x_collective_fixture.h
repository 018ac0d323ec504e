/*
 * Builds the data that the collective-printout tests run on and turns query results into
 * comparable text. A test constructs Zbiorowki for a period, then calls Plan for a subtype and
 * passes the returned number to Sprawozdanie, which stores a report's rows under it. Both read the
 * year and period from the main in-memory table, so Okres has to set them first, and a later Okres
 * call redirects the inserts that follow. ListaJednostek reads the same table, so it belongs after
 * the last change of period.
 */
#pragma once
// The collective printouts' fixture: the store's workstation in a chosen period, the unit's plan of
// Rb-3x reports (one row per subtype, a summary row marked by IVAL4 -1) and the current versions
// with their position rows; the addressee chooser answered by script.

#include "../framework/RodzinaTestowa.h"
#include "ScriptedResponder.h"

#include "summaries/rb3x_collective/dmRBZestawQV.h"

#include "core/data/ListyJednostek.h"
#include "core/services/Okresy.h"
#include "core/services/WyborAdresata.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QDate>

namespace zbiorowkitest {

// One position row to insert into a report table. The texts are converted with fromLatin1, so
// Polish letters must not be put in them. The r5 value is dropped for types whose insert has no R5
// column.
struct Wiersz {
    const char* kod;
    const char* par;
    const char* par4;
    double r1;
    double r4;
    double r5;
};

struct Zbiorowki {
    magazyn::Stanowisko s;
    ScriptedResponder odp{{}, mrOK};
    // Incremented before use, so the first report gets IDSPRAW 3001; podtyp works the same way and
    // starts at 1.
    int idSpraw = 3000;
    int podtyp = 0;
    // The addressee callback reads this when it is called, so a test may change it after
    // construction.
    int odpowiedzAdresata = 1;

    explicit Zbiorowki(const QString& engine, const QString& rok = QStringLiteral("11"), const QString& okres = QStringLiteral("1"))
        : s(engine)
    {
        // Must come before the renaming below: it adds the unit's register row if there is none,
        // and an UPDATE would find nothing to change.
        Okres(rok, okres);
        // The condition is on the unit alone, so the name goes to its rows of whatever period
        // exist by now. A row that a later Okres call adds is not covered.
        Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA = ? WHERE ID_QV = ?"),
                     {QStringLiteral("Zakład Gospodarki Komunalnej"), magazyn::kIdQv});
        // The lambda holds this object's address, so the fixture must stay in place while the
        // callback is installed.
        UstawWyborAdresata([this] { return odpowiedzAdresata; });
        ZapamietajAdresata(1, QStringLiteral("Regionalna Izba Obrachunkowa"));
        // RB34 gets no symbols here; a plan row of that type can be made with an empty VAL1.
        for (const char* typ : {"RB30", "RB31", "RB32", "RB33"}) {
            Symbol(QStringLiteral("A1"), QStringLiteral("Zakład A"), QString::fromLatin1(typ));
            Symbol(QStringLiteral("B2"), QStringLiteral("Zakład B"), QString::fromLatin1(typ));
        }
    }
    // The chooser's callback outlives the fixture unless replaced, and it would then read
    // odpowiedzAdresata from a destroyed object.
    ~Zbiorowki() { UstawWyborAdresata({}); }

    db::Connection* Baza() const { return s.modul->DB_QV(); }

    // The current period (the unit's register row of that period added when missing).
    void Okres(const QString& rok, const QString& okres)
    {
        db::MemTable* m = s.modul->MemMain();
        m->Edit();
        m->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        // Both dates are derived from the same year and period as the fields above, so the four
        // values cannot disagree.
        m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(PoczatekOkresu(rok, okres));
        m->FieldByName(QStringLiteral("DKON")).SetAsDate(KoniecOkresu(rok, okres));
        m->Post();
        // Checking first lets a test return to a period it has already used without inserting the
        // unit's row twice.
        if (s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = ?"), {magazyn::kIdQv, rok, okres}) == 0)
            s.DodajJednostke(magazyn::kIdQv, rok, okres);
    }

    void Symbol(const QString& symbol, const QString& opis, const QString& typ)
    {
        Baza()->exec(QStringLiteral("INSERT INTO S_RB3XSYMB (SYMBOL, OPIS, TYPSPR) VALUES (?, ?, ?)"), {symbol, opis, typ});
    }

    // A plan row of the unit in the current period; its PODTYP.
    int Plan(const QString& typ, const QString& val1, const QString& dzial, const QString& rozdzial, int ival4 = 0,
             const QString& val2 = QString())
    {
        // The counter belongs to the fixture and is shared by the report types, so a number is not
        // reused even between RB32 and RB34 rows.
        const int p = ++podtyp;
        const db::MemTable* m = s.modul->MemMain();
        // The period goes into KWARTAL here but into OKRES in QVSPRAWAKT; the two must hold the
        // same value for a plan row and its current version to match.
        Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWPLAN (PODTYP, ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL, "
                                    "VAL2, IVAL4) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"),
                     {p, magazyn::kIdVek, magazyn::kIdQv, m->FieldByName(QStringLiteral("ROK")).AsString(),
                      m->FieldByName(QStringLiteral("OKRES")).AsString(), typ, val1, dzial, rozdzial, val2, ival4});
        return p;
    }

    // A report version with its rows; `aktualna` makes it the current version of the subtype.
    int Sprawozdanie(const QString& typ, int podtypPlanu, const QList<Wiersz>& wiersze, bool aktualna = true,
                     const QDate& data = QDate(2011, 4, 10))
    {
        const int id = ++idSpraw;
        const db::MemTable* m = s.modul->MemMain();
        const QString rok = m->FieldByName(QStringLiteral("ROK")).AsString();
        const QString okres = m->FieldByName(QStringLiteral("OKRES")).AsString();
        // Without this row the positions are still stored under their own IDSPRAW, but nothing
        // names them as the version in force.
        if (aktualna)
            Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                                        "VALUES (?, ?, ?, ?, 0, ?, ?, 0, ?, 0)"),
                         {magazyn::kIdQv, magazyn::kIdVek, rok, okres, typ, podtypPlanu, id});
        // The RB32 and RB34 inserts leave out R5. This one flag governs the column, its
        // placeholder and its value, which must change together: 11 of each without R5, 12 with
        // it.
        const bool r5 = typ != QLatin1String("RB32") && typ != QLatin1String("RB34");
        for (const Wiersz& w : wiersze) {
            // The type becomes part of the table name, so RB30 writes to QVRB30; a type without
            // such a table makes the statement fail.
            QString sql = QStringLiteral("INSERT INTO QV%1 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DAT_SKW, KOD, PAR, PAR4, R1, R4%2) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%3)")
                              .arg(typ, r5 ? QStringLiteral(", R5") : QString(), r5 ? QStringLiteral(", ?") : QString());
            // The order must follow the column list above. An invalid QTime beside a valid date
            // gives midnight, so DAT_SKW carries the day alone.
            QVariantList v{id, magazyn::kIdQv, magazyn::kIdVek, rok, okres, QDateTime(data, QTime()), QString::fromLatin1(w.kod),
                           QString::fromLatin1(w.par), QString::fromLatin1(w.par4), w.r1, w.r4};
            if (r5)
                v << w.r5;
            Baza()->exec(sql, v);
        }
        return id;
    }

    // The main window's list of units standing on the unit.
    void ListaJednostek()
    {
        db::SqlQuery* q = s.modul->Listy()->rxqrQVObs();
        // The query is shared with the main module's lists, so it is closed before its text is
        // replaced, and its parameters are set after the new text has defined them.
        q->Close();
        q->SetSQL(QStringLiteral("SELECT * FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND ID_QV = :ID_QV"));
        const db::MemTable* m = s.modul->MemMain();
        q->ParamByName(QStringLiteral("ROK")).SetValue(m->FieldByName(QStringLiteral("ROK")).AsString());
        q->ParamByName(QStringLiteral("OKRES")).SetValue(m->FieldByName(QStringLiteral("OKRES")).AsString());
        q->ParamByName(QStringLiteral("ID_QV")).SetValue(magazyn::kIdQv);
        q->Open();
    }
};

// The rows of a query as "field/field/..." texts, the amounts R1, R4, R5 with two decimals.
inline QStringList Wiersze(db::DataSet* q, const QStringList& pola)
{
    QStringList w;
    // A closed query yields this marker instead of an empty list, so a test can tell "not opened"
    // from "no rows".
    if (!q->Active())
        return {QStringLiteral("zamknięte")};
    // The loop moves the query's own cursor and leaves it at the end, so a caller that needs a
    // current row must position it again.
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList r;
        for (const QString& p : pola) {
            const db::Field& f = q->FieldByName(p);
            // The length test keeps ROK out: it starts with R but has three characters and stays
            // text, while R1 with 1000.1 becomes "1000.10". Null is checked before this flag is
            // used, so an empty amount reads "null", not "0.00".
            const bool kwota = p.size() == 2 && p.startsWith(u'R');
            r << (f.IsNull() ? QStringLiteral("null") : kwota ? QString::number(f.AsFloat(), 'f', 2) : f.AsString().trimmed());
        }
        w << r.join(u'/');
    }
    return w;
}

} // namespace zbiorowkitest
