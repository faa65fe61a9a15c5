// The VPM-B steps against values worked out by hand from the model's formulas.
#include "ostrakel/deco/vpmb.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel_tests::vpmb_test_cpp {

using namespace ostrakel;

namespace {

constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double otherGases = 0.1359888;
constexpr double skin = 2 * (2.57 - 0.179); // 2·(γc − γ) = 4.782
constexpr double imperm = 8.30865;
constexpr double radiusN2 = 0.616; // level 2: 0.55 × 1.12
constexpr double radiusHe = 0.504; // 0.45 × 1.12

/// A root of f between lo (f < 0) and hi (f > 0), by plain bisection.
template <class F> double bisect(F f, double lo, double hi) {
    for (int n = 0; n < 200; ++n) {
        const double mid = (lo + hi) / 2;
        (f(mid) > 0 ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

/// A nucleus impermeable since its onset tension T0 keeps the gas amount A = r1³·T0 it had at
/// the onset radius r1; at ambient P its radius r solves R·r³ − 2(γc − γ)·r² − A = 0 with
/// R = P − gradient of impermeability + 2(γc − γ)/r1, and it is crushed by P − A/r³.
double boyleCrushing(double ambient, double onset, double radius) {
    const double r1 = 1 / (1 / radius + imperm / skin);
    const double amount = r1 * r1 * r1 * onset;
    const double big = ambient - imperm + skin / r1;
    const double r =
        bisect([&](double x) { return big * x * x * x - skin * x * x - amount; }, 0, 10);
    return ambient - amount / (r * r * r);
}

/// The gradient at estimate E that keeps the bubble of gradient G at the first ceiling P1:
/// the positive root of x³ − k·x − k·E with k = G³/(G + P1) (for k < 0 the only real root).
double boyleGradient(double gradient, double firstCeiling, double estimate) {
    const double k = gradient * gradient * gradient / (gradient + firstCeiling);
    const double bound = 2 + std::abs(k) + std::abs(k * estimate);
    return bisect([&](double x) { return x * x * x - k * x - k * estimate; }, k > 0 ? 0 : -bound,
                  bound);
}

struct Iterated {
    TissueCeiling ceiling;
    int passes;
};

/// The ceiling iteration written out plainly, with the Boyle roots found by bisection.
Iterated iteratedCeiling(const TissueState& s, double ambient) {
    const double p1 = s.firstCeilingPressure;
    double estimate = ambient;
    std::size_t leading = 0;
    for (int pass = 1;; ++pass) {
        const bool boyle = p1 > 0 && estimate < p1;
        double result = 0;
        for (std::size_t i = 0; i < 16; ++i) {
            double gN2 = s.allowedGradN2[i];
            double gHe = s.allowedGradHe[i];
            if (boyle) {
                gN2 = boyleGradient(gN2, p1, estimate);
                gHe = boyleGradient(gHe, p1, estimate);
            }
            const double total = s.pN2[i] + s.pHe[i];
            const double w = total > 0 ? (s.pN2[i] * gN2 + s.pHe[i] * gHe) / total : gN2;
            if (total + otherGases - w >= result) {
                result = total + otherGases - w;
                leading = i;
            }
        }
        if (std::abs(result - estimate) <= 0.01 || pass == 50) {
            return {{result, leading}, pass};
        }
        estimate = result;
    }
}

/// `minutes` at `ambient` bar on `gas` from the surface, crushed and prepared for the ascent.
TissueState preparedBottom(Gas gas, double ambient, double minutes) {
    const VPMBParams p;
    auto state = TissueState(1.01325, 0.0493, p);
    state.loadConstant(InspiredGas::openCircuit(gas, ambient, 0.0493), minutes);
    VPMB::updateCrushingPressure(state, ambient, p);
    VPMB::nuclearRegeneration(state, p);
    VPMB::startGradient(state, p);
    return state;
}

TissueState surfaceState() {
    return TissueState(1.01325, 0.0627, VPMBParams());
}

TissueState uniform(double pN2, double pHe, double gradN2, double gradHe) {
    TissueState state = surfaceState();
    state.pN2.fill(pN2);
    state.pHe.fill(pHe);
    state.allowedGradN2.fill(gradN2);
    state.allowedGradHe.fill(gradHe);
    return state;
}

} // namespace

TEST(VPMB, RegenerationWithoutCrushingGivesTheScaledRadii) {
    auto state = surfaceState();
    VPMB::nuclearRegeneration(state, VPMBParams());
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(state.regenRadiusN2[i], radiusN2, 1e-15) << i;
        EXPECT_NEAR(state.regenRadiusHe[i], radiusHe, 1e-15) << i;
    }
    VPMB::nuclearRegeneration(state, VPMBParams(9));
    EXPECT_NEAR(state.regenRadiusN2[0], 0.55 * 1.35, 1e-15);
    EXPECT_NEAR(state.regenRadiusHe[15], 0.45 * 1.35, 1e-15);
}

TEST(VPMB, RegenerationAfterCrushing) {
    auto state = surfaceState();
    state.maxCrushN2.fill(3.0);
    state.maxCrushHe.fill(2.0);
    state.maxCrushN2[5] = 0;
    state.clockMin = 1440;
    VPMB::nuclearRegeneration(state, VPMBParams());
    // Crushed radius 1/(1/0.616 + 3.0/4.782) = 0.4443004524886878; one day of the 14-day
    // regeneration: rc + (0.616 − rc)·(1 − e^(−1440/20160)) = 0.4561369420201948.
    EXPECT_NEAR(state.regenRadiusN2[0], 0.4561369420201948, 1e-14);
    const double crushedHe = 1 / (1 / radiusHe + 2.0 / skin);
    EXPECT_NEAR(state.regenRadiusHe[9],
                crushedHe + (radiusHe - crushedHe) * (1 - std::exp(-1440.0 / 20160)), 1e-14);
    EXPECT_NEAR(state.regenRadiusN2[5], radiusN2, 1e-15) << "not crushed";

    // Without loading time the crushed radius stays; after a long time it grows back.
    state.clockMin = 0;
    VPMB::nuclearRegeneration(state, VPMBParams());
    EXPECT_NEAR(state.regenRadiusN2[0], 0.4443004524886878, 1e-14);
    state.clockMin = 1e7;
    VPMB::nuclearRegeneration(state, VPMBParams());
    EXPECT_NEAR(state.regenRadiusN2[0], radiusN2, 1e-12);
}

TEST(VPMB, StartGradient) {
    auto state = surfaceState();
    VPMB::nuclearRegeneration(state, VPMBParams());
    state.regenRadiusHe[4] = 0.45;
    VPMB::startGradient(state, VPMBParams());
    // 2·γ·(γc − γ)/(γc·r) = 2·0.179·2.391/(2.57·0.616) = 0.540690535145788.
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(state.initialGradN2[i], 0.540690535145788, 1e-14) << i;
        EXPECT_EQ(state.allowedGradN2[i], state.initialGradN2[i]) << i;
        EXPECT_EQ(state.allowedGradHe[i], state.initialGradHe[i]) << i;
    }
    EXPECT_NEAR(state.initialGradHe[0], 2 * 0.179 * 2.391 / (2.57 * radiusHe), 1e-14);
    EXPECT_NEAR(state.initialGradHe[4], 2 * 0.179 * 2.391 / (2.57 * 0.45), 1e-14);
}

TEST(VPMB, CrushingWhilePermeable) {
    auto state = surfaceState();
    VPMB::updateCrushingPressure(state, 4.0, VPMBParams());
    // T = 0.7509345 + 0.1359888 = 0.8869233; G = 4 − T = 3.1130767, below 8.30865.
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(state.onsetTension[i], 0.8869233, 1e-12) << i;
        EXPECT_NEAR(state.maxCrushN2[i], 3.1130767, 1e-12) << i;
        EXPECT_NEAR(state.maxCrushHe[i], 3.1130767, 1e-12) << i;
    }
    EXPECT_EQ(state.maxAmbient, 4.0);

