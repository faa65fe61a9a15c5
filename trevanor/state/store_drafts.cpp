// Cave drafts, handing a gas set over to the planner, and what the guided planner reads.
#include "trevanor/state/store_drafts.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "ostrakel/cave/edit/vizu_draft_list.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/menu_three_actions.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Moves plans between the planner, the draft files and the equipment kits. A plan being left is
// written to its circuit's file before another takes its place, and a gas set is validated before
// it touches the current plan or the kits. The open plan itself belongs to the store: these
// methods build a changed copy and hand it back through the store's setters. Cave drafts are the
// one list held here, and each change to it is published and then written to disk.
StoreDrafts::StoreDrafts(Store& store) : store_(store) {}

StoreDrafts::~StoreDrafts() = default;

namespace {

using ostrakel::PlanInput;

constexpr int draftSaveFailedText = 2;
constexpr int draftPlanNameText = 10;
constexpr int draftInvalidKitText = 422;
constexpr int handedText = 1417;
constexpr const char* ocDraftFile = "draft-oc.json";
constexpr const char* ccrDraftFile = "draft-ccr.json";
constexpr const char* gasSetFile = "gasset.json";

/// The level a new multi-level plan adds after its last one: 9 m shallower, at least 3 m,
/// for 10 minutes on the same cylinder.
ostrakel::DiveLevel shallowerLevel(const ostrakel::DiveLevel& last) {
    // From 40 m the new level is at 31 m; from 10 m, 9 m less would be 1 m, so the floor gives 3
    // m. A last level already at 3 m gets a second one at 3 m.
    return ostrakel::DiveLevel(ostrakel::Uuid::random(), std::max(last.depthM - 9.0, 3.0), 10.0,
                               last.cylinderIndex);
}
constexpr int draftKitSavedText = 423;
constexpr int caveKeepsItsSetText = 2504;
constexpr int setInCurrentPlanText = 2503;

} // namespace

// Changes memory and tells listeners, but does not write the file; stashing and removing call
// `writeVizuDrafts` right after it.
void StoreDrafts::setVizuDrafts(std::vector<PlanInput> drafts) {
    vizuDrafts_ = std::move(drafts);
    store_.publish(Field::vizuDrafts);
}

void StoreDrafts::writeVizuDrafts() {
    try {
        store_.storage_->save(vizuDrafts_, ostrakel::VizuDraftList::file);
    } catch (const ostrakel::Error&) {
        // The drafts stay in memory and reach the file with the next change.
    }
}

void StoreDrafts::stashVizuDraft(const PlanInput& plan) {
    // The verdict goes into `stash` rather than ending the method here, because the list may have
    // to change even when the plan is not worth keeping.
    const bool keep = VizuUxDrafts::worthKeeping(plan, store_.saved_);
    auto list = ostrakel::VizuDraftList::stash(vizuDrafts_, plan, keep);
    // An unchanged list is neither announced nor written, so leaving the same plan repeatedly
    // costs no disk write.
    if (list != vizuDrafts_) {
        setVizuDrafts(std::move(list));
        writeVizuDrafts();
    }
}

void StoreDrafts::removeVizuDraft(const ostrakel::Uuid& id) {
    auto list = ostrakel::VizuDraftList::removing(vizuDrafts_, id);
    if (list != vizuDrafts_) {
        setVizuDrafts(std::move(list));
        writeVizuDrafts();
    }
}

std::vector<PlanInput> StoreDrafts::visibleVizuDrafts() const {
    return ostrakel::VizuDraftList::visible(
        vizuDrafts_, store_.tech_.id,
        [this](const PlanInput& draft) { return VizuUxDrafts::unsaved(draft, store_.saved_); });
}

