#pragma once
// Cutting a laid-out band that is taller than the room on a sheet: what stays above the cut and
// what goes on at the top of the next sheet.

#include "PreparedReport.h"

#include <vector>

namespace report {

struct BandPieces {
    std::vector<Primitive> upper;   // in the band's coordinates, ending at the cut
    std::vector<Primitive> lower;   // from the top of the continuation
    double lowerHeight = 0;
    bool upperHasContent = false;   // a whole object or a line of text stands above the cut, not only cut frames
};

// Items are in the band's coordinates (mm from its top left corner); the band is `height` high and is
// cut `at` mm from its top. Texts keep whole lines: the lines that do not fit above the cut continue
// from the top of the lower piece. Frames and fills are cut and closed where the object had that
// side; lines are cut where they cross. Pictures cannot be cut: the cut moves up to the top of a
// picture it would cross, so the picture goes whole to the next sheet.
BandPieces splitBand(std::vector<Primitive> items, double height, double at);

} // namespace report
