// The replies of the account server as the client reads them, and the error text of a reply.
#include "ostrakel/sync/sync_replies.hpp"

#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/json_text_internal.hpp"
#include "ostrakel/util/sync_coding.hpp"

namespace ostrakel {

namespace {

// Turns reply bodies into typed values, or into an error text. Apart from shareLink and
// photoUsage, which hand the decoded JSON straight to a FromJson function, the typed readers
// decode the body, wrap the root in a RecordReader and read its members by key. A bad member
// throws, so a caller gets a whole reply or none. Nested records and list entries are read under
// withPath or listOf, which are given the place in the reply. The readers share no state; detail
// alone catches a parse error and falls back to the raw bytes.
constexpr std::size_t detailPrefixBytes = 200;

// Shared by pull and push, whose lists have the same shape. The index goes to withPath with the
// record and key, so a failure can be tied to its entry. An entry that throws ends the read, so no
// shortened list comes back.
std::vector<SyncItem> items(const detail::RecordReader& r, std::string_view key) {
    const auto& list = r.required(key);
    if (!list.is_array()) {
        // The type has to be checked by itself: nlohmann gives null a size of 0 and an object its
        // member count, so the size could not tell either from an array. The loop below relies on
        // fail not returning.
        r.fail(key, "not an array");
    }
    std::vector<SyncItem> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        out.push_back(
            detail::withPath(r.record(), key, i, [&] { return syncItemFromJson(list[i]); }));
    }
    return out;
}

// The empty text needs its own check, because the character loop would run zero times and accept
// it.
std::string token(const detail::RecordReader& r, std::string_view key) {
    std::string text = r.requiredText(key);
    if (text.empty()) {
        r.fail(key, "empty");
    }
    for (const char c : text) {
        // The range from '!' to '~' leaves out the space just below it and DEL just above it.
        // Bytes of 0x80 and up fail too: they are negative where char is signed and above '~'
        // where it is not. For example, "ab cd" is refused at the space.
        if (c < '!' || c > '~') {
            r.fail(key, "not a token");
        }
    }
    return text;
}

} // namespace

nlohmann::json toJson(const SyncFileInfo& info) {
    nlohmann::json json = nlohmann::json::object();
    json["cert_id"] = info.certId;
    json["file_type"] = info.fileType;
    json["size"] = info.size;
    json["original_name"] = info.originalName;
    // An unknown time leaves the key out instead of writing null, matching the optional read in
    // syncFileInfoFromJson.
    if (info.createdAt) {
        json["created_at"] = *info.createdAt;
    }
    return json;
}

SyncFileInfo syncFileInfoFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, "FileInfo");
    // The values are positional and must follow the field order of SyncFileInfo. Three of them are
    // texts, so swapping two would still compile. Braced initializers run left to right, so a
    // missing "cert_id" is met before the other keys.
    return SyncFileInfo{r.requiredText("cert_id"), r.requiredText("file_type"),
                        r.requiredInteger("size"), r.requiredText("original_name"),
                        r.optionalInteger("created_at")};
}

namespace SyncReplies {

std::string detail(std::string_view body) {
    // A body need not be JSON, so a parse error only leads on to the raw text. A JSON object
    // without a text "detail" takes the same path: {"error":1} comes back as those very
    // characters.
    try {
        const nlohmann::json json = SyncCoding::decode(body);
        if (json.is_object()) {
            const auto it = json.find("detail");
            if (it != json.end() && it->is_string()) {
                return it->get<std::string>();
            }
        }
    } catch (const JsonReadError&) {
    }
    // A shorter body is taken whole. The cut counts bytes, not characters: after 199 ASCII bytes,
    // a two-byte character loses its second half, the prefix is no longer valid UTF-8 and the
    // result is empty.
    const std::string_view prefix = body.substr(0, detailPrefixBytes);
    return ostrakel::detail::isValidUtf8(prefix) ? std::string(prefix) : std::string();
}

TokenResponse tokenResponse(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    // Before "::" the name detail means the namespace, although a function detail stands in
    // SyncReplies: lookup there skips functions.
    const detail::RecordReader r(json, "TokenResponse");
    TokenResponse reply;
    reply.accessToken = token(r, "access_token");
    reply.refreshToken = token(r, "refresh_token");
    reply.expiresIn = r.requiredInteger("expires_in");
    // The user is a single member, not a list entry, so withPath gets no index.
    reply.user = detail::withPath("TokenResponse", "user", std::nullopt, [&] {
        const detail::RecordReader u(r.required("user"), "UserInfo");
        return UserInfo{u.requiredText("email"), u.requiredText("name"),
                        u.optionalText("terms_version")};
    });
    return reply;
}

DeviceStart deviceStart(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, "DeviceStart");
    return DeviceStart{r.requiredText("device_code"), r.requiredText("user_code"),
                       r.requiredText("verification_url"), r.requiredInteger("expires_in")};
}

std::set<std::string> capabilities(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, "Capabilities");
    const auto& list = r.required("capabilities");
    if (!list.is_array()) {
        r.fail("capabilities", "not an array");
    }
    std::set<std::string> names;
    for (const auto& name : list) {
        if (!name.is_string()) {
            // One entry of the wrong kind refuses the whole reply instead of being skipped.
            r.fail("capabilities", "a name is not a text");
        }
        names.insert(name.get<std::string>());
    }
    return names;
}

PullResult pull(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, "PullReply");
    PullResult result;
    result.items = items(r, "items");
    result.serverTime = r.requiredInteger("server_time");
    return result;
}

PushResult push(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, "PushReply");
    PushResult result;
    result.accepted = r.requiredInteger("accepted");
    result.newer = items(r, "newer");
    result.serverTime = r.requiredInteger("server_time");
    return result;
}

std::optional<std::string> termsVersion(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, "TermsReply");
    return r.optionalText("terms_version");
}

PlanShareLink shareLink(std::string_view body) {
    return planShareLinkFromJson(SyncCoding::decode(body));
}

SharedPlan sharedPlan(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, "SharedPlan");
    std::optional<std::string> name = r.optionalText("name");
    PlanInput plan = detail::withPath("SharedPlan", "plan", std::nullopt, [&] {
        // The dates inside the plan are read in the sync form, so this argument must match how
        // shared plans are written.
        return planInputFromJson(r.required("plan"), DateCoding::sync);
    });
    return SharedPlan{std::move(name), std::move(plan)};
}

PhotoList photoList(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, "PhotoList");
    PhotoList list;
    list.items = detail::listOf<ServerPhoto>(r, "items", r.required("items"),
                                             [](const auto& e) { return serverPhotoFromJson(e); });
    list.usage.usedBytes = r.requiredInteger("usedBytes");
    list.usage.quotaBytes = r.requiredInteger("quotaBytes");
    list.usage.maxBytes = r.optionalInteger("maxBytes");
    // The count is taken from the list just read, not from a key of the reply, so this must come
    // after list.items is filled.
    list.usage.count = static_cast<std::int64_t>(list.items.size());
    return list;
}

PhotoUsage photoUsage(std::string_view body) {
    return photoUsageFromJson(SyncCoding::decode(body));
}

std::vector<SyncFileInfo> fileList(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    const detail::RecordReader r(json, "FileList");
    return detail::listOf<SyncFileInfo>(r, "items", r.required("items"),
                                        [](const auto& e) { return syncFileInfoFromJson(e); });
}

std::string createdId(std::string_view body) {
    const nlohmann::json json = SyncCoding::decode(body);
    return detail::RecordReader(json, "Created").requiredText("id");
}

} // namespace SyncReplies

} // namespace ostrakel
