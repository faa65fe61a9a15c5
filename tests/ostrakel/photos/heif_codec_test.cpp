// HEIF photos: the header as shown, the file's own rotation applied once, transparency over
// white, scaling, the Exif block, and refusals of what is no usable HEIF file.
#include "ostrakel/photos/heif_codec.hpp"

#include "ostrakel/photos/exif_reader.hpp"

#include "photo_fixtures.hpp"
#include "tests/support/heic_files.hpp"
#include "tiff_builder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace ostrakel_tests::heif_codec_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::tests;

std::array<int, 3> pixel(const ImageCodec::Picture& p, std::int64_t x, std::int64_t y) {
    const auto at = static_cast<std::size_t>((y * p.width + x) * 3);
    return {p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
}

bool near(std::array<int, 3> a, std::array<int, 3> b) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > 24) {
            return false;
        }
    }
    return true;
}

TEST(HeifCodec, AppliesTheFilesOwnTurnOnceAsExifOrientationsTurn) {
    // The stored picture turned by the decoder must match the same picture turned by the
    // Exif rules the JPEG path uses.
    const auto stored = HeifCodec::decode(makeHeic(64, 32, 1), 1000);
    ASSERT_EQ(stored.width, 64);
    ASSERT_EQ(stored.height, 32);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string file = makeHeic(64, 32, orientation);
        const auto header = HeifCodec::readHeader(file);
        const auto shown = HeifCodec::decode(file, 1000);
        const auto expected = ImageCodec::upright(stored, orientation);
        EXPECT_EQ(header.width, expected.width) << orientation;
        EXPECT_EQ(header.height, expected.height) << orientation;
        ASSERT_EQ(shown.width, expected.width) << orientation;
        ASSERT_EQ(shown.height, expected.height) << orientation;
        // The centre of each quarter tells where the stored corners went.
        for (const auto& [fx, fy] :
             {std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 3}, std::pair{3, 3}}) {
            const auto x = shown.width * fx / 4;
            const auto y = shown.height * fy / 4;
            EXPECT_TRUE(near(pixel(shown, x, y), pixel(expected, x, y)))
                << "orientation " << orientation << " at " << x << "," << y;
        }
    }
}

TEST(HeifCodec, ScalesDownNeverUpAndLaysTransparencyOverWhite) {
    const std::string file = makeHeic(200, 100, 1, {}, true);
    const auto small = HeifCodec::decode(file, 50);
    EXPECT_EQ(small.width, 50);
    EXPECT_EQ(small.height, 25);
    const auto full = HeifCodec::decode(file, 5000);
    ASSERT_EQ(full.width, 200);
    EXPECT_EQ(full.height, 100);
    EXPECT_TRUE(near(pixel(full, 50, 25), {255, 255, 255}));
    EXPECT_TRUE(near(pixel(full, 150, 25), {20, 200, 90}));
    EXPECT_TRUE(near(pixel(full, 50, 75), {230, 30, 90}));
}

TEST(HeifCodec, ReadsTheExifBlock) {
    const std::string tiff = TiffBuilder(false).build(
        {shortEntry(0x0112, 6)}, {asciiEntry(0x9003, "2024:05:06 10:20:30")},
        {asciiEntry(1, "N"), rationalEntry(2, {12, 30, 0}), asciiEntry(3, "E"),
         rationalEntry(4, {30, 0, 0})});
    const auto header = HeifCodec::readHeader(makeHeic(32, 16, 1, tiff));
    ASSERT_FALSE(header.exif.empty());
    const auto fields = readExifFields(header.exif);
    EXPECT_EQ(fields.dateTimeOriginal, std::optional<std::string>("2024:05:06 10:20:30"));
    EXPECT_EQ(fields.orientation, std::optional<int>(6));
    EXPECT_TRUE(HeifCodec::readHeader(makeHeic(32, 16)).exif.empty());
}

