/*
 * Builds tab-separated text from the rows of a report grid and hands it to the Windows clipboard.
 * The base class collects the text cell by cell; the derived class binds it to a grid, freezes the
 * data set in its constructor and puts the record and the controls back in its destructor. In
 * between, a copy method writes a heading line, walks the data set from First to Eof and sends the
 * text once at the end. The grid decides which amounts are copied, but the values come from the
 * data set. The collected text is not cleared after sending, so one object serves one copy.
 */
#include "DoSchowka.h"

#include "MemMain.h"
#include "core/ui/PokazKomunikat.h"
#include "core/services/TekstyKwoty.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/win/Clipboard.h"

#include <QTableView>

namespace {

const QString kTab = QStringLiteral("\t");
const QString kKoniecLinii = QStringLiteral("\n");

} // namespace

void TDoSchowka::DodajTekst(const QString& tekst)
{
    m_tekst += tekst;
}

void TDoSchowka::KoniecWiersza()
{
    m_tekst = DopiszKoncowke(m_tekst, kKoniecLinii);
}

void TDoSchowka::NastepnaKomorka()
{
    m_tekst += kTab;
}

void TDoSchowka::WyslijDoSchowka()
{
    win::Clipboard::setText(m_tekst);
    PokazKomunikat(m_komunikat, 0x14);
}

TDoSchowkaDW::TDoSchowkaDW(QTableView* grid) : m_grid(grid)
{
    // A null grid and a grid with another kind of model both end with a null data set, and so
    // share the error branch below.
    auto* model = grid ? qobject_cast<db::DataSetModel*>(grid->model()) : nullptr;
    m_dataSet = model ? model->dataSet() : nullptr;
    if (!m_dataSet) {
        const QString tekst = QStringLiteral("\"Siatka danych\" nie ma określonego źródła danych.");
        ZglosBladKomunikat(QStringLiteral("TDoSchowkaDW.Create"), tekst);
        RaiseAbort(tekst);
    }
    m_memMain = BiezacyMemMain();
    m_kursor.UstawKlepsydre();
    // With no rows or no IDD field m_idd stays null, and the destructor then leaves the record
    // where the copying ended.
    if (m_dataSet->Active() && !m_dataSet->IsEmpty())
        if (db::Field* idd = m_dataSet->FindField(QStringLiteral("IDD")))
            m_idd = idd->Value();
    // This is the last step because the destructor does not run when a constructor throws:
    // controls disabled any earlier could stay disabled for good.
    m_dataSet->DisableControls();
}

TDoSchowkaDW::~TDoSchowkaDW()
{
    if (!m_dataSet)
        return;
    // An exception leaving a destructor would end the program, and it would also skip
    // EnableControls. The search comes before the controls are enabled, so the grid wakes up on
    // the original row and not at the end of the data.
    try {
        if (!m_idd.isNull())
            m_dataSet->Locate(QStringLiteral("IDD"), m_idd);
    } catch (...) {
    }
    m_dataSet->EnableControls();
}

int TDoSchowkaDW::KolumnaPola(const QString& pole) const
{
    auto* model = m_grid ? qobject_cast<db::DataSetModel*>(m_grid->model()) : nullptr;
    if (!model || !m_dataSet)
        return -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        const int f = model->fieldIndexOfColumn(c);
        // A negative index means a column without a field behind it. The result is the grid's
        // column number, not the index of the field.
        if (f >= 0 && !m_grid->isColumnHidden(c) && m_dataSet->Fields(f).FieldName() == pole)
            return c;
    }
    return -1;
}

bool TDoSchowkaDW::KolumnaWidoczna(const QString& pole) const
{
    return KolumnaPola(pole) >= 0;
}

void TDoSchowkaDW::Separator(const QString& separator)
{
    // A tab is recognised by its value, so any caller passing "\t" takes the same path as a direct
    // NastepnaKomorka.
    if (separator == kTab)
        NastepnaKomorka();
    else
        DodajTekst(separator);
}

