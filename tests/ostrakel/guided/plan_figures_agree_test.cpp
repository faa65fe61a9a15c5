// Reference plans run as a diver runs them, in metric and imperial, English and Russian: every
// figure named on more than one output of a plan is the same figure on each.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/network/vizu_entry.hpp"
#include "ostrakel/cave/photo/vizu_photo_build.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/team/vizu_max_report.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_test_cpp {

namespace {

using namespace ostrakel;

struct Variant {
    const char* name;
    UnitSystem units;
    const char* language;
};

const std::vector<Variant>& variants() {
    static const std::vector<Variant> list{{"metric en", UnitSystem::metric, "en"},
                                           {"metric ru", UnitSystem::metric, "ru"},
                                           {"imperial en", UnitSystem::imperial, "en"},
                                           {"imperial ru", UnitSystem::imperial, "ru"}};
    return list;
}

DuzeduridContext context(UnitSystem units) {
    DuzeduridContext c(Units::planningSettings(PlanSettings{}, units),
                       DiveEnvironment(0, WaterType::fresh));
    auto counter = std::make_shared<int>(0);
    c.newId = [counter] {
        Uuid::Bytes b{};
        b[15] = static_cast<std::uint8_t>(++*counter);
        return Uuid(b);
    };
    return c;
}

ManualGas row(std::string gas, std::optional<double> switchDepth = {},
              std::optional<double> volume = {}, std::int64_t count = 1,
              std::optional<std::string> role = {}) {
    ManualGas r{std::move(gas), switchDepth, volume, count};
    r.role = std::move(role);
    return r;
}

ModeTree withRows(ProvMode mode, std::vector<ManualGas> rows, double depth, double time) {
    auto tree = Duzedurid::setManual(Duzedurid::newTree(mode), std::move(rows));
    tree.answers.branch = GasBranch::manual;
    tree.answers.depth = depth;
    tree.answers.time = time;
    return tree;
}

/// A cave line of `lengthM` at `depthM` by thirds, twin 12 L of air.
ModeTree caveLine(double lengthM, double depthM) {
    auto tree = withRows(ProvMode::vizu, {row("Air", {}, 12.0, 2, "bottom")}, depthM, 30);
    tree.answers.routeOn = true;
    tree.answers.routeEntry = 6;
    tree.answers.routePenetration = lengthM;
    return tree;
}

struct Reference {
    const char* name;
    std::function<ModeTree()> tree;
    /// A change the diver makes to the mapped plan before it runs (a jump, a scooter), or a
    /// route the plan takes from elsewhere (a community card).
    std::function<DuzeduridRun(const ModeTree&, DuzeduridContext)> run{};
};

/// The guided cave line with a change made to its plan, run as the guided planner runs it.
std::function<DuzeduridRun(const ModeTree&, DuzeduridContext)>
changed(std::function<void(PlanInput&)> change) {
    return [change](const ModeTree& tree, DuzeduridContext c) {
        auto mapped = DuzeduridMapper::mapped(tree, c);
        change(mapped.input);
        return DuzeduridMapper::runMapped(tree, c, std::move(mapped));
    };
}

/// The guided cave line's diver and gas on a line traced on a photographed map (1.5 m per
/// pixel), its depths typed and its distances confirmed as the diver does before planning.
void tracedOnAPhoto(PlanInput& input) {
    namespace Photo = VizuPhotoPlan;
    const auto depth = [](double m) { return Photo::Value{m, 0.0, Photo::Origin::user, true}; };
    const std::vector<Photo::RoutePoint> route{{Photo::Px{0, 0}, "Entry", depth(6)},
                                               {Photo::Px{200, 0}, "Room", depth(18)},
                                               {Photo::Px{380, 160}, "End", depth(21)}};
    auto built = Photo::build(route, Photo::Scale{1.5, 0.04, Photo::Capture::photo},
                              Photo::Capture::photo, std::nullopt);
    if (!built) {
        ADD_FAILURE() << "the traced route gives no plan";
        return;
    }
    for (auto& point : built->draft.points) {
        point.distance.confirmed = true;
    }
    auto& cave = input.vizu.mutate();
    cave.points = built->points;
    cave.photoPlan = built->draft;
}

/// A sump surveyed by a diver: 300 m from an entrance pool at 6 m to a depth of 21 m, or, when
/// `far`, 600 m from the surface to 21 m.
std::string surveyedSump(bool far) {
    std::string text = "*begin sump\n"
                       "*entrance 0\n"
                       "*calibrate depth 0 -1\n"
                       "*data diving from to tape compass fromdepth todepth\n";
    text += far ? "0 1 100 090 0 12\n1 2 150 090 12 18\n2 3 150 100 18 20\n3 4 200 080 20 21\n"
                : "0 1 60 090 6 15\n1 2 80 090 15 18\n2 3 80 100 18 20\n3 4 80 080 20 21\n";
    return text + "*end sump\n";
}

/// The guided cave line's diver and gas on the route to the farthest station of an imported
/// survey.
std::function<void(PlanInput&)> overASurvey(bool far) {
    return [far](PlanInput& input) {
        const auto imported = VizuSurvey::parse("sump.svx", surveyedSump(far));
        if (!imported.profile) {
            ADD_FAILURE() << "the survey gives no cave: " << imported.error.value_or("");
            return;
        }
        auto opened = VizuEntry::open(input, *imported.profile);
        if (!opened) {
            ADD_FAILURE() << "the survey gives no route";
            return;
        }
        input = std::move(*opened);
    };
}

/// The guided cave line's diver and gas on the route of a community card.
DuzeduridRun onCard(const ModeTree& tree, DuzeduridContext c) {
    VizuCard card;
    card.id = "Card01abc";
    card.version = 1;
    card.name = "Blue";
    card.status = VizuCardStatus::community;
    card.entryDepthM = 6;
    card.points = {
        VizuCardPoint{
            .name = "Gate", .distanceM = 250, .depthM = 15, .kind = VizuCardPointKind::restriction},
        VizuCardPoint{
            .name = "End", .distanceM = 700, .depthM = 21, .kind = VizuCardPointKind::lineEnd},
    };
    const auto base = DuzeduridMapper::mapped(tree, c).input;
    // With the engine the cards page calculates with.
    auto calc =
        VizuCards::calculate(base, card, std::nullopt, false, false, VizuFullEngine::hooks());
    if (!calc) {
        ADD_FAILURE() << "the card gives no calculation";
        return DuzeduridMapper::run(tree, c);
    }
    PlanSummary summary{calc->result.plan.runtimeMin, calc->result.plan.decoTimeMin, 0, 0};
    return DuzeduridRun{calc->result.input,
                        calc->result.plan,
                        std::nullopt,
                        calc->result,
                        std::nullopt,
                        std::move(summary),
                        {}};
}

const std::vector<Reference>& references() {
    static const std::vector<Reference> list{
        {"recreational no-stop",
         [] {
             auto tree = Duzedurid::newTree(ProvMode::rec);
             tree.answers.depth = 18;
             tree.answers.time = 30;
             return tree;
         }},
        {"trimix with two deco gases",
         [] {
             return withRows(
                 ProvMode::ocTech,
                 {row("Tx 18/45", {}, 24.0), row("EAN50", 21.0, 11.1), row("O2", 6.0, 7.0)}, 60,
                 25);
         }},
        {"rebreather with bailout",
         [] {
             auto tree = withRows(ProvMode::ccrTech,
                                  {row("Tx 18/45", {}, 11.1), row("EAN50", 21.0, 7.0)}, 50, 30);
             tree.answers.diluent = "Tx 18/45";
             return tree;
         }},
        {"cave line by thirds", [] { return caveLine(1000, 20); }},
        {"cave line with a stage",
         [] {
             auto tree = caveLine(600, 20);
             tree = Duzedurid::setManual(
                 tree, {row("Air", {}, 12.0, 2, "bottom"), row("EAN32", {}, 11.1, 1, "stage")});
             return tree;
         }},
        {"cave line with a jump", [] { return caveLine(800, 18); }, changed([](PlanInput& input) {
             auto& cave = input.vizu.mutate();
             // A side passage joined at 300 m: a spool set going in, recovered coming out.
             VizuPoint junction = cave.points.back();
             junction.id = "JUNCTION";
             junction.name = "Junction";
             junction.distanceM = 300;
             junction.kind = VizuPointKind::point;
             cave.points.insert(cave.points.end() - 1, junction);
             cave.manualJumps = std::vector<VizuJump>{
                 {.id = "J", .fromPointId = cave.points[1].id, .toPointId = cave.points[2].id}};
         })},
        {"cave line on a scooter", [] { return caveLine(1500, 15); },
         changed([](PlanInput& input) { input.vizu.mutate().dpv = VizuDpv{}; })},
        {"cave line from a community card", [] { return caveLine(700, 21); }, onCard},
        {"cave line from a map photo", [] { return caveLine(700, 21); }, changed(tracedOnAPhoto)},
        {"cave line over an imported survey", [] { return caveLine(300, 21); },
         changed(overASurvey(false))},
        {"cave line with an air stage left at the entry",
         [] {
             return Duzedurid::setManual(caveLine(600, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                             row("Air", {}, 11.1, 1, "stage")});
         },
         changed([](PlanInput& input) {
             auto& cave = input.vizu.mutate();
             for (auto& stage : cave.stages) {
                 stage.dropPointId = cave.points.front().id;
             }
         })},
    };
    return list;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// Every variant of every reference plan, with the run and the variant's name.
template <typename Check> void forEachRun(Check check) {
    for (const auto& reference : references()) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const auto tree = reference.tree();
            const auto run = reference.run ? reference.run(tree, context(variant.units))
                                           : DuzeduridMapper::run(tree, context(variant.units));
            check(tree, run, std::string(reference.name) + " · " + variant.name);
        }
    }
}

