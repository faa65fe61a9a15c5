// What gas costs at the filling station: prices per litre of helium, oxygen and air, and a fee.
#include "ostrakel/gas/gas_prices.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_members_internal.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrakel {

namespace {

constexpr std::string_view gasPricesRecord = "GasPrices";
constexpr double maxAmount = 1'000'000;
constexpr std::size_t maxCurrencyCharacters = 8;

bool validAmount(double value) {
    return std::isfinite(value) && value >= 0 && value <= maxAmount;
}

} // namespace

bool GasPrices::isValid() const {
    return !currency.empty() && graphemesAtMost(currency, maxCurrencyCharacters) &&
           validAmount(heliumPerL) && validAmount(oxygenPerL) && validAmount(airPerL) &&
           validAmount(fillFee);
}

bool GasPrices::isSet() const {
    return heliumPerL > 0 || oxygenPerL > 0 || airPerL > 0 || fillFee > 0;
}

nlohmann::json toJson(const GasPrices& prices) {
    nlohmann::json json = nlohmann::json::object();
    json["currency"] = prices.currency;
    detail::putNumber(json, "heliumPerL", prices.heliumPerL, gasPricesRecord);
    detail::putNumber(json, "oxygenPerL", prices.oxygenPerL, gasPricesRecord);
    detail::putNumber(json, "airPerL", prices.airPerL, gasPricesRecord);
    detail::putNumber(json, "fillFee", prices.fillFee, gasPricesRecord);
    return json;
}

GasPrices gasPricesFromJson(const nlohmann::json& json) {
    detail::requireObject(json, gasPricesRecord);
    GasPrices prices;
    prices.currency = detail::requireString(json, gasPricesRecord, "currency");
    prices.heliumPerL = detail::requireNumber(json, gasPricesRecord, "heliumPerL");
    prices.oxygenPerL = detail::requireNumber(json, gasPricesRecord, "oxygenPerL");
    prices.airPerL = detail::requireNumber(json, gasPricesRecord, "airPerL");
    prices.fillFee = detail::requireNumber(json, gasPricesRecord, "fillFee");
    return prices;
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::GasPrices>::operator()(const ostrakel::GasPrices& prices) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(prices.currency));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(prices.heliumPerL));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(prices.oxygenPerL));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(prices.airPerL));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(prices.fillFee));
    return seed;
}
