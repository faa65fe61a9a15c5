// The cave plan's validation: each check's message, and the order in which they run.
#include "ostrakel/caveplan/vizu_plan.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_plan_validation_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

// NaN compares false with everything, so a check written as "below the minimum or above the
// maximum" would let it through. The cases that use it make sure that such a value is refused.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Each pair is a distance and a depth, and the cases refer to the three points as P0, P1 and P2.
// The plan must have no fault of its own, which the first case of LineAndPoints confirms;
// otherwise every refusal below could stem from the base and not from the edit.
VizuPlan validPlan() {
    return lineOf({{0, 5}, {100, 20}, {200, 30}});
}

std::string text(TextId id) {
    return I18n::text(id);
}

// The number counts from one, as a diver reads it: a fault in points[2] is reported as point 3.
std::string pointText(int number) {
    return I18n::text(VizuText::errPoint, number);
}

struct Case {
    const char* name;
    std::function<void(VizuPlan&)> edit;
    // A function and not a finished text, because a table is built before check sets the language
    // and the units. Calling it inside the loop makes the expected message come from the same
    // settings as the actual one.
    std::function<std::optional<std::string>()> expected;
};

// Language and units are process-wide settings, so both guards are held for the whole loop. Each
// case edits its own new plan, which keeps one fault from leaking into the next. An empty optional
// is the answer for a plan without a fault.
void check(const std::vector<Case>& cases) {
    const ScopedLanguage en("en");
    const ScopedUnits metric(UnitSystem::metric);
    for (const auto& c : cases) {
        VizuPlan plan = validPlan();
        c.edit(plan);
        EXPECT_EQ(plan.validationError(), c.expected()) << c.name;
    }
}

auto says(TextId id) {
    // Captures only the id, and the text is looked up when the case runs, under the language set
    // by then.
    return [id] { return std::optional<std::string>(text(id)); };
}
/// The speed limits as a metric English screen reads them.
auto saysSpeed() {
    // The four figures are the plan's lower and upper bound followed by those of a single point,
    // which may go up to 150 m/min where the plan stops at 100.
    return [] {
        return std::optional<std::string>(
            I18n::text(VizuText::errSpeedRange, "1 m/min", "100 m/min", "1 m/min", "150 m/min"));
    };
}
auto passes() {
    return [] { return std::optional<std::string>(); };
}

// A cache that passes when dropped at the entry: it has a depth of its own and is breathed neither
// on the way in nor on the way out. The cases then break one of these conditions at a time.
VizuStage cacheStage(std::string drop) {
    VizuStage stage = stageOn(3, std::move(drop));
    stage.externalCacheDepthM = 6;
    stage.breatheIn = false;
    stage.breatheOut = false;
    return stage;
}

