// The FIT record walk over files written byte by byte.
#include "ostrakel/divefile/fit_messages.hpp"

#include "tests/ostrakel/divefile/divefile_fixtures.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ostrakel_tests::fit_messages_test_cpp {

namespace {

using divefile_fixtures::Bytes;
using divefile_fixtures::FitWriter;
using ostrakel::FitMessages::Fields;

// One visitor call, with the fields stored by value so that it outlives the walk. The defaulted
// comparison lets a test check a whole list of calls at once.
struct Call {
    int global;
    Fields fields;
    std::optional<std::int64_t> timestamp;
    bool operator==(const Call&) const = default;
};

// Collects the calls in file order. Message 21 is not in the default set, so a test can use it as
// one the visitor must not see.
std::vector<Call> walk(const Bytes& file, std::set<int> wanted = {20, 319}) {
    std::vector<Call> calls;
    ostrakel::FitMessages::visit(file, wanted, [&](int global, const Fields& fields, auto ts) {
        calls.push_back({global, fields, ts});
    });
    return calls;
}

// The smallest useful file: one definition and one data message. Field 253 is the timestamp, so a
// walk gives {1, 42} as the fields and 1000 as the time, not two fields.
FitWriter oneRecord() {
    FitWriter w;
    w.define(0, 20, {{253, 4}, {1, 2}}).data(0, {1000, 42});
    return w;
}

TEST(FitMessages, HeaderGate) {
    struct Case {
        const char* name;
        Bytes file;
        std::size_t calls;
    };
    const auto good = oneRecord().file();
    // Byte 0 holds the header's own length, from which the start of the records is found; 200
    // points beyond the end of this file and 11 is one below the smallest accepted length.
    auto hugeHeader = good;
    hugeHeader[0] = 200;
    auto tinyHeader = good;
    tinyHeader[0] = 11;
    const std::vector<Case> cases{
        {"empty", {}, 0},
        {"eleven bytes", Bytes(good.begin(), good.begin() + 11), 0},
        {"lower-case type text", oneRecord().file(14, std::nullopt, ".fit"), 0},
        {"header larger than file", hugeHeader, 0},
        {"header below 12", tinyHeader, 0},
        {"14-byte header", good, 1},
        {"12-byte header", oneRecord().file(12), 1},
        // The walk ends at the file's end, so a huge declared size neither overflows nor reads
        // past the data; the trailing checksum bytes then form an undefined record.
        {"data size beyond the file", oneRecord().file(14, 0xFFFFFFFFu), 1},
        {"data size zero", oneRecord().file(14, 0), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(walk(c.file).size(), c.calls) << c.name;
    }
}

TEST(FitMessages, ChecksumIsNotVerified) {
    // In a 14-byte header, bytes 12 and 13 are the header's checksum, and the file's last two
    // bytes are the checksum of the file. Flipping every bit of a byte makes sure that it differs.
    auto file = oneRecord().file();
    file[12] ^= 0xFF;
    file.back() ^= 0xFF;
    EXPECT_EQ(walk(file), (std::vector<Call>{{20, {{1, 42}}, 1000}}));
}

TEST(FitMessages, CompressedTimestampsRollOverFiveBits) {
    FitWriter w;
    // Running timestamp 94 ends in binary 11110; offset 3 is 5 s later, offset 31 is 31 − 30.
    w.define(0, 20, {{253, 4}, {1, 1}}).data(0, {94, 1});
    // Local type 1 has no field 253, so its time can come only from the compressed header.
    w.define(1, 20, {{1, 1}}).compressed(1, 3, {2}).compressed(1, 31, {3});
    const auto calls = walk(w.file());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].timestamp, 99);
    // The first compressed message moved the running time to 99, whose low five bits are 3; offset
    // 31 is 28 s later, so 127.
    EXPECT_EQ(calls[2].timestamp, 127);
}

TEST(FitMessages, InvalidTimestampKeepsTheRunningOne) {
    FitWriter w;
    w.define(0, 20, {{253, 4}, {1, 1}}).data(0, {500, 1}).data(0, {0xFFFFFFFFu, 2});
    w.define(1, 20, {{1, 1}}).compressed(1, 22, {3});
    const auto calls = walk(w.file());
    ASSERT_EQ(calls.size(), 3u);
    // The message is still reported, without a time; only the running timestamp ignores the
    // invalid value.
    EXPECT_EQ(calls[1].timestamp, std::nullopt);
    EXPECT_EQ(calls[1].fields, (Fields{{1, 2}}));
    // 500 ends in 20; offset 22 is 2 s later.
    EXPECT_EQ(calls[2].timestamp, 502);
}

TEST(FitMessages, UnwantedMessagesStillSetTheRunningTimestamp) {
    FitWriter w;
    w.define(0, 21, {{253, 4}}).data(0, {1000});
    // 1000 ends in 8 in its low five bits, so offset 9 gives 1001. The plain message after it has
    // no timestamp field and gets none: the running time is lent only to compressed headers.
    w.define(1, 20, {{1, 1}}).compressed(1, 9, {7}).data(1, {8});
    const auto calls = walk(w.file());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].timestamp, 1001);
    EXPECT_EQ(calls[1].timestamp, std::nullopt);
}

