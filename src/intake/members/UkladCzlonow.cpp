/*
 * Works out which dBASE files make up a report archive, what each is called and which fields it
 * has. CzlonyArchiwum picks the members from the kind of archive and its period, UkladCzlonuTabeli
 * turns the table behind a member into a list of fields, and NazwaPlikuCzlonu derives the file
 * name from the archive's. Column types and widths come from the schema catalogue, while the order
 * is either the table's own or one of the fixed lists below. Each field remembers the columns that
 * feed it, and WartoscPolaCzlonu uses them later to build the value. No files are touched here,
 * and the shared tables are constant.
 */
#include "UkladCzlonow.h"

#include "core/data/FQutilsKopiowanie.h"
#include "schema/catalogue/Katalog.h"

#include <QHash>
#include <QSet>

namespace {

using schema::Typ;

// The unit, period, report date and remark that lead every row member after ID_QV.
const QStringList kProwadzace{"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "UWAGI"};
// "A+B": the two columns travel joined in the field named A; "A=B": field A holds column B.
const QString kParLaczony = QStringLiteral("PAR+PAR4");

QStringList ZProwadzacymi(const QStringList& dalsze)
{
    return kProwadzace + dalsze;
}

// The row members whose columns and their order are fixed (after ID_QV).
const QHash<QString, QStringList>& StaleUklady()
{
    // Built once, on the first call, so the returned reference stays good for later callers. The
    // keys are upper case and must match the upper-cased table name used for the lookup.
    static const QHash<QString, QStringList> uklady = [] {
        const QStringList rb30{"RODZ", "DZIAL", "ROZDZIAL", "KOD", kParLaczony, "R1", "R4", "R5"};
        QHash<QString, QStringList> u;
        u.insert("QVD2", ZProwadzacymi({"DZIAL", "ROZDZIAL", "STATUS", kParLaczony, "R1", "R2", "R3", "R4", "R9", "R10",
                                         "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"}));
        u.insert("QVW2", ZProwadzacymi({"DZIAL", "ROZDZIAL", "STATUS", kParLaczony, "R1", "R10", "R4", "R11", "R12",
                                         "R9", "R12U", "R12B", "R14", "KOD_GRPAR"}));
        u.insert("QVRB30", ZProwadzacymi(rb30));
        u.insert("QVRB31", ZProwadzacymi(rb30));
        u.insert("QVRB33", ZProwadzacymi(rb30));
        // The same list without its last entry, R5.
        u.insert("QVRB32", ZProwadzacymi(rb30.mid(0, rb30.size() - 1)));
        u.insert("QVRB34", ZProwadzacymi({"RODZ=SYMBOL", "DZIAL", "ROZDZIAL", "KOD", kParLaczony, "R1", "R4"}));
        u.insert("QVRB50", ZProwadzacymi({"CZESC", "SYMBOL", "KODN", "KOD", "DZIAL", "ROZDZIAL", "STATUS", kParLaczony,
                                           "KW1", "KW2"}));
        u.insert("QVRBZZ", ZProwadzacymi({"CZESC", "DZIAL", "ROZDZIAL", "STATUS", kParLaczony, "R1", "R2", "R4", "R11",
                                           "R12", "R10", "R5", "R6"}));
        // Spelled out in full because DU stands between DAT_SKW and UWAGI, which the common
        // leading list cannot express.
        u.insert("QVRBZZDU", {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "DU",
                              "UWAGI", "CZESC", "DZIAL", "ROZDZIAL", "STATUS", "R2", "R5", "R6"});
        return u;
    }();
    return uklady;
}

// Members written without a memo companion: a long text stays a character field there.
const QSet<QString> kBezNotatek{"QVSPRAWOZDPODPISY", "QVOBS", "QVBLEDY", "QVSPRAWOZDPARAMS", "CONF", "QVBILPOZ"};

// A text of exactly 254 characters still fits a character field; from 255 on it becomes a memo, or
// is held to 254 where the member has none.
constexpr int kNajszerszyTekst = 254;

// The members of every archive beside its rows: headers, signatories, plan, units, unit details,
// errors (in a public-debt archive behind "PRB_").
struct Satelita {
    const char* litera;
    const char* tabela;
    bool notatki;
};
const Satelita kSatelity[] = {{"X", "QVSPRAWOZD", true}, {"0", "QVSPRAWOZDPODPISY", false}, {"Q", "QVSPRAWPLAN", true},
                              {"J", "QVOBS", false},     {"I", "QVDOP", true},                {"Y", "QVBLEDY", false}};

// Recognises a row table by its first four columns, compared as a set, so their order and letter
// case do not matter. UkladCzlonuTabeli relies on this when it starts copying at index 4.
bool JestTabelaWierszy(const schema::Tabela& t)
{
    if (t.kolumny.size() < 4)
        return false;
    QSet<QString> czolo;
    for (int i = 0; i < 4; ++i)
        czolo.insert(t.kolumny[i].nazwa.toUpper());
    return czolo == QSet<QString>{"IDD", "IDSPRAW", "ID_QV", "ID_VEK"};
}

// The text width is passed separately from the column because a joined field is as wide as all its
// columns together. Types that set no length or decimals here keep the defaults of FieldLayout.
dbf::FieldLayout Pole(const schema::Kolumna& k, int szerokoscTekstu, bool notatki)
{
    dbf::FieldLayout f;
    switch (k.typ) {
    case Typ::VarChar:
        if (szerokoscTekstu > kNajszerszyTekst && notatki)
            f.type = 'M';
        else {
            f.type = 'C';
            f.length = qMin(szerokoscTekstu, kNajszerszyTekst);
        }
        break;
    case Typ::Integer:
    case Typ::SmallInt:
        f.type = 'N';
        f.length = 11;
        break;
    case Typ::BigInt:
        f.type = 'N';
        f.length = 19;
        break;
    case Typ::Numeric:
        f.type = 'N';
        f.decimals = k.skala;
        // Amounts with two decimals share one width whatever their precision; others get theirs
        // from the column, so size 9 with scale 4 gives N(11,4).
        f.length = k.skala == 2 ? 17 : k.rozmiar + 2;
        break;
    case Typ::Double:
        f.type = 'N';
        f.length = 19;
        f.decimals = 6;
        break;
    case Typ::Date:
    case Typ::Timestamp:
        f.type = 'D';
        break;
    case Typ::TakNie:
        f.type = 'L';
        break;
    case Typ::Memo:
    case Typ::Blob:
        f.type = 'M';
        break;
    case Typ::Time:
        f.type = 'C';
        f.length = 8;
        break;
    }
    return f;
}

// The dBASE name of a column: the member-independent renames, then cut to ten characters.
QString NazwaPola(const QString& kolumna)
{
    // The rename has to see the full column name, so the cut comes last.
    return NazwaPolaDBF(kolumna, QString(), false).left(10);
}

} // namespace

// A single column keeps its own type and its null. Joined columns always give text, and null parts
// add nothing: "401" and "0" give "4010", "401" and null give "401".
QVariant WartoscPolaCzlonu(const PoleCzlonu& pole, const std::function<QVariant(const QString&)>& kolumna)
{
    if (pole.kolumny.size() == 1)
        return kolumna(pole.kolumny.first());
    QString tekst;
    for (const QString& k : pole.kolumny) {
        const QVariant v = kolumna(k);
        if (!v.isNull())
            tekst += v.toString();
    }
    return tekst.isEmpty() ? QVariant() : QVariant(tekst);
}

std::vector<dbf::FieldLayout> UkladCzlonu::OpisPol() const
{
    std::vector<dbf::FieldLayout> out;
    for (const PoleCzlonu& p : pola)
        out.push_back(p.pole);
    return out;
}

QStringList UkladCzlonu::NazwyPol() const
{
    QStringList out;
    for (const PoleCzlonu& p : pola)
        out << p.pole.name;
    return out;
}

bool UkladCzlonu::MaNotatki() const
{
    for (const PoleCzlonu& p : pola)
        if (p.pole.type == 'M')
            return true;
    return false;
}

UkladCzlonu UkladCzlonuTabeli(const QString& tabela)
{
    UkladCzlonu u;
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    if (!t)
        return u;
    // Upper case here makes the lookups in kBezNotatek and StaleUklady independent of how the
    // catalogue spells the name.
    u.tabela = t->nazwa.toUpper();
    // This must agree with the notatki flag CzlonyArchiwum gives the same table, or a layout could
    // hold a memo field in a member listed without a companion file.
    const bool notatki = !kBezNotatek.contains(u.tabela);

    // Adds one field fed by the given columns. The first column decides the type and the widths
    // are summed, so joined texts of 3 and 1 characters give C(4).
    auto dodaj = [&](const QString& nazwaPola, const QStringList& kolumny) {
        int szerokosc = 0;
        const schema::Kolumna* pierwsza = nullptr;
        for (const QString& nazwa : kolumny) {
            const schema::Kolumna* k = t->kolumna(nazwa);
            Q_ASSERT(k);
            if (!k)
                return;
            if (!pierwsza)
                pierwsza = k;
            szerokosc += k->rozmiar;
        }
        PoleCzlonu p;
        p.pole = Pole(*pierwsza, szerokosc, notatki);
        p.pole.name = NazwaPola(nazwaPola);
        p.kolumny = kolumny;
        u.pola.push_back(p);
    };

    QStringList kolumny;
    if (JestTabelaWierszy(*t)) {
        // Of the four leading key columns only ID_QV goes into the member.
        kolumny << QStringLiteral("ID_QV");
        if (StaleUklady().contains(u.tabela))
            kolumny += StaleUklady().value(u.tabela);
        else
            for (int i = 4; i < t->kolumny.size(); ++i)
                kolumny << t->kolumny[i].nazwa;
    } else {
        for (const schema::Kolumna& k : t->kolumny)
            if (!(u.tabela == QLatin1String("QVSPRAWOZD") && k.nazwa.compare(QLatin1String("CZAST"), Qt::CaseInsensitive) == 0))
                kolumny << k.nazwa;
    }
    // Unpacks the notation of the fixed lists: "PAR+PAR4" gives field PAR fed by PAR and PAR4,
    // "RODZ=SYMBOL" gives field RODZ fed by SYMBOL alone.
    for (const QString& opis : kolumny) {
        if (opis.contains(QLatin1Char('+')))
            dodaj(opis.section(QLatin1Char('+'), 0, 0), opis.split(QLatin1Char('+')));
        else if (opis.contains(QLatin1Char('=')))
            dodaj(opis.section(QLatin1Char('='), 0, 0), {opis.section(QLatin1Char('='), 1)});
        else
            dodaj(opis, {opis});
    }
    return u;
}

// The order of the calls is the packing order. A letter has a meaning only within its kind and
// period: "M" is QVBILPOZ in a B archive and QVRB34 in R and M.
QList<CzlonArchiwum> CzlonyArchiwum(RodzajArchiwum rodzaj, const QString& rok, const QDate& koniecOkresu)
{
    QList<CzlonArchiwum> c;
    auto dodaj = [&c](const char* nazwa, const char* tabela, bool notatki = true) {
        c.append(CzlonArchiwum{QString::fromLatin1(nazwa), QString::fromLatin1(tabela), notatki});
    };
    // Two-digit years: "05" and later (an empty or odd year counts as before).
    const bool od2005 = rok.size() == 2 && rok >= QLatin1String("05");
    // An invalid date counts as before 2008.
    const bool od2008 = koniecOkresu.isValid() && koniecOkresu >= QDate(2008, 1, 1);

    if (rodzaj == RodzajArchiwum::PRB) {
        dodaj("PRBZE", "QVPRBZE");
        dodaj("PRBZF", "QVPRBZF");
        dodaj("PRBZK", "QVPRBZK");
        dodaj("PRBZP", "QVPRBZP");
        dodaj("PRBN", "QVPRBN");
        // The temporary byte array lives until the call ends, and dodaj copies the name into a
        // QString before that.
        for (const Satelita& s : kSatelity)
            dodaj((QByteArray("PRB_") + s.litera).constData(), s.tabela, s.notatki);
        dodaj("conf.dbf", "CONF", false);
        return c;
    }

    if (rodzaj == RodzajArchiwum::B) {
        dodaj("M", "QVBILPOZ", false);
        dodaj("O", "QVBILJ");
        dodaj("1", "QVUWAGI");
        dodaj("2", "QVZS");
        dodaj("3", "QVFJ");
    } else {
        const bool r = rodzaj == RodzajArchiwum::R;
        dodaj("D", "QVD2");
        dodaj("W", "QVW2");
        dodaj("F", "QVF2");
        dodaj("Z", "QVZ2");
        dodaj("K", "QVZ2KZ");
        dodaj("A", "QVZ2PW");
        if (!r) {
            dodaj("E", "QVRB50");
            dodaj("L", "QVRBZZ");
            // The test is on the period's last day, so a period ending 30 June 2006 has this
            // member and one ending 31 May does not.
            if (koniecOkresu.isValid() && koniecOkresu >= QDate(2006, 6, 1))
                dodaj("_", "QVRBZZDU");
        } else if (od2005) {
            dodaj("E", "QVZ2KP");
            dodaj("L", "QVZ2ZB");
            dodaj("QVZ2Jednostki.dbf", "QVZ2JEDNOSTKI");
        }
        // From 2008 the same letter holds a different table, and member "5" joins it.
        dodaj("N", od2008 ? "QVN21" : "QVN2");
        if (od2008)
            dodaj("5", "QVN21B");
        dodaj("P", "QVP2");
        dodaj("U", "QVU2");
        dodaj("T", "QVRBST");
        // Deliberately packed into R and M archives too, not only B: remarks are staged for every
        // type that has them and would otherwise be lost from R and M shipments. Readers tell "1"
        // from "T" by RR.
        dodaj("1", "QVUWAGI");
        dodaj("4", "QVWS");
        dodaj("6", "QVUN");
        dodaj("7", "QVUZ");
        dodaj("8", "QVZN2");
        dodaj("B", "QVRB30");
        dodaj("G", "QVRB31");
        dodaj("S", "QVRB32");
        dodaj("C", "QVRB33");
        dodaj("M", "QVRB34");
        dodaj("QVNWS.dbf", "QVNWS");
    }
    for (const Satelita& s : kSatelity)
        dodaj(s.litera, s.tabela, s.notatki);
    dodaj("QvSprawozdParams.dbf", "QVSPRAWOZDPARAMS", false);
    dodaj("conf.dbf", "CONF", false);
    return c;
}

QString NazwaPlikuCzlonu(const QString& nazwaArchiwum, const CzlonArchiwum& czlon, bool notatki)
{
    if (czlon.StalaNazwa()) {
        if (!notatki)
            return czlon.nazwa;
        // Swaps the three letters of the extension: "conf.dbf" becomes "conf.dbt".
        return czlon.nazwa.left(czlon.nazwa.size() - 3) + QStringLiteral("dbt");
    }
    const QString ext = notatki ? QStringLiteral(".DBT") : QStringLiteral(".DBF");
    // Upper case lets the extension be found in any spelling; a name without it is used whole.
    QString baza = nazwaArchiwum.toUpper();
    if (baza.endsWith(QLatin1String(".ZIP")))
        baza.chop(4);
    // Drops the five characters "PRB__" of the archive name: member "PRB_X" of
    // "PRB__123456789_2_24QV00000.ZIP" is "PRB_X123456789_2_24QV00000.DBF".
    if (czlon.nazwa.startsWith(QLatin1String("PRB")))
        return czlon.nazwa + baza.mid(5) + ext;
    // Member "D" of "R4256101QV.ZIP" is "D4256101QV.DBF".
    return czlon.nazwa + baza.mid(1) + ext;
}
