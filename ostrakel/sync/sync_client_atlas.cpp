// Raw community atlas calls and atlas submissions of the account server client.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/caveplan/vizu_atlas_submission.hpp"
#include "ostrakel/sync/community_replies.hpp"
#include "ostrakel/sync/sync_client_internal.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

// Sends atlas requests composed by the caller and creates, lists and withdraws the user's own
// submissions. The raw calls check the path, and atlasCall also the method, before anything is
// sent; they return the reply with its status unjudged. Creating and withdrawing pass the reply
// through okBody with the statuses they accept.
constexpr std::size_t minSubmissionIdChars = 6;
constexpr std::size_t maxSubmissionIdChars = 16;

void checkPath(std::string_view path) {
    if (!detail::isPlainRequestPath(path)) {
        throw SyncError::http(400, "bad_request");
    }
}

// The empty check is needed because all_of is true for an empty range. "DELETE" passes, while
// "get" and "GET /" do not.
bool isMethod(std::string_view method) {
    return !method.empty() &&
           std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Six to sixteen ASCII letters or digits: "abc12" is one too short, and "abc-123" fails on the
// hyphen.
bool isSubmissionId(std::string_view id) {
    return id.size() >= minSubmissionIdChars && id.size() <= maxSubmissionIdChars &&
           std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

} // namespace

HttpReply SyncClient::atlasCall(std::string_view method, std::string_view path,
                                const std::optional<AnyJSON>& body, bool auth) {
    // The method goes into the request line: only a plain token may.
    if (!isMethod(method)) {
        throw SyncError::http(400, "bad_request");
    }
    checkPath(path);
    std::optional<std::string> json;
    if (body) {
        // Encoding comes before the token renewal, so a body that cannot be encoded fails without
        // any traffic.
        json = SyncCoding::encode(*body);
    }
    if (auth) {
        refreshIfNeeded();
    }
    HttpRequest r = request(method, path, auth);
    if (json) {
        r.setHeader("Content-Type", "application/json");
        r.body = std::move(json);
    }
    return exchange(r);
}

HttpReply SyncClient::atlasUpload(std::string_view path, std::string_view data,
                                  std::string_view fileName, std::string_view mime,
                                  const std::map<std::string, std::string>& fields) {
    checkPath(path);
    return sendMultipart("POST", path, data, fileName, mime, fields);
}

std::string SyncClient::submitAtlas(const AnyJSON::Object& submission) {
    std::string body = SyncCoding::encode(AnyJSON(submission));
    return SyncReplies::createdId(
        okBody(sendJson("POST", "/v1/atlas/submissions", std::move(body)), {200, 201}));
}

std::vector<VizuAtlasSubmit::Submission> SyncClient::atlasMine() {
    return CommunityReplies::submissions(getBody("/v1/atlas/submissions/mine"));
}

void SyncClient::withdrawAtlas(const std::string& id) {
    if (!isSubmissionId(id)) {
        throw SyncError(SyncError::Kind::decoding);
    }
    refreshIfNeeded();
    // 404 counts as success, so withdrawing a submission that is already gone does not fail.
    const std::string path = "/v1/atlas/submissions/" + detail::pathSegment(id);
    (void)okBody(exchange(request("DELETE", path, true)), {200, 204, 404});
}

} // namespace ostrakel
