// The OAuth tokens of a signed-in Garmin Connect account.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// Secret: never logged, kept only in the secret store.
struct GarminTokens {
    std::string accessToken;
    std::optional<std::string> refreshToken{};
    std::string clientId;
    std::optional<std::string> displayName{};

    /// The "exp" of the access token's payload, seconds since 1970; nothing when the token does
    /// not read. The signature is not examined: this only decides when to renew.
    std::optional<double> expiresAt() const;

    /// Reads the token file another Garmin tool keeps ("di_token", "di_refresh_token",
    /// "di_client_id"); nothing when it is not a regular file of at most `maxStoreFileBytes`,
    /// does not read or lacks a key it needs. Never throws.
    static std::optional<GarminTokens> fromGarminconnectStore(const std::filesystem::path& file);

    static constexpr std::uintmax_t maxStoreFileBytes = 256u * 1024u;

    friend bool operator==(const GarminTokens&, const GarminTokens&) = default;
};

/// Keys are the field names; the optional ones only when present.
nlohmann::json toJson(const GarminTokens& tokens);
/// Throws `DecodingError` when "accessToken" or "clientId" is missing or a value has the wrong
/// kind.
GarminTokens garminTokensFromJson(const nlohmann::json& json);

} // namespace ostrakel
