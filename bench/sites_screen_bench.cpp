// The dive sites screen at scale: one repaint of the map with 5,000 pins, and the sidebar's
// list of 20,000 sites rebuilt for a typed query.
#include "bench_app.hpp"
#include "bench_folder.hpp"

#include "trevanor/sites/dive_sites_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/widgets/slippy_map.hpp"

#include "ostrakel/util/settings.hpp"

#include <QImage>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace trevanor_bench::sites_screen_bench {

namespace {

void BM_MapRepaintWith5000Pins(benchmark::State& state) {
    bench_app::widgets();
    trevanor::SlippyMap map(nullptr);
    map.resize(1200, 800);
    // Leaves the tiles out, so that the figure is about the pins.
    map.setTilesShown(false);
    map.showRegion({36.2, 29.6}, 400'000);
    std::vector<trevanor::SlippyMap::Pin> pins;
    pins.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        // A grid of 50 columns with 100 pins each, from 35.0 to 37.475 north and 28.0 to 30.94
        // east, around the region shown. Pin 4321 has i % 100 = 21 and i / 100 = 43, which gives
        // 35.525 and 30.58.
        const double lat = 35.0 + (i % 100) * 0.025;
        const double lon = 28.0 + (i / 100) * 0.06;
        // The steps 7, 11 and 13 share no factor, so the pins mix the variants: pin 77 has both
        // flags set, and pin 1001 has the 3 as well.
        pins.push_back({QString::number(i),
                        {lat, lon},
                        i % 7 == 0 ? Qt::yellow : Qt::blue,
                        QStringLiteral("Site %1").arg(i),
                        i % 7 == 0,
                        i % 11 == 0,
                        i % 13 == 0 ? 3 : 0});
    }
    map.setPins(std::move(pins));
    // Allocated once, so that the loop times painting and not the image's memory.
    QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        map.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MapRepaintWith5000Pins)->Unit(benchmark::kMillisecond);

void BM_SidebarOf20000SitesFiltered(benchmark::State& state) {
    bench_app::widgets();
    bench_folder::Folder folder;
    {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < 20000; ++i) {
            // The id takes 36 characters and the closing zero, 37 of the 40 bytes.
            char id[40];
            std::snprintf(id, sizeof id, "%08X-0000-4000-8000-%012X", i + 1, i + 1);
            // Every ninth site, 2,223 in all, is a "Blue Hole", the part that the query below is
            // aimed at. Positions form a 200 by 100 grid, so no two sites share one.
            list.push_back({{"id", id},
                            {"name", (i % 9 == 0 ? "Blue Hole " : "Reef ") + std::to_string(i)},
                            {"region", i % 3 == 0 ? "Dahab" : "Kas"},
                            {"latitude", 20.0 + (i % 200) * 0.1},
                            {"longitude", 30.0 + (i / 200) * 0.1}});
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the store below is built on the folder.
        std::ofstream(folder.path() / "divesites.json") << list.dump();
    }
    ostrakel::MemorySettings defaults;
    trevanor::Store store(
        trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults, .isolated = true});
    trevanor::DiveSitesView::Setup setup;
    setup.network = std::make_shared<ostrakel::NetworkWatch>();
    setup.launchQuery = "";
    trevanor::DiveSitesView view(store, {}, std::move(setup));
    // Set before the loop, so that each rebuild runs with the query in place.
    view.setQuery("blue");
    for (auto _ : state) {
        view.rebuildList();
    }
}
BENCHMARK(BM_SidebarOf20000SitesFiltered)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::sites_screen_bench
