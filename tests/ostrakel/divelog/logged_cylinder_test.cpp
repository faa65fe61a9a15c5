// A logged cylinder: its stored form, its figures, its check and its making from a plan.
#include "ostrakel/divelog/logged_cylinder.hpp"

#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace ostrakel_tests::logged_cylinder_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Reads one record the way the log does. The last argument carries no data; its type tells
// `fromJson` what to build.
LoggedCylinder read(std::string_view text) {
    return fromJson(json::parse(text), std::type_identity<LoggedCylinder>{});
}

// An air cylinder for the bottom, where just the volume, the twin flag and the pressures matter.
// Either pressure may be missing.
LoggedCylinder withPressures(double volumeL, bool twin, std::optional<double> start,
                             std::optional<double> end) {
    return LoggedCylinder("Air", volumeL, twin, CylinderUse::bottom, start, end, std::nullopt);
}

// A plan cylinder without a body and filled to 232 bar, the pressure expected as the start in the
// log.
Cylinder planCylinder(Gas gas, GasRole role, double volumeL, bool enabled = true) {
    return Cylinder(Uuid::random(), gas, role, volumeL, 232, enabled);
}

} // namespace

// Reading forgives what can be replaced by a default and refuses what would lose data, so the two
// groups of inputs below belong together.
TEST(LoggedCylinder, ReadsTolerantlyWithDefaults) {
    const auto a = read("{}");
    // A key that is null is treated like one that is not there, including the id.
    const auto b = read(R"({"id": null, "gas": null, "volumeL": null, "use": null})");
    for (const auto& c : {a, b}) {
        EXPECT_EQ(c.gas, "Air");
        EXPECT_EQ(c.volumeL, 12.0);
        EXPECT_FALSE(c.twin);
        EXPECT_EQ(c.use, CylinderUse::bottom);
        EXPECT_FALSE(c.startBar);
        EXPECT_FALSE(c.endBar);
        EXPECT_FALSE(c.body);
    }
    EXPECT_NE(a.id, b.id) << "each record without an id gets a new one";

    // An unknown use, or one that is not even text, falls back to bottom, so a record with a use
    // this program does not know can still be read.
    EXPECT_EQ(read(R"({"use": "stage"})").use, CylinderUse::bottom);
    EXPECT_EQ(read(R"({"use": 3})").use, CylinderUse::bottom);
    EXPECT_EQ(read(R"({"use": "oxygen"})").use, CylinderUse::oxygen);
    // A body of the wrong kind is dropped and the rest of the record is kept.
    EXPECT_FALSE(read(R"({"body": "steel"})").body);
    EXPECT_EQ(read(R"({"body": {"modelId": "x"}})").body->modelId, "x");

    // Each text is well-formed JSON with a value of the wrong type or an id that cannot be parsed.
    // These are not replaced by defaults: a volume of "12" read as the default 12 would hide the
    // damage.
    const char* failing[] = {
        R"({"volumeL": "12"})", R"({"id": "not-an-id"})", R"({"id": 5})",        R"({"gas": 21})",
        R"({"twin": "yes"})",   R"({"startBar": "200"})", R"({"endBar": [50]})", R"([])",
    };
    for (const char* text : failing) {
        EXPECT_THROW(read(text), DecodingError) << text;
    }
}

