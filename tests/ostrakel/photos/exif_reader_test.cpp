// Reading the orientation, the time taken and the GPS position from Exif data, in both byte
// orders, and leaving out whatever lies outside the data or has the wrong type.
#include "ostrakel/photos/exif_reader.hpp"

#include "photo_fixtures.hpp"
#include "tiff_builder.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::exif_reader_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::tests;

// Builds the main, Exif and GPS entries in that order. The longitude is written over a denominator
// of 100, so 7500, 1500 and 3600 mean 75 degrees, 15 minutes and 36 seconds.
std::string fullTiff(bool little) {
    return TiffBuilder(little).build(
        {shortEntry(0x0112, 6)},
        {asciiEntry(0x9003, "2024:05:06 10:20:30"), asciiEntry(0x9011, "+03:00")},
        {asciiEntry(1, "S"), rationalEntry(2, {12, 30, 0}), asciiEntry(3, "W"),
         rationalEntry(4, {7500, 1500, 3600}, 100)});
}

TEST(ExifReader, ReadsEveryFieldInBothByteOrders) {
    for (const bool little : {false, true}) {
        const ExifFields fields = readExifFields(fullTiff(little));
        EXPECT_EQ(fields.orientation, 6) << little;
        EXPECT_EQ(fields.dateTimeOriginal, "2024:05:06 10:20:30") << little;
        EXPECT_EQ(fields.offsetTimeOriginal, "+03:00") << little;
        EXPECT_EQ(fields.gpsLatitudeRef, "S") << little;
        EXPECT_EQ(fields.gpsLongitudeRef, "W") << little;
        ASSERT_TRUE(fields.gpsLatitude && fields.gpsLongitude);
        // The value is unsigned although the reference is S: 12 + 30/60 is 12.5. A caller has to
        // apply the hemisphere from the reference field itself.
        EXPECT_DOUBLE_EQ(*fields.gpsLatitude, 12.5);
        EXPECT_DOUBLE_EQ(*fields.gpsLongitude, 75 + 15.0 / 60 + 36.0 / 3600);
    }
}

TEST(ExifReader, ReadsTheCameraSegmentOfTheFixtures) {
    const std::string segment = exifSegment({.littleEndian = true, .gps = true, .orientation = 8});
    // Skips the 4 bytes of marker and length and the 6 of the Exif name, since the reader expects
    // bare TIFF data. The view points into segment, which must outlive the call.
    const ExifFields fields = readExifFields(std::string_view(segment).substr(4 + 6));
    EXPECT_EQ(fields.orientation, 8);
    ASSERT_TRUE(fields.gpsLatitude);
    EXPECT_NEAR(*fields.gpsLatitude, 59 + 26 / 60.0 + 12.34 / 3600, 1e-9);
    EXPECT_EQ(fields.gpsLatitudeRef, "N");
    // A field with no entry stays unset and does not affect the others.
    EXPECT_FALSE(fields.dateTimeOriginal);
}

TEST(ExifReader, LeavesOutWhatCannotBeRead) {
    const std::string good = fullTiff(false);
    struct Case {
        const char* name;
        std::string tiff;
    };
    const Case cases[] = {
        {"empty", ""},
        {"no byte order", "XX\x00\x2A\x00\x00\x00\x08"},
        {"not 42", std::string("MM\x00\x2B\x00\x00\x00\x08", 8)},
        {"first directory outside", std::string("MM\x00\x2A\xFF\xFF\xFF\xF0", 8)},
        {"cut inside the first directory", good.substr(0, 20)},
        {"cut before the values", good.substr(0, good.size() - 30)},
    };
    for (const auto& c : cases) {
        const ExifFields fields = readExifFields(c.tiff);
        EXPECT_FALSE(fields.gpsLatitude) << c.name;
        EXPECT_FALSE(fields.gpsLongitude) << c.name;
        // A damaged date may be absent, but must not come back as an empty text.
        EXPECT_FALSE(fields.dateTimeOriginal && fields.dateTimeOriginal->empty()) << c.name;
    }
    EXPECT_EQ(readExifFields(""), ExifFields{});

    // Wrong types, a zero denominator, an orientation out of range and an over-long text.
    const std::string odd = TiffBuilder(true).build(
        {shortEntry(0x0112, 9)},
        {TiffEntry{0x9003, 3, 1, {7}, {}}, asciiEntry(0x9011, std::string(80, '+'))},
        {asciiEntry(1, "N"), rationalEntry(2, {1, 2, 3}, 0), TiffEntry{4, 3, 3, {1, 2, 3}, {}}});
    // Each bad entry is left out by itself: orientation 9 is out of range, the date is a short and
    // not text, the offset is 80 characters long, the latitude divides by zero and the longitude
    // holds shorts in place of fractions.
    const ExifFields fields = readExifFields(odd);
    EXPECT_FALSE(fields.orientation);
    EXPECT_FALSE(fields.dateTimeOriginal);
    EXPECT_FALSE(fields.offsetTimeOriginal);
    EXPECT_FALSE(fields.gpsLatitude);
    EXPECT_FALSE(fields.gpsLongitude);
    // The one well-formed entry still comes through, so a bad neighbour does not discard the
    // directory.
    EXPECT_EQ(fields.gpsLatitudeRef, "N");
}

} // namespace

} // namespace ostrakel_tests::exif_reader_test_cpp
