// One row of a dive schedule and the kinds of rows.
#include "ostrakel/model/plan_step.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

constexpr std::string_view planStepRecord = "PlanStep";

std::size_t hashStep(const PlanStep& step) noexcept {
    std::size_t seed = 0;
    hashCombine(seed, std::hash<std::int64_t>{}(step.id));
    hashCombine(seed, static_cast<std::size_t>(step.kind));
    hashCombine(seed, hashDouble(step.startDepth));
    hashCombine(seed, hashDouble(step.endDepth));
    hashCombine(seed, hashDouble(step.durationMin));
    hashCombine(seed, hashDouble(step.runtimeMin));
    hashCombine(seed, std::hash<std::int64_t>{}(step.cylinderIndex));
    hashCombine(seed, std::hash<std::string>{}(step.gasName));
    hashCombine(seed, hashDouble(step.ppO2));
    hashCombine(seed, hashDouble(step.endM));
    hashCombine(seed, hashDouble(step.ceilingM));
    hashCombine(seed, step.isLoop ? 1u : 0u);
    hashCombine(seed, hashDouble(step.paddingMin));
    hashOptionalDouble(seed, step.manualSetpoint);
    hashOptionalDouble(seed, step.manualSetpointFrom);
    hashOptional(seed, step.vizuLeg);
    hashCombine(seed, step.inVizu ? 1u : 0u);
    return seed;
}

} // namespace

std::string_view toString(StepKind kind) {
    switch (kind) {
    case StepKind::descent:
        return "descent";
    case StepKind::level:
        return "level";
    case StepKind::ascent:
        return "ascent";
    case StepKind::stop:
        return "stop";
    case StepKind::gasSwitch:
        return "gasSwitch";
    case StepKind::safetyStop:
        return "safetyStop";
    case StepKind::airBreak:
        return "airBreak";
    case StepKind::check:
        return "check";
    }
    return "descent";
}

std::optional<StepKind> stepKindFromString(std::string_view text) {
    for (StepKind kind : allStepKinds) {
        if (toString(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

nlohmann::json toJson(const PlanStep& step) {
    nlohmann::json json = nlohmann::json::object();
    json["id"] = step.id;
    json["kind"] = toString(step.kind);
    detail::putNumber(json, "startDepth", step.startDepth, planStepRecord);
    detail::putNumber(json, "endDepth", step.endDepth, planStepRecord);
    detail::putNumber(json, "durationMin", step.durationMin, planStepRecord);
    detail::putNumber(json, "runtimeMin", step.runtimeMin, planStepRecord);
    json["cylinderIndex"] = step.cylinderIndex;
    json["gasName"] = step.gasName;
    detail::putNumber(json, "ppO2", step.ppO2, planStepRecord);
    detail::putNumber(json, "endM", step.endM, planStepRecord);
    detail::putNumber(json, "ceilingM", step.ceilingM, planStepRecord);
    json["isLoop"] = step.isLoop;
    detail::putNumber(json, "paddingMin", step.paddingMin, planStepRecord);
    detail::putOptionalNumber(json, "manualSetpoint", step.manualSetpoint, planStepRecord);
    detail::putOptionalNumber(json, "manualSetpointFrom", step.manualSetpointFrom, planStepRecord);
    if (step.vizuLeg) {
        json["vizuLeg"] = *step.vizuLeg;
    }
    json["inVizu"] = step.inVizu;
    return json;
}

PlanStep planStepFromJson(const nlohmann::json& json) {
    detail::requireObject(json, planStepRecord);
    const auto id = detail::requireInteger(json, planStepRecord, "id");
    const auto& kindText = detail::requireString(json, planStepRecord, "kind");
    const auto kind = stepKindFromString(kindText);
    if (!kind) {
        detail::failMember(planStepRecord, "kind", "unknown kind \"" + excerpt(kindText) + "\"");
    }
    const auto number = [&json](std::string_view member) {
        return detail::requireNumber(json, planStepRecord, member);
    };
    const double startDepth = number("startDepth");
    const double endDepth = number("endDepth");
    const double durationMin = number("durationMin");
    const double runtimeMin = number("runtimeMin");
    const auto cylinderIndex = detail::requireInteger(json, planStepRecord, "cylinderIndex");
    std::string gasName = detail::requireString(json, planStepRecord, "gasName");
    const double ppO2 = number("ppO2");
    const double endM = number("endM");
    const double ceilingM = number("ceilingM");
    const bool isLoop = detail::requireBool(json, planStepRecord, "isLoop");
    const double paddingMin = number("paddingMin");
    const auto manualSetpoint = detail::optionalNumber(json, planStepRecord, "manualSetpoint");
    const auto manualSetpointFrom =
        detail::optionalNumber(json, planStepRecord, "manualSetpointFrom");
    const auto vizuLeg = detail::optionalInteger(json, planStepRecord, "vizuLeg");
    const bool inVizu = detail::requireBool(json, planStepRecord, "inVizu");
    return PlanStep(id, *kind, startDepth, endDepth, durationMin, runtimeMin, cylinderIndex,
                    std::move(gasName), ppO2, endM, ceilingM, isLoop, paddingMin, manualSetpoint,
                    manualSetpointFrom, vizuLeg, inVizu);
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::PlanStep>::operator()(const ostrakel::PlanStep& step) const noexcept {
    return ostrakel::hashStep(step);
}
