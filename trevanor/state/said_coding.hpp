// A notice's kept form written down, so that a text kept across launches reads in the language
// and units of the moment.
#pragma once

#include "trevanor/state/said.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace trevanor {

/// The written form is stamped with the time of the text it is kept beside, so that a text
/// written later without it (by an older version) is never read with a kept form of another.
struct SaidCoding {
    /// The kept form as compact JSON text stamped `at` (seconds since 1970); nothing when it
    /// holds a part that cannot be written down (a keyed table's renderer, a lookup, a failure,
    /// a figure in units) or `at` is not finite.
    static std::optional<std::string> encode(const Said& said, double at);
    /// A kept form `encode` wrote with the stamp `at` (to the millisecond); nothing for another
    /// stamp and for any other text: malformed, over 64 KiB, nested deeper than `maxDepth`,
    /// with an unknown member, a catalogue id out of range or a number that is not finite.
    /// Never throws. A kept date is written again by `dates`.
    static std::optional<Said> decode(std::string_view text, double at,
                                      Said::DateRender dates = nullptr);

    /// Deepest nesting of parts `decode` accepts.
    static constexpr int maxDepth = 8;

private:
    static std::optional<nlohmann::json> toJson(const Said& said, int depth);
    static std::optional<Said> fromJson(const nlohmann::json& json, int depth,
                                        Said::DateRender dates);
};

} // namespace trevanor
