/*
 * Reads and writes the users, their rights and their two work lists through one database
 * connection. Changes to stored data, and ticks on the lists, pass WymagajZapisu first and throw
 * Exception when the module is read-only; reads work either way. Table and column names that
 * differ between the server and the local engine are chosen on each call from isServer. The unit
 * and report-type lists are the only data held in memory: WczytajListy loads them for one user,
 * UstawJednostke and UstawTyp change ticks, and ZapiszListy writes them back for that same user.
 * Writes of several statements share one transaction.
 */
#include "dmUser.h"

#include "IdentyfikatorUzytkownika.h"
#include "Uprawnienia.h"
#include "core/errors/Wyjatki.h"

#include "platform/db/connection/Connection.h"
#include "platform/text/PolishText.h"

#include <QSet>

#include <algorithm>

namespace {

// These texts are stored in the database and compared exactly, case included: the first two are
// group names in RIGHTS and RIGHPAT, the last two are values of Val1. Changing one would cut the
// code off from the rows already saved.
const QString kGrupaUprawnien = QStringLiteral("Uprawnienia");
const QString kSprawozdania = QStringLiteral("Sprawozdania");
const QString kPrawoTak = QStringLiteral("Tak");
const QString kPrawoNie = QStringLiteral("Nie");

// First column of the first row. A missing row, a NULL and an empty text all come back as an empty
// string, so callers cannot tell them apart.
QString Wartosc(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    QSqlQuery q = baza->exec(sql, wartosci);
    return q.next() ? q.value(0).toString() : QString();
}

// Expects a SELECT COUNT(*): the test is on the number in the first column, not on whether a row
// came back, since a count always returns one row.
bool Istnieje(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    QSqlQuery q = baza->exec(sql, wartosci);
    return q.next() && q.value(0).toInt() > 0;
}

// A key violation of the engine, told apart from other failures by its message.
bool NaruszenieKlucza(const db::Error& e)
{
    // The message is lowered because the fragments searched for are in lower case.
    const QString t = e.message().toLower();
    return t.contains(QLatin1String("unique")) || t.contains(QLatin1String("primary key")) ||
           t.contains(QLatin1String("duplicate"));
}

// The operator recorded on a saved row: the signed-in user; the row's own user when nobody is.
QString Operator(const QString& userId)
{
    // The fallback matters for a user added while nobody is signed in: the new row then names
    // itself as its operator.
    const QString op = CurrentUserID();
    return op.isEmpty() ? userId : op;
}

} // namespace

TdtmUser::TdtmUser(db::Connection* baza, QObject* parent) : QObject(parent), m_baza(baza) {}
TdtmUser::~TdtmUser() = default;

// m_doZapisu starts as false, so a module refuses changes until UstawDoZapisu(true) is called.
void TdtmUser::WymagajZapisu() const
{
    if (!m_doZapisu)
        throw Exception(QStringLiteral("Zmiany użytkowników i uprawnień może wprowadzać tylko Administrator"));
}

// Uzytkownicy reads these columns by position, so their order here must match the indexes there:
// UserID is 0 and LOGIN is 11. USER is a reserved word in SQL, hence the quotes around the local
// column name.
QString TdtmUser::SqlUzytkownicy() const
{
    const bool s = m_baza->isServer();
    return QStringLiteral("SELECT UserID, %1, Rights, %2, Contact, Operator, Ptype, Pas, Note, Imie, Nazwisko, LOGIN FROM %3")
        .arg(s ? QStringLiteral("USER_") : QStringLiteral("\"User\""), s ? QStringLiteral("POSITION_") : QStringLiteral("Position"),
             TabelaUzytkownikow(s));
}

QList<DaneUzytkownika> TdtmUser::Uzytkownicy() const
{
    QList<DaneUzytkownika> wynik;
    QSqlQuery q = m_baza->exec(SqlUzytkownicy() + QStringLiteral(" ORDER BY UserID"));
    while (q.next()) {
        DaneUzytkownika d;
        d.UserID = q.value(0).toString();
        d.User = q.value(1).toString();
        d.Rights = q.value(2).toString();
        d.Position = q.value(3).toString();
        d.Contact = q.value(4).toString();
        d.Operator = q.value(5).toString();
        d.Ptype = q.value(6).toInt();
        d.Pas = q.value(7).toString();
        d.Note = q.value(8).toString();
        d.Imie = q.value(9).toString();
        d.Nazwisko = q.value(10).toString();
        d.LOGIN = q.value(11).toString();
        wynik << d;
    }
    return wynik;
}

