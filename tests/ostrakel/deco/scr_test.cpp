// Semi-closed loop arithmetic: loop oxygen, loop gas and supply flow.
#include "ostrakel/deco/scr.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::scr_test_cpp {

using namespace ostrakel;

namespace {

ScrSettings passive(double ratio, double vo2Lpm) {
    return ScrSettings{ScrType::passive, ratio, 10.0, vo2Lpm};
}

ScrSettings active(double flowLpm, double vo2Lpm) {
    return ScrSettings{ScrType::active, 0.1, flowLpm, vo2Lpm};
}

} // namespace

TEST(Scr, LoopOxygenFraction) {
    struct Case {
        const char* name;
        Gas supply;
        ScrSettings scr;
        double ambientBar, ventilationLpm, expected;
    };
    const Case cases[] = {
        // Dump flow 4.0 × 0.1 × 20 = 8.0 L/min: 0.40 − 1.3 × 0.60 / 8.0.
        {"passive EAN40 at 30 m", Gas(0.40, 0), passive(0.1, 1.3), 4.0, 20, 0.3025},
        // Deeper the dump grows and the loop comes closer to the supply.
        {"passive EAN40 at 60 m", Gas(0.40, 0), passive(0.1, 1.3), 7.0, 20,
         0.40 - 1.3 * 0.60 / 14.0},
        {"passive without breathing", Gas(0.40, 0), passive(0.1, 1.3), 4.0, 0, 0},
        {"passive dump too small: negative raw fraction", Gas(0.21, 0), passive(0.03, 4.0), 1.0, 5,
         0},
        // (0.50 × 10 − 1.3) / (10 − 1.3) = 3.7 / 8.7, at every depth.
        {"active EAN50", Gas(0.50, 0), active(10, 1.3), 4.0, 20, 3.7 / 8.7},
        {"active EAN50 deep", Gas(0.50, 0), active(10, 1.3), 9.0, 35, 3.7 / 8.7},
        {"active consumption at the flow", Gas(0.50, 0), active(10, 10), 4.0, 20, 0},
        {"active consumption above the flow", Gas(0.50, 0), active(10, 12), 4.0, 20, 0},
        {"NaN ventilation", Gas(0.40, 0), passive(0.1, 1.3), 4.0,
         std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Scr::loopFO2(c.supply, c.scr, c.ambientBar, c.ventilationLpm), c.expected,
                    1e-15)
            << c.name;
    }
    EXPECT_NEAR(Scr::loopFO2(Gas(0.50, 0), active(10, 1.3), 1.0, 10), 0.42529, 5e-6);
    // Never richer than the supply, whatever the consumption.
    EXPECT_EQ(Scr::loopFO2(Gas(0.40, 0), passive(0.1, -5.0), 4.0, 20), 0.40);
}

TEST(Scr, LoopGas) {
    // Tx21/35 with a loop fraction of 0.15 (dump 4 × 0.1 × 39.5 = 15.8 L/min, 1.2 × 0.79 / 15.8
    // = 0.06 below the supply): helium keeps its share of the inert rest, 0.35 × 0.85 / 0.79.
    const auto trimix = Scr::loopGas(Gas(0.21, 0.35), passive(0.1, 1.2), 4.0, 39.5);
    EXPECT_NEAR(trimix.fO2, 0.15, 1e-15);
    EXPECT_NEAR(trimix.fHe, 0.35 * (1 - trimix.fO2) / 0.79, 1e-15);
    EXPECT_NEAR(trimix.fHe, 0.35 * 0.85 / 0.79, 1e-14);

    const auto nitrox = Scr::loopGas(Gas(0.40, 0), passive(0.1, 1.3), 4.0, 20);
    EXPECT_NEAR(nitrox.fO2, 0.3025, 1e-15);
    EXPECT_EQ(nitrox.fHe, 0.0);

    // An empty loop keeps a trace of oxygen; helium is still the supply's share of all the rest.
    const auto starved = Scr::loopGas(Gas(0.50, 0.20), active(10, 10), 4.0, 20);
    EXPECT_EQ(starved.fO2, 0.000001);
    EXPECT_NEAR(starved.fHe, 0.20 / 0.50, 1e-15);

    // A supply without inert gas.
    const auto oxygen = Scr::loopGas(Gas::oxygen, active(10, 1.3), 4.0, 20);
    EXPECT_EQ(oxygen.fO2, 1.0);
    EXPECT_EQ(oxygen.fHe, 0.0);
}

TEST(Scr, SupplyFlow) {
    EXPECT_NEAR(Scr::supplyLpm(passive(0.1, 1.3), 4.0, 20), 9.3, 1e-12);
    EXPECT_NEAR(Scr::supplyLpm(passive(0.25, 1.0), 2.0, 16), 9.0, 1e-12);
    EXPECT_EQ(Scr::supplyLpm(active(12.5, 1.3), 4.0, 20), 12.5);
    EXPECT_EQ(Scr::supplyLpm(active(12.5, 1.3), 9.0, 40), 12.5);
}

} // namespace ostrakel_tests::scr_test_cpp
