// Share texts: what a share carries, the text's grammar and bounds, reading pasted texts,
// share link ids, the share message and the QR code.
#include "ostrakel/docs/plan_share.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/docs/plan_share_qr.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/base64url.hpp"
#include "ostrakel/util/deflate.hpp"
#include "ostrakel/util/sync_coding.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace ostrakel_tests::plan_share_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Checks the way from a plan to a share text and back. record() makes a reduced record, and
// encode() deflates it, writes it as base64url and puts the prefix in front. decode() finds the
// payload in a pasted text, undoes these steps within size bounds and lets a draft check decide on
// the plan, which asNewPlan() can then give a new identity. Link ids, the message and the QR
// raster are checked apart from that. anyDraft accepts every plan, so a refusal under it comes
// from the reading.
const PlanShare::DraftCheck anyDraft = [](const PlanInput&) { return true; };

// Mixes what a share carries, such as the site and the cave, with what it must leave out: the
// previous dive and the equipment snapshots. A test that shows something being dropped needs it to
// be there first.
PlanInput sharedPlan() {
    PlanInput plan = PlanInput::sampleTech().switchingEquipment(EquipmentConfiguration::sidemount);
    plan.previous = PreviousDive(TissueState{}, 12.5, 30, 90);
    plan.siteId = "site-42";
    plan.certAck = std::vector<std::string>{"deco"};
    VizuPlan vizu;
    vizu.points = {VizuPoint{.id = "e", .distanceM = 0, .depthM = 4},
                   VizuPoint{.id = "t", .distanceM = 400, .depthM = 18}};
    plan.vizu = std::move(vizu);
    return plan;
}

// A missing or empty file makes parse() throw, which fails the test that asked for it.
json androidFixture() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/android_plan.json");
    return json::parse(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// Packs any text as a share, so that tests can hand decode() contents that encode() would not
// write.
std::string shareTextOf(std::string_view recordText) {
    return std::string(PlanShare::prefix) + Base64Url::encode(*Deflate::compress(recordText));
}

// The shared fields only: what a receiver may compare with the sharer's plan.
void expectSameContent(const PlanInput& a, const PlanInput& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.env, b.env);
    EXPECT_EQ(a.cylinders, b.cylinders);
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.siteId, b.siteId);
    EXPECT_EQ(a.vizu, b.vizu);
    EXPECT_EQ(a.rebreather, b.rebreather);
    EXPECT_EQ(a.equipmentChoice, b.equipmentChoice);
}

} // namespace

TEST(PlanShare, EncodesAPlanThatDecodesToTheSamePlan) {
    const PlanInput plan = sharedPlan();
    const std::string text = PlanShare::encode(plan);
    ASSERT_TRUE(text.starts_with("TRVAN1."));
    // 7 is the length of "TRVAN1.". What follows must be base64url characters throughout, with no
    // "=" at the end.
    const std::string_view payload = std::string_view(text).substr(7);
    EXPECT_TRUE(std::all_of(payload.begin(), payload.end(), Base64Url::isAlphabet));
    EXPECT_EQ(text.find('='), std::string::npos);

    // The line break, "<" and ">" are outside the alphabet, so the payload ends there and the text
    // around it does no harm.
    for (const std::string& pasted :
         {text, "Look at this:\n" + text + "\nsee you", "<" + text + ">"}) {
        const auto decoded = PlanShare::decode(pasted, anyDraft);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->id, plan.id);
        // The previous dive and the saving time belong to the sharer and do not travel: one is
        // missing, the other reads as 0. The id and certAck do travel and are replaced or cleared
        // later, by asNewPlan().
        EXPECT_FALSE(decoded->previous);
        EXPECT_EQ(decoded->savedAt, Date::fromSecondsSince1970(0));
        EXPECT_EQ(decoded->certAck, plan.certAck);
        ASSERT_TRUE(decoded->androidRecord);
        // The decoded plan keeps the received record whole, next to the fields read from it.
        EXPECT_EQ(*decoded->androidRecord, PlanShare::record(plan));
        expectSameContent(*decoded, plan);
    }

    // Received and taken under a new identity, it is the sharer's plan as a new plan.
    const Date now = Date::fromSecondsSince1970(1'800'000'000);
    const PlanInput received = PlanShare::asNewPlan(*PlanShare::decode(text, anyDraft), now);
    EXPECT_NE(received.id, plan.id);
    EXPECT_EQ(received.savedAt, now);
    EXPECT_FALSE(received.previous);
    EXPECT_FALSE(received.certAck);
    // Missing snapshots and an empty map both count as none.
    EXPECT_FALSE(received.equipmentSnapshots && !received.equipmentSnapshots->empty());
    expectSameContent(received, plan);
}

