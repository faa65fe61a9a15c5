// The reading service's request body and the rules its reply must follow.
#include "ostrakel/cave/photo/vizu_camera_policy.hpp"
#include "ostrakel/cave/photo/vizu_photo_cloud.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace ostrakel_tests::vizu_photo_cloud_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoCloud;

namespace {

/// A reply holding `suggestion` as the suggestion object.
std::string reply(const std::string& suggestion) {
    // The text is pasted in without escaping, so a case can pass a value of the wrong kind.
    // `unverified` is already true here, which leaves the suggestion as the reason for a refusal.
    return R"({"unverified":true,"suggestion":)" + suggestion + "}";
}

// The x values go up by 0.01 from 0, so with 32 points they end at 0.31, well inside the picture,
// and the count alone decides the outcome.
std::string routeOf(int count) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        // Doubled braces are how fmt writes a literal brace. The comma goes before each item but
        // the first, as JSON allows no trailing one.
        items += fmt::format("{}{{\"at\":[{},0.5]}}", i ? "," : "", i / 100.0);
    }
    return R"({"route":[)" + items + "]}";
}

} // namespace

TEST(VizuPhotoCloud, BodyNeedsConsentSortsItsKeysAndCutsTheLanguage) {
    // Without consent no body is produced at all. The cast to void marks the result as dropped on
    // purpose.
    EXPECT_THROW((void)requestBody("AAAA", "en", false), ConsentRefused);
    // The whole text is compared, so the key order, the consent version and the unescaped slashes
    // of the base64 data are all fixed.
    EXPECT_EQ(requestBody("/9j/AA==", "en", true),
              R"({"consent":{"sendPhoto":true,"version":"photo-ai-2026-10-draft-1"},)"
              R"("lang":"en","photo":{"dataBase64":"/9j/AA=="}})");
    // The language tag is cut to its first 8 characters, even in the middle of a subtag.
    EXPECT_NE(requestBody("", "zh-Hant-TW-x", true).find(R"("lang":"zh-Hant-")"),
              std::string::npos);
}

TEST(VizuPhotoCloud, ReplyRulesRejectTheWholeSuggestion) {
    struct Case {
        const char* what;
        std::string data;
        bool accepted;
    };
    // An empty route is valid, so the cases that add this fragment to a scale are decided by the
    // scale alone.
    const std::string okRoute = R"("route":[])";
    // One broken rule refuses the whole reply; no good part is kept. The limits are inclusive:
    // labels from 0.1 to 20000 m, depths from 0 to 300 m, positions from 0 to 1 and at most 31
    // points. Kinds are strict, so 1 is not true, true is not a number and "5" is not 5. Scale
    // ends may share one coordinate but not both.
    const Case cases[] = {
        {"not JSON", "<html>", false},
        {"a list on top", "[]", false},
        {"no unverified", R"({"suggestion":{"route":[]}})", false},
        {"unverified false", R"({"unverified":false,"suggestion":{"route":[]}})", false},
        {"unverified 1", R"({"unverified":1,"suggestion":{"route":[]}})", false},
        {"suggestion a list", R"({"unverified":true,"suggestion":[]})", false},
        {"no route", reply("{}"), false},
        {"empty route", reply("{" + okRoute + "}"), true},
        {"scale null", reply(R"({"scale":null,)" + okRoute + "}"), true},
        {"scale empty", reply(R"({"scale":{},)" + okRoute + "}"), false},
        {"scale ends equal", reply(R"({"scale":{"a":[0.5,0.5],"b":[0.5,0.5]},)" + okRoute + "}"),
         false},
        {"scale ends differ in y",
         reply(R"({"scale":{"a":[0.5,0.2],"b":[0.5,0.5]},)" + okRoute + "}"), true},
        {"label 0.05", reply(R"({"scale":{"a":[0,0],"b":[1,0],"labelM":0.05},)" + okRoute + "}"),
         false},
        {"label 25000", reply(R"({"scale":{"a":[0,0],"b":[1,0],"labelM":25000},)" + okRoute + "}"),
         false},
        {"label text", reply(R"({"scale":{"a":[0,0],"b":[1,0],"labelM":"5"},)" + okRoute + "}"),
         false},
        {"label 0.1", reply(R"({"scale":{"a":[0,0],"b":[1,0],"labelM":0.1},)" + okRoute + "}"),
         true},
        {"label 20000", reply(R"({"scale":{"a":[0,0],"b":[1,0],"labelM":20000},)" + okRoute + "}"),
         true},
        {"31 points", reply(routeOf(31)), true},
        {"32 points", reply(routeOf(32)), false},
        {"item not an object", reply(R"({"route":[[0,0]]})"), false},
        {"depth -1", reply(R"({"route":[{"at":[0,0],"depthM":-1}]})"), false},
        {"depth 300.5", reply(R"({"route":[{"at":[0,0],"depthM":300.5}]})"), false},
        {"depth text", reply(R"({"route":[{"at":[0,0],"depthM":"3"}]})"), false},
        {"depth true", reply(R"({"route":[{"at":[0,0],"depthM":true}]})"), false},
        {"depth 0 and 300",
         reply(R"({"route":[{"at":[0,0],"depthM":0},{"at":[1,1],"depthM":300}]})"), true},
        {"at one number", reply(R"({"route":[{"at":[0.5]}]})"), false},
        {"at three numbers", reply(R"({"route":[{"at":[0.5,0.5,0.5]}]})"), false},
        {"at text", reply(R"({"route":[{"at":"0.5,0.5"}]})"), false},
        {"at 1.01", reply(R"({"route":[{"at":[1.01,0.5]}]})"), false},
        {"at -0.01", reply(R"({"route":[{"at":[0.5,-0.01]}]})"), false},
        {"at null", reply(R"({"route":[{"at":[null,0.5]}]})"), false},
        {"no at", reply(R"({"route":[{"depthM":3}]})"), false},
        {"number past a double", reply(R"({"route":[{"at":[1e400,0]}]})"), false},
        {"deep nesting",
         reply(R"({"route":[],"x":)" + std::string(200, '[') + std::string(200, ']') + "}"), false},
        {"over the reply cap",
         reply(R"({"route":[],"note":")" + std::string(maxReplyBytes, 'a') + "\"}"), false},
    };
    for (const auto& c : cases) {
        // The picture size is valid in each case, so a refusal can only come from the text.
        EXPECT_EQ(parse(c.data, 4000, 3000).has_value(), c.accepted) << c.what;
    }
}

