// A cylinder set carries one name on every output of a plan, and a proposed set does not change
// with the units it is shown in.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/docs/ow_gas_source.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::set_names_agree_test_cpp {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Plans three small dives through the guided mapper in each variant of units and language, then
// looks for the same set name in six outputs. The expected name comes from SetName rather than
// from literal text, so the test pins agreement between the outputs, not a particular wording.
TEST(SetNamesAgree, OneSetOneNameOnEveryOutput) {
    // A twin of EAN32 as the walk planned it, a single back cylinder and a stage beside it.
    struct Case {
        const char* name;
        std::vector<ManualGas> rows;
        double depthM;
        double timeMin;
    };
    const Case cases[] = {
        {"twin", {row("EAN32", {}, 12.0, 2, "bottom")}, 30, 25},
        {"single", {row("Air", {}, 15.0, 1, "bottom")}, 25, 30},
        {"twin and stage",
         {row("EAN32", {}, 12.0, 2, "bottom"), row("EAN50", 21.0, 11.1, 1, "deco")},
         40,
         25},
    };
    for (const auto& variant : variants()) {
        // Both guards live for the whole loop body: the expected names and the outputs must be
        // made under the same units and language, or the text searches below would fail for the
        // wrong reason.
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto c = context(variant.units);
        for (const auto& k : cases) {
            const std::string where = std::string(k.name) + " · " + variant.name;
            const auto tree = withRows(ProvMode::ocTech, k.rows, k.depthM, k.timeMin);
            const auto run = DuzeduridMapper::run(tree, c);
            ASSERT_FALSE(run.result.error) << where;
            const auto gasLeft =
                GasRemaining::lines(run.input, run.result, GasRemaining::Scenario::plan);
            const auto guidedNames = PlanCodes::cylinderNames(tree, run.input);
            const auto labels = CylinderLabels::names(run.input.cylinders, false);
            const std::string summary = GasProposal::setSummary(run.input);
            const std::string notes =
                PlanFormatter::wetNotes(run.input, run.result, nullptr, run.input.name);
            const std::string proposed = OwGasSource181::cylinders(run.input);
            // Counts the cylinders that were checked. Without it, a plan with no enabled cylinders
            // would pass the loop below with nothing compared.
            std::size_t named = 0;
            for (const auto& cylinder : run.input.cylinders) {
                if (!cylinder.enabled) {
                    continue;
                }
                // Two forms are needed: the summary is searched for the bare set, while the other
                // outputs are searched for the gas followed by the set.
                const auto set = SetName::of(cylinder);
                const auto gas = GasWords::shown(cylinder.gas.name());
                const auto withGas = SetName::withGas(gas, cylinder);
                // Gas-left rows, the guided labels and the wet notes name the gas, then the set.
                EXPECT_TRUE(std::any_of(gasLeft.begin(), gasLeft.end(),
                                        [&](const std::string& l) { return contains(l, withGas); }))
                    << where << ": " << withGas;
                EXPECT_TRUE(std::any_of(guidedNames.begin(), guidedNames.end(),
                                        [&](const auto& n) { return contains(n.second, withGas); }))
                    << where << ": " << withGas;
                EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                        [&](const auto& l) { return contains(l, withGas); }))
                    << where << ": " << withGas;
                EXPECT_TRUE(contains(notes, withGas)) << where << ": " << withGas << "\n" << notes;
                EXPECT_TRUE(contains(summary, set)) << where << ": " << summary;
                // The proposal text is held to the gas-and-set form for cylinders other than
                // bottom gas; a back cylinder is checked through the other outputs.
                if (cylinder.role != GasRole::bottom) {
                    EXPECT_TRUE(contains(proposed, withGas)) << where << ": " << proposed;
                }
                ++named;
            }
            // The guided rows state a count, and the mapped input must hold that many enabled
            // cylinders. A twin row of count 2 arrives as two cylinders, so the twin with one
            // stage gives 2 + 1 = 3.
            std::size_t carried = 0;
            for (const auto& r : k.rows) {
                carried += static_cast<std::size_t>(r.count);
            }
            EXPECT_EQ(named, carried) << where;
            // No output falls back to another form of the same set.
            const std::string twinTotal =
                variant.units == UnitSystem::metric ? (I18n::number(24) + " ") : std::string("@");
            // Two other spellings are ruled out: "D12", and the twin written by its total. In
            // metric that total is 2 × 12 = 24, searched with a space on both sides so that a
            // longer number holding 24 does not match; in the other system the text sought is "
            // @".
            for (const auto& text : std::vector<std::string>{summary, notes, proposed}) {
                EXPECT_FALSE(contains(text, "D12")) << where << ": " << text;
                EXPECT_FALSE(contains(text, " " + twinTotal)) << where << ": " << text;
            }
        }
    }
}

