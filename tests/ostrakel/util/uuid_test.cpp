// Random UUID texts: form, version, variant, letter case and freshness.
#include "ostrakel/util/uuid.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace ostrakel;

TEST(Uuid, FormAndCase) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        for (auto letters : {UuidCase::upper, UuidCase::lower}) {
            const auto id = randomUuid(letters);
            ASSERT_EQ(id.size(), 36u);
            for (std::size_t k = 0; k < id.size(); ++k) {
                const bool dash = k == 8 || k == 13 || k == 18 || k == 23;
                EXPECT_EQ(id[k] == '-', dash) << id;
            }
            const auto digits =
                letters == UuidCase::upper ? "0123456789ABCDEF-" : "0123456789abcdef-";
            EXPECT_EQ(id.find_first_not_of(digits), std::string::npos) << id;
            EXPECT_EQ(id[14], '4') << id;
            EXPECT_NE(std::string("89abAB").find(id[19]), std::string::npos) << id;
            EXPECT_TRUE(seen.insert(id).second);
        }
    }
}
