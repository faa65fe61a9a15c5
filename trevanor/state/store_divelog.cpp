// Dive log entries made from the technical planner's current plan, and the profiles of logged
// dives.
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"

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

constexpr ostrakel::TextId invalidEntryText{15};
constexpr ostrakel::TextId loggedText{558};

} // namespace

std::vector<ostrakel::DiveLogEntry> Store::logEntries() const {
    std::vector<ostrakel::DiveLogEntry> entries;
    entries.reserve(log_.size());
    for (const auto& record : log_) {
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

void Store::addLogFromPlan(std::optional<double> weightsKg) {
    if (openLogDraftFromPlan(weightsKg)) {
        return;
    }
    auto entry =
        ostrakel::DiveLogEntry::from(tech_, plans_->techBusy_ ? nullptr : &plans_->result_);
    if (weightsKg) {
        entry.weightsKg = *weightsKg;
    }
    logAtTop(entry);
}

void Store::logAtTop(const ostrakel::DiveLogEntry& entry) {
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
        say(ostrakel::I18n::text(invalidEntryText));
        return;
    }
    log_.insert(log_.begin(), std::move(*record));
    publish(Field::log);
    if (persist()) {
        say(ostrakel::I18n::text(loggedText));
    }
}

void Store::addVizuLogFromPlan() {
    if (!tech_.vizu) {
        return;
    }
    std::optional<double> runtime;
    if (vizu_->vizuResult_ && !vizu_->vizuResult_->error) {
        runtime = vizu_->vizuResult_->plan.runtimeMin;
    }
    const auto site = caves_->vizuSite();
    // The app carries no atlas catalogue of its own yet: the place falls back to the site and
    // the atlas route's own place name.
    const std::string place = ostrakel::VizuFix181Cards::placeName(
        tech_, site ? std::make_optional(site->name) : std::nullopt, nullptr);
    logAtTop(ostrakel::VizuFix181Cards::logEntry(tech_, place, runtime));
}

std::optional<ostrakel::DiveProfile>
Store::diveProfileFor(const ostrakel::DiveLogEntry& entry) const {
    for (const auto& record : diveProfiles_) {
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

bool Store::hasDiveProfile(const ostrakel::Uuid& id) const {
    return std::any_of(diveProfiles_.begin(), diveProfiles_.end(), [&](const auto& record) {
        return ostrakel::Uuid::parse(record.id()) == id;
    });
}

bool Store::attach(ostrakel::DiveProfile profile, std::size_t index) {
    bool logChanged = false;
    const bool attached = diveLog_->attachQuietly(std::move(profile), index, logChanged);
    if (attached) {
        publish(Field::diveProfiles);
    }
    if (logChanged) {
        publish(Field::log);
    }
    return attached;
}

} // namespace trevanor
