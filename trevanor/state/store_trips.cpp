// The state's trip book, the trip screens' model and the callbacks it gets from the state.
#include "trevanor/state/store_trips.hpp"

#include "trevanor/state/store.hpp"

#include "trevanor/state/trip_ui.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/no_fly.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/trips/after_dive_snapshot.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_demo.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/uuid.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"

#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Only keeps the reference: the photo store, the book and the model stay null until loadTrips()
// and tripUI() make them.
StoreTrips::StoreTrips(Store& store) : store_(store) {}

// Defaulted here and not in the header, where SitePhotoStore and TripBook are only
// forward-declared and the unique pointers could not delete them. Members go in reverse order of
// declaration, so the book goes before the photo store it points to.
StoreTrips::~StoreTrips() = default;

namespace {

std::optional<double> tripNumberOf(const ostrakel::AnyJSON& record, std::string_view key) {
    const auto* value = record.find(key);
    if (value == nullptr || value->asNumber() == nullptr) {
        return std::nullopt;
    }
    return *value->asNumber();
}

} // namespace

// Makes both stores in one go, with the same clock and the same access, so a read-only state opens
// neither of them for writing.
void StoreTrips::loadTrips() {
    // The book copies the site photos into its own store the first time it meets them.
    const auto access = store_.readOnly_ ? ostrakel::JSONFileStore::Access::readOnly
                                         : ostrakel::JSONFileStore::Access::readWrite;
    // The photo store has to come first, because the book is handed a raw pointer to it.
    sitePhotos_ = std::make_unique<ostrakel::SitePhotoStore>(store_.dir_ / "sitephotos",
                                                             ostrakel::Date::now, access);
    tripBook_ = std::make_unique<ostrakel::TripBook>(store_.dir_, ostrakel::Date::now,
                                                     &store_.defaults_, sitePhotos_.get(), access);
    // Set after the book is built, so what its constructor does is not announced through this
    // callback.
    tripBook_->setOnChange([this] { store_.publish(Field::trips); });
    // The starting point for later comparisons, taken before the photo callback is set: records
    // that were there at loading do not count as a change.
    seenPhotoRecords_ = tripBook_->photoRecords();
    tripBook_->setOnPhotoChange([this] { store_.publish(Field::tripPhotos); });
}

// loadTrips() fills both pointers, so whichever of tripBook() and sitePhotos() is called first
// also makes the other's object.
ostrakel::TripBook& StoreTrips::tripBook() {
    if (!tripBook_) {
        loadTrips();
    }
    return *tripBook_;
}

ostrakel::SitePhotoStore& StoreTrips::sitePhotos() {
    if (!sitePhotos_) {
        loadTrips();
    }
    return *sitePhotos_;
}

// Built once and then reused. The hooks capture the state and not its values, so each call reads
// the log, plans and sites as they are at that moment.
TripUI& StoreTrips::tripUI() {
    if (tripUI_ == nullptr) {
        TripUI::Hooks hooks;
        hooks.log = [this] { return tripLog(); };
        // The plan being edited is offered too, ahead of the saved ones. With A and B saved and C
        // open the list is C, A, B; with B open it stays A, B, and B is the saved version, not the
        // edited one.
        hooks.plans = [this] {
            auto plans = store_.saved_;
            const bool savedAlready =
                std::any_of(plans.begin(), plans.end(),
                            [this](const auto& p) { return p.id == store_.tech_.id; });
            if (!savedAlready) {
                plans.insert(plans.begin(), store_.tech_);
            }
            return plans;
        };
        hooks.judgeFor = [this](const std::vector<ostrakel::DiveLogEntry>& dives) {
            return tripJudge(dives);
        };
        // Hands the model an empty list whatever the state holds.
        hooks.pending = [] { return std::vector<ostrakel::PhoneDive>{}; };
        hooks.show = [this](const Said& said) { store_.say(said); };
        hooks.keepPlan = [this](const ostrakel::PlanInput& plan) { keepPlan(plan); };
        hooks.signedIn = [this] { return store_.sync_->account().isSignedIn(); };
        // The same pool that the cave calculations run on.
        hooks.pool = &store_.calcPool_;
        hooks.sites = [this] { return store_.siteState().sites(); };
        hooks.centers = [this] { return store_.siteState().centers(); };
        hooks.certs = [this] { return store_.certCards().certificationCards(); };
        hooks.fixOn = [this] { return ostrakel::Fix181Gate::tripOn(store_.defaults_); };
        hooks.held = [this](const std::string& id) {
            return store_.sync().heldInConflict("trips", id);
        };
        hooks.review = [this](const std::string& id) {
            return store_.sync().reviewConflict("trips", id);
        };
        // A text that differs when the gradient factors or the set of profiles differ, which are
        // things tripJudge() reads. Factors 30/70 with profiles a and b give "30/70|2|a|b"; a
        // bubble-model plan has no factors and gives "|2|a|b".
        hooks.judgeKey = [this] {
            // Appended piece by piece: GCC 12 at -O3 misreads `"|" + std::to_string(...)`.
            std::string key;
            if (const auto* gf = store_.tech_.settings.model.buhlmann()) {
                key = fmt::format("{}/{}", static_cast<int>(gf->low), static_cast<int>(gf->high));
            }
            fmt::format_to(std::back_inserter(key), "|{}", store_.diveProfiles_.size());
            for (const auto& profile : store_.diveProfiles_) {
                key.push_back('|');
                key.append(profile.id());
            }
            return key;
        };
        tripUI_ = new TripUI(tripBook(), std::move(hooks), &store_);
        QObject::connect(&store_, &Store::changed, tripUI_, &TripUI::changed);
    }
    return *tripUI_;
}

