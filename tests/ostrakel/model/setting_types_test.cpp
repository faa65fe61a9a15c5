// The setting enumerations, stop padding and manual setpoints.
#include "ostrakel/model/equipment_configuration.hpp"
#include "ostrakel/model/gas_selection_mode.hpp"
#include "ostrakel/model/manual_setpoint.hpp"
#include "ostrakel/model/stop_padding.hpp"
#include "ostrakel/model/suit_type.hpp"
#include "ostrakel/physics/breathing_mode.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace ostrakel_tests::setting_types_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Raw texts match by exact case, and an unknown text gives an empty optional instead of an
// exception or a default.
TEST(SettingEnums, RawTextsExactAndInOrder) {
    EXPECT_EQ(breathingModeFromString("ccr"), BreathingMode::ccr);
    EXPECT_EQ(breathingModeFromString("CCR"), std::nullopt);
    // A semi-closed loop is not a breathing mode of its own, so this text is refused here.
    EXPECT_EQ(breathingModeFromString("scr"), std::nullopt);
    EXPECT_EQ(suitTypeFromString("dry"), SuitType::dry);
    EXPECT_EQ(suitTypeFromString("Dry"), std::nullopt);
    EXPECT_EQ(gasSelectionModeFromString("agency"), GasSelectionMode::agency);
    EXPECT_EQ(gasSelectionModeFromString("mixes"), std::nullopt);
    EXPECT_EQ(equipmentConfigurationFromString("sidemount"), EquipmentConfiguration::sidemount);
    EXPECT_EQ(equipmentConfigurationFromString(""), std::nullopt);

    // Pins the order of the cases as well as their number; inserting or reordering one fails here.
    EXPECT_EQ(allCases<BreathingMode>(), (std::array{BreathingMode::oc, BreathingMode::ccr}));
    EXPECT_EQ(allCases<SuitType>(), (std::array{SuitType::wet, SuitType::dry}));
    EXPECT_EQ(allCases<GasSelectionMode>(),
              (std::array{GasSelectionMode::density, GasSelectionMode::agency}));
    EXPECT_EQ(allCases<EquipmentConfiguration>(),
              (std::array{EquipmentConfiguration::backmount, EquipmentConfiguration::sidemount,
                          EquipmentConfiguration::ccr}));
    // Feeds each case's text back through the parser, so the two directions cannot drift apart.
    for (auto c : allCases<EquipmentConfiguration>()) {
        EXPECT_EQ(equipmentConfigurationFromString(toString(c)), c);
    }
    EXPECT_EQ(toString(BreathingMode::oc), "oc");
    EXPECT_EQ(toString(SuitType::wet), "wet");
    EXPECT_EQ(toString(GasSelectionMode::density), "density");
    EXPECT_EQ(toString(EquipmentConfiguration::ccr), "ccr");
}

// Neither member has a default. A missing one, a null, a number given as text and a bare array are
// all refused, in contrast to ManualSetpoint below.
TEST(StopPadding, JsonFormIsStrict) {
    EXPECT_EQ(toJson(StopPadding(9, 2)), json::parse(R"({"depthM": 9, "minutes": 2})"));
    EXPECT_EQ(stopPaddingFromJson(json::parse(R"({"depthM": 9, "minutes": 2})")),
              StopPadding(9, 2));
    for (const char* text :
         {R"({"depthM": 9})", R"({"minutes": 2})", R"({"depthM": 9, "minutes": null})",
          R"({"depthM": "9", "minutes": 2})", R"([9, 2])"}) {
        EXPECT_THROW(stopPaddingFromJson(json::parse(text)), DecodingError) << text;
    }
    // Not-a-number has no JSON form, so writing fails instead of producing a value that this
    // strict reader would reject.
    EXPECT_THROW(toJson(StopPadding(std::numeric_limits<double>::quiet_NaN(), 2)), EncodingError);
    // Swapping the fields must change the hash. A plain sum or exclusive-or of the two field
    // hashes would give the same result for 9, 2 and 2, 9.
    EXPECT_NE(std::hash<StopPadding>{}(StopPadding(9, 2)),
              std::hash<StopPadding>{}(StopPadding(2, 9)));
}

// A missing or null member falls back to its default, 1.5 or 21, independently of the other. So
// {"depthM": 6, "setpoint": null} reads as 1.5 at 6, and unknown members are ignored.
TEST(ManualSetpoint, DefaultsAndTolerantJson) {
    const ManualSetpoint defaults;
    EXPECT_EQ(defaults.setpoint, 1.5);
    EXPECT_EQ(defaults.depthM, 21);
    struct Case {
        const char* text;
        ManualSetpoint expected;
    } cases[] = {
        {"{}", {1.5, 21}},
        {R"({"setpoint": 1.3})", {1.3, 21}},
        {R"({"depthM": 6, "setpoint": null})", {1.5, 6}},
        {R"({"setpoint": 1.6, "depthM": 9, "note": "x"})", {1.6, 9}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manualSetpointFromJson(json::parse(c.text)), c.expected) << c.text;
    }
    // Tolerance ends at the wrong kind: a text or a boolean is not converted to a number, and the
    // outer value must be an object.
    for (const char* text : {R"({"setpoint": "1.3"})", R"({"depthM": true})", "[]"}) {
        EXPECT_THROW(manualSetpointFromJson(json::parse(text)), DecodingError) << text;
    }
    // The writer emits both members even though the reader could do without them.
    EXPECT_EQ(toJson(ManualSetpoint{1.4, 12}), json::parse(R"({"setpoint": 1.4, "depthM": 12})"));
    EXPECT_THROW(toJson(ManualSetpoint{std::numeric_limits<double>::infinity(), 12}),
                 EncodingError);
}

} // namespace

} // namespace ostrakel_tests::setting_types_test_cpp
