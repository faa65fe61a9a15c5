// What the application state holds.
#include "trevanor/state/store_data.hpp"

#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/sync/auto_sync.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/trips/trip_book.hpp"

namespace trevanor {

// Starts the state on a sample technical plan, with a failure result standing in until a
// calculation replaces it. The folder and environment are moved out of `setup`, so callers must
// not read them afterwards; the settings are held by reference and must outlive the state.
StoreData::StoreData(StoreSetup& setup)
    : dir_(std::move(setup.dir)), certFiles_(dir_ / "certificates"),
      insuranceFiles_(dir_ / "insurance"), defaults_(setup.defaults), env_(std::move(setup.env)),
      isolated_(setup.isolated), timing_(setup.timing), techRun_(calcPool_), recRun_(calcPool_),
      vizuRun_(calcPool_), proposalRun_(calcPool_), tech_(ostrakel::PlanInput::sampleTech()),
      result_(ostrakel::Planning::failure(tech_, std::string())) {}

// Defined here because the header only forward-declares the roads, and `unique_ptr` can delete
// only a complete type.
StoreData::~StoreData() = default;

} // namespace trevanor
