// A plan logged and read back from the log is the kit the plan carried: a cave plan's twinset
// stays one backmount pair beside its stage, a sidemount pair stays two sides, a stage stays a
// stage and two independent back cylinders are no sidemount pair.
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/guided/dive_log_export.hpp"
#include "ostrakel/profile/plan_defaults.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_logged_kit_test_cpp {

namespace {

using namespace ostrakel;

/// One logged cylinder as the log editor lists it: use, single volume, whether a pair and
/// whether a stage.
struct Kit {
    CylinderUse use;
    double volumeL;
    bool twin;
    bool stage = false;

    friend bool operator==(const Kit&, const Kit&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Kit& kit) {
        return out << toString(kit.use) << ' ' << kit.volumeL << (kit.twin ? " twin" : "")
                   << (kit.stage ? " stage" : "");
    }
};

std::vector<Kit> kitOf(const DiveLogEntry& entry) {
    std::vector<Kit> kit;
    for (const auto& c : entry.cylinders) {
        kit.push_back({c.use, c.volumeL, c.twin, c.stage});
    }
    return kit;
}

DiveLogEntry reopened(const DiveLogEntry& logged) {
    return diveLogEntryFromJson(nlohmann::json(toJson(logged, DateCoding::store)),
                                DateCoding::store);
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
          {CylinderUse::bottom, 11, false, true}},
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
          {CylinderUse::bottom, 11, false, true}},
         false},
        {"cave sidemount pair and a stage",
         cave(VizuKits::Kit::side, true),
         {{CylinderUse::bottom, 12, false},
          {CylinderUse::bottom, 12, false},
          {CylinderUse::deco, 11.1, false},
          {CylinderUse::deco, 11.1, false},
          {CylinderUse::bottom, 11, false, true}},
         true},
        {"technical catalogue twin and a deco gas",
         techTwin,
         {{CylinderUse::bottom, 12, true}, {CylinderUse::deco, 7, false}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DiveLogEntry logged = DiveLogEntry::from(c.plan, nullptr);
        const DiveLogEntry back = reopened(logged);
        EXPECT_EQ(back, logged);
        EXPECT_EQ(kitOf(back), c.kit);
        EXPECT_EQ(back.isSidemount(), c.sidemount);
        // The list line and the spreadsheet row read the same entry the editor shows.
        EXPECT_EQ(DiveLogExport::csv({back}, "UTC"), DiveLogExport::csv({logged}, "UTC"));
        EXPECT_EQ(DiveLogExport::text({back}, "plan", "UTC"),
                  DiveLogExport::text({logged}, "plan", "UTC"));
    }
}