// Private parts keep their keys but lose their contents: previous is null, savedAt is 0 and
// equipmentSnapshots is an empty object.
TEST(PlanShare, RecordIsTheAndroidStyleWithoutPrivateParts) {
    const PlanInput plan = sharedPlan();
    const AnyJSON record = PlanShare::record(plan);
    EXPECT_TRUE(PlanRecordStyle::isAndroidRecord(record));
    // The record is made from the own record, whose identifier the merge keeps in its case.
    EXPECT_EQ(*record.find("id"), AnyJSON(plan.id.text()));
    EXPECT_TRUE(record.find("previous")->isNull());
    EXPECT_EQ(*record.find("savedAt"), AnyJSON(0));
    EXPECT_TRUE(record.find("equipmentSnapshots")->asObject()->empty());
    EXPECT_EQ(*record.find("settings")->find("model"), plan.settings.model.androidJSON());
    EXPECT_TRUE(record.find("settings")->find("bailoutSAC")->isNull());
    // The sharer's plan itself is untouched.
    EXPECT_TRUE(plan.previous);
    // Making the record must not leave one behind in the plan it was made from.
    EXPECT_FALSE(plan.androidRecord);
}

TEST(PlanShare, SharingAnAndroidPlanLeavesOutTheKeptEquipmentSnapshots) {
    // An Android plan whose kept record holds the sharer's equipment.
    const PlanInput kitted = sharedPlan();
    json record = toJson(kitted, DateCoding::sync);
    // With the model in its Android form, the record is read as an Android one and kept in
    // androidRecord. The made-up key added next shows that unknown keys survive sharing although
    // the snapshots do not.
    record["settings"]["model"] = toJson(kitted.settings.model.androidJSON());
    record["androidExtra"] = "kept";
    PlanInput plan = planInputFromJson(record, DateCoding::sync);
    // These three checks make sure that there is something to leave out; without kept snapshots
    // the test would pass without proving anything.
    ASSERT_TRUE(plan.androidRecord);
    ASSERT_TRUE(plan.androidRecord->find("equipmentSnapshots"));
    ASSERT_FALSE(plan.androidRecord->find("equipmentSnapshots")->asObject()->empty());
    // Even with the plan's own snapshots gone, a merge would bring the kept ones back.
    plan.equipmentSnapshots.reset();

    const AnyJSON shared = PlanShare::record(plan);
    EXPECT_TRUE(shared.find("equipmentSnapshots")->asObject()->empty());
    EXPECT_TRUE(shared.find("previous")->isNull());
    EXPECT_EQ(*shared.find("androidExtra"), AnyJSON("kept"));
    const std::string text = PlanShare::encode(plan);
    // Unpacks the text by hand instead of through decode(), because a search of the raw record
    // finds the "kit" key wherever it might have been left, not just under equipmentSnapshots.
    const auto inflated = Deflate::decompress(*Base64Url::decode(text.substr(7)), 1u << 20);
    ASSERT_TRUE(inflated);
    EXPECT_EQ(inflated->find("\"kit\""), std::string::npos);
    const auto decoded = PlanShare::decode(text, anyDraft);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(!decoded->equipmentSnapshots || decoded->equipmentSnapshots->empty());
    // The sharer keeps them.
    EXPECT_FALSE(plan.androidRecord->find("equipmentSnapshots")->asObject()->empty());
}

