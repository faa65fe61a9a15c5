// Picture files and a bare trip model for the photo screen tests.
#pragma once

#include "trevanor/state/trip_ui.hpp"

#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace trevanor::tests {

/// A JPEG of a diagonal colour band, so snapshots show real pictures.
inline std::string pictureJpeg(int width, int height, int hue) {
    ostrakel::ImageCodec::Picture picture;
    picture.width = width;
    picture.height = height;
    // Three bytes a pixel, row after row without padding; the index below relies on this layout.
    picture.rgb.resize(static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto at = static_cast<std::size_t>((y * width + x) * 3);
            // Grows from 0 at the top left and stays below 255, because x + y is at most width +
            // height - 2. In the middle of a 320×240 picture it is 280 * 255 / 560 = 127.
            const int band = (x + y) * 255 / (width + height);
            // The hue shifts red and green so that photos can be told apart, wrapping at 256: in
            // the top left corner hue 1 gives red 40 and green 190, hue 2 gives red 80 and green
            // 260 - 256 = 4.
            picture.rgb[at] = static_cast<std::uint8_t>((hue * 40 + band) % 256);
            picture.rgb[at + 1] =
                static_cast<std::uint8_t>((120 + hue * 70 + y * 100 / height) % 256);
            picture.rgb[at + 2] = static_cast<std::uint8_t>(255 - band / 2);
        }
    }
    return ostrakel::ImageCodec::encodeJpeg(picture, 85);
}

inline void writePhotoBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode, since a text stream may translate newline bytes and spoil a JPEG.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

/// A trip book in a temporary folder with its model; messages are collected.
struct PhotoRig {
    QTemporaryDir folder{QDir::tempPath() + "/trevanor-photos-XXXXXX"};
    // Held by pointer, so the constructor body can build them in order and a derived rig can
    // replace the model with one that has other hooks.
    std::unique_ptr<ostrakel::TripBook> book;
    std::unique_ptr<TripUI> ui;
    std::vector<std::string> messages;
    bool signedIn = false;

    PhotoRig() {
        book = std::make_unique<ostrakel::TripBook>(dir() / "data");
        TripUI::Hooks hooks;
        hooks.show = [this](const Said& text) { messages.push_back(text.shown()); };
        hooks.signedIn = [this] { return signedIn; };
        ui = std::make_unique<TripUI>(*book, std::move(hooks));
        // Both callbacks look up ui when they run, so they reach the current model even after it
        // was replaced.
        book->setOnPhotoChange([this] { emit ui->changed(); });
        book->setOnChange([this] { emit ui->changed(); });
    }
    std::filesystem::path dir() const { return folder.path().toStdString(); }
    std::filesystem::path file(const std::string& name, const std::string& bytes) const {
        const auto path = dir() / name;
        writePhotoBytes(path, bytes);
        return path;
    }
    /// A stored photo of a logged dive.
    ostrakel::PhotoRecord photo(const std::string& dive, int hue, std::int64_t addedAt) {
        ostrakel::PhotoImport::Prepared prepared;
        prepared.data = pictureJpeg(320, 240, hue);
        // Has to match the size encoded above; the viewer's detail line shows it.
        prepared.width = 320;
        prepared.height = 240;
        auto record = book->addPhoto(prepared, ostrakel::PhotoOwnerKind::dive, dive, std::nullopt);
        // addPhoto takes no time of adding, so the fixed one is written to the store directly, and
        // the book then has to read its records again.
        record.addedAt = addedAt;
        book->photoStore().upsert(record);
        book->refreshPhotoRecords();
        return record;
    }
};

} // namespace trevanor::tests
