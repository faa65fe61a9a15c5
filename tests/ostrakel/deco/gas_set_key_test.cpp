// The set key and the conditions stored with an accepted gas set, and what changed since.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace ostrakel_tests::gas_set_key_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

using Conditions = std::map<std::string, std::string>;

// One air cylinder that both levels use: 30 m for 25 min, then 20 m for 10 min. The tests below
// change one thing at a time from here.
PlanInput airPlan() {
    return plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 25), level(20, 10)});
}

} // namespace

TEST(GasSetKey, CylindersLevelsAndOxygen) {
    auto p = airPlan();
    // Each cylinder gives role, oxygen and helium in thousandths, volume in hundredths of a litre,
    // fill in tenths of a bar, on or off, and switch ppO2 in thousandths or "-". So 0.21 becomes
    // 210, 12 L becomes 1200 and 200 bar becomes 2000. After the bar comes one cylinder index per
    // level; depths and times are not in the key.
    EXPECT_EQ(GasSetReview::setKey(p), "bottom:210:0:1200:2000:1:-|0,0");

    // Switched off but still listed, with 0 in the sixth field: 7 L gives 700, 207.5 bar gives
    // 2075 and 1.6 gives 1600. The random id doesn't appear, so it can't make two equal sets
    // differ.
    p.cylinders.push_back(
        Cylinder(Uuid::random(), Gas(0.5, 0), GasRole::deco, 7, 207.5, false, 1.6));
    p.levels[1].cylinderIndex = 1;
    EXPECT_EQ(GasSetReview::setKey(p), "bottom:210:0:1200:2000:1:-;deco:500:0:700:2075:0:1600|0,1");

    // With no cylinders and no levels only the separator is left. Loop mode adds a third part for
    // the oxygen cylinder, 3 L and 200 bar as 300 and 2000.
    auto empty = plan({}, {});
    EXPECT_EQ(GasSetReview::setKey(empty), "|");
    empty.settings.mode = BreathingMode::ccr;
    empty.settings.ccrO2CylinderL = 3;
    empty.settings.ccrO2CylinderBar = 200;
    EXPECT_EQ(GasSetReview::setKey(empty), "||O2:300:2000");
}

// Fills are compared in tenths of a bar: 200.04 is 2000.4 and falls to 2000, 200.06 is 2000.6 and
// rises to 2001, and 199.95 is 1999.5, the half that goes up to 2000.
TEST(GasSetKey, RoundsHalfUpOnItsScale) {
    struct Case {
        const char* name;
        double fill;
        bool sameAs200;
    } cases[] = {
        {"200.04 rounds to 2000", 200.04, true},
        {"200.06 rounds to 2001", 200.06, false},
        {"199.95 rounds up to 2000", 199.95, true},
    };
    const auto base = GasSetReview::setKey(airPlan());
    for (const auto& c : cases) {
        auto p = airPlan();
        p.cylinders[0].startPressureBar = c.fill;
        EXPECT_EQ(GasSetReview::setKey(p) == base, c.sameAs200) << c.name;
    }
    // Switching off or reordering a cylinder is a change of the set.
    auto off = airPlan();
    off.cylinders[0].enabled = false;
    EXPECT_EQ(GasSetReview::setKey(off), "bottom:210:0:1200:2000:0:-|0,0");
}

