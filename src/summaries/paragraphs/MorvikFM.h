#pragma once
// The window "Zestawienia paragrafów w jednostkach": the source (incomes or expenditures), the
// grouping order and the optional choice of paragraphs, fourth digits, units, chapters and sections
// from the period's dictionaries; it prints the summary, writes it to a workbook or copies it to
// the clipboard through its data module.

#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QWidget;
class TMorvikDane;

namespace db {
class DataSource;
class MemTable;
class SqlQuery;
} // namespace db

namespace ui {
class DataGrid;
} // namespace ui

class TMorvikOkno : public ui::Dialog {
    Q_OBJECT
public:
    // A dictionary that does not open is reported and raises the silent abort.
    explicit TMorvikOkno(QWidget* owner = nullptr);
    ~TMorvikOkno() override;

    void WydrukClick();
    void WydrukDesignClick();
    void ZapisClick();
    void SchowekKlawiszClick();
    void Drukuj(bool projekt);
    void ZapisDoXLS();
    virtual void SkopiujZestawienie();

    // The source "D" or "W" of the radio group DW.
    QString Zrodlo() const;
    // Hands the selection and the layout to the data module.
    void PrzekazWybor();
    // A double click, Space or Enter on the grid's current row.
    void PrzelaczWiersz(ui::DataGrid* grid);
    void DWClick();

    TMorvikDane* Dane = nullptr;
    QButtonGroup* DW = nullptr;
    QButtonGroup* Grupowanie = nullptr;
    QTabWidget* Zakladki = nullptr;
    QRadioButton* ParWszystkie = nullptr;
    QRadioButton* ParWybrane = nullptr;
    QRadioButton* JedWszystkie = nullptr;
    QRadioButton* JedWybrane = nullptr;
    QRadioButton* DzWszystkie = nullptr;
    QRadioButton* DzWybrane = nullptr;
    QRadioButton* RozWszystkie = nullptr;
    QRadioButton* RozWybrane = nullptr;
    QCheckBox* ZGrupami = nullptr;
    ui::DataGrid* GridParagrafy = nullptr;
    ui::DataGrid* GridCzwarte = nullptr;
    ui::DataGrid* GridJednostki = nullptr;
    ui::DataGrid* GridDzialy = nullptr;
    ui::DataGrid* GridRozdzialy = nullptr;
    QLineEdit* EditParagrafy = nullptr;
    QLineEdit* EditCzwarte = nullptr;
    QLineEdit* EditJednostki = nullptr;
    QLineEdit* EditDzialy = nullptr;
    QLineEdit* EditRozdzialy = nullptr;
    QPushButton* Wydruk = nullptr;
    QPushButton* Zapis = nullptr;
    QPushButton* WydrukDesign = nullptr;
    QPushButton* Schowek = nullptr;
    QPushButton* Zamknij = nullptr;
    QStatusBar* StatusBarGlowny = nullptr;

    // The selection tables: paragraphs and fourth digits of incomes and of expenditures, units,
    // chapters, sections.
    db::MemTable* MemParD = nullptr;
    db::MemTable* MemParW = nullptr;
    db::MemTable* MemPar4D = nullptr;
    db::MemTable* MemPar4W = nullptr;
    db::MemTable* MemJednostki = nullptr;
    db::MemTable* MemDzialy = nullptr;
    db::MemTable* MemRozdzialy = nullptr;

    db::SqlQuery* S_PARD = nullptr;
    db::SqlQuery* S_PARW = nullptr;
    db::SqlQuery* S_PARD4 = nullptr;
    db::SqlQuery* S_PARW4 = nullptr;
    db::SqlQuery* QVDOP = nullptr;
    db::SqlQuery* S_DZIAL = nullptr;
    db::SqlQuery* S_ROZDZ = nullptr;

    // The selected codes of a table, ascending.
    static QStringList Kody(db::MemTable* tabela);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Wybor;
    Wybor* WyborGrida(ui::DataGrid* grid) const;
    db::MemTable* TabelaWyboru(const Wybor& w) const;
    void OdswiezEdit(const Wybor& w);
    void UstawTryb(int zakladka, bool wszystkie);
    void Wyczysc(int ktory);
    ui::DataGrid* NowyGrid(db::SqlQuery* q, const QList<QPair<QString, QString>>& kolumny);
    db::MemTable* NowaTabelaWyboru(const QString& pole, bool liczba);

    QList<Wybor*> m_wybory;
    db::DataSource* m_srcPar = nullptr;
    db::DataSource* m_srcPar4 = nullptr;
    QList<QWidget*> m_panele[4];
};

void MorvikWE();
