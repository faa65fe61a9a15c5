// A cylinder figure its field shows red is never planned, whichever road brought it into the
// step (typed, the last plan, a kit, the full form): the plan stops at the gas step and names
// the figure as the field shows it.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/guided/duzedurid_full_form.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_refused_fields_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

// Leaves the gas branch unset so each caller decides it: proposed() asks for calculated gases,
// while the tests put their own rows in with setManual. The recreational test replaces the depth
// and time.
ModeTree asked(ProvMode mode) {
    auto tree = Duzedurid::newTree(mode);
    tree.answers.depth = 40;
    tree.answers.time = 20;
    return tree;
}

/// A plan the planner itself proposed for the mode: every figure of it is one a field takes.
PlanInput proposed(ProvMode mode, const DuzeduridContext& ctx) {
    auto tree = asked(mode);
    tree.answers.branch = GasBranch::calc;
    return DuzeduridMapper::run(tree, ctx).input;
}

// Returns a reference into the plan, so a change made through it edits that plan. Disabled
// cylinders and diluent are passed over, and on a rebreather the bottom role too, which leaves the
// first remaining gas. With no such gas it falls back to the first cylinder, so the plan must have
// at least one.
Cylinder& firstGas(PlanInput& plan) {
    for (auto& c : plan.cylinders) {
        const bool loop = plan.settings.mode == BreathingMode::ccr;
        if (c.enabled && c.role != GasRole::diluent && !(loop && c.role == GasRole::bottom)) {
            return c;
        }
    }
    return plan.cylinders.front();
}

// Matches a whole code with its figure: "UnreadableFill(350)" is not found by
// "UnreadableFill(35)".
bool holds(const std::vector<std::string>& codes, const std::string& code) {
    return std::ranges::find(codes, code) != codes.end();
}

// The ways a figure can reach the gas step. The switch in the test below turns each one into
// manual rows, and a new road needs a branch there and a name in roadName.
enum class Road { typed, lastPlan, kit, fullForm };

// Used only in the trace of a failing case. The last return covers a value outside the
// enumerators.
const char* roadName(Road road) {
    switch (road) {
    case Road::typed:
        return "typed";
    case Road::lastPlan:
        return "last plan";
    case Road::kit:
        return "kit";
    case Road::fullForm:
        return "full form";
    }
    return "?";
}

