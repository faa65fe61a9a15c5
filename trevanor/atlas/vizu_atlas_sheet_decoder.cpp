// GIF and WebP map sheets decoded through Qt's image readers for the core's page reader.
#include "trevanor/atlas/vizu_atlas_sheet_decoder.hpp"

#include "ostrakel/atlas/vizu_atlas_map_fetch.hpp"
#include "ostrakel/atlas/vizu_atlas_map_pages.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace trevanor {

// Turns raw bytes into a tightly packed RGB picture: recognise the kind, check the declared size,
// decode at reduced size, flatten onto white and copy row by row. The size check comes before any
// pixels are decoded, so a small file that declares a huge picture is refused early. Each refusal
// returns nothing, without a reason. installSheetDecoder registers this function with the page
// reader, which calls it from then on.
std::optional<ostrakel::ImageCodec::Picture> decodeSheetPicture(std::string_view bytes) {
    // The kinds the core does not read itself, known by their leading bytes, never guessed.
    const bool gif = bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
    const bool webp =
        bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP";
    if (!gif && !webp) {
        return std::nullopt;
    }
    // Wraps the caller's bytes without copying them; they need to live only until this function
    // returns, since the result holds its own pixels.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QImageReader reader(&buffer, gif ? "gif" : "webp");
    // Keeps Qt to the format found above instead of letting it probe the content again.
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const std::int64_t w = size.width();
    const std::int64_t h = size.height();
    namespace Map = ostrakel::VizuAtlasMap;
    constexpr std::int64_t side = ostrakel::VizuAtlasMapPages::maxImageSide;
    // An unknown size is reported as -1 by -1 and is refused here too. The 64-bit product matters:
    // 200,000 by 200,000 is 40,000,000,000, beyond a 32-bit int.
    if (w <= 0 || h <= 0 || w > side || h > side || w * h > Map::maxPixels) {
        return std::nullopt;
    }
    const std::int64_t longer = std::max(w, h);
    if (longer > Map::renderSide) {
        const double k = static_cast<double>(Map::renderSide) / static_cast<double>(longer);
        // With a limit of 2048, 8192 by 4096 gives k = 0.25 and 2048 by 1024. A strip of 100,000
        // by 10 would get a height of 0.2, cut to 0, so the lower bound of 1 keeps the size valid.
        reader.setScaledSize(QSize(std::max(1, static_cast<int>(static_cast<double>(w) * k)),
                                   std::max(1, static_cast<int>(static_cast<double>(h) * k))));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    if (std::max(image.width(), image.height()) > Map::renderSide) {
        // A reader that ignores the scaled size: bring it down here.
        image = image.scaled(Map::renderSide, Map::renderSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }
    // Transparent parts are drawn on white paper, as a sheet is printed.
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    {
        QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < flat.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* out = flat.scanLine(y);
            for (int x = 0; x < flat.width(); ++x) {
                const QRgb p = in[x];
                const int a = qAlpha(p);
                // Premultiplied colour is never larger than its alpha, so adding 255 - a blends
                // with white and cannot pass 255. Half-transparent red (a = 128, red 128, green 0)
                // becomes red 255, green 127.
                out[3 * x] = static_cast<std::uint8_t>(qRed(p) + (255 - a));
                out[3 * x + 1] = static_cast<std::uint8_t>(qGreen(p) + (255 - a));
                out[3 * x + 2] = static_cast<std::uint8_t>(qBlue(p) + (255 - a));
            }
        }
    }
    ostrakel::ImageCodec::Picture picture;
    picture.width = flat.width();
    picture.height = flat.height();
    picture.rgb.resize(static_cast<std::size_t>(picture.width * picture.height * 3));
    const auto row = static_cast<std::size_t>(picture.width * 3);
    for (int y = 0; y < flat.height(); ++y) {
        // QImage pads its lines to a multiple of four bytes while the picture has no padding, so
        // rows are copied singly: a width of 5 has 15 bytes of pixels in a 16-byte line.
        std::memcpy(picture.rgb.data() + static_cast<std::size_t>(y) * row, flat.constScanLine(y),
                    row);
    }
    return picture;
}

void installSheetDecoder() {
    ostrakel::VizuAtlasMapPages::setOtherDecoder(&decodeSheetPicture);
}

} // namespace trevanor
