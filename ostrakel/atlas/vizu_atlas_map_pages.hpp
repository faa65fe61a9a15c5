// The pages of a map sheet file: the pages of a PDF document or one image, rendered to bitmaps
// no larger than the render side.
#pragma once

#include "ostrakel/photos/image_codec.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel {

/// Immutable after construction; used from one thread at a time.
class VizuAtlasMapPages {
public:
    /// The longest side an image may declare.
    static constexpr std::int64_t maxImageSide = 200'000;

    /// Nothing for a PDF that does not open, is locked or has no or more than 200 pages, and
    /// for an image that does not decode or is too large.
    static std::shared_ptr<const VizuAtlasMapPages> open(std::string bytes, std::string_view kind);

    /// The image scaled to at most 2048 pixels on its longer side and turned upright; nothing
    /// above 200,000 pixels a side or 120,000,000 pixels in all (refused before decoding).
    static std::optional<ImageCodec::Picture> decodeImage(std::string_view bytes);

    /// Decodes the kinds the core cannot read itself (GIF, WebP): the header checked against
    /// the same limits first, the picture decoded straight to at most the render side and
    /// upright; nothing when it cannot. Called on any thread.
    using OtherDecoder = std::function<std::optional<ImageCodec::Picture>(std::string_view)>;
    /// Set once at start, before any sheet is opened.
    static void setOtherDecoder(OtherDecoder decoder);

    int count() const noexcept { return count_; }
    bool isPdf() const noexcept { return pdf_ != nullptr; }

    /// The crop box of the page in points, turned with the page; nothing for an image. Page
    /// indexes are clamped to the pages there are.
    std::optional<std::pair<double, double>> displaySize(int index) const;
    /// The page on white at `renderSize`; the image itself for an image file.
    std::optional<ImageCodec::Picture> render(int index) const;

    struct Pdf;
    VizuAtlasMapPages(std::shared_ptr<Pdf> pdf, std::optional<ImageCodec::Picture> image,
                      int count);

private:
    std::shared_ptr<Pdf> pdf_;
    std::optional<ImageCodec::Picture> image_;
    int count_ = 1;
};

/// The rectangle at (x, y) of `width` × `height` pixels cut out of `picture`; nothing when it
/// does not lie inside it.
std::optional<ImageCodec::Picture> cutPicture(const ImageCodec::Picture& picture, std::int64_t x,
                                              std::int64_t y, std::int64_t width,
                                              std::int64_t height);

} // namespace ostrakel
