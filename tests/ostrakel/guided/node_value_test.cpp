// The one-line values of the guided planner's steps.
#include "ostrakel/guided/node_value.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/idle_executor.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace ostrakel_tests::node_value_test_cpp {

namespace {

using namespace ostrakel;

// Members are destroyed in reverse order, so the view model handle is released before the store it
// was created with, and the store before its directory. Keep this declaration order.
struct Model {
    tests::TempDir dir;
    std::unique_ptr<JSONFileStore> store = std::make_unique<JSONFileStore>(dir.path());
    std::shared_ptr<DuzeduridViewModel> model;
};

std::unique_ptr<Model> viewModel() {
    auto m = std::make_unique<Model>();
    DuzeduridViewModel::Hooks hooks;
    // The hook builds a new context at each call, from the sample's settings and environment
    // alone.
    hooks.context = [] {
        const auto sample = PlanInput::sampleTech();
        return DuzeduridContext(sample.settings, sample.env);
    };
    m->model = DuzeduridViewModel::create(*m->store, std::move(hooks),
                                          std::make_shared<tests::IdleExecutor>());
    return m;
}

} // namespace

TEST(NodeValue, TheEnvironmentStepNamesWhichReserveItsFigureIs) {
    const auto model = viewModel();
    const tests::ScopedLanguage ru("ru");
    const tests::ScopedUnits metric(UnitSystem::metric);
    // On an open-circuit cave line the back gas keeps its turn rule's share ("back-gas reserve
    // 67 bar" on the result); the step's figure keeps only the deco gases and says so.
    struct Case {
        const char* name;
        ProvMode mode;
        ProvCircuit circuit;
        bool decoGasOnly;
    };
    const Case cases[] = {
        {"technical open circuit", ProvMode::ocTech, ProvCircuit::oc, false},
        {"cave, open circuit", ProvMode::vizu, ProvCircuit::oc, true},
        {"cave, rebreather", ProvMode::vizu, ProvCircuit::ccr, false},
    };
    // Built after the language and units are set, so the expected label and figure follow the same
    // Russian and metric choice as the step's text.
    const std::string named = I18n::text(29591) + " " + NodeValue::pressure(50);
    for (const Case& c : cases) {
        auto tree = Duzedurid::newTree(c.mode);
        tree.answers.circuit = c.circuit;
        tree.answers.reserveBar = 50;
        const std::string env = NodeValue::text(tree, ProvNode::env, *model->model);
        // The label must appear exactly when the flag is set. Cave mode alone does not decide it:
        // the same mode on a rebreather expects no label.
        EXPECT_EQ(env.find(named) != std::string::npos, c.decoGasOnly) << c.name << ": " << env;
        // The figure is required in all three cases, so a row that expects no label cannot pass
        // merely because the reserve is missing.
        EXPECT_NE(env.find(NodeValue::pressure(50)), std::string::npos) << c.name << ": " << env;
    }
}

} // namespace ostrakel_tests::node_value_test_cpp
