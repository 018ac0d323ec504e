#pragma once
// The model of a print template (pages, bands, objects) and its loader from our XML format.
// The format is described in README.md beside this file.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace report {

enum class BandKind { ReportTitle, PageHeader, MasterData, DetailData, SubDetailData, GroupHeader, GroupFooter, PageFooter,
                      ReportSummary };
enum class ObjectKind { Text, Line, Rectangle, Picture };
enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

// Sides of a frame, as flags.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 10;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// One object of a band; positions in millimetres from the band's top left corner.
struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect;                 // Line: from topLeft to bottomRight
    QString text;                // Text: literal parts and [expressions]
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = false;
    bool stretch = false;        // grows downwards to hold all its lines (and the band with it)
    bool shrink = false;         // a smaller font where the text's lines are wider than the object
    int frame = FrameNone;
    double frameWidth = 0.2;     // mm; also the width of lines and rectangles
    QColor color = Qt::black;    // text, frame and line colour
    QColor fill;                 // invalid: transparent
    QString format;              // number or date format applied to the values of the text's expressions
    QString printIf;             // condition; empty: always printed
    QImage picture;              // Picture: embedded or loaded from a file beside the template
    int line = 0;                // where it stands in the template's text, for error messages
    int column = 0;
};

// Objects repeated across a band, once per record of a data set (one column of amounts per
// paragraph): copy i stands at x + i * width, with that record current while it is evaluated.
struct ColumnGroup {
    QString dataSet;
    double x = 0;                        // mm from the band's left edge: the first copy's left edge
    double width = 10;                   // mm between the left edges of neighbouring copies
    std::vector<ReportObject> objects;   // positions relative to the copy's left edge
    int line = 0;
    int column = 0;
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 5;           // mm
    QString dataSet;             // MasterData, DetailData, SubDetailData: the registered data set's name
    QString masterFields;        // DetailData, SubDetailData: ";"-separated link to the band above's data set
    QString detailFields;        //   (empty: the data sets are linked by the program, or not at all)
    QString condition;           // GroupHeader, GroupFooter: expression whose change starts a new group
    QString printIf;
    bool stretch = false;
    bool newPageAfter = false;
    std::vector<ReportObject> objects;
    std::optional<ColumnGroup> columns;   // at most one group per band
    int line = 0;
    int column = 0;
};

struct PageSetup {
    QString name;
    QString paper = QStringLiteral("A4");   // A4 (A3 and A5 accepted)
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;   // mm
    bool visible = true;                    // the program may switch a page off before preparing
    std::vector<Band> bands;
    int line = 0;
    int column = 0;

    QSizeF paperSizeMm() const;             // oriented
};

// A load failure: the message and where in the text it stands (1-based; 0 when not known), and the
// name of the template's file when it was loaded from one.
struct TemplateError {
    QString message;
    int line = 0;
    int column = 0;
    QString file;
    bool isEmpty() const { return message.isEmpty(); }
    // "Szablon „qv_frSprD.frf”, wiersz 3, kolumna 7: …" ("Wiersz 3, kolumna 7: …" for a text).
    QString toString() const;
};

class Template {
public:
    // Both replace the whole template only on success; a failure leaves it empty and sets error().
    bool loadFromFile(const QString& path);
    bool loadFromText(const QString& text, const QString& baseFolder = QString());
    // Checks a text without loading it (the editor's syntax check).
    static TemplateError check(const QString& text);
    void clear();

    const TemplateError& error() const { return m_error; }
    const QString& fileName() const { return m_fileName; }
    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_pages.empty(); }

    QString title() const { return m_title; }
    // How the preview opens: 0 100 %, 1 page width, 2 whole page, 3 two pages.
    int initialZoom() const { return m_initialZoom; }
    void setInitialZoom(int zoom) { m_initialZoom = zoom; }

    std::vector<PageSetup>& pages() { return m_pages; }
    const std::vector<PageSetup>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    PageSetup* findPage(const QString& name);
    void setPageVisible(int index, bool visible);

    // Named objects the program looks for.
    bool hasObject(const QString& name) const;
    ReportObject* findObject(const QString& name);
    Band* findBand(const QString& name);

private:
    bool readFile(const QString& path);

    QString m_fileName;
    QString m_text;
    QString m_title;
    int m_initialZoom = 1;
    std::vector<PageSetup> m_pages;
    TemplateError m_error;
};

} // namespace report
