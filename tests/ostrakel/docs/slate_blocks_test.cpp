// Slate texts split into table and text blocks, their table width and their spoken lines.
#include "ostrakel/docs/slate_blocks.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::slate_blocks_test_cpp {

namespace {

using ostrakel::SlateText::Block;

// Two spaces in a row make a table line, even at the start of the line. A leading warning, danger
// or info mark overrules this, because such lines are running text that may contain double spaces.
TEST(SlateBlocks, LineKinds) {
    struct Case {
        const char* line;
        bool table;
    };
    const Case cases[] = {
        {"12m  3 min", true},       {"12m 3 min", false},     {"!  warning  line", false},
        {"‼  danger  line", false}, {"·  info  line", false}, {"", false},
        {"  leading", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ostrakel::SlateText::isTableLine(c.line), c.table) << c.line;
    }
}

TEST(SlateBlocks, RunsOfOneKind) {
    // Neighbouring lines of one kind share a block. The empty line counts as text, so it separates
    // the two tables and forms a block of its own.
    EXPECT_EQ(ostrakel::SlateText::blocks("title\na  b\nc  d\n\ne  f"),
              (std::vector<Block>{
                  {false, {"title"}}, {true, {"a  b", "c  d"}}, {false, {""}}, {true, {"e  f"}}}));
    EXPECT_EQ(ostrakel::SlateText::blocks("one"), (std::vector<Block>{{false, {"one"}}}));
    EXPECT_EQ(ostrakel::SlateText::blocks(""), (std::vector<Block>{{false, {""}}}));
    // A trailing line feed ends in an empty text line.
    EXPECT_EQ(ostrakel::SlateText::blocks("a  b\n"),
              (std::vector<Block>{{true, {"a  b"}}, {false, {""}}}));
    // Here the empty last line follows a text line, so it joins that block instead of opening a
    // new one.
    EXPECT_EQ(ostrakel::SlateText::blocks("x\n"), (std::vector<Block>{{false, {"x", ""}}}));
}

TEST(SlateBlocks, TableColumns) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t columns;
    };
    // As soon as there is a table line, text lines no longer count: "12m  3  EAN" gives 11 despite
    // the 40 characters above it. Without a table the longest text line decides. Width is counted
    // in characters and not in bytes, so the two-byte accent adds nothing.
    const Case cases[] = {
        {"table line wins", "a text line that is forty characters lon\n12m  3  EAN", 11},
        {"no table", "short\nthe longest line", 16},
        {"empty", "", 0},
        {"combining accent counts once", "e\xCC\x81  x", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ostrakel::SlateText::tableColumns(c.text), c.columns) << c.name;
    }
}

TEST(SlateBlocks, SpokenColumns) {
    // A run of two or more spaces is a column gap and becomes one comma, however long it is.
    // Single spaces stay within the column.
    EXPECT_EQ(ostrakel::SlateText::spoken("A  B   C"), "A, B, C");
    EXPECT_EQ(ostrakel::SlateText::spoken("one two"), "one two");
}

} // namespace

} // namespace ostrakel_tests::slate_blocks_test_cpp
