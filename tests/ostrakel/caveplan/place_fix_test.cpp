// The stored form of a place fix.
#include "ostrakel/caveplan/place_fix.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::place_fix_test_cpp {

using namespace ostrakel;
using ostrakel::testing::keysOf;
using ostrakel::testing::read;
using ostrakel::testing::roundTrip;

// Reads place fixes from JSON, compares them with values built in place and writes them back, to
// hold down which keys are stored and which input is refused with DecodingError.
TEST(PlaceFix, StoredForm) {
    const auto fix = read<PlaceFix>(
        R"({"source":"map","meaning":"picked","latitude":1.5,"longitude":-2,"time":null})");
    EXPECT_EQ(fix, (PlaceFix{"map", "picked", 1.5, -2}));
    // The null time was read as absent, and an absent member leaves no key behind.
    EXPECT_EQ(keysOf(toJson(fix)),
              (std::vector<std::string>{"source", "meaning", "latitude", "longitude"}));
    // Sets the optional members too, so the round trip covers what the first fix leaves out.
    const PlaceFix full{"log", "record", 10, 20, 1700000000000, 15.5, "entry"};
    EXPECT_EQ(roundTrip(full), full);

    for (const char* bad :
         {R"({"source":"map","meaning":"picked","latitude":"1.5","longitude":2})",
          R"({"source":"map","meaning":"picked","latitude":1.5})",
          R"({"source":"map","meaning":"picked","latitude":1,"longitude":2,"time":1.5})",
          R"({"source":"map","meaning":"picked","latitude":1,"longitude":2,"entryId":3})"}) {
        EXPECT_THROW(read<PlaceFix>(bad), DecodingError) << bad;
    }
}

} // namespace ostrakel_tests::place_fix_test_cpp
