// Tissue states: the surface state, loading, validity, equality, hashing and the strict JSON form.
#include "ostrakel/physics/tissue_state.hpp"

#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/physics/wide_kernels.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace ostrakel_tests::tissue_state_test_cpp {

using namespace ostrakel;

namespace {

// Checks the state of sixteen compartments: how it starts at the surface, takes up nitrogen and
// helium, is judged valid, compared and stored as JSON. Loading reads the inspired pressures and a
// duration, changes pN2 and pHe and moves clockMin forward. The same loading can be reached
// through plain minutes, prepared LoadingFactors, a LinearLoadMemo, ready-made terms, bare lists
// or a single compartment, and the tests hold several of these to identical bits. Independent
// half-time tables and a numerical integration guard the formula itself. Reading a list of the
// wrong length succeeds but leaves the state invalid.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double infValue = std::numeric_limits<double>::infinity();

// The published half-times, written out here so that a slip in the model's table shows.
constexpr std::array<double, 16> n2HalfTimes = {5.0,   8.0,   12.5,  18.5,  27.0,  38.3,
                                                54.3,  77.0,  109.0, 146.0, 187.0, 239.0,
                                                305.0, 390.0, 498.0, 635.0};
constexpr std::array<double, 16> heHalfTimes = {1.88,   3.02,   4.72,   6.99,  10.21, 14.48,
                                                20.53,  29.11,  41.2,   55.19, 70.69, 90.34,
                                                115.29, 147.42, 188.24, 240.03};

TissueState surfaceState() {
    return TissueState(1.01325, 0.0627, VPMBParams());
}

// Nitrogen and helium get different radii and gradients, so a member read under the other gas's
// name would break the round trip. pHe[3] differs from its neighbours and would show a shifted
// index.
TissueState sampleState() {
    TissueState state;
    state.pN2.fill(0.7509);
    state.pHe.fill(0.0);
    state.pHe[3] = 0.25;
    state.maxCrushN2.fill(1.5);
    state.maxCrushHe.fill(0.0);
    state.onsetTension.fill(0.7509);
    state.maxAmbient = 5.1;
    state.regenRadiusN2.fill(0.55);
    state.regenRadiusHe.fill(0.45);
    state.initialGradN2.fill(0.1);
    state.initialGradHe.fill(0.2);
    state.allowedGradN2.fill(0.3);
    state.allowedGradHe.fill(0.4);
    state.firstCeilingPressure = 1.9;
    state.maxBottomCeilingPressure = 2.1;
    state.clockMin = 42.5;
    return state;
}

// EveryMemberIsRequired removes these one at a time, so a field added to the JSON form needs its
// name here and a higher count in the round-trip test. wellShaped is not among them: it follows
// from the list lengths found on reading.
const char* const memberNames[] = {"pN2",
                                   "pHe",
                                   "maxCrushN2",
                                   "maxCrushHe",
                                   "onsetTension",
                                   "maxAmbient",
                                   "regenRadiusN2",
                                   "regenRadiusHe",
                                   "initialGradN2",
                                   "initialGradHe",
                                   "allowedGradN2",
                                   "allowedGradHe",
                                   "firstCeilingPressure",
                                   "maxBottomCeilingPressure",
                                   "clockMin"};

} // namespace

TEST(TissueState, JsonRoundTripKeepsEveryField) {
    const auto state = sampleState();
    const auto json = toJson(state);
    EXPECT_EQ(json.size(), 15u);
    for (const char* member : memberNames) {
        EXPECT_TRUE(json.contains(member)) << member;
    }
    EXPECT_EQ(tissueStateFromJson(nlohmann::json::parse(json.dump())), state);
}

TEST(TissueState, EveryMemberIsRequired) {
    for (const char* member : memberNames) {
        auto json = toJson(sampleState());
        json.erase(member);
        try {
            tissueStateFromJson(json);
            ADD_FAILURE() << "read without " << member;
        } catch (const DecodingError& e) {
            EXPECT_NE(std::string(e.what()).find(member), std::string::npos) << e.what();
        }
    }
}

