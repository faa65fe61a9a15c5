// ZH-L16C constants and the gradient-factor ceilings, against values worked out by hand.
#include "ostrakel/deco/buhlmann.hpp"

#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/physics/wide_kernels.hpp"
#include "ostrakel/physics/zhl16c.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace ostrakel_tests::buhlmann_test_cpp {

using namespace ostrakel;

namespace {

constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();

struct Row {
    double n2HalfTime, n2A, n2B, heHalfTime, heA, heB;
};

// The published ZH-L16C table, compartment 1 first.
constexpr std::array<Row, 16> published = {{
    {5.0, 1.1696, 0.5578, 1.88, 1.6189, 0.477},
    {8.0, 1.0, 0.6514, 3.02, 1.383, 0.5747},
    {12.5, 0.8618, 0.7222, 4.72, 1.1919, 0.6527},
    {18.5, 0.7562, 0.7825, 6.99, 1.0458, 0.7223},
    {27.0, 0.62, 0.8126, 10.21, 0.922, 0.7582},
    {38.3, 0.5043, 0.8434, 14.48, 0.8205, 0.7957},
    {54.3, 0.441, 0.8693, 20.53, 0.7305, 0.8279},
    {77.0, 0.4, 0.891, 29.11, 0.6502, 0.8553},
    {109.0, 0.375, 0.9092, 41.2, 0.595, 0.8757},
    {146.0, 0.35, 0.9222, 55.19, 0.5545, 0.8903},
    {187.0, 0.3295, 0.9319, 70.69, 0.5333, 0.8997},
    {239.0, 0.3065, 0.9403, 90.34, 0.5189, 0.9073},
    {305.0, 0.2835, 0.9477, 115.29, 0.5181, 0.9122},
    {390.0, 0.261, 0.9544, 147.42, 0.5176, 0.9171},
    {498.0, 0.248, 0.9602, 188.24, 0.5172, 0.9217},
    {635.0, 0.2327, 0.9653, 240.03, 0.5119, 0.9267},
}};

TissueState nitrogenOnly(double tension) {
    TissueState state;
    state.pN2.fill(tension);
    return state;
}

} // namespace

TEST(ZHL16C, CoefficientTable) {
    ASSERT_EQ(ZHL16C::count, 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(ZHL16C::n2HalfTime[i], published[i].n2HalfTime) << "compartment " << i + 1;
        EXPECT_EQ(ZHL16C::n2A[i], published[i].n2A) << "compartment " << i + 1;
        EXPECT_EQ(ZHL16C::n2B[i], published[i].n2B) << "compartment " << i + 1;
        EXPECT_EQ(ZHL16C::heHalfTime[i], published[i].heHalfTime) << "compartment " << i + 1;
        EXPECT_EQ(ZHL16C::heA[i], published[i].heA) << "compartment " << i + 1;
        EXPECT_EQ(ZHL16C::heB[i], published[i].heB) << "compartment " << i + 1;
        EXPECT_EQ(ZHL16C::kN2(i), std::numbers::ln2 / published[i].n2HalfTime) << i;
        EXPECT_EQ(ZHL16C::kHe(i), std::numbers::ln2 / published[i].heHalfTime) << i;
    }
    EXPECT_EQ(ZHL16C::ln2, std::numbers::ln2);
}

TEST(Buhlmann, ToleratedPressure) {
    // Nitrogen only: gf 1 is the plain (P − a)·b, gf 0 the tension itself.
    const auto state = nitrogenOnly(2.5);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(Buhlmann::toleratedPressure(state, i, 1.0),
                    (2.5 - published[i].n2A) * published[i].n2B, 1e-14)
            << i;
        EXPECT_NEAR(Buhlmann::toleratedPressure(state, i, 0.0), 2.5, 1e-14) << i;
    }

    // Compartment 1 with pN2 2.0 and pHe 1.0 at gf 0.5:
    // a = (1.1696·2 + 1.6189·1)/3 = 1.3193667, b = (0.5578·2 + 0.477·1)/3 = 0.5308667,
    // (3 − 0.5·a) / (0.5/b + 0.5) = 1.6231277809229343.
    TissueState mixed;
    mixed.pN2[0] = 2.0;
    mixed.pHe[0] = 1.0;
    EXPECT_NEAR(Buhlmann::toleratedPressure(mixed, 0, 0.5), 1.6231277809229343, 1e-14);
    // Helium only uses the helium coefficients.
    TissueState helium;
    helium.pHe[4] = 3.0;
    EXPECT_NEAR(Buhlmann::toleratedPressure(helium, 4, 1.0), (3.0 - 0.922) * 0.7582, 1e-14);
    // No inert gas, no ceiling.
    EXPECT_EQ(Buhlmann::toleratedPressure(TissueState(), 3, 0.7), 0.0);
    // A compartment past the sixteenth is unreadable, not a read past the tensions.
    EXPECT_TRUE(std::isnan(Buhlmann::toleratedPressure(TissueState(), 16, 0.7)));
}

