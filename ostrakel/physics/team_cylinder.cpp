// A cylinder carried by one diver of a dive team.
#include "ostrakel/physics/team_cylinder.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

// Converts a cylinder to and from JSON and hashes it. The writer leaves out a false "stage" and
// the reader takes a missing one as false, so the flag survives the round trip.
nlohmann::ordered_json toJson(const TeamCylinder& c) {
    detail::RecordWriter w("TeamCylinder");
    w.record("gas", c.gas);
    w.number("volumeL", c.volumeL);
    w.number("startBar", c.startBar);
    if (c.stage) {
        w.flag("stage", true);
    }
    return std::move(w).take();
}

TeamCylinder fromJson(const nlohmann::json& json, std::type_identity<TeamCylinder>) {
    const detail::RecordReader r(json, "TeamCylinder");
    // These fallbacks repeat the defaults of the struct and have to change together with them.
    return TeamCylinder{
        .gas = detail::requiredRecord<Gas>(r, "gas"),
        .volumeL = r.optionalNumber("volumeL").value_or(11.1),
        .startBar = r.optionalNumber("startBar").value_or(200),
        .stage = r.optionalFlag("stage").value_or(false),
    };
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::TeamCylinder>::operator()(const ostrakel::TeamCylinder& c) const noexcept {
    // The hash takes in the same four members that equality compares; a member hashed but not
    // compared could make equal cylinders hash apart.
    std::size_t seed = std::hash<ostrakel::Gas>{}(c.gas);
    ostrakel::hashCombine(seed, ostrakel::hashDouble(c.volumeL));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(c.startBar));
    ostrakel::hashCombine(seed, c.stage ? 1u : 0u);
    return seed;
}
