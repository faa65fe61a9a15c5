// The user's defaults kept as one JSON file in the configuration folder.
#include "trevanor/state/defaults.hpp"

#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/base64url.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <system_error>

namespace trevanor {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// Bytes are an object so that they never read back as a text.
constexpr const char* bytesKey = "base64url";

const json* find(const json& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

} // namespace

fs::path Defaults::configFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "trevanor";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/") / ".config" / "trevanor";
}

Defaults::Defaults(fs::path folder)
    : file_(std::move(folder) / fileName), values_(std::make_unique<json>(json::object())) {
    try {
        if (const auto bytes = ostrakel::AtomicFile::read(file_, maxFileBytes)) {
            auto parsed = ostrakel::parseJson(*bytes, {32, maxFileBytes});
            if (parsed.is_object()) {
                *values_ = std::move(parsed);
            } else {
                damaged_ = true;
            }
        }
    } catch (const ostrakel::Error&) {
        damaged_ = true;
    }
}

Defaults::~Defaults() = default;

std::optional<bool> Defaults::boolValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const json* value = find(*values_, key);
    if (value && value->is_boolean()) {
        return value->get<bool>();
    }
    return std::nullopt;
}

std::optional<long long> Defaults::integerValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const json* value = find(*values_, key);
    if (value && value->is_number_integer()) {
        return value->get<long long>();
    }
    return std::nullopt;
}

std::optional<double> Defaults::doubleValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const json* value = find(*values_, key);
    if (value && value->is_number()) {
        return value->get<double>();
    }
    return std::nullopt;
}

std::optional<std::string> Defaults::textValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const json* value = find(*values_, key);
    if (value && value->is_string()) {
        return value->get<std::string>();
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> Defaults::textListValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const json* value = find(*values_, key);
    if (!value || !value->is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> list;
    for (const auto& element : *value) {
        if (!element.is_string()) {
            return std::nullopt;
        }
        list.push_back(element.get<std::string>());
    }
    return list;
}

std::optional<std::string> Defaults::bytesValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const json* value = find(*values_, key);
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const json* text = find(*value, bytesKey);
    if (!text || !text->is_string()) {
        return std::nullopt;
    }
    return ostrakel::Base64Url::decode(text->get<std::string>());
}

void Defaults::setBool(std::string_view key, bool value) {
    put(key, value);
}

void Defaults::setInteger(std::string_view key, long long value) {
    put(key, value);
}

void Defaults::setDouble(std::string_view key, double value) {
    if (std::isfinite(value)) {
        put(key, value);
    }
}

void Defaults::setText(std::string_view key, std::string value) {
    put(key, std::move(value));
}

void Defaults::setTextList(std::string_view key, std::vector<std::string> value) {
    put(key, std::move(value));
}

void Defaults::setBytes(std::string_view key, std::string value) {
    put(key, json{{bytesKey, ostrakel::Base64Url::encode(value)}});
}

void Defaults::remove(std::string_view key) {
    const std::lock_guard lock(mutex_);
    const auto it = values_->find(key);
    if (it != values_->end()) {
        values_->erase(it);
        write();
    }
}

void Defaults::put(std::string_view key, json value) {
    const std::lock_guard lock(mutex_);
    auto& slot = (*values_)[std::string(key)];
    // Same kind and same value: nothing to write (a double 1.0 is not the integer 1).
    if (slot.type() == value.type() && slot == value) {
        return;
    }
    slot = std::move(value);
    write();
}

void Defaults::write() {
    try {
        std::error_code ignored;
        fs::create_directories(file_.parent_path(), ignored);
        fs::permissions(file_.parent_path(), fs::perms::owner_all, ignored);
        if (damaged_) {
            fs::path aside = file_;
            aside += ".damaged";
            fs::rename(file_, aside, ignored);
            damaged_ = false;
        }
        ostrakel::AtomicFile::write(file_, values_->dump(2));
    } catch (const ostrakel::Error&) {
        // Kept in memory; the next change writes the whole file again.
    }
}

} // namespace trevanor
