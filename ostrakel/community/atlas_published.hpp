// A cave's published community contributions, grouped from the feed cache, and value citations.
#pragma once

#include "ostrakel/community/atlas_feed_cache.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

/// One published contribution as a cave card shows it.
struct AtlasPublished {
    /// The contribution's identifier, or "seq:" and the revision for values without one.
    std::string id{};
    std::optional<std::string> contributionId{};
    /// Community text keys ("KIND_TEXT", "KIND_PHOTO", ...), each once, in order of appearance.
    std::vector<std::string> kinds{};
    std::vector<std::pair<std::string, std::string>> texts{}; ///< field label, text
    /// File objects with "id" set to the field part after "media.".
    std::vector<AnyJSON::Object> media{};
    std::vector<std::string> links{};
    std::vector<std::string> numbers{}; ///< one rendered line per route number
    std::string contributor{};
    std::vector<std::string> surveyAuthors{};
    std::string source{}; ///< empty without a source
    std::optional<std::string> licence{};
    std::string basis{};
    bool qualified = false; ///< route numbers confirmed by a qualified reviewer
    std::int64_t seq = 0;   ///< the highest revision among its values

    bool operator==(const AtlasPublished&) const = default;
};

namespace AtlasCard {

/// The contributions of cave `vizuId`, newest first; texts in the interface language. Section
/// lists of routes are never part of a card.
std::vector<AtlasPublished> published(const AtlasCache& cache, std::string_view vizuId);

} // namespace AtlasCard

namespace AtlasPins {

/// The contributor's public name, trimmed, or the community member text.
std::string contributor(const std::optional<AnyJSON::Object>& provenance);
/// "Source: title (authors, year, publisher, p. pages)"; empty without a titled source.
std::string sourceLine(const std::optional<AnyJSON::Object>& provenance);
/// Source, survey authors, licence, review and atlas revision of one value, joined by " · ";
/// the revision alone without provenance, revision 0 without a value.
std::string citation(const AtlasDatum* datum);

} // namespace AtlasPins

} // namespace ostrakel
