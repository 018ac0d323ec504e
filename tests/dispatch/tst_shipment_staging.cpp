// Staging a shipment from the database and packing it, in both storage modes: the archives as
// outside readers see them (unzip, python3-dbfread), what the members hold (recounted errors,
// balance positions once, remarks beside Rb-ST, joined paragraphs, Rb-34 positions), the round trip
// through the intake's reader into the buffer, and the temporary folder's files that are not the
// program's.

#include "TestMain.h"
#include "TestDatabases.h"

#include "ArchiwaJednostek.h"
#include "RejestrTestowy.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "dispatch/EtapWysylki.h"
#include "dispatch/PakowanieArchiwum.h"
#include "intake/PlikiTymczasowe.h"
#include "intake/import/dtmUnArchQV.h"

#include "core/services/HasloArchiwum.h"
#include "core/services/Okresy.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/dbf/Dbf.h"
#include "platform/zip/Zip.h"
#include "schema/catalogue/Katalog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace etap_wysylki_testy {

// Year and period shared by default by Zakres, NazwaOgolna and the rows Baza inserts, so scope,
// archive name and data agree unless a test overrides one of them.
const QString kRok = QStringLiteral("24");
const QString kOkres = QStringLiteral("2");
// Polish letters outside ASCII, so a wrong code page on the way into a character field or memo
// shows as a difference.
const QString kPolski = QStringLiteral("Zażółć gęślą jaźń ĄĘŁŃÓŚŹŻ");
// Later than the 12 July that Raport stores by default, so DATAWYSLAN shows whether a member got
// the shipment's date or kept the report's own.
const QDateTime kWyslano(QDate(2024, 7, 20), QTime(0, 0));

// Derives the end of the period from year and code instead of taking it as an argument, because
// CzlonyArchiwum chooses the members by that date.
ZakresWysylki Zakres(RodzajArchiwum rodzaj, const QString& rok = kRok, const QString& okres = kOkres)
{
    ZakresWysylki z;
    z.rodzaj = rodzaj;
    z.rok = rok;
    z.okres = okres;
    z.koniecOkresu = KoniecOkresu(rok, okres);
    return z;
}

// "R4256101QV.ZIP" of the fixture's supervising unit (G, WK 12, PK 61, GK 01) for the kind letter.
QString NazwaOgolna(const QString& litera, const QString& rok = kRok, const QString& okres = kOkres)
{
    // Only the last digit of the year goes into the name: M, "06" and "1" give M6156101QV.ZIP.
    // Years 04 and 24 therefore share a name, and only the scope tells them apart.
    return litera + rok.right(1) + okres + QStringLiteral("56101QV.ZIP");
}
// Member names replace the leading "PRB__" and keep the rest, as in
// PRBZE987654321_2_24QV00000.DBF; debtRowMembersAlone builds its expected names from that tail.
const QString kNazwaPRB = QStringLiteral("PRB__987654321_2_24QV00000.ZIP");

// A database of the program's schema with the registers of units 7 and 8 of the fixture's
// supervising unit, and the reports a test inserts.
struct Baza {
    // Members are built in this order, and the constructor body uses both s and opis, so the
    // station with its connection must come up first. The responder collects the messages the
    // tested code shows, which tests read back through texts() and count().
    StanowiskoImportu s;
    ScriptedResponder odpowiedzi;
    fixtury::Opis opis;

    explicit Baza(const QString& engine) : s(engine)
    {
        fixtury::Jednostka a;
        a.idQv = 7;
        a.regon = QStringLiteral("123456787");
        a.regon2 = QStringLiteral("00007");
        a.nazwa = QStringLiteral("Szkoła w Łęcznej");
        // Starts as a copy of unit 7, so fields not set below are equal for both units. Wiersz
        // depends on the order in the list: index 0 is unit 7, index 1 is unit 8.
        fixtury::Jednostka b = a;
        b.idQv = 8;
        b.regon = QStringLiteral("123456788");
        b.regon2 = QStringLiteral("00008");
        b.nazwa = QStringLiteral("Żłobek nr 8");
        opis.jednaJednostka = false;
        opis.jednostki << a << b;
        fixtury::WypelnijRejestry(opis, Polaczenie());
    }
    db::Connection* Polaczenie() const { return s.Baza(); }

