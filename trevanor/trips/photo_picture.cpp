// Stored photo files decoded off the main thread for the photo screens.
#include "trevanor/trips/photo_picture.hpp"

#include "ostrakel/trips/photo_import.hpp"

#include <chrono>
#include <cstring>

namespace trevanor {

namespace {

/// Decoding a photo of the largest kind takes well under this.
constexpr std::chrono::seconds decodeTimeout{60};

} // namespace

// Turns a stored photo file into a QImage through a task on the given pool. load() starts the
// task, which decodes the file and converts the pixels with toImage(), and the result goes out
// through the loaded signal. A file that gives no picture, a buffer whose size does not fit its
// dimensions and an exception all arrive as a null image, so receivers must test for that.
QImage toImage(const ostrakel::ImageCodec::Picture& picture) {
    if (picture.width < 1 || picture.height < 1 ||
        picture.rgb.size() != static_cast<std::size_t>(picture.width * picture.height * 3)) {
        return {};
    }
    QImage image(static_cast<int>(picture.width), static_cast<int>(picture.height),
                 QImage::Format_RGB888);
    if (image.isNull()) {
        return {};
    }
    const auto stride = static_cast<std::size_t>(picture.width) * 3;
    for (int y = 0; y < image.height(); ++y) {
        // Copied row by row because QImage pads its lines to 4 bytes: 5 pixels are 15 bytes in the
        // source but 16 in the image.
        std::memcpy(image.scanLine(y), &picture.rgb[static_cast<std::size_t>(y) * stride], stride);
    }
    return image;
}

PhotoPicture::PhotoPicture(QThreadPool& pool, QObject* parent) : QObject(parent), run_(pool) {}

void PhotoPicture::load(std::filesystem::path file, std::int64_t maxPixel) {
    run_.start(
        std::chrono::milliseconds{0}, decodeTimeout,
        [file = std::move(file), maxPixel](const ostrakel::CancellationToken& token) {
            const auto picture = ostrakel::PhotoImport::thumbnail(file, maxPixel, token);
            return picture ? toImage(*picture) : QImage();
        },
        [this](QImage image) { emit loaded(image); },
        [this](std::exception_ptr) { emit loaded({}); });
}

} // namespace trevanor
