// Certification limits on gases: deco gas lists, the deepest nitrox and the richest nitrox.
#include "ostrakel/gas/cert_limits.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::cert_limits_test_cpp {

using namespace ostrakel;

namespace {

const DiveEnvironment sea(0, WaterType::salt);

// The entries hold a gas, its switch depth and optionally a switch ppO2, which only the trimix
// sets.
const DecoGasEntry trimix{Gas(0.21, 0.35), 57, 1.6};
const DecoGasEntry ean50{Gas(0.5, 0), 21};
const DecoGasEntry oxygen{Gas(1.0, 0), 6};

} // namespace

TEST(CertLimits, DefaultCapabilitiesLimitNothing) {
    const CertCapabilities caps;
    EXPECT_EQ(caps, CertCapabilities{});
    // Equal capabilities have to hash alike, or they could not serve as keys in an unordered
    // container.
    EXPECT_EQ(std::hash<CertCapabilities>{}(caps), std::hash<CertCapabilities>{}({}));
    EXPECT_NE(caps, (CertCapabilities{.trimix = false}));
    // The list is not in depth order on purpose: with no limits it must come back in the same
    // order.
    const std::vector<DecoGasEntry> list = {oxygen, trimix, ean50};
    EXPECT_EQ(CertLimits::decoGases(list, caps, false), list);
}

// Gases over the oxygen or helium limits drop out, then the count keeps the best ranked, nitrox 50
// first and oxygen second. The oxygen limit is inclusive: 0.5 keeps nitrox 50. A negative count
// acts like zero, and forced helium overrides a missing trimix certification.
TEST(CertLimits, DecoGasesWithinTheCertification) {
    const std::vector<DecoGasEntry> list = {trimix, ean50, oxygen};
    struct Case {
        const char* name;
        CertCapabilities caps;
        bool heliumForced;
        std::vector<DecoGasEntry> expected;
    };
    const Case cases[] = {
        {"one gas: nitrox 50 first", {.maxDecoGases = 1}, false, {ean50}},
        {"two gases in list order", {.maxDecoGases = 2}, false, {ean50, oxygen}},
        {"three gases", {.maxDecoGases = 3}, false, list},
        {"none allowed", {.maxDecoGases = 0}, false, {}},
        {"negative count", {.maxDecoGases = -2}, false, {}},
        {"no trimix", {.trimix = false}, false, {ean50, oxygen}},
        {"no trimix, helium forced", {.trimix = false}, true, list},
        {"oxygen limit 50 %", {.maxOxygenFraction = 0.5}, false, {trimix, ean50}},
        {"oxygen limit 40 %", {.maxOxygenFraction = 0.4}, false, {trimix}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CertLimits::decoGases(list, c.caps, c.heliumForced), c.expected) << c.name;
    }
    // Oxygen ranks before other gases; equal ranks keep their order.
    const DecoGasEntry ean80{Gas(0.8, 0), 9};
    // Rank decides what stays, not where it stands: oxygen is picked first, yet the 80 % mix still
    // precedes it as in the input.
    EXPECT_EQ(CertLimits::decoGases({ean80, oxygen, trimix}, {.maxDecoGases = 2}, false),
              (std::vector<DecoGasEntry>{ean80, oxygen}));
}

TEST(CertLimits, MaxNitroxDepth) {
    PlanSettings narcotic; // oxygen narcotic, END 30 m, bottom 1.4 bar
    // With oxygen narcotic, nitrox has an END equal to its depth, so the 30 m limit is reached at
    // 30 m.
    EXPECT_EQ(CertLimits::maxNitroxDepth(narcotic, sea, {}), 30);
    EXPECT_EQ(CertLimits::maxNitroxDepth(narcotic, sea, {.maxDepthM = 25}), 25);

    PlanSettings plain = narcotic;
    plain.o2Narcotic = false;
    // EAN30 at 35 m has an END of 29.9 m; deeper the mixes get leaner and narcotic.
    EXPECT_EQ(CertLimits::maxNitroxDepth(plain, sea, {}), 35);

    // A limit of 20 % oxygen is below air, so no nitrox qualifies and the depth is 0.
    EXPECT_EQ(CertLimits::maxNitroxDepth(narcotic, sea, {.maxOxygenFraction = 0.2}), 0);
    PlanSettings tight = narcotic;
    tight.bottomPpO2Max = 0.2;
    EXPECT_EQ(CertLimits::maxNitroxDepth(tight, sea, {}), 0);

    // With both limits out of reach, the result stops at a fixed ceiling of 200 m.
    PlanSettings loose = narcotic;
    loose.bottomPpO2Max = 100;
    loose.endLimit = 1000;
    EXPECT_EQ(CertLimits::maxNitroxDepth(loose, sea, {}), 200);
}

TEST(CertLimits, RichestNitrox) {
    // 1.4 bar at 54 m is 21.6 %: whole 21, exactly 0.21.
    EXPECT_EQ(CertLimits::nitrox(54, 1.4, sea, 1.0, 40), Gas(0.21, 0));
    // At 60 m, 1.4 bar allows just under 20 % oxygen, less than the 21 % minimum, so there is no
    // mix.
    EXPECT_EQ(CertLimits::nitrox(60, 1.4, sea, 1.0, 40), std::nullopt);
    // At 10 m the ppO2 would allow well over 40 %, so the caps decide. The certification limit is
    // a fraction, the last argument a whole percentage, and the lower of the two wins.
    EXPECT_EQ(CertLimits::nitrox(10, 1.4, sea, 1.0, 32), Gas(0.32, 0));
    EXPECT_EQ(CertLimits::nitrox(10, 1.4, sea, 0.28, 40), Gas(0.28, 0));
    EXPECT_EQ(CertLimits::nitrox(10, 1.4, sea, 0.2, 40), std::nullopt);
}

} // namespace ostrakel_tests::cert_limits_test_cpp
