// Carry-over from the latest earlier period of the year: plans are carried, executions start at
// zero; and the copy of a unit's list of report instances into a new period. Each runs in one
// transaction, so a failure half-way leaves the target as it was.

#include "framework/store/dmSprawQV.h"
#include "framework/store/SeriaOstatnichWersji.h"

#include "framework/store/PoleceniaSerii.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"
#include "framework/forms/uInpWspolneQVNazwy.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/StaleSprawozdan.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/PokazKomunikat.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"

#include <QHash>

#include <functional>
#include <optional>

using sprawqv::kWskaznikSprawozdania;
using sprawqv::Otworz;
using sprawqv::Wykonaj;

namespace {

// Holds the replaceable check used by CzyTypWOkresie. It is returned by reference so that
// UstawCzyTypWOkresie can assign to it, and being local it is built on first use, whatever the
// order in which other statics start. While it is empty, the database is asked.
std::function<bool(const QString&, const QString&)>& SprawdzanieTypuWOkresie()
{
    static std::function<bool(const QString&, const QString&)> sprawdz;
    return sprawdz;
}

// Every statement that embeds this must bind :OKRES. A period absent from S_OKRESNR gives NULL
// here, and NUMER < NULL never holds, so such a period has no earlier one.
const QString kNumerOkresu = QStringLiteral("(SELECT NUMER FROM S_OKRESNR WHERE OKRES = :OKRES)");

// The unit's codes of the period that a carry-over writes into the copied rows.
const QStringList kKodyJednostki{"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"};

// The separator keeps pairs apart: 1 and 23 give "1|23", 12 and 3 give "12|3".
QString KluczJednostki(int idVek, int idQv) { return QString::number(idVek) + u'|' + QString::number(idQv); }

// In a run: what a statement gives for each unit of a period (its rows by ID_VEK and ID_QV), read
// once and kept under klucz; then the unit's own value, none for a unit the statement did not give.
std::optional<QVariant> WartoscJednostkiWSerii(sprawqv::PoleceniaSerii* seria, const QString& klucz, const QString& sql,
                                               const QVariantMap& parametry, const std::function<QVariant(const db::SqlQuery&)>& wartosc,
                                               int idVek, int idQv)
{
    // The bare klucz marks the statement as already read. It is set even when no row came back, so
    // an empty result is not asked for again for the next unit.
    if (!seria->Zapamietane(klucz)) {
        sprawqv::Polecenie polecenie(seria, seria->Baza(), sql);
        db::SqlQuery& q = polecenie.Otworz(parametry);
        const db::Field& vek = q.FieldByName(QStringLiteral("ID_VEK"));
        const db::Field& qv = q.FieldByName(QStringLiteral("ID_QV"));
        // Each row is stored under klucz followed by the unit's pair, so klucz should end with a
        // separator: "kody|2012|X|0|" and unit 5, 17 give "kody|2012|X|0|5|17".
        for (q.First(); !q.Eof(); q.Next())
            seria->Zapamietaj(klucz + KluczJednostki(vek.AsInteger(), qv.AsInteger()), wartosc(q));
        seria->Zapamietaj(klucz, true);
    }
    return seria->Zapamietane(klucz + KluczJednostki(idVek, idQv));
}

// What a carry-over copies of a table and what it sets to zero.
struct Kopia {
    // These columns are selected from the source row under the same name; those in zerowane get
    // the literal 0 in the new row.
    QStringList kopiowane;
    QStringList zerowane;
};

// Returns the columns from od to do_, both included, in the table's own order. With od at 3 and
// do_ at 9 it takes seven columns.
QStringList Zakres(const QString& tabela, const QString& od, const QString& do_)
{
    const QStringList k = KolumnyTabeli(tabela);
    const int a = k.indexOf(od);
    const int b = k.indexOf(do_);
    // An unknown do_ has index -1, which is below any valid a, so this one test covers either name
    // being absent as well as a reversed range.
    return a < 0 || b < a ? QStringList() : k.mid(a, b - a + 1);
}

// Table names are tested before types, because D and W fill two tables each with different
// columns. A type and table that match no branch give two empty lists, and then only the target's
// own identifying columns would be written.
Kopia KopiaTabeli(const QString& typ, const QString& tabela)
{
    const QStringList d{"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R1"};
    const QStringList sumy{"DZIAL", "ROZDZIAL", "APAR", "STATUS", "AR1"};
    Kopia k;
    if (tabela == QLatin1String("QVD2"))
        k = {d, {"R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"}};
    else if (tabela == QLatin1String("QVD2SUM"))
        k = {sumy, {"AR2", "AR3", "AR4", "AR9", "AR10", "AR5", "AR6", "AR7", "AR8", "AR11", "AR11Z", "AR11R"}};
    else if (tabela == QLatin1String("QVW2"))
        k = {d, {"R10", "R4", "R11", "R12", "R12U", "R12B", "R14", "R9"}};
    else if (tabela == QLatin1String("QVW2SUM"))
        k = {sumy, {"AR10", "AR4", "AR11", "AR12", "AR12U", "AR12B", "AR14", "AR9"}};
    else if (CzyRB30do33(typ))
        k = {{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "PAR4", "R1"}, {"R4", "R5"}};
    else if (typ == QLatin1String("RB34"))
        k = {{"CZESC", "SYMBOL", "STATUS", "DZIAL", "ROZDZIAL", "KOD", "PAR", "PAR4", "R1"}, {"R4"}};
    else if (typ == QLatin1String("RB50"))
        k = {Zakres(tabela, QStringLiteral("CZESC"), QStringLiteral("KW1")) << QStringLiteral("PAR4"), {"KW2"}};
    else if (typ == QLatin1String("RBZZ"))
        k = {Zakres(tabela, QStringLiteral("CZESC"), QStringLiteral("R1")), {"R2", "R4", "R11", "R12", "R10", "R5", "R6"}};
    // Only what the table has (Rb-32 has no R5: it stays empty there).
    const QStringList kolumny = KolumnyTabeli(tabela);
    // The names go straight into an INSERT, where a column the table does not have would make the
    // whole statement fail.
    k.kopiowane.removeIf([&](const QString& c) { return !kolumny.contains(c); });
    // A column already copied is dropped here too, because an INSERT may name a column only once.
    k.zerowane.removeIf([&](const QString& c) { return !kolumny.contains(c) || k.kopiowane.contains(c); });
    return k;
}

// A parameter in a select list: the server must be told its type.
QString Wartosc(db::Connection* baza, const QString& tabela, const QString& kolumna)
{
    // Off a server the bare parameter is enough. On one, a text column ROK of size 4 gives
    // CAST(:ROK AS VARCHAR(4)).
    if (!baza->isServer())
        return u':' + kolumna;
    const db::FieldDef d = PoleKolumny(tabela, kolumna);
    QString typ;
    switch (d.type) {
    // A length of 0 is not a valid VARCHAR, hence the minimum of 1.
    case db::FieldType::String: typ = QStringLiteral("VARCHAR(%1)").arg(qMax(d.size, 1)); break;
    case db::FieldType::Date: typ = QStringLiteral("DATE"); break;
    // Every type other than text and date is cast to INTEGER, so a new leading column of another
    // type needs a case of its own before it is added to prowadzace.
    default: typ = QStringLiteral("INTEGER"); break;
    }
    return QStringLiteral("CAST(:%1 AS %2)").arg(kolumna, typ);
}

// For these types the source is found through the description of the list row; for D and W it is
// found by the same PODTYP and CZAST.
bool TypZListy(const QString& typ)
{
    return CzyRB30do33(typ) || typ == QLatin1String("RB34") || typ == QLatin1String("RB50") || typ == QLatin1String("RBZZ");
}

// The list columns by which earlier rows describe the same report instance.
QStringList KolumnyTozsamosci(const QString& typ)
{
    // The names serve both as columns in the condition of ZapytanieZrodlaWgListy and as parameter
    // names bound by SzukajZrodlaWgListy, so both must take them from here. The last return serves
    // every remaining type, which for the callers means RB50 and RBZZ.
    if (CzyRB30do33(typ))
        return {"DZIAL", "ROZDZIAL", "VAL1", "VAL2"};
    if (typ == QLatin1String("RB34"))
        return {"DZIAL", "ROZDZIAL"};
    return {"VAL3"};
}

// D and W have written-out titles; any other type is shown by its code, as in "Sprawozdanie RB34".
QString TekstOstrzezenia(const QString& typ)
{
    const QString poczatek = typ == QLatin1String("D")   ? QStringLiteral("Sprawozdanie o dochodach")
                             : typ == QLatin1String("W") ? QStringLiteral("Sprawozdanie o wydatkach")
                                                         : QStringLiteral("Sprawozdanie ") + typ;
    return poczatek + QStringLiteral("\r\nW przepisywanym planie wystąpiły rekordy z podziałką klasyfikacyjną niewłaściwą dla "
                                     "aktualnego okresu");
}

// The change of one carry-over call is kept or undone whole: its own transaction, or inside a
// transaction already running in a run of carry-overs (a period's units sharing one commit) a
// savepoint of its own, so that a failed call undoes its own work and the others' stays.
db::Transaction::Mode TrybZmianyPrzepisania(db::Connection* baza, const sprawqv::PoleceniaSerii* seria)
{
    // The savepoint is used only when the run works on this very connection. A run on another
    // connection has no transaction here to nest in.
    return seria && seria->Baza() == baza ? db::Transaction::Nested : db::Transaction::JoinRunning;
}

} // namespace

