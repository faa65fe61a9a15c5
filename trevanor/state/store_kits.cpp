// Kits, the cave team, gas prices, the interface language, units and the certification
// switches.
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/gas/gas_prices_file.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

namespace trevanor {

namespace {

constexpr int invalidKitText = 422;
constexpr int kitSavedText = 423;
constexpr const char* teamFile = "team.json";

} // namespace

void Store::setEquipment(std::vector<ostrakel::EquipmentKit> kits) {
    equipment_ = std::move(kits);
    publish(Field::equipment);
}

void Store::saveEquipment() {
    if (ostrakel::validationError(tech_)) {
        say(ostrakel::I18n::text(invalidKitText));
        return;
    }
    auto kits = equipment_;
    kits.insert(kits.begin(), ostrakel::EquipmentKit::captured(tech_));
    setEquipment(std::move(kits));
    if (persist()) {
        say(ostrakel::I18n::text(kitSavedText));
    }
}

const std::vector<ostrakel::TeamMember>& Store::team() {
    if (!teamStore_) {
        // A refused member is held aside by the file store and written back with the team.
        teamStore_ = storage_
                         ->load<std::vector<ostrakel::TeamMember>>(
                             teamFile, std::nullopt,
                             [](const ostrakel::TeamMember& member) { return member.isValid(); })
                         .value_or(std::vector<ostrakel::TeamMember>{});
    }
    return *teamStore_;
}

void Store::setTeam(std::vector<ostrakel::TeamMember> members) {
    teamStore_ = std::move(members);
    publish(Field::team);
    try {
        storage_->save(*teamStore_, teamFile);
    } catch (const ostrakel::Error&) {
        // Kept in memory; the next change writes the team again.
    }
    if (tech_.vizu) {
        recomputeVizu();
    }
}

const ostrakel::GasPrices& Store::gasPrices() {
    if (!gasPricesStore_) {
        gasPricesStore_ = ostrakel::GasPricesFile::load(dir_);
    }
    return *gasPricesStore_;
}

void Store::setGasPrices(ostrakel::GasPrices prices) {
    if (!prices.isValid()) {
        return;
    }
    gasPricesStore_ = std::move(prices);
    publish(Field::gasPrices);
    try {
        ostrakel::GasPricesFile::save(dir_, *gasPricesStore_);
    } catch (const ostrakel::Error&) {
        // Kept in memory; the next change writes the prices again.
    }
}

void Store::changeLanguage(const std::string& code) {
    if (code == language_ || !ostrakel::I18n::isLanguage(code)) {
        return;
    }
    defaults_.setText("appLanguage", code);
    ostrakel::I18n::setLanguage(code);
    language_ = code;
    publish(Field::language);
    emit languageChanged();
    recompute();
    recomputeRec();
}

void Store::setUnits(ostrakel::UnitSystem units) {
    if (units == units_) {
        return;
    }
    ostrakel::Units::set(units);
    units_ = units;
    defaults_.setText("units", std::string(ostrakel::toString(units)));
    publish(Field::units);
    emit unitsChanged();
    recompute();
    recomputeRec();
}

void Store::setCertCheckUser(std::optional<bool> on) {
    certCheckUser_ = on;
    publish(Field::certCheckUser);
    if (on) {
        defaults_.setBool("certCheckUser", *on);
    } else {
        defaults_.remove("certCheckUser");
    }
    certLimitsChanged();
}

void Store::setTesterAccount(bool tester) {
    testerAccount_ = tester;
    publish(Field::testerAccount);
    defaults_.setBool("certTesterAccount", tester);
    certLimitsChanged();
}

void Store::setEqDontAsk(bool dontAsk) {
    eqDontAsk_ = dontAsk;
    publish(Field::eqDontAsk);
    defaults_.setBool("eqDontAsk", dontAsk);
}

} // namespace trevanor
