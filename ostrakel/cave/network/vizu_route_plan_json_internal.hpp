// Strict reading of the route-plan records: a present key must hold its field's kind.
#pragma once

#include "ostrakel/util/json_record_internal.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrakel::detail {

/// A list of texts under a present key; anything else (null included) fails the record.
inline std::vector<std::string> requiredTextList(const RecordReader& r, std::string_view key) {
    return listOf<std::string>(r, key, r.required(key), [](const Json& e) {
        if (!e.is_string()) {
            throw DecodingError("not a text");
        }
        return e.get<std::string>();
    });
}

/// Replaces `field` only when `key` is present; a null or another kind fails the record, so a
/// damaged value never turns silently into the default.
template <class T> void strict(const RecordReader& r, std::string_view key, T& field) {
    if (!r.has(key)) {
        return;
    }
    if constexpr (std::is_same_v<T, double>) {
        field = r.requiredNumber(key);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        field = r.requiredInteger(key);
    } else if constexpr (std::is_same_v<T, bool>) {
        field = r.requiredFlag(key);
    } else if constexpr (std::is_same_v<T, std::string>) {
        field = r.requiredText(key);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        field = requiredTextList(r, key);
    } else {
        field = r.requiredRawEnum<T>(key);
    }
}

} // namespace ostrakel::detail
