// The walked cave line with a stage left at its first tie-off, which fails its full check: the
// slate, the details and the what-if rows name one verdict and one figure per thing.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ostrakel_tests::plan_figures_agree_walked_cave_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 300 m at 20 m by thirds on Tx25/28, the EAN50 stage left at T1, as the cave planner's new
/// plan made it.
PlanInput walkedLine() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/walked_cave_stage.json");
    return planInputFromJson(nlohmann::json::parse(in), DateCoding::store);
}

/// 300 m at 20 m from an entry at 5 m, the EAN32 stage S1 carried the whole dive: rock bottom
/// turns the dive at 281 m, short of the target.
PlanInput carriedStageLine() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) +
                     "/plan_record/walked_cave_carried_stage.json");
    return planInputFromJson(nlohmann::json::parse(in), DateCoding::store);
}

/// As the planner screen shows it once the full check has run.
TEST(PlanFiguresAgree, AFailedCheckIsTheVerdictOfTheSlateAndTheDetails) {
    // A walk read "Red: this plan is not safe to dive" on the headline and "PLAN FAILS THE
    // CHECK" on the slate's stamp, yet "Green: you can turn at 300 m and surface with 131 bar"
    // in the slate's text and "No red zone on this dive" first in the details.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto input = walkedLine();
        const auto result = checked(input);
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track) << variant.name;
        const auto shown = VizuVerdict::shown(*track, result);
        ASSERT_EQ(shown.level, VizuVerdict::Level::red) << variant.name;
        ASSERT_EQ(VizuVerdict::of(*track, result).level, VizuVerdict::Level::green)
            << variant.name << ": the gas alone passes, the check does not";

        const auto slate = VizuInventorySheet::slate(input, result);
        EXPECT_TRUE(contains(slate, shown.headline)) << variant.name << "\n" << slate;
        for (const TextId green : {VizuGasText::vGreen, VizuGasText::vYellow}) {
            const std::string word = I18n::text(green, "\x01", "\x01");
            EXPECT_FALSE(contains(slate, word.substr(0, word.find('\x01')))) << variant.name << "\n"
                                                                             << slate;
        }

        const auto details = VizuTrackText::summary(*track);
        EXPECT_TRUE(std::none_of(details.begin(), details.end(), [](const auto& line) {
            return line.text == I18n::text(VizuGasText::noRed);
        })) << variant.name;
        EXPECT_TRUE(std::any_of(details.begin(), details.end(), [&](const auto& line) {
            return line.text == shown.headline && line.sev == WarningSeverity::danger;
        })) << variant.name;
    }
}

TEST(PlanFiguresAgree, APassingCaveLineSurfacesWithTheGasLeftOnEveryOutput) {
    // The green headline read 131 bar of back gas beside "left 130 bar" of the gas left and the
    // what-if row as planned: a pressure left is the fill less the use taken up, everywhere.
    std::size_t apart = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        auto input = walkedLine();
        // Without its stage the line passes, and filled to 201 bar its back gas ends between
        // two whole psi.
        auto& cave = input.vizu.mutate();
        cave.stages.clear();
        input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
        input.cylinders.front().startPressureBar = 201;
        for (auto& level : input.levels) {
            level.cylinderIndex = 0;
        }
        const auto result = checked(input);
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track && track->backEndBar()) << variant.name;
        const auto shown = VizuVerdict::shown(*track, result);
        ASSERT_EQ(shown.level, VizuVerdict::Level::green) << variant.name << shown.headline;
        const double end = *track->backEndBar();
        const std::string left = Units::formatLeft(end, track->backStartBar());
        apart += left != Units::format(end, UnitQuantity::pressure) ? 1 : 0;
        EXPECT_TRUE(contains(shown.headline, left)) << variant.name << ": " << shown.headline;
        const auto slate = VizuInventorySheet::slate(input, result);
        EXPECT_TRUE(contains(slate, shown.headline)) << variant.name << "\n" << slate;
        const auto rows = GasRemaining::rows(input, result.plan, GasRemaining::Scenario::plan);
        ASSERT_FALSE(rows.empty()) << variant.name;
        EXPECT_TRUE(contains(GasRemaining::leftText(rows.front()), left))
            << variant.name << ": " << GasRemaining::leftText(rows.front());
    }
    EXPECT_GE(apart, 1u) << "the case must tell the two roundings apart";
}