// Installs this run's shared commands in the module and remembers those of a run already in
// progress, so runs can be nested. The module gets only a borrowed pointer, the object here owns
// the commands. Without a module it does nothing.
TdtmSprawQV::SeriaPrzepisan::SeriaPrzepisan(TdtmSprawQV* modul) : m_modul(modul)
{
    if (!m_modul)
        return;
    m_poprzednia = m_modul->m_przepisania;
    m_transakcje = std::make_unique<db::TransactionRun>(m_modul->BazaSprawozdan());
    m_polecenia = std::make_unique<sprawqv::PoleceniaSerii>(m_modul->BazaSprawozdan());
    m_modul->m_przepisania = m_polecenia.get();
}

// The body runs before the members are destroyed, so the module stops pointing at the commands
// before they go. Nested runs must therefore end in the reverse order of their start, or the
// module would get back a pointer to a run already ended.
TdtmSprawQV::SeriaPrzepisan::~SeriaPrzepisan()
{
    if (m_modul)
        m_modul->m_przepisania = m_poprzednia;
}

// Replaces the check for the whole process, not for one module. An empty function brings back the
// question to the database.
void TdtmSprawQV::UstawCzyTypWOkresie(std::function<bool(const QString&, const QString&)> sprawdz)
{
    SprawdzanieTypuWOkresie() = std::move(sprawdz);
}

// An installed check decides alone, and neither the connection nor the run's memory is used.
// Otherwise the type is due when QVS_TYPOKR has at least one row for it in the period whose GMPW
// contains the kind of the current state.
bool TdtmSprawQV::CzyTypWOkresie(db::Connection* baza, const QString& typ, const QString& okres, sprawqv::PoleceniaSerii* seria)
{
    if (const auto& sprawdz = SprawdzanieTypuWOkresie())
        return sprawdz(typ, okres);
    const QString gmpw = u'%' + sprawqv::PoleMemMain("TYPVEK").toString().trimmed() + u'%';
    // A run asks it for every unit: the answer depends on the type, the period and the kind alone.
    const QString klucz = QStringLiteral("typ w okresie|%1|%2|%3").arg(typ, okres, gmpw);
    if (seria)
        if (const std::optional<QVariant> z = seria->Zapamietane(klucz))
            return z->toBool();
    sprawqv::Polecenie typy(seria, baza,
                            QStringLiteral("SELECT COUNT(*) AS ILE FROM QVS_TYPOKR WHERE TYPSPR = :TYPSPR AND OKRES = :OKRES "
                                           "AND GMPW LIKE :GMPW"));
    const bool jest = typy.Otworz({{"TYPSPR", typ}, {"OKRES", okres}, {"GMPW", gmpw}}).FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
    // A negative answer is kept as well, so a type that is not due costs one query per run and not
    // one per unit.
    if (seria)
        seria->Zapamietaj(klucz, jest);
    return jest;
}

namespace {

// In a run: the sources of the type for every unit of the target's period, read once.
const sprawqv::PoleceniaSerii::ZrodlaOkresu& ZrodlaJednostekOkresu(sprawqv::PoleceniaSerii* seria, const IdentyfikacjaSprawozdania& cel)
{
    // No unit in the key: the entry covers all units of the period, and the first unit asked about
    // pays for the read.
    const QString klucz = QStringLiteral("zrodla|%1|%2|%3").arg(cel.Typ, cel.Rok, cel.Okres);
    if (const auto* z = seria->Zrodla(klucz))
        return *z;
    // Every unit of the period with the current versions of the type in the year: its reports of
    // earlier periods come with their period's number, the others without one.
    sprawqv::Polecenie zrodla(seria, seria->Baza(), TdtmSprawQV::ZapytanieZrodelJednostekOkresu());
    db::SqlQuery& q = zrodla.Otworz({{"TYPSPR", cel.Typ}, {"ROK", cel.Rok}, {"OKRES", cel.Okres}});
    sprawqv::PoleceniaSerii::ZrodlaOkresu z;
    QHash<QString, int> numery;
    const db::Field& idVek = q.FieldByName(QStringLiteral("ID_VEK"));
    const db::Field& idQv = q.FieldByName(QStringLiteral("ID_QV"));
    const db::Field& numer = q.FieldByName(QStringLiteral("NUMER"));
    for (q.First(); !q.Eof(); q.Next()) {
        const QString jednostka = KluczJednostki(idVek.AsInteger(), idQv.AsInteger());
        // Recorded before the test for a source, so that SzukajZrodla can tell a unit known to
        // have no source from a unit this statement did not cover.
        z.Objete.insert(jednostka);
        // NULL comes from the outer joins: the unit has no current version of the type in the
        // year, or the version's period is not earlier than the target's.
        if (numer.IsNull())
            continue;
        // The order of unit, PODTYP and CZAST must match the key SzukajZrodla builds: unit 5, 17
        // with PODTYP 2 and CZAST 0 is "5|17|2|0".
        const QString raport = jednostka + u'|' + q.FieldByName(QStringLiteral("PODTYP")).AsString() + u'|' +
                               q.FieldByName(QStringLiteral("CZAST")).AsString();
        // The latest earlier period of the year.
        const auto n = numery.constFind(raport);
        // The statement sets no order, so the highest number is kept by comparison: periods
        // arriving as 1, 3, 2 leave the source from 3.
        if (n != numery.cend() && *n >= numer.AsInteger())
            continue;
        numery.insert(raport, numer.AsInteger());
        z.Zrodla.insert(raport, {q.FieldByName(QStringLiteral("OKRES")).AsString(), q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger()});
    }
    return seria->ZapamietajZrodla(klucz, std::move(z));
}

} // namespace

