// The gas left in each cylinder after a calculated plan, and its texts.
#include "ostrakel/deco/gas_remaining.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/pressure_left.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include "ostrakel/text/units_up.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

namespace ostrakel_tests::gas_remaining_test_cpp {

using namespace ostrakel;
using namespace planner_test;
using namespace ostrakel::GasRemaining;

namespace {

/// A computed result of the plan whose gas use is replaced by `usage`.
PlanResult resultWith(const PlanInput& p, std::vector<GasUsage> usage) {
    PlanResult result = Planning::plan(p);
    result.error.reset();
    result.gasUsage = std::move(usage);
    return result;
}

GasUsage use(std::int64_t index, double litres, double bar) {
    return GasUsage(index, "gas", litres, bar, 200 - bar, true);
}

Row row(double startBar, double usedBar, double reserveBar = 50, double volumeL = 12) {
    return Row{"A",        0,           Gas::air,          GasRole::bottom,
               volumeL,    startBar,    usedBar * volumeL, usedBar,
               reserveBar, usedBar > 0, std::nullopt};
}

std::string litres(double value) {
    return Units::format(value, UnitQuantity::gasVolume);
}

PlanInput twoBackmount() {
    return plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas::air, GasRole::bottom),
                 cylinder(Gas(0.5, 0), GasRole::deco, 7)},
                {level(30, 20)});
}

PlanInput rebreather() {
    auto p = plan({cylinder(Gas(0.21, 0.35), GasRole::diluent, 3),
                   cylinder(Gas(0.21, 0.35), GasRole::bailout, 11.1),
                   cylinder(Gas(0.5, 0), GasRole::deco, 7), cylinder(Gas::air, GasRole::bottom, 2)},
                  {level(50, 30)});
    p.settings.mode = BreathingMode::ccr;
    p.settings.ccrO2CylinderL = 3;
    p.settings.ccrO2CylinderBar = 200;
    return p;
}

std::vector<std::int64_t> indices(const std::vector<Row>& rows) {
    std::vector<std::int64_t> out;
    for (const auto& r : rows) {
        out.push_back(r.index);
    }
    return out;
}

} // namespace

TEST(GasRemaining, OpenCircuitRows) {
    auto p = twoBackmount();
    p.cylinders[1].enabled = false;
    p.cylinders[0].workingPressureBar = 232;
    const auto result = resultWith(p, {use(0, 1200, 100), use(1, 600, 50), use(0, 99, 9)});
    const auto list = rows(p, result, Scenario::plan);
    ASSERT_EQ(indices(list), (std::vector<std::int64_t>{0, 2}))
        << "a disabled cylinder shows no row";
    EXPECT_EQ(list[0].id, p.cylinders[0].id.text());
    EXPECT_EQ(list[0].usedL, 1200) << "the first entry of an index counts";
    EXPECT_EQ(list[0].usedBar, 100);
    EXPECT_EQ(list[0].reserveBar, 50);
    EXPECT_EQ(list[0].workingPressureBar, 232);
    EXPECT_TRUE(list[0].breathed);
    EXPECT_EQ(list[1].usedL, 0);
    EXPECT_FALSE(list[1].breathed);
    // Open circuit shows the same cylinders in the bailout scenario.
    EXPECT_EQ(indices(rows(p, result, Scenario::bailout)), (std::vector<std::int64_t>{0, 2}));

    const auto idle = rows(p, resultWith(p, {}), Scenario::plan);
    ASSERT_EQ(idle.size(), 2u);
    EXPECT_EQ(usedText(idle[0]), I18n::text(GasLeftText::idle));
    EXPECT_EQ(usedBarText(idle[1]), I18n::text(GasLeftText::idle));
}

TEST(GasRemaining, NothingWithoutAResultAndAFailureLine) {
    const auto p = twoBackmount();
    EXPECT_TRUE(rows(p, std::nullopt, Scenario::plan).empty());
    EXPECT_TRUE(lines(p, std::nullopt, Scenario::plan).empty());
    auto failed = resultWith(p, {use(0, 100, 10)});
    failed.error = "failed";
    EXPECT_TRUE(rows(p, failed, Scenario::plan).empty());
    EXPECT_EQ(lines(p, failed, Scenario::plan),
              (std::vector<std::string>{I18n::text(GasLeftText::headPlan),
                                        I18n::text(GasLeftText::none)}));
    auto noCylinders = p;
    noCylinders.cylinders.clear();
    EXPECT_TRUE(lines(noCylinders, resultWith(p, {}), Scenario::plan).empty());
}