TEST(Buhlmann, CeilingOfASurfaceSaturatedState) {
    const TissueState state(1.01325, 0.0627, VPMBParams());
    // Every compartment at 0.7509345 bar; at gf 0.3 compartment 16 tolerates the most:
    // (0.7509345 − 0.3·0.2327) / (0.3/0.9653 + 0.7) = 0.6738574779903865.
    double largest = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        const double expected =
            (0.7509345 - 0.3 * published[i].n2A) / (0.3 / published[i].n2B + 1 - 0.3);
        EXPECT_NEAR(Buhlmann::toleratedPressure(state, i, 0.3), expected, 1e-12) << i;
        EXPECT_LT(expected, 1.0) << i;
        largest = std::max(largest, expected);
    }
    const auto ceiling = Buhlmann::ceilingPressure(state, 0.3);
    EXPECT_NEAR(ceiling.pressure, 0.6738574779903865, 1e-12);
    EXPECT_EQ(ceiling.pressure, Buhlmann::toleratedPressure(state, 15, 0.3));
    EXPECT_NEAR(largest, ceiling.pressure, 1e-15);
    EXPECT_EQ(ceiling.leadingTissue, 15u);
}

TEST(Buhlmann, LeadingTissue) {
    // After a deep bottom phase the fast compartments lead at gf 1.
    TissueState loaded(1.01325, 0.0627, VPMBParams());
    loaded.loadConstant({4.0, 0.0, 1.0}, 20);
    const auto ceiling = Buhlmann::ceilingPressure(loaded, 1.0);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_LE(Buhlmann::toleratedPressure(loaded, i, 1.0), ceiling.pressure) << i;
    }
    EXPECT_EQ(ceiling.pressure, Buhlmann::toleratedPressure(loaded, ceiling.leadingTissue, 1.0));
    EXPECT_LT(ceiling.leadingTissue, 8u);

    // Equal tolerated pressures: the lower index leads.
    auto tie = nitrogenOnly(1.0);
    tie.pN2[3] = 2.0;
    tie.pN2[7] = 2.0;
    EXPECT_EQ(Buhlmann::ceilingPressure(tie, 0.0), (TissueCeiling{2.0, 3}));

    // Nothing tolerates more than 0 bar.
    EXPECT_EQ(Buhlmann::ceilingPressure(TissueState(), 0.7), (TissueCeiling{0.0, 0}));
}

TEST(Buhlmann, UnreadableStateNeverClearsTheAscent) {
    auto state = nitrogenOnly(0.75);
    state.pN2[6] = nanValue;
    const auto ceiling = Buhlmann::ceilingPressure(state, 0.8);
    EXPECT_TRUE(std::isinf(ceiling.pressure) && ceiling.pressure > 0);
    EXPECT_EQ(ceiling.leadingTissue, 6u);

    state = nitrogenOnly(0.75);
    state.pHe[2] = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isinf(Buhlmann::ceilingPressure(state, 0.8).pressure));
    // A NaN gradient factor makes every compartment unreadable.
    EXPECT_TRUE(std::isinf(Buhlmann::ceilingPressure(nitrogenOnly(2.0), nanValue).pressure));
}

