#pragma once
// The data module of the Rb-3x collective printouts: one query per printed row group, the printout
// of one type for the unit and period of the current state, and the template's variables.

#include "platform/report/Report.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class TRBZestaw3xQV;
struct TGrupaRBZestaw;
namespace db {
class SqlQuery;
}

class TdtmRBZestawQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmRBZestawQV(QObject* parent = nullptr);
    ~TdtmRBZestawQV() override;

    // The type chosen in the window ("RB30" ... "RB34") and the choice of the dominant report.
    QString Typ;
    QString Czesc;
    QString Dzial;
    QString Rozdzial;
    // The Rb-33 module of the printout under way (not owned); nullptr for the other types.
    TRBZestaw3xQV* Modul3x = nullptr;

    // The 124 queries in the order of their groups, and one by name (any case); nullptr when unknown.
    const QList<db::SqlQuery*>& Zapytania() const { return m_lista; }
    db::SqlQuery* Zapytanie(const QString& nazwa) const;
    // The queries the printout of a type reads: Rb-34 reads those of Rb-32.
    QList<db::SqlQuery*> ZapytaniaTypu(const QString& typ) const;

    report::Report& Raport() { return m_raport; }

    // The file the printout of the chosen type loads for the given name in the current period.
    QString NazwaSzablonu(const QString& szablon) const;

    // Everything before the preview: the template found and loaded, the addressee confirmed, the
    // pages chosen and the queries opened. False when the printout ended (its message shown, the
    // data sets closed again).
    bool PrzygotujWydruk(const QString& szablon);
    // One collective printout of the chosen type.
    void Drukuj(const QString& szablon);
    // Closes every data set of the module; a close that fails is passed over.
    void ZamknijZbiory();

    // The template's variables; an invalid value for a name it does not know.
    QVariant frRBzestawGetValue(const QString& nazwa) const;

    // How the prepared printout is shown: the preview at page width unless replaced.
    std::function<void(report::Report&)> PokazWydruk;

private:
    void UstawParametry(const QString& typ);

    QList<db::SqlQuery*> m_lista;
    QHash<QString, db::SqlQuery*> m_zapytania;   // key: upper-case name
    report::Report m_raport;
    QString m_zaladowany;   // the template file the report holds
    QString m_adresat;
};

// The module of the window's life; nullptr while none exists.
extern QPointer<TdtmRBZestawQV> dtmRBZestawQV;

// Creates the module when there is none (and clears the report module in use); true when it exists.
bool UtworzModulRBZestaw();
// Frees the module; nothing when there is none.
void ZwolnijModulRBZestaw();
