// The user's defaults kept as one JSON file in the configuration folder.
#include "trevanor/state/defaults.hpp"

#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/base64url.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace trevanor {

namespace fs = std::filesystem;

namespace {

/// Bytes are an object so that they never read back as a text.
constexpr const char* bytesKey = "base64url";

const nlohmann::json* find(const nlohmann::json& values, std::string_view key) {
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
    : file_(std::move(folder) / fileName),
      values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    std::optional<std::string> bytes;
    try {
        bytes = ostrakel::AtomicFile::read(file_, maxFileBytes);
    } catch (const ostrakel::FileError& error) {
        Damage damage;
        std::error_code ignored;
        const auto type = fs::symlink_status(file_, ignored).type();
        if (type != fs::file_type::regular && type != fs::file_type::not_found) {
            damage.cause = Damage::Cause::notAFile;
            damage.type = type;
        } else {
            damage.cause = Damage::Cause::unreadable;
            damage.error = error.code() != 0 ? error.code() : EFBIG;
        }
        damage_ = damage;
        // A file too large or unreadable is moved aside whole, never written over.
        unmoved_ = damage.cause == Damage::Cause::unreadable && !moveDamagedAside();
        return;
    }
    if (!bytes) {
        return;
    }
    try {
        auto parsed = ostrakel::parseJson(*bytes, {32, maxFileBytes});
        if (parsed.is_object()) {
            *values_ = std::move(parsed);
            return;
        }
    } catch (const ostrakel::JsonReadError&) {
    }
    damage_ = Damage{};
    // Kept before anything may replace it: a second damage must not take the first away.
    if (!keepDamaged(*bytes)) {
        unkept_ = std::move(bytes);
    }
}

std::vector<std::pair<fs::file_time_type, fs::path>> Defaults::damagedCopies() const {
    const std::string prefix = std::string(fileName) + ".damaged";
    std::error_code error;
    std::vector<std::pair<fs::file_time_type, fs::path>> copies;
    for (const auto& entry : fs::directory_iterator(file_.parent_path(), error)) {
        if (entry.path().filename().string().starts_with(prefix) && entry.is_regular_file(error)) {
            copies.emplace_back(entry.last_write_time(error), entry.path());
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

fs::path Defaults::freshCopyName() const {
    const std::string stem = std::string(fileName) + ".damaged-" +
                             std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count());
    const fs::path folder = file_.parent_path();
    std::error_code error;
    fs::path copy = folder / stem;
    for (int n = 2; fs::exists(fs::symlink_status(copy, error)); ++n) {
        copy = folder / (stem + "-" + std::to_string(n));
    }
    return copy;
}

void Defaults::pruneCopies(const fs::path& newest) const {
    auto copies = damagedCopies();
    std::erase_if(copies, [&newest](const auto& copy) { return copy.second == newest; });
    std::error_code error;
    while (copies.size() + 1 > damagedCopiesKept) {
        fs::remove(copies.front().second, error);
        copies.erase(copies.begin());
    }
}

bool Defaults::keepDamaged(const std::string& bytes) {
    for (const auto& [time, path] : damagedCopies()) {
        try {
            if (ostrakel::AtomicFile::read(path, maxFileBytes) == bytes) {
                damage_->copy = path;
                return true;
            }
        } catch (const ostrakel::FileError&) {
        }
    }
    const fs::path copy = freshCopyName();
    try {
        ostrakel::AtomicFile::write(copy, bytes);
    } catch (const ostrakel::FileError& failure) {
        damage_->error = failure.code();
        return false;
    }
    damage_->copy = copy;
    damage_->error = 0;
    pruneCopies(copy);
    return true;
}

bool Defaults::moveDamagedAside() {
    const fs::path copy = freshCopyName();
    std::error_code error;
    fs::rename(file_, copy, error);
    if (error) {
        // Gone meanwhile: nothing left to keep.
        return fs::symlink_status(file_, error).type() == fs::file_type::not_found;
    }
    damage_->copy = copy;
    pruneCopies(copy);
    return true;
}

Defaults::~Defaults() = default;

std::optional<bool> Defaults::boolValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const nlohmann::json* value = find(*values_, key);
    if (value && value->is_boolean()) {
        return value->get<bool>();
    }
    return std::nullopt;
}

std::optional<long long> Defaults::integerValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const nlohmann::json* value = find(*values_, key);
    if (value && value->is_number_integer()) {
        return value->get<long long>();
    }
    return std::nullopt;
}

std::optional<double> Defaults::doubleValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const nlohmann::json* value = find(*values_, key);
    if (value && value->is_number()) {
        return value->get<double>();
    }
    return std::nullopt;
}

std::optional<std::string> Defaults::textValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const nlohmann::json* value = find(*values_, key);
    if (value && value->is_string()) {
        return value->get<std::string>();
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> Defaults::textListValue(std::string_view key) const {
    const std::lock_guard lock(mutex_);
    const nlohmann::json* value = find(*values_, key);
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
    const nlohmann::json* value = find(*values_, key);
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    const nlohmann::json* text = find(*value, bytesKey);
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
    put(key, nlohmann::json{{bytesKey, ostrakel::Base64Url::encode(value)}});
}

void Defaults::remove(std::string_view key) {
    const std::lock_guard lock(mutex_);
    const auto it = values_->find(key);
    if (it != values_->end()) {
        values_->erase(it);
        write();
    }
}

void Defaults::put(std::string_view key, nlohmann::json value) {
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
        if (unmoved_) {
            if (!moveDamagedAside()) {
                return;
            }
            unmoved_ = false;
        }
        if (unkept_) {
            if (!keepDamaged(*unkept_)) {
                return; // the damaged file stays until its content is kept elsewhere
            }
            unkept_.reset();
        }
        ostrakel::AtomicFile::write(file_, values_->dump(2));
    } catch (const ostrakel::Error&) {
        // Kept in memory; the next change writes the whole file again.
    }
}

} // namespace trevanor
