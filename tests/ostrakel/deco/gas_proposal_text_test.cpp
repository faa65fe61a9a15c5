// Texts of a gas set: modes, sizes, summary, plan name and the explanatory paragraphs.
#include "ostrakel/deco/gas_proposal.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::gas_proposal_text_test_cpp {

using namespace ostrakel;
using namespace planner_test;

// These tests check the texts that describe a gas set: cylinder names and sizes, the selection
// mode, the summary, the plan name and the explanatory paragraphs. The texts are computed from the
// plan together with the current language and unit system, so the tests open scopes for these
// before asking for a text. Sentences are compared through their text ids, while names and sizes
// are spelled out because splitting a volume into cylinders and rounding it is what matters there.
TEST(GasSetTexts, SetNameCountsStandardCylinders) {
    tests::ScopedLanguage en("en");
    // A total volume is split into equal cylinders of a known size where one fits: 33.3 L becomes
    // 3 × 11.1. 15 L fits none and stays whole, and so does 60 L, which would take five of 12 L;
    // the highest count in the table is four.
    struct Case {
        double litres;
        std::string expected;
    } cases[] = {
        {12, "12 L"},         {24, "2 × 12 L"}, {33.3, "3 × 11.1 L"}, {16.5, "3 × 5.5 L"},
        {14, "2 × 7 L"},      {36, "3 × 12 L"}, {60, "60 L"},         {15, "15 L"},
        {22.2, "2 × 11.1 L"}, {48, "4 × 12 L"}, {3, "3 L"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetName::of(cylinder(Gas::air, GasRole::bottom, c.litres)), c.expected)
            << c.litres;
    }
    // The German scope covers the English one from here on and brings the decimal comma and the
    // small l.
    tests::ScopedLanguage de("de");
    EXPECT_EQ(SetName::of(cylinder(Gas::air, GasRole::bottom, 11.1)), "11,1 l");
}

TEST(GasSetTexts, ImperialSizesInCubicFeetAtTheWorkingPressure) {
    UnitScope imperial(UnitSystem::imperial);
    // The size speaks the interface language, as the figures beside it do.
    struct Case {
        const char* language;
        std::string cubicFeet;
    };
    const Case cases[] = {{"en", "cu ft"}, {"ru", "\u043a\u0443\u0431. \u0444\u0442"}};
    for (const auto& l : cases) {
        tests::ScopedLanguage language(l.language);
        const auto psi = Units::label(UnitQuantity::pressure);
        auto c = cylinder(Gas::air, GasRole::bottom, 11.1, 232);
        // The working pressure decides the size when it is set, not the fill of 232 bar: 11.1 L ×
        // 207 bar / 28.32 is about 81 cu ft.
        c.workingPressureBar = 207;
        EXPECT_EQ(GasProposal::unitSize(c), "81 " + l.cubicFeet + " @ " +
                                                Units::number(207, UnitQuantity::pressure) + " " +
                                                psi)
            << l.language;
        // Without a working pressure the fill is used instead: 11.1 × 232 / 28.32 is about 91 cu
        // ft, and the pressure shown changes with it.
        c.workingPressureBar.reset();
        EXPECT_EQ(GasProposal::unitSize(c), "91 " + l.cubicFeet + " @ " +
                                                Units::number(232, UnitQuantity::pressure) + " " +
                                                psi)
            << l.language;
        // The set's name gives the cubic feet of each, as the diver names the cylinders owned.
        auto twin = cylinder(Gas::air, GasRole::bottom, 22.2, 207);
        // The count comes first and the gas is then divided: 22.2 × 207 / 28.32 is about 162 cu
        // ft, or 81 for each of the two.
        EXPECT_EQ(SetName::of(twin), "2 × 81 " + l.cubicFeet) << l.language;
    }
}

