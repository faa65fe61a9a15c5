// Decoding of JPEG and PNG photos into pictures no larger than asked for, turning them upright,
// and writing JPEG files that carry nothing but the pixels.
#include "ostrakel/photos/image_codec.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/photos/site_photo_type.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>

namespace ostrakel {

// Reads JPEG and PNG bytes through libjpeg and libpng and hands back either the header with its
// Exif data or a picture averaged down to a requested size. The format is chosen from the leading
// bytes; a decoder struct is then filled and passed to a throwing wrapper, which calls the
// function holding setjmp. Library errors jump back to that function and size refusals are stored
// in the struct, and the wrapper turns both into exceptions after the library calls have ended.
// Decoded rows stream top down into a Shrinker, which yields the picture. Turning upright and JPEG
// writing work on finished pictures, apart from decoding.
static_assert(ImageCodec::maxPixels == PhotoPolicy::maxOpenMegapixels * 1'000'000);

namespace {

std::string_view kindText(ImageError::Kind kind) {
    switch (kind) {
    case ImageError::Kind::notImage:
        return "not a JPEG or PNG picture";
    case ImageError::Kind::malformed:
        return "damaged picture";
    case ImageError::Kind::tooLarge:
        return "picture too large";
    case ImageError::Kind::encodeFailed:
        return "JPEG writing failed";
    }
    return "picture error";
}

[[noreturn]] void fail(ImageError::Kind kind, const std::string& detail) {
    throw ImageError(kind, detail);
}

/// Averages source rows into a smaller picture as they arrive, so the full-size picture is
/// never held: each source pixel falls into exactly one target pixel.
class Shrinker {
public:
    // Expects a target of at least 1 x 1 and no larger than the source, which targetSize ensures;
    // a wider target would leave columns that no source pixel reaches.
    Shrinker(std::int64_t sourceWidth, std::int64_t sourceHeight, std::int64_t width,
             std::int64_t height)
        : sourceHeight_(sourceHeight), column_(static_cast<std::size_t>(sourceWidth)),
          columnCount_(static_cast<std::size_t>(width), 0),
          sums_(static_cast<std::size_t>(width) * 3, 0) {
        out_.width = width;
        out_.height = height;
        out_.rgb.resize(static_cast<std::size_t>(width * height * 3));
        for (std::int64_t x = 0; x < sourceWidth; ++x) {
            // Rounding down spreads the columns almost evenly: 5 source columns onto 2 targets
            // give 0, 0, 0, 1, 1, so the column counts become 3 and 2.
            const auto target = static_cast<std::uint32_t>(x * width / sourceWidth);
            column_[static_cast<std::size_t>(x)] = target;
            ++columnCount_[target];
        }
    }

    /// One source row of RGB pixels, top down.
    void add(const std::uint8_t* rgb) {
        // Surplus rows are dropped, because the next one would map to target row out_.height, just
        // past the pixel buffer.
        if (row_ >= sourceHeight_) {
            return;
        }
        const std::int64_t target = row_ * out_.height / sourceHeight_;
        // The first row of a new band closes the one before it. As the target is no taller than
        // the source, the band number grows by at most one per row and no target row is skipped.
        if (target != band_) {
            flush();
            band_ = target;
        }
        const std::size_t n = column_.size();
        for (std::size_t x = 0; x < n; ++x) {
            std::uint64_t* sum = &sums_[std::size_t{column_[x]} * 3];
            sum[0] += rgb[3 * x];
            sum[1] += rgb[3 * x + 1];
            sum[2] += rgb[3 * x + 2];
        }
        ++bandRows_;
        ++row_;
    }

    // Writes the last band, which no later row would close, and moves the picture out, so the
    // Shrinker is spent afterwards.
    ImageCodec::Picture finish() {
        flush();
        return std::move(out_);
    }

private:
    void flush() {
        if (bandRows_ == 0) {
            return;
        }
        // Divides the sums of the open band by the number of source pixels behind each target
        // pixel and stores the result as target row band_.
        std::uint8_t* target = &out_.rgb[static_cast<std::size_t>(band_ * out_.width * 3)];
        for (std::size_t x = 0; x < columnCount_.size(); ++x) {
            const std::uint64_t count = std::uint64_t{columnCount_[x]} * bandRows_;
            for (std::size_t c = 0; c < 3; ++c) {
                std::uint64_t& sum = sums_[3 * x + c];
                // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 +
                // 2) / 4 = 3.
                target[3 * x + c] =
                    count == 0 ? 0 : static_cast<std::uint8_t>((sum + count / 2) / count);
                // The sums are reused for the next band, so they have to start again from zero.
                sum = 0;
            }
        }
        bandRows_ = 0;
    }

