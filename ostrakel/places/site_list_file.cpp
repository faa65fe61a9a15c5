// Site lists in files: reading JSON lists, a Subsurface log's sites and CSV tables; writing the
// catalogue as JSON; the stored form of one site.
#include "ostrakel/places/site_list_file.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace ostrakel {

namespace {

// Converts between dive sites and files. parse looks at the first visible character and picks
// json, subsurface or csv; each builds a DiveSite from every entry with usable coordinates, marks
// it as coming from a file and adds it through keepWithinCap, until full says that enough valid
// ones are in. In the other direction toJson writes one site, preferring a word kept in unknownRaw
// to the enum value so that an unfamiliar word survives, and exportJSON wraps these records in an
// array with readable dates.
template <class E> std::string keptOr(const DiveSite& site, std::string_view key, E value) {
    const auto kept = site.unknownRaw.find(key);
    return kept != site.unknownRaw.end() ? kept->second : std::string(rawValue(value));
}

} // namespace

// The key order is that of the calls below, as ordered_json keeps insertion order. `dates` sets
// only how the two timestamps are written.
nlohmann::ordered_json toJson(const DiveSite& site, DateCoding dates) {
    detail::RecordWriter w("DiveSite");
    w.text("id", site.id.text());
    w.text("name", site.name);
    w.number("latitude", site.latitude);
    w.number("longitude", site.longitude);
    w.text("region", site.region);
    w.number("maxDepthM", site.maxDepthM);
    w.text("difficulty", keptOr(site, "difficulty", site.difficulty));
    w.text("type", keptOr(site, "type", site.type));
    w.text("entry", keptOr(site, "entry", site.entry));
    // Follows the rule of keptOr, written out because the water type gets its text from toString
    // and not from rawValue.
    const auto water = site.unknownRaw.find("water");
    w.text("water",
           water != site.unknownRaw.end() ? water->second : std::string(toString(site.water)));
    w.number("altitudeM", site.altitudeM);
    w.text("certification", site.certification);
    w.text("season", site.season);
    w.text("notes", site.notes);
    w.flag("favorite", site.favorite);
    w.text("source", keptOr(site, "source", site.source));
    // take() empties the writer, so `w` must not be used after this. Lists and nested records are
    // set on the object directly, and each is left out when the site has none.
    auto out = std::move(w).take();
    if (site.aliases) {
        out["aliases"] = *site.aliases;
    }
    if (site.fix) {
        out["fix"] = toJson(*site.fix);
    }
    if (site.otherFixes) {
        auto fixes = nlohmann::ordered_json::array();
        for (const auto& fix : *site.otherFixes) {
            fixes.push_back(toJson(fix));
        }
        out["otherFixes"] = std::move(fixes);
    }
    out["createdAt"] = encodeDate(site.createdAt, dates);
    out["updatedAt"] = encodeDate(site.updatedAt, dates);
    // Only when set: a reader that does not know the key reads the site as before.
    if (site.typeChosen) {
        out["typeChosen"] = true;
    }
    return out;
}

} // namespace ostrakel

