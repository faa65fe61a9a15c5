// The turn, the reserve of each cylinder and the times of the reference cave plans: every output
// names the limiting turn, judges a cylinder and counts the dive's minutes alike.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/schedule_times.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_cave_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

TEST(PlanFiguresAgree, AStageIsJudgedByTheReserveItsRuleLeaves) {
    std::size_t stages = 0;
    forEachRun([&stages](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || run.input.isCCR() || run.input.vizu->stages.empty()) {
            return;
        }
        const VizuPlan& cave = *run.input.vizu;
        const auto cylinders = VizuRoute::stageCylinders(run.input, cave);
        const auto rows = GasRemaining::rows(run.input, run.result, GasRemaining::Scenario::plan);
        auto plan = run.input;
        plan.name = "Reference line";
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        for (std::size_t i = 0; i < cylinders.size(); ++i) {
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const auto& r) { return r.index == cylinders[i]; });
            if (row == rows.end()) {
                continue;
            }
            ++stages;
            // Out on the gas it took in: by thirds a third of the fill, as the back gas keeps.
            const double fill = row->startBar;
            // Twice the exact drop less the fill, taken up once: twice the shown drop would take
            // the rounding twice (200 bar by thirds: 68 beside the back gas's 67).
            EXPECT_NEAR(
                row->reserveBar,
                cave.stageReservePressure(fill, cave.stages[i].rule, cave.stages[i].dropFraction),
                1e-9)
                << name;
            if (!cave.stages[i].rule && !cave.stages[i].dropFraction && !cave.backReserveFraction &&
                cave.stageRule == StageRule::thirds) {
                EXPECT_NEAR(row->reserveBar, cave.backReservePressure(fill), 1e-9) << name;
            }
            EXPECT_NE(row->reserveBar, run.input.settings.reserveBar) << name;
            // The slate's gas left names that reserve, never the plan's general one beside it.
            const std::string line = GasRemaining::reserveBarText(*row);
            EXPECT_TRUE(contains(slate, line)) << name << ": " << line << "\n" << slate;
            EXPECT_FALSE(contains(
                line, Units::format(run.input.settings.reserveBar, UnitQuantity::pressure)))
                << name << ": " << line;
        }
    });
    EXPECT_GE(stages, 4u);
}

TEST(PlanFiguresAgree, ACaveDivesTimesAddUpToOneDiveTime) {
    std::size_t lines = 0;
    forEachRun([&lines](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || run.vizu->error || run.vizu->through) {
            return;
        }
        ++lines;
        const auto shown = VizuTimePresentation::shown(run.vizu->times);
        ASSERT_TRUE(shown) << name;
        // The dive is the surface's moment, as the schedule's last run time, and the parts are
        // differences of moments: they add up to it exactly, each within a second of its length.
        const Vizu::Times& t = run.vizu->times;
        EXPECT_EQ(shown->totalSec, PlanFormatter::momentSeconds(t.totalMin)) << name;
        EXPECT_EQ(shown->routeSec() + shown->afterExitSec, shown->totalSec) << name;
        EXPECT_NEAR(double(shown->outSec), t.outMin * 60, 1.0) << name;
        EXPECT_NEAR(double(shown->afterExitSec), (t.totalMin - t.inMin - t.outMin) * 60, 1.0)
            << name;
        const auto clock = [](std::int64_t s) { return PlanFormatter::secondsClock(s); };
        // The headline's route, decompression and dive time are the time line's figures.
        const auto totals = VizuTimePresentation::totals(*run.vizu, false);
        ASSERT_GE(totals.size(), 4u) << name;
        EXPECT_TRUE(contains(totals[0], clock(shown->routeSec()))) << name << ": " << totals[0];
        EXPECT_TRUE(contains(totals[1], clock(shown->decoSec()))) << name << ": " << totals[1];
        EXPECT_TRUE(contains(totals[3], clock(shown->totalSec))) << name << ": " << totals[3];
        const auto times = VizuFormatter::timesLine(*run.vizu);
        for (const auto figure : {shown->inSec, shown->outSec, shown->afterExitSec}) {
            EXPECT_TRUE(contains(times, clock(figure))) << name << ": " << times;
        }
        // The slate's deco table closes on the same decompression and run time.
        auto plan = run.input;
        plan.name = "Reference line";
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        EXPECT_TRUE(contains(slate, times)) << name << "\n" << slate;
        const std::string footer = I18n::text(SlateText::caveTotals, clock(shown->decoSec()),
                                              clock(shown->totalSec), std::string("\x01"));
        EXPECT_TRUE(contains(slate, footer.substr(0, footer.find('\x01')))) << name << "\n"
                                                                            << slate;
    });
    EXPECT_GE(lines, 20u);
}

