// Isobaric counter-diffusion: judging gas switches that trade helium for nitrogen.
#include "ostrakel/gas/icd_rule.hpp"

#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <limits>

namespace ostrakel::IcdRule {

namespace {

constexpr double changeSlack = 1e-6;
constexpr double depthSlack = 1e-6;
constexpr double fractionSlack = 1e-9;
/// Below this a gas counts as helium-free.
constexpr double heliumFree = 0.005;

bool isHeliumFree(const Gas& gas) {
    return gas.fHe < heliumFree;
}

std::int64_t percentHalfUp(double fraction) {
    const double value = fraction * 100.0;
    const double whole = std::floor(value);
    const double rounded = value - whole >= 0.5 ? whole + 1 : whole;
    return clampedInt64(rounded, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

} // namespace

std::string_view toString(Level level) {
    switch (level) {
    case Level::ok:
        return "ok";
    case Level::warning:
        return "warning";
    case Level::danger:
        return "danger";
    }
    return "ok";
}

std::optional<Level> levelFromString(std::string_view text) {
    for (const Level level : allLevels) {
        if (toString(level) == text) {
            return level;
        }
    }
    return std::nullopt;
}

std::int64_t Result::n2Percent() const {
    return percentHalfUp(dN2);
}

std::int64_t Result::hePercent() const {
    return percentHalfUp(dHe);
}

std::optional<WarningSeverity> Result::severity() const {
    switch (level) {
    case Level::ok:
        return std::nullopt;
    case Level::warning:
        return WarningSeverity::warning;
    case Level::danger:
        return WarningSeverity::danger;
    }
    return std::nullopt;
}

Result check(const Gas& from, const Gas& to, double depthM) {
    const double dN2 = to.fN2() - from.fN2();
    const double dHe = from.fHe - to.fHe;
    if (dHe <= changeSlack || dN2 <= changeSlack) {
        return {Level::ok, dN2, dHe};
    }
    if (isHeliumFree(to) && depthM > heliumFreeDepth + depthSlack) {
        return {Level::danger, dN2, dHe};
    }
    if (dN2 > dHe / 5 + fractionSlack) {
        return {Level::warning, dN2, dHe};
    }
    return {Level::ok, dN2, dHe};
}

bool allowed(const Gas& from, const Gas& to, double depthM) {
    return check(from, to, depthM).level != Level::danger;
}

bool decoBlocked(const Gas& from, const Gas& candidate) {
    return from.fHe > changeSlack && isHeliumFree(candidate) &&
           candidate.fO2 < decoAfterHeliumMinO2 - fractionSlack;
}

bool blocksSwitch(const Gas& from, const Gas& to, double /*depthM*/) {
    return decoBlocked(from, to);
}

} // namespace ostrakel::IcdRule

std::size_t std::hash<ostrakel::IcdRule::Result>::operator()(
    const ostrakel::IcdRule::Result& result) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, static_cast<std::size_t>(result.level));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(result.dN2));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(result.dHe));
    return seed;
}