namespace ostrakel::DiveSites {

namespace {

using Json = nlohmann::json;

// Accepts a decimal comma: "27,81" is read as 27.81.
std::optional<double> numberOfText(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return parseDouble(text);
}

std::optional<double> numberOf(const Json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        return numberOfText(value.get<std::string>());
    }
    return std::nullopt;
}

// A key whose value cannot be read as a number does not end the search: with "lat" holding
// "unknown" and "latitude" holding 27.81, the result is 27.81 whichever is asked for first.
std::optional<double> firstNumber(const Json& item, std::initializer_list<const char*> keys) {
    for (const auto* key : keys) {
        const auto found = item.find(key);
        if (found != item.end()) {
            if (const auto n = numberOf(*found)) {
                return n;
            }
        }
    }
    return std::nullopt;
}

// The first key that holds a string wins even if that string is empty, so "name": "" hides a
// filled "title".
std::string firstText(const Json& item, std::initializer_list<const char*> keys) {
    for (const auto* key : keys) {
        const auto found = item.find(key);
        if (found != item.end() && found->is_string()) {
            return found->get<std::string>();
        }
    }
    return {};
}

// Checks the range alone; 0,0 passes here.
bool inRange(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
           std::fabs(longitude) <= 180;
}

// An absent, non-text or unknown value leaves `field` as it was, so the default of DiveSite
// stands.
template <class E> void readEnum(const Json& item, const char* key, E& field) {
    const auto found = item.find(key);
    if (found != item.end() && found->is_string()) {
        if (const auto value = fromRawValue<E>(lowerCased(found->get<std::string>()))) {
            field = *value;
        }
    }
}

std::optional<DiveSite> siteOfItem(const Json& item) {
    auto latitude = firstNumber(item, {"latitude", "lat"});
    auto longitude = firstNumber(item, {"longitude", "lon", "lng", "long"});
    // The other places are consulted when either coordinate is missing, and then both are
    // replaced, so a latitude from one source is never paired with a longitude from another. A
    // "gps" text that can be read goes before a "location" object.
    if (!latitude || !longitude) {
        const auto gps = item.find("gps");
        const auto location = item.find("location");
        if (gps != item.end() && gps->is_string() &&
            Geo::parseCoordinates(gps->get<std::string>())) {
            const auto p = Geo::parseCoordinates(gps->get<std::string>());
            latitude = p->first;
            longitude = p->second;
        } else if (location != item.end() && location->is_object()) {
            // Stricter than firstNumber: the first key present settles the matter, and numbers
            // written as text do not count here.
            const auto firstPresent = [&](std::initializer_list<const char*> keys) {
                for (const auto* key : keys) {
                    const auto v = location->find(key);
                    if (v != location->end()) {
                        return v->is_number() ? std::optional(v->get<double>()) : std::nullopt;
                    }
                }
                return std::optional<double>();
            };
            latitude = firstPresent({"lat", "latitude"});
            longitude = firstPresent({"lon", "lng", "longitude"});
        }
    }
    if (!latitude || !longitude || !inRange(*latitude, *longitude)) {
        return std::nullopt;
    }
    DiveSite site;
    site.latitude = *latitude;
    site.longitude = *longitude;
    site.name = firstText(item, {"name", "title", "site"});
    site.region = firstText(item, {"region", "country", "location_name", "area"});
    site.certification = firstText(item, {"certification", "cert"});
    site.season = firstText(item, {"season", "best_season"});
    site.notes = firstText(item, {"notes", "description"});
    site.maxDepthM = firstNumber(item, {"maxDepthM", "max_depth", "maxDepth", "depth", "depth_m"});
    site.altitudeM = firstNumber(item, {"altitudeM", "altitude"}).value_or(0);
    // Keeping a proper identifier lets a site from an exported list be recognised again; any other
    // text leaves the id the new site was created with.
    if (const auto id = item.find("id"); id != item.end() && id->is_string()) {
        if (const auto parsed = Uuid::parse(id->get<std::string>())) {
            site.id = *parsed;
        }
    }
    readEnum(item, "difficulty", site.difficulty);
    readEnum(item, "type", site.type);
    // Files from elsewhere name the cave kind in the outside world's word.
    if (const auto type = item.find("type");
        type != item.end() && type->is_string() && lowerCased(type->get<std::string>()) == "cave") {
        site.type = SiteType::vizu;
    }
    if (const auto chosen = item.find("typeChosen"); chosen != item.end() && chosen->is_boolean()) {
        site.typeChosen = chosen->get<bool>();
    }
    readEnum(item, "entry", site.entry);
    if (const auto water = item.find("water"); water != item.end() && water->is_string()) {
        if (const auto w = waterTypeFromString(lowerCased(water->get<std::string>()))) {
            site.water = *w;
        }
    }
    if (const auto favorite = item.find("favorite");
        favorite != item.end() && favorite->is_boolean()) {
        site.favorite = favorite->get<bool>();
    }
    // Set whatever the item says under "source", as is done in the other readers.
    site.source = SiteSource::file;
    return site;
}

// True for an empty array as well; json relies on that, treating an empty list as a list found.
bool allObjects(const Json& array) {
    return std::all_of(array.begin(), array.end(), [](const Json& e) { return e.is_object(); });
}

// Bytes from 0x80 up count as part of a word, so names with letters beyond ASCII are not split in
// the middle of a UTF-8 sequence.
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' ||
           u >= 0x80;
}

