// Dive levels and previous dives: equality and their strict JSON forms.
#include "ostrakel/model/dive_level.hpp"
#include "ostrakel/model/previous_dive.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace ostrakel_tests::dive_level_test_cpp {

using namespace ostrakel;

namespace {

// Checks that dive levels and previous dives survive a trip through JSON text, that incomplete or
// mistyped input raises DecodingError, and that non-finite numbers raise EncodingError on writing.
// The level tests share this fixed identifier because identity takes part in equality: with random
// ones, levels built separately from the same figures would differ. The previous dives are built
// on a helper that returns the same tissue state at each call, so two of them can compare equal.
const Uuid levelId = *Uuid::parse("6A1F3C2E-9B8D-4E7F-A1B2-C3D4E5F60718");

// Nitrogen gets 0.9 and helium 0.1, so a round trip that swapped the two pressures would be
// noticed.
TissueState tissues() {
    TissueState state;
    state.pN2.fill(0.9);
    state.pHe.fill(0.1);
    // These copy pHe, so they have to come after it is filled.
    state.maxCrushN2 = state.maxCrushHe = state.onsetTension = state.pHe;
    state.regenRadiusN2.fill(0.5);
    state.regenRadiusHe.fill(0.5);
    state.initialGradN2 = state.initialGradHe = state.allowedGradN2 = state.allowedGradHe =
        state.pHe;
    state.clockMin = 55;
    return state;
}

} // namespace

TEST(DiveLevel, JsonWithoutOptionalsRoundTripsWithoutThem) {
    const auto level = diveLevelFromJson(nlohmann::json::parse(
        R"({"id":"6a1f3c2e-9b8d-4e7f-a1b2-c3d4e5f60718","depthM":45,"durationMin":25,
            "cylinderIndex":0})"));
    // The identifier is read in lower case and equals the one parsed from capitals; below it is
    // written in capitals.
    EXPECT_EQ(level, DiveLevel(levelId, 45, 25, 0));
    EXPECT_FALSE(level.travelRateMpm);
    EXPECT_FALSE(level.vizuLeg);
    // The two optionals have to be left out altogether: a member written as null would make this
    // comparison fail.
    const auto json = toJson(level);
    EXPECT_EQ(json, nlohmann::json::parse(
                        R"({"id":"6A1F3C2E-9B8D-4E7F-A1B2-C3D4E5F60718","depthM":45.0,
                            "durationMin":25.0,"cylinderIndex":0})"));

    // Sets both optionals and uses fractional figures. Exact equality after dump and parse holds
    // because the library writes doubles with enough digits to restore them.
    const DiveLevel cave(levelId, 21.5, 12, 2, 6.5, 3);
    EXPECT_EQ(diveLevelFromJson(nlohmann::json::parse(toJson(cave).dump())), cave);
}

TEST(DiveLevel, StrictReadingAndWriting) {
    // One member is removed at a time from an otherwise valid level, so each of the four is shown
    // to be required by itself.
    for (const char* member : {"id", "depthM", "durationMin", "cylinderIndex"}) {
        auto json = toJson(DiveLevel(levelId, 45, 25, 0));
        json.erase(member);
        EXPECT_THROW(diveLevelFromJson(json), DecodingError) << member;
    }
    struct Case {
        const char* name;
        const char* member;
        nlohmann::json value;
    };
    const Case cases[] = {
        {"id not an identifier", "id", "level-1"},
        {"depth as text", "depthM", "45"},
        {"fractional cylinder", "cylinderIndex", 0.5},
        {"travel rate as text", "travelRateMpm", "9"},
        {"cave leg as boolean", "vizuLeg", true},
    };
    // An optional member may be absent, but once present it must have the right type. The cylinder
    // 0.5 is refused and not cut down to 0.
    for (const auto& c : cases) {
        auto json = toJson(DiveLevel(levelId, 45, 25, 0));
        json[c.member] = c.value;
        EXPECT_THROW(diveLevelFromJson(json), DecodingError) << c.name;
    }
    // JSON has no notation for infinity or NaN, so writing has to fail, and this covers the
    // optional travel rate as well.
    EXPECT_THROW(toJson(DiveLevel(levelId, std::numeric_limits<double>::infinity(), 25, 0)),
                 EncodingError);
    EXPECT_THROW(toJson(DiveLevel(levelId, 45, 25, 0, std::numeric_limits<double>::quiet_NaN())),
                 EncodingError);
}

TEST(DiveLevel, IdentityTakesPartInEquality) {
    const DiveLevel a(levelId, 45, 25, 0);
    const DiveLevel b(Uuid::random(), 45, 25, 0);
    EXPECT_NE(a, b);
    // The two levels differ in nothing but the identifier, so unequal hashes show that it is part
    // of the hash.
    EXPECT_NE(std::hash<DiveLevel>{}(a), std::hash<DiveLevel>{}(b));
    EXPECT_EQ(std::hash<DiveLevel>{}(a), std::hash<DiveLevel>{}(DiveLevel(levelId, 45, 25, 0)));
}

TEST(PreviousDive, JsonRoundTripAndStrictness) {
    const PreviousDive previous(tissues(), 35.5, 120, 90);
    EXPECT_EQ(previousDiveFromJson(nlohmann::json::parse(toJson(previous).dump())), previous);
    for (const char* member : {"tissues", "cns", "otu", "surfaceIntervalMin"}) {
        auto json = toJson(previous);
        json.erase(member);
        EXPECT_THROW(previousDiveFromJson(json), DecodingError) << member;
    }
    auto json = toJson(previous);
    // Strictness reaches into the nested tissue state: one lost array fails the whole previous
    // dive.
    json["tissues"].erase("pHe");
    EXPECT_THROW(previousDiveFromJson(json), DecodingError);
    EXPECT_THROW(toJson(PreviousDive(tissues(), std::numeric_limits<double>::quiet_NaN(), 0, 0)),
                 EncodingError);
}

TEST(PreviousDive, NotANumberIsUnequalToItself) {
    const PreviousDive previous(tissues(), std::numeric_limits<double>::quiet_NaN(), 0, 60);
    // Equality follows the floating-point rule that NaN equals nothing, with no shortcut for
    // comparing an object to itself. A previous dive holding NaN can therefore not be found again
    // by comparison.
    EXPECT_NE(previous, previous);
    EXPECT_EQ(PreviousDive(tissues(), 10, 0, 60), PreviousDive(tissues(), 10, 0, 60));
}

} // namespace ostrakel_tests::dive_level_test_cpp
