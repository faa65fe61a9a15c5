// Key-by-key reading and ordered writing of JSON records.
#include "ostrakel/util/json_record_internal.hpp"

#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <limits>

namespace ostrakel::detail {

std::optional<std::int64_t> jsonInteger(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(u);
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) {
            return std::nullopt;
        }
        return roundedInt64(d);
    }
    return std::nullopt;
}

void failDecoding(std::string_view record, std::string_view key, std::string_view problem) {
    std::string text{record};
    text += '.';
    text += key;
    text += ": ";
    text += problem;
    throw DecodingError(text);
}

namespace {

/// The member `key` holds, `v`, of the kind wanted; `DecodingError` otherwise.
double memberNumber(const RecordReader& r, std::string_view key, const Json& v) {
    if (!v.is_number()) {
        r.fail(key, "not a number");
    }
    return v.get<double>();
}

std::string memberText(const RecordReader& r, std::string_view key, const Json& v) {
    if (!v.is_string()) {
        r.fail(key, "not a text");
    }
    return v.get<std::string>();
}

bool memberFlag(const RecordReader& r, std::string_view key, const Json& v) {
    if (!v.is_boolean()) {
        r.fail(key, "not a boolean");
    }
    return v.get<bool>();
}

std::int64_t memberInteger(const RecordReader& r, std::string_view key, const Json& v) {
    if (auto value = jsonInteger(v)) {
        return *value;
    }
    r.fail(key, "not an integer");
}

} // namespace

RecordReader::RecordReader(const Json& value, std::string_view record)
    : object_(value), record_(record) {
    if (!value.is_object()) {
        throw DecodingError(std::string{record} + ": not an object");
    }
}

const Json* RecordReader::find(std::string_view key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

const Json* RecordReader::present(std::string_view key) const {
    const Json* v = find(key);
    return v == nullptr || v->is_null() ? nullptr : v;
}

std::optional<double> RecordReader::number(std::string_view key) const {
    const Json* v = present(key);
    if (v == nullptr || !v->is_number()) {
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<std::string> RecordReader::text(std::string_view key) const {
    const Json* v = present(key);
    if (v == nullptr || !v->is_string()) {
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::optional<bool> RecordReader::flag(std::string_view key) const {
    const Json* v = present(key);
    if (v == nullptr || !v->is_boolean()) {
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<std::int64_t> RecordReader::integer(std::string_view key) const {
    const Json* v = present(key);
    return v == nullptr ? std::nullopt : jsonInteger(*v);
}

// The optional readers look the key up once: a record of many members is read on every start.
std::optional<double> RecordReader::optionalNumber(std::string_view key) const {
    const Json* v = present(key);
    return v == nullptr ? std::nullopt : std::optional{memberNumber(*this, key, *v)};
}

std::optional<std::string> RecordReader::optionalText(std::string_view key) const {
    const Json* v = present(key);
    return v == nullptr ? std::nullopt : std::optional{memberText(*this, key, *v)};
}

std::optional<bool> RecordReader::optionalFlag(std::string_view key) const {
    const Json* v = present(key);
    return v == nullptr ? std::nullopt : std::optional{memberFlag(*this, key, *v)};
}

std::optional<std::int64_t> RecordReader::optionalInteger(std::string_view key) const {
    const Json* v = present(key);
    return v == nullptr ? std::nullopt : std::optional{memberInteger(*this, key, *v)};
}

const Json& RecordReader::required(std::string_view key) const {
    const Json* v = find(key);
    if (v == nullptr) {
        fail(key, "missing");
    }
    if (v->is_null()) {
        fail(key, "null");
    }
    return *v;
}

double RecordReader::requiredNumber(std::string_view key) const {
    return memberNumber(*this, key, required(key));
}

std::string RecordReader::requiredText(std::string_view key) const {
    return memberText(*this, key, required(key));
}

bool RecordReader::requiredFlag(std::string_view key) const {
    return memberFlag(*this, key, required(key));
}

std::int64_t RecordReader::requiredInteger(std::string_view key) const {
    return memberInteger(*this, key, required(key));
}

std::optional<std::vector<double>> tolerantNumberList(const RecordReader& reader,
                                                      std::string_view key) {
    const Json* v = reader.present(key);
    if (v == nullptr || !v->is_array()) {
        return std::nullopt;
    }
    std::vector<double> result;
    result.reserve(v->size());
    for (const auto& e : *v) {
        if (!e.is_number()) {
            return std::nullopt;
        }
        result.push_back(e.get<double>());
    }
    return result;
}

std::optional<std::vector<std::string>> tolerantTextList(const RecordReader& reader,
                                                         std::string_view key) {
    const Json* v = reader.present(key);
    if (v == nullptr || !v->is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> result;
    result.reserve(v->size());
    for (const auto& e : *v) {
        if (!e.is_string()) {
            return std::nullopt;
        }
        result.push_back(e.get<std::string>());
    }
    return result;
}

RecordWriter::RecordWriter(std::string_view record)
    : object_(OrderedJson::object()), record_(record) {}

void RecordWriter::number(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        throw EncodingError(std::string{record_} + '.' + std::string{key} +
                            ": not a finite number");
    }
    object_.emplace(std::string{key}, value);
}

void RecordWriter::integer(std::string_view key, std::int64_t value) {
    object_.emplace(std::string{key}, value);
}

void RecordWriter::text(std::string_view key, std::string_view value) {
    object_.emplace(std::string{key}, value);
}

void RecordWriter::flag(std::string_view key, bool value) {
    object_.emplace(std::string{key}, value);
}

void RecordWriter::numberList(std::string_view key, const std::vector<double>& values) {
    OrderedJson list = OrderedJson::array();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) {
            throw EncodingError(std::string{record_} + '.' + std::string{key} + '[' +
                                std::to_string(i) + "]: not a finite number");
        }
        list.push_back(values[i]);
    }
    object_.emplace(std::string{key}, std::move(list));
}

void RecordWriter::textList(std::string_view key, const std::vector<std::string>& values) {
    OrderedJson list = OrderedJson::array();
    for (const auto& v : values) {
        list.push_back(v);
    }
    object_.emplace(std::string{key}, std::move(list));
}

void RecordWriter::value(std::string_view key, OrderedJson value) {
    object_.emplace(std::string{key}, std::move(value));
}

} // namespace ostrakel::detail