namespace {

/// Ceilings read with the widest screen this processor runs, then four compartments at a time.
constexpr bool bothWidths[] = {false, true};

class ScopedFourWide {
public:
    explicit ScopedFourWide(bool on) { WideKernels::detail::narrowOnly(on); }
    ~ScopedFourWide() { WideKernels::detail::narrowOnly(false); }
    ScopedFourWide(const ScopedFourWide&) = delete;
    ScopedFourWide& operator=(const ScopedFourWide&) = delete;
};

/// The ceiling as the scan in compartment order defines it: the largest tolerated pressure
/// above 0, its first compartment on a tie, +infinity at the first unreadable compartment, and
/// (0, 0) when nothing tolerates more than 0 bar.
TissueCeiling inOrder(const TissueState& state, double gf) {
    TissueCeiling ceiling;
    for (std::size_t i = 0; i < 16; ++i) {
        const double pressure = Buhlmann::toleratedPressure(state, i, gf);
        if (std::isnan(pressure)) {
            return TissueCeiling{std::numeric_limits<double>::infinity(), i};
        }
        if (pressure > ceiling.pressure) {
            ceiling = {pressure, i};
        }
    }
    return ceiling;
}

/// The first state and gradient factor whose ceiling is not the scan in order's, bit for bit;
/// empty when every one is.
std::string firstNotInOrder(const std::vector<TissueState>& states,
                            std::initializer_list<double> gfs) {
    for (std::size_t n = 0; n < states.size(); ++n) {
        for (const double gf : gfs) {
            const TissueCeiling expected = inOrder(states[n], gf);
            const TissueCeiling got = Buhlmann::ceilingPressure(states[n], gf);
            if (std::bit_cast<std::uint64_t>(got.pressure) !=
                    std::bit_cast<std::uint64_t>(expected.pressure) ||
                got.leadingTissue != expected.leadingTissue) {
                return fmt::format("state {}, gf {}: {} led by {}, not {} led by {}", n, gf,
                                   got.pressure, got.leadingTissue, expected.pressure,
                                   expected.leadingTissue);
            }
        }
    }
    return {};
}

} // namespace

TEST(Buhlmann, CeilingOfEmptyAndUnreadableCompartmentsIsTheScanInOrder) {
    for (const bool fourWide : bothWidths) {
        SCOPED_TRACE(fourWide ? "four at a time" : "widest");
        const ScopedFourWide width(fourWide);
        // States the quick reading must leave to the full one, and gradient factors outside (0, 1]:
        // every answer is the scan in order's, bit for bit.
        std::vector<TissueState> states;
        TissueState mixed;
        for (std::size_t i = 0; i < 16; ++i) {
            mixed.pN2[i] = 2.9 - 0.13 * static_cast<double>(i);
            mixed.pHe[i] = i % 3 == 0 ? 0.0 : 1.7 / (1.0 + static_cast<double>(i));
        }
        states.push_back(mixed);
        states.push_back(nitrogenOnly(0.75));
        auto empty = mixed;
        empty.pN2[4] = 0;
        empty.pHe[4] = 0;
        states.push_back(empty);
        states.push_back(TissueState{});
        auto unreadable = mixed;
        unreadable.pHe[9] = nanValue;
        states.push_back(unreadable);
        auto infinite = mixed;
        infinite.pN2[1] = std::numeric_limits<double>::infinity();
        states.push_back(infinite);
        EXPECT_EQ(firstNotInOrder(states, {0.3, 0.7, 0.85, 1.0, 0.0, 1.3, nanValue}), "");
    }
}

TEST(Buhlmann, CeilingIsTheFirstLargestToleratedPressure) {
    for (const bool fourWide : bothWidths) {
        SCOPED_TRACE(fourWide ? "four at a time" : "widest");
        const ScopedFourWide width(fourWide);
        // The ceiling read two compartments at a time must be the scan in compartment order.
        std::vector<TissueState> states;
        TissueState loaded(1.01325, 0.0627, VPMBParams());
        loaded.loadConstant({2.4, 2.1, 0.9}, 25);
        states.push_back(loaded);
        loaded.loadConstant({0.0, 0.0, 1.6}, 30); // off-gassing: the slow compartments lead
        states.push_back(loaded);
        auto tiedLast = nitrogenOnly(1.0);
        tiedLast.pN2[14] = 3.0;
        tiedLast.pN2[15] = 3.0;
        states.push_back(tiedLast);
        auto tiedInPair = nitrogenOnly(1.0);
        tiedInPair.pN2[9] = 2.5; // the second lane of a pair before the first of the next
        tiedInPair.pN2[10] = 2.5;
        states.push_back(tiedInPair);
        states.push_back(nitrogenOnly(0.2)); // every value below 0 at gf 1
        auto emptyAmongLoaded = loaded;
        emptyAmongLoaded.pN2[0] = 0;
        emptyAmongLoaded.pHe[0] = 0;
        states.push_back(emptyAmongLoaded);
        for (const std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{15}}) {
            auto unreadable = loaded;
            unreadable.pHe[at] = nanValue;
            states.push_back(unreadable);
        }
        EXPECT_EQ(firstNotInOrder(states, {0.3, 0.7, 1.0}), "");
        EXPECT_EQ(Buhlmann::ceilingPressure(states[2], 0.0).leadingTissue, 14u);
        EXPECT_EQ(Buhlmann::ceilingPressure(states[3], 0.0).leadingTissue, 9u);
        EXPECT_EQ(Buhlmann::ceilingPressure(states[4], 1.0), (TissueCeiling{0.0, 0}));
    }
}

