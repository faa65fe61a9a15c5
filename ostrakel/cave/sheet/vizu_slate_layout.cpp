// Slate text lines wrapped, split into pages and columns, and drawn with rules and a footer.
#include "ostrakel/cave/sheet/vizu_slate_layout.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/text/figure_spaces.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace ostrakel::VizuSlateLayout {

namespace {

using Chars = std::vector<std::string>;

/// A text as the columns it takes in monospaced type: each character, and after a wide (CJK)
/// one an empty second column, so that tables padded to display width line up by index.
Chars columnsOf(const std::string& text) {
    Chars out;
    for (auto& character : splitGraphemes(text)) {
        const bool wide = characterWidth(character) > 1;
        out.push_back(std::move(character));
        if (wide) {
            out.emplace_back();
        }
    }
    return out;
}

bool isWhite(const std::string& character) {
    std::size_t i = 0;
    return detail::isSpaceChar(detail::nextChar(character, i));
}

std::string joined(Chars::const_iterator from, Chars::const_iterator to) {
    std::string out;
    for (auto it = from; it != to; ++it) {
        out += *it;
    }
    return out;
}

bool blankAt(const Chars& row, std::size_t at) {
    return at >= row.size() || row[at] == " ";
}

std::string trimmedRight(const Chars& row, std::size_t from, std::size_t to) {
    to = std::min(to, row.size());
    while (to > from && row[to - 1] == " ") {
        --to;
    }
    return from < to ? joined(row.begin() + static_cast<std::ptrdiff_t>(from),
                              row.begin() + static_cast<std::ptrdiff_t>(to))
                     : std::string();
}

/// A table wider than the column, folded at its column gaps (two blanks down every row) into
/// parts that fit, each part's rows led by the row's first cell, so the table keeps the body
/// type and its columns. Empty when no fold fits: a first cell and one more column already
/// fill the width.
std::vector<Line> folded(const std::vector<Line>& rows, std::size_t width) {
    std::vector<Chars> cells;
    std::size_t widest = 0;
    for (const Line& row : rows) {
        cells.push_back(columnsOf(row.text));
        widest = std::max(widest, cells.back().size());
    }
    // A gap begins where every row has two blanks and some row has text before it.
    std::vector<std::size_t> gaps;
    for (std::size_t at = 1; at + 1 < widest; ++at) {
        const bool gap = std::all_of(cells.begin(), cells.end(), [at](const Chars& row) {
            return blankAt(row, at) && blankAt(row, at + 1);
        });
        const bool opens = std::any_of(cells.begin(), cells.end(),
                                       [at](const Chars& row) { return !blankAt(row, at - 1); });
        if (gap && opens) {
            gaps.push_back(at);
        }
    }
    if (gaps.empty()) {
        return {};
    }
    const std::size_t key = gaps.front();
    // Parts run from one gap to a later one; the first starts at the row's beginning.
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    std::size_t from = 0;
    while (from < widest) {
        const std::size_t lead = from == 0 ? 0 : key;
        std::optional<std::size_t> to;
        for (const std::size_t g : gaps) {
            if (g > from && lead + (g - from) <= width) {
                to = g;
            }
        }
        if (lead + (widest - from) <= width) {
            to = widest;
        }
        if (!to) {
            return {};
        }
        parts.emplace_back(from, *to);
        from = *to;
    }
    std::vector<Line> out;
    for (const auto& [begin, end] : parts) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            Line line = rows[r];
            const Chars& row = cells[r];
            if (begin == 0) {
                line.text = trimmedRight(row, 0, end);
            } else {
                Chars piece(row.begin(),
                            row.begin() + static_cast<std::ptrdiff_t>(std::min(key, row.size())));
                piece.resize(key, " ");
                for (std::size_t c = begin; c < std::min(end, row.size()); ++c) {
                    piece.push_back(row[c]);
                }
                line.text = trimmedRight(piece, 0, piece.size());
            }
            out.push_back(std::move(line));
        }
    }
    return out;
}

