/*
 * Builds the report archives, XML packages and register rows that tests feed to the program, from
 * one Opis value holding the period, the parent unit and its units. For an archive, rows are made
 * as maps keyed by upper-case column names, put into the field order of the member's layout,
 * written as DBF files, read back as bytes and packed by Spakuj. The password comes from the
 * archive's name, so the name must be settled before packing. A chosen Usterka acts at one stage:
 * on rows and layout before writing, on the DBF bytes afterwards, on the list of ZIP entries, or
 * on the finished ZIP. Failures leave through Blad as exceptions, so a helper that returns has
 * done its work.
 */
#include "ArchiwaJednostek.h"
#include "KodyKlasyfikacji.h"

#include "dispatch/FormatArchiwum.h"

#include "core/services/HasloArchiwum.h"
#include "core/services/Okresy.h"
#include "core/services/TypySprawozdan.h"
#include "platform/db/connection/Connection.h"
#include "platform/dbf/Dbf.h"
#include "schema/catalogue/Katalog.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QStringEncoder>

#include <algorithm>
#include <stdexcept>

namespace fixtury {

namespace {

// One ZIP entry held wholly in memory. Spakuj hands libzip a pointer into dane without a copy, so
// the list of entries must outlive the packing.
struct Pozycja {
    QString nazwa;
    QByteArray dane;
    bool dowiazanie = false;
};

// Being noreturn, it may stand as the last statement of a function with a result, as in
// ZapiszCzlon, and ends a switch case without a break.
[[noreturn]] void Blad(const QString& tekst)
{
    throw std::runtime_error(tekst.toStdString());
}

QByteArray Czytaj(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        Blad(QStringLiteral("cannot read %1").arg(sciezka));
    return f.readAll();
}

// An existing file is replaced whole, and a write of fewer bytes than given counts as a failure.
void Zapisz(const QString& sciezka, const QByteArray& dane)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dane) != dane.size())
        Blad(QStringLiteral("cannot write %1").arg(sciezka));
}

// Written by libzip directly, so that the faults the program's own writer refuses can be made.
void Spakuj(const QString& sciezka, const QList<Pozycja>& pozycje, const QString& haslo)
{
    QFile::remove(sciezka);
    int kod = 0;
    // ZIP_TRUNCATE makes libzip ignore what an existing file holds, so entries of an earlier run
    // cannot mix with the new ones.
    zip_t* archiwum = zip_open(QFile::encodeName(sciezka).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!archiwum)
        Blad(QStringLiteral("cannot create %1").arg(sciezka));
    const QByteArray h = haslo.toLatin1();
    for (const Pozycja& p : pozycje) {
        // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees
        // it, and reads it during zip_close. The entries must stay unchanged until then.
        zip_source_t* zrodlo = zip_source_buffer(archiwum, p.dane.constData(), zip_uint64_t(p.dane.size()), 0);
        const zip_int64_t i = zip_file_add(archiwum, p.nazwa.toUtf8().constData(), zrodlo, ZIP_FL_ENC_UTF_8);
        // Once added, the source belongs to the archive. When adding fails it is still ours and
        // has to be freed before the archive is discarded.
        if (i < 0) {
            zip_source_free(zrodlo);
            zip_discard(archiwum);
            Blad(QStringLiteral("cannot add %1").arg(p.nazwa));
        }
        // The Unix mode sits in the upper 16 bits of the external attributes; 0120777 is a
        // symbolic link with full permissions. The entry's contents are then the path the link
        // points to.
        if (p.dowiazanie)
            zip_file_set_external_attributes(archiwum, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16);
        // An empty password leaves the entries unencrypted, which is how the plain copies are
        // made.
        if (!h.isEmpty())
            zip_file_set_encryption(archiwum, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, h.constData());
    }
    // libzip compresses and writes the entries here, so errors of reading or writing data show up
    // at this call. A failed close keeps the archive open, and zip_discard has to release it.
    if (zip_close(archiwum) != 0) {
        zip_discard(archiwum);
        Blad(QStringLiteral("cannot write %1").arg(sciezka));
    }
}

// Missing parent folders are made too, and a folder that already exists is no error; its contents
// stay.
void UtworzFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        Blad(QStringLiteral("cannot make %1").arg(folder));
}

