#pragma once
// Small statement runners shared by the steps that run at every start.

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace naprawy {

// The first column of the first row (an invalid value when there is no row); throws db::Error.
QVariant WartoscZapytania(db::Connection* baza, const QString& sql, const QVariantList& wartosci = {});
// Runs a statement whose failure the step ignores (the object exists already, the table is missing):
// true when it ran.
bool WykonajPomijajac(db::Connection* baza, const QString& sql, const QVariantList& wartosci = {});
bool MaKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna);

} // namespace naprawy
