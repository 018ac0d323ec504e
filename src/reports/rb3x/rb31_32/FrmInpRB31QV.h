#pragma once
// The Rb-31 entry window (the financial plan of an auxiliary holding) on the shared Rb-3x body: six
// tabs, A and B of paragraphs with their totals, C (the financial result), D (the profit's use),
// E (the working capital) and F (supplementary data) of fixed rows with their texts.
//
// Tab C is locked outside the fourth quarter unless the program INI's switch [QV Rb3x] BlokCRb31
// reads exactly "nie": its stored amounts are then dropped at every fill, the clerk is told so at
// the next activation, and the next save of an editable report writes zeros.

#include "reports/rb3x/FrmInpRb3xCialo.h"

#include <QPointer>

class TfrmInpRB31QV : public TfrmInpRb3xCialo {
    Q_OBJECT
public:
    explicit TfrmInpRB31QV(QWidget* parent = nullptr);

    // ---- the fixed-row tabs ----------------------------------------------------------------
    ui::DataGrid* GridC = nullptr;
    ui::DataGrid* GridD = nullptr;
    ui::DataGrid* GridE = nullptr;
    ui::DataGrid* GridF = nullptr;
    db::MemTable* TblC = nullptr;
    db::MemTable* TblD = nullptr;
    db::MemTable* TblE = nullptr;
    db::MemTable* TblF = nullptr;

    // ---- flags -----------------------------------------------------------------------------
    bool BlokadaC = true;
    // Stored C amounts were dropped by a fill; told at the next activation of any Rb-31 window.
    static bool WyzerowanoC;

    // The switch of the program INI: true unless it reads exactly "nie"; a missing or empty entry
    // is written as "tak".
    static bool CzytajBlokadeC();
    // Tab C takes no amounts: the report's period is not the fourth quarter and the lock is on.
    bool ZakladkaCZablokowana() const;

    // ---- recomputations --------------------------------------------------------------------
    void PrzeliczABC();
    void PrzeliczA();
    void PrzeliczB();
    void PrzeliczC();
    void PrzeliczE();
    void btnSumyClick(bool wlaczone) override;

    // The names of the print module's tables the templates read ("frRB31G", "frRB31S100" ...).
    static QStringList ZbioryWydruku();
    // The template's pages of the other layout switched off (the 2005 layout prints 1, 3, 5, 6).
    static void UstawStronyWydruku(report::Template& szablon, bool postac2005);

protected:
    void PrzeliczWszystko() override;
    void PrzeliczPoSumach() override;
    void ZapiszSekcjeArkusza(TEksportXlsx& zeszyt) override;
    void PrzygotujWydruk() override;
    void PoWydruku() override;
    void PrzeliczPoKolumnie(ui::DataGrid& siatka) override;
    void PrzeliczPoWyjsciu(ui::DataGrid& siatka) override;
    std::function<void()> CelKlawiszaEnter(const ui::DataGrid& siatka) override;
    bool KomorkaLiczona(const ui::DataGrid& siatka, const QString& kod, const QString& par, const QString& pole) const override;
    bool PrzyjmujeKwoty(const db::MemTable* t) const override;
    void KwotyPominiete(const QVariantList& wiersz) override;
    bool SiatkaEdytowalna(const ui::DataGrid* siatka) const override;
    void WierszZapisany(db::MemTable* t) override;
    void changeEvent(QEvent* zdarzenie) override;

private:
    // FormActivate: the dropped C amounts told once, the report marked modified.
    void FormActivate();
};

extern QPointer<TfrmInpRB31QV> frmInpRB31QV;

// Opens the Rb-31 window, with the arguments of OtworzInpRB30.
void OtworzInpRB31(bool ZBufora, int Podtyp, int Kontekst);