TEST(PlanFiguresAgree, TheSummaryCarriesTheResultsFigures) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        ASSERT_FALSE(run.result.error) << name << ": " << *run.result.error;
        if (run.vizu) {
            // A cave dive's tiles name its time line's whole minutes: the dive and what follows
            // the exit, as the slate's deco table closes.
            const auto minutes = VizuTimePresentation::shown(run.vizu->times);
            // A card's route run keeps no guided summary of its own.
            if (run.vizu->through || !minutes || run.summary.gas.empty()) {
                return;
            }
            EXPECT_EQ(run.summary.runtime, static_cast<double>(minutes->totalMin)) << name;
            EXPECT_EQ(run.summary.tts, static_cast<double>(minutes->afterExitMin)) << name;
            return;
        }
        EXPECT_EQ(run.summary.runtime, run.result.runtimeMin) << name;
        EXPECT_EQ(run.summary.tts, run.result.decoTimeMin) << name;
        // The slate names the run time the result holds.
        auto plan = run.input;
        plan.name = "Reference";
        const auto slate =
            PlanFormatter::slate(plan, run.result, run.bailout ? &*run.bailout : nullptr, {});
        EXPECT_TRUE(contains(slate, PlanFormatter::clock(run.result.runtimeMin))) << name << "\n"
                                                                                  << slate;
    });
}

TEST(PlanFiguresAgree, ACaveSlateIsMadeFromTheResultItShows) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu) {
            return;
        }
        // The sheet names the plan: a renamed copy of the calculated input is the same plan.
        auto plan = run.input;
        plan.name = "Reference line";
        ASSERT_TRUE(run.vizu->isFor(plan)) << name;
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        EXPECT_TRUE(contains(slate, VizuFormatter::title(plan, *run.vizu))) << name << "\n"
                                                                            << slate;
        const auto turn = VizuTrackText::turnLine(plan, *run.vizu);
        ASSERT_TRUE(turn) << name;
        EXPECT_TRUE(contains(slate, *turn)) << name;
        EXPECT_FALSE(VizuFormatter::pointCells(plan, *run.vizu).empty()) << name;
        // The turn that limits the dive is named on the slate as the headline names it.
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        const auto verdict = VizuVerdict::of(*track, *run.vizu);
        ASSERT_FALSE(verdict.gated) << name;
        EXPECT_TRUE(contains(slate, verdict.headline)) << name << "\n"
                                                       << verdict.headline << "\n"
                                                       << slate;
    });
}

