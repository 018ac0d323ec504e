#pragma once
// The computation of one report type over a group of units: the queries of the type's
// description, each with the common selection (current versions, the supervising unit, the year
// and period, the group's members), merged into the type's pages.

#include "summaries/groups/StronaSum.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

struct TParametryGrup {
    db::Connection* Baza = nullptr;
    QString Rok;        // two characters
    QString Okres;      // joined period code
    int IdVek = 0;
    int Grupa = 0;      // ID_QV of the group
    int Czast = 0;      // partial report (D, W)
    int Podtyp = 0;     // plan entry (types joined with the plan), 0 none
};

// The join that keeps the rows of the group's members in the period (QVGRUPS).
QString WarunekGrupy();

// Whether the group has members in the period of the parameters (the rows WarunekGrupy keeps).
bool GrupaMaCzlonkow(const TParametryGrup& parametry);

// The query text of one step of a type (position table from the fixed list only). For the server,
// a type whose amounts are kept there in grosze reads them as whole grosze (BIGINT).
QString TekstZapytaniaGrup(const QString& typ, int strona, int krok, bool serwer = false);

// Whether a step's amounts come as whole grosze from the database of that mode.
bool KwotyWGroszach(const QString& typ, int strona, int krok, bool serwer);

// Runs the type's computation into the pages (as many as the type has, at most three): each page
// is redefined, merged and written, also when a query fails (the rows merged before the failure
// stay, the error passes). Gives the page captions of a multi-page type, empty otherwise.
QStringList LiczTypGrup(const QString& typ, const TParametryGrup& parametry, const QList<TStronaSum*>& strony);

// Digits of the text in order, and its other characters in order.
void RozdzielCyfry(const QString& tekst, QString& cyfry, QString& reszta);

// The captions of the Rb-3x sum rows from the row texts of the type.
void UzupelnijOpisyRB3x(const QString& typ, TStronaSum& strona);
