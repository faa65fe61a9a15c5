// Plan inputs: sample plans, derived flags, value equality and hashing, cheap copies.
#include "ostrakel/model/plan_input.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/model/units_planning_input.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/any_json.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>

namespace ostrakel_tests::plan_input_test_cpp {

using namespace ostrakel;

namespace {

// Expected figures that differ between cylinders. What the samples share, such as the 200 bar
// fill, is checked once in expectSample.
struct CylinderRow {
    double fO2;
    double fHe;
    GasRole role;
    double volumeL;
};

// make is a plain function pointer rather than a stored plan, so a test can build a sample anew
// under its own language and units and can call it twice to compare the results.
struct SampleCase {
    const char* name;
    PlanInput (*make)();
    const char* planName;
    std::vector<CylinderRow> cylinders;
    double depthM;
    double durationMin;
    BreathingMode mode;
    DecoModel model;
};

// Expects samples made under metric units, as the 200 bar fill shows. The ASSERT lines leave this
// helper alone, not the calling test, so a size mismatch ends the check of one sample while the
// caller goes on.
void expectSample(const SampleCase& c, const PlanInput& plan) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plan.name, c.planName);
    // The samples state no environment of their own: equality with the plain salt-water one is
    // checked together with the absent density and the unset stated flag.
    EXPECT_EQ(plan.env, DiveEnvironment(0, WaterType::salt));
    EXPECT_FALSE(plan.env.waterDensity());
    EXPECT_FALSE(plan.env.stated());
    ASSERT_EQ(plan.cylinders.size(), c.cylinders.size());
    for (std::size_t i = 0; i < c.cylinders.size(); ++i) {
        const auto& cylinder = plan.cylinders[i];
        const auto& row = c.cylinders[i];
        EXPECT_EQ(cylinder.gas, Gas(row.fO2, row.fHe)) << i;
        EXPECT_EQ(cylinder.role, row.role) << i;
        EXPECT_EQ(cylinder.volumeL, row.volumeL) << i;
        EXPECT_EQ(cylinder.startPressureBar, 200) << i;
        EXPECT_TRUE(cylinder.enabled) << i;
        // These are tested for presence, not for value: an optional holding 0 would fail as well.
        // A sample must leave them empty so that nothing looks as if the diver had entered it.
        EXPECT_FALSE(cylinder.switchPpO2 || cylinder.workingPressureBar || cylinder.body ||
                     cylinder.analysisO2 || cylinder.analysisHe)
            << i;
    }
    ASSERT_EQ(plan.levels.size(), 1u);
    EXPECT_EQ(plan.levels[0].depthM, c.depthM);
    EXPECT_EQ(plan.levels[0].durationMin, c.durationMin);
    EXPECT_EQ(plan.levels[0].cylinderIndex, 0);
    // Without a travel rate of its own or a cave leg, the level is reached at the descent rate of
    // the settings, on which the durations in the table rely.
    EXPECT_FALSE(plan.levels[0].travelRateMpm || plan.levels[0].vizuLeg);
    EXPECT_EQ(plan.settings.mode, c.mode);
    EXPECT_EQ(plan.settings.model, c.model);
    EXPECT_EQ(plan.settings.bailoutDelayMinutes, 1);
    EXPECT_FALSE(plan.previous || plan.equipmentSnapshots || plan.siteId || plan.vizu ||
                 plan.certAck || plan.rebreather || plan.equipmentChoice || plan.androidRecord);
}

const std::vector<SampleCase>& sampleCases() {
    // Built on the first call and then shared by reference. Durations include the descent: 22 +
    // 45/18 = 24.5 min, 26 + 60/18 = 29.33 min and 33 + 24/18 = 34.33 min. They are written as the
    // same expressions because expectSample compares them exactly.
    static const std::vector<SampleCase> cases = {
        {"tech",
         PlanInput::sampleTech,
         "Tx 45 m",
         {{0.21, 0.35, GasRole::bottom, 24},
          {0.5, 0, GasRole::deco, 11.1},
          {1.0, 0, GasRole::deco, 11.1}},
         45,
         // 22 min at depth after the descent at 18 m/min.
         22 + 45.0 / 18,
         BreathingMode::oc,
         PlanSettings{}.model},
        {"rebreather",
         PlanInput::sampleCCR,
         "CCR 60 m",
         {{0.18, 0.45, GasRole::diluent, 3.0},
          {0.21, 0.35, GasRole::bailout, 11.1},
          {0.5, 0, GasRole::bailout, 11.1},
          {1.0, 0, GasRole::bailout, 11.1}},
         60,
         // 26 min at depth after the descent at 18 m/min.
         26 + 60.0 / 18,
         BreathingMode::ccr,
         DecoModel::vpmB(2)},
        {"recreational",
         PlanInput::sampleRec,
         "Reef 24 m",
         {{0.32, 0, GasRole::bottom, 11.1}},
         24,
         33 + 24.0 / 18,
         BreathingMode::oc,
         DecoModel::buhlmannGF(30, 70)},
    };
    return cases;
}

