#pragma once
// A band that opens and closes under its caption button ("&Wybierz sprawozdanie"): open it shows
// its content at a fixed height, closed only the caption. Handlers may refuse either change.

#include <QWidget>

#include <functional>

class QAbstractButton;
class QToolButton;

namespace ui {

class BandPanel : public QWidget {
    Q_OBJECT
public:
    explicit BandPanel(const QString& caption, QWidget* parent = nullptr);

    QWidget* content() const;                  // put the band's controls here
    QAbstractButton* captionButton() const;
    void setCaption(const QString& caption);
    void setExpandedHeight(int pixels);        // 280 for the version band
    int expandedHeight() const;
    bool isExpanded() const;
    // Run the can-event first (a handler may set allow to false), then change and run the do-event.
    // Nothing happens when the band already is so.
    void expand();
    void collapse();
    void toggle();

    std::function<void(BandPanel&, bool& allow)> OnCanExpand, OnCanCollapse;
    std::function<void(BandPanel&)> OnExpand, OnCollapse;

signals:
    void expandedChanged(bool expanded);

private:
    bool allowed(const std::function<void(BandPanel&, bool&)>& handler);
    void apply(bool expanded);

    QToolButton* m_caption;
    QWidget* m_content;
    int m_expandedHeight = 280;
    bool m_expanded = false;
};

} // namespace ui
