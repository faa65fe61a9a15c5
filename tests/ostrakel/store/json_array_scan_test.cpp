// The walk over a stored array: each element's text in order, the clean end, and where a
// truncated or broken text stops being an array.
#include "ostrakel/store/json_array_scan_internal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel::detail {
namespace {

// What one whole walk gave. The defaulted comparison covers all three members, so a single
// EXPECT_EQ settles whether the text opened as an array, which elements came before the stop, and
// how the walk stopped. The elements are copied into strings of their own.
struct Walk {
    bool array = false;
    std::vector<std::string> elements;
    bool ended = false; ///< a clean end, else a fault

    friend bool operator==(const Walk&, const Walk&) = default;
};

// Steps until something other than an element comes back, keeping the elements delivered before a
// fault. The outer array counts towards `maxDepth`: with 4, "[[[[]]]]" passes and a fifth bracket
// is a fault.
Walk walk(std::string_view text, std::size_t maxDepth = 4) {
    ArrayElements elements(text, maxDepth);
    Walk out;
    out.array = elements.isArray();
    std::string_view element;
    for (;;) {
        const auto step = elements.next(element);
        if (step == ArrayElements::Step::element) {
            out.elements.emplace_back(element);
            continue;
        }
        out.ended = step == ArrayElements::Step::end;
        // Once over, it stays over.
        EXPECT_EQ(elements.next(element), step) << text;
        return out;
    }
}

TEST(ArrayElements, ElementsInOrderAndWhereTheArrayStopsBeingWhole) {
    // An element is delivered once the comma or bracket after it has been seen: "[1,2" gives only
    // "1", while "[1,2," gives both. What follows the closing bracket is judged one step later, so
    // "[1,2] x" still delivers "2" before its fault.
    const struct Case {
        const char* name;
        std::string text;
        Walk expected;
    } cases[] = {
        {"empty array", "[]", {true, {}, true}},
        {"blanks around", " \n[ \t]\r\n", {true, {}, true}},
        {"byte-order mark", "\xEF\xBB\xBF[1]", {true, {"1"}, true}},
        {"elements",
         R"([{"id":"a"}, [1,2] ,"x",3,null])",
         {true, {R"({"id":"a"})", "[1,2]", R"("x")", "3", "null"}, true}},
        {"brackets and commas inside texts",
         R"(["a,]}","b\"],["])",
         {true, {R"("a,]}")", R"("b\"],[")"}, true}},
        {"cut inside the second element",
         R"([{"id":"a"},{"id":"b)",
         {true, {R"({"id":"a"})"}, false}},
        {"cut after a comma", R"([1,2,)", {true, {"1", "2"}, false}},
        {"cut before the end", R"([1,2)", {true, {"1"}, false}},
        {"comma before the end", "[1,]", {true, {"1"}, false}},
        {"comma first", "[,1]", {true, {}, false}},
        {"two commas", "[1,,2]", {true, {"1"}, false}},
        {"junk after the array", "[1,2] x", {true, {"1", "2"}, false}},
        {"second array", "[1][2]", {true, {"1"}, false}},
        {"brackets that do not match", R"([{"a":[1}],2])", {true, {}, false}},
        {"closing brace at the top", "[1}", {true, {}, false}},
        {"runs of backslashes before quotes",
         R"(["a\\",["b\\\"]\\"],"\"\\\""])",
         {true, {R"("a\\")", R"(["b\\\"]\\"])", R"("\"\\\"")"}, true}},
        {"a bracket in a text after an escaped quote", R"(["\"", "]")", {true, {R"("\"")"}, false}},
        {"cut inside a text", R"(["abc)", {true, {}, false}},
        {"cut after an escape", "[\"abc\\", {true, {}, false}},
        {"nesting at the limit", "[[[[]]]]", {true, {"[[[]]]"}, true}},
        {"nesting past the limit", "[[[[[]]]]]", {true, {}, false}},
        {"object", R"({"a":1})", {false, {}, false}},
        {"number", "42", {false, {}, false}},
        {"nothing", "", {false, {}, false}},
        {"blanks only", "  ", {false, {}, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(walk(c.text), c.expected) << c.name;
    }
}

TEST(ArrayElements, ElementTextIsNotJudged) {
    // Only the structure is followed; whether "tru" is JSON is for the parser to say.
    EXPECT_EQ(walk("[tru, 1x]"), (Walk{true, {"tru", "1x"}, true}));
}

// Starting again from the front for each element would make the work grow with the square of the
// count. No time is asserted, so such a change would show as a slow test and not as a failed one.
TEST(ArrayElements, WideArraysAreWalkedInOnePass) {
    std::string text = "[";
    for (int i = 0; i < 200000; ++i) {
        // The first element goes without a comma, since a leading one is a fault, as "[,1]" is
        // above.
        text += i == 0 ? "{\"id\":1}" : ",{\"id\":1}";
    }
    text += "]";
    const auto result = walk(text);
    // A fault would also end the loop, so the clean end is checked beside the count.
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.elements.size(), 200000u);
}

} // namespace
} // namespace ostrakel::detail
