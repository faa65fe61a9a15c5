// One figure, one text: a warning names its depths as the tables do, a pressure left reads one
// figure wherever it is shown, a pressure and the volume beside it are one quantity, and a
// cylinder one size on every output.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/util/numeric.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_units_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The figure of a pressure text, its digit groups and unit dropped.
double digitsOf(const std::string& text) {
    std::string digits;
    for (const char ch : text) {
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            digits += ch;
        }
    }
    return digits.empty() ? 0.0 : std::stod(digits);
}

const PlanWarning* warningOf(const PlanResult& result, TextId id) {
    const auto found = std::find_if(result.warnings.begin(), result.warnings.end(),
                                    [&](const PlanWarning& w) { return w.textId == id.value; });
    return found == result.warnings.end() ? nullptr : &*found;
}

TEST(PlanFiguresAgree, APlannerWarningNamesItsDepthsAsTheTablesDo) {
    // 150 ft is 45.72 m: whole metres made feet again read 148 ft beside the table's 150 ft.
    struct Case {
        const char* gas;
        TextId id;
        bool namesTheLimit;
    } const cases[] = {
        {"EAN32", PlannerText::bottomPpO2High, false},
        {"Air", PlannerText::bottomEndHigh, true},
        {"Air", PlannerText::bottomDensityLimit, false},
    };
    for (const auto& variant : variants()) {
        for (const auto& c : cases) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(variant.name) + " · " + c.gas;
            const double depth = Units::roundDefault(45, UnitQuantity::depth);
            const auto tree =
                withRows(ProvMode::ocTech, {row(c.gas, {}, 12.0, 2, "bottom")}, depth, 20);
            const auto run = DuzeduridMapper::run(tree, context(variant.units));
            ASSERT_FALSE(run.input.levels.empty()) << name;
            const double levelM = run.input.levels.front().depthM;
            const PlanWarning* warning = warningOf(run.result, c.id);
            ASSERT_NE(warning, nullptr) << name;
            EXPECT_TRUE(contains(warning->text, Units::format(levelM, UnitQuantity::depth)))
                << name << ": " << warning->text;
            if (c.namesTheLimit) {
                EXPECT_TRUE(contains(
                    warning->text, Units::format(run.input.settings.endLimit, UnitQuantity::depth)))
                    << name << ": " << warning->text;
            }
            // Kept as figures, the warning reads in the other units once they are chosen.
            const UnitSystem other =
                variant.units == UnitSystem::metric ? UnitSystem::imperial : UnitSystem::metric;
            const tests::ScopedUnits switched(other);
            EXPECT_TRUE(contains(warning->rendered(), Units::format(levelM, UnitQuantity::depth)))
                << name << ": " << warning->rendered();
        }
    }
}

TEST(PlanFiguresAgree, APressureLeftReadsOneFigureOnEveryOutput) {
    // 300 bar is 4 351.13 psi: taken up it would read 4 352 beside the fill's 4 351; 149.99 bar
    // is 2 175.42 psi, which reads 2 175 as a pressure left and 2 176 as a turn pressure.
    struct Case {
        double leftBar;
        double fillBar;
    } const cases[] = {{300, 300},     {299.999, 300}, {149.99, 300}, {150.4, 300}, {207, 207},
                       {206.999, 207}, {200, 200},     {0, 200},      {-0.3, 200},  {12.5, 232}};
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            const std::string name = std::string(variant.name) + " · " + std::to_string(c.leftBar) +
                                     " of " + std::to_string(c.fillBar);
            const std::string table = VizuFormat::pressureLeft(c.leftBar, c.fillBar) + " " +
                                      Units::label(UnitQuantity::pressure);
            EXPECT_EQ(GasWords::left(c.leftBar, c.fillBar), table) << name;
            EXPECT_EQ(Units::formatLeft(c.leftBar, c.fillBar), table) << name;
            // The fill as it reads less the use taken up: the two add up to the fill.
            if (c.leftBar >= 0 && c.leftBar < c.fillBar - 0.01) {
                EXPECT_EQ(digitsOf(Units::numberUp(c.fillBar - c.leftBar, UnitQuantity::pressure)) +
                              digitsOf(table),
                          digitsOf(Units::number(c.fillBar, UnitQuantity::pressure)))
                    << name;
            }
            if (c.leftBar >= c.fillBar - 0.01) {
                EXPECT_EQ(table, Units::format(c.fillBar, UnitQuantity::pressure)) << name;
            }
            // A pressure the diver turns at is taken up, but never above the fill.
            const std::string turn = VizuFormat::turnPressure(c.leftBar, c.fillBar);
            if (c.leftBar >= c.fillBar - 0.01) {
                EXPECT_EQ(turn, Units::number(c.fillBar, UnitQuantity::pressure)) << name;
            } else if (c.leftBar >= 0) {
                EXPECT_EQ(turn, Units::numberUp(c.leftBar, UnitQuantity::pressure)) << name;
            }
        }
    }
    // A left above the fill (a stage counted twice, say) still reads no more than the fill.
    EXPECT_EQ(Units::numberLeft(210, 207), Units::number(207, UnitQuantity::pressure));
    EXPECT_EQ(Units::numberLeft(std::nan(""), 207), "—");
}

