/*
 * Reads an XLSX package into memory and writes it back, parsing the sheets and carrying the other
 * parts along as bytes. Loading stores the parts, follows the relationships from the package root
 * to the workbook part and from there to the sheets, shared strings and styles. Adding, copying
 * and removing sheets touch just the sheet list; the parts are brought in line with it on saving.
 * Saving works on copies: it gives new sheets their ids and part names, writes the worksheets,
 * then the shared strings they filled, then the relationships, workbook part and content types
 * that depend on them.
 */
#include "platform/xlsx/Workbook.h"

#include "platform/xlsx/PackageXml.h"
#include "platform/xlsx/WorksheetXml.h"
#include "platform/zip/Zip.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace xlsx {

using namespace worksheet;

namespace {

const QString kPkgRelNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// Spelled out: constants of another file are not yet made while these are.
const QString kWorksheetType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
const QString kSharedStringsType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings");
const QString kStylesType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
const QString kOfficeDocumentType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
// Content types go into the Override elements of [Content_Types].xml, while the relationship types
// above go into the .rels parts; the two sets are not interchangeable.
const QString kWorksheetContent = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
const QString kSharedStringsContent = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
const QString kStylesContent = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
const QString kWorkbookContent = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");

// One entry of a .rels part. The first three fields hold unescaped text and are escaped on
// writing. The last is pasted in as it stands, right behind the closing quote of Target, so it
// must be empty or begin with a space and be escaped already.
struct Relationship {
    QString id;
    QString type;
    QString target;
    QString extra; // TargetMode and the like, as attributes
};

// Keeps the trailing slash so that a name can be appended directly: "xl/workbook.xml" gives "xl/",
// and a part at the package root gives an empty text.
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". For a name without a slash lastIndexOf
// returns -1, so mid(0) takes the whole name.
QString relsPartOf(const QString& part)
{
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(part.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
}

// A relationship's target as a part name of the package.
QString resolve(const QString& baseFolder, const QString& target)
{
    // An absolute target counts from the package root. Part names are held without a leading
    // slash, so it has to go or lookups in m_parts would miss.
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = (baseFolder + target).split(u'/', Qt::SkipEmptyParts);
    QStringList out;
    // Folder steps are worked out one at a time: "xl/worksheets/" with "../styles.xml" becomes
    // "xl/styles.xml". A ".." with nothing left to remove is ignored, since removeLast must not be
    // called on an empty list.
    for (const QString& p : parts) {
        if (p == QLatin1String(".."))
            out.isEmpty() ? void() : out.removeLast();
        else if (p != QLatin1String("."))
            out.append(p);
    }
    return out.join(u'/');
}

// A part's target as written relative to the folder of the part that names it.
QString relativeTarget(const QString& baseFolder, const QString& part)
{
    // The inverse of resolve: with base "xl/", "xl/worksheets/sheet1.xml" becomes
    // "worksheets/sheet1.xml". A part outside the base folder is written from the root with a
    // leading slash, which resolve takes off again.
    return part.startsWith(baseFolder) ? part.mid(baseFolder.size()) : QStringLiteral("/") + part;
}

// A part that is absent arrives as empty data and yields an empty list, so callers need not check
// for it first.
QList<Relationship> readRelationships(const QByteArray& data)
{
    QList<Relationship> list;
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Relationship")) {
            const auto a = reader.attributes();
            list.append({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                         a.value(QLatin1String("Target")).toString(),
                         attributesText(a, {QStringLiteral("Id"), QStringLiteral("Type"), QStringLiteral("Target")})});
        }
    }
    return list;
}

QByteArray writeRelationships(const QList<Relationship>& list)
{
    QString out = kProlog + QStringLiteral("<Relationships xmlns=\"") + kPkgRelNs + QStringLiteral("\">");
    // The texts are passed in a single arg() call, which fills the places in one pass: a "%1"
    // inside a target, as in a percent-encoded name, is not taken for a place to fill.
    for (const Relationship& r : list)
        out += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"%4/>")
                   .arg(xml::escape(r.id), xml::escape(r.type), xml::escape(r.target), r.extra);
    out += QStringLiteral("</Relationships>");
    return out.toUtf8();
}