TEST(SetNamesAgree, ATechnicalPlansTwinIsOneSetEverywhere) {
    // The technical planner keeps a catalogue twin as one cylinder of both volumes.
    auto input = PlanInput::sampleTech();
    // The first cylinder is changed and read by index below, so a sample that is too short has to
    // stop the test here.
    ASSERT_GE(input.cylinders.size(), 2u);
    // A volume of 24 L on one cylinder entry stands for both halves of the twin. SetName has to
    // split it again, which the search for "2 × " in the name confirms. The guided mapper in the
    // test above instead delivers the halves as separate cylinders.
    input.cylinders[0].volumeL = 24;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto result = Planning::plan(input);
        ASSERT_FALSE(result.error) << variant.name;
        const auto& twin = input.cylinders[0];
        const auto name = SetName::withGas(GasWords::shown(twin.gas.name()), twin);
        EXPECT_TRUE(contains(name, "2 × ")) << variant.name << ": " << name;
        const auto gasLeft = GasRemaining::lines(input, result, GasRemaining::Scenario::plan);
        // Calling rfind with position 0 can match at the start of the line alone, so this asks for
        // a gas-left line that begins with the name and a colon, not one that mentions it further
        // on.
        EXPECT_TRUE(std::any_of(gasLeft.begin(), gasLeft.end(),
                                [&](const std::string& l) { return l.rfind(name + ":", 0) == 0; }))
            << variant.name << ": " << name;
        EXPECT_TRUE(contains(PlanFormatter::wetNotes(input, result, nullptr, input.name), name))
            << variant.name;
        EXPECT_TRUE(contains(GasProposal::setSummary(input), SetName::of(twin))) << variant.name;
        // Equality here, not a search: the label must hold nothing beyond the gas and the set.
        EXPECT_EQ(CylinderLabels::label(twin), name) << variant.name;
        // The note that the set takes more than one fill counts cylinders, each named as the
        // set names one of them.
        const auto set = SetName::of(twin);
        // Cuts the name of one cylinder out of the set name, the part behind the multiplication
        // sign. The length is taken from the string itself because the sign takes more than one
        // byte in UTF-8.
        const auto each = set.substr(set.find(" × ") + std::string(" × ").size());
        // Asks for three times the start pressure. Three fills of a set of two are 3 × 2 = 6
        // cylinders, which is the number looked for in the text below.
        const auto more = GasWords::more(3 * twin.startPressureBar, fillOf(twin));
        EXPECT_TRUE(contains(more, " 6 ")) << variant.name << ": " << more;
        EXPECT_TRUE(contains(more, " " + each + " "))
            << variant.name << ": " << more << " / " << set;
    }
}

TEST(SetNamesAgree, ACaveProposalIsTheSameSetInEitherUnits) {
    // The same dive from the same stored figures, shown in metres and in feet: the proposal is
    // worked out once, so picks, gases, roles and cylinder counts agree. Only the cylinders it
    // is made of are each system's standard ones (12 L at 200 bar, 88 cu ft at 3 000 psi).
    const auto c = context(UnitSystem::metric);
    // One cylinder set of a proposal card, flattened for comparison. The volume is that of a
    // single cylinder and not of the set, so it can be looked up among the standard sizes.
    struct Part {
        CalcPick pick;
        std::string gas;
        GasRole role;
        std::int64_t count;
        double eachL;
        double fillBar;
    };
    const auto parts = [&](const ModeTree& tree, UnitSystem system) {
        // The guard has to be in place before the cards are calculated and stay until the sets are
        // split, since both steps run under the chosen unit system.
        const tests::ScopedUnits units(system);
        std::vector<Part> out;
        for (const auto& card : DuzeduridGasFork::calcCards(tree, c)) {
            for (const auto& cylinder : card.cylinders) {
                // A throwaway cylinder that carries volume, pressure and role into setParts. Its
                // random id and its air are placeholders that are not compared; the gas that is
                // compared comes from the card.
                const Cylinder sized(Uuid::random(), Gas::air, cylinder.role, cylinder.volumeL,
                                     cylinder.startBar, true);
                const auto [count, each] = GasProposal::setParts(sized);
                out.push_back({card.pick, cylinder.gas, cylinder.role, count, each.volumeL,
                               cylinder.startBar});
            }
        }
        return out;
    };
    for (const double lengthM : {600.0, 1000.0}) {
        auto tree = caveLine(lengthM, 20);
        // The gas branch is set to calculation before the cards are requested, and the same tree
        // then goes into both runs.
        tree.answers.branch = GasBranch::calc;
        const auto metric = parts(tree, UnitSystem::metric);
        const auto imperial = parts(tree, UnitSystem::imperial);
        ASSERT_FALSE(metric.empty()) << lengthM;
        // The sets are compared by index, so equal sizes are a precondition for reading
        // imperial[i]. It follows that cards and their cylinders must also come in the same order
        // in both systems.
        ASSERT_EQ(imperial.size(), metric.size()) << lengthM;
        const auto& metricSet = ProposalCylinders::of(UnitSystem::metric);
        const auto& imperialSet = ProposalCylinders::of(UnitSystem::imperial);
        for (std::size_t i = 0; i < metric.size(); ++i) {
            const auto& m = metric[i];
            const auto& f = imperial[i];
            EXPECT_EQ(f.pick, m.pick) << lengthM;
            EXPECT_EQ(f.gas, m.gas) << lengthM;
            EXPECT_EQ(f.role, m.role) << lengthM;
            EXPECT_EQ(f.count, m.count) << lengthM << " " << m.gas;
            // Litres are matched within 1e-6 because sizes held as floating-point values need not
            // be equal to the last bit.
            const auto standard = [](const ProposalCylinders& set, double litres) {
                return std::any_of(set.sizesL.begin(), set.sizesL.end(),
                                   [&](double size) { return std::fabs(size - litres) < 1e-6; });
            };
            EXPECT_TRUE(standard(metricSet, m.eachL)) << lengthM << " " << m.eachL;
            EXPECT_TRUE(standard(imperialSet, f.eachL)) << lengthM << " " << f.eachL;
            EXPECT_NEAR(m.fillBar, metricSet.fillBar, 1e-6) << lengthM;
            EXPECT_NEAR(f.fillBar, imperialSet.fillBar, 1e-6) << lengthM;
        }
    }
}

} // namespace ostrakel_tests::set_names_agree_test_cpp
