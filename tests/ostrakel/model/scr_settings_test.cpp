// Semi-closed rebreather settings: defaults, validity and JSON.
#include "ostrakel/model/scr_settings.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>

namespace ostrakel_tests::scr_settings_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Pins the values that absent JSON members fall back to, so changing a default also changes how
// partly filled stored settings are read.
TEST(ScrSettings, Defaults) {
    const ScrSettings s;
    EXPECT_EQ(s.type, ScrType::passive);
    EXPECT_EQ(s.ratio, 0.1);
    EXPECT_EQ(s.flowLpm, 10.0);
    EXPECT_EQ(s.vo2Lpm, 1.3);
    EXPECT_TRUE(s.isValid());
    EXPECT_EQ(allCases<ScrType>(), (std::array{ScrType::passive, ScrType::active}));
    EXPECT_EQ(scrTypeFromString("active"), ScrType::active);
    // An unknown name gives an empty optional here; the JSON reader turns the same name into a
    // DecodingError.
    EXPECT_EQ(scrTypeFromString("closed"), std::nullopt);
}

// The first two rows sit on the limits, which are inclusive: ratio 0.03 to 0.5, flow 1 to 40, vo2
// 0.25 to 4. The other rows push one number outside, such as ratio 0.51, or make it non-finite.
TEST(ScrSettings, Validity) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double ratio;
        double flow;
        double vo2;
        bool valid;
    } cases[] = {
        {0.03, 40, 4, true},    {0.5, 1, 0.25, true},   {0.02, 10, 1.3, false},
        {0.51, 10, 1.3, false}, {0.1, 41, 1.3, false},  {0.1, 0.9, 1.3, false},
        {0.1, 10, 4.01, false}, {0.1, 10, 0.2, false},  {nan, 10, 1.3, false},
        {0.1, inf, 1.3, false}, {0.1, 10, -inf, false},
    };
    for (const auto& c : cases) {
        // All three numbers are checked for both types, so a flow of 41 is invalid even for the
        // passive type.
        for (ScrType type : allCases<ScrType>()) {
            const ScrSettings s{.type = type, .ratio = c.ratio, .flowLpm = c.flow, .vo2Lpm = c.vo2};
            EXPECT_EQ(s.isValid(), c.valid) << c.ratio << " " << c.flow << " " << c.vo2;
        }
    }
}

TEST(ScrSettings, JsonForm) {
    const ScrSettings s{.type = ScrType::active, .ratio = 0.2, .flowLpm = 12, .vo2Lpm = 1.1};
    // The JSON library compares integers and floating-point numbers by value, so the literal 12
    // equals a stored 12.0.
    EXPECT_EQ(toJson(s),
              json::parse(R"({"type": "active", "ratio": 0.2, "flowLpm": 12, "vo2Lpm": 1.1})"));
    EXPECT_EQ(toJson(ScrSettings{}).size(), 4u);
    EXPECT_EQ(scrSettingsFromJson(toJson(s)), s);
    EXPECT_EQ(scrSettingsFromJson(json::parse(R"({"type": "active"})")),
              (ScrSettings{.type = ScrType::active}));
    // Null counts as absent and leaves the passive default, and the unknown member x is ignored.
    EXPECT_EQ(scrSettingsFromJson(json::parse(R"({"type": null, "ratio": 0.3, "x": 1})")),
              (ScrSettings{.ratio = 0.3}));
    for (const char* text : {R"({"type": "closed"})", R"({"type": "Active"})",
                             R"({"ratio": "0.1"})", R"({"vo2Lpm": false})", "[]"}) {
        EXPECT_THROW(scrSettingsFromJson(json::parse(text)), DecodingError) << text;
    }
    // JSON has no infinity, so the writer must refuse it instead of storing something unreadable.
    EXPECT_THROW(toJson(ScrSettings{.flowLpm = std::numeric_limits<double>::infinity()}),
                 EncodingError);
    const std::hash<ScrSettings> hash;
    EXPECT_EQ(hash(s), hash(scrSettingsFromJson(toJson(s))));
    EXPECT_NE(hash(s), hash(ScrSettings{}));
}

} // namespace

} // namespace ostrakel_tests::scr_settings_test_cpp