// The conditions on version and period number stand in the joins and not in WHERE, where they
// would drop units without an earlier report and leave them out of Objete. Only units with OKRES2
// = 0 are returned; the others are served by the single query in SzukajZrodla.
QString TdtmSprawQV::ZapytanieZrodelJednostekOkresu()
{
    // Found through the units, the current-version table being keyed by unit first.
    return QStringLiteral("SELECT O.ID_VEK, O.ID_QV, A.PODTYP, A.CZAST, A.OKRES, A.IDSPRAW, N.NUMER FROM QVOBS O "
                          "LEFT JOIN QVSPRAWAKT A ON A.ID_QV = O.ID_QV AND A.ID_VEK = O.ID_VEK AND A.ROK = O.ROK "
                          "AND A.TYPSPR = :TYPSPR AND A.WERSJA <> -1 "
                          "LEFT JOIN S_OKRESNR N ON N.OKRES = A.OKRES AND N.NUMER < ") +
           kNumerOkresu + QStringLiteral(" WHERE O.ROK = :ROK AND O.OKRES = :OKRES AND O.OKRES2 = 0");
}

// Gives the earlier reports whose list rows carry the same description as the target's, latest
// period first, so a caller needs only the first row. A version below 0 does not qualify as a
// source.
QString TdtmSprawQV::ZapytanieZrodlaWgListy(const QString& typ)
{
    QString warunek;
    // NULL = :X never holds, so COALESCE gives an unset column a value that can be compared. For
    // RB34 the loop adds one condition for DZIAL and one for ROZDZIAL.
    for (const QString& k : KolumnyTozsamosci(typ))
        warunek += QStringLiteral(" AND COALESCE(P.%1, '') = :%1").arg(k);
    // A list row's current version is the one of its own unit and period: the list's keys are never
    // used again, and every report of a list row is made for the row's unit and period.
    return QStringLiteral("SELECT P.KWARTAL, A.IDSPRAW FROM QVSPRAWPLAN P JOIN S_OKRESNR N ON N.OKRES = P.KWARTAL "
                          "JOIN QVSPRAWAKT A ON A.ID_QV = P.ID_QV AND A.ID_VEK = P.ID_VEK AND A.ROK = P.ROK "
                          "AND A.OKRES = P.KWARTAL AND A.TYPSPR = P.TYPSPR AND A.PODTYP = P.PODTYP "
                          "WHERE P.ID_VEK = :ID_VEK AND P.ID_QV = :ID_QV AND P.TYPSPR = :TYPSPR AND P.ROK = :ROK "
                          "AND A.WERSJA >= 0 AND N.NUMER < ") +
           kNumerOkresu + warunek + QStringLiteral(" ORDER BY N.NUMER DESC");
}

// Returns the IDSPRAW of the same report in the latest earlier period of the year, or 0, in which
// case *okresZrodla is left alone. The run's memory and the single query must follow the same
// rule, or a report would get a different source in a run than on its own.
int TdtmSprawQV::SzukajZrodla(const IdentyfikacjaSprawozdania& cel, QString* okresZrodla)
{
    // In a run the sources of every unit of the period are read at once.
    if (m_przepisania && m_przepisania->Baza() == BazaSprawozdan()) {
        const sprawqv::PoleceniaSerii::ZrodlaOkresu& z = ZrodlaJednostekOkresu(m_przepisania, cel);
        const QString jednostka = KluczJednostki(cel.IdVek, cel.IdQv);
        if (z.Objete.contains(jednostka)) {
            const auto it = z.Zrodla.constFind(jednostka + u'|' + QString::number(cel.Podtyp) + u'|' + QString::number(cel.Czast));
            // The unit was covered, so no entry is a final answer and no query follows.
            if (it == z.Zrodla.cend())
                return 0;
            *okresZrodla = it->Okres;
            return it->IdSpraw;
        }
    }
    // Reached outside a run, with a run on another connection, or for a unit the joint read did
    // not cover. The descending order puts the latest earlier period in the first row.
    sprawqv::Polecenie zrodla(m_przepisania, BazaSprawozdan(),
                              QStringLiteral("SELECT A.OKRES, A.IDSPRAW FROM QVSPRAWAKT A JOIN S_OKRESNR N ON N.OKRES = A.OKRES "
                                             "WHERE A.ID_VEK = :ID_VEK AND A.ID_QV = :ID_QV AND A.TYPSPR = :TYPSPR "
                                             "AND A.PODTYP = :PODTYP AND A.CZAST = :CZAST AND A.ROK = :ROK AND A.WERSJA <> -1 "
                                             "AND N.NUMER < ") +
                                  kNumerOkresu + QStringLiteral(" ORDER BY N.NUMER DESC"));
    const db::SqlQuery& q =
        zrodla.Otworz({{"ID_VEK", cel.IdVek}, {"ID_QV", cel.IdQv}, {"TYPSPR", cel.Typ}, {"PODTYP", cel.Podtyp},
                       {"CZAST", cel.Czast}, {"ROK", cel.Rok}, {"OKRES", cel.Okres}});
    if (q.IsEmpty())
        return 0;
    *okresZrodla = q.FieldByName(QStringLiteral("OKRES")).AsString();
    return q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
}