TEST(GasRemaining, RebreatherScenarios) {
    const auto p = rebreather();
    auto withDisabledDiluent = p;
    withDisabledDiluent.cylinders[0].enabled = false;
    const auto result =
        resultWith(p, {use(GasUsage::rebreatherOxygen, 240, 80), use(0, 150, 50), use(2, 0, 0)});

    const auto plan = rows(withDisabledDiluent, result, Scenario::plan);
    ASSERT_EQ(indices(plan), (std::vector<std::int64_t>{-1, 0, 3}))
        << "oxygen first, then diluent and bottom; a breathed disabled diluent still shows";
    const Row& oxygen = plan[0];
    EXPECT_EQ(oxygen.id, "#-1");
    EXPECT_EQ(oxygen.gas, Gas::oxygen);
    EXPECT_FALSE(oxygen.role);
    EXPECT_EQ(oxygen.volumeL, 3);
    EXPECT_EQ(oxygen.startBar, 200);
    EXPECT_EQ(oxygen.usedL, 240);
    EXPECT_EQ(oxygen.usedBar, 80);
    EXPECT_TRUE(oxygen.breathed);
    EXPECT_FALSE(oxygen.workingPressureBar);

    auto unused = p;
    unused.cylinders[3].enabled = false; // a disabled cylinder nobody breathed stays out
    EXPECT_EQ(indices(rows(unused, result, Scenario::plan)), (std::vector<std::int64_t>{-1, 0}));
    EXPECT_EQ(indices(rows(p, resultWith(p, {use(0, 150, 50)}), Scenario::plan)),
              (std::vector<std::int64_t>{0, 3}))
        << "no oxygen row without oxygen use";
    EXPECT_EQ(indices(rows(p, result, Scenario::bailout)), (std::vector<std::int64_t>{1, 2}));

    EXPECT_EQ(heading(p, Scenario::plan), I18n::text(GasLeftText::headLoop));
    EXPECT_EQ(heading(twoBackmount(), Scenario::plan), I18n::text(GasLeftText::headPlan));
}

TEST(GasRemaining, TheBailoutHeadingNamesItsScenario) {
    // The figures under it are of one scenario; its heading says which, as the sentence does.
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* name;
        std::function<void(PlanSettings&)> set;
        std::string heading;
    };
    const Case cases[] = {
        {"the turn point, derived", [](PlanSettings&) {}, I18n::text(GasLeftText::headTurn)},
        {"the turn point, chosen",
         [](PlanSettings& s) {
             s.bailoutTurnPoint = true;
             s.bailoutLevel = 0;
         },
         I18n::text(GasLeftText::headTurn)},
        {"the end of the bottom time, free ascent",
         [](PlanSettings& s) { s.bailoutExitMode = "free"; },
         I18n::text(GasLeftText::headBottomEnd)},
        {"the end of the bottom time, retraced",
         [](PlanSettings& s) { s.bailoutExitMode = "retrace"; },
         I18n::text(GasLeftText::headBottomEnd)},
        {"a level's end", [](PlanSettings& s) { s.bailoutLevel = 0; },
         I18n::text(GasLeftText::headLevel, "50 m")},
        {"minutes into a level",
         [](PlanSettings& s) {
             s.bailoutLevel = 0;
             s.bailoutAfterMinutes = 10;
         },
         I18n::text(GasLeftText::headLevel, "50 m")},
    };
    for (const auto& c : cases) {
        auto p = rebreather();
        c.set(p.settings);
        EXPECT_EQ(heading(p, Scenario::bailout), c.heading) << c.name;
        // Each reads apart from the others and from the unnamed heading.
        EXPECT_NE(c.heading, I18n::text(GasLeftText::headBailout)) << c.name;
    }
    auto open = twoBackmount();
    EXPECT_EQ(heading(open, Scenario::bailout), I18n::text(GasLeftText::headBailout));
    auto empty = rebreather();
    empty.levels.clear();
    EXPECT_EQ(heading(empty, Scenario::bailout), I18n::text(GasLeftText::headBailout));
}

