// Dive sites, wrecks and dive centres that OpenStreetMap knows around a point: the Overpass
// query, the reading of its reply, and joining the Wikidata sites in.
#include "ostrakel/places/osm_dive_sites.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/osm_reply_internal.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/wikidata_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_text_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <stop_token>
#include <thread>

namespace ostrakel::PublicSites {

namespace {

// Runs one search for dive spots around a point and reduces the answers to a single list sorted by
// name. `fetch` starts a thread for the Wikidata sites while `fetchOSM` posts the text from
// `query` to one Overpass server after another and hands a reply to `parse`. `parse` turns tagged
// elements into sites and centres, drops buoys that only mark a site, and builds names for the
// nameless. `merged` then adds the Wikidata sites that lie near nothing already listed. The two
// threads share one vector, which may be read only after the join. `newOnly` stands apart and
// filters a finished list against the sites already held.
constexpr TextId unnamedWreckText{1038};
constexpr TextId unnamedSiteText{1039};
constexpr TextId unnamedBuoyText{1040};
// Both limits count graphemes, not bytes, because `cutName` and `cutNotes` measure with
// `graphemesAtMost`; a cut therefore cannot split a composed character.
constexpr std::size_t maxNameChars = 120;
constexpr std::size_t maxNotesChars = 4000;
constexpr std::string_view middleDot = " \u00b7 ";
/// Kilometres per degree of latitude on the distance sphere: no two points nearer in latitude
/// than this allows can be farther apart than their distance.
constexpr double kmPerDegree = 6371.0088 * std::numbers::pi / 180.0;

const std::string* tag(const Tags& tags, std::string_view key) {
    const auto found = tags.find(key);
    return found == tags.end() ? nullptr : &found->second;
}

bool tagIs(const Tags& tags, std::string_view key, std::string_view value) {
    const auto* v = tag(tags, key);
    return v != nullptr && *v == value;
}

// The first key that is present wins, even when its value is empty, so later keys are consulted
// only when the earlier ones are absent. No key present also gives an empty string.
std::string firstTag(const Tags& tags, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        if (const auto* v = tag(tags, key)) {
            return *v;
        }
    }
    return {};
}

// Unlike `firstTag`, this tells an absent tag (null) from an empty one. The pointer leads into
// `tags` and is valid only while that map lives unchanged.
const std::string* firstPresent(const Tags& tags, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        if (const auto* v = tag(tags, key)) {
            return v;
        }
    }
    return nullptr;
}

// Five decimals of a degree are about 1.1 m of latitude: 27.1234567 becomes 27.12346. `parse`
// stores these rounded values, so its later distance tests work on them and not on the raw
// position.
double roundedTo5(double value) {
    return std::round(value * 100000.0) / 100000.0;
}

void addLine(std::string& notes, std::string_view line) {
    if (line.empty()) {
        return;
    }
    if (!notes.empty()) {
        notes.push_back('\n');
    }
    notes.append(line);
}

std::string cutNotes(std::string notes) {
    return graphemesAtMost(notes, maxNotesChars) ? notes : firstGraphemes(notes, maxNotesChars);
}

std::string cutName(std::string name) {
    return graphemesAtMost(name, maxNameChars) ? name : firstGraphemes(name, maxNameChars);
}

/// A bare host gets "https://"; anything too long for the record is left out.
std::string webAddress(std::string website) {
    if (website.empty()) {
        return website;
    }
    const auto lower = lowerCased(website.substr(0, 8));
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) {
        website.insert(0, "https://");
    }
    // The length is tested after the prefix went in, so the added characters count. A cut address
    // would lead somewhere else, which is why a long one is dropped whole.
    return graphemesAtMost(website, 240) ? website : std::string();
}

/// Canonical composition, compared byte-wise: the order of Unicode scalar values.
std::string nameOrderKey(const std::string& name) {
    // ASCII text is already in canonical composition.
    if (detail::isAscii(name)) {
        return name;
    }
    // Composition makes an "é" stored as one code point and one stored as "e" plus a combining
    // accent sort alike. Each failure here falls back to the raw bytes, which still give a usable
    // order; names above 1,048,576 bytes skip the work as well.
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || name.size() > 1u << 20) {
        return name;
    }
    const auto u = icu::UnicodeString::fromUTF8(name);
    const auto normal = nfc->normalize(u, status);
    if (U_FAILURE(status)) {
        return name;
    }
    std::string out;
    normal.toUTF8String(out);
    return out;
}

