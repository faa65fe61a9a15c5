// Pieces the survey readers share: line splitting, the number rule and the import budget.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::detail {

/// Trimmed of white space and line breaks, every "," read as ".", decimal; nothing when it does
/// not read or is not finite.
std::optional<double> surveyNumber(std::string_view text);

/// Calls `line(text)` for every line, breaking at "\r\n", a lone "\r" and "\n", as replacing
/// both by "\n" and splitting there would; a text ending in a break gives a last empty line.
template <class F> void forEachLine(std::string_view text, F&& line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            line(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    line(text.substr(start));
}

/// Calls `line(text)` for every piece between line feeds only; carriage returns stay.
template <class F> void forEachFeedLine(std::string_view text, F&& line) {
    std::size_t start = 0;
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        line(text.substr(start, end - start));
        start = end + 1;
    }
    line(text.substr(start));
}

/// A survey file's bytes as text: UTF-8 when they are clean UTF-8, else ISO Latin-1; a
/// Therion file is read in the encoding its first command names, when ICU knows it.
std::string surveyText(std::string_view fileName, std::span<const std::uint8_t> bytes);
/// Bytes that are no text: a NUL, or two control characters in a row other than tab, line
/// feed, carriage return and form feed, within the first 64 KiB (end-of-file marks at the end
/// of a short text allowed).
bool looksBinary(std::string_view text);
/// For a Walls project (`named` by its extension, else holding ".BOOK" and ".SURVEY" lines):
/// the survey files it lists, "*.srv" when it lists none; nothing for any other text.
std::optional<std::string> wallsProjectFiles(std::string_view text, bool named);

/// The error that refuses a file as not readable (the catalogue's format text).
[[noreturn]] void refuseFormat();

/// Counts the station names an import keeps and refuses the file past the limits of
/// `VizuSurvey` (name length, all names together, block depth).
class NameBudget {
public:
    /// `name` is about to be kept.
    void charge(std::string_view name);
    /// A block opens; `depth` is the depth it reaches.
    void nest(std::size_t depth) const;

private:
    std::size_t total_ = 0;
};

/// The prefix parts and `tail`, each part followed by `separator`, charged to `budget`.
std::string joinedName(NameBudget& budget, const std::vector<std::string>& prefix,
                       std::string_view tail, char separator);

} // namespace ostrakel::detail
