// The constants of the VPM-B bubble model and the diver's conservatism level.
#include "ostrakel/physics/vpmb_params.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Turns the bubble-model constants into JSON and back, holds the conservatism level within its
// table and hashes a whole set. A level given to the constructor is limited at once, but one read
// from JSON is stored as it stands, so users of the factor table go through `clampedLevel`.
// Writer, reader and hash each list the fields by hand: a new field must be added to all three,
// while the defaulted equality picks it up by itself.
constexpr std::string_view vpmbParamsRecord = "VPMBParams";
// Last index of the five-entry `conservatismLevels`; the two must change together.
constexpr std::int64_t maxLevel = 4;

std::int64_t clamp(std::int64_t level) {
    return level < 0 ? 0 : (level > maxLevel ? maxLevel : level);
}

} // namespace

VPMBParams::VPMBParams(std::int64_t level) : conservatism(clamp(level)) {}

// `conservatism` is a public field, so it may have left the range since construction. Limiting
// comes before the cast: −1 cast directly would become a huge index, whereas here it gives 0, and
// 9 gives 4.
std::size_t VPMBParams::clampedLevel() const {
    return static_cast<std::size_t>(clamp(conservatism));
}

nlohmann::json toJson(const VPMBParams& params) {
    nlohmann::json json = nlohmann::json::object();
    detail::putNumber(json, "critRadiusN2", params.critRadiusN2, vpmbParamsRecord);
    detail::putNumber(json, "critRadiusHe", params.critRadiusHe, vpmbParamsRecord);
    detail::putNumber(json, "critVolumeLambda", params.critVolumeLambda, vpmbParamsRecord);
    detail::putNumber(json, "gradientOfImperm", params.gradientOfImperm, vpmbParamsRecord);
    detail::putNumber(json, "gamma", params.gamma, vpmbParamsRecord);
    detail::putNumber(json, "gammaC", params.gammaC, vpmbParamsRecord);
    detail::putNumber(json, "regenerationTime", params.regenerationTime, vpmbParamsRecord);
    detail::putNumber(json, "otherGases", params.otherGases, vpmbParamsRecord);
    // Written unclamped, so a stored level of 9 is written back as 9.
    json["conservatism"] = params.conservatism;
    return json;
}

VPMBParams vpmbParamsFromJson(const nlohmann::json& json) {
    detail::requireObject(json, vpmbParamsRecord);
    const auto number = [&json](std::string_view member) {
        return detail::requireNumber(json, vpmbParamsRecord, member);
    };
    VPMBParams params;
    params.critRadiusN2 = number("critRadiusN2");
    params.critRadiusHe = number("critRadiusHe");
    params.critVolumeLambda = number("critVolumeLambda");
    params.gradientOfImperm = number("gradientOfImperm");
    params.gamma = number("gamma");
    params.gammaC = number("gammaC");
    params.regenerationTime = number("regenerationTime");
    params.otherGases = number("otherGases");
    params.conservatism = detail::requireInteger(json, vpmbParamsRecord, "conservatism");
    return params;
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::VPMBParams>::operator()(const ostrakel::VPMBParams& params) const noexcept {
    std::size_t seed = 0;
    for (double value : {params.critRadiusN2, params.critRadiusHe, params.critVolumeLambda,
                         params.gradientOfImperm, params.gamma, params.gammaC,
                         params.regenerationTime, params.otherGases}) {
        ostrakel::hashCombine(seed, ostrakel::hashDouble(value));
    }
    // The level is hashed as stored, in step with equality: 4 and 9 scale the radii alike but are
    // different sets.
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(params.conservatism));
    return seed;
}
