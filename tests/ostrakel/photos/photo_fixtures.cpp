// Real photo files for the photo tests, and independent readers of what comes out.
#include "photo_fixtures.hpp"

#include "tests/support/heic_files.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <libheif/heif.h>
#include <png.h>

// The HEVC encoder behind the HEIC fixtures keeps a few buffers of its own to the end of the
// process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name, so it needs C linkage. The pattern drops a
    // leak report when a frame of its allocation stack matches, and leaks made elsewhere still
    // fail the run.
    return "leak:libx265.so\n";
}

namespace ostrakel::tests {

namespace {

// Writes the low 16 bits of `value` and silently drops the rest, so callers must range-check
// lengths themselves. 0x0112 becomes 12 01 when little-endian and 01 12 when big-endian.
void put16(std::string& out, unsigned value, bool little) {
    if (little) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    } else {
        out += static_cast<char>((value >> 8) & 0xFF);
        out += static_cast<char>(value & 0xFF);
    }
}

// Built from two `put16` calls: the half order and the byte order within each half must flip
// together, or the result is a mixed-endian number.
void put32(std::string& out, std::uint32_t value, bool little) {
    if (little) {
        put16(out, value & 0xFFFF, true);
        put16(out, value >> 16, true);
    } else {
        put16(out, value >> 16, false);
        put16(out, value & 0xFFFF, false);
    }
}

struct Entry {
    unsigned tag;
    unsigned type;
    // Counts elements of `type`, not bytes: three rationals are a count of 3 but 24 bytes of
    // `value`, and a text counts its closing null.
    std::uint32_t count;
    std::string value; ///< the value bytes in the TIFF byte order
};

/// One TIFF directory at `offset` with its out-of-line values right after it.
std::string directory(const std::vector<Entry>& entries, std::uint32_t offset, bool little,
                      std::uint32_t next) {
    // `head` takes the fixed-size table and `extra` the long values. Entries are written in the
    // order given, and TIFF wants them ascending by tag, so callers must list them that way.
    std::string head;
    std::string extra;
    put16(head, static_cast<unsigned>(entries.size()), little);
    // Two bytes of entry count, 12 per entry and four for the next-directory offset precede the
    // long values. Four entries at offset 8 give 8 + 2 + 48 + 4 = 62.
    const auto extraStart = static_cast<std::uint32_t>(offset + 2 + 12 * entries.size() + 4);
    for (const auto& e : entries) {
        put16(head, e.tag, little);
        put16(head, e.type, little);
        put32(head, e.count, little);
        // A value of up to four bytes sits in the entry itself, left-aligned and padded with
        // nulls. A big-endian orientation of 6 is therefore stored as 00 06 00 00.
        if (e.value.size() <= 4) {
            std::string inline_ = e.value;
            inline_.resize(4, '\0');
            head += inline_;
        } else {
            // Offsets count from the start of the TIFF data, not from this directory, which is why
            // the caller has to pass a correct `offset`.
            put32(head, extraStart + static_cast<std::uint32_t>(extra.size()), little);
            extra += e.value;
            // TIFF values start on even offsets, so an odd one gets a padding byte. The 15-byte
            // model text takes 16 bytes here, while its entry still counts 15.
            if (extra.size() % 2 != 0) {
                extra += '\0';
            }
        }
    }
    // Must come straight after the last entry, before any long value, because `extraStart` has
    // already reserved these four bytes. Zero ends the chain of directories.
    put32(head, next, little);
    return head + extra;
}

// Each pair becomes eight bytes, numerator first. Seconds of 12.34 are passed as {1234, 100},
// since a TIFF rational holds only whole numbers.
std::string rationals(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> values,
                      bool little) {
    std::string out;
    for (const auto& [num, den] : values) {
        put32(out, num, little);
        put32(out, den, little);
    }
    return out;
}

std::string shortValue(unsigned value, bool little) {
    std::string out;
    put16(out, value, little);
    return out;
}

std::string longValue(std::uint32_t value, bool little) {
    std::string out;
    put32(out, value, little);
    return out;
}

/// The TIFF data of an Exif block (what follows "Exif\0\0").
std::string exifTiff(const ExifOptions& o) {
    const bool le = o.littleEndian;
    // The two letters announce the byte order of everything that follows, so this choice and the
    // `le` passed to each later call have to agree.
    std::string tiff = le ? "II" : "MM";
    put16(tiff, 42, le);
    // The first directory starts right after this eight-byte header. The same 8 is passed to
    // `directory` below, and the two must stay equal or the long values are looked up in the wrong
    // place.
    put32(tiff, 8, le);
    // The explicit length keeps the closing null inside the string: 11 letters plus one. Exif text
    // carries its terminator, and `make.size()` then gives the right count.
    const std::string make("TrevanorCam", 12);
    const std::string model("Reef Housing 3", 15);
    std::vector<Entry> first{
        {0x010F, 2, static_cast<std::uint32_t>(make.size()), make},
        {0x0110, 2, static_cast<std::uint32_t>(model.size()), model},
        {0x0112, 3, 1, shortValue(o.orientation, le)},
    };
    if (!o.gps) {
        return tiff + directory(first, 8, le, 0);
    }
    // The GPS directory follows the first one; its offset is known once the first is laid out.
    first.push_back({0x8825, 4, 1, longValue(0, le)});
    // Laid out once with a zero pointer just to measure it. With four entries it is 54 bytes of
    // table and 12 + 16 bytes of text, 82 in all, so the GPS directory starts at 8 + 82 = 90.
    const std::string probe = directory(first, 8, le, 0);
    const auto gpsOffset = static_cast<std::uint32_t>(8 + probe.size());
    // The pointer is four bytes before and after the change and stays inside its entry, so the
    // second layout has the same size as the probe and `gpsOffset` remains true.
    first.back().value = longValue(gpsOffset, le);
    const std::vector<Entry> gps{
        {0x0000, 1, 4, std::string("\x02\x03\x00\x00", 4)},
        {0x0001, 2, 2, std::string("N\0", 2)},
        {0x0002, 5, 3, rationals({{59, 1}, {26, 1}, {1234, 100}}, le)},
        {0x0003, 2, 2, std::string("E\0", 2)},
        {0x0004, 5, 3, rationals({{24, 1}, {44, 1}, {5678, 100}}, le)},
    };
    // The GPS directory is not chained as a next directory; both end with 0, and only the 0x8825
    // entry leads to it. The pieces must be joined in this order, because `gpsOffset` counts the
    // header and the first directory.
    return tiff + directory(first, 8, le, 0) + directory(gps, gpsOffset, le, 0);
}

// libpng hands over its output in pieces of varying size, so this has to append. The string comes
// back through the io pointer that `makePng` registered and must outlive the write struct's use of
// it.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

struct PngSource {
    std::string_view bytes;
    std::size_t at = 0;
};

void readFromSource(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // `at` never passes the end, so the subtraction cannot wrap around. A truncated file ends
    // here: `png_error` does not return but jumps back to the `setjmp` in `readPng`.
    if (source->bytes.size() - source->at < length) {
        png_error(png, "read past the end");
    }
    std::memcpy(data, source->bytes.data() + source->at, length);
    source->at += length;
}

// Replaces libpng's default, which prints warnings to stderr. Errors are not muted and still make
// `readPng` return false.
void quietPngWarning(png_structp, png_const_charp) {}

struct JpegErrors {
    // Has to stay the first member: libjpeg only knows a pointer to the manager, and the callbacks
    // cast that pointer back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    int warnings = 0;
};

// libjpeg's default handler ends the process, and a replacement must not return. The jump lands in
// `decodeJpeg`, so `jump` must have been set before libjpeg can report an error.
void jpegFail(j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
}

void jpegMessage(j_common_ptr common, int level) {
    // Warnings come with level -1, trace messages with 0 and up. As this replaces the default
    // handler, libjpeg's own warning counter stays untouched and `warnings` is the one to read.
    if (level < 0) {
        ++reinterpret_cast<JpegErrors*>(common->err)->warnings;
    }
}

} // namespace

