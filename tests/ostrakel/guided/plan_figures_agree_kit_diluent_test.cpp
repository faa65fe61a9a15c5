// The diluent and the oxygen cylinder of the diver's rebreather kit are the ones the guided
// rebreather plan carries until the diver answers others in the step.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/model/equipment_kit.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_kit_diluent_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

// Checks that a rebreather kit's diluent and oxygen cylinder fill the answers the diver left open
// and reach the planned input unchanged. The builders make kits, which go with a fresh interview
// tree through the gear step. The answers it returns are compared first, then put back on the tree
// and mapped to a plan input. That order matters: the mapper reads the tree, so without the write
// back it would plan the answers from before the kit was applied.
Cylinder cylinder(const Gas& gas, GasRole role, double volumeL, bool enabled = true) {
    return Cylinder(Uuid::random(), gas, role, volumeL, 200, enabled);
}

EquipmentKit kit(BreathingMode mode, std::vector<Cylinder> cylinders) {
    return EquipmentKit("Kit", mode, std::move(cylinders), 3, 200);
}

// The bailout is the same Tx 21/35 that some cases use as diluent, so only the role tells the two
// cylinders apart. The differing volumes, 3 L against 11.1 L, show which one was taken.
EquipmentKit rebreatherKit(const Gas& diluent, double volumeL, double oxygenL = 3,
                           double oxygenBar = 200) {
    auto made = kit(BreathingMode::ccr, {cylinder(diluent, GasRole::diluent, volumeL),
                                         cylinder(Gas::trimix(21, 35), GasRole::bailout, 11.1)});
    // The oxygen cylinder is a pair of fields on the kit, not an entry in its cylinder list; the
    // case without one passes 0 for both.
    made.oxygenVolume = oxygenL;
    made.oxygenPressure = oxygenBar;
    return made;
}

// The pointer leads into the input's own list, so it holds only while that input lives and its
// cylinders are not changed. Null means that no cylinder has the role.
const Cylinder* diluentOf(const PlanInput& input) {
    const auto found = std::find_if(input.cylinders.begin(), input.cylinders.end(),
                                    [](const Cylinder& c) { return c.role == GasRole::diluent; });
    return found == input.cylinders.end() ? nullptr : &*found;
}

} // namespace

TEST(PlanFiguresAgree, TheKitsDiluentIsTheOneTheGuidedRebreatherPlanBreathes) {
    struct Case {
        const char* name;
        ProvMode mode;
        std::vector<EquipmentKit> gear;
        std::optional<std::string> picked;   ///< the diluent answered in the step
        std::optional<double> pickedVolumeL; ///< the volume answered in the step
        std::optional<std::string> diluent;  ///< what the step then holds
        std::optional<double> volumeL;
    };
    // Empty braces stand for no value, as an answer and as an expectation. In the case with three
    // kits, the first is open circuit and the second has its diluent switched off, so the third
    // supplies Tx 15/55 of 3 L. In the pick case the kit offers air of 2 L, and both answered
    // figures must outlast it.
    const Case cases[] = {
        {"Tx 21/35 of 3 L",
         ProvMode::ccrTech,
         {rebreatherKit(Gas::trimix(21, 35), 3)},
         {},
         {},
         "Tx 21/35",
         3.0},
        {"air of 2 L", ProvMode::ccrTech, {rebreatherKit(Gas::air, 2)}, {}, {}, "Air", 2.0},
        {"a cave line on the loop",
         ProvMode::vizu,
         {rebreatherKit(Gas::air, 2)},
         {},
         {},
         "Air",
         2.0},
        {"the first rebreather kit with a diluent in use",
         ProvMode::ccrTech,
         {kit(BreathingMode::oc, {cylinder(Gas::nitrox(32), GasRole::bottom, 24)}),
          kit(BreathingMode::ccr, {cylinder(Gas::air, GasRole::diluent, 2, false)}),
          rebreatherKit(Gas::trimix(15, 55), 3)},
         {},
         {},
         "Tx 15/55",
         3.0},
        {"a pick in the step stays",
         ProvMode::ccrTech,
         {rebreatherKit(Gas::air, 2)},
         "Tx 18/45",
         3.0,
         "Tx 18/45",
         3.0},
        {"an open-circuit kit has no diluent",
         ProvMode::ccrTech,
         {kit(BreathingMode::oc, {cylinder(Gas::nitrox(32), GasRole::bottom, 24)})},
         {},
         {},
         {},
         {}},
    };
    for (const Variant& v : variants()) {
        const tests::ScopedUnits units(v.units);
        const tests::ScopedLanguage language(v.language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.name) + ", " + c.name);
            // A new tree for each case keeps the diluent of one case from counting as the diver's
            // answer in the next.
            auto tree = Duzedurid::newTree(c.mode);
            // The cave mode needs its circuit answered as rebreather here, while the technical
            // rebreather mode is run without that answer.
            if (c.mode == ProvMode::vizu) {
                tree.answers.circuit = ProvCircuit::ccr;
            }
            tree.answers.diluent = c.picked;
            tree.answers.diluentVolumeL = c.pickedVolumeL;
            const auto answers = DuzeduridGasFork::withGearRebreather(tree, tree.answers, c.gear);
            // Optionals are compared whole, so a case expecting nothing fails if any value was
            // filled in.
            EXPECT_EQ(answers.diluent, c.diluent);
            EXPECT_EQ(answers.diluentVolumeL, c.volumeL);
            // With no diluent expected there is no cylinder to look for in the plan.
            if (!c.diluent) {
                continue;
            }
            // The plan breathes it: its diluent cylinder is the kit's.
            tree.answers = answers;
            const auto input = DuzeduridMapper::input(tree, context(v.units));
            const Cylinder* diluent = diluentOf(input);
            ASSERT_NE(diluent, nullptr);
            // The answer is text and the cylinder holds a gas, so the gas's name is normalised
            // into the form the answers use before the two are compared.
            EXPECT_EQ(GasInput::normalize(diluent->gas.name()), c.diluent);
            // Each case that names a diluent also names its volume, so the dereference has a
            // value.
            EXPECT_DOUBLE_EQ(diluent->volumeL, *c.volumeL);
        }
    }
    // An open-circuit interview never takes a diluent.
    const auto oc = Duzedurid::newTree(ProvMode::ocTech);
    // The kit offered here would supply 3 L of Tx 21/35 to a rebreather interview, so the empty
    // answers show that the interview's mode decides, not the gear.
    const auto answers = DuzeduridGasFork::withGearRebreather(
        oc, oc.answers, {rebreatherKit(Gas::trimix(21, 35), 3)});
    EXPECT_FALSE(answers.diluent);
    EXPECT_FALSE(answers.diluentVolumeL);
}

