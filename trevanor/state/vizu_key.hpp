// What a cave calculation depends on, as the key of the state's cache of cave results.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace trevanor {

struct VizuKey {
    ostrakel::PlanInput input; ///< the plan's calculation input
    std::optional<std::vector<ostrakel::TeamMember>> team;
    std::string language;
    bool imperial = false;

    friend bool operator==(const VizuKey&, const VizuKey&) = default;
};

} // namespace trevanor

template <> struct std::hash<trevanor::VizuKey> {
    std::size_t operator()(const trevanor::VizuKey& key) const noexcept;
};
