// One count of cylinders per shortfall: the phrase after a shortfall names the cylinders to add,
// the phrase after a use names them in all, and both come from the one count.
#include "ostrakel/gas/gas_words.hpp"

#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ostrakel_tests::cylinder_counts_test_cpp {

using namespace ostrakel;

namespace {

struct Entry {
    const char* name;
    GasWords::Fill fill;
};

std::vector<Entry> entries() {
    return {
        {"single 200", GasWords::Fill(200)},
        {"single 200, 50 reserve", GasWords::Fill(200).keeping(50)},
        {"twin 2 × 12 L, 67 reserve", GasWords::Fill(200, 2, 12, 200).keeping(67)},
        {"4 × 12 L, 67 reserve", GasWords::Fill(200, 4, 12, 200).keeping(67)},
        {"twin 2 × 12 L, floor 20", GasWords::Fill(200, 2, 12, 200).keeping(20)},
        {"single 232, 77 reserve", GasWords::Fill(232).keeping(77)},
    };
}

std::string bar(double value) {
    return Units::format(value, UnitQuantity::pressure);
}

} // namespace

// The walk found "short 202 bar (2 cylinders)", "12 more cylinders" and "16 cylinders of 12 L"
// for one shortfall of a 4 × 12 L set, and a 133 bar shortfall given more cylinders than one of
// 321 bar: every phrase is now the one count, said as what it counts.
TEST(CylinderCounts, EveryPhraseOfAShortfallIsTheOneCount) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    for (const auto& [name, fill] : entries()) {
        std::int64_t previous = 0;
        for (double shortfall = 1; shortfall <= 1200; shortfall += 7) {
            const double used = fill.bar + shortfall;
            const std::int64_t more = GasWords::moreCount(used, fill);
            const std::string label = std::string(name) + " · short " + std::to_string(shortfall);
            // The cylinders to add and the cylinders in all differ by the entry carried.
            EXPECT_EQ(more + fill.perSet, GasWords::count(used, fill)) << label;
            // A larger shortfall never names fewer cylinders.
            EXPECT_GE(more, previous) << label;
            previous = more;
            // The phrase after a shortfall (beyond one fill), after a use beyond the fill and on
            // the shortfall phrase name the same cylinders to add.
            const std::string afterShortfall = GasWords::more(shortfall, fill);
            EXPECT_EQ(afterShortfall.empty(), shortfall <= fill.bar + 0.5) << label;
            if (!afterShortfall.empty()) {
                EXPECT_EQ(afterShortfall, GasWords::moreForUse(used, fill)) << label;
                const std::string count = "takes " + std::to_string(more) + " more cylinder";
                EXPECT_NE(afterShortfall.find(count), std::string::npos)
                    << label << ": " << afterShortfall;
                EXPECT_NE(GasWords::shortBy(shortfall, fill).find(afterShortfall),
                          std::string::npos)
                    << label;
            }
            // The count of the whole use says it counts them in all.
            const std::string all = GasWords::overFill(used, fill);
            EXPECT_NE(all.find(std::to_string(more + fill.perSet) + " cylinder"), std::string::npos)
                << label << ": " << all;
            EXPECT_NE(all.find("in all"), std::string::npos) << label << ": " << all;
        }
    }
}

// A set's count names the size of one of its cylinders and its fill, in the diver's words.
TEST(CylinderCounts, ACountNamesTheSizeAndFillInEveryLanguage) {
    struct Case {
        const char* language;
        UnitSystem units;
        const char* more;
    } cases[] = {
        {"en", UnitSystem::metric, "more"},    {"ru", UnitSystem::metric, "ещё"},
        {"de", UnitSystem::metric, "weitere"}, {"es", UnitSystem::metric, "más"},
        {"zh", UnitSystem::metric, "还需"},    {"zh-Hant", UnitSystem::metric, "還需"},
        {"en", UnitSystem::imperial, "more"},
    };
    const GasWords::Fill set = GasWords::Fill(200, 4, 12, 200).keeping(67);
    for (const auto& c : cases) {
        const tests::ScopedLanguage language(c.language);
        const tests::ScopedUnits units(c.units);
        const std::string text = GasWords::more(202, set);
        const std::string label = std::string(c.language) + " · " + std::to_string(int(c.units));
        EXPECT_NE(text.find(c.more), std::string::npos) << label << ": " << text;
        if (c.units == UnitSystem::metric) {
            EXPECT_NE(text.find("12"), std::string::npos) << label << ": " << text;
        }
        EXPECT_NE(text.find(bar(200)), std::string::npos) << label << ": " << text;
        EXPECT_EQ(GasWords::moreCount(402, set), 12) << label;
    }
}

} // namespace ostrakel_tests::cylinder_counts_test_cpp
