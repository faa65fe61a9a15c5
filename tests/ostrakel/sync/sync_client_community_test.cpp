// Community caves, cave cards and the photo reading service against the stand-in server.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/caveplan/shared_vizu.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_card_proposal.hpp"
#include "ostrakel/caveplan/vizu_card_summary.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/sync_rig.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace ostrakel_tests::sync_client_community_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;
using ostrakel::tests::expectSyncError;
using ostrakel::tests::SyncRig;

// The file is read and parsed again on each call, so callers get independent copies. If it cannot
// be opened, json::parse throws on the empty input and the test stops there instead of running
// without cards.
json recordedCards() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/account_server/cave_cards.json");
    return json::parse(in);
}

// The listing test relies on these numbers: two stations, one leg of 40 and a deepest station at
// 11.5 should come back as stations 2, lengthM 40 and maxDepthM 11.5. The source and sharedId
// values differ on purpose from what sharedVizu must put in their place.
json sampleProfile() {
    return json{
        {"id", "5b2c"},
        {"version", 1},
        {"name", "Dos Ojos"},
        {"siteId", "site 1/2"},
        {"siteName", "Cenote"},
        {"latitude", 20.3265},
        {"longitude", -87.3914},
        {"stations", json::array({{{"id", "a"}, {"depthM", 3}}, {{"id", "b"}, {"depthM", 11.5}}})},
        {"legs", json::array({{{"from", "a"}, {"to", "b"}, {"lengthM", 40}}})},
        {"source", "survex"},
        {"sharedId", "someone-else"},
        {"createdAt", 1700000000000},
        {"updatedAt", 1700000000001}};
}

TEST(SyncSharedCaves, ShareFindFetchAndWithdraw) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const std::string id = client.shareVizu(sampleProfile(), "CC-BY-4.0");
    const auto shared = rig.server.requests("POST", "/v1/caves")[0];
    EXPECT_EQ(shared.json()["confirm"], true);
    EXPECT_EQ(shared.json()["licence"], "CC-BY-4.0");
    // The raw text is compared as well, because the parsed checks above cannot see the order of
    // the keys.
    EXPECT_TRUE(shared.body.starts_with(R"({"confirm":true,"licence":"CC-BY-4.0","profile":{)"));

    // A site wins over a position; its blank and slash are escaped.
    const auto bySite = client.sharedCaves("site 1/2", 1.0, 2.0, 5);
    // The position 1.0, 2.0 and the radius 5 were passed too, yet neither appears in the query.
    EXPECT_EQ(rig.server.requests("GET", "/v1/caves").back().target, "/v1/caves?site=site%201%2F2");
    ASSERT_EQ(bySite.size(), 1u);
    EXPECT_EQ(bySite[0].id, id);
    EXPECT_EQ(bySite[0].name, "Dos Ojos");
    EXPECT_EQ(bySite[0].stations, 2);
    EXPECT_DOUBLE_EQ(bySite[0].lengthM, 40);
    EXPECT_DOUBLE_EQ(bySite[0].maxDepthM, 11.5);
    EXPECT_TRUE(bySite[0].mine);

    // The radius is held between 1 and 200 km: 0.5 goes out as 1.0 here, and 500 goes out as 200.0
    // below. The sample cave at 20.3265, -87.3914 lies roughly 0.4 km from this position, so it is
    // found.
    const auto near = client.sharedCaves(std::nullopt, 20.33, -87.39, 0.5);
    EXPECT_EQ(rig.server.requests("GET", "/v1/caves").back().target,
              "/v1/caves?lat=20.33&lon=-87.39&km=1.0");
    ASSERT_EQ(near.size(), 1u);
    EXPECT_TRUE(near[0].distanceKm);
    (void)client.sharedCaves(std::nullopt, 0, 0, 500);
    EXPECT_EQ(rig.server.requests("GET", "/v1/caves").back().target,
              "/v1/caves?lat=0.0&lon=0.0&km=200.0");

    // The fetched profile is marked as a shared copy of what was asked for.
    const json profile = client.sharedVizu(id);
    // The uploaded profile said "survex" and "someone-else", so both values must have been
    // replaced on the way back, while the legs pass through unchanged.
    EXPECT_EQ(profile["source"], "shared");
    EXPECT_EQ(profile["sharedId"], id);
    EXPECT_EQ(profile["legs"], sampleProfile()["legs"]);

    // A reason longer than 500 characters is cut, not refused: 600 go in and 500 arrive.
    client.reportVizu(id, std::string(600, 'r'));
    EXPECT_EQ(rig.server.requests("POST", "/v1/caves/" + id + "/report")[0].json()["reason"],
              std::string(500, 'r'));
    // The order matters from here on. Once the cave is withdrawn the site search is empty, a
    // second withdrawal passes quietly, and a report on the same id fails, because reportVizu does
    // not forgive a 404.
    client.unshareVizu(id);
    EXPECT_TRUE(client.sharedCaves("site 1/2", std::nullopt, std::nullopt, 5).empty());
    client.unshareVizu(id); // 404: already withdrawn
    expectSyncError([&] { client.reportVizu(id, "x"); }, SyncError::Kind::http, 404, "not_found");
}