// Files are compared and exchanged as text, so the order of the keys is part of the format, and
// reading back must restore an equal record.
TEST(LoggedCylinder, WritesItsKeysInOrderAndReadsBack) {
    // Given in lower case on purpose: the written id comes out in upper case, and reading it must
    // still give the same id.
    const auto id = *Uuid::parse("0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f0");
    LoggedCylinder c("EAN32", 11.1, true, CylinderUse::deco, 210, 60, CylinderBody{});
    c.id = id;
    const auto written = toJson(c);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) {
        keys.push_back(key);
    }
    // A plain JSON object of this library sorts its keys, which would put "body" first. This order
    // holds only if `toJson` returns the kind that keeps the order of insertion.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "gas", "volumeL", "twin", "use", "startBar",
                                              "endBar", "body"}));
    EXPECT_EQ(written.at("id"), "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0");
    EXPECT_EQ(written.at("use"), "deco");
    EXPECT_EQ(read(written.dump()), c);
    // Equal records must have equal hashes, or a hash set would not find a record that has been
    // saved and read again.
    EXPECT_EQ(std::hash<LoggedCylinder>{}(read(written.dump())), std::hash<LoggedCylinder>{}(c));

    LoggedCylinder bare = withPressures(12, false, std::nullopt, std::nullopt);
    // The five are id, gas, volume, twin and use. Leaving a key out, rather than writing null, is
    // how an absent value is stored.
    EXPECT_EQ(toJson(bare).size(), 5u) << "absent pressures and body are left out";

    bare.endBar = std::numeric_limits<double>::infinity();
    // JSON has no way to write infinity. The library would quietly put null, and the value would
    // be gone on reading, so writing fails instead.
    EXPECT_THROW(toJson(bare), EncodingError);
}

// The used litres are the pressure drop times the volume of the set: 2 * 12 * (200 - 50) = 3600
// for a twin. No value means unknown, which is kept apart from 0 for a cylinder that was not
// breathed.
TEST(LoggedCylinder, UsedGas) {
    struct Case {
        const char* name;
        LoggedCylinder cylinder;
        std::optional<double> usedL;
    } cases[] = {
        {"twin 12 L from 200 to 50", withPressures(12, true, 200, 50), 3600},
        {"single", withPressures(12, false, 200, 50), 1800},
        {"nothing used", withPressures(12, false, 200, 200), 0},
        {"end above start", withPressures(12, true, 200, 210), std::nullopt},
        {"negative end", withPressures(12, false, 200, -1), std::nullopt},
        {"no end", withPressures(12, false, 200, std::nullopt), std::nullopt},
        {"no start", withPressures(12, false, std::nullopt, 50), std::nullopt},
        {"start not finite", withPressures(12, false, std::numeric_limits<double>::infinity(), 50),
         std::nullopt},
        {"end not a number", withPressures(12, false, 200, std::nan("")), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cylinder.usedL(), c.usedL) << c.name;
        // Both figures rest on the same check of the pressures, so one must be there exactly when
        // the other is.
        EXPECT_EQ(c.cylinder.usedBar().has_value(), c.usedL.has_value()) << c.name;
    }
    // The volume of the set does not depend on the pressures, so an empty cylinder has one too.
    EXPECT_EQ(withPressures(12, true, 0, 0).totalVolumeL(), 24);
}

// A volume must be above 0 and at most 50 L, a pressure from 0 to 400 bar with both ends allowed.
// Each number is checked by itself: a start below the end is valid, though `usedL` then gives
// nothing.
TEST(LoggedCylinder, Validity) {
    struct Case {
        const char* name;
        LoggedCylinder cylinder;
        bool valid;
    } cases[] = {
        {"usual", withPressures(12, false, 200, 50), true},
        {"volume 50", withPressures(50, false, 0, 400), true},
        {"start below end is still valid", withPressures(12, false, 50, 200), true},
        {"volume 0", withPressures(0, false, 200, 50), false},
        {"volume 50.5", withPressures(50.5, false, 200, 50), false},
        {"volume not a number", withPressures(std::nan(""), false, 200, 50), false},
        {"start 400.5", withPressures(12, false, 400.5, 50), false},
        {"end below 0", withPressures(12, false, 200, -0.1), false},
        {"end infinite", withPressures(12, false, 200, std::numeric_limits<double>::infinity()),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cylinder.isValid(), c.valid) << c.name;
    }
    auto named = withPressures(12, false, 200, 50);
    // The longest name allowed has 40 characters; one more makes the cylinder invalid.
    named.gas = std::string(40, 'x');
    EXPECT_TRUE(named.isValid());
    named.gas = std::string(41, 'x');
    EXPECT_FALSE(named.isValid());
    named.gas.clear();
    // Forty letters that take 80 bytes. A limit counted in bytes would refuse the name, so the
    // length has to be taken in characters.
    for (int i = 0; i < 40; ++i) {
        named.gas += "é"; // two bytes, one character
    }
    EXPECT_TRUE(named.isValid());
}

