#pragma once
// A prepared report: pages of positioned primitives in millimetres, as every renderer and export
// filter receives them. Saved and opened again in our own file format.

#include "Template.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace report {

// The template object a primitive was printed from: the page, the band within it and the object
// within the band (the objects of the band's group of columns are numbered after its own); -1 where
// not known (a printout opened from a file). For messages about a printout, never saved.
struct TemplatePlace {
    int page = -1;
    int band = -1;
    int object = -1;
};

struct Primitive {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;                 // mm from the page's top left corner; Line: from topLeft to bottomRight
    QString text;                // Text: the final lines, broken where they wrap
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    double lineHeight = 0;       // mm between the baselines of the text's lines
    int frame = FrameNone;
    double frameWidth = 0.2;
    QColor color = Qt::black;
    QColor fill;
    QImage picture;
    int bandLine = -1;           // the printed band it belongs to, numbered through the report (export filters)
    bool dataLine = false;       // printed by a data band
    TemplatePlace source;
};

struct PreparedPage {
    QSizeF size{210, 297};       // mm
    std::vector<Primitive> items;
};

// Where a searched text was found.
struct FoundText {
    int page = -1;
    int item = -1;
    bool isValid() const { return page >= 0; }
};

class PreparedReport {
public:
    int pageCount() const { return int(m_pages.size()); }
    const PreparedPage& page(int index) const { return m_pages.at(size_t(index)); }
    std::vector<PreparedPage>& pages() { return m_pages; }
    const std::vector<PreparedPage>& pages() const { return m_pages; }
    bool isEmpty() const { return m_pages.empty(); }
    void clear() { m_pages.clear(); }

    // The first text primitive containing the text (case-insensitive) after the given position;
    // pass an invalid position to start at the first page.
    FoundText find(const QString& text, const FoundText& after = FoundText()) const;

    // Our own file format of a saved printout.
    bool save(const QString& path, QString* error = nullptr) const;
    bool load(const QString& path, QString* error = nullptr);

private:
    std::vector<PreparedPage> m_pages;
};

} // namespace report
