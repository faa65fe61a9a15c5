// Plan share links and problem reports of the account server client.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/sync/report_payload.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Creates and fetches shared plans and sends problem reports. `createShare` needs a signed-in
// client and calls `refreshIfNeeded` before it builds its request; the other two do neither. Share
// failures recognised here become a `PlanShareError`, whose kind tells a missing sign-in, an
// unknown link, an unreadable reply and an unusable plan apart.
constexpr std::size_t minShareIdChars = 6;
constexpr std::size_t maxShareIdChars = 16;

// Tests plain ASCII ranges, so the locale has no say. "aB3x9" is too short with 5 characters,
// "aB3x9Q" passes with 6, and "aB3-x9" fails on the hyphen.
bool isShareId(std::string_view id) {
    if (id.size() < minShareIdChars || id.size() > maxShareIdChars) {
        return false;
    }
    for (const char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

PlanShareLink SyncClient::createShare(const AnyJSON& record, const std::string& lang) {
    if (!signedIn()) {
        throw PlanShareError(PlanShareError::Kind::notSignedIn);
    }
    HttpReply reply;
    try {
        refreshIfNeeded();
        HttpRequest r = request("POST", "/v1/share", true);
        r.setHeader("Content-Type", "application/json");
        r.body = SyncCoding::encode(AnyJSON(AnyJSON::Object{{"lang", lang}, {"plan", record}}));
        reply = exchange(r);
    } catch (const SyncError& e) {
        // The sign-in can still be found missing after the check at the top. Translating this kind
        // gives callers one error for both moments; every other `SyncError` passes on unchanged.
        if (e.kind() == SyncError::Kind::notSignedIn) {
            throw PlanShareError(PlanShareError::Kind::notSignedIn);
        }
        throw;
    }
    if (reply.status == 200 || reply.status == 201) {
        try {
            return SyncReplies::shareLink(reply.body);
        } catch (const JsonReadError&) {
        } catch (const DecodingError&) {
        }
        // Reached only when the server reported success but its reply could not be read, so the
        // share may exist although the call fails.
        throw PlanShareError(PlanShareError::Kind::failed, "decoding");
    }
    throw PlanShareError::from(reply.status, detail(reply.body));
}

SharedPlan SyncClient::fetchShare(const std::string& id) {
    if (!isShareId(id)) {
        // A malformed id is reported like an unknown link, without asking the server.
        throw PlanShareError(PlanShareError::Kind::notFound);
    }
    // The check above leaves nothing to encode; the segment form keeps it so if it widens.
    const std::string path = "/v1/share/" + HttpUrl::pathSegment(id).value_or("");
    HttpReply reply = exchange(request("GET", path, false));
    if (reply.status != 200) {
        throw PlanShareError::from(reply.status, detail(reply.body));
    }
    try {
        SharedPlan shared = SyncReplies::sharedPlan(reply.body);
        // A reply that parses is not enough: the plan must also pass `isEditableDraft`. A plan
        // that fails it and both caught exception types end at the same `invalid` error below.
        if (isEditableDraft(shared.plan)) {
            return shared;
        }
    } catch (const Error&) {
    } catch (const nlohmann::json::exception&) {
    }
    throw PlanShareError(PlanShareError::Kind::invalid);
}

void SyncClient::reportProblem(const std::string& text, const std::string& expected,
                               const std::string& got, const std::string& platform,
                               const std::string& appVersion, const std::string& engineVersion,
                               const std::optional<AnyJSON>& payload) {
    const AnyJSON body = ReportPayload::reportBody(text, expected, got, platform, appVersion,
                                                   engineVersion, payload);
    // Nothing here checks for a sign-in first, unlike in `createShare`.
    HttpRequest r = request("POST", "/v1/report", false);
    r.setHeader("Content-Type", "application/json");
    r.body = SyncCoding::encode(body);
    (void)okBody(exchange(r));
}

} // namespace ostrakel
