// The words of the dive playback and of printed cave plans and slates, in English and Russian.
#pragma once

#include "ostrakel/cave/timeline/vizu_track.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace trevanor::VizuPlaybackText {

/// The text of `key` in the interface language (Russian for codes beginning "ru", English for
/// every other) with {0}, {1}, ... filled in turn on the running text; a key in neither table
/// is its own text. Never fails.
std::string textOf(std::string_view key, const std::vector<std::string>& args);

template <class... A> std::string text(std::string_view key, const A&... args) {
    std::vector<std::string> rendered;
    rendered.reserve(sizeof...(A));
    (rendered.push_back([](const auto& arg) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(arg)>>) {
            return fmt::format("{}", arg);
        } else {
            return std::string(arg);
        }
    }(args)),
     ...);
    return textOf(key, rendered);
}

/// The keys of the table, in its order.
const std::vector<std::string_view>& keys();

/// A stage dropped at the entrance that waits there: not yet breathed from while it has not
/// been left anywhere, else left at the entrance itself.
bool waitsAtEntry(const ostrakel::VizuTrack& track, const ostrakel::VizuTrack::CylinderState& c);

} // namespace trevanor::VizuPlaybackText
