// The atlas values a cave plan's route was built from, kept with the route.
#pragma once

#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ostrakel {

namespace AtlasPins {
inline constexpr std::string_view schema = "atlas-pin/1";
} // namespace AtlasPins

struct AtlasPin {
    std::string schema = std::string(AtlasPins::schema);
    std::string vizuId{}; ///< the atlas cave record the route belongs to
    std::int64_t seq = 0; ///< the feed's sequence number when the pin was built
    /// Atlas key → the sequence number that value had when the pin was built.
    std::map<std::string, std::int64_t> keys{};
    /// Atlas section entity → the plan route section it is linked to.
    std::map<std::string, std::string> sections{};
    /// Atlas key → citation of a value the user adopted into the plan.
    std::map<std::string, std::string> adopted{};

    /// The form the pins upload carries: "schema", "vizuId", "seq" and "keys" only; section
    /// links and adopted values stay on the device.
    AnyJSON toWire() const;
    /// Reads the wire form leniently and never fails: members of the wrong kind take their
    /// defaults, key entries that are not whole numbers below 9e15 in magnitude are skipped.
    static AtlasPin fromJSON(const AnyJSON::Object& object);

    bool operator==(const AtlasPin&) const = default;
};

/// The stored form. "vizuId" and "seq" are required; "schema", "keys", "sections" and "adopted"
/// may be missing or null. Any value of the wrong kind is a `DecodingError`. Empty "sections" and
/// "adopted" maps are not written.
nlohmann::ordered_json toJson(const AtlasPin& pin);
AtlasPin fromJson(const nlohmann::json& json, std::type_identity<AtlasPin>);

/// One atlas value that differs from what a pin holds.
struct AtlasChange {
    std::string key{};
    std::string cls{};                     ///< "navigation" or "reference"
    std::optional<std::int64_t> fromSeq{}; ///< absent for a value added since
    std::optional<std::int64_t> toSeq{};   ///< absent when the value left the cache
    std::string change{};                  ///< "changed", "removed", "reverted" or "added"

    bool isNavigation() const { return cls == "navigation"; }
    bool isAlert() const { return change == "reverted"; }

    bool operator==(const AtlasChange&) const = default;
};

/// The user's answer to one changed navigation value; never stored.
enum class AtlasDecision { adopt, keep };

template <> struct RawEnum<AtlasDecision> {
    static constexpr std::array cases{
        std::pair{AtlasDecision::adopt, std::string_view{"adopt"}},
        std::pair{AtlasDecision::keep, std::string_view{"keep"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::AtlasPin> {
    std::size_t operator()(const ostrakel::AtlasPin& pin) const noexcept;
};

template <> struct std::hash<ostrakel::AtlasChange> {
    std::size_t operator()(const ostrakel::AtlasChange& change) const noexcept;
};

template <> struct std::hash<ostrakel::AtlasDecision> {
    std::size_t operator()(ostrakel::AtlasDecision decision) const noexcept {
        return std::hash<std::string_view>{}(ostrakel::rawValue(decision));
    }
};