std::string makeJpeg(int width, int height, int quality) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_CreateCompress(&c, JPEG_LIB_VERSION, sizeof c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and may replace it as the file grows.
    // `buffer` and `size` are final only after `jpeg_finish_compress`, so nothing may read them
    // earlier.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Derives the other settings from the input colour space, so that must be set first. It also
    // resets quality, which is why `jpeg_set_quality` follows.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            // Blocks of 8 x 8 pixels, bright on every third diagonal: blocks (0,0), (1,2) and
            // (2,1) are bright, (1,0) and (1,1) dark. Red grows to the right and green downwards,
            // so a flip, a turn or swapped channels change the picture.
            const bool square = ((x / 8) + (y / 8)) % 3 == 0;
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(x * 255 / width);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(y * 255 / height);
            row[static_cast<std::size_t>(x) * 3 + 2] = square ? 230 : 40;
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&c, &pointer, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    // The memory came from libjpeg's malloc, and `jpeg_destroy_compress` does not release it. The
    // bytes were copied into `out` just above.
    std::free(buffer);
    jpeg_destroy_compress(&c);
    return out;
}

std::string makeManyScanJpeg(int width, int height, int minimumScans) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_CreateCompress(&c, JPEG_LIB_VERSION, sizeof c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    // A valid progression: the DC scan, then each AC coefficient on its own, first sent at the
    // coarsest bit and then refined one bit per scan down to the last; 1 + 63 * 11 scans at most.
    std::vector<jpeg_scan_info> script;
    // `ss` and `se` bound the coefficients of the scan, `ah` is the bit position sent before (0
    // for a first pass) and `al` the one sent now.
    const auto scan = [&script](int ss, int se, int ah, int al) {
        jpeg_scan_info info{};
        info.comps_in_scan = 1;
        info.component_index[0] = 0;
        info.Ss = ss;
        info.Se = se;
        info.Ah = ah;
        info.Al = al;
        script.push_back(info);
    };
    scan(0, 0, 0, 0);
    // The count is checked once per coefficient, which adds 11 scans at a time, so the result can
    // exceed the request. A minimum of 50 gives 1 + 5 * 11 = 56. Coefficients after the last one
    // reached are not sent at all, which a progressive file allows.
    for (int k = 1; k <= 63 && static_cast<int>(script.size()) < minimumScans; ++k) {
        scan(k, k, 0, 10);
        for (int al = 9; al >= 0; --al) {
            // Each refinement must name the bit sent just before it, hence `al + 1`: 10 to 9, 9 to
            // 8, down to 1 to 0. libjpeg rejects a script with a gap.
            scan(k, k, al + 1, al);
        }
    }
    // libjpeg keeps this pointer and reads the script again for each scan, up to
    // `jpeg_finish_compress`. `script` must stay alive and must not grow after this point.
    c.scan_info = script.data();
    c.num_scans = static_cast<int>(script.size());
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width));
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < width; ++x) {
            // A steep pattern that wraps at 256, so neighbouring pixels differ and blocks have AC
            // detail to spread over the scans.
            row[static_cast<std::size_t>(x)] =
                static_cast<unsigned char>((x * 7 + static_cast<int>(c.next_scanline) * 13) % 256);
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&c, &pointer, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    jpeg_destroy_compress(&c);
    return out;
}

