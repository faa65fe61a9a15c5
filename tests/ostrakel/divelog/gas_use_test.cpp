// Breathing figures of a logged dive: the summary and the split along the profile.
#include "ostrakel/divelog/gas_use.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/model/environment.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::gas_use_test_cpp {

using namespace ostrakel;

namespace {

// Altitude 0 and salt water, so the helpers below can work out by hand what this environment
// should give. It is shared by the tests and never changed.
const DiveEnvironment sea(0, WaterType::salt);

// Salt water at sea level: 1.01325 bar at the surface and 0.101 bar per metre.
constexpr double ps = 1.01325;
// Absolute pressure in bar at a depth in metres, worked out apart from the code under test. It is
// linear: p(20) = 1.01325 + 20 * 0.101 = 3.03325 bar. Dividing it by ps gives how many times
// denser a breath is than at the surface.
double p(double depthM) {
    return ps + depthM * 0.101;
}

// A cylinder with both pressures set and no body. The volume is that of one cylinder; `twin`
// doubles it, so 12 L as a twin from 200 to 100 bar yields 2 * 12 * 100 = 2400 L.
LoggedCylinder used(const char* gas, CylinderUse use, double volumeL, double start, double end,
                    bool twin = false) {
    return LoggedCylinder(gas, volumeL, twin, use, start, end, std::nullopt);
}

/// 10 min at 30 m, a minute up to 21 m, 5 min there, a minute up to 6 m, 5 min there.
DiveProfile decoDive() {
    // Times are in seconds and depths in centimetres, so 3000 is 30 m. Two equal depths in a row
    // make a level stretch and two different ones a steady ascent, over which the mean of both
    // pressures applies.
    return DiveProfile{.t = {0, 600, 660, 960, 1020, 1320},
                       .d = {3000, 3000, 2100, 2100, 600, 600}};
}

} // namespace

// Each call must return no summary at all, rather than one holding zeros. The numbers after the
// mode are the minutes, the average depth and the maximum depth.
TEST(GasUseSummary, NothingToMeasure) {
    const auto cylinder = used("Air", CylinderUse::bottom, 12, 200, 100);
    // The rates divide by the dive time, so a time of zero, not a number or infinite has to be
    // refused before any figure is formed.
    EXPECT_FALSE(GasUse::summary({cylinder}, BreathingMode::oc, 0, 20, 30, sea));
    EXPECT_FALSE(GasUse::summary({cylinder}, BreathingMode::oc, std::nan(""), 20, 30, sea));
    EXPECT_FALSE(GasUse::summary({cylinder}, BreathingMode::oc,
                                 std::numeric_limits<double>::infinity(), 20, 30, sea));
    // An end pressure that is not a number leaves the used gas unknown. As it is the one cylinder
    // here, nothing is left to sum up, though the dive time is good.
    const auto noEnd = used("Air", CylinderUse::bottom, 12, 200, std::nan(""));
    EXPECT_FALSE(GasUse::summary({noEnd}, BreathingMode::oc, 40, 20, 30, sea));
    EXPECT_FALSE(GasUse::summary({}, BreathingMode::ccr, 40, 20, 30, sea));
}

