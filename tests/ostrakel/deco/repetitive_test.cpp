// No-stop limits, the nitrox table, carrying a dive over and the minimum surface interval.
#include "ostrakel/deco/repetitive.hpp"

#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/repetitive_internal.hpp"
#include "ostrakel/physics/zhl16c.hpp"
#include "ostrakel/util/cancellation.hpp"

#include "planner_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::repetitive_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

const DiveEnvironment seaSalt(0, WaterType::salt);

/// An independent no-stop limit for ZH-L16C with a gradient factor on open circuit nitrox:
/// descent at `descentRate`, whole minutes at the depth, then a direct ascent at `ascentRate`
/// checked every ten seconds against the M-values scaled by `gf`. Built from the published
/// coefficients and the closed-form tissue equations only.
std::int64_t referenceNdl(double depth, double fO2, double gf, double descentRate,
                          double ascentRate, const DiveEnvironment& env) {
    const double ps = env.surfacePressureBar();
    const double bpm = env.barPerMetre();
    const double wv = 0.0627;
    const double fN2 = 1 - fO2;
    std::array<double, ZHL16C::count> start{};
    start.fill((ps - wv) * 0.79);
    auto travel = [&](std::array<double, ZHL16C::count>& p, double from, double to, double rate) {
        const double minutes = std::abs(to - from) / rate;
        const double p0 = (ps + from * bpm - wv) * fN2;
        const double r = (to > from ? 1 : -1) * rate * bpm * fN2;
        for (std::size_t i = 0; i < ZHL16C::count; ++i) {
            const double k = ZHL16C::kN2(i);
            p[i] = p0 + r * (minutes - 1 / k) - (p0 - p[i] - r / k) * std::exp(-k * minutes);
        }
    };
    auto clear = [&](const std::array<double, ZHL16C::count>& p, double ambient) {
        for (std::size_t i = 0; i < ZHL16C::count; ++i) {
            const double m = ZHL16C::n2A[i] + ambient / ZHL16C::n2B[i];
            if (p[i] > ambient + gf * (m - ambient) + 1e-9) {
                return false;
            }
        }
        return true;
    };
    auto ascentClear = [&](std::array<double, ZHL16C::count> p) {
        const double step = ascentRate / 6;
        for (double d = depth; d > 0;) {
            const double next = std::max(d - step, 0.0);
            travel(p, d, next, ascentRate);
            d = next;
            if (!clear(p, ps + d * bpm)) {
                return false;
            }
        }
        return true;
    };
    std::array<double, ZHL16C::count> p = start;
    travel(p, 0, depth, descentRate);
    if (!ascentClear(p)) {
        return 0;
    }
    for (std::int64_t n = 0; n < 999; ++n) {
        const double p0 = (ps + depth * bpm - wv) * fN2;
        for (std::size_t i = 0; i < ZHL16C::count; ++i) {
            p[i] = p0 + (p[i] - p0) * std::exp(-ZHL16C::kN2(i));
        }
        if (!ascentClear(p)) {
            return n;
        }
    }
    return 999;
}

/// A plan that ended: 30 m for 25 min on air under GF 30/70.
PlanResult firstDive() {
    return Planning::plan(
        plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 25)}, buhlmann(30, 70)));
}

std::vector<Repetitive::NdlTable::Cell> cellsOf(std::span<const double> depths,
                                                std::span<const std::int64_t> gases) {
    std::vector<Repetitive::NdlTable::Cell> cells;
    for (const double d : depths) {
        for (const std::int64_t g : gases) {
            cells.push_back({d, g});
        }
    }
    return cells;
}

} // namespace

TEST(Repetitive, TableConstants) {
    EXPECT_EQ(std::vector<double>(Repetitive::tableDepths.begin(), Repetitive::tableDepths.end()),
              (std::vector<double>{9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 40}));
    EXPECT_EQ(
        std::vector<std::int64_t>(Repetitive::tableGases.begin(), Repetitive::tableGases.end()),
        (std::vector<std::int64_t>{21, 28, 32, 36, 40}));
    EXPECT_EQ(Repetitive::maxIntervalMin, 1440);
    EXPECT_EQ(Repetitive::intervalStepMin, 5);
}

