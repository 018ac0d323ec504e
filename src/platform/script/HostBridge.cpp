/*
 * Lets a script read and drive data sets, queries, fields, parameters, line lists and named groups
 * through the generic property, method and index calls of HostObject. A member name is compared
 * with the known ones in turn; a property or index handler that does not know it answers false, a
 * method handler passes it on to HostObject::callMethod. Wrappers do not own the data set: they
 * hold a QPointer and check it on use, so a freed one ends in EDatabaseError. DataSetObject keeps
 * its field wrappers for reuse, and text put into a query or a list is charged to the RunBudget of
 * the running call.
 */
#include "HostBridge.h"

#include "RunBudget.h"
#include "ScriptError.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/SqlQuery.h"

#include <array>
#include <cstring>

namespace script {

namespace {

// The same characters: the lengths first, then the bytes.
bool same(const QString& a, const QString& b)
{
    // The equal lengths keep memcmp inside both texts. Copies of one QString share their buffer,
    // so the pointer test settles that case without reading a character. The comparison is exact,
    // upper and lower case differ.
    return a.size() == b.size()
           && (a.constData() == b.constData() || std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0);
}

// Member names arrive in lower case. A host object tries its members one after another for every
// access, so the name is compared as bytes of a known length, the length first.
template <size_t N>
bool is(const QString& name, const char16_t (&member)[N])
{
    // N counts the closing zero of the literal: for u"eof" it is 4, so three characters, six
    // bytes, are compared. A member literal with a capital letter would never match, because the
    // names arrive in lower case.
    return name.size() == qsizetype(N - 1) && std::memcmp(name.constData(), member, (N - 1) * sizeof(char16_t)) == 0;
}

// A null or empty script value becomes an invalid QVariant, the form in which "no value" is handed
// to fields, parameters and Locate.
QVariant toDb(const Value& v)
{
    return v.isNull() || v.isEmpty() ? QVariant() : v.toVariant();
}

// The bridge's own failures of data access are of the data layer's class, so that a script's
// "on E: EDatabaseError" takes them as it takes the data layer's.
[[noreturn]] void databaseError(const QString& message)
{
    throw ScriptException(message, QStringLiteral("EDatabaseError"));
}

// An index past the end of a list: EListError for fields and parameters, EStringListError for
// lines of text.
[[noreturn]] void indexError(qint64 index, const char* className)
{
    throw ScriptException(QStringLiteral("List index out of bounds (%1)").arg(index), QLatin1String(className));
}

// Text the running call puts into an object of the program counts against its memory, what it
// removes is given back (`chars` below 0); `worked` characters handled on the way are work worth
// a look at the clock.
void chargeAdded(qsizetype chars, qsizetype worked = 0)
{
    // Outside a running call there may be no current budget; the text is then changed without
    // being counted.
    RunBudget* budget = RunBudget::current();
    if (!budget) return;
    // A QChar takes two bytes: 10 characters added charge 20, 10 removed give back 20.
    budget->add(2 * qint64(chars));
    // The time check goes by the characters handled, not by the growth: replacing a long text by
    // one of equal length charges 0 but is still work.
    if (worked >= RunBudget::largeText) budget->checkTime();
}

// Counts the characters of the lines only, without line ends: "ab" and "c" give 3. It walks the
// whole list, so it is called where the whole content is replaced or cleared, not for single
// lines.
qsizetype listCharacters(const QStringList& list)
{
    qsizetype n = 0;
    for (const QString& s : list) n += s.size();
    return n;
}

// SQL text a script writes into a query, in place of the text it had.
void writeSql(db::SqlQuery& query, const QString& sql)
{
    // The old length has to be read before SetSQL replaces the text. A text of 100 characters over
    // one of 80 charges 40 bytes, a shorter one gives memory back.
    chargeAdded(sql.size() - query.SQL().size(), sql.size());
    query.SetSQL(sql);
}

// The data set behind an adapter, checked on every use: the program may have freed it.
db::DataSet& alive(const QPointer<db::DataSet>& ds)
{
    // QPointer turns null when the object is destroyed. The reference returned is good for the
    // access at hand only and must not be kept between script calls.
    if (!ds) databaseError(QStringLiteral("The data set no longer exists"));
    return *ds;
}

// One field of a data set, found again by name when the data set was reopened with other fields.
class FieldObject : public HostObject {
public:
    // Needs a live data set and an index within its fields, since the name is read from the field
    // right here. From then on the name identifies the field.
    FieldObject(db::DataSet* ds, int index) : m_ds(ds), m_index(index), m_name(ds->Fields(index).FieldName()) {}
    QString className() const override { return QStringLiteral("TField"); }
    const QString& name() const { return m_name; }

