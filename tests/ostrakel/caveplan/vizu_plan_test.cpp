// The cave plan record: defaults, tolerant reading, the fifth-rule form and derived members.
#include "ostrakel/caveplan/vizu_plan.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"
#include "tests/ostrakel/caveplan/vizu_plan_fixture.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_plan_test_cpp {

using namespace ostrakel;
using ostrakel::testing::fullVizuPlan;
using ostrakel::testing::keysOf;
using ostrakel::testing::read;
using ostrakel::testing::roundTrip;

namespace {

// Two points, the fewest the validation accepts for a line. Neither sets a name, a note or any
// other optional member, so what a plan read from this text holds beyond ids, distances and depths
// comes from the reader's defaults.
constexpr const char* twoPoints =
    R"([{"id":"A","distanceM":0,"depthM":0},{"id":"B","distanceM":300,"depthM":20}])";

// Joins raw JSON text without checking it, so that a case can pass a member of the wrong type. The
// comma is added here and only when members follow: planWith("") ends right after the points,
// while "version":2 becomes {"points":[…],"version":2}. A caller must therefore not bring its own
// leading comma.
std::string planWith(const std::string& members) {
    std::string text = std::string(R"({"points":)") + twoPoints;
    if (!members.empty()) {
        text += "," + members;
    }
    return text + "}";
}

// Sets the three members a test cares about and leaves the rest of the point at its defaults, so
// two points made from equal arguments compare equal.
VizuPoint point(std::string id, double distanceM, double depthM) {
    return VizuPoint{.id = std::move(id), .distanceM = distanceM, .depthM = depthM};
}

} // namespace

TEST(VizuPlan, MinimalObjectReadsDefaultsAndWritesOnlyAlwaysKeys) {
    const auto plan = read<VizuPlan>(planWith("").c_str());
    EXPECT_EQ(plan.version, 1);
    ASSERT_EQ(plan.points.size(), 2u);
    EXPECT_EQ(plan.swimSpeedMpm, 15.0);
    EXPECT_EQ(plan.turnRule, TurnRule::thirds);
    // The share is optional: a plan that stores none reads as absent, not as 0. The turn reserve
    // below has a real default of 0 instead.
    EXPECT_FALSE(plan.turnFraction);
    EXPECT_EQ(plan.turnReserveBar, 0.0);
    EXPECT_EQ(plan.sidemountBalanceBar, 30.0);
    EXPECT_EQ(plan.targetHoldMin, 0.0);
    EXPECT_TRUE(plan.stages.empty());
    EXPECT_EQ(plan.outOfGas, VizuOutOfGas{});
    EXPECT_EQ(plan.bailout, VizuBailout{});
    EXPECT_EQ(plan.stageRule, StageRule::thirds);
    EXPECT_TRUE(plan.lineMarks.empty());
    EXPECT_TRUE(plan.stageZones.empty());
    EXPECT_EQ(plan.maxStagesPerDiver, 2);
    // Every optional field is absent: equal to a plan made with only its points.
    EXPECT_EQ(plan, VizuPlan{.points = plan.points});

    // The vectors are compared element by element, so the order of the keys is checked as well as
    // their presence. Empty lists such as stages and lineMarks are still written, while an absent
    // optional such as turnFraction leaves no key at all, not even a null.
    const std::vector<std::string> always{
        "version",       "points",           "swimSpeedMpm",
        "turnRule",      "turnReserveBar",   "sidemountBalanceBar",
        "targetHoldMin", "stages",           "outOfGas",
        "bailout",       "stageRule",        "lineMarks",
        "stageZones",    "maxStagesPerDiver"};
    EXPECT_EQ(keysOf(toJson(plan)), always);
}

