// The backdrop photos of cave plans: decoding picked files, the stored JPEGs and calibrations.
#pragma once

#include "ostrakel/drawing/vizu_backdrop_folder.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <optional>

namespace trevanor {

/// One picture per plan and view, with an optional calibration beside it. Holds no state but
/// its folder: `save`, `store` and `loadImage` may run off the main thread. Nothing throws;
/// failures give none and removals ignore them.
class VizuBackdropStore {
public:
    explicit VizuBackdropStore(std::filesystem::path directory);
    const std::filesystem::path& directory() const { return folder_.directory(); }

    /// Refuses data over 40,000,000 bytes, decodes it and stores it as the view's picture.
    std::optional<QImage> save(const ostrakel::Uuid& id, bool section, const QByteArray& data);
    /// Writes the picture as the view's JPEG and drops the view's calibration; a failed
    /// write keeps the old picture and calibration.
    std::optional<QImage> store(const ostrakel::Uuid& id, bool section, const QImage& image);
    /// The stored picture, decoded whole; none when missing or unreadable.
    std::optional<QImage> loadImage(const ostrakel::Uuid& id, bool section) const;

    std::optional<ostrakel::VizuBackdropFiles::Meta> loadMeta(const ostrakel::Uuid& id,
                                                              bool section) const;
    void saveMeta(const ostrakel::Uuid& id, bool section,
                  const ostrakel::VizuBackdropFiles::Meta& meta);
    void clearMeta(const ostrakel::Uuid& id, bool section);
    /// Removes the picture, then the calibration.
    void clear(const ostrakel::Uuid& id, bool section);
    void deleteAll(const ostrakel::Uuid& id);
    void deleteEverything();

    /// Upright (the file's orientation applied) and at most 2048 pixels on its longer side;
    /// none for bytes that are no picture.
    static std::optional<QImage> decode(const QByteArray& data);
    /// JPEG at quality 0.85; none for a null picture or a failed encode.
    static std::optional<QByteArray> jpeg(const QImage& image);
    /// A quarter turn clockwise: the top edge becomes the right edge.
    static std::optional<QImage> rotated(const QImage& image);

private:
    ostrakel::VizuBackdropFolder folder_;
};

} // namespace trevanor