bool StoreDrafts::writeCircuitDraft(const PlanInput& plan,
                                    std::optional<std::string_view> retainingFrom,
                                    std::string* error) {
    try {
        // The file follows the plan's own circuit, not the one being switched to, so the two
        // circuits do not overwrite each other's last plan.
        store_.storage_->save(plan, plan.isCCR() ? ccrDraftFile : ocDraftFile, retainingFrom);
        return true;
    } catch (const ostrakel::Error& e) {
        // Callers that do not report the reason pass null.
        if (error) {
            *error = e.what();
        }
        return false;
    }
}

void StoreDrafts::enterPlanner(bool ccr) {
    // Already on the circuit asked for: the open plan stays and no draft file is written or read.
    if (store_.tech_.isCCR() == ccr) {
        return;
    }
    // Taken while the plan being left is still current; a new plan further down gets its gas
    // within these limits.
    const auto limits = store_.proposal().certGasLimits(store_.tech_);
    // The switch goes on whether or not this write succeeds, while `newMultiLevelPlan` stops on a
    // failure.
    writeCircuitDraft(store_.tech_, std::nullopt, nullptr);
    store_.plans().leaveForDraft(store_.tech_);
    const auto draft = store_.storage_->load<PlanInput>(
        ccr ? ccrDraftFile : ocDraftFile, std::nullopt, [ccr](const PlanInput& plan) {
            // A stored plan of the other circuit is turned down, and a new plan is made instead.
            return ostrakel::isEditableDraft(plan) && plan.isCCR() == ccr;
        });
    if (draft) {
        store_.setTech(draft->withMinimumSwitchTime());
        store_.plans().takeUpDraft(store_.tech_);
        store_.cert_->checkEquipmentPrompt();
        return;
    }
    PlanInput plan = ccr ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    // The new id has to be set before the gas step, since `kitApplied_` remembers this plan by it.
    plan.id = ostrakel::Uuid::random();
    plan.name = ostrakel::I18n::text(draftPlanNameText);
    // Defaults and the kit go in first, and the gas is chosen last, so that it can override what
    // the kit brought.
    plan = store_.kits().planDefaults().appliedToNew(plan, store_.equipment_);
    plan = ostrakel::OwHanded181::newCcr(plan, ostrakel::OwUi::isOn(store_.defaults_));
    bool kitGaveWay = false;
    plan = withNewPlanGas(std::move(plan), true, limits, kitGaveWay).withMinimumSwitchTime();
    // Set by `withNewPlanGas` when the kit's gas was replaced; the plan is then entered as having
    // had its kit applied.
    if (kitGaveWay) {
        store_.kits().kitApplied_.insert(plan.id);
    }
    store_.setTech(std::move(plan));
    store_.plans().markTemplate();
    store_.cert_->checkEquipmentPrompt();
}

bool StoreDrafts::newMultiLevelPlan(bool ccr) {
    // A copy, because `newTechPlan` replaces the current plan and undo needs the old one.
    const PlanInput left = store_.tech_;
    std::string error;
    // Saved before anything changes, so a failure leaves the planner as it was.
    if (!writeCircuitDraft(left, "current.json", &error)) {
        store_.say(draftSaveFailedText, error);
        return false;
    }
    store_.plans().newTechPlan(ccr);
    auto plan = store_.tech_;
    // Relies on the new plan having at least one level; `back()` on an empty list would be
    // undefined.
    plan.levels.push_back(shallowerLevel(plan.levels.back()));
    store_.setTech(std::move(plan));
    // Set after both plan changes, so undo returns to the plan the diver left and not to the
    // single-level plan in between.
    store_.plans().setPlanBeforeChange(left);
    store_.sayWithUndo(Said::named(&ostrakel::MenuThreeActions::text, "m3NewMulti"));
    return true;
}

