// The atlas values a cave plan's route was built from, kept with the route.
#pragma once

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace ostrakel {

struct AtlasPin {
    std::string schema = "atlas-pin/1";
    std::string vizuId{}; ///< the atlas cave record the route belongs to
    std::int64_t seq = 0; ///< the feed's sequence number when the pin was built
    /// Atlas key → the sequence number that value had when the pin was built.
    std::map<std::string, std::int64_t> keys{};
    /// Atlas section entity → the plan route section it is linked to.
    std::map<std::string, std::string> sections{};
    /// Atlas key → citation of a value the user adopted into the plan.
    std::map<std::string, std::string> adopted{};

    bool operator==(const AtlasPin&) const = default;
};

/// The stored form. "vizuId" and "seq" are required; "schema", "keys", "sections" and "adopted"
/// may be missing or null. Any value of the wrong kind is a `DecodingError`. Empty "sections" and
/// "adopted" maps are not written.
nlohmann::ordered_json toJson(const AtlasPin& pin);
AtlasPin fromJson(const nlohmann::json& json, std::type_identity<AtlasPin>);

} // namespace ostrakel
