// Cave drafts, handing a gas set over to the planner, and what the guided planner reads.
#include "trevanor/state/store.hpp"

#include "trevanor/cave/vizu_ux_drafts.hpp"
#include "trevanor/state/store_internal.hpp"

#include "ostrakel/cave/vizu_draft_list.hpp"
#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor {

namespace {

using ostrakel::PlanInput;

constexpr int invalidKitText = 422;
constexpr int kitSavedText = 423;
constexpr int caveKeepsItsSetText = 2504;
constexpr int setInCurrentPlanText = 2503;

} // namespace

void Store::setVizuDrafts(std::vector<PlanInput> drafts) {
    vizuDrafts_ = std::move(drafts);
    publish(Field::vizuDrafts);
}

void Store::writeVizuDrafts() {
    try {
        storage_->save(vizuDrafts_, ostrakel::VizuDraftList::file);
    } catch (const ostrakel::Error&) {
        // The drafts stay in memory and reach the file with the next change.
    }
}

void Store::stashVizuDraft(const PlanInput& plan) {
    const bool keep = VizuUxDrafts::worthKeeping(plan, saved_);
    auto list = ostrakel::VizuDraftList::stash(vizuDrafts_, plan, keep);
    if (list != vizuDrafts_) {
        setVizuDrafts(std::move(list));
        writeVizuDrafts();
    }
}

void Store::removeVizuDraft(const ostrakel::Uuid& id) {
    auto list = ostrakel::VizuDraftList::removing(vizuDrafts_, id);
    if (list != vizuDrafts_) {
        setVizuDrafts(std::move(list));
        writeVizuDrafts();
    }
}

std::vector<PlanInput> Store::visibleVizuDrafts() const {
    return ostrakel::VizuDraftList::visible(vizuDrafts_, tech_.id, [this](const PlanInput& draft) {
        return VizuUxDrafts::unsaved(draft, saved_);
    });
}

bool Store::gasSetToCurrentPlan(const PlanInput& set) {
    if (auto error = ostrakel::validationError(set)) {
        say(std::move(*error));
        return false;
    }
    auto merged = ostrakel::GasProposal::toCurrentPlan(set, tech_);
    if (!merged) {
        say(ostrakel::I18n::text(caveKeepsItsSetText));
        return false;
    }
    setPlanBeforeChange(tech_);
    writeTechInternally(merged->withMinimumSwitchTime());
    sayWithUndo(ostrakel::I18n::text(setInCurrentPlanText, tech_.name));
    return true;
}

void Store::gasSetSaveKit(const PlanInput& set) {
    if (ostrakel::validationError(set)) {
        say(ostrakel::I18n::text(invalidKitText));
        return;
    }
    auto named = set;
    named.name = ostrakel::GasProposal::planName(set);
    auto kits = equipment_;
    kits.insert(kits.begin(), ostrakel::EquipmentKit::captured(named));
    setEquipment(std::move(kits));
    if (persist()) {
        say(ostrakel::I18n::text(kitSavedText));
    }
}

void Store::saveGasSetDraft(const PlanInput& set) {
    try {
        storage_->save(set, "gasset.json");
    } catch (const ostrakel::Error&) {
        // The page keeps its draft; the next change writes it.
    }
}

std::optional<RecDive> Store::storedRecFirstDive() {
    // The file on disk, not the series in memory: the guided planner seeds from what was saved.
    const auto stored = storage_->load<RecState>(
        "rec.json", std::nullopt, [](const RecState& state) { return isAcceptable(state); });
    if (!stored || stored->dives.empty()) {
        return std::nullopt;
    }
    return stored->dives.front();
}

} // namespace trevanor
