// A community cave card as content to propose: differences, drafts, site keys, checks.
#include "ostrakel/community/vizu_card_check.hpp"

#include "ostrakel/caveplan/vizu_card_facts.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/patterns.hpp"

#include <cmath>

namespace ostrakel::VizuCards {

namespace {

// Fact keys in their fixed order; `facts` holds exactly these.
constexpr std::array<std::string_view, 19> factKeys = {"site",
                                                       "name",
                                                       "lang",
                                                       "entryType",
                                                       "water",
                                                       "haloclineDepthM",
                                                       "entryDepthM",
                                                       "visibilityNote",
                                                       "flowNote",
                                                       "maxDepthM",
                                                       "typicalDepthMinM",
                                                       "typicalDepthMaxM",
                                                       "points",
                                                       "sumps",
                                                       "requiredLevel",
                                                       "guideRequired",
                                                       "seasonalNotes",
                                                       "hazards",
                                                       "sources"};

constexpr std::string_view emailPattern = "[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}";
// Two shapes: a plus sign, a digit, at least seven digits or separators and a closing digit, or
// ten digits grouped 3-3-4 such as "555-123-4567". A depth range like "30-40" fits neither.
constexpr std::string_view phonePattern =
    "\\+\\d[\\d\\s().-]{7,}\\d|\\b\\d{3}[\\s.-]\\d{3}[\\s.-]\\d{4}\\b";
constexpr std::string_view linkPattern =
    "(?i)\\b(?:https?://|www\\.)|\\b[a-z0-9-]+\\.(?:com|org|net|ru|de|mx|fr|es|it|hr|tr|mt|eg|au|"
    "bs|info|io)\\b(?:/|\\s|$)";
// Anchored at both ends, so the whole text must be the link. The host part may not contain "@",
// which refuses a user name in front of the host, and no white space is allowed anywhere.
constexpr std::string_view sourceUrlPattern = "^https?://[^\\s/@]+(/\\S*)?$";

bool isBlankText(std::string_view text) {
    return detail::trimWhitespace(text).empty();
}

// Both bounds belong to the range; NaN and the infinities fall outside it.
bool within(double value, double lo, double hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

// A missing value passes, so a field that must be present needs a check of its own.
bool optionalWithin(const std::optional<double>& value, double lo, double hi) {
    return !value || within(*value, lo, hi);
}

bool atMost(std::string_view text, std::size_t limit) {
    return graphemesAtMost(text, limit);
}

// A text too long or too odd for the step-limited search counts as holding contact details:
// refusing to send is the safe side.
bool holdsContact(std::string_view text) {
    try {
        return Patterns::find(emailPattern, text) || Patterns::find(phonePattern, text) ||
               Patterns::find(linkPattern, text);
    } catch (const PatternTimeoutError&) {
        return true;
    }
}

// The opposite default to `holdsContact`: here a match means well formed, so a text the search
// gives up on counts as malformed. Both defaults lead to refusal.
bool matchesSafely(std::string_view pattern, std::string_view text) {
    try {
        return Patterns::find(pattern, text);
    } catch (const PatternTimeoutError&) {
        return false;
    }
}

// Reads the notes line by line, and the first line starting with the prefix decides: "osm:way:42"
// gives "way:42", while a malformed value ends the search with nothing even if a good line
// follows. Blanks are trimmed around the line but not after the prefix, so "osm: way:42" is
// refused. The pattern has to be anchored, because `Patterns::find` searches for a match inside
// the text.
std::optional<std::string> noteKey(const DiveSite& site, std::string_view prefix,
                                   std::string_view pattern) {
    std::string_view notes = site.notes;
    while (true) {
        const auto end = notes.find('\n');
        // On the last line `end` is `npos`, and `substr` then takes everything that is left.
        const std::string_view line = detail::trimBlanks(notes.substr(0, end));
        if (line.starts_with(prefix)) {
            const std::string_view rest = line.substr(prefix.size());
            if (matchesSafely(pattern, rest)) {
                return std::string(rest);
            }
            return std::nullopt;
        }
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        notes.remove_prefix(end + 1);
    }
}

// Five decimals, about a metre of latitude: 44.1234567 becomes 4412345.67, rounds to 4412346 and
// returns as 44.12346.
double roundedTo5(double degrees) {
    return roundHalfAway(degrees * 100000.0) / 100000.0;
}

} // namespace

bool same(const AnyJSON* a, const AnyJSON* b) {
    const bool aAbsent = a == nullptr || a->isNull();
    const bool bAbsent = b == nullptr || b->isNull();
    // Past this point both pointers are set and may be dereferenced.
    if (aAbsent || bAbsent) {
        return aAbsent && bAbsent;
    }
    if (const auto* left = a->asObject()) {
        const auto* right = b->asObject();
        // With equal sizes, finding each left key on the right proves that the key sets agree, so
        // no second pass is needed. It also means that a key holding null inside a map differs
        // from a key that is missing there.
        if (right == nullptr || left->size() != right->size()) {
            return false;
        }
        for (const auto& [key, value] : *left) {
            const auto it = right->find(key);
            if (it == right->end() || !same(&value, &it->second)) {
                return false;
            }
        }
        return true;
    }
    if (const auto* left = a->asArray()) {
        const auto* right = b->asArray();
        if (right == nullptr || left->size() != right->size()) {
            return false;
        }
        // Lists are compared by position, so moving a point or a source within its list counts as
        // a change.
        for (std::size_t i = 0; i < left->size(); ++i) {
            if (!same(&(*left)[i], &(*right)[i])) {
                return false;
            }
        }
        return true;
    }
    return *a == *b;
}

std::vector<std::pair<std::string, AnyJSON>> diff(const VizuCard& base, const VizuCard& edited) {
    const auto before = facts(base);
    const auto after = facts(edited);
    std::vector<std::pair<std::string, AnyJSON>> changes;
    for (const auto key : factKeys) {
        const auto b = before.find(key);
        const auto a = after.find(key);
        // A missing key becomes a null pointer, which `same` treats like a null value: a fact
        // absent on one side and null on the other is no change.
        const AnyJSON* oldValue = b == before.end() ? nullptr : &b->second;
        const AnyJSON* newValue = a == after.end() ? nullptr : &a->second;
        if (!same(oldValue, newValue)) {
            // A fact the edit removed is still listed, with a default-constructed value, so the
            // removal is not lost from the proposal.
            changes.emplace_back(std::string(key), newValue ? *newValue : AnyJSON());
        }
    }
    return changes;
}

std::pair<std::optional<std::string>, std::optional<std::string>> placeKeys(const DiveSite& site) {
    return {noteKey(site, "osm:", "^(node|way|relation):[0-9]{1,15}$"),
            noteKey(site, "wikidata:", "^Q[0-9]{1,12}$")};
}

VizuCard draft(const DiveSite& site, std::string_view lang) {
    VizuCard card;
    card.lang = firstGraphemes(lang, 8);
    // Names are cut to the 120 graphemes that `validationError` accepts, so a long site name does
    // not block the draft.
    card.name = firstGraphemes(site.name, 120);
    // Sites from other sources get no `siteId`; their card identifies the place by name, region
    // and position, plus whatever keys the notes hold.
    if (site.source == SiteSource::osm || site.source == SiteSource::wikidata) {
        card.site.siteId = site.id.lowercaseText();
    }
    auto [osm, wikidata] = placeKeys(site);
    card.site.osmId = std::move(osm);
    card.site.wikidataId = std::move(wikidata);
    card.site.name = firstGraphemes(site.name, 120);
    card.site.region = firstGraphemes(site.region, 120);
    card.site.latitude = roundedTo5(site.latitude);
    card.site.longitude = roundedTo5(site.longitude);
    card.maxDepthM = site.maxDepthM;
    // Passes `validationError` as it stands: personal experience needs neither a link nor a title,
    // and without a link no access date is asked for.
    card.sources = {VizuCardSource{VizuSourceType::personalExperience, "", "", std::nullopt}};
    return card;
}

bool validDate(const std::optional<std::string>& text, std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // The shape must be settled first, because `number` reads digits at fixed positions without
    // checking them.
    if (!text || !matchesSafely("^[0-9]{4}-[0-9]{2}-[0-9]{2}$", *text)) {
        return false;
    }
    const auto number = [&text](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            value = value * 10 + ((*text)[i] - '0');
        }
        return value;
    };
    // For "2024-02-30" the offsets 0, 5 and 8 give 2024, 2 and 30; `ok()` then refuses it, since
    // February has no such day.
    const year_month_day day{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                             std::chrono::day{static_cast<unsigned>(number(8, 2))}};
    if (!day.ok() || number(0, 4) < 1950) {
        return false;
    }
    // 172800 seconds are two days, counted from `now` to the start of the day in UTC. At 15:00 on
    // 10 May the limit is 15:00 on 12 May, so 12 May passes and 13 May does not.
    return sys_days{day} <= now + seconds{172800};
}

// The checks run in a fixed order and the first failure supplies the text, so their order decides
// what the user sees first. It also matters to the code: the comparison of depths with the maximum
// relies on the earlier range checks having refused NaN and infinity.
std::optional<std::string> validationError(const VizuCard& card) {
    const auto errText = [](TextId label) {
        return I18n::text(VizuCardText::errText, I18n::text(label));
    };
    if (isBlankText(card.name) || !atMost(card.name, 120)) {
        return I18n::text(VizuCardText::errName);
    }
    if (isBlankText(card.site.name) || !atMost(card.site.name, 120) ||
        !within(card.site.latitude, -90, 90) || !within(card.site.longitude, -180, 180)) {
        return I18n::text(VizuCardText::errSite);
    }
    // Each row holds a text, its limit in graphemes and the label that names the field in the
    // error. The pointers refer to the card, so nothing is copied.
    const std::pair<const std::string*, std::pair<std::size_t, TextId>> lengths[] = {
        {&card.visibilityNote, {300, VizuCardText::fVisibility}},
        {&card.flowNote, {300, VizuCardText::fFlow}},
        {&card.seasonalNotes, {500, VizuCardText::fSeason}},
        {&card.hazards, {1000, VizuCardText::fHazards}},
    };
    for (const auto& [text, rule] : lengths) {
        if (!atMost(*text, rule.first)) {
            return errText(rule.second);
        }
    }
    // Contact details are searched for in names as well as notes. Source links are left out, being
    // addresses by nature; they are held to `sourceUrlPattern` further down.
    std::vector<const std::string*> texts = {&card.visibilityNote, &card.flowNote,
                                             &card.seasonalNotes,  &card.hazards,
                                             &card.name,           &card.site.name};
    for (const auto& point : card.points) {
        texts.push_back(&point.name);
        texts.push_back(&point.note);
    }
    for (const auto& sump : card.sumps) {
        texts.push_back(&sump.name);
    }
    for (const auto* text : texts) {
        if (holdsContact(*text)) {
            return I18n::text(VizuCardText::errPii);
        }
    }
    // A halocline depth is accepted only when the water is set to halocline, and the typical
    // bounds are compared only when both are given; equal bounds pass. All these failures share
    // one text, labelled with the maximum depth.
    const bool depthsOk =
        optionalWithin(card.maxDepthM, 0, 400) && optionalWithin(card.typicalDepthMinM, 0, 400) &&
        optionalWithin(card.typicalDepthMaxM, 0, 400) && optionalWithin(card.entryDepthM, 0, 60) &&
        optionalWithin(card.haloclineDepthM, 0, 400) &&
        (!card.haloclineDepthM || card.water == VizuWater::halocline) &&
        (!card.typicalDepthMinM || !card.typicalDepthMaxM ||
         *card.typicalDepthMinM <= *card.typicalDepthMaxM);
    if (!depthsOk) {
        return errText(VizuCardText::fMaxDepth);
    }
    // The text names point 41, the first one over this namespace's limit of 40.
    if (card.points.size() > maxPoints) {
        return I18n::text(VizuCardText::errPoint, std::to_string(maxPoints + 1));
    }
    for (std::size_t i = 0; i < card.points.size(); ++i) {
        const auto& point = card.points[i];
        if (!within(point.distanceM, 0, 20000) || !within(point.depthM, 0, 400) ||
            !atMost(point.name, 60) || !atMost(point.note, 200)) {
            // Users count points from 1, the loop from 0.
            return I18n::text(VizuCardText::errPoint, std::to_string(i + 1));
        }
    }
    // Sump problems are gathered into one flag because their text carries no sump number, unlike
    // the one for points.
    bool sumpsOk = card.sumps.size() <= maxSumps;
    for (const auto& sump : card.sumps) {
        sumpsOk = sumpsOk && within(sump.depthM, 0, 400) && within(sump.lengthM, 0, 10000) &&
                  optionalWithin(sump.distanceM, 0, 20000) && atMost(sump.name, 60);
    }
    if (!sumpsOk) {
        return errText(VizuCardText::hSumps);
    }
    // Without a stated maximum there is nothing to compare with. Otherwise the deepest of the
    // typical maximum, the points and the sumps may not exceed it: with a maximum of 30 m, a point
    // at 30 m passes and one at 30.1 m fails. The tiny margin absorbs rounding.
    if (card.maxDepthM) {
        double deepest = card.typicalDepthMaxM.value_or(0);
        for (const auto& point : card.points) {
            deepest = std::max(deepest, point.depthM);
        }
        for (const auto& sump : card.sumps) {
            deepest = std::max(deepest, sump.depthM);
        }
        if (deepest > *card.maxDepthM + 0.000000001) {
            return I18n::text(VizuCardText::errDepth);
        }
    }
    if (card.sources.empty() || card.sources.size() > maxSources) {
        return I18n::text(VizuCardText::errSource);
    }
    for (std::size_t i = 0; i < card.sources.size(); ++i) {
        const auto& source = card.sources[i];
        // These two types may come without a link; any other type needs one.
        const bool linkless = source.type == VizuSourceType::diverReport ||
                              source.type == VizuSourceType::personalExperience;
        // A link must be well formed, at most 500 graphemes long and have a valid access date;
        // without a link the date is not looked at. The title is limited to 200 graphemes and may
        // be blank only for personal experience. A diver report with a title and no link therefore
        // passes.
        const bool bad =
            (!source.url.empty() &&
             (!matchesSafely(sourceUrlPattern, source.url) || !atMost(source.url, 500))) ||
            (source.url.empty() && !linkless) ||
            (!source.url.empty() && !validDate(source.accessed)) || !atMost(source.title, 200) ||
            (isBlankText(source.title) && source.type != VizuSourceType::personalExperience);
        if (bad) {
            return I18n::text(VizuCardText::errSourceUrl, std::to_string(i + 1));
        }
    }
    return std::nullopt;
}

std::string errorText(std::string_view code) {
    if (code == "consent_required") {
        return I18n::text(VizuCardText::errConsent);
    }
    if (code == "source_required") {
        return I18n::text(VizuCardText::errSource);
    }
    if (code == "source_url_required" || code == "invalid_source_url" ||
        code == "invalid_source_date" || code == "invalid_sources") {
        // The text expects a source number, which the server's code does not give, so an empty one
        // is passed and the gap closed: "Source : check" becomes "Source: check". The second
        // replacement does the same for the full-width colon, and the last one shrinks double
        // spaces.
        std::string text = I18n::text(VizuCardText::errSourceUrl, std::string());
        text = Patterns::replaceAll(" :", text, ":");
        text = Patterns::replaceAll(" ：", text, "：");
        return Patterns::replaceAll("  ", text, " ");
    }
    if (code == "personal_data" || code == "link_in_text") {
        return I18n::text(VizuCardText::errPii);
    }
    if (code == "closed_source") {
        return I18n::text(VizuCardText::errClosed);
    }
    if (code == "geometry_forbidden" || code == "images_forbidden") {
        return I18n::text(VizuCardText::errGeometry);
    }
    if (code == "depth_exceeds_max") {
        return I18n::text(VizuCardText::errDepth);
    }
    if (code == "too_many_pending") {
        return I18n::text(VizuCardText::errTooMany);
    }
    if (code == "no_changes") {
        return I18n::text(VizuCardText::errNoChanges);
    }
    if (code == "invalid_date") {
        return I18n::text(VizuCardText::errDate);
    }
    if (code == "invalid_site" || code == "invalid_location") {
        return I18n::text(VizuCardText::errSite);
    }
    return I18n::text(VizuCardText::errServer, std::string(code));
}

} // namespace ostrakel::VizuCards