TEST(PlanFiguresAgree, StopsInsideTheCaveAreTheDivesDecompression) {
    // A walk read "TTS 0 min" and "Deco 0 min" beside "21 min of stops down to 6 m before
    // Entry": a line entered at the surface ends its stops before the exit.
    std::size_t inside = 0;
    forEachRun([&inside](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || run.vizu->error || run.vizu->through) {
            return;
        }
        const auto minutes = VizuTimePresentation::shown(run.vizu->times);
        ASSERT_TRUE(minutes) << name;
        const double stops = ScheduleDisplay::holdMinutes(run.vizu->plan);
        if (minutes->insideStopSec == 0) {
            return;
        }
        ++inside;
        EXPECT_GT(stops, 0) << name;
        EXPECT_GE(static_cast<double>(minutes->decoSec()), stops * 60 - 1) << name;
        const auto clock = [](std::int64_t s) { return PlanFormatter::secondsClock(s); };
        // The tiles' time to surface is from the target, as the return line names it.
        if (!run.summary.gas.empty()) {
            EXPECT_EQ(run.summary.tts, static_cast<double>(minutes->fromTargetSec()) / 60) << name;
        }
        EXPECT_TRUE(contains(VizuTimePresentation::remainingLine(*run.vizu, false),
                             clock(minutes->fromTargetSec())))
            << name;
        // The headline and the wet notes name the stops and the part held inside the cave.
        const auto totals = VizuTimePresentation::totals(*run.vizu, false);
        ASSERT_GE(totals.size(), 2u) << name;
        EXPECT_TRUE(contains(totals[1], clock(minutes->decoSec()))) << name << ": " << totals[1];
        EXPECT_TRUE(contains(totals[1], clock(minutes->insideStopSec)))
            << name << ": " << totals[1];
        const auto notes =
            PlanFormatter::wetNotes(run.input, run.vizu->plan, &*run.vizu, run.input.name);
        EXPECT_TRUE(contains(notes, totals[1])) << name << "\n" << notes;
        // The slate's deco table and the what-if row as planned close on the same figure.
        auto plan = run.input;
        plan.name = "Reference line";
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        const std::string footer =
            I18n::text(SlateText::caveTotals, PlanFormatter::secondsClock(minutes->decoSec()),
                       PlanFormatter::secondsClock(minutes->totalSec), std::string("\x01"));
        EXPECT_TRUE(contains(slate, footer.substr(0, footer.find('\x01')))) << name << "\n"
                                                                            << slate;
        const auto table = VizuWhatIf::table(run.input, &*run.vizu, std::nullopt);
        const auto* base = table.base();
        ASSERT_TRUE(base && base->decoMin) << name;
        EXPECT_EQ(PlanFormatter::momentClock(*base->decoMin), clock(minutes->decoSec())) << name;
    });
    EXPECT_GE(inside, 4u);
}

TEST(PlanFiguresAgree, EachOfACaveDivesTimesHasOneWordOnEveryOutput) {
    // A walk read "Decompression 65 min" and "Stops 61 min" on the result beside "Stops 65 min"
    // on the slate: the stops with the way between them and the minutes held at the stop depths
    // shared a word, and the first had two. Then "Stops 2 min" stood over "Held at the stop
    // depths 1:30", read as stop time twice: the first is the time to surface from the exit and
    // is named as the open-water totals name theirs, but never TTS, the cave's time from the
    // target.
    const auto before = [](const std::string& text) { return text.substr(0, text.find('\x01')); };
    constexpr TextId heldAtStops{27651};
    for (const char* code : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        const tests::ScopedLanguage language(code);
        const std::string shortWord = VizuExtraText::text("TIME_DECO_SHORT");
        const std::string slateWord =
            before(I18n::text(SlateText::caveTotals, "\x01", "\x01", "\x01"));
        const std::string fullWord = before(I18n::text(CcrText::totalDeco, "\x01"));
        const std::string heldWord = before(I18n::text(heldAtStops, "\x01"));
        const std::string fromTargetWord = before(VizuExtraText::text("TIME_RETURN_CHIP", "\x01"));
        EXPECT_EQ(slateWord, fullWord) << code;
        EXPECT_EQ(fullWord, shortWord + " ") << code;
        EXPECT_NE(heldWord.rfind(shortWord, 0), 0u) << code << ": " << heldWord;
        EXPECT_NE(shortWord.rfind(heldWord, 0), 0u) << code << ": " << heldWord;
        EXPECT_NE(fullWord, fromTargetWord) << code;
    }
    std::size_t lines = 0;
    forEachRun([&](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || run.vizu->error || run.vizu->through) {
            return;
        }
        const auto minutes = VizuTimePresentation::shown(run.vizu->times);
        ASSERT_TRUE(minutes) << name;
        ++lines;
        const auto clock = [](std::int64_t s) { return PlanFormatter::secondsClock(s); };
        const auto totals = VizuTimePresentation::totals(*run.vizu, false);
        ASSERT_GE(totals.size(), 3u) << name;
        EXPECT_TRUE(contains(totals[1], I18n::text(CcrText::totalDeco, clock(minutes->decoSec()))))
            << name << ": " << totals[1];
        EXPECT_EQ(totals[2],
                  I18n::text(heldAtStops, PlanFormatter::holdClock(
                                              ScheduleDisplay::holdMinutes(run.vizu->plan))))
            << name;
        const auto compact = VizuTimePresentation::totals(*run.vizu, true);
        ASSERT_GE(compact.size(), 2u) << name;
        EXPECT_EQ(compact[1],
                  VizuExtraText::text("TIME_DECO_SHORT") + ": " + clock(minutes->decoSec()))
            << name;
        // The slate and the wet notes name the same figure by the same word.
        auto plan = run.input;
        plan.name = "Reference line";
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        const std::string footer =
            I18n::text(SlateText::caveTotals, PlanFormatter::secondsClock(minutes->decoSec()),
                       PlanFormatter::secondsClock(minutes->totalSec), std::string("\x01"));
        EXPECT_TRUE(contains(slate, footer.substr(0, footer.find('\x01')))) << name << "\n"
                                                                            << slate;
        const auto notes =
            PlanFormatter::wetNotes(run.input, run.vizu->plan, &*run.vizu, run.input.name);
        EXPECT_TRUE(contains(notes, totals[1])) << name << "\n" << notes;
        EXPECT_TRUE(contains(notes, totals[2])) << name << "\n" << notes;
    });
    EXPECT_GE(lines, 20u);
}

