// The carry-over of a unit's balance sheet from the previous year: the previous year's closing
// amounts of the same unit become the opening amounts of the sheet in the grids, position by
// position, with the positions' remarks. Only the previous year's current sheet is read.

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsEdycja.h"
#include "core/data/FQutilsZapytania.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

namespace {

// The rows of the previous year's current unit sheet (its current-version row of the year's
// last period), or of the newest version of the slice's copy.
const QString kPoprzedniBilans = QStringLiteral(
    "select * from %TBL_BILANS where ID_VEK = :ID_VEK and ID_QV = :ID_QV and ROK = :ROK and KWARTAL = :KWARTAL "
    "and IDSPRAW = (select A.IDSPRAW from QVSPRAWAKT A where A.ID_VEK = :ID_VEK and A.ID_QV = :ID_QV and A.ROK = :ROK "
    "and A.OKRES = :KWARTAL and A.OKRES2 = :OKRES2 and A.TYPSPR = 'BILJ' and A.WERSJA > -1)");
// Two nested maxima pick one sheet: first the highest WERSJA, then the highest IDSPRAW within it.
// With rows (version 1, IDSPRAW 10), (2, 11) and (2, 12), the amounts of IDSPRAW 12 are read.
const QString kPoprzedniBilansBufora = QStringLiteral(
    "select * from %TBL_BILANS where BUF_ID = :BUF_ID and ID_VEK = :ID_VEK and ID_QV = :ID_QV and ROK = :ROK "
    "and KWARTAL = :KWARTAL and IDSPRAW = (select max(S.IDSPRAW) from BUF_QVSPRAWOZD S where S.BUF_ID = :BUF_ID "
    "and S.ID_VEK = :ID_VEK and S.ID_QV = :ID_QV and S.ROK = :ROK and S.OKRES = :KWARTAL and S.TYPSPR = 'BILJ' "
    "and S.WERSJA = (select max(W.WERSJA) from BUF_QVSPRAWOZD W where W.BUF_ID = :BUF_ID and W.ID_VEK = :ID_VEK "
    "and W.ID_QV = :ID_QV and W.ROK = :ROK and W.OKRES = :KWARTAL and W.TYPSPR = 'BILJ'))");
// There is no condition on the year here, so the set can hold positions of several years; the year
// is passed separately to ZnajdzPozycjeBilansuWRoku. Positions with ID_QV = 0 are read together
// with the unit's own.
const QString kPozycje = QStringLiteral(
    "select * from QVBILPOZ where ID_VEK = :ID_VEK and (ID_QV = 0 or ID_QV = :ID_QV) and TYPSPR = :TYPSPR "
    "and OKRES = :OKRES and OKRES2 = :OKRES2");
const QString kPozycjeBufora = QStringLiteral(
    "select * from BUF_QVBILPOZ where BUF_ID = :BUF_ID and ID_VEK = :ID_VEK and (ID_QV = 0 or ID_QV = :ID_QV) "
    "and TYPSPR = :TYPSPR and OKRES = :OKRES and OKRES2 = :OKRES2");

} // namespace

