// Log entries drafted from the open plan, reviewed in the log editor and then saved, and the
// breathing rates a logged dive hands back to the planner.
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/divelog/log_fix181.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

constexpr int draftInvalidEntryText = 15;
constexpr int draftLoggedText = 558;
constexpr int ratesTakenText = 913;

double roundedRate(double lpm) {
    return std::clamp(std::round(lpm * 2) / 2, 5.0, 50.0);
}

} // namespace

void Store::setLogDraft(std::optional<LogDraft> draft) {
    if (logDraft_ == draft) {
        return;
    }
    logDraft_ = std::move(draft);
    publish(Field::logDraft);
}

bool Store::openLogDraftFromPlan(std::optional<double> weightsKg) {
    if (!ostrakel::Fix181Gate::logOn(defaults_) || tech_.vizu) {
        return false;
    }
    std::optional<double> runtime;
    if (!plans_->techBusy_ && !plans_->result_.error) {
        runtime = plans_->result_.runtimeMin;
    }
    LogDraft draft;
    draft.entry = ostrakel::LogFix181::fromPlan(tech_, runtime, wizard_->vizuSiteName(), weightsKg,
                                                ostrakel::Date::now());
    draft.fromPlan = true;
    setLogDraft(std::move(draft));
    return true;
}

void Store::saveLogDraft(const ostrakel::DiveLogEntry& entry) {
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
        say(ostrakel::I18n::text(draftInvalidEntryText));
        return;
    }
    log_.insert(log_.begin(), std::move(*record));
    diveLog_->sortNewestFirst();
    publish(Field::log);
    if (persist()) {
        say(ostrakel::I18n::text(draftLoggedText));
    }
}

void Store::useLoggedSAC(double bottom, double deco) {
    if (!std::isfinite(bottom) || !std::isfinite(deco)) {
        return;
    }
    const double b = roundedRate(bottom);
    const double d = roundedRate(deco);
    auto plan = tech_;
    plan.settings.sacBottom = b;
    plan.settings.sacDeco = d;
    setTech(std::move(plan));
    auto defaults = kits_->planDefaults_;
    defaults.sacBottom = b;
    defaults.sacDeco = d;
    kits_->savePlanDefaults(defaults);
    say(ostrakel::I18n::text(ratesTakenText, ostrakel::WaterDensity::decimalText(b, 1),
                             ostrakel::WaterDensity::decimalText(d, 1)));
}

} // namespace trevanor
