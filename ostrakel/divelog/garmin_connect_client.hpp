// Signs in to Garmin Connect, keeps and renews its tokens, and reads the dive activities.
#pragma once

#include "ostrakel/divelog/garmin_dive.hpp"
#include "ostrakel/divelog/garmin_tokens.hpp"
#include "ostrakel/util/http_client.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

class SecretStore;

/// Scheme and host of each Garmin service, without a trailing slash. Only "https", except
/// loopback hosts over "http" (the stand-in servers of tests).
struct GarminServices {
    std::string signOn;
    std::string token;
    std::string connectApi;
    /// Never called; named in the sign-in and the ticket exchange.
    std::string mobile;

    static GarminServices garmin();
};

/// One long-lived client. Calls block their thread until the reply is in: run them off the
/// main thread, one at a time. The state (`tokens`) may be read from any thread.
class GarminConnectClient {
public:
    struct LoginResult {
        enum class Kind { signedIn, mfaRequired };
        Kind kind;
        /// The display name, or the verification method.
        std::string value;

        friend bool operator==(const LoginResult&, const LoginResult&) = default;
    };

    /// The OAuth clients the ticket exchange tries, in order.
    static const std::vector<std::string>& clientIds();
    /// Headers of every token and Connect API request.
    static std::vector<std::pair<std::string, std::string>> nativeHeaders();

    struct Options {
        GarminServices services = GarminServices::garmin();
        /// The automated test build: every request fails as offline before it is sent.
        bool isolated = false;
        /// Seconds since 1970; the system clock when empty.
        std::function<double()> now{};
    };

    /// Reads the saved tokens of `store` (the secret store's item, else a plain file there);
    /// anything unreadable leaves the client signed out. Throws `Error` for a service address
    /// that is not https (or http on a loopback host).
    GarminConnectClient(std::filesystem::path store, std::shared_ptr<HttpClient> http,
                        std::shared_ptr<SecretStore> secrets, Options options);
    GarminConnectClient(std::filesystem::path store, std::shared_ptr<HttpClient> http,
                        std::shared_ptr<SecretStore> secrets);

    const std::filesystem::path& store() const { return store_; }
    std::optional<GarminTokens> tokens() const;
    bool isSignedIn() const;
    std::optional<std::string> displayName() const;

    /// Takes the tokens and saves them; after a storage failure (`SecretStoreError`) they stay
    /// in memory unsaved.
    void adopt(GarminTokens tokens);
    /// Forgets the tokens and deletes the saved record; never fails.
    void signOut();

    /// Without a code the password step, with one (even empty) the verification-code step.
    LoginResult login(const std::string& email, const std::string& password,
                      const std::optional<std::string>& mfaCode);
    std::string profileName();
    /// Up to `limit` dives in the service's order, read in pages of at most 100 entries.
    std::vector<GarminDive> fetchDives(int limit);
    /// The FIT file of an activity, taken out of a ZIP archive when the service sends one.
    std::string activityFIT(std::int64_t activityId);

    nlohmann::json get(const std::string& path, const std::map<std::string, std::string>& query);
    std::string getData(const std::string& path, const std::map<std::string, std::string>& query,
                        const std::string& accept, HttpExchange exchange = HttpExchange::call);

    /// The secret store item of a token record kept for `store`.
    static std::string secretKey(const std::filesystem::path& store);

    static constexpr std::size_t maxReplyBytes = 32u * 1024u * 1024u;

private:
    HttpReply send(HttpRequest request);
    void exchange(const std::string& ticket);
    HttpReply tokenRequest(const std::string& clientId,
                           const std::vector<std::pair<std::string, std::string>>& form);
    void refreshIfNeeded(bool force);
    void persist();
    void setTokens(std::optional<GarminTokens> tokens);

    std::filesystem::path store_;
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<SecretStore> secrets_;
    Options options_;

    mutable std::mutex mutex_;
    std::optional<GarminTokens> tokens_;
    std::optional<std::string> pendingMFAMethod_;
    /// Cookies by host, in memory only: the sign-on service ties its two steps together by them.
    std::map<std::string, std::map<std::string, std::string>> cookies_;
};

} // namespace ostrakel
