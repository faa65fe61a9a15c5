// The stored and wire forms of an atlas pin, its changes and decisions.
#include "ostrakel/caveplan/atlas_pin.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ostrakel_tests::atlas_pin_test_cpp {

using namespace ostrakel;
using ostrakel::testing::keysOf;
using ostrakel::testing::read;
using ostrakel::testing::roundTrip;

TEST(AtlasPin, StoredForm) {
    const AtlasPin plain{.vizuId = "cave", .seq = 9, .keys = {{"b#x", 2}, {"a#y", 1}}};
    EXPECT_EQ(keysOf(toJson(plain)), (std::vector<std::string>{"schema", "vizuId", "seq", "keys"}));
    EXPECT_EQ(roundTrip(plain), plain);

    const auto noSchema = read<AtlasPin>(R"({"vizuId":"c","seq":1})");
    EXPECT_EQ(noSchema.schema, "atlas-pin/1");
    EXPECT_TRUE(noSchema.keys.empty());
    EXPECT_EQ(read<AtlasPin>(R"({"schema":"other/2","vizuId":"c","seq":1})").schema, "other/2");

    const AtlasPin full{.schema = "atlas-pin/1",
                        .vizuId = "c",
                        .seq = 3,
                        .keys = {{"k", 1}},
                        .sections = {{"e/s/1", "sec"}},
                        .adopted = {{"k", "cite"}}};
    EXPECT_EQ(roundTrip(full), full);

    for (const char* bad :
         {R"({"seq":1})", R"({"vizuId":"c"})", R"({"vizuId":"c","seq":"1"})",
          R"({"vizuId":"c","seq":1,"keys":{"k":"1"}})", R"({"vizuId":"c","seq":1,"keys":[]})",
          R"({"vizuId":"c","seq":1,"sections":{"s":2}})", R"({"vizuId":"c","seq":1.5})"}) {
        EXPECT_THROW(read<AtlasPin>(bad), DecodingError) << bad;
    }
}

TEST(AtlasPin, WireFormCarriesNoLinksOrAdoptedValues) {
    const AtlasPin pin{.vizuId = "c1",
                       .seq = 42,
                       .keys = {{"c1#name", 3}, {"c1/s/a#section.depthM", 7}},
                       .sections = {{"c1/s/a", "p1"}},
                       .adopted = {{"c1/s/a#section.depthM", "cite"}}};
    const auto wire = pin.toWire();
    ASSERT_NE(wire.asObject(), nullptr);
    std::vector<std::string> members;
    for (const auto& [key, value] : *wire.asObject()) {
        members.push_back(key);
    }
    EXPECT_EQ(members, (std::vector<std::string>{"keys", "schema", "seq", "vizuId"}));
    EXPECT_EQ(*wire.find("seq"), AnyJSON(42.0));

    const auto back = AtlasPin::fromJSON(*wire.asObject());
    EXPECT_EQ(back, (AtlasPin{.vizuId = "c1", .seq = 42, .keys = pin.keys}));

    EXPECT_EQ(AtlasPin::fromJSON({}), AtlasPin{});
    EXPECT_EQ(AtlasPin::fromJSON({}).schema, "atlas-pin/1");
}

TEST(AtlasPin, WireReaderTakesOnlyWholeNumbers) {
    const auto parsed = [](const char* text) {
        return AtlasPin::fromJSON(*AtlasJ::parse(text)->asObject());
    };
    const auto pin = parsed(R"({"schema":"x/2","vizuId":"c","seq":12.0,"keys":{
        "three":3,"threeFloat":3.0,"negative":-2,"half":2.5,"digits":"4","flag":true,
        "nothing":null,"huge":9e15}})");
    EXPECT_EQ(pin.schema, "x/2");
    EXPECT_EQ(pin.seq, 12);
    EXPECT_EQ(pin.keys, (std::map<std::string, std::int64_t>{
                            {"negative", -2}, {"three", 3}, {"threeFloat", 3}}));

    struct Case {
        const char* name;
        const char* text;
        std::int64_t seq;
        std::string vizuId;
        bool keys;
    };
    for (const auto& c : {Case{"seq as digits", R"({"seq":"12"})", 0, "", false},
                          Case{"fractional seq", R"({"seq":1.5})", 0, "", false},
                          Case{"vizuId not text", R"({"vizuId":4,"seq":3})", 3, "", false},
                          Case{"keys not object", R"({"keys":[1,2]})", 0, "", false}}) {
        const auto p = parsed(c.text);
        EXPECT_EQ(p.seq, c.seq) << c.name;
        EXPECT_EQ(p.vizuId, c.vizuId) << c.name;
        EXPECT_EQ(p.keys.empty(), !c.keys) << c.name;
        EXPECT_EQ(p.schema, "atlas-pin/1") << c.name;
    }
}

TEST(AtlasPin, ChangeFlagsAndDecisions) {
    const AtlasChange reverted{.key = "k", .cls = "reference", .change = "reverted"};
    EXPECT_TRUE(reverted.isAlert());
    EXPECT_FALSE(reverted.isNavigation());
    const AtlasChange changed{.key = "k", .cls = "navigation", .change = "changed"};
    EXPECT_FALSE(changed.isAlert());
    EXPECT_TRUE(changed.isNavigation());

    EXPECT_EQ(fromRawValue<AtlasDecision>("adopt"), AtlasDecision::adopt);
    EXPECT_EQ(fromRawValue<AtlasDecision>("keep"), AtlasDecision::keep);
    for (const char* other : {"Adopt", "KEEP", "", "adopt "}) {
        EXPECT_FALSE(fromRawValue<AtlasDecision>(other)) << other;
    }
    EXPECT_EQ(rawValue(AtlasDecision::keep), "keep");

    // Equal values hash alike; the maps take part in the hash.
    const AtlasPin a{.vizuId = "c", .seq = 1, .keys = {{"k", 1}}};
    AtlasPin b = a;
    EXPECT_EQ(std::hash<AtlasPin>{}(a), std::hash<AtlasPin>{}(b));
    b.sections["e"] = "p";
    EXPECT_NE(std::hash<AtlasPin>{}(a), std::hash<AtlasPin>{}(b));
    EXPECT_NE(std::hash<AtlasChange>{}(reverted), std::hash<AtlasChange>{}(changed));
}

} // namespace ostrakel_tests::atlas_pin_test_cpp