TEST(PlanFiguresAgree, OneReservePerCavePlan) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu) {
            return;
        }
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        const auto reserve = track->backReserveBar();
        ASSERT_TRUE(reserve) << name;
        const auto rows = GasRemaining::rows(run.input, run.result, GasRemaining::Scenario::plan);
        ASSERT_FALSE(rows.empty()) << name;
        bool judged = false;
        for (const auto& r : rows) {
            if (r.index == VizuRoute::bottomCylinder(run.input, *run.input.vizu)) {
                EXPECT_DOUBLE_EQ(r.reserveBar, *reserve) << name;
                judged = true;
            }
        }
        EXPECT_TRUE(judged) << name;
    });
}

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
            const double drop =
                cave.dropPressure(fill, cave.stages[i].rule, cave.stages[i].dropFraction);
            EXPECT_NEAR(row->reserveBar, std::max(0.0, 2 * drop - fill), 1e-9) << name;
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
        const auto minutes = VizuTimePresentation::shown(run.vizu->times);
        ASSERT_TRUE(minutes) << name;
        EXPECT_EQ(minutes->routeMin() + minutes->afterExitMin, minutes->totalMin) << name;
        const auto clock = [](std::int64_t m) {
            return PlanFormatter::clock(static_cast<double>(m));
        };
        // The headline's route, decompression and dive time are the time line's figures.
        const auto totals = VizuTimePresentation::totals(*run.vizu, false);
        ASSERT_GE(totals.size(), 4u) << name;
        EXPECT_TRUE(contains(totals[0], clock(minutes->routeMin()))) << name << ": " << totals[0];
        EXPECT_TRUE(contains(totals[1], clock(minutes->afterExitMin))) << name << ": " << totals[1];
        EXPECT_TRUE(contains(totals[3], clock(minutes->totalMin))) << name << ": " << totals[3];
        const auto times = VizuFormatter::timesLine(*run.vizu);
        for (const auto figure : {minutes->inMin, minutes->outMin, minutes->afterExitMin}) {
            EXPECT_TRUE(contains(times, clock(figure))) << name << ": " << times;
        }
        // The slate's deco table closes on the same decompression and run time.
        auto plan = run.input;
        plan.name = "Reference line";
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        EXPECT_TRUE(contains(slate, times)) << name << "\n" << slate;
        const std::string footer =
            I18n::text(SlateText::totals, std::to_string(minutes->afterExitMin),
                       std::to_string(minutes->totalMin), std::string("\x01"));
        EXPECT_TRUE(contains(slate, footer.substr(0, footer.find('\x01')))) << name << "\n"
                                                                            << slate;
    });
    EXPECT_GE(lines, 20u);
}

TEST(PlanFiguresAgree, TheRuleReachNeverPassesTheEndOfTheLine) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.vizu->turn) {
            return;
        }
        const auto line = VizuFormatter::maxPenetrationLine(*run.vizu);
        ASSERT_TRUE(line) << name;
        const double end = run.input.vizu->points.back().distanceM;
        if (run.vizu->turn->limit == Vizu::TurnLimit::rockBottom && run.vizu->turn->ruleM > end) {
            EXPECT_TRUE(contains(*line, VizuFormat::metres(end))) << name << ": " << *line;
            EXPECT_FALSE(contains(*line, VizuFormat::metres(run.vizu->turn->ruleM)))
                << name << ": " << *line;
        }
    });
}

TEST(PlanFiguresAgree, TheSheetsReachIsTheWhatIfRowsTurn) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    const auto run = DuzeduridMapper::run(caveLine(1000, 20), context(UnitSystem::metric));
    ASSERT_TRUE(run.vizu);
    const auto table = VizuWhatIf::table(run.input, &*run.vizu, std::nullopt);
    const auto sheet = VizuSheet::build(run.input, *run.vizu, nullptr, nullptr, true, &table);
    ASSERT_TRUE(sheet.sensitivity);
    const double end = run.input.vizu->points.back().distanceM;
    for (const auto kind : {VizuWhatIf::Kind::sacUp, VizuWhatIf::Kind::slowerExit}) {
        const auto found = std::find_if(table.rows.begin(), table.rows.end(),
                                        [kind](const auto& r) { return r.kind == kind; });
        ASSERT_NE(found, table.rows.end());
        ASSERT_TRUE(found->turnM);
        const std::string reach = *found->turnM < end - 1e-6
                                      ? VizuFormat::metres(*found->turnM)
                                      : I18n::text(VizuProfileText::toTarget);
        EXPECT_TRUE(contains(*sheet.sensitivity, reach)) << *sheet.sensitivity << " / " << reach;
    }
}

TEST(PlanFiguresAgree, TheSlatesPointTableNamesItsUnits) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu) {
            return;
        }
        const auto slate = VizuFormatter::slate(run.input, *run.vizu, false);
        const auto depth = Units::label(UnitQuantity::depth);
        const auto pressure = Units::label(UnitQuantity::pressure);
        // The line under the header holds only units, in the diver's units.
        bool found = false;
        std::size_t start = 0;
        while (start < slate.size()) {
            const auto end = std::min(slate.find('\n', start), slate.size());
            const auto line = slate.substr(start, end - start);
            if (contains(line, depth) && contains(line, pressure) && !contains(line, "0")) {
                found = true;
            }
            start = end + 1;
        }
        EXPECT_TRUE(found) << name << "\n" << slate;
    });
}

TEST(PlanFiguresAgree, AnImperialTurnSaysItsStopsAreOnTheFeetGrid) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.vizu->plan.isDecoDive()) {
            return;
        }
        const std::string note = I18n::text(TextId{17862});
        const auto slate = VizuInventorySheet::slate(run.input, *run.vizu);
        const auto sheet = VizuSheet::text(VizuSheet::build(run.input, *run.vizu));
        EXPECT_EQ(contains(slate, note), Units::isImperial()) << name;
        EXPECT_EQ(contains(sheet, note), Units::isImperial()) << name;
    });
}

TEST(PlanFiguresAgree, AReserveThatTakesTheFillIsNoTurnAtTheEntry) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    auto c = context(UnitSystem::metric);
    auto mapped = DuzeduridMapper::mapped(caveLine(300, 15), c);
    ASSERT_TRUE(mapped.input.vizu);
    mapped.input.vizu.mutate().turnReserveBar = mapped.input.cylinders.front().startPressureBar;
    const auto result = Vizu::plan(mapped.input);
    const std::string ruleTurn = I18n::text(VizuText::r1, VizuFormat::ruleName(*mapped.input.vizu),
                                            VizuFormat::metres(0), VizuFormat::metres(300));
    bool named = false;
    for (const auto& w : result.warnings) {
        EXPECT_NE(w.text, ruleTurn);
        named = named || contains(w.text, "takes the whole fill");
    }
    EXPECT_TRUE(named);
}

