// Shared helpers of the cave record tests: JSON round trips and key lists.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel::testing {

/// The keys of a written object in the order written.
inline std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

/// Writes `value`, takes the text through the ordinary parser and reads it back.
template <class T> T roundTrip(const T& value) {
    const auto text = toJson(value).dump();
    return fromJson(nlohmann::json::parse(text), std::type_identity<T>{});
}

template <class T> T read(const char* text) {
    return fromJson(nlohmann::json::parse(text), std::type_identity<T>{});
}

} // namespace ostrakel::testing
