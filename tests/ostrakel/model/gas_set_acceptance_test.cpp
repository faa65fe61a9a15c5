// The gas-set acceptance record and its JSON form.
#include "ostrakel/model/gas_set_acceptance.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>

namespace ostrakel_tests::gas_set_acceptance_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Parsing comes first, so malformed JSON would throw the parser's own exception and not
// DecodingError. The texts below are therefore valid JSON, even where their content is refused.
GasSetAcceptance read(std::string_view text) {
    return gasSetAcceptanceFromJson(json::parse(text));
}

// Only the origin has to be given. Optional texts start absent, the containers and set start
// empty, and the time starts at 0.
TEST(GasSetAcceptance, DefaultsBesideTheGivenOrigin) {
    const GasSetAcceptance a("trevanor");
    EXPECT_EQ(a.origin, "trevanor");
    EXPECT_FALSE(a.agency);
    EXPECT_FALSE(a.program);
    EXPECT_FALSE(a.outcome);
    EXPECT_TRUE(a.violations.empty());
    EXPECT_TRUE(a.conditions.empty());
    EXPECT_EQ(a.set, "");
    EXPECT_EQ(a.acceptedAt, 0);
    // The origin is kept as plain text, so these spellings are part of the stored form.
    EXPECT_EQ(GasSetAcceptance::originAgency, "agency");
    EXPECT_EQ(GasSetAcceptance::originTrevanor, "trevanor");
    EXPECT_EQ(GasSetAcceptance::originFallback, "trevanor-fallback");
    EXPECT_EQ(GasSetAcceptance::originUser, "user");
}

// Absent values are written as null and empty containers as [] or {}, so the written object has
// the same members whatever the record holds.
TEST(GasSetAcceptance, WritesEveryMemberWithNulls) {
    const json written = toJson(GasSetAcceptance("user"));
    // Parsed values are compared, so member order and blanks in the text do not matter.
    EXPECT_EQ(written, json::parse(R"({"origin": "user", "agency": null, "program": null,
        "outcome": null, "violations": [], "conditions": {}, "set": "", "acceptedAt": 0})"));
    // Every member differs from its default, so one dropped while writing or reading would break
    // the equality below.
    const GasSetAcceptance full("agency", "tdi", "tech", "violation", {"end", "density"},
                                {{"depth", "60"}, {"mode", "oc"}}, "k1", -12);
    EXPECT_EQ(gasSetAcceptanceFromJson(toJson(full)), full);
    EXPECT_TRUE(toJson(full).at("acceptedAt").is_number_integer());
    const std::hash<GasSetAcceptance> hash;
    EXPECT_EQ(hash(full), hash(gasSetAcceptanceFromJson(toJson(full))));
    // Both records have the origin "agency", so the hash has to take in more than that member.
    // Hashes in general may collide; this only holds for the pair used here.
    EXPECT_NE(hash(full), hash(GasSetAcceptance("agency")));
}

// Missing members and null ones read alike, and a record without an origin counts as "user".
TEST(GasSetAcceptance, TolerantReading) {
    const GasSetAcceptance empty = read("{}");
    EXPECT_EQ(empty, GasSetAcceptance("user"));
    EXPECT_EQ(read(R"({"origin": null, "violations": null, "conditions": null, "set": null})"),
              GasSetAcceptance("user"));

    // The time stamp is read more leniently than the other members. Fractions are cut toward zero,
    // so -12.9 gives -12; a text or an array gives 0; numbers beyond the 64-bit signed range stop
    // at its nearest end. The last row is 2^64 - 1, which a plain cast would turn into -1.
    struct Stamp {
        const char* text;
        std::int64_t expected;
    } stamps[] = {
        {R"({"acceptedAt": 1700000000123})", 1'700'000'000'123},
        {R"({"acceptedAt": 12.9})", 12},
        {R"({"acceptedAt": -12.9})", -12},
        {R"({"acceptedAt": "x"})", 0},
        {R"({"acceptedAt": [1]})", 0},
        {R"({"acceptedAt": 1e30})", std::numeric_limits<std::int64_t>::max()},
        {R"({"acceptedAt": -1e30})", std::numeric_limits<std::int64_t>::min()},
        {R"({"acceptedAt": 18446744073709551615})", std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& s : stamps) {
        EXPECT_EQ(read(s.text).acceptedAt, s.expected) << s.text;
    }
}

TEST(GasSetAcceptance, WrongKindsRefused) {
    // Unlike the time stamp, these members must have the right kind. The check reaches inside
    // containers, to the 2 in the list and the 60 in the map, and also refuses a top level that is
    // not an object.
    for (const char* text :
         {R"({"origin": 5})", R"({"agency": 1})", R"({"outcome": true})",
          R"({"violations": "end"})", R"({"violations": ["end", 2]})", R"({"conditions": []})",
          R"({"conditions": {"depth": 60}})", R"({"set": 1})", "[]"}) {
        EXPECT_THROW(read(text), DecodingError) << text;
    }
}

} // namespace

} // namespace ostrakel_tests::gas_set_acceptance_test_cpp