TEST(SyncSharedCaves, LocalChecksSendNothing) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.advance(4000); // a renewal would show as a request
    // Clearing drops the sign-in traffic, so the emptiness check further down speaks for the
    // refused calls alone.
    rig.server.clearRequests();
    // Half a position is refused, and so is one holding NaN. The error has the same shape as a
    // server's 400, so callers handle both in one way although nothing was sent.
    expectSyncError([&] { (void)client.sharedCaves(std::nullopt, 1.0, std::nullopt, 5); },
                    SyncError::Kind::http, 400, "bad_request");
    expectSyncError([&] { (void)client.sharedCaves(std::nullopt, std::nan(""), 1.0, 5); },
                    SyncError::Kind::http, 400, "bad_request");
    // Each id breaks one rule: three characters are too few, 33 too many, a dot and a blank are
    // outside the alphabet, and the last is empty. An id that cannot exist is reported as 404, as
    // if the server had not found it.
    for (const std::string& id : {std::string("abc"), std::string(33, 'a'), std::string("ab.cd"),
                                  std::string("ab cd"), std::string()}) {
        expectSyncError([&] { (void)client.sharedVizu(id); }, SyncError::Kind::http, 404,
                        "not_found");
    }
    // unshareVizu reports the empty id as 400, where sharedVizu above reports it as 404. The
    // difference matters because unshareVizu takes a 404 for success, which would hide a bad id.
    for (const char* id : {"", ".", ".."}) {
        expectSyncError([&] { client.unshareVizu(id); }, SyncError::Kind::http, 400, "bad_request");
    }
    EXPECT_TRUE(rig.server.requests().empty());
    // Four to 32 of letters, digits, "_" and "-" go out.
    rig.server.script("GET", "/v1/caves/a_B-9z", {200, R"({"profile":{"name":"x"}})"});
    // The scripted profile carries no sharedId, so the value can only come from the id that was
    // asked for.
    EXPECT_EQ(client.sharedVizu("a_B-9z")["sharedId"], "a_B-9z");
}

