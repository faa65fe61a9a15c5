// Kits and settings in the state: equipment kits, plan defaults, the cave team, gas prices, what
// the gas tools write into the planners, the interface language, units and the certification
// switches.
#pragma once

#include "trevanor/state/tools_inputs.hpp"

#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/uuid.hpp"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ostrakel {
struct Gas;
}

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its fields are announced as the state's.
class StoreKits {
public:
    explicit StoreKits(Store& store);
    ~StoreKits();
    StoreKits(const StoreKits&) = delete;
    StoreKits& operator=(const StoreKits&) = delete;

    const ostrakel::PlanDefaults& planDefaults() const { return planDefaults_; }
    /// Saves `tech` as the first kit; refused with catalogue text 422 for an invalid plan.
    void saveEquipment();
    /// Puts a kit's equipment into `tech`, keeping the levels' gas choices.
    void applyEquipment(const ostrakel::EquipmentKit& kit);
    /// Inserts or replaces a kit from the kit editor and saves; `main` makes it the main kit.
    void upsertKit(const ostrakel::EquipmentKit& kit, bool main);
    /// Removes a kit (and its main mark) and saves.
    void deleteKit(const ostrakel::EquipmentKit& kit);
    /// Keeps and writes valid plan defaults; invalid ones change nothing.
    void savePlanDefaults(const ostrakel::PlanDefaults& defaults);
    /// Keeps and writes plan defaults adopted from the account; a failed write is ignored.
    void storeDefaultsAndProfile(const ostrakel::PlanDefaults& defaults);
    /// The cave team from "team.json", read on first use.
    const std::vector<ostrakel::TeamMember>& team();
    /// Keeps and writes the team; recalculates the cave plan of `tech`.
    void setTeam(std::vector<ostrakel::TeamMember> members);
    /// The gas prices from "gasprices.json", read on first use.
    const ostrakel::GasPrices& gasPrices();
    /// Keeps and writes valid prices; invalid ones change nothing.
    void setGasPrices(ostrakel::GasPrices prices);
    /// Puts a gas tool's mix into the first cylinder of `tech` as one change, with an undo offer.
    void useToolGas(const ostrakel::Gas& gas);
    /// A measured rate, whole and held within each planner's range, for `tech` and the series.
    void takeToolRate(double rate);
    /// What the diver typed into the gas tools this session.
    ToolsInputs& toolsInputs() { return toolsInputs_; }
    /// The average breathing rate of the logged dives of the last year, L/min; none without one.
    std::optional<double> logRMV() const;
    const std::string& language() const { return language_; }
    /// Switches the interface language to one of the six and recalculates.
    void changeLanguage(const std::string& code);
    ostrakel::UnitSystem units() const { return units_; }
    /// A new system is made process-wide, remembered and recalculated; the same one does
    /// nothing.
    void setUnits(ostrakel::UnitSystem units);

    // Certification switches.
    const std::optional<bool>& certCheckUser() const { return certCheckUser_; }
    void setCertCheckUser(std::optional<bool> on);
    bool testerAccount() const { return testerAccount_; }
    void setTesterAccount(bool tester);
    bool eqDontAsk() const { return eqDontAsk_; }
    void setEqDontAsk(bool dontAsk);

private:
    friend class Store;
    friend class StoreAccount;
    friend class StoreCert;
    friend class StoreDrafts;
    friend class StoreGuided;
    friend class StorePlans;

    void setEquipment(std::vector<ostrakel::EquipmentKit> kits);
    void setPlanDefaults(ostrakel::PlanDefaults defaults);

    Store& store_;
    std::string language_;
    ostrakel::UnitSystem units_ = ostrakel::UnitSystem::metric;
    ostrakel::PlanDefaults planDefaults_;
    std::optional<bool> certCheckUser_;
    bool testerAccount_ = false;
    bool eqDontAsk_ = false;
    /// Plans that took a kit's equipment this session.
    std::set<ostrakel::Uuid> kitApplied_;
    // Read on first use.
    std::optional<std::vector<ostrakel::TeamMember>> teamStore_;
    std::optional<ostrakel::GasPrices> gasPricesStore_;
    ToolsInputs toolsInputs_;
};

} // namespace trevanor
