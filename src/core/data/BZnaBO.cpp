/*
 * Copies CURR of last year's report rows into PREV of the rows shown in a grid. The constructor
 * takes the unit and period from the current state and derives last year's dates;
 * ImportPoprzedniegoRoku then opens the old report and the position dictionary and walks the
 * grid's rows. For a row, ZnajdzPoprzedni moves the cursor of m_poprzedni onto the match, and the
 * loop reads CURR from wherever that cursor stands. The two queries therefore share their position
 * between the methods, and the order of the calls matters.
 */
#include "BZnaBO.h"

#include "FQutilsEdycja.h"
#include "core/ui/FQutilsKontrolki.h"
#include "FQutilsZapytania.h"
#include "core/services/Kwota.h"
#include "MemMain.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/Wyjatki.h"
#include "Zakladka.h"
#include "core/errors/ZglosBlad.h"
#include "dmMainQV.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>

namespace {

const QString kIdPozycji = QStringLiteral("ID_S_SPRPO");

// Null for a null grid, a grid without a model or a model of another type, because qobject_cast
// passes null on; the callers test the result.
db::DataSet* DataSetGrida(QTableView* grid)
{
    auto* model = grid ? qobject_cast<db::DataSetModel*>(grid->model()) : nullptr;
    return model ? model->dataSet() : nullptr;
}

QString Cudzyslow(const QString& tekst)
{
    return QLatin1Char('"') + tekst + QLatin1Char('"');
}

} // namespace

TBZnaBO::TBZnaBO(QTableView* grid, const QString& tabelaSprawozdania, db::Connection* baza)
    : m_grid(grid), m_tabela(tabelaSprawozdania)
{
    if (!DataSetGrida(grid))
        throw Exception(QStringLiteral("Siatka sprawozdania nie ma określonego źródła danych."));
    // The table name goes into the SQL text: only a plain name of the program's own tables.
    static const QRegularExpression nazwa(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nazwa.match(m_tabela).hasMatch())
        throw Exception(QStringLiteral("Niepoprawna nazwa tabeli sprawozdania: %1").arg(m_tabela));
    m_forma = grid->window();
    if (!baza && dtmMainQV)
        baza = dtmMainQV->DBi_QV();
    m_poprzedni = std::make_unique<db::SqlQuery>(baza);
    m_poprzedni->SetName(QStringLiteral("qrPoprzedniRok"));
    m_pozycje = std::make_unique<db::SqlQuery>(baza);
    m_pozycje->SetName(QStringLiteral("qrPozycje"));
    m_pozycje->SetSQL(QStringLiteral("SELECT * FROM S_SPRPOZ"));

    // Without an open, non-empty state the members keep their defaults: null ids, empty year and
    // period, invalid dates. The previous year is then not computed either.
    if (db::MemTable* stan = BiezacyMemMain(); stan && stan->Active() && !stan->IsEmpty()) {
        m_idVek = stan->FieldByName(QStringLiteral("ID_VEK")).Value();
        m_idQV = stan->FieldByName(QStringLiteral("ID_QV")).Value();
        m_rok = stan->FieldByName(QStringLiteral("ROK")).AsString();
        m_okres = stan->FieldByName(QStringLiteral("OKRES")).AsString();
        m_poczatek = stan->FieldByName(QStringLiteral("DPOCZ")).AsDate();
        m_koniec = stan->FieldByName(QStringLiteral("DKON")).AsDate();
    }
    if (!m_rok.isEmpty())
        m_poprzedniRok = PoprzedniRok(m_rok);
    m_poprzedniPoczatek = TenSamDzienRokWczesniej(m_poczatek);
    m_poprzedniKoniec = TenSamDzienRokWczesniej(m_koniec);
    // Remembered so that the destructor can give the focus back; the QPointer turns null if the
    // widget is deleted in the meantime.
    m_aktywna = QApplication::focusWidget();
}

TBZnaBO::~TBZnaBO()
{
    // An exception leaving a destructor would end the program, so a failure while closing is
    // reported here.
    try {
        m_poprzedni->Close();
        m_pozycje->Close();
        m_poprzedni.reset();
        m_pozycje.reset();
        EnableWszystkie(m_stanKontrolek);
        if (m_aktywna)
            UstawFokus(m_aktywna);
    } catch (...) {
        ZglosBlad(QStringLiteral("TBZnaBO.Destroy"), QStringLiteral("Błąd w trakcie zamykania importu."), false, QString(),
                  true);
    }
}

