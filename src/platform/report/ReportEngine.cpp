#include "ReportEngine.h"

#include "BandSplit.h"
#include "Expression.h"
#include "Format.h"
#include "Report.h"
#include "TextLayout.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/text/CompositeKey.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <functional>
#include <numeric>
#include <memory>
#include <optional>

namespace report {

namespace {

struct CompiledObject {
    const ReportObject* object = nullptr;
    std::vector<TextSegment> segments;
    Expression printIf;
    double lineHeight = 0;
    TemplatePlace place;
};

struct CompiledColumns {
    const ColumnGroup* group = nullptr;
    std::vector<CompiledObject> objects;
    QString key;        // groups of one key (data set, x, width) share their slices of columns
    double tail = 0;    // mm the band's objects right of the group reach past its first column
};

struct CompiledBand {
    const Band* band = nullptr;
    std::vector<CompiledObject> objects;
    Expression printIf;
    Expression condition;
    std::unique_ptr<CompiledColumns> columns;
    std::vector<bool> rightOfColumns;   // per object: it follows the group's last column
};

// The columns of one key on each slice of a page: slice s holds records [bounds[s], bounds[s + 1]).
struct ColumnSlices {
    std::vector<int> bounds;
    int slices() const { return int(bounds.size()) - 1; }
};

struct DataNode {
    CompiledBand* band = nullptr;
    QString dataSet;
    std::vector<CompiledBand*> headers;      // group levels, outermost first (null: footer-only group)
    std::vector<CompiledBand*> footers;      // the closing band of each level (may be null)
    std::vector<CompiledBand*> dataFooters;  // printed once after the band's records
    std::vector<std::unique_ptr<DataNode>> details;
    DataNode* master = nullptr;              // the band this one is read under (null: a master band)
    QStringList masterFields, detailFields;
    QHash<QString, QVector<int>> linkIndex;  // detail rows by the link's key
    bool indexed = false;
};

struct CompiledPage {
    const PageSetup* setup = nullptr;
    std::vector<std::unique_ptr<CompiledBand>> bands;
    CompiledBand *title = nullptr, *header = nullptr, *footer = nullptr, *summary = nullptr;
    std::vector<std::unique_ptr<DataNode>> masters;
};

struct Accumulator {
    const ExprNode* node = nullptr;
    CompiledBand* owner = nullptr;
    double value = 0;
};

// What the record being placed adds to one total.
struct RecordShare {
    int slot = -1;
    double value = 0;
};

// Tolerance of placing (mm), and the least a cut must carry to the sheet it fills.
constexpr double kPlaceSlack = 1e-6;
constexpr double kLeastCut = 1e-3;

struct Cursor {
    db::DataSet* dataSet = nullptr;
    int row = -1;                // the record being printed (view row); -1: the data set's own current one
};

// Bounds of a group of columns: the objects' horizontal extent.
double leftOf(const ReportObject& o) { return std::min(o.rect.left(), o.rect.right()); }
double rightOf(const ReportObject& o) { return std::max(o.rect.left(), o.rect.right()); }

QString where(const Band& band)
{
    return QStringLiteral(" (pasmo „%1”, wiersz %2, kolumna %3 szablonu)").arg(band.name).arg(band.line).arg(band.column);
}

void collectSums(ExprNode* node, std::vector<ExprNode*>& out)
{
    if (!node)
        return;
    if (node->kind == ExprNode::Sum)
        out.push_back(node);
    for (auto& a : node->args)
        collectSums(a.get(), out);
}

bool mentions(const ExprNode* node, const QString& variable)
{
    if (!node)
        return false;
    if (node->kind == ExprNode::Variable && node->name.compare(variable, Qt::CaseInsensitive) == 0)
        return true;
    for (auto& a : node->args)
        if (mentions(a.get(), variable))
            return true;
    return false;
}

class Engine : public ExpressionContext {
public:
    explicit Engine(Report& report) : m_report(report) {}

    PreparedReport run()
    {
        for (const PageSetup& setup : m_report.templ().pages())
            if (setup.visible)
                m_pages.push_back(compilePage(setup));
        bindSums();
        // The total of pages is known only after a first pass.
        const bool needsTotal = std::any_of(m_allExpressions.begin(), m_allExpressions.end(),
                                            [](const ExprNode* n) { return mentions(n, QStringLiteral("TOTALPAGES")); });
        // The data sets stood on the printed records: the program finds them where they were, also
        // after a failure.
        try {
            notePositions();
            PreparedReport out = pass();
            if (needsTotal) {
                m_totalPages = out.pageCount();
                out = pass();
            }
            restorePositions();
            return out;
        } catch (...) {
            try {
                restorePositions();
            } catch (...) {
                // The first failure is the one to report.
            }
            throw;
        }
    }