/// Whether a logged open-circuit plan reads as sidemount follows the plan's configuration, not
/// the number of single bottom cylinders it carried.
TEST(PlanFiguresAgree, ALoggedPlanIsSidemountOnlyWhenThePlanWas) {
    using ostrakel::testing::cylinderOf;
    const auto& twins = Cylinders::catalog().twins;
    ASSERT_FALSE(twins.empty());
    const auto oc = [](std::vector<Cylinder> cylinders, EquipmentConfiguration worn) {
        PlanInput plan = PlanInput::sampleTech();
        plan.settings.mode = BreathingMode::oc;
        plan.settings.ocConfiguration = worn;
        plan.cylinders = std::move(cylinders);
        return plan;
    };
    Cylinder twinBody = cylinderOf(1, GasRole::bottom, Gas::air, 24);
    twinBody.body = CylinderBody{};
    twinBody.body->modelId = twins.front().id;
    const Cylinder deco = cylinderOf(3, GasRole::deco, Gas::nitrox(50), 7);
    const auto back = EquipmentConfiguration::backmount;
    const auto side = EquipmentConfiguration::sidemount;

    const struct {
        const char* name;
        PlanInput plan;
        bool sidemount;
    } cases[] = {
        {"single", oc({cylinderOf(1, GasRole::bottom, Gas::air, 12), deco}, back), false},
        {"twin", oc({twinBody, deco}, back), false},
        {"sidemount pair",
         oc({cylinderOf(1, GasRole::bottom, Gas::air, 11.1),
             cylinderOf(2, GasRole::bottom, Gas::air, 11.1), deco},
            side),
         true},
        {"two independent",
         oc({cylinderOf(1, GasRole::bottom, Gas::air, 12),
             cylinderOf(2, GasRole::bottom, Gas::air, 12), deco},
            back),
         false},
        {"two independent of other gases",
         oc({cylinderOf(1, GasRole::bottom, Gas::trimix(18, 45), 12),
             cylinderOf(2, GasRole::bottom, Gas::nitrox(32), 11.1)},
            back),
         false},
        {"stage and back gas", ostrakel::testing::ocLineWithStage(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DiveLogEntry logged = DiveLogEntry::from(c.plan, nullptr);
        EXPECT_EQ(logged.isSidemount(), c.sidemount);
        EXPECT_EQ(reopened(logged).isSidemount(), c.sidemount);
    }
}

/// The diver's switch states the configuration: two independent cylinders become a sidemount
/// pair without a third one appearing, and back; a stage is never split or folded.
TEST(PlanFiguresAgree, TheSidemountSwitchKeepsWhatTheDiverCarried) {
    using ostrakel::testing::cylinderOf;
    PlanInput plan = PlanInput::sampleTech();
    plan.settings.mode = BreathingMode::oc;
    plan.settings.ocConfiguration = EquipmentConfiguration::backmount;
    plan.cylinders = {cylinderOf(1, GasRole::bottom, Gas::air, 12),
                      cylinderOf(2, GasRole::bottom, Gas::air, 12)};
    DiveLogEntry entry = DiveLogEntry::from(plan, nullptr);
    ASSERT_FALSE(entry.isSidemount());
    entry.setSidemount(true);
    EXPECT_TRUE(reopened(entry).isSidemount());
    EXPECT_EQ(entry.cylinders.size(), 2u);

    DiveLogEntry staged = DiveLogEntry::from(cave(VizuKits::Kit::back, true), nullptr);
    staged.setSidemount(true);
    ASSERT_TRUE(staged.isSidemount());
    staged.setSidemount(false);
    EXPECT_FALSE(reopened(staged).isSidemount());
    const auto stages = std::count_if(staged.cylinders.begin(), staged.cylinders.end(),
                                      [](const LoggedCylinder& c) { return c.stage; });
    EXPECT_EQ(stages, 1);
    EXPECT_EQ(kitOf(staged).back(), (Kit{CylinderUse::bottom, 11, false, true}));
}

/// An entry stored before the configuration and the stage mark were kept reads as it always
/// did, and is written back in the same form.
TEST(PlanFiguresAgree, AnOlderLogEntryReadsAsBefore) {
    const auto stored = nlohmann::json::parse(R"({
        "id": "8E3B1C52-7F0B-4C3A-9C55-0B4D8F6A2E11", "date": 700000000, "site": "Ginnie",
        "maxDepthM": 30, "durationMin": 60, "mode": "oc", "gases": ["Air"], "suit": "dry",
        "wetsuitMm": 5, "undersuitG": 200, "weightsKg": 4, "notes": "",
        "cylinders": [
          {"id": "1D6F4C7A-2B8E-4F10-A1C3-5E7D9B0F2A44", "gas": "Air", "volumeL": 11.1,
           "twin": false, "use": "bottom", "startBar": 200, "endBar": 90},
          {"id": "2E7A5D8B-3C9F-4A21-B2D4-6F8E0C1A3B55", "gas": "Air", "volumeL": 11.1,
           "twin": false, "use": "bottom", "startBar": 200, "endBar": 100}]})");
    const DiveLogEntry entry = diveLogEntryFromJson(stored, DateCoding::store);
    EXPECT_FALSE(entry.configuration.has_value());
    EXPECT_TRUE(entry.isSidemount());
    for (const auto& c : entry.cylinders) {
        EXPECT_FALSE(c.stage);
    }
    EXPECT_EQ(nlohmann::json(toJson(entry, DateCoding::store)), stored);
}

/// An unreadable configuration or stage mark is dropped, never read as something else.
TEST(PlanFiguresAgree, AnUnreadableConfigurationOrStageMarkIsDropped) {
    const auto entry = diveLogEntryFromJson(nlohmann::json::parse(R"({
        "mode": "oc", "configuration": "frontmount",
        "cylinders": [{"gas": "Air", "use": "bottom", "stage": "yes"},
                      {"gas": "Air", "use": "bottom", "stage": true}]})"),
                                            DateCoding::store);
    EXPECT_FALSE(entry.configuration.has_value());
    ASSERT_EQ(entry.cylinders.size(), 2u);
    EXPECT_FALSE(entry.cylinders[0].stage);
    EXPECT_TRUE(entry.cylinders[1].stage);
    const auto numbered =
        diveLogEntryFromJson(nlohmann::json::parse(R"({"configuration": 1})"), DateCoding::store);
    EXPECT_FALSE(numbered.configuration.has_value());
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
