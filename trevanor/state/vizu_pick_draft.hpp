// What the diver chose and typed in a cave plan's place picker before a place was picked.
#pragma once

#include "ostrakel/util/uuid.hpp"

#include <optional>
#include <string>

namespace trevanor {

/// The picker's ways with the cave-pick switch on, and its modes with it off.
enum class VizuPickWay { name, country, near, manual };
enum class VizuPickMode { search, near, manual };

/// Kept for one plan while the picker's step is left and made again; typed texts as typed.
struct VizuPickDraft {
    ostrakel::Uuid planId;
    std::optional<VizuPickWay> way{};
    std::optional<VizuPickMode> mode{};
    std::string name{};
    std::string coords{};

    bool operator==(const VizuPickDraft&) const = default;
};

} // namespace trevanor
