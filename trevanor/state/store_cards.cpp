// The community cave cards in the application state: the server client, private profiles of a
// card's place and opening a plan calculated from a card.
#include "trevanor/state/store_cards.hpp"

#include "trevanor/state/store.hpp"

#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/text_case.hpp"

namespace trevanor {

StoreCards::StoreCards(Store& store) : store_(store) {}

ostrakel::SyncClient& StoreCards::cardClient() {
    if (store_.sync_->account().server.empty() && !store_.isolated_) {
        store_.sync_->setServer(ostrakel::BuildInfo::defaultServer());
        store_.sync().publishSyncAccount();
    }
    return *store_.sync_;
}

bool StoreCards::cardContributions() const {
    return !store_.isolated_ && store_.sync().syncAccount().isSignedIn();
}

bool StoreCards::hasPrivateProfile(const ostrakel::VizuCard& card,
                                   const std::optional<ostrakel::DiveSite>& site) const {
    std::vector<std::string> keys;
    if (site) {
        keys.push_back(site->id.lowercaseText());
    }
    if (auto key = ostrakel::VizuCards::siteId(card)) {
        keys.push_back(ostrakel::lowerCased(*key));
    }
    if (card.site.siteId) {
        keys.push_back(ostrakel::lowerCased(*card.site.siteId));
    }
    for (const auto& key : keys) {
        for (const auto& profile : store_.vizuProfiles_) {
            if (profile.siteId && ostrakel::lowerCased(*profile.siteId) == key) {
                return true;
            }
        }
    }
    return false;
}

void StoreCards::calculateCard(const ostrakel::VizuCard& card,
                               const std::optional<std::string>& targetId, bool withStages,
                               QObject* receiver, CardCalculated done) {
    QPointer<QObject> target(receiver);
    // A run of its own: a card calculation must not cancel the planner's recalculation.
    // The card's plan is a new plan of its own, from the diver's defaults and kit in the
    // circuit of the open plan: nothing of the open plan's provenance (a photo draft, an atlas
    // route) comes with it.
    ostrakel::PlanInput base = ostrakel::VizuKits::forNewPlan(
        ostrakel::VizuEdit::empty(store_.plans().freshPlan(store_.tech_.isCCR(), false)));
    store_.runDetached(
        store_.timing_.cardTimeout,
        [base = std::move(base), card, targetId, withStages](const ostrakel::CancellationToken&) {
            return ostrakel::VizuCards::calculate(base, card, targetId, withStages, true,
                                                  vizuEngineHooks());
        },
        [target, done](std::optional<ostrakel::VizuCards::Calculation> calculation) {
            if (target) {
                done(std::move(calculation));
            }
        },
        [target, done] {
            if (target) {
                done(std::nullopt);
            }
        });
}

bool StoreCards::openCardPlan(ostrakel::PlanInput plan, const ostrakel::DiveSite& site) {
    store_.setTech(std::move(plan));
    store_.caves().setVizuProfileSelectedId(std::nullopt);
    store_.places().pickVizuSite(site);
    return true;
}

} // namespace trevanor