// On open circuit the used litres of bottom and deco cylinders are added up, brought to surface
// pressure for the rate per minute, and then divided by the volume of the bottom set for the
// pressure drop per minute.
TEST(GasUseSummary, OpenCircuit) {
    // The third cylinder has no end pressure. It therefore adds no litres to the sum of 2400 + 700
    // = 3100, but its volume still belongs to the bottom set.
    const std::vector<LoggedCylinder> cylinders = {
        used("Air", CylinderUse::bottom, 12, 200, 100, true), // 2400 L
        used("EAN50", CylinderUse::deco, 7, 200, 100),        // 700 L
        LoggedCylinder("Air", 11.1, false, CylinderUse::bottom, 200, std::nullopt, std::nullopt),
    };
    // The average depth of 20 m is given and wins over the maximum. Half of 45 m would be 22.5 m
    // and would give another rate, so a mix-up of the two would show.
    const auto s = GasUse::summary(cylinders, BreathingMode::oc, 50, 20, 45, sea);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->ocLitres, 3100);
    EXPECT_FALSE(s->depthEstimated);
    // 3100 L in 50 min is 62 L/min at depth. At 20 m the pressure is 3.03325 / 1.01325 = 2.994
    // times that at the surface, which leaves about 20.7 L/min.
    EXPECT_NEAR(*s->rmvLpm, 3100 / (50 * p(20) / ps), 1e-9);
    EXPECT_DOUBLE_EQ(s->bottomSetVolumeL, 24 + 11.1) << "an unusable bottom cylinder still counts";
    // The same rate seen on the gauge: 20.7 L/min over 35.1 L of bottom cylinders is about 0.59
    // bar/min. The deco cylinder's 7 L has no part in the divisor.
    EXPECT_NEAR(*s->sacBarPerMin, *s->rmvLpm / 35.1, 1e-12);
    // The rebreather figures stay unset on open circuit, not zero, so a caller can tell "does not
    // apply" from "none used".
    EXPECT_FALSE(s->o2Litres || s->diluentLitres || s->bailoutLitres);

    // Without an average depth, half the maximum depth stands in.
    for (const auto avg : {std::optional<double>{}, std::optional<double>{0.0},
                           std::optional<double>{std::nan("")}}) {
        // A missing, zero or not-a-number average all count as no average. The maximum is 40 m
        // here so that its half is the 20 m used above, and the expected rate stays the same.
        const auto e = GasUse::summary(cylinders, BreathingMode::oc, 50, avg, 40, sea);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->depthEstimated);
        EXPECT_NEAR(*e->rmvLpm, 3100 / (50 * p(20) / ps), 1e-9);
    }
    // With neither depth usable the rate is still given, but without a correction for pressure:
    // 3100 / 50 = 62 L/min, as if breathed at the surface.
    const auto noDepth = GasUse::summary(cylinders, BreathingMode::oc, 50, {}, std::nan(""), sea);
    EXPECT_NEAR(*noDepth->rmvLpm, 3100.0 / 50, 1e-9);

    // Only deco cylinders: no bottom set to express the rate in.
    const auto decoOnly = GasUse::summary({cylinders[1]}, BreathingMode::oc, 50, 20, 40, sea);
    // The set volume is 0 here, so the drop per minute must stay unset instead of being divided by
    // zero.
    EXPECT_EQ(decoOnly->bottomSetVolumeL, 0);
    EXPECT_FALSE(decoOnly->sacBarPerMin);

    // Altitude lowers the surface pressure the rate is normalised to.
    const DiveEnvironment lake(2000, WaterType::fresh);
    // Both pressures have to come from the environment passed in. Taking the sea level surface
    // pressure for a lake at 2000 m would give a wrong rate without any other sign.
    const auto high = GasUse::summary(cylinders, BreathingMode::oc, 50, 20, 40, lake);
    EXPECT_NEAR(*high->rmvLpm, 3100 / (50 * lake.pressureAtDepth(20) / lake.surfacePressureBar()),
                1e-9);
}

