#pragma once
// The pages of an Rb-UZ report: the body of the report module split into one table per page of the
// window (A, B, C1 to C4), each with a rounded twin for the view-only displays. The pages are the
// copy the clerk edits; the body is rebuilt from them before every save, print and group sum, and
// they are rebuilt from the body after every load. A row whose code belongs to no page is kept
// aside unchanged and goes back into the body with the pages, so a save never loses it.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

class TdtmUZ : public QObject {
    Q_OBJECT
public:
    static constexpr int kIleStron = 6;

    // `cialo` is the report module's body (MemUNZ); the pages take its fields.
    TdtmUZ(db::MemTable* cialo, QObject* wlasciciel);

    db::MemTable *MemUZ1A, *MemUZ1B, *MemUZ2C1, *MemUZ2C2, *MemUZ2C3, *MemUZ2C4;
    db::MemTable *MemUZ1AR, *MemUZ1BR, *MemUZ2C1R, *MemUZ2C2R, *MemUZ2C3R, *MemUZ2C4R;

    // The page tables, their twins and their sources, in page order A, B, C1, C2, C3, C4.
    const QList<db::MemTable*>& Strony() const { return m_strony; }
    const QList<db::MemTable*>& Blizniaki() const { return m_blizniaki; }
    const QList<db::DataSource*>& ZrodlaStron() const { return m_zrodla; }
    const QList<db::DataSource*>& ZrodlaBlizniakow() const { return m_zrodlaR; }
    // The rows of the body that no page shows, as they were loaded.
    db::MemTable* WierszePoza() const { return m_poza; }

    // The page of a position code: 0 for "A…", 1 for "B…", 2 to 5 for "C1…" to "C4…"; -1 for none.
    static int StronaKodu(const QString& kod);

    // The body's rows onto their pages in KOLEJ order, LP 1, 2, … within each page.
    void RozdzielStrony();
    // The body rebuilt from the pages (A, B, C1 … C4, each in its order) and the rows kept aside.
    void ScalStrony();
    // Posts a pending edit of every page.
    void ZapiszStrony();
    void DisableTabele();
    void EnableTabele();

    // Run after a page row is posted (the window's sums of that page).
    std::function<void(db::DataSet&)> PoZapisieStrony;
    // Run when a twin is about to be edited (the window's refusal).
    std::function<void(db::DataSet&)> PrzedEdycjaBlizniaka;

private:
    db::MemTable* m_cialo;
    db::MemTable* m_poza;
    QList<db::MemTable*> m_strony, m_blizniaki;
    QList<db::DataSource*> m_zrodla, m_zrodlaR;
};