// The plan is compared twice. Equality shows that every value it covers survives writing and
// reading; the equal texts show that writing the result again gives the same keys, order and
// number format.
TEST(VizuPlan, FullyPopulatedPlanRoundTripsEqual) {
    const auto plan = fullVizuPlan();
    const auto back = roundTrip(plan);
    EXPECT_EQ(back, plan);
    EXPECT_EQ(toJson(back).dump(), toJson(plan).dump());

    // Optional members stand at fixed places among the ones that are always written: turnFraction,
    // for example, comes between turnRule and turnReserveBar. The key turnRuleFifth is not in this
    // list, so the fixture has to use a turn rule other than fifth.
    const std::vector<std::string> order{"version",
                                         "points",
                                         "swimSpeedMpm",
                                         "turnRule",
                                         "turnFraction",
                                         "turnReserveBar",
                                         "sidemountBalanceBar",
                                         "targetHoldMin",
                                         "stages",
                                         "outOfGas",
                                         "bailout",
                                         "stageRule",
                                         "lineMarks",
                                         "lineMarkStepM",
                                         "stageZones",
                                         "stageSizes",
                                         "maxStagesPerDiver",
                                         "nav",
                                         "ccr",
                                         "preset",
                                         "level",
                                         "dpv",
                                         "team",
                                         "slate",
                                         "atlasRoute",
                                         "twinset",
                                         "backReserveFraction",
                                         "manualJumps",
                                         "jumpSetMin",
                                         "jumpRemoveMin",
                                         "inventory",
                                         "checklist",
                                         "routeKind",
                                         "photoPlan",
                                         "depthAssumption",
                                         "entrance",
                                         "envAnswer"};
    EXPECT_EQ(keysOf(toJson(plan)), order);
}

// Samples equality at three depths: a text inside an optional record, an optional coordinate of a
// list element and a flag inside another optional record. The fixture must fill all three, since
// the test dereferences them unchecked, and its values must differ from the ones set here.
TEST(VizuPlan, EachFieldTakesPartInEquality) {
    const auto plan = fullVizuPlan();
    auto other = plan;
    other.atlasRoute->updatedAt = "2025-01-04";
    EXPECT_NE(other, plan);
    // Starting again from the full plan drops the previous change. If it stayed, the next
    // comparison would find the plans unequal for the old reason and prove nothing about the new
    // one.
    other = plan;
    other.points[1].x.reset();
    EXPECT_NE(other, plan);
    other = plan;
    other.envAnswer->params = false;
    EXPECT_NE(other, plan);
}

// Members of this group are strict: a wrong shape throws instead of falling back to a default, and
// one bad element is enough to lose the whole plan. Null is a border case: it is refused for
// points, yet for stages, atlasRoute and photoPlan it counts as absent, as the fallback test below
// shows.
TEST(VizuPlan, RequiredPartsFailTheWholePlan) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The faults outside the points go through planWith, so the points are good and the exception
    // has to come from the named member.
    const Case cases[] = {
        {"no points", R"({"version":1})"},
        {"null points", R"({"points":null})"},
        {"points not a list", R"({"points":{"id":"A"}})"},
        {"point without distance", R"({"points":[{"depthM":3}]})"},
        {"not an object", R"([1,2])"},
        {"broken stage", planWith(R"("stages":[{"breatheIn":true}])")},
        {"stages not a list", planWith(R"("stages":"none")")},
        {"broken atlas route", planWith(R"("atlasRoute":{"id":"x"})")},
        {"broken photo plan", planWith(R"("photoPlan":{"capture":"drawn"})")},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(read<VizuPlan>(c.text.c_str()), DecodingError) << c.name;
    }
}

TEST(VizuPlan, ErrorsNameTheFailingPath) {
    try {
        // The first point is complete and the fault sits in the second, so the index in the
        // message has to come from the element that failed. The first point also has no id, which
        // shows that a missing id is no error.
        read<VizuPlan>(R"({"points":[{"distanceM":0,"depthM":0},{"depthM":3}]})");
        // Reached only when the read returns normally. Without this line a reader that accepted
        // the text would let the test pass, as the catch block would never run.
        FAIL() << "expected a decoding error";
    } catch (const DecodingError& e) {
        // The outer reader puts its own path in front of the inner message: VizuPlan.points[1] is
        // where the element stands, counted from zero, and VizuPoint.distanceM is what it lacks.
        EXPECT_EQ(std::string(e.what()), "VizuPlan.points[1]: VizuPoint.distanceM: missing");
    }
}

