// Photo handling on the largest photo taken in (10 MiB): removing metadata from JPEG and PNG
// bytes, and adding the photo to the store (hash, atomic file write and index save).
#include "ostrakel/photos/exif_gps.hpp"
#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/photos/private_photo_store.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace trevanor_bench::photo_bench {

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

// Builds one JPEG segment: FF, the marker, a big-endian length and the payload. The length counts
// its own two bytes but not the marker, so the 7-byte comment gets 00 09. A payload may have at
// most 65,533 bytes, or the length no longer fits.
std::string segment(unsigned char marker, const std::string& payload) {
    std::string out{'\xFF', static_cast<char>(marker)};
    const std::size_t length = payload.size() + 2;
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
    return out + payload;
}

/// Entropy-coded bytes as a camera writes them: every FF followed by a stuffed zero, restart
/// markers every 4 KiB.
std::string scanData(std::size_t size) {
    // A fixed seed gives the same bytes on every run, so results stay comparable.
    std::mt19937 random(7);
    std::string data;
    data.reserve(size + size / 128);
    // Stuffed zeros and restart markers count towards size, while i counts random bytes alone. The
    // last round may overshoot size by up to three bytes.
    for (std::size_t i = 0; data.size() < size; ++i) {
        const auto byte = static_cast<char>(random() & 0xFF);
        data += byte;
        // Without the zero, a reader would take FF and the next random byte for a marker.
        if (byte == '\xFF') {
            data += '\0';
        }
        if (i % 4096 == 4095) {
            data += '\xFF';
            // Restart markers cycle from D0 to D7: i = 4095 gives D0, i = 32,767 gives D7 and i =
            // 36,863 gives D0 again. They are added after the stuffing, so their FF stays a real
            // marker.
            data += static_cast<char>(0xD0 + (i / 4096) % 8);
        }
    }
    return data;
}

/// A JPEG of about 10 MiB with an Exif block, XMP, a comment and one long scan.
const std::string& bigJpeg() {
    // Built once, on the first call, and shared by the benchmarks that use it.
    static const std::string jpeg = [] {
        std::string out("\xFF\xD8", 2);
        // The explicit length keeps the zero bytes; a string made from the bare literal would end
        // at the first one. The same holds for the other binary payloads.
        out += segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
        out += segment(
            0xE1,
            std::string("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0",
                        32));
        out += segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                                 std::string(20'000, 'x') + "GPS");
        out += segment(0xFE, "comment");
        out += segment(0xDB, std::string(65, '\x01'));
        out += segment(
            0xC0, std::string("\x08\x10\x00\x10\x00\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 15));
        out += segment(0xDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
        // Leaves room for the 20 KB XMP block and the small headers, so the whole file stays below
        // 10,485,760 bytes.
        out += scanData(10'400'000);
        out += "\xFF\xD9";
        return out;
    }();
    return jpeg;
}

/// A PNG of about 10 MiB: 64 KiB data chunks and a few text chunks.
const std::string& bigPng() {
    static const std::string png = [] {
        // The big-endian length counts the data alone, without the type or the four closing bytes:
        // the 12-byte text chunk gets 00 00 00 0C.
        const auto chunk = [](std::string_view type, const std::string& data) {
            std::string out;
            for (const int shift : {24, 16, 8, 0}) {
                out += static_cast<char>((data.size() >> shift) & 0xFF);
            }
            out += type;
            out += data;
            out += std::string(4, '\0');
            return out;
        };
        std::string out("\x89PNG\r\n\x1A\n", 8);
        out += chunk("IHDR", std::string("\0\0\x10\0\0\0\x10\0\x08\x06\0\0\0", 13));
        out += chunk("tEXt", std::string("Comment\0reef", 12));
        out += chunk("iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0<x:xmpmeta/>", 35));
        // One block serves all 160 chunks, at least 10,485,760 bytes of data together. It is
        // random filler rather than compressed pixels, fit for walking the chunks but not for
        // decoding a picture.
        const std::string data = scanData(65'536);
        for (int i = 0; i < 160; ++i) {
            out += chunk("IDAT", data);
        }
        out += chunk("IEND", "");
        return out;
    }();
    return png;
}

void StripJpeg10MiB(benchmark::State& state) {
    // Fetched before the loop, so building the photo is not timed.
    const std::string& jpeg = bigJpeg();
    for (auto _ : state) {
        auto stripped = ExifGps::strip(jpeg);
        benchmark::DoNotOptimize(stripped);
    }
    // Throughput is counted on the input size, not on what remains after stripping.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * jpeg.size()));
}
BENCHMARK(StripJpeg10MiB)->Unit(benchmark::kMillisecond);

void StripPng10MiB(benchmark::State& state) {
    const std::string& png = bigPng();
    for (auto _ : state) {
        auto stripped = ExifGps::strip(png);
        benchmark::DoNotOptimize(stripped);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * png.size()));
}
BENCHMARK(StripPng10MiB)->Unit(benchmark::kMillisecond);

/// One add of a 10 MiB photo to a store already holding 1,000 records.
void AddPhotoTo1000(benchmark::State& state) {
    // mkdtemp replaces the six X characters in place, so the path has to be a writable string.
    std::string folder = (fs::temp_directory_path() / "trevanor-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::abort();
    }
    std::string photo = *ExifGps::strip(bigJpeg());
    // Brings the photo to exactly the policy's limit; where stripping left it shorter, resize
    // appends zero bytes.
    photo.resize(static_cast<std::size_t>(PhotoPolicy::maxBytes));
    {
        // The inner scope ends the store before its folder is removed.
        PrivatePhotoStore store(folder);
        // Fills the store with records alone: the 1000 bytes are a stated size, and no picture
        // data is passed.
        for (int i = 0; i < 1000; ++i) {
            PhotoRecord record;
            record.id = fmt::format("r{}", i);
            record.ownerId = "trip";
            record.bytes = 1000;
            store.upsert(record);
        }
        PhotoRecord templ;
        // Differs from the ids r0 to r999, so the added photo does not coincide with a prepared
        // record.
        templ.id = "big";
        templ.ownerId = "trip";
        for (auto _ : state) {
            benchmark::DoNotOptimize(store.add(photo, templ));
        }
    }
    std::error_code error;
    // The error-code overload does not throw when something cannot be removed, so a failed cleanup
    // does not spoil the run.
    fs::remove_all(folder, error);
}
BENCHMARK(AddPhotoTo1000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::photo_bench
