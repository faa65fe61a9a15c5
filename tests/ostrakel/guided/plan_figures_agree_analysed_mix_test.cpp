// A cylinder's analysed oxygen and helium come back as the diver typed them when the guided
// planner reads a plan's cylinders again, so the plan made from them breathes the same mixes.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/guided/duzedurid_full_form.hpp"
#include "ostrakel/store/plan_record_codec.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_analysed_mix_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

using Analysis = std::pair<std::optional<double>, std::optional<double>>;

/// A depth typed in feet, in metres.
double feet(double ft) {
    // For example, 150 ft becomes 45.72 m, the bottom depth of the imperial runs below.
    return Units::metricFromDisplay(ft, UnitQuantity::depth, UnitSystem::imperial);
}

// An empty optional means no analysis was typed, which differs from a typed 0.0. The switch depth
// is in metres even for the imperial runs.
struct Analysed {
    const char* gas;
    const char* role;
    std::optional<double> switchM;
    std::optional<double> o2{};
    std::optional<double> he{};
};

/// Rows typed with their analyses, the bottom gas first.
struct ReadBack {
    const char* name;
    std::vector<Analysed> rows;
};

// In imperial the switch goes to the nearest ten feet and back to metres: 21 m is about 68.9 ft,
// so 70 ft or 21.336 m is used. A row without a switch depth stays without one in both systems.
ManualGas analysedRow(const Analysed& a, UnitSystem units) {
    // A switch typed in feet is a whole number of feet.
    const auto at =
        a.switchM && units == UnitSystem::imperial
            ? std::optional(feet(
                  std::round(Units::display(*a.switchM, UnitQuantity::depth, units) / 10) * 10))
            : a.switchM;
    auto r = row(a.gas, at, 11.1, 1, a.role);
    r.analysisO2 = a.o2;
    r.analysisHe = a.he;
    return r;
}

// Pairs keep the cylinder order, so comparing two lists also checks which cylinder each analysis
// belongs to.
std::vector<Analysis> analyses(const PlanInput& input) {
    std::vector<Analysis> out(input.cylinders.size());
    std::transform(input.cylinders.begin(), input.cylinders.end(), out.begin(),
                   [](const Cylinder& c) {
                       return Analysis{c.analysisO2, c.analysisHe};
                   });
    return out;
}

} // namespace

// Each table is planned, stored, read back into rows and planned again; the rows are compared
// first, then the two plans.
TEST(PlanFiguresAgree, AnalysedMixesComeBackAsTypedWhenAPlansCylindersAreReadAgain) {
    const ReadBack cases[] = {
        {"trimix and both deco gases analysed",
         {{"Tx 21/35", "bottom", {}, 20.6, 36.2},
          {"EAN50", "deco", 21.0, 47.0, {}},
          {"O2", "deco", 6.0, 98.5, {}}}},
        {"helium alone analysed", {{"Tx 18/45", "bottom", {}, {}, 44.1}, {"EAN50", "deco", 21.0}}},
        {"only a deco gas analysed",
         {{"Tx 21/35", "bottom", {}}, {"EAN50", "deco", 21.0, 50.4, 0.0}}},
    };
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        for (const ReadBack& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (units == UnitSystem::metric ? " · metric" : " · imperial"));
            std::vector<ManualGas> typedRows;
            for (const Analysed& a : c.rows) {
                typedRows.push_back(analysedRow(a, units));
            }
            // Both runs share this context, so a difference between them can come only from the
            // rows read back.
            const auto ctx = context(units);
            const auto tree = withRows(ProvMode::ocTech, typedRows,
                                       units == UnitSystem::metric ? 45 : feet(150), 25);
            const auto saved = DuzeduridMapper::run(tree, ctx);
            ASSERT_FALSE(saved.result.error);
            // The plan passes through its stored JSON form, so an analysis lost in writing or
            // reading fails here too.
            const PlanInput stored =
                planInputFromJson(toJson(saved.input, DateCoding::store), DateCoding::store);

            const auto rows = DuzeduridGasFork::fromPlan(stored);
            // Stops the test on a count mismatch, because the loop below indexes both lists by the
            // same position.
            ASSERT_EQ(rows.size(), typedRows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                SCOPED_TRACE(rows[i].gas);
                // Optionals are compared exactly: with helium alone analysed, oxygen must come
                // back empty, not as the 18 % of the mix's name, and a typed 0.0 must stay 0.0.
                EXPECT_EQ(rows[i].analysisO2, typedRows[i].analysisO2);
                EXPECT_EQ(rows[i].analysisHe, typedRows[i].analysisHe);
            }
            // Read back into the step unchanged, the rows are the ones typed: nothing to replace.
            auto again = Duzedurid::setManual(tree, rows);
            again.answers.branch = GasBranch::manual;
            const auto replanned = DuzeduridMapper::run(again, ctx);
            ASSERT_FALSE(replanned.result.error);
            EXPECT_EQ(analyses(replanned.input), analyses(saved.input));
            // Steps must match exactly; only the CNS figure below is allowed a tolerance, of 1e-9.
            EXPECT_EQ(replanned.result.steps, saved.result.steps);
            EXPECT_EQ(replanned.summary.runtime, saved.summary.runtime);
            EXPECT_NEAR(replanned.summary.cns, saved.summary.cns, 1e-9);
            EXPECT_EQ(replanned.summary.warnings, saved.summary.warnings);
            // Each tree is paired with the input of its own run, so the warnings compare the typed
            // rows with those read back.
            EXPECT_EQ(DuzeduridMapper::modWarnings(again, replanned.input),
                      DuzeduridMapper::modWarnings(tree, saved.input));
        }
    }
}

TEST(PlanFiguresAgree, ADiluentAnalysedInTheFullFormIsTheOneTheGuidedPlanBreathes) {
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        SCOPED_TRACE(units == UnitSystem::metric ? "metric" : "imperial");
        const auto ctx = context(units);
        auto tree = Duzedurid::newTree(ProvMode::ccrTech);
        tree.answers.depth = 45;
        tree.answers.time = 25;
        tree.answers.diluent = "Tx 21/35";
        const auto opened = DuzeduridMapper::input(tree, ctx);
        // A copy, because the way back takes both the input as opened and the edited one.
        auto edited = opened;
        for (auto& c : edited.cylinders) {
            if (c.role == GasRole::diluent) {
                // Both values differ from the 21/35 of the name, so falling back to the nominal
                // mix would fail the checks.
                c.analysisO2 = 19.5;
                c.analysisHe = 37.0;
            }
        }
        // This replaces the whole set of answers, so the plan built next depends on what came back
        // from the form.
        tree.answers = DuzeduridFullForm::back(tree, opened, edited);
        EXPECT_EQ(tree.answers.diluentO2, 19.5);
        EXPECT_EQ(tree.answers.diluentHe, 37.0);
        const auto planned = DuzeduridMapper::input(tree, ctx);
        // Covers every cylinder, not the diluent alone: an analysis that strayed to another
        // cylinder would fail here.
        EXPECT_EQ(analyses(planned), analyses(edited));
    }
}

} // namespace ostrakel_tests::plan_figures_agree_analysed_mix_test_cpp
