// The gas step and the rebreather step: row checks and counter-diffusion, completeness, rows
// from plans and equipment, the reused-set depth test, rebreather answer checks and advice.
#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_advice.hpp"
#include "ostrakel/guided/duzedurid_ccr.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace ostrakel_tests::duzedurid_gas_test_cpp {

namespace {

using namespace ostrakel;

// Fresh water shared by most of these tests. Expected depths, oxygen pressures and advice are
// worked out from it, so another water type would move them; the tests that need salt water build
// their own context.
const DiveEnvironment fresh(0, WaterType::fresh);

// Builds one manual gas row of 11.1 L, one cylinder, 200 bar. With neither switch depth nor role
// the row stands for the bottom gas; a role without a depth makes the incomplete rows some tests
// need.
ManualGas row(std::string gas, std::optional<double> switchDepth = {},
              std::optional<std::string> role = {}) {
    // The values are positional: gas, switch depth, litres per cylinder, cylinder count, start
    // pressure. A new field placed before these in ManualGas would shift them without any word at
    // the call sites.
    ManualGas r{std::move(gas), switchDepth, 11.1, 1, 200.0};
    r.role = std::move(role);
    return r;
}

// Makes a context whose two oxygen limits can be set apart: first the bottom limit, then the limit
// at a deco switch. Everything else keeps the PlanSettings defaults.
DuzeduridContext context(double bottom = 1.4, double deco = 1.6) {
    PlanSettings s;
    s.bottomPpO2Max = bottom;
    s.decoSwitchPpO2 = deco;
    return DuzeduridContext(s, fresh);
}

// The rows are listed out of diving order on purpose. Results come back in the order of the rows,
// while each gas is compared with the one breathed before it in the walk.
TEST(DuzeduridGasFork, RowChecksAndCounterDiffusion) {
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 60;
    const std::vector<ManualGas> rows{row("EAN50", 21.0), row("Tx 18/45"),
                                      row("EAN50", 33.0), row("Tx 21/35", 36.0),
                                      row("Foo", 6.0),    row("EAN50", {}, "deco")};
    const auto checks = DuzeduridGasFork::checks(tree, rows, context());
    ASSERT_EQ(checks.size(), rows.size());
    // The bottom gas opens the walk, so it has no gas to be compared with.
    EXPECT_FALSE(checks[1].icdFrom);
    // Compared with the gas before it in the walk, EAN50 at 33 m, not the trimix bottom gas:
    // no helium is given up there.
    EXPECT_FALSE(checks[0].icd);
    EXPECT_EQ(checks[0].icdFrom, Gas::nitrox(50));
    // From Tx 18/45 to Tx 21/35 nitrogen rises from 0.37 to 0.44 while helium falls by 0.10. The
    // rise of 0.07 is more than a fifth of that fall, 0.02.
    ASSERT_TRUE(checks[3].icd);
    EXPECT_EQ(checks[3].icd->level, IcdRule::Level::warning);
    ASSERT_TRUE(checks[2].icd);
    EXPECT_EQ(checks[2].icd->level, IcdRule::Level::danger);
    // A name that does not parse still gets its own entry, so indexes into the result keep
    // matching the rows.
    EXPECT_FALSE(checks[4].valid());
    EXPECT_FALSE(checks[5].valid());
    // A deco row without a switch depth is reported at the depth of the dive, 60 m, and is not
    // valid there.
    EXPECT_EQ(checks[5].depth, 60);

    // Trimix 18/45 to nitrox 50 at 21 m alone: dN2 0.13 > dHe / 5, a warning.
    const auto pair =
        DuzeduridGasFork::checks(tree, {row("Tx 18/45"), row("EAN50", 21.0)}, context());
    // Nitrogen goes from 0.37 to 0.50 and helium from 0.45 to 0, a fifth of which is 0.09.
    ASSERT_TRUE(pair[1].icd);
    EXPECT_EQ(pair[1].icd->level, IcdRule::Level::warning);
    EXPECT_NEAR(pair[1].icd->dN2, 0.13, 1e-9);
    EXPECT_TRUE(pair[1].decoAfterTrimix == false);
    const auto lean =
        DuzeduridGasFork::checks(tree, {row("Tx 18/45"), row("EAN32", 21.0)}, context());
    // The same trimix followed by EAN32 raises nitrogen by 0.31, from 0.37 to 0.68, and sets the
    // flag that EAN50 at the same depth leaves unset.
    EXPECT_TRUE(lean[1].decoAfterTrimix);
}

// A row with a switch depth is judged at that depth, one without at the depth passed in. The
// bottom limit 1.4 goes in before the water and the deco limit 1.6 after it.
TEST(DuzeduridGasFork, LimitsOfASingleRow) {
    const auto atLimit = DuzeduridGasFork::check(row("O2", 6.0), 40, 1.4, fresh, 1.6);
    const double p = fresh.pressureAtDepth(6);
    // Pure oxygen has a fraction of 1, so its ppO2 is the ambient pressure at 6 m itself, not at
    // the 40 m of the dive.
    EXPECT_DOUBLE_EQ(atLimit.ppO2, p);
    EXPECT_EQ(DuzeduridGasFork::check(row("EAN32"), 40, 1.4, fresh, 1.6).limit, 1.4);
    // Exactly at limit plus the tolerance is not too high.
    const double depth = fresh.depthAtPressure(1.43 / 0.32);
    // EAN32 reaches 1.43 bar at an ambient pressure of 1.43 / 0.32, about 4.47 bar. That is 0.03
    // over the 1.4 limit, so the tolerance has to include its own end point.
    EXPECT_FALSE(DuzeduridGasFork::check(row("EAN32"), depth, 1.4, fresh, 1.6).ppO2High);
}

// No rows at all count as missing, and so does a lone stage row without a switch depth. One plain
// bottom row is enough to plan with.
TEST(DuzeduridGasFork, Completeness) {
    EXPECT_TRUE(DuzeduridGasFork::manualMissing({}));
    EXPECT_TRUE(DuzeduridGasFork::manualMissing({row("EAN50", {}, "stage")}));
    EXPECT_FALSE(DuzeduridGasFork::manualMissing({row("Air")}));
    EXPECT_FALSE(DuzeduridGasFork::rowComplete(row("EAN50", {}, "deco")));
    // An empty fill is planned at the fill its field shows: no gap. A fill of nothing is one.
    auto noFill = row("Air");
    noFill.startBar.reset();
    EXPECT_FALSE(DuzeduridGasFork::manualMissing({noFill}));
    auto empty = row("Air");
    empty.startBar = 0.0;
    EXPECT_TRUE(DuzeduridGasFork::manualMissing({empty}));
}

// Rows can come from a plan, from a stored kit, or from the depth alone when there is no kit. All
// three paths are pinned here.
TEST(DuzeduridGasFork, RowsFromAPlanAndFromEquipment) {
    auto plan = PlanInput::sampleTech();
    const auto bottom = plan.cylinders.front();
    auto deco = Cylinder(Uuid::random(), Gas::nitrox(50), GasRole::deco, 7, 200, true);
    auto other = Cylinder(Uuid::random(), Gas::oxygen, GasRole::deco, 7, 200, true);
    plan.cylinders = {bottom, deco, deco, other, deco};
    // The cylinder list was just replaced, so the first level is pointed at the bottom cylinder
    // again; an index left from the sample plan could name another one.
    plan.levels.front().cylinderIndex = 0;
    const auto rows = DuzeduridGasFork::fromPlan(plan);
    // Only neighbours that are alike share a row. The five cylinders become bottom, two EAN50,
    // oxygen, one EAN50: the last EAN50 is not added to the earlier pair because oxygen stands
    // between them.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].count, 2);
    // The cylinder was given no switch depth, so the row gets one from its gas. EAN50 reaches 1.6
    // bar at 3.2 bar ambient, slightly deeper than 21 m.
    EXPECT_EQ(rows[1].switchDepth, 21);
    EXPECT_EQ(rows[3].count, 1);

    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 30;
    // Without equipment the depth picks the first gas. The step from nitrox to trimix lies just
    // past 30 m: 30 itself still gives EAN32, 30.1 gives Tx21/35.
    EXPECT_EQ(DuzeduridGasFork::seedManual(tree, {}, fresh)[0].gas, "EAN32");
    tree.answers.depth = 30.1;
    EXPECT_EQ(DuzeduridGasFork::seedManual(tree, {}, fresh)[0].gas, "Tx21/35");
    const EquipmentKit kit("kit", BreathingMode::oc, {bottom, deco, deco}, 3, 200);
    const auto seeded = DuzeduridGasFork::seedManual(tree, {kit}, fresh);
    // The kit's two EAN50 cylinders are alike and adjacent, so three cylinders make two rows.
    EXPECT_EQ(seeded.size(), 2u);
    // Here repeats are dropped, not counted. Two equal kits hold six entries between them but only
    // two different cylinders.
    EXPECT_EQ(DuzeduridGasFork::gearCylinders(tree, {kit, kit}).size(), 2u);
}

// A plan may hold a set as one cylinder with the summed volume, while a row holds a count and the
// litres of each. sizeRow splits the sum only when it matches a set of standard sizes.
TEST(DuzeduridGasFork, ACylinderNoRowTakesReadsAsTheSetItIs) {
    struct Case {
        const char* name;
        double litres;
        std::int64_t count;
        double eachL;
    } const cases[] = {
        {"a row's size stays one cylinder", 24, 1, 24},
        {"three of 11.1 L", 33.3, 3, 11.1},
        {"four of 12 L", 48, 4, 12},
        {"no set of standard sizes stays as it is, for its field to refuse", 40, 1, 40},
        {"more cylinders than a set has", 66.6, 1, 66.6},
    };
    // 24 L could also be read as two of 12 L but stays one cylinder, so a size that is valid alone
    // is not split. 66.6 L is six times 11.1 L, yet stays whole because a set does not have that
    // many.
    for (const Case& c : cases) {
        ManualGas row{"Tx18/45"};
        DuzeduridGasFork::sizeRow(row, Cylinder(Uuid::random(), Gas::trimix(18, 45),
                                                GasRole::bottom, c.litres, 200, true));
        EXPECT_EQ(row.count, c.count) << c.name;
        EXPECT_NEAR(row.volumeL.value_or(0), c.eachL, 1e-9) << c.name;
    }
    // Adjacent alike sets share a row with all their cylinders.
    auto plan = PlanInput::sampleTech();
    const auto set =
        Cylinder(Uuid::random(), Gas::trimix(18, 45), GasRole::bottom, 33.3, 200, true);
    plan.cylinders = {set, set};
    plan.levels.front().cylinderIndex = 0;
    const auto rows = DuzeduridGasFork::fromPlan(plan);
    ASSERT_EQ(rows.size(), 1u);
    // Each 33.3 L set is first split into three of 11.1 L, then the two alike sets are merged,
    // giving 3 + 3 = 6. The limit on one set does not apply to this sum.
    EXPECT_EQ(rows[0].count, 6);
    EXPECT_NEAR(rows[0].volumeL.value_or(0), 11.1, 1e-9);
}

// The size of the difference alone does not decide. Four metres from 40 to 44 are accepted, two
// metres from 29 to 31 are not, because they cross 30 m, where the seeded gas changes too. From 46
// to 57 the gap of 11 m is too large.
TEST(DuzeduridGasFork, ReusedSetDepthTest) {
    EXPECT_FALSE(DuzeduridGasFork::setMismatch(40, 44));
    EXPECT_TRUE(DuzeduridGasFork::setMismatch(29, 31));
    EXPECT_TRUE(DuzeduridGasFork::setMismatch(46, 57));
}

// These checks return codes, not sentences, so they hold in every language. An empty optional
// means that there is nothing to report.
TEST(DuzeduridCcr, AnswerChecks) {
    const auto answers = Duzedurid::defaultAnswers(ProvMode::ccrTech);
    // The codes are compared as an ordered list, so a reordering fails as well as a missing entry.
    // The second mode asks for the same answers without the two setpoint switch depths.
    EXPECT_EQ(DuzeduridCcr::missing(answers, ProvMode::ccrTech),
              (std::vector<std::string>{"Diluent", "SpDescent", "SpAscent", "DilVolume", "O2Volume",
                                        "O2Bar"}));
    EXPECT_EQ(DuzeduridCcr::missing(answers, ProvMode::vizu),
              (std::vector<std::string>{"Diluent", "DilVolume", "O2Volume", "O2Bar"}));
    // The low setpoint is checked against its range, then the high one, then the pair. An absent
    // setpoint is not an error in itself, but the one that is present is still checked.
    EXPECT_EQ(DuzeduridCcr::setpointError(0.3, 1.3), "SpLowRange");
    EXPECT_EQ(DuzeduridCcr::setpointError(0.7, 1.7), "SpHighRange");
    // Equal setpoints are allowed. Only a high setpoint below the low one is refused, and that is
    // reported on the high field, as with 0.9 and 0.8.
    EXPECT_FALSE(DuzeduridCcr::setpointError(1.0, 1.0));
    EXPECT_EQ(DuzeduridCcr::setpointError(std::nullopt, 1.8), "SpHighRange");
    EXPECT_FALSE(DuzeduridCcr::setpointError(0.9, std::nullopt));
    EXPECT_EQ(DuzeduridCcr::setpointError(0.9, 0.8).value_or("none"), "SpHighRange");
    EXPECT_FALSE(DuzeduridCcr::switchDepthError(12, 6));
    // Switch depths are stricter than setpoints: equal depths are refused, since they leave no
    // distance between the two switches.
    EXPECT_EQ(DuzeduridCcr::switchDepthError(12, 12), "SpDepthOrder");
    // A third is the largest share, and it is included. 0.34 is just past it, and no answer at all
    // is not valid either.
    EXPECT_TRUE(DuzeduridCcr::turnShareValid(1.0 / 3.0));
    EXPECT_FALSE(DuzeduridCcr::turnShareValid(0.34));
    EXPECT_FALSE(DuzeduridCcr::turnShareValid(std::nullopt));
    // The upper end of the range follows the dive depth but is held between 1 and 200, so it stays
    // usable for a very shallow or a far too large depth.
    EXPECT_EQ(DuzeduridCcr::switchRange(0.5).hi, 1);
    EXPECT_EQ(DuzeduridCcr::switchRange(250).hi, 200);
    auto a = answers;
    a.spAscentDepth = 3;
    EXPECT_EQ(DuzeduridCcr::switchNote(a), "SpAscentBelowLastStop");
    a.spAscentDepth = 6;
    EXPECT_FALSE(DuzeduridCcr::switchNote(a));
}

TEST(DuzeduridCcr, PresetsAreRoundFiguresOfTheDiversUnits) {
    using Q = UnitQuantity;
    // Formats the stored metric values as imperial numbers without a unit, which tests what the
    // diver reads and not the value in memory.
    const auto shown = [](const std::vector<double>& stored, Q quantity) {
        std::vector<std::string> out;
        for (const double value : stored) {
            out.push_back(Units::number(value, quantity, {}, UnitSystem::imperial));
        }
        return out;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(shown(DuzeduridCcr::descentChipsIn(UnitSystem::imperial), Q::depth),
              (Texts{"30", "40", "50"}));
    EXPECT_EQ(shown(DuzeduridCcr::ascentChipsIn(UnitSystem::imperial), Q::depth),
              (Texts{"10", "20", "30"}));
    // The thousands separator is a narrow no-break space; an ordinary space in the expected text
    // would not match.
    EXPECT_EQ(shown(DuzeduridCcr::o2BarChipsIn(UnitSystem::imperial), Q::pressure),
              (Texts{"3\u202F000", "3\u202F500"}));
    // The metric list has its own round figures and is not a conversion of the other: 30, 40 and
    // 50 ft are 9.144, 12.192 and 15.24 m, not 10, 12 and 15.
    EXPECT_EQ(DuzeduridCcr::descentChipsIn(UnitSystem::metric), (std::vector<double>{10, 12, 15}));
    EXPECT_EQ(DuzeduridCcr::o2BarChipsIn(UnitSystem::metric), (std::vector<double>{200, 232}));
    // Stored as the planner uses them: the metric value of the round imperial figure.
    EXPECT_NEAR(DuzeduridCcr::descentChipsIn(UnitSystem::imperial)[1], 12.192, 1e-9);
    EXPECT_NEAR(DuzeduridCcr::o2BarChipsIn(UnitSystem::imperial)[0], 3000 / Units::psiPerBar, 1e-9);
}

// A diluent whose own ppO2 is above the setpoint cannot be brought down to it by adding oxygen, so
// such a setpoint is reported.
TEST(DuzeduridCcr, DiluentAboveTheSetpoints) {
    TreeAnswers a(40, 20);
    a.diluent = "Air";
    a.setpointHigh = 1.0;
    // Air at 40 m gives 0.21 times about 4.94 bar, 1.04, over the setpoint of 1.0. The code
    // carries the ppO2, the depth and the setpoint, in that order.
    EXPECT_EQ(DuzeduridCcr::setpointChecks(a, fresh),
              (std::vector<std::string>{"DilAboveHighSp(1.04,40,1)"}));
    a.setpointLow = 0.2;
    // A low setpoint of 0.2 adds nothing yet: without a descent switch depth there is no depth at
    // which to compare it.
    EXPECT_EQ(DuzeduridCcr::setpointChecks(a, fresh).size(), 1u);
    a.spDescentDepth = 12;
    // With the switch at 12 m air gives about 0.46 bar there, above 0.2. The finding for the low
    // setpoint comes before the one for the high setpoint.
    EXPECT_EQ(DuzeduridCcr::setpointChecks(a, fresh)[0].substr(0, 14), "DilAboveLowSp(");

    const auto hypoxic = DuzeduridCcr::diluent("Tx 10/70", 60, fresh, std::nullopt);
    EXPECT_TRUE(hypoxic.hypoxic());
    // Being hypoxic is kept apart from the warning, so a lean diluent meant for a deep dive can be
    // marked without being warned about.
    EXPECT_FALSE(hypoxic.warn());
    EXPECT_TRUE(DuzeduridCcr::diluent("Air", 40, fresh, std::nullopt).endHigh());
    const auto none = DuzeduridCcr::diluent(std::nullopt, 30, fresh, std::nullopt);
    EXPECT_EQ(none.problem, "Empty");
    // The last argument stands in for an absent answer: with air as the fallback the same empty
    // diluent becomes valid.
    EXPECT_TRUE(DuzeduridCcr::diluent(std::nullopt, 30, fresh, Gas::air).valid());
}

// Plans the input for real and then replaces the gas usage, so a test decides how many litres the
// advice sees. Entry i of rows lists the cylinder indexes that manual row i became.
DuzeduridRun fakeRun(PlanInput input, std::vector<GasUsage> usage,
                     std::vector<std::vector<std::int64_t>> rows) {
    // The plan has to be made before input is moved into the run below; after the move its content
    // must not be relied on.
    auto result = Planning::plan(input);
    result.gasUsage = std::move(usage);
    return DuzeduridRun{std::move(input),        std::move(result), {}, {}, {},
                        PlanSummary{1, 1, 1, 1}, std::move(rows)};
}

TEST(DuzeduridAdvice, RowAdvice) {
    auto tree = Duzedurid::setManual(Duzedurid::newTree(ProvMode::ocTech),
                                     {row("EAN50", 24.0), row("EAN36")});
    // Advice is about rows the diver typed, so the tree has to stand on the manual branch. Filling
    // the rows does not take the place of that choice.
    tree.answers.branch = GasBranch::manual;
    tree.answers.depth = 40;
    auto input = PlanInput::sampleTech();
    input.env = fresh;
    // The usage is empty, which rules out advice on volume and leaves only what follows from gas
    // and depth.
    const auto run = fakeRun(input, {}, {{1}, {0}});
    const auto all = DuzeduridAdvice::all(tree, run, context(1.4, 1.6));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, "SwitchDepth");
    // EAN50 at 24 m is near 1.68 bar, over the 1.6 limit for a switch. The advice moves it up to
    // 21 m, where it is under the limit.
    EXPECT_EQ(all[0].to, 21);
    EXPECT_EQ(all[1].kind, "BottomMix");
    // At 40 m the ambient pressure is about 4.94 bar. 1.4 / 4.94 is 0.283, rounded down to 28 %,
    // because rounding up would pass the limit again.
    EXPECT_EQ(all[1].to, 28);
    EXPECT_EQ(all[1].toGas, "EAN28");
    EXPECT_EQ(DuzeduridAdvice::node(all[1]), ProvNode::gas);

    auto calc = tree;
    calc.answers.branch = GasBranch::calc;
    // The same run gives no advice on the calculated branch, so the branch alone switches it off.
    EXPECT_TRUE(DuzeduridAdvice::all(calc, run, context()).empty());

    const auto kept = DuzeduridAdvice::keep(DuzeduridAdvice::keep(tree, all[0]), all[0]);
    // Keeping the same advice twice stores its id once.
    EXPECT_EQ(kept.answers.keptAdvice, std::vector<std::string>{all[0].id()});
    EXPECT_TRUE(DuzeduridAdvice::isKept(kept, all[0]));
    const auto applied = DuzeduridAdvice::applyTo(kept.answers, all[0]);
    // Applying the advice also takes it off the kept list, and writes the new depth into the
    // remembered manual rows. The branch memory is what holds them, not the plan.
    EXPECT_TRUE(applied.keptAdvice.empty());
    EXPECT_EQ(applied.memory(GasBranch::manual).manual->at(0).switchDepth, 21);
}

TEST(DuzeduridAdvice, VolumeAdviceUsesTheCylindersTheRowsBecame) {
    auto twin = row("Air");
    twin.volumeL = 12;
    twin.count = 2;
    auto tree =
        Duzedurid::setManual(Duzedurid::newTree(ProvMode::vizu), {row("EAN50", 21.0), twin});
    tree.answers.branch = GasBranch::manual;
    auto input = PlanInput::sampleTech();
    input.settings.reserveBar = 50;
    // The plan puts air first, the manual list puts it second. The crossed map {{1}, {0}} links
    // the two orders, and mixing them up would resize the wrong row.
    input.cylinders = {Cylinder(Uuid::random(), Gas::air, GasRole::bottom, 24, 200, true),
                       Cylinder(Uuid::random(), Gas::nitrox(50), GasRole::deco, 11.1, 200, true)};
    // The twin rule made one 24 L cylinder of the two 12 L rows: 4500 L over 150 bar needs
    // 30 L, that is 15 L per row volume.
    const auto run = fakeRun(
        input, {{0, "Air", 4500, 187, 13, false}, {1, "EAN50", 100, 9, 191, true}}, {{1}, {0}});
    const auto all = DuzeduridAdvice::all(tree, run, context());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].kind, "Volume");
    // This is the index of the manual row, not of cylinder 0 that ran short. The EAN50 row needs
    // only 100 L and gets no advice.
    EXPECT_EQ(all[0].row, 1);
    EXPECT_EQ(all[0].from, 12);
    EXPECT_EQ(all[0].to, 15);
    const auto tooBig = fakeRun(input, {{0, "Air", 90000, 187, 13, false}}, {{1}, {0}});
    // 90000 L over 150 bar would be 600 L, or 300 L per cylinder. When no usable size can help,
    // nothing is proposed.
    EXPECT_TRUE(DuzeduridAdvice::all(tree, tooBig, context()).empty());
}

