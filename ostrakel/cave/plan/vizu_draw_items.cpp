// Building drawing items on the hundredths grid, and the two fixed colour palettes.
#include "ostrakel/cave/plan/vizu_draw_items.hpp"

#include <cmath>

namespace ostrakel::VizuDraw {

double r2(double x) {
    const double h = 100 * x;
    double f = std::floor(h);
    if (h - f >= 0.5) {
        f += 1;
    }
    return f / 100;
}

Item text(double x, double y, std::string_view text, double size, Style style, bool bold,
          Anchor anchor) {
    return Item{Kind::text,        {r2(x), r2(y)}, style,  r2(size),
                std::string(text), bold,           anchor, false};
}

Item line(double x1, double y1, double x2, double y2, Style style, double width, bool dashed) {
    return Item{
        Kind::line, {r2(x1), r2(y1), r2(x2), r2(y2)}, style, r2(width), {}, false, Anchor::start,
        dashed};
}

Item poly(const std::vector<double>& pts, Style style, double width, bool dashed) {
    std::vector<double> rounded;
    rounded.reserve(pts.size());
    for (double v : pts) {
        rounded.push_back(r2(v));
    }
    return Item{Kind::polyline, std::move(rounded), style, r2(width), {},
                false,          Anchor::start,      dashed};
}

Item circle(double cx, double cy, double r, Style style) {
    return Item{Kind::circle, {r2(cx), r2(cy), r2(r)}, style};
}

Item rect(double x, double y, double width, double height, Style style, double strokeWidth) {
    return Item{Kind::rect, {r2(x), r2(y), r2(width), r2(height)}, style, r2(strokeWidth)};
}

double niceStep(double span, double count) {
    // Not finite spans or counts would loop the caller's grid forever or divide by zero.
    if (!(span > 0) || !std::isfinite(span) || !(count >= 1) || !std::isfinite(count)) {
        return 1;
    }
    const double raw = span / count;
    const double b = std::pow(10.0, std::floor(std::log10(raw)));
    if (!(b > 0) || !std::isfinite(b)) {
        return 1;
    }
    const double f = raw / b;
    if (f <= 1) {
        return b;
    }
    if (f <= 2) {
        return b * 2;
    }
    if (f <= 5) {
        return b * 5;
    }
    return b * 10;
}

std::string colour(Style style, bool dark) {
    switch (style) {
    case Style::ink:
        return dark ? "#ffffff" : "#000000";
    case Style::muted:
        return dark ? "#8e959c" : "#9aa0a6";
    case Style::grid:
        return dark ? "#3c4043" : "#d0d4d8";
    case Style::route:
        return dark ? "#8ab4f8" : "#0b57d0";
    case Style::routeOut:
        return dark ? "#aecbfa" : "#5b8def";
    case Style::turn:
        return dark ? "#f28b82" : "#b3261e";
    case Style::stage:
        return dark ? "#fdd663" : "#8a5a00";
    case Style::jump:
        return dark ? "#d7aefb" : "#6a1b9a";
    case Style::danger:
        return dark ? "#f28b82" : "#b3261e";
    case Style::stop:
        return dark ? "#81c995" : "#00695c";
    case Style::dpv:
        return dark ? "#8ab4f8" : "#0b57d0";
    case Style::entry:
        return dark ? "#81c995" : "#1b5e20";
    case Style::fill:
        return dark ? "#202124" : "#ffffff";
    }
    return "#000000";
}

} // namespace ostrakel::VizuDraw