TEST(PlanFiguresAgree, TheNamesBottomTimeIsNamedOnTheResultAndTheSlate) {
    // A walk read "20 m / 134 min" in the name beside "In 67 min · out 87 min · total 154 min"
    // and nothing that said what the 134 minutes were.
    std::size_t lines = 0;
    std::size_t apartFromTheName = 0;
    forEachRun([&](const ModeTree& tree, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || run.vizu->error || run.vizu->through) {
            return;
        }
        const double bottom = PlanFormatter::bottomTimeMinutes(run.input);
        ASSERT_GT(bottom, 0) << name;
        ++lines;
        const auto planName =
            PlanCodes::planName(tree, context(Units::system()), I18n::language() == "ru");
        // Levels that last the route's time to the second, in whole minutes, are named as the
        // route, in the name's figure: "134 min (on the route's levels in and out)" once stood
        // beside in and out that made 133:45. Otherwise the name's minutes come with what the
        // levels take and what the rest of in and out is, so the parts add up to in plus out.
        const auto shown = VizuTimePresentation::shown(run.vizu->times);
        ASSERT_TRUE(shown) << name;
        const std::string routeClock = PlanFormatter::secondsClock(shown->routeSec());
        const std::string onRoute =
            I18n::text(TextId{28880}, std::string(), PlanFormatter::clock(bottom));
        const auto times = VizuFormatter::timesLine(*run.vizu);
        const bool asRoute = contains(times, onRoute);
        // One figure stands for the route only where it is also the name's whole minutes: levels
        // of 51:10 beside a name of 52 min give the name's 52, with the 51:10 they take.
        const std::int64_t levelsSec =
            PlanFormatter::momentSeconds(PlanFormatter::levelMinutes(run.input));
        const bool levelsAreRoute = levelsSec == shown->routeSec();
        const bool levelsAreWhole = levelsSec == PlanFormatter::momentSeconds(bottom);
        EXPECT_EQ(asRoute, levelsAreRoute && levelsAreWhole) << name << ": " << times;
        if (levelsAreRoute && !asRoute) {
            ++apartFromTheName;
        }
        const std::string line =
            I18n::text(VizuText::times, PlanFormatter::secondsClock(shown->inSec),
                       PlanFormatter::secondsClock(shown->outSec),
                       PlanFormatter::secondsClock(shown->afterExitSec),
                       PlanFormatter::secondsClock(shown->totalSec));
        ASSERT_TRUE(times.starts_with(line)) << name << ": " << times;
        const std::string meaning = times.substr(line.size());
        // Elsewhere the one bottom time is the name's minutes, the levels' own time only after
        // it where it falls short of them, and the rest of in and out named beside it.
        const std::string whole = PlanFormatter::clock(bottom);
        EXPECT_EQ(VizuFormatter::routeBottomTime(*run.vizu), whole) << name;
        if (!asRoute) {
            const auto first = meaning.find(whole);
            EXPECT_NE(first, std::string::npos) << name << ": " << times;
            const std::string levels = PlanFormatter::secondsClock(levelsSec);
            if (!levelsAreWhole) {
                EXPECT_TRUE(contains(meaning, levels)) << name << ": " << times;
                EXPECT_LT(first, meaning.find(levels)) << name << ": " << times;
            }
            const std::int64_t otherSec = shown->routeSec() - levelsSec;
            if (otherSec > 0) {
                EXPECT_TRUE(contains(meaning, PlanFormatter::secondsClock(otherSec)))
                    << name << ": " << times;
            }
        }
        // The headline's route line names its levels where they last the route.
        const auto route = VizuTimePresentation::totals(*run.vizu, false).front();
        EXPECT_TRUE(contains(route, routeClock)) << name << ": " << route;
        EXPECT_EQ(route == VizuExtraText::text("TIME_ROUTE_LEVELS", routeClock), levelsAreRoute)
            << name << ": " << route;
        auto plan = run.input;
        plan.name = planName;
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        EXPECT_TRUE(contains(slate, meaning)) << name << "\n" << slate;
        // The name counts the same minutes when the plan is the one it was made for.
        if (PlanFormatter::bottomTimeMinutes(
                DuzeduridMapper::input(tree, context(Units::system()))) == bottom) {
            const auto minutes = static_cast<std::int64_t>(bottom);
            EXPECT_TRUE(contains(planName, " " + std::to_string(minutes) + " "))
                << name << ": " << planName;
        }
    });
    EXPECT_GE(lines, 20u);
    // The runs hold levels that last their route to a second short of a whole minute.
    EXPECT_GE(apartFromTheName, 1u);
}