    db::Field& field()
    {
        // The remembered index is tried first and accepted only if the field there still bears the
        // name. The count is checked before that, as a reopened data set may have fewer fields.
        db::DataSet& ds = alive(m_ds);
        if (m_index < ds.FieldCount()) {
            db::Field& f = ds.Fields(m_index);
            if (same(f.FieldName(), m_name)) return f;
        }
        // The field has moved or gone. If "NAME" went from index 2 to 5, m_index becomes 5 and the
        // next access finds it directly; if it is gone, the script gets EDatabaseError.
        db::Field* f = ds.FindField(m_name);
        if (!f) databaseError(QStringLiteral("Field '%1' not found").arg(m_name));
        m_index = f->Index();
        return *f;
    }

    // The field is resolved before the name is looked at, so even an unknown member raises when
    // the field is gone. A null date reads as 0.0. "clear" acts on the field and leaves `out` as
    // it was, since a call without arguments comes in as a property read.
    bool getProperty(const QString& name, Value& out) override
    {
        db::Field& f = field();
        if (is(name, u"asfloat")) out = Value(f.AsFloat());
        else if (is(name, u"asstring") || is(name, u"text") || is(name, u"displaytext")) out = Value(f.AsString());
        else if (is(name, u"asinteger")) out = Value(f.AsLargeInt());
        else if (is(name, u"asboolean")) out = Value(f.AsBoolean());
        else if (is(name, u"asdatetime")) out = f.IsNull() ? Value(0.0) : Value(dateTimeToNumber(f.AsDateTime()));
        else if (is(name, u"value") || is(name, u"asvariant")) out = Value::fromVariant(f.Value());
        else if (is(name, u"isnull")) out = Value(f.IsNull());
        else if (is(name, u"fieldname")) out = Value(f.FieldName());
        else if (is(name, u"size")) out = Value(qint64(f.Size()));
        else if (is(name, u"index")) out = Value(qint64(f.Index()));
        else if (is(name, u"clear")) f.Clear();
        else return false;
        return true;
    }

