// Metadata stripping on real JPEG and PNG files, read back with libexif, libjpeg and libpng.
#include "ostrakel/photos/exif_gps.hpp"

#include "photo_fixtures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::exif_gps_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::tests;

// Stripping removes position, camera data, XMP, IPTC, comments and vendor segments, yet keeps the
// orientation, without which viewers would show a turned photo on its side. Both byte orders are
// tried because the orientation has to be read from the old Exif block before that block is
// replaced.
TEST(ExifGps, JpegLosesGpsAndEveryMetadataSegmentButKeepsPictureAndOrientation) {
    const std::string clean = makeJpeg(64, 48);
    for (const bool little : {false, true}) {
        SCOPED_TRACE(little ? "little-endian Exif" : "big-endian Exif");
        const std::string photo = withSegments(
            clean, {exifSegment({.littleEndian = little, .gps = true, .orientation = 6}),
                    xmpSegment(), extendedXmpSegment(), iptcSegment(),
                    commentSegment("Blue Hole, Dahab, 28.5722 N 34.5375 E"),
                    segment(0xE2, std::string("MPF\0", 4) + "MM\0*"),
                    segment(0xEB, "maker notes with the owner's name")});
        // The fixture itself carries what it should, as an independent reader sees it.
        const ExifFindings before = readExif(photo);
        // Without these checks the test could pass on a fixture that had no metadata to lose.
        ASSERT_TRUE(before.gpsLatitude);
        ASSERT_TRUE(before.make);
        ASSERT_TRUE(decodeJpeg(photo));

        const auto stripped = ExifGps::strip(photo);
        ASSERT_TRUE(stripped);
        const ExifFindings after = readExif(*stripped);
        EXPECT_EQ(after.gpsEntries, 0);
        EXPECT_FALSE(after.gpsLatitude);
        EXPECT_FALSE(after.make);
        EXPECT_EQ(after.orientation, 6);
        // A search of the raw bytes finds remains that an Exif reader would not report, such as
        // text left in a segment it skips.
        for (const std::string_view trace : {"GPS", "ns.adobe.com", "Photoshop", "Tallinn", "Dahab",
                                             "MPF", "TrevanorCam", "owner"}) {
            EXPECT_FALSE(contains(*stripped, trace)) << trace;
        }
        const auto original = decodeJpeg(clean);
        const auto shown = decodeJpeg(*stripped);
        ASSERT_TRUE(original && shown);
        // Decoded pixels are compared, not file bytes, because the stripped file still carries a
        // small Exif block for the orientation.
        EXPECT_EQ(*shown, *original);
    }
}

TEST(ExifGps, JpegWithoutMetadataComesBackUnchanged) {
    const std::string clean = makeJpeg(33, 17);
    EXPECT_EQ(ExifGps::strip(clean), clean);
    EXPECT_FALSE(ExifGps::has(clean));
    // An Exif block that holds nothing but the orientation is rewritten to the same bytes.
    const auto once = ExifGps::strip(withSegments(clean, {exifSegment()}));
    ASSERT_TRUE(once);
    // An Exif block counts as metadata until it has the exact form that strip writes. After one
    // pass has reports false, and a second pass changes nothing.
    EXPECT_TRUE(ExifGps::has(withSegments(clean, {exifSegment()})));
    EXPECT_FALSE(ExifGps::has(*once));
    EXPECT_EQ(ExifGps::strip(*once), once);
}

// The colour profile and the Adobe segment affect how colours are decoded, so both stay, byte for
// byte and in their order. The choice goes by the identifier inside the segment and not by the
// marker alone: the profile uses 0xE2, as does the MPF segment dropped in the first test.
TEST(ExifGps, JpegKeepsWhatViewersNeedAndDropsOnlyTheRest) {
    const std::string clean = makeJpeg(16, 16);
    // The explicit length of 14 keeps the zero byte after the name, where a plain literal would
    // end.
    const std::string icc = segment(0xE2, std::string("ICC_PROFILE\0\x01\x01", 14) + "profile");
    const std::string adobe = segment(0xEE, std::string("Adobe\0\x64\x00\x00\x00\x00\x01", 12));
    const std::string photo = withSegments(clean, {icc, adobe, commentSegment("note")});
    const auto stripped = ExifGps::strip(photo);
    ASSERT_TRUE(stripped);
    EXPECT_EQ(*stripped, withSegments(clean, {icc, adobe}));
}

