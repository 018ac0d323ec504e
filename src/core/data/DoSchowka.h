#pragma once
// Copying the rows of an income or expenditure report grid to the clipboard as tab-separated text,
// ready to be pasted into a spreadsheet: as the grid shows them, or in the fixed layouts of 2010.

#include "core/ui/FQutilsKontrolki.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class QTableView;
namespace db {
class DataSet;
class MemTable;
} // namespace db

class TDoSchowka {
public:
    TDoSchowka() = default;
    virtual ~TDoSchowka() = default;
    TDoSchowka(const TDoSchowka&) = delete;
    TDoSchowka& operator=(const TDoSchowka&) = delete;

    void DodajTekst(const QString& tekst);
    // A line break, unless the text already ends with one.
    void KoniecWiersza();
    // The cell separator; always appended, so that an empty cell never merges with the next one.
    void NastepnaKomorka();
    // Puts the text on the clipboard and confirms it in an information box.
    void WyslijDoSchowka();

    const QString& Tekst() const { return m_tekst; }

protected:
    const QString m_komunikat = QStringLiteral("Kwoty ze sprawozdania skopiowano do schowka windowsowego");
    QString m_tekst;
};

// The copier of a report grid (a QTableView over a db::DataSetModel). It freezes the grid's data
// set while it lives and leaves the grid on the row that was current at creation.
class TDoSchowkaDW : public TDoSchowka {
public:
    // A grid without a data set: the error is reported and a silent abort (EAbort) is thrown.
    explicit TDoSchowkaDW(QTableView* grid);
    ~TDoSchowkaDW() override;

    // A visible grid column shows the field (name compared exactly).
    bool KolumnaWidoczna(const QString& pole) const;
    // A separator "\t" goes through NastepnaKomorka, any other is appended as it is.
    void NaglowekKolumny(const QString& pole, const QString& naglowek, const QString& separator = QString());
    void WartoscPola(const QString& pole, const QString& separator = QString());
    void WartoscKolumny(const QString& pole, const QString& separator = QString());
    // The current year is later than "09".
    bool NowyWzor2010() const;

    void KopiujZGrida();
    void KopiujWydatki2010();
    void KopiujDochody2010();

private:
    struct Kolumna {
        const char* pole;
        QString naglowek;
    };
    void Kopiuj2010(const QList<Kolumna>& kolumny, const QString& funkcja);
    void Separator(const QString& separator);
    int KolumnaPola(const QString& pole) const;

    db::MemTable* m_memMain = nullptr;
    QVariant m_idd;
    QPointer<QTableView> m_grid;
    QPointer<db::DataSet> m_dataSet;
    TZapiszKursor m_kursor;
};
