// Suggestions while the user types: own sites at once, Wikidata names after a pause, a cache.
#include "ostrakel/places/place_suggest.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_names.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/vizu_sites.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <unicode/unistr.h>

#include <cmath>
#include <set>

namespace ostrakel::PlaceSuggest {

namespace {

// Takes one search box from keystroke to list. Engine::input settles own matches and cached
// answers at once, or returns a numbered Request; the caller runs fetch for it and hands the
// result to Engine::answer, which accepts it only while that request is still current. fetch asks
// with the text built by sparql, and parse turns the reply into suggestions. The Cache has a mutex
// because engines may share it, while an Engine has no lock. Every `now` is in milliseconds and
// must come from one clock, since cache ages and the rate-limit pause are worked out from it.
constexpr std::int64_t ttlMs = 600'000;
constexpr std::size_t minNetworkChars = 3;
constexpr std::size_t maxName = 120;
constexpr std::int32_t maxLiteralUnits = 80;

// Exactly 0, 0 is refused like NaN or an out-of-range value, while latitude 0 with longitude 30
// passes.
bool usablePoint(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
           std::fabs(longitude) <= 180 && !(latitude == 0 && longitude == 0);
}

// The test is one-sided: all names of the local place are tried against the main name of the
// network one, whose aliases are not looked at.
bool duplicates(const PlaceSuggestion& l, const PlaceSuggestion& n) {
    if (l.ref == n.ref) {
        return true;
    }
    // A site made by PlaceSuggestion::toSite carries the id derived from its reference, so it is
    // recognised here even if the key line has gone from its notes and `ref` now says it is the
    // user's own.
    if (l.site && l.site->id.lowercaseText() == n.ref.siteId()) {
        return true;
    }
    const double km = Geo::distanceKm(l.latitude, l.longitude, n.latitude, n.longitude);
    // A shared name is not enough; the points must also lie within 100 metres of each other.
    return km <= 0.1 && PlaceNames::matches(l.names(), n.name);
}

// The digit search starts after the letter, so "Q42" passes while "Q" and "P31" do not.
bool itemId(std::string_view text) {
    return text.size() > 1 && text[0] == 'Q' &&
           text.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

} // namespace

// Network entries are compared with the local ones but not with each other; parse has already kept
// one suggestion per item.
std::vector<PlaceSuggestion> State::all() const {
    std::vector<PlaceSuggestion> out = local;
    for (const auto& n : network) {
        bool repeated = false;
        for (const auto& l : local) {
            repeated = repeated || duplicates(l, n);
        }
        if (!repeated) {
            out.push_back(n);
        }
    }
    return out;
}

std::optional<std::vector<PlaceSuggestion>> Cache::get(const std::string& key, std::int64_t now) {
    const std::lock_guard hold(lock_);
    const auto hit = map_.find(key);
    // An entry exactly 600,000 ms old still counts. An expired one stays stored until put replaces
    // it or it is pushed out.
    if (hit == map_.end() || now - hit->second.first > ttlMs) {
        return std::nullopt;
    }
    // Reading moves the key to the recently used end but leaves its time alone, so frequent use
    // does not prolong an answer's life.
    order_.remove(key);
    order_.push_back(key);
    return hit->second.second;
}

void Cache::put(const std::string& key, std::vector<PlaceSuggestion> list, std::int64_t now) {
    const std::lock_guard hold(lock_);
    map_[key] = {now, std::move(list)};
    // Removing the key first keeps it in the list once, so the list and the map have the same
    // size. With a capacity of 64, the 65th different key drops the one at the front.
    order_.remove(key);
    order_.push_back(key);
    while (order_.size() > capacity_) {
        map_.erase(order_.front());
        order_.pop_front();
    }
}

// Tokens are joined without a separator, so the length checks built on this count no gaps between
// words.
std::string compact(std::string_view text) {
    std::string out;
    for (const auto& token : PlaceNames::key(text)) {
        out += token;
    }
    return out;
}

// The language is part of the key because labels in an answer depend on it. Texts that give the
// same tokens share one entry.
std::string Engine::cacheKey(std::string_view text) const {
    std::string out = language_ + "|";
    bool first = true;
    for (const auto& token : PlaceNames::key(text)) {
        out += (first ? "" : " ") + token;
        first = false;
    }
    return out;
}

std::optional<Request> Engine::input(const std::string& text, std::vector<PlaceSuggestion> local,
                                     std::int64_t now) {
    // Raising the number and dropping the current request before any branch makes every new input
    // outdate the lookup before it, even when this input needs no network.
    ++seq_;
    const std::string q = detail::trimmedWhite(text);
    // A selection survives only while the trimmed text equals its name. It is copied here because
    // each branch below replaces the whole state.
    auto selected = state_.selected && state_.selected->name == q ? state_.selected : std::nullopt;
    current_.reset();
    const std::size_t length = graphemeCount(compact(q));
    if (length == 0) {
        state_ = State{text};
        return std::nullopt;
    }
    if (length < minNetworkChars) {
        state_ = State{text, std::move(local), {}, Status::shortText, std::nullopt, selected};
        return std::nullopt;
    }
    // The cache is asked before the pause is checked, so known answers still appear while the
    // service is rate limiting.
    if (auto cached = cache_.get(cacheKey(q), now)) {
        // Worked out before the lists are moved into the new state, after which `local` could no
        // longer be relied on.
        const bool any = !cached->empty() || !local.empty();
        state_ = State{
            text,         std::move(local), std::move(*cached), any ? Status::ready : Status::empty,
            std::nullopt, selected};
        return std::nullopt;
    }
    if (now >= pausedUntil_) {
        current_ = Request{seq_, q};
        state_ = State{text, std::move(local), {}, Status::loading, std::nullopt, selected};
        return current_;
    }
    // During the pause own matches are still shown but no request goes out; the first uncached
    // input at or after `pausedUntil_` gets one again.
    state_ = State{text, std::move(local), {}, Status::error, PlaceError::rateLimited, selected};
    return std::nullopt;
}

bool Engine::answer(const Request& request, const PlaceResult<std::vector<PlaceSuggestion>>& result,
                    std::int64_t now) {
    // There is no current request after select, clear or an input settled without the network, so
    // a late answer is dropped here. The reset below also refuses a second answer to the same
    // request.
    if (!current_ || current_->seq != request.seq) {
        return false;
    }
    current_.reset();
    if (const auto* failed = result.failure()) {
        if (failed->error == PlaceError::rateLimited) {
            // The wait is given in seconds. With none given and `now` at 5,000, lookups resume at
            // 35,000. The pause belongs to this engine, not to the shared cache.
            pausedUntil_ = now + failed->retryAfter.value_or(defaultRetryAfterS) * 1000;
        }
        // A failure clears only the network part, so own matches stay, and it is not cached, so
        // the same query can be asked again.
        state_.network.clear();
        state_.status = failed->error == PlaceError::offline ? Status::offline : Status::error;
        state_.error = failed->error;
        return true;
    }
    const auto& list = *result.value();
    // Empty lists are cached too, which spares a repeated lookup for a name without results.
    cache_.put(cacheKey(request.query), list, now);
    state_.network = list;
    state_.status = list.empty() && state_.local.empty() ? Status::empty : Status::ready;
    state_.error.reset();
    return true;
}

PlaceSuggestion Engine::select(const PlaceSuggestion& s) {
    // An answer still under way must not change the list after the user has chosen, so its request
    // is outdated first.
    ++seq_;
    current_.reset();
    state_.text = s.name;
    state_.selected = s;
    return s;
}

void Engine::clear() {
    // The number keeps growing instead of restarting, so an old request can never match a new one.
    // The rate-limit pause also outlives a clear.
    ++seq_;
    current_.reset();
    state_ = State{};
}

std::vector<PlaceSuggestion> localMatches(const std::vector<DiveSite>& sites,
                                          std::string_view query, bool caves) {
    if (compact(query).empty()) {
        return {};
    }
    const std::string q = detail::trimmedWhite(query);
    std::vector<PlaceSuggestion> out;
    for (const auto& site : sites) {
        // Matches keep the order of `sites` and are not ranked, so with more than 15 the earlier
        // sites win.
        if (out.size() == maxLocal) {
            break;
        }
        if (caves && (!VizuSites::isVizu(site) || !usablePoint(site.latitude, site.longitude))) {
            continue;
        }
        std::vector<std::string> names{site.name};
        if (site.aliases) {
            names.insert(names.end(), site.aliases->begin(), site.aliases->end());
        }
        // The region is searched like a name, so typing a region lists the sites in it.
        names.push_back(site.region);
        if (PlaceNames::matches(names, q)) {
            out.push_back(PlaceSuggestion::ofSite(site, query));
        }
    }
    return out;
}

std::vector<VizuAtlasRecord> atlasMatches(const VizuAtlasCatalog* catalog, std::string_view query) {
    if (!catalog || graphemeCount(compact(query)) < 2) {
        return {};
    }
    const std::string nq = VizuAtlas::normalize(query);
    // The added leading space lets a hit start only at a word: for the normalised name "grotte
    // blanche", "blan" is found but "lanche" is not.
    const auto wordStart = [&nq](const std::string& name) {
        return (" " + VizuAtlas::normalize(name)).find(" " + nq) != std::string::npos;
    };
    std::vector<VizuAtlasRecord> prefix;
    std::vector<VizuAtlasRecord> other;
    for (const auto& record : catalog->records()) {
        std::vector<std::string> names{record.name};
        for (const auto& alias : record.aliases) {
            names.push_back(alias.name);
        }
        bool hit = PlaceNames::matches(names, query);
        bool begins = false;
        for (const auto& name : names) {
            hit = hit || wordStart(name);
            // One name beginning with the query, even an alias, is enough to put the record in the
            // first group.
            begins = begins || VizuAtlas::normalize(name).rfind(nq, 0) == 0;
        }
        if (hit) {
            (begins ? prefix : other).push_back(record);
        }
    }
    // Cutting after the join favours the first group: 4 records there and 5 in the other give 4
    // and 2. Both keep the catalogue's order.
    prefix.insert(prefix.end(), other.begin(), other.end());
    if (prefix.size() > maxAtlas) {
        prefix.resize(maxAtlas);
    }
    return prefix;
}

std::string literal(std::string_view text) {
    auto u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    if (u.length() > maxLiteralUnits) {
        std::int32_t cut = maxLiteralUnits;
        // If the 80th unit is the first half of a surrogate pair, the cut moves back to 79 so that
        // no half character remains.
        if (U16_IS_LEAD(u.charAt(cut - 1))) {
            --cut;
        }
        u.truncate(cut);
    }
    icu::UnicodeString kept;
    for (std::int32_t i = 0; i < u.length();) {
        const UChar32 c = u.char32At(i);
        i += U16_LENGTH(c);
        if (c < 0x20) {
            continue;
        }
        // Only the escaping backslash is added here; the character itself follows below. As
        // escaping comes after the cut, it cannot be split, and the result may exceed 80 units.
        if (c == '\\') {
            kept.append(UChar32('\\'));
        } else if (c == '"') {
            kept.append(UChar32('\\'));
        }
        kept.append(c);
    }
    std::string out;
    kept.toUTF8String(out);
    return out;
}

// The search returns up to 20 items, then the class and coordinate patterns thin them out. An item
// with several regions, countries or points gives several rows, hence the higher row limit, and
// parse keeps one of them. Ordering by `?ord` preserves the search ranking. Names are gathered in
// all languages and joined with the "|" at which parse splits them.
std::string sparql(std::string_view query, std::string_view language, std::string_view apiHost) {
    std::string lang = detail::queryLanguage(language);
    if (lang.empty()) {
        lang = "en";
    }
    const std::string l = "\"" + lang + "\"";
    return "SELECT ?item ?label ?labelEn ?coord ?regionLabel ?regionEn ?countryLabel ?countryEn "
           "(GROUP_CONCAT(DISTINCT ?n; separator=\"|\") AS ?names) WHERE {\n"
           "  SERVICE wikibase:mwapi { bd:serviceParam wikibase:endpoint \"" +
           std::string(apiHost) + "\"; wikibase:api \"EntitySearch\"; mwapi:search \"" +
           literal(query) + "\"; mwapi:language " + l +
           "; mwapi:limit \"20\". ?item wikibase:apiOutputItem mwapi:item. ?ord "
           "wikibase:apiOrdinal true. }\n"
           "  VALUES ?cls { wd:Q35509 wd:Q334743 wd:Q12807180 wd:Q7180402 } ?item wdt:P31 ?cls "
           ". ?item wdt:P625 ?coord .\n"
           "  OPTIONAL { ?item rdfs:label ?label . FILTER(LANG(?label) = " +
           l +
           ") }\n"
           "  OPTIONAL { ?item rdfs:label ?labelEn . FILTER(LANG(?labelEn) = \"en\") }\n"
           "  OPTIONAL { ?item wdt:P131 ?region . OPTIONAL { ?region rdfs:label ?regionLabel . "
           "FILTER(LANG(?regionLabel) = " +
           l +
           ") } OPTIONAL { ?region rdfs:label ?regionEn . FILTER(LANG(?regionEn) = \"en\") } }\n"
           "  OPTIONAL { ?item wdt:P17 ?country . OPTIONAL { ?country rdfs:label ?countryLabel . "
           "FILTER(LANG(?countryLabel) = " +
           l +
           ") } OPTIONAL { ?country rdfs:label ?countryEn . FILTER(LANG(?countryEn) = \"en\") } "
           "}\n"
           "  OPTIONAL { ?item rdfs:label|skos:altLabel ?n }\n"
           "} GROUP BY ?item ?label ?labelEn ?coord ?regionLabel ?regionEn ?countryLabel "
           "?countryEn ?ord ORDER BY ?ord LIMIT 40";
}

// The service address must not already have a query part, because "?format=json" is appended to
// it.
std::string sparqlUrl(const PlaceServices& services, std::string_view query,
                      std::string_view language) {
    return services.wikidataQuery + "?format=json&query=" +
           PlaceHttp::formEncode(sparql(query, language, services.wikidataApiHost));
}

std::vector<PlaceSuggestion> parse(std::string_view body, std::string_view query) {
    std::vector<PlaceSuggestion> out;
    std::set<std::string> taken;
    for (const auto& row : PlaceJSON::bindings(body)) {
        if (out.size() == maxNetwork) {
            break;
        }
        const auto item = PlaceJSON::value(row, "item");
        if (!item) {
            continue;
        }
        std::string qid;
        // The last non-empty piece is the id, so an address ending in "entity/Q42" gives "Q42",
        // with or without a closing slash.
        for (const auto& piece : detail::splitAll(*item, '/')) {
            if (!piece.empty()) {
                qid = piece;
            }
        }
        if (!itemId(qid) || taken.count(qid) != 0) {
            continue;
        }
        const auto coord = PlaceJSON::value(row, "coord");
        const auto point = coord ? PlaceJSON::point(*coord) : std::nullopt;
        if (!point) {
            continue;
        }
        std::vector<std::string> names;
        if (const auto n = PlaceJSON::value(row, "names")) {
            for (auto& piece : detail::splitAll(*n, '|')) {
                if (!piece.empty()) {
                    names.push_back(std::move(piece));
                }
            }
        }
        auto label = PlaceJSON::value(row, "label");
        // The label falls back from the user's language to English, then to the first name in any
        // language.
        if (!label) {
            label = PlaceJSON::value(row, "labelEn");
        }
        if (!label && !names.empty()) {
            label = names.front();
        }
        if (!label) {
            continue;
        }
        // Marked only once a point and a label are found, so a row lacking either leaves a later
        // row of the same item its chance.
        taken.insert(qid);
        PlaceSuggestion s{PlaceRef{"wikidata", qid}, firstGraphemes(*label, maxName), point->first,
                          point->second};
        s.aliases = PlaceNames::aliasesOf(*label, names);
        s.region = PlaceJSON::value(row, "regionLabel")
                       .value_or(PlaceJSON::value(row, "regionEn").value_or(std::string()));
        s.country = PlaceJSON::value(row, "countryLabel")
                        .value_or(PlaceJSON::value(row, "countryEn").value_or(std::string()));
        // `matched` is filled only when the label does not explain the hit, and then names the
        // alias that does.
        if (!PlaceNames::matches({*label}, query)) {
            s.matched = PlaceNames::matchedName(s.aliases, query);
        }
        out.push_back(std::move(s));
    }
    return out;
}

PlaceResult<std::vector<PlaceSuggestion>> fetch(const PlaceServices& services,
                                                std::string_view query, std::string_view language,
                                                const PlaceHttp& http,
                                                const CancellationToken& cancel) {
    const std::string q(query);
    // Replies are parsed against the text the user typed, even when the Cyrillic form was sent.
    const auto ask = [&](std::string_view text) {
        return http.call<std::vector<PlaceSuggestion>>(
            "GET", sparqlUrl(services, text, language), std::nullopt,
            "application/sparql-results+json",
            [&q](const std::string& body) { return parse(body, q); }, cancel);
    };
    auto first = ask(query);
    // Only a successful but empty answer leads to the second try; a failure is returned as it is.
    if (!first.value() || !first.value()->empty()) {
        return first;
    }
    const auto cyrillic = PlaceNames::toCyrillic(query);
    if (!cyrillic) {
        return first;
    }
    return ask(*cyrillic);
}

} // namespace ostrakel::PlaceSuggest
