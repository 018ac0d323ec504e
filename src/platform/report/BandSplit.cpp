#include "BandSplit.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kCutSlack = 1e-6;

// A line's rectangle runs from its first point to its second: either may be the lower one.
double topEdge(const Primitive& p) { return std::min(p.rect.top(), p.rect.bottom()); }
double bottomEdge(const Primitive& p) { return std::max(p.rect.top(), p.rect.bottom()); }

void cutLine(const Primitive& p, double at, BandPieces& out)
{
    QPointF high = p.rect.topLeft(), low = p.rect.bottomRight();
    if (high.y() > low.y())
        std::swap(high, low);
    const double x = high.x() + (low.x() - high.x()) * (at - high.y()) / (low.y() - high.y());
    Primitive upper = p, lower = p;
    upper.rect = QRectF(high, QPointF(x, at));
    lower.rect = QRectF(QPointF(x, 0), QPointF(low.x(), low.y() - at));
    out.upper.push_back(std::move(upper));
    out.lower.push_back(std::move(lower));
}

// Frames keep their sides on both pieces: the cut edge is closed where the object had that side.
// Returns the height the lower piece needs for the text's remaining lines.
double cutBox(const Primitive& p, double at, BandPieces& out)
{
    Primitive upper = p, lower = p;
    upper.rect.setBottom(at);
    lower.rect = QRectF(p.rect.left(), 0, p.rect.width(), p.rect.bottom() - at);
    double needed = 0;
    if (p.kind == ObjectKind::Text && !p.text.isEmpty()) {
        const QStringList lines = p.text.split(QLatin1Char('\n'));
        const qsizetype fit = p.lineHeight > 0
            ? std::clamp<qsizetype>(qsizetype(std::floor((at - p.rect.top()) / p.lineHeight + 1e-9)), 0, lines.size())
            : lines.size();
        upper.text = lines.mid(0, fit).join(QLatin1Char('\n'));
        lower.text = lines.mid(fit).join(QLatin1Char('\n'));
        // The text flows on from the top of each piece.
        upper.valign = lower.valign = VAlign::Top;
        needed = double(lines.size() - fit) * p.lineHeight;
        if (lower.rect.height() < needed)
            lower.rect.setHeight(needed);
        out.upperHasContent = out.upperHasContent || fit > 0;
    }
    out.upper.push_back(std::move(upper));
    out.lower.push_back(std::move(lower));
    return needed;
}

} // namespace

BandPieces splitBand(std::vector<Primitive> items, double height, double at)
{
    for (const Primitive& p : items)
        if (p.kind == ObjectKind::Picture && topEdge(p) < at - kCutSlack && bottomEdge(p) > at + kCutSlack)
            at = topEdge(p);
    at = std::max(at, 0.0);
    BandPieces out;
    const double rest = height - at;
    out.lowerHeight = rest;
    std::vector<bool> reachesFoot;   // of the lower items: stood on the band's bottom edge
    for (Primitive& p : items) {
        const double top = topEdge(p), bottom = bottomEdge(p);
        if (bottom <= at + kCutSlack) {
            out.upper.push_back(std::move(p));
            out.upperHasContent = true;
            continue;
        }
        const bool onFoot = bottom >= height - kCutSlack;
        if (top >= at - kCutSlack) {
            p.rect.translate(0, -at);
            out.lower.push_back(std::move(p));
        } else if (p.kind == ObjectKind::Line) {
            cutLine(p, at, out);
        } else {
            out.lowerHeight = std::max(out.lowerHeight, cutBox(p, at, out));
        }
        reachesFoot.push_back(onFoot);   // each way leaves one lower item
    }
    // The cells of a ruled row grow with the one whose lines need more room, so the row stays closed.
    if (out.lowerHeight > rest + kCutSlack)
        for (size_t i = 0; i < out.lower.size(); ++i) {
            Primitive& p = out.lower[i];
            if (!reachesFoot[i] || p.kind == ObjectKind::Picture)
                continue;
            if (p.kind != ObjectKind::Line)
                p.rect.setBottom(out.lowerHeight);
            else if (p.rect.bottom() >= p.rect.top())
                p.rect.setBottom(out.lowerHeight);
            else
                p.rect.setTop(out.lowerHeight);
        }
    return out;
}

} // namespace report