/// The cells of each row, cut at the gaps that begin a column in every row (as `folded` finds
/// them), trimmed.
std::vector<std::vector<std::string>> cellsOf(const std::vector<Chars>& rows) {
    std::size_t widest = 0;
    for (const Chars& row : rows) {
        widest = std::max(widest, row.size());
    }
    std::vector<std::size_t> starts{0};
    for (std::size_t at = 1; at + 1 < widest; ++at) {
        const bool gap = std::all_of(rows.begin(), rows.end(), [at](const Chars& row) {
            return blankAt(row, at) && blankAt(row, at + 1);
        });
        const bool opens = std::any_of(rows.begin(), rows.end(),
                                       [at](const Chars& row) { return !blankAt(row, at - 1); });
        if (gap && opens) {
            starts.push_back(at);
        }
    }
    std::vector<std::vector<std::string>> out;
    for (const Chars& row : rows) {
        std::vector<std::string> cells;
        for (std::size_t c = 0; c < starts.size(); ++c) {
            const std::size_t end = c + 1 < starts.size() ? starts[c + 1] : widest;
            std::size_t from = std::min(starts[c], row.size());
            while (from < std::min(end, row.size()) && row[from] == " ") {
                ++from;
            }
            cells.push_back(trimmedRight(row, from, end));
        }
        out.push_back(std::move(cells));
    }
    return out;
}

bool hasDigit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// A table that cannot fold, stacked: each row becomes one line that names every cell after
/// the column's heading ("T1 · Depth ft 40 · Time min 12"), wrapped at its blanks like any
/// sentence, so the type stays at the body size. The leading rows without a figure are the
/// headings, when some later row holds one.
std::vector<Line> stacked(const std::vector<Line>& rows) {
    std::vector<Chars> chars;
    for (const Line& row : rows) {
        chars.push_back(columnsOf(row.text));
    }
    const auto cells = cellsOf(chars);
    std::size_t heads = 0;
    while (heads < rows.size() && !hasDigit(rows[heads].text)) {
        ++heads;
    }
    // A table of words alone has no heading row: every row is stacked as it stands.
    if (heads == rows.size()) {
        heads = 0;
    }
    const std::size_t columns = cells.empty() ? 0 : cells.front().size();
    std::vector<std::string> labels(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t h = 0; h < heads; ++h) {
            if (!cells[h][c].empty()) {
                labels[c] += (labels[c].empty() ? "" : " ") + cells[h][c];
            }
        }
    }
    std::vector<Line> out;
    for (std::size_t r = heads; r < rows.size(); ++r) {
        std::string text;
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string& cell = cells[r][c];
            if (cell.empty()) {
                continue;
            }
            if (!text.empty()) {
                text += " \u00b7 ";
            }
            if (c > 0 && !labels[c].empty()) {
                text += labels[c] + " ";
            }
            text += cell;
        }
        out.push_back({std::move(text), rows[r].bold, rows[r].heading, false});
    }
    return out;
}