// The use in the log depends on the mode of the plan as well as on the role of the cylinder, so
// the same set is taken through open circuit and then a rebreather.
TEST(LoggedCylinder, FromAPlan) {
    // The id of a real twin from the catalogue is needed, since the body marks a cylinder as a
    // twin. Taking the first one keeps the test free of a fixed name.
    const auto& twins = Cylinders::catalog().twins;
    ASSERT_FALSE(twins.empty());
    CylinderBody twinBody;
    twinBody.modelId = twins.front().id;

    auto p = PlanInput::sampleTech();
    // Set here rather than taken from the sample plan, because the uses checked below depend on
    // it.
    p.settings.mode = BreathingMode::oc;
    p.cylinders = {planCylinder(Gas(0.21, 0.35), GasRole::bottom, 24),
                   planCylinder(Gas::air, GasRole::bottom, 12, false),
                   planCylinder(Gas::oxygen, GasRole::deco, 7),
                   planCylinder(Gas(0.5, 0), GasRole::deco, 11.1)};
    p.cylinders[0].body = twinBody;
    const auto oc = LoggedCylinder::from(p);
    ASSERT_EQ(oc.size(), 3u) << "the disabled cylinder is left out";
    EXPECT_EQ(oc[0].gas, Gas(0.21, 0.35).name());
    EXPECT_TRUE(oc[0].twin);
    // The plan's 24 L are the volume of both cylinders. The log stores one half and the twin flag,
    // and `totalVolumeL` gives the 24 L back.
    EXPECT_EQ(oc[0].volumeL, 12);
    EXPECT_EQ(oc[0].totalVolumeL(), 24);
    EXPECT_EQ(oc[0].startBar, 232);
    EXPECT_FALSE(oc[0].endBar);
    EXPECT_EQ(oc[0].body, twinBody);
    EXPECT_EQ(oc[1].use, CylinderUse::deco) << "open circuit breathes oxygen as a deco gas";
    EXPECT_EQ(oc[2].use, CylinderUse::deco);
    EXPECT_NE(oc[0].id, oc[1].id);

    // Starts from a copy, with the roles changed to those of a rebreather. The disabled air
    // cylinder is still in the list and still has to be left out.
    auto ccr = p;
    ccr.settings.mode = BreathingMode::ccr;
    ccr.cylinders[0].role = GasRole::diluent;
    ccr.cylinders[0].body.reset();
    ccr.cylinders[3].role = GasRole::bailout;
    const auto loop = LoggedCylinder::from(ccr);
    ASSERT_EQ(loop.size(), 3u);
    EXPECT_EQ(loop[0].use, CylinderUse::diluent);
    EXPECT_FALSE(loop[0].twin);
    // Without the body nothing says that 24 L is a pair, so the volume is not halved.
    EXPECT_EQ(loop[0].volumeL, 24);
    // This cylinder still has the deco role in the plan. On a rebreather its oxygen is logged as
    // the supply of the loop, unlike on open circuit above.
    EXPECT_EQ(loop[1].use, CylinderUse::oxygen);
    EXPECT_EQ(loop[2].use, CylinderUse::bailout);

    // Without an oxygen cylinder the usual 3 L at 200 bar goes first.
    ccr.cylinders.erase(ccr.cylinders.begin() + 2);
    // The plan's own size for the oxygen cylinder is set to 2 L to show that it is not used: the
    // cylinder added below has 3 L.
    ccr.settings.ccrO2CylinderL = 2;
    const auto added = LoggedCylinder::from(ccr);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].use, CylinderUse::oxygen);
    EXPECT_EQ(added[0].gas, Gas::oxygen.name());
    EXPECT_EQ(added[0].volumeL, 3);
    // The added cylinder has its own fill of 200 bar, not the 232 bar of the plan's cylinders.
    EXPECT_EQ(added[0].startBar, 200);
    EXPECT_FALSE(added[0].twin || added[0].endBar || added[0].body);
}

} // namespace ostrakel_tests::logged_cylinder_test_cpp