    // Shallower: the largest crushing pressure and ambient stay.
    state.pN2[0] = 1.5;
    VPMB::updateCrushingPressure(state, 2.0, VPMBParams());
    EXPECT_NEAR(state.maxCrushN2[0], 3.1130767, 1e-12);
    EXPECT_NEAR(state.onsetTension[0], 1.5 + otherGases, 1e-12);
    EXPECT_EQ(state.maxAmbient, 4.0);
}

TEST(VPMB, CrushingWhenImpermeable) {
    auto state = surfaceState();
    for (std::size_t i = 0; i < 16; ++i) {
        state.pN2[i] = i < 8 ? 2.0 : 0.75;
        state.onsetTension[i] = 1.0;
    }
    VPMB::updateCrushingPressure(state, 9.5, VPMBParams());
    for (std::size_t i = 0; i < 8; ++i) {
        // T = 2.1359888, G = 7.3640112: still permeable.
        EXPECT_NEAR(state.maxCrushN2[i], 9.5 - 2.0 - otherGases, 1e-12) << i;
        EXPECT_NEAR(state.onsetTension[i], 2.0 + otherGases, 1e-12) << i;
    }
    const double crushN2 = boyleCrushing(9.5, 1.0, radiusN2);
    const double crushHe = boyleCrushing(9.5, 1.0, radiusHe);
    for (std::size_t i = 8; i < 16; ++i) {
        // T = 0.8859888, G = 8.6140112: impermeable, the onset tension of 1.0 holds.
        EXPECT_NEAR(state.maxCrushN2[i], crushN2, 1e-9) << i;
        EXPECT_NEAR(state.maxCrushHe[i], crushHe, 1e-9) << i;
        EXPECT_EQ(state.onsetTension[i], 1.0) << i;
    }
    // The sealed nucleus is crushed less than the full gradient.
    EXPECT_LT(crushN2, 9.5 - 0.75 - otherGases);
    EXPECT_NE(crushN2, crushHe);
    EXPECT_EQ(state.maxAmbient, 9.5);
}

TEST(VPMB, ImpermeableAtAnAmbientAlreadyPassedStopsTheStep) {
    auto state = surfaceState();
    state.maxAmbient = 12.0;
    state.pN2.fill(3.0);
    state.pN2[5] = 0.5; // G = 10 − 0.6359888: impermeable
    state.maxCrushN2.fill(1.0);
    state.maxCrushHe.fill(1.0);
    const auto before = state;
    VPMB::updateCrushingPressure(state, 10.0, VPMBParams());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(state.maxCrushN2[i], 10.0 - 3.0 - otherGases, 1e-12) << i;
        EXPECT_NEAR(state.onsetTension[i], 3.0 + otherGases, 1e-12) << i;
    }
    for (std::size_t i = 5; i < 16; ++i) {
        EXPECT_EQ(state.maxCrushN2[i], before.maxCrushN2[i]) << i;
        EXPECT_EQ(state.maxCrushHe[i], before.maxCrushHe[i]) << i;
        EXPECT_EQ(state.onsetTension[i], before.onsetTension[i]) << i;
    }
    EXPECT_EQ(state.maxAmbient, 12.0);
}

