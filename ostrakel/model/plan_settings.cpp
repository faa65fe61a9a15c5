// Every setting of the decompression planner that belongs to one plan.
#include "ostrakel/model/plan_settings.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ostrakel {

namespace {

inline constexpr TextId wetSuitText{542};
inline constexpr TextId drySuitText{543};
constexpr std::string_view emDash = "\u2014";

constexpr double maxPaddingMinutes = 30;
constexpr double maxSuitValue = 1'000'000;

bool underVersionedRule(const PlanSettings& s) {
    return s.sacRuleStored && *s.sacRuleStored > 0;
}

/// Half a stop increment, or nothing when the increment is not a positive number (a damaged
/// file): then only equal depths count as the same stop.
std::optional<double> halfStep(double stopIncrement) {
    if (std::isfinite(stopIncrement) && stopIncrement > 0) {
        return stopIncrement * 0.5;
    }
    return std::nullopt;
}

bool sameStop(double a, double b, const std::optional<double>& half) {
    return half ? std::fabs(a - b) < *half : a == b;
}

bool suitNumberInRange(double value) {
    return std::isfinite(value) && value >= 0 && value <= maxSuitValue;
}

} // namespace

void PlanSettings::setSacRule(std::int64_t version) {
    sacRuleStored = version == 0 ? std::nullopt : std::optional<std::int64_t>(version);
}

double PlanSettings::bottomSacFactor() const {
    if (sacBottomFactor) {
        return *sacBottomFactor;
    }
    return underVersionedRule(*this) ? defaultSacBottomFactor : 1.0;
}

double PlanSettings::decoSacFactor() const {
    if (sacDecoFactor) {
        return *sacDecoFactor;
    }
    return underVersionedRule(*this) ? defaultSacDecoFactor : 1.0;
}

double PlanSettings::calcSacBottom() const {
    return sacBottomCalc ? *sacBottomCalc : sacBottom * bottomSacFactor();
}

double PlanSettings::calcSacDeco() const {
    return sacDecoCalc ? *sacDecoCalc : sacDeco * decoSacFactor();
}

double PlanSettings::bottomCalcOf(double rate) const {
    return sacBottom > 0 ? rate * calcSacBottom() / sacBottom : rate * bottomSacFactor();
}

double PlanSettings::decoCalcOf(double rate) const {
    return sacDeco > 0 ? rate * calcSacDeco() / sacDeco : rate * decoSacFactor();
}

bool PlanSettings::sacByRule() const {
    return underVersionedRule(*this) && !sacBottomFactor && !sacDecoFactor && !sacBottomCalc &&
           !sacDecoCalc;
}

PlanSettings PlanSettings::withSacRule() const {
    PlanSettings copy = *this;
    copy.sacRuleStored = sacRuleVersion;
    copy.sacBottomFactor.reset();
    copy.sacDecoFactor.reset();
    copy.sacBottomCalc.reset();
    copy.sacDecoCalc.reset();
    return copy;
}

bool PlanSettings::bailoutAtTurnPoint() const {
    if (bailoutTurnPoint) {
        return *bailoutTurnPoint;
    }
    return bailoutLevel < 0 && !bailoutAfterMinutes;
}

std::optional<std::string> PlanSettings::exitMode() const {
    if (!bailoutTurnPoint && bailoutLevel < 0 && !bailoutAfterMinutes) {
        return bailoutExitMode;
    }
    return std::nullopt;
}

double PlanSettings::paddingAt(double depthM) const {
    if (!stopPadding) {
        return 0;
    }
    const auto half = halfStep(stopIncrement);
    double sum = 0;
    for (const auto& entry : *stopPadding) {
        if (sameStop(entry.depthM, depthM, half)) {
            sum += entry.minutes;
        }
    }
    return sum;
}

PlanSettings PlanSettings::withPadding(double depthM, double minutes) const {
    PlanSettings copy = *this;
    // A depth that is not a number would be "far" from nothing and so drop every entry.
    if (!std::isfinite(depthM)) {
        return copy;
    }
    const auto half = halfStep(stopIncrement);
    std::vector<StopPadding> kept;
    if (stopPadding) {
        kept.reserve(stopPadding->size() + 1);
        for (const auto& entry : *stopPadding) {
            if (!sameStop(entry.depthM, depthM, half)) {
                kept.push_back(entry);
            }
        }
    }
    const double rounded =
        std::isnan(minutes) ? 0 : std::clamp(roundHalfAway(minutes), 0.0, maxPaddingMinutes);
    if (rounded > 0) {
        kept.emplace_back(depthM, rounded);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const StopPadding& a, const StopPadding& b) {
        return a.depthM > b.depthM;
    });
    if (kept.empty()) {
        copy.stopPadding.reset();
    } else {
        copy.stopPadding = std::move(kept);
    }
    return copy;
}

