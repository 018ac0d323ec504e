/*
 * Implements the routines a script calls by name, such as Copy, Format and StrToDate, and the
 * text, number and date formatting behind them. findBuiltin() turns a name into a row of the
 * builtins table, whose function takes the context and the arguments and returns a Value.
 * Arguments may be references, so routines read them through deref() or the helpers built on it
 * and write back with storeRef(), which also reports the change in size to the running budget.
 * Input a routine refuses ends in a ScriptException, while a text that would outgrow the memory
 * limit is stopped by the budget with LimitReached.
 */
#include "RuntimeLibrary.h"

#include "Operators.h"
#include "RunBudget.h"
#include "ScriptError.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace script {

namespace {

// The class name passed along tells a failed conversion apart from other script errors. Being
// marked noreturn, it lets callers use their parsed value right after the check.
[[noreturn]] void convertError(const QString& message)
{
    throw ScriptException(message, QStringLiteral("EConvertError"));
}


// These three resolve a reference first, so a routine gets the same result for a variable and for
// a plain value. The index is not checked here: an optional argument needs a look at a.size()
// before the call.
QString str(const Args& a, size_t i) { return deref(a[i]).toString(); }
qint64 integer(const Args& a, size_t i) { return deref(a[i]).toInt(); }
double real(const Args& a, size_t i) { return deref(a[i]).toFloat(); }

// A text of `chars` characters is about to be made for the running call.
void makingText(qint64 chars)
{
    // Outside a call there is no current budget and nothing is checked. Call it before the text is
    // built, since its purpose is to refuse the allocation, not to count it afterwards.
    if (RunBudget* budget = RunBudget::current()) budget->checkText(chars);
}

// Changes only the 26 ASCII letters, 32 code units apart in the two cases; a letter such as 'ą'
// stays as it is. The Ansi routines use Qt's Unicode conversion instead.
QString asciiUpper(QString s)
{
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return s;
}

QString asciiLower(QString s)
{
    for (QChar& c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    return s;
}

// Drops the space and the control characters below it, tabs and line ends included. A no-break
// space (160) is above the bound and stays, which QString::trimmed() would remove.
QString trimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].unicode() <= 32) ++i;
    return s.mid(i);
}

QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].unicode() <= 32) --n;
    return s.left(n);
}

// The bound lies just under 2^63 (about 9.223e18), because converting a double outside the range
// of qint64 is undefined. NaN and the infinities fail the first test.
qint64 checkedInt(double d)
{
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw ScriptException(QStringLiteral("Invalid floating point operation"), QStringLiteral("EInvalidOp"));
    return qint64(d);
}

// Expects bare digits, with no sign or decimal part. A separator goes in where the number of
// digits left is a multiple of three: for 1234567 that is before i = 1 and i = 4, giving 1, 234
// and 567.
QString groupThousands(const QString& digits)
{
    const QChar sep = formatSettings().thousandSeparator;
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

// Fixed notation with the settings' separators; `thousands` groups the integer part.
QString fixed(double v, int decimals, bool thousands)
{
    QString s = QString::number(std::fabs(v), 'f', decimals);
    // The sign is decided on the rounded digits, so -0.004 with two decimals gives 0.00 and not
    // -0.00.
    const bool negative = v < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    qsizetype dot = s.indexOf(QLatin1Char('.'));
    QString ip = dot < 0 ? s : s.left(dot);
    QString fp = dot < 0 ? QString() : s.mid(dot + 1);
    if (thousands) ip = groupThousands(ip);
    QString out = (negative ? QStringLiteral("-") : QString()) + ip;
    if (!fp.isEmpty()) out += formatSettings().decimalSeparator + fp;
    return out;
}

// `precision` counts significant digits, one of them before the separator; a value outside 1 to 18
// falls back to 15. The exponent keeps its sign and is filled to three digits: 1234.5 with
// precision 5 goes from 1.2345e+03 to 1.2345E+003, with the settings' decimal separator.
QString scientific(double v, int precision)
{
    if (precision <= 0 || precision > 18) precision = 15;
    QString s = QString::number(v, 'e', precision - 1);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString mant = s.left(e);
    QString exp = s.mid(e + 1);
    const QChar sign = exp[0];
    exp.remove(0, 1);
    while (exp.size() < 3) exp.prepend(QLatin1Char('0'));
    mant.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    return mant + QLatin1Char('E') + sign + exp;
}

// Day numbers of 0001-01-01 and of the end of 9999-12-31: the calendar dates can be written in.
double checkedDate(double d)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The upper bound is exclusive, which lets any time of the last day through.
    if (!(d >= -693593.0 && d < 2958466.0)) convertError(QStringLiteral("Invalid date value"));
    return d;
}

