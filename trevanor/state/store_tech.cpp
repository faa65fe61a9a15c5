// The technical plan: its change hook, recalculation, opening, saving and undo.
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"

#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using ostrakel::PlanInput;
using ostrakel::PlanResult;

/// Deepest nesting of write-backs of one change: each step corrects the plan once, so real
/// chains stay far below; a step that kept changing its own result would otherwise never end.
constexpr int maxHookDepth = 8;

/// The first catalogue texts of the technical planner.
constexpr int calculatingText = 0;
constexpr int noBailoutYetText = 1;
constexpr int newPlanNameText = 10;
constexpr int savedText = 11;
constexpr int restoredText = 798;

struct BailoutPair {
    PlanResult plan;
    std::optional<PlanResult> bailout;
};

} // namespace

bool Store::sameCalculation(const PlanInput& a, const PlanInput& b) {
    auto left = a.calculationInput();
    auto right = b.calculationInput();
    for (auto* plan : {&left, &right}) {
        plan->certAck.reset();
        plan->rebreather.reset();
        plan->equipmentChoice.reset();
    }
    return left == right;
}

void Store::setTech(PlanInput plan) {
    PlanInput old = std::exchange(tech_, std::move(plan));
    publish(Field::tech);
    emit techChanged(old);
    ++techHookDepth_;
    techHook(old);
    --techHookDepth_;
}

void Store::writeTechInternally(PlanInput plan) {
    const bool was = std::exchange(gasSetInternal_, true);
    setTech(std::move(plan));
    gasSetInternal_ = was;
}

void Store::techHook(const PlanInput& old) {
    // Corrections are written back through the setter, so each runs the whole hook again; past
    // the depth limit the plan is kept as it stands.
    const bool mayWriteBack = techHookDepth_ <= maxHookDepth;
    // A switch time that is not a number counts as below the floor.
    if (mayWriteBack && !(tech_.settings.gasSwitchMinutes >= 1)) {
        setTech(tech_.withMinimumSwitchTime());
    }
    if (mayWriteBack) {
        if (auto sealed = ostrakel::VizuAtlasRoutes::sealed(tech_)) {
            setTech(std::move(*sealed));
        }
    }
    if (mayWriteBack && !gasSetInternal_ && old.id == tech_.id &&
        ostrakel::GasProposal::isProposed(old) && ostrakel::GasProposal::isProposed(tech_) &&
        ostrakel::GasProposal::cylindersEdited(old, tech_)) {
        auto edited = tech_;
        edited.settings.gasSetProposed.reset();
        setTech(std::move(edited));
    }
    if (mayWriteBack && old.vizu && tech_.vizu && old.id == tech_.id &&
        !(old.calculationInput() == tech_.calculationInput())) {
        auto compiled = ostrakel::Vizu::withCompiledLevels(tech_);
        if (!(compiled == tech_)) {
            setTech(std::move(compiled));
        }
    }
    if (old.id != tech_.id) {
        stashVizuDraft(old);
    }
    persistLater();
    if (!sameCalculation(old, tech_)) {
        recompute();
    }
}

void Store::setShowBailout(bool shown) {
    showBailout_ = shown;
    publish(Field::showBailout);
}

void Store::recompute() {
    if (tech_.isCCR()) {
        const auto loop =
            std::find_if(tech_.cylinders.begin(), tech_.cylinders.end(), [](const auto& cylinder) {
                return cylinder.role == ostrakel::GasRole::bottom ||
                       cylinder.role == ostrakel::GasRole::diluent;
            });
        if (loop != tech_.cylinders.end()) {
            const auto index = static_cast<std::int64_t>(loop - tech_.cylinders.begin());
            if (std::any_of(tech_.levels.begin(), tech_.levels.end(),
                            [index](const auto& level) { return level.cylinderIndex != index; })) {
                auto plan = tech_;
                for (auto& level : plan.levels) {
                    level.cylinderIndex = index;
                }
                writeTechInternally(std::move(plan));
                return;
            }
        }
    }
    // Without any cylinder there is nothing to point the levels at: re-pointing would never
    // settle, so the plan goes to the planner as it is and fails there with its own text.
    const auto count = static_cast<std::int64_t>(tech_.cylinders.size());
    if (count > 0 && std::any_of(tech_.levels.begin(), tech_.levels.end(), [count](const auto& l) {
            return l.cylinderIndex < 0 || l.cylinderIndex >= count;
        })) {
        auto plan = tech_;
        for (auto& level : plan.levels) {
            if (level.cylinderIndex < 0 || level.cylinderIndex >= count) {
                level.cylinderIndex = 0;
            }
        }
        writeTechInternally(std::move(plan));
        return;
    }
    proposeCylinders();
    const PlanInput input = tech_;
    techRun_.start(
        timing_.calcPause, timing_.planTimeout,
        [input](const ostrakel::CancellationToken&) {
            BailoutPair pair{ostrakel::Planning::plan(input), std::nullopt};
            pair.bailout = ostrakel::Planning::bailout(input, false);
            return pair;
        },
        [this](BailoutPair pair) {
            result_ = std::move(pair.plan);
            bailout_ = std::move(pair.bailout);
            techBusy_ = false;
            announce({Field::result, Field::bailout, Field::techBusy});
            cert_->checkPrompt();
        },
        [this, input](std::exception_ptr error) {
            result_ = ostrakel::Planning::failure(input, describe(error));
            techBusy_ = false;
            announce({Field::result, Field::techBusy});
        });
    result_ = ostrakel::Planning::failure(input, ostrakel::I18n::text(calculatingText));
    bailout_.reset();
    techBusy_ = true;
    announce({Field::result, Field::bailout, Field::techBusy});
    recomputeVizu();
}