// Walks along the limits of the line with a value on each side where it can. Distances may repeat,
// and a step back is forgiven within a tiny tolerance: 99.9999999995 after 100 is 5e-10 short and
// passes, 99.99 is refused. Names may have 40 characters and not 41. Ids count as equal when they
// differ only in case, so "p1" clashes with "P1".
TEST(VizuPlanValidation, LineAndPoints) {
    check({
        {"valid", [](VizuPlan&) {}, passes()},
        {"one point", [](VizuPlan& p) { p.points.resize(1); }, says(VizuText::errPoints)},
        {"31 points",
         [](VizuPlan& p) {
             // Empties the line first, so the loop alone decides the number of points. The last of
             // the 31 gets i = 30 and lies at 300 m.
             p = lineOf({});
             for (int i = 0; i < 31; ++i) {
                 p.points.push_back(vizuPoint(fmt::format("Q{}", i), i * 10.0, 10));
             }
         },
         passes()},
        {"32 points",
         [](VizuPlan& p) {
             p = lineOf({});
             for (int i = 0; i < 32; ++i) {
                 // Spaced like the 31 above, from 0 in steps of 10 m, so that the one point more
                 // is the only difference and the refusal must be due to the count.
                 p.points.push_back(vizuPoint(fmt::format("Q{}", i), i * 10.0, 10));
             }
         },
         says(VizuText::errPoints)},
        {"version 0", [](VizuPlan& p) { p.version = 0; }, says(VizuText::errPoints)},
        {"first not at 0", [](VizuPlan& p) { p.points[0].distanceM = 0.5; },
         says(VizuText::errOrder)},
        {"last at 0",
         [](VizuPlan& p) {
             // Two points at distance 0 make a line without length. With an atlas route set the
             // general points message is given; the next case has the same points without the
             // route and gets the message for an empty route.
             p.points.resize(2);
             p.points[1].distanceM = 0;
             p.atlasRoute = VizuAtlasRoute{};
         },
         says(VizuText::errPoints)},
        {"placeholder line",
         [](VizuPlan& p) {
             p.points.resize(2);
             p.points[1].distanceM = 0;
         },
         [] { return std::optional(VizuDepths::Text::text("ROUTE_EMPTY")); }},
        {"back by 0.01 m", [](VizuPlan& p) { p.points[2].distanceM = 99.99; },
         says(VizuText::errOrder)},
        {"same distance", [](VizuPlan& p) { p.points[2].distanceM = 100; }, passes()},
        {"back within 1e-9", [](VizuPlan& p) { p.points[2].distanceM = 99.9999999995; }, passes()},
        {"name of 40", [](VizuPlan& p) { p.points[2].name = std::string(40, 'x'); }, passes()},
        {"name of 41", [](VizuPlan& p) { p.points[2].name = std::string(41, 'x'); },
         [] { return std::optional(pointText(3)); }},
        // Twenty characters of four bytes each are twenty characters.
        {"name in emoji",
         [](VizuPlan& p) {
             std::string name;
             for (int i = 0; i < 40; ++i) {
                 // This character takes four bytes in UTF-8, so the name grows to 160 bytes but 40
                 // characters. It passes only when characters are counted, as 41 plain letters are
                 // already refused.
                 name += "\U0001F420";
             }
             p.points[1].name = name;
         },
         passes()},
        {"note of 201", [](VizuPlan& p) { p.points[0].note = std::string(201, 'n'); },
         [] { return std::optional(pointText(1)); }},
        {"depth 300.5", [](VizuPlan& p) { p.points[1].depthM = 300.5; },
         [] { return std::optional(pointText(2)); }},
        {"depth not a number", [](VizuPlan& p) { p.points[1].depthM = nan; },
         [] { return std::optional(pointText(2)); }},
        {"depth -0", [](VizuPlan& p) { p.points[1].depthM = -0.0; }, passes()},
        {"factor 4.5", [](VizuPlan& p) { p.points[2].outFactor = 4.5; },
         [] { return std::optional(pointText(3)); }},
        // The order is told before a factor of the same point.
        {"order before factor",
         [](VizuPlan& p) {
             // Puts P2 at 50 m, behind P1 at 100 m, so this point has two faults at once and the
             // message shows which is looked at first.
             p.points[2].distanceM = 50;
             p.points[2].inFactor = 0.1;
         },
         says(VizuText::errOrder)},
        {"ids differ in case", [](VizuPlan& p) { p.points[2].id = "p1"; },
         says(VizuText::errPoints)},
        {"unknown depth",
         [](VizuPlan& p) {
             // The name is set so that the message can be checked for it. The depth number is
             // still there, but the flag decides: a depth marked unknown is refused unless the
             // plan brings an assumption, as the next case does.
             p.points[1].depthKnown = false;
             p.points[1].name = "Dome";
         },
         [] { return std::optional(VizuDepths::Text::text("POINT_DEPTH_MISSING", "Dome")); }},
        {"unknown depth assumed",
         [](VizuPlan& p) {
             p.points[1].depthKnown = false;
             p.depthAssumption = VizuDepthAssumption{.mode = VizuDepthMode::max, .depthM = 25};
         },
         passes()},
        {"assumed depth is checked too",
         [](VizuPlan& p) {
             p.points[1].depthKnown = false;
             p.points[2].depthM = 300;
             // The assumption makes up for the missing depth of P1 but does not excuse the point
             // from its other checks, so its speed of 500 m/min is still refused.
             p.points[1].speedMpm = 500;
             p.depthAssumption = VizuDepthAssumption{.mode = VizuDepthMode::max, .depthM = 25};
         },
         saysSpeed()},
        {"assumption out of range",
         [](VizuPlan& p) {
             // No point here needs the assumption, as all depths are known. It is checked all the
             // same, and 301 m is out of range.
             p.depthAssumption = VizuDepthAssumption{.mode = VizuDepthMode::avg, .depthM = 301};
         },
         says(VizuText::errRule)},
        {"x without y", [](VizuPlan& p) { p.points[1].x = 4; },
         [] { return std::optional(pointText(2)); }},
        {"x far away",
         [](VizuPlan& p) {
             // Both coordinates are set because x alone is already a fault, as the case before
             // shows. That leaves the distance from the origin as the only reason for the refusal.
             p.points[2].x = 100001;
             p.points[2].y = 0;
         },
         [] { return std::optional(pointText(3)); }},
        {"point speed", [](VizuPlan& p) { p.points[1].speedMpm = 151; }, saysSpeed()},
    });
}

