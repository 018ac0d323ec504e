// The oldest steps of the second pass, which bring the embedded mode's tables of 2003 to 2008
// forward: unit kinds, balance-position links, group pseudo-units, the fourth paragraph digit, the
// plan's summary marker, the Rb-PDP, Rb-27S, Rb-28S, remark, balance and Rb-Z columns. A table the
// database does not hold is skipped. "Stop" is an error box with the step's message and a false
// answer, which ends the start.

#include "JednostkiWOkresach.h"
#include "KrokiDrabiny.h"
#include "KolumnyTabelSprawozdan.h"
#include "KrokiDrabinyWspolne.h"
#include "UpdateData_dm.h"
#include "uUpgradeData.h"

#include "core/ui/PokazKomunikat.h"
#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/connection/Connection.h"

using namespace drabina;

namespace {

// The pass part of the keys made by RutynaWlasna. It is used at registration and again when the
// Rb-Z step calls its rule routines, so both sides must keep the same text.
const char* kPrzebiegParadox = "UpgradeDATA";

// Answers false after the box is closed, so a step can report and fail in one return statement.
bool Stop(const QString& komunikat)
{
    PokazKomunikat(komunikat, 0x2 | 0x10);
    return false;
}

// A column added by its own statement; true when the table now has it (or does not exist).
bool KolumnaDodana(db::Connection* c, const QString& tabela, const QString& kolumna, const QString& typ, bool* dodana = nullptr)
{
    // Cleared first, so that a true answer for a missing table or an existing column can be told
    // apart from a column added by this very call. Callers use that to fill new columns only.
    if (dodana)
        *dodana = false;
    if (!MaTabele(c, tabela))
        return true;
    if (MaKolumne(c, tabela, kolumna))
        return true;
    const bool ok = DodajKolumne(c, tabela, kolumna, typ);
    if (dodana)
        *dodana = ok;
    return ok;
}

// Embedded mode only. The answers of the statements are not looked at, so one that fails does not
// stop the start.
bool Krok2_6_1(KontekstAktualizacji& k)
{
    if (k.JestInterbase)
        return true;
    db::Connection* c = k.DB_QV;
    // The marker is appended, so 'A' becomes 'AB', and a value with a B anywhere is passed over,
    // which makes a repeat harmless. Null and empty values need the second statement, because null
    // joined with 'B' is still null. The pattern %B% survives arg(), which replaces only a percent
    // sign followed by a digit.
    for (const char* t : {"OKRESD", "OKRES"}) {
        // The "B" marks a period opened for this program.
        Wykonaj(c, QStringLiteral("UPDATE %1 SET OPOTW = OPOTW || 'B' WHERE OPOTW <> '' AND OPOTW NOT LIKE '%B%'").arg(QLatin1String(t)));
        Wykonaj(c, QStringLiteral("UPDATE %1 SET OPOTW = 'B' WHERE OPOTW IS NULL OR OPOTW = ''").arg(QLatin1String(t)));
    }
    // Renames an option in the rights tables: the new text is bound first, for SET, and the old
    // one second, for WHERE.
    for (const char* t : {"RIGHPAT", "RIGHTS"})
        Wykonaj(c, QStringLiteral("UPDATE %1 SET OPCJA = ? WHERE OPCJA = ?").arg(QLatin1String(t)),
                {QStringLiteral("Inicjalizacja okresu spr."), QStringLiteral("Inicjalizacja kwartału")});
    return true;
}

// The unit kind and the local-tax reduction of units: set for every unit when the columns arrive,
// with the columns as one change, so that a start stopped in between adds neither and the next one
// sets them.
bool Krok2_6_5(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    bool zrobione = false;
    try {
        // Leaving this block without the commit, whether through an exception or a false from
        // KolumnaDodana, gives up the columns and their values together.
        db::Transaction t(c, db::Transaction::JoinRunning);
        bool rodzaj = false, stopa = false;
        if (KolumnaDodana(c, QStringLiteral("QVDOP"), QStringLiteral("RODZ_JEDN"), QStringLiteral("VARCHAR(2)"), &rodzaj) &&
            KolumnaDodana(c, QStringLiteral("QVDOP"), QStringLiteral("STOP_PRZYN"), QStringLiteral("NUMERIC"), &stopa)) {
            // Only a column that has just arrived is filled; one that was there before keeps the
            // values entered in it.
            if (rodzaj)
                c->exec(QStringLiteral("UPDATE QVDOP SET RODZ_JEDN = 'QV'"));
            if (stopa)
                c->exec(QStringLiteral("UPDATE QVDOP SET STOP_PRZYN = 100"));
            t.commit();
            zrobione = true;
        }
    } catch (const db::Error&) {
    }
    // The box comes after the block, when the step's own transaction object is gone, so it does
    // not wait on the user's click.
    return zrobione || Stop(QStringLiteral("Nie dodano wymaganych pól do tabeli QVDop."));
}

// The order matters: the new column of QVBILJ first, then the missing keys in QVBILPOZ, then the
// copy into QVBILJ, which reads the keys written just before it.
bool Krok2_7_0(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    if (!KolumnaDodana(c, QStringLiteral("QVBILJ"), QStringLiteral("ID_S_BILPOZ"), QStringLiteral("INTEGER")))
        return Stop(QStringLiteral("Nie dodano pola ID_BILPOZ do tabeli QVBilJ."));
    if (!MaTabele(c, QStringLiteral("QVBILPOZ")) || !MaTabele(c, QStringLiteral("QVBILJ")))
        return true;
    // A position with ID_BILPOZ 57 and key 0 gets 10057. A key other than 0 stays, so running this
    // again does not renumber anything.
    if (!Wykonaj(c, QStringLiteral("UPDATE QVBILPOZ SET ID_S_BILPOZ = ID_BILPOZ + 10000 WHERE ID_S_BILPOZ = 0")))
        return Stop(QStringLiteral("Nie dokonano aktualizacji pola ID_S_BILPOZ w tabeli QVBILPOZ."));
    // The subquery gives null for a QVBILJ row whose ID_BILPOZ matches no position, and the row's
    // key becomes null with it.
    if (!Wykonaj(c, QStringLiteral("UPDATE QVBILJ SET ID_S_BILPOZ = (SELECT P.ID_S_BILPOZ FROM QVBILPOZ P "
                                   "WHERE P.ID_BILPOZ = QVBILJ.ID_BILPOZ)")))
        return Stop(QStringLiteral("Nie dokonano aktualizacji pola ID_S_BILPOZ w tabeli QVBilJ."));
    return true;
}

// Balance-position parents, the group pseudo-units and the unit kinds, as one unit of work.
bool Krok2_7_1(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    if (!MaTabele(c, QStringLiteral("QVDOP")))
        return true;
    try {
        db::Transaction t(c);
        if (MaTabele(c, QStringLiteral("QVBILPOZ"))) {
            // Turns PARENT from the parent's ID_S_BILPOZ into its ID_BILPOZ, looked up within the
            // same type, year and period. Without the EXISTS, a row whose parent is not found
            // would get null instead of keeping its value.
            c->exec(QStringLiteral("UPDATE QVBILPOZ SET PARENT = (SELECT P.ID_BILPOZ FROM QVBILPOZ P WHERE P.TYP = QVBILPOZ.TYP "
                                   "AND P.ROK = QVBILPOZ.ROK AND P.OKRES = QVBILPOZ.OKRES AND P.ID_S_BILPOZ = QVBILPOZ.PARENT) "
                                   "WHERE PARENT <> 0 AND STATUS <> 'U' AND EXISTS (SELECT 1 FROM QVBILPOZ P WHERE "
                                   "P.TYP = QVBILPOZ.TYP AND P.ROK = QVBILPOZ.ROK AND P.OKRES = QVBILPOZ.OKRES "
                                   "AND P.ID_S_BILPOZ = QVBILPOZ.PARENT)"));
            // Comes after the parents are resolved, because that lookup still compares PARENT with
            // the old ID_S_BILPOZ values.
            c->exec(QStringLiteral("UPDATE QVBILPOZ SET ID_S_BILPOZ = ID_BILPOZ + 10000 WHERE STATUS = 'U'"));
        }
        QSqlQuery p = c->exec(QStringLiteral("SELECT IDVEK, WK, PK, GK, GT, PT FROM PARAMS"));
        // Without a PARAMS row the codes and the key become null variants, so no value is read
        // from a query that stands on no record.
        const bool jest = p.next();
        const QVariantList kody{jest ? p.value(1) : QVariant(), jest ? p.value(2) : QVariant(), jest ? p.value(3) : QVariant(),
                                jest ? p.value(4) : QVariant(), jest ? p.value(5) : QVariant()};
        const QVariant idvek = jest ? p.value(0) : QVariant();
        // Keys from 90000 up belong to group pseudo-units; the statements below treat smaller ones
        // as ordinary units.
        const std::pair<int, const char*> grupy[] = {
            {90000, "jednostki budżetowe"}, {90001, "zakłady budżetowe"}, {90002, "gospodarstwa pomocnicze jednostek budżetowych"}};
        // Before the first-run wizard PARAMS has no unit: the pseudo-units would get no key.
        for (const auto& [id, nazwa] : grupy) {
            if (!jest || idvek.isNull())
                break;
            // A group that already exists is passed over with continue, so a repeated run adds
            // just the ones that lack a row.
            QSqlQuery jestJuz = c->exec(QStringLiteral("SELECT COUNT(*) FROM QVDOP WHERE ID_QV = ?"), {id});
            if (jestJuz.next() && jestJuz.value(0).toInt() > 0)
                continue;
            // The three lists are joined in the order of the placeholders: key, unit and name,
            // then five codes, then two dates, ten values for ten question marks. A change to the
            // column list has to be made in both places.
            c->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, WK, PK, GK, GT, PT, TYP_QV, EDYCJA, "
                                   "DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, 'G', 'T', ?, ?)"),
                    QVariantList{id, idvek, QString::fromUtf8(nazwa)} + kody + QVariantList{QDate(2002, 12, 31), kKoniecOtwarty});
        }
        c->exec(QStringLiteral("UPDATE QVDOP SET TYP_QV = 'J' WHERE ID_QV < 90000"));
        if (MaTabele(c, QStringLiteral("QVOBS")))
            c->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'J' WHERE ID_QV < 90000"));
        // The pseudo-units and the register's units join the lists of the periods already opened.
        if (MaTabele(c, QStringLiteral("QVOBS")) && Wartosc(c, QStringLiteral("SELECT COUNT(*) FROM OKRESD")).toInt() > 0)
            PrzepiszJednostkiDoOkresow(c);
        // The rebuilt period lists belong to the same unit of work: a db::Error from
        // PrzepiszJednostkiDoOkresow also undoes the parents, the pseudo-units and the unit kinds.
        t.commit();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// Open reports of a type and year in a header table: those not approved after 1999-01-01.
QVariantList OtwarteSprawozdania(db::Connection* c, const QString& naglowki, const QString& typ, const QString& rok, bool* sa)
{
    // Two answers come back: the list holds the open reports, while sa tells whether there was any
    // header at all, approved ones included. The callers zero or fill by the first and warn by the
    // second.
    QVariantList out;
    *sa = false;
    if (!MaTabele(c, naglowki))
        return out;
    QSqlQuery q = c->exec(QStringLiteral("SELECT IDSPRAW, DATAZAK FROM %1 WHERE TYPSPR = ? AND ROK = ? AND WERSJA > -1").arg(naglowki),
                          {typ, rok});
    while (q.next()) {
        *sa = true;
        const QDate zak = q.value(1).toDate();
        // A missing or invalid date counts as open, and so does 1999-01-01 itself. A report with
        // the date 2004-03-31 is left out.
        if (!zak.isValid() || zak <= QDate(1999, 1, 1))
            out << q.value(0);
    }
    return out;
}

// Adds the columns, then writes 0 over the listed figures in the open reports of type U and year
// 03, whatever those rows held before. Approved reports keep their figures.
bool Krok2_7_3(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    DodajPoleG9(k, false);
    DodajPolaU6U7(k, false);
    const QString zera = QStringLiteral("K = 0, J1 = 0, J2 = 0, J3 = 0, J4 = 0, I4 = 0, L = 0, H1A = 0, H1B = 0, H2A = 0, H2B = 0");
    const QString ostrzezenie = QStringLiteral(
        "OSTRZEŻENIE!!! W bazie danych programu są sprawozdania/wnioski o dochodach utraconych zainicjowane wcześniejszą "
        "wersją programu. Sprawozdania takie mogą zawierać błędne wartości i jeśli to możliwe należy je usunąć lub wykonać "
        "ich korektę!");
    bool pokazane = false;
    try {
        // The SPRAWOZD and U2 pair is taken in the shared installation alone; elsewhere the
        // program's own tables are the whole work.
        const QList<std::pair<QString, QString>> pary = k.WspolnaInstalacja
                                                           ? QList<std::pair<QString, QString>>{{"QVSPRAWOZD", "QVU2"}, {"SPRAWOZD", "U2"}}
                                                           : QList<std::pair<QString, QString>>{{"QVSPRAWOZD", "QVU2"}};
        for (const auto& [naglowki, pozycje] : pary) {
            bool sa = false;
            const QVariantList otwarte = OtwarteSprawozdania(c, naglowki, QStringLiteral("U"), QStringLiteral("03"), &sa);
            for (const QVariant& id : otwarte)
                c->exec(QStringLiteral("UPDATE %1 SET %2 WHERE IDSPRAW = ?").arg(pozycje, zera), {id});
            // The warning appears as soon as a header of this type and year is found, even if all
            // such reports are approved, and at most once for both pairs.
            if (sa && !pokazane) {
                PokazKomunikat(ostrzezenie, 0x1 | 0x10);
                pokazane = true;
            }
        }
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

bool Krok2_7_4(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    // Activations with PODTYP 0 are kept whatever the plan holds. If a PODTYP in the plan were
    // null, NOT IN would match nothing and no row would be deleted. A failure here is raised as
    // db::Error, not returned as false.
    if (MaTabele(c, QStringLiteral("QVSPRAWAKT")) && MaTabele(c, QStringLiteral("QVSPRAWPLAN")))
        c->exec(QStringLiteral("DELETE FROM QVSPRAWAKT WHERE PODTYP <> 0 AND PODTYP NOT IN (SELECT PODTYP FROM QVSPRAWPLAN)"));
    return true;
}

// PAR4 "0" in the open reports of 2004 of a type; true when the type had such headers.
bool WypelnijPAR4StarychSprawozdan(KontekstAktualizacji& k, const QString& typ)
{
    db::Connection* c = k.DB_QV;
    // The type settles three things: the stem of the table with the rows, the words of the
    // warning, and which rows may be filled. Type D keeps its rows under D2, while the others use
    // the type itself as the stem.
    QString rdzen = typ, slowa, warunek = QStringLiteral(" AND STATUS='0' ");
    if (typ == QLatin1String("D")) {
        rdzen = QStringLiteral("D2");
        slowa = QStringLiteral(" o dochodach budżetowych");
    } else if (typ == QLatin1String("RBZZ")) {
        slowa = QStringLiteral(" Rb-27ZZ");
    } else if (typ == QLatin1String("RB50")) {
        slowa = QStringLiteral(" Rb-50");
        // Added to the STATUS condition, so Rb-50 rows have to meet both.
        warunek += QStringLiteral(" AND SYMBOL='D' ");
    } else {
        // Takes in RB30 to RB33: the character at index 3 completes the name, so RB31 reads "
        // Rb-31". These rows are chosen by KOD, and the STATUS condition is replaced, not
        // extended.
        slowa = QStringLiteral(" Rb-3") + typ.mid(3, 1);
        warunek = QStringLiteral(" AND (KOD='M' OR KOD='G') ");
    }
    const QString koniec = QStringLiteral(" zainicjowane wcześniejszą wersją programu. Sprawozdania takie mogą zawierać "
                                          "błędną klasyfikację budżetową i jeśli to możliwe należy je usunąć lub wykonać ich korektę!");
    bool jakiekolwiek = false, pokazane = false;
    QList<std::pair<QString, QString>> pary{{QStringLiteral("QVSPRAWOZD"), QStringLiteral("QV") + rdzen}};
    if (k.WspolnaInstalacja)
        pary << std::pair{QStringLiteral("SPRAWOZD"), rdzen};
    for (const auto& [naglowki, pozycje] : pary) {
        bool sa = false;
        const QVariantList otwarte = OtwarteSprawozdania(c, naglowki, typ, QStringLiteral("04"), &sa);
        // Only an empty or null PAR4 is filled. A digit already entered stays, so the step can be
        // run again without losing it.
        for (const QVariant& id : otwarte)
            c->exec(QStringLiteral("UPDATE %1 SET PAR4 = '0' WHERE IDSPRAW = ? AND (PAR4 = '' OR PAR4 IS NULL)%2").arg(pozycje, warunek),
                    {id});
        // Shown once per type, for the first header table that has such reports. The program's
        // table is looked at before the sibling's, and the opening words differ between the two.
        if (sa && !pokazane) {
            const QString poczatek = naglowki == QLatin1String("SPRAWOZD")
                                         ? QStringLiteral("OSTRZEŻENIE!!! W bazie danych programu są sprawozdania/wnioski")
                                         : QStringLiteral("OSTRZEŻENIE!!! W bazie danych programu są sprawozdania");
            PokazKomunikat(poczatek + slowa + koniec, 0x1 | 0x10);
            pokazane = true;
        }
        jakiekolwiek = jakiekolwiek || sa;
    }
    return jakiekolwiek;
}

bool Krok2_7_5(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    const QString ndxD = QStringLiteral("IDSPRAW, DZIAL, ROZDZIAL, PAR, PAR4");
    const QString ndxZZ = QStringLiteral("IDSPRAW, STATUS, DZIAL, ROZDZIAL, PAR, PAR4");
    // The column has to arrive before the index that names PAR4 can be built on it. The same order
    // is kept for RBZZ below, each table's index being changed right after its column.
    DodajPolePAR4(k, false, QStringLiteral("D2"), 20);
    if (k.WspolnaInstalacja && !ZamienIndeks(c, QStringLiteral("D2_NDXDR"), QStringLiteral("D2"), ndxD))
        return Stop(QStringLiteral("Nie udało się zmienić indexu w tabeli D2."));
    if (!ZamienIndeks(c, QStringLiteral("QVD2_NDXDR"), QStringLiteral("QVD2"), ndxD))
        return Stop(QStringLiteral("Nie udało się zmienić indexu w tabeli QVD2."));
    DodajPolePAR4(k, false, QStringLiteral("RBZZ"), 21);
    if (k.WspolnaInstalacja && !ZamienIndeks(c, QStringLiteral("RBZZ_NDXDR"), QStringLiteral("RBZZ"), ndxZZ))
        return Stop(QStringLiteral("Nie udało się zmienić indexu w tabeli RBZZ."));
    if (!ZamienIndeks(c, QStringLiteral("QVRBZZ_NDXDR"), QStringLiteral("QVRBZZ"), ndxZZ))
        return Stop(QStringLiteral("Nie udało się zmienić indexu w tabeli QVRBZZ."));
    // The field has size 4 and goes to position 14 in QVUWAGI; in the shared installation UWAGI
    // takes it at 12.
    DodajPoleTabeliSprawozdania(k, false, QStringLiteral("UWAGI"), -2, 4, fldZSTRING, QStringLiteral("TYPSPR"), 14);
    // Each type has its own try, so the message can name the report whose rows could not be
    // filled.
    for (const char* typ : {"D", "RBZZ", "RB50", "RB30", "RB31", "RB32", "RB33"}) {
        try {
            WypelnijPAR4StarychSprawozdan(k, QString::fromLatin1(typ));
        } catch (const db::Error&) {
            return Stop(QStringLiteral("Aktualizacja pola PAR4 w sprawozdaniu %1 nie powiodła się.").arg(QLatin1String(typ)));
        }
    }
    return true;
}

// KolumnaDodana answers true for a missing table, so the start is stopped only when a table that
// exists could not be given its column.
bool Krok3_0_1(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    if (!KolumnaDodana(c, QStringLiteral("S_PARD"), QStringLiteral("ID_GrpPar"), QStringLiteral("INTEGER")))
        return Stop(QStringLiteral("Nie dodano pola ID_GrpPar do tabeli S_PARD."));
    if (!KolumnaDodana(c, QStringLiteral("S_PARW"), QStringLiteral("ID_GrpPar"), QStringLiteral("INTEGER")))
        return Stop(QStringLiteral("Nie dodano pola ID_GrpPar do tabeli S_PARW."));
    if (k.WspolnaInstalacja && !KolumnaDodana(c, QStringLiteral("QVRB50TEMP"), QStringLiteral("CZESC"), QStringLiteral("VARCHAR(5)")))
        return Stop(QStringLiteral("Nie dodano pola CZESC do tabeli QVRB50TEMP."));
    return true;
}

// The columns of the plan index in their index order, shared by the plan table and its buffer
// copy, which puts BUF_ID after them.
const char* kPlanSprawozd = "ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL, VAL2";

bool Krok3_0_2(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    // The answer is not looked at here: the step goes on without ID_OBCY, while a failure to add
    // IVAL4 on the next line stops the start.
    KolumnaDodana(c, QStringLiteral("QVDOP"), QStringLiteral("ID_OBCY"), QStringLiteral("VARCHAR(15)"));
    if (!KolumnaDodana(c, QStringLiteral("QVSPRAWPLAN"), QStringLiteral("IVAL4"), QStringLiteral("INTEGER")))
        return Stop(QStringLiteral("Nie dodano pola IVAL4 do tabeli QVSPRAWPLAN."));
    if (k.WspolnaInstalacja)
        DodajPolaF2(k, false);
    // Plans that already mark their summaries keep the marks.
    if (MaTabele(c, QStringLiteral("QVSPRAWPLAN")))
        c->exec(QStringLiteral("UPDATE QVSPRAWPLAN SET IVAL4 = 0 WHERE IVAL4 IS NULL"));
    // IVAL4 takes no part in this index. The answers of both index changes in this step are
    // ignored.
    ZamienIndeks(c, QStringLiteral("QVSPRAWPLAN_PLANSPRAWOZD"), QStringLiteral("QVSPRAWPLAN"), QLatin1String(kPlanSprawozd), true);
    // Ends the step with a plain false, without the message box that the same failure on the main
    // table brings.
    if (!KolumnaDodana(c, QStringLiteral("BUF_QVSPRAWPLAN"), QStringLiteral("IVAL4"), QStringLiteral("INTEGER")))
        return false;
    ZamienIndeks(c, QStringLiteral("BUF_QVSPRAWPLAN_PLANSPRAWOZD"), QStringLiteral("BUF_QVSPRAWPLAN"),
                 QLatin1String(kPlanSprawozd) + QStringLiteral(", BUF_ID"), true);
    return true;
}

// Sets the columns to 0 in the rows where all of them are empty.
void ZeraGdzieWszystkiePuste(db::Connection* c, const QString& tabela, const QList<PoleSprawozdania>& pola)
{
    // Makes one statement of the list, such as SET UUU1P = 0, UUU4 = 0 WHERE UUU1P IS NULL AND
    // UUU4 IS NULL. A row with a value in any of the columns is left whole, its nulls included, so
    // figures entered since are not mixed with new zeros.
    QStringList ustaw, puste;
    for (const PoleSprawozdania& p : pola) {
        ustaw << p.nazwa + QStringLiteral(" = 0");
        puste << p.nazwa + QStringLiteral(" IS NULL");
    }
    c->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela, ustaw.join(QStringLiteral(", ")), puste.join(QStringLiteral(" AND "))));
}

// UUU1P stands for the whole list: a QVP2 that has it is taken as done. Both 3.2.0 and 3.3.9 call
// this, and after a success in the first the second finds nothing to do.
bool DodajUUU(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    if (!MaTabele(c, QStringLiteral("QVP2")) || MaKolumne(c, QStringLiteral("QVP2"), QStringLiteral("UUU1P")))
        return true;
    try {
        // DodajPolaUUU keeps its failures quiet, but the UPDATE after it names every new column,
        // so a missing one raises db::Error there and ends in the message.
        DodajPolaUUU(k, false);
        ZeraGdzieWszystkiePuste(c, QStringLiteral("QVP2"), ListaPolUUU());
        return true;
    } catch (const db::Error&) {
        return Stop(QStringLiteral("Nie dodano nowych pól do sprawozdania PDP."));
    }
}

// A column of its own statement, then 0: where empty, or in every row when it has just arrived.
void KolumnaZZerem(db::Connection* c, const QString& tabela, const QString& kolumna, bool wszedzie)
{
    if (!MaTabele(c, tabela))
        return;
    // Noted before the addition, because afterwards an old and a new column look alike.
    const bool dodana = !MaKolumne(c, tabela, kolumna);
    if (c->isServer())
        DodajPoleSerwera(c, tabela, kolumna, QStringLiteral("DOUBLE PRECISION"), 0, QStringLiteral("TdtmMainQV.UpgradeDATA"));
    else
        KolumnaDodana(c, tabela, kolumna, QStringLiteral("FLOAT"));
    // The table is asked again, whichever way the column was added; without it the UPDATE would
    // have nothing to set.
    if (!MaKolumne(c, tabela, kolumna))
        return;
    // With wszedzie set, a column that was already there still gets 0 only where it is null, so a
    // repeated run does not wipe its figures.
    if (wszedzie && dodana)
        Wykonaj(c, QStringLiteral("UPDATE %1 SET %2 = 0").arg(tabela, kolumna));
    else
        Wykonaj(c, QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 IS NULL").arg(tabela, kolumna));
}

bool Krok3_2_0(KontekstAktualizacji& k)
{
    // The PDP columns come first, since a failure there ends the step before the D2 tables are
    // touched.
    if (!DodajUUU(k))
        return false;
    db::Connection* c = k.DB_QV;
    if (k.WspolnaInstalacja) {
        KolumnaZZerem(c, QStringLiteral("D2"), QStringLiteral("R11"), true);
        KolumnaZZerem(c, QStringLiteral("D2SUM"), QStringLiteral("AR11"), true);
    }
    KolumnaZZerem(c, QStringLiteral("QVD2"), QStringLiteral("R11"), true);
    KolumnaZZerem(c, QStringLiteral("QVD2SUM"), QStringLiteral("AR11"), true);
    return true;
}

bool Krok3_3_9(KontekstAktualizacji& k)
{
    // Catches up on the columns of 2.7.3 and 3.2.0 in a database that still lacks them. Both parts
    // test for their first column, so elsewhere the step does nothing.
    if (MaTabele(k.DB_QV, QStringLiteral("QVP2")) && !MaKolumne(k.DB_QV, QStringLiteral("QVP2"), QStringLiteral("U6")))
        DodajPolaU6U7(k, false);
    return DodajUUU(k);
}

// Both modes; on the server the program's columns are added by plain DDL.
bool Krok3_4(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    const QList<std::pair<const char*, QStringList>> kolumny{{"D2", {"R11Z", "R11R"}},
                                                             {"D2SUM", {"AR11Z", "AR11R"}},
                                                             {"W2", {"R12U", "R12B"}},
                                                             {"W2SUM", {"AR12U", "AR12B"}}};
    // Each stem gives a QV table and, in the shared installation, the sibling's table. The two
    // calls differ in the last argument, which matters just for a column that has this moment been
    // added; older columns are filled where null in both.
    for (const auto& [rdzen, pola] : kolumny) {
        for (const QString& p : pola)
            KolumnaZZerem(c, QStringLiteral("QV") + QLatin1String(rdzen), p, false);
        if (k.WspolnaInstalacja)
            for (const QString& p : pola)
                KolumnaZZerem(c, QLatin1String(rdzen), p, true);
    }
    const QList<PoleSprawozdania> lista = ListaPolUUUZR();
    if (MaTabele(c, QStringLiteral("QVP2")) && !MaKolumne(c, QStringLiteral("QVP2"), lista.first().nazwa)) {
        try {
            // The server adds the columns one by one, while the embedded mode takes the whole list
            // in one restructure. In the shared installation that restructure also reaches P2,
            // with the positions two lower.
            if (k.JestInterbase) {
                for (const PoleSprawozdania& p : lista)
                    DodajPoleSerwera(c, QStringLiteral("QVP2"), p.nazwa, QStringLiteral("DOUBLE PRECISION"), 0,
                                     QStringLiteral("TdtmMainQV.UpgradeDATA"));
            } else
                DodajPolaUUUZR(k, false);
            ZeraGdzieWszystkiePuste(c, QStringLiteral("QVP2"), lista);
        } catch (const db::Error&) {
            return Stop(QStringLiteral("Nie dodano nowych pól do sprawozdania PDP."));
        }
    }
    // P2 may already have the columns from the call above. This block serves the server, and a P2
    // that lacks them although QVP2 had them before the step.
    if (k.WspolnaInstalacja && MaTabele(c, QStringLiteral("P2"))) {
        if (!MaKolumne(c, QStringLiteral("P2"), lista.first().nazwa)) {
            if (k.JestInterbase) {
                for (const PoleSprawozdania& p : lista)
                    DodajPoleSerwera(c, QStringLiteral("P2"), p.nazwa, QStringLiteral("DOUBLE PRECISION"), 0,
                                     QStringLiteral("TdtmMainQV.UpgradeDATA"));
            } else
                DodajPolaDoTabeli(k, QStringLiteral("P2"), lista, -2);
        }
        // The zeros in the sibling's table are a best effort: an error is dropped here, while the
        // same error on QVP2 stops the start. They are tried even when the columns were there
        // already.
        try {
            ZeraGdzieWszystkiePuste(c, QStringLiteral("P2"), lista);
        } catch (const db::Error&) {
        }
    }
    return true;
}

// Each field is its own addition with its own presence test, so one missing field is added even if
// its neighbours exist. They go in as listed, so a later position counts the earlier additions.
void PolaUwag(KontekstAktualizacji& k, const QList<PoleSprawozdania>& pola)
{
    for (const PoleSprawozdania& p : pola)
        DodajPoleTabeliSprawozdania(k, false, QStringLiteral("UWAGI"), -2, p.rozmiar, p.typ, p.nazwa, p.pozycja);
}

bool Krok3_5(KontekstAktualizacji& k)
{
    // Position 20 is passed over in the list: the column that follows the two texts keeps that
    // place, and the numbers start at 21.
    PolaUwag(k, {{QStringLiteral("UwagiA3"), fldZSTRING, 255, 18},
                 {QStringLiteral("UwagiA4"), fldZSTRING, 255, 19},
                 {QStringLiteral("UwagiF1"), fldFLOAT, 15, 21},
                 {QStringLiteral("UwagiF2"), fldFLOAT, 15, 22},
                 {QStringLiteral("UwagiF3"), fldFLOAT, 15, 23},
                 {QStringLiteral("UwagiF4"), fldFLOAT, 15, 24}});
    return true;
}

// Rb-50 rows of a group of units get the group's identity of its quarter.
bool Krok3_51(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    if (!MaTabele(c, QStringLiteral("QVOBS")) || !MaTabele(c, QStringLiteral("QVRB50")))
        return true;
    try {
        db::Transaction t(c);
        // ROK is compared as two-digit text, so '05' falls out and '06' passes. The loop reads
        // QVOBS and writes QVRB50, so its updates cannot change the rows still to be read.
        QSqlQuery q = c->exec(QStringLiteral("SELECT ROK, OKRES, ID_VEK, ID_QV, REGON, REGON_2, WK, PK, GK, GT, PT FROM QVOBS "
                                             "WHERE ID_QV >= 90000 AND ROK >= '06' AND OKRES IN ('1', '2', '3', '4')"));
        // The identity values, columns 4 to 10, are bound first for SET, then the keys, columns 0
        // to 3, for WHERE. Rows of a group without an entry in QVOBS for that quarter stay as they
        // are.
        while (q.next())
            c->exec(QStringLiteral("UPDATE QVRB50 SET REGON = ?, REGON_2 = ?, WK = ?, PK = ?, GK = ?, GT = ?, PT = ? "
                                   "WHERE ROK = ? AND KWARTAL = ? AND ID_VEK = ? AND ID_QV = ?"),
                    {q.value(4), q.value(5), q.value(6), q.value(7), q.value(8), q.value(9), q.value(10), q.value(0),
                     q.value(1), q.value(2), q.value(3)});
        t.commit();
        return true;
    } catch (const db::Error&) {
        return Stop(QStringLiteral("Nie poprawiono danych grupy w RB50."));
    }
}

bool Krok3_53(KontekstAktualizacji& k)
{
    for (bool bufor : {false, true}) {
        // Starts again at 22 for the buffer tables. The four fields land at 22, 23, 24 and 25, and
        // the offset 0 gives BILS and QVBILS the same places.
        int pozycja = 22;
        for (const char* pole : {"SPOCZ_WN", "SPOCZ_MA", "SKON_WN", "SKON_MA"})
            DodajPoleDoParyTabel(k, bufor, QStringLiteral("BILS"), 0, 15, fldFLOAT, QLatin1String(pole), pozycja++);
    }
    return true;
}

// The remarks' columns open the step; the F2 columns close its first block, after the balance
// rules and multipliers.
bool Krok3_6(KontekstAktualizacji& k)
{
    // The numbers continue those of 3.5, which ended at 24: the text goes to 25 and the amount to
    // 26.
    PolaUwag(k, {{QStringLiteral("UwagiA5"), fldZSTRING, 255, 25}, {QStringLiteral("UwagiF5"), fldFLOAT, 15, 26}});
    return true;
}

bool Krok3_6_F2(KontekstAktualizacji& k)
{
    DodajPolaF2D231(k, false);
    return true;
}

// Rb-Z of 2008: 83 columns, 0 where the first is empty; then the rule rows of the step.
bool Krok3_6_RbZ(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    const QList<PoleSprawozdania> lista = ListaPolZ2E();
    // EKI, the first field of the list, decides whether the columns, the zeros and the first rule
    // texts are done at all.
    if (MaTabele(c, QStringLiteral("QVZ2")) && !MaKolumne(c, QStringLiteral("QVZ2"), lista.first().nazwa)) {
        // A false from the first rule routine is thrown as db::Error as well, so the columns, the
        // zeros and those rules fail with one and the same message.
        try {
            // A failure inside is quiet, but the UPDATE below names all 83 columns and raises
            // db::Error if they did not arrive.
            DodajPolaZ2E(k, false);
            QStringList ustaw;
            for (const PoleSprawozdania& p : lista)
                ustaw << p.nazwa + QStringLiteral(" = 0");
            // The sibling's table got the columns too in the shared installation.
            QStringList tabele{QStringLiteral("QVZ2")};
            if (k.WspolnaInstalacja && MaTabele(c, QStringLiteral("Z2")))
                tabele << QStringLiteral("Z2");
            // EKI alone is tested, so a row that has it filled keeps all its values. For Z2,
            // lacking columns end in the same message as for QVZ2.
            for (const QString& t : tabele)
                c->exec(QStringLiteral("UPDATE %1 SET %2 WHERE EKI IS NULL").arg(t, ustaw.join(QStringLiteral(", "))));
            // The first texts of the FJ/BILJ rules belong to the change of the columns only: a
            // database that had the columns keeps its texts until the changes below.
            if (!UruchomRutyneAktualizacji(RutynaWlasna(kPrzebiegParadox, "3.6 Rb-Z") + QStringLiteral(" reguły Z2"), k))
                throw db::Error(QStringLiteral("UpgradeDATA 3.6 Rb-Z reguły Z2"));
        } catch (const db::Error&) {
            return Stop(QStringLiteral("Nie dodano nowych pól do sprawozdania o zobowiązaniach.\n[Z2 2008]"));
        }
    }
    // Runs whether or not the columns were added just now, and its answer is the answer of the
    // step.
    return UruchomRutyneAktualizacji(RutynaWlasna(kPrzebiegParadox, "3.6 Rb-Z") + QStringLiteral(" reguły"), k);
}

// Rb-N reports of 2008 period 1 read with another unit: their rows take the header's unit.
bool Krok3_61(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    if (!MaTabele(c, QStringLiteral("QVSPRAWOZD")))
        return true;
    QSqlQuery q = c->exec(QStringLiteral("SELECT IDSPRAW, ID_QV FROM QVSPRAWOZD WHERE ROK = '08' AND OKRES = '1' AND TYPSPR = 'N'"));
    // One transaction for each report, so its rows in QVN21 and QVN21B change together. A repeated
    // run writes the same unit again and changes nothing more.
    while (q.next()) {
        try {
            db::Transaction t(c);
            for (const char* tabela : {"QVN21", "QVN21B"})
                if (MaTabele(c, QLatin1String(tabela)))
                    c->exec(QStringLiteral("UPDATE %1 SET ID_QV = ? WHERE IDSPRAW = ?").arg(QLatin1String(tabela)), {q.value(1), q.value(0)});
            t.commit();
        } catch (const db::Error&) {
            return Stop(QStringLiteral("Nie naprawiono źle zaimportowanych sprawozdań Rb-N.\n[N2 2008]"));
        }
    }
    return true;
}

// ---- Column additions of 2007 and 2008 (balance multipliers, share percentage, FJ sums) ---------

bool DodajPolaMnoznikow(TBdeApiDodajPolePdx& pdx, const QString& tabela, int p)
{
    // The caller passes one helper from table to table, so the name, type, size and position are
    // set anew for each field.
    pdx.UstawTabele(tabela);
    // A domyslna of -1 means no default: HINTEDYCJI gets none, MNOZNIK gets 1 and DOPUSZCZAZNAK 0.
    // With p = 11 the three fields go to 11, 12 and 13.
    const struct {
        const char* nazwa;
        quint16 typ, rozmiar;
        int przesuniecie;
        int domyslna;
    } pola[] = {{"MNOZNIK", fldINT32, 0, 0, 1}, {"DOPUSZCZAZNAK", fldINT32, 0, 1, 0}, {"HINTEDYCJI", fldZSTRING, 255, 2, -1}};
    for (const auto& pole : pola) {
        pdx.NazwaPola = QLatin1String(pole.nazwa);
        pdx.TypPola = pole.typ;
        pdx.RozmiarPola = pole.rozmiar;
        pdx.PozycjaPola = p + pole.przesuniecie;
        if (!pdx.DodajPole())
            return false;
        if (pole.domyslna >= 0) {
            pdx.WartoscDomyslna = pole.domyslna;
            pdx.JestDomyslna = true;
            const bool ok = pdx.ZmienValidInteger();
            // Switched off before the answer is examined, so the mark does not carry over to the
            // next field or table on either path.
            pdx.JestDomyslna = false;
            if (!ok)
                return false;
        }
    }
    return true;
}

bool DodajPolaMnoznikowWBilansach(KontekstAktualizacji& k)
{
    try {
        TBdeApiDodajPolePdx pdx(k);
        // Each table comes with the position of its first new field. QVBILPOZ starts at 19 and the
        // sibling's BILPOZ at 18, and the buffer copies follow their originals.
        QList<std::pair<QString, int>> tabele{{"S_SPRPOZ", 11}, {"S_BILANSPOZ", 11}, {"QVBILPOZ", 19}, {"BUF_QVBILPOZ", 19}};
        if (k.WspolnaInstalacja)
            tabele << std::pair{QStringLiteral("BILPOZ"), 18} << std::pair{QStringLiteral("BUF_BILPOZ"), 18};
        for (const auto& [t, p] : tabele)
            if (!DodajPolaMnoznikow(pdx, t, p))
                return false;
        // The loop left the helper at the last table of the list, so it is pointed back at
        // S_SPRPOZ before the path is asked for. The three rows get their -1 only if that path is
        // found and the DBi_QV connection is open.
        pdx.UstawTabele(QStringLiteral("S_SPRPOZ"));
        if (pdx.UstawSciezkeTabeli() && k.DBi_QV->isOpen())
            Wykonaj(k.DBi_QV, QStringLiteral("UPDATE S_SPRPOZ SET MNOZNIK = -1 WHERE ID_S_SPRPO IN (64, 65, 54)"));
        return true;
    } catch (...) {
        // Reached by an exception alone; a field the helper refuses has already returned false
        // above, without this report.
        ZglosBladKroku(QStringLiteral("FQutils.DodajPolaMnoznikowWBilansach"),
                       QStringLiteral("Nie dodano pól dla poprawnej weryfikacji i sumowań sprawozdań bilansowych."));
        return false;
    }
}

bool DodajPolaProcentUdzialu(KontekstAktualizacji& k)
{
    try {
        TBdeApiDodajPolePdx pdx(k);
        for (const char* t : {"QVDOP", "BUF_QVDOP"}) {
            pdx.UstawTabele(QLatin1String(t));
            pdx.NazwaPola = QStringLiteral("PROCENTUDZIALU");
            pdx.TypPola = fldFLOAT;
            pdx.PozycjaPola = 38;
            if (!pdx.DodajPole())
                return false;
            // The file is asked about after the addition, so the UPDATE goes to a table that
            // exists. Shares already entered stay, because only nulls become 100.
            if (pdx.PlikTabeliIstnieje())
                Wykonaj(k.DBi_QV, QStringLiteral("UPDATE %1 SET PROCENTUDZIALU = 100.00 WHERE PROCENTUDZIALU IS NULL").arg(QLatin1String(t)));
        }
        return true;
    } catch (...) {
        ZglosBladKroku(QStringLiteral("uUpgradeData.DodajPolaProcentUdzialu"),
                       QStringLiteral("Nie dodano pola dla określania procentu udziałów jednostki."));
        return false;
    }
}

bool DodajPolaFJ2008kw4(KontekstAktualizacji& k)
{
    try {
        TBdeApiDodajPolePdx pdx(k);
        // The two QV tables take the fields two places later than FJ and BUF_FJ: 22 and 23 against
        // 20 and 21.
        const struct {
            const char* pole;
            quint16 typ, rozmiar;
            int pozycjaVek, pozycjaQv;
        } pola[] = {{"POGRUB", fldZSTRING, 1, 20, 22}, {"MNOZNIKSUM", fldFLOAT, 0, 21, 23}};
        // The field is the outer loop, so POGRUB is in all four tables before MNOZNIKSUM is added,
        // whose position, one higher, already counts it. The first refusal ends the work and
        // leaves the fields added so far.
        for (const auto& p : pola)
            for (const auto& [t, qv] : {std::pair{"FJ", false}, std::pair{"BUF_FJ", false}, std::pair{"QVFJ", true}, std::pair{"BUF_QVFJ", true}}) {
                pdx.UstawTabele(QLatin1String(t));
                pdx.NazwaPola = QLatin1String(p.pole);
                pdx.TypPola = p.typ;
                pdx.RozmiarPola = p.rozmiar;
                pdx.PozycjaPola = qv ? p.pozycjaQv : p.pozycjaVek;
                if (!pdx.DodajPole())
                    return false;
            }
        return true;
    } catch (...) {
        ZglosBladKroku(QStringLiteral("uUpgradeData.DodajPolaFJ2008kw4"),
                       QStringLiteral("Nie dodano pól dla określania sumowań w zmianach w funduszu jednostki."));
        return false;
    }
}

} // namespace

// A second insert under the same key would replace the first, so each routine needs a key of its
// own; version 3.6 is split into three. The last three routines are entered under their plain
// names, without the pass prefix.
void ZarejestrujKrokiDrabinyParadox(QHash<QString, RutynaKroku>& r)
{
    r.insert(RutynaWlasna(kPrzebiegParadox, "2.6.1"), Krok2_6_1);
    r.insert(RutynaWlasna(kPrzebiegParadox, "2.6.5"), Krok2_6_5);
    r.insert(RutynaWlasna(kPrzebiegParadox, "2.7.0"), Krok2_7_0);
    r.insert(RutynaWlasna(kPrzebiegParadox, "2.7.1"), Krok2_7_1);
    r.insert(RutynaWlasna(kPrzebiegParadox, "2.7.3"), Krok2_7_3);
    r.insert(RutynaWlasna(kPrzebiegParadox, "2.7.4"), Krok2_7_4);
    r.insert(RutynaWlasna(kPrzebiegParadox, "2.7.5"), Krok2_7_5);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.0.1"), Krok3_0_1);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.0.2"), Krok3_0_2);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.2.0"), Krok3_2_0);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.3.9"), Krok3_3_9);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.4"), Krok3_4);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.5"), Krok3_5);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.51"), Krok3_51);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.53"), Krok3_53);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.6"), Krok3_6);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.6 F2"), Krok3_6_F2);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.6 Rb-Z"), Krok3_6_RbZ);
    r.insert(RutynaWlasna(kPrzebiegParadox, "3.61"), Krok3_61);
    r.insert(QStringLiteral("DodajPolaMnoznikowWBilansach"), DodajPolaMnoznikowWBilansach);
    r.insert(QStringLiteral("DodajPolaProcentUdzialu"), DodajPolaProcentUdzialu);
    r.insert(QStringLiteral("DodajPolaFJ2008kw4"), DodajPolaFJ2008kw4);
}