namespace {

/// Dives that load and unload every compartment (neighbours then lie close), tensions drawn at
/// random, near-equal compartments, and two states outside what the quick reading trusts.
std::vector<TissueState> manyStates() {
    std::vector<TissueState> states;
    TissueState dive(1.01325, 0.0627, VPMBParams());
    const InspiredGas gases[] = {{2.9, 2.8, 1.3}, {1.9, 0.0, 1.6}, {0.0, 0.0, 1.5}, {0.7, 0, 0.2}};
    for (const InspiredGas& gas : gases) {
        for (int minute = 0; minute < 40; ++minute) {
            dive.loadConstant(gas, 1.0 + 0.37 * minute);
            states.push_back(dive);
        }
    }
    std::mt19937_64 random(64);
    std::uniform_real_distribution<double> tension(0.0, 6.0);
    for (int n = 0; n < 400; ++n) {
        TissueState drawn;
        for (std::size_t i = 0; i < 16; ++i) {
            drawn.pN2[i] = tension(random);
            drawn.pHe[i] = n % 4 == 0 ? 0.0 : tension(random) / (1 + n % 3);
        }
        if (n % 5 == 0) {
            // Two compartments a hair apart, where only the exact values can choose.
            const std::size_t i = static_cast<std::size_t>(n) % 15;
            drawn.pN2[i + 1] = std::nextafter(drawn.pN2[i], 10.0);
            drawn.pHe[i + 1] = drawn.pHe[i];
        }
        states.push_back(drawn);
    }
    auto tiny = states.front();
    tiny.pN2[3] = 1e-9; // below what the quick reading trusts
    states.push_back(tiny);
    auto negative = states.front();
    negative.pHe[6] = -1e-9;
    states.push_back(negative);
    return states;
}

} // namespace

TEST(Buhlmann, CeilingOfManyStatesIsTheScanInOrder) {
    for (const bool fourWide : bothWidths) {
        SCOPED_TRACE(fourWide ? "four at a time" : "widest");
        const ScopedFourWide width(fourWide);
        // Ceilings that work out only the compartments that can lead must still be the scan in
        // order, bit for bit: across dives that load and unload every compartment (neighbours then
        // lie close), tensions drawn at random, near-equal compartments and every gradient factor
        // a plan uses.
        const std::vector<TissueState> states = manyStates();
        EXPECT_EQ(firstNotInOrder(states, {0.0, 0.05, 0.3, 0.55, 0.7, 0.85, 1.0, 1.2}), "");
    }
}

TEST(Buhlmann, CeilingAboveAFloorIsTheCeilingOrProvenBelowIt) {
    for (const bool fourWide : bothWidths) {
        SCOPED_TRACE(fourWide ? "four at a time" : "widest");
        const ScopedFourWide width(fourWide);
        // Left out only when it lies strictly below the floor, else the very ceiling: floors at the
        // exact value, a last bit either side of it, a hair and far from it, and outside the range
        // the proof covers.
        int below = 0;
        const std::vector<TissueState> states = manyStates();
        for (std::size_t n = 0; n < states.size(); ++n) {
            for (const double gf : {0.05, 0.3, 0.7, 1.0, 1.2}) {
                const TissueCeiling expected = inOrder(states[n], gf);
                const double exact = expected.pressure;
                const double floors[] = {exact,
                                         std::nextafter(exact, 0.0),
                                         std::nextafter(exact, 1e9),
                                         exact * (1 + 1e-7),
                                         exact * (1 + 1e-3),
                                         exact * 1.5,
                                         exact * (1 - 1e-7),
                                         exact * 0.5,
                                         1e-3,
                                         0.999e-3,
                                         1.01325,
                                         2e4,
                                         2.0001e4,
                                         0.0,
                                         -1.0,
                                         nanValue};
                for (const double floor : floors) {
                    const auto got =
                        Buhlmann::ceilingPressureAbove(states[n].pN2, states[n].pHe, gf, floor);
                    if (!got) {
                        ++below;
                        ASSERT_TRUE(exact < floor && floor >= 1e-3 && floor <= 2e4)
                            << "state " << n << ", gf " << gf << ", floor " << floor;
                        continue;
                    }
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(got->pressure),
                              std::bit_cast<std::uint64_t>(exact))
                        << "state " << n << ", gf " << gf << ", floor " << floor;
                    ASSERT_EQ(got->leadingTissue, expected.leadingTissue)
                        << "state " << n << ", gf " << gf << ", floor " << floor;
                }
            }
        }
        // The proof does spare work: most floors well above the ceiling are settled without it.
        EXPECT_GT(below, 3000);
    }
}