// The stylesheet for a package whose workbook names none. It has one cell format, so style index 0
// is valid. The two fills are there because spreadsheet programs reserve the first two entries for
// "none" and "gray125".
QByteArray minimalStyles()
{
    return (kProlog + QStringLiteral("<styleSheet xmlns=\"%1\">"
                                     "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                                     "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                                     "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                                     "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                                     "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                                     "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                                     "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                                     "</styleSheet>")
                          .arg(kMainNs))
        .toUtf8();
}

} // namespace

// Ignores case because spreadsheet programs treat "Data" and "DATA" as the same sheet name. The
// first match in tab order wins.
int Workbook::indexOf(const QString& name) const
{
    for (int i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].sheet.name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const SheetEntry& e : m_sheets)
        names.append(e.sheet.name());
    return names;
}

// The new entry has no part, relationship id or sheet id; save() sees them empty and assigns them.
// A position below 0 or beyond the end means the end, and the position returned is the one really
// used.
int Workbook::addSheet(const QString& name, int position)
{
    SheetEntry entry;
    entry.sheet = Sheet(name);
    if (position < 0 || position > m_sheets.size())
        position = int(m_sheets.size());
    m_sheets.insert(position, entry);
    return position;
}

// Takes out just the list entry. The worksheet part stays in m_parts, and save() leaves it out of
// the package because no entry refers to it any more. An index out of range does nothing.
void Workbook::removeSheet(int index)
{
    if (index >= 0 && index < m_sheets.size())
        m_sheets.removeAt(index);
}

// The index must be that of an existing sheet; unlike in removeSheet it is not checked.
int Workbook::copySheet(int index, const QString& name)
{
    if (m_sheets[index].keptAsWritten)
        return -1; // a chart sheet is not copied
    // The part, relationship id and sheet id of the original are deliberately not taken over. With
    // the same part name both sheets would be written to one place and the later would replace the
    // earlier.
    SheetEntry entry;
    entry.sheet = m_sheets[index].sheet;
    entry.sheet.setName(name);
    // What the original reaches through its own relationships (drawings, comments, printer
    // settings) stays with it: the copy keeps the rest of its elements.
    xml::Parts parts = xml::split(entry.sheet.source());
    if (parts.ok) {
        // The new part gets no .rels part of its own, so an "r:id" in it would point nowhere. The
        // test looks at the whole text of a child: a pageSetup naming printer settings goes
        // entirely, paper size included, while mergeCells stays.
        parts.children.erase(std::remove_if(parts.children.begin(), parts.children.end(),
                                            [](const xml::Element& e) { return e.raw.contains(QLatin1String("r:id=")); }),
                             parts.children.end());
        entry.sheet.setSource(xml::join(parts));
    }
    // Carries over such things as the visibility state, so the copy of a hidden sheet is hidden
    // too.
    entry.attributes = m_sheets[index].attributes;
    entry.keptAsWritten = m_sheets[index].keptAsWritten;
    m_sheets.insert(index + 1, entry);
    return index + 1;
}

// Resets the whole state, both before a load and after a failed one. A member added to the class
// belongs here as well: save() takes an empty part name as the sign that the package had no such
// part, so a leftover name would lead it astray.
void Workbook::clear()
{
    m_sheets.clear();
    m_parts.clear();
    m_partOrder.clear();
    m_workbookPart.clear();
    m_sharedStringsPart.clear();
    m_stylesPart.clear();
    m_originalOrder.clear();
}

