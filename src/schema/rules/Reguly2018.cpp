// The Rb-NDS rules of the form of 2018: the rules of the old form end on 2017-12-31 and their
// successors start on 2018-01-01, copied or defined anew; corrections that followed.

#include "Reguly2018.h"

#include "RegulyKrokow.h"
#include "RegulySlownika.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Moves the report type F rules in S_BLEDY from one form to the next by ending old rows and adding
// rows that start the day after. Constant tables at the top say what to do, and the step functions
// at the bottom walk them, passing each entry to a helper that closes, copies or redefines one
// rule. The helpers look for the new key before inserting, so a repeated step adds no second row.
// The correction step edits rows by their new names, so it has an effect only after the replacing
// step has put them there.
const QDate kKoniecStarych(2017, 12, 31);
// Must stay the day after kKoniecStarych. A gap would leave days with neither rule in force, and
// an overlap would leave days with both.
const QDate kPoczatekNowych(2018, 1, 1);
const QString kF = QStringLiteral("F");

// One rule that keeps its field and its expression and changes only its name and its dates. For
// example F_A2P ends and the same content goes on as F_A2P_2.
struct Kopia {
    const char* stara;
    const char* nowa;
};

// In the order of the calls.
const Kopia kKopie[] = {
    {"F_A2P", "F_A2P_2"},
    {"F_A2W", "F_A2W_2"},
    {"F_AP_1", "F_AP_3"},
    {"F_AP_2", "F_AP_4"},
    {"F_AP_2010", "F_AP_5"},
    {"F_AW_1", "F_AW_3"},
    {"F_AW_2", "F_AW_4"},
    {"F_AW_2010", "F_AW_5"},
    {"F_BILP_1", "F_BILP_2"},
    {"F_BILW_1", "F_BILW_2"},
    {"F_BP_1", "F_BP_4"},
    {"F_BP_2", "F_BP_5"},
    {"F_BP_3", "F_BP_6"},
    {"F_BW_1", "F_BW_4"},
    {"F_BW_2", "F_BW_5"},
    {"F_BW_3", "F_BW_6"},
    {"F_CP_1", "F_CP_3"},
    {"F_CP_2", "F_CP_4"},
    {"F_CW_1", "F_CW_3"},
    {"F_CW_2", "F_CW_4"},
    {"F_D11P_1", "F_D11P_2"},
    {"F_D11W_1", "F_D11W_2"},
    {"F_D12P_1", "F_D12P_2"},
    {"F_D12W_1", "F_D12W_2"},
    {"F_D13P_1", "F_D13P_2"},
    {"F_D13W_1", "F_D13W_3"},
    {"F_D13W_2", "F_D13W_4"},
    {"F_D1P_2", "F_D1P_4"},
    {"F_D1W_2", "F_D1W_4"},
    {"F_D21P_1", "F_D21P_2"},
    {"F_D21W_1", "F_D21W_2"},
    {"F_D22P_1", "F_D22P_2"},
    {"F_D22W_1", "F_D22W_2"},
    {"F_D2P_1", "F_D2P_4"},
    {"F_D2P_3", "F_D2P_6"},
    {"F_D2W_2", "F_D2W_4"},
    {"F_DP_1", "F_DP_2"},
    {"F_DW_1", "F_DW_2"},
};

// One rule whose meaning moves to another field, so a copy of the old row would not do. For
// example F_D16P_1 gives way to F_D14P_3, which checks D14P>=0. The members named in capitals
// carry the new values of the columns of the same name; what is not listed here is taken from the
// old row.
struct Zastapienie {
    const char* stara;
    const char* nowa;
    const char* POLE;
    const char* POLEOPIS;
    const char* TRESC;
    const char* WYRAZENIE;
    const char* ZAZNACZ;
};