// The speed range a refusal states lies inside the range the check allows, in either unit
// system: a diver who types a stated bound is never refused. 1 m/min is 3.28 ft/min, so the
// imperial lower bound is 4 ft/min, not 3.
TEST(VizuPlanValidation, AStatedSpeedRangeIsAllowedWhole) {
    // One unit system with the four figures its message must show. The figures are typed back in
    // below, which ties the text of the message to the limits the check applies.
    struct Bounds {
        UnitSystem system;
        std::vector<double> shown; ///< plan low, plan high, point low, point high
        const char* unit;
    };
    const ScopedLanguage en("en");
    // The upper bounds are rounded down and the lower ones up, so a shown figure cannot leave the
    // range: 100 m/min is 328.08 ft/min and is shown as 328, 150 m/min is 492.1 and is shown as
    // 492.
    for (const auto& b : {Bounds{UnitSystem::metric, {1, 100, 1, 150}, "m/min"},
                          Bounds{UnitSystem::imperial, {4, 328, 4, 492}, "ft/min"}}) {
        const ScopedUnits units(b.system);
        VizuPlan refused = validPlan();
        // A speed of 0 is out of range in either system and serves only to bring up the message.
        refused.swimSpeedMpm = 0;
        std::vector<std::string> figures;
        for (const double figure : b.shown) {
            // The cast to int removes the decimals: to_string of the double 4 would give
            // "4.000000", which the message does not contain.
            figures.push_back(std::to_string(static_cast<int>(figure)) + " " + b.unit);
        }
        EXPECT_EQ(refused.validationError(), I18n::text(VizuText::errSpeedRange, figures[0],
                                                        figures[1], figures[2], figures[3]))
            << b.unit;
        for (std::size_t i = 0; i < b.shown.size(); ++i) {
            // Goes back to metric the way an entry in the shown unit would. 328 ft/min becomes
            // about 99.97 m/min, just inside the limit of 100.
            const double mpm = Units::metricFromDisplay(b.shown[i], UnitQuantity::speed);
            VizuPlan typed = validPlan();
            // The first two figures are bounds of the plan's speed, the last two of a point's.
            // They must not be mixed: 492 ft/min is about 150 m/min, fine for a point but too fast
            // for the plan.
            if (i < 2) {
                typed.swimSpeedMpm = mpm;
            } else {
                typed.points[1].speedMpm = mpm;
            }
            EXPECT_EQ(typed.validationError(), std::nullopt) << b.unit << " " << figures[i];
        }
    }
}

