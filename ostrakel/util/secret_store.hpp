// Where secrets such as sign-in tokens are kept: the desktop's secret service, else a private
// file.
#pragma once

#include "ostrakel/util/error.hpp"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// The secret store could not be read or written. `what()` never holds a secret.
class SecretStoreError : public Error {
public:
    using Error::Error;
};

/// Secrets by key. Implementations are safe to call from several threads at once.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    /// The secret under `key`; nothing when there is none. Throws `SecretStoreError` when the
    /// store cannot be read (which is not the same as the secret being absent).
    virtual std::optional<std::string> read(std::string_view key) = 0;
    /// Stores `secret` under `key`, replacing what was there. Throws `SecretStoreError`.
    virtual void write(std::string_view key, std::string_view secret) = 0;
    /// Removes the secret under `key`; nothing happens when there is none. Throws
    /// `SecretStoreError`.
    virtual void remove(std::string_view key) = 0;
};

/// Secrets in one JSON file (an object of texts by key), for desktops without a secret
/// service. The file is written whole and atomically and created with mode 0600, never widened.
class FileSecretStore final : public SecretStore {
public:
    /// Files larger than this are refused as damaged.
    static constexpr std::uintmax_t maxFileBytes = 1024u * 1024u;

    explicit FileSecretStore(std::filesystem::path file) : file_(std::move(file)) {}

    std::optional<std::string> read(std::string_view key) override;
    void write(std::string_view key, std::string_view secret) override;
    void remove(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

namespace SecretStores {

/// The desktop's secret service (through libsecret) when one answers on the session bus;
/// otherwise a `FileSecretStore` over `fallbackFile`.
std::shared_ptr<SecretStore> forDesktop(const std::filesystem::path& fallbackFile);

/// The secret service alone; nothing when none answers on the session bus.
std::shared_ptr<SecretStore> secretService();

} // namespace SecretStores

} // namespace ostrakel
