// HEIF photos through libheif: the primary image only, with its own transformations applied.
#include "ostrakel/photos/heif_codec.hpp"

#include "ostrakel/photos/site_photo_type.hpp"

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <vector>

namespace ostrakel::HeifCodec {

namespace {

[[noreturn]] void failHeif(ImageError::Kind kind, const std::string& detail) {
    throw ImageError(kind, detail);
}

void check(const heif_error& error, const char* what) {
    if (error.code == heif_error_Ok) {
        return;
    }
    const auto kind = error.code == heif_error_Memory_allocation_error ||
                              error.subcode == heif_suberror_Security_limit_exceeded
                          ? ImageError::Kind::tooLarge
                          : ImageError::Kind::malformed;
    failHeif(kind, std::string(what) + ": " + (error.message ? error.message : ""));
}

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

/// The open file and its primary image; `bytes` must outlive it, since nothing is copied.
struct Primary {
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleFree> handle;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

Primary open(std::string_view bytes) {
    if (detectSitePhotoType(bytes) != SitePhotoType::heic) {
        failHeif(ImageError::Kind::notImage, "leading bytes");
    }
    Primary p;
    p.context.reset(heif_context_alloc());
    if (!p.context) {
        failHeif(ImageError::Kind::tooLarge, "context");
    }
    // The library refuses larger images while parsing, before it allocates for them.
    heif_context_set_maximum_image_size_limit(p.context.get(),
                                              static_cast<int>(ImageCodec::maxSide));
    // Photos are decoded on worker threads already; one more pool per photo only competes.
    heif_context_set_max_decoding_threads(p.context.get(), 0);
    check(heif_context_read_from_memory_without_copy(p.context.get(), bytes.data(), bytes.size(),
                                                     nullptr),
          "file");
    heif_image_handle* handle = nullptr;
    check(heif_context_get_primary_image_handle(p.context.get(), &handle), "primary image");
    p.handle.reset(handle);
    p.width = heif_image_handle_get_width(handle);
    p.height = heif_image_handle_get_height(handle);
    if (p.width < 1 || p.height < 1) {
        failHeif(ImageError::Kind::malformed, "size");
    }
    // The stored size counts too: the decoder holds it whole before turning or cropping it.
    const std::int64_t storedWidth =
        std::max<std::int64_t>(p.width, heif_image_handle_get_ispe_width(handle));
    const std::int64_t storedHeight =
        std::max<std::int64_t>(p.height, heif_image_handle_get_ispe_height(handle));
    if (storedWidth > ImageCodec::maxSide || storedHeight > ImageCodec::maxSide ||
        storedWidth * storedHeight > ImageCodec::maxPixels) {
        failHeif(ImageError::Kind::tooLarge, "size");
    }
    return p;
}

/// The TIFF part of the first Exif block: the block starts with the offset of the TIFF header
/// (big-endian, 32 bits), and some writers put "Exif\0\0" before it as well.
std::string exifOf(heif_image_handle* handle) {
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1) {
        return {};
    }
    const std::size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size < 4 || size > ImageCodec::maxExifBytes + 4) {
        return {};
    }
    std::string block(size, '\0');
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) {
        return {};
    }
    std::size_t at = 4;
    const auto offset = (std::uint32_t{static_cast<unsigned char>(block[0])} << 24) |
                        (std::uint32_t{static_cast<unsigned char>(block[1])} << 16) |
                        (std::uint32_t{static_cast<unsigned char>(block[2])} << 8) |
                        std::uint32_t{static_cast<unsigned char>(block[3])};
    if (offset > block.size() - at) {
        return {};
    }
    at += offset;
    if (block.compare(at, 6, std::string_view("Exif\0\0", 6)) == 0) {
        at += 6;
    }
    return block.substr(at);
}

} // namespace

Header readHeader(std::string_view bytes) {
    const Primary p = open(bytes);
    Header header;
    header.width = p.width;
    header.height = p.height;
    header.exif = exifOf(p.handle.get());
    return header;
}

ImageCodec::Picture decode(std::string_view bytes, std::int64_t maxPixel,
                           const CancellationToken& token) {
    token.throwIfCancelled();
    const Primary p = open(bytes);
    const bool alpha = heif_image_handle_has_alpha_channel(p.handle.get()) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (options) {
        options->convert_hdr_to_8bit = 1;
    }
    heif_image* decoded = nullptr;
    check(heif_decode_image(p.handle.get(), &decoded, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                            options.get()),
          "decode");
    const std::unique_ptr<heif_image, ImageFree> image(decoded);
    token.throwIfCancelled();
    const std::int64_t width = heif_image_get_width(decoded, heif_channel_interleaved);
    const std::int64_t height = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const std::int64_t channels = alpha ? 4 : 3;
    if (!plane || width < 1 || height < 1 || stride < width * channels) {
        failHeif(ImageError::Kind::malformed, "pixels");
    }
    if (!alpha) {
        return ImageCodec::shrink(plane, width, height, static_cast<std::size_t>(stride), maxPixel);
    }
    // Over white, a row at a time into one buffer of the whole picture.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* from =
            plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        std::uint8_t* to = &rgb[static_cast<std::size_t>(y * width * 3)];
        for (std::int64_t x = 0; x < width; ++x) {
            const unsigned a = from[4 * x + 3];
            for (int c = 0; c < 3; ++c) {
                to[3 * x + c] = static_cast<std::uint8_t>(
                    (from[4 * x + c] * a + 255u * (255u - a) + 127u) / 255u);
            }
        }
        if ((y & 255) == 0) {
            token.throwIfCancelled();
        }
    }
    return ImageCodec::shrink(rgb.data(), width, height, static_cast<std::size_t>(width * 3),
                              maxPixel);
}

} // namespace ostrakel::HeifCodec