TEST(PlanShare, ReadsTheAndroidEditionsShareText) {
    const std::string text = shareTextOf(androidFixture().dump());
    const auto decoded = PlanShare::decode(text, anyDraft);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->name, "Wreck 40 m");
    // Compared as JSON values, so the layout of the fixture file does not matter, but a lost or
    // changed key would show.
    EXPECT_EQ(*decoded->androidRecord, AnyJSON::fromJson(androidFixture()));
}

// A payload is the prefix followed by 8 to 20,000 characters of the alphabet; the first place that
// fits is taken.
TEST(PlanShare, FindsThePayloadByTheGrammar) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> payload;
    };
    // Five characters over the limit, so that the cut shows.
    const std::string long20k(20005, 'A');
    // After "TRVAN1.TRVAN1." the first run is "TRVAN1", six characters and too short. The search
    // has to go on inside that run, or it would miss the second prefix, which starts there. In
    // "TRVAN1.abcTRVAN1.zz" the first run has nine characters and is taken, although a prefix lies
    // inside it.
    const Case cases[] = {
        {"seven characters are too few", "TRVAN1.abcdefg", std::nullopt},
        {"eight are enough", "TRVAN1.abcdefgh", "abcdefgh"},
        {"ends at a character outside", "x TRVAN1.abc-_def0.more", "abc-_def0"},
        {"prefix is case-sensitive", "trvan1.abcdefghij", std::nullopt},
        {"a short one is passed over", "TRVAN1.abc TRVAN1.abcdefgh", "abcdefgh"},
        {"a prefix inside a short run", "TRVAN1.TRVAN1.abcdefgh", "abcdefgh"},
        {"a run over a later prefix", "TRVAN1.abcTRVAN1.zz", "abcTRVAN1"},
        {"cut at 20,000", "TRVAN1." + long20k, long20k.substr(0, 20000)},
        {"padding is outside", "TRVAN1.abcdefgh==", "abcdefgh"},
        {"nothing", "no share here", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = PlanShare::findPayload(c.text);
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.payload) << c.name;
        EXPECT_EQ(PlanShare::containsPlan(c.text), c.payload.has_value()) << c.name;
    }
}

