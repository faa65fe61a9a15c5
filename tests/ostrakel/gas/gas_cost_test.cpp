// Gas cost: blend components, the cost of a mixture and of a fill, and amount texts.
#include "ostrakel/gas/gas_cost.hpp"

#include "ostrakel/gas/blend_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/physics/gas.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace ostrakel_tests::gas_cost_test_cpp {

using namespace ostrakel;

namespace {
// After the currency come the prices of a litre of helium, oxygen and air, then the fee of one
// fill. The fee is zero here; tests that need one copy the record and set fillFee.
const GasPrices prices{"EUR", 0.03, 0.01, 0.002, 0};

// Builds a plan in which only the cylinders vary. Their position in the vector is the index that
// the GasUsage entries refer to.
PlanInput planWith(std::vector<Cylinder> cylinders) {
    return PlanInput(Uuid(), "Plan", DiveEnvironment(0, WaterType::salt), std::move(cylinders), {},
                     PlanSettings{}, std::nullopt, Date{});
}

// Builds a result in which only the usage and the error vary. Without a second argument there is
// no error, which GasCost::plan needs before it gives a cost.
PlanResult resultWith(std::vector<GasUsage> usage, std::optional<std::string> error = {}) {
    return PlanResult("ZHL-16C GF 30/70", {}, 60, 30, 25, 21, 0, 45, 20, 50, std::move(usage), 0, 0,
                      {}, {}, TissueState{}, {}, {}, std::move(error));
}

Cylinder cylinderOf(Gas gas) {
    // Measured mix deliberately different: costs follow the planned one.
    Cylinder cylinder(Uuid(), gas, GasRole::bottom, 12, 200, true);
    // These readings match none of the planned mixtures used below. A cost that followed them
    // would bill helium even for EAN50 and miss the expected line.
    cylinder.analysisO2 = 30.0;
    cylinder.analysisHe = 10.0;
    return cylinder;
}
} // namespace

