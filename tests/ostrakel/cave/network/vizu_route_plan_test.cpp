// Planning a cave dive over a surveyed network: refusals, route questions, cylinders and the
// calculated result.
#include "ostrakel/cave/network/vizu_route_plan.hpp"

#include "ostrakel/cave/network/vizu_route_plan_network.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/network/vizu_route_net_fixture.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::vizu_route_plan_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuRoutePlans;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

/// Entrance E, then 300 m of laid line at 12 to 24 m.
VizuProfile mainLine() {
    // The leg lengths equal the steps in x, so a distance along the route can be read straight
    // from a station's x, which gives the 300 m to T expected below.
    auto net = netOf({{"E", 0, 0, 3}, {"S1", 100, 0, 12}, {"S2", 200, 0, 18}, {"T", 300, 0, 24}},
                     {netLeg("E", "S1", 100), netLeg("S1", "S2", 100), netLeg("S2", "T", 100)});
    net.stations[0].entrance = true;
    return net;
}

/// One fixed input for the whole suite: samples get fresh identifiers on every call.
const PlanInput& input() {
    // The static is built once, so both sides of a comparison with input() hold the same
    // identifiers. The cave part is removed so that plan() has to create it, and so that a refusal
    // that leaves one behind shows up as a difference.
    static const PlanInput p = [] {
        PlanInput made = PlanInput::sampleTech();
        made.vizu.reset();
        return made;
    }();
    return p;
}

bool has(const Result& r, std::string_view id) {
    return std::any_of(r.questions.begin(), r.questions.end(),
                       [id](const Question& q) { return q.id == id; });
}

// Worded results depend on the global language and unit settings. GoogleTest creates a new fixture
// object for each test, so these members hold English and metric for the length of one test.
class VizuRoutePlan : public ::testing::Test {
protected:
    ScopedLanguage en{"en"};
    ScopedUnits metric{UnitSystem::metric};
};

TEST_F(VizuRoutePlan, PlansCalculatesAndWordsTheDive) {
    const Result r = plan(input(), mainLine(), "E", "T", Options{}, {});
    // The message after << is evaluated only when the assertion fails, so the error is
    // dereferenced just when there is one.
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_FALSE(r.calcError) << r.calcError.value_or("");
    ASSERT_TRUE(r.route);
    ASSERT_TRUE(r.input.vizu);
    EXPECT_GE(r.input.vizu->points.size(), 2u);
    EXPECT_EQ(r.input.cylinders.front().id, twinID);
    EXPECT_EQ(r.input.cylinders.front().gas, (Gas{0.32, 0})); // not deeper than 30 m
    EXPECT_EQ(r.input.vizu->turnRule, TurnRule::quarter);
    EXPECT_EQ(r.input.vizu->maxStagesPerDiver, 2);
    // The turn point is measured along the route, so it cannot lie beyond the 300 m of the whole
    // line.
    ASSERT_TRUE(r.turnM);
    EXPECT_LE(*r.turnM, 300);
    EXPECT_FALSE(r.gas.empty());
    EXPECT_EQ(r.gas.front().startBar, 232);
    ASSERT_TRUE(r.cylinders);
    EXPECT_EQ(r.cylinders->primaryGas, "EAN32");
    EXPECT_TRUE(r.verdict);
    ASSERT_GE(r.steps.size(), 3u);
    EXPECT_EQ(r.steps.front().kind, "brief");
    EXPECT_EQ(r.steps.back().kind, "exit");
    EXPECT_EQ(r.built, VizuRouteText::text("BUILT", VizuFormat::metres(300), 0, 0, 0));
    // The only questions are stage drops the route has no landmark for.
    for (const auto& q : r.questions) {
        EXPECT_EQ(q.kind, "stage") << q.id;
    }
    // Offers and planned stages have to match one to one, and the needed count follows from the
    // list of offers.
    EXPECT_EQ(r.cylinders->stages.size(), r.input.vizu->stages.size());
    EXPECT_EQ(r.cylinders->needed, static_cast<std::int64_t>(r.cylinders->stages.size()));
}

