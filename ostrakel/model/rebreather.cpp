// The rebreather unit of a plan, a kit or the diver's profile.
#include "ostrakel/model/rebreather.hpp"

#include "ostrakel/model/rebreather_models.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_members_internal.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <cmath>

namespace ostrakel {

namespace {

// Checks a rebreather's fields, builds the text that names it, finds its unit, and handles its
// JSON and hash. The label and the unit both look the model key up among the built-in models first
// and fall back on the typed name. Validity is a separate question that neither the lookups nor
// the JSON functions ask, so a caller that needs the limits must call isValid itself.
bool inRange(const std::optional<double>& value) {
    // An absent value passes. A present one must be finite and lie from 0 to 1000, both ends
    // included, so 1000 passes and NaN fails.
    return !value || (std::isfinite(*value) && *value >= 0 && *value <= 1000);
}

/// Set unless empty after trimming spaces and tabs.
bool hasName(std::string_view name) {
    return !detail::trimBlanks(name).empty();
}

} // namespace

bool Rebreather::isValid() const {
    // Text lengths count graphemes, not bytes, so an accented letter uses up one of the 40 or 80
    // places however it is encoded.
    return graphemesAtMost(model, 40) && graphemesAtMost(name, 80) && inRange(scrubberMinutes) &&
           inRange(o2CylinderL) && inRange(diluentCylinderL);
}

std::string Rebreather::label() const {
    const auto builtIn = RebreatherModels::model(model);
    // A key that is not built in and the key `other` both skip this branch, leaving the typed name
    // to stand alone.
    if (builtIn && builtIn->key != RebreatherModels::other) {
        std::string out(builtIn->label);
        // A name of blanks adds no brackets. Trimming serves only this test; the name itself is
        // put in as stored.
        if (hasName(name)) {
            out += " (";
            out += name;
            out += ')';
        }
        return out;
    }
    return hasName(name) ? name : I18n::text(RebreatherText::modelOther);
}

std::optional<std::string> Rebreather::unit(RebreatherUnitRecogniser unitIn) const {
    // A built-in model's own unit wins over the typed name. A built-in model without one still
    // goes on to the recogniser.
    if (const auto builtIn = RebreatherModels::model(model); builtIn && builtIn->unit) {
        return std::string(*builtIn->unit);
    }
    // The recogniser may be null, and then there is no unit.
    return unitIn ? unitIn(name) : std::nullopt;
}

nlohmann::json toJson(const Rebreather& rebreather) {
    constexpr std::string_view record = "Rebreather";
    nlohmann::json json = nlohmann::json::object();
    json["model"] = rebreather.model;
    json["name"] = rebreather.name;
    detail::putOptionalNumber(json, "scrubberMinutes", rebreather.scrubberMinutes, record);
    detail::putOptionalNumber(json, "o2CylinderL", rebreather.o2CylinderL, record);
    detail::putOptionalNumber(json, "diluentCylinderL", rebreather.diluentCylinderL, record);
    return json;
}

Rebreather rebreatherFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, "Rebreather");
    Rebreather rebreather;
    // A text that is not there leaves the member as default construction set it.
    if (auto model = r.optionalText("model")) {
        rebreather.model = std::move(*model);
    }
    if (auto name = r.optionalText("name")) {
        rebreather.name = std::move(*name);
    }
    rebreather.scrubberMinutes = r.optionalNumber("scrubberMinutes");
    rebreather.o2CylinderL = r.optionalNumber("o2CylinderL");
    rebreather.diluentCylinderL = r.optionalNumber("diluentCylinderL");
    return rebreather;
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::Rebreather>::operator()(const ostrakel::Rebreather& rebreather) const noexcept {
    std::size_t seed = 0;
    // Both texts are hashed as stored, without trimming, so a trailing space makes a different
    // input.
    ostrakel::hashCombine(seed, std::hash<std::string>{}(rebreather.model));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(rebreather.name));
    ostrakel::hashOptionalDouble(seed, rebreather.scrubberMinutes);
    ostrakel::hashOptionalDouble(seed, rebreather.o2CylinderL);
    ostrakel::hashOptionalDouble(seed, rebreather.diluentCylinderL);
    return seed;
}
