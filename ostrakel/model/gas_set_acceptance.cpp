// The diver's acceptance of a plan's gas set, kept in the plan's settings.
#include "ostrakel/model/gas_set_acceptance.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <limits>

namespace ostrakel {

namespace {

constexpr std::string_view gasSetAcceptanceRecord = "GasSetAcceptance";

nlohmann::json textOrNull(const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

/// Never fails: the stamp is informative and must not cost the diver the acceptance.
std::int64_t readAcceptedAt(const detail::RecordReader& r) {
    const auto* value = r.present("acceptedAt");
    if (value == nullptr || !value->is_number()) {
        return 0;
    }
    if (const auto whole = detail::jsonInteger(*value)) {
        return *whole;
    }
    return clampedInt64(value->get<double>(), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

} // namespace

nlohmann::json toJson(const GasSetAcceptance& acceptance) {
    nlohmann::json json = nlohmann::json::object();
    json["origin"] = acceptance.origin;
    json["agency"] = textOrNull(acceptance.agency);
    json["program"] = textOrNull(acceptance.program);
    json["outcome"] = textOrNull(acceptance.outcome);
    json["violations"] = acceptance.violations;
    json["conditions"] = acceptance.conditions;
    json["set"] = acceptance.set;
    json["acceptedAt"] = acceptance.acceptedAt;
    return json;
}

GasSetAcceptance gasSetAcceptanceFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, gasSetAcceptanceRecord);
    GasSetAcceptance acceptance(
        r.optionalText("origin").value_or(std::string(GasSetAcceptance::originUser)));
    acceptance.agency = r.optionalText("agency");
    acceptance.program = r.optionalText("program");
    acceptance.outcome = r.optionalText("outcome");
    if (const auto* list = r.present("violations")) {
        acceptance.violations =
            detail::listOf<std::string>(r, "violations", *list, [](const auto& e) {
                if (!e.is_string()) {
                    throw DecodingError("not a text");
                }
                return e.template get<std::string>();
            });
    }
    if (const auto* map = r.present("conditions")) {
        if (!map->is_object()) {
            r.fail("conditions", "not an object");
        }
        for (const auto& [key, value] : map->items()) {
            if (!value.is_string()) {
                const std::string name = excerpt(key);
                r.fail("conditions", "\"" + name + "\" is not a text");
            }
            acceptance.conditions.emplace(key, value.get<std::string>());
        }
    }
    acceptance.set = r.optionalText("set").value_or(std::string());
    acceptance.acceptedAt = readAcceptedAt(r);
    return acceptance;
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::GasSetAcceptance>::operator()(
    const ostrakel::GasSetAcceptance& acceptance) const noexcept {
    using ostrakel::hashCombine;
    const std::hash<std::string> text;
    std::size_t seed = 0;
    hashCombine(seed, text(acceptance.origin));
    ostrakel::hashOptional(seed, acceptance.agency);
    ostrakel::hashOptional(seed, acceptance.program);
    ostrakel::hashOptional(seed, acceptance.outcome);
    hashCombine(seed, acceptance.violations.size());
    for (const auto& v : acceptance.violations) {
        hashCombine(seed, text(v));
    }
    hashCombine(seed, acceptance.conditions.size());
    for (const auto& [key, value] : acceptance.conditions) {
        hashCombine(seed, text(key));
        hashCombine(seed, text(value));
    }
    hashCombine(seed, text(acceptance.set));
    hashCombine(seed, std::hash<std::int64_t>{}(acceptance.acceptedAt));
    return seed;
}
