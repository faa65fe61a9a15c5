// Identifiers: random version 4 values and the hyphenated text form in either case.
#include "ostrakel/util/uuid.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace ostrakel;

TEST(Uuid, RandomIdentifiersDifferAndCarryTheirVersion) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 100; ++i) {
        const auto id = Uuid::random();
        EXPECT_EQ(id.bytes()[6] >> 4, 4);
        EXPECT_EQ(id.bytes()[8] & 0xC0, 0x80);
        EXPECT_TRUE(seen.insert(id).second);
        EXPECT_EQ(Uuid::fromString(id.upperString()), id);
        EXPECT_EQ(Uuid::fromString(id.lowerString()), id);
    }
}

TEST(Uuid, TextForms) {
    const auto id = Uuid::fromString("0f8e2c4a-1B3D-4e5f-8A9B-0c1d2e3f4a5b");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->upperString(), "0F8E2C4A-1B3D-4E5F-8A9B-0C1D2E3F4A5B");
    EXPECT_EQ(id->lowerString(), "0f8e2c4a-1b3d-4e5f-8a9b-0c1d2e3f4a5b");
    EXPECT_TRUE(Uuid().isNil());
    EXPECT_EQ(Uuid().upperString(), "00000000-0000-0000-0000-000000000000");
    for (const char* bad :
         {"", "0F8E2C4A1B3D4E5F8A9B0C1D2E3F4A5B", "{0F8E2C4A-1B3D-4E5F-8A9B-0C1D2E3F4A5B}",
          " 0F8E2C4A-1B3D-4E5F-8A9B-0C1D2E3F4A5B", "0F8E2C4A-1B3D-4E5F-8A9B-0C1D2E3F4A5G",
          "0F8E2C4A-1B3D-4E5F-8A9B+0C1D2E3F4A5B", "0F8E2C4A-1B3D-4E5F-8A9B-0C1D2E3F4A5B0"}) {
        EXPECT_FALSE(Uuid::fromString(bad)) << bad;
    }
}
