// The electronic-signature tables: the signed XML documents of a report version and the signatures
// made on them, in the program's, the sibling's and the buffer editions, and the dictionary of
// verification results. One generator numbers all of them. Each step stops at its first failure,
// reports it and answers false; the upgrade goes on.

#include "KrokiDrabiny.h"
#include "KrokiDrabinyWspolne.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "dmHWutils.h"

#include "platform/db/connection/Connection.h"

using namespace drabina;

namespace {

const QString kGenerator = QStringLiteral("EPODPISY_GEN");
const QString kW = QStringLiteral(" CHARACTER SET WIN1250");
const QString kWP = QStringLiteral(" CHARACTER SET WIN1250 COLLATE PXW_PLK");

// Thrown when a statement has run but the catalogue or the column list still does not show its
// result. The catch blocks of the steps turn it, like every other exception there, into a reported
// failure and a false answer.
class BladKroku : public Exception {
public:
    using Exception::Exception;
};

// Server object names of a table: its name without underscores, then the object's suffix.
QString Przedrostek(const QString& tabela)
{
    // Works on a copy, because remove() edits the string in place. BUF_QVSPRAWOZDXML becomes
    // BUFQVSPRAWOZDXML, so its key is BUFQVSPRAWOZDXML_PK and its trigger
    // BUFQVSPRAWOZDXML_ID_TRIG.
    return QString(tabela).remove(QLatin1Char('_'));
}

// Counts the rows of a system table whose name column equals nazwa. Catalogue and column are
// identifiers, which cannot be bound, so they go into the text, while the name is a parameter. The
// server keeps unquoted names in upper case, so nazwa has to be given in upper case to be found.
int Policz(db::Connection* c, const char* katalog, const char* kolumna, const QString& nazwa)
{
    QSqlQuery q = c->exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(katalog), QLatin1String(kolumna)),
                          {nazwa});
    return q.next() ? q.value(0).toInt() : 0;
}

// Made once: counted in the catalogue, created when missing, counted again.
void UtworzObiekt(db::Connection* c, const char* katalog, const char* kolumna, const QString& nazwa, const QString& ddl,
                  const QString& bladTworzenia)
{
    // Only the name is looked up: an object that exists under it is kept whatever its definition.
    // This lets a run that stopped half-way go on with the first object it did not make.
    if (Policz(c, katalog, kolumna, nazwa) > 0)
        return;
    c->exec(ddl);
    if (Policz(c, katalog, kolumna, nazwa) == 0)
        throw BladKroku(bladTworzenia + QLatin1Char('"') + nazwa + QLatin1Char('"'));
}

// What UtworzObiekt needs for one table. The name klucz serves twice, as the primary key and as
// the column the trigger numbers, and indeks is the full name of an index that is not unique.
struct TabelaPodpisu {
    QString nazwa;
    QString kolumnyDdl;
    QString klucz;
    QString indeks;
    QString kolumnyIndeksu;
};

// The signature columns: %1 is the character set alone, %2 adds the Polish collation for the text
// columns that carry it, and %3 is BUF_ID in the buffer edition only. BUF_ID comes last, a place
// that BufIdNaKoniec restores whenever a later step adds a column.
QString KolumnyPodpisow(bool bufor)
{
    return QStringLiteral("ID_EPODPIS INTEGER NOT NULL, IDSPRAW INTEGER NOT NULL, TYP CHAR(6)%1, NAZWA VARCHAR(150)%2, "
                          "DANE BLOB SUB_TYPE 1 SEGMENT SIZE 80%1, DANE_WERYFIKAC BLOB SUB_TYPE 1 SEGMENT SIZE 80%1, "
                          "ROLA VARCHAR(128)%2, PODPISUJACY VARCHAR(128)%2, DATA_WAZNOSCI DATE NOT NULL, "
                          "WYSTAWCA VARCHAR(255)%2, CZY_KWALIFIKOWANY INTEGER, ID_WERYFIKACJA INTEGER%3")
        .arg(kW, kWP, bufor ? QStringLiteral(", BUF_ID INTEGER") : QString());
}

