// Decoding JPEG and PNG photos at a bounded size, turning them upright, writing JPEG without
// metadata, and refusing damaged, oversized and foreign bytes.
#include "ostrakel/photos/image_codec.hpp"

#include "photo_fixtures.hpp"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>

namespace ostrakel_tests::image_codec_test_cpp {

namespace {

using namespace ostrakel;
using ImageCodec::Picture;

// Rows are packed without padding, three bytes to a pixel, so pixel (5, 3) of a picture 16 wide
// has its green at (3 * 16 + 5) * 3 + 1 = 160. Nothing is checked here: x, y and c must lie inside
// the picture.
int channelAt(const Picture& p, std::int64_t x, std::int64_t y, int c) {
    return p.rgb[static_cast<std::size_t>((y * p.width + x) * 3 + c)];
}

// Overwrites four bytes in place, so the string must already reach past them. The first shift is
// 24, which puts the highest byte first, as PNG stores its numbers: 40000 becomes 00 00 9C 40.
void putBigEndian32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    }
}

/// The PNG with its IHDR width set and the chunk's CRC made right again.
std::string pngWithWidth(std::string png, std::uint32_t width) {
    // The width follows the 8-byte signature, the chunk's length and its type, 4 bytes each.
    putBigEndian32(png, 16, width);
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12,
    // which end where the CRC itself is stored, at 29. With the old CRC the file would count as
    // damaged, and the size limit would not be what refuses it.
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    putBigEndian32(png, 29, static_cast<std::uint32_t>(crc));
    return png;
}

/// The JPEG with the size of its frame header set.
std::string jpegWithSize(std::string jpeg, unsigned width, unsigned height) {
    // Expects a baseline frame header, marked FF C0. Two length bytes and one for the sample
    // precision follow the marker, so the height starts at offset 5 and the width after it, high
    // byte first. The coded pixel data stays as it was.
    const auto at = jpeg.find("\xFF\xC0");
    jpeg[at + 5] = static_cast<char>(height >> 8);
    jpeg[at + 6] = static_cast<char>(height & 0xFF);
    jpeg[at + 7] = static_cast<char>(width >> 8);
    jpeg[at + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

TEST(ImageCodec, FullSizeJpegMatchesAnIndependentDecoder) {
    const std::string jpeg = tests::makeJpeg(64, 40);
    const auto reference = tests::decodeJpeg(jpeg);
    ASSERT_TRUE(reference);
    // The bound of 100 is above the longer side of 64, so nothing is scaled and the bytes can be
    // compared exactly.
    const Picture picture = ImageCodec::decode(jpeg, 100);
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 40);
    EXPECT_EQ(picture.rgb, reference->data);
}

TEST(ImageCodec, ReducesToTheLongerSideAndAveragesThePixels) {
    const std::string jpeg = tests::makeJpeg(600, 400);
    const auto reference = tests::decodeJpeg(jpeg);
    ASSERT_TRUE(reference);
    // The longer side goes from 600 to 150, a factor of 4, and the shorter follows from 400 to
    // 100.
    const Picture picture = ImageCodec::decode(jpeg, 150);
    ASSERT_EQ(picture.width, 150);
    ASSERT_EQ(picture.height, 100);
    // Each target pixel covers 4 x 4 source pixels; the reduced decode stays near their mean.
    for (const auto& [x, y] : {std::pair{0, 0}, {75, 50}, {149, 99}, {20, 80}}) {
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    // The block is taken from the full-size reference, whose rows are 600 pixels
                    // wide. The last point, (149, 99), covers columns 596 to 599 and rows 396 to
                    // 399, just inside the picture.
                    sum += reference->data[static_cast<std::size_t>(
                        ((y * 4 + dy) * 600 + (x * 4 + dx)) * 3 + c)];
                }
            }
            // The sum holds 16 samples. A tolerance is needed because a reduced decode need not
            // round as a plain mean of the full-size pixels does.
            EXPECT_NEAR(channelAt(picture, x, y, c), sum / 16, 12) << x << "," << y << " c" << c;
        }
    }
    // Never enlarged.
    const Picture small = ImageCodec::decode(tests::makeJpeg(30, 20), 2560);
    EXPECT_EQ(small.width, 30);
    EXPECT_EQ(small.height, 20);
}

