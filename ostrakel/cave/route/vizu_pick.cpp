// Choosing the cave of a cave plan from the atlas catalogue: by name, or by country, region
// and cave; the stored choice, the listed options and the plan's atlas reference.
#include "ostrakel/cave/route/vizu_pick.hpp"

#include "ostrakel/atlas/vizu_atlas_country.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>
#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace ostrakel::VizuPick {

namespace {

// Turns catalogue records into the lists, labels and stored choice behind picking a cave, and
// resolves which record a plan means. A choice moves through step(), which clears the levels below
// the one changed, then save(); selection() reads it back and passes it through fix(), so a choice
// the catalogue no longer holds shrinks instead of dangling. Lookup by name goes through byName(),
// which gives nothing on ambiguity, and forPlace() and atlasRecord() build on it. Labels come from
// the table loaded on first use by table(), and summary() gathers the texts for one record.
constexpr std::string_view resourceName = "vizu-pick-text";

/// A collator for `lang`; nothing when ICU has none, and the caller then keeps its order.
std::unique_ptr<icu::Collator> collatorFor(std::string_view lang) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(
        icu::StringPiece(lang.data(), static_cast<int>(lang.size())), status);
    // U_FAILURE is false for ICU's warnings, such as falling back to default rules, so a language
    // without rules of its own still gets a collator.
    if (U_FAILURE(status)) {
        return nullptr;
    }
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return collator;
}

// Sorts in place by the text `key` gives for each item. The sort is stable, so items with equal
// keys keep the order they came in, and without a collator the items stay exactly as they were.
template <class T, class Key> void collate(std::vector<T>& items, std::string_view lang, Key key) {
    const auto collator = collatorFor(lang);
    if (!collator) {
        return;
    }
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
        UErrorCode status = U_ZERO_ERROR;
        const std::string& ka = key(a);
        const std::string& kb = key(b);
        const auto order =
            collator->compareUTF8(icu::StringPiece(ka.data(), static_cast<int>(ka.size())),
                                  icu::StringPiece(kb.data(), static_cast<int>(kb.size())), status);
        // A failed comparison answers "not less" both ways, so the two items count as equal.
        return U_SUCCESS(status) && order == UCOL_LESS;
    });
}

// Groups equal values into one option with its count, then sorts by label. Values "a", "b", "a"
// give a with count 2 and b with count 1. Grouping goes by the raw value, not the label, so two
// values that translate alike stay separate options, and labelOf runs once per distinct value.
std::vector<Option> options(const std::vector<std::string>& values,
                            const std::function<std::string(const std::string&)>& labelOf,
                            std::string_view lang) {
    std::vector<Option> out;
    for (const std::string& value : values) {
        const auto found =
            std::find_if(out.begin(), out.end(), [&](const Option& o) { return o.value == value; });
        if (found != out.end()) {
            ++found->count;
        } else {
            out.push_back(Option{value, labelOf(value), 1});
        }
    }
    collate(out, lang, [](const Option& o) -> const std::string& { return o.label; });
    return out;
}

// Looks `name` up in one member of the text table. A missing member or a missing name gives `name`
// back, so untranslated catalogue names still show.
std::string translated(std::string_view member, std::string_view name) {
    const auto& t = table().table();
    const auto names = t.find(member);
    if (names != t.end()) {
        const auto found = names->second.find(name);
        if (found != names->second.end()) {
            return found->second;
        }
    }
    return std::string(name);
}

// Splits text into the characters a reader sees, each as its own UTF-8 string, so a letter with
// its combining marks is never cut apart. ICU's boundaries are UTF-16 positions, which is why the
// text is converted first and the pieces are converted back.
std::vector<std::string> graphemes(std::string_view text) {
    std::vector<std::string> out;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int>(text.size())));
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        // With an empty list clip() counts zero characters and, for a limit of zero or more,
        // returns the trimmed text whole.
        return out;
    }
    it->setText(u);
    std::int32_t start = it->first();
    for (std::int32_t end = it->next(); end != icu::BreakIterator::DONE;
         start = end, end = it->next()) {
        std::string piece;
        u.tempSubStringBetween(start, end).toUTF8String(piece);
        out.push_back(std::move(piece));
    }
    return out;
}