    std::int64_t sourceHeight_;
    // The target column of each source column, worked out once so that add needs no division per
    // pixel.
    std::vector<std::uint32_t> column_;
    // How many source columns fall into each target column; times bandRows_ this is the divisor in
    // flush.
    std::vector<std::uint32_t> columnCount_;
    std::vector<std::uint64_t> sums_;
    ImageCodec::Picture out_;
    std::int64_t row_ = 0;
    // The target row now being gathered in sums_.
    std::int64_t band_ = 0;
    // Source rows summed since the last flush; zero means there is nothing to write.
    std::uint64_t bandRows_ = 0;
};

// Shrinks or keeps the size, but does not enlarge: both sides are clamped between 1 and the source
// side, so a very narrow picture keeps at least one pixel across. A maxPixel below 1 counts as 1.
PhotoPolicy::Size targetSize(std::int64_t width, std::int64_t height, std::int64_t maxPixel) {
    const auto size = PhotoPolicy::scaledSize(width, height, std::max<std::int64_t>(1, maxPixel));
    return {std::clamp<std::int64_t>(size.width, 1, width),
            std::clamp<std::int64_t>(size.height, 1, height)};
}

// --- JPEG ---------------------------------------------------------------------------------

/// Everything a libjpeg run touches lives here, outside the frame that calls setjmp, so that
/// its values are certain after a jump and its destructors run normally.
struct JpegRun {
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    // Filled before a jump, so the wrapper can still read the reason once libjpeg's frames are
    // gone.
    char message[JMSG_LENGTH_MAX] = {};
    const CancellationToken* token = nullptr;
    // Tells the wrapper that a jump came from the token and not from damaged data.
    bool cancelled = false;
    bool truncated = false;
    bool tooManyScans = false;
    int warnings = 0;
};

// Up to this many warnings are tolerated in one run; the next one ends it.
constexpr int maxJpegWarnings = 100;

// Copies at most N - 1 bytes and then terminates, so longer text is cut to fit the array.
template <std::size_t N> void setMessage(char (&target)[N], std::string_view text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// Works for compressing and decompressing alike, since client_data is among the fields both
// libjpeg structs share.
JpegRun& runOf(j_common_ptr info) {
    return *static_cast<JpegRun*>(info->client_data);
}

// Takes the place of libjpeg's default handler, which would end the process. libjpeg does not
// expect error_exit to return, hence the jump to the setjmp in runJpeg or runEncoder.
void jpegError(j_common_ptr info) {
    JpegRun& run = runOf(info);
    (*info->err->format_message)(info, run.message);
    std::longjmp(run.jump, 1);
}

void jpegMessage(j_common_ptr info, int level) {
    if (level >= 0) {
        return; // trace messages
    }
    JpegRun& run = runOf(info);
    ++run.warnings;
    // When the bytes run out, libjpeg only warns, supplies an end marker itself and would fill up
    // the missing part. Here that ends the decode, so a cut-off file does not pass as a whole
    // picture.
    if (info->err->msg_code == JWRN_JPEG_EOF) {
        run.truncated = true;
        setMessage(run.message, "premature end of file");
        std::longjmp(run.jump, 1);
    }
    if (run.warnings > maxJpegWarnings) {
        setMessage(run.message, "too many data errors");
        std::longjmp(run.jump, 1);
    }
}

// Called by libjpeg while it works, also during the long read of a multi-scan file inside
// jpeg_start_decompress, where the row loop has not begun yet.
void jpegProgress(j_common_ptr info) {
    JpegRun& run = runOf(info);
    if (run.token != nullptr && run.token->isCancelled()) {
        run.cancelled = true;
        std::longjmp(run.jump, 1);
    }
    if (info->is_decompressor) {
        const auto* d = reinterpret_cast<j_decompress_ptr>(info);
        // A scan of few bytes can still cost a pass over the whole picture, so scans are limited
        // separately from pixels.
        if (d->input_scan_number > ImageCodec::maxScans) {
            run.tooManyScans = true;
            setMessage(run.message, "too many scans");
            std::longjmp(run.jump, 1);
        }
    }
}

// The libjpeg struct keeps pointers to run and its members, so a JpegDecoder must not be copied or
// moved once it is set up.
struct JpegDecoder {
    JpegRun run;
    jpeg_decompress_struct info{};
    // Set after the create call has returned, so the destructor does not destroy a struct whose
    // creation jumped out.
    bool created = false;
    std::string_view bytes;
    std::int64_t maxPixel = 0;
    bool headerOnly = false;
    ImageCodec::Header header;
    // Empty until the output size is known; it stays empty for header-only runs and for refusals
    // made before that point.
    std::optional<Shrinker> shrinker;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> rgb;
    // A refusal decided by runJpeg itself. runJpeg still returns true then, and runJpegOrThrow
    // throws it.
    std::optional<ImageError> refusal;

    ~JpegDecoder() {
        if (created) {
            jpeg_destroy_decompress(&info);
        }
    }
};

/// The Exif payload of an APP1 segment that libjpeg saved.
void keepExif(JpegDecoder& d) {
    // The length is spelled out because the tag ends in two zero bytes, which a plain literal
    // would lose.
    constexpr std::string_view tag("Exif\0\0", 6);
    for (jpeg_saved_marker_ptr m = d.info.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < tag.size()) {
            continue;
        }
        const std::string_view payload(reinterpret_cast<const char*>(m->data), m->data_length);
        // APP1 segments also carry other data such as XMP, so the tag decides. The first match
        // wins, and its six tag bytes are cut off.
        if (payload.starts_with(tag)) {
            d.header.exif.assign(payload.substr(tag.size()));
            return;
        }
    }
}

/// CMYK as Adobe writes it (inverted) or plainly, to RGB.
void cmykToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, std::size_t pixels, bool inverted) {
    for (std::size_t i = 0; i < pixels; ++i) {
        // Both branches turn the ink values into light, where 255 means no ink, so colour and
        // black can simply be multiplied: 128 and 128 give (16384 + 127) / 255 = 64.
        const unsigned k = inverted ? cmyk[4 * i + 3] : 255u - cmyk[4 * i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned v = inverted ? cmyk[4 * i + c] : 255u - cmyk[4 * i + c];
            rgb[3 * i + c] = static_cast<std::uint8_t>((v * k + 127) / 255);
        }
    }
}

/// Returns false when libjpeg stopped with an error; nothing here has a destructor to skip.
bool runJpeg(JpegDecoder& d) {
    // Has to come before the first libjpeg call, since each of them may jump back here. After a
    // jump the locals below are not reliable, so this branch uses none of them.
    if (setjmp(d.run.jump) != 0) {
        return false;
    }
    // Set ahead of creation because an error raised there already goes through jpegError, which
    // finds the run by this pointer.
    d.info.client_data = &d.run; // kept by the create call
    jpeg_create_decompress(&d.info);
    d.created = true;
    // Set after creation, which clears the struct except for err and client_data.
    d.info.progress = &d.run.progress;
    d.info.mem->max_memory_to_use = 1L << 30;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(d.bytes.data()),
                 static_cast<unsigned long>(d.bytes.size()));
    if (d.headerOnly) {
        // Must precede jpeg_read_header, as libjpeg skips APP1 segments it was not told to keep.
        // 0xFFFF covers the longest segment the two-byte length can describe.
        jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
    }
    jpeg_read_header(&d.info, TRUE);
    const std::int64_t width = d.info.image_width;
    const std::int64_t height = d.info.image_height;
    // Checked before the header-only return, so readHeader refuses an oversized side too; the
    // pixel limits below apply to decoding alone. It also bounds the products formed later.
    if (width > ImageCodec::maxSide || height > ImageCodec::maxSide || width < 1 || height < 1) {
        d.refusal.emplace(width < 1 || height < 1 ? ImageError::Kind::malformed
                                                  : ImageError::Kind::tooLarge,
                          "jpeg size");
        return true;
    }
    d.header.format = ImageCodec::Format::jpeg;
    d.header.width = width;
    d.header.height = height;
    if (d.headerOnly) {
        keepExif(d);
        return true;
    }
    // With several scans libjpeg holds the coefficients of the whole picture until the last one is
    // read, so such files get their own pixel limit.
    if (width * height > ImageCodec::maxPixels ||
        (jpeg_has_multiple_scans(&d.info) && width * height > ImageCodec::maxBufferedPixels)) {
        d.refusal.emplace(ImageError::Kind::tooLarge, "jpeg pixels");
        return true;
    }
    // libjpeg turns YCCK into CMYK but not into RGB, so both are requested as CMYK and cmykToRgb
    // does the rest.
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    const auto target = targetSize(width, height, d.maxPixel);
    // The decoder's own scaling does the coarse part: 1/8, 1/4 or 1/2 while that still leaves
    // at least the target size.
    unsigned denominator = 8;
    // Rounds up as libjpeg does for its output size. For 4000 x 3000 and a target of 1000 x 750,
    // 1/8 gives 500 x 375, which is too small, and 1/4 gives 1000 x 750, so the loop stops at 4.
    while (denominator > 1 && ((width + denominator - 1) / denominator < target.width ||
                               (height + denominator - 1) / denominator < target.height)) {
        denominator /= 2;
    }
    d.info.scale_num = 1;
    d.info.scale_denom = denominator;
    d.info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&d.info);
    const std::int64_t outWidth = d.info.output_width;
    const std::int64_t outHeight = d.info.output_height;
    const auto components = static_cast<std::size_t>(d.info.output_components);
    if (outWidth < 1 || outHeight < 1 || (components != 3 && components != 4)) {
        d.refusal.emplace(ImageError::Kind::malformed, "jpeg output");
        return true;
    }
    // Sized by libjpeg's scaled output rather than the coded size, since those are the rows that
    // arrive. The minimum keeps the target within what Shrinker accepts.
    d.shrinker.emplace(outWidth, outHeight, std::min(target.width, outWidth),
                       std::min(target.height, outHeight));
    d.row.resize(static_cast<std::size_t>(outWidth) * components);
    d.rgb.resize(static_cast<std::size_t>(outWidth) * 3);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW rows[1] = {d.row.data()};
        // Any result other than one row counts as damage, so the loop cannot spin without
        // progress.
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1) {
            d.refusal.emplace(ImageError::Kind::malformed, "jpeg rows");
            return true;
        }
        // Four components mean the CMYK output chosen above; an Adobe marker in the file is taken
        // to mean that its values are inverted.
        if (components == 4) {
            cmykToRgb(d.row.data(), d.rgb.data(), static_cast<std::size_t>(outWidth),
                      d.info.saw_Adobe_marker != 0);
            d.shrinker->add(d.rgb.data());
        } else {
            d.shrinker->add(d.row.data());
        }
    }
    // jpeg_finish_decompress is left out: the rows are complete, and jpeg_destroy_decompress may
    // be called at any stage.
    return true;
}

