// Number and date patterns, typed text, ranges and validation of fields: what a clerk sees in a
// cell and what typing into it stores.

#include "TestMain.h"
#include "platform/db/values/FloatFormat.h"
#include "platform/db/datasets/MemTable.h"

#include <QTest>

#include <optional>

using namespace db;

// Named, so that the helpers of suites compiled together never meet.
namespace fieldformatcases {

// The expected texts below show how a pattern works: 0 is a digit printed even when it is zero, #
// one printed when the number needs it, the point comes out as a comma and the blanks group
// thousands. This one gives two to five decimals, so 0.5 is "0,50" and 12.345 stays "12,345".
const QString kAmount = QStringLiteral("### ### ### ### ### ##0.00###");
// No decimals, so the value is rounded to a whole number: 1234567.5 gives "1 234 568".
const QString kWhole = QStringLiteral("### ### ### ### ### ##0");

// One record of an amount, a count, a date and a text, open for editing.
struct OpenRecord {
    MemTable t;
    // OPIS and ZNAK get no value here. The amount of 50 matters: the range and validation cases
    // expect it back after a refusal.
    OpenRecord()
    {
        t.AddField(QStringLiteral("KWOTA"), FieldType::Float);
        t.AddField(QStringLiteral("ILOSC"), FieldType::Integer);
        t.AddField(QStringLiteral("DATA"), FieldType::Date);
        t.AddField(QStringLiteral("OPIS"), FieldType::String, 20);
        t.AddField(QStringLiteral("ZNAK"), FieldType::Boolean);
        t.CreateTable();
        t.Append();
        t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(50);
        t.FieldByName(QStringLiteral("ILOSC")).SetAsInteger(3);
        t.FieldByName(QStringLiteral("DATA")).SetAsDate(QDate(2006, 3, 31));
        // Posting first turns these values into a stored record. A later Cancel then goes back to
        // them, where cancelling an insert would drop the row altogether.
        t.Post();
        t.Edit();
    }
    // The reference points into t, so it must not outlive this OpenRecord.
    Field& f(const char* name) { return t.FieldByName(QLatin1String(name)); }
};

// Runs the action and turns its outcome into text: the message of an Error, or an empty string
// when nothing was thrown. Exceptions of other types pass through to the caller.
QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}


