// Key-by-key reading and ordered writing of JSON records; included by record sources only.
#pragma once

#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrakel::detail {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// A JSON number that is a whole number within the 64-bit range (1 and 1.0 alike); nothing
/// for any other value.
std::optional<std::int64_t> jsonInteger(const Json& value);

/// "Record.key: problem" as every reading error of a record words it.
[[noreturn]] void failDecoding(std::string_view record, std::string_view key,
                               std::string_view problem);

/// Reads the members of one JSON object. Three modes per key:
/// - tolerant (`number`, `text`, ...): nothing when the key is missing, null or of another kind;
/// - optional (`optionalNumber`, ...): nothing when missing or null, `DecodingError` otherwise;
/// - required (`requiredNumber`, ...): `DecodingError` when missing, null or of another kind.
/// Errors name the record and the key. No member is copied.
class RecordReader {
public:
    /// Throws `DecodingError` naming `record` when `value` is not an object.
    RecordReader(const Json& value, std::string_view record);

    std::string_view record() const { return record_; }
    /// The member, null included; nullptr when the key is missing.
    const Json* find(std::string_view key) const;
    /// The member; nullptr when the key is missing or holds null.
    const Json* present(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }

    std::optional<double> number(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    std::optional<bool> flag(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    template <class E> std::optional<E> rawEnum(std::string_view key) const {
        const Json* v = present(key);
        if (v == nullptr || !v->is_string()) {
            return std::nullopt;
        }
        return fromRawValue<E>(v->get_ref<const std::string&>());
    }

    std::optional<double> optionalNumber(std::string_view key) const;
    std::optional<std::string> optionalText(std::string_view key) const;
    std::optional<bool> optionalFlag(std::string_view key) const;
    std::optional<std::int64_t> optionalInteger(std::string_view key) const;
    template <class E> std::optional<E> optionalRawEnum(std::string_view key) const {
        const Json* v = present(key);
        if (v == nullptr) {
            return std::nullopt;
        }
        return enumOf<E>(key, *v);
    }

    double requiredNumber(std::string_view key) const;
    std::string requiredText(std::string_view key) const;
    bool requiredFlag(std::string_view key) const;
    std::int64_t requiredInteger(std::string_view key) const;
    template <class E> E requiredRawEnum(std::string_view key) const {
        return enumOf<E>(key, required(key));
    }

    /// The member, which must be present and not null.
    const Json& required(std::string_view key) const;

    [[noreturn]] void fail(std::string_view key, std::string_view problem) const {
        failDecoding(record_, key, problem);
    }

private:
    template <class E> E enumOf(std::string_view key, const Json& v) const {
        if (!v.is_string()) {
            fail(key, "not a text");
        }
        const auto& raw = v.get_ref<const std::string&>();
        if (auto value = fromRawValue<E>(raw)) {
            return *value;
        }
        fail(key, "unknown value \"" + excerpt(raw) + "\"");
    }

    const Json& object_;
    std::string_view record_;
};

/// Runs `read` and, when it throws `DecodingError`, throws one whose text starts with the
/// path of the nested value ("Record.key" or "Record.key[i]") so the whole path is named.
template <class F>
auto withPath(std::string_view record, std::string_view key, std::optional<std::size_t> index,
              F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const DecodingError& e) {
        std::string where{record};
        where += '.';
        where += key;
        if (index) {
            where += '[' + std::to_string(*index) + ']';
        }
        throw DecodingError(where + ": " + e.what());
    }
}

/// The record `T` under `key` of `reader` (present and not null), read strictly.
template <class T> T requiredRecord(const RecordReader& reader, std::string_view key) {
    const Json& v = reader.required(key);
    return withPath(reader.record(), key, std::nullopt,
                    [&] { return fromJson(v, std::type_identity<T>{}); });
}

/// The record `T` under `key`; nothing when missing or null; a present value must read.
template <class T>
std::optional<T> optionalRecord(const RecordReader& reader, std::string_view key) {
    const Json* v = reader.present(key);
    if (v == nullptr) {
        return std::nullopt;
    }
    return withPath(reader.record(), key, std::nullopt,
                    [&] { return fromJson(*v, std::type_identity<T>{}); });
}

/// The record `T` under `key`; nothing when missing, null or unreadable.
template <class T>
std::optional<T> tolerantRecord(const RecordReader& reader, std::string_view key) {
    const Json* v = reader.present(key);
    if (v == nullptr) {
        return std::nullopt;
    }
    try {
        return fromJson(*v, std::type_identity<T>{});
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

/// A list whose every element is read by `readElement(element)`; any failing element fails the
/// list with its position in the path.
template <class T, class F>
std::vector<T> listOf(const RecordReader& reader, std::string_view key, const Json& value,
                      F&& readElement) {
    if (!value.is_array()) {
        reader.fail(key, "not a list");
    }
    std::vector<T> result;
    result.reserve(value.size());
    std::size_t i = 0;
    for (const auto& element : value) {
        result.push_back(withPath(reader.record(), key, i, [&] { return readElement(element); }));
        ++i;
    }
    return result;
}

/// A list of records `T` under `key`, read strictly; the key must be present and not null.
template <class T>
std::vector<T> requiredRecordList(const RecordReader& reader, std::string_view key) {
    return listOf<T>(reader, key, reader.required(key),
                     [](const Json& e) { return fromJson(e, std::type_identity<T>{}); });
}

/// A list of records `T` under `key`; nothing when missing or null; a present list must read.
template <class T>
std::optional<std::vector<T>> optionalRecordList(const RecordReader& reader, std::string_view key) {
    const Json* v = reader.present(key);
    if (v == nullptr) {
        return std::nullopt;
    }
    return listOf<T>(reader, key, *v,
                     [](const Json& e) { return fromJson(e, std::type_identity<T>{}); });
}

/// A list of records `T` under `key`, read as a whole; nothing when missing, null, not a list
/// or when any one element fails.
template <class T>
std::optional<std::vector<T>> tolerantRecordList(const RecordReader& reader, std::string_view key) {
    try {
        return optionalRecordList<T>(reader, key);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

/// A list of numbers (or texts) under `key`, read as a whole; nothing when missing, null, not a
/// list or when any element is of another kind.
std::optional<std::vector<double>> tolerantNumberList(const RecordReader& reader,
                                                      std::string_view key);
std::optional<std::vector<std::string>> tolerantTextList(const RecordReader& reader,
                                                         std::string_view key);

/// Builds one JSON object with its keys in the order written. Optional values are written only
/// when present; a number that is not finite throws `EncodingError` naming record and key, since
/// JSON has no form for it and a null would read back as a default.
class RecordWriter {
public:
    explicit RecordWriter(std::string_view record);

    void number(std::string_view key, double value);
    void number(std::string_view key, const std::optional<double>& value) {
        if (value) {
            number(key, *value);
        }
    }
    void integer(std::string_view key, std::int64_t value);
    void integer(std::string_view key, const std::optional<std::int64_t>& value) {
        if (value) {
            integer(key, *value);
        }
    }
    void text(std::string_view key, std::string_view value);
    void text(std::string_view key, const std::string& value) {
        text(key, std::string_view{value});
    }
    void text(std::string_view key, const std::optional<std::string>& value) {
        if (value) {
            text(key, *value);
        }
    }
    void flag(std::string_view key, bool value);
    template <class E> void rawEnum(std::string_view key, E value) { text(key, rawValue(value)); }
    template <class E> void rawEnum(std::string_view key, const std::optional<E>& value) {
        if (value) {
            rawEnum(key, *value);
        }
    }
    void numberList(std::string_view key, const std::vector<double>& values);
    void textList(std::string_view key, const std::vector<std::string>& values);
    void value(std::string_view key, OrderedJson value);

    /// The record `value` written by its own `toJson`.
    template <class T> void record(std::string_view key, const T& value) {
        this->value(key, toJson(value));
    }
    template <class T> void record(std::string_view key, const std::optional<T>& value) {
        if (value) {
            record(key, *value);
        }
    }
    template <class T> void recordList(std::string_view key, const std::vector<T>& values) {
        OrderedJson list = OrderedJson::array();
        list.get_ref<OrderedJson::array_t&>().reserve(values.size());
        for (const auto& v : values) {
            list.push_back(toJson(v));
        }
        value(key, std::move(list));
    }
    template <class T>
    void recordList(std::string_view key, const std::optional<std::vector<T>>& values) {
        if (values) {
            recordList(key, *values);
        }
    }

    OrderedJson take() && { return std::move(object_); }

private:
    OrderedJson object_;
    std::string_view record_;
};

} // namespace ostrakel::detail