TEST(GasSetTexts, TwinSetReadsAsEntered) {
    // A pair read back as four halves, or a catalogue set as one big cylinder, names a set
    // the diver does not carry.
    const double bar3000 = 3000 / 14.5037738;
    struct Case {
        double litres;
        std::optional<std::string> model;
        std::string metric;
        std::string imperial;
    } cases[] = {
        {22.0, std::nullopt, "2 × 11 L", "2 × 80 cu ft"},
        {24.0, std::nullopt, "2 × 12 L", "2 × 88 cu ft"}, // never 4 × 6
        {28.0, std::nullopt, "2 × 14 L", "2 × 102 cu ft"},
        {48.0, std::nullopt, "4 × 12 L", "4 × 88 cu ft"},    // a proposal of four 12 L stays four
        {20.0, "twin-2x10-232", "2 × 10 L", "2 × 73 cu ft"}, // a catalogue set names its count
        {26.2, "twin-2xlp85", "2 × 13.1 L", "2 × 96 cu ft"},
        {14.0, "twin-2x7-232", "2 × 7 L", "2 × 51 cu ft"},
    };
    tests::ScopedLanguage en("en");
    for (const auto system : {UnitSystem::metric, UnitSystem::imperial}) {
        UnitScope units(system);
        for (const auto& c : cases) {
            auto set = cylinder(Gas::air, GasRole::bottom, c.litres, bar3000);
            // Only rows that name a catalogue model get a body. Its model supplies the count, so
            // 20 L reads as 2 × 10 L.
            if (c.model) {
                set.body = CylinderBody{.modelId = c.model};
            }
            EXPECT_EQ(SetName::of(set), system == UnitSystem::metric ? c.metric : c.imperial)
                << c.litres;
        }
    }
    UnitScope imperial(UnitSystem::imperial);
    EXPECT_EQ(SetName::of(cylinder(Gas::air, GasRole::bottom, 22.0, bar3000)), "2 × 80 cu ft");
}

// Open circuit names one mode. A rebreather names two, the diluent's first and then the one for
// the other gases; swapping both settings swaps the names, which shows that neither is read from
// the wrong field.
TEST(GasSetTexts, ModeLines) {
    tests::ScopedLanguage en("en");
    auto oc = PlanInput::sampleTech();
    EXPECT_EQ(GasProposal::modeLine(oc), I18n::text(1395, I18n::text(2550)));
    auto ccr = PlanInput::sampleCCR();
    EXPECT_EQ(GasProposal::modeLine(ccr), I18n::text(1396, I18n::text(1365), I18n::text(2550)));
    ccr.settings.gasSetDiluentMode = GasSelectionMode::agency;
    ccr.settings.gasSetGasMode = GasSelectionMode::density;
    EXPECT_EQ(GasProposal::modeLine(ccr), I18n::text(1396, I18n::text(2550), I18n::text(1365)));
    EXPECT_EQ(GasProposal::modeName(GasSelectionMode::density), I18n::text(1365));
}

// Disabled cylinders are left out, but a rebreather's oxygen cylinder comes from the settings and
// has no such switch, so it remains even when the listed cylinders are all disabled.
TEST(GasSetTexts, SetSummaryLeavesOutDisabledCylinders) {
    tests::ScopedLanguage en("en");
    auto p = PlanInput::sampleTech();
    p.cylinders[2].enabled = false;
    EXPECT_EQ(GasProposal::setSummary(p), "Trimix 21/35 2 × 12 L; Nitrox 50 11.1 L");
    auto ccr = PlanInput::sampleCCR();
    for (auto& c : ccr.cylinders) {
        c.enabled = false;
    }
    EXPECT_EQ(GasProposal::setSummary(ccr), "O₂ 3 L");
    ccr.cylinders[0].enabled = true;
    EXPECT_EQ(GasProposal::setSummary(ccr), "Trimix 18/45 3 L; O₂ 3 L");
    p.cylinders.clear();
    // A plan without cylinders gives an empty text, with no separator left over.
    EXPECT_EQ(GasProposal::setSummary(p), "");
}

