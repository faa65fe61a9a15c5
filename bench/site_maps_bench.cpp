// One site map picture from tiles already on disk: reading and decoding the tiles, composing
// the area, the pin and the attribution, and the JPEG encoding.
#include "ostrakel/sites/site_map_render.hpp"
#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/util/network_error.hpp"

#include "bench_folder.hpp"

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace trevanor_bench::site_maps_bench {

namespace {

using namespace ostrakel;

/// A 256 × 256 RGB PNG that looks like a map tile: pale ground, a grid of roads and a coast.
std::string mapLikePng(const TileKey& key) {
    constexpr int side = 256;
    std::string raw;
    // Each row is one filter byte and 256 × 3 colour bytes, 769 in all, so the picture takes 256 ×
    // 769 = 196,864 bytes.
    raw.reserve(static_cast<std::size_t>(side * (side * 3 + 1)));
    for (int y = 0; y < side; ++y) {
        // PNG puts a filter type before every row; 0 means the bytes follow unfiltered. Without it
        // a decoder would misread the rows.
        raw += '\0';
        for (int x = 0; x < side; ++x) {
            // The coast is a diagonal that moves with the tile's column: for key.x % 7 = 2 the sea
            // starts where x + y exceeds 260.
            const bool sea = x + y + static_cast<int>(key.x % 7) * 20 > 300;
            // Upright roads 3 pixels wide every 37, shifted by key.y, and slanted ones; a road is
            // drawn over sea and land alike.
            const bool road = (x + static_cast<int>(key.y)) % 37 < 3 || (y * 3 + x) % 61 < 2;
            const unsigned char r = road ? 255 : sea ? 170 : 242;
            const unsigned char g = road ? 255 : sea ? 211 : 239;
            const unsigned char b = road ? 255 : sea ? 223 : 233;
            raw += static_cast<char>(r);
            raw += static_cast<char>(g);
            raw += static_cast<char>(b);
        }
    }
    // Holds the worst-case size going in; compress2 replaces it with the real one, to which
    // `packed` is then cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  6) != Z_OK) {
        std::abort();
    }
    packed.resize(size);
    // Builds one PNG chunk: length, type, data and checksum, numbers with the high byte first. The
    // length counts the data alone, while the checksum covers type and data.
    const auto chunk = [](std::string_view type, const std::string& data) {
        std::string out;
        for (const int shift : {24, 16, 8, 0}) {
            out += static_cast<char>((data.size() >> shift) & 0xFF);
        }
        std::string body(type);
        body += data;
        out += body;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        for (const int shift : {24, 16, 8, 0}) {
            out += static_cast<char>((crc >> shift) & 0xFF);
        }
        return out;
    };
    std::string out("\x89PNG\r\n\x1A\n", 8);
    // The length is given because the header contains zero bytes, at which a plain literal would
    // end. Its bytes do not follow `side`, so a new size has to be changed here too.
    out += chunk("IHDR", std::string("\0\0\x01\0\0\0\x01\0\x08\x02\0\0\0", 13));
    out += chunk("IDAT", packed);
    out += chunk("IEND", "");
    return out;
}

void SitePictureFromCachedTiles(benchmark::State& state) {
    bench_folder::Folder folder;
    std::atomic<bool> offline{false};
    const auto fetch = [&](const HttpRequest& request) -> HttpReply {
        // Once offline, a tile absent from the cache fails instead of being drawn anew inside the
        // timed loop.
        if (offline) {
            throw NetworkError(NetworkError::Code::notConnectedToInternet, "offline");
        }
        const auto key = OSMTiles::key("osm" + request.url.substr(request.url.find('/', 8)));
        return HttpReply{key ? 200 : 404, key ? mapLikePng(*key) : std::string{}};
    };
    const SiteMaps maps(folder.path() / "sitemaps", OSMTiles::defaultCapBytes, fetch,
                        "https://tiles.test");
    const Date now{800'000'000};
    const double latitude = 27.78;
    const double longitude = 34.32;
    // Fills the cache while fetch still answers. The timed call repeats these arguments, `now`
    // included, so it needs the same tiles; the flush has to come before the switch to offline.
    maps.render(latitude, longitude, SiteMapStyle::standard, 3000, SiteMapRender::pictureWidth,
                SiteMapRender::pictureHeight, now);
    maps.tiles().flush();
    offline = true; // every tile from now on comes from disk
    for (auto _ : state) {
        auto jpeg = maps.render(latitude, longitude, SiteMapStyle::standard, 3000,
                                SiteMapRender::pictureWidth, SiteMapRender::pictureHeight, now);
        benchmark::DoNotOptimize(jpeg);
    }
    state.counters["tiles"] = static_cast<double>(maps.tiles().tileCount());
}
BENCHMARK(SitePictureFromCachedTiles)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::site_maps_bench