TEST(DuzeduridAdvice, RebreatherAdviceRaisesOnly) {
    auto tree = Duzedurid::setManual(Duzedurid::newTree(ProvMode::ccrTech), {});
    tree.answers.diluent = "Air";
    auto input = PlanInput::sampleCCR();
    input.env = fresh;
    // Works back from the wanted ppO2 to the depth, so the test hits 1.35 bar for air without a
    // depth typed by hand.
    const double depthFor135 = fresh.depthAtPressure(1.35 / 0.21);
    tree.answers.depth = depthFor135;
    tree.answers.setpointHigh = 1.3;
    tree.answers.o2VolumeL = 2;
    tree.answers.o2Bar = 200;
    input.settings.reserveBar = 50;
    const auto run = fakeRun(input, {{-1, "O2", 500, 250, -50, false}}, {});
    const auto all = DuzeduridAdvice::all(tree, run, context());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, "SpHigh");
    EXPECT_EQ(all[0].from, 1.3);
    // The setpoint has to be above the diluent's 1.35 bar, so it goes up to the next tenth, 1.4.
    EXPECT_EQ(all[0].to, 1.4);
    EXPECT_EQ(DuzeduridAdvice::node(all[0]), ProvNode::dil);
    EXPECT_EQ(all[1].kind, "O2Cylinder");
    // 500 L over 200 - 50 = 150 bar needs 3.33 L, more than the 2 L answered. The advice names a
    // larger cylinder size and not the bare quotient.
    EXPECT_EQ(all[1].to, 5.7);

    // 1.65 bar would need 1.7, above 1.6: nothing.
    tree.answers.depth = fresh.depthAtPressure(1.65 / 0.21);
    // The empty usage keeps oxygen cylinder advice out, so a count of zero speaks for the setpoint
    // alone.
    EXPECT_EQ(DuzeduridAdvice::all(tree, fakeRun(input, {}, {}), context()).size(), 0u);
    // 1.304 bar is "1.30" in its code; read exactly it still asks for a raise to 1.4, never
    // for the setpoint it already has.
    tree.answers.depth = fresh.depthAtPressure(1.304 / 0.21);
    const auto raise = DuzeduridAdvice::all(tree, fakeRun(input, {}, {}), context());
    ASSERT_EQ(raise.size(), 1u);
    EXPECT_EQ(raise[0].to, 1.4);
}

} // namespace

