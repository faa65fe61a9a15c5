// Preparing picture files as trip photos: reduced or original, metadata removed unless the
// place may stay, the time taken and the place read from Exif, and refusals; thumbnails of
// stored files.
#include "ostrakel/trips/photo_import.hpp"

#include "ostrakel/photos/exif_gps.hpp"
#include "ostrakel/photos/photo_policy.hpp"

#include "../../support/temp_dir.hpp"
#include "../photos/photo_fixtures.hpp"
#include "../photos/tiff_builder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace ostrakel_tests::photo_import_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::tests;
using ostrakel::tests::TempDir;

// Builds properties that hold just the Exif time and offset, each of which may be absent.
PhotoImport::Properties taken(std::optional<std::string> dateTime,
                              std::optional<std::string> offset = std::nullopt) {
    PhotoImport::Properties p;
    p.exif.dateTimeOriginal = std::move(dateTime);
    p.exif.offsetTimeOriginal = std::move(offset);
    return p;
}

constexpr std::int64_t at0720Z = 1'714'980'030'000; // 2024-05-06T07:20:30Z

// An offset of the form +hh:mm wins over the device zone. Any other offset here is ignored and the
// zone decides, and a zone that is not known counts as UTC. A date without a time, or one that is
// out of range, gives no result instead of a guess.
TEST(PhotoImport, TakenAtReadsTheOffsetOrTheDeviceZone) {
    struct Case {
        const char* name;
        PhotoImport::Properties properties;
        const char* zone;
        std::optional<std::int64_t> expected;
    };
    const std::int64_t hour = 3'600'000;
    // Expected values are distances from 07:20:30Z. With -05:30, 10:20:30 is 15:50:30Z, 8.5 hours
    // later. Berlin has +02:00 in May, so the same clock time is 08:20:30Z, one hour later, and
    // without seconds it is 08:20:00Z, 30 seconds less. The unknown zone leaves 10:20:30Z, three
    // hours later.
    const Case cases[] = {
        {"offset +03:00", taken("2024:05:06 10:20:30", "+03:00"), "Asia/Tokyo", at0720Z},
        {"offset -05:30", taken("2024:05:06 10:20:30", "-05:30"), "Europe/Berlin",
         at0720Z + 8 * hour + hour / 2},
        {"device zone", taken("2024:05:06 10:20:30"), "Europe/Berlin", at0720Z + hour},
        {"unknown device zone", taken("2024:05:06 10:20:30"), "Nowhere/Land", at0720Z + 3 * hour},
        {"offset without colon ignored", taken("2024:05:06 10:20:30", "+0300"), "Europe/Berlin",
         at0720Z + hour},
        {"offset Z ignored", taken("2024:05:06 10:20:30", "Z"), "Europe/Berlin", at0720Z + hour},
        {"no seconds", taken("2024:05:06 10:20"), "Europe/Berlin", at0720Z + hour - 30'000},
        {"date only", taken("2024:05:06"), "Europe/Berlin", std::nullopt},
        {"month 13", taken("2024:13:06 10:20:30"), "Europe/Berlin", std::nullopt},
        {"ISO form", taken("2024-05-06T10:20:30", "+03:00"), "UTC", at0720Z},
        {"no date", taken(std::nullopt), "UTC", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhotoImport::takenAt(c.properties, c.zone), c.expected) << c.name;
    }
}

// Latitude and longitude are stored unsigned, and the reference letters, in either case, supply
// the sign: S and W negate. An empty reference leaves the value positive.
TEST(PhotoImport, LocationAppliesTheReferencesAndTheBounds) {
    const auto place = [](std::optional<double> lat, std::optional<double> lon, const char* latRef,
                          const char* lonRef) {
        PhotoImport::Properties p;
        p.exif.gpsLatitude = lat;
        p.exif.gpsLongitude = lon;
        p.exif.gpsLatitudeRef = latRef;
        p.exif.gpsLongitudeRef = lonRef;
        return PhotoImport::location(p);
    };
    EXPECT_EQ(place(12.5, 30, "s", "E"), (std::pair{-12.5, 30.0}));
    EXPECT_EQ(place(12.5, 30, "N", "w"), (std::pair{12.5, -30.0}));
    // Exactly 0, 0 is treated as no place at all, although it lies within the bounds.
    EXPECT_EQ(place(0, 0, "N", "E"), std::nullopt);
    EXPECT_EQ(place(91, 10, "N", "E"), std::nullopt);
    EXPECT_EQ(place(10, 181, "N", "E"), std::nullopt);
    EXPECT_EQ(place(10, std::nullopt, "N", "E"), std::nullopt);
    // The bounds themselves are still valid; 91 and 181 above are not.
    EXPECT_EQ(place(90, 180, "", ""), (std::pair{90.0, 180.0}));
}

/// A JPEG with Exif data: orientation 6, taken 2024-05-06 10:20:30 +03:00, at 12.5 S 30 E.
std::string cameraJpeg(int width, int height) {
    // 0x0112 is the orientation, 0x9003 the original time and 0x9011 its offset. GPS entries 1 to
    // 4 are latitude reference, latitude, longitude reference and longitude. The coordinates are
    // degrees, minutes and seconds, so 12, 30, 0 reads as 12.5.
    const std::string tiff = TiffBuilder(false).build(
        {shortEntry(0x0112, 6)},
        {asciiEntry(0x9003, "2024:05:06 10:20:30"), asciiEntry(0x9011, "+03:00")},
        {asciiEntry(1, "S"), rationalEntry(2, {12, 30, 0}), asciiEntry(3, "E"),
         rationalEntry(4, {30, 0, 0})});
    return withSegments(makeJpeg(width, height), {exifApp1(tiff)});
}

TEST(PhotoImport, ReducesLargePhotosToTheStorageSize) {
    // The two flags are keepOriginal and keepLocation, in that order. The longer side shrinks to
    // 2560 and the shorter follows in proportion: 4000 * 2560 / 6000 = 1706.7, rounded to 1707.
    const auto prepared = PhotoImport::prepare(makeJpeg(6000, 4000), false, false, "UTC");
    EXPECT_FALSE(prepared.original);
    EXPECT_EQ(prepared.width, 2560);
    EXPECT_EQ(prepared.height, 1707);
    // Decoding the result checks that the reported size is that of the actual pixels.
    const auto pixels = decodeJpeg(prepared.data);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 2560);
    EXPECT_EQ(pixels->height, 1707);

    // A picture already below the storage size is not enlarged.
    const auto small = PhotoImport::prepare(makeJpeg(1000, 800), false, false, "UTC");
    EXPECT_EQ(small.width, 1000);
    EXPECT_EQ(small.height, 800);
}