    // ExpressionContext
    QVariant field(const ExprNode& node) override
    {
        // Each field of the template is looked up by its names once; every record after reads it by the node.
        auto bound = m_boundFields.constFind(&node);
        if (bound == m_boundFields.constEnd())
            bound = m_boundFields.insert(&node, bindField(node.name, node.member));
        const BoundField& f = bound.value();
        const int row = f.cursor->row >= 0 ? f.cursor->row : f.cursor->dataSet->RecNo() - 1;
        return f.cursor->dataSet->valueAt(row, f.index);
    }
    QVariant variable(const QString& name) override
    {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("PAGE#"))
            return m_pageNo;
        if (upper == QLatin1String("TOTALPAGES"))
            return m_totalPages;
        if (upper == QLatin1String("LINE#"))
            return m_lineNo;
        if (upper == QLatin1String("DATE"))
            return QDate::currentDate();
        if (upper == QLatin1String("TIME"))
            return QTime::currentTime().toString(QStringLiteral("HH:mm"));
        // The program answers some variables from the record being printed ("r1" of a unit list).
        showPrintedRecords();
        return m_report.variable(name);
    }
    QVariant call(const QString& name, const QVariantList& args) override
    {
        auto argc = [&](int n) {
            if (args.size() != n)
                throw ExpressionError{QStringLiteral("%1 wymaga %2 argumentów").arg(name).arg(n), 0};
        };
        if (const ReportFunction* f = m_report.function(name)) {
            showPrintedRecords();
            return (*f)(args);
        }
        if (name == QLatin1String("FORMATFLOAT")) {
            argc(2);
            return formatNumber(toNumber(args[1]), args[0].toString());
        }
        if (name == QLatin1String("FORMATDATETIME")) {
            argc(2);
            return formatDate(args[1].toDateTime(), args[0].toString());
        }
        if (name == QLatin1String("STR")) {
            argc(1);
            return displayText(args[0]);
        }
        throw ExpressionError{QStringLiteral("Nieznana funkcja %1").arg(name), 0};
    }
    QVariant aggregate(const ExprNode& node) override
    {
        if (node.slot < 0 || size_t(node.slot) >= m_accumulators.size())
            throw ExpressionError{QStringLiteral("SUM nie może stać w tym miejscu"), 0};
        const Accumulator& a = m_accumulators[size_t(node.slot)];
        double value = a.value;
        // A data band's running total includes the record it is printing, as a footer's includes its last.
        if (a.owner == m_sharing)
            for (const RecordShare& share : m_shares)
                if (share.slot == node.slot)
                    value += share.value;
        return value;
    }

private:
    struct BoundField {
        Cursor* cursor = nullptr;
        int index = -1;
    };
    BoundField bindField(const QString& dataSet, const QString& fieldName)
    {
        Cursor& c = cursor(dataSet);
        const int index = c.dataSet->fieldIndex(fieldName);
        if (index < 0)
            throw ExpressionError{QStringLiteral("Nieznane pole %1.\"%2\"").arg(dataSet, fieldName), 0};
        return {&c, index};
    }

    Cursor& cursor(const QString& name)
    {
        // Every field read names its data set: the name as written is found without upper-casing it.
        if (Cursor* known = m_cursorsAsWritten.value(name))
            return *known;
        const QString key = name.toUpper();
        auto it = m_cursors.find(key);
        if (it != m_cursors.end()) {
            m_cursorsAsWritten.insert(name, it.value().get());
            return *it.value();
        }
        db::DataSet* ds = m_report.dataSet(name);
        if (!ds)
            throw ExpressionError{QStringLiteral("Nieznany zbiór danych %1").arg(name), 0};
        if (!ds->Active())
            ds->Open();
        m_positions.append({ds, ds->RecNo()});
        auto c = std::make_shared<Cursor>();
        c->dataSet = ds;
        m_cursors.insert(key, c);
        m_cursorsAsWritten.insert(name, c.get());
        return *c;
    }

    Expression compileExpression(const QString& text, const Band& band)
    {
        if (text.isEmpty())
            return {};
        try {
            Expression e = Expression::parse(text);
            m_allExpressions.push_back(e.root());
            return e;
        } catch (const ExpressionError& e) {
            throw PrepareError{e.message + where(band)};
        }
    }

    std::unique_ptr<CompiledBand> compileBand(const Band& band)
    {
        auto cb = std::make_unique<CompiledBand>();
        cb->band = &band;
        cb->printIf = compileExpression(band.printIf, band);
        cb->condition = compileExpression(band.condition, band);
        // A group's key is read for all its records before any is printed: no total exists yet.
        std::vector<ExprNode*> sums;
        collectSums(cb->condition.root(), sums);
        if (!sums.empty())
            throw PrepareError{QStringLiteral("SUM nie może stać w warunku grupy") + where(band)};
        TemplatePlace place = placeOf(band);
        for (const ReportObject& o : band.objects) {
            cb->objects.push_back(compileObject(o, band));
            cb->objects.back().place = place;
            ++place.object;
        }
        if (band.columns) {
            const ColumnGroup& g = *band.columns;
            auto cc = std::make_unique<CompiledColumns>();
            cc->group = &g;
            cc->key = QStringLiteral("%1|%2|%3").arg(g.dataSet.toUpper()).arg(g.x).arg(g.width);
            for (const ReportObject& o : g.objects) {
                cc->objects.push_back(compileObject(o, band));
                cc->objects.back().place = place;
                ++place.object;
                // One total would mix the records of every column.
                std::vector<ExprNode*> sums;
                for (const TextSegment& s : cc->objects.back().segments)
                    collectSums(s.expression.root(), sums);
                collectSums(cc->objects.back().printIf.root(), sums);
                if (!sums.empty())
                    throw PrepareError{QStringLiteral("SUM nie może stać w grupie kolumn") + where(band)};
            }
            // Objects from the group's left edge on stand right of it and move with its last column.
            for (const ReportObject& o : band.objects) {
                const bool right = leftOf(o) >= g.x - kPlaceSlack;
                cb->rightOfColumns.push_back(right);
                if (right)
                    cc->tail = std::max(cc->tail, rightOf(o) - (g.x + g.width));
            }
            cb->columns = std::move(cc);
        }
        return cb;
    }

