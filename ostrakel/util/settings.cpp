// The user's defaults: small named settings kept between runs.
#include "ostrakel/util/settings.hpp"

namespace ostrakel {

template <class T> std::optional<T> MemorySettings::get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return std::nullopt;
}

void MemorySettings::put(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
}

std::optional<bool> MemorySettings::boolValue(std::string_view key) const {
    return get<bool>(key);
}
std::optional<long long> MemorySettings::integerValue(std::string_view key) const {
    return get<long long>(key);
}
std::optional<double> MemorySettings::doubleValue(std::string_view key) const {
    if (auto d = get<double>(key)) {
        return d;
    }
    if (auto i = get<long long>(key)) {
        return static_cast<double>(*i);
    }
    return std::nullopt;
}
std::optional<std::string> MemorySettings::textValue(std::string_view key) const {
    return get<std::string>(key);
}
std::optional<std::vector<std::string>> MemorySettings::textListValue(std::string_view key) const {
    return get<std::vector<std::string>>(key);
}
std::optional<std::string> MemorySettings::bytesValue(std::string_view key) const {
    if (auto b = get<Bytes>(key)) {
        return b->data;
    }
    return std::nullopt;
}

void MemorySettings::setBool(std::string_view key, bool value) {
    put(key, value);
}
void MemorySettings::setInteger(std::string_view key, long long value) {
    put(key, value);
}
void MemorySettings::setDouble(std::string_view key, double value) {
    put(key, value);
}
void MemorySettings::setText(std::string_view key, std::string value) {
    put(key, std::move(value));
}
void MemorySettings::setTextList(std::string_view key, std::vector<std::string> value) {
    put(key, std::move(value));
}
void MemorySettings::setBytes(std::string_view key, std::string value) {
    put(key, Bytes{std::move(value)});
}
void MemorySettings::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
}

} // namespace ostrakel
