/*
 * Steers entry in a classification grid whose rows carry either a paragraph or a paragraph-group
 * code. Leaving a column checks its code and may recompute the chapter; entering one past the
 * classification first posts the row, then sets which columns are editable and moves on from those
 * to be skipped. Whether the current row has a group code decides both its editable columns and
 * how its correctness is judged. A refusal is thrown as an EAbort with no text, after a message
 * where one is due, and PoprzedniaKolumna remembers the last accepted column to return to.
 */
#include "SiatkaKlasyfikacjiW.h"

#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/errors/Wyjatki.h"
#include "core/ui/PokazKomunikat.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

const QString kBrakPodzialkiW = QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");
const QString kNiepelneW = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");

// Carries no text because the callers with something to say have already shown their own message.
[[noreturn]] void CichePrzerwanieW()
{
    throw EAbort(QString());
}

} // namespace

// The group dictionary is only referred to and may be null; SprawdzGrupe checks it before use. The
// source for the drop-down list gets this object as its parent.
TSiatkaKlasyfikacjiW::TSiatkaKlasyfikacjiW(const UstawieniaSiatki& ustawienia, db::DataSet* grupy, ui::DataGrid* grid,
                                           ui::LookupList* look1, ui::LookupList* look2, QObject* parent)
    : TSiatkaKlasyfikacji(ustawienia, grid, look1, look2, parent), m_grupy(grupy), m_zrodloGrup(new db::DataSource(grupy, this))
{
}

void TSiatkaKlasyfikacjiW::Podlacz()
{
    // A second call would wrap the insert handler around itself.
    if (m_podlaczona || !m_u.Wiersze)
        return;
    TSiatkaKlasyfikacji::Podlacz();
    // A new row may take a paragraph and every amount of its period, whatever row was current.
    db::MemTable& w = *m_u.Wiersze;
    // Read after the base class has attached, so a handler it installed is kept and still runs,
    // after the columns have been opened.
    auto wstawianie = w.BeforeInsert;
    w.BeforeInsert = [this, wstawianie](db::DataSet& ds) {
        if (m_obslugaZmian && m_grid) {
            for (const char* p : {"PAR", "PAR4", "R4", "R11", "R12", "R12U", "R12B"})
                UstawEdycje(p, true);
            // With no R10Dozwolone set, R10 and R14 are open.
            const bool r10 = !R10Dozwolone || R10Dozwolone();
            UstawEdycje("R10", r10);
            UstawEdycje("R14", r10);
        }
        if (wstawianie)
            wstawianie(ds);
    };
}

bool TSiatkaKlasyfikacjiW::WierszGrupy() const
{
    return !Tekst(QStringLiteral("KOD_GRPAR")).isEmpty();
}

// Needs a grid; a column the grid does not show is passed over.
void TSiatkaKlasyfikacjiW::UstawEdycje(const char* pole, bool edytowalna)
{
    const int k = m_grid->columnOfField(QLatin1String(pole));
    if (k >= 0)
        m_grid->setColumnReadOnly(k, !edytowalna);
}

void TSiatkaKlasyfikacjiW::SetColumns()
{
    if (!m_grid)
        return;
    // Outside the paragraph-group form only the group column is locked, and the other columns keep
    // the state they have.
    if (!PostacGrpw) {
        UstawEdycje("KOD_GRPAR", false);
        return;
    }
    const bool okresowe = !R10Dozwolone || R10Dozwolone();
    if (WierszGrupy()) {
        // A group row states the plan of the whole group and nothing else.
        UstawEdycje("KOD_GRPAR", true);
        UstawEdycje("PAR", false);
        UstawEdycje("PAR4", false);
        UstawEdycje("R1", true);
        for (const char* p : {"R10", "R4", "R11", "R12", "R12U", "R12B", "R14"})
            UstawEdycje(p, false);
        return;
    }
    // A paragraph row: its plan is stated by its group, and it becomes a group row only while it
    // has no paragraph yet.
    UstawEdycje("KOD_GRPAR", Tekst(QStringLiteral("PAR")).isEmpty());
    UstawEdycje("PAR", true);
    UstawEdycje("PAR4", true);
    UstawEdycje("R1", false);
    UstawEdycje("R10", okresowe);
    UstawEdycje("R14", okresowe);
    for (const char* p : {"R4", "R11", "R12", "R12U", "R12B"})
        UstawEdycje(p, true);
}