double dateOf(const Args& a, size_t i)
{
    const Value& v = deref(a[i]);
    return checkedDate(v.toFloat());
}

// Reads three numbers parted by '-', '.' or '/', whichever separator the settings use; only the
// order of year, month and day comes from the short date format. `ok` is set only when they form a
// real calendar date, so the result must not be used without looking at it.
QDate parseDate(const QString& text, bool& ok)
{
    const QString fmt = formatSettings().shortDateFormat.toLower();
    const QStringList parts = text.trimmed().split(QRegularExpression(QStringLiteral("[-./]")));
    ok = false;
    if (parts.size() != 3) return {};
    // Order of the parts as the short date format has them.
    const qsizetype py = fmt.indexOf(QLatin1Char('y')), pm = fmt.indexOf(QLatin1Char('m')), pd = fmt.indexOf(QLatin1Char('d'));
    // Sorting by position in the format tells which part is which. For yyyy-mm-dd the positions
    // are 0, 5 and 8, so the parts are taken as year, month, day; for dd.mm.yyyy the day comes
    // first.
    QList<QPair<qsizetype, QChar>> order{{py, QLatin1Char('y')}, {pm, QLatin1Char('m')}, {pd, QLatin1Char('d')}};
    std::sort(order.begin(), order.end());
    int y = 0, m = 0, d = 0;
    for (int i = 0; i < 3; ++i) {
        bool k;
        const int n = parts[i].trimmed().toInt(&k);
        if (!k) return {};
        if (order[i].second == QLatin1Char('y')) y = n;
        else if (order[i].second == QLatin1Char('m')) m = n;
        else d = n;
    }
    // Two-digit years: 49 becomes 2049 and 50 becomes 1950.
    if (y < 100) y += y < 50 ? 2000 : 1900;
    const QDate date(y, m, d);
    ok = date.isValid();
    return date;
}

Value bool_(bool b) { return Value(b); }

// The routines.

