// What gas costs at the filling station: prices per litre of helium, oxygen and air, and a fee.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace ostrakel {

/// Amounts are in `currency`; prices per litre of free gas at surface pressure. Nothing is
/// checked on construction.
struct GasPrices {
    std::string currency = "EUR";
    double heliumPerL = 0;
    double oxygenPerL = 0;
    double airPerL = 0;
    double fillFee = 0; ///< per fill

    /// A currency of 1 to 8 characters, and every number finite, not negative and at most
    /// 1,000,000.
    bool isValid() const;
    /// Some price or the fee is above 0.
    bool isSet() const;

    friend bool operator==(const GasPrices&, const GasPrices&) = default;
};

/// All five members always. Throws `EncodingError` on a non-finite number.
nlohmann::json toJson(const GasPrices& prices);
/// Strict: all five members required with their kinds; throws `DecodingError` naming the
/// member. Range is not checked here (`isValid`).
GasPrices gasPricesFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::GasPrices> {
    std::size_t operator()(const ostrakel::GasPrices& prices) const noexcept;
};
