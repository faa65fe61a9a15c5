// The cave search by name across the public services, and the merging of their answers.
#include "ostrakel/places/vizu_find.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_names.hpp"
#include "ostrakel/places/place_suggest.hpp"
#include "ostrakel/places/place_text_util.hpp"

#include <algorithm>
#include <future>
#include <limits>
#include <mutex>

namespace ostrakel::VizuFind {

namespace {

// Turns a typed query into caves by one of three routes. Text that parses as coordinates goes
// straight to VizuSites::fetchResult. Other text goes to the name search and the geocoder in
// parallel, and caves from either are folded together by merge and returned. When neither yields a
// cave, the place pickPlace chooses from the geocoder's other answers becomes the centre of a
// radius search, whose results are split into name matches and nearby caves. VizuSites uses the
// same merge for its own two sources.
std::vector<PlaceSuggestion> vizuSuggestions(const std::vector<PublicSites::Place>& places) {
    std::vector<PlaceSuggestion> out;
    for (const auto& p : places) {
        if (p.isVizu && p.ref) {
            PlaceSuggestion s{*p.ref, p.name, p.latitude, p.longitude};
            s.region = p.region;
            s.country = p.country;
            out.push_back(std::move(s));
        }
    }
    return out;
}

} // namespace

bool same(const PlaceSuggestion& a, const PlaceSuggestion& b) {
    if (a.ref.provider == b.ref.provider) {
        return a.ref.id == b.ref.id;
    }
    // The negated comparison also rejects a NaN distance. A latitude difference of 0.0008 degrees
    // is about 0.09 km and passes; 0.001 degrees is about 0.11 km and fails.
    if (!(Geo::distanceKm(a.latitude, a.longitude, b.latitude, b.longitude) <= 0.1)) {
        return false;
    }
    return PlaceNames::matches(a.names(), b.name) || PlaceNames::matches(b.names(), a.name) ||
           (a.wikidataId && *a.wikidataId == b.ref.id) ||
           (b.wikidataId && *b.wikidataId == a.ref.id);
}

// Each entry is compared with the list built so far, whose entries already carry aliases and links
// gained from earlier folds, so input order can decide what is joined.
std::vector<PlaceSuggestion> merge(const std::vector<PlaceSuggestion>& list) {
    std::vector<PlaceSuggestion> out;
    for (const auto& x : list) {
        const auto y = std::find_if(out.begin(), out.end(),
                                    [&x](const PlaceSuggestion& kept) { return same(kept, x); });
        if (y == out.end()) {
            out.push_back(x);
            continue;
        }
        // The newcomer takes over only when it is from OpenStreetMap and the kept one is not: a
        // Wikidata entry followed by its OpenStreetMap twin ends as the OpenStreetMap entry, in
        // the slot the Wikidata entry had.
        const bool keepY = y->ref.provider == PlaceRef::osm || x.ref.provider != PlaceRef::osm;
        PlaceSuggestion primary = keepY ? *y : x;
        // May refer to the very slot that is overwritten at the end of the loop, so everything
        // needed from it has to be read before that assignment.
        const PlaceSuggestion& secondary = keepY ? x : *y;
        std::vector<std::string> raw = primary.aliases;
        raw.push_back(secondary.name);
        raw.insert(raw.end(), secondary.aliases.begin(), secondary.aliases.end());
        primary.aliases = PlaceNames::aliasesOf(primary.name, raw);
        if (primary.region.empty()) {
            primary.region = secondary.region;
        }
        if (primary.country.empty()) {
            primary.country = secondary.country;
        }
        if (!primary.wikidataId) {
            primary.wikidataId = secondary.wikidataId;
        }
        if (!primary.distanceKm) {
            primary.distanceKm = secondary.distanceKm;
        }
        if (!primary.matched) {
            primary.matched = secondary.matched;
        }
        *y = std::move(primary);
    }
    return out;
}

Found search(const PlaceServices& services, std::string_view query, std::string_view language,
             const PlaceHttp& http, double radiusKm, PublicSites::Gate& gate,
             const Progress& onProgress, const CancellationToken& cancel,
             const std::optional<std::vector<PlaceSuggestion>>& suggestions) {
    const std::string q = detail::trimmedWhite(query);
    const std::string lang(language);
    // On this route matches and place stay empty; fetchResult has already merged its sources and
    // sorted them by distance.
    if (const auto point = Geo::parseCoordinates(q)) {
        auto f = VizuSites::fetchResult(services, point->first, point->second, radiusKm, lang, http,
                                        cancel);
        Found out;
        for (auto& [s, km] : f.caves) {
            s.distanceKm = km;
            out.nearby.push_back(std::move(s));
        }
        out.failures = std::move(f.failures);
        return out;
    }
    using Names = PlaceResult<std::vector<PlaceSuggestion>>;
    using Places = PlaceResult<std::vector<PublicSites::Place>>;
    // Must be declared before the two futures. A future from std::async waits in its destructor
    // and locals die in reverse order, so the tasks end before the state they write to, even on an
    // early exit.
    std::mutex lock;
    std::optional<Names> wiki;
    std::optional<Places> geo;
    // Runs on a worker thread with the lock held, so calls to onProgress do not overlap, and a
    // slow callback holds up the other task's result. Nothing is sent while there are no matches.
    const auto report = [&] {
        if (!onProgress) {
            return;
        }
        std::vector<PlaceSuggestion> m;
        if (wiki && wiki->value()) {
            m = *wiki->value();
        }
        if (geo && geo->value()) {
            const auto c = vizuSuggestions(*geo->value());
            m.insert(m.end(), c.begin(), c.end());
        }
        m = merge(m);
        if (!m.empty()) {
            onProgress(Found{m});
        }
    };
    auto wikiTask = std::async(std::launch::async, [&] {
        auto r = suggestions ? Names::ok(*suggestions)
                             : PlaceSuggest::fetch(services, q, lang, http, cancel);
        const std::lock_guard hold(lock);
        wiki = std::move(r);
        report();
    });
    auto geoTask = std::async(std::launch::async, [&] {
        auto r =
            PublicSites::geocodeResult(services, q, lang, http, gate, PublicSites::nowMs(), cancel);
        const std::lock_guard hold(lock);
        geo = std::move(r);
        report();
    });
    // Once both waits return, wiki and geo are set and can be read without the lock.
    wikiTask.get();
    geoTask.get();
    Found out;
    if (const auto* f = wiki->failure()) {
        out.failures.push_back(Failure{"wikidata", f->error, f->status});
    }
    if (const auto* f = geo->failure()) {
        out.failures.push_back(Failure{"nominatim", f->error, f->status});
    }
    std::vector<PlaceSuggestion> matches =
        wiki->value() ? *wiki->value() : std::vector<PlaceSuggestion>{};
    const std::vector<PublicSites::Place> places =
        geo->value() ? *geo->value() : std::vector<PublicSites::Place>{};
    const auto caves = vizuSuggestions(places);
    matches.insert(matches.end(), caves.begin(), caves.end());
    if (!matches.empty()) {
        out.matches = merge(matches);
        return out;
    }
    std::vector<PublicSites::Place> candidates;
    for (const auto& p : places) {
        if (!p.isVizu) {
            candidates.push_back(p);
        }
    }
    const auto p = PublicSites::pickPlace(candidates, 0, 0, -1);
    if (!p) {
        return out;
    }
    auto f =
        VizuSites::fetchResult(services, p->latitude, p->longitude, radiusKm, lang, http, cancel);
    out.failures.insert(out.failures.end(), f.failures.begin(), f.failures.end());
    std::vector<PlaceSuggestion> nameHits;
    std::vector<PlaceSuggestion> others;
    for (auto& [s, d] : f.caves) {
        // A cave without location text borrows that of the place searched around.
        if (s.whereText().empty()) {
            s.region = p->region;
            s.country = p->country;
        }
        s.distanceKm = d;
        if (PlaceNames::matches(s.names(), q)) {
            // Empty when the main name itself fits the query; otherwise the alias that matchedName
            // finds.
            s.matched = PlaceNames::matches({s.name}, q) ? std::nullopt
                                                         : PlaceNames::matchedName(s.aliases, q);
            nameHits.push_back(std::move(s));
        } else {
            others.push_back(std::move(s));
        }
    }
    out.matches = merge(nameHits);
    // A cave equal to one already among the matches is left out of nearby, so it is not listed
    // twice.
    for (auto& n : merge(others)) {
        const bool shown = std::any_of(out.matches.begin(), out.matches.end(),
                                       [&n](const PlaceSuggestion& x) { return same(x, n); });
        if (!shown) {
            out.nearby.push_back(std::move(n));
        }
    }
    // A missing distance counts as the largest double and sorts last; ties keep their merged
    // order.
    std::stable_sort(out.nearby.begin(), out.nearby.end(), [](const auto& a, const auto& b) {
        constexpr double far = std::numeric_limits<double>::max();
        return a.distanceKm.value_or(far) < b.distanceKm.value_or(far);
    });
    out.place = p;
    return out;
}

} // namespace ostrakel::VizuFind