// Members outside the strict group never fail the plan here: a bad value makes an optional one
// absent and gives any other its default. A list is taken whole or not at all, so [10,"x"] reads
// as an empty list, not as [10]. Reading checks shape and not range, which is why a turn reserve
// of -5 is kept.
TEST(VizuPlan, OtherKeysFallBackToTheirDefaults) {
    struct Case {
        const char* name;
        std::string members;
        // A plain function pointer, so the checks below cannot capture anything and judge only the
        // plan handed to them.
        bool (*check)(const VizuPlan&);
    };
    // Enum texts must match exactly: "Quarter" with a capital gives thirds, just like the unknown
    // "half". Numbers are not read from text, so a speed of "15" falls back to 15.0. A whole
    // number written as 4.0 is accepted as version 4, while 1.5 gives version 1.
    const Case cases[] = {
        {"null stages and photo plan", R"("stages":null,"photoPlan":null,"atlasRoute":null)",
         [](const VizuPlan& p) { return p.stages.empty() && !p.photoPlan && !p.atlasRoute; }},
        {"dpv as text", R"("dpv":"fast")", [](const VizuPlan& p) { return !p.dpv; }},
        {"unknown turn rule", R"("turnRule":"half")",
         [](const VizuPlan& p) { return p.turnRule == TurnRule::thirds; }},
        {"capitalised turn rule", R"("turnRule":"Quarter")",
         [](const VizuPlan& p) { return p.turnRule == TurnRule::thirds; }},
        {"unknown stage rule", R"("stageRule":"quarter")",
         [](const VizuPlan& p) { return p.stageRule == StageRule::thirds; }},
        {"broken env answer", R"("envAnswer":{"water":"brackish"})",
         [](const VizuPlan& p) { return !p.envAnswer; }},
        {"swim speed as text", R"("swimSpeedMpm":"15")",
         [](const VizuPlan& p) { return p.swimSpeedMpm == 15.0; }},
        {"fractional version", R"("version":1.5)",
         [](const VizuPlan& p) { return p.version == 1; }},
        {"whole float version", R"("version":4.0)",
         [](const VizuPlan& p) { return p.version == 4; }},
        {"out of gas as list", R"("outOfGas":[1])",
         [](const VizuPlan& p) { return p.outOfGas == VizuOutOfGas{}; }},
        {"one bad line mark", R"("lineMarks":[10,"x"])",
         [](const VizuPlan& p) { return p.lineMarks.empty(); }},
        {"one bad zone", R"("stageZones":[{"fromM":1,"toM":2},{"fromM":1}])",
         [](const VizuPlan& p) { return p.stageZones.empty(); }},
        {"bad stage size", R"("stageSizes":[{"volumeL":7}])",
         [](const VizuPlan& p) { return !p.stageSizes; }},
        {"bad manual jump", R"("manualJumps":[{"fromPointId":"A"}])",
         [](const VizuPlan& p) { return !p.manualJumps; }},
        {"checklist with number", R"("checklist":["a",2])",
         [](const VizuPlan& p) { return !p.checklist; }},
        {"unknown preset and level", R"("preset":"padi","level":"expert")",
         [](const VizuPlan& p) { return !p.preset && !p.level; }},
        {"unknown twinset and route kind", R"("twinset":"manifold","routeKind":"Traverse")",
         [](const VizuPlan& p) { return !p.twinset && !p.routeKind; }},
        {"nav with bad provenance", R"("nav":{"profileId":"p","provenance":{"errM":"ten"}})",
         [](const VizuPlan& p) { return !p.nav; }},
        {"depth assumption without mode", R"("depthAssumption":{"depthM":20})",
         [](const VizuPlan& p) { return !p.depthAssumption; }},
        {"entrance as number", R"("entrance":5)", [](const VizuPlan& p) { return !p.entrance; }},
        {"team with a non-object", R"("team":[{},3])", [](const VizuPlan& p) { return !p.team; }},
        {"negative values are kept", R"("turnReserveBar":-5,"maxStagesPerDiver":-1)",
         [](const VizuPlan& p) { return p.turnReserveBar == -5 && p.maxStagesPerDiver == -1; }},
        {"unknown keys are ignored", R"("colour":"blue","version":2)",
         [](const VizuPlan& p) { return p.version == 2; }},
    };
    for (const auto& c : cases) {
        // The string made by planWith is a temporary that lives until the end of this full
        // expression, so the pointer from c_str stays valid while the plan is read and checked.
        EXPECT_TRUE(c.check(read<VizuPlan>(planWith(c.members).c_str()))) << c.name;
    }
}

