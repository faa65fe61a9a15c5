// The application state: construction, the message channel and the plain published fields.
#include "trevanor/state/store.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/sites/store_sites.hpp"

#include "trevanor/state/sites/site_map_state.hpp"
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
#include "trevanor/state/store_internal.hpp"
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

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/sync/auto_sync.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/settings.hpp"

#include <algorithm>
#include <exception>

namespace trevanor {

namespace {

/// The two calculations that may run at once: the plan and the cave plan.
constexpr int calcThreads = 2;

} // namespace

std::string describe(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const ostrakel::FileStoreError& e) {
        return e.localizedDescription(); // its `what` is for a log, in English
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return {};
}

Said described(const std::exception_ptr& error) {
    return Said::failure(error, &describe);
}

Store::Store(Setup setup, QObject* parent) : QObject(parent), StoreData(setup) {
    // The roads first: the loading below fills their fields.
    plans_ = std::make_unique<StorePlans>(*this);
    recPlanner_ = std::make_unique<StoreRec>(*this);
    proposal_ = std::make_unique<StoreProposal>(*this);
    requests_ = std::make_unique<StoreRequests>(*this);
    drafts_ = std::make_unique<StoreDrafts>(*this);
    vizu_ = std::make_unique<StoreVizu>(*this);
    kits_ = std::make_unique<StoreKits>(*this);
    certCards_ = std::make_unique<StoreCertCards>(*this);
    policies_ = std::make_unique<StoreInsurance>(*this);
    scans_ = std::make_unique<StoreScans>(*this);
    logDrafts_ = std::make_unique<StoreLogDraft>(*this);
    imports_ = std::make_unique<StoreImport>(*this);
    trips_ = std::make_unique<StoreTrips>(*this);
    syncRoad_ = std::make_unique<StoreSync>(*this);
    promoCards_ = std::make_unique<StorePromos>(*this);
    links_ = std::make_unique<StoreLinks>(*this);
    cards_ = std::make_unique<StoreCards>(*this);
    caves_ = std::make_unique<StoreCaves>(*this);
    atlas_ = std::make_unique<StoreAtlas>(*this);
    wizard_ = std::make_unique<StoreWizard>(*this);
    photoPlan_ = std::make_unique<StorePhotoPlan>(*this);
    places_ = std::make_unique<StorePlace>(*this);
    calcPool_.setMaxThreadCount(calcThreads);
    diveLog_ = new DiveLogState(*this);
    siteState_ = new SiteState(*this);
    saveTimer_.setSingleShot(true);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { persist(); });
    settingsWrites_.setDelay(timing_.settingsDelay);
    guided_ = std::make_unique<StoreGuided>(*this);
    account_ = std::make_unique<StoreAccount>(*this);
    cert_ = std::make_unique<StoreCert>(*this);

    readUserDefaults();
    readOnly_ = setup.readOnly;
    storage_ = std::make_unique<ostrakel::JSONFileStore>(
        dir_, ostrakel::Date::now, ostrakel::JSONFileStore::dataFolderSyncedLists(),
        readOnly_ ? ostrakel::JSONFileStore::Access::readOnly
                  : ostrakel::JSONFileStore::Access::readWrite);
    startLoadProgress(std::move(setup.loadProgress));
    trips_->loadTrips();
    auto garminSecrets = setup.secrets;
    syncRoad_->startSync(std::move(setup.http), std::move(setup.secrets));
    garmin_ = std::make_unique<StoreGarmin>(*this, std::move(garminSecrets),
                                            std::move(setup.garminServices));
    places_->tiles_ = ostrakel::SiteMaps::makeTileCache(
        dir_, setup.tileFetch ? std::move(setup.tileFetch)
                              : ostrakel::OSMTileCache::defaultFetcher(http_, isolated_));
    siteMaps_ = new SiteMapState(*this);
    // Before any plan is made: a sample's name carries its depth in the diver's units.
    if (const auto units = defaults_.textValue("units")) {
        if (const auto system = ostrakel::unitSystemFromString(*units)) {
            ostrakel::Units::set(*system);
            kits_->units_ = *system;
        }
    }
    loadVizuDrafts();
    loadStartingPlan();
    loadRecordFiles();
    endLoadProgress();
    cert_->install();
    plans_->result_ = ostrakel::Planning::failure(tech_, ostrakel::I18n::text(0));
    applyStartSample();
    trips_->applyTripSample();
    plans_->recompute();
    recPlanner_->recomputeRec();
    stampStorage();
    showStartupIssues(setup.startNotices);
    const auto account = sync_->account();
    if (!isolated_ && !readOnly_ && account.isSignedIn() && account.syncOnLaunch &&
        !env_.value("TREVANOR_NO_SYNC")) {
        // After the constructor returns: the start-up never waits for the network.
        QTimer::singleShot(0, this, [this] { syncRoad_->syncNow(true); });
    }
    proposal_->verifyProposal();
    if (isolated_ && env_.value("TREVANOR_SAMPLE") == "cavenew") {
        wizard_->newVizuWizardPlan(false);
    }
    if (!env_.value("TREVANOR_NO_SYNC")) {
        promoCards_->loadPromo();
    }
    syncRoad_->watchSyncedData();
}