// Covers the members that belong to the plan as a whole. Several checks share a message, errRule
// for example, so a case proves that a value is refused but not which of those checks refused it.
TEST(VizuPlanValidation, SettingsAndRules) {
    check({
        {"swim speed", [](VizuPlan& p) { p.swimSpeedMpm = 0.5; }, saysSpeed()},
        {"custom 0.5",
         [](VizuPlan& p) {
             // A custom rule needs a share. Half is still accepted, 0.55 is not, and a custom rule
             // without any share is refused as well.
             p.turnRule = TurnRule::custom;
             p.turnFraction = 0.5;
         },
         passes()},
        {"custom 0.55",
         [](VizuPlan& p) {
             p.turnRule = TurnRule::custom;
             p.turnFraction = 0.55;
         },
         says(VizuText::errRule)},
        {"custom without share", [](VizuPlan& p) { p.turnRule = TurnRule::custom; },
         says(VizuText::errRule)},
        {"back reserve", [](VizuPlan& p) { p.backReserveFraction = 0.95; },
         says(VizuText::errRule)},
        {"turn reserve", [](VizuPlan& p) { p.turnReserveBar = inf; }, says(VizuText::errRule)},
        {"balance", [](VizuPlan& p) { p.sidemountBalanceBar = 0.5; }, says(VizuText::errRule)},
        {"jump time", [](VizuPlan& p) { p.jumpRemoveMin = 31; }, says(VizuText::errRule)},
        {"hold on a circuit",
         [](VizuPlan& p) {
             // The hold itself is a good value, as the same five minutes pass on an out and back
             // plan in the next case. It is the combination with a circuit that is refused.
             p.targetHoldMin = 5;
             p.routeKind = VizuRouteKind::circuit;
         },
         [] { return std::optional(VizuRouteKinds::text("ERR_HOLD")); }},
        {"hold out and back", [](VizuPlan& p) { p.targetHoldMin = 5; }, passes()},
        {"several faults: the speed first",
         [](VizuPlan& p) {
             // Both the speed of 200 and the thirteen stages would be refused alone. Validation
             // stops at the first fault and returns one message, so the order of the checks
             // decides what the diver is told.
             p.swimSpeedMpm = 200;
             p.stages.assign(13, VizuStage{});
         },
         saysSpeed()},
        {"out of gas", [](VizuPlan& p) { p.outOfGas.speedFactor = 0.1; }, says(VizuText::errOog)},
        {"bailout", [](VizuPlan& p) { p.bailout.swimRmv = 4; }, says(VizuText::errBailout)},
        {"marks",
         [](VizuPlan& p) {
             // One bad mark is enough, although the 50 beside it lies on the line.
             p.lineMarks = {50, -1};
         },
         says(VizuText::errMarks)},
        {"mark step", [](VizuPlan& p) { p.lineMarkStepM = 4; }, says(VizuText::errMarks)},
        {"zone backwards", [](VizuPlan& p) { p.stageZones = {{.fromM = 50, .toM = 40}}; },
         says(VizuText::errMarks)},
        {"no stage sizes", [](VizuPlan& p) { p.stageSizes = std::vector<StageSize>{}; },
         says(VizuText::errStage)},
        {"stages per diver", [](VizuPlan& p) { p.maxStagesPerDiver = 7; },
         says(VizuText::errStage)},
    });
}

