// The stored form of an atlas pin.
#include "ostrakel/community/atlas_pin.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