void runJpegOrThrow(JpegDecoder& d, const CancellationToken& token) {
    // The error handlers must be in place before runJpeg, because creating the decoder can already
    // report an error.
    d.info.err = jpeg_std_error(&d.run.errors);
    d.run.errors.error_exit = jpegError;
    d.run.errors.emit_message = jpegMessage;
    d.run.progress.progress_monitor = jpegProgress;
    d.run.token = &token;
    if (!runJpeg(d)) {
        // A cancelled run also returns false but sets no message, so it is told apart before the
        // damage cases.
        if (d.run.cancelled) {
            throw CancellationError();
        }
        fail(d.run.tooManyScans ? ImageError::Kind::tooLarge : ImageError::Kind::malformed,
             d.run.message);
    }
    if (d.refusal) {
        throw *d.refusal;
    }
}

// --- PNG ----------------------------------------------------------------------------------

struct PngDecoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string_view bytes;
    // Offset of the next unread byte. It does not pass bytes.size(), so the subtraction in pngRead
    // cannot wrap.
    std::size_t at = 0;
    std::int64_t maxPixel = 0;
    bool headerOnly = false;
    const CancellationToken* token = nullptr;
    // Set by the row loops without a jump, so runPng returns true and the wrapper checks this flag
    // afterwards.
    bool cancelled = false;
    char message[200] = {};
    ImageCodec::Header header;
    std::optional<Shrinker> shrinker;
    // One row for a plain picture, the whole picture for an interlaced one.
    std::vector<std::uint8_t> rows;
    std::vector<png_bytep> rowPointers;
    std::vector<std::uint8_t> rgb;
    std::optional<ImageError> refusal;

    ~PngDecoder() {
        if (png != nullptr) {
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        }
    }
};