// The log and the calculator in GasTools reach the rate by separate calls, so this test ties them
// together: a change to the formula on one side must be made on the other too.
TEST(GasUseSummary, TheToolsGiveTheSameRate) {
    // 42 min at 14 m on a 12 L cylinder from 200 to 80 bar: 1440 L, 14.3 L/min at the surface.
    const DiveEnvironment lake(2000, WaterType::fresh);
    // Sea and mountain lake are both tried, since a sea level pressure fixed in one of the two
    // ways would go unnoticed at sea alone.
    for (const DiveEnvironment* env : {&sea, &lake}) {
        const auto s = GasUse::summary({used("Air", CylinderUse::bottom, 12, 200, 80)},
                                       BreathingMode::oc, 42, 14, 20, *env);
        ASSERT_TRUE(s && s->rmvLpm);
        EXPECT_DOUBLE_EQ(s->ocLitres, 1440);
        // The tool takes the pressure drop, here 200 - 80 = 120 bar, and the cylinder volume,
        // where the summary takes the cylinder itself.
        EXPECT_NEAR(GasTools::sac(120, 12, 42, 14, *env), *s->rmvLpm, 1e-12);
    }
    const auto s = GasUse::summary({used("Air", CylinderUse::bottom, 12, 200, 80)},
                                   BreathingMode::oc, 42, 14, 20, sea);
    // Agreement alone would not show an error common to both, so the rate is also checked by hand:
    // 1440 / 42 = 34.29 L/min at depth, divided by 2.427 / 1.013 = 2.396, is 14.31 L/min.
    EXPECT_NEAR(*s->rmvLpm, 1440 / (42 * p(14) / ps), 1e-9);
    EXPECT_NEAR(*s->rmvLpm, 14.3, 0.05);
}

// On a rebreather the litres are sorted by the use of the cylinder into oxygen, diluent and
// bailout, and no open circuit rate is formed.
TEST(GasUseSummary, Rebreather) {
    const auto oxygen = used("O2", CylinderUse::oxygen, 3, 200, 100);        // 300 L
    const auto diluent = used("Tx21/35", CylinderUse::diluent, 3, 200, 150); // 150 L
    const auto s = GasUse::summary({oxygen, diluent}, BreathingMode::ccr, 60, 30, 50, sea);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->o2Litres, 300);
    // Oxygen and diluent are divided by the time alone: 300 L in 60 min is 5 L/min, with no
    // correction for the 30 m of depth.
    EXPECT_EQ(s->o2Lpm, 5);
    EXPECT_EQ(s->diluentLitres, 150);
    EXPECT_EQ(s->diluentLpm, 2.5);
    EXPECT_FALSE(s->bailoutLitres);
    EXPECT_EQ(s->ocLitres, 0);
    EXPECT_EQ(s->bottomSetVolumeL, 0);
    // The average depth was given, so nothing is marked as estimated. The two open circuit rates
    // stay unset because the open circuit litres are 0.
    EXPECT_FALSE(s->rmvLpm || s->sacBarPerMin || s->depthEstimated);

    // Start and end are equal, so 0 L were used. That counts as no bailout at all, and the figure
    // stays unset rather than becoming 0.
    const auto untouched = used("EAN50", CylinderUse::bailout, 7, 200, 200);
    EXPECT_FALSE(
        GasUse::summary({oxygen, untouched}, BreathingMode::ccr, 60, 30, 50, sea)->bailoutLitres);
    const auto breathed = used("EAN50", CylinderUse::bailout, 7, 200, 150);
    const auto bottom = used("Air", CylinderUse::bottom, 12, 200, 190);
    // A bottom cylinder on a rebreather dive counts as bailout: 7 * 50 = 350 L from the bailout
    // cylinder plus 12 * 10 = 120 L from the bottom one. The untouched cylinder adds nothing.
    const auto b =
        GasUse::summary({breathed, bottom, untouched}, BreathingMode::ccr, 60, 30, 50, sea);
    EXPECT_EQ(b->bailoutLitres, 350 + 120);
    // With no oxygen cylinder in the list both the litres and the rate are unset, so the missing
    // record does not read as a use of 0.
    EXPECT_FALSE(b->o2Litres);
    EXPECT_FALSE(b->o2Lpm);
}

