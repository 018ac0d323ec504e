#pragma once
// The chooser of a state budget part ("Wybór części budżetowej"): every row of S_CZESCIB in CZB_ID
// order, read-only, with OK and Cancel.

#include "platform/ui/Dialog.h"

class QPushButton;
namespace db {
class DataSource;
class SqlQuery;
} // namespace db
namespace ui {
class DataGrid;
}

class TfmWyborCz : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfmWyborCz(QWidget* parent = nullptr);
    ~TfmWyborCz() override;

    // Opens the list positioned on the part (the first one when it is not there); false when the
    // list could not be read (reported).
    bool Otworz(int czbId);

    db::SqlQuery* qrCzesci() const { return m_czesci; }
    ui::DataGrid* dbgCzesci() const { return m_lista; }
    QPushButton* btnOK() const { return m_ok; }
    QPushButton* btnAnuluj() const { return m_anuluj; }

private:
    db::SqlQuery* m_czesci = nullptr;
    db::DataSource* m_src = nullptr;
    ui::DataGrid* m_lista = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_anuluj = nullptr;
};

// After OK czesc is the chosen CZESCBUDZET and czbId its CZB_ID, and the answer is true; after
// Cancel both stay as they were.
bool WybierzCzescBudzetowa(int& czbId, QString& czesc);
