// Inspired partial pressures of open-circuit mixes and closed-circuit loops.
#include "ostrakel/physics/inspired_gas.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::inspired_gas_test_cpp {

using namespace ostrakel;

namespace {

// Checks how ambient pressure is turned into inspired nitrogen, helium and oxygen, first for a mix
// breathed directly and then for a loop with an oxygen setpoint. Both take the water vapour off
// the ambient pressure before sharing out the rest, and give zeros when nothing remains. Each
// table row computes its actual value while the table is built, and expectCases() then compares
// the three pressures.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double wv = 0.0627;

struct Case {
    const char* name;
    InspiredGas actual;
    InspiredGas expected;
};

// Takes a pointer range so that a caller can leave rows out, as OpenCircuit does with its last
// one; an expected NaN would fail EXPECT_NEAR even against NaN.
void expectCases(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        EXPECT_NEAR(c->actual.pN2, c->expected.pN2, 1e-12) << c->name;
        EXPECT_NEAR(c->actual.pHe, c->expected.pHe, 1e-12) << c->name;
        EXPECT_NEAR(c->actual.pO2, c->expected.pO2, 1e-12) << c->name;
    }
}

} // namespace

TEST(InspiredGas, OpenCircuit) {
    const double dry = 4.0 - wv; // 3.9373
    // Each fraction multiplies the dry 3.9373 bar, so air gives 0.79 × 3.9373 = 3.1105 bar
    // nitrogen. Nitrogen comes from what the other two leave, which is why fractions of 0.5 and
    // 0.7 yield 0 while both keep their own share.
    const Case cases[] = {
        {"air at 4 bar", InspiredGas::openCircuit(Gas::air, 4.0, wv), {0.79 * dry, 0, 0.21 * dry}},
        {"Tx18/45 at 4 bar",
         InspiredGas::openCircuit(Gas(0.18, 0.45), 4.0, wv),
         {0.37 * dry, 0.45 * dry, 0.18 * dry}},
        {"below the water-vapour pressure",
         InspiredGas::openCircuit(Gas::air, 0.05, wv),
         {0, 0, 0}},
        {"NaN ambient", InspiredGas::openCircuit(Gas::air, nanValue, wv), {0, 0, 0}},
        {"fractions over 1: no nitrogen, the rest unchanged",
         InspiredGas::openCircuit(Gas(0.5, 0.7), 2.0, wv),
         {0, 0.7 * (2.0 - wv), 0.5 * (2.0 - wv)}},
        {"NaN helium: no nitrogen",
         InspiredGas::openCircuit(Gas(0.21, nanValue), 2.0, wv),
         {0, nanValue, 0.21 * (2.0 - wv)}},
    };
    // The NaN helium case is checked apart: NEAR cannot compare NaN.
    expectCases(std::begin(cases), std::end(cases) - 1);
    // The NaN row has to stay last, because the loop skips the last row and the checks below
    // address it by position.
    const auto& last = cases[std::size(cases) - 1];
    EXPECT_EQ(last.actual.pN2, 0.0);
    EXPECT_NEAR(last.actual.pO2, last.expected.pO2, 1e-12);
}

TEST(InspiredGas, ClosedCircuit) {
    const double dry2 = 2.0 - wv;      // 1.9373
    const double dry60 = 7.07325 - wv; // 60 m of sea water: 1.01325 + 60 × 0.101 bar
    // Oxygen is the larger of the setpoint and the diluent's own share, but at most the dry
    // pressure; the remainder is split by the diluent's inert fractions. For Tx10/70 at 60 m the
    // dry pressure is 7.01055 bar and the diluent's oxygen 0.701, so 1.3 holds and 5.71055 bar
    // splits 2 : 7 into 1.269 nitrogen and 4.442 helium.
    const Case cases[] = {
        // 1.3 bar oxygen; the other 0.6373 bar split 44 : 35 as in the diluent.
        {"21/35 at 2 bar, setpoint 1.3",
         InspiredGas::closedCircuit(Gas(0.21, 0.35), 1.3, 2.0, wv),
         {(dry2 - 1.3) * 44 / 79, (dry2 - 1.3) * 35 / 79, 1.3}},
        {"setpoint above the dry pressure",
         InspiredGas::closedCircuit(Gas::air, 1.3, 1.2, wv),
         {0, 0, 1.2 - wv}},
        {"oxygen diluent", InspiredGas::closedCircuit(Gas::oxygen, 1.3, 2.0, wv), {0, 0, dry2}},
        // Air diluent at 60 m carries 0.21 × 7.01055 = 1.4722 bar oxygen, more than the setpoint:
        // the loop cannot hold less.
        {"air diluent at 60 m, setpoint 1.3",
         InspiredGas::closedCircuit(Gas::air, 1.3, 7.07325, wv),
         {0.79 * dry60, 0, 0.21 * dry60}},
        {"Tx10/70 diluent at 60 m, setpoint 1.3",
         InspiredGas::closedCircuit(Gas(0.10, 0.70), 1.3, 7.07325, wv),
         {(dry60 - 1.3) * 0.20 / 0.90, (dry60 - 1.3) * 0.70 / 0.90, 1.3}},
        {"fractions over 1 with helium: all inert is helium",
         InspiredGas::closedCircuit(Gas(0.4, 0.7), 1.3, 3.0, wv),
         {0, 3.0 - wv - 1.3, 1.3}},
        {"fractions over 1 without helium",
         InspiredGas::closedCircuit(Gas(1.1, 0), 0.7, 3.0, wv),
         {0, 0, 3.0 - wv}},
        {"below the water-vapour pressure",
         InspiredGas::closedCircuit(Gas::air, 1.3, 0.01, wv),
         {0, 0, 0}},
        {"NaN setpoint keeps the diluent's oxygen",
         InspiredGas::closedCircuit(Gas::air, nanValue, 3.0, wv),
         {0.79 * (3.0 - wv), 0, 0.21 * (3.0 - wv)}},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The 60 m case reads as about 1.47 bar, enough to warn of high oxygen.
    EXPECT_NEAR(InspiredGas::closedCircuit(Gas::air, 1.3, 7.07325, wv).pO2, 1.4722155, 1e-9);
}

} // namespace ostrakel_tests::inspired_gas_test_cpp