TEST_F(VizuRoutePlan, RefusalsKeepTheInputAndNumberTheReadQuestions) {
    const std::vector<Question> read{{.id = "r", .kind = "k", .text = "t"}};
    // Two reasons for refusal hold at once here: the plan already carries an atlas route, and nine
    // divers are asked for. The atlas message has to win, so that check comes before the one on
    // the options.
    PlanInput atlas = input();
    atlas.vizu.emplace(VizuPlan{});
    atlas.vizu.mutate().points = {{.id = "p"}};
    atlas.vizu.mutate().atlasRoute = sampleRoute();
    Options bad;
    bad.divers = 9;
    const Result busy = plan(atlas, mainLine(), "E", "T", bad, read);
    EXPECT_EQ(busy.error, VizuRoutePlanner::atlasBusy(atlas));
    EXPECT_EQ(busy.input, atlas);

    // Each of the three option sets breaks a single limit: nine divers, a stage fill of 49 bar, or
    // 201 rejected keys. All of them end in the same general error text.
    Options fill;
    fill.stageFillBar = 49;
    Options rejected;
    rejected.rejected.assign(201, "k");
    for (const Options& o : {bad, fill, rejected}) {
        const Result r = plan(input(), mainLine(), "E", "T", o, read);
        EXPECT_EQ(r.error, VizuRouteText::text("ERR_NETWORK"));
        ASSERT_EQ(r.questions.size(), 1u);
        // The question was passed in without a number. Even a refused plan hands it back, numbered
        // from 1.
        EXPECT_EQ(r.questions[0].n, 1);
        EXPECT_TRUE(r.warnings.empty());
        EXPECT_FALSE(r.route);
        EXPECT_EQ(r.input, input());
    }
}

TEST_F(VizuRoutePlan, UnreachableTargetNamesTheNearestStation) {
    auto net = mainLine();
    // F1 and F2 form a piece of their own, 100 m past T, too far off for a jump to be proposed
    // under the default options.
    net.stations.push_back({.id = "F1", .x = 400, .y = 0});
    net.stations.push_back({.id = "F2", .x = 500, .y = 0});
    net.legs.push_back(netLeg("F1", "F2", 100, "far"));
    const Result r = plan(input(), net, "E", "F2", Options{}, {});
    // The distance runs from the target itself, not from the nearer end of its piece: F2 at x =
    // 500 to T at x = 300 is 200 m.
    EXPECT_EQ(r.error, VizuRouteText::text("ERR_NO_PATH", VizuFormat::metres(200)));
    ASSERT_TRUE(r.nearest);
    EXPECT_EQ(r.nearest->id, "T");

    // An id that is not in the net has no position to measure from, so the text shows a dash in
    // place of a distance and no nearest station is set.
    const Result missing = plan(input(), net, "E", "nowhere", Options{}, {});
    EXPECT_EQ(missing.error, VizuRouteText::text("ERR_NO_PATH", "\u2014"));
    EXPECT_FALSE(missing.nearest);
}

TEST_F(VizuRoutePlan, ProposedJumpIsAskedUnderAStableId) {
    auto net = mainLine();
    // A side line whose loose end lies 12 m off the middle of S1–S2.
    net.stations.push_back({.id = "B1", .depthM = 15, .x = 150, .y = 12});
    net.stations.push_back({.id = "B2", .depthM = 20, .x = 150, .y = 112});
    net.legs.push_back(netLeg("B1", "B2", 100, "B"));
    const Result r = plan(input(), net, "E", "B2", Options{}, {});
    ASSERT_FALSE(r.error) << *r.error;
    const auto q = std::find_if(r.questions.begin(), r.questions.end(),
                                [](const Question& x) { return x.kind == "jump"; });
    ASSERT_NE(q, r.questions.end());
    // The id is built from the two station ids of the proposed leg. Planning the same net again
    // gives the same id, which is what lets a stored answer find its question.
    EXPECT_EQ(q->id, "leg:" + legKey("B1", "jump-B1"));
    // The jump leaves the main line after the 100 m of E–S1 and half of S1–S2, so at 100 + 50 =
    // 150 m.
    EXPECT_EQ(q->atM, 150.0);
    EXPECT_EQ(q->options, (std::vector<std::string>{"OPT_ACCEPT", "OPT_REMOVE"}));

    Options accepted;
    // An accepted question stays in the list and is marked as answered, so the diver can still see
    // it.
    accepted.accepted = {q->id};
    const Result again = plan(input(), net, "E", "B2", accepted, {});
    const auto same = std::find_if(again.questions.begin(), again.questions.end(),
                                   [&](const Question& x) { return x.id == q->id; });
    ASSERT_NE(same, again.questions.end());
    EXPECT_TRUE(same->answered);

    Options removed;
    // Rejected entries are bare leg keys, while accepted ones carry the "leg:" prefix of the
    // question id. With the jump gone nothing joins B2 to the entrance, so the plan ends in an
    // error.
    removed.rejected = {legKey("B1", "jump-B1")};
    const Result without = plan(input(), net, "E", "B2", removed, {});
    EXPECT_TRUE(without.error);
}

