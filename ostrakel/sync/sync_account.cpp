// The account server client's persistent state: server, user, tokens and what the last sync
// left behind.
#include "ostrakel/sync/sync_account.hpp"

#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

namespace {

// Treats a missing key and a null alike as no date. A present value that does not decode is a
// failure of the record, not an absent date, and it is raised with the record and key as its path.
std::optional<Date> optionalDate(const detail::RecordReader& r, std::string_view key) {
    const auto* value = r.present(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return detail::withPath(r.record(), key, std::nullopt,
                            [&] { return decodeDate(*value, DateCoding::store); });
}

// Lets hashOptional take a Date by hashing its seconds count.
struct DateHash {
    std::size_t operator()(const Date& date) const noexcept {
        return hashDouble(date.secondsSince2001);
    }
};

} // namespace

nlohmann::json accountFileJson(const SyncAccount& account) {
    nlohmann::json json = nlohmann::json::object();
    json["server"] = account.server;
    // Absent fields leave their key out instead of writing null; syncAccountFromJson reads both as
    // nothing.
    if (account.accessExpiresAt) {
        json["accessExpiresAt"] = encodeDate(*account.accessExpiresAt, DateCoding::store);
    }
    if (account.email) {
        json["email"] = *account.email;
    }
    if (account.name) {
        json["name"] = *account.name;
    }
    if (account.termsVersion) {
        json["termsVersion"] = *account.termsVersion;
    }
    // Written without a condition: the reader requires lastServerTime and hashes, and a file
    // lacking either would fail as a whole.
    json["lastServerTime"] = account.lastServerTime;
    json["hashes"] = account.hashes;
    json["highestStamp"] = account.highestStamp;
    json["syncOnLaunch"] = account.syncOnLaunch;
    if (account.lastSyncAt) {
        json["lastSyncAt"] = encodeDate(*account.lastSyncAt, DateCoding::store);
    }
    if (account.previousEmail) {
        json["previousEmail"] = *account.previousEmail;
    }
    json["pendingSwitchDecision"] = account.pendingSwitchDecision;
    return json;
}

// Fields are read in turn and the first bad one throws, so a caller gets either a complete account
// or none.
SyncAccount syncAccountFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, "SyncAccount");
    SyncAccount account;
    account.server = r.requiredText("server");
    // accountFileJson never writes the two tokens, yet they are read here so that SyncClient's
    // constructor can notice them in a file and move them to the secret store.
    account.refreshToken = r.optionalText("refreshToken");
    account.accessToken = r.optionalText("accessToken");
    account.accessExpiresAt = optionalDate(r, "accessExpiresAt");
    account.email = r.optionalText("email");
    account.name = r.optionalText("name");
    account.termsVersion = r.optionalText("termsVersion");
    account.lastServerTime = r.requiredInteger("lastServerTime");
    const auto& hashes = r.required("hashes");
    if (!hashes.is_object()) {
        r.fail("hashes", "not an object");
    }
    // One value that is not a text fails the whole record; no entry is skipped, since a lost hash
    // would go unnoticed.
    for (const auto& [key, value] : hashes.items()) {
        if (!value.is_string()) {
            r.fail("hashes", "a hash is not a text");
        }
        account.hashes.emplace(key, value.get<std::string>());
    }
    // A file without this key starts at 0, the same value as a fresh account.
    account.highestStamp = r.optionalInteger("highestStamp").value_or(0);
    account.syncOnLaunch = r.requiredFlag("syncOnLaunch");
    account.lastSyncAt = optionalDate(r, "lastSyncAt");
    account.previousEmail = r.optionalText("previousEmail");
    account.pendingSwitchDecision = r.requiredFlag("pendingSwitchDecision");
    return account;
}

} // namespace ostrakel

// Mixes in every field that the defaulted operator== compares, the tokens included. A field added
// to SyncAccount belongs here too, or accounts differing only in it will share a hash.
std::size_t
std::hash<ostrakel::SyncAccount>::operator()(const ostrakel::SyncAccount& account) const noexcept {
    using namespace ostrakel;
    std::size_t seed = 0;
    hashCombine(seed, std::hash<std::string>{}(account.server));
    hashOptional(seed, account.refreshToken);
    hashOptional(seed, account.accessToken);
    hashOptional(seed, account.accessExpiresAt, DateHash{});
    hashOptional(seed, account.email);
    hashOptional(seed, account.name);
    hashOptional(seed, account.termsVersion);
    hashCombine(seed, std::hash<std::int64_t>{}(account.lastServerTime));
    // std::map iterates in key order, so equal maps feed the seed the same sequence however they
    // were filled.
    for (const auto& [key, value] : account.hashes) {
        hashCombine(seed, std::hash<std::string>{}(key));
        hashCombine(seed, std::hash<std::string>{}(value));
    }
    hashCombine(seed, std::hash<std::int64_t>{}(account.highestStamp));
    hashCombine(seed, account.syncOnLaunch ? 1u : 0u);
    hashOptional(seed, account.lastSyncAt, DateHash{});
    hashOptional(seed, account.previousEmail);
    hashCombine(seed, account.pendingSwitchDecision ? 1u : 0u);
    return seed;
}
