#pragma once
// The drop-down list of code and name over a look-up data set, bound to a field of a record: the
// combo the entry forms lay over a grid's column header while a classification code is typed.
// Typing selects by code (an incremental prefix over the key column: "75" selects "750"), or, when
// no code starts so, by the start of a name in any letter case ("adm" selects "Administracja ...");
// Enter or a click writes the chosen code into the record (putting it in edit); Esc runs OnKeyDown
// with Qt::Key_Escape first and closes without writing. A list dropped while its window is not
// active (a message box was up) takes the focus when the window is active again.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QTableView;

namespace db {
class DataSetModel;
class DataSource;
class Field;
} // namespace db

namespace ui {

class LookupList : public QWidget {
    Q_OBJECT
public:
    explicit LookupList(QWidget* parent = nullptr);
    ~LookupList() override;

    void setDataSource(db::DataSource* source);   // the record whose field is written
    db::DataSource* dataSource() const;
    void setDataField(const QString& field);      // the field written ("DZIAL")
    QString dataField() const;
    void setListSource(db::DataSource* source);   // the look-up
    db::DataSource* listSource() const;
    void setDisplayFields(const QString& fields); // "DZIAL;NAZWA": columns of the drop-down
    QString displayFields() const;
    void setKeyField(const QString& field);       // the look-up's column matched and written ("DZIAL")
    QString keyField() const;
    // Over the column's header section: its left edge and height; the width is the section's, or
    // the list's minimumWidth() when that is wider (the forms' wide lists of code and name).
    void placeOverHeader(QTableView* grid, int column);

    // Opens the list on the look-up row of the field's value; a value the look-up lacks opens on
    // the look-up's current row, an empty one with no row chosen.
    void dropDown();
    void closeUp(bool accept);   // accept: writes the chosen code (record put in edit); OnCloseUp runs
    bool isDroppedDown() const;
    QString text() const;        // the code typed or chosen so far

    // The drop-down's own view (for placing and for tests).
    QTableView* listView() const;

    std::function<void(LookupList&, bool accepted)> OnCloseUp;
    std::function<void(LookupList&, int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;  // before its own keys; key 0 consumes

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeList();
    void selectRow(int row);
    int currentListRow() const;
    int rowOfCode(const QString& code) const;
    int rowOfPrefix(const QString& prefix) const;   // by code, else by the start of a name
    QString codeAt(int row) const;
    void typeCharacter(const QString& ch);
    void moveSelection(int delta);
    bool writeChosen(int row);
    void ensureModel();
    int keyFieldIndex() const;
    void showText(const QString& text);
    void watchWindow();

    QPointer<db::DataSource> m_source;
    QPointer<db::DataSource> m_listSource;
    QString m_dataField;
    QString m_keyField;
    QString m_displayFields;
    QString m_text;
    QLabel* m_caption = nullptr;
    QPointer<QTableView> m_list;   // a child of the window, so that it can overlay the grid
    QPointer<QWidget> m_watchedWindow;   // whose activation gives the dropped list the focus back
    db::DataSetModel* m_model = nullptr;
    bool m_dropped = false;
    bool m_closing = false;
};

} // namespace ui