// The old F_B1W_4 is replaced before F_B3W_1 takes its name, so both rows of that name exist
// afterwards; the correction that follows renames the new one.
const Zastapienie kZastapienia[] = {
    {"F_B1P_1", "F_B2P_1", "B2P", "B2P",
     "B2Plan;Kwota planowanych wydatków majątkowych musi być większa lub równa zero: B2P>=0",
     "B2P>=0", "B2P"},
    {"F_B1P_3", "F_B2P_2", "B2P", "B2P",
     "B2Plan; Kwota planowanych wydatków majątkowych musi być sumą pola R1 (plan) sprawozd. o wydatkach dla paragrafów: 601 - 699",
     "B2P=Suma(W,{601-699},R1)", "B2P"},
    {"F_B1W_1", "F_B2W_1", "B2W", "B2W",
     "B2Wykonanie;Kwota wykonanych wydatków majątkowych musi być większa lub równa zero: B2W>=0",
     "B2W>=0", "B2W"},
    {"F_B1W_4", "F_B2W_2", "B2W", "B2W",
     "B2Wykonanie;Kwota wykonanych wydatków majątkowych musi być sumą pola R4 (wykonanie) sprawozd. o wydatkach dla paragrafów 601 - 699",
     "B2W=Suma(W,{601-699},R4)", "B2W"},
    {"F_B3P_1", "F_B1P_4", "B1P", "B1P",
     "B1Plan;Kwota planowanych wydatków bieżących musi być większa od zera: B1P>0",
     "B1P>0", "B1P"},
    {"F_B3W_1", "F_B1W_4", "B1W", "B1W",
     "B1Wykonanie;Kwota wykonanych wydatków bieżących powinna być większa od zera: B1W>0",
     "B1W>0", "B1W"},
    {"F_D14P_1", "F_D111P_1", "D111P", "D111P",
     "D111P;Planowana kwota przychodów z tytułu sprzedaży papierów wartościowych wyemitowanych przez j.s.t.  musi być większa bądź równa zero: D111P>=0",
     "D111P>=0", "D111P"},
    {"F_D14P_2", "F_D111P_2", "D111P", "D111P",
     "D111P;Proszę podać w uwagach rodzaj papierów wartościowych, jakie zostały wykazane w tej pozycji. Przypominamy, że obligacje samorządowe powinny być wykazywane w innych poz. sprawozdania.",
     "D111P=0", "D111P"},
    {"F_D14W_1", "F_D111W_1", "D111W", "D111W",
     "D111W;Wykonana kwota przychodów z tytułu sprzedaży papierów wartościowych wyemitowanych przez j.s.t.  musi być większa bądź równa zero: D111W>=0",
     "D111W>=0", "D111W"},
    {"F_D14W_2", "F_D111W_2", "D111W", "D111W",
     "D111W;Proszę podać w uwagach rodzaj papierów wartościowych, jakie zostały wykazane w tej pozycji. Przypominamy, że obligacje samorządowe powinny być wykazywane w innych poz. sprawozdania.",
     "D111W=0", "D111W"},
    {"F_D16P_1", "F_D14P_3", "D14P", "D14P",
     "D14P;Planowana kwota przychodów z tytułu prywatyzacji majątku j.s.t. musi być większa bądź równa zero: D14P>=0",
     "D14P>=0", "D14P"},
    {"F_D16W_1", "F_D14W_3", "D14W", "D14W",
     "D14W;Wykonana kwota przychodów z tytułu prywatyzacji majątku j.s.t. musi być większa bądź równa zero: D14W>=0",
     "D14W>=0", "D14W"},
    {"F_D17P_1", "F_D16P_2", "D16P", "D16P",
     "D16P;Planowana kwota przychodów z innych źródeł musi być większa bądź równa zero: D16P>=0",
     "D16P>=0", "D16P"},
    {"F_D17W_1", "F_D16W_2", "D16W", "D16W",
     "D16W;Wykonana kwota przychodów z innych źródeł musi być większa bądź równa zero: D16W>=0",
     "D16W>=0", "D16W"},
    {"F_D17W_2", "F_D16W_3", "D16W", "D16W",
     "D16W;Pozycja D16 plan powinna byc mniejsza badz rowna pozycji D16 wykonanie D16P<=D16W",
     "D16P<=D16W", "D16P D16W"},
    {"F_D24P_1", "F_D211P_3", "D211P", "D211P",
     "D211P;Planowana kwota rozchodów z tytułu wykupu papierów wartościowych musi być większa bądź równa zero: D211P>=0",
     "D211P>=0", "D211P"},
    {"F_D24P_2", "F_D211P_4", "D211P", "D211P",
     "D211P;Proszę podać w uwagach rodzaj papierów wartościowych, jakie zostały wykazane w tej pozycji. Przypominamy, że obligacje samorządowe powinny być wykazywane w innych poz. sprawozdania.",
     "D211P=0", "D211P"},
    {"F_D24W_2", "F_D211W_4", "D211W", "D211W",
     "D211W;Wykonana kwota rozchodów z tytułu wykupu papierów wartościowych musi być większa bądź równa zero: D211W>=0",
     "D211W>=0", "D211W"},
    {"F_D24W_1", "F_D211W_3", "D211W", "D211W",
     "D211W;Proszę podać w uwagach rodzaj papierów wartościowych, jakie zostały wykazane w tej pozycji. Przypominamy, że obligacje samorządowe powinny być wykazywane w innych poz. sprawozdania.",
     "D211W=0", "D211W"},
    {"F_D26P_1", "F_D23P_2", "D23P", "D23P",
     "D23P;Planowana kwota rozchodów na inne cele musi być większa bądź równa zero: D23P>=0",
     "D23P>=0", "D23P"},
    {"F_D26W_1", "F_D23W_2", "D23W", "D23W",
     "D23W;Wykonana kwota rozchodów na inne cele musi być większa bądź równa zero: D23W>=0",
     "D23W>=0", "D23W"},
    {"F_D1P_1", "F_D1P_3", "D1P", "D1P",
     "D1P;Planowana kwota przychodów ogółem musi być sumą:  D1P=D11P+D12P+D13P+D14P+D16P",
     "D1P=D11P+D12P+D13P+D14P+D16P", "D1P D11P D12P D13P D14P D16P"},
    {"F_D1W_1", "F_D1W_3", "D1W", "D1W",
     "D1W;Wykonana kwota przychodów ogółem musi być sumą:  D1W=D11W+D12W+D13W+D14W+D16W",
     "D1W=D11W+D12W+D13W+D14W+D16W", "D1W D11W D12W D13W D14W D16W"},
    {"F_D2P_2", "F_D2P_5", "D2P", "D2P",
     "D2P;Planowana kwota rozchodów ogółem musi być sumą:  D2P=D21P+D22P+D23P",
     "D2P=D21P+D22P+D23P", "D2P D21P D22P D23P"},
    {"F_D2W_1", "F_D2W_3", "D2W", "D2W",
     "D2W;Wykonana kwota rozchodów ogółem musi być sumą: D2W=D21W+D22W+D23W",
     "D2W=D21W+D22W+D23W", "D2W D21W D22W D23W"},
};

