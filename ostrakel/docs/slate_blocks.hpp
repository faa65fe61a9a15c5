// A slate text split into runs of table lines (aligned columns) and text lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::SlateText {

struct Block {
    bool table = false;
    std::vector<std::string> lines;

    friend bool operator==(const Block&, const Block&) = default;
};

/// A line with two blanks in a row that does not start with a severity mark ("‼", "!", "·").
bool isTableLine(std::string_view line);
/// Maximal runs of lines of one kind, in order, lines as written; never empty.
std::vector<Block> blocks(std::string_view text);
/// User-perceived characters of the widest table line; of the widest line when there is no
/// table line.
std::size_t tableColumns(std::string_view text);
/// The line as read aloud: each run of two or more blanks becomes ", ".
std::string spoken(std::string_view line);

} // namespace ostrakel::SlateText
