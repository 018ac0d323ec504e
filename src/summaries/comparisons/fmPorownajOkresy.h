#pragma once
// "Zestawienie analityczno-porównawcze": two reporting periods side by side. The income (Rb-27S) or
// expenditure (Rb-28S) report of the unit chosen in the main window in both periods, printed row
// by row through "qv_PorownanieD.frf" / "qv_PorownanieW.frf", or the partial reports of all units,
// printed by the comparison module. Reads the database only.

#include "platform/ui/Dialog.h"
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QLabel;
class QPushButton;
class TPorownajOkresyQVdtm;
namespace db {
class DataSet;
class DataSource;
class MemTable;
class SqlQuery;
} // namespace db
namespace report {
class Report;
}
namespace ui {
class DataGrid;
}

class TPorownajOkresyForm : public ui::Dialog {
    Q_OBJECT
public:
    explicit TPorownajOkresyForm(QWidget* parent = nullptr);
    ~TPorownajOkresyForm() override;

    // The kept type "D" or "W"; a new one goes to the comparison module as well.
    void UstawTypPorownania(const QString& typ);
    // False (warned) when both lists stand on the same period; otherwise sets the mode.
    bool SprawdzOkresy();
    // The side's current report: its IDSPRAW and AutoSum flag. A missing one asks whether to go on;
    // Yes gives true with the identifier -1 (that side compares empty).
    bool ZnajdzSprawozdanie(const QString& rok, const QString& okres, const QString& zmienna, const QString& strona, int& idSpraw,
                            QString& autoSum);
    // Finds both reports and opens the five comparison queries; false when a side was refused or
    // the queries failed (told).
    bool OtworzDane();
    void ZamknijDane();
    // The comparison of the unit's two reports, previewed.
    void Porownaj();
    // The comparison of the partial reports of all units, through the comparison module.
    void PodgladDrukCzastkowe();
    // Loads the type's template into the report with the data sets registered; false when the file
    // is missing (told). The queries must be open.
    bool PrzygotujWydruk(report::Report& raport);
    QVariant frWydrukGetValue(const QString& nazwa) const;

    // Event handlers.
    void btnDochodyClick();
    void btnWydatkiClick();
    void PorCzast_Dochody_btnClick();
    void PorCzast_Wydatki_btnClick();

    QString Typ() const { return m_typ; }
    int TrybPorownania() const { return m_tryb; }
    QString LAutoSum() const { return m_lAutoSum; }
    QString RAutoSum() const { return m_rAutoSum; }
    TPorownajOkresyQVdtm* ModulPorownania() const { return m_modul.get(); }

    // The period lists: the left one in memory, ending in "początkowy".
    db::SqlQuery* qryOkres = nullptr;
    db::MemTable* qryOkresLeft = nullptr;
    db::SqlQuery* qryOkresRight = nullptr;
    db::DataSource* srcOkresLeft = nullptr;
    db::DataSource* srcOkresRight = nullptr;
    // The current reports of the chosen unit, and the header of the located one.
    db::SqlQuery* qrySprawAkt = nullptr;
    db::SqlQuery* qrySprawozd = nullptr;
    // The comparison queries, their SQL written line by line at each print.
    db::SqlQuery* qryParagrafy = nullptr;
    db::SqlQuery* qryRxLeft = nullptr;
    db::SqlQuery* qryRxRight = nullptr;
    db::SqlQuery* qryRxLeft_1 = nullptr;
    db::SqlQuery* qryRxRight_1 = nullptr;

    ui::DataGrid* dbgOkresLeft = nullptr;
    ui::DataGrid* dbgOkresRight = nullptr;
    QPushButton* btnDochody = nullptr;
    QPushButton* btnWydatki = nullptr;
    QPushButton* PorCzast_Dochody_btn = nullptr;
    QPushButton* PorCzast_Wydatki_btn = nullptr;
    QPushButton* btnZamknij = nullptr;

private:
    void FormCreate();
    void FormClose();
    void qryOkresCalcFields(db::DataSet& ds);
    QString TekstOkresu(const db::DataSet& lista) const;

    QString m_typ;
    int m_tryb = 0;
    QString m_lAutoSum;
    QString m_rAutoSum;
    std::unique_ptr<TPorownajOkresyQVdtm> m_modul;
    // The unit of qrySprawAkt: the main window's chosen unit.
    int m_idVek = 0;
    int m_idQv = 0;
};

// Opens the window modally while the Rb-27S/Rb-28S report module is held.
void OtworzPorownajOkresy();