// Rules that end without a successor: none of these names is an old name in kKopie or
// kZastapienia. A field may still get a rule from elsewhere, as D23P does: F_D23P_1 ends here,
// while F_D23P_2 comes from the old F_D26P_1.
const char* const kZamkniete[] = {
    "F_D131P_1",
    "F_D131W_1",
    "F_D141P_1",
    "F_D141W_1",
    "F_D142P_1",
    "F_D142W_1",
    "F_D15P_1",
    "F_D15W_1",
    "F_D171P_1",
    "F_D171W_1",
    "F_D23P_1",
    "F_D23W_1",
    "F_D241P_1",
    "F_D241W_1",
    "F_D242P_1",
    "F_D242W_1",
    "F_D25P_1",
    "F_D25W_1",
};

// New texts for a rule that is already in the table under its new name. The row is changed in
// place, so its key and its dates stay as they are.
struct Poprawka {
    const char* funkcja;
    const char* TRESC;
    const char* WYRAZENIE;
    const char* ZAZNACZ;
};

const Poprawka kPoprawki[] = {
    {"F_D1P_3", "D1P;Planowana kwota przychodów ogółem musi być sumą:  D1P=D11P+D12P+D13P+D14P+D15+D16P",
     "D1P=D11P+D12P+D13P+D14P+D15+D16P", "D1P D11P D12P D13P D14P D15P D16P"},
    {"F_D1W_3", "D1W;Wykonana kwota przychodów ogółem musi być sumą:  D1W=D11W+D12W+D13W+D14W+D15+D16W",
     "D1W=D11W+D12W+D13W+D14W+D15+D16W", "D1W D11W D12W D13W D14W D15P D16W"},
};

