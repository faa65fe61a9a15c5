// Where a dive takes place for the physics: altitude, water and ambient pressure at depth.
#include "ostrakel/model/environment.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_members_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

constexpr std::string_view diveEnvironmentRecord = "DiveEnvironment";

bool isBlank(char32_t c) {
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

/// The code point of a well-formed UTF-8 sequence of `bytes` (1 to 4 bytes), or nothing.
std::optional<char32_t> decodeSequence(std::string_view bytes) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    if (bytes.size() != length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (b & 0x3F);
    }
    return c;
}

/// Byte length of the leading sequence of `text` (1 to 4).
std::size_t leadingLength(std::string_view text) {
    const auto b0 = static_cast<unsigned char>(text[0]);
    const std::size_t length = b0 < 0x80             ? 1
                               : (b0 & 0xE0) == 0xC0 ? 2
                               : (b0 & 0xF0) == 0xE0 ? 3
                                                     : 4;
    return std::min(length, text.size());
}

/// Removes white space and line ends at both ends, Unicode spaces included.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = leadingLength(text);
        const auto c = decodeSequence(text.substr(0, length));
        if (!c || !isBlank(*c)) {
            break;
        }
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const auto c = decodeSequence(text.substr(start));
        if (!c || !isBlank(*c)) {
            break;
        }
        text.remove_suffix(text.size() - start);
    }
    return text;
}

} // namespace

std::string_view toString(WaterType water) {
    switch (water) {
    case WaterType::salt:
        return "salt";
    case WaterType::fresh:
        return "fresh";
    case WaterType::en13319:
        return "en13319";
    }
    return "salt";
}

std::optional<WaterType> waterTypeFromString(std::string_view text) {
    for (WaterType water : allWaterTypes) {
        if (toString(water) == text) {
            return water;
        }
    }
    return std::nullopt;
}

double barPerMetre(WaterType water) {
    switch (water) {
    case WaterType::salt:
        return 0.101;
    case WaterType::fresh:
        return 0.09807;
    case WaterType::en13319:
        return 0.09985;
    }
    return 0.101;
}

double nominalDensity(WaterType water) {
    switch (water) {
    case WaterType::salt:
        return 1.03;
    case WaterType::fresh:
        return 1.0;
    case WaterType::en13319:
        return 1.02;
    }
    return 1.03;
}