/// The first eight bytes as a number in the same order as the text (shorter texts padded with
/// zero bytes, so equal numbers still need the whole texts compared).
std::uint64_t orderPrefix(std::string_view key) {
    std::uint64_t out = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        // The first byte ends up in the highest position, so comparing numbers compares bytes from
        // the left: "ab" gives 0x6162000000000000. The cast keeps bytes from 0x80 up positive;
        // with a signed `char` they would sign-extend and overwrite the bytes already shifted in.
        out = (out << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    return out;
}

// Each key is computed once per site instead of in each comparison, since composing a name costs
// far more than comparing two numbers. `keys`, `order` and `placed` are indexed by a site's
// position before the sort.
void sortByName(std::vector<DiveSite>& sites) {
    struct Key {
        std::uint64_t prefix;
        std::string text;
    };
    std::vector<Key> keys;
    keys.reserve(sites.size());
    for (const auto& site : sites) {
        auto text = nameOrderKey(site.name);
        const auto prefix = orderPrefix(text);
        keys.push_back({prefix, std::move(text)});
    }
    // Positions are sorted rather than the keys, so no text moves while sorting.
    std::vector<std::size_t> order(sites.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        const auto& ka = keys[a];
        const auto& kb = keys[b];
        // The full text is compared only when the first eight bytes agree. Equal texts count as
        // equal, and the stable sort then leaves those sites in their former order.
        return ka.prefix != kb.prefix ? ka.prefix < kb.prefix : ka.text < kb.text;
    });
    // The sites follow their positions cycle by cycle, each moved once, without a second list.
    std::vector<bool> placed(sites.size(), false);
    for (std::size_t start = 0; start < sites.size(); ++start) {
        if (placed[start] || order[start] == start) {
            placed[start] = true;
            continue;
        }
        // `order[at]` is the old position of the site that belongs at `at`. With order {2, 0, 1},
        // site 0 is held, site 2 moves to slot 0, site 1 moves to slot 2, and the held site closes
        // the cycle in slot 1. Holding the first site frees the slot that the chain of moves
        // needs.
        DiveSite held = std::move(sites[start]);
        std::size_t at = start;
        while (true) {
            placed[at] = true;
            const std::size_t from = order[at];
            if (from == start) {
                sites[at] = std::move(held);
                break;
            }
            sites[at] = std::move(sites[from]);
            at = from;
        }
    }
}

/// Points ordered by latitude, so that a search within `km` looks only at the band of
/// latitudes that can hold an answer.
class LatitudeIndex {
public:
    void add(double latitude, double longitude, std::size_t index) {
        points_.push_back({latitude, longitude, index});
    }
    // Must run after the last `add` and before `nearest`, whose binary search relies on the
    // latitude order.
    void build() {
        std::sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) {
            return a.latitude < b.latitude || (a.latitude == b.latitude && a.index < b.index);
        });
    }
    /// The point nearest to the position within `km`; of equal distances the lowest index.
    std::optional<std::pair<std::size_t, double>> nearest(double latitude, double longitude,
                                                          double km) const {
        // The band is the radius in degrees of latitude, widened slightly so that rounding cannot
        // shut out a point right at the limit. For 0.1 km it is about 0.0009 degrees.
        const double band = km / kmPerDegree * 1.0001;
        auto at = std::lower_bound(points_.begin(), points_.end(), latitude - band,
                                   [](const Point& p, double value) { return p.latitude < value; });
        std::optional<std::pair<std::size_t, double>> best;
        // A point farther east or west than the band allows at the band's poleward edge is
        // farther than `km`: skip it before the trigonometry.
        const double edge = std::min(90.0, std::fabs(latitude) + band);
        // Meridians close up towards the poles, so the same distance spans more degrees of
        // longitude there: at 60 degrees the cosine is 0.5 and the allowance about twice the band.
        // Where the cosine falls to 0.01 or less, within roughly 0.6 degrees of a pole, 360 turns
        // the longitude test off and avoids dividing by almost zero.
        const double cosine = std::cos(edge * std::numbers::pi / 180);
        const double lonBand = cosine > 0.01 ? band / cosine * 1.01 : 360;
        for (; at != points_.end() && at->latitude <= latitude + band; ++at) {
            const double east = std::fabs(at->longitude - longitude);
            // Taking the shorter way round keeps neighbours across the 180th meridian: 179.9 and
            // -179.9 differ by 359.8, which counts as 0.2.
            if (std::min(east, 360 - east) > lonBand) {
                continue;
            }
            const double d = Geo::distanceKm(latitude, longitude, at->latitude, at->longitude);
            // Points are visited by latitude, not by index, so the lowest index on a tie has to be
            // asked for explicitly.
            if (d <= km &&
                (!best || d < best->second || (d == best->second && at->index < best->first))) {
                best = std::pair{at->index, d};
            }
        }
        return best;
    }