QString TBZnaBO::UjednolicNazwe(const QString& nazwa)
{
    // simplified() trims the ends and joins inner whitespace, so "  Zysk   netto " and "zysk
    // netto" both become "ZYSK NETTO" and compare as equal.
    return nazwa.simplified().toUpper();
}

void TBZnaBO::OdswiezPoImporcie(QTableView*) {}

QString TBZnaBO::SqlPoprzedniegoRoku() const
{
    // An identifier cannot be a bound parameter, hence the table name in the text, checked by the
    // constructor. The inner join drops rows whose IDSPRAW has no entry in QVSPRAWAKT.
    return QStringLiteral("SELECT B.* FROM %1 B JOIN QVSPRAWAKT A ON A.IDSPRAW = B.IDSPRAW "
                          "WHERE B.ROK = :ROK AND B.KWARTAL = :OKRES AND B.ID_VEK = :ID_VEK AND B.ID_QV = :ID_QV")
        .arg(m_tabela);
}

void TBZnaBO::ImportPoprzedniegoRoku()
{
    m_wiersze = DataSetGrida(m_grid);
    if (!m_wiersze)
        return;
    try {
        // A pending edit has to be settled before the loop moves the cursor; a result other than
        // psOK ends the import before the user is asked anything.
        if (PostX(m_wiersze) != psOK)
            return;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TBZnaBO.ImportPoprzedniegoRoku"));
        return;
    }
    const QString nazwaFormy = Cudzyslow(m_forma ? m_forma->windowTitle() : QString());
    if (PokazKomunikat(QStringLiteral("Przepisać ") + nazwaFormy + QStringLiteral(" z poprzedniego roku?"), 0x828) != mrTak)
        return;

    // Editing a row may give it a new bookmark: the keeper finds it again by its IDD.
    std::unique_ptr<TZakladka> zakladka;
    // Balanced by EnableControls at the end of the method: there must be no return between the
    // two, or the grid would stay cut off from its data.
    m_wiersze->DisableControls();
    try {
        if (m_forma)
            m_stanKontrolek = DisableWszystkie(m_forma);
        // Only the year is last year's; the period and both ids are those of the current state.
        if (OtworzZapytanie(m_poprzedni.get(), QStringList{"ROK", "OKRES", "ID_VEK", "ID_QV"},
                            QVariantList{m_poprzedniRok, m_okres, m_idVek, m_idQV}, QVariant(), QVariant(),
                            SqlPoprzedniegoRoku())) {
            if (m_poprzedni->IsEmpty()) {
                PokazKomunikat(QStringLiteral("Nie znaleziono sprawozdania ") + nazwaFormy + QStringLiteral(" w poprzednim roku."),
                               0x11);
            } else if (OtworzZapytanie(m_pozycje.get(), QVariant(), QVariant(), QVariant(), QVariant())) {
                zakladka = std::make_unique<TZakladka>(m_wiersze, true, QStringLiteral("IDD"));
                // Counts the rows left without a copied value, whether no match was found or the
                // write failed.
                int braki = 0;
                const int wszystkie = m_wiersze->RecordCount();
                for (m_wiersze->First(); !m_wiersze->Eof(); m_wiersze->Next()) {
                    bool przepisano = false;
                    if (ZnajdzPoprzedni()) {
                        try {
                            m_wiersze->Edit();
                            const Kwota kwota = Kwota::ZLiczby(m_poprzedni->FieldByName(QStringLiteral("CURR")).AsFloat());
                            m_wiersze->FieldByName(QStringLiteral("PREV")).SetAsFloat(kwota.NaDouble());
                            m_wiersze->Post();
                            przepisano = true;
                        } catch (...) {
                            // A failed Edit or Post may leave the row in edit state; cancelling it
                            // lets the loop move on, and the row counts among braki.
                            if (m_wiersze->State() != db::DataSetState::Browse)
                                m_wiersze->Cancel();
                        }
                    }
                    if (!przepisano)
                        ++braki;
                }
                zakladka->Przywroc();
                m_poprzedni->Close();
                QString tekst = QStringLiteral("Import został zakończony.");
                if (braki > 0)
                    tekst += QStringLiteral("\r\nIlość pozycji w bieżącym roku nie znalezionych w poprzednim roku: %1 / %2")
                                 .arg(braki)
                                 .arg(wszystkie);
                PokazKomunikat(tekst, 0x14);
            }
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TBZnaBO.ImportPoprzedniegoRoku"), QStringLiteral("Import został zakończony z błędem."),
                  false, QString(), true);
    }
    // Whatever happened: the rows re-read, the other grids too, the row of before current again.
    try {
        // An exception may have left a row in edit, so it is cancelled before the re-read. A
        // failure here is ignored so that the controls below are still enabled.
        if (m_wiersze->State() != db::DataSetState::Browse)
            m_wiersze->Cancel();
        m_wiersze->Refresh();
    } catch (...) {
    }
    try {
        OdswiezPoImporcie(m_grid);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TBZnaBO.ImportPoprzedniegoRoku"));
    }
    // The re-read may have moved the cursor again, so the row is restored a second time. The
    // keeper is null when the import ended before reaching the rows.
    if (zakladka)
        zakladka->Przywroc();
    zakladka.reset();
    m_wiersze->EnableControls();
    EnableWszystkie(m_stanKontrolek);
}