TEST(PlanFiguresAgree, AnUnreadableGasIsNeverPlannedAsAnother) {
    forEachRun([](const ModeTree& reference, const DuzeduridRun&, const std::string& name) {
        auto tree = reference;
        if (tree.mode == ProvMode::rec) {
            tree.answers.recGas = "xyz";
        } else {
            auto rows = *tree.answers.memory(GasBranch::manual).manual;
            rows.front().gas = "xyz";
            tree = Duzedurid::setManual(tree, rows);
        }
        const auto run = DuzeduridMapper::run(tree, context(Units::system()));
        ASSERT_TRUE(run.result.error) << name;
        ASSERT_FALSE(run.summary.warnings.empty()) << name;
        const auto said =
            PlanCodes::warning(run.summary.warnings.front(), {}, I18n::language() == "ru");
        EXPECT_TRUE(contains(said, "xyz")) << name << ": " << said;
        EXPECT_EQ(*run.result.error, said) << name;
    });
}

TEST(PlanFiguresAgree, AShortfallInPsiIsConvertedOnceAndRoundedOnce) {
    const tests::ScopedUnits units(UnitSystem::imperial);
    const tests::ScopedLanguage language("en");
    struct Case {
        const char* name;
        double shortfallBar;
        const char* psi;
    };
    // 27.03 bar is 392.04 psi: 393 psi, never the 406 psi of 28 whole bar.
    const Case cases[] = {{"just over a whole bar", 27.03, "393 psi"},
                          {"a whole bar", 27.0, "392 psi"},
                          {"a hair over a psi step", 13.8, "201 psi"},
                          {"a large shortfall", 92.3, "1\u202F339 psi"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Units::formatUp(c.shortfallBar, UnitQuantity::pressure), c.psi) << c.name;
        // Every sentence that names the shortfall names the same figure.
        for (const auto& said :
             {GasWords::shortBy(c.shortfallBar, 200), GasWords::left(-c.shortfallBar, 200),
              GasWords::planBar(-c.shortfallBar, "", 200), GasWords::shortBar(c.shortfallBar, 0)}) {
            EXPECT_TRUE(contains(said, c.psi)) << c.name << ": " << said;
        }
    }
    // Metric figures stay whole bar taken up.
    const tests::ScopedUnits metric(UnitSystem::metric);
    EXPECT_EQ(Units::formatUp(27.03, UnitQuantity::pressure), "28 bar");
    EXPECT_EQ(Units::formatUp(27.0, UnitQuantity::pressure), "27 bar");
    EXPECT_EQ(Units::formatUp(-3, UnitQuantity::pressure), "0 bar");
}

TEST(PlanFiguresAgree, ASwitchDepthIsTheDepthTheTableSwitchesAt) {
    forEachRun([](const ModeTree& tree, const DuzeduridRun& run, const std::string& name) {
        if (tree.mode != ProvMode::ocTech) {
            return;
        }
        ASSERT_FALSE(run.result.error) << name;
        const auto rows = *tree.answers.memory(GasBranch::manual).manual;
        const auto checks = DuzeduridGasFork::checks(tree, rows, context(Units::system()));
        ASSERT_EQ(checks.size(), rows.size()) << name;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const auto gas = checks[i].gas->name();
            // The first stop breathed on the row's gas is where the table switches.
            const auto first = std::find_if(
                run.result.steps.begin(), run.result.steps.end(),
                [&gas](const PlanStep& s) { return s.gasName == gas && s.kind == StepKind::stop; });
            ASSERT_NE(first, run.result.steps.end()) << name << " " << gas;
            EXPECT_NEAR(checks[i].switchM, first->startDepth, 1e-6) << name << " " << gas;
        }
        // The planner's note on the switch names the table's depth too.
        const std::string at = " " + Units::format(checks[1].switchM, UnitQuantity::depth) + ":";
        bool named = false;
        for (const auto& w : run.result.warnings) {
            if (contains(w.text, checks[1].gas->name()) && contains(w.text, "%")) {
                EXPECT_TRUE(contains(w.text, at)) << name << ": " << w.text << " / " << at;
                named = true;
            }
        }
        EXPECT_TRUE(named) << name;
    });
}

TEST(PlanFiguresAgree, OneBottomTimeOnTheNameTheResultAndThePrint) {
    forEachRun([](const ModeTree& tree, const DuzeduridRun& run, const std::string& name) {
        if (run.vizu) {
            return;
        }
        ASSERT_FALSE(run.result.error) << name;
        // The figure before the plan is run is the one the planner gives.
        const double bottom = PlanFormatter::bottomTimeMinutes(run.result);
        EXPECT_DOUBLE_EQ(PlanFormatter::bottomTimeMinutes(run.input), bottom) << name;
        // The typed time is time at depth: the bottom time adds the descent.
        EXPECT_GT(bottom, tree.answers.time) << name;
        const bool ru = I18n::language() == "ru";
        const auto title = PlanCodes::planName(tree, context(Units::system()), ru);
        const std::string minutes = " / " + std::to_string(static_cast<int>(bottom)) + " ";
        EXPECT_TRUE(contains(title, minutes)) << name << ": " << title;
        // Renaming after a change of the plan keeps the name when the plan is the same.
        auto plan = run.input;
        plan.name = title;
        const auto renamed = PlanCodes::retitled(title, plan);
        ASSERT_TRUE(renamed) << name;
        EXPECT_EQ(*renamed, title) << name;
        // The print's bottom time line and the slate name the same minutes.
        const auto totals = PlanFormatter::totals(run.result);
        ASSERT_FALSE(totals.empty()) << name;
        EXPECT_TRUE(contains(totals.front(), PlanFormatter::clock(bottom))) << name;
        const auto slate = PlanFormatter::slate(plan, run.result, nullptr, {});
        EXPECT_TRUE(contains(slate, totals.front())) << name << "\n" << slate;
    });
}

