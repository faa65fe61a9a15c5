// Proposing a plan's gas set and keeping its proposal mark honest.
#include "ostrakel/deco/gas_proposal.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/model/scr_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace ostrakel_tests::gas_proposal_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

// These tests check how a gas set is proposed for a dive and when the plan may still be called a
// proposal. A proposal is computed from the plan's levels, settings and present cylinders, then
// marked. Later calls compute it again and compare the two sets to decide whether the mark still
// holds, whether a new set is due, or whether the diver has changed something. Most tests start
// from a sample plan and alter just the fields under test. The short helper asks for a proposal
// with both optional arguments left empty.
std::optional<PlanInput> fresh(const PlanInput& input) {
    return GasProposal::fresh(input, std::nullopt, std::nullopt);
}

GasSetAcceptance acceptance() {
    return GasSetAcceptance("user");
}

} // namespace

TEST(GasProposal, PickedBottomGasPassesThePlansOwnDensityCheck) {
    // A proposal marked as the one to take must not be what its own result then warns about.
    const auto densityWarning = [](const PlanWarning& w) {
        // Warnings are matched by text id, so the check depends neither on the interface language
        // nor on the wording.
        return w.textId == PlannerText::bottomDensityHigh.value ||
               w.textId == PlannerText::bottomDensityLimit.value;
    };
    // Nine depths in two selection modes give 18 plans. The proposal and the density check have to
    // agree at the edges where the picked gas changes, which a single depth would not show.
    for (const double depth : {45.0, 50.0, 55.0, 60.0, 65.0, 70.0, 75.0, 80.0, 90.0}) {
        for (const auto mode : {GasSelectionMode::agency, GasSelectionMode::density}) {
            SCOPED_TRACE(testing::Message() << depth << " m, mode " << static_cast<int>(mode));
            auto input = PlanInput::sampleTech();
            input.settings.gasSetGasMode = mode;
            input.settings.model = DecoModel::buhlmannGF(30, 70);
            input.levels = {level(depth, 24)};
            const auto proposed = fresh(input);
            ASSERT_TRUE(proposed);
            // The proposal itself is planned, not the input, so the warnings come from the gas
            // that was picked.
            const auto result = Planning::plan(*proposed);
            ASSERT_FALSE(result.error) << *result.error;
            for (const auto& w : result.warnings) {
                EXPECT_FALSE(densityWarning(w)) << w.text;
            }
        }
    }
}

// Three inputs yield no proposal: a plan without levels, one whose levels are all at 0 m, and one
// with semi-closed settings. Callers must therefore test the optional before using it.
TEST(GasProposal, FreshGivesNothingWithoutADive) {
    auto noLevels = PlanInput::sampleTech();
    noLevels.levels.clear();
    EXPECT_FALSE(fresh(noLevels));
    auto surface = PlanInput::sampleTech();
    surface.levels = {level(0, 10), level(0, 5)};
    EXPECT_FALSE(fresh(surface));
    auto scr = PlanInput::sampleTech();
    scr.settings.scr = ScrSettings{};
    EXPECT_FALSE(fresh(scr));
}

