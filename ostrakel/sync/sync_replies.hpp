// The replies of the account server as the client reads them, and the error text of a reply.
#pragma once

#include "ostrakel/docs/plan_share_link.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/sync_item.hpp"
#include "ostrakel/sync/server_photo.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// The user part of a token reply.
struct UserInfo {
    std::string email;
    std::string name;
    std::optional<std::string> termsVersion{};

    friend bool operator==(const UserInfo&, const UserInfo&) = default;
};

/// The reply to sign-in, registration, a confirmed device code and a token refresh.
struct TokenResponse {
    std::string accessToken;
    std::string refreshToken;
    std::int64_t expiresIn = 0; ///< seconds the access token lives
    UserInfo user;

    friend bool operator==(const TokenResponse&, const TokenResponse&) = default;
};

/// The start of a sign-in with a code that the user confirms in a browser.
struct DeviceStart {
    std::string deviceCode;
    std::string userCode;
    std::string verificationURL;
    std::int64_t expiresIn = 0; ///< seconds until both codes expire

    friend bool operator==(const DeviceStart&, const DeviceStart&) = default;
};

struct PullResult {
    std::vector<SyncItem> items;
    std::int64_t serverTime = 0;

    friend bool operator==(const PullResult&, const PullResult&) = default;
};

struct PushResult {
    std::int64_t accepted = 0;
    std::vector<SyncItem> newer;
    std::int64_t serverTime = 0;

    friend bool operator==(const PushResult&, const PushResult&) = default;
};

/// One stored certificate file as the server lists it.
struct SyncFileInfo {
    std::string certId;
    std::string fileType;
    std::int64_t size = 0; ///< bytes
    std::string originalName;
    std::optional<std::int64_t> createdAt{}; ///< milliseconds since 1970

    friend bool operator==(const SyncFileInfo&, const SyncFileInfo&) = default;
};

/// "cert_id", "file_type", "size", "original_name" and "created_at" when present.
nlohmann::json toJson(const SyncFileInfo& info);
/// The first four keys required, "created_at" optional; other keys ignored. Throws
/// `DecodingError`.
SyncFileInfo syncFileInfoFromJson(const nlohmann::json& json);

/// The server's photos and the account's storage use.
struct PhotoList {
    std::vector<ServerPhoto> items;
    PhotoUsage usage;

    friend bool operator==(const PhotoList&, const PhotoList&) = default;
};

/// A plan fetched by its share identifier.
struct SharedPlan {
    std::optional<std::string> name;
    PlanInput plan;
};

/// Readers of reply bodies. Each reads the body with the bounds of `parseJson` and throws
/// `JsonReadError` for text that is not such JSON, `DecodingError` for a reply that lacks a
/// required key or holds a value of the wrong kind; unknown keys are ignored.
namespace SyncReplies {

/// The error text of a reply: its "detail" when the body is a JSON object whose "detail" is a
/// string, else its first 200 bytes as UTF-8 text, else (those bytes are not valid UTF-8, a
/// character cut at byte 200 included) the empty text. Never throws but for lack of memory.
std::string detail(std::string_view body);

/// Also refuses tokens that are empty or hold anything but visible ASCII characters: they go
/// into a request header, where a line break would forge another header.
TokenResponse tokenResponse(std::string_view body);
DeviceStart deviceStart(std::string_view body);
/// Duplicates collapse.
std::set<std::string> capabilities(std::string_view body);
PullResult pull(std::string_view body);
PushResult push(std::string_view body);
/// The reply to accepting the terms: its optional "terms_version".
std::optional<std::string> termsVersion(std::string_view body);
PlanShareLink shareLink(std::string_view body);
/// "name" a text, missing or null; "plan" a plan record of either style, its dates in the
/// sync form.
SharedPlan sharedPlan(std::string_view body);
/// "items" (photos, read strictly), "usedBytes", "quotaBytes" and an optional "maxBytes"; the
/// usage counts the items.
PhotoList photoList(std::string_view body);
PhotoUsage photoUsage(std::string_view body);
/// "items": the certificate files in the server's order; one bad entry fails the whole list.
std::vector<SyncFileInfo> fileList(std::string_view body);
/// The "id" text of a reply to a call that made something on the server.
std::string createdId(std::string_view body);

} // namespace SyncReplies

} // namespace ostrakel