// The table name is null because the loop that reads these rows names S_BLEDY itself. Dates and
// form number are not here either; the loop sets them.
const WierszReguly kFinansowanie[] = {
    {nullptr, "F", "EP", 1700, "F_EP_1", "EP", "EP=E1P+E2P+E3P+E4P+E5P", "EP E1P E2P E3P E4P E5P",
     "EP;Planowana kwota ogółem musi być sumą:  EP=E1P+E2P+E3P+E4P+E5P", "GMPWZ", true},
    {nullptr, "F", "EW", 1730, "F_EW_1", "EW", "EW=E1W+E2W+E3W+E4W+E5W", "EW E1W E2W E3W E4W E5W",
     "EW;Planowana kwota ogółem musi być sumą:  EW=E1W+E2W+E3W+E4W+E5W", "GMPWZ", true},
};

// Runs one statement; its failure is ignored.
template <typename Praca>
void Osobno(Praca praca)
{
    // An exception leaves the whole passed block, so later steps within the same block are skipped
    // while the next call of Osobno still runs. What must succeed or fail together therefore
    // belongs in one block, and what must not hold up the rest in another.
    try {
        praca();
    } catch (...) {
    }
}

QString Tabela()
{
    // The name goes into the SQL text through arg, because placeholders can bind values but not
    // table names.
    return db::Connection::sqlTableName(reguly::S_BLEDY);
}

// The first row of the rule in key order; an empty record when there is none.
QSqlRecord PierwszyWiersz(db::Connection* baza, const QString& typspr, const QString& funkcja, QVariantList* wartosci)
{
    // A rule may have several rows that differ in POLE or KOLEJN. The fixed order makes the choice
    // of the row repeatable from run to run.
    QSqlQuery q = baza->exec(
        QStringLiteral("SELECT * FROM %1 WHERE TYPSPR = ? AND FUNKCJA = ? ORDER BY POLE, KOLEJN").arg(Tabela()),
        {typspr, funkcja});
    // The callers test the result with isEmpty, and in that case wartosci has been left untouched.
    if (!q.next())
        return QSqlRecord();
    const QSqlRecord r = q.record();
    // Values are appended in column order, so the index of a column in the record is also its
    // index in the list. Both callers rely on this when they address values through Indeks.
    for (int i = 0; i < r.count(); ++i)
        wartosci->append(r.value(i));
    return r;
}

bool JestKlucz(db::Connection* baza, const QString& typspr, const QVariant& pole, const QVariant& kolejn,
               const QString& funkcja)
{
    // Only the four fields that identify a row are filled in: type, field, order number and
    // function name. The texts and dates of the new row play no part in the check.
    RegulaSlownika r;
    r.TYPSPR = typspr;
    r.POLE = pole.toString();
    r.KOLEJN = kolejn.toInt();
    r.FUNKCJA = funkcja;
    return reguly::JestWierszReguly(baza, reguly::S_BLEDY, r);
}

int Indeks(const QSqlRecord& r, const char* kolumna)
{
    return r.indexOf(QString::fromLatin1(kolumna));
}

