// Reply forms of the account server and the error text of a reply.
#include "ostrakel/sync/sync_replies.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::sync_replies_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// A `detail` that is text is returned whole. Otherwise the first 200 bytes of the body are used,
// even when the body is JSON with a `detail` of another type. If those bytes are not valid UTF-8
// the result is empty, not shortened: the 199 letters before the cut character are dropped too.
TEST(SyncReplyDetail, TakesDetailTextElseTheStartOfTheBody) {
    const std::string longText(300, 'x');
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    // 199 ASCII bytes then a character cut at byte 200.
    const std::string cut = std::string(199, 'a') + euro;
    const struct {
        const char* name;
        std::string body;
        std::string expected;
    } cases[] = {
        {"detail text", R"({"detail":"maintenance","code":5})", "maintenance"},
        {"detail object", R"({"detail":{"a":1}})", R"({"detail":{"a":1}})"},
        {"detail number", R"({"detail":5})", R"({"detail":5})"},
        {"detail null", R"({"detail":null})", R"({"detail":null})"},
        {"no detail", R"({"error":"x"})", R"({"error":"x"})"},
        {"array", R"(["detail"])", R"(["detail"])"},
        {"plain text", "Bad Gateway", "Bad Gateway"},
        {"empty", "", ""},
        {"300 bytes", longText, std::string(200, 'x')},
        {"character cut at 200", cut, ""},
        {"invalid UTF-8", "\xFF\xFE", ""},
        {"detail wins even past 200 bytes", R"({"pad":")" + longText + R"(","detail":"late"})",
         "late"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SyncReplies::detail(c.body), c.expected) << c.name;
    }
}

// A reply is taken whole or not at all: one missing, mistyped or malformed member throws, so a
// caller never gets a token without its user.
TEST(SyncReplies, TokenReplyNeedsEveryKeyButTheTermsVersion) {
    const auto reply = SyncReplies::tokenResponse(
        R"({"access_token":"a.b","refresh_token":"r","expires_in":3600,
            "user":{"email":"e@x","name":"N","terms_version":null}})");
    EXPECT_EQ(reply.accessToken, "a.b");
    EXPECT_EQ(reply.expiresIn, 3600);
    // A null version reads as none, while the text "2" below is kept as text.
    EXPECT_FALSE(reply.user.termsVersion);
    EXPECT_EQ(SyncReplies::tokenResponse(R"({"access_token":"a","refresh_token":"r",
        "expires_in":1,"user":{"email":"e","name":"n","terms_version":"2"}})")
                  .user.termsVersion,
              "2");

    // None of these bodies has a terms version, which is allowed, so each must fail for its own
    // defect: a missing token, a number sent as text, a user without a name, no user, and tokens
    // with line breaks, a space or no characters. The raw literal leaves \r\n as escapes, and the
    // JSON parser turns them into real line breaks.
    const char* broken[] = {
        R"({"refresh_token":"r","expires_in":1,"user":{"email":"e","name":"n"}})",
        R"({"access_token":"a","refresh_token":"r","expires_in":"1","user":{"email":"e","name":"n"}})",
        R"({"access_token":"a","refresh_token":"r","expires_in":1,"user":{"email":"e"}})",
        R"({"access_token":"a","refresh_token":"r","expires_in":1})",
        // A token that would forge a header line, and an empty one.
        R"({"access_token":"a\r\nX-Evil: 1","refresh_token":"r","expires_in":1,"user":{"email":"e","name":"n"}})",
        R"({"access_token":"a b","refresh_token":"r","expires_in":1,"user":{"email":"e","name":"n"}})",
        R"({"access_token":"a","refresh_token":"","expires_in":1,"user":{"email":"e","name":"n"}})",
    };
    for (const char* body : broken) {
        EXPECT_THROW(SyncReplies::tokenResponse(body), DecodingError) << body;
    }
    // Text that cannot be parsed throws another type than JSON of the wrong form, so callers can
    // tell the two apart.
    EXPECT_THROW(SyncReplies::tokenResponse("not json"), JsonReadError);
}

