// What the gas tools write into the planners: a mix into the first cylinder and a measured
// breathing rate.
#include "trevanor/state/store.hpp"

#include "ostrakel/divelog/average_rmv.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

/// The notice of a mix put into the plan; {0}: the gas.
constexpr int toolGasUsed = 14610;

} // namespace

void Store::useToolGas(const ostrakel::Gas& gas) {
    if (tech_.cylinders.empty()) {
        return;
    }
    ostrakel::PlanInput plan = tech_;
    plan.cylinders.front().gas = gas;
    plans_->setPlanBeforeChange(tech_);
    setTech(std::move(plan));
    sayWithUndo(ostrakel::I18n::text(toolGasUsed, gas.name()));
}

void Store::takeToolRate(double rate) {
    ostrakel::PlanInput plan = tech_;
    using namespace ostrakel::DiveLog;
    plan.settings.sacBottom = takenRate(rate, planRateLowest, techRateHighest);
    setTech(std::move(plan));
    RecState series = recPlanner_->rec_;
    series.sac = takenRate(rate, planRateLowest, recRateHighest);
    recPlanner_->setRec(std::move(series));
}

std::optional<double> Store::logRMV() const {
    // A year back in the calendar, not a fixed number of days.
    const QDateTime since = QDateTime::currentDateTime().addYears(-1);
    return ostrakel::DiveLog::averageRMV(
        logEntries(),
        ostrakel::Date::fromMillisecondsSince1970(static_cast<double>(since.toMSecsSinceEpoch())));
}

} // namespace trevanor