PlanResult Store::selectedResult() const {
    if (showBailout_ && tech_.hasBailoutPlan()) {
        return bailout_
                   ? *bailout_
                   : ostrakel::Planning::failure(tech_, ostrakel::I18n::text(noBailoutYetText));
    }
    return result_;
}

void Store::load(const PlanInput& plan) {
    setTech(plan);
    verifyProposal();
    cert_->promptShown_.reset();
    cert_->checkEquipmentPrompt();
}

void Store::saveCurrent() {
    if (auto sealed = ostrakel::VizuAtlasRoutes::sealed(tech_)) {
        setTech(std::move(*sealed));
    }
    if (!ostrakel::isStorable(tech_)) {
        if (auto text = VizuUxDrafts::notSavedMessage(tech_)) {
            stashVizuDraft(tech_);
            say(std::move(*text));
            return;
        }
        if (auto text = VizuUxDrafts::notSavedPlain(tech_)) {
            say(std::move(*text));
            return;
        }
        if (auto text = ostrakel::validationError(tech_)) {
            say(std::move(*text));
            return;
        }
    }
    guided_->retitleBeforeSave();
    auto copy = tech_;
    copy.savedAt = ostrakel::Date::now();
    auto plans = saved_;
    const auto same = std::find_if(plans.begin(), plans.end(),
                                   [&copy](const auto& plan) { return plan.id == copy.id; });
    if (same != plans.end()) {
        *same = copy;
    } else {
        plans.insert(plans.begin(), copy);
    }
    setSaved(std::move(plans));
    if (persist()) {
        say(ostrakel::I18n::text(savedText, copy.name));
    }
}

void Store::undoPlanChange() {
    if (!planBeforeChange_) {
        return;
    }
    setTech(*planBeforeChange_);
    setPlanBeforeChange(std::nullopt);
    say(ostrakel::I18n::text(restoredText));
}

void Store::newTechPlan(std::optional<bool> ccr) {
    const bool rebreather = ccr.value_or(tech_.isCCR());
    PlanInput plan = rebreather ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    plan.id = ostrakel::Uuid::random();
    plan.name = ostrakel::I18n::text(newPlanNameText);
    if (plan.cylinders.size() >= 2) {
        plan.cylinders.resize(1, plan.cylinders.front());
    }
    for (auto& level : plan.levels) {
        level.cylinderIndex = 0;
    }
    plan = planDefaults_.applied(plan, equipment_);
    plan = ostrakel::OwHanded181::newCcr(plan, ostrakel::OwUi::isOn(defaults_));
    plan.settings.gasSetProposed = true;
    plan.settings.gasSetAccepted.reset();
    // The limits of the plan being replaced: the new one has none of its own yet.
    if (auto proposed = ostrakel::GasProposal::fresh(plan, certGasLimits(tech_), std::nullopt)) {
        plan = std::move(*proposed);
    }
    setTech(plan.withMinimumSwitchTime());
    markTemplate();
    cert_->checkEquipmentPrompt();
}

void Store::markTemplate() {
    templatePlan_ = std::make_pair(tech_.id, tech_.cylinders);
}

void Store::setSaved(std::vector<PlanInput> plans) {
    saved_ = std::move(plans);
    guided_->savedChanged();
    publish(Field::saved);
    emit savedChanged();
    bool sealedAny = false;
    auto sealed = saved_;
    for (auto& plan : sealed) {
        if (auto done = ostrakel::VizuAtlasRoutes::sealed(plan)) {
            plan = std::move(*done);
            sealedAny = true;
        }
    }
    if (sealedAny) {
        setSaved(std::move(sealed));
    }
}

void Store::addPlan(const PlanInput& plan) {
    auto plans = saved_;
    std::erase_if(plans, [&plan](const auto& other) { return other.id == plan.id; });
    setSaved(plans);
    plans.insert(plans.begin(), plan);
    setSaved(std::move(plans));
    persist();
}

} // namespace trevanor
