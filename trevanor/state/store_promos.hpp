// The partner cards in the state: fetched from the account server in the current language,
// and what the home page tells of them.
#pragma once

#include "ostrakel/sync/promo_card.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its cards are announced as the state's
/// `Field::promos` and `promosChanged`.
class StorePromos {
public:
    explicit StorePromos(Store& store);

    const std::vector<ostrakel::PromoCard>& promos() const { return promos_; }
    void setPromos(std::vector<ostrakel::PromoCard> cards);
    /// Fetches at most two cards in the current language, at most once in six hours per
    /// language; nothing in the isolated build.
    void loadPromo();
    /// Reports that a card was shown ("view") or followed ("click"); the outcome is ignored.
    void promoEvent(const std::string& id, const std::string& kind);

private:
    friend class StoreCert;
    friend class StoreSync;
    friend class StoreKits;

    std::string promoServer() const;

    Store& store_;
    std::vector<ostrakel::PromoCard> promos_;
    std::string promoKey_;
    std::chrono::steady_clock::time_point promoLoadedAt_{};
    bool promoLoadedOnce_ = false;
};

} // namespace trevanor
