// Where a dive takes place for the physics: altitude, water and ambient pressure at depth.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class DiveEnvironment;

/// The kind of water. `en13319` is the reference water of depth gauges.
enum class WaterType { salt, fresh, en13319 };

inline constexpr std::array<WaterType, 3> allWaterTypes = {WaterType::salt, WaterType::fresh,
                                                           WaterType::en13319};

std::string_view toString(WaterType water);
/// Exactly "salt", "fresh" or "en13319"; nothing for any other text.
std::optional<WaterType> waterTypeFromString(std::string_view text);

/// Bar per metre of depth (0.101, 0.09807, 0.09985): fixed constants, not derived from the
/// nominal density.
double barPerMetre(WaterType water);
/// Nominal density in kg/L (1.03, 1.0, 1.02).
double nominalDensity(WaterType water);

/// Catalogue texts of the water density.
namespace WaterDensityText {
inline constexpr TextId recreational{2633};
inline constexpr TextId water{2634}; ///< {0}: the short density text
inline constexpr TextId field{2635}; ///< label of the density input field
inline constexpr TextId chipFresh{2636};
inline constexpr TextId chipEN{2637};
inline constexpr TextId chipSea{2638};
inline constexpr TextId chipRedSea{2639};
} // namespace WaterDensityText

namespace WaterDensity {

inline constexpr double minKgL = 1.0;
inline constexpr double maxKgL = 1.05;
inline constexpr double stepKgL = 0.005;
/// Standard gravity: bar per metre of depth for each kg/L of density.
inline constexpr double barPerMetrePerKgL = 0.0980665;

struct Chip {
    TextId label; ///< takes the short density text as {0}
    double valueKgL;
};

/// The preset choices in the order the screens show them.
inline constexpr std::array<Chip, 4> chips = {{{WaterDensityText::chipFresh, 1.0},
                                               {WaterDensityText::chipEN, 1.02},
                                               {WaterDensityText::chipSea, 1.025},
                                               {WaterDensityText::chipRedSea, 1.03}}};

/// Rounded to three decimals, halves away from zero.
double rounded(double densityKgL);
/// Present, finite and within 1.0 to 1.05 after rounding to three decimals.
bool isValid(std::optional<double> densityKgL);
/// Up to 1.009 fresh, up to 1.024 EN 13319, above that salt (after rounding).
WaterType nearestWater(double densityKgL);
/// Exactly `digits` decimals with the interface language's decimal sign.
std::string decimalText(double value, int digits);
/// `decimalText` of the three-decimal rounding.
std::string text(double densityKgL, int digits);
/// The value shown in the density input field: three decimals.
std::string fieldText(double densityKgL);
/// Two decimals unless the third is not zero: "1.00", "1.03", "1.025".
std::string shortText(double densityKgL);
/// A typed density: blanks trimmed, "," read as "."; nothing for an empty text, a text with
/// more than one decimal sign, a non-number or a non-finite value. The result is not clamped.
std::optional<double> parse(std::string_view text);

} // namespace WaterDensity

/// Alveolar water-vapour pressures of the tissue models, bar.
namespace WaterVapour {
inline constexpr double buhlmann = 0.0627;
inline constexpr double schreiner = 0.0493;
} // namespace WaterVapour

/// The altitude of the surface and the water of a dive.
///
/// The water type and the stated density are kept consistent through the setters: choosing a
/// water type drops a stated density, stating a density picks the nearest water type. A stated
/// density outside 1.0 to 1.05 (possible only from stored records) is kept but never used.
class DiveEnvironment {
public:
    /// No stated density.
    DiveEnvironment(double altitudeM, WaterType water) : altitudeM_(altitudeM), water_(water) {}
    /// A present, finite density is stored clamped and decides the water type (`water` is then
    /// ignored); otherwise `water` is used and no density is stated.
    DiveEnvironment(double altitudeM, std::optional<double> waterDensityKgL, WaterType water);

    /// The fields exactly as stored, without any adjustment (for readers of stored records).
    static DiveEnvironment fromStored(double altitudeM, WaterType water,
                                      std::optional<double> waterDensity,
                                      std::optional<bool> stated);

    double altitudeM() const { return altitudeM_; }
    void setAltitudeM(double altitudeM) { altitudeM_ = altitudeM; }

    WaterType water() const { return water_; }
    /// Always removes the stated density.
    void setWater(WaterType water);

    /// The stated density as stored, kg/L, valid or not.
    std::optional<double> waterDensity() const { return waterDensity_; }
    /// An absent or non-finite density removes the stated one and keeps the water type;
    /// otherwise it is rounded to three decimals, clamped to 1.0 to 1.05, stored, and the
    /// water type becomes the nearest one.
    void setWaterDensity(std::optional<double> densityKgL);

    /// Carried with the record; nothing here reads it.
    std::optional<bool> stated() const { return stated_; }
    void setStated(std::optional<bool> stated) { stated_ = stated; }

    /// The stated density when valid, else nothing.
    std::optional<double> density() const;
    /// The valid stated density, else the water type's nominal density.
    double shownDensity() const;
    double barPerMetre() const;
    /// Absolute pressure at the surface (standard barometric formula), bar.
    double surfacePressureBar() const;
    /// Absolute pressure at `depthM`, bar.
    double pressureAtDepth(double depthM) const;
    /// Depth in metres of an absolute pressure; 0 above the surface.
    double depthAtPressure(double pressureBar) const;

    friend bool operator==(const DiveEnvironment&, const DiveEnvironment&) = default;

private:
    double altitudeM_;
    WaterType water_;
    std::optional<double> waterDensity_;
    std::optional<bool> stated_;
};

namespace WaterDensityText {
/// The water line of an environment: text `water` with the short text of its shown density.
std::string summary(const DiveEnvironment& environment);
} // namespace WaterDensityText

/// Members "altitudeM", "water", and "waterDensity" and "stated" only when present. Throws
/// `EncodingError` on a non-finite number.
nlohmann::json toJson(const DiveEnvironment& environment);
/// Requires "altitudeM" and a known "water"; a stored density is kept unchanged. Throws
/// `DecodingError` naming the member.
DiveEnvironment diveEnvironmentFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::DiveEnvironment> {
    std::size_t operator()(const ostrakel::DiveEnvironment& environment) const noexcept;
};