    // Where the band stands in the template: its first object's place.
    TemplatePlace placeOf(const Band& band) const
    {
        const std::vector<PageSetup>& pages = m_report.templ().pages();
        for (size_t p = 0; p < pages.size(); ++p) {
            const std::vector<Band>& bands = pages[p].bands;
            if (!bands.empty() && &band >= &bands.front() && &band <= &bands.back())
                return {int(p), int(&band - &bands.front()), 0};
        }
        return {};
    }

    CompiledObject compileObject(const ReportObject& o, const Band& band)
    {
        CompiledObject co;
        co.object = &o;
        co.printIf = compileExpression(o.printIf, band);
        if (o.kind == ObjectKind::Text) {
            co.lineHeight = TextLayout::lineHeight(o.font);
            try {
                co.segments = parseText(o.text);
            } catch (const ExpressionError& e) {
                throw PrepareError{e.message + where(band)};
            }
            for (const TextSegment& s : co.segments)
                if (!s.expression.isEmpty())
                    m_allExpressions.push_back(s.expression.root());
        }
        return co;
    }

    std::unique_ptr<CompiledPage> compilePage(const PageSetup& setup)
    {
        auto page = std::make_unique<CompiledPage>();
        page->setup = &setup;
        std::vector<CompiledBand*> pending;
        std::vector<DataNode*> open;   // the master, its detail and the detail's sub-detail being read
        for (const Band& band : setup.bands) {
            page->bands.push_back(compileBand(band));
            CompiledBand* cb = page->bands.back().get();
            m_bandByName.insert(band.name.toUpper(), cb);
            switch (band.kind) {
            case BandKind::ReportTitle: page->title = cb; break;
            case BandKind::PageHeader: page->header = cb; break;
            case BandKind::PageFooter: page->footer = cb; break;
            case BandKind::ReportSummary: page->summary = cb; break;
            case BandKind::GroupHeader: pending.push_back(cb); break;
            case BandKind::MasterData:
            case BandKind::DetailData:
            case BandKind::SubDetailData: {
                auto node = std::make_unique<DataNode>();
                node->band = cb;
                node->dataSet = band.dataSet;
                node->headers = pending;
                node->footers.assign(pending.size(), nullptr);
                pending.clear();
                if (!band.masterFields.isEmpty()) {
                    node->masterFields = band.masterFields.split(QLatin1Char(';'));
                    node->detailFields = band.detailFields.split(QLatin1Char(';'));
                }
                m_nodeByBand.insert(cb, node.get());
                // Each data band hangs on the last band of the level above it.
                const size_t level = band.kind == BandKind::MasterData ? 0 : band.kind == BandKind::DetailData ? 1 : 2;
                if (open.size() < level)
                    throw PrepareError{QStringLiteral("Pasmo danych bez pasma nadrzędnego") + where(band)};
                open.resize(level);
                DataNode* raw = node.get();
                if (level == 0) {
                    page->masters.push_back(std::move(node));
                } else {
                    node->master = open.back();
                    open.back()->details.push_back(std::move(node));
                }
                open.push_back(raw);
                break;
            }
            case BandKind::GroupFooter: {
                if (open.empty())
                    throw PrepareError{QStringLiteral("Stopka grupy bez pasma danych") + where(band)};
                bool placed = false;
                // Footers close the open groups from the innermost band and level outwards.
                for (auto it = open.rbegin(); it != open.rend() && !placed; ++it) {
                    DataNode* n = *it;
                    for (int level = int(n->headers.size()) - 1; level >= 0; --level) {
                        if (n->footers[size_t(level)] == nullptr && n->headers[size_t(level)] != nullptr) {
                            n->footers[size_t(level)] = cb;
                            placed = true;
                            break;
                        }
                        if (n->footers[size_t(level)] == nullptr)
                            break;
                    }
                    bool allClosed = true;
                    for (CompiledBand* f : n->footers)
                        allClosed = allClosed && f != nullptr;
                    if (!placed && !allClosed)
                        break;
                }
                if (!placed) {
                    DataNode* n = open.back();
                    if (!band.condition.isEmpty()) {
                        n->headers.push_back(nullptr);
                        n->footers.push_back(cb);
                    } else {
                        n->dataFooters.push_back(cb);
                    }
                }
                m_footerOwner.insert(cb, open.back());
                for (DataNode* n : open)
                    for (CompiledBand* f : n->footers)
                        if (f == cb)
                            m_footerOwner.insert(cb, n);
                break;
            }
            }
        }
        return page;
    }