TEST(ExifGps, JpegTrailerAndJfifThumbnailAreDropped) {
    const std::string clean = makeJpeg(16, 16);
    // Data after the end marker (an appended second picture, say) is not part of the photo.
    EXPECT_EQ(ExifGps::strip(clean + "appended GPS 59.43 24.75"), clean);
    // A JFIF header that carries a 1x1 thumbnail loses the thumbnail, not the header.
    std::string withThumbnail =
        clean.substr(0, 2) +
        segment(0xE0, std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x01\x01", 14) +
                          std::string("\x10\x20\x30", 3)) +
        clean.substr(20);
    // The start marker takes 2 bytes and the JFIF segment 18 (marker 2, length 2, payload 14), so
    // the clean header ends at byte 20. The 1x1 thumbnail adds 3 colour bytes; after stripping,
    // its width and height read zero and the segment length shrinks to match.
    const auto stripped = ExifGps::strip(withThumbnail);
    ASSERT_TRUE(stripped);
    EXPECT_EQ(stripped->substr(0, 20),
              clean.substr(0, 2) +
                  segment(0xE0, std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14)));
    EXPECT_TRUE(decodeJpeg(*stripped));
}

// A file that cannot be followed from start marker to end marker is refused as a whole, since
// metadata could sit in the part that was not understood.
TEST(ExifGps, JpegWhoseWalkCannotFinishIsRefused) {
    const std::string clean = makeJpeg(16, 16);
    const std::string gps = withSegments(clean, {exifSegment()});
    // The name Exif follows a 2-byte marker and a 2-byte length, so exifAt is the marker, exifAt +
    // 1 its code and exifAt + 2 the high byte of the length.
    const std::size_t exifAt = gps.find("Exif") - 4;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A segment length counts its own two bytes, so 1 is impossible and would send a walk
    // backwards.
    std::string lengthBelowTwo = gps;
    lengthBelowTwo[exifAt + 2] = 0;
    lengthBelowTwo[exifAt + 3] = 1;
    // A high byte of 0x7F claims at least 32512 bytes, more than this small picture holds.
    std::string lengthPastEnd = gps;
    lengthPastEnd[exifAt + 2] = '\x7F';
    std::string notAMarker = gps;
    notAMarker[exifAt] = 'X';
    std::string reservedMarker = gps;
    reservedMarker[exifAt + 1] = '\x02';
    std::string jpgExtension = gps;
    jpgExtension[exifAt + 1] = '\xF0';
    const std::vector<Case> cases{
        {"length below two", lengthBelowTwo},
        {"segment past the end", lengthPastEnd},
        {"no marker where one must be", notAMarker},
        {"reserved marker", reservedMarker},
        {"extension marker", jpgExtension},
        {"cut inside the scan", gps.substr(0, gps.size() - 40)},
        {"cut before the scan", gps.substr(0, exifAt + 10)},
        {"only the start marker", std::string("\xFF\xD8\xFF", 3)},
        {"no end marker", gps.substr(0, gps.size() - 2)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ExifGps::strip(c.bytes)) << c.name;
        // For a file that strip refuses, has answers true, so a caller does not mistake it for one
        // without metadata.
        EXPECT_TRUE(ExifGps::has(c.bytes)) << c.name;
    }
}

TEST(ExifGps, UnreadableExifLosesOrientationButNotThePicture) {
    const std::string clean = makeJpeg(16, 16);
    // The TIFF data starts at byte 10, after marker, length and the 6-byte Exif name. Bytes 10 and
    // 11 hold the byte order, and 12 and 13 the number 42.
    std::string badOrder = exifSegment();
    badOrder[10] = 'M';
    badOrder[11] = 'I';
    std::string badMagic = exifSegment();
    badMagic[13] = 43;
    for (const auto& exif : {badOrder, badMagic, segment(0xE1, std::string("Exif\0\0MM", 8))}) {
        const auto stripped = ExifGps::strip(withSegments(clean, {exif}));
        ASSERT_TRUE(stripped);
        // With no readable orientation there is nothing to write back, so the whole Exif segment
        // goes and the clean file remains.
        EXPECT_EQ(*stripped, clean);
    }
}