// libpng does not expect its error handler to return, so this jumps to the setjmp in runPng after
// saving the message.
void pngError(png_structp png, png_const_charp message) {
    auto* d = static_cast<PngDecoder*>(png_get_error_ptr(png));
    setMessage(d->message, message != nullptr ? std::string_view(message) : std::string_view());
    png_longjmp(png, 1);
}

// Drops warnings, which libpng would otherwise print to standard error.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* d = static_cast<PngDecoder*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to the offset, so a huge length cannot
    // overflow. png_error does not return, so the copy is not reached.
    if (length > d->bytes.size() - d->at) {
        png_error(png, "premature end of file");
    }
    std::memcpy(out, d->bytes.data() + d->at, length);
    d->at += length;
}

/// Pixels of one row as RGB, alpha laid over white.
void toRgb(const std::uint8_t* row, std::uint8_t* rgb, std::size_t pixels, std::size_t channels) {
    if (channels == 3) {
        std::memcpy(rgb, row, pixels * 3);
        return;
    }
    // The other case is RGBA, as runPng admits just 3 or 4 channels. A value of 100 with alpha 128
    // gives (12800 + 32385 + 127) / 255 = 177, and alpha 0 gives pure white.
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned a = row[4 * i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            rgb[3 * i + c] =
                static_cast<std::uint8_t>((row[4 * i + c] * a + 255u * (255u - a) + 127) / 255);
        }
    }
}

