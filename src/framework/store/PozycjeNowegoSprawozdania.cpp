/*
 * Reads the dictionary positions valid for a period into a memory table and inserts one report row
 * for each. The steps go in order: UtworzTabelePozycjiSlownika makes the table,
 * WczytajPozycjeOkresu fills it, WartosciWierszyNowejWersji gathers the shared values, and
 * WstawWierszePozycji combines both. Columns are matched by name throughout, so the dictionary,
 * the memory table and the target table must use the same field names.
 */
#include "framework/store/PozycjeNowegoSprawozdania.h"

#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/connection/Connection.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/datasets/SqlQuery.h"

namespace {

const QStringList& PolaSprPoz()
{
    static const QStringList pola{QStringLiteral("ID_S_SPRPO"), QStringLiteral("NAZWA"), QStringLiteral("KOLEJ"), QStringLiteral("PARENT")};
    return pola;
}

} // namespace

db::MemTable* UtworzTabelePozycjiSlownika(QObject* wlasciciel)
{
    auto* t = new db::MemTable(wlasciciel);
    t->SetName(QStringLiteral("MemS_SprPoz"));
    // The names repeat those in PolaSprPoz, by which the reading and the inserting find the
    // fields.
    t->AddField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
    t->AddField(QStringLiteral("NAZWA"), db::FieldType::String, 255);
    t->AddField(QStringLiteral("KOLEJ"), db::FieldType::Integer);
    t->AddField(QStringLiteral("PARENT"), db::FieldType::Integer);
    t->CreateTable();
    return t;
}

void WczytajPozycjeOkresu(db::SqlQuery& zapytanie, db::Connection* slowniki, const QString& typ, const QDate& od, const QDate& doDnia,
                          db::MemTable& pozycje)
{
    WczytajPozycjeOkresu(zapytanie, slowniki, QStringLiteral("S_SPRPOZ"), PolaSprPoz(), typ, od, doDnia, pozycje);
}

void WczytajPozycjeOkresu(db::SqlQuery& zapytanie, db::Connection* slowniki, const QString& slownik, const QStringList& pola,
                          const QString& typ, const QDate& od, const QDate& doDnia, db::MemTable& pozycje)
{
    // A position must cover the whole span: for January to March, one valid from February is left
    // out, and so is one whose DKON is null. Equal KOLEJ values are ordered by the key, the first
    // of `pola`, which therefore must not be empty.
    zapytanie.SetConnection(slowniki);
    zapytanie.Close();
    // The table and column names come from the callers' constants, never from the user.
    zapytanie.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE TYPSPR = :TYPSPR AND DPOCZ <= :DPOCZ AND DKON >= :DKON ORDER BY KOLEJ, %3")
                         .arg(pola.join(QStringLiteral(", ")), slownik, pola.first()));
    zapytanie.ParamByName(QStringLiteral("TYPSPR")).SetAsString(typ);
    zapytanie.ParamByName(QStringLiteral("DPOCZ")).SetAsDate(od);
    zapytanie.ParamByName(QStringLiteral("DKON")).SetAsDate(doDnia);
    zapytanie.Open();
    pozycje.EmptyTable();
    for (zapytanie.First(); !zapytanie.Eof(); zapytanie.Next()) {
        pozycje.Append();
        for (const QString& pole : pola)
            pozycje.FieldByName(pole).SetValue(zapytanie.FieldByName(pole).Value());
        pozycje.Post();
    }
    zapytanie.Close();
}

QVariantMap WartosciWierszyNowejWersji(db::Connection* baza, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                                       int okres2)
{
    db::SqlQuery q(baza);
    sprawqv::Otworz(q, QStringLiteral("SELECT DAT_SKW FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
    const QVariant dataSkw = q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("DAT_SKW")).Value();
    // The codes come first because the insert below replaces equal keys: the values of this
    // version win over them.
    QVariantMap wartosci = sprawqv::KodyJednostki(baza, idVek, idQv, rok, okres, okres2);
    wartosci.insert({{"IDSPRAW", idSpraw}, {"ID_VEK", idVek}, {"ID_QV", idQv}, {"ROK", rok}, {"KWARTAL", okres}, {"DAT_SKW", dataSkw},
                     {"UWAGI", baza->isServer() ? QVariant() : QVariant(QString())}});
    return wartosci;
}

void WstawWierszePozycji(db::Connection* baza, const QString& tabela, const QVariantMap& wartosci, db::MemTable& pozycje)
{
    WstawWierszePozycji(baza, tabela, wartosci, pozycje, PolaSprPoz());
}

void WstawWierszePozycji(db::Connection* baza, const QString& tabela, const QVariantMap& wartosci, db::MemTable& pozycje,
                         const QStringList& pola)
{
    db::RowInserter wstaw(baza, InstrukcjaWstawieniaWiersza(tabela));
    // Shared values are set once and kept between the executions; only the position columns change
    // per row. The look-up is by upper-case name, and a parameter missing from `wartosci` gets a
    // null value.
    for (const QString& p : wstaw.parameterNames())
        wstaw.setValue(wstaw.indexOf(p), wartosci.value(p.toUpper()));
    // Indexes are resolved once, in the order of `pola`, so kolumny[i] belongs to pola[i].
    QList<int> kolumny;
    for (const QString& pole : pola)
        kolumny.append(wstaw.indexOf(pole));
    for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
        for (int i = 0; i < pola.size(); ++i)
            wstaw.setValue(kolumny[i], pozycje.FieldByName(pola[i]).Value());
        wstaw.exec();
    }
}