bool isSpaceByte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// name="value" and name='value' pairs, in order.
std::vector<std::pair<std::string, std::string>> attributes(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isWordByte(text[i])) {
            ++i;
            continue;
        }
        const std::size_t nameStart = i;
        while (i < text.size() && isWordByte(text[i])) {
            ++i;
        }
        const std::size_t nameEnd = i;
        // `j` looks ahead while `i` stays at the end of the name. If no "=" and quote follow,
        // scanning resumes there, and the next word can still be a name of its own.
        std::size_t j = i;
        while (j < text.size() && isSpaceByte(text[j])) {
            ++j;
        }
        if (j >= text.size() || text[j] != '=') {
            continue;
        }
        ++j;
        while (j < text.size() && isSpaceByte(text[j])) {
            ++j;
        }
        if (j >= text.size() || (text[j] != '"' && text[j] != '\'')) {
            continue;
        }
        const char quote = text[j];
        const auto close = text.find(quote, j + 1);
        // With no closing quote the opening one is skipped and the rest is read as if it were more
        // attributes. `i` moves forward here too, so the loop ends.
        if (close == std::string_view::npos) {
            i = j + 1;
            continue;
        }
        out.emplace_back(std::string(text.substr(nameStart, nameEnd - nameStart)),
                         std::string(text.substr(j + 1, close - j - 1)));
        // Jumping behind the closing quote keeps words inside a value from being taken for names.
        // Values are returned as written; decoding entities is up to the caller.
        i = close + 1;
    }
    return out;
}

// Both views point into the searched text, which has to outlive the element. A missing body means
// a self-closed tag, as opposed to an empty one.
struct Element {
    std::string_view attributes;
    std::optional<std::string_view> body;
};

/// Every `<tag ...>body</tag>` (and, when `selfClosing`, `<tag .../>`) in order; the first
/// closing tag after the start ends the body.
std::vector<Element> elements(std::string_view text, std::string_view tag, bool selfClosing) {
    std::vector<Element> out;
    const std::string open = "<" + std::string(tag);
    const std::string close = "</" + std::string(tag) + ">";
    std::size_t at = 0;
    while ((at = text.find(open, at)) != std::string_view::npos) {
        const std::size_t attrStart = at + open.size();
        at = attrStart;
        // A word byte right after the match means a longer tag name: searching "site" must not
        // stop at "<sites>".
        if (attrStart < text.size() && isWordByte(text[attrStart])) {
            continue;
        }
        const auto gt = text.find('>', attrStart);
        // Without another ">" no later tag can be complete either, so the search ends.
        if (gt == std::string_view::npos) {
            break;
        }
        // The first comparison also guards the length below: for "<site>" `gt` equals `attrStart`,
        // and gt - 1 - attrStart would wrap around to a huge number.
        if (selfClosing && gt > attrStart && text[gt - 1] == '/') {
            out.push_back({text.substr(attrStart, gt - 1 - attrStart), std::nullopt});
            at = gt + 1;
            continue;
        }
        const auto end = text.find(close, gt + 1);
        // A tag that is never closed is dropped, but the search goes on right behind its name, so
        // elements further on are still found.
        if (end == std::string_view::npos) {
            continue;
        }
        out.push_back({text.substr(attrStart, gt - attrStart), text.substr(gt + 1, end - gt - 1)});
        at = end + close.size();
    }
    return out;
}

// Quotes only switch the meaning of the separator and are not kept: `"Hole, Blue",27.81,34.31`
// gives the three fields "Hole, Blue", "27.81" and "34.31". There is at least one field, and an
// empty one is kept so that column numbers hold.
std::vector<std::string> csvFields(std::string_view line, char separator) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    for (auto& field : out) {
        field = std::string(detail::trimmedSpaces(field));
    }
    return out;
}