bool Workbook::load(const QString& path, QString* error)
{
    clear();
    // Every failure leaves through here, so a workbook read halfway is not left behind for the
    // caller.
    auto fail = [&](const QString& message) {
        clear();
        if (error)
            *error = message;
        return false;
    };
    zip::Reader reader;
    QString zipError;
    if (!reader.open(path, &zipError))
        return fail(QStringLiteral("Nie można otworzyć skoroszytu \"%1\".").arg(QFileInfo(path).fileName()));
    for (const QString& name : reader.names()) {
        // Folder entries of the zip hold no data and are no parts of the package.
        if (name.endsWith(u'/'))
            continue;
        bool ok = false;
        const QByteArray data = reader.read(name, &ok);
        if (!ok)
            return fail(QStringLiteral("Nie można odczytać części \"%1\" skoroszytu \"%2\".").arg(name, QFileInfo(path).fileName()));
        m_parts.insert(name, data);
        m_partOrder.append(name);
    }
    // The usual place, used when the root relationships name no office document. If they do, the
    // name they give replaces it.
    m_workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship& r : readRelationships(m_parts.value(QStringLiteral("_rels/.rels"))))
        if (r.type == kOfficeDocumentType)
            m_workbookPart = resolve(QString(), r.target);
    if (!m_parts.contains(m_workbookPart))
        return fail(QStringLiteral("Plik \"%1\" nie jest skoroszytem.").arg(QFileInfo(path).fileName()));

    const QString base = folderOf(m_workbookPart);
    // Maps relationship ids to part names. The ids of true worksheets are noted apart, since the
    // workbook's sheet list also holds chart sheets, and these can be told apart just by their
    // relationship type.
    QHash<QString, QString> targets;
    QSet<QString> worksheets;
    for (const Relationship& r : readRelationships(m_parts.value(relsPartOf(m_workbookPart)))) {
        targets.insert(r.id, resolve(base, r.target));
        if (r.type == kWorksheetType)
            worksheets.insert(r.id);
        if (r.type == kSharedStringsType)
            m_sharedStringsPart = resolve(base, r.target);
        if (r.type == kStylesType)
            m_stylesPart = resolve(base, r.target);
    }
    // Has to come before the sheets: a cell with a shared text holds an index into this list, not
    // the text.
    const QStringList shared = readSharedStrings(m_parts.value(m_sharedStringsPart));

    QXmlStreamReader wb(m_parts.value(m_workbookPart));
    while (!wb.atEnd()) {
        wb.readNext();
        if (!wb.isStartElement() || wb.name() != QLatin1String("sheet"))
            continue;
        const auto a = wb.attributes();
        SheetEntry entry;
        entry.sheet.setName(a.value(QLatin1String("name")).toString());
        entry.sheetId = a.value(QLatin1String("sheetId")).toInt();
        // Collects the attributes that save() writes itself. Left among the others they would
        // appear twice in the element, which XML does not allow.
        QSet<QString> skip{QStringLiteral("name"), QStringLiteral("sheetId")};
        // The id is recognised by its namespace, as the prefix is the file's own choice; its name
        // as written goes into the skip set.
        for (const QXmlStreamAttribute& attribute : a)
            if (attribute.name() == QLatin1String("id") && attribute.namespaceUri() == kRelNs) {
                entry.relationId = attribute.value().toString();
                skip.insert(attribute.qualifiedName().toString());
            }
        entry.attributes = attributesText(a, skip);
        entry.part = targets.value(entry.relationId);
        // Also catches a sheet whose relationship id is unknown: targets.value then gives an empty
        // name, which no part has.
        if (!m_parts.contains(entry.part))
            return fail(QStringLiteral("Brak arkusza \"%1\" w skoroszycie \"%2\".").arg(entry.sheet.name(), QFileInfo(path).fileName()));
        QString sheetError;
        // Must be set before the next line, which parses the part only when it is a worksheet.
        // Others keep their bytes in m_parts.
        entry.keptAsWritten = !worksheets.contains(entry.relationId);
        if (!entry.keptAsWritten && !readWorksheet(m_parts.value(entry.part), shared, entry.sheet, &sheetError))
            return fail(sheetError);
        m_sheets.append(entry);
        // The position in this list is the sheet's index as the file counts it, which save() needs
        // to translate indexes inside the workbook part.
        m_originalOrder.append(entry.relationId);
    }
    // The loop also ends at a syntax error, possibly after some sheets were taken in, so the error
    // is looked at before success is reported.
    if (wb.hasError())
        return fail(QStringLiteral("Plik \"%1\" nie jest poprawnym skoroszytem (%2).").arg(QFileInfo(path).fileName(), wb.errorString()));
    return true;
}

