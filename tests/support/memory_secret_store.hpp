// Secrets held in memory for tests, with switches that make the store fail.
#pragma once

#include "ostrakel/util/secret_store.hpp"

#include <atomic>
#include <map>
#include <mutex>

namespace ostrakel::tests {

class MemorySecretStore final : public SecretStore {
public:
    std::optional<std::string> read(std::string_view key) override {
        if (failReads) {
            throw SecretStoreError("secret store locked");
        }
        const std::lock_guard guard(mutex_);
        const auto it = secrets_.find(std::string(key));
        return it == secrets_.end() ? std::nullopt : std::optional(it->second);
    }
    void write(std::string_view key, std::string_view secret) override {
        if (failWrites) {
            throw SecretStoreError("secret store locked");
        }
        const std::lock_guard guard(mutex_);
        secrets_[std::string(key)] = std::string(secret);
        ++writes;
    }
    void remove(std::string_view key) override {
        if (failWrites) {
            throw SecretStoreError("secret store locked");
        }
        const std::lock_guard guard(mutex_);
        secrets_.erase(std::string(key));
    }

    /// Every secret held, by key.
    std::map<std::string, std::string> all() const {
        const std::lock_guard guard(mutex_);
        return secrets_;
    }

    std::atomic<bool> failReads{false};
    std::atomic<bool> failWrites{false};
    std::atomic<int> writes{0};

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> secrets_;
};

} // namespace ostrakel::tests