TEST(GasProposal, FreshOpenCircuitSet) {
    auto input = PlanInput::sampleTech();
    // Set only so that the loop below can show it being cleared: a cylinder that keeps its id
    // still loses the working pressure entered for the old one.
    input.cylinders[0].workingPressureBar = 232;
    input.cylinders.pop_back(); // one deco cylinder left
    // Zero minutes for a gas switch is raised to 1 in the proposal.
    input.settings.gasSwitchMinutes = 0;
    input.settings.gasSetAccepted = acceptance();
    input.levels = {level(50, 20), level(40, 10)};

    const auto proposed = fresh(input);
    ASSERT_TRUE(proposed);
    EXPECT_TRUE(GasProposal::isProposed(*proposed));
    // The acceptance belonged to the old set, so a newly proposed one must not inherit it.
    EXPECT_FALSE(proposed->settings.gasSetAccepted);
    EXPECT_EQ(proposed->settings.gasSwitchMinutes, 1);
    ASSERT_GE(proposed->cylinders.size(), 3u);

    // Identities kept role by role; a cylinder the input did not have gets a new one.
    std::map<GasRole, std::vector<Uuid>> own;
    for (const auto& c : input.cylinders) {
        own[c.role].push_back(c.id);
    }
    std::map<GasRole, std::size_t> seen;
    std::set<Uuid> inputIds;
    for (const auto& c : input.cylinders) {
        inputIds.insert(c.id);
    }
    for (const auto& c : proposed->cylinders) {
        // Counts the cylinders met so far with this role. The second deco cylinder gets k = 1, and
        // since the input has only one deco cylinder left, it must carry an id the input does not
        // know.
        const std::size_t k = seen[c.role]++;
        if (k < own[c.role].size()) {
            EXPECT_EQ(c.id, own[c.role][k]);
            // Checked only for cylinders whose id was taken over from the input, where the old
            // value could have come along.
            EXPECT_FALSE(c.workingPressureBar);
        } else {
            EXPECT_FALSE(inputIds.contains(c.id));
        }
    }
    EXPECT_GE(seen[GasRole::deco], 2u) << "a second deco gas beyond the input's one";

    // Every level breathes the proposed bottom cylinder; the profile stays.
    ASSERT_EQ(proposed->levels.size(), 2u);
    // The main cylinder is looked up by role, because its place in the proposed list is not fixed.
    // Its distance from the beginning is the index the levels must hold.
    const auto main = std::find_if(proposed->cylinders.begin(), proposed->cylinders.end(),
                                   [](const auto& c) { return c.role == GasRole::bottom; });
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(proposed->levels[i].cylinderIndex, main - proposed->cylinders.begin());
        // The level ids stay too, so anything that refers to a level by id still finds it after
        // the proposal.
        EXPECT_EQ(proposed->levels[i].id, input.levels[i].id);
        EXPECT_EQ(proposed->levels[i].depthM, input.levels[i].depthM);
    }
}

