// The mark on everything that leaves the program from a cave plan that fails: the first line of
// share texts, a banner across the top of drawings, and a banner on every page of a PDF.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PrintFailMark {

/// The gas verdict of a cave dive's time track.
enum class TrackGas { notApplicable, outOfGas, belowReserve, ok };
/// The level of the cave verdict shown for a track.
enum class VerdictLevel { green, yellow, red, unknown };

/// What the decision reads of a cave calculation, filled by the cave engine.
struct Outcome {
    bool hasError = false; ///< the calculation failed
    /// The track's gas verdict; absent when no track can be built (no run, say).
    std::optional<TrackGas> trackGas{};
    /// The level of the shown verdict; asked only when the gas verdict does not decide.
    std::function<VerdictLevel()> shownLevel{};
};

/// "PRINT_FAIL_MARK" of the platform wording in the current interface language.
std::string text();

/// An error fails; no track passes; running out of gas or below the reserve fails; otherwise
/// a red shown verdict fails.
bool fails(const Outcome& outcome);

/// The mark, a line feed and the text when the plan fails and the text does not already begin
/// with the mark; else the text unchanged.
std::string shareText(std::string_view text, bool fails);

/// Every drawing stamped with `mark` when `fails`: its items shrunk into the area below a band
/// at the top, centred across the width, and a framed bold line of the mark in the band, in the
/// style `danger`. Unchanged when not `fails`.
std::vector<VizuDraw::Drawing> drawings(std::vector<VizuDraw::Drawing> drawings, bool fails);
VizuDraw::Drawing stampedDrawing(VizuDraw::Drawing drawing, std::string_view mark);

/// The font size and set width of the mark on a page `pageWidth` points wide.
struct Fit {
    double size = 0;   ///< points
    double width = 0;  ///< typographic width of the set line, points
    double margin = 0; ///< points
};
Fit fitted(double pageWidth, std::string_view mark);

/// The PDF with every page's content shrunk towards its bottom edge and a white banner framed
/// in mark red carrying `mark` across its top. Pages that cannot be read are left out. Nothing
/// when the bytes are not a PDF, it has no pages, or the output cannot be made.
std::optional<std::string> stamped(std::string_view pdf, std::string_view mark);

} // namespace ostrakel::PrintFailMark