std::string segment(unsigned char marker, std::string_view payload) {
    std::string out;
    out += '\xFF';
    out += static_cast<char>(marker);
    // The length is big-endian whatever the Exif byte order. It counts its own two bytes but not
    // the marker, so a payload may have at most 65533 bytes. The default Exif payload of 210 bytes
    // gives 212.
    put16(out, static_cast<unsigned>(payload.size() + 2), false);
    out += payload;
    return out;
}

std::string exifSegment(const ExifOptions& options) {
    // The length of 6 keeps both nulls of the prefix, which a plain literal would lose. Offsets in
    // the TIFF data count from after this prefix.
    return segment(0xE1, std::string("Exif\0\0", 6) + exifTiff(options));
}

std::string xmpSegment() {
    // XMP and Exif share marker 0xE1, and only the name at the start of the payload tells them
    // apart. Its closing null is part of it, hence the length of 29.
    return segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                             "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF><rdf:Description "
                             "exif:GPSLatitude='59,26.2N' exif:GPSLongitude='24,44.9E'/>"
                             "</rdf:RDF></x:xmpmeta>");
}

std::string extendedXmpSegment() {
    // A third kind of 0xE1 segment, with a name of its own, so code that matches only the ordinary
    // XMP name does not recognise it.
    return segment(0xE1, std::string("http://ns.adobe.com/xmp/extension/\0", 35) +
                             "0123456789ABCDEF0123456789ABCDEF" + std::string(8, '\0') +
                             "<rdf:Description photoshop:City='Tallinn'/>");
}

