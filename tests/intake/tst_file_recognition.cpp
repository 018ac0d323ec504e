// Recognition of a chosen incoming file and its description, in both storage modes: the name rules
// with the year, period and unit found in the registers, the probed members and XML packages
// written by the fixtures, and every text of the description.

#include "TestMain.h"
#include "TestDatabases.h"
#include "ArchiwaJednostek.h"
#include "StanowiskoImportu.h"

#include "intake/import/RozpoznaniePliku.h"
#include "intake/import/dtmUnArchQV.h"

#include "platform/db/connection/Connection.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

namespace rozpoznanie_testy {

// The record written as "Rodzaj=3 Archiwum RokPliku=15 ...": a flag by its name, other fields as
// name=value; fields left out keep their empty values. Nazwa, Katalog and Opis are checked apart.
using Pole = std::variant<QString TWczytywanyPlik::*, bool TWczytywanyPlik::*, int TWczytywanyPlik::*>;

// Plik and Zapis both walk this one table, so a field added here is parsed and printed at once,
// while a field missing here is a fatal error in Plik and goes unseen by Zapis. The order of the
// entries is the order in which Zapis prints, so an expected string may name its fields in another
// order and still compare equal.
const QList<std::pair<QString, Pole>>& PolaRekordu()
{
    using P = TWczytywanyPlik;
    // The list is built on the first call and then shared, which keeps the returned reference
    // valid until the program ends. Which alternative of the variant an entry holds decides how
    // its text is converted.
    static const QList<std::pair<QString, Pole>> pola{
        {"Rodzaj", &P::Rodzaj},       {"Archiwum", &P::Archiwum},   {"JednostkaZnaleziona", &P::JednostkaZnaleziona},
        {"RokPliku", &P::RokPliku},   {"OkresPliku", &P::OkresPliku}, {"IdVek", &P::IdVek},
        {"Wykonawca", &P::Wykonawca}, {"RB50RBZZ", &P::RB50RBZZ},   {"Zwiazek", &P::Zwiazek},
        {"Spis", &P::Spis},           {"Regon", &P::Regon},         {"KodWykonawcy", &P::KodWykonawcy},
        {"WK", &P::WK},               {"PK", &P::PK},               {"GK", &P::GK},
        {"GT", &P::GT},               {"KodZwiazku", &P::KodZwiazku}, {"PlikQV", &P::PlikQV},
        {"IdQv", &P::IdQv},           {"Regon2", &P::Regon2},       {"OkresZainicjowany", &P::OkresZainicjowany},
        {"Czastkowe", &P::Czastkowe}, {"TypJednostki", &P::TypJednostki},
    };
    return pola;
}

// Spaces separate the fields, so a value written in this notation can't contain one. A flag can
// only be switched on; leaving it out is the way to write false.
TWczytywanyPlik Plik(const QString& nazwa, const QString& pola)
{
    TWczytywanyPlik p;
    p.Nazwa = nazwa;
    for (const QString& wpis : pola.split(u' ', Qt::SkipEmptyParts)) {
        // A flag such as "Archiwum" has no "=", so the whole word becomes the key and the value is
        // empty. For "RokPliku=15" the key is "RokPliku" and the value "15".
        const QString klucz = wpis.section(u'=', 0, 0);
        const QString wartosc = wpis.section(u'=', 1);
        bool znane = false;
        for (const auto& [n, pole] : PolaRekordu())
            if (n == klucz) {
                znane = true;
                // The lambda is compiled once for each kind of member pointer. That is why the
                // branches need if constexpr: an ordinary if would also have to compile the
                // assignment of text to an int or a bool.
                std::visit(
                    [&](auto wsk) {
                        using T = std::remove_reference_t<decltype(p.*wsk)>;
                        // The expression p.*wsk has a reference type, so T is stripped of the
                        // reference first. Without that no comparison with QString or bool would
                        // match.
                        if constexpr (std::is_same_v<T, QString>)
                            p.*wsk = wartosc;
                        else if constexpr (std::is_same_v<T, bool>)
                            p.*wsk = true;
                        else
                            p.*wsk = wartosc.toInt();
                    },
                    pole);
            }
        // A misspelt field name in a case stops the whole program here. Otherwise the expectation
        // would quietly lose that field and the case would check less than it says.
        if (!znane)
            qFatal("no field %s", qPrintable(klucz));
    }
    return p;
}

// The record in the same notation, its non-empty fields only.
QString Zapis(const TWczytywanyPlik& p)
{
    // Both the actual and the expected record pass through this function, and the two texts are
    // compared. One string comparison thus covers every field of the table and leaves readable
    // text for the failure message.
    QStringList wpisy;
    for (const auto& [n, pole] : PolaRekordu())
        std::visit(
            [&](auto wsk) {
                const auto& v = p.*wsk;
                using T = std::remove_cvref_t<decltype(v)>;
                // Empty text, false and 0 are left out, so a field that was never set and one set
                // back to its empty value look the same. IdQv=0 therefore never appears in a
                // printed record.
                if constexpr (std::is_same_v<T, QString>) {
                    if (!v.isEmpty())
                        wpisy << n + u'=' + v;
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (v)
                        wpisy << n;
                } else if (v != 0) {
                    wpisy << n + u'=' + QString::number(v);
                }
            },
            pole);
    return wpisy.join(u' ');
}

// The description is compared character for character, so the three spaces and the line break at
// the end belong to the expected text. This line opens the description of a record without PlikQV,
// the next constant that of a record with it.
const QString kVek = QStringLiteral("Plik zawiera sprawozdania dla VEK   \r\n");
const QString kQv = QStringLiteral("Plik zawiera sprawozdania dla QV   \r\n");
// The warnings begin with their own line break, so the cases append them straight after the unit's
// name or the period. When this one and the next both apply, this one comes first.
const QString kW1 = QStringLiteral("\r\nUWAGA! Niezgodna VEK.");
const QString kW2 = QStringLiteral("\r\nUWAGA! W programie nie zainicjowano takiego okresu.");
// The PRB cases expect this warning when JednostkaZnaleziona is not set, for supervising and
// budget units alike. They expect no warning about the period, although their records leave
// OkresZainicjowany out.
const QString kW3 = QStringLiteral("\r\nUWAGA! Brak Jednostki na liście VEK obsługiwanych przez użytkownika.");
const QString kStyczen = QStringLiteral(" - Rok 2015, Styczeń");

// The commune 14 26 01 (type 2) with one unit, in January and in the second quarter of 2015.
fixtury::Opis OpisGminy(const QString& okres)
{
    // The values here return in the expected records: 1426012 is 14, 26, 01 and 2 written
    // together, IdVek=1 is the supervising unit and IdQv=10 the budget unit. A change here must be
    // carried into the cases.
    fixtury::Opis o;
    o.rok = QStringLiteral("15");
    o.okres = okres;
    o.idVek = 1;
    o.wk = QStringLiteral("14");
    o.pk = QStringLiteral("26");
    o.gk = QStringLiteral("01");
    o.gt = QStringLiteral("2");
    // The commune belongs to no union, so its code stays empty; OpisZwiazku fills it in.
    o.zwk = QString();
    o.regonVek = QStringLiteral("987654321");
    fixtury::Jednostka j;
    j.idQv = 10;
    j.regon = QStringLiteral("123456789");
    j.regon2 = QStringLiteral("00012");
    o.jednostki = {j};
    return o;
}

// A union of units "012" in the voivodeship 14, its own codes 30 05 7.
fixtury::Opis OpisZwiazku()
{
    // The union is built from the January description, so it has no rows for the second quarter.
    // The voivodeship code 14 is kept from the commune, while the other codes, both REGON numbers
    // and the unit's id are replaced.
    fixtury::Opis o = OpisGminy(QStringLiteral("A"));
    o.idVek = 2;
    o.typVek = QStringLiteral("Z");
    o.pk = QStringLiteral("30");
    o.gk = QStringLiteral("05");
    o.gt = QStringLiteral("7");
    // Four digits are stored here, but the file name R5A6Z012 and the expected KodZwiazku=012
    // carry only the last three.
    o.zwk = QStringLiteral("0012");
    o.regonVek = QStringLiteral("887654321");
    // The id and the numbers must differ from the commune's unit. Otherwise the case that finds
    // IdQv=20 by 223456789 and 00022 could not be told from the one that finds 10.
    o.jednostki.first().idQv = 20;
    o.jednostki.first().regon = QStringLiteral("223456789");
    o.jednostki.first().regon2 = QStringLiteral("00022");
    return o;
}

void WypelnijRejestr(db::Connection* b)
{
    // Only the periods A and 2 of the year 15 are put into the register. The cases with period 3
    // or L, or with another year, therefore expect no OkresZainicjowany.
    fixtury::WypelnijRejestry(OpisGminy(QStringLiteral("A")), b);
    fixtury::WypelnijRejestry(OpisGminy(QStringLiteral("2")), b);
    fixtury::WypelnijRejestry(OpisZwiazku(), b);
    // This row ties the REGON 987654321 to the supervising unit 1, the IdVek expected for
    // PRB__987654321_2_15QV00012.Z01.
    b->exec(QStringLiteral("INSERT INTO VEKDOP (ID_VEK, REGON) VALUES (1, '987654321')"));
    // The commune's name comes from the country's dictionary of the seed ("Domanice"); the union is added.
    b->exec(QStringLiteral("INSERT INTO S_VEKWYK (ID_VEK, TYPVEK, WK, PK, GK, GT, ZWK, NAZWA) "
                           "VALUES (2, 'Z', '14', '30', '05', '7', '0012', 'Związek Gmin Doliny')"));
}

// The workstation with the registers above and the import module on it.
struct Stanowisko {
    // Members are built in the order of declaration and destroyed in reverse, so the workstation
    // exists before the module and outlives it. The constructor's body, which fills the registers,
    // runs after both are built.
    StanowiskoImportu s;
    TdtmUnArchQV modul;
    explicit Stanowisko(const QString& engine) : s(engine) { WypelnijRejestr(s.Baza()); }
};

// A failing QVERIFY records the failure and returns from this helper only, so the calling test
// runs on without the file. The macro's bare return is also why the helper has to be void.
void Zapisz(const QString& sciezka, const QByteArray& dane)
{
    QFile f(sciezka);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dane);
}

