// Community caves, cave cards and the photo reading service of the account server client.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/caveplan/vizu_card_facts.hpp"
#include "ostrakel/sync/community_replies.hpp"
#include "ostrakel/sync/search_query.hpp"
#include "ostrakel/sync/sync_client_internal.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ostrakel {

namespace {

// Searches, shares, reports and edits community caves and cave cards, and passes photos to the
// reading service. Searches are first turned into a query string by SearchQuery, and replies are
// turned into values by CommunityReplies or SyncReplies. Looking up cards and the photo status is
// done without a token, while withdrawing a cave and reading a photo renew it first. Ids and
// queries that cannot be right raise the same kind of HTTP error as a server refusal, so callers
// handle both alike.
constexpr std::size_t minCaveIdChars = 4;
constexpr std::size_t maxCaveIdChars = 32;
constexpr std::size_t minCardIdChars = 6;
constexpr std::size_t maxCardIdChars = 16;

bool isAsciiAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Four to 32 characters, with underscore and hyphen allowed: "ab_1" passes and "ab1" is too short.
bool isCaveId(std::string_view id) {
    return id.size() >= minCaveIdChars && id.size() <= maxCaveIdChars &&
           std::all_of(id.begin(), id.end(),
                       [](char c) { return isAsciiAlnum(c) || c == '_' || c == '-'; });
}

// Stricter than a cave id: six to sixteen characters, letters and digits only, so "card_01" is
// refused.
bool isCardId(std::string_view id) {
    return id.size() >= minCardIdChars && id.size() <= maxCardIdChars &&
           std::all_of(id.begin(), id.end(), isAsciiAlnum);
}

// Being noreturn, it lets callers dereference their optional query straight after the check.
[[noreturn]] void badRequest() {
    throw SyncError::http(400, "bad_request");
}

// Cuts by grapheme rather than by byte, so an accented letter or a joined emoji is not split.
// Longer text is shortened silently instead of being refused.
std::string userText(const std::string& text) {
    return firstGraphemes(text, detail::maxUserTextChars);
}

std::string cavePath(const std::string& id) {
    return "/v1/caves/" + detail::pathSegment(id);
}

std::string cardPath(const std::string& id) {
    return "/v1/cavecards/" + detail::pathSegment(id);
}

} // namespace

std::vector<SharedVizu> SyncClient::sharedCaves(const std::optional<std::string>& siteId,
                                                std::optional<double> latitude,
                                                std::optional<double> longitude, double km) {
    // An empty result means the search arguments make no valid query, and nothing is sent.
    const auto query = SearchQuery::caves(siteId, latitude, longitude, km);
    if (!query) {
        badRequest();
    }
    return CommunityReplies::sharedCaves(getBody("/v1/caves?" + *query));
}

nlohmann::json SyncClient::sharedVizu(const std::string& id) {
    // An id of the wrong shape cannot exist on the server, so it is reported as not found without
    // a request.
    if (!isCaveId(id)) {
        throw SyncError::http(404, "not_found");
    }
    nlohmann::json profile = CommunityReplies::sharedProfile(getBody(cavePath(id)));
    // Set after parsing, so these two marks replace fields of the same name in the received
    // profile.
    profile["source"] = "shared";
    profile["sharedId"] = id;
    return profile;
}

std::string SyncClient::shareVizu(const nlohmann::json& profile, const std::string& licence) {
    // A braced list made up of pairs that begin with a string becomes a JSON object, not an array.
    const nlohmann::json body{{"profile", profile}, {"licence", licence}, {"confirm", true}};
    return SyncReplies::createdId(
        okBody(sendJson("POST", "/v1/caves", SyncCoding::encode(body)), {200, 201}));
}

void SyncClient::unshareVizu(const std::string& id) {
    // The 404 accepted below makes a repeated withdrawal succeed, since the cave is gone either
    // way.
    const std::string path = cavePath(id);
    refreshIfNeeded();
    (void)okBody(exchange(request("DELETE", path, true)), {200, 204, 404});
}

void SyncClient::reportVizu(const std::string& id, const std::string& reason) {
    const std::string path = cavePath(id) + "/report";
    const nlohmann::json body{{"reason", userText(reason)}};
    (void)okBody(sendJson("POST", path, SyncCoding::encode(body)));
}

