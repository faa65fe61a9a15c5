// Submission photos: the strict scrub with its size rule, the metadata test and the description.
#include "ostrakel/community/vizu_atlas_photo.hpp"

#include "ostrakel/util/json_errors.hpp"

#include "jpeg_segments_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ostrakel_tests::vizu_atlas_photo_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::tests;
using namespace std::string_literals;

// Builds tiny JPEG byte strings by hand and checks which ones the scrub accepts, which bytes it
// keeps, when metadata is reported and how a photo is described as JSON. The samples are marker
// segments joined in a chosen order and wrapped by photoJpeg in start and end markers. They hold
// no real picture, so the results rest on structure and on the size in the frame header. The scan
// header and image data below are shared by the structure tests.
const std::string kPhotoScanHeader = jpegSegment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
// FF 00 is an escaped FF byte and FF D3 a restart marker. Both belong to the image data, so
// neither may be taken for the end of the scan. The length 7 is given because the literal holds a
// zero byte, where a plain C string would stop.
const std::string kPhotoData("\x12\xFF\x00\x34\xFF\xD3\x56", 7);

// Adds the start marker FF D8 and the end marker FF D9. Cases that need a missing or cut ending
// join their bytes by hand instead.
std::string photoJpeg(const std::string& body) {
    return "\xFF\xD8" + body + "\xFF\xD9";
}

