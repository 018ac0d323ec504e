#pragma once
// The classification grid of the Rb-28S form: the shared grid with the paragraph-group column
// (KOD_GRPAR, between the rozdział and the paragraph). In the paragraph-group form a row either
// states the plan of a whole group (code and R1 only, no paragraph) or is a paragraph row (no R1);
// outside it the group column is never entered. The editable columns follow the current row.

#include "SiatkaKlasyfikacji.h"

#include <functional>

class TSiatkaKlasyfikacjiW : public TSiatkaKlasyfikacji {
    Q_OBJECT
public:
    // Grid columns of this form.
    enum Kolumna { KolDzial = 0, KolRozdzial = 1, KolGrupa = 2, KolPar = 3, KolPar4 = 4, KolR1 = 5, KolR10 = 6, KolR9 = 13 };

    TSiatkaKlasyfikacjiW(const UstawieniaSiatki& ustawienia, db::DataSet* grupy, ui::DataGrid* grid, ui::LookupList* look1,
                         ui::LookupList* look2, QObject* parent = nullptr);

    bool PostacGrpw = false;                 // the paragraph-group form
    std::function<bool()> R10Dozwolone;      // R10 and R14 may be typed (a quarter, or BlokZ off)

    // The grid's events, and the insertion rule that opens the columns of a new row first.
    void Podlacz() override;

    // The editable columns of the current row (group row, paragraph row, outside the form).
    void SetColumns();
    bool WierszGrupy() const;

    bool SprawdzPodzialke(bool Wymus) override;
    void SprawdzWiersz(db::DataSet& ds) override;
    bool WierszPoprawny() override;
    void GridColExit() override;
    void GridColEnter(int poprzednia) override;

private:
    bool SprawdzGrupe(bool Wymus);
    void UstawEdycje(const char* pole, bool edytowalna);
    // Empties the paragraph of a group row (a group row has none).
    void WyczyscParagrafGrupy();

    db::DataSet* m_grupy;
    db::DataSource* m_zrodloGrup;
};