TEST(SyncSharedCaves, RepliesAndStatuses) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    // The first item has nothing but an id and must equal a default SharedVizu with that id. In
    // the second, wrongly typed optional fields fall back one by one: the text "7" gives 0
    // stations, the number 1 is not true, and a textual errM drops the whole provenance. The valid
    // distance beside them survives.
    rig.server.script("GET", "/v1/caves",
                      {200, R"({"items":[{"id":"c1"},{"id":"c2","stations":"7","mine":1,
                                "provenance":{"errM":"ten"},"distanceKm":2.5}]})"});
    const auto caves = client.sharedCaves("s", std::nullopt, std::nullopt, 1);
    ASSERT_EQ(caves.size(), 2u);
    EXPECT_EQ(caves[0], SharedVizu{"c1"});
    EXPECT_EQ(caves[1].stations, 0);
    EXPECT_FALSE(caves[1].mine);
    EXPECT_FALSE(caves[1].provenance);
    EXPECT_EQ(caves[1].distanceKm, 2.5);

    // The id is the one field an item cannot do without. A single item lacking it fails the whole
    // list instead of being skipped.
    rig.server.script("GET", "/v1/caves", {200, R"({"items":[{"id":"c1"},{"name":"no id"}]})"});
    EXPECT_THROW((void)client.sharedCaves("s", std::nullopt, std::nullopt, 1), DecodingError);
    rig.server.script("GET", "/v1/caves/abcd", {200, R"({"profile":[1]})"});
    EXPECT_THROW((void)client.sharedVizu("abcd"), DecodingError);
    // Sharing accepts 200 as well as 201. The 201 reply below fails with a DecodingError, not a
    // SyncError, which shows that its status passed and its numeric id did not.
    rig.server.script("POST", "/v1/caves", {200, R"({"id":"cave9"})"});
    EXPECT_EQ(client.shareVizu(json::object(), "CC0-1.0"), "cave9");
    rig.server.script("POST", "/v1/caves", {201, R"({"id":9})"});
    EXPECT_THROW((void)client.shareVizu(json::object(), "CC0-1.0"), DecodingError);
    // A report does not take 204 for success. With an empty body there is no detail to quote, so
    // the error's text is empty.
    rig.server.script("POST", "/v1/caves/abcd/report", {204, ""});
    expectSyncError([&] { client.reportVizu("abcd", "x"); }, SyncError::Kind::http, 204, "");
}

TEST(SyncCaveCards, PublicReadsNeedNoAccount) {
    SyncRig rig;
    SyncClient& client = rig.open();
    // No sign-in happens in this test, so the server address is set by hand.
    client.setServer(rig.server.baseUrl());
    for (const auto& card : recordedCards()) {
        rig.server.putCard(card);
    }
    // The site id takes precedence: its card is found although a text and a position are passed
    // along with it.
    const auto bySite =
        client.vizuCards("3f0a7c7e-2b7c-4c41-9a53-8f5f3b1f2d10", "ignored", 1.0, 2.0, 5);
    ASSERT_EQ(bySite.size(), 1u);
    EXPECT_EQ(bySite[0].id, "Card01abc");
    // In a search result points is a count; in the full card fetched below it is the list itself,
    // with the same three entries.
    EXPECT_EQ(bySite[0].points, 3);
    EXPECT_EQ(bySite[0].status, VizuCardStatus::verified);
    EXPECT_EQ(bySite[0].requiredLevel, VizuRuleLevel::fullVizu);

    // Surrounding blanks and tabs are trimmed from the text before it is sent, and a text in turn
    // takes precedence over a position.
    const auto byText = client.vizuCards(std::nullopt, "  blau\t", 1.0, 2.0, 5);
    EXPECT_EQ(rig.server.requests("GET", "/v1/cavecards").back().target, "/v1/cavecards?q=blau");
    ASSERT_EQ(byText.size(), 1u);
    EXPECT_EQ(byText[0].name, "Blautopf");

    // Cards have a lower radius floor than shared caves: 0.05 is raised to 0.1 km, not to 1.0.
    const auto near = client.vizuCards(std::nullopt, std::nullopt, 48.42, 9.78, 0.05);
    EXPECT_EQ(rig.server.requests("GET", "/v1/cavecards").back().target,
              "/v1/cavecards?lat=48.42&lon=9.78&km=0.1");
    EXPECT_TRUE(near.empty());

    const VizuCard card = client.vizuCard("Card01abc");
    EXPECT_EQ(card.name, "Dos Ojos");
    EXPECT_EQ(card.water, VizuWater::halocline);
    ASSERT_EQ(card.points.size(), 3u);
    EXPECT_EQ(card.points[1].kind, VizuCardPointKind::tee);
    EXPECT_EQ(card.sources[0].accessed, "2025-02-01");
    EXPECT_EQ(card.site.osmId, "node:123456");

    // This runs over the searches and the card fetch above, so a token attached to any of them
    // fails here, and the target names the call.
    for (const auto& request : rig.server.requests()) {
        EXPECT_FALSE(request.header("Authorization")) << request.target;
    }
    // This id is well formed, so the 404 comes from the server and not from the local check.
    expectSyncError([&] { (void)client.vizuCard("Card99zzz"); }, SyncError::Kind::http, 404,
                    "not_found");
}