namespace WaterDensity {

double rounded(double densityKgL) {
    return roundHalfAway(densityKgL * 1000.0) / 1000.0;
}

bool isValid(std::optional<double> densityKgL) {
    if (!densityKgL || !std::isfinite(*densityKgL)) {
        return false;
    }
    const double r = rounded(*densityKgL);
    return r >= minKgL && r <= maxKgL;
}

WaterType nearestWater(double densityKgL) {
    const double r = rounded(densityKgL);
    if (r <= 1.009) {
        return WaterType::fresh;
    }
    if (r <= 1.024) {
        return WaterType::en13319;
    }
    return WaterType::salt;
}

std::string decimalText(double value, int digits) {
    return I18n::localizeDecimal(fixedText(value, digits));
}

std::string text(double densityKgL, int digits) {
    return decimalText(rounded(densityKgL), digits);
}

std::string fieldText(double densityKgL) {
    return decimalText(rounded(densityKgL), 3);
}

std::string shortText(double densityKgL) {
    const double r = rounded(densityKgL);
    // Stays in floating point: a third decimal of zero shows as two decimals.
    const bool thirdDecimal = std::fmod(roundHalfAway(r * 1000.0), 10.0) != 0.0;
    return decimalText(r, thirdDecimal ? 3 : 2);
}

std::optional<double> parse(std::string_view typed) {
    std::string text(trimBlanks(typed));
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty() || std::count(text.begin(), text.end(), '.') > 1) {
        return std::nullopt;
    }
    const auto value = parseDouble(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace WaterDensity

DiveEnvironment::DiveEnvironment(double altitudeM, std::optional<double> waterDensityKgL,
                                 WaterType water)
    : altitudeM_(altitudeM), water_(water) {
    setWaterDensity(waterDensityKgL);
}

DiveEnvironment DiveEnvironment::fromStored(double altitudeM, WaterType water,
                                            std::optional<double> waterDensity,
                                            std::optional<bool> stated) {
    DiveEnvironment environment(altitudeM, water);
    environment.waterDensity_ = waterDensity;
    environment.stated_ = stated;
    return environment;
}

void DiveEnvironment::setWater(WaterType water) {
    water_ = water;
    waterDensity_.reset();
}

void DiveEnvironment::setWaterDensity(std::optional<double> densityKgL) {
    if (!densityKgL || !std::isfinite(*densityKgL)) {
        waterDensity_.reset();
        return;
    }
    const double stored =
        std::clamp(WaterDensity::rounded(*densityKgL), WaterDensity::minKgL, WaterDensity::maxKgL);
    waterDensity_ = stored;
    water_ = WaterDensity::nearestWater(stored);
}

std::optional<double> DiveEnvironment::density() const {
    return WaterDensity::isValid(waterDensity_) ? waterDensity_ : std::nullopt;
}

double DiveEnvironment::shownDensity() const {
    const auto valid = density();
    return valid ? *valid : nominalDensity(water_);
}

double DiveEnvironment::barPerMetre() const {
    const auto valid = density();
    return valid ? *valid * WaterDensity::barPerMetrePerKgL : ostrakel::barPerMetre(water_);
}

double DiveEnvironment::surfacePressureBar() const {
    return 1.01325 * std::pow(1.0 - 2.25577e-5 * altitudeM_, 5.25588);
}

double DiveEnvironment::pressureAtDepth(double depthM) const {
    return surfacePressureBar() + depthM * barPerMetre();
}

double DiveEnvironment::depthAtPressure(double pressureBar) const {
    const double depth = (pressureBar - surfacePressureBar()) / barPerMetre();
    return depth < 0 ? 0.0 : depth;
}

namespace WaterDensityText {
std::string summary(const DiveEnvironment& environment) {
    return I18n::text(water, WaterDensity::shortText(environment.shownDensity()));
}
} // namespace WaterDensityText

nlohmann::json toJson(const DiveEnvironment& environment) {
    nlohmann::json json = nlohmann::json::object();
    detail::putNumber(json, "altitudeM", environment.altitudeM(), diveEnvironmentRecord);
    json["water"] = toString(environment.water());
    detail::putOptionalNumber(json, "waterDensity", environment.waterDensity(),
                              diveEnvironmentRecord);
    if (const auto stated = environment.stated()) {
        json["stated"] = *stated;
    }
    return json;
}

DiveEnvironment diveEnvironmentFromJson(const nlohmann::json& json) {
    try {
        detail::requireObject(json, diveEnvironmentRecord);
        const double altitudeM = detail::requireNumber(json, diveEnvironmentRecord, "altitudeM");
        const auto& waterText = detail::requireString(json, diveEnvironmentRecord, "water");
        const auto water = waterTypeFromString(waterText);
        if (!water) {
            detail::failMember(diveEnvironmentRecord, "water",
                               "unknown water type \"" + excerpt(waterText) + "\"");
        }
        return DiveEnvironment::fromStored(
            altitudeM, *water, detail::optionalNumber(json, diveEnvironmentRecord, "waterDensity"),
            detail::optionalBool(json, diveEnvironmentRecord, "stated"));
    } catch (const nlohmann::json::exception& e) {
        throw DecodingError(std::string(diveEnvironmentRecord) + ": " + e.what());
    }
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::DiveEnvironment>::operator()(
    const ostrakel::DiveEnvironment& environment) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, ostrakel::hashDouble(environment.altitudeM()));
    ostrakel::hashCombine(seed, static_cast<std::size_t>(environment.water()));
    ostrakel::hashOptionalDouble(seed, environment.waterDensity());
    ostrakel::hashOptional(seed, environment.stated());
    return seed;
}
