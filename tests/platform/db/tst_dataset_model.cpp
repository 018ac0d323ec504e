// What grids see of a data set: rows that follow posts, inserts and deletes without resets, the
// row of a record being inserted, named columns with formats; data sources; update-record hooks;
// unique keys of memory tables as edits and deletes change them.

#include "TestMain.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <set>

using namespace db;

// Named, so that the helpers of suites compiled together never meet.
namespace datasetmodelcases {

const QString DZIAL = QStringLiteral("DZIAL");
const QString PAR = QStringLiteral("PAR");
const QString KWOTA = QStringLiteral("KWOTA");

void define(MemTable& t)
{
    t.AddField(DZIAL, FieldType::String, 3);
    t.AddField(PAR, FieldType::String, 4);
    t.AddField(KWOTA, FieldType::Float);
}

void add(MemTable& t, const QString& dzial, const QString& par, double kwota)
{
    t.Append();
    t.FieldByName(DZIAL).SetAsString(dzial);
    t.FieldByName(PAR).SetAsString(par);
    t.FieldByName(KWOTA).SetAsFloat(kwota);
    t.Post();
}

// n rows "750" / 0001.. / 1..n
void fill(MemTable& t, int n)
{
    for (int i = 1; i <= n; ++i)
        add(t, QStringLiteral("750"), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), i);
}

// Counts resets and the row changes a model sends.
struct ModelSignals {
    QSignalSpy resets, inserted, removed, moved, changed;
    explicit ModelSignals(DataSetModel& m)
        : resets(&m, &QAbstractItemModel::modelReset), inserted(&m, &QAbstractItemModel::rowsInserted),
          removed(&m, &QAbstractItemModel::rowsRemoved), moved(&m, &QAbstractItemModel::rowsMoved),
          changed(&m, &QAbstractItemModel::dataChanged)
    {
    }
    void clear()
    {
        for (QSignalSpy* s : {&resets, &inserted, &removed, &moved, &changed})
            s->clear();
    }
    static int firstRow(const QSignalSpy& spy, int at = 0) { return spy.at(at).at(1).toInt(); }
};

QString cell(const DataSetModel& m, int row, int column)
{
    return m.data(m.index(row, column)).toString();
}

// The grid's rows, as a grid shows them, against the data set's own records around the pending row.
void verifyModelMatches(DataSetModel& m, DataSet& t, const char* step)
{
    const int pending = t.pendingInsertRow();
    QVERIFY2(m.rowCount() == t.RecordCount() + (pending >= 0 ? 1 : 0), step);
    for (int row = 0; row < m.rowCount(); ++row) {
        const int view = m.viewRowOfModel(row);
        QVERIFY2((row == pending) == (view < 0), step);
        for (int c = 0; c < m.columnCount(); ++c) {
            const Field& f = t.Fields(m.fieldIndexOfColumn(c));
            const QVariant expected = view < 0 ? t.editValue(f.Index()) : t.valueAt(view, f.Index());
            QVERIFY2(cell(m, row, c) == f.displayTextOf(expected), step);
        }
    }
    QVERIFY2(m.currentModelRow() == (pending >= 0 ? pending : t.IsEmpty() ? -1 : t.RecNo() - 1), step);
}


