// The profile home page rebuilt over 50 cards and 20 kits, and the search for the saved plans
// that use one kit cylinder among 1,000.
#include "bench_app.hpp"
#include "bench_folder.hpp"

#include "trevanor/profile/profile_home_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_setup.hpp"

#include "ostrakel/guided/duzedurid_gear.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/settings.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace trevanor_bench::profile_home_bench {

namespace {

// Stores `count` kits captured from the same sample plan, so they carry the same gear and differ
// only in id and name. Just the first call passes true as its second argument, so a fill of 1
// passes it for its only kit.
void fillKits(trevanor::Store& store, int count) {
    for (int i = 0; i < count; ++i) {
        auto kit = ostrakel::EquipmentKit::captured(ostrakel::PlanInput::sampleTech());
        // Set after the capture, so that kits taken from one sample still go in as separate
        // records.
        kit.id = ostrakel::Uuid::random();
        kit.name = "Kit " + std::to_string(i);
        store.kits().upsertKit(kit, i == 0);
    }
}

void BM_ProfileHomeFiftyCardsTwentyKits(benchmark::State& state) {
    bench_app::widgets();
    bench_folder::Folder folder;
    ostrakel::MemorySettings defaults;
    // Declared after the folder and the settings it is built on, and so destroyed before them.
    trevanor::Store store(trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults});
    for (int i = 0; i < 50; ++i) {
        ostrakel::DiverCertification card;
        card.agency = ostrakel::CertificationAgency::tdi;
        card.level = "Advanced Trimix " + std::to_string(i);
        card.number = std::to_string(100000 + i);
        store.certCards().upsertCertification(card);
    }
    fillKits(store, 20);
    trevanor::ProfileHomeView home(store, [](trevanor::ProfileHomeView::Route) {});
    // Shown, so that a rebuild also lays out, polishes and paints what changed.
    home.resize(900, 700);
    home.show();
    // Works off the events of the first show, so that the first timed round does not pay for them.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        home.rebuild();
        // The event loop's share: layout requests, polish and the deferred deletes.
        QCoreApplication::sendPostedEvents();
        // Asked for by type because no event loop is running here: the plain call above leaves
        // deferred deletes queued, and replaced widgets would pile up from round to round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_ProfileHomeFiftyCardsTwentyKits)->Unit(benchmark::kMillisecond);

void BM_PlansUsingACylinder(benchmark::State& state) {
    bench_app::widgets();
    bench_folder::Folder folder;
    ostrakel::MemorySettings defaults;
    trevanor::Store store(trevanor::Store::Setup{.dir = folder.path(), .defaults = defaults});
    fillKits(store, 1);
    std::vector<ostrakel::PlanInput> plans;
    plans.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        auto plan = ostrakel::PlanInput::sampleTech();
        plan.id = ostrakel::Uuid::random();
        plan.name = "Plan " + std::to_string(i);
        // Every third plan (i = 0, 3, ... 999), 334 in all, takes the stored kit's cylinders; the
        // other 666 keep the sample's. front() needs the kit added by fillKits above.
        if (i % 3 == 0) {
            plan.cylinders = store.equipment().front().cylinders;
        }
        plans.push_back(std::move(plan));
    }
    store.plans().setSaved(std::move(plans));
    // Looked up once, outside the loop, so that only the search is timed.
    const auto ref = ostrakel::DuzeduridGear::refs(store.equipment()).front();
    for (auto _ : state) {
        // A value 20 above the present one, so that the search is asked about a change.
        benchmark::DoNotOptimize(store.guided().plansAffectedBy(ref, ref.bar + 20));
    }
}
BENCHMARK(BM_PlansUsingACylinder)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::profile_home_bench