void StoreDrafts::gasSetToPlanner(const PlanInput& set) {
    if (auto problem = ostrakel::validationProblem(set)) {
        store_.say(Said::of(std::move(*problem)));
        return;
    }
    // Must come before `setTech`, which replaces the plan that undo restores.
    store_.plans().setPlanBeforeChange(store_.tech_);
    auto plan = ostrakel::GasProposal::toPlanner(set, ostrakel::GasProposal::planName(set));
    if (ostrakel::OwUi::isOn(store_.defaults_) && ostrakel::GasProposal::isProposed(set)) {
        plan.settings.gasSetProposed = true;
    }
    // A set that was not proposed clears the key, so one from an earlier handover does not linger.
    store_.proposal().handedSetKey_ = ostrakel::GasProposal::isProposed(plan)
                                          ? std::make_optional(ostrakel::OwHanded181::key(plan))
                                          : std::nullopt;
    store_.setTech(plan.withMinimumSwitchTime());
    store_.sayWithUndo(handedText, ostrakel::PlanCodes::shownName(store_.tech_));
}

PlanInput StoreDrafts::gasSetDraft() const {
    // The diver's defaults are laid over the sample with no kits, and only the settings are kept.
    // They shape a new draft; a stored one is returned with its own.
    auto settings = store_.kits().planDefaults().applied(PlanInput::sampleTech(), {}).settings;
    settings.model = ostrakel::DecoModel::buhlmannGF(30, 70);
    if (auto stored =
            store_.storage_->load<PlanInput>(gasSetFile, std::nullopt, [](const PlanInput& p) {
                // A stored draft without levels is passed over in favour of a new one.
                return ostrakel::isEditableDraft(p) && !p.levels.empty();
            })) {
        return *stored;
    }
    return ostrakel::GasProposal::draft(false, 60, 20, settings,
                                        ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt),
                                        std::nullopt, ostrakel::OwUi::isOn(store_.defaults_));
}

bool StoreDrafts::gasSetToCurrentPlan(const PlanInput& set) {
    if (auto problem = ostrakel::validationProblem(set)) {
        store_.say(Said::of(std::move(*problem)));
        return false;
    }
    auto merged = ostrakel::GasProposal::toCurrentPlan(set, store_.tech_);
    // No merged plan means the set cannot go into the current one; returning here leaves that plan
    // and its undo copy untouched.
    if (!merged) {
        store_.say(caveKeepsItsSetText);
        return false;
    }
    store_.plans().setPlanBeforeChange(store_.tech_);
    store_.writeTechInternally(merged->withMinimumSwitchTime());
    store_.sayWithUndo(setInCurrentPlanText, ostrakel::PlanCodes::shownName(store_.tech_));
    return true;
}

void StoreDrafts::gasSetSaveKit(const PlanInput& set) {
    // Checked first, so an invalid set never becomes a kit; the diver gets one general message,
    // not the specific problem.
    if (ostrakel::validationError(set)) {
        store_.say(draftInvalidKitText);
        return;
    }
    auto named = set;
    named.name = ostrakel::GasProposal::planName(set);
    // Works on a copy of the list and hands it over whole through `setEquipment`, with the new kit
    // in front.
    auto kits = store_.equipment_;
    kits.insert(kits.begin(), ostrakel::EquipmentKit::captured(named));
    store_.kits().setEquipment(std::move(kits));
    // The kit is already in memory by now; the success message waits until it has reached the
    // disk.
    if (store_.persist()) {
        store_.say(draftKitSavedText);
    }
}

void StoreDrafts::saveGasSetDraft(const PlanInput& set) {
    try {
        store_.storage_->save(set, gasSetFile);
    } catch (const ostrakel::Error&) {
        // The page keeps its draft; the next change writes it.
    }
}

std::optional<RecDive> StoreDrafts::storedRecFirstDive() {
    // The file on disk, not the series in memory: the guided planner seeds from what was saved.
    const auto stored = store_.storage_->load<RecState>(
        "rec.json", std::nullopt, [](const RecState& state) { return isAcceptable(state); });
    // A missing or unacceptable file and a series without dives give the same answer, and
    // `front()` below needs at least one dive.
    if (!stored || stored->dives.empty()) {
        return std::nullopt;
    }
    return stored->dives.front();
}

} // namespace trevanor
