/*
 * Opens the database that holds the buffer tables and brings those tables to a wanted set of
 * columns, adding what is missing and keeping the closing column last. The path to the file
 * depends on the kind of buffer, and on the server the main connection is lent instead. The
 * start's preparation walks the catalogue, makes absent tables and hands the others to the column
 * routine, which alters in place on the server and rebuilds the table in SQLite. A table that
 * fails is noted and reported at the end.
 */
#include "BuforStanowiska.h"

#include "schema/catalogue/Ddl.h"
#include "schema/ladder/KolacjaWbudowana.h"
#include "schema/ladder/PrzebudowaTabeli.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"
#include "core/data/dmMainQV.h"

#include "platform/db/connection/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

const QString kBufId = QStringLiteral("BUF_ID");

// Position of the name whatever its case, or -1; callers compare it with the size less one to
// learn whether a column stands last.
int Indeks(const QStringList& nazwy, const QString& nazwa)
{
    for (int i = 0; i < nazwy.size(); ++i)
        if (nazwy[i].compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString DefinicjaSerwera(const schema::Kolumna& k)
{
    QString d = k.nazwa + QLatin1Char(' ') + schema::TypKolumny(k, db::Engine::Firebird);
    if (!k.domyslna.isEmpty())
        d += QStringLiteral(" DEFAULT ") + k.domyslna;
    return d;
}

QStringList DodajNaSerwerze(db::Connection* baza, const QString& tabela, const QList<schema::Kolumna>& brakujace,
                            const QStringList& obecne)
{
    const QString t = tabela.toUpper();
    // The column that must stay last: BUF_ID, else the table's last column.
    QString ostatnia = Indeks(obecne, kBufId) >= 0 ? kBufId : obecne.value(obecne.size() - 1);
    QStringList dodane;
    for (const schema::Kolumna& k : brakujace) {
        baza->exec(QStringLiteral("ALTER TABLE %1 ADD %2").arg(t, DefinicjaSerwera(k)));
        dodane << k.nazwa;
        // A BUF_ID that was itself missing takes over as the closing column from the one chosen
        // above.
        if (k.nazwa.compare(kBufId, Qt::CaseInsensitive) == 0)
            ostatnia = kBufId;
    }
    // Counted after the additions. Firebird numbers positions from 1 and Indeks from 0: with five
    // columns and two added the count is 7, so the closing column must be at index 6, or else it
    // is moved to POSITION 7.
    const int liczba = baza->columns(t).size();
    if (!ostatnia.isEmpty() && Indeks(baza->columns(t), ostatnia) != liczba - 1)
        baza->exec(QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3").arg(t, ostatnia.toUpper()).arg(liczba));
    return dodane;
}

// SQLite's ADD COLUMN can only append, so the new order is first built as a list and the table is
// then rebuilt from it.
QStringList DodajWSqlite(db::Connection* baza, const QString& tabela, const QList<schema::Kolumna>& brakujace)
{
    QList<KolumnaSqlite> kolumny = KolumnyTabeliSqlite(baza, tabela);
    QStringList nazwy;
    for (const KolumnaSqlite& k : kolumny)
        nazwy << k.nazwa;
    int ostatnia = Indeks(nazwy, kBufId);
    if (ostatnia < 0)
        ostatnia = int(kolumny.size()) - 1;
    // The closing column is lifted out so that new ones go before it: A, B, BUF_ID with C added
    // becomes A, B, C, BUF_ID.
    KolumnaSqlite koniec;
    const bool maKoniec = ostatnia >= 0;
    if (maKoniec)
        koniec = kolumny.takeAt(ostatnia);
    QStringList dodane;
    bool bufIdNowe = false;
    KolumnaSqlite bufId;
    for (const schema::Kolumna& k : brakujace) {
        KolumnaSqlite n;
        n.nazwa = k.nazwa;
        n.typ = schema::TypKolumny(k, db::Engine::Sqlite);
        n.domyslna = k.domyslna;
        dodane << k.nazwa;
        if (k.nazwa.compare(kBufId, Qt::CaseInsensitive) == 0) {
            bufIdNowe = true;
            bufId = n;
        } else {
            kolumny << n;
        }
    }
    if (maKoniec)
        kolumny << koniec;
    // A new BUF_ID goes after even the former last column: A, B with C and BUF_ID added becomes A,
    // C, B, BUF_ID.
    if (bufIdNowe)
        kolumny << bufId;
    // Here ostatnia is still the index from before the change: a BUF_ID found at index 1 of four
    // columns forces a rebuild though nothing was added.
    if (!dodane.isEmpty() || (maKoniec && ostatnia != int(kolumny.size()) - 1))
        PrzebudujTabeleSqlite(baza, tabela, kolumny);
    return dodane;
}

void UtworzTabele(db::Connection* baza, const schema::Tabela& t)
{
    db::Transaction transakcja(baza);
    for (const QString& s : schema::DdlTabeli(t, baza->engine())) {
        // A server generator outlives a dropped table: the one left is used again.
        if (baza->isServer() && s.startsWith(QLatin1String("CREATE GENERATOR "))) {
            // The prefix "CREATE GENERATOR " is 17 characters long, so the rest is the name, in
            // upper case as Firebird stores unquoted names.
            QSqlQuery jest = baza->exec(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                                        {s.mid(17).trimmed().toUpper()});
            if (jest.next() && jest.value(0).toInt() > 0)
                continue;
        }
        baza->exec(s);
    }
    // Reached only when every statement of the table went through, so a table is not committed
    // without its other objects.
    transakcja.commit();
}

} // namespace

RodzajBufora RodzajBuforaTabeli(const QString& tabela)
{
    // Every name without the BUF_QV prefix counts as Wspolny, even one that is no buffer table.
    return tabela.startsWith(QLatin1String("BUF_QV"), Qt::CaseInsensitive) ? RodzajBufora::Wlasny : RodzajBufora::Wspolny;
}

QString PlikBufora(const KontekstAktualizacji& k, RodzajBufora rodzaj)
{
    const QString folder = rodzaj == RodzajBufora::Wlasny ? k.PathBufor : k.PathBuforIni;
    if (folder.trimmed().isEmpty())
        return {};
    return QDir(folder).filePath(TdtmMainQV::NazwaPlikuBufora());
}

PolaczenieBufora::PolaczenieBufora(const KontekstAktualizacji& k, RodzajBufora rodzaj, bool utworz)
{
    // The server connection is only borrowed: m_wlasne stays empty, so the destructor leaves DB_QV
    // open.
    if (k.JestInterbase) {
        m_baza = k.DB_QV;
        return;
    }
    const QString plik = PlikBufora(k, rodzaj);
    if (plik.isEmpty())
        return;
    const QFileInfo info(plik);
    // Nothing is made in a folder that is not there (another computer's, or a mistyped one).
    if (!info.exists() && (!utworz || !info.dir().exists()))
        return;
    m_wlasne = std::make_unique<db::Connection>(QStringLiteral("BUFOR"));
    m_wlasne->openSqlite(plik);
    m_baza = m_wlasne.get();
}

// Defined here because unique_ptr needs the complete db::Connection to delete it, and the header
// only names that type.
PolaczenieBufora::~PolaczenieBufora() = default;

QStringList DodajKolumnyBufora(db::Connection* baza, const QString& tabela, const QList<schema::Kolumna>& kolumny)
{
    if (!baza->hasTable(tabela))
        return {};
    const QStringList obecne = baza->columns(tabela);
    QList<schema::Kolumna> brakujace;
    for (const schema::Kolumna& k : kolumny)
        if (Indeks(obecne, k.nazwa) < 0)
            brakujace << k;
    // A misplaced BUF_ID is put right even when no column is missing; the returned list is then
    // empty although the table changed.
    const bool bufIdNieOstatni = Indeks(obecne, kBufId) >= 0 && Indeks(obecne, kBufId) != obecne.size() - 1;
    if (brakujace.isEmpty() && !bufIdNieOstatni)
        return {};
    return baza->isServer() ? DodajNaSerwerze(baza, tabela, brakujace, obecne) : DodajWSqlite(baza, tabela, brakujace);
}

schema::Kolumna KolumnaKatalogu(const QString& tabela, const QString& kolumna, schema::Typ typ, int rozmiar)
{
    if (const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela))
        if (const schema::Kolumna* k = t->kolumna(kolumna))
            return *k;
    schema::Kolumna k;
    k.nazwa = kolumna;
    k.typ = typ;
    k.rozmiar = rozmiar;
    return k;
}

void PrzygotujBufor(KontekstAktualizacji& k)
{
    QStringList nieudane;
    try {
        PolaczenieBufora bufor(k, RodzajBufora::Wlasny, true);
        db::Connection* baza = bufor.Baza();
        if (!baza)
            return;
        // A buffer file an older program made declares the program's own collation, which no other
        // SQLite tool knows: it is brought to the built-in one first, its reports kept.
        if (!baza->isServer())
            ZamienKolacjeNaWbudowana(baza);
        // The loop takes every BUF_ table, not only the BUF_QV ones, so the workstation's own file
        // gets the sibling's tables as well.
        for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele()) {
            if (!t.nazwa.startsWith(QLatin1String("BUF_"), Qt::CaseInsensitive))
                continue;
            try {
                if (!baza->hasTable(t.nazwa))
                    UtworzTabele(baza, t);
                else
                    DodajKolumnyBufora(baza, t.nazwa, t.kolumny);
            } catch (const db::Error&) {
                // One table held by another program does not keep the others back.
                nieudane << t.nazwa;
            }
        }
    } catch (...) {
        // Comes here when the file cannot be opened, the collation change fails or a table throws
        // something other than db::Error; the tables not yet reached are left as they are.
        ZglosBladKroku(QStringLiteral("TdtmMainQV.PrzygotujBufor"),
                       QStringLiteral("Nie przygotowano bufora stanowiska."), PlikBufora(k, RodzajBufora::Wlasny));
        return;
    }
    if (!nieudane.isEmpty())
        ZglosBladKroku(QStringLiteral("TdtmMainQV.PrzygotujBufor"),
                       QStringLiteral("Nie uzupełniono tabel bufora stanowiska."), nieudane.join(QStringLiteral(", ")));
}