bool runPng(PngDecoder& d) {
    // False means a libpng error; cancellation and refusals return true and are left in the
    // struct.
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        return false;
    }
    // These limits have to be set before png_read_info, which checks the sides and reads the
    // chunks ahead of the pixels.
    png_set_user_limits(d.png, static_cast<png_uint_32>(ImageCodec::maxSide),
                        static_cast<png_uint_32>(ImageCodec::maxSide));
    png_set_chunk_cache_max(d.png, 256);
    // Bounds the memory for a single chunk at 8 MiB (8 << 20 bytes).
    png_set_chunk_malloc_max(d.png, 8u << 20);
    png_set_read_fn(d.png, &d, pngRead);
    png_read_info(d.png, d.info);
    const std::int64_t width = png_get_image_width(d.png, d.info);
    const std::int64_t height = png_get_image_height(d.png, d.info);
    d.header.format = ImageCodec::Format::png;
    d.header.width = width;
    d.header.height = height;
    if (d.headerOnly) {
        png_uint_32 length = 0;
        png_bytep exif = nullptr;
        // The Exif bytes belong to libpng's info struct, so they are copied. Data over the limit
        // is dropped while the header stays valid.
        if (png_get_eXIf_1(d.png, d.info, &length, &exif) != 0 && exif != nullptr &&
            length <= ImageCodec::maxExifBytes) {
            d.header.exif.assign(reinterpret_cast<const char*>(exif), length);
        }
        return true;
    }
    const int interlace = png_get_interlace_type(d.png, d.info);
    if (width * height > ImageCodec::maxPixels ||
        (interlace != PNG_INTERLACE_NONE && width * height > ImageCodec::maxBufferedPixels)) {
        d.refusal.emplace(ImageError::Kind::tooLarge, "png pixels");
        return true;
    }
    // Together these calls bring palette, grey, low-bit and 16-bit pictures to 8-bit RGB, with
    // alpha where the file has transparency. They must come before png_read_update_info, which
    // works out the resulting row layout.
    png_set_expand(d.png);
    png_set_strip_16(d.png);
    png_set_gray_to_rgb(d.png);
    // Gives 7 passes for an interlaced picture and 1 otherwise.
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    const auto channels = static_cast<std::size_t>(png_get_channels(d.png, d.info));
    const std::size_t rowBytes = png_get_rowbytes(d.png, d.info);
    // The buffers and toRgb rely on tightly packed rows of 3 or 4 bytes per pixel, so any other
    // layout is refused before a row is read.
    if ((channels != 3 && channels != 4) ||
        rowBytes != static_cast<std::size_t>(width) * channels) {
        d.refusal.emplace(ImageError::Kind::malformed, "png layout");
        return true;
    }
    const auto target = targetSize(width, height, d.maxPixel);
    d.shrinker.emplace(width, height, target.width, target.height);
    d.rgb.resize(static_cast<std::size_t>(width) * 3);
    const auto cancelledNow = [&d](std::int64_t y) {
        // Asks the token at rows 0, 64, 128 and so on, to keep the cost per row low.
        if ((y & 63) == 0 && d.token != nullptr && d.token->isCancelled()) {
            d.cancelled = true;
        }
        return d.cancelled;
    };
    if (passes <= 1) {
        d.rows.resize(rowBytes);
        for (std::int64_t y = 0; y < height; ++y) {
            if (cancelledNow(y)) {
                return true;
            }
            png_read_row(d.png, d.rows.data(), nullptr);
            toRgb(d.rows.data(), d.rgb.data(), static_cast<std::size_t>(width), channels);
            d.shrinker->add(d.rgb.data());
        }
        return true;
    }
    // Each interlace pass fills in some pixels of the rows left by the passes before, so the whole
    // picture is held and goes to the Shrinker after the last pass.
    d.rows.resize(rowBytes * static_cast<std::size_t>(height));
    for (int pass = 0; pass < passes; ++pass) {
        for (std::int64_t y = 0; y < height; ++y) {
            if (cancelledNow(y)) {
                return true;
            }
            png_read_row(d.png, &d.rows[static_cast<std::size_t>(y) * rowBytes], nullptr);
        }
    }
    for (std::int64_t y = 0; y < height; ++y) {
        toRgb(&d.rows[static_cast<std::size_t>(y) * rowBytes], d.rgb.data(),
              static_cast<std::size_t>(width), channels);
        d.shrinker->add(d.rgb.data());
    }
    return true;
}