    // Inserts a row of the table with the columns it has of the given ones.
    void Wstaw(const QString& tabela, const QVariantMap& wiersz) const
    {
        const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
        QStringList kolumny;
        QVariantList wartosci;
        // Drops columns the catalogue does not know for the table. That lets Wiersz pass the same
        // lead columns to every table, but it also means a misspelt column name in a test
        // disappears without an error.
        for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it)
            if (t && t->kolumna(it.key())) {
                kolumny << it.key();
                wartosci << it.value();
            }
        testdb::insertRow(Polaczenie(), tabela, kolumny, wartosci);
    }

    // An approved report of the unit; its IDSPRAW.
    int Raport(int idQv, const QString& typ, int podtyp = 0, const QVariantMap& naglowek = {}) const
    {
        // Defaults of a complete report of the shared year and period. Its stored counts are 0 and
        // it already has a sending date, so a test that needs an unsent report has to pass a null
        // DATAWYSLANIA.
        QVariantMap n{{"ID_QV", idQv},
                      {"ID_VEK", opis.idVek},
                      {"ROK", kRok},
                      {"OKRES", kOkres},
                      {"OKRES2", 0},
                      {"TYPSPR", typ},
                      {"PODTYP", podtyp},
                      {"WERSJA", 1},
                      {"DATAROZP", QDate(2024, 7, 1)},
                      {"DATAZAK", QDate(2024, 7, 10)},
                      {"DATAWYSLANIA", QDateTime(QDate(2024, 7, 12), QTime(0, 0))},
                      {"DAT_SKW", QDate(2024, 6, 30)},
                      {"OPERATOR", "ADM"},
                      {"Uwagi", kPolski},
                      {"COUNTB", 0},
                      {"COUNTO", 0},
                      {"COUNTI", 0},
                      {"CZAST", 0},
                      {"NoData", "N"},
                      {"AutoSum", "T"}};
        // Values from naglowek replace the defaults with the same key. Keys are case-sensitive, so
        // an override has to repeat the spelling used above, for example "Uwagi" and "NoData".
        n.insert(naglowek);
        Wstaw(QStringLiteral("QVSPRAWOZD"), n);
        // Finds the new row as the highest identifier of this unit and type, which holds as long
        // as identifiers grow with each insert.
        return testdb::value(Polaczenie(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD WHERE ID_QV = ? AND TYPSPR = ?"), {idQv, typ})
            .toInt();
    }

    // A row of the report in the table, with the unit's lead columns.
    void Wiersz(const QString& tabela, int idSpraw, int idQv, const QVariantMap& wiersz) const
    {
        // Any unit other than 7 takes the registers of the second one, so only 7 and 8 make sense
        // here.
        const fixtury::Jednostka& j = opis.jednostki[idQv == 7 ? 0 : 1];
        QVariantMap w{{"IDSPRAW", idSpraw}, {"ID_QV", idQv},     {"ID_VEK", opis.idVek}, {"REGON", j.regon}, {"REGON_2", j.regon2},
                      {"WK", opis.wk},      {"PK", opis.pk},     {"GK", opis.gk},        {"GT", opis.gt},    {"PT", opis.pt},
                      {"ROK", kRok},        {"KWARTAL", kOkres}, {"DAT_SKW", QDate(2024, 6, 30)}};
        // The test's values win over the lead columns. The public-debt rows use this to put "2024"
        // in ROK where the default is "24".
        w.insert(wiersz);
        Wstaw(tabela, w);
    }
};

// A shipment staged and packed in its own temporary and archives folders.
struct Przesylka {
    // haslo stays empty for kinds that are not protected. The paths are computed from the folders,
    // so they are valid names even when nothing was written there.
    QString temp, arch, nazwa, haslo;
    QStringList pliki;
    // The copy in the temporary folder is the one that carries the password; Kopia() points to the
    // archives-folder copy, which opens without one and contains this archive.
    QString Archiwum() const { return QDir(temp).filePath(nazwa); }
    QString Kopia() const { return QDir(arch).filePath(nazwa); }
    // The loose member file in the temporary folder, which is still there after packing, so tests
    // can read fields without unpacking anything.
    QString Czlon(const CzlonArchiwum& c) const { return QDir(temp).filePath(NazwaPlikuCzlonu(nazwa, c)); }
};

CzlonArchiwum CzlonNazwany(const ZakresWysylki& z, const QString& nazwa)
{
    // Searches just the members this kind and period have, by exact name. A name outside them ends
    // the whole test program through qFatal, not only the running case, so no return is needed
    // after the loop.
    for (const CzlonArchiwum& c : CzlonyArchiwum(z.rodzaj, z.rok, z.koniecOkresu))
        if (c.nazwa == nazwa)
            return c;
    qFatal("no member %s", qPrintable(nazwa));
}

// Stages the reports (IDSPRAW, unit), each unit once after its reports, the balance positions of a
// B archive, the configuration, then packs both copies.
Przesylka Wyslij(db::Connection* baza, const ZakresWysylki& z, const QList<std::pair<int, int>>& raporty, const QString& folder,
                 const QString& nazwa)
{
    // Runs a complete shipment: reports, then units, then the configuration into the staging
    // folder, the copies under their archive names, and the two archives. The order of raporty is
    // the order of the records in the members, which several tests compare.
    Przesylka p;
    p.temp = QDir(folder).filePath(QStringLiteral("temp"));
    p.arch = QDir(folder).filePath(QStringLiteral("arch"));
    p.nazwa = nazwa;
    // Only R and B archives have a password, and it is computed from the file name, so a renamed
    // archive would need a different one.
    p.haslo = z.rodzaj == RodzajArchiwum::R || z.rodzaj == RodzajArchiwum::B ? ArchivePasswordFromName(nazwa) : QString();
    TEtapWysylki etap(baza, z, TEtapWysylki::FolderEtapu(p.temp));
    etap.Otworz();
    QList<int> jednostki;
    for (const auto& [id, qv] : raporty) {
        etap.KopiujSprawozdanie(id, kWyslano);
        // Keeps units in the order they first appear: reports of 7, 8, 8 and 7 give 7, 8. Without
        // this check a unit with two reports would be copied twice.
        if (!jednostki.contains(qv))
            jednostki << qv;
    }
    for (int qv : jednostki) {
        etap.KopiujJednostke(qv, 1);
        // Called for every unit, though units share the supervising unit's positions;
        // memberContents checks that these still arrive once.
        if (z.rodzaj == RodzajArchiwum::B)
            etap.KopiujPozycjeBilansu(qv, 1);
    }
    etap.KopiujKonfiguracje();
    // Closing comes before the files are taken. It also keeps them: a staging destroyed without
    // this call leaves no member in its folder, as foreignFilesAndTwoWorkstations checks.
    etap.Zamknij();
    try {
        // Returns the paths of the prepared files in the order they go into the archive. A failed
        // copy arrives as an exception and ends the program with the staging folder's contents in
        // the message, since no later check could mean anything.
        p.pliki = PrzygotujPlikiArchiwum(etap, p.temp, nazwa);
    } catch (const BladKopiowania& e) {
        qFatal("copy failed into %s: %s", qPrintable(e.Katalog()), qPrintable(QDir(etap.Folder()).entryList().join(u' ')));
    }
    QString blad;
    if (!SpakujDwieKopie(p.temp, p.arch, nazwa, p.haslo, &blad))
        qFatal("packing failed: %s", qPrintable(blad));
    return p;
}

// The values of a member's field, as text, in record order.
QStringList Pole(const QString& plik, const QString& pole, const QString& warunekPole = QString(), const QString& warunek = QString())
{
    dbf::Reader r(plik);
    const int i = r.fieldIndex(pole);
    // A condition is applied only if its field exists in the member; with w at -1 every record is
    // returned.
    const int w = warunekPole.isEmpty() ? -1 : r.fieldIndex(warunekPole);
    QStringList out;
    for (int k = 0; k < r.recordCount(); ++k)
        if (w < 0 || r.value(k, w).toString() == warunek)
            out << (i < 0 ? QStringLiteral("<brak>") : r.value(k, i).toString());
    return out;
}

// Names in the order of the archive's entries. An archive that does not open gives an empty list,
// the same as one without entries.
QStringList Nazwy(const QString& archiwum)
{
    zip::Reader r;
    if (!r.open(archiwum))
        return {};
    return r.names();
}

// Returns unzip's exit code, or -1 when it did not start, ran over 30 seconds or crashed, so 0 can
// only mean that unzip itself reported success. Output and errors come merged in wyjscie.
int Unzip(const QStringList& argumenty, QString* wyjscie = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("unzip"), argumenty);
    // With its input closed, unzip finds end of file there instead of waiting for an answer.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        return -1;
    if (wyjscie)
        *wyjscie = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// An Rb-27S of unit 7 with two rows, errors, parameters and signatories, and a WS report of unit
// 8 with its remarks: the R shipment most cases look at.
struct Rwysylka {
    // IDSPRAW of the reports WypelnijR inserts: d belongs to unit 7, the other three to unit 8. A
    // test chooses which of them to ship, so a report left out still sits in the database.
    int d = 0, ws = 0, st = 0, rb34 = 0;
};

Rwysylka WypelnijR(const Baza& b)
{
    Rwysylka r;
    // Unsent, and with counts of 9 that match no errors, so both the filled-in date and the
    // recount become visible in the header member.
    r.d = b.Raport(7, QStringLiteral("D"), 0, {{"DATAWYSLANIA", QVariant()}, {"COUNTB", 9}, {"COUNTO", 9}, {"COUNTI", 9}});
    b.Wiersz(QStringLiteral("QVD2"), r.d, 7,
             {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "075"}, {"PAR4", "0"}, {"R1", 1234.56}, {"UWAGI", kPolski}});
    // A row with blank chapter and paragraph beside a full one: joining PAR and PAR4 must give
    // "0750" for the first and an empty text for this one.
    b.Wiersz(QStringLiteral("QVD2"), r.d, 7, {{"DZIAL", "801"}, {"ROZDZIAL", ""}, {"STATUS", "1"}, {"PAR", ""}, {"PAR4", ""}, {"R1", 1234.56}});
    // Four of the six errors are marked for transfer: B, K, O, B. From them memberContents expects
    // COUNTB 3, COUNTO 1 and COUNTI 1, five in total, so one error can count in more than one
    // column. Counting the other two as well would change the numbers.
    for (const auto& [typ, przekaz] : {std::pair{"B", "1"}, {"K", "1"}, {"O", "1"}, {"O", "0"}, {"K", "0"}, {"B", "1"}})
        b.Wstaw(QStringLiteral("QVBLEDY"), {{"IDSPRAW", r.d}, {"POLE", QStringLiteral("P%1").arg(QLatin1String(typ))}, {"OPIS", kPolski},
                                            {"TYP", typ}, {"PRZEKAZ", przekaz}, {"FORM", "D"}});
    b.Wstaw(QStringLiteral("QVSPRAWOZDPARAMS"), {{"IDSPRAW", r.d}, {"NAZWA", "P1"}, {"WARTOSC", kPolski}});
    b.Wstaw(QStringLiteral("QVSPRAWOZDPODPISY"), {{"IDSPRAW", r.d}, {"PRZEWZARZ", "Jan Łoś"}, {"SKARBNIK", "Anna Żak"}});
    r.ws = b.Raport(8, QStringLiteral("WS"));
    b.Wiersz(QStringLiteral("QVWS"), r.ws, 8, {{"PREV", 10.0}, {"CURR", 20.0}});
    // Stored with IDU 3 on purpose, because the member is expected to carry 0.
    b.Wiersz(QStringLiteral("QVUWAGI"), r.ws, 8, {{"TYPSPR", "WS"}, {"IDU", 3}, {"UWAGIA1", kPolski}, {"UwagiM1", QStringLiteral("Długa uwaga")}});
    r.st = b.Raport(8, QStringLiteral("ST"));
    b.Wiersz(QStringLiteral("QVRBST"), r.st, 8, {{"RR", 5.0}});
    r.rb34 = b.Raport(8, QStringLiteral("RB34"), 0);
    // Two of these four rows are expected in member M, the number that have status 0; R1 is the
    // same in all of them, so the test relies on how many arrive.
    for (const char* status : {"0", "1", "0", "2"})
        b.Wiersz(QStringLiteral("QVRB34"), r.rb34, 8,
                 {{"SYMBOL", "1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", status}, {"PAR", "083"}, {"PAR4", "0"}, {"R1", 1.0}});
    b.Wstaw(QStringLiteral("QVSPRAWPLAN"), {{"ID_VEK", 1}, {"ID_QV", 7}, {"ROK", kRok}, {"KWARTAL", kOkres}, {"OKRES2", 0}, {"TYPSPR", "RB30"},
                                             {"VAL1", "1"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"IVAL4", 0}});
    // The second plan row differs in IVAL4, 5 against 0, and in its chapter. Only 80101 may appear
    // in the member, which shows that this row was left out.
    b.Wstaw(QStringLiteral("QVSPRAWPLAN"), {{"ID_VEK", 1}, {"ID_QV", 7}, {"ROK", kRok}, {"KWARTAL", kOkres}, {"OKRES2", 0}, {"TYPSPR", "RB30"},
                                             {"VAL1", "2"}, {"DZIAL", "801"}, {"ROZDZIAL", "80104"}, {"IVAL4", 5}});
    return r;
}