TEST(VPMB, CrushingThatIsNotANumberIsIgnored) {
    auto state = surfaceState();
    state.maxCrushN2.fill(2.0);
    state.maxCrushHe.fill(2.0);
    state.maxAmbient = 3.0;
    const auto before = state;
    VPMB::updateCrushingPressure(state, nanValue, VPMBParams());
    EXPECT_EQ(state, before);
}

TEST(VPMB, CeilingWithoutBoyleCompensation) {
    auto state = uniform(1.0, 0.0, 0.5, 0.5);
    state.pN2[6] = 3.0;
    state.pHe[6] = 1.0;
    state.allowedGradHe[6] = 0.7;
    // Compartment 7: W = (3·0.5 + 1·0.7)/4 = 0.55; 4 + 0.1359888 − 0.55 = 3.5859888. The others
    // 1 + 0.1359888 − 0.5. The first pass from 5 bar moves, the second settles.
    EXPECT_NEAR(VPMB::ceilingPressure(state, 5.0, VPMBParams()).pressure, 3.5859888, 1e-12);
    EXPECT_EQ(VPMB::ceilingPressure(state, 5.0, VPMBParams()).leadingTissue, 6u);

    // Equal values: the later compartment leads.
    state.pN2[11] = 3.0;
    state.pHe[11] = 1.0;
    state.allowedGradHe[11] = 0.7;
    EXPECT_EQ(VPMB::ceilingPressure(state, 5.0, VPMBParams()).leadingTissue, 11u);

    // No inert gas: the nitrogen gradient alone; 0.1359888 − 0.1 everywhere, the last leads.
    const auto empty = uniform(0.0, 0.0, 0.1, 5.0);
    const auto ceiling = VPMB::ceilingPressure(empty, 1.0, VPMBParams());
    EXPECT_NEAR(ceiling.pressure, otherGases - 0.1, 1e-15);
    EXPECT_EQ(ceiling.leadingTissue, 15u);

    // Everything tolerated below 0 bar.
    EXPECT_EQ(VPMB::ceilingPressure(uniform(0.5, 0.0, 2.0, 2.0), 3.0, VPMBParams()),
              (TissueCeiling{0.0, 0}));
}

TEST(VPMB, BoyleCompensatedCeiling) {
    const VPMBParams p;
    // Shallower than the first ceiling of 2 bar the gradient of 1.0 shrinks to the root x of
    // x³ − x/3 − 1.5/3 (k = 1/(1 + 2)) at 1.5 bar. A compartment holding 1.5 − 0.1359888 + x
    // bar tolerates exactly 1.5 bar, so the first pass settles there.
    const double x = boyleGradient(1.0, 2.0, 1.5);
    EXPECT_LT(x, 1.0);
    auto state = uniform(0.5, 0.0, 1.0, 1.0);
    state.firstCeilingPressure = 2.0;
    state.pN2[10] = 1.5 - otherGases + x;
    auto ceiling = VPMB::ceilingPressure(state, 1.5, p);
    EXPECT_NEAR(ceiling.pressure, 1.5, 1e-12);
    EXPECT_EQ(ceiling.leadingTissue, 10u);

    // Near the surface the trigonometric root applies: k = 2³/(2 + 2) = 2 at 0.5 bar gives
    // x³ − 2x − 1 = 0, whose positive root is the golden ratio (x + 1 factors out).
    const double golden = (1 + std::sqrt(5.0)) / 2;
    state = uniform(0.0, 0.0, 2.0, 2.0);
    state.firstCeilingPressure = 2.0;
    state.pN2[3] = 0.5 - otherGases + golden;
    ceiling = VPMB::ceilingPressure(state, 0.5, p);
    EXPECT_NEAR(ceiling.pressure, 0.5, 1e-12);
    EXPECT_EQ(ceiling.leadingTissue, 3u);

    // Without a first ceiling, or deeper than it, the stored gradient counts.
    state.firstCeilingPressure = 0;
    EXPECT_NEAR(VPMB::ceilingPressure(state, 0.5, p).pressure, 0.5 + golden - 2.0, 1e-12);
}

TEST(VPMB, CeilingAfterABottomPhase) {
    // 25 minutes at 45 m on Tx21/35, prepared for the ascent.
    const VPMBParams p;
    auto state = TissueState(1.01325, 0.0493, p);
    const InspiredGas surface = InspiredGas::openCircuit(Gas(0.21, 0.35), 1.01325, 0.0493);
    const InspiredGas bottom = InspiredGas::openCircuit(Gas(0.21, 0.35), 5.56, 0.0493);
    state.loadLinear(surface, bottom, 2.25);
    VPMB::updateCrushingPressure(state, 5.56, p);
    state.loadConstant(bottom, 22.75);
    VPMB::updateCrushingPressure(state, 5.56, p);
    VPMB::nuclearRegeneration(state, p);
    VPMB::startGradient(state, p);

    const auto atBottom = VPMB::ceilingPressure(state, 5.56, p);
    const auto plain = iteratedCeiling(state, 5.56).ceiling;
    EXPECT_NEAR(atBottom.pressure, plain.pressure, 1e-12);
    EXPECT_EQ(atBottom.leadingTissue, plain.leadingTissue);
    EXPECT_GT(atBottom.pressure, 1.01325) << "a decompression dive";

    // A first ceiling deeper than the plain one: the estimate falls into the compensated range.
    state.firstCeilingPressure = atBottom.pressure + 0.5;
    const auto compensated = VPMB::ceilingPressure(state, 5.56, p);
    const auto [expected, passes] = iteratedCeiling(state, 5.56);
    EXPECT_GT(passes, 2);
    EXPECT_NEAR(compensated.pressure, expected.pressure, 1e-9);
    EXPECT_EQ(compensated.leadingTissue, expected.leadingTissue);
    EXPECT_GT(compensated.pressure, atBottom.pressure) << "smaller gradients above it";
}