// The amount is 100 L, so percentages can be read as litres. Helium is taken as it is, air is the
// amount that brings all the nitrogen, and oxygen is what remains.
TEST(GasCost, Components) {
    struct Case {
        const char* what;
        Gas gas;
        double heliumL;
        double oxygenL;
        double airL;
        bool blendable;
    };
    // A mixture is not blendable when the air for its nitrogen brings too much oxygen. For 10/50,
    // 40 L of nitrogen need 50.63 L of air, which with 50 L of helium exceeds 100 L. Oxygen then
    // stays at zero and air takes the remaining 50 L, so the parts still add up to the amount
    // asked for.
    const Case cases[] = {
        {"air", Gas::air, 0, 0, 100, true},
        // nitrogen 68 L needs 68/0.79 = 86.0759 L of air; the rest is oxygen
        {"EAN32", Gas::nitrox(32), 0, 100 - 68 / 0.79, 68 / 0.79, true},
        {"18/45", Gas::trimix(18, 45), 45, 55 - 37 / 0.79, 37 / 0.79, true},
        {"oxygen", Gas::oxygen, 0, 100, 0, true},
        {"helium", Gas(0, 1), 100, 0, 0, true},
        {"10/50: leaner than air", Gas::trimix(10, 50), 50, 0, 50, false},
        {"15 % nitrox: leaner than air", Gas(0.15, 0), 0, 0, 100, false},
        {"20.99 % within the tolerance", Gas(0.21 - 1e-12, 0), 0, 0, 0.79 / 0.79 * 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parts = GasCost::components(c.gas, 100);
        EXPECT_NEAR(parts.heliumL, c.heliumL, 1e-9);
        EXPECT_NEAR(parts.oxygenL, c.oxygenL, 1e-9);
        EXPECT_NEAR(parts.airL, c.airL, 1e-9);
        EXPECT_EQ(parts.blendable, c.blendable);
        // Needed beside the near-comparison: in the tolerance case the air comes out about 1.3e-10
        // L above 100, and a remainder just below zero would still be within 1e-9 of the expected
        // zero.
        EXPECT_GE(parts.oxygenL, 0);
    }
    // Written-out figures tie the result to fixed numbers, since the expected values in the cases
    // are themselves computed with 0.79.
    EXPECT_NEAR(GasCost::components(Gas::nitrox(32), 100).airL, 86.0759493670886, 1e-9);
    EXPECT_NEAR(GasCost::components(Gas::trimix(18, 45), 100).oxygenL, 8.1645569620253, 1e-9);
}

TEST(GasCost, BlendSplitPrices) {
    // 100 L of 18/45: 45 L helium at 0.03, 8.1646 L oxygen at 0.01, 46.8354 L air at 0.002.
    const double expected = 45 * 0.03 + (55 - 37 / 0.79) * 0.01 + 37 / 0.79 * 0.002;
    EXPECT_NEAR(expected, 1.5253, 1e-4);
    EXPECT_NEAR(GasCost::ofGas(Gas::trimix(18, 45), 100, prices), expected, 1e-12);
    // ofGas prices volume alone, while fill and plan add the fee themselves. If it were added here
    // too, a fill with a top-up gas would pay it twice.
    GasPrices withFee = prices;
    withFee.fillFee = 5;
    EXPECT_NEAR(GasCost::ofGas(Gas::trimix(18, 45), 100, withFee), expected, 1e-12); // no fee
    EXPECT_EQ(GasCost::ofGas(Gas::air, 0, prices), 0);
}

TEST(GasCost, Fill) {
    GasPrices withFee = prices;
    withFee.fillFee = 6;
    // 12 L cylinder: 80 bar helium, 30 bar oxygen, 90 bar of EAN32 top-up.
    const GasTools::BlendResult blend{std::nullopt, 80, 30, 90, Gas::nitrox(32), true};
    // Bar times cylinder volume gives litres: 80 × 12 = 960 L of helium cost 28.80, 30 × 12 = 360
    // L of oxygen cost 3.60, and 1080 L of EAN32 about 3.36. With the fee of 6 the fill comes to
    // about 41.76.
    const double expected =
        80 * 12 * 0.03 + 30 * 12 * 0.01 + GasCost::ofGas(Gas::nitrox(32), 90 * 12, withFee) + 6;
    EXPECT_NEAR(*GasCost::fill(blend, 12, withFee), expected, 1e-12);

    GasTools::BlendResult drained = blend;
    drained.drainTo = 40; // draining costs nothing
    EXPECT_NEAR(*GasCost::fill(drained, 12, withFee), expected, 1e-12);

    const GasTools::BlendResult nothing{std::nullopt, 0, 0, 0, Gas::air, true};
    EXPECT_EQ(GasCost::fill(nothing, 12, withFee), 6); // the fee is always paid

    // The last flag false means that the blend cannot be made. The answer is then no cost at all,
    // neither zero nor the bare fee.
    const GasTools::BlendResult impossible{std::nullopt, 0, 0, 0, Gas::air, false};
    EXPECT_FALSE(GasCost::fill(impossible, 12, withFee));
}

TEST(GasCost, PlanLinesEachPayAFee) {
    GasPrices withFee = prices;
    withFee.fillFee = 5;
    const auto input = planWith({cylinderOf(Gas::trimix(18, 45)), cylinderOf(Gas::nitrox(50)),
                                 cylinderOf(Gas::trimix(10, 50))});
    // Entries are matched to cylinders by index, and two entries of one cylinder stay separate.
    // Indexes -1 and 7 have no cylinder; both lines are priced as pure oxygen, whatever their name
    // says, as the "?" entry shows.
    const auto result = resultWith(
        {GasUsage(0, "Tx18/45", 2400, 100, 100, true), GasUsage(1, "EAN50", 0, 0, 200, true),
         GasUsage(1, "EAN50", 700, 58, 142, true), GasUsage(2, "Tx10/50", 100, 8, 192, true),
         GasUsage(-1, "O2", 300, 0, 0, true), GasUsage(7, "?", 100, 0, 0, true)});
    const auto cost = GasCost::plan(input, result, withFee);
    ASSERT_TRUE(cost);
    // Fatal, because the loop below indexes five lines.
    ASSERT_EQ(cost->lines.size(), 5u); // the zero-litre entry is left out

    // 2400 L are 24 times the 100 L split, 24 × 1.5253 + 5, or about 41.61. The EAN50 line works
    // the same way with 7 × 100 L and comes to about 8.46.
    const double trimix = 24 * (45 * 0.03 + (55 - 37 / 0.79) * 0.01 + 37 / 0.79 * 0.002) + 5;
    const double ean50 = 7 * ((100 - 50 / 0.79) * 0.01 + 50 / 0.79 * 0.002) + 5;
    const double leanTrimix = 50 * 0.03 + 50 * 0.002 + 5; // not blendable: air fills the rest
    const double oxygen = 300 * 0.01 + 5;
    const GasCost::PlanLine expected[] = {
        {"Tx18/45", 2400, trimix, true},     {"EAN50", 700, ean50, true},
        {"Tx10/50", 100, leanTrimix, false}, {"O2", 300, oxygen, true},
        {"?", 100, 100 * 0.01 + 5, true},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cost->lines[i].gasName, expected[i].gasName);
        EXPECT_EQ(cost->lines[i].litres, expected[i].litres);
        EXPECT_NEAR(cost->lines[i].cost, expected[i].cost, 1e-9);
        EXPECT_EQ(cost->lines[i].blendable, expected[i].blendable);
    }
    // The closing 6 is the "?" line: 100 L at 0.01 plus its fee of 5.
    EXPECT_NEAR(cost->total, trimix + ean50 + leanTrimix + oxygen + 6, 1e-9);
}

