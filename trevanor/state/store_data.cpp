// What the application state holds itself, and its roads, made and destroyed in member order.
#include "trevanor/state/store_data.hpp"

#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_atlas.hpp"
#include "trevanor/state/store_cards.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/state/store_insurance.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/state/store_photo_plan.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_promos.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/state/store_scans.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/sync/sync_client.hpp"

namespace trevanor {

StoreData::StoreData(StoreSetup& setup)
    : dir_(std::move(setup.dir)), defaults_(setup.defaults), env_(std::move(setup.env)),
      isolated_(setup.isolated), timing_(setup.timing), tech_(ostrakel::PlanInput::sampleTech()) {}

StoreData::~StoreData() = default;

} // namespace trevanor