TEST(TissueState, MistypedMembersAreRefused) {
    struct Case {
        const char* name;
        const char* member;
        nlohmann::json value;
    };
    // Null is refused for lists and numbers alike; unlike the cylinder's optional members, nothing
    // here may be absent.
    const Case cases[] = {
        {"list as number", "pN2", 0.75},
        {"text in list", "pHe", nlohmann::json::array({0.1, "0.2"})},
        {"null list", "onsetTension", nullptr},
        {"number as text", "clockMin", "12"},
        {"null number", "maxAmbient", nullptr},
    };
    for (const auto& c : cases) {
        auto json = toJson(sampleState());
        json[c.member] = c.value;
        EXPECT_THROW(tissueStateFromJson(json), DecodingError) << c.name;
    }
    EXPECT_THROW(tissueStateFromJson(nlohmann::json::array()), DecodingError);
}

TEST(TissueState, NonFiniteValuesAreNotWritten) {
    auto state = sampleState();
    // The last index shows that a list is checked to its end, and the message has to point to the
    // exact entry.
    state.pN2[15] = std::numeric_limits<double>::quiet_NaN();
    try {
        toJson(state);
        ADD_FAILURE() << "NaN written";
    } catch (const EncodingError& e) {
        EXPECT_NE(std::string(e.what()).find("pN2[15]"), std::string::npos) << e.what();
    }
    state = sampleState();
    state.clockMin = std::numeric_limits<double>::infinity();
    EXPECT_THROW(toJson(state), EncodingError);
}

TEST(TissueState, EqualityAndHashCoverEveryField) {
    const auto state = sampleState();
    auto other = state;
    // Equal states must hash alike. That different states hash differently, expected below, is not
    // guaranteed for hashes in general, but has to hold for this pair.
    EXPECT_EQ(std::hash<TissueState>{}(state), std::hash<TissueState>{}(other));
    other.clockMin += 1;
    EXPECT_NE(state, other);
    EXPECT_NE(std::hash<TissueState>{}(state), std::hash<TissueState>{}(other));
    other = state;
    other.allowedGradHe[15] = 0.41;
    EXPECT_NE(state, other);
    other = state;
    other.pN2[0] = std::numeric_limits<double>::quiet_NaN();
    // Fields compare as numbers, so a NaN makes a state unequal even to itself.
    EXPECT_NE(other, other);
}

TEST(TissueState, ShortOrLongListsReadButNeverPassAsValid) {
    struct Case {
        const char* name;
        const char* member;
        nlohmann::json list;
    };
    nlohmann::json fifteen = nlohmann::json::array();
    nlohmann::json seventeen = nlohmann::json::array();
    for (int i = 0; i < 15; ++i) {
        fifteen.push_back(0.1);
    }
    for (int i = 0; i < 17; ++i) {
        seventeen.push_back(0.1);
    }
    const Case cases[] = {
        {"fifteen helium tensions", "pHe", fifteen},
        {"seventeen radii", "regenRadiusN2", seventeen},
        {"empty gradients", "allowedGradHe", nlohmann::json::array()},
    };
    for (const auto& c : cases) {
        auto json = toJson(surfaceState());
        // The unchanged state must pass first; otherwise the later refusal would prove nothing
        // about the replaced list.
        ASSERT_TRUE(tissueStateFromJson(json).isValid()) << c.name;
        json[c.member] = c.list;
        const auto state = tissueStateFromJson(json);
        EXPECT_FALSE(state.wellShaped) << c.name;
        EXPECT_FALSE(state.isValid()) << c.name;
        // Written back with sixteen entries, and still refused when read again.
        const auto written = toJson(state);
        EXPECT_EQ(written[c.member].size(), 16u) << c.name;
        // Written out, the state has full-length lists again, so the length no longer gives it
        // away. It is refused because the filler entries themselves do not pass isValid().
        EXPECT_FALSE(tissueStateFromJson(written).isValid()) << c.name;
    }
    auto json = toJson(surfaceState());
    json["pHe"] = fifteen;
    const auto state = tissueStateFromJson(json);
    // One missing entry discards the whole list: the fifteen values of 0.1 are replaced too. The
    // filler must be finite, since toJson() refuses other numbers and this state is written below.
    for (double entry : state.pHe) {
        EXPECT_EQ(entry, TissueState::missingEntry);
    }
    EXPECT_EQ(state.pN2, surfaceState().pN2) << "the other lists are read as they are";
    // Both states hold the same numbers; they differ in wellShaped, which is false for the short
    // list and cannot be recovered from the written form.
    EXPECT_NE(state, tissueStateFromJson(toJson(state))) << "the shape is part of the value";

    // Entries past the sixteenth must still be numbers.
    seventeen[16] = "0.1";
    json = toJson(surfaceState());
    json["pN2"] = seventeen;
    try {
        tissueStateFromJson(json);
        ADD_FAILURE() << "text read as a tension";
    } catch (const DecodingError& e) {
        // The index 16 shows that the surplus entry was examined, although a list of seventeen
        // numbers would merely have been marked as badly shaped.
        EXPECT_NE(std::string(e.what()).find("pN2[16]"), std::string::npos) << e.what();
    }
}