// Adds a cave line of 200 points, 10 m apart, with depths cycling from 20 to 26 m. The plan is
// taken by value, so the caller's stays unchanged. Other tests rely on the size: one edits
// points[3], another expects 199 points after a pop_back.
PlanInput withVizu(PlanInput plan) {
    VizuPlan vizu;
    for (int i = 0; i < 200; ++i) {
        VizuPoint point;
        point.distanceM = 10.0 * i;
        point.depthM = 20 + i % 7;
        vizu.points.push_back(point);
    }
    plan.vizu = std::move(vizu);
    return plan;
}

} // namespace

TEST(PlanInput, SamplesHoldTheirTableValues) {
    for (const auto& c : sampleCases()) {
        // The time of making cannot be known exactly, so it is enclosed by two clock readings,
        // with equality allowed for a clock that has not ticked in between.
        const Date before = Date::now();
        const auto plan = c.make();
        const Date after = Date::now();
        expectSample(c, plan);
        EXPECT_LE(before, plan.savedAt);
        EXPECT_LE(plan.savedAt, after);
    }
    const auto ccr = PlanInput::sampleCCR();
    EXPECT_EQ(ccr.settings.bottomSetpoint, 1.2);
    EXPECT_EQ(ccr.settings.decoSetpoint, 1.3);
    // Apart from the listed changes the settings are the defaults.
    auto settings = PlanInput::sampleTech().settings;
    // The delay is put back to its default so that the comparison below catches a difference in
    // whatever other setting a sample might change.
    settings.bailoutDelayMinutes = PlanSettings{}.bailoutDelayMinutes;
    EXPECT_EQ(settings, PlanSettings{});
}