bool Tak(const QVariant& v)
{
    // Flags are stored as text. "T", "t" and " T " count as true; everything else, including null
    // and an empty text, counts as false.
    return v.toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

} // namespace

void ZamknijRegule(db::Connection* baza, const QString& typspr, const QString& funkcja)
{
    // The closing has its own Osobno block, so when it fails, the callers below still go on to
    // create the successor.
    Osobno([&] { reguly::ZamknijRegule(baza, reguly::S_BLEDY, typspr, funkcja, kKoniecStarych); });
}

void KopiujRegule(db::Connection* baza, const QString& typspr, const QString& stara, const QString& nowa)
{
    // The old row is closed before it is read, so the values fetched below may already carry the
    // closing date. That is why DKON has to be set again for the copy.
    ZamknijRegule(baza, typspr, stara);
    Osobno([&] {
        QVariantList wartosci;
        const QSqlRecord r = PierwszyWiersz(baza, typspr, stara, &wartosci);
        if (r.isEmpty())
            return;
        // The copy keeps POLE and KOLEJN of the old row, so its key differs from the old one by
        // the name alone. If that key is there already, as after an earlier run, nothing is
        // inserted.
        if (JestKlucz(baza, typspr, wartosci.at(Indeks(r, "POLE")), wartosci.at(Indeks(r, "KOLEJN")), nowa))
            return;
        wartosci[Indeks(r, "FUNKCJA")] = nowa;
        wartosci[Indeks(r, "DPOCZ")] = kPoczatekNowych;
        wartosci[Indeks(r, "DKON")] = reguly::kOtwarta;
        QStringList kolumny, znaki;
        // The column list is built from the record that was read, so a column added to the table
        // is copied without a change here. Names, question marks and values all follow the same
        // order, which must be kept.
        for (int i = 0; i < r.count(); ++i) {
            kolumny << r.fieldName(i);
            znaki << QStringLiteral("?");
        }
        baza->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(Tabela(), kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
                   wartosci);
    });
}

void ZastapRegule(db::Connection* baza, const QString& typspr, const QString& stara, const QString& pole,
                  const QString& nowa, const QString& poleopis, const QString& tresc, const QString& wyrazenie,
                  const QString& zaznacz)
{
    // Closing comes first and stands apart from the insert. If the old rule has no row at all, the
    // block below returns early and no new definition is added, since there is nothing to take the
    // other columns from.
    ZamknijRegule(baza, typspr, stara);
    Osobno([&] {
        QVariantList w;
        const QSqlRecord r = PierwszyWiersz(baza, typspr, stara, &w);
        if (r.isEmpty())
            return;
        // Looks a value up by column name, so the order of columns in the table does not matter.
        auto z = [&](const char* kolumna) { return w.at(Indeks(r, kolumna)); };
        RegulaSlownika n;
        n.TYPSPR = typspr;
        n.POLE = pole;
        n.FUNKCJA = nowa;
        n.POLEOPIS = poleopis;
        n.TRESC = tresc;
        n.WYRAZENIE = wyrazenie;
        n.ZAZNACZ = zaznacz;
        // The order number is inherited and is part of the key. The check at the end therefore
        // asks for the new field and the new name together with the old number.
        n.KOLEJN = z("KOLEJN").toInt();
        n.SPRAWOZDAN = z("SPRAWOZDAN").toString();
        n.WARTOSC = Tak(z("WARTOSC"));
        n.LICZBA = Tak(z("LICZBA"));
        n.FORMULARZ = z("FORMULARZ").toString();
        n.ONLINE = Tak(z("ONLINE"));
        n.TYP = z("TYP").toString();
        n.DATA_MOD = z("DATA_MOD").toDate();
        n.PRZEKAZ = z("PRZEKAZ").toString();
        n.ZRODLO = z("ZRODLO").toString();
        n.S_UWAGI = z("S_UWAGI").toString();
        n.DPOCZ = kPoczatekNowych;
        n.DKON = reguly::kOtwarta;
        if (!reguly::JestWierszReguly(baza, reguly::S_BLEDY, n))
            reguly::WstawRegule(baza, reguly::S_BLEDY, n);
    });
}