TEST(TissueState, Validity) {
    struct Case {
        const char* name;
        std::function<void(TissueState&)> change;
        bool valid;
    };
    // The bounds differ by field. Tensions may reach 1e6 bar and maxAmbient 1e7; slightly negative
    // values from rounding pass, -1e-9 but not -1e-7; radii must be above 0. Each row changes a
    // fresh surface state, so a refusal comes from that one change.
    const Case cases[] = {
        {"surface state", [](TissueState&) {}, true},
        {"after loadings",
         [](TissueState& s) {
             // InspiredGas lists nitrogen, helium and oxygen in that order. Three loadings follow
             // each other: 3 minutes down, 40 at constant pressure, 5 back up.
             s.loadLinear({0.75, 0, 0.2}, {3.0, 2.0, 1.2}, 3);
             s.loadConstant({3.0, 2.0, 1.2}, 40);
             s.loadLinear({3.0, 2.0, 1.2}, {0.75, 0, 0.2}, 5);
         },
         true},
        {"NaN tension", [](TissueState& s) { s.pN2[4] = nanValue; }, false},
        {"infinite gradient", [](TissueState& s) { s.allowedGradHe[0] = infValue; }, false},
        {"tension of 2,000,000 bar", [](TissueState& s) { s.pHe[9] = 2e6; }, false},
        {"tension of 1,000,000 bar", [](TissueState& s) { s.pHe[9] = 1e6; }, true},
        {"rounding just below zero", [](TissueState& s) { s.pHe[2] = -1e-9; }, true},
        {"clearly negative crushing", [](TissueState& s) { s.maxCrushHe[2] = -1e-7; }, false},
        {"zero radius", [](TissueState& s) { s.regenRadiusHe[11] = 0; }, false},
        {"negative clock", [](TissueState& s) { s.clockMin = -0.5; }, false},
        {"NaN first ceiling", [](TissueState& s) { s.firstCeilingPressure = nanValue; }, false},
        {"largest ambient", [](TissueState& s) { s.maxAmbient = 1e7; }, true},
        {"ambient past the limit", [](TissueState& s) { s.maxAmbient = 1.0000001e7; }, false},
        {"negative bottom ceiling", [](TissueState& s) { s.maxBottomCeilingPressure = -1; }, false},
        {"read with a short list", [](TissueState& s) { s.wellShaped = false; }, false},
    };
    for (const auto& c : cases) {
        auto state = surfaceState();
        c.change(state);
        EXPECT_EQ(state.isValid(), c.valid) << c.name;
    }
    EXPECT_FALSE(TissueState().isValid()) << "radii of 0";
}

TEST(TissueState, SurfaceSaturatedState) {
    const VPMBParams vpm;
    const TissueState state(1.01325, 0.0627, vpm);
    // (1.01325 − 0.0627) × 0.79 = 0.7509345
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(state.pN2[i], 0.7509345, 1e-12) << i;
        EXPECT_EQ(state.onsetTension[i], state.pN2[i]) << i;
        EXPECT_EQ(state.pHe[i], 0) << i;
        EXPECT_EQ(state.maxCrushN2[i] + state.maxCrushHe[i], 0) << i;
        EXPECT_EQ(state.regenRadiusN2[i], 0.55) << i;
        EXPECT_EQ(state.regenRadiusHe[i], 0.45) << i;
        EXPECT_EQ(state.initialGradN2[i] + state.initialGradHe[i], 0) << i;
        EXPECT_EQ(state.allowedGradN2[i] + state.allowedGradHe[i], 0) << i;
        EXPECT_EQ(state.inert(i), state.pN2[i]) << i;
    }
    EXPECT_EQ(state.maxAmbient, 0);
    EXPECT_EQ(state.firstCeilingPressure, 0);
    EXPECT_EQ(state.maxBottomCeilingPressure, 0);
    EXPECT_EQ(state.clockMin, 0);
    // The load is compared with that of saturation at the surface pressure passed in, which is
    // this state itself, so the quotient is exactly 1.
    for (double fraction : state.loadingFractions(1.01325, 0.0627)) {
        EXPECT_EQ(fraction, 1.0);
    }
    // Twice the surface load reads as 2.
    auto loaded = state;
    // Copying nitrogen into helium doubles the inert sum, as both gases count towards the load.
    loaded.pHe = loaded.pN2;
    EXPECT_NEAR(loaded.loadingFractions(1.01325, 0.0627)[7], 2.0, 1e-15);
}