Store::~Store() {
    // The guided planner file was written with every change before its writes were gathered.
    guided_->flush();
    settingsWrites_.flush();
    saveTimer_.stop();
    netStop_.request_stop();
    netPool_.waitForDone();
    delete siteMaps_;
    for (auto* run : findChildren<OffMainRun*>()) {
        run->cancel();
    }
    plans_->techRun_.cancel();
    recPlanner_->recRun_.cancel();
    vizu_->vizuRun_.cancel();
    proposal_->proposalRun_.cancel();
    // Every worker polls its token; waiting here keeps them from reporting to a dead state.
    calcPool_.waitForDone();
}

void Store::announce(std::initializer_list<Field> fields) {
    bool result = false, busy = false, rec = false, vizu = false, message = false;
    for (const Field field : fields) {
        switch (field) {
        case Field::result:
        case Field::bailout:
        case Field::showBailout:
            result = true;
            break;
        case Field::techBusy:
        case Field::recBusy:
            busy = true;
            break;
        case Field::recResults:
        case Field::recNdls:
        case Field::recGasMax:
        case Field::ndlTable:
        case Field::recMinIntervals:
        case Field::ndlNextTable:
        case Field::recError:
            rec = true;
            break;
        case Field::vizuResult:
        case Field::vizuBusy:
        case Field::vizuChecking:
        case Field::vizuProgress:
        case Field::vizuError:
            vizu = true;
            break;
        case Field::message:
        case Field::showMessage:
        case Field::showUndoMessage:
            message = true;
            break;
        default:
            break;
        }
    }
    for (const Field field : fields) {
        emit changed(field);
    }
    if (result) {
        emit resultChanged();
    }
    if (busy) {
        emit busyChanged();
    }
    if (rec) {
        emit recResultsChanged();
    }
    if (vizu) {
        emit vizuChanged();
    }
    if (message) {
        emit messageChanged();
    }
}

/// Messages waiting at most; beyond it the oldest go, as a burst is not read one by one.
constexpr std::size_t maxNotices = 16;

void Store::setShowMessage(bool shown) {
    showMessage_ = shown;
    if (!shown) {
        notices_.clear();
    }
    publish(Field::showMessage);
}

