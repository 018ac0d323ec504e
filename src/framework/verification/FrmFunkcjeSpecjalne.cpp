/*
 * Lists the special functions held by the verification module in a one-column grid and runs the
 * chosen one from a script file. PokazFunkcjeDodatkowe makes the module if there is none, opens
 * the window and releases what it made. The button and a double click both lead to WykonajFunkcje,
 * which runs the script for the current record and reads the list again. The list and its current
 * record live in the module's query, so the module must exist before the window and outlast it.
 */
#include "framework/verification/FrmFunkcjeSpecjalne.h"

#include "framework/verification/DataModule1QV.h"
#include "framework/verification/SiatkaJednegoPola.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString NazwaSkryptuSpecjalnego = QStringLiteral("specjalneQV.pas");

} // namespace

QString PlikFunkcjiSpecjalnych()
{
    return TDataModule1QV::PlikSkryptu(NazwaSkryptuSpecjalnego);
}

TfrmFunSpec::TfrmFunSpec(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmFunSpec"));
    setWindowTitle(QStringLiteral("Funkcje dodatkowe"));
    resize(560, 380);
    auto* uklad = new QVBoxLayout(this);
    Siatka = new QTableView(this);
    uklad->addWidget(Siatka, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    BtnWykonaj = new QPushButton(QStringLiteral("Wykonaj wybraną funkcję"), this);
    BtnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    for (QPushButton* b : {BtnWykonaj, BtnZamknij}) {
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    uklad->addLayout(przyciski);

    // The grid moves the module's query to the selected row, and so the module knows which
    // function to run without being told here.
    PodlaczSiatkeJednegoPola(Siatka, DataModule1QV ? DataModule1QV->rxqrBledyFunSpec : nullptr, QStringLiteral("TRESC"),
                             QStringLiteral("Opis funkcji specjalnej"));
    connect(BtnWykonaj, &QPushButton::clicked, this, &TfrmFunSpec::WykonajFunkcje);
    connect(Siatka, &QTableView::doubleClicked, this, &TfrmFunSpec::WykonajFunkcje);
    connect(BtnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void TfrmFunSpec::FormCreate()
{
    if (PlikFunkcjiSpecjalnych().isEmpty())
        BtnWykonaj->setEnabled(false);
}

// Selects the first row after opening, so there is a chosen function before the user clicks
// anything. An empty list is left without a selection.
void TfrmFunSpec::OtworzListe()
{
    if (!DataModule1QV)
        return;
    DataModule1QV->OtworzFunkcjeSpecjalne();
    if (Siatka->model() && Siatka->model()->rowCount() > 0)
        Siatka->setCurrentIndex(Siatka->model()->index(0, 0));
}

void TfrmFunSpec::WykonajFunkcje()
{
    // The double click runs only what the button may run.
    if (!BtnWykonaj->isEnabled() || !DataModule1QV)
        return;
    // Looked up again for each run, because the file may have disappeared since the constructor
    // set the button.
    const QString plik = PlikFunkcjiSpecjalnych();
    if (plik.isEmpty())
        return;
    try {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        DataModule1QV->PoliczFunkcjeSpecjalna(plik);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmFunSpec.WykonajFunkcje"));
    }
    // Also after a failure: the function may have changed the dictionary before it failed.
    try {
        // Closed first so that OtworzListe reads the rows anew; the selection then returns to the
        // first row.
        DataModule1QV->rxqrBledyFunSpec->Close();
        OtworzListe();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmFunSpec.WykonajFunkcje"));
    }
}

bool PokazFunkcjeDodatkowe()
{
    // A module that exists already belongs to its maker (the report being open): it stays.
    const bool wlasnyModul = !DataModule1QV;
    // Declared outside the try block, so an exception is reported before anything is released. The
    // window is deleted before the module, because its grid still reads the module's query.
    struct Zwolnij {
        bool modul;
        QPointer<TfrmFunSpec> okno;
        ~Zwolnij()
        {
            TZapiszKursor kursor;
            delete okno.data();
            if (modul)
                ZwolnijModulBledow();
        }
    } zwolnij{wlasnyModul, nullptr};
    try {
        {
            TZapiszKursor kursor;
            kursor.UstawKlepsydre();
            // Without the module there is nothing to show; the guard still runs on this return.
            if (!UtworzModulBledow())
                return true;
            zwolnij.okno = new TfrmFunSpec(QApplication::activeWindow());
            zwolnij.okno->OtworzListe();
        }
        zwolnij.okno->exec();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("PokazFunkcjeDodatkowe"));
    }
    return true;
}
