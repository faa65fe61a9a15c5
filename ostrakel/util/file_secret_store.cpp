// Secrets in one private JSON file, for desktops without a secret service.
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <nlohmann/json.hpp>

#include <system_error>

namespace ostrakel {

namespace {

/// With `forWriting`, a file whose content is not a secrets object is started afresh: its
/// secrets are lost already, and keeping it would refuse every new one.
nlohmann::json load(const std::filesystem::path& file, bool forWriting) {
    std::optional<std::string> bytes;
    try {
        bytes = AtomicFile::read(file, FileSecretStore::maxFileBytes);
    } catch (const FileError& e) {
        throw SecretStoreError(e.what());
    }
    if (!bytes) {
        return nlohmann::json::object();
    }
    nlohmann::json json;
    try {
        json = parseJson(*bytes, JsonLimits{4, FileSecretStore::maxFileBytes});
    } catch (const JsonReadError&) {
        json = nullptr;
    }
    if (!json.is_object()) {
        if (forWriting) {
            return nlohmann::json::object();
        }
        throw SecretStoreError(file.string() + ": not a secrets file");
    }
    return json;
}

void save(const std::filesystem::path& file, const nlohmann::json& json) {
    try {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        AtomicFile::write(file, json.dump());
    } catch (const FileError& e) {
        throw SecretStoreError(e.what());
    } catch (const nlohmann::json::exception&) {
        throw SecretStoreError(file.string() + ": a secret is not valid UTF-8");
    }
}

} // namespace

std::optional<std::string> FileSecretStore::read(std::string_view key) {
    const std::lock_guard lock(mutex_);
    const nlohmann::json json = load(file_, false);
    const auto it = json.find(std::string(key));
    if (it == json.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

void FileSecretStore::write(std::string_view key, std::string_view secret) {
    const std::lock_guard lock(mutex_);
    nlohmann::json json = load(file_, true);
    json[std::string(key)] = std::string(secret);
    save(file_, json);
}

void FileSecretStore::remove(std::string_view key) {
    const std::lock_guard lock(mutex_);
    nlohmann::json json = load(file_, true);
    if (json.erase(std::string(key)) == 0) {
        return;
    }
    save(file_, json);
}

} // namespace ostrakel