// A null value and a missing column both read as empty text, so checks on STATUS or ROZDZIAL treat
// them alike.
QString Tekst(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The value of a member field from the row (column -> value, upper-case names).
QVariant WartoscPola(const PoleCzlonu& pole, const QVariantMap& wiersz)
{
    // The layout may name a column in mixed case while the rows have upper-case keys, hence the
    // conversion at lookup. A column the row lacks gives an invalid QVariant.
    return WartoscPolaCzlonu(pole, [&wiersz](const QString& k) { return wiersz.value(k.toUpper()); });
}

// Lets test rows spell column names in any case. When two keys differ in case alone, the later one
// in map order wins: with "ROK" and "rok" given, the value of "rok" stays.
QVariantMap WielkieNazwy(const QVariantMap& wiersz)
{
    QVariantMap out;
    for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

// The unit and period columns every row member leads with; the row's own values win.
QVariantMap ZProwadzacymi(const Opis& o, const Jednostka& j, const QVariantMap& wiersz)
{
    QVariantMap w{{"ID_QV", j.idQv},   {"ID_VEK", o.idVek}, {"REGON", j.regon}, {"REGON_2", j.regon2},
                  {"WK", o.wk},        {"PK", o.pk},        {"GK", o.gk},       {"GT", o.gt},
                  {"PT", o.pt},        {"ROK", o.rok},      {"KWARTAL", o.okres},
                  {"DAT_SKW", KoniecOkresu(o.rok, o.okres)}};
    // Upper-casing comes before the merge; otherwise a row's "rok" would stand beside the default
    // "ROK" instead of replacing it.
    const QVariantMap wlasne = WielkieNazwy(wiersz);
    for (auto it = wlasne.cbegin(); it != wlasne.cend(); ++it)
        w.insert(it.key(), it.value());
    return w;
}

// The dates follow from the end of the period: for one ending on 31 March, DATAZAK is 10 April and
// DATAWYSLANIA 12 April. NODATA is "T" when the report has no rows. The caller supplies idSpraw
// and must give the same number to the rows that refer to this header.
QVariantMap Naglowek(const Opis& o, const Jednostka& j, const Sprawozdanie& s, int idSpraw)
{
    const QDate koniec = KoniecOkresu(o.rok, o.okres);
    return {{"IDSPRAW", idSpraw},
            {"ID_QV", j.idQv},
            {"ID_VEK", o.idVek},
            {"ROK", o.rok},
            {"OKRES", o.okres},
            {"OKRES2", o.okres2},
            {"TYPSPR", s.typ},
            {"PODTYP", s.podtyp},
            {"WERSJA", s.wersja},
            {"DATAROZP", koniec},
            {"DATAZAK", koniec.addDays(10)},
            {"DATAWYSLANIA", koniec.addDays(12)},
            {"DAT_SKW", koniec},
            {"OPERATOR", "ADM"},
            {"NODATA", s.wiersze.isEmpty() ? "T" : "N"},
            {"AUTOSUM", "N"},
            {"COUNTB", 0},
            {"COUNTO", 0},
            {"COUNTI", 0},
            {"AKTUALNE", 1},
            {"ZDARZWYSL", 0},
            {"ZDARZIMP", 0},
            {"DOPOPR", "N"},
            {"ZRODLODAN", "M"}};
}

// The same row serves the QVOBS member, the unit header of an XML package and the QVOBS register,
// so a change here reaches all three. NAZWA_S takes the first 50 characters of the name.
QVariantMap Obsluga(const Opis& o, const Jednostka& j)
{
    return {{"ROK", o.rok},       {"OKRES", o.okres},  {"OKRES2", o.okres2}, {"ID_QV", j.idQv},
            {"ID_VEK", o.idVek},  {"REGON", j.regon},  {"REGON_2", j.regon2}, {"WK", o.wk},
            {"PK", o.pk},         {"GK", o.gk},        {"GT", o.gt},         {"PT", o.pt},
            {"ZWK", o.zwk},       {"NAZWA", j.nazwa},  {"NAZWA_S", j.nazwa.left(50)}};
}

// Used for the QVDOP member and, with a few columns added, for the QVDOP register. DPOCZ is 1
// January of the year in which the period ends. HISTORIA 0 is the value WypelnijRejestry deletes
// by before inserting.
QVariantMap Szczegoly(const Opis& o, const Jednostka& j)
{
    return {{"ID_QV", j.idQv},  {"ID_VEK", o.idVek}, {"HISTORIA", 0},   {"URZAD", j.nazwa},
            {"REGON", j.regon}, {"WK", o.wk},        {"PK", o.pk},      {"GK", o.gk},
            {"GT", o.gt},       {"PT", o.pt},        {"REGON_2", j.regon2},
            {"DPOCZ", QDate(KoniecOkresu(o.rok, o.okres).year(), 1, 1)}, {"NAZWA_S", j.nazwa.left(50)}};
}

// A plan row of the unit: the unit and period columns unless the row gives them.
QVariantMap PlanJednostki(const Opis& o, const Jednostka& j, const QVariantMap& wiersz)
{
    QVariantMap w{{"ID_QV", j.idQv}, {"ID_VEK", o.idVek}, {"REGON", j.regon}, {"REGON_2", j.regon2}, {"WK", o.wk},
                  {"PK", o.pk},      {"GK", o.gk},       {"GT", o.gt},       {"PT", o.pt},          {"ROK", o.rok},
                  {"KWARTAL", o.okres}, {"OKRES2", o.okres2}};
    // Inserting a whole map overwrites keys already present, so the plan row's own values replace
    // the defaults above.
    w.insert(WielkieNazwy(wiersz));
    return w;
}

// The unit's satellite rows a member of the table holds, with the key column they get.
const QList<QVariantMap>* Satelity(const QString& tabela, const Jednostka& j, QString& klucz)
{
    // The result points into the unit and is valid as long as the unit lives. klucz is set
    // together with a non-null result and is left alone otherwise.
    if (tabela == QLatin1String("QVSPRAWOZDPARAMS")) {
        klucz = QStringLiteral("IDSPRAWOZDPARAMS");
        return &j.parametry;
    }
    if (tabela == QLatin1String("QVSPRAWOZDPODPISY")) {
        klucz = QStringLiteral("ID");
        return &j.podpisy;
    }
    if (tabela == QLatin1String("QVBLEDY")) {
        klucz = QStringLiteral("IDBL");
        return &j.bledy;
    }
    return nullptr;
}

// The position table that holds the rows of a report type in this archive.
QString TabelaTypu(const QString& typ, const QDate& koniec)
{
    // Type N has two tables, chosen by the end of the period: one ending on 31 December 2007 goes
    // to QVN2, one ending on 31 March 2008 to QVN21. Other types are looked up and upper-cased,
    // because the caller compares the name exactly with the member's table.
    if (typ.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return koniec >= QDate(2008, 1, 1) ? QStringLiteral("QVN21") : QStringLiteral("QVN2");
    return TabelaSprawozdania(typ).toUpper();
}

// Reads an unsigned little-endian number by starting at its highest byte: the bytes 0x41 0x01 give
// 0x0141, that is 321. The bounds are not checked, so the caller must make sure that at + bajty
// lies within the data.
qint64 Le(const QByteArray& d, int at, int bajty)
{
    qint64 v = 0;
    for (int i = bajty - 1; i >= 0; --i)
        v = (v << 8) | quint8(d[at + i]);
    return v;
}

// Changes the bytes of a DBF file that the writer has already closed. In the header, bytes 4-7
// hold the number of records, 8-9 the length of the header and 10-11 the length of a record. The
// faults that patch a field save and return by themselves; the others reach the write at the end.
void PopsujTabele(const QString& sciezka, Usterka usterka)
{
    QByteArray d = Czytaj(sciezka);
    const int naglowek = int(Le(d, 8, 2));
    const int rekord = int(Le(d, 10, 2));
    const int rekordy = int(Le(d, 4, 4));
    // The two header faults work on an empty table as well. The rest need a record, as without one
    // there would be nothing to cut, patch or hide.
    if (rekordy < 1 && usterka != Usterka::ZlyNaglowek && usterka != Usterka::ZlaDlugoscRekordu)
        Blad(QStringLiteral("%1 has no record to spoil").arg(sciezka));
    switch (usterka) {
    case Usterka::ObcietaTabela:
        // Ends the file three bytes inside the last record while the header still counts it. With
        // a header of 321 bytes and 10 records of 100, the file is cut to 1318 bytes instead of
        // 1321.
        d.truncate(naglowek + rekordy * rekord - 3);
        break;
    case Usterka::ZlyNaglowek:
        // The first byte of a DBF file tells its kind; the rest of the file stays as written.
        d[0] = char(0x42);
        break;
    case Usterka::ZlaDlugoscRekordu:
        // Declares a record one byte longer than its fields add up to. The low byte comes first,
        // so 255 becomes 256, stored as 0x00 0x01.
        d[10] = char((rekord + 1) & 0xFF);
        d[11] = char((rekord + 1) >> 8);
        break;
    case Usterka::NotatkaPozaPlikiem: {
        const dbf::Reader opis(sciezka, dbf::Reader::Check::Structure);
        for (const dbf::Field& f : opis.fields())
            if (f.type == 'M') {
                // A memo field holds its block number as right-aligned text, and this number is
                // meant to lie past the end of the small memo file. The 1 added below skips the
                // deletion mark that opens a record, since field offsets count from the first
                // field. The first record alone is changed.
                const QByteArray blok = QByteArray::number(999999).rightJustified(f.length, ' ');
                d.replace(naglowek + 1 + f.offset, f.length, blok);
                Zapisz(sciezka, d);
                return;
            }
        Blad(QStringLiteral("%1 has no memo field").arg(sciezka));
    }
    case Usterka::ZeroRekordow:
        // The records stay in the file; the header alone says there are none.
        d.replace(4, 4, QByteArray(4, '\0'));
        break;
    case Usterka::ZbytDokladnaKwota: {
        const dbf::Reader opis(sciezka, dbf::Reader::Check::Structure);
        for (const dbf::Field& f : opis.fields())
            if (f.type == 'N' && f.decimals == 2) {
                // Puts six decimals into the first field declared with two, in the first record.
                // The text has nine characters and rightJustified does not shorten it, so the
                // field must be at least nine wide or the bytes behind it would shift.
                d.replace(naglowek + 1 + f.offset, f.length, QByteArray("12.345678").rightJustified(f.length, ' '));
                Zapisz(sciezka, d);
                return;
            }
        Blad(QStringLiteral("%1 has no amount field").arg(sciezka));
    }
    default:
        return;
    }
    Zapisz(sciezka, d);
}

// Faults applied after the member is written. BrakPlikuNotatek is listed too, although
// ZapiszCzlonArchiwum carries it out itself by deleting the memo file. A new table fault has to be
// added here as well as to the switch in PopsujTabele.
bool JestUsterkaTabeli(Usterka u)
{
    return u == Usterka::ObcietaTabela || u == Usterka::ZlyNaglowek || u == Usterka::ZlaDlugoscRekordu
           || u == Usterka::NotatkaPozaPlikiem || u == Usterka::BrakPlikuNotatek || u == Usterka::ZeroRekordow
           || u == Usterka::ZbytDokladnaKwota;
}

// The column a fault takes from the member's layout; empty for the other faults.
QString BrakujacaKolumna(Usterka u)
{
    switch (u) {
    case Usterka::BezR11Z: return QStringLiteral("R11Z");
    case Usterka::BezR14: return QStringLiteral("R14");
    case Usterka::BezDzialu: return QStringLiteral("DZIAL");
    default: return QString();
    }
}

// Spoils the rows of the faulted member for a content fault; the layout loses the column of a
// missing-column fault.
void PopsujTresc(QList<QVariantMap>& wiersze, UkladCzlonu& uklad, Usterka usterka, const QString& rok)
{
    // Removing the column works on the layout, so it needs no rows. A field matches when this
    // column is its single source; a field composed of several columns is not taken.
    if (const QString kolumna = BrakujacaKolumna(usterka); !kolumna.isEmpty()) {
        const auto it = std::find_if(uklad.pola.begin(), uklad.pola.end(),
                                     [&kolumna](const PoleCzlonu& p) { return p.kolumny == QStringList{kolumna}; });
        if (it == uklad.pola.end())
            Blad(QStringLiteral("%1 has no column %2").arg(uklad.tabela, kolumna));
        uklad.pola.erase(it);
        return;
    }
    // Throwing here keeps a test from passing on an archive that silently carries no fault.
    if (wiersze.isEmpty())
        Blad(QStringLiteral("%1 has no row to spoil").arg(uklad.tabela));
    switch (usterka) {
    case Usterka::InnyRok: {
        // The year before, in two digits: "24" gives 123 % 100 = 23, and "00" gives "99" rather
        // than a negative number.
        const QString poprzedni = QStringLiteral("%1").arg((rok.toInt() + 99) % 100, 2, 10, QLatin1Char('0'));
        for (QVariantMap& r : wiersze)
            r.insert("ROK", poprzedni);
        break;
    }
    case Usterka::PowtorzoneWiersze:
        // The copy lands right behind its original, so the first two rows are identical.
        wiersze.insert(1, wiersze.first());
        break;
    case Usterka::NieznanyParagraf: {
        // Rows with another STATUS are passed over: the chapter totals made by WierszeTypowe carry
        // "1" and have an empty PAR.
        const auto it = std::find_if(wiersze.begin(), wiersze.end(),
                                     [](const QVariantMap& r) { return Tekst(r.value("STATUS")) == QLatin1String("0"); });
        if (it == wiersze.end())
            Blad(QStringLiteral("%1 has no position row").arg(uklad.tabela));
        it->insert("PAR", QStringLiteral("999"));
        break;
    }
    case Usterka::NieznanyDzial:
        wiersze.first().insert("DZIAL", QStringLiteral("999"));
        // The section is changed with the chapter, so that it still begins with the chapter's
        // digits. A row without a section keeps it empty.
        if (!Tekst(wiersze.first().value("ROZDZIAL")).isEmpty())
            wiersze.first().insert("ROZDZIAL", QStringLiteral("99901"));
        break;
    default:
        break;
    }
}

// Decides whether PopsujTresc runs at all. A new missing-column fault needs an entry in
// BrakujacaKolumna alone; other content faults must be listed here too.
bool JestUsterkaTresci(Usterka u)
{
    return u == Usterka::InnyRok || !BrakujacaKolumna(u).isEmpty() || u == Usterka::PowtorzoneWiersze
           || u == Usterka::NieznanyParagraf || u == Usterka::NieznanyDzial;
}

// Writes one member of the shipment into folder under the names nazwaCzlonow gives, the fault
// applied when it concerns this member; the files left in the folder (.DBT after its .DBF).
QStringList ZapiszCzlonArchiwum(const Opis& o, const CzlonArchiwum& c, const QString& nazwaCzlonow, const QString& folder,
                                Usterka usterka, const QString& czlonUsterki)
{
    const QDate koniec = KoniecOkresu(o.rok, o.okres);
    // A copy of the layout, which a missing-column fault may shorten for this one member.
    UkladCzlonu uklad = UkladCzlonuTabeli(c.tabela);
    if (uklad.tabela.isEmpty())
        Blad(QStringLiteral("no table %1").arg(c.tabela));
    QList<QVariantMap> wiersze;
    // Counts the reports of all units in order, whatever table is being written. Members are
    // written by separate calls, and the equal counting is what makes IDSPRAW agree between them:
    // with two reports per unit, the second unit's first report is 3 in the headers and in the
    // satellite tables alike.
    int idSpraw = 0;
    // Runs on across units and reports, so the key of a satellite row is unique within the member.
    int kluczSatelity = 0;
    for (const Jednostka& j : o.jednostki) {
        if (c.tabela == QLatin1String("QVOBS"))
            wiersze << Obsluga(o, j);
        else if (c.tabela == QLatin1String("QVDOP"))
            wiersze << Szczegoly(o, j);
        else if (c.tabela == QLatin1String("QVSPRAWPLAN"))
            for (const QVariantMap& r : j.plan)
                wiersze << PlanJednostki(o, j, r);
        QString klucz;
        const QList<QVariantMap>* satelity = Satelity(c.tabela, j, klucz);
        // A report gives its header, its satellite rows or its positions, depending on the
        // member's table. A table named by the report itself takes precedence over the one its
        // type implies. For QVRB34 just the rows with STATUS "0" are written, so totals given by a
        // test are dropped there.
        for (qsizetype k = 0; k < j.sprawozdania.size(); ++k) {
            const Sprawozdanie& s = j.sprawozdania[k];
            ++idSpraw;
            if (c.tabela == QLatin1String("QVSPRAWOZD")) {
                QVariantMap n = Naglowek(o, j, s, idSpraw);
                // Values a test gives for the header at this index replace the generated ones.
                // Without an entry the map is empty and the defaults stay.
                n.insert(WielkieNazwy(j.naglowki.value(int(k))));
                wiersze << n;
            } else if (satelity) {
                for (const QVariantMap& r : *satelity) {
                    QVariantMap w = WielkieNazwy(r);
                    // SPRAWOZDANIE is the zero-based index of the report within its unit, not a
                    // column of the table, so it is taken out of the row. A row without it reads
                    // as 0 and belongs to the first report.
                    if (w.take(QStringLiteral("SPRAWOZDANIE")).toInt() != k)
                        continue;
                    w.insert(klucz, ++kluczSatelity);
                    w.insert(QStringLiteral("IDSPRAW"), idSpraw);
                    wiersze << w;
                }
            } else if ((s.tabela.isEmpty() ? TabelaTypu(s.typ, koniec) : s.tabela.toUpper()) == c.tabela)
                for (const QVariantMap& r : s.wiersze)
                    if (c.tabela != QLatin1String("QVRB34") || Tekst(WielkieNazwy(r).value("STATUS")) == QLatin1String("0"))
                        wiersze << ZProwadzacymi(o, j, r);
        }
    }
    // Configuration rows go in as given, without unit or period columns.
    if (c.tabela == QLatin1String("CONF"))
        for (const QVariantMap& r : o.konfiguracja)
            wiersze << WielkieNazwy(r);
    if (c.tabela == QLatin1String("QVBILPOZ"))
        for (const QVariantMap& r : o.pozycjeBilansu) {
            // These rows belong to no unit, hence ID_QV 0. A column given by the row replaces its
            // default here.
            QVariantMap w{{"ROK", o.rok}, {"OKRES", "4"}, {"OKRES2", 0}, {"ID_VEK", o.idVek}, {"TYPSPR", "BILJ"}, {"ID_QV", 0}};
            w.insert(WielkieNazwy(r));
            wiersze << w;
        }
    if (c.tabela == QLatin1String("QVUWAGI"))
        for (const Jednostka& j : o.jednostki)
            for (const QVariantMap& r : j.uwagi)
                wiersze << ZProwadzacymi(o, j, r);
    // Adds a header of type BILL that has no positions anywhere in the archive. It takes the next
    // free number, so it cannot clash with a real report, and needs a unit to belong to.
    if (c.tabela == QLatin1String("QVSPRAWOZD") && usterka == Usterka::NaglowekBILL && !o.jednostki.isEmpty())
        wiersze << Naglowek(o, o.jednostki.first(), Sprawozdanie{QStringLiteral("BILL"), 0, 1, {}, QString()}, idSpraw + 1);
    // Must come before the file is written, because it changes both the rows and the layout from
    // which the fields are described.
    if (JestUsterkaTresci(usterka) && c.nazwa.compare(czlonUsterki, Qt::CaseInsensitive) == 0)
        PopsujTresc(wiersze, uklad, usterka, o.rok);

    const QString plik = NazwaPlikuCzlonu(nazwaCzlonow, c);
    const QString sciezka = QDir(folder).filePath(plik);
    // Errors of the DBF writer are turned into the exception that Blad throws, so callers meet one
    // kind of failure.
    try {
        dbf::Writer zapis(sciezka, uklad.OpisPol());
        for (const QVariantMap& r : wiersze) {
            QVariantList wartosci;
            // Values are matched to fields by position. The description and this loop use the same
            // uklad.pola, so they stay in step when a fault has removed a column.
            for (const PoleCzlonu& p : uklad.pola)
                wartosci << WartoscPola(p, r);
            zapis.append(wartosci);
        }
        zapis.commit();
    } catch (const dbf::Error& e) {
        Blad(e.message());
    }
    const bool popsuj = JestUsterkaTabeli(usterka) && c.nazwa.compare(czlonUsterki, Qt::CaseInsensitive) == 0;
    // The byte faults need the finished file, therefore they follow the commit.
    if (popsuj && usterka != Usterka::BrakPlikuNotatek)
        PopsujTabele(sciezka, usterka);
    QStringList pliki{plik};
    // The memo file is listed just when it is left in place, because ZapiszArchiwum reads back the
    // files named in the result.
    if (uklad.MaNotatki()) {
        const QString notatki = NazwaPlikuCzlonu(nazwaCzlonow, c, true);
        if (popsuj && usterka == Usterka::BrakPlikuNotatek)
            QFile::remove(QDir(folder).filePath(notatki));
        else
            pliki << notatki;
    }
    return pliki;
}

} // namespace

namespace {

// An archive marked as single-unit but without units is named like a collective one, and both unit
// identifiers then stay unset.
ParametryNazwyArchiwum ParametryNazwy(const Opis& o)
{
    ParametryNazwyArchiwum p;
    p.rok = o.rok;
    p.okres = o.okres;
    p.wk = o.wk;
    p.typVek = o.typVek;
    p.pk = o.pk;
    p.gk = o.gk;
    p.gt = o.gt;
    p.zwk = o.zwk;
    p.jednaJednostka = o.jednaJednostka && !o.jednostki.isEmpty();
    if (p.jednaJednostka) {
        p.regon = o.jednostki.first().regon;
        p.regon2 = o.jednostki.first().regon2;
    }
    return p;
}

} // namespace

// The leading :: is needed because this function hides the program's own one of the same name. For
// PRB archives the identifier comes back through the last argument of RegonPoprawny, starting from
// the unit's number or, for a collective archive, from the parent's.
QString NazwaBazowa(const Opis& o)
{
    const ParametryNazwyArchiwum p = ParametryNazwy(o);
    if (o.rodzaj != RodzajArchiwum::PRB)
        return ::NazwaBazowa(p);
    QString identyfikator;
    RegonPoprawny(p.jednaJednostka ? p.regon : o.regonVek, p, identyfikator);
    return NazwaBazowaPRB(identyfikator, o.okres, o.rok, o.regon2Wybranej, p.regon2);
}

// The older form is made by leaving out the fifth character: "PRB__12.ZIP" becomes "PRB_12.ZIP".
QString NazwaArchiwum(const Opis& o)
{
    const QString nazwa = ::NazwaArchiwum(o.rodzaj, NazwaBazowa(o));
    // The older public-debt form with one underscore after "PRB".
    if (o.rodzaj == RodzajArchiwum::PRB && o.jedenPodkreslnik)
        return nazwa.mid(0, 4) + nazwa.mid(5);
    return nazwa;
}

// Writes the members into the temporary folder, packs them into the encrypted archive there,
// spoils that archive if asked, and then packs members and archive together into the archives
// folder. The result gives the name, the password derived from it, the member files and both
// paths.
Wynik ZapiszArchiwum(const Opis& o, const QString& folderTymczasowy, const QString& folderArchiwow, Usterka usterka,
                     const QString& czlonUsterki)
{
    // Works on a copy whose first unit gets another number and calls itself without passing the
    // fault on, so the archive is otherwise well formed. A single-unit archive is named after the
    // changed number too.
    if (usterka == Usterka::NieznanaJednostka) {
        if (o.jednostki.isEmpty())
            Blad(QStringLiteral("no unit to make unknown"));
        Opis obcy = o;
        obcy.jednostki.first().regon = QStringLiteral("999999999");
        obcy.jednostki.first().regon2 = QStringLiteral("99999");
        return ZapiszArchiwum(obcy, folderTymczasowy, folderArchiwow);
    }
    Wynik w;
    w.nazwa = NazwaArchiwum(o);
    // Derived from the name the archive really carries, the older PRB form included, so that a
    // reader knowing just the file name arrives at the same password.
    w.haslo = ArchivePasswordFromName(w.nazwa);
    // Members are named from the usual form of the name; only the archive may carry the older one.
    Opis zwykly = o;
    zwykly.jedenPodkreslnik = false;
    const QString nazwaCzlonow = NazwaArchiwum(zwykly);
    // Deletes everything in the temporary folder, including the archive of an earlier call. A
    // caller that still needs that one must move it away first, as ZapiszKorpus does.
    QDir(folderTymczasowy).removeRecursively();
    if (!QDir().mkpath(folderTymczasowy) || !QDir().mkpath(folderArchiwow))
        Blad(QStringLiteral("cannot make the folders"));

    const QDate koniec = KoniecOkresu(o.rok, o.okres);
    QList<Pozycja> pozycje;
    for (const CzlonArchiwum& c : CzlonyArchiwum(o.rodzaj, o.rok, koniec))
        for (const QString& plik : ZapiszCzlonArchiwum(o, c, nazwaCzlonow, folderTymczasowy, usterka, czlonUsterki)) {
            // Entries keep the order of the members, with a memo file right after its table.
            // w.czlony lists the members alone; entries added below for a fault do not appear in
            // it.
            pozycje.append(Pozycja{plik, Czytaj(QDir(folderTymczasowy).filePath(plik))});
            w.czlony << plik;
        }
    // The extra entry repeats the first member's contents under a path that leads out of the
    // target folder.
    if (usterka == Usterka::NiebezpiecznaNazwa)
        pozycje.append(Pozycja{QStringLiteral("../") + pozycje.first().nazwa, pozycje.first().dane});
    // For an entry marked as a link the contents are its target path, not file data.
    if (usterka == Usterka::DowiazanieSymboliczne)
        pozycje.append(Pozycja{QStringLiteral("LINK.DBF"), QByteArray("/etc/passwd"), true});
    const bool bomba = usterka == Usterka::Bomba || usterka == Usterka::BombaBezHasla;
    // Four mebibytes of zeros, 4194304 bytes, compress to a tiny entry. After packing,
    // ZanizRozmiar makes the archive declare 1000 bytes for it.
    if (bomba)
        pozycje.append(Pozycja{QStringLiteral("BOMBA.DBF"), QByteArray(4 << 20, '\0')});

    w.archiwum = QDir(folderTymczasowy).filePath(w.nazwa);
    // The result's haslo keeps the password derived from the name even when the archive is packed
    // without one or with another, so a test can try it and see it refused or unneeded.
    const QString haslo = usterka == Usterka::BezHasla || usterka == Usterka::BombaBezHasla ? QString()
                          : usterka == Usterka::InneHaslo ? w.haslo + QStringLiteral("x7")
                                                          : w.haslo;
    Spakuj(w.archiwum, pozycje, haslo);
    if (usterka == Usterka::UszkodzonyZip) {
        // A ZIP reader starts from the end record at the back of the file, and that is lost with
        // the second half.
        const QByteArray d = Czytaj(w.archiwum);
        Zapisz(w.archiwum, d.left(d.size() / 2));
    }
    // The sizes exist once the archive is written, and the copy below reads the archive
    // afterwards, so the lowered size is carried into it.
    if (bomba)
        ZanizRozmiar(w.archiwum, QStringLiteral("BOMBA.DBF"), 1000);

    // The copy of the archives folder: everything in the temporary folder, the archive included.
    pozycje.append(Pozycja{w.nazwa, Czytaj(w.archiwum)});
    w.kopia = QDir(folderArchiwow).filePath(w.nazwa);
    // The empty password leaves the outer ZIP plain, while the archive stored inside it stays as
    // it was packed.
    Spakuj(w.kopia, pozycje, QString());
    return w;
}

// Rewrites the declared uncompressed size of one entry wherever the ZIP stores it: in the central
// directory, in the local header and in the data descriptor if there is one. The data and the
// compressed size stay untouched. The file is saved after the entry is found; otherwise the
// function throws and leaves it as it was.
void ZanizRozmiar(const QString& archiwum, const QString& pozycja, quint32 rozmiar)
{
    QByteArray b = Czytaj(archiwum);
    // Reads up to four little-endian bytes and throws when they reach outside the file, so a wrong
    // offset cannot read past the buffer.
    const auto liczba = [&b](qsizetype at, int bajtow) {
        if (at < 0 || at + bajtow > b.size())
            Blad(QStringLiteral("a header past the end of the archive"));
        quint32 v = 0;
        for (int i = bajtow - 1; i >= 0; --i)
            v = v << 8 | quint8(b[at + i]);
        return v;
    };
    const auto wpisz = [&](qsizetype at) {
        // Called for its bounds check; the value is not used.
        liczba(at, 4);
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((rozmiar >> (8 * i)) & 0xFF);
    };
    // Searched from the back, since the end record closes the file and the same bytes might occur
    // earlier in packed data.
    const qsizetype koniec = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (koniec < 0)
        Blad(QStringLiteral("no end record in %1").arg(archiwum));
    const QByteArray nazwa = pozycja.toUtf8();
    // The end record holds the offset of the central directory at 16 and the number of its entries
    // at 10.
    qsizetype c = liczba(koniec + 16, 4);
    for (quint32 n = liczba(koniec + 10, 2); n > 0; --n) {
        // The signature of a central directory entry; checking it at each step catches a wrong
        // jump before any byte is changed.
        if (liczba(c, 4) != 0x02014b50)
            Blad(QStringLiteral("a broken central directory in %1").arg(archiwum));
        const quint32 dlugosc = liczba(c + 28, 2);
        if (b.mid(c + 46, dlugosc) == nazwa) {
            // In a central directory entry the uncompressed size is at 24 and the offset of the
            // local header at 42; in the local header that size is at 22.
            wpisz(c + 24);
            const qsizetype l = liczba(c + 42, 4);
            wpisz(l + 22);
            // Bit 3: the sizes follow the data as well, after an optional signature.
            if (liczba(l + 6, 2) & 8) {
                // The descriptor follows the 30 fixed bytes, the name, the extra field and the
                // packed data. The packed size is taken from the central directory because the
                // local header may hold zero when bit 3 is set. The extra field's length is the
                // local one, as the two may differ.
                const qsizetype opis = l + 30 + liczba(l + 26, 2) + liczba(l + 28, 2) + liczba(c + 20, 4);
                // Checksum and compressed size, four bytes each, precede the uncompressed size: it
                // is at 8, or at 12 when the four-byte signature is present.
                wpisz(opis + (liczba(opis, 4) == 0x08074b50 ? 12 : 8));
            }
            Zapisz(archiwum, b);
            return;
        }
        // Steps over the 46 fixed bytes, the name, the extra field and the comment. An entry for
        // BOMBA.DBF without the last two takes 46 + 9 = 55 bytes.
        c += 46 + dlugosc + liczba(c + 30, 2) + liczba(c + 32, 2);
    }
    Blad(QStringLiteral("no member %1 in %2").arg(pozycja, archiwum));
}

// Writes one member without packing it and without a fault. Unlike ZapiszArchiwum it leaves other
// files in the folder alone. A name that is not among the members for this kind and period is an
// error.
QStringList ZapiszCzlon(const Opis& o, const QString& czlon, const QString& folder)
{
    UtworzFolder(folder);
    for (const CzlonArchiwum& c : CzlonyArchiwum(o.rodzaj, o.rok, KoniecOkresu(o.rok, o.okres)))
        if (c.nazwa.compare(czlon, Qt::CaseInsensitive) == 0)
            return ZapiszCzlonArchiwum(o, c, NazwaArchiwum(o), folder, Usterka::Brak, QString());
    Blad(QStringLiteral("no member %1").arg(czlon));
}

// The same base name as the control archive, which begins with Z and not V.
QString NazwaCzlonuKontrolnego(const Opis& o)
{
    return QStringLiteral("V") + NazwaBazowa(o) + QStringLiteral(".DBF");
}

// The table's layout grows out of the rows: eight fixed leading columns, then the others in the
// order in which they are first met. An empty nazwaPliku means the usual name.
QString ZapiszCzlonKontrolny(const Opis& o, const QList<QVariantMap>& wiersze, const QString& folder, const QString& nazwaPliku)
{
    UtworzFolder(folder);
    // Has to list the same columns in the same order as pola below, because values are written by
    // position.
    static const QStringList prowadzace{"WK", "PK", "GK", "GT", "PT", "ZRODLO", "ROK", "KWARTAL"};
    std::vector<dbf::FieldLayout> pola{{"WK", 'C', 2, 0}, {"PK", 'C', 2, 0},     {"GK", 'C', 2, 0},  {"GT", 'C', 1, 0},
                                     {"PT", 'C', 1, 0}, {"ZRODLO", 'C', 5, 0}, {"ROK", 'C', 2, 0}, {"KWARTAL", 'C', 1, 0}};
    QStringList kolumny = prowadzace;
    QList<QVariantMap> pelne;
    for (const QVariantMap& r : wiersze) {
        // ZRODLO has no default, so it stays empty unless the row gives it.
        QVariantMap w{{"WK", o.wk}, {"PK", o.pk}, {"GK", o.gk}, {"GT", o.gt}, {"PT", o.pt}, {"ROK", o.rok}, {"KWARTAL", o.okres}};
        const QVariantMap wlasne = WielkieNazwy(r);
        for (auto it = wlasne.cbegin(); it != wlasne.cend(); ++it) {
            w.insert(it.key(), it.value());
            if (!kolumny.contains(it.key())) {
                kolumny << it.key();
                // The first row that has the column settles its type for the whole table: a number
                // gives a 17-wide field with two decimals, anything else a text of 50 characters.
                const bool liczba = it.value().typeId() == QMetaType::Double || it.value().typeId() == QMetaType::Int
                                    || it.value().typeId() == QMetaType::LongLong;
                pola.push_back(liczba ? dbf::FieldLayout{it.key(), 'N', 17, 2} : dbf::FieldLayout{it.key(), 'C', 50, 0});
            }
        }
        pelne << w;
    }
    const QString sciezka = QDir(folder).filePath(nazwaPliku.isEmpty() ? NazwaCzlonuKontrolnego(o) : nazwaPliku);
    try {
        dbf::Writer zapis(sciezka, pola);
        for (const QVariantMap& r : pelne) {
            QVariantList wartosci;
            // Goes through the full column list, so a row lacking a column passes an invalid
            // QVariant and the later values keep their places.
            for (const QString& k : kolumny)
                wartosci << r.value(k);
            zapis.append(wartosci);
        }
        zapis.commit();
    } catch (const dbf::Error& e) {
        Blad(e.message());
    }
    return sciezka;
}

// Follows the same steps as ZapiszArchiwum with a single member, and empties the temporary folder
// in the same way.
Wynik ZapiszArchiwumKontrolne(const Opis& o, const QList<QVariantMap>& wiersze, const QString& folderTymczasowy,
                              const QString& folderArchiwow, const QString& nazwaCzlonu)
{
    QDir(folderTymczasowy).removeRecursively();
    if (!QDir().mkpath(folderTymczasowy) || !QDir().mkpath(folderArchiwow))
        Blad(QStringLiteral("cannot make the folders"));
    Wynik w;
    // Upper-cased before the password is derived, as the password depends on the final name.
    w.nazwa = (QStringLiteral("Z") + NazwaBazowa(o) + QStringLiteral(".ZIP")).toUpper();
    w.haslo = ArchivePasswordFromName(w.nazwa);
    const QString czlon = ZapiszCzlonKontrolny(o, wiersze, folderTymczasowy, nazwaCzlonu);
    w.czlony << QFileInfo(czlon).fileName();
    QList<Pozycja> pozycje{Pozycja{w.czlony.first(), Czytaj(czlon)}};
    w.archiwum = QDir(folderTymczasowy).filePath(w.nazwa);
    Spakuj(w.archiwum, pozycje, w.haslo);
    pozycje.append(Pozycja{w.nazwa, Czytaj(w.archiwum)});
    w.kopia = QDir(folderArchiwow).filePath(w.nazwa);
    Spakuj(w.kopia, pozycje, QString());
    return w;
}

// Writes a table with one row, for the parent unit. The name is H, the last digit of the year, the
// period and the code: year "24", period "1" and code "ab" give H41AB.
QString ZapiszListeVek(const Opis& o, const QString& kodWykonawcy, const QString& folder, bool spakowana)
{
    UtworzFolder(folder);
    const QString baza = QStringLiteral("H") + o.rok.right(1) + o.okres + kodWykonawcy.toUpper();
    const QString czlon = QDir(folder).filePath(baza + QStringLiteral(".DBF"));
    try {
        dbf::Writer zapis(czlon, {{"WK", 'C', 2, 0}, {"PK", 'C', 2, 0}, {"GK", 'C', 2, 0}, {"GT", 'C', 1, 0},
                                  {"PT", 'C', 1, 0}, {"REGON", 'C', 14, 0}, {"TYPVEK", 'C', 1, 0}});
        // The values stand in the order of the field list above.
        zapis.append({o.wk, o.pk, o.gk, o.gt, o.pt, o.regonVek, o.typVek});
        zapis.commit();
    } catch (const dbf::Error& e) {
        Blad(e.message());
    }
    if (!spakowana)
        return czlon;
    const QString archiwum = QDir(folder).filePath(baza + QStringLiteral(".ZIP"));
    Spakuj(archiwum, {Pozycja{QFileInfo(czlon).fileName(), Czytaj(czlon)}}, ArchivePasswordFromName(QFileInfo(archiwum).fileName()));
    // Once packed, the loose table goes, so the folder keeps just the ZIP whose path is returned.
    QFile::remove(czlon);
    return archiwum;
}

namespace {

// Escapes the angle brackets, the ampersand and the double quote, which is enough for element
// text.
QString Xml(const QString& tekst)
{
    return tekst.toHtmlEscaped();
}

// The name goes in unescaped, so it must be a valid element name; the text may hold any characters
// XML permits.
QString Element(const QString& nazwa, const QString& tekst)
{
    return QLatin1Char('<') + nazwa + QLatin1Char('>') + Xml(tekst) + QStringLiteral("</") + nazwa + QLatin1Char('>');
}

} // namespace

namespace {

// The report element of a type in an own package.
QString ElementRaportu(const QString& typ)
{
    // The comparison is case-sensitive: "RB34" gives Rb-34, "N" gives Rb-N, while D and W have
    // names of their own.
    if (typ == QLatin1String("D"))
        return QStringLiteral("Rb-27s");
    if (typ == QLatin1String("W"))
        return QStringLiteral("Rb-28s");
    return QStringLiteral("Rb-") + (typ.startsWith(QLatin1String("RB")) ? typ.mid(2) : typ);
}

// A value as the package writer gives it: amounts with two decimals and a point (an empty one as
// 0.00), dates as yyyy-mm-dd, date-times with their time, a text as it is.
QString TekstPaczki(const QVariant& v, bool kwota)
{
    // kwota matters for empty values and integers: 5 is written as 5.00 in an amount column and as
    // 5 elsewhere. A double gets two decimals in either case.
    if (v.isNull())
        return kwota ? QStringLiteral("0.00") : QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double: return QString::number(v.toDouble(), 'f', 2);
    case QMetaType::Int:
    case QMetaType::LongLong: return kwota ? QString::number(v.toDouble(), 'f', 2) : v.toString();
    default: return v.toString();
    }
}

// The indented text of a package, one element a line.
class TekstWysylki {
public:
    // Takes the tag with its attributes, whereas Zamknij takes the bare element name. The calls
    // must be paired in nesting order, as nothing checks them.
    void Otworz(const QString& znacznik)
    {
        Linia(QLatin1Char('<') + znacznik + QLatin1Char('>'));
        ++m_poziom;
    }
    void Zamknij(const QString& nazwa)
    {
        // Lowered before the line is written, so the closing tag lines up with its opening one.
        --m_poziom;
        Linia(QStringLiteral("</") + nazwa + QLatin1Char('>'));
    }
    // The text is inserted as XML without escaping, and the indent applies to its first line.
    void Dopisz(const QString& xml)
    {
        if (!xml.isEmpty())
            Linia(xml);
    }
    // The columns of a row: those named, in their order, then the row's others.
    void Kolumny(const QStringList& kolumny, const QVariantMap& wiersz, const QStringList& kwoty = {})
    {
        // A named column missing from the row is still written, as an empty element or, among the
        // amounts, as 0.00.
        QStringList wszystkie = kolumny;
        for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it)
            if (!wszystkie.contains(it.key()))
                wszystkie << it.key();
        for (const QString& k : wszystkie) {
            const QString t = TekstPaczki(wiersz.value(k), kwoty.contains(k));
            Linia(t.isEmpty() ? QLatin1Char('<') + k + QStringLiteral("/>") : Element(k, t));
        }
    }
    QString tekst;

private:
    void Linia(const QString& t) { tekst += QString(m_poziom * 2, u' ') + t + QLatin1Char('\n'); }
    int m_poziom = 1;  // inside PaczkaSprawozdan
};

const schema::Tabela& TabelaKatalogu(const QString& nazwa)
{
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(nazwa);
    if (!t)
        Blad(QStringLiteral("no table %1 in the catalogue").arg(nazwa));
    return *t;
}

// The table's column names, upper-cased, from od to doKolumny (both included; all when empty).
QStringList WielkieKolumny(const schema::Tabela& t, const QString& od = QString(), const QString& doKolumny = QString())
{
    QStringList out;
    // Turns true at the column od and stays so. Both limits must be given in upper case. When od
    // is not in the table the list is empty; when doKolumny is not, it runs to the last column.
    bool w = od.isEmpty();
    for (const schema::Kolumna& k : t.kolumny) {
        const QString n = k.nazwa.toUpper();
        w = w || n == od;
        if (w)
            out << n;
        if (n == doKolumny)
            break;
    }
    return out;
}

// Every unit of the shipment with its header and its reports, in the writer's layout.
QString JednostkiWysylki(const Opis& o, const PaczkaXml& p)
{
    TekstWysylki z;
    const QDate koniec = KoniecOkresu(o.rok, o.okres);
    // These columns lead in this fixed order; the rest of the table's columns follow as the
    // catalogue lists them.
    QStringList kolumnyObs{"ROK", "OKRES", "WK", "PK", "GK", "GT", "PT", "REGON", "REGON_2"};
    if (!p.typ.isEmpty())
        kolumnyObs << QStringLiteral("TYP");
    for (const QString& k : WielkieKolumny(TabelaKatalogu(QStringLiteral("QVOBS"))))
        if (!kolumnyObs.contains(k))
            kolumnyObs << k;
    const QStringList kolumnyNaglowka = QStringList{"IDSPRAW", "ID_VEK", "ID_QV"}
                                        + WielkieKolumny(TabelaKatalogu(QStringLiteral("QVSPRAWOZD")), QStringLiteral("ROK"),
                                                         QStringLiteral("WERPROG"))
                                        + QStringList{"CZAST", "TYP1"};
    // Raised before use, so the first report is 101 and the first position 1001. Both run on
    // across units, which keeps the numbers unique in the package.
    int idSpraw = 100, idd = 1000;
    z.Otworz(QStringLiteral("Jednostki"));
    for (qsizetype u = 0; u < o.jednostki.size(); ++u) {
        const Jednostka& j = o.jednostki[u];
        z.Otworz(QStringLiteral("Jednostka"));
        z.Otworz(QStringLiteral("Naglowek tabela=\"QVOBS\""));
        QVariantMap jednostka = Obsluga(o, j);
        if (!p.typ.isEmpty())
            jednostka.insert(QStringLiteral("TYP"), p.typ);
        z.Kolumny(kolumnyObs, jednostka);
        z.Zamknij(QStringLiteral("Naglowek"));
        z.Otworz(QStringLiteral("Sprawozdania"));
        for (qsizetype k = 0; k < j.sprawozdania.size(); ++k) {
            const Sprawozdanie& s = j.sprawozdania[k];
            const QString element = ElementRaportu(s.typ);
            const QString tabela = s.tabela.isEmpty() ? TabelaTypu(s.typ, koniec) : s.tabela.toUpper();
            ++idSpraw;
            z.Otworz(element);
            z.Otworz(QStringLiteral("Naglowek tabela=\"SPRAWOZD\""));
            QVariantMap n = Naglowek(o, j, s, idSpraw);
            // Set before the test's own header values are merged in, so that those can still
            // replace them.
            n.insert(QStringLiteral("ZDARZIMP"), 2);
            n.insert(QStringLiteral("CZAST"), 0);
            n.insert(WielkieNazwy(j.naglowki.value(int(k))));
            z.Kolumny(kolumnyNaglowka, n);
            z.Zamknij(QStringLiteral("Naglowek"));
            z.Otworz(QStringLiteral("Pozycje tabela=\"%1\"").arg(tabela));
            const schema::Tabela& pozycje = TabelaKatalogu(tabela);
            // The catalogue's types decide which columns count as amounts, and with that which
            // empty values are written as 0.00.
            QStringList kwoty;
            for (const schema::Kolumna& c : pozycje.kolumny)
                if (c.typ == schema::Typ::Numeric || c.typ == schema::Typ::Double)
                    kwoty << c.nazwa.toUpper();
            for (const QVariantMap& r : s.wiersze) {
                z.Otworz(QStringLiteral("Pozycja"));
                QVariantMap w{{"IDD", ++idd}, {"IDSPRAW", idSpraw}};
                w.insert(ZProwadzacymi(o, j, r));
                z.Kolumny(WielkieKolumny(pozycje), w, kwoty);
                z.Zamknij(QStringLiteral("Pozycja"));
            }
            z.Zamknij(QStringLiteral("Pozycje"));
            z.Zamknij(element);
        }
        // The additional content goes inside the report list of the last unit. A package without
        // units does not receive it.
        if (u == o.jednostki.size() - 1)
            z.Dopisz(p.tresc);
        z.Zamknij(QStringLiteral("Sprawozdania"));
        z.Zamknij(QStringLiteral("Jednostka"));
    }
    z.Zamknij(QStringLiteral("Jednostki"));
    z.Dopisz(p.poJednostkach);
    return z.tekst;
}

QByteArray Zakoduj(const QString& tekst, const QString& kodowanie)
{
    if (kodowanie.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return tekst.toUtf8();
    QStringEncoder koder(kodowanie.toLatin1().constData());
    if (!koder.isValid())
        Blad(QStringLiteral("no encoder %1").arg(kodowanie));
    // The encoder does its work when the result is converted to a QByteArray, so hasError can be
    // asked after this line and not before.
    const QByteArray b = koder.encode(tekst);
    if (koder.hasError())
        Blad(QStringLiteral("the text does not fit %1").arg(kodowanie));
    return b;
}

} // namespace

// The own forms apply to unpacked packages; a packed one takes the general form even when wlasna
// is set. With period "1", year "24" and parent number 123456789 that form gives
// VEK_1_24123456789.XML.
QString NazwaPaczkiXml(const Opis& o, const PaczkaXml& p, bool spakowana)
{
    const Jednostka* j = o.jednostki.isEmpty() ? nullptr : &o.jednostki.first();
    // This form keeps its mixed case, and the unit's number is added for a single-unit shipment
    // alone.
    if (p.wlasna && p.wysylka && !spakowana)
        return QStringLiteral("sprawoQV") + o.rok + o.okres + p.litera + (j && o.jednaJednostka ? j->regon + j->regon2 : QString())
               + QStringLiteral(".xml");
    if (p.wlasna && !spakowana)
        return (QStringLiteral("SPRAWOQV") + o.rok + o.okres + p.litera + (j ? j->regon + j->regon2 : QString()) + QStringLiteral(".XML"))
            .toUpper();
    const QString regon = p.jednostkaBudzetowa ? (j ? j->regon + j->regon2 : QString()) : o.regonVek;
    return (QString(p.jednostkaBudzetowa ? QStringLiteral("QV__") : QStringLiteral("VEK_")) + o.okres + QLatin1Char('_') + o.rok
            + regon + (spakowana ? QStringLiteral(".ZIP") : QStringLiteral(".XML")))
        .toUpper();
}

// Builds one of three layouts: the indented shipment with all units, the compact own package, or
// the general one. The last two describe one unit and take their reports from p.tresc. Without
// units an empty Jednostka stands in.
QByteArray TrescPaczkiXml(const Opis& o, const PaczkaXml& p)
{
    const Jednostka j = o.jednostki.isEmpty() ? Jednostka{} : o.jednostki.first();
    // The bytes may be encoded differently from what the XML declaration says, so a test can make
    // the two disagree.
    const QString bajty = p.kodowanieBajtow.isEmpty() ? p.kodowanie : p.kodowanieBajtow;
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<PaczkaSprawozdan>").arg(p.kodowanie);
    if (p.wlasna && p.wysylka) {
        x += QStringLiteral("\n  <Okres>\n    ") + Element("Rok", o.rok) + QStringLiteral("\n    ") + Element("Okres", o.okres)
             + QStringLiteral("\n  </Okres>\n") + JednostkiWysylki(o, p) + QStringLiteral("</PaczkaSprawozdan>\n");
        const QByteArray tresc = Zakoduj(x, bajty);
        // UTF-8 output of this layout begins with the byte order mark; the other layouts are
        // returned without one.
        return bajty.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ? "\xEF\xBB\xBF" + tresc : tresc;
    }
    if (p.wlasna) {
        x += QStringLiteral("<Okres>") + Element("Rok", o.rok) + Element("Okres", o.okres) + QStringLiteral("</Okres>");
        x += QStringLiteral("<Jednostki><Jednostka><Naglowek tabela=\"QVOBS\">") + Element("ROK", o.rok) + Element("OKRES", o.okres)
             + Element("WK", o.wk) + Element("PK", o.pk) + Element("GK", o.gk) + Element("GT", o.gt) + Element("PT", o.pt)
             + Element("REGON", j.regon) + Element("REGON_2", j.regon2);
        if (!p.typ.isEmpty())
            x += Element("TYP", p.typ);
        x += Element("ID_QV", QString::number(j.idQv)) + Element("ID_VEK", QString::number(o.idVek)) + Element("NAZWA", j.nazwa)
             + QStringLiteral("</Naglowek>");
    } else {
        // Two-digit years below 80 belong to this century: "24" gives 2024, "79" gives 2079 and
        // "80" gives 1980.
        const QString rok = (o.rok.toInt() < 80 ? QStringLiteral("20") : QStringLiteral("19")) + o.rok;
        x += QStringLiteral("<Okres>") + Element("Rok", rok) + Element("TypOkresu", p.typOkresu)
             + Element("Okres", p.okres.isEmpty() ? o.okres : p.okres) + QStringLiteral("</Okres>");
        const QString typ = !p.typ.isEmpty() ? p.typ : p.jednostkaBudzetowa ? QStringLiteral("QV") : o.typVek;
        x += QStringLiteral("<Jednostki><Jednostka>") + Element("Typ", typ) + Element("WK", o.wk) + Element("PK", o.pk)
             + Element("GK", o.gk) + Element("GT", o.gt) + Element("PT", o.pt)
             + Element("Regon", p.jednostkaBudzetowa ? j.regon + j.regon2 : o.regonVek)
             + Element("Nazwa", p.jednostkaBudzetowa ? j.nazwa : QStringLiteral("Jednostka nadrzędna %1").arg(o.idVek));
    }
    // Inserted unescaped, so it must be well-formed XML. Both branches above leave Jednostka open
    // for it.
    x += p.tresc + QStringLiteral("</Jednostka></Jednostki></PaczkaSprawozdan>\n");
    return Zakoduj(x, bajty);
}

// Inside the ZIP the package has its unpacked name, and the ZIP has no password.
QString ZapiszPaczkeXml(const Opis& o, const PaczkaXml& p, const QString& folder, bool spakowana)
{
    UtworzFolder(folder);
    const QString sciezka = QDir(folder).filePath(NazwaPaczkiXml(o, p, spakowana));
    if (spakowana)
        Spakuj(sciezka, {Pozycja{NazwaPaczkiXml(o, p, false), TrescPaczkiXml(o, p)}}, QString());
    else
        Zapisz(sciezka, TrescPaczkiXml(o, p));
    return sciezka;
}

// Can be run again for the same period: the period is added if absent, and the rows of the parent
// and its units are deleted and inserted anew. Units in the registers that the description does
// not name are left alone.
void WypelnijRejestry(const Opis& o, db::Connection* baza)
{
    // Columns, placeholders and values are collected in one pass over the map, so they match by
    // position. The values are bound, but table and column names go straight into the SQL and must
    // come from the code.
    const auto wstaw = [baza](const QString& tabela, const QVariantMap& wiersz) {
        QStringList kolumny, znaki;
        QVariantList wartosci;
        for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it) {
            kolumny << it.key();
            znaki << QStringLiteral("?");
            wartosci << it.value();
        }
        baza->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(u','), znaki.join(u',')), wartosci);
    };
    const QDate poczatek = PoczatekOkresu(o.rok, o.okres);
    const QDate koniec = KoniecOkresu(o.rok, o.okres);
    // Checked before the first statement, so a bad period leaves the registers untouched.
    if (!poczatek.isValid() || !koniec.isValid())
        Blad(QStringLiteral("bad period %1/%2").arg(o.rok, o.okres));

    // The period register keeps a month under its quarter with the month's marker.
    QString kwartal = o.okres;
    // With okres2 given, the period is taken as already split; with 0, RozbijKodOkresu works out
    // the quarter and the marker from the code. The split pair is used for OKRESD, while VEKOBS
    // and QVOBS keep the codes as described.
    int okres2 = o.okres2;
    if (o.okres2 == 0)
        RozbijKodOkresu(o.okres, kwartal, okres2);
    // The statements down to the commit belong to one transaction, so an exception on the way
    // leaves it uncommitted.
    db::Transaction t(baza, db::Transaction::JoinRunning);
    QSqlQuery jest = baza->exec(QStringLiteral("SELECT COUNT(*) FROM OKRESD WHERE ROK = ? AND OKRES = ? AND OKRES2 = ?"),
                                {o.rok, kwartal, okres2});
    const bool okresJest = jest.next() && jest.value(0).toInt() > 0;
    // Releases the finished query before further statements run on the same connection.
    jest.finish();
    if (!okresJest)
        wstaw(QStringLiteral("OKRESD"), {{"ROK", o.rok}, {"OKRES", kwartal}, {"OKRES2", okres2}, {"OPOTW", "B"},
                                         {"DPOCZ", poczatek}, {"DKON", koniec}});

    baza->exec(QStringLiteral("DELETE FROM VEKOBS WHERE ROK = ? AND OKRES = ? AND OKRES2 = ? AND ID_VEK = ?"),
               {o.rok, o.okres, o.okres2, o.idVek});
    wstaw(QStringLiteral("VEKOBS"), {{"ROK", o.rok}, {"OKRES", o.okres}, {"OKRES2", o.okres2}, {"ID_VEK", o.idVek},
                                     {"NAZWA", QStringLiteral("Jednostka nadrzędna %1").arg(o.idVek)}, {"REGON", o.regonVek},
                                     {"WK", o.wk}, {"PK", o.pk}, {"GK", o.gk}, {"GT", o.gt}, {"PT", o.pt}, {"ZWK", o.zwk},
                                     {"TYPVEK", o.typVek}});
    for (const Jednostka& j : o.jednostki) {
        baza->exec(QStringLiteral("DELETE FROM QVOBS WHERE ROK = ? AND OKRES = ? AND OKRES2 = ? AND ID_QV = ?"),
                   {o.rok, o.okres, o.okres2, j.idQv});
        QVariantMap obs = Obsluga(o, j);
        obs.insert("TYPVEK", o.typVek);
        obs.insert("TYP_QV", "J");
        wstaw(QStringLiteral("QVOBS"), obs);
        // Touches just the row with HISTORIA 0, the one Szczegoly writes; rows with other values
        // stay.
        baza->exec(QStringLiteral("DELETE FROM QVDOP WHERE ID_QV = ? AND ID_VEK = ? AND HISTORIA = 0"), {j.idQv, o.idVek});
        QVariantMap dop = Szczegoly(o, j);
        dop.insert("DKON", QDate(2080, 12, 31));
        dop.insert("TYP_QV", "J");
        dop.insert("EDYCJA", "T");
        wstaw(QStringLiteral("QVDOP"), dop);
    }
    t.commit();
}

