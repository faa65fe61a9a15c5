// Kits, the cave team, gas prices, the interface language, units and the certification
// switches.
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/texts/interface_language.hpp"

#include "trevanor/state/store_internal.hpp"

#include "ostrakel/deco/equipment_kit_drafts.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/gas/gas_prices_file.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <algorithm>

namespace trevanor {

namespace {

constexpr int kitDoesNotFitText = 8;
constexpr int kitAppliedText = 9;
constexpr int kitDeletedText = 760;
constexpr int invalidKitText = 422;
constexpr const char* planDefaultsFile = "plandefaults.json";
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

void Store::applyEquipment(const ostrakel::EquipmentKit& kit) {
    auto plan = ostrakel::EquipmentKits::appliedKeepingLevels(kit, tech_);
    if (!plan) {
        say(ostrakel::I18n::text(kitDoesNotFitText));
        return;
    }
    // A rebreather kit brings its unit; any other kit leaves the plan's record as it was.
    plan->rebreather = kit.mode == ostrakel::BreathingMode::ccr ? kit.rebreather : tech_.rebreather;
    if (!plan->equipmentChoice) {
        plan->equipmentChoice = std::string(ostrakel::PlanInput::equipmentOwn);
    }
    kitApplied_.insert(plan->id);
    setTech(std::move(*plan));
    say(ostrakel::I18n::text(kitAppliedText));
}

void Store::setPlanDefaults(ostrakel::PlanDefaults defaults) {
    planDefaults_ = std::move(defaults);
    publish(Field::planDefaults);
}

void Store::saySettingsWriteFailed(const std::exception_ptr& error) {
    // Every keystroke writes: a failing folder is said once, not once per digit.
    std::string text = ostrakel::I18n::text(2, describe(error));
    if (!(showMessage_ && message_ == text)) {
        say(std::move(text));
    }
}

void Store::savePlanDefaults(const ostrakel::PlanDefaults& defaults) {
    if (!defaults.isValid()) {
        return;
    }
    setPlanDefaults(defaults);
    // A rate typed digit by digit writes the file once, the defaults in memory as they are then.
    settingsWrites_.later(planDefaultsFile, [this] {
        try {
            storage_->save(planDefaults_, planDefaultsFile);
        } catch (const ostrakel::Error&) {
            // Kept in memory; the next change writes the defaults again.
            saySettingsWriteFailed(std::current_exception());
        }
    });
    account_->pushDefaults();
}

void Store::storeDefaultsAndProfile(const ostrakel::PlanDefaults& defaults) {
    setPlanDefaults(defaults);
    try {
        storage_->save(planDefaults_, planDefaultsFile);
    } catch (const ostrakel::Error&) {
        // Kept in memory; the next change writes the defaults again.
    }
}

void Store::upsertKit(const ostrakel::EquipmentKit& kit, bool main) {
    auto kits = equipment_;
    const auto same = std::find_if(kits.begin(), kits.end(),
                                   [&kit](const auto& other) { return other.id == kit.id; });
    if (same != kits.end()) {
        *same = kit;
    } else {
        kits.push_back(kit);
    }
    setEquipment(std::move(kits));
    persist();
    auto defaults = planDefaults_;
    if (main) {
        defaults.mainKitId = kit.id;
    } else if (defaults.mainKitId == kit.id) {
        defaults.mainKitId.reset();
    }
    if (!(defaults == planDefaults_)) {
        savePlanDefaults(defaults);
    }
}

void Store::deleteKit(const ostrakel::EquipmentKit& kit) {
    auto kits = equipment_;
    std::erase_if(kits, [&kit](const auto& other) { return other.id == kit.id; });
    setEquipment(std::move(kits));
    if (planDefaults_.mainKitId == kit.id) {
        auto defaults = planDefaults_;
        defaults.mainKitId.reset();
        savePlanDefaults(defaults);
    }
    if (persist()) {
        say(ostrakel::I18n::text(kitDeletedText));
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
    settingsWrites_.later("gasprices.json", [this] {
        try {
            ostrakel::GasPricesFile::save(dir_, *gasPricesStore_);
        } catch (const ostrakel::Error&) {
            // Kept in memory; the next change writes the prices again.
            saySettingsWriteFailed(std::current_exception());
        }
    });
}

void Store::changeLanguage(const std::string& code) {
    if (code == language_ || !ostrakel::I18n::isLanguage(code)) {
        return;
    }
    defaults_.setText("appLanguage", code);
    useInterfaceLanguage(code);
    language_ = code;
    publish(Field::language);
    emit languageChanged();
    recompute();
    recomputeRec();
    // Cards of the former language would be in the wrong words.
    if (!promos_.empty() || promoLoadedOnce_) {
        loadPromo();
    }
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
    account_->pushDefaults();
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
