// One diver of the dive team that a plan's team gas report is made for.
#pragma once

#include "ostrakel/physics/team_cylinder.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

struct TeamMember {
    /// Distinct within one team: the report keys its per-diver amounts by it.
    std::string id = randomUuid(UuidCase::lower);
    std::string name{};                    ///< may be empty
    double sacLpm = 20;                    ///< surface breathing rate
    std::vector<TeamCylinder> cylinders{}; ///< in the diver's own order

    /// A name of at most 40 user-perceived characters, a finite breathing rate of 5 to 60 L/min,
    /// at most 8 cylinders, each with some oxygen, fractions summing to at most 1, a finite
    /// volume of 0.1 to 50 L and a finite start pressure of 1 to 400 bar.
    bool isValid() const;

    bool operator==(const TeamMember&) const = default;
};

/// All four keys are written and all four are required; a missing key or a value of the wrong
/// kind fails (`DecodingError`).
nlohmann::ordered_json toJson(const TeamMember& member);
TeamMember fromJson(const nlohmann::json& json, std::type_identity<TeamMember>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::TeamMember> {
    std::size_t operator()(const ostrakel::TeamMember& member) const noexcept;
};