// Opens one of the import's queries, choosing the buffer text when the module works in buffer
// mode. Exceptions end here and become false, so callers test the result instead of catching. An
// empty rok means the year of the main record.
bool TFrmInpBilJQV::OtworzZapytanieBilansu(db::SqlQuery& zapytanie, const QString& sql, const QString& rok, const QString& sqlBufora)
{
    try {
        const bool bufor = ModulBil && ModulBil->TrybBufora;
        const QString tekst = bufor ? sqlBufora : sql;
        // An empty text keeps the SQL the query already has.
        if (!tekst.isEmpty())
            zapytanie.SetSQL(tekst);
        if (!zapytanie.Active()) {
            // One map serves every text passed in: a name the current SQL lacks is skipped by the
            // FindParam test. The position queries, for instance, have no ROK, and the
            // previous-year queries have no OKRES.
            const QVariantMap wartosci{{"BUF_ID", bufor ? ModulBil->IdBufora : 0},
                                       {"TYPSPR", TypSpr},
                                       {"ID_VEK", sprawqv::PoleMemMain("ID_VEK")},
                                       {"ID_QV", sprawqv::PoleMemMain("ID_QV")},
                                       {"ROK", rok.isEmpty() ? sprawqv::PoleMemMain("ROK").toString() : rok},
                                       {"KWARTAL", QStringLiteral("4")},
                                       {"OKRES", QStringLiteral("4")},
                                       {"OKRES2", 0}};
            for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
                if (db::Param* p = zapytanie.FindParam(it.key()))
                    p->SetValue(it.value());
            // The table comes from the program's two names only, never from a value.
            if (db::Macro* m = zapytanie.FindMacro(QStringLiteral("TBL_BILANS")))
                m->SetValue(bufor ? QStringLiteral("BUF_QVBILJ") : QStringLiteral("QVBILJ"));
            return OtworzTabele(&zapytanie);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Writes one previous-year row into the grid table. pozycje must already stand on the matching
// current-year position, because TYP and ID_BILPOZ are read from its current row; the caller
// ensures this by calling ZnajdzPozycjeBilansuWRoku first. Returns false when the grid has no such
// position.
bool TFrmInpBilJQV::PrzepiszRekordZPoprzedniegoRoku(db::SqlQuery& poprzedni, db::SqlQuery& pozycje)
{
    // TYP "A" goes to assets; any other value goes to liabilities.
    db::MemTable* cel = pozycje.FieldByName(QStringLiteral("TYP")).AsString() == QLatin1String("A") ? mtbAktywa : mtbPasywa;
    if (!cel->Locate(QStringLiteral("ID_BILPOZ"), pozycje.FieldByName(QStringLiteral("ID_BILPOZ")).Value()))
        return false;
    cel->Edit();
    // The old closing amount becomes the opening one: SKON 1500.00 last year gives SPOCZ 1500.00
    // and SKON 0 now. A null closing amount is carried over as 0.0, so SPOCZ does not end up null.
    cel->FieldByName(QStringLiteral("SPOCZ")).SetValue(poprzedni.FieldByName(QStringLiteral("SKON")).IsNull()
                                                           ? QVariant(0.0)
                                                           : poprzedni.FieldByName(QStringLiteral("SKON")).Value());
    cel->FieldByName(QStringLiteral("SKON")).SetAsFloat(0);
    const QString uwagi = poprzedni.FieldByName(QStringLiteral("UWAGI")).AsString();
    cel->FieldByName(QStringLiteral("UWAGI")).SetAsString(uwagi);
    // JESTU must follow UWAGI: "U" for a remark with visible text, empty for one that is blank or
    // only spaces. The remark is replaced even when the previous year had none.
    cel->FieldByName(QStringLiteral("JESTU")).SetAsString(uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
    // The amounts come as they were stored: the sign rule of typing does not apply.
    const auto przed = cel->BeforePost;
    // The handler is detached just for this Post and put back on both paths; otherwise later
    // typing in the grid would go without it.
    cel->BeforePost = nullptr;
    try {
        cel->Post();
    } catch (...) {
        cel->BeforePost = przed;
        throw;
    }
    cel->BeforePost = przed;
    return true;
}

// Asks for confirmation, opens both queries, then walks the previous year's rows and matches each
// to a current-year position. Returns true once the walk finishes, even if some rows found no
// match; refusal, a failed opening, an empty previous year or an exception give false.
bool TFrmInpBilJQV::ImportPoprzedniegoRoku()
{
    if (PokazKomunikat(QStringLiteral("Przepisać stan końcowy bilansu z poprzedniego roku\r\nw stan początkowy bilansu z bieżącego roku?"),
                       0x8 | 0x20 | 0x800) != mrTak)
        return false;
    const QString rok = sprawqv::PoleMemMain("ROK").toString();
    const QString poprzedniRok = PoprzedniRok(rok);
    db::SqlQuery poprzedni(ModulBil->BazaSprawozdan());
    db::SqlQuery pozycje(ModulBil->BazaSprawozdan());
    // Only the first query gets the previous year; the positions are opened with an empty year.
    if (!OtworzZapytanieBilansu(poprzedni, kPoprzedniBilans, poprzedniRok, kPoprzedniBilansBufora) ||
        !OtworzZapytanieBilansu(pozycje, kPozycje, QString(), kPozycjeBufora))
        return false;
    if (poprzedni.IsEmpty()) {
        PokazKomunikat(QStringLiteral("Nie znaleziono sprawozdania \"Bilans jednostkowy\" w poprzednim roku."), 0x4);
        return false;
    }
    const int ile = poprzedni.RecordCount();
    int nieZnalezione = 0;
    bool wynik = true;
    // The copying moves the cursors of both grid tables through Locate, so the user's places are
    // remembered here and restored after the loop.
    const db::Bookmark bA = mtbAktywa->GetBookmark(), bP = mtbPasywa->GetBookmark();
    PleaseWaitPokaz(true, ile, 1);
    setEnabled(false);
    // The flag stays false while the program itself moves between rows and posts them, and is set
    // to true again after the bookmarks are restored.
    m_blokadaWierszy = false;
    try {
        for (poprzedni.First(); !poprzedni.Eof(); poprzedni.Next()) {
            PleaseWaitKrok();
            const int idPoprzedni = poprzedni.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger();
            bool przepisany = false;
            try {
                // The order matters: the search positions pozycje, and the copy reads from it. A
                // search result of zero or less skips the copy, and the row counts as not found.
                przepisany = ZnajdzPozycjeBilansuWRoku(&pozycje, idPoprzedni, rok, false) > 0 &&
                             PrzepiszRekordZPoprzedniegoRoku(poprzedni, pozycje);
            } catch (...) {
                // The first failing row is reported here and rethrown, which ends the loop. The
                // outer catch turns it into wynik = false, so the progress window, the enabled
                // state and the cursors are still put back.
                ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie przepisywania pozycji bilansu."),
                                   QStringLiteral("InpBilJQV.PrzepiszRekordZPoprzedniegoRoku"), true);
                throw;
            }
            if (!przepisany)
                ++nieZnalezione;
        }
    } catch (...) {
        wynik = false;
    }
    PleaseWaitPokaz(false);
    setEnabled(true);
    // A bookmark is followed only if the table still accepts it.
    if (mtbAktywa->BookmarkValid(bA))
        mtbAktywa->GotoBookmark(bA);
    if (mtbPasywa->BookmarkValid(bP))
        mtbPasywa->GotoBookmark(bP);
    m_blokadaWierszy = true;
    if (!wynik) {
        ZglosBladKomunikat(QStringLiteral("InpBilJQV.ImportPoprzedniegoRoku"), QStringLiteral("Import został zakończony z błędem."));
        return false;
    }
    // Reached only after a completed loop, so a failed import does not set the flag here.
    m_zmienionoWiersz = true;
    if (Dokladnosc() == 1 || Dokladnosc() == 2)
        WypelnijZaokraglone(Dokladnosc());
    QString tekst = QStringLiteral("Import został zakończony.");
    // The count is shown against the number of previous-year rows: 3 unmatched out of 120 reads "3
    // / 120".
    if (nieZnalezione > 0)
        tekst += QStringLiteral("\r\nIlość pozycji w poprzednim roku nie znalezionych w bieżącym roku: %1 / %2\r\n"
                                "(Wykonanie importu \"Pozycji bilansu\" z poprzedniego roku może zmniejszyć ilość nie znalezionych "
                                "pozycji)")
                     .arg(nieZnalezione)
                     .arg(ile);
    PokazKomunikat(tekst, 0x4, QStringLiteral("INFORMACJA"));
    return true;
}
