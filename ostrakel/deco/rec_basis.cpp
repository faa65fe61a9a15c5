// The recreational planner's bottom-time basis: a typed bottom time that excludes the descent.
#include "ostrakel/deco/rec_basis.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/util/settings.hpp"

#include <cmath>

namespace ostrakel::RecBasis {

bool createOn(const Settings& defaults) {
    const std::string_view key = createOnKey;
    if (const auto text = defaults.textValue(key)) {
        return *text != "0";
    }
    // Defaults written as a number or a switch read back as the text "0" or "1".
    if (const auto number = defaults.integerValue(key)) {
        return *number != 0;
    }
    if (const auto number = defaults.doubleValue(key)) {
        return *number != 0;
    }
    if (const auto flag = defaults.boolValue(key)) {
        return *flag;
    }
    return true;
}

bool rateValid(std::optional<double> rateMpm) {
    return rateMpm && std::isfinite(*rateMpm) && *rateMpm >= rateMinMpm && *rateMpm <= rateMaxMpm;
}

bool isBottom(std::optional<std::string_view> basis, std::optional<double> rateMpm) {
    return basis == bottom && rateValid(rateMpm);
}

bool fieldsValid(std::optional<std::string_view> basis, std::optional<double> rateMpm) {
    if (!basis) {
        return !rateMpm;
    }
    return *basis == bottom && rateValid(rateMpm);
}

PlanSettings settings(const PlanSettings& settings, std::optional<std::string_view> basis,
                      std::optional<double> rateMpm) {
    PlanSettings result = settings;
    if (isBottom(basis, rateMpm)) {
        result.descentRate = *rateMpm;
    }
    return result;
}

double levelMinutes(double depthM, double typedMin, std::optional<std::string_view> basis,
                    std::optional<double> rateMpm) {
    return isBottom(basis, rateMpm) ? typedMin + depthM / *rateMpm : typedMin;
}

std::optional<std::string> line(double depthM, double typedMin,
                                std::optional<std::string_view> basis,
                                std::optional<double> rateMpm) {
    if (!isBottom(basis, rateMpm)) {
        return std::nullopt;
    }
    const double descentMin = depthM / *rateMpm;
    return OwUiText::text("recBtLine", WaterDensity::decimalText(typedMin, 1),
                          WaterDensity::decimalText(descentMin, 1),
                          WaterDensity::decimalText(typedMin + descentMin, 1));
}

} // namespace ostrakel::RecBasis
