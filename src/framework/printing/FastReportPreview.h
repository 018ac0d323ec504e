#pragma once
// The program's print-preview window: view, page and file buttons over the preview control, the zoom
// menu, keyboard scrolling, and the one shared window most printouts are shown in.

#include "platform/ui/Dialog.h"
#include <QList>

class QAction;
class QMenu;
class QToolButton;

namespace report {
class PreviewWidget;
class Report;
} // namespace report

class TFastReportPreviewForm : public ui::Dialog {
    Q_OBJECT
public:
    explicit TFastReportPreviewForm(QWidget* parent = nullptr);

    virtual void UstawRaport(report::Report* raport);
    // zoom > -1 sets the zoom; the zoom button always shows the zoom in use afterwards.
    virtual void UstawZoom(double zoom);
    virtual void WybierzWidok(QAction* pozycja);
    virtual void UstawPrzyciskWidoku(QToolButton* przycisk);

    report::Report* Raport() const { return m_raport; }
    report::PreviewWidget* Podglad() const { return m_podglad; }
    QMenu* MenuZoom() const { return m_menuZoom; }
    QToolButton* PrzyciskZoom() const { return m_przyciskZoom; }
    // Tool buttons and zoom-menu items by their hint or caption; nullptr when there is none.
    QToolButton* Przycisk(const QString& podpowiedz) const;
    QAction* PozycjaMenu(const QString& tekst) const;
    // The four view buttons: whole page, 100 %, page width, two pages.
    const QList<QToolButton*>& PrzyciskiWidoku() const { return m_przyciskiWidoku; }

    // Shows the prepared report modally, opening in the report's initial view. Without a report
    // the error is reported and raised.
    int PokazModalnie();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The tool bar, for the windows that add their own buttons.
    QWidget* PasekNarzedzi() const { return m_pasek; }
    QToolButton* DodajPrzycisk(const QString& podpowiedz, const QString& tekst);

private:
    void UstawWidokPoczatkowy();
    bool ObsluzKlawisz(QKeyEvent* event);

    report::Report* m_raport = nullptr;
    report::PreviewWidget* m_podglad;
    QWidget* m_pasek;
    QMenu* m_menuZoom;
    QToolButton* m_przyciskZoom = nullptr;
    QList<QToolButton*> m_przyciski;
    QList<QToolButton*> m_przyciskiWidoku;
};

// The shared window of the whole program.
bool UtworzPodglad();
report::PreviewWidget* PodajPodglad();
TFastReportPreviewForm* PodgladWspolny();
void PokazPodglad(report::Report* raport);
void ZwolnijPodglad();
