// Lower-casing folds ASCII and Unicode letters the same way whatever the language.
#include "ostrakel/util/text_case.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::text_case_test_cpp {

TEST(TextCase, LowersAsciiAndUnicodeLetters) {
    struct Case {
        const char* name;
        std::string text;
        std::string lower;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii", "Trimix 18/45 CCR", "trimix 18/45 ccr"},
        {"uuid", "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D", "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"},
        {"german", "ÄbC Straße", "äbc straße"},
        {"cyrillic", "ДЕКОМПРЕССИЯ", "декомпрессия"},
        // Root rules, not Turkish ones: a dotted capital I keeps its dot as a combining mark.
        {"dotted capital i", "İ", "i\xCC\x87"},
        {"invalid bytes", "A\xFF\x42", "a\xEF\xBF\xBD\x62"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ostrakel::lowerCased(c.text), c.lower) << c.name;
    }
}

} // namespace ostrakel_tests::text_case_test_cpp
