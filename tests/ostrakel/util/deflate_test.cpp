// Raw DEFLATE: round trips, the output bound, bombs and broken streams.
#include "ostrakel/util/deflate.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ostrakel_tests::deflate_test_cpp {

using namespace ostrakel;

namespace {

std::string noise(std::size_t n) {
    std::mt19937 random(7);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

} // namespace

TEST(Deflate, RoundTripsTextAndNoise) {
    const std::string text(5000, 'a');
    for (const auto& bytes : {std::string("x"), text, noise(70000)}) {
        const auto stream = Deflate::compress(bytes);
        ASSERT_TRUE(stream);
        // Raw: no zlib header (its first byte would be 0x78).
        EXPECT_EQ(Deflate::decompress(*stream, 1u << 20), bytes);
    }
}

TEST(Deflate, KeepsTheOutputBoundExactly) {
    // A few hundred bytes that inflate far past the bound: refused without inflating it all.
    const auto at = Deflate::compress(std::string(262144, ' '));
    const auto past = Deflate::compress(std::string(262145, ' '));
    ASSERT_TRUE(at && past);
    EXPECT_LT(past->size(), 1000u);
    EXPECT_EQ(Deflate::decompress(*at, 262144)->size(), 262144u);
    EXPECT_FALSE(Deflate::decompress(*past, 262144));
    const auto bomb = Deflate::compress(std::string(50u << 20, '\0'));
    ASSERT_TRUE(bomb);
    EXPECT_FALSE(Deflate::decompress(*bomb, 262144));
}

TEST(Deflate, RefusesBrokenStreams) {
    const auto stream = Deflate::compress(std::string(1000, 'q') + noise(1000));
    ASSERT_TRUE(stream);
    EXPECT_FALSE(Deflate::decompress("", 100));
    EXPECT_FALSE(Deflate::decompress(stream->substr(0, stream->size() / 2), 1u << 20));
    EXPECT_FALSE(Deflate::decompress("\xff\xff\xff\xff", 1u << 20));
    EXPECT_FALSE(Deflate::decompress("not deflate at all", 1u << 20));
    // A complete stream of nothing holds no record.
    const auto empty = Deflate::compress("");
    if (empty) {
        EXPECT_FALSE(Deflate::decompress(*empty, 100));
    }
}

} // namespace ostrakel_tests::deflate_test_cpp
