#pragma once
// The preview control: shows the pages of a prepared report, zoomed by a percentage or fitted to the
// page width, to one page or to two pages side by side, and offers the preview's own operations
// (pages, find, open and save a printout, print, page setup). The program's windows save the pages
// shown through their own save dialog, in any format the engine writes (Export.h).

#include "PreparedReport.h"

#include <QAbstractScrollArea>
#include <QString>

#include <memory>

class QPrinter;

namespace report {

class PreviewWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { Percent, PageWidth, WholePage, TwoPages };

    explicit PreviewWidget(QWidget* parent = nullptr);
    ~PreviewWidget() override;

    // The pages shown (not owned; nullptr shows nothing). Shows the first page.
    void setReport(const PreparedReport* report);
    const PreparedReport* report() const { return m_report; }

    ZoomMode zoomMode() const { return m_mode; }
    // The zoom in percent actually used (for the fitted modes: what the fit gives at the present size).
    double zoom() const;
    void setZoom(double percent);
    void setZoomMode(ZoomMode mode);

    // Pages are 0-based; the current page is the one at the top of the view.
    int pageCount() const;
    int currentPage() const;
    void setPage(int index);
    void firstPage() { setPage(0); }
    void lastPage() { setPage(pageCount() - 1); }
    void nextPage() { setPage(currentPage() + 1); }
    void previousPage() { setPage(currentPage() - 1); }

    // Finds the text (case-insensitive) after the last place found; shows its page. False when absent.
    bool findText(const QString& text);
    void findTextDialog();
    FoundText lastFound() const { return m_found; }

    // Saved printouts in our own format; owned pages replace the shown report.
    bool openPrintout(const QString& path, QString* error = nullptr);
    bool savePrintout(const QString& path, QString* error = nullptr) const;
    void openPrintoutDialog();
    void printDialog();
    void pageSetupDialog();
    QPrinter& printer();

signals:
    void zoomChanged();
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerMm() const;
    QSizeF largestPageMm() const;
    // The rectangle of a page in content pixels at the present zoom.
    QRectF pageRect(int index) const;
    QSize contentSize() const;
    void updateScrollBars();

    const PreparedReport* m_report = nullptr;
    std::unique_ptr<PreparedReport> m_opened;
    ZoomMode m_mode = ZoomMode::PageWidth;
    double m_percent = 100;
    FoundText m_found;
    QString m_lastSearch;
    std::unique_ptr<QPrinter> m_printer;
    int m_lastPage = -1;
};

} // namespace report