    void bindSums()
    {
        for (const auto& page : m_pages)
            for (const auto& cb : page->bands) {
                std::vector<ExprNode*> sums;
                for (const CompiledObject& co : cb->objects) {
                    for (const TextSegment& s : co.segments)
                        collectSums(s.expression.root(), sums);
                    collectSums(co.printIf.root(), sums);
                }
                collectSums(cb->printIf.root(), sums);
                for (ExprNode* sum : sums) {
                    DataNode* source = nullptr;
                    if (!sum->member.isEmpty()) {
                        CompiledBand* named = m_bandByName.value(sum->member.toUpper());
                        source = m_nodeByBand.value(named);
                        if (!source)
                            throw PrepareError{QStringLiteral("SUM: nie ma pasma danych „%1”").arg(sum->member) + where(*cb->band)};
                    } else if (m_footerOwner.contains(cb.get())) {
                        source = m_footerOwner.value(cb.get());
                    } else if (m_nodeByBand.contains(cb.get())) {
                        source = m_nodeByBand.value(cb.get());
                    } else if (!page->masters.empty()) {
                        source = page->masters.front().get();
                    } else {
                        throw PrepareError{QStringLiteral("SUM bez pasma danych") + where(*cb->band)};
                    }
                    sum->slot = int(m_accumulators.size());
                    m_accumulators.push_back({sum, cb.get(), 0});
                    m_sumsOf[source].push_back(sum->slot);
                }
            }
    }

    PreparedReport pass()
    {
        m_out = PreparedReport();
        m_pageNo = 0;
        m_bandLine = 0;
        for (Accumulator& a : m_accumulators)
            a.value = 0;
        dropShares();
        for (const auto& page : m_pages) {
            m_page = page.get();
            const int slices = sliceColumns();
            // Columns that do not fit across print the whole page again, slice by slice; the totals
            // count each record once, as if the page printed once.
            std::vector<double> totals;
            for (const Accumulator& a : m_accumulators)
                totals.push_back(a.value);
            for (m_slice = 0; m_slice < slices; ++m_slice) {
                if (m_slice > 0)
                    for (size_t i = 0; i < totals.size(); ++i)
                        m_accumulators[i].value = totals[i];
                printPage();
            }
            m_slice = 0;
        }
        return std::move(m_out);
    }

    void printPage()
    {
        m_pageOpen = false;
        m_needNewPage = false;
        m_titlePending = m_page->title != nullptr;
        startPage();
        for (const auto& master : m_page->masters) {
            Cursor& c = cursor(master->dataSet);
            QVector<int> rows(c.dataSet->RecordCount());
            std::iota(rows.begin(), rows.end(), 0);
            runNode(*master, rows, nullptr);
        }
        if (m_page->summary)
            emitBand(m_page->summary);
        if (!m_pageOpen)
            startPage();
        endPage();
    }

    // Splits each key's columns into the slices that fit across the printable width; the last slice
    // also leaves room for the objects right of the group when it can. Returns how many times the
    // page prints.
    int sliceColumns()
    {
        m_columnSlices.clear();
        const PageSetup& setup = *m_page->setup;
        const double printable = setup.paperSizeMm().width() - setup.marginLeft - setup.marginRight;
        QHash<QString, double> tails;
        for (const auto& cb : m_page->bands)
            if (cb->columns)
                tails[cb->columns->key] = std::max(tails.value(cb->columns->key), cb->columns->tail);
        int slices = 1;
        for (const auto& cb : m_page->bands) {
            if (!cb->columns || m_columnSlices.contains(cb->columns->key))
                continue;
            const ColumnGroup& g = *cb->columns->group;
            const double room = printable - g.x;
            if (g.width > room + kPlaceSlack)
                throw PrepareError{QStringLiteral("Kolumna grupy kolumn nie mieści się na szerokości wydruku") + where(*cb->band)};
            const int perSheet = std::max(1, int((room + kPlaceSlack) / g.width));
            int n = 0;
            try {
                n = cursor(g.dataSet).dataSet->RecordCount();
            } catch (const ExpressionError& e) {
                throw PrepareError{e.message + where(*cb->band)};
            }
            // Full sheets from the left; the last one takes as many as leave room for the objects
            // right of the group (at least one column: when not even one fits beside them, they
            // overrun the margin rather than stand alone).
            const double tail = tails.value(cb->columns->key);
            int lastSheet = perSheet;
            if (tail > 0 && g.width + tail <= room + kPlaceSlack)
                lastSheet = std::min(perSheet, int((room - tail + kPlaceSlack) / g.width));
            ColumnSlices cs;
            cs.bounds.push_back(0);
            while (n - cs.bounds.back() > lastSheet)
                cs.bounds.push_back(cs.bounds.back() + std::min(perSheet, n - cs.bounds.back() - 1));
            cs.bounds.push_back(n);
            slices = std::max(slices, cs.slices());
            m_columnSlices.insert(cb->columns->key, cs);
        }
        return slices;
    }

