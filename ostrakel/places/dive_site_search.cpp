// Site search: plain containment first, spelling variants of transliterated names after.
#include "ostrakel/places/dive_site_search.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace ostrakel::DiveSites {

namespace {

// Picks the sites that match a query and returns copies of them in list order. filter also looks
// through aliases; search adds distance and id limits. Both lower-case the query once and derive
// its spelling variant, then test plain containment as well as variants, with a path for ASCII
// text that avoids a lowered copy. Variants shorter than 2 characters are not used, since an empty
// or one-letter one would match far too much. Region results are remembered for the length of one
// call.
bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The cast matters: where char is signed, bytes from 0x80 up are negative and would pass the
// comparison. An empty text counts as ASCII.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// `part`, already lower-cased, within `text` lower-cased. Most names are ASCII: those are
/// compared in place, without lower-casing a copy of every text of every site.
bool containsLowered(std::string_view text, std::string_view part) {
    if (!isAscii(text)) {
        return contains(lowerCased(text), part);
    }
    // Lower-cased ASCII is ASCII: a part that is not can never be in it.
    if (!isAscii(part)) {
        return false;
    }
    if (part.size() > text.size()) {
        return false;
    }
    const auto matchesAt = [&](std::size_t at) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (asciiLower(text[at + i]) != part[i]) {
                return false;
            }
        }
        return true;
    };
    // Written as a sum so that no unsigned size is subtracted. An empty part matches at 0, even in
    // an empty text.
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        if (matchesAt(at)) {
            return true;
        }
    }
    return false;
}

// The order counts: "sch" has to come before "ch", or "schwarz" would turn into "scwarz" instead
// of "swarz".
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> variantSteps{{
    {"sch", "s"},
    {"sh", "s"},
    {"ch", "c"},
    {"zh", "z"},
}};

/// Each step only shortens the text, so it is rewritten in place.
void replaceInPlace(std::string& text, std::string_view from, std::string_view to) {
    // `from` must not be empty, or `read` would stand still on a match, and `to` must not be
    // longer than `from`, or `write` could overtake `read`. For "chernaya" with "ch" to "c", the
    // first match leaves read at 2 and write at 1, and the text ends as the 7 characters
    // "cernaya".
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < text.size()) {
        // Near the end compare sees fewer characters than `from` has, which is simply no match.
        if (text.compare(read, from.size(), from) == 0) {
            for (const char c : to) {
                text[write++] = c;
            }
            read += from.size();
        } else {
            text[write++] = text[read++];
        }
    }
    text.resize(write);
}

/// The spelling variant of an ASCII text into `out`: folding keeps only its letters and
/// digits, lower-cased.
void asciiVariant(std::string_view text, std::string& out) {
    out.clear();
    for (const char c : text) {
        const char lower = asciiLower(c);
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
            out.push_back(lower);
        }
    }
    // Punctuation is gone before the steps run, so the letters it parted now meet: "S-h" folds to
    // "sh" and then becomes "s".
    for (const auto& [from, to] : variantSteps) {
        replaceInPlace(out, from, to);
    }
}

/// `variant` within the spelling variant of `text`; `scratch` is reused across sites.
bool containsVariant(std::string_view text, std::string_view variant, std::string& scratch) {
    if (!isAscii(text)) {
        return contains(spellingVariant(text), variant);
    }
    asciiVariant(text, scratch);
    return contains(scratch, variant);
}

/// Region texts repeat across a list: each distinct one is tested once per query.
class RegionMatches {
public:
    // Answers are kept by region text alone, so one instance must serve a single test. The keys
    // are views into the sites' own strings, which have to stay alive and unchanged as long as the
    // instance is used.
    template <class Test> bool operator()(std::string_view region, Test&& test) {
        const auto found = known_.find(region);
        if (found != known_.end()) {
            return found->second;
        }
        const bool matches = test(region);
        known_.emplace(region, matches);
        return matches;
    }

private:
    std::unordered_map<std::string_view, bool> known_;
};

} // namespace