private:
    struct Point {
        double latitude;
        double longitude;
        std::size_t index;
    };
    std::vector<Point> points_;
};

// Takes the first non-empty part before a comma, so "Dahab, South Sinai, Egypt" becomes "Dahab".
// The result may still be empty, which `parse` checks before using it.
std::string referenceLabel(const Place& reference) {
    for (const auto& piece : detail::splitAll(reference.name, ',')) {
        if (!piece.empty()) {
            return std::string(detail::trimmedSpaces(piece));
        }
    }
    return reference.name;
}

// Joins the facts present with a middle dot, for example "ship · 110 m" from a type and a length.
// Without such tags the result is empty, and `addLine` later drops it.
std::string facts(const Tags& tags) {
    std::string out;
    const auto add = [&out](std::string_view fact) {
        if (!out.empty()) {
            out.append(middleDot);
        }
        out.append(fact);
    };
    if (const auto* v = tag(tags, "wreck:name")) {
        add("wreck: " + *v);
    }
    if (const auto* v = firstPresent(tags, {"wreck:type", "seamark:wreck:category"})) {
        add(*v);
    }
    if (const auto* v = tag(tags, "wreck:date_sunk")) {
        add("sunk " + *v);
    }
    if (const auto* v = tag(tags, "length")) {
        add(*v + " m");
    }
    return out;
}

int radiusMetres(double radiusKm) {
    // Written as a negated test so that NaN takes this branch too, along with zero, negative
    // values and all radii up to 1 km. Above that the radius is capped at 100 km, so the
    // conversion to `int` stays in range: 2.5 gives 2500, 500 gives 100000.
    if (!(radiusKm > 1)) {
        return 1000;
    }
    return static_cast<int>(roundedInt64(std::min(radiusKm, 100.0) * 1000).value_or(100000));
}

} // namespace

// The two Chinese scripts keep their full tag because OpenStreetMap stores them under separate
// name keys; other languages use the form from `detail::queryLanguage`.
std::string osmLanguageKey(std::string_view language) {
    if (language == "zh-Hant" || language == "zh-Hans") {
        return std::string(language);
    }
    return detail::queryLanguage(language);
}

std::string localName(const Tags& tags, std::string_view languageKey) {
    const std::string own = "name:" + std::string(languageKey);
    for (const std::string_view key :
         {std::string_view{own}, std::string_view{"name"}, std::string_view{"name:en"},
          std::string_view{"seamark:name"}}) {
        if (const auto* v = tag(tags, key)) {
            // A value of nothing but spaces counts as missing, so the search moves on to the next
            // key.
            const auto trimmed = detail::trimmedSpaces(*v);
            if (!trimmed.empty()) {
                return std::string(trimmed);
            }
        }
    }
    // The map's keys are in byte order, which is the order of plain text.
    for (auto it = tags.lower_bound("name:"); it != tags.end() && it->first.starts_with("name:");
         ++it) {
        if (!it->second.empty()) {
            return it->second;
        }
    }
    return {};
}