TEST(ImageCodec, PngTransparencyIsLaidOverWhite) {
    const std::string png = tests::makePng(16, 8, false);
    const auto reference = tests::decodePng(png);
    ASSERT_TRUE(reference);
    const Picture picture = ImageCodec::decode(png, 16);
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 8);
    for (int x : {0, 5, 15}) {
        // The reference keeps four channels per pixel, the picture only three, so each is indexed
        // by its own step. Row 3 is the one compared.
        const auto* rgba = &reference->data[static_cast<std::size_t>((3 * 16 + x) * 4)];
        const int alpha = rgba[3];
        for (int c = 0; c < 3; ++c) {
            // Adding 127 before the division rounds to the nearest value. A channel of 100 at
            // alpha 128 gives (12800 + 32385 + 127) / 255 = 177, and alpha 0 gives pure white,
            // 255. The comparison is exact, so the codec has to round the same way.
            const int expected = (rgba[c] * alpha + 255 * (255 - alpha) + 127) / 255;
            EXPECT_EQ(channelAt(picture, x, 3, c), expected);
        }
    }
}

TEST(ImageCodec, UprightTurnsEveryExifOrientation) {
    // 3 x 2: pixel value = index, so every corner can be told apart.
    Picture p;
    p.width = 3;
    p.height = 2;
    for (std::uint8_t i = 0; i < 6; ++i) {
        // All three channels carry the index, so reading one of them later is enough to identify
        // the pixel.
        p.rgb.insert(p.rgb.end(), {i, i, i});
    }
    struct Case {
        int orientation;
        std::int64_t width;
        std::vector<std::uint8_t> shown; ///< values row by row
    };
    // Orientation 6 is a quarter turn clockwise: the left column 0, 3, read from the bottom,
    // becomes the top row 3, 0. Orientations 5 to 8 swap the sides. Exif defines only 1 to 8, and
    // 9 must leave the picture as it is.
    const Case cases[] = {
        {1, 3, {0, 1, 2, 3, 4, 5}}, {2, 3, {2, 1, 0, 5, 4, 3}}, {3, 3, {5, 4, 3, 2, 1, 0}},
        {4, 3, {3, 4, 5, 0, 1, 2}}, {5, 2, {0, 3, 1, 4, 2, 5}}, {6, 2, {3, 0, 4, 1, 5, 2}},
        {7, 2, {5, 2, 4, 1, 3, 0}}, {8, 2, {2, 5, 1, 4, 0, 3}}, {9, 3, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        const Picture turned = ImageCodec::upright(p, c.orientation);
        EXPECT_EQ(turned.width, c.width) << "orientation " << c.orientation;
        // A turn keeps all six pixels, so the height follows from the width: 6 / 2 = 3.
        EXPECT_EQ(turned.height, 6 / c.width) << "orientation " << c.orientation;
        std::vector<std::uint8_t> values;
        for (std::size_t i = 0; i < turned.rgb.size(); i += 3) {
            values.push_back(turned.rgb[i]);
        }
        EXPECT_EQ(values, c.shown) << "orientation " << c.orientation;
    }
}

TEST(ImageCodec, WrittenJpegHoldsOnlyThePixels) {
    const Picture picture = ImageCodec::decode(tests::makeJpeg(40, 30), 40);
    const std::string jpeg = ImageCodec::encodeJpeg(picture, 80);
    const auto back = tests::decodeJpeg(jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 40);
    EXPECT_EQ(back->height, 30);
    EXPECT_FALSE(tests::readExif(jpeg).hasExif);
    // Searches the raw bytes as well, so the result does not rest on the Exif reader alone.
    EXPECT_FALSE(tests::contains(jpeg, "Exif"));
    EXPECT_THROW(ImageCodec::encodeJpeg(Picture{}, 80), ImageError);
    Picture broken = picture;
    // One byte short of the 40 * 30 * 3 = 3600 that the sides call for. The encoder must notice
    // this instead of reading past the buffer.
    broken.rgb.pop_back();
    EXPECT_THROW(ImageCodec::encodeJpeg(broken, 80), ImageError);
}

TEST(ImageCodec, HeaderGivesTheStoredSizeAndTheExifData) {
    const std::string jpeg = tests::withSegments(tests::makeJpeg(48, 32), {tests::exifSegment()});
    const auto header = ImageCodec::readHeader(jpeg);
    EXPECT_EQ(header.format, ImageCodec::Format::jpeg);
    EXPECT_EQ(header.width, 48);
    EXPECT_EQ(header.height, 32);
    // "MM" is the byte order mark that opens big-endian TIFF data, so the block is handed over
    // from its TIFF header on, without the "Exif" identifier that precedes it in a JPEG segment.
    // The PNG below must give the same start.
    EXPECT_TRUE(header.exif.starts_with("MM"));
    const auto png = ImageCodec::readHeader(tests::makePng(12, 7, true));
    EXPECT_EQ(png.format, ImageCodec::Format::png);
    EXPECT_EQ(png.width, 12);
    EXPECT_EQ(png.height, 7);
    EXPECT_TRUE(png.exif.starts_with("MM"));
    EXPECT_TRUE(ImageCodec::readHeader(tests::makeJpeg(8, 8)).exif.empty());
}

TEST(ImageCodec, RefusesForeignDamagedAndOversizedBytes) {
    const std::string jpeg = tests::makeJpeg(64, 64);
    const std::string png = tests::makePng(16, 16, false);
    struct Case {
        const char* name;
        std::string bytes;
        ImageError::Kind kind;
    };
    // The opening bytes decide between the kinds: three bytes of a JPEG are enough to make it a
    // malformed image, while a foreign signature or no bytes at all is notImage. The size cases
    // change only header fields, so tooLarge has to come from the claimed size: 12000 x 12000 is
    // 144 million pixels. The last case inserts its chunk at offset 33, right after IHDR.
    const Case cases[] = {
        {"empty", "", ImageError::Kind::notImage},
        {"gif", "GIF89a\x01\x00\x01\x00", ImageError::Kind::notImage},
        {"heic",
         std::string("\0\0\0\x18"
                     "ftypheic\0\0\0\0",
                     16),
         ImageError::Kind::notImage},
        {"jpeg start only", jpeg.substr(0, 3), ImageError::Kind::malformed},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2), ImageError::Kind::malformed},
        {"truncated png", png.substr(0, png.size() - 30), ImageError::Kind::malformed},
        {"png bad crc",
         [&] {
             std::string bad = png;
             // Flips one bit in the stored CRC of IHDR and leaves the chunk's data intact, so only
             // the checksum can give the damage away.
             bad[29] ^= 0x01;
             return bad;
         }(),
         ImageError::Kind::malformed},
        {"jpeg side over the limit", jpegWithSize(jpeg, 40000, 64), ImageError::Kind::tooLarge},
        {"jpeg pixels over the limit", jpegWithSize(jpeg, 12000, 12000),
         ImageError::Kind::tooLarge},
        {"jpeg without pixels", jpegWithSize(jpeg, 0, 64), ImageError::Kind::malformed},
        {"png side over the limit", pngWithWidth(png, 40000), ImageError::Kind::tooLarge},
        {"jpeg scans over the limit", tests::makeManyScanJpeg(16, 16, ImageCodec::maxScans + 1),
         ImageError::Kind::tooLarge},
        // A text chunk that claims 1.9 GB: refused before any buffer of that size is made.
        {"png chunk past the end",
         png.substr(0, 33) + std::string("\x72\x00\x00\x00iTXtXML", 11) + png.substr(33),
         ImageError::Kind::malformed},
    };
    for (const auto& c : cases) {
        try {
            // Reaching the next line means that nothing was thrown, which fails the case by name,
            // and the loop still goes on to the others.
            ImageCodec::decode(c.bytes, 256);
            ADD_FAILURE() << c.name << " decoded";
        } catch (const ImageError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
        }
    }
}

TEST(ImageCodec, StopsWhenCancelled) {
    CancellationSource source;
    // Cancelled before the decode starts, so the outcome does not depend on timing.
    source.cancel();
    const std::string jpeg = tests::makeJpeg(256, 256);
    EXPECT_THROW(ImageCodec::decode(jpeg, 64, source.token()), CancellationError);
    EXPECT_THROW(ImageCodec::decode(tests::makePng(256, 256, false), 64, source.token()),
                 CancellationError);
}

} // namespace

} // namespace ostrakel_tests::image_codec_test_cpp