TEST(VizuPlanValidation, Stages) {
    check({
        {"thirteen stages",
         [](VizuPlan& p) {
             // The stages get different numbers and no drop point, so neither a repeated cylinder
             // nor the drop order can be the reason, and the count of thirteen is.
             for (std::uint8_t i = 0; i < 13; ++i) {
                 p.stages.push_back(stageOn(i, std::nullopt));
             }
         },
         says(VizuText::errStage)},
        {"dropped out of order",
         [](VizuPlan& p) {
             // Stages must be listed in the order in which they are dropped on the way in. Here
             // the first goes down at 200 m and the second at 100 m, so the order is refused,
             // while P1 before P2 passes.
             p.stages = {stageOn(1, "P2"), stageOn(2, "P1")};
         },
         says(VizuText::errDropOrder)},
        {"dropped in order",
         [](VizuPlan& p) {
             p.stages = {stageOn(1, "P1"), stageOn(2, "P2")};
         },
         passes()},
        {"entry drops are not ordered",
         [](VizuPlan& p) {
             // The stage at the entry is left out of the comparison. Without it P2 is followed by
             // P2, and an equal drop point is allowed; if it counted, going from P2 back to P0
             // would be a fault.
             p.stages = {stageOn(1, "P2"), stageOn(2, "P0"), stageOn(4, "P2")};
         },
         passes()},
        {"drop point unknown", [](VizuPlan& p) { p.stages = {stageOn(1, "nowhere")}; },
         says(VizuText::errStage)},
        {"drop share",
         [](VizuPlan& p) {
             p.stages = {stageOn(1, "P1")};
             p.stages[0].dropFraction = 0.6;
         },
         says(VizuText::errStage)},
        {"one cylinder twice",
         [](VizuPlan& p) {
             p.stages = {stageOn(1, "P1"), stageOn(1, "P2")};
             // Gives the second stage the id of cylinder 1 in lower case. The drop points are in
             // order, so the refusal comes from the repeated cylinder, which is recognised
             // whatever the case of its id.
             p.stages[1].cylinderId = fixedId(1).lowercaseText();
         },
         says(VizuText::errStage)},
        {"cache at the entry", [](VizuPlan& p) { p.stages = {cacheStage("P0")}; }, passes()},
        {"cache on a circuit",
         [](VizuPlan& p) {
             // The same cache is allowed on a circuit but refused on a traverse, where the message
             // is a special one and not the general stage fault.
             p.stages = {cacheStage("P0")};
             p.routeKind = VizuRouteKind::circuit;
         },
         passes()},
        {"cache on a traverse",
         [](VizuPlan& p) {
             p.stages = {cacheStage("P0")};
             p.routeKind = VizuRouteKind::traverse;
         },
         [] { return std::optional(VizuExtraText::text("ED_TRAVERSE")); }},
        {"cache inside", [](VizuPlan& p) { p.stages = {cacheStage("P1")}; },
         says(VizuText::errStage)},
        {"cache breathed",
         [](VizuPlan& p) {
             p.stages = {cacheStage("P0")};
             // A cache breathed on either leg is no longer just a cache. One flag is enough for
             // the refusal, as the one for the way in stays off.
             p.stages[0].breatheOut = true;
         },
         says(VizuText::errStage)},
        // The caches are checked first of all, even before the points.
        {"cache before points",
         [](VizuPlan& p) {
             p.stages = {cacheStage("P0")};
             // Two faults on purpose: a cache depth of 0 and a line of a single point. The second
             // alone would give errPoints, so the stage message proves the order.
             p.stages[0].externalCacheDepthM = 0;
             p.points.resize(1);
         },
         says(VizuText::errStage)},
    });
}