TEST(ExifGps, OrientationIsReadWithinTheTiffDataOnly) {
    const std::string tiff =
        exifSegment({.littleEndian = true, .gps = false, .orientation = 8}).substr(10);
    EXPECT_EQ(ExifGps::exifOrientation(tiff), 8);
    // Twenty bytes hold the 8-byte header, the 2-byte entry count and 10 of the 12 bytes of the
    // first entry.
    EXPECT_FALSE(ExifGps::exifOrientation(tiff.substr(0, 20))); // entries cut off
    std::string far = tiff;
    far[4] = '\xF0'; // first directory beyond the data
    EXPECT_FALSE(ExifGps::exifOrientation(far));
    const std::string nine = exifSegment({.orientation = 9}).substr(10);
    // Orientation values run from 1 to 8, so 9 is treated as absent.
    EXPECT_FALSE(ExifGps::exifOrientation(nine));
}

TEST(ExifGps, PngLosesTextExifAndTimeChunksButKeepsPicture) {
    const std::string photo = makePng(40, 30, true);
    const auto before = readPngMetadata(photo);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->textChunks, 3);
    ASSERT_TRUE(before->exif && before->time);

    const auto stripped = ExifGps::strip(photo);
    ASSERT_TRUE(stripped);
    const auto after = readPngMetadata(*stripped);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->textChunks, 0);
    EXPECT_FALSE(after->exif);
    EXPECT_FALSE(after->time);
    EXPECT_FALSE(contains(*stripped, "GPS"));
    EXPECT_FALSE(contains(*stripped, "Dahab"));
    EXPECT_TRUE(contains(*stripped, "pHYs"));
    EXPECT_TRUE(contains(*stripped, "gAMA"));
    EXPECT_EQ(decodePng(*stripped), decodePng(photo));
    // Chunks that stay are copied unchanged and in order, so the result equals a file written
    // without the metadata.
    EXPECT_EQ(*stripped, makePng(40, 30, false));
    EXPECT_FALSE(ExifGps::has(*stripped));
}

TEST(ExifGps, PngWhoseWalkCannotFinishIsRefused) {
    const std::string photo = makePng(8, 8, true);
    std::string longChunk = photo;
    longChunk[8] = '\x7F'; // IHDR claims two gigabytes
    std::string badType = photo;
    // A chunk starts with a 4-byte length and a 4-byte type. The signature takes 8 bytes, so byte
    // 12 is the first letter of the first type.
    badType[12] = '1';
    // The end chunk has no data: length, type and checksum make 12 bytes.
    const std::size_t iend = photo.size() - 12;
    std::string unknownCritical = photo;
    // The capital first letter marks the chunk as critical, meaning a reader may not ignore it, so
    // dropping it could break the picture.
    unknownCritical.insert(iend, std::string("\0\0\0\0QRST\0\0\0\0", 12));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"chunk past the end", longChunk},
        {"type not letters", badType},
        {"unknown critical chunk", unknownCritical},
        {"no end chunk", photo.substr(0, iend)},
        {"cut in a chunk header", photo.substr(0, iend + 5)},
        {"signature only", photo.substr(0, 8)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ExifGps::strip(c.bytes)) << c.name;
    }
    // Unknown ancillary chunks and anything after the end chunk are dropped, not refused.
    std::string extra = photo;
    // The lower-case first letter makes this chunk ancillary. It has 3 data bytes and a zero
    // checksum.
    extra.insert(iend, std::string("\0\0\0\x03prVt", 8) + "abc" + std::string(4, '\0'));
    extra += "trailing";
    const auto stripped = ExifGps::strip(extra);
    ASSERT_TRUE(stripped);
    EXPECT_EQ(*stripped, ExifGps::strip(photo));
}

TEST(ExifGps, OtherBytesAreRefused) {
    // The literal is split after \x18 because the f of ftyp is a hex digit and would be read as
    // part of the escape. The size 0x18 is 24, the 16 bytes here plus the 8 that follow.
    const std::string heic = std::string("\0\0\0\x18"
                                         "ftypheic\0\0\0\0",
                                         16) +
                             "mif1heic";
    // Formats other than JPEG and PNG, and empty input too, are refused and reported as carrying
    // metadata.
    for (const std::string& bytes : {heic, std::string("GIF89a"), std::string()}) {
        EXPECT_FALSE(ExifGps::strip(bytes));
        EXPECT_TRUE(ExifGps::has(bytes));
    }
}

} // namespace

} // namespace ostrakel_tests::exif_gps_test_cpp
