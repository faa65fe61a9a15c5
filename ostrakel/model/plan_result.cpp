// The planner's answer for one plan: schedule, times, oxygen, gas use, warnings and tissues.
#include "ostrakel/model/plan_result.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace ostrakel {

namespace {

constexpr std::string_view planResultRecord = "PlanResult";

void hashNumbers(std::size_t& seed, const std::vector<double>& values) {
    hashCombine(seed, values.size());
    for (double value : values) {
        hashCombine(seed, hashDouble(value));
    }
}

std::size_t hashResult(const PlanResult& result) noexcept {
    std::size_t seed = 0;
    hashCombine(seed, std::hash<std::string>{}(result.modelLabel));
    hashList(seed, result.steps);
    hashCombine(seed, hashDouble(result.runtimeMin));
    hashCombine(seed, hashDouble(result.decoTimeMin));
    hashCombine(seed, hashDouble(result.stopTimeMin));
    hashCombine(seed, hashDouble(result.firstStopM));
    hashCombine(seed, std::hash<std::int64_t>{}(result.ndlAtBottomMin));
    hashCombine(seed, hashDouble(result.maxDepthM));
    hashCombine(seed, hashDouble(result.cns));
    hashCombine(seed, hashDouble(result.otu));
    hashList(seed, result.gasUsage);
    hashCombine(seed, hashDouble(result.ccrO2Litres));
    hashCombine(seed, hashDouble(result.ccrDiluentLitres));
    hashList(seed, result.warnings);
    hashList(seed, result.profile());
    hashCombine(seed, std::hash<TissueState>{}(result.tissuesAtEnd));
    hashNumbers(seed, result.tissueLoadAtEnd);
    hashNumbers(seed, result.gfAtSurface);
    hashOptional(seed, result.error);
    hashList(seed, result.exactSteps);
    hashList(seed, result.segments);
    return seed;
}

nlohmann::json stepJson(const PlanStep& step) {
    return toJson(step);
}
nlohmann::json usageJson(const GasUsage& usage) {
    return toJson(usage);
}
nlohmann::json warningJson(const PlanWarning& warning) {
    return toJson(warning);
}
nlohmann::json pointJson(const ProfilePoint& point) {
    return toJson(point);
}

} // namespace

PlanResult::PlanResult(std::string modelLabel_, std::vector<PlanStep> steps_, double runtimeMin_,
                       double decoTimeMin_, double stopTimeMin_, double firstStopM_,
                       std::int64_t ndlAtBottomMin_, double maxDepthM_, double cns_, double otu_,
                       std::vector<GasUsage> gasUsage_, double ccrO2Litres_,
                       double ccrDiluentLitres_, std::vector<PlanWarning> warnings_,
                       ProfileSamples samples_, TissueState tissuesAtEnd_,
                       std::vector<double> tissueLoadAtEnd_, std::vector<double> gfAtSurface_,
                       std::optional<std::string> error_, std::vector<PlanStep> exactSteps_,
                       std::vector<PlanStep> segments_)
    : modelLabel(std::move(modelLabel_)), steps(std::move(steps_)), runtimeMin(runtimeMin_),
      decoTimeMin(decoTimeMin_), stopTimeMin(stopTimeMin_), firstStopM(firstStopM_),
      ndlAtBottomMin(ndlAtBottomMin_), maxDepthM(maxDepthM_), cns(cns_), otu(otu_),
      gasUsage(std::move(gasUsage_)), ccrO2Litres(ccrO2Litres_),
      ccrDiluentLitres(ccrDiluentLitres_), warnings(std::move(warnings_)),
      tissuesAtEnd(std::move(tissuesAtEnd_)), tissueLoadAtEnd(std::move(tissueLoadAtEnd_)),
      gfAtSurface(std::move(gfAtSurface_)), error(std::move(error_)),
      exactSteps(std::move(exactSteps_)), segments(std::move(segments_)),
      profile_(std::move(samples_)) {}

bool PlanResult::hasGasReserve() const {
    return !error && !gasUsage.empty() &&
           std::all_of(gasUsage.begin(), gasUsage.end(),
                       [](const GasUsage& usage) { return usage.sufficient; });
}

bool PlanResult::hasSufficientGas() const {
    return hasGasReserve() && !hasCriticalWarnings();
}

bool PlanResult::hasCriticalWarnings() const {
    return std::any_of(warnings.begin(), warnings.end(), [](const PlanWarning& warning) {
        return warning.severity == WarningSeverity::danger;
    });
}

