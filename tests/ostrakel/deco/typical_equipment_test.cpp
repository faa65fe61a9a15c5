// Typical equipment for undescribed plans, its summary line and the equipment prompt.
#include "ostrakel/deco/typical_equipment.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/equipment_prompt.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/rebreather_models.hpp"
#include "ostrakel/text/i18n.hpp"

#include "../../support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::typical_equipment_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

Cylinder cylinder(Gas gas, GasRole role, double volumeL = 12, double startBar = 232,
                  bool enabled = true) {
    Cylinder c(Uuid::random(), gas, role, volumeL, startBar, enabled);
    c.workingPressureBar = 300;
    return c;
}

PlanInput plan(std::vector<Cylinder> cylinders, std::vector<double> depths,
               BreathingMode mode = BreathingMode::oc) {
    std::vector<DiveLevel> levels;
    for (const double depth : depths) {
        levels.emplace_back(Uuid::random(), depth, 20, 0);
    }
    PlanSettings settings;
    settings.mode = mode;
    return PlanInput(Uuid::random(), "test", DiveEnvironment(0, WaterType::salt),
                     std::move(cylinders), std::move(levels), settings, std::nullopt,
                     Date::fromSecondsSince1970(0));
}

PlanInput openCircuit(std::vector<double> depths) {
    return plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas::nitrox(50), GasRole::deco),
                 cylinder(Gas::air, GasRole::bailout, 7, 180)},
                std::move(depths));
}

PlanInput rebreather() {
    return plan({cylinder(Gas::trimix(21, 35), GasRole::diluent, 3, 200),
                 cylinder(Gas::nitrox(50), GasRole::deco, 7, 200),
                 cylinder(Gas::trimix(21, 35), GasRole::bailout, 12, 200),
                 cylinder(Gas::air, GasRole::bottom, 2, 200)},
                {45}, BreathingMode::ccr);
}

TEST(TypicalEquipment, OpenCircuitSizes) {
    struct Case {
        const char* name;
        std::vector<double> depths;
        double bottomL;
    };
    const Case cases[] = {
        {"no levels", {}, 11.1},
        {"exactly 40 m", {20, 40}, 11.1},
        {"within the tolerance", {40.0000000005}, 11.1},
        {"40.1 m", {40.1}, 24.0},
        {"a deeper level anywhere", {45, 30}, 24.0},
    };
    for (const Case& c : cases) {
        const PlanInput input = openCircuit(c.depths);
        const PlanInput result = TypicalEquipment::apply(input);
        EXPECT_EQ(result.cylinders[0].volumeL, c.bottomL) << c.name;
        EXPECT_EQ(result.cylinders[0].startPressureBar, 200) << c.name;
        EXPECT_EQ(result.cylinders[0].workingPressureBar, std::nullopt) << c.name;
        EXPECT_EQ(result.cylinders[1].volumeL, 5.7) << c.name;
        EXPECT_EQ(result.cylinders[1].startPressureBar, 200) << c.name;
        EXPECT_EQ(result.cylinders[1].workingPressureBar, std::nullopt) << c.name;
        // Other roles stay as they were.
        EXPECT_EQ(result.cylinders[2], input.cylinders[2]) << c.name;
        EXPECT_EQ(result.equipmentChoice, "typical") << c.name;
    }
}

// A fill nobody chose is the round figure of the diver's units: 3 000 psi, never "2 901 psi".
TEST(TypicalEquipment, AnImperialDiversTypicalCylindersAreFilledTo3000Psi) {
    const ScopedLanguage language("en");
    const ScopedUnits imperial(UnitSystem::imperial);
    const double psi3000 = 3000 / Units::psiPerBar;
    EXPECT_NEAR(TypicalEquipment::fill(), psi3000, 1e-9);
    EXPECT_EQ(TypicalEquipment::fill(UnitSystem::metric), 200);
    const PlanInput result = TypicalEquipment::apply(openCircuit({45}));
    EXPECT_NEAR(result.cylinders[0].startPressureBar, psi3000, 1e-9);
    EXPECT_NEAR(result.cylinders[1].startPressureBar, psi3000, 1e-9);
    const std::string line = TypicalEquipment::line(result);
    EXPECT_NE(line.find("@ 3\u202F000 psi"), std::string::npos) << line;
    EXPECT_EQ(line.find("2\u202F901"), std::string::npos) << line;
}

