// A cave plan's fills typed in psi, its oxygen cylinder, its counts of cylinders to add and its
// name: one figure for each on every output, in either unit system and language.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_fix181_cards.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_internal.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/numeric.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace ostrakel_tests::plan_figures_agree_cave_fill_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

const double psi3000 = Units::metricFromDisplay(3000, UnitQuantity::pressure, UnitSystem::imperial);

/// 3,000 ft at 100 ft on the sample rebreather, every cylinder and the oxygen filled to 3000 psi
/// as a diver types it: the bailout from the target is short.
PlanInput psiRebreather() {
    auto plan = VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 30.48, 914.4);
    plan.settings.bailoutTurnPoint = false;
    for (auto& c : plan.cylinders) {
        c.startPressureBar = psi3000;
    }
    plan.settings.ccrO2CylinderBar = psi3000;
    return plan;
}

/// 2,000 ft at 60 ft on a sidemount pair of 88 cu ft EAN32 at 3000 psi, as the wizard made it:
/// the back gas runs out 600 psi short of each cylinder's 1000 psi reserve.
PlanInput sidemountPair() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) +
                     "/plan_record/walked_cave_sidemount_psi.json");
    return planInputFromJson(nlohmann::json::parse(in), DateCoding::store);
}

} // namespace

TEST(PlanFiguresAgree, ABailoutFillTypedInPsiReadsAsTypedWhereverItIsAvailable) {
    // A walk read "3 000 psi" on every cylinder card and "2 988 psi available" in the verdict:
    // the gas carried was taken down to whole bar (206) before it was shown in psi.
    const PlanInput input = psiRebreather();
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto result = checked(input);
        ASSERT_TRUE(result.bailout) << variant.name;
        const auto* worst = worstRow(result);
        ASSERT_NE(worst, nullptr) << variant.name;
        ASSERT_FALSE(worst->ok) << variant.name << ": the case no longer fails";
        const auto figures = Vizu::bailoutFigures(input, *worst);
        ASSERT_TRUE(figures) << variant.name;
        // Nothing of the bailout is breathed before the failure: all of it is available.
        const std::string fill = Units::format(psi3000, UnitQuantity::pressure);
        EXPECT_EQ(Vizu::haveArg(*figures).shownText(), fill) << variant.name;
        EXPECT_EQ(Vizu::shownHave(*figures),
                  roundHalfAway(Units::display(psi3000, UnitQuantity::pressure)))
            << variant.name;
        const std::string warning = Vizu::bailoutShortText(input, *input.vizu, *worst);
        EXPECT_TRUE(contains(warning, fill)) << variant.name << ": " << warning;
        const auto lines = VizuFormatter::bailoutLines(input, result);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return contains(l, fill) && contains(l, Vizu::needArg(*figures).shownText());
        })) << variant.name;
        // Cylinders to add, each keeping the reserve: never fewer than the shortfall takes (the
        // sentence once counted them as full fills).
        double volume = 0;
        double each = 0;
        for (const auto& c : input.cylinders) {
            if (c.enabled && c.gas.name() == worst->gas &&
                (c.role == GasRole::bailout || c.role == GasRole::deco)) {
                volume += c.volumeL;
                each = c.volumeL;
            }
        }
        ASSERT_GT(each, 0) << variant.name;
        const auto fewest =
            static_cast<std::int64_t>(std::ceil((figures->needBar - figures->haveBar) * volume /
                                                    (each * (psi3000 - input.settings.reserveBar)) -
                                                1e-9));
        ASSERT_GE(fewest, 2) << variant.name;
        EXPECT_TRUE(contains(warning, " " + std::to_string(fewest) + " "))
            << variant.name << ": " << warning;
        // The need is never shown below what the check asked for.
        EXPECT_GE(Units::metricFromDisplay(Vizu::shownNeed(*figures), UnitQuantity::pressure),
                  figures->needBar - 1e-9)
            << variant.name;
    }
}

TEST(PlanFiguresAgree, TheRebreathersOxygenCylinderIsOneSizeOnEveryCard) {
    // A walk read "Oxygen: 0.1 cu ft at 3 000 psi" on the gear step (the 3 L of water in cubic
    // feet) beside "Oxygen 22 cu ft" on the check and the details.
    const PlanInput input = psiRebreather();
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto facts = VizuFix181Cards::gearFacts(input, PlanDefaults{});
        ASSERT_TRUE(facts && facts->o2) << variant.name;
        const std::string size = NumberFieldRules::cylinderSizeText(
            input.settings.ccrO2CylinderL, input.settings.ccrO2CylinderBar);
        EXPECT_TRUE(contains(*facts->o2, size)) << variant.name << ": " << *facts->o2;
        if (variant.units == UnitSystem::imperial) {
            EXPECT_TRUE(contains(*facts->o2, "22 ")) << variant.name << ": " << *facts->o2;
            EXPECT_FALSE(contains(*facts->o2, "0.1") || contains(*facts->o2, "0,1"))
                << variant.name << ": " << *facts->o2;
        }
    }
}

