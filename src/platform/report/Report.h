#pragma once
// A report: a template, the data sets it reads (registered by the names the templates use), the
// variables the program answers and the program's functions; prepared into pages for the preview,
// the printer, PDF and the export filters.

#include "Export.h"
#include "PreparedReport.h"
#include "Render.h"
#include "Template.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QObject;

namespace db {
class DataSet;
}

namespace report {

// Answers a variable a template asks for; an invalid QVariant when it does not know the name.
using VariableHandler = std::function<QVariant(const QString& name)>;
// A function of the program, called with the evaluated arguments.
using ReportFunction = std::function<QVariant(const QVariantList& args)>;

// How a function of the program is described to template authors: its category ("Matematyczne",
// "Pozostałe" ...) and "Name(<arguments>)/what it returns".
struct FunctionDescription {
    QString category;
    QString description;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The template. A failed load leaves the report without a template (no stale one is printed).
    Template& templ() { return m_template; }
    const Template& templ() const { return m_template; }
    bool loadTemplate(const QString& path);
    bool loadTemplateText(const QString& text);
    const TemplateError& templateError() const { return m_template.error(); }
    bool hasObject(const QString& name) const { return m_template.hasObject(name); }

    // Data sets by the names the templates use ("frDBDataSet1", "frDBBledy" ...). Not owned.
    void registerDataSet(const QString& name, db::DataSet* dataSet);
    void unregisterDataSet(const QString& name);
    db::DataSet* dataSet(const QString& name) const;
    QStringList dataSetNames() const;   // upper case, sorted

    // Variables: the handler is asked for every name that is not a field, a function or a fixed value.
    void setVariableHandler(VariableHandler handler) { m_variables = std::move(handler); }
    const VariableHandler& variableHandler() const { return m_variables; }
    // Fixed values, asked before the handler.
    void setVariable(const QString& name, const QVariant& value);
    void clearVariables() { m_fixed.clear(); }
    // The program's functions (ROUNDPL ...), by name, case-insensitive.
    void registerFunction(const QString& name, ReportFunction function);
    // Functions of the program's library, registered once for every report of the run; a report's
    // own function of the same name is called instead.
    static void registerLibraryFunction(const QString& name, ReportFunction function);
    static void addFunctionDescription(const QString& category, const QString& description);
    static QList<FunctionDescription> functionDescriptions();

    // The form or data module that prints the report: where the functions look for a data set named
    // without its module. Not owned.
    void setOwner(QObject* owner);
    QObject* owner() const;
    // The report whose prepare() is running (the functions' way back to it); nullptr outside it.
    static Report* preparing();

    // How the preview opens (the template's setting unless changed): 0 100 %, 1 page width,
    // 2 whole page, 3 two pages.
    int initialZoom() const { return m_template.initialZoom(); }
    void setInitialZoom(int zoom) { m_template.setInitialZoom(zoom); }

    // Prepares the visible pages of the template over the data sets. False with error() on failure
    // (unknown data set, field or function, an expression that fails); prepared() is then empty.
    bool prepare();
    const QString& error() const { return m_error; }
    const PreparedReport& prepared() const { return m_prepared; }
    PreparedReport& prepared() { return m_prepared; }

    // Used by the engine while preparing.
    QVariant variable(const QString& name) const;
    const ReportFunction* function(const QString& name) const;

private:
    Template m_template;
    QHash<QString, QPointer<db::DataSet>> m_dataSets;   // key: upper-case name
    QHash<QString, QVariant> m_fixed;                   // key: upper-case name
    QHash<QString, ReportFunction> m_functions;         // key: upper-case name
    VariableHandler m_variables;
    QPointer<QObject> m_owner;
    PreparedReport m_prepared;
    QString m_error;
};

} // namespace report
