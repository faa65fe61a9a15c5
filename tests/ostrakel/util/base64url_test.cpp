// The URL-safe base64 codec: known vectors, padding rules and refused texts.
#include "ostrakel/util/base64url.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::base64url_test_cpp {

using namespace ostrakel;

// Checks a base64 codec that uses the URL-safe alphabet. Encoding leaves out the padding; decoding
// accepts texts with or without it and gives an empty result for malformed ones. Fixed vectors pin
// the alphabet, and the round trip then covers each byte value and group length.
TEST(Base64Url, EncodesKnownVectorsWithoutPadding) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    // The last row holds the bits 111110 111111 111110 111111, the values 62, 63, 62, 63, so it
    // uses the two characters in which this alphabet differs from the standard one.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg"},
        {"fo", "Zm8"},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg"},
        {"fooba", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf", 3), "-_-_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Url::encode(c.bytes), c.text) << c.text;
        EXPECT_EQ(Base64Url::decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64Url, RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // The slices are 256 down to 250 bytes long, so lengths with remainders 0, 1 and 2 after
    // division by 3 all occur.
    for (std::size_t n = 0; n < 7; ++n) {
        const std::string slice = bytes.substr(n);
        EXPECT_EQ(Base64Url::decode(Base64Url::encode(slice)), slice) << n;
    }
}

TEST(Base64Url, DecodingIsStrict) {
    struct Case {
        const char* name;
        const char* text;
        bool decodes;
    };
    // Five characters leave a single one over, whose 6 bits cannot fill a byte. The space and
    // non-ASCII rows have acceptable lengths, so only their characters can cause the refusal.
    const Case cases[] = {
        {"remainder 2 restores two pads", "Zg", true},
        {"remainder 3 restores one pad", "Zm8", true},
        {"remainder 1 holds no whole byte", "Zm9vY", false},
        {"padding given", "Zg==", true},
        {"padding one too many", "Zm8==", false},
        {"padding on a whole group", "Zm9v====", false},
        {"padding inside", "Zg==Zg==", false},
        {"standard plus", "+/8A", false},
        {"white space", "Zm9v Zg", false},
        {"line break", "Zm9v\nZg", false},
        {"non-ASCII", "Zm9v\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Url::decode(c.text).has_value(), c.decodes) << c.name;
    }
}

} // namespace ostrakel_tests::base64url_test_cpp
