// The year rebuilt from the dictionary and the previous year's users' sub-positions.

#include "dmBilPozQV.h"
#include "PolaPozycji.h"

#include "core/data/FQutilsEdycja.h"
#include "core/data/FQutilsZapytania.h"
#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QDate>

namespace {

// Rebuilds a year's balance positions: the year is reset to the dictionary, then the previous
// year's users' sub-positions are copied in under their matching parents.
// ImportujZPoprzedniegoRoku asks first, widens the view to all units, opens both source queries
// and runs the reset and the copying in one transaction. For each old row PrzepiszPodpozycje looks
// up this year's parent and KopiujPodpozycje numbers and stores the copy. The reset has to come
// before the copying, as it removes the users' sub-positions in view.
const QString kPytanieImportu = QStringLiteral(
    "Przepisać pozycje bilansu z poprzedniego roku?\r\n\r\n(Zostaną wpisane aktualne pozycje słownika na\r\n ten rok i pozycje "
    "dopisane przez użytkownika w\r\n poprzednim roku.\r\n\r\n Ewentualne dotychczasowe pozycje bilansu\r\n zostaną przedtem usunięte!)");

} // namespace

// A lookup result of 0 means that no position of this year matches, and the row is then passed
// over before anything is written.
bool TdtmBilPozQV::PrzepiszPodpozycje(db::DataSet& wszystkie, db::DataSet& poprzednie)
{
    const int parent = ZnajdzPozycjeBilansuWRoku(&wszystkie, poprzednie.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger(), FRok, true);
    return parent != 0 && KopiujPodpozycje(poprzednie, parent);
}

bool TdtmBilPozQV::KopiujPodpozycje(db::DataSet& poprzednie, int parent)
{
    auto tekst = [&poprzednie](const char* pole) { return poprzednie.FieldByName(QString::fromLatin1(pole)).AsString().trimmed(); };
    const int idQv = poprzednie.FieldByName(QStringLiteral("ID_QV")).AsInteger();
    // Numbered after the parent of this year, in the previous year's order: the dictionary may
    // have renumbered the parent since.
    const int kolej = PodajKolejPodpozycji(parent, 0, FTypSpr, idQv, FOkres, FRok);
    // A parent already holding 99 of the unit's sub-positions takes no more: passed over.
    if (kolej <= 0)
        return false;
    // The copy is valid from the current period but keeps its old DKON, and WIDOCZNE and STATUS
    // are carried over, so a hidden sub-position stays hidden. NAZWA is taken untrimmed, unlike
    // the codes.
    WstawPodpozycje(idQv, tekst("TYP"), kolej, parent, poprzednie.FieldByName(QStringLiteral("NAZWA")).AsString(), tekst("WIDOCZNE"),
                    tekst("STATUS"), QStringLiteral("T"), DzienOkresuMemMain(true), poprzednie.FieldByName(QStringLiteral("DKON")).AsDate());
    return true;
}