std::string PlanSettings::exposureLabel() const {
    if (!suitNumberInRange(wetsuitMm) || !suitNumberInRange(undersuitG)) {
        return std::string(emDash);
    }
    switch (suit) {
    case SuitType::dry:
        return I18n::text(drySuitText, roundedInt64(undersuitG).value_or(0));
    case SuitType::wet:
        return I18n::text(wetSuitText, roundedInt64(wetsuitMm).value_or(0));
    }
    return std::string(emDash);
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::PlanSettings>::operator()(const ostrakel::PlanSettings& s) const noexcept {
    using ostrakel::hashCombine;
    using ostrakel::hashDouble;
    using ostrakel::hashOptional;
    using ostrakel::hashOptionalDouble;
    const auto flag = [](bool b) -> std::size_t { return b ? 1u : 0u; };
    const auto enumHash = [](auto e) { return static_cast<std::size_t>(e); };
    std::size_t seed = 0;
    hashCombine(seed, std::hash<ostrakel::DecoModel>{}(s.model));
    hashCombine(seed, enumHash(s.ocConfiguration));
    hashCombine(seed, enumHash(s.mode));
    hashCombine(seed, hashDouble(s.bottomSetpoint));
    hashCombine(seed, hashDouble(s.decoSetpoint));
    hashCombine(seed, flag(s.setpointByDepth));
    hashCombine(seed, hashDouble(s.descentLowSetpoint));
    hashCombine(seed, hashDouble(s.descentSwitchDepth));
    hashCombine(seed, hashDouble(s.ascentLowSetpoint));
    hashCombine(seed, hashDouble(s.ascentSwitchDepth));
    hashOptionalDouble(seed, s.bailoutSAC);
    hashCombine(seed, hashDouble(s.bailoutDelayMinutes));
    hashCombine(seed, hashDouble(s.bubbleCheckMin));
    hashCombine(seed, hashDouble(s.bubbleCheckDepth));
    hashCombine(seed, std::hash<std::int64_t>{}(s.bailoutLevel));
    hashOptionalDouble(seed, s.bailoutAfterMinutes);
    hashOptional(seed, s.bailoutLostCylinderId);
    hashCombine(seed, hashDouble(s.descentRate));
    hashCombine(seed, hashDouble(s.ascentRate));
    hashCombine(seed, hashDouble(s.finalAscentRate));
    hashCombine(seed, hashDouble(s.lastStopDepth));
    hashCombine(seed, hashDouble(s.stopIncrement));
    hashCombine(seed, hashDouble(s.decoSwitchPpO2));
    hashCombine(seed, hashDouble(s.bottomPpO2Max));
    hashCombine(seed, hashDouble(s.sacBottom));
    hashCombine(seed, hashDouble(s.sacDeco));
    hashCombine(seed, hashDouble(s.reserveBar));
    hashCombine(seed, flag(s.safetyStop));
    hashCombine(seed, hashDouble(s.safetyStopMinutes));
    hashCombine(seed, hashDouble(s.safetyStopDepth));
    hashCombine(seed, flag(s.o2Narcotic));
    hashCombine(seed, hashDouble(s.endLimit));
    hashCombine(seed, flag(s.airBreaks));
    hashCombine(seed, hashDouble(s.airBreakOnMinutes));
    hashCombine(seed, hashDouble(s.airBreakOffMinutes));
    hashCombine(seed, hashDouble(s.gasSwitchMinutes));
    hashCombine(seed, hashDouble(s.ccrO2Lpm));
    hashCombine(seed, hashDouble(s.ccrDiluentLpm));
    hashCombine(seed, hashDouble(s.loopVolumeL));
    hashCombine(seed, hashDouble(s.ccrO2CylinderL));
    hashCombine(seed, hashDouble(s.ccrO2CylinderBar));
    hashCombine(seed, enumHash(s.suit));
    hashCombine(seed, hashDouble(s.wetsuitMm));
    hashCombine(seed, hashDouble(s.undersuitG));
    hashCombine(seed, hashDouble(s.weightsKg));
    hashOptional(seed, s.undersuitKind);
    hashOptional(seed, s.undersuitName);
    hashOptional(seed, s.gfsHigh);
    hashOptional(seed, s.scr);
    hashOptionalDouble(seed, s.ccrStopsAscentRate);
    hashOptional(seed, s.bailoutTurnPoint);
    hashOptional(seed, s.bailoutExitMode);
    const auto hashList = [&](const auto& list) {
        hashCombine(seed, list ? 1u : 0u);
        if (list) {
            hashCombine(seed, list->size());
            for (const auto& entry : *list) {
                hashCombine(seed, std::hash<std::decay_t<decltype(entry)>>{}(entry));
            }
        }
    };
    hashList(s.stopPadding);
    hashList(s.manualSetpoints);
    const auto modeHash = [&](const std::optional<ostrakel::GasSelectionMode>& m) {
        hashCombine(seed, m ? 1u + enumHash(*m) : 0u);
    };
    modeHash(s.gasSetDiluentMode);
    modeHash(s.gasSetGasMode);
    hashOptional(seed, s.gasSetProposed);
    hashOptional(seed, s.gasSetAgency);
    hashOptional(seed, s.gasSetProgram);
    hashOptional(seed, s.gasSetAccepted);
    hashOptionalDouble(seed, s.sacBottomFactor);
    hashOptionalDouble(seed, s.sacDecoFactor);
    hashOptionalDouble(seed, s.sacBottomCalc);
    hashOptionalDouble(seed, s.sacDecoCalc);
    hashOptional(seed, s.sacRuleStored);
    return seed;
}
