// Scan text: the PDF text layer or rendered pages, photos, and what is never read.
#include "ostrakel/cert/document_text.hpp"

#include "ostrakel/cert/scan_metadata.hpp"
#include "ostrakel/photos/image_codec.hpp"
#include "tests/support/small_pdf.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace ostrakel_tests::document_text_test_cpp {

// Fontconfig keeps its font caches for the life of the process and never frees them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

using namespace ostrakel;
using ostrakel::tests::PdfPage;
using ostrakel::tests::smallPdf;

namespace {

/// Records the pictures handed to it and answers with their size.
class SizeRecognizer final : public TextRecognizer {
public:
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    std::string recognize(const ImageCodec::Picture& picture, const CancellationToken&) override {
        seen.emplace_back(picture.width, picture.height);
        return fmt::format("{}x{}", picture.width, picture.height);
    }
};

ImageCodec::Picture grey(std::int64_t w, std::int64_t h) {
    ImageCodec::Picture p;
    p.width = w;
    p.height = h;
    p.rgb.assign(static_cast<std::size_t>(w * h * 3), 200);
    return p;
}

} // namespace

TEST(DocumentText, RenderSizeBringsTheLongerSideToTheTargetWithinTheCap) {
    struct Case {
        const char* name;
        double w, h;
        std::int64_t pw, ph;
    };
    const Case cases[] = {
        {"letter enlarged", 612, 792, 1545, 2000},
        {"own size above target", 3000, 2000, 3000, 2000},
        {"large page capped", 14400, 7200, 3000, 1500},
        {"tiny page", 10, 5, 2000, 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentText::renderSize(c.w, c.h, DocumentText::pageTargetPoints,
                                           DocumentText::maxRecognisedSide),
                  (std::pair{c.pw, c.ph}))
            << c.name;
    }
    EXPECT_EQ(DocumentText::renderSize(0, 100, 2000, 3000),
              (std::pair<std::int64_t, std::int64_t>{0, 0}));
    // The presentation: 600 × 800 points at 1,800 × 2,400; 3,000 × 4,000 at its own size,
    // which the display cap then bounds.
    EXPECT_EQ(DocumentText::renderSize(600, 800, 2400, 4096),
              (std::pair<std::int64_t, std::int64_t>{1800, 2400}));
    EXPECT_EQ(DocumentText::renderSize(3000, 4000, 2400, 4096),
              (std::pair<std::int64_t, std::int64_t>{3000, 4000}));
}

TEST(DocumentText, PdfTextLayerOrRecognisedPages) {
    SizeRecognizer recognizer;
    const auto layered = smallPdf({{612, 792, "PADI Open Water Diver"}, {612, 792, "No. 12345"}});
    const auto text = DocumentText::extract(layered, CertificateFileType::pdf, recognizer);
    EXPECT_NE(text.find("PADI Open Water Diver"), std::string::npos);
    EXPECT_NE(text.find("12345"), std::string::npos);
    EXPECT_TRUE(recognizer.seen.empty());

    // 19 characters are too few: the first two pages are recognised, each followed by a line
    // feed, and the layer's text is not part of the result.
    const auto shortLayer = smallPdf({{612, 792, "ABCDEFGHIJKLMNOPQRS"}, {3000, 2000, ""}, {}});
    EXPECT_EQ(DocumentText::extract(shortLayer, CertificateFileType::pdf, recognizer),
              "1545x2000\n3000x2000\n");

    // Text on page four only is no text layer.
    recognizer.seen.clear();
    const auto late = smallPdf({{}, {}, {}, {612, 792, "Advanced Trimix Diver 2024"}, {}});
    EXPECT_EQ(DocumentText::extract(late, CertificateFileType::pdf, recognizer),
              "1545x2000\n1545x2000\n");
    EXPECT_EQ(recognizer.seen.size(), 2u);

    EXPECT_EQ(DocumentText::extract(smallPdf({}), CertificateFileType::pdf, recognizer), "");
}

TEST(DocumentText, PhotosWhateverTheirStoredType) {
    SizeRecognizer recognizer;
    const std::string jpeg = ImageCodec::encodeJpeg(grey(400, 300), 90);
    EXPECT_EQ(DocumentText::extract(jpeg, CertificateFileType::jpg, recognizer), "400x300");
    // A file stored as PDF that is a photo is read as the photo.
    EXPECT_EQ(DocumentText::extract(jpeg, CertificateFileType::pdf, recognizer), "400x300");
    // A large photo reaches recognition within the cap.
    const std::string large = ImageCodec::encodeJpeg(grey(4000, 2000), 60);
    EXPECT_EQ(DocumentText::extract(large, CertificateFileType::png, recognizer), "3000x1500");
    EXPECT_EQ(DocumentText::extract("not a scan", CertificateFileType::jpg, recognizer), "");
    EXPECT_EQ(DocumentText::extract("%PDF-1.4 broken", CertificateFileType::pdf, recognizer), "");
}

TEST(DocumentText, StoredFilesOnlyWhenRegularAndWithinTheLimit) {
    SizeRecognizer recognizer;
    ostrakel::tests::TempDir dir;
    const auto path = dir.path() / "card.jpg";
    {
        std::ofstream out(path, std::ios::binary);
        out << ImageCodec::encodeJpeg(grey(64, 32), 90);
    }
    EXPECT_EQ(DocumentText::extractFile(path, CertificateFileType::jpg, recognizer), "64x32");
    EXPECT_EQ(
        DocumentText::extractFile(dir.path() / "missing.jpg", CertificateFileType::jpg, recognizer),
        "");
    EXPECT_EQ(DocumentText::extractFile(dir.path(), CertificateFileType::jpg, recognizer), "");
    std::filesystem::resize_file(path, CertificateFiles::maxBytes + 1);
    EXPECT_EQ(DocumentText::extractFile(path, CertificateFileType::jpg, recognizer), "");
}

TEST(DocumentText, CancelledBeforeAnyPage) {
    SizeRecognizer recognizer;
    CancellationSource source;
    source.cancel();
    EXPECT_THROW(DocumentText::extract(smallPdf({{}, {}}), CertificateFileType::pdf, recognizer,
                                       source.token()),
                 CancellationError);
    EXPECT_TRUE(recognizer.seen.empty());
}

TEST(ScanMetadata, PhotosLoseEverythingButPixels) {
    std::string jpeg = ImageCodec::encodeJpeg(grey(20, 10), 90);
    // An Exif block with a GPS marker placed after the start of image.
    const std::string app1 = std::string("\xFF\xE1\x00\x10", 4) + "Exif" + std::string(2, '\0') +
                             "GPSLAT" + std::string(2, '\0');
    jpeg.insert(2, app1);
    ASSERT_NE(jpeg.find("GPSLAT"), std::string::npos);
    const auto clean = ScanMetadata::stripped(jpeg);
    EXPECT_EQ(clean.find("GPSLAT"), std::string::npos);
    EXPECT_EQ(ImageCodec::readHeader(clean).width, 20);
    EXPECT_EQ(ScanMetadata::stripped("%PDF-1.4 x"), "%PDF-1.4 x");
    EXPECT_THROW(ScanMetadata::stripped(std::string("\xFF\xD8\xFF\xE0", 4) + "junkjunk"),
                 ImageError);
}

} // namespace ostrakel_tests::document_text_test_cpp