// Works in two steps, because a list row gets a new PODTYP when it is copied to another period:
// the target's PODTYP gives its list row, and that row's descriptive columns find the earlier
// rows. *zbiorcze is set on every path, *okresZrodla only when a source is found.
int TdtmSprawQV::SzukajZrodlaWgListy(const IdentyfikacjaSprawozdania& cel, QString* okresZrodla, bool* zbiorcze)
{
    sprawqv::Polecenie lista(m_przepisania, BazaSprawozdan(),
                             QStringLiteral("SELECT * FROM QVSPRAWPLAN WHERE PODTYP = :PODTYP AND TYPSPR = :TYPSPR AND ID_VEK = :ID_VEK "
                                            "AND ID_QV = :ID_QV"));
    const db::SqlQuery& q = lista.Otworz({{"PODTYP", cel.Podtyp}, {"TYPSPR", cel.Typ}, {"ID_VEK", cel.IdVek}, {"ID_QV", cel.IdQv}});
    *zbiorcze = false;
    if (q.IsEmpty())
        return 0;
    *zbiorcze = CzyRB30do33(cel.Typ) && q.FieldByName(QStringLiteral("IVAL4")).AsInteger() == -1;
    // PODTYP is left out on purpose: the earlier rows have keys of their own, and
    // ZapytanieZrodlaWgListy has no such parameter.
    QVariantMap p{{"ID_VEK", cel.IdVek}, {"ID_QV", cel.IdQv}, {"TYPSPR", cel.Typ}, {"ROK", cel.Rok}, {"OKRES", cel.Okres}};
    for (const QString& k : KolumnyTozsamosci(cel.Typ))
        p.insert(k, q.FieldByName(k).AsString());
    sprawqv::Polecenie zrodla(m_przepisania, BazaSprawozdan(), ZapytanieZrodlaWgListy(cel.Typ));
    const db::SqlQuery& z = zrodla.Otworz(p);
    if (z.IsEmpty())
        return 0;
    *okresZrodla = z.FieldByName(QStringLiteral("KWARTAL")).AsString();
    return z.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
}

// Only asks, and changes no report. D, W and F are sought by identity, the list types by
// description, and any other type gives false. For Rb-30 to Rb-33 a row with IVAL4 = -1 also gives
// false, even when an earlier report exists.
bool TdtmSprawQV::PoprzedniOkres(int idVek, int idQv, const QString& rok, const QString& okres, int okres2, const QString& typ,
                                 int podtyp, QString& poprzedni, int czast)
{
    const IdentyfikacjaSprawozdania cel{typ, idVek, idQv, rok, okres, okres2, podtyp, czast};
    if (typ == QLatin1String("D") || typ == QLatin1String("W") || typ == QLatin1String("F"))
        return SzukajZrodla(cel, &poprzedni) > 0;
    if (!TypZListy(typ))
        return false;
    bool zbiorcze = false;
    // A local text, so that poprzedni keeps its value when the answer turns out to be false after
    // a source was found.
    QString okresZrodla;
    const int zrodlo = SzukajZrodlaWgListy(cel, &okresZrodla, &zbiorcze);
    if (zbiorcze || zrodlo <= 0)
        return false;
    poprzedni = okresZrodla;
    return true;
}

// Finds the source, checks that the target exists, prepares a placeholder if there is one, then
// replaces the target's rows. True means that rows were copied into the first table; false covers
// an unsupported type, no source, no target, an error, and a source that gave no rows.
bool TdtmSprawQV::PrzepiszZPoprzedniego(int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                                        const QString& typ, int podtyp, int czast)
{
    const bool zListy = TypZListy(typ);
    if (!zListy && typ != QLatin1String("D") && typ != QLatin1String("W"))
        return false;
    // Reports of the list types are addressed with CZAST 0, whatever the caller passed; this value
    // is also used to find the target below.
    IdentyfikacjaSprawozdania cel{typ, idVek, idQv, rok, okres, okres2, podtyp, zListy ? 0 : czast};
    int skopiowane = 0;
    try {
        // The source lies in an earlier period, which the carry-over does not write: a report
        // without one needs no transaction.
        QString okresZrodla;
        bool zbiorcze = false;
        const int zrodlo = zListy ? SzukajZrodlaWgListy(cel, &okresZrodla, &zbiorcze) : SzukajZrodla(cel, &okresZrodla);
        if (zrodlo <= 0)
            return false;
        // Opened before the target's version is read, so that the reading and the changes based on
        // it belong to one transaction. Leaving without commit undoes this call's work.
        db::Transaction transakcja(BazaSprawozdan(), TrybZmianyPrzepisania(BazaSprawozdan(), m_przepisania));
        int idCelu = 0;
        bool zaslepka = false;
        {
            sprawqv::Polecenie wskaznik(m_przepisania, BazaSprawozdan(), kWskaznikSprawozdania);
            const db::SqlQuery& q = wskaznik.Otworz({{"OKRES", okres}, {"ROK", rok}, {"CZAST", cel.Czast}, {"TYPSPR", typ},
                                                     {"PODTYP", podtyp}, {"ID_VEK", idVek}, {"ID_QV", idQv}});
            if (q.IsEmpty())
                return false;
            // A version of -1 marks a placeholder, which has to be initialised before rows are
            // attached to it. Any other version keeps its header and only has its rows replaced.
            idCelu = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
            zaslepka = q.FieldByName(QStringLiteral("WERSJA")).AsInteger() == -1;
        }
        // The placeholder was read just now, inside this transaction.
        QVariant dataSkw;
        // The returned date is passed on, which spares PrzepiszWiersze a read of the header.
        if (zaslepka)
            dataSkw = InicjujZaslepke(cel, idCelu);
        skopiowane = PrzepiszWiersze(typ, cel, zrodlo, idCelu, dataSkw);
        transakcja.commit();
        // The check follows the commit because it only reads and warns: the copied rows stay
        // whatever it finds, and its message does not hold this call's transaction open. RB34 and
        // RBZZ have no check.
        if (typ == QLatin1String("D") || typ == QLatin1String("W") || CzyRB30do33(typ) || typ == QLatin1String("RB50"))
            SprawdzKlasyfikacje(typ, idCelu);
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.PrzepiszZPoprzedniego"),
                  QStringLiteral("Nie przepisano sprawozdania z poprzedniego okresu."), true, QString(), true);
        return false;
    }
    return skopiowane > 0;
}