std::vector<VizuCardSummary> SyncClient::vizuCards(const std::optional<std::string>& siteId,
                                                   const std::optional<std::string>& query,
                                                   std::optional<double> latitude,
                                                   std::optional<double> longitude, double km) {
    const auto search = SearchQuery::cards(siteId, query, latitude, longitude, km);
    if (!search) {
        badRequest();
    }
    // The false argument asks for a request without authentication, and no renewal runs before it,
    // so cards can be searched while signed out.
    return CommunityReplies::cardSummaries(
        okBody(exchange(request("GET", "/v1/cavecards?" + *search, false))));
}

VizuCard SyncClient::vizuCard(const std::string& id) {
    if (!isCardId(id)) {
        throw SyncError::http(404, "not_found");
    }
    return CommunityReplies::card(okBody(exchange(request("GET", cardPath(id), false))));
}

std::string SyncClient::proposeVizuCard(const VizuCard& card, bool anonymous,
                                        const std::string& comment) {
    // Only what VizuCards::facts takes from the card is sent, together with the consent flag and
    // the shortened comment.
    std::string body = SyncCoding::encode(AnyJSON(AnyJSON::Object{
        {"card", VizuCards::facts(card)},
        {"consent", true},
        {"anonymous", anonymous},
        {"comment", userText(comment)},
    }));
    return SyncReplies::createdId(
        okBody(sendJson("POST", "/v1/cavecards", std::move(body)), {200, 201}));
}

void SyncClient::proposeVizuCardEdit(const std::string& id, std::int64_t baseVersion,
                                     const std::vector<std::pair<std::string, AnyJSON>>& changes,
                                     bool anonymous, const std::string& comment) {
    const std::string path = cardPath(id) + "/edits";
    AnyJSON::Object changed;
    for (const auto& [name, value] : changes) {
        // If a name occurs twice, the later value wins: depth 3 followed by depth 5 sends 5.
        changed.insert_or_assign(name, value);
    }
    // An integer travels whole: AnyJSON would hold it as a double.
    nlohmann::json body = nlohmann::json::object();
    // A double is exact for whole numbers only up to 2^53, so 9007199254740993 would arrive as
    // 9007199254740992.
    body["baseVersion"] = baseVersion;
    body["changes"] = toJson(AnyJSON(std::move(changed)));
    body["consent"] = true;
    body["anonymous"] = anonymous;
    body["comment"] = userText(comment);
    (void)okBody(sendJson("POST", path, SyncCoding::encode(body)), {200, 201});
}

// The date is sent as the caller wrote it; its format is not checked here.
void SyncClient::confirmVizuCard(const std::string& id, const std::string& date) {
    const std::string path = cardPath(id) + "/confirm";
    const nlohmann::json body{{"date", date}};
    (void)okBody(sendJson("POST", path, SyncCoding::encode(body)));
}

void SyncClient::reportVizuCard(const std::string& id, const std::string& reason) {
    const std::string path = cardPath(id) + "/report";
    const nlohmann::json body{{"reason", userText(reason)}};
    (void)okBody(sendJson("POST", path, SyncCoding::encode(body)));
}

std::vector<VizuCardProposal> SyncClient::myVizuCardProposals() {
    return CommunityReplies::proposals(getBody("/v1/cavecards/proposals/mine"));
}

// An empty result covers a status other than 200 as well as an Error from the exchange or from
// parsing, so callers see one "not available" case.
std::optional<std::string> SyncClient::vizuPhotoRecipient() {
    try {
        HttpReply reply = exchange(request("GET", "/v1/vizu-photo/status", false));
        if (reply.status != 200) {
            return std::nullopt;
        }
        return CommunityReplies::photoRecipient(reply.body);
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Each call asks the server again, as nothing is cached here.
bool SyncClient::vizuPhotoAvailable() {
    return vizuPhotoRecipient().has_value();
}

std::string SyncClient::readVizuPhoto(std::string_view requestBody) {
    // Decoding and encoding again comes before the renewal, so a malformed request body fails
    // before any traffic.
    std::string body = SyncCoding::encode(AnyJSON::fromJson(SyncCoding::decode(requestBody)));
    refreshIfNeeded();
    HttpRequest r = request("POST", "/v1/vizu-photo/read", true);
    r.setHeader("Content-Type", "application/json");
    r.body = std::move(body);
    // A suggestion is a few kilobytes; a larger reply is not read at all.
    r.maxReplyBytes = maxPhotoReadReplyBytes;
    return okBody(exchange(r));
}

} // namespace ostrakel