TEST(SyncCaveCards, LocalChecksSendNothing) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.clearRequests();
    expectSyncError(
        [&] { (void)client.vizuCards(std::nullopt, std::nullopt, 1.0, std::nullopt, 5); },
        SyncError::Kind::http, 400, "bad_request");
    // Card ids follow a narrower rule than shared cave ids. Five characters are too few and 17 too
    // many, and "-", "_" and "é" are refused; the six characters of "abc123" pass below.
    for (const char* id : {"abcde", "abcdefghijklmnopq", "abc-def", "abc_def1", "abcdéf"}) {
        expectSyncError([&] { (void)client.vizuCard(id); }, SyncError::Kind::http, 404,
                        "not_found");
    }
    // JSON has no form for NaN, so encoding fails before anything is sent, both for a field of a
    // whole card and for a single change in an edit.
    VizuCard bad;
    bad.maxDepthM = std::nan("");
    EXPECT_THROW((void)client.proposeVizuCard(bad, false, ""), EncodingError);
    EXPECT_THROW(
        client.proposeVizuCardEdit("Card01abc", 1, {{"maxDepthM", std::nan("")}}, false, ""),
        EncodingError);
    EXPECT_TRUE(rig.server.requests().empty());
    // A reply that is valid JSON but not a card object ends as a DecodingError, apart from the
    // SyncError used for refusals.
    rig.server.script("GET", "/v1/cavecards/abc123", {200, R"(["not a card"])"});
    EXPECT_THROW((void)client.vizuCard("abc123"), DecodingError);
}

