// What the guided plan's profile chart draws, in points of a W × H surface (y down): axes,
// labels, the dashed ceiling, the profile coloured by gas slot, switch, stop and shortage marks,
// and the spoken summary. Pure, so it is tested and measured without a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {
struct PlanInput;
struct PlanResult;
} // namespace ostrakel

namespace trevanor::ProvProfileGeometry {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// Colour of a mark: a gas slot (position in the gas order), or one of the fixed ones.
enum class Ink { slot, accent, primary, secondary, shortage };

struct Line {
    Point a;
    Point b;
    Ink ink = Ink::slot;
    std::int64_t slot = 0;
};
struct Dot {
    Point centre;
    double diameter = 0;
    Ink ink = Ink::primary;
    std::int64_t slot = 0;
};
struct Label {
    Point at;
    std::string text;
    Ink ink = Ink::primary;
    bool bold = false;
    bool trailing = false; ///< `at` is the middle of the text's trailing edge, else its centre
};

/// The width and height a label's text takes on the surface.
struct TextSize {
    double width = 0;
    double height = 0;
};
/// Measures `text`, bold or not.
using Measure = std::function<TextSize(const std::string& text, bool bold)>;

struct ShortMark {
    double t = 0;
    double d = 0;
    std::string label;
};

struct Scene {
    double maxT = 1;
    double maxD = 1;
    std::vector<std::int64_t> order; ///< cylinders in the order of first use
    std::vector<Point> axes;
    std::vector<Point> ceiling; ///< dashed
    std::vector<Line> profile;
    std::vector<Dot> dots;
    std::vector<Label> labels;
};

/// The scene of `result` on a `width` × `height` surface; `input` turns shortfalls into volumes.
/// A shortage label is centred on its `at` in a place clear of the profile line, found with
/// `measure` (absent: a rough width of the text).
Scene scene(const ostrakel::PlanResult& result, const ostrakel::PlanInput* input, double width,
            double height, const Measure& measure = {});
/// Position of `cylinder` in `order`; none for a cylinder no step uses.
std::optional<std::int64_t> slotOf(std::int64_t cylinder, const std::vector<std::int64_t>& order);
/// One mark per insufficient gas, at the last step that breathes it, else the profile's end.
std::vector<ShortMark> shortMarks(const ostrakel::PlanResult& result,
                                  const ostrakel::PlanInput* input);
/// The name without its first word; a name of fewer than two words unchanged.
std::string shortGas(const std::string& name);
/// A gas as the chart names it: the loop as the stops table names it (diluent and setpoint),
/// an open-circuit gas by `shortGas`.
std::string chartGas(const std::string& gasName, bool loop);
/// Run time (as the chart's label reads it for the plan of `input`) · maximum depth
/// [· n switches].
std::string ariaValue(const ostrakel::PlanResult& result, const ostrakel::PlanInput* input);
/// The legend text of one cylinder: the short gas name of its first bottom row, else of its
/// first row, else "–".
std::string legendGasName(const ostrakel::PlanResult& result, std::int64_t cylinder);

} // namespace trevanor::ProvProfileGeometry