TEST(PlanFiguresAgree, TheKitsOxygenCylinderIsTheOneTheGuidedRebreatherPlanCarries) {
    struct Case {
        const char* name;
        std::vector<EquipmentKit> gear;
        std::optional<double> answeredL; ///< the size answered in the step
        std::optional<double> answeredBar;
        std::optional<double> volumeL; ///< what the step then holds
        std::optional<double> bar;
    };
    // Size and fill are taken separately: with 3 L answered over a kit of 2 L at 180 bar, the step
    // holds 3 L at 180 bar. The kit with 0 L at 0 bar leaves both answers empty instead of storing
    // zeros.
    const Case cases[] = {
        {"a 2 L cylinder at 180 bar", {rebreatherKit(Gas::air, 2, 2, 180)}, {}, {}, 2.0, 180.0},
        {"a 3 L cylinder at 207 bar (3000 psi)",
         {rebreatherKit(Gas::trimix(21, 35), 3, 3, 206.84)},
         {},
         {},
         3.0,
         206.84},
        {"the kit whose diluent is taken",
         {kit(BreathingMode::ccr, {cylinder(Gas::air, GasRole::diluent, 2, false)}),
          rebreatherKit(Gas::air, 2, 1.5, 150)},
         {},
         {},
         1.5,
         150.0},
        {"a size answered in the step stays, the fill comes from the kit",
         {rebreatherKit(Gas::air, 2, 2, 180)},
         3.0,
         {},
         3.0,
         180.0},
        {"both answered stay", {rebreatherKit(Gas::air, 2, 2, 180)}, 3.0, 200.0, 3.0, 200.0},
        {"a kit without an oxygen cylinder", {rebreatherKit(Gas::air, 2, 0, 0)}, {}, {}, {}, {}},
    };
    // The expected litres and bar are the same in both unit systems, so 206.84 bar must come
    // through without being rounded to a display figure.
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (units == UnitSystem::metric ? " · metric" : " · imperial"));
            auto tree = Duzedurid::newTree(ProvMode::ccrTech);
            tree.answers.o2VolumeL = c.answeredL;
            tree.answers.o2Bar = c.answeredBar;
            const auto answers = DuzeduridGasFork::withGearRebreather(tree, tree.answers, c.gear);
            EXPECT_EQ(answers.o2VolumeL, c.volumeL);
            EXPECT_EQ(answers.o2Bar, c.bar);
            // The plan carries them: its oxygen cylinder is the kit's.
            tree.answers = answers;
            // Kept in a variable because its settings are also the expected values below.
            const auto ctx = context(units);
            const auto input = DuzeduridMapper::input(tree, ctx);
            // When the kit gave no oxygen cylinder, the plan must keep the size already in the
            // context's settings; the fill follows the same rule.
            EXPECT_DOUBLE_EQ(input.settings.ccrO2CylinderL,
                             c.volumeL.value_or(ctx.settings.ccrO2CylinderL));
            EXPECT_DOUBLE_EQ(input.settings.ccrO2CylinderBar,
                             c.bar.value_or(ctx.settings.ccrO2CylinderBar));
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_kit_diluent_test_cpp
