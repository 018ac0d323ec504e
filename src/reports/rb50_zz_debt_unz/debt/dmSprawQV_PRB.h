#pragma once
// The report data module of the two public-debt reports a supervising office keeps for a group of
// units: "PRBN", the receivables by title (one row of 8 x 12 amounts), and "PRBZ", the liabilities by
// debt title (one row of 8 x 12 amounts), the sureties and guarantees (one row of 7 x 6) and the lists
// of foreign credits and issued securities. It computes nothing; the one rule it applies is that an
// approved version is never written.
//
// A save is one transaction over the report's tables: a failure at any table leaves all of them as
// stored.

#include "framework/store/dmSprawQV.h"

#include <QString>
#include <QStringList>

class TdtmSprawQV_PRB : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_PRB(QObject* parent = nullptr);

    // Each: IDD, the columns of its table in table order, then JESTU ("U": the row has a remark).
    db::MemTable* MemPRBN;    // QVPRBN, one row
    db::MemTable* MemPRBZE;   // QVPRBZE, one row
    db::MemTable* MEmPRBZF;   // QVPRBZF, one row
    db::MemTable* MEmPRBZK;   // QVPRBZK, the foreign credits
    db::MemTable* MemPRBZP;   // QVPRBZP, the issued securities
    db::DataSource* SrcPRBN;
    db::DataSource* SrcPRBZE;
    db::DataSource* SrcPRBZF;
    db::DataSource* SrcPRBZK;
    db::DataSource* SrcPRBZP;

    // 2 while a version is loaded, 1 afterwards.
    int StanModulu = 1;

    // The row codes of the receivables and liabilities grids, top to bottom, and their sector codes,
    // left to right; the guarantees' rows and sectors.
    static const QStringList& WierszeTytulow();
    static const QStringList& SektoryTytulow();
    static const QStringList& WierszeGwarancji();
    static const QStringList& SektoryGwarancji();
    // The amount fields of a one-row table in table order: 96 for "N" and "E", 42 for "F".
    static QStringList PolaKwot(const QChar& litera);

    // The memory tables of a type, the one-row tables first.
    QList<db::MemTable*> TabeleTypu(const QString& typ) const;

    // ---- overrides of the base -------------------------------------------------------------
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // One transaction over the type's tables (PRBN one, PRBZ four); false, writing nothing, for an
    // approved version (read inside the transaction) or another type. The one-row tables get their
    // row when missing and 0 in every empty amount first.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;

private:
    // Writes one table of the save (krok 0 … 3 in the order of TabeleTypu).
    bool ZapiszTabele(int krok, db::MemTable* pamiec, const QString& tabela, int idSpraw, int idVek, int idQv,
                              const QString& rok, const QString& okres, int okres2, bool sumaKontrolna);
};

extern TdtmSprawQV_PRB* dtmSprawQV_PRB;

// Makes the module at the first call (use count from 0), counts the user and makes it dtmSprawAkt;
// on failure "Niepowodzenie przy dostępie do tabel bazy sprawozdań!" and false.
bool UtworzModulPRB();
// Counts the user off; at zero frees the module. On failure "Niepowodzenie przy zwalnianiu zasobów
// modułu sprawozdań" and false.
bool ZwolnijModulPRB();