// The split walks the profile and hands each stretch to one gas: bottom gas until the first
// switch, then each deco gas from its own switch to the next one or to the end.
TEST(GasUseSplit, PhasesAlongTheProfile) {
    // The list is out of diving order on purpose, with oxygen ahead of EAN50. It also holds
    // entries that must not disturb the split: a diluent, a gas name that cannot be read and a
    // cylinder without an end pressure.
    const std::vector<LoggedCylinder> cylinders = {
        used("Air", CylinderUse::bottom, 12, 200, 100, true), // 2400 L in a 24 L set
        used("Oxygen", CylinderUse::deco, 7, 200, 150),       // 350 L
        used("EAN50", CylinderUse::deco, 7, 200, 100),        // 700 L
        used("Tx18/45", CylinderUse::diluent, 3, 200, 100),   // no part in the split
        used("Mystery", CylinderUse::deco, 7, 200, 100),      // not a gas: skipped
        LoggedCylinder("EAN80", 7, false, CylinderUse::deco, 200, std::nullopt, std::nullopt),
    };
    // The third argument is the highest oxygen pressure in bar allowed for a deco gas; it decides
    // the depth from which the gas may be breathed.
    const auto s = GasUse::split(cylinders, decoDive(), 1.6, sea);
    ASSERT_TRUE(s);
    // Minutes weighted by pressure relative to the surface: 10 min at 30 m and the minute of
    // ascent to 21 m at the mean of its two ends, together about 43.4. The ascent up to the switch
    // still belongs to the bottom gas.
    const double bottomPt = 10 * p(30) / ps + 1 * (p(30) + p(21)) / 2 / ps;
    // EAN50 runs from the sample at 660 s to the one at 1020 s, where oxygen takes over: 5 min at
    // 21 m and the minute of ascent to 6 m, which makes the 6 min checked below.
    const double ean50Pt = 5 * p(21) / ps + 1 * (p(21) + p(6)) / 2 / ps;
    const double oxygenPt = 5 * p(6) / ps;
    EXPECT_EQ(s->bottomLitres, 2400);
    EXPECT_EQ(s->bottomSetVolumeL, 24);
    EXPECT_NEAR(*s->bottomRmvLpm, 2400 / bottomPt, 1e-9);
    // The bottom rate divided by the 24 L of the twin set, both cylinders taken together.
    EXPECT_NEAR(*s->bottomSacBarPerMin, 2400 / bottomPt / 24, 1e-9);
    // Two of the four deco entries remain. The unreadable gas and the cylinder without an end
    // pressure have no usable litres to rate.
    ASSERT_EQ(s->deco.size(), 2u);
    EXPECT_EQ(s->deco[0].gas, "EAN50") << "ordered by the switch, not by the list";
    EXPECT_EQ(s->deco[0].litres, 700);
    EXPECT_DOUBLE_EQ(s->deco[0].minutes, 6);
    EXPECT_NEAR(*s->deco[0].rmvLpm, 700 / ean50Pt, 1e-9);
    // The name comes from the gas that was read, not from the text in the log: "Oxygen" went in
    // and "O2" comes out.
    EXPECT_EQ(s->deco[1].gas, "O2");
    EXPECT_DOUBLE_EQ(s->deco[1].minutes, 5);
    EXPECT_NEAR(*s->deco[1].rmvLpm, 350 / oxygenPt, 1e-9);
    // The joint rate is the sum of the litres over the sum of the weighted minutes, 1050 / 25.8 =
    // about 40.7 L/min. It is not the mean of the two single rates, which would be about 41.5.
    EXPECT_NEAR(*s->decoRmvLpm, 1050 / (ean50Pt + oxygenPt), 1e-9);
}

TEST(GasUseSplit, SwitchDepthIsTheModOnAThreeMetreStop) {
    // EAN50 at 1.6 bar: MOD 22.2 m, so the switch waits for 21.05 m or shallower.
    const std::vector<LoggedCylinder> cylinders = {
        used("Air", CylinderUse::bottom, 12, 200, 100),
        used("EAN50", CylinderUse::deco, 7, 200, 100),
    };
    // 21.06 m is one centimetre too deep and 21.05 m is just shallow enough, so the pair pins the
    // edge of the 5 cm allowance around the 21 m stop. The first sample at 10 m is shallow as
    // well, but lies before the deepest one.
    const DiveProfile justDeeper{.t = {0, 60, 600, 660, 720}, .d = {1000, 4000, 2106, 2105, 0}};
    const auto s = GasUse::split(cylinders, justDeeper, 1.6, sea);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->deco.size(), 1u);
    EXPECT_DOUBLE_EQ(s->deco[0].minutes, 1) << "from the sample at 21.05 m to the end";
    // Shallow samples before the deepest one do not count.
    const DiveProfile shallowFirst{.t = {0, 60, 600, 660}, .d = {500, 4000, 4000, 0}};
    // The switch is the last sample, at the surface, which leaves 0 min. Were the sample at 5 m
    // accepted, the gas would run for the whole dive of 11 min.
    EXPECT_DOUBLE_EQ(GasUse::split(cylinders, shallowFirst, 1.6, sea)->deco[0].minutes, 0);
}

