// Memory tables and the behaviour every data set shares: states, events, navigation, locate,
// filters, bookmarks, master-detail, calculated fields, and a grid editing through the model.

#include "TestMain.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/values/Values.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace db;

namespace {

// Lays out the five columns most tests work on. It has to run before CreateTable, because a table
// has no fields until it is made, and it leaves room for the caller to add indexes or calculated
// fields in between. The order matters: the grid test addresses IDSPRAW as column 0 and PLAN as
// column 3.
void defineRows(MemTable& t)
{
    t.SetName(QStringLiteral("memPozycje"));
    t.AddField(QStringLiteral("IDSPRAW"), FieldType::Integer);
    t.AddField(QStringLiteral("DZIAL"), FieldType::String, 3);
    t.AddField(QStringLiteral("PAR"), FieldType::String, 3);
    t.AddField(QStringLiteral("PLAN"), FieldType::Float);
    t.AddField(QStringLiteral("STATUS"), FieldType::String, 1);
}

// Appends and posts one record, which is then the current one. When Post throws, the exception
// passes through and the table stays in insert state, so a caller that expects a refusal must call
// Cancel before going on.
void addRow(MemTable& t, int id, const QString& dzial, const QString& par, double plan, const QString& status = QStringLiteral("0"))
{
    t.Append();
    t.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(id);
    t.FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
    t.FieldByName(QStringLiteral("PAR")).SetAsString(par);
    t.FieldByName(QStringLiteral("PLAN")).SetAsFloat(plan);
    t.FieldByName(QStringLiteral("STATUS")).SetAsString(status);
    t.Post();
}

// Collects one field over the current view, so the result shows the chosen index's order and only
// the records that a filter or a master lets through. It moves the cursor and does not bring it
// back: afterwards the data set stands at Eof on its last record.
QStringList column(DataSet& t, const QString& name)
{
    QStringList out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName(name).AsString();
    return out;
}

} // namespace