std::string iptcSegment() {
    // A resource block 0x0404 with the IPTC records City (2:90) and Country (2:101).
    std::string iptc = std::string("\x1C\x02\x5A\x00\x07", 5) + "Tallinn" +
                       std::string("\x1C\x02\x65\x00\x07", 5) + "Estonia";
    // Signature, resource number and an empty name padded to two bytes. The big-endian data length
    // follows: two records of 5 + 7 bytes make 24, which is even and needs no padding.
    std::string block = std::string("8BIM\x04\x04\x00\x00", 8);
    put32(block, static_cast<std::uint32_t>(iptc.size()), false);
    block += iptc;
    return segment(0xED, std::string("Photoshop 3.0\0", 14) + block);
}

std::string commentSegment(std::string_view text) {
    return segment(0xFE, text);
}

std::string withSegments(const std::string& jpeg, const std::vector<std::string>& segments) {
    // The JFIF APP0 libjpeg writes right after the start marker.
    const std::size_t app0Length =
        (static_cast<unsigned char>(jpeg[4]) << 8) | static_cast<unsigned char>(jpeg[5]);
    // Two bytes of start marker and two of APP0 marker come before the length, which counts
    // itself. With the usual length of 16 the insertion point is byte 20. The input must begin
    // with these two markers, as the output of `makeJpeg` does.
    const std::size_t at = 4 + app0Length;
    std::string out = jpeg.substr(0, at);
    // The segments keep the order of the list. A second call on the result puts its segments ahead
    // of those from the first, because it inserts after APP0 again.
    for (const auto& s : segments) {
        out += s;
    }
    out += jpeg.substr(at);
    return out;
}

std::optional<Pixels> decodeJpeg(std::string_view bytes) {
    Pixels pixels;
    // Zeroed so that `jpeg_destroy_decompress` is harmless even when the jump comes from
    // `jpeg_CreateDecompress` itself.
    jpeg_decompress_struct d{};
    JpegErrors errors{};
    d.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    // Must precede the first libjpeg call that can fail. `pixels` is declared above it, so its
    // memory is still released normally on the error path.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&d);
        return std::nullopt;
    }
    jpeg_CreateDecompress(&d, JPEG_LIB_VERSION, sizeof d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d, TRUE);
    // Reading the header picks a default output colour space, so the override comes after it and
    // before decompression starts. A grey file therefore also decodes to three channels.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    pixels.width = static_cast<int>(d.output_width);
    pixels.height = static_cast<int>(d.output_height);
    pixels.channels = d.output_components;
    // The 3 relies on the RGB output chosen above. Rows are written straight into `pixels.data`,
    // which is sized before the loop and not resized during it.
    const std::size_t stride = static_cast<std::size_t>(d.output_width) * 3;
    pixels.data.resize(stride * d.output_height);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = pixels.data.data() + stride * d.output_scanline;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    // A cut-off file reaches this point, as libjpeg fills in the missing part and only warns. The
    // check waits for the end because a warning can come from any row.
    if (errors.warnings != 0) {
        return std::nullopt; // corrupt data libjpeg only warns about
    }
    return pixels;
}

