#pragma once
// The Rb-34 entry window (the special funds of a unit, per chapter) on Rb-32's three-tab body, every
// row carrying its own DZIAL and ROZDZIAL. A unit keeps a report per chapter (plan VAL1 other than
// "0", the chapter columns hidden and taken from the plan row) and the chapter summary of the whole
// unit (plan VAL1 "0", the chapter typed per row), which "Sumaryczne" fills from the chapter reports.
// The control numbers count the chapter once per chapter (the regulation's mode) or on every row
// (the ministry's mode); the report's SUMY_ROZP parameter keeps the mode.

#include "reports/rb3x/rb31_32/FrmInpRB32QV.h"

#include <QPointer>

class QPushButton;

namespace report {
class Template;
}

class TfrmInpRB34QV : public TfrmInpRB32QV {
    Q_OBJECT
public:
    explicit TfrmInpRB34QV(QWidget* parent = nullptr);

    QPushButton* btnSumaryczne = nullptr;

    // The chapter summary of the unit: the plan row's VAL1 "0".
    bool WszystkieRozdzialy = false;
    // The sums mode: set, the chapter counts once per chapter; clear, on every row.
    bool SumyWgRozporzadzenia = false;

    // Cycles: sums not computed -> the ministry's mode -> the regulation's mode -> not computed.
    void btnSumyClick(bool wlaczone) override;
    // Asks, then fills the report from the unit's chapter reports (nothing saved).
    void btnSumaryczneClick();

    // The button's caption for the state.
    static QString PodpisPrzyciskuSum(bool autoSum, bool wgRozporzadzenia);
    // Every page of the template printed but the fourth and fifth of one of five pages or more.
    static void UstawStronyWydruku(report::Template& szablon);

protected:
    void WypelnijZakladki(db::DataSet& zrodlo) override;
    void UstawEdycjeZakladek(bool edycja) override;
    void UstawPrzyciski() override;
    void ZapiszSekcjeArkusza(TEksportXlsx& zeszyt) override;
    // The print module of the run: made, its queries opened and bound; freed after the preview.
    void PrzygotujWydruk() override;
    void PoWydruku() override;
    qint64 LiczbaKontrolna(db::MemTable* wolne) override;
    bool NowyWierszZRozdzialemPlanu() const override { return !WszystkieRozdzialy; }

private:
    QString WartoscPlanu(const char* pole) const;
    void SekcjaParagrafow(TEksportXlsx& zeszyt, const QString& tytul, const QString& kod,
                          std::initializer_list<std::pair<const char*, const char*>> stale);
    // SUMY_ROZP of the module's parameters, appended when missing; none without a module.
    db::DataSet* ParametrSum() const;
    void WczytajTrybSum();
    void ZapiszTrybSum();
    void UstawPodpisSum();
};

extern QPointer<TfrmInpRB34QV> frmInpRB34QV;

// Opens the Rb-34 window, with the arguments of OtworzInpRB30; a chapter report the program's
// settings close is refused with a message (off the import wizard's path, no window).
void OtworzInpRB34(bool ZBufora, int Podtyp, int Kontekst);
