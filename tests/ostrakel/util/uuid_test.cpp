// Identifiers parse strictly in either case, print upper-case and order, hash and code as JSON.
#include "ostrakel/util/uuid.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace ostrakel_tests::uuid_test_cpp {

using ostrakel::DecodingError;
using ostrakel::Uuid;

// Several bad rows keep the right length of 36, among them the moved hyphen, the leading space and
// the trailing newline, so checking the length alone would let them through. The sign in a group
// matters because common number parsers accept "+36C" as hexadecimal.
TEST(Uuid, ParsesOnlyTheHyphenatedForm) {
    struct Case {
        const char* name;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"upper case", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", true},
        {"lower case", "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", true},
        {"mixed case", "e621E1F8-c36c-495A-93fc-0C247a3e6e5f", true},
        {"nil", "00000000-0000-0000-0000-000000000000", true},
        {"empty", "", false},
        {"one short", "E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},
        {"one long", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", false},
        {"no hyphens", "E621E1F8C36C495A93FC0C247A3E6E5F", false},
        {"hyphen moved", "E621E1F-8C36C-495A-93FC-0C247A3E6E5F", false},
        {"braces", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", false},
        {"urn prefix", "urn:uuid:E621E1F8-C36C-495A-93FC-0C247A3E6E5F", false},
        {"not hex", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F", false},
        {"sign in group", "E621E1F8-+36C-495A-93FC-0C247A3E6E5F", false},
        {"leading space", " E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},
        {"trailing newline", "E621E1F8-C36C-495A-93FC-0C247A3E6E5\n", false},
        {"underscore for hyphen", "E621E1F8_C36C-495A-93FC-0C247A3E6E5F", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Uuid::parse(c.text).has_value(), c.valid) << c.name;
    }
}

TEST(Uuid, WritesUpperCaseAndReadsBackEqual) {
    const auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    const auto upper = Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // Both must hold a value before they are dereferenced below.
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(*lower, *upper);
    EXPECT_EQ(lower->text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(upper->lowercaseText(), "e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    // Bytes keep the order of the text: the first pair of digits, e6, is byte 0 and the last, 5f,
    // is byte 15.
    EXPECT_EQ(lower->bytes()[0], 0xe6);
    EXPECT_EQ(lower->bytes()[15], 0x5f);
}

TEST(Uuid, RandomIdentifiersAreVersionFourAndDistinct) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 200; ++i) {
        const Uuid id = Uuid::random();
        const std::string text = id.text();
        // Position 14 is the first digit of the third group, which holds the version.
        EXPECT_EQ(text[14], '4') << text;
        // Position 19 opens the fourth group. Its top two bits are fixed to 10, which leaves 8, 9,
        // A or B; the letters are looked up in upper case because `text` prints them so.
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(Uuid::parse(text), id);
        // Inserting reports false when an equal identifier is already there, so a repeat among the
        // 200 fails here.
        EXPECT_TRUE(seen.insert(id).second) << text;
    }
}

// `a` and `b` differ only in the last byte, while `c` is larger in the first and zero in the last.
// `b` < `c` therefore holds only if earlier bytes weigh more.
TEST(Uuid, OrdersByBytesAndHashesByValue) {
    const auto a = *Uuid::parse("00000000-0000-0000-0000-000000000001");
    const auto b = *Uuid::parse("00000000-0000-0000-0000-000000000002");
    const auto c = *Uuid::parse("10000000-0000-0000-0000-000000000000");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // Given out of order, so `a` comes first only through the set's own sorting.
    const std::set<Uuid> ordered{c, a, b};
    EXPECT_EQ(*ordered.begin(), a);
    // Both spellings parse to the same bytes, and equal values must hash alike for unordered
    // containers to find them.
    EXPECT_EQ(std::hash<Uuid>{}(*Uuid::parse("ABCDEF00-0000-0000-0000-000000000000")),
              std::hash<Uuid>{}(*Uuid::parse("abcdef00-0000-0000-0000-000000000000")));
}

TEST(Uuid, CodesAsJsonText) {
    const auto id = *Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    const nlohmann::json j = id;
    EXPECT_EQ(j, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(ostrakel::toJson(id), j);
    EXPECT_EQ(j.get<Uuid>(), id);
    EXPECT_EQ(Uuid::fromJson(nlohmann::json("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")), id);
    // A wrong JSON type, null and malformed text must all surface as DecodingError, so callers
    // have one error to catch. The last check asks the same of the library's own `get`.
    EXPECT_THROW(Uuid::fromJson(nlohmann::json(42)), DecodingError);
    EXPECT_THROW(Uuid::fromJson(nlohmann::json(nullptr)), DecodingError);
    EXPECT_THROW(Uuid::fromJson(nlohmann::json("not-an-id")), DecodingError);
    EXPECT_THROW(nlohmann::json("x").get<Uuid>(), DecodingError);
}

} // namespace ostrakel_tests::uuid_test_cpp
