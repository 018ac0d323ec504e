/*
 * Builds and changes the one-row table that holds the current period and units, and prepares the
 * period data sets for display. UtworzMemMain must come first, as the setters edit the row it
 * leaves behind. The setters go through Zapisz, which posts each group of changes at once, so
 * readers get a complete set of values. At the start UstawOkresPoczatkowy picks the year and
 * period and hands the period row to UstawOkresZWiersza. One registered pointer, shared through
 * BiezacyMemMain, gives other code access to the table.
 */
#include "MemMain.h"

#include "core/services/BramkiOkresow.h"
#include "core/services/Okresy.h"
#include "core/services/TypySprawozdan.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDateTime>

#include <array>

namespace {

// Returns a reference so that UstawBiezacyMemMain can replace the pointer. The table is not owned
// here: its owner has to register nullptr before destroying it.
db::MemTable*& Biezacy()
{
    static db::MemTable* memMain = nullptr;
    return memMain;
}

// Every change of the one row is saved at once: the lists and gates read the saved values.
template <typename Zmiana>
void Zapisz(db::MemTable& memMain, Zmiana zmiana)
{
    // A row already being edited is not put into edit again, and its pending changes are saved
    // together with the new ones. The change must not call Zapisz itself, because the inner Post
    // would end the edit the outer one still needs.
    if (memMain.State() == db::DataSetState::Browse)
        memMain.Edit();
    zmiana();
    memMain.Post();
}

// zPola names the source column when it differs from the target; without it one name serves both.
void Kopiuj(db::MemTable& cel, const db::DataSet& zrodlo, const char* pole, const char* zPola = nullptr)
{
    cel.FieldByName(QString::fromLatin1(pole)).SetValue(zrodlo.FieldByName(QString::fromLatin1(zPola ? zPola : pole)).Value());
}

} // namespace

void UtworzMemMain(db::MemTable& memMain)
{
    using db::FieldType;
    // Closing and clearing the fields first lets the table be built anew if it was in use before.
    memMain.Close();
    memMain.ClearFields();
    memMain.AddField(QStringLiteral("ROK"), FieldType::String, 2);
    memMain.AddField(QStringLiteral("OKRES"), FieldType::String, 1);
    memMain.AddField(QStringLiteral("Okres2"), FieldType::Integer);
    memMain.AddField(QStringLiteral("DPOCZ"), FieldType::Date);
    memMain.AddField(QStringLiteral("DKON"), FieldType::Date);
    memMain.AddField(QStringLiteral("ID_VEK"), FieldType::Integer);
    memMain.AddField(QStringLiteral("ID_QV"), FieldType::Integer);
    memMain.AddField(QStringLiteral("TYPVEK"), FieldType::String, 1);
    for (const char* kod : {"WK", "PK", "GK"})
        memMain.AddField(QString::fromLatin1(kod), FieldType::String, 2);
    memMain.AddField(QStringLiteral("GT"), FieldType::String, 1);
    memMain.AddField(QStringLiteral("PT"), FieldType::String, 1);
    memMain.AddField(QStringLiteral("REGON"), FieldType::String, 9);
    memMain.AddField(QStringLiteral("RIO"), FieldType::String, 2);
    memMain.AddField(QStringLiteral("ZWK"), FieldType::String, 4);
    memMain.AddField(QStringLiteral("NAZWA"), FieldType::String, 252);
    for (const char* nazwa : {"Gmina", "Powiat", "Wojewodztwo"})
        memMain.AddField(QString::fromLatin1(nazwa), FieldType::String, 40);
    memMain.AddField(QStringLiteral("TblTypNgmL"), FieldType::String, 10);
    memMain.AddField(QStringLiteral("RioW"), FieldType::String, 40);
    memMain.AddField(QStringLiteral("OkresOkres2"), FieldType::String, 4);
    memMain.AddCalculatedField(QStringLiteral("OkresNazwa"), FieldType::String, 40);
    memMain.AddField(QStringLiteral("REGON_2"), FieldType::String, 5);
    memMain.SetName(QStringLiteral("MemMain"));
    memMain.OnCalcFields = [](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("OkresNazwa")).SetAsString(NazwaOkresuMemMain(ds.FieldByName(QStringLiteral("OKRES")).AsString()));
    };
    memMain.CreateTable();
    // The empty row is saved here so that every later change is an edit of it and the table keeps
    // exactly one row.
    memMain.Append();
    memMain.Post();
}

// The gate is set and removed together with the table, so it is in place only while there is a
// current state to judge by.
void UstawBiezacyMemMain(db::MemTable* memMain)
{
    Biezacy() = memMain;
    if (memMain)
        UstawBramkePostac2008([](const QString& typ) { return CzyPostac2008(typ); });
    else
        UstawBramkePostac2008({});
}