bool isDigit(const std::string& character) {
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

/// Whether the word at `at` goes with a figure just before it: its next digit group, or a
/// short word without digits, its unit ("3 000", "66 ft", "10 min").
bool boundToFigure(const Chars& chars, std::size_t at) {
    if (at >= chars.size() || isDigit(chars[at])) {
        return true;
    }
    std::size_t end = at;
    while (end < chars.size() && chars[end] != " ") {
        if (isDigit(chars[end]) || chars[end] == "(") {
            return false;
        }
        ++end;
    }
    return end - at <= 4;
}

/// A cell's words cut into lines of at most `width` columns where it can be: at blanks, never
/// inside a figure or between a figure and its unit, a word wider than `width` alone on its
/// line.
std::vector<std::string> wrappedCell(const std::string& cell, std::size_t width) {
    const Chars chars = columnsOf(cell);
    std::vector<std::string> out;
    std::size_t from = 0;
    while (chars.size() - from > width) {
        constexpr std::size_t none = std::string::npos;
        std::size_t cut = none;
        std::size_t first = none;
        for (std::size_t at = from + 1; at + 1 < chars.size(); ++at) {
            const bool breaks = chars[at] == " " && chars[at - 1] != " " &&
                                !(isDigit(chars[at - 1]) && boundToFigure(chars, at + 1));
            if (!breaks) {
                continue;
            }
            if (at - from <= width) {
                cut = at;
            } else if (first == none) {
                first = at;
            }
        }
        const std::size_t at = cut != none ? cut : first;
        if (at == none) {
            break;
        }
        out.push_back(trimmedRight(chars, from, at));
        from = at;
        while (from < chars.size() && chars[from] == " ") {
            ++from;
        }
    }
    out.push_back(trimmedRight(chars, from, chars.size()));
    return out;
}

/// A table too wide for `width` with its widest cells wrapped inside their columns, so that it
/// keeps every row whole and its columns aligned; each row takes as many lines as its tallest
/// cell. Empty when wrapping at blanks cannot bring it within `width`.
std::vector<Line> wrappedInCells(const std::vector<Line>& rows, std::size_t width) {
    std::vector<Chars> chars;
    for (const Line& row : rows) {
        chars.push_back(columnsOf(row.text));
    }
    const auto cells = cellsOf(chars);
    const std::size_t columns = cells.empty() ? 0 : cells.front().size();
    if (columns < 2) {
        return {};
    }
    // A column is right-aligned (figures) when every cell in it ends at one place.
    std::vector<bool> right(columns, true);
    {
        constexpr std::size_t unset = std::string::npos;
        std::vector<std::size_t> ends(columns, unset);
        std::vector<std::size_t> starts;
        std::size_t widest = 0;
        for (const Chars& row : chars) {
            widest = std::max(widest, row.size());
        }
        for (std::size_t at = 0; at + 1 < widest || at == 0; ++at) {
            const bool gap =
                at > 0 && std::all_of(chars.begin(), chars.end(), [at](const Chars& r) {
                    return blankAt(r, at) && blankAt(r, at + 1);
                });
            const bool opens =
                at > 0 && std::any_of(chars.begin(), chars.end(),
                                      [at](const Chars& r) { return !blankAt(r, at - 1); });
            if (at == 0 || (gap && opens)) {
                starts.push_back(at);
            }
        }
        for (const Chars& row : chars) {
            for (std::size_t c = 0; c < columns && c < starts.size(); ++c) {
                const std::size_t end =
                    std::min(c + 1 < starts.size() ? starts[c + 1] : widest, row.size());
                std::size_t last = end;
                while (last > starts[c] && blankAt(row, last - 1)) {
                    --last;
                }
                if (last <= starts[c]) {
                    continue;
                }
                if (ends[c] != unset && ends[c] != last) {
                    right[c] = false;
                }
                ends[c] = last;
            }
        }
        // The first column is judged as the others: a schedule's depths stand flush right, as
        // they do in a table narrow enough not to wrap.
    }
    std::vector<std::vector<std::vector<std::string>>> pieces(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const auto& cell : cells[r]) {
            pieces[r].push_back({cell});
        }
    }
    const auto columnWidth = [&pieces](std::size_t c) {
        std::size_t w = 0;
        for (const auto& row : pieces) {
            for (const auto& piece : row[c]) {
                w = std::max(w, displayWidth(piece));
            }
        }
        return w;
    };
    std::vector<std::size_t> widths(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        widths[c] = columnWidth(c);
    }
    const auto total = [&widths] {
        std::size_t sum = 2 * (widths.size() - 1);
        for (const auto w : widths) {
            sum += w;
        }
        return sum;
    };
    std::vector<bool> done(columns, false);
    while (total() > width) {
        // The widest column that can still narrow gives up one column at a time, so that the
        // table narrows evenly rather than one cell becoming a stack of words.
        std::size_t c = columns;
        for (std::size_t k = 0; k < columns; ++k) {
            if (!done[k] && (c == columns || widths[k] >= widths[c])) {
                c = k;
            }
        }
        if (c == columns) {
            return {};
        }
        const std::size_t target = widths[c] - 1;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            pieces[r][c] = wrappedCell(cells[r][c], target);
        }
        const std::size_t narrowed = columnWidth(c);
        if (narrowed >= widths[c] || narrowed == 0) {
            done[c] = true;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                pieces[r][c] = wrappedCell(cells[r][c], widths[c]);
            }
            continue;
        }
        widths[c] = narrowed;
    }
    std::vector<Line> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::size_t tall = 1;
        for (const auto& cell : pieces[r]) {
            tall = std::max(tall, cell.size());
        }
        for (std::size_t k = 0; k < tall; ++k) {
            std::string text;
            for (std::size_t c = 0; c < columns; ++c) {
                const std::string piece = k < pieces[r][c].size() ? pieces[r][c][k] : "";
                const std::size_t w = displayWidth(piece);
                const std::string pad(widths[c] > w ? widths[c] - w : 0, ' ');
                if (c > 0) {
                    text += "  ";
                }
                text += right[c] ? pad + piece : piece + pad;
            }
            while (text.ends_with(' ')) {
                text.pop_back();
            }
            Line line = rows[r];
            line.text = std::move(text);
            line.heading = rows[r].heading && k == 0;
            out.push_back(std::move(line));
        }
    }
    return out;
}

