// The stored pressure series of one logged cylinder.
#include "ostrakel/divelog/dive_tank.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

namespace {

// Checks, stores and hashes the pressure series of one cylinder. Reading is lenient and leaves
// judgement to isValid, so a caller that needs a usable series calls that after fromJson.
constexpr std::string_view diveTankRecord = "DiveTank";

/// A list of whole numbers; any other value, or a list holding anything else, reads as empty.
std::vector<std::int64_t> integers(const detail::Json* value) {
    std::vector<std::int64_t> out;
    if (value == nullptr || !value->is_array()) {
        return out;
    }
    out.reserve(value->size());
    for (const auto& element : *value) {
        // A number written as 12.0 parses as floating point and is refused here, which empties the
        // whole list.
        const auto v = element.is_number_integer() ? detail::jsonInteger(element) : std::nullopt;
        if (!v) {
            return {};
        }
        out.push_back(*v);
    }
    return out;
}

} // namespace

bool DiveTank::isValid() const {
    // The lengths are compared before the loop because p is indexed by positions of t. Two empty
    // lists pass.
    if (!graphemesAtMost(name, 40) || t.size() > 2400 || t.size() != p.size()) {
        return false;
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Equal neighbouring times fail too, and the upper pressure limit of 6000 tenths is 600
        // bar.
        if ((i > 0 && t[i] <= t[i - 1]) || p[i] < 0 || p[i] > 6000) {
            return false;
        }
    }
    return true;
}

nlohmann::ordered_json toJson(const DiveTank& tank) {
    detail::RecordWriter w(diveTankRecord);
    w.text("name", tank.name);
    w.value("t", detail::OrderedJson(tank.t));
    w.value("p", detail::OrderedJson(tank.p));
    return std::move(w).take();
}

DiveTank fromJson(const nlohmann::json& json, std::type_identity<DiveTank>) {
    const detail::RecordReader r(json, diveTankRecord);
    DiveTank tank;
    tank.name = r.text("name").value_or("");
    tank.t = integers(r.find("t"));
    tank.p = integers(r.find("p"));
    return tank;
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::DiveTank>::operator()(const ostrakel::DiveTank& tank) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = std::hash<std::string>{}(tank.name);
    for (const auto& list : {&tank.t, &tank.p}) {
        // Mixing in the length marks where each list ends; otherwise times 1, 2 with pressure 3
        // would feed the same values as time 1 with pressures 2, 3.
        hashCombine(seed, list->size());
        for (const auto v : *list) {
            hashCombine(seed, std::hash<std::int64_t>{}(v));
        }
    }
    return seed;
}