TEST(PhotoImport, ReducedCopyIsUprightAndCarriesNoMetadata) {
    const std::string jpeg = cameraJpeg(400, 300);
    // Orientation 6 is a quarter turn, so the 400 x 300 pixels become 300 x 400. The turn has to
    // be applied to the pixels because the copy loses the Exif entry that asks for it. Time and
    // place survive only in the returned fields.
    const auto prepared = PhotoImport::prepare(jpeg, false, true, "UTC");
    EXPECT_EQ(prepared.width, 300);
    EXPECT_EQ(prepared.height, 400);
    EXPECT_EQ(prepared.takenAt, at0720Z);
    EXPECT_EQ(prepared.latitude, -12.5);
    EXPECT_EQ(prepared.longitude, 30.0);
    const auto pixels = decodeJpeg(prepared.data);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 300);
    EXPECT_FALSE(readExif(prepared.data).hasExif);
}

TEST(PhotoImport, KeptOriginalsAreUntouchedOrStripped) {
    const std::string jpeg = cameraJpeg(400, 300);
    // With the place allowed to stay, the bytes must be identical to the input. The pixels are
    // therefore still stored 400 x 300, while the reported size is the upright one a viewer shows.
    const auto kept = PhotoImport::prepare(jpeg, true, true, "UTC");
    EXPECT_TRUE(kept.original);
    EXPECT_EQ(kept.data, jpeg);
    EXPECT_EQ(kept.width, 300);
    EXPECT_EQ(kept.height, 400);
    EXPECT_EQ(kept.latitude, -12.5);

    // Without the place, the file is exactly what ExifGps::strip makes of it, and the returned
    // coordinates are empty too. The time taken is not part of what is withheld.
    const auto stripped = PhotoImport::prepare(jpeg, true, false, "UTC");
    EXPECT_EQ(stripped.data, *ExifGps::strip(jpeg));
    EXPECT_FALSE(stripped.latitude);
    EXPECT_FALSE(stripped.longitude);
    EXPECT_EQ(stripped.takenAt, at0720Z);
    EXPECT_EQ(readExif(stripped.data).gpsEntries, 0);

    const std::string png = makePng(20, 10, true);
    // A kept PNG stays a PNG, but loses its Exif data and its text chunks when the place may not
    // stay.
    const auto pngKept = PhotoImport::prepare(png, true, false, "UTC");
    EXPECT_TRUE(pngKept.data.starts_with("\x89PNG"));
    const auto metadata = readPngMetadata(pngKept.data);
    ASSERT_TRUE(metadata);
    EXPECT_FALSE(metadata->exif);
    EXPECT_EQ(metadata->textChunks, 0);
}