// Two borderline cases of the deco list: a gas that shares its switch with another is kept with no
// time, while a gas whose switch never comes is left out.
TEST(GasUseSplit, SharedSwitchesAndGasesNeverReached) {
    const auto bottom = used("Air", CylinderUse::bottom, 12, 200, 100);
    const auto first = used("EAN50", CylinderUse::deco, 7, 200, 100);
    const auto second = used("Nx50", CylinderUse::deco, 11.1, 200, 150);
    // "EAN50" and "Nx50" name the same mix and so switch at the same sample, at 660 s. The first
    // one listed is replaced at once and gets 0 min and no rate; the second keeps the rest, 1320 -
    // 660 s = 11 min.
    const auto same = GasUse::split({bottom, first, second}, decoDive(), 1.6, sea);
    ASSERT_TRUE(same);
    ASSERT_EQ(same->deco.size(), 2u);
    EXPECT_DOUBLE_EQ(same->deco[0].minutes, 0);
    EXPECT_FALSE(same->deco[0].rmvLpm);
    EXPECT_DOUBLE_EQ(same->deco[1].minutes, 11);
    EXPECT_TRUE(same->deco[1].rmvLpm);

    // The dive ends at 21 m: oxygen is never reached and counts nowhere.
    const DiveProfile noShallow{.t = {0, 600, 660, 960}, .d = {3000, 3000, 2100, 2100}};
    const auto oxygen = used("O2", CylinderUse::deco, 7, 200, 150);
    const auto partial = GasUse::split({bottom, oxygen, first}, noShallow, 1.6, sea);
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->deco.size(), 1u);
    EXPECT_EQ(partial->deco[0].gas, "EAN50");
    // The 350 L of oxygen must stay out of the joint figure too, or the deco rate would count gas
    // without any time to match it. What remains is the rate of EAN50 alone.
    EXPECT_NEAR(*partial->decoRmvLpm, *partial->deco[0].rmvLpm, 1e-12);

    // Without deco gases the bottom phase is the whole dive.
    const auto plain = GasUse::split({bottom}, noShallow, 1.6, sea);
    // An empty list and an unset rate, not a rate of 0, tell the caller that there was no deco
    // phase.
    EXPECT_TRUE(plain->deco.empty());
    EXPECT_FALSE(plain->decoRmvLpm);
    // No switch ends the bottom phase, so the stop at 21 m counts as well: 16 min in three
    // stretches, weighing about 58.9 min at the surface, for 1200 L.
    const double pt = 10 * p(30) / ps + (p(30) + p(21)) / 2 / ps + 5 * p(21) / ps;
    EXPECT_NEAR(*plain->bottomRmvLpm, 1200 / pt, 1e-9);
}