TEST(PlanFiguresAgree, OneDescentAndOneLevelTimeInTheHeadingTheSlateAndTheTable) {
    struct Case {
        const char* name;
        ProvMode mode;
        double depthM;
        double timeMin;
    };
    // Descents that end on the half minute and on a third of one.
    const Case cases[] = {{"trimix at 45 m", ProvMode::ocTech, 45, 25},
                          {"trimix at 60 m", ProvMode::ocTech, 60, 25},
                          {"trimix at 30 m", ProvMode::ocTech, 30, 20}};
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(c.name) + " · " + variant.name;
            const auto tree = withRows(
                c.mode, {row("Tx21/35", {}, 24.0), row("EAN50", 21.0, 11.1), row("O2", 6.0, 11.1)},
                c.depthM, c.timeMin);
            const auto run = DuzeduridMapper::run(tree, context(variant.units));
            ASSERT_FALSE(run.result.error) << name;
            const auto& steps = run.result.steps;
            const auto level = std::find_if(steps.begin(), steps.end(), [](const PlanStep& s) {
                return s.kind == StepKind::level;
            });
            ASSERT_NE(level, steps.end()) << name;
            const double descent = PlanFormatter::descentMinutes(run.result);
            // The descent the heading names is the one the table shows, at the plan's rate.
            EXPECT_NEAR(descent, run.input.levels.front().depthM / run.input.settings.descentRate,
                        1e-6)
                << name;
            const auto heading = PlanFormatter::totals(run.result).front();
            EXPECT_TRUE(contains(heading, PlanFormatter::holdClock(descent)))
                << name << ": " << heading;
            EXPECT_TRUE(contains(heading, PlanFormatter::holdClock(level->runtimeMin)))
                << name << ": " << heading;
            const auto slate = PlanFormatter::slate(run.input, run.result, nullptr, {});
            const std::string atDepth = OwText::text("SLATE_BOTTOM", "");
            EXPECT_FALSE(contains(slate, atDepth.substr(0, atDepth.find(':')))) << name << "\n"
                                                                                << slate;
            EXPECT_TRUE(contains(slate, heading)) << name << "\n" << slate;
        }
    }
}

TEST(PlanFiguresAgree, OneCaveLineTurnsAndTurnsRedAlikeInBothUnitSystems) {
    const tests::ScopedLanguage language("en");
    struct Case {
        const char* name;
        double lengthM;
        double depthM;
    };
    // Lines turned by rock bottom, lines whose way out turns red first, with and without stops.
    const Case cases[] = {{"1,000 m at 20 m", 1000, 20}, {"1,000 m at 15 m", 1000, 15},
                          {"1,200 m at 12 m", 1200, 12}, {"800 m at 25 m", 800, 25},
                          {"600 m at 30 m", 600, 30},    {"2,000 m at 8 m", 2000, 8},
                          {"300 m at 10 m", 300, 10}};
    for (const auto& c : cases) {
        const auto metric = [&] {
            const tests::ScopedUnits units(UnitSystem::metric);
            return DuzeduridMapper::run(caveLine(c.lengthM, c.depthM), context(UnitSystem::metric));
        }();
        const tests::ScopedUnits units(UnitSystem::imperial);
        const auto imperial =
            DuzeduridMapper::run(caveLine(c.lengthM, c.depthM), context(UnitSystem::imperial));
        ASSERT_TRUE(metric.vizu && imperial.vizu) << c.name;
        ASSERT_FALSE(metric.vizu->error || imperial.vizu->error) << c.name;
        ASSERT_TRUE(metric.vizu->turn && imperial.vizu->turn) << c.name;
        const auto& m = *metric.vizu->turn;
        const auto& i = *imperial.vizu->turn;
        const std::string note = I18n::text(TextId{17862});
        // One limiting rule, and one reach of the rule: the way in is the same dive.
        EXPECT_EQ(i.limit, m.limit) << c.name;
        EXPECT_NEAR(i.ruleM, m.ruleM, 1e-9) << c.name;
        EXPECT_EQ(i.rockBottomM.has_value(), m.rockBottomM.has_value()) << c.name;
        // The turn is the metric one, or one whose out-of-gas exit or way out stops on the feet
        // grid, and the sheet and slate say so where they show it.
        const auto sheet = VizuSheet::text(VizuSheet::build(imperial.input, *imperial.vizu));
        const auto slate = VizuInventorySheet::slate(imperial.input, *imperial.vizu);
        if (std::abs(i.maxPenetrationM - m.maxPenetrationM) > 1e-9) {
            EXPECT_TRUE(contains(sheet, note)) << c.name;
            EXPECT_TRUE(contains(slate, note)) << c.name;
            EXPECT_LE(std::abs(i.maxPenetrationM - m.maxPenetrationM), 3.0) << c.name;
        }
        // Each imperial figure is the plan's exact one converted once, never a rounded metre.
        const auto line = VizuFormatter::maxPenetrationLine(*imperial.vizu);
        ASSERT_TRUE(line) << c.name;
        EXPECT_TRUE(contains(*line, VizuFormat::metres(i.maxPenetrationM)))
            << c.name << ": " << *line;
        const auto mt = VizuTrack::of(*metric.vizu);
        const auto it = VizuTrack::of(*imperial.vizu);
        ASSERT_TRUE(mt && it) << c.name;
        ASSERT_EQ(it->redFromM().has_value(), mt->redFromM().has_value()) << c.name;
        if (!mt->redFromM()) {
            continue;
        }
        const auto summary = VizuTrackText::summary(*it);
        const auto red = std::find_if(summary.begin(), summary.end(), [&](const auto& l) {
            return contains(l.text, VizuFormat::metres(*it->redFromM()));
        });
        ASSERT_NE(red, summary.end()) << c.name;
        const bool same = std::abs(*it->redFromM() - *mt->redFromM()) < 1e-9 &&
                          it->redSource() == mt->redSource();
        if (!same) {
            // A red zone a little off the metric plan's: the line under it says why.
            ASSERT_NE(std::next(red), summary.end()) << c.name;
            EXPECT_EQ(std::next(red)->text, note) << c.name;
            EXPECT_LE(std::abs(*it->redFromM() - *mt->redFromM()), 3.0) << c.name;
        }
        // The metric plan never carries the note.
        for (const auto& l : [&] {
                 const tests::ScopedUnits metricUnits(UnitSystem::metric);
                 return VizuTrackText::summary(*mt);
             }()) {
            EXPECT_NE(l.text, note) << c.name;
        }
    }
}