// For each table of the type it deletes the target's rows and fills it from the source's rows of
// the same table in one INSERT ... SELECT. It has no transaction of its own: the caller must hold
// one, or a failed insert would leave the report emptied. Returns the row count of the first table
// only.
int TdtmSprawQV::PrzepiszWiersze(const QString& typ, const IdentyfikacjaSprawozdania& cel, int idZrodla, int idCelu,
                                 const QVariant& znanaDataSkw)
{
    db::Connection* baza = BazaSprawozdan();
    QVariant dataSkw = znanaDataSkw;
    // An invalid date means that the target was no placeholder, or that its initialisation gave
    // none, so the date is read from the header.
    if (!dataSkw.isValid()) {
        sprawqv::Polecenie data(m_przepisania, baza, QStringLiteral("SELECT DAT_SKW FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"));
        const db::SqlQuery& naglowek = data.Otworz({{"IDSPRAW", idCelu}});
        dataSkw = naglowek.IsEmpty() ? QVariant() : naglowek.FieldByName(QStringLiteral("DAT_SKW")).Value();
    }
    // Values that belong to the target and must not be taken from the source row, which carries
    // the earlier period and the source's own IDSPRAW.
    QVariantMap prowadzace{{"IDSPRAW", idCelu}, {"ID_QV", cel.IdQv},    {"ID_VEK", cel.IdVek},
                           {"ROK", cel.Rok},    {"KWARTAL", cel.Okres}, {"DAT_SKW", dataSkw}};
    const QVariantList kodyJednostki = KodyJednostki(cel);
    // Pairs values with names by position, so KodyJednostki must keep the order of kKodyJednostki.
    // For a unit without a row the list is empty and value(i) gives an invalid variant for each
    // code.
    for (int i = 0; i < kKodyJednostki.size(); ++i)
        prowadzace.insert(kKodyJednostki[i], kodyJednostki.value(i));

    // D gives QVD2 and QVD2SUM, W gives QVW2 and QVW2SUM. The detail table must stay first,
    // because the result and the NoData mark depend on its count.
    QStringList tabele;
    if (typ == QLatin1String("D") || typ == QLatin1String("W"))
        tabele = {QStringLiteral("QV") + typ + u'2', QStringLiteral("QV") + typ + QStringLiteral("2SUM")};
    else
        tabele = {TabelaSprawozdania(typ)};
    int skopiowane = 0;
    for (const QString& tabela : tabele) {
        // Without this a second carry-over into the same report would double its rows.
        sprawqv::Polecenie(m_przepisania, baza, InstrukcjaUsunieciaWierszy(tabela)).Wykonaj({{"IDSPRAW", idCelu}});
        const Kopia k = KopiaTabeli(typ, tabela);
        const QStringList kolumny = KolumnyTabeli(tabela);
        // Two parallel lists: entry i of zrodlowe fills column i of docelowe, so each addition
        // must be made to both. A short case: "IDSPRAW, DZIAL, R2" is filled from ":IDSPRAW,
        // DZIAL, 0".
        QStringList docelowe, zrodlowe;
        // The source has a parameter name of its own, since :IDSPRAW already stands for the target
        // in the same statement.
        QVariantMap p{{"ZRODLO", idZrodla}};
        // The sum tables carry no unit codes and no report date.
        for (auto it = prowadzace.cbegin(); it != prowadzace.cend(); ++it)
            if (kolumny.contains(it.key())) {
                docelowe << it.key();
                zrodlowe << Wartosc(baza, tabela, it.key());
                p.insert(it.key(), it.value());
            }
        docelowe += k.kopiowane;
        zrodlowe += k.kopiowane;
        for (const QString& z : k.zerowane) {
            docelowe << z;
            zrodlowe << QStringLiteral("0");
        }
        // For Rb-30 to Rb-33 the rows with KOD W or Z stay behind. The separate NULL test is
        // needed because NULL NOT IN (...) is not true, and rows without a KOD would be lost as
        // well.
        QString warunek;
        if (CzyRB30do33(typ))
            warunek = QStringLiteral(" AND (KOD IS NULL OR KOD NOT IN ('W', 'Z'))");
        // The rows keep their order.
        sprawqv::Polecenie kopia(m_przepisania, baza,
                                 QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE IDSPRAW = :ZRODLO%4 ORDER BY %5")
                                     .arg(tabela, docelowe.join(QStringLiteral(", ")), zrodlowe.join(QStringLiteral(", ")),
                                          warunek, schema::PorzadekIdd(tabela)));
        kopia.Wykonaj(p);
        // With 40 rows in QVD2 and 6 in QVD2SUM the result is 40; sum rows alone do not count as a
        // copied report.
        if (tabela == tabele.first())
            skopiowane = kopia->RowsAffected();
    }
    // The header is marked as having data only when detail rows arrived; otherwise the mark stays
    // as it was.
    if (skopiowane > 0)
        sprawqv::Polecenie(m_przepisania, baza, QStringLiteral("UPDATE QVSPRAWOZD SET NoData = 'N' WHERE IDSPRAW = :IDSPRAW"))
            .Wykonaj({{"IDSPRAW", idCelu}});
    return skopiowane;
}

// Gives the codes in the order of kKodyJednostki, or an empty list for a unit without a row in the
// period. The lambda serves both ways of reading, so the order is the same in and out of a run.
QVariantList TdtmSprawQV::KodyJednostki(const IdentyfikacjaSprawozdania& cel)
{
    const QString kolumny = kKodyJednostki.join(QStringLiteral(", "));
    const auto wiersz = [&](const db::SqlQuery& q) {
        QVariantList kody;
        for (const QString& k : kKodyJednostki)
            kody << q.FieldByName(k).Value();
        return kody;
    };
    // A run reads the codes of every unit of the period at once: it writes no unit rows.
    if (m_przepisania && m_przepisania->Baza() == BazaSprawozdan()) {
        // The key ends with a separator because the unit's pair is appended to it. OKRES2 belongs
        // in it, since the statement reads one OKRES2 only.
        const QString okres = QStringLiteral("kody|%1|%2|%3|").arg(cel.Rok, cel.Okres).arg(cel.Okres2);
        const QString sql = QStringLiteral("SELECT ID_VEK, ID_QV, %1 FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2")
                                .arg(kolumny);
        // A unit without its row there has no codes.
        return WartoscJednostkiWSerii(m_przepisania, okres, sql, {{"ROK", cel.Rok}, {"OKRES", cel.Okres}, {"OKRES2", cel.Okres2}},
                                      wiersz, cel.IdVek, cel.IdQv)
            .value_or(QVariantList())
            .toList();
    }
    sprawqv::Polecenie kody(m_przepisania, BazaSprawozdan(),
                            QStringLiteral("SELECT %1 FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 "
                                           "AND ID_VEK = :ID_VEK AND ID_QV = :ID_QV")
                                .arg(kolumny));
    const db::SqlQuery& q =
        kody.Otworz({{"ROK", cel.Rok}, {"OKRES", cel.Okres}, {"OKRES2", cel.Okres2}, {"ID_VEK", cel.IdVek}, {"ID_QV", cel.IdQv}});
    return q.IsEmpty() ? QVariantList() : wiersz(q);
}

