#pragma once
// The report data module of Rb-WS, the annual report on structural expenditures (type "WS"): one
// QVWS row per position of the "WS" position tree valid over the report's year, with its name, order
// and parent, the amount typed per position, the remarks row and the report parameter (the number
// of unit reports covered). A rounded copy of the rows serves the view-only displays of the form.
//
// A save writes the rows, the remarks row and the parameters in one transaction; an approved
// version is never written. Amounts are added in whole grosze, never through a double.

#include "framework/store/dmSprawQV.h"

#include <QHash>
#include <QString>

#include <functional>

namespace db {
class Field;
class SqlQuery;
} // namespace db

class TdtmSprawQV_WS : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_WS(QObject* parent = nullptr);

    // IDD, the columns of QVWS in table order, then JESTU ("U": the row has a remark) and LP (the
    // row's ordinal in KOLEJ order, set on load). Indexed by KOLEJ.
    db::MemTable* MemWS;
    // The same fields: the rows rounded to whole złoty or thousands for the view-only displays.
    // Never saved; every edit is refused.
    db::MemTable* MemWSR;
    db::DataSource* SrcWS;
    db::DataSource* SrcWSR;
    // The version's parameters (the number of unit reports the report covers), for the form's panel.
    db::DataSource* SrcSprawozdparams;
    // The positions of the period while a new version is filled.
    db::MemTable* MemS_SprPoz;
    db::DataSource* SrcS_SprPoz;
    db::SqlQuery* rxqrS_SprPoz;
    // The members' sums per position of a group's report.
    db::SqlQuery* qryLiczZbior;

    // Set: no automatic sums and no rounding of MemWSR (loading, the version band open, a
    // read-only version, the form closing). Set at creation; the form clears it while it shows an
    // editable report.
    bool SumyWstrzymane = true;
    // Thousands in the rounded copy (view 2) rather than whole złoty.
    bool WidokTysiecy = false;
    // The form's recomputation after a posted row, while the form is shown.
    std::function<void()> PrzeliczPoZapisie;

    // ---- overrides of the base -------------------------------------------------------------
    // The version's rows (LP numbered), then the remarks, then the parameters; the amount check off
    // meanwhile. False at the first failure, whatever the type argument says.
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // The rows, the remarks row and the parameters in one transaction; false, writing nothing, for
    // an approved version or one whose load failed. The rows never add to the control sum.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;
    db::DataSource* PodajZrodlo(const QString& typ) override;

    // The rows of a new version: one per "WS" position valid over the whole period, amounts 0.
    // Raises on failure.
    void GenerujNoweSprawozdanie(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);

    // The group's rows filled with its members' sums per position (current versions, the group's
    // own report never); a position no member has keeps its value. A failure is reported, the
    // stored rows are loaded again and the answer is false.
    bool GrupSumuj();

    // ---- handlers ------------------------------------------------------------------------
    // An emptied amount becomes 0; then the shared amount check.
    void MemNotNullFieldChange(db::Field& pole);
    // The rounded copy: an emptied amount becomes 0; unless the sums are suspended, divided by 1000
    // in thousands and rounded half away from zero.
    void MemNotNullRFieldChange(db::Field& pole);
    void MemWSvalidate(db::Field& pole) { MemNotNullFieldChange(pole); }
    void MemWSAfterPost(db::DataSet& ds);
    // Refuses every edit of the rounded copy with the information.
    void MemWSRBeforeEdit(db::DataSet& ds);

    static const QString& KomunikatTylkoPodglad();

protected:
    // The members' sums of one position by ID_S_SPRPO, in whole grosze; virtual so that a failure
    // of the database can be staged.
    struct SumaPozycji {
        qint64 Prev = 0;
        qint64 Curr = 0;
    };
    virtual QHash<int, SumaPozycji> SumyCzlonkow();

private:
    int m_nieudaneWczytanie = 0;
};

extern TdtmSprawQV_WS* dtmSprawQV_WS;

// The counted pair of the module; failures show "Niepowodzenie przy dostępie do tabel bazy
// sprawozdań!" / "Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań" and answer false.
bool UtworzModulWS();
bool ZwolnijModulWS();
// Fills a new Rb-WS version on the module instance, which must exist; raises on failure.
void GenerujNoweSprawozdanieWS(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);