// Converting a double that is NaN or outside the integer's range is undefined in C++, so values
// are bounded first: NaN becomes 0, and anything too large or too small becomes the nearest int64
// limit.
TEST(GasSetKey, ValuesFromOutsideNeverReachAnIntegerConversionUnclamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto p = airPlan();
    p.cylinders[0].volumeL = inf;
    p.cylinders[0].startPressureBar = -inf;
    p.cylinders[0].gas = Gas(nan, 1e300);
    // A NaN switch ppO2 is still a value that is set, so it gives 0 and not the "-" of an absent
    // one.
    p.cylinders[0].switchPpO2 = nan;
    const std::string max = std::to_string(std::numeric_limits<std::int64_t>::max());
    const std::string min = std::to_string(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(GasSetReview::setKey(p), "bottom:0:" + max + ":" + max + ":" + min + ":1:0|0,0");

    // The same bounds hold in the conditions: a NaN depth reads 0 while the 25 min beside it stay
    // 250, and a padding of infinity and NaN reads as the maximum and 0.
    p.levels[0].depthM = nan;
    p.env.setAltitudeM(-inf);
    p.settings.reserveBar = 1e30;
    p.settings.stopPadding = std::vector<StopPadding>{{inf, nan}};
    const auto c = GasSetReview::conditions(p);
    EXPECT_EQ(c.at("levels"), "0x250;200x100");
    EXPECT_EQ(c.at("altitude"), min);
    EXPECT_EQ(c.at("reserve"), max);
    EXPECT_EQ(c.at("padding"), max + "x0");
}

TEST(GasSetConditions, FifteenKeysWithTheirValues) {
    auto p = airPlan();
    p.settings.model = DecoModel::buhlmannGF(30, 70);
    p.settings.gfsHigh = 85;
    // With no rule stored, the bottom rate of 20 goes out as 200, without the factor of 1.5 that a
    // stored rule of 1 applies in the rebreather test.
    p.settings.sacRuleStored = std::nullopt;
    p.settings.sacBottom = 20;
    p.settings.sacDeco = 15;
    p.settings.bailoutSAC = 22.5;
    p.settings.safetyStop = false;
    p.settings.airBreaks = true;
    p.settings.airBreakOnMinutes = 20;
    p.settings.airBreakOffMinutes = 5;
    p.settings.ccrStopsAscentRate = 3;
    // Listed out of order on purpose. The text runs from shallow to deep, and the two entries at 9
    // m keep their order: 60x20, 90x30, 90x10.
    p.settings.stopPadding = std::vector<StopPadding>{{9, 3}, {6, 2}, {9, 1}};
    p.settings.bailoutAfterMinutes = 12;
    p.settings.bailoutTurnPoint = false;
    // Given in capitals and expected in lower case, so the way an id was typed can't look like a
    // change.
    p.settings.bailoutLostCylinderId = Uuid::parse("ABCDEF01-2345-4678-89AB-CDEF01234567");
    p.settings.gasSetAgency = "tdi";
    const auto c = GasSetReview::conditions(p);
    ASSERT_EQ(c.size(), 15u);
    for (const auto key : GasSetReview::conditionKeys) {
        EXPECT_TRUE(c.contains(std::string(key))) << key;
    }
    // Numbers are scaled to integers before they are written: 30 m for 25 min is 300x250, and a
    // bailout rate of 22.5 is 225. An open-circuit plan has "-" for the loop.
    const Conditions expected = {
        {"config", "backmount"},
        {"levels", "300x250;200x100"},
        {"water", "salt"},
        {"altitude", "0"},
        {"model", "gf30/70/gfs85"},
        {"sac", "200/150/225"},
        {"reserve", "500"},
        {"ppO2", "140/160"},
        {"end", "300/1"},
        {"profile", "180/90/30/30/30/10/30/0/1:200:50"},
        {"padding", "60x20,90x30,90x10"},
        {"bailout", "0/-1/120/abcdef01-2345-4678-89ab-cdef01234567/0/0:60"},
        {"ccr", "-"},
        {"rules", "agency/density"},
        {"agency", "tdi/-"},
    };
    EXPECT_EQ(c, expected);
}

TEST(GasSetConditions, RebreatherBreathingRatesAndRules) {
    auto p = PlanInput::sampleCCR();
    auto& s = p.settings;
    // Set although the plan is a loop: the mode wins and "config" reads "ccr". The value shows
    // only after the switch to open circuit at the end.
    s.ocConfiguration = EquipmentConfiguration::sidemount;
    s.bottomSetpoint = 1.3;
    s.decoSetpoint = 1.4;
    s.ccrO2Lpm = 0.8;
    s.ccrDiluentLpm = 0.5;
    s.loopVolumeL = 6;
    s.setpointByDepth = true;
    s.descentLowSetpoint = 0.7;
    s.descentSwitchDepth = 20;
    s.ascentLowSetpoint = 0.9;
    s.ascentSwitchDepth = 6;
    s.manualSetpoints = std::vector<ManualSetpoint>{{1.6, 6}, {1.5, 21}};
    s.model = DecoModel::vpmB(2);
    // Without this value the model text has no "/gfs" part, just "vpm2".
    s.gfsHigh.reset();
    s.gasSetGasMode = GasSelectionMode::density;
    s.gasSetDiluentMode = GasSelectionMode::agency;
    s.sacRuleStored = 1;
    s.sacBottomFactor.reset();
    s.sacDecoFactor.reset();
    s.sacBottomCalc.reset();
    // A stored calculated rate is used as it is, 31 as 310, under either rule. The bottom rate has
    // none and so follows the factor.
    s.sacDecoCalc = 31;
    s.sacBottom = 20;
    s.bailoutSAC.reset();
    const auto c = GasSetReview::conditions(p);
    EXPECT_EQ(c.at("config"), "ccr");
    EXPECT_EQ(c.at("model"), "vpm2");
    EXPECT_EQ(c.at("ccr"), "130/140/80/5/60/1:70:200:90:60/160@60,150@210");
    EXPECT_EQ(c.at("rules"), "density/agency");
    EXPECT_EQ(c.at("sac"), "300/310/-"); // 20 × 1.5 under the rule; the stored deco rate

    s.sacRuleStored = 0; // a plan stored before the rule: factors of 1
    EXPECT_EQ(GasSetReview::conditions(p).at("sac"), "200/310/-");

    // An empty list of manual setpoints reads "-". With setpoints by depth off, that part shrinks
    // to 0 and its four values are left out, though the settings still hold them.
    s.manualSetpoints = std::vector<ManualSetpoint>{};
    s.setpointByDepth = false;
    EXPECT_EQ(GasSetReview::conditions(p).at("ccr"), "130/140/80/5/60/0/-");

    // An open-circuit plan ignores its setpoint fields.
    p.settings.mode = BreathingMode::oc;
    EXPECT_EQ(GasSetReview::conditions(p).at("ccr"), "-");
    EXPECT_EQ(GasSetReview::conditions(p).at("config"), "sidemount");
}

TEST(GasSetConditions, EmptyPlansAndTheWaterDensity) {
    auto p = plan({}, {});
    const auto c = GasSetReview::conditions(p);
    EXPECT_EQ(c.at("levels"), "");
    EXPECT_EQ(c.at("padding"), "-");
    // An empty padding list reads like no padding at all, so going from one to the other is no
    // change.
    p.settings.stopPadding = std::vector<StopPadding>{};
    EXPECT_EQ(GasSetReview::conditions(p).at("padding"), "-");

    // The density of the water is not part of the conditions, its type is.
    auto salt = airPlan();
    salt.env = DiveEnvironment(0, 1.03, WaterType::salt);
    auto denser = airPlan();
    denser.env = DiveEnvironment(0, 1.04, WaterType::salt);
    EXPECT_EQ(GasSetReview::conditions(salt), GasSetReview::conditions(denser));
}

// Each case alters a copy of the same starting conditions. The keys must come out the same
// whichever side is the older one.
TEST(GasSetConditions, ChangedKeysAndTheirTexts) {
    const tests::ScopedLanguage en("en");
    const Conditions old = GasSetReview::conditions(airPlan());
    namespace T = GasAgencyText;
    struct Case {
        const char* name;
        std::function<void(Conditions&)> change;
        std::vector<std::string> keys;
        std::vector<int> texts;
    } cases[] = {
        {"nothing", [](Conditions&) {}, {}, {}},
        {"water and altitude share one text",
         [](Conditions& c) {
             // Altitude is changed first, yet "water" is expected first: the order comes from the
             // fixed key list, not from the edits.
             c["altitude"] = "5000";
             c["water"] = "fresh";
         },
         {"water", "altitude"},
         {T::condEnv}},
        {"limits and profile, in key order",
         [](Conditions& c) {
             // Four keys give three texts, because "ppO2" and "end" share the one for limits.
             c["padding"] = "30x10";
             c["end"] = "400/1";
             c["ppO2"] = "120/160";
             c["config"] = "sidemount";
         },
         {"config", "ppO2", "end", "padding"},
         {T::condConfig, T::condLimits, T::condProfile}},
        {"keys only one side has come last, sorted, without text",
         [](Conditions& c) {
             // "agency" is a standard key, so even when one side lacks it, it keeps its place and
             // its text. The two unknown keys follow in alphabetical order and add no text.
             c.erase("agency");
             c["zeta"] = "1";
             c["alpha"] = "2";
         },
         {"agency", "alpha", "zeta"},
         {T::condAgency}},
    };
    for (const auto& c : cases) {
        Conditions now = old;
        c.change(now);
        EXPECT_EQ(GasSetReview::changedKeys(old, now), c.keys) << c.name;
        EXPECT_EQ(GasSetReview::changedKeys(now, old), c.keys) << c.name << " (swapped)";
        std::vector<std::string> texts;
        for (const int id : c.texts) {
            texts.push_back(I18n::text(id));
        }
        EXPECT_EQ(GasSetReview::changedText(old, now), texts) << c.name;
    }
    // A stored extra key the current conditions lack counts as changed after every standard key.
    Conditions stored = old;
    stored["legacy"] = "x";
    stored["reserve"] = "400";
    EXPECT_EQ(GasSetReview::changedKeys(stored, old),
              (std::vector<std::string>{"reserve", "legacy"}));
    EXPECT_EQ(GasSetReview::changedText(stored, old),
              (std::vector<std::string>{I18n::text(T::condReserve)}));
}

} // namespace ostrakel_tests::gas_set_key_test_cpp
