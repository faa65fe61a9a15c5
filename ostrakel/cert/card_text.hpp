// The canonical form of a card's level text, and the rebreather unit families named in texts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel::CertificationRules {

/// Course words that near-miss words of five or more letters are corrected to; earlier words
/// win ties.
extern const std::array<std::string_view, 56> vocabulary;

/// Unit key and the pattern of its model names, in the order they are tried.
extern const std::array<std::pair<std::string_view, std::string_view>, 15> unitFamilies;

/// Lower-case ASCII words separated by single spaces: stars counted, symbols and other scripts
/// dropped, near-misses of course words corrected, common two-word forms joined.
std::string normalize(std::string_view text);

/// Edit distance over user-perceived characters where a swap of neighbours costs one.
int distance(std::string_view a, std::string_view b);

/// The key of the first unit family named in the text; none when there is none.
std::optional<std::string> unitIn(std::string_view text);

/// The family's display label; none gives the any-unit text; another key stands for itself.
std::string unitLabel(const std::optional<std::string>& unit);

} // namespace ostrakel::CertificationRules
