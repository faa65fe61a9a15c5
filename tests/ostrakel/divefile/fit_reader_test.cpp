// The FIT reader's header checks, record walk, timestamps and field decoding.
#include "ostrakel/divefile/fit_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::fit_reader_test_cpp {

using namespace ostrakel;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the lowest byte first whatever the host's byte order: 1000 becomes E8 03 00 00.
void le32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

/// A file with a 14-byte header around `records`; `size` overrides the data size.
Bytes file(const Bytes& records, std::optional<std::uint32_t> size = {}, int header = 14) {
    Bytes b{static_cast<std::uint8_t>(header), 0x10, 0, 0};
    // The default counts the records only, neither the header nor the two checksum bytes at the
    // end.
    le32(b, size.value_or(static_cast<std::uint32_t>(records.size())));
    for (char c : std::string(".FIT")) {
        b.push_back(static_cast<std::uint8_t>(c));
    }
    if (header == 14) {
        b.push_back(0xAB); // header CRC, never checked
        b.push_back(0xCD);
    }
    b.insert(b.end(), records.begin(), records.end());
    b.push_back(0); // file CRC
    b.push_back(0);
    return b;
}

/// Definition of local type 0 as "record": timestamp, depth, temperature, plus one developer
/// field of 2 bytes.
Bytes recordDef(bool bigEndian = false, int local = 0) {
    // 0x60 joins the definition bit 0x40 and the developer bit 0x20. Byte 2 gives the byte order,
    // and the global number 20 after it is written in that same order. Then come three triples of
    // number, size and base type, and one developer field of 2 bytes, so a message takes 1 + 4 + 4
    // + 1 + 2 = 12 bytes.
    return {static_cast<std::uint8_t>(0x60 | local),
            0,
            static_cast<std::uint8_t>(bigEndian),
            static_cast<std::uint8_t>(bigEndian ? 0 : 20),
            static_cast<std::uint8_t>(bigEndian ? 20 : 0),
            3,
            253,
            4,
            0x86,
            92,
            4,
            0x86,
            13,
            1,
            0x01,
            1,
            0,
            2,
            0};
}

// Must match the layout of recordDef() with local type 0 and little-endian order; the big-endian
// test spells out its own bytes.
void record(Bytes& b, std::uint32_t ts, std::uint32_t depth, std::uint8_t temp) {
    b.push_back(0x00);
    le32(b, ts);
    le32(b, depth);
    b.push_back(temp);
    b.push_back(0xEE); // developer bytes
    b.push_back(0xEE);
}

} // namespace

TEST(FitReader, HeaderChecks) {
    Bytes records = recordDef();
    record(records, 1'000'000'000, 12345, 0xF6);
    EXPECT_EQ(FIT::samples(file(records)).size(), 1u);
    EXPECT_EQ(FIT::samples(file(records, {}, 12)).size(), 1u);
    auto lower = file(records);
    // The type text takes bytes 8 to 11, so this turns ".FIT" into ".fIT".
    lower[9] = 'f';
    EXPECT_THROW(FIT::samples(lower), FITError);
    auto shortHeader = file(records);
    shortHeader[0] = 11;
    EXPECT_THROW(FIT::samples(shortHeader), FITError);
    // A declared size of zero is a valid empty file, not an error, even though record bytes follow
    // the header.
    EXPECT_TRUE(FIT::samples(file(records, 0)).empty());
    EXPECT_THROW(FIT::samples(Bytes{1, 2, 3}), FITError);
}

TEST(FitReader, DecodesRecordFields) {
    Bytes records = recordDef();
    record(records, 1'000'000'000, 12345, 0xF6);
    record(records, 1'000'000'001, 0xFFFFFFFF, 0x7F);
    record(records, 0xFFFFFFFF, 1000, 20); // no timestamp: no sample
    const auto s = FIT::samples(file(records));
    ASSERT_EQ(s.size(), 2u);
    // FIT counts seconds from the end of 1989, which is 631065600 s after the Unix epoch.
    EXPECT_DOUBLE_EQ(s[0].time.secondsSince1970(), 631065600.0 + 1e9);
    // Depth is stored in millimetres, and the temperature byte is signed: 0xF6 is -10.
    EXPECT_DOUBLE_EQ(*s[0].depthM, 12.345);
    EXPECT_EQ(s[0].temperatureC, -10.0);
    // The all-ones depth and 0x7F, the largest signed byte, mean no value. They empty their own
    // field but keep the sample, unlike a missing timestamp.
    EXPECT_FALSE(s[1].depthM);
    EXPECT_FALSE(s[1].temperatureC);
}

TEST(FitReader, BigEndianAndCompressedTimestamps) {
    Bytes records = recordDef(true);
    records.insert(records.end(), {0x00, 0, 0, 0, 0x3E, 0, 0, 0x03, 0xE8, 20, 0, 0});
    // Compressed header: local type 0, offset 3 after running low bits 30: wraps to 0x43.
    records.insert(records.end(), {0x83, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 5, 20, 0, 0});
    // The second message's own timestamp field is all ones, so its time comes from the header:
    // 0x3E is 62, and 5 s later is 67, or 0x43.
    const auto s = FIT::samples(file(records));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_DOUBLE_EQ(s[0].time.secondsSince1970(), 631065600.0 + 0x3E);
    EXPECT_DOUBLE_EQ(*s[0].depthM, 1.0);
    EXPECT_DOUBLE_EQ(s[1].time.secondsSince1970(), 631065600.0 + 0x43);
}

TEST(FitReader, DamagedFiles) {
    Bytes noDef;
    record(noDef, 1, 1, 1);
    // Unlike the FitMessages walk, which ends quietly at an undefined local type, this reader
    // throws.
    EXPECT_THROW(FIT::samples(file(noDef)), FITError);
    Bytes cut = recordDef();
    record(cut, 1, 1, 1);
    auto bytes = file(cut, static_cast<std::uint32_t>(cut.size() + 100));
    // Removes the two checksum bytes and the last three bytes of the 12-byte message.
    bytes.resize(bytes.size() - 5); // the last message no longer fits
    try {
        FIT::samples(bytes);
        ADD_FAILURE();
    } catch (const FITError& e) {
        EXPECT_EQ(e.kind(), FITError::Kind::truncated);
    }
}

} // namespace ostrakel_tests::fit_reader_test_cpp