// A sample is made for the diver: its depth and fills are the round figures of the diver's
// units, and its name states the depth it has, with the unit symbol of every language. A name
// made under other units (older versions' converted "Tx 148 ft" included) is recognised and
// named anew by the depth the plan has; a name the diver typed is none.
TEST(PlanInput, SampleNamesInTheDiversUnits) {
    struct Made {
        const char* language;
        UnitSystem units;
        std::array<const char*, 3> names;    ///< tech, rebreather, recreational
        const char* depth;                   ///< of the technical sample, as shown
        const char* fill;                    ///< of every cylinder, as shown
        const char* reserve;                 ///< of every sample, as shown
        std::array<double, 2> rates;         ///< descent and ascent of every sample, as shown
        std::array<const char*, 2> switches; ///< descent and ascent setpoint switch, as shown
    };
    // Imperial figures are round numbers of their own, not conversions: 45 m would be 147.6 ft and
    // 200 bar about 2901 psi, but the sample takes 150 ft and 3000 psi. The Russian rows expect
    // the same stored names as the English ones, so the language must not leak into the name.
    const Made made[] = {
        {"en",
         UnitSystem::metric,
         {"Tx 45 m", "CCR 60 m", "Reef 24 m"},
         "45",
         "200",
         "50",
         {18, 9},
         {"35", "10"}},
        {"en",
         UnitSystem::imperial,
         {"Tx 150 ft", "CCR 200 ft", "Reef 80 ft"},
         "150",
         "3000",
         "750",
         {60, 30},
         {"120", "30"}},
        {"ru",
         UnitSystem::metric,
         {"Tx 45 m", "CCR 60 m", "Reef 24 m"},
         "45",
         "200",
         "50",
         {18, 9},
         {"35", "10"}},
        {"ru",
         UnitSystem::imperial,
         {"Tx 150 ft", "CCR 200 ft", "Reef 80 ft"},
         "150",
         "3000",
         "750",
         {60, 30},
         {"120", "30"}},
    };
    // Numbers may be grouped with an ordinary space or with U+202F, depending on the language. The
    // latter takes several bytes in UTF-8, so it is searched for and erased as a string, whereas
    // std::erase on a char would not match it.
    const auto plain = [](std::string text) {
        std::erase(text, ' ');
        const std::string narrow = "\u202F";
        for (auto at = text.find(narrow); at != std::string::npos; at = text.find(narrow)) {
            text.erase(at, narrow.size());
        }
        return text;
    };
    for (const auto& m : made) {
        // Language and units are read while a sample is made and while a figure is formatted, so
        // both scopes must open before the first sample and last until the end of the loop body.
        const tests::ScopedLanguage language(m.language);
        const tests::ScopedUnits units(m.units);
        const auto tech = PlanInput::sampleTech();
        EXPECT_EQ(tech.name, m.names[0]) << m.language;
        EXPECT_EQ(PlanInput::sampleCCR().name, m.names[1]) << m.language;
        EXPECT_EQ(PlanInput::sampleRec().name, m.names[2]) << m.language;
        EXPECT_EQ(Units::number(tech.levels.front().depthM, UnitQuantity::depth), m.depth);
        for (const auto& plan : {tech, PlanInput::sampleCCR(), PlanInput::sampleRec()}) {
            // The reserve is a default as the fill is: the round figure of the diver's units.
            EXPECT_EQ(plain(Units::number(plan.settings.reserveBar, UnitQuantity::pressure)),
                      m.reserve)
                << m.language << " " << plan.name;
            for (const auto& cylinder : plan.cylinders) {
                EXPECT_EQ(plain(Units::number(cylinder.startPressureBar, UnitQuantity::pressure)),
                          m.fill)
                    << m.language << " " << plan.name;
            }
            // The oxygen cylinder of the rebreather is a setting, not an entry in the cylinder
            // list, so the loop above does not reach it.
            EXPECT_EQ(plain(Units::number(plan.settings.ccrO2CylinderBar, UnitQuantity::pressure)),
                      m.fill)
                << m.language << " " << plan.name;
            // The travel rates are defaults too: 30 ft/min, not 9 m/min read as 29.5.
            EXPECT_NEAR(Units::display(plan.settings.descentRate, UnitQuantity::speed), m.rates[0],
                        1e-9)
                << m.language << " " << plan.name;
            EXPECT_NEAR(Units::display(plan.settings.ascentRate, UnitQuantity::speed), m.rates[1],
                        1e-9)
                << m.language << " " << plan.name;
            EXPECT_EQ(Units::number(plan.settings.descentSwitchDepth, UnitQuantity::depth),
                      m.switches[0])
                << m.language << " " << plan.name;
            EXPECT_EQ(Units::number(plan.settings.ascentSwitchDepth, UnitQuantity::depth),
                      m.switches[1])
                << m.language << " " << plan.name;
        }
        // The time field takes whole minutes: every sample's time at depth is one, after a
        // descent as long in feet as in metres.
        const struct {
            PlanInput (*make)();
            double atDepthMin;
            double metricDepthM;
        } atDepth[] = {{PlanInput::sampleTech, 22, 45},
                       {PlanInput::sampleCCR, 26, 60},
                       {PlanInput::sampleRec, 33, 24}};
        for (const auto& sample : atDepth) {
            const PlanInput plan = sample.make();
            EXPECT_NEAR(plan.exposureMinutes(0), sample.atDepthMin, 1e-9)
                << m.language << " " << plan.name;
            EXPECT_NEAR(plan.travelMinutes(0), sample.metricDepthM / 18, 1e-9)
                << m.language << " " << plan.name;
        }
    }

    const tests::ScopedLanguage english("en");
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    // In metres this is 45.72, the stored depth of the imperial technical sample.
    const double roundFeet = 150 / Units::feetPerMetre;
    // An empty depthM asks for the name a new sample would carry, so the round default is
    // expected. An empty now means the name is not recognised as a sample's, which differs from a
    // recognised name returned unchanged.
    struct Named {
        const char* name;
        std::optional<double> depthM;
        std::optional<std::string> now;
    };
    // Recognition covers both spellings of the metre, the round figures, and the conversions 148
    // ft, 197 ft and 79 ft. "Tx 46 m" belongs too, being 150 ft shown in metres. A depth that no
    // sample has, a missing unit or trailing words make the name the diver's own.
    const Named named[] = {
        {"Tx 45 m", {}, "Tx 150 ft"},
        {"Tx 45 м", {}, "Tx 150 ft"},
        {"Tx 148 ft", {}, "Tx 150 ft"},
        {"Tx 150 ft", {}, "Tx 150 ft"},
        {"Tx 46 m", {}, "Tx 150 ft"},
        // A stored metric sample keeps its 45 m: its name says the 148 ft it plans, never a
        // round figure deeper or shallower than the plan.
        {"Tx 45 m", 45.0, "Tx 148 ft"},
        {"Tx 148 ft", 45.0, "Tx 148 ft"},
        {"CCR 60 m", 60.0, "CCR 197 ft"},
        {"Tx 150 ft", roundFeet, "Tx 150 ft"},
        // Taken to a depth of the diver's own, the name states no depth the plan lacks.
        {"Tx 45 m", 60.0, "Tx 45 m"},
        {"Tx 150 ft", 60.0, "Tx 150 ft"},
        {"CCR 60 m", 45.0, "CCR 60 m"},
        {"CCR 60 m", {}, "CCR 200 ft"},
        {"CCR 197 ft", {}, "CCR 200 ft"},
        {"Reef 24 m", {}, "Reef 80 ft"},
        {"Reef 79 ft", {}, "Reef 80 ft"},
        {"Tx 50 m", {}, std::nullopt},
        {"Tx 45 m deep", {}, std::nullopt},
        {"Tx 45", {}, std::nullopt},
        {"Tx 45 ", {}, std::nullopt},
        {"Blue Spring", {}, std::nullopt},
        {"", {}, std::nullopt},
    };
    for (const auto& n : named) {
        EXPECT_EQ(PlanInput::sampleNameNow(n.name, n.depthM), n.now) << n.name;
    }
    // Opened inside the imperial scope and so in force from here on. At the end of the test the
    // scopes close in reverse order, the metric one first.
    const tests::ScopedUnits metric(UnitSystem::metric);
    // The same plan is named by its real depth, 45.72 m rounded to 46, not by the 45 m of the
    // metric sample. The name with 60 m comes back unchanged, because that depth is not a
    // sample's.
    EXPECT_EQ(PlanInput::sampleNameNow("Tx 150 ft", roundFeet), "Tx 46 m");
    EXPECT_EQ(PlanInput::sampleNameNow("Tx 148 ft", 45.0), "Tx 45 m");
    EXPECT_EQ(PlanInput::sampleNameNow("Tx 150 ft", 60.0), "Tx 150 ft");
}