TEST(PlanFiguresAgree, ALineOfTypedTimeGivesTheNamesMinutesOnItsResultAndSlate) {
    // A walk read "30 m / 52 min" in the name and on the time step beside "bottom time 51:10
    // (on the route's levels in and out)" on the result, the slate and the print.
    struct Case {
        const char* name;
        UnitSystem units;
        const char* language;
    };
    const Case cases[] = {{"metric en", UnitSystem::metric, "en"},
                          {"metric ru", UnitSystem::metric, "ru"},
                          {"imperial en", UnitSystem::imperial, "en"}};
    for (const auto& c : cases) {
        const tests::ScopedUnits units(c.units);
        const tests::ScopedLanguage language(c.language);
        const auto tree = withRows(ProvMode::vizu, {row("EAN32", {}, 12.0, 4, "bottom")}, 30, 50);
        const auto run = DuzeduridMapper::run(tree, context(c.units));
        ASSERT_TRUE(run.vizu && !run.vizu->error) << c.name;
        const double bottom = PlanFormatter::bottomTimeMinutes(run.input);
        const auto levelsSec = PlanFormatter::momentSeconds(PlanFormatter::levelMinutes(run.input));
        // The fault needs levels short of a whole minute; the name takes them up to the next.
        ASSERT_NE(levelsSec % 60, 0) << c.name;
        const auto minutes = std::to_string(static_cast<std::int64_t>(bottom));
        const auto planName =
            PlanCodes::planName(tree, context(c.units), std::string_view(c.language) == "ru");
        ASSERT_TRUE(contains(planName, " " + minutes + " ")) << c.name << ": " << planName;
        EXPECT_EQ(VizuFormatter::routeBottomTime(*run.vizu), PlanFormatter::clock(bottom))
            << c.name;
        // The name's minutes lead whether or not the plan carries the name that states them; only
        // a plan that does cites it.
        auto result = *run.vizu;
        for (const bool carriesName : {false, true}) {
            result.input.name = carriesName ? planName : std::string();
            const std::string named =
                I18n::text(TextId{carriesName ? 30230 : 30894}, std::string(),
                           PlanFormatter::clock(bottom), PlanFormatter::secondsClock(levelsSec));
            const auto times = VizuFormatter::timesLine(result);
            EXPECT_TRUE(contains(times, named)) << c.name << ": " << times;
            auto plan = result.input;
            const auto slate = VizuInventorySheet::slate(plan, result);
            EXPECT_TRUE(contains(slate, named)) << c.name << "\n" << slate;
        }
    }
}

TEST(PlanFiguresAgree, TheWhatIfRowAsPlannedNamesTheHeadlinesMinutes) {
    // The walk read "Decompression 139 min" on the headline and the slate beside "As planned:
    // run time 274 min, deco 140 min" in the what-if rows of the same sheet.
    struct Case {
        const char* name;
        UnitSystem units;
        double lengthM;
        double depthM;
    };
    const Case cases[] = {{"1,000 m at 20 m", UnitSystem::metric, 1000, 20},
                          {"1,000 m at 20 m, imperial", UnitSystem::imperial, 1000, 20},
                          {"1,006 m at 19.8 m, imperial", UnitSystem::imperial, 1006, 19.8},
                          {"600 m at 30 m", UnitSystem::metric, 600, 30}};
    for (const auto& c : cases) {
        const tests::ScopedUnits units(c.units);
        const tests::ScopedLanguage language("en");
        const auto run = DuzeduridMapper::run(caveLine(c.lengthM, c.depthM), context(c.units));
        ASSERT_TRUE(run.vizu && !run.vizu->error) << c.name;
        const auto minutes = VizuTimePresentation::shown(run.vizu->times);
        ASSERT_TRUE(minutes) << c.name;
        const auto table = VizuWhatIf::table(run.input, &*run.vizu, std::nullopt);
        const auto* base = table.base();
        ASSERT_TRUE(base && base->runtimeMin && base->decoMin) << c.name;
        EXPECT_EQ(PlanFormatter::momentClock(*base->decoMin),
                  PlanFormatter::secondsClock(minutes->decoSec()))
            << c.name;
        EXPECT_EQ(PlanFormatter::momentClock(*base->runtimeMin),
                  PlanFormatter::secondsClock(minutes->totalSec))
            << c.name;
    }
}