    QVector<int> detailRows(DataNode& detail, DataNode& master, int masterRow)
    {
        Cursor& dc = cursor(detail.dataSet);
        Cursor& mc = cursor(master.dataSet);
        if (!detail.masterFields.isEmpty()) {
            auto key = [](db::DataSet* ds, int row, const std::vector<int>& fields) {
                QString k;
                for (int f : fields)
                    text::appendKeyPart(k, ds->valueAt(row, f).toString());
                return k;
            };
            auto indexes = [&](Cursor& c, const QStringList& names) {
                std::vector<int> out;
                for (const QString& n : names) {
                    const int i = c.dataSet->fieldIndex(n.trimmed());
                    if (i < 0)
                        throw PrepareError{QStringLiteral("Nieznane pole łącza %1").arg(n) + where(*detail.band->band)};
                    out.push_back(i);
                }
                return out;
            };
            const std::vector<int> mf = indexes(mc, detail.masterFields), df = indexes(dc, detail.detailFields);
            if (!detail.indexed) {
                for (int r = 0; r < dc.dataSet->RecordCount(); ++r)
                    detail.linkIndex[key(dc.dataSet, r, df)].append(r);
                detail.indexed = true;
            }
            return detail.linkIndex.value(key(mc.dataSet, masterRow, mf));
        }
        // A master linked by the program re-selects its detail when it scrolls. A detail re-selected
        // for its own master's new record stands on its first record without having scrolled, so
        // what the program hangs on it (a sub-detail) may still follow its previous record: a
        // detail is scrolled onto its record even when it stands there.
        if (dc.dataSet->MasterSource() == mc.dataSet || master.master)
            mc.dataSet->SetRecNo(masterRow + 1);
        QVector<int> rows(dc.dataSet->RecordCount());
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }

    QString evaluateKey(const Expression& e, const Band& band)
    {
        try {
            return displayText(e.evaluate(*this));
        } catch (const ExpressionError& err) {
            throw PrepareError{err.message + where(band)};
        }
    }

    void runNode(DataNode& n, const QVector<int>& rows, DataNode* master)
    {
        Q_UNUSED(master);
        Cursor& c = cursor(n.dataSet);
        // The data set stands on each record while it prints (below its masters, which stand too).
        m_standing.push_back(&c);
        struct Unstand {
            std::vector<Cursor*>& standing;
            ~Unstand() { standing.pop_back(); }
        } unstand{m_standing};
        const int levels = int(n.headers.size());
        std::vector<QStringList> keys(static_cast<size_t>(levels));
        for (int l = 0; l < levels; ++l) {
            CompiledBand* def = n.headers[size_t(l)] ? n.headers[size_t(l)] : n.footers[size_t(l)];
            for (int r : rows) {
                c.row = r;
                keys[size_t(l)].append(evaluateKey(def->condition, *def->band));
            }
        }
        auto firstChange = [&](int a, int b) {
            for (int l = 0; l < levels; ++l)
                if (keys[size_t(l)][a] != keys[size_t(l)][b])
                    return l;
            return levels;
        };
        const int savedLine = m_lineNo;
        for (int i = 0; i < rows.size(); ++i) {
            c.row = rows[i];
            showPrintedRecords();
            const int opening = i == 0 ? 0 : firstChange(i - 1, i);
            keepWithFirstRecord(n, opening, i + 1);
            for (int l = opening; l < levels; ++l)
                if (n.headers[size_t(l)])
                    emitBand(n.headers[size_t(l)]);
            m_lineNo = i + 1;
            emitBand(n.band, &n);
            for (const auto& d : n.details) {
                runNode(*d, detailRows(*d, n, rows[i]), &n);
                c.row = rows[i];
                showPrintedRecords();
            }
            m_lineNo = i + 1;
            const int closing = i + 1 == rows.size() ? 0 : firstChange(i, i + 1);
            for (int l = levels - 1; l >= closing; --l)
                if (n.footers[size_t(l)])
                    emitBand(n.footers[size_t(l)]);
        }
        for (CompiledBand* f : n.dataFooters)
            emitBand(f);
        m_lineNo = savedLine;
        c.row = -1;
    }

    // Group headers do not stay alone at the foot of a sheet: they move with their first record,
    // measured as they will print (stretched, or hidden by printIf).
    void keepWithFirstRecord(DataNode& n, int opening, int lineNo)
    {
        if (!m_pageOpen || m_needNewPage || !nextSheetHasMoreRoom())
            return;
        double height = 0;
        for (size_t l = size_t(opening); l < n.headers.size(); ++l)
            if (n.headers[l])
                if (std::optional<Laid> header = layout(n.headers[l]))
                    height += header->height;
        if (height == 0)
            return;
        const int savedLine = m_lineNo;
        m_lineNo = lineNo;
        const std::optional<Laid> record = layout(n.band, &n);
        dropShares();
        m_lineNo = savedLine;
        // A hidden first record: the next one of the band most likely follows.
        height += record ? record->height : n.band->band->height;
        if (!fitsHere(height))
            m_needNewPage = true;
    }

    bool fitsHere(double height) const { return m_y + height <= m_bottom + kPlaceSlack; }
    // The room of a sheet below its page header (the first sheet's title is not repeated).
    double sheetRoom() const { return m_bottom - m_page->setup->marginTop - m_headerHeight; }
    bool nextSheetHasMoreRoom() const { return m_bottom - m_y < sheetRoom() - kPlaceSlack; }