// A plan's defaults restated for other units: each figure standing as a default rounds in
// the units left becomes the round figure of the new ones; a figure of the diver's stays.
TEST(PlanInput, DefaultsTakeTheRoundFiguresOfTheNewUnits) {
    // Pins the units in which sampleTech is made, so that the untouched figures in the cases below
    // start as metric defaults.
    const tests::ScopedUnits metricNow(UnitSystem::metric);
    // Metres or bar per imperial unit: multiplying a round imperial figure by these gives the
    // stored metric value, such as 3000 psi = 206.8 bar or 150 ft = 45.72 m.
    const double psi = 1 / Units::psiPerBar;
    const double feet = 1 / Units::feetPerMetre;
    // set prepares the plan, read picks the one figure under test, and both work in stored metric
    // units, whatever from says.
    struct Case {
        const char* name;
        UnitSystem from;
        std::function<void(PlanInput&)> set; ///< the figure before the switch
        std::function<double(const PlanInput&)> read;
        double expected;       ///< metric, after the switch
        bool roundTrip = true; ///< switched back, the figure is the one it was
    };
    // These helpers return lambdas that capture the index and pressure by value, so they remain
    // valid inside the table after the helper has returned. at() throws on an index outside the
    // list rather than reading past it.
    const auto fill = [](std::size_t i) {
        return [i](const PlanInput& p) { return p.cylinders.at(i).startPressureBar; };
    };
    const auto fillTo = [](std::size_t i, double bar) {
        return [i, bar](PlanInput& p) { p.cylinders.at(i).startPressureBar = bar; };
    };
    const auto reserve = [](const PlanInput& p) { return p.settings.reserveBar; };
    const auto ascent = [](const PlanInput& p) { return p.settings.ascentRate; };
    const auto descent = [](const PlanInput& p) { return p.settings.descentRate; };
    const auto oxygen = [](const PlanInput& p) { return p.settings.ccrO2CylinderBar; };
    const auto descentSwitch = [](const PlanInput& p) { return p.settings.descentSwitchDepth; };
    const auto ascentSwitch = [](const PlanInput& p) { return p.settings.ascentSwitchDepth; };
    const auto depth = [](const PlanInput& p) { return p.levels.front().depthM; };
    const auto keep = [](PlanInput&) {};
    // A figure counts as a default only if it matches the round figure of the units being left. So
    // 200 bar becomes 3000 psi, but 207 bar stays, although it is close to 206.8, and 200 bar
    // stays when leaving imperial, where the default is 3000 psi. The last case shows that a plan
    // with a cave line keeps its depth even where it equals the sample's 45 m.
    const Case cases[] = {
        {"factory fill to imperial", UnitSystem::metric, keep, fill(0), 3000 * psi},
        {"every factory fill", UnitSystem::metric, keep, fill(2), 3000 * psi},
        {"factory fill back to metric", UnitSystem::imperial, fillTo(0, 3000 * psi), fill(0), 200},
        {"a fill typed as 207 bar stays", UnitSystem::metric, fillTo(0, 207), fill(0), 207},
        // Read in metric it is the metric default: nothing tells it from one any more.
        {"a fill typed as 2901 psi stays", UnitSystem::imperial, fillTo(0, 200), fill(0), 200,
         false},
        {"a kit's 232 bar stays", UnitSystem::metric, fillTo(0, 232), fill(0), 232},
        {"reserve", UnitSystem::metric, keep, reserve, 750 * psi},
        {"reserve typed as 60 bar stays", UnitSystem::metric,
         [](PlanInput& p) { p.settings.reserveBar = 60; }, reserve, 60},
        {"ascent rate", UnitSystem::metric, keep, ascent, 30 * feet},
        {"descent rate", UnitSystem::metric, keep, descent, 60 * feet},
        {"ascent rate typed as 10 m/min stays", UnitSystem::metric,
         [](PlanInput& p) { p.settings.ascentRate = 10; }, ascent, 10},
        {"rebreather oxygen fill", UnitSystem::metric, keep, oxygen, 3000 * psi},
        // On the 10 ft lines that keep every level and stop on its metric setpoint.
        {"descent setpoint switch", UnitSystem::metric, keep, descentSwitch, 120 * feet},
        {"ascent setpoint switch", UnitSystem::metric, keep, ascentSwitch, 30 * feet},
        {"descent switch back to metric", UnitSystem::imperial,
         [](PlanInput& p) { p.settings.descentSwitchDepth = 120 * (1 / Units::feetPerMetre); },
         descentSwitch, 35},
        {"ascent switch back to metric", UnitSystem::imperial,
         [](PlanInput& p) { p.settings.ascentSwitchDepth = 30 * (1 / Units::feetPerMetre); },
         ascentSwitch, 10},
        {"a descent switch typed as 115 ft stays", UnitSystem::imperial,
         [](PlanInput& p) { p.settings.descentSwitchDepth = 115 * (1 / Units::feetPerMetre); },
         descentSwitch, 115 * feet},
        {"an ascent switch typed as 12 m stays", UnitSystem::metric,
         [](PlanInput& p) { p.settings.ascentSwitchDepth = 12; }, ascentSwitch, 12},
        {"sample depth", UnitSystem::metric, keep, depth, 150 * feet},
        {"sample depth back to metric", UnitSystem::imperial,
         [](PlanInput& p) { p.levels.front().depthM = 150 * (1 / Units::feetPerMetre); }, depth,
         45},
        {"a depth of the diver's stays", UnitSystem::metric,
         [](PlanInput& p) { p.levels.front().depthM = 47; }, depth, 47},
        {"a cave line's depth stays", UnitSystem::metric, [](PlanInput& p) { p.vizu = VizuPlan{}; },
         depth, 45},
    };
    for (const auto& c : cases) {
        // Each case starts from a new metric sample. When from is imperial, just the figure
        // written by set stands at an imperial value, so the case says nothing about the remaining
        // fields.
        PlanInput plan = PlanInput::sampleTech();
        c.set(plan);
        const UnitSystem to =
            c.from == UnitSystem::metric ? UnitSystem::imperial : UnitSystem::metric;
        // The units are passed in, so the result does not follow from the scoped ones. The call
        // returns a new plan and leaves this one as it was, which the round trip below needs for
        // comparison.
        const PlanInput after = plan.withDefaultsIn(c.from, to);
        EXPECT_NEAR(c.read(after), c.expected, 1e-9) << c.name;
        if (c.roundTrip) {
            // Switching back must restore the figure: 200 bar to 3000 psi and again 200. It cannot
            // hold for 200 bar entered under imperial units, since in metric that figure looks
            // like a default and turns into 3000 psi; that case clears roundTrip.
            EXPECT_NEAR(c.read(after.withDefaultsIn(to, c.from)), c.read(plan), 1e-9) << c.name;
        }
        EXPECT_EQ(after.id, plan.id) << c.name;
        // The name is left alone even when the sample's depth moves from 45 m to 150 ft. Restating
        // it is the work of sampleNameNow.
        EXPECT_EQ(after.name, plan.name) << c.name;
    }
    // The same units change nothing.
    const PlanInput sample = PlanInput::sampleTech();
    EXPECT_EQ(sample.withDefaultsIn(UnitSystem::metric, UnitSystem::metric), sample);
}