TEST(PlanFiguresAgree, APressureAndTheVolumeBesideItAreOneQuantity) {
    // "O₂ cylinder 15 cu ft: used 755 psi (4.1 cu ft) · left 2 245 psi (10.9)": a 2 L cylinder
    // at 3 000 psi holds 14.6 cu ft and is named 15, and its use took the difference. Each volume
    // is its pressure's share of the fill the name gives, to the tenth shown (a use taken up).
    const tests::ScopedUnits units(UnitSystem::imperial);
    const tests::ScopedLanguage language("en");
    const double psi = Units::metricFromDisplay(1, UnitQuantity::pressure);
    struct Case {
        const char* name;
        double volumeL;
        double fillBar;
        double usedBar;
        double namedCubicFeet;
    } const cases[] = {
        {"2 L oxygen at 3 000 psi", 2, 3000 * psi, 754.99 * psi, 15},
        {"2 L diluent at 3 000 psi", 2, 3000 * psi, 642.99 * psi, 15},
        {"3 L oxygen at 200 bar", 3, 200, 110.0 / 3, 21},
        {"80 cu ft at 3 000 psi", 10.952, 3000 * psi, 143.943, 80},
    };
    const auto volumeOf = [](const std::string& text) {
        const auto open = text.find('(');
        return open == std::string::npos ? -1.0 : std::stod(text.substr(open + 1));
    };
    const auto pressureOf = [](const std::string& text) {
        return figure(text.substr(0, text.find('(')));
    };
    for (const Case& c : cases) {
        const GasRemaining::Row row{"#-1",     -1,        Gas::oxygen,           std::nullopt,
                                    c.volumeL, c.fillBar, c.usedBar * c.volumeL, c.usedBar,
                                    50,        true,      std::nullopt,          1};
        const std::string used = GasRemaining::usedText(row);
        const std::string left = GasRemaining::leftText(row);
        const std::string which = std::string(c.name) + ": " + used + " · " + left;
        const double fillPsi = std::round(Units::display(c.fillBar, UnitQuantity::pressure));
        EXPECT_NEAR(volumeOf(used) + volumeOf(left), c.namedCubicFeet, 1e-9) << which;
        EXPECT_NEAR(volumeOf(used), pressureOf(used) / fillPsi * c.namedCubicFeet, 0.1 + 1e-9)
            << which;
        EXPECT_NEAR(volumeOf(left), pressureOf(left) / fillPsi * c.namedCubicFeet, 0.1 + 1e-9)
            << which;
    }
}

