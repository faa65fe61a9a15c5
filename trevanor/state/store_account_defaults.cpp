// The state's side of the plan defaults that follow the account: taking them over, asking,
// offering the device's, and writing the device's into the profile for the next sync.
#include "trevanor/state/store_account.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/settings.hpp"

#include <algorithm>
#include <cctype>

namespace trevanor {

// Settles whether the device's or the account's plan defaults apply, and records which account
// this has been settled for. After a sync, defaultsPulled takes the account's values over, raises
// one of two pending questions or only records the account; the two answer methods close those
// questions. The record, a lower-cased e-mail stored under metKey, gates pushDefaults: nothing is
// written into the profile until it matches the signed-in account. Each answer therefore records
// the account before it pushes.
std::string StoreAccount::defaultsWho() const {
    auto email = store_.sync_->account().email.value_or("");
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return email;
}

void StoreAccount::markDefaultsMet(const std::string& who) {
    // With no e-mail known the record stays as it is, so the account settled last is not
    // overwritten by an empty name.
    if (!who.empty()) {
        store_.defaults_.setText(ostrakel::AccountDefaultsPull::metKey, who);
    }
}

void StoreAccount::takeDefaults(const ostrakel::AccountDefaults::Adopted& values) {
    // Must be raised before the writes below: pushDefaults returns early while it is set, so
    // half-taken values cannot go back into the profile.
    defaultsAdopting_ = true;
    // Limits, travel rates, last stop and the main kit belong to this device's gear.
    auto next = values.defaults;
    next.mainKitId = store_.kits().planDefaults().mainKitId;
    next.bottomPpO2 = store_.kits().planDefaults().bottomPpO2;
    next.decoPpO2 = store_.kits().planDefaults().decoPpO2;
    next.endLimit = store_.kits().planDefaults().endLimit;
    next.descentRate = store_.kits().planDefaults().descentRate;
    next.ascentRate = store_.kits().planDefaults().ascentRate;
    next.lastStopDepth = store_.kits().planDefaults().lastStopDepth;
    // The account's values are checked together with this device's limits, a mix that may not fit.
    // If it is invalid the device keeps its defaults, yet the units below are still taken over.
    if (next.isValid()) {
        store_.kits().storeDefaultsAndProfile(next);
    }
    if (values.units && *values.units != store_.kits().units()) {
        store_.kits().setUnits(*values.units);
    }
    defaultsAdopting_ = false;
}

void StoreAccount::defaultsPulled() {
    const auto who = defaultsWho();
    const auto decision = ostrakel::AccountDefaultsPull::decide(
        ostrakel::AccountDefaults::isOn(store_.defaults_), store_.profile_.planDefaults,
        store_.kits().planDefaults(), store_.kits().units(), who,
        store_.defaults_.textValue(ostrakel::AccountDefaultsPull::metKey));
    using Pull = ostrakel::AccountDefaultsPull;
    if (const auto* adopt = std::get_if<Pull::Adopt>(&decision.decision)) {
        markDefaultsMet(who);
        takeDefaults(adopt->values);
    } else if (const auto* ask = std::get_if<Pull::Ask>(&decision.decision)) {
        // The account is not recorded as settled here. Until answerDefaults does that, the open
        // question itself also holds pushDefaults back.
        defaultsChoice_ = ask->choice;
        store_.publish(Store::Field::accountDefaultsChoice);
    } else if (const auto* offer = std::get_if<Pull::OfferTransfer>(&decision.decision)) {
        defaultsTransfer_ = offer->offer;
        store_.publish(Store::Field::accountDefaultsTransfer);
    } else {
        markDefaultsMet(who);
    }
}

void StoreAccount::pushDefaults() {
    const auto account = store_.sync_->account();
    const auto who = defaultsWho();
    if (!ostrakel::AccountDefaults::isOn(store_.defaults_) || !account.refreshToken ||
        account.server.empty() || defaultsAdopting_ || defaultsChoice_ || who.empty() ||
        store_.defaults_.textValue(ostrakel::AccountDefaultsPull::metKey) != who) {
        return;
    }
    auto next = ostrakel::AccountDefaults::merged(
        store_.profile_.planDefaults, store_.kits().planDefaults(), store_.kits().units());
    // Equal values end here, so updatedAt moves and the state is saved only when the defaults
    // really differ.
    if (store_.profile_.planDefaults == next) {
        return;
    }
    store_.profile_.planDefaults = std::move(next);
    store_.profile_.updatedAt = ostrakel::Date::now();
    store_.publish(Store::Field::profile);
    store_.persist();
}

void StoreAccount::answerDefaults(bool keepMine) {
    if (!defaultsChoice_) {
        return;
    }
    // Closed first, because pushDefaults does nothing while a question is pending.
    defaultsChoice_.reset();
    store_.publish(Store::Field::accountDefaultsChoice);
    markDefaultsMet(defaultsWho());
    if (keepMine) {
        pushDefaults();
    } else {
        // The values are worked out again from the profile as it is now, not from the question
        // just closed.
        takeDefaults(ostrakel::AccountDefaults::adopt(store_.profile_.planDefaults,
                                                      store_.kits().planDefaults()));
    }
}

void StoreAccount::answerDefaultsTransfer(bool send) {
    if (!defaultsTransfer_) {
        return;
    }
    defaultsTransfer_.reset();
    store_.publish(Store::Field::accountDefaultsTransfer);
    // Recorded even when the offer is declined; when it is accepted, pushDefaults needs the record
    // to match.
    markDefaultsMet(defaultsWho());
    if (send) {
        pushDefaults();
    }
}

} // namespace trevanor