TEST(PlanInput, ASampleNameFollowsItsDepthAndAnyOtherNameStays) {
    // A walk took "Tx 45 m" to 60 m and kept a name that stated a depth the plan lacked.
    struct Case {
        // fromM is the depth the plan had and toM the one it has now, both in metres, while the
        // name may state feet. The result keeps the unit and spelling of the old name.
        const char* name;
        double fromM;
        double toM;
        std::optional<std::string> now;
    };
    const double feet150 = 150 / Units::feetPerMetre;
    const double feet200 = 200 / Units::feetPerMetre;
    // A name follows only if its figure is the old depth rounded in its own unit. 45 m is 147.6
    // ft, so "Tx 148 ft" matches and 60 m turns it into 197 ft. "Tx 45 m" on a plan that was at 50
    // m does not match and stays.
    const Case cases[] = {
        {"Tx 45 m", 45, 60, "Tx 60 m"},
        {"Tx 60 m", 60, 42, "Tx 42 m"},
        {"Tx 45 \u043c", 45, 60, "Tx 60 \u043c"},
        {"CCR 60 m", 60, 45, "CCR 45 m"},
        {"Reef 24 m", 24, 18, "Reef 18 m"},
        {"Tx 150 ft", feet150, feet200, "Tx 200 ft"},
        {"Tx 148 ft", 45, 60, "Tx 197 ft"},
        // A name that does not state the depth the plan had is the diver's own.
        {"Tx 45 m", 50, 60, std::nullopt},
        {"Blue Spring 45 m", 45, 60, std::nullopt},
        {"Tx 45 m deep", 45, 60, std::nullopt},
        {"Tx 45", 45, 60, std::nullopt},
        {"", 45, 60, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sampleNameAtDepth(c.name, c.fromM, c.toM), c.now) << c.name;
    }
    // A followed name read in the other units states the same depth there.
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    // Although 60 m is not the technical sample's own depth, the name is recognised because it
    // states the depth the plan has. "Tx 50 m" on the same plan does not, so it counts as typed by
    // the diver.
    EXPECT_EQ(PlanInput::sampleNameNow("Tx 60 m", 60.0), "Tx 197 ft");
    EXPECT_EQ(PlanInput::sampleNameNow("Tx 50 m", 60.0), std::nullopt);
}

