#pragma once
// The entry window of "PRBN", the report on the receivables of a group of units by title: the one
// row of the report module's MemPRBN as a fixed grid of 96 amount edits (8 rows by 12 sectors of
// the debtor), under the group's name; nothing is computed on it.

#include "reports/rb50_zz_debt_unz/debt/FrmInpPRBQV.h"

class TfrmInpPRBNQV : public TFrmInpPRBQV {
    Q_OBJECT
public:
    explicit TfrmInpPRBNQV(QWidget* parent = nullptr);

    TSiatkaKwotPRB* Siatka = nullptr;

    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;
    void PodlaczModulDanych() override;

protected:
    QList<db::MemTable*> TabeleJednowierszowe() const override;
};

// The row titles of the receivables grid as the sheet writes them, top to bottom.
const QStringList& TytulyWierszyPRBN();

// Opens PRBN of the current unit and period for the plan row Podtyp; from the intake wizard the copy
// in the buffer slice IdBufora, read-only.
void OtworzInpPRBN(bool ZBufora, int Podtyp, int IdBufora);
