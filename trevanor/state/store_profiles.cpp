// The current plan's cave site and the community caves: listing, sharing, opening, reporting.
#include "trevanor/state/store_caves.hpp"

#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/cave/survey/vizu_profile_edit.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/text_case.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <set>

namespace trevanor {

namespace {

using ostrakel::SharedVizu;
using ostrakel::VizuProfile;

// Message numbers handed to `say` or `Said::text`. `serverFailedText` serves sharing, unsharing,
// opening and reporting alike, and is paired there with the failure detail from `syncFailure`.
constexpr int serverFailedText = 717;
constexpr int signInFirstText = 718;
constexpr int sharedText = 1917;
constexpr int reportedText = 1920;
constexpr int unsharedText = 1922;
// Counted in graphemes, not bytes: a trimmed author of 130 graphemes is cut to its first 120, so
// an accented letter or emoji is not split.
constexpr std::size_t maxAuthorLength = 120;
// `siteRadiusKm` goes with the query by site id, which sends no coordinates; `nearbyRadiusKm` goes
// with the query by coordinates, which sends no id.
constexpr double siteRadiusKm = 25;
constexpr double nearbyRadiusKm = 5;
constexpr const char* reportReason = "user report (macOS)";

// A missing key, a value that is not a number, NaN and infinity all come back as none. Zero is a
// real result, so callers must test for presence: a site at latitude 0 is kept.
std::optional<double> finiteNumber(const ostrakel::AnyJSON& record, std::string_view key) {
    const auto* value = record.find(key);
    const double* number = value ? value->asNumber() : nullptr;
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return *number;
}

// A missing or non-text value becomes an empty string, so unlike a coordinate it does not reject
// the record.
std::string profileTextOf(const ostrakel::AnyJSON& record, std::string_view key) {
    const auto* value = record.find(key);
    const std::string* text = value ? value->asString() : nullptr;
    return text ? *text : std::string();
}

/// Community lists in order, hidden entries and ids already listed left out.
std::vector<SharedVizu> mergedCaves(std::vector<SharedVizu> first, std::vector<SharedVizu> second) {
    // The first list has precedence: an id found in both keeps the entry from `first`. With a and
    // a hidden b in `first`, then a and c in `second`, the result is a, c.
    std::vector<SharedVizu> out;
    std::set<std::string> taken;
    for (auto* list : {&first, &second}) {
        for (auto& cave : *list) {
            // A hidden entry is skipped before its id is recorded, so it does not block a visible
            // entry with the same id later on.
            if (cave.hidden || taken.contains(cave.id)) {
                continue;
            }
            taken.insert(cave.id);
            out.push_back(std::move(cave));
        }
    }
    return out;
}

} // namespace

// Looks up the plan's site id among the stored site records, ignoring letter case. None means that
// the plan has no site, no record matches, or the matching record is unusable.
std::optional<ostrakel::DiveSite> StoreCaves::vizuSite() const {
    if (!store_.tech_.siteId) {
        return std::nullopt;
    }
    const std::string wanted = ostrakel::lowerCased(*store_.tech_.siteId);
    for (const auto& record : store_.sites_) {
        if (ostrakel::lowerCased(record.id()) != wanted) {
            continue;
        }
        const auto id = ostrakel::Uuid::parse(record.id());
        const ostrakel::AnyJSON value = record.value();
        const auto latitude = finiteNumber(value, "latitude");
        const auto longitude = finiteNumber(value, "longitude");
        // The first match ends the search: without a valid id and both finite coordinates the
        // answer is none, and later records are not tried.
        if (!id || !latitude || !longitude) {
            return std::nullopt;
        }
        ostrakel::DiveSite site;
        site.id = *id;
        site.name = profileTextOf(value, "name");
        site.region = profileTextOf(value, "region");
        site.latitude = *latitude;
        site.longitude = *longitude;
        return site;
    }
    return std::nullopt;
}

// The isolated flag is tested first, so an isolated store answers false without touching its sync
// object.
bool StoreCaves::vizuSignedIn() const {
    return !store_.isolated_ && store_.sync().syncAccount().isSignedIn();
}

// Runs two queries in one background job, by site id and by position, and merges them when the job
// ends. Signed out, `done` gets an empty list at once, before this call returns; otherwise it is
// called later.
void StoreCaves::sharedCaves(const ostrakel::DiveSite& site,
                             std::function<void(std::vector<SharedVizu>)> done) {
    if (!vizuSignedIn()) {
        if (done) {
            done({});
        }
        return;
    }
    // Shared by the job, which fills it, and the completion, which empties it. Both hold the
    // pointer, so the lists outlive this call.
    auto lists = std::make_shared<std::pair<std::vector<SharedVizu>, std::vector<SharedVizu>>>();
    auto* client = store_.sync_.get();
    // Copied out because `site` is a reference that may be gone by the time the job runs.
    const std::string siteId = site.id.lowercaseText();
    const double latitude = site.latitude;
    const double longitude = site.longitude;
    store_.inBackground(
        [client, lists, siteId, latitude, longitude] {
            // Each request fails on its own: a failed one counts as empty.
            try {
                lists->first =
                    client->sharedCaves(siteId, std::nullopt, std::nullopt, siteRadiusKm);
            } catch (const std::exception&) {
            }
            try {
                lists->second =
                    client->sharedCaves(std::nullopt, latitude, longitude, nearbyRadiusKm);
            } catch (const std::exception&) {
            }
        },
        [lists, done = std::move(done)](const std::exception_ptr&) {
            if (done) {
                done(mergedCaves(std::move(lists->first), std::move(lists->second)));
            }
        });
}

// Prepares and checks the profile, sends it, and stores it locally only once the server has
// answered with an id. Every failure leaves the stored profile as it was, and `done` is called
// after success and failure alike.
void StoreCaves::shareVizuProfile(const VizuProfile& profile, const std::string& licence,
                                  const std::string& author, std::function<void()> done) {
    const auto finish = [done] {
        if (done) {
            done();
        }
    };
    if (!vizuSignedIn()) {
        store_.say(signInFirstText);
        finish();
        return;
    }
    VizuProfile next = profile;
    // Blanks are trimmed before the cut so that they do not use up the length allowed. Author and
    // visibility are both set before validation, so the check sees exactly what will be sent.
    next.author = ostrakel::firstGraphemes(ostrakel::detail::trimBlanks(author), maxAuthorLength);
    next = ostrakel::VizuProfileEdit::setVisibility(next, true, licence, true);
    if (auto problem = next.validationProblem()) {
        store_.say(Said::of(std::move(*problem)));
        finish();
        return;
    }
    nlohmann::json body;
    try {
        // The client takes an nlohmann value, so the profile goes through its text form. An
        // exception on the way ends the share before anything is sent.
        body = nlohmann::json::parse(ostrakel::toJson(next).dump());
    } catch (const std::exception&) {
        store_.say(ostrakel::VizuProfileText::errProfile.value);
        finish();
        return;
    }
    auto sharedId = std::make_shared<std::string>();
    auto* client = store_.sync_.get();
    store_.inBackground([client, body = std::move(body), licence,
                         sharedId] { *sharedId = client->shareVizu(body, licence); },
                        [this, next, sharedId, finish](const std::exception_ptr& error) mutable {
                            if (error) {
                                store_.say(serverFailedText, syncFailure(error));
                            } else {
                                // The server's id must be kept with the profile:
                                // `unshareVizuProfile` uses it to name the entry to withdraw.
                                next.sharedId = *sharedId;
                                upsertVizuProfile(next, Said::text(sharedText));
                            }
                            finish();
                        });
}

// The server entry is withdrawn first and the profile made private only if that succeeds. After a
// failure the stored profile still shows as shared, so the diver can try again.
void StoreCaves::unshareVizuProfile(const VizuProfile& profile, std::function<void()> done) {
    const auto makePrivate = [this, profile, done] {
        // Licence and its confirmation are passed through unchanged; only the visibility is
        // switched.
        const VizuProfile next = ostrakel::VizuProfileEdit::setVisibility(
            profile, false, profile.licence, profile.licenceConfirmed);
        upsertVizuProfile(next, Said::text(unsharedText));
        if (done) {
            done();
        }
    };
    // Without a shared id there is nothing to withdraw, so the change is purely local and `done`
    // runs before this call returns.
    if (!profile.sharedId) {
        makePrivate();
        return;
    }
    auto* client = store_.sync_.get();
    store_.inBackground([client, id = *profile.sharedId] { client->unshareVizu(id); },
                        [this, makePrivate, done](const std::exception_ptr& error) {
                            if (error) {
                                store_.say(serverFailedText, syncFailure(error));
                                if (done) {
                                    done();
                                }
                                return;
                            }
                            makePrivate();
                        });
}

// Fetches a community profile, then either stores a private copy or uses it directly. A reply that
// cannot be read throws inside the job and is reported like a failed request.
void StoreCaves::openSharedVizu(const std::string& id, bool saveCopy, std::function<void()> done) {
    auto fetched = std::make_shared<VizuProfile>();
    auto* client = store_.sync_.get();
    store_.inBackground(
        [client, id, fetched] {
            *fetched = ostrakel::fromJson(client->sharedVizu(id),
                                          std::type_identity<ostrakel::VizuProfile>{});
        },
        [this, fetched, saveCopy, done](const std::exception_ptr& error) {
            // The error must be tested first: after a failure `fetched` may still be the default
            // profile, which says nothing about the received one.
            if (error) {
                store_.say(serverFailedText, syncFailure(error));
            } else if (auto invalid = fetched->validationProblem()) {
                // A received profile is outside input: one that could not be stored is not used.
                store_.say(Said::of(std::move(*invalid)));
            } else if (saveCopy) {
                VizuProfile copy = *fetched;
                // The copy gets its own identity, and the licence confirmation given by the sharer
                // does not count for it.
                copy.id = ostrakel::vizuUUID();
                copy.visibility = ostrakel::VizuVisibility::mine;
                copy.licenceConfirmed = false;
                // If the id stayed, unsharing this copy would ask the server to withdraw the entry
                // it was copied from.
                copy.sharedId.reset();
                copy.updatedAt = ostrakel::vizuNowMs();
                // The copy is selected only if it was stored, so the selection does not point to a
                // refused profile.
                if (upsertVizuProfile(copy)) {
                    setVizuProfileSelectedId(copy.id);
                }
            } else {
                useVizuProfile(*fetched);
            }
            if (done) {
                done();
            }
        });
}

// `done` learns whether the server took the report; the diver gets a message either way.
void StoreCaves::reportSharedVizu(const std::string& id, std::function<void(bool)> done) {
    auto* client = store_.sync_.get();
    store_.inBackground([client, id] { client->reportVizu(id, reportReason); },
                        [this, done](const std::exception_ptr& error) {
                            const bool ok = !error;
                            store_.say(ok ? Said::text(reportedText)
                                          : Said::text(serverFailedText, syncFailure(error)));
                            if (done) {
                                done(ok);
                            }
                        });
}

} // namespace trevanor