TEST(VPMB, MemoGivesTheCeilingsOfTheClosedForms) {
    // One memo across calls whose states change tensions (same pass), gradients and first
    // ceiling (another pass), and whose ambient pressures repeat: each answer must be the one
    // computed without it, bit for bit, never one solved for other gradients.
    const VPMBParams p;
    auto state = preparedBottom(Gas(0.21, 0.35), 5.56, 25);
    state.firstCeilingPressure = 2.8;
    const InspiredGas stop = InspiredGas::openCircuit(Gas(0.5, 0), 1.92, 0.0493);

    VPMB::BoyleMemo memo;
    const double ambients[] = {1.92, 1.61, 1.92, 1.31, 1.61, 1.92};
    for (int round = 0; round < 4; ++round) {
        for (const double ambient : ambients) {
            EXPECT_EQ(VPMB::ceilingPressure(state, ambient, p, memo),
                      VPMB::ceilingPressure(state, ambient, p))
                << "round " << round << ", " << ambient << " bar";
            state.loadConstant(stop, 1);
        }
        switch (round) {
        case 0:
            VPMB::nextGradient(state, 20, 1.01325, 0.0493, p);
            break;
        case 1:
            state.firstCeilingPressure = 2.5;
            break;
        default:
            state.allowedGradHe[7] *= 1.5;
            break;
        }
    }
}

