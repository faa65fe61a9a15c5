// Isobaric counter-diffusion: judging gas switches that trade helium for nitrogen.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_id.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace ostrakel {

struct Gas;

/// Catalogue texts kept with the counter-diffusion rule.
namespace I18nIds {
inline constexpr TextId heliumFreeDeep{2653};
/// Shown by the dive-log import screen.
inline constexpr TextId garminLastImport{2654};
/// {0}: the name of the decompression gas.
inline constexpr TextId decoAfterTrimix{2655};
} // namespace I18nIds

namespace IcdRule {

/// Deepest switch to a helium-free gas that is tolerated, m.
inline constexpr double heliumFreeDepth = 30;
/// Least oxygen of a helium-free decompression gas after a helium gas.
inline constexpr double decoAfterHeliumMinO2 = 0.5;

enum class Level { ok, warning, danger };

inline constexpr std::array<Level, 3> allLevels = {Level::ok, Level::warning, Level::danger};

/// The raw text: the case name.
std::string_view toString(Level level);
/// Exactly "ok", "warning" or "danger"; nothing for any other text.
std::optional<Level> levelFromString(std::string_view text);

struct Result {
    Level level;
    double dN2; ///< rise of the nitrogen fraction (negative for a fall)
    double dHe; ///< fall of the helium fraction (negative for a rise)

    bool ok() const { return level == Level::ok; }
    /// Whole percent, halves rounded up; 0 for NaN, the integer limits for infinities.
    std::int64_t n2Percent() const;
    std::int64_t hePercent() const;
    /// The plan warning's severity: none for `ok`.
    std::optional<WarningSeverity> severity() const;

    friend bool operator==(const Result&, const Result&) = default;
};

/// The verdict on switching from `from` to `to` at `depthM`.
Result check(const Gas& from, const Gas& to, double depthM);
/// The switch is not `danger`.
bool allowed(const Gas& from, const Gas& to, double depthM);
/// A helium-free decompression gas with less than 50 % oxygen after a gas with helium.
bool decoBlocked(const Gas& from, const Gas& candidate);
/// `decoBlocked`; the depth does not enter it.
bool blocksSwitch(const Gas& from, const Gas& to, double depthM);

} // namespace IcdRule

} // namespace ostrakel

template <> struct std::hash<ostrakel::IcdRule::Result> {
    std::size_t operator()(const ostrakel::IcdRule::Result& result) const noexcept;
};
