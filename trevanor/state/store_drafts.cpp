// Cave drafts, handing a gas set over to the planner, and what the guided planner reads.
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"

#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "ostrakel/cave/edit/vizu_draft_list.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/menu_three_actions.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>

namespace trevanor {

namespace {

using ostrakel::PlanInput;

constexpr int saveFailedText = 2;
constexpr int newPlanNameText = 10;
constexpr int draftInvalidKitText = 422;
constexpr int handedText = 1417;
constexpr const char* ocDraftFile = "draft-oc.json";
constexpr const char* ccrDraftFile = "draft-ccr.json";
constexpr const char* gasSetFile = "gasset.json";

/// The level a new multi-level plan adds after its last one: 9 m shallower, at least 3 m,
/// for 10 minutes on the same cylinder.
ostrakel::DiveLevel shallowerLevel(const ostrakel::DiveLevel& last) {
    return ostrakel::DiveLevel(ostrakel::Uuid::random(), std::max(last.depthM - 9.0, 3.0), 10.0,
                               last.cylinderIndex);
}
constexpr int draftKitSavedText = 423;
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

bool Store::writeCircuitDraft(const PlanInput& plan, std::optional<std::string_view> retainingFrom,
                              std::string* error) {
    try {
        storage_->save(plan, plan.isCCR() ? ccrDraftFile : ocDraftFile, retainingFrom);
        return true;
    } catch (const ostrakel::Error& e) {
        if (error) {
            *error = e.what();
        }
        return false;
    }
}

void Store::enterPlanner(bool ccr) {
    if (tech_.isCCR() == ccr) {
        return;
    }
    const auto limits = certGasLimits(tech_);
    writeCircuitDraft(tech_, std::nullopt, nullptr);
    const auto draft = storage_->load<PlanInput>(
        ccr ? ccrDraftFile : ocDraftFile, std::nullopt, [ccr](const PlanInput& plan) {
            return ostrakel::isEditableDraft(plan) && plan.isCCR() == ccr;
        });
    if (draft) {
        setTech(draft->withMinimumSwitchTime());
        cert_->checkEquipmentPrompt();
        return;
    }
    PlanInput plan = ccr ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    plan.id = ostrakel::Uuid::random();
    plan.name = ostrakel::I18n::text(newPlanNameText);
    plan = planDefaults_.applied(plan, equipment_);
    plan = ostrakel::OwHanded181::newCcr(plan, ostrakel::OwUi::isOn(defaults_));
    plan.settings.gasSetProposed = true;
    plan.settings.gasSetAccepted.reset();
    if (auto proposed = ostrakel::GasProposal::fresh(plan, limits, std::nullopt)) {
        plan = std::move(*proposed);
    }
    setTech(plan.withMinimumSwitchTime());
    markTemplate();
    cert_->checkEquipmentPrompt();
}

bool Store::newMultiLevelPlan(bool ccr) {
    const PlanInput left = tech_;
    std::string error;
    if (!writeCircuitDraft(left, "current.json", &error)) {
        say(ostrakel::I18n::text(saveFailedText, error));
        return false;
    }
    newTechPlan(ccr);
    auto plan = tech_;
    plan.levels.push_back(shallowerLevel(plan.levels.back()));
    setTech(std::move(plan));
    setPlanBeforeChange(left);
    sayWithUndo(ostrakel::MenuThreeActions::text("m3NewMulti", language_));
    return true;
}

void Store::gasSetToPlanner(const PlanInput& set) {
    if (auto error = ostrakel::validationError(set)) {
        say(std::move(*error));
        return;
    }
    setPlanBeforeChange(tech_);
    auto plan = ostrakel::GasProposal::toPlanner(set, ostrakel::GasProposal::planName(set));
    if (ostrakel::OwUi::isOn(defaults_) && ostrakel::GasProposal::isProposed(set)) {
        plan.settings.gasSetProposed = true;
    }
    handedSetKey_ = ostrakel::GasProposal::isProposed(plan)
                        ? std::make_optional(ostrakel::OwHanded181::key(plan))
                        : std::nullopt;
    setTech(plan.withMinimumSwitchTime());
    sayWithUndo(ostrakel::I18n::text(handedText, tech_.name));
}

PlanInput Store::gasSetDraft() const {
    auto settings = planDefaults_.applied(PlanInput::sampleTech(), {}).settings;
    settings.model = ostrakel::DecoModel::buhlmannGF(30, 70);
    if (auto stored = storage_->load<PlanInput>(gasSetFile, std::nullopt, [](const PlanInput& p) {
            return ostrakel::isEditableDraft(p) && !p.levels.empty();
        })) {
        return *stored;
    }
    return ostrakel::GasProposal::draft(false, 60, 20, settings,
                                        ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt),
                                        std::nullopt, ostrakel::OwUi::isOn(defaults_));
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
        say(ostrakel::I18n::text(draftInvalidKitText));
        return;
    }
    auto named = set;
    named.name = ostrakel::GasProposal::planName(set);
    auto kits = equipment_;
    kits.insert(kits.begin(), ostrakel::EquipmentKit::captured(named));
    setEquipment(std::move(kits));
    if (persist()) {
        say(ostrakel::I18n::text(draftKitSavedText));
    }
}

void Store::saveGasSetDraft(const PlanInput& set) {
    try {
        storage_->save(set, gasSetFile);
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