TEST(PhotoImport, HeifPhotosBecomeJpegsTurnedOnce) {
    // A phone's HEIC: stored 400 x 300, turned a quarter by the file, and the same turn copied
    // into its Exif data, which must not turn it a second time.
    const std::string tiff = TiffBuilder(false).build(
        {shortEntry(0x0112, 6)},
        {asciiEntry(0x9003, "2024:05:06 10:20:30"), asciiEntry(0x9011, "+03:00")},
        {asciiEntry(1, "S"), rationalEntry(2, {12, 30, 0}), asciiEntry(3, "E"),
         rationalEntry(4, {30, 0, 0})});
    // The third argument is the turn held by the HEIF container itself; the Exif data built above
    // repeats it.
    const std::string heic = makeHeic(400, 300, 6, tiff);
    struct Case {
        const char* name;
        bool keepOriginal;
        bool keepLocation;
    };
    // A HEIC is converted even when the original is asked for, so the data is a JPEG in all three
    // cases. The original flag still reports what was requested, and 300 x 400 shows that the turn
    // was made once.
    for (const Case c : {Case{"reduced", false, false}, Case{"original", true, false},
                         Case{"original with place", true, true}}) {
        const auto prepared = PhotoImport::prepare(heic, c.keepOriginal, c.keepLocation, "UTC");
        EXPECT_EQ(prepared.original, c.keepOriginal) << c.name;
        EXPECT_EQ(prepared.width, 300) << c.name;
        EXPECT_EQ(prepared.height, 400) << c.name;
        EXPECT_EQ(prepared.takenAt, at0720Z) << c.name;
        EXPECT_EQ(prepared.latitude.has_value(), c.keepLocation) << c.name;
        const auto pixels = decodeJpeg(prepared.data);
        ASSERT_TRUE(pixels) << c.name;
        EXPECT_EQ(pixels->width, 300) << c.name;
        EXPECT_EQ(pixels->height, 400) << c.name;
        // The place travels in the record only; the file carries pixels alone.
        EXPECT_FALSE(readExif(prepared.data).hasExif) << c.name;
    }
    // Full size at the higher quality costs more bytes than the reduced copy of the same size.
    EXPECT_GT(PhotoImport::prepare(heic, true, false, "UTC").data.size(),
              PhotoImport::prepare(heic, false, false, "UTC").data.size());

    // The limit applies to the longer side of the upright picture: 300 x 400 becomes 75 x 100.
    const auto shown = PhotoImport::render(heic, 100);
    EXPECT_EQ(shown.width, 75);
    EXPECT_EQ(shown.height, 100);
}

TEST(PhotoImport, SizeLimitsOfKeptOriginals) {
    std::string exact = makeJpeg(16, 16);
    // Zero bytes after the end of the picture bring the file to exactly the limit without hurting
    // its decoding, so size alone decides the outcome.
    exact.resize(static_cast<std::size_t>(PhotoPolicy::maxBytes), '\0');
    EXPECT_EQ(PhotoImport::prepare(exact, true, true, "UTC").data.size(), exact.size());
    try {
        PhotoImport::prepare(exact + "x", true, true, "UTC");
        // Reached only if nothing was thrown; without it a missing refusal would let the test
        // pass.
        ADD_FAILURE() << "one byte over was kept";
    } catch (const PhotoError& error) {
        EXPECT_EQ(error.kind(), PhotoError::Kind::originalTooLarge);
    }
}

