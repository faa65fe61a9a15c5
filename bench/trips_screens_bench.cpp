// The trip list redrawn with 200 trips whose fly-after-dive checks are cached.
#include "bench_app.hpp"

#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trips_page.hpp"

#include "bench/bench_folder.hpp"

#include "ostrakel/trips/trip_book.hpp"

#include <QThread>

#include <benchmark/benchmark.h>

#include <string>

namespace trevanor_bench::trips_screens_bench {

namespace {

void BM_TripListTwoHundredTrips(benchmark::State& state) {
    bench_app::widgets();
    bench_folder::Folder folder;
    ostrakel::TripBook book(folder.path());
    for (int i = 0; i < 200; ++i) {
        ostrakel::Trip trip;
        trip.id = "trip-" + std::to_string(i);
        trip.name = "Trip " + std::to_string(i);
        trip.destination = "Red Sea";
        trip.startDate = "2030-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 9);
        trip.endDate = trip.startDate;
        trip.timeZone = "Africa/Cairo";
        ostrakel::Flight flight;
        flight.departLocal = trip.startDate + "T18:00";
        flight.departZone = "Africa/Cairo";
        trip.flights = {flight};
        book.upsert(trip);
    }
    trevanor::TripUI ui(book, {});
    trevanor::TripsListSections list(ui);
    list.resize(320, 800);
    list.refresh(); // asks for every trip's checks, worked out off the main thread
    while (ui.cachedTrips() < 200) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    list.refresh(); // draws the list with the checks
    const bool moving = state.range(0) != 0;
    int round = 0;
    for (auto _ : state) {
        if (moving) {
            list.setSelected(round++ % 2 == 0 ? "trip-1" : "trip-2");
        } else {
            list.refresh();
        }
        QCoreApplication::processEvents();
    }
}
// 0: redrawn with nothing changed; 1: the selection moves, so every row is drawn anew.
BENCHMARK(BM_TripListTwoHundredTrips)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::trips_screens_bench