// A proposed set was shown cylinder by cylinder; taking the typical kit must plan what was shown.
TEST(TypicalEquipment, AProposedSetKeepsTheCylindersItWasShownWith) {
    const PlanInput own = rebreather();
    PlanInput result = TypicalEquipment::apply(own);
    EXPECT_EQ(result.cylinders, own.cylinders);
    EXPECT_EQ(result.equipmentChoice, "typical");
    EXPECT_EQ(result.settings, own.settings);

    struct Case {
        const char* name;
        PlanInput input;
    };
    const Case cases[] = {{"rebreather", rebreather()}, {"open circuit", openCircuit({45})}};
    for (const Case& c : cases) {
        PlanInput proposed = c.input;
        proposed.settings.gasSetProposed = true;
        result = TypicalEquipment::apply(proposed);
        EXPECT_EQ(result.cylinders, proposed.cylinders) << c.name;
        EXPECT_EQ(result.settings.gasSetProposed, std::nullopt) << c.name;
        EXPECT_EQ(result.equipmentChoice, "typical") << c.name;
    }

    // A cave plan's set never counts as proposed.
    PlanInput cave = rebreather();
    cave.settings.gasSetProposed = true;
    cave.vizu = VizuPlan{};
    result = TypicalEquipment::apply(cave);
    EXPECT_EQ(result.cylinders, cave.cylinders);
    EXPECT_EQ(result.settings.gasSetProposed, true);

    // A set the diver marked as not proposed still takes the typical sizes.
    PlanInput oc = openCircuit({30});
    oc.settings.gasSetProposed = false;
    result = TypicalEquipment::apply(oc);
    EXPECT_EQ(result.settings.gasSetProposed, false);
    EXPECT_EQ(result.cylinders[1].volumeL, 5.7);
}

TEST(TypicalEquipment, TypicalRebreather) {
    const Rebreather r = TypicalEquipment::rebreather();
    EXPECT_EQ(r, (Rebreather{.model = "other",
                             .name = "",
                             .scrubberMinutes = 180,
                             .o2CylinderL = 3,
                             .diluentCylinderL = 3}));
    EXPECT_TRUE(r.isValid());
}

TEST(TypicalEquipment, Size) {
    {
        const ScopedLanguage language("en");
        EXPECT_EQ(TypicalEquipment::size(11.1, 200), "11.1 L/200 bar");
        EXPECT_EQ(TypicalEquipment::size(3, 200), "3.0 L/200 bar");
    }
    {
        const ScopedLanguage language("de");
        EXPECT_EQ(TypicalEquipment::size(11.1, 200), "11,1 l/200 bar");
    }
    {
        const ScopedLanguage language("en");
        const ScopedUnits imperial(UnitSystem::imperial);
        // 11.1 × 200 / 28.316846592 = 78.4 cu ft; 200 bar = 2901 psi.
        EXPECT_EQ(TypicalEquipment::size(11.1, 200), "78 cu ft @ 2\u202F901 psi");
        EXPECT_EQ(TypicalEquipment::size(24, 232).substr(0, 3), "197"); // 196.6
        EXPECT_EQ(TypicalEquipment::size(std::numeric_limits<double>::quiet_NaN(), 200),
                  "— cu ft @ 2\u202F901 psi");
    }
}

