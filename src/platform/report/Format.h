#pragma once
// Number and date formats with the Polish separators (decimal comma, space between thousands).

#include <QString>
#include <QVariant>

namespace report {

// Number formats: "0", "0.00", "#,##0.00" (groups of thousands), sections "positive;negative;zero".
QString formatNumber(double value, const QString& format);
// Date formats: d dd m mm mmm mmmm yy yyyy h hh n nn s ss (n: minutes), other characters literal.
QString formatDate(const QDateTime& value, const QString& format);
// A value as a template shows it: numbers without trailing zeros and with a decimal comma, dates
// as dd.mm.yyyy, booleans as T/N; with a format, numbers and dates follow it.
QString displayText(const QVariant& value, const QString& format = QString());

} // namespace report
