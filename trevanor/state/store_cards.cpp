// The community cave cards in the application state: the server client, private profiles of a
// card's place and opening a plan calculated from a card.
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"

#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/text_case.hpp"

namespace trevanor {

ostrakel::SyncClient& Store::cardClient() {
    if (sync_->account().server.empty() && !isolated_) {
        sync_->setServer(ostrakel::BuildInfo::defaultServer());
        publishSyncAccount();
    }
    return *sync_;
}

bool Store::cardContributions() const {
    return !isolated_ && syncAccount_.isSignedIn();
}

bool Store::hasPrivateProfile(const ostrakel::VizuCard& card,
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
        for (const auto& profile : vizuProfiles_) {
            if (profile.siteId && ostrakel::lowerCased(*profile.siteId) == key) {
                return true;
            }
        }
    }
    return false;
}

void Store::calculateCard(const ostrakel::VizuCard& card,
                          const std::optional<std::string>& targetId, bool withStages,
                          QObject* receiver, CardCalculated done) {
    QPointer<QObject> target(receiver);
    // A run of its own: a card calculation must not cancel the planner's recalculation.
    runDetached(
        timing_.cardTimeout,
        [base = tech_, card, targetId, withStages](const ostrakel::CancellationToken&) {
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

bool Store::openCardPlan(ostrakel::PlanInput plan, const ostrakel::DiveSite& site) {
    setTech(std::move(plan));
    setVizuProfileSelectedId(std::nullopt);
    pickVizuSite(site);
    return true;
}

} // namespace trevanor
