// The cave plan's place: one of the diver's sites, or a record of the cave atlas.
#include "trevanor/state/store_place.hpp"

#include "trevanor/state/store.hpp"

#include "ostrakel/cave/route/vizu_pick.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/geocoder.hpp"
#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/site_list_file.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cmath>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Keeps the diver's sites as loosely typed records and converts them to `DiveSite` values only for
// reading. Choosing a listed site and choosing an atlas record both end in `setTech` with a
// changed copy of the plan, after the picker's draft has been dropped. Changes to the site list
// are published first and then persisted. The geocoder's cache is made on first use and shared by
// the geocoders handed out later.
StorePlace::StorePlace(Store& store) : store_(store) {}

StorePlace::~StorePlace() = default;

namespace {

using ostrakel::AnyJSON;

// A missing key, a value of another type, and a number that is infinite or not a number all come
// back as none, so callers need a single check.
std::optional<double> numberOf(const AnyJSON& record, std::string_view key) {
    const auto* value = record.find(key);
    const double* number = value ? value->asNumber() : nullptr;
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return *number;
}

// Absent and non-text values read as empty text, the same as text stored empty.
std::string textOf(const AnyJSON& record, std::string_view key) {
    const auto* value = record.find(key);
    const std::string* text = value ? value->asString() : nullptr;
    return text ? *text : std::string();
}

template <class E> std::optional<E> enumOf(const AnyJSON& record, std::string_view key) {
    return ostrakel::fromRawValue<E>(textOf(record, key));
}

/// A new site record as the site list stores it.
ostrakel::RecordSnapshot::Site recordOf(const ostrakel::DiveSite& site) {
    return ostrakel::RecordSnapshot::Site{AnyJSON::fromJson(ostrakel::toJson(site))};
}

/// Gives a log record without a site name the site's name and the coordinates it lacks; false
/// when the record stays as it is.
bool attachSite(AnyJSON& record, const ostrakel::DiveSite& site) {
    // Blank names count as missing. A record that has a name is left alone entirely, even if it
    // lacks coordinates.
    auto* object = record.asObject();
    if (!object || !ostrakel::detail::trimmedWhite(textOf(record, "site")).empty()) {
        return false;
    }
    (*object)["site"] = ostrakel::firstGraphemes(site.name, 120);
    // Each coordinate is filled separately: a record with a latitude but no longitude keeps its
    // own latitude and takes only the longitude from the site.
    if (!numberOf(record, "latitude")) {
        (*object)["latitude"] = site.latitude;
    }
    if (!numberOf(record, "longitude")) {
        (*object)["longitude"] = site.longitude;
    }
    return true;
}

} // namespace

std::vector<ostrakel::DiveSite> StorePlace::diveSites() const {
    std::vector<ostrakel::DiveSite> out;
    for (const auto& record : store_.sites_) {
        const auto id = ostrakel::Uuid::parse(record.id());
        const ostrakel::AnyJSON value = record.value();
        const auto latitude = numberOf(value, "latitude");
        const auto longitude = numberOf(value, "longitude");
        // Such a record is skipped here but stays in the stored list, so saving does not lose it.
        if (!id || !latitude || !longitude) {
            continue;
        }
        ostrakel::DiveSite site;
        site.id = *id;
        site.name = textOf(value, "name");
        site.region = textOf(value, "region");
        site.latitude = *latitude;
        site.longitude = *longitude;
        // A missing or unknown type or source keeps the default of a new `DiveSite` rather than
        // hiding the site.
        site.type = enumOf<ostrakel::SiteType>(value, "type").value_or(site.type);
        site.source = enumOf<ostrakel::SiteSource>(value, "source").value_or(site.source);
        if (const auto* chosen = value.find("typeChosen")) {
            site.typeChosen = chosen->asBool() && *chosen->asBool();
        }
        out.push_back(std::move(site));
    }
    return out;
}

