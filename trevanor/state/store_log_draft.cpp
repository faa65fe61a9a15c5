// Log entries drafted from the open plan, reviewed in the log editor and then saved, and the
// breathing rates a logged dive hands back to the planner.
#include "trevanor/state/store_log_draft.hpp"

#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/divelog/log_fix181.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {
using Field = Store::Field;
}

StoreLogDraft::StoreLogDraft(Store& store) : store_(store) {}

namespace {

constexpr int draftInvalidEntryText = 15;
constexpr int ratesTakenText = 913;

double roundedRate(double lpm) {
    return std::clamp(std::round(lpm * 2) / 2, 5.0, 50.0);
}

} // namespace

void StoreLogDraft::setLogDraft(std::optional<LogDraft> draft) {
    if (logDraft_ == draft) {
        return;
    }
    logDraft_ = std::move(draft);
    store_.publish(Field::logDraft);
}

bool StoreLogDraft::openLogDraftFromPlan(std::optional<double> weightsKg) {
    if (!ostrakel::Fix181Gate::logOn(store_.defaults_) || store_.tech_.vizu) {
        return false;
    }
    std::optional<double> runtime;
    if (!store_.plans().techBusy() && !store_.plans().result().error) {
        runtime = store_.plans().result().runtimeMin;
    }
    // The draft's notes quote the plan by the name its screens show: in the diver's language
    // and units, not the words it was first saved with.
    auto named = store_.tech_;
    named.name = ostrakel::PlanCodes::shownName(store_.tech_);
    LogDraft draft;
    draft.entry = ostrakel::LogFix181::fromPlan(named, runtime, store_.wizard().vizuSiteName(),
                                                weightsKg, ostrakel::Date::now());
    draft.fromPlan = true;
    setLogDraft(std::move(draft));
    return true;
}

void StoreLogDraft::saveLogDraft(const ostrakel::DiveLogEntry& entry) {
    std::optional<ostrakel::JsonRecord> record;
    if (entry.isValid()) {
        try {
            const nlohmann::json json = ostrakel::toJson(entry, ostrakel::DateCoding::store);
            record = ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(json);
        } catch (const ostrakel::Error&) {
            // A figure JSON cannot hold: refused like any other entry out of range.
        }
    }
    if (!record) {
        store_.say(draftInvalidEntryText);
        return;
    }
    store_.log_.insert(store_.log_.begin(), std::move(*record));
    store_.diveLog().sortNewestFirst();
    store_.publish(Field::log);
    if (store_.persist()) {
        store_.diveLog().sayAdded();
    }
}

void StoreLogDraft::useLoggedSAC(double bottom, double deco) {
    if (!std::isfinite(bottom) || !std::isfinite(deco)) {
        return;
    }
    const double b = roundedRate(bottom);
    const double d = roundedRate(deco);
    auto plan = store_.tech_;
    plan.settings.sacBottom = b;
    plan.settings.sacDeco = d;
    store_.setTech(std::move(plan));
    auto defaults = store_.kits().planDefaults();
    defaults.sacBottom = b;
    defaults.sacDeco = d;
    store_.kits().savePlanDefaults(defaults);
    store_.say(ratesTakenText, ostrakel::WaterDensity::decimalText(b, 1),
               ostrakel::WaterDensity::decimalText(d, 1));
}

} // namespace trevanor