// The diver's own twin is kept when it holds enough gas for the dive, and replaced by a larger set
// only when it does not. In the second case the advice must say so and name both sets.
TEST(GasProposal, TheDiversTwinCarriesTheProposedBackGasUnlessTheWorstCaseFallsShort) {
    // A diver on a 2 x 12 L twin was proposed 4 x 12 L: the cylinders were set aside before the
    // main gas was sized, so the size came from the offered sets, never from the kit.
    struct Case {
        const char* name;
        double depthM;
        double minutes;
        bool kept;
    };
    for (const auto& c : {Case{"twin enough", 40, 20, true}, Case{"twin short", 50, 25, false}}) {
        SCOPED_TRACE(c.name);
        auto input = PlanInput::sampleTech();
        // Leaves the twin as the only cylinder, so the size of the back gas can come either from
        // it or from the offered sets.
        input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
        auto& twin = input.cylinders[0];
        twin.gas = Gas(0.21, 0); // air, which the depth may not suit: the gas is proposed anew
        twin.volumeL = 24;
        twin.startPressureBar = 232;
        input.levels = {level(c.depthM, c.minutes)};

        const auto proposed = fresh(input);
        ASSERT_TRUE(proposed);
        // Found through the level's index rather than by role, so the check covers the cylinder
        // that is actually breathed; at() throws if the index is out of range.
        const auto& main = proposed->cylinders.at(
            static_cast<std::size_t>(proposed->levels.front().cylinderIndex));
        EXPECT_EQ(main.role, GasRole::bottom);
        // The id stays the twin's even when the size grows: the proposal changes the diver's
        // cylinder instead of adding another.
        EXPECT_EQ(main.id, twin.id);

        // Asks the advisor directly for the same dive, because the notes are in its advice and not
        // in the plan. The cylinders are removed and the twin is passed separately as the set the
        // diver owns.
        auto blank = input;
        blank.cylinders.clear();
        blank.levels.front().cylinderIndex = 0;
        const auto advice =
            BailoutAdvisor::adviseResult(blank, std::nullopt, std::nullopt, twin).advice;
        ASSERT_TRUE(advice);
        const auto said =
            std::find_if(advice->notes.begin(), advice->notes.end(), [&](const std::string& note) {
                return note.find(SetName::of(twin)) != std::string::npos;
            });
        if (c.kept) {
            EXPECT_EQ(main.volumeL, 24);
            EXPECT_EQ(main.startPressureBar, 232);
            // The message is built only when the check fails, and then the iterator points to a
            // real note, so the end is not dereferenced.
            EXPECT_EQ(said, advice->notes.end()) << *said;
        } else {
            EXPECT_GT(main.volumeL, 24);
            ASSERT_NE(said, advice->notes.end())
                << "the more is said, naming the twin: " << ::testing::PrintToString(advice->notes);
            EXPECT_NE(said->find(SetName::of(main)), std::string::npos) << *said;
            // rfind with position 0 tests whether the note starts with the given text. Comparing
            // only the first 8 bytes keeps the values filled in later in the sentence out of the
            // check.
            EXPECT_EQ(said->rfind(I18n::text(TextId{28600}, "").substr(0, 8), 0), 0u) << *said;
        }
        // Made again, as every recalculation does, the proposal stays where it is.
        const auto again = fresh(*proposed);
        // The size must be stable under repetition: a proposal fed back as input gives the same
        // volume, otherwise a recalculation could enlarge the set again and again.
        ASSERT_TRUE(again);
        EXPECT_EQ(again->cylinders.at(static_cast<std::size_t>(again->levels.front().cylinderIndex))
                      .volumeL,
                  main.volumeL);
    }
}

TEST(GasProposal, FreshRebreatherSetSizesTheOxygenCylinder) {
    auto input = PlanInput::sampleCCR();
    // Half a litre is too small for the dive, which forces a new oxygen cylinder of 2 or 3 L at
    // 200 bar. Its size and pressure live in the settings, not in the cylinder list.
    input.settings.ccrO2CylinderL = 0.5;
    const auto proposed = fresh(input);
    ASSERT_TRUE(proposed);
    EXPECT_EQ(proposed->cylinders[0].role, GasRole::diluent);
    EXPECT_EQ(proposed->cylinders[0].id, input.cylinders[0].id);
    for (const auto& l : proposed->levels) {
        // Levels breathe the diluent at index 0; the cylinders after it may only be bailout.
        EXPECT_EQ(l.cylinderIndex, 0);
    }
    for (std::size_t i = 1; i < proposed->cylinders.size(); ++i) {
        EXPECT_EQ(proposed->cylinders[i].role, GasRole::bailout);
    }
    EXPECT_TRUE(proposed->settings.ccrO2CylinderL == 2 || proposed->settings.ccrO2CylinderL == 3);
    EXPECT_EQ(proposed->settings.ccrO2CylinderBar, 200);
}

