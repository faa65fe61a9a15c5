// The decompression model of a plan and its conservatism.
#include "ostrakel/model/deco_model.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <fmt/format.h>

namespace ostrakel {

namespace {

constexpr std::string_view decoModelRecord = "DecoModel";

// Reads from whatever record it is given, so the same function serves the nested form and the flat
// form with "type".
DecoModel::BuhlmannGF readBuhlmann(const detail::RecordReader& r) {
    return {r.requiredInteger("low"), r.requiredInteger("high")};
}

DecoModel::VpmB readVpm(const detail::RecordReader& r) {
    return {r.requiredInteger("conservatism")};
}

} // namespace

// Gradient factors 30 and 70 give "ZHL-16C GF 30/70", and a conservatism of 3 gives "VPM-B +3".
// Without a Bühlmann value, `vpm()` is used unchecked, here and below: a model must hold one of
// the two forms.
std::string DecoModel::label() const {
    if (const auto* b = buhlmann()) {
        return fmt::format("ZHL-16C GF {}/{}", b->low, b->high);
    }
    return fmt::format("VPM-B +{}", vpm()->conservatism);
}

double DecoModel::waterVapour() const {
    return isVPM() ? 0.0493 : 0.0627;
}

// Writes the flat form, with "type" beside the values. `toJson` writes the nested form instead,
// and `decoModelFromJson` reads both.
AnyJSON DecoModel::androidJSON() const {
    AnyJSON::Object object;
    if (const auto* b = buhlmann()) {
        object.emplace("type", "buhlmannGF");
        object.emplace("low", b->low);
        object.emplace("high", b->high);
    } else {
        object.emplace("type", "vpmB");
        object.emplace("conservatism", vpm()->conservatism);
    }
    return AnyJSON(std::move(object));
}

// The form's name is the single outer key, so 30/70 becomes {"buhlmannGF": {"low": 30, "high":
// 70}}. The names must match those tested in `decoModelFromJson`.
nlohmann::json toJson(const DecoModel& model) {
    nlohmann::json json = nlohmann::json::object();
    if (const auto* b = model.buhlmann()) {
        json["buhlmannGF"] = {{"low", b->low}, {"high", b->high}};
    } else {
        json["vpmB"] = {{"conservatism", model.vpm()->conservatism}};
    }
    return json;
}

DecoModel decoModelFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, decoModelRecord);
    // A nested member decides the form; a failure inside it does not fall back to "type".
    if (r.has("buhlmannGF")) {
        return detail::withPath(decoModelRecord, "buhlmannGF", std::nullopt, [&] {
            return DecoModel(
                readBuhlmann(detail::RecordReader(*r.find("buhlmannGF"), "BuhlmannGF")));
        });
    }
    if (r.has("vpmB")) {
        return detail::withPath(decoModelRecord, "vpmB", std::nullopt, [&] {
            return DecoModel(readVpm(detail::RecordReader(*r.find("vpmB"), "VpmB")));
        });
    }
    const std::string type = r.requiredText("type");
    if (type == "buhlmannGF") {
        return readBuhlmann(r);
    }
    if (type == "vpmB") {
        return readVpm(r);
    }
    // No return follows, so `fail` has to leave by throwing.
    r.fail("type", "unknown deco model");
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::DecoModel>::operator()(const ostrakel::DecoModel& model) const noexcept {
    std::size_t seed = 0;
    // The kind goes in before the numbers, so the form takes part in the hash as well. A new field
    // that equality compares belongs here too.
    ostrakel::hashCombine(seed, static_cast<std::size_t>(model.kind()));
    if (const auto* b = model.buhlmann()) {
        ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(b->low));
        ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(b->high));
    } else {
        ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(model.vpm()->conservatism));
    }
    return seed;
}