TEST(PhotoImport, RefusesWhatIsNoUsablePicture) {
    const std::string jpeg = makeJpeg(64, 64);
    std::string huge = jpeg;
    // The start of a baseline frame header: marker, two bytes of length, one of precision, then
    // height at offset 5 and width at offset 7, high byte first. The fixture must be a baseline
    // JPEG for this marker to be found.
    const auto frame = huge.find("\xFF\xC0");
    // Only the declared size changes, not the picture data, so the file stays small and the
    // refusal has to come from the header.
    huge[frame + 5] = '\x30'; // 12288 x 12288
    huge[frame + 6] = '\x00';
    huge[frame + 7] = '\x30';
    huge[frame + 8] = '\x00';
    struct Case {
        const char* name;
        std::string bytes;
        bool keepOriginal;
        PhotoError::Kind kind;
    };
    // The HEIC header is given an explicit length because it contains zero bytes, and its literal
    // is split so that the f of ftyp is not read as part of the hex escape before it. It is cut
    // off after 16 bytes and holds no picture. Most inputs appear both reduced and kept, since
    // keeping must not bypass the checks.
    const Case cases[] = {
        {"text", "not a picture at all", false, PhotoError::Kind::unsupportedType},
        {"text kept", "not a picture at all", true, PhotoError::Kind::unsupportedType},
        {"heic",
         std::string("\0\0\0\x18"
                     "ftypheic\0\0\0\0",
                     16),
         true, PhotoError::Kind::unsupportedType},
        {"truncated", jpeg.substr(0, jpeg.size() / 2), false, PhotoError::Kind::unsupportedType},
        {"too many pixels", huge, false, PhotoError::Kind::tooLargeToOpen},
        // What could not be shown is not kept either: the decoder's limits come first.
        {"too many pixels kept", huge, true, PhotoError::Kind::tooLargeToOpen},
        {"truncated kept", jpeg.substr(0, jpeg.size() / 2), true,
         PhotoError::Kind::unsupportedType},
        {"too many scans", makeManyScanJpeg(32, 32, ImageCodec::maxScans + 1), false,
         PhotoError::Kind::tooLargeToOpen},
        {"too many scans kept", makeManyScanJpeg(32, 32, ImageCodec::maxScans + 1), true,
         PhotoError::Kind::tooLargeToOpen},
        {"too many bytes",
         std::string(static_cast<std::size_t>(PhotoPolicy::maxOpenBytes) + 1, '\xFF'), false,
         PhotoError::Kind::tooLargeToOpen},
    };
    // A progression within the limit is decoded and kept.
    const std::string progressive = makeManyScanJpeg(32, 32, 200);
    EXPECT_EQ(PhotoImport::prepare(progressive, true, true, "UTC").data, progressive);
    EXPECT_FALSE(PhotoImport::prepare(progressive, false, false, "UTC").original);
    for (const auto& c : cases) {
        try {
            PhotoImport::prepare(c.bytes, c.keepOriginal, false, "UTC");
            ADD_FAILURE() << c.name << " was prepared";
        } catch (const PhotoError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name;
        }
    }
}

TEST(PhotoImport, ThumbnailsOfStoredFiles) {
    TempDir dir;
    const auto file = dir.path() / "photo.jpg";
    {
        // The inner block closes the stream, which writes the file out before the thumbnail is
        // read from it.
        std::ofstream out(file, std::ios::binary);
        out << cameraJpeg(400, 300);
    }
    const auto thumb = PhotoImport::thumbnail(file, 100);
    ASSERT_TRUE(thumb);
    // The stored orientation is applied to thumbnails as well: 400 x 300 is shown as 300 x 400 and
    // scaled to 75 x 100.
    EXPECT_EQ(thumb->width, 75);
    EXPECT_EQ(thumb->height, 100);
    EXPECT_FALSE(PhotoImport::thumbnail(dir.path() / "missing.jpg", 100));
    {
        std::ofstream out(dir.path() / "junk.jpg", std::ios::binary);
        // Begins like a JPEG, so a look at the first bytes is not enough to reject it; decoding
        // has to fail.
        out << "\xFF\xD8\xFF junk";
    }
    EXPECT_FALSE(PhotoImport::thumbnail(dir.path() / "junk.jpg", 100));
    // A folder is refused like a missing or broken file: an empty result, no exception.
    EXPECT_FALSE(PhotoImport::thumbnail(dir.path(), 100));
}

} // namespace

} // namespace ostrakel_tests::photo_import_test_cpp