// A refusal is an empty result: an exception from decode() would fail this test as well.
TEST(PlanShare, RefusesMalformedTruncatedAndOversizedTexts) {
    const PlanInput plan = sharedPlan();
    const std::string text = PlanShare::encode(plan);
    const std::string recordText = SyncCoding::encode(PlanShare::record(plan));

    // Well-formed JSON padded to exactly the bound is read; one byte more is not.
    std::string atBound = recordText;
    // The spaces go in just before the closing brace, where JSON allows them, so the length is the
    // one thing that changes. The record has to be shorter than the bound, or the unsigned
    // subtraction would wrap around.
    atBound.insert(atBound.size() - 1, PlanShare::maxRecordBytes - atBound.size(), ' ');
    ASSERT_EQ(atBound.size(), PlanShare::maxRecordBytes);
    EXPECT_TRUE(PlanShare::decode(shareTextOf(atBound), anyDraft));
    std::string pastBound = atBound;
    pastBound.insert(pastBound.size() - 1, " ");
    EXPECT_FALSE(PlanShare::decode(shareTextOf(pastBound), anyDraft));

    // A payload longer than 20,000 characters is read only that far and fails.
    std::mt19937 random(3);
    // Random characters from "!" to "z" hardly compress, so the share text stays above 20,000
    // characters. Quotes and backslashes are swapped for x because JSON would escape them. The
    // fixed seed gives the same name on each run.
    std::string noise(40000, 'x');
    for (char& c : noise) {
        c = static_cast<char>('!' + random() % 90);
        c = c == '"' || c == '\\' ? 'x' : c;
    }
    PlanInput big = plan;
    big.name = noise;
    const std::string bigText = PlanShare::encode(big);
    // Without this the next check could pass for another reason than the cut, which leaves the
    // deflate data incomplete.
    ASSERT_GT(bigText.size(), 7u + 20000u);
    EXPECT_FALSE(PlanShare::decode(bigText, anyDraft));

    const std::string payload = text.substr(7);
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // Empty objects up to the record bound: a few hundred characters of share text.
    std::string wide = "[{}";
    // Each turn adds three characters, and the fourth is reserved for the closing bracket. The
    // finished text therefore stays within the bound, and its length cannot be why it is refused.
    while (wide.size() + 4 <= PlanShare::maxRecordBytes) {
        wide += ",{}";
    }
    wide += "]";
    struct Case {
        const char* name;
        std::string text;
    };
    // The second row keeps a multiple of four characters plus one: a payload of 1000 would be cut
    // to 249 * 4 + 1 = 997. A single character left over holds 6 bits, less than a byte, so no
    // base64 text ends that way. The bomb is 10,485,760 braces; deflate shrinks them about a
    // thousandfold, to a payload short enough not to be cut at 20,000 characters, so the refusal
    // has to come while unpacking or later.
    const Case cases[] = {
        {"truncated payload", text.substr(0, text.size() - 9)},
        {"remainder of one", text.substr(0, 7 + (payload.size() / 4 - 1) * 4 + 1)},
        {"flipped payload", "TRVAN1." + std::string(payload.rbegin(), payload.rend())},
        {"not deflate", "TRVAN1." + Base64Url::encode("just some plain bytes here")},
        {"not JSON", shareTextOf("this is not json at all")},
        {"JSON but no plan", shareTextOf(R"({"id": "x", "name": 5})")},
        {"a JSON array", shareTextOf("[1, 2, 3]")},
        {"too deep", shareTextOf(deep)},
        {"a bomb", shareTextOf(std::string(10u << 20, '{'))},
        {"wide at the bound", shareTextOf(wide)},
        {"empty record", shareTextOf("{}")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PlanShare::decode(c.text, anyDraft)) << c.name;
    }
}

// decode() looks at the first share text alone, and the draft check has the last word on it.
TEST(PlanShare, TakesOnlyEditableDraftsAndTheFirstText) {
    PlanInput first = sharedPlan();
    first.name = "first";
    PlanInput second = sharedPlan();
    second.name = "second";
    const std::string both = PlanShare::encode(first) + " and " + PlanShare::encode(second);
    EXPECT_EQ(PlanShare::decode(both, anyDraft)->name, "first");

    int checked = 0;
    const PlanShare::DraftCheck refuse = [&checked](const PlanInput&) {
        ++checked;
        return false;
    };
    EXPECT_FALSE(PlanShare::decode(both, refuse));
    // One call for two share texts: when the first plan is refused, the second is not tried in its
    // place.
    EXPECT_EQ(checked, 1);
    // An empty check refuses the plan; it does not mean that every plan is welcome.
    EXPECT_FALSE(PlanShare::decode(both, nullptr));

    // By default the planner's own check decides: a sample plan is a draft, a plan without
    // levels is not.
    EXPECT_EQ(PlanShare::decode(both)->name, "first");
    PlanInput empty = first;
    empty.levels.clear();
    EXPECT_FALSE(PlanShare::decode(PlanShare::encode(empty)));
}

TEST(PlanShare, FindsShareLinkIds) {
    struct Case {
        const char* text;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"https://share.example.org/p/abc123", "abc123"},
        {"open trevanor://p/ABCDEFGH12345678 now", "ABCDEFGH12345678"},
        {"https://a-b.example/p/abcdef?x=1", "abcdef"},
        {"https://host/p/abcde", std::nullopt},
        {"trevanor://p/ABCDEFGH123456789", std::nullopt},
        {"https://host/p/abcdef_", std::nullopt},
        {"https://host/p/abcdef-x", std::nullopt},
        {"http://host/p/abcdef", std::nullopt},
        {"https://host:8080/p/abcdef", std::nullopt},
        {"https:///p/abcdef", std::nullopt},
        {"https://host/x/p/abcdef", std::nullopt},
        {"HTTPS://host/p/abcdef", std::nullopt},
        {"https://bad/p/abc https://good/p/abcdef1", "abcdef1"},
        {"xhttps://host/p/abcdef", "abcdef"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlanShare::linkId(c.text), c.id) << c.text;
        // containsPlan() answers for links as well as for share texts, and none of these rows
        // holds a share text.
        EXPECT_EQ(PlanShare::containsPlan(c.text), c.id.has_value()) << c.text;
    }
}