bool TBZnaBO::WaznaWPoprzednimRoku() const
{
    // Tests whether two date ranges overlap, with an empty bound taken as open. For a previous
    // period from 1 January to 31 March 2023, a position starting on 1 January 2024 fails the
    // first condition, while one that ended on 15 February 2023 passes both. It reads the row on
    // which m_pozycje stands, so a successful Locate must come first.
    const db::Field& od = m_pozycje->FieldByName(QStringLiteral("DPOCZ"));
    const db::Field& doDnia = m_pozycje->FieldByName(QStringLiteral("DKON"));
    return (od.IsNull() || od.AsDate() <= m_poprzedniKoniec) && (doDnia.IsNull() || doDnia.AsDate() >= m_poprzedniPoczatek);
}

bool TBZnaBO::ZnajdzPoNazwie(int idPozycji)
{
    const QString nazwa = UjednolicNazwe(m_wiersze->FieldByName(QStringLiteral("NAZWA")).AsString());
    db::Bookmark znaleziony;
    int ile = 0;
    // The scan ends at the second match, since the outcome is already decided. The position number
    // must agree as well as the normalised name.
    for (m_poprzedni->First(); !m_poprzedni->Eof() && ile < 2; m_poprzedni->Next())
        if (m_poprzedni->FieldByName(kIdPozycji).AsInteger() == idPozycji &&
            UjednolicNazwe(m_poprzedni->FieldByName(QStringLiteral("NAZWA")).AsString()) == nazwa) {
            znaleziony = m_poprzedni->GetBookmark();
            ++ile;
        }
    // Two rows of the same name are ambiguous: neither is taken.
    if (ile != 1)
        return false;
    // The scan has moved past the match, so the cursor is put back on it for the caller to read
    // CURR.
    m_poprzedni->GotoBookmark(znaleziony);
    return true;
}

bool TBZnaBO::ZnajdzPoprzedni()
{
    const int p = m_wiersze->FieldByName(kIdPozycji).AsInteger();
    // A row without a positive position number is not looked up in the dictionary; its name
    // decides.
    if (p <= 0)
        return ZnajdzPoNazwie(p);
    if (!m_pozycje->Locate(kIdPozycji, p))
        return false;
    // A position new this year names through ZASTAP the one it replaced; a chain that comes back
    // to a position already seen has no end and counts as a miss.
    QSet<int> odwiedzone{p};
    // Each turn moves m_pozycje one step back along the chain. If position 50 is valid only from
    // this year and its ZASTAP is 40, the dictionary moves to 40; if 40 was valid last year, the
    // loop ends there. If 40 was not valid and named 50 again, the set would already hold 50 and
    // the search would fail.
    while (!WaznaWPoprzednimRoku()) {
        const db::Field& zastap = m_pozycje->FieldByName(QStringLiteral("ZASTAP"));
        const int nastepna = zastap.IsNull() ? 0 : zastap.AsInteger();
        if (nastepna <= 0 || odwiedzone.contains(nastepna) || !m_pozycje->Locate(kIdPozycji, nastepna))
            return false;
        odwiedzone.insert(nastepna);
    }
    // The number comes from the dictionary row reached by the loop, which may differ from p.
    return m_poprzedni->Locate(kIdPozycji, m_pozycje->FieldByName(kIdPozycji).Value());
}

void TBZnaBO_QVFJ::OdswiezPoImporcie(QTableView*)
{
    if (!Forma())
        return;
    // The grids are looked up by object name, so renaming one in the form silently ends its
    // refresh. A missing grid or a closed data set is skipped.
    for (const char* nazwa : {"GridFJZ", "GridFJZI", "GridFJS"})
        if (auto* grid = Forma()->findChild<QTableView*>(QString::fromLatin1(nazwa)))
            if (db::DataSet* ds = DataSetGrida(grid); ds && ds->Active())
                ds->Refresh();
}