TEST(GasProposal, EachUnitSystemIsOfferedItsOwnCylinders) {
    // An imperial diver buys cylinders by the cubic feet they hold at 3 000 psi; a metric one
    // by litres at 200 bar. A proposal is never one system's cylinder read in the other.
    struct Case {
        const char* name;
        UnitSystem units;
        bool ccr;
        std::vector<double> sizes; ///< litres in metric, cubic feet at the fill in imperial
        double fill;               ///< in the system's own unit
    } const cases[] = {
        {"metric open circuit", UnitSystem::metric, false, {3, 5.5, 7, 11.1, 12}, 200},
        {"imperial open circuit", UnitSystem::imperial, false, {19, 40, 50, 80, 88}, 3000},
        {"metric rebreather", UnitSystem::metric, true, {2, 3, 5.5, 7, 11.1, 12}, 200},
        {"imperial rebreather", UnitSystem::imperial, true, {13, 19, 40, 50, 80, 88}, 3000},
    };
    for (const auto& c : cases) {
        // The scope must be open before the proposal is made, since the unit system decides which
        // cylinders are offered. It also governs the conversions and names used in the checks
        // below.
        const UnitScope units(c.units);
        const tests::ScopedLanguage language("en");
        const bool imperial = c.units == UnitSystem::imperial;
        auto input = c.ccr ? PlanInput::sampleCCR() : PlanInput::sampleTech();
        input.levels = {level(c.ccr ? 60 : 50, 25)};
        // An oxygen cylinder too small for the dive, so that one is proposed.
        input.settings.ccrO2CylinderL = 0.5;
        const auto proposed = fresh(input);
        ASSERT_TRUE(proposed) << c.name;
        // Tells whether a volume is one to four cylinders of an offered size. In metric, 24 L
        // matches as 2 × 12.
        const auto named = [&](double litres, double bar) {
            // Imperial sizes count the gas held, not the water volume: litres times bar, divided
            // by the litres in a cubic foot. A twin holding 160 cu ft at its fill then matches as
            // 2 × 80.
            const double each = imperial ? litres * bar / Units::litresPerCubicFoot : litres;
            for (int n = 1; n <= 4; ++n) {
                for (const double size : c.sizes) {
                    if (std::fabs(each - n * size) < 1e-6) {
                        return true;
                    }
                }
            }
            return false;
        };
        std::size_t added = 0;
        for (const auto& cylinder : proposed->cylinders) {
            // Compares whole cylinders, not ids. One that kept its id but got a new size or
            // pressure counts as proposed and is checked; an untouched one may have a size outside
            // the list.
            const bool own = std::any_of(input.cylinders.begin(), input.cylinders.end(),
                                         [&](const Cylinder& o) { return o == cylinder; });
            if (own) {
                continue;
            }
            ++added;
            const double fill = Units::display(cylinder.startPressureBar, UnitQuantity::pressure);
            EXPECT_NEAR(fill, c.fill, 1e-6) << c.name << ": " << SetName::of(cylinder);
            EXPECT_TRUE(named(cylinder.volumeL, cylinder.startPressureBar))
                << c.name << ": " << SetName::of(cylinder);
        }
        // Without this the loop could pass by skipping every cylinder as the diver's own.
        EXPECT_GT(added, 0u) << c.name;
        if (c.ccr) {
            // The oxygen cylinder is not in the list walked above, so it needs its own check with
            // the size and pressure from the settings.
            EXPECT_TRUE(
                named(proposed->settings.ccrO2CylinderL, proposed->settings.ccrO2CylinderBar))
                << c.name << ": oxygen " << proposed->settings.ccrO2CylinderL;
            EXPECT_NEAR(Units::display(proposed->settings.ccrO2CylinderBar, UnitQuantity::pressure),
                        c.fill, 1e-6)
                << c.name;
        }
        // The assumptions state the set the proposal is made of, in the units it is bought in.
        const auto assumptions = GasSetReview::assumptionsOf(*proposed, std::nullopt);
        // The imperial text stops after the first digit of the pressure, so the check does not
        // depend on how 3000 is grouped or labelled.
        const std::string stated = imperial ? "80 cu ft @ 3" : "11.1 L";
        EXPECT_TRUE(std::any_of(assumptions.begin(), assumptions.end(), [&](const std::string& a) {
            return a.find(stated) != a.npos;
        })) << c.name;
    }
}

