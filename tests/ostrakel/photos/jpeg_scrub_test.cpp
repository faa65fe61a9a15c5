// Metadata segments walked out of real JPEG files, checked with independent readers.
#include "ostrakel/photos/jpeg_scrub.hpp"

#include "photo_fixtures.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::jpeg_scrub_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::tests;

TEST(JpegScrub, RealPhotoLosesEveryMetadataSegmentAndKeepsItsPixels) {
    const std::string clean = makeJpeg(64, 48);
    // The length of 12 keeps the zero byte that ends the identifier; without it the literal would
    // stop after 11 characters.
    const std::string icc = segment(0xE2, std::string("ICC_PROFILE\0", 12) + "profile");
    const std::string adobe = segment(0xEE, "Adobe\x00\x64\x00\x00\x00\x00\x01");
    const std::string photo = withSegments(
        clean, {exifSegment(), xmpSegment(), icc, iptcSegment(), adobe,
                commentSegment("Blue Hole, 28.5722 N 34.5375 E"), segment(0xEB, "maker notes"),
                segment(0xEF, "APP15"), segment(0xF3, "reserved")});
    // Makes sure that the input really carries a position and metadata; otherwise the checks for
    // their absence below would pass without proving anything.
    ASSERT_TRUE(readExif(photo).gpsLatitude);
    ASSERT_TRUE(JpegScrub::hasMetadata(photo));

    const auto out = JpegScrub::scrub(photo);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 64U);
    EXPECT_EQ(out->height, 48U);
    EXPECT_EQ(out->scans, 1U);
    // Only the Adobe segment is added to the clean file: everything else went, byte for byte.
    EXPECT_EQ(out->bytes, withSegments(clean, {adobe}));
    EXPECT_FALSE(readExif(out->bytes).hasExif);
    // This text stood in the comment segment, which an Exif reader does not look at, hence the
    // search of the raw bytes.
    EXPECT_FALSE(contains(out->bytes, "28.5722"));
    EXPECT_FALSE(contains(out->bytes, "ICC_PROFILE"));
    EXPECT_FALSE(JpegScrub::hasMetadata(out->bytes));
    // Decoding both files shows that the kept bytes still form a readable image with the same
    // pixels.
    EXPECT_EQ(decodeJpeg(out->bytes), decodeJpeg(clean));
}

TEST(JpegScrub, ProgressivePhotoKeepsEveryScanAndTable) {
    const std::string photo = makeManyScanJpeg(40, 30, 8);
    const auto out = JpegScrub::scrub(photo);
    ASSERT_TRUE(out);
    EXPECT_GE(out->scans, 8U);
    // There is nothing to remove here, so the output must equal the input byte for byte, with the
    // tables between the scans still in place.
    EXPECT_EQ(out->bytes, photo);
}

TEST(JpegScrub, EveryCutOfARealPhotoIsRefused) {
    const std::string photo = withSegments(makeJpeg(16, 16), {exifSegment()});
    for (std::size_t cut = 0; cut + 1 < photo.size(); ++cut) {
        // Begins with the empty string and grows by one byte, so cuts fall inside markers,
        // lengths, segment contents and coded pixels alike. None may yield a partly scrubbed file.
        const auto out = JpegScrub::scrub(std::string_view(photo).substr(0, cut));
        ASSERT_FALSE(out) << "cut at " << cut;
    }
    // Whatever trails the end marker is not part of the image.
    const auto trailed = JpegScrub::scrub(photo + "trailing 28.5722 N");
    ASSERT_TRUE(trailed);
    // The tail holds a position too, so keeping it would leak what the scrub takes out; both
    // results must be identical.
    EXPECT_EQ(trailed->bytes, JpegScrub::scrub(photo)->bytes);
}

} // namespace

} // namespace ostrakel_tests::jpeg_scrub_test_cpp
