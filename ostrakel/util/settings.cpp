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

bool switchOn(const Settings& settings, std::string_view key) {
    if (const auto flag = settings.boolValue(key)) {
        return *flag;
    }
    if (const auto number = settings.integerValue(key)) {
        return *number != 0;
    }
    if (const auto number = settings.doubleValue(key)) {
        return *number != 0;
    }
    if (const auto text = settings.textValue(key)) {
        std::size_t i = text->find_first_not_of(" \t\n\r");
        if (i != std::string::npos && (text->at(i) == '+' || text->at(i) == '-')) {
            ++i;
        }
        while (i < text->size() && text->at(i) == '0') {
            ++i;
        }
        if (i >= text->size()) {
            return false;
        }
        const char c = text->at(i);
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    // A list or bytes under a switch key: present, so not "absent", and no Boolean.
    return !settings.textListValue(key) && !settings.bytesValue(key);
}

} // namespace ostrakel
