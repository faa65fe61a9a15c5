// A large map sheet decoded to the render side, and text recognition over a 2048 px map.
#include "ostrakel/atlas/vizu_atlas_map_pages.hpp"
#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/photos/image_codec.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

namespace trevanor_bench::photo_sheet_bench {

namespace {

using namespace ostrakel;

/// A photographed sheet: fine grain all over, so that the JPEG stays near 40 MB.
const std::string& sheet40MB() {
    static const std::string bytes = [] {
        ImageCodec::Picture picture;
        picture.width = 6400;
        picture.height = 4800;
        picture.rgb.resize(static_cast<std::size_t>(picture.width * picture.height * 3));
        std::mt19937 random(52);
        for (auto& v : picture.rgb) {
            v = static_cast<std::uint8_t>(random());
        }
        return ImageCodec::encodeJpeg(picture, 97);
    }();
    return bytes;
}

void BM_SheetTo2048(benchmark::State& state) {
    const std::string& bytes = sheet40MB();
    for (auto _ : state) {
        auto picture = VizuAtlasMapPages::decodeImage(bytes);
        benchmark::DoNotOptimize(picture);
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_SheetTo2048)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A survey sheet of 2048 × 1448: white paper, a passage outline and blocks of label-sized
/// marks where the station numbers and depths stand.
ImageCodec::Picture surveyPage() {
    ImageCodec::Picture p;
    p.width = 2048;
    p.height = 1448;
    p.rgb.assign(static_cast<std::size_t>(p.width * p.height * 3), 250);
    const auto dot = [&p](std::int64_t x, std::int64_t y) {
        if (x >= 0 && y >= 0 && x < p.width && y < p.height) {
            auto* px = &p.rgb[static_cast<std::size_t>((y * p.width + x) * 3)];
            px[0] = px[1] = px[2] = 20;
        }
    };
    for (std::int64_t x = 100; x < 1900; ++x) {
        for (int w = 0; w < 3; ++w) {
            dot(x, 700 + (x / 7) % 90 + w);
        }
    }
    for (std::int64_t label = 0; label < 40; ++label) {
        const std::int64_t x0 = 120 + (label % 10) * 180;
        const std::int64_t y0 = 150 + (label / 10) * 320;
        for (std::int64_t glyph = 0; glyph < 4; ++glyph) {
            for (std::int64_t y = 0; y < 26; ++y) {
                dot(x0 + glyph * 20, y0 + y);
                dot(x0 + glyph * 20 + 12, y0 + y);
            }
        }
    }
    return p;
}

void BM_RecognizeMap2048(benchmark::State& state) {
    const auto page = surveyPage();
    auto recognizer = makeEngineRecognizer();
    const CancellationToken token;
    for (auto _ : state) {
        auto lines = recognizer->recognizeLines(page, token);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_RecognizeMap2048)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace trevanor_bench::photo_sheet_bench