db::MemTable* BiezacyMemMain() { return Biezacy(); }

QString NazwaOkresuMemMain(const QString& kod)
{
    static const std::array<const char16_t*, 4> kwartaly{u"I kwartał", u"II kwartał", u"III kwartał", u"IV kwartał"};
    static const std::array<const char16_t*, 12> miesiace{u"Styczeń", u"Luty",     u"Marzec",   u"Kwiecień",
                                                          u"Maj",     u"Czerwiec", u"Lipiec",   u"Sierpień",
                                                          u"Wrzesień", u"Październik", u"Listopad", u"Grudzień"};
    // Also guards front() below, which needs a non-empty text.
    if (kod.size() != 1)
        return {};
    // The code's distance from the first of its range is the index: "3" gives 2, "III kwartał",
    // and "C" gives 2, "Marzec". Small letters are outside both ranges and give an empty text.
    const QChar c = kod.front();
    if (c >= u'1' && c <= u'4')
        return QString::fromUtf16(kwartaly[c.unicode() - u'1']);
    if (c >= u'A' && c <= u'L')
        return QString::fromUtf16(miesiace[c.unicode() - u'A']);
    return {};
}

QString OkresTekstOkresuD(const QString& okres, int okres2)
{
    static const std::array<const char16_t*, 12> miesiace{u"styczeń", u"luty",     u"marzec",   u"kwiecień",
                                                          u"maj",     u"czerwiec", u"lipiec",   u"sierpień",
                                                          u"wrzesień", u"październik", u"listopad", u"grudzień"};
    if (okres.size() != 1 || okres.front() < u'1' || okres.front() > u'4')
        return {};
    // Quarter digit to 0-3, so that kwartal * 3 is the quarter's first month. Example: okres "2"
    // with okres2 -100 gives 1 * 3 + 1 = 4, "maj"; with 0 it gives "kwart. 2".
    const int kwartal = okres.front().unicode() - u'1';
    switch (okres2) {
    case -200: return QString::fromUtf16(miesiace[kwartal * 3]);
    case -100: return QString::fromUtf16(miesiace[kwartal * 3 + 1]);
    case -50: return QString::fromUtf16(miesiace[kwartal * 3 + 2]);
    case 0: return QStringLiteral("kwart. ") + okres;
    default: return {};
    }
}

// Code, sub-period and dates are saved in one step, so no reader meets a new code with old dates.
// ROK is not written here; the caller sets it.
void UstawOkresZWiersza(db::MemTable& memMain, const db::DataSet& okresD)
{
    const QString kod = PolaczKodOkresu(okresD.FieldByName(QStringLiteral("OKRES")).AsString(),
                                        okresD.FieldByName(QStringLiteral("OKRES2")).AsInteger());
    Zapisz(memMain, [&] {
        memMain.FieldByName(QStringLiteral("OKRES")).SetAsString(kod);
        // Worked out from the joined code instead of being copied from the row, so it follows the
        // OKRES stored just above.
        memMain.FieldByName(QStringLiteral("Okres2")).SetAsInteger(Okres2DlaKodu(kod));
        Kopiuj(memMain, okresD, "OkresOkres2", "OPZAM");
        Kopiuj(memMain, okresD, "DPOCZ");
        Kopiuj(memMain, okresD, "DKON");
    });
}

// The register's REGON is left out on purpose of the field: MemMain's REGON belongs to the budget
// unit and is written by UstawJednostkeZListy. Some names differ from the query's columns in case,
// such as Wojewodztwo, so the field lookup has to ignore case.
void KopiujWierszRejestru(db::MemTable& memMain, const db::DataSet& vekObs)
{
    Zapisz(memMain, [&] {
        Kopiuj(memMain, vekObs, "Okres2", "OKRES2");
        for (const char* pole : {"ID_VEK", "WK", "PK", "GK", "GT", "PT", "ZWK", "NAZWA", "TYPVEK", "Wojewodztwo", "Powiat", "Gmina"})
            Kopiuj(memMain, vekObs, pole);
        Kopiuj(memMain, vekObs, "TblTypNgmL");
    });
}

// The three fields change together, so a REGON never remains beside another unit's ID_QV.
void UstawJednostkeZListy(db::MemTable& memMain, const db::DataSet& qvObs)
{
    // An empty list leaves no current unit.
    Zapisz(memMain, [&] {
        for (const char* pole : {"ID_QV", "REGON", "REGON_2"}) {
            if (qvObs.IsEmpty())
                memMain.FieldByName(QString::fromLatin1(pole)).Clear();
            else
                Kopiuj(memMain, qvObs, pole);
        }
    });
}

