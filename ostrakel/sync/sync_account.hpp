// The account server client's persistent state: server, user, tokens and what the last sync
// left behind.
#pragma once

#include "ostrakel/util/date.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ostrakel {

struct SyncAccount {
    /// Base address of the account server; empty when none is chosen.
    std::string server;
    std::optional<std::string> refreshToken{};
    std::optional<std::string> accessToken{};
    std::optional<Date> accessExpiresAt{};
    std::optional<std::string> email{};
    std::optional<std::string> name{};
    /// Version of the terms of use the user accepted on the server.
    std::optional<std::string> termsVersion{};
    /// Server time in milliseconds up to which changes have been pulled.
    std::int64_t lastServerTime = 0;
    /// Record key (collection, "/", identifier) to the record hash as last synced.
    std::map<std::string, std::string> hashes{};
    /// The highest record stamp (`SyncItem::updatedAt`) this device has sent or received: every
    /// push is stamped above it, so a change made on top of a version seen here outranks that
    /// version on the server whatever the two devices' clocks say.
    std::int64_t highestStamp = 0;
    bool syncOnLaunch = true;
    std::optional<Date> lastSyncAt{};
    /// The e-mail of the account signed in before the current one, kept through sign-outs.
    std::optional<std::string> previousEmail{};
    /// A different account signed in and the user has not yet said what becomes of the local
    /// records.
    bool pendingSwitchDecision = false;

    /// A refresh token is held (whatever its text) and a server is chosen.
    bool isSignedIn() const { return refreshToken.has_value() && !server.empty(); }

    friend bool operator==(const SyncAccount&, const SyncAccount&) = default;
};

/// The account file's form: the field names as keys, absent fields left out, dates as seconds
/// since 2001-01-01. The two tokens are never written: they belong in the secret store.
/// Throws `EncodingError` for a date that is not finite.
nlohmann::json accountFileJson(const SyncAccount& account);

/// Reads the account file's form. "server" (text), "lastServerTime" (whole number),
/// "hashes" (object of texts), "syncOnLaunch" and "pendingSwitchDecision" (Booleans) are
/// required; the other fields may be missing or null but fail the record when of another kind.
/// "highestStamp" (whole number) may be missing (0). Tokens written by an earlier build are read
/// too. Unknown keys are ignored. Throws
/// `DecodingError` naming the key.
SyncAccount syncAccountFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::SyncAccount> {
    std::size_t operator()(const ostrakel::SyncAccount& account) const noexcept;
};
