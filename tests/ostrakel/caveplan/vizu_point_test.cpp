// Line points and manual jumps: defaults, tolerant keys, required keys and the depth flag.
#include "ostrakel/caveplan/vizu_point.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_point_test_cpp {

using namespace ostrakel;
using ostrakel::testing::keysOf;
using ostrakel::testing::read;
using ostrakel::testing::roundTrip;

namespace {

// Feeds small JSON texts to the point and jump readers and checks what comes back, then writes
// values out again to see which keys appear and in which order. A point needs a numeric distance
// and depth and a jump needs both end ids, while the other keys tried here fall back to a default
// or stay unset when they have the wrong type. Ids are random, so a test cannot name the expected
// one: it checks the shape with this helper, or copies the id it got into the value it compares
// against. No state is shared between the tests.
bool isUpperUuid(const std::string& id) {
    if (id.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        // The groups are 8-4-4-4-12 characters long, so the dashes fall at 8, 13, 18 and 23, and
        // 32 digits plus 4 dashes give the length of 36 checked above.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        // The cast matters because std::isdigit is undefined for a negative char. Lower-case hex
        // digits are refused on purpose, so an id written as "ab…" fails here.
        if (dash ? c != '-'
                 : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    // Index 14 opens the third group (8 + 1 + 4 + 1), which holds the version digit, and random
    // UUIDs carry 4 there. The length check at the top keeps this index in range.
    return id[14] == '4';
}

} // namespace

TEST(VizuPoint, DistanceAndDepthAloneReadAsDefaults) {
    const auto p = read<VizuPoint>(R"({"distanceM":120,"depthM":14.5})");
    EXPECT_TRUE(isUpperUuid(p.id)) << p.id;
    // The generated id is copied into the expected value, so the comparison covers the remaining
    // fields without depending on the random part.
    EXPECT_EQ(p, (VizuPoint{.id = p.id, .distanceM = 120, .depthM = 14.5}));
    EXPECT_EQ(p.kind, VizuPointKind::point);
    EXPECT_EQ(p.inFactor, 1.0);
    EXPECT_EQ(p.outFactor, 1.0);
    EXPECT_TRUE(p.depthKnown);
    // The vector comparison fixes the order of the keys as well as their presence. Unset optionals
    // such as speedMpm, x and sameAs must leave no key behind, not even a null.
    EXPECT_EQ(keysOf(toJson(p)),
              (std::vector<std::string>{"id", "name", "distanceM", "depthM", "kind", "inFactor",
                                        "outFactor", "note"}));
}

TEST(VizuPoint, TolerantKeysFallBack) {
    const auto p = read<VizuPoint>(
        R"({"id":7,"name":null,"distanceM":1,"depthM":2,"kind":"cavern","inFactor":"2",
            "speedMpm":"fast","dpv":"yes","x":null,"sameAs":12,"depthKnown":"no","note":[]})");
    // A numeric id is not turned into the text "7"; it is replaced by a fresh one, just as a
    // missing id is.
    EXPECT_TRUE(isUpperUuid(p.id));
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(p.kind, VizuPointKind::point);
    EXPECT_EQ(p.inFactor, 1.0);
    EXPECT_FALSE(p.speedMpm);
    EXPECT_FALSE(p.dpv);
    EXPECT_FALSE(p.x);
    EXPECT_FALSE(p.sameAs);
    EXPECT_TRUE(p.depthKnown);
    EXPECT_EQ(p.note, "");
}

TEST(VizuPoint, RequiredKeys) {
    // Text is not converted to a number and null counts as missing, so both throw. The last entry
    // is valid JSON but not an object, which has to raise the same error type.
    for (const char* text :
         {R"({"depthM":2,"kind":"cavern"})", R"({"distanceM":1})",
          R"({"distanceM":"1","depthM":2})", R"({"distanceM":null,"depthM":2})", R"("point")"}) {
        EXPECT_THROW(read<VizuPoint>(text), DecodingError) << text;
    }
}

TEST(VizuPoint, DepthFlagIsWrittenOnlyWhenFalse) {
    const auto known = read<VizuPoint>(R"({"distanceM":1,"depthM":2,"depthKnown":true})");
    const auto missing = read<VizuPoint>(R"({"id":"X","distanceM":1,"depthM":2})");
    EXPECT_TRUE(known.depthKnown);
    EXPECT_FALSE(toJson(known).contains("depthKnown"));
    EXPECT_FALSE(toJson(missing).contains("depthKnown"));

    // A depth of 0 can be a real reading, so the flag is what tells "unknown" apart from "at the
    // surface". It has to survive the round trip or the two would merge.
    const VizuPoint unknown{.id = "U", .distanceM = 5, .depthM = 0, .depthKnown = false};
    EXPECT_EQ(toJson(unknown)["depthKnown"], false);
    EXPECT_EQ(roundTrip(unknown), unknown);

    // The assumed mark is written only when set, so plans without it read as before.
    const VizuPoint assumed{.id = "A", .distanceM = 5, .depthM = 12, .depthAssumed = true};
    EXPECT_EQ(toJson(assumed)["depthAssumed"], true);
    EXPECT_FALSE(toJson(known).contains("depthAssumed"));
    EXPECT_EQ(roundTrip(assumed), assumed);
}

TEST(VizuPoint, EqualityAndIdentity) {
    const VizuPoint a{.id = "A", .distanceM = 1, .depthM = 2};
    auto b = a;
    // An x of 0.0 is a set value and differs from an unset x, so equality must not treat the
    // optional as a plain number.
    b.x = 0.0;
    EXPECT_NE(a, b);
    // The id is generated for each object when none is given, so two points with the same contents
    // still have different identities. Copying, as with b above, keeps the id.
    const VizuPoint c{.distanceM = 1, .depthM = 2};
    const VizuPoint d{.distanceM = 1, .depthM = 2};
    EXPECT_NE(c.id, d.id);
    EXPECT_TRUE(isUpperUuid(c.id));

    // Optionals are filled with values that are easy to lose: dpv is false rather than unset, and
    // x is negative. A writer that tested the value instead of its presence would drop dpv and
    // fail the comparison.
    const VizuPoint full{.id = "F",
                         .name = "n",
                         .distanceM = 10,
                         .depthM = 3,
                         .kind = VizuPointKind::sump,
                         .inFactor = 1.5,
                         .outFactor = 0.5,
                         .note = "x",
                         .speedMpm = 8.0,
                         .dpv = false,
                         .x = -1.0,
                         .y = 2.0,
                         .sameAs = "G",
                         .depthKnown = false};
    EXPECT_EQ(roundTrip(full), full);
}

TEST(VizuJump, KeysAndRequiredEnds) {
    const VizuJump j{.id = "J", .fromPointId = "A", .toPointId = "B"};
    EXPECT_EQ(keysOf(toJson(j)), (std::vector<std::string>{"id", "fromPointId", "toPointId"}));
    auto withLength = j;
    withLength.lengthM = 12.5;
    EXPECT_EQ(roundTrip(withLength), withLength);

    // An unreadable length is dropped and the jump is still accepted, whereas a missing or
    // non-text end id below makes the whole read fail.
    const auto read1 = read<VizuJump>(R"({"fromPointId":"A","toPointId":"B","lengthM":"far"})");
    EXPECT_TRUE(isUpperUuid(read1.id));
    EXPECT_FALSE(read1.lengthM);
    EXPECT_THROW(read<VizuJump>(R"({"id":"J","fromPointId":"A"})"), DecodingError);
    EXPECT_THROW(read<VizuJump>(R"({"fromPointId":"A","toPointId":3})"), DecodingError);
    EXPECT_NE(VizuJump{}.id, VizuJump{}.id);
}

} // namespace ostrakel_tests::vizu_point_test_cpp