/// The lines with every run of table rows too wide for `width` wrapped inside their cells to
/// fit; else, on a page of columns `span` characters wide, laid across the columns whole when it
/// fits there; else folded at its column gaps, else stacked.
std::vector<Line> withTablesFolded(const std::vector<Line>& lines, std::size_t width,
                                   std::size_t span) {
    std::vector<Line> out;
    for (std::size_t i = 0; i < lines.size();) {
        if (!lines[i].keep) {
            out.push_back(lines[i++]);
            continue;
        }
        std::size_t end = i;
        bool wide = false;
        while (end < lines.size() && lines[end].keep) {
            wide = wide || displayWidth(lines[end].text) > width;
            ++end;
        }
        const std::vector<Line> run(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        auto fold = wide ? wrappedInCells(run, width) : std::vector<Line>{};
        // A table folded in two is read twice over; across the page it is read once.
        if (wide && fold.empty() && span > width &&
            std::all_of(run.begin(), run.end(),
                        [span](const Line& row) { return displayWidth(row.text) <= span; })) {
            for (Line row : run) {
                row.span = true;
                out.push_back(std::move(row));
            }
            i = end;
            continue;
        }
        if (wide && fold.empty()) {
            fold = folded(run, width);
        }
        if (wide && fold.empty()) {
            fold = stacked(run);
        }
        for (const Line& line : fold.empty() ? run : fold) {
            out.push_back(line);
        }
        i = end;
    }
    return out;
}

struct Placed {
    Line line;
    std::size_t row = 0;
    std::size_t column = 0;
};

struct PageRows {
    std::vector<Placed> items;
    /// The rows [from, to) of each run of column text.
    std::vector<std::pair<std::size_t, std::size_t>> sections;
    bool spans = false;
};

/// The lines placed on pages of `perColumn` rows in `columns` columns: column text runs down
/// each column in turn, a page's last run shared evenly between its columns; a table laid
/// across the page takes whole rows below the text before it, on the next page when the rest
/// of this one cannot hold it. At least one page.
std::vector<PageRows> laidOut(const std::vector<Line>& lines, std::size_t perColumn,
                              std::size_t columns) {
    std::vector<PageRows> laid(1);
    std::size_t rowAt = 0;
    const auto newPage = [&laid, &rowAt] {
        laid.emplace_back();
        rowAt = 0;
    };
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t end = i;
        const bool span = lines[i].span;
        while (end < lines.size() && lines[end].span == span) {
            ++end;
        }
        if (span) {
            if (rowAt > 0 && end - i > perColumn - rowAt) {
                newPage();
            }
            for (; i < end; ++i) {
                if (rowAt == perColumn) {
                    newPage();
                }
                laid.back().items.push_back({lines[i], rowAt++, 0});
                laid.back().spans = true;
            }
            continue;
        }
        while (i < end) {
            if (rowAt == perColumn) {
                newPage();
            }
            const std::size_t room = (perColumn - rowAt) * columns;
            const std::size_t n = std::min(room, end - i);
            std::size_t rows = n == room ? perColumn - rowAt
                                         : std::max<std::size_t>(1, (n + columns - 1) / columns);
            if (n < room) {
                // Shared out, a column never opens on the second line of a table row, nor
                // ends on a title above its lines: the first column takes them.
                const auto splits = [&](std::size_t r) {
                    if (r == 0 || r >= n) {
                        return false;
                    }
                    const Line& next = lines[i + r];
                    const Line& last = lines[i + r - 1];
                    return (next.keep && last.keep && next.text.starts_with(' ')) || last.bold ||
                           last.heading;
                };
                while (rows < perColumn - rowAt && splits(rows)) {
                    ++rows;
                }
            }
            for (std::size_t k = 0; k < n; ++k) {
                laid.back().items.push_back({lines[i + k], rowAt + k % rows, k / rows});
            }
            laid.back().sections.emplace_back(rowAt, rowAt + rows);
            rowAt += rows;
            i += n;
        }
    }
    return laid;
}

} // namespace