// Decides whether `parse` builds a centre or a site. A shop, club, office or craft tag settles it
// whatever its value, even on a wreck. Another kind of amenity makes a centre only when the
// element is not tagged as a wreck, so a wreck with an amenity tag stays a site.
bool isCenter(const Tags& tags) {
    for (const auto key : {"shop", "club", "office", "craft"}) {
        if (tag(tags, key)) {
            return true;
        }
    }
    if (tagIs(tags, "leisure", "sports_centre") || tagIs(tags, "amenity", "dive_centre") ||
        tagIs(tags, "amenity", "dive_center")) {
        return true;
    }
    return tag(tags, "amenity") != nullptr && !tagIs(tags, "historic", "wreck") &&
           !tagIs(tags, "seamark:type", "wreck");
}

// The first match wins, so the order of the tests is part of the result: a description "wreck
// beside the reef" gives `wreck`. The words are looked for in the description and the plain `name`
// tag, both in lower case; names in other languages play no part.
SiteType siteType(const Tags& tags, std::string_view description) {
    std::string text(description);
    text.push_back(' ');
    if (const auto* name = tag(tags, "name")) {
        text += *name;
    }
    text = lowerCased(text);
    const auto has = [&text](std::string_view word) {
        return text.find(word) != std::string::npos;
    };
    if (tagIs(tags, "historic", "wreck") || tagIs(tags, "seamark:type", "wreck") ||
        tag(tags, "wreck:type") || has("wreck")) {
        return SiteType::wreck;
    }
    if (tagIs(tags, "natural", "cave_entrance")) {
        return SiteType::vizu;
    }
    // Has to come before the next test, because "cavern" contains "cave" and would otherwise be
    // taken for `vizu`.
    if (has("cavern")) {
        return SiteType::cavern;
    }
    if (has("cave") || has("cenote")) {
        return SiteType::vizu;
    }
    if (tagIs(tags, "landuse", "quarry") || has("quarry")) {
        return SiteType::quarry;
    }
    if (tagIs(tags, "natural", "water") || tagIs(tags, "water", "lake") || has("lake")) {
        return SiteType::lake;
    }
    if (has("drift")) {
        return SiteType::drift;
    }
    if (has("wall") || has("drop-off") || has("drop off")) {
        return SiteType::wall;
    }
    if (tagIs(tags, "natural", "reef") || has("reef")) {
        return SiteType::reef;
    }
    return SiteType::other;
}

// Gives the first part of a made-up name; `parse` adds the place. A description of up to 40
// graphemes serves as it is, with its first letter raised; otherwise a label for the site type
// stands in.
std::string unnamedHead(SiteType type, std::string_view description) {
    const auto trimmed = detail::trimmedWhite(description);
    if (!trimmed.empty() && graphemesAtMost(trimmed, 40)) {
        const auto first = firstGraphemes(trimmed, 1);
        // The rest starts after the byte length of the first grapheme, so an opening letter of
        // several bytes is replaced whole.
        return upperCased(first) + trimmed.substr(first.size());
    }
    switch (type) {
    case SiteType::wreck:
        return I18n::text(unnamedWreckText);
    case SiteType::other:
        return I18n::text(unnamedSiteText);
    case SiteType::reef:
    case SiteType::wall:
    case SiteType::vizu:
    case SiteType::cavern:
    case SiteType::drift:
    case SiteType::lake:
    case SiteType::quarry:
        return SiteLabels::text(type);
    }
    return I18n::text(unnamedSiteText);
}

// Tries the keys in order until one gives a depth above 0 and up to 400 metres; a value that
// cannot be read or is out of range passes the turn to the next key.
std::optional<double> depth(const Tags& tags) {
    for (const auto key : {"max_depth", "depth", "seamark:wreck:depth", "maxdepth"}) {
        const auto* v = tag(tags, key);
        if (v == nullptr) {
            continue;
        }
        std::string kept;
        // Commas become decimal points and everything except digits is dropped, so "18,5 m" reads
        // as 18.5 and "-30" as 30.
        for (const char c : *v) {
            if (c == ',' || c == '.') {
                kept.push_back('.');
            } else if (c >= '0' && c <= '9') {
                kept.push_back(c);
            }
        }
        if (const auto d = parseDouble(kept); d && std::isfinite(*d) && *d > 0 && *d <= 400) {
            return *d;
        }
    }
    return std::nullopt;
}

