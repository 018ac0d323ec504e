#pragma once
// The Rb-30 entry window (the financial plan of a budget establishment) on the shared Rb-3x body:
// five tabs, A and B of paragraphs with their totals, C (the working capital), D.1 (investment
// sources) and D.2 (the cash settlement with the budget) of fixed rows with their texts.

#include "reports/rb3x/FrmInpRb3xCialo.h"

#include <QPointer>

class TfrmInpRB30QV : public TfrmInpRb3xCialo {
    Q_OBJECT
public:
    explicit TfrmInpRB30QV(QWidget* parent = nullptr);

    // ---- the fixed-row tabs ----------------------------------------------------------------
    ui::DataGrid* GridC = nullptr;
    ui::DataGrid* GridD1 = nullptr;
    ui::DataGrid* GridD2 = nullptr;
    db::MemTable* TblC = nullptr;
    db::MemTable* TblD1 = nullptr;
    db::MemTable* TblD2 = nullptr;

    // ---- recomputations --------------------------------------------------------------------
    void PrzeliczA();
    void PrzeliczB();
    void PrzeliczC();
    void PrzeliczD1();

    // The template's pages of the other layout switched off (the 2005 layout prints 1, 3, 4, 6).
    static void UstawStronyWydruku(report::Template& szablon, bool postac2005);
    // The names of the print module's section tables the templates read ("frRB30G", "frRB30H" ...).
    static QStringList ZbioryWydruku();
    // A cell of D.1 (its row code, its field) may be typed into in the period's layout.
    bool KomorkaD1Edytowalna(const QString& par, const QString& pole) const;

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
    void editHKeyDown(bool sekcjaA) override;

private:
    // D.1: the remark column entered goes on to the first column of the next row.
    void GridD1ColEnter(ui::DataGrid& siatka);
};

extern QPointer<TfrmInpRB30QV> frmInpRB30QV;

// Opens the Rb-30 window: from the main window (false, the plan row's PODTYP or 0, 0) or from the
// import wizard (true, the buffered report's PODTYP, its buffer).
void OtworzInpRB30(bool ZBufora, int Podtyp, int Kontekst);
