#pragma once
// The program's objects as scripts see them: one adapter for every data set of the data layer
// (with the SQL text and parameters of queries), its fields, data sources, string lists and
// groups of named components (a data module).

#include "HostObject.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace db {
class DataSet;
class SqlQuery;
}

namespace script {

// A data set: Open, Close, First, Next, Eof, RecordCount, Locate, FieldByName, Fields[i],
// Filter, Filtered, Append, Edit, Post …; a query adds SQL, ParamByName, Params[i], ExecSQL.
HostObjectPtr wrapDataSet(db::DataSet* dataSet);

// A data source: its DataSet, which the program may rebind.
class DataSourceObject : public HostObject {
public:
    explicit DataSourceObject(db::DataSet* dataSet = nullptr) { SetDataSet(dataSet); }
    void SetDataSet(db::DataSet* dataSet);
    db::DataSet* DataSet() const { return m_dataSet; }
    QString className() const override { return QStringLiteral("TDataSource"); }
    bool getProperty(const QString& name, Value& out) override;

private:
    QPointer<db::DataSet> m_dataSet;
    HostObjectPtr m_wrapped;
};

// A string list the program owns (or this object, when none is given).
class StringListObject : public HostObject {
public:
    explicit StringListObject(QStringList* list = nullptr) : m_list(list ? list : &m_own) {}
    QStringList& list() { return *m_list; }
    QString className() const override { return QStringLiteral("TStringList"); }
    bool getProperty(const QString& name, Value& out) override;
    bool setProperty(const QString& name, const Value& value) override;
    bool callMethod(const QString& name, const Args& args, Value& out) override;
    bool getIndexed(const QString& name, const Args& index, Value& out) override;
    bool setIndexed(const QString& name, const Args& index, const Value& value) override;

private:
    int checkedIndex(const Args& index) const;
    QStringList m_own;
    QStringList* m_list;
};

// Named components reached as members ("DataModule1QV.WstawBledy"); values are kept as given.
class ObjectGroup : public HostObject {
public:
    explicit ObjectGroup(QString className) : m_class(std::move(className)) {}
    void Add(const QString& name, HostObjectPtr object);
    void AddValue(const QString& name, const Value& value);
    HostObjectPtr Member(const QString& name) const;
    QString className() const override { return m_class; }
    bool getProperty(const QString& name, Value& out) override;
    bool setProperty(const QString& name, const Value& value) override;

private:
    QString m_class;
    QHash<QString, Value> m_members;
};

} // namespace script
