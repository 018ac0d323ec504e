#pragma once
// "Zawartość pliku ZIP": the reports of an archive under control, with the unit, the remarks and
// the check of a control code typed from the report's printout against the one in the archive.

#include "platform/ui/Dialog.h"
#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TdtmKontrZip;

namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
}

class TfrmSpraw : public ui::Dialog {
    Q_OBJECT
public:
    // log: where the check's lines go (the control window's log).
    TfrmSpraw(TdtmKontrZip* dane, std::function<void(const QString&)> log, QWidget* parent = nullptr);
    ~TfrmSpraw() override;

    // "Sprawdź znacznik" for the selected report.
    void SprawdzZnacznik();
    // "Co zrobić, gdy znaczniki się nie zgadzają": the help page of that case.
    void CoZrobic();
    // Follows the selected report: its unit's name, type, remarks; a typed code that is not the
    // report's is cleared.
    void PokazBiezace();

    QLineEdit* NazwaQV;
    QLineEdit* NazwaTypu;
    QLineEdit* eTestZn;
    QPushButton* btnSprawdz;
    QPushButton* btnCoZrobic;
    QPlainTextEdit* memUwagi;
    ui::DataGrid* grdSpraw;
    QPushButton* btnZamknij;

protected:
    bool event(QEvent* e) override;

private:
    TdtmKontrZip* m_dane;
    std::function<void(const QString&)> m_log;
    db::DataSource* m_zrodlo;
};
