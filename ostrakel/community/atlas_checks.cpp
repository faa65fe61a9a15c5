// The contribution rules and the value functions they use.
#include "ostrakel/community/atlas_checks.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/util/canonical_json.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/text_case.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace ostrakel::AtlasChecks {

namespace {

// Judges a contribution against a context object and returns the findings, ordered by code and
// then by ref. run reads both JSON objects through small helpers that treat a missing or mistyped
// member as absent, collects codes in a set, and finally takes the severity of each code from a
// fixed table. The functions before it trim, count, fold, parse and convert the values that the
// rules compare. Nothing but constant tables is kept between calls, so the findings depend on the
// two arguments.
constexpr std::string_view kEmailPattern = "[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}";
// Needs three or more decimals on both numbers, so "47.123, 8.456" matches and a pair of
// measurements such as "3.5, 4.2" does not. Groups 1 and 2 are the numbers hasCoordinates
// range-checks.
constexpr std::string_view kDecimalPairPattern =
    "(-?\\d{1,3}\\.\\d{3,})\\s*[,;/ ]\\s*(-?\\d{1,3}\\.\\d{3,})";
// Degrees followed by minutes are enough, as in "47° 12'"; seconds and a compass letter are not
// required.
constexpr std::string_view kDmsPattern = "\\d{1,3}\\s*\u00B0\\s*\\d{1,2}\\s*['\u2032]";
constexpr std::string_view kWordsPattern = "\\w+";
constexpr std::string_view kDatePattern = "^[0-9]{4}-[0-9]{2}-[0-9]{2}$";

/// Both ends without Unicode white space and line breaks.
std::string_view trimmedUnicode(std::string_view text) {
    // The result is a view into the given text, so that text must outlive it.
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::optional<std::int32_t> begin;
    std::int32_t end = 0;
    std::int32_t at = 0;
    while (at < n) {
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(s, at, n, c);
        // Ill-formed bytes decode to a negative value and count as content, so they are kept at
        // the ends and a text made of them is not blank.
        if (c < 0 || !u_isUWhiteSpace(c)) {
            if (!begin) {
                begin = start;
            }
            // Moves past each non-space character, so inner spaces survive: in "  a b " begin is
            // 2, end finishes at 5 and the result is "a b".
            end = at;
        }
    }
    if (!begin) {
        return {};
    }
    return text.substr(static_cast<std::size_t>(*begin), static_cast<std::size_t>(end - *begin));
}

/// A search that ran out of steps counts as found: these patterns guard against leaking an
/// address or a position, so a text too tangled to search is not let through.
bool findGuarded(std::string_view pattern, std::string_view text) {
    try {
        return Patterns::find(pattern, text);
    } catch (const PatternTimeoutError&) {
        return true;
    }
}

const AnyJSON* memberOf(const AnyJSON::Object& o, std::string_view key) {
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

std::optional<std::string> textOf(const AnyJSON* value) {
    const auto* text = value ? value->asString() : nullptr;
    return text ? std::optional(*text) : std::nullopt;
}

const AnyJSON::Object& objectOr(const AnyJSON* value) {
    // One shared empty object lets callers bind a reference when the value is missing. Otherwise
    // the reference points into the caller's JSON and lives only as long as that does.
    static const AnyJSON::Object empty;
    const auto* o = value ? value->asObject() : nullptr;
    return o ? *o : empty;
}

std::set<std::string, std::less<>> textSet(const AnyJSON* value) {
    std::set<std::string, std::less<>> out;
    if (const auto* list = value ? value->asArray() : nullptr) {
        for (const auto& item : *list) {
            if (const auto* text = item.asString()) {
                out.insert(*text);
            }
        }
    }
    return out;
}

template <std::size_t N>
bool among(const std::optional<std::string>& text, const std::array<std::string_view, N>& list) {
    // An absent text is in no list, so a missing basis or licence is reported in the same way as
    // an unknown one.
    return text && std::find(list.begin(), list.end(), *text) != list.end();
}

const std::string* asText(const AnyJSON* value) {
    return value ? value->asString() : nullptr;
}

/// Text order by Unicode scalars, which for valid UTF-8 is byte order.
bool scalarLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Plain char may be signed, which would sort the bytes of non-ASCII characters before
        // ASCII.
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace

const std::map<std::string, double, std::less<>>& mimeLimits() {
    // Limits are in bytes: 15 * 1024 * 1024 for images and 25 * 1024 * 1024 for PDF. The keys are
    // also the list of accepted types, so adding a row admits a type.
    static const std::map<std::string, double, std::less<>> limits{
        {"image/jpeg", 15728640.0},
        {"image/png", 15728640.0},
        {"image/webp", 15728640.0},
        {"application/pdf", 26214400.0},
    };
    return limits;
}

const std::map<std::string, std::string, std::less<>>& severity() {
    // A code raised in run needs a row here, because run reads the table with at(), which throws
    // std::out_of_range for a missing key. "block" is the severity that canSubmit refuses.
    static const std::map<std::string, std::string, std::less<>> table{
        {"vizu_unknown", "block"},
        {"target_unknown", "block"},
        {"content_empty", "block"},
        {"text_too_long", "block"},
        {"basis_invalid", "block"},
        {"observed_date_missing", "block"},
        {"observed_date_future", "block"},
        {"source_missing", "block"},
        {"licence_invalid", "block"},
        {"permission_missing", "block"},
        {"attribution_invalid", "block"},
        {"personal_email", "block"},
        {"attachment_too_many", "block"},
        {"attachment_too_large", "block"},
        {"attachment_type", "block"},
        {"unit_invalid", "block"},
        {"value_out_of_range", "block"},
        {"coordinates_in_text", "conflict"},
        {"duplicate_attachment", "conflict"},
        {"duplicate_text", "conflict"},
        {"numeric_needs_source", "conflict"},
        {"contradicts_accepted", "conflict"},
        {"depth_exceeds_known", "conflict"},
        {"unknown_connection", "conflict"},
        {"stale_base", "conflict"},
        {"rights_blocked", "hold"},
        {"link_only_attachment", "hold"},
        {"estimate_not_navigation", "info"},
    };
    return table;
}

std::string_view trimmed(std::string_view text) {
    return trimmedUnicode(text);
}

// Null, false and zero give empty text, true gives "True" and other numbers their canonical form.
// Arrays and objects give their JSON text even when empty. run uses this for attachment ids and
// for the permission fields, where a null or zero therefore reads as blank.
std::string pyStr(const AnyJSON* value) {
    if (!value) {
        return {};
    }
    switch (value->kind()) {
    case AnyJSON::Kind::null:
        return {};
    case AnyJSON::Kind::boolean:
        return *value->asBool() ? "True" : "";
    case AnyJSON::Kind::number:
        return *value->asNumber() == 0 ? std::string{}
                                       : SyncCoding::canonicalNumber(*value->asNumber());
    case AnyJSON::Kind::string:
        return *value->asString();
    case AnyJSON::Kind::array:
    case AnyJSON::Kind::object:
        return AtlasJ::text(*value);
    }
    return {};
}

std::int64_t pyLen(std::string_view text) {
    return static_cast<std::int64_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so the result
        // counts code points: "é" takes two bytes and counts as 1. The length limits in run are in
        // this unit.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Empty text, arrays and objects count as false, as do null and zero; NaN counts as true.
bool truthy(const AnyJSON* value) {
    if (!value) {
        return false;
    }
    switch (value->kind()) {
    case AnyJSON::Kind::null:
        return false;
    case AnyJSON::Kind::boolean:
        return *value->asBool();
    case AnyJSON::Kind::number:
        return *value->asNumber() != 0 || std::isnan(*value->asNumber());
    case AnyJSON::Kind::string:
        return !value->asString()->empty();
    case AnyJSON::Kind::array:
        return !value->asArray()->empty();
    case AnyJSON::Kind::object:
        return !value->asObject()->empty();
    }
    return false;
}

std::optional<std::string> validDate(const AnyJSON* value) {
    const std::string* text = asText(value);
    // The pattern's "$" would forgive a final line break; the whole text must be the date.
    if (!text || text->size() != 10 || !Patterns::find(kDatePattern, *text)) {
        return std::nullopt;
    }
    // Works without checks because the pattern has already fixed ASCII digits at offsets 0 to 3, 5
    // to 6 and 8 to 9.
    auto number = [&text](std::size_t at, std::size_t length) {
        int n = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            n = n * 10 + ((*text)[i] - '0');
        }
        return n;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year <= 0 || month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr std::array<int, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February has 29 days only in a leap year: 2000 is one, being divisible by 400, and 1900 is
    // not. "2023-02-29" therefore fails, with last at 28.
    const int last = month == 2 && leap ? 29 : lengths[static_cast<std::size_t>(month - 1)];
    if (day > last) {
        return std::nullopt;
    }
    return *text;
}

std::optional<double> digits(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t at = 0;
    while (at < n) {
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(s, at, n, c);
        // Decimal digits of any script become ASCII, so "٤٧.٥" is parsed as "47.5". Other
        // characters, ill-formed bytes included, are copied unchanged and left for parseDouble to
        // judge.
        if (c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) == U_NT_DECIMAL &&
            u_charDigitValue(c) >= 0) {
            ascii += static_cast<char>('0' + u_charDigitValue(c));
        } else {
            ascii.append(
                text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
        }
    }
    if (ascii.empty()) {
        return std::nullopt;
    }
    return parseDouble(ascii);
}

bool hasCoordinates(std::string_view text) {
    if (findGuarded(kDmsPattern, text)) {
        return true;
    }
    std::vector<Patterns::Found> pairs;
    try {
        pairs = Patterns::allMatches(kDecimalPairPattern, text);
    } catch (const PatternTimeoutError&) {
        // Treated as a hit, the same choice findGuarded makes for the degree pattern.
        return true;
    }
    for (const auto& m : pairs) {
        // Entry 0 is the whole match, so both numbers are there only with three entries.
        if (m.groups.size() < 3 || !m.groups[1] || !m.groups[2]) {
            continue;
        }
        const auto a = digits(*m.groups[1]);
        const auto b = digits(*m.groups[2]);
        // Only a pair that could be latitude then longitude counts: "47.123, 8.456" does, while
        // "123.456, 45.678" does not, since its first number is above 90.
        if (a && b && std::fabs(*a) <= 90 && std::fabs(*b) <= 180) {
            return true;
        }
    }
    return false;
}

std::optional<double> toMetres(const AnyJSON* value, const AnyJSON* unit) {
    const double* number = value ? value->asNumber() : nullptr;
    const std::string* u = asText(unit);
    // No result for a missing or non-finite number or a unit that is not text; an unfamiliar unit
    // ends the same way below.
    if (!number || !std::isfinite(*number) || !u) {
        return std::nullopt;
    }
    if (*u == "m") {
        return *number;
    }
    if (*u == "ft") {
        // Feet are rounded to two decimals by printing and parsing again, so the range and
        // tolerance tests in run see the rounded metres. Values given in metres are not rounded.
        return parseDouble(fixedText(*number * ft, 2));
    }
    return std::nullopt;
}

// Reduces a text to lower-case words joined by single spaces, so texts differing only in case,
// accents, punctuation or spacing compare equal: "Élan,  vital!" becomes "elan vital". Where a
// step fails, a less reduced text is returned instead of an error, and the comparison in run is
// then merely stricter.
std::string fold(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status) || text.size() > INT32_MAX) {
        return std::string(text);
    }
    const icu::UnicodeString decomposed =
        nfkd->normalize(icu::UnicodeString::fromUTF8(
                            icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size()))),
                        status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    icu::UnicodeString bare;
    for (std::int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        // NFKD has split accented letters into a base and its marks; dropping characters with a
        // non-zero combining class leaves the base.
        if (u_getCombiningClass(c) == 0) {
            bare.append(c);
        }
        // The index counts UTF-16 units, and a character outside the basic plane takes two of
        // them.
        i += U16_LENGTH(c);
    }
    std::string utf8;
    bare.toUTF8String(utf8);
    const std::string lowered = lowerCased(utf8);
    std::string out;
    try {
        for (const auto& m : Patterns::allMatches(kWordsPattern, lowered)) {
            if (!m.groups.empty() && m.groups[0]) {
                if (!out.empty()) {
                    out += ' ';
                }
                out += *m.groups[0];
            }
        }
    } catch (const PatternTimeoutError&) {
        return lowered;
    }
    return out;
}

