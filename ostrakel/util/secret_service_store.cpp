// Secrets in the desktop's secret service, through libsecret.
#include "ostrakel/util/secret_store.hpp"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>

namespace ostrakel {

namespace {

const SecretSchema* schema() {
    static const SecretSchema value = {"org.trevanor.Secret",
                                       SECRET_SCHEMA_NONE,
                                       {
                                           {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       },
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
    return &value;
}

/// Frees a GError on every path out of a scope and words it without any secret.
class ErrorHolder {
public:
    ErrorHolder() = default;
    ~ErrorHolder() {
        if (error_ != nullptr) {
            g_error_free(error_);
        }
    }
    ErrorHolder(const ErrorHolder&) = delete;
    ErrorHolder& operator=(const ErrorHolder&) = delete;
    GError** out() { return &error_; }
    bool failed() const { return error_ != nullptr; }
    [[noreturn]] void raise(std::string_view what) const {
        std::string text = "secret service: ";
        text += what;
        if (error_ != nullptr && error_->message != nullptr) {
            text += ": ";
            text += error_->message;
        }
        throw SecretStoreError(text);
    }

private:
    GError* error_ = nullptr;
};

class SecretServiceStore final : public SecretStore {
public:
    std::optional<std::string> read(std::string_view key) override {
        const std::string k(key);
        ErrorHolder error;
        gchar* secret =
            secret_password_lookup_sync(schema(), nullptr, error.out(), "key", k.c_str(), nullptr);
        if (error.failed()) {
            error.raise("cannot read");
        }
        if (secret == nullptr) {
            return std::nullopt;
        }
        std::string value(secret);
        secret_password_free(secret);
        return value;
    }

    void write(std::string_view key, std::string_view secret) override {
        const std::string k(key);
        const std::string s(secret);
        const std::string label = "Trevanor: " + k;
        ErrorHolder error;
        const gboolean stored =
            secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                       s.c_str(), nullptr, error.out(), "key", k.c_str(), nullptr);
        if (error.failed() || !stored) {
            error.raise("cannot store");
        }
    }

    void remove(std::string_view key) override {
        const std::string k(key);
        ErrorHolder error;
        (void)secret_password_clear_sync(schema(), nullptr, error.out(), "key", k.c_str(), nullptr);
        if (error.failed()) {
            error.raise("cannot remove");
        }
    }
};

/// Asking for the service without a session bus would make GLib try to launch one.
bool sessionBusExists() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return false;
    }
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

} // namespace

namespace SecretStores {

std::shared_ptr<SecretStore> secretService() {
    if (!sessionBusExists()) {
        return nullptr;
    }
    ErrorHolder error;
    SecretService* service =
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out());
    if (error.failed() || service == nullptr) {
        return nullptr;
    }
    g_object_unref(service);
    return std::make_shared<SecretServiceStore>();
}

std::shared_ptr<SecretStore> forDesktop(const std::filesystem::path& fallbackFile) {
    if (auto service = secretService()) {
        return service;
    }
    return std::make_shared<FileSecretStore>(fallbackFile);
}

} // namespace SecretStores

} // namespace ostrakel