class TestDataSetModel : public QObject {
    Q_OBJECT

private slots:
    // The acceptance case of the entry grid: a post deep in a long table changes one row only.
    void postInALongTableIsARowChange()
    {
        MemTable t;
        define(t);
        t.CreateTable();
        fill(t, 5000);
        DataSetModel m(&t);
        ModelSignals s(m);
        t.SetRecNo(4000);
        t.Edit();
        t.FieldByName(KWOTA).SetAsFloat(0.5);
        t.Post();
        QCOMPARE(s.resets.count(), 0);
        QCOMPARE(s.inserted.count() + s.removed.count() + s.moved.count(), 0);
        QVERIFY(s.changed.count() >= 1);
        for (const QList<QVariant>& change : s.changed)
            QCOMPARE(change.at(0).toModelIndex().row(), 3999);
        QCOMPARE(cell(m, 3999, 2), QStringLiteral("0,50"));

        // In an ordered table the record moves to its place: a row move that a persistent index
        // (a grid's current cell) follows.
        t.AddIndex(QStringLiteral("wgKwoty"), KWOTA);
        t.SetIndexName(QStringLiteral("wgKwoty"));
        t.SetRecNo(4000);
        const QPersistentModelIndex here = m.index(3999, 1);
        const QString par = cell(m, 3999, 1);
        s.clear();
        t.Edit();
        t.FieldByName(KWOTA).SetAsFloat(10.5);
        t.Post();
        QCOMPARE(s.resets.count(), 0);
        QCOMPARE(s.moved.count(), 1);
        QCOMPARE(t.RecNo(), 12);   // after 0,5 and 1..10
        QCOMPARE(here.row(), 11);
        QCOMPARE(cell(m, 11, 1), par);
        verifyModelMatches(m, t, "after the move");
    }

    void pendingInsertShowsAsItsOwnRow()
    {
        MemTable t;
        define(t);
        t.CreateTable();
        DataSetModel m(&t);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ModelSignals s(m);

        // An empty table: the new record is the only row.
        t.Append();
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.currentModelRow(), 0);
        t.FieldByName(PAR).SetAsString(QStringLiteral("4210"));
        QCOMPARE(cell(m, 0, 1), QStringLiteral("4210"));
        t.Post();
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(cell(m, 0, 1), QStringLiteral("4210"));
        t.Delete();
        QCOMPARE(m.rowCount(), 0);
        fill(t, 5);
        s.clear();

        // Insert goes before the current record; the rows after it shift by one.
        t.SetRecNo(3);
        t.Insert();
        QCOMPARE(s.inserted.count(), 1);
        QCOMPARE(ModelSignals::firstRow(s.inserted), 2);
        QCOMPARE(m.rowCount(), 6);
        QCOMPARE(m.viewRowOfModel(2), -1);
        QCOMPARE(m.modelRowOfView(2), 3);
        QCOMPARE(cell(m, 3, 1), QStringLiteral("0003"));
        t.FieldByName(PAR).SetAsString(QStringLiteral("9999"));
        QCOMPARE(cell(m, 2, 1), QStringLiteral("9999"));
        QCOMPARE(ModelSignals::firstRow(s.inserted), 2);
        verifyModelMatches(m, t, "inserting");
        t.Cancel();
        QCOMPARE(s.removed.count(), 1);
        QCOMPARE(m.rowCount(), 5);
        verifyModelMatches(m, t, "cancelled");

