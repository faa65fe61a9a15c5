// GIF and WebP map sheets: decoded through Qt for the page reader, bounded before decoding.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_sheet_decoder.hpp"

#include "ostrakel/atlas/vizu_atlas_map_pages.hpp"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace trevanor::tests::vizu_atlas_sheet_decoder_test {

using namespace trevanor;

namespace {

std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) {
        return {};
    }
    return bytes.toStdString();
}

/// A 2 × 1 GIF: a red pixel and a transparent one. `w` and `h` overwrite the sizes it declares.
std::string gif(std::uint16_t w = 2, std::uint16_t h = 1) {
    std::string b("GIF89a", 6);
    const auto u16 = [&b](std::uint16_t v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    u16(w);
    u16(h);
    b += std::string("\x80\x00\x00", 3);                     // global table of 2 colours
    b += std::string("\xFF\x00\x00\x00\x00\x00", 6);         // red, black
    b += std::string("\x21\xF9\x04\x01\x00\x00\x01\x00", 8); // colour 1 transparent
    b += std::string("\x2C\x00\x00\x00\x00", 5);
    u16(w);
    u16(h);
    b += std::string("\x00\x02\x02\x44\x0A\x00\x3B", 7); // pixels 0 and 1
    return b;
}

} // namespace

class VizuAtlasSheetDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installSheetDecoder(); }

    void gifAndWebpSheetsOpenAsOnePage() {
        const auto small = decodeSheetPicture(gif());
        QVERIFY(small);
        QCOMPARE(small->width, std::int64_t{2});
        QCOMPARE(small->height, std::int64_t{1});
        // Red stays red; the transparent pixel is white paper.
        QCOMPARE(small->rgb, (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 255}));

        QImage wide(3000, 1000, QImage::Format_RGB32);
        wide.fill(Qt::white);
        QPainter(&wide).fillRect(0, 0, 1500, 1000, Qt::black);
        const std::string webp = encoded(wide, "webp");
        QVERIFY2(!webp.empty(), "no WebP writer: qt6-image-formats-plugins missing");
        const auto pages = ostrakel::VizuAtlasMapPages::open(webp, "webp");
        QVERIFY(pages);
        QCOMPARE(pages->count(), 1);
        const auto page = pages->render(0);
        QVERIFY(page);
        QCOMPARE(page->width, std::int64_t{2048}); // decoded straight to the render side
        QVERIFY(std::abs(page->height - 683) <= 1);
        QVERIFY(page->rgb[0] < 40 && page->rgb[page->rgb.size() - 1] > 215);
    }

    void declaredSizesAndOtherBytesAreRefused() {
        QVERIFY(!decodeSheetPicture(gif(65535, 65535))); // 4.3 gigapixels claimed
        QVERIFY(!decodeSheetPicture(gif().substr(0, 20)));
        QVERIFY(!decodeSheetPicture("GIF89a"));
        QVERIFY(!decodeSheetPicture("RIFF\x10\x00\x00\x00WEBPVP8 "));
        // Only GIF and WebP go this way, whatever Qt could read besides.
        QImage bmp(4, 4, QImage::Format_RGB32);
        bmp.fill(Qt::red);
        QVERIFY(!decodeSheetPicture(encoded(bmp, "bmp")));
        QVERIFY(!ostrakel::VizuAtlasMapPages::open(encoded(bmp, "bmp"), "bmp"));
        QVERIFY(!ostrakel::VizuAtlasMapPages::open("GIF89a broken", "gif"));
    }
};

TREVANOR_QT_MAIN(VizuAtlasSheetDecoderTest)
} // namespace trevanor::tests::vizu_atlas_sheet_decoder_test

#include "vizu_atlas_sheet_decoder_test.moc"