// The document columns in their first shape. AktualizujSerwer later adds TYPPODPISU and widens
// XMLELEMENTID from 50 to 255 characters, so a new database reaches the final shape only by
// running that step too.
QString KolumnyXml(bool bufor)
{
    return QStringLiteral("ID_SPRAWXML INTEGER NOT NULL, IDSPRAW INTEGER NOT NULL, TYP CHAR(6)%1, CZY_EPODPISANE INTEGER, "
                          "CZY_EPODPISWIAZACYPRAWNIE INTEGER, WYEKSPORTOWANY_XML BLOB SUB_TYPE 1 SEGMENT SIZE 80%1, "
                          "XMLELEMENTID VARCHAR(50)%1%2")
        .arg(kW, bufor ? QStringLiteral(", BUF_ID INTEGER") : QString());
}

// The dictionary has its own columns and an index on code and dates; the other tables are derived
// from their names. The prefix BUF_ adds BUF_ID, and the ending XML chooses the document columns:
// BUF_SPRAWOZDXML gets both, the key ID_SPRAWXML and the index BUFSPRAWOZDXML_IDX on IDSPRAW.
QList<TabelaPodpisu> TabelePodpisu()
{
    QList<TabelaPodpisu> t;
    t << TabelaPodpisu{QStringLiteral("S_EPODPIS_WERYFIKAC"),
                       QStringLiteral("ID_WERYFIKACJA INTEGER NOT NULL, KOD CHAR(15)%2 NOT NULL COLLATE PXW_PLK, "
                                      "DATA_POCZ DATE DEFAULT '2000-01-01' NOT NULL, DATA_KONC DATE DEFAULT '2100-12-31' NOT NULL, "
                                      "NAZWA VARCHAR(255)%1")
                           .arg(kWP, kW),
                       QStringLiteral("ID_WERYFIKACJA"), QStringLiteral("SEPODPISWERYFIKAC_KODDATY_IDX"),
                       QStringLiteral("KOD, DATA_POCZ, DATA_KONC")};
    for (const char* n : {"SPRAWOZDEPODPIS", "BUF_SPRAWOZDEPODPIS", "SPRAWOZDXML", "BUF_SPRAWOZDXML", "QVSPRAWOZDEPODPIS",
                          "BUF_QVSPRAWOZDEPODPIS", "QVSPRAWOZDXML", "BUF_QVSPRAWOZDXML"}) {
        const QString nazwa = QString::fromLatin1(n);
        const bool bufor = nazwa.startsWith(QLatin1String("BUF_"));
        const bool xml = nazwa.endsWith(QLatin1String("XML"));
        t << TabelaPodpisu{nazwa, xml ? KolumnyXml(bufor) : KolumnyPodpisow(bufor),
                           xml ? QStringLiteral("ID_SPRAWXML") : QStringLiteral("ID_EPODPIS"),
                           Przedrostek(nazwa) + QStringLiteral("_IDX"), QStringLiteral("IDSPRAW")};
    }
    return t;
}