void TDoSchowkaDW::NaglowekKolumny(const QString& pole, const QString& naglowek, const QString& separator)
{
    // Heading and separator are dropped together. WartoscKolumny does the same for the value, so
    // headings and values stay aligned when a column is hidden.
    if (!KolumnaWidoczna(pole))
        return;
    DodajTekst(naglowek);
    Separator(separator);
}

void TDoSchowkaDW::WartoscPola(const QString& pole, const QString& separator)
{
    // The grid is not consulted here: the field is written even when its column is hidden.
    DodajTekst(m_dataSet->FieldByName(pole).AsString());
    Separator(separator);
}

void TDoSchowkaDW::WartoscKolumny(const QString& pole, const QString& separator)
{
    if (KolumnaWidoczna(pole))
        WartoscPola(pole, separator);
}

bool TDoSchowkaDW::NowyWzor2010() const
{
    if (!m_memMain || !m_memMain->Active() || m_memMain->IsEmpty())
        return false;
    // The comparison is between texts, character by character: "10" is later than "09" because '1'
    // follows '0', while "09" itself gives false.
    return m_memMain->FieldByName(QStringLiteral("ROK")).AsString() > QLatin1String("09");
}

void TDoSchowkaDW::KopiujZGrida()
{
    try {
        auto* model = qobject_cast<db::DataSetModel*>(m_grid->model());
        // Amount columns: from the fifth on, shown, named R... and holding numbers.
        QList<int> kwoty;
        // The list keeps field indexes, not column numbers, because the row loop reads straight
        // from the data set. It is filled once, so the headings and every row use the same fields
        // in the same order.
        for (int c = 4; c < model->columnCount(); ++c) {
            const int f = model->fieldIndexOfColumn(c);
            if (f < 0 || m_grid->isColumnHidden(c))
                continue;
            const db::Field& pole = m_dataSet->Fields(f);
            if (pole.FieldName().startsWith(QLatin1Char('R')) && pole.DataType() == db::FieldType::Float)
                kwoty << f;
        }
        // The three leading headings carry their own tabs and end without one; each amount then
        // puts a tab before itself, so no line ends with an empty cell.
        DodajTekst(QStringLiteral("1 (Dział)\t2 (Rozdział)\t3 (Paragraf)"));
        for (int f : kwoty) {
            NastepnaKomorka();
            DodajTekst(m_dataSet->Fields(f).DisplayLabel());
        }
        KoniecWiersza();
        for (m_dataSet->First(); !m_dataSet->Eof(); m_dataSet->Next()) {
            WartoscPola(QStringLiteral("DZIAL"), kTab);
            WartoscPola(QStringLiteral("ROZDZIAL"), kTab);
            // No separator follows PAR, so a visible PAR4 joins it in the same cell: "401" and "0"
            // give "4010".
            WartoscPola(QStringLiteral("PAR"));
            WartoscKolumny(QStringLiteral("PAR4"));
            for (int f : kwoty) {
                NastepnaKomorka();
                DodajTekst(m_dataSet->Fields(f).AsString());
            }
            KoniecWiersza();
        }
        // The clipboard is touched only after the last row, so an error during the walk leaves its
        // former content in place.
        WyslijDoSchowka();
    } catch (...) {
        ZglosBlad(QStringLiteral("TDoSchowkaDW.KopiujZGrida"), QString(), true, QString(), true);
    }
}

void TDoSchowkaDW::Kopiuj2010(const QList<Kolumna>& kolumny, const QString& funkcja)
{
    try {
        // Only the columns the grid shows; the paragraph cell carries the fourth digit with it.
        QList<Kolumna> widoczne;
        for (const Kolumna& k : kolumny)
            if (KolumnaWidoczna(QString::fromLatin1(k.pole)))
                widoczne << k;
        // The tab goes before each cell but the first: three visible columns give two tabs. The
        // row loop below must follow the same pattern to stay under these headings.
        for (qsizetype i = 0; i < widoczne.size(); ++i) {
            if (i > 0)
                NastepnaKomorka();
            DodajTekst(widoczne[i].naglowek);
        }
        KoniecWiersza();
        for (m_dataSet->First(); !m_dataSet->Eof(); m_dataSet->Next()) {
            for (qsizetype i = 0; i < widoczne.size(); ++i) {
                if (i > 0)
                    NastepnaKomorka();
                const QString pole = QString::fromLatin1(widoczne[i].pole);
                WartoscPola(pole);
                // The fourth digit is added without a tab, so PAR and PAR4 fill one cell and the
                // cell count still matches the headings.
                if (pole == QLatin1String("PAR"))
                    WartoscKolumny(QStringLiteral("PAR4"));
            }
            KoniecWiersza();
        }
        WyslijDoSchowka();
    } catch (...) {
        ZglosBlad(funkcja, QString(), true, QString(), true);
    }
}