// The mark counts only in a plan without a cave part: isProposed turns false once one is added,
// even though the setting itself was not touched. Marking a set as proposed also drops an earlier
// acceptance, and marking it as edited drops the proposal mark.
TEST(GasProposal, ProposedMarkNeedsNoCavePart) {
    auto p = GasProposal::markProposed(PlanInput::sampleTech());
    EXPECT_TRUE(GasProposal::isProposed(p));
    p.vizu = VizuPlan{};
    EXPECT_FALSE(GasProposal::isProposed(p));
    auto accepted = PlanInput::sampleTech();
    accepted.settings.gasSetAccepted = acceptance();
    EXPECT_FALSE(GasProposal::markProposed(accepted).settings.gasSetAccepted);
    EXPECT_FALSE(GasProposal::markEdited(p).settings.gasSetProposed);
    const auto plain = PlanInput::sampleTech();
    // Without a proposal mark there is nothing to clear, so the plan comes back equal.
    EXPECT_EQ(GasProposal::markEdited(plain), plain);
}

// Two sets are the same when their rounded values agree, so tiny differences from computing or
// storing do not end a proposal. Oxygen is compared per mille: 0.2996 and 0.3004 both round to
// 300, whereas 0.3004 and 0.3006 fall to 300 and 301 although they lie closer together.
TEST(GasProposal, SameSetRoundsLikeTheSetKey) {
    const auto base = PlanInput::sampleTech();
    struct Case {
        const char* name;
        double fO2a;
        double fO2b;
        bool same;
    } cases[] = {
        {"both 300 per mille", 0.2996, 0.3004, true},
        {"300 against 301", 0.3004, 0.3006, false},
    };
    for (const auto& c : cases) {
        auto a = base;
        auto b = base;
        a.cylinders[0].gas.fO2 = c.fO2a;
        b.cylinders[0].gas.fO2 = c.fO2b;
        EXPECT_EQ(GasProposal::sameSet(a, b), c.same) << c.name;
    }
    auto other = base;
    other.cylinders[1].switchPpO2 = 1.6;
    EXPECT_FALSE(GasProposal::sameSet(base, other));
    other = base;
    other.cylinders[0].id = Uuid::random();
    other.cylinders[0].workingPressureBar = 300;
    EXPECT_TRUE(GasProposal::sameSet(base, other)) << "identity and working pressure are no part";
    other = base;
    // Levels belong to the comparison too: the same cylinders for another profile are not the same
    // set.
    other.levels.push_back(level(20, 5));
    EXPECT_FALSE(GasProposal::sameSet(base, other));

    auto ccrA = PlanInput::sampleCCR();
    auto ccrB = ccrA;
    // A difference of 0.004 L from the sample's 3 L oxygen cylinder is rounded away; 2 L below is
    // a real change.
    ccrB.settings.ccrO2CylinderL = 3.004;
    EXPECT_TRUE(GasProposal::sameSet(ccrA, ccrB));
    ccrB.settings.ccrO2CylinderL = 2;
    EXPECT_FALSE(GasProposal::sameSet(ccrA, ccrB));
}

// Tells a change to the cylinders from a change to the profile. Adding a level is no cylinder
// edit, even if it breathes another cylinder; changing a fill pressure, or the cylinder an
// existing level uses, is one.
TEST(GasProposal, CylindersEdited) {
    const auto base = PlanInput::sampleTech();
    auto addedLevel = base;
    addedLevel.levels.push_back(level(20, 5, 1));
    EXPECT_FALSE(GasProposal::cylindersEdited(base, addedLevel));
    // Built on the plan with the added level, so the cylinder change must be found even when the
    // profile has changed as well.
    auto otherCylinder = addedLevel;
    otherCylinder.cylinders[2].startPressureBar = 180;
    EXPECT_TRUE(GasProposal::cylindersEdited(base, otherCylinder));
    auto otherChoice = base;
    otherChoice.levels[0].cylinderIndex = 1;
    EXPECT_TRUE(GasProposal::cylindersEdited(base, otherChoice));
    EXPECT_FALSE(GasProposal::cylindersEdited(base, base));
}

