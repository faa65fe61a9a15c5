// Kits, the cave team, gas prices, the interface language, units and the certification
// switches.
#include "trevanor/state/store_kits.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/texts/interface_language.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_promos.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/state/store_vizu.hpp"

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
using Field = Store::Field;
}

// Applies and stores the diver's lasting choices and passes each change on to the planners. A
// setter typically changes the value in memory, publishes its field and then writes, so listeners
// already read the new value and a failed write loses nothing for the session. Kits live in the
// store and reach the disk through its persist(); plan defaults, team and prices have files of
// their own, and the small switches go into the settings. Changes that affect calculated plans
// finish by recalculating them or telling the planners to follow.
StoreKits::StoreKits(Store& store) : store_(store) {}

StoreKits::~StoreKits() = default;

namespace {

constexpr int kitDoesNotFitText = 8;
constexpr int kitAppliedText = 9;
constexpr int kitDeletedText = 760;
constexpr int invalidKitText = 422;
// Also the key of the delayed write in savePlanDefaults.
constexpr const char* planDefaultsFile = "plandefaults.json";
constexpr int kitSavedText = 423;
constexpr const char* teamFile = "team.json";

} // namespace

// Shared by saving, editing and deleting a kit. It changes memory only, so the caller has to call
// persist() afterwards.
void StoreKits::setEquipment(std::vector<ostrakel::EquipmentKit> kits) {
    store_.equipment_ = std::move(kits);
    store_.publish(Field::equipment);
    store_.recPlanner().followPlanDefaults();
}

void StoreKits::saveEquipment() {
    if (ostrakel::validationError(store_.tech_)) {
        store_.say(invalidKitText);
        return;
    }
    // Works on a copy and hands over the whole list, so the change is published once. With kits A
    // and B stored, the list becomes new, A, B.
    auto kits = store_.equipment_;
    kits.insert(kits.begin(), ostrakel::EquipmentKit::captured(store_.tech_));
    setEquipment(std::move(kits));
    // The saved message depends on the write; when it fails, the kit still stays in the list in
    // memory.
    if (store_.persist()) {
        store_.say(kitSavedText);
    }
}

void StoreKits::applyEquipment(const ostrakel::EquipmentKit& kit) {
    // An empty result means the kit cannot serve this plan's levels; nothing has been changed by
    // then.
    auto plan = ostrakel::EquipmentKits::appliedKeepingLevels(kit, store_.tech_);
    if (!plan) {
        store_.say(kitDoesNotFitText);
        return;
    }
    // A rebreather kit brings its unit; any other kit leaves the plan's record as it was.
    plan->rebreather =
        kit.mode == ostrakel::BreathingMode::ccr ? kit.rebreather : store_.tech_.rebreather;
    // A choice the plan already carries is kept; only a plan without one is marked as using the
    // diver's own equipment.
    if (!plan->equipmentChoice) {
        plan->equipmentChoice = std::string(ostrakel::PlanInput::equipmentOwn);
    }
    // The id has to be read before the plan is moved into setTech.
    kitApplied_.insert(plan->id);
    store_.setTech(std::move(*plan));
    store_.say(kitAppliedText);
}

void StoreKits::setPlanDefaults(ostrakel::PlanDefaults defaults) {
    planDefaults_ = std::move(defaults);
    store_.publish(Field::planDefaults);
    store_.recPlanner().followPlanDefaults();
}

// The single path for defaults changed on this device: memory at once, the file later, then the
// account.
void StoreKits::savePlanDefaults(const ostrakel::PlanDefaults& defaults) {
    if (!defaults.isValid()) {
        return;
    }
    setPlanDefaults(defaults);
    // A rate typed digit by digit writes the file once, the defaults in memory as they are then.
    store_.settingsWrites_.later(planDefaultsFile, [this] {
        try {
            store_.storage_->save(planDefaults_, planDefaultsFile);
        } catch (const ostrakel::Error&) {
            // Kept in memory; the next change writes the defaults again.
            store_.saySettingsWriteFailed(std::current_exception());
        }
    });
    store_.account_->pushDefaults();
}

// Unlike savePlanDefaults, it writes at once and does not push to the account, which would only
// send the adopted values back.
void StoreKits::storeDefaultsAndProfile(const ostrakel::PlanDefaults& defaults) {
    setPlanDefaults(defaults);
    try {
        store_.storage_->save(planDefaults_, planDefaultsFile);
    } catch (const ostrakel::Error&) {
        // Kept in memory; the next change writes the defaults again.
    }
}

// The id decides between replacing and adding. A replaced kit keeps its place in the list, a new
// one goes to the end.
void StoreKits::upsertKit(const ostrakel::EquipmentKit& kit, bool main) {
    auto kits = store_.equipment_;
    const auto same = std::find_if(kits.begin(), kits.end(),
                                   [&kit](const auto& other) { return other.id == kit.id; });
    if (same != kits.end()) {
        *same = kit;
    } else {
        kits.push_back(kit);
    }
    // The kit is in the list before the defaults may name it as main, so the planners that follow
    // the defaults can find it.
    setEquipment(std::move(kits));
    store_.persist();
    auto defaults = planDefaults_;
    if (main) {
        defaults.mainKitId = kit.id;
    } else if (defaults.mainKitId == kit.id) {
        // Only this kit's own mark is cleared. Saving kit B with `main` off leaves kit A as the
        // main kit.
        defaults.mainKitId.reset();
    }
    // Editing a kit without touching its main mark causes no defaults write and no push to the
    // account.
    if (!(defaults == planDefaults_)) {
        savePlanDefaults(defaults);
    }
}