// Server only; the embedded mode answers true without touching anything. The generator is made
// first because the body of every trigger names it, and each table comes before its key, index and
// trigger.
bool DodajTabelePodpisElektroniczny(KontekstAktualizacji& k)
{
    if (!k.JestInterbase)
        return true;
    db::Connection* c = k.DB_QV;
    const QString ogolny = QStringLiteral("Błąd w trakcie dodawania struktur dla podpisu elektronicznego");
    QString bladKroku = ogolny + QLatin1Char('.');
    try {
        UtworzObiekt(c, "RDB$GENERATORS", "RDB$GENERATOR_NAME", kGenerator,
                     QStringLiteral("CREATE GENERATOR %1").arg(kGenerator), QStringLiteral("Błąd w trakcie tworzenia "));
        for (const TabelaPodpisu& t : TabelePodpisu()) {
            // Set before the work on each table, so that the catch block reports the table at
            // which the step stopped.
            bladKroku = ogolny + QStringLiteral(" (%1).").arg(t.nazwa);
            const QString p = Przedrostek(t.nazwa);
            UtworzObiekt(c, "RDB$RELATIONS", "RDB$RELATION_NAME", t.nazwa,
                         QStringLiteral("CREATE TABLE %1 (%2)").arg(t.nazwa, t.kolumnyDdl),
                         QStringLiteral("Błąd w trakcie tworzenia tabeli "));
            UtworzObiekt(c, "RDB$RELATION_CONSTRAINTS", "RDB$CONSTRAINT_NAME", p + QStringLiteral("_PK"),
                         QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2_PK PRIMARY KEY (%3)").arg(t.nazwa, p, t.klucz),
                         QStringLiteral("Błąd w trakcie tworzenia "));
            UtworzObiekt(c, "RDB$INDICES", "RDB$INDEX_NAME", t.indeks,
                         QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(t.indeks, t.nazwa, t.kolumnyIndeksu),
                         QStringLiteral("Błąd w trakcie tworzenia "));
            // The trigger gives a number when the key is null or 0, so an insert may leave the key
            // out although the column is NOT NULL. A key that is already set, such as 57, is kept.
            UtworzObiekt(c, "RDB$TRIGGERS", "RDB$TRIGGER_NAME", p + QStringLiteral("_ID_TRIG"),
                         QStringLiteral("CREATE TRIGGER %1_ID_TRIG FOR %2 ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS BEGIN "
                                        "IF ((NEW.%3 IS NULL) OR (NEW.%3 = 0)) THEN NEW.%3 = GEN_ID(%4, 1); END")
                             .arg(p, t.nazwa, t.klucz, kGenerator),
                         QStringLiteral("Błąd w trakcie tworzenia "));
        }
        return true;
    } catch (...) {
        ZglosBladKroku(QStringLiteral("uUpgradeData.DodajTabelePodpisElektroniczny"), bladKroku);
        return false;
    }
}

// Adds a column unless the table has it; a column still missing afterwards fails the step.
void DodajKolumneSprawdzana(db::Connection* c, const QString& tabela, const QString& kolumna, const QString& typ)
{
    if (c->columns(tabela).contains(kolumna, Qt::CaseInsensitive))
        return;
    c->exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, kolumna, typ));
    if (!c->columns(tabela).contains(kolumna, Qt::CaseInsensitive))
        throw BladKroku(QStringLiteral("Błąd w trakcie aktualizacji \"%1\"").arg(tabela));
}

// ALTER TABLE ADD puts a new column behind BUF_ID, so BUF_ID is moved to the end again. Positions
// count from 1, which makes the number of columns the last place: a buffer table of 13 signature
// columns has 14 after ID_SPRAWXML is added, and BUF_ID goes from 13 to 14.
void BufIdNaKoniec(db::Connection* c, const QString& tabela)
{
    c->exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN BUF_ID POSITION %2").arg(tabela).arg(c->columns(tabela).size()));
}

