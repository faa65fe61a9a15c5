// Attachment types, fingerprints and metadata removal on hand-built files.
#include "ostrakel/community/atlas_media.hpp"

#include "jpeg_segments_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::atlas_media_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::tests;
using namespace std::string_literals;

// Tests how attachments are recognised, fingerprinted and freed of metadata, using small files put
// together byte by byte. Each removal test builds a file with metadata and the same file without
// it, then compares the output exactly, so lost picture data shows up as surely as a leftover.
// Files of an unknown type pass through unchanged, while a PDF, a cut-off JPEG or a PNG without
// its end chunk gives no result.
const std::string kMediaScan = jpegSegment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) +
                               std::string("\x12\xFF\x00\x34\xFF\xD0\x56", 7);

// Writes the four-letter code, the length as four little-endian bytes, then the payload. An odd
// payload gets a zero byte that the length does not count: "odd" is stored in 4 bytes with length
// 3.
std::string riffChunk(std::string_view code, std::string_view payload) {
    std::string s(code);
    const std::size_t n = payload.size();
    for (int i = 0; i < 4; ++i) {
        s += static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    s += payload;
    if (n % 2 == 1) {
        s += '\0';
    }
    return s;
}

std::string webp(const std::string& chunks) {
    std::string s = "RIFF0000WEBP" + chunks;
    // The RIFF size leaves out the first 8 bytes, the tag and the size field itself. It overwrites
    // the "0000" put there to hold the place.
    const std::size_t n = s.size() - 8;
    for (int i = 0; i < 4; ++i) {
        s[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    return s;
}

TEST(AtlasMedia, RecognisesTypesByTheirFirstBytes) {
    // Each signature has to be there in full: two JPEG bytes or seven PNG bytes give no type. RIFF
    // alone is not enough either, since the form name at byte 8 must be WEBP.
    const struct {
        const char* name;
        std::string bytes;
        std::optional<std::string> mime;
    } cases[] = {
        {"empty", "", std::nullopt},
        {"two jpeg bytes", "\xFF\xD8", std::nullopt},
        {"jpeg start", "\xFF\xD8\xFF", "image/jpeg"},
        {"png", std::string("\x89PNG\r\n\x1A\n", 8), "image/png"},
        {"short png", std::string("\x89PNG\r\n\x1A", 7), std::nullopt},
        {"webp", "RIFF\x04\0\0\0WEBP"s, "image/webp"},
        {"riff of another form", "RIFF\x04\0\0\0WAVE"s, std::nullopt},
        {"pdf", "%PDF-1.7", "application/pdf"},
        {"text", "hello world", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AtlasMedia::mime(c.bytes), c.mime) << c.name;
    }
}

TEST(AtlasMedia, FingerprintIsLowerCaseSha256) {
    // Compared as text, so upper-case digits or a dropped leading zero in a byte would fail.
    EXPECT_EQ(AtlasMedia::sha256(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(AtlasMedia::sha256("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(AtlasMedia, JpegLosesEveryMetadataSegmentAndKeepsTheRestInOrder) {
    // The explicit length is needed because the payload contains zero bytes, at which a plain
    // literal would end.
    const std::string app0 = jpegSegment(0xE0, std::string("JFIF\0\x01\x02\0\0\x01\0\x01\0\0", 14));
    const std::string app14 = jpegSegment(0xEE, "Adobe");
    const std::string dqt = jpegSegment(0xDB, std::string(65, '\x01'));
    // The scan data contains FF 00, a stuffed data byte, and FF D0, a restart marker. Neither ends
    // the image, so both have to survive.
    const std::string kept = app0 + dqt + app14 + jpegFrame(20, 10) + kMediaScan;
    // APP1, APP2, APP13 and the comment go, while APP0, the table and APP14 stay. The extra FF
    // fill bytes before the frame and the end marker are dropped, as is the text after the end.
    const std::string photo = "\xFF\xD8" + app0 + jpegSegment(0xE1, "Exif\0\0GPS 28.57N"s) + dqt +
                              jpegSegment(0xE2, "ICC_PROFILE location") +
                              jpegSegment(0xED, "IPTC") + app14 + jpegSegment(0xFE, "comment") +
                              "\xFF\xFF" + jpegFrame(20, 10) + kMediaScan + "\xFF\xFF\xFF\xD9" +
                              "after the end";
    EXPECT_TRUE(AtlasMedia::jpegHasApp1(photo));
    const auto out = AtlasMedia::stripMetadata(photo);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "\xFF\xD8" + kept + "\xFF\xD9");
    EXPECT_FALSE(AtlasMedia::jpegHasApp1(*out));
    // The same JPEG cut off anywhere is refused rather than sent with an unwalked tail.
    for (std::size_t cut = 3; cut + 2 < photo.size() - 13; ++cut) {
        ASSERT_FALSE(AtlasMedia::stripJpeg(photo.substr(0, cut))) << cut;
    }
}

TEST(AtlasMedia, App1TestStopsAtTheImageData) {
    // The APP1 bytes come after the start of the scan, where they are image data and no longer a
    // header segment.
    const std::string afterScan = "\xFF\xD8" + jpegFrame(2, 2) +
                                  jpegSegment(0xDA, "\x01\x01\x00\x00\x3F\x00"s) + "\x00"s +
                                  jpegSegment(0xE1, "Exif") + "\xFF\xD9";
    EXPECT_FALSE(AtlasMedia::jpegHasApp1(afterScan));
    EXPECT_FALSE(AtlasMedia::jpegHasApp1("not a jpeg at all"));
    // Any number of FF bytes may come before a marker, so the search has to step over the fill.
    EXPECT_TRUE(AtlasMedia::jpegHasApp1("\xFF\xD8\xFF\xFF" + jpegSegment(0xE1, "x") + "\xFF\xD9"));
}

TEST(AtlasMedia, WebpLosesExifAndXmpAndItsFlags) {
    // The first payload byte, 0x0C, has the flags for Exif (0x08) and XMP (0x04) set. Both must be
    // cleared once those chunks are gone.
    const std::string vp8x = riffChunk("VP8X", std::string("\x0C\0\0\0\x09\0\0\x09\0\0", 10));
    const std::string picture = riffChunk("VP8L", "odd");
    // Unlike in a JPEG, the colour profile stays. Chunk names are matched by case, so "exif" is an
    // unknown chunk and is kept.
    const std::string photo =
        webp(vp8x + riffChunk("ICCP", "prof") + picture + riffChunk("EXIF", "GPS 1") +
             riffChunk("XMP ", "<x/>") + riffChunk("exif", "case"));
    const std::string out = *AtlasMedia::stripMetadata(photo);
    std::string expectedVp8x = vp8x;
    // Byte 8 is the flag byte, right after the 4-byte name and the 4-byte length.
    expectedVp8x[8] = '\0';
    EXPECT_EQ(out,
              webp(expectedVp8x + riffChunk("ICCP", "prof") + picture + riffChunk("exif", "case")));

    // A cut-off chunk: metadata goes, a picture chunk stays as it stands; the size is recounted.
    const std::string cutExif = webp(picture) + "EXIF\xFF\0\0\0GPS"s;
    EXPECT_EQ(AtlasMedia::stripWebp(cutExif), webp(picture));
    const std::string cutPicture = webp(picture) + "VP8 \xFF\0\0\0abc"s;
    // The 11 bytes of the cut chunk were outside the old RIFF size and are counted in the new one.
    EXPECT_EQ(AtlasMedia::stripWebp(cutPicture), webp(picture + "VP8 \xFF\0\0\0abc"s));
    EXPECT_EQ(AtlasMedia::stripWebp("RIFF"), "RIFF");
}

TEST(AtlasMedia, PngAndPdfAndUnknownFiles) {
    std::string png("\x89PNG\r\n\x1A\n", 8);
    auto chunk = [](std::string_view type, std::string_view data) {
        // PNG lengths are big-endian, so a short chunk needs only the last of the four bytes.
        // "CRC!" takes the place of the checksum, which must be carried along and not verified.
        std::string s{'\0', '\0', '\0', static_cast<char>(data.size())};
        return s + std::string(type) + std::string(data) + "CRC!";
    };
    const std::string ihdr = chunk("IHDR", std::string(13, '\x01'));
    const std::string idat = chunk("IDAT", "pixels");
    const std::string iend = chunk("IEND", "");
    const auto out = AtlasMedia::stripMetadata(png + ihdr + chunk("tEXt", "GPS") +
                                               chunk("eXIf", "MM") + idat + iend);
    ASSERT_TRUE(out);
    // Text and Exif chunks are gone, and the others are copied byte for byte, checksum included.
    EXPECT_EQ(*out, png + ihdr + idat + iend);
    EXPECT_FALSE(AtlasMedia::stripMetadata(png + ihdr + idat)) << "no end chunk";
    EXPECT_FALSE(AtlasMedia::stripMetadata("%PDF-1.4 /Author (me)")) << "a PDF is never sent";
    EXPECT_EQ(AtlasMedia::stripMetadata("plain text"), "plain text");
    // A lone FF is too short to count as a JPEG, so it passes through like any unknown file.
    EXPECT_EQ(AtlasMedia::stripMetadata("\xFF"), "\xFF");
}

} // namespace

} // namespace ostrakel_tests::atlas_media_test_cpp