TEST(GasRemaining, SidemountPairSharesTheChargedGas) {
    auto p = plan(
        {cylinder(Gas(0.32, 0), GasRole::bottom, 11), cylinder(Gas(0.32, 0), GasRole::bottom, 11)},
        {level(25, 40)});
    p.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    p.vizu = VizuPlan{};
    const auto shared = rows(p, resultWith(p, {use(0, 2200, 100)}), Scenario::plan);
    ASSERT_EQ(shared.size(), 2u);
    for (const auto& r : shared) {
        EXPECT_EQ(r.usedL, 1100) << r.index;
        EXPECT_EQ(r.usedBar, 100) << r.index;
    }
    const auto grouped = groups(shared);
    ASSERT_EQ(grouped.size(), 1u);
    EXPECT_EQ(grouped[0].count, 2);
    // Both sides keep the back gas's share: the second was judged by the plan's 50 bar.
    for (const auto& r : shared) {
        EXPECT_NEAR(r.reserveBar,
                    Units::wholeUp(p.cylinders[0].startPressureBar / 3, UnitQuantity::pressure),
                    1e-9)
            << r.index;
        EXPECT_EQ(r.reserveKind, ReserveKind::backGas) << r.index;
    }

    struct Case {
        const char* name;
        std::function<void(PlanInput&)> change;
        std::vector<GasUsage> usage;
    } unchanged[] = {
        {"litres that are not the pair's", [](PlanInput&) {}, {use(0, 2000, 100)}},
        {"the second already charged", [](PlanInput&) {}, {use(0, 2200, 100), use(1, 0, 0)}},
        {"no cave plan", [](PlanInput& q) { q.vizu = std::nullopt; }, {use(0, 2200, 100)}},
        {"backmount",
         [](PlanInput& q) { q.settings.ocConfiguration = EquipmentConfiguration::backmount; },
         {use(0, 2200, 100)}},
    };
    for (const auto& c : unchanged) {
        auto q = p;
        c.change(q);
        const auto list = rows(q, resultWith(q, c.usage), Scenario::plan);
        ASSERT_EQ(list.size(), 2u) << c.name;
        EXPECT_EQ(list[0].usedL, c.usage[0].litres) << c.name;
        EXPECT_EQ(list[1].usedL, c.usage.size() > 1 ? c.usage[1].litres : 0.0) << c.name;
    }
    // Only the planned dive is split.
    EXPECT_EQ(rows(p, resultWith(p, {use(0, 2200, 100)}), Scenario::bailout)[0].usedL, 2200);
}