TEST(Buhlmann, CeilingOfTiesAndOneUlpGapsIsTheScanInOrder) {
    for (const bool fourWide : bothWidths) {
        SCOPED_TRACE(fourWide ? "four at a time" : "widest");
        const ScopedFourWide width(fourWide);
        // A second compartment brought to the leader's exact value, and one or two last bits either
        // side of it, must be found or passed over exactly as the scan in order does: whichever
        // compartment led the ceiling asked before, and at both ends of the gradient factors.
        TissueState dive(1.01325, 0.0627, VPMBParams());
        std::vector<TissueState> bases;
        for (const InspiredGas& gas : {InspiredGas{2.9, 2.8, 1.3}, InspiredGas{0.9, 0.0, 1.6}}) {
            dive.loadConstant(gas, 12);
            bases.push_back(dive);
            dive.loadConstant(gas, 40);
            bases.push_back(dive);
        }
        int ties = 0;
        int checked = 0;
        for (const TissueState& base : bases) {
            for (const double gf : {0.02, 0.3, 0.7, 1.0}) {
                const TissueCeiling lead = inOrder(base, gf);
                for (std::size_t other = 0; other < 16; ++other) {
                    if (other == lead.leadingTissue) {
                        continue;
                    }
                    // Nitrogen alone in the other compartment, its tension bisected down to the
                    // last bit towards the leader's value.
                    TissueState state = base;
                    state.pHe[other] = 0.0;
                    auto value = [&](double n2) {
                        state.pN2[other] = n2;
                        return Buhlmann::toleratedPressure(state, other, gf);
                    };
                    double low = 0.0;
                    double high = 40.0;
                    while (std::nextafter(low, high) < high) {
                        const double mid = low + (high - low) / 2;
                        if (mid <= low || mid >= high) {
                            break;
                        }
                        (value(mid) < lead.pressure ? low : high) = mid;
                    }
                    double n2 = low;
                    for (int step = 0; step < 2; ++step) {
                        n2 = std::nextafter(n2, 0.0);
                    }
                    for (int step = 0; step < 5; ++step, n2 = std::nextafter(n2, 40.0)) {
                        ties += value(n2) == lead.pressure ? 1 : 0;
                        const TissueState probe = state;
                        // Ask first of a state another compartment leads, so the ceiling before
                        // names a different compartment.
                        TissueState before = base;
                        before.pN2[other] = 30.0;
                        (void)Buhlmann::ceilingPressure(before, gf);
                        for (int again = 0; again < 2; ++again) {
                            const TissueCeiling expected = inOrder(probe, gf);
                            const TissueCeiling got = Buhlmann::ceilingPressure(probe, gf);
                            ASSERT_EQ(std::bit_cast<std::uint64_t>(got.pressure),
                                      std::bit_cast<std::uint64_t>(expected.pressure))
                                << "compartment " << other << ", gf " << gf;
                            ASSERT_EQ(got.leadingTissue, expected.leadingTissue)
                                << "compartment " << other << ", gf " << gf;
                            ++checked;
                        }
                    }
                }
            }
        }
        // The fixture must reach exact ties, or it proves nothing about them.
        EXPECT_GT(ties, 20);
        EXPECT_GT(checked, 1000);
    }
}

TEST(Buhlmann, OneCompartmentBoundsTheCeiling) {
    TissueState loaded(1.01325, 0.0627, VPMBParams());
    loaded.loadConstant({2.4, 2.1, 0.9}, 25);
    const double ceiling = Buhlmann::ceilingPressure(loaded, 0.7).pressure;
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_GE(ceiling, Buhlmann::toleratedPressure(loaded, i, 0.7)) << i;
    }
    // What it cannot tell it never claims: nothing above any pressure for a compartment
    // without gas, an unreadable one or one past the last.
    auto odd = loaded;
    odd.pN2[3] = 0;
    odd.pHe[3] = 0;
    odd.pN2[5] = nanValue;
    EXPECT_EQ(Buhlmann::toleratedPressure(odd, 3, 0.7), 0.0);
    EXPECT_TRUE(std::isnan(Buhlmann::toleratedPressure(odd, 5, 0.7)));
    EXPECT_TRUE(std::isnan(Buhlmann::toleratedPressure(odd, 16, 0.7)));
}

