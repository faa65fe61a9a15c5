// The partner cards: fetched from the account server in the current language, and what the home
// page tells of them.
#include "trevanor/state/store_promos.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/promo_client.hpp"
#include "ostrakel/sync/sync_client.hpp"

#include <memory>

namespace trevanor {

namespace {

using Field = Store::Field;

// Cards count as fresh while their age is below this: at five hours a load is skipped, at exactly
// six it runs.
constexpr auto promoFreshFor = std::chrono::hours(6);

} // namespace

StorePromos::StorePromos(Store& store) : store_(store) {}

// Replaces the whole list; an empty one clears the cards. The list is stored before both
// announcements, so listeners read the new cards.
void StorePromos::setPromos(std::vector<ostrakel::PromoCard> cards) {
    promos_ = std::move(cards);
    store_.publish(Field::promos);
    emit store_.promosChanged();
}

// An account without a server of its own uses the built-in default, so cards and events go to the
// same place.
std::string StorePromos::promoServer() const {
    const auto server = store_.sync_->account().server;
    return server.empty() ? std::string(ostrakel::BuildInfo::defaultServer()) : server;
}

void StorePromos::loadPromo() {
    if (store_.isolated_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Only the latest language and its time are kept. Switching from one language to another and
    // back within an hour therefore fetches three times. The steady clock keeps changes to the
    // system time out of the age.
    if (promoLoadedOnce_ && store_.kits().language() == promoKey_ &&
        now - promoLoadedAt_ < promoFreshFor) {
        return;
    }
    // Recorded before the job starts: a repeated call during the fetch then returns early, and the
    // completion can tell whether its language is still the wanted one.
    promoKey_ = store_.kits().language();
    promoLoadedAt_ = now;
    promoLoadedOnce_ = true;
    auto cards = std::make_shared<std::vector<ostrakel::PromoCard>>();
    auto http = store_.http_;
    const auto server = promoServer();
    const auto language = store_.kits().language();
    store_.inBackground(
        [cards, http, server, language] {
            *cards = ostrakel::PromoClient::fetch(*http, server, language, 2);
        },
        [this, cards, language](const std::exception_ptr&) {
            // A load for another language has started since; its cards win.
            if (promoKey_ == language) {
                setPromos(std::move(*cards));
            }
        });
}

void StorePromos::promoEvent(const std::string& id, const std::string& kind) {
    if (store_.isolated_) {
        return;
    }
    auto http = store_.http_;
    // Worked out here rather than in the job, because it reads the account held by the state.
    const auto server = promoServer();
    store_.inBackground([http, server, id,
                         kind] { ostrakel::PromoClient::event(*http, server, id, kind, "linux"); },
                        [](const std::exception_ptr&) {});
}

} // namespace trevanor
