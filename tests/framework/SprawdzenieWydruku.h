#pragma once
// Checks a printed page against the words pdftotext reads from its PDF: every word lies within the
// text object that printed it (found by its position and its text), no two words overlap, and every
// word of every object was printed. Each fault names the sheet, the band and the object or the word.

#include "TekstPdf.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/Template.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace szablonytest {

constexpr double kPunktowNaMm = 72.0 / 25.4;
// How far a word may reach past its object's box, and two words into each other (points): the
// rounding of the PDF's coordinates, well below any visible overprint.
constexpr double kTolerancja = 0.25;

struct Obiekt {
    QRectF ramka;          // points
    QStringList slowa;     // still to be found on the page
    QString opis;
    const report::Primitive* p = nullptr;
};

inline QString Skrot(QString s)
{
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.size() > 40 ? s.left(37) + QStringLiteral("...") : s;
}

inline QString OpisObiektu(const report::Template& t, const report::Primitive& p)
{
    const report::TemplatePlace& z = p.source;
    if (z.page < 0 || z.page >= t.pageCount())
        return QStringLiteral("obiekt spoza szablonu");
    const report::PageSetup& strona = t.pages()[size_t(z.page)];
    if (z.band < 0 || size_t(z.band) >= strona.bands.size())
        return QStringLiteral("strona %1").arg(strona.name);
    const report::Band& pasmo = strona.bands[size_t(z.band)];
    const report::ReportObject* o = nullptr;
    if (size_t(z.object) < pasmo.objects.size())
        o = &pasmo.objects[size_t(z.object)];
    else if (pasmo.columns && size_t(z.object) - pasmo.objects.size() < pasmo.columns->objects.size())
        o = &pasmo.columns->objects[size_t(z.object) - pasmo.objects.size()];
    return QStringLiteral("pasmo %1, obiekt %2 (wiersz %3 szablonu, x=%4 mm, szerokość %5 mm)")
        .arg(pasmo.name, o ? Skrot(o->text) : QStringLiteral("?"))
        .arg(o ? o->line : 0)
        .arg(o ? o->rect.x() : 0)
        .arg(o ? o->rect.width() : 0);
}

inline double Odleglosc(const QRectF& r, const QPointF& p)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// The faults of one page: words outside their objects, words over each other, words missing.
inline QStringList SprawdzStrone(const report::Template& t, const report::PreparedPage& strona, const testpdf::StronaPdf& pdf, int nr)
{
    QStringList bledy;
    const QString gdzie = QStringLiteral("arkusz %1: ").arg(nr);
    std::vector<Obiekt> obiekty;
    QHash<QString, std::vector<size_t>> wgSlowa;
    for (const report::Primitive& p : strona.items) {
        if (p.kind != report::ObjectKind::Text || p.text.trimmed().isEmpty())
            continue;
        const QRectF r = p.rect.normalized();
        Obiekt o{QRectF(r.x() * kPunktowNaMm, r.y() * kPunktowNaMm, r.width() * kPunktowNaMm, r.height() * kPunktowNaMm),
                 p.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts), {}, &p};
        for (const QString& s : o.slowa)
            wgSlowa[s].push_back(obiekty.size());
        obiekty.push_back(std::move(o));
    }
    for (const testpdf::SlowoPdf& s : pdf.slowa) {
        // The word belongs to the nearest object that printed it and has not had it yet.
        size_t najblizszy = obiekty.size();
        double odleglosc = 0;
        for (size_t i : wgSlowa.value(s.tekst)) {
            if (!obiekty[i].slowa.contains(s.tekst))
                continue;
            const double d = Odleglosc(obiekty[i].ramka, s.ramka.center());
            if (najblizszy == obiekty.size() || d < odleglosc) {
                najblizszy = i;
                odleglosc = d;
            }
        }
        if (najblizszy == obiekty.size()) {
            bledy << gdzie + QStringLiteral("słowo „%1” (x=%2 pt, y=%3 pt) nie pochodzi z żadnego obiektu: wartości zlały się lub zachodzą na siebie")
                                 .arg(s.tekst).arg(s.ramka.x(), 0, 'f', 1).arg(s.ramka.y(), 0, 'f', 1);
            continue;
        }
        Obiekt& o = obiekty[najblizszy];
        o.slowa.removeOne(s.tekst);
        if (!o.ramka.adjusted(-kTolerancja, -kTolerancja, kTolerancja, kTolerancja).contains(s.ramka))
            bledy << gdzie + QStringLiteral("słowo „%1” wychodzi poza swój obiekt o %2 pt: %3")
                                 .arg(s.tekst)
                                 .arg(std::max({o.ramka.left() - s.ramka.left(), s.ramka.right() - o.ramka.right(),
                                                o.ramka.top() - s.ramka.top(), s.ramka.bottom() - o.ramka.bottom()}),
                                      0, 'f', 2)
                                 .arg(OpisObiektu(t, *o.p));
    }
    for (const Obiekt& o : obiekty)
        if (!o.slowa.isEmpty())
            bledy << gdzie + QStringLiteral("brak słów „%1” wartości „%2”: %3").arg(o.slowa.join(QLatin1Char(' ')), Skrot(o.p->text),
                                                                                    OpisObiektu(t, *o.p));
    // No two words over each other (sorted by their left edges, each compared with those that start before it ends).
    std::vector<const testpdf::SlowoPdf*> wgX;
    for (const testpdf::SlowoPdf& s : pdf.slowa)
        wgX.push_back(&s);
    std::sort(wgX.begin(), wgX.end(), [](auto* a, auto* b) { return a->ramka.left() < b->ramka.left(); });
    for (size_t i = 0; i < wgX.size(); ++i)
        for (size_t j = i + 1; j < wgX.size() && wgX[j]->ramka.left() < wgX[i]->ramka.right() - kTolerancja; ++j) {
            const QRectF wspolna = wgX[i]->ramka.intersected(wgX[j]->ramka);
            if (wspolna.width() > kTolerancja && wspolna.height() > kTolerancja)
                bledy << gdzie + QStringLiteral("słowa „%1” i „%2” zachodzą na siebie (x=%3 pt, y=%4 pt)")
                                     .arg(wgX[i]->tekst, wgX[j]->tekst)
                                     .arg(wspolna.x(), 0, 'f', 1)
                                     .arg(wspolna.y(), 0, 'f', 1);
        }
    return bledy;
}

// The fixture of one template: its data sets filled, its variables and functions answered.

} // namespace szablonytest
