// Cutting texts by the characters a reader sees, not by bytes or code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// The first `count` user-perceived characters (extended grapheme clusters) of a UTF-8 text,
/// so that a cut never splits an accented letter, an emoji or a multi-byte sequence. Bytes
/// that are not valid UTF-8 become U+FFFD when the text has to be cut.
std::string firstGraphemes(std::string_view utf8, std::size_t count);

/// Whether a UTF-8 text holds at most `limit` user-perceived characters; limits on names and
/// notes count these, not bytes. Bytes that are not valid UTF-8 count as replacement
/// characters.
bool graphemesAtMost(std::string_view utf8, std::size_t limit);

/// The number of user-perceived characters of a UTF-8 text, as columns of plain text are
/// counted. Bytes that are not valid UTF-8 count as replacement characters.
std::size_t graphemeCount(std::string_view utf8);

/// The user-perceived characters of a UTF-8 text, each as its own UTF-8 text, in order. Bytes
/// that are not valid UTF-8 become U+FFFD; texts of 2^31 bytes or more are cut there.
std::vector<std::string> splitGraphemes(std::string_view utf8);

/// The columns a UTF-8 text takes in monospaced type: two for each character whose first code
/// point is East Asian wide or fullwidth (CJK, kana, hangul, fullwidth forms), one for any
/// other. Bytes that are not valid UTF-8 count as one replacement character each.
std::size_t displayWidth(std::string_view utf8);
/// The columns of one user-perceived character, as `displayWidth` counts them.
std::size_t characterWidth(std::string_view character);

} // namespace ostrakel
