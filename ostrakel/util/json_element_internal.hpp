// Strict integers, lists and nested records in JSON records, with errors naming the path.
#pragma once

#include "ostrakel/util/json_members_internal.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel::detail {

/// An integer written as such, or as a number without fraction (3.0), that fits 64 bits.
inline std::optional<std::int64_t> exactInteger(const nlohmann::json& value) {
    return jsonInteger(value);
}

inline std::int64_t integerValue(const nlohmann::json& value, std::string_view record,
                                 std::string_view member) {
    const auto number = exactInteger(value);
    if (!number) {
        failMember(record, member, "not an integer");
    }
    return *number;
}

inline std::int64_t requireInteger(const nlohmann::json& object, std::string_view record,
                                   std::string_view member) {
    return integerValue(requireMember(object, record, member), record, member);
}

inline std::optional<std::int64_t>
optionalInteger(const nlohmann::json& object, std::string_view record, std::string_view member) {
    const auto* value = findMember(object, member);
    if (!value) {
        return std::nullopt;
    }
    return integerValue(*value, record, member);
}

inline std::optional<std::string> optionalString(const nlohmann::json& object,
                                                 std::string_view record, std::string_view member) {
    const auto* value = findMember(object, member);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        failMember(record, member, "not a text");
    }
    return value->get<std::string>();
}

inline const nlohmann::json& arrayValue(const nlohmann::json& value, std::string_view record,
                                        std::string_view member) {
    if (!value.is_array()) {
        failMember(record, member, "not a list");
    }
    return value;
}

/// Reads a nested record with `read`, prefixing its error with this record's member.
template <class Read>
auto nestedValue(const nlohmann::json& value, std::string_view record, std::string_view member,
                 Read&& read) -> decltype(read(value)) {
    try {
        return read(value);
    } catch (const DecodingError& e) {
        failMember(record, member, e.what());
    }
}

/// Reads every element of the list `value` with `read`; an element's error names its index.
template <class Read>
auto listValue(const nlohmann::json& value, std::string_view record, std::string_view member,
               Read&& read) {
    using Element = decltype(read(value));
    arrayValue(value, record, member);
    std::vector<Element> elements;
    elements.reserve(value.size());
    std::size_t index = 0;
    for (const auto& element : value) {
        try {
            elements.push_back(read(element));
        } catch (const DecodingError& e) {
            failMember(record, std::string(member) + "[" + std::to_string(index) + "]", e.what());
        }
        ++index;
    }
    return elements;
}

template <class Read>
auto requireList(const nlohmann::json& object, std::string_view record, std::string_view member,
                 Read&& read) {
    return listValue(requireMember(object, record, member), record, member,
                     std::forward<Read>(read));
}

inline double listNumber(const nlohmann::json& element) {
    if (!element.is_number()) {
        throw DecodingError("not a number");
    }
    const double number = element.get<double>();
    if (!std::isfinite(number)) {
        throw DecodingError("not a finite number");
    }
    return number;
}

inline std::string listText(const nlohmann::json& element) {
    if (!element.is_string()) {
        throw DecodingError("not a text");
    }
    return element.get<std::string>();
}

inline std::vector<double> requireNumberList(const nlohmann::json& object, std::string_view record,
                                             std::string_view member) {
    return requireList(object, record, member, listNumber);
}

inline std::optional<std::vector<double>>
optionalNumberList(const nlohmann::json& object, std::string_view record, std::string_view member) {
    const auto* value = findMember(object, member);
    if (!value) {
        return std::nullopt;
    }
    return listValue(*value, record, member, listNumber);
}

/// Writes a nested record with `write`, prefixing its error with this record's member.
template <class Write, class Value>
nlohmann::json nestedJson(const Value& value, std::string_view record, std::string_view member,
                          Write&& write) {
    try {
        return write(value);
    } catch (const EncodingError& e) {
        throw EncodingError(std::string(record) + "." + std::string(member) + ": " + e.what());
    }
}

/// Writes every element with `write`; an element's error names its index.
template <class Write, class Element>
nlohmann::json listJson(const std::vector<Element>& elements, std::string_view record,
                        std::string_view member, Write&& write) {
    nlohmann::json list = nlohmann::json::array();
    std::size_t index = 0;
    for (const auto& element : elements) {
        try {
            list.push_back(write(element));
        } catch (const EncodingError& e) {
            throw EncodingError(std::string(record) + "." + std::string(member) + "[" +
                                std::to_string(index) + "]: " + e.what());
        }
        ++index;
    }
    return list;
}

inline nlohmann::json numberListJson(std::span<const double> numbers, std::string_view record,
                                     std::string_view member) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        if (!std::isfinite(numbers[index])) {
            throw EncodingError(std::string(record) + "." + std::string(member) + "[" +
                                std::to_string(index) + "]: not a finite number");
        }
        list.push_back(numbers[index]);
    }
    return list;
}

} // namespace ostrakel::detail
