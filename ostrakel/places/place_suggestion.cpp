// Places offered to the user: which outside or own place it is, and how it becomes a site.
#include "ostrakel/places/place_suggestion.hpp"

#include "ostrakel/places/place_names.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <cmath>
#include <map>

namespace ostrakel {

namespace {

// Converts places between references, suggestions and stored sites. toSite writes the reference's
// key as the first line of the notes, and PlaceRef::of reads it back through fromKey, so a saved
// outside place is still known as that place. siteId derives the id from the same key, so choosing
// a place twice gives the same site id. The key's spelling is therefore a stored format: changing
// it would cut saved sites off from their references.
constexpr std::size_t maxName = 120;

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Rounds to the nearest fifth decimal, with halves going up: 12.3456789 becomes 12.34568. That is
// a step of about one metre in latitude.
double fiveDecimals(double value) {
    return std::floor(value * 100000 + 0.5) / 100000;
}

} // namespace

std::string PlaceRef::key() const {
    if (provider == osm) {
        std::string out = "osm:" + id;
        // The replacement starts after the four characters of the prefix, turning the id
        // "node/123" into "osm:node:123". fromKey puts the slash back.
        std::replace(out.begin() + 4, out.end(), '/', ':');
        return out;
    }
    return provider + ":" + id;
}

// An own site already has its id; an outside place gets one computed from its key, in lower case
// so that it compares with other lower-cased ids.
std::string PlaceRef::siteId() const {
    if (provider == own) {
        return id;
    }
    return PublicSites::stableID(key()).lowercaseText();
}

// Reads back only the two outside forms, so the key of an own site gives nothing, as does an
// ordinary line of notes.
std::optional<PlaceRef> PlaceRef::fromKey(std::string_view key) {
    const std::string_view text = trimmedBlanks(key);
    if (text.substr(0, 4) == "osm:") {
        const auto rest = text.substr(4);
        const auto colon = rest.find(':');
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        const auto kind = rest.substr(0, colon);
        const auto number = rest.substr(colon + 1);
        if ((kind == "node" || kind == "way" || kind == "relation") && allDigits(number)) {
            return PlaceRef{std::string(osm), std::string(kind) + "/" + std::string(number)};
        }
        return std::nullopt;
    }
    // The prefix test must come first, since taking the text from position 10 throws when it is
    // shorter. The id keeps its letter: "wikidata:Q42" gives "Q42", while a bare "wikidata:Q" is
    // refused.
    if (text.substr(0, 10) == "wikidata:Q" && allDigits(text.substr(10))) {
        return PlaceRef{std::string(wikidata), std::string(text.substr(9))};
    }
    return std::nullopt;
}

PlaceRef PlaceRef::of(const DiveSite& site) {
    // Notes are searched only for sites with an outside source, so a key typed into the notes of
    // any other site does not change whose place it is. If no line holds a key, the site counts as
    // the user's own.
    if (site.source == SiteSource::osm || site.source == SiteSource::wikidata) {
        for (const auto& line : detail::splitAll(site.notes, '\n')) {
            if (auto ref = fromKey(line)) {
                return *ref;
            }
        }
    }
    return PlaceRef{std::string(own), site.id.lowercaseText()};
}

std::vector<std::string> PlaceSuggestion::names() const {
    std::vector<std::string> out{name};
    out.insert(out.end(), aliases.begin(), aliases.end());
    return out;
}

std::string PlaceSuggestion::whereText() const {
    const std::string r = detail::trimmedWhite(region);
    const std::string c = detail::trimmedWhite(country);
    if (r.empty()) {
        return c;
    }
    // A country equal to the region is not repeated: "Lot" and "France" give "Lot, France", but
    // "Malta" twice gives "Malta".
    if (c.empty() || c == r) {
        return r;
    }
    return r + ", " + c;
}

DiveSite PlaceSuggestion::toSite() const {
    // A suggestion made from a stored site returns that site whole, so none of its fields are
    // replaced by the defaults below.
    if (site) {
        return *site;
    }
    DiveSite out;
    out.id = Uuid::parse(ref.siteId()).value_or(PublicSites::stableID(ref.key()));
    out.name = firstGraphemes(name, maxName);
    out.latitude = fiveDecimals(latitude);
    out.longitude = fiveDecimals(longitude);
    out.region = firstGraphemes(whereText(), maxName);
    out.type = type;
    const bool vizu = type == SiteType::vizu;
    // Difficulty and water are assumed from the type alone, not read from the place.
    out.difficulty = vizu ? SiteDifficulty::technical : SiteDifficulty::intermediate;
    out.entry = SiteEntry::shore;
    out.water = vizu ? WaterType::fresh : WaterType::salt;
    out.maxDepthM = maxDepthM;
    // The key needs a line to itself for PlaceRef::of to find it, so further notes start on new
    // lines.
    out.notes = ref.key();
    for (const auto& line : notes) {
        out.notes += "\n" + line;
    }
    out.source = ref.provider == PlaceRef::wikidata ? SiteSource::wikidata : SiteSource::osm;
    if (!aliases.empty()) {
        out.aliases = std::vector<std::string>(
            aliases.begin(), aliases.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                   aliases.size(), PlaceNames::maxAliases)));
    }
    return out;
}

PlaceSuggestion PlaceSuggestion::ofSite(const DiveSite& site, std::string_view query) {
    const std::string q = detail::trimmedWhite(query);
    PlaceSuggestion out{PlaceRef::of(site), site.name, site.latitude, site.longitude};
    out.region = site.region;
    out.type = site.type;
    out.aliases = site.aliases.value_or(std::vector<std::string>{});
    out.site = site;
    // The alias is looked up only when the site's own name does not match, so `matched` tells why
    // an otherwise puzzling entry is listed.
    if (!q.empty() && !PlaceNames::matches({site.name}, q)) {
        out.matched = PlaceNames::matchedName(out.aliases, q);
    }
    return out;
}

// Finds entries that would look alike in the list: same name tokens and same place text, ignoring
// case. Two places called "Blue Hole" in one region are both returned, while one in another region
// is not.
std::set<PlaceRef> PlaceSuggestion::homonyms(const std::vector<PlaceSuggestion>& list) {
    std::map<std::string, std::vector<PlaceRef>> groups;
    for (const auto& s : list) {
        std::string group;
        for (const auto& token : PlaceNames::key(s.name)) {
            group += (group.empty() ? "" : " ") + token;
        }
        groups[group + "|" + lowerCased(s.whereText())].push_back(s.ref);
    }
    std::set<PlaceRef> out;
    for (const auto& [group, refs] : groups) {
        // Entries are counted, not different references, so a reference listed twice is reported
        // as well.
        if (refs.size() >= 2) {
            out.insert(refs.begin(), refs.end());
        }
    }
    return out;
}

} // namespace ostrakel