// Strips Unicode white space at both ends, line breaks and no-break spaces included. Positions
// count UTF-16 units, so a code point may take two.
std::string trimmedUnicode(std::string_view text) {
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int>(text.size())));
    std::int32_t begin = 0;
    std::int32_t end = u.length();
    while (begin < end && u_isUWhiteSpace(u.char32At(begin))) {
        begin += U16_LENGTH(u.char32At(begin));
    }
    while (end > begin && u_isUWhiteSpace(u.char32At(end - 1))) {
        // moveIndex32 steps back over a whole code point; a plain decrement could leave half a
        // surrogate pair at the end.
        end = u.moveIndex32(end, -1);
    }
    std::string out;
    u.tempSubStringBetween(begin, end).toUTF8String(out);
    return out;
}

std::string joined(const std::vector<std::string>& parts, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
        out += parts[i];
    }
    return out;
}

// Counts only spaces and tabs as blank; an empty text is blank too.
bool blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

bool isOn(const Settings& defaults) {
    return defaults.boolValue(gateKey).value_or(true);
}

Mode mode(const Settings& defaults) {
    // Any stored text other than "country", and none at all, reads as name mode. setMode() writes
    // the same word, so the two must change together.
    return defaults.textValue(modeKey) == "country" ? Mode::country : Mode::name;
}

void setMode(Mode m, Settings& defaults) {
    defaults.setText(modeKey, m == Mode::country ? "country" : "name");
}

// Takes the stored choice only when all three fields are there as strings; one missing field drops
// the whole choice rather than keeping a part of it. The result goes through fix(), which leaves
// it as stored when there is no catalogue.
Selection selection(const VizuAtlasCatalog* catalog, const Settings& defaults) {
    Selection stored;
    if (const auto text = defaults.textValue(selKey)) {
        // The last argument turns parse exceptions off: bad text gives a discarded value, which is
        // not an object, so each field below comes back empty.
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        const auto field = [&json](const char* key) -> std::optional<std::string> {
            // contains() has to come before the subscript, since reading a key that is absent from
            // a const object is undefined.
            if (!json.is_object() || !json.contains(key) || !json[key].is_string()) {
                return std::nullopt;
            }
            return json[key].get<std::string>();
        };
        const auto c = field("country");
        const auto r = field("region");
        const auto v = field("vizu");
        if (c && r && v) {
            stored = Selection{*c, *r, *v};
        }
    }
    return fix(stored, catalog);
}

void save(const Selection& s, Settings& defaults) {
    const nlohmann::ordered_json json = {
        {"country", s.country}, {"region", s.region}, {"vizu", s.vizu}};
    // Names come from the catalogue and the user; bytes that are not UTF-8 cannot be stored.
    try {
        // When dump() throws, setText() is not reached and the choice stored before stays.
        defaults.setText(selKey, json.dump());
    } catch (const nlohmann::json::exception&) {
    }
}

// Changes one level and clears those below it: from country A, region B and cave c, choosing
// country D gives D with no region and no cave. The value is not checked against the catalogue
// here; that is the work of fix().
Selection step(const Selection& s, What what, std::string_view value) {
    switch (what) {
    case What::country:
        return Selection{std::string(value), {}, {}};
    case What::region:
        // A region has no meaning without its country, so with no country chosen it is dropped.
        return Selection{s.country, s.country.empty() ? std::string() : std::string(value), {}};
    case What::vizu:
        return Selection{s.country, s.region, std::string(value)};
    }
    return s;
}

// Checks from the top down, since each level only means something inside the one above. An empty
// or unknown country empties the whole selection, even when a cave is set.
Selection fix(const Selection& s, const VizuAtlasCatalog* catalog) {
    if (!catalog) {
        return s;
    }
    const auto& records = catalog->records();
    if (s.country.empty() || std::none_of(records.begin(), records.end(),
                                          [&](const auto& r) { return r.country == s.country; })) {
        return Selection::empty();
    }
    Selection out = s;
    if (!out.region.empty() && std::none_of(records.begin(), records.end(), [&](const auto& r) {
            return r.country == out.country && r.region == out.region;
        })) {
        // An unknown region takes the cave with it, without looking whether the country still
        // holds that cave.
        out.region.clear();
        out.vizu.clear();
        return out;
    }
    if (!out.vizu.empty()) {
        // An empty region stands for the whole country here, so a cave chosen without a region is
        // kept as long as its country has it.
        const auto list = caves(*catalog, out.country, out.region);
        if (std::none_of(list.begin(), list.end(),
                         [&](const auto& r) { return r.id == out.vizu; })) {
            out.vizu.clear();
        }
    }
    return out;
}