std::string spellingVariant(std::string_view text) {
    std::string out;
    if (isAscii(text)) {
        asciiVariant(text, out);
        return out;
    }
    // normalizedName does the folding here that asciiVariant does for ASCII. An ASCII query is
    // compared with names from this path too, so the two foldings have to agree on plain letters
    // and digits.
    out = PublicSites::normalizedName(text);
    for (const auto& [from, to] : variantSteps) {
        replaceInPlace(out, from, to);
    }
    return out;
}

std::vector<DiveSite> filter(const std::vector<DiveSite>& sites, std::string_view query,
                             bool favoritesOnly) {
    const std::string plain = lowerCased(detail::trimmedSpaces(query));
    const std::string variant = spellingVariant(plain);
    // The query "sh" has the one-character variant "s", so it is matched as plain text only.
    const bool variantUsable = graphemeCount(variant) >= 2;
    const bool aliasesUsable = graphemeCount(plain) >= 2;
    std::vector<DiveSite> out;
    std::string scratch;
    RegionMatches regionMatches;
    const auto regionTest = [&](std::string_view region) {
        return containsLowered(region, plain) ||
               (variantUsable && containsVariant(region, variant, scratch));
    };
    for (const auto& site : sites) {
        if (favoritesOnly && !site.favorite) {
            continue;
        }
        const auto matches = [&] {
            // With a blank query the first test already accepts the site, so the favourites mark
            // is then the only limit.
            if (plain.empty() || containsLowered(site.name, plain) ||
                containsLowered(site.notes, plain) ||
                (variantUsable && containsVariant(site.name, variant, scratch)) ||
                regionMatches(site.region, regionTest)) {
                return true;
            }
            if (!aliasesUsable || !site.aliases) {
                return false;
            }
            return std::any_of(
                site.aliases->begin(), site.aliases->end(), [&](const std::string& alias) {
                    return containsLowered(alias, plain) ||
                           (variantUsable && containsVariant(alias, variant, scratch));
                });
        };
        if (matches()) {
            out.push_back(site);
        }
    }
    return out;
}

std::vector<DiveSite> search(const std::vector<DiveSite>& sites, std::string_view query,
                             const std::optional<std::pair<double, double>>& around,
                             double radiusKm, bool favoritesOnly,
                             const std::optional<std::set<Uuid>>& onlyIDs) {
    const auto trimmed = detail::trimmedSpaces(query);
    const std::string plain = lowerCased(trimmed);
    const std::string variant = spellingVariant(trimmed);
    const bool variantUsable = graphemeCount(variant) >= 2;
    // "44.5, 33.6" is a position: names are not searched for it, and only `around` can bring sites
    // in. "12" alone is no position and is searched as text.
    const bool textQuery = !trimmed.empty() && !Geo::parseCoordinates(trimmed);
    std::vector<DiveSite> out;
    std::string scratch;
    RegionMatches regionMatches;
    const auto regionTest = [&](std::string_view region) {
        return containsLowered(region, plain) ||
               (variantUsable && containsVariant(region, variant, scratch));
    };
    for (const auto& site : sites) {
        // An `onlyIDs` that is given but empty lets no site through, unlike an absent one.
        if ((favoritesOnly && !site.favorite) || (onlyIDs && !onlyIDs->contains(site.id))) {
            continue;
        }
        const bool near = around && Geo::distanceKm(around->first, around->second, site.latitude,
                                                    site.longitude) <= radiusKm;
        // Distance is a further way in, not a limit: a near site is taken whatever its name, and a
        // distant one can still be found by its text below.
        if (trimmed.empty() || near) {
            out.push_back(site);
            continue;
        }
        if (!textQuery) {
            continue;
        }
        if (containsLowered(site.name, plain) || containsLowered(site.notes, plain) ||
            (variantUsable && containsVariant(site.name, variant, scratch)) ||
            regionMatches(site.region, regionTest)) {
            out.push_back(site);
        }
    }
    return out;
}

} // namespace ostrakel::DiveSites