TEST(FitMessages, ByteOrderOfTheGlobalNumberAndFields) {
    FitWriter big;
    big.define(0, 319, {{0, 1}, {1, 2}}, true).data(0, {3, 0x1234});
    const auto calls = walk(big.file());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].global, 319);
    EXPECT_EQ(calls[0].fields, (Fields{{0, 3}, {1, 0x1234}}));
    // Looks at the bytes the fixture wrote, since a writer and a reader that both ignored the byte
    // order would still agree. 319 is 0x013F and sits at bytes 3 and 4 of the definition.
    const auto& records = big.records();
    EXPECT_EQ(records[3], 0x01);
    EXPECT_EQ(records[4], 0x3F);
    FitWriter little;
    little.define(0, 319, {{1, 2}});
    EXPECT_EQ(little.records()[3], 0x3F);
    EXPECT_EQ(little.records()[4], 0x01);
}

TEST(FitMessages, FieldSizes) {
    FitWriter w;
    // Sizes 1, 2, 3, 4 and 8 are read (8 as its first four bytes); 5 is skipped; a repeated
    // field number keeps the later value.
    w.define(0, 20, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {8, 8}, {5, 5}, {1, 1}})
        .data(0, {0xFF, 0xFFFF, 0x010203, 0x7FFFFFFF, 0x1122334455667788ull, 9, 6});
    // Little-endian, the eight-byte value starts with 88 77 66 55, hence 0x55667788. All-ones
    // values such as 0xFFFF come through as they are, so judging them is left to the caller.
    EXPECT_EQ(
        walk(w.file()),
        (std::vector<Call>{
            {20, {{1, 6}, {2, 0xFFFF}, {3, 0x010203}, {4, 0x7FFFFFFF}, {8, 0x55667788}}, {}}}));
}

TEST(FitMessages, DeveloperFieldsAreSkippedBySize) {
    FitWriter w;
    // Each message carries 3 + 7 developer bytes after its field. If they were not stepped over,
    // the second message's header would be looked for among them.
    w.define(0, 20, {{1, 1}}, false, {3, 7}).data(0, {1}).data(0, {2});
    const auto calls = walk(w.file());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].fields, (Fields{{1, 2}}));
}

// Each case puts damage after one good record. A count of 1 shows that the good record is kept and
// that the walk stops without an error.
TEST(FitMessages, DamagedRecordsEndTheWalk) {
    struct Case {
        const char* name;
        FitWriter writer;
        std::size_t calls;
    };
    std::vector<Case> cases;
    {
        FitWriter w = oneRecord();
        // A valid message follows the bad header, so a walk that skipped the bad byte and went on
        // would report two calls.
        w.raw({0x05}).data(0, {1001, 1});
        cases.push_back({"data of an undefined local type", w, 1});
    }
    {
        FitWriter w = oneRecord();
        // In 0xE0 the top bit marks a compressed header and the next two bits give local type 3,
        // which was never defined.
        w.raw({0xE0});
        cases.push_back({"compressed header of an undefined local type", w, 1});
    }
    {
        FitWriter w = oneRecord();
        // Local type 0 needs 4 + 2 bytes after its header, and only one is there.
        w.raw({0x00, 0x01});
        cases.push_back({"message cut short", w, 1});
    }
    {
        FitWriter w = oneRecord();
        w.raw({0x41, 0x00, 0x00, 0x14});
        cases.push_back({"definition cut short", w, 1});
    }
    {
        FitWriter w = oneRecord();
        // The list announces five fields of three bytes each but holds two bytes.
        w.raw({0x41, 0x00, 0x00, 0x14, 0x00, 0x05, 0x01, 0x01});
        cases.push_back({"field list cut short", w, 1});
    }
    {
        FitWriter w = oneRecord();
        // 0x61 is a definition with the developer bit 0x20 set, so a developer field count must
        // follow the empty field list.
        w.raw({0x61, 0x00, 0x00, 0x14, 0x00, 0x00});
        cases.push_back({"developer count missing", w, 1});
    }
    for (const auto& c : cases) {
        // The declared size covers only the records, so the checksum bytes are not records.
        EXPECT_EQ(walk(c.writer.file()).size(), c.calls) << c.name;
    }
}

TEST(FitMessages, EmptyMessagesStillAdvance) {
    FitWriter w;
    w.define(0, 20, {});
    // With no fields a message is its header byte alone, so each zero byte is a complete message
    // of local type 0. The walk must move on by that one byte to come to an end.
    w.raw(Bytes(100000, 0x00));
    EXPECT_EQ(walk(w.file()).size(), 100000u);
}

} // namespace

} // namespace ostrakel_tests::fit_messages_test_cpp