std::vector<VizuAtlasRecord> caves(const VizuAtlasCatalog& catalog, std::string_view country,
                                   std::string_view region) {
    std::vector<VizuAtlasRecord> out;
    // An empty country gives no caves, not the whole catalogue, while an empty region means no
    // filter by region.
    if (country.empty()) {
        return out;
    }
    for (const VizuAtlasRecord& r : catalog.records()) {
        if (r.country == country && (region.empty() || r.region == region)) {
            out.push_back(r);
        }
    }
    // One order for every interface language: the catalogue's names are Russian.
    collate(out, "ru", [](const VizuAtlasRecord& r) -> const std::string& { return r.name; });
    return out;
}

std::vector<Option> countries(const VizuAtlasCatalog& catalog, std::string_view lang) {
    std::vector<std::string> values;
    for (const VizuAtlasRecord& r : catalog.records()) {
        values.push_back(r.country);
    }
    return options(
        values, [lang](const std::string& v) { return country(v, lang); }, lang);
}

// `countryName` is compared with the country as the record spells it, so pass an option's value
// and not its translated label.
std::vector<Option> regions(const VizuAtlasCatalog& catalog, std::string_view countryName,
                            std::string_view lang) {
    std::vector<std::string> values;
    for (const VizuAtlasRecord& r : catalog.records()) {
        if (r.country == countryName) {
            values.push_back(r.region);
        }
    }
    return options(
        values, [lang](const std::string& v) { return region(v, lang); }, lang);
}

std::string country(std::string_view name, std::string_view lang) {
    // The catalogue names most countries in English and a few in Russian; the diver reads each in
    // the interface language, whichever the record used.
    std::string shown = VizuAtlas::countryName(name, lang);
    // A name that comes back unchanged counts as untranslated and gets a second lookup in the
    // table, the same one for each language but Russian.
    if (shown == name && lang != "ru") {
        shown = translated("country_en", name);
    }
    return shown;
}

// Translates a compound region part by part and keeps the separators: "A / B" becomes the
// translation of A, " / ", and the translation of B. A part without a translation stays as it is.
// Russian returns the catalogue's name untouched.
std::string region(std::string_view name, std::string_view lang) {
    if (lang == "ru") {
        return std::string(name);
    }
    constexpr std::string_view separator = " / ";
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const auto at = name.find(separator, start);
        // On the last part `at` is npos; the length is then larger than what remains, and substr
        // stops at the end of the text.
        out += translated("region_en", name.substr(start, at - start));
        if (at == std::string_view::npos) {
            return out;
        }
        out += separator;
        start = at + separator.size();
    }
}

const VizuAtlasText& table() {
    static const VizuAtlasText t = VizuAtlasText::load(resourceName);
    return t;
}

std::string textArgs(std::string_view key, TextArgs args, std::string_view lang) {
    // The match is exact: "de" renders in German, while a tag with a region such as "de-AT" is not
    // in the list and renders in English.
    const bool known = std::find(languages.begin(), languages.end(), lang) != languages.end();
    return table().renderIn(known ? lang : "en", key, args);
}

std::vector<std::string> keys() {
    return VizuKeyedTable::load(resourceName).keys;
}

// The limit counts visible characters, not bytes. A sentence end wins when its index lies past
// half the limit: "Warm, low. Mud" at 12 has its stop at index 9, over 6, and gives "Warm, low."
// without an ellipsis. Otherwise the cut falls at the last space: "Cold deep water" at 10 gives
// "Cold deep…". The ellipsis comes on top of the limit, so a text without spaces can end up one
// character longer than it.
std::string clip(std::string_view text, std::int64_t limit) {
    const std::string trimmed = trimmedUnicode(text);
    const std::vector<std::string> chars = graphemes(trimmed);
    const auto size = static_cast<std::int64_t>(chars.size());
    if (size <= limit) {
        return trimmed;
    }
    const auto n = static_cast<std::size_t>(std::max<std::int64_t>(limit, 0));
    const std::vector<std::string> head(chars.begin(),
                                        chars.begin() + static_cast<std::ptrdiff_t>(n));
    std::int64_t m = -1;
    // Only a full stop or semicolon followed by a space counts, so the point in "3.5" does not end
    // a sentence. Writing i + 1 < size keeps the bound from wrapping when head is empty.
    for (std::size_t i = 0; i + 1 < head.size(); ++i) {
        if ((head[i] == "." || head[i] == ";") && head[i + 1] == " ") {
            m = static_cast<std::int64_t>(i);
        }
    }
    if (static_cast<double>(m) > static_cast<double>(limit) / 2) {
        return joined(head, static_cast<std::size_t>(m) + 1);
    }
    std::size_t cut = head.size();
    for (std::size_t i = head.size(); i-- > 0;) {
        if (head[i] == " ") {
            cut = i;
            break;
        }
    }
    return joined(head, cut) + "…";
}

