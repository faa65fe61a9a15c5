// Taking a camera photo in and showing it: preparing the reduced copy of a 24-megapixel JPEG
// (reduced decode, averaging, JPEG writing), the 300-pixel thumbnail and the 2560-pixel viewer
// decode of a stored photo, the upright turn of a reduced picture, and preparing a 12-megapixel
// HEIC phone photo, as one coded picture and as a grid of tiles.
#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/trips/photo_import.hpp"
#include "tests/support/heic_files.hpp"

#include <benchmark/benchmark.h>

#include <ctime>
#include <random>
#include <string>

namespace trevanor_bench::photo_import_bench {

namespace {

using namespace ostrakel;

/// A picture with detail in it, so the encoder and decoder do real work.
ImageCodec::Picture camera(std::int64_t width, std::int64_t height) {
    ImageCodec::Picture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<std::size_t>(width * height * 3));
    std::mt19937 random(11);
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            const auto at = static_cast<std::size_t>((y * width + x) * 3);
            const auto noise = static_cast<int>(random() & 31);
            p.rgb[at] = static_cast<std::uint8_t>((x * 255 / width + noise) & 0xFF);
            p.rgb[at + 1] = static_cast<std::uint8_t>((y * 255 / height + noise) & 0xFF);
            p.rgb[at + 2] = static_cast<std::uint8_t>(((x ^ y) & 0x7F) + noise);
        }
    }
    return p;
}

const std::string& cameraJpeg() {
    static const std::string jpeg = ImageCodec::encodeJpeg(camera(6000, 4000), 92);
    return jpeg;
}

void PrepareReducedCopy(benchmark::State& state) {
    const std::string& jpeg = cameraJpeg();
    for (auto _ : state) {
        auto prepared = PhotoImport::prepare(jpeg, false, false, "UTC");
        benchmark::DoNotOptimize(prepared.data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(jpeg.size()));
}
BENCHMARK(PrepareReducedCopy)->Unit(benchmark::kMillisecond);

void DecodeStored(benchmark::State& state) {
    static const std::string stored = [] {
        return PhotoImport::prepare(cameraJpeg(), false, false, "UTC").data;
    }();
    const auto maxPixel = state.range(0);
    for (auto _ : state) {
        auto picture = PhotoImport::render(stored, maxPixel);
        benchmark::DoNotOptimize(picture.rgb.data());
    }
}
BENCHMARK(DecodeStored)->Arg(300)->Arg(2560)->Unit(benchmark::kMillisecond);

void UprightQuarterTurn(benchmark::State& state) {
    const ImageCodec::Picture picture = camera(2560, 1707);
    for (auto _ : state) {
        auto turned = ImageCodec::upright(picture, 6);
        benchmark::DoNotOptimize(turned.rgb.data());
    }
}
BENCHMARK(UprightQuarterTurn)->Unit(benchmark::kMillisecond);

/// Detail and noise, so the HEVC stream is as dense as a phone's at its usual quality.
void phonePixel(int x, int y, std::uint8_t* rgb) {
    constexpr int width = 4032;
    constexpr int height = 3024;
    // A fixed hash of the place rather than a running generator: tiles are coded apart.
    const auto noise = static_cast<int>(((static_cast<unsigned>(x) * 73856093u) ^
                                         (static_cast<unsigned>(y) * 19349663u)) >>
                                        7) &
                       15;
    rgb[0] = static_cast<std::uint8_t>(x * 255 / width + noise);
    rgb[1] = static_cast<std::uint8_t>(y * 255 / height + noise);
    rgb[2] = static_cast<std::uint8_t>(((x ^ y) & 0x7F) + noise);
}

void prepareHeic(benchmark::State& state, const std::string& heic) {
    if (heic.empty()) {
        state.SkipWithError("no HEVC encoder");
        return;
    }
    const bool keepOriginal = state.range(0) != 0;
    // The decoder's worker threads count too: the process's time, not the calling thread's.
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        auto prepared = PhotoImport::prepare(heic, keepOriginal, false, "UTC");
        benchmark::DoNotOptimize(prepared.data.data());
    }
    state.counters["all_threads_cpu_ms"] =
        benchmark::Counter(1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
                           static_cast<double>(state.iterations()));
}

void PrepareTwelveMegapixelHeic(benchmark::State& state) {
    static const std::string heic = ostrakel::tests::heicPicture(4032, 3024, 80, phonePixel);
    prepareHeic(state, heic);
}
BENCHMARK(PrepareTwelveMegapixelHeic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrepareTwelveMegapixelHeicGrid(benchmark::State& state) {
    static const std::string heic = ostrakel::tests::heicGrid(4032, 3024, 512, 80, phonePixel);
    prepareHeic(state, heic);
}
BENCHMARK(PrepareTwelveMegapixelHeicGrid)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

} // namespace trevanor_bench::photo_import_bench