// A member written by the fixtures, renamed (with its memo file) to the name a unit sent it under.
void ZapiszCzlonJako(fixtury::Opis o, RodzajArchiwum rodzaj, const QString& litera, const QString& folder, const QString& nazwa)
{
    // The description is taken by value, so the changed kind and the collective form do not reach
    // the caller, which passes the same commune several times.
    o.rodzaj = rodzaj;
    o.jednaJednostka = false;
    // ZapiszCzlon returns the names of the files it wrote, the table and, where there is one, its
    // memo file. Both must get the same new base name, since the memo is found by the table's
    // name.
    for (const QString& plik : fixtury::ZapiszCzlon(o, litera, folder)) {
        // The dot is kept as part of the extension, so "E5A62601" plus ".DBF" needs nothing in
        // between.
        const QString rozszerzenie = plik.mid(plik.lastIndexOf(u'.'));
        QVERIFY(QFile::rename(QDir(folder).filePath(plik), QDir(folder).filePath(nazwa + rozszerzenie)));
    }
}

// A coded package whose tag <WK> begins at the given byte: the padding before it is a comment.
QByteArray PaczkaZWkOd(int pozycja)
{
    QByteArray x = "<?xml version=\"1.0\"?>\n<PaczkaSprawozdan><Okres><Rok>2015</Rok><TypOkresu>Kwartal</TypOkresu>"
                   "<Okres>2</Okres></Okres><Jednostki><Jednostka><Typ>QV</Typ><Regon>123456789</Regon><!--";
    // The text ends with "<!--" here and the closing "-->" takes three more bytes, hence the 3.
    // The tag then begins at offset pozycja, counted from 0: with 494 the tag fills 494 to 497 and
    // "14" the offsets 498 and 499. A pozycja smaller than the text already written leaves no
    // padding and puts the tag later than asked.
    x += QByteArray(pozycja - x.size() - 3, 'x') + "-->";
    return x + "<WK>14</WK><PK>26</PK></Jednostka></Jednostki></PaczkaSprawozdan>\n";
}

} // namespace rozpoznanie_testy