// The rows of a table as text, columns in catalogue order without the given ones, sorted: dates
// without their time (a member holds the day), empty text as null, numbers as numbers.
QStringList Wiersze(db::Connection* c, const QString& tabela, const QString& warunek, const QVariantList& wartosci,
                    const QStringList& pomijane)
{
    // A buffer table is looked up in the catalogue without its "BUF_" prefix, so both sides of a
    // comparison read the same columns in the same order. The table must be in the catalogue: the
    // result is used without a null check.
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela.startsWith(QLatin1String("BUF_")) ? tabela.mid(4) : tabela);
    QStringList kolumny;
    // Column names are upper-cased before the comparison, so the names in pomijane have to be
    // given in upper case.
    for (const schema::Kolumna& k : t->kolumny)
        if (!pomijane.contains(k.nazwa.toUpper()))
            kolumny << k.nazwa.toUpper();
    db::SqlQuery q(c);
    q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(kolumny.join(u','), tabela, warunek));
    // Values bind by position to the names P0, P1 and so on, so warunek has to use :P0 for the
    // first one.
    for (qsizetype i = 0; i < wartosci.size(); ++i)
        q.ParamByName(QStringLiteral("P%1").arg(i)).SetValue(wartosci[i]);
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList w;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const db::Field& f = q.Fields(i);
            // A null becomes an invalid variant and then an empty text, which makes it equal to an
            // empty string on the other side.
            QVariant v = f.IsNull() ? QVariant() : f.Value();
            QString s;
            if (v.typeId() == QMetaType::QDateTime)
                s = v.toDateTime().date().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::QDate)
                s = v.toDate().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::Double)
                s = QString::number(v.toDouble(), 'f', 4);
            else
                s = v.toString().trimmed();
            w << kolumny[i] + QLatin1Char('=') + s;
        }
        out << w.join(u'|');
    }
    // The query has no ORDER BY and the keys are left out, so sorting the finished texts is what
    // makes two lists comparable.
    out.sort();
    return out;
}

} // namespace etap_wysylki_testy

using namespace etap_wysylki_testy;