TEST(SyncCaveCards, ProposalsConfirmationsAndReports) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    for (const auto& card : recordedCards()) {
        rig.server.putCard(card);
    }
    const VizuCard fetched = client.vizuCard("Card02xyz");
    VizuCard fresh;
    fresh.name = "New cave";
    fresh.site.name = "Somewhere";
    // The flag passed here arrives as "anonymous". Consent is no parameter: it goes out as true
    // here and also with the edit below, which passes false. The comment is cut to 500 characters.
    const std::string proposal = client.proposeVizuCard(fresh, true, std::string(600, 'c'));
    EXPECT_FALSE(proposal.empty());
    const json sent = rig.server.requests("POST", "/v1/cavecards")[0].json();
    EXPECT_EQ(sent["consent"], true);
    EXPECT_EQ(sent["anonymous"], true);
    EXPECT_EQ(sent["comment"], std::string(500, 'c'));
    // A proposal carries its full set of 19 keys. An unset value such as maxDepthM is sent as
    // null, not left out, and the card's id is not among the keys.
    EXPECT_EQ(sent["card"].size(), 19u);
    EXPECT_EQ(sent["card"]["name"], "New cave");
    EXPECT_TRUE(sent["card"]["maxDepthM"].is_null());
    EXPECT_FALSE(sent["card"].contains("id"));

    // The edit is based on the version just fetched, which lets the server notice a change made in
    // between. "hazards" is given twice and the later value wins, so two changes are sent, not
    // three.
    client.proposeVizuCardEdit("Card02xyz", fetched.version,
                               {{"hazards", "Silt"}, {"maxDepthM", 40}, {"hazards", "Flow"}}, false,
                               "after a visit");
    const json edit = rig.server.requests("POST", "/v1/cavecards/Card02xyz/edits")[0].json();
    EXPECT_EQ(edit["changes"], (json{{"hazards", "Flow"}, {"maxDepthM", 40}}));
    EXPECT_EQ(edit["baseVersion"], 1);
    EXPECT_EQ(edit["consent"], true);

    // The card is fetched again to show that the confirmation date was stored and not merely
    // accepted.
    client.confirmVizuCard("Card02xyz", "2025-04-01");
    EXPECT_EQ(client.vizuCard("Card02xyz").lastConfirmed, "2025-04-01");
    client.reportVizuCard("Card02xyz", std::string(501, 'x'));
    EXPECT_EQ(rig.server.requests("POST", "/v1/cavecards/Card02xyz/report")[0].json()["reason"],
              std::string(500, 'x'));

    // Proposals come back in the order they were made, the new card before the edit. The edit
    // lists "hazards" once although it was given twice.
    const auto mine = client.myVizuCardProposals();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].name, "New cave");
    EXPECT_EQ(mine[1].kind, "edit");
    EXPECT_EQ(mine[1].cardId, "Card02xyz");
    EXPECT_EQ(mine[1].fields, (std::vector<std::string>{"hazards", "maxDepthM"}));

    // A stale base version is the server's to refuse; 201 is no confirmation.
    expectSyncError(
        [&] {
            // The card is at version 1, so a base of 0 is out of date. The client sends it without
            // comparing.
            client.proposeVizuCardEdit("Card02xyz", 0, {{"name", "x"}}, false, "");
        },
        SyncError::Kind::http, 409, "version_conflict");
    // The body "{}" holds no detail field, so the raw body becomes the error's text.
    rig.server.script("POST", "/v1/cavecards/Card02xyz/confirm", {201, "{}"});
    expectSyncError([&] { client.confirmVizuCard("Card02xyz", "2025-04-02"); },
                    SyncError::Kind::http, 201, "{}");
    // An edit, unlike a confirmation, succeeds with 201, and its body is not parsed: text that is
    // not JSON must not make the call throw.
    rig.server.script("POST", "/v1/cavecards/Card02xyz/edits", {201, "not json"});
    client.proposeVizuCardEdit("Card02xyz", 1, {{"name", "x"}}, false, "");
}

TEST(SyncPhotoReading, RecipientOnlyFromAWellFormedStatus) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer(rig.server.baseUrl());
    EXPECT_EQ(client.vizuPhotoRecipient(), "Trevanor map reading");
    EXPECT_TRUE(client.vizuPhotoAvailable());
    EXPECT_FALSE(rig.server.requests("GET", "/v1/vizu-photo/status")[0].header("Authorization"));

    // 253 characters is the longest recipient accepted; one more and there is no recipient at all,
    // not a shortened one.
    const std::string longest(253, 'r');
    // Scripts one reply and asks at once. Each call sees its own reply, so the client must ask the
    // server again each time and not keep an earlier answer.
    const auto statusOf = [&](int status, const std::string& body) {
        rig.server.script("GET", "/v1/vizu-photo/status", {status, body});
        return client.vizuPhotoRecipient();
    };
    EXPECT_EQ(statusOf(200, json{{"available", true}, {"recipient", longest}}.dump()), longest);
    EXPECT_FALSE(statusOf(200, json{{"available", true}, {"recipient", longest + "r"}}.dump()));
    // The recipient is given only when available is the boolean true and recipient is non-empty
    // text inside a top-level object. The text "true", the number 7 and an array around a good
    // object each yield nothing.
    EXPECT_FALSE(statusOf(200, R"({"available":false,"recipient":"Lab"})"));
    EXPECT_FALSE(statusOf(200, R"({"available":"true","recipient":"Lab"})"));
    EXPECT_FALSE(statusOf(200, R"({"available":true,"recipient":""})"));
    EXPECT_FALSE(statusOf(200, R"({"available":true,"recipient":7})"));
    EXPECT_FALSE(statusOf(200, R"({"available":true})"));
    EXPECT_FALSE(statusOf(200, R"([{"available":true,"recipient":"Lab"}])"));
    // The body is good here, so the status 204 alone withholds the recipient.
    EXPECT_FALSE(statusOf(204, R"({"available":true,"recipient":"Lab"})"));
    // A reply that cannot be parsed gives no recipient and does not throw.
    EXPECT_FALSE(statusOf(200, "<html>"));

    // Nothing normally listens on port 1 of the local machine, so the connection fails. A failed
    // connection counts as unavailable and is not raised to the caller; a client with no server
    // set likewise has no recipient.
    SyncRig unreachable;
    SyncClient& offline = unreachable.open();
    offline.setServer("http://127.0.0.1:1");
    EXPECT_FALSE(offline.vizuPhotoAvailable());
    SyncRig unset;
    EXPECT_FALSE(unset.open().vizuPhotoRecipient());
}

