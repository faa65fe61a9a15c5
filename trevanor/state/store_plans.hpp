// The technical planner in the state: the plan's calculation and result, opening, saving and
// undoing plans, the saved plans, and the wet notes of the current plan.
#pragma once

#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/docs/damaged_plan_record.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/util/uuid.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; its fields are announced as the state's.
class StorePlans {
public:
    explicit StorePlans(Store& store);
    ~StorePlans();
    StorePlans(const StorePlans&) = delete;
    StorePlans& operator=(const StorePlans&) = delete;

    const ostrakel::PlanResult& result() const { return result_; }
    const std::optional<ostrakel::PlanResult>& bailout() const { return bailout_; }
    bool techBusy() const { return techBusy_; }
    bool showBailout() const { return showBailout_; }
    void setShowBailout(bool shown);
    /// The result the result screens show: the bailout plan while it is chosen and the plan has
    /// one (a failure with catalogue text 1 until it arrives), else `result`.
    ostrakel::PlanResult selectedResult() const;
    /// Starts a new calculation of `tech` (plan and bailout) after the pause.
    void recompute();
    /// Opens a saved plan.
    void load(const ostrakel::PlanInput& plan);
    /// Saves `tech` into the saved plans and writes the data folder.
    void saveCurrent();
    /// The current plan was planned as it stands: no calculation running or failed, and a cave
    /// plan's line result in for this very plan without failure. Until then there is nothing to
    /// save, copy, print or share.
    bool built() const;
    /// The diver's Save: `saveCurrent`, except that a plan which could be stored but was not
    /// built is not saved, and the diver is told so.
    void saveBuilt();
    /// Puts back `planBeforeChange`, or the saved plan a save took the place of.
    void undoPlanChange();
    /// The undo offer was declined: forgets `planBeforeChange` and the replaced plan.
    void dropPlanBeforeChange();
    /// A save took the place of `earlier` (an older version of the same dive under its id): the
    /// undo offer brings it back beside the new one, under an id of its own.
    void offerReplacedBack(ostrakel::PlanInput earlier);
    const std::optional<ostrakel::PlanInput>& planBeforeChange() const { return planBeforeChange_; }
    /// The plan an undo offer puts back; none withdraws the offer.
    void setPlanBeforeChange(std::optional<ostrakel::PlanInput> plan);
    /// The recreational planner's rate the current undo offer puts back with its plan.
    void setRecRateBeforeChange(double sac) { recRateBeforeChange_ = sac; }
    /// Undo would put back something: a plan or rate other than the current, or a replaced one.
    bool undoChangesAnything() const;
    /// The notes shown with the current plan: the certification notes of its issues (installed
    /// by the certifications; none until then).
    std::vector<std::string> planNotes() const;
    void setPlanNotesSource(std::function<std::vector<std::string>()> source);
    /// A line break and `planNotes` one per line; empty when there are none.
    std::string planNotesSuffix() const;
    /// The wet-notes text of the current plan (heading, notes, plan notes), or none while the
    /// plan is computing, failed, or its cave result is missing, computing or failed.
    std::optional<std::string> wetNotesText() const;
    /// Puts `wetNotesText` on the clipboard and says so; says why not when there is none.
    void copyWetNotes();
    /// A new plan of the circuit asked for (none: the current plan's) from the samples, the plan
    /// defaults and a fresh gas set within the limits. `sampleDepth`: the plan is dived at the
    /// sample's depth, not turned into a cave line; a main kit whose gas cannot be breathed
    /// there gives way to the fresh gas set.
    void newTechPlan(std::optional<bool> ccr, bool sampleDepth = true);
    /// `newTechPlan` asked for by the diver (toolbar, menu): a plan not saved as it stands is
    /// kept with an offer to restore it, so a slip of the key loses nothing.
    void startNewPlan();
    /// Turns the current plan into a cave plan or back into an open-water one. Back from a line
    /// left as the switch made it, or from one that gives no depth, the plan takes again the
    /// levels it had before the switch (a new plan's when it started as a cave plan).
    void setCaveMode(bool cave);
    /// The plan `newTechPlan` opens, left unopened.
    ostrakel::PlanInput freshPlan(bool ccr, bool sampleDepth = true) const;
    /// Records the current plan as the template plan of the typical-equipment prompt.
    void markTemplate();
    /// The current plan, while it still bears a sample plan's name, named in the current units:
    /// the name was made for the diver, not typed.
    void nameSampleForDiver();
    /// The units changed from `from`: a plan left as it was opened takes the round figures of
    /// the new units for its defaults (`PlanInput::withDefaultsIn`) and stays a plan as opened;
    /// a plan the diver changed keeps every figure. Either is then named by `nameSampleForDiver`.
    void followUnits(ostrakel::UnitSystem from, ostrakel::UnitSystem to);
    /// The current plan, as it stands now, is the plan as opened (a new plan made on top of a
    /// fresh one before the diver sees it).
    void keepAsOpened();
    /// Two plans plan alike: equal calculation inputs once the certification
    /// acknowledgement, rebreather record and equipment choice are left out.
    static bool sameCalculation(const ostrakel::PlanInput& a, const ostrakel::PlanInput& b);
    /// Both open water or both a cave line, and both open circuit or both a rebreather: the
    /// plans the list of plans files under one mode.
    static bool sameKind(const ostrakel::PlanInput& a, const ostrakel::PlanInput& b);
    /// Identity and cylinders of the sample plan opened on a first start.
    const auto& templatePlan() const { return templatePlan_; }
    /// `plan` is the sample or new plan opened last, as it was opened: the diver has changed
    /// nothing in it (its sample name put in other units is not a change). Holds across a
    /// restart: the plan as opened is kept beside the current plan's file.
    bool untouched(const ostrakel::PlanInput& plan) const;
    /// Writes what the planner completes in the current plan by itself (levels re-pointed, a
    /// proposal verified): a plan whose saved copy held all of the diver's work still does.
    void completeInternally(ostrakel::PlanInput plan);
    /// `plan` is left for the other circuit's draft: left as opened, it is so again when the
    /// diver comes back to it (`takeUpDraft`).
    void leaveForDraft(const ostrakel::PlanInput& plan);
    /// `plan`, a circuit's draft just taken up again as the current plan, is the plan as opened
    /// when it was left as opened; it then follows the units chosen while it was away.
    void takeUpDraft(const ostrakel::PlanInput& plan);
    /// The file that keeps the plan opened last as it was opened.
    static constexpr std::string_view openedFile = "opened.json";