// Replaces only the record identifier; the rest of an existing entrance stays, and a plan without
// one gets a new entrance. Whether the catalogue holds the record is not checked.
VizuPlan choosing(const VizuPlan& cave, std::string_view recordId) {
    VizuPlan out = cave;
    VizuEntrance entrance = out.entrance.value_or(VizuEntrance{});
    entrance.atlasRecordId = std::string(recordId);
    out.entrance = std::move(entrance);
    return out;
}

std::optional<std::string> reference(const VizuPlan* cave) {
    if (!cave) {
        return std::nullopt;
    }
    // An empty identifier counts as none, so the atlas route's source still gets its turn.
    if (cave->entrance && cave->entrance->atlasRecordId &&
        !cave->entrance->atlasRecordId->empty()) {
        return cave->entrance->atlasRecordId;
    }
    if (cave->atlasRoute && !cave->atlasRoute->source.recordId.empty()) {
        return cave->atlasRoute->source.recordId;
    }
    return std::nullopt;
}

std::optional<VizuAtlasRecord> byName(std::string_view name, const VizuAtlasCatalog* catalog) {
    if (!catalog) {
        return std::nullopt;
    }
    const std::string k = VizuAtlas::normalize(name);
    // Without this an empty name would match any record whose name or alias normalizes to nothing.
    if (k.empty()) {
        return std::nullopt;
    }
    const VizuAtlasRecord* found = nullptr;
    for (const VizuAtlasRecord& r : catalog->records()) {
        bool hit = VizuAtlas::normalize(r.name) == k;
        // The loop stops at the first hit, so a record matching by both its name and an alias
        // counts once and is not taken for two.
        for (std::size_t i = 0; !hit && i < r.aliases.size(); ++i) {
            hit = VizuAtlas::normalize(r.aliases[i].name) == k;
        }
        if (hit) {
            if (found) {
                return std::nullopt;
            }
            found = &r;
        }
    }
    return found ? std::optional<VizuAtlasRecord>(*found) : std::nullopt;
}

// Tries the name and each alias through byName(). Candidates that match nothing or several records
// are passed over, but two candidates that lead to different records give nothing: ids 7 and 7
// return record 7, ids 7 and 9 return none.
std::optional<VizuAtlasRecord> forPlace(std::string_view name,
                                        const std::vector<std::string>& aliases,
                                        const VizuAtlasCatalog* catalog) {
    if (!catalog) {
        return std::nullopt;
    }
    std::vector<std::string_view> candidates{name};
    candidates.insert(candidates.end(), aliases.begin(), aliases.end());
    std::optional<VizuAtlasRecord> found;
    for (const std::string_view candidate : candidates) {
        if (blank(candidate)) {
            continue;
        }
        if (auto record = byName(candidate, catalog)) {
            if (found && found->id != record->id) {
                return std::nullopt;
            }
            found = std::move(record);
        }
    }
    return found;
}

std::optional<VizuAtlasRecord> forPlace(const DiveSite& site, const VizuAtlasCatalog* catalog) {
    // The temporary alias list lives until the call returns, which covers the views the other
    // overload takes of it.
    return forPlace(site.name, site.aliases.value_or(std::vector<std::string>{}), catalog);
}

std::optional<std::pair<VizuAtlasRecord, bool>>
atlasRecord(const VizuPlan* cave, const std::optional<std::string>& siteName,
            const VizuAtlasCatalog* catalog) {
    if (!catalog || !cave) {
        return std::nullopt;
    }
    if (const auto ref = reference(cave)) {
        if (const VizuAtlasRecord* record = catalog->record(*ref)) {
            return std::pair{*record, false};
        }
        // A reference the catalogue does not hold ends the search. Falling back to the site name
        // here could show a different cave from the one the plan names.
        return std::nullopt;
    }
    if (siteName) {
        if (auto record = byName(*siteName, catalog)) {
            return std::pair{std::move(*record), true};
        }
    }
    return std::nullopt;
}

