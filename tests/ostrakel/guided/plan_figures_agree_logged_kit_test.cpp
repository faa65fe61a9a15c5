// A plan logged and read back from the log is the kit the plan carried: a cave plan's twinset
// stays one backmount pair beside its stage, a sidemount pair stays two sides.
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/profile/plan_defaults.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_logged_kit_test_cpp {

namespace {

using namespace ostrakel;

/// One logged cylinder as the log editor lists it: use, single volume and whether a pair.
struct Kit {
    CylinderUse use;
    double volumeL;
    bool twin;

    friend bool operator==(const Kit&, const Kit&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Kit& kit) {
        return out << toString(kit.use) << ' ' << kit.volumeL << (kit.twin ? " twin" : "");
    }
};

std::vector<Kit> kitOf(const DiveLogEntry& entry) {
    std::vector<Kit> kit;
    for (const auto& c : entry.cylinders) {
        kit.push_back({c.use, c.volumeL, c.twin});
    }
    return kit;
}

/// A new technical plan's deco gases (two 11.1 L cylinders) carried on the line, its back gas
/// the standard kit of EAN32.
PlanInput cave(VizuKits::Kit kit, bool stage) {
    PlanInput input = PlanDefaults{}.appliedToNew(PlanInput::sampleTech(), {});
    input.vizu = ostrakel::testing::lineOf({{0, 5}, {100, 18}, {300, 18}});
    input = VizuKits::apply(input, kit);
    if (stage) {
        Cylinder extra = ostrakel::testing::cylinderOf(9, GasRole::bottom, Gas::nitrox(32), 11);
        input.cylinders.push_back(extra);
        input.vizu.mutate().stages = {ostrakel::testing::stageOn(9, "P1")};
    }
    for (auto& c : input.cylinders) {
        if (c.role == GasRole::bottom) {
            c.gas = Gas::nitrox(32);
        }
    }
    return input;
}

TEST(PlanFiguresAgree, ALoggedPlanReopensAsTheKitItCarried) {
    const auto& twins = Cylinders::catalog().twins;
    ASSERT_FALSE(twins.empty());
    PlanInput techTwin = PlanInput::sampleTech();
    techTwin.settings.mode = BreathingMode::oc;
    techTwin.cylinders = {ostrakel::testing::cylinderOf(1, GasRole::bottom, Gas::air, 24),
                          ostrakel::testing::cylinderOf(2, GasRole::deco, Gas::nitrox(50), 7)};
    techTwin.cylinders[0].body = CylinderBody{};
    techTwin.cylinders[0].body->modelId = twins.front().id;

    PlanInput isolator = cave(VizuKits::Kit::back, true);
    isolator.vizu.mutate().twinset = VizuTwinset::isolator;
    isolator.cylinders.front().volumeL = 20;

    const struct {
        const char* name;
        PlanInput plan;
        std::vector<Kit> kit;
        bool sidemount;
    } cases[] = {
        {"cave twinset and a stage",
         cave(VizuKits::Kit::back, true),
         {{CylinderUse::bottom, 12, true},
          {CylinderUse::deco, 11.1, false},
          {CylinderUse::deco, 11.1, false},
          {CylinderUse::bottom, 11, false}},
         false},
        {"cave twinset alone",
         cave(VizuKits::Kit::back, false),
         {{CylinderUse::bottom, 12, true},
          {CylinderUse::deco, 11.1, false},
          {CylinderUse::deco, 11.1, false}},
         false},
        {"a twinset the rules name, of no standard pair",
         isolator,
         {{CylinderUse::bottom, 10, true},
          {CylinderUse::deco, 11.1, false},
          {CylinderUse::deco, 11.1, false},
          {CylinderUse::bottom, 11, false}},
         false},
        {"cave sidemount pair and a stage",
         cave(VizuKits::Kit::side, true),
         {{CylinderUse::bottom, 12, false},
          {CylinderUse::bottom, 12, false},
          {CylinderUse::deco, 11.1, false},
          {CylinderUse::deco, 11.1, false},
          {CylinderUse::bottom, 11, false}},
         true},
        {"technical catalogue twin and a deco gas",
         techTwin,
         {{CylinderUse::bottom, 12, true}, {CylinderUse::deco, 7, false}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DiveLogEntry logged = DiveLogEntry::from(c.plan, nullptr);
        const DiveLogEntry reopened = diveLogEntryFromJson(
            nlohmann::json(toJson(logged, DateCoding::store)), DateCoding::store);
        EXPECT_EQ(kitOf(reopened), c.kit);
        EXPECT_EQ(reopened.isSidemount(), c.sidemount);
    }
}

/// A rebreather cave plan logs no twinset whatever its diluent's size.
TEST(PlanFiguresAgree, ALoggedRebreatherCavePlanCarriesNoTwin) {
    PlanInput loop = ostrakel::testing::ccrLine();
    loop.cylinders.front().volumeL = 24;
    const DiveLogEntry logged = DiveLogEntry::from(loop, nullptr);
    for (const auto& c : logged.cylinders) {
        EXPECT_FALSE(c.twin) << toString(c.use);
    }
    EXPECT_FALSE(logged.isSidemount());
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_logged_kit_test_cpp