TEST(HeifCodec, RefusesWhatIsNoUsableHeifFile) {
    const std::string good = makeHeic(64, 32);
    // Stored sizes past the limits, written into the image's size box: a side past the
    // longest, and sides within it whose product is more than a whole decode may hold.
    const auto withStoredSize = [&](std::uint32_t width, std::uint32_t height) {
        std::string bytes = good;
        const auto ispe = bytes.find("ispe");
        EXPECT_NE(ispe, std::string::npos);
        std::size_t at = ispe + 8; // after the box's version and flags
        for (const std::uint32_t value : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                bytes[at++] = static_cast<char>((value >> shift) & 0xFF);
            }
        }
        return bytes;
    };
    // A grid whose own data claims a canvas far past its size property.
    std::string bigCanvas = good;
    const auto idat = bigCanvas.find("idat");
    ASSERT_NE(idat, std::string::npos);
    ASSERT_EQ(bigCanvas[idat + 5] & 1, 0); // canvas in 16 bits
    for (std::size_t i : {4, 6}) {
        bigCanvas[idat + 4 + i] = '\x30';
        bigCanvas[idat + 4 + i + 1] = '\x00'; // 12288: each side fits, the whole does not
    }
    struct Case {
        const char* name;
        std::string bytes;
        ImageError::Kind kind;
    };
    const Case cases[] = {
        {"JPEG", makeJpeg(16, 16), ImageError::Kind::notImage},
        {"empty", std::string(), ImageError::Kind::notImage},
        {"file type only",
         std::string("\0\0\0\x18"
                     "ftypheic\0\0\0\0",
                     16),
         ImageError::Kind::malformed},
        {"pixels cut off", good.substr(0, good.size() - 40), ImageError::Kind::malformed},
        {"longer side than any photo", withStoredSize(40'960, 40'960), ImageError::Kind::tooLarge},
        {"sides whose product does not fit in 64 bits", withStoredSize(0xFFFF'FFFF, 0xFFFF'FFFF),
         ImageError::Kind::tooLarge},
        {"more pixels than a whole decode may hold", withStoredSize(8'000, 7'000),
         ImageError::Kind::tooLarge},
        {"grid canvas past its size", bigCanvas, ImageError::Kind::tooLarge},
    };
    // Both are refused before any pixel is decoded.
    for (const auto& c : cases) {
        for (const bool header : {true, false}) {
            try {
                if (header) {
                    (void)HeifCodec::readHeader(c.bytes);
                } else {
                    (void)HeifCodec::decode(c.bytes, 100);
                }
                ADD_FAILURE() << c.name << (header ? ": header" : ": picture") << " was read";
            } catch (const ImageError& error) {
                EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
            }
        }
    }
}

/// Four colours meeting off the tile edges, so misplaced or miscropped tiles show.
void quarters(int x, int y, std::uint8_t* rgb) {
    rgb[0] = x < 1000 ? 230 : 20;
    rgb[1] = y < 700 ? 200 : 30;
    rgb[2] = 90;
}

/// A phone's layout: the grid's own size property is the canvas, and the tiles together hold
/// more than twice a whole decode's pixels when counted at the canvas's size.
const std::string& phoneGrid() {
    static const std::string grid = heicGrid(2200, 1200, 256, 70, quarters);
    return grid;
}

TEST(HeifCodec, DecodesTileGridsWholeAndCroppedAsPhonesWriteThem) {
    const std::string& file = phoneGrid();
    ASSERT_FALSE(file.empty());
    const auto header = HeifCodec::readHeader(file);
    EXPECT_EQ(header.width, 2200);
    EXPECT_EQ(header.height, 1200);
    const auto full = HeifCodec::decode(file, 5000);
    ASSERT_EQ(full.width, 2200);
    ASSERT_EQ(full.height, 1200);
    struct Spot {
        std::int64_t x, y;
    };
    // Inside tiles, astride tile edges, and at the cropped right and bottom edges.
    for (const auto& [x, y] : {Spot{10, 10}, Spot{255, 256}, Spot{990, 690}, Spot{1010, 710},
                               Spot{2199, 10}, Spot{10, 1199}, Spot{2199, 1199}, Spot{1536, 512}}) {
        std::uint8_t expected[3];
        quarters(static_cast<int>(x), static_cast<int>(y), expected);
        EXPECT_TRUE(near(pixel(full, x, y), {expected[0], expected[1], expected[2]}))
            << x << "," << y;
    }
    const auto small = HeifCodec::decode(file, 550);
    EXPECT_EQ(small.width, 550);
    EXPECT_EQ(small.height, 300);
}

TEST(HeifCodec, RefusesGridsOfManyLargeTiles) {
    // The tiles' size property (the file's first) grown: each tile fits, all of them do not.
    std::string bigTiles = phoneGrid();
    const auto ispe = bigTiles.find("ispe");
    ASSERT_NE(ispe, std::string::npos);
    std::size_t at = ispe + 8;
    for (const std::uint32_t value : {8000u, 6000u}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bigTiles[at++] = static_cast<char>((value >> shift) & 0xFF);
        }
    }
    for (const bool header : {true, false}) {
        try {
            if (header) {
                (void)HeifCodec::readHeader(bigTiles);
            } else {
                (void)HeifCodec::decode(bigTiles, 100);
            }
            ADD_FAILURE() << "read";
        } catch (const ImageError& error) {
            EXPECT_EQ(error.kind(), ImageError::Kind::tooLarge) << error.what();
        }
    }
}

TEST(HeifCodec, DecodesOddSizesExactly) {
    // Coded pictures come in whole blocks; the file and the stream crop them.
    for (const auto& [width, height] : {std::pair{333, 201}, std::pair{17, 9}}) {
        const auto picture = HeifCodec::decode(makeHeic(width, height), 5000);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        EXPECT_TRUE(near(pixel(picture, width - 1, height - 1), {20, 30, 90})) << width;
        EXPECT_TRUE(near(pixel(picture, 0, 0), {230, 200, 90})) << width;
    }
}

TEST(HeifCodec, StopsWhenCancelled) {
    CancellationSource source;
    source.cancel();
    EXPECT_THROW((void)HeifCodec::decode(makeHeic(32, 32), 32, source.token()), CancellationError);
}

} // namespace

} // namespace ostrakel_tests::heif_codec_test_cpp
