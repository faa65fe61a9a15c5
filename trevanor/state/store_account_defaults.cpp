// The state's side of the plan defaults that follow the account: taking them over, asking,
// offering the device's, and writing the device's into the profile for the next sync.
#include "trevanor/state/store.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/settings.hpp"

#include <algorithm>
#include <cctype>

namespace trevanor {

std::string Store::accountDefaultsWho() const {
    auto email = sync_->account().email.value_or("");
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return email;
}

void Store::markAccountDefaultsMet(const std::string& who) {
    if (!who.empty()) {
        defaults_.setText(ostrakel::AccountDefaultsPull::metKey, who);
    }
}

void Store::takeAccountDefaults(const ostrakel::AccountDefaults::Adopted& values) {
    accountDefaultsAdopting_ = true;
    // Limits, travel rates, last stop and the main kit belong to this device's gear.
    auto next = values.defaults;
    next.mainKitId = planDefaults_.mainKitId;
    next.bottomPpO2 = planDefaults_.bottomPpO2;
    next.decoPpO2 = planDefaults_.decoPpO2;
    next.endLimit = planDefaults_.endLimit;
    next.descentRate = planDefaults_.descentRate;
    next.ascentRate = planDefaults_.ascentRate;
    next.lastStopDepth = planDefaults_.lastStopDepth;
    if (next.isValid()) {
        storeDefaultsAndProfile(next);
    }
    if (values.units && *values.units != units_) {
        setUnits(*values.units);
    }
    accountDefaultsAdopting_ = false;
}

void Store::accountDefaultsPulled() {
    const auto who = accountDefaultsWho();
    const auto decision = ostrakel::AccountDefaultsPull::decide(
        ostrakel::AccountDefaults::isOn(defaults_), profile_.planDefaults, planDefaults_, units_,
        who, defaults_.textValue(ostrakel::AccountDefaultsPull::metKey));
    using Pull = ostrakel::AccountDefaultsPull;
    if (const auto* adopt = std::get_if<Pull::Adopt>(&decision.decision)) {
        markAccountDefaultsMet(who);
        takeAccountDefaults(adopt->values);
    } else if (const auto* ask = std::get_if<Pull::Ask>(&decision.decision)) {
        accountDefaultsChoice_ = ask->choice;
        publish(Field::accountDefaultsChoice);
    } else if (const auto* offer = std::get_if<Pull::OfferTransfer>(&decision.decision)) {
        accountDefaultsTransfer_ = offer->offer;
        publish(Field::accountDefaultsTransfer);
    } else {
        markAccountDefaultsMet(who);
    }
}

void Store::pushAccountDefaults() {
    const auto account = sync_->account();
    const auto who = accountDefaultsWho();
    if (!ostrakel::AccountDefaults::isOn(defaults_) || !account.refreshToken ||
        account.server.empty() || accountDefaultsAdopting_ || accountDefaultsChoice_ ||
        who.empty() || defaults_.textValue(ostrakel::AccountDefaultsPull::metKey) != who) {
        return;
    }
    auto next = ostrakel::AccountDefaults::merged(profile_.planDefaults, planDefaults_, units_);
    if (profile_.planDefaults == next) {
        return;
    }
    profile_.planDefaults = std::move(next);
    profile_.updatedAt = ostrakel::Date::now();
    publish(Field::profile);
    persist();
}

void Store::answerAccountDefaults(bool keepMine) {
    if (!accountDefaultsChoice_) {
        return;
    }
    accountDefaultsChoice_.reset();
    publish(Field::accountDefaultsChoice);
    markAccountDefaultsMet(accountDefaultsWho());
    if (keepMine) {
        pushAccountDefaults();
    } else {
        takeAccountDefaults(ostrakel::AccountDefaults::adopt(profile_.planDefaults, planDefaults_));
    }
}

void Store::answerAccountDefaultsTransfer(bool send) {
    if (!accountDefaultsTransfer_) {
        return;
    }
    accountDefaultsTransfer_.reset();
    publish(Field::accountDefaultsTransfer);
    markAccountDefaultsMet(accountDefaultsWho());
    if (send) {
        pushAccountDefaults();
    }
}

} // namespace trevanor