    // Names that can only be read, such as "displaytext", "isnull" or "size", answer false here.
    // Only "value" and "asvariant" go through toDb, so these are the ones that turn a null or
    // empty value into no value; the others convert first.
    bool setProperty(const QString& name, const Value& v) override
    {
        db::Field& f = field();
        if (is(name, u"asfloat")) f.SetAsFloat(v.toFloat());
        else if (is(name, u"asstring") || is(name, u"text")) f.SetAsString(v.toString());
        else if (is(name, u"asinteger")) f.SetAsInteger(v.toInt());
        else if (is(name, u"asboolean")) f.SetAsBoolean(v.toBool());
        else if (is(name, u"asdatetime")) f.SetAsDateTime(numberToDateTime(v.toFloat()));
        else if (is(name, u"value") || is(name, u"asvariant")) f.SetValue(toDb(v));
        else return false;
        return true;
    }

private:
    QPointer<db::DataSet> m_ds;
    // Only a hint where to look first; field() corrects it.
    int m_index;
    QString m_name;
};

// A parameter of a query, by name.
class ParamObject : public HostObject {
public:
    // Keeps the name instead of a reference to the db::Param, so each access finds the parameter
    // the query has at that moment.
    ParamObject(db::SqlQuery* q, QString name) : m_query(q), m_name(std::move(name)) {}
    QString className() const override { return QStringLiteral("TParam"); }
    db::Param& param()
    {
        // Called for its check alone: it raises if the query was freed, before m_query is used.
        alive(m_ds());
        return m_query->ParamByName(m_name);
    }
    bool getProperty(const QString& name, Value& out) override
    {
        db::Param& p = param();
        if (is(name, u"value") || is(name, u"asstring") || is(name, u"asinteger") || is(name, u"asfloat")
            || is(name, u"asdatetime") || is(name, u"asdate") || is(name, u"asboolean")) {
            // The typed reads convert the stored value by the script's own rules, not by those of
            // db::Param. "asdate" and "asdatetime" give the same number as "asfloat", so a time of
            // day in the value is kept on reading.
            const Value v = Value::fromVariant(p.Value());
            if (is(name, u"asstring")) out = Value(v.toString());
            else if (is(name, u"asinteger")) out = Value(v.toInt());
            else if (is(name, u"asfloat") || is(name, u"asdatetime") || is(name, u"asdate")) out = Value(v.toFloat());
            else if (is(name, u"asboolean")) out = Value(v.toBool());
            else out = v;
        } else if (is(name, u"isnull")) {
            out = Value(p.IsNull());
        } else if (is(name, u"name")) {
            out = Value(p.Name());
        } else if (is(name, u"clear")) {
            p.Clear();
        } else {
            return false;
        }
        return true;
    }
    // The setters of db::Param are chosen by the member name, so the name decides the type the
    // parameter gets. "asdate" drops the time of day, "asdatetime" keeps it.
    bool setProperty(const QString& name, const Value& v) override
    {
        db::Param& p = param();
        if (is(name, u"asstring")) p.SetAsString(v.toString());
        else if (is(name, u"asinteger")) p.SetAsInteger(v.toInt());
        else if (is(name, u"asfloat")) p.SetAsFloat(v.toFloat());
        else if (is(name, u"asboolean")) p.SetAsBoolean(v.toBool());
        else if (is(name, u"asdatetime")) p.SetAsDateTime(numberToDateTime(v.toFloat()));
        else if (is(name, u"asdate")) p.SetAsDate(numberToDateTime(v.toFloat()).date());
        else if (is(name, u"value")) p.SetValue(toDb(v));
        else return false;
        return true;
    }

private:
    // Gives the query as a data set pointer for alive(); a null m_query stays null.
    QPointer<db::DataSet> m_ds() const { return QPointer<db::DataSet>(m_query.data()); }
    QPointer<db::SqlQuery> m_query;
    QString m_name;
};

// The SQL text of a query as a list of lines.
class SqlLinesObject : public HostObject {
public:
    explicit SqlLinesObject(db::SqlQuery* q) : m_query(q) {}
    QString className() const override { return QStringLiteral("TStrings"); }
    db::SqlQuery& query()
    {
        if (!m_query) databaseError(QStringLiteral("The query no longer exists"));
        return *m_query;
    }
    // Splits the current text anew on each call, so the lines follow changes made to the query
    // elsewhere. The list is a copy: an edit reaches the query only through setLines.
    QStringList lines()
    {
        const QString& sql = query().SQL();
        // Splitting an empty text would give one empty line; an empty query has to count 0 lines.
        if (sql.isEmpty()) return {};
        QStringList l = sql.split(QLatin1Char('\n'));
        // Takes the rest of a CR LF line end away: "a\r\nb" gives "a" and "b".
        for (QString& s : l)
            if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
        return l;
    }
    // Joins with LF and no final line end. After an edit by line, a text that had CR LF therefore
    // holds LF only: "a\r\nb" with "c" added becomes "a\nb\nc".
    void setLines(const QStringList& l)
    {
        const QString sql = l.join(QLatin1Char('\n'));
        writeSql(query(), sql);
    }

