// The desktop wording of a few screens: pointer instructions, plainer cave sentences and the
// texts of desktop-only screens, in the six languages, and the rewording of planner texts.
#pragma once

#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PlatformWording {

inline constexpr std::string_view schema = "trevanor-apple-wording/1";
inline constexpr std::array<std::string_view, 6> languages = {"ru", "en", "de",
                                                              "es", "zh", "zh-Hant"};

inline constexpr TextId coachLastStepText{2818};
inline constexpr TextId redRockBottomText{2873};
inline constexpr TextId redRuleText{2767};
inline constexpr TextId addStageText{2777};

/// The built-in table and its "keys" list, read once on first use; the table's own language
/// is "ru". A document that did not parse would give an empty table, in which every lookup
/// gives its key, and no keys.
const VizuKeyedTable& table();

/// The "keys" list of the document, in table order.
const std::vector<std::string>& keys();

std::string textInArgs(std::string_view language, std::string_view key, TextArgs args);
/// The key's text in the current interface language, placeholders filled.
std::string textArgs(std::string_view key, TextArgs args);

template <class... A>
std::string textIn(std::string_view language, std::string_view key, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return textInArgs(language, key, {});
    } else {
        const TextArg list[] = {TextArg(args)...};
        return textInArgs(language, key, list);
    }
}
template <class... A> std::string text(std::string_view key, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return textArgs(key, {});
    } else {
        const TextArg list[] = {TextArg(args)...};
        return textArgs(key, list);
    }
}

/// True when the table has a "MAC_" form of the key (looked up in the Russian texts), which
/// then replaces the text of another table.
bool hasMac(std::string_view key);

/// The coach card's text of a step: the first two are pointer instructions of the table, any
/// other step catalogue text 2818.
std::string macCoach(int step);

/// The red-zone sentence: with a rule name "V_RED", else the gas-for-two "V_RED_RB".
std::string redFrom(std::string_view distance, const std::optional<std::string>& rule);

/// A planner text reworded into the table's phrasing, in the current language and unit
/// system: the red-zone sentences (catalogue texts 2873, 2767), the add-stage fix (2777), the
/// turn-limit lines of `routeKinds` (its keys "LIMIT_LINE", "LIMIT_RB", "LIMIT_RULE"), and,
/// outside English, the English gloss " (rock bottom)" dropped. Text that holds none of them
/// comes back unchanged.
std::string display(std::string_view text, const VizuAtlasText& routeKinds);

namespace detail {

/// The built-in JSON document.
std::string_view document();

/// The marker that stands for argument `n` in a template rendered for rewording.
std::string marker(std::size_t n);

/// Replaces, left to right, every stretch of `text` that reads like `templ` (a text rendered
/// with `marker(n)` for its arguments, n < `argumentCount`) by the wording text of `key` in
/// `language`, filled with what stood at each marker. A marker at the very end of `templ`
/// takes the rest of the line; others take as little as possible, within one line. `text`
/// comes back unchanged when `templ` has no marker except one at its end, and when matching
/// would take unreasonably long.
std::string reword(std::string_view text, std::string_view templ, std::size_t argumentCount,
                   std::string_view key, std::string_view language);

} // namespace detail

} // namespace ostrakel::PlatformWording
