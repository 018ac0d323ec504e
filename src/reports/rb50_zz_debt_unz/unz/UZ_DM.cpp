// The Rb-UZ page module: the six page tables and their twins, the split of the body onto them and
// the merge back.

#include "reports/rb50_zz_debt_unz/unz/UZ_DM.h"

#include "framework/forms/WidokiPozycji.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/TabelePamieci.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

#include <vector>

namespace {

// Splits the report body into six page tables by position code and joins them again. The
// constructor creates the tables and makes the first split. RozdzielStrony copies the rows out and
// puts those without a page into m_poza; ScalStrony posts pending page edits and rebuilds the body
// from the pages followed by m_poza. Rows travel as plain value lists in field order, so the body,
// the pages and m_poza must have the same fields in the same order.
const char* const kNazwyStron[TdtmUZ::kIleStron] = {"MemUZ1A", "MemUZ1B", "MemUZ2C1", "MemUZ2C2", "MemUZ2C3", "MemUZ2C4"};

// Every row of a table, each as its values in field order.
std::vector<QVariantList> Wiersze(const db::DataSet& t)
{
    // Reads by row and field index, so the table's cursor stays where it is. The result is a
    // separate copy, which lets callers move rows out of it.
    std::vector<QVariantList> wiersze;
    wiersze.reserve(t.RecordCount());
    for (int w = 0; w < t.RecordCount(); ++w) {
        QVariantList wiersz;
        for (int k = 0; k < t.FieldCount(); ++k)
            wiersz.append(t.valueAt(w, k));
        wiersze.push_back(std::move(wiersz));
    }
    return wiersze;
}

} // namespace

TdtmUZ::TdtmUZ(db::MemTable* cialo, QObject* wlasciciel) : QObject(wlasciciel), m_cialo(cialo)
{
    setObjectName(QStringLiteral("dtmUZ"));
    // Each UtworzTabelePozycji call hands back the new table's source through this one pointer, so
    // it has to be stored before the next call. "MemUZ1A" gets the source "SrcUZ1A", its twin
    // "MemUZ1AR" gets "SrcUZ1AR".
    db::DataSource* zrodlo = nullptr;
    for (const char* nazwa : kNazwyStron) {
        const QString n = QString::fromLatin1(nazwa);
        // The body's own fields (the unit's codes included), so the merge gives every column back.
        db::MemTable* s = UtworzTabelePozycji(this, n, QStringLiteral("QVUZ"), &zrodlo, QStringLiteral("Src") + n.mid(3));
        m_strony.append(s);
        m_zrodla.append(zrodlo);
        db::MemTable* r = UtworzTabelePozycji(this, n + QLatin1Char('R'), QStringLiteral("QVUZ"), &zrodlo,
                                              QStringLiteral("Src") + n.mid(3) + QLatin1Char('R'));
        m_blizniaki.append(r);
        m_zrodlaR.append(zrodlo);
        for (int i = 1; i <= 7; ++i) {
            const QString k = QStringLiteral("KWOTA%1").arg(i);
            if (cialo) {
                s->FieldByName(k).SetDisplayFormat(cialo->FieldByName(k).DisplayFormat());
                s->FieldByName(k).SetEditFormat(cialo->FieldByName(k).EditFormat());
                // The body's handler is reused, so an amount typed on a page passes the same
                // checks as one in the body. It must already be set on the body when this
                // constructor runs.
                s->FieldByName(k).OnValidate = cialo->FieldByName(k).OnValidate;
            }
            r->FieldByName(k).SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0"));
            r->FieldByName(k).SetEditFormat(QStringLiteral("#0"));
        }
        s->AfterPost = [this](db::DataSet& ds) {
            // Tested at each post because the window sets the callback after construction and
            // clears it in its destructor.
            if (PoZapisieStrony)
                PoZapisieStrony(ds);
        };
        r->BeforeEdit = [this](db::DataSet& ds) {
            if (PrzedEdycjaBlizniaka)
                PrzedEdycjaBlizniaka(ds);
        };
    }
    MemUZ1A = m_strony[0];
    MemUZ1B = m_strony[1];
    MemUZ2C1 = m_strony[2];
    MemUZ2C2 = m_strony[3];
    MemUZ2C3 = m_strony[4];
    MemUZ2C4 = m_strony[5];
    MemUZ1AR = m_blizniaki[0];
    MemUZ1BR = m_blizniaki[1];
    MemUZ2C1R = m_blizniaki[2];
    MemUZ2C2R = m_blizniaki[3];
    MemUZ2C3R = m_blizniaki[4];
    MemUZ2C4R = m_blizniaki[5];
    m_poza = UtworzTabelePozycji(this, QStringLiteral("MemUZPoza"), QStringLiteral("QVUZ"), &zrodlo, QStringLiteral("SrcUZPoza"));
    // Fills the pages at once if the body is already open; otherwise this does nothing and a split
    // must follow the load.
    RozdzielStrony();
}