TEST(PlanFiguresAgree, ARockBottomTurnIsNamedAlikeOnEveryOutput) {
    std::size_t limited = 0;
    forEachRun([&limited](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.vizu->turn || run.vizu->turn->limit != Vizu::TurnLimit::rockBottom) {
            return;
        }
        ++limited;
        const auto& turn = *run.vizu->turn;
        auto plan = run.input;
        plan.name = "Reference line";
        const std::string distance = VizuFormat::metres(turn.maxPenetrationM);
        const std::string time = VizuFormat::latestMinutes(turn.maxPenetrationRt);
        // The pressure of the back gas at the turn, taken up to the shown step as every turn
        // pressure is.
        const auto back = VizuRoute::bottomCylinder(run.input, *run.input.vizu);
        const auto cylinder =
            std::find_if(turn.cylinders.begin(), turn.cylinders.end(),
                         [back](const auto& c) { return c.cylinderIndex == back; });
        ASSERT_NE(cylinder, turn.cylinders.end()) << name;
        const std::string pressure = Units::numberUp(cylinder->turnBar, UnitQuantity::pressure);
        const auto turnLine = VizuTrackText::turnLine(plan, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        // The guided result card names the turn line's pressure, a nearer limit's included (a
        // card's route run keeps no guided summary).
        const auto gas = std::find_if(run.summary.gas.begin(), run.summary.gas.end(),
                                      [](const auto& g) { return g.turnPressure.has_value(); });
        if (!run.summary.gas.empty()) {
            ASSERT_NE(gas, run.summary.gas.end()) << name;
            EXPECT_TRUE(contains(*turnLine, " " + NodeValue::pressure(*gas->turnPressure)))
                << name << ": " << NodeValue::pressure(*gas->turnPressure) << " / " << *turnLine;
        }
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        // A nearer scooter, team or current limit names its own pressure (checked on its own).
        const bool extended = VizuVerdict::extendedTurnLabel(*track, *run.vizu).has_value();
        EXPECT_EQ(contains(*turnLine, pressure), !extended)
            << name << ": " << *turnLine << " / " << pressure;
        const auto maxLine = VizuFormatter::maxPenetrationLine(*run.vizu);
        ASSERT_TRUE(maxLine) << name;
        EXPECT_TRUE(contains(*maxLine, distance)) << name << ": " << *maxLine;
        EXPECT_TRUE(contains(*maxLine, time)) << name << ": " << *maxLine;
        // The headline turns where the rock bottom does.
        const auto verdict = VizuVerdict::of(*track, *run.vizu);
        // Unless a nearer scooter, team or current limit turns the dive first.
        if (!extended) {
            EXPECT_TRUE(contains(verdict.headline, distance))
                << name << ": " << verdict.headline << " / " << distance;
        }
        EXPECT_EQ(track->redSource(), VizuTrack::RedSource::rockBottom) << name;
        // Details, text slate and cave sheet: the same turn line and the same reach.
        const auto details = VizuTrackText::summary(*track);
        EXPECT_TRUE(std::any_of(details.begin(), details.end(), [&](const auto& l) {
            return contains(l.text, distance);
        })) << name;
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        const auto sheet = VizuSheet::text(VizuSheet::build(plan, *run.vizu));
        for (const auto& [what, text] : {std::pair{"slate", slate}, std::pair{"sheet", sheet}}) {
            EXPECT_TRUE(contains(text, *turnLine)) << name << " " << what << "\n" << text;
            EXPECT_TRUE(contains(text, distance)) << name << " " << what << "\n" << text;
        }
        EXPECT_TRUE(contains(slate, verdict.headline)) << name << "\n" << slate;
    });
    // The cave lines of the table are turned by rock bottom, in every variant.
    EXPECT_GE(limited, 4u);
}

TEST(PlanFiguresAgree, AnItineraryTurnsWhereTheHeadlineTurns) {
    std::size_t turned = 0;
    forEachRun([&turned](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.vizu->turn || !run.vizu->turn->beforeTarget) {
            return;
        }
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        // A nearer scooter, team or current limit is told by the verdict alone.
        if (VizuVerdict::extendedTurnLabel(*track, *run.vizu)) {
            return;
        }
        ++turned;
        const auto& turn = *run.vizu->turn;
        const auto& rows = run.vizu->itinerary;
        const auto turnRow =
            std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.leg == 1; });
        ASSERT_NE(turnRow, rows.end()) << name;
        // The turn row stands at the limiting turn, and no row lies past it.
        EXPECT_NEAR(turnRow->distanceM, turn.maxPenetrationM, 1e-6) << name;
        for (const auto& row : rows) {
            EXPECT_LE(row.distanceM, turn.maxPenetrationM + 1e-6) << name << ": " << row.name;
        }
        // Its words name the headline's distance and minute and the turn line's pressure.
        auto plan = run.input;
        plan.name = "Reference line";
        const auto cells = VizuItinerary::cells(plan, rows);
        const auto at = static_cast<std::size_t>(turnRow - rows.begin());
        ASSERT_LT(at, cells.size()) << name;
        const auto& cell = cells[at];
        ASSERT_GE(cell.size(), 3u) << name;
        EXPECT_TRUE(contains(cell[0], VizuFormat::metres(turn.maxPenetrationM)))
            << name << ": " << cell[0];
        const std::string minute = VizuFormat::latestMinutes(turn.maxPenetrationRt);
        EXPECT_EQ(cell[1], minute.substr(0, minute.find(' '))) << name;
        const auto turnLine = VizuTrackText::turnLine(plan, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        const auto named = VizuTrackText::turnCylinders(*run.vizu);
        ASSERT_FALSE(named.empty()) << name;
        const std::string pressure = Units::numberUp(named.front().turnBar, UnitQuantity::pressure);
        EXPECT_TRUE(contains(*turnLine, pressure)) << name << ": " << *turnLine;
        EXPECT_TRUE(contains(cell[2], " " + pressure + " ")) << name << ": " << cell[2];
        // Never a turn pressure beside it that is not the one read there.
        const std::string planned = I18n::text(TextId{21470}, "{0}", "{1}", "{2}");
        EXPECT_TRUE(contains(cell[2], planned.substr(0, planned.find("{0}"))))
            << name << ": " << cell[2];
    });
    EXPECT_GE(turned, 8u);
}

// A descending surveyed line turned by rock bottom short of its end: the red zone is judged on
// the dive that turns, as the turn is, not on the deco of a dive to the end of the line.
TEST(PlanFiguresAgree, ARedZoneOnADescendingLineStartsWhereItsTurnIs) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    const auto run = changed(overASurvey(true))(caveLine(600, 21), context(UnitSystem::metric));
    ASSERT_TRUE(run.vizu && run.vizu->turn);
    ASSERT_EQ(run.vizu->turn->limit, Vizu::TurnLimit::rockBottom);
    const auto track = VizuTrack::of(*run.vizu);
    ASSERT_TRUE(track);
    const auto headline = VizuVerdict::of(*track, *run.vizu).headline;
    EXPECT_TRUE(contains(headline, VizuFormat::metres(run.vizu->turn->maxPenetrationM)))
        << headline;
}