TEST_F(VizuRoutePlan, UnknownDepthsAskForADepthModeFirst) {
    auto net = mainLine();
    // One unknown depth, at the target, does not stop the route from being built. It raises a
    // blocking question, and everything that needs depths stays empty until that is answered: turn
    // point, gas, cylinders and verdict.
    net.stations[3].depthKnown = false;
    const Result r = plan(input(), net, "E", "T", Options{}, {});
    ASSERT_FALSE(r.error) << *r.error;
    ASSERT_TRUE(has(r, "depth:mode"));
    const auto q = std::find_if(r.questions.begin(), r.questions.end(),
                                [](const Question& x) { return x.id == "depth:mode"; });
    EXPECT_TRUE(q->blocking);
    EXPECT_FALSE(r.turnM);
    EXPECT_TRUE(r.gas.empty());
    EXPECT_FALSE(r.cylinders);
    EXPECT_FALSE(r.verdict);
    // A calculation that was not run is not a failed one, so no error may be reported for it.
    EXPECT_FALSE(r.calcError);
    EXPECT_EQ(r.steps.back().kind, "exit");
    const auto unknown = std::find_if(r.input.vizu->points.begin(), r.input.vizu->points.end(),
                                      [](const VizuPoint& p) { return !p.depthKnown; });
    ASSERT_NE(unknown, r.input.vizu->points.end());
    // The stored depth is 0 as a filler. Code that reads a point has to look at depthKnown first,
    // or it takes the target for the surface.
    EXPECT_EQ(unknown->depthM, 0);
}

TEST_F(VizuRoutePlan, NoGuidelineQuestionWarnsFirstAndFlagsTheRoute) {
    // The same question is passed twice on purpose: the warning has to lead the list and appear
    // once, however many questions raise it.
    const std::vector<Question> read{{.id = "noline", .kind = "hint", .text = "x"},
                                     {.id = "noline", .kind = "hint", .text = "x"}};
    const Result r = plan(input(), mainLine(), "E", "T", Options{}, read);
    ASSERT_FALSE(r.error);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_EQ(r.warnings.front(), VizuRouteText::text("Q_NO_LINE"));
    EXPECT_EQ(std::count(r.warnings.begin(), r.warnings.end(), r.warnings.front()), 1);
    EXPECT_TRUE(r.route->nav.noGuideline);
}

TEST_F(VizuRoutePlan, PrimaryReelGivesLineMarksAndAnOpenWaterEntrance) {
    auto net = mainLine();
    // The entrance moves from E to W, 40 m away at depth 0, and the leg between them is marked as
    // primary. E is then an ordinary station on the way in.
    net.stations[0].entrance = false;
    net.stations.push_back({.id = "W", .depthM = 0, .x = 0, .y = -40, .entrance = true});
    net.legs.push_back(netLeg("W", "E", 40, "", VizuLegKind::line, VizuLineStatus::primary));
    const Result r = plan(input(), net, "W", "T", Options{}, {});
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_TRUE(r.route->nav.primaryReel);
    // The one mark sits where the primary leg ends and the laid line begins, 40 m from W. With
    // marks listed singly, no regular step is set.
    EXPECT_EQ(r.input.vizu->lineMarks, (std::vector<double>{40}));
    EXPECT_FALSE(r.input.vizu->lineMarkStepM);
    EXPECT_EQ(r.steps[1].kind, "primaryTie1");
}