// Works in one pass because the numFmts element stands before cellXfs in a styles part, so the
// part's own text formats are known when the cell formats are met. With format 164 defined as "@"
// and cell formats using 0, 49 and 164 the result is {1, 2}. Without a styles part it is empty.
QSet<int> Workbook::textStyles() const
{
    // The built-in text format is 49; a format of the part's own may read "@" as well.
    QSet<int> textFormats{49};
    QSet<int> styles;
    QXmlStreamReader r(m_parts.value(m_stylesPart));
    // The xf elements of cellStyleXfs bear the same name but must not be counted: a cell's style
    // index counts those of cellXfs alone.
    bool inCellXfs = false;
    int index = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == QLatin1String("numFmt") && a.value(QLatin1String("formatCode")) == QLatin1String("@"))
                textFormats.insert(a.value(QLatin1String("numFmtId")).toInt());
            else if (r.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && r.name() == QLatin1String("xf")) {
                if (textFormats.contains(a.value(QLatin1String("numFmtId")).toInt()))
                    styles.insert(index);
                // Counts each xf of the list, text or not, because the index is its position.
                ++index;
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return styles;
}

bool Workbook::save(const QString& path, QString* error) const
{
    if (m_sheets.isEmpty()) {
        if (error)
            *error = QStringLiteral("Skoroszyt musi zawierać co najmniej jeden arkusz.");
        return false;
    }
    // Changes go into copies, so the workbook in memory stays as it was. The ids and part names
    // given to new sheets below are therefore not remembered, and a further save works them out
    // again.
    QMap<QString, QByteArray> parts = m_parts;
    QStringList order = m_partOrder;
    // Keeps the order list in step with the parts: a new name is appended once, a replaced part
    // keeps its place.
    auto put = [&](const QString& name, const QByteArray& data) {
        if (!parts.contains(name))
            order.append(name);
        parts.insert(name, data);
    };
    auto drop = [&](const QString& name) {
        parts.remove(name);
        order.removeAll(name);
    };
    const QString workbookPart = m_workbookPart.isEmpty() ? QStringLiteral("xl/workbook.xml") : m_workbookPart;
    const QString base = folderOf(workbookPart);
    const QString workbookRels = relsPartOf(workbookPart);

    // The workbook's relationships: worksheets of sheets no longer here go with their parts.
    QList<Relationship> relationships = readRelationships(parts.value(workbookRels));
    QSet<QString> usedIds;
    QSet<QString> keptParts;
    for (const SheetEntry& e : m_sheets)
        if (!e.relationId.isEmpty()) {
            usedIds.insert(e.relationId);
            keptParts.insert(e.part);
        }
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (qsizetype i = relationships.size() - 1; i >= 0; --i) {
        const Relationship& r = relationships[i];
        if (r.type == kWorksheetType && !usedIds.contains(r.id)) {
            const QString part = resolve(base, r.target);
            // A part may be named by more than one relationship; it stays as long as a sheet in
            // the list uses it.
            if (!keptParts.contains(part)) {
                drop(part);
                drop(relsPartOf(part));
            }
            relationships.removeAt(i);
        }
    }
    QSet<QString> allIds;
    for (const Relationship& r : relationships)
        allIds.insert(r.id);
    // Gives the lowest free id and marks it as taken at once: with rId1 and rId3 in use the first
    // call returns rId2, the next rId4.
    auto newId = [&]() {
        for (int n = 1;; ++n) {
            const QString id = QStringLiteral("rId%1").arg(n);
            if (!allIds.contains(id)) {
                allIds.insert(id);
                return id;
            }
        }
    };

    QList<SheetEntry> sheets = m_sheets;
    QSet<QString> sheetParts;
    QSet<int> sheetIds;
    // The ids in use are gathered before any is handed out. Otherwise a new sheet placed in front
    // of a loaded one with sheetId 1 would be given 1 as well.
    for (const SheetEntry& e : sheets) {
        if (!e.part.isEmpty() && !sheetParts.contains(e.part))
            sheetParts.insert(e.part);
        if (e.sheetId > 0)
            sheetIds.insert(e.sheetId);
    }
    for (SheetEntry& e : sheets) {
        if (e.relationId.isEmpty()) {
            int n = 1;
            // Both sets are searched: the part of a new sheet is put into the package further
            // down, so until then its name is known just from sheetParts.
            while (parts.contains(QStringLiteral("%1worksheets/sheet%2.xml").arg(base).arg(n))
                   || sheetParts.contains(QStringLiteral("%1worksheets/sheet%2.xml").arg(base).arg(n)))
                ++n;
            e.part = QStringLiteral("%1worksheets/sheet%2.xml").arg(base).arg(n);
            sheetParts.insert(e.part);
            e.relationId = newId();
            relationships.append({e.relationId, kWorksheetType, relativeTarget(base, e.part), QString()});
        }
        if (e.sheetId <= 0) {
            int id = 1;
            while (sheetIds.contains(id))
                ++id;
            e.sheetId = id;
            sheetIds.insert(id);
        }
    }

    // The table of shared texts is built anew while the worksheets are written, each cell
    // referring to it by index. It can be written out only after the last sheet.
    SharedStrings shared;
    bool workOut = false;
    for (const SheetEntry& e : sheets) {
        // The bytes read for this part are still among the copied parts and go out as they are.
        if (e.keptAsWritten)
            continue;
        put(e.part, writeWorksheet(e.sheet, shared));
        workOut = workOut || anyFormulaToWorkOut(e.sheet);
    }
    const QString sharedPart = m_sharedStringsPart.isEmpty() ? base + QStringLiteral("sharedStrings.xml") : m_sharedStringsPart;
    put(sharedPart, shared.write());
    // A table named by the package still has its relationship in the list; a second one would give
    // the workbook two.
    if (m_sharedStringsPart.isEmpty())
        relationships.append({newId(), kSharedStringsType, relativeTarget(base, sharedPart), QString()});
    QString stylesPart;
    for (const Relationship& r : relationships)
        if (r.type == kStylesType)
            stylesPart = resolve(base, r.target);
    // An existing styles part is left untouched, so the style indexes held by the cells keep their
    // meaning.
    if (stylesPart.isEmpty()) {
        stylesPart = base + QStringLiteral("styles.xml");
        put(stylesPart, minimalStyles());
        relationships.append({newId(), kStylesType, relativeTarget(base, stylesPart), QString()});
    }
    // Has to follow the last append to the list: new sheets, shared strings and styles may each
    // have added an entry.
    put(workbookRels, writeRelationships(relationships));

    // The workbook part: its sheet list written anew, the rest kept.
    QString sheetsXml = QStringLiteral("<sheets>");
    // The order of the list becomes the order of the tabs.
    for (const SheetEntry& e : sheets)
        sheetsXml += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\"%3 r:id=\"%4\"/>")
                         .arg(xml::escape(e.sheet.name()))
                         .arg(e.sheetId)
                         .arg(e.attributes, e.relationId);
    sheetsXml += QStringLiteral("</sheets>");
    xml::Parts wb = xml::split(QString::fromUtf8(parts.value(workbookPart)));
    // The case of a workbook built from nothing. The skeleton gets an empty sheets child, which
    // the loop below fills like that of a loaded one.
    if (!wb.ok) {
        wb.head = kProlog + QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\">").arg(kMainNs, kRelNs);
        wb.tail = QStringLiteral("</workbook>");
        wb.children = {{QStringLiteral("sheets"), QString()}};
    }
    if (!wb.head.contains(kRelNs)) {
        // The r: prefix of the sheet list must be declared.
        const qsizetype close = wb.head.lastIndexOf(u'>');
        // The head ends with the start tag of the root element, so its last ">" closes that tag
        // and the declaration lands among its attributes.
        wb.head.insert(close, QStringLiteral(" xmlns:r=\"%1\"").arg(kRelNs));
    }
    // Old sheet positions, for the names and views that point at a sheet by its index.
    QHash<int, int> newIndex;
    // Matches sheets by relationship id. With sheets A and B as read and a new one put in front of
    // them, the map is 0 to 1 and 1 to 2.
    for (int i = 0; i < sheets.size(); ++i)
        for (int old = 0; old < m_originalOrder.size(); ++old)
            if (m_originalOrder[old] == sheets[i].relationId && !sheets[i].relationId.isEmpty())
                newIndex.insert(old, i);
    // The children of a workbook element have a fixed order, and calcPr comes after the sheets,
    // function groups, external references and defined names. This remembers the last of those
    // met, for a calcPr that has to be added.
    int lastBefore = -1;
    bool hasCalc = false;
    for (int i = 0; i < wb.children.size(); ++i) {
        xml::Element& e = wb.children[i];
        if (e.name == QLatin1String("sheets")) {
            e.raw = sheetsXml;
        } else if (e.name == QLatin1String("definedNames")) {
            // Matches a name with content as well as a self-closed one, across line breaks. The
            // word boundary keeps the enclosing definedNames tag from matching.
            static const QRegularExpression name(QStringLiteral("<definedName\\b[^>]*?(?:/>|>.*?</definedName>)"),
                                                 QRegularExpression::DotMatchesEverythingOption);
            static const QRegularExpression local(QStringLiteral("localSheetId=\"(\\d+)\""));
            QString kept;
            auto it = name.globalMatch(e.raw);
            while (it.hasNext()) {
                QString one = it.next().captured(0);
                const auto m = local.match(one);
                // A name without localSheetId holds for the whole workbook and is kept as it is.
                // For a local one just the digits are replaced: "0" becomes "1" when a sheet was
                // inserted in front.
                if (m.hasMatch()) {
                    const int old = m.captured(1).toInt();
                    if (!newIndex.contains(old))
                        continue; // a name of a deleted sheet
                    one.replace(m.capturedStart(1), m.capturedLength(1), QString::number(newIndex.value(old)));
                }
                kept += one;
            }
            // When no name is left the text is emptied, so the element vanishes from the part.
            e.raw = kept.isEmpty() ? QString() : QStringLiteral("<definedNames>") + kept + QStringLiteral("</definedNames>");
        } else if (e.name == QLatin1String("bookViews")) {
            static const QRegularExpression tab(QStringLiteral("\\b(activeTab|firstSheet)=\"(\\d+)\""));
            auto it = tab.globalMatch(e.raw);
            QString out;
            qsizetype last = 0;
            while (it.hasNext()) {
                const auto m = it.next();
                out += e.raw.mid(last, m.capturedStart(2) - last);
                // These indexes are capped, not translated: the tab position is kept, whichever
                // sheet now stands there. With three sheets left, activeTab 4 becomes 2.
                out += QString::number(std::min<int>(m.captured(2).toInt(), int(sheets.size()) - 1));
                last = m.capturedEnd(2);
            }
            e.raw = out + e.raw.mid(last);
        } else if (e.name == QLatin1String("calcPr")) {
            hasCalc = true;
            // Asks the spreadsheet program to recalculate on opening. The 6 is the length of
            // "calcPr", so the attribute lands right behind the tag name. An attribute already
            // there is left alone, as a second one would make the XML invalid.
            if (workOut && !e.raw.contains(QLatin1String("fullCalcOnLoad")))
                e.raw.insert(e.raw.indexOf(QLatin1String("calcPr")) + 6, QStringLiteral(" fullCalcOnLoad=\"1\""));
        }
        if (e.name == QLatin1String("sheets") || e.name == QLatin1String("functionGroups")
            || e.name == QLatin1String("externalReferences") || e.name == QLatin1String("definedNames"))
            lastBefore = i;
    }
    // Done after the loop, since inserting inside it would shift the positions being visited.
    if (workOut && !hasCalc)
        wb.children.insert(lastBefore + 1, {QStringLiteral("calcPr"), QStringLiteral("<calcPr fullCalcOnLoad=\"1\"/>")});
    put(workbookPart, xml::join(wb).toUtf8());

    // A new package needs this entry, as readers start from it to find the workbook part. A loaded
    // one keeps its own, which may also name document properties.
    if (!parts.contains(QStringLiteral("_rels/.rels")))
        put(QStringLiteral("_rels/.rels"),
            writeRelationships({{QStringLiteral("rId1"), kOfficeDocumentType, workbookPart, QString()}}));

    // Content types: the defaults kept, every override of a part still here, one for each new part.
    QString defaults;
    // Keyed by part name with a leading slash, as the content types write it; names in the package
    // have none, hence the mid(1) and the added slashes below.
    QMap<QString, QString> overrides;
    {
        QXmlStreamReader ct(parts.value(QStringLiteral("[Content_Types].xml")));
        while (!ct.atEnd()) {
            ct.readNext();
            if (!ct.isStartElement())
                continue;
            const auto a = ct.attributes();
            if (ct.name() == QLatin1String("Default"))
                defaults += QStringLiteral("<Default Extension=\"%1\" ContentType=\"%2\"/>")
                                .arg(xml::escape(a.value(QLatin1String("Extension")).toString()),
                                     xml::escape(a.value(QLatin1String("ContentType")).toString()));
            else if (ct.name() == QLatin1String("Override"))
                overrides.insert(a.value(QLatin1String("PartName")).toString(), a.value(QLatin1String("ContentType")).toString());
        }
    }
    if (defaults.isEmpty())
        defaults = QStringLiteral("<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    // An override for a part that is gone would name something not in the package. erase returns
    // the following entry, so the loop itself does not advance.
    for (auto it = overrides.begin(); it != overrides.end();)
        it = parts.contains(it.key().mid(1)) ? std::next(it) : overrides.erase(it);
    // The type read from the file wins over the default, so a macro-enabled workbook or a template
    // is not relabelled as a plain one.
    overrides.insert(u'/' + workbookPart, overrides.value(u'/' + workbookPart, kWorkbookContent));
    // Sheets kept as written are passed over; their own override, read above, still describes
    // them.
    for (const SheetEntry& e : sheets)
        if (!e.keptAsWritten)
            overrides.insert(u'/' + e.part, kWorksheetContent);
    overrides.insert(u'/' + sharedPart, kSharedStringsContent);
    overrides.insert(u'/' + stylesPart, overrides.value(u'/' + stylesPart, kStylesContent));
    QString types = kProlog + QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">") + defaults;
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        types += QStringLiteral("<Override PartName=\"%1\" ContentType=\"%2\"/>").arg(xml::escape(it.key()), xml::escape(it.value()));
    types += QStringLiteral("</Types>");
    put(QStringLiteral("[Content_Types].xml"), types.toUtf8());

    // The content types first, as readers expect; then the parts in their order as read.
    order.removeAll(QStringLiteral("[Content_Types].xml"));
    order.prepend(QStringLiteral("[Content_Types].xml"));
    zip::Writer writer(path);
    // A failed add returns before commit, so an incomplete package is not committed.
    for (const QString& name : order)
        if (!writer.add(name, parts.value(name))) {
            if (error)
                *error = QStringLiteral("Nie można zapisać skoroszytu \"%1\".").arg(QFileInfo(path).fileName());
            return false;
        }
    QString zipError;
    if (!writer.commit(&zipError)) {
        // The general message comes first; the zip writer's own explanation, if it gave one,
        // follows on a second line.
        if (error)
            *error = QStringLiteral("Nie można zapisać skoroszytu \"%1\".").arg(QFileInfo(path).fileName())
                + (zipError.isEmpty() ? QString() : QStringLiteral("\r\n") + zipError);
        return false;
    }
    return true;
}

} // namespace xlsx