TEST(GasRemaining, GroupsOfIdenticalCylinders) {
    const Row base = row(200, 100);
    auto withId = [](Row r, std::string id) {
        r.id = std::move(id);
        return r;
    };
    struct Case {
        const char* name;
        std::function<void(Row&)> change;
        bool joins;
    } cases[] = {
        {"another id and reserve",
         [](Row& r) {
             r.id = "B";
             r.reserveBar = 80;
             r.usedBar += 1;
         },
         true},
        {"litres within 1e-6", [](Row& r) { r.usedL += 5e-7; }, true},
        {"litres 1e-5 apart", [](Row& r) { r.usedL += 1e-5; }, false},
        {"another gas", [](Row& r) { r.gas = Gas(0.32, 0); }, false},
        {"another role", [](Row& r) { r.role = GasRole::deco; }, false},
        {"another volume", [](Row& r) { r.volumeL = 11; }, false},
        {"another fill", [](Row& r) { r.startBar = 232; }, false},
        {"a working pressure equal to the fill", [](Row& r) { r.workingPressureBar = 200; }, true},
        {"a working pressure of its own", [](Row& r) { r.workingPressureBar = 232; }, false},
        {"not breathed", [](Row& r) { r.breathed = false; }, false},
        {"the loop's oxygen", [](Row& r) { r.index = -1; }, false},
    };
    for (const auto& c : cases) {
        Row other = withId(base, "B");
        c.change(other);
        const auto g = groups({base, other});
        EXPECT_EQ(g.size(), c.joins ? 1u : 2u) << c.name;
        if (c.joins) {
            EXPECT_EQ(g[0].count, 2) << c.name;
            EXPECT_EQ(g[0].row, base) << c.name << ": the first row stands for the group";
        }
    }
    // A row joins the first group it matches, keeping the order of first appearance.
    Row other = withId(base, "C");
    other.gas = Gas(0.32, 0);
    const auto g = groups({base, other, withId(base, "D"), withId(other, "E")});
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].row.id, "A");
    EXPECT_EQ(g[1].row.id, "C");
    EXPECT_EQ(g[0].count + g[1].count, 4);

    const Group empty{3, row(200, 230)};
    EXPECT_DOUBLE_EQ(empty.missingL(), 3 * 30 * 12);
    EXPECT_DOUBLE_EQ(empty.leftL(), 0);
    EXPECT_DOUBLE_EQ(empty.belowReserveL(), 3 * 80 * 12);
    const Group half{2, row(200, 100)};
    EXPECT_DOUBLE_EQ(half.leftL(), 2 * 100 * 12);
    EXPECT_DOUBLE_EQ(half.missingL(), 0);
    EXPECT_DOUBLE_EQ(half.belowReserveL(), 0);
    const std::unordered_set<Group> set{empty, half, empty};
    EXPECT_EQ(set.size(), 2u);
}

TEST(GasRemaining, DerivedFiguresOfARow) {
    const Row over = row(200, 230);
    EXPECT_DOUBLE_EQ(over.leftBar(), -30);
    EXPECT_TRUE(over.empty());
    EXPECT_TRUE(over.belowReserve());
    EXPECT_DOUBLE_EQ(over.missingL(), 30 * 12);
    EXPECT_DOUBLE_EQ(over.startL(), 2400);
    EXPECT_DOUBLE_EQ(over.reserveL(), 600);
    const Row atReserve = row(200, 150);
    EXPECT_DOUBLE_EQ(atReserve.aboveReserveBar(), 0);
    EXPECT_FALSE(atReserve.belowReserve());
    EXPECT_DOUBLE_EQ(atReserve.missingL(), 0);
}