TEST(VizuPhotoCloud, ReplyBecomesPixelsDepthsAndANote) {
    // An unknown key in a route item is ignored, and a null depth means that none was read.
    const auto s = parse(
        reply(R"({"scale":{"a":[0.25,0.5],"b":[1,1]},"note":"Scale bar lower right",)"
              R"("route":[{"at":[0,0],"depthM":12.5,"extra":1},{"at":[1,1],"depthM":null}]})"),
        4000, 3000);
    ASSERT_TRUE(s);
    // Positions arrive as fractions of the picture: 0.25 * 4000 = 1000 and 0.5 * 3000 = 1500.
    EXPECT_EQ(*s->scaleA, (VizuPhotoPlan::Px{1000, 1500}));
    EXPECT_EQ(*s->scaleB, (VizuPhotoPlan::Px{4000, 3000}));
    EXPECT_FALSE(s->labelM); // no label with both ends
    ASSERT_EQ(s->route.size(), 2u);
    // A depth from the reply is marked as coming from the photo, without an error and unconfirmed,
    // so the user still has to confirm it.
    EXPECT_EQ(s->route[0].depth,
              (VizuPhotoPlan::Value{12.5, std::nullopt, VizuPhotoPlan::Origin::photo, false}));
    EXPECT_EQ(s->route[0].name, "");
    EXPECT_FALSE(s->route[1].depth);
    // The fraction 1 maps to the full width and height, one past the last pixel index, so code
    // that indexes pixels with it must clamp.
    EXPECT_EQ(s->route[1].at, (VizuPhotoPlan::Px{4000, 3000}));
    EXPECT_EQ(s->note, "Scale bar lower right");

    // A scale that is a plain number is passed over, unlike the empty object refused above. A note
    // that is not text becomes empty in the same way, and the reply stands.
    const auto noScale = parse(reply(R"({"scale":5,"route":[],"note":7})"), 10, 10);
    ASSERT_TRUE(noScale);
    EXPECT_FALSE(noScale->scaleA || noScale->scaleB || noScale->labelM);
    EXPECT_EQ(noScale->note, "");

    // 250 characters, each a letter with a combining mark: 200 kept whole.
    std::string marked;
    for (int i = 0; i < 250; ++i) {
        // The letter takes one byte and the mark two, so each visible character is three bytes
        // long.
        marked += "e\xCC\x81";
    }
    const auto cut = parse(reply(R"({"route":[],"note":")" + marked + "\"}"), 10, 10);
    ASSERT_TRUE(cut);
    // 200 characters of 3 bytes are 600 bytes. Counting code points instead would keep only 100
    // letters.
    EXPECT_EQ(cut->note, marked.substr(0, 600));

    // Fractions cannot be turned into pixels without a real size, so a zero or negative side
    // refuses even a valid reply.
    for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-1, 10}}) {
        EXPECT_FALSE(parse(reply(R"({"route":[]})"), w, h)) << w << "x" << h;
    }
}

TEST(CameraPolicy, DecisionTable) {
    using CameraPolicy::Action;
    using CameraPolicy::Status;
    struct Row {
        Status status;
        bool offered;
        Action action;
    };
    // The button is offered exactly where the action does something. An undecided status still
    // counts as offered, because the system's question comes only after the tap.
    const Row rows[] = {{Status::notDetermined, true, Action::ask},
                        {Status::authorized, true, Action::open},
                        {Status::denied, false, Action::nothing},
                        {Status::restricted, false, Action::nothing}};
    for (const auto& r : rows) {
        EXPECT_EQ(CameraPolicy::offered(r.status), r.offered);
        EXPECT_EQ(CameraPolicy::action(r.status), r.action);
    }
    // The answer to the question leads straight to opening the camera or to nothing, without a
    // second tap.
    EXPECT_EQ(CameraPolicy::afterAsking(true), Action::open);
    EXPECT_EQ(CameraPolicy::afterAsking(false), Action::nothing);
}

} // namespace ostrakel_tests::vizu_photo_cloud_test_cpp
