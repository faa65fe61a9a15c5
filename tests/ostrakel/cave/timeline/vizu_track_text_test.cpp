// The time track in words: cylinder lines, alert lines and the summary of the dive.
#include "ostrakel/cave/timeline/vizu_track_text.hpp"

#include "ostrakel/cave/timeline/vizu_full_engine.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ostrakel_tests::vizu_track_text_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuTrackText;
namespace fx = ostrakel::testing;

// Builds the expected pressure with the units in force at the time of the call, so the comparisons
// hold in whichever unit system is active.
std::string pressure(double v) {
    return Units::number(v, UnitQuantity::pressure) + " " + Units::label(UnitQuantity::pressure);
}

// keptTurnLine() gives the turn line as it is while the result still fits the plan. After an edit
// that outdates the result it gives the same line inside a text that marks it as old. In neither
// case may the line vanish.
TEST(VizuTrackText, ACardKeepsTheLastTurnLineWhileThePlanIsCalculatedAgain) {
    const tests::ScopedLanguage language("en");
    const auto input = Vizu::withCompiledLevels(fx::stageBreathedAtTheTurn(true));
    Vizu::CalcOptions options;
    options.checks = true;
    const auto result = Vizu::plan(input, options, VizuFullEngine::hooks());
    const auto line = turnLine(input, result);
    ASSERT_TRUE(line);
    struct Case {
        const char* name;
        // Edits the copy of the plan it is given; the first case leaves it as it is, as the
        // control.
        std::function<void(PlanInput&)> change;
    };
    const Case cases[] = {
        {"the plan as calculated", [](PlanInput&) {}},
        {"renamed", [](PlanInput& p) { p.name = "Renamed"; }},
        {"a fill changed", [](PlanInput& p) { p.cylinders.front().startPressureBar -= 20; }},
        {"a point moved", [](PlanInput& p) { p.vizu.mutate().points.back().distanceM += 50; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the calculated input, so edits do not add up from one case to the
        // next.
        PlanInput now = input;
        c.change(now);
        const auto kept = keptTurnLine(now, result);
        ASSERT_TRUE(kept);
        // isFor() decides which edits outdate the result, so the table need not say it for each
        // case. Both branches require a line.
        if (result.isFor(now)) {
            EXPECT_EQ(*kept, *line);
            continue;
        }
        // The figures of the plan calculated, marked as the last calculation's: never none.
        EXPECT_FALSE(VizuFormatter::turnLine(now, result));
        // The old line stands word for word inside the marking text: its figures belong to the
        // earlier calculation and are not mixed with the edited plan.
        EXPECT_EQ(*kept, I18n::text(TextId{21471}, *line));
    }
}

// The bad mark and the wording change at different pressures. A cylinder is bad as soon as it is
// below the reserve, while the wording turns from a pressure into a shortfall only when the
// missing gas rounds to at least 1 bar. So -0.4 is bad but still reads as a pressure.
TEST(VizuTrackText, CylinderLinesAndTheirBadMark) {
    const tests::ScopedLanguage english("en");
    const auto track = VizuTrack::of(fx::calculated(fx::comfortableLine()));
    ASSERT_TRUE(track);
    const double reserve = *track->backReserveBar();
    struct Case {
        const char* name;
        double bar;
        bool bad;
        std::string text;
    };
    const std::string label = track->label(0);
    // In the last case the shortfall shown is rounded to 1 bar, but the addition behind it is
    // worked out from the exact 0.6 bar and the 232 bar fill.
    const Case cases[] = {
        {"a bar above the reserve", reserve + 1, false,
         GasWords::text("CYL_BAR", label, pressure(reserve + 1))},
        {"just below the reserve", reserve - 0.01, true,
         GasWords::text("CYL_BAR", label, pressure(reserve - 0.01))},
        {"-0.4 bar reads as a pressure", -0.4, true,
         GasWords::text("CYL_BAR", label, pressure(-0.4))},
        {"-0.6 bar is short by 1", -0.6, true,
         GasWords::withMore(GasWords::text("CYL_SHORT", label, pressure(1)), 0.6, 232)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the pressure of a real state is overwritten. The line is made from the state passed
        // in, so a pressure this dive never reaches can be tested without another calculation.
        auto state = track->at(1);
        state.cylinders[0].bar = c.bar;
        const auto lines = cylinders(*track, state);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].bad, c.bad);
        EXPECT_EQ(lines[0].text, c.text);
        EXPECT_EQ(lines[0].role, VizuTrack::Role::back);
    }
    // nowText() gives the figure without the cylinder's label and has to switch to a shortfall at
    // the same point as the full line.
    auto state = track->at(1);
    state.cylinders[0].bar = -0.4;
    EXPECT_EQ(nowText(state.cylinders[0]), pressure(-0.4));
    state.cylinders[0].bar = -0.6;
    EXPECT_EQ(nowText(state.cylinders[0]), I18n::text(GasWords::shortByText, pressure(1)));
}

TEST(VizuTrackText, ADroppedStageNamesItsPoint) {
    const auto track = VizuTrack::of(fx::calculated(fx::ocLineWithStage()));
    ASSERT_TRUE(track);
    const auto& line = track->stages().at(0);
    // Halfway between drop and pick-up the stage is lying in the cave, so its line must name the
    // place as well as the gas left in it.
    const auto state = track->at((line.dropMin + line.pickupMin) / 2);
    const auto lines = cylinders(*track, state);
    // There is one line for each cylinder, in cylinder order, so the stage, cylinder 1, is found
    // at lines[1].
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].left);
    EXPECT_EQ(lines[1].text,
              I18n::text(VizuGasText::stageLeft, track->label(1), track->vizuPlan().pointName(1),
                         GasWords::left(state.cylinders[1].bar, state.cylinders[1].startBar)));
}