// Each case runs on every road it lists, in three modes. A sound plan is spoiled by one figure,
// sent down the road, and must come out refused at the gas step with that figure in the code.
TEST(PlanFiguresAgree, ACylinderFigureShownRedStopsThePlanWhicheverRoadItCame) {
    struct Case {
        const char* name;
        // Left empty where the figure is only ever typed. Calling an empty std::function throws,
        // so it is tested before use.
        std::function<void(Cylinder&)> carried; ///< the figure as a plan or kit holds it
        std::function<void(ManualGas&)> typed;  ///< the figure as the row holds it
        std::vector<Road> roads;                ///< the roads that carry this figure
        std::string code;
    };
    const auto all = std::vector{Road::typed, Road::lastPlan, Road::kit, Road::fullForm};
    // The code carries the figure in the units of the field, so an oxygen fraction of 0.04 is
    // expected as 4 and a helium fraction of 0.97 as 97. The two fill cases leave out the kit
    // road, and the last two cases are typed only.
    const std::vector<Case> cases{
        {"fill above the field",
         [](Cylinder& c) { c.startPressureBar = 350; },
         [](ManualGas& r) { r.startBar = 350; },
         {Road::typed, Road::lastPlan, Road::fullForm},
         "UnreadableFill(350)"},
        {"fill below the field",
         [](Cylinder& c) { c.startPressureBar = 20; },
         [](ManualGas& r) { r.startBar = 20; },
         {Road::typed, Road::lastPlan, Road::fullForm},
         "UnreadableFill(20)"},
        {"oxygen below the field", [](Cylinder& c) { c.gas = Gas(0.04, 0.60); },
         [](ManualGas& r) { r.gas = Gas(0.04, 0.60).name(); }, all, "UnreadableO2(4)"},
        {"helium above the field", [](Cylinder& c) { c.gas = Gas(0.03, 0.97); },
         [](ManualGas& r) { r.gas = Gas(0.03, 0.97).name(); }, all, "UnreadableHe(97)"},
        {"volume below a cylinder", [](Cylinder& c) { c.volumeL = 0.3; },
         [](ManualGas& r) { r.volumeL = 0.3; }, all, "UnreadableCylinder(0.3)"},
        {"volume above a cylinder",
         {},
         [](ManualGas& r) { r.volumeL = 40; },
         {Road::typed},
         "UnreadableCylinder(40)"},
        {"switch below the field's depth",
         {},
         [](ManualGas& r) {
             // The role has to be deco for the depth to count: the next test shows the same 230 m
             // planning on a bottom row.
             r.role = std::string(ManualGas::roleDeco);
             r.switchDepth = 230;
         },
         {Road::typed},
         "UnreadableSwitch(230)"},
    };
    // Stands for the whole test, as the expected codes are written in bar, litres and metres.
    const tests::ScopedUnits metric(UnitSystem::metric);
    const auto ctx = context(UnitSystem::metric);
    for (const auto mode : {ProvMode::ocTech, ProvMode::vizu, ProvMode::ccrTech}) {
        // The planner's own proposal is the starting point, so the rows taken from it hold nothing
        // else that a field would refuse.
        const PlanInput good = proposed(mode, ctx);
        const auto goodRows = DuzeduridGasFork::fromPlan(good);
        ASSERT_FALSE(goodRows.empty());
        const ModeTree base = asked(mode);
        // Without the red figure the same road plans: only that figure stops it.
        const auto plain = Duzedurid::setManual(base, goodRows);
        ASSERT_TRUE(DuzeduridMapper::unreadableAnswers(plain).empty());
        ASSERT_FALSE(notPlanned(DuzeduridMapper::run(plain, ctx).summary));
        for (const Case& c : cases) {
            for (const Road road : c.roads) {
                SCOPED_TRACE(std::string(c.name) + " · " + roadName(road) + " · mode " +
                             std::to_string(static_cast<int>(mode)));
                // A fresh copy for each road keeps one case's figure out of the next.
                PlanInput carried = good;
                if (c.carried) {
                    c.carried(firstGas(carried));
                }
                // Starts empty, so a full form that gives no rows leaves it empty and is caught by
                // the assertion after the switch.
                std::vector<ManualGas> rows;
                switch (road) {
                case Road::typed:
                    rows = goodRows;
                    // The first row exists because goodRows was asserted not to be empty.
                    c.typed(rows.front());
                    break;
                case Road::lastPlan:
                    rows = DuzeduridGasFork::fromPlan(carried);
                    break;
                case Road::kit: {
                    // The kit is built from the spoiled cylinders and the plan's breathing mode,
                    // and its rows are then seeded onto the same base tree.
                    const EquipmentKit kit("kit", carried.settings.mode, carried.cylinders, 3, 200);
                    rows = DuzeduridGasFork::seedManual(base, {kit}, ctx.env);
                    break;
                }
                case Road::fullForm:
                    // Takes the plan as opened and the plan as edited, which differ here by the
                    // one spoiled cylinder figure.
                    rows = DuzeduridFullForm::rows(base, good, carried).value_or(rows);
                    break;
                }
                ASSERT_FALSE(rows.empty());
                // All roads meet here: whatever made the rows, they enter the same base tree by
                // the same call, so the checks below need not know the road.
                const auto tree = Duzedurid::setManual(base, rows);
                const auto run = DuzeduridMapper::run(tree, ctx);
                // Looks for the code among the warnings instead of comparing the whole list, since
                // a gas can break two limits at once: the helium case also has only 3 % oxygen,
                // less than the 4 % refused in the case before it.
                EXPECT_TRUE(holds(run.summary.warnings, c.code))
                    << ::testing::PrintToString(run.summary.warnings);
                // A refusal has to show in the result and in the summary alike, and the summary
                // must list no gas for a plan that was not built.
                EXPECT_TRUE(run.result.error);
                EXPECT_TRUE(notPlanned(run.summary));
                EXPECT_TRUE(run.summary.gas.empty());
                // Worked out from the tree alone, without the run. Comparing the whole set proves
                // that no other step is blamed for the figure.
                EXPECT_EQ(DuzeduridMapper::unreadableSteps(tree),
                          std::set<ProvNode>{ProvNode::gas});
                // The result says which figure, in the words of the catalogue.
                const auto text = PlanCodes::warning(c.code, {}, false);
                // Getting the code itself back would mean that it has no sentence. The flag false
                // asks for the English words, which the next check searches.
                EXPECT_NE(text, c.code);
                EXPECT_NE(text.find("the plan was not built"), std::string::npos) << text;
            }
        }
    }
}