TEST(PlanInput, ASampleNameNamesTheFamilyOfItsBottomGas) {
    // A walk set EAN32 as the plan's only gas and still read "Tx 16 м" as its title.
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* language;
        Gas gas;
        const char* shown;
    };
    // The word follows the gas and the unit symbol follows the language. A mix without nitrogen,
    // 10/90, still counts as trimix.
    const Case cases[] = {
        {"en", Gas::nitrox(32), "EAN 45 m"}, {"en", Gas::air, "Air 45 m"},
        {"en", Gas(0.18, 0.45), "Tx 45 m"},  {"ru", Gas::nitrox(32), "EAN 45 м"},
        {"ru", Gas::air, "Воздух 45 м"},     {"ru", Gas(0.10, 0.90), "Tx 45 м"},
    };
    for (const auto& c : cases) {
        // Declared before the sample is made and kept to the end of the loop body, because
        // shownSampleName takes its words from the current language.
        const tests::ScopedLanguage language(c.language);
        PlanInput plan = PlanInput::sampleTech();
        // Just the bottom gas is replaced. The sample's deco cylinders stay nitrox and oxygen, so
        // the expected words also show that deco gases do not decide the family.
        for (auto& cylinder : plan.cylinders) {
            if (cylinder.role == GasRole::bottom) {
                cylinder.gas = c.gas;
            }
        }
        EXPECT_EQ(shownSampleName(plan), c.shown) << c.gas.name() << " " << c.language;
        // Stored as made, so the name follows the next gas the diver sets.
        EXPECT_EQ(plan.name, "Tx 45 m");
        // A name the diver typed is his own, whatever the gas.
        plan.name = "Tx test";
        EXPECT_EQ(shownSampleName(plan), std::nullopt);
    }
    const tests::ScopedLanguage english("en");
    // One trimix bottom gas among nitrox still makes the plan a trimix dive.
    PlanInput mixed = PlanInput::sampleTech();
    mixed.cylinders.push_back(mixed.cylinders.front());
    mixed.cylinders.front().gas = Gas::nitrox(32);
    mixed.cylinders.back().gas = Gas(0.21, 0.35);
    mixed.cylinders.back().role = GasRole::bottom;
    EXPECT_EQ(shownSampleName(mixed), "Tx 45 m");
    // The rebreather and the reef samples keep their own words.
    EXPECT_EQ(shownSampleName(PlanInput::sampleCCR()), "CCR 60 m");
    EXPECT_EQ(shownSampleName(PlanInput::sampleRec()), "Reef 24 m");
}

TEST(PlanInput, ASampleNameStatesItsDepthInTheUnitsItNames) {
    // A cave line not drawn yet has no depth of its own: the name's stated depth stands in.
    struct Case {
        const char* name;
        std::optional<double> depthM;
    };
    // The figure is converted from the unit it names, with no scoped units set: 150 ft gives 45.72
    // m. Without a known first word, a plain number and a unit the result is empty, so "Tx 4x5 m"
    // must not be read as 4 or 5.
    const Case cases[] = {
        {"Tx 45 m", 45.0},   {"Tx 150 ft", 45.72}, {"CCR 60 m", 60.0},
        {"Reef 24 m", 24.0}, {"Deep wall", {}},    {"Tx 4x5 m", {}},
        {"My 45 m", {}},     {"Tx m", {}},         {"", {}},
    };
    for (const auto& c : cases) {
        const auto stated = sampleNameStatedDepthM(c.name);
        // Presence is compared first and ends the test on a mismatch, so that *c.depthM below is
        // not read from an empty optional.
        ASSERT_EQ(stated.has_value(), c.depthM.has_value()) << c.name;
        if (stated) {
            EXPECT_NEAR(*stated, *c.depthM, 1e-9) << c.name;
        }
    }
}

TEST(PlanInput, EachSampleReadIsANewPlan) {
    for (const auto& c : sampleCases()) {
        // Both plans have the same figures but are made by separate calls. Plan, cylinders and
        // levels must get new ids, otherwise two samples kept side by side would be taken for one.
        const auto a = c.make();
        const auto b = c.make();
        EXPECT_NE(a, b) << c.name;
        EXPECT_NE(a.id, b.id) << c.name;
        EXPECT_NE(a.cylinders[0].id, b.cylinders[0].id) << c.name;
        EXPECT_NE(a.levels[0].id, b.levels[0].id) << c.name;
    }
}