Value fnCopy(LibraryContext&, Args& a)
{
    // Positions count from 1. A start below 1 is moved to 1 without shortening the count, and a
    // start past the end or a count of 0 or less gives an empty text. Copy('abcdef', 3, 2) takes
    // mid(2, 2), which is 'cd'.
    const QString s = str(a, 0);
    qint64 index = integer(a, 1);
    qint64 count = a.size() > 2 ? integer(a, 2) : s.size();
    if (index < 1) index = 1;
    if (index > s.size() || count <= 0) return Value(QString());
    // The count is capped at the text's length before it is narrowed to qsizetype, so a huge count
    // simply means "to the end".
    return Value(s.mid(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size()))));
}
Value fnPos(LibraryContext&, Args& a)
{
    const QString sub = str(a, 0);
    // indexOf() would find an empty text at 0 and so report position 1; here it counts as not
    // found. Otherwise adding 1 turns -1 into 0 and an index into a position from 1.
    if (sub.isEmpty()) return Value(qint64(0));
    return Value(qint64(str(a, 1).indexOf(sub) + 1));
}
// Gives the number of items for an array; another value is measured by its text, in UTF-16 units.
Value fnLength(LibraryContext&, Args& a)
{
    const Value& v = deref(a[0]);
    if (v.type() == Value::Type::Array) return Value(qint64(v.items().size()));
    return Value(qint64(v.toString().size()));
}
Value fnTrim(LibraryContext&, Args& a) { return Value(trimRight(trimLeft(str(a, 0)))); }
Value fnTrimLeft(LibraryContext&, Args& a) { return Value(trimLeft(str(a, 0))); }
Value fnTrimRight(LibraryContext&, Args& a) { return Value(trimRight(str(a, 0))); }
Value fnUpperCase(LibraryContext&, Args& a) { return Value(asciiUpper(str(a, 0))); }
Value fnLowerCase(LibraryContext&, Args& a) { return Value(asciiLower(str(a, 0))); }
Value fnAnsiUpperCase(LibraryContext&, Args& a) { return Value(str(a, 0).toUpper()); }
Value fnAnsiLowerCase(LibraryContext&, Args& a) { return Value(str(a, 0).toLower()); }
Value fnIntToStr(LibraryContext&, Args& a) { return Value(QString::number(integer(a, 0))); }
// `i` has no starting value and is read only after tryStrToInt() reports success. StrToIntDef
// handles the failure without an exception by returning its second argument.
Value fnStrToInt(LibraryContext&, Args& a)
{
    qint64 i;
    if (!tryStrToInt(str(a, 0), i)) convertError(QStringLiteral("'%1' is not a valid integer value").arg(str(a, 0)));
    return Value(i);
}
Value fnStrToIntDef(LibraryContext&, Args& a)
{
    qint64 i;
    return tryStrToInt(str(a, 0), i) ? Value(i) : Value(integer(a, 1));
}
Value fnFloatToStr(LibraryContext&, Args& a) { return Value(floatToStr(real(a, 0))); }
Value fnStrToFloat(LibraryContext&, Args& a)
{
    double d;
    if (!tryStrToFloat(str(a, 0), d)) convertError(QStringLiteral("'%1' is not a valid floating point value").arg(str(a, 0)));
    return Value(d);
}
Value fnFormatFloat(LibraryContext&, Args& a) { return Value(formatFloat(str(a, 0), real(a, 1))); }
// The second argument may be an array or a single value; a single one is wrapped in a list of one,
// as formatText() takes only a list.
Value fnFormat(LibraryContext&, Args& a)
{
    const Value& args = deref(a[1]);
    return Value(formatText(str(a, 0), args.type() == Value::Type::Array ? args.items() : std::vector<Value>{args}));
}
Value fnAbs(LibraryContext&, Args& a)
{
    const Value& v = deref(a[0]);
    // An integer stays an integer instead of passing through a double, which would lose digits
    // above 2^53. The negation goes through checkedArith() because the lowest qint64 has no
    // positive counterpart.
    if (v.type() == Value::Type::Integer) return Value(v.intValue() < 0 ? checkedArith(Op::Sub, 0, v.intValue()) : v.intValue());
    return Value(std::fabs(v.toFloat()));
}
// Halves go to the even neighbour, as the platform's Round does.
Value fnRound(LibraryContext&, Args& a) { return Value(checkedInt(std::nearbyint(real(a, 0)))); }
Value fnTrunc(LibraryContext&, Args& a) { return Value(checkedInt(std::trunc(real(a, 0)))); }
// The fraction keeps the sign of the number: -2.75 gives -0.75, as truncation goes towards zero.
// Int returns the whole part as a floating point value, while Trunc returns an integer and so
// needs the range check.
Value fnFrac(LibraryContext&, Args& a) { const double d = real(a, 0); return Value(d - std::trunc(d)); }
Value fnInt(LibraryContext&, Args& a) { return Value(std::trunc(real(a, 0))); }
// A date number has the day in its whole part and the time in its fraction, so rounding down
// leaves today at midnight.
Value fnDate(LibraryContext&, Args&) { return Value(std::floor(dateTimeToNumber(QDateTime::currentDateTime()))); }
Value fnNow(LibraryContext&, Args&) { return Value(dateTimeToNumber(QDateTime::currentDateTime())); }
Value fnDateToStr(LibraryContext&, Args& a) { return Value(formatDateTime(formatSettings().shortDateFormat, dateOf(a, 0))); }
Value fnStrToDate(LibraryContext&, Args& a)
{
    bool ok;
    const QDate d = parseDate(str(a, 0), ok);
    if (!ok) convertError(QStringLiteral("'%1' is not a valid date").arg(str(a, 0)));
    return Value(dateTimeToNumber(d.startOfDay()));
}
Value fnFormatDateTime(LibraryContext&, Args& a) { return Value(formatDateTime(str(a, 0), dateOf(a, 1))); }
Value fnEncodeDate(LibraryContext&, Args& a)
{
    const QDate d(int(integer(a, 0)), int(integer(a, 1)), int(integer(a, 2)));
    if (!d.isValid()) convertError(QStringLiteral("Invalid argument to date encode"));
    return Value(dateTimeToNumber(d.startOfDay()));
}
// The date is checked and converted before the first store, so a refused date leaves the three
// variables untouched. Those arguments must be references, as the table's mask for this routine
// says.
Value fnDecodeDate(LibraryContext&, Args& a)
{
    const QDate d = numberToDateTime(dateOf(a, 0)).date();
    storeRef(a[1], Value(qint64(d.year())));
    storeRef(a[2], Value(qint64(d.month())));
    storeRef(a[3], Value(qint64(d.day())));
    return {};
}
Value fnIncMonth(LibraryContext&, Args& a)
{
    const QDateTime dt = numberToDateTime(dateOf(a, 0));
    const qint64 n = a.size() > 1 ? integer(a, 1) : 1;
    // The bound is 10000 years either way, more than the range of dates, and keeps the number
    // within int. The result is checked again, since a smaller step can still leave the calendar.
    if (n < -120000 || n > 120000) convertError(QStringLiteral("Invalid date value"));
    // addMonths() falls back to the last day of a shorter month, so January 31 plus one month is
    // the end of February. The time of day is carried over.
    return Value(checkedDate(dateTimeToNumber(QDateTime(dt.date().addMonths(int(n)), dt.time()))));
}
Value fnVarIsNull(LibraryContext&, Args& a) { return bool_(deref(a[0]).isNull()); }
Value fnNull(LibraryContext&, Args&) { return Value::null(); }
// Shared by Inc and Dec; the step is 1 when not given and may be negative. The old value is read
// before storeRef() replaces it, and storeRef() converts the sum to the variable's type.
Value fnIncDec(Args& a, int sign)
{
    const qint64 by = a.size() > 1 ? integer(a, 1) : 1;
    storeRef(a[0], Value(checkedArith(sign > 0 ? Op::Add : Op::Sub, deref(a[0]).toInt(), by)));
    return {};
}
Value fnInc(LibraryContext&, Args& a) { return fnIncDec(a, 1); }
Value fnDec(LibraryContext&, Args& a) { return fnIncDec(a, -1); }
// Keeps the low 16 bits: 65 and 65601 (65536 + 65) both give 'A'.
Value fnChr(LibraryContext&, Args& a) { return Value(QString(QChar(char16_t(integer(a, 0) & 0xFFFF)))); }
// A text must be exactly one UTF-16 unit long, so an empty text is refused as well as a longer
// one. False and True give 0 and 1.
Value fnOrd(LibraryContext&, Args& a)
{
    const Value& v = deref(a[0]);
    if (v.isString()) {
        if (v.stringValue().size() != 1) throw ScriptException(QStringLiteral("Ord needs one character"));
        return Value(qint64(v.stringValue()[0].unicode()));
    }
    if (v.type() == Value::Type::Boolean) return Value(qint64(v.boolValue() ? 1 : 0));
    return Value(v.toInt());
}
// Separate bits, because StringReplace joins the items of its flags list with OR; a flag listed
// twice has no further effect.
constexpr qint64 replaceAll = 1, ignoreCase = 2;
Value fnRfReplaceAll(LibraryContext&, Args&) { return Value(replaceAll); }
Value fnRfIgnoreCase(LibraryContext&, Args&) { return Value(ignoreCase); }
Value fnStringReplace(LibraryContext&, Args& a)
{
    QString s = str(a, 0);
    const QString from = str(a, 1), to = str(a, 2);
    qint64 flags = 0;
    for (const Value& f : deref(a[3]).items()) flags |= f.toInt();
    // An empty search text would match at every position, so the source is returned unchanged.
    if (from.isEmpty()) return Value(s);
    const Qt::CaseSensitivity cs = (flags & ignoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (to.size() > from.size()) { // the result grows: its size is known before it is made
        const qint64 times = (flags & replaceAll) ? qint64(s.count(from, cs)) : 1;
        // Replacing 2 characters with 5 at 10 places in a text of 100 asks for 100 + 10 * 3 = 130.
        // Without replaceAll one match is assumed, even if none is found.
        makingText(qint64(s.size()) + times * qint64(to.size() - from.size()));
    }
    if (flags & replaceAll) return Value(s.replace(from, to, cs));
    const qsizetype i = s.indexOf(from, 0, cs);
    if (i >= 0) s.replace(i, from.size(), to);
    return Value(s);
}
Value fnQuotedStr(LibraryContext&, Args& a)
{
    QString s = str(a, 0);
    // The final length is the text, one more for a doubled quote and two for the outer ones: it's
    // has 4 characters and asks for 4 + 1 + 2 = 7. The count has to be taken before replace()
    // changes `s`.
    makingText(qint64(s.size()) + qint64(s.count(QLatin1Char('\''))) + 2);
    return Value(QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
}
Value fnVarArrayOf(LibraryContext&, Args& a) { return Value::array(deref(a[0]).items()); }
// Locate options, as the data layer numbers them.
Value fnLoCaseInsensitive(LibraryContext&, Args&) { return Value(qint64(1)); }
Value fnLoPartialKey(LibraryContext&, Args&) { return Value(qint64(2)); }
Value fnShowMessage(LibraryContext& c, Args& a)
{
    // Without a handler the call does nothing, and the argument is not even turned into text.
    if (c.showMessage && *c.showMessage) (*c.showMessage)(str(a, 0));
    return {};
}

// Names are in lower case, followed by the lowest and highest number of arguments. In the next
// column bit i is set where the routine stores into argument i: 0b1 for Inc and Dec, 0b1110 for
// arguments 1 to 3 of DecodeDate. A new routine that calls storeRef() needs its bit here, and one
// with an optional argument must look at a.size() itself.
const Builtin builtins[] = {
    {"copy", 2, 3, 0, fnCopy},
    {"pos", 2, 2, 0, fnPos},
    {"length", 1, 1, 0, fnLength},
    {"trim", 1, 1, 0, fnTrim},
    {"trimleft", 1, 1, 0, fnTrimLeft},
    {"trimright", 1, 1, 0, fnTrimRight},
    {"uppercase", 1, 1, 0, fnUpperCase},
    {"lowercase", 1, 1, 0, fnLowerCase},
    {"ansiuppercase", 1, 1, 0, fnAnsiUpperCase},
    {"ansilowercase", 1, 1, 0, fnAnsiLowerCase},
    {"inttostr", 1, 1, 0, fnIntToStr},
    {"strtoint", 1, 1, 0, fnStrToInt},
    {"strtointdef", 2, 2, 0, fnStrToIntDef},
    {"floattostr", 1, 1, 0, fnFloatToStr},
    {"strtofloat", 1, 1, 0, fnStrToFloat},
    {"formatfloat", 2, 2, 0, fnFormatFloat},
    {"format", 2, 2, 0, fnFormat},
    {"abs", 1, 1, 0, fnAbs},
    {"round", 1, 1, 0, fnRound},
    {"trunc", 1, 1, 0, fnTrunc},
    {"frac", 1, 1, 0, fnFrac},
    {"int", 1, 1, 0, fnInt},
    {"date", 0, 0, 0, fnDate},
    {"now", 0, 0, 0, fnNow},
    {"datetostr", 1, 1, 0, fnDateToStr},
    {"strtodate", 1, 1, 0, fnStrToDate},
    {"formatdatetime", 2, 2, 0, fnFormatDateTime},
    {"encodedate", 3, 3, 0, fnEncodeDate},
    {"decodedate", 4, 4, 0b1110, fnDecodeDate},
    {"incmonth", 1, 2, 0, fnIncMonth},
    {"varisnull", 1, 1, 0, fnVarIsNull},
    {"null", 0, 0, 0, fnNull},
    {"inc", 1, 2, 0b1, fnInc},
    {"dec", 1, 2, 0b1, fnDec},
    {"chr", 1, 1, 0, fnChr},
    {"ord", 1, 1, 0, fnOrd},
    {"stringreplace", 4, 4, 0, fnStringReplace},
    {"rfreplaceall", 0, 0, 0, fnRfReplaceAll},
    {"rfignorecase", 0, 0, 0, fnRfIgnoreCase},
    {"quotedstr", 1, 1, 0, fnQuotedStr},
    {"vararrayof", 1, 1, 0, fnVarArrayOf},
    {"locaseinsensitive", 0, 0, 0, fnLoCaseInsensitive},
    {"lopartialkey", 0, 0, 0, fnLoPartialKey},
    {"showmessage", 1, 1, 0, fnShowMessage},
};

} // namespace

// The name must already be in lower case, as the lookup is exact; an unknown name gives null. The
// hash is built at the first call and points into the static table, so the result stays valid
// while the program runs.
const Builtin* findBuiltin(const QString& name)
{
    static const QHash<QString, const Builtin*> table = [] {
        QHash<QString, const Builtin*> t;
        for (const Builtin& b : builtins) t.insert(QLatin1String(b.name), &b);
        return t;
    }();
    return table.value(name, nullptr);
}

// Writes through a reference after converting the value to the reference's declared type. The size
// of the old value has to be measured before the assignment; only the difference goes to the
// budget. hold() may throw LimitReached, and by then the new value is already stored.
void storeRef(const Value& ref, const Value& value)
{
    if (ref.type() != Value::Type::Ref) throw ScriptException(QStringLiteral("Variable required"));
    Value& target = *ref.target();
    const qint64 before = footprint(target);
    target = value.coerced(ref.refType());
    if (RunBudget* budget = RunBudget::current()) budget->hold(footprint(target) - before);
}

// Builds the text piece by piece from %[index:][-][width][.precision]type. `next` is the argument
// to be used next: '*' and the conversions move it on, and an explicit index sets it, so '%0:s
// %0:s' prints the first argument twice. Arguments left over are ignored, while a missing or
// unsuitable one raises EConvertError.
QString formatText(const QString& format, const std::vector<Value>& args)
{
    QString out;
    size_t next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < n && format[i + 1] == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        ++i;
        // A width or precision past any sensible line is refused before anything is allocated.
        constexpr qint64 widest = 1024;
        // Reads a number at `i`, or takes it from the arguments for '*'; -1 means none was there.
        // The limit is tested after each digit, so a long run of digits cannot overflow.
        auto number = [&]() -> int {
            if (i < n && format[i] == QLatin1Char('*')) {
                ++i;
                if (next >= args.size()) convertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
                const qint64 v = args[next++].toInt();
                if (v > widest) convertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
                return int(v);
            }
            qint64 v = -1;
            while (i < n && format[i].isDigit()) {
                v = (v < 0 ? 0 : v * 10) + format[i++].digitValue();
                if (v > widest) convertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
            }
            return int(v);
        };
        // The first number may be an index or a width, and only the ':' after it tells. In '%8.2f'
        // it is the width, so 3.14159 becomes 3.14 with four spaces before it. In '%1:5d' it
        // selects argument 1, and the width is read afterwards.
        int first = number();
        if (i < n && format[i] == QLatin1Char(':')) { // an explicit argument index
            next = size_t(std::max(first, 0));
            ++i;
            first = -1;
        }
        bool left = false;
        // A '-' can only follow when no width has been read yet; it puts the padding on the right.
        if (first < 0 && i < n && format[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        int width = first >= 0 ? first : number();
        int precision = -1;
        if (i < n && format[i] == QLatin1Char('.')) {
            ++i;
            precision = std::max(number(), 0);
        }
        if (i >= n) convertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        const QChar type = format[i].toLower();
        if (next >= args.size()) convertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        const Value& arg = deref(args[next++]);
        QString piece;
        switch (type.unicode()) {
        case 'd':
        case 'u': {
            if (arg.type() == Value::Type::Float || arg.isString())
                convertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
            const qint64 v = arg.toInt();
            // The magnitude as unsigned: the lowest value has no positive counterpart.
            piece = QString::number(v < 0 ? 0 - quint64(v) : quint64(v));
            // Precision sets the least number of digits, and the sign comes on top of it: '%.5d'
            // gives 00042 for 42 and -00042 for -42. It must be applied before the sign is added,
            // or the zeros would land in front of it.
            if (precision > piece.size()) piece = QString(precision - piece.size(), QLatin1Char('0')) + piece;
            if (v < 0) piece.prepend(QLatin1Char('-'));
            break;
        }
        case 'x': piece = QString::number(arg.toInt(), 16).toUpper(); break;
        case 's':
            if (arg.isNumber() || arg.type() == Value::Type::Boolean)
                convertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
            piece = arg.toString();
            // For a text precision is a maximum: '%.3s' cuts abcdef to abc.
            if (precision >= 0) piece = piece.left(precision);
            break;
        case 'f':
        case 'n':
        case 'm':
        case 'g':
        case 'e': {
            if (!arg.isNumber()) convertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
            const double v = arg.toFloat();
            if (type == QLatin1Char('f')) piece = fixed(v, precision < 0 ? 2 : precision, false);
            else if (type == QLatin1Char('n') || type == QLatin1Char('m')) piece = fixed(v, precision < 0 ? 2 : precision, true);
            else if (type == QLatin1Char('g')) piece = generalFloat(v, precision);
            else piece = scientific(v, precision);
            break;
        }
        default: convertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        }
        if (width > piece.size()) {
            const QString pad(width - piece.size(), QLatin1Char(' '));
            piece = left ? piece + pad : pad + piece;
        }
        // Checked for every conversion before it is appended, so a long format cannot build far
        // past the limit first.
        makingText(qint64(out.size()) + qint64(piece.size()));
        out += piece;
    }
    return out;
}

// Formats a number by a pattern of '0' (digit always shown), '#' (digit shown if needed), '.', ','
// and literal text. It picks the section for the value's sign, scans it into digit counts, prefix
// and suffix, then rounds and assembles. An empty first section, when chosen, gives the plain
// floatToStr() text.
QString formatFloat(const QString& format, double value)
{
    // Sections: positive;negative;zero.
    QStringList sections;
    {
        // Quotes are kept in the sections, since the scan below needs them to tell literal text
        // from placeholders; here they only stop a quoted ';' from splitting.
        QString cur;
        QChar quote;
        for (QChar c : format) {
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                cur += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                cur += c;
            } else if (c == QLatin1Char(';')) {
                sections << cur;
                cur.clear();
            } else {
                cur += c;
            }
        }
        sections << cur;
    }
    QString section = sections[0];
    bool signInSection = false;
    // A section of its own for negative values carries its own sign: -5 with '0;(0)' gives (5). If
    // that section is empty the first one is used and the minus is added, so '0;' gives -5.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        signInSection = true;
    } else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    if (section.isEmpty()) return floatToStr(value);

    // The placeholders of the section, and the literal text around them.
    int intZeros = 0, decZeros = 0, decAll = 0;
    bool thousands = false, inDecimals = false;
    qsizetype firstPh = -1;
    QString prefix, suffix;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else (firstPh < 0 ? prefix : suffix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        // A ',' counts as grouping only after a placeholder and before the '.'; elsewhere it is
        // literal. `decAll` is the number of decimals to round to and `decZeros` the position of
        // the last '0' among them, so '0.#0#' gives 3 and 2: up to three decimals, never fewer
        // than two.
        const bool ph = c == QLatin1Char('0') || c == QLatin1Char('#');
        if (ph || c == QLatin1Char('.') || (c == QLatin1Char(',') && firstPh >= 0 && !inDecimals)) {
            if (firstPh < 0) firstPh = i;
            // Text met after a placeholder is kept only if no further placeholder follows, so just
            // the text behind the last one becomes the suffix.
            suffix.clear();
            if (c == QLatin1Char('.')) inDecimals = true;
            else if (c == QLatin1Char(',')) thousands = true;
            else if (inDecimals) { ++decAll; if (c == QLatin1Char('0')) decZeros = decAll; }
            else if (c == QLatin1Char('0')) ++intZeros;
            continue;
        }
        (firstPh < 0 ? prefix : suffix) += c;
    }
    if (firstPh < 0) return prefix; // no placeholders: the literal text

    const double a = std::fabs(value);
    // Rounds to the most decimals the pattern allows; the loop below then drops trailing zeros
    // down to `decZeros`. With '0.##' 1.5 becomes 1.50 and then 1.5.
    QString s = QString::number(a, 'f', decAll);
    qsizetype dot = s.indexOf(QLatin1Char('.'));
    QString ip = dot < 0 ? s : s.left(dot);
    QString fp = dot < 0 ? QString() : s.mid(dot + 1);
    while (fp.size() > decZeros && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
    // Without a '0' before the separator a zero whole part disappears: 0.5 with '#.##' gives just
    // the separator and 5.
    if (ip == QLatin1String("0") && intZeros == 0) ip.clear();
    while (ip.size() < intZeros) ip.prepend(QLatin1Char('0'));
    // Grouping comes after the zeros are filled in, so those are grouped too: 42 with '0,000' has
    // 0 and 042 as its groups.
    if (thousands) ip = groupThousands(ip);
    QString number = ip;
    if (!fp.isEmpty()) number += formatSettings().decimalSeparator + fp;
    // Looks at the digits shown, not at the value: -0.001 with '0.00' is written without a minus.
    const bool nonZero = number.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const bool minus = value < 0 && !signInSection && nonZero;
    return prefix + (minus ? QStringLiteral("-") : QString()) + number + suffix;
}

// Reads the format as runs of the same letter in either case, the run length choosing the form: d,
// dd, ddd and dddd give 5, 05, the short and the long day name. Day and month names are Polish
// whatever the system's locale. Quoted text is copied as it is, and a quote left open reaches to
// the end.
QString formatDateTime(const QString& format, double dateTime)
{
    const QDateTime dt = numberToDateTime(dateTime);
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QString out;
    // Lets 'm' mean minutes right after an hour: 'hh:mm' gives minutes, 'dd.mm' the month. 'n'
    // means minutes anywhere.
    bool afterHour = false;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && format[i + run].toLower() == lc) ++run;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        switch (lc.unicode()) {
        case 'y': out += run <= 2 ? two(d.year() % 100) : QString::number(d.year()); break;
        case 'm':
            if (afterHour && run <= 2) out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            else if (run == 1) out += QString::number(d.month());
            else if (run == 2) out += two(d.month());
            else if (run == 3) out += polish.monthName(d.month(), QLocale::ShortFormat);
            else out += polish.monthName(d.month(), QLocale::LongFormat);
            afterHour = false;
            break;
        case 'd':
            if (run == 1) out += QString::number(d.day());
            else if (run == 2) out += two(d.day());
            else if (run == 3) out += polish.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else out += polish.dayName(d.dayOfWeek(), QLocale::LongFormat);
            break;
        // Skips the end of the loop with its own advance of `i`, so that the flag just set
        // survives.
        case 'h': out += run == 1 ? QString::number(t.hour()) : two(t.hour()); afterHour = true; i += run; continue;
        case 'n': out += run == 1 ? QString::number(t.minute()) : two(t.minute()); break;
        case 's': out += run == 1 ? QString::number(t.second()) : two(t.second()); break;
        case 'z': out += run >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec()); break;
        // The short date, followed by the time only when it is not midnight.
        case 'c': out += formatDateTime(formatSettings().shortDateFormat, dateTime);
            if (t != QTime(0, 0)) out += QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
            break;
        case '/': out += QString(run, formatSettings().dateSeparator); break;
        default: out += QString(run, c); break;
        }
        // Only ':' and a space keep the flag alive, besides quoted text, which leaves the loop
        // body earlier; in 'h.mm' the dot clears it and 'mm' is the month.
        if (lc != QLatin1Char(':') && lc != QLatin1Char(' ')) afterHour = afterHour && lc == QLatin1Char('h');
        i += run;
    }
    return out;
}

} // namespace script