namespace {

// Derives everything from the number, so the same number gives the same unit: 7 becomes regon
// 100000007 and regon2 00007. regon2 repeats after 100000 units, while regon still differs.
Jednostka JednostkaKorpusu(int numer)
{
    Jednostka j;
    j.idQv = numer;
    j.regon = QStringLiteral("%1").arg(100000000 + numer, 9, 10, QLatin1Char('0'));
    j.regon2 = QStringLiteral("%1").arg(numer % 100000, 5, 10, QLatin1Char('0'));
    j.nazwa = QStringLiteral("Jednostka budżetowa nr %1").arg(numer);
    return j;
}

} // namespace

// Units without reports, numbered from 1. They equal those ZapiszKorpus writes, as both come from
// JednostkaKorpusu.
Opis OpisKorpusu(int ile, bool zbiorcze)
{
    Opis o;
    o.jednaJednostka = !zbiorcze;
    for (int i = 1; i <= ile; ++i)
        o.jednostki << JednostkaKorpusu(i);
    return o;
}

// Writes either one archive with all units, left in temp, or an archive per unit, moved to
// jednostki. The copies stay in arch in both cases.
QList<Wynik> ZapiszKorpus(const QString& folder, int ile, bool zbiorcze)
{
    const QDir f(folder);
    Opis o = OpisKorpusu(0, zbiorcze);
    auto jednostka = [&o](int numer) {
        Jednostka j = JednostkaKorpusu(numer);
        // A unit has 250 rows of D and 750 of W, a thousand together. Its number is the seed, so a
        // repeated run gives the same rows.
        j.sprawozdania << Sprawozdanie{QStringLiteral("D"), 0, 1, WierszeTypowe(o, QStringLiteral("D"), 250, numer), QString()}
                       << Sprawozdanie{QStringLiteral("W"), 0, 1, WierszeTypowe(o, QStringLiteral("W"), 750, numer), QString()};
        return j;
    };
    const QString temp = f.filePath(QStringLiteral("temp"));
    const QString arch = f.filePath(QStringLiteral("arch"));
    QList<Wynik> out;
    if (zbiorcze) {
        for (int i = 1; i <= ile; ++i)
            o.jednostki << jednostka(i);
        out << ZapiszArchiwum(o, temp, arch);
        return out;
    }
    const QString jednostki = f.filePath(QStringLiteral("jednostki"));
    if (!QDir().mkpath(jednostki))
        Blad(QStringLiteral("cannot make %1").arg(jednostki));
    for (int i = 1; i <= ile; ++i) {
        o.jednostki = {jednostka(i)};
        Wynik w = ZapiszArchiwum(o, temp, arch);
        const QString cel = QDir(jednostki).filePath(w.nazwa);
        QFile::remove(cel);
        // The next round empties temp, so the archive has to leave it now. QFile::rename does not
        // overwrite, hence the removal of an older file just before.
        if (!QFile::rename(w.archiwum, cel))
            Blad(QStringLiteral("cannot move %1").arg(w.archiwum));
        w.archiwum = cel;
        out << w;
    }
    return out;
}