TEST(PlanFiguresAgree, AnOutOfGasRowNamesTheBackGasItsReasonNames) {
    // The row's back-gas cell and its reason both read "back gas at the exit": one figure.
    std::size_t rows = 0;
    forEachRun([&rows](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || run.vizu->error || run.input.isCCR() || !run.vizu->outOfGas ||
            run.vizu->outOfGas->empty()) {
            return;
        }
        const auto table = VizuWhatIf::table(run.input, &*run.vizu, std::nullopt);
        for (const auto& row : table.rows) {
            if (row.kind != VizuWhatIf::Kind::outOfGas || !row.backExitBar || !row.backEndBar) {
                continue;
            }
            ++rows;
            EXPECT_NEAR(*row.backExitBar, *row.backEndBar, 1e-9) << name << ": " << row.reason;
            // A gas no one else gives that runs short is the reason, by its own shortfall; a
            // stage's is back gas the donor gives, in the donor's figure.
            const auto& scenarios = *run.vizu->outOfGas;
            const auto worst =
                std::ranges::find_if(scenarios, [](const auto& r) { return r.worst; });
            const auto& judged = worst == scenarios.end() ? scenarios.front() : *worst;
            const auto missing = Vizu::uncarriedShortBar(judged);
            const std::string figure =
                missing ? Units::formatUp(*missing, UnitQuantity::pressure)
                : *row.backExitBar < -0.5
                    ? Units::formatUp(-*row.backExitBar, UnitQuantity::pressure)
                    : VizuWhatIf::bar(*row.backExitBar);
            EXPECT_TRUE(contains(row.reason, figure)) << name << ": " << row.reason;
        }
    });
    EXPECT_GT(rows, 0U);
}

TEST(PlanFiguresAgree, AnItineraryOfADiveTurnedShortIsThePlanAsWritten) {
    // A turn short of the target fails the plan: the itinerary told a dive cut at the turn beside
    // a gas left, a schedule and a run time of the dive to the target. It tells the plan as
    // written, on the point table's minutes, and names no turn pressure at a target the turn
    // lies short of, whether the gas or a nearer scooter limit turns it.
    std::size_t turned = 0;
    forEachRun([&turned](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.vizu->turn || !run.vizu->turn->beforeTarget || run.vizu->through) {
            return;
        }
        ++turned;
        const auto& rows = run.vizu->itinerary;
        const auto turnRow =
            std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.leg == 1; });
        ASSERT_NE(turnRow, rows.end()) << name;
        EXPECT_NEAR(turnRow->distanceM, run.input.vizu->points.back().distanceM, 1e-6) << name;
        for (const auto& ev : turnRow->events) {
            if (ev.kind == VizuItinerary::Kind::turn) {
                EXPECT_FALSE(ev.ruleBar) << name;
            }
        }
        auto plan = run.input;
        plan.name = "Reference line";
        const auto cells = VizuItinerary::cells(plan, rows);
        const auto points = VizuFormatter::pointCells(plan, *run.vizu);
        ASSERT_EQ(points.size(), run.input.vizu->points.size()) << name;
        for (std::size_t i = 0; i < rows.size() && i < cells.size(); ++i) {
            const auto& row = rows[i];
            if (row.point < 0 || static_cast<std::size_t>(row.point) >= points.size()) {
                continue;
            }
            const auto& point = points[static_cast<std::size_t>(row.point)];
            const bool in = row.leg == 0;
            EXPECT_EQ(cells[i][1], in ? point[3] : point[4]) << name << ": " << cells[i][0];
        }
    });
    EXPECT_GE(turned, 8u);
}

/// Turns set by a limit short of a 1,000 m line at 20 m: rock bottom on the back gas, the Thirds
/// with no rock-bottom check, and rock bottom while a stage dropped at the far end is breathed.
struct LimitTurn {
    const char* name;
    std::function<DuzeduridRun(const ModeTree&, DuzeduridContext)> run;
    bool stage;
};

std::vector<LimitTurn> limitTurns() {
    return {
        {"rock bottom", changed([](PlanInput&) {}), false},
        {"the Thirds",
         changed([](PlanInput& input) { input.vizu.mutate().outOfGas.enabled = false; }), false},
        {"rock bottom on a stage", changed([](PlanInput& input) {
             auto& cave = input.vizu.mutate();
             for (auto& stage : cave.stages) {
                 stage.dropPointId = cave.points.back().id;
             }
         }),
         true},
    };
}