// The caller must ensure four bytes from at on. The cast keeps bytes above 127 from being
// sign-extended; 00 00 01 02 gives 258.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return v;
}

/// Walks the chunk lengths before libpng sees the bytes: libpng allocates (and clears) a
/// buffer of the length a text chunk declares before it finds the data missing, so a chunk
/// that runs past the end is refused here. A side over the limit is told as too large, which
/// libpng reports only as invalid header data.
void checkPngChunks(std::string_view bytes) {
    constexpr std::size_t signature = 8;
    // Behind the 8-byte signature come the length and type of the first chunk, so IHDR stands at
    // 12, the width at 16 and the height at 20, which takes 24 bytes.
    if (bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR" &&
        (bigEndian32(bytes, 16) > ImageCodec::maxSide ||
         bigEndian32(bytes, 20) > ImageCodec::maxSide)) {
        fail(ImageError::Kind::tooLarge, "png size");
    }
    std::size_t at = signature;
    // Needs the eight signature bytes to be present, or the subtraction would wrap. A tail under 8
    // bytes ends the walk and is left to libpng.
    while (bytes.size() - at >= 8) {
        const std::uint64_t length = bigEndian32(bytes, at);
        // The 12 bytes are length, type and checksum. With 20 bytes left, a length of 8 just fits
        // and 9 is refused. The sum is 64-bit, so the largest length cannot wrap, and at stays
        // within the data.
        if (length + 12 > bytes.size() - at) {
            fail(ImageError::Kind::malformed, "png chunk runs past the end");
        }
        if (bytes.substr(at + 4, 4) == "IEND") {
            return;
        }
        at += static_cast<std::size_t>(length) + 12;
    }
}

void runPngOrThrow(PngDecoder& d, const CancellationToken& token) {
    checkPngChunks(d.bytes);
    d.token = &token;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, pngError, pngWarning);
    if (d.png == nullptr) {
        fail(ImageError::Kind::malformed, "png reader");
    }
    d.info = png_create_info_struct(d.png);
    if (d.info == nullptr) {
        fail(ImageError::Kind::malformed, "png reader");
    }
    if (!runPng(d)) {
        fail(ImageError::Kind::malformed, d.message);
    }
    // Unlike in the JPEG path, cancellation arrives with a true return, so it is checked
    // separately here, before any picture is used.
    if (d.cancelled) {
        throw CancellationError();
    }
    if (d.refusal) {
        throw *d.refusal;
    }
}

