// The cost of gas: blending a mixture from helium, oxygen and air, a fill, a planned dive.
#pragma once

#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct Gas;
struct PlanInput;
struct PlanResult;
namespace GasTools {
struct BlendResult;
}

/// Catalogue texts of the price and cost screens.
namespace GasCostText {
inline constexpr TextId base{1276};
inline constexpr TextId section{1276};     ///< header of the prices section
inline constexpr TextId currency{1277};    ///< label of the currency entry
inline constexpr TextId heliumPrice{1278}; ///< {0}: the gas volume unit
inline constexpr TextId oxygenPrice{1279}; ///< {0}: the gas volume unit
inline constexpr TextId airPrice{1280};    ///< {0}: the gas volume unit
inline constexpr TextId fillFee{1281};
inline constexpr TextId note{1282};         ///< how costs are estimated
inline constexpr TextId fillCost{1283};     ///< {0}: the formatted amount
inline constexpr TextId planCost{1284};     ///< {0}: the formatted total
inline constexpr TextId notBlendable{1285}; ///< shown below lines marked "≈"
inline constexpr TextId noPrices{1286};
inline constexpr TextId fillVolume{1287}; ///< label of the cylinder size of a fill
} // namespace GasCostText

namespace GasCost {

/// Litres of pure helium, pure oxygen and air that blend a quantity of a mixture.
struct Components {
    double heliumL;
    double oxygenL;
    double airL;
    /// The mixture holds at least the oxygen its nitrogen brings with the air.
    bool blendable;

    /// The three gases at the given prices, without a fill fee.
    double cost(const GasPrices& prices) const;

    friend bool operator==(const Components&, const Components&) = default;
};

struct PlanLine {
    std::string gasName;
    double litres;
    double cost; ///< the blend plus one fill fee
    bool blendable;

    friend bool operator==(const PlanLine&, const PlanLine&) = default;
};

struct PlanCost {
    std::vector<PlanLine> lines;
    double total;

    friend bool operator==(const PlanCost&, const PlanCost&) = default;
};

/// How `litres` of `gas` are blended; nitrogen comes only with air (21 % oxygen).
Components components(const Gas& gas, double litres);
/// The blend of `litres` of `gas` at the given prices, without a fill fee.
double ofGas(const Gas& gas, double litres, const GasPrices& prices);
/// One fill of a cylinder of `volumeL` litres: helium, oxygen, the blended top-up gas and the
/// fill fee; nothing when the blend is not possible.
std::optional<double> fill(const GasTools::BlendResult& blend, double volumeL,
                           const GasPrices& prices);
/// One line per gas-use entry above 0 litres, each with its own fill fee, priced as the planned
/// mix of its cylinder (pure oxygen for an index outside the plan's cylinders). Nothing for a
/// failed plan; an empty cost when no gas was used.
std::optional<PlanCost> plan(const PlanInput& input, const PlanResult& result,
                             const GasPrices& prices);
/// "12.50 EUR" ("12,50 EUR" in Russian): two decimals written as every figure on screen is, a
/// blank, the currency. For display only.
std::string format(double amount, const GasPrices& prices);

} // namespace GasCost

} // namespace ostrakel

template <> struct std::hash<ostrakel::GasCost::Components> {
    std::size_t operator()(const ostrakel::GasCost::Components& c) const noexcept;
};
template <> struct std::hash<ostrakel::GasCost::PlanLine> {
    std::size_t operator()(const ostrakel::GasCost::PlanLine& line) const noexcept;
};
template <> struct std::hash<ostrakel::GasCost::PlanCost> {
    std::size_t operator()(const ostrakel::GasCost::PlanCost& cost) const noexcept;
};