TEST(GasProposal, DraftForOneDepthAndTime) {
    PlanSettings settings;
    settings.descentRate = 20;
    settings.gasSetAccepted = acceptance();
    const DiveEnvironment lake(400, WaterType::fresh);
    const auto oc = GasProposal::draft(false, 40, 20, settings, lake, std::nullopt, true);
    ASSERT_EQ(oc.levels.size(), 1u);
    // The level's duration includes the descent: 40 m at 20 m/min takes 2 minutes, and the 20
    // minutes asked for make 22.
    EXPECT_DOUBLE_EQ(oc.levels[0].durationMin, 22);
    EXPECT_EQ(oc.levels[0].depthM, 40);
    EXPECT_TRUE(oc.name.empty());
    EXPECT_EQ(oc.env, lake);
    EXPECT_TRUE(GasProposal::isProposed(oc));
    // The settings passed in carry an acceptance from another plan, which the draft must not take
    // over.
    EXPECT_FALSE(oc.settings.gasSetAccepted);
    EXPECT_EQ(oc.settings.mode, BreathingMode::oc);

    const auto ccr = GasProposal::draft(true, 45, 30, settings, lake, std::nullopt, true);
    EXPECT_EQ(ccr.settings.mode, BreathingMode::ccr);
    EXPECT_EQ(ccr.settings.bailoutTurnPoint, false) << "open-water rebreather plans";
    EXPECT_TRUE(GasProposal::isProposed(ccr));
    // The last argument differs from the call above, yet the turn point stays off for both values.
    const auto ccrClassic = GasProposal::draft(true, 45, 30, settings, lake, std::nullopt, false);
    EXPECT_FALSE(ccrClassic.settings.bailoutTurnPoint);
}

TEST(GasProposal, NoProposalMeansNoProposalMark) {
    // A draft at the surface cannot be proposed: it keeps the sample's cylinder, unmarked.
    PlanSettings settings;
    // Both marks are set in the settings passed in, so the checks show them being removed when no
    // set could be proposed, rather than merely being absent.
    settings.gasSetProposed = true;
    settings.gasSetAccepted = acceptance();
    const auto draft = GasProposal::draft(false, 0, 20, settings,
                                          DiveEnvironment(0, WaterType::salt), std::nullopt, true);
    EXPECT_EQ(draft.cylinders.size(), 1u);
    EXPECT_FALSE(draft.settings.gasSetProposed);
    EXPECT_FALSE(draft.settings.gasSetAccepted);
    EXPECT_FALSE(GasProposal::isProposed(draft));

    // A switch without levels has nothing to propose for.
    auto noLevels = PlanInput::sampleTech();
    noLevels.levels.clear();
    noLevels.settings.gasSetProposed = true;
    // The switch still happens without a proposal: the mode becomes closed circuit with a single
    // cylinder, but the mark that came in is cleared.
    const auto switched =
        GasProposal::switchConfig(noLevels, EquipmentConfiguration::ccr, std::nullopt);
    EXPECT_EQ(switched.settings.mode, BreathingMode::ccr);
    EXPECT_EQ(switched.cylinders.size(), 1u);
    EXPECT_FALSE(switched.settings.gasSetProposed);
}

