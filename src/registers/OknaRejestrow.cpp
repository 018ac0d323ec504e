/*
 * Gives the register windows a common grid, a modal opening sequence and a use count for a shared
 * module. An opening acquires the module first and releases it once afterwards, also when the
 * dialog throws; a refused acquisition is not released. That fits UtworzModulRejestru, which
 * raises the count only after creation succeeded.
 */
#include "OknaRejestrow.h"

#include "core/ui/PokazKomunikat.h"

#include <QHeaderView>
#include <QTableView>

QTableView* SiatkaRejestru(QAbstractItemModel* model, QWidget* rodzic)
{
    auto* t = new QTableView(rodzic);
    t->setModel(model);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

bool OtworzOknoRejestru(bool (*utworzModul)(), bool (*zwolnijModul)(), const std::function<std::unique_ptr<QDialog>()>& okno,
                        const std::function<bool(QDialog&)>& przygotuj)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!utworzModul()) {
        QApplication::restoreOverrideCursor();
        return false;
    }
    bool wynik = false;
    // Qt stacks override cursors, so the one set above needs exactly one restore; the flag tells
    // the handler whether that is still due, as it is when okno or przygotuj throws but not when
    // exec does.
    bool kursor = true;
    try {
        // Scoped to the try block so that the dialog is destroyed before zwolnijModul runs, on
        // both paths.
        std::unique_ptr<QDialog> w = okno();
        const bool gotowe = !przygotuj || przygotuj(*w);
        QApplication::restoreOverrideCursor();
        kursor = false;
        if (gotowe)
            wynik = w->exec() == QDialog::Accepted;
    } catch (...) {
        if (kursor)
            QApplication::restoreOverrideCursor();
        zwolnijModul();
        throw;
    }
    zwolnijModul();
    return wynik;
}

bool UtworzModulRejestru(QObject*& modul, int& uzycia, const std::function<QObject*()>& utworz, const QString& bladDostepu)
{
    try {
        if (!modul) {
            uzycia = 0;
            modul = utworz();
        }
        // Two nested openings count 1, 2; the releases go back to 1, where the module stays, then
        // 0, where it is deleted.
        ++uzycia;
        return true;
    } catch (...) {
        PokazKomunikat(bladDostepu, 2);
        return false;
    }
}

bool ZwolnijModulRejestru(QObject*& modul, int& uzycia, const QString& bladZwolnienia)
{
    try {
        --uzycia;
        if (uzycia <= 0 && modul) {
            delete modul;
            modul = nullptr;
            uzycia = 0;
        }
        return true;
    } catch (...) {
        PokazKomunikat(bladZwolnienia, 2);
        return false;
    }
}
