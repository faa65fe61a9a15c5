// Counting and cutting texts by the characters a reader sees.
#include "ostrakel/util/grapheme.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::grapheme_test_cpp {

using namespace ostrakel;

TEST(Grapheme, CountsWhatAReaderSees) {
    struct Case {
        const char* text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"min", 3},
        {"мин", 3},
        {"↓40", 3},
        {"e\u0301t\u00e9", 3},       // a combining accent joins its letter
        {"\U0001F1E9\U0001F1EA", 1}, // a flag of two regional indicators
        {"a\r\nb", 3},               // CR LF is one character
        {"\xff\xfe", 2},             // bytes that are not UTF-8 count one each
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graphemeCount(c.text), c.count) << c.text;
    }
    EXPECT_EQ(firstGraphemes("↓40 m", 2), "↓4");
}

TEST(Grapheme, DisplayWidthCountsWideCharactersTwice) {
    struct Case {
        const char* text;
        std::size_t width;
    } cases[] = {
        {"", 0},         {"Back gas", 8}, {"Основной газ", 12},
        {"—", 1},        // an em dash is one column, as in the tables it pads
        {"掉头", 4},     // CJK ideographs take two columns each
        {"S1 掉头", 7},  // mixed
        {"（", 2},       // a fullwidth bracket
        {"e\u0301", 1},  // a combining accent adds nothing
        {"\xff\xfe", 2}, // bytes that are not UTF-8 count one each
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayWidth(c.text), c.width) << c.text;
    }
}

} // namespace ostrakel_tests::grapheme_test_cpp