TEST(TissueState, OneHalfTimeMovesHalfway) {
    const InspiredGas gas{3.0, 1.5, 0.9};
    for (std::size_t i = 0; i < 16; ++i) {
        auto n2 = surfaceState();
        // Each pass loads all compartments but checks the one whose half-time equals the duration.
        // It must cover half the distance from 0.7509345 to 3.0, ending at 1.87546725.
        n2.loadConstant(gas, n2HalfTimes[i]);
        EXPECT_NEAR(n2.pN2[i], 0.7509345 + (3.0 - 0.7509345) / 2, 1e-12) << i;
        EXPECT_EQ(n2.clockMin, n2HalfTimes[i]);

        auto he = surfaceState();
        he.loadConstant(gas, heHalfTimes[i]);
        EXPECT_NEAR(he.pHe[i], 0.75, 1e-12) << i;
    }
    // Two half-times: three quarters of the way.
    auto state = surfaceState();
    // Ten minutes are two half-times of the first compartment, 5 minutes each: 0.7509345 +
    // 2.2490655 × 0.75 = 2.437733625.
    state.loadConstant(gas, 10.0);
    EXPECT_NEAR(state.pN2[0], 0.7509345 + (3.0 - 0.7509345) * 0.75, 1e-12);
}

TEST(TissueState, NoLoadingWithoutPositiveTime) {
    // NaN fails a test such as minutes > 0 just as 0 and -3 do; a check for minutes <= 0 would let
    // it through.
    for (double minutes : {0.0, -3.0, nanValue}) {
        auto state = surfaceState();
        state.clockMin = 7;
        const auto before = state;
        state.loadConstant({3.0, 1.0, 1.0}, minutes);
        EXPECT_EQ(state, before) << minutes;
        state.loadLinear({3.0, 1.0, 1.0}, {4.0, 2.0, 1.0}, minutes);
        EXPECT_EQ(state, before) << minutes;
        // The factors carry the duration, so the overloads that take them must refuse the same
        // values on their own.
        const LoadingFactors factors(minutes);
        state.loadConstant({3.0, 1.0, 1.0}, factors);
        EXPECT_EQ(state, before) << minutes;
        state.loadLinear({3.0, 1.0, 1.0}, {4.0, 2.0, 1.0}, factors);
        EXPECT_EQ(state, before) << minutes;
    }
}

TEST(TissueState, LinearLoadingOfAConstantGasEqualsConstantLoading) {
    const InspiredGas gas{2.4, 1.1, 1.4};
    auto linear = surfaceState();
    auto constant = surfaceState();
    // With equal start and end the rate is 0 and the linear formula reduces to the constant one.
    // The two may round differently, hence a tolerance and not a bit comparison.
    linear.loadLinear(gas, gas, 12.5);
    constant.loadConstant(gas, 12.5);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(linear.pN2[i], constant.pN2[i], 1e-12) << i;
        EXPECT_NEAR(linear.pHe[i], constant.pHe[i], 1e-12) << i;
    }
    EXPECT_EQ(linear.clockMin, 12.5);
}

