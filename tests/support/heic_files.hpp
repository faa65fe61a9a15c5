// HEIC photos written through libheif at test time: one coded picture, or a grid of square
// tiles as phone cameras write them (each tile coded on its own, the grid item assembling them
// and cropping the last row and column).
#pragma once

#include <libheif/heif.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::tests {

/// The colour of the pixel at (x, y) of the whole picture.
using HeicPixel = std::function<void(int x, int y, std::uint8_t* rgb)>;

/// The file of `context`, which is freed.
inline std::string writtenHeic(heif_context* context) {
    std::string out;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, size_t size, void* target) {
        static_cast<std::string*>(target)->append(static_cast<const char*>(data), size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    heif_context_write(context, &writer, &out);
    heif_context_free(context);
    return out;
}

/// One coded picture at `quality` percent; empty when libheif has no HEVC encoder.
inline std::string heicPicture(int width, int height, int quality, const HeicPixel& pixel) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code !=
        heif_error_Ok) {
        heif_context_free(context);
        return {};
    }
    heif_encoder_set_lossy_quality(encoder, quality);
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixel(x, y, plane + y * stride + x * 3);
        }
    }
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, image, encoder, nullptr, &handle);
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    return writtenHeic(context);
}

namespace heic_files_detail {

inline std::uint64_t number(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size && at + i < bytes.size(); ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

inline void put(std::string& out, std::uint64_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

inline std::string box(std::string_view type, std::string_view payload) {
    std::string out;
    put(out, 8 + payload.size(), 4);
    out.append(type);
    out.append(payload);
    return out;
}

inline std::string fullBox(std::string_view type, int version, std::string_view payload) {
    std::string body;
    put(body, static_cast<std::uint64_t>(version) << 24, 4);
    body.append(payload);
    return box(type, body);
}

/// The payload of the first box of `type` found depth first under `bytes[from, to)`, among
/// the containers a single-picture file from libheif holds.
inline std::optional<std::string_view> find(std::string_view bytes, std::size_t from,
                                            std::size_t to, std::string_view type) {
    for (std::size_t at = from; at + 8 <= to;) {
        const auto size = static_cast<std::size_t>(number(bytes, at, 4));
        if (size < 8 || size > to - at) {
            return std::nullopt;
        }
        const std::string_view name = bytes.substr(at + 4, 4);
        if (name == type) {
            return bytes.substr(at + 8, size - 8);
        }
        const std::size_t skip = name == "meta" ? 4 : 0;
        if (name == "meta" || name == "iprp" || name == "ipco") {
            if (auto inner = find(bytes, at + 8 + skip, at + size, type)) {
                return inner;
            }
        }
        at += size;
    }
    return std::nullopt;
}

/// The decoder configuration and the coded data of a single-picture file's primary item.
struct Coded {
    std::string config;
    std::string data;
};

inline std::optional<Coded> coded(std::string_view file) {
    const auto config = find(file, 0, file.size(), "hvcC");
    const auto iloc = find(file, 0, file.size(), "iloc");
    if (!config || !iloc || iloc->size() < 8) {
        return std::nullopt;
    }
    const std::string_view l = *iloc;
    const auto version = number(l, 0, 1);
    const auto sizes = number(l, 4, 2);
    const std::size_t offsetSize = (sizes >> 12) & 15;
    const std::size_t lengthSize = (sizes >> 8) & 15;
    const std::size_t baseSize = (sizes >> 4) & 15;
    const std::size_t indexSize = version == 0 ? 0 : sizes & 15;
    const std::size_t idSize = version < 2 ? 2 : 4;
    std::size_t at = 6 + idSize;
    // The picture is the only item with data: its one extent is what is wanted.
    at += idSize + (version > 0 ? 2 : 0) + 2;
    const auto base = number(l, at, baseSize);
    at += baseSize + 2 + indexSize;
    const auto offset = number(l, at, offsetSize);
    const auto length = number(l, at + offsetSize, lengthSize);
    if (base + offset + length > file.size()) {
        return std::nullopt;
    }
    return Coded{std::string(*config),
                 std::string(file.substr(static_cast<std::size_t>(base + offset),
                                         static_cast<std::size_t>(length)))};
}

} // namespace heic_files_detail

/// A `width` × `height` grid picture of `tile`-pixel square tiles coded already, in rows.
inline std::string heicGridOf(int width, int height, int tile,
                              const std::vector<heic_files_detail::Coded>& tiles) {
    using namespace heic_files_detail;
    const int columns = (width + tile - 1) / tile;
    const int rows = (height + tile - 1) / tile;
    const auto count = static_cast<std::uint64_t>(tiles.size());
    // Item 1 is the grid, items 2 on its tiles in rows.
    std::string iinf;
    put(iinf, count + 1, 2);
    const auto infe = [](std::uint64_t id, std::string_view type, bool hidden) {
        std::string body;
        put(body, id, 2);
        put(body, 0, 2);
        body.append(type);
        body.push_back('\0');
        std::string out = fullBox("infe", 2, body);
        out[11] = hidden ? 1 : 0; // flags: hidden items are no pictures of their own
        return out;
    };
    iinf += infe(1, "grid", false);
    for (std::uint64_t i = 0; i < count; ++i) {
        iinf += infe(i + 2, "hvc1", true);
    }
    std::string dimg;
    put(dimg, 1, 2);
    put(dimg, count, 2);
    for (std::uint64_t i = 0; i < count; ++i) {
        put(dimg, i + 2, 2);
    }
    // Properties: 1 the tile size, 2 the canvas size, 3 on each tile's configuration.
    const auto ispe = [](int w, int h) {
        std::string body;
        put(body, static_cast<std::uint64_t>(w), 4);
        put(body, static_cast<std::uint64_t>(h), 4);
        return fullBox("ispe", 0, body);
    };
    std::string ipco = ispe(tile, tile) + ispe(width, height);
    for (const auto& t : tiles) {
        ipco += box("hvcC", t.config);
    }
    std::string ipma;
    put(ipma, count + 1, 4);
    put(ipma, 1, 2);
    put(ipma, 1, 1);
    put(ipma, 2, 1);
    for (std::uint64_t i = 0; i < count; ++i) {
        put(ipma, i + 2, 2);
        put(ipma, 2, 1);
        put(ipma, 0x80 | (i + 3), 1);
        put(ipma, 1, 1);
    }
    std::string gridData;
    put(gridData, 0, 1);
    put(gridData, 0, 1);
    put(gridData, static_cast<std::uint64_t>(rows - 1), 1);
    put(gridData, static_cast<std::uint64_t>(columns - 1), 1);
    put(gridData, static_cast<std::uint64_t>(width), 2);
    put(gridData, static_cast<std::uint64_t>(height), 2);

    const std::string ftyp = box("ftyp", std::string("heic\0\0\0\0mif1heic", 16));
    const auto metaWith = [&](std::uint64_t mdatData) {
        // Offsets 4 bytes, lengths 4 bytes, no base offset; the grid's data in "idat".
        std::string iloc;
        put(iloc, 0x4400, 2);
        put(iloc, count + 1, 2);
        put(iloc, 1, 2);
        put(iloc, 1, 2); // construction method 1: the item data box
        put(iloc, 0, 2);
        put(iloc, 1, 2);
        put(iloc, 0, 4);
        put(iloc, gridData.size(), 4);
        std::uint64_t at = mdatData;
        for (std::uint64_t i = 0; i < count; ++i) {
            put(iloc, i + 2, 2);
            put(iloc, 0, 2);
            put(iloc, 0, 2);
            put(iloc, 1, 2);
            put(iloc, at, 4);
            put(iloc, tiles[i].data.size(), 4);
            at += tiles[i].data.size();
        }
        std::string pitm;
        put(pitm, 1, 2);
        std::string hdlr(4, '\0');
        hdlr += "pict";
        hdlr += std::string(13, '\0');
        return fullBox("meta", 0,
                       fullBox("hdlr", 0, hdlr) + fullBox("pitm", 0, pitm) +
                           fullBox("iinf", 0, iinf) + fullBox("iref", 0, box("dimg", dimg)) +
                           box("iprp", box("ipco", ipco) + fullBox("ipma", 0, ipma)) +
                           box("idat", gridData) + fullBox("iloc", 1, iloc));
    };
    // The item locations are absolute: the meta box's size does not depend on them.
    const std::uint64_t mdatData = ftyp.size() + metaWith(0).size() + 8;
    std::string mdat;
    for (const auto& t : tiles) {
        mdat += t.data;
    }
    return ftyp + metaWith(mdatData) + box("mdat", mdat);
}

/// A `width` × `height` grid picture of `tile`-pixel square tiles at `quality` percent; empty
/// when libheif has no HEVC encoder.
inline std::string heicGrid(int width, int height, int tile, int quality, const HeicPixel& pixel) {
    using namespace heic_files_detail;
    std::vector<Coded> tiles;
    for (int top = 0; top < height; top += tile) {
        for (int left = 0; left < width; left += tile) {
            const std::string file =
                heicPicture(tile, tile, quality, [&](int x, int y, std::uint8_t* rgb) {
                    pixel(std::min(left + x, width - 1), std::min(top + y, height - 1), rgb);
                });
            auto part = coded(file);
            if (!part) {
                return {};
            }
            tiles.push_back(std::move(*part));
        }
    }
    return heicGridOf(width, height, tile, tiles);
}

} // namespace ostrakel::tests