TEST(PlanFiguresAgree, ALostStageLeavesOneFigureAtOnePlace) {
    // The slate and the details read "S1 lost: back gas at the entry: 119 bar" beside the
    // what-if row "S1 missing at T1: back gas at the exit 118 bar": one loss, one figure, one
    // word for the end of the line.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto input = walkedLine();
        const auto result = checked(input);
        ASSERT_EQ(result.lostStages.size(), 1u) << variant.name;
        const double entryBar = result.lostStages.front().entryBar.value_or(-1);
        ASSERT_GT(entryBar, 0) << variant.name;
        const auto fill = VizuFormatter::backShortFill(input, *input.vizu);
        const std::string left = GasWords::left(entryBar, fill);
        ASSERT_NE(left, Units::format(entryBar, UnitQuantity::pressure))
            << variant.name << ": the case must tell the two roundings apart";

        const auto lost = VizuFormatter::lostLines(input, result);
        ASSERT_EQ(lost.size(), 1u) << variant.name;
        EXPECT_TRUE(contains(lost.front(), I18n::text(VizuText::entryBack, left)))
            << variant.name << ": " << lost.front();
        const auto slate = VizuInventorySheet::slate(input, result);
        EXPECT_TRUE(contains(slate, lost.front())) << variant.name << "\n" << slate;

        const auto table = VizuWhatIf::table(input, &result, std::nullopt);
        const auto row = std::find_if(table.rows.begin(), table.rows.end(), [](const auto& r) {
            return r.reserve == VizuWhatIf::Reserve::floor && r.backExitBar &&
                   r.label.find("S1") != std::string::npos;
        });
        ASSERT_NE(row, table.rows.end()) << variant.name;
        const auto back = VizuWhatIf::backText(*row);
        ASSERT_TRUE(back) << variant.name;
        EXPECT_TRUE(contains(*back, left)) << variant.name << ": " << *back;
        // The place has the what-if row's word: the exit.
        const std::string rowWord = VizuExtraText::text("WI_BACK_FLOOR", "\x01", "\x01");
        const std::string lostWord = I18n::text(VizuText::entryBack, "\x01");
        EXPECT_EQ(lostWord.substr(0, lostWord.find('\x01'))
                      .find(rowWord.substr(0, rowWord.find(" \x01"))),
                  0u)
            << variant.name << ": " << lostWord << " / " << rowWord;
    }
}

TEST(PlanFiguresAgree, AStageLeftAtTheTargetNamesTheSharingApartFromTheProblem) {
    // With S1 left at the target the slate read "S1 shared with a buddy is 171 bar short" a line
    // above "Problem at the target: stage S1 does not last for two divers: 187 bar missing": two
    // scenarios, the second with the minutes spent on the problem, read as one figure twice.
    for (const double problemMin : {3.0, 1.0}) {
        const tests::ScopedLanguage language("en");
        auto input = walkedLine();
        auto& cave = input.vizu.mutate();
        cave.stages.front().dropPointId = cave.points.back().id;
        cave.outOfGas.problemMin = problemMin;
        const auto result = checked(input);
        ASSERT_EQ(result.stages.size(), 1u);
        const double pairBar = result.stages.front().pairLeftBar;
        ASSERT_LT(pairBar, -0.5) << problemMin;
        ASSERT_TRUE(result.outOfGas);
        const auto atTarget =
            std::find_if(result.outOfGas->begin(), result.outOfGas->end(), [&](const auto& row) {
                return row.point == static_cast<std::int64_t>(cave.points.size()) - 1 &&
                       row.stageBar;
            });
        ASSERT_NE(atTarget, result.outOfGas->end()) << problemMin;
        EXPECT_LT(*atTarget->stageBar, pairBar - 1) << "the problem on the way out costs gas";
        const auto pair = VizuFormatter::pairLines(input, result);
        ASSERT_EQ(pair.size(), 1u) << problemMin;
        EXPECT_TRUE(contains(pair.front(), "from its pickup")) << pair.front();
        const auto slate = VizuInventorySheet::slate(input, result);
        EXPECT_TRUE(contains(slate, pair.front())) << slate;
    }
}