TEST(GasRemaining, TextsOfARow) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    const auto words = [](std::string_view key, auto... args) {
        return GasWords::text(key, args...);
    };

    const Row normal = row(200, 100);
    EXPECT_EQ(usedText(normal), I18n::text(GasLeftText::used, "100 bar", litres(1200)));
    EXPECT_EQ(leftText(normal), I18n::text(GasLeftText::left, "100 bar", litres(1200)));
    EXPECT_EQ(reserveText(normal), I18n::text(GasLeftText::above, "50 bar", "50 bar", litres(600)));
    EXPECT_EQ(usedBarText(normal), "used 100 bar");
    EXPECT_EQ(leftBarText(normal), "left 100 bar");
    EXPECT_EQ(reserveBarText(normal), "50 bar above the 50 bar reserve");

    EXPECT_EQ(reserveBarText(row(200, 150)), words("ABOVE_BAR", "50 bar", "0 bar"));
    // 150.4 bar reads 151 used and so 49 left: a bar below the reserve, as the figures say.
    EXPECT_EQ(reserveBarText(row(200, 150.4)), words("BELOW_BAR", "50 bar", "1 bar"));
    EXPECT_EQ(reserveText(row(200, 170)),
              I18n::text(GasLeftText::below, "50 bar", "20 bar", litres(240)));

    // 230 bar from a 200 bar fill: the cylinder gives its fill and 30 bar are missing, their
    // litres in brackets; the use beyond the fill is never written as a pressure, and the one
    // cylinder count (those to add, each keeping the reserve) stands with the shortfall.
    const Row over = row(200, 230);
    // The row's one 12 L cylinder: a count of cylinders to add names that size.
    const GasWords::Fill one = GasWords::Fill{200, 1, 12, 200}.keeping(50);
    const std::string overCount = GasWords::moreForUse(230, one);
    EXPECT_NE(overCount.find("1 more cylinder"), std::string::npos) << overCount;
    EXPECT_EQ(usedBarText(over), "used 200 bar");
    EXPECT_EQ(usedText(over), I18n::text(GasLeftText::used, "200 bar", litres(2400)));
    EXPECT_EQ(leftText(over), I18n::text(GasLeftText::left, "0 bar", litres(0)));
    EXPECT_EQ(leftBarText(over), "left 0 bar");
    EXPECT_EQ(reserveBarText(over), "30 bar missing, plus the 50 bar reserve" + overCount + ".");
    EXPECT_EQ(reserveText(over),
              "30 bar (" + litres(360) + ") missing, plus the 50 bar reserve" + overCount + ".");

    // 500 bar from 200: 300 short, more than a fill, so no litres; the one cylinder count keeps
    // the 50 bar reserve in each cylinder (three more, not two: three in all give only 450 bar
    // above it).
    const Row far = row(200, 500);
    const std::string farCount = GasWords::moreForUse(500, one);
    EXPECT_NE(farCount.find("3 more cylinders"), std::string::npos) << farCount;
    EXPECT_EQ(reserveText(far), "300 bar missing, plus the 50 bar reserve" + farCount + ".");
    EXPECT_EQ(missing(far, std::nullopt), reserveBarText(far));
    EXPECT_EQ(missing(far, std::string("X")),
              "X missing, plus the 50 bar reserve" + farCount + ".");
    EXPECT_EQ(usedBarText(far), "used 200 bar");
    // A use beyond the fill is a need: taken up, so that it is the fill and the shortfall.
    const Row partly = row(200, 436.3);
    EXPECT_EQ(usedBarText(partly), "used 200 bar");
    EXPECT_EQ(reserveBarText(partly),
              "237 bar missing, plus the 50 bar reserve" + GasWords::moreForUse(436.3, one) + ".");
    // A use within half a bar of the fill is the fill, with no count.
    EXPECT_EQ(reserveBarText(row(200, 200.4)), words("GAS_MISSING_BAR", "1 bar", "50 bar"));
}

TEST(GasRemaining, UsedAndLeftAddUpToTheFillAndTheMarginToTheirDifference) {
    tests::ScopedLanguage en("en");
    const auto words = [](std::string_view key, auto... args) {
        return GasWords::text(key, args...);
    };
    struct Case {
        const char* name;
        UnitSystem units;
        Row row;
        const char* used;
        const char* left;
        const char* reserve;
        const char* margin;
        double marginBar; ///< the margin the figures show, back in bar, for its volume
        bool below;
        double leftBar; ///< the left the figures show, back in bar, for its volume
        /// The volume left where the fill as named leaves less than the pressure left stands for.
        const char* leftVolume = nullptr;
    };
    const double psi = 1 / Units::psiPerBar;
    const Case cases[] = {
        {"EAN50 11.1 L", UnitSystem::metric, row(200, 107.3, 50, 11.1), "108 bar", "92 bar",
         "50 bar", "42 bar", 42, false, 92},
        {"O2 11.1 L", UnitSystem::metric, row(200, 83.4, 50, 11.1), "84 bar", "116 bar", "50 bar",
         "66 bar", 66, false, 116},
        {"just above the reserve", UnitSystem::metric, row(200, 149.4, 50, 11.1), "150 bar",
         "50 bar", "50 bar", "0 bar", 0, false, 50},
        // Rounding would bring the figures level or across; the left as it reads stays on the
        // side of the reserve as it reads that the plan's verdict puts it, the use beside it.
        // The volume left is never more than the fill less the use taken up: 66.8 bar reads as the
        // 67 bar reserve, its 741.5 L as 741 L.
        {"thirds, a fraction above", UnitSystem::metric, row(200, 133.2, 200.0 / 3, 11.1),
         "133 bar", "67 bar", "67 bar", "0 bar", 0, false, 67, "741 L"},
        {"a fraction below", UnitSystem::metric, row(200, 149.7, 50.4, 11.1), "151 bar", "49 bar",
         "50 bar", "1 bar", 1, true, 49},
        {"a stage a fraction below its third", UnitSystem::metric, row(232, 154.8, 232.0 / 3, 12),
         "156 bar", "76 bar", "77 bar", "1 bar", 1, true, 76},
        {"psi, a fraction below", UnitSystem::imperial,
         row(3000 * psi, 2249.9 * psi, 750.2 * psi, 11.1), "2\u202f251 psi", "749 psi", "750 psi",
         "1 psi", psi, true, 749 * psi, "20.2 cu ft"},
        // Named 81 cu ft (81.1 in fact), each pressure reads its share of the 81: 68.6 used
        // beside 2 541 psi and the 12.4 of 459 psi, never 68.7 beside 12.3.
        {"3 000 psi, 2 540.3 psi used", UnitSystem::imperial,
         row(3000 * psi, 2540.3 * psi, 750 * psi, 11.1), "2\u202f541 psi", "459 psi", "750 psi",
         "291 psi", 291 * psi, true, 459 * psi, "12.4 cu ft"},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits units(c.units);
        EXPECT_EQ(usedBarText(c.row), words("GAS_USED_L", c.used)) << c.name;
        EXPECT_EQ(leftBarText(c.row), words("LEFT_BAR", c.left)) << c.name;
        EXPECT_EQ(reserveBarText(c.row),
                  words(c.below ? "BELOW_BAR" : "ABOVE_BAR", c.reserve, c.margin))
            << c.name;
        const auto marginText = c.below ? GasLeftText::below : GasLeftText::above;
        EXPECT_EQ(reserveText(c.row),
                  I18n::text(marginText, c.reserve, c.margin, litres(c.marginBar * c.row.volumeL)))
            << c.name;
        const std::string volume = c.leftVolume ? c.leftVolume : litres(c.leftBar * c.row.volumeL);
        EXPECT_EQ(leftText(c.row), I18n::text(GasLeftText::left, c.left, volume)) << c.name;
    }
}