// The Schreiner form is the exact solution of dp/dt = k·(Pinsp(t) − p) for an inspired pressure
// that changes linearly; a fine Runge-Kutta integration of that equation must agree.
TEST(TissueState, LinearLoadingSolvesTheLoadingEquation) {
    const InspiredGas start{0.75, 0.0, 0.2}; // surface
    const InspiredGas end{1.8, 2.3, 0.9};    // deep, on a helium mix
    const double minutes = 4.0;
    auto state = surfaceState();
    state.pHe[2] = 0.4; // a compartment that starts with helium
    // Kept because loadLinear() overwrites the tensions the integration has to start from.
    const auto before = state;
    state.loadLinear(start, end, minutes);
    EXPECT_EQ(state.clockMin, minutes);

    // Fourth-order steps of 4 / 4000 = 0.001 min. The fastest rate is ln 2 / 1.88 = 0.369 per
    // minute, so the error, of the order of the fourth power of 0.000369, lies far below the
    // tolerance of 1e-10.
    const auto integrate = [&](double p0, double k, double from, double to) {
        const int steps = 4000;
        const double h = minutes / steps;
        const auto inspired = [&](double t) { return from + (to - from) * t / minutes; };
        const auto slope = [&](double t, double p) { return k * (inspired(t) - p); };
        double p = p0;
        for (int n = 0; n < steps; ++n) {
            // Multiplying the step number avoids the rounding error that repeated addition of h
            // would gather.
            const double t = n * h;
            const double k1 = slope(t, p);
            const double k2 = slope(t + h / 2, p + h / 2 * k1);
            const double k3 = slope(t + h / 2, p + h / 2 * k2);
            const double k4 = slope(t + h, p + h * k3);
            p += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
        }
        return p;
    };
    for (std::size_t i = 0; i < 16; ++i) {
        const double kN2 = std::log(2.0) / n2HalfTimes[i];
        const double kHe = std::log(2.0) / heHalfTimes[i];
        EXPECT_NEAR(state.pN2[i], integrate(before.pN2[i], kN2, start.pN2, end.pN2), 1e-10) << i;
        EXPECT_NEAR(state.pHe[i], integrate(before.pHe[i], kHe, start.pHe, end.pHe), 1e-10) << i;
    }
}

// The memo hands back terms of earlier loadings: any slip in its key (a rate, the step length)
// or in its replacement of old entries shows as a state that differs from a fresh loading.
TEST(TissueState, LinearLoadingWithTheMemoIsBitForBitTheFreshOne) {
    struct Case {
        const char* name;
        InspiredGas start;
        InspiredGas end;
        double minutes;
    };
    // Exact binary fractions, so that pairs meant to share their rates share them bit for bit.
    const InspiredGas surface{0.75, 0.0, 0.2};
    const InspiredGas deep{2.75, 2.0, 1.3};
    // The descent rises 2 bar in 2 minutes, 1 bar per minute for both gases; the second row has
    // the same rates from other pressures, so held terms may serve again. The fourth row keeps
    // nitrogen at 1 but has helium at 0.5, which a key built from nitrogen alone would confuse.
    const std::array<Case, 12> cases{{
        {"descent", surface, deep, 2.0},
        {"the same rates from other pressures", {1.25, 0.5, 0.5}, {3.25, 2.5, 1.8}, 2.0},
        {"the same rates, another step length", surface, deep, 1.0},
        {"the same nitrogen rate, another helium rate", surface, {2.75, 1.0, 1.3}, 2.0},
        {"ascent", deep, surface, 1.0 / 6.0},
        {"constant gas", deep, deep, 1.0 / 6.0},
        {"nitrogen only", {0.75, 0.0, 0.2}, {3.25, 0.0, 0.9}, 0.5},
        {"helium only", {0.0, 0.25, 0.2}, {0.0, 2.75, 0.9}, 0.5},
        {"a further pair", {1.0, 1.0, 0.2}, {2.0, 1.5, 0.2}, 0.25},
        {"the first pair after its entry was replaced", surface, deep, 2.0},
        {"unreadable rate", surface, {nanValue, 1.0, 0.2}, 1.0},
        {"no time", surface, deep, 0.0},
    }};
    // Comparing bit patterns treats NaNs of the same bits as equal and tells 0.0 from -0.0;
    // comparing doubles would do neither.
    const auto sameBits = [](const TissueState::Compartments& a,
                             const TissueState::Compartments& b) {
        return std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
            return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
        });
    };
    // One memo serves all rows and both rounds and is not cleared with the states, so entries from
    // earlier loadings are still there to be mistaken for new ones.
    LinearLoadMemo memo;
    // The reference, loaded without a memo. The others go through the memo as a state, through the
    // memo as bare lists, and through terms computed by the caller. All are loaded in step,
    // because each result is the next row's starting tension.
    auto withMemo = surfaceState();
    auto fresh = surfaceState();
    TissueState::Compartments listsN2 = withMemo.pN2;
    TissueState::Compartments listsHe = withMemo.pHe;
    // Loaded with terms a caller worked out and kept.
    TissueState::Compartments keptN2 = withMemo.pN2;
    TissueState::Compartments keptHe = withMemo.pHe;
    // Twice through: the second round finds some pairs held and others long replaced.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            const LoadingFactors factors(c.minutes);
            withMemo.loadLinear(c.start, c.end, factors, memo);
            fresh.loadLinear(c.start, c.end, factors);
            TissueState::loadLinear(listsN2, listsHe, c.start, c.end, factors, memo);
            LinearLoadMemo::Terms terms;
            // The terms depend on the two rates and the duration, not on the pressures, so the
            // start is passed to the loading separately.
            LinearLoadMemo::termsOf(terms, (c.end.pN2 - c.start.pN2) / c.minutes,
                                    (c.end.pHe - c.start.pHe) / c.minutes, c.minutes);
            TissueState::loadLinear(keptN2, keptHe, c.start, terms, factors);
            EXPECT_TRUE(sameBits(withMemo.pN2, fresh.pN2)) << c.name << ", round " << round;
            EXPECT_TRUE(sameBits(withMemo.pHe, fresh.pHe)) << c.name << ", round " << round;
            EXPECT_TRUE(sameBits(listsN2, fresh.pN2)) << c.name << ", round " << round;
            EXPECT_TRUE(sameBits(listsHe, fresh.pHe)) << c.name << ", round " << round;
            EXPECT_TRUE(sameBits(keptN2, fresh.pN2)) << c.name << ", round " << round;
            EXPECT_TRUE(sameBits(keptHe, fresh.pHe)) << c.name << ", round " << round;
            EXPECT_EQ(withMemo.clockMin, fresh.clockMin) << c.name << ", round " << round;
        }
        // Past the unreadable rate every tension is NaN; start again from a usable state.
        withMemo = surfaceState();
        fresh = surfaceState();
        listsN2 = withMemo.pN2;
        listsHe = withMemo.pHe;
        keptN2 = withMemo.pN2;
        keptHe = withMemo.pHe;
    }
}

