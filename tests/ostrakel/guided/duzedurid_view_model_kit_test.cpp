// The guided planner model starting a rebreather interview from the diver's kit: the kit's
// diluent and oxygen cylinder are the step's answers until the diver picks others.
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "tests/support/idle_executor.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ostrakel_tests::duzedurid_view_model_kit_test_cpp {

namespace {

using namespace ostrakel;

struct Rig {
    tests::TempDir dir;
    JSONFileStore store{dir.path()};
    std::vector<EquipmentKit> gear;
    std::shared_ptr<DuzeduridViewModel> model;

    Rig() {
        DuzeduridViewModel::Hooks hooks;
        hooks.plans = [] { return std::make_shared<const std::vector<PlanInput>>(); };
        hooks.addPlan = [](const PlanInput&) {};
        hooks.rec = [] { return std::optional<RecSeed>(); };
        hooks.context = [this] {
            const auto sample = PlanInput::sampleCCR();
            DuzeduridContext context(sample.settings, sample.env);
            context.gear = gear;
            return context;
        };
        hooks.clock = [] { return Date::fromSecondsSince1970(1'700'000'000); };
        model = DuzeduridViewModel::create(store, std::move(hooks),
                                           std::make_shared<tests::IdleExecutor>());
    }
};

EquipmentKit rebreatherKit(const Gas& diluent, double volumeL) {
    return EquipmentKit(
        "Kit", BreathingMode::ccr,
        {Cylinder(Uuid::random(), diluent, GasRole::diluent, volumeL, 200, true),
         Cylinder(Uuid::random(), Gas::trimix(21, 35), GasRole::bailout, 11.1, 200, true)},
        2, 180);
}

} // namespace

TEST(DuzeduridViewModel, ARebreatherInterviewStartsOnTheKitsDiluentAndOxygen) {
    {
        // The rigs share the test's folder: one at a time.
        Rig rig;
        rig.gear = {rebreatherKit(Gas::trimix(21, 35), 3)};
        rig.model->selectMode(ProvMode::ccrTech);
        const auto a = rig.model->tree(ProvMode::ccrTech).answers;
        EXPECT_EQ(a.diluent, std::optional<std::string>("Tx 21/35"));
        EXPECT_EQ(a.diluentVolumeL, std::optional<double>(3));
        EXPECT_EQ(a.o2VolumeL, std::optional<double>(2));
        EXPECT_EQ(a.o2Bar, std::optional<double>(180));
    }

    // A tree made before the kit was kept takes the kit's diluent on its next visit.
    Rig late;
    late.model->selectMode(ProvMode::ccrTech);
    EXPECT_FALSE(late.model->tree(ProvMode::ccrTech).answers.diluent);
    late.gear = {rebreatherKit(Gas::air, 2)};
    late.model->selectMode(ProvMode::ocTech);
    late.model->selectMode(ProvMode::ccrTech);
    const auto a = late.model->tree(ProvMode::ccrTech).answers;
    EXPECT_EQ(a.diluent, std::optional<std::string>("Air"));
    EXPECT_EQ(a.diluentVolumeL, std::optional<double>(2));

    // The diver's pick is kept on every later visit.
    late.model->update(ProvMode::ccrTech, [](ModeTree tree) {
        tree.answers.diluent = "Tx 18/45";
        return tree;
    });
    late.model->selectMode(ProvMode::ocTech);
    late.model->selectMode(ProvMode::ccrTech);
    EXPECT_EQ(late.model->tree(ProvMode::ccrTech).answers.diluent,
              std::optional<std::string>("Tx 18/45"));
    // The open-circuit interview holds no diluent.
    EXPECT_FALSE(late.model->tree(ProvMode::ocTech).answers.diluent);
}

} // namespace ostrakel_tests::duzedurid_view_model_kit_test_cpp
