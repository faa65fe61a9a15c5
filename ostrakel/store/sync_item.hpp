// One record of one collection as record sync moves it to and from the account server.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace ostrakel {

struct SyncItem {
    std::string collection;
    std::string id;
    /// The whole record; absent for a deleted one.
    std::optional<AnyJSON> data{};
    std::int64_t updatedAt = 0; ///< milliseconds since 1970-01-01 00:00:00 UTC
    bool deleted = false;

    friend bool operator==(const SyncItem&, const SyncItem&) = default;
};

/// The five keys, "data" left out when absent. Throws `EncodingError` where `toJson` of the
/// data does.
nlohmann::json toJson(const SyncItem& item);

/// "collection", "id" (texts), "updatedAt" (a whole number within 64 bits) and "deleted" (a
/// Boolean) required; "data" any value, null or missing read as absent; other keys ignored.
/// Throws `DecodingError` naming the key.
SyncItem syncItemFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::SyncItem> {
    std::size_t operator()(const ostrakel::SyncItem& item) const noexcept;
};