// Other photo types are refused as notImage, even if detectSitePhotoType recognises them.
ImageCodec::Format formatOf(std::string_view bytes) {
    const auto type = detectSitePhotoType(bytes);
    if (type == SitePhotoType::jpg) {
        return ImageCodec::Format::jpeg;
    }
    if (type == SitePhotoType::png) {
        return ImageCodec::Format::png;
    }
    fail(ImageError::Kind::notImage, "leading bytes");
}

// --- Writing ------------------------------------------------------------------------------

struct JpegEncoder {
    JpegRun run;
    jpeg_compress_struct info{};
    bool created = false;
    // Null asks jpeg_mem_dest to allocate the output itself; it uses malloc, hence free in the
    // destructor.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const ImageCodec::Picture* picture = nullptr;
    int quality = 80;

    ~JpegEncoder() {
        if (created) {
            jpeg_destroy_compress(&info);
        }
        std::free(buffer);
    }
};

bool runEncoder(JpegEncoder& e) {
    if (setjmp(e.run.jump) != 0) {
        return false;
    }
    e.info.client_data = &e.run; // kept by the create call
    jpeg_create_compress(&e.info);
    e.created = true;
    jpeg_mem_dest(&e.info, &e.buffer, &e.size);
    e.info.image_width = static_cast<JDIMENSION>(e.picture->width);
    e.info.image_height = static_cast<JDIMENSION>(e.picture->height);
    e.info.input_components = 3;
    e.info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already and resets the other parameters, so quality and
    // coding options must follow it.
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, e.quality, TRUE);
    // Computes Huffman tables fitted to this picture, which costs an extra pass but makes the file
    // smaller.
    e.info.optimize_coding = TRUE;
    jpeg_start_compress(&e.info, TRUE);
    const auto stride = static_cast<std::size_t>(e.picture->width) * 3;
    // jpeg_write_scanlines advances next_scanline. The row addresses stay inside rgb because
    // encodeJpeg has checked its size.
    while (e.info.next_scanline < e.info.image_height) {
        // libjpeg takes rows as non-const pointers but only reads them.
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(&e.picture->rgb[e.info.next_scanline * stride])};
        jpeg_write_scanlines(&e.info, rows, 1);
    }
    // Writes out the remaining data and stores the final buffer and size, which must not be read
    // earlier.
    jpeg_finish_compress(&e.info);
    return true;
}

} // namespace

// Joins the kind's text and the detail, as in "damaged picture: png layout"; without a detail the
// kind's text stands alone.
ImageError::ImageError(Kind kind, const std::string& detail)
    : Error(std::string(kindText(kind)) + (detail.empty() ? "" : ": " + detail)), kind_(kind) {}

