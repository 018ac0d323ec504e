/*
 * Reads, compares and writes the version text that CONF keeps in ParStr, one row per Kod. Both
 * gate tests rest on one text comparison, and both readers prefer the WerPl row to WerP. One
 * reader leaves CONF as it is; the other inserts a missing WerPl row, which matters to the writer,
 * since that only updates rows already there.
 */
#include "WersjaBazy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

int PorownajWersje(const QString& a, const QString& b)
{
    // Only the common length is walked: "4.0.7" against "4.0.10" is decided at index 4, where '7'
    // is above '1', so "4.0.7" counts as the higher.
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i].unicode() < b[i].unicode() ? -1 : 1;
    // An empty version is a prefix of every text, so a database without a version row is below
    // every gate that is not empty.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool PonizejBramki(const QString& zapisana, const QString& brama)
{
    return PorownajWersje(zapisana, brama) < 0;
}

bool BazaNowszaNizProgram(const QString& zapisana)
{
    return PorownajWersje(zapisana, kWersjaProgramu) > 0;
}

QString WersjaZapisana(db::Connection* baza, const QString& kod, bool* istnieje)
{
    db::SqlQuery q(baza);
    q.SetSQL(QStringLiteral("SELECT ParStr FROM CONF WHERE Kod = :KOD"));
    q.ParamByName(QStringLiteral("KOD")).SetAsString(kod);
    q.Open();
    *istnieje = !q.IsEmpty();
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("ParStr")).AsString();
}

QString WersjaBazyBezZapisu(db::Connection* baza)
{
    bool jest = false;
    const QString werPl = WersjaZapisana(baza, QStringLiteral("WerPl"), &jest);
    return jest ? werPl : WersjaZapisana(baza, QStringLiteral("WerP"), &jest);
}

QString OdczytajWersjeBazy(db::Connection* baza)
{
    bool jest = false;
    const QString werPl = WersjaZapisana(baza, QStringLiteral("WerPl"), &jest);
    if (jest)
        return werPl;
    db::SqlQuery q(baza);
    q.SetSQL(QStringLiteral("SELECT ParStr, ParDat FROM CONF WHERE Kod = :KOD"));
    q.ParamByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("WerP"));
    q.Open();
    // A missing WerP row gives an empty version and a null date; the WerPl row is inserted even
    // then, so the next call returns early.
    const QVariant wersja = q.IsEmpty() ? QVariant(QString()) : q.FieldByName(QStringLiteral("ParStr")).Value();
    const QVariant data = q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("ParDat")).Value();
    db::SqlQuery wstaw(baza);
    wstaw.SetSQL(QStringLiteral("INSERT INTO CONF (Kod, Opis, ParStr, ParDat) VALUES ('WerPl', :OPIS, :WERSJA, :DATA)"));
    wstaw.ParamByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("Wersja bazy danych programu Teravo"));
    wstaw.ParamByName(QStringLiteral("WERSJA")).SetValue(wersja);
    wstaw.ParamByName(QStringLiteral("DATA")).SetValue(data);
    wstaw.ExecSQL();
    return wersja.toString();
}

QString ZapiszWersjeBazy(db::Connection* baza, const QString& kod, const QString& wersja, quint16 rok, quint16 miesiac,
                         quint16 dzien)
{
    db::SqlQuery q(baza);
    q.SetSQL(QStringLiteral("UPDATE CONF SET ParStr = :WERSJA, ParDat = :DATA WHERE Kod = :KOD"));
    q.ParamByName(QStringLiteral("WERSJA")).SetAsString(wersja);
    q.ParamByName(QStringLiteral("DATA")).SetAsDate(QDate(rok, miesiac, dzien));
    q.ParamByName(QStringLiteral("KOD")).SetAsString(kod);
    // The row must exist already: for a key without one the UPDATE changes nothing, and the
    // version is returned all the same.
    q.ExecSQL();
    return wersja;
}