int TdtmUZ::StronaKodu(const QString& kod)
{
    const QString k = kod.trimmed().toUpper();
    if (k.startsWith(u'A'))
        return 0;
    if (k.startsWith(u'B'))
        return 1;
    // Only the prefix counts: " c3a" becomes "C3A" and gives page 4, and "C12" gives page 2 just
    // as "C1" does. A bare "C" or "C5" matches nothing and falls through to -1.
    for (int c = 1; c <= 4; ++c)
        if (k.startsWith(QStringLiteral("C%1").arg(c)))
            return 1 + c;
    return -1;
}

void TdtmUZ::RozdzielStrony()
{
    if (!m_cialo || !m_cialo->Active())
        return;
    DisableTabele();
    std::vector<QVariantList> naStronie[kIleStron], poza;
    const int kod = m_cialo->fieldIndex(QStringLiteral("KOD"));
    const int lp = m_cialo->fieldIndex(QStringLiteral("LP"));
    // The body is kept in KOLEJ order: each page's rows come in that order.
    for (QVariantList& wiersz : Wiersze(*m_cialo)) {
        const int strona = StronaKodu(wiersz.value(kod).toString());
        if (strona < 0) {
            poza.push_back(std::move(wiersz));
            continue;
        }
        // With two rows already on the page the next one gets LP 3. ScalStrony copies these
        // numbers back unchanged, so after a merge the body's LP starts again at 1 for each page;
        // rows kept aside retain their own.
        wiersz[lp] = int(naStronie[strona].size()) + 1;
        naStronie[strona].push_back(std::move(wiersz));
    }
    for (int s = 0; s < kIleStron; ++s) {
        db::MemTable* t = m_strony[s];
        // A page may be locked for a read-only report. The lock is lifted for the refill and put
        // back as it was found.
        const bool tylkoOdczyt = !t->CanModify();
        t->SetReadOnly(false);
        t->EmptyTable();
        t->AppendRows(naStronie[s]);
        t->First();
        t->SetReadOnly(tylkoOdczyt);
    }
    // Emptied as well, or rows kept aside from the previous report would enter the body at the
    // next merge.
    m_poza->EmptyTable();
    m_poza->AppendRows(poza);
    EnableTabele();
}

void TdtmUZ::ScalStrony()
{
    if (!m_cialo || !m_cialo->Active())
        return;
    // An amount still being edited is not yet part of the page's rows; posting first brings it
    // into the merge.
    ZapiszStrony();
    std::vector<QVariantList> wiersze;
    for (db::MemTable* t : std::as_const(m_strony))
        for (QVariantList& w : Wiersze(*t))
            wiersze.push_back(std::move(w));
    // Rows without a page always go last, wherever they stood in the body before the split.
    for (QVariantList& w : Wiersze(*m_poza))
        wiersze.push_back(std::move(w));
    m_cialo->DisableControls();
    {
        TBezObslugiZapisu bez(*m_cialo);
        const bool tylkoOdczyt = !m_cialo->CanModify();
        m_cialo->SetReadOnly(false);
        m_cialo->EmptyTable();
        m_cialo->AppendRows(wiersze);
        m_cialo->First();
        m_cialo->SetReadOnly(tylkoOdczyt);
    }
    m_cialo->EnableControls();
}

void TdtmUZ::ZapiszStrony()
{
    for (db::MemTable* t : std::as_const(m_strony))
        ZapiszRekord(t, true, false);
}

// Pauses pages and twins together. Each call needs a matching EnableTabele, or the grids stay
// frozen.
void TdtmUZ::DisableTabele()
{
    for (db::MemTable* t : std::as_const(m_strony))
        t->DisableControls();
    for (db::MemTable* t : std::as_const(m_blizniaki))
        t->DisableControls();
}

void TdtmUZ::EnableTabele()
{
    for (db::MemTable* t : std::as_const(m_strony))
        t->EnableControls();
    for (db::MemTable* t : std::as_const(m_blizniaki))
        t->EnableControls();
}