TEST(SyncReplies, DeviceStartCapabilitiesAndTerms) {
    // The reply also has an `interval`; it is accepted but takes no part in the value compared
    // here.
    EXPECT_EQ(SyncReplies::deviceStart(R"({"device_code":"d","user_code":"U-1",
                  "verification_url":"https://x/device","expires_in":600,"interval":5})"),
              (DeviceStart{"d", "U-1", "https://x/device", 600}));
    EXPECT_THROW(SyncReplies::deviceStart(R"({"device_code":"d","user_code":"u",
                     "expires_in":600})"),
                 DecodingError);

    // The repeated "b" collapses because the result is a set. A single entry that is not text
    // fails the whole list instead of being skipped.
    EXPECT_EQ(SyncReplies::capabilities(R"({"capabilities":["b","a","b"]})"),
              (std::set<std::string>{"a", "b"}));
    EXPECT_THROW(SyncReplies::capabilities(R"({"capabilities":["a",1]})"), DecodingError);
    EXPECT_THROW(SyncReplies::capabilities(R"({"names":[]})"), DecodingError);

    // A missing version is a valid answer, but one of the wrong type is an error; the number 4 is
    // not converted to "4".
    EXPECT_EQ(SyncReplies::termsVersion(R"({"terms_version":"4"})"), "4");
    EXPECT_FALSE(SyncReplies::termsVersion(R"({})"));
    EXPECT_THROW(SyncReplies::termsVersion(R"({"terms_version":4})"), DecodingError);
}

TEST(SyncReplies, PullAndPushNeedEveryKey) {
    const auto pulled = SyncReplies::pull(R"({"items":[{"collection":"plans","id":"a",
        "updatedAt":3,"deleted":false,"data":{"x":1}}],"server_time":9})");
    ASSERT_EQ(pulled.items.size(), 1u);
    EXPECT_EQ(pulled.items[0].id, "a");
    EXPECT_EQ(pulled.serverTime, 9);
    // The server time is required because a sync stores it as the point from which its next pull
    // starts.
    EXPECT_THROW(SyncReplies::pull(R"({"items":[]})"), DecodingError);
    // One malformed item fails the whole reply.
    EXPECT_THROW(SyncReplies::pull(R"({"items":[{"collection":"plans","id":"a","updatedAt":3}],
        "server_time":9})"),
                 DecodingError);

    // An empty `newer` list is a valid answer and a missing one an error, so a broken reply cannot
    // pass for one with nothing newer.
    EXPECT_EQ(SyncReplies::push(R"({"accepted":2,"newer":[],"server_time":7})"),
              (PushResult{2, {}, 7}));
    EXPECT_THROW(SyncReplies::push(R"({"accepted":2,"server_time":7})"), DecodingError);
}

TEST(SyncReplies, FileInfoRoundTripsWithOptionalCreation) {
    const SyncFileInfo info{"C-1", "pdf", 1024, "card.pdf", 1714558830123};
    EXPECT_EQ(syncFileInfoFromJson(toJson(info)), info);
    const SyncFileInfo bare{"C-1", "jpg", 5, "a.jpg", std::nullopt};
    // Without a creation time the key is left out rather than written as null, and reading accepts
    // its absence. The failure below therefore comes from the size sent as text.
    EXPECT_FALSE(toJson(bare).contains("created_at"));
    EXPECT_EQ(syncFileInfoFromJson(toJson(bare)), bare);
    EXPECT_THROW(syncFileInfoFromJson(json::parse(R"({"cert_id":"c","file_type":"pdf",
        "size":"5","original_name":"a"})")),
                 DecodingError);
}

TEST(SyncReplies, SharedPlanNameIsOptionalPlanIsNot) {
    PlanInput plan = PlanInput::sampleRec();
    plan.name = "Wreck";
    // The record must be written in the sync date form, the one in which a shared plan is read
    // back.
    const json record = toJson(plan, DateCoding::sync);
    const auto named = SyncReplies::sharedPlan(json{{"name", "Wreck"}, {"plan", record}}.dump());
    // The name beside the plan and the plan's own name are read separately; they are equal here
    // only because both were set to "Wreck".
    EXPECT_EQ(named.name, "Wreck");
    EXPECT_EQ(named.plan.name, "Wreck");
    // A null name and a missing one both give none, while a name of another type, such as 5 below,
    // throws.
    EXPECT_FALSE(SyncReplies::sharedPlan(json{{"name", nullptr}, {"plan", record}}.dump()).name);
    EXPECT_FALSE(SyncReplies::sharedPlan(json{{"plan", record}}.dump()).name);
    EXPECT_THROW(SyncReplies::sharedPlan(R"({"name":"x"})"), DecodingError);
    EXPECT_THROW(SyncReplies::sharedPlan(json{{"name", 5}, {"plan", record}}.dump()),
                 DecodingError);
}

} // namespace

} // namespace ostrakel_tests::sync_replies_test_cpp
