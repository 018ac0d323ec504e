#pragma once
// A band of headings over a table view whose sections stand over the view's columns: each section
// (a framed caption or any widget) spans a range of the view's columns on one or more rows of the
// band, and its left edge and width follow those columns whenever a column is resized, hidden or
// shown, or the view scrolls sideways. A section whose columns are all hidden is hidden with them.

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTableView;

namespace ui {

class HeadingBand : public QWidget {
    Q_OBJECT
public:
    // The band follows `view`; put it in a layout right above the view.
    explicit HeadingBand(QTableView* view, QWidget* parent = nullptr);

    // A framed, centred, word-wrapped caption over the columns first ... last (model columns), on
    // the band's rows row ... row + rowSpan - 1.
    QLabel* addHeading(const QString& text, int firstColumn, int lastColumn, int row = 0, int rowSpan = 1);
    // Any widget as a section (the band becomes its parent).
    void addSection(QWidget* widget, int firstColumn, int lastColumn, int row = 0, int rowSpan = 1);

    int sectionCount() const { return m_sections.size(); }
    QWidget* sectionWidget(int index) const { return m_sections[index].widget; }
    int firstColumn(int index) const { return m_sections[index].first; }
    int lastColumn(int index) const { return m_sections[index].last; }

    // Places every section again; the band calls it itself on every change of the view's columns.
    void relayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Section {
        QPointer<QWidget> widget;
        int first = 0;
        int last = 0;
        int row = 0;
        int rowSpan = 1;
    };
    QList<int> rowHeights() const;

    QPointer<QTableView> m_view;
    QList<Section> m_sections;
};

} // namespace ui
