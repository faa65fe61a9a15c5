// Strict reading and checked writing of the members of JSON records.
#pragma once

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::detail {

[[noreturn]] inline void failMember(std::string_view record, std::string_view member,
                                    std::string_view problem) {
    throw DecodingError(std::string(record) + "." + std::string(member) + ": " +
                        std::string(problem));
}

inline const nlohmann::json& requireObject(const nlohmann::json& json, std::string_view record) {
    if (!json.is_object()) {
        throw DecodingError(std::string(record) + ": not a JSON object");
    }
    return json;
}

/// The member's value, or nothing when it is missing or null.
inline const nlohmann::json* findMember(const nlohmann::json& object, std::string_view member) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

inline const nlohmann::json& requireMember(const nlohmann::json& object, std::string_view record,
                                           std::string_view member) {
    const auto* value = findMember(object, member);
    if (!value) {
        failMember(record, member, "missing");
    }
    return *value;
}

/// Numbers that do not fit a double (1e400) are refused: they could not be written back.
inline double numberValue(const nlohmann::json& value, std::string_view record,
                          std::string_view member) {
    if (!value.is_number()) {
        failMember(record, member, "not a number");
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        failMember(record, member, "not a finite number");
    }
    return number;
}

inline double requireNumber(const nlohmann::json& object, std::string_view record,
                            std::string_view member) {
    return numberValue(requireMember(object, record, member), record, member);
}

inline std::optional<double> optionalNumber(const nlohmann::json& object, std::string_view record,
                                            std::string_view member) {
    const auto* value = findMember(object, member);
    if (!value) {
        return std::nullopt;
    }
    return numberValue(*value, record, member);
}

inline bool boolValue(const nlohmann::json& value, std::string_view record,
                      std::string_view member) {
    if (!value.is_boolean()) {
        failMember(record, member, "not a boolean");
    }
    return value.get<bool>();
}

inline bool requireBool(const nlohmann::json& object, std::string_view record,
                        std::string_view member) {
    return boolValue(requireMember(object, record, member), record, member);
}

inline std::optional<bool> optionalBool(const nlohmann::json& object, std::string_view record,
                                        std::string_view member) {
    const auto* value = findMember(object, member);
    if (!value) {
        return std::nullopt;
    }
    return boolValue(*value, record, member);
}

inline const std::string& requireString(const nlohmann::json& object, std::string_view record,
                                        std::string_view member) {
    const auto& value = requireMember(object, record, member);
    if (!value.is_string()) {
        failMember(record, member, "not a text");
    }
    return value.get_ref<const std::string&>();
}

/// nlohmann would write a non-finite number as null, which readers then take for absent.
inline double finiteForWriting(double value, std::string_view record, std::string_view member) {
    if (!std::isfinite(value)) {
        throw EncodingError(std::string(record) + "." + std::string(member) +
                            ": not a finite number");
    }
    return value;
}

inline void putNumber(nlohmann::json& object, const char* member, double value,
                      std::string_view record) {
    object[member] = finiteForWriting(value, record, member);
}

inline void putOptionalNumber(nlohmann::json& object, const char* member,
                              const std::optional<double>& value, std::string_view record) {
    if (value) {
        putNumber(object, member, *value, record);
    }
}

} // namespace ostrakel::detail
