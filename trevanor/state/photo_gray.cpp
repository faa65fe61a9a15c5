// The gray copy of a map picture that snapping and tracing read.
#include "trevanor/state/photo_gray.hpp"

#include <QImage>
#include <QPainter>

#include <vector>

namespace trevanor {

// Flattens a picture onto opaque white and reduces it to one luminance byte per pixel, packed
// without row padding: pixel (x, y) lands at y * w + x.
ostrakel::VizuPhotoPlan::Gray photoGray(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0) {
        return {};
    }
    const auto count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint8_t> px(count, 0);
    QImage canvas(w, h, QImage::Format_RGBA8888_Premultiplied);
    if (!canvas.isNull()) {
        canvas.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read, so the drawing is
            // complete by then.
            QPainter painter(&canvas);
            painter.drawImage(0, 0, image);
        }
        for (int y = 0; y < h; ++y) {
            const uchar* row = canvas.constScanLine(y);
            std::uint8_t* out =
                px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (int x = 0; x < w; ++x) {
                const uchar* rgba = row + 4 * x;
                // The weights sum to 1000, so the result fits a byte: white stays 255, pure red
                // gives 299 * 255 / 1000 = 76.
                out[x] = static_cast<std::uint8_t>((299 * rgba[0] + 587 * rgba[1] + 114 * rgba[2]) /
                                                   1000);
            }
        }
    }
    return ostrakel::VizuPhotoPlan::Gray{w, h, std::move(px)};
}

} // namespace trevanor