// False is returned before anything is written, so MemMain then keeps what it had, RioW included.
bool UstawOkresPoczatkowy(db::Connection* baza, db::MemTable& memMain)
{
    // Only the period rows marked for this program count.
    db::SqlQuery lata(baza);
    lata.SetSQL(QStringLiteral("SELECT DISTINCT Rok FROM OKRESD WHERE OpOtw LIKE '%B%' ORDER BY Rok"));
    lata.Open();
    if (lata.IsEmpty())
        return false;
    lata.Last();
    const QString rok = lata.FieldByName(QStringLiteral("Rok")).AsString();
    Zapisz(memMain, [&] { memMain.FieldByName(QStringLiteral("ROK")).SetAsString(rok); });

    db::SqlQuery okresy(baza);
    // The sub-periods sort as -200, -100, -50, 0, so Last lands on the quarter row when there is
    // one and otherwise on its latest month. The mark condition repeats that of the year query, so
    // the chosen year has a row here.
    okresy.SetSQL(QStringLiteral("SELECT Okres, Okres2, OpZam, DPOCZ, DKON FROM OKRESD WHERE Rok = :ROK AND OpOtw LIKE '%B%' "
                                 "ORDER BY Okres, Okres2"));
    okresy.ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    okresy.Open();
    okresy.Last();
    UstawOkresZWiersza(memMain, okresy);

    db::SqlQuery params(baza);
    params.SetSQL(QStringLiteral("SELECT RIOw FROM PARAMS"));
    params.Open();
    // An empty PARAMS is no failure; RioW is just left empty.
    const QString rioW = params.IsEmpty() ? QString() : params.FieldByName(QStringLiteral("RIOw")).AsString();
    Zapisz(memMain, [&] { memMain.FieldByName(QStringLiteral("RioW")).SetAsString(rioW); });
    return true;
}

// Replaces any value already in TStamp with the local time of the save.
void OkresBeforePost(db::DataSet& okres)
{
    okres.FieldByName(QStringLiteral("TStamp")).SetAsDateTime(QDateTime::currentDateTime());
}

// Each kind gets only the columns and handlers it needs, hence the early returns. The handlers
// outlive this call, so they capture the names and the kind by value.
void PrzygotujOkresy(db::DataSet& okresy, RodzajOkresow rodzaj)
{
    using db::FieldType;
    const QString rokFull = QStringLiteral("RokFull");
    const QString okresTekst = QStringLiteral("OkresTekst");
    if (rodzaj == RodzajOkresow::rxqrROK) {
        okresy.AddCalculatedField(rokFull, FieldType::Integer);
        okresy.OnCalcFields = [rokFull](db::DataSet& ds) {
            // The stored year counts from 2000: 7 becomes 2007.
            ds.FieldByName(rokFull).SetAsInteger(ds.FieldByName(QStringLiteral("Rok")).AsInteger() + 2000);
        };
        return;
    }
    if (rodzaj != RodzajOkresow::rxqrOkresD)
        okresy.AddCalculatedField(rokFull, FieldType::String, 4);
    okresy.AddCalculatedField(okresTekst, FieldType::String, 40);
    okresy.OnCalcFields = [rodzaj, rokFull, okresTekst](db::DataSet& ds) {
        const QString okres = ds.FieldByName(QStringLiteral("Okres")).AsString();
        if (rodzaj != RodzajOkresow::rxqrOkresD)
            ds.FieldByName(rokFull).SetAsString(PelnyRok(ds.FieldByName(QStringLiteral("Rok")).AsString()));
        // In tblOkres the one-character code alone names a quarter or a month; the other kinds
        // keep a quarter digit and need Okres2 to tell the month.
        ds.FieldByName(okresTekst).SetAsString(rodzaj == RodzajOkresow::tblOkres
                                                   ? NazwaOkresuMemMain(okres)
                                                   : OkresTekstOkresuD(okres, ds.FieldByName(QStringLiteral("Okres2")).AsInteger()));
    };
    okresy.AfterOpen = [okresTekst](db::DataSet& ds) { ds.FieldByName(okresTekst).SetDisplayLabel(QStringLiteral("Okres spraw.")); };
    // The period list takes no save stamp and no filter; its rows are only shown with their text.
    if (rodzaj == RodzajOkresow::rxqrOkresD)
        return;
    okresy.BeforePost = OkresBeforePost;
    if (rodzaj == RodzajOkresow::tblOkresD) {
        // The same mark as in the queries of UstawOkresPoczatkowy, so the table shows the rows
        // from which the starting period is chosen.
        okresy.SetOnFilterRecord(
            [](db::DataSet& ds) { return ds.FieldByName(QStringLiteral("OpOtw")).AsString().contains(u'B'); });
        okresy.SetFiltered(true);
    }
}
