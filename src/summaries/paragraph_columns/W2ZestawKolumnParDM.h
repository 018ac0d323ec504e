#pragma once
// The expenditure paragraphs of the current period in columns, per chapter, section and unit,
// optionally limited to the members of chosen groups of units. Reads the Rb-28S rows of the
// current versions and writes nothing.

#include "platform/report/Report.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class QTableView;

namespace db {
class DataSet;
class SqlQuery;
class SqlTable;
} // namespace db

class TW2ZestawKolumnParDM : public QObject {
    Q_OBJECT
public:
    // Opens the group table; a failure raises.
    explicit TW2ZestawKolumnParDM(QObject* owner = nullptr);
    ~TW2ZestawKolumnParDM() override;

    // Builds the print and shows it (the designer under the switch "frf"); `grupy` the grid of
    // chosen groups, nullptr for all units.
    void DrukujKolumny(QTableView* grupy, bool wlasnyPodglad);
    // Everything DrukujKolumny does before the preview: the queries opened and the template loaded.
    // false when it stopped (the reason told or reported).
    bool PrzygotujWydruk(QTableView* grupy);

    bool OtworzZapytania(QTableView* grupy);
    void UstawZapytania(const QString& makro);
    void UstawParametryOkresu(db::SqlQuery* q);
    void ZamknijZapytania();

    // The template's variables; an invalid value for a name not answered here.
    QVariant frGrpZestawGetValue(const QString& nazwa);

    // Whether the last print is limited to groups.
    bool OgraniczoneDoGrup() const { return m_ograniczone; }

    db::SqlTable* tblQVDop;
    db::SqlQuery* qryPAR;
    db::SqlQuery* qryDR;
    db::SqlQuery* qryDRJ;
    db::SqlQuery* qryDRJP;
    db::SqlQuery* qryD;
    report::Report& frGrpZestaw() { return m_raport; }

    // The statements as built for the connection's mode (without the macro's expansion).
    static QString TekstPAR(bool serwer);
    static QString TekstDR(bool serwer);
    static QString TekstDRJ(bool serwer);
    static QString TekstDRJP(bool serwer);
    static QString TekstD(bool serwer);

private:
    bool tblQVDopFilterRecord(db::DataSet& ds) const;
    void tblQVDopCalcFields(db::DataSet& ds);
    // Positions qryDRJP on the row of the current unit line and column; false when it has none.
    bool UstawKomorke();

    report::Report m_raport;
    bool m_ograniczone = false;
    QString m_makro;
    QList<int> m_grupy;
    QString m_rok;
    QString m_okres;
    int m_okres2 = 0;
    int m_idVek = 0;
    QDate m_dpocz;
    QDate m_dkon;
    // The rows of qryDRJP by their key (chapter, section, unit, paragraph, fourth digit).
    QHash<QString, int> m_komorki;
};

// The module while it exists, else nullptr.
TW2ZestawKolumnParDM* W2ZestawKolumnParDM();

// Creates the module when there is none; false when it could not be created.
bool UtworzW2ZestawKolumnPar();
// Frees the module; nothing when there is none.
void ZniszczW2ZestawKolumnPar();
