// The route-plan options: JSON form and valid ranges; the question and offer records.
#include "ostrakel/cave/network/vizu_route_plan_options.hpp"
#include "ostrakel/cave/network/vizu_route_plan_records.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace ostrakel_tests::vizu_route_plan_options_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuRoutePlans;
using nlohmann::json;

namespace {

Options decode(const char* text) {
    return fromJson(json::parse(text), std::type_identity<Options>{});
}

TEST(VizuRoutePlanOptions, DecodingKeepsDefaultsForMissingKeys) {
    EXPECT_EQ(decode("{}"), Options{});
    Options four;
    four.divers = 4;
    EXPECT_EQ(decode(R"({"divers": 4})"), four);
    Options rules;
    rules.turnRule = TurnRule::thirds;
    rules.primaries = VizuPrimaries::keep;
    EXPECT_EQ(decode(R"({"turnRule": "thirds", "primaries": "keep", "other": 1})"), rules);

    Options all;
    all.rejected = {"a|b"};
    all.accepted = {"leg:a|b", "hint:shorter"};
    all.maxStagesPerDiver = 3;
    all.proposeStages = false;
    const auto encoded = toJson(all);
    EXPECT_EQ(encoded.begin().key(), "maxJumpM");
    EXPECT_EQ(encoded.size(), 12u);
    EXPECT_EQ(fromJson(json::parse(encoded.dump()), std::type_identity<Options>{}), all);
}

TEST(VizuRoutePlanOptions, WrongKindsFailTheWholeRecord) {
    for (const char* text :
         {R"({"tolM": null})", R"({"primaries": "twin"})", R"({"divers": "2"})",
          R"({"divers": 2.5})", R"({"rejected": ["a", 1]})", R"({"proposeStages": 1})", R"([])"}) {
        EXPECT_THROW(decode(text), DecodingError) << text;
    }
}

TEST(VizuRoutePlanOptions, RangesAreClosed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        void (*edit)(Options&, double);
        double value;
        bool ok;
    } cases[] = {
        {[](Options& o, double v) { o.maxJumpM = v; }, 200, true},
        {[](Options& o, double v) { o.maxJumpM = v; }, 200.5, false},
        {[](Options& o, double v) { o.maxJumpM = v; }, nan, false},
        {[](Options& o, double v) { o.tolM = v; }, 0.1, true},
        {[](Options& o, double v) { o.tolM = v; }, 0.09, false},
        {[](Options& o, double v) { o.divers = static_cast<std::int64_t>(v); }, 8, true},
        {[](Options& o, double v) { o.divers = static_cast<std::int64_t>(v); }, 9, false},
        {[](Options& o, double v) { o.stageFillBar = v; }, 49, false},
        {[](Options& o, double v) { o.stageVolumeL = v; }, 30, true},
        {[](Options& o, double v) { o.maxStagesPerDiver = static_cast<std::int64_t>(v); }, 7,
         false},
        {[](Options& o, double v) { o.rejected.assign(static_cast<std::size_t>(v), "k"); }, 200,
         true},
        {[](Options& o, double v) { o.rejected.assign(static_cast<std::size_t>(v), "k"); }, 201,
         false},
    };
    for (const auto& c : cases) {
        Options o;
        c.edit(o, c.value);
        EXPECT_EQ(valid(o), c.ok) << c.value;
    }
}

TEST(VizuRoutePlanRecords, NumberingOrdersByDistanceAndMarksAccepted) {
    EXPECT_TRUE(numbered({}, Options{}).empty());
    std::vector<Question> qs{
        {.id = "a", .kind = "k", .text = "t", .atM = 120.0},
        {.id = "b", .kind = "k", .text = "t"},
        {.id = "c", .kind = "k", .text = "t", .atM = 40.0},
        {.id = "d", .kind = "k", .text = "t", .answered = true, .atM = 120.0},
    };
    Options o;
    o.accepted = {"b"};
    const auto out = numbered(qs, o);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].id, "c");
    EXPECT_EQ(out[1].id, "a");
    EXPECT_EQ(out[2].id, "d");
    EXPECT_EQ(out[3].id, "b");
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].n, static_cast<std::int64_t>(i + 1));
    }
    EXPECT_FALSE(out[0].answered);
    EXPECT_TRUE(out[2].answered);
    EXPECT_TRUE(out[3].answered);
}

TEST(VizuRoutePlanRecords, QuestionAndOfferJson) {
    const auto q = fromJson(json::parse(R"({"id": "i", "kind": "k", "text": "t"})"),
                            std::type_identity<Question>{});
    EXPECT_EQ(q, (Question{.id = "i", .kind = "k", .text = "t"}));
    EXPECT_EQ(q.options, (std::vector<std::string>{"OPT_ACCEPT", "OPT_FIX"}));
    const auto back = toJson(q);
    EXPECT_FALSE(back.contains("x") || back.contains("y") || back.contains("atM"));
    EXPECT_EQ(back.size(), 9u);

    const auto withNullX =
        fromJson(json::parse(R"({"id": "i", "kind": "k", "text": "t", "x": null})"),
                 std::type_identity<Question>{});
    EXPECT_FALSE(withNullX.x);
    for (const char* bad :
         {R"({"id": "i", "kind": "k", "text": "t", "n": null})", R"({"id": "i", "kind": "k"})",
          R"({"id": "i", "kind": "k", "text": "t", "x": "1"})",
          R"({"id": "i", "kind": "k", "text": "t", "answered": null})"}) {
        EXPECT_THROW(fromJson(json::parse(bad), std::type_identity<Question>{}), DecodingError)
            << bad;
    }

    const char* offer = R"({"label": "S1", "volumeL": 11.1, "fillBar": 207, "gas": "Air",
                            "dropM": 120, "ruleBar": 103.5, "text": "S1"})";
    const auto s = fromJson(json::parse(offer), std::type_identity<StageOffer>{});
    EXPECT_FALSE(s.landmark);
    EXPECT_FALSE(toJson(s).contains("landmark"));
    auto noText = json::parse(offer);
    noText.erase("text");
    EXPECT_THROW(fromJson(noText, std::type_identity<StageOffer>{}), DecodingError);

    Cylinders c{.primaries = VizuPrimaries::sidemount, .stages = {s}, .needed = 1, .cap = 2};
    const auto cj = toJson(c);
    EXPECT_EQ(cj["primaries"], "sidemount");
    EXPECT_EQ(fromJson(json::parse(cj.dump()), std::type_identity<Cylinders>{}), c);
}

} // namespace

} // namespace ostrakel_tests::vizu_route_plan_options_test_cpp