// Scans the full list from Uzytkownicy, so each call reads the whole table. The match is
// case-sensitive. dane may be null when only existence matters, and it is left untouched when the
// result is false.
bool TdtmUser::Uzytkownik(const QString& userId, DaneUzytkownika* dane) const
{
    for (const DaneUzytkownika& d : Uzytkownicy())
        if (d.UserID == userId) {
            if (dane)
                *dane = d;
            return true;
        }
    return false;
}

// The lack of a password is judged by Ptype alone, with NULL counted as 0; the stored hash is not
// looked at. ZapiszHaslo keeps the two columns in step.
QStringList TdtmUser::AdministratorzyBezHasla() const
{
    QStringList wynik;
    QSqlQuery q = m_baza->exec(QStringLiteral("SELECT u.LOGIN FROM %1 u JOIN RIGHTS r ON r.UserID = u.UserID "
                                              "WHERE r.Grupa = ? AND r.Opcja = ? AND r.Val1 = ? AND "
                                              "(u.Ptype IS NULL OR u.Ptype = 0) ORDER BY u.LOGIN")
                                   .arg(TabelaUzytkownikow(m_baza->isServer())),
                               {kGrupaUprawnien, QStringLiteral("Administrator"), kPrawoTak});
    while (q.next())
        wynik << q.value(0).toString();
    return wynik;
}

