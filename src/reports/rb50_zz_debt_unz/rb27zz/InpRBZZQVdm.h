#pragma once
// The supplementary data of an Rb-27ZZ report while its window is open: part A (the state budget's
// share) and part B (the local budget's), each a table of rows per dział and rozdział with one sum
// row per dział holding its control number (the dział code plus the rozdział codes) and the sums of
// R2, R5 and R6. The rows come from the report module's MemRBZZdu and go back to it, per part and
// dział the sum row first; nothing here writes to the database.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace db {
class DataSet;
class DataSource;
class Error;
class MemTable;
enum class PostErrorAction;
} // namespace db

namespace ui {
class DataGrid;
}

// What the module needs of the window it serves: its ready flag, the re-entry guard of the sums
// (shared with the main data's), the posting-error mark, the modified mark and the editability.
class IFormaRBZZ {
public:
    virtual ~IFormaRBZZ() = default;
    virtual bool Gotowa() const = 0;
    virtual bool& StraznikSum() = 0;
    virtual void OznaczBladZapisu() = 0;
    virtual void OznaczZmiane() = 0;
    virtual bool Edytowalna() const = 0;
    // The grid of a part ('A' or 'B') and whether its pick list is open.
    virtual ui::DataGrid* SiatkaCzesci(QChar czesc) const = 0;
    virtual bool ListaRozwinieta(QChar czesc) const = 0;
};

class TdtmInpRBZZQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmInpRBZZQV(QObject* parent = nullptr);
    ~TdtmInpRBZZQV() override;

    db::MemTable* mtbDUA = nullptr;
    db::MemTable* mtbDUB = nullptr;
    db::MemTable* mtbDUAsum = nullptr;   // detail of mtbDUA on DZIAL
    db::MemTable* mtbDUBsum = nullptr;
    db::DataSource* dsrDUA = nullptr;
    db::DataSource* dsrDUB = nullptr;
    db::DataSource* dsrDUAsum = nullptr;
    db::DataSource* dsrDUBsum = nullptr;

    IFormaRBZZ* Forma = nullptr;

    // The four tables from MemRBZZdu; rows of no part or no status, and rows repeating their part's
    // dział and rozdział, are kept aside (one report at the end) and written back unchanged by ZapiszRBZZdu.
    void WczytajRBZZdu(db::MemTable& pamiec);
    // MemRBZZdu rewritten: part A, part B (per dział its sum row, then its rows), the rows kept aside.
    void ZapiszRBZZdu(db::MemTable& pamiec);
    // Every dział's sum row of both parts.
    void LiczSumyDU();
    // The sum row of the current row's dział of one part.
    void LiczSumeDzialu(QChar czesc);
    // 0 valid, 1 dział not in the period's list, 2 rozdział not in the dział's, 4 a code missing.
    int SprawdzKlasyfikacjeDU(const QString& dzial, const QString& rozdzial) const;

    db::MemTable* Tabela(QChar czesc) const { return czesc == u'B' ? mtbDUB : mtbDUA; }
    db::MemTable* TabelaSum(QChar czesc) const { return czesc == u'B' ? mtbDUBsum : mtbDUAsum; }
    db::DataSource* Zrodlo(QChar czesc) const { return czesc == u'B' ? dsrDUB : dsrDUA; }
    // The rows of MemRBZZdu the last load left aside.
    const QList<QVariantList>& Odlozone() const { return m_odlozone; }

    db::PostErrorAction mtbDUPostError(db::DataSet& ds, const db::Error& blad);
    // The row events hung again after a grid set its own on the part tables (which run first).
    void PodlaczDoSiatek();

private:
    void UtworzTabele();
    void PodlaczZdarzenia(QChar czesc);
    void PodlaczPrzeliczanie(QChar czesc);
    void LiczSumyCzesci(QChar czesc);
    // Writes one dział's figures into its sum row (appended when it has none).
    void ZapiszSumeDzialu(QChar czesc, const QString& dzial, const QString& pierwszyRozdzial, qint64 kontrolna,
                          const qint64 (&grosze)[3]);
    bool WEdycji(QChar czesc) const;

    QString m_dzialWstawianyA, m_dzialWstawianyB;
    QList<QVariantList> m_odlozone;
    QStringList m_polaPamieci;
    // While a load fills the part tables a refused repeat is kept aside instead of being reported.
    bool m_wczytywanie = false;
    bool m_powtorzony = false;
};

extern QPointer<TdtmInpRBZZQV> dtmInpRBZZQV;