// Covers the members that refer to points by id, then the optional records for scooter, team,
// rebreather and navigation. References match without regard to case: "p2" finds P2. They also
// have a direction: a jump must lead to a later point, while sameAs must name an earlier one.
TEST(VizuPlanValidation, JumpsLinksAndAttachments) {
    check({
        {"jump forward",
         [](VizuPlan& p) {
             p.manualJumps =
                 std::vector<VizuJump>{{.id = "J", .fromPointId = "P0", .toPointId = "p2"}};
         },
         passes()},
        {"jump backward",
         [](VizuPlan& p) {
             p.manualJumps =
                 std::vector<VizuJump>{{.id = "J", .fromPointId = "P2", .toPointId = "P0"}};
         },
         says(VizuText::errPoints)},
        {"jump to nowhere",
         [](VizuPlan& p) {
             p.manualJumps =
                 std::vector<VizuJump>{{.id = "J", .fromPointId = "P0", .toPointId = "X"}};
         },
         says(VizuText::errPoints)},
        {"jump ids twice",
         [](VizuPlan& p) {
             // The ids "J" and "j" count as one id. The two jumps are otherwise fine, each leading
             // forward between points that exist.
             p.manualJumps =
                 std::vector<VizuJump>{{.id = "J", .fromPointId = "P0", .toPointId = "P1"},
                                       {.id = "j", .fromPointId = "P1", .toPointId = "P2"}};
         },
         says(VizuText::errPoints)},
        {"jump length",
         [](VizuPlan& p) {
             p.manualJumps = std::vector<VizuJump>{
                 {.id = "J", .fromPointId = "P0", .toPointId = "P1", .lengthM = 501}};
         },
         says(VizuText::errPoints)},
        {"same as itself",
         [](VizuPlan& p) {
             p.points[2].sameAs = "P2";
             // The message names the point, so it is given a name here. The next case leaves P1
             // unnamed and expects its distance, "100 m", in that place.
             p.points[2].name = "Chamber";
         },
         [] { return std::optional(VizuRouteKinds::text("ERR_SAME_AS", "Chamber")); }},
        {"same as later", [](VizuPlan& p) { p.points[1].sameAs = "P2"; },
         [] { return std::optional(VizuRouteKinds::text("ERR_SAME_AS", "100 m")); }},
        {"same as earlier", [](VizuPlan& p) { p.points[2].sameAs = "p0"; }, passes()},
        {"scooter", [](VizuPlan& p) { p.dpv = VizuDpv{.spares = 7}; }, says(VizuMaxText::errDpv)},
        {"five divers", [](VizuPlan& p) { p.team = std::vector<VizuDiver>(5, VizuDiver{}); },
         says(VizuMaxText::errTeam)},
        {"four divers", [](VizuPlan& p) { p.team = std::vector<VizuDiver>(4, VizuDiver{}); },
         passes()},
        {"a diver out of range",
         [](VizuPlan& p) { p.team = std::vector<VizuDiver>{VizuDiver{.sacLpm = 61}}; },
         says(VizuMaxText::errTeam)},
        {"rebreather", [](VizuPlan& p) { p.ccr = VizuCcrLimits{.o2Share = 0.05}; },
         says(VizuProfileText::errCcr)},
        {"navigation",
         [](VizuPlan& p) { p.nav = VizuNav{.provenance = VizuProvenance{.kind = "survey"}}; },
         says(VizuProfileText::errNav)},
        {"navigation from a photo",
         [](VizuPlan& p) {
             // A photo as the source passes with a relative error of 0.2, whereas the case before,
             // with "survey" as the kind and no error given, is refused.
             p.nav = VizuNav{.provenance = VizuProvenance{.kind = "photo", .errRel = 0.2}};
         },
         passes()},
        {"navigation path far off",
         [](VizuPlan& p) { p.nav = VizuNav{.path = {{.distanceM = 0, .x = 2e6, .y = 0}}}; },
         says(VizuProfileText::errNav)},
    });
}