TEST(PlanFiguresAgree, ATurnSetByALimitIsOneFigureOnEveryOutput) {
    // The walk read "turn on Back gas at 155 bar" beside "Carried: Back gas 154 bar" on the turn
    // row, and "turn 155 (back gas 30 bar short) at 67 min" for a turn at 17 min.
    for (const auto& turnCase : limitTurns()) {
        for (const auto& variant : variants()) {
            const std::string name = std::string(turnCase.name) + " · " + variant.name;
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const auto tree =
                turnCase.stage
                    ? Duzedurid::setManual(caveLine(1000, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                                row("EAN32", {}, 11.1, 1, "stage")})
                    : caveLine(1000, 20);
            const auto run = turnCase.run(tree, context(variant.units));
            ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->turn) << name;
            ASSERT_TRUE(run.vizu->turn->beforeTarget) << name;
            auto plan = run.input;
            plan.name = "Reference line";
            const VizuPlan& cave = *plan.vizu;
            const auto named = VizuTrackText::turnCylinders(*run.vizu);
            ASSERT_FALSE(named.empty()) << name;
            const auto& turned = named.front();
            const auto stageCylinders = VizuRoute::stageCylinders(plan, cave);
            ASSERT_EQ(turnCase.stage, std::ranges::find(stageCylinders, turned.cylinderIndex) !=
                                          stageCylinders.end())
                << name;
            const std::string figure = VizuFormat::turnPressure(
                turned.turnBar, VizuFormatter::fill(plan, turned.cylinderIndex));
            const std::string unit = Units::label(UnitQuantity::pressure);
            const std::string label =
                VizuFormatter::cylinderLabel(plan, cave, turned.cylinderIndex);
            const auto turnLine = VizuTrackText::turnLine(plan, *run.vizu);
            ASSERT_TRUE(turnLine) << name;
            EXPECT_TRUE(contains(*turnLine, label + " " + figure + " " + unit))
                << name << ": " << *turnLine;

            // The itinerary is of the plan as written: its turn row at the target names no turn
            // pressure beside the turn line's, and a label is named as it stands, never made the
            // object of a preposition it would have to decline after ("разворот на Основной газ").
            const auto& rows = run.vizu->itinerary;
            const auto turnRow =
                std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.leg == 1; });
            ASSERT_NE(turnRow, rows.end()) << name;
            const auto cells = VizuItinerary::cells(plan, rows);
            const auto& cell = cells[static_cast<std::size_t>(turnRow - rows.begin())];
            ASSERT_GE(cell.size(), 5u) << name;
            for (const auto& ev : turnRow->events) {
                EXPECT_FALSE(ev.kind == VizuItinerary::Kind::turn && ev.ruleBar) << name;
            }
            if (std::string(variant.language) == "ru") {
                EXPECT_FALSE(contains(cell[2], "на " + label)) << name << ": " << cell[2];
            }

            // The stage table's back-gas row turns where and when the headline does; on a turn
            // made on a stage, it names what the back gas holds there, never the stage.
            const auto stages = VizuFormatter::stageCells(plan, *run.vizu, &named);
            ASSERT_FALSE(stages.empty()) << name;
            // The table names the clock alone, as its other moments stand.
            const std::string minute = VizuFormat::turnMinute(run.vizu->turn->maxPenetrationRt);
            const std::string backRow = stages.back()[5];
            if (turnCase.stage) {
                EXPECT_FALSE(contains(backRow, label)) << name << ": " << backRow;
                EXPECT_TRUE(contains(backRow, minute)) << name << ": " << backRow;
            } else {
                EXPECT_EQ(backRow, I18n::text(TextId{21410}, figure, minute)) << name;
            }
            const auto maxLine = VizuFormatter::maxPenetrationLine(*run.vizu);
            ASSERT_TRUE(maxLine) << name;
            EXPECT_TRUE(contains(*maxLine, minute)) << name << ": " << *maxLine;

            // The slate's point table is of the plan as written too: its last row is the target,
            // with no turn there.
            const auto points = VizuFormatter::pointCells(plan, *run.vizu);
            ASSERT_EQ(points.size(), cave.points.size()) << name;
            EXPECT_FALSE(contains(points.back()[5], I18n::text(VizuText::evTurn)))
                << name << ": " << points.back()[5];

            // The cave sheet prints that row and that turn line; the slate too, with its stage
            // table when the plan has a stage.
            const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
            const auto sheet = VizuSheet::text(VizuSheet::build(plan, *run.vizu));
            EXPECT_TRUE(contains(sheet, *turnLine)) << name << "\n" << sheet;
            // The sheet has no unit row: its line names the row's figures with their units.
            const std::string sheetRow =
                VizuFormatter::stageCells(plan, *run.vizu, &named, {}, true).back()[5];
            EXPECT_TRUE(
                contains(sheetRow, VizuFormat::turnMinutes(run.vizu->turn->maxPenetrationRt)))
                << name << ": " << sheetRow;
            EXPECT_TRUE(contains(sheet, sheetRow)) << name << "\n" << sheet;
            EXPECT_TRUE(contains(slate, *turnLine)) << name << "\n" << slate;
            EXPECT_EQ(contains(slate, backRow), turnCase.stage) << name << "\n" << slate;
        }
    }
}

