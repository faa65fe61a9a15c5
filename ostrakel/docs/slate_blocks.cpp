// A slate text split into runs of table lines (aligned columns) and text lines.
#include "ostrakel/docs/slate_blocks.hpp"

#include "ostrakel/util/grapheme.hpp"

#include <algorithm>

namespace ostrakel::SlateText {

namespace {

// Gives at least one line for whatever input: "" yields one empty line and "a\n" yields "a" and
// "". This is why `blocks` always has a block to return.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

bool isTableLine(std::string_view line) {
    // The marks are tested before the blanks, so a marked line with two blanks in it still counts
    // as text. Only the very start is compared: a blank before the mark leaves the line to the
    // blank test.
    for (const std::string_view mark : {"‼", "!", "·"}) {
        if (line.starts_with(mark)) {
            return false;
        }
    }
    return line.find("  ") != std::string_view::npos;
}

std::vector<Block> blocks(std::string_view text) {
    std::vector<Block> result;
    for (const std::string_view line : splitLines(text)) {
        const bool table = isTableLine(line);
        // The emptiness test must come first, because `back()` needs an element. Lines of kinds
        // table, table, text, table end up in three blocks.
        if (result.empty() || result.back().table != table) {
            result.push_back(Block{table, {}});
        }
        // Copies the view into a string, so the blocks do not depend on the caller's text.
        result.back().lines.emplace_back(line);
    }
    return result;
}

std::size_t tableColumns(std::string_view text) {
    const auto all = blocks(text);
    const bool anyTable =
        std::any_of(all.begin(), all.end(), [](const Block& b) { return b.table; });
    std::size_t widest = 0;
    for (const Block& block : all) {
        // With a table line of 30 characters and a text line of 80, the result is 30.
        if (anyTable && !block.table) {
            continue;
        }
        for (const std::string& line : block.lines) {
            widest = std::max(widest, graphemeCount(line));
        }
    }
    return widest;
}

std::string spoken(std::string_view line) {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            std::size_t run = i;
            while (run < line.size() && line[run] == ' ') {
                ++run;
            }
            // "12 m   3 min" becomes "12 m, 3 min". A run at the start or end of the line is
            // replaced in the same way, and only the blank character counts, not a tab.
            out += run - i >= 2 ? ", " : " ";
            i = run;
        } else {
            out += line[i++];
        }
    }
    return out;
}

} // namespace ostrakel::SlateText
