// Trip suggestions over a large log, and preparing a 12-megapixel HEIC phone photo.
#include "ostrakel/trips/photo_import.hpp"
#include "ostrakel/trips/trip_linking.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <benchmark/benchmark.h>
#include <libheif/heif.h>

#include <random>
#include <string>
#include <vector>

namespace trevanor_bench::trip_linking_bench {

namespace {

using namespace ostrakel;

std::vector<TripLinking::LogDive> bigLog(int count) {
    std::vector<TripLinking::LogDive> log;
    std::mt19937 random(7);
    const std::int64_t start = *TripTime::epoch("2020-01-01T08:00", "UTC", "UTC");
    for (int i = 0; i < count; ++i) {
        const double lat = 20 + static_cast<double>(random() % 2000) / 100.0;
        const double lon = 30 + static_cast<double>(random() % 2000) / 100.0;
        log.emplace_back("dive-" + std::to_string(i), start + std::int64_t{i} * 43'200'000,
                         "Site " + std::to_string(i % 300), lat, lon);
    }
    return log;
}

std::vector<TripLinking::Site> catalogue() {
    std::vector<TripLinking::Site> sites;
    for (int i = 0; i < 300; ++i) {
        sites.emplace_back("site-" + std::to_string(i), "Site " + std::to_string(i), 20 + i * 0.05,
                           30 + i * 0.05);
    }
    return sites;
}

void SuggestDivesFiveThousand(benchmark::State& state) {
    const auto log = bigLog(5000);
    const auto sites = catalogue();
    Trip trip;
    trip.startDate = "2022-01-01";
    trip.endDate = "2023-12-31";
    trip.timeZone = "Africa/Cairo";
    for (int i = 0; i < 40; ++i) {
        trip.siteIds.push_back("site-" + std::to_string(i * 7));
    }
    std::vector<Trip> all(20, trip);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].id = "other-" + std::to_string(i);
        all[i].diveIds = {"dive-" + std::to_string(i * 100)};
    }
    for (auto _ : state) {
        auto ids = TripLinking::suggestDives(trip, all, log, sites, "UTC");
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(SuggestDivesFiveThousand)->Unit(benchmark::kMillisecond);

void SuggestSitesFiveThousand(benchmark::State& state) {
    const auto log = bigLog(5000);
    const auto sites = catalogue();
    Trip trip;
    for (int i = 0; i < 500; ++i) {
        trip.diveIds.push_back("dive-" + std::to_string(i * 10));
    }
    for (auto _ : state) {
        auto ids = TripLinking::suggestSites(trip, log, sites);
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(SuggestSitesFiveThousand)->Unit(benchmark::kMillisecond);

std::string phoneHeic(int width, int height) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code !=
        heif_error_Ok) {
        heif_context_free(context);
        return {};
    }
    heif_encoder_set_lossy_quality(encoder, 80);
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    std::mt19937 random(3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = plane + y * stride + x * 3;
            const auto noise = static_cast<int>(random() & 15);
            p[0] = static_cast<std::uint8_t>(x * 255 / width + noise);
            p[1] = static_cast<std::uint8_t>(y * 255 / height + noise);
            p[2] = static_cast<std::uint8_t>(((x ^ y) & 0x7F) + noise);
        }
    }
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, image, encoder, nullptr, &handle);
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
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

void PrepareTwelveMegapixelHeic(benchmark::State& state) {
    static const std::string heic = phoneHeic(4032, 3024);
    if (heic.empty()) {
        state.SkipWithError("no HEVC encoder");
        return;
    }
    const bool keepOriginal = state.range(0) != 0;
    for (auto _ : state) {
        auto prepared = PhotoImport::prepare(heic, keepOriginal, false, "UTC");
        benchmark::DoNotOptimize(prepared.data.data());
    }
}
BENCHMARK(PrepareTwelveMegapixelHeic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::trip_linking_bench