TEST(GasRemaining, NamesAndLines) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    const auto p = rebreather();
    const auto result =
        resultWith(p, {use(GasUsage::rebreatherOxygen, 240, 80), use(0, 150, 50), use(3, 0, 0)});
    const auto list = rows(p, result, Scenario::plan);
    ASSERT_EQ(list.size(), 3u);
    const std::string l = " " + Units::label(UnitQuantity::gasVolume);
    EXPECT_EQ(defaultName(p, list[0]), I18n::text(TextId{142}) + " 3" + l);
    EXPECT_EQ(defaultName(p, list[1]), I18n::text(TextId{336}, "Tx21/35") + " 3" + l);
    EXPECT_EQ(defaultName(p, list[2]), I18n::text(TextId{336}, "Air") + " 2" + l);
    auto eleven = row(200, 0, 50, 11.1);
    EXPECT_EQ(defaultName(twoBackmount(), eleven), I18n::text(TextId{95}) + " 11.1" + l);
    {
        tests::ScopedLanguage de("de");
        EXPECT_EQ(defaultName(twoBackmount(), eleven),
                  I18n::text(TextId{95}) + " 11,1 " + Units::label(UnitQuantity::gasVolume));
    }
    {
        tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_EQ(defaultName(p, list[1]),
                  I18n::text(TextId{336}, "Tx21/35") + " " + SetName::of(p.cylinders[0]));
        const Cylinder oxygen(Uuid::random(), Gas::oxygen, GasRole::bottom, 3, 200, true);
        EXPECT_EQ(defaultName(p, list[0]), I18n::text(TextId{142}) + " " + SetName::of(oxygen));
    }

    const auto out = lines(p, result, Scenario::plan);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], I18n::text(GasLeftText::headLoop));
    EXPECT_EQ(out[1], defaultName(p, list[0]) + ": " + usedBarText(list[0]) + " · " +
                          leftBarText(list[0]) + " · " + reserveBarText(list[0]));
    const auto named = lines(p, result, Scenario::plan, [](const Row& r) { return r.id; });
    EXPECT_EQ(named[1].substr(0, 5), "#-1: ");

    // Two identical cylinders make one line with a count head.
    const auto twins = twoBackmount();
    const auto twinLines =
        lines(twins, resultWith(twins, {use(0, 600, 50), use(1, 600, 50)}), Scenario::plan);
    ASSERT_EQ(twinLines.size(), 3u);
    const std::string name =
        defaultName(twins, rows(twins, resultWith(twins, {use(0, 600, 50)}), Scenario::plan)[0]);
    EXPECT_EQ(twinLines[1].rfind(I18n::text(GasLeftText::each, 2, name) + " used 50 bar", 0), 0u)
        << twinLines[1];
    // A caller names each cylinder, numbered among its twins; the group is named as a kind,
    // and by the caller's name where it names every cylinder of the group alike.
    const auto numbered =
        lines(twins, resultWith(twins, {use(0, 600, 50), use(1, 600, 50)}), Scenario::plan,
              [&](const Row& r) {
                  return defaultName(twins, r) + " (" + std::to_string(r.index + 1) + ")";
              });
    ASSERT_EQ(numbered.size(), 3u);
    EXPECT_EQ(numbered[1], twinLines[1]);
    const auto alike = lines(twins, resultWith(twins, {use(0, 600, 50), use(1, 600, 50)}),
                             Scenario::plan, [](const Row&) { return std::string("Twin"); });
    EXPECT_EQ(alike[1].rfind(I18n::text(GasLeftText::each, 2, "Twin"), 0), 0u) << alike[1];
}

