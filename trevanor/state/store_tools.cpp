// What the gas tools write into the planners: a mix into the first cylinder and a measured
// breathing rate.
#include "trevanor/state/store_kits.hpp"

#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_rec.hpp"

#include "ostrakel/divelog/average_rmv.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

/// The notice of a mix put into the plan; {0}: the gas.
constexpr int toolGasUsed = 14610;
/// The notice of a measured rate taken; {0}: the rate as the tools' card shows it; {1}, {2}:
/// the technical and recreational rates.
constexpr int toolRateTaken = 25801;

} // namespace

void StoreKits::useToolGas(const ostrakel::Gas& asked) {
    if (store_.tech_.cylinders.empty()) {
        return;
    }
    // A copy: the gas asked for may be the plan's own, which the change replaces.
    const ostrakel::Gas gas = asked;
    ostrakel::PlanInput plan = store_.tech_;
    plan.cylinders.front().gas = gas;
    store_.plans().setPlanBeforeChange(store_.tech_);
    store_.setTech(std::move(plan));
    store_.sayWithUndo(toolGasUsed, gas.name());
}

void StoreKits::takeToolRate(double rate) {
    ostrakel::PlanInput plan = store_.tech_;
    using namespace ostrakel::DiveLog;
    // The card rounds the rate to one decimal and, in imperial, converts that: the planners take
    // the figure it shows, to the hundredth of a cubic foot.
    const bool imperial = ostrakel::Units::isImperial();
    const double shown =
        imperial && std::isfinite(rate) ? ostrakel::roundHalfAway(rate * 10) / 10 : rate;
    const double tech = takenRate(shown, planRateLowest, techRateHighest);
    plan.settings.sacBottom = tech;
    store_.plans().setPlanBeforeChange(store_.tech_);
    store_.setTech(std::move(plan));
    RecState series = store_.recPlanner().rec();
    store_.plans().setRecRateBeforeChange(series.sac);
    const double rec = takenRate(shown, planRateLowest, recRateHighest);
    series.setRate(rec);
    store_.recPlanner().setRec(std::move(series));
    // Two planners changed at a press: the notice names both rates and can take them back. The
    // measured figure reads as the card beside it reads it; a planner's rate goes to the text
    // with the digits its conversion needs, so each reads as its field does.
    const auto figure = [imperial](double litres) {
        return ostrakel::WaterDensity::decimalText(litres, imperial ? 3 : 0);
    };
    store_.sayWithUndo(toolRateTaken,
                       std::isfinite(rate) ? ostrakel::WaterDensity::decimalText(rate, 1)
                                           : std::string("—"),
                       figure(tech), figure(rec));
}

std::optional<double> StoreKits::logRMV() const {
    // A year back in the calendar, not a fixed number of days.
    const QDateTime since = QDateTime::currentDateTime().addYears(-1);
    return ostrakel::DiveLog::averageRMV(
        store_.diveLog().logEntries(),
        ostrakel::Date::fromMillisecondsSince1970(static_cast<double>(since.toMSecsSinceEpoch())));
}

} // namespace trevanor
