#pragma once
// What the registers' windows share: the read-only grid of whole rows, the hourglass of an
// operation, the opener skeleton (module acquired, window shown modally, both released in every
// case, the cursor restored) and the counted pair that acquires and releases a shared module.

#include <QApplication>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QTableView;
class QWidget;

QTableView* SiatkaRejestru(QAbstractItemModel* model, QWidget* rodzic);

// The hourglass for the length of an operation.
struct KlepsydraRejestrow {
    KlepsydraRejestrow() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~KlepsydraRejestrow() { QApplication::restoreOverrideCursor(); }
    KlepsydraRejestrow(const KlepsydraRejestrow&) = delete;
    KlepsydraRejestrow& operator=(const KlepsydraRejestrow&) = delete;
};

// Under the hourglass: acquires the module, makes the window, prepares it (no preparation: ready),
// shows it modally when prepared, releases the module. True when the window ended with OK.
bool OtworzOknoRejestru(bool (*utworzModul)(), bool (*zwolnijModul)(), const std::function<std::unique_ptr<QDialog>()>& okno,
                        const std::function<bool(QDialog&)>& przygotuj = {});

// The counted pair of a shared module: made on first use (the count starts at 0), freed when the
// count returns to zero; a failure shows its message as an error box and answers false.
bool UtworzModulRejestru(QObject*& modul, int& uzycia, const std::function<QObject*()>& utworz, const QString& bladDostepu);
bool ZwolnijModulRejestru(QObject*& modul, int& uzycia, const QString& bladZwolnienia);