// The two tests split the work: recognition starts from a file name and checks the record,
// description starts from a record written by hand and checks the text. A fault in one step
// therefore does not spoil the cases of the other.
class TestFileRecognition : public QObject {
    Q_OBJECT

private slots:
    // The engine is a data row, so each storage mode runs the whole test with a workstation and a
    // folder of its own. A mode that can't be reached on this machine is skipped.
    void recognition_data() { testdb::addEngineRows(); }
    void recognition()
    {
        using namespace rozpoznanie_testy;
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stanowisko st(engine);
        StanowiskoImportu& s = st.s;
        TdtmUnArchQV& modul = st.modul;

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir f(folder.path());
        // The last entry is a folder with the name of an XML package, so there is nothing to read
        // under that name and the record must stay empty. The folder "brak" used by one case is
        // left out here on purpose: its file does not exist.
        for (const char* podfolder : {"z2kp", "rb50", "bil", "zly", "QV__2_15KATALOG.XML"})
            QVERIFY(f.mkpath(QString::fromLatin1(podfolder)));
        const fixtury::Opis gmina = OpisGminy(QStringLiteral("A"));
        // The same member name is written with the tables of two kinds of archive, in z2kp and in
        // rb50. Only the second is expected to be recognised, so the name alone can't decide and
        // the table's fields have to be looked at. The two M members below make the same pair with
        // rb50 and bil.
        ZapiszCzlonJako(gmina, RodzajArchiwum::R, QStringLiteral("E"), f.filePath("z2kp"), QStringLiteral("E5A62601"));
        ZapiszCzlonJako(gmina, RodzajArchiwum::M, QStringLiteral("E"), f.filePath("rb50"), QStringLiteral("E5A62601"));
        ZapiszCzlonJako(gmina, RodzajArchiwum::M, QStringLiteral("M"), f.filePath("rb50"), QStringLiteral("M5A62601"));
        ZapiszCzlonJako(gmina, RodzajArchiwum::B, QStringLiteral("M"), f.filePath("bil"), QStringLiteral("M5A62601"));
        // Plain text under a table's name: the case expects an empty record and false, with no
        // exception reaching the test.
        Zapisz(f.filePath("zly/E5A62601.DBF"), "to nie jest tabela");

        fixtury::PaczkaXml wlasna;
        // The own form is a different layout from the coded one, and its case is the one that
        // expects TypJednostki=J and Czastkowe.
        wlasna.wlasna = true;
        wlasna.typ = QStringLiteral("J");
        // The own package's name says period 3 and year 09, its tags year 15 and period A.
        QVERIFY(QFile::rename(fixtury::ZapiszPaczkeXml(gmina, wlasna, folder.path(), false),
                              f.filePath("SPRAWOQV093D12345678900012.XML")));
        // Months are letters in file names: A is the first and means January, L is the twelfth and
        // means December. The package's tags say the same period as "Miesiac" and "12".
        fixtury::Opis grudzien = gmina;
        grudzien.okres = QStringLiteral("L");
        fixtury::PaczkaXml miesiac;
        miesiac.typOkresu = QStringLiteral("Miesiac");
        miesiac.okres = QStringLiteral("12");
        fixtury::ZapiszPaczkeXml(grudzien, miesiac, folder.path(), false);  // QV__L_1512345678900012.XML
        // The file's tags still say month 12 while its name says A. The expected record has the
        // period A and no codes or REGON, so for a zipped package the name is what counts.
        fixtury::ZapiszPaczkeXml(gmina, miesiac, folder.path(), true);      // QV__A_1512345678900012.ZIP
        fixtury::Opis kwartal = OpisGminy(QStringLiteral("2"));
        fixtury::PaczkaXml nadrzednej;
        // The package is that of the supervising unit itself, so its name begins with VEK and
        // carries 987654321, and the expected record has no PlikQV and no Regon2.
        nadrzednej.jednostkaBudzetowa = false;
        fixtury::ZapiszPaczkeXml(kwartal, nadrzednej, folder.path(), false); // VEK_2_15987654321.XML
        const QByteArray kodowana = fixtury::TrescPaczkiXml(kwartal, nadrzednej);
        // The same bytes go under two names. Q.XML is expected to be refused and QQ.XML to be
        // recognised by its tags, so the length of the name is the only difference between the two
        // cases.
        Zapisz(f.filePath("Q.XML"), kodowana);
        Zapisz(f.filePath("QQ.XML"), kodowana);
        // The 500 padding bytes push the root tag out of the part that is read, so the package is
        // expected to stay unrecognised although its name is good. The copy starts at the root tag
        // because a second XML declaration may not stand inside the document.
        Zapisz(f.filePath("QV__2_15DALEKO.XML"), "<?xml version=\"1.0\"?>\n<!--" + QByteArray(500, 'x') + "-->" + kodowana.mid(kodowana.indexOf("<PaczkaSprawozdan")));
        Zapisz(f.filePath("QV__2_15W1.XML"), PaczkaZWkOd(494)); // "14" ends at the 500th byte
        Zapisz(f.filePath("QV__2_15W2.XML"), PaczkaZWkOd(495)); // its "4" is the 501st

        // The trailing space lets a case append further fields. The codes follow from the name
        // R5A62601: 6 stands for the voivodeship 14, then come 26 and 01; in R5AA2601 the A stands
        // for 22.
        const QString r3 = QStringLiteral("Rodzaj=3 Archiwum OkresPliku=A WK=14 PK=26 GK=01 ");
        const QString gminaA = r3 + QStringLiteral("RokPliku=15 JednostkaZnaleziona GT=2 OkresZainicjowany");
        const QString prb = QStringLiteral("Rodzaj=4 RokPliku=15 OkresPliku=2 OkresZainicjowany PlikQV ");
        const QString jednostka = QStringLiteral("Regon=123456789 Regon2=00012 JednostkaZnaleziona IdQv=10 ");
        // The return value is checked apart from the record, since the two can differ: a
        // contractor's file fills the record and still gives false. The last two members have
        // defaults, so most rows can stop after the result.
        struct Przypadek {
            const char* nazwa;
            QString pola;
            bool wynik;
            QString rokBiezacy = QStringLiteral("15");
            const char* podfolder = "";
        };
        // The year has one digit in a classic name and the current year settles the decade. With
        // the current year 20 the digit 1 gives 21 but 2 gives 12; with 24 the digit 5 gives 25
        // and 6 gives 16; with 11 the digit 5 gives 15, with 10 it gives 05. The classic archives
        // named here are not written to disk, so their records come from the name and the
        // registers alone.
        const QList<Przypadek> przypadki{
            // Classic archives: the year digit placed by the current year, the codes from the name.
            {"R5A62601.ZIP", gminaA, true},
            {"R5A62601.ZIP", r3 + "RokPliku=05", false, "10"},
            {"R5A62601.ZIP", gminaA, true, "11"},
            {"R5AA2601.ZIP", "Rodzaj=3 Archiwum RokPliku=15 OkresPliku=A WK=22 PK=26 GK=01 OkresZainicjowany", false},
            {"R0A62601.ZIP", r3 + "RokPliku=10", false},
            {"R0A62601.ZIP", r3 + "RokPliku=10", false, "19"},
            {"R9A62601.ZIP", r3 + "RokPliku=19", false, "19"},
            {"R1A62601.ZIP", r3 + "RokPliku=21", false, "20"},
            {"R2A62601.ZIP", r3 + "RokPliku=12", false, "20"},
            {"R5A62601.ZIP", r3 + "RokPliku=25", false, "24"},
            {"R4A62601.ZIP", r3 + "RokPliku=24", false, "24"},
            {"R6A62601.ZIP", r3 + "RokPliku=16", false, "24"},
            {"R0A62601.ZIP", r3 + "RokPliku=20", false, "24"},
            {"M5A62601.ZIP", gminaA + " RB50RBZZ", true},
            {"B5A62601.ZIP", QString(gminaA).replace("Rodzaj=3", "Rodzaj=5"), true},
            {"R5A6Z012.ZIP", "Rodzaj=3 Archiwum RokPliku=15 OkresPliku=A WK=14 Zwiazek KodZwiazku=012 JednostkaZnaleziona "
                             "PK=30 GK=05 GT=7 OkresZainicjowany", true},
            // One budget unit's archive: REGON and REGON_2 each into its own column of the look-up.
            {"R5A62601QV12345678900012.ZIP", gminaA + " PlikQV Regon=123456789 Regon2=00012 IdQv=10", true},
            {"R5A62601QV22345678900022.ZIP", gminaA + " PlikQV Regon=223456789 Regon2=00022 IdQv=20", true},
            {"R5A62601QV00012123456789.ZIP", gminaA + " PlikQV Regon=000121234 Regon2=56789", true},
            // Contractors: two letters, no unit.
            {"h5aab.dbf", "Rodzaj=2 Wykonawca RokPliku=15 OkresPliku=A KodWykonawcy=AB OkresZainicjowany", false},
            {"H5AAB.ZIP", "Rodzaj=2 Archiwum Wykonawca RokPliku=15 OkresPliku=A KodWykonawcy=AB OkresZainicjowany", false},
            {"V5AXY.DBF", "Rodzaj=1 Wykonawca RokPliku=15 OkresPliku=A KodWykonawcy=XY OkresZainicjowany", false},
            {"Z5A62601.ZIP", "Rodzaj=1 Archiwum Wykonawca RokPliku=15 OkresPliku=A KodWykonawcy=62 OkresZainicjowany", false},
            {"R5AAB.ZIP", "Rodzaj=3 Archiwum Wykonawca RokPliku=15 OkresPliku=A KodWykonawcy=AB OkresZainicjowany", false},
            // Members: E, L and M tell their table by their fields.
            {"E5A62601.DBF", "", false, "15", "z2kp"},
            {"E5A62601.DBF", "Rodzaj=3 RB50RBZZ RokPliku=15 OkresPliku=A WK=14 PK=26 GK=01 JednostkaZnaleziona GT=2 "
                             "OkresZainicjowany", true, "15", "rb50"},
            {"M5A62601.DBF", "Rodzaj=3 RokPliku=15 OkresPliku=A WK=14 PK=26 GK=01 JednostkaZnaleziona GT=2 OkresZainicjowany",
             true, "15", "rb50"},
            {"M5A62601.DBF", "", false, "15", "bil"},
            {"E5A62601.DBF", "", false, "15", "zly"},
            {"E5A62601.DBF", "", false, "15", "brak"},
            {"X5A62601.DBF", "Rodzaj=3 Spis RokPliku=15 OkresPliku=A WK=14 PK=26 GK=01 JednostkaZnaleziona GT=2 OkresZainicjowany",
             true},
            {"Q5A62601.DBF", "", false},
            {"D5M62601.DBF", "", false},
            {"RXA62601.ZIP", "", false},
            {"R5A62601.Z01", "", false},
            // Public-debt archives, their numbered copies and members, in both underscore forms.
            {"PRB__GU1426012_2_15QV00000.ZIP", prb + "Archiwum Regon=GU1426012 Regon2=00000 JednostkaZnaleziona IdVek=1", true},
            {"PRB_GU1426012_2_15QV00000.ZIP", prb + "Archiwum Regon=GU1426012 Regon2=00000 JednostkaZnaleziona IdVek=1", true},
            {"PRB__987654321_2_15QV00012.Z01", prb + "Archiwum Regon=987654321 Regon2=00012 JednostkaZnaleziona IdVek=1", true},
            {"PRB__123456789_2_15QV00012.ZIP", prb + "Archiwum " + jednostka, true},
            {"PRB_123456789_2_15QV00012.Z02", prb + "Archiwum " + jednostka, true},
            {"PRB_X123456789_2_15QV00012.DBF", prb + "Spis " + jednostka, true},
            {"PRBN123456789_2_15QV00012.DBF", prb + jednostka, true},
            {"PRBZE123456789_2_15QV00012.DBF", prb + jednostka, true},
            {"PRBZF123456789_2_15QV00012.DBF", "", false},
            // XML packages.
            {"QV__A_1512345678900012.ZIP", "Rodzaj=6 Archiwum JednostkaZnaleziona PlikQV RokPliku=15 OkresPliku=A OkresZainicjowany",
             true},
            {"VEK_2_15987654321.ZIP", "Rodzaj=6 Archiwum JednostkaZnaleziona RokPliku=15 OkresPliku=2 OkresZainicjowany", true},
            {"SPRAWOQV093D12345678900012.XML", "Rodzaj=6 JednostkaZnaleziona PlikQV Czastkowe RokPliku=15 OkresPliku=3 WK=14 PK=26 "
                                               "GK=01 GT=2 Regon=123456789 Regon2=00012 TypJednostki=J", true},
            {"QV__L_1512345678900012.XML", "Rodzaj=6 JednostkaZnaleziona PlikQV RokPliku=15 OkresPliku=L WK=14 PK=26 GK=01 GT=2 "
                                           "Regon=123456789 Regon2=00012 TypJednostki=QV", true},
            {"VEK_2_15987654321.XML", "Rodzaj=6 JednostkaZnaleziona RokPliku=15 OkresPliku=2 WK=14 PK=26 GK=01 GT=2 "
                                      "Regon=987654321 TypJednostki=G OkresZainicjowany", true},
            {"QQ.XML", "Rodzaj=6 JednostkaZnaleziona RokPliku=15 OkresPliku=2 WK=14 PK=26 GK=01 GT=2 Regon=987654321 "
                       "TypJednostki=G OkresZainicjowany", true},
            {"Q.XML", "", false},
            {"QV__2_15DALEKO.XML", "", false},
            {"QV__2_15W1.XML", "Rodzaj=6 JednostkaZnaleziona PlikQV RokPliku=15 OkresPliku=2 Regon=123456789 TypJednostki=QV WK=14 "
                               "OkresZainicjowany", true},
            {"QV__2_15W2.XML", "Rodzaj=6 JednostkaZnaleziona PlikQV RokPliku=15 OkresPliku=2 Regon=123456789 TypJednostki=QV "
                               "OkresZainicjowany", true},
            {"QV__2_15BRAK.XML", "", false},
            {"QV__2_15KATALOG.XML", "", false},
        };
        for (const Przypadek& c : przypadki) {
            const QString etykieta = QStringLiteral("%1 (%2, biezacy rok %3)").arg(c.nazwa, c.podfolder, c.rokBiezacy);
            // The current year must be set before the recognition, because the decade of a
            // one-digit year depends on it.
            s.UstawOkres(c.rokBiezacy, QStringLiteral("1"));
            // Left from a file chosen before.
            TWczytywanyPlik p = Plik(QString::fromLatin1(c.nazwa), "Rodzaj=3 IdQv=77 Regon=X Spis TypJednostki=QV");
            // The old description and the fields above must all be gone afterwards. A field that
            // recognition forgot to clear would show up in the printed record, for instance as
            // IdQv=77.
            p.Opis = QStringLiteral("poprzedni");
            p.Katalog = f.filePath(QString::fromLatin1(c.podfolder));
            // The marks prove that recognition writes the module's year and period itself; values
            // left by the previous case could match by chance.
            modul.RokPliku = modul.OkresPliku = QStringLiteral("?");
            const bool wynik = RozpoznajPlik(p, modul);
            const TWczytywanyPlik oczekiwany = Plik(QString(), c.pola);
            // The first failing case ends the test for this engine, so the message carries the
            // file, the folder, the current year and the record that came out.
            QVERIFY2(Zapis(p) == Zapis(oczekiwany), qPrintable(etykieta + QStringLiteral(": ") + Zapis(p)));
            QVERIFY2(wynik == c.wynik, qPrintable(etykieta));
            // Names are stored in capitals: "h5aab.dbf" must come back as "H5AAB.DBF".
            QCOMPARE(p.Nazwa, QString::fromLatin1(c.nazwa).toUpper());
            QCOMPARE(p.Katalog, f.filePath(QString::fromLatin1(c.podfolder)));
            // A recognised file must have a description and an unrecognised one must have none,
            // not even the text left from the earlier file.
            QVERIFY2(p.Opis.isEmpty() == !p.Rodzaj, qPrintable(etykieta));
            // For a refused file the module's two fields are left unchecked; the rule that they
            // match the record holds only when a kind was found.
            if (p.Rodzaj) {
                QCOMPARE(modul.RokPliku, p.RokPliku);
                QCOMPARE(modul.OkresPliku, p.OkresPliku);
            }
        }

        // The first case described whole.
        s.UstawOkres(QStringLiteral("15"), QStringLiteral("1"));
        TWczytywanyPlik p = Plik(QStringLiteral("R5A62601.ZIP"), QString());
        RozpoznajPlik(p, modul);
        QCOMPARE(p.Opis, kVek + QStringLiteral("Plik ze sprawozdaniami") + kStyczen + QStringLiteral(" z VEK 1426012 - Domanice - gmina"));

        // A unit's details that end the day before the period's last day: the unit is not found.
        s.Baza()->exec(QStringLiteral("UPDATE QVDOP SET DKON = ? WHERE ID_QV = 10"), {QDate(2015, 1, 30)});
        p = Plik(QStringLiteral("R5A62601QV12345678900012.ZIP"), QString());
        // A budget unit that isn't found does not make the file unrecognised: the result stays
        // true and only IdQv is 0.
        QVERIFY(RozpoznajPlik(p, modul));
        QCOMPARE(p.IdQv, 0);
        // With the end date on 31 January itself the unit is found again, so the last valid day
        // counts as valid. The record from the call before is used again, which also shows that a
        // second recognition starts afresh.
        s.Baza()->exec(QStringLiteral("UPDATE QVDOP SET DKON = ? WHERE ID_QV = 10"), {QDate(2015, 1, 31)});
        QVERIFY(RozpoznajPlik(p, modul));
        QCOMPARE(p.IdQv, 10);
    }