TEST(GasSetTexts, PlanNameCountsTheBottomTimeTheResultNames) {
    tests::ScopedLanguage en("en");
    PlanSettings settings;
    // At 20 m/min the descent to 40 m takes 2 minutes. The expected 25 minutes show that it is not
    // added on top of the level's duration.
    settings.descentRate = 20;
    settings.ascentRate = 10;
    const auto one = plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 25)}, settings);
    // The descent is part of the bottom time, as the result, the slate and the list count it.
    EXPECT_EQ(GasProposal::planName(one), "OC 40 m · 25 min");
    auto three = plan({cylinder(Gas::air, GasRole::bottom)},
                      {level(40, 25), level(20, 12), level(20, 5)}, settings);
    three.settings.mode = BreathingMode::ccr;
    // The name takes the deepest level and the sum of the durations, 25 + 12 + 5 = 42, without
    // adding time for moving between levels.
    EXPECT_EQ(GasProposal::planName(three), "CCR 40 m · 42 min");
    // No levels gives zeros instead of a failure.
    EXPECT_EQ(GasProposal::planName(plan({}, {}, settings)), "OC 0 m · 0 min");
}

// Open circuit gets two paragraphs. A rebreather plan with levels gets a third on bailout, which
// is written either for the turn point or for the end of the dive, depending on the settings and
// on a cave part.
TEST(GasSetExplainer, Paragraphs) {
    tests::ScopedLanguage en("en");
    const auto oc = PlanInput::sampleTech();
    const auto ocParagraphs = GasSetExplainer::paragraphs(oc);
    ASSERT_EQ(ocParagraphs.size(), 2u);
    EXPECT_EQ(ocParagraphs[0],
              I18n::text(2555, GasProposal::modeLine(oc), "30 m", "21 m", "6 m", "60 m"));
    EXPECT_EQ(ocParagraphs[1], I18n::text(2556));

    auto ccr = PlanInput::sampleCCR();
    const auto turn = GasSetExplainer::paragraphs(ccr);
    ASSERT_EQ(turn.size(), 3u);
    // Only the first 20 bytes are compared, enough to tell the turn-point sentence from the other
    // one without repeating the values filled in later.
    EXPECT_EQ(turn[2].rfind(I18n::text(1413, "60 m", "", "60 m", "").substr(0, 20), 0), 0u);
    EXPECT_EQ(turn[2].back(), '.') << "no blank left where the deepest note would go";

    ccr.settings.bailoutTurnPoint = false;
    // The dive ends shallower than its deepest point, so the paragraph must give the 30 m of the
    // last level and add the note on the deepest one, 50 m.
    ccr.levels = {level(50, 20), level(30, 20)};
    const auto end = GasSetExplainer::paragraphs(ccr);
    ASSERT_EQ(end.size(), 3u);
    const std::string deepest = I18n::text(1414, "50 m");
    EXPECT_NE(end[2].find(deepest), std::string::npos) << end[2];
    EXPECT_NE(end[2].find("30 m"), std::string::npos) << end[2];
    // A placeholder name left in the text would mean that its value was never filled in.
    EXPECT_EQ(end[2].find("EX_END"), std::string::npos);

    // A cave part puts the turn point back, whatever the setting says.
    ccr.vizu = VizuPlan{};
    EXPECT_EQ(GasSetExplainer::paragraphs(ccr)[2].rfind(
                  I18n::text(1413, "50 m", "", "", "").substr(0, 20), 0),
              0u);
    // Without levels there is no depth to explain the bailout for, so the third paragraph is
    // dropped although the plan is still a rebreather plan.
    ccr.levels.clear();
    EXPECT_EQ(GasSetExplainer::paragraphs(ccr).size(), 2u);
}

} // namespace ostrakel_tests::gas_proposal_text_test_cpp
