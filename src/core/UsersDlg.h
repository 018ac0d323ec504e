#pragma once
// The users-and-rights dialog "Użytkownicy ...": users with their details, their function rights,
// the units and the report types they may work on.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QStandardItemModel;
class TdtmUser;

class TUsersDlg : public QDialog {
    Q_OBJECT
public:
    TUsersDlg(TdtmUser* dm, QWidget* parent = nullptr);
    ~TUsersDlg() override;

private:
    struct Impl;
    Impl* d;
    friend class TUsersDlgTest;
};

// Opens the dialog with its data module, writable for an administrator and read-only otherwise;
// frees both when it closes.
void OtworzUsers(QWidget* parent = nullptr);
