// VPM-B parameters: defaults, the conservatism level and the strict JSON form.
#include "ostrakel/physics/vpmb_params.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <string>

namespace ostrakel_tests::vpmb_params_test_cpp {

using namespace ostrakel;

namespace {

// Pins down the VPM-B parameter record: its default constants, how the level scales the two
// critical radii, and a JSON form that refuses missing or wrongly typed members. The tests build
// their own records and share only this name list and the constants check. The list drives both
// the round trip and the loop that removes one member at a time, so it has to match the stored
// form exactly.
const char* const memberNames[] = {"critRadiusN2",     "critRadiusHe", "critVolumeLambda",
                                   "gradientOfImperm", "gamma",        "gammaC",
                                   "regenerationTime", "otherGases",   "conservatism"};

// Leaves conservatism out because callers pass records of different levels.
void expectDefaultConstants(const VPMBParams& p) {
    EXPECT_EQ(p.critRadiusN2, 0.55);
    EXPECT_EQ(p.critRadiusHe, 0.45);
    EXPECT_EQ(p.critVolumeLambda, 199.58);
    EXPECT_EQ(p.gradientOfImperm, 8.30865);
    EXPECT_EQ(p.gamma, 0.179);
    EXPECT_EQ(p.gammaC, 2.57);
    EXPECT_EQ(p.regenerationTime, 20160.0);
    EXPECT_EQ(p.otherGases, 0.1359888);
}

} // namespace

TEST(VPMBParams, DefaultsAndLevels) {
    const VPMBParams defaults;
    expectDefaultConstants(defaults);
    EXPECT_EQ(defaults.conservatism, 2);
    // The default level 2 scales by 1.12: 0.55 * 1.12 = 0.616. The tolerance absorbs binary
    // rounding of the product.
    EXPECT_NEAR(defaults.scaledRadiusN2(), 0.616, 1e-15);
    EXPECT_NEAR(defaults.scaledRadiusHe(), 0.504, 1e-15);

    struct Case {
        std::int64_t level;
        std::int64_t stored;
        double factor;
    };
    // The constructor clamps to 0 through 4 before storing, so -3 becomes 0 and 9 becomes 4 with
    // factor 1.35.
    const Case cases[] = {{-3, 0, 1.0}, {0, 0, 1.0},  {1, 1, 1.05},
                          {3, 3, 1.22}, {4, 4, 1.35}, {9, 4, 1.35}};
    for (const auto& c : cases) {
        const VPMBParams params(c.level);
        // The level must leave the raw constants unscaled; the factor enters only through the
        // scaled radii.
        expectDefaultConstants(params);
        EXPECT_EQ(params.conservatism, c.stored) << c.level;
        EXPECT_EQ(params.scaledRadiusN2(), 0.55 * c.factor) << c.level;
        EXPECT_EQ(params.scaledRadiusHe(), 0.45 * c.factor) << c.level;
    }
    // A stored level out of range is clamped where it is used.
    VPMBParams stored;
    // Assigning the field bypasses the constructor's clamp.
    stored.conservatism = -7;
    EXPECT_EQ(stored.clampedLevel(), 0u);
    // Narrowing to 32 bits before clamping would typically turn this value into -1 and give 0
    // instead of 4.
    stored.conservatism = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(stored.clampedLevel(), 4u);
}

TEST(VPMBParams, JsonRoundTrip) {
    VPMBParams params(3);
    // Values away from the defaults expose a reader that silently falls back to them.
    params.critRadiusN2 = 0.6;
    params.otherGases = 0.14;
    const auto json = toJson(params);
    // The count together with the name loop rules out extra members.
    EXPECT_EQ(json.size(), 9u);
    for (const char* member : memberNames) {
        EXPECT_TRUE(json.contains(member)) << member;
    }
    EXPECT_TRUE(json["conservatism"].is_number_integer());
    EXPECT_EQ(vpmbParamsFromJson(nlohmann::json::parse(json.dump())), params);
    EXPECT_EQ(vpmbParamsFromJson(toJson(VPMBParams())), VPMBParams());
    // A level out of range is kept as stored.
    auto wide = toJson(VPMBParams());
    // Reading keeps 12, whereas constructing with 12 would store 4.
    wide["conservatism"] = 12;
    EXPECT_EQ(vpmbParamsFromJson(wide).conservatism, 12);
    // A whole number written as a float is accepted; 2.5 is refused below.
    wide["conservatism"] = 1.0;
    EXPECT_EQ(vpmbParamsFromJson(wide).conservatism, 1);
}

TEST(VPMBParams, StrictReading) {
    for (const char* member : memberNames) {
        auto json = toJson(VPMBParams());
        json.erase(member);
        try {
            vpmbParamsFromJson(json);
            ADD_FAILURE() << "read without " << member;
        } catch (const DecodingError& e) {
            // The message must name the missing member, so a general decoding error is not enough.
            EXPECT_NE(std::string(e.what()).find(member), std::string::npos) << e.what();
        }
    }
    struct Case {
        const char* name;
        const char* member;
        nlohmann::json value;
    };
    const Case cases[] = {
        {"fractional level", "conservatism", 2.5},
        {"level as text", "conservatism", "2"},
        {"radius as text", "critRadiusN2", "0.55"},
        {"null constant", "gamma", nullptr},
        {"list constant", "gammaC", nlohmann::json::array({2.57})},
    };
    for (const auto& c : cases) {
        auto json = toJson(VPMBParams());
        // Only one member of a valid object is replaced, so the refusal comes from that value.
        json[c.member] = c.value;
        EXPECT_THROW(vpmbParamsFromJson(json), DecodingError) << c.name;
    }
    EXPECT_THROW(vpmbParamsFromJson(nlohmann::json::array()), DecodingError);

    VPMBParams broken;
    // JSON has no NaN, and the library would dump it as null, which the reader refuses.
    broken.gamma = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(toJson(broken), EncodingError);
}

TEST(VPMBParams, EqualityAndHash) {
    const VPMBParams a;
    VPMBParams b;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<VPMBParams>{}(a), std::hash<VPMBParams>{}(b));
    b.conservatism = 3;
    EXPECT_NE(a, b);
    // Unequal records may share a hash in general; this expectation concerns just this pair.
    EXPECT_NE(std::hash<VPMBParams>{}(a), std::hash<VPMBParams>{}(b));
    // Resetting b leaves regenerationTime as the sole difference.
    b = a;
    b.regenerationTime = 20000;
    EXPECT_NE(a, b);
}

} // namespace ostrakel_tests::vpmb_params_test_cpp