double Spec::columnW() const {
    return (pageW - 2 * margin - (columns - 1) * gutter) / columns;
}

int Spec::chars() const {
    return std::max(20, clampedInt(std::floor(columnW() / (VizuDraw::charW * font)), 0, 100000, 0));
}

int Spec::pageChars() const {
    return std::max(
        20, clampedInt(std::floor((pageW - 2 * margin) / (VizuDraw::charW * font)), 0, 100000, 0));
}

int Spec::lines() const {
    return std::max(
        5, clampedInt(std::floor((pageH - 2 * margin - 2.2 * font) / lineH()), 0, 100000, 0));
}

Spec spec(VizuSlateFormat format) {
    switch (format) {
    case VizuSlateFormat::a5:
        return {148, 210, 8, 1, 0, 3.0};
    case VizuSlateFormat::twoColumn:
        return {210, 297, 8, 2, 6, 2.6};
    case VizuSlateFormat::bigFont:
        return {148, 210, 8, 1, 0, 4.6};
    }
    return {148, 210, 8, 1, 0, 3.0};
}

std::vector<Line> tablesFitted(const std::vector<Line>& lines, int width) {
    return withTablesFolded(lines, static_cast<std::size_t>(std::max(width, 20)), 0);
}

std::vector<Line> wrap(const Line& line, int width) {
    const Chars all = columnsOf(line.text);
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    if (all.size() <= w || (line.keep && all.size() <= 2 * w)) {
        return {line};
    }
    std::vector<Line> out;
    auto begin = all.cbegin();
    bool first = true;
    // A continuation's room is the width less its indent, its last piece's too.
    const auto room = [w](bool firstPiece) {
        // At least one character per piece, so narrow widths cannot stall the loop.
        return std::max<std::size_t>(1, firstPiece ? w : (w > 2 ? w - 2 : 0));
    };
    while (static_cast<std::size_t>(all.cend() - begin) > room(first)) {
        const std::size_t count = static_cast<std::size_t>(all.cend() - begin);
        const std::size_t avail = room(first);
        std::size_t cut = avail;
        for (std::size_t l = std::min(count - 1, avail) + 1; l-- > 0;) {
            if (begin[static_cast<std::ptrdiff_t>(l)] == " ") {
                if (l > avail / 3) {
                    cut = l;
                }
                break;
            }
        }
        // A wide character's second column goes with it to the next piece.
        while (cut > 1 && begin[static_cast<std::ptrdiff_t>(cut)].empty()) {
            --cut;
        }
        auto end = begin + static_cast<std::ptrdiff_t>(cut);
        auto trimmed = end;
        while (trimmed != begin && isWhite(*(trimmed - 1))) {
            --trimmed;
        }
        std::string text = first ? std::string() : std::string("  ");
        text += joined(begin, trimmed);
        out.push_back({std::move(text), line.bold, first && line.heading, false});
        begin = end;
        while (begin != all.cend() && isWhite(*begin)) {
            ++begin;
        }
        first = false;
    }
    if (begin != all.cend()) {
        std::string text = "  ";
        text += joined(begin, all.cend());
        out.push_back({std::move(text), line.bold, false, false});
    }
    return out;
}