// Only the check of the answers is exercised here, with no plan run. The figures sit on the limits
// or just past them: 4350 psi is about 299.9 bar and passes, while 4500 psi is about 310 bar and
// is refused, as is 700 ft, about 213 m against an accepted 200 m.
TEST(PlanFiguresAgree, ARefusedFigureIsNamedAsItsFieldShowsIt) {
    // The field's ends plan; a step past them is refused and named in the diver's units.
    struct Case {
        const char* name;
        UnitSystem units;
        // A function and not a stored value, because metricFromDisplay has to convert under the
        // units of the case, which are set only inside the loop.
        std::function<void(ManualGas&)> set;
        std::optional<std::string> code; ///< none: planned
        bool deco = false;               ///< set on the deco row, else on the bottom row
    };
    const std::vector<Case> cases{
        {"fill at 300 bar", UnitSystem::metric, [](ManualGas& r) { r.startBar = 300; }, {}},
        {"fill at 50 bar", UnitSystem::metric, [](ManualGas& r) { r.startBar = 50; }, {}},
        {"fill at 4350 psi",
         UnitSystem::imperial,
         [](ManualGas& r) { r.startBar = Units::metricFromDisplay(4350, UnitQuantity::pressure); },
         {}},
        {"fill at 4500 psi", UnitSystem::imperial,
         [](ManualGas& r) { r.startBar = Units::metricFromDisplay(4500, UnitQuantity::pressure); },
         "UnreadableFill(4500)"},
        {"switch at 200 m",
         UnitSystem::metric,
         [](ManualGas& r) {
             r.role = std::string(ManualGas::roleDeco);
             r.switchDepth = 200;
         },
         {},
         true},
        {"switch at 700 ft", UnitSystem::imperial,
         [](ManualGas& r) {
             r.role = std::string(ManualGas::roleDeco);
             r.switchDepth = Units::metricFromDisplay(700, UnitQuantity::depth);
         },
         "UnreadableSwitch(700)", true},
        {"a bottom row's hidden switch depth",
         UnitSystem::metric,
         [](ManualGas& r) {
             // The same depth is refused on a deco row in the test above. On a bottom row the
             // field is hidden, so a value left in it must not stop the plan.
             r.role = std::string(ManualGas::roleBottom);
             r.switchDepth = 230;
         },
         {}},
        {"oxygen at 5 %", UnitSystem::metric, [](ManualGas& r) { r.gas = "Tx 5/60"; }, {}},
        {"helium at 95 %", UnitSystem::metric, [](ManualGas& r) { r.gas = "Hx 5/95"; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::ScopedUnits scoped(c.units);
        // Both rows are acceptable as built, so any code that comes back belongs to the figure the
        // case sets.
        ManualGas extra = row("EAN50", 21.0, 7.0);
        extra.role = std::string(ManualGas::roleDeco);
        ManualGas bottom = row("Tx 18/45", {}, 12.0);
        bottom.role = std::string(ManualGas::roleBottom);
        // A reference, so the case edits the row itself. It must do so before setManual, because
        // the list passed there holds copies of both rows.
        auto& changed = c.deco ? extra : bottom;
        c.set(changed);
        const auto tree = Duzedurid::setManual(asked(ProvMode::ocTech), {bottom, extra});
        const auto codes = DuzeduridMapper::unreadableAnswers(tree);
        if (c.code) {
            // The whole list is compared, so a second code beside the expected one fails the case.
            EXPECT_EQ(codes, std::vector<std::string>{*c.code});
        } else {
            EXPECT_TRUE(codes.empty()) << ::testing::PrintToString(codes);
        }
    }
}

// The recreational cylinder is a single text answer and not a manual row, yet it must keep the
// same limits: 0.5 L and 30 L plan, 0,3 L and 40 L do not.
TEST(PlanFiguresAgree, TheRecreationalCylinderTakesTheCylindersARowTakes) {
    // A 40 L cylinder went through the no-stop planner as typed, was saved and read 283 cu ft.
    struct Case {
        const char* name;
        UnitSystem units;
        // Called inside the loop, once the case's units are in force.
        std::function<std::optional<std::string>()> answer;
        std::optional<std::string> code; ///< none: planned
    };
    // The code repeats the figure as the diver gave it: "0,3" keeps its comma, and 300 cu ft still
    // reads 300 after passing through recCylinderLitres.
    const std::vector<Case> cases{
        {"40 L typed", UnitSystem::metric, [] { return std::optional<std::string>("40"); },
         "UnreadableCylinder(40)"},
        {"0,3 L typed", UnitSystem::metric, [] { return std::optional<std::string>("0,3"); },
         "UnreadableCylinder(0,3)"},
        {"300 cu ft typed", UnitSystem::imperial,
         [] { return PlanCodes::recCylinderLitres("300"); }, "UnreadableCylinder(300)"},
        {"30 L", UnitSystem::metric, [] { return std::optional<std::string>("30"); }, {}},
        {"0.5 L", UnitSystem::metric, [] { return std::optional<std::string>("0.5"); }, {}},
        {"80 cu ft", UnitSystem::imperial, [] { return PlanCodes::recCylinderLitres("80"); }, {}},
        {"40 L from the full form", UnitSystem::metric,
         [] {
             // Opens the recreational plan in the full form, changes only the volume and takes the
             // answer that comes back, so a size edited there meets the same check as a typed one.
             const auto ctx = context(UnitSystem::metric);
             const auto tree = asked(ProvMode::rec);
             const auto opened = DuzeduridMapper::run(tree, ctx).input;
             auto edited = opened;
             edited.cylinders.front().volumeL = 40;
             return DuzeduridFullForm::back(tree, opened, edited).recCylinder;
         },
         "UnreadableCylinder(40)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the context and the answer, which both depend on the units.
        const tests::ScopedUnits scoped(c.units);
        const auto ctx = context(c.units);
        auto tree = asked(ProvMode::rec);
        // Replaces the 40 m for 20 min set by asked() with 18 m for 15 min, a dive that has to
        // plan with each of the accepted sizes.
        tree.answers.time = 15;
        tree.answers.depth = 18;
        tree.answers.recCylinder = c.answer();
        const auto run = DuzeduridMapper::run(tree, ctx);
        if (c.code) {
            EXPECT_EQ(run.summary.warnings, std::vector<std::string>{*c.code});
            EXPECT_TRUE(run.result.error);
            EXPECT_TRUE(notPlanned(run.summary));
            // The blame falls on rgas, the recreational gas step, and not on the gas step that
            // manual rows belong to.
            EXPECT_EQ(DuzeduridMapper::unreadableSteps(tree), std::set<ProvNode>{ProvNode::rgas});
        } else {
            EXPECT_FALSE(notPlanned(run.summary));
            EXPECT_FALSE(run.result.error);
        }
    }
}

// Codes go straight to the wording, with no plan run. A figure that is a number gets the sentence
// with the allowed range, and text that is no number gets "cannot be read".
TEST(PlanFiguresAgree, ARefusedCylinderSizeSaysWhetherItIsOutOfRangeOrUnreadable) {
    // 40 L read "cannot be read" though it was read and only out of range.
    struct Case {
        const char* name;
        const char* language;
        UnitSystem units;
        const char* code;
        const char* sentence;
    };
    // The limits follow the units and the language. 30 L reads 219 cu ft, so 0.5 L, a sixtieth of
    // it, is 3.65 and reads 4; Russian writes the limit as 0,5.
    const Case cases[] = {
        {"40 L", "en", UnitSystem::metric, "UnreadableCylinder(40)",
         "Cylinder size “40” is out of range (allowed from 0.5 to 30 L) — the plan was not built"},
        {"0,3 L in Russian", "ru", UnitSystem::metric, "UnreadableCylinder(0,3)",
         "Объём баллона «0,3» вне допустимого (от 0,5 до 30 л) — план не построен"},
        {"300 cu ft at the round fill", "en", UnitSystem::imperial, "UnreadableCylinder(300)",
         "Cylinder size “300” is out of range (allowed from 4 to 219 cu ft) — the plan was not "
         "built"},
        {"text that is no number", "en", UnitSystem::metric, "UnreadableCylinder(twelve)",
         "Cylinder size “twelve” cannot be read — the plan was not built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::ScopedLanguage language(c.language);
        const tests::ScopedUnits units(c.units);
        // isRu() is read after the case's language is set, so the flag agrees with the language of
        // the expected sentence.
        EXPECT_EQ(PlanCodes::warning(c.code, {}, PlanCodes::isRu()), c.sentence);
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_refused_fields_test_cpp