// Qt Test runs a slot once for each row that the slot of the same name with _data supplies. Cases
// that need a field build their own OpenRecord, so no value, format or range carries over from one
// row to the next.
class TestFieldFormats : public QObject {
    Q_OBJECT

private slots:
    void numberPatterns_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("amount, thousands") << kAmount << 1234567.5 << QStringLiteral("1 234 567,50");
        QTest::newRow("amount, no leading blank") << kAmount << 123456.0 << QStringLiteral("123 456,00");
        QTest::newRow("amount, below a thousand") << kAmount << 0.5 << QStringLiteral("0,50");
        // The sixth decimal is rounded into the fifth: 1.123456 becomes 1,12346.
        QTest::newRow("amount, five decimals at most") << kAmount << 1.123456 << QStringLiteral("1,12346");
        QTest::newRow("amount, three decimals kept") << kAmount << 12.345 << QStringLiteral("12,345");
        QTest::newRow("amount, negative") << kAmount << -1234.5 << QStringLiteral("-1 234,50");
        // Thirteen digits before the comma and two after make fifteen, as many as a double
        // reliably holds.
        QTest::newRow("amount, the bound") << kAmount << 9999999999999.99 << QStringLiteral("9 999 999 999 999,99");
        QTest::newRow("plain amount") << QStringLiteral("#0.00###") << 1234567.5 << QStringLiteral("1234567,50");
        QTest::newRow("plain amount, negative") << QStringLiteral("#0.00###") << -0.25 << QStringLiteral("-0,25");
        QTest::newRow("whole, thousands") << kWhole << 1234567.0 << QStringLiteral("1 234 567");
        QTest::newRow("whole, rounds up") << kWhole << 1234567.5 << QStringLiteral("1 234 568");
        // Adding a half and rounding down would give -1 234 567 here, so the sign has to be kept
        // apart from the rounding.
        QTest::newRow("whole, negative rounds away from zero") << kWhole << -1234567.5 << QStringLiteral("-1 234 568");
        QTest::newRow("plain whole") << QStringLiteral("#0") << 1234567.0 << QStringLiteral("1234567");
        // The sign depends on the rounded digits, not on the value: -0.4 rounds to 0 and loses its
        // minus.
        QTest::newRow("minus zero has no sign") << QStringLiteral("#0") << -0.4 << QStringLiteral("0");
        QTest::newRow("small negative amount shows zero") << QStringLiteral("#0.00") << -0.001 << QStringLiteral("0,00");
        // The nearest double to 1.005 lies slightly below it, so rounding the binary value would
        // show 1,00. The decimal digits a clerk typed are what gets rounded.
        QTest::newRow("rounding as typed") << QStringLiteral("#0.00") << 1.005 << QStringLiteral("1,01");
        // The pattern has room for six whole digits and the rounded number needs seven. The extra
        // digit is still printed, and grouped like the others.
        QTest::newRow("carry into a new digit") << QStringLiteral("### ##0.00") << 999999.995 << QStringLiteral("1 000 000,00");
        // The sum is really 0.30000000000000004. The text drops that noise, so it does not carry
        // every digit of the double.
        QTest::newRow("no format: shortest text") << QString() << 0.1 + 0.2 << QStringLiteral("0,3");
        QTest::newRow("no format: negative") << QString() << -12.5 << QStringLiteral("-12,5");
        QTest::newRow("no format: whole") << QString() << 1234567.0 << QStringLiteral("1234567");
    }
    void numberPatterns()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatFloat(format, value), text);
    }

    void datePatternsAndTypedNumbers()
    {
        // Month 3 and minute 5 differ, so mixing up mm (month) and nn (minutes) would show. The
        // one-digit day and month tell dd from d and mm from m.
        const QDateTime moment(QDate(2006, 3, 1), QTime(14, 5, 9));
        QCOMPARE(formatDate(QStringLiteral("yyyy-mm-dd"), moment), QStringLiteral("2006-03-01"));
        QCOMPARE(formatDate(QStringLiteral("dd.mm.yy hh:nn:ss"), moment), QStringLiteral("01.03.06 14:05:09"));
        QCOMPARE(formatDate(QStringLiteral("d.m.yyyy"), moment), QStringLiteral("1.3.2006"));

        // No value means the text is refused. That includes empty text, although a field given
        // only blanks becomes null, as the "amount cleared" row of typedText shows. Either
        // separator may mark the decimals, but "1.234,5" uses both and is refused.
        const QList<std::pair<QString, std::optional<double>>> typed = {
            {QStringLiteral("1 234 567,50"), 1234567.5}, {QStringLiteral("12.5"), 12.5},
            {QStringLiteral("-3"), -3.0}, {QStringLiteral(",5"), 0.5},
            {QString(), std::nullopt}, {QStringLiteral("1.234,5"), std::nullopt},
            {QStringLiteral("1e5"), std::nullopt}, {QStringLiteral("12a"), std::nullopt},
            {QStringLiteral("--1"), std::nullopt},
        };
        for (const auto& [text, expected] : typed) {
            // Starts as true so that a parser that never touches it fails on the refused rows.
            bool ok = true;
            const double value = parseFloatText(text, &ok);
            QVERIFY2(ok == expected.has_value(), qPrintable(text));
            if (expected)
                QCOMPARE(value, *expected);
        }
    }

    void fieldTextsUseFormatsAndAlignment()
    {
        OpenRecord r;
        Field& kwota = r.f("KWOTA");
        kwota.SetAsFloat(1234.5);
        // Without a format an amount: two decimals, blanks between thousands; typed as it is.
        QCOMPARE(kwota.DisplayText(), QStringLiteral("1 234,50"));
        kwota.SetAsFloat(150000);
        QCOMPARE(kwota.DisplayText(), QStringLiteral("150 000,00"));
        kwota.SetAsFloat(1234.5);
        // A display format changes the text, not the value: 1234.5 shows as 1 235 here and as 1
        // 234,50 again under the next format.
        kwota.SetDisplayFormat(QStringLiteral("### ### ##0"));
        QCOMPARE(kwota.DisplayText(), QStringLiteral("1 235"));
        kwota.SetDisplayFormat(kAmount);
        QCOMPARE(kwota.DisplayText(), QStringLiteral("1 234,50"));
        QCOMPARE(kwota.EditText(), QStringLiteral("1234,5"));   // no thousands blanks to type over
        kwota.SetEditFormat(QStringLiteral("#0.00###"));
        QCOMPARE(kwota.EditText(), QStringLiteral("1234,50"));
        // Formats the value passed in, not the field's own, which is still 1234.5. A null value
        // gives empty text rather than a zero.
        QCOMPARE(kwota.displayTextOf(-7.0), QStringLiteral("-7,00"));
        QCOMPARE(kwota.displayTextOf(QVariant()), QString());

        Field& data = r.f("DATA");
        QCOMPARE(data.DisplayText(), QStringLiteral("31.03.2006"));
        data.SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(data.DisplayText(), QStringLiteral("2006-03-31"));

        // A boolean shows the text before ";" when set, the one after it when not.
        Field& znak = r.f("ZNAK");
        znak.SetAsBoolean(true);
        znak.SetDisplayFormat(QStringLiteral("✓;"));
        QCOMPARE(znak.DisplayText(), QStringLiteral("✓"));
        // The part after ";" is empty in this format, so an unset flag shows nothing.
        znak.SetAsBoolean(false);
        QCOMPARE(znak.DisplayText(), QString());
        znak.SetDisplayFormat(QStringLiteral("Tak;Nie"));
        QCOMPARE(znak.DisplayText(), QStringLiteral("Nie"));

        QCOMPARE(kwota.Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(r.f("ILOSC").Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(r.f("OPIS").Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        r.f("OPIS").SetAlignment(Qt::AlignCenter);
        QCOMPARE(r.f("OPIS").Alignment(), Qt::AlignCenter);
    }

    void typedText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Three outcomes share this column: an invalid QVariant for a refusal, a typed null for a
        // cleared field, and otherwise the value expected in the field.
        QTest::addColumn<QVariant>("stored");   // invalid: refused, the old value stays
        QTest::newRow("amount with a comma and blanks") << "KWOTA" << "1 234,56" << QVariant(1234.56);
        QTest::newRow("amount with a point") << "KWOTA" << "12.5" << QVariant(12.5);
        QTest::newRow("amount cleared") << "KWOTA" << "  " << QVariant(QMetaType(QMetaType::Double));
        QTest::newRow("amount, two separators") << "KWOTA" << "12,3,4" << QVariant();
        QTest::newRow("amount, letters") << "KWOTA" << "abc" << QVariant();
        QTest::newRow("count with a blank") << "ILOSC" << "1 200" << QVariant(1200);
        QTest::newRow("count with decimals") << "ILOSC" << "12,5" << QVariant();
        QTest::newRow("date, year first") << "DATA" << "2007-01-02" << QVariant(QDate(2007, 1, 2));
        QTest::newRow("date, day first") << "DATA" << "02.01.2007" << QVariant(QDate(2007, 1, 2));
        // A day past the end of the month is refused, not carried over into March.
        QTest::newRow("date that does not exist") << "DATA" << "31.02.2007" << QVariant();
        QTest::newRow("text as typed") << "OPIS" << " a, b " << QVariant(QStringLiteral(" a, b "));
    }
    void typedText()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        OpenRecord r;
        Field& f = r.t.FieldByName(field);
        // The label differs from every field name, so the message check proves that the user reads
        // the label.
        f.SetDisplayLabel(QStringLiteral("Rubryka"));
        const QVariant before = f.Value();
        const QString message = messageOf([&] { f.SetText(text); });
        // Validity must be tested before null: an invalid QVariant is null as well, so in the
        // other order a refused row would be taken for a cleared field.
        if (!stored.isValid()) {
            QCOMPARE(message, QStringLiteral("'%1' nie jest poprawną wartością pola 'Rubryka'.").arg(text));
            QCOMPARE(f.Value(), before);
        } else if (stored.isNull()) {
            QCOMPARE(message, QString());
            QVERIFY(f.IsNull());
        } else {
            QCOMPARE(message, QString());
            // Compared as text, so the field's variant need not have the same type as the one in
            // the row.
            QCOMPARE(f.Value().toString(), stored.toString());
        }
    }

    void rangeRefusesAndKeepsTheOldValue_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0/0 is no range") << 0.0 << 0.0 << 1e14 << true;
        QTest::newRow("0/0 is no range, negative") << 0.0 << 0.0 << -1e14 << true;
        QTest::newRow("inside") << -10.0 << 10.0 << 3.5 << true;
        QTest::newRow("upper bound included") << -10.0 << 10.0 << 10.0 << true;
        QTest::newRow("lower bound included") << -10.0 << 10.0 << -10.0 << true;
        QTest::newRow("above") << -10.0 << 10.0 << 10.5 << false;
        QTest::newRow("below") << -10.0 << 10.0 << -11.0 << false;
        // Zero switches the range off when both bounds are zero. Beside a maximum of 100 it is a
        // real lower bound, and -1 is refused.
        QTest::newRow("a range from zero") << 0.0 << 100.0 << -1.0 << false;
    }
    void rangeRefusesAndKeepsTheOldValue()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, value);
        QFETCH(bool, accepted);
        OpenRecord r;
        Field& kwota = r.f("KWOTA");
        kwota.SetDisplayLabel(QStringLiteral("Plan"));
        // The field already holds 50, outside -10 to 10. Setting the bounds leaves it alone, since
        // they are checked when a value is assigned.
        kwota.SetMinValue(minimum);
        kwota.SetMaxValue(maximum);
        // Every way of assigning a number meets the range.
        const QList<std::function<void()>> assignments = {
            [&] { kwota.SetAsFloat(value); },
            [&] { kwota.SetValue(value); },
            [&] { kwota.SetText(formatFloat(QString(), value)); },
        };
        for (const auto& assign : assignments) {
            const QString message = messageOf(assign);
            if (accepted) {
                QCOMPARE(message, QString());
                QCOMPARE(kwota.AsFloat(), value);
                // Back to 0, which lies within the range of every accepted row, so the next way of
                // assigning has to store the value itself to pass.
                kwota.SetAsFloat(0);
            } else {
                // The numbers appear as they would without a format: 10.5 against -10 and 10 reads
                // "Wartość 10,5 pola 'Plan' jest spoza zakresu od -10 do 10."
                QCOMPARE(message, QStringLiteral("Wartość %1 pola 'Plan' jest spoza zakresu od %2 do %3.")
                                      .arg(formatFloat(QString(), value), formatFloat(QString(), minimum),
                                           formatFloat(QString(), maximum)));
                // Still the 50 from OpenRecord after each of the three refusals, as nothing resets
                // the field in this branch.
                QCOMPARE(kwota.AsFloat(), 50.0);
            }
        }
        kwota.Clear();   // an empty value is no number out of range
        QVERIFY(kwota.IsNull());
    }

    void validationSeesTheNewValueAndARefusalRestoresTheOld()
    {
        OpenRecord r;
        r.t.Cancel();
        r.t.Edit();   // unmodified
        Field& kwota = r.f("KWOTA");
        QList<double> seen;
        // Not derived from Error, so the old value must come back whatever type the handler
        // throws, and the exception must reach the caller unchanged.
        struct Silent {};   // refusals need not be errors with messages
        // The handler reads the new value through the field itself, so the field holds it during
        // the call and gets the old one back if the handler throws.
        kwota.OnValidate = [&](Field& f) {
            seen << f.AsFloat();
            if (f.AsFloat() > 100)
                throw Error(QStringLiteral("za dużo"));
            if (f.AsFloat() < 0)
                throw Silent();
        };
        QVERIFY_THROWS_EXCEPTION(Error, kwota.SetAsFloat(150));
        QCOMPARE(kwota.AsFloat(), 50.0);
        QVERIFY(!r.t.Modified());   // nothing to post after a refusal
        QVERIFY_THROWS_EXCEPTION(Silent, kwota.SetText(QStringLiteral("-1,5")));
        QCOMPARE(kwota.AsFloat(), 50.0);
        kwota.SetText(QStringLiteral("99,5"));
        QCOMPARE(kwota.AsFloat(), 99.5);
        QVERIFY(r.t.Modified());
        // One entry for each attempt, refused or not: the handler runs once per assignment, also
        // when the value comes as text.
        QCOMPARE(seen, QList<double>({150, -1.5, 99.5}));
        // The range is checked first: a value out of it never reaches the handler.
        kwota.SetMinValue(-1000);
        kwota.SetMaxValue(1000);
        // The handler would refuse 5000 too, so the exception alone proves nothing. The count
        // staying at 3 shows that the range stopped the value first.
        QVERIFY_THROWS_EXCEPTION(Error, kwota.SetAsFloat(5000));
        QCOMPARE(seen.size(), 3);
        r.t.Post();
        QCOMPARE(kwota.AsFloat(), 99.5);
    }
};

TERAVO_TEST_MAIN(TestFieldFormats, Core);

} // namespace fieldformatcases

#include "tst_field_formats.moc"