ostrakel::DiveSite StorePlace::keepVizuSite(const ostrakel::DiveSite& site) {
    // The match is made against the readable sites only. When one matches, nothing is written and
    // that site is returned with its own id.
    auto picked = ostrakel::VizuProfileUI::pickSite(diveSites(), site);
    if (picked.added) {
        // Only the new record is appended: the stored records keep every field as they are.
        store_.sites_.push_back(recordOf(picked.site));
        store_.publish(Field::sites);
        store_.persist();
    }
    return std::move(picked.site);
}

void StorePlace::pickVizuSite(const ostrakel::DiveSite& site) {
    // The kept site's id goes into the plan, not the argument's: a matching listed site may bear
    // another id.
    const auto kept = keepVizuSite(site);
    pickDraft_.reset();
    auto plan = store_.tech_;
    plan.siteId = kept.id.lowercaseText();
    store_.setTech(std::move(plan));
}

VizuPickDraft StorePlace::pickDraft() const {
    // A draft of another plan is hidden, not erased. With a draft kept for plan A, opening B shows
    // an empty one, and going back to A shows A's again unless B kept its own meanwhile.
    if (pickDraft_ && pickDraft_->planId == store_.tech_.id) {
        return *pickDraft_;
    }
    return VizuPickDraft{.planId = store_.tech_.id};
}

void StorePlace::keepPickDraft(VizuPickDraft draft) {
    // Stamped with the current plan's id whatever the caller passed, as `pickDraft` compares by
    // it.
    draft.planId = store_.tech_.id;
    pickDraft_ = std::move(draft);
}

ostrakel::PlaceHttp StorePlace::placeHttp(const ostrakel::PlaceServices& services) const {
    return ostrakel::PlaceHttp::network(store_.http_, services, store_.isolated_);
}

std::shared_ptr<ostrakel::Geocoder> StorePlace::geocoder(const ostrakel::PlaceServices& services,
                                                         const ostrakel::PlaceHttp& http) const {
    if (!geocoderCache_) {
        geocoderCache_ = std::make_shared<ostrakel::GeocoderCache>(
            store_.dir().empty() ? std::nullopt
                                 : std::optional(store_.dir() / "geocoder-cache.json"));
    }
    return std::make_shared<ostrakel::NominatimGeocoder>(
        services, http, ostrakel::PublicSites::nominatimGate(), geocoderCache_);
}

void StorePlace::saveOwnPlace(const ostrakel::DiveSite& site) {
    // Both checks come before any change, so a refused site leaves list and log as they were.
    if (!ostrakel::DiveSites::isValid(site) ||
        !ostrakel::PlaceFix::isPoint(site.latitude, site.longitude)) {
        store_.say(ostrakel::PlaceText::invalidPoint);
        return;
    }
    const std::string id = site.id.lowercaseText();
    // The new record goes first and the rest follow in their order: saving B into A, B, C gives B,
    // A, C. The others are moved over as stored records, keeping fields `DiveSite` does not know.
    std::vector<ostrakel::RecordSnapshot::Site> sites{recordOf(site)};
    for (auto& record : store_.sites_) {
        if (record.matchId() != id) {
            sites.push_back(std::move(record));
        }
    }
    store_.sites_ = std::move(sites);
    store_.publish(Field::sites);
    if (site.fix && site.fix->entryId) {
        for (auto& entry : store_.log_) {
            if (entry.matchId() == *site.fix->entryId) {
                ostrakel::AnyJSON value = entry.value();
                if (attachSite(value, site)) {
                    entry.setValue(value);
                    store_.publish(Field::log);
                }
                // Entry ids are matched once: the search ends at the first hit, whether or not the
                // entry needed the name.
                break;
            }
        }
    }
    // Success is said only after the write; `persist` itself reports a failed one.
    if (store_.persist()) {
        store_.say(ostrakel::PlaceText::saved, site.name);
    }
}

void StorePlace::pickAtlasVizu(const std::string& recordId) {
    if (!store_.tech_.vizu) {
        return;
    }
    pickDraft_.reset();
    auto plan = store_.tech_;
    plan.vizu = ostrakel::VizuPick::choosing(*plan.vizu, recordId);
    // The atlas record now gives the place, so the plan no longer points to one of the diver's
    // sites.
    plan.siteId.reset();
    store_.setTech(std::move(plan));
}

} // namespace trevanor