void Store::dismissNotice(std::size_t index) {
    bool kept = false;
    if (index < notices_.size()) {
        kept = notices_[index].undo;
        notices_.erase(notices_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    setShowMessage(!notices_.empty());
    if (kept) {
        plans().dropPlanBeforeChange();
    }
}

bool Store::showUndoMessage() const {
    return std::any_of(notices_.begin(), notices_.end(),
                       [](const Notice& notice) { return notice.undo; });
}

void Store::withdrawUndoOffer() {
    if (std::erase_if(notices_, [](const Notice& notice) { return notice.undo; }) == 0) {
        return;
    }
    showMessage_ = !notices_.empty();
    announce({Field::showUndoMessage, Field::showMessage});
}

void Store::settleUndo(bool undo) {
    if (!showUndoMessage()) {
        return;
    }
    withdrawUndoOffer();
    if (undo) {
        plans().undoPlanChange();
    } else {
        plans().dropPlanBeforeChange();
    }
}

std::vector<std::string> Store::notices() const {
    std::vector<std::string> texts;
    texts.reserve(notices_.size());
    for (const auto& notice : notices_) {
        texts.push_back(notice.said.shown());
    }
    return texts;
}

namespace {

/// Queues `said` as the newest notice. Said again while it is still the newest waiting, or
/// within `join` of the last time behind others, it counts one time more; said later behind
/// another notice, it is an event of its own (two imports with the same report, apart, are two
/// imports). A full queue drops its oldest.
void queue(std::deque<Notice>& notices, Said said, bool undo, std::chrono::milliseconds join) {
    const auto now = std::chrono::steady_clock::now();
    int times = 1;
    // A plain notice never takes over the one carrying the Undo.
    const auto joins = [&](const Notice& notice) {
        return notice.said == said && (undo || !notice.undo);
    };
    // Nothing else came between: a row of the same notice, however slow the steps, is one.
    const auto same = !notices.empty() && joins(notices.back())
                          ? std::prev(notices.end())
                          : std::find_if(notices.begin(), notices.end(), [&](const Notice& notice) {
                                return joins(notice) && now - notice.saidAt < join;
                            });
    if (same != notices.end()) {
        times = same->times + 1;
        notices.erase(same);
    } else if (notices.size() == maxNotices) {
        notices.pop_front();
    }
    notices.push_back({std::move(said), times, now, undo, std::nullopt});
}

} // namespace

void Store::say(Said said) {
    message_ = said;
    queue(notices_, std::move(said), false, timing_.noticeJoin);
    showMessage_ = true;
    announce({Field::message, Field::showMessage});
}

void Store::sayOfPlan(Said said) {
    message_ = said;
    queue(notices_, std::move(said), false, timing_.noticeJoin);
    notices_.back().planId = tech_.id;
    showMessage_ = true;
    announce({Field::message, Field::showMessage});
}

void Store::dropNoticesOfOtherPlans() {
    if (std::erase_if(notices_, [this](const Notice& notice) {
            return notice.planId && *notice.planId != tech_.id;
        }) == 0) {
        return;
    }
    showMessage_ = !notices_.empty();
    announce({Field::showUndoMessage, Field::showMessage});
}

void Store::sayWithUndo(Said said) {
    // One offer at a time: Undo takes back the latest change only.
    for (auto& notice : notices_) {
        notice.undo = false;
    }
    // A change that changed nothing has nothing to take back.
    const bool offered = plans_->undoChangesAnything();
    plans_->undoOffered_ = offered;
    if (offered) {
        plans_->planAfterChange_ = tech_;
        if (plans_->recRateBeforeChange_) {
            plans_->recRateAfterChange_ = recPlanner().rec().sac;
        }
    }
    message_ = said;
    queue(notices_, std::move(said), offered, timing_.noticeJoin);
    showMessage_ = true;
    announce({Field::message, Field::showUndoMessage, Field::showMessage});
}

void Store::dropUndoButtons() {
    bool dropped = false;
    for (auto& notice : notices_) {
        dropped = dropped || notice.undo;
        notice.undo = false;
    }
    if (dropped) {
        announce({Field::showUndoMessage, Field::showMessage});
    }
}

void Store::saySettingsWriteFailed(const std::exception_ptr& error) {
    // Every keystroke writes: a failing folder is said once, not once per digit.
    auto said = Said::text(2, described(error));
    if (!(showMessage_ && message_ == said)) {
        say(std::move(said));
    }
}

void Store::inBackground(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
    QPointer<Store> self(this);
    // The quit stops the work: a call without a token of its own ends with it, so the window
    // closes without waiting for a server that does not answer.
    netPool_.start([self, work = std::move(work), done = std::move(done),
                    stop = netStop_.get_token()]() mutable {
        std::exception_ptr error;
        try {
            const ostrakel::CancellationToken::Scope scope{ostrakel::CancellationToken(stop)};
            work();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, error, done = std::move(done)] {
                if (self) {
                    done(error);
                }
            },
            Qt::QueuedConnection);
    });
}

ostrakel::RecordSnapshot Store::snapshot() const {
    return ostrakel::RecordSnapshot(saved_, log_, sites_, centers_, profile_, equipment_,
                                    certifications_, insurance_, diveProfiles_, vizuProfiles_);
}

} // namespace trevanor