// carriedStage() describes a stage that stays with the diver throughout. Its wording needs both
// the permission to breathe it and the gas really drawn, so a stage that is allowed but still full
// at the end is called a reserve.
TEST(VizuTrackText, AStageNeverDroppedIsNamedWithItsUse) {
    const tests::ScopedLanguage english("en");
    const struct {
        const char* name;
        bool in;
        bool out;
        // Whether gas was taken from the stage during the dive, set apart from the two permissions
        // above so that they can disagree.
        bool drawn;
        std::string_view use;
    } cases[] = {
        {"both ways", true, true, true, "breathed on the way in and on the way out"},
        {"in", true, false, true, "breathed on the way in"},
        {"out", false, true, true, "breathed on the way out"},
        {"not allowed", false, false, false, "not breathed: a reserve"},
        // Allowed but never drawn from by the calculation: what the dive makes of it counts.
        {"allowed, never drawn", true, true, false, "not breathed: a reserve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = fx::ocLineWithStage();
        auto& stage = input.vizu.mutate().stages.at(0);
        // Without a drop point the stage is never put down, yet it must still have an entry in
        // stages().
        stage.dropPointId.reset();
        stage.breatheIn = c.in;
        stage.breatheOut = c.out;
        const auto track = VizuTrack::of(fx::calculated(input));
        ASSERT_TRUE(track);
        ASSERT_FALSE(track->stages().empty());
        // A copy, so the end pressure can be set by hand and the use tested apart from what the
        // engine would draw.
        auto line = track->stages().at(0);
        const double fill = track->cylinderSet(line.cylinder).bar;
        // Use is read from the end pressure: 50 bar under the fill counts as breathed, exactly the
        // fill as untouched. With a 200 bar fill these are 150 and 200.
        line.barAtEnd = c.drawn ? fill - 50 : fill;
        const auto text = carriedStage(*track, line);
        ASSERT_TRUE(text);
        EXPECT_NE(text->find(track->label(line.cylinder)), std::string::npos) << *text;
        EXPECT_NE(text->find("carried the whole dive"), std::string::npos) << *text;
        EXPECT_NE(text->find(c.use), std::string::npos) << *text;
    }
    // A dropped stage has its drop and pick-up lines instead.
    const auto dropped = VizuTrack::of(fx::calculated(fx::ocLineWithStage()));
    ASSERT_TRUE(dropped);
    // Nothing is returned for a dropped stage, so it is not also described as carried for the
    // whole dive.
    EXPECT_FALSE(carriedStage(*dropped, dropped->stages().at(0)));
}

// The pressure to turn at is useful only on the gauge of the cylinder in use. The line is
// therefore checked against the track, which says independently which cylinder is breathed when
// the diver reaches the turn.
TEST(VizuTrackText, TheTurnNamesThePressureOfTheCylinderBreathedThere) {
    const tests::ScopedLanguage english("en");
    const struct {
        const char* name;
        // Puts the turn before the drop, with the stage still in use, or after it, when the diver
        // is on back gas.
        bool beforeDrop;
        std::size_t cylinder;
        std::string label;
    } cases[] = {
        {"turned on the stage before its drop", true, 1, "S1"},
        {"turned on the back gas past the drop", false, 0, "Back gas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto input = Vizu::withCompiledLevels(fx::stageBreathedAtTheTurn(c.beforeDrop));
        Vizu::CalcOptions options;
        options.checks = true;
        const auto result = Vizu::plan(input, options, VizuFullEngine::hooks());
        ASSERT_TRUE(result.turn);
        // Both cases rely on a rock-bottom turn short of the target; without one there would be no
        // such moment to look up below.
        ASSERT_EQ(result.turn->limit, Vizu::TurnLimit::rockBottom);
        ASSERT_TRUE(result.turn->beforeTarget);
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track);
        const auto line = turnLine(input, result);
        ASSERT_TRUE(line);
        // The first moment at the turn, and the cylinder breathed there.
        double at = 0;
        // Walks forward in steps of 0.01 min, or 0.6 s, to the first moment at the turn's
        // distance. The bound at turnMin() ends the loop if rounding keeps the distance just short
        // of the record.
        while (at < track->turnMin() && track->at(at).distanceM < result.turn->maxPenetrationM) {
            at += 0.01;
        }
        const auto state = track->at(at);
        const auto shown = track->shown(state);
        const auto breathed =
            std::ranges::find_if(shown, [](const auto& s) { return s.breathing; });
        ASSERT_NE(breathed, shown.end());
        // The cylinder is identified by its index field and not by its place in the shown list.
        EXPECT_EQ(static_cast<std::size_t>(breathed->index), c.cylinder);
        const std::string head = I18n::text(VizuText::turnLine, c.label + " ");
        // rfind() with position 0 matches only at the start, so the line has to open with this
        // cylinder's label.
        EXPECT_EQ(line->rfind(head, 0), 0u) << *line;
        // Never the back gas's fill while a stage is breathed: that would turn at the entry.
        EXPECT_EQ(line->find("Back gas " + pressure(200)), std::string::npos) << *line;
        if (c.beforeDrop) {
            const double bar = breathed->bar;
            // The bounds keep the stage away from both a 200 bar reading and an empty cylinder, so
            // the case really tests a partly used stage.
            EXPECT_TRUE(bar < 199 && bar > 100) << bar;
        }
    }
}

// Each kind of alert has its own text and severity. Empty back gas is a danger, while an empty or
// over-breathed stage is a warning, since the back gas takes over what the stage cannot give.
TEST(VizuTrackText, AlertLines) {
    const auto track = VizuTrack::of(fx::calculated(fx::ocLine()));
    ASSERT_TRUE(track);
    using K = VizuTrack::AlertKind;
    struct Case {
        K kind;
        WarningSeverity sev;
        std::string text;
    };
    const Case cases[] = {
        {K::turn, WarningSeverity::danger, GasWords::text("ALERT_TURN_BAR")},
        {K::exitShort, WarningSeverity::danger, GasWords::text("ALERT_EXIT_SHORT")},
        {K::backEmpty, WarningSeverity::danger,
         I18n::text(VizuGasText::alertBackEmpty, track->label(0))},
        {K::stageEmpty, WarningSeverity::warning,
         I18n::text(VizuGasText::alertStageEmpty, track->label(0))},
        {K::stageOverBreathed, WarningSeverity::warning,
         I18n::text(VizuGasText::alertStageOver, track->label(0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.kind));
        // Alerts about the whole dive carry -1 because they have no cylinder to name; the others
        // point at cylinder 0. The two litre figures are arbitrary and appear in none of the
        // expected texts.
        const Line l =
            alert(*track, {c.kind, c.kind == K::turn || c.kind == K::exitShort ? -1 : 0, 10, 5});
        EXPECT_EQ(l, (Line{c.text, c.sev}));
    }
}

// The first line is about the back gas and the second about the red zone, each with its own
// severity. A dive without a red zone says so in words instead of leaving the line out.
TEST(VizuTrackText, SummaryOfTheDive) {
    const auto green = VizuTrack::of(fx::calculated(fx::comfortableLine()));
    const auto lines = summary(*green);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].sev, WarningSeverity::info);
    EXPECT_EQ(lines[1], (Line{I18n::text(VizuGasText::noRed), WarningSeverity::info}));

    const auto empty = VizuTrack::of(fx::calculated(fx::ocLine()));
    const auto red = summary(*empty);
    // More lines may follow on a red dive, so only the first two are fixed.
    ASSERT_GE(red.size(), 2u);
    EXPECT_EQ(red[0].sev, WarningSeverity::danger);
    EXPECT_EQ(red[1].sev, WarningSeverity::danger);

    // A rebreather has no back-gas figures and no red start: one line.
    const auto ccr = VizuTrack::of(fx::calculated(fx::ccrLine()));
    EXPECT_EQ(summary(*ccr),
              (std::vector<Line>{{I18n::text(VizuGasText::noVerdict), WarningSeverity::info}}));
}

