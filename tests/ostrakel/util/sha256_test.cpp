// SHA-256 matches the published test vectors, in one piece and in chunks.
#include "ostrakel/util/sha256.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::sha256_test_cpp {

using ostrakel::Sha256;
using ostrakel::sha256Hex;

// Compares SHA-256 digests, written as lower-case hex, with known values. The one-call helper is
// checked first on short texts, then on a million letters that the incremental hasher must digest
// to the same result when fed in pieces.
TEST(Sha256, MatchesPublishedVectors) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256, ChunkedInputGivesTheSameDigestAndTheHasherStartsOver) {
    const std::string million(1'000'000, 'a');
    const std::string expected = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    EXPECT_EQ(sha256Hex(million), expected);
    Sha256 hasher;
    // 4093 is not a multiple of the 64-byte block, so pieces straddle block borders; the 245th and
    // last holds 1308 bytes.
    for (std::size_t offset = 0; offset < million.size(); offset += 4093) {
        hasher.update(std::string_view(million).substr(offset, 4093));
    }
    EXPECT_EQ(ostrakel::hexText(hasher.finish()), expected);
    // No reset call is needed: finish leaves the hasher ready for a new message.
    hasher.update("abc");
    EXPECT_EQ(ostrakel::hexText(hasher.finish()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace ostrakel_tests::sha256_test_cpp