// A required column added to a table with rows: required once every row has a value.
void WymaganaGdyPelna(db::Connection* c, const QString& tabela, const QString& kolumna)
{
    // One row without a value is enough to leave the column nullable, and a failing ALTER is
    // ignored as well. Code that reads the column therefore cannot count on the constraint being
    // there. An empty table counts as full and gets it.
    if (Wartosc(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL").arg(tabela, kolumna)).toInt() == 0)
        Wykonaj(c, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(tabela, kolumna));
}

// Ties the signatures to their documents through the shared ID_SPRAWXML; a changed document number
// is carried over to its signatures. The constraint is looked up first, so a repeated run does not
// add it again. A signature whose ID_SPRAWXML is still null does not break the key, which is why
// it can be made before UzupelnijPowiazania fills the links.
void KluczObcy(db::Connection* c, const QString& tabela, const QString& xml)
{
    const QString nazwa = tabela + QStringLiteral("_XML_FK");
    if (Policz(c, "RDB$RELATION_CONSTRAINTS", "RDB$CONSTRAINT_NAME", nazwa) > 0)
        return;
    c->exec(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (ID_SPRAWXML) REFERENCES %3 (ID_SPRAWXML) "
                           "ON UPDATE CASCADE USING INDEX %1_XML_IDX")
                .arg(tabela, nazwa, xml));
}

// Alters the server tables one by one. The text in blad always names the table in hand, and the
// caller reports it when an exception leaves this function. The tables are not checked for
// existence, so DodajTabelePodpisElektroniczny has to have made them.
void AktualizujSerwer(db::Connection* c, QString& blad)
{
    const QString poczatek = QStringLiteral("Błąd w trakcie aktualizacji struktur dla podpisu elektronicznego (\"%1\").");
    for (const char* n : {"SPRAWOZDXML", "BUF_SPRAWOZDXML", "QVSPRAWOZDXML", "BUF_QVSPRAWOZDXML"}) {
        const QString t = QString::fromLatin1(n);
        blad = poczatek.arg(t);
        DodajKolumneSprawdzana(c, t, QStringLiteral("TYPPODPISU"), QStringLiteral("SMALLINT"));
        if (t.startsWith(QLatin1String("BUF_")))
            BufIdNaKoniec(c, t);
    }
    for (const char* n : {"SPRAWOZDXML", "BUF_SPRAWOZDXML", "QVSPRAWOZDXML", "BUF_QVSPRAWOZDXML"}) {
        blad = poczatek.arg(QLatin1String(n));
        c->exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN XMLELEMENTID TYPE VARCHAR(255) CHARACTER SET WIN1250")
                    .arg(QLatin1String(n)));
    }
    for (const char* n : {"SPRAWOZDEPODPIS", "BUF_SPRAWOZDEPODPIS", "QVSPRAWOZDEPODPIS", "BUF_QVSPRAWOZDEPODPIS"}) {
        const QString t = QString::fromLatin1(n);
        blad = poczatek.arg(t);
        // Required, but the stored signatures get their document only below.
        DodajKolumneSprawdzana(c, t, QStringLiteral("ID_SPRAWXML"), QStringLiteral("INTEGER"));
        // A buffer table gets its BUF_ID moved back to the end and no foreign key; the other two
        // get the key. The name of the document table follows from the signature table:
        // QVSPRAWOZDEPODPIS refers to QVSPRAWOZDXML.
        if (t.startsWith(QLatin1String("BUF_")))
            BufIdNaKoniec(c, t);
        else
            KluczObcy(c, t, QString(t).replace(QStringLiteral("EPODPIS"), QStringLiteral("XML")));
    }
}

// Embedded mode: a field added at its place; a field the table has is left alone.
void DodajPolePdx(db::Connection* c, const QString& tabela, const QString& pole, quint16 typ, quint16 rozmiar, int pozycja)
{
    if (c->columns(tabela).contains(pole, Qt::CaseInsensitive))
        return;
    OpisPolaPdx o;
    o.nazwa = pole;
    o.typ = typ;
    o.rozmiar = rozmiar;
    // The place is limited to one past the last column, so a table with fewer columns than
    // expected still gets the field: place 8 in a table of 5 columns becomes 6.
    DodajPolaPdx(tabela, c, {o}, {std::min(pozycja, int(c->columns(tabela).size()) + 1)});
}

// Reads the declared type, in upper case, from the third field of table_info. An unknown column
// gives an empty string, which PoszerzXmlElementId takes as not widened.
QString TypKolumnySqlite(db::Connection* c, const QString& tabela, const QString& kolumna)
{
    QSqlQuery q = c->exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabela));
    while (q.next())
        if (q.value(1).toString().compare(kolumna, Qt::CaseInsensitive) == 0)
            return q.value(2).toString().toUpper();
    return {};
}

// XMLELEMENTID widened through the work column XMLELEMENTID0. A run broken off half-way is finished
// by the next one: the work column is dropped only once the widened column holds its contents.
void PoszerzXmlElementId(db::Connection* c, const QString& t)
{
    const QString kol = QStringLiteral("XMLELEMENTID"), praca = QStringLiteral("XMLELEMENTID0");
    auto ma = [&](const QString& k) { return c->columns(t).contains(k, Qt::CaseInsensitive); };
    auto szeroka = [&] { return TypKolumnySqlite(c, t, kol).startsWith(QLatin1String("VARCHAR(255)")); };
    // The state after a stop before the old column was dropped. The copy may be empty or
    // incomplete, but the old column still has all the values, so the copy can be thrown away.
    if (ma(praca) && ma(kol) && !szeroka()) {
        // The work copy was made but the old column still stands: begin again.
        c->exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, praca));
    }
    // Without a work column the table is either finished, with a wide column, or not started. The
    // old column is dropped only after the UPDATE has copied it, so at every moment one of the two
    // columns holds the values.
    if (!ma(praca)) {
        if (ma(kol) && szeroka())
            return;
        c->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 VARCHAR(255)").arg(t, praca));
        c->exec(QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, praca, kol));
        c->exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, kol));
    }
    // Also reached by a run that finds only the work column because the last one stopped after the
    // drop. Place 7 is where the column stood in the document tables, behind WYEKSPORTOWANY_XML.
    if (!ma(kol))
        DodajPolePdx(c, t, kol, fldZSTRING, 255, 7);
    // Only empty fields are filled, so a run that stopped between this copy and the drop below can
    // repeat it without overwriting values already there.
    c->exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(t, kol, praca));
    // The type is read again from the database before the work column goes, since that column may
    // be the last holder of the values. If the new column does not show as VARCHAR(255), both
    // stay.
    if (ma(kol) && szeroka())
        c->exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, praca));
}

