#pragma once
// The report data module of Rb-UN (receivables) and Rb-UZ (liabilities by debt title): one QVUN or
// QVUZ row per position of the type's S_UNZPOZ tree valid over the report's period, with its code,
// name, order and the parent's code, the amounts typed per position, and the remarks row. A rounded
// copy of the rows serves the view-only displays of the form.
//
// A save writes the rows and the remarks row in one transaction; an approved version is never
// written. Amounts are added in whole grosze, never through a double.

#include "framework/store/dmSprawQV.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Field;
class SqlQuery;
} // namespace db

// What a group sum reads: the report table ("QVUN" or "QVUZ"), the period and the group unit.
struct TparSumujQVwGrupie {
    QString Tabela;
    QString Rok;
    QString Okres;
    int IdVek = 0;
    int IdGrupy = 0;
};

class TdtmSprawQV_UNZ : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_UNZ(QObject* parent = nullptr);

    // IDD, the columns of QVUZ in table order (QVUN's and KWOTA7), then JESTU ("U": the row has a
    // remark) and LP (2, 3, … in KOLEJ order, set on load). Indexed by KOLEJ.
    db::MemTable* MemUNZ;
    // The same fields, rounded to whole złoty or thousands for the view-only displays; never saved.
    db::MemTable* MemUNZR;
    db::DataSource* SrcUNZ;
    db::DataSource* SrcUNZR;
    // The positions of the period while a new version is filled.
    db::MemTable* MemS_UNZpoz;
    db::SqlQuery* rxqrS_UNZpoz;

    // "UN" or "UZ": the type the rows in memory belong to.
    QString TypSprawozdania = QStringLiteral("UN");
    // Set: no automatic sums (loading, a read-only version, the group sums writing in).
    bool WstrzymajSumy = true;
    // The form's recomputation after a posted row, while the form is shown.
    std::function<void()> PrzeliczPoZapisie;
    // The form's tables that copy the body: filled again after every load of the rows, and given
    // back into the body before every save.
    std::function<void()> PoWczytaniu;
    std::function<void()> PrzedZapisem;

    // "QVUN" or "QVUZ" for the type; any other type is refused.
    static QString TabelaTypu(const QString& typ);
    // The amount columns of the type: KWOTA1 … KWOTA6, and KWOTA7 for Rb-UZ.
    static QStringList KolumnyKwot(const QString& typ);
    // The statements that replace a version's rows, for the type's table.
    static QString SqlUsunPozycje(const QString& typ);
    static QString SqlWstawPozycje(const QString& typ);

    // ---- overrides of the base -------------------------------------------------------------
    // The version's rows (LP from 2), then the remarks row; the amount check off meanwhile.
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // The rows and the remarks row in one transaction; false, writing nothing, for an approved
    // version or one whose load failed.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;
    db::DataSource* PodajZrodlo(const QString& typ) override;

    // The rows of a new version: one per position of the type valid over the whole period (the
    // period code's dates), amounts 0. Raises on failure.
    void GenerujNoweSprawozdanie(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                                 int okres2);

    // The rows in memory filled with the sums of the group's members' current reports per KOD:
    // with their signs, or of the absolute values where the position's MNOZNIKSUM is 999 or -999;
    // 0 for a code without a position valid in the period or without member rows; KWOTA7 for Rb-UZ
    // only. `krok` runs once per row before anything is written; false from it (a cancel) ends the
    // run with every amount as it was. A failure is reported, the stored rows come back, false.
    bool SumujQVwGrupie(const TparSumujQVwGrupie& par, const std::function<bool()>& krok = {});

    // Refuses every edit of the rounded copy with the information.
    void MemUNZRBeforeEdit(db::DataSet& ds);
    static const QString& KomunikatTylkoPodglad();

protected:
    // Between the rows and the remarks row of a save; a test stages a failure here.
    virtual void PoZapisieWierszy() {}

private:
    void MemNotNullFieldChange(db::Field& pole);
    int m_nieudaneWczytanie = 0;
};

extern TdtmSprawQV_UNZ* dtmSprawQV_UNZ;

// The counted pair of the module; failures show "Niepowodzenie przy dostępie do tabel bazy
// sprawozdań!" / "Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań" and answer false.
bool UtworzModulUNZ();
bool ZwolnijModulUNZ();
// Fills a new Rb-UN or Rb-UZ version on the module instance, which must exist; raises on failure.
void GenerujNoweSprawozdanieUNZ(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                                int okres2);