TEST(PlanFiguresAgree, ASwimTooLongToPlanSaysWhy) {
    forEachRun([](const ModeTree& reference, const DuzeduridRun&, const std::string& name) {
        if (reference.mode != ProvMode::vizu) {
            return;
        }
        // 20 km of line at 15 m/min: one stretch outlasts what a plan can hold.
        auto tree = reference;
        tree.answers.routePenetration = 20000;
        const auto run = DuzeduridMapper::run(tree, context(Units::system()));
        ASSERT_TRUE(run.result.error) << name;
        const std::string sentence = I18n::text(TextId{20100}, "{0}", "{1}");
        const std::string opening = sentence.substr(0, sentence.find("{0}"));
        ASSERT_FALSE(opening.empty());
        EXPECT_TRUE(contains(*run.result.error, opening)) << name << ": " << *run.result.error;
        EXPECT_TRUE(contains(*run.result.error, "600")) << name << ": " << *run.result.error;
        ASSERT_TRUE(run.vizu) << name;
        EXPECT_EQ(run.vizu->error, run.result.error) << name;
    });
}

/// A pressure figure with a minus in front of it ("-115 bar", "−1 661 psi"), if the text holds one.
std::optional<std::string> negativePressure(const std::string& text) {
    for (const std::string minus : {"-", "\u2212"}) {
        for (auto at = text.find(minus); at != std::string::npos; at = text.find(minus, at + 1)) {
            auto end = at + minus.size();
            if (end >= text.size() || !std::isdigit(static_cast<unsigned char>(text[end]))) {
                continue;
            }
            while (end < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ' ' ||
                    text[end] == ',' || text[end] == '.')) {
                ++end;
            }
            const std::string unit = Units::label(UnitQuantity::pressure);
            if (text.compare(end, unit.size(), unit) == 0 ||
                text.compare(end - 1, unit.size() + 1, " " + unit) == 0) {
                return text.substr(at, end + unit.size() - at);
            }
        }
    }
    return std::nullopt;
}

TEST(PlanFiguresAgree, AScooterFailureShortOfGasReadsAsAShortfall) {
    std::size_t failures = 0;
    forEachRun([&failures](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.input.vizu->dpv) {
            return;
        }
        auto plan = run.input;
        plan.name = "Reference line";
        ASSERT_TRUE(run.vizu->max && run.vizu->max->dpv) << name;
        const auto& dpv = run.vizu->max->dpv;
        const auto worst =
            std::find_if(dpv->rows.begin(), dpv->rows.end(), [](const auto& r) { return r.worst; });
        ASSERT_NE(worst, dpv->rows.end()) << name;
        // The reference scooter line is one whose failure leaves the swim and the tow short.
        ASSERT_LT(worst->swimBar.value_or(0), -0.5) << name;
        ASSERT_LT(worst->towBar.value_or(0), -0.5) << name;
        ++failures;
        // Every output names the shortfall as the failure row does, in the same figure.
        const double fill = GasWords::capBar(run.input);
        const auto swim = GasWords::shortBy(-*worst->swimBar, fill);
        const auto tow = GasWords::shortBy(-*worst->towBar, fill);
        std::vector<std::pair<std::string, std::string>> outputs{
            {"slate", VizuInventorySheet::slate(plan, *run.vizu)},
            {"sheet", VizuSheet::text(VizuSheet::build(plan, *run.vizu))}};
        std::string warnings;
        for (const auto& w : run.vizu->warnings) {
            warnings += w.text + "\n";
        }
        outputs.emplace_back("warnings", warnings);
        std::string details;
        for (const auto& card : VizuMaxReport::cards(plan, *run.vizu)) {
            for (const auto& line : card.lines) {
                details += line.text + "\n";
            }
            if (card.table) {
                for (const auto& row : card.table->rows) {
                    for (const auto& cell : row) {
                        details += cell + " | ";
                    }
                    details += "\n";
                }
            }
        }
        outputs.emplace_back("details", details);
        for (const auto& [what, text] : outputs) {
            const auto negative = negativePressure(text);
            EXPECT_FALSE(negative) << name << " " << what << ": " << negative.value_or("") << "\n"
                                   << text;
        }
        for (const auto& [what, text] : {outputs[0], outputs[2], outputs[3]}) {
            EXPECT_TRUE(contains(text, swim)) << name << " " << what << ": " << swim << "\n"
                                              << text;
            EXPECT_TRUE(contains(text, tow)) << name << " " << what << ": " << tow << "\n" << text;
        }
    });
    EXPECT_EQ(failures, variants().size());
}

TEST(PlanFiguresAgree, AScooterTurnNamesThePressureOfTheGasBreathedThere) {
    std::size_t checked = 0;
    forEachRun([&checked](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || !run.input.vizu->dpv) {
            return;
        }
        auto plan = run.input;
        plan.name = "Reference line";
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        ASSERT_TRUE(VizuVerdict::extendedTurnLabel(*track, *run.vizu)) << name;
        const double limitM = VizuVerdict::turnLimitM(*track, *run.vizu);
        const auto& points = run.input.vizu->points;
        // The back gas on reaching the limit, between the pressures of the leg's two points: the
        // reference leg is level and ridden at one speed, so the pressure falls evenly.
        const auto next = std::find_if(points.begin(), points.end(),
                                       [limitM](const auto& p) { return p.distanceM > limitM; });
        ASSERT_NE(next, points.begin()) << name;
        ASSERT_NE(next, points.end()) << name;
        const auto to = next - points.begin();
        const auto back = track->backCylinder();
        const double fromBar = track->barsAtPoint(to - 1, true)[static_cast<std::size_t>(back)];
        const double toBar = track->barsAtPoint(to, true)[static_cast<std::size_t>(back)];
        const double share =
            (limitM - std::prev(next)->distanceM) / (next->distanceM - std::prev(next)->distanceM);
        const double expected = fromBar + (toBar - fromBar) * share;
        const auto turnLine = VizuTrackText::turnLine(plan, *run.vizu);
        ASSERT_TRUE(turnLine) << name;
        // Within one shown step of the figure taken up.
        const double step = Units::isImperial() ? 1 / 14.5038 : 1;
        bool named = false;
        for (const double bar : {expected - step, expected, expected + step}) {
            named =
                named || contains(*turnLine, " " + Units::numberUp(bar, UnitQuantity::pressure) +
                                                 " " + Units::label(UnitQuantity::pressure));
        }
        EXPECT_TRUE(named) << name << ": " << *turnLine << " / " << expected << " bar";
        // Not the rock-bottom turn's pressure farther in.
        const auto& cylinders = run.vizu->turn->cylinders;
        const auto rb = std::find_if(cylinders.begin(), cylinders.end(),
                                     [back](const auto& c) { return c.cylinderIndex == back; });
        ASSERT_NE(rb, cylinders.end()) << name;
        EXPECT_GT(expected, rb->turnBar + 5) << name;
        EXPECT_FALSE(
            contains(*turnLine, " " + Units::numberUp(rb->turnBar, UnitQuantity::pressure) + " "))
            << name << ": " << *turnLine;
        // The slate and the sheet name that turn line.
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        const auto sheet = VizuSheet::text(VizuSheet::build(plan, *run.vizu));
        EXPECT_TRUE(contains(slate, *turnLine)) << name << "\n" << slate;
        EXPECT_TRUE(contains(sheet, *turnLine)) << name << "\n" << sheet;
        ++checked;
    });
    EXPECT_EQ(checked, variants().size());
}