    bool getProperty(const QString& name, Value& out) override
    {
        if (is(name, u"text")) out = Value(query().SQL());
        else if (is(name, u"count")) out = Value(qint64(lines().size()));
        else if (is(name, u"clear")) writeSql(query(), QString());
        else return false;
        return true;
    }
    bool setProperty(const QString& name, const Value& v) override
    {
        if (!is(name, u"text")) return false;
        const QString sql = v.toString();
        writeSql(query(), sql);
        return true;
    }
    bool callMethod(const QString& name, const Args& args, Value& out) override
    {
        if (is(name, u"add")) {
            expectArgs(QStringLiteral("Add"), args, 1, 1);
            // The answer is the index of the new line. A text that ends in a line end has an empty
            // last line, which counts: "a\n" splits into "a" and "", so "b" is added at index 2.
            QStringList l = lines();
            l << args[0].toString();
            setLines(l);
            out = Value(qint64(l.size() - 1));
            return true;
        }
        return HostObject::callMethod(name, args, out);
    }
    // An empty name is the index put on the object itself, the same as on "strings".
    bool getIndexed(const QString& name, const Args& index, Value& out) override
    {
        if (!name.isEmpty() && !is(name, u"strings")) return false;
        const QStringList l = lines();
        // A wrong number of indexes becomes -1 and so fails the range check below like any other
        // bad index.
        const qint64 i = index.size() == 1 ? index[0].toInt() : -1;
        if (i < 0 || i >= l.size()) indexError(i, "EStringListError");
        out = Value(l[qsizetype(i)]);
        return true;
    }
    bool setIndexed(const QString& name, const Args& index, const Value& v) override
    {
        if (!name.isEmpty() && !is(name, u"strings")) return false;
        QStringList l = lines();
        const qint64 i = index.size() == 1 ? index[0].toInt() : -1;
        if (i < 0 || i >= l.size()) indexError(i, "EStringListError");
        // A value with line ends of its own is stored as it is and counts as several lines at the
        // next split.
        l[qsizetype(i)] = v.toString();
        setLines(l);
        return true;
    }

private:
    QPointer<db::SqlQuery> m_query;
};

// A data set or query as the script sees it. m_ds and m_query point to the same object, so the
// check of m_ds at the start of an access covers m_query too.
class DataSetObject : public HostObject {
public:
    // For a data set that is no query the cast gives null; m_query then stays null, and the
    // members that need a query are refused as unknown.
    explicit DataSetObject(db::DataSet* ds) : m_ds(ds), m_query(qobject_cast<db::SqlQuery*>(ds))
    {
        if (!m_query) return;
        m_sql = std::make_shared<SqlLinesObject>(m_query);
        // A script may write the text of this query: it runs guarded, whoever opens it later.
        m_query->SetOutsideStatements(true);
    }
    QString className() const override { return m_query ? QStringLiteral("TQuery") : QStringLiteral("TDataSet"); }

    // Gives the wrapper kept for this field, or makes one. A script that still holds a replaced
    // wrapper can go on using it: it finds its field by name by itself.
    HostObjectPtr field(db::Field& f)
    {
        const size_t i = size_t(f.Index());
        // Grows to the highest index asked so far: index 5 on an empty list makes six places, five
        // of them null until needed.
        if (m_fields.size() <= i) m_fields.resize(i + 1);
        auto& cached = m_fields[i];
        // By the name it was made for: after a reopen with other fields that name may be gone.
        if (!cached || !same(static_cast<FieldObject&>(*cached).name(), f.FieldName()))
            cached = std::make_shared<FieldObject>(&*m_ds, int(i));
        return cached;
    }

    // FieldByName: a rule asks for its fields by the same texts on every row (a literal's text is
    // the same text each time), so the last few asked are known again by their text, held here,
    // without the name's look-up, for as long as the field found then is still where it was.
    HostObjectPtr fieldNamed(db::DataSet& ds, const QString& name)
    {
        // A rule reads its fields in the same order on every row: the search starts after the last
        // one found.
        size_t place = (m_lastNamed + 1) % m_named.size();
        // Visits each place once, the last one found at the end: with m_lastNamed 3 the order is
        // 4, 5, 6, 7, 0, 1, 2, 3.
        for (size_t k = 1; k <= m_named.size(); ++k) {
            const size_t i = (m_lastNamed + k) % m_named.size();
            const NamedField& n = m_named[i];
            // Compares the buffers, not the characters. This works because `asked` holds a share
            // of the buffer: while it does, the address cannot be reused for another text. An
            // equal text in another buffer is not recognised and goes through FindField.
            if (n.asked.constData() != name.constData() || n.asked.size() != name.size()) continue;
            if (n.index < ds.FieldCount()) {
                db::Field& f = ds.Fields(n.index);
                // The same text may now belong to another field, so the name found then is checked
                // against the field at that index.
                if (same(f.FieldName(), n.found)) {
                    m_lastNamed = i;
                    return field(f);
                }
            }
            place = i; // the data set changed its fields: the name is looked up again, kept here
            break;
        }
        db::Field* f = ds.FindField(name);
        // Raised before the entry is written, so a failed look-up leaves the remembered names as
        // they were.
        if (!f) databaseError(QStringLiteral("%1: Field '%2' not found").arg(ds.Name(), name));
        // Overwrites the outdated entry, or else the one after the last found. `found` is the
        // field's own spelling, which can differ from the text asked.
        m_named[place] = {name, f->Index(), f->FieldName()};
        m_lastNamed = place;
        return field(*f);
    }

