// The atlas contribution service client.
#include "ostrakel/community/atlas_api.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/community/atlas_media.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ostrakel {

namespace {

// Talks to the atlas service over a transport: each call builds a path, sends it and reads the
// reply into typed values. Ids are checked before they enter a path, so a bad one throws without a
// request being made. JSON calls go through a size check and then a status check, and a refused
// status becomes an exception carrying the service's code, checks and reasons. Uploads and media
// downloads differ, the first calling the transport directly and the second returning the raw
// body.
std::string contributionPath(std::string_view id, std::string_view tail = {}) {
    if (!AtlasApi::pathSafe(id)) {
        throw AtlasApiError("bad_id", 0);
    }
    return fmt::format("/v1/atlas/contributions/{}{}", id, tail);
}

// Lenient by design of its checks: a missing member or one that is not an array gives an empty
// list, and items that are not objects are skipped.
std::vector<AnyJSON::Object> objectsOf(const AnyJSON* value) {
    std::vector<AnyJSON::Object> out;
    const auto* list = value ? value->asArray() : nullptr;
    if (!list) {
        return out;
    }
    for (const auto& item : *list) {
        if (const auto* o = item.asObject()) {
            out.push_back(*o);
        }
    }
    return out;
}

const AnyJSON* member(const AnyJSON::Object& o, std::string_view key) {
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

} // namespace

AtlasApiError::AtlasApiError(std::string code, int status, std::vector<AtlasCheck> checks,
                             std::vector<std::string> reasons)
    : Error(fmt::format("atlas service refused: {} (status {})", code, status)),
      code_(std::move(code)), status_(status), checks_(std::move(checks)),
      reasons_(std::move(reasons)) {}

// Status 503 counts whatever code came with it, while the two codes count under any status.
bool AtlasApiError::notLaunched() const {
    return code_ == "contributions_not_launched" || code_ == "contributions_internal_only" ||
           status_ == 503;
}

bool AtlasApiError::authNeeded() const {
    return status_ == 401 || code_ == "not_signed_in";
}

bool AtlasApi::pathSafe(std::string_view id) {
    // The two dot names pass the character test below but would act as path steps in a URL, so
    // they are refused by name.
    if (id.empty() || id.size() > 128 || id == "." || id == "..") {
        return false;
    }
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '~' || c == '-';
    });
}

// Accepts only the statuses the caller lists, so another 2xx also throws. The body is parsed
// before the status is looked at, since a refusal takes its checks and reasons from it.
AnyJSON::Object AtlasApi::ok(const AtlasHttp& reply, std::initializer_list<int> accepted) {
    AnyJSON::Object body = reply.json();
    if (std::find(accepted.begin(), accepted.end(), reply.status) != accepted.end()) {
        return body;
    }
    throw AtlasApiError(reply.code(), reply.status, AtlasChecks::read(member(body, "checks")),
                        AtlasJ::strList(member(body, "reasons")));
}

AtlasHttp AtlasApi::send(std::string_view method, const std::string& path,
                         const std::optional<AnyJSON>& body, bool auth, std::size_t limit) {
    AtlasHttp reply = t_.call(method, path, body, auth);
    // Measured on the received body, before it is parsed; a reply of exactly the limit passes.
    if (reply.body.size() > limit) {
        throw AtlasApiError("reply_too_large", reply.status);
    }
    return reply;
}

AtlasStatus AtlasApi::status() {
    return AtlasStatus::from(ok(send("GET", "/v1/atlas/status", std::nullopt, false), {200}));
}

AtlasRemote AtlasApi::create(const AtlasContribution& contribution) {
    return AtlasRemote::from(
        ok(send("POST", "/v1/atlas/contributions", contribution.toJSON(), true), {200, 201}));
}

AtlasRemote AtlasApi::update(std::string_view id, const AtlasContribution& contribution) {
    return AtlasRemote::from(
        ok(send("PUT", contributionPath(id), contribution.toJSON(), true), {200}));
}

