// Writing and strict reading of the guided planner's stored records; included by their sources.
#pragma once

#include "ostrakel/util/json_record_internal.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::detail {

/// nlohmann writes a non-finite number as null, which a reader takes for absent: refuse it.
inline double finiteOut(double value, std::string_view record, std::string_view key) {
    if (!std::isfinite(value)) {
        throw EncodingError(std::string(record) + "." + std::string(key) + ": not a finite number");
    }
    return value;
}

inline void putNumber(Json& object, std::string_view key, double value, std::string_view record) {
    object[std::string(key)] = finiteOut(value, record, key);
}

inline void putNumber(Json& object, std::string_view key, const std::optional<double>& value,
                      std::string_view record) {
    if (value) {
        putNumber(object, key, *value, record);
    }
}

inline Json nullable(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

inline Json nullable(const std::optional<double>& value, std::string_view record,
                     std::string_view key) {
    return value ? Json(finiteOut(*value, record, key)) : Json(nullptr);
}

/// A number that could not be written back (1e400 read as infinity) is refused too.
inline std::optional<double> finiteNumber(const RecordReader& reader, std::string_view key) {
    const auto value = reader.optionalNumber(key);
    if (value && !std::isfinite(*value)) {
        reader.fail(key, "not a finite number");
    }
    return value;
}

inline double requiredFinite(const RecordReader& reader, std::string_view key) {
    const double value = reader.requiredNumber(key);
    if (!std::isfinite(value)) {
        reader.fail(key, "not a finite number");
    }
    return value;
}

} // namespace ostrakel::detail