TEST(PlanInput, DerivedFlags) {
    struct Case {
        const char* name;
        BreathingMode mode;
        bool scr;
        bool isCCR;
        bool isSCR;
        bool bailout;
        EquipmentConfiguration configuration;
    };
    // Rebreather mode wins over semi-closed settings: with both present isCCR is true and isSCR
    // false. Either of the two brings a bailout plan, open circuit alone does not.
    const Case cases[] = {
        {"open circuit", BreathingMode::oc, false, false, false, false,
         EquipmentConfiguration::sidemount},
        {"rebreather with semi-closed settings", BreathingMode::ccr, true, true, false, true,
         EquipmentConfiguration::ccr},
        {"rebreather", BreathingMode::ccr, false, true, false, true, EquipmentConfiguration::ccr},
        {"semi-closed", BreathingMode::oc, true, false, true, true,
         EquipmentConfiguration::sidemount},
    };
    for (const auto& c : cases) {
        auto plan = PlanInput::sampleTech();
        plan.settings.mode = c.mode;
        // Set in every case, so the rebreather rows show that the mode overrides this choice,
        // while the semi-closed row shows that it still uses the open-circuit configuration.
        plan.settings.ocConfiguration = EquipmentConfiguration::sidemount;
        if (c.scr) {
            plan.settings.scr = ScrSettings{};
        }
        EXPECT_EQ(plan.isCCR(), c.isCCR) << c.name;
        EXPECT_EQ(plan.isSCR(), c.isSCR) << c.name;
        EXPECT_EQ(plan.hasBailoutPlan(), c.bailout) << c.name;
        EXPECT_EQ(plan.equipmentConfiguration(), c.configuration) << c.name;
    }
}

TEST(PlanInput, InitialiserStoresAnythingAndLeavesTheRestAbsent) {
    // The constructor does not check its input: an empty name and empty lists are stored as given.
    // Code that reads the first cylinder or level of a plan therefore has to allow for none.
    const PlanInput plan(Uuid::random(), "", DiveEnvironment(3000, WaterType::fresh), {}, {},
                         PlanSettings{}, std::nullopt, Date{12.5});
    EXPECT_TRUE(plan.cylinders.empty());
    EXPECT_TRUE(plan.levels.empty());
    EXPECT_EQ(plan.savedAt, Date{12.5});
    EXPECT_FALSE(plan.previous || plan.equipmentSnapshots || plan.siteId || plan.vizu ||
                 plan.certAck || plan.rebreather || plan.equipmentChoice || plan.androidRecord);
    // These texts are the values of equipmentChoice in a plan, so changing one would leave
    // existing plans with a choice that no longer matches.
    EXPECT_EQ(PlanInput::equipmentTypical, "typical");
    EXPECT_EQ(PlanInput::equipmentOwn, "own");
}

TEST(PlanInput, EqualityAndHashCoverEveryField) {
    const auto base = withVizu(PlanInput::sampleTech());
    const std::hash<PlanInput> hash;
    EXPECT_EQ(base, base);
    // Two plans that compare equal must hash alike, or unordered containers would hold both. The
    // copy is a separate object, so its own address must not enter the hash.
    EXPECT_EQ(hash(base), hash(PlanInput(base)));

    struct Case {
        const char* name;
        std::function<void(PlanInput&)> change;
    };
    // One change per row, so a failure names the field left out of equality or hash. Cave plan
    // edits go through mutate(), which separates the copy from base first. The switches are
    // flipped with ^= so that the rows work whatever their defaults are.
    const Case cases[] = {
        {"saved at", [](PlanInput& p) { p.savedAt.secondsSince2001 += 1; }},
        {"other record", [](PlanInput& p) { p.androidRecord = AnyJSON("record"); }},
        {"cave point", [](PlanInput& p) { p.vizu.mutate().points[3].depthM += 1; }},
        {"site", [](PlanInput& p) { p.siteId = "site-1"; }},
        {"certification keys", [](PlanInput& p) { p.certAck = std::vector<std::string>{"a"}; }},
        {"rebreather", [](PlanInput& p) { p.rebreather = Rebreather{}; }},
        {"equipment choice", [](PlanInput& p) { p.equipmentChoice = "own"; }},
        {"snapshots",
         [](PlanInput& p) { p = p.switchingEquipment(EquipmentConfiguration::sidemount); }},
        {"level", [](PlanInput& p) { p.levels[0].durationMin += 1; }},
        {"settings", [](PlanInput& p) { p.settings.reserveBar += 10; }},
        {"turn rule", [](PlanInput& p) { p.vizu.mutate().turnRule = TurnRule::quarter; }},
        {"turn share", [](PlanInput& p) { p.vizu.mutate().turnFraction = 0.3; }},
        {"stage rule", [](PlanInput& p) { p.vizu.mutate().stageRule = StageRule::half; }},
        {"twinset", [](PlanInput& p) { p.vizu.mutate().twinset = VizuTwinset::isolator; }},
        {"sidemount balance", [](PlanInput& p) { p.vizu.mutate().sidemountBalanceBar += 5; }},
        {"out-of-gas exit speed",
         [](PlanInput& p) { p.vizu.mutate().outOfGas.speedFactor = 0.85; }},
        {"out-of-gas switch", [](PlanInput& p) { p.vizu.mutate().outOfGas.enabled ^= true; }},
        {"bailout swim rate", [](PlanInput& p) { p.vizu.mutate().bailout.swimRmv = 17; }},
        {"bailout team", [](PlanInput& p) { p.vizu.mutate().bailout.team ^= true; }},
        {"training level", [](PlanInput& p) { p.vizu.mutate().level = VizuRuleLevel::intro; }},
        {"rule preset", [](PlanInput& p) { p.vizu.mutate().preset = VizuRulePreset::utd; }},
        {"rebreather limits", [](PlanInput& p) { p.vizu.mutate().ccr = VizuCcrLimits{}; }},
    };
    for (const auto& c : cases) {
        auto changed = base;
        c.change(changed);
        EXPECT_NE(changed, base) << c.name;
        // This asks more than the hash contract, which allows unequal values to collide. A field
        // missing from the hash would give equal results here and be found.
        EXPECT_NE(hash(changed), hash(base)) << c.name;
    }
    // Equal values hash alike even in separate storage.
    auto rebuilt = base;
    // Copies the cave plan into storage of its own. Equality and hash must then come from its
    // contents, because a comparison by pointer alone would call these two plans different.
    rebuilt.vizu = VizuPlan(*base.vizu);
    EXPECT_FALSE(rebuilt.vizu.sharesStorageWith(base.vizu));
    EXPECT_EQ(rebuilt, base);
    EXPECT_EQ(hash(rebuilt), hash(base));
}