namespace {

TEST(DuzeduridGasFork, CaveSetIsSizedForTheRouteSwum) {
    // With a route the swim sets the bottom time: the typed time must not resize the set the
    // plan breathes, nor make the card differ from the plan it proposes.
    const auto cave = [](double minutes) {
        auto tree = Duzedurid::setRoute(Duzedurid::newTree(ProvMode::vizu), 0.0, 1000.0);
        tree.answers.depth = 20;
        tree.answers.time = minutes;
        tree.answers.gasRule = TurnRule::thirds;
        tree.answers.branch = GasBranch::calc;
        return tree;
    };
    // Reduces a plan to what a card can show: gas, litres, role and start pressure of the enabled
    // cylinders. Their ids stay out, so two plans can be compared by content.
    const auto cylinders = [](const PlanInput& input) {
        std::vector<std::tuple<std::string, double, GasRole, double>> out;
        for (const auto& c : input.cylinders) {
            if (c.enabled) {
                out.emplace_back(c.gas.name(), c.volumeL, c.role, c.startPressureBar);
            }
        }
        return out;
    };
    const auto at50 = DuzeduridMapper::input(cave(50), context());
    // The times lie on both sides of the 50 minutes of the reference plan, so a set that followed
    // the typed time would differ whether it grew or shrank.
    for (const double minutes : {40.0, 10.0, 120.0}) {
        SCOPED_TRACE(minutes);
        const auto tree = cave(minutes);
        const auto mapped = DuzeduridMapper::input(tree, context());
        EXPECT_EQ(cylinders(mapped), cylinders(at50));
        EXPECT_EQ(PlanFormatter::bottomTimeMinutes(mapped), PlanFormatter::bottomTimeMinutes(at50));
        const auto cards = DuzeduridGasFork::calcCards(tree, context());
        const auto optimal = std::find_if(cards.begin(), cards.end(), [](const CalcCard& c) {
            return c.pick == CalcPick::optimal;
        });
        ASSERT_NE(optimal, cards.end());
        std::vector<std::tuple<std::string, double, GasRole, double>> shown;
        for (const auto& c : optimal->cylinders) {
            shown.emplace_back(c.gas, c.volumeL, c.role, c.startBar);
        }
        // Order counts as well as content: the card has to list its cylinders as the mapped plan
        // holds them, with exactly the same figures.
        EXPECT_EQ(shown, cylinders(mapped));
    }
}

// The reserve card promises a bigger set. When its bottom gas is already the largest on offer,
// only other cylinders can grow, and the card must say so.
TEST(DuzeduridGasFork, TheBiggerSetSaysWhenItsBottomGasCannotGrow) {
    // Adds up the bottom role only, since a larger deco cylinder must not pass for more bottom
    // gas.
    const auto bottomL = [](const CalcCard& card) {
        double litres = 0;
        for (const auto& c : card.cylinders) {
            litres += c.role == GasRole::bottom ? c.volumeL : 0;
        }
        return litres;
    };
    struct Case {
        const char* name;
        double depthM, timeMin;
        bool largest; ///< the balanced set is already the largest bottom set offered
    };
    const Case cases[] = {{"shallow, room to grow", 40, 20, false},
                          {"deep, the largest set", 60, 25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tree = Duzedurid::newTree(ProvMode::ocTech);
        tree.answers.depth = c.depthM;
        tree.answers.time = c.timeMin;
        tree.answers.branch = GasBranch::calc;
        const auto cards = DuzeduridGasFork::calcCards(tree, context());
        const auto of = [&](CalcPick pick) {
            return std::find_if(cards.begin(), cards.end(),
                                [pick](const CalcCard& k) { return k.pick == pick; });
        };
        const auto optimal = of(CalcPick::optimal);
        const auto reserve = of(CalcPick::reserve);
        ASSERT_NE(optimal, cards.end());
        ASSERT_NE(reserve, cards.end());
        // The card says it exactly when its bottom gas is no more than the balanced set's.
        const bool same = bottomL(*reserve) <= bottomL(*optimal) + 0.05;
        EXPECT_EQ(same, c.largest);
        EXPECT_EQ(reserve->noLargerBottom, same);
        EXPECT_EQ(DuzeduridGasFork::cardNote(*reserve).has_value(), same);
        EXPECT_FALSE(DuzeduridGasFork::cardNote(*optimal));
    }
}

TEST(DuzeduridGasFork, CalculatedCardsAndTheirGroups) {
    // This mode has no calculated sets, so an empty list is the expected answer and not a failure.
    EXPECT_TRUE(DuzeduridGasFork::calcCards(Duzedurid::newTree(ProvMode::rec), context()).empty());
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 40;
    tree.answers.time = 20;
    // The tree stands on the manual branch: the cards still show the calculated sets.
    tree = Duzedurid::setManual(tree, {row("Air")});
    tree.answers.branch = GasBranch::manual;
    const auto cards = DuzeduridGasFork::calcCards(tree, context());
    ASSERT_FALSE(cards.empty());
    // The smallest set is the optimal one, so its card is never shown beside it.
    EXPECT_EQ(cards[0].pick, CalcPick::optimal);
    for (const auto& card : cards) {
        EXPECT_NE(card.pick, CalcPick::min);
        EXPECT_FALSE(card.cylinders.empty());
        // The lowest end pressure exists only when the summary holds gas lines to take it from.
        EXPECT_EQ(card.minEndBar().has_value(), !card.summary.gas.empty());
    }
    const CardCylinder a{"EAN50", 7, GasRole::deco, 200};
    const CardCylinder b{"O2", 7, GasRole::deco, 200};
    // Alike cylinders are counted together even when apart, in the order they first appear. Rows
    // made from a plan differ here: they merge neighbours only.
    EXPECT_EQ(DuzeduridGasFork::grouped({a, b, a}),
              (std::vector<std::pair<std::int64_t, CardCylinder>>{{2, a}, {1, b}}));
    CalcCard shortCard{CalcPick::reserve, {}, PlanSummary{1, 1, 1, 1}};
    shortCard.summary.warnings = {"X(Reserve(1))"};
    // The word Reserve inside the arguments of another code does not count; the code itself has to
    // be the one that matches.
    EXPECT_FALSE(shortCard.reserveShort());
    shortCard.summary.warnings = {"BailoutReserve(duzedurid-c1,20)"};
    EXPECT_TRUE(shortCard.reserveShort());
    // The card is judged by the rule that judges its plan: a donor short of gas fails it too.
    for (const auto& [code, fails] : std::vector<std::pair<std::string, bool>>{
             {"PlanDanger(Out of gas: the donor runs short by 41 bar before the exit)", true},
             {"Error(broken)", true},
             {"PlanWarning(tight)", false},
             {"NoVizuCert", false}}) {
        shortCard.summary.warnings = {code};
        EXPECT_EQ(shortCard.reserveShort(), fails) << code;
    }
    // The hand-made summary has no gas lines, so there is no end pressure to show.
    EXPECT_FALSE(shortCard.minEndBar());
}

// Recommending is strict: a card has to pass, and if none does there is no recommendation. The
// fixed titles below are English, which is why the language is pinned first.
TEST(DuzeduridGasFork, OnlyACardThatPassesItsPlanIsRecommendedOrCalledWithReserve) {
    tests::ScopedLanguage en("en");
    const auto card = [](CalcPick pick, double cns, std::vector<std::string> warnings) {
        CalcCard c{pick, {}, PlanSummary{90, 60, cns, 100}};
        c.summary.warnings = std::move(warnings);
        return c;
    };
    const auto good = [&](CalcPick pick) { return card(pick, 80, {}); };
    const auto lowReserve = [&](CalcPick pick) {
        return card(pick, 80, {"Reserve(duzedurid-c1,48)"});
    };
    const auto highCns = [&](CalcPick pick) { return card(pick, 100.5, {}); };
    // Exactly 100 % CNS still passes; 100.5 in the helper above does not.
    EXPECT_TRUE(card(CalcPick::optimal, 100, {}).passes());
    struct Case {
        const char* name;
        std::vector<CalcCard> cards;
        std::optional<CalcPick> recommended;
        bool noneText;
    };
    const std::vector<Case> cases{
        {"both pass", {good(CalcPick::optimal), good(CalcPick::reserve)}, CalcPick::optimal, false},
        {"optimal short of reserve",
         {lowReserve(CalcPick::optimal), good(CalcPick::reserve)},
         CalcPick::reserve,
         false},
        {"optimal over CNS", {highCns(CalcPick::optimal)}, std::nullopt, true},
        {"both short of reserve",
         {lowReserve(CalcPick::optimal), lowReserve(CalcPick::reserve)},
         std::nullopt,
         true},
        {"no cards", {}, std::nullopt, false},
    };
    // The explaining text needs cards that all fail. With no cards there is neither a
    // recommendation nor a text, since nothing was judged.
    for (const auto& c : cases) {
        EXPECT_EQ(DuzeduridGasFork::recommendedPick(c.cards), c.recommended) << c.name;
        EXPECT_EQ(DuzeduridGasFork::noCardPassesText(c.cards).has_value(), c.noneText) << c.name;
    }
    // The title promises a reserve only for a card that passes. Too much CNS takes it away as
    // well, not just too little gas.
    EXPECT_EQ(DuzeduridGasFork::cardTitle(good(CalcPick::reserve)), "With reserve");
    EXPECT_NE(DuzeduridGasFork::cardTitle(lowReserve(CalcPick::reserve)), "With reserve");
    EXPECT_NE(DuzeduridGasFork::cardTitle(highCns(CalcPick::reserve)), "With reserve");

    // 60 m for 40 min: more bottom gas than the largest offered set holds, so no card passes.
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 60;
    tree.answers.time = 40;
    const auto cards = DuzeduridGasFork::calcCards(tree, context());
    ASSERT_FALSE(cards.empty());
    for (const auto& c : cards) {
        EXPECT_FALSE(c.passes()) << static_cast<int>(c.pick);
        EXPECT_NE(DuzeduridGasFork::cardTitle(c), "With reserve");
    }
    EXPECT_FALSE(DuzeduridGasFork::recommendedPick(cards));
    EXPECT_TRUE(DuzeduridGasFork::noCardPassesText(cards));
}

TEST(DuzeduridGasFork, AFailingProposalIsNeitherTitledNorPreselectedAsOptimal) {
    // A rebreather plan whose every set broke the check still showed its first card as
    // "Optimal", chosen by default, beside a heading saying no set passes.
    const auto card = [](CalcPick pick, double cns, double left, std::vector<std::string> codes) {
        CalcCard c{pick, {}, PlanSummary{90, 60, cns, 100}};
        c.summary.warnings = std::move(codes);
        c.summary.gas = {PlanCylinderGas{"duzedurid-c0", 1000, 120}};
        c.summary.bailout = BailoutSummary{80, 40, {PlanCylinderGas{"duzedurid-c1", 500, left}}};
        return c;
    };
    const std::string cnsOver = "PlanDanger(CNS over 100 %)";
    const std::string gasShort = "BailoutReserve(duzedurid-c1,20)";
    using P = CalcPick;
    struct Case {
        const char* name;
        std::vector<CalcCard> cards;
        std::optional<CalcPick> preselected;
    };
    // A passing card wins, with optimal before min. If all fail, the kind of failure counts before
    // the gas left: min with 30 bar but only CNS over beats optimal with 60 bar that is short of
    // gas. Within one kind more gas left wins, 93 over 57.
    const Case cases[] = {
        {"optimal passes", {card(P::min, 80, 40, {}), card(P::optimal, 80, 60, {})}, P::optimal},
        {"only the reserve set passes",
         {card(P::optimal, 80, 20, {gasShort}), card(P::reserve, 80, 90, {})},
         P::reserve},
        {"every set over CNS: the most bailout gas left",
         {card(P::optimal, 107, 57, {cnsOver}), card(P::reserve, 107, 93, {cnsOver})},
         P::reserve},
        {"short of gas is the worse failure",
         {card(P::min, 107, 30, {cnsOver}), card(P::optimal, 80, 60, {gasShort})},
         P::min},
        {"the same gas left: the least CNS",
         {card(P::optimal, 110, 60, {cnsOver}), card(P::reserve, 104, 60.2, {cnsOver})},
         P::reserve},
        {"no cards", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DuzeduridGasFork::preselectedPick(c.cards), c.preselected) << c.name;
    }
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        const std::string optimal = PT::pick(P::optimal);
        EXPECT_EQ(DuzeduridGasFork::cardTitle(card(P::optimal, 80, 60, {})), optimal);
        for (const auto& failing :
             {card(P::optimal, 107, 60, {cnsOver}), card(P::optimal, 80, 20, {gasShort})}) {
            const std::string title = DuzeduridGasFork::cardTitle(failing);
            EXPECT_EQ(title, I18n::text(TextId{28420})) << language;
            // Equality with the neutral title is not enough: the word for optimal must not appear
            // within it either, in each language.
            EXPECT_EQ(title.find(optimal), std::string::npos) << language << ": " << title;
        }
    }

    // 60 m for 25 min on the loop: the cards the step shows, judged as their plans are.
    const tests::ScopedLanguage en("en");
    auto tree = Duzedurid::newTree(ProvMode::ccrTech);
    tree.answers.depth = 60;
    tree.answers.time = 25;
    tree.answers.diluent = "Tx 18/45";
    const auto cards = DuzeduridGasFork::calcCards(tree, context());
    ASSERT_FALSE(cards.empty());
    for (const auto& c : cards) {
        if (!c.passes()) {
            EXPECT_NE(DuzeduridGasFork::cardTitle(c), PT::pick(P::optimal))
                << static_cast<int>(c.pick);
        }
    }
    const auto pick = DuzeduridGasFork::preselectedPick(cards);
    // Unlike the recommendation, the preselection always names a card when there are any, because
    // the step needs one chosen.
    ASSERT_TRUE(pick);
    const auto chosen = std::find_if(cards.begin(), cards.end(),
                                     [&](const CalcCard& c) { return c.pick == *pick; });
    ASSERT_NE(chosen, cards.end());
    const bool anyPasses =
        std::any_of(cards.begin(), cards.end(), [](const CalcCard& c) { return c.passes(); });
    // A failing card may be preselected only when all of them fail.
    EXPECT_EQ(chosen->passes(), anyPasses);
}

TEST(DuzeduridGasFork, FillingTheManualRowsFromAPlan) {
    const auto tree = Duzedurid::newTree(ProvMode::ocTech);
    const auto filled = Duzedurid::fillFromPlan(tree, PlanInput::sampleTech());
    const auto memory = filled.answers.memory(GasBranch::manual);
    EXPECT_TRUE(memory.seen);
    ASSERT_TRUE(memory.manual);
    EXPECT_FALSE(memory.manual->empty());
    // Filling the rows marks the manual branch as seen but does not choose it; the branch answer
    // stays open.
    EXPECT_FALSE(filled.answers.branch);
    EXPECT_EQ(DuzeduridGasFork::defaultSwitch(Gas::nitrox(50), fresh, 1.6), 21);
    // A mix without oxygen never reaches the limit, and dividing by its fraction would give no
    // finite depth. The result is 0.
    EXPECT_EQ(DuzeduridGasFork::defaultSwitch(Gas(0, 1), fresh, 1.6), 0);
}

TEST(DuzeduridGasFork, AMixHypoxicNearTheSurfaceIsNamedWithWhatMendsIt) {
    // 62 m for 23 min proposes Tx17/55 with no gas to breathe near the surface: every card
    // failed with "each one breaks the reserve or goes over CNS 100 %. Shorten the dive",
    // advice that mends nothing, and in imperial with another reason than in metric.
    const DuzeduridContext salt(PlanSettings{}, DiveEnvironment(0, WaterType::salt));
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedUnits units(system);
            SCOPED_TRACE(testing::Message()
                         << language << ", "
                         << (system == UnitSystem::metric ? "metric" : "imperial"));
            auto tree = Duzedurid::newTree(ProvMode::ocTech);
            tree.answers.depth = 62;
            tree.answers.time = 23;
            tree.answers.branch = GasBranch::calc;
            const auto cards = DuzeduridGasFork::calcCards(tree, salt);
            ASSERT_FALSE(cards.empty());
            const std::string mix = cards.front().cylinders.front().gas;
            // Guards the premise of the test: if the proposal changed to a mix with at least 18 %
            // oxygen, the text compared below would not apply.
            ASSERT_LT(Gas::parse(mix)->fO2, 0.18);
            std::string hypoxic = I18n::text(TextId{318}, mix);
            // The reason is placed inside a longer sentence, so its own closing dots are removed
            // before the expected text is built.
            while (!hypoxic.empty() && hypoxic.back() == '.') {
                hypoxic.pop_back();
            }
            EXPECT_EQ(DuzeduridGasFork::noCardPassesText(cards),
                      I18n::text(TextId{29200}, hypoxic));
        }
    }
    // Cards short of their reserve alone keep the sentence that says so.
    const tests::ScopedLanguage en("en");
    CalcCard reserveOnly{CalcPick::optimal, {}, PlanSummary{1, 1, 1, 1}};
    // Only a reserve code is present and no hypoxic mix, so the general text has to be chosen.
    reserveOnly.summary.warnings = {"Reserve(duzedurid-c0,46,200,154)"};
    EXPECT_EQ(DuzeduridGasFork::noCardPassesText({reserveOnly}), I18n::text(TextId{24251}));
}

} // namespace

} // namespace ostrakel_tests::duzedurid_gas_test_cpp

