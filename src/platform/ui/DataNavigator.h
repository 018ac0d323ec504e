#pragma once
// A row of buttons that move through a data set and edit it, enabled from the data set's state
// (a Post button only while a record is being edited, First and Prior not on the first record ...).

#include <QFlags>
#include <QPointer>
#include <QWidget>

#include <map>

class QAbstractButton;
class QToolButton;

namespace db {
class DataSource;
}

namespace ui {

enum class NavButton : unsigned { First = 0x1, Prior = 0x2, Next = 0x4, Last = 0x8, Insert = 0x10, Delete = 0x20,
                                  Edit = 0x40, Post = 0x80, Cancel = 0x100, Refresh = 0x200 };
Q_DECLARE_FLAGS(NavButtons, NavButton)

class DataNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DataNavigator(QWidget* parent = nullptr);
    ~DataNavigator() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    void setVisibleButtons(NavButtons buttons);
    NavButtons visibleButtons() const;
    void setConfirmDelete(bool on);            // asks "Usunąć rekord?" before a delete
    bool confirmDelete() const;
    QAbstractButton* button(NavButton which) const;
    // Runs the button's action as a click does (nothing when the button is disabled or hidden);
    // a failure is reported, and the data set stays as the refusal left it.
    void click(NavButton which);

private:
    void connectSource();
    void updateButtons();
    void run(NavButton which);

    QPointer<db::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    std::map<NavButton, QToolButton*> m_buttons;
    NavButtons m_visible;
    bool m_confirmDelete = true;
};

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::NavButtons)