TEST(GasCost, PlanWithoutCost) {
    const auto input = planWith({cylinderOf(Gas::air)});
    // A result that carries an error has no cost, even though its usage lists 2000 L.
    EXPECT_FALSE(GasCost::plan(input,
                               resultWith({GasUsage(0, "Air", 2000, 100, 100, true)},
                                          std::string("No decompression possible")),
                               prices));
    // Zero and negative litres are both left out. The plan then has a cost with no lines and a
    // total of zero, which callers must tell apart from the absent cost above.
    const auto nothingUsed = GasCost::plan(
        input,
        resultWith({GasUsage(0, "Air", 0, 0, 200, true), GasUsage(0, "Air", -3, 0, 200, true)}),
        prices);
    ASSERT_TRUE(nothingUsed);
    EXPECT_TRUE(nothingUsed->lines.empty());
    EXPECT_EQ(nothingUsed->total, 0);
}

// An amount is written as every other figure of the screen it stands on: the language's
// decimal sign and the same digit groups.
TEST(GasCost, AmountTexts) {
    struct Case {
        const char* language;
        double amount;
        const char* currency;
        const char* text;
    };
    // Amounts are rounded to two decimals, so -3.456 becomes -3.46. Thousands are parted by a
    // narrow no-break space, twice for a million. The currency follows as given, code or sign, and
    // is not translated.
    const Case cases[] = {
        {"en", 12.5, "EUR", "12.50 EUR"},     {"en", 1234.5, "EUR", "1\u202F234.50 EUR"},
        {"en", 0, "CHF", "0.00 CHF"},         {"en", -3.456, "EUR", "-3.46 EUR"},
        {"ru", 47.65, "EUR", "47,65 EUR"},    {"ru", 1e6, "RUB", "1\u202F000\u202F000,00 RUB"},
        {"de", 2.5, "\u20AC", "2,50 \u20AC"}, {"es", 0.5, "EUR", "0,50 EUR"},
        {"zh", 47.65, "CNY", "47.65 CNY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        tests::ScopedLanguage language(c.language);
        EXPECT_EQ(GasCost::format(c.amount, GasPrices{c.currency, 0, 0, 0, 0}), c.text);
    }
}

TEST(GasCost, RecordsCompareAndHash) {
    const GasCost::Components a{1, 2, 3, true};
    GasCost::Components b = a;
    b.blendable = false;
    EXPECT_NE(a, b);
    // Two equal records fall together and the one differing only in blendable stays apart, so
    // equality and hash must agree on that field.
    EXPECT_EQ((std::unordered_set<GasCost::Components>{a, b, a}.size()), 2u);
    const GasCost::PlanLine line{"EAN32", 1000, 12.5, true};
    const GasCost::PlanCost cost{{line, line}, 25};
    EXPECT_EQ(cost, (GasCost::PlanCost{{line, line}, 25}));
    // Both totals are 25, so the hashes can differ only if the lines take part in the hash.
    EXPECT_NE(std::hash<GasCost::PlanCost>{}(cost),
              std::hash<GasCost::PlanCost>{}(GasCost::PlanCost{{line}, 25}));
}

} // namespace ostrakel_tests::gas_cost_test_cpp