// Of dane only the login, names, position, contact and note are used. The identifier is generated,
// and Rights, Ptype, Pas and Operator are set here whatever dane holds, so a password needs a
// later ZapiszHaslo with the returned identifier.
QString TdtmUser::DodajUzytkownika(DaneUzytkownika dane)
{
    WymagajZapisu();
    const QString tabela = TabelaUzytkownikow(m_baza->isServer());
    const QString brak = QStringLiteral("Użytkownik musi mieć identyfikator");
    // Trimming comes before both checks, so a login of spaces counts as empty and " jan " is
    // compared and stored as "jan". Only the value passed to the generator is put in upper case;
    // LOGIN keeps its typed case.
    dane.LOGIN = dane.LOGIN.trimmed();
    if (dane.LOGIN.isEmpty())
        throw Exception(brak);
    if (Istnieje(m_baza, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LOGIN = ?").arg(tabela), {dane.LOGIN}))
        throw Exception(QStringLiteral("Identyfikator już istnieje"));
    // Identifiers are kept in upper case, as the users dialog shows them.
    const QString id = GenerujIdentyfikatorUzytkownika(m_baza, dane.LOGIN.toUpper());
    if (id.isEmpty())
        throw Exception(brak);
    const QString op = Operator(id);
    const bool s = m_baza->isServer();
    // The transaction spans the user row and the copied rights, so the commit at the end covers
    // both together.
    db::Transaction transakcja(m_baza);
    try {
        m_baza->exec(QStringLiteral("INSERT INTO %1 (UserID, %2, Rights, %3, Contact, Operator, Ptype, Pas, Note, Imie, Nazwisko, LOGIN) "
                                    "VALUES (?, ?, 'U', ?, ?, ?, 0, NULL, ?, ?, ?, ?)")
                         .arg(tabela, s ? QStringLiteral("USER_") : QStringLiteral("\"User\""),
                              s ? QStringLiteral("POSITION_") : QStringLiteral("Position")),
                     {id, dane.User, dane.Position, dane.Contact, op, dane.Note, dane.Imie, dane.Nazwisko, dane.LOGIN});
    } catch (const db::Error& e) {
        // The count above cannot see a row inserted by another connection after it ran, so a key
        // violation is still possible here. It becomes a message for the user; any other database
        // error goes on unchanged.
        if (NaruszenieKlucza(e))
            throw Exception(QStringLiteral("Wprowadzony identyfikator użytkownika już istnieje w systemie."));
        throw;
    }
    // The pattern's rights the user lacks (rows left by an earlier user of the identifier stay).
    QList<QStringList> wzor;
    QSqlQuery q = m_baza->exec(QStringLiteral("SELECT Modul, Opcja, Val1 FROM RIGHPAT"));
    while (q.next())
        wzor << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    // The pattern is read completely and its query finished before the loop runs other statements
    // on the same connection.
    q.finish();
    for (const QStringList& w : wzor)
        if (!Istnieje(m_baza, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE UserID = ? AND Grupa = ? AND Opcja = ?"), {id, w[0], w[1]}))
            m_baza->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES (?, ?, ?, ?, ?)"),
                         {id, w[0], w[1], w[2], op});
    transakcja.commit();
    return id;
}

// Rights, Ptype, Pas and LOGIN in dane are ignored, so saving details from a structure read
// earlier cannot undo a password change made since.
void TdtmUser::ZapiszUzytkownika(const DaneUzytkownika& dane)
{
    WymagajZapisu();
    const bool s = m_baza->isServer();
    m_baza->exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, Contact = ?, Note = ?, Imie = ?, Nazwisko = ?, Operator = ? WHERE UserID = ?")
                     .arg(TabelaUzytkownikow(s), s ? QStringLiteral("USER_") : QStringLiteral("\"User\""),
                          s ? QStringLiteral("POSITION_") : QStringLiteral("Position")),
                 {dane.User, dane.Position, dane.Contact, dane.Note, dane.Imie, dane.Nazwisko, Operator(dane.UserID), dane.UserID});
}

// Identifiers are compared without regard to case, so "ADM1" and "adm1" are the same person here.
// UsunUzytkownika calls this again itself, so a caller may use it early, for example before asking
// for confirmation.
void TdtmUser::SprawdzUsuniecie(const QString& userId) const
{
    WymagajZapisu();
    if (userId.compare(CurrentUserID(), Qt::CaseInsensitive) == 0)
        throw Exception(QStringLiteral("Użytkownik nie może skasować samego siebie"));
}

void TdtmUser::UsunUzytkownika(const QString& userId)
{
    SprawdzUsuniecie(userId);
    // The unit list goes too: a new user given the freed identifier must not inherit it.
    db::Transaction transakcja(m_baza);
    m_baza->exec(QStringLiteral("DELETE FROM RIGHTS WHERE UserID = ?"), {userId});
    m_baza->exec(QStringLiteral("DELETE FROM RIGHTQV WHERE USERID = ?"), {userId});
    m_baza->exec(QStringLiteral("DELETE FROM %1 WHERE UserID = ?").arg(TabelaUzytkownikow(m_baza->isServer())), {userId});
    transakcja.commit();
    // Lists loaded for the deleted user are dropped. With m_uzytkownikList empty, a later
    // ZapiszListy returns at once instead of inserting rights for a user who is gone.
    if (m_uzytkownikList == userId) {
        m_uzytkownikList.clear();
        m_jednostki.clear();
        m_typy.clear();
        m_zmienione = false;
    }
}

// Ptype and Pas change together: an empty skrot stores 0 and NULL, any other stores 1 and the text
// as given. The hashing is the caller's work.
void TdtmUser::ZapiszHaslo(const QString& userId, const QString& skrot)
{
    WymagajZapisu();
    m_baza->exec(QStringLiteral("UPDATE %1 SET Ptype = ?, Pas = ?, Operator = ? WHERE UserID = ?").arg(TabelaUzytkownikow(m_baza->isServer())),
                 {skrot.isEmpty() ? 0 : 1, skrot.isEmpty() ? QVariant() : QVariant(skrot), Operator(userId), userId});
}

QList<PrawoUzytkownika> TdtmUser::Prawa(const QString& userId) const
{
    QList<PrawoUzytkownika> wynik;
    QSqlQuery q = m_baza->exec(QStringLiteral("SELECT Opcja, Val1 FROM RIGHTS WHERE UserID = ? AND Grupa = ? ORDER BY Opcja"),
                               {userId, kGrupaUprawnien});
    while (q.next())
        wynik << PrawoUzytkownika{q.value(0).toString(), q.value(1).toString()};
    return wynik;
}

QString TdtmUser::PrzelaczPrawo(const QString& userId, const QString& opcja)
{
    // The check on the user's own "Administrator" right ignores case in both the identifier and
    // the option, and it refuses the change in either direction.
    WymagajZapisu();
    if (userId.compare(CurrentUserID(), Qt::CaseInsensitive) == 0 && opcja.toUpper() == QLatin1String("ADMINISTRATOR"))
        throw Exception(QStringLiteral("Uprawnienia Administratora może odebrać tylko inny Administrator"));
    const QString teraz = Wartosc(m_baza, QStringLiteral("SELECT Val1 FROM RIGHTS WHERE UserID = ? AND Grupa = ? AND Opcja = ?"),
                                  {userId, kGrupaUprawnien, opcja});
    // Only an exact "Tak" turns into "Nie"; "Nie", an empty value or any other text turns into
    // "Tak".
    const QString nowe = teraz == kPrawoTak ? kPrawoNie : kPrawoTak;
    const QString op = Operator(userId);
    // The right and those that depend on it change in one transaction. The dependent updates match
    // only rows holding "Tak", so a row already at "Nie" keeps its recorded operator. Switching
    // "Wszystkie QV" on again does not bring the dependent rights back.
    db::Transaction transakcja(m_baza);
    m_baza->exec(QStringLiteral("UPDATE RIGHTS SET Val1 = ?, Operator = ? WHERE UserID = ? AND Grupa = ? AND Opcja = ?"),
                 {nowe, op, userId, kGrupaUprawnien, opcja});
    // Without all units a user cannot sign in to the office, send or load for all of them.
    if (opcja == QLatin1String("Wszystkie QV") && nowe == kPrawoNie)
        for (const char* zalezne : {"Logowanie w VEK", "Wysyłka", "Wczytywanie danych"})
            m_baza->exec(QStringLiteral("UPDATE RIGHTS SET Val1 = ?, Operator = ? WHERE UserID = ? AND Grupa = ? AND Opcja = ? AND Val1 = ?"),
                         {kPrawoNie, op, userId, kGrupaUprawnien, QString::fromUtf8(zalezne), kPrawoTak});
    transakcja.commit();
    return nowe;
}

// A user with no "Wszystkie QV" row gets an empty value, which differs from "Tak", so the unit
// list is open for choosing.
bool TdtmUser::ListaJednostekWlaczona(const QString& userId) const
{
    return Wartosc(m_baza, QStringLiteral("SELECT Val1 FROM RIGHTS WHERE UserID = ? AND Grupa = ? AND Opcja = ?"),
                   {userId, kGrupaUprawnien, QStringLiteral("Wszystkie QV")}) != kPrawoTak;
}

bool TdtmUser::ListaTypowWlaczona(const QString& userId) const
{
    return Wartosc(m_baza, QStringLiteral("SELECT Val1 FROM RIGHTS WHERE UserID = ? AND Grupa = ? AND Opcja = ?"),
                   {userId, kGrupaUprawnien, QStringLiteral("Wszystkie sprawozdania")}) != kPrawoTak;
}

// Loading replaces both lists and clears the changed mark, so ticks not yet written by ZapiszListy
// are lost. Row numbers handed to UstawJednostke and UstawTyp refer to the order produced here.
void TdtmUser::WczytajListy(const QString& userId, int porzadek)
{
    m_uzytkownikList = userId;
    m_jednostki.clear();
    m_typy.clear();
    m_zmienione = false;

    // The granted units are collected first, so that each unit row gets its tick from a set lookup
    // instead of a query of its own.
    QSet<int> przyznane;
    QSqlQuery r = m_baza->exec(QStringLiteral("SELECT ID_QV FROM RIGHTQV WHERE USERID = ?"), {userId});
    while (r.next())
        przyznane.insert(r.value(0).toInt());
    r.finish();
    // One row per unit: a unit's register rows differ only in their history, the latest names it.
    QSqlQuery q = m_baza->exec(QStringLiteral("SELECT ID_QV, URZAD FROM QVDOP ORDER BY ID_QV, HISTORIA"));
    while (q.next()) {
        // Comparing with the last entry alone is enough because the query sorts by ID_QV, which
        // puts the rows of one unit next to each other. Rows 5, 5, 7 give two entries.
        const int id = q.value(0).toInt();
        if (!m_jednostki.isEmpty() && m_jednostki.last().ID_QV == id)
            m_jednostki.last().Nazwa = q.value(1).toString();
        else
            m_jednostki << JednostkaUzytkownika{id, q.value(1).toString(), przyznane.contains(id)};
    }
    q.finish();
    // The sort is stable, so units whose names compare equal stay in identifier order. Any
    // porzadek other than 1 keeps the order of the query.
    if (porzadek == 1)
        std::stable_sort(m_jednostki.begin(), m_jednostki.end(),
                         [](const JednostkaUzytkownika& a, const JednostkaUzytkownika& b) {
                             return text::compareCollated(a.Nazwa, b.Nazwa) < 0;
                         });

    // The user and group conditions stand in the LEFT JOIN, not in WHERE, so a report type the
    // user has no right to still appears, with a NULL Val1 that reads as unticked. The user is the
    // first parameter because its mark comes first in the text.
    QSqlQuery t = m_baza->exec(QStringLiteral("SELECT p.Opcja, t.NAZWA, r.Val1 FROM RIGHPAT p JOIN S_TYPSPR t ON t.TYPSPR = p.Opcja "
                                              "LEFT JOIN RIGHTS r ON r.UserID = ? AND r.Grupa = p.Modul AND r.Opcja = p.Opcja "
                                              "WHERE p.Modul = ? ORDER BY p.Opcja"),
                               {userId, kSprawozdania});
    while (t.next())
        m_typy << TypUzytkownika{t.value(0).toString(), t.value(1).toString(), t.value(2).toString() == kPrawoTak};
}

// Sets a row's tick; a change marks the lists as changed.
template <typename Wiersz>
static bool UstawEdycje(QList<Wiersz>& lista, int wiersz, bool edycja)
{
    // A row outside the list or a tick that already has the wanted value changes nothing and
    // returns false.
    if (wiersz < 0 || wiersz >= lista.size() || lista[wiersz].Edycja == edycja)
        return false;
    lista[wiersz].Edycja = edycja;
    return true;
}

void TdtmUser::UstawJednostke(int wiersz, bool edycja)
{
    WymagajZapisu();
    // The mark is only ever added to here: ticking a row and then unticking it leaves the lists
    // marked as changed, and the save writes the same contents again.
    m_zmienione |= UstawEdycje(m_jednostki, wiersz, edycja);
}

void TdtmUser::UstawTyp(int wiersz, bool edycja)
{
    WymagajZapisu();
    m_zmienione |= UstawEdycje(m_typy, wiersz, edycja);
}

void TdtmUser::ZapiszListy()
{
    // This return comes before the write check, so calling the method with nothing changed does
    // not throw, even in a read-only module.
    if (!m_zmienione || m_uzytkownikList.isEmpty())
        return;
    WymagajZapisu();
    const QString op = Operator(m_uzytkownikList);
    db::Transaction transakcja(m_baza);
    // Each listed row is deleted and inserted again only if ticked, so repeated saves leave no
    // duplicates. Rights to units that are not in the list stay as they are.
    for (const JednostkaUzytkownika& j : m_jednostki) {
        m_baza->exec(QStringLiteral("DELETE FROM RIGHTQV WHERE USERID = ? AND ID_QV = ?"), {m_uzytkownikList, j.ID_QV});
        if (j.Edycja)
            m_baza->exec(QStringLiteral("INSERT INTO RIGHTQV (USERID, ID_QV) VALUES (?, ?)"), {m_uzytkownikList, j.ID_QV});
    }
    // An unticked type is stored as a missing row, not as "Nie"; WczytajListy reads both as
    // unticked. The group in the condition keeps function rights out of the delete.
    for (const TypUzytkownika& t : m_typy) {
        m_baza->exec(QStringLiteral("DELETE FROM RIGHTS WHERE UserID = ? AND Opcja = ? AND Grupa = ?"), {m_uzytkownikList, t.Typ, kSprawozdania});
        if (t.Edycja)
            m_baza->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES (?, ?, ?, ?, ?)"),
                         {m_uzytkownikList, kSprawozdania, t.Typ, kPrawoTak, op});
    }
    transakcja.commit();
    // Cleared only after the commit: if a statement throws, the lists stay marked and the save can
    // be tried again.
    m_zmienione = false;
}
