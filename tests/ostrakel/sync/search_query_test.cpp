// Query texts of the community cave and cave card searches.
#include "ostrakel/sync/search_query.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::search_query_test_cpp {

namespace {

using namespace ostrakel;

TEST(SearchQueryNumber, ShortestRoundTripInTheServersForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {25, "25.0"},
        {0, "0.0"},
        {-0.0, "-0.0"},
        {0.5, "0.5"},
        {1, "1.0"},
        {200, "200.0"},
        {-33.8688, "-33.8688"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {0.00005, "5e-05"},
        {-0.000012345, "-1.2345e-05"},
        {1e-300, "1e-300"},
        {9007199254740992.0, "9007199254740992.0"},
        {9007199254740994.0, "9.007199254740994e+15"},
        {1e16, "1e+16"},
        {123456.789, "123456.789"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchQuery::number(c.value), c.text) << c.text;
        // Whatever the form, it reads back to the same double.
        EXPECT_EQ(std::stod(*SearchQuery::number(c.value)), c.value) << c.text;
    }
    EXPECT_FALSE(SearchQuery::number(std::nan("")));
    EXPECT_FALSE(SearchQuery::number(std::numeric_limits<double>::infinity()));
}

TEST(SearchQuery, EscapesAllButAsciiLettersAndDigits) {
    EXPECT_EQ(SearchQuery::escaped("Ab9 /?&=#%"), "Ab9%20%2F%3F%26%3D%23%25");
    // Letters beyond ASCII travel as their UTF-8 bytes, which the server reads as the same text.
    EXPECT_EQ(SearchQuery::escaped("Höhle"), "H%C3%B6hle");
    EXPECT_EQ(SearchQuery::escaped(std::string("a\0\n", 3)), "a%00%0A");
}

TEST(SearchQuery, CaveSearchTakesASiteElseAWholePosition) {
    EXPECT_EQ(SearchQuery::caves("site 1/2", 10.0, 20.0, 5), "site=site%201%2F2");
    EXPECT_EQ(SearchQuery::caves(std::nullopt, 20.5, -87.25, 25), "lat=20.5&lon=-87.25&km=25.0");
    EXPECT_EQ(SearchQuery::caves(std::nullopt, 1.0, 2.0, 0.5), "lat=1.0&lon=2.0&km=1.0");
    EXPECT_EQ(SearchQuery::caves(std::nullopt, 1.0, 2.0, 500), "lat=1.0&lon=2.0&km=200.0");
    EXPECT_EQ(SearchQuery::caves(std::nullopt, 0.00005, 0.0, 10), "lat=5e-05&lon=0.0&km=10.0");
    EXPECT_EQ(SearchQuery::caves(std::nullopt, 1.0, 2.0, std::numeric_limits<double>::infinity()),
              "lat=1.0&lon=2.0&km=200.0");

    EXPECT_FALSE(SearchQuery::caves(std::nullopt, 1.0, std::nullopt, 5));
    EXPECT_FALSE(SearchQuery::caves(std::nullopt, std::nullopt, std::nullopt, 5));
    // Nothing that is not a number reaches the query.
    EXPECT_FALSE(SearchQuery::caves(std::nullopt, std::nan(""), 2.0, 5));
    EXPECT_FALSE(SearchQuery::caves(std::nullopt, 1.0, 2.0, std::nan("")));
    EXPECT_FALSE(SearchQuery::caves(std::nullopt, std::numeric_limits<double>::infinity(), 2.0, 5));
}

TEST(SearchQuery, CardSearchTakesASiteElseATextElseAPosition) {
    EXPECT_EQ(SearchQuery::cards("s1", "text", 1.0, 2.0, 5), "site=s1");
    EXPECT_EQ(SearchQuery::cards(std::nullopt, "  Sac Actun\t", 1.0, 2.0, 5), "q=Sac%20Actun");
    // Line breaks are not trimmed; an empty text still searches.
    EXPECT_EQ(SearchQuery::cards(std::nullopt, "\nx\n", std::nullopt, std::nullopt, 5),
              "q=%0Ax%0A");
    EXPECT_EQ(SearchQuery::cards(std::nullopt, "", std::nullopt, std::nullopt, 5), "q=");
    EXPECT_EQ(
        SearchQuery::cards(std::nullopt, std::string(100, 'a'), std::nullopt, std::nullopt, 5),
        "q=" + std::string(80, 'a'));
    // Eighty characters as the reader sees them, not bytes.
    std::string accented;
    for (int i = 0; i < 90; ++i) {
        accented += "e\xCC\x81"; // e and a combining acute accent
    }
    EXPECT_EQ(SearchQuery::cards(std::nullopt, accented, std::nullopt, std::nullopt, 5)->size(),
              2 + 80 * 7u); // "e" and "%CC%81" each
    EXPECT_EQ(SearchQuery::cards(std::nullopt, std::nullopt, 1.0, 2.0, 0.05),
              "lat=1.0&lon=2.0&km=0.1");
    EXPECT_EQ(SearchQuery::cards(std::nullopt, std::nullopt, 1.0, 2.0, 300),
              "lat=1.0&lon=2.0&km=200.0");
    EXPECT_EQ(SearchQuery::cards(std::nullopt, std::nullopt, 1.0, 2.0, 5),
              "lat=1.0&lon=2.0&km=5.0");
    EXPECT_FALSE(SearchQuery::cards(std::nullopt, std::nullopt, 1.0, std::nullopt, 5));
}

} // namespace

} // namespace ostrakel_tests::search_query_test_cpp