TEST(PlanFiguresAgree, ACaveSlateNamesItsGasesInTheDiversLanguage) {
    std::size_t entryStages = 0;
    forEachRun([&entryStages](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || I18n::language() != "ru") {
            return;
        }
        auto plan = run.input;
        plan.name = "Reference line";
        // The deco table, its notes, the stage table and the gas summary, the headline, the
        // warnings, the cylinders' labels and the wet notes: one name for air.
        const std::string air = GasWords::shown("Air");
        ASSERT_NE(air, "Air");
        const auto track = VizuTrack::of(*run.vizu);
        ASSERT_TRUE(track) << name;
        std::string notes;
        for (const auto& w : run.vizu->warnings) {
            notes += w.text + "\n";
        }
        std::string labels;
        for (std::size_t c = 0; c < plan.cylinders.size(); ++c) {
            labels += track->label(static_cast<std::int64_t>(c)) + "\n";
        }
        for (const auto& [what, text] :
             {std::pair{"slate", VizuInventorySheet::slate(plan, *run.vizu)},
              std::pair{"sheet", VizuSheet::text(VizuSheet::build(plan, *run.vizu))},
              std::pair{"headline", VizuVerdict::of(*track, *run.vizu).headline},
              std::pair{"notes", notes}, std::pair{"cylinders", labels},
              std::pair{"wet notes", PlanFormatter::wetNotes(plan, run.result, &*run.vizu)}}) {
            EXPECT_FALSE(contains(text, "Air")) << name << " " << what << "\n" << text;
        }
        EXPECT_TRUE(contains(labels, air)) << name << "\n" << labels;
        // A stage left at the entry goes by its gas name: the Russian one.
        for (std::size_t i = 0; i < run.input.vizu->stages.size(); ++i) {
            if (VizuRoute::dropIndex(*run.input.vizu, run.input.vizu->stages[i]) == 0) {
                EXPECT_EQ(Vizu::stageLabel(plan, *run.input.vizu, static_cast<std::int64_t>(i)),
                          air)
                    << name;
                ++entryStages;
            }
        }
    });
    EXPECT_EQ(entryStages, 2u); // the plan with a stage at the entry, in metric and imperial
}

TEST(PlanFiguresAgree, AProposalsReserveTickIsTheVerdictOfTheResultItGives) {
    struct Case {
        const char* name;
        double lengthM;
        double depthM;
        double timeMin;
    };
    // Lines the proposal equips without stops, with stops, and past what the back gas holds.
    const Case cases[] = {{"1,000 m at 20 m", 1000, 20, 30},
                          {"600 m at 35 m", 600, 35, 40},
                          {"1,500 m at 45 m", 1500, 45, 50}};
    std::size_t cards = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto c = context(variant.units);
        for (const auto& line : cases) {
            auto tree = caveLine(line.lengthM, line.depthM);
            tree.answers.time = line.timeMin;
            for (const auto& card : DuzeduridGasFork::calcCards(tree, c)) {
                const std::string which = std::string(line.name) + " · " + variant.name +
                                          " · pick " + std::to_string(static_cast<int>(card.pick));
                // The result the diver gets on choosing the card.
                auto picked = Duzedurid::setCalcPick(tree, card.pick);
                picked.answers.branch = GasBranch::calc;
                const auto chosen = DuzeduridMapper::run(picked, c);
                EXPECT_EQ(card.summary.warnings, chosen.summary.warnings) << which;
                ++cards;
                if (card.reserveShort() || !chosen.vizu) {
                    continue;
                }
                // A card marked "reserve ✓" gives a plan no reserve or out-of-gas warning
                // speaks against, and whose out-of-gas line carries the same tick.
                for (const auto& w : chosen.vizu->warnings) {
                    EXPECT_NE(w.severity, WarningSeverity::danger) << which << ": " << w.text;
                }
                if (const auto oog = VizuFormatter::outOfGasLine(chosen.input, *chosen.vizu)) {
                    EXPECT_FALSE(contains(*oog, "✗")) << which << ": " << *oog;
                }
            }
        }
    }
    EXPECT_GT(cards, 0u);
}

TEST(PlanFiguresAgree, TheMyPlansRowRunsAsTheHeadlinesPlan) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu) {
            return;
        }
        // The list calculates the stored plan on its own: the run time it shows beside the
        // plan's name is the run time of the result the headline speaks of.
        auto stored = run.input;
        stored.name = "Reference line";
        const auto listed = Planning::plan(stored);
        ASSERT_FALSE(listed.error) << name << ": " << *listed.error;
        EXPECT_EQ(std::lround(listed.runtimeMin), std::lround(run.vizu->plan.runtimeMin)) << name;
        // The row's depth is the deepest of the line, as the headline's dive reaches it.
        double deepest = 0;
        for (const auto& point : run.input.vizu->points) {
            deepest = std::max(deepest, point.depthM);
        }
        ASSERT_FALSE(stored.levels.empty()) << name;
        double rowDepth = 0;
        for (const auto& level : stored.levels) {
            rowDepth = std::max(rowDepth, level.depthM);
        }
        EXPECT_EQ(Units::format(rowDepth, UnitQuantity::depth, 0),
                  Units::format(deepest, UnitQuantity::depth, 0))
            << name;
    });
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_test_cpp