// Latin-1 bytes equal the first 256 code points, so each takes one or two bytes in UTF-8. 0xE9
// splits into 0xC0 | 3 and 0x80 | 0x29, which is 0xC3 0xA9. Doubling the size is therefore enough
// to reserve.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

/// Reading stops once the sites the merge could add fill a catalogue, so a file of a million
/// rows costs no more than a full one. Sites the merge drops stay, for its count of them.
bool full(std::size_t valid) {
    return valid >= maxSites;
}

// Adds the site in either case and counts it only if valid, so `out` can grow longer than `valid`
// says. It sets no limit itself: callers ask full before each entry. The count has to come before
// the move, which empties `site`.
void keepWithinCap(std::vector<DiveSite>& out, std::size_t& valid, DiveSite site) {
    valid += isValid(site) ? 1 : 0;
    out.push_back(std::move(site));
}

} // namespace

std::string decodeXML(std::string_view text) {
    std::string out(text);
    detail::replaceAll(out, "&lt;", "<");
    detail::replaceAll(out, "&gt;", ">");
    detail::replaceAll(out, "&quot;", "\"");
    detail::replaceAll(out, "&apos;", "'");
    detail::replaceAll(out, "&#39;", "'");
    // Must stay last. "&amp;lt;" stands for the text "&lt;"; decoding the ampersand first would
    // make it "<". Entities not listed here remain as written.
    detail::replaceAll(out, "&amp;", "&");
    return out;
}

// Nothing is returned only when the bytes cannot be parsed; valid JSON without sites gives an
// empty list. `items` holds pointers into `root`, which must not change until the last loop is
// done.
std::optional<std::vector<DiveSite>> json(std::string_view bytes) {
    Json root;
    try {
        root = parseJson(bytes, JsonLimits{64, maxFileBytes});
    } catch (const Error&) {
        return std::nullopt;
    }
    std::vector<const Json*> items;
    if (root.is_array() && allObjects(root)) {
        for (const auto& e : root) {
            items.push_back(&e);
        }
    } else if (root.is_object()) {
        const Json* list = nullptr;
        for (const auto* key : {"sites", "divesites", "dive_sites", "items", "results", "data"}) {
            const auto found = root.find(key);
            // A member that is no array, or holds anything but objects, is passed over and the
            // next key gets its turn. The first that fits ends the search.
            if (found != root.end() && found->is_array() && allObjects(*found)) {
                list = &*found;
                break;
            }
        }
        // An empty list falls through to the second branch, where the object itself is taken as a
        // single site if it has a latitude of its own.
        if (list && !list->empty()) {
            for (const auto& e : *list) {
                items.push_back(&e);
            }
        } else if (root.contains("latitude") || root.contains("lat")) {
            items.push_back(&root);
        }
    }
    std::vector<DiveSite> out;
    std::size_t valid = 0;
    for (const auto* item : items) {
        if (full(valid)) {
            break;
        }
        if (auto site = siteOfItem(*item)) {
            keepWithinCap(out, valid, std::move(*site));
        }
    }
    return out;
}

