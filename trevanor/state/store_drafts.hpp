// The planner's drafts in the state: cave drafts, each circuit's last plan, the gas-set page's
// draft and model, and handing a gas set over to the planner.
#pragma once

#include "trevanor/state/rec_state.hpp"

#include "ostrakel/deco/gas_set_draft_model.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/uuid.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its fields are announced as the state's.
class StoreDrafts {
public:
    explicit StoreDrafts(Store& store);
    ~StoreDrafts();
    StoreDrafts(const StoreDrafts&) = delete;
    StoreDrafts& operator=(const StoreDrafts&) = delete;

    const std::vector<ostrakel::PlanInput>& vizuDrafts() const { return vizuDrafts_; }
    /// Keeps a cave plan being left as the first draft when it holds unsaved work.
    void stashVizuDraft(const ostrakel::PlanInput& plan);
    /// Drops the draft of that plan and writes the drafts file when it changed.
    void removeVizuDraft(const ostrakel::Uuid& id);
    /// The drafts to offer: not the open plan while it is saved, each id once.
    std::vector<ostrakel::PlanInput> visibleVizuDrafts() const;
    /// Shows a plan of the circuit asked for: the circuit's own last plan from its draft file,
    /// else a new proposed set; the plan left goes to the draft file of its circuit.
    void enterPlanner(bool ccr);
    /// A new plan with a second, shallower level; the plan left can be restored. False when
    /// the plan left could not be kept.
    bool newMultiLevelPlan(bool ccr);
    /// Opens `set` (of the gas-set page) as a new plan; refused with its validation text.
    void gasSetToPlanner(const ostrakel::PlanInput& set);
    /// Puts the gas set into `tech`; false (with a message) when that cannot be done.
    bool gasSetToCurrentPlan(const ostrakel::PlanInput& set);
    /// Saves the gas set as the first equipment kit.
    void gasSetSaveKit(const ostrakel::PlanInput& set);
    /// The gas-set page's draft from "gasset.json", else a new 60 m, 20 min open-circuit set.
    ostrakel::PlanInput gasSetDraft() const;
    /// Writes the gas-set page's draft; a failed write is ignored.
    void saveGasSetDraft(const ostrakel::PlanInput& set);
    /// The recreational planner's first dive as stored on disk, for the guided planner.
    std::optional<RecDive> storedRecFirstDive();

    /// The gas-set page's model: made on first use over "gasset.json", then kept for the life
    /// of the state; its limits follow the current plan's from then on.
    ostrakel::GasSetDraftModel& gasSet();
    bool gasSetMade() const { return gasSet_ != nullptr; }

private:
    friend class Store;
    friend class StoreProposal;
    friend class StoreWizard;

    void setVizuDrafts(std::vector<ostrakel::PlanInput> drafts);
    void writeVizuDrafts();
    /// Writes the plan to the draft file of its own circuit; false when that failed.
    bool writeCircuitDraft(const ostrakel::PlanInput& plan,
                           std::optional<std::string_view> retainingFrom, std::string* error);
    ostrakel::GasSetDraftRunner gasSetRunner();

    Store& store_;
    std::vector<ostrakel::PlanInput> vizuDrafts_;
    std::unique_ptr<ostrakel::GasSetDraftModel> gasSet_;
};

} // namespace trevanor