// Leaves the row in edit for a later post. The check for two empty fields comes before Edit, so
// that merely passing over a group row does not turn it into a changed one.
void TSiatkaKlasyfikacjiW::WyczyscParagrafGrupy()
{
    if (!PostacGrpw || !m_u.Wiersze->CanModify() || m_u.Wiersze->IsEmpty() || !WierszGrupy())
        return;
    if (Tekst(QStringLiteral("PAR")).isEmpty() && Tekst(QStringLiteral("PAR4")).isEmpty())
        return;
    if (!WierszWEdycji())
        m_u.Wiersze->Edit();
    m_u.Wiersze->FieldByName(QStringLiteral("PAR")).Clear();
    m_u.Wiersze->FieldByName(QStringLiteral("PAR4")).Clear();
}

// ---- the cell check --------------------------------------------------------------------------

bool TSiatkaKlasyfikacjiW::SprawdzPodzialke(bool Wymus)
{
    // Only the group column is handled here; the base class checks the rest.
    if (!m_grid || m_grid->selectedIndex() != KolGrupa)
        return TSiatkaKlasyfikacji::SprawdzPodzialke(Wymus);
    if (ZBufora || !MozeModyfikowac || !m_u.Wiersze || !m_u.Wiersze->CanModify())
        return false;
    // Both lists are hidden and unbound first, so neither stays open with the source of another
    // column.
    for (ui::LookupList* l : {m_look1, m_look2})
        if (l) {
            l->hide();
            l->setListSource(nullptr);
        }
    return SprawdzGrupe(Wymus);
}

// Returns true only when the list has been dropped down for a choice. A known code gives false
// unless Wymus forces the list open. An unknown code brings a message, an empty one does not, and
// both then open the list unless StanPustego is 2.
bool TSiatkaKlasyfikacjiW::SprawdzGrupe(bool Wymus)
{
    QString kod = Tekst(QStringLiteral("KOD_GRPAR"));
    ZapamietanyTekst = kod;
    // The code is put in upper case only while the row is being edited, because a row merely
    // looked at must not be changed.
    if (!kod.isEmpty() && WierszWEdycji() && kod != kod.toUpper()) {
        kod = kod.toUpper();
        UstawTekst(QStringLiteral("KOD_GRPAR"), kod);
    }
    // Besides testing the code, a successful Locate leaves the dictionary on that group, which is
    // the record the list starts from.
    const bool jest = !kod.isEmpty() && m_grupy && m_grupy->Active() && m_grupy->Locate(QStringLiteral("KOD_GRPAR"), kod);
    if (!Wymus && jest)
        return false;
    if (!jest) {
        if (!kod.isEmpty())
            PokazKomunikat(kBrakPodzialkiW, 0x2);
        if (m_grupy && m_grupy->Active())
            m_grupy->First();
        if (StanPustego == 2)
            return false;
        // The list is bound to KOD_GRPAR of this row, so the row is put in edit for the choice to
        // be written.
        if (!WierszWEdycji())
            m_u.Wiersze->Edit();
    }
    if (!m_look2)
        return false;
    m_look2->setDataSource(m_u.ZrodloWierszy);
    m_look2->setDataField(QStringLiteral("KOD_GRPAR"));
    m_look2->setListSource(m_zrodloGrup);
    m_look2->setKeyField(QStringLiteral("KOD_GRPAR"));
    m_look2->setDisplayFields(QStringLiteral("KOD_GRPAR;NAZWA_SKROT"));
    m_look2->placeOverHeader(m_grid, m_grid->selectedIndex());
    m_look2->show();
    m_look2->raise();
    m_look2->dropDown();
    m_look2->setFocus();
    // Posted rather than sent, so the list handles the key from the event queue, after this method
    // has returned.
    QCoreApplication::postEvent(m_look2, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    return true;
}

// ---- the row check ---------------------------------------------------------------------------

bool TSiatkaKlasyfikacjiW::WierszPoprawny()
{
    // A row without a group code is a paragraph row, and the base class judges it in full.
    if (!WierszGrupy())
        return TSiatkaKlasyfikacji::WierszPoprawny();
    // A group row is checked down to its rozdział; it has no paragraph to look up.
    const QString dzial = Tekst(QStringLiteral("DZIAL"));
    const QString rozdzial = Tekst(QStringLiteral("ROZDZIAL"));
    if (dzial.isEmpty() || !m_u.Dzialy || !m_u.Dzialy->Locate(QStringLiteral("DZIAL"), dzial))
        return false;
    // Runs between the two searches: the chapters of this dział are asked for before the rozdział
    // is looked up among them.
    if (m_u.OtworzRozdzialy)
        m_u.OtworzRozdzialy(dzial);
    return !rozdzial.isEmpty() && m_u.Rozdzialy && m_u.Rozdzialy->Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{dzial, rozdzial});
}

