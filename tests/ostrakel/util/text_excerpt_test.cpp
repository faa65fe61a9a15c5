// Excerpts of outside text stay short and never split a character.
#include "ostrakel/util/text_excerpt.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::text_excerpt_test_cpp {

using ostrakel::excerpt;

// The limit counts characters, not bytes, and the ellipsis comes on top of it, added only when
// something was cut: 40 letters with a limit of 40 stay as they are, 41 become 40 and the
// ellipsis.
TEST(TextExcerpt, CutsLongTextAtACharacterBoundary) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t maxCharacters;
        std::string expected;
    };
    const std::string forty(40, 'a');
    const Case cases[] = {
        {"empty", "", 40, ""},
        {"short", "abc", 40, "abc"},
        {"exactly the limit", forty, 40, forty},
        {"one past the limit", forty + "b", 40, forty + "\u2026"},
        {"a megabyte", std::string(1'000'000, 'x'), 3, "xxx\u2026"},
        {"two-byte characters", "\u00e9\u00e9\u00e9\u00e9", 2, "\u00e9\u00e9\u2026"},
        {"four-byte characters", "\U0001F600\U0001F600\U0001F600", 2, "\U0001F600\U0001F600\u2026"},
        {"multibyte text within the limit", "\u00e9\U0001F600", 2, "\u00e9\U0001F600"},
        {"no character is longer than four bytes", std::string(5, '\x80'), 1,
         std::string(4, '\x80') + "\u2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(excerpt(c.text, c.maxCharacters), c.expected) << c.name;
    }
}

TEST(TextExcerpt, InvalidBytesAreBoundedToo) {
    // Continuation bytes after a lead byte would otherwise all count as one character.
    const std::string text = "\xC3" + std::string(1'000'000, '\x80');
    // Forty characters of at most four bytes each, plus the three bytes of the ellipsis in UTF-8,
    // make 163 bytes. Without the four-byte cap the whole megabyte would pass as a single
    // character.
    EXPECT_LE(excerpt(text).size(), 4u * 40u + 3u);
}

} // namespace ostrakel_tests::text_excerpt_test_cpp
