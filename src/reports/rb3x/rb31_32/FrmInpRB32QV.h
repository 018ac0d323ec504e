#pragma once
// The Rb-32 entry window (the financial plan of a special fund) on the shared Rb-3x body: three
// tabs, A and B of paragraphs with their totals and C of two fixed rows; plan and execution only
// (no R5), no layout by period, no workbook and no sums over a group of units.

#include "reports/rb3x/FrmInpRb3xCialo.h"

#include <QPointer>

class TfrmInpRB32QV : public TfrmInpRb3xCialo {
    Q_OBJECT
public:
    explicit TfrmInpRB32QV(QWidget* parent = nullptr);

    ui::DataGrid* GridC = nullptr;
    db::MemTable* TblC = nullptr;

    void PrzeliczA();
    void PrzeliczB();

    // The names of the print module's tables the templates read ("frRB32H", "frRB32W020" ...).
    static QStringList ZbioryWydruku();

protected:
    // A report on Rb-32's body (Rb-34): its description and the paragraphs of the rows added after
    // the control rows of A ("K") and B ("P").
    TfrmInpRB32QV(const OpisCialaRb3x& opis, const char* parK, const char* parP, QWidget* parent);

    void PrzeliczWszystko() override;
    void PrzeliczPoSumach() override;
    void ZapiszSekcjeArkusza(TEksportXlsx&) override {}
    void PrzygotujWydruk() override;
    void PoWydruku() override;
    void PrzeliczPoKolumnie(ui::DataGrid& siatka) override;
    void PrzeliczPoWyjsciu(ui::DataGrid& siatka) override;
    std::function<void()> CelKlawiszaEnter(const ui::DataGrid& siatka) override;
    bool KomorkaLiczona(const ui::DataGrid& siatka, const QString& kod, const QString& par, const QString& pole) const override;

private:
    rb3x::RegulySekcji m_regulyA, m_regulyB;
};

extern QPointer<TfrmInpRB32QV> frmInpRB32QV;

// Opens the Rb-32 window, with the arguments of OtworzInpRB30.
void OtworzInpRB32(bool ZBufora, int Podtyp, int Kontekst);