    void refuseUnfitting(const CompiledBand* cb) const
    {
        throw PrepareError{QStringLiteral("Pasmo nie mieści się na arkuszu: jest wyższe niż obszar wydruku między "
                                          "marginesami, nagłówkiem i stopką strony") + where(*cb->band)};
    }

    void startPage()
    {
        const QSizeF size = m_page->setup->paperSizeMm();
        m_out.pages().push_back(PreparedPage{size, {}});
        ++m_pageNo;
        m_pageOpen = true;
        m_y = m_page->setup->marginTop;
        m_bottom = size.height() - m_page->setup->marginBottom;
        if (m_page->footer)
            m_bottom -= m_page->footer->band->height;
        if (m_y > m_bottom + kPlaceSlack) {
            if (m_page->footer)
                refuseUnfitting(m_page->footer);
            const PageSetup& s = *m_page->setup;
            throw PrepareError{QStringLiteral("Marginesy strony „%1” nie zostawiają miejsca na wydruk (wiersz %2, kolumna %3 szablonu)")
                                   .arg(s.name).arg(s.line).arg(s.column)};
        }
        // The title opens the first sheet of its page, above the page header. Neither is split: each
        // must leave room on its sheet.
        if (m_titlePending) {
            m_titlePending = false;
            place(m_page->title, nullptr, false);
            if (m_y > m_bottom + kPlaceSlack)
                refuseUnfitting(m_page->title);
        }
        const double headerTop = m_y;
        if (m_page->header) {
            place(m_page->header, nullptr, false);
            if (m_y > m_bottom + kPlaceSlack)
                refuseUnfitting(m_page->header);
        }
        m_headerHeight = m_y - headerTop;
    }

    void endPage()
    {
        if (!m_pageOpen)
            return;
        if (m_page->footer) {
            std::optional<Laid> laid = layout(m_page->footer);
            if (laid) {
                const PageSetup& s = *m_page->setup;
                const double top = s.paperSizeMm().height() - s.marginBottom - laid->height;
                put(*laid, top, false);
            }
            reset(m_page->footer);
        }
        m_pageOpen = false;
    }

    struct Laid {
        double height = 0;
        std::vector<Primitive> items;
        std::vector<const ReportObject*> sources;
    };

    // A data band's record is laid out with its shares of the totals taken (see aggregate()).
    std::optional<Laid> layout(CompiledBand* cb, DataNode* record = nullptr)
    {
        const Band& band = *cb->band;
        try {
            if (!cb->printIf.isEmpty() && !isTrue(cb->printIf.evaluate(*this)))
                return std::nullopt;
            if (record)
                takeShares(cb, *record);
            Laid laid;
            laid.height = band.height;
            std::vector<size_t> stretched;
            // This slice's columns of the group, and whether it is the group's last slice.
            int first = 0, end = 0;
            bool lastSlice = true;
            if (cb->columns) {
                const ColumnSlices& cs = m_columnSlices[cb->columns->key];
                if (m_slice < cs.slices()) {
                    first = cs.bounds[size_t(m_slice)];
                    end = cs.bounds[size_t(m_slice) + 1];
                }
                lastSlice = m_slice == cs.slices() - 1;
            }
            // Room for every object the band lays, so that none is moved while the band grows.
            const size_t copies = cb->columns ? cb->columns->objects.size() * size_t(std::max(end - first, 0)) : 0;
            laid.items.reserve(cb->objects.size() + copies);
            laid.sources.reserve(cb->objects.size() + copies);
            for (size_t i = 0; i < cb->objects.size(); ++i) {
                double dx = 0;
                if (cb->columns && cb->rightOfColumns[i]) {
                    if (!lastSlice)
                        continue;
                    // With no columns the objects keep the place of the group's one written column.
                    dx = std::max(end - first, 1) * cb->columns->group->width - cb->columns->group->width;
                }
                layObject(cb->objects[i], dx, laid, stretched);
            }
            if (cb->columns && end > first)
                layColumns(*cb->columns, first, end, laid, stretched);
            // Stretching cells of a row keep their bottom edges together, so ruled tables stay closed.
            const double growth = laid.height - band.height;
            if (growth > 0)
                for (size_t i : stretched) {
                    const double wanted = laid.sources[i]->rect.height() + growth;
                    if (laid.items[i].rect.height() < wanted)
                        laid.items[i].rect.setHeight(wanted);
                }
            return laid;
        } catch (const ExpressionError& e) {
            throw PrepareError{e.message + where(band)};
        }
    }

    // Each copy of the group is evaluated with its record current, as the program reads it.
    void layColumns(const CompiledColumns& cc, int first, int end, Laid& laid, std::vector<size_t>& stretched)
    {
        const ColumnGroup& g = *cc.group;
        Cursor& c = cursor(g.dataSet);
        const int savedRow = c.row;
        const int savedRecNo = c.dataSet->RecNo();
        m_standing.push_back(&c);
        try {
            for (int r = first; r < end; ++r) {
                c.row = r;
                showPrintedRecords();
                const double dx = g.x + (r - first) * g.width;
                for (const CompiledObject& co : cc.objects)
                    layObject(co, dx, laid, stretched);
            }
        } catch (...) {
            m_standing.pop_back();
            c.row = savedRow;
            throw;
        }
        m_standing.pop_back();
        c.row = savedRow;
        if (savedRow >= 0)
            showPrintedRecords();
        else if (c.dataSet->Active() && c.dataSet->RecNo() != savedRecNo)
            c.dataSet->SetRecNo(savedRecNo);
    }