TEST(VizuRoutePlanPrimaries, TwinsetSidemountAndKeep) {
    PlanInput in = input();
    // Cylinders 1 and 3 both have the bottom role, and 3 is also used as a stage. This shows which
    // of them each setup replaces, keeps or drops.
    in.cylinders = {cylinderOf(1, GasRole::bottom, Gas{0.32, 0}, 12),
                    cylinderOf(2, GasRole::deco, Gas{0.5, 0}, 7),
                    cylinderOf(3, GasRole::bottom, Gas::air, 11.1)};
    VizuPlan cave;
    cave.points = {{.id = "p"}};
    cave.stages = {{.cylinderId = fixedId(3).text()}};
    in.vizu.emplace(cave);

    // By default one twinset of 24 L at 232 bar takes the place of the bottom cylinders; it is a
    // fixed size, not the sum 12 + 11.1 = 23.1 L. The stage goes too, since its cylinder is no
    // longer in the list.
    const PlanInput twin = withPrimaries(in, Options{});
    ASSERT_EQ(twin.cylinders.size(), 2u);
    EXPECT_EQ(twin.cylinders[0].id, twinID);
    EXPECT_EQ(twin.cylinders[0].gas, (Gas{0.32, 0}));
    EXPECT_EQ(twin.cylinders[0].volumeL, 24);
    EXPECT_EQ(twin.cylinders[0].startPressureBar, 232);
    EXPECT_EQ(twin.cylinders[1].id, fixedId(2));
    EXPECT_TRUE(twin.vizu->stages.empty());
    EXPECT_EQ(twin.vizu->stageRule, StageRule::half);
    EXPECT_EQ(twin.vizu->twinset, VizuTwinset::unspecified);
    EXPECT_EQ(twin.settings.ocConfiguration, EquipmentConfiguration::backmount);

    Options side;
    side.primaries = VizuPrimaries::sidemount;
    // Sidemount puts in two separate primaries, so with the deco cylinder there are three. The
    // twinset setting is cleared, because it has no meaning for this setup.
    const PlanInput sm = withPrimaries(in, side);
    ASSERT_EQ(sm.cylinders.size(), 3u);
    EXPECT_EQ(sm.cylinders[1].id, sideID2);
    EXPECT_EQ(sm.cylinders[1].volumeL, 11.1);
    EXPECT_EQ(sm.settings.ocConfiguration, EquipmentConfiguration::sidemount);
    EXPECT_FALSE(sm.vizu->twinset);

    Options keep;
    keep.primaries = VizuPrimaries::keep;
    // Keeping the diver's own cylinders still leaves two of the three. The stage size list holds
    // 11.1 L at 207 bar, the volume of stage cylinder 3, so that size can be used again for new
    // stages.
    const PlanInput kept = withPrimaries(in, keep);
    ASSERT_EQ(kept.cylinders.size(), 2u);
    EXPECT_EQ(kept.cylinders[0].id, fixedId(1));
    EXPECT_EQ(kept.vizu->stageSizes, (std::vector<StageSize>{{11.1, 207}}));

    PlanInput deco = in;
    // With no bottom cylinder to take a gas from, the twinset falls back to air and does not
    // borrow the deco gas.
    deco.cylinders = {cylinderOf(2, GasRole::deco)};
    EXPECT_EQ(withPrimaries(deco, Options{}).cylinders[0].gas, Gas::air);
    // An input without a cave part comes back unchanged, cylinders included.
    EXPECT_EQ(withPrimaries(input(), Options{}), input());
}

TEST(VizuRoutePlanPrimaries, CylinderNames) {
    // An imperial diver names a cylinder by the gas it holds: 11.1 L filled to 207 bar is 81 cu ft,
    // never the litre figure under a cubic-feet label.
    struct Case {
        const char* language;
        UnitSystem units;
        std::string name;
    };
    // 11.1 L × 207 bar is about 2298 L of gas, or 81.1 cubic feet at 28.3 L each, shown as 81. The
    // German row needs a decimal comma, and the Russian row shows that the unit follows the unit
    // setting, not the language.
    const Case cases[] = {{"de", UnitSystem::metric, "11,1 l"},
                          {"en", UnitSystem::imperial, "81 cu ft"},
                          {"ru", UnitSystem::imperial, "81 куб. фт"}};
    for (const auto& c : cases) {
        const ScopedLanguage language(c.language);
        const ScopedUnits units(c.units);
        PlanInput in = input();
        in.cylinders = {cylinderOf(1, GasRole::bottom, Gas::air, 11.1, 207)};
        EXPECT_EQ(cylinderName(in, 0), c.name + " \u00B7 " + Gas::air.name()) << c.language;
    }
}

TEST(VizuRoutePlanPrimaries, StageOffersNameTheSizeInTheDiversUnits) {
    // An offer has to contain `unit` and must not contain `foreign`, which catches a text that
    // mixes both systems.
    struct Case {
        const char* language;
        UnitSystem units;
        const char* unit;
        const char* foreign;
    };
    // The spaces around the short units keep the search from matching a letter inside a word.
    const Case cases[] = {{"en", UnitSystem::metric, " L ", "cu ft"},
                          {"en", UnitSystem::imperial, " cu ft ", " L "},
                          {"ru", UnitSystem::imperial, " куб. фт ", " л "}};
    for (const auto& c : cases) {
        const ScopedLanguage language(c.language);
        const ScopedUnits units(c.units);
        const Result r = plan(input(), mainLine(), "E", "T", Options{}, {});
        ASSERT_TRUE(r.cylinders) << c.language;
        ASSERT_FALSE(r.cylinders->stages.empty()) << c.language;
        for (const auto& offer : r.cylinders->stages) {
            // In imperial units the figure is the gas held at the fill, not the litres.
            const std::string figure =
                c.units == UnitSystem::imperial
                    ? std::to_string(
                          std::lround(offer.volumeL * offer.fillBar / Units::litresPerCubicFoot))
                    : std::string();
            // In metric units the figure is empty, so just the unit is looked for. In imperial
            // units the figure has to stand directly before it.
            EXPECT_NE(offer.text.find(figure + c.unit), std::string::npos) << offer.text;
            EXPECT_EQ(offer.text.find(c.foreign), std::string::npos) << offer.text;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_route_plan_test_cpp