TEST(GasRemaining, ASetIsNamedAsItsCylindersInEitherSystem) {
    // A double 11 (two of the 5.5 L pairs' volume) and a catalogue twin of 12 L cylinders.
    auto twin = cylinder(Gas::air, GasRole::bottom, 24);
    twin.body = CylinderBody{.modelId = "twin-2x12-232"};
    const auto p = plan({cylinder(Gas::air, GasRole::bottom, 22), twin}, {level(30, 20)});
    const auto result = resultWith(p, {use(0, 600, 50), use(1, 600, 50)});
    const auto list = rows(p, result, Scenario::plan);
    ASSERT_EQ(list.size(), 2u);
    struct Case {
        const char* language;
        UnitSystem units;
    };
    for (const Case c : {Case{"en", UnitSystem::metric}, Case{"ru", UnitSystem::metric},
                         Case{"en", UnitSystem::imperial}, Case{"ru", UnitSystem::imperial}}) {
        tests::ScopedLanguage language(c.language);
        tests::ScopedUnits units(c.units);
        SCOPED_TRACE(c.language);
        const std::string air = GasWords::shown("Air") + " ";
        if (c.units == UnitSystem::metric) {
            const std::string l = " " + Units::label(UnitQuantity::gasVolume);
            EXPECT_EQ(defaultName(p, list[0]), air + "2 × 11" + l);
            EXPECT_EQ(defaultName(p, list[1]), air + "2 × 12" + l);
        } else {
            // The imperial name counts the same cylinders.
            EXPECT_EQ(defaultName(p, list[0]).rfind(air + "2 × ", 0), 0u)
                << defaultName(p, list[0]);
            EXPECT_EQ(defaultName(p, list[1]).rfind(air + "2 × ", 0), 0u)
                << defaultName(p, list[1]);
        }
    }
}

TEST(GasRemaining, ScenarioRawValues) {
    EXPECT_EQ(toString(Scenario::plan), "plan");
    EXPECT_EQ(toString(Scenario::bailout), "bailout");
    EXPECT_EQ(gasRemainingScenarioFromString("bailout"), Scenario::bailout);
    EXPECT_FALSE(gasRemainingScenarioFromString("Plan"));
}

TEST(GasRemaining, SetNameReadsAsTheRowBegins) {
    // A twin is named as a set, never as one cylinder of the pair's volume, in either system.
    tests::ScopedLanguage en("en");
    struct Case {
        const char* name;
        UnitSystem units;
        double litres;
        double bar;
        std::string expected;
    };
    const Case cases[] = {
        {"metric twin", UnitSystem::metric, 24, 232, "2 × 12 L"},
        {"metric single", UnitSystem::metric, 11.1, 232, "11.1 L"},
        {"imperial twin", UnitSystem::imperial, 24, 232, "2 × 98 cu ft"},
        {"imperial single", UnitSystem::imperial, 11.1, 206.8, "81 cu ft"},
    };
    for (const Case& c : cases) {
        tests::ScopedUnits units(c.units);
        const Cylinder cylinder(Uuid::random(), Gas(0.21, 0.35), GasRole::bottom, c.litres, c.bar,
                                true);
        std::string shown = SetName::of(cylinder);
        // Units are glued to their figure for display; the blank is what is compared here.
        for (std::size_t at = shown.find("\u00A0"); at != std::string::npos;
             at = shown.find("\u00A0")) {
            shown.replace(at, 2, " ");
        }
        EXPECT_EQ(shown, c.expected) << c.name;
    }
}

