// JSON literals of the sync tests as the values the sync logic works on.
#pragma once

#include "ostrakel/store/sync_item.hpp"
#include "ostrakel/util/any_json.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace ostrakel {

// Readable values in failure messages.
inline void PrintTo(const AnyJSON& value, std::ostream* out) {
    *out << toJson(value).dump();
}

inline void PrintTo(const SyncItem& item, std::ostream* out) {
    *out << toJson(item).dump();
}

} // namespace ostrakel

namespace ostrakel::tests {

inline AnyJSON js(std::string_view text) {
    return AnyJSON::fromJson(nlohmann::json::parse(text));
}

/// "" stands for an absent value.
inline std::optional<AnyJSON> opt(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return js(text);
}

inline SyncItem record(std::string collection, std::string id, std::optional<AnyJSON> data,
                       std::int64_t at = 5, bool deleted = false) {
    return SyncItem{std::move(collection), std::move(id), std::move(data), at, deleted};
}

/// The value nested `depth` objects deep under "k", with `leaf` innermost.
inline AnyJSON nested(std::size_t depth, AnyJSON leaf) {
    AnyJSON value = std::move(leaf);
    for (std::size_t i = 0; i < depth; ++i) {
        value = AnyJSON(AnyJSON::Object{{"k", std::move(value)}});
    }
    return value;
}

} // namespace ostrakel::tests