// The name goes in whole, even at 505 characters, and the share text stands alone on the last
// line, where nothing can run into it.
TEST(PlanShare, BuildsTheMessage) {
    const tests::ScopedLanguage english("en");
    PlanInput plan = sharedPlan();
    plan.name = std::string(500, 'n') + " 45 m";
    const std::string message = PlanShare::message(plan.name, "TRVAN1.payload");
    EXPECT_NE(message.find(plan.name), std::string::npos);
    EXPECT_TRUE(message.ends_with("\nTRVAN1.payload"));
    // The depth in the name is the user's own text, so "45 m" must not be converted when the units
    // are imperial.
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    EXPECT_NE(PlanShare::message(plan.name, "x").find(plan.name), std::string::npos);
}

TEST(PlanShareQR, DrawsASquareCodeWithAQuietZone) {
    const std::string text = PlanShare::encode(sharedPlan());
    // Checked first, because a text over the limit would give no image and hide what the rest is
    // about.
    ASSERT_LE(text.size(), PlanShare::qrMaxChars);
    const auto raster = PlanShareQR::image(text, 8);
    ASSERT_TRUE(raster);
    ASSERT_EQ(raster->width % 8, 0u);
    ASSERT_EQ(raster->dark.size(), raster->width * raster->width);
    const std::size_t modules = raster->width / 8;
    // Takes off the border of 3 modules on both sides. A QR code of version v is 17 + 4v modules
    // wide, so version 1 has 21 modules, 27 with the border, which makes 216 pixels at 8 per
    // module.
    const std::size_t code = modules - 6;
    EXPECT_EQ((code - 17) % 4, 0u); // a QR version's width
    // The border of 3 modules is light all round; the finder corner is dark just inside it.
    for (std::size_t i = 0; i < raster->width; ++i) {
        // Walks a band 24 pixels deep along all four edges at once, corners included.
        for (std::size_t b = 0; b < 3 * 8; ++b) {
            EXPECT_FALSE(raster->at(i, b));
            EXPECT_FALSE(raster->at(b, i));
            EXPECT_FALSE(raster->at(i, raster->width - 1 - b));
            EXPECT_FALSE(raster->at(raster->width - 1 - b, i));
        }
    }
    // The first and the last pixel of the same module, so a module is filled over its full 8 by 8
    // pixels.
    EXPECT_TRUE(raster->at(3 * 8, 3 * 8));
    EXPECT_TRUE(raster->at(3 * 8 + 7, 3 * 8 + 7));
    // The level sits in the two top bits of the format word beside the top-left finder, under
    // the fixed mask 10: dark then light reads level M.
    EXPECT_TRUE(raster->at(3 * 8, (3 + 8) * 8));
    // Level M is 00, which the mask turns into 10. The other levels come out as 11, 00 and 01, so
    // this pair of modules fits M alone.
    EXPECT_FALSE(raster->at((3 + 1) * 8, (3 + 8) * 8));

    // The limit for the text is 2000 characters. Beyond it, and for an empty text, a module size
    // of 0 or a far too large one, the result is empty.
    EXPECT_TRUE(PlanShareQR::image(std::string(2000, 'A'), 1));
    EXPECT_FALSE(PlanShareQR::image(std::string(2001, 'A'), 1));
    EXPECT_FALSE(PlanShareQR::image("", 8));
    EXPECT_FALSE(PlanShareQR::image(text, 0));
    EXPECT_FALSE(PlanShareQR::image(text, 100000));
}

} // namespace ostrakel_tests::plan_share_test_cpp