std::vector<AtlasCheck> run(const AnyJSON::Object& c, const AnyJSON::Object& ctx) {
    // Being a set, it reports a code at most once per ref, however many rules or values raise it.
    std::set<std::pair<std::string, std::string>> found;
    auto raise = [&found](std::string_view code, std::string ref = {}) {
        found.emplace(std::string(code), std::move(ref));
    };

    // A copy and not a reference, because rule 1 may replace it.
    AnyJSON::Object cave = objectOr(memberOf(ctx, "vizu"));
    const auto vizuId = textOf(memberOf(c, "vizuId"));
    const std::string title = textOf(memberOf(c, "title")).value_or("");
    const std::string body = textOf(memberOf(c, "body")).value_or("");
    const auto basis = textOf(memberOf(c, "basis"));
    const auto licence = textOf(memberOf(c, "licence"));
    const auto kind = textOf(memberOf(c, "kind"));
    const AnyJSON::Object& source = objectOr(memberOf(c, "source"));
    const auto sourceTitle = textOf(memberOf(source, "title"));
    const bool hasSource = memberOf(c, "source") && memberOf(c, "source")->asObject() &&
                           sourceTitle && !trimmedUnicode(*sourceTitle).empty();

    // 1: the cave must be the one the context describes.
    if (cave.empty() || textOf(memberOf(cave, "id")) != vizuId) {
        raise("vizu_unknown");
        cave = AnyJSON::Object{{"id", vizuId ? AnyJSON(*vizuId) : AnyJSON(nullptr)}};
    }
    const auto sections = textSet(memberOf(cave, "sections"));
    const auto routes = textSet(memberOf(cave, "routes"));

    // 2
    if (const auto* target = memberOf(c, "target"); target && target->asObject()) {
        const auto targetKind = textOf(target->find("kind"));
        // Targets of other kinds are not checked. The id may be in either list, whichever of the
        // two kinds the target names.
        if (targetKind == "route" || targetKind == "section") {
            const auto id = textOf(target->find("id"));
            if (!id || (!sections.contains(*id) && !routes.contains(*id))) {
                raise("target_unknown");
            }
        }
    }

    const AnyJSON::Array* attachmentIds = nullptr;
    if (const auto* a = memberOf(c, "attachments")) {
        attachmentIds = a->asArray();
    }
    const AnyJSON::Object& known = objectOr(memberOf(ctx, "attachments"));
    std::vector<AnyJSON::Object> attachments;
    if (attachmentIds) {
        for (const auto& x : *attachmentIds) {
            const std::string key = pyStr(&x);
            const auto it = known.find(key);
            if (it != known.end() && it->second.asObject() && !it->second.asObject()->empty()) {
                attachments.push_back(*it->second.asObject());
            } else {
                // An id missing from the context is kept with a null type instead of being
                // dropped. It then raises attachment_type under its own id and still counts as
                // content and towards the attachment limit.
                attachments.push_back(AnyJSON::Object{
                    {"id", key}, {"mime", nullptr}, {"bytes", 0}, {"sha256", nullptr}});
            }
        }
    }
    const AnyJSON::Array* numeric = nullptr;
    if (const auto* n = memberOf(c, "numeric")) {
        numeric = n->asArray();
    }
    const bool noNumbers = !numeric || numeric->empty();

    // 3, 4
    if (trimmedUnicode(body).empty() && attachments.empty() && noNumbers) {
        raise("content_empty");
    }
    if (pyLen(body) > maxBody || pyLen(title) > maxTitle) {
        raise("text_too_long");
    }
    // 5 to 8
    if (!among(basis, bases)) {
        raise("basis_invalid");
    }
    if (basis == "observation") {
        const auto date = validDate(memberOf(c, "observedOn"));
        if (!date) {
            raise("observed_date_missing");
        } else {
            const std::string today = textOf(memberOf(ctx, "today")).value_or("");
            // ISO dates are zero-padded, so text order is date order, and today itself is
            // accepted. Without a "today" in the context the comparison is with empty text, and
            // every valid date counts as future.
            if (today != *date && scalarLess(today, *date)) {
                raise("observed_date_future");
            }
        }
    }
    if (basis == "third-party" && !hasSource) {
        raise("source_missing");
    }
    // 9, 10
    if (!among(licence, licences)) {
        raise("licence_invalid");
    }
    // Applies when either the basis or the kind says third-party, and only under this one licence;
    // both holder and statement must then be non-blank.
    if ((basis == "third-party" || kind == "third-party-plan") && licence == "permission-granted") {
        const AnyJSON* permission = memberOf(c, "permission");
        const bool isObject = permission && permission->asObject();
        const std::string holder = isObject ? pyStr(permission->find("holder")) : "";
        const std::string statement = isObject ? pyStr(permission->find("statement")) : "";
        if (trimmedUnicode(holder).empty() || trimmedUnicode(statement).empty()) {
            raise("permission_missing");
        }
    }
    // 11, 12
    std::string publicName;
    if (const auto* attribution = memberOf(c, "attribution");
        !attribution || !attribution->asObject()) {
        raise("attribution_invalid");
    } else {
        publicName = textOf(attribution->find("publicName")).value_or("");
        const auto* consent = attribution->find("consent");
        // The pointer test asks whether consent is a boolean at all; the branch below reads its
        // value. Consent given requires a trimmed name of 1 to maxPublicName code points, while
        // consent refused is valid without any name.
        if (!consent || !consent->asBool()) {
            raise("attribution_invalid");
        } else if (*consent->asBool()) {
            const auto length = pyLen(trimmedUnicode(publicName));
            if (length == 0 || length > maxPublicName) {
                raise("attribution_invalid");
            }
        }
    }
    // An address needs an "@": without one the pattern, slow on long letter runs, is not run.
    auto hasEmail = [](std::string_view text) {
        return text.find('@') != std::string_view::npos && findGuarded(kEmailPattern, text);
    };
    // The public name is searched even when consent is false.
    if (hasEmail(title) || hasEmail(body) || hasEmail(publicName)) {
        raise("personal_email");
    }
    // 13
    if (hasCoordinates(title) || hasCoordinates(body)) {
        raise("coordinates_in_text");
    }
    // 14 to 17
    if (static_cast<std::int64_t>(attachments.size()) > maxAttachments) {
        raise("attachment_too_many");
    }
    const auto published = textSet(memberOf(cave, "attachmentSha256"));
    for (const auto& a : attachments) {
        const std::string ref = pyStr(memberOf(a, "id"));
        const auto mime = textOf(memberOf(a, "mime"));
        // A missing type and an unlisted one both end at end(), so one test covers the two.
        const auto limit = mime ? mimeLimits().find(*mime) : mimeLimits().end();
        if (limit == mimeLimits().end()) {
            raise("attachment_type", ref);
        } else {
            const AnyJSON* bytes = memberOf(a, "bytes");
            const double size = bytes && bytes->asNumber() ? *bytes->asNumber() : 0.0;
            // A file of exactly the limit passes: a JPEG of 15728640 bytes is accepted and one of
            // 15728641 is not.
            if (size > limit->second) {
                raise("attachment_too_large", ref);
            }
        }
        const auto sha = textOf(memberOf(a, "sha256"));
        if (sha && !sha->empty() && published.contains(*sha)) {
            raise("duplicate_attachment", ref);
        }
    }
    // 18
    if (!trimmedUnicode(body).empty()) {
        const auto* texts = memberOf(cave, "publishedTexts");
        if (const auto* list = texts ? texts->asArray() : nullptr; list && !list->empty()) {
            // The body is folded once, outside the loop, and the first equal text settles the rule
            // because the finding carries no ref.
            const std::string folded = fold(body);
            for (const auto& t : *list) {
                if (const auto* text = t.asString(); text && fold(*text) == folded) {
                    raise("duplicate_text");
                    break;
                }
            }
        }
    }
    // 19: measured values
    const AnyJSON::Object& accepted = objectOr(memberOf(cave, "accepted"));
    const AnyJSON::Object& topology = objectOr(memberOf(cave, "topology"));
    if (numeric) {
        for (std::size_t i = 0; i < numeric->size(); ++i) {
            // The ref is the entry's position, which ties a finding to one value even when two
            // entries name the same section and field.
            const std::string ref = std::to_string(i);
            const AnyJSON::Object& n = objectOr(&(*numeric)[i]);
            const auto sectionId = textOf(memberOf(n, "sectionId"));
            const auto field = textOf(memberOf(n, "field"));
            // Must have the shape of the feed's keys, which index accepted, as in
            // "A#section.depthM" for section A.
            const std::string key =
                sectionId.value_or("None") + "#section." + field.value_or("None");
            const AnyJSON::Object* acc = nullptr;
            if (const auto it = accepted.find(key); it != accepted.end()) {
                acc = it->second.asObject();
            }
            if (!sectionId || !sections.contains(*sectionId)) {
                raise("target_unknown", ref);
            }
            const AnyJSON* value = memberOf(n, "value");
            const AnyJSON nullValue;
            // A missing value is compared as JSON null, so the connection tests below need no
            // separate case.
            const AnyJSON& v = value ? *value : nullValue;
            if (field == "connectsTo") {
                // A connection has no unit: an absent or null one passes, and anything else is an
                // error.
                if (const auto* unit = memberOf(n, "unit"); unit && !unit->isNull()) {
                    raise("unit_invalid", ref);
                }
                if (acc) {
                    const AnyJSON* av = memberOf(*acc, "value");
                    if (!(av ? *av == v : v.isNull())) {
                        raise("contradicts_accepted", ref);
                    }
                }
                bool connected = false;
                const auto it = topology.find(sectionId.value_or(""));
                if (it != topology.end()) {
                    if (const auto* list = it->second.asArray()) {
                        // Compares JSON values, so only a text equal to a listed section id
                        // matches. The context stores each link in both directions, so looking
                        // under this section alone is enough.
                        connected = std::find(list->begin(), list->end(), v) != list->end();
                    }
                }
                if (!connected) {
                    raise("unknown_connection", ref);
                }
            } else if (field == "depthM" || field == "lengthM") {
                const auto unit = textOf(memberOf(n, "unit"));
                const auto metres = toMetres(value, memberOf(n, "unit"));
                const double top = field == "depthM" ? maxDepthM : maxLengthM;
                // The unit is tested first, so after this branch a missing metres means the value
                // itself was not a finite number, and that is reported as out of range.
                if (unit != "m" && unit != "ft") {
                    raise("unit_invalid", ref);
                } else if (!metres || *metres < 0 || *metres > top) {
                    raise("value_out_of_range", ref);
                } else {
                    if (acc) {
                        const AnyJSON* av = memberOf(*acc, "value");
                        if (av && av->asNumber()) {
                            const double a = *av->asNumber();
                            // The tolerance is 5 percent of the accepted value but at least 1 m.
                            // For an accepted 10 m it is 1 m, so 10.8 passes and 11.5 conflicts;
                            // for 100 m it is 5 m, so 104 passes and 106 conflicts.
                            if (std::fabs(*metres - a) > std::max(0.05 * std::fabs(a), 1.0)) {
                                raise("contradicts_accepted", ref);
                            }
                        }
                    }
                    const AnyJSON* deepest = memberOf(cave, "knownMaxDepthM");
                    if (field == "depthM" && deepest && deepest->asNumber() &&
                        *metres > 1.1 * *deepest->asNumber()) {
                        raise("depth_exceeds_known", ref);
                    }
                }
            } else {
                raise("unit_invalid", ref);
            }
            const auto method = textOf(memberOf(n, "method"));
            if (method == "estimate") {
                raise("estimate_not_navigation", ref);
            }
            // An observation supports a number only when its method is a survey, so an absent
            // method raises this as well; a third-party basis needs a titled source.
            if ((basis == "observation" && method != "survey") ||
                (basis == "third-party" && !hasSource)) {
                raise("numeric_needs_source", ref);
            }
            if (acc) {
                const AnyJSON* seq = memberOf(*acc, "seq");
                const AnyJSON* base = memberOf(n, "baseSeq");
                if (seq && seq->asNumber() &&
                    (!base || !base->asNumber() || *seq->asNumber() > *base->asNumber())) {
                    raise("stale_base", ref);
                }
            }
        }
    }
    // 20
    const AnyJSON::Object& current = objectOr(memberOf(ctx, "currentSeq"));
    for (const auto& [key, v] : objectOr(memberOf(c, "baseSeq"))) {
        const auto it = current.find(key);
        // A key the feed holds no sequence number for cannot have moved on, so it is skipped. Here
        // the ref is the key itself, whereas measured values use their position.
        if (it == current.end() || !it->second.asNumber()) {
            continue;
        }
        if (!v.asNumber() || *it->second.asNumber() > *v.asNumber()) {
            raise("stale_base", key);
        }
    }
    // 21, 22
    if (truthy(memberOf(cave, "rightsBlocked"))) {
        // The block concerns drawn material only, recognised by the contribution's kind or by an
        // attached plan or map; text and other files pass, as does drawn material under an open
        // licence.
        const bool drawn = kind == "third-party-plan" ||
                           std::any_of(attachments.begin(), attachments.end(), [](const auto& a) {
                               const auto k = textOf(memberOf(a, "kind"));
                               return k == "plan" || k == "map";
                           });
        if (drawn && !among(licence, openLicences)) {
            raise("rights_blocked");
        }
    }
    if (licence == "link-only" && !attachments.empty()) {
        raise("link_only_attachment");
    }

    std::vector<std::pair<std::string, std::string>> sorted(found.begin(), found.end());
    // Refs are ordered as text, so position "10" comes before "2". Code outside should not expect
    // numeric order.
    std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) {
            return scalarLess(x.first, y.first);
        }
        return scalarLess(x.second, y.second);
    });
    std::vector<AtlasCheck> out;
    out.reserve(sorted.size());
    for (auto& [code, ref] : sorted) {
        out.push_back(AtlasCheck{code, severity().at(code), std::move(ref)});
    }
    return out;
}

} // namespace ostrakel::AtlasChecks
