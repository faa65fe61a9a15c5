// The SVG text of a drawing: one line, fixed attribute order, palette colours.
#include "ostrakel/drawing/vizu_draw_svg.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/drawing/vizu_draw_number.hpp"

#include <string_view>

namespace ostrakel::VizuDraw {

namespace {

void attr(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

void escaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

std::string pointList(const std::vector<double>& pts) {
    std::string out;
    for (std::size_t i = 0; i < pts.size(); i += 2) {
        if (i > 0) {
            out += ' ';
        }
        out += num(pts[i]);
        out += ',';
        if (i + 1 < pts.size()) {
            out += num(pts[i + 1]);
        }
    }
    return out;
}

void polyline(std::string& out, const Item& item, const std::string& c) {
    out += "<polyline";
    attr(out, "fill", "none");
    attr(out, "stroke", c);
    attr(out, "stroke-width", num(item.size));
    if (item.dashed) {
        std::string dash = num(4 * item.size);
        dash += ' ';
        dash += num(3 * item.size);
        attr(out, "stroke-dasharray", dash);
    }
    attr(out, "points", pointList(item.pts));
    out += "/>";
}

void element(std::string& out, const Item& item, bool dark) {
    const std::string c = colour(item.style, dark);
    const auto& p = item.pts;
    switch (item.kind) {
    case Kind::line:
    case Kind::polyline:
        polyline(out, item, c);
        return;
    case Kind::circle:
        if (p.size() < 3) {
            return;
        }
        out += "<circle";
        attr(out, "cx", num(p[0]));
        attr(out, "cy", num(p[1]));
        attr(out, "r", num(p[2]));
        attr(out, "fill", c);
        out += "/>";
        return;
    case Kind::rect:
        if (p.size() < 4) {
            return;
        }
        out += "<rect";
        attr(out, "x", num(p[0]));
        attr(out, "y", num(p[1]));
        attr(out, "width", num(p[2]));
        attr(out, "height", num(p[3]));
        if (item.style == Style::fill) {
            attr(out, "fill", c);
        } else {
            attr(out, "fill", "none");
            attr(out, "stroke", c);
            attr(out, "stroke-width", num(item.size));
        }
        out += "/>";
        return;
    case Kind::text:
        if (p.size() < 2) {
            return;
        }
        out += "<text";
        attr(out, "x", num(p[0]));
        attr(out, "y", num(p[1]));
        attr(out, "font-family", "monospace");
        attr(out, "font-size", num(item.size));
        attr(out, "fill", c);
        if (item.bold) {
            attr(out, "font-weight", "bold");
        }
        switch (item.anchor) {
        case Anchor::start:
            break;
        case Anchor::middle:
            attr(out, "text-anchor", "middle");
            break;
        case Anchor::end:
            attr(out, "text-anchor", "end");
            break;
        }
        out += '>';
        escaped(out, item.text);
        out += "</text>";
        return;
    }
}

} // namespace

std::string svg(const Drawing& drawing, bool dark) {
    std::string out = "<svg";
    attr(out, "xmlns", "http://www.w3.org/2000/svg");
    std::string box = "0 0 ";
    box += num(drawing.width);
    box += ' ';
    box += num(drawing.height);
    attr(out, "viewBox", box);
    attr(out, "width", num(drawing.width));
    attr(out, "height", num(drawing.height));
    out += '>';
    for (const Item& item : drawing.items) {
        element(out, item, dark);
    }
    out += "</svg>";
    return out;
}

} // namespace ostrakel::VizuDraw