TEST(PlanFiguresAgree, CylindersToAddAreNeverTooFewForAPairASetOrOne) {
    // A walk read "each: … 600 psi missing, plus the 1 000 psi back-gas reserve (that takes 1
    // more cylinder of 88 cu ft at 3 000 psi)" for a sidemount pair: the pair lacks 94 cu ft
    // and one such cylinder keeping its reserve gives 58.7 cu ft.
    struct Case {
        const char* name;
        double volumeL; ///< one cylinder
        std::int64_t perSet;
        std::int64_t alike; ///< entries read as one line
        double fillBar;
        double reserveBar;
        double usedBar; ///< of each entry, in bar of the entry
        std::int64_t expected;
    };
    const double psi1000 =
        Units::metricFromDisplay(1000, UnitQuantity::pressure, UnitSystem::imperial);
    const double psi3600 =
        Units::metricFromDisplay(3600, UnitQuantity::pressure, UnitSystem::imperial);
    const Case cases[] = {
        {"sidemount pair in psi", 12, 1, 2, psi3000, psi1000, psi3600, 2},
        {"sidemount pair in bar", 12, 1, 2, 200, 70, 250, 2},
        {"sidemount pair far short", 12, 1, 2, 200, 70, 400, 6},
        {"twin set", 12, 2, 1, 200, 70, 250, 2},
        {"single", 12, 1, 1, 200, 70, 250, 1},
        {"stage", 11.1, 1, 1, 207, 69, 500, 3},
    };
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string which = std::string(c.name) + " · " + variant.name;
            const GasWords::Fill fill =
                GasWords::Fill{c.fillBar, c.perSet, c.volumeL, c.fillBar}.keeping(c.reserveBar);
            // Gas missing and every lost reserve, against what one added cylinder gives above its
            // own reserve.
            const double entryL = c.volumeL * static_cast<double>(c.perSet);
            const double lacking =
                static_cast<double>(c.alike) * entryL * (c.usedBar - c.fillBar + c.reserveBar);
            const auto fewest = static_cast<std::int64_t>(
                std::ceil(lacking / (c.volumeL * (c.fillBar - c.reserveBar)) - 1e-9));
            const std::int64_t counted =
                static_cast<std::int64_t>(c.alike) * GasWords::moreCount(c.usedBar, fill);
            EXPECT_GE(counted, fewest) << which;
            EXPECT_EQ(counted, c.expected) << which;
            const std::string phrase = GasWords::moreForUse(c.usedBar, fill, c.alike);
            EXPECT_TRUE(contains(phrase, " " + std::to_string(c.expected) + " "))
                << which << ": " << phrase;
        }
    }
}

TEST(PlanFiguresAgree, ASidemountPairsGasLeftLineCountsCylindersForThePair) {
    const PlanInput input = sidemountPair();
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto result = checked(input);
        const auto rows = GasRemaining::rows(input, result.plan, GasRemaining::Scenario::plan);
        const auto groups = GasRemaining::groups(rows);
        const auto pair = std::find_if(groups.begin(), groups.end(),
                                       [](const auto& g) { return g.count == 2 && g.row.empty(); });
        ASSERT_NE(pair, groups.end()) << variant.name;
        const std::string line = GasRemaining::line(*pair, "EAN32");
        const GasWords::Fill fill =
            GasWords::Fill{pair->row.startBar, 1, pair->row.volumeL, pair->row.startBar}.keeping(
                pair->row.reserveBar);
        EXPECT_EQ(GasWords::moreCount(pair->row.usedBar, fill), 1) << variant.name;
        EXPECT_TRUE(contains(line, GasWords::moreForUse(pair->row.usedBar, fill, 2)))
            << variant.name << ": " << line;
        EXPECT_FALSE(contains(line, GasWords::moreForUse(pair->row.usedBar, fill)))
            << variant.name << ": " << line;
        if (variant.language == std::string_view("en")) {
            EXPECT_TRUE(contains(line, "2 more cylinders")) << variant.name << ": " << line;
        }
    }
}

TEST(PlanFiguresAgree, ARebreathersShortBailoutNamesTheGasAboveTheReserveAsSuch) {
    // A walk read "EAN50 is short: 149 cu ft needed, 120 cu ft carried" while 160 cu ft were
    // carried: the figure is the gas above the reserve.
    const PlanInput input = psiRebreather();
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto result = checked(input);
        const auto row = VizuWhatIf::detail::emergency(input, *input.vizu, result);
        const std::string reserve =
            Units::format(input.settings.reserveBar, UnitQuantity::pressure);
        EXPECT_TRUE(contains(row.reason, reserve)) << variant.name << ": " << row.reason;
        if (variant.language == std::string_view("en")) {
            EXPECT_TRUE(contains(row.reason, "above the " + reserve + " reserve"))
                << variant.name << ": " << row.reason;
            EXPECT_FALSE(contains(row.reason, "carried")) << variant.name << ": " << row.reason;
        }
    }
}

TEST(PlanFiguresAgree, ACaveSlatesTitleNamesTheSampleAsTheNameFieldDoes) {
    // A walk read "Tx 60 ft · VPM-B +2 · разворот: Трети" on the Russian text slate beside
    // "Tx 60 фт" in the plan's name field and on the slate's PDF.
    PlanInput input = psiRebreather();
    input.name = "Tx 100 ft";
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto result = checked(input);
        const std::string shown = PlanCodes::shownName(input);
        const std::string title = VizuFormatter::title(input, result);
        EXPECT_TRUE(title.starts_with(shown + " ")) << variant.name << ": " << title;
        if (variant.language == std::string_view("ru")) {
            EXPECT_FALSE(contains(title, " ft ")) << variant.name << ": " << title;
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_cave_fill_test_cpp