// Builds one counting statement per group of rows that shares the same dictionaries. ILE counts
// the rows of the group, WAZNE those whose every code is valid on the day, and a difference means
// an outdated classification. RB34 and RBZZ give an empty list.
QList<TdtmSprawQV::KontrolaKlasyfikacji> TdtmSprawQV::ZapytaniaKontroliKlasyfikacji(const QString& typ, const QString& rodzaj)
{
    // The same column name is used on both sides: for S_DZIAL the test becomes S.DZIAL = R.DZIAL,
    // with both validity dates inclusive. The last placeholder takes an optional further
    // condition.
    const QString wazny = QStringLiteral("EXISTS (SELECT 1 FROM %1 S WHERE S.%2 = R.%2 AND S.DPOCZ <= :DZIEN AND S.DKON >= :DZIEN%3)");
    const QString dzial = wazny.arg(QStringLiteral("S_DZIAL"), QStringLiteral("DZIAL"), QString());
    const QString rozdzial = wazny.arg(QStringLiteral("S_ROZDZ"), QStringLiteral("ROZDZIAL"), QString());
    // With gpw set the text contains :GPW, so the group must also carry a non-empty gpw value, by
    // which SprawdzKlasyfikacje decides whether to bind it.
    auto paragraf = [&](const char* slownik, bool gpw) {
        return wazny.arg(QString::fromLatin1(slownik), QStringLiteral("PAR"), gpw ? QStringLiteral(" AND S.GPW LIKE :GPW") : QString());
    };
    struct Proba {
        // Placed directly after "R." in the statement, so it must begin with a column name;
        // further columns in it are written without the prefix.
        QString wiersze;
        QStringList slowniki;
        QString gpw;
    };
    QList<Proba> proby;
    if (typ == QLatin1String("D") || typ == QLatin1String("W"))
        proby << Proba{QStringLiteral("STATUS = '0'"), {dzial, rozdzial, paragraf(typ == "D" ? "S_PARD" : "S_PARW", true)}, rodzaj};
    else if (CzyRB30do33(typ))
        proby << Proba{QStringLiteral("KOD = 'G'"), {paragraf("S_PARD", true)}, QStringLiteral("%S%")}
              << Proba{QStringLiteral("KOD = 'M'"), {paragraf("S_PARW", true)}, QStringLiteral("%S%")};
    else if (typ == QLatin1String("RB50"))
        proby << Proba{QStringLiteral("SYMBOL = 'D' AND STATUS = '0'"), {dzial, rozdzial, paragraf("S_PARD", false)}, QString()}
              << Proba{QStringLiteral("SYMBOL = 'W' AND STATUS = '0'"), {dzial, rozdzial, paragraf("S_PARW", false)}, QString()};
    const QString tabela = typ == QLatin1String("D") ? QStringLiteral("QVD2")
                           : typ == QLatin1String("W") ? QStringLiteral("QVW2")
                                                       : TabelaSprawozdania(typ);
    QList<KontrolaKlasyfikacji> out;
    // CASE without ELSE gives NULL for a row that fails, and COUNT skips NULL. Ten rows of which
    // eight are valid give ILE 10 and WAZNE 8; no rows give 0 and 0, which passes.
    for (const Proba& p : proby)
        out << KontrolaKlasyfikacji{QStringLiteral("SELECT COUNT(*) AS ILE, COUNT(CASE WHEN %1 THEN 1 END) AS WAZNE FROM %2 R "
                                                   "WHERE R.IDSPRAW = :IDSPRAW AND R.%3")
                                        .arg(p.slowniki.join(QStringLiteral(" AND ")), tabela, p.wiersze),
                                    p.gpw};
    return out;
}

// Compares the target's codes with the dictionaries on the last day of the current state's period.
// It changes no rows and shows at most one message, as the first group that differs ends the loop.
void TdtmSprawQV::SprawdzKlasyfikacje(const QString& typ, int idCelu)
{
    const QVariant dzien = sprawqv::PoleMemMain("DKON");
    const QString rodzaj = u'%' + sprawqv::PoleMemMain("TYPVEK").toString().trimmed() + u'%';
    for (const KontrolaKlasyfikacji& k : ZapytaniaKontroliKlasyfikacji(typ, rodzaj)) {
        QVariantMap w{{"IDSPRAW", idCelu}, {"DZIEN", dzien}};
        // Bound only when the statement contains it: the RB50 groups check paragraphs without
        // regard to the kind.
        if (!k.Gpw.isEmpty())
            w.insert(QStringLiteral("GPW"), k.Gpw);
        sprawqv::Polecenie liczby(m_przepisania, BazaSprawozdan(), k.Liczby);
        const db::SqlQuery& q = liczby.Otworz(w);
        // A count without GROUP BY always returns one row, so the fields can be read without an
        // IsEmpty test.
        if (q.FieldByName(QStringLiteral("WAZNE")).AsInteger() != q.FieldByName(QStringLiteral("ILE")).AsInteger()) {
            PokazKomunikat(TekstOstrzezenia(typ), 0x1, QString());
            return;
        }
    }
}

// Empties the unit's list for the target period and refills it type by type, each from the latest
// earlier period of the year in which that type was due for the unit's kind. True means the work
// was completed, even if nothing was found to copy; false means an error or a unit without a row
// in the period.
bool TdtmSprawQV::PrzepiszWykazSprawozdan(int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    try {
        db::Transaction transakcja(BazaSprawozdan(), TrybZmianyPrzepisania(BazaSprawozdan(), m_przepisania));
        // Clears rows of all types and not just those refilled below, so a repeated call does not
        // double the list.
        sprawqv::Polecenie(m_przepisania, BazaSprawozdan(),
                           QStringLiteral("DELETE FROM QVSPRAWPLAN WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK "
                                          "AND KWARTAL = :KWARTAL AND OKRES2 = :OKRES2"))
            .Wykonaj({{"ID_VEK", idVek}, {"ID_QV", idQv}, {"ROK", rok}, {"KWARTAL", okres}, {"OKRES2", okres2}});
        // Created once ahead of the loop and opened again for each type with new parameters.
        sprawqv::Polecenie poprzedni(m_przepisania, BazaSprawozdan(),
                                     QStringLiteral("SELECT T.OKRES, T.OKRES2 FROM QVS_TYPOKR T JOIN S_OKRESNR N ON N.OKRES = T.OKRES "
                                                    "WHERE T.TYPSPR = :TYPSPR AND T.GMPW LIKE :GMPW AND N.NUMER < ") +
                                         kNumerOkresu + QStringLiteral(" ORDER BY N.NUMER DESC"));
        bool jestWiersz = false;
        const QString rodzaj = sprawqv::RodzajJednostki(BazaSprawozdan(), idVek, idQv, rok, okres, okres2, &jestWiersz, m_przepisania);
        if (!jestWiersz) {
            // The commit keeps the deletion: a unit with no row in the period ends with an empty
            // list there, although the result is false.
            transakcja.commit();
            return false;
        }
        for (const char* t : {"RB30", "RB31", "RB32", "RB33", "RB34", "RB50", "RBZZ", "ZN"}) {
            const QString typ = QString::fromLatin1(t);
            const bool wOkresie = CzyTypWOkresie(BazaSprawozdan(), typ, okres, m_przepisania);
            // Rb-32 is also passed over when NowyWzor2005 holds for the target period, even if
            // QVS_TYPOKR lists it.
            if (!wOkresie || (typ == QLatin1String("RB32") && NowyWzor2005(rok, okres, QStringLiteral("Rb32"))))
                continue;
            // The same for every unit of the kind: a run reads it once.
            const QString klucz = QStringLiteral("okres poprzedni|%1|%2|%3").arg(typ, rodzaj, okres);
            // Two kinds of nothing must be kept apart: an empty optional means the question was
            // not asked yet, an invalid variant inside it means that there is no earlier period.
            std::optional<QVariant> zrodlo = m_przepisania ? m_przepisania->Zapamietane(klucz) : std::nullopt;
            if (!zrodlo) {
                const db::SqlQuery& q = poprzedni.Otworz({{"TYPSPR", typ}, {"GMPW", QString(u'%' + rodzaj + u'%')}, {"OKRES", okres}});
                zrodlo = q.IsEmpty() ? QVariant() : QVariant(QVariantList{q.FieldByName(QStringLiteral("OKRES")).AsString(),
                                                                           q.FieldByName(QStringLiteral("OKRES2")).AsInteger()});
                if (m_przepisania)
                    m_przepisania->Zapamietaj(klucz, *zrodlo);
            }
            if (!zrodlo->isValid())
                continue;
            const QVariantList okresZrodla = zrodlo->toList();
            // The year is passed twice, as target and as source: a list is carried only within one
            // year. Period and OKRES2 come from the pair stored above, in that order.
            PrzepiszWykazTypu(idVek, idQv, rok, okres, okres2, rok, okresZrodla.at(0).toString(), okresZrodla.at(1).toInt(), typ);
        }
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.PrzepiszWykazSprawozdan"), QStringLiteral("Nie przepisano wykazu sprawozdań."), true,
                  QString(), true);
        return false;
    }
}