TEST(GasProposal, SwitchConfiguration) {
    const auto oc = PlanInput::sampleTech();
    // Switching to the configuration the plan already has returns it equal, with no new proposal.
    EXPECT_EQ(GasProposal::switchConfig(oc, EquipmentConfiguration::backmount, std::nullopt), oc);

    auto withScr = oc;
    // An unusual setpoint and semi-closed settings show what an open-circuit plan must not pass
    // on: the rebreather plan takes the sample's setpoint instead of 0.9, and the semi-closed
    // settings are dropped.
    withScr.settings.bottomSetpoint = 0.9;
    withScr.settings.scr = ScrSettings{};
    const auto ccr = GasProposal::switchConfig(withScr, EquipmentConfiguration::ccr, std::nullopt);
    EXPECT_EQ(ccr.settings.mode, BreathingMode::ccr);
    EXPECT_FALSE(ccr.settings.scr);
    EXPECT_EQ(ccr.settings.bottomSetpoint, PlanInput::sampleCCR().settings.bottomSetpoint);
    EXPECT_TRUE(GasProposal::isProposed(ccr));
    EXPECT_EQ(ccr.cylinders[0].role, GasRole::diluent);

    // Back to backmount: the stored snapshot comes back as it was, with no new proposal.
    const auto back =
        GasProposal::switchConfig(ccr, EquipmentConfiguration::backmount, std::nullopt);
    // The cylinders equal those before the first switch, so going to a rebreather and back loses
    // nothing the diver entered.
    EXPECT_EQ(back.cylinders, withScr.cylinders);
    EXPECT_FALSE(GasProposal::isProposed(back));
}

// Two ways to treat a marked set after a change of dive: autoProposal returns a replacement, or
// nothing when none is due, while verified never swaps cylinders here and only clears a mark that
// no longer holds.
TEST(GasProposal, AutoProposalAndVerification) {
    const auto proposed = *GasProposal::proposeFor(PlanInput::sampleTech(), std::nullopt);
    EXPECT_FALSE(GasProposal::autoProposal(proposed, std::nullopt)) << "unchanged set";
    EXPECT_EQ(GasProposal::verified(proposed, std::nullopt), proposed);
    // A set marked as edited is the diver's own, so it is not replaced automatically.
    EXPECT_FALSE(GasProposal::autoProposal(GasProposal::markEdited(proposed), std::nullopt));

    auto deeper = proposed;
    // 75 m for 25 minutes calls for another set than the sample dive, so the old cylinders no
    // longer match what would be proposed.
    deeper.levels = {level(75, 25)};
    const auto again = GasProposal::autoProposal(deeper, std::nullopt);
    ASSERT_TRUE(again);
    EXPECT_FALSE(GasProposal::sameSet(*again, deeper));
    const auto checked = GasProposal::verified(deeper, std::nullopt);
    EXPECT_FALSE(checked.settings.gasSetProposed);
    EXPECT_EQ(checked.cylinders, deeper.cylinders);
}

TEST(GasProposal, VerifiedForNewLimitsReproposesASetMadeWithoutThem) {
    const auto proposed = *GasProposal::proposeFor(PlanInput::sampleTech(), std::nullopt);
    CertCapabilities limitedOxygen;
    limitedOxygen.maxOxygenFraction = 0.40; // no nitrox 50, no oxygen
    // The last argument holds the limits the set may have been made under, here none. The set
    // still matches a proposal made without limits, so it counts as untouched and is proposed
    // again within the new ones.
    const auto kept = GasProposal::verifiedForLimits(proposed, limitedOxygen, {std::nullopt});
    EXPECT_TRUE(GasProposal::isProposed(kept));
    EXPECT_FALSE(GasProposal::sameSet(kept, proposed)) << "re-proposed within the new limits";
    // Repeating the call changes nothing, because the set already matches a proposal under the new
    // limits.
    EXPECT_EQ(GasProposal::verifiedForLimits(kept, limitedOxygen, {std::nullopt}), kept);

    // A set the diver changed since is no proposal under any limits: only the mark goes.
    auto edited = proposed;
    // The volume is changed directly, so the proposal mark is still set. Only the comparison with
    // a recomputed set can reveal the edit.
    edited.cylinders[0].volumeL = 15;
    const auto cleared = GasProposal::verifiedForLimits(edited, limitedOxygen, {std::nullopt});
    EXPECT_FALSE(cleared.settings.gasSetProposed);
    EXPECT_EQ(cleared.cylinders, edited.cylinders);
}

} // namespace ostrakel_tests::gas_proposal_test_cpp