namespace ImageCodec {

Header readHeader(std::string_view bytes) {
    switch (formatOf(bytes)) {
    case Format::jpeg: {
        JpegDecoder d;
        d.bytes = bytes;
        d.headerOnly = true;
        runJpegOrThrow(d, CancellationToken{});
        // Oversized Exif data is dropped instead of failing the whole header; for PNG, runPng
        // applies the same limit.
        if (d.header.exif.size() > maxExifBytes) {
            d.header.exif.clear();
        }
        return std::move(d.header);
    }
    case Format::png: {
        PngDecoder d;
        d.bytes = bytes;
        d.headerOnly = true;
        runPngOrThrow(d, CancellationToken{});
        return std::move(d.header);
    }
    }
    // Not reached, since formatOf returns one of the two formats above or throws; it keeps the
    // function from ending without a value.
    fail(ImageError::Kind::notImage, "format");
}

// The pixels come back as stored: Exif orientation is not applied here, and upright does that as a
// separate step.
Picture decode(std::string_view bytes, std::int64_t maxPixel, const CancellationToken& token) {
    switch (formatOf(bytes)) {
    case Format::jpeg: {
        JpegDecoder d;
        d.bytes = bytes;
        d.maxPixel = maxPixel;
        runJpegOrThrow(d, token);
        if (!d.shrinker) {
            fail(ImageError::Kind::malformed, "no rows");
        }
        return d.shrinker->finish();
    }
    case Format::png: {
        PngDecoder d;
        d.bytes = bytes;
        d.maxPixel = maxPixel;
        runPngOrThrow(d, token);
        if (!d.shrinker) {
            fail(ImageError::Kind::malformed, "no rows");
        }
        return d.shrinker->finish();
    }
    }
    fail(ImageError::Kind::notImage, "format");
}

// The stride is the distance in bytes between row starts, so rows may have padding behind their
// width * 3 bytes. The source is only read.
Picture shrink(const std::uint8_t* rgb, std::int64_t width, std::int64_t height, std::size_t stride,
               std::int64_t maxPixel) {
    if (width < 1 || height < 1) {
        fail(ImageError::Kind::malformed, "empty picture");
    }
    const auto size = targetSize(width, height, maxPixel);
    Shrinker shrinker(width, height, size.width, size.height);
    for (std::int64_t y = 0; y < height; ++y) {
        shrinker.add(rgb + static_cast<std::size_t>(y) * stride);
    }
    return shrinker.finish();
}

Picture upright(Picture picture, int orientation) {
    // Orientation 1 and values outside the Exif range of 1 to 8 leave the picture as it is.
    if (orientation < 2 || orientation > 8 || picture.width < 1 || picture.height < 1) {
        return picture;
    }
    const std::int64_t w = picture.width;
    const std::int64_t h = picture.height;
    // Orientations 5 to 8 swap width and height.
    const bool turned = orientation >= 5;
    Picture out;
    out.width = turned ? h : w;
    out.height = turned ? w : h;
    out.rgb.resize(picture.rgb.size());
    // The source pixel of target (dx, dy) is (x0 + xdx*dx + xdy*dy, y0 + ydx*dx + ydy*dy).
    std::int64_t x0 = 0, xdx = 1, xdy = 0, y0 = 0, ydx = 0, ydy = 1;
    // 2 and 4 mirror across and down, and 3 is a half turn. 6 and 8 are quarter turns, clockwise
    // and anticlockwise; 5 and 7 combine a quarter turn with mirroring.
    switch (orientation) {
    case 2:
        x0 = w - 1, xdx = -1;
        break;
    case 3:
        x0 = w - 1, xdx = -1, y0 = h - 1, ydy = -1;
        break;
    case 4:
        y0 = h - 1, ydy = -1;
        break;
    case 5:
        xdx = 0, xdy = 1, ydx = 1, ydy = 0;
        break;
    case 6:
        xdx = 0, xdy = 1, y0 = h - 1, ydx = -1, ydy = 0;
        break;
    case 7:
        x0 = w - 1, xdx = 0, xdy = -1, y0 = h - 1, ydx = -1, ydy = 0;
        break;
    case 8:
        x0 = w - 1, xdx = 0, xdy = -1, ydx = 1, ydy = 0;
        break;
    default:
        break;
    }
    // Source bytes to move for one target pixel to the right. Orientation 6 on a picture 3 wide
    // and 2 high gives (0 - 3) * 3 = -9, one row up: the first target row starts at byte 9, pixel
    // (0, 1), and then reads (0, 0).
    const std::int64_t step = (xdx + ydx * w) * 3;
    std::uint8_t* target = out.rgb.data();
    for (std::int64_t dy = 0; dy < out.height; ++dy) {
        // Signed, because the last step of a row may carry it below zero; it is computed afresh
        // for the next row before being used again.
        std::int64_t from = ((y0 + ydy * dy) * w + (x0 + xdy * dy)) * 3;
        for (std::int64_t dx = 0; dx < out.width; ++dx, from += step, target += 3) {
            const std::uint8_t* source = &picture.rgb[static_cast<std::size_t>(from)];
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
        }
    }
    return out;
}

std::string encodeJpeg(const Picture& picture, int quality) {
    // The side limits are tested before the product is formed, and the exact buffer size
    // guarantees that runEncoder's row pointers stay in range.
    if (picture.width < 1 || picture.height < 1 || picture.width > maxSide ||
        picture.height > maxSide ||
        picture.rgb.size() != static_cast<std::size_t>(picture.width * picture.height * 3)) {
        fail(ImageError::Kind::encodeFailed, "picture size");
    }
    JpegEncoder e;
    e.info.err = jpeg_std_error(&e.run.errors);
    e.run.errors.error_exit = jpegError;
    e.picture = &picture;
    e.quality = std::clamp(quality, 1, 100);
    if (!runEncoder(e)) {
        fail(ImageError::Kind::encodeFailed, e.run.message);
    }
    // Copies the bytes out before the encoder's destructor frees the buffer.
    return std::string(reinterpret_cast<const char*>(e.buffer), e.size);
}

} // namespace ImageCodec

} // namespace ostrakel