        // Append shows after the last row; its post keeps the row where it is.
        s.clear();
        t.SetRecNo(2);
        t.Append();
        QCOMPARE(ModelSignals::firstRow(s.inserted), 5);
        t.FieldByName(PAR).SetAsString(QStringLiteral("0006"));
        t.Post();
        QCOMPARE(s.inserted.count(), 1);
        QCOMPARE(s.removed.count() + s.moved.count() + s.resets.count(), 0);
        QCOMPARE(m.rowCount(), 6);
        QCOMPARE(t.RecNo(), 6);
        verifyModelMatches(m, t, "appended");
        QCOMPARE(s.resets.count(), 0);
    }

    // Every step of a random walk of edits, inserts, cancels and deletes on an ordered, filtered
    // table with a unique key leaves the model showing exactly the data set's rows, without a
    // reset, and the unique key refusing exactly the duplicates a full scan finds.
    void randomEditsKeepModelAndKeysInStep()
    {
        MemTable t;
        define(t);
        t.AddIndex(QStringLiteral("klucz"), QStringLiteral("DZIAL;PAR"), UniqueIndex | CaseInsensitiveIndex);
        t.AddIndex(QStringLiteral("wgKwoty"), KWOTA);
        t.CreateTable();
        t.SetIndexName(QStringLiteral("wgKwoty"));
        t.SetFilter(QStringLiteral("KWOTA < 80"));
        t.SetFiltered(true);
        DataSetModel m(&t);
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ModelSignals s(m);
        std::set<QString> keys;   // every record's key, filtered or not
        QRandomGenerator random(26);
        const QStringList codes = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("b "),
                                   QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")};
        auto keyOf = [](QString par) {
            while (par.endsWith(QLatin1Char(' ')))
                par.chop(1);
            return par.toUpper();
        };
        for (int step = 0; step < 400; ++step) {
            const QByteArray name = "step " + QByteArray::number(step);
            const int action = random.bounded(4);
            const QString par = QString::number(random.bounded(6)) + codes[random.bounded(codes.size())];
            const double kwota = random.bounded(100);
            if (action <= 1 && t.State() == DataSetState::Browse) {
                action == 0 ? t.Insert() : t.Append();
                verifyModelMatches(m, t, name + " insert");
                t.FieldByName(DZIAL).SetAsString(QStringLiteral("750"));
            } else if (action == 2 && t.State() == DataSetState::Browse && !t.IsEmpty()) {
                keys.erase(keyOf(t.FieldByName(PAR).AsString()));
                t.Delete();
                verifyModelMatches(m, t, name + " delete");
                continue;
            } else if (t.State() == DataSetState::Browse && !t.IsEmpty()) {
                t.SetRecNo(1 + random.bounded(t.RecordCount()));
                t.Edit();
            } else if (t.State() == DataSetState::Browse) {
                continue;
            }
            const QString before = t.State() == DataSetState::Edit ? keyOf(t.FieldByName(PAR).AsString()) : QString();
            t.FieldByName(PAR).SetAsString(par);
            t.FieldByName(KWOTA).SetAsFloat(kwota);
            verifyModelMatches(m, t, name + " typed");
            std::set<QString> others = keys;
            others.erase(before);
            const bool duplicate = others.count(keyOf(par)) > 0;
            try {
                t.Post();
                QVERIFY2(!duplicate, name + " a duplicate was posted");
                others.insert(keyOf(par));
                keys = others;
            } catch (const KeyViolation&) {
                QVERIFY2(duplicate, name + " refused a free key");
                t.Cancel();
            }
            verifyModelMatches(m, t, name + " posted");
        }
        QCOMPARE(s.resets.count(), 0);
        QVERIFY(s.moved.count() > 0 && s.removed.count() > 0);
    }

    void controlsDisabledSendOneResetOnlyAfterChanges()
    {
        MemTable t;
        define(t);
        t.CreateTable();
        fill(t, 10);
        DataSetModel m(&t);
        ModelSignals s(m);
        // A walk that comes back to its record changes nothing a grid shows.
        t.SetRecNo(4);
        t.DisableControls();
        for (t.First(); !t.Eof(); t.Next()) {
        }
        t.SetRecNo(4);
        t.EnableControls();
        QCOMPARE(s.resets.count(), 0);
        // Changes made meanwhile come as one reset at the end.
        t.DisableControls();
        add(t, QStringLiteral("801"), QStringLiteral("0001"), 1);
        t.Edit();
        t.FieldByName(KWOTA).SetAsFloat(7);
        t.Post();
        QCOMPARE(s.resets.count() + s.inserted.count() + s.changed.count(), 0);
        t.EnableControls();
        QCOMPARE(s.resets.count(), 1);
        QCOMPARE(m.rowCount(), 11);
        verifyModelMatches(m, t, "after enable");
    }

    void namedColumnsFormatsAndAlignment()
    {
        MemTable t;
        define(t);
        t.CreateTable();
        add(t, QStringLiteral("750"), QStringLiteral("4210"), 1234567.5);
        t.FieldByName(KWOTA).SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00###"));
        t.FieldByName(KWOTA).SetDisplayLabel(QStringLiteral("Kwota"));
        DataSetModel m(&t);
        m.setColumnFields({QStringLiteral("kwota"), QStringLiteral("NIEMA"), PAR});
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.fieldIndexOfColumn(1), -1);
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kwota"));
        QCOMPARE(cell(m, 0, 0), QStringLiteral("1 234 567,50"));
        QCOMPARE(m.data(m.index(0, 0), Qt::EditRole).toString(), QStringLiteral("1234567,5"));
        QVERIFY(!m.data(m.index(0, 1)).isValid());
        QCOMPARE(cell(m, 0, 2), QStringLiteral("4210"));
        QCOMPARE(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QCOMPARE(m.data(m.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        // A simple grid's editor gives text: it is read as typed and posted at once.
        QVERIFY(m.setData(m.index(0, 0), QStringLiteral("2 000,25")));
        QCOMPARE(t.State(), DataSetState::Browse);
        QCOMPARE(t.FieldByName(KWOTA).AsFloat(), 2000.25);
        m.setColumnFields({});
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.fieldIndexOfColumn(0), 0);
    }

    void sourceTellsItsControls()
    {
        MemTable t;
        define(t);
        t.CreateTable();
        fill(t, 3);
        DataSource source(&t);
        QList<Field*> changes;
        int states = 0;
        connect(&source, &DataSource::dataChange, this, [&](Field* f) { changes << f; });
        connect(&source, &DataSource::stateChange, this, [&] { ++states; });
        t.First();
        QCOMPARE(changes, QList<Field*>({nullptr}));
        changes.clear();
        t.Edit();
        QCOMPARE(states, 1);
        t.FieldByName(PAR).SetAsString(QStringLiteral("x"));
        QCOMPARE(changes, QList<Field*>({&t.FieldByName(PAR)}));
        changes.clear();
        t.Post();
        QCOMPARE(states, 2);
        QCOMPARE(changes, QList<Field*>({nullptr}));

        // Disabled controls: nothing, then one whole-record change (and the state) at the end.
        changes.clear();
        states = 0;
        t.DisableControls();
        t.First();
        t.Edit();
        t.FieldByName(PAR).SetAsString(QStringLiteral("y"));
        t.Post();
        t.Last();
        QCOMPARE(changes.size() + states, 0);
        t.EnableControls();
        QCOMPARE(changes, QList<Field*>({nullptr}));
        QCOMPARE(states, 1);

        // A disabled source sends nothing; another data set is announced.
        changes.clear();
        source.setEnabled(false);
        t.First();
        QVERIFY(changes.isEmpty());
        source.setEnabled(true);
        QCOMPARE(changes, QList<Field*>({nullptr}));
        QSignalSpy swapped(&source, &DataSource::dataSetChanged);
        MemTable other;
        source.setDataSet(&other);
        QCOMPARE(swapped.count(), 1);
        changes.clear();
        t.Next();
        QVERIFY(changes.isEmpty());
    }

    void updateRecordHooksRunFirstAndMayRefuse()
    {
        MemTable t;
        define(t);
        t.CreateTable();
        fill(t, 2);
        QString typed = QStringLiteral("1,5");   // an editor's text not yet in the field
        QString order;
        const int hook = t.addUpdateRecordHook([&] {
            order += QLatin1Char('h');
            if (typed == QStringLiteral("zle"))
                throw Error(QStringLiteral("'zle' nie jest poprawną wartością pola 'KWOTA'."));
            if (!typed.isEmpty())
                t.FieldByName(KWOTA).SetText(typed);
        });
        t.BeforePost = [&](DataSet& d) { order += QStringLiteral("b%1").arg(d.FieldByName(KWOTA).AsFloat()); };
        t.Edit();
        t.Post();
        QCOMPARE(order, QStringLiteral("hb1.5"));
        QCOMPARE(t.FieldByName(KWOTA).AsFloat(), 1.5);

        typed = QStringLiteral("zle");
        t.Edit();
        QVERIFY_THROWS_EXCEPTION(Error, t.Post());
        QCOMPARE(t.State(), DataSetState::Edit);
        t.Cancel();

        // A move decides post or cancel after the hooks: an editor's text is a change.
        typed = QStringLiteral("2,5");
        t.First();
        t.Edit();
        QVERIFY(!t.Modified());
        t.Next();
        QCOMPARE(t.RecNo(), 2);
        t.First();
        QCOMPARE(t.FieldByName(KWOTA).AsFloat(), 2.5);

        order.clear();
        typed.clear();
        t.UpdateRecord();
        QCOMPARE(order, QStringLiteral("h"));
        t.removeUpdateRecordHook(hook);
        order.clear();
        t.Edit();
        t.Post();
        QCOMPARE(order, QStringLiteral("b2.5"));
    }

    void uniqueKeysFollowEditsDeletesAndBulkLoads()
    {
        MemTable t;
        define(t);
        t.AddIndex(QStringLiteral("klucz"), QStringLiteral("DZIAL;PAR"), UniqueIndex);
        t.CreateTable();
        add(t, QStringLiteral("750"), QStringLiteral("4210"), 1);
        add(t, QStringLiteral("750"), QStringLiteral("4300"), 2);
        // An edit frees its old key and takes the new one.
        t.First();
        t.Edit();
        t.FieldByName(PAR).SetAsString(QStringLiteral("4110"));
        t.Post();
        add(t, QStringLiteral("750"), QStringLiteral("4210"), 3);
        QVERIFY_THROWS_EXCEPTION(KeyViolation, add(t, QStringLiteral("750"), QStringLiteral("4110"), 4));
        t.Cancel();
        // Trailing blanks are no part of a key; nulls are one key.
        QVERIFY_THROWS_EXCEPTION(KeyViolation, add(t, QStringLiteral("750"), QStringLiteral("4300  "), 4));
        t.Cancel();
        add(t, QString(), QString(), 5);
        QVERIFY_THROWS_EXCEPTION(KeyViolation, add(t, QString(), QString(), 6));
        t.Cancel();
        // A delete frees the key.
        QVERIFY(t.Locate(PAR, QStringLiteral("4300")));
        t.Delete();
        add(t, QStringLiteral("750"), QStringLiteral("4300"), 7);
        QCOMPARE(t.RecordCount(), 4);

        // A bulk load is checked as posts are, and the keys it brings count afterwards.
        MemTable source;
        define(source);
        source.CreateTable();
        add(source, QStringLiteral("801"), QStringLiteral("4010"), 1);
        add(source, QStringLiteral("801"), QStringLiteral("4010"), 2);
        const std::vector<std::pair<int, int>> same = {{0, 0}, {1, 1}, {2, 2}};
        QVERIFY_THROWS_EXCEPTION(KeyViolation, t.AppendRecordsFrom(source, same));
        t.EmptyTable();
        source.Last();
        source.Delete();
        t.AppendRecordsFrom(source, same);
        QVERIFY_THROWS_EXCEPTION(KeyViolation, add(t, QStringLiteral("801"), QStringLiteral("4010"), 3));
        t.Cancel();

        // An index the records already break is refused and not kept.
        add(t, QStringLiteral("801"), QStringLiteral("4020"), 1);
        QVERIFY_THROWS_EXCEPTION(KeyViolation, t.AddIndex(QStringLiteral("wgKwoty"), KWOTA, UniqueIndex));
        add(t, QStringLiteral("801"), QStringLiteral("4030"), 1);
        QCOMPARE(t.RecordCount(), 3);
    }
};

TERAVO_TEST_MAIN(TestDataSetModel, Widgets);

} // namespace datasetmodelcases

#include "tst_dataset_model.moc"