// Makes n repeatable rows for the seed, totals counted in. It needs at least one chapter, and
// paragraphs for the type, in the dictionary, because it divides by their numbers.
QList<QVariantMap> WierszeTypowe(const Opis& opis, const QString& typ, int n, int seed)
{
    const KodyKlasyfikacji& kody = KodyNaDzien(KoniecOkresu(opis.rok, opis.okres), opis.typVek);
    const bool d = typ.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
    const QStringList& paragrafy = d ? kody.dochody : kody.wydatki;
    // Fifteen chapters spread over the dictionary, each with its own sections.
    QStringList dzialy;
    QHash<QString, QStringList> rozdzialy;
    for (const auto& [dzial, rozdzial] : kody.rozdzialy) {
        // The hash has no order of its own, so dzialy records the chapters as they first appear;
        // without it the choice could change between runs.
        if (!rozdzialy.contains(dzial))
            dzialy << dzial;
        rozdzialy[dzial] << rozdzial;
    }
    const int ileDzialow = int(qMin<qsizetype>(15, dzialy.size()));
    QStringList wybrane;
    // Picks at even distances: of 30 chapters it takes numbers 0, 2, 4 and so on to 28. With
    // fifteen or fewer it takes them all.
    for (int i = 0; i < ileDzialow; ++i)
        wybrane << dzialy[int(qsizetype(i) * dzialy.size() / ileDzialow)];
    QList<QVariantMap> out;
    quint32 los = quint32(seed) * 2654435761u + 1;
    auto kwota = [&los] {
        // A linear congruential generator, wrapping at 32 bits. Its low bits repeat quickly, so
        // eight are dropped before the amount, from 0.00 to 99999.99, is formed.
        los = los * 1103515245u + 12345u;
        return double((los >> 8) % 10000000) / 100.0;
    };
    // A chapter total (STATUS 1) before the positions (STATUS 0) of each chapter; within a chapter
    // the (section, paragraph) pairs never repeat while it has fewer rows than pairs.
    const int naDzial = qMax(1, n / ileDzialow);
    // For n = 250 and 15 chapters, naDzial is 16 and a full chapter takes 17 rows. Fourteen
    // chapters give 238 rows, and the fifteenth is cut to its total and 11 positions.
    for (int dz = 0; out.size() < n; ++dz) {
        const QString dzial = wybrane[dz % ileDzialow];
        const QStringList& sekcje = rozdzialy[dzial];
        // The amounts of a total are drawn like the others and are not the sum of its positions,
        // so tests must not expect them to add up.
        out.append({{"DZIAL", dzial}, {"ROZDZIAL", QString()}, {"STATUS", "1"}, {"PAR", QString()}, {"PAR4", QString()},
                    {"R1", kwota()}, {"R4", kwota()}});
        for (int k = 0; k < naDzial && out.size() < n; ++k) {
            // Sections alternate with every row, and the paragraph moves on after a full round of
            // them, starting from the chapter's number. With 3 sections, k = 4 and dz = 2 give
            // section 1 and paragraph 1 + 2 = 3, if there are more than three.
            const int s = int(k % sekcje.size());
            const int p = int((k / sekcje.size() + dz) % paragrafy.size());
            QVariantMap r{{"DZIAL", dzial}, {"ROZDZIAL", sekcje[s]}, {"STATUS", "0"},
                          {"PAR", paragrafy[p]}, {"PAR4", "0"}, {"R1", kwota()}, {"R4", kwota()}};
            if (d)
                r.insert("R9", kwota());
            else
                r.insert("R11", kwota());
            out.append(r);
        }
    }
    return out;
}

} // namespace fixtury
