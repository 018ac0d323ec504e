#pragma once
// "Wybierz pozycję": the new parent of a position, chosen in a grid over the editor's page.

#include "platform/ui/Dialog.h"

namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
}
class QPushButton;

class TfrmBilPozParentQV : public ui::Dialog {
    Q_OBJECT
public:
    // przenoszona: ID_BILPOZ of the position being moved (shown grey).
    TfrmBilPozParentQV(db::DataSource* zrodlo, int przenoszona, QWidget* parent = nullptr);

    ui::DataGrid* dbgPozycje;
    QPushButton* btnOK;
    QPushButton* btnAnuluj;
    int Przenoszona;
};

// The chooser while it is shown (made for one choice).
extern TfrmBilPozParentQV* frmBilPozParentQV;
