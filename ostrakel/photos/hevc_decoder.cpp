// libde265 behind libheif's decoder plugin interface. libheif hands over the coded picture as
// NAL units, each after its length in four big-endian bytes, the parameter sets first.
#include "ostrakel/photos/hevc_decoder.hpp"

#include "ostrakel/photos/heif_codec.hpp"

#include <libde265/de265.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace ostrakel::HevcDecoder {

namespace {

/// Pictures from this size up are decoded in wavefront rows on worker threads; smaller ones,
/// the tiles of a grid among them, decode faster on the calling thread, and libheif decodes
/// the tiles of a grid in parallel already.
constexpr std::int64_t workerPictureArea = 1 << 20;

/// Past libheif's own HEVC decoder, which is registered at 100.
constexpr int hevcPriority = 200;

/// The pushed stream of one picture.
struct Stream {
    std::string bytes;
};

heif_error heifOk() {
    return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

heif_error pluginError(const char* message) {
    return {heif_error_Decoder_plugin_error, heif_suberror_Unspecified, message};
}

/// Reads the bits of a NAL unit's payload, its emulation prevention bytes taken out.
class BitReader {
public:
    explicit BitReader(std::string_view unit) {
        int zeros = 0;
        for (const char c : unit) {
            const auto byte = static_cast<unsigned char>(c);
            if (zeros >= 2 && byte == 3) {
                zeros = 0;
                continue;
            }
            zeros = byte == 0 ? zeros + 1 : 0;
            bytes_.push_back(static_cast<char>(byte));
        }
    }

    /// Nothing once the payload has ended.
    std::optional<std::uint64_t> bits(int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (at_ >= bytes_.size() * 8) {
                return std::nullopt;
            }
            const auto byte = static_cast<unsigned char>(bytes_[at_ / 8]);
            value = (value << 1) | ((byte >> (7 - at_ % 8)) & 1u);
            ++at_;
        }
        return value;
    }

    /// An unsigned Exp-Golomb number; nothing past 32 bits.
    std::optional<std::uint64_t> golomb() {
        int zeros = 0;
        for (;;) {
            const auto bit = bits(1);
            if (!bit) {
                return std::nullopt;
            }
            if (*bit == 1) {
                break;
            }
            if (++zeros > 32) {
                return std::nullopt;
            }
        }
        const auto rest = bits(zeros);
        if (!rest) {
            return std::nullopt;
        }
        return ((std::uint64_t{1} << zeros) - 1) + *rest;
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

constexpr int spsUnit = 33;

struct PictureSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

/// The picture size a sequence parameter set declares; nothing for a unit that cannot be read.
/// That size is what libde265 allocates, whatever the file's own size properties say.
std::optional<PictureSize> spsPictureSize(std::string_view unit) {
    BitReader r(unit.substr(2)); // past the unit header
    const auto head = r.bits(8); // parameter set id, sub-layers, nesting flag
    if (!head) {
        return std::nullopt;
    }
    const auto subLayers = static_cast<int>((*head >> 1) & 7);
    // The profile, tier and level: 96 bits, then what each sub-layer carries.
    if (!r.bits(48) || !r.bits(48)) {
        return std::nullopt;
    }
    bool profile[8]{};
    bool level[8]{};
    for (int i = 0; i < subLayers; ++i) {
        const auto present = r.bits(2);
        if (!present) {
            return std::nullopt;
        }
        profile[i] = (*present & 2) != 0;
        level[i] = (*present & 1) != 0;
    }
    if (subLayers > 0 && !r.bits(2 * (8 - subLayers))) {
        return std::nullopt;
    }
    for (int i = 0; i < subLayers; ++i) {
        if ((profile[i] && (!r.bits(44) || !r.bits(44))) || (level[i] && !r.bits(8))) {
            return std::nullopt;
        }
    }
    const auto id = r.golomb();
    const auto chroma = r.golomb();
    if (!id || !chroma || (*chroma == 3 && !r.bits(1))) {
        return std::nullopt;
    }
    const auto width = r.golomb();
    const auto height = r.golomb();
    if (!width || !height) {
        return std::nullopt;
    }
    return PictureSize{*width, *height};
}

/// Frees libde265's decoder; its worker threads are joined there.
struct De265Context {
    de265_decoder_context* context = de265_new_decoder();
    ~De265Context() {
        if (context) {
            de265_free_decoder(context);
        }
    }
};

struct HeifImageOwner {
    heif_image* image = nullptr;
    ~HeifImageOwner() {
        if (image) {
            heif_image_release(image);
        }
    }
};

/// The decoded picture as a libheif image of its own planes, colour signalling included.
heif_error toHeifImage(const de265_image* picture, heif_image** out) {
    const int width = de265_get_image_width(picture, 0);
    const int height = de265_get_image_height(picture, 0);
    if (width < 1 || height < 1) {
        return pluginError("empty picture");
    }
    const de265_chroma chroma = de265_get_chroma_format(picture);
    heif_colorspace colorspace = heif_colorspace_YCbCr;
    heif_chroma heifChroma = heif_chroma_420;
    int planes = 0;
    switch (chroma) {
    case de265_chroma_mono:
        colorspace = heif_colorspace_monochrome;
        heifChroma = heif_chroma_monochrome;
        planes = 1;
        break;
    case de265_chroma_420:
        planes = 3;
        break;
    case de265_chroma_422:
        heifChroma = heif_chroma_422;
        planes = 3;
        break;
    case de265_chroma_444:
        heifChroma = heif_chroma_444;
        planes = 3;
        break;
    }
    if (planes == 0) {
        return pluginError("unknown chroma format");
    }
    HeifImageOwner image;
    if (const heif_error e = heif_image_create(width, height, colorspace, heifChroma, &image.image);
        e.code != heif_error_Ok) {
        return e;
    }
    constexpr heif_channel channels[] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    for (int c = 0; c < planes; ++c) {
        const int planeWidth = de265_get_image_width(picture, c);
        const int planeHeight = de265_get_image_height(picture, c);
        const int bits = de265_get_bits_per_pixel(picture, c);
        int fromStride = 0;
        const std::uint8_t* from = de265_get_image_plane(picture, c, &fromStride);
        const std::size_t rowBytes =
            static_cast<std::size_t>(planeWidth) * static_cast<std::size_t>(bits > 8 ? 2 : 1);
        if (!from || planeWidth < 1 || planeHeight < 1 || bits < 1 || bits > 16 || fromStride < 0 ||
            static_cast<std::size_t>(fromStride) < rowBytes) {
            return pluginError("picture planes");
        }
        if (const heif_error e =
                heif_image_add_plane(image.image, channels[c], planeWidth, planeHeight, bits);
            e.code != heif_error_Ok) {
            return e;
        }
        int toStride = 0;
        std::uint8_t* to = heif_image_get_plane(image.image, channels[c], &toStride);
        if (!to || toStride < 0 || static_cast<std::size_t>(toStride) < rowBytes) {
            return pluginError("picture planes");
        }
        for (int y = 0; y < planeHeight; ++y) {
            std::memcpy(to + static_cast<std::size_t>(y) * static_cast<std::size_t>(toStride),
                        from + static_cast<std::size_t>(y) * static_cast<std::size_t>(fromStride),
                        rowBytes);
        }
    }
    // The stream's own colour signalling; a colour box of the file, when there is one, holds
    // over it in libheif.
    if (heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc()) {
        nclx->color_primaries =
            static_cast<heif_color_primaries>(de265_get_image_colour_primaries(picture));
        nclx->transfer_characteristics = static_cast<heif_transfer_characteristics>(
            de265_get_image_transfer_characteristics(picture));
        nclx->matrix_coefficients =
            static_cast<heif_matrix_coefficients>(de265_get_image_matrix_coefficients(picture));
        nclx->full_range_flag =
            static_cast<std::uint8_t>(de265_get_image_full_range_flag(picture) != 0);
        (void)heif_image_set_nclx_color_profile(image.image, nclx);
        heif_nclx_color_profile_free(nclx);
    }
    *out = std::exchange(image.image, nullptr);
    return heifOk();
}

const char* pluginName() {
    return "Trevanor HEVC decoder (libde265, worker threads)";
}

int supportsFormat(heif_compression_format format) {
    return format == heif_compression_HEVC ? hevcPriority : 0;
}

heif_error newDecoder(void** decoder) {
    *decoder = new (std::nothrow) Stream;
    if (!*decoder) {
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "decoder"};
    }
    return heifOk();
}

void freeDecoder(void* decoder) {
    delete static_cast<Stream*>(decoder);
}

heif_error pushData(void* decoder, const void* data, size_t size) {
    try {
        static_cast<Stream*>(decoder)->bytes.append(static_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "coded data"};
    }
    return heifOk();
}

} // namespace

heif_error decodeUnits(std::string_view bytes, int workers, heif_image** out) {
    *out = nullptr;
    De265Context de265;
    if (!de265.context) {
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "decoder"};
    }
    // The units are checked before libde265 sees any: the parameter sets come first, but
    // nothing in the data has to keep to that.
    std::int64_t area = 0;
    std::size_t units = 0;
    for (std::size_t at = 0; at < bytes.size(); ++units) {
        if (bytes.size() - at < 4) {
            return pluginError("coded data cut off");
        }
        std::uint32_t size = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            size = (size << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        at += 4;
        if (size < 2 || size > bytes.size() - at || size > static_cast<std::uint32_t>(INT32_MAX)) {
            return pluginError("coded data cut off");
        }
        const std::string_view unit(bytes.data() + at, size);
        if (((static_cast<unsigned char>(unit[0]) >> 1) & 63) == spsUnit) {
            const auto declared = spsPictureSize(unit);
            if (!declared) {
                return pluginError("parameter set");
            }
            // The sides are checked first, so their product cannot wrap.
            if (declared->width > static_cast<std::uint64_t>(HeifCodec::maxSide) ||
                declared->height > static_cast<std::uint64_t>(HeifCodec::maxSide) ||
                declared->width * declared->height >
                    static_cast<std::uint64_t>(HeifCodec::maxPixels)) {
                return {heif_error_Memory_allocation_error, heif_suberror_Security_limit_exceeded,
                        "coded picture size"};
            }
            area = std::max(area, static_cast<std::int64_t>(declared->width * declared->height));
        }
        at += size;
    }
    // A picture in neither wavefront rows nor tiles is decoded by one of the workers;
    // libde265 says so with a warning only.
    if (workers < 0) {
        workers = area >= workerPictureArea ? threadsForOnePicture() : 0;
    }
    if (workers > 0 && !de265_isOK(de265_start_worker_threads(de265.context, workers))) {
        return pluginError("worker threads");
    }
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t size = (std::size_t{static_cast<unsigned char>(bytes[at])} << 24) |
                                 (std::size_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
                                 (std::size_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
                                 std::size_t{static_cast<unsigned char>(bytes[at + 3])};
        at += 4;
        if (!de265_isOK(de265_push_NAL(de265.context, bytes.data() + at, static_cast<int>(size), 0,
                                       nullptr))) {
            return pluginError("coded data");
        }
        at += size;
    }
    if (!de265_isOK(de265_flush_data(de265.context))) {
        return pluginError("coded data");
    }
    // Each call decodes one unit at most; past their count (and a few for the flush) the
    // stream holds no picture.
    const std::size_t rounds = units + 16;
    for (std::size_t round = 0; round < rounds; ++round) {
        int more = 0;
        const de265_error error = de265_decode(de265.context, &more);
        if (de265_peek_next_picture(de265.context) || !more) {
            break;
        }
        if (error != DE265_ERROR_WAITING_FOR_INPUT_DATA && !de265_isOK(error)) {
            return pluginError("coded data");
        }
    }
    const de265_image* picture = de265_get_next_picture(de265.context);
    if (!picture) {
        return pluginError("no picture in the coded data");
    }
    return toHeifImage(picture, out);
}

namespace {

heif_error decodeImage(void* decoder, heif_image** out) {
    return decodeUnits(static_cast<Stream*>(decoder)->bytes, -1, out);
}

void setStrictDecoding(void*, int) {}

const heif_decoder_plugin plugin{
    .plugin_api_version = 3,
    .get_plugin_name = pluginName,
    .init_plugin = nullptr,
    .deinit_plugin = nullptr,
    .does_support_format = supportsFormat,
    .new_decoder = newDecoder,
    .free_decoder = freeDecoder,
    .push_data = pushData,
    .decode_image = decodeImage,
    .set_strict_decoding = setStrictDecoding,
    .id_name = "trevanor-libde265",
};

} // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] { (void)heif_register_decoder_plugin(&plugin); });
}

int threadsForOnePicture() noexcept {
    // Wavefront decoding gains little past a handful of rows in flight.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

} // namespace ostrakel::HevcDecoder