// Counts, for every unit of the new period, the list rows of the old one. COUNT(P.PODTYP) gives 0
// for a unit without rows, where COUNT(*) would give 1, and the VAL1 filter stands in the join so
// that such units are still returned.
QString TdtmSprawQV::ZapytanieWykazowJednostekOkresu(bool tylkoZerowe)
{
    return QStringLiteral("SELECT O.ID_VEK, O.ID_QV, COUNT(P.PODTYP) AS ILE FROM QVOBS O LEFT JOIN QVSPRAWPLAN P "
                          "ON P.ID_VEK = O.ID_VEK AND P.ID_QV = O.ID_QV AND P.ROK = :ROK AND P.KWARTAL = :KWARTAL "
                          "AND P.OKRES2 = :OKRES2 AND P.TYPSPR = :TYPSPR") +
           (tylkoZerowe ? QStringLiteral(" AND P.VAL1 = '0'") : QString()) +
           QStringLiteral(" WHERE O.ROK = :NOWY_ROK AND O.OKRES = :NOWY_OKRES AND O.OKRES2 = :NOWE_OKRES2 GROUP BY O.ID_VEK, O.ID_QV");
}

// Copies the unit's list rows of one type under new keys, then points components at the new keys
// of their summaries. Returns false when there is nothing to copy. Rows already in the new period
// are not removed here; PrzepiszWykazSprawozdan does that first.
bool TdtmSprawQV::PrzepiszWykazTypu(int idVek, int idQv, const QString& nowyRok, const QString& nowyOkres, int noweOkres2,
                                    const QString& staryRok, const QString& staryOkres, int stareOkres2, const QString& typ)
{
    db::Connection* baza = BazaSprawozdan();
    // For RB34 only rows with VAL1 '0' go into a period that ends after 2011-12-31: one ending
    // 2012-03-31 is filtered, one ending on 2011-12-31 itself is not.
    const bool tylkoZerowe = typ == QLatin1String("RB34") && KoniecOkresu(nowyRok, nowyOkres) > QDate(2011, 12, 31);
    // A run knows for every unit of the new period whether it has rows to copy.
    if (m_przepisania && m_przepisania->Baza() == baza) {
        // Both periods and the filter are in the key, as each changes the counts. The empty last
        // element makes the joined text end with a separator, ready for the unit's pair.
        const QString okres = QStringList{QStringLiteral("wykaz"), typ, nowyRok, nowyOkres, QString::number(noweOkres2), staryRok,
                                          staryOkres, QString::number(stareOkres2), QString::number(int(tylkoZerowe)), QString()}
                                  .join(u'|');
        const std::optional<QVariant> jest = WartoscJednostkiWSerii(
            m_przepisania, okres, ZapytanieWykazowJednostekOkresu(tylkoZerowe),
            {{"ROK", staryRok}, {"KWARTAL", staryOkres}, {"OKRES2", stareOkres2}, {"TYPSPR", typ}, {"NOWY_ROK", nowyRok},
             {"NOWY_OKRES", nowyOkres}, {"NOWE_OKRES2", noweOkres2}},
            [](const db::SqlQuery& q) { return QVariant(q.FieldByName(QStringLiteral("ILE")).AsInteger() > 0); }, idVek, idQv);
        // Only a known zero ends the call here. A unit the joint statement did not return gives an
        // empty optional and goes on to the query of its own rows.
        if (jest && !jest->toBool())
            return false;
    }
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    QString sql = QStringLiteral("SELECT * FROM QVSPRAWPLAN WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK "
                                 "AND KWARTAL = :KWARTAL AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR");
    if (tylkoZerowe)
        sql += QStringLiteral(" AND VAL1 = '0'");
    sprawqv::Polecenie wykaz(m_przepisania, baza, sql + QStringLiteral(" ORDER BY ") + schema::PorzadekPodtypu());
    db::SqlQuery& stare = wykaz.Otworz(
        {{"ID_VEK", idVek}, {"ID_QV", idQv}, {"ROK", staryRok}, {"KWARTAL", staryOkres}, {"OKRES2", stareOkres2}, {"TYPSPR", typ}});
    if (stare.IsEmpty())
        return false;
    QStringList kolumny = KolumnyTabeli(QStringLiteral("QVSPRAWPLAN"));
    // The old key must not be inserted again; each copied row gets its own, which is read back
    // after the insert.
    kolumny.removeAll(QStringLiteral("PODTYP"));
    QStringList parametry;
    for (const QString& k : kolumny)
        parametry << u':' + k;
    sprawqv::Polecenie wstaw(m_przepisania, baza,
                             QStringLiteral("INSERT INTO QVSPRAWPLAN (%1) VALUES (%2)")
                                 .arg(kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
    // The new row's key, by the list's unique identity.
    const QStringList tozsamosc{"VAL1", "DZIAL", "ROZDZIAL", "VAL2"};
    QString warunek;
    // As in the search for sources, COALESCE makes an unset column comparable, since the parameter
    // is bound as text.
    for (const QString& k : tozsamosc)
        warunek += QStringLiteral(" AND COALESCE(%1, '') = :%1").arg(k);
    // MAX makes the answer a single key even if more than one row has this identity, and then the
    // highest is taken.
    sprawqv::Polecenie nowy(m_przepisania, baza,
                            QStringLiteral("SELECT MAX(PODTYP) AS PODTYP FROM QVSPRAWPLAN WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV "
                                           "AND ROK = :ROK AND KWARTAL = :KWARTAL AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR") +
                                warunek);
    // Old PODTYP to new PODTYP, filled during the first pass and used in the second.
    QHash<int, int> nowePodtypy;
    for (stare.First(); !stare.Eof(); stare.Next()) {
        // All columns are taken from the old row first, and the three that name the period are
        // overwritten afterwards; in the reverse order the copy would land in the old period.
        for (const QString& k : kolumny)
            wstaw->ParamByName(k).SetValue(stare.FieldByName(k).Value());
        wstaw->ParamByName(QStringLiteral("ROK")).SetAsString(nowyRok);
        wstaw->ParamByName(QStringLiteral("KWARTAL")).SetAsString(nowyOkres);
        wstaw->ParamByName(QStringLiteral("OKRES2")).SetAsInteger(noweOkres2);
        wstaw->ExecSQL();
        QVariantMap p{{"ID_VEK", idVek}, {"ID_QV", idQv}, {"ROK", nowyRok}, {"KWARTAL", nowyOkres}, {"OKRES2", noweOkres2}, {"TYPSPR", typ}};
        for (const QString& k : tozsamosc)
            p.insert(k, stare.FieldByName(k).AsString());
        // Read straight after the insert, within the same transaction, so the row just written is
        // visible to the query.
        nowePodtypy.insert(stare.FieldByName(QStringLiteral("PODTYP")).AsInteger(),
                           nowy.Otworz(p).FieldByName(QStringLiteral("PODTYP")).AsInteger());
    }
    // The components follow their summary into the new period.
    sprawqv::Polecenie skladowe(m_przepisania, baza,
                                QStringLiteral("UPDATE QVSPRAWPLAN SET IVAL4 = :NOWY WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV "
                                               "AND ROK = :ROK AND KWARTAL = :KWARTAL AND OKRES2 = :OKRES2 AND IVAL4 = :STARY"));
    // A second pass is needed because a component may come before its summary, whose new key is
    // not known until it has been inserted. If summary 40 became 95, rows of the new period with
    // IVAL4 = 40 get 95; those of the old period are not touched.
    for (stare.First(); !stare.Eof(); stare.Next()) {
        // Only a row whose VAL2 equals the summary mark can be referred to by components, so the
        // rest need no update.
        if (stare.FieldByName(QStringLiteral("VAL2")).AsString().trimmed() != WartoscZbiorcze())
            continue;
        const int stary = stare.FieldByName(QStringLiteral("PODTYP")).AsInteger();
        skladowe.Wykonaj({{"NOWY", nowePodtypy.value(stary)}, {"STARY", stary}, {"ID_VEK", idVek}, {"ID_QV", idQv}, {"ROK", nowyRok},
                          {"KWARTAL", nowyOkres}, {"OKRES2", noweOkres2}});
    }
    transakcja.commit();
    return true;
}

// Uses the CZAST kept in m_ostatnieWersje, which must be set beforehand along with the unit's
// ID_VEK, year and period.
bool TdtmSprawQV::OtworzBilans(int idQv, const QString& typ, int podtyp)
{
    return OtworzOstatniaWersje(idQv, typ, podtyp, m_ostatnieWersje.Czast);
}

// Finds the header with the highest version, copies it into the single row of MemSprawozd and then
// loads the report's positions. When no usable version exists it returns false before MemSprawozd
// is changed, so the report loaded earlier remains there.
bool TdtmSprawQV::OtworzOstatniaWersje(int idQv, const QString& typ, int podtyp, int czast)
{
    const IdentyfikacjaSprawozdania& o = m_ostatnieWersje;
    // From unit number 90000 up BILJ is read as BILL: 89999 still uses BILJ. The changed type
    // applies to the header search and to the positions alike.
    const QString t = typ == QLatin1String("BILJ") && idQv >= 90000 ? QStringLiteral("BILL") : typ;
    db::DataSet* naglowek = rxqrSpraw;
    // Three answers: an empty optional means the headers read in advance do not cover the question
    // and the database is asked, 0 means there is no such report, and any other number is the row
    // to move to in the shared header set.
    if (const std::optional<int> wiersz = m_ostatnie ? m_ostatnie->Naglowek(idQv, t, podtyp, czast) : std::nullopt) {
        if (*wiersz == 0)
            return false;
        naglowek = m_ostatnie->m_naglowki.get();
        naglowek->SetRecNo(*wiersz);
    } else {
        QVariantMap p{{"ID_VEK", o.IdVek}, {"ID_QV", idQv}, {"CZAST", czast}, {"ROK", o.Rok},
                      {"OKRES", o.Okres},  {"OKRES2", o.Okres2}, {"TYPSPR", t}};
        QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND CZAST = :CZAST AND ROK = :ROK "
                                     "AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR")
                          .arg(TabelaOdczytu(QStringLiteral("QVSPRAWOZD"))) +
                      WarunekBufora();
        if (TrybBufora)
            p.insert(QStringLiteral("BUF_ID"), IdBufora);
        // A podtyp of 0 sets no condition, so reports of every PODTYP are then considered.
        if (podtyp != 0) {
            sql += QStringLiteral(" AND PODTYP = :PODTYP");
            p.insert(QStringLiteral("PODTYP"), podtyp);
        }
        // Ascending order puts the highest version at the end, which is why Last is called below.
        Otworz(*rxqrSpraw, sql + QStringLiteral(" ORDER BY WERSJA"), p);
        if (rxqrSpraw->IsEmpty())
            return false;
        rxqrSpraw->Last();
    }
    // If even the highest version is negative, the report is only a placeholder and has nothing to
    // load.
    if (naglowek->FieldByName(QStringLiteral("WERSJA")).AsInteger() < 0)
        return false;
    // The key is normally read-only; it is unlocked for the copying of the header and locked again
    // once the row is posted.
    db::Field& klucz = MemSprawozd->FieldByName(QStringLiteral("IDSPRAW"));
    klucz.SetReadOnly(false);
    // Keeps MemSprawozd at one row: the first report is appended, later ones overwrite it.
    if (MemSprawozd->IsEmpty())
        MemSprawozd->Append();
    else
        MemSprawozd->Edit();
    KopiujNaglowek(*naglowek);
    MemSprawozd->Post();
    klucz.SetReadOnly(true);
    // IDSPRAW is read back from the copied header, so header and positions belong to the same
    // version.
    return WczytajPozycje(t, MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
}

// Extends the type's name with details of the list row for a report that has a PODTYP of 1 or
// more. It reads the row on which rxqrQVSprawPlan stands and does not search for it, so the list
// must already be positioned on the loaded report.
void TdtmSprawQV::PodajPelnaNazwe(QString& tekst)
{
    const QString typ = MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
    tekst = PodajNazweSprawozdania(typ, false);
    if (MemSprawozd->FieldByName(QStringLiteral("PODTYP")).AsInteger() < 1 || !rxqrQVSprawPlan->Active() ||
        rxqrQVSprawPlan->IsEmpty())
        return;
    auto pole = [this](const char* n) { return rxqrQVSprawPlan->FieldByName(QString::fromLatin1(n)).AsString().trimmed(); };
    // With VAL1 "1", DZIAL "750" and ROZDZIAL "75011" the text added is " S-1 D-750 R-75011".
    if (CzyRB3x(typ))
        tekst += QStringLiteral(" S-") + pole("VAL1") + QStringLiteral(" D-") + pole("DZIAL") + QStringLiteral(" R-") + pole("ROZDZIAL");
    else if (CzyDlugPubliczny(typ))
        tekst += QStringLiteral(" Grupa: ") + pole("VAL1");
    else
        tekst += QStringLiteral(" Część: ") + pole("VAL1");
}