// The embedded counterpart of AktualizujSerwer, for the two editions without a buffer. The places
// match the server's order: TYPPODPISU is the 8th column, after the 7 first ones, and ID_SPRAWXML
// the 13th, after 12. As on the server, blad names the table in hand for the caller's report.
void AktualizujParadox(db::Connection* c, QString& blad)
{
    const QString poczatek = QStringLiteral("Błąd w trakcie aktualizacji struktur dla podpisu elektronicznego (\"%1\").");
    // A data folder without one of the tables has nothing of it to alter.
    for (const char* n : {"SPRAWOZDXML", "QVSPRAWOZDXML"}) {
        blad = poczatek.arg(QLatin1String(n));
        if (MaTabele(c, QLatin1String(n)))
            DodajPolePdx(c, QLatin1String(n), QStringLiteral("TYPPODPISU"), fldINT16, 0, 8);
    }
    for (const char* n : {"SPRAWOZDEPODPIS", "QVSPRAWOZDEPODPIS"}) {
        blad = poczatek.arg(QLatin1String(n));
        if (MaTabele(c, QLatin1String(n)))
            DodajPolePdx(c, QLatin1String(n), QStringLiteral("ID_SPRAWXML"), fldINT32, 0, 13);
    }
    for (const char* n : {"SPRAWOZDXML", "QVSPRAWOZDXML"}) {
        blad = poczatek.arg(QLatin1String(n));
        if (MaTabele(c, QLatin1String(n)))
            PoszerzXmlElementId(c, QLatin1String(n));
    }
}

// Every signature stored so far points at the latest whole-report document of its version.
void UzupelnijPowiazania(db::Connection* c, bool serwer)
{
    for (const auto& [xml, podpisy] : {std::pair{"SPRAWOZDXML", "SPRAWOZDEPODPIS"}, std::pair{"QVSPRAWOZDXML", "QVSPRAWOZDEPODPIS"}}) {
        const QString x = QLatin1String(xml), p = QLatin1String(podpisy);
        if (!MaTabele(c, x) || !MaTabele(c, p))
            continue;
        // Has to come before the next statement, which looks for TYPPODPISU = 0 and would pass
        // over documents stored before the column existed, as they hold null there.
        c->exec(QStringLiteral("UPDATE %1 SET TYPPODPISU = 0 WHERE TYPPODPISU IS NULL").arg(x));
        // For a version with documents 12 and 15 of type 0 and 18 of type 1, its signatures get
        // 15. With no document of type 0 the subquery gives null and the signature stays unlinked.
        // Links that are already set are not touched, so a repeated run keeps them.
        c->exec(QStringLiteral("UPDATE %1 SET ID_SPRAWXML = (SELECT MAX(X.ID_SPRAWXML) FROM %2 X "
                               "WHERE X.IDSPRAW = %1.IDSPRAW AND X.TYPPODPISU = 0) WHERE ID_SPRAWXML IS NULL")
                    .arg(p, x));
        if (serwer)
            WymaganaGdyPelna(c, p, QStringLiteral("ID_SPRAWXML"));
    }
    // Buffer signatures are not linked here. Their column becomes required only when no row lacks
    // a value, for example when the buffer is empty.
    if (serwer)
        for (const char* b : {"BUF_SPRAWOZDEPODPIS", "BUF_QVSPRAWOZDEPODPIS"})
            if (MaTabele(c, QLatin1String(b)))
                WymaganaGdyPelna(c, QLatin1String(b), QStringLiteral("ID_SPRAWXML"));
}

