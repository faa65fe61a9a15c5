// One diver of the dive team that a plan's team gas report is made for.
#include "ostrakel/model/team_member.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <cmath>

namespace ostrakel {

namespace {

bool withinRange(double value, double lo, double hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

// Written as positive tests so that a fraction that is not a number fails.
bool soundCylinder(const TeamCylinder& c) {
    return c.gas.fO2 > 0 && c.gas.fO2 + c.gas.fHe <= 1.000000001 &&
           withinRange(c.volumeL, 0.1, 50) && withinRange(c.startBar, 1, 400);
}

} // namespace

bool TeamMember::isValid() const {
    if (!graphemesAtMost(name, 40) || !withinRange(sacLpm, 5, 60) || cylinders.size() > 8) {
        return false;
    }
    for (const TeamCylinder& c : cylinders) {
        if (!soundCylinder(c)) {
            return false;
        }
    }
    return true;
}

nlohmann::ordered_json toJson(const TeamMember& m) {
    detail::RecordWriter w("TeamMember");
    w.text("id", m.id);
    w.text("name", m.name);
    w.number("sacLpm", m.sacLpm);
    w.recordList("cylinders", m.cylinders);
    return std::move(w).take();
}

TeamMember fromJson(const nlohmann::json& json, std::type_identity<TeamMember>) {
    const detail::RecordReader r(json, "TeamMember");
    return TeamMember{
        .id = r.requiredText("id"),
        .name = r.requiredText("name"),
        .sacLpm = r.requiredNumber("sacLpm"),
        .cylinders = detail::requiredRecordList<TeamCylinder>(r, "cylinders"),
    };
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::TeamMember>::operator()(const ostrakel::TeamMember& member) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(member.id));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(member.name));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(member.sacLpm));
    for (const ostrakel::TeamCylinder& c : member.cylinders) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::TeamCylinder>{}(c));
    }
    return seed;
}