TEST(VizuTrackText, TheBackGasShortfallAtTheEndHasOneCount) {
    // The summary counted the back gas's shortfall at the end of the dive without its reserve
    // while the back gas's cylinder line at the same moment kept it: two counts of one shortfall
    // on the details.
    const tests::ScopedLanguage en("en");
    // These cylinders hold just 1000 and 600 litres at 200 bar, so the dive ends short by more
    // than a whole fill and the count of extra gas matters.
    for (const double volumeL : {5.0, 3.0}) {
        SCOPED_TRACE(volumeL);
        const auto track = VizuTrack::of(fx::calculated(fx::ocLine(volumeL, 200)));
        ASSERT_TRUE(track);
        const auto end = track->backEndBar();
        const auto reserve = track->backReserveBar();
        ASSERT_TRUE(end && reserve);
        ASSERT_LT(*end, -200) << "short by more than a fill";
        // Keeping a reserve lowers what each further fill can give. If 67 of 200 bar were kept, a
        // fill would give 133, and a shortfall of 300 bar would take three fills instead of two.
        const std::string counted =
            GasWords::more(-*end, track->cylinderSet(track->backCylinder()).keeping(*reserve));
        ASSERT_FALSE(counted.empty());
        // The count without the reserve has to read differently, or the checks below could pass
        // with the wrong one.
        ASSERT_NE(counted, GasWords::more(-*end, track->cylinderSet(track->backCylinder())));
        const auto lines = summary(*track);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].text.find(counted), std::string::npos) << lines[0].text;
        // This is the last moment of the dive, the same one the summary's shortfall describes, so
        // both texts must hold the same count.
        const auto atEnd = cylinders(*track, track->at(track->totalMin()));
        const auto back = std::find_if(atEnd.begin(), atEnd.end(), [](const CylinderLine& l) {
            return l.role == VizuTrack::Role::back;
        });
        ASSERT_NE(back, atEnd.end());
        EXPECT_NE(back->text.find(counted), std::string::npos) << back->text;
    }
}

