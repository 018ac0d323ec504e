/*
 * Derives memory table layouts and SQL statements from the schema catalogue, so a column added
 * there reaches both without a change here. Each catalogue type is translated to a field type in
 * one place, DefinicjaPola, which both the single-field lookup and the whole-table layout use. The
 * two creating functions add their memory-only fields to that layout, create the table and attach
 * a data source. Except for KolumnyTabeli, an unknown table name ends in an exception.
 */
#include "framework/store/TabelePamieci.h"

#include "core/errors/Wyjatki.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

namespace {

// Throws instead of returning null, so the callers use the result without a test of their own.
const schema::Tabela& TabelaKatalogu(const QString& tabela)
{
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    if (!t)
        throw Exception(QStringLiteral("Katalog tabel nie zawiera tabeli %1.").arg(tabela));
    return *t;
}

db::FieldDef DefinicjaPola(const schema::Kolumna& k)
{
    // Only the text types get a size; TakNie is held as a one-character string, and Numeric
    // becomes Float, so amounts are doubles in memory. There is no default branch: a type added to
    // the catalogue needs its own case, or its field keeps the type FieldDef starts with.
    db::FieldDef d;
    d.name = k.nazwa;
    switch (k.typ) {
    case schema::Typ::Integer:
    case schema::Typ::SmallInt: d.type = db::FieldType::Integer; break;
    case schema::Typ::BigInt: d.type = db::FieldType::LargeInt; break;
    case schema::Typ::VarChar: d.type = db::FieldType::String; d.size = k.rozmiar; break;
    case schema::Typ::TakNie: d.type = db::FieldType::String; d.size = 1; break;
    case schema::Typ::Numeric:
    case schema::Typ::Double: d.type = db::FieldType::Float; break;
    case schema::Typ::Date: d.type = db::FieldType::Date; break;
    case schema::Typ::Time: d.type = db::FieldType::Time; break;
    case schema::Typ::Timestamp: d.type = db::FieldType::DateTime; break;
    case schema::Typ::Memo: d.type = db::FieldType::Memo; break;
    case schema::Typ::Blob: d.type = db::FieldType::Blob; break;
    }
    return d;
}

} // namespace

db::FieldDef PoleKolumny(const QString& tabela, const QString& kolumna)
{
    const schema::Kolumna* k = TabelaKatalogu(tabela).kolumna(kolumna);
    if (!k)
        throw Exception(QStringLiteral("Tabela %1 nie ma kolumny %2.").arg(tabela, kolumna));
    return DefinicjaPola(*k);
}

void UtworzTabelePamieci(db::MemTable& pamiec, const QString& tabela, const QList<db::FieldDef>& tylkoWPamieci,
                         const QStringList& kolumny)
{
    const schema::Tabela& t = TabelaKatalogu(tabela);
    // The names are checked before the table is closed and cleared, so a wrong one leaves the
    // existing layout intact.
    for (const QString& k : kolumny)
        if (!t.kolumna(k))
            throw Exception(QStringLiteral("Tabela %1 nie ma kolumny %2.").arg(tabela, k));
    pamiec.Close();
    pamiec.ClearFields();
    for (const schema::Kolumna& k : t.kolumny) {
        // An empty list means every column. The loop follows the catalogue, so the order of names
        // in `kolumny` has no effect.
        if (!kolumny.isEmpty() && !kolumny.contains(k.nazwa, Qt::CaseInsensitive))
            continue;
        const db::FieldDef d = DefinicjaPola(k);
        pamiec.AddField(d.name, d.type, d.size);
    }
    for (const db::FieldDef& d : tylkoWPamieci)
        pamiec.AddField(d.name, d.type, d.size);
}

QStringList KolumnyTabeli(const QString& tabela)
{
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    // Unlike the other lookups this one does not throw; the caller has to expect an empty list.
    return t ? t->nazwyKolumn() : QStringList();
}

QString InstrukcjaUsunieciaWierszy(const QString& tabela)
{
    // The name put into the SQL is the catalogue's own, not the caller's text.
    return QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(TabelaKatalogu(tabela).nazwa);
}

QString InstrukcjaWstawieniaWiersza(const QString& tabela)
{
    const schema::Tabela& t = TabelaKatalogu(tabela);
    QStringList kolumny;
    // Generated columns are left out, because the database computes them and an INSERT may not
    // supply their values.
    for (const schema::Kolumna& k : t.kolumny)
        if (!k.generowana)
            kolumny << k.nazwa;
    QStringList parametry;
    for (const QString& k : kolumny)
        parametry << u':' + k;
    // Columns A and B give "(A, B) VALUES (:A, :B)", so values are bound by column name and not by
    // position.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.nazwa, kolumny.join(QStringLiteral(", ")),
                                                                  parametry.join(QStringLiteral(", ")));
}

db::MemTable* UtworzTabeleSprawozdania(QObject* wlasciciel, const QString& nazwa, const QString& tabela, int dlugoscJestu,
                                       db::DataSource** zrodlo, const QString& nazwaZrodla)
{
    auto* t = new db::MemTable(wlasciciel);
    t->SetName(nazwa);
    // JESTU comes after the catalogue's columns, so their field indexes match the table's order.
    UtworzTabelePamieci(*t, tabela, {{QStringLiteral("JESTU"), db::FieldType::String, dlugoscJestu}});
    t->CreateTable();
    *zrodlo = new db::DataSource(t, wlasciciel);
    (*zrodlo)->setObjectName(nazwaZrodla);
    return t;
}

db::MemTable* UtworzTabelePozycji(QObject* wlasciciel, const QString& nazwa, const QString& tabela, db::DataSource** zrodlo,
                                  const QString& nazwaZrodla)
{
    auto* t = new db::MemTable(wlasciciel);
    t->SetName(nazwa);
    UtworzTabelePamieci(*t, tabela, {{QStringLiteral("JESTU"), db::FieldType::String, 20}, {QStringLiteral("LP"), db::FieldType::Integer}});
    // The index is defined before the table is created and selected by the same name afterwards;
    // the two names must stay equal.
    t->AddIndex(nazwa + QStringLiteral("Kolej"), QStringLiteral("KOLEJ"));
    t->CreateTable();
    t->SetIndexName(nazwa + QStringLiteral("Kolej"));
    *zrodlo = new db::DataSource(t, wlasciciel);
    (*zrodlo)->setObjectName(nazwaZrodla);
    return t;
}