namespace {

/// The figure in the last bracket of a gas-left text, read in English: "used 84 bar (932 L)".
double bracketFigure(const std::string& text) {
    const auto open = text.rfind('(');
    std::string digits;
    for (std::size_t i = open + 1; open != std::string::npos && i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == '.') {
            digits += c;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ')') {
            break;
        } // group separators and the unit's glue are skipped
    }
    return digits.empty() ? -1 : std::stod(digits);
}

} // namespace

TEST(GasRemaining, UsedAndLeftVolumesAddUpToTheFill) {
    // The fill reads as the cylinder's name where the name gives it (an imperial cylinder at its
    // rated pressure, in whole cubic feet), else as a volume reads; used and left split it.
    tests::ScopedLanguage en("en");
    const double psi = 1 / Units::psiPerBar;
    struct Case {
        const char* name;
        UnitSystem units;
        double volumeL;
        double startBar;
        std::optional<double> ratedBar;
    };
    const Case cases[] = {
        {"AL80 at 3 000 psi", UnitSystem::imperial, 11.1, 3000 * psi, std::nullopt},
        {"HP120 at 3 442 psi", UnitSystem::imperial, 15.3, 3442 * psi, std::nullopt},
        {"twin 2 × 12 L at 232 bar", UnitSystem::imperial, 24, 232, 232.0},
        {"12 L rated 232 bar, filled to 200", UnitSystem::imperial, 12, 200, 232.0},
        {"11.1 L at 200 bar", UnitSystem::metric, 11.1, 200, std::nullopt},
        {"12 L at 232 bar", UnitSystem::metric, 12, 232, std::nullopt},
        {"7 L at 207 bar", UnitSystem::metric, 7, 207, std::nullopt},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits units(c.units);
        Cylinder cylinder(Uuid::random(), Gas::air, GasRole::bottom, c.volumeL, c.startBar, true,
                          std::nullopt, c.ratedBar);
        if (c.volumeL == 24) {
            cylinder.body = CylinderBody{.modelId = "twin-2x12-232"};
        }
        const std::int64_t perSet = fillOf(cylinder).perSet;
        const bool named = c.units == UnitSystem::imperial &&
                           cylinder.sizePressureBar() == cylinder.startPressureBar;
        // "2 × 98 cu ft": the set's fill is its count times each cylinder's.
        const std::string name = SetName::of(cylinder);
        const auto times = name.find("×");
        const double fill =
            named
                ? static_cast<double>(perSet) *
                      bracketFigure("(" + name.substr(times == std::string::npos ? 0 : times) + ")")
                : bracketFigure("(" + litres(c.volumeL * c.startBar) + ")");
        for (double usedBar = 0.37; usedBar < c.startBar; usedBar += 3.71) {
            Row r = row(c.startBar, usedBar, 50, c.volumeL);
            r.workingPressureBar = c.ratedBar;
            r.perSet = perSet;
            const double used = bracketFigure(usedText(r));
            const double left = bracketFigure(leftText(r));
            ASSERT_NEAR(used + left, fill, 1e-6)
                << c.name << ", " << usedBar << " bar used: " << usedText(r) << " · " << leftText(r)
                << " of " << fill;
            // Nothing is shown left that the use has taken.
            ASSERT_LE(left,
                      Units::display(c.volumeL * (c.startBar - usedBar), UnitQuantity::gasVolume) +
                          0.05)
                << c.name << ", " << usedBar << " bar used";
        }
    }
}

} // namespace ostrakel_tests::gas_remaining_test_cpp