TEST(VizuTrackText, TheRedZoneStartsAtTheTurnsOwnTime) {
    // Where the red zone starts at the turn the plan names, both give one time for that moment:
    // the turn's minute, never another one for the red zone.
    struct Case {
        const char* name;
        double backL;
        double backBar;
    };
    // The fills run from 2400 litres (12 L at 200 bar) to 5568 (24 L at 232 bar), which moves the
    // turn along the line and tries the rounding of its minute at several values.
    const Case cases[] = {
        {"12 L at 200 bar", 12, 200}, {"15 L at 232 bar", 15, 232}, {"18 L at 232 bar", 18, 232},
        {"24 L at 232 bar", 24, 232}, {"10 L at 300 bar", 10, 300},
    };
    // Counts the cases that reach the comparison with the turn line. Cases without a red start are
    // skipped, so without this count the test could pass having compared nothing.
    int sameMoment = 0;
    for (const auto& c : cases) {
        const auto result = fx::calculated(fx::ocLine(c.backL, c.backBar));
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track) << c.name;
        const auto fromMin = track->redFromMin();
        const auto fromM = track->redFromM();
        if (!fromMin || !fromM) {
            continue;
        }
        const std::string distance = VizuFormat::metres(*fromM);
        const std::string time = VizuFormat::turnMinutes(*fromMin);
        const auto lines = summary(*track);
        // Distance and time must stand in the same line; found in two separate lines, they would
        // not describe one moment.
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
            return l.text.find(distance) != std::string::npos &&
                   l.text.find(time) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.name << ": " << distance << ", " << time;
        // The distances are compared as printed, not as doubles: once a reader sees one distance
        // in both places, the times have to agree as well.
        if (result.turn && VizuFormat::metres(result.turn->maxPenetrationM) == distance) {
            ++sameMoment;
            const auto turnLine = VizuFormatter::maxPenetrationLine(result);
            ASSERT_TRUE(turnLine) << c.name;
            EXPECT_NE(turnLine->find(time), std::string::npos) << c.name << ": " << *turnLine;
        }
    }
    EXPECT_GT(sameMoment, 0) << "no case turns where its red zone starts";
}

} // namespace

} // namespace ostrakel_tests::vizu_track_text_test_cpp