// Does nothing, and reports nothing, when a saved plan already has this id or the plan fails
// validation. A saved plan is therefore not overwritten by a changed one with the same id.
void StoreTrips::keepPlan(const ostrakel::PlanInput& plan) {
    const bool known = std::any_of(store_.saved_.begin(), store_.saved_.end(),
                                   [&plan](const auto& p) { return p.id == plan.id; });
    if (known || ostrakel::validationError(plan)) {
        return;
    }
    // The time of saving goes on a copy; the caller's plan keeps its own.
    auto copy = plan;
    copy.savedAt = ostrakel::Date::now();
    auto plans = store_.saved_;
    plans.insert(plans.begin(), std::move(copy));
    store_.plans().setSaved(std::move(plans));
    store_.persist();
}

// Reads each record field by field instead of decoding it whole, so a field of the wrong type
// falls back to a default and does not cost the dive. An id that parses and a readable date are
// the two things an entry must have.
std::vector<ostrakel::DiveLogEntry> StoreTrips::tripLog() const {
    std::vector<ostrakel::DiveLogEntry> out;
    out.reserve(store_.log_.size());
    for (const auto& record : store_.log_) {
        const auto id = ostrakel::Uuid::parse(record.id());
        // Kept in a local for the whole pass, since the pointers that find() returns below are
        // used until the entry is finished.
        const ostrakel::AnyJSON value = record.value();
        const auto* date = value.find("date");
        if (!id || date == nullptr) {
            continue;
        }
        ostrakel::DiveLogEntry entry;
        entry.id = *id;
        // A date that is present but cannot be decoded throws; that drops this one entry and the
        // loop goes on.
        try {
            entry.date = ostrakel::decodeDate(ostrakel::toJson(*date), ostrakel::DateCoding::store);
        } catch (const ostrakel::Error&) {
            continue;
        }
        entry.durationMin = tripNumberOf(value, "durationMin").value_or(0);
        entry.maxDepthM = tripNumberOf(value, "maxDepthM").value_or(0);
        if (const auto* site = value.find("site"); site && site->asString()) {
            entry.site = *site->asString();
        }
        // Left absent when missing, unlike the depth and duration above: 0 would be a real place
        // on the map.
        entry.latitude = tripNumberOf(value, "latitude");
        entry.longitude = tripNumberOf(value, "longitude");
        if (const auto* gases = value.find("gases"); gases && gases->asArray()) {
            for (const auto& gas : *gases->asArray()) {
                if (const auto* text = gas.asString()) {
                    entry.gases.push_back(*text);
                }
            }
        }
        // What the dive's source label reads, so a trip names it as the log does.
        if (const auto* notes = value.find("notes"); notes && notes->asString()) {
            entry.notes = *notes->asString();
        }
        // The notes are asked only when the key is absent, which is why they are read first. A key
        // that is there without a text, such as null, leaves the source unset and does not fall
        // back to the notes.
        if (const auto* source = value.find("importSource")) {
            if (const auto* text = source->asString()) {
                entry.importSource = *text;
            }
        } else {
            entry.importSource = ostrakel::DiveLogEntry::importedFromNotes(entry.notes);
        }
        // JSON numbers arrive as doubles and are rounded to whole ones, so 12.0 becomes 12. A
        // missing number leaves its field as it was.
        for (auto [key, field] : {std::pair{"garminActivityId", &entry.garminActivityId},
                                  std::pair{"garminDiveNumber", &entry.garminDiveNumber}}) {
            if (const auto number = tripNumberOf(value, key)) {
                *field = ostrakel::roundedInt64(*number);
            }
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// Everything the judge needs is collected here, while the state may be read. The returned function
// holds copies and no pointer to the state, so later changes to the plan or the log do not reach
// it.
std::function<
    std::pair<std::optional<bool>, std::optional<ostrakel::Date>>(const ostrakel::DiveLogEntry&)>
StoreTrips::tripJudge(const std::vector<ostrakel::DiveLogEntry>& dives) const {
    // The current plan's gradient factors; a bubble-model plan judges at 30/70.
    int gfLow = 30;
    int gfHigh = 70;
    if (const auto* gf = store_.tech_.settings.model.buhlmann()) {
        // Low is held to 0–100 and high to 1–100, so a high factor of 0 is judged as 1.
        gfLow = ostrakel::clampedInt(static_cast<double>(gf->low), 0, 100, 30);
        gfHigh = ostrakel::clampedInt(static_cast<double>(gf->high), 1, 100, 70);
    }
    // Shared because std::function copies what it holds: copies of the judge then use one map
    // instead of duplicating the profiles.
    auto profiles =
        std::make_shared<std::map<ostrakel::Uuid, std::optional<ostrakel::DiveProfile>>>();
    // A dive without a profile is entered with an empty one. If an id occurs twice, emplace keeps
    // the first.
    for (const auto& entry : dives) {
        profiles->emplace(entry.id, store_.diveLog().diveProfileFor(entry));
    }
    return [gfLow, gfHigh, settings = store_.tech_.settings,
            profiles = std::shared_ptr<const decltype(profiles)::element_type>(
                std::move(profiles))](const ostrakel::DiveLogEntry& entry) {
        // A dive that was not in the list given to tripJudge() is judged without a profile, like
        // one that has none.
        const auto found = profiles->find(entry.id);
        const std::optional<ostrakel::DiveProfile> none;
        return ostrakel::AfterDiveSnapshot::judge(
            entry, found != profiles->end() ? found->second : none, gfLow, gfHigh, settings);
    };
}

// Can run again on the same folder: dives and the plan are matched by id, and those already
// present are not added a second time. A read-only state is left untouched.
void StoreTrips::applyTripSample() {
    const auto sample = store_.env_.value("TREVANOR_SAMPLE");
    if (!sample || *sample != "trips" || store_.readOnly_) {
        return;
    }
    auto demo = ostrakel::TripDemo::install(tripBook(), ostrakel::Date::now());
    bool logChanged = false;
    for (const auto& entry : demo.log) {
        // Lowercase, because it is compared with the record's matchId().
        const std::string id = entry.id.lowercaseText();
        if (std::any_of(store_.log_.begin(), store_.log_.end(),
                        [&id](const auto& record) { return record.matchId() == id; })) {
            continue;
        }
        try {
            // The log holds JSON records, not typed entries, so the entry is encoded and decoded
            // again, with the date coding that tripLog() and the sort below read.
            const nlohmann::json json(ostrakel::toJson(entry, ostrakel::DateCoding::store));
            store_.log_.push_back(ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(json));
            logChanged = true;
        } catch (const ostrakel::Error&) {
            // A sample entry the log cannot hold stays out; the trip still shows.
        }
    }
    if (logChanged) {
        // Newest first, as the log keeps its entries.
        const auto when = [](const ostrakel::RecordSnapshot::LogEntry& record) {
            const ostrakel::AnyJSON value = record.value();
            const auto* date = value.find("date");
            // A missing or unreadable date counts as 0, the start of 2001, and so sorts behind
            // later dives instead of stopping the sort.
            try {
                return date ? ostrakel::decodeDate(ostrakel::toJson(*date),
                                                   ostrakel::DateCoding::store)
                                  .secondsSince2001
                            : 0.0;
            } catch (const ostrakel::Error&) {
                return 0.0;
            }
        };
        // Stable, so dives of the same time keep their order: those already in the log stay ahead
        // of the demo's, which were appended.
        ostrakel::stableSortByKey(store_.log_, when, std::greater<>{});
        store_.publish(Field::log);
    }
    if (std::none_of(store_.saved_.begin(), store_.saved_.end(),
                     [&demo](const auto& plan) { return plan.id == demo.plan.id; })) {
        auto plans = store_.saved_;
        plans.insert(plans.begin(), demo.plan);
        store_.plans().setSaved(std::move(plans));
    }
    // The sample reaches the data folder with the state's next save.
}

} // namespace trevanor