    // Calls without arguments, such as Next or Post, arrive here as property reads; they do their
    // work and leave `out` untouched. The names guarded by m_query answer false on a plain data
    // set.
    bool getProperty(const QString& name, Value& out) override
    {
        db::DataSet& ds = alive(m_ds);
        if (is(name, u"eof")) out = Value(ds.Eof());
        else if (is(name, u"bof")) out = Value(ds.Bof());
        else if (is(name, u"recordcount")) out = Value(qint64(ds.RecordCount()));
        else if (is(name, u"recno")) out = Value(qint64(ds.RecNo()));
        else if (is(name, u"fieldcount")) out = Value(qint64(ds.FieldCount()));
        else if (is(name, u"isempty")) out = Value(ds.IsEmpty());
        else if (is(name, u"active")) out = Value(ds.Active());
        else if (is(name, u"filter")) out = Value(ds.Filter());
        else if (is(name, u"filtered")) out = Value(ds.Filtered());
        else if (is(name, u"modified")) out = Value(ds.Modified());
        else if (is(name, u"name")) out = Value(ds.Name());
        else if (is(name, u"open")) ds.Open();
        else if (is(name, u"close")) ds.Close();
        else if (is(name, u"first")) ds.First();
        else if (is(name, u"last")) ds.Last();
        else if (is(name, u"next")) ds.Next();
        else if (is(name, u"prior")) ds.Prior();
        else if (is(name, u"append")) ds.Append();
        else if (is(name, u"insert")) ds.Insert();
        else if (is(name, u"edit")) ds.Edit();
        else if (is(name, u"post")) ds.Post();
        else if (is(name, u"cancel")) ds.Cancel();
        else if (is(name, u"delete")) ds.Delete();
        else if (is(name, u"refresh")) ds.Refresh();
        else if (is(name, u"disablecontrols")) ds.DisableControls();
        else if (is(name, u"enablecontrols")) ds.EnableControls();
        else if (m_query && is(name, u"sql")) out = Value(m_sql);
        else if (m_query && is(name, u"execsql")) m_query->ExecSQL();
        else if (m_query && is(name, u"rowsaffected")) out = Value(qint64(m_query->RowsAffected()));
        else if (m_query && is(name, u"paramcount")) out = Value(qint64(m_query->ParamCount()));
        else return false;
        return true;
    }

    bool setProperty(const QString& name, const Value& v) override
    {
        db::DataSet& ds = alive(m_ds);
        if (is(name, u"active")) ds.SetActive(v.toBool());
        else if (is(name, u"filter")) ds.SetFilter(v.toString());
        else if (is(name, u"filtered")) ds.SetFiltered(v.toBool());
        else if (m_query && is(name, u"sql")) {
            // Takes the same way as the "sql" lines object, so both ways of writing the text are
            // charged alike.
            const QString sql = v.toString();
            writeSql(*m_query, sql);
        } else return false;
        return true;
    }

    bool callMethod(const QString& name, const Args& args, Value& out) override
    {
        db::DataSet& ds = alive(m_ds);
        if (is(name, u"fieldbyname")) {
            expectArgs(QStringLiteral("FieldByName"), args, 1, 1);
            // A string argument is passed on with its own buffer, which fieldNamed needs to know
            // the text again; other values are converted to text first.
            out = Value(args[0].isString() ? fieldNamed(ds, args[0].stringValue()) : fieldNamed(ds, args[0].toString()));
        } else if (is(name, u"findfield")) {
            expectArgs(QStringLiteral("FindField"), args, 1, 1);
            // Unlike FieldByName, a missing field is no failure here: the script gets nil and can
            // test for it.
            db::Field* f = ds.FindField(args[0].toString());
            out = f ? Value(field(*f)) : Value::nil();
        } else if (is(name, u"locate")) {
            expectArgs(QStringLiteral("Locate"), args, 2, 3);
            // An array becomes a list with one value for each item, any other argument a single
            // value. Null items are passed on as invalid variants.
            QVariant values;
            if (args[1].type() == Value::Type::Array) {
                QVariantList l;
                for (const Value& item : args[1].items()) l << toDb(item);
                values = l;
            } else {
                values = toDb(args[1]);
            }
            db::LocateOptions options;
            // The items are combined as bits, so each must be an option's own value and not its
            // position: 1 and 2 together give 3.
            if (args.size() > 2)
                for (const Value& o : args[2].items()) options |= db::LocateOption(int(o.toInt()));
            out = Value(ds.Locate(args[0].toString(), values, options));
        } else if (is(name, u"moveby")) {
            expectArgs(QStringLiteral("MoveBy"), args, 1, 1);
            out = Value(qint64(ds.MoveBy(int(args[0].toInt()))));
        } else if (m_query && is(name, u"parambyname")) {
            expectArgs(QStringLiteral("ParamByName"), args, 1, 1);
            m_query->ParamByName(args[0].toString()); // fails for an unknown name
            // A new wrapper for each call, unlike fields; it holds just the query and the name.
            out = Value(std::make_shared<ParamObject>(m_query, args[0].toString()));
        } else {
            return HostObject::callMethod(name, args, out);
        }
        return true;
    }