TEST(PlanFiguresAgree, AStageSharedWithABuddyCountsTheAscentItIsBreathedOn) {
    // With no minutes spent on the problem, "S1 shared with a buddy from its pickup is 211 bar
    // short" stood beside the out-of-gas case at the target, 239 bar short: the estimate ended
    // at the exit while the plan breathes S1 on the ascent too, 12 bar of it for two divers.
    // Left at T1, S1 kept "76 bar after helping a buddy" where the problem there leaves 64 bar.
    struct Case {
        const char* name;
        bool atTarget;
    };
    const Case cases[] = {{"left at T1", false}, {"left at the target", true}};
    for (const Case& c : cases) {
        for (const double problemMin : {0.0, 3.0}) {
            SCOPED_TRACE(std::string(c.name) + (problemMin > 0 ? ", 3 min" : ", 0 min"));
            const tests::ScopedLanguage language("en");
            auto input = walkedLine();
            auto& cave = input.vizu.mutate();
            if (c.atTarget) {
                cave.stages.front().dropPointId = cave.points.back().id;
            }
            cave.outOfGas.problemMin = problemMin;
            const auto result = checked(input);
            ASSERT_EQ(result.stages.size(), 1u);
            const auto& stage = result.stages.front();
            const Cylinder& cyl = input.cylinders[static_cast<std::size_t>(stage.cylinderIndex)];
            const Vizu::Run& run = *result.mainRun;
            const double rtExit = result.times.inMin + result.times.outMin;
            const double ascentL = run.cylinderUntil(Vizu::endOfDive, stage.cylinderIndex) -
                                   run.cylinderUntil(rtExit, stage.cylinderIndex);
            ASSERT_GT(ascentL, 10) << "S1 is the gas of the ascent after the exit";
            // What two divers breathe from S1 in the plan itself, from its pickup to the surface.
            const double pairL = cave.outOfGas.pairFactor *
                                 (run.cylinderUntil(Vizu::endOfDive, stage.cylinderIndex) -
                                  run.cylinderUntil(stage.pickupRt, stage.cylinderIndex));
            EXPECT_GE(stage.pairNeedL, pairL - 1e-6);
            const double planLeftBar =
                cyl.startPressureBar -
                (run.cylinderUntil(stage.dropRt, stage.cylinderIndex) + pairL) / cyl.volumeL;
            EXPECT_LE(stage.pairLeftBar, planLeftBar + 1e-6);

            // The out-of-gas case at the pickup never needs less than the estimate; without a
            // problem hold on S1 (at T1 the hold breathes back gas) it is the same figure.
            ASSERT_TRUE(result.outOfGas);
            const auto last = static_cast<std::int64_t>(cave.points.size()) - 1;
            const auto row =
                std::find_if(result.outOfGas->begin(), result.outOfGas->end(), [&](const auto& r) {
                    return r.point == stage.dropPoint && r.inbound == (stage.dropPoint == last);
                });
            ASSERT_NE(row, result.outOfGas->end());
            ASSERT_TRUE(row->stageBar);
            EXPECT_LE(*row->stageBar, stage.pairLeftBar + 1e-6);
            if (!c.atTarget) {
                EXPECT_NEAR(*row->stageBar, stage.pairLeftBar, 0.05);
            }

            // The slate says the same figure the stage table holds; a stage the pair breathes
            // empty leaves the rest to the back gas, whose figure the out-of-gas line tells.
            const auto pair = VizuFormatter::pairLines(input, result);
            ASSERT_EQ(pair.size(), 1u);
            const std::string figure =
                (stage.pairLeftBar < 0 ? VizuFormat::pressureFigure(-stage.pairLeftBar)
                                       : Units::number(stage.pairLeftBar, UnitQuantity::pressure)) +
                " " + Units::label(UnitQuantity::pressure);
            EXPECT_EQ(contains(pair.front(), figure), stage.pairLeftBar >= -0.5)
                << pair.front() << " / " << figure;
            const auto slate = VizuInventorySheet::slate(input, result);
            EXPECT_TRUE(contains(slate, pair.front())) << slate;
        }
    }
}