TEST(VPMB, BoundsOnCompensatedGradientsNeverExceedTheRoots) {
    // The bound decides which compartments a pass may leave out, so it must stay at or below
    // the closed forms' root everywhere: near the surface (the root tends to √k), around the
    // vanishing discriminant (27·e² = 4·k, where the closed form loses digits), on the
    // trigonometric branch and for gradients far outside real dives.
    const double gradients[] = {1e-6, 0.01, 0.3, 0.62, 1.0, 2.0, 5.0, 20.0};
    const double firstCeilings[] = {0.5, 1.0, 3.0, 10.0};
    const double estimates[] = {0.0, 1e-3, 0.05, 0.3, 0.8, 1.5, 3.0, 9.9};
    int tighter = 0;
    for (const double g : gradients) {
        for (const double p1 : firstCeilings) {
            const double k = g * g * g / (g + p1);
            auto state = uniform(0.5, 0.5, g, 1.3 * g);
            state.firstCeilingPressure = p1;
            std::vector<double> probes(std::begin(estimates), std::end(estimates));
            probes.push_back(std::sqrt(4 * k / 27));        // the discriminant vanishes
            probes.push_back(std::sqrt(4 * k / 27) * 1.01); // just on the closed-form side
            probes.push_back(std::sqrt(4 * k / 27) * 0.99); // just on the trigonometric side
            for (const double e : probes) {
                VPMB::BoyleMemo memo;
                memo.serve(state);
                VPMB::BoyleMemo::Solved& entry = memo.at(e);
                const double belowN2 = memo.n2Below(entry, 0);
                const double belowHe = memo.heBelow(entry, 0);
                const double rootN2 = memo.n2(entry, 0);
                const double rootHe = memo.he(entry, 0);
                EXPECT_LE(belowN2, rootN2) << "g " << g << ", P1 " << p1 << ", e " << e;
                EXPECT_LE(belowHe, rootHe) << "g " << g << ", P1 " << p1 << ", e " << e;
                EXPECT_GE(belowN2, 0);
                EXPECT_EQ(memo.n2Below(entry, 0), rootN2) << "a solved root is its own bound";
            }
            // The closer bound leans on roots held for other estimates: asked before each root is
            // solved, through the probes rising and then falling, each just one double from the
            // last, so the held roots are as close as rounding allows.
            std::sort(probes.begin(), probes.end());
            std::vector<double> sweep;
            for (const double e : probes) {
                sweep.push_back(e);
                sweep.push_back(std::nextafter(e, 100.0));
            }
            for (auto it = probes.rbegin(); it != probes.rend(); ++it) {
                sweep.push_back(std::nextafter(*it, -1.0));
            }
            VPMB::BoyleMemo memo;
            memo.serve(state);
            for (const double e : sweep) {
                if (!(e >= 0)) {
                    continue;
                }
                VPMB::BoyleMemo::Solved& entry = memo.at(e);
                const double closerN2 = memo.n2Closer(entry, 0);
                const double closerHe = memo.heCloser(entry, 0);
                EXPECT_GE(closerN2, memo.n2Below(entry, 0));
                EXPECT_LE(closerN2, memo.n2(entry, 0)) << "g " << g << ", P1 " << p1 << ", e " << e;
                EXPECT_LE(closerHe, memo.he(entry, 0)) << "g " << g << ", P1 " << p1 << ", e " << e;
                tighter += closerN2 > std::sqrt(k) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(tighter, 0) << "held roots tighten the bound";
}

TEST(VPMB, TangentBoundsNeverFallBelowTheRoots) {
    // A bound from the root at one estimate on the root at a larger one lets a ceiling be refused
    // before a pass is worked out, so it must never lie below the closed forms' root there:
    // through the vanishing discriminant and the trigonometric branch, up to the first ceiling
    // (where the root is the plain gradient) and past it, for gradients far outside real dives.
    const double gradients[] = {1e-6, 0.01, 0.3, 0.62, 1.0, 2.0, 5.0, 20.0};
    const double firstCeilings[] = {0.5, 1.0, 3.0, 10.0};
    for (const double g : gradients) {
        for (const double p1 : firstCeilings) {
            const double k = g * g * g / (g + p1);
            const double vanishing = std::sqrt(4 * k / 27);
            auto state = uniform(0.5, 0.5, g, 1.3 * g);
            state.firstCeilingPressure = p1;
            std::vector<double> probes = {0.0,
                                          1e-3,
                                          0.05,
                                          0.3,
                                          0.8,
                                          1.5,
                                          p1 * 0.99,
                                          p1,
                                          3.0,
                                          p1 * 2,
                                          9.9,
                                          vanishing,
                                          vanishing * 0.99,
                                          vanishing * 1.01};
            std::sort(probes.begin(), probes.end());
            for (std::size_t from = 0; from < probes.size(); ++from) {
                VPMB::BoyleMemo memo;
                memo.serve(state);
                VPMB::BoyleMemo::Solved& entry = memo.at(probes[from]);
                EXPECT_FALSE(memo.n2Above(entry, 0, probes.back())) << "not solved yet";
                (void)memo.n2(entry, 0);
                (void)memo.he(entry, 0);
                if (probes[from] > 0) {
                    EXPECT_FALSE(memo.n2Above(entry, 0, probes[from] / 2)) << "only upwards";
                }
                for (std::size_t to = from; to < probes.size(); ++to) {
                    const double e = probes[to];
                    VPMB::BoyleMemo fresh;
                    fresh.serve(state);
                    VPMB::BoyleMemo::Solved& there = fresh.at(e);
                    const std::optional<double> n2 = memo.n2Above(entry, 0, e);
                    const std::optional<double> he = memo.heAbove(entry, 0, e);
                    ASSERT_TRUE(n2 && he) << "g " << g << ", P1 " << p1 << ", e " << e;
                    EXPECT_GE(*n2, fresh.n2(there, 0))
                        << "g " << g << ", P1 " << p1 << ", from " << probes[from] << " to " << e;
                    EXPECT_GE(*he, fresh.he(there, 0))
                        << "g " << g << ", P1 " << p1 << ", from " << probes[from] << " to " << e;
                    if (e >= p1) {
                        // What an uncompensated pass reads there.
                        EXPECT_GE(*n2, g) << "g " << g << ", P1 " << p1 << ", e " << e;
                        EXPECT_GE(*he, 1.3 * g) << "g " << g << ", P1 " << p1 << ", e " << e;
                    }
                }
            }
        }
    }
}

TEST(VPMB, OpeningEstimatesOutlastThoseOfLaterPasses) {
    // Roots solved for the ambient pressures that open each ceiling stay held however many other
    // estimates later passes ask about.
    auto state = uniform(0.5, 0.5, 0.6, 0.8);
    state.firstCeilingPressure = 3.0;
    VPMB::BoyleMemo memo;
    memo.serve(state);
    for (const double opening : {1.3, 1.6}) {
        (void)memo.n2(memo.at(opening, true), 0);
    }
    for (int pass = 0; pass < 20; ++pass) {
        (void)memo.n2(memo.at(1.0 + 0.01 * pass), 0);
    }
    for (const double opening : {1.3, 1.6}) {
        EXPECT_EQ(memo.at(opening, true).readyN2, 1U) << opening << " bar";
    }
}

TEST(VPMB, CloserBoundsComeFromTheGradientsServedOnly) {
    // A root held for a larger estimate bounds through the chord from √k, below the root asked
    // for; one held before the memo served other gradients belongs to other factors and may not
    // tighten the bound at all.
    auto state = uniform(0.5, 0.5, 0.6, 0.8);
    state.firstCeilingPressure = 3.0;
    VPMB::BoyleMemo memo;
    memo.serve(state);
    (void)memo.n2(memo.at(2.5), 0);
    (void)memo.he(memo.at(2.5), 0);
    VPMB::BoyleMemo::Solved& low = memo.at(1.0);
    const double chordN2 = memo.n2Closer(low, 0);
    const double chordHe = memo.heCloser(low, 0);
    EXPECT_GT(chordN2, memo.n2Below(low, 0));
    EXPECT_GT(chordHe, memo.heBelow(low, 0));
    EXPECT_LE(chordN2, memo.n2(low, 0));
    EXPECT_LE(chordHe, memo.he(low, 0));

    auto weaker = state;
    weaker.allowedGradN2.fill(0.2);
    memo.serve(weaker);
    VPMB::BoyleMemo::Solved& high = memo.at(2.0);
    EXPECT_EQ(memo.n2Closer(high, 0), memo.n2Below(high, 0));
    EXPECT_LE(memo.n2Closer(high, 0), memo.n2(high, 0));
}

TEST(VPMB, PrunedPassesKeepTheLeaderAmongNearTies) {
    // Every compartment tolerates the same pressure to within a rounding or two, each through a
    // different compensated gradient: leaving out the wrong one would change the leader.
    const VPMBParams p;
    const double targets[] = {1.3, 1.9, 2.6};
    for (const double target : targets) {
        for (const double spread : {0.02, 0.2}) {
            auto state = uniform(0.5, 0.0, 0.5, 0.5);
            state.firstCeilingPressure = target + 1.0;
            for (std::size_t i = 0; i < 16; ++i) {
                const double g = 0.4 + spread * static_cast<double>(i % 5);
                state.allowedGradN2[i] = g;
                state.allowedGradHe[i] = 1.2 * g;
                const double x = boyleGradient(g, state.firstCeilingPressure, target);
                // A quarter of the compartments hold helium too, weighted by the same amount.
                const double total = target - otherGases + x;
                state.pN2[i] = i % 4 == 0 ? total * 0.7 : total;
                state.pHe[i] = i % 4 == 0 ? total * 0.3 : 0.0;
            }
            VPMB::BoyleMemo memo;
            EXPECT_EQ(VPMB::ceilingPressure(state, target, p, memo),
                      VPMB::ceilingPressure(state, target, p))
                << target << " bar, spread " << spread;
        }
    }
}

TEST(VPMB, PrunedPassesGiveTheSameAnswerWhicheverCompartmentLedBefore) {
    // The compartment that led the memo's last pass is read first; near ties make every other
    // one a candidate, so whichever compartment that was (or none), the ceiling and its leader
    // must be the ones the full pass gives, also at an estimate the memo already holds.
    const VPMBParams p;
    for (const double target : {1.3, 2.6}) {
        auto state = uniform(0.5, 0.0, 0.5, 0.5);
        state.firstCeilingPressure = target + 1.0;
        for (std::size_t i = 0; i < 16; ++i) {
            const double g = 0.4 + 0.02 * static_cast<double>(i % 5);
            state.allowedGradN2[i] = g;
            state.allowedGradHe[i] = 1.2 * g;
            const double x = boyleGradient(g, state.firstCeilingPressure, target);
            const double total = target - otherGases + x;
            state.pN2[i] = i % 3 == 0 ? total * 0.6 : total;
            state.pHe[i] = i % 3 == 0 ? total * 0.4 : 0.0;
        }
        const TissueCeiling expected = VPMB::ceilingPressure(state, target, p);
        VPMB::BoyleMemo memo;
        for (std::size_t hint = 0; hint <= 16; ++hint) {
            for (int call = 0; call < 2; ++call) {
                memo.led(hint);
                EXPECT_EQ(VPMB::ceilingPressure(state, target, p, memo), expected)
                    << target << " bar, led before by " << hint << ", call " << call;
            }
        }
    }
}

TEST(VPMB, DecisionsAgreeWithTheFullCeiling) {
    // A ceiling asked only whether it lies above a pressure may stop early, with a pressure on
    // the same side: swept over a bottom state's ascent, each limit near and far from the
    // ceiling, with and without a first ceiling deep enough to compensate.
    const VPMBParams p;
    auto state = preparedBottom(Gas(0.18, 0.45), 7.1, 25);
    const InspiredGas stop = InspiredGas::openCircuit(Gas(0.5, 0), 2.2, 0.0493);
    int early = 0;
    for (const double firstCeiling : {0.0, 3.4, 4.5}) {
        state.firstCeilingPressure = firstCeiling;
        TissueState here = state;
        for (int minute = 0; minute < 40; ++minute) {
            here.loadConstant(stop, 1);
            for (const double ambient : {1.3, 1.6, 1.9, 2.2, 2.5}) {
                const double full = VPMB::ceilingPressure(here, ambient, p).pressure;
                for (const double offset : {-0.3, -0.02, -1e-5, 0.0, 1e-5, 0.02, 0.3}) {
                    const double limit = full + offset;
                    VPMB::BoyleMemo memo;
                    const double decided =
                        VPMB::ceilingPressure(here, ambient, p, memo, limit).pressure;
                    EXPECT_EQ(decided <= limit, full <= limit)
                        << "P1 " << firstCeiling << ", minute " << minute << ", " << ambient
                        << " bar, limit " << limit;
                    early += decided != full ? 1 : 0;
                }
                VPMB::BoyleMemo memo;
                EXPECT_EQ(VPMB::ceilingPressure(here, ambient, p, memo).pressure, full)
                    << "without a limit the ceiling is the full one";
            }
        }
    }
    EXPECT_GT(early, 0) << "some decisions are taken early";
}

TEST(VPMB, DecisionsWithAMemoKeptOverStopsAgreeWithTheFullCeiling) {
    // As an ascent asks: one memo for the whole pass, each minute at a stop whether the diver
    // may leave for the next stop and the sub-steps on the way, the shown ceiling in between. The
    // compartment that led before is at hand, so many answers come before any pass; each must lie
    // on the side of its limit that the full ceiling does, and each shown one be the full one.
    const VPMBParams p;
    for (const auto& [gas, bottom] :
         {std::pair{Gas(0.18, 0.45), 7.1}, {Gas(0.21, 0.35), 4.0}, {Gas::air, 5.0}}) {
        auto state = preparedBottom(gas, bottom, 25);
        int early = 0;
        for (const double firstCeiling : {2.2, 3.4, 4.5}) {
            state.firstCeilingPressure = firstCeiling;
            TissueState here = state;
            VPMB::BoyleMemo memo;
            for (double stop = firstCeiling - 0.3; stop > 1.3; stop -= 0.3) {
                const InspiredGas breathed =
                    InspiredGas::openCircuit(stop < 2.2 ? Gas(0.5, 0) : gas, stop, 0.0493);
                for (int minute = 0; minute < 12; ++minute) {
                    here.loadConstant(breathed, 1);
                    EXPECT_EQ(VPMB::ceilingPressure(here, stop, p, memo),
                              VPMB::ceilingPressure(here, stop, p));
                    for (const double ambient : {stop - 0.3, stop - 0.15}) {
                        const double full = VPMB::ceilingPressure(here, ambient, p).pressure;
                        for (const double limit :
                             {ambient + 1e-7, full - 0.02, full - 1e-5, full + 1e-5, full + 0.02}) {
                            const double decided =
                                VPMB::ceilingPressure(here, ambient, p, memo, limit).pressure;
                            EXPECT_EQ(decided <= limit, full <= limit)
                                << "He " << gas.fHe << ", P1 " << firstCeiling << ", stop " << stop
                                << ", minute " << minute << ", " << ambient << " bar, limit "
                                << limit;
                            early += decided != full ? 1 : 0;
                        }
                    }
                }
            }
        }
        EXPECT_GT(early, 0) << "He " << gas.fHe << ": some decisions are taken early";
    }
}

TEST(VPMB, CeilingStopsAfterFiftyPasses) {
    // Gradients of −7.99 under a first ceiling of 8 bar (k = −7.99³/0.01): each compensated pass
    // from the surface raises the estimate by about 0.136 bar, so it never settles below 8 bar.
    const auto state = [] {
        auto s = uniform(0.0, 0.0, -7.99, -7.99);
        s.firstCeilingPressure = 8.0;
        return s;
    }();
    const auto [expected, passes] = iteratedCeiling(state, 0.0);
    ASSERT_EQ(passes, 50);
    const auto ceiling = VPMB::ceilingPressure(state, 0.0, VPMBParams());
    EXPECT_NEAR(ceiling.pressure, expected.pressure, 1e-9);
    EXPECT_NEAR(ceiling.pressure, 6.726883622200397, 1e-9);
    EXPECT_EQ(ceiling.leadingTissue, 15u);
}

TEST(VPMB, ZeroGradientsInBoyleModeStayFinite) {
    // Ungraded state with a first ceiling: the compensated gradient of 0 is 0.
    auto state = uniform(1.0, 0.0, 0.0, 0.0);
    state.firstCeilingPressure = 2.0;
    EXPECT_NEAR(VPMB::ceilingPressure(state, 1.0, VPMBParams()).pressure, 1.0 + otherGases, 1e-15);
}

TEST(VPMB, UnreadableStateNeverClearsTheAscent) {
    auto state = uniform(1.0, 0.2, 0.5, 0.5);
    state.pN2[9] = nanValue;
    auto ceiling = VPMB::ceilingPressure(state, 3.0, VPMBParams());
    EXPECT_TRUE(std::isinf(ceiling.pressure) && ceiling.pressure > 0);
    EXPECT_EQ(ceiling.leadingTissue, 9u);

    // A NaN gradient, seen only once the Boyle compensation starts.
    state = uniform(1.0, 0.2, 0.5, 0.5);
    state.allowedGradHe[2] = nanValue;
    state.firstCeilingPressure = 2.0;
    EXPECT_TRUE(std::isinf(VPMB::ceilingPressure(state, 1.5, VPMBParams()).pressure));

    state = uniform(1.0, 0.2, 0.5, 0.5);
    state.pHe[0] = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isinf(VPMB::ceilingPressure(state, 3.0, VPMBParams()).pressure));
}

TEST(VPMB, NextGradient) {
    const VPMBParams p;
    auto state = surfaceState();
    state.initialGradN2.fill(0.54);
    state.initialGradHe.fill(0.6);
    state.allowedGradN2.fill(0.54);
    state.allowedGradHe.fill(0.6);
    state.maxCrushN2.fill(3.0);
    state.maxCrushHe.fill(2.5);
    state.pN2[0] = 2.0; // nitrogen above the surface's: first form
    state.pHe[0] = 0.5;
    state.pN2[1] = 0.5; // nitrogen below, helium makes up the difference: second form
    state.pHe[1] = 1.0;
    state.pN2[2] = 0.3; // all below the surface nitrogen: no surface time
    state.pHe[2] = 0.2;
    const double decoMin = 30;
    VPMB::nextGradient(state, decoMin, 1.01325, 0.0493, p);

    const double surfaceN2 = (1.01325 - 0.0493) * 0.79;
    const auto relaxed = [&](double initial, double crushing, double u) {
        const double b = initial + 199.58 * 0.179 / (u * 2.57);
        const double q = 4 * crushing * 0.179 * 0.179 * 199.58 / (2.57 * 2.57 * u);
        return (b + std::sqrt(std::max(b * b - q, 0.0))) / 2;
    };
    // Compartment 1: S = (pHe/kHe + (pN2 − PiN2)/kN2) / (pHe + pN2 − PiN2).
    {
        const double kN = std::numbers::ln2 / 5.0;
        const double kH = std::numbers::ln2 / 1.88;
        const double s = (0.5 / kH + (2.0 - surfaceN2) / kN) / (0.5 + 2.0 - surfaceN2);
        EXPECT_NEAR(state.allowedGradN2[0], relaxed(0.54, 3.0, s + decoMin), 1e-14);
        EXPECT_NEAR(state.allowedGradHe[0], relaxed(0.6, 2.5, s + decoMin), 1e-14);
    }
    // Compartment 2: the time t0 at which the total falls to PiN2, then the decay up to it.
    {
        const double kN = std::numbers::ln2 / 8.0;
        const double kH = std::numbers::ln2 / 3.02;
        const double t0 = std::log((surfaceN2 - 0.5) / 1.0) / (kN - kH);
        const double s = (1.0 / kH * (1 - std::exp(-kH * t0)) +
                          (0.5 - surfaceN2) / kN * (1 - std::exp(-kN * t0))) /
                         (1.0 + 0.5 - surfaceN2);
        EXPECT_GT(t0, 0);
        EXPECT_NEAR(state.allowedGradN2[1], relaxed(0.54, 3.0, s + decoMin), 1e-14);
        EXPECT_NEAR(state.allowedGradHe[1], relaxed(0.6, 2.5, s + decoMin), 1e-14);
    }
    // Compartment 3: the decompression time alone.
    EXPECT_NEAR(state.allowedGradN2[2], relaxed(0.54, 3.0, decoMin), 1e-14);
    // The initial gradients stay, so a second call with the same time changes nothing.
    EXPECT_EQ(state.initialGradN2[0], 0.54);
    const auto once = state;
    VPMB::nextGradient(state, decoMin, 1.01325, 0.0493, p);
    EXPECT_EQ(state, once);

    // No decompression time and no surface time: left alone.
    auto idle = surfaceState();
    idle.pN2.fill(0.5);
    idle.allowedGradN2.fill(0.77);
    idle.allowedGradHe.fill(0.88);
    const auto before = idle;
    VPMB::nextGradient(idle, 0, 1.01325, 0.0493, p);
    EXPECT_EQ(idle, before);
}

TEST(VPMB, GradientsOfTheShortestDecompressionBoundEveryLongerOne) {
    const VPMBParams p;
    auto handMade = surfaceState();
    handMade.initialGradN2.fill(0.54);
    handMade.initialGradHe.fill(0.6);
    handMade.maxCrushN2.fill(3.0);
    handMade.maxCrushHe.fill(2.5);
    handMade.pN2.fill(2.0);
    handMade.pHe.fill(0.5);
    struct Case {
        const char* name;
        TissueState state;
        double shortestMin;
    };
    const Case cases[] = {
        {"30 m on air for 25 minutes", preparedBottom(Gas::air, 4.04, 25), 2},
        {"60 m on Tx18/45 for 20 minutes", preparedBottom(Gas(0.18, 0.45), 7.07, 20), 4.5},
        {"crushed by hand", handMade, 0.5},
    };
    for (const Case& c : cases) {
        auto bound = c.state;
        ASSERT_TRUE(VPMB::nextGradientBound(bound, c.shortestMin, 1.01325, 0.0493, p)) << c.name;
        auto same = c.state;
        VPMB::nextGradient(same, c.shortestMin, 1.01325, 0.0493, p);
        EXPECT_EQ(bound, same) << c.name;
        for (const double longer : {0.0, 1e-9, 0.25, 1.0, 3.0, 10.0, 60.0, 600.0, 1e5}) {
            auto relaxed = c.state;
            VPMB::nextGradient(relaxed, c.shortestMin + longer, 1.01325, 0.0493, p);
            for (std::size_t i = 0; i < TissueState::compartmentCount; ++i) {
                EXPECT_LE(relaxed.allowedGradN2[i], bound.allowedGradN2[i])
                    << c.name << ", " << longer << " min longer, compartment " << i;
                EXPECT_LE(relaxed.allowedGradHe[i], bound.allowedGradHe[i])
                    << c.name << ", " << longer << " min longer, compartment " << i;
                // Relaxing never tightens below the initial gradient here.
                EXPECT_GE(relaxed.allowedGradN2[i], c.state.initialGradN2[i]) << c.name;
            }
        }
    }

    // Crushing beyond what the initial gradient answers for: the relaxation dips below the
    // initial gradient and climbs back, so a longer decompression can be granted more.
    auto deep = handMade;
    deep.initialGradN2.fill(0.1);
    deep.maxCrushN2.fill(5.0);
    auto shorter = deep;
    auto longer = deep;
    VPMB::nextGradient(shorter, 1000, 1.01325, 0.0493, p);
    VPMB::nextGradient(longer, 10000, 1.01325, 0.0493, p);
    ASSERT_GT(longer.allowedGradN2[0], shorter.allowedGradN2[0]);
    struct Refused {
        const char* name;
        void (*change)(TissueState&);
        double shortestMin;
    };
    const Refused refused[] = {
        {"crushing beyond the initial gradient",
         [](TissueState& s) {
             s.initialGradN2.fill(0.1);
             s.maxCrushN2[7] = 5.0;
         },
         1},
        {"no phase volume time",
         [](TissueState& s) {
             s.pN2.fill(0.3);
             s.pHe.fill(0.2);
         },
         0},
        {"a decompression shorter than the surface time", [](TissueState&) {}, -1e4},
        {"initial gradient not a number", [](TissueState& s) { s.initialGradHe[3] = nanValue; }, 1},
        {"crushing not a number", [](TissueState& s) { s.maxCrushN2[15] = nanValue; }, 1},
        {"negative initial gradient", [](TissueState& s) { s.initialGradN2[0] = -0.1; }, 1},
    };
    for (const Refused& c : refused) {
        auto state = handMade;
        c.change(state);
        EXPECT_FALSE(VPMB::nextGradientBound(state, c.shortestMin, 1.01325, 0.0493, p)) << c.name;
    }
    VPMBParams flat;
    flat.gamma = 0;
    auto state = handMade;
    EXPECT_FALSE(VPMB::nextGradientBound(state, 1, 1.01325, 0.0493, flat));
}

} // namespace ostrakel_tests::vpmb_test_cpp
