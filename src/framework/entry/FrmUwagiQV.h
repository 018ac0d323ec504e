#pragma once
// The remark dialog "Uwagi do sprawozdania jednostek organizacyjnych": the remark field of one
// record in a memo, or (PokazOpisKlasyfikacji) a read-only rich-text description instead.
//
// A remark may be typed into a memory table the report keeps read-only (an approved version's
// rows): while the dialog shows, such a table's read-only flag is cleared, and closing writes the
// memo into the record, posts it with the table's before-post handler suspended and restores the
// flag. The memo itself is read-only without Edycja and whenever the open report is approved
// (its header's DATAZAK is set).

#include "platform/ui/Dialog.h"
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

class TFrmUwagiQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TFrmUwagiQV(QWidget* parent = nullptr);
    ~TFrmUwagiQV() override;

    QLabel* LblUwaga = nullptr;
    QPlainTextEdit* MemoUwagi = nullptr;
    QPushButton* BtnZamknij = nullptr;
    // Hidden unless a classification description is shown.
    QTextEdit* RichUwagi = nullptr;

    // The remark may be changed (subject to the report's approval).
    bool Edycja = false;

    // The record whose field the memo shows; none: the memo stays empty.
    void UstawZrodlo(db::DataSource* zrodlo, const QString& pole = QStringLiteral("UWAGI"));
    db::DataSet* DaneMemo() const;

    // What showing and closing do; showEvent and done call them once each.
    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;

public:
    void done(int result) override;

private:
    bool TylkoDoOdczytu() const;

    QPointer<db::DataSource> m_zrodlo;
    QString m_pole;
    QPointer<db::MemTable> m_tabela;   // the memory table whose read-only flag is held
    bool m_tabelaTylkoDoOdczytu = false;
    bool m_pokazany = false;
};