// One sample or none has no stretch of time between samples, and without usable bottom litres
// there is no bottom phase, so no split is returned.
TEST(GasUseSplit, NothingToSplit) {
    const auto bottom = used("Air", CylinderUse::bottom, 12, 200, 100);
    EXPECT_FALSE(GasUse::split({bottom}, DiveProfile{.t = {0}, .d = {1000}}, 1.6, sea));
    EXPECT_FALSE(GasUse::split({bottom}, DiveProfile{}, 1.6, sea));
    // The end pressure lies above the start, which gives no used gas. The good deco cylinder
    // beside it is not enough for a split.
    const auto unusable = used("Air", CylinderUse::bottom, 12, 100, 200);
    EXPECT_FALSE(GasUse::split({unusable, used("EAN50", CylinderUse::deco, 7, 200, 100)},
                               decoDive(), 1.6, sea));
    // A switch at the first sample leaves no bottom phase to rate.
    const auto atOnce = GasUse::split({bottom, used("EAN50", CylinderUse::deco, 7, 200, 100)},
                                      DiveProfile{.t = {0, 600}, .d = {2000, 0}}, 1.6, sea);
    // The first sample at 20 m is both the deepest and already shallow enough for EAN50, so the
    // bottom phase lasts 0 min. The split is still returned, and just the two bottom rates, which
    // would divide by zero, are left unset.
    ASSERT_TRUE(atOnce);
    EXPECT_FALSE(atOnce->bottomRmvLpm);
    EXPECT_FALSE(atOnce->bottomSacBarPerMin);
}

// Times and depths are separate lists and may differ in length. Samples are read up to the shorter
// one; going by one length alone would read past the end of the other.
TEST(GasUseSplit, SeriesOfDifferentLengthsAreReadAsFarAsBothReach) {
    const std::vector<LoggedCylinder> cylinders = {
        used("Air", CylinderUse::bottom, 12, 200, 100),
        used("EAN50", CylinderUse::deco, 7, 200, 100),
    };
    // Nine times against three depths: the samples at 0, 600 and 660 s are read. The third is at
    // 21 m and starts EAN50, with nothing after it.
    auto longTimes = decoDive();
    longTimes.t.insert(longTimes.t.end(), {1400, 1500, 1600});
    longTimes.d.resize(3); // 30 m, 30 m, 21 m
    const auto a = GasUse::split(cylinders, longTimes, 1.6, sea);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->deco.size(), 1u);
    EXPECT_DOUBLE_EQ(a->deco[0].minutes, 0) << "the last common sample is the switch";

    auto longDepths = decoDive();
    // Adds fifty depths of 100 cm. With two times left they must be ignored, since a sample at 1 m
    // would otherwise bring on the switch to EAN50.
    longDepths.d.insert(longDepths.d.end(), 50, 100);
    longDepths.t.resize(2);
    const auto b = GasUse::split(cylinders, longDepths, 1.6, sea);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->deco.empty());
    EXPECT_NEAR(*b->bottomRmvLpm, 1200 / (10 * p(30) / ps), 1e-9);

    // One time leaves one common sample however many depths there are, the same as a profile of a
    // single sample.
    longDepths.t.resize(1);
    EXPECT_FALSE(GasUse::split(cylinders, longDepths, 1.6, sea));
}

TEST(GasUseSplit, ExtremeSamplesDoNotOverflow) {
    // Outside profiles may hold any integers: differences are taken in floating point.
    const std::vector<LoggedCylinder> cylinders = {used("Air", CylinderUse::bottom, 12, 200, 100),
                                                   used("EAN50", CylinderUse::deco, 7, 200, 100)};
    // Subtracting these two as integers would overflow, which is undefined behaviour for signed
    // types. Converted to floating point first, the difference is merely a very large number.
    const auto max = std::numeric_limits<std::int64_t>::max();
    const auto min = std::numeric_limits<std::int64_t>::min();
    // The deepest sample is the first, and the second, at the lowest possible depth, is the
    // switch. From there to the end the time runs from max back to min.
    const auto s =
        GasUse::split(cylinders, DiveProfile{.t = {min, max, min}, .d = {max, min, 0}}, 1.6, sea);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bottomLitres, 1200);
    ASSERT_EQ(s->deco.size(), 1u);
    // Time running backwards is neither refused nor set to zero: about -1.8e19 s gives a negative
    // number of minutes. The litres do not depend on the profile and stay at 1200.
    EXPECT_LT(s->deco[0].minutes, 0);
}

} // namespace ostrakel_tests::gas_use_test_cpp
