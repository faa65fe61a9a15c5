// The vector drawing records of caves and slates: items of five kinds with named styles, in
// millimetres on paper, y growing downwards.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel::VizuDraw {

enum class Kind { line, polyline, circle, rect, text };
enum class Anchor { start, middle, end };
enum class Style {
    ink,
    muted,
    grid,
    route,
    routeOut,
    turn,
    stage,
    jump,
    danger,
    stop,
    dpv,
    entry,
    fill
};

/// One element. `pts` by kind: line x1, y1, x2, y2; polyline x, y pairs; circle cx, cy, r;
/// rect left, top, width, height; text x, y (baseline at the anchor).
struct Item {
    Kind kind = Kind::line;
    std::vector<double> pts{};
    Style style = Style::ink;
    double size = 0.3; ///< stroke width, or font size for text
    std::string text{};
    bool bold = false;
    Anchor anchor = Anchor::start;
    bool dashed = false;
    /// A text the label placer draws first, where it stands, and keeps every other label off
    /// (an axis figure): a reader must find each tick's value.
    bool pinned = false;

    friend bool operator==(const Item&, const Item&) = default;
};

/// Items are drawn in order, later ones over earlier ones; the title is never drawn.
struct Drawing {
    double width = 0;
    double height = 0;
    std::vector<Item> items{};
    std::string title{};

    friend bool operator==(const Drawing&, const Drawing&) = default;
};

} // namespace ostrakel::VizuDraw

namespace ostrakel {

template <> struct RawEnum<VizuDraw::Kind> {
    static constexpr std::array<std::pair<VizuDraw::Kind, std::string_view>, 5> cases{{
        {VizuDraw::Kind::line, "line"},
        {VizuDraw::Kind::polyline, "polyline"},
        {VizuDraw::Kind::circle, "circle"},
        {VizuDraw::Kind::rect, "rect"},
        {VizuDraw::Kind::text, "text"},
    }};
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuDraw::Anchor> {
    static constexpr std::array<std::pair<VizuDraw::Anchor, std::string_view>, 3> cases{{
        {VizuDraw::Anchor::start, "start"},
        {VizuDraw::Anchor::middle, "middle"},
        {VizuDraw::Anchor::end, "end"},
    }};
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuDraw::Style> {
    static constexpr std::array<std::pair<VizuDraw::Style, std::string_view>, 13> cases{{
        {VizuDraw::Style::ink, "ink"},
        {VizuDraw::Style::muted, "muted"},
        {VizuDraw::Style::grid, "grid"},
        {VizuDraw::Style::route, "route"},
        {VizuDraw::Style::routeOut, "routeOut"},
        {VizuDraw::Style::turn, "turn"},
        {VizuDraw::Style::stage, "stage"},
        {VizuDraw::Style::jump, "jump"},
        {VizuDraw::Style::danger, "danger"},
        {VizuDraw::Style::stop, "stop"},
        {VizuDraw::Style::dpv, "dpv"},
        {VizuDraw::Style::entry, "entry"},
        {VizuDraw::Style::fill, "fill"},
    }};
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
