// The terms of use: their current version, whether they count as accepted, and their texts.
#include "ostrakel/sync/terms_consent.hpp"

#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/ordered_json.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace ostrakel::TermsConsent {

namespace {

// Tells whether the current terms of use count as accepted and builds their texts. Version, short
// text and page come from one JSON resource; versionOf, shortTextOf and pageOf take it as an
// argument, and thin wrappers load it from the shared bundle. Acceptance compares the current
// version with the account's and then with a record in the settings, which recordDeviceAccept
// writes and deviceVersion reads under one key. A missing or unparsable resource gives a default:
// version "0", an empty text or an empty page.
std::optional<OrderedJSON> parsed(const std::optional<std::string>& resource) {
    if (!resource) {
        return std::nullopt;
    }
    return OrderedJSON::parse(*resource);
}

const std::string* stringMember(const OrderedJSON& map, std::string_view key) {
    return map[key].asString();
}

/// A language map's text: the page language, else English, else Russian, else empty.
std::string pageText(const OrderedJSON& map, std::string_view language) {
    if (map.asObject() == nullptr) {
        return {};
    }
    for (const std::string_view code : {language, std::string_view("en"), std::string_view("ru")}) {
        if (const auto* text = stringMember(map, code)) {
            return *text;
        }
    }
    return {};
}

std::optional<std::string> deviceVersion(const Settings& defaults) {
    // Bytes come first because recordDeviceAccept stores bytes; a value held as text is read only
    // when there are none.
    std::optional<std::string> bytes = defaults.bytesValue(deviceTermsKey);
    if (!bytes) {
        bytes = defaults.textValue(deviceTermsKey);
    }
    if (!bytes) {
        return std::nullopt;
    }
    const auto record = OrderedJSON::parse(*bytes);
    // An unreadable record counts as no acceptance, the same as a missing one.
    if (!record) {
        return std::nullopt;
    }
    // Only the version decides; the stored time "at" plays no part.
    if (const auto* version = (*record)["version"].asString()) {
        return *version;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> resourceText(const ResourceBundle& bundle) {
    return bundle.readBytes(resourceName, "json");
}

std::string versionOf(const std::optional<std::string>& resource) {
    if (const auto document = parsed(resource)) {
        if (const auto* version = (*document)["version"].asString()) {
            return *version;
        }
    }
    // Also reached when "version" is there but is not a text, such as a bare number.
    return "0";
}

std::string currentVersion() {
    // Read once, at the first call, and kept for the life of the process, so a resource changed
    // later is not noticed until a restart.
    static const std::string version = versionOf(resourceText(ResourceBundle::shared()));
    return version;
}

bool accepted(const std::optional<std::string>& version) {
    // Versions are compared as exact texts, with no order between them: "2" does not match "2.0",
    // and a higher version does not cover a lower one.
    return version && *version == currentVersion();
}

bool accepted(std::string_view current, const std::optional<std::string>& accountTermsVersion,
              bool signedIn, const Settings& defaults) {
    // The account's version counts only while signed in, and a mismatch is not final, because the
    // device record is still tried. With current "3", account "2" and device "3" the terms are
    // accepted.
    if (signedIn && accountTermsVersion && *accountTermsVersion == current) {
        return true;
    }
    const auto device = deviceVersion(defaults);
    return device && *device == current;
}

bool accepted(const std::optional<std::string>& accountTermsVersion, bool signedIn,
              const Settings& defaults) {
    return accepted(currentVersion(), accountTermsVersion, signedIn, defaults);
}

void recordDeviceAccept(Settings& defaults, std::string_view version, Date now) {
    // Seconds become milliseconds, so 1.5 gives 1500. The product is clamped because converting a
    // double outside the 64-bit range is undefined in C++.
    const std::int64_t at =
        clampedInt64(now.secondsSince1970() * 1000.0, std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::int64_t>::max(), 0);
    try {
        const nlohmann::json record = {{"version", std::string(version)}, {"at", at}};
        defaults.setBytes(deviceTermsKey, record.dump());
    } catch (const nlohmann::json::exception&) {
        // dump throws when the version is not valid UTF-8. Removing the key then leaves no
        // acceptance on the device, so an earlier record does not stay in place of the failed one.
        defaults.remove(deviceTermsKey);
    }
}

void recordDeviceAccept(Settings& defaults) {
    recordDeviceAccept(defaults, currentVersion(), Date::now());
}

std::string shortTextOf(const std::optional<std::string>& resource, std::string_view language) {
    const auto document = parsed(resource);
    if (!document) {
        return {};
    }
    const OrderedJSON& texts = (*document)["short"];
    // Falls back to Russian before English, the reverse of pageText. For a language missing from
    // both maps, the short text comes out Russian and the page English when both are present.
    for (const std::string_view code : {language, std::string_view("ru"), std::string_view("en")}) {
        if (const auto* text = stringMember(texts, code)) {
            return *text;
        }
    }
    return {};
}

std::string shortText(std::string_view language) {
    return shortTextOf(resourceText(ResourceBundle::shared()), language);
}

Page pageOf(const std::optional<std::string>& resource, std::string_view language) {
    const auto document = parsed(resource);
    if (!document) {
        return {};
    }
    const auto languages = (*document)["languages"].strings();
    // A language not named in "languages" is replaced by English for the whole page, even if some
    // of its texts exist, so that single translated parts do not mix into it. A listed language
    // with gaps still falls back text by text in pageText.
    const std::string_view pageLanguage =
        std::find(languages.begin(), languages.end(), language) != languages.end() ? language
                                                                                   : "en";
    Page page;
    page.title = pageText((*document)["title"], pageLanguage);
    page.notice = pageText((*document)["notice"], pageLanguage);
    if (const auto* sections = (*document)["sections"].asArray()) {
        for (const auto& element : *sections) {
            // A malformed section is skipped and the others keep their order, so one bad entry
            // does not cost the page.
            if (element.asObject() == nullptr) {
                continue;
            }
            const auto* id = element["id"].asString();
            if (id == nullptr) {
                continue;
            }
            // Only the identifier is needed to keep a section; a missing title or text becomes
            // empty.
            page.sections.push_back(Section{*id, pageText(element["title"], pageLanguage),
                                            pageText(element["text"], pageLanguage)});
        }
    }
    return page;
}

Page page(std::string_view language) {
    return pageOf(resourceText(ResourceBundle::shared()), language);
}

} // namespace ostrakel::TermsConsent