// Each case builds its own Baza and temporary folder for the engine of its data row, so cases
// share no reports or files. The register in m_rejestr is the one thing kept across the whole
// class.
class TestShipmentStaging : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    // Qt Test runs this once before the other slots and runs none of them if it fails.
    void initTestCase() { QVERIFY(m_rejestr.Ustaw()); }

    // Both copies as unzip and python3-dbfread see them: the archives-folder copy opens without a
    // password and holds the protected one; the temporary copy needs the password of its name.
    void outsideReaders_data() { testdb::addEngineRows(); }
    void outsideReaders()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza b(engine);
        const Rwysylka r = WypelnijR(b);
        QTemporaryDir dir;
        const ZakresWysylki z = Zakres(RodzajArchiwum::R);
        // Two reports of different units, so the header and unit members both have more than one
        // record to read.
        const Przesylka p = Wyslij(b.Polaczenie(), z, {{r.d, 7}, {r.ws, 8}}, dir.path(), NazwaOgolna("R"));
        QCOMPARE(p.nazwa, QStringLiteral("R4256101QV.ZIP"));

        QString lista;
        QCOMPARE(Unzip({"-l", p.Kopia()}, &lista), 0);
        QVERIFY2(lista.contains(QStringLiteral("R4256101QV.ZIP")), qPrintable(lista));
        QVERIFY2(lista.contains(QStringLiteral("X4256101QV.DBF")) && lista.contains(QStringLiteral("conf.dbf")), qPrintable(lista));
        QVERIFY2(!lista.contains(QStringLiteral("Wysylka")), qPrintable(lista));
        QCOMPARE(Unzip({"-t", p.Kopia()}), 0);
        // A wrong password has to fail. The next line proves that the archive itself is good, so
        // the failure here comes from the password.
        QVERIFY(Unzip({"-t", "-P", "zle-haslo", p.Archiwum()}) != 0);
        QCOMPARE(Unzip({"-t", "-P", p.haslo, p.Archiwum()}), 0);
        // Entries carry their names alone, the archive's own in the copy after the members.
        QStringList wKopii = Nazwy(p.Kopia());
        // One more than the prepared files: the copy holds the members and, as its last entry, the
        // protected archive.
        QCOMPARE(wKopii.size(), p.pliki.size() + 1);
        for (const QString& n : wKopii)
            QVERIFY2(!n.contains(u'/'), qPrintable(n));
        // Wyslij stages the configuration last, yet it comes first here, so the order of entries
        // follows the prepared list and not the order of staging.
        QCOMPARE(wKopii.first(), QStringLiteral("conf.dbf"));

        // Placed after the unzip checks, so these still run where the Python library is missing.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", "import dbfread"}) != 0)
            QSKIP("python3-dbfread is not installed");
        // Every member read whole; the header's fields in order and its memo; Polish text of a
        // character field (units) and of a memo (Rb-27S rows' UWAGI).
        const QString skrypt = QStringLiteral(
            "import sys, json, dbfread\n"
            "out = {}\n"
            "for f in sys.argv[1:]:\n"
            "    if f.upper().endswith('.DBF'):\n"
            "        t = dbfread.DBF(f, encoding='cp1250', char_decode_errors='strict')\n"
            "        out[f.split('/')[-1]] = {'pola': t.field_names, 'wiersze': [{k: str(v) for k, v in r.items()} for r in t]}\n"
            "print(json.dumps(out))\n");
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"), QStringList{"-c", skrypt} + p.pliki);
        QVERIFY(py.waitForFinished(60000));
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        const QJsonObject czlony = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
        // One object per .DBF file. As the objects are keyed by file name, this also fails when
        // two members have the same name.
        QCOMPARE(czlony.size(), int(std::count_if(p.pliki.cbegin(), p.pliki.cend(), [](const QString& f) { return f.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive); })));
        const QJsonObject x = czlony.value(QStringLiteral("X4256101QV.DBF")).toObject();
        QStringList pola;
        for (const QJsonValue& v : x.value(QStringLiteral("pola")).toArray())
            pola << v.toString();
        // Field names in a DBF file hold at most ten characters, which is why DATAWYSLANIA appears
        // as DATAWYSLAN. The order is part of the check.
        const QStringList oczekiwane{"IDSPRAW",  "ID_QV",    "ID_VEK",     "ROK",        "OKRES",      "OKRES2",    "TYPSPR",  "PODTYP",
                                     "WERSJA",   "DATAROZP", "DATAZAK",    "DATAWYSLAN", "DAT_SKW",    "OPERATOR",  "LASTMODIFY", "LASTPRINT",
                                     "NODATA",   "AUTOSUM",  "COUNTB",     "COUNTO",     "COUNTI",     "AKTUALNE",  "STAMP",   "ZDARZWYSL",
                                     "ZDARZIMP", "UWAGI",    "DOPOPR",     "KTOPOPR",    "DOKIEDY",    "KTO",       "ETYKDATA", "PAPIER",
                                     "PAPIERDATA", "TESTSTAMP", "TESTSTDATA", "ZRODLODAN", "WERPROG"};
        QStringList wielkie;
        for (const QString& n : pola)
            wielkie << n.toUpper();
        QCOMPARE(wielkie, oczekiwane);
        const QJsonArray naglowki = x.value(QStringLiteral("wiersze")).toArray();
        QCOMPARE(naglowki.size(), 2);
        // JSON keys are case-sensitive, while the field names were compared in upper case. The
        // position in oczekiwane gives the member's own spelling from pola, which works because
        // the two lists were just found to agree.
        QCOMPARE(naglowki.at(0).toObject().value(pola.at(oczekiwane.indexOf(QStringLiteral("UWAGI")))).toString(), kPolski);
        const QJsonArray jednostki = czlony.value(QStringLiteral("J4256101QV.DBF")).toObject().value(QStringLiteral("wiersze")).toArray();
        QCOMPARE(jednostki.size(), 2);
        QCOMPARE(jednostki.at(0).toObject().value(QStringLiteral("NAZWA")).toString(), QStringLiteral("Szkoła w Łęcznej"));
        const QJsonArray d = czlony.value(QStringLiteral("D4256101QV.DBF")).toObject().value(QStringLiteral("wiersze")).toArray();
        QCOMPARE(d.at(0).toObject().value(QStringLiteral("UWAGI")).toString(), kPolski);
        const QJsonArray y = czlony.value(QStringLiteral("Y4256101QV.DBF")).toObject().value(QStringLiteral("wiersze")).toArray();
        // Four of the six errors WypelnijR inserts are marked for transfer.
        QCOMPARE(y.size(), 4);
        QCOMPARE(y.at(0).toObject().value(QStringLiteral("OPIS")).toString(), kPolski);
    }

    // Which members an archive holds and whether it is protected, by kind and period.
    void membersByKind_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rodzaj");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("okres");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<bool>("haslo");
        QTest::addColumn<QStringList>("sa");
        QTest::addColumn<QStringList>("brak");
        // Each kind of archive is checked on both engines; the engine is part of the row's name so
        // that every row can be run alone.
        for (const char* e : {"sqlite", "firebird"}) {
            const QString engine = QLatin1String(e);
            QTest::addRow("%s: R of 2024", e) << engine << int(RodzajArchiwum::R) << "24" << "2" << NazwaOgolna("R") << true
                                              << QStringList{"E4256101QV.DBF", "L4256101QV.DBF", "QVZ2Jednostki.dbf", "14256101QV.DBF", "54256101QV.DBF"}
                                              << QStringList{"O4256101QV.DBF", "_4256101QV.DBF"};
            // Has the same archive name as the row above, so the shorter list of members can only
            // come from the year in the scope.
            QTest::addRow("%s: R of 2004", e) << engine << int(RodzajArchiwum::R) << "04" << "2" << NazwaOgolna("R", "04") << true
                                              << QStringList{"D4256101QV.DBF", "N4256101QV.DBF"}
                                              << QStringList{"E4256101QV.DBF", "L4256101QV.DBF", "QVZ2Jednostki.dbf", "54256101QV.DBF"};
            // Period 1 of 2006 ends before June. The member named with "_" must be missing with
            // its memo file, whereas the next row, a later M archive, has it.
            QTest::addRow("%s: M before June 2006", e) << engine << int(RodzajArchiwum::M) << "06" << "1" << NazwaOgolna("M", "06", "1") << false
                                                       << QStringList{"E6156101QV.DBF", "L6156101QV.DBF", "16156101QV.DBF"}
                                                       << QStringList{"_6156101QV.DBF", "_6156101QV.DBT"};
            QTest::addRow("%s: M of 2024", e) << engine << int(RodzajArchiwum::M) << "24" << "2" << NazwaOgolna("M") << false
                                              << QStringList{"_4256101QV.DBF", "E4256101QV.DBF"} << QStringList{"QVZ2Jednostki.dbf"};
            // M is listed as present with .DBF and as absent with .DBT: in a B archive this member
            // has no memo file.
            QTest::addRow("%s: B", e) << engine << int(RodzajArchiwum::B) << "24" << "2" << NazwaOgolna("B") << true
                                      << QStringList{"M4256101QV.DBF", "O4256101QV.DBF", "14256101QV.DBF"}
                                      << QStringList{"M4256101QV.DBT", "D4256101QV.DBF"};
            // Public-debt members put a longer prefix before the archive's tail. PRBN comes with a
            // memo file and PRB_0 without one.
            QTest::addRow("%s: PRB", e) << engine << int(RodzajArchiwum::PRB) << "24" << "2" << kNazwaPRB << false
                                        << QStringList{"PRBZE987654321_2_24QV00000.DBF", "PRBN987654321_2_24QV00000.DBT",
                                                       "PRB_X987654321_2_24QV00000.DBF", "PRB_0987654321_2_24QV00000.DBF", "conf.dbf"}
                                        << QStringList{"QvSprawozdParams.dbf", "PRB_0987654321_2_24QV00000.DBT"};
        }
    }
    void membersByKind()
    {
        QFETCH(QString, engine);
        QFETCH(int, rodzaj);
        QFETCH(QString, rok);
        QFETCH(QString, okres);
        QFETCH(QString, nazwa);
        QFETCH(bool, haslo);
        QFETCH(QStringList, sa);
        QFETCH(QStringList, brak);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza b(engine);
        QTemporaryDir dir;
        // Ships no report at all, so the members found depend on kind and period alone, and a
        // member without records must still be written.
        const Przesylka p = Wyslij(b.Polaczenie(), Zakres(RodzajArchiwum(rodzaj), rok, okres), {}, dir.path(), nazwa);
        QCOMPARE(p.haslo.isEmpty(), !haslo);
        const QStringList nazwy = Nazwy(p.Archiwum());
        for (const QString& n : sa)
            QVERIFY2(nazwy.contains(n), qPrintable(n + QStringLiteral(" in ") + nazwy.join(u' ')));
        for (const QString& n : brak)
            QVERIFY2(!nazwy.contains(n), qPrintable(n));
        // The copy holds the same entries in the same order, with the archive's own name added at
        // the end.
        QCOMPARE(Nazwy(p.Kopia()), nazwy + QStringList{nazwa});
        // Unprotected archives unpack without a password, protected ones only with theirs.
        QTemporaryDir cel;
        // Without a password a protected archive must answer NoPassword, not a general error. For
        // an unprotected one the later calls unpack over files that are already there, and must
        // succeed too.
        QCOMPARE(zip::extract(p.Archiwum(), cel.path()).status, haslo ? zip::Status::NoPassword : zip::Status::Ok);
        zip::ExtractOptions opcje;
        opcje.password = p.haslo;
        QCOMPARE(zip::extract(p.Archiwum(), cel.path(), opcje).status, zip::Status::Ok);
        QCOMPARE(zip::extract(p.Kopia(), cel.path()).status, zip::Status::Ok);
    }

    // What the members hold: counts recounted from the transferred errors, DATAWYSLAN of an unsent
    // report, joined paragraphs, Rb-34 positions only, remarks in "1" beside Rb-ST in "T", the plan
    // without summaries' parts, and in a B archive each balance position once.
    void memberContents_data() { testdb::addEngineRows(); }
    void memberContents()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza b(engine);
        const Rwysylka r = WypelnijR(b);
        QTemporaryDir dir;
        const ZakresWysylki z = Zakres(RodzajArchiwum::R);
        // Rb-Z sends its units' part only in the fourth quarter.
        const int rz = b.Raport(7, QStringLiteral("Z"));
        b.Wiersz(QStringLiteral("QVZ2"), rz, 7, {});
        b.Wiersz(QStringLiteral("QVZ2JEDNOSTKI"), rz, 7, {});
        // The header member keeps this order of reports, which is why first() below always means
        // the D report.
        const Przesylka p = Wyslij(b.Polaczenie(), z, {{r.d, 7}, {r.ws, 8}, {r.st, 8}, {r.rb34, 8}, {rz, 7}}, dir.path(), NazwaOgolna("R"));
        const auto czlon = [&](const char* n) { return p.Czlon(CzlonNazwany(z, QLatin1String(n))); };

        QCOMPARE(Pole(czlon("X"), "TYPSPR"), (QStringList{"D", "WS", "ST", "RB34", "Z"}));
        QCOMPARE(dbf::Reader(czlon("Z")).recordCount(), 1);
        QCOMPARE(dbf::Reader(czlon("QVZ2Jednostki.dbf")).recordCount(), 0);
        // The database holds 9 in each of these columns, so 3, 1 and 1 can only come from counting
        // the transferred errors.
        QCOMPARE(Pole(czlon("X"), "COUNTB").first(), QStringLiteral("3"));
        QCOMPARE(Pole(czlon("X"), "COUNTO").first(), QStringLiteral("1"));
        QCOMPARE(Pole(czlon("X"), "COUNTI").first(), QStringLiteral("1"));
        // Only the D report had no sending date and gets the shipment's 20 July; the other four
        // keep their own 12 July.
        QCOMPARE(Pole(czlon("X"), "DATAWYSLAN"), (QStringList{"2024-07-20", "2024-07-12", "2024-07-12", "2024-07-12", "2024-07-12"}));
        QCOMPARE(Pole(czlon("Y"), "POLE"), (QStringList{"PB", "PK", "PO", "PB"}));
        // "075" and "0" join into "0750". Two empty parts give an empty field, not a zero.
        QCOMPARE(Pole(czlon("D"), "PAR"), (QStringList{"0750", ""}));
        QCOMPARE(Pole(czlon("M"), "R1"), (QStringList{"1", "1"}));
        QCOMPARE(Pole(czlon("M"), "RODZ"), (QStringList{"1", "1"}));
        QCOMPARE(Pole(czlon("1"), "UWAGIA1"), QStringList{kPolski});
        // The row was stored with IDU 3.
        QCOMPARE(Pole(czlon("1"), "IDU"), QStringList{"0"});
        QCOMPARE(Pole(czlon("1"), "UWAGIM1"), QStringList{"Długa uwaga"});
        QCOMPARE(Pole(czlon("T"), "RR"), QStringList{"5"});
        QCOMPARE(Pole(czlon("0"), "PRZEWZARZ"), QStringList{"Jan Łoś"});
        QCOMPARE(Pole(czlon("QvSprawozdParams.dbf"), "WARTOSC"), QStringList{kPolski});
        // The plan row with IVAL4 5 and chapter 80104 is missing, as expected.
        QCOMPARE(Pole(czlon("Q"), "ROZDZIAL"), QStringList{"80101"});
        QCOMPARE(Pole(czlon("J"), "ID_QV"), (QStringList{"7", "8"}));
        QCOMPARE(Pole(czlon("I"), "ID_QV"), (QStringList{"7", "8"}));
        QCOMPARE(dbf::Reader(czlon("F")).recordCount(), 0);

        // Two units of a B shipment share the supervising unit's positions (ID_QV 0).
        const int bil7 = b.Raport(7, QStringLiteral("BILJ"), 0, {{"OKRES", "4"}});
        const int bil8 = b.Raport(8, QStringLiteral("BILJ"), 0, {{"OKRES", "4"}});
        // Two rows of ID_QV 0 and one for each unit. Wyslij asks for the positions of 7 and then
        // of 8, so without a guard the shared rows would appear twice and give six records instead
        // of four.
        for (const auto& [qv, nazwa, map] : {std::tuple{0, "Aktywa", "T"}, {0, "Pasywa", "N"}, {7, "Własna 7", "T"}, {8, "Własna 8", "X"}})
            b.Wstaw(QStringLiteral("QVBILPOZ"), {{"ID_VEK", 1}, {"ID_QV", qv}, {"ROK", kRok}, {"OKRES", "4"}, {"OKRES2", 0},
                                                  {"NAZWA", QString::fromUtf8(nazwa)}, {"TYPSPR", "BILJ"}, {"MAP", map}});
        b.Wiersz(QStringLiteral("QVBILJ"), bil7, 7, {{"SPOCZ", 1.0}, {"KWARTAL", "4"}});
        const ZakresWysylki zb = Zakres(RodzajArchiwum::B, kRok, QStringLiteral("4"));
        QTemporaryDir dirB;
        const Przesylka pb = Wyslij(b.Polaczenie(), zb, {{bil7, 7}, {bil8, 8}}, dirB.path(), NazwaOgolna("B", kRok, "4"));
        QCOMPARE(Pole(pb.Czlon(CzlonNazwany(zb, "M")), "NAZWA"), (QStringList{"Aktywa", "Pasywa", "Własna 7", "Własna 8"}));
        // The stored MAP values are T, N, T and X: T stays as it is, while the X is expected to
        // arrive as N.
        QCOMPARE(Pole(pb.Czlon(CzlonNazwany(zb, "M")), "MAP"), (QStringList{"T", "N", "T", "N"}));
        // Only bil7 has a row in QVBILJ, so a report without rows must not add an empty record.
        QCOMPARE(Pole(pb.Czlon(CzlonNazwany(zb, "O")), "SPOCZ"), QStringList{"1"});
    }

    // Archives of several kinds unpacked and read by the intake give the buffer the rows the
    // database holds, column by column, keys aside (and IDU, which travels as 0).
    void roundTrip_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rodzaj");
        // Every kind is shipped on each engine, and the row name carries both.
        for (const char* e : {"sqlite", "firebird"})
            for (const auto& [nazwa, rodzaj] : {std::pair{"R", RodzajArchiwum::R}, {"B", RodzajArchiwum::B}, {"PRB", RodzajArchiwum::PRB}})
                QTest::addRow("%s: %s", e, nazwa) << QString::fromLatin1(e) << int(rodzaj);
    }
    void roundTrip()
    {
        QFETCH(QString, engine);
        QFETCH(int, rodzaj);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza b(engine);
        ScriptedResponder& odpowiedzi = b.odpowiedzi;
        const ZakresWysylki z = Zakres(RodzajArchiwum(rodzaj));
        QList<std::pair<int, int>> raporty;
        QStringList tabele;
        QString nazwa;
        if (z.rodzaj == RodzajArchiwum::R) {
            const Rwysylka r = WypelnijR(b);
            const int u = b.Raport(7, QStringLiteral("U"));
            b.Wiersz(QStringLiteral("QVU2"), u, 7, {{"G", 2.5}, {"H1A", 7.25}});
            const int w = b.Raport(8, QStringLiteral("W"));
            b.Wiersz(QStringLiteral("QVW2"), w, 8, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "421"}, {"PAR4", "0"},
                                                    {"R1", 99.99}, {"KOD_GRPAR", "1"}});
            // The unsent report's sending date is the shipment's; its counts as recounted.
            b.Polaczenie()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAWYSLANIA = ?, COUNTB = 3, COUNTO = 1, COUNTI = 1 WHERE IDSPRAW = ?"),
                                 {kWyslano, r.d});
            // The RB34 report stays out. The comparison reads only rows of the shipped
            // identifiers, so its presence in the database does no harm.
            raporty = {{r.d, 7}, {u, 7}, {r.ws, 8}, {r.st, 8}, {w, 8}};
            // The intake takes remarks with the balance family only: those of R shipments are
            // checked in the member (memberContents).
            tabele = QStringList{"QVSPRAWOZDPARAMS", "QVD2", "QVW2", "QVU2", "QVWS", "QVRBST"};
            nazwa = NazwaOgolna("R");
        } else if (z.rodzaj == RodzajArchiwum::B) {
            const int bil = b.Raport(7, QStringLiteral("BILJ"));
            const int zs = b.Raport(8, QStringLiteral("ZS"));
            b.Wiersz(QStringLiteral("QVBILJ"), bil, 7, {{"SPOCZ", 12.5}, {"SKON", 13.75}, {"FLAG", "G"}, {"ZESTAW", "A"}});
            b.Wiersz(QStringLiteral("QVUWAGI"), bil, 7, {{"TYPSPR", "BILJ"}, {"IDU", 0}, {"UWAGIA1", kPolski}});
            b.Wiersz(QStringLiteral("QVZS"), zs, 8, {{"PREV", 1.5}, {"CURR", 2.5}});
            b.Wstaw(QStringLiteral("QVSPRAWOZDPARAMS"), {{"IDSPRAW", zs}, {"NAZWA", "P"}, {"WARTOSC", "1"}});
            b.Wstaw(QStringLiteral("QVSPRAWOZDPODPISY"), {{"IDSPRAW", bil}, {"PRZEWZARZ", "Jan Łoś"}, {"SKARBNIK", "Anna Żak"}});
            raporty = {{bil, 7}, {zs, 8}};
            // List only tables with rows for these reports: the loop at the end fails on a table
            // that is empty in the database.
            tabele = QStringList{"QVSPRAWOZDPARAMS", "QVBILJ", "QVZS", "QVUWAGI"};
            nazwa = NazwaOgolna("B");
        } else {
            // Public-debt reports are kept per part of the plan, named by the rows' PT.
            const auto czesc = [&b](const char* typ) {
                b.Wstaw(QStringLiteral("QVSPRAWPLAN"), {{"ID_VEK", 1}, {"ID_QV", 7}, {"ROK", kRok}, {"KWARTAL", kOkres}, {"OKRES2", 0},
                                                         {"TYPSPR", typ}, {"VAL1", b.opis.pt}, {"IVAL4", 0}});
                return testdb::value(b.Polaczenie(), QStringLiteral("SELECT PODTYP FROM QVSPRAWPLAN WHERE TYPSPR = ?"), {typ}).toInt();
            };
            const int zad = b.Raport(7, QStringLiteral("PRBZ"), czesc("PRBZ"));
            const int nal = b.Raport(7, QStringLiteral("PRBN"), czesc("PRBN"));
            // The public-debt rows carry the four-digit year.
            b.Wiersz(QStringLiteral("QVPRBZE"), zad, 7, {{"ROK", "2024"}, {"EKO", 100.0}, {"E1KF", 40.0}});
            b.Wiersz(QStringLiteral("QVPRBZK"), zad, 7, {{"ROK", "2024"}, {"LP", 1}, {"KZN", 5.0}, {"KZW", "EUR"}, {"KDZ", QDate(2024, 1, 15)}});
            b.Wiersz(QStringLiteral("QVPRBN"), nal, 7, {{"ROK", "2024"}, {"NKO", 7.5}});
            b.Wstaw(QStringLiteral("QVSPRAWOZDPODPISY"), {{"IDSPRAW", zad}, {"PRZEWZARZ", "Jan Łoś"}, {"SKARBNIK", "Anna Żak"}});
            // Raport stored COUNTO as 0, so the update below is needed to make the database agree
            // with the count taken from this one transferred error.
            b.Wstaw(QStringLiteral("QVBLEDY"), {{"IDSPRAW", nal}, {"POLE", "N1"}, {"OPIS", kPolski}, {"TYP", "O"}, {"PRZEKAZ", "1"}});
            b.Polaczenie()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET COUNTO = 1 WHERE IDSPRAW = ?"), {nal});
            raporty = {{zad, 7}, {nal, 7}};
            tabele = QStringList{"QVPRBZE", "QVPRBZK", "QVPRBN"};
            nazwa = kNazwaPRB;
        }
        tabele << QStringLiteral("QVSPRAWOZD") << QStringLiteral("QVSPRAWOZDPODPISY");
        QString ids;
        // Builds the list for the IN clause, for example "3,5". Each branch above fills raporty,
        // so the list is not empty and the SQL stays valid.
        for (const auto& [id, qv] : raporty)
            ids += (ids.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(id);

        QTemporaryDir dir;
        const Przesylka p = Wyslij(b.Polaczenie(), z, raporty, dir.path(), nazwa);
        TdtmUnArchQV modul;
        const QString czlony = dir.filePath(QStringLiteral("czlony"));
        {
            db::MemTable& m = *b.s.modul->MemMain();
            m.Edit();
            m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(QStringLiteral("G"));
            m.Post();
        }
        // Folder, year and period are set before anything is read, and the members have to be
        // unpacked into the same folder.
        modul.UstawKatalogDbf(czlony);
        modul.RokPliku = kRok;
        modul.OkresPliku = kOkres;
        zip::ExtractOptions opcje;
        opcje.password = p.haslo;
        QVERIFY(zip::extract(p.Archiwum(), czlony, opcje).ok());
        // Reading starts from the header member, whose name is "PRB_X" for public debt and "X" for
        // the other kinds used here.
        const CzlonArchiwum x = CzlonNazwany(z, z.rodzaj == RodzajArchiwum::PRB ? QStringLiteral("PRB_X") : QStringLiteral("X"));
        modul.WczytajDoBufora(NazwaPlikuCzlonu(nazwa, x), false, czlony);
        // The responder must have recorded nothing by now: any message shown while staging,
        // packing or reading fails the case and is printed.
        QVERIFY2(odpowiedzi.count() == 0, qPrintable(odpowiedzi.texts().join(u'|')));

        // Left out on both sides of each comparison, mainly identifiers that the two stores number
        // for themselves. The names are in upper case because Wiersze compares them that way.
        const QStringList klucze{"IDSPRAW", "IDD", "IDBL", "ID", "IDSPRAWOZDPARAMS", "PODTYP", "BUF_ID", "ZDARZIMP", "IDU"};
        db::Connection* bufor = modul.DBi_QV();
        // Limits the buffer to the rows of this one load.
        const QVariantList moj{modul.BufId()};
        const QString wBuforze = QStringLiteral("BUF_ID = :P0");
        const QString wRaportach = QStringLiteral("IDSPRAW IN (%1)").arg(ids);
        for (const QString& t : tabele) {
            const QStringList bazy = Wiersze(b.Polaczenie(), t, wRaportach, {}, klucze);
            // Without this check two empty lists would compare as equal and a table that never
            // travelled would pass.
            QVERIFY2(!bazy.isEmpty(), qPrintable(t));
            const QStringList wBuforzeWiersze = Wiersze(bufor, QStringLiteral("BUF_") + t, wBuforze, moj, klucze);
            // Names the table first, because the message of a failed list comparison does not say
            // which one it was.
            if (wBuforzeWiersze != bazy)
                qWarning("%s differs", qPrintable(t));
            QCOMPARE(wBuforzeWiersze, bazy);
        }
        // The database side is narrowed to errors marked for transfer, since the others are not
        // supposed to arrive.
        QCOMPARE(Wiersze(bufor, QStringLiteral("BUF_QVBLEDY"), wBuforze, moj, klucze),
                 Wiersze(b.Polaczenie(), QStringLiteral("QVBLEDY"), wRaportach + QStringLiteral(" AND PRZEKAZ = '1'"), {}, klucze));
        QCOMPARE(Wiersze(bufor, QStringLiteral("BUF_QVSPRAWPLAN"), wBuforze, moj, klucze),
                 Wiersze(b.Polaczenie(), QStringLiteral("QVSPRAWPLAN"), QStringLiteral("IVAL4 <= 0"), {}, klucze));
        // Both public-debt reports belong to unit 7, so unit 8 must not reach the buffer there.
        const QString jednostki = z.rodzaj == RodzajArchiwum::PRB ? QStringLiteral("ID_QV = 7") : QStringLiteral("ID_QV IN (7, 8)");
        QCOMPARE(Wiersze(bufor, QStringLiteral("BUF_QVOBS"), wBuforze, moj, klucze),
                 Wiersze(b.Polaczenie(), QStringLiteral("QVOBS"), QStringLiteral("ROK = '24' AND ") + jednostki, {}, klucze));
        QCOMPARE(Wiersze(bufor, QStringLiteral("BUF_QVDOP"), wBuforze, moj, klucze),
                 Wiersze(b.Polaczenie(), QStringLiteral("QVDOP"), jednostki, {}, klucze));
    }

    // A file the program did not write stays in the temporary and the staging folder and out of
    // the archives; two shipments of different temporary folders in one process do not meet.
    void foreignFilesAndTwoWorkstations_data() { testdb::addEngineRows(); }
    void foreignFilesAndTwoWorkstations()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza b(engine);
        const Rwysylka r = WypelnijR(b);
        QTemporaryDir dir;
        const QString tempA = dir.filePath(QStringLiteral("a/temp")), tempB = dir.filePath(QStringLiteral("b/temp"));
        const QString obcy = QDir(tempA).filePath(QStringLiteral("notatka.txt"));
        // Has a member's extension and lies in the staging folder, so cleaning by file pattern
        // would delete it; the program has to go by the files it wrote itself.
        const QString obcyEtapu = QDir(TEtapWysylki::FolderEtapu(tempA)).filePath(QStringLiteral("moje.dbf"));
        // Creates the temporary folder too, as the staging folder lies inside it.
        QVERIFY(QDir().mkpath(TEtapWysylki::FolderEtapu(tempA)));
        for (const QString& f : {obcy, obcyEtapu}) {
            QFile plik(f);
            QVERIFY(plik.open(QIODevice::WriteOnly));
            plik.write("nie ruszać");
        }
        const ZakresWysylki z = Zakres(RodzajArchiwum::R);
        // Interleaved: both stagings open at once.
        TEtapWysylki a(b.Polaczenie(), z, TEtapWysylki::FolderEtapu(tempA));
        TEtapWysylki e(b.Polaczenie(), z, TEtapWysylki::FolderEtapu(tempB));
        a.Otworz();
        e.Otworz();
        a.KopiujSprawozdanie(r.d, kWyslano);
        e.KopiujSprawozdanie(r.ws, kWyslano);
        e.KopiujSprawozdanie(r.st, kWyslano);
        a.KopiujJednostke(7, 1);
        e.KopiujJednostke(8, 1);
        e.Zamknij();
        a.Zamknij();
        const QString nazwa = NazwaOgolna("R");
        // Both shipments have the same archive name and differ only in their folders, so a mix-up
        // shows in the TYPSPR values below.
        PrzygotujPlikiArchiwum(a, tempA, nazwa);
        PrzygotujPlikiArchiwum(e, tempB, nazwa);
        QVERIFY(SpakujDwieKopie(tempA, dir.filePath(QStringLiteral("a/arch")), nazwa, ArchivePasswordFromName(nazwa)));
        QVERIFY(SpakujDwieKopie(tempB, dir.filePath(QStringLiteral("b/arch")), nazwa, ArchivePasswordFromName(nazwa)));
        const CzlonArchiwum x = CzlonNazwany(z, "X");
        QCOMPARE(Pole(QDir(tempA).filePath(NazwaPlikuCzlonu(nazwa, x)), "TYPSPR"), QStringList{"D"});
        QCOMPARE(Pole(QDir(tempB).filePath(NazwaPlikuCzlonu(nazwa, x)), "TYPSPR"), (QStringList{"WS", "ST"}));
        QVERIFY(!Nazwy(QDir(dir.filePath(QStringLiteral("a/arch"))).filePath(nazwa)).contains(QStringLiteral("notatka.txt")));

        // A second shipment empties what the first wrote, and only that.
        {
            // Opens the same staging folder as the first shipment. The header must then hold WS
            // alone; a leftover D would mean that the old members were appended to or kept.
            TEtapWysylki znowu(b.Polaczenie(), z, TEtapWysylki::FolderEtapu(tempA));
            znowu.Otworz();
            znowu.KopiujSprawozdanie(r.ws, kWyslano);
            znowu.Zamknij();
            PrzygotujPlikiArchiwum(znowu, tempA, nazwa);
            QCOMPARE(Pole(QDir(tempA).filePath(NazwaPlikuCzlonu(nazwa, x)), "TYPSPR"), QStringList{"WS"});
        }
        // Preparing the second shipment removed the archive of the first from the temporary
        // folder. It was not packed again, so nothing of that name may be there.
        QVERIFY(!QFileInfo::exists(QDir(tempA).filePath(nazwa)));
        QVERIFY(UsunPlikiTymczasowe(TEtapWysylki::FolderEtapu(tempA)));
        QVERIFY(UsunPlikiTymczasowe(tempA));
        QVERIFY(QFileInfo::exists(obcy));
        QVERIFY(QFileInfo::exists(obcyEtapu));
        // Lists files only, so the staging subfolder that still holds moje.dbf does not count.
        QCOMPARE(QDir(tempA).entryList(QDir::Files), QStringList{"notatka.txt"});

        // An unsent staging leaves no member behind.
        {
            // Leaves the block without calling Zamknij, so it is the destructor that has to remove
            // the members already written.
            TEtapWysylki porzucony(b.Polaczenie(), z, TEtapWysylki::FolderEtapu(tempB));
            porzucony.Otworz();
            porzucony.KopiujSprawozdanie(r.d, kWyslano);
        }
        QCOMPARE(QDir(TEtapWysylki::FolderEtapu(tempB)).entryList({"*.dbf", "*.dbt"}, QDir::Files), QStringList());
    }

    // A value stored beside its column's type goes as the column's type: a fraction in an integer
    // column rounded, as the server rounds it when it stores it; on SQLite, which keeps what it is
    // given, also an amount kept as text with a decimal comma.
    void valuesTakeTheirColumnsTypes_data() { testdb::addEngineRows(); }
    void valuesTakeTheirColumnsTypes()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const bool sqlite = engine == QLatin1String("sqlite");
        Baza b(engine);
        // 2.5 goes into an integer column. Firebird rounds it on storing, SQLite keeps the
        // fraction, and the member must show 3 on either engine.
        const int d = b.Raport(7, QStringLiteral("D"), 0, {{"WERSJA", 2.5}});
        b.Wiersz(QStringLiteral("QVD2"), d, 7,
                 {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "075"}, {"PAR4", "0"},
                  {"R1", sqlite ? QVariant(QStringLiteral("12,50")) : QVariant(12.5)}, {"R4", 5}});
        // Confirms that SQLite really kept a real and a text. If it had converted them, the checks
        // of the member would pass without testing the conversion.
        if (sqlite)
            QCOMPARE(testdb::value(b.Polaczenie(), QStringLiteral("SELECT typeof(WERSJA) || ',' || (SELECT typeof(R1) FROM QVD2 WHERE IDSPRAW = ?) "
                                                                  "FROM QVSPRAWOZD WHERE IDSPRAW = ?"),
                                   {d, d})
                         .toString(),
                     QStringLiteral("real,text"));
        QTemporaryDir dir;
        const ZakresWysylki z = Zakres(RodzajArchiwum::R);
        const Przesylka p = Wyslij(b.Polaczenie(), z, {{d, 7}}, dir.path(), NazwaOgolna("R"));
        QCOMPARE(Pole(p.Czlon(CzlonNazwany(z, "X")), "WERSJA"), QStringList{"3"});
        // On SQLite this starts as the text "12,50", so the decimal comma has to be understood and
        // the value written as a number.
        QCOMPARE(Pole(p.Czlon(CzlonNazwany(z, "D")), "R1"), QStringList{"12.5"});
        QCOMPARE(Pole(p.Czlon(CzlonNazwany(z, "D")), "R4"), QStringList{"5"});
    }

    // A table older than its member (a column the member takes is not there) leaves that field
    // empty and the rest as stored: the server reads only the columns the table has.
    void columnTheTableLacks_data() { testdb::addEngineRows(); }
    void columnTheTableLacks()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza b(engine);
        const int d = b.Raport(7, QStringLiteral("D"));
        // R10 is filled before its column is dropped, so an empty field later cannot be put down
        // to missing data.
        b.Wiersz(QStringLiteral("QVD2"), d, 7,
                 {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "075"}, {"PAR4", "0"}, {"R1", 12.5}, {"R10", 3}});
        // SQLite wants the word COLUMN here, and Firebird takes the name directly after DROP.
        b.Polaczenie()->exec(engine == QLatin1String("sqlite") ? QStringLiteral("ALTER TABLE QVD2 DROP COLUMN R10")
                                                               : QStringLiteral("ALTER TABLE QVD2 DROP R10"));
        QTemporaryDir dir;
        const ZakresWysylki z = Zakres(RodzajArchiwum::R);
        const Przesylka p = Wyslij(b.Polaczenie(), z, {{d, 7}}, dir.path(), NazwaOgolna("R"));
        // An empty text and not "<brak>": the member keeps the field although the table has lost
        // the column.
        QCOMPARE(Pole(p.Czlon(CzlonNazwany(z, "D")), "R10"), QStringList{""});
        QCOMPARE(Pole(p.Czlon(CzlonNazwany(z, "D")), "R1"), QStringList{"12.5"});
        QCOMPARE(Pole(p.Czlon(CzlonNazwany(z, "D")), "PAR"), QStringList{"0750"});
    }

    // The public-debt rows alone, as the loose-file delivery takes them: five tables with their
    // memo files, nothing else.
    void debtRowMembersAlone_data() { testdb::addEngineRows(); }
    void debtRowMembersAlone()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza b(engine);
        QTemporaryDir dir;
        const ZakresWysylki z = Zakres(RodzajArchiwum::PRB);
        const QString temp = dir.filePath(QStringLiteral("temp"));
        TEtapWysylki etap(b.Polaczenie(), z, TEtapWysylki::FolderEtapu(temp));
        etap.Otworz();
        etap.KopiujKonfiguracje();
        etap.Zamknij();
        // The list limits which members are taken. The configuration was staged above and still
        // must not appear, neither in the result nor in the folder.
        const QStringList pliki = PrzygotujPlikiArchiwum(etap, temp, kNazwaPRB, {"PRBZE", "PRBZF", "PRBZK", "PRBZP", "PRBN"});
        QStringList nazwy;
        for (const QString& f : pliki)
            nazwy << QFileInfo(f).fileName();
        const QString baza = QStringLiteral("987654321_2_24QV00000");
        QStringList oczekiwane;
        for (const char* c : {"PRBZE", "PRBZF", "PRBZK", "PRBZP", "PRBN"})
            oczekiwane << QLatin1String(c) + baza + QStringLiteral(".DBF") << QLatin1String(c) + baza + QStringLiteral(".DBT");
        // Checks the order first, each table followed by its memo file. The folder is compared
        // sorted afterwards, as a directory listing has an order of its own.
        QCOMPARE(nazwy, oczekiwane);
        QStringList wFolderze = QDir(temp).entryList(QDir::Files);
        wFolderze.sort();
        oczekiwane.sort();
        QCOMPARE(wFolderze, oczekiwane);
    }

    // Copies queued and made together write the members the copies one by one write, byte for
    // byte: reports out of the order of their identifiers, one of them twice, units the same. When
    // several queued copies fail, the message is that of the first in the queue.
    void queuedCopiesAsOneByOne_data() { testdb::addEngineRows(); }
    void queuedCopiesAsOneByOne()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza b(engine);
        const Rwysylka r = WypelnijR(b);
        QTemporaryDir dir;
        const ZakresWysylki z = Zakres(RodzajArchiwum::R);
        // Neither ascending nor unique: d was inserted first and appears second and last. A batch
        // that reads by identifier has to restore this order and repeat the rows of the second d.
        const QList<int> raporty{r.ws, r.d, r.rb34, r.st, r.d};
        const QString pojedynczo = TEtapWysylki::FolderEtapu(dir.filePath(QStringLiteral("a")));
        const QString razem = TEtapWysylki::FolderEtapu(dir.filePath(QStringLiteral("b")));
        {
            TEtapWysylki etap(b.Polaczenie(), z, pojedynczo);
            etap.Otworz();
            for (int id : raporty)
                etap.KopiujSprawozdanie(id, kWyslano);
            etap.KopiujJednostke(8, 1);
            etap.KopiujJednostke(7, 1);
            // A staging closed this way leaves its files when it is destroyed, so both folders can
            // be compared after the blocks end.
            etap.Zamknij();
        }
        {
            TEtapWysylki etap(b.Polaczenie(), z, razem);
            etap.Otworz();
            // The Dodaj calls only queue the work. Wypisz makes the copies, so it has to run
            // before Zamknij.
            for (int id : raporty)
                etap.DodajSprawozdanie(id, kWyslano);
            etap.DodajJednostke(8, 1);
            etap.DodajJednostke(7, 1);
            etap.Wypisz();
            etap.Zamknij();
        }
        QCOMPARE(Pole(QDir(razem).filePath(QStringLiteral("QVSPRAWOZD.dbf")), "TYPSPR"), (QStringList{"WS", "D", "RB34", "ST", "D"}));
        // Report d has four errors marked for transfer and is in the queue twice.
        QCOMPARE(Pole(QDir(razem).filePath(QStringLiteral("QVBLEDY.dbf")), "TYP").size(), 8);
        QCOMPARE(Pole(QDir(razem).filePath(QStringLiteral("QVOBS.dbf")), "ID_QV"), (QStringList{"8", "7"}));
        const QStringList pliki = QDir(pojedynczo).entryList({"*.dbf", "*.dbt"}, QDir::Files, QDir::Name);
        // Makes sure the folder really holds members, so that two empty listings cannot pass as
        // equal.
        QVERIFY(pliki.contains(QStringLiteral("QVRB34.dbf")));
        QCOMPARE(QDir(razem).entryList({"*.dbf", "*.dbt"}, QDir::Files, QDir::Name), pliki);
        for (const QString& plik : pliki) {
            QFile a(QDir(pojedynczo).filePath(plik)), c(QDir(razem).filePath(plik));
            QVERIFY(a.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
            QByteArray x = a.readAll(), y = c.readAll();
            // The day a member was written.
            if (plik.endsWith(QLatin1String(".dbf")) && x.size() > 4 && y.size() > 4) {
                // Bytes 1 to 3 of a DBF header hold the date of the last update. They are blanked
                // on both sides so that a run across midnight does not fail; the first byte and
                // all the rest still have to match.
                x.replace(1, 3, QByteArray(3, '\0'));
                y.replace(1, 3, QByteArray(3, '\0'));
            }
            QVERIFY2(x == y, qPrintable(plik));
        }

        const int zly = b.Raport(7, QStringLiteral("W"));
        // 300 characters are more than the member's OPIS field holds, so copying this report fails
        // while writing QVBLEDY.dbf.
        b.Wstaw(QStringLiteral("QVBLEDY"), {{"IDSPRAW", zly}, {"POLE", "A"}, {"OPIS", QString(300, u'x')}, {"TYP", "B"}, {"PRZEKAZ", "1"}});
        // An identifier far above the newest report, so no row can have it.
        const int brak = zly + 1000;
        // The same two failing reports in both orders, after one that copies well. They fail for
        // different reasons, so the message shows which of them was reported.
        const struct {
            QList<int> raporty;
            QString tekst;
        } bledy[] = {{{r.ws, zly, brak}, QStringLiteral("QVBLEDY.dbf")},
                     {{r.ws, brak, zly}, QStringLiteral("Brak sprawozdania o identyfikatorze %1.").arg(brak)}};
        for (const auto& przypadek : bledy) {
            TEtapWysylki etap(b.Polaczenie(), z, razem);
            etap.Otworz();
            for (int id : przypadek.raporty)
                etap.DodajSprawozdanie(id, kWyslano);
            try {
                etap.Wypisz();
                QFAIL("no error");
            } catch (const BladEtapu& e) {
                QVERIFY2(e.Tekst().contains(przypadek.tekst), qPrintable(e.Tekst()));
            }
            // The position is counted from 0 over the queue: ws is 0 and succeeds, so the first
            // failure is 1 in both cases, whichever report stands there.
            QCOMPARE(etap.NieudanaKopia(), 1);
        }
    }

    // Folders that cannot be made or written, a file in the way, a value a member cannot hold, a
    // copy that fails: the Polish message and nothing staged.
    void failures_data() { testdb::addEngineRows(); }
    void failures()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Baza b(engine);
        ScriptedResponder& odpowiedzi = b.odpowiedzi;
        QTemporaryDir dir;
        const ZakresWysylki z = Zakres(RodzajArchiwum::R);

        // The temporary folder is a file.
        const QString plik = dir.filePath(QStringLiteral("plik"));
        // An ordinary file in the place of the temporary folder, so no folder can be created
        // beneath it. The later steps use it again as the source of a copy and to block the
        // archives folder.
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        TEtapWysylki zly(b.Polaczenie(), z, TEtapWysylki::FolderEtapu(plik));
        try {
            zly.Otworz();
            QFAIL("no error");
        } catch (const BladEtapu& e) {
            QVERIFY2(e.Tekst().startsWith(QStringLiteral("Nie można utworzyć folderu przesyłki")), qPrintable(e.Tekst()));
        }

        // A file of a member's name the program did not stage is never replaced.
        const QString temp = dir.filePath(QStringLiteral("temp"));
        QVERIFY(QDir().mkpath(TEtapWysylki::FolderEtapu(temp)));
        const QString wDrodze = QDir(TEtapWysylki::FolderEtapu(temp)).filePath(QStringLiteral("QVD2.dbf"));
        QFile w(wDrodze);
        QVERIFY(w.open(QIODevice::WriteOnly));
        w.write("cudzy");
        w.close();
        TEtapWysylki etap(b.Polaczenie(), z, TEtapWysylki::FolderEtapu(temp));
        // Opening has to fail as a whole because of one file in the way, and the staging then
        // refuses copies, as the next line checks.
        QVERIFY_THROWS_EXCEPTION(BladEtapu, etap.Otworz());
        QVERIFY_THROWS_EXCEPTION(BladEtapu, etap.KopiujKonfiguracje());
        {
            QFile cudzy(wDrodze);
            QVERIFY(cudzy.open(QIODevice::ReadOnly));
            QCOMPARE(cudzy.readAll(), QByteArray("cudzy"));
        }
        // With the file gone, the same object can be opened again below, so a failed Otworz does
        // not make it useless.
        QFile::remove(wDrodze);

        // A value wider than its field.
        const int d = b.Raport(7, QStringLiteral("D"));
        b.Wstaw(QStringLiteral("QVBLEDY"), {{"IDSPRAW", d}, {"POLE", "A"}, {"OPIS", QString(300, u'x')}, {"TYP", "B"}, {"PRZEKAZ", "1"}});
        etap.Otworz();
        try {
            etap.KopiujSprawozdanie(d, kWyslano);
            QFAIL("no error");
        } catch (const BladEtapu& e) {
            // The message has to name the member that could not take the value, so the user learns
            // where it lies.
            QVERIFY2(e.Tekst().contains(QStringLiteral("QVBLEDY.dbf")), qPrintable(e.Tekst()));
        }

        // A copy into a folder that is not there: the message, and the error.
        QVERIFY_THROWS_EXCEPTION(BladKopiowania, KopiujPlik(plik, dir.filePath(QStringLiteral("brak"))));
        // Compares everything recorded so far, so it also shows that the staging errors above were
        // thrown without showing a message of their own.
        QCOMPARE(odpowiedzi.texts(),
                 QStringList{QStringLiteral("Kopiowanie pliku do katalogu:\r%1\rnie powiodło się!").arg(dir.filePath(QStringLiteral("brak")))});
        QCOMPARE(odpowiedzi.last().rodzaj, 0x2);
        const QDateTime dawno(QDate(2020, 1, 2), QTime(3, 4, 5));
        {
            // Qt changes a file's time only through an open file, hence the block: it closes the
            // file before it is copied.
            QFile zrodlo(plik);
            QVERIFY(zrodlo.open(QIODevice::ReadWrite));
            QVERIFY(zrodlo.setFileTime(dawno, QFileDevice::FileModificationTime));
        }
        KopiujPlik(plik, temp, QStringLiteral("kopia"));
        // The copy keeps the modification time of its source, which is years old here, so the time
        // of copying cannot match by chance.
        QCOMPARE(QFileInfo(QDir(temp).filePath(QStringLiteral("kopia"))).lastModified(), dawno);

        // An archives folder that cannot be made: false with the reason, no archive there.
        QVERIFY(ZarejestrujPlikiTymczasowe(temp, {QStringLiteral("kopia")}));
        QString blad;
        // The path runs through an ordinary file, so the folder cannot be made. The reason comes
        // back in blad, with false as the result and no exception.
        QVERIFY(!SpakujDwieKopie(temp, QDir(plik).filePath(QStringLiteral("arch")), NazwaOgolna("R"), QStringLiteral("h"), &blad));
        QVERIFY(blad.startsWith(QStringLiteral("Nie można utworzyć folderu")));
        // The archive in the temporary folder is complete in spite of the failure, so it is made
        // before the archives folder is needed and is not removed afterwards.
        QVERIFY(Nazwy(QDir(temp).filePath(NazwaOgolna("R"))).contains(QStringLiteral("kopia")));
    }
};

TERAVO_TEST_MAIN(TestShipmentStaging, Widgets);
#include "tst_shipment_staging.moc"