TEST(PlanFiguresAgree, RouteTimeAndBottomTimeAreNamedApart) {
    // The wet notes and the result read "Time on the route 43 min" and the slate "bottom time
    // 41 min": two figures, each named with what it counts, so neither reads as the other.
    const tests::ScopedLanguage language("en");
    const auto input = walkedLine();
    const auto result = checked(input);
    const auto minutes = VizuTimePresentation::shown(result.times);
    ASSERT_TRUE(minutes);
    const double bottom = PlanFormatter::bottomTimeMinutes(input);
    ASSERT_NE(static_cast<double>(minutes->routeSec()) / 60, bottom);
    const auto totals = VizuTimePresentation::totals(result, false);
    const auto times = VizuFormatter::timesLine(result);
    const auto notes = PlanFormatter::wetNotes(input, result.plan, &result, input.name);
    const auto slate = VizuInventorySheet::slate(input, result);
    EXPECT_TRUE(contains(notes, totals[0])) << notes;
    EXPECT_TRUE(contains(slate, times)) << slate;
    // Each names what it leaves in or out: the gas switches make the difference here.
    for (const auto& text : {totals[0], times}) {
        EXPECT_TRUE(contains(text, "gas switches")) << text;
    }
    // One bottom time, the name's minutes, the levels' own time beside it, and the rest of in
    // and out named as what it is.
    const std::int64_t levelsSec = PlanFormatter::momentSeconds(PlanFormatter::levelMinutes(input));
    EXPECT_TRUE(contains(times, "bottom time with the descent " + PlanFormatter::clock(bottom)))
        << times;
    EXPECT_TRUE(contains(times, "take " + PlanFormatter::secondsClock(levelsSec))) << times;
    EXPECT_TRUE(contains(times, PlanFormatter::secondsClock(minutes->routeSec() - levelsSec)))
        << times;
}

TEST(PlanFiguresAgree, TheItineraryTurnsWhereTheTurnLineTurns) {
    // With S1 carried the whole dive the itinerary read "Turn Target · 300 m / 20 m · RT 21: turn
    // on Back gas at 142 bar" beside the turn line's "Back gas 148 bar · Maximum penetration
    // 281 m by rock bottom, at 19 min": a diver following the itinerary swims past the limit.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto input = carriedStageLine();
        const auto result = checked(input);
        ASSERT_TRUE(result.turn) << variant.name;
        ASSERT_TRUE(result.turn->beforeTarget) << variant.name << ": the case must turn short";
        const auto turnLine = VizuTrackText::turnLine(input, result);
        const auto limitLine = VizuFormatter::maxPenetrationLine(result);
        ASSERT_TRUE(turnLine && limitLine) << variant.name;
        const auto slate = VizuInventorySheet::slate(input, result);
        ASSERT_TRUE(contains(slate, *turnLine) && contains(slate, *limitLine)) << slate;

        const auto blocks =
            VizuResultsRows::itineraryBlocks(input, result, VizuTrackText::nearerTurnMin(result),
                                             VizuTrackText::shortTurnLines(input, result));
        const auto& rows = result.itinerary;
        const auto at = std::ranges::find_if(rows, [](const auto& r) { return r.leg == 1; });
        ASSERT_NE(at, rows.end()) << variant.name;
        const auto& block = blocks.at(static_cast<std::size_t>(at - rows.begin()));
        ASSERT_TRUE(block.events) << variant.name << ": the turn row names no turn";
        EXPECT_TRUE(contains(*block.events, *turnLine)) << variant.name << ": " << *block.events;
        EXPECT_TRUE(contains(*block.events, *limitLine)) << variant.name << ": " << *block.events;
        // No other pressure to turn on: the one the plan as written leaves at the target is
        // what is carried there, not a turn.
        const std::string words = I18n::text(TextId{27650}, "\x01", "\x01");
        const std::string turnHead = words.substr(0, words.find('\x01'));
        for (const auto& other : blocks) {
            EXPECT_FALSE(other.events && contains(*other.events, turnHead))
                << variant.name << ": " << *other.events;
        }
    }
}