TEST(SyncPhotoReading, ReadingSendsSortedJsonAndReturnsTheReplyUnread) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const std::string request =
        R"({"photo":{"dataBase64":"/9j/4A=="},"lang":"de",)"
        R"("consent":{"version":"photo-ai-2026-10-draft-1","sendPhoto":true}})";
    // The caller's JSON is parsed and written anew, with keys sorted at each level: photo, lang,
    // consent becomes consent, lang, photo, and sendPhoto moves before version. The image data
    // stays as it was.
    EXPECT_EQ(client.readVizuPhoto(request), R"({"scale":{"metersPerPixel":0.05},"note":"read"})");
    EXPECT_EQ(rig.server.requests("POST", "/v1/vizu-photo/read")[0].body,
              R"({"consent":{"sendPhoto":true,"version":"photo-ai-2026-10-draft-1"},)"
              R"("lang":"de","photo":{"dataBase64":"/9j/4A=="}})");

    // A reply past its cap is never handed over, whatever it holds.
    rig.server.setPhotoReading(json::object(),
                               std::string(SyncClient::maxPhotoReadReplyBytes + 1, ' ') + "{}");
    // The blanks and the final "{}" form valid JSON, so size is the sole ground for refusal. The
    // cap is exceeded by three bytes. The check leaves the type of the exception open.
    EXPECT_ANY_THROW((void)client.readVizuPhoto(request));
    // The reply is passed on byte for byte without parsing, so the caller has to cope with content
    // that is not JSON.
    rig.server.setPhotoReading(json::object(), "not JSON at all \x01");
    EXPECT_EQ(client.readVizuPhoto(request), "not JSON at all \x01");
    rig.server.script("POST", "/v1/vizu-photo/read", {201, "{}"});
    expectSyncError([&] { (void)client.readVizuPhoto(request); }, SyncError::Kind::http, 201, "{}");
    // An empty object is valid JSON and gets past the parsing step; it is refused for its missing
    // consent instead.
    expectSyncError([&] { (void)client.readVizuPhoto("{}"); }, SyncError::Kind::http, 400,
                    "consent_required");

    // Bytes that are not JSON never leave, and no token is renewed for them.
    rig.advance(4000);
    // The log is cleared after the clock has moved, so a token renewal caused by the next call
    // would show up in it.
    rig.server.clearRequests();
    EXPECT_THROW((void)client.readVizuPhoto("{oops"), JsonReadError);
    EXPECT_TRUE(rig.server.requests().empty());
}

} // namespace

} // namespace ostrakel_tests::sync_client_community_test_cpp