TEST(Repetitive, NdlMatchesTheZhl16cLimitsForTheSameConventions) {
    // Sea level, salt water, descent 18 m/min, direct ascent at 9 m/min.
    struct Case {
        double depth;
        double fO2;
        std::int64_t gfLow;
        std::int64_t gfHigh;
    };
    const Case cases[] = {
        {18, 0.21, 100, 100}, {30, 0.21, 100, 100}, {40, 0.21, 100, 100}, {18, 0.21, 30, 70},
        {30, 0.21, 30, 70},   {40, 0.21, 30, 70},   {18, 0.32, 40, 85},   {30, 0.32, 40, 85},
        {12, 0.21, 40, 85},   {40, 0.21, 40, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.depth << " m, fO2 " << c.fO2 << ", GF " << c.gfLow << "/" << c.gfHigh);
        const PlanSettings settings = buhlmann(c.gfLow, c.gfHigh);
        const auto ndl = Trevanorner::ndl(c.depth, Gas(c.fO2, 0), settings, seaSalt, std::nullopt);
        ASSERT_TRUE(ndl);
        const double gf = static_cast<double>(c.gfHigh) / 100.0;
        const auto expected =
            referenceNdl(c.depth, c.fO2, gf, settings.descentRate, settings.ascentRate, seaSalt);
        EXPECT_NEAR(static_cast<double>(*ndl), static_cast<double>(expected), 1.0);
    }
}

TEST(Repetitive, AirNdlAtGf100IsNearThePublishedAirTables) {
    // The published sea-level Bühlmann air table (ZH-86) gives 51 min at 18 m, 17 min at 30 m
    // and 10 min at 39 m. It was computed with the more conservative table coefficients, so
    // the ZH-L16C limits lie up to a fifth above it; a unit or model slip lands far outside.
    const PlanSettings settings = buhlmann(100, 100);
    struct Case {
        double depth;
        double published;
    };
    for (const Case& c : {Case{18, 51}, Case{30, 17}, Case{39, 10}}) {
        SCOPED_TRACE(c.depth);
        const auto ndl = Trevanorner::ndl(c.depth, Gas::air, settings, seaSalt, std::nullopt);
        ASSERT_TRUE(ndl);
        EXPECT_GE(static_cast<double>(*ndl), c.published - 1);
        EXPECT_LE(static_cast<double>(*ndl), c.published * 1.2);
    }
}

TEST(Repetitive, NdlOrdersAsPhysicsSays) {
    for (const auto& model : {DecoModel::buhlmannGF(30, 70), DecoModel::vpmB(2)}) {
        SCOPED_TRACE(model.label());
        PlanSettings settings;
        settings.model = model;
        auto ndl = [&](double depth, double fO2) {
            return Trevanorner::ndl(depth, Gas(fO2, 0), settings, seaSalt, std::nullopt).value();
        };
        EXPECT_GT(ndl(18, 0.21), ndl(30, 0.21));
        EXPECT_GT(ndl(30, 0.21), ndl(40, 0.21));
        EXPECT_GT(ndl(30, 0.32), ndl(30, 0.21));
        EXPECT_EQ(ndl(3, 0.21), 999);
        // Far past any no-stop time on arrival: 0 minutes, a real answer.
        EXPECT_EQ(ndl(100, 0.21), 0);
    }
}

TEST(Repetitive, InvalidOrCancelledNdlIsAFailureNotZero) {
    const PlanSettings good = buhlmann(30, 70);
    PlanSettings noAscent = good;
    noAscent.ascentRate = 0;
    PlanSettings badGf = good;
    badGf.model = DecoModel::buhlmannGF(80, 40);
    TissueState broken(Units::atmBar, 0.0627, VPMBParams());
    broken.pN2[3] = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double depth;
        Gas gas;
        PlanSettings settings;
        std::optional<PreviousDive> previous;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"depth not a number", nan, Gas::air, good, std::nullopt},
        {"negative depth", -5, Gas::air, good, std::nullopt},
        {"gas without oxygen", 30, Gas(0, 0), good, std::nullopt},
        {"oxygen above 100 %", 30, Gas(1.2, 0), good, std::nullopt},
        {"no ascent rate", 30, Gas::air, noAscent, std::nullopt},
        {"gradient factors reversed", 30, Gas::air, badGf, std::nullopt},
        {"unreadable previous tissues", 30, Gas::air, good, PreviousDive(broken, 0, 0, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Trevanorner::ndl(c.depth, c.gas, c.settings, seaSalt, c.previous), std::nullopt);
    }

    CancellationSource source;
    source.cancel();
    const CancellationToken::Scope scope(source.token());
    EXPECT_EQ(Trevanorner::ndl(30, Gas::air, good, seaSalt, std::nullopt), std::nullopt);
}

