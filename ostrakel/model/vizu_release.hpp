// The release stage of the cave features and the texts that mark it.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <optional>
#include <string>

namespace ostrakel::VizuRelease {

enum class State { hidden, beta, released };

inline constexpr State state = State::beta;
inline constexpr bool offered = state != State::hidden;
inline constexpr bool beta = state == State::beta;

inline constexpr TextId modeVizuText{1644};
inline constexpr TextId betaText{1745};
inline constexpr TextId betaBannerText{1746};

/// The beta banner of the cave screens.
std::optional<std::string> banner();
/// The cave mode's name and the beta mark, joined by " · ".
std::string modeLabel();

} // namespace ostrakel::VizuRelease