TEST(PlanInput, CopiesShareTheCavePlanUntilChanged) {
    const auto plan = withVizu(PlanInput::sampleTech());
    // The address of the shared cave plan serves as its identity: as long as a copy yields the
    // same address, its 200 points have not been duplicated. Reading through * must therefore not
    // detach the storage.
    const auto* storage = &*plan.vizu;

    auto copy = plan;
    EXPECT_EQ(&*copy.vizu, storage);
    // Edits elsewhere in the plan keep sharing the cave plan.
    copy.levels[0].depthM = 40;
    copy.settings.gasSwitchMinutes = 2;
    EXPECT_EQ(&*copy.vizu, storage);
    // Two derived plans in a row, each built from the one before, still point to the first
    // storage, so chaining such calls does not copy the cave line.
    const auto variant =
        copy.withMinimumSwitchTime().switchingEquipment(EquipmentConfiguration::sidemount);
    EXPECT_EQ(&*variant.vizu, storage);

    // The first write access detaches the copy, and the pop_back reaches the new storage alone:
    // the original keeps 200 points, the copy has 199. A pointer or reference into copy.vizu taken
    // earlier would no longer refer to its data.
    copy.vizu.mutate().points.pop_back();
    EXPECT_NE(&*copy.vizu, storage);
    EXPECT_EQ(plan.vizu->points.size(), 200u);
    EXPECT_EQ(copy.vizu->points.size(), 199u);
}

TEST(PlanInput, MinimumSwitchTime) {
    // Switch times are raised to at least 1 min: 0.5 becomes 1 and 2 stays 2. Negative values and
    // NaN give 1 as well. NaN needs care, because comparisons with it are false and a minimum
    // taken in the wrong order would let it through.
    const std::pair<double, double> cases[] = {
        {0, 1}, {0.5, 1}, {1, 1}, {2, 2}, {-3, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& [stored, used] : cases) {
        auto plan = PlanInput::sampleRec();
        plan.settings.gasSwitchMinutes = stored;
        EXPECT_EQ(switchMinutes(plan.settings), used) << stored;
        EXPECT_EQ(plan.withMinimumSwitchTime().settings.gasSwitchMinutes, used) << stored;
        // NaN is unequal to itself, so the check that the stored value is unchanged would fail for
        // it without a fault in the plan.
        if (!std::isnan(stored)) {
            EXPECT_EQ(plan.settings.gasSwitchMinutes, stored); // reading changes nothing
        }
    }
}

TEST(PlanInput, PlanningInputUsesTheImperialStopGrid) {
    const auto plan = PlanInput::sampleTech();
    EXPECT_EQ(Units::planningInput(plan, UnitSystem::metric), plan);
    const auto imperial = Units::planningInput(plan, UnitSystem::imperial);
    // One stop step is 10 ft, 3.048 m exactly, for both the increment and the last stop. Metric
    // planning returns an equal plan.
    EXPECT_EQ(imperial.settings.stopIncrement, 3.048);
    EXPECT_EQ(imperial.settings.lastStopDepth, 3.048);
    EXPECT_EQ(imperial.settings, Units::planningSettings(plan.settings, UnitSystem::imperial));
    // With the original settings put back, equality shows that the conversion touched nothing
    // outside them, neither levels nor cylinders nor the id.
    auto rest = imperial;
    rest.settings = plan.settings;
    EXPECT_EQ(rest, plan);
    {
        tests::ScopedUnits units(UnitSystem::imperial);
        // Without a units argument the call follows the units in force, here the scoped imperial
        // ones. An explicit argument takes precedence, as the next line shows.
        EXPECT_EQ(Units::planningInput(plan), imperial);
        EXPECT_EQ(Units::planningInput(plan, UnitSystem::metric), plan);
    }
}

} // namespace ostrakel_tests::plan_input_test_cpp