// One compartment walked alone must hold what the whole lists hold after the same loadings,
// to the bit: a walk that settles the ascent on it decides as the whole walk would.
TEST(TissueState, OneCompartmentLoadsAsTheWholeLists) {
    const InspiredGas surface{0.75, 0.0, 0.2};
    const InspiredGas deep{2.75, 2.0, 1.3};
    struct Load {
        InspiredGas start;
        InspiredGas end;
        double minutes;
    };
    // Each loading but the last starts where the one before ended: descent, 25 minutes at depth,
    // three steps up. The final row has no duration and must leave the tensions as they are.
    const std::array<Load, 6> loads{{
        {surface, deep, 2.0},
        {deep, deep, 25.0},
        {deep, {1.6, 0.9, 1.4}, 1.0 / 6.0},
        {{1.6, 0.9, 1.4}, {1.3, 0.7, 1.6}, 1.0 / 3.0},
        {{1.3, 0.7, 1.6}, {0.0, 0.0, 1.4}, 0.1},
        {surface, deep, 0.0},
    }};
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    LinearLoadMemo memo;
    // All loads are repeated from the surface for each compartment, and the memo persists between
    // passes, so later passes can find the terms held.
    for (std::size_t i = 0; i < 16; ++i) {
        auto whole = surfaceState();
        auto withMemo = surfaceState();
        double n2 = whole.pN2[i];
        double he = whole.pHe[i];
        double keptN2 = n2;
        double keptHe = he;
        for (std::size_t step = 0; step < loads.size(); ++step) {
            const Load& load = loads[step];
            const LoadingFactors factors(load.minutes);
            whole.loadLinear(load.start, load.end, factors);
            withMemo.loadLinear(load.start, load.end, factors, memo);
            TissueState::loadLinearCompartment(i, n2, he, load.start, load.end, factors);
            LinearLoadMemo::Terms terms;
            LinearLoadMemo::termsOf(terms, (load.end.pN2 - load.start.pN2) / load.minutes,
                                    (load.end.pHe - load.start.pHe) / load.minutes, load.minutes);
            TissueState::loadLinearCompartment(i, keptN2, keptHe, load.start, terms, factors);
            EXPECT_EQ(bits(n2), bits(whole.pN2[i])) << "compartment " << i << ", load " << step;
            EXPECT_EQ(bits(he), bits(whole.pHe[i])) << "compartment " << i << ", load " << step;
            EXPECT_EQ(bits(n2), bits(withMemo.pN2[i])) << "compartment " << i << ", load " << step;
            EXPECT_EQ(bits(keptN2), bits(n2)) << "compartment " << i << ", load " << step;
            EXPECT_EQ(bits(keptHe), bits(he)) << "compartment " << i << ", load " << step;
        }
    }
    // Past the last compartment nothing is touched.
    double n2 = 1.5;
    double he = 0.5;
    TissueState::loadLinearCompartment(16, n2, he, surface, deep, LoadingFactors(1.0));
    EXPECT_EQ(n2, 1.5);
    EXPECT_EQ(he, 0.5);
}

