// The cave wizard's side of the state: its context, new and resumed plans, the cave editor's
// edits with undo and redo, its interface state and the backdrop photos.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include "ostrakel/cave/edit/vizu_history.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/util/uuid.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace trevanor {

class Store;
class VizuBackdropStore;
class VizuBoardUI;

/// Lives as long as the state and only on its thread; its undo history is announced as the
/// state's `Field::vizuHistory`.
class StoreWizard {
public:
    explicit StoreWizard(Store& store);
    ~StoreWizard();
    StoreWizard(const StoreWizard&) = delete;
    StoreWizard& operator=(const StoreWizard&) = delete;

    /// A fresh snapshot of the current plan and the actions of the cave wizard.
    VizuWizardContext vizuWizardContext();
    /// A new plan with an empty cave line and the standard kit, named apart from the saved
    /// plans and drafts; its undo history starts empty.
    void newVizuWizardPlan(bool ccr);
    /// Opens the stored draft as the current plan and drops it from the drafts; an unknown
    /// draft or the one already open changes nothing.
    void resumeVizuDraft(const ostrakel::Uuid& id);
    /// Applies `transform` to `tech`; an equal outcome changes nothing.
    void editVizuMax(const VizuWizardContext::Transform& transform);
    /// Steps `tech` back (or forward) through the undo history; nothing without a step.
    void vizuUndo();
    void vizuRedo();
    /// Keeps `before` as an undo step of the cave plan now in `tech`; a step of the history
    /// itself, a wizard edit (which records itself), a new name alone, a plan without a cave
    /// line or a change of plan adds none.
    void recordTechEdit(const ostrakel::PlanInput& before);
    /// `tech` with the time at the target the diver had typed before the plan became a
    /// through-trip, when it has just become an out-and-back plan again; none otherwise. A
    /// through-trip holds no time at the target, so the switch to one keeps the figure here.
    std::optional<ostrakel::PlanInput> targetHoldBack(const ostrakel::PlanInput& before);
    /// The undo history of the plan being edited; publishes `Field::vizuHistory`.
    const ostrakel::VizuHistory& vizuHistory() const { return vizuHistory_; }
    ostrakel::VizuHistory& vizuHistory() { return vizuHistory_; }
    /// The wizard's interface state, made on first use.
    VizuBoardUI& vizuBoardUI();
    /// The backdrop photos in "cavebackdrops" of the data folder, made on first use.
    std::shared_ptr<VizuBackdropStore> vizuBackdrops();
    /// The wet-notes text of the current plan: the cave slate once a cave result is there,
    /// else the plan's own wet notes.
    std::string vizuWetNotes() const;
    /// The name of the current plan's dive site; none without a known site.
    std::optional<std::string> vizuSiteName() const;
    /// The first stored profile of the site that holds a plan, else the profile in use when
    /// it belongs to the site and holds a plan.
    std::optional<ostrakel::VizuProfile>
    planProfileFor(const std::optional<std::string>& siteId) const;

private:
    static ostrakel::VizuHistory makeVizuHistory(Store* store);

    Store& store_;
    std::unique_ptr<VizuBoardUI> vizuBoardUI_;
    std::shared_ptr<VizuBackdropStore> vizuBackdrops_;
    ostrakel::VizuHistory vizuHistory_;
    bool stepping_ = false; ///< an undo or a redo is being written
    bool editing_ = false;  ///< a wizard edit is being written, recorded as a whole after it
    /// The plan and the time at the target it had before it became a through-trip.
    std::optional<std::pair<ostrakel::Uuid, double>> heldTargetHold_;
};

} // namespace trevanor