// Tries the "site" elements first. Only when they yield nothing are "location" elements read,
// which carry the position as an attribute and the name as their body. That form may repeat a
// place, and repeats are all returned.
std::vector<DiveSite> subsurface(std::string_view text) {
    std::vector<DiveSite> out;
    std::size_t valid = 0;
    for (const auto& element : elements(text, "site", true)) {
        if (full(valid)) {
            break;
        }
        std::map<std::string, std::string> attrs;
        // Decoded on the way into the map; when an attribute occurs twice, the later value
        // replaces the earlier.
        for (auto& [name, value] : attributes(element.attributes)) {
            attrs[name] = decodeXML(value);
        }
        const auto gps = attrs.find("gps");
        const auto position =
            gps == attrs.end() ? std::nullopt : Geo::parseCoordinates(gps->second);
        // A site without a readable position is left out even if it has a name and notes.
        if (!position) {
            continue;
        }
        DiveSite site;
        site.name = attrs.contains("name") ? attrs["name"] : std::string();
        site.latitude = position->first;
        site.longitude = position->second;
        if (element.body) {
            // Searched only inside this site's body, so notes elsewhere in the log cannot end up
            // here.
            const auto notes = elements(*element.body, "notes", false);
            // "<notes>" exactly: an attribute on the tag is not a notes element.
            for (const auto& n : notes) {
                if (n.attributes.empty() && n.body) {
                    site.notes = decodeXML(*n.body);
                    break;
                }
            }
        }
        site.source = SiteSource::file;
        keepWithinCap(out, valid, std::move(site));
    }
    if (!out.empty()) {
        return out;
    }
    for (const auto& element : elements(text, "location", false)) {
        if (full(valid)) {
            break;
        }
        std::optional<std::string> gps;
        for (auto& [name, value] : attributes(element.attributes)) {
            if (name == "gps") {
                gps = std::move(value);
                break;
            }
        }
        const auto position = gps ? Geo::parseCoordinates(*gps) : std::nullopt;
        if (!position || !element.body) {
            continue;
        }
        DiveSite site;
        // The body may be spread over lines, so the blanks around the name are removed after
        // decoding.
        site.name = detail::trimmedWhite(decodeXML(*element.body));
        site.latitude = position->first;
        site.longitude = position->second;
        site.source = SiteSource::file;
        keepWithinCap(out, valid, std::move(site));
    }
    return out;
}

std::vector<DiveSite> csv(std::string_view text) {
    // Lines are taken one by one, so a long table never stands in memory as rows.
    std::size_t start = 0;
    // Hands out one line per call and remembers its place in `start`, captured by reference. Lines
    // are views into `text`, blank ones are skipped, and once `start` is past the end every
    // further call returns nothing.
    const auto nextLine = [&text, &start]() -> std::optional<std::string_view> {
        while (start <= text.size()) {
            auto end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            auto line = text.substr(start, end - start);
            // The carriage return is dropped only as part of a line end, that is when a line feed
            // was found at `end`.
            if (!line.empty() && line.back() == '\r' && end < text.size()) {
                line.remove_suffix(1);
            }
            start = end + 1;
            if (!detail::trimmedSpaces(line).empty()) {
                return line;
            }
        }
        return std::nullopt;
    };
    const auto first = nextLine();
    if (!first) {
        return {};
    }
    const auto semicolons = std::count(first->begin(), first->end(), ';');
    const auto commas = std::count(first->begin(), first->end(), ',');
    // Judged by the first line alone, with the comma winning a tie. "name;lat;lon" has two
    // semicolons and no comma; rows of such a file can then hold "27,81" as one field.
    const char separator = semicolons > commas ? ';' : ',';
    std::map<std::string, std::size_t> columns;
    bool header = false;
    const auto headFields = csvFields(*first, separator);
    for (const auto& f : headFields) {
        const auto lower = lowerCased(f);
        // One known word is enough to make the first line a header.
        if (lower == "name" || lower == "lat" || lower == "latitude" || lower == "lon" ||
            lower == "lng" || lower == "longitude") {
            header = true;
        }
    }
    if (header) {
        for (std::size_t i = 0; i < headFields.size(); ++i) {
            // Of two columns with the same title the later one is used.
            columns[lowerCased(headFields[i])] = i;
        }
    } else {
        // A table without a header must have its columns in this order: name, latitude, longitude,
        // depth. Region and notes then stay empty.
        columns = {{"name", 0}, {"lat", 1}, {"lon", 2}, {"depth", 3}};
    }
    // The order of `names` decides when a table has several matching columns: with both "lat" and
    // "latitude" present, "lat" is read.
    const auto role = [&columns](std::initializer_list<const char*> names) {
        for (const auto* name : names) {
            if (const auto found = columns.find(name); found != columns.end()) {
                return std::optional(found->second);
            }
        }
        return std::optional<std::size_t>();
    };
    const auto nameColumn = role({"name", "site", "title"});
    const auto latColumn = role({"lat", "latitude"});
    const auto lonColumn = role({"lon", "lng", "long", "longitude"});
    const auto depthColumn = role({"depth", "max_depth", "maxdepth", "maxdepthm"});
    const auto regionColumn = role({"region", "country", "area"});
    const auto notesColumn = role({"notes", "description"});
    // A header without both coordinates makes the whole table unusable, so no row is looked at.
    if (!latColumn || !lonColumn) {
        return {};
    }
    std::vector<DiveSite> out;
    // A first line that is no header already holds data and is read as the first row.
    auto line = header ? nextLine() : first;
    std::size_t valid = 0;
    for (; line && !full(valid); line = nextLine()) {
        const auto fields = csvFields(*line, separator);
        // Checked before the two fields are indexed below; a row too short to hold both
        // coordinates is skipped.
        if (fields.size() <= std::max(*latColumn, *lonColumn)) {
            continue;
        }
        const auto latitude = numberOfText(fields[*latColumn]);
        const auto longitude = numberOfText(fields[*lonColumn]);
        if (!latitude || !longitude || !inRange(*latitude, *longitude)) {
            continue;
        }
        // Rows may end early. With notes in column 5 and a row of three fields, the site is still
        // read and its notes stay empty.
        const auto field = [&fields](const std::optional<std::size_t>& column) {
            return column && *column < fields.size() ? std::optional(fields[*column])
                                                     : std::nullopt;
        };
        DiveSite site;
        site.latitude = *latitude;
        site.longitude = *longitude;
        site.name = field(nameColumn).value_or(std::string());
        if (const auto depth = field(depthColumn)) {
            // A depth that is no number leaves the depth unset and does not cost the site.
            site.maxDepthM = numberOfText(*depth);
        }
        site.region = field(regionColumn).value_or(std::string());
        site.notes = field(notesColumn).value_or(std::string());
        site.source = SiteSource::file;
        keepWithinCap(out, valid, std::move(site));
    }
    return out;
}

