// The cave screens' texts and gear edits: drafts and their errors, the slider, legend and red
// reason, back gas, stages, reserve, kit drops, stage removal and point titles.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/ux/vizu_ux_fix.hpp"
#include "trevanor/cave/ux/vizu_ux_gear.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QTest>

#include <cmath>

namespace trevanor::tests::vizu_ux_texts_test {

using namespace trevanor;
namespace fx = ostrakel::testing;
using ostrakel::GasRole;
using ostrakel::PlanInput;
using ostrakel::UnitQuantity;

namespace {

// Writes a pressure given in bar in the units set at the moment of the call, so an expected text
// must be built while the same ScopedUnits is in force as for the code under test.
std::string pressure(double bar) {
    return ostrakel::Units::number(bar, UnitQuantity::pressure) + " " +
           ostrakel::Units::label(UnitQuantity::pressure);
}

/// The engine test line, with every point's depth known.
PlanInput line() {
    return fx::ocLine();
}

// Makes a result without running the engine: the plan inside is a failed one with an empty
// message, and just the input and the chosen warnings carry meaning. That lets a test set the
// exact list and order of warnings.
ostrakel::Vizu::VizuResult resultWith(const PlanInput& input,
                                      std::vector<ostrakel::PlanWarning> warnings) {
    ostrakel::Vizu::VizuResult result{.plan = ostrakel::Planning::failure(input, ""),
                                      .input = input};
    result.warnings = std::move(warnings);
    return result;
}

} // namespace

// The slots call the text and edit functions directly, with no widgets. Many expected texts are
// built from the same text tables, so these tests check which text is chosen and with what values,
// not its wording. Where a literal stands instead, the wording itself is being held fast.
class VizuUxTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test slot, so each one starts in English whatever language
    // the slot before it left behind.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void namedByDiverIgnoresDefaultNamesAndTheirNumbers() {
        const auto newPlan = VizuUxText::text("NEW_PLAN_NAME");
        // Holds the default name to its literal, because the cases below spell out variants such
        // as "vizu plan 12" by hand.
        QCOMPARE(newPlan, std::string("Vizu plan"));
        struct Case {
            const char* name;
            std::string text;
            bool named;
        };
        // Blanks around the name, letter case and a number set off by a blank do not make a name
        // the diver's own: "  vizu plan 12  " still counts as the default. A number glued on, as
        // in "Vizu plan3", a number in the middle or a trailing letter does. Empty and blank names
        // count as no name.
        const Case cases[] = {
            {"lower case, numbered, padded", "  vizu plan 12  ", false},
            {"default new-plan name", ostrakel::I18n::text(10), false},
            {"default new-plan name numbered", ostrakel::I18n::text(10) + " 3", false},
            {"empty", "", false},
            {"blank", " \t\n", false},
            {"followed by a letter", newPlan + " b", true},
            {"number inside", "Vizu 3 plan", true},
            {"number glued to the end", newPlan + "3", true},
            {"own name", "Blue Grotto", true},
        };
        for (const auto& c : cases) {
            QVERIFY2(VizuUxDrafts::namedByDiver(c.text) == c.named, c.name);
        }
    }

    void workIsRouteStagesPointsUnknownDepthOrAName() {
        // The untouched placeholder: two points at the entry, no route, numbered default name.
        auto input = line();
        // Both points lie at distance 0, so there is no line yet; with the numbered default name
        // nothing in the plan counts as work.
        input.vizu.mutate().points = fx::lineOf({{0, 5}, {0, 5}}).points;
        input.name = VizuUxText::text("NEW_PLAN_NAME") + " 2";
        QVERIFY(!VizuUxDrafts::hasWork(input));
        // Each copy below changes the placeholder in one respect, to show that this one thing is
        // enough to count as work.
        auto named = input;
        named.name = "Blue Grotto";
        QVERIFY(VizuUxDrafts::hasWork(named));
        auto staged = input;
        staged.vizu.mutate().stages = {fx::stageOn(0, std::nullopt)};
        QVERIFY(VizuUxDrafts::hasWork(staged));
        auto longer = line();
        // line() brings its own name, so the default one is put back; otherwise the name could be
        // what counts as work.
        longer.name = input.name;
        longer.vizu.mutate().points = fx::lineOf({{0, 5}, {50, 6}, {80, 7}, {90, 8}}).points;
        QVERIFY(VizuUxDrafts::hasWork(longer));
        auto unknown = line();
        unknown.name = input.name;
        unknown.vizu.mutate().points = fx::lineOf({{0, 5}, {80, 7}}).points;
        // Two points with known depths are not work yet, even with the second one 80 m in. Marking
        // that depth as unknown is what tips it.
        QVERIFY(!VizuUxDrafts::hasWork(unknown));
        unknown.vizu.mutate().points[1].depthKnown = false;
        QVERIFY(VizuUxDrafts::hasWork(unknown));
        // A plan without the cave part has no cave work, even under a name that would count
        // otherwise, and so is not worth keeping even when nothing is saved.
        auto open = ostrakel::PlanInput::sampleTech();
        open.name = "Blue Grotto";
        QVERIFY(!VizuUxDrafts::hasWork(open));
        QVERIFY(!VizuUxDrafts::worthKeeping(open, {}));
    }

    void unsavedIgnoresSaveTimeButNotTheIdentifier() {
        auto draft = line();
        // The name gives the draft work of its own, so worthKeeping() below depends on the saved
        // plans alone.
        draft.name = "Blue Grotto";
        auto twin = draft;
        // Same id and content with another save time: the draft counts as saved, or every plan
        // would look changed right after saving.
        twin.savedAt = ostrakel::Date::fromSecondsSince1970(12345);
        QVERIFY(!VizuUxDrafts::unsaved(draft, {twin}));
        QVERIFY(!VizuUxDrafts::worthKeeping(draft, {twin}));
        auto stranger = draft;
        // Equal content under another id is a different plan, so the draft still counts as
        // unsaved.
        stranger.id = fx::fixedId(0x42);
        QVERIFY(VizuUxDrafts::unsaved(draft, {stranger}));
        QVERIFY(VizuUxDrafts::unsaved(draft, {}));
        QVERIFY(VizuUxDrafts::worthKeeping(draft, {stranger}));
        auto changed = twin;
        // The id matches here but one depth differs, so a matching id alone does not make the
        // draft saved.
        changed.vizu.mutate().points[1].depthM = 17;
        QVERIFY(VizuUxDrafts::unsaved(draft, {changed}));
    }

    void routeAndPathErrorsNameTheMissingDepth() {
        using ostrakel::VizuDepths::Text::text;
        auto one = line();
        // Just the third point lacks its depth. The gate message counts points from 1, so index 2
        // appears in it as 3.
        one.vizu.mutate().points[2].depthKnown = false;
        const auto gate =
            ostrakel::VizuPhotoPlan::Text::text("GATE_DEPTH_MISSING", std::int64_t{3});
        // The rewording gives the diver the point's name in place of the bare number.
        const auto missing = text("POINT_DEPTH_MISSING", one.vizu->pointName(2));
        // With two depths missing there is no single point to ask for, which is what separates the
        // path error from the route error.
        auto two = one;
        two.vizu.mutate().points[1].depthKnown = false;
        const auto open = ostrakel::PlanInput::sampleTech();
        const std::string other = "The engine stopped";
        struct Case {
            const char* name;
            std::string got;
            std::string expected;
        };
        // A route error that is the gate message becomes the text naming the point, the empty-line
        // text passes as it is, and anything else is wrapped in text 1743. With no cave plan there
        // is no point to name, so even the gate message is wrapped. A path error asks for the
        // depth when exactly one is missing and otherwise matches the route error.
        const Case cases[] = {
            {"route: gate reworded", VizuUxDrafts::routeError(one, gate), missing},
            {"route: other error wrapped", VizuUxDrafts::routeError(one, other),
             ostrakel::I18n::text(1743, other)},
            {"route: no cave plan wraps unchanged", VizuUxDrafts::routeError(open, gate),
             ostrakel::I18n::text(1743, gate)},
            {"route: empty line as it is", VizuUxDrafts::routeError(one, text("ROUTE_EMPTY")),
             text("ROUTE_EMPTY")},
            {"path: the one missing depth asked for", VizuUxDrafts::pathError(one, gate),
             ostrakel::PlatformWording::text("POINT_DEPTH_ASK", one.vizu->pointName(2))},
            {"path: other error as the route", VizuUxDrafts::pathError(one, other),
             VizuUxDrafts::routeError(one, other)},
            {"path: two missing as the route", VizuUxDrafts::pathError(two, gate),
             VizuUxDrafts::routeError(two, gate)},
            {"path: no cave plan", VizuUxDrafts::pathError(open, other),
             ostrakel::I18n::text(1743, other)},
        };
        for (const auto& c : cases) {
            QVERIFY2(c.got == c.expected, c.name);
        }
        // One unknown depth is asked for by point; with two unknown on this line, one depth for
        // the whole cave is asked for instead.
        QVERIFY(!VizuUxDrafts::asksWholeVizuDepth(*one.vizu));
        QVERIFY(VizuUxDrafts::asksWholeVizuDepth(*two.vizu));
        // Again two unknown depths, but both points now lie at the entry. Without a line the
        // question about the whole cave is not put.
        auto placeholder = two;
        placeholder.vizu.mutate().points = fx::lineOf({{0, 5}, {0, 5}}).points;
        placeholder.vizu.mutate().points[0].depthKnown = false;
        placeholder.vizu.mutate().points[1].depthKnown = false;
        QVERIFY(!VizuUxDrafts::asksWholeVizuDepth(*placeholder.vizu));
    }

    void sliderShowsTimeCylindersAndTheRedZone() {
        auto input = fx::ocLine();
        // An extra deco cylinder that nobody breathes on the line.
        input.cylinders.push_back(fx::cylinderOf(5, GasRole::deco, ostrakel::Gas::nitrox(50), 7));
        // of() gives an optional, which is checked before use since every line below dereferences
        // it.
        const auto track = ostrakel::VizuTrack::of(fx::calculated(input));
        QVERIFY(track);
        // A copy of the moment at 5 minutes, changed by hand below to reach values the calculated
        // line need not contain.
        auto state = track->at(5);
        // A time before the start is shown as zero: -3 must read as clock(0).
        state.timeMin = -3;
        state.red = true;
        const auto text = VizuUxFix::sliderValue(*track, state, *input.vizu);
        QVERIFY2(text.starts_with(ostrakel::PlanFormatter::clock(0) + ", "), text.c_str());
        QVERIFY2(text.ends_with(", " + VizuUxText::text("SLIDER_RED")), text.c_str());
        // Finds the added deco cylinder by its role. The iterator points into the copied state, so
        // the pressure can be changed through it further down.
        const auto untouched =
            std::find_if(state.cylinders.begin(), state.cylinders.end(),
                         [](const auto& c) { return c.role == ostrakel::VizuTrack::Role::other; });
        QVERIFY(untouched != state.cylinders.end());
        const auto extra = track->label(untouched->index);
        // A cylinder still at its starting pressure is left out of the slider's text, which keeps
        // it to the ones in use.
        QVERIFY2(text.find(extra) == std::string::npos, text.c_str());
        // One bar below the start is enough for the cylinder to count as breathed and its label to
        // appear.
        untouched->bar = untouched->startBar - 1;
        const auto breathed = VizuUxFix::sliderValue(*track, state, *input.vizu);
        QVERIFY2(breathed.find(extra) != std::string::npos, breathed.c_str());
    }

    void legendReadsTheFirstRedIntervalAndDroppedStages() {
        const auto track = ostrakel::VizuTrack::of(fx::calculated(fx::comfortableLine()));
        QVERIFY(track);
        // With no stages on the track, the legend in the cases below depends on the red intervals
        // alone.
        QVERIFY(track->stages().empty());
        using ostrakel::PlanFormatter::momentClock;
        using ostrakel::VizuFormat::turnMinute;
        using ostrakel::VizuFormat::turnMinutes;
        struct Case {
            const char* name;
            std::vector<std::pair<double, double>> reds;
            std::optional<std::string> expected;
        };
        // The total is 60 minutes. Red until 59.96 ends 0.04 before it and reads as red from
        // minute 20 on, with no end named; red until 59.94 ends 0.06 before it and gets both
        // times. The interval from 61 to 62 in the first case changes nothing, since the first one
        // alone is read.
        const Case cases[] = {
            {"to 0.04 before the end",
             {{20, 59.96}, {61, 62}},
             VizuUxText::text("LEGEND_RED_FROM", turnMinutes(20))},
            {"to 0.06 before the end",
             {{20, 59.94}},
             VizuUxText::text("LEGEND_RED", turnMinute(20), momentClock(59.94))},
            {"none", {}, std::nullopt},
            // The red zone begins at the moment the turn card names, never later.
            {"from within a minute",
             {{12.07, 59.94}},
             VizuUxText::text("LEGEND_RED", turnMinute(12.07), momentClock(59.94))},
        };
        for (const auto& c : cases) {
            QVERIFY2(VizuUxFix::legend(*track, c.reds, 60) == c.expected, c.name);
        }
        // 12.07 minutes are 12 minutes and 4.2 seconds, written without the fraction as 12:04.
        QCOMPARE(turnMinute(12.07), std::string("12:04"));
        const auto staged = ostrakel::VizuTrack::of(fx::calculated(fx::ocLineWithStage()));
        QVERIFY(staged && !staged->stages().empty());
        const auto& stage = staged->stages().front();
        const auto legend = VizuUxFix::legend(*staged, {}, staged->totalMin());
        // A stage left at the entry itself is not dropped along the line and gives no legend. Past
        // the entry, the legend names the cylinder with the times it is dropped and picked up
        // again.
        if (stage.dropPoint > 0) {
            QCOMPARE(legend, std::optional(VizuUxText::text(
                                 "LEGEND_STAGE", staged->label(stage.cylinder),
                                 momentClock(stage.dropMin), momentClock(stage.pickupMin))));
        } else {
            QCOMPARE(legend, std::optional<std::string>());
        }
    }

    void theLegendOfAPlanRedFromTheEntryNamesNoMinute() {
        // The headline said "Red from the entry" while the legend read "Red zone (hatched): from
        // 0:00": a start to turn by where the plan fails before the first metre of line. A plan
        // red from just past the entry keeps its minute.
        for (const char* language : {"en", "ru"}) {
            const ostrakel::tests::ScopedLanguage scoped(language);
            for (const double backL : {2.0, 4.0}) {
                // The checks are switched on and the full engine is used, because the red zone
                // comes from a real calculation here and not from intervals written by hand.
                ostrakel::Vizu::CalcOptions options;
                options.checks = true;
                options.ndl = true;
                const auto result = ostrakel::Vizu::plan(fx::shortOfGas(backL), options,
                                                         ostrakel::VizuFullEngine::hooks());
                const auto track = ostrakel::VizuTrack::of(result);
                QVERIFY(track);
                const auto reds = track->redIntervals(0.1);
                QVERIFY(!reds.empty());
                const auto legend = VizuUxFix::legend(*track, reds, track->totalMin());
                QVERIFY(legend);
                const bool fromEntry = ostrakel::VizuVerdict::redFromEntry(*track).has_value();
                // Ties each back gas size to its kind of plan: 2 L is red from the entry, 4 L only
                // later. If the engine changed so that both fell on one side, this would fail
                // instead of leaving a branch below untested.
                QCOMPARE(fromEntry, backL < 3);
                const std::string failsAtEntry = ostrakel::I18n::text(ostrakel::TextId{31643});
                // Both wordings are prepared, since the test does not fix whether the red zone of
                // the 4 L plan lasts to the end of the dive or stops before it.
                const std::string from = VizuUxText::text(
                    "LEGEND_RED_FROM", ostrakel::VizuFormat::turnMinutes(reds.front().first));
                const std::string span = VizuUxText::text(
                    "LEGEND_RED", ostrakel::VizuFormat::turnMinute(reds.front().first),
                    ostrakel::PlanFormatter::momentClock(reds.front().second));
                if (fromEntry) {
                    QCOMPARE(*legend, failsAtEntry);
                } else {
                    QVERIFY2(*legend == from || *legend == span, legend->c_str());
                }
            }
        }
    }

    void dangerReasonOnlyForARedVerdictThatDoesNotQuoteIt() {
        using ostrakel::VizuVerdict::Level;
        const auto input = line();
        // A warning of lower severity stands first and two dangers follow, so the reason has to be
        // picked by severity and then by order.
        const auto result =
            resultWith(input, {{ostrakel::WarningSeverity::warning, "Deco is long"},
                               {ostrakel::WarningSeverity::danger, "Back gas runs out"},
                               {ostrakel::WarningSeverity::danger, "Stage runs out"}});
        struct Case {
            const char* name;
            Level level;
            std::string headline;
            bool shown;
        };
        // A reason is given under two conditions: the verdict is red and the headline does not
        // already contain the first danger's text. The second row gets "Back gas runs out"; the
        // third gets nothing, since its headline says it already.
        const Case cases[] = {
            {"yellow", Level::yellow, "Tight", false},
            {"red, not quoted", Level::red, "Not possible", true},
            {"red, first danger quoted", Level::red, "Not possible: Back gas runs out", false},
        };
        for (const auto& c : cases) {
            ostrakel::VizuVerdict::Verdict verdict;
            verdict.level = c.level;
            verdict.headline = c.headline;
            const auto reason = VizuUxFix::dangerReason(verdict, result);
            QVERIFY2(reason.has_value() == c.shown, c.name);
            if (reason) {
                QCOMPARE(*reason, VizuUxText::text("V_REASON", std::string("Back gas runs out")));
            }
        }
        ostrakel::VizuVerdict::Verdict red;
        red.level = Level::red;
        // A red verdict without any danger in the warnings gives no reason, not an empty one.
        QVERIFY(!VizuUxFix::dangerReason(red, resultWith(input, {})));

        // Rock bottom sets the turn: the reason is its warning, not the turn rule's farther turn.
        auto bound = resultWith(input, {});
        // The limit is set to rock bottom at 365 m while the turn rule alone would allow 431 m, so
        // the nearer limit is what turns the dive.
        ostrakel::Vizu::TurnInfo turn;
        turn.limit = ostrakel::Vizu::TurnLimit::rockBottom;
        turn.ruleM = 431;
        turn.maxPenetrationM = 365;
        bound.turn = turn;
        const auto& cave = *input.vizu;
        const std::string rule =
            ostrakel::I18n::text(ostrakel::VizuText::r1, ostrakel::VizuFormat::ruleName(cave),
                                 ostrakel::VizuFormat::metres(431),
                                 ostrakel::VizuFormat::metres(cave.points.back().distanceM));
        const std::string rockBottom =
            "Rock bottom limits the penetration to " + ostrakel::VizuFormat::metres(365);
        // The rock bottom warning stands last on purpose: taking the first danger, as in the cases
        // above, would pick the turn rule's.
        bound.warnings = {{ostrakel::WarningSeverity::danger, rule},
                          {ostrakel::WarningSeverity::danger, "Problem at the target"},
                          {ostrakel::WarningSeverity::danger, rockBottom}};
        // The headline names the distance but does not contain the warning as a whole, so the
        // reason is still shown.
        red.headline = "Going farther than 365 m";
        QCOMPARE(VizuUxFix::dangerReason(red, bound),
                 std::optional(VizuUxText::text("V_REASON", rockBottom)));

        // A scooter limit nearer than rock bottom turns the dive: its warning is the reason.
        const std::string scooter =
            "A scooter failure is survivable only up to " + ostrakel::VizuFormat::metres(250);
        bound.warnings.push_back({ostrakel::WarningSeverity::danger, scooter});
        // The verdict now turns at 250 m, nearer than the 365 m of rock bottom. The scooter
        // warning was added at the end of the list, so its place there cannot be why it is chosen.
        red.turnM = 250;
        red.headline = "Turn no farther than 250 m (scooter limit)";
        QCOMPARE(VizuUxFix::dangerReason(red, bound),
                 std::optional(VizuUxText::text("V_REASON", scooter)));
    }

    void reserveShortfallCodesReadAsGasMissing() {
        // Maps the id inside a code to the word the diver reads, so "duzedurid-c1" comes out as
        // "Stage".
        const ostrakel::PlanCodes::Names names{{"duzedurid-c1", "Stage"}};
        // The unit word is looked up when the lambda is called, so the text follows the units in
        // force at that moment.
        const auto shortText = [](const std::string& bar) {
            return VizuUxText::text("W_RESERVE_SHORT", std::string("Stage"), bar,
                                    ostrakel::Units::isImperial() ? std::string("psi")
                                                                  : VizuUxText::text("UNIT_BAR"));
        };
        struct Case {
            const char* name;
            const char* code;
            std::string expected;
        };
        // Just a minus directly after the comma marks a shortage, and it is shown without its
        // sign: -12 reads as 12 missing. A positive figure, a blank before the minus or a code
        // with a single piece goes to the general reader of plan codes, as does any other code,
        // such as "Team(x)".
        const Case cases[] = {
            {"minus twelve", "Reserve(duzedurid-c1,-12)",
             shortText(ostrakel::Units::number(12, UnitQuantity::pressure))},
            {"plus twelve", "Reserve(duzedurid-c1,12)",
             ostrakel::PlanCodes::warning("Reserve(duzedurid-c1,12)", names, false)},
            {"blank before the minus", "Reserve(duzedurid-c1, -12)",
             ostrakel::PlanCodes::warning("Reserve(duzedurid-c1, -12)", names, false)},
            {"one piece", "Reserve(-12)",
             ostrakel::PlanCodes::warning("Reserve(-12)", names, false)},
            {"other code", "Team(x)", "Team: x"},
        };
        for (const auto& c : cases) {
            QVERIFY2(VizuUxWarning::text(c.code, names) == c.expected, c.name);
        }
        // In force from here to the end of the slot, so the same code has to end in psi.
        const ostrakel::tests::ScopedUnits imperial(ostrakel::UnitSystem::imperial);
        QVERIFY(VizuUxWarning::text("Reserve(duzedurid-c1,-12)", names).ends_with(" psi short"));
    }

    void backGasCountsEqualCylindersTogether() {
        using ostrakel::Gas;
        // Two 12 L air cylinders, the first at 200 bar and the second at the given pressure, so
        // the pressure is the one thing that can set them apart.
        const auto twin = [](double secondBar) {
            auto input = fx::ocLine();
            input.cylinders = {fx::cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                               fx::cylinderOf(1, GasRole::bottom, Gas::air, 12, secondBar)};
            return input;
        };
        // Cylinders alike are one set, named as every output of the plan names it.
        const ostrakel::tests::ScopedLanguage english("en");
        const ostrakel::tests::ScopedUnits metric(ostrakel::UnitSystem::metric);
        // Equal cylinders are joined into "2 × 12 L"; at 180 bar the second is no longer alike,
        // and the two are listed with a plus.
        QCOMPARE(VizuUxGearText::backGas(twin(200)), std::string("Air 2 × 12 L · 200 bar"));
        QCOMPARE(VizuUxGearText::backGas(twin(180)),
                 std::string("Air 12 L · 200 bar + Air 12 L · 180 bar"));
        // One cylinder entry of 24 L reads as a pair of 12 L.
        auto single = fx::ocLine(24, 232);
        QCOMPARE(VizuUxGearText::backGas(single), std::string("Air 2 × 12 L · 232 bar"));
        auto doubles = twin(200);
        // Each of two 24 L entries is a pair in itself, so together they read as 4 × 12 L.
        doubles.cylinders[0].volumeL = doubles.cylinders[1].volumeL = 24;
        QCOMPARE(VizuUxGearText::backGas(doubles), std::string("Air 4 × 12 L · 200 bar"));
        {
            // The scope ends the imperial units before the metric checks that follow.
            const ostrakel::tests::ScopedUnits imperial(ostrakel::UnitSystem::imperial);
            const auto set = ostrakel::SetName::of(single.cylinders[0]);
            QVERIFY2(set.starts_with("2 × ") && set.ends_with(" cu ft"), set.c_str());
            QCOMPARE(VizuUxGearText::backGas(single), "Air " + set + " · " + pressure(232));
        }
        // A stage is not back gas, and a disabled cylinder is left out.
        auto staged = fx::ocLineWithStage();
        // Index 1 is the stage and index 2 the cylinder switched off; neither may appear in the
        // back gas text.
        staged.cylinders[2].enabled = false;
        QCOMPARE(VizuUxGearText::backGas(staged), Gas::air.name() + " " +
                                                      ostrakel::SetName::of(staged.cylinders[0]) +
                                                      " · " + pressure(200));
        // A stage is listed by gas and size, without its pressure, unlike the back gas above.
        QCOMPARE(VizuUxGearText::stages(staged),
                 Gas::air.name() + " " + ostrakel::SetName::of(staged.cylinders[1]));
        // Without a cave plan there are no stages to name, and the text is empty.
        QCOMPARE(VizuUxGearText::stages(ostrakel::PlanInput::sampleTech()), std::string());
        // On a rebreather the back gas is the diluent.
        const auto ccr = fx::ccrLine();
        QCOMPARE(VizuUxGearText::backGas(ccr), ccr.cylinders[0].gas.name() + " " +
                                                   ostrakel::SetName::of(ccr.cylinders[0]) + " · " +
                                                   pressure(200));
    }

    void reserveReadsAndSetsTheShareOfTheBackGas() {
        // 210 bar divides evenly by three, so the default reserve of a third is exactly 70 bar.
        auto input = fx::ocLine(12, 210);
        QCOMPARE(*VizuUxReserve::bar(input), 70.0);
        // The third is shown as 33 % but its pressure stays at 70 bar; it is not worked out again
        // from the rounded figure.
        QCOMPARE(*VizuUxReserve::text(input), "33 % (" + pressure(70) + ")");
        // Setting 33 stores 0.33 and no longer a third, so the reserve falls to 0.33 × 210 = 69.3
        // bar.
        const auto set33 = VizuUxReserve::set(input, 33);
        QCOMPARE(*set33.vizu->backReserveFraction, 0.33);
        QCOMPARE(*VizuUxReserve::text(set33), "33 % (" + pressure(0.33 * 210) + ")");
        struct Case {
            const char* name;
            std::int64_t percent;
            double stored;
        };
        // The share is held between 0 and 0.9: 95 % is stored as 0.9 and -5 % as 0, so neither a
        // negative reserve nor one that takes all the gas can be set.
        const Case cases[] = {{"above the cap", 95, 0.9}, {"below zero", -5, 0}, {"half", 50, 0.5}};
        for (const auto& c : cases) {
            QVERIFY2(*VizuUxReserve::set(input, c.percent).vizu->backReserveFraction == c.stored,
                     c.name);
        }
        // A stored share far out of range still reads as a bounded number.
        input.vizu.mutate().backReserveFraction = 1e300;
        QVERIFY(VizuUxReserve::text(input)->starts_with("999 %"));
        const auto ccr = fx::ccrLine();
        // On the rebreather line the reserve has no pressure to show, so its text is the
        // percentage alone.
        QVERIFY(!VizuUxReserve::bar(ccr));
        QCOMPARE(*VizuUxReserve::text(ccr), std::string("33 %"));
        const auto open = ostrakel::PlanInput::sampleTech();
        QVERIFY(!VizuUxReserve::text(open));
        // Setting a reserve on a plan without a cave part gives the plan back unchanged rather
        // than creating one.
        QCOMPARE(VizuUxReserve::set(open, 50), open);
    }

    void kitGuardReportsOnlyUnlikeBottomCylinders() {
        using ostrakel::Gas;
        using Kit = ostrakel::VizuKits::Kit;
        auto input = fx::ocLine();
        // Cylinder 0 is the measure. Number 1 differs in pressure alone and counts as alike, 2 has
        // another gas, 3 is a deco cylinder and so no back gas, and 4 has another size.
        input.cylinders = {fx::cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                           fx::cylinderOf(1, GasRole::bottom, Gas::air, 12, 180),
                           fx::cylinderOf(2, GasRole::bottom, Gas::nitrox(32), 12, 200),
                           fx::cylinderOf(3, GasRole::deco, Gas::nitrox(50), 7, 200),
                           fx::cylinderOf(4, GasRole::bottom, Gas::air, 15, 200)};
        // The same cylinders give nothing to report for the rebreather kit, so the answer depends
        // on the kit chosen.
        QVERIFY(VizuUxKitGuard::dropped(input, Kit::ccr).empty());
        // The kit replaces every back cylinder: those like the first one are its own, the
        // others (other gas, other size) are what the diver would lose.
        const auto dropped = VizuUxKitGuard::dropped(input, Kit::back);
        std::vector<ostrakel::Uuid> ids;
        for (const auto& cylinder : dropped) {
            ids.push_back(cylinder.id);
        }
        // The comparison covers the order as well: the cylinders are reported as they stand in the
        // plan.
        QCOMPARE(ids, (std::vector<ostrakel::Uuid>{fx::fixedId(2), fx::fixedId(4)}));
        QVERIFY(VizuUxKitGuard::dropped(ostrakel::PlanInput::sampleTech(), Kit::back).empty());
    }

    void stageEditsAddAndRemove() {
        auto input = fx::ocLine();
        const auto stage = fx::cylinderOf(7, GasRole::bottom, ostrakel::Gas::air, 11.1, 200);
        // Adding changes two places at once: the cylinder joins the plan's list, and a stage entry
        // points to it by id. Removing has to undo both, or an entry would be left pointing to no
        // cylinder.
        const auto added = VizuUxStageEdit::add(input, stage);
        QCOMPARE(added.cylinders.size(), std::size_t{2});
        QCOMPARE(added.vizu->stages.size(), std::size_t{1});
        // The stage entry holds the id as text, whose letter case may differ, so both sides are
        // compared in lower case.
        QCOMPARE(ostrakel::lowerCased(added.vizu->stages[0].cylinderId), stage.id.lowercaseText());
        const auto removed = VizuUxStageEdit::remove(added, stage.id);
        QCOMPARE(removed.cylinders.size(), std::size_t{1});
        QVERIFY(removed.vizu->stages.empty());
        // The only cylinder cannot go: the plan stays as it was, stage entry included.
        auto only = fx::ocLine();
        only.vizu.mutate().stages = {fx::stageOn(0, std::nullopt)};
        // The plan is compared as a whole, so this also shows that the stage entry was not removed
        // on its own.
        QCOMPARE(VizuUxStageEdit::remove(only, fx::fixedId(0)), only);
        // An id that is not in the plan changes nothing either.
        QCOMPARE(VizuUxStageEdit::remove(only, fx::fixedId(9)), only);
        const auto open = ostrakel::PlanInput::sampleTech();
        QCOMPARE(VizuUxStageEdit::add(open, stage), open);
    }

    void pointTitleLabelsEndsStagesAndJumps() {
        auto input = fx::ocLineWithStage();
        // Signed, because a row's index is; the size is cast before the subtraction.
        const auto last = static_cast<std::int64_t>(input.vizu->points.size()) - 1;
        // Builds a row with a real point's id but a fixed distance of 100 m and depth of 15 m,
        // whatever that point has. head() below writes the same two values, so the two must be
        // changed together.
        const auto row = [&](std::int64_t index, std::string name) {
            ostrakel::VizuPointList::Row r;
            r.index = index;
            r.id = input.vizu->points[static_cast<std::size_t>(index)].id;
            r.name = std::move(name);
            r.distanceM = 100;
            r.depthM = 15;
            return r;
        };
        const auto head = [](const std::string& name) {
            return name + " · " + ostrakel::VizuFormat::metres(100) + " · " +
                   ostrakel::Units::number(15, UnitQuantity::depth) + " " +
                   ostrakel::Units::label(UnitQuantity::depth);
        };
        // The first point gets the entry label after its name, but one already called "entry" is
        // not labelled a second time.
        QCOMPARE(VizuPointList::title(input, row(0, "entry")), head("entry"));
        QCOMPARE(VizuPointList::title(input, row(0, "Spring")),
                 head("Spring") + " — " + VizuUxText::text("PT_ENTRY"));
        QCOMPARE(VizuPointList::title(input, row(last, "End")),
                 head("End") + " — " + VizuUxText::text("PT_TARGET"));
        // The last point is the target of an ordinary route; on a traverse the diver leaves there,
        // so the same point is labelled as the exit.
        auto traverse = input;
        traverse.vizu.mutate().routeKind = ostrakel::VizuRouteKind::traverse;
        QCOMPARE(VizuPointList::title(traverse, row(last, "End")),
                 head("End") + " — " + VizuUxText::text("PT_EXIT"));
        auto middle = row(1, "P1");
        // The first id is in lower case and must still find its cylinder. The second matches none
        // and is left out of the title without leaving a gap.
        middle.stageIds = {ostrakel::lowerCased(fx::fixedId(1).text()), "no-such-cylinder"};
        // Jumps are counted, not named: two ids give the number 2, joined to the stage with a
        // comma behind a single dash.
        middle.jumpIds = {"J1", "J2"};
        const auto& stage = input.cylinders[1];
        QCOMPARE(VizuPointList::title(input, middle),
                 head("P1") + " — " +
                     VizuUxText::text("PT_STAGE_LEFT",
                                      stage.gas.name() + " " + ostrakel::SetName::of(stage)) +
                     ", " + VizuUxText::text("PT_JUMPS", std::int64_t{2}));
        // The row still carries 15 m, but with the depth unknown the title says that it is unset
        // instead of showing the figure.
        auto unknown = row(1, "P1");
        unknown.depthKnown = false;
        QCOMPARE(VizuPointList::title(input, unknown),
                 "P1 · " + ostrakel::VizuFormat::metres(100) + " · " +
                     ostrakel::VizuPhotoPlan::Text::text("DEPTH_UNSET"));
        // Once the row has a range for the depth, the title leaves the depth out altogether and
        // ends after the distance.
        unknown.depthRange = ostrakel::VizuPointList::Range{0.0, 300.0};
        QCOMPARE(VizuPointList::title(input, unknown), "P1 · " + ostrakel::VizuFormat::metres(100));
        // Without a cave plan the title is the bare name, even for index 0, which would otherwise
        // bring the distance, depth and entry label.
        QCOMPARE(VizuPointList::title(ostrakel::PlanInput::sampleTech(), row(0, "Alone")),
                 std::string("Alone"));
    }

    void ruleOrderOffersTheFiveRules() {
        using ostrakel::TurnRule;
        // Comparing whole vectors fixes the order as well as the content, with the custom rule
        // last.
        QCOMPARE(VizuRuleOrder::all(),
                 (std::vector<TurnRule>{TurnRule::thirds, TurnRule::quarter, TurnRule::fifth,
                                        TurnRule::sixth, TurnRule::custom}));
    }
};

// Stays behind the class and ahead of the .moc include, which needs the complete class definition
// above it.
TREVANOR_QT_MAIN(VizuUxTextsTest)
} // namespace trevanor::tests::vizu_ux_texts_test
#include "vizu_ux_texts_test.moc"
