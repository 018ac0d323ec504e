/*
 * Holds what a report is prepared from and runs the preparation. Data sets, fixed values and
 * functions are stored under upper-case names; prepare() hands the report to prepareReport, which
 * reads them back through dataSet(), variable() and function(), and keeps the resulting pages or
 * the error text. The library functions, their descriptions and the pointer to the preparing
 * report are shared by all reports of the process.
 */
#include "Report.h"

#include "Expression.h"
#include "ReportEngine.h"

#include "platform/db/datasets/DataSet.h"

namespace report {

namespace {

QHash<QString, ReportFunction>& libraryFunctions()
{
    // Created on first use, so a registration made during static initialisation already finds it.
    static QHash<QString, ReportFunction> functions;   // key: upper-case name
    return functions;
}

QList<FunctionDescription>& libraryDescriptions()
{
    static QList<FunctionDescription> descriptions;
    return descriptions;
}

Report* g_preparing = nullptr;

} // namespace

Report::Report() = default;
Report::~Report() = default;

bool Report::loadTemplate(const QString& path)
{
    // Cleared before loading, so a failed load does not leave the previous template's pages
    // behind. The load's fault is read from templateError(), not error().
    m_prepared.clear();
    return m_template.loadFromFile(path);
}

bool Report::loadTemplateText(const QString& text)
{
    m_prepared.clear();
    return m_template.loadFromText(text);
}

void Report::registerDataSet(const QString& name, db::DataSet* dataSet) { m_dataSets.insert(name.toUpper(), dataSet); }
void Report::unregisterDataSet(const QString& name) { m_dataSets.remove(name.toUpper()); }
// Null both for a name never registered and for a data set destroyed since, as the QPointer
// empties itself.
db::DataSet* Report::dataSet(const QString& name) const { return m_dataSets.value(name.toUpper()).data(); }

QStringList Report::dataSetNames() const
{
    QStringList names;
    for (auto it = m_dataSets.cbegin(); it != m_dataSets.cend(); ++it)
        if (it.value())
            names.append(it.key());
    // A QHash has no fixed order; sorting gives the same list each time.
    names.sort();
    return names;
}

void Report::setVariable(const QString& name, const QVariant& value) { m_fixed.insert(name.toUpper(), value); }

void Report::registerFunction(const QString& name, ReportFunction function)
{
    m_functions.insert(name.toUpper(), std::move(function));
}

void Report::registerLibraryFunction(const QString& name, ReportFunction function)
{
    libraryFunctions().insert(name.toUpper(), std::move(function));
}

void Report::addFunctionDescription(const QString& category, const QString& description)
{
    // Registering the library again must not list its functions twice.
    for (const FunctionDescription& d : libraryDescriptions())
        if (d.category == category && d.description == description)
            return;
    libraryDescriptions().append({category, description});
}

QList<FunctionDescription> Report::functionDescriptions() { return libraryDescriptions(); }

void Report::setOwner(QObject* owner) { m_owner = owner; }
QObject* Report::owner() const { return m_owner.data(); }
Report* Report::preparing() { return g_preparing; }

bool Report::prepare()
{
    // A function may print another report while this one prepares: the outer one comes back after.
    struct Preparing {
        Report* previous;
        // The destructor puts the former report back on every way out, exceptions included: when
        // A's function prepares B, the pointer goes A, B, A and then null.
        explicit Preparing(Report* r) : previous(g_preparing) { g_preparing = r; }
        ~Preparing() { g_preparing = previous; }
    } preparing(this);
    m_prepared.clear();
    m_error.clear();
    if (m_template.isEmpty()) {
        m_error = QStringLiteral("Nie wczytano szablonu wydruku");
        return false;
    }
    try {
        // Assigned only when the engine returns, so a throw leaves the pages empty as cleared
        // above. Exceptions of other types pass on to the caller.
        m_prepared = prepareReport(*this);
    } catch (const PrepareError& e) {
        m_error = e.message;
        return false;
    } catch (const ExpressionError& e) {
        m_error = e.message;
        return false;
    }
    return true;
}

QVariant Report::variable(const QString& name) const
{
    const QString key = name.toUpper();
    auto it = m_fixed.constFind(key);
    // A fixed value wins even when it is an invalid QVariant. The handler gets the name as the
    // caller wrote it, not the upper-case key.
    if (it != m_fixed.cend())
        return it.value();
    return m_variables ? m_variables(name) : QVariant();
}

// The pointer leads into a hash and holds only until that hash changes, so it is for immediate
// use. The engine asks here before trying its built-in functions, so a registered FORMATFLOAT
// replaces the built-in one.
const ReportFunction* Report::function(const QString& name) const
{
    const QString key = name.toUpper();
    auto it = m_functions.constFind(key);
    if (it != m_functions.cend())
        return &it.value();
    const QHash<QString, ReportFunction>& library = libraryFunctions();
    auto lib = library.constFind(key);
    return lib == library.cend() ? nullptr : &lib.value();
}

} // namespace report