// Each test builds its own tables on the stack and the class holds no fields, so the tests do not
// depend on each other's order. A slot ending in _data feeds its rows to the test of the same
// name. The one process-wide setting touched is the default locale, in gridShowsPolishDates.
class TestMemTable : public QObject {
    Q_OBJECT

private slots:
    void uniqueIndexRefusesDuplicateAndKeepsRows()
    {
        MemTable t;
        defineRows(t);
        // The key is all three fields together: (1, 750, 001) and (1, 750, 002) differ in PAR
        // alone and both go in, while the third record repeats the second key whole.
        t.AddIndex(QStringLiteral("klucz"), QStringLiteral("IDSPRAW;DZIAL;PAR"), UniqueIndex);
        t.CreateTable();
        addRow(t, 1, QStringLiteral("750"), QStringLiteral("001"), 10);
        addRow(t, 1, QStringLiteral("750"), QStringLiteral("002"), 20);
        t.Append();
        t.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(1);
        t.FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("750"));
        t.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("002"));
        // Caught by hand because the text of the message is checked too, which a check on the
        // exception's type would not do.
        try {
            t.Post();
            QFAIL("a duplicate was posted");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Duplicate index value. Operation aborted."));
        }
        // A refused post keeps the record in insert state, so it has to be cancelled before the
        // two stored rows can be counted.
        QCOMPARE(t.State(), DataSetState::Insert);
        t.Cancel();
        QCOMPARE(t.RecordCount(), 2);
        QCOMPARE(column(t, QStringLiteral("PAR")), QStringList({"001", "002"}));
        // Editing a record into another's key is refused as well; editing it in place is not.
        t.First();
        t.Edit();
        // PLAN goes from 10 to 11 while the key stays (1, 750, 001): the post must not take the
        // record's own entry in the index for a duplicate.
        t.FieldByName(QStringLiteral("PLAN")).SetAsFloat(11);
        t.Post();
        t.Edit();
        // Now the key becomes (1, 750, 002), which the second record holds. After the refusal
        // Cancel must bring back 001.
        t.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("002"));
        QVERIFY_THROWS_EXCEPTION(KeyViolation, t.Post());
        t.Cancel();
        QCOMPARE(t.FieldByName(QStringLiteral("PAR")).AsString(), QStringLiteral("001"));
    }

    // A unique index of two texts refuses a second record exactly when the index's comparison finds
    // the two keys equal: trailing blanks and (for a case-blind index) case do not count, and no
    // character a text holds can move where one field ends and the next begins.
    void uniqueIndexOfTwoTexts_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<bool>("caseBlind");
        QTest::addColumn<bool>("refused");
        const QString us(QChar(0x1f));
        // Were the two fields joined with 0x1f and the letter s between them, both rows would give
        // the same text: a, 0x1f, s, b, 0x1f, s, c. An index built on such a joined key would
        // refuse the second row, although neither field is equal.
        QTest::newRow("control character moves the border")
            << QStringList{QStringLiteral("a") + us + QStringLiteral("sb"), QStringLiteral("c")}
            << QStringList{QStringLiteral("a"), QStringLiteral("b") + us + QStringLiteral("sc")} << false << false;
        QTest::newRow("same texts") << QStringList{"750", "001"} << QStringList{"750", "001"} << false << true;
        // The blanks stand in the first field of one row and in the second field of the other, so
        // both sides of the comparison have to ignore them.
        QTest::newRow("trailing blanks") << QStringList{"750  ", "001"} << QStringList{"750", "001 "} << false << true;
        QTest::newRow("leading blank") << QStringList{" 750", "001"} << QStringList{"750", "001"} << false << false;
        QTest::newRow("case kept") << QStringList{QStringLiteral("łódź"), "a"} << QStringList{QStringLiteral("ŁÓDŹ"), "a"} << false << false;
        // Letters outside ASCII, so folding only a to z would miss the duplicate. The option
        // covers both fields of the index, as the second one differs in case as well.
        QTest::newRow("case blind") << QStringList{QStringLiteral("łódź"), "a"} << QStringList{QStringLiteral("ŁÓDŹ"), "A"} << true << true;
    }
    void uniqueIndexOfTwoTexts()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(bool, caseBlind);
        QFETCH(bool, refused);
        MemTable t;
        t.AddField(QStringLiteral("A"), FieldType::String, 10);
        t.AddField(QStringLiteral("B"), FieldType::String, 10);
        t.AddIndex(QStringLiteral("klucz"), QStringLiteral("A;B"),
                   caseBlind ? IndexOptions(UniqueIndex) | CaseInsensitiveIndex : IndexOptions(UniqueIndex));
        t.CreateTable();
        // A refusal leaves this lambda as an exception with the table still in insert state, which
        // is why the handler below cancels.
        const auto add = [&t](const QStringList& row) {
            t.Append();
            t.FieldByName(QStringLiteral("A")).SetAsString(row.at(0));
            t.FieldByName(QStringLiteral("B")).SetAsString(row.at(1));
            t.Post();
        };
        add(first);
        bool refusedNow = false;
        try {
            add(second);
        } catch (const KeyViolation&) {
            // Only a key violation counts as a refusal; any other error escapes and fails the test
            // instead of passing for one.
            refusedNow = true;
            t.Cancel();
        }
        QCOMPARE(refusedNow, refused);
        QCOMPARE(t.RecordCount(), refused ? 1 : 2);
    }

    void indexesOrderRecordsAndPostsKeepOrder()
    {
        MemTable t;
        defineRows(t);
        t.AddIndex(QStringLiteral("wgPar"), QStringLiteral("PAR"));
        t.AddIndex(QStringLiteral("wgPlanu"), QStringLiteral("PLAN"), DescendingIndex);
        t.CreateTable();
        addRow(t, 1, QStringLiteral("010"), QStringLiteral("300"), 5);
        addRow(t, 1, QStringLiteral("010"), QStringLiteral("100"), 7);
        addRow(t, 1, QStringLiteral("010"), QStringLiteral("200"), 6);
        // With no index chosen the records stand in the order of their posts.
        QCOMPARE(column(t, QStringLiteral("PAR")), QStringList({"300", "100", "200"}));
        t.SetIndexName(QStringLiteral("wgPar"));
        QCOMPARE(column(t, QStringLiteral("PAR")), QStringList({"100", "200", "300"}));
        addRow(t, 1, QStringLiteral("010"), QStringLiteral("150"), 1);
        // The post puts the record in its sorted place and the cursor stays with it: 100, 150,
        // 200, 300 makes it number 2, not the last.
        QCOMPARE(t.FieldByName(QStringLiteral("PAR")).AsString(), QStringLiteral("150"));
        QCOMPARE(t.RecNo(), 2);
        t.SetIndexName(QStringLiteral("wgPlanu"));
        // Descending by PLAN: 7, 6, 5 and 1 belong to PAR 100, 200, 300 and 150.
        QCOMPARE(column(t, QStringLiteral("PAR")), QStringList({"100", "200", "300", "150"}));
        t.SortOn(QStringLiteral("DZIAL;PAR"));
        // DZIAL is 010 in all four records, so PAR alone decides the order.
        QCOMPARE(column(t, QStringLiteral("PAR")), QStringList({"100", "150", "200", "300"}));
    }

    // Whatever order the records are posted in, an index orders them as the values' comparison
    // does (nulls first, numbers by value, texts by the Polish collation without trailing blanks,
    // case-blind when asked), records of equal keys in the order of their posts; a table already
    // in its order keeps it when the index is chosen again.
    void indexOrderIsTheValuesComparison_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantList>("posted");
        QTest::addColumn<bool>("caseBlind");
        // A null variant, a null string and an empty string are posted together. The test does not
        // spell out how they rank: the expected order comes from values::compare, and the index
        // has to agree with it.
        QTest::newRow("texts") << int(FieldType::String)
                               << QVariantList{QStringLiteral("m"), QStringLiteral("ł"), QStringLiteral("l"), QVariant(), QStringLiteral("Ł"),
                                               QStringLiteral("l  "), QString(), QStringLiteral("b"), QString(QLatin1String(""))}
                               << false;
        QTest::newRow("texts case-blind") << int(FieldType::String)
                                          << QVariantList{QStringLiteral("m"), QStringLiteral("ł"), QStringLiteral("Ł"), QStringLiteral("L"),
                                                          QStringLiteral("l")}
                                          << true;
        // By posting number the order is 2, 1, 4, 3, 6, 0, 5: the null, both -1.0 in the order
        // they were posted, then 0, 2, 2.5 and 1e9. The 2 is an int among doubles, so it also has
        // to be converted before it is compared.
        QTest::newRow("amounts") << int(FieldType::Float) << QVariantList{2.5, -1.0, QVariant(), 0.0, -1.0, 1e9, 2} << false;
        QTest::newRow("whole numbers") << int(FieldType::Integer) << QVariantList{10, 9, -3, 10, QVariant(), 7.0} << false;
        // A NULL read from a table comes typed, holding its type's zero: still a NULL, first.
        QTest::newRow("amounts, typed nulls") << int(FieldType::Float)
                                              << QVariantList{2.5, QVariant(QMetaType::fromType<double>()), -1.0, 0.0,
                                                              QVariant(QMetaType::fromType<double>())}
                                              << false;
        QTest::newRow("whole numbers, typed nulls") << int(FieldType::Integer)
                                                    << QVariantList{3, QVariant(QMetaType::fromType<int>()), -3, 0} << false;
        QTest::newRow("in order already") << int(FieldType::String)
                                          << QVariantList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("ą"), QStringLiteral("b")}
                                          << false;
    }
    void indexOrderIsTheValuesComparison()
    {
        QFETCH(int, type);
        QFETCH(QVariantList, posted);
        QFETCH(bool, caseBlind);
        MemTable t;
        t.AddField(QStringLiteral("NR"), FieldType::Integer);
        t.AddField(QStringLiteral("K"), FieldType(type), 10);
        t.AddIndex(QStringLiteral("wgK"), QStringLiteral("K"), caseBlind ? CaseInsensitiveIndex : NoIndexOptions);
        t.CreateTable();
        // The index is chosen before the first post, so every record has to find its place as it
        // arrives, not in one sort at the end.
        t.SetIndexName(QStringLiteral("wgK"));
        for (int i = 0; i < posted.size(); ++i) {
            t.Append();
            // NR keeps the posting number, which lets the order be compared as a plain list of
            // numbers even where keys are equal or null.
            t.FieldByName(QStringLiteral("NR")).SetAsInteger(i);
            t.FieldByName(QStringLiteral("K")).SetValue(posted[i]);
            t.Post();
        }
        QList<int> order;
        for (int i = 0; i < posted.size(); ++i)
            order << i;
        // The sort must be stable, since records of equal keys are expected in the order of their
        // posts. Both values are first converted to the field's type, so that they are compared as
        // the field holds them and not as they were passed in.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return values::compare(values::toFieldType(posted[a], FieldType(type)), values::toFieldType(posted[b], FieldType(type)),
                                   caseBlind) < 0;
        });
        const auto numbers = [&t] {
            QList<int> out;
            for (t.First(); !t.Eof(); t.Next())
                out << t.FieldByName(QStringLiteral("NR")).AsInteger();
            return out;
        };
        QCOMPARE(numbers(), order);
        // Choosing the index that is already in force must not disturb the order, records of equal
        // keys included.
        t.SetIndexName(QStringLiteral("wgK"));
        QCOMPARE(numbers(), order);
        // Leaves the index for no index at all and then asks for it again; the order must come out
        // the same as when it grew post by post.
        t.SetIndexName(QString());
        t.SetIndexName(QStringLiteral("wgK"));
        QCOMPARE(numbers(), order);
    }

    // Two unique indexes of one table each refuse what they refuse, whether they name the same
    // fields (in another order, or one of them case-blind) or share only some; a key an edit or a
    // delete gave up is free again for both.
    void twoUniqueIndexes_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("secondCaseBlind");
        QTest::addColumn<QStringList>("rows");
        // Runs parallel to rows: the flag at a position tells whether the row at that position
        // must be refused, given the rows accepted before it.
        QTest::addColumn<QList<bool>>("refused");
        QTest::newRow("same fields, other order")
            << "A;B;C" << "C;A;B" << false << QStringList{"a|b|c", "a|b|c", "a|b|x", "A|b|c"} << QList<bool>{false, true, false, false};
        // A|b|c is a new key for the first index, which minds case, and is refused by the second
        // alone. The row with a trailing blank is a duplicate for both.
        QTest::newRow("same fields, second case-blind")
            << "A;B;C" << "B;C;A" << true << QStringList{"a|b|c", "A|b|c", "a|b|c ", "x|b|c"} << QList<bool>{false, true, true, false};
        // a|b|x is refused by the first index and y|b|c by the second. The last row, y|b|x, is
        // accepted only if neither refused row left its key behind: y|b in the first index or b|x
        // in the second.
        QTest::newRow("fields shared in part")
            << "A;B" << "B;C" << false << QStringList{"a|b|c", "a|b|x", "y|b|c", "y|b|x"} << QList<bool>{false, true, true, false};
    }
    void twoUniqueIndexes()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, secondCaseBlind);
        QFETCH(QStringList, rows);
        QFETCH(QList<bool>, refused);
        MemTable t;
        for (const char* f : {"A", "B", "C"})
            t.AddField(QString::fromLatin1(f), FieldType::String, 5);
        t.AddIndex(QStringLiteral("pierwszy"), first, UniqueIndex);
        t.AddIndex(QStringLiteral("drugi"), second, secondCaseBlind ? IndexOptions(UniqueIndex) | CaseInsensitiveIndex : IndexOptions(UniqueIndex));
        t.CreateTable();
        // Fills the three fields by position from a text such as a|b|c. The table must already be
        // in edit or insert state.
        const auto set = [&t](const QString& row) {
            const QStringList v = row.split(u'|');
            for (int i = 0; i < 3; ++i)
                t.Fields(i).SetAsString(v.at(i));
        };
        // Returns true when the row was refused and cancels it, so the table is ready for the next
        // row either way.
        const auto add = [&](const QString& row) {
            t.Append();
            set(row);
            try {
                t.Post();
                return false;
            } catch (const KeyViolation&) {
                t.Cancel();
                return true;
            }
        };
        // On a mismatch the row's own text is reported, since the index of the loop would not be
        // shown.
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(add(rows[i]) == refused[i], qPrintable(rows[i]));
        // The first row moves to a key no index holds, then comes back; the last one is deleted:
        // both keys they left are free, the first one's new key taken.
        t.First();
        t.Edit();
        set(QStringLiteral("m|n|o"));
        t.Post();
        QVERIFY(add(QStringLiteral("m|n|o")));
        QVERIFY(!add(rows[0]));
        // The cursor stands on the row just added again, so the moved record has to be found
        // first; Delete removes whichever record is current.
        QVERIFY(t.Locate(QStringLiteral("A;B;C"), QVariantList{"m", "n", "o"}));
        t.Delete();
        QVERIFY(!add(QStringLiteral("m|n|o")));
        // The row that came back took its key again, so a second copy of it is refused once more.
        QVERIFY(add(rows[0]));
    }

    // A record's keys follow it through an edit and through a post its error handler renamed: its
    // old key is free again, its new one taken.
    void uniqueKeysFollowEditsAndRenamedPosts()
    {
        MemTable t;
        defineRows(t);
        t.AddIndex(QStringLiteral("klucz"), QStringLiteral("DZIAL;PAR"), UniqueIndex);
        t.CreateTable();
        // The handler changes the pending record and asks for another try, so the second 001 is
        // stored as 001a and addRow returns without an exception. PAR is defined with a width of
        // 3, yet the memory table keeps all four characters.
        t.OnPostError = [](DataSet& d, const Error&) {
            d.FieldByName(QStringLiteral("PAR")).SetAsString(d.FieldByName(QStringLiteral("PAR")).AsString() + u'a');
            return PostErrorAction::Retry;
        };
        addRow(t, 1, QStringLiteral("750"), QStringLiteral("001"), 1);
        addRow(t, 1, QStringLiteral("750"), QStringLiteral("001"), 2);
        QCOMPARE(column(t, QStringLiteral("PAR")), QStringList({"001", "001a"}));
        // Without the handler the violation reaches the caller; with it, the next post would be
        // renamed instead of refused.
        t.OnPostError = nullptr;
        // Shows that the index holds the key the record was finally stored under, 001a, and not
        // only the 001 its post began with.
        QVERIFY_THROWS_EXCEPTION(KeyViolation, addRow(t, 1, QStringLiteral("750"), QStringLiteral("001a"), 3));
        t.Cancel();
        QVERIFY(t.Locate(QStringLiteral("PAR"), QStringLiteral("001")));
        t.Edit();
        t.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("002"));
        t.Post();
        addRow(t, 1, QStringLiteral("750"), QStringLiteral("001"), 4);
        QVERIFY_THROWS_EXCEPTION(KeyViolation, addRow(t, 1, QStringLiteral("750"), QStringLiteral("002"), 5));
        t.Cancel();
        // What is left is 002 (the edited record), 001a (the renamed one) and the new 001; both
        // refused rows are gone.
        QCOMPARE(t.RecordCount(), 3);
    }

    void navigationAndStates()
    {
        MemTable t;
        defineRows(t);
        t.CreateTable();
        QVERIFY(t.IsEmpty());
        // An empty table is at both ends at once, its record number is 0, and reading a field
        // gives a null instead of an error.
        QVERIFY(t.Eof() && t.Bof());
        QCOMPARE(t.RecNo(), 0);
        QVERIFY(t.FieldByName(QStringLiteral("PLAN")).IsNull());
        // Editing an empty data set inserts a record.
        t.Edit();
        QCOMPARE(t.State(), DataSetState::Insert);
        t.Cancel();
        for (int i = 1; i <= 3; ++i)
            addRow(t, i, QStringLiteral("010"), QString::number(i), i);
        t.First();
        QVERIFY(t.Bof());
        // Record numbers start at 1. Arriving at the last record does not set Eof; only a Next
        // beyond it does, and the number then stays at 3. Loops of the First, Eof, Next kind rely
        // on this to visit the last record.
        QVERIFY(!t.Eof());
        t.Next();
        t.Next();
        QCOMPARE(t.RecNo(), 3);
        QVERIFY(!t.Eof());
        t.Next();
        QVERIFY(t.Eof());
        QCOMPARE(t.RecNo(), 3);
        // From Eof the step back counts from the last record, so it lands on 2 and not on 3 again.
        t.Prior();
        QCOMPARE(t.RecNo(), 2);
        // Insert puts the record before the current one; an unchanged insert is dropped on a move.
        t.Insert();
        // The cursor stood on record 2, so the new one lands between 1 and 2.
        t.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("X"));
        t.Post();
        QCOMPARE(column(t, QStringLiteral("PAR")), QStringList({"1", "X", "2", "3"}));
        // No field is set this time, so First drops the insert instead of posting an empty record,
        // and the count stays at 4.
        t.Insert();
        t.First();
        QCOMPARE(t.RecordCount(), 4);
        // Moving off an edited record posts it.
        t.Edit();
        t.FieldByName(QStringLiteral("PLAN")).SetAsFloat(100);
        t.Next();
        t.First();
        QCOMPARE(t.FieldByName(QStringLiteral("PLAN")).AsFloat(), 100.0);
        t.Delete();
        QCOMPARE(t.RecordCount(), 3);
        // After a delete the cursor rests on the record that followed the deleted one.
        QCOMPARE(t.FieldByName(QStringLiteral("PAR")).AsString(), QStringLiteral("X"));
        // FieldByName throws for an unknown name, whereas FindField answers with a null pointer.
        QVERIFY_THROWS_EXCEPTION(Error, t.FieldByName(QStringLiteral("NIEMA")));
        // The table is in browse state here; a field can be written only after Edit, Insert or
        // Append.
        QVERIFY_THROWS_EXCEPTION(Error, t.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("y")));
    }

    void eventsSeeTheRecordAndCanRefuse()
    {
        MemTable t;
        defineRows(t);
        QStringList log;
        // Defaults set in this event do not count as the user's change: Modified is still false
        // after Append.
        t.OnNewRecord = [&](DataSet& d) { d.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("0")); };
        t.BeforePost = [&](DataSet& d) {
            log << QStringLiteral("BeforePost %1").arg(d.FieldByName(QStringLiteral("PLAN")).AsFloat());
            // Throwing from BeforePost is how a handler refuses a record. The post stops,
            // AfterPost does not run, and the record stays in insert state.
            if (d.FieldByName(QStringLiteral("PLAN")).AsFloat() < 0)
                throw Error(QStringLiteral("ujemny plan"));
        };
        t.AfterPost = [&](DataSet&) { log << QStringLiteral("AfterPost"); };
        t.AfterScroll = [&](DataSet& d) { log << QStringLiteral("scroll %1").arg(d.RecNo()); };
        t.CreateTable();
        // Drops whatever opening the table may have logged, so that the comparison below covers
        // only the append and the two posts.
        log.clear();
        t.Append();
        QCOMPARE(t.FieldByName(QStringLiteral("STATUS")).AsString(), QStringLiteral("0"));
        QVERIFY(!t.Modified());
        t.FieldByName(QStringLiteral("PLAN")).SetAsFloat(-1);
        QVERIFY_THROWS_EXCEPTION(Error, t.Post());
        QCOMPARE(t.State(), DataSetState::Insert);
        t.FieldByName(QStringLiteral("PLAN")).SetAsFloat(2);
        t.Post();
        // The log has no scroll entry: neither appending nor posting fires AfterScroll. The value
        // corrected from -1 to 2 passes through BeforePost a second time.
        QCOMPARE(log, QStringList({"BeforePost -1", "BeforePost 2", "AfterPost"}));
        QCOMPARE(t.RecordCount(), 1);
    }

    void locateLookupAndBookmarks()
    {
        MemTable t;
        defineRows(t);
        t.CreateTable();
        addRow(t, 1, QStringLiteral("750"), QStringLiteral("Łódź"), 1);
        addRow(t, 2, QStringLiteral("801"), QStringLiteral("łódka"), 2);
        addRow(t, 3, QStringLiteral("801"), QStringLiteral("Ostrów"), 3);
        // For several fields the values come as a list in the order of the names.
        QVERIFY(t.Locate(QStringLiteral("DZIAL;IDSPRAW"), QVariantList{QStringLiteral("801"), 3}));
        QCOMPARE(t.RecNo(), 3);
        QVERIFY(!t.Locate(QStringLiteral("PAR"), QStringLiteral("łódź")));
        // A search that finds nothing leaves the cursor where it was.
        QCOMPARE(t.RecNo(), 3);
        QVERIFY(t.Locate(QStringLiteral("PAR"), QStringLiteral("łódź"), CaseInsensitive));
        QCOMPARE(t.RecNo(), 1);
        // Without regard to case, ŁÓD begins both Łódź and łódka; the first match in the table's
        // order wins.
        QVERIFY(t.Locate(QStringLiteral("PAR"), QStringLiteral("ŁÓD"), LocateOptions(CaseInsensitive) | PartialKey));
        QCOMPARE(t.RecNo(), 1);
        QVERIFY(t.Locate(QStringLiteral("IDSPRAW"), QStringLiteral("2"))); // a text key finds a number
        // Lookup reads from another record without moving the cursor: the bookmark taken next
        // still marks the record with IDSPRAW 2.
        QCOMPARE(t.Lookup(QStringLiteral("IDSPRAW"), 3, QStringLiteral("PAR")).toString(), QStringLiteral("Ostrów"));

        const Bookmark mark = t.GetBookmark();
        t.First();
        QVERIFY(t.BookmarkValid(mark));
        t.GotoBookmark(mark);
        QCOMPARE(t.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), 2);
        t.Delete();
        // A bookmark belongs to its record and not to a position, so it dies with the record
        // although another one remains in the table.
        QVERIFY(!t.BookmarkValid(mark));
        QVERIFY_THROWS_EXCEPTION(Error, t.GotoBookmark(mark));
    }

    // Field names are case-blind as QString's case-insensitive compare is (characters folded, not
    // lowered): the first field of a name answers when two share it.
    void fieldNamesAreFoundCaseBlind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("exact") << "IDSPRAW" << 0;
        QTest::newRow("lower case") << "idspraw" << 0;
        QTest::newRow("mixed case") << "IdSpRaW" << 0;
        // Kwota stands at 1 and KWOTA at 2; whichever spelling is asked for, the answer is 1.
        QTest::newRow("first of two sharing a name") << "kwota" << 1;
        QTest::newRow("the later spelling finds the first") << "KWOTA" << 1;
        QTest::newRow("Polish letters upper") << "ŁĄCZNIE_ZAŻÓŁĆ" << 3;
        QTest::newRow("a near name is not a match") << "łączne_zażółć" << -1;
        QTest::newRow("Polish letters folded") << "łącznie_zażółć" << 3;
        // Lowering would not do here: Σ becomes σ while the final ς stays itself. Folding turns
        // both into σ.
        QTest::newRow("final sigma folds as sigma") << "ςUMA" << 4;
        QTest::newRow("Kelvin sign folds to k") << "\u212AOD" << 5;
        // Folding works character by character, so ß never becomes two letters.
        QTest::newRow("sharp s is not ss") << "STRASSE" << -1;
        QTest::newRow("sharp s itself") << "STRAßE" << 6;
        QTest::newRow("capital sharp s folds to sharp s") << "STRAẞE" << 6;
        QTest::newRow("prefix is not a match") << "IDSPRA" << -1;
        QTest::newRow("longer is not a match") << "IDSPRAWY" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blank kept") << " IDSPRAW" << -1;
    }
    void fieldNamesAreFoundCaseBlind()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        MemTable t;
        // The names are read as UTF-8; read as Latin-1, each Polish letter would turn into two
        // characters.
        for (const char* n : {"IDSPRAW", "Kwota", "KWOTA", "Łącznie_Zażółć", "ΣUMA", "kod", "straße"})
            t.AddField(QString::fromUtf8(n), FieldType::String, 10);
        QCOMPARE(t.fieldIndex(name), -1);   // no fields before the table is made
        t.CreateTable();
        QCOMPARE(t.fieldIndex(name), index);
        // The answer is the one a compare with every field's name in turn gives.
        int first = -1;
        // Works out the answer the slow way and stops at the first match, so the expected index in
        // the data row is itself checked against QString's comparison.
        for (int i = 0; i < t.FieldCount() && first < 0; ++i)
            if (t.Fields(i).FieldName().compare(name, Qt::CaseInsensitive) == 0)
                first = i;
        QCOMPARE(index, first);
        QCOMPARE(t.FindField(name), index < 0 ? nullptr : &t.Fields(index));
    }

    // Fields made anew by an open with other columns are found where they now stand, and a field
    // gone is not found.
    void fieldNamesFollowFieldsMadeAnew()
    {
        MemTable t;
        t.AddField(QStringLiteral("DZIAL"), FieldType::String, 3);
        t.AddField(QStringLiteral("PAR"), FieldType::String, 3);
        t.CreateTable();
        QCOMPARE(t.fieldIndex(QStringLiteral("par")), 1);
        t.Close();
        t.ClearFields();
        t.AddField(QStringLiteral("Rozdział"), FieldType::String, 5);
        t.AddField(QStringLiteral("Par"), FieldType::String, 3);
        t.AddField(QStringLiteral("PAR"), FieldType::String, 3);
        t.CreateTable();
        // DZIAL stood at 0 in the first layout; a lookup that still remembered the old fields
        // would find it.
        QCOMPARE(t.fieldIndex(QStringLiteral("DZIAL")), -1);
        QCOMPARE(t.fieldIndex(QStringLiteral("ROZDZIAŁ")), 0);
        QCOMPARE(t.fieldIndex(QStringLiteral("PAR")), 1);
        t.Close();
        // This time the fields are not cleared, so the new one joins the three already defined and
        // gets index 3.
        t.AddField(QStringLiteral("DZIAL"), FieldType::String, 3);
        t.CreateTable();
        QCOMPARE(t.fieldIndex(QStringLiteral("dzial")), 3);
        QCOMPARE(t.FieldByName(QStringLiteral("Dzial")).Index(), 3);
        // Many fields: every one is found under its own name in another case.
        t.Close();
        t.ClearFields();
        for (int i = 0; i < 300; ++i)
            t.AddField(QStringLiteral("Pole_Ż%1").arg(i), FieldType::Integer);
        t.CreateTable();
        // The names share a long beginning and some are the start of others, as Pole_Ż1 is of
        // Pole_Ż10, so only a whole-name match gives the right index.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(t.fieldIndex(QStringLiteral("POLE_ż%1").arg(i)), i);
        QCOMPARE(t.fieldIndex(QStringLiteral("POLE_Ż300")), -1);
    }

    void filterTextsAndPredicates_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("text equals") << "STATUS='0'" << QStringList{"1", "2", "4"};
        QTest::newRow("number") << "IDSPRAW=3" << QStringList{"3"};
        // STATUS leaves 1, 2 and 4; of these 2 passes by DZIAL 801 and 4 by its PLAN of 4.
        QTest::newRow("and/or/parens") << "STATUS = '0' AND (DZIAL='801' OR PLAN >= 4)" << QStringList{"2", "4"};
        QTest::newRow("not and <>") << "NOT (DZIAL <> '750')" << QStringList{"1", "4"};
        // In a compared text the star stands for any ending: 210 and 200 match, 100 and 110 do
        // not.
        QTest::newRow("partial with star") << "PAR='2*'" << QStringList{"3", "4"};
        QTest::newRow("null") << "PLAN IS NULL" << QStringList{"3"};
        // Record 3 has a null PLAN and is not less than 2.5, although an index would sort the null
        // before every number.
        QTest::newRow("float literal") << "PLAN < 2.5" << QStringList{"1", "2"};
    }
    void filterTextsAndPredicates()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, ids);
        MemTable t;
        defineRows(t);
        t.CreateTable();
        addRow(t, 1, QStringLiteral("750"), QStringLiteral("100"), 1);
        addRow(t, 2, QStringLiteral("801"), QStringLiteral("110"), 2);
        addRow(t, 3, QStringLiteral("900"), QStringLiteral("210"), 0, QStringLiteral("1"));
        addRow(t, 4, QStringLiteral("750"), QStringLiteral("200"), 4);
        // addRow can only store a number, so the null is made by editing record 3 afterwards. Left
        // at 0, that record would pass PLAN < 2.5 and fail IS NULL.
        t.Locate(QStringLiteral("IDSPRAW"), 3);
        t.Edit();
        t.FieldByName(QStringLiteral("PLAN")).Clear();
        t.Post();
        t.SetFilter(filter);
        // Setting the text does not filter by itself; this switch turns the filter on, and turning
        // it off brings back all four records.
        t.SetFiltered(true);
        QCOMPARE(column(t, QStringLiteral("IDSPRAW")), ids);
        t.SetFiltered(false);
        QCOMPARE(t.RecordCount(), 4);
    }

    void filterPredicateAndBadFilterText()
    {
        MemTable t;
        defineRows(t);
        t.CreateTable();
        for (int i = 1; i <= 5; ++i)
            addRow(t, i, QStringLiteral("750"), QString::number(i), i);
        // The predicate is asked about each record through the data set itself and returns true
        // for those to keep, here the odd numbers.
        t.SetOnFilterRecord([](DataSet& d) { return d.FieldByName(QStringLiteral("IDSPRAW")).AsInteger() % 2 == 1; });
        t.SetFiltered(true);
        QCOMPARE(column(t, QStringLiteral("IDSPRAW")), QStringList({"1", "3", "5"}));
        // A record edited out of the filter leaves the view.
        t.First();
        t.Edit();
        t.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(2);
        t.Post();
        // RecordCount counts the records in view, 3 and 5, not the five stored.
        QCOMPARE(t.RecordCount(), 2);
        // A faulty text is reported when it is set, not when records are next read: first a
        // doubled operator, then a quote that is never closed.
        QVERIFY_THROWS_EXCEPTION(Error, t.SetFilter(QStringLiteral("PLAN = = 3")));
        QVERIFY_THROWS_EXCEPTION(Error, t.SetFilter(QStringLiteral("NAZWA = 'x")));
    }

    void detailFollowsMasterAndNewDetailGetsMasterKey()
    {
        MemTable master, detail;
        master.AddField(QStringLiteral("IDSPRAW"), FieldType::Integer);
        master.CreateTable();
        defineRows(detail);
        detail.CreateTable();
        for (int id : {1, 2}) {
            master.Append();
            master.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(id);
            master.Post();
        }
        addRow(detail, 1, QStringLiteral("750"), QStringLiteral("a"), 1);
        addRow(detail, 2, QStringLiteral("750"), QStringLiteral("b"), 1);
        addRow(detail, 2, QStringLiteral("750"), QStringLiteral("c"), 1);
        // From here on the detail shows only the records whose IDSPRAW equals that of the master's
        // current record.
        detail.SetMasterSource(&master, QStringLiteral("IDSPRAW"), QStringLiteral("IDSPRAW"));
        master.First();
        QCOMPARE(column(detail, QStringLiteral("PAR")), QStringList({"a"}));
        master.DisableControls(); // details follow even while the master's grids are frozen
        master.Next();
        QCOMPARE(column(detail, QStringLiteral("PAR")), QStringList({"b", "c"}));
        master.EnableControls();
        // The new record gets IDSPRAW 2 from the master's current record, so it stays in view
        // after the post: b, c and d make 3 of the four stored.
        detail.Append();
        QCOMPARE(detail.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), 2);
        detail.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("d"));
        detail.Post();
        QCOMPARE(detail.RecordCount(), 3);
    }

    void calculatedFieldsAndLoadFromDataSet()
    {
        MemTable t;
        defineRows(t);
        t.AddCalculatedField(QStringLiteral("PODWOJNY"), FieldType::Float);
        t.OnCalcFields = [](DataSet& d) {
            d.FieldByName(QStringLiteral("PODWOJNY")).SetAsFloat(2 * d.FieldByName(QStringLiteral("PLAN")).AsFloat());
        };
        t.CreateTable();
        addRow(t, 1, QStringLiteral("750"), QStringLiteral("a"), 1.25);
        addRow(t, 2, QStringLiteral("750"), QStringLiteral("b"), 3);
        QCOMPARE(t.FieldByName(QStringLiteral("PODWOJNY")).AsFloat(), 6.0);
        t.First();
        t.Edit();
        t.FieldByName(QStringLiteral("PLAN")).SetAsFloat(5);
        // The calculated field follows the edit at once, before the post: PLAN 5 gives 10.
        QCOMPARE(t.FieldByName(QStringLiteral("PODWOJNY")).AsFloat(), 10.0);
        t.Post();
        t.Next();

        MemTable copy;
        // The copy had no fields of its own; they come from the source together with the records.
        // It ends on its first record, where PLAN is 5.
        copy.LoadFromDataSet(t);
        QCOMPARE(copy.RecordCount(), 2);
        QCOMPARE(t.RecNo(), 2); // the source keeps its place
        QCOMPARE(copy.FieldByName(QStringLiteral("PLAN")).AsFloat(), 5.0);
        // The copy has no OnCalcFields handler, so the 10 was carried over as a value.
        QCOMPARE(copy.FieldByName(QStringLiteral("PODWOJNY")).AsFloat(), 10.0);
        // Refreshing a memory table keeps its records and its place.
        copy.Last();
        copy.Refresh();
        QCOMPARE(copy.RecordCount(), 2);
        QCOMPARE(copy.RecNo(), 2);
        copy.EmptyTable();
        QVERIFY(copy.IsEmpty());
        // Emptying removes the records but leaves the table open.
        QVERIFY(copy.Active());
    }

    // Values taken from another data set's record are stored as one by one, controls enabled or
    // not: converted to the target's types, the calculated field computed from them, a read-only
    // target refused.
    void valuesTakenFromAnotherRecord()
    {
        MemTable zrodlo;
        defineRows(zrodlo);
        zrodlo.CreateTable();
        addRow(zrodlo, 7, QStringLiteral("750"), QStringLiteral("a"), 1.25);
        for (const bool wylaczone : {false, true}) {
            MemTable cel;
            // The target's types differ from the source's on purpose: the number PLAN goes into a
            // text field, and the whole number IDSPRAW into a Float one.
            cel.AddField(QStringLiteral("PLAN"), FieldType::String, 20);
            cel.AddField(QStringLiteral("ID"), FieldType::Float);
            cel.AddCalculatedField(QStringLiteral("PODWOJNY"), FieldType::Float);
            cel.OnCalcFields = [](DataSet& d) {
                d.FieldByName(QStringLiteral("PODWOJNY")).SetAsFloat(2 * d.FieldByName(QStringLiteral("ID")).AsFloat());
            };
            cel.CreateTable();
            if (wylaczone)
                cel.DisableControls();
            cel.Append();
            // Each pair is the source's field index followed by the target's. The target must be
            // in edit or insert state, as for setting a single field.
            cel.setFieldValues(zrodlo, {{zrodlo.fieldIndex(QStringLiteral("IDSPRAW")), cel.fieldIndex(QStringLiteral("ID"))},
                                        {zrodlo.fieldIndex(QStringLiteral("PLAN")), cel.fieldIndex(QStringLiteral("PLAN"))}});
            QVERIFY(cel.Modified());
            // Twice the 7 just taken over, and there before the post, also while controls are
            // disabled.
            QCOMPARE(cel.FieldByName(QStringLiteral("PODWOJNY")).AsFloat(), 14.0);
            cel.Post();
            // The raw value shows that the integer 7 was really converted and not merely read as a
            // float.
            QCOMPARE(cel.rawValue(cel.fieldIndex(QStringLiteral("ID"))).typeId(), QMetaType::Double);
            QCOMPARE(cel.FieldByName(QStringLiteral("ID")).AsFloat(), 7.0);
            QCOMPARE(cel.FieldByName(QStringLiteral("PLAN")).AsString(), QStringLiteral("1.25"));
            cel.FieldByName(QStringLiteral("PLAN")).SetReadOnly(true);
            cel.Edit();
            QVERIFY_THROWS_EXCEPTION(Error, cel.setFieldValues(zrodlo, {{zrodlo.fieldIndex(QStringLiteral("DZIAL")),
                                                                         cel.fieldIndex(QStringLiteral("PLAN"))}}));
            cel.Cancel();
            if (wylaczone)
                cel.EnableControls();
        }
    }

    void gridEditsThroughTheDataSet()
    {
        MemTable t;
        defineRows(t);
        t.CreateTable();
        addRow(t, 1, QStringLiteral("750"), QStringLiteral("a"), 1);
        addRow(t, 2, QStringLiteral("750"), QStringLiteral("b"), 2);
        // Starts at a value no record holds, so the check after the edit proves that the handler
        // ran.
        double seenInBeforePost = -1;
        t.BeforePost = [&](DataSet& d) {
            seenInBeforePost = d.FieldByName(QStringLiteral("PLAN")).AsFloat();
            if (seenInBeforePost > 1000)
                throw Error(QStringLiteral("za dużo"));
        };
        DataSetModel model(&t);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("PLAN"));
        // One call edits the record and posts it, so BeforePost sees the new value and may refuse
        // it.
        QVERIFY(model.setData(model.index(1, 3), 42.5));
        QCOMPARE(seenInBeforePost, 42.5);
        // The grid shows a Float with a decimal comma and two places.
        QCOMPARE(model.data(model.index(1, 3)).toString(), QStringLiteral("42,50"));
        t.Locate(QStringLiteral("IDSPRAW"), 2);
        QCOMPARE(t.FieldByName(QStringLiteral("PLAN")).AsFloat(), 42.5);
        QSignalSpy failed(&model, &DataSetModel::editFailed);
        // 5000 is over the handler's limit, so the post throws. The model turns the exception into
        // a false result and one editFailed signal, and cancels the edit: the table is back in
        // browse state and the cell shows the old 1,00.
        QVERIFY(!model.setData(model.index(0, 3), 5000));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(t.State(), DataSetState::Browse);
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("1,00"));
        // Added through the table and not through the model, yet the model counts the row.
        addRow(t, 3, QStringLiteral("750"), QStringLiteral("c"), 3);
        QCOMPARE(model.rowCount(), 3);
        t.FieldByName(QStringLiteral("IDSPRAW")).SetReadOnly(true);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    // A grid shows dates in the Polish way whatever the locale; an editor gets the same text and
    // what is typed back is stored as the date itself.
    void gridShowsPolishDates()
    {
        // With the C locale as default the expected texts cannot come from a Polish system
        // setting.
        QLocale::setDefault(QLocale::c());
        MemTable t;
        t.AddField(QStringLiteral("DATAROZP"), FieldType::Date);
        t.AddField(QStringLiteral("CZAS"), FieldType::DateTime);
        t.CreateTable();
        t.Append();
        t.FieldByName(QStringLiteral("DATAROZP")).SetValue(QDate(2026, 12, 17));
        t.FieldByName(QStringLiteral("CZAS")).SetValue(QDateTime(QDate(2026, 2, 1), QTime(9, 5)));
        t.Post();
        t.Append();
        t.FieldByName(QStringLiteral("CZAS")).SetValue(QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
        t.Post();
        DataSetModel model(&t);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("17.12.2026"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("01.02.2026 09:05"));
        // A time of exactly midnight is left out of the text.
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("01.02.2026"));
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), QStringLiteral("17.12.2026"));
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("18.12.2026")));
        // Read with no Locate before it, although the cursor stood on the second record: setData
        // moves to the row it edits and stays there.
        QCOMPARE(t.FieldByName(QStringLiteral("DATAROZP")).AsDate(), QDate(2026, 12, 18));
        QLocale::setDefault(QLocale::system());
    }
};

TERAVO_TEST_MAIN(TestMemTable, Core);
#include "tst_mem_table.moc"
