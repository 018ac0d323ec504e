#pragma once
// The Rb-33 entry window (the financial plans of special-purpose funds) on the shared Rb-3x body:
// A and B of paragraphs with their totals, C the state of the funds, and in the 2005 layout D1
// (receivables) and D2 (liabilities), each of paragraph rows over its "100" row and its total.
// A fund's summary (plan VAL2 "Zbiorcze") is edited, computed and approved like any other report.

#include "reports/rb3x/FrmInpRb3xCialo.h"

#include <QPointer>

class TfrmInpRB33QV : public TfrmInpRb3xCialo {
    Q_OBJECT
public:
    explicit TfrmInpRB33QV(QWidget* parent = nullptr);

    ui::DataGrid* GridC = nullptr;
    ui::DataGrid* GridX = nullptr;
    TInpGrid* GridX1 = nullptr;
    ui::DataGrid* GridY = nullptr;
    TInpGrid* GridY1 = nullptr;
    ui::LookupList* RxLookX = nullptr;
    ui::LookupList* RxLookY = nullptr;
    db::MemTable* TblC = nullptr;
    db::MemTable* TblX = nullptr;
    db::MemTable* TblX1 = nullptr;
    db::MemTable* TblY = nullptr;
    db::MemTable* TblY1 = nullptr;

    void PrzeliczA();
    void PrzeliczB();
    void PrzeliczC();
    void PrzeliczD1();
    void PrzeliczD2();

    // The row of this KOD whose PAR, trimmed, is `par` trimmed (a total row: blank, empty or null).
    static bool ZnajdzKodPar(db::DataSet& t, const QString& kod, const QString& par);
    // The names of the print module's tables the templates read ("frRB33G", "frRB33XRAZEM" ...).
    static QStringList ZbioryWydruku();
    // The template's pages of the other layout switched off (the 2005 layout prints 1, 3, 4, 5).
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

private:
    // D1 or D2: the paragraph rows and the "100" row summed into the total row; R5 kept.
    void PrzeliczD(db::MemTable* wolne, db::MemTable* stale, const QString& kod);
    // The sheet's D section: the paragraph rows, then the "100" row and the total where present.
    void WierszeD(TEksportXlsx& zeszyt, const QString& kod);
};

extern QPointer<TfrmInpRB33QV> frmInpRB33QV;

// Opens the Rb-33 window, with the arguments of OtworzInpRB30.
void OtworzInpRB33(bool ZBufora, int Podtyp, int Kontekst);