    /// Assigns the saved plans; their atlas routes are sealed.
    void setSaved(std::vector<ostrakel::PlanInput> plans);
    const std::vector<ostrakel::DamagedPlanRecord>& damagedPlans() const { return damagedPlans_; }
    /// Removes the saved plans of `plan`'s id and saves; their cave backdrops go unless open.
    void deletePlan(const ostrakel::PlanInput& plan);
    /// Drops a held record of "plans.json" and writes the plans again; a failed write is said.
    void deleteDamagedPlan(const ostrakel::DamagedPlanRecord& record);
    /// A plan saved by the guided planner: replaces its saved copy, goes first, saves.
    void addPlan(const ostrakel::PlanInput& plan);

private:
    friend class Store;

    /// Remembers `plan` as opened, on disk too; a failed write only forgets it at the next start.
    void rememberOpened(const ostrakel::PlanInput& plan);
    /// `freshPlan`; `kitGaveWay` as `withNewPlanGas` says it.
    ostrakel::PlanInput freshPlan(bool ccr, bool sampleDepth, bool& kitGaveWay) const;
    /// What switching `plan` back out of cave mode gives while nothing was drawn since the switch
    /// made it: the open-water plan it came from, under that plan's id; nothing otherwise.
    std::optional<ostrakel::PlanInput> switchTakenBack(const ostrakel::PlanInput& plan) const;

    Store& store_;
    OffMainRun techRun_;
    ostrakel::PlanResult result_;
    bool showBailout_ = false;
    std::optional<ostrakel::PlanResult> bailout_;
    bool techBusy_ = false;
    std::optional<ostrakel::PlanInput> planBeforeChange_;
    std::optional<double> recRateBeforeChange_;
    std::optional<ostrakel::PlanInput> replacedBySave_;
    /// The offer was said on a notice: a change taken back otherwise from then on ends it.
    bool undoOffered_ = false;
    /// The plan and rate as the offer was said: edits made since are not lost to its Undo.
    std::optional<ostrakel::PlanInput> planAfterChange_;
    std::optional<double> recRateAfterChange_;
    std::optional<std::pair<ostrakel::Uuid, std::vector<ostrakel::Cylinder>>> templatePlan_;
    /// The sample or new plan as it was opened: left as it stands, it is no plan of the
    /// diver's to lose.
    std::optional<ostrakel::PlanInput> opened_;
    /// The plans as opened of the circuit drafts left as opened, one per circuit.
    std::vector<ostrakel::PlanInput> draftsOpened_;
    /// The plan as saved, or as opened from "My plans" with what the planner completes on
    /// opening: left as it stands, its saved copy holds all of the diver's work.
    std::optional<ostrakel::PlanInput> cleanAs_;
    std::vector<ostrakel::DamagedPlanRecord> damagedPlans_;
    /// The open-water levels a plan had when it became a cave plan, the plan the switch made
    /// (with the open-water plan's id) and the id the cave plan took.
    struct OpenWaterLevels {
        std::vector<ostrakel::DiveLevel> levels;
        ostrakel::PlanInput switched;
        ostrakel::Uuid caveId;
    };
    std::optional<OpenWaterLevels> openWaterBefore_;
    std::function<std::vector<std::string>()> planNotesSource_;
};

} // namespace trevanor