std::string address(const Tags& tags) {
    std::string out;
    const auto add = [&out](std::string_view part, std::string_view separator) {
        if (part.empty()) {
            return;
        }
        if (!out.empty()) {
            out.append(separator);
        }
        out.append(part);
    };
    // The house number is used only together with a street, and follows it after a space. Empty
    // parts are skipped, so no stray separators appear.
    if (const auto* street = tag(tags, "addr:street")) {
        std::string part;
        const auto* number = tag(tags, "addr:housenumber");
        for (const std::string* piece : {street, number}) {
            if (piece != nullptr && !piece->empty()) {
                if (!part.empty()) {
                    part.push_back(' ');
                }
                part += *piece;
            }
        }
        add(part, ", ");
    }
    add(firstTag(tags, {"addr:city"}), ", ");
    add(firstTag(tags, {"addr:country"}), ", ");
    return out;
}

Found parse(std::string_view bytes, std::string_view region, const std::optional<Place>& reference,
            std::string_view language, Date now) {
    auto elements = OsmReply::readOsmElements(bytes);
    const auto languageKey = osmLanguageKey(language);
    const std::string buoyHeading = I18n::text(unnamedBuoyText);
    Found found;
    // `headings` and `buoys` run parallel to `found.sites`: the three grow together, one entry per
    // site. An empty heading marks a site that has its own name.
    std::vector<std::string> headings;
    std::vector<bool> buoys;
    // Sized once: a growing list of sites copies every site it holds at each step.
    found.sites.reserve(elements.size());
    headings.reserve(elements.size());
    buoys.reserve(elements.size());
    for (auto& element : elements) {
        const auto latitude = element.latitude;
        const auto longitude = element.longitude;
        // Positions that are missing, not finite or off the globe are skipped here. NaN in
        // particular must not reach `LatitudeIndex`, whose sort needs comparable latitudes.
        if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude) ||
            std::fabs(*latitude) > 90 || std::fabs(*longitude) > 180) {
            continue;
        }
        if (!element.type || element.id.empty()) {
            continue;
        }
        // The element's type and number form the key of its identifier. The same element thus gets
        // the same identifier in a later search, which is how `newOnly` recognises it.
        const std::string sourceKey = "osm:" + *element.type + ":" + element.id;
        // The tags are moved out, so `element.tags` must not be read from here on. `web` below
        // points into this local map and is valid for this round of the loop.
        const Tags tags = std::move(element.tags);
        const std::string name = cutName(localName(tags, languageKey));
        const std::string description = firstTag(tags, {"description", "note", "inscription"});
        const std::string* web = firstPresent(tags, {"website", "contact:website", "url"});
        std::vector<std::string> keyLines{facts(tags), web ? *web : std::string()};
        if (const auto* v = tag(tags, "wikipedia")) {
            keyLines.push_back("wikipedia:" + *v);
        }
        if (const auto* v = tag(tags, "wikidata")) {
            keyLines.push_back("wikidata:" + *v);
        }

        if (isCenter(tags)) {
            // Built with its identifier and dates, so no random identifier or clock is read.
            DiveCenter center{.id = stableID(sourceKey), .createdAt = now, .updatedAt = now};
            // A nameless centre borrows its operator or brand and is skipped when it has neither;
            // nameless sites, by contrast, get a generated name further down.
            center.name = name.empty() ? cutName(firstTag(tags, {"operator", "brand"})) : name;
            if (center.name.empty()) {
                continue;
            }
            center.type =
                tagIs(tags, "shop", "scuba_diving") ? DiveCenterType::shop : DiveCenterType::center;
            center.latitude = roundedTo5(*latitude);
            center.longitude = roundedTo5(*longitude);
            center.address = firstGraphemes(address(tags), 240);
            center.phone = firstGraphemes(firstTag(tags, {"phone", "contact:phone"}), 40);
            center.website = webAddress(firstTag(tags, {"website", "contact:website"}));
            std::string notes;
            addLine(notes, description);
            for (const auto& line : keyLines) {
                if (!line.starts_with("http")) {
                    addLine(notes, line);
                }
            }
            addLine(notes, sourceKey);
            center.notes = cutNotes(std::move(notes));
            found.centers.push_back(std::move(center));
            continue;
        }

        DiveSite site{.id = stableID(sourceKey), .createdAt = now, .updatedAt = now};
        // Only a nameless mooring, anchorage or special buoy counts as a buoy; one with a name is
        // treated as an ordinary site and is not merged away. A buoy's type stays `other` whatever
        // its description says.
        const bool buoy = name.empty() && (tagIs(tags, "seamark:type", "mooring") ||
                                           tagIs(tags, "seamark:type", "anchorage") ||
                                           tagIs(tags, "seamark:type", "buoy_special_purpose"));
        site.type = buoy ? SiteType::other : siteType(tags, description);
        site.latitude = roundedTo5(*latitude);
        site.longitude = roundedTo5(*longitude);
        site.name = name;
        site.region = std::string(region);
        site.maxDepthM = depth(tags);
        site.water = (tagIs(tags, "natural", "water") || tag(tags, "water") ||
                      site.type == SiteType::lake || site.type == SiteType::quarry)
                         ? WaterType::fresh
                         : WaterType::salt;
        site.entry = (tagIs(tags, "entry", "shore") ||
                      lowerCased(description).find("shore") != std::string::npos)
                         ? SiteEntry::shore
                         : SiteEntry::boat;
        // `vizu` is technical at any depth. Otherwise depth decides, and an unknown depth counts
        // as shallow: 18 m is intermediate, 18.5 m and 40 m are advanced, 41 m is technical.
        if (site.type == SiteType::vizu) {
            site.difficulty = SiteDifficulty::technical;
        } else if (!site.maxDepthM || *site.maxDepthM <= 18) {
            site.difficulty = SiteDifficulty::intermediate;
        } else {
            site.difficulty =
                *site.maxDepthM > 40 ? SiteDifficulty::technical : SiteDifficulty::advanced;
        }
        std::string notes;
        addLine(notes, description);
        for (const auto& line : keyLines) {
            addLine(notes, line);
        }
        addLine(notes, sourceKey);
        site.notes = cutNotes(std::move(notes));
        site.source = SiteSource::osm;
        headings.push_back(name.empty() ? (buoy ? buoyHeading : unnamedHead(site.type, description))
                                        : std::string());
        buoys.push_back(buoy);
        found.sites.push_back(std::move(site));
    }

    // Moorings and buoys next to a real site only mark it.
    LatitudeIndex marked;
    for (std::size_t i = 0; i < found.sites.size(); ++i) {
        // Nameless sites that are not buoys are indexed too, so a buoy beside an unnamed wreck
        // also disappears.
        if (!buoys[i]) {
            marked.add(found.sites[i].latitude, found.sites[i].longitude, i);
        }
    }
    marked.build();
    // Survivors are moved down in place. `kept` never exceeds `i`, so no entry is overwritten
    // before it was looked at. `marked` holds copies of the coordinates, and only whether it finds
    // something matters here, so moving sites under it does no harm.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < found.sites.size(); ++i) {
        if (buoys[i] &&
            marked.nearest(found.sites[i].latitude, found.sites[i].longitude, buoyMergeKm)) {
            continue;
        }
        if (kept != i) {
            found.sites[kept] = std::move(found.sites[i]);
            headings[kept] = std::move(headings[i]);
        }
        ++kept;
    }
    found.sites.resize(kept);
    headings.resize(kept);

    // Built only after the list was closed up, because the indices it returns are used to read
    // `found.sites`. It holds just the sites with names of their own, so one generated name is
    // never built upon another.
    LatitudeIndex landmarks;
    for (std::size_t i = 0; i < found.sites.size(); ++i) {
        if (headings[i].empty()) {
            landmarks.add(found.sites[i].latitude, found.sites[i].longitude, i);
        }
    }
    landmarks.build();
    const std::string label = reference ? referenceLabel(*reference) : std::string();
    for (std::size_t i = 0; i < found.sites.size(); ++i) {
        if (headings[i].empty()) {
            continue;
        }
        auto& site = found.sites[i];
        std::string place;
        // The place comes from the nearest named site within `landmarkKm`, else from the reference
        // with its distance, else from the coordinates. The first case gives "heading · landmark,
        // distance", cut to the name limit afterwards.
        if (const auto near = landmarks.nearest(site.latitude, site.longitude, landmarkKm)) {
            place = found.sites[near->first].name + ", " + distanceLabel(near->second);
        } else if (reference && !label.empty()) {
            place = label + ", " +
                    distanceLabel(Geo::distanceKm(site.latitude, site.longitude,
                                                  reference->latitude, reference->longitude));
        } else {
            place = Geo::format(site.latitude, site.longitude);
        }
        site.name = cutName(headings[i] + std::string(middleDot) + place);
    }
    // Sorting has to wait until the last name is made, and until `landmarks` is done with, since
    // it changes the positions its indices refer to.
    sortByName(found.sites);
    found.fromOSM = static_cast<std::int64_t>(found.sites.size());
    return found;
}

