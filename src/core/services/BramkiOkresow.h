#pragma once
// Period gates: the layout of a report follows the regulations of its own period, so entry forms,
// printing, intake and dispatch ask whether the current period (the registered current state's ROK
// and OKRES) ends on or after the day a form changed. A period code outside 1-4 and A-L has no end:
// every "on or after" gate is false for it.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

// The last day of the current period; a null date without a current state or with a bad code.
QDate KoniecBiezacegoOkresu();

// The current year, compared as text, is "04" or later.
bool CzyRokOd2004();
// The year ("" takes the current one) is "05" or later; the period code is not used.
bool CzyRokOd2005(const QString& rok = QString(), const QString& okres = QString());
bool CzyPostac2005(const QString& typ);
// Ends on or after 2005-09-30; type RB34 on or after 2005-06-30.
bool CzyPostac2005Okresu(const QString& rok, const QString& okres, const QString& typ);
bool CzyOkresOd20060601();
// Ends on or after 2008-01-01; types F and ST on or after 2007-12-31.
bool CzyPostac2008(const QString& typ);
bool CzyOkresOd20100101();
bool CzyOkresPo20111231();
// After 2011-12-31 and the switch for editable partial Rb-34S reports is off.
bool CzyRB34TylkoSumaryczne();
bool CzyOkresOd20121001();
bool CzyOkresOd20131001();
bool CzyOkresOd20140101();
bool CzyOkresOd20160101();
bool CzyOkresOd20171201();
bool CzyOkresOd20180101();
bool CzyOkresOd20190101();
// The grouped layout of Rb-28S: CONF row "IsGrpw" with ParNum 1 (read by its own query, so no
// shared cursor on CONF moves) and a period ending on or after 2019-01-01.
bool CzyPostacGrpwRb28S(db::Connection* baza);

// The switch for editable partial Rb-34S reports: off at start, set when the parameters are saved.
void UstawCzastRb34(bool wlaczony);
bool CzastRb34();

// The default report date of a period: the day after its end at midnight, or the present moment
// when that is later. A null value for a code outside 1-4, A-L or a year that is not a number.
QDateTime DomyslnaDataSkwOkresu(const QString& rok, const QString& okres,
                                const QDateTime& teraz = QDateTime::currentDateTime());
QDateTime DomyslnaDataSkw(const QDateTime& teraz = QDateTime::currentDateTime());
// The objection to a new report date; empty: accepted. Every date is accepted.
QString SprawdzDateSkw(const QString& tabela, const QDateTime& nowaData);

// Export to the outside accounting systems: entry "OTAGO" of section "Eksport obcy" of the
// program's configuration file is exactly "tak".
bool CzyEksportOTAGO(const QString& plikKonfiguracji);
