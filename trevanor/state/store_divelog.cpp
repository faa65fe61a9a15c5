// Dive log entries made from the technical planner's current plan, and the profiles of logged
// dives.
#include "trevanor/state/divelog/store_dive_log.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "ostrakel/cave/route/vizu_place_card.hpp"

#include "ostrakel/divelog/dive_profile_json.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace trevanor {

namespace {
using Field = Store::Field;
}

namespace {

constexpr ostrakel::TextId invalidEntryText{15};
constexpr ostrakel::TextId noPlanOfYoursText{28843};

} // namespace

std::vector<ostrakel::DiveLogEntry> DiveLogState::logEntries() const {
    std::vector<ostrakel::DiveLogEntry> entries;
    entries.reserve(store_.log_.size());
    for (const auto& record : store_.log_) {
        nlohmann::json json;
        ostrakel::RecordCoding<ostrakel::JsonRecord>::encode(record, json);
        try {
            entries.push_back(ostrakel::diveLogEntryFromJson(json, ostrakel::DateCoding::store));
        } catch (const ostrakel::Error&) {
            // A record another build wrote differently still counts for nothing here.
        }
    }
    return entries;
}

void DiveLogState::addLogFromPlan(std::optional<double> weightsKg) {
    if (store_.logDrafts().openLogDraftFromPlan(weightsKg)) {
        return;
    }
    auto entry = ostrakel::DiveLogEntry::from(
        store_.tech_, store_.plans().techBusy() ? nullptr : &store_.plans().result());
    if (weightsKg) {
        entry.weightsKg = *weightsKg;
    }
    logAtTop(entry);
}

void DiveLogState::logDiversPlan() {
    const auto& plan = store_.tech_;
    const auto& saved = store_.saved();
    const bool opened =
        std::any_of(saved.begin(), saved.end(), [&](const auto& p) { return p.id == plan.id; });
    // The plan a first start shows is a sample: the log would hold a dive nobody planned.
    if (!opened && store_.plans().untouched(plan)) {
        store_.say(noPlanOfYoursText);
        return;
    }
    addLogFromPlan(std::nullopt);
}

void DiveLogState::logAtTop(const ostrakel::DiveLogEntry& entry) {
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
        store_.say(invalidEntryText);
        return;
    }
    store_.log_.insert(store_.log_.begin(), std::move(*record));
    store_.publish(Field::log);
    if (store_.persist()) {
        sayAdded();
    }
}

void DiveLogState::addVizuLogFromPlan() {
    if (!store_.tech_.vizu) {
        return;
    }
    std::optional<double> runtime;
    if (store_.vizu().vizuResult() && !store_.vizu().vizuResult()->error) {
        runtime = store_.vizu().vizuResult()->plan.runtimeMin;
    }
    const auto site = store_.caves().vizuSite();
    // The app carries no atlas catalogue of its own yet: the place falls back to the site and
    // the atlas route's own place name.
    const std::string place = ostrakel::VizuFix181Cards::placeName(
        store_.tech_, site ? std::make_optional(site->name) : std::nullopt, nullptr);
    logAtTop(ostrakel::VizuFix181Cards::logEntry(store_.tech_, place, runtime));
}

std::optional<ostrakel::DiveProfile>
DiveLogState::diveProfileFor(const ostrakel::DiveLogEntry& entry) const {
    for (const auto& record : store_.diveProfiles_) {
        if (ostrakel::Uuid::parse(record.id()) != entry.id) {
            continue;
        }
        nlohmann::json json;
        ostrakel::RecordCoding<ostrakel::JsonRecord>::encode(record, json);
        try {
            auto profile = ostrakel::diveProfileFromJson(json, ostrakel::DateCoding::store);
            if (profile.isValid()) {
                return profile;
            }
        } catch (const ostrakel::Error&) {
        }
        // Records missing keys or out of bounds still give their series, as far as they hold.
        try {
            return ostrakel::storedDiveProfile(json);
        } catch (const ostrakel::Error&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool DiveLogState::hasDiveProfile(const ostrakel::Uuid& id) const {
    return std::any_of(
        store_.diveProfiles_.begin(), store_.diveProfiles_.end(),
        [&](const auto& record) { return ostrakel::Uuid::parse(record.id()) == id; });
}

bool DiveLogState::attach(ostrakel::DiveProfile profile, std::size_t index) {
    bool logChanged = false;
    const bool attached = store_.diveLog().attachQuietly(std::move(profile), index, logChanged);
    if (attached) {
        store_.publish(Field::diveProfiles);
    }
    if (logChanged) {
        store_.publish(Field::log);
    }
    return attached;
}

} // namespace trevanor