TEST(Repetitive, APreviousDiveShortensTheLimitUntilTheIntervalClearsIt) {
    const PlanResult first = firstDive();
    ASSERT_FALSE(first.error);
    const PlanSettings settings = buhlmann(30, 70);
    auto ndlAfter = [&](double interval) {
        return Trevanorner::ndl(18, Gas::air, settings, seaSalt,
                                Repetitive::carryOver(first, interval))
            .value();
    };
    const auto fresh = Trevanorner::ndl(18, Gas::air, settings, seaSalt, std::nullopt).value();
    EXPECT_LT(ndlAfter(10), ndlAfter(60));
    EXPECT_LE(ndlAfter(60), fresh);
    EXPECT_LT(ndlAfter(10), fresh);
    EXPECT_NEAR(static_cast<double>(ndlAfter(1440)), static_cast<double>(fresh), 1.0);
}

TEST(Repetitive, CarryOver) {
    const PlanResult first = firstDive();
    ASSERT_FALSE(first.error);
    const auto carried = Repetitive::carryOver(first, 90);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->tissues, first.tissuesAtEnd);
    EXPECT_EQ(carried->cns, first.cns);
    EXPECT_EQ(carried->otu, first.otu);
    EXPECT_EQ(carried->surfaceIntervalMin, 90);
    EXPECT_EQ(Repetitive::carryOver(first, -30)->surfaceIntervalMin, 0);
    EXPECT_EQ(
        Repetitive::carryOver(first, std::numeric_limits<double>::quiet_NaN())->surfaceIntervalMin,
        0);

    // A failed plan holds placeholder surface tissues: carried over, the next dive would
    // start clean after a dive that really loaded them.
    const PlanResult failed = Planning::failure(PlanInput::sampleRec(), "failed");
    EXPECT_EQ(Repetitive::carryOver(failed, 60), std::nullopt);
}

TEST(Repetitive, TableKeys) {
    EXPECT_EQ(Repetitive::tableKey(9, 21), "9-21");
    EXPECT_EQ(Repetitive::tableKey(9.7, 21), "9-21");
    EXPECT_EQ(Repetitive::tableKey(30, 32), "30-32");
    EXPECT_EQ(Repetitive::tableKey(std::numeric_limits<double>::infinity(), 21), std::nullopt);
}

TEST(Repetitive, DefaultTableLeavesOutMixesBeyondTheirDepth) {
    const PlanSettings settings = buhlmann(30, 70);
    const auto table = Repetitive::ndlTable(settings, seaSalt, std::nullopt,
                                            Repetitive::tableDepths, Repetitive::tableGases);
    EXPECT_TRUE(table.complete);
    EXPECT_TRUE(table.failed.empty());
    for (const double depth : Repetitive::tableDepths) {
        SCOPED_TRACE(depth);
        const auto air = table.minutes.find(*Repetitive::tableKey(depth, 21));
        ASSERT_NE(air, table.minutes.end());
        EXPECT_EQ(air->second,
                  Trevanorner::ndl(depth, Gas(0.21, 0), settings, seaSalt, std::nullopt));
        // EAN40 reaches ppO2 1.4 at about 24.9 m.
        EXPECT_EQ(table.minutes.contains(*Repetitive::tableKey(depth, 40)), depth <= 24);
    }
    for (const auto& [key, minutes] : table.minutes) {
        EXPECT_GE(minutes, 0) << key;
    }
    EXPECT_GT(table.minutes.at("30-32"), table.minutes.at("30-21"));
    // The pool changes nothing but the time taken.
    EXPECT_EQ(Repetitive::detail::ndlTable(settings, seaSalt, std::nullopt, Repetitive::tableDepths,
                                           Repetitive::tableGases, 1),
              table);
    EXPECT_TRUE(Repetitive::ndlTable(settings, seaSalt, std::nullopt, {}, Repetitive::tableGases)
                    .minutes.empty());
}