bool TdtmBilPozQV::ImportujZPoprzedniegoRoku()
{
    if (PokazKomunikat(kPytanieImportu, 0x8 | 0x20 | 0x800) != mrTak)
        return false;
    if (FEdytor) {
        FEdytor->ZablokujEdycje(true);
        FEdytor->PokazWszystkiePozycje();
    } else {
        // Does by hand what the editor does in the other branch. The whole view is needed because
        // the reset removes only rows in view, and FIdQv 0 makes the synchronisation carry the
        // sub-positions of every unit.
        FWszystkieJednostki = true;
        FTylkoWspolne = false;
        FIdQv = 0;
    }
    PleaseWaitPokaz(true, 100, 0, 1);

    db::Connection* baza = Baza();
    db::SqlQuery poprzednie(baza);
    poprzednie.SetName(QStringLiteral("qrImportPoprzedni"));
    // The order matters: copies are numbered one after another, so reading by KOLEJ keeps the
    // previous year's sequence under each parent. ID_S_BILPOZ above 10000 picks the users' rows
    // alone.
    poprzednie.SetSQL(QStringLiteral("SELECT * FROM QVBILPOZ WHERE TYPSPR = :TYPSPR AND ROK = :ROK AND OKRES = '4' AND COALESCE(OKRES2, 0) = 0 "
                                     "AND ID_VEK = :ID_VEK AND ID_S_BILPOZ > :BILPOZ_NIE_SLOWNIK ORDER BY TYP, KOLEJ, ID_BILPOZ"));
    poprzednie.ParamByName(QStringLiteral("TYPSPR")).SetAsString(FTypSpr);
    poprzednie.ParamByName(QStringLiteral("ROK")).SetAsString(PoprzedniRok(FRok));
    poprzednie.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(FIdVek);
    poprzednie.ParamByName(QStringLiteral("BILPOZ_NIE_SLOWNIK")).SetAsInteger(BILPOZ_NIE_SLOWNIK);
    db::SqlQuery wszystkie(baza);
    wszystkie.SetName(QStringLiteral("qrImportWszystkie"));
    // Has no condition on ROK, since the parent lookup has to relate a row of the previous year to
    // one of this year.
    wszystkie.SetSQL(QStringLiteral("SELECT * FROM QVBILPOZ WHERE TYPSPR = :TYPSPR AND OKRES = '4' AND COALESCE(OKRES2, 0) = 0 "
                                    "AND ID_VEK = :ID_VEK ORDER BY ROK, TYP, KOLEJ, ID_BILPOZ"));
    wszystkie.ParamByName(QStringLiteral("TYPSPR")).SetAsString(FTypSpr);
    wszystkie.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(FIdVek);

    // Shared by the early exit and the normal end, so the queries are closed and the editor
    // unlocked after a failure too.
    auto koniec = [&] {
        poprzednie.Close();
        wszystkie.Close();
        if (FEdytor)
            FEdytor->ZablokujEdycje(false);
    };
    if (!::OtworzTabele(&poprzednie) || !::OtworzTabele(&wszystkie)) {
        PleaseWaitPokaz(false);
        koniec();
        return false;
    }

    bool wynik = false;
    try {
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        OtworzTabele();
        // One step for each row the reset walks and one for each row to copy: 40 assets, 35
        // liabilities and 12 old sub-positions give 87.
        PleaseWaitUstawMax(tblBilPozAktywa->RecordCount() + tblBilPozPasywa->RecordCount() + poprzednie.RecordCount());
        UstawJakWSlowniku();
        // The year now holds its dictionary positions only; their keys are read again.
        wszystkie.Close();
        wszystkie.Open();
        int pominiete = 0;
        for (poprzednie.First(); !poprzednie.Eof(); poprzednie.Next()) {
            // Counts rows without a parent this year and also those whose parent has no number
            // left for the unit.
            if (!PrzepiszPodpozycje(wszystkie, poprzednie))
                ++pominiete;
            PleaseWaitKrok();
        }
        // Committed before the closing message, so the transaction object does not wait for the
        // user's answer.
        transakcja.commit();
        PleaseWaitPokaz(false);
        OdswiezTabele();
        if (pominiete == 0)
            PokazKomunikat(QStringLiteral("Import został zakończony."), 0x4);
        else
            PokazKomunikat(QStringLiteral("Ilość pozycji dopisanych przez użytkownika w poprzednim roku,\r\npominiętych w trakcie importu "
                                          "(brak właściwej pozycji nadrzędnej): \r\n%1/%2")
                               .arg(pominiete)
                               .arg(poprzednie.RecordCount()),
                           0x4);
        wynik = true;
    } catch (...) {
        // The transaction object belongs to the try block and is already gone here, so the error
        // is shown after its end. The result stays false.
        PleaseWaitPokaz(false);
        ZglosBlad(QStringLiteral("TdtmBilPozQV.ImportujZPoprzedniegoRoku"), QStringLiteral("Import został zakończony z błędem."), true,
                  QString(), true);
    }
    koniec();
    return wynik;
}