// Gives nothing for input over the size limit or for broken JSON. Text that fits no format goes to
// csv and comes back as an empty list, so callers must tell the two apart.
std::optional<std::vector<DiveSite>> parse(std::string_view bytes) {
    if (bytes.size() > maxFileBytes) {
        return std::nullopt;
    }
    // Bytes that do not equal their checked form are taken for Latin-1.
    const bool utf8 = detail::validUtf8(bytes) == bytes;
    // Latin-1 is widened into a text of its own; UTF-8 is read where it lies.
    const std::string widened = utf8 ? std::string() : latin1ToUtf8(bytes);
    // `text` may view `widened`, which therefore has to live until the readers return. The sites
    // hold copies and do not depend on either.
    const std::string_view text = utf8 ? bytes : std::string_view(widened);
    const auto head = detail::trimmedWhite(firstGraphemes(text, 200));
    if (head.starts_with('[') || head.starts_with('{')) {
        // JSON gets the original bytes and not the widened text, so the Latin-1 reading applies to
        // XML and tables only.
        return json(bytes);
    }
    if (head.starts_with('<')) {
        return subsurface(text);
    }
    return csv(text);
}

std::string exportJSON(const std::vector<DiveSite>& sites) {
    auto array = nlohmann::json::array();
    for (const auto& site : sites) {
        // The conversion to plain json sorts the keys by name, unlike the stored form. The dates
        // it brings along are overwritten next with text in milliseconds.
        auto item = nlohmann::json(toJson(site, DateCoding::store));
        item["createdAt"] =
            formatInternetDateTime(site.createdAt, InternetDatePrecision::milliseconds);
        item["updatedAt"] =
            formatInternetDateTime(site.updatedAt, InternetDatePrecision::milliseconds);
        array.push_back(std::move(item));
    }
    try {
        // Indented by two blanks. dump throws on text that is not UTF-8, and the handler passes
        // this on as the program's own error, so no partial file content is returned.
        return array.dump(2);
    } catch (const nlohmann::json::exception&) {
        throw EncodingError("DiveSite: text that is not UTF-8");
    }
}

} // namespace ostrakel::DiveSites