std::string PlanResult::statusLabel() const {
    if (error) {
        return I18n::text(PlanStatusText::failed);
    }
    if (hasCriticalWarnings()) {
        return I18n::text(PlanStatusText::critical);
    }
    if (warnings.empty()) {
        return I18n::text(PlanStatusText::clear);
    }
    return I18n::text(PlanStatusText::warnings);
}

nlohmann::json toJson(const PlanResult& result) {
    nlohmann::json json = nlohmann::json::object();
    json["modelLabel"] = result.modelLabel;
    json["steps"] = detail::listJson(result.steps, planResultRecord, "steps", stepJson);
    detail::putNumber(json, "runtimeMin", result.runtimeMin, planResultRecord);
    detail::putNumber(json, "decoTimeMin", result.decoTimeMin, planResultRecord);
    detail::putNumber(json, "stopTimeMin", result.stopTimeMin, planResultRecord);
    detail::putNumber(json, "firstStopM", result.firstStopM, planResultRecord);
    json["ndlAtBottomMin"] = result.ndlAtBottomMin;
    detail::putNumber(json, "maxDepthM", result.maxDepthM, planResultRecord);
    detail::putNumber(json, "cns", result.cns, planResultRecord);
    detail::putNumber(json, "otu", result.otu, planResultRecord);
    json["gasUsage"] = detail::listJson(result.gasUsage, planResultRecord, "gasUsage", usageJson);
    detail::putNumber(json, "ccrO2Litres", result.ccrO2Litres, planResultRecord);
    detail::putNumber(json, "ccrDiluentLitres", result.ccrDiluentLitres, planResultRecord);
    json["warnings"] = detail::listJson(result.warnings, planResultRecord, "warnings", warningJson);
    json["profile"] = detail::listJson(result.profile(), planResultRecord, "profile", pointJson);
    json["tissuesAtEnd"] = detail::nestedJson(result.tissuesAtEnd, planResultRecord, "tissuesAtEnd",
                                              [](const TissueState& s) { return toJson(s); });
    json["tissueLoadAtEnd"] =
        detail::numberListJson(result.tissueLoadAtEnd, planResultRecord, "tissueLoadAtEnd");
    json["gfAtSurface"] =
        detail::numberListJson(result.gfAtSurface, planResultRecord, "gfAtSurface");
    if (result.error) {
        json["error"] = *result.error;
    }
    return json;
}

PlanResult planResultFromJson(const nlohmann::json& json) {
    detail::requireObject(json, planResultRecord);
    const auto number = [&json](std::string_view member) {
        return detail::requireNumber(json, planResultRecord, member);
    };
    std::string modelLabel = detail::requireString(json, planResultRecord, "modelLabel");
    auto steps = detail::requireList(json, planResultRecord, "steps", planStepFromJson);
    const double runtimeMin = number("runtimeMin");
    const double decoTimeMin = number("decoTimeMin");
    const double stopTimeMin = number("stopTimeMin");
    const double firstStopM = number("firstStopM");
    const auto ndlAtBottomMin = detail::requireInteger(json, planResultRecord, "ndlAtBottomMin");
    const double maxDepthM = number("maxDepthM");
    const double cns = number("cns");
    const double otu = number("otu");
    auto gasUsage = detail::requireList(json, planResultRecord, "gasUsage", gasUsageFromJson);
    const double ccrO2Litres = number("ccrO2Litres");
    const double ccrDiluentLitres = number("ccrDiluentLitres");
    auto warnings = detail::requireList(json, planResultRecord, "warnings", planWarningFromJson);
    auto profile = detail::requireList(json, planResultRecord, "profile", profilePointFromJson);
    auto tissuesAtEnd =
        detail::nestedValue(detail::requireMember(json, planResultRecord, "tissuesAtEnd"),
                            planResultRecord, "tissuesAtEnd", tissueStateFromJson);
    auto tissueLoadAtEnd = detail::requireNumberList(json, planResultRecord, "tissueLoadAtEnd");
    auto gfAtSurface = detail::requireNumberList(json, planResultRecord, "gfAtSurface");
    auto error = detail::optionalString(json, planResultRecord, "error");
    return PlanResult(std::move(modelLabel), std::move(steps), runtimeMin, decoTimeMin, stopTimeMin,
                      firstStopM, ndlAtBottomMin, maxDepthM, cns, otu, std::move(gasUsage),
                      ccrO2Litres, ccrDiluentLitres, std::move(warnings), std::move(profile),
                      std::move(tissuesAtEnd), std::move(tissueLoadAtEnd), std::move(gfAtSurface),
                      std::move(error));
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::PlanResult>::operator()(const ostrakel::PlanResult& result) const noexcept {
    return ostrakel::hashResult(result);
}
