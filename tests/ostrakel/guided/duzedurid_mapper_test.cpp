// From trees to plan inputs: settings, environment, the recreational cylinder, hand-entered
// rows, a last plan of the other breathing mode, the cave line, bailout choices, and the run's
// summary codes.
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace ostrakel_tests::duzedurid_mapper_test_cpp {

namespace {

using namespace ostrakel;

// Ids count up from 1 in the last byte, which makes runs repeatable; they would repeat after 256
// draws. The counter is held by a shared pointer because newId outlives this function, and copies
// of the context go on drawing from the same counter.
DuzeduridContext context() {
    DuzeduridContext c(PlanSettings{}, DiveEnvironment(0, WaterType::fresh));
    auto counter = std::make_shared<int>(0);
    c.newId = [counter] {
        Uuid::Bytes b{};
        b[15] = static_cast<std::uint8_t>(++*counter);
        return Uuid(b);
    };
    return c;
}

// Storing rows and choosing them are separate answers: the branch is set to manual here so that
// the mapper reads the rows whatever setManual does with it.
ModeTree withRows(ProvMode mode, std::vector<ManualGas> rows) {
    auto tree = Duzedurid::setManual(Duzedurid::newTree(mode), std::move(rows));
    tree.answers.branch = GasBranch::manual;
    return tree;
}

// The role is assigned afterwards because the starting pressure lies between count and role in the
// aggregate; this way the pressure keeps its default.
ManualGas row(std::string gas, std::optional<double> switchDepth = {},
              std::optional<double> volume = {}, std::int64_t count = 1,
              std::optional<std::string> role = {}) {
    ManualGas r{std::move(gas), switchDepth, volume, count};
    r.role = std::move(role);
    return r;
}

TEST(DuzeduridMapper, SettingsFollowTheAnswers) {
    auto tree = Duzedurid::newTree(ProvMode::ccrTech);
    const auto c = context();
    // The spelling must match exactly. Uppercase "VPM" is not recognised and the model stays
    // Bühlmann; only "vpm" selects VPM-B. The run does not accept this fallback and reports the
    // text as unreadable instead.
    tree.answers.algorithm = "VPM";
    EXPECT_TRUE(DuzeduridMapper::settings(tree, c).model.buhlmann());
    tree.answers.algorithm = "vpm";
    EXPECT_EQ(DuzeduridMapper::settings(tree, c).model, DecoModel::vpmB(2));
    // The setpoint follows depth at 12 m but not at 10 m, so the boundary lies between the two.
    tree.answers.depth = 10;
    EXPECT_FALSE(DuzeduridMapper::settings(tree, c).setpointByDepth);
    tree.answers.depth = 12;
    EXPECT_TRUE(DuzeduridMapper::settings(tree, c).setpointByDepth);
    // The copy keeps the 12 m depth that turned the switch on above, so mode is what turns it off:
    // a cave dive on a rebreather does not change its setpoint by depth.
    auto cave = tree;
    cave.mode = ProvMode::vizu;
    cave.answers.circuit = ProvCircuit::ccr;
    EXPECT_FALSE(DuzeduridMapper::settings(cave, c).setpointByDepth);
    EXPECT_EQ(DuzeduridMapper::settings(tree, c).mode, BreathingMode::ccr);
}

TEST(DuzeduridMapper, EnvironmentKeepsADensityOnlyForTheSameWater) {
    const DiveEnvironment stated(0, 1.0, WaterType::fresh);
    TreeAnswers a(30, 20);
    a.water = "fresh";
    // The stated density belongs to fresh water. It is kept when the answer names the same water
    // and dropped for salt, where it would be wrong. A water that is not recognised returns the
    // stated environment untouched.
    EXPECT_EQ(DuzeduridMapper::env(a, stated).waterDensity(), stated.waterDensity());
    a.water = "salt";
    EXPECT_FALSE(DuzeduridMapper::env(a, stated).waterDensity());
    a.water = "lake";
    EXPECT_EQ(DuzeduridMapper::env(a, stated), stated);
}

TEST(DuzeduridMapper, BaseLevelAddsTheDescentAndRoutesDefault) {
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    tree.answers.depth = 30;
    tree.answers.time = 20;
    auto c = context();
    // 30 m at 20 m/min take 1.5 minutes, so 20 answered minutes become a level of 21.5.
    // DuzeduridFullForm::back takes the same share off again.
    c.settings.descentRate = 20;
    const auto base = DuzeduridMapper::base(tree, c);
    ASSERT_EQ(base.levels.size(), 1u);
    EXPECT_DOUBLE_EQ(base.levels[0].durationMin, 21.5);
    EXPECT_EQ(base.cylinders.size(), 1u);

    TreeAnswers a(40, 60);
    // The default entry is 9 m but not deeper than the dive itself, so a 6 m dive gets 6. The
    // second value depends on the time: 450 for 60 minutes, and still 10 for a single minute.
    EXPECT_EQ(DuzeduridMapper::defaultRoute(a), std::pair(9.0, 450.0));
    a.time = 1;
    EXPECT_EQ(DuzeduridMapper::defaultRoute(a).second, 10);
    a.depth = 6;
    EXPECT_EQ(DuzeduridMapper::defaultRoute(a).first, 6);
    a.depth = 10;
    a.routeOn = true;
    // An entry typed by hand is limited in the same way: 12 m on a 10 m dive becomes 10. The run
    // reports that cut with its own code.
    a.routeEntry = 12;
    EXPECT_EQ(DuzeduridMapper::route(a).first, 10);
}

TEST(DuzeduridMapper, RecreationalCylinderRefusesNumbersThatAreNoVolume) {
    auto tree = Duzedurid::newTree(ProvMode::rec);
    const auto c = context();
    const double sample = PlanInput::sampleRec().cylinders.front().volumeL;
    // "nan" and "inf" are texts that the standard number parsers accept, so parsing alone is not
    // enough; the value must also be finite. The mapper then falls back to the sample plan's
    // volume.
    for (const char* text : {"nan", "inf", "-inf", "twelve"}) {
        tree.answers.recCylinder = text;
        EXPECT_EQ(DuzeduridMapper::input(tree, c).cylinders[0].volumeL, sample) << text;
    }
    // A decimal comma is read like a point, and the gas name is read whatever its case.
    tree.answers.recCylinder = "11,1";
    tree.answers.recGas = "ean32";
    const auto input = DuzeduridMapper::input(tree, c);
    EXPECT_EQ(input.cylinders[0].volumeL, 11.1);
    EXPECT_EQ(input.cylinders[0].gas, Gas::nitrox(32));
    EXPECT_FALSE(input.settings.gasSetProposed);
}

TEST(DuzeduridManualRows, CylindersFromRows) {
    auto c = context();
    const auto input = [&](ProvMode mode, std::vector<ManualGas> rows,
                           EquipmentConfiguration config = EquipmentConfiguration::backmount) {
        auto tree = withRows(mode, std::move(rows));
        // The configuration is set on a copy, so one case cannot carry over into the next.
        auto ctx = c;
        ctx.settings.ocConfiguration = config;
        return DuzeduridMapper::mapped(tree, ctx);
    };
    // In a cave on backmount, two cylinders are joined into one of double volume: 2 x 12 = 24 L,
    // with 12 L assumed when the row gives none. Sidemount keeps them apart, and so does
    // open-circuit technical diving.
    const auto twin = input(ProvMode::vizu, {row("Air", {}, {}, 2)});
    ASSERT_EQ(twin.input.cylinders.size(), 1u);
    EXPECT_EQ(twin.input.cylinders[0].volumeL, 24);
    EXPECT_EQ(input(ProvMode::vizu, {row("Air", {}, 12.0, 2)}).input.cylinders[0].volumeL, 24);
    EXPECT_EQ(input(ProvMode::vizu, {row("Air", {}, 12.0, 2)}, EquipmentConfiguration::sidemount)
                  .input.cylinders.size(),
              2u);
    EXPECT_EQ(input(ProvMode::ocTech, {row("Air", {}, 12.0, 2)}).input.cylinders.size(), 2u);

    // Bottom rows before deco rows, whatever the order typed; positions reported per row.
    const auto mixed = input(ProvMode::ocTech, {row("EAN50", 21.0), row("Tx 18/45", {}, {}, 2)});
    // The outer list follows the typed rows: EAN50 was typed first and sits at index 2, while the
    // two trimix cylinders of the second row take 0 and 1.
    EXPECT_EQ(*mixed.rowCylinders, (std::vector<std::vector<std::int64_t>>{{2}, {0, 1}}));
    const auto& deco = mixed.input.cylinders[2];
    EXPECT_EQ(deco.role, GasRole::deco);
    // 21 m is the stop the deco limit reaches for EAN50: the cylinder keeps the limit itself.
    EXPECT_DOUBLE_EQ(*deco.switchPpO2, c.settings.decoSwitchPpO2);
    // The level breathes from a bottom cylinder, and sorting those first puts one at index 0.
    EXPECT_EQ(mixed.input.levels[0].cylinderIndex, 0);

    // A lone deco row without a switch depth gives no cylinder. The level then points to -1 rather
    // than 0, so the index must be checked before it is used.
    const auto dropped = input(ProvMode::ocTech, {row("EAN50", {}, {}, 1, "deco")});
    EXPECT_TRUE(dropped.input.cylinders.empty());
    EXPECT_EQ(dropped.input.levels[0].cylinderIndex, -1);

    // One row on a rebreather makes two cylinders: the diluent is put in front at index 0, and the
    // typed row becomes the bailout with 11.1 L when it states no volume.
    const auto ccr = input(ProvMode::ccrTech, {row("Tx 21/35")});
    ASSERT_EQ(ccr.input.cylinders.size(), 2u);
    EXPECT_EQ(ccr.input.cylinders[0].role, GasRole::diluent);
    EXPECT_EQ(ccr.input.cylinders[1].role, GasRole::bailout);
    EXPECT_EQ(ccr.input.cylinders[1].volumeL, 11.1);

    // A count of zero is treated as one; the row is not dropped.
    const auto zero = input(ProvMode::ocTech, {row("Air", {}, {}, 0)});
    EXPECT_EQ(zero.input.cylinders.size(), 1u);
    // A stored count of millions makes a bounded set, never an exhausted memory.
    EXPECT_LE(input(ProvMode::ocTech, {row("Air", {}, {}, 1'000'000'000)}).input.cylinders.size(),
              50u);

    // "stage" has a meaning only in a cave. In other modes the row becomes a bottom cylinder,
    // while in the cave plan it joins the stages.
    const auto stageOutside = input(ProvMode::ocTech, {row("EAN50", {}, {}, 1, "stage")});
    EXPECT_EQ(stageOutside.input.cylinders[0].role, GasRole::bottom);
    const auto stageInCave =
        input(ProvMode::vizu, {row("Tx 21/35", {}, {}, 2), row("EAN50", {}, {}, 1, "stage")});
    ASSERT_TRUE(stageInCave.input.vizu);
    EXPECT_EQ(stageInCave.input.vizu->stages.size(), 1u);
}

TEST(DuzeduridManualRows, RowChecksCarryTheirLimit) {
    auto tree = withRows(ProvMode::ocTech, {row("EAN50", 21.0), row("Foo"), row("EAN32")});
    tree.answers.depth = 30;
    auto c = context();
    // The limit is lowered so that EAN50 at 21 m, with 1.54 bar of oxygen, exceeds it. Both codes
    // for that row come before the one for the next row, and the EAN32 row draws none.
    c.settings.decoSwitchPpO2 = 1.4;
    auto analysed = tree;
    const auto input = DuzeduridMapper::input(tree, c);
    EXPECT_EQ(DuzeduridMapper::modWarnings(tree, input),
              (std::vector<std::string>{"PpO2High(EAN50,21,1.54,1.4)",
                                        "ModExceeded(EAN50,18.83,21)", "ManualRowUnused(Foo)"}));
    // This is a reference into the tree, so the edits to rows below change the answers that
    // modWarnings reads. The input is reused, as only the rows matter here.
    auto& rows = *analysed.answers.branches[GasBranch::manual].manual;
    rows = {row("EAN31")};
    // 32.5 measured against 31 on the label is 1.5 points off and is reported, with the measured
    // mix rounded to EAN33. The 0.9 points of 31.9 are tolerated.
    rows[0].analysisO2 = 32.5;
    EXPECT_EQ(DuzeduridMapper::modWarnings(analysed, input),
              (std::vector<std::string>{"MixDeviation(EAN31,EAN33)"}));
    rows[0].analysisO2 = 31.9;
    EXPECT_TRUE(DuzeduridMapper::modWarnings(analysed, input).empty());
}

TEST(DuzeduridMapper, LastPlanOfTheOtherBreathingModeFitsThisOne) {
    auto c = context();
    const auto oc = PlanInput::sampleTech();
    const auto ccr = PlanInput::sampleCCR();
    auto tree = Duzedurid::newTree(ProvMode::ccrTech);
    tree.answers.branch = GasBranch::last;
    // The lookup ignores the mode it is asked for and returns an open-circuit plan, so the mapper
    // has to convert it. The first cylinder becomes the diluent, the level points to it, and no
    // bottom cylinder may remain.
    c.lastOfMode = [&oc](ProvMode) { return std::optional<PlanInput>(oc); };
    const auto rebreather = DuzeduridMapper::input(tree, c);
    ASSERT_FALSE(rebreather.cylinders.empty());
    EXPECT_EQ(rebreather.cylinders[0].role, GasRole::diluent);
    EXPECT_EQ(rebreather.levels[0].cylinderIndex, 0);
    for (std::size_t i = 1; i < rebreather.cylinders.size(); ++i) {
        EXPECT_NE(rebreather.cylinders[i].role, GasRole::bottom);
    }

    auto open = Duzedurid::newTree(ProvMode::ocTech);
    open.answers.branch = GasBranch::last;
    c.lastOfMode = [&ccr](ProvMode) { return std::optional<PlanInput>(ccr); };
    const auto openCircuit = DuzeduridMapper::input(open, c);
    for (const auto& cylinder : openCircuit.cylinders) {
        EXPECT_NE(cylinder.role, GasRole::diluent);
    }
    // The conversion may leave no cylinder at all, and then there is no level cylinder to check.
    // If there are some, the level must point to a bottom one.
    if (!openCircuit.cylinders.empty()) {
        const auto idx = openCircuit.levels[0].cylinderIndex;
        ASSERT_GE(idx, 0);
        EXPECT_EQ(openCircuit.cylinders[static_cast<std::size_t>(idx)].role, GasRole::bottom);
    }

    // The same breathing mode takes the cylinders and the level's cylinder as they are.
    c.lastOfMode = [&oc](ProvMode) { return std::optional<PlanInput>(oc); };
    EXPECT_EQ(DuzeduridMapper::input(open, c).cylinders, oc.cylinders);
    c.lastPlan = [&ccr](const std::string& id) {
        return id == "wanted" ? std::optional<PlanInput>(ccr) : std::nullopt;
    };
    // lastOfMode still returns the open-circuit plan, so finding the rebreather plan's id shows
    // that a plan chosen by id comes before the latest of the mode.
    open = Duzedurid::setLast(open, "wanted");
    EXPECT_EQ(DuzeduridMapper::lastPlanOf(open, c)->id, ccr.id);
}

TEST(DuzeduridMapper, DiluentCaveAndBailoutChoice) {
    auto c = context();
    auto tree = withRows(ProvMode::ccrTech, {row("Tx 21/35")});
    // The row supplies the bailout; the diluent is answered separately with its own mix, volume
    // and analysis, and all three must reach cylinder 0.
    tree.answers.diluent = "Tx 18/45";
    tree.answers.diluentVolumeL = 2;
    tree.answers.diluentO2 = 17;
    // The choice is stored per mode. The automatic way is written as exit mode "free", together
    // with its delay of 2 minutes.
    c.bailoutChoices[ProvMode::ccrTech] = BailoutChoice{BailoutWay::automatic, 2.0};
    const auto input = DuzeduridMapper::input(tree, c);
    EXPECT_EQ(input.cylinders[0].gas, Gas::trimix(18, 45));
    EXPECT_EQ(input.cylinders[0].volumeL, 2);
    EXPECT_EQ(input.cylinders[0].analysisO2, 17);
    EXPECT_EQ(input.settings.bailoutExitMode, "free");
    EXPECT_EQ(input.settings.bailoutDelayMinutes, 2);

    auto open = Duzedurid::newTree(ProvMode::ocTech);
    open = withRows(ProvMode::ocTech, {row("Air")});
    // On open circuit the delay is still taken from the choice, but the turn point it asks for is
    // not set.
    c.bailoutChoices[ProvMode::ocTech] = BailoutChoice{BailoutWay::turn, 3.0};
    const auto oc = DuzeduridMapper::input(open, c);
    EXPECT_EQ(oc.settings.bailoutDelayMinutes, 3);
    EXPECT_FALSE(oc.settings.bailoutTurnPoint);

    auto cave = withRows(ProvMode::vizu, {row("Air", {}, {}, 2)});
    // A custom rule without a stated fraction falls back to one third.
    cave.answers.gasRule = TurnRule::custom;
    // A single member makes no team, so the cave plan carries none.
    c.team = std::vector<TeamMember>{TeamMember{}};
    const auto line = DuzeduridMapper::input(cave, c);
    ASSERT_TRUE(line.vizu);
    EXPECT_EQ(line.vizu->turnRule, TurnRule::custom);
    EXPECT_DOUBLE_EQ(*line.vizu->turnFraction, 1.0 / 3.0);
    EXPECT_FALSE(line.vizu->team);
}

TEST(DuzeduridMapper, GasIdentifiers) {
    const auto tree = Duzedurid::newTree(ProvMode::ocTech);
    const auto input = PlanInput::sampleTech();
    EXPECT_EQ(DuzeduridMapper::gasId(tree, input, -1), DuzeduridMapper::loopO2Id);
    EXPECT_EQ(DuzeduridMapper::gasId(tree, input, 0), "duzedurid-c0");
    // The size is the first index past the end. gasId still returns a text for it, "#" and the
    // number, whereas cylinderId returns nothing.
    const auto outside = static_cast<std::int64_t>(input.cylinders.size());
    EXPECT_EQ(DuzeduridMapper::gasId(tree, input, outside), "#" + std::to_string(outside));
    EXPECT_FALSE(DuzeduridMapper::cylinderId(tree, input, outside));
    // A recreational tree has an identifier of its own in place of the numbered ones.
    EXPECT_EQ(DuzeduridMapper::gasId(Duzedurid::newTree(ProvMode::rec), input, 0), "duzedurid-rec");
}

TEST(DuzeduridRun, SummaryCodesInTheirOrder) {
    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    const auto input = PlanInput::sampleTech();
    auto result = Planning::plan(input);
    result.error = "broken";
    // Invented usage replaces the planned one so that the reserve codes can be worked out by hand.
    // For cylinder 0, 37.5 is shown rounded as 38, and 150 + 37.5 gives 187.5. For -1, 37.4
    // becomes 37 and 1 + 37.4 gives 38.4: the sum uses the unrounded value.
    result.gasUsage = {{0, "Air", 1000, 150, 37.5, false}, {-1, "O2", 10, 1, 37.4, false}};
    const std::vector<PlanWarning> warnings{{WarningSeverity::info, "i"},
                                            {WarningSeverity::danger, "d"},
                                            {WarningSeverity::warning, "w"}};
    const auto s = DuzeduridMapper::summary(tree, input, result, warnings, {{0, 140.0}}, {"X"});
    // A note is listed as the slate lists it; a cave plan's notes are shown elsewhere.
    EXPECT_EQ(s.warnings,
              (std::vector<std::string>{"Error(broken)", "PlanInfo(i)", "PlanDanger(d)",
                                        "PlanWarning(w)", "Reserve(duzedurid-c0,38,187.5,150)",
                                        "Reserve(#-1,37,38.4,1)", "X"}));
    const auto cave = DuzeduridMapper::summary(Duzedurid::newTree(ProvMode::vizu), input, result,
                                               warnings, {}, {});
    EXPECT_EQ(std::count(cave.warnings.begin(), cave.warnings.end(), "PlanInfo(i)"), 0);
    // Turn pressures are passed by cylinder index, so 140 belongs to the usage entry of cylinder
    // 0.
    EXPECT_EQ(s.gas[0].turnPressure, 140);
    EXPECT_FALSE(s.ndl);
    EXPECT_EQ(s.sacRule, input.settings.sacRule());
    auto plain = input;
    // Without a stored rule the summary holds 0.
    plain.settings.sacRuleStored.reset();
    EXPECT_EQ(DuzeduridMapper::summary(tree, plain, result, {}, {}, {}).sacRule, 0);
}

TEST(DuzeduridRun, RunsRecreationalAndCaveTrees) {
    const auto c = context();
    const auto rec = DuzeduridMapper::run(Duzedurid::newTree(ProvMode::rec), c);
    EXPECT_TRUE(rec.summary.ndl);
    EXPECT_FALSE(rec.bailout);
    // Planned to its limit, the dive has no minutes left and still its limit.
    ASSERT_TRUE(rec.summary.noStopLimit);
    auto atLimit = Duzedurid::newTree(ProvMode::rec);
    atLimit.answers.time = double(*rec.summary.noStopLimit);
    const auto full = DuzeduridMapper::run(atLimit, c).summary;
    EXPECT_EQ(full.noStopLimit, rec.summary.noStopLimit);
    ASSERT_TRUE(full.ndl);
    // What is left may be rounded to a minute, but it must not go below zero.
    EXPECT_LE(*full.ndl, 1);
    EXPECT_GE(*full.ndl, 0);

    auto cave = withRows(ProvMode::vizu, {row("Air", {}, 12.0, 2, "bottom")});
    cave.answers.depth = 10;
    cave.answers.time = 20;
    cave.answers.routeOn = true;
    cave.answers.routeEntry = 12;
    auto ctx = c;
    ctx.vizuCertMissing = true;
    const auto run = DuzeduridMapper::run(cave, ctx);
    ASSERT_TRUE(run.vizu);
    const auto& codes = run.summary.warnings;
    const auto clamped = std::find(codes.begin(), codes.end(), "RouteEntryClamped(12,10)");
    const auto cert = std::find(codes.begin(), codes.end(), "NoVizuCert");
    // Both codes must be found before their places are compared: a missing certificate code would
    // give the end iterator, and the order check would then pass.
    ASSERT_NE(clamped, codes.end());
    ASSERT_NE(cert, codes.end());
    EXPECT_LT(clamped, cert);
    // Equal answers and context give an equal run key, whatever identifiers the run drew.
    auto randomIds = ctx;
    randomIds.newId = [] { return Uuid::random(); };
    EXPECT_EQ(DuzeduridMapper::runKey(cave, ctx), DuzeduridMapper::runKey(cave, randomIds));
    // The context counts as well: the two differ in the missing certificate, so a stored result
    // for one must not be taken for the other.
    EXPECT_NE(DuzeduridMapper::runKey(cave, ctx), DuzeduridMapper::runKey(cave, c));
}

TEST(DuzeduridRun, UnreadableAnswersStopTheRunInsteadOfADefault) {
    struct Case {
        const char* name;
        ProvMode mode;
        // Applied to a new tree of the mode; it may change one answer or replace the whole tree.
        std::function<void(ModeTree&)> set;
        std::string code;
        ProvNode step; ///< where it was typed: that step is never shown as complete
    };
    const std::vector<Case> cases{
        {"rec gas", ProvMode::rec, [](ModeTree& t) { t.answers.recGas = "xyz"; },
         "UnreadableGas(xyz)", ProvNode::rgas},
        {"rec cylinder", ProvMode::rec, [](ModeTree& t) { t.answers.recCylinder = "twelve"; },
         "UnreadableCylinder(twelve)", ProvNode::rgas},
        {"rec cylinder nan", ProvMode::rec, [](ModeTree& t) { t.answers.recCylinder = "nan"; },
         "UnreadableCylinder(nan)", ProvNode::rgas},
        {"row gas", ProvMode::ocTech,
         [](ModeTree& t) {
             // The first row is readable, yet one unreadable row is enough to stop the whole plan.
             t = withRows(ProvMode::ocTech, {row("Air"), row("foo", 21.0)});
         },
         "UnreadableGas(foo)", ProvNode::gas},
        // A volume its field shows red is not planned either, as one set or one tiny cylinder.
        {"row volume above a cylinder", ProvMode::ocTech,
         [](ModeTree& t) { t = withRows(ProvMode::ocTech, {row("Tx 18/45", {}, 33.3)}); },
         "UnreadableCylinder(33.3)", ProvNode::gas},
        {"row volume below a cylinder", ProvMode::ocTech,
         [](ModeTree& t) { t = withRows(ProvMode::ocTech, {row("Air", {}, 0.4)}); },
         "UnreadableCylinder(0.4)", ProvNode::gas},
        {"bailout volume above a cylinder", ProvMode::ccrTech,
         [](ModeTree& t) { t = withRows(ProvMode::ccrTech, {row("Tx 21/35", {}, 48.0)}); },
         "UnreadableCylinder(48)", ProvNode::gas},
        {"diluent", ProvMode::ccrTech,
         [](ModeTree& t) {
             // The bailout row is valid on purpose, so that the diluent alone can cause the code;
             // the setpoint case does the same.
             t = withRows(ProvMode::ccrTech, {row("Tx 21/35", {}, 11.1)});
             t.answers.diluent = "dil?";
         },
         "UnreadableDiluent(dil?)", ProvNode::dil},
        {"setpoint", ProvMode::ccrTech,
         [](ModeTree& t) {
             t = withRows(ProvMode::ccrTech, {row("Tx 21/35", {}, 11.1)});
             t.answers.setpointHigh = 0;
         },
         "UnreadableSetpoint(0)", ProvNode::dil},
        {"depth", ProvMode::ocTech, [](ModeTree& t) { t.answers.depth = -5; },
         "UnreadableDepth(-5)", ProvNode::dt},
        {"water", ProvMode::ocTech, [](ModeTree& t) { t.answers.water = "lake"; },
         "UnreadableWater(lake)", ProvNode::env},
        {"algorithm", ProvMode::ocTech, [](ModeTree& t) { t.answers.algorithm = "VPM"; },
         "UnreadableAlgorithm(VPM)", ProvNode::opts},
    };
    const auto c = context();
    // The mapper itself is lenient with several of these answers, such as the water "lake" or the
    // algorithm "VPM", and falls back to a default. The run must refuse them: an error, exactly
    // one code, no runtime, gas or no-stop time, and just the step where the answer was typed.
    for (const auto& k : cases) {
        auto tree = Duzedurid::newTree(k.mode);
        k.set(tree);
        const auto run = DuzeduridMapper::run(tree, c);
        EXPECT_TRUE(run.result.error) << k.name;
        EXPECT_EQ(run.summary.warnings, std::vector<std::string>{k.code}) << k.name;
        EXPECT_EQ(run.summary.runtime, 0) << k.name;
        EXPECT_TRUE(run.summary.gas.empty()) << k.name;
        EXPECT_FALSE(run.summary.ndl) << k.name;
        EXPECT_TRUE(notPlanned(run.summary)) << k.name;
        EXPECT_EQ(DuzeduridMapper::unreadableSteps(tree), std::set<ProvNode>{k.step}) << k.name;
    }
    // What the step holds is what it plans: a readable gas is planned as typed.
    auto rec = Duzedurid::newTree(ProvMode::rec);
    rec.answers.recGas = "ean36";
    const auto planned = DuzeduridMapper::run(rec, c);
    EXPECT_FALSE(planned.result.error);
    EXPECT_EQ(planned.input.cylinders[0].gas, Gas::nitrox(36));
    EXPECT_FALSE(notPlanned(planned.summary));
    EXPECT_TRUE(DuzeduridMapper::unreadableSteps(rec).empty());
    // Blank text counts as no answer rather than an unreadable one, so the run goes ahead.
    rec.answers.recGas = "  ";
    EXPECT_FALSE(DuzeduridMapper::run(rec, c).result.error);
    // The ends of a cylinder's volume are volumes its field takes.
    for (const double litres : {ManualGas::minVolumeL, ManualGas::maxVolumeL}) {
        const auto edge = withRows(ProvMode::ocTech, {row("Air", {}, litres)});
        EXPECT_TRUE(DuzeduridMapper::unreadableAnswers(edge).empty()) << litres;
    }
}

TEST(DuzeduridRun, RebreatherTreeRunsItsBailoutPlan) {
    auto tree = withRows(ProvMode::ccrTech, {row("Tx 21/35", {}, 11.1), row("EAN50", 21.0, 7.0)});
    tree.answers.diluent = "Air";
    tree.answers.setpointHigh = 1.0;
    tree.answers.depth = 40;
    // The analysis differs from the label, which lets the two codes below show which value each
    // check uses.
    tree.answers.diluentO2 = 25;
    const auto run = DuzeduridMapper::run(tree, context());
    ASSERT_TRUE(run.bailout);
    ASSERT_TRUE(run.summary.bailout);
    const auto& codes = run.summary.warnings;
    EXPECT_NE(std::find_if(
                  codes.begin(), codes.end(),
                  [](const std::string& s) { return s.starts_with("DilAboveHighSp(1.04,40,1)"); }),
              codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "MixDeviation(Air,EAN25)"), codes.end());
}

} // namespace

} // namespace ostrakel_tests::duzedurid_mapper_test_cpp
