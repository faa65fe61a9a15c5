// Reference plans run as a diver runs them, in metric and imperial, English and Russian: every
// figure named on more than one output of a plan is the same figure on each.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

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
};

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
            const auto run = DuzeduridMapper::run(tree, context(variant.units));
            check(tree, run, std::string(reference.name) + " · " + variant.name);
        }
    }
}

TEST(PlanFiguresAgree, TheSummaryCarriesTheResultsFigures) {
    forEachRun([](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        ASSERT_FALSE(run.result.error) << name << ": " << *run.result.error;
        EXPECT_EQ(run.summary.runtime, run.result.runtimeMin) << name;
        EXPECT_EQ(run.summary.tts, run.result.decoTimeMin) << name;
        if (run.vizu) {
            return;
        }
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
        const auto turn = VizuFormatter::turnLine(plan, *run.vizu);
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

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_test_cpp
