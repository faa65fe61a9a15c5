// The terms of use: their current version, whether they count as accepted, and their texts.
#pragma once

#include "ostrakel/util/date.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class ResourceBundle;
class Settings;

namespace TermsConsent {

/// The resource "terms-text.json" of the core library's bundle.
inline constexpr std::string_view resourceName = "terms-text";
/// The user default holding the acceptance made on this computer.
inline constexpr std::string_view deviceTermsKey = "terms.acceptedOnDevice";

struct Section {
    std::string id;
    std::string title;
    std::string text;

    friend bool operator==(const Section&, const Section&) = default;
};

struct Page {
    std::string title;
    std::string notice;
    std::vector<Section> sections;

    friend bool operator==(const Page&, const Page&) = default;
};

/// The "version" of the shared bundle's terms, read once; "0" when the resource is missing,
/// unreadable or has no text "version".
std::string currentVersion();

/// True when `version` is present and the current version.
bool accepted(const std::optional<std::string>& version);

/// Accepted when signed in with the account's version the current one, or when this computer
/// recorded an acceptance of the current version (also while signed in).
bool accepted(const std::optional<std::string>& accountTermsVersion, bool signedIn,
              const Settings& defaults);

/// Records in `defaults` that this computer accepted the current version now.
void recordDeviceAccept(Settings& defaults);

/// The short text in `language`, else Russian, else English, else empty.
std::string shortText(std::string_view language);

/// The page in `language` when the resource lists it among "languages", else in English;
/// each text falls back to English, then Russian, then empty.
Page page(std::string_view language);

// The same rules over the given resource text (nothing: no resource), for other bundles.
std::string versionOf(const std::optional<std::string>& resource);
bool accepted(std::string_view currentVersion,
              const std::optional<std::string>& accountTermsVersion, bool signedIn,
              const Settings& defaults);
/// Stores {"at": milliseconds since 1970 cut toward zero, "version": `version`}.
void recordDeviceAccept(Settings& defaults, std::string_view version, Date now);
std::string shortTextOf(const std::optional<std::string>& resource, std::string_view language);
Page pageOf(const std::optional<std::string>& resource, std::string_view language);

/// The resource text of `bundle`, nothing when it is missing or unreadable.
std::optional<std::string> resourceText(const ResourceBundle& bundle);

} // namespace TermsConsent

} // namespace ostrakel
