// Tissue state records: equality, hashing and the strict JSON form.
#include "ostrakel/deco/tissue_state.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>

using namespace ostrakel;

namespace {

TissueState sampleState() {
    TissueState state;
    const std::vector<double> sixteen(16, 0.7509);
    state.pN2 = sixteen;
    state.pHe = std::vector<double>(16, 0.0);
    state.pHe[3] = 0.25;
    state.maxCrushN2 = std::vector<double>(16, 1.5);
    state.maxCrushHe = std::vector<double>(16, 0.0);
    state.onsetTension = sixteen;
    state.maxAmbient = 5.1;
    state.regenRadiusN2 = std::vector<double>(16, 0.55);
    state.regenRadiusHe = std::vector<double>(16, 0.45);
    state.initialGradN2 = std::vector<double>(16, 0.1);
    state.initialGradHe = std::vector<double>(16, 0.2);
    state.allowedGradN2 = std::vector<double>(16, 0.3);
    state.allowedGradHe = std::vector<double>(16, 0.4);
    state.firstCeilingPressure = 1.9;
    state.maxBottomCeilingPressure = 2.1;
    state.clockMin = 42.5;
    return state;
}

const char* const memberNames[] = {"pN2",
                                   "pHe",
                                   "maxCrushN2",
                                   "maxCrushHe",
                                   "onsetTension",
                                   "maxAmbient",
                                   "regenRadiusN2",
                                   "regenRadiusHe",
                                   "initialGradN2",
                                   "initialGradHe",
                                   "allowedGradN2",
                                   "allowedGradHe",
                                   "firstCeilingPressure",
                                   "maxBottomCeilingPressure",
                                   "clockMin"};

} // namespace

TEST(TissueState, JsonRoundTripKeepsEveryField) {
    const auto state = sampleState();
    const auto json = toJson(state);
    EXPECT_EQ(json.size(), 15u);
    for (const char* member : memberNames) {
        EXPECT_TRUE(json.contains(member)) << member;
    }
    EXPECT_EQ(tissueStateFromJson(nlohmann::json::parse(json.dump())), state);
}

TEST(TissueState, EveryMemberIsRequired) {
    for (const char* member : memberNames) {
        auto json = toJson(sampleState());
        json.erase(member);
        try {
            tissueStateFromJson(json);
            ADD_FAILURE() << "read without " << member;
        } catch (const DecodingError& e) {
            EXPECT_NE(std::string(e.what()).find(member), std::string::npos) << e.what();
        }
    }
}

TEST(TissueState, MistypedMembersAreRefused) {
    struct Case {
        const char* name;
        const char* member;
        nlohmann::json value;
    };
    const Case cases[] = {
        {"list as number", "pN2", 0.75},
        {"text in list", "pHe", nlohmann::json::array({0.1, "0.2"})},
        {"null list", "onsetTension", nullptr},
        {"number as text", "clockMin", "12"},
        {"null number", "maxAmbient", nullptr},
    };
    for (const auto& c : cases) {
        auto json = toJson(sampleState());
        json[c.member] = c.value;
        EXPECT_THROW(tissueStateFromJson(json), DecodingError) << c.name;
    }
    EXPECT_THROW(tissueStateFromJson(nlohmann::json::array()), DecodingError);
}

TEST(TissueState, ListLengthsAreNotCheckedOnReading) {
    auto json = toJson(sampleState());
    json["pHe"] = nlohmann::json::array({0.1, 0.2});
    EXPECT_EQ(tissueStateFromJson(json).pHe.size(), 2u);
}

TEST(TissueState, NonFiniteValuesAreNotWritten) {
    auto state = sampleState();
    state.pN2[15] = std::numeric_limits<double>::quiet_NaN();
    try {
        toJson(state);
        ADD_FAILURE() << "NaN written";
    } catch (const EncodingError& e) {
        EXPECT_NE(std::string(e.what()).find("pN2[15]"), std::string::npos) << e.what();
    }
    state = sampleState();
    state.clockMin = std::numeric_limits<double>::infinity();
    EXPECT_THROW(toJson(state), EncodingError);
}

TEST(TissueState, EqualityAndHashCoverEveryField) {
    const auto state = sampleState();
    auto other = state;
    EXPECT_EQ(std::hash<TissueState>{}(state), std::hash<TissueState>{}(other));
    other.clockMin += 1;
    EXPECT_NE(state, other);
    EXPECT_NE(std::hash<TissueState>{}(state), std::hash<TissueState>{}(other));
    other = state;
    other.allowedGradHe[15] = 0.41;
    EXPECT_NE(state, other);
    other = state;
    other.pN2[0] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(other, other);
}