// The parameter hides the function `exifTiff` within this body, so the name means the caller's
// bytes here.
std::string makeHeic(int width, int height, int orientation, std::string_view exifTiff,
                     bool alpha) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code !=
        heif_error_Ok) {
        heif_context_free(context);
        ADD_FAILURE() << "no HEVC encoder";
        return {};
    }
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB,
                      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    // libheif may pad its rows, so pixels are addressed through the returned stride and not
    // through width times channels.
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = plane + y * stride + x * channels;
            // Each quarter gets its own colour: (230,200), (20,200), (230,30) and (20,30) in red
            // and green. All eight orientations therefore give different pictures.
            p[0] = x < width / 2 ? 230 : 20;
            p[1] = y < height / 2 ? 200 : 30;
            p[2] = 90;
            if (alpha) {
                p[3] = (x < width / 2 && y < height / 2) ? 0 : 255;
            }
        }
    }
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The cast works because libheif numbers its orientations as Exif does, 1 to 8. The pixels are
    // not turned here; the rotation is stored beside them.
    options->image_orientation = static_cast<heif_orientation>(orientation);
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, image, encoder, options, &handle);
    // Exif data belongs to an encoded image, so this needs the handle from the encoding step and
    // must come before the file is written on the last line.
    if (!exifTiff.empty()) {
        heif_context_add_exif_metadata(context, handle, exifTiff.data(),
                                       static_cast<int>(exifTiff.size()));
    }
    heif_encoding_options_free(options);
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    return writtenHeic(context);
}

std::string makePng(int width, int height, bool metadata) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
    std::string keys[3] = {"Comment", "Raw profile type exif", "XML:com.adobe.xmp"};
    std::string texts[3] = {
        "Taken on the reef at Dahab", "exif\n   20\n4d4d002a00000008",
        "<x:xmpmeta><rdf:Description exif:GPSLatitude='28,29.5N'/></x:xmpmeta>"};
    // Default options: big-endian, with GPS, orientation 6. An eXIf chunk holds bare TIFF data, so
    // the "Exif" prefix used in JPEG segments is left out.
    const std::string tiff = exifTiff({});
    std::vector<unsigned char> exif(tiff.begin(), tiff.end());
    // All strings and vectors are declared above this point, so a jump back from libpng does not
    // skip their destructors.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToString, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Density and gamma are written with or without `metadata`, so even the plain picture has
    // chunks besides its pixels.
    png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    png_set_gAMA(png, info, 0.45455);
    if (metadata) {
        png_text text[3]{};
        // The compression value selects the chunk type: these three become tEXt, zTXt and iTXt in
        // turn.
        text[0].compression = PNG_TEXT_COMPRESSION_NONE;
        text[1].compression = PNG_TEXT_COMPRESSION_zTXt;
        text[2].compression = PNG_ITXT_COMPRESSION_NONE;
        for (int i = 0; i < 3; ++i) {
            text[i].key = keys[i].data();
            text[i].text = texts[i].data();
            text[i].text_length = texts[i].size();
        }
        png_set_text(png, info, text, 3);
        png_time stamp{};
        stamp.year = 2024;
        stamp.month = 5;
        stamp.day = 1;
        stamp.hour = 10;
        png_set_tIME(png, info, &stamp);
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), exif.data());
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto at = static_cast<std::size_t>(x) * 4;
            row[at] = static_cast<unsigned char>(x * 255 / width);
            row[at + 1] = static_cast<unsigned char>(y * 255 / height);
            row[at + 2] = ((x / 4) + (y / 4)) % 2 == 0 ? 200 : 30;
            // Alpha runs from 128 to 255 and repeats every 128 columns, so a decoder or encoder
            // that drops or flattens alpha gives different pixels.
            row[at + 3] = static_cast<unsigned char>(128 + (x % 128));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