    // One object, shifted right by dx mm.
    void layObject(const CompiledObject& co, double dx, Laid& laid, std::vector<size_t>& stretched)
    {
        const ReportObject& o = *co.object;
        if (!co.printIf.isEmpty() && !isTrue(co.printIf.evaluate(*this)))
            return;
        Primitive p;
        p.kind = o.kind;
        p.source = co.place;
        p.rect = o.rect.translated(dx, 0);
        p.frame = o.frame;
        p.frameWidth = o.frameWidth;
        p.color = o.color;
        p.fill = o.fill;
        if (o.kind == ObjectKind::Picture)
            p.picture = o.picture;
        if (o.kind == ObjectKind::Text) {
            QString text;
            for (const TextSegment& s : co.segments)
                text += s.expression.isEmpty() ? s.literal : displayText(s.expression.evaluate(*this), o.format);
            p.font = o.font;
            p.align = o.align;
            p.valign = o.valign;
            p.lineHeight = co.lineHeight;
            const double room = o.rect.width() - 2 * kTextPadding;
            bool wrap = o.wordWrap, breakWords = true;
            if (o.shrink && !text.isEmpty()) {
                // A text too wide (or too tall, when it does not stretch) gets the largest smaller
                // font that holds it. One that not even the least size holds is broken at its blanks,
                // in the largest size at which each of its words fits, and never within a word unless
                // it wraps (the export filters read the lines joined again).
                const double height = o.stretch ? 0 : o.rect.height();
                std::optional<double> size = TextLayout::shrunkSize(o.font, text, room, o.wordWrap, height);
                if (!size) {
                    breakWords = o.wordWrap;
                    wrap = true;
                    size = TextLayout::shrunkSize(o.font, text, room, true, height);
                    if (!size)
                        size = TextLayout::shrunkSize(o.font, text, room, true, 0);
                }
                p.font.size = size ? *size : std::min(o.font.size, kLeastShrunkSize);
                if (p.font.size != o.font.size)
                    p.lineHeight = TextLayout::lineHeight(p.font);
            }
            // An empty text (an amount cell's zero) is one empty line in any box: nothing to measure.
            qsizetype lineCount = 1;
            if (!text.isEmpty()) {
                const QStringList lines = TextLayout::lines(p.font, text, room, wrap, breakWords);
                p.text = lines.size() == 1 && !lines.front().isEmpty() ? lines.front() : lines.join(QLatin1Char('\n'));
                lineCount = lines.size();
            }
            if (o.stretch) {
                const double needed = lineCount * p.lineHeight;
                if (needed > p.rect.height())
                    p.rect.setHeight(needed);
                laid.height = std::max(laid.height, p.rect.bottom());
                stretched.push_back(laid.items.size());
            }
        }
        laid.items.push_back(std::move(p));
        laid.sources.push_back(&o);
    }

    void put(Laid& laid, double top, bool data)
    {
        const double left = m_page->setup->marginLeft;
        const int line = ++m_bandLine;
        PreparedPage& page = m_out.pages().back();
        if (page.items.capacity() - page.items.size() < laid.items.size())
            page.items.reserve(std::max<size_t>(page.items.size() * 2, 256));
        for (Primitive& p : laid.items) {
            p.rect.translate(left, top);
            p.bandLine = line;
            p.dataLine = data;
            page.items.push_back(std::move(p));
        }
    }

    // The record's value for every total it feeds, read once its band is known to print it.
    void takeShares(CompiledBand* cb, DataNode& record)
    {
        m_shares.clear();
        for (int slot : m_sumsOf.value(&record)) {
            const Accumulator& a = m_accumulators[size_t(slot)];
            m_shares.push_back({slot, toNumber(evaluateNode(*a.node->args.front(), *this))});
        }
        m_sharing = cb;
    }
    void countShares()
    {
        for (const RecordShare& share : m_shares)
            m_accumulators[size_t(share.slot)].value += share.value;
        dropShares();
    }
    void dropShares()
    {
        m_shares.clear();
        m_sharing = nullptr;
    }

    // `node`: the data band's node when cb prints one of its records.
    void place(CompiledBand* cb, DataNode* node, bool breakable)
    {
        std::optional<Laid> laid = layout(cb, node);
        // A band that does not fit moves whole to the next sheet, unless no sheet could hold it.
        if (laid && breakable && !fitsHere(laid->height) && laid->height <= sheetRoom() + kPlaceSlack) {
            endPage();
            startPage();
            // Values that depend on the page (PAGE#) follow the band to its new page.
            laid = layout(cb, node);
        }
        if (!laid) {
            if (node)
                dropShares();
            // A footer hidden by printIf still closes its group: its totals start again.
            reset(cb);
            return;
        }
        // A record counts on the sheet where it starts (that sheet's footer, the next one's header).
        if (node)
            countShares();
        if (breakable) {
            putAcrossSheets(std::move(*laid), cb, node != nullptr);
        } else {
            put(*laid, m_y, node != nullptr);
            m_y += laid->height;
        }
        reset(cb);
    }

