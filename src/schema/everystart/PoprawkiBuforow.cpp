/*
 * Adds lacking columns and the headers' unique index to a workstation's embedded buffer files, and
 * on the server frees one buffer column of its trigger and default. The public corrections split
 * on k.JestInterbase, so each does its work in one mode and returns at once in the other. The
 * embedded ones open a buffer through PolaczenieBufora, pass over a missing connection or table,
 * and leave it to DodajKolumnyBufora to add what is absent. ZapewnijIndeks works on a connection
 * its caller already holds and lets db::Error out, which CzastWPliku absorbs.
 */
#include "PoprawkiBuforow.h"

#include "BuforStanowiska.h"
#include "PomocnikiKazdegoStartu.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>

#include <set>

using namespace naprawy;

namespace {

const QString kRutynaIDU = QStringLiteral("uUpgradeDATA.BUF_QVUWAGI_pole_IDU_bez_default_PoprawkaIB");

// Turns an exception of any type into a reported error and false, so that the caller can stop its
// chain of ALTER statements at the first one that fails.
bool WykonajZgloszony(db::Connection* baza, const QString& sql, const QString& opis)
{
    try {
        baza->exec(sql);
        return true;
    } catch (...) {
        ZglosBlad(kRutynaIDU, QString(), false, opis, true);
        return false;
    }
}

// Upper-cased and unordered, so two column lists compare equal whatever their order or letter
// case.
std::set<QString> Zbior(const QStringList& l)
{
    std::set<QString> s;
    for (const QString& x : l)
        s.insert(x.toUpper());
    return s;
}

// CZAST and the unique header index of one buffer file's header and current-version tables.
void CzastWPliku(KontekstAktualizacji& k, RodzajBufora rodzaj, const QString& naglowki, const QString& aktualne,
                 const QString& indeks, const QStringList& kolumnyIndeksu)
{
    PolaczenieBufora bufor(k, rodzaj);
    db::Connection* baza = bufor.Baza();
    if (!baza)
        return;
    const schema::Kolumna czast = KolumnaKatalogu(naglowki, QStringLiteral("CZAST"), schema::Typ::Integer);
    for (const QString& t : {aktualne, naglowki}) {
        // Each table has its own try: a failure on the current versions does not keep the headers
        // from getting the column.
        try {
            DodajKolumnyBufora(baza, t, {czast});
        } catch (const db::Error&) {
        }
    }
    // This must come before the index: SQLite treats NULLs in a unique index as distinct, so
    // headers with a NULL CZAST would escape the uniqueness check.
    for (const QString& t : {naglowki, aktualne})
        WykonajPomijajac(baza, QStringLiteral("UPDATE %1 SET CZAST = 0 WHERE CZAST IS NULL").arg(t));
    try {
        if (baza->hasTable(naglowki))
            ZapewnijIndeks(baza, naglowki, indeks, kolumnyIndeksu, true, {QStringLiteral("RokOkrVEKTyp")});
    } catch (const db::Error&) {
        // Duplicate buffered headers: the index waits for the next start.
    }
}

// The columns of one buffer table that it lacks, in order; the catalogue's type where it has one.
QStringList DodajBrakujace(KontekstAktualizacji& k, const QString& tabela, const QList<schema::Kolumna>& kolumny)
{
    // The table's name decides which buffer file is opened, so the caller never names the file
    // itself.
    PolaczenieBufora bufor(k, RodzajBuforaTabeli(tabela));
    db::Connection* baza = bufor.Baza();
    if (!baza || !baza->hasTable(tabela))
        return {};
    return DodajKolumnyBufora(baza, tabela, kolumny);
}

schema::Kolumna Kol(const QString& tabela, const char* nazwa, schema::Typ typ, int rozmiar = 0, const char* domyslna = nullptr)
{
    schema::Kolumna kol = KolumnaKatalogu(tabela, QString::fromLatin1(nazwa), typ, rozmiar);
    // Without an explicit default the column keeps whatever KolumnaKatalogu gave it.
    if (domyslna)
        kol.domyslna = QString::fromLatin1(domyslna);
    return kol;
}

bool DodajBrakujacePolaMnoznikow(KontekstAktualizacji& k, const QString& tabela)
{
    try {
        DodajBrakujace(k, tabela,
                       {Kol(tabela, "MNOZNIK", schema::Typ::Integer, 0, "1"), Kol(tabela, "DOPUSZCZAZNAK", schema::Typ::Integer, 0, "0"),
                        Kol(tabela, "HINTEDYCJI", schema::Typ::VarChar, 255)});
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void ZapewnijIndeks(db::Connection* baza, const QString& tabela, const QString& nazwa, const QStringList& kolumny, bool unikalny,
                    const QStringList& dawneNazwy)
{
    // The index is judged by its set of columns, not by its name. A fitting index under an old or
    // foreign name is therefore kept as it is, and an unfitting one is dropped only when it bears
    // the wanted name or an old one.
    const std::set<QString> chciane = Zbior(kolumny);
    QStringList nazwy = dawneNazwy;
    nazwy << nazwa;
    bool jest = false;
    QStringList doUsuniecia;
    QSqlQuery lista = baza->exec(QStringLiteral("PRAGMA index_list(\"%1\")").arg(tabela));
    QList<std::pair<QString, bool>> indeksy;
    while (lista.next())
        indeksy << std::pair{lista.value(QStringLiteral("name")).toString(), lista.value(QStringLiteral("unique")).toInt() == 1};
    for (const auto& [n, jestUnikalny] : indeksy) {
        QSqlQuery pola = baza->exec(QStringLiteral("PRAGMA index_info(\"%1\")").arg(n));
        QStringList k;
        while (pola.next())
            k << pola.value(QStringLiteral("name")).toString();
        // A unique index also satisfies a request for a plain one, but not the reverse: with
        // unikalny true, a plain index called nazwa on the right columns goes to doUsuniecia and
        // is made again as unique.
        if ((jestUnikalny || !unikalny) && Zbior(k) == chciane)
            jest = true;
        else if (nazwy.contains(n, Qt::CaseInsensitive))
            doUsuniecia << n;
    }
    if (jest && doUsuniecia.isEmpty())
        return;
    // The drops and the creation share one transaction, so a unique index refused because of
    // duplicate rows does not leave the drops committed alone.
    db::Transaction transakcja(baza);
    for (const QString& n : doUsuniecia)
        baza->exec(QStringLiteral("DROP INDEX \"%1\"").arg(n));
    if (!jest)
        baza->exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(unikalny ? QStringLiteral("UNIQUE ") : QString(), nazwa, tabela, kolumny.join(QLatin1Char(','))));
    transakcja.commit();
}

bool BUF_QVUWAGI_pole_IDU_bez_default_PoprawkaIB(KontekstAktualizacji& k)
{
    if (!k.JestInterbase)
        return true;
    db::Connection* baza = k.DB_QV;
    const int wyzwalacze =
        WartoscZapytania(baza, QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'BUF_QVUWAGI_IDU'")).toInt();
    // The trigger goes first, and a failure here ends the routine before the column is touched.
    if (wyzwalacze > 0 &&
        !WykonajZgloszony(baza, QStringLiteral("DROP TRIGGER BUF_QVUWAGI_IDU"), QStringLiteral("drop trigger \"BUF_QVUWAGI_IDU\"")))
        return false;
    QSqlQuery pole = baza->exec(QStringLiteral(
        "SELECT CASE WHEN rf.RDB$DEFAULT_VALUE IS NOT NULL OR rf.RDB$DEFAULT_SOURCE IS NOT NULL THEN 1 ELSE 0 END, "
        "f.RDB$FIELD_TYPE, rf.RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "WHERE rf.RDB$RELATION_NAME = 'BUF_QVUWAGI' AND rf.RDB$FIELD_NAME = 'IDU'"));
    // The default is the mark of the old shape. With no such column, or a column without a
    // default, the type and position are left as they are.
    if (!pole.next() || pole.value(0).toInt() == 0)
        return true;
    // Type 8 in RDB$FIELD_TYPE is INTEGER, for which the type change below is skipped.
    const bool calkowite = pole.value(1).toInt() == 8;
    // The cursor is closed before the ALTER statements work on the column it has just read.
    pole.finish();
    // The column is altered in place rather than dropped and added again: a workstation's buffered
    // remarks keep their numbers.
    if (!WykonajZgloszony(baza, QStringLiteral("ALTER TABLE BUF_QVUWAGI ALTER IDU DROP DEFAULT"),
                          QStringLiteral("alter table \"BUF_QVUWAGI\" alter \"IDU\" drop default")))
        return false;
    if (!calkowite && !WykonajZgloszony(baza, QStringLiteral("ALTER TABLE BUF_QVUWAGI ALTER IDU TYPE INTEGER"),
                                        QStringLiteral("alter table \"BUF_QVUWAGI\" alter \"IDU\" type integer")))
        return false;
    return WykonajZgloszony(baza, QStringLiteral("ALTER TABLE BUF_QVUWAGI ALTER IDU POSITION 15"),
                            QStringLiteral("alter table \"BUF_QVUWAGI\" alter \"IDU\" position 15"));
}

void DodajCzastWBuforze(KontekstAktualizacji& k)
{
    if (k.JestInterbase)
        return;
    try {
        // Both buffers share one try, so an exception from the workstation's own file also puts
        // off the sibling's. The sibling's index has no ID_QV among its columns.
        CzastWPliku(k, RodzajBufora::Wlasny, QStringLiteral("BUF_QVSPRAWOZD"), QStringLiteral("BUF_QVSPRAWAKT"),
                    QStringLiteral("BUF_QVSPRAWOZD_ROKOKRVEKTYP"),
                    {"ROK", "OKRES", "OKRES2", "ID_VEK", "ID_QV", "TYPSPR", "PODTYP", "CZAST", "WERSJA", "BUF_ID"});
        if (k.WspolnaInstalacja)
            CzastWPliku(k, RodzajBufora::Wspolny, QStringLiteral("BUF_SPRAWOZD"), QStringLiteral("BUF_SPRAWAKT"),
                        QStringLiteral("BUF_SPRAWOZD_ROKOKRVEKTYP"),
                        {"ROK", "OKRES", "OKRES2", "ID_VEK", "TYPSPR", "PODTYP", "CZAST", "WERSJA", "BUF_ID"});
    } catch (...) {
        // A buffer that cannot be opened is corrected at a later start.
    }
}

bool DodajPolaFJWBuforach(KontekstAktualizacji& k)
{
    if (k.JestInterbase)
        return true;
    try {
        const QString qv = QStringLiteral("BUF_QVFJ"), vek = QStringLiteral("BUF_FJ");
        // POGRUB becomes a one-character text and MNOZNIKSUM a Double, whose size is passed as 0.
        // Both tables are asked for whatever the installation; DodajBrakujace passes over one
        // whose buffer gives no connection or lacks the table.
        for (const char* pole : {"POGRUB", "MNOZNIKSUM"})
            for (const QString& t : {qv, vek})
                DodajBrakujace(k, t,
                               {Kol(t, pole, qstrcmp(pole, "POGRUB") == 0 ? schema::Typ::VarChar : schema::Typ::Double,
                                    qstrcmp(pole, "POGRUB") == 0 ? 1 : 0)});
        return true;
    } catch (...) {
        return false;
    }
}

bool DodajPolaMnoznikowWBuforach(KontekstAktualizacji& k)
{
    if (k.JestInterbase)
        return true;
    if (!DodajBrakujacePolaMnoznikow(k, QStringLiteral("BUF_QVBILPOZ")))
        return false;
    // The sibling's table is tried only in the shared installation, and only after the own table
    // succeeded.
    if (!k.WspolnaInstalacja)
        return true;
    return DodajBrakujacePolaMnoznikow(k, QStringLiteral("BUF_BILPOZ"));
}

bool DodajPoleProcentUdzialuWBuforze(KontekstAktualizacji& k)
{
    if (k.JestInterbase)
        return true;
    try {
        const QString t = QStringLiteral("BUF_QVDOP");
        PolaczenieBufora bufor(k, RodzajBufora::Wlasny);
        db::Connection* baza = bufor.Baza();
        // No buffer or no table counts as success, since there is nothing to correct.
        if (!baza || !baza->hasTable(t))
            return true;
        // The fill runs only in the start that really added the column. At the next start the
        // returned list is empty, so a NULL stored in the meantime stays NULL and is not turned
        // into 100.
        if (!DodajKolumnyBufora(baza, t, {Kol(t, "PROCENTUDZIALU", schema::Typ::Double)}).isEmpty())
            baza->exec(QStringLiteral("UPDATE BUF_QVDOP SET PROCENTUDZIALU = 100.00 WHERE PROCENTUDZIALU IS NULL"));
        return true;
    } catch (...) {
        return false;
    }
}
