// The backdrop photos of cave plans: decoding picked files, the stored JPEGs and calibrations.
#include "trevanor/state/vizu_backdrop_store.hpp"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

#include <algorithm>

namespace trevanor {

namespace F = ostrakel::VizuBackdropFiles;

namespace {

// Shared by `decode`, which reduces picked files, and `loadImage`, which passes false so that a
// stored picture comes back at its stored size. Gives none when the reader cannot make an image of
// the bytes.
std::optional<QImage> decodeBytes(const QByteArray& data, bool reduce) {
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QImageReader reader(&buffer);
    // Makes `read` apply the file's orientation, so a picture taken on its side can come out with
    // width and height swapped against `raw`.
    reader.setAutoTransform(true);
    // Scaling is applied before the orientation turn; the target keeps proportions either way.
    const QSize raw = reader.size();
    // Asking the reader for the smaller size spares a full-size image in memory: 4000 by 3000 is
    // read as 2048 by 1536. An invalid size skips this and leaves the work to the check after
    // decoding.
    if (reduce && raw.isValid()) {
        const auto [w, h] = F::targetSize(raw.width(), raw.height());
        if (w != raw.width() || h != raw.height()) {
            reader.setScaledSize(QSize(w, h));
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    // A picture that did not tell its size is reduced after decoding.
    if (reduce) {
        // Measured on the decoded, already turned image. `w` and `h` keep the proportions
        // themselves, so the aspect ratio can be ignored in the scaling.
        const auto [w, h] = F::targetSize(image.width(), image.height());
        if (w != image.width() || h != image.height()) {
            image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return image;
}

} // namespace

VizuBackdropStore::VizuBackdropStore(std::filesystem::path directory)
    : folder_(std::move(directory)) {}

std::optional<QImage> VizuBackdropStore::save(const ostrakel::Uuid& id, bool section,
                                              const QByteArray& data) {
    // Checked before decoding, so oversized data costs no decoding work; data of exactly the limit
    // still passes.
    if (static_cast<std::uintmax_t>(data.size()) > ostrakel::VizuBackdropFolder::maxImageBytes) {
        return std::nullopt;
    }
    const auto image = decode(data);
    if (!image) {
        return std::nullopt;
    }
    // What gets stored is the upright, reduced picture encoded anew, not the bytes that were
    // picked.
    return store(id, section, *image);
}

std::optional<QImage> VizuBackdropStore::store(const ostrakel::Uuid& id, bool section,
                                               const QImage& image) {
    // The JPEG is made in memory first, so a failed encode leaves the folder untouched.
    const auto bytes = jpeg(image);
    if (!bytes) {
        return std::nullopt;
    }
    if (!folder_.writeImage(
            id.text(), section,
            std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))) {
        return std::nullopt;
    }
    // The caller gets its own image back, without the JPEG loss that a later `loadImage` will
    // show.
    return image;
}

std::optional<QImage> VizuBackdropStore::loadImage(const ostrakel::Uuid& id, bool section) const {
    const auto bytes = folder_.readImage(id.text(), section);
    if (!bytes) {
        return std::nullopt;
    }
    return decodeBytes(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())), false);
}

std::optional<F::Meta> VizuBackdropStore::loadMeta(const ostrakel::Uuid& id, bool section) const {
    return folder_.loadMeta(id.text(), section);
}

void VizuBackdropStore::saveMeta(const ostrakel::Uuid& id, bool section, const F::Meta& meta) {
    folder_.saveMeta(id.text(), section, meta);
}

void VizuBackdropStore::clearMeta(const ostrakel::Uuid& id, bool section) {
    folder_.clearMeta(id.text(), section);
}

void VizuBackdropStore::clear(const ostrakel::Uuid& id, bool section) {
    folder_.clear(id.text(), section);
}

void VizuBackdropStore::deleteAll(const ostrakel::Uuid& id) {
    folder_.deleteAll(id.text());
}

void VizuBackdropStore::deleteEverything() {
    folder_.deleteEverything();
}

std::optional<QImage> VizuBackdropStore::decode(const QByteArray& data) {
    return decodeBytes(data, true);
}

std::optional<QByteArray> VizuBackdropStore::jpeg(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    // The format is named because a buffer has no file name whose suffix could tell it.
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(85);
    if (!writer.write(image)) {
        return std::nullopt;
    }
    return bytes;
}

// Works on a copy and stores nothing; passing the result to `store` keeps it, and that drops the
// calibration made for the unturned picture.
std::optional<QImage> VizuBackdropStore::rotated(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A quarter turn moves whole pixels, so the fast mode loses no detail; 2048 by 1536 becomes
    // 1536 by 2048.
    QImage turned = source.transformed(QTransform().rotate(90), Qt::FastTransformation);
    if (turned.isNull()) {
        return std::nullopt;
    }
    return turned;
}

} // namespace trevanor
