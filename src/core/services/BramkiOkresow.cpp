/*
 * Answers questions about the current period by comparing its last day, or just its year, with
 * fixed limits. The ROK and OKRES fields are read afresh from the current state on each call, so
 * the answers follow a change of period without any reset. Most gates go through BiezacyOd and
 * KoniecOd, while the RB34 switch is separate state kept for the whole process.
 */
#include "BramkiOkresow.h"

#include "core/data/MemMain.h"
#include "Okresy.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ini/IniFile.h"

namespace {

// Without a current state, or with its table closed or empty, the result is an empty string rather
// than an error.
QString PoleBiezace(const char* pole)
{
    const db::MemTable* memMain = BiezacyMemMain();
    if (!memMain || !memMain->Active() || memMain->IsEmpty())
        return {};
    return memMain->FieldByName(QString::fromLatin1(pole)).AsString();
}

bool KoniecOd(const QDate& koniec, int rok, int miesiac, int dzien)
{
    return koniec.isValid() && koniec >= QDate(rok, miesiac, dzien);
}

bool BiezacyOd(int rok, int miesiac, int dzien) { return KoniecOd(KoniecBiezacegoOkresu(), rok, miesiac, dzien); }

bool& PrzelacznikCzastRb34()
{
    static bool wlaczony = false;
    return wlaczony;
}

} // namespace

QDate KoniecBiezacegoOkresu() { return KoniecOkresu(PoleBiezace("ROK"), PoleBiezace("OKRES")); }

// An empty year sorts before "04", so the gate is closed when there is no current state.
bool CzyRokOd2004() { return PoleBiezace("ROK") >= QLatin1String("04"); }

bool CzyRokOd2005(const QString& rok, const QString&)
{
    return (rok.isEmpty() ? PoleBiezace("ROK") : rok) >= QLatin1String("05");
}

bool CzyPostac2005(const QString& typ) { return CzyPostac2005Okresu(PoleBiezace("ROK"), PoleBiezace("OKRES"), typ); }

bool CzyPostac2005Okresu(const QString& rok, const QString& okres, const QString& typ)
{
    const QDate koniec = KoniecOkresu(rok, okres);
    // The limits are last days of periods: one ending 2005-06-30 passes for RB34 but not for other
    // types, which start with an end of 2005-09-30.
    return typ == QLatin1String("RB34") ? KoniecOd(koniec, 2005, 6, 30) : KoniecOd(koniec, 2005, 9, 30);
}

bool CzyOkresOd20060601() { return BiezacyOd(2006, 6, 1); }

bool CzyPostac2008(const QString& typ)
{
    // A period ending exactly on 2007-12-31 passes for F and ST only; the other types need an end
    // in 2008 or later.
    if (typ == QLatin1String("F") || typ == QLatin1String("ST"))
        return BiezacyOd(2007, 12, 31);
    return BiezacyOd(2008, 1, 1);
}

bool CzyOkresOd20100101() { return BiezacyOd(2010, 1, 1); }
// For whole days, after 2011-12-31 is the same as on or after 2012-01-01.
bool CzyOkresPo20111231() { return BiezacyOd(2012, 1, 1); }
bool CzyRB34TylkoSumaryczne() { return CzyOkresPo20111231() && !CzastRb34(); }
bool CzyOkresOd20121001() { return BiezacyOd(2012, 10, 1); }
bool CzyOkresOd20131001() { return BiezacyOd(2013, 10, 1); }
bool CzyOkresOd20140101() { return BiezacyOd(2014, 1, 1); }
bool CzyOkresOd20160101() { return BiezacyOd(2016, 1, 1); }
bool CzyOkresOd20171201() { return BiezacyOd(2017, 12, 1); }
bool CzyOkresOd20180101() { return BiezacyOd(2018, 1, 1); }
bool CzyOkresOd20190101() { return BiezacyOd(2019, 1, 1); }

bool CzyPostacGrpwRb28S(db::Connection* baza)
{
    // The period is tested first, so CONF is not queried at all for earlier periods or without a
    // connection.
    if (!CzyOkresOd20190101() || !baza)
        return false;
    db::SqlQuery conf(baza);
    conf.SetSQL(QStringLiteral("SELECT ParNum FROM CONF WHERE Kod = :KOD"));
    conf.ParamByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("IsGrpw"));
    conf.Open();
    // A missing row, a NULL or a number other than 1 all mean no; the NULL test keeps an unset
    // value from being read as a number.
    return !conf.IsEmpty() && !conf.FieldByName(QStringLiteral("ParNum")).IsNull() &&
           conf.FieldByName(QStringLiteral("ParNum")).AsInteger() == 1;
}

void UstawCzastRb34(bool wlaczony) { PrzelacznikCzastRb34() = wlaczony; }
bool CzastRb34() { return PrzelacznikCzastRb34(); }

QDateTime DomyslnaDataSkwOkresu(const QString& rok, const QString& okres, const QDateTime& teraz)
{
    const QDate dzienPo = DzienPoOkresie(rok, okres);
    if (!dzienPo.isValid())
        return {};
    // Compared by day first: a local midnight is built only when it is the answer, since each one
    // looks up the time zone again.
    const QDate dzis = teraz.date();
    // With the day after the period being 2024-04-01, a moment on 2024-03-20 gives 2024-04-01
    // 00:00, while 2024-04-01 09:15 is returned unchanged.
    if (dzis > dzienPo || (dzis == dzienPo && teraz.time() > QTime(0, 0)))
        return teraz;
    return QDateTime(dzienPo, QTime(0, 0));
}

QDateTime DomyslnaDataSkw(const QDateTime& teraz)
{
    return DomyslnaDataSkwOkresu(PoleBiezace("ROK"), PoleBiezace("OKRES"), teraz);
}

QString SprawdzDateSkw(const QString&, const QDateTime&) { return {}; }

bool CzyEksportOTAGO(const QString& plikKonfiguracji)
{
    // The comparison is case-sensitive: "Tak" or a missing entry leaves the export off.
    return ini::readString(plikKonfiguracji, QStringLiteral("Eksport obcy"), QStringLiteral("OTAGO")) == QLatin1String("tak");
}
