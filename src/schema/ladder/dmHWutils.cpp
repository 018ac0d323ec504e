/*
 * Adds columns to SQLite tables at chosen positions and puts value checks on existing columns.
 * Both operations reopen a closed connection if they can, read the present columns, change that
 * list and have the table rebuilt from it; only columns that all land behind the old ones are
 * added without a rebuild. DodajPolaPdx passes its failures on as exceptions, while
 * UstawWarunekPolaPdx swallows a failed rebuild.
 */
#include "dmHWutils.h"

#include "PrzebudowaTabeli.h"
#include "PrzerwanieAktualizacji.h"

#include "platform/db/connection/Connection.h"
#include "schema/catalogue/Ddl.h"

namespace {
bool g_modul = false;
}

bool UtworzModulHWutils()
{
    g_modul = true;
    return true;
}

bool ZwolnijModulHWutils()
{
    g_modul = false;
    return true;
}

// Does nothing for a null connection or one without a file path, so callers still have to test
// isOpen() afterwards.
void PolaczBazeDanych(db::Connection* baza)
{
    if (baza && !baza->isOpen() && !baza->filePath().isEmpty())
        baza->openSqlite(baza->filePath());
}

// The size matters for text only: fldZSTRING with rozmiar 10 gives VARCHAR(10). An unlisted type
// throws, and DodajPolaPdx asks for the type before it touches the table.
QString TypSqlitePolaPdx(const OpisPolaPdx& opis)
{
    switch (opis.typ) {
    case fldZSTRING: return QStringLiteral("VARCHAR(%1)").arg(opis.rozmiar);
    case fldINT16: return QStringLiteral("SMALLINT");
    case fldINT32: return QStringLiteral("INTEGER");
    case fldFLOAT: return QStringLiteral("DOUBLE");
    default: throw db::Error(QStringLiteral("Nieznany typ pola %1").arg(opis.typ));
    }
}

// With columns A, B, C and a new X at position 2 there are 4 places; X takes index 1 and the
// result is A, X, B, C through a rebuild. At position 4, X would simply be appended.
void DodajPolaPdx(const QString& tabela, db::Connection* baza, const QList<OpisPolaPdx>& pola, const QList<int>& pozycje)
{
    PolaczBazeDanych(baza);
    if (!baza || !baza->isOpen())
        throw db::Error(QStringLiteral("Przed wykonaniem operacji należy otworzyć tabelę"));
    QList<KolumnaSqlite> kolumny = KolumnyTabeliSqlite(baza, tabela);
    // An empty column list is how a missing table shows itself.
    if (kolumny.isEmpty())
        throw db::Error(QStringLiteral("Tabela %1 nie istnieje.").arg(tabela));
    const int wszystkie = int(kolumny.size() + pola.size());
    // Each new field takes its place among all fields of the new table; the old ones fill the rest
    // in their order.
    QList<KolumnaSqlite> nowe(wszystkie);
    QList<bool> zajete(wszystkie, false);
    for (int i = 0; i < pola.size(); ++i) {
        // A field without a given position goes to the last place. Position 0, one past the end or
        // one already taken is refused.
        const int p = pozycje.value(i, wszystkie) - 1;
        if (p < 0 || p >= wszystkie || zajete[p])
            throw db::Error(QStringLiteral("Niepoprawna pozycja pola %1 w tabeli %2").arg(pola[i].nazwa, tabela));
        for (const KolumnaSqlite& k : kolumny)
            if (k.nazwa.compare(pola[i].nazwa, Qt::CaseInsensitive) == 0)
                throw db::Error(QStringLiteral("Pole %1 już istnieje w tabeli %2").arg(pola[i].nazwa, tabela));
        KolumnaSqlite k;
        k.nazwa = pola[i].nazwa;
        k.typ = TypSqlitePolaPdx(pola[i]);
        nowe[p] = k;
        zajete[p] = true;
    }
    // The new fields hold distinct places, so exactly as many stay free as there are old columns
    // and stara cannot run past them.
    int stara = 0;
    for (int p = 0; p < wszystkie; ++p)
        if (!zajete[p])
            nowe[p] = kolumny[stara++];
    // A field appended at the end needs no rebuild.
    bool naKoncu = true;
    // ALTER TABLE in SQLite can only append, so this way is open only if each new position lies
    // behind the old columns.
    for (int i = 0; i < pola.size(); ++i)
        naKoncu = naKoncu && pozycje.value(i) > int(kolumny.size());
    if (naKoncu) {
        // All the fields or none: a start killed in between would find the first one there and add
        // none of the others.
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        for (int p = int(kolumny.size()); p < wszystkie; ++p) {
            baza->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3%4")
                           .arg(db::Connection::sqlTableName(tabela), nowe[p].nazwa, nowe[p].typ,
                                nowe[p].typ.startsWith(QLatin1String("VARCHAR")) ? schema::kKolacjaTekstuSqlite : QString()));
            PunktPrzerwaniaAktualizacji();
        }
        transakcja.commit();
        return;
    }
    PrzebudujTabeleSqlite(baza, tabela, nowe);
}

void UstawWarunekPolaPdx(const QString& tabela, db::Connection* baza, const QString& pole, const int* minimum,
                         const int* maksimum, const int* domyslna, bool wymagane)
{
    PolaczBazeDanych(baza);
    if (!baza || !baza->isOpen())
        throw db::Error(QStringLiteral("Przed wykonaniem operacji należy otworzyć tabelę"));
    QList<KolumnaSqlite> kolumny = KolumnyTabeliSqlite(baza, tabela);
    // Points into kolumny, so what is set through it reaches the list handed to the rebuild.
    KolumnaSqlite* cel = nullptr;
    for (KolumnaSqlite& k : kolumny)
        if (k.nazwa.compare(pole, Qt::CaseInsensitive) == 0)
            cel = &k;
    if (!cel)
        throw db::Error(QStringLiteral("Pole %1 nie istnieje w tabeli %2").arg(pole, tabela));
    // A minimum of 0 and a maximum of 100 on field F give (F IS NULL OR F >= 0) AND (F IS NULL OR
    // F <= 100). An empty value passes the check.
    QStringList warunki;
    if (minimum)
        warunki << QStringLiteral("%1 IS NULL OR %1 >= %2").arg(cel->nazwa).arg(*minimum);
    if (maksimum)
        warunki << QStringLiteral("%1 IS NULL OR %1 <= %2").arg(cel->nazwa).arg(*maksimum);
    if (domyslna)
        cel->domyslna = QString::number(*domyslna);
    // The requirement can be added here but not taken away.
    cel->wymagana = cel->wymagana || wymagane;
    // AND binds tighter than OR, so without the brackets the joined condition would mean something
    // else.
    for (QString& w : warunki)
        w = QLatin1Char('(') + w + QLatin1Char(')');
    if (!warunki.isEmpty())
        cel->warunek = warunki.join(QStringLiteral(" AND "));
    try {
        PrzebudujTabeleSqlite(baza, tabela, kolumny);
    } catch (...) {
        // The field stays without the check.
    }
}