    void description_data() { testdb::addEngineRows(); }
    void description()
    {
        using namespace rozpoznanie_testy;
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // The registers are needed here too, since the name "Domanice" and the union's name in the
        // expected texts come from the database and not from the record.
        Stanowisko st(engine);

        // The commune of the register (14 26 01), one the register lacks (14 99 99), the union.
        const QString gmina = QStringLiteral("RokPliku=15 OkresPliku=A WK=14 PK=26 GK=01 GT=2 JednostkaZnaleziona OkresZainicjowany ");
        // The codes are well formed but the register has no such unit, so the text shows 1499992
        // with no name after it. Both flags are missing, which lets the warnings appear where the
        // kind of file allows them.
        const QString obca = QStringLiteral("RokPliku=15 OkresPliku=A WK=14 PK=99 GK=99 GT=2 ");
        const QString zwiazek = QStringLiteral("RokPliku=15 OkresPliku=A WK=14 PK=30 GK=05 GT=7 Zwiazek KodZwiazku=012 "
                                               "JednostkaZnaleziona OkresZainicjowany ");
        const QString nGminy = QStringLiteral(" - Domanice - gmina");
        const QString nZwiazku = QStringLiteral(" - Związek Gmin Doliny - związek VEK");
        const QString wykonawca = QStringLiteral("RokPliku=15 OkresPliku=A Wykonawca KodWykonawcy=AB ");
        const QString prbVek = QStringLiteral("Rodzaj=4 RokPliku=15 OkresPliku=A ");
        // In these cases the fields are the input and the description is the output, the other way
        // round from the cases of recognition.
        struct Przypadek {
            const char* nazwa;
            QString pola;
            QString opis;
        };
        // Files of one budget unit get kW1 when JednostkaZnaleziona is missing and kW2 when
        // OkresZainicjowany is missing, each on its own: V5A69999 with the unit found keeps only
        // kW2. Contractors' files and XML packages expect neither, although their records lack a
        // flag.
        const QList<Przypadek> przypadki{
            // A supervising unit's files: no warnings on codes and period.
            {"R5A62601.ZIP", "Rodzaj=3 Archiwum " + obca,
             kVek + "Plik ze sprawozdaniami" + kStyczen + " z VEK 1499992"},
            {"M5A62601.ZIP", "Rodzaj=3 Archiwum RB50RBZZ " + gmina,
             kVek + "Plik ze sprawozdaniami RB50 i RBZZ" + kStyczen + " z VEK 1426012" + nGminy},
            {"B5A62601.ZIP", "Rodzaj=5 Archiwum " + gmina, kVek + kStyczen},
            {"X5A62601.DBF", "Rodzaj=3 Spis " + gmina, kVek + "Plik ze spisem sprawozdań" + kStyczen + " z VEK 1426012" + nGminy},
            {"05A62601.DBF", "Rodzaj=3 " + gmina, kVek + "Plik ze sprawozdaniem" + kStyczen + " z VEK 1426012" + nGminy},
            {"D5A62601.DBF", "Rodzaj=3 " + gmina,
             kVek + "Plik ze sprawozdaniem o dochodach budżetowych" + kStyczen + " z VEK 1426012" + nGminy},
            {"U5A62601.DBF", "Rodzaj=3 " + gmina,
             kVek + "Plik ze sprawozdaniem/wniosku o przyznanie części subwencji rekompensującej utracone dochody" + kStyczen
                 + " z VEK 1426012" + nGminy},
            {"R5A6Z012.ZIP", "Rodzaj=3 Archiwum " + zwiazek,
             kVek + "Plik ze sprawozdaniami" + kStyczen + " ze Związku VEK 1430057 012" + nZwiazku},
            {"R5AAB.ZIP", "Rodzaj=3 Archiwum " + wykonawca, kVek + "Plik ze sprawozdaniami" + kStyczen + " od wykonawcy AB"},
            {"V5AAB.DBF", "Rodzaj=1 " + wykonawca, kVek + "Plik z danymi kontrolnymi" + kStyczen + " dla wykonawcy AB"},
            {"V5A62601.DBF", "Rodzaj=1 " + gmina, kVek + "Plik z danymi kontrolnymi" + kStyczen + " dla VEK 1426012" + nGminy},
            {"V5A6Z012.DBF", "Rodzaj=1 " + zwiazek,
             kVek + "Plik z danymi kontrolnymi" + kStyczen + " dla Związku VEK 1430057 012" + nZwiazku},
            {"H5AAB.DBF", "Rodzaj=2 " + wykonawca, kVek + "Plik z listą VEK" + kStyczen + " dla wykonawcy AB"},
            {"PRB__GU1426012_A_15QV00000.ZIP", prbVek + "Archiwum JednostkaZnaleziona",
             kVek + "Plik ze sprawozdaniami PRB" + kStyczen + " z VEK "},
            {"PRB__GU1426012_A_15QV00000.ZIP", prbVek + "Archiwum", kVek + "Plik ze sprawozdaniami PRB" + kStyczen + " z VEK " + kW3},
            {"PRB_XGU1426012_A_15QV00000.DBF", prbVek + "Spis", kVek + "Plik ze spisem sprawozdań PRB" + kStyczen + " z VEK " + kW3},
            {"PRBNGU1426012_A_15QV00000.DBF", prbVek + "JednostkaZnaleziona",
             kVek + "Plik ze sprawozdaniem o stanie należności wg tytułów" + kStyczen + " z VEK "},
            {"VEK_A_15987654321.ZIP", "Rodzaj=6 Archiwum JednostkaZnaleziona RokPliku=15 OkresPliku=A",
             kVek + "Plik w formacie XML." + kStyczen},
            // One budget unit's files: the warnings where their conditions hold.
            {"R5A62601QV12345678900012.ZIP", "Rodzaj=3 Archiwum PlikQV " + gmina,
             kQv + "Plik ze sprawozdaniami" + kStyczen + " z VEK 1426012" + nGminy},
            {"R5A69999QV12345678900012.ZIP", "Rodzaj=3 Archiwum PlikQV " + obca,
             kQv + "Plik ze sprawozdaniami" + kStyczen + " z VEK 1499992" + kW1 + kW2},
            {"05A62601QV12345678900012.DBF", "Rodzaj=3 PlikQV " + gmina,
             kQv + "Plik uzupełniający dla spisu sprawozdań" + kStyczen + " z VEK 1426012" + nGminy},
            {"B5A62601QV12345678900012.ZIP", "Rodzaj=5 Archiwum PlikQV " + gmina,
             kQv + "Plik ze sprawozdaniami bilansowymi" + kStyczen + " z VEK 1426012" + nGminy},
            {"R5A6Z012QV12345678900012.ZIP", "Rodzaj=3 Archiwum PlikQV " + QString(zwiazek).remove("OkresZainicjowany"),
             kQv + "Plik ze sprawozdaniami" + kStyczen + " ze Związku VEK 1430057 012" + nZwiazku + kW2},
            {"R5AAB.ZIP", "Rodzaj=3 Archiwum PlikQV " + wykonawca, kQv + "Plik ze sprawozdaniami" + kStyczen + " od wykonawcy AB"},
            {"V5AAB.DBF", "Rodzaj=1 PlikQV " + wykonawca, kQv + "Plik z danymi kontrolnymi" + kStyczen + " dla wykonawcy AB"},
            {"V5A69999.DBF", "Rodzaj=1 PlikQV " + obca, kQv + "Plik z danymi kontrolnymi" + kStyczen + " dla VEK 1499992" + kW1 + kW2},
            {"V5A69999.DBF", "Rodzaj=1 PlikQV JednostkaZnaleziona " + obca,
             kQv + "Plik z danymi kontrolnymi" + kStyczen + " dla VEK 1499992" + kW2},
            {"V5A6Z012.DBF", "Rodzaj=1 PlikQV " + zwiazek,
             kQv + "Plik z danymi kontrolnymi" + kStyczen + " dla Związku VEK 1430057 012" + nZwiazku},
            {"H5AAB.DBF", "Rodzaj=2 PlikQV " + wykonawca, kQv + "Plik z listą VEK" + kStyczen + " dla wykonawcy AB"},
            {"PRB__123456789_A_15QV00012.ZIP", prbVek + "Archiwum PlikQV", kQv + "Plik ze sprawozdaniami PRB" + kStyczen + kW3},
            {"PRB_X123456789_A_15QV00012.DBF", prbVek + "Spis PlikQV JednostkaZnaleziona",
             kQv + "Plik ze spisem sprawozdań PRB" + kStyczen},
            {"PRBZE123456789_A_15QV00012.DBF", prbVek + "PlikQV JednostkaZnaleziona",
             kQv + "Plik ze sprawozdaniem o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń" + kStyczen},
            {"SPRAWOQV15AD12345678900012.XML", "Rodzaj=6 PlikQV Czastkowe JednostkaZnaleziona RokPliku=15 OkresPliku=A",
             kQv + "Plik zawiera sprawozdania cząstkowe\r\nPlik w formacie XML." + kStyczen},
            {"QV__2_1512345678900012.XML", "Rodzaj=6 PlikQV JednostkaZnaleziona RokPliku=15 OkresPliku=2",
             kQv + "Plik w formacie XML. - Rok 2015, II Kwartał"},
        };
        for (const Przypadek& c : przypadki) {
            TWczytywanyPlik p = Plik(QString::fromLatin1(c.nazwa), c.pola);
            // The old text must be replaced; a description that was appended to it would fail
            // every case.
            p.Opis = QStringLiteral("poprzedni");
            OpiszPlik(p, st.modul);
            QVERIFY2(p.Opis == c.opis, qPrintable(QStringLiteral("%1 %2:\n%3\n%4").arg(c.nazwa, c.pola, p.Opis, c.opis)));
        }
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the generated .moc has to be included at the
// end, or the meta-object would be missing when the program is linked.
TERAVO_TEST_MAIN(TestFileRecognition, Widgets);
#include "tst_file_recognition.moc"