TEST(TypicalEquipment, Line) {
    const ScopedLanguage language("en");
    const auto text = [](TextId id, const std::string& arg) { return I18n::text(id, arg); };
    const auto line = [](const std::vector<std::string>& parts) {
        std::string joined;
        for (const auto& part : parts) {
            joined += (joined.empty() ? "" : ", ") + part;
        }
        return I18n::text(RebreatherText::typicalLine, joined);
    };

    PlanInput oc = openCircuit({30});
    oc.cylinders.push_back(cylinder(Gas::oxygen, GasRole::deco, 7, 200));
    oc.cylinders.push_back(cylinder(Gas::nitrox(80), GasRole::deco, 12, 232)); // same as EAN50
    oc.cylinders.push_back(cylinder(Gas::nitrox(40), GasRole::deco, 5, 200, false));
    EXPECT_EQ(TypicalEquipment::line(oc),
              line({text(RebreatherText::typBottom, "12.0 L/232 bar"),
                    text(RebreatherText::typDeco, "12.0 L/232 bar, 7.0 L/200 bar")}));

    PlanInput bare = plan({}, {45});
    EXPECT_EQ(TypicalEquipment::line(bare),
              line({text(RebreatherText::typBottom, "24.0 L/200 bar")}));
    bare.levels[0].depthM = 40;
    EXPECT_EQ(TypicalEquipment::line(bare),
              line({text(RebreatherText::typBottom, "11.1 L/200 bar")}));
    // A switched-off bottom cylinder is not the bottom cylinder.
    PlanInput off = plan({cylinder(Gas::air, GasRole::bottom, 15, 200, false)}, {30});
    EXPECT_EQ(TypicalEquipment::line(off),
              line({text(RebreatherText::typBottom, "11.1 L/200 bar")}));

    const PlanInput ccr = rebreather();
    EXPECT_EQ(TypicalEquipment::line(ccr), line({I18n::text(RebreatherText::typGenericCcr),
                                                 text(RebreatherText::typO2, "3.0 L/200 bar"),
                                                 text(RebreatherText::typDiluent, "3.0 L/200 bar"),
                                                 I18n::text(RebreatherText::typScrubber, 180)}));
    PlanInput noDiluent =
        plan({cylinder(Gas::nitrox(50), GasRole::bailout, 7, 200)}, {30}, BreathingMode::ccr);
    noDiluent.settings.ccrO2CylinderL = 2;
    noDiluent.settings.ccrO2CylinderBar = 232;
    EXPECT_EQ(TypicalEquipment::line(noDiluent),
              line({I18n::text(RebreatherText::typGenericCcr),
                    text(RebreatherText::typO2, "2.0 L/232 bar"),
                    text(RebreatherText::typDiluent, "3.0 L/200 bar"),
                    I18n::text(RebreatherText::typScrubber, 180)}));
    EXPECT_NE(TypicalEquipment::line(ccr).find("180"), std::string::npos);
}

TEST(TypicalEquipment, ATwinSetIsNamedAsTheSetIsEverywhere) {
    // A double 12 filled to 3 000 psi: the gas line names "2 × 127 cu ft", so the typical line
    // may not say "254 cu ft" for the same set.
    const ScopedLanguage language("en");
    struct Case {
        UnitSystem units;
        const char* named;
        const char* total;
    };
    // Rated at 300 bar, each counts 127 cu ft at its 4 351 psi, as its rows name it.
    for (const Case& c : {Case{UnitSystem::imperial, "2 \u00D7 127 cu ft @ 4\u202F351 psi", "254"},
                          Case{UnitSystem::metric, "2 \u00D7 12.0 L/207 bar", "24.0 L"}}) {
        const ScopedUnits units(c.units);
        PlanInput oc =
            plan({cylinder(Gas::air, GasRole::bottom, 24, 3000 / Units::psiPerBar)}, {30});
        const std::string line = TypicalEquipment::line(oc);
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
        EXPECT_EQ(line.find(c.total), std::string::npos) << line;
    }
}