TEST(Repetitive, TableCutOffFollowsTheWaterAndAltitude) {
    // ppO2 1.4 reached at (1.4 / fO2 − Ps) / bar per metre: at sea in salt water EAN32 33.28 m,
    // EAN36 28.47 m, EAN40 24.62 m; at 1000 m in fresh water (Ps 0.8987456, 0.09807 bar/m)
    // 35.45 m, 30.49 m and 26.52 m.
    const DiveEnvironment lake(1000, WaterType::fresh);
    const std::vector<double> depths{26, 30, 34, 35, 36};
    const std::vector<std::int64_t> gases{32, 36, 40};
    const struct {
        const DiveEnvironment& env;
        std::vector<const char*> keys;
    } cases[] = {
        {seaSalt, {"26-32", "26-36", "30-32"}},
        {lake, {"26-32", "26-36", "26-40", "30-32", "30-36", "34-32", "35-32"}},
    };
    for (const auto& c : cases) {
        const auto table =
            Repetitive::ndlTable(buhlmann(30, 70), c.env, std::nullopt, depths, gases);
        EXPECT_TRUE(table.failed.empty());
        std::vector<std::string> keys;
        for (const auto& entry : table.minutes) {
            keys.push_back(entry.first);
        }
        EXPECT_EQ(keys, std::vector<std::string>(c.keys.begin(), c.keys.end()));
    }
}

TEST(Repetitive, TableCellsThatCannotBeComputedAreListedNotZero) {
    PlanSettings settings = buhlmann(30, 70);
    settings.ascentRate = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> depths{18, 30};
    const std::vector<std::int64_t> gases{21, 32};
    const auto table = Repetitive::ndlTable(settings, seaSalt, std::nullopt, depths, gases);
    EXPECT_TRUE(table.complete);
    EXPECT_TRUE(table.minutes.empty());
    EXPECT_EQ(table.failed, cellsOf(depths, gases));

    // One bad depth among good ones fails only its own cells.
    const std::vector<double> mixed{18, std::numeric_limits<double>::quiet_NaN(), 30};
    const auto partly = Repetitive::ndlTable(buhlmann(30, 70), seaSalt, std::nullopt, mixed, gases);
    EXPECT_EQ(partly.minutes.size(), 4u);
    ASSERT_EQ(partly.failed.size(), 2u);
    EXPECT_TRUE(std::isnan(partly.failed[0].depthM));
    EXPECT_EQ(partly.failed[0].o2Percent, 21);
    EXPECT_EQ(partly.failed[1].o2Percent, 32);
}

