// A drawn cave plan offered to the community atlas: its profile, what the submission holds,
// the user's consent and the request body.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/community/vizu_atlas_photo.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/error.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::VizuAtlasSubmit {

inline constexpr std::string_view consentVersion = "atlas-2026-10-draft-1";
inline constexpr std::array<std::string_view, 3> licences{"CC-BY-SA-4.0", "CC-BY-4.0", "CC0-1.0"};
inline constexpr std::string_view defaultLicence = "CC-BY-SA-4.0";
/// For callers; nothing here applies it.
inline constexpr std::int64_t maxPoints = 31;

struct Consent {
    bool rights;
    bool includePhoto;
    std::string licence;

    /// Signed in, with points, consent given and a known licence.
    bool canSubmit(bool signedIn, bool hasPoints) const;
    friend bool operator==(const Consent&, const Consent&) = default;
};

struct Contents {
    std::string name;
    std::string place;
    std::int64_t points = 0;
    double maxDepthM = 0;
    double lengthM = 0; ///< line legs only
    std::int64_t jumps = 0;
    bool drawn = true; ///< every station has a drawing position
    bool hasPhoto = false;

    friend bool operator==(const Contents&, const Contents&) = default;
};

/// "no consent" or "no photo consent".
class SubmitError : public Error {
public:
    using Error::Error;
    std::string message() const { return what(); }
};

/// Nothing for a plan of fewer than two points or one whose photo draft still has problems.
std::optional<VizuProfile> profileOf(const VizuPlan& plan, const std::string& planId,
                                     std::string_view name,
                                     const std::optional<std::string>& siteId,
                                     std::string_view siteName, std::optional<double> latitude,
                                     std::optional<double> longitude, std::string_view author);

Contents contentsOf(const VizuProfile& profile, bool hasPhoto);

/// Throws `SubmitError` without consent, with an unknown licence, or with a photo the user did
/// not agree to send or that has no description; `EncodingError` for a profile that cannot be
/// written.
AnyJSON submissionBody(const VizuProfile& profile, const Consent& consent, std::string_view lang,
                       std::string_view textSha256, const std::optional<Scrubbed>& photo,
                       const std::optional<AnyJSON>& photoMeta);

/// 64 lower-case hexadecimal digits over the text's UTF-8 bytes.
std::string sha256(std::string_view text);

} // namespace ostrakel::VizuAtlasSubmit