namespace ostrakel_tests::duzedurid_gas_test_cpp {

namespace {

// Asks the advisor directly and compares its answer with the cards, so that sizing, mix and the
// final plan cannot drift apart.
TEST(DuzeduridGasFork, TheBottomSetIsSizedForTheDensitySafeMixItCarries) {
    // The bottom mix takes helium until it passes the density check, which lengthens the deco:
    // the set is sized for that mix, and when even the largest set cannot hold it above the
    // reserve every card says so.
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    const DuzeduridContext salt(PlanSettings{}, DiveEnvironment(0, WaterType::salt));
    const auto& offered = ProposalCylinders::of();
    struct Case {
        double depth;
        double time;
        bool aSetKeepsItsReserve;
    };
    // One dive on each side of the limit: the first needs more than the largest set can give, the
    // second fits with its reserve.
    const Case cases[] = {{62, 23, false}, {60, 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " m, " << c.time << " min");
        auto tree = Duzedurid::newTree(ProvMode::ocTech);
        tree.answers.depth = c.depth;
        tree.answers.time = c.time;
        tree.answers.branch = GasBranch::calc;
        const auto cards = DuzeduridGasFork::calcCards(tree, salt);
        ASSERT_FALSE(cards.empty());

        auto blank = DuzeduridMapper::proposalBase(tree, salt);
        // The advisor has to size from nothing; cylinders left in the base plan could take part in
        // its answer.
        blank.cylinders.clear();
        const auto advice = BailoutAdvisor::adviseResult(blank, salt.caps, std::nullopt);
        ASSERT_TRUE(advice.advice);
        const Gas mix = advice.advice->diluent.gas;
        const double pressure = salt.env.pressureAtDepth(c.depth);
        // The density is compared as it is shown, rounded, so a figure displayed as equal to the
        // recommended limit passes.
        EXPECT_LE(GasSelection::shownDensity(GasSelection::density(mix, pressure)),
                  GasSelection::densityRecommended);

        const auto optimal = std::find_if(cards.begin(), cards.end(), [](const CalcCard& card) {
            return card.pick == CalcPick::optimal;
        });
        ASSERT_NE(optimal, cards.end());
        ASSERT_FALSE(optimal->cylinders.empty());
        ASSERT_FALSE(optimal->summary.gas.empty());
        EXPECT_EQ(optimal->cylinders.front().gas, mix.name());
        // The litres the advisor sized are the litres the plan on that mix breathes.
        const double breathed = optimal->summary.gas.front().needed;
        // Past the largest set the advisor gives the litres needed, which must match the plan
        // within 1 L. Otherwise the set's usable gas has to cover them: 24 L from 200 bar down to
        // a 50 bar reserve, for example, gives 3600 L.
        if (advice.advice->mainBeyondSetsL) {
            EXPECT_NEAR(*advice.advice->mainBeyondSetsL, breathed, 1.0);
        } else {
            EXPECT_GE(optimal->cylinders.front().volumeL *
                          (optimal->cylinders.front().startBar - PlanSettings{}.reserveBar),
                      breathed - 1e-6);
        }

        const bool kept = std::any_of(cards.begin(), cards.end(),
                                      [](const CalcCard& card) { return card.passes(); });
        EXPECT_EQ(kept, c.aSetKeepsItsReserve);
        if (!c.aSetKeepsItsReserve) {
            // No larger set is offered: the main set is already the largest, and it is said.
            ASSERT_TRUE(advice.impossible);
            EXPECT_EQ(advice.impossible->code, GasSetImpossible::Code::cylinderLimit);
            for (const auto& card : cards) {
                // The main set on each card is as large as it can get, the highest cylinder count
                // times the largest size offered, so a shortage here cannot be met with a bigger
                // set.
                EXPECT_NEAR(card.cylinders.front().volumeL,
                            static_cast<double>(BailoutAdvisor::maxMainCylinders) *
                                offered.largestL(),
                            1e-9);
                EXPECT_TRUE(card.gasShort());
            }
            EXPECT_TRUE(DuzeduridGasFork::noCardPassesText(cards));
        }
    }
}

} // namespace

} // namespace ostrakel_tests::duzedurid_gas_test_cpp