std::vector<VizuDraw::Drawing> pages(const std::vector<Line>& lines, VizuSlateFormat format,
                                     const std::string& title, bool pageNumbers) {
    const Spec s = spec(format);
    std::vector<Line> wrapped;
    const std::size_t span = s.columns > 1 ? static_cast<std::size_t>(s.pageChars()) : 0;
    for (Line line : withTablesFolded(lines, static_cast<std::size_t>(s.chars()), span)) {
        // A figure never ends a line without its unit. Table rows keep their blanks, which
        // mark their columns.
        if (!line.keep) {
            line.text = FigureSpaces::bound(line.text);
        }
        if (line.span) {
            wrapped.push_back(std::move(line));
            continue;
        }
        for (Line& piece : wrap(line, s.chars())) {
            wrapped.push_back(std::move(piece));
        }
    }
    // A title never ends a column above the lines it heads: they start the next one together.
    const std::size_t perColumn = static_cast<std::size_t>(s.lines());
    std::vector<Line> flowed;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        const bool heads = wrapped[i].bold || wrapped[i].heading;
        if (heads && i + 1 < wrapped.size() && flowed.size() % perColumn == perColumn - 1) {
            flowed.emplace_back();
        }
        flowed.push_back(std::move(wrapped[i]));
    }
    wrapped = std::move(flowed);
    const std::size_t columns = static_cast<std::size_t>(s.columns);
    const std::vector<PageRows> laid = laidOut(wrapped, perColumn, columns);
    const std::size_t total = laid.size();
    const double columnW = s.columnW();
    std::vector<VizuDraw::Drawing> out;
    for (std::size_t p = 0; p < total; ++p) {
        VizuDraw::Drawing page{s.pageW, s.pageH, {}, {}};
        page.items.push_back(VizuDraw::rect(0, 0, s.pageW, s.pageH, VizuDraw::Style::fill, 0.3));
        for (const Placed& placed : laid[p].items) {
            const Line& line = placed.line;
            const double x = s.margin + static_cast<double>(placed.column) * (columnW + s.gutter);
            const double y = s.margin + s.font + static_cast<double>(placed.row) * s.lineH();
            const double ruleW = line.span ? s.pageW - 2 * s.margin : columnW;
            if (line.heading && placed.row != 0) {
                const double ry = y - 1.05 * s.font;
                page.items.push_back(
                    VizuDraw::line(x, ry, x + ruleW, ry, VizuDraw::Style::ink, 0.25, false));
            }
            if (!line.text.empty()) {
                // Every table has been folded or stacked to the column, or laid across the
                // page: one body type.
                page.items.push_back(VizuDraw::text(x, y, line.text, s.font, VizuDraw::Style::ink,
                                                    line.bold, VizuDraw::Anchor::start));
            }
        }
        // The rules between the columns stand beside the column text only, never across a
        // table laid over the page.
        const double bottom = s.pageH - s.margin - 1.5 * s.font;
        std::vector<std::pair<double, double>> rules;
        if (!laid[p].spans) {
            rules.emplace_back(s.margin, bottom);
        } else {
            for (const auto& [from, to] : laid[p].sections) {
                rules.emplace_back(
                    s.margin + static_cast<double>(from) * s.lineH(),
                    std::min(bottom, s.margin + static_cast<double>(to) * s.lineH()));
            }
        }
        for (std::size_t c = 1; c < columns; ++c) {
            const double xs =
                s.margin + static_cast<double>(c) * (columnW + s.gutter) - s.gutter / 2;
            for (const auto& [top, end] : rules) {
                page.items.push_back(
                    VizuDraw::line(xs, top, xs, end, VizuDraw::Style::ink, 0.2, false));
            }
        }
        std::string footer = title;
        if (pageNumbers) {
            footer += " \u00b7 ";
            footer += I18n::text(VizuMaxText::slatePage, p + 1, total);
        }
        page.items.push_back(VizuDraw::text(s.pageW - s.margin, s.pageH - s.margin + 0.2 * s.font,
                                            footer, 0.8 * s.font, VizuDraw::Style::ink, false,
                                            VizuDraw::Anchor::end));
        page.title = std::move(footer);
        out.push_back(std::move(page));
    }
    return out;
}

} // namespace ostrakel::VizuSlateLayout
