// HEIF photos through libheif: the primary image only, with its own transformations applied.
#include "ostrakel/photos/heif_codec.hpp"

#include "ostrakel/photos/hevc_decoder.hpp"
#include "ostrakel/photos/site_photo_type.hpp"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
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

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

/// The child boxes of `bytes[from, to)` as (type, payload begin, payload end); stops at the
/// first box that does not fit.
template <typename Visit>
void eachBox(std::string_view bytes, std::size_t from, std::size_t to, Visit&& visit) {
    // A parent's header fields can run past its own end: then it has no children.
    if (from > to || to > bytes.size()) {
        return;
    }
    std::size_t at = from;
    while (to - at >= 8) {
        std::uint64_t size = bigEndian(bytes, at);
        std::size_t header = 8;
        if (size == 1) {
            if (to - at < 16) {
                return;
            }
            size = (std::uint64_t{bigEndian(bytes, at + 8)} << 32) | bigEndian(bytes, at + 12);
            header = 16;
        } else if (size == 0) {
            size = to - at;
        }
        if (size < header || size > to - at) {
            return;
        }
        visit(bytes.substr(at + 4, 4), at + header, at + static_cast<std::size_t>(size));
        at += static_cast<std::size_t>(size);
    }
}

/// Big-endian numbers of 0 to 8 bytes inside `bytes`; nothing past its end.
std::optional<std::uint64_t> numberAt(std::string_view bytes, std::size_t at, std::size_t size) {
    if (at > bytes.size() || bytes.size() - at < size) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

/// What the file's boxes say the decoder will allocate: every "ispe" size property (tiles and
/// alpha planes among them), and the canvas and tile count of a grid, which its own item data
/// gives. A file of a few hundred bytes can claim gigabytes; it is refused before any pixel is
/// decoded. Overlays are no photos and are not read.
std::optional<ImageError::Kind> layoutProblem(std::string_view bytes, bool& grid) {
    std::int64_t largestArea = 0;
    bool sizesFit = true;
    std::uint64_t primary = 0;
    std::string primaryType;
    std::optional<std::pair<std::size_t, std::size_t>> idat;
    struct Place {
        std::uint64_t method = 0;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
    };
    std::optional<Place> primaryPlace;
    // The grid's tiles, the size properties by their place in the property list (from 1), and
    // which properties belong to which item.
    std::vector<std::uint64_t> tileIds;
    std::vector<std::pair<std::size_t, std::int64_t>> areas;
    std::vector<std::pair<std::uint64_t, std::size_t>> associations;
    // A grid has at most 256 rows and columns of tiles, each with a few properties; lists far
    // longer come from hostile files and would only cost memory.
    constexpr std::size_t maxListed = std::size_t{1} << 18;
    bool overlong = false;

    const auto readTileIds = [&](std::size_t b, std::size_t e) {
        const std::string_view box = bytes.substr(0, e);
        const std::size_t idSize = numberAt(box, b, 1).value_or(0) == 0 ? 2 : 4;
        eachBox(bytes, b + 4, e, [&](std::string_view t, std::size_t b2, std::size_t e2) {
            const std::string_view refs = bytes.substr(0, e2);
            const auto from = numberAt(refs, b2, idSize);
            const auto count = numberAt(refs, b2 + idSize, 2);
            if (t != "dimg" || !from || *from != primary || !count) {
                return;
            }
            for (std::uint64_t i = 0; i < *count; ++i) {
                const auto id = numberAt(refs, b2 + idSize + 2 + i * idSize, idSize);
                if (!id) {
                    return;
                }
                if (tileIds.size() >= maxListed) {
                    overlong = true;
                    return;
                }
                tileIds.push_back(*id);
            }
        });
    };
    const auto readAssociations = [&](std::size_t b, std::size_t e) {
        const std::string_view box = bytes.substr(0, e);
        const auto version = numberAt(box, b, 1).value_or(0);
        const bool wide = (numberAt(box, b + 3, 1).value_or(0) & 1) != 0;
        const std::size_t idSize = version < 1 ? 2 : 4;
        const auto count = numberAt(box, b + 4, 4);
        std::size_t at = b + 8;
        for (std::uint64_t i = 0; count && i < *count; ++i) {
            const auto id = numberAt(box, at, idSize);
            const auto n = numberAt(box, at + idSize, 1);
            if (!id || !n) {
                return;
            }
            at += idSize + 1;
            for (std::uint64_t k = 0; k < *n; ++k) {
                const auto entry = numberAt(box, at, wide ? 2 : 1);
                if (!entry) {
                    return;
                }
                at += wide ? 2 : 1;
                if (associations.size() >= maxListed) {
                    overlong = true;
                    return;
                }
                associations.emplace_back(
                    *id, static_cast<std::size_t>(*entry & (wide ? 0x7FFF : 0x7F)));
            }
        }
    };

    const auto readLocations = [&](std::size_t b, std::size_t e) {
        const std::string_view box = bytes.substr(0, e);
        const auto version = numberAt(box, b, 1).value_or(9);
        const auto sizes = numberAt(box, b + 4, 2);
        if (version > 2 || !sizes) {
            return;
        }
        const std::size_t offsetSize = (*sizes >> 12) & 15;
        const std::size_t lengthSize = (*sizes >> 8) & 15;
        const std::size_t baseSize = (*sizes >> 4) & 15;
        const std::size_t indexSize = version == 0 ? 0 : *sizes & 15;
        std::size_t at = b + 6;
        const std::size_t idSize = version < 2 ? 2 : 4;
        const auto count = numberAt(box, at, idSize);
        at += idSize;
        for (std::uint64_t i = 0; count && i < *count; ++i) {
            const auto id = numberAt(box, at, idSize);
            at += idSize;
            std::uint64_t method = 0;
            if (version > 0) {
                const auto field = numberAt(box, at, 2);
                if (!field) {
                    return;
                }
                method = *field & 15;
                at += 2;
            }
            at += 2; // data reference index
            const auto base = numberAt(box, at, baseSize);
            at += baseSize;
            const auto extents = numberAt(box, at, 2);
            at += 2;
            if (!id || !base || !extents) {
                return;
            }
            for (std::uint64_t x = 0; x < *extents; ++x) {
                at += indexSize;
                const auto offset = numberAt(box, at, offsetSize);
                at += offsetSize;
                const auto length = numberAt(box, at, lengthSize);
                at += lengthSize;
                if (!offset || !length) {
                    return;
                }
                if (*id == primary && x == 0) {
                    primaryPlace = Place{method, *base + *offset, *length};
                }
            }
        }
    };

    eachBox(bytes, 0, bytes.size(), [&](std::string_view type, std::size_t begin, std::size_t end) {
        if (type != "meta" || end - begin < 4) {
            return;
        }
        // The primary item first: the item list and the locations are read for it.
        eachBox(bytes, begin + 4, end, [&](std::string_view t, std::size_t b, std::size_t e) {
            if (t == "pitm") {
                const auto version = numberAt(bytes.substr(0, e), b, 1);
                if (const auto id = numberAt(bytes.substr(0, e), b + 4, version == 0 ? 2 : 4)) {
                    primary = *id;
                }
            }
        });
        eachBox(bytes, begin + 4, end, [&](std::string_view t, std::size_t b, std::size_t e) {
            if (t == "iinf") {
                const auto version = numberAt(bytes.substr(0, e), b, 1).value_or(0);
                eachBox(bytes, b + 4 + (version == 0 ? 2 : 4), e,
                        [&](std::string_view t2, std::size_t b2, std::size_t e2) {
                            const std::string_view item = bytes.substr(0, e2);
                            const auto v = numberAt(item, b2, 1).value_or(0);
                            if (t2 != "infe" || v < 2) {
                                return;
                            }
                            const std::size_t idSize = v == 2 ? 2 : 4;
                            const auto id = numberAt(item, b2 + 4, idSize);
                            const std::size_t typeAt = b2 + 4 + idSize + 2;
                            if (id && *id == primary && typeAt + 4 <= e2) {
                                primaryType = std::string(bytes.substr(typeAt, 4));
                            }
                        });
            } else if (t == "iloc") {
                readLocations(b, e);
            } else if (t == "idat") {
                idat = std::pair{b, e};
            } else if (t == "iref") {
                readTileIds(b, e);
            } else if (t == "iprp") {
                eachBox(bytes, b, e, [&](std::string_view t2, std::size_t b2, std::size_t e2) {
                    if (t2 == "ipma") {
                        readAssociations(b2, e2);
                        return;
                    }
                    if (t2 != "ipco") {
                        return;
                    }
                    std::size_t index = 0;
                    eachBox(
                        bytes, b2, e2, [&](std::string_view t3, std::size_t b3, std::size_t e3) {
                            ++index;
                            if (t3 != "ispe" || e3 - b3 < 12) {
                                return;
                            }
                            const auto width = static_cast<std::int64_t>(bigEndian(bytes, b3 + 4));
                            const auto height = static_cast<std::int64_t>(bigEndian(bytes, b3 + 8));
                            // The sides first: their product may not fit in 64 bits.
                            if (width > maxSide || height > maxSide || width * height > maxPixels) {
                                sizesFit = false;
                                return;
                            }
                            largestArea = std::max(largestArea, width * height);
                            if (areas.size() >= maxListed) {
                                overlong = true;
                                return;
                            }
                            areas.emplace_back(index, width * height);
                        });
                });
            }
        });
    });
    if (!sizesFit) {
        return ImageError::Kind::tooLarge;
    }
    if (primaryType == "iovl" || overlong) {
        return ImageError::Kind::malformed;
    }
    grid = primaryType == "grid";
    if (!grid) {
        return std::nullopt;
    }
    // A grid's canvas and tiles: version, flags, rows - 1, columns - 1, then the canvas size in
    // 16 bits, or 32 when the first flag is set.
    if (!primaryPlace) {
        return ImageError::Kind::malformed;
    }
    std::string_view data;
    if (primaryPlace->method == 1 && idat) {
        const std::string_view store = bytes.substr(idat->first, idat->second - idat->first);
        if (primaryPlace->offset < store.size()) {
            data = store.substr(static_cast<std::size_t>(primaryPlace->offset));
        }
    } else if (primaryPlace->method == 0 && primaryPlace->offset < bytes.size()) {
        data = bytes.substr(static_cast<std::size_t>(primaryPlace->offset));
    }
    const auto flags = numberAt(data, 1, 1);
    const auto rows = numberAt(data, 2, 1);
    const auto columns = numberAt(data, 3, 1);
    const std::size_t field = flags && (*flags & 1) ? 4 : 2;
    const auto width = numberAt(data, 4, field);
    const auto height = numberAt(data, 4 + field, field);
    if (!rows || !columns || !width || !height) {
        return ImageError::Kind::malformed;
    }
    const auto tiles = static_cast<std::int64_t>((*rows + 1) * (*columns + 1));
    // The tiles' own size properties count, not the canvas's; a tile that declares none is
    // taken as large as the largest. Sorted lists keep hostile counts of either from costing
    // their product.
    std::sort(areas.begin(), areas.end());
    std::sort(tileIds.begin(), tileIds.end());
    tileIds.erase(std::unique(tileIds.begin(), tileIds.end()), tileIds.end());
    std::vector<std::pair<std::uint64_t, std::int64_t>> tileAreas; // (tile, area)
    for (const auto& [item, index] : associations) {
        const auto area = std::lower_bound(areas.begin(), areas.end(), index,
                                           [](const std::pair<std::size_t, std::int64_t>& a,
                                              std::size_t i) { return a.first < i; });
        if (area != areas.end() && area->first == index &&
            std::binary_search(tileIds.begin(), tileIds.end(), item)) {
            tileAreas.emplace_back(item, area->second);
        }
    }
    std::sort(tileAreas.begin(), tileAreas.end());
    std::int64_t tileArea = 0;
    for (const std::uint64_t tile : tileIds) {
        const auto first = std::lower_bound(tileAreas.begin(), tileAreas.end(),
                                            std::pair<std::uint64_t, std::int64_t>{tile, 0});
        if (first == tileAreas.end() || first->first != tile) {
            tileArea = largestArea;
            break;
        }
        // The last of the tile's entries is its largest.
        auto last = std::upper_bound(first, tileAreas.end(), tile,
                                     [](std::uint64_t t, const auto& a) { return t < a.first; });
        tileArea = std::max(tileArea, std::prev(last)->second);
    }
    if (tileIds.empty()) {
        tileArea = largestArea;
    }
    if (static_cast<std::int64_t>(*width) > maxSide ||
        static_cast<std::int64_t>(*height) > maxSide ||
        static_cast<std::int64_t>(*width * *height) > maxPixels ||
        tiles * tileArea > 2 * maxPixels) {
        return ImageError::Kind::tooLarge;
    }
    return std::nullopt;
}

/// The open file and its primary image; `bytes` must outlive it, since nothing is copied.
struct Primary {
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleFree> handle;
    std::int64_t width = 0;
    std::int64_t height = 0;
    /// Tiles decode in parallel; a single coded picture in its own wavefront rows.
    bool grid = false;
};

Primary open(std::string_view bytes) {
    if (detectSitePhotoType(bytes) != SitePhotoType::heic) {
        failHeif(ImageError::Kind::notImage, "leading bytes");
    }
    Primary p;
    if (const auto problem = layoutProblem(bytes, p.grid)) {
        failHeif(*problem, "declared sizes");
    }
    HevcDecoder::install();
    p.context.reset(heif_context_alloc());
    if (!p.context) {
        failHeif(ImageError::Kind::tooLarge, "context");
    }
    // The library refuses larger images while parsing, before it allocates for them. A grid's
    // or an overlay's canvas is sized by its own data rather than by a size property, so the
    // sides are held well under the streamed formats' limit as well.
    heif_context_set_maximum_image_size_limit(p.context.get(), static_cast<int>(maxSide));
    heif_context_set_max_decoding_threads(p.context.get(),
                                          p.grid ? HevcDecoder::threadsForOnePicture() : 0);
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
    if (storedWidth > maxSide || storedHeight > maxSide || storedWidth * storedHeight > maxPixels) {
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