// The ascent test reads one compartment from its two tensions alone, and settles a sub-step on
// it only because it is the very double the ceiling reads of the lists.
TEST(Buhlmann, OneCompartmentFromItsTensionsIsTheListsValue) {
    TissueState loaded(1.01325, 0.0627, VPMBParams());
    loaded.loadConstant({2.4, 2.1, 0.9}, 25);
    auto odd = loaded;
    odd.pN2[3] = 0;
    odd.pHe[3] = 0;
    odd.pN2[5] = nanValue;
    odd.pHe[7] = 0;
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    for (const TissueState* state : {&loaded, &odd}) {
        for (const double gf : {0.3, 0.7, 1.0}) {
            double largest = 0;
            for (std::size_t i = 0; i < 16; ++i) {
                const double fromLists = Buhlmann::toleratedPressure(state->pN2, state->pHe, i, gf);
                EXPECT_EQ(bits(Buhlmann::toleratedPressure(state->pN2[i], state->pHe[i], i, gf)),
                          bits(fromLists))
                    << i << " at " << gf;
                largest = std::isnan(fromLists) ? fromLists : std::max(largest, fromLists);
            }
            if (state == &loaded) {
                EXPECT_EQ(bits(Buhlmann::ceilingPressure(*state, gf).pressure), bits(largest));
            }
        }
    }
    EXPECT_TRUE(std::isnan(Buhlmann::toleratedPressure(1.0, 1.0, 16, 0.7)));
}

TEST(Buhlmann, GradientFactorLine) {
    struct Case {
        const char* name;
        double depth, firstStop, expected;
    };
    const Case cases[] = {
        {"surface", 0, 30, 0.85},
        {"first stop", 30, 30, 0.30},
        {"below the first stop", 45, 30, 0.30},
        {"halfway", 15, 30, (0.30 + 0.85) / 2},
        {"a third of the way up", 20, 30, 0.85 + (0.30 - 0.85) * 2 / 3},
        {"above the surface", -3, 30, 0.85},
        {"no first stop", 12, 0, 0.85},
        {"negative first stop", 12, -6, 0.85},
        {"NaN first stop", 12, nanValue, 0.85},
        {"NaN depth", nanValue, 30, 0.85},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Buhlmann::gf(c.depth, c.firstStop, 0.30, 0.85), c.expected, 1e-15) << c.name;
    }
    EXPECT_EQ(Buhlmann::gf(9, 18, 30, 70), 50) << "percentages in, percentages out";
}

TEST(Buhlmann, GradientFactorNow) {
    // Compartment 1 at 1.5 bar nitrogen on the surface (1 bar): M = 1/0.5578 + 1.1696,
    // (1.5 − 1) / (M − 1) × 100 = 25.479560221876994.
    TissueState state;
    state.pN2[0] = 1.5;
    // At ambient pressure: 0.
    state.pN2[1] = 1.0;
    // Exactly at its M-value: 100.
    state.pN2[2] = 1.0 / 0.7222 + 0.8618;
    // Compartment 5 on helium only, undersaturated: (0.6 − 1) / (1/0.7582 + 0.922 − 1) × 100.
    state.pHe[4] = 0.6;
    const auto now = Buhlmann::gfNow(state, 1.0);
    EXPECT_NEAR(now[0], 25.479560221876994, 1e-12);
    EXPECT_EQ(now[1], 0.0);
    EXPECT_NEAR(now[2], 100.0, 1e-12);
    EXPECT_EQ(now[3], 0.0) << "no inert gas";
    EXPECT_NEAR(now[4], (0.6 - 1.0) / (1.0 / 0.7582 + 0.922 - 1.0) * 100, 1e-12);
    EXPECT_LT(now[4], 0);

    for (double value : Buhlmann::gfNow(TissueState(), 1.0)) {
        EXPECT_EQ(value, 0.0);
    }
}

} // namespace ostrakel_tests::buhlmann_test_cpp
