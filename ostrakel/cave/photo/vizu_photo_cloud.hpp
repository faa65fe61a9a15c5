// The exchange with the reading service that suggests a scale bar and a route for a map photo.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_records.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuPhotoCloud {

/// The version of the consent text the user agreed to; sent with every request.
inline constexpr std::string_view consentVersion = "photo-ai-2026-10-draft-1";
/// Most route points a reply may carry.
inline constexpr std::size_t maxPoints = 31;
/// Longest reply read; a longer one is no suggestion.
inline constexpr std::size_t maxReplyBytes = 1024u * 1024u;
/// Longest note kept, in user-perceived characters.
inline constexpr std::size_t maxNoteChars = 200;

/// A body was asked for without the user's consent.
struct ConsentRefused : std::runtime_error {
    ConsentRefused() : std::runtime_error("photo reading without consent") {}
};

/// What the service read. Unverified by nature: the user checks it like a traced route.
struct Suggestion {
    std::optional<VizuPhotoPlan::Px> scaleA{};
    std::optional<VizuPhotoPlan::Px> scaleB{}; ///< present exactly when `scaleA` is
    std::optional<double> labelM{};
    std::vector<VizuPhotoPlan::RoutePoint> route{};
    std::string note{};

    bool operator==(const Suggestion&) const = default;
};

/// The request body: compact JSON with sorted keys. Throws `ConsentRefused` without consent.
std::string requestBody(std::string_view jpegBase64, std::string_view lang, bool consent);

/// The service's reply for a photo of `w` × `h` pixels; nothing when it breaks any rule.
std::optional<Suggestion> parse(std::string_view data, int w, int h);

} // namespace ostrakel::VizuPhotoCloud
