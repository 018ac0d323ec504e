// Interim definitions while the engine is being written.
#include "Report.h"

#include "platform/db/DataSet.h"

namespace report {

QSizeF PageSetup::paperSizeMm() const { return landscape ? QSizeF(297, 210) : QSizeF(210, 297); }
QString TemplateError::toString() const { return message; }
bool Template::loadFromFile(const QString&) { clear(); m_error.message = QStringLiteral("?"); return false; }
bool Template::loadFromText(const QString&, const QString&) { clear(); m_error.message = QStringLiteral("?"); return false; }
TemplateError Template::check(const QString&) { return {}; }
void Template::clear() { m_pages.clear(); m_text.clear(); m_fileName.clear(); }
PageSetup* Template::findPage(const QString&) { return nullptr; }
// The range test comes before the cast: an index of -1 turned into size_t would be a huge
// position. An index outside the pages is ignored without a report.
void Template::setPageVisible(int index, bool visible) { if (index >= 0 && index < pageCount()) m_pages[size_t(index)].visible = visible; }
bool Template::hasObject(const QString&) const { return false; }
ReportObject* Template::findObject(const QString&) { return nullptr; }
Band* Template::findBand(const QString&) { return nullptr; }

FoundText PreparedReport::find(const QString&, const FoundText&) const { return {}; }
bool PreparedReport::save(const QString&, QString*) const { return false; }
bool PreparedReport::load(const QString&, QString*) { return false; }

void renderPage(QPainter&, const PreparedPage&, double) {}
QImage renderPageImage(const PreparedReport&, int, double) { return {}; }
bool printReport(const PreparedReport&, QPrinter&, int, int, QString*) { return false; }
bool exportPdf(const PreparedReport&, const QString&, QString*, const QString&) { return false; }

QString toCsv(const PreparedReport&, const CsvOptions&) { return {}; }
QString toText(const PreparedReport&) { return {}; }
QString toHtml(const PreparedReport&, const QString&) { return {}; }
QString toRtf(const PreparedReport&) { return {}; }
bool exportCsv(const PreparedReport&, const QString&, const CsvOptions&, QString*) { return false; }
bool exportText(const PreparedReport&, const QString&, QString*) { return false; }
bool exportHtml(const PreparedReport&, const QString&, QString*) { return false; }
bool exportRtf(const PreparedReport&, const QString&, QString*) { return false; }

Report::Report() = default;
Report::~Report() = default;
bool Report::loadTemplate(const QString& path) { return m_template.loadFromFile(path); }
bool Report::loadTemplateText(const QString& text) { return m_template.loadFromText(text); }
// Names are folded to upper case here and in each lookup below, so "Orders" and "ORDERS" are one
// entry and a second registration under either replaces the first. Nothing here deletes the data
// set.
void Report::registerDataSet(const QString& name, db::DataSet* ds) { m_dataSets.insert(name.toUpper(), ds); }
void Report::unregisterDataSet(const QString& name) { m_dataSets.remove(name.toUpper()); }
// An unknown name gives null, so the caller must test the result.
db::DataSet* Report::dataSet(const QString& name) const { return m_dataSets.value(name.toUpper()); }
// The names come back in upper case, not as they were registered.
QStringList Report::dataSetNames() const { return m_dataSets.keys(); }
void Report::setVariable(const QString& name, const QVariant& value) { m_fixed.insert(name.toUpper(), value); }
void Report::registerFunction(const QString& name, ReportFunction f) { m_functions.insert(name.toUpper(), std::move(f)); }
bool Report::prepare() { m_prepared.clear(); return false; }
// A value set by setVariable wins, even a null one, because contains() decides and not the value.
// Otherwise m_variables is asked, if set, and receives the name as written, not upper-cased. With
// neither, the result is an invalid QVariant.
QVariant Report::variable(const QString& name) const { return m_fixed.contains(name.toUpper()) ? m_fixed.value(name.toUpper()) : (m_variables ? m_variables(name) : QVariant()); }
// The pointer leads into m_functions itself, so do not keep it across a later registerFunction,
// which may move or replace the entry. Null means the name is not registered.
const ReportFunction* Report::function(const QString& name) const { auto it = m_functions.constFind(name.toUpper()); return it == m_functions.cend() ? nullptr : &it.value(); }

} // namespace report