// The loadings run four compartments at a time where the processor has AVX: the same operations
// in the same order, so every tension is the same double as the narrow form gives, special
// values included.
TEST(TissueState, BothKernelWidthsLoadBitForBit) {
    // Switches the loading to the narrow form for the length of a scope. The destructor switches
    // back even if a loading throws, so later tests are not left on the narrow form. Copying is
    // barred, since a copy's destructor would end the setting too early.
    struct NarrowKernels {
        explicit NarrowKernels(bool on) { WideKernels::detail::narrowOnly(on); }
        ~NarrowKernels() { WideKernels::detail::narrowOnly(false); }
        NarrowKernels(const NarrowKernels&) = delete;
        NarrowKernels& operator=(const NarrowKernels&) = delete;
    };
    TissueState odd = sampleState();
    // Signed zeros, the smallest subnormal 5e-324, huge values, NaN and infinity are where vector
    // and scalar arithmetic could part.
    const double extremes[] = {0.0, -0.0, 1e-300, 5e-324, 1e300, -2.5, nanValue, infValue};
    for (std::size_t i = 0; i < 16; ++i) {
        odd.pN2[i] = extremes[i % std::size(extremes)];
        // Helium is filled backwards and shifted by three, so the two gases meet in different
        // pairs: compartment 0 has nitrogen 0.0 with helium 1e-300, compartment 15 has infinity
        // with 5e-324.
        odd.pHe[15 - i] = extremes[(i + 3) % std::size(extremes)];
    }
    const TissueState states[] = {surfaceState(), sampleState(), odd};
    const InspiredGas gases[] = {{0.75, 0.0, 0.2}, {2.75, 2.0, 1.3}, {0.3, 4.1, 1.6}};
    const double lengths[] = {1.0 / 6.0, 1.0, 21.666666666666668, 1e-9};
    // Nitrogen fills places 0 to 15 and helium 16 to 31. Integers are compared because the odd
    // state holds NaN, which is unequal to itself as a double.
    const auto bits = [](const TissueState& state) {
        std::array<std::uint64_t, 32> out{};
        for (std::size_t i = 0; i < 16; ++i) {
            out[i] = std::bit_cast<std::uint64_t>(state.pN2[i]);
            out[16 + i] = std::bit_cast<std::uint64_t>(state.pHe[i]);
        }
        return out;
    };
    for (std::size_t s = 0; s < std::size(states); ++s) {
        for (const InspiredGas& from : gases) {
            for (const InspiredGas& to : gases) {
                for (const double minutes : lengths) {
                    const LoadingFactors factors(minutes);
                    // Index 0 is loaded with the width the processor allows, index 1 with the
                    // narrow form; both begin as copies of the same state.
                    std::array<TissueState, 2> constant{states[s], states[s]};
                    std::array<TissueState, 2> linear{states[s], states[s]};
                    for (std::size_t narrow = 0; narrow < 2; ++narrow) {
                        const NarrowKernels width(narrow == 1);
                        // A memo per width, so the narrow form works out its own terms and does
                        // not take over those of the wide one.
                        LinearLoadMemo memo;
                        constant[narrow].loadConstant(to, factors);
                        linear[narrow].loadLinear(from, to, factors, memo);
                        // Again, with the rates' terms now held by the memo.
                        linear[narrow].loadLinear(from, to, factors, memo);
                    }
                    EXPECT_EQ(bits(constant[0]), bits(constant[1]))
                        << "state " << s << ", " << minutes << " min";
                    EXPECT_EQ(bits(linear[0]), bits(linear[1]))
                        << "state " << s << ", " << minutes << " min";
                    EXPECT_EQ(constant[0].clockMin, constant[1].clockMin);
                }
            }
        }
    }
}

} // namespace ostrakel_tests::tissue_state_test_cpp