    bool getIndexed(const QString& name, const Args& index, Value& out) override
    {
        db::DataSet& ds = alive(m_ds);
        // Another number of indexes is answered as an unknown member, not as an index out of
        // bounds.
        if (index.size() != 1) return false;
        if (is(name, u"fields")) {
            const qint64 i = index[0].toInt();
            // Checked as a 64-bit number before the cast to int, which could otherwise bring a
            // huge index back into range.
            if (i < 0 || i >= ds.FieldCount()) indexError(i, "EListError");
            out = Value(field(ds.Fields(int(i))));
        } else if (is(name, u"fieldvalues") || name.isEmpty()) {
            // An index on the data set itself reads a field's value by name, just as "fieldvalues"
            // does.
            out = Value::fromVariant(ds.FieldByName(index[0].toString()).Value());
        } else if (m_query && is(name, u"params")) {
            const qint64 i = index[0].toInt();
            if (i < 0 || i >= m_query->ParamCount()) indexError(i, "EListError");
            // The position serves only to find the name; from then on the object follows the
            // parameter of that name, even if its position changes.
            out = Value(std::make_shared<ParamObject>(m_query, m_query->Params(int(i)).Name()));
        } else {
            return false;
        }
        return true;
    }

    // Only values by field name can be written by index; "fields" and "params" give objects, whose
    // own properties are set instead. A null or empty value goes to the field as an invalid
    // variant.
    bool setIndexed(const QString& name, const Args& index, const Value& v) override
    {
        db::DataSet& ds = alive(m_ds);
        if (index.size() != 1 || !(is(name, u"fieldvalues") || name.isEmpty())) return false;
        ds.FieldByName(index[0].toString()).SetValue(toDb(v));
        return true;
    }

private:
    QPointer<db::DataSet> m_ds;
    QPointer<db::SqlQuery> m_query;
    HostObjectPtr m_sql;
    // Field wrappers by field index; a place is null until that field is first asked for.
    std::vector<HostObjectPtr> m_fields;
    // The texts FieldByName was last asked with and what they found.
    struct NamedField {
        QString asked;
        int index = 0;
        QString found;
    };
    std::array<NamedField, 8> m_named;
    // The place of the last name found, where the next search begins. Once eight names asked in a
    // fixed order fill the places, each is met at the first step.
    size_t m_lastNamed = 0;
};

} // namespace

// Each call makes a new wrapper with its own remembered fields, so a caller that wants to profit
// from them has to keep the result. For a query, wrapping alone already switches on
// SetOutsideStatements.
HostObjectPtr wrapDataSet(db::DataSet* dataSet)
{
    if (!dataSet) return nullptr;
    return std::make_shared<DataSetObject>(dataSet);
}

void DataSourceObject::SetDataSet(db::DataSet* dataSet)
{
    m_dataSet = dataSet;
    // Made once here and given out on each read, so the fields remembered in the wrapper last from
    // one read to the next.
    m_wrapped = wrapDataSet(dataSet);
}

bool DataSourceObject::getProperty(const QString& name, Value& out)
{
    if (!is(name, u"dataset")) return false;
    // Once the data set is gone the script gets nil, which it can test, instead of a wrapper that
    // raises on use.
    if (!m_dataSet) m_wrapped.reset();
    out = m_wrapped ? Value(m_wrapped) : Value::nil();
    return true;
}

// The check shared by reading, writing and deleting a line. The range is tested in 64 bits before
// narrowing: 4294967296 cut to int first would pass as 0.
int StringListObject::checkedIndex(const Args& index) const
{
    const qint64 i = index.size() == 1 ? index[0].toInt() : -1;
    if (i < 0 || i >= m_list->size()) indexError(i, "EStringListError");
    return int(i);
}

// "text" closes every line with CR LF, the last one too: "a" and "b" give "a\r\nb\r\n", an empty
// list gives an empty text.
bool StringListObject::getProperty(const QString& name, Value& out)
{
    if (is(name, u"count")) out = Value(qint64(m_list->size()));
    else if (is(name, u"text")) out = Value(m_list->isEmpty() ? QString() : m_list->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    else if (is(name, u"clear")) {
        // The lines must be counted while they are still there.
        chargeAdded(-listCharacters(*m_list));
        m_list->clear();
    }
    else return false;
    return true;
}

bool StringListObject::setProperty(const QString& name, const Value& value)
{
    if (!is(name, u"text")) return false;
    QString t = value.toString();
    chargeAdded(t.size() - listCharacters(*m_list), t.size());
    // Brings CR LF and LF to one form, so that the split below needs to know only LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Removes the one line end that closes the last line, so "a\r\nb\r\n" gives two lines and not
    // a third, empty one. A further line end before it stays and makes an empty line.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    *m_list = t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    return true;
}

bool StringListObject::callMethod(const QString& name, const Args& args, Value& out)
{
    if (is(name, u"add")) {
        expectArgs(QStringLiteral("Add"), args, 1, 1);
        const QString line = args[0].toString();
        chargeAdded(line.size());
        m_list->append(line);
        out = Value(qint64(m_list->size() - 1));
    } else if (is(name, u"delete")) {
        expectArgs(QStringLiteral("Delete"), args, 1, 1);
        const int i = checkedIndex(args);
        // The length is read before the line is removed; checkedIndex has raised already if there
        // is no such line.
        chargeAdded(-m_list->at(i).size());
        m_list->removeAt(i);
    } else if (is(name, u"insert")) {
        expectArgs(QStringLiteral("Insert"), args, 2, 2);
        const qint64 i = args[0].toInt();
        // The count itself is allowed, unlike in checkedIndex: inserting at 2 into a list of two
        // lines appends.
        if (i < 0 || i > m_list->size()) indexError(i, "EStringListError");
        const QString line = args[1].toString();
        chargeAdded(line.size());
        m_list->insert(qsizetype(i), line);
    } else if (is(name, u"indexof")) {
        expectArgs(QStringLiteral("IndexOf"), args, 1, 1);
        // Gives -1 if no line equals the text; upper and lower case differ.
        out = Value(qint64(m_list->indexOf(args[0].toString())));
    } else {
        return HostObject::callMethod(name, args, out);
    }
    return true;
}

bool StringListObject::getIndexed(const QString& name, const Args& index, Value& out)
{
    if (!name.isEmpty() && !is(name, u"strings")) return false;
    out = Value(m_list->at(checkedIndex(index)));
    return true;
}

bool StringListObject::setIndexed(const QString& name, const Args& index, const Value& value)
{
    if (!name.isEmpty() && !is(name, u"strings")) return false;
    const QString line = value.toString();
    const int i = checkedIndex(index);
    // Only the difference is charged: a line of 8 characters in place of one of 5 adds 6 bytes.
    chargeAdded(line.size() - m_list->at(i).size());
    (*m_list)[i] = line;
    return true;
}

// Stored under the lower-case name because getProperty and setProperty search with the name as it
// arrives. Adding a name again replaces the member, also when only the case differs.
void ObjectGroup::Add(const QString& name, HostObjectPtr object)
{
    m_members.insert(name.toLower(), Value(std::move(object)));
}

// Unlike an object added by Add, a plain value stored here can be changed by the script through
// setProperty.
void ObjectGroup::AddValue(const QString& name, const Value& value)
{
    m_members.insert(name.toLower(), value);
}

// For callers in the program, which may use any case. Gives null both for an unknown name and for
// a member that is a plain value.
HostObjectPtr ObjectGroup::Member(const QString& name) const
{
    const Value v = m_members.value(name.toLower());
    return v.isObject() ? v.object() : nullptr;
}

bool ObjectGroup::getProperty(const QString& name, Value& out)
{
    const auto it = m_members.constFind(name);
    if (it == m_members.cend()) return false;
    out = *it;
    return true;
}

bool ObjectGroup::setProperty(const QString& name, const Value& value)
{
    // The script can neither create members nor replace an object of the group; both answer false.
    const auto it = m_members.find(name);
    if (it == m_members.end() || it->isObject()) return false;
    *it = value;
    return true;
}

} // namespace script