TEST(PlanFiguresAgree, AShortLineStopsAtItsEndOnEveryOutput) {
    // A 50 m line at 20 m on a full twin set: the walk read "reached at 3 min" beside the point
    // table's and the itinerary's 4, and "The turn is limited by the gas rule" on the sheet of a
    // dive that turns at the end of the line with gas to spare.
    for (const auto& variant : variants()) {
        const std::string name = variant.name;
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto run = DuzeduridMapper::run(caveLine(50, 20), context(variant.units));
        ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->turn) << name;
        const auto& turn = *run.vizu->turn;
        auto plan = run.input;
        plan.name = "Reference line";
        const double endM = plan.vizu->points.back().distanceM;
        ASSERT_FALSE(turn.beforeTarget) << name;
        ASSERT_GT(turn.maxPenetrationM, endM + 1) << name;
        const auto points = VizuFormatter::pointCells(plan, *run.vizu);
        ASSERT_FALSE(points.empty()) << name;
        const std::string arrival = points.back()[3];
        const std::string expected = I18n::text(TextId{23700}, VizuFormat::metres(endM),
                                                arrival + " " + I18n::text(ScheduleText::minSec),
                                                VizuFormat::metres(turn.maxPenetrationM));
        const auto line = VizuFormatter::maxPenetrationLine(*run.vizu);
        ASSERT_TRUE(line) << name;
        EXPECT_EQ(*line, expected) << name;
        // The itinerary turns at the end at that minute.
        const auto& rows = run.vizu->itinerary;
        const auto turnRow =
            std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.leg == 1; });
        ASSERT_NE(turnRow, rows.end()) << name;
        const auto cells = VizuItinerary::cells(plan, rows);
        const auto& cell = cells[static_cast<std::size_t>(turnRow - rows.begin())];
        EXPECT_TRUE(contains(cell[0], VizuFormat::metres(endM))) << name << ": " << cell[0];
        EXPECT_EQ(cell[1], arrival) << name;
        // The slate prints the line; the sheet says the target is reached and names no gas
        // limit for a turn the line's end sets.
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        EXPECT_TRUE(contains(slate, expected)) << name << "\n" << slate;
        const auto sheet = VizuSheet::text(VizuSheet::build(plan, *run.vizu));
        const std::string limited = VizuRouteKinds::text("LIMIT_LINE", "\x01");
        EXPECT_FALSE(contains(sheet, limited.substr(0, limited.find('\x01')))) << name << "\n"
                                                                               << sheet;
        EXPECT_TRUE(contains(sheet, VizuFormat::metres(endM))) << name << "\n" << sheet;
    }
}

/// A line swum out against a current twice as slow as the way in, with no rock-bottom check: the
/// red zone, where all the gas left no longer gets the diver out, starts before the current turn,
/// which itself comes before the turn by thirds.
DuzeduridRun againstTheCurrent(UnitSystem units) {
    return changed([](PlanInput& input) {
        auto& cave = input.vizu.mutate();
        cave.outOfGas.enabled = false;
        for (auto& point : cave.points) {
            point.outFactor = 2;
        }
    })(caveLine(1000, 20), context(units));
}

