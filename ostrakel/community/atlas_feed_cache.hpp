// The local copy of the community atlas feed and its stored text.
#pragma once

#include "ostrakel/caveplan/atlas_json.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/error.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// One published atlas value.
struct AtlasDatum {
    AnyJSON value{};
    std::optional<std::string> unit{};
    std::string cls = "reference"; ///< "navigation" or "reference"; "class" in JSON
    std::int64_t seq = 0;          ///< the feed change that produced the value
    /// Kept exactly as received.
    std::optional<AnyJSON::Object> provenance{};
    bool planningEligible = false;

    bool isNavigation() const { return cls == "navigation"; }

    /// "unit" is written as null when absent; "provenance" and a false "planningEligible" are
    /// left out.
    AnyJSON toJSON() const;
    /// Never fails: members of the wrong kind take their defaults. `seq`, when given, replaces
    /// the object's own "seq".
    static AtlasDatum fromJSON(const AnyJSON::Object& object,
                               std::optional<std::int64_t> seq = std::nullopt);

    bool operator==(const AtlasDatum&) const = default;
};

/// The local copy of the feed; a plain value that every operation takes and returns.
struct AtlasCache {
    std::optional<std::string> datasetId{};
    std::int64_t seq = 0; ///< the last feed change applied
    /// Atlas key (entity "#" field) → value.
    std::map<std::string, AtlasDatum> values{};
    /// Sequence numbers of values a later change reverted, in the order of the reverts.
    std::vector<std::int64_t> reverted{};
    /// The next sync must start with a full snapshot.
    bool needsResync = false;

    /// The stored form, schema "atlas-cache/1"; "datasetId" is written as null when absent.
    AnyJSON toJSON() const;
    /// `toJSON` written compactly with sorted keys.
    std::string toText() const;
    /// The values of cave `vizuId` and its parts: keys starting with it and "#" or "/".
    std::map<std::string, AtlasDatum> ofVizu(std::string_view vizuId) const;

    bool operator==(const AtlasCache&) const = default;
};

namespace AtlasSync {

inline constexpr std::string_view cacheSchema = "atlas-cache/1";
inline constexpr std::string_view feedSchema = "atlas-sync/1.0";
/// The dataset assumed when a snapshot names none.
inline constexpr std::string_view dataset = "atlas-main";

/// Why a cache or feed operation refused its input, and the cache the caller is to keep.
class ApplyError : public Error {
public:
    ApplyError(std::string code, AtlasCache cache);
    const std::string& code() const { return code_; }
    const AtlasCache& cache() const { return cache_; }

    friend bool operator==(const ApplyError& a, const ApplyError& b) {
        return a.code_ == b.code_ && a.cache_ == b.cache_;
    }

private:
    std::string code_;
    AtlasCache cache_;
};

/// True for "atlas-sync/" followed by major version "1" (up to the first ".", if any).
bool isFeedSchema(const AnyJSON* schema);

/// The stored JSON as a cache. A schema-less object or "atlas-cache/0" keeps only its
/// dataset; members of the wrong kind are dropped one by one. Throws `ApplyError`
/// "unsupported_cache" (with the empty cache) for an unknown schema.
AtlasCache migrate(const std::optional<AnyJSON>& stored);

/// The stored text as a cache; never fails: no text, text that is not JSON within the
/// reader's bounds, or an unknown schema give the empty cache.
AtlasCache read(const std::optional<std::string_view>& text);

/// A full snapshot replacing the values of `previous` (whose `reverted` list survives).
/// Throws `ApplyError` "unsupported_schema" carrying `previous` (or the empty cache).
AtlasCache loadSnapshot(const AnyJSON::Object& snapshot,
                        const std::optional<AtlasCache>& previous = std::nullopt);

} // namespace AtlasSync

} // namespace ostrakel
