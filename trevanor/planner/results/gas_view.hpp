// The gas tab: the dive's gas cost, the gas left per cylinder and the breathing mode's gas
// figures (rebreather flows, or breathing rates, minimum gas and thirds).
#pragma once

#include "ostrakel/deco/gas_remaining.hpp"

#include <QWidget>

#include <optional>
#include <string>

class QVBoxLayout;

namespace ostrakel {
struct PlanInput;
struct PlanResult;
struct GasPrices;
struct PlanSettings;
namespace Vizu {
struct VizuResult;
}
} // namespace ostrakel

namespace trevanor {

class Store;

class GasView : public QWidget {
    Q_OBJECT
public:
    explicit GasView(Store& store, QWidget* parent = nullptr);
    void present(const ostrakel::PlanInput& input, const ostrakel::PlanResult& result,
                 ostrakel::GasRemaining::Scenario scenario);

    /// The open-circuit lines: rates and minimum gas, then the turn; none when the bottom
    /// cylinder is not one of the plan's. A cave plan's turn is `cave`'s when that result is
    /// the plan's own, else its rule over the bottom gas.
    static std::optional<std::pair<std::string, std::string>>
    openCircuitLines(const ostrakel::PlanInput& input,
                     const ostrakel::Vizu::VizuResult* cave = nullptr);
    /// The rebreather's oxygen and diluent flows and its loop volume, each with its unit.
    static std::string rebreatherLine(const ostrakel::PlanSettings& settings);
    /// The cost headline and its lines; none when every price is 0 or the plan has no cost.
    static std::optional<std::pair<std::string, std::string>>
    costLines(const ostrakel::PlanInput& input, const ostrakel::PlanResult& result,
              const ostrakel::GasPrices& prices, bool& approximate);

private:
    Store& store_;
    QVBoxLayout* column_;
};

/// The heading (`heading`, else the gas left's own) and one line per cylinder group of the gas
/// left, as labels in `column`.
void addGasLeft(QVBoxLayout* column, const ostrakel::PlanInput& input,
                const ostrakel::PlanResult& result, ostrakel::GasRemaining::Scenario scenario,
                const std::optional<std::string>& heading = std::nullopt);

} // namespace trevanor