// Changes the structure first and fills the links afterwards, because the links need the new
// columns TYPPODPISU and ID_SPRAWXML. The filling is also tried when the structure step has failed
// and been reported; the answer then stays false.
bool AktualizujTabelePodpisElektroniczny(KontekstAktualizacji& k)
{
    db::Connection* c = k.DB_QV;
    QString blad = QStringLiteral("Błąd w trakcie aktualizacji struktur dla podpisu elektronicznego.");
    bool wynik = true;
    try {
        if (k.JestInterbase)
            AktualizujSerwer(c, blad);
        else
            AktualizujParadox(c, blad);
    } catch (...) {
        ZglosBladKroku(QStringLiteral("uUpgradeData.AktualizujTabelePodpisElektroniczny"), blad);
        wynik = false;
    }
    // Not guarded by the step: a failure here leaves the upgrade.
    UzupelnijPowiazania(c, k.JestInterbase);
    return wynik;
}

// Adds ZUPOWAZNIENIA, in the embedded mode as the 14th column, right behind ID_SPRAWXML. The text
// with wersja is reported only if the step fails before the first table, since each table then
// sets its own.
bool AktualizujPodpisElektroniczny2(KontekstAktualizacji& k, const QString& wersja)
{
    db::Connection* c = k.DB_QV;
    QString blad = QStringLiteral("Błąd w trakcie aktualizacji %1 (struktur podpisu elektronicznego).").arg(wersja);
    try {
        if (k.JestInterbase) {
            for (const char* n : {"SPRAWOZDEPODPIS", "BUF_SPRAWOZDEPODPIS", "QVSPRAWOZDEPODPIS", "BUF_QVSPRAWOZDEPODPIS"}) {
                const QString t = QString::fromLatin1(n);
                blad = QStringLiteral("Błąd w trakcie aktualizacji struktur dla podpisu elektronicznego (\"%1\").").arg(t);
                DodajKolumneSprawdzana(c, t, QStringLiteral("ZUPOWAZNIENIA"), QStringLiteral("SMALLINT"));
                if (t.startsWith(QLatin1String("BUF_")))
                    BufIdNaKoniec(c, t);
            }
        } else {
            for (const char* n : {"SPRAWOZDEPODPIS", "QVSPRAWOZDEPODPIS"}) {
                const QString t = QString::fromLatin1(n);
                blad = QStringLiteral("Błąd w trakcie aktualizacji \"%1\"").arg(t);
                if (MaTabele(c, t))
                    DodajPolePdx(c, t, QStringLiteral("ZUPOWAZNIENIA"), fldINT16, 0, 14);
            }
        }
        // Still inside the try block, so a failure here is reported and answers false, while one
        // in UzupelnijPowiazania leaves the step.
        for (const char* n : {"SPRAWOZDEPODPIS", "QVSPRAWOZDEPODPIS"})
            if (MaTabele(c, QLatin1String(n)))
                c->exec(QStringLiteral("UPDATE %1 SET CZY_KWALIFIKOWANY = 1").arg(QLatin1String(n)));
        return true;
    } catch (...) {
        ZglosBladKroku(QStringLiteral("uUpgradeData.AktualizujPodpisElektroniczny2"), blad);
        return false;
    }
}

} // namespace

// Enters the three steps under their names. In the server mode the second and third alter tables
// made by the first without checking that they exist, so they have to run after it.
void ZarejestrujPodpisElektroniczny(QHash<QString, RutynaKroku>& r)
{
    r.insert(QStringLiteral("DodajTabelePodpisElektroniczny"), DodajTabelePodpisElektroniczny);
    r.insert(QStringLiteral("AktualizujTabelePodpisElektroniczny"), AktualizujTabelePodpisElektroniczny);
    // The lambda supplies the version, because a registered routine is called with the context
    // alone.
    r.insert(QStringLiteral("AktualizujPodpisElektroniczny2"),
             [](KontekstAktualizacji& k) { return AktualizujPodpisElektroniczny2(k, QStringLiteral("3.9.90")); });
}