    // A band taller than the room left is cut at the sheet's foot and goes on at the top of the next
    // sheets; a cut that would leave only slivers of frames here starts on the next sheet instead.
    void putAcrossSheets(Laid laid, const CompiledBand* cb, bool data)
    {
        while (!fitsHere(laid.height)) {
            const bool fullSheet = !nextSheetHasMoreRoom();
            const double room = m_bottom - m_y;
            BandPieces pieces = splitBand(laid.items, laid.height, room);
            if (!fullSheet && !pieces.upperHasContent) {
                endPage();
                startPage();
                continue;
            }
            // A line of text or a picture higher than a whole sheet can neither move nor be cut.
            if (fullSheet && pieces.lowerHeight > laid.height - kLeastCut)
                refuseUnfitting(cb);
            Laid upper{room, std::move(pieces.upper), {}};
            put(upper, m_y, data);
            endPage();
            startPage();
            laid.items = std::move(pieces.lower);
            laid.height = pieces.lowerHeight;
        }
        put(laid, m_y, data);
        m_y += laid.height;
    }

    void reset(CompiledBand* cb)
    {
        const BandKind kind = cb->band->kind;
        if (kind != BandKind::GroupFooter && kind != BandKind::PageFooter)
            return;
        for (Accumulator& a : m_accumulators)
            if (a.owner == cb)
                a.value = 0;
    }

    void emitBand(CompiledBand* cb, DataNode* node = nullptr)
    {
        if (!m_pageOpen || m_needNewPage) {
            endPage();
            startPage();
            m_needNewPage = false;
        }
        place(cb, node, true);
        if (cb->band->newPageAfter)
            m_needNewPage = true;
    }

    // The program's variables, functions and filters read the current record of a data set
    // (R4vsR1only, a detail filtered by its master's record): each data set a band or a group of
    // columns is printing stands on the record being printed, masters first, so that a detail the
    // program links to its master is moved after it.
    void showPrintedRecords()
    {
        for (Cursor* c : m_standing)
            if (c->row >= 0 && c->dataSet->Active() && c->dataSet->RecNo() != c->row + 1)
                c->dataSet->SetRecNo(c->row + 1);
    }

    // The program's positions of the data bands' data sets, taken before any of them moves, masters
    // before their details (the order they are put back in).
    void notePositions()
    {
        std::function<void(DataNode&)> note = [&](DataNode& n) {
            try {
                cursor(n.dataSet);
            } catch (const ExpressionError& e) {
                throw PrepareError{e.message + where(*n.band->band)};
            }
            for (const auto& d : n.details)
                note(*d);
        };
        for (const auto& page : m_pages)
            for (const auto& master : page->masters)
                note(*master);
    }

    // Moving a master re-selects or re-filters its details: the positions are put back until they
    // all hold (a chain of links needs one round per level). The first round scrolls every data set
    // onto its record even where it already stands: a detail re-selected by its master's move stands
    // on its first record without having scrolled, and what the program hangs on it would still
    // follow the record printed last.
    void restorePositions()
    {
        for (int round = 0; round <= m_positions.size(); ++round) {
            bool moved = false;
            for (const auto& [ds, recNo] : std::as_const(m_positions))
                if (ds && ds->Active() && recNo > 0 && recNo <= ds->RecordCount() && (round == 0 || ds->RecNo() != recNo)) {
                    ds->SetRecNo(recNo);
                    moved = true;
                }
            if (!moved)
                break;
        }
    }

    Report& m_report;
    std::vector<std::unique_ptr<CompiledPage>> m_pages;
    std::vector<const ExprNode*> m_allExpressions;
    QHash<QString, CompiledBand*> m_bandByName;
    QHash<CompiledBand*, DataNode*> m_nodeByBand;
    QHash<CompiledBand*, DataNode*> m_footerOwner;
    std::vector<Accumulator> m_accumulators;
    QHash<DataNode*, QVector<int>> m_sumsOf;
    QHash<QString, std::shared_ptr<Cursor>> m_cursors;   // stable references
    QHash<QString, Cursor*> m_cursorsAsWritten;          // the same by the names as the template spells them
    QHash<const ExprNode*, BoundField> m_boundFields;    // the fields the template's nodes name
    std::vector<Cursor*> m_standing;                     // printing records, outermost first
    QHash<QString, ColumnSlices> m_columnSlices;         // of the page being printed, by group key
    int m_slice = 0;                                     // which slice of its columns the page prints
    QVector<QPair<db::DataSet*, int>> m_positions;

    PreparedReport m_out;
    CompiledPage* m_page = nullptr;
    bool m_pageOpen = false;
    bool m_needNewPage = false;
    bool m_titlePending = false;
    double m_y = 0, m_bottom = 0;
    double m_headerHeight = 0;               // of the last page header printed
    std::vector<RecordShare> m_shares;       // of the record being placed
    const CompiledBand* m_sharing = nullptr; // its band: that band's own totals already include it
    int m_pageNo = 0;
    int m_totalPages = 0;
    int m_lineNo = 0;
    int m_bandLine = 0;
};

} // namespace

PreparedReport prepareReport(Report& report)
{
    Engine engine(report);
    return engine.run();
}

} // namespace report
