// The certifications tab rebuilt over 50 cards: the table's rows, badges and card lines.
#include "bench_app.hpp"
#include "bench_folder.hpp"

#include "trevanor/certs/certifications_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_setup.hpp"

#include "ostrakel/util/settings.hpp"

#include <QEvent>

#include <benchmark/benchmark.h>

#include <string>

namespace trevanor_bench::cert_table_bench {

namespace {

void BM_CertTableFiftyCards(benchmark::State& state) {
    bench_app::widgets();
    bench_folder::Folder folder;
    ostrakel::MemorySettings defaults;
    trevanor::Store store(trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults});
    const char* levels[] = {"Advanced Trimix", "Full Cave Diver", "Nitrox", "Open Water Diver",
                            "CCR Diver"};
    for (int i = 0; i < 50; ++i) {
        ostrakel::DiverCertification card;
        card.agency = ostrakel::CertificationAgency::tdi;
        card.level = levels[i % 5];
        card.number = std::to_string(100000 + i);
        store.certCards().upsertCertification(card);
    }
    trevanor::CertificationsView view(store, [] { return nullptr; });
    int flip = 0;
    for (auto _ : state) {
        // Turning the check rebuilds every row, as a sync that touches the cards does.
        store.kits().setCertCheckUser((++flip % 2) == 0);
        // The event loop's share: replaced rows are deleted and laid out, as on screen. Left
        // queued, they would make every later rebuild scan a growing event queue.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CertTableFiftyCards)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::cert_table_bench