TEST(VizuAtlasPhoto, AcceptsAndRefusesByStructureAndSize) {
    const std::string scan = kPhotoScanHeader + kPhotoData;
    // An empty size means that the scrub must refuse the bytes. A side of 2048 passes and 2049 is
    // refused in either direction. A segment's length counts its own two bytes, so 0 and 1 are
    // impossible. The segment past the end claims 0x1000, or 4096 bytes, with three left. With two
    // frame headers the later one gives the size, here 10 by 11.
    const struct {
        const char* name;
        // A std::string, not a char pointer, because many samples hold zero bytes.
        std::string bytes;
        std::optional<std::pair<int, int>> size;
    } cases[] = {
        {"baseline 2048x1536", photoJpeg(jpegFrame(2048, 1536) + scan), std::pair{2048, 1536}},
        {"progressive frame",
         photoJpeg(jpegFrame(30, 20, 0xC2) + scan + jpegSegment(0xC4, "tbl") + scan),
         std::pair{30, 20}},
        {"later frame wins", photoJpeg(jpegFrame(9, 9) + jpegFrame(10, 11) + scan),
         std::pair{10, 11}},
        {"2049 wide", photoJpeg(jpegFrame(2049, 10) + scan), std::nullopt},
        {"2049 high", photoJpeg(jpegFrame(10, 2049) + scan), std::nullopt},
        {"zero height", photoJpeg(jpegFrame(10, 0) + scan), std::nullopt},
        {"no scan", photoJpeg(jpegFrame(10, 10)), std::nullopt},
        {"no frame", photoJpeg(scan), std::nullopt},
        {"only markers", "\xFF\xD8\xFF\xD9", std::nullopt},
        {"three bytes", "\xFF\xD8\xFF", std::nullopt},
        {"png", std::string("\x89PNG\r\n\x1A\n", 8), std::nullopt},
        {"short frame header", photoJpeg(jpegSegment(0xC0, "12345") + scan), std::nullopt},
        {"segment length 0", photoJpeg(std::string("\xFF\xE0\x00\x00", 4) + jpegFrame(5, 5) + scan),
         std::nullopt},
        {"segment length 1", photoJpeg(std::string("\xFF\xE0\x00\x01", 4) + jpegFrame(5, 5) + scan),
         std::nullopt},
        {"segment past the end", "\xFF\xD8" + jpegFrame(5, 5) + "\xFF\xE1\x10\x00"s + "abc",
         std::nullopt},
        {"cut in the image data", "\xFF\xD8" + jpegFrame(5, 5) + kPhotoScanHeader + "\x12\x34",
         std::nullopt},
        {"cut after a lone FF", "\xFF\xD8" + jpegFrame(5, 5) + kPhotoScanHeader + "\x12\xFF"s,
         std::nullopt},
        {"no end marker", "\xFF\xD8" + jpegFrame(5, 5) + jpegSegment(0xDB, "q"), std::nullopt},
        {"marker 10", photoJpeg(jpegFrame(5, 5) + jpegSegment(0x10, "x") + scan), std::nullopt},
        {"second start", photoJpeg(jpegFrame(5, 5) + "\xFF\xD8" + scan), std::nullopt},
        {"no marker where one must be", photoJpeg(jpegFrame(5, 5) + "x" + scan), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto out = VizuAtlasSubmit::scrubJpeg(c.bytes);
        // Must stop the test on a mismatch, because the lines below read c.size whenever out has a
        // value.
        ASSERT_EQ(out.has_value(), c.size.has_value()) << c.name;
        if (out) {
            EXPECT_EQ(out->width, c.size->first) << c.name;
            EXPECT_EQ(out->height, c.size->second) << c.name;
        }
    }
}

TEST(VizuAtlasPhoto, DropsMetadataKeepsFillFreeImageDataInOrder) {
    // The E0 and EE segments are the two application segments that the scrub keeps.
    const std::string app0 = jpegSegment(0xE0, "JFIF");
    const std::string app14 = jpegSegment(0xEE, "Adobe");
    // The s suffix keeps the leading zero byte of the restart interval, which a plain literal
    // would lose.
    const std::string tables =
        jpegSegment(0xDB, "quant") + jpegSegment(0xC4, "huff") + jpegSegment(0xDD, "\x00\x04"s);
    const std::string scan = kPhotoScanHeader + kPhotoData;
    // scan begins with FF, so substr(1) drops that byte and three FF bytes take its place: the
    // marker now has two fill bytes before it. The end marker gets two as well, and "tail" follows
    // the end of the image.
    const std::string photo = "\xFF\xD8" + app0 + jpegSegment(0xE1, "Exif GPS") +
                              jpegSegment(0xE2, "ICC") + jpegSegment(0xED, "IPTC") + app14 +
                              jpegSegment(0xFE, "where we were") + tables + jpegFrame(8, 8) +
                              "\xFF\xFF\xFF" + scan.substr(1) + "\xFF\xFF\xFF\xD9" + "tail";
    // Makes sure the sample does carry metadata, or the check on the scrubbed bytes would prove
    // nothing.
    ASSERT_TRUE(VizuAtlasSubmit::hasMetadata(photo));
    const auto out = VizuAtlasSubmit::scrubJpeg(photo);
    ASSERT_TRUE(out);
    // The E1, E2, ED and FE segments, the fill bytes and the tail are gone. What is left keeps its
    // order, and the image data is copied byte for byte.
    EXPECT_EQ(out->bytes, photoJpeg(app0 + app14 + tables + jpegFrame(8, 8) + scan));
    EXPECT_FALSE(VizuAtlasSubmit::hasMetadata(out->bytes));
}

TEST(VizuAtlasPhoto, MetadataTest) {
    const std::string scan = kPhotoScanHeader + kPhotoData;
    EXPECT_TRUE(
        VizuAtlasSubmit::hasMetadata(photoJpeg(jpegSegment(0xFE, "c") + jpegFrame(2, 2) + scan)));
    // EF is the last application marker and counts as metadata like the others outside E0 and EE.
    EXPECT_TRUE(VizuAtlasSubmit::hasMetadata(
        photoJpeg(jpegSegment(0xEF, "app15") + jpegFrame(2, 2) + scan)));
    // There is no frame header here: the metadata test gives an answer even for bytes that the
    // scrub would refuse.
    EXPECT_FALSE(VizuAtlasSubmit::hasMetadata(
        photoJpeg(jpegSegment(0xE0, "J") + jpegSegment(0xEE, "A") + scan)));
    // The search ends at the scan, so a segment placed after the image data is not reported.
    EXPECT_FALSE(VizuAtlasSubmit::hasMetadata(
        photoJpeg(jpegFrame(2, 2) + scan + jpegSegment(0xE1, "late"))));
    // F2 lies outside the application range E0 to EF and is not a comment, so it does not count.
    EXPECT_FALSE(VizuAtlasSubmit::hasMetadata(photoJpeg(jpegSegment(0xF2, "reserved") + scan)));
    EXPECT_FALSE(VizuAtlasSubmit::hasMetadata("\xFF\xD8"));
}

TEST(VizuAtlasPhoto, DescriptionKeysAndRounding) {
    const AnyJSON bare = VizuAtlasSubmit::photoMeta(false, 640, 480, 12.3456, {}, {});
    // The whole object is compared, so this also proves that calibration and mat are left out when
    // not given. The angle is rounded to three decimals: 12.3456 becomes 12.346.
    const AnyJSON::Object expected{{"formatVersion", 1},
                                   {"view", "plan"},
                                   {"widthPx", 640},
                                   {"heightPx", 480},
                                   {"rotationDeg", 12.346}};
    EXPECT_EQ(bare, AnyJSON(expected));
    // The halfway case of a negative angle goes to -1.234, not to -1.235, so it is not rounded
    // away from zero.
    EXPECT_EQ(*VizuAtlasSubmit::photoMeta(true, 1, 1, -1.2345, {}, {}).find("rotationDeg"),
              AnyJSON(-1.234));

    VizuAtlasSubmit::Calibration cal{{1, 2}, {3, 4}};
    const AnyJSON plain = VizuAtlasSubmit::photoMeta(true, 1, 1, 0, cal, {});
    EXPECT_EQ(*plain.find("view"), AnyJSON("section"));
    // While the distance and the point names are unset, the calibration holds p1 and p2 and no
    // other key.
    EXPECT_EQ(*plain.find("calibration"),
              AnyJSON(AnyJSON::Object{{"p1", AnyJSON::Array{1, 2}}, {"p2", AnyJSON::Array{3, 4}}}));
    cal.realDistanceM = 5.5;
    cal.pointB = "B";
    const AnyJSON full =
        VizuAtlasSubmit::photoMeta(false, 1, 1, 0, cal, VizuBackdrop::Mat{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(*full.find("calibration")->find("realDistanceM"), AnyJSON(5.5));
    EXPECT_EQ(*full.find("calibration")->find("pointB"), AnyJSON("B"));
    // pointA was never set, so its key is absent rather than null.
    EXPECT_EQ(full.find("calibration")->find("pointA"), nullptr);
    // The six matrix numbers become one flat array in their own order.
    EXPECT_EQ(*full.find("mat"), AnyJSON(AnyJSON::Array{1, 2, 3, 4, 5, 6}));

    // JSON has no form for NaN, so the description throws instead of writing a broken number.
    EXPECT_THROW(VizuAtlasSubmit::photoMeta(false, 1, 1, std::nan(""), {}, {}), EncodingError);
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_photo_test_cpp