// Has two gates before empty fields are zeroed: a new row must have all its codes, and any edited
// row must have codes that exist. Each refusal throws, which stops the post. With change handling
// off, as in program-made changes, only the zeroing is done.
void TSiatkaKlasyfikacjiW::SprawdzWiersz(db::DataSet& ds)
{
    if (!m_obslugaZmian) {
        ZerujPustePola(&ds);
        return;
    }
    // A group row is complete with dział and rozdział; a paragraph row also needs PAR and PAR4.
    const bool komplet = !Tekst(QStringLiteral("DZIAL")).isEmpty() && !Tekst(QStringLiteral("ROZDZIAL")).isEmpty() &&
                         (WierszGrupy() || (!Tekst(QStringLiteral("PAR")).isEmpty() && !Tekst(QStringLiteral("PAR4")).isEmpty()));
    if (!komplet && ds.State() == db::DataSetState::Insert) {
        PokazKomunikat(kNiepelneW, 0x2);
        if (m_grid)
            m_grid->setSelectedIndex(KolDzial);
        CichePrzerwanieW();
    }
    // In the dział column the row is let through, since the user is only starting on its codes
    // there.
    if (!WierszPoprawny() && WierszWEdycji() && m_grid && m_grid->selectedIndex() > KolDzial) {
        PokazKomunikat(kNiepelneW, 0x2);
        // From PAR4 onwards the user is sent back to dział; from rozdział, the group or PAR the
        // selection stays, as the wrong code is near.
        if (m_grid->selectedIndex() > KolPar)
            m_grid->setSelectedIndex(KolDzial);
        CichePrzerwanieW();
    }
    ZerujPustePola(&ds);
}

// ---- moving between columns ------------------------------------------------------------------

void TSiatkaKlasyfikacjiW::GridColExit()
{
    if (ZBufora || !m_grid)
        return;
    const int kolumna = m_grid->selectedIndex();
    if (Otwarta()) {
        if (kolumna != KolGrupa || WierszGrupy())
            SprawdzPodzialke(false);
        // An empty group column may be left: most rows are paragraph rows.
        if (kolumna == KolDzial || kolumna == KolRozdzial || kolumna == KolPar || kolumna == KolPar4) {
            // Throwing here keeps the user in a code column that is still blank.
            const db::Field* f = m_grid->columnField(kolumna);
            if (f && f->AsString().trimmed().isEmpty())
                CichePrzerwanieW();
        }
        // Leaving the plan does not recompute: the chapter follows the later amounts.
        if (m_obslugaZmian && ZadnaListaRozwinieta() && kolumna > KolR1 && m_u.Naglowek && m_u.Naglowek->Active())
            PrzeliczRozdzial();
    }
    // The check above may have just turned the row into a group row, so its paragraph is emptied
    // before the editable columns are set for the new kind.
    WyczyscParagrafGrupy();
    SetColumns();
}

void TSiatkaKlasyfikacjiW::GridColEnter(int)
{
    const int kolumna = m_grid->selectedIndex();
    PrzewinDoKolumny(kolumna, 7, 10);

    // From R1 on the classification counts as entered, so the row is written before amounts are
    // typed.
    if (kolumna > KolPar4 && WierszWEdycji()) {
        try {
            ZapiszRekord(m_u.Wiersze, true, true);
        } catch (...) {
            // The typed code stays for the user to correct.
            m_grid->setSelectedIndex(PoprzedniaKolumna);
            CichePrzerwanieW();
        }
    }

    // Set for the current row before asking below whether the column is to be skipped.
    SetColumns();

    // Each redirect returns before PoprzedniaKolumna is set, so a skipped column is never
    // remembered. In the group form PAR (3) leads forward to R1 (5), while PAR4 (4), met when
    // coming back from R1, leads to the group (2).
    if (KolumnaDoOminiecia(kolumna)) {
        if (!PostacGrpw && kolumna == KolGrupa) {
            m_grid->setSelectedIndex(KolPar);
            return;
        }
        if (PostacGrpw && kolumna == KolPar) {
            m_grid->setSelectedIndex(KolR1);
            return;
        }
        if (PostacGrpw && kolumna == KolPar4) {
            m_grid->setSelectedIndex(KolGrupa);
            return;
        }
        PrzejdzDoEdytowalnej(kolumna);
        return;
    }

    PoprzedniaKolumna = kolumna;
    PodpowiedzRozdzial(kolumna);
}