bool KopiujReguly2018(KontekstAktualizacji& k)
{
    for (const Kopia& c : kKopie)
        KopiujRegule(k.DB_QV, kF, QString::fromLatin1(c.stara), QString::fromLatin1(c.nowa));
    return true;
}

bool ZastapReguly2018(KontekstAktualizacji& k)
{
    using reguly::Tekst;
    // The texts hold Polish letters outside Latin-1, so they go through Tekst and not through
    // fromLatin1, which the other steps use for plain ASCII names. The order of the table matters,
    // because one new name equals an old name listed earlier.
    for (const Zastapienie& z : kZastapienia)
        ZastapRegule(k.DB_QV, kF, Tekst(z.stara), Tekst(z.POLE), Tekst(z.nowa), Tekst(z.POLEOPIS), Tekst(z.TRESC),
                     Tekst(z.WYRAZENIE), Tekst(z.ZAZNACZ));
    return true;
}

bool ZamknijReguly2018(KontekstAktualizacji& k)
{
    for (const char* f : kZamkniete)
        ZamknijRegule(k.DB_QV, kF, QString::fromLatin1(f));
    return true;
}

bool ZamknijReguly404(KontekstAktualizacji& k)
{
    // KopiujReguly2018 ends the same two rules before it copies them. The closing date is the same
    // constant, so ending them once more leads to the same date.
    ZamknijRegule(k.DB_QV, kF, QStringLiteral("F_A2P"));
    ZamknijRegule(k.DB_QV, kF, QStringLiteral("F_A2W"));
    return true;
}

bool AktualizujReguleNDS2018(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    // These updates select by function name alone, without the report type. If the replacing step
    // has not added the row yet, no row matches and the statement changes nothing.
    for (const Poprawka& p : kPoprawki)
        Osobno([&] {
            baza->exec(QStringLiteral("UPDATE %1 SET TRESC = ?, WYRAZENIE = ?, ZAZNACZ = ? WHERE FUNKCJA = ?").arg(Tabela()),
                       {reguly::Tekst(p.TRESC), reguly::Tekst(p.WYRAZENIE), reguly::Tekst(p.ZAZNACZ),
                        QString::fromLatin1(p.funkcja)});
        });
    for (const char* f : {"F_A2P", "F_A2W"})
        Osobno([&] { reguly::UstawKoniec(baza, reguly::S_BLEDY, kKoniecStarych, QStringLiteral("FUNKCJA = ?"), {QString::fromLatin1(f)}); });
    // The name F_B1W_4 can stand for two rows at this point, the old rule and the one that took
    // over from F_B3W_1. POLEOPIS tells them apart, as the new one was written with B1W. DKON is
    // set open as well, because closing by name does not distinguish the two rows.
    Osobno([&] {
        baza->exec(QStringLiteral("UPDATE %1 SET FUNKCJA = ?, DKON = ? WHERE FUNKCJA = ? AND POLEOPIS = ?").arg(Tabela()),
                   {QStringLiteral("F_B1W_5"), reguly::kOtwarta, QStringLiteral("F_B1W_4"), QStringLiteral("B1W")});
    });
    for (const WierszReguly& w : kFinansowanie)
        Osobno([&] {
            // The fields below are set after Wczytaj, so that the values given here are the ones
            // that stand when the row is checked and inserted.
            RegulaSlownika r;
            r.Wczytaj(w);
            r.FORMULARZ = QStringLiteral("4");
            r.DATA_MOD = kPoczatekNowych;
            r.DPOCZ = kPoczatekNowych;
            r.S_UWAGI = QStringLiteral(" ");
            if (!reguly::JestWierszReguly(baza, reguly::S_BLEDY, r))
                reguly::WstawRegule(baza, reguly::S_BLEDY, r);
        });
    return true;
}
