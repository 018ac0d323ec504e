#pragma once
// The report label "Dodatkowe informacje do sprawozdania": the remarks of the current version and
// whether, by whom and by when it is to be corrected, over the header row of the report in use.

#include "platform/ui/Dialog.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class DataSet;
}

class TFrmMetka : public ui::Dialog {
    Q_OBJECT
public:
    // The editors show the header's current row; read-only unless edycja.
    TFrmMetka(db::DataSet& naglowek, bool edycja, QWidget* parent = nullptr);
    ~TFrmMetka() override;

    QPlainTextEdit* MemoUwagi = nullptr;
    QCheckBox* CbDoPoprawki = nullptr;
    QLineEdit* EdKtoPoprawial = nullptr;
    QDateEdit* EdDoKiedy = nullptr;
    QPushButton* BtnZamknij = nullptr;

    // Writes the editors into the header row (only when editable).
    void ZapiszDoNaglowka();

private:
    db::DataSet& m_naglowek;
    bool m_edycja;
};