TEST(PlanFiguresAgree, ARedZoneBeforeACurrentTurnTurnsEveryOutputThere) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const std::string name = variant.name;
        const auto run = againstTheCurrent(variant.units);
        ASSERT_TRUE(run.vizu && run.vizu->turn && run.vizu->max) << name;
        ASSERT_FALSE(run.vizu->error) << name;
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track && track->redFromM()) << name;
        const double redM = *track->redFromM();
        const auto current = VizuMax::nearestTurn(*run.vizu->max);
        ASSERT_TRUE(current) << name;
        // The case itself: red zone, then the current turn, then the gas turn.
        ASSERT_EQ(track->redSource(), VizuTrack::RedSource::allGas) << name;
        ASSERT_LT(redM, current->first - 0.5) << name;
        ASSERT_LT(current->first, run.vizu->turn->maxPenetrationM - 0.5) << name;

        // The headline and every figure read from the verdict turn where the red zone starts.
        EXPECT_NEAR(VizuVerdict::turnLimitM(*track, *run.vizu), redM, 1e-9) << name;
        EXPECT_FALSE(VizuVerdict::extendedTurnLabel(*track, *run.vizu)) << name;
        const auto headline = VizuVerdict::of(*track, *run.vizu).headline;
        const std::string distance = VizuFormat::metres(redM);
        EXPECT_TRUE(contains(headline, distance)) << name << ": " << headline;

        // The itinerary is the plan as written, as the gas left and the schedule are: its turn
        // row stands at the target and names no turn pressure, no red zone and no current there;
        // the turn line names the turn.
        const auto& rows = run.vizu->itinerary;
        const auto turnRow =
            std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.leg == 1; });
        ASSERT_NE(turnRow, rows.end()) << name;
        const double targetM = run.input.vizu->points.back().distanceM;
        EXPECT_NEAR(turnRow->distanceM, targetM, 1e-6) << name;
        for (const auto& ev : turnRow->events) {
            EXPECT_FALSE(ev.kind == VizuItinerary::Kind::turn && (ev.ruleBar || ev.limitLabel))
                << name;
        }
        auto plan = run.input;
        plan.name = "Reference line";
        const auto cells = VizuItinerary::cells(plan, rows);
        const auto at = static_cast<std::size_t>(turnRow - rows.begin());
        ASSERT_LT(at, cells.size()) << name;
        const auto& cell = cells[at];
        ASSERT_GE(cell.size(), 3u) << name;
        EXPECT_TRUE(contains(cell[0], VizuFormat::metres(targetM))) << name << ": " << cell[0];
        EXPECT_FALSE(contains(cell[2], I18n::text(TextId{22201}))) << name << ": " << cell[2];
        EXPECT_FALSE(contains(cell[2], I18n::text(VizuMaxText::mapCurrentTurn)))
            << name << ": " << cell[2];

        // The slate and the cave sheet name the headline's turn, never the current's.
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        const auto sheet = VizuSheet::text(VizuSheet::build(plan, *run.vizu));
        EXPECT_TRUE(contains(slate, headline)) << name << "\n" << slate;
        const auto turnLine = VizuTrackText::turnLine(plan, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        EXPECT_TRUE(contains(slate, *turnLine)) << name << "\n" << slate;
        EXPECT_TRUE(contains(sheet, *turnLine)) << name << "\n" << sheet;
    }
}

TEST(PlanFiguresAgree, AStageNotBreathedFromReadsItsFillInEveryColumn) {
    // A metric fill that is no whole psi: 207 bar is 3 002.28 psi.
    const auto filled = [](PlanInput& input) {
        for (auto& cylinder : input.cylinders) {
            cylinder.startPressureBar = 207;
        }
    };
    struct Case {
        const char* name;
        double lengthM;
        std::function<void(PlanInput&)> change;
        bool dropped;
    };
    const Case cases[] = {
        {"left at the entry", 600,
         [&filled](PlanInput& input) {
             filled(input);
             auto& cave = input.vizu.mutate();
             for (auto& stage : cave.stages) {
                 stage.dropPointId = cave.points.front().id;
             }
         },
         true},
        // The walked plan: a short line the back gas alone covers, the stage carried throughout.
        {"carried and never breathed", 300,
         [&filled](PlanInput& input) {
             filled(input);
             for (auto& stage : input.vizu.mutate().stages) {
                 stage.dropPointId.reset();
             }
         },
         false},
    };
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const std::string name = std::string(c.name) + ", " + variant.name;
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const auto tree =
                Duzedurid::setManual(caveLine(c.lengthM, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                               row("EAN32", {}, 11.1, 1, "stage")});
            const auto run = changed(c.change)(tree, context(UnitSystem::metric));
            ASSERT_TRUE(run.vizu) << name;
            ASSERT_FALSE(run.vizu->error) << name;
            const std::string fill = Units::number(207, UnitQuantity::pressure);
            const auto cells = VizuFormatter::stageCells(run.input, *run.vizu);
            ASSERT_EQ(run.vizu->stages.size(), run.input.vizu->stages.size()) << name;
            ASSERT_GE(cells.size(), run.vizu->stages.size()) << name;
            std::size_t unbreathed = 0;
            for (std::size_t i = 0; i < run.vizu->stages.size(); ++i) {
                const auto& info = run.vizu->stages[i];
                if (std::abs(info.actualBar - 207) > 1e-9) {
                    continue;
                }
                ++unbreathed;
                EXPECT_EQ(info.dropPoint >= 0, c.dropped) << name;
                EXPECT_EQ(cells[i][3], fill) << name;
                EXPECT_EQ(cells[i][5], fill) << name;
                EXPECT_EQ(VizuFormatter::barL(info.actualBar, run.input, info.cylinderIndex), fill)
                    << name;
            }
            EXPECT_GT(unbreathed, 0U) << name;
        }
    }
    // A hair breathed off the fill never reads above it; a pressure left is the fill less the
    // use taken up (3 002 less 102 psi), a turn pressure taken up.
    const tests::ScopedUnits units(UnitSystem::imperial);
    EXPECT_EQ(VizuFormat::pressureLeft(206.999, 207), Units::number(207, UnitQuantity::pressure));
    EXPECT_EQ(VizuFormat::pressureLeft(200.03, 207), "2\u202f900");
    EXPECT_EQ(VizuFormat::turnPressure(200.03, 207),
              Units::numberUp(200.03, UnitQuantity::pressure));
    EXPECT_EQ(VizuFormat::pressureLeft(-0.2, 207), "0");
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_cave_test_cpp