// The parentheses form a union, so an element matching several filters comes back once. "nwr"
// covers nodes, ways and relations, and "out center" supplies a point for ways and relations,
// which have no coordinates of their own.
std::string query(double latitude, double longitude, double radiusKm) {
    const std::string around = "(around:" + std::to_string(radiusMetres(radiusKm)) + "," +
                               QueryNumbers::fixed(latitude, 5) + "," +
                               QueryNumbers::fixed(longitude, 5) + ");";
    std::string out = "[out:json][timeout:25];(";
    for (const auto* filter : {"[\"sport\"=\"scuba_diving\"]", "[\"seamark:type\"=\"wreck\"]",
                               "[\"historic\"=\"wreck\"]", "[\"shop\"=\"scuba_diving\"]",
                               "[\"club\"=\"scuba_diving\"]"}) {
        out += "nwr";
        out += filter;
        out += around;
    }
    out += ");out center tags;";
    return out;
}

// On a clash within 100 m the OpenStreetMap site stays and the Wikidata one is dropped. Both
// counts are taken before the final sort mixes the sources, and together they equal the length of
// the list.
Found merged(Found found, const std::vector<DiveSite>& wikidata) {
    found.fromOSM = static_cast<std::int64_t>(found.sites.size());
    LatitudeIndex listed;
    for (std::size_t i = 0; i < found.sites.size(); ++i) {
        listed.add(found.sites[i].latitude, found.sites[i].longitude, i);
    }
    listed.build();
    std::vector<DiveSite> added;
    for (const auto& site : wikidata) {
        if (listed.nearest(site.latitude, site.longitude, 0.1)) {
            continue;
        }
        // Wikidata sites are also compared with those accepted before them, so the earlier of two
        // close ones stays. This is a plain scan because `listed` is already built and would need
        // sorting again after each addition.
        const bool nearAdded = std::any_of(added.begin(), added.end(), [&](const DiveSite& a) {
            return Geo::distanceKm(site.latitude, site.longitude, a.latitude, a.longitude) <= 0.1;
        });
        if (!nearAdded) {
            added.push_back(site);
        }
    }
    found.fromWikidata = static_cast<std::int64_t>(added.size());
    for (auto& site : added) {
        found.sites.push_back(std::move(site));
    }
    sortByName(found.sites);
    return found;
}