TEST(PlanFiguresAgree, ACylinderReadsOneSizeOnEveryOutput) {
    // A size typed in the cylinder field, at the fill it is counted at: every output that names
    // the cylinder reads the figure typed.
    struct Case {
        const char* name;
        UnitSystem units;
        double typed;
        double fillBar;
        std::optional<double> workingBar{};
    } const cases[] = {
        {"AL80", UnitSystem::imperial, 80, 3000 / Units::psiPerBar},
        {"AL40", UnitSystem::imperial, 40, 3000 / Units::psiPerBar},
        {"AL19", UnitSystem::imperial, 19, 3000 / Units::psiPerBar},
        {"LP85", UnitSystem::imperial, 85, 2640 / Units::psiPerBar},
        {"HP100 filled low", UnitSystem::imperial, 100, 3000 / Units::psiPerBar,
         3442 / Units::psiPerBar},
        {"metric 207 bar in feet", UnitSystem::imperial, 81, 207},
        {"11.1 L", UnitSystem::metric, 11.1, 200},
        {"12 L at 232 bar", UnitSystem::metric, 12, 232},
        {"7 L", UnitSystem::metric, 7, 300},
    };
    for (const auto& c : cases) {
        const tests::ScopedUnits units(c.units);
        const tests::ScopedLanguage language("en");
        const double sizeBar = c.workingBar.value_or(c.fillBar);
        const auto field = NumberFieldRules::cylinderSize(0.5, 50, sizeBar, c.units, "L");
        const double litres = NumberFieldRules::cylinderLitres(field, c.typed, sizeBar, 0.5, 50);
        Cylinder cylinder(Uuid::random(), Gas::air, GasRole::bottom, litres, c.fillBar, true,
                          std::nullopt, c.workingBar);
        const std::string unit = c.units == UnitSystem::imperial ? "cu ft" : "L";
        // The figure a text opens with and the unit after it ("12 L" and "12.0 L" are one).
        const auto startsWith = [&](const std::string& text) {
            std::size_t end = 0;
            while (end < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) {
                ++end;
            }
            const auto figure = parseDouble(text.substr(0, end));
            return figure && std::fabs(*figure - c.typed) < 1e-9 &&
                   text.compare(end, unit.size() + 1, " " + unit) == 0;
        };
        EXPECT_NEAR(NumberFieldRules::cylinderShown(field, litres, sizeBar), c.typed, 1e-9)
            << c.name;
        EXPECT_TRUE(
            startsWith(NumberFieldRules::cylinderSizeText(litres, cylinder.sizePressureBar())))
            << c.name << ": "
            << NumberFieldRules::cylinderSizeText(litres, cylinder.sizePressureBar());
        EXPECT_TRUE(startsWith(VizuFormat::cylinder(cylinder)))
            << c.name << ": " << VizuFormat::cylinder(cylinder);
        EXPECT_TRUE(startsWith(SetName::of(cylinder))) << c.name << ": " << SetName::of(cylinder);
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_units_test_cpp

namespace ostrakel_tests::plan_figures_agree_units_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 60 m for 25 min on the loop, bailout on one 11.1 L of each gas: both run short on bailout.
DuzeduridRun shortBailout(UnitSystem units) {
    auto tree =
        withRows(ProvMode::ccrTech, {row("Tx 18/45", {}, 11.1), row("EAN50", 21.0, 11.1)}, 60, 25);
    tree.answers.diluent = "Tx 18/45";
    return DuzeduridMapper::run(tree, context(units));
}

} // namespace

TEST(PlanFiguresAgree, AGuidedCaveTurnFollowsItsCylindersNotItsUnits) {
    // A 21 m / 60 min cave plan with its gas picked turned at 403 m in metric and 1 096 ft
    // (334 m) in imperial: each unit system proposes its own standard cylinders (4 × 11.1 L at
    // 200 bar against 3 × 88 cu ft at 3 000 psi), which hold different gas. The same cylinders
    // turn at the same distance in either system, and the plan names the set it planned.
    auto tree = Duzedurid::newTree(ProvMode::vizu);
    tree.answers.depth = 21;
    tree.answers.time = 60;
    const tests::ScopedLanguage language("en");
    struct Planned {
        PlanInput mapped;
        double turnM;
        double litres;
    };
    std::vector<Planned> planned;
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        auto mapped = DuzeduridMapper::mapped(tree, context(units));
        const PlanInput input = mapped.input;
        const auto run = DuzeduridMapper::runMapped(tree, context(units), std::move(mapped));
        ASSERT_TRUE(run.vizu && run.vizu->turn && !run.vizu->error);
        double litres = 0;
        for (const auto& cylinder : run.input.cylinders) {
            if (cylinder.role == GasRole::bottom && cylinder.enabled) {
                litres += cylinder.volumeL * cylinder.startPressureBar;
                // The gas left names the set the turn rests on.
                const auto lines =
                    GasRemaining::lines(run.input, run.result, GasRemaining::Scenario::plan);
                EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) {
                    return contains(line, SetName::of(cylinder));
                })) << SetName::of(cylinder);
            }
        }
        planned.push_back({input, run.vizu->turn->maxPenetrationM, litres});
    }
    ASSERT_EQ(planned.size(), 2u);
    ASSERT_GT(std::fabs(planned[0].litres - planned[1].litres), 100.0)
        << "the case no longer shows two standard kits";
    ASSERT_GT(std::fabs(planned[0].turnM - planned[1].turnM), 30.0);
    // Each kit planned in the other unit system turns where it turned in its own, within the few
    // metres the feet stop grid and the distance step of the units move it (the kits differ by
    // about 70 m).
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const tests::ScopedUnits other(i == 0 ? UnitSystem::imperial : UnitSystem::metric);
        MappedInput again{planned[i].mapped};
        const auto run = DuzeduridMapper::runMapped(
            tree, context(i == 0 ? UnitSystem::imperial : UnitSystem::metric), std::move(again));
        ASSERT_TRUE(run.vizu && run.vizu->turn && !run.vizu->error);
        EXPECT_NEAR(run.vizu->turn->maxPenetrationM, planned[i].turnM, 3.0) << i;
    }
}

