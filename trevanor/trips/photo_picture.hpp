// Stored photo files decoded off the main thread for the photo screens.
#pragma once

#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/photos/image_codec.hpp"

#include <QImage>
#include <QObject>

#include <cstdint>
#include <filesystem>

class QThreadPool;

namespace trevanor {

/// A copy of the picture's pixels.
QImage toImage(const ostrakel::ImageCodec::Picture& picture);

/// Decodes one file at a time; a newer load replaces the one running, and nothing is delivered
/// once the object is gone.
class PhotoPicture : public QObject {
    Q_OBJECT
public:
    explicit PhotoPicture(QThreadPool& pool, QObject* parent = nullptr);

    /// The file upright, its longer side at most `maxPixel`; `loaded` follows on this object's
    /// thread, with a null image when the file cannot be read or decoded.
    void load(std::filesystem::path file, std::int64_t maxPixel);
    bool loading() const { return run_.pending(); }

signals:
    void loaded(const QImage& image);

private:
    OffMainRun run_;
};

} // namespace trevanor
