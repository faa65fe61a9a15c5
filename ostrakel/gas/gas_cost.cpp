// The cost of gas: blending a mixture from helium, oxygen and air, a fill, a planned dive.
#include "ostrakel/gas/gas_cost.hpp"

#include "ostrakel/gas/blend_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

namespace ostrakel::GasCost {

namespace {
/// Nitrogen fraction of the air used for topping up.
constexpr double airNitrogen = 0.79;
} // namespace

double Components::cost(const GasPrices& prices) const {
    return heliumL * prices.heliumPerL + oxygenL * prices.oxygenPerL + airL * prices.airPerL;
}

Components components(const Gas& gas, double litres) {
    const double heliumL = gas.fHe * litres;
    const double airL = gas.fN2() / airNitrogen * litres;
    const double room = litres - heliumL;
    const double oxygenL = room - airL;
    if (oxygenL >= -1e-9) {
        return {heliumL, oxygenL > 0 ? oxygenL : 0.0, airL, true};
    }
    // Leaner than air in its non-helium part: air alone already brings too much oxygen.
    return {heliumL, 0.0, room > 0 ? room : 0.0, false};
}

double ofGas(const Gas& gas, double litres, const GasPrices& prices) {
    return components(gas, litres).cost(prices);
}

std::optional<double> fill(const GasTools::BlendResult& blend, double volumeL,
                           const GasPrices& prices) {
    if (!blend.isPossible) {
        return std::nullopt;
    }
    return blend.addHe * volumeL * prices.heliumPerL + blend.addO2 * volumeL * prices.oxygenPerL +
           ofGas(blend.topGas, blend.addTop * volumeL, prices) + prices.fillFee;
}

std::optional<PlanCost> plan(const PlanInput& input, const PlanResult& result,
                             const GasPrices& prices) {
    if (result.error) {
        return std::nullopt;
    }
    PlanCost cost{{}, 0};
    const auto cylinderCount = static_cast<std::int64_t>(input.cylinders.size());
    for (const GasUsage& use : result.gasUsage) {
        if (!(use.litres > 0)) {
            continue;
        }
        // The planned mix is what gets bought, not the analysed one.
        const Gas gas = use.cylinderIndex >= 0 && use.cylinderIndex < cylinderCount
                            ? input.cylinders[static_cast<std::size_t>(use.cylinderIndex)].gas
                            : Gas::oxygen;
        const Components parts = components(gas, use.litres);
        const double lineCost = parts.cost(prices) + prices.fillFee;
        cost.lines.push_back({use.gasName, use.litres, lineCost, parts.blendable});
        cost.total += lineCost;
    }
    return cost;
}

std::string format(double amount, const GasPrices& prices) {
    return Units::figure(amount, 2) + " " + prices.currency;
}

} // namespace ostrakel::GasCost

std::size_t std::hash<ostrakel::GasCost::Components>::operator()(
    const ostrakel::GasCost::Components& c) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, ostrakel::hashDouble(c.heliumL));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(c.oxygenL));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(c.airL));
    ostrakel::hashCombine(seed, c.blendable ? 1u : 0u);
    return seed;
}

std::size_t std::hash<ostrakel::GasCost::PlanLine>::operator()(
    const ostrakel::GasCost::PlanLine& line) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(line.gasName));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(line.litres));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(line.cost));
    ostrakel::hashCombine(seed, line.blendable ? 1u : 0u);
    return seed;
}

std::size_t std::hash<ostrakel::GasCost::PlanCost>::operator()(
    const ostrakel::GasCost::PlanCost& cost) const noexcept {
    std::size_t seed = 0;
    for (const auto& line : cost.lines) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::GasCost::PlanLine>{}(line));
    }
    ostrakel::hashCombine(seed, ostrakel::hashDouble(cost.total));
    return seed;
}