// The fifth rule is stored as three members that must agree: the rule custom, a share of 0.2 and
// an object under turnRuleFifth. When they do, the plan gets the rule fifth and its fraction comes
// from kept, not from the stored 0.2; without a kept value the fraction is absent. When they do
// not, the mark is ignored and rule and share stay as stored.
TEST(VizuPlan, FifthRuleCompatibleForm) {
    struct Case {
        const char* name;
        std::string members;
        TurnRule rule;
        std::optional<double> fraction;
    };
    // The share may differ slightly from 0.2: 0.2000000005 is off by 5e-10 and still restores the
    // rule, 0.200001 is off by 1e-6 and stays custom. A kept value of the wrong type spoils the
    // mark, whereas null counts as no value. The rule is also accepted under its own name, without
    // any mark.
    const Case cases[] = {
        {"mark restores fifth",
         R"("turnRule":"custom","turnFraction":0.2,"turnRuleFifth":{"kept":0.3})", TurnRule::fifth,
         0.3},
        {"empty mark", R"("turnRule":"custom","turnFraction":0.2,"turnRuleFifth":{})",
         TurnRule::fifth, std::nullopt},
        {"null kept", R"("turnRule":"custom","turnFraction":0.2,"turnRuleFifth":{"kept":null})",
         TurnRule::fifth, std::nullopt},
        {"within tolerance",
         R"("turnRule":"custom","turnFraction":0.2000000005,"turnRuleFifth":{"kept":0.3})",
         TurnRule::fifth, 0.3},
        {"just outside tolerance",
         R"("turnRule":"custom","turnFraction":0.200001,"turnRuleFifth":{"kept":0.3})",
         TurnRule::custom, 0.200001},
        {"other share stays custom",
         R"("turnRule":"custom","turnFraction":0.25,"turnRuleFifth":{"kept":0.3})",
         TurnRule::custom, 0.25},
        {"mark not an object", R"("turnRule":"custom","turnFraction":0.2,"turnRuleFifth":5)",
         TurnRule::custom, 0.2},
        {"kept as text", R"("turnRule":"custom","turnFraction":0.2,"turnRuleFifth":{"kept":"0.3"})",
         TurnRule::custom, 0.2},
        {"no share", R"("turnRule":"custom","turnRuleFifth":{"kept":0.3})", TurnRule::custom,
         std::nullopt},
        {"not custom", R"("turnRule":"thirds","turnFraction":0.2,"turnRuleFifth":{"kept":0.3})",
         TurnRule::thirds, 0.2},
        {"stored directly", R"("turnRule":"fifth")", TurnRule::fifth, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto plan = read<VizuPlan>(planWith(c.members).c_str());
        EXPECT_EQ(plan.turnRule, c.rule) << c.name;
        // Checked along with the rule, since a reader that restored fifth but left the stored 0.2
        // in place would satisfy the first comparison alone.
        EXPECT_EQ(plan.turnFraction, c.fraction) << c.name;
    }
}

// The counterpart of the reading test above. A reader that does not know the mark sees a custom
// rule with a share of 0.2, and the mark carries what is needed to get the original plan back.
TEST(VizuPlan, FifthRuleIsWrittenAsCustomAndReadsBack) {
    // Both an absent fraction and one of 0.35 are tried, because turnFraction is taken up by 0.2
    // in the written form and the plan's own value has to travel under kept.
    for (const auto& fraction : {std::optional<double>{}, std::optional<double>{0.35}}) {
        VizuPlan plan{.points = {point("A", 0, 0), point("B", 100, 10)},
                      .turnRule = TurnRule::fifth,
                      .turnFraction = fraction};
        const auto json = toJson(plan);
        EXPECT_EQ(json["turnRule"], "custom");
        EXPECT_EQ(json["turnFraction"], 0.2);
        const auto keys = keysOf(json);
        // Offsets 3 to 7 skip version, points and swimSpeedMpm and take the next four keys, the
        // end being exclusive. The range exists because the writer always puts out more than seven
        // keys.
        EXPECT_EQ(std::vector<std::string>(keys.begin() + 3, keys.begin() + 7),
                  (std::vector<std::string>{"turnRule", "turnFraction", "turnRuleFifth",
                                            "turnReserveBar"}));
        if (fraction) {
            EXPECT_EQ(json["turnRuleFifth"], nlohmann::ordered_json({{"kept", 0.35}}));
        } else {
            // Without a fraction the mark is an empty object, not a null or a missing key. The
            // reader needs an object here to tell fifth from a custom rule that happens to use
            // 0.2.
            EXPECT_EQ(json["turnRuleFifth"], nlohmann::ordered_json::object());
        }
        EXPECT_EQ(roundTrip(plan), plan);
    }
}

// JSON has no notation for NaN or infinity, and nlohmann's dump would turn them into null, losing
// the number silently. Writing throws instead, wherever in the plan the value sits: a plain
// member, a list, a point or a nested record.
TEST(VizuPlan, NonFiniteNumbersAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto plan = VizuPlan{.points = {point("A", 0, 0), point("B", 100, 10)}};
    auto bad = plan;
    bad.swimSpeedMpm = nan;
    EXPECT_THROW(toJson(bad), EncodingError);
    // A fresh copy for each fault: with the NaN speed still in place, the next exception could
    // come from that and not from the mark.
    bad = plan;
    bad.lineMarks = {10, inf};
    EXPECT_THROW(toJson(bad), EncodingError);
    bad = plan;
    bad.points[1].x = inf;
    EXPECT_THROW(toJson(bad), EncodingError);
    bad = plan;
    bad.turnRule = TurnRule::fifth;
    // For the fifth rule the fraction is written under kept while turnFraction gets 0.2, so this
    // reaches a value that a check of turnFraction alone would miss.
    bad.turnFraction = nan;
    EXPECT_THROW(toJson(bad), EncodingError);
    bad = plan;
    bad.bailout.swimRmv = -inf;
    EXPECT_THROW(toJson(bad), EncodingError);
}

// The stored kind does not decide alone. While an atlas route is set, a stored traverse still
// counts as out and back; once the route is gone the stored kind applies, and with none stored the
// answer is out and back again. A plan is through for both traverse and circuit.
TEST(VizuPlan, KindAndThrough) {
    auto plan = fullVizuPlan();
    plan.routeKind = VizuRouteKind::traverse;
    EXPECT_EQ(plan.kind(), VizuRouteKind::outAndBack);
    EXPECT_FALSE(plan.through());
    plan.atlasRoute.reset();
    EXPECT_EQ(plan.kind(), VizuRouteKind::traverse);
    EXPECT_TRUE(plan.through());
    plan.routeKind = VizuRouteKind::circuit;
    EXPECT_TRUE(plan.through());
    plan.routeKind.reset();
    EXPECT_EQ(plan.kind(), VizuRouteKind::outAndBack);
    EXPECT_FALSE(plan.through());
}

// Ids match without regard to case, beyond ASCII too: "öSE" finds "Öse", which a byte by byte
// comparison of ASCII letters would miss. An exact spelling has no precedence, so "B" gives 2, the
// place of "b", although "B" itself stands at 3.
TEST(VizuPlan, EntryTargetAndPointIndex) {
    VizuPlan plan{.points = {point("7c9e6679-7425-40de-944b-e07fc1f90ae7", 0, 0),
                             point("Öse", 50, 5), point("b", 100, 10), point("B", 150, 12)}};
    EXPECT_EQ(plan.entry().distanceM, 0);
    EXPECT_EQ(plan.target().distanceM, 150);
    EXPECT_EQ(plan.lastIndex(), 3);

    struct Case {
        std::optional<std::string_view> id;
        // Signed, because -1 stands for no match. Callers have to test for it before using the
        // result as an index.
        std::ptrdiff_t index;
    };
    const Case cases[] = {
        {"7C9E6679-7425-40DE-944B-E07FC1F90AE7", 0},
        {"öSE", 1},
        {"B", 2}, // the first match wins
        {"c", -1},
        {"", -1},
        {std::nullopt, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plan.pointIndex(c.id), c.index) << (c.id ? *c.id : "absent");
    }

    // A plan without points still answers: entry and target give a point at distance 0 instead of
    // reaching into an empty list. Only lastIndex, with -1, tells such a plan apart from one whose
    // points lie at 0.
    const VizuPlan empty;
    EXPECT_EQ(empty.lastIndex(), -1);
    EXPECT_EQ(empty.entry().distanceM, 0);
    EXPECT_EQ(empty.target().distanceM, 0);
    EXPECT_EQ(empty.pointIndex("x"), -1);
}

TEST(VizuPlan, MarkDistances) {
    struct Case {
        const char* name;
        std::vector<double> points;
        std::vector<double> marks;
        std::optional<double> step;
        std::vector<double> expected;
    };
    // In the first case the points give 0, 100 and 250. Of the marks, 50 is new, 100 is a repeat,
    // and 300 and -5 lie off the line; the step of 100 adds 200. Sorted, that is 0, 50, 100, 200,
    // 250. Repeats are dropped only when equal: the mark 5e-10 past the target is within
    // tolerance, so it is kept, and it stands beside 100 instead of merging with it.
    const Case cases[] = {
        {"marks and step", {0, 100, 250}, {50, 100, 300, -5}, 100.0, {0, 50, 100, 200, 250}},
        {"step below one adds nothing", {0, 100, 250}, {}, 0.5, {0, 100, 250}},
        {"step not below the line", {0, 100}, {}, 100.0, {0, 100}},
        {"mark just past the target is kept",
         {0, 100},
         {100.0000000005},
         std::nullopt,
         {0, 100, 100.0000000005}},
        {"no marks", {0, 30, 60}, {}, std::nullopt, {0, 30, 60}},
        {"out of order points", {0, 80, 40, 120}, {}, std::nullopt, {0, 40, 80, 120}},
        {"non-finite mark and step",
         {0, 100},
         {std::nan("")},
         std::numeric_limits<double>::infinity(),
         {0, 100}},
        {"no points", {}, {5}, 1.0, {}},
    };
    for (const auto& c : cases) {
        VizuPlan plan;
        for (double d : c.points) {
            // The points share one id and depth, as only their distances enter the result. They
            // are added in the order of the case, which lets the 0, 80, 40, 120 case show the
            // sorting.
            plan.points.push_back(point("p", d, 0));
        }
        plan.lineMarks = c.marks;
        plan.lineMarkStepM = c.step;
        EXPECT_EQ(plan.markDistances(), c.expected) << c.name;
    }
}

// A step of 1 m on a 5000 m line would give 4999 marks between the ends, so the limit cuts the
// list. The target still appears, as the cut falls on regular marks and not on point distances.
// That leaves a gap from 1998 to 5000.
TEST(VizuPlan, RegularMarksStopAtTwoThousandCollectedValues) {
    VizuPlan plan{.points = {point("A", 0, 0), point("B", 5000, 10)}, .lineMarkStepM = 1.0};
    const auto marks = plan.markDistances();
    // Two point distances and 1,998 regular marks (1 … 1998) are collected.
    ASSERT_EQ(marks.size(), 2000u);
    // The entry at 0 takes index 0, so from here up to 1998 each index equals its distance in
    // metres.
    EXPECT_EQ(marks[1], 1.0);
    EXPECT_EQ(marks[1998], 1998.0);
    EXPECT_EQ(marks.back(), 5000.0);
}

TEST(VizuPlan, JumpTimes) {
    VizuPlan plan;
    EXPECT_EQ(plan.jumpSet(), 2.0);
    EXPECT_EQ(plan.jumpRemove(), 1.0);
    plan.jumpSetMin = 4.5;
    plan.jumpRemoveMin = 0.5;
    EXPECT_EQ(plan.jumpSet(), 4.5);
    EXPECT_EQ(plan.jumpRemove(), 0.5);
}

TEST(VizuPlan, HostileNestingDoesNotRecurse) {
    // Deeper than any stack would survive if a reader descended into it. Built and moved, never
    // copied, since copying a value is itself recursive.
    const auto deep = [] {
        // Built from the inside out: every pass wraps the current value in a new array, so 200,000
        // passes leave 200,001 arrays inside one another. The loop itself needs no recursion.
        nlohmann::json value = nlohmann::json::array();
        for (int i = 0; i < 200000; ++i) {
            nlohmann::json outer = nlohmann::json::array();
            outer.push_back(std::move(value));
            value = std::move(outer);
        }
        return value;
    };
    auto doc = nlohmann::json::parse(planWith(""));
    for (const char* key : {"dpv", "nav", "team", "checklist", "lineMarks", "unknownKey"}) {
        doc[key] = deep();
    }
    doc["entrance"] = nlohmann::json::object();
    doc["entrance"]["fix"] = deep();
    // Converts the document directly rather than through read, which takes text. The tag argument
    // carries no data and only selects the type to produce.
    const auto plan = fromJson(doc, std::type_identity<VizuPlan>{});
    EXPECT_FALSE(plan.dpv);
    EXPECT_FALSE(plan.nav);
    EXPECT_FALSE(plan.team);
    EXPECT_TRUE(plan.lineMarks.empty());
    // The entrance is an object and is therefore kept, and just its bad fix is dropped: the
    // fallback works per member, not for the whole record. The assertion stops the test before the
    // dereference below.
    ASSERT_TRUE(plan.entrance);
    EXPECT_FALSE(plan.entrance->fix);
    // The photo plan is strict, so the same value that was dropped for dpv or nav now fails the
    // whole plan, by an exception and not by running out of stack.
    doc["photoPlan"] = deep();
    EXPECT_THROW(fromJson(doc, std::type_identity<VizuPlan>{}), DecodingError);
}

// Raw texts are matched with their case, which is what makes a capitalised rule fall back when a
// plan is read. The cases are listed in a fixed order, with fifth last among the six turn rules.
TEST(VizuEnums, RawTextsAndCases) {
    EXPECT_EQ(fromRawValue<TurnRule>("thirds"), TurnRule::thirds);
    EXPECT_FALSE(fromRawValue<TurnRule>("Thirds"));
    EXPECT_EQ(rawValue(TurnRule::halfPlus15), "halfPlus15");
    const auto rules = allCases<TurnRule>();
    ASSERT_EQ(rules.size(), 6u);
    EXPECT_EQ(rules.back(), TurnRule::fifth);
    EXPECT_EQ(allCases<StageRule>().size(), 4u);
    EXPECT_EQ(allCases<VizuPointKind>().front(), VizuPointKind::entry);
    EXPECT_EQ(rawValue(StageZoneKind::noDrop), "noDrop");
    EXPECT_EQ(fromRawValue<VizuTwinset>("unspecified"), VizuTwinset::unspecified);
    // Checked while compiling, so a change of this trait stops the build instead of failing a run.
    // The texts of this enum can still be read, as the line above shows, although its cases are
    // not offered as a list.
    static_assert(!RawEnum<VizuTwinset>::enumerable);
}

} // namespace ostrakel_tests::vizu_plan_test_cpp
