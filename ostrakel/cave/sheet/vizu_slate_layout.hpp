// Slate text lines wrapped, split into pages and columns, and drawn with rules and a footer.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"
#include "ostrakel/caveplan/vizu_team.hpp"

#include <string>
#include <vector>

namespace ostrakel::VizuSlateLayout {

/// The page geometry of one format; lengths in millimetres.
struct Spec {
    double pageW = 0;
    double pageH = 0;
    double margin = 0; ///< on all four sides
    int columns = 1;
    double gutter = 0; ///< between columns
    double font = 0;   ///< body text size

    double lineH() const { return 1.3 * font; }
    double columnW() const;
    /// Characters per line, at least 20.
    int chars() const;
    /// Characters across the whole page, its columns and gutters together, at least 20.
    int pageChars() const;
    /// Lines per column, at least 5.
    int lines() const;

    bool operator==(const Spec&) const = default;
};

struct Line {
    std::string text;
    bool bold = false;
    bool heading = false;
    /// A table row: never split; a table too wide for the column is folded at its column gaps,
    /// or else stacked as one labelled line per row, always in the body type.
    bool keep = false;
    /// A row of a table laid across every column of the page, being too wide for one.
    bool span = false;

    bool operator==(const Line&) const = default;
};

Spec spec(VizuSlateFormat format);

/// The line cut into pieces of at most about `width` user-perceived characters, preferring a
/// blank after the first third; continuation pieces are indented by two blanks and cut at
/// `width` − 2. Widths under 3 still end: every piece takes at least one character. A `keep`
/// line is cut only when it is more than twice `width`.
std::vector<Line> wrap(const Line& line, int width);

/// The lines with each run of `keep` rows wider than `width` wrapped inside its cells, else
/// folded at its column gaps, else stacked; every other line as it is. For a page of one column
/// laid out elsewhere, so its tables read as the slate's do.
std::vector<Line> tablesFitted(const std::vector<Line>& lines, int width);

/// At least one page; each page's title is its footer text.
std::vector<VizuDraw::Drawing> pages(const std::vector<Line>& lines, VizuSlateFormat format,
                                     const std::string& title, bool pageNumbers);

} // namespace ostrakel::VizuSlateLayout