void StoreKits::deleteKit(const ostrakel::EquipmentKit& kit) {
    auto kits = store_.equipment_;
    std::erase_if(kits, [&kit](const auto& other) { return other.id == kit.id; });
    setEquipment(std::move(kits));
    // A main mark left behind would name a kit that no longer exists.
    if (planDefaults_.mainKitId == kit.id) {
        auto defaults = planDefaults_;
        defaults.mainKitId.reset();
        savePlanDefaults(defaults);
    }
    if (store_.persist()) {
        store_.say(kitDeletedText);
    }
}

// A missing file gives an empty team, which is kept as well, so the file is not looked for again
// on each call. The reference shows the new members after setTeam.
const std::vector<ostrakel::TeamMember>& StoreKits::team() {
    if (!teamStore_) {
        // A refused member is held aside by the file store and written back with the team.
        teamStore_ = store_.storage_
                         ->load<std::vector<ostrakel::TeamMember>>(
                             teamFile, std::nullopt,
                             [](const ostrakel::TeamMember& member) { return member.isValid(); })
                         .value_or(std::vector<ostrakel::TeamMember>{});
    }
    return *teamStore_;
}

void StoreKits::setTeam(std::vector<ostrakel::TeamMember> members) {
    // Fills the same cache team() reads, so it works whether or not the file has been read yet.
    teamStore_ = std::move(members);
    store_.publish(Field::team);
    try {
        store_.storage_->save(*teamStore_, teamFile);
    } catch (const ostrakel::Error&) {
        // Kept in memory; the next change writes the team again.
    }
    // The team matters only to a plan with cave data; other plans are not recalculated.
    if (store_.tech_.vizu) {
        store_.vizu().recomputeVizu();
    }
}

const ostrakel::GasPrices& StoreKits::gasPrices() {
    if (!gasPricesStore_) {
        gasPricesStore_ = ostrakel::GasPricesFile::load(store_.dir_);
    }
    return *gasPricesStore_;
}

void StoreKits::setGasPrices(ostrakel::GasPrices prices) {
    if (!prices.isValid()) {
        return;
    }
    gasPricesStore_ = std::move(prices);
    store_.publish(Field::gasPrices);
    // The write is delayed and reads the prices when it runs, so several quick changes end with
    // the latest ones in the file.
    store_.settingsWrites_.later("gasprices.json", [this] {
        try {
            ostrakel::GasPricesFile::save(store_.dir_, *gasPricesStore_);
        } catch (const ostrakel::Error&) {
            // Kept in memory; the next change writes the prices again.
            store_.saySettingsWriteFailed(std::current_exception());
        }
    });
}

void StoreKits::changeLanguage(const std::string& code) {
    // An unknown code is refused before anything is stored, so the settings keep a usable
    // language.
    if (code == language_ || !ostrakel::I18n::isLanguage(code)) {
        return;
    }
    store_.defaults_.setText("appLanguage", code);
    // The new catalogue must be active before listeners and the recalculations below produce
    // texts.
    useInterfaceLanguage(code);
    language_ = code;
    store_.publish(Field::language);
    emit store_.languageChanged();
    store_.plans().recompute();
    store_.recPlanner().recomputeRec();
    // Cards of the former language would be in the wrong words.
    if (!store_.promoCards().promos().empty() || store_.promoCards().promoLoadedOnce_) {
        store_.promoCards().loadPromo();
    }
}

void StoreKits::setUnits(ostrakel::UnitSystem units) {
    if (units == units_) {
        return;
    }
    // Taken before the switch, because plans built afterwards would already be in the new units
    // and leave nothing to compare with.
    const auto guidedBefore = store_.guided().builtPlans();
    const ostrakel::UnitSystem before = units_;
    // The process-wide system changes before any listener runs, so whatever formats a figure in
    // response uses the new units.
    ostrakel::Units::set(units);
    units_ = units;
    store_.guided().unitsChanged(guidedBefore);
    store_.defaults_.setText("units", std::string(ostrakel::toString(units)));
    store_.publish(Field::units);
    emit store_.unitsChanged();
    // The plan is moved from the old system to the new one first, so that the recalculation works
    // on the adjusted figures.
    store_.plans().followUnits(before, units);
    store_.plans().recompute();
    store_.recPlanner().followUnits();
    store_.account_->pushDefaults();
}

// Three states: on, off, and empty for no choice made. Empty removes the stored key instead of
// writing false, so the next start can tell it from a deliberate off.
void StoreKits::setCertCheckUser(std::optional<bool> on) {
    certCheckUser_ = on;
    store_.publish(Field::certCheckUser);
    if (on) {
        store_.defaults_.setBool("certCheckUser", *on);
    } else {
        store_.defaults_.remove("certCheckUser");
    }
    store_.proposal().certLimitsChanged();
}

void StoreKits::setTesterAccount(bool tester) {
    testerAccount_ = tester;
    store_.publish(Field::testerAccount);
    store_.defaults_.setBool("certTesterAccount", tester);
    // The limits are worked out again because the tester mark counts in them.
    store_.proposal().certLimitsChanged();
}

void StoreKits::setEqDontAsk(bool dontAsk) {
    eqDontAsk_ = dontAsk;
    store_.publish(Field::eqDontAsk);
    store_.defaults_.setBool("eqDontAsk", dontAsk);
}

} // namespace trevanor
