// The planners start their cylinders alike: every new plan's back gas is at the diver's standard
// fill with one reserve, and a cave plan's standard kit is the same cylinder the guided and the
// technical planner start with; a kit stored in one unit system still reads as standard.
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/ostrakel/guided/plan_figures_references.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

namespace ostrakel_tests::plan_figures_agree_cylinders_test_cpp {

namespace {

using namespace ostrakel;

struct Start {
    const char* planner;
    PlanInput input;
};

std::vector<Start> starts(UnitSystem units) {
    // The guided planner plans with the settings a new technical plan starts with.
    const PlanInput tech = PlanDefaults{}.appliedToNew(PlanInput::sampleTech(), {});
    DuzeduridContext context(Units::planningSettings(tech.settings, units),
                             DiveEnvironment(0, WaterType::salt));
    auto counter = std::make_shared<int>(0);
    context.newId = [counter] {
        Uuid::Bytes b{};
        b[15] = static_cast<std::uint8_t>(++*counter);
        return Uuid(b);
    };
    auto tree = Duzedurid::newTree(ProvMode::rec);
    tree.answers.depth = 18;
    tree.answers.time = 45;
    const PlanInput guided = DuzeduridMapper::run(tree, context).input;
    PlanInput cave = tech;
    cave.vizu = ostrakel::testing::lineOf({{0, 5}, {100, 18}, {300, 18}});
    return {{"guided", guided},
            {"technical", tech},
            {"cave twinset", VizuKits::apply(cave, VizuKits::Kit::back)},
            {"cave sidemount", VizuKits::apply(cave, VizuKits::Kit::side)}};
}

TEST(PlanFiguresAgree, NewPlansStartTheirBackGasAtOneFillWithOneReserve) {
    struct Case {
        UnitSystem units;
        const char* name;
        double fill;    ///< as the diver reads it
        double reserve; ///< as the diver reads it
        double cubicFeetEach;
    } const cases[] = {
        {UnitSystem::metric, "metric", 200, 50, 0},
        {UnitSystem::imperial, "imperial", 3000, 750, 88},
    };
    for (const Case& c : cases) {
        const tests::ScopedUnits units(c.units);
        for (const Start& start : starts(c.units)) {
            SCOPED_TRACE(std::string(c.name) + " · " + start.planner);
            const PlanInput& plan = start.input;
            EXPECT_DOUBLE_EQ(
                std::round(Units::display(plan.settings.reserveBar, UnitQuantity::pressure)),
                c.reserve);
            bool any = false;
            for (const Cylinder& cylinder : plan.cylinders) {
                if (cylinder.role != GasRole::bottom || !cylinder.enabled) {
                    continue;
                }
                any = true;
                const double fill =
                    Units::display(cylinder.startPressureBar, UnitQuantity::pressure);
                EXPECT_NEAR(fill, c.fill, 1e-6);
                if (c.cubicFeetEach > 0) {
                    // A twinset of 24 L is named as its two cylinders.
                    const double each =
                        cylinder.volumeL > 20 ? cylinder.volumeL / 2 : cylinder.volumeL;
                    EXPECT_EQ(std::round(Units::cylinderCubicFeet(each, cylinder.startPressureBar)),
                              c.cubicFeetEach);
                }
            }
            EXPECT_TRUE(any);
        }
    }
}

TEST(PlanFiguresAgree, AStandardKitStoredInOneUnitSystemStaysStandardInTheOther) {
    PlanInput cave = PlanInput::sampleTech();
    cave.vizu = ostrakel::testing::lineOf({{0, 5}, {100, 18}, {300, 18}});
    for (const auto kit : {VizuKits::Kit::back, VizuKits::Kit::side}) {
        const PlanInput metric = [&] {
            const tests::ScopedUnits units(UnitSystem::metric);
            return VizuKits::apply(cave, kit);
        }();
        const tests::ScopedUnits units(UnitSystem::imperial);
        EXPECT_TRUE(VizuKits::isStandard(metric));
        // A new plan keeps it as stored: 200 bar stays 200 bar, read as 2 901 psi.
        EXPECT_EQ(VizuKits::forNewPlan(metric).cylinders, metric.cylinders);
        EXPECT_TRUE(VizuKits::isStandard(VizuKits::apply(cave, kit)));
    }
}

/// The number `text` opens with, its group separators dropped and either decimal mark read.
double figureOf(const std::string& text) {
    std::string digits;
    for (const char ch :
         text.substr(0, text.find_first_not_of("0123456789.,\xC2\xA0\xE2\x80\xAF "))) {
        if (ch >= '0' && ch <= '9') {
            digits += ch;
        } else if (ch == '.' || ch == ',') {
            digits += '.';
        }
    }
    double value = -1;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

TEST(PlanFiguresAgree, TheCylinderStepSizesASetAsItsGasLeftLineDoes) {
    // In cubic feet the step read "175 cu ft EAN32" for the twin the result named
    // "EAN32 2 × 88 cu ft" and whose gas left read "used 3 000 psi (176 cu ft)".
    using plan_figures::row;
    struct Case {
        const char* name;
        ManualGas gas;
    } const cases[] = {
        {"a twinset entered as one volume", row("EAN32", {}, 24.0, 1, "bottom")},
        {"a pair of 11.1 L entered as one volume", row("EAN32", {}, 22.2, 1, "bottom")},
        {"two cylinders entered as a count", row("EAN32", {}, 12.0, 2, "bottom")},
        {"one cylinder", row("EAN32", {}, 11.1, 1, "bottom")},
    };
    for (const auto& variant : plan_figures::variants()) {
        // In litres the step names the water volume, which holds no rounding of its own.
        if (variant.units != UnitSystem::imperial) {
            continue;
        }
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(variant.name) + " · " + c.name);
            const auto tree = plan_figures::withRows(ProvMode::vizu, {c.gas}, 30, 50);
            const auto run = DuzeduridMapper::run(tree, plan_figures::context(variant.units));
            ASSERT_FALSE(run.result.error);
            const auto rows =
                GasRemaining::rows(run.input, run.result, GasRemaining::Scenario::plan);
            ASSERT_EQ(rows.size(), 1u);
            // What the gas-left line gives for the entry's fill: its use had it breathed empty.
            auto empty = rows.front();
            empty.usedL = empty.startL();
            empty.usedBar = empty.startBar;
            empty.breathed = true;
            const std::string used = GasRemaining::usedText(empty);
            const double litres = *c.gas.volumeL * static_cast<double>(c.gas.count);
            const std::string fill =
                PlanCodes::cylinderSize(litres, c.gas.fillBar(), PlanCodes::isRu());
            // One figure, whatever its decimals: "81.0 cu ft" is the name's 81.
            const auto open = used.find('(');
            ASSERT_NE(open, std::string::npos) << used;
            EXPECT_EQ(figureOf(used.substr(open + 1)), figureOf(fill)) << used << " / " << fill;
            EXPECT_TRUE(used.ends_with(fill.substr(fill.find(' ')) + ")")) << used;
            const std::string each =
                PlanCodes::cylinderSize(*c.gas.volumeL, c.gas.fillBar(), PlanCodes::isRu());
            EXPECT_TRUE(plan_figures::contains(PT::cylLine(c.gas), each)) << PT::cylLine(c.gas);
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_cylinders_test_cpp