TEST(Repetitive, CancelledTableIsMarkedIncompleteAndKeepsTableOrder) {
    const PlanSettings settings; // VPM-B: slow enough to be stopped part way
    const auto full = Repetitive::ndlTable(settings, seaSalt, std::nullopt, Repetitive::tableDepths,
                                           Repetitive::tableGases);
    ASSERT_TRUE(full.complete);

    {
        CancellationSource source;
        source.cancel();
        const CancellationToken::Scope scope(source.token());
        const auto none = Repetitive::ndlTable(settings, seaSalt, std::nullopt,
                                               Repetitive::tableDepths, Repetitive::tableGases);
        EXPECT_FALSE(none.complete);
        EXPECT_TRUE(none.minutes.empty());
        EXPECT_TRUE(none.failed.empty());
    }

    // Stopped part way, between two cells: whatever came back is a prefix of the full table in
    // table order. On one thread the cells stored before the stop are exactly the table; on
    // several, cells already running may still finish, or stop without a result.
    struct Case {
        const char* name;
        std::size_t threads;
        std::size_t stopAfter;
    };
    const Case cases[] = {
        {"one thread, after the first cell", 1, 1},
        {"one thread, half way", 1, full.minutes.size() / 2},
        {"pool, after the third cell", Repetitive::detail::maxTableThreads, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CancellationSource source;
        const CancellationToken::Scope scope(source.token());
        const auto part = Repetitive::detail::ndlTable(
            settings, seaSalt, std::nullopt, Repetitive::tableDepths, Repetitive::tableGases,
            c.threads, [&](std::size_t stored) {
                if (stored == c.stopAfter) {
                    source.cancel();
                }
            });
        EXPECT_FALSE(part.complete);
        EXPECT_LE(part.failed.size(), full.failed.size());
        const std::size_t cells = part.minutes.size() + part.failed.size();
        if (c.threads == 1) {
            EXPECT_EQ(cells, c.stopAfter);
        } else {
            EXPECT_LT(cells, c.stopAfter + c.threads);
        }
        std::size_t seen = 0;
        bool gap = false;
        for (const double depth : Repetitive::tableDepths) {
            for (const std::int64_t o2 : Repetitive::tableGases) {
                const std::string key = *Repetitive::tableKey(depth, o2);
                const auto expected = full.minutes.find(key);
                if (expected == full.minutes.end()) {
                    continue;
                }
                const auto got = part.minutes.find(key);
                if (got == part.minutes.end()) {
                    gap = true;
                    continue;
                }
                EXPECT_FALSE(gap) << key << " after a cell left out";
                EXPECT_EQ(got->second, expected->second) << key;
                ++seen;
            }
        }
        EXPECT_EQ(seen, part.minutes.size());
    }
}

TEST(Repetitive, MinimumSurfaceInterval) {
    const PlanResult first = firstDive();
    ASSERT_FALSE(first.error);
    const PlanSettings settings = buhlmann(30, 70);
    auto limitAfter = [&](double depth, std::int64_t interval) {
        return Trevanorner::ndl(depth, Gas::air, settings, seaSalt,
                                PreviousDive(first.tissuesAtEnd, first.cns, first.otu,
                                             static_cast<double>(interval)))
            .value();
    };

    EXPECT_EQ(Repetitive::minimumSurfaceInterval(first, 18, 0, Gas::air, settings, seaSalt), 0);
    EXPECT_EQ(Repetitive::minimumSurfaceInterval(first, 0, 30, Gas::air, settings, seaSalt), 0);
    const auto now = limitAfter(12, 0);
    ASSERT_GT(now, 1);
    EXPECT_EQ(Repetitive::minimumSurfaceInterval(first, 12, static_cast<double>(now), Gas::air,
                                                 settings, seaSalt),
              0);
    // 40 m for an hour never fits without stops.
    EXPECT_EQ(Repetitive::minimumSurfaceInterval(first, 40, 60, Gas::air, settings, seaSalt),
              std::nullopt);

    const double wanted = static_cast<double>(limitAfter(18, 1440));
    ASSERT_GT(wanted, static_cast<double>(limitAfter(18, 0)));
    const auto interval =
        Repetitive::minimumSurfaceInterval(first, 18, wanted, Gas::air, settings, seaSalt);
    ASSERT_TRUE(interval);
    EXPECT_EQ(*interval % 5, 0);
    EXPECT_GE(*interval, 5);
    EXPECT_LE(*interval, 1440);
    EXPECT_GE(static_cast<double>(limitAfter(18, *interval)), wanted);
    EXPECT_LT(static_cast<double>(limitAfter(18, *interval - 5)), wanted);
}

TEST(Repetitive, MinimumSurfaceIntervalFailsRatherThanAssumeCleanTissues) {
    const PlanSettings settings = buhlmann(30, 70);
    // A failed first dive carries placeholder surface tissues, under which this dive would
    // fit at once.
    const PlanResult failed = Planning::failure(PlanInput::sampleRec(), "failed");
    EXPECT_EQ(Repetitive::minimumSurfaceInterval(failed, 18, 30, Gas::air, settings, seaSalt),
              std::nullopt);

    const PlanResult first = firstDive();
    PlanSettings broken = settings;
    broken.descentRate = 0;
    EXPECT_EQ(Repetitive::minimumSurfaceInterval(first, 18, 30, Gas::air, broken, seaSalt),
              std::nullopt);
    EXPECT_EQ(Repetitive::minimumSurfaceInterval(first, std::numeric_limits<double>::quiet_NaN(),
                                                 30, Gas::air, settings, seaSalt),
              std::nullopt);

    CancellationSource source;
    source.cancel();
    const CancellationToken::Scope scope(source.token());
    EXPECT_EQ(Repetitive::minimumSurfaceInterval(first, 18, 30, Gas::air, settings, seaSalt),
              std::nullopt);
}

TEST(Repetitive, IsDeeperThanPrevious) {
    const std::vector<double> depths{9, 12, 12.01, 12.5, 10};
    struct Case {
        std::int64_t index;
        bool expected;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true},
                          Case{4, false}, Case{5, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Repetitive::isDeeperThanPrevious(depths, c.index), c.expected);
    }
}

} // namespace ostrakel_tests::repetitive_test_cpp