std::string rowTitle(const VizuAtlasRecord& record) {
    std::string out = record.name;
    int shown = 0;
    for (const VizuAtlasAlias& alias : record.aliases) {
        if (shown == 2) {
            break;
        }
        // Skipped names do not use up one of the two places.
        if (alias.name.empty() || alias.name == record.name) {
            continue;
        }
        out += " · " + alias.name;
        ++shown;
    }
    return out;
}

std::string whereLine(const VizuAtlasRecord& record, std::string_view lang) {
    std::vector<std::string> parts;
    if (!record.region.empty()) {
        parts.push_back(region(record.region, lang));
    }
    parts.push_back(country(record.country, lang));
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) {
            continue;
        }
        out += out.empty() ? part : ", " + part;
    }
    return out;
}

// Collects texts already shortened for display, with limits of 240 characters for a fact, 320 for
// the description and 180 for an open question.
Summary summary(const VizuAtlasRecord& record, bool byName, const VizuAtlasBundle& bundle,
                std::string_view lang) {
    Summary out;
    out.record = record;
    out.byName = byName;
    for (const VizuAtlas::NoteGroup& group : VizuAtlas::noteGroups(record)) {
        if (out.facts.size() >= 3) {
            break;
        }
        // front() needs at least one note in the group.
        out.facts.push_back({group.notes.front().asOf, clip(group.notes.front().text, 240)});
    }
    if (bundle.catalog) {
        const auto& index = bundle.catalog->sourceIndex();
        for (std::size_t i = 0; i < record.sourceIds.size(); ++i) {
            const auto found = index.find(record.sourceIds[i]);
            // A skipped source leaves a gap in the numbers: with the second of three unknown, the
            // lines are numbered 1 and 3, so they still agree with the record's own list.
            if (found == index.end()) {
                continue;
            }
            const VizuAtlasSource& source = bundle.catalog->sources()[found->second];
            // Rights that are not cleared win over an included map, and an unset map flag counts
            // as not included.
            std::string rightsKey = source.rights == "not-cleared"       ? "SOURCE_NOT_CLEARED"
                                    : source.mapIncluded.value_or(false) ? "SOURCE_MAP_INCLUDED"
                                                                         : "SOURCE_LINK_ONLY";
            out.sources.push_back(
                {static_cast<std::int64_t>(i + 1), source.title, source.url, std::move(rightsKey)});
        }
    }
    out.placeLine = bundle.table.pickIn(lang, VizuAtlas::typeKey(record.type));
    out.placeLine.append(" · ")
        .append(country(record.country, lang))
        .append(" / ")
        .append(record.region);
    out.description = clip(record.description, 320);
    for (const std::string& unknown : record.unknowns) {
        out.unknowns.push_back(clip(unknown, 180));
    }
    if (auto view = VizuAtlas::plansView(bundle.plans ? &*bundle.plans : nullptr, record.id)) {
        out.plans = std::move(view->plans);
    }
    return out;
}

std::vector<VizuAtlasPlanItem> mapsWithoutDepths(std::string_view recordId,
                                                 const VizuAtlasPlans* plans,
                                                 const VizuAtlasText& /*atx*/) {
    auto view = VizuAtlas::plansView(plans, recordId);
    if (!view) {
        return {};
    }
    std::vector<VizuAtlasPlanItem>& items = view->plans;
    // Only the first depth key of a sheet is looked at, and a sheet with no keys counts as
    // printing no depths.
    const bool printsDepths = std::any_of(items.begin(), items.end(), [](const auto& item) {
        return !item.depths.empty() && item.depths.front() != "DEPTHS_NOT_PRINTED" &&
               item.depths.front() != "DEPTHS_UNKNOWN";
    });
    if (printsDepths) {
        return {};
    }
    // Cut to three only after the check, so a fourth sheet that prints depths still empties the
    // result.
    if (items.size() > 3) {
        items.resize(3);
    }
    // `items` is a reference into the view, so a plain return would copy the list.
    return std::move(items);
}

} // namespace ostrakel::VizuPick