TEST(PlanFiguresAgree, TheSheetSaysNoStagesAreNeededOnlyOnAPassingPlan) {
    // "No stages needed: back gas reaches the target" stood on the sheet of a plan that rock
    // bottom fails at 281 m: an all-clear beside the red verdict.
    const auto passingLine = [] {
        auto input = walkedLine();
        input.vizu.mutate().stages.clear();
        input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
        for (auto& level : input.levels) {
            level.cylinderIndex = 0;
        }
        return input;
    };
    struct Case {
        const char* name;
        PlanInput input;
        bool passes;
    };
    const Case cases[] = {
        {"stage carried, rock bottom short of the target", carriedStageLine(), false},
        {"back gas alone, by thirds to the target", passingLine(), true}};
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        const std::string none = I18n::text(TextId{1860});
        const std::string carried = I18n::text(TextId{1980});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + language);
            const auto result = checked(c.input);
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track);
            ASSERT_EQ(VizuVerdict::shown(*track, result).level == VizuVerdict::Level::red,
                      !c.passes);
            const auto advice = VizuStageAdvisor::advise(c.input);
            ASSERT_FALSE(advice.error);
            ASSERT_TRUE(advice.reachesTarget) << "the case must be one the advice clears";
            const auto sheet = VizuSheet::text(VizuSheet::build(c.input, result, &advice));
            EXPECT_EQ(contains(sheet, none) || contains(sheet, carried), c.passes) << sheet;
        }
    }
}

TEST(PlanFiguresAgree, OneMinuteFigureOfTheRouteIsNamedOneWay) {
    // With nothing on the way the check step read "bottom time 41 min (... gas switches and
    // stops not counted)" and the slate "Time on the route 41 min (... with the gas switches
    // and stops on the way)": one figure, two opposite definitions.
    const auto tail = [](const std::string& text) {
        std::size_t open = std::string::npos;
        for (const auto at : {text.rfind('('), text.rfind("\xEF\xBC\x88")}) {
            if (at != std::string::npos && (open == std::string::npos || at > open)) {
                open = at;
            }
        }
        return open == std::string::npos ? std::string() : text.substr(open);
    };
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        struct Case {
            const char* name;
            PlanInput input;
        };
        const Case cases[] = {{"stage carried, nothing on the way", carriedStageLine()},
                              {"a gas switch on the way", walkedLine()}};
        std::size_t same = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + variant.name);
            const auto result = checked(c.input);
            const auto minutes = VizuTimePresentation::shown(result.times);
            ASSERT_TRUE(minutes);
            const std::string route = PlanFormatter::secondsClock(minutes->routeSec());
            const auto times = VizuFormatter::timesLine(result);
            const auto heading = VizuTimePresentation::totals(result, false).at(0);
            ASSERT_TRUE(contains(heading, route)) << heading;
            ASSERT_FALSE(tail(times).empty() || tail(heading).empty()) << times << heading;
            // Levels that last the route to the second are the route, in its figure and words,
            // where that figure is also the name's whole minutes; short of a whole minute the
            // name's minutes lead, the levels' time beside them the route's figure. Others give
            // the name's minutes, the levels' own time where it falls short of them, and the rest
            // of in and out, never the route's figure under another name.
            const std::string bottom = times.substr(times.rfind(" · "));
            const std::int64_t levelsSec =
                PlanFormatter::momentSeconds(PlanFormatter::levelMinutes(c.input));
            const double named = PlanFormatter::bottomTimeMinutes(c.input);
            EXPECT_TRUE(contains(bottom, PlanFormatter::clock(named))) << times;
            if (levelsSec == minutes->routeSec()) {
                ++same;
                EXPECT_TRUE(contains(tail(times), route)) << times;
                if (levelsSec == PlanFormatter::momentSeconds(named)) {
                    EXPECT_EQ(tail(times), tail(heading)) << times << " / " << heading;
                }
            } else {
                if (levelsSec != PlanFormatter::momentSeconds(named)) {
                    EXPECT_TRUE(contains(bottom, PlanFormatter::secondsClock(levelsSec))) << times;
                }
                EXPECT_TRUE(
                    contains(bottom, PlanFormatter::secondsClock(minutes->routeSec() - levelsSec)))
                    << times;
                EXPECT_FALSE(contains(bottom, route)) << times;
            }
        }
        EXPECT_EQ(same, 1u) << variant.name << ": the cases must tell the two apart";
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_walked_cave_test_cpp