std::string AtlasApi::upload(std::string_view id, std::string_view bytes, std::string_view fileName,
                             std::string_view kind) {
    const std::string path = contributionPath(id, "/attachments");
    const auto stripped = AtlasMedia::stripMetadata(bytes);
    // When stripping fails, the original bytes are still typed, only to pick the error: an unknown
    // type gives attachment_type, a known one whose metadata could not be removed gives
    // attachment_metadata. Unstripped bytes are never sent.
    const auto type = stripped ? AtlasMedia::mime(*stripped) : AtlasMedia::mime(bytes);
    if (!type) {
        throw AtlasApiError("attachment_type", 415);
    }
    if (!stripped) {
        throw AtlasApiError("attachment_metadata", 415);
    }
    AtlasHttp reply = t_.upload(path, *stripped, fileName, *type, {{"kind", std::string(kind)}});
    // The upload does not pass through send, so the size limit is applied here again.
    if (reply.body.size() > maxJsonReplyBytes) {
        throw AtlasApiError("reply_too_large", reply.status);
    }
    const AnyJSON::Object body = ok(reply, {200, 201});
    // The new id is accepted at the top level or inside an "attachment" object, the top level
    // winning; a value that is not a string falls through to the next place.
    if (const auto* top = member(body, "id"); top && top->asString()) {
        return *top->asString();
    }
    if (const auto* attachment = member(body, "attachment")) {
        if (const auto* inner = attachment->find("id"); inner && inner->asString()) {
            return *inner->asString();
        }
    }
    throw AtlasApiError("bad_response", 200);
}

AtlasRemote AtlasApi::submit(std::string_view id) {
    return AtlasRemote::from(
        ok(send("POST", contributionPath(id, "/submit"), AnyJSON(AnyJSON::Object{}), true),
           {200, 201, 202}));
}

AtlasRemote AtlasApi::withdraw(std::string_view id) {
    return AtlasRemote::from(ok(
        send("POST", contributionPath(id, "/withdraw"), AnyJSON(AnyJSON::Object{}), true), {200}));
}

std::vector<AtlasRemote> AtlasApi::mine() {
    const auto body = ok(send("GET", "/v1/atlas/contributions/mine", std::nullopt, true), {200});
    std::vector<AtlasRemote> out;
    for (const auto& item : objectsOf(member(body, "items"))) {
        out.push_back(AtlasRemote::from(item));
    }
    return out;
}

void AtlasApi::complaint(std::string_view id, std::string_view reason) {
    // Cut by graphemes rather than bytes, so a long reason does not end in the middle of a
    // character.
    const AnyJSON body = AnyJSON::Object{{"reason", firstGraphemes(reason, maxComplaintChars)}};
    (void)ok(send("POST", contributionPath(id, "/complaints"), body, true), {200, 201, 202});
}

void AtlasApi::putPins(const std::vector<AtlasPin>& pins) {
    AnyJSON::Array list;
    list.reserve(pins.size());
    for (const auto& pin : pins) {
        list.push_back(pin.toWire());
    }
    (void)ok(
        send("PUT", "/v1/atlas/pins", AnyJSON(AnyJSON::Object{{"pins", std::move(list)}}), true),
        {200, 204});
}

std::vector<AnyJSON::Object> AtlasApi::alerts() {
    const auto body = ok(send("GET", "/v1/atlas/alerts", std::nullopt, true), {200});
    const AnyJSON* alerts = member(body, "alerts");
    // The "items" list is used only when "alerts" is absent; an "alerts" that is present but not
    // an array gives an empty result.
    return objectsOf(alerts ? alerts : member(body, "items"));
}

std::vector<AnyJSON::Object> AtlasApi::vizuContributions(std::string_view vizuId) {
    // This path is not built by contributionPath, so the id needs its own check.
    if (!pathSafe(vizuId)) {
        throw AtlasApiError("bad_id", 0);
    }
    const auto body = ok(
        send("GET", fmt::format("/v1/atlas/caves/{}/contributions", vizuId), std::nullopt, false),
        {200});
    return objectsOf(member(body, "items"));
}

std::string AtlasApi::media(std::string_view id, bool auth) {
    if (!pathSafe(id)) {
        throw AtlasApiError("bad_id", 0);
    }
    // Media gets its own size limit. On 200 the body is the file itself, so the status check below
    // receives a reply without it and does not parse it as JSON; on any other status the body is
    // passed along so that the error keeps the service's details.
    AtlasHttp reply =
        send("GET", fmt::format("/v1/atlas/media/{}", id), std::nullopt, auth, maxMediaReplyBytes);
    (void)ok(AtlasHttp(reply.status, reply.status == 200 ? std::string{} : reply.body), {200});
    // The check above worked on a separate reply object, so the body is still whole here and can
    // be moved out without a copy.
    return std::move(reply.body);
}

} // namespace ostrakel