TEST(VizuPlanValidation, PhotoPlanGate) {
    check({
        {"unconfirmed photo depth",
         [](VizuPlan& p) {
             // Three depths in three states: P0 was entered by the user, P1 is neither entered nor
             // confirmed, P2 is confirmed. Only P1 holds the plan back, and the message counts
             // from one, hence the 2. An entry by the user thus needs no separate confirmation.
             p.photoPlan = VizuPhotoPlan::Draft{
                 .mPerPx = 0.5,
                 .points = {
                     {.pointId = "P0", .depth = {.v = 5, .origin = VizuPhotoPlan::Origin::user}},
                     {.pointId = "P1", .depth = {.v = 20}},
                     {.pointId = "P2", .depth = {.v = 30, .confirmed = true}}}};
         },
         [] { return std::optional(VizuPhotoPlan::Text::text("GATE_DEPTH_UNCONFIRMED", 2)); }},
        {"confirmed photo plan",
         [](VizuPlan& p) {
             // The same draft with all three depths confirmed and no origin given, which shows
             // that confirming is enough by itself.
             p.photoPlan = VizuPhotoPlan::Draft{
                 .mPerPx = 0.5,
                 .points = {{.pointId = "P0", .depth = {.v = 5, .confirmed = true}},
                            {.pointId = "P1", .depth = {.v = 20, .confirmed = true}},
                            {.pointId = "P2", .depth = {.v = 30, .confirmed = true}}}};
         },
         passes()},
    });
}

TEST(VizuTeamValidity, DiversAndScooters) {
    // The default diver has to be valid, since each case below changes one member of it. Otherwise
    // a refusal would say nothing about that member.
    EXPECT_TRUE(VizuDiver{}.isValid());
    // Most limits are probed from one side or both: 60 passes and 60.5 does not, a scrubber time
    // of 10 passes and 9.9 does not. For a gas, the first share is oxygen and must not be 0, and
    // the two shares may not exceed one: 0.5 and 0.6 make 1.1 and are refused, 0.21 and 0.79 make
    // exactly 1 and pass.
    struct DiverCase {
        const char* name;
        VizuDiver diver;
        bool valid;
    } cases[] = {
        {"rate 60", VizuDiver{.sacLpm = 60}, true},
        {"rate 60.5", VizuDiver{.sacLpm = 60.5}, false},
        {"rate 4.9", VizuDiver{.sacLpm = 4.9}, false},
        {"id of 65", VizuDiver{.id = std::string(65, 'a')}, false},
        {"empty id", VizuDiver{.id = ""}, false},
        {"name of 41", VizuDiver{.name = std::string(41, 'n')}, false},
        {"nine cylinders", VizuDiver{.cylinders = std::vector<TeamCylinder>(9)}, false},
        {"no oxygen", VizuDiver{.cylinders = {{.gas = Gas(0, 0)}}}, false},
        {"over one", VizuDiver{.cylinders = {{.gas = Gas(0.5, 0.6)}}}, false},
        {"tiny", VizuDiver{.cylinders = {{.volumeL = 0.05}}}, false},
        {"401 bar", VizuDiver{.cylinders = {{.startBar = 401}}}, false},
        {"heliox", VizuDiver{.cylinders = {{.gas = Gas(0.21, 0.79), .volumeL = 11.1}}}, true},
        {"scrubber 9.9", VizuDiver{.scrubberMin = 9.9}, false},
        {"scrubber 10", VizuDiver{.scrubberMin = 10}, true},
        {"burn nan", VizuDiver{.dpvBurnMin = nan}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.diver.isValid(), c.valid) << c.name;
    }

    // Must stand before the first message is fetched, so that the scooter's own text and the
    // expected one come from the same language.
    const ScopedLanguage en("en");
    EXPECT_EQ(VizuDpv{}.validationError(), std::nullopt);
    // Each scooter differs from the valid default in one member, so every refusal has a single
    // cause. All of them share one message, which does not tell the member apart.
    for (const VizuDpv& dpv :
         {VizuDpv{.spares = -1}, VizuDpv{.spares = 7}, VizuDpv{.divers = 0}, VizuDpv{.divers = 7},
          VizuDpv{.swimSpeedMpm = 0.5}, VizuDpv{.batteryShare = 0.6}, VizuDpv{.speedMpm = nan}}) {
        EXPECT_EQ(dpv.validationError(), I18n::text(VizuMaxText::errDpv));
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_plan_validation_test_cpp