/// Reads the whole PNG; `take` sees the decoded rows and the info after the end.
template <class Take> bool readPng(std::string_view bytes, Pixels& pixels, Take&& take) {
    PngSource source{bytes, 0};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietPngWarning);
    png_infop info = png_create_info_struct(png);
    // libpng files chunks found before the picture under `info` and those after it under `end`, so
    // metadata in either place can be reported.
    png_infop end = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, &end);
        return false;
    }
    png_set_read_fn(png, &source, readFromSource);
    png_read_info(png, info);
    // These conversions bring all colour types to 8-bit RGBA: palettes and low depths are
    // expanded, 16 bits cut to 8, grey tripled, and missing alpha filled with 255. They must be
    // set before `png_read_update_info`, which applies them to the row layout that the four-byte
    // stride relies on.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    pixels.width = static_cast<int>(png_get_image_width(png, info));
    pixels.height = static_cast<int>(png_get_image_height(png, info));
    pixels.channels = 4;
    const std::size_t stride = static_cast<std::size_t>(pixels.width) * 4;
    pixels.data.resize(stride * static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        png_read_row(png, pixels.data.data() + stride * static_cast<std::size_t>(y), nullptr);
    }
    png_read_end(png, end);
    // Called only after the whole file has been read, and before the structs are destroyed.
    // Pointers obtained from libpng inside `take` die on the next line, so it must copy what it
    // wants to keep.
    take(png, info, end);
    png_destroy_read_struct(&png, &info, &end);
    return true;
}

} // namespace

std::optional<Pixels> decodePng(std::string_view bytes) {
    Pixels pixels;
    if (!readPng(bytes, pixels, [](png_structp, png_infop, png_infop) {})) {
        return std::nullopt;
    }
    return pixels;
}

std::optional<PngFindings> readPngMetadata(std::string_view bytes) {
    Pixels pixels;
    PngFindings findings;
    const bool read = readPng(bytes, pixels, [&](png_structp png, png_infop info, png_infop end) {
        // Text chunks are added up over both places, while `exif` and `time` record whether either
        // place has one. For a picture from `makePng` with metadata the text count is 3.
        for (png_infop i : {info, end}) {
            png_textp text = nullptr;
            int count = 0;
            png_get_text(png, i, &text, &count);
            findings.textChunks += count;
            png_uint_32 exifSize = 0;
            png_bytep exif = nullptr;
            findings.exif = findings.exif || png_get_eXIf_1(png, i, &exifSize, &exif) != 0;
            png_timep time = nullptr;
            findings.time = findings.time || png_get_tIME(png, i, &time) != 0;
        }
    });
    if (!read) {
        return std::nullopt;
    }
    return findings;
}

ExifFindings readExif(std::string_view jpeg) {
    ExifFindings findings;
    ExifData* data = exif_data_new();
    // Read what is there; the library must not add the entries the standard requires.
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data, reinterpret_cast<const unsigned char*>(jpeg.data()),
                        static_cast<unsigned int>(jpeg.size()));
    // libexif creates all its directories up front, even for a file without Exif, so only their
    // entry counts tell. An Exif block without entries is reported as none.
    for (int i = 0; i < EXIF_IFD_COUNT; ++i) {
        findings.hasExif = findings.hasExif || data->ifd[i]->count > 0;
    }
    findings.gpsEntries = static_cast<int>(data->ifd[EXIF_IFD_GPS]->count);
    // GPS tag numbers are small and reused by other directories, so the search stays within the
    // GPS one. libexif defines them as macros outside `ExifTag`, hence the cast.
    findings.gpsLatitude =
        exif_content_get_entry(data->ifd[EXIF_IFD_GPS],
                               static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE)) != nullptr;
    if (ExifEntry* e = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION)) {
        // libexif keeps the value as raw bytes in the file's own order, so that order must be
        // passed along. Without the tag, `orientation` stays empty and is not set to 1.
        findings.orientation = exif_get_short(e->data, exif_data_get_byte_order(data));
    }
    findings.make = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_MAKE) != nullptr;
    exif_data_unref(data);
    return findings;
}

bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

} // namespace ostrakel::tests