// A site counts as held when the identifier matches, when it lies within 50 m, or when it lies
// within 200 m under the same name ignoring case. At 120 m, "Blue Hole" matches "blue hole" but
// not "Canyon". Entries of `found` are not compared with each other.
std::vector<DiveSite> newOnly(const std::vector<DiveSite>& found,
                              const std::vector<DiveSite>& existing) {
    std::vector<DiveSite> out;
    for (const auto& site : found) {
        const auto lowerName = lowerCased(site.name);
        const bool held = std::any_of(existing.begin(), existing.end(), [&](const DiveSite& own) {
            if (own.id == site.id) {
                return true;
            }
            const double d =
                Geo::distanceKm(site.latitude, site.longitude, own.latitude, own.longitude);
            return d <= 0.05 ||
                   (d <= 0.2 && !site.name.empty() && lowerName == lowerCased(own.name));
        });
        if (!held) {
            out.push_back(site);
        }
    }
    return out;
}

PlaceResult<Found> fetchOSM(const PlaceServices& services, double latitude, double longitude,
                            double radiusKm, std::string_view region,
                            const std::optional<Place>& reference, std::string_view language,
                            const PlaceHttp& http, const CancellationToken& cancel,
                            const Gate::Sleep& sleep) {
    const std::string body = "data=" + PlaceHttp::formEncode(query(latitude, longitude, radiusKm));
    // This is the answer when the server list is empty or the search is cancelled before the first
    // request. A cancellation after that returns the last server's failure.
    auto last = PlaceResult<Found>::failed(PlaceError::offline);
    for (std::size_t i = 0; i < services.overpass.size(); ++i) {
        if (cancel.isCancelled()) {
            break;
        }
        last = http.call<Found>(
            "POST", services.overpass[i], body, "application/json",
            [&](const std::string& reply) {
                // Tested before parsing, so an oversized reply costs no parsing work and is
                // reported with the same exception type as an unusable one.
                if (reply.size() > overpassMaxBytes) {
                    throw PlaceParseError();
                }
                return parse(reply, region, reference, language);
            },
            cancel);
        if (last.value()) {
            return last;
        }
        const auto* failed = last.failure();
        // Only a rate limit is waited out, and only when another server remains to be tried. The
        // wait is held between 0 and `maxRetryAfterS` seconds, with none when the server gave no
        // time; other failures move on at once.
        if (failed->error == PlaceError::rateLimited && i + 1 < services.overpass.size()) {
            const std::int64_t waitS =
                std::clamp<std::int64_t>(failed->retryAfter.value_or(0), 0, maxRetryAfterS);
            (sleep ? sleep : Gate::Sleep(sleepFor))(waitS * 1000, cancel);
        }
    }
    return last;
}

