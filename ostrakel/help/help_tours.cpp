// Which coach tours the user has seen, and the short text it is kept as in the user's defaults.
#include "ostrakel/help/help_tours.hpp"

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/util/settings.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ostrakel::HelpTours {

namespace {

/// UTF-8 byte order is scalar value order, so composed forms compare as plain bytes.
std::string composed(const std::string& id) {
    // ICU calls leave their work undone once `status` holds a failure, so it is tested after each
    // one. On failure the raw id becomes the sort key.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || nfc == nullptr) {
        return id;
    }
    const icu::UnicodeString normal = nfc->normalize(icu::UnicodeString::fromUTF8(id), status);
    if (U_FAILURE(status)) {
        return id;
    }
    std::string out;
    normal.toUTF8String(out);
    return out;
}

} // namespace

// Each id is paired with its composed form, which only orders the list; the id written is the
// stored one. The set {"b", "a"} gives "1:a,b" and an empty set "1:". Ids must hold no comma,
// since `decode` splits there.
std::string encode(const Seen& seen) {
    std::vector<std::pair<std::string, const std::string*>> keyed;
    keyed.reserve(seen.size());
    for (const auto& id : seen) {
        keyed.emplace_back(composed(id), &id);
    }
    // Ids with equal composed forms keep the set's byte order, so one set always gives one text.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out = std::to_string(version) + ":";
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += *keyed[i].second;
    }
    return out;
}

Seen decode(const std::optional<std::string>& text, const HelpText::Catalog& catalog) {
    if (!text) {
        return {};
    }
    const auto colon = text->find(':');
    // The version is compared as text, so "01:a" is refused as well as "2:a".
    if (colon == std::string::npos || text->substr(0, colon) != std::to_string(version)) {
        return {};
    }
    // `tours` holds views, so `ids` has to stay alive as long as it does.
    const auto ids = catalog.tourIds();
    const std::set<std::string_view> tours(ids.begin(), ids.end());
    Seen seen;
    const std::string_view rest = std::string_view(*text).substr(colon + 1);
    std::size_t start = 0;
    // Runs one step past the end so that the last piece is closed without a comma: "a,b" is cut at
    // 1 and 3.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == ',') {
            const auto piece = rest.substr(start, i - start);
            if (tours.contains(piece)) {
                seen.emplace(piece);
            }
            start = i + 1;
        }
    }
    return seen;
}

Seen decode(const std::optional<std::string>& text) {
    return decode(text, HelpText::Catalog::shared());
}

bool shouldShow(std::string_view id, const Seen& seen, const HelpText::Catalog& catalog) {
    const auto ids = catalog.tourIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end() && !seen.contains(id);
}

bool shouldShow(std::string_view id, const Seen& seen) {
    return shouldShow(id, seen, HelpText::Catalog::shared());
}

// Works on its own copy; the change lasts only once the caller passes the result to `store`. An id
// the catalogue lacks is added too, but `decode` drops it at the next load.
Seen markSeen(Seen seen, std::string_view id) {
    seen.emplace(id);
    return seen;
}

Seen reset() {
    return {};
}

// Adds to the set rather than replacing it, so ids outside the catalogue stay.
Seen skipAll(Seen seen, const HelpText::Catalog& catalog) {
    for (auto& id : catalog.tourIds()) {
        seen.insert(std::move(id));
    }
    return seen;
}

Seen skipAll(Seen seen) {
    return skipAll(std::move(seen), HelpText::Catalog::shared());
}

Seen load(const Settings& settings) {
    return decode(settings.textValue(prefKey));
}

void store(Settings& settings, const Seen& seen) {
    settings.setText(prefKey, encode(seen));
}

bool coachSeen(const Settings& settings) {
    // A flag never written reads as not seen.
    return settings.boolValue(coachKey).value_or(false);
}

void setCoachSeen(Settings& settings, bool seen) {
    settings.setBool(coachKey, seen);
}

} // namespace ostrakel::HelpTours