TEST(EquipmentPrompt, Needed) {
    using EquipmentPrompt::Kind;
    const auto oc = openCircuit({30});
    const auto ccr = rebreather();
    const Rebreather withScrubber{.model = "jj", .scrubberMinutes = 180};
    const Rebreather withoutScrubber{.model = "jj"};
    struct Case {
        const char* name;
        PlanInput input;
        std::optional<Rebreather> profile;
        bool dontAsk, kitApplied, untouched, needsScrubber;
        std::optional<Kind> expected;
    };
    auto chosen = oc;
    chosen.equipmentChoice = "own";
    auto scr = oc;
    scr.settings.scr = ScrSettings{};
    auto ccrOwn = ccr;
    ccrOwn.rebreather = withoutScrubber;
    const Case cases[] = {
        {"don't ask", oc, std::nullopt, true, false, true, true, std::nullopt},
        {"don't ask on a rebreather", ccr, std::nullopt, true, false, true, true, std::nullopt},
        {"already chosen", chosen, std::nullopt, false, false, true, false, std::nullopt},
        {"untouched cylinders", oc, std::nullopt, false, false, true, false, Kind::oc},
        {"kit applied", oc, std::nullopt, false, true, true, false, std::nullopt},
        {"touched cylinders", oc, std::nullopt, false, false, false, false, std::nullopt},
        {"semi-closed", scr, std::nullopt, false, false, true, false, std::nullopt},
        {"no rebreather", ccr, std::nullopt, false, false, false, false, Kind::ccr},
        {"profile rebreather", ccr, withScrubber, false, false, false, true, std::nullopt},
        {"scrubber missing", ccr, withoutScrubber, false, false, false, true, Kind::ccr},
        {"scrubber not needed", ccr, withoutScrubber, false, false, false, false, std::nullopt},
        // The plan's own rebreather comes first.
        {"plan's rebreather lacks the scrubber", ccrOwn, withScrubber, false, false, false, true,
         Kind::ccr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EquipmentPrompt::needed(c.input, c.profile, c.dontAsk, c.kitApplied, c.untouched,
                                          c.needsScrubber),
                  c.expected)
            << c.name;
    }
    EXPECT_EQ(EquipmentPrompt::toString(Kind::ccr), "ccr");
    EXPECT_EQ(EquipmentPrompt::toString(Kind::oc), "oc");
    EXPECT_EQ(EquipmentPrompt::kindFromString("oc"), Kind::oc);
    EXPECT_EQ(EquipmentPrompt::kindFromString("OC"), std::nullopt);
}

TEST(EquipmentPrompt, UnitLineAndRebreather) {
    const ScopedLanguage language("en");
    const Rebreather profile{.model = "revo"};
    const Rebreather own{.model = "jj", .name = "Blue"};
    auto ccr = rebreather();
    EXPECT_EQ(EquipmentPrompt::unitLine(ccr, std::nullopt), std::nullopt);
    EXPECT_EQ(EquipmentPrompt::rebreather(ccr, std::nullopt), std::nullopt);
    EXPECT_EQ(
        EquipmentPrompt::unitLine(ccr, profile),
        I18n::text(RebreatherText::unitLine, "rEvo", I18n::text(RebreatherText::fromProfile)));
    EXPECT_EQ(EquipmentPrompt::rebreather(ccr, profile), profile);
    ccr.rebreather = own;
    EXPECT_EQ(
        EquipmentPrompt::unitLine(ccr, profile),
        I18n::text(RebreatherText::unitLine, "JJ-CCR (Blue)", I18n::text(RebreatherText::fromKit)));
    EXPECT_EQ(EquipmentPrompt::rebreather(ccr, profile), own);
    auto oc = openCircuit({30});
    oc.rebreather = own;
    EXPECT_EQ(EquipmentPrompt::unitLine(oc, profile), std::nullopt);
}

} // namespace

} // namespace ostrakel_tests::typical_equipment_test_cpp

namespace ostrakel_tests::typical_equipment_test_cpp {

TEST(TypicalEquipment, AnImperialLineNamesEachCylinderAsItsRowsDo) {
    // 12 L rated at 300 bar (127 cu ft) filled to 232 bar (98 cu ft at the fill), and a twin
    // set of two such: the line and the rows give one figure for each.
    Cylinder twin = cylinder(Gas::air, GasRole::bottom, 24, 232);
    Cylinder deco = cylinder(Gas::nitrox(50), GasRole::deco, 12, 232);
    PlanInput input = plan({twin, deco}, {45});
    input.equipmentChoice = std::string(PlanInput::equipmentTypical);
    const ScopedUnits imperial(UnitSystem::imperial);
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        const ScopedLanguage scoped(language);
        const std::string line = TypicalEquipment::line(input);
        const std::string rated = " @ " + Units::number(300, UnitQuantity::pressure) + " " +
                                  Units::label(UnitQuantity::pressure);
        for (const Cylinder& c : input.cylinders) {
            const std::string name = SetName::of(c);
            EXPECT_NE(line.find(name + rated), std::string::npos) << name << " | " << line;
        }
        EXPECT_EQ(line.find("98 "), std::string::npos) << line;
        EXPECT_EQ(line.find("196 "), std::string::npos) << line;
    }
}

} // namespace ostrakel_tests::typical_equipment_test_cpp