PlaceResult<Found> fetch(const PlaceServices& services, double latitude, double longitude,
                         double radiusKm, std::string_view region,
                         const std::optional<Place>& reference, std::string_view language,
                         const PlaceHttp& http, const WikidataSites& wikidata,
                         const CancellationToken& cancel, const Gate::Sleep& sleep) {
    // Declared before the thread on purpose: locals are destroyed in reverse order, so the
    // `jthread` has joined before the vector it writes to goes away, even when an exception leaves
    // this function.
    std::vector<DiveSite> fromWikidata;
    std::jthread child([&, language = std::string(language),
                        region = std::string(region)](std::stop_token stop) {
        try {
            const CancellationToken token(std::move(stop));
            fromWikidata = wikidata
                               ? wikidata(token)
                               : PublicSites::wikidata(services, http, latitude, longitude,
                                                       radiusKm, language, region, token, sleep);
        } catch (...) {
            // An exception leaving a thread's function would end the process. Clearing the list
            // instead lets a Wikidata failure cost only the extra sites, not the search.
            fromWikidata.clear();
        }
    });
    // Passes the caller's cancellation on to the thread, at once if it has already happened. Being
    // declared after `child`, it is unregistered first, so the callback cannot reach a destroyed
    // thread object.
    std::stop_callback follow(cancel.stopToken(), [&child] { child.request_stop(); });
    auto osm = fetchOSM(services, latitude, longitude, radiusKm, region, reference, language, http,
                        cancel, sleep);
    if (!osm.value()) {
        // Without an OpenStreetMap answer the Wikidata sites are not used, so the thread is asked
        // to stop and the wait for it can be short. The caller receives the Overpass failure.
        child.request_stop();
        child.join();
        return osm;
    }
    // The join must come before `fromWikidata` is read: it ends the thread's writes and makes them
    // visible here.
    child.join();
    return PlaceResult<Found>::ok(merged(*osm.value(), fromWikidata));
}

} // namespace ostrakel::PublicSites