void TDoSchowkaDW::KopiujWydatki2010()
{
    // The order of this list is the order of the cells, whatever order the grid has. The name at
    // the end only labels a reported error.
    Kopiuj2010({{"DZIAL", QStringLiteral("Dział")},
                {"ROZDZIAL", QStringLiteral("Rozdział")},
                {"PAR", QStringLiteral("Paragraf")},
                {"R1", QStringLiteral("Plan (po zmianach)")},
                {"R10", QStringLiteral("Zaangażowanie")},
                {"R4", QStringLiteral("Wydatki wykonane")},
                {"R11", QStringLiteral("Zobowiązania wg stanu na koniec okresu spraw. ogółem")},
                {"R12U", QStringLiteral("Zobowiązania wg stanu na koniec okresu spraw. powstałe w latach ubiegłych")},
                {"R12B", QStringLiteral("Zobowiązania wg stanu na koniec okresu spraw. powstałe w roku bieżącym")},
                {"R14", QStringLiteral("Wydatki zrealizowane w ramach funduszu sołeckiego")},
                {"R9", QStringLiteral("Wydatki, które nie wygasły z upływem roku budżetowego (art. 263 ust.1 ustawy o "
                                      "finansach publicznych)")}},
               QStringLiteral("TDoSchowkaDW.KopiujWydatki2010"));
}

void TDoSchowkaDW::KopiujDochody2010()
{
    // The same field names carry other meanings here than in the expenditure layout: R10 is the
    // closing balance here and the commitment there, so the two lists cannot share headings.
    Kopiuj2010(
        {{"DZIAL", QStringLiteral("Dział")},
         {"ROZDZIAL", QStringLiteral("Rozdział")},
         {"PAR", QStringLiteral("Paragraf")},
         {"R1", QStringLiteral("Plan (po zmianach)")},
         {"R2", QStringLiteral("Należności (salda początkowe plus przypisy minus odpisy)")},
         {"R3", QStringLiteral("Potrącenia (art. 65 i art. 66 §1 pkt 2 ustawy z dn. 29 sierpnia 1997r. - Ordynacja "
                               "podatkowa)")},
         {"R4", QStringLiteral("Dochody wykonane (wpływy minus zwroty)")},
         {"R9", QStringLiteral("Dochody otrzymane")},
         {"R10", QStringLiteral("Saldo końcowe - należności pozostałe do zapłaty ogółem")},
         {"R5", QStringLiteral("Saldo końcowe - należności pozostałe do zapłaty - zaległości")},
         {"R6", QStringLiteral("Saldo końcowe - nadpłaty")},
         {"R7", QStringLiteral("Skutki obniżenia górnych stawek podatków obliczone za okres sprawozdawczy")},
         {"R8", QStringLiteral("Skutki udzielonych ulg i zwolnień obliczone za okres sprawozdawczy (bez ulg i zwolnień "
                               "ustawowych)")},
         {"R11Z", QStringLiteral("Skutki decyzji wydanych przez organ podatkowy na podstawie ustawy - Ordynacja "
                                 "Podatkowa, obliczone za okres sprawozdawczy - Umorzenie zaległości podatkowych")},
         {"R11R", QStringLiteral("Skutki decyzji wydanych przez organ podatkowy na podstawie ustawy - Ordynacja "
                                 "Podatkowa, obliczone za okres sprawozdawczy - Rozłożenie na raty, odroczenie terminu "
                                 "płatności, zwolnienie z obowiązku pobrania, ograniczenie poboru")}},
        QStringLiteral("TDoSchowkaDW.KopiujDochody2010"));
}