TEST(PlanFiguresAgree, ABailoutShortfallIsOneFigureAndOneCylinderCount) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto run = shortBailout(variant.units);
        ASSERT_TRUE(run.bailout) << variant.name;
        std::size_t shortRows = 0;
        std::vector<std::string> shortfalls;
        for (const auto& r :
             GasRemaining::rows(run.input, run.bailout, GasRemaining::Scenario::bailout)) {
            if (!r.empty()) {
                continue;
            }
            ++shortRows;
            const std::string which = std::string(variant.name) + " · " + r.gas.name();
            // The need and the shortfall are taken up; the need is the fill and the shortfall.
            const std::string need = Units::formatUp(r.usedBar, UnitQuantity::pressure);
            const std::string shortfall = Units::formatUp(-r.leftBar(), UnitQuantity::pressure);
            if (variant.units == UnitSystem::metric) {
                EXPECT_EQ(std::stod(need) - r.startBar, std::stod(shortfall)) << which;
            }
            const std::string used = GasRemaining::usedBarText(r);
            const std::string missing = GasRemaining::reserveBarText(r);
            // A use beyond the fill is never written as a pressure: the cylinder gives its fill
            // and the rest is the shortfall, so the two add up to the need the warning names.
            const std::string fillText = Units::formatUp(r.startBar, UnitQuantity::pressure);
            EXPECT_TRUE(contains(used, fillText)) << which << ": " << used;
            EXPECT_FALSE(contains(used, need)) << which << ": " << used;
            EXPECT_FALSE(contains(GasRemaining::usedText(r), need)) << which;
            EXPECT_TRUE(contains(missing, shortfall)) << which << ": " << missing;
            EXPECT_TRUE(contains(GasRemaining::reserveText(r), shortfall)) << which;
            // One line, one number of cylinders: those to add beside the shortfall, of the ones
            // the need takes, each keeping the reserve, as the planner's sentence counts them.
            const std::int64_t count =
                GasWords::count(r.usedBar, GasWords::Fill{r.startBar}.keeping(r.reserveBar));
            ASSERT_GE(count, 2) << which;
            const GasRemaining::Group group{1, r};
            const std::string line = GasRemaining::line(group, r.gas.name());
            shortfalls.push_back(shortfall);
            const std::string fillShown = Units::format(r.startBar, UnitQuantity::pressure);
            // The cylinders to add name the size of the one the row counts.
            const std::string sizeShown = NumberFieldRules::cylinderSizeText(
                r.volumeL, r.workingPressureBar.value_or(r.startBar));
            for (std::int64_t n = 1; n <= 6; ++n) {
                const std::string phrase =
                    I18n::text(GasWords::moreCylSet, n, GasWords::cylWord(n), fillShown, sizeShown);
                EXPECT_EQ(contains(line, phrase), n == count - 1) << which << ": " << line;
            }
            // The planner's own warning of this gas names the same need.
            const Cylinder& cylinder = run.input.cylinders[static_cast<std::size_t>(r.index)];
            const std::string warned =
                GasWords::reserveText(r.gas.name(), r.usedBar, fillOf(cylinder), r.reserveBar);
            EXPECT_TRUE(contains(warned, need)) << which << ": " << warned;
            EXPECT_EQ(GasWords::usedOf(r.usedBar, fillOf(cylinder)).front(), need) << which;
        }
        EXPECT_EQ(shortRows, 2u) << variant.name;
        // The guided result says a negative end as the shortfall, never as a pressure below 0.
        std::size_t said = 0;
        for (const auto& code : run.summary.warnings) {
            if (!code.starts_with("BailoutReserve(")) {
                continue;
            }
            ++said;
            const std::string text = PlanCodes::warning(code, {}, I18n::language() == "ru");
            // The end pressure is the figure after the cylinder; the fill and the use follow.
            const auto first = code.find(',') + 1;
            const double endBar = std::stod(code.substr(first, code.find(',', first) - first));
            const std::string shortfall = Units::formatUp(-endBar, UnitQuantity::pressure);
            EXPECT_TRUE(contains(text, GasWords::shortBy(-endBar, 0)))
                << variant.name << ": " << text;
            EXPECT_NE(std::find(shortfalls.begin(), shortfalls.end(), shortfall), shortfalls.end())
                << variant.name << ": " << text;
            EXPECT_FALSE(contains(text, " -")) << variant.name << ": " << text;
        }
        EXPECT_EQ(said, 2u) << variant.name;
    }
}

} // namespace ostrakel_tests::plan_figures_agree_units_test_cpp
