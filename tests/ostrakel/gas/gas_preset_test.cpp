// The preset mixes and how the oxygen and helium percentages give way to each other.
#include "ostrakel/gas/gas_preset.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::gas_preset_test_cpp {

namespace {

using namespace ostrakel;

// The names array runs parallel to allGasPresets, so a preset that is added or moved must change
// here in the same position.
TEST(GasPreset, NamesRoundTripExactlyAndOrderIsKept) {
    const char* names[] = {"Air",     "EAN32",   "EAN36",   "EAN50",   "O2",     "Tx21/35",
                           "Tx18/45", "Tx15/55", "Tx12/70", "Tx10/80", "Tx35/25"};
    ASSERT_EQ(std::size(names), allGasPresets.size());
    for (std::size_t i = 0; i < allGasPresets.size(); ++i) {
        EXPECT_EQ(rawValue(allGasPresets[i]), names[i]);
        EXPECT_EQ(gasPresetFromRawValue(names[i]), allGasPresets[i]);
        // The preset's mix is named as the preset.
        EXPECT_EQ(gas(allGasPresets[i]).name(), names[i]);
    }
    // Only the exact spelling is found: another case, an added space, a subscript digit or an
    // empty string gives nullopt.
    for (const char* other : {"air", "ean32", "Tx 18/45", "", "O₂"}) {
        EXPECT_EQ(gasPresetFromRawValue(other), std::nullopt) << other;
    }
    EXPECT_EQ(gas(GasPreset::o2), Gas::oxygen);
    EXPECT_EQ(gas(GasPreset::tx3525), Gas(0.35, 0.25));
}

// An edit returns the gases to write in order. The first holds the new fraction beside the old
// other one; a second follows only when the two add up to more than 1 and cuts the other to the
// remainder. Oxygen 80 on 21/35 gives 0.80 + 0.35 = 1.15, so helium then drops to 0.20.
TEST(GasPercentEdit, TheEditedFractionWinsAndTheOtherGivesWay) {
    struct Case {
        const char* name;
        Gas start;
        bool oxygen;
        int percent;
        std::vector<Gas> writes;
    };
    const Case cases[] = {
        {"O2 80 on Tx21/35", {0.21, 0.35}, true, 80, {{0.80, 0.35}, {0.80, 0.20}}},
        {"He 90 on 80/20", {0.80, 0.20}, false, 90, {{0.80, 0.90}, {0.10, 0.90}}},
        {"O2 clamped 100", {0.21, 0.35}, true, 100, {{1.0, 0.35}, {1.0, 0.0}}},
        {"He clamped 95", {0.21, 0.0}, false, 95, {{0.21, 0.95}, {0.05, 0.95}}},
        {"sum exactly 1 stays", {0.5, 0.2}, false, 50, {{0.5, 0.5}}},
        {"nitrox O2", {0.21, 0.0}, true, 32, {{0.32, 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto writes = c.oxygen ? GasPercentEdit::withOxygen(c.start, c.percent)
                                     : GasPercentEdit::withHelium(c.start, c.percent);
        ASSERT_EQ(writes.size(), c.writes.size());
        for (std::size_t i = 0; i < writes.size(); ++i) {
            // Remainders such as 1 - 0.9 are not exact in binary, hence the tolerance.
            EXPECT_NEAR(writes[i].fO2, c.writes[i].fO2, 1e-12);
            EXPECT_NEAR(writes[i].fHe, c.writes[i].fHe, 1e-12);
        }
    }
    // Percentages round to the nearest whole number with halves going up: 21.5 becomes 22 and 32.5
    // becomes 33.
    EXPECT_EQ(GasPercentEdit::percent(0.215), 22);
    EXPECT_EQ(GasPercentEdit::percent(0.325), 33);
    EXPECT_EQ(GasPercentEdit::percent(1 - 0.95), 5);
}

} // namespace

} // namespace ostrakel_tests::gas_preset_test_cpp
