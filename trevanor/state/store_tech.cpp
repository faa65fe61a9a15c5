// The technical plan: its change hook, recalculation, opening, saving and undo.
#include "trevanor/state/store_plans.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_identity.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {
using Field = Store::Field;
}

StorePlans::StorePlans(Store& store)
    : store_(store), techRun_(store.calcPool_),
      result_(ostrakel::Planning::failure(store.tech_, std::string())) {}

StorePlans::~StorePlans() = default;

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
constexpr int newPlanLeftUnsavedText = 26200;
constexpr int restoredEditsKeptText = 27000;

struct BailoutPair {
    PlanResult plan;
    std::optional<PlanResult> bailout;
};

} // namespace

bool StorePlans::sameKind(const PlanInput& a, const PlanInput& b) {
    return a.vizu.has_value() == b.vizu.has_value() && a.isCCR() == b.isCCR();
}

bool StorePlans::sameCalculation(const PlanInput& a, const PlanInput& b) {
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
    // Saved over the stored plan of its id, a plan turned into another kind would replace a
    // different dive, under another name: it becomes a plan of its own.
    const auto stored = std::find_if(saved_.begin(), saved_.end(),
                                     [&plan](const PlanInput& p) { return p.id == plan.id; });
    if (stored != saved_.end() && !StorePlans::sameKind(*stored, plan)) {
        plan.id = ostrakel::Uuid::random();
    }
    ++techWriteDepth_;
    PlanInput old = std::exchange(tech_, std::move(plan));
    publish(Field::tech);
    if (old.id != tech_.id) {
        dropNoticesOfOtherPlans();
    }
    emit techChanged(old);
    ++techHookDepth_;
    techHook(old);
    --techHookDepth_;
    // The change a notice offers to undo was taken back another way: its offer ends with it.
    if (techHookDepth_ == 0 && plans_->undoOffered_ && !plans_->undoChangesAnything()) {
        plans_->dropPlanBeforeChange();
    }
    --techWriteDepth_;
    // Every screen's edit of a cave plan is a step of its one history, whichever screen made
    // it: an edit kept out of it would be undone together with the step before it.
    if (techWriteDepth_ == 0 && !gasSetInternal_ && wizard_) {
        wizard_->recordTechEdit(old);
    }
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
    // A name the planner made from the depth follows the depth; a name the diver typed, or
    // one typed in the same edit, stays as it is.
    // A cave line not drawn yet states no depth: the name keeps the depth it states, and the
    // first drawn line's depth replaces it.
    auto oldDepth = ostrakel::sampleNameDepthM(old);
    if (!oldDepth) {
        oldDepth = ostrakel::sampleNameStatedDepthM(old.name);
    }
    const auto newDepth = ostrakel::sampleNameDepthM(tech_);
    if (mayWriteBack && old.id == tech_.id && old.name == tech_.name && oldDepth && newDepth &&
        *oldDepth != *newDepth) {
        if (auto named = ostrakel::sampleNameAtDepth(tech_.name, *oldDepth, *newDepth)) {
            auto renamed = tech_;
            renamed.name = std::move(*named);
            setTech(std::move(renamed));
        }
    }
    if (mayWriteBack && wizard_) {
        if (auto held = wizard_->targetHoldBack(old)) {
            setTech(std::move(*held));
        }
    }
    if (mayWriteBack && old.vizu && tech_.vizu && old.id == tech_.id &&
        !(old.calculationInput() == tech_.calculationInput())) {
        auto compiled = ostrakel::Vizu::withCompiledLevels(tech_);
        if (!(compiled == tech_)) {
            setTech(std::move(compiled));
        }
    }
    if (old.id != tech_.id) {
        drafts_->stashVizuDraft(old);
    }
    persistLater();
    if (!StorePlans::sameCalculation(old, tech_)) {
        plans_->recompute();
    } else if (tech_.vizu && ostrakel::Vizu::identity(old) != ostrakel::Vizu::identity(tech_)) {
        // A cave result is known by all it was planned from, the rebreather, the equipment
        // choice and the acknowledged limits too: kept past such a change, it would read as the
        // last calculation's for good and its tables would stay empty.
        vizu_->recomputeVizu();
    }
}

void StorePlans::setShowBailout(bool shown) {
    showBailout_ = shown;
    store_.publish(Field::showBailout);
}

void StorePlans::recompute() {
    if (store_.tech_.isCCR()) {
        const auto loop = std::find_if(store_.tech_.cylinders.begin(), store_.tech_.cylinders.end(),
                                       [](const auto& cylinder) {
                                           return cylinder.role == ostrakel::GasRole::bottom ||
                                                  cylinder.role == ostrakel::GasRole::diluent;
                                       });
        if (loop != store_.tech_.cylinders.end()) {
            const auto index = static_cast<std::int64_t>(loop - store_.tech_.cylinders.begin());
            if (std::any_of(store_.tech_.levels.begin(), store_.tech_.levels.end(),
                            [index](const auto& level) { return level.cylinderIndex != index; })) {
                auto plan = store_.tech_;
                for (auto& level : plan.levels) {
                    level.cylinderIndex = index;
                }
                completeInternally(std::move(plan));
                return;
            }
        }
    }
    // Without any cylinder there is nothing to point the levels at: re-pointing would never
    // settle, so the plan goes to the planner as it is and fails there with its own text.
    const auto count = static_cast<std::int64_t>(store_.tech_.cylinders.size());
    if (count > 0 &&
        std::any_of(store_.tech_.levels.begin(), store_.tech_.levels.end(), [count](const auto& l) {
            return l.cylinderIndex < 0 || l.cylinderIndex >= count;
        })) {
        auto plan = store_.tech_;
        for (auto& level : plan.levels) {
            if (level.cylinderIndex < 0 || level.cylinderIndex >= count) {
                level.cylinderIndex = 0;
            }
        }
        completeInternally(std::move(plan));
        return;
    }
    store_.proposal().proposeCylinders();
    const PlanInput input = store_.tech_;
    techRun_.start(
        store_.timing_.calcPause, store_.timing_.planTimeout,
        [input](const ostrakel::CancellationToken&) {
            BailoutPair pair{ostrakel::Planning::plan(input), std::nullopt};
            pair.bailout = ostrakel::Planning::bailout(input, false);
            // The charts draw the profiles: taken here, off the screens' thread.
            pair.plan.profile();
            if (pair.bailout) {
                pair.bailout->profile();
            }
            return pair;
        },
        [this](BailoutPair pair) {
            result_ = std::move(pair.plan);
            bailout_ = std::move(pair.bailout);
            techBusy_ = false;
            store_.announce({Field::result, Field::bailout, Field::techBusy});
            store_.cert_->checkPrompt();
        },
        [this, input](std::exception_ptr error) {
            result_ = ostrakel::Planning::failure(input, describe(error));
            techBusy_ = false;
            store_.announce({Field::result, Field::techBusy});
        });
    result_ = ostrakel::Planning::failure(input, ostrakel::I18n::text(calculatingText));
    bailout_.reset();
    techBusy_ = true;
    store_.announce({Field::result, Field::bailout, Field::techBusy});
    store_.vizu().recomputeVizu();
}

PlanResult StorePlans::selectedResult() const {
    if (showBailout_ && store_.tech_.hasBailoutPlan()) {
        return bailout_ ? *bailout_
                        : ostrakel::Planning::failure(store_.tech_,
                                                      ostrakel::I18n::text(noBailoutYetText));
    }
    return result_;
}

void StorePlans::load(const PlanInput& plan) {
    const bool asSaved = !VizuUxDrafts::unsaved(plan, store_.saved_);
    store_.setTech(plan);
    // What the planner put in on opening is no change of the diver's.
    cleanAs_.reset();
    if (asSaved) {
        cleanAs_ = store_.tech_;
    }
    store_.proposal().verifyProposal();
    store_.cert_->promptShown_.reset();
    store_.cert_->checkEquipmentPrompt();
}

void StorePlans::saveCurrent() {
    if (auto sealed = ostrakel::VizuAtlasRoutes::sealed(store_.tech_)) {
        store_.setTech(std::move(*sealed));
    }
    if (!ostrakel::isStorable(store_.tech_)) {
        if (auto said = VizuUxDrafts::notSavedMessage(store_.tech_)) {
            store_.drafts().stashVizuDraft(store_.tech_);
            store_.say(std::move(*said));
            return;
        }
        if (auto said = VizuUxDrafts::notSavedPlain(store_.tech_)) {
            store_.say(std::move(*said));
            return;
        }
        if (auto problem = ostrakel::validationProblem(store_.tech_)) {
            store_.say(Said::of(std::move(*problem)));
            return;
        }
    }
    store_.guided_->retitleBeforeSave();
    // Every new plan starts under the same name: saved beside another plan of that name, the two
    // would read as one in the lists and in the notice of the save.
    std::vector<std::string> taken;
    for (const auto& plan : store_.saved_) {
        if (plan.id != store_.tech_.id) {
            taken.push_back(plan.name);
        }
    }
    if (auto apart = VizuUxDrafts::namedApart(store_.tech_.name, taken);
        apart != store_.tech_.name) {
        auto renamed = store_.tech_;
        renamed.name = std::move(apart);
        store_.setTech(std::move(renamed));
    }
    auto copy = store_.tech_;
    copy.savedAt = ostrakel::Date::now();
    auto plans = store_.saved_;
    const auto same = std::find_if(plans.begin(), plans.end(),
                                   [&copy](const auto& plan) { return plan.id == copy.id; });
    if (same != plans.end()) {
        *same = copy;
    } else {
        plans.insert(plans.begin(), copy);
    }
    setSaved(std::move(plans));
    cleanAs_ = store_.tech_;
    if (store_.persist()) {
        store_.say(savedText, ostrakel::PlanCodes::shownName(copy));
    }
}

void StorePlans::completeInternally(PlanInput plan) {
    const bool clean = cleanAs_ && *cleanAs_ == store_.tech_;
    store_.writeTechInternally(std::move(plan));
    if (clean) {
        cleanAs_ = store_.tech_;
    }
}

void StorePlans::undoPlanChange() {
    if (replacedBySave_) {
        auto earlier = std::move(*replacedBySave_);
        replacedBySave_.reset();
        earlier.id = ostrakel::Uuid::random();
        auto plans = store_.saved_;
        // Right after the plan that took its place, which the save put first.
        plans.insert(plans.empty() ? plans.end() : plans.begin() + 1, earlier);
        setSaved(std::move(plans));
        if (store_.persist()) {
            store_.say(restoredText);
        }
        return;
    }
    if (!planBeforeChange_) {
        return;
    }
    undoOffered_ = false;
    // Edits made since the offer would go with the plan they were made to: the Undo keeps them
    // for an Undo of its own.
    const double laterRate = store_.recPlanner().rec().sac;
    const bool editedSince =
        (planAfterChange_ && !(*planAfterChange_ == store_.tech_)) ||
        (recRateBeforeChange_ && recRateAfterChange_ && *recRateAfterChange_ != laterRate);
    PlanInput later = store_.tech_;
    const bool rateTaken = recRateBeforeChange_.has_value();
    store_.setTech(*planBeforeChange_);
    if (recRateBeforeChange_) {
        RecState series = store_.recPlanner().rec();
        series.setRate(*recRateBeforeChange_);
        store_.recPlanner().setRec(std::move(series));
    }
    if (!editedSince) {
        setPlanBeforeChange(std::nullopt);
        store_.say(restoredText);
        return;
    }
    setPlanBeforeChange(std::move(later));
    if (rateTaken) {
        setRecRateBeforeChange(laterRate);
    }
    store_.sayWithUndo(restoredEditsKeptText);
}

void StorePlans::dropPlanBeforeChange() {
    replacedBySave_.reset();
    setPlanBeforeChange(std::nullopt);
}

void StorePlans::offerReplacedBack(ostrakel::PlanInput earlier) {
    // One offer at a time: the one shown is the one Undo takes back.
    setPlanBeforeChange(std::nullopt);
    replacedBySave_ = std::move(earlier);
}

void StorePlans::setPlanBeforeChange(std::optional<ostrakel::PlanInput> plan) {
    if (plan) {
        replacedBySave_.reset();
    }
    const bool withdrawn = !plan && !replacedBySave_;
    planBeforeChange_ = std::move(plan);
    recRateBeforeChange_.reset();
    undoOffered_ = false;
    planAfterChange_.reset();
    recRateAfterChange_.reset();
    store_.publish(Field::planBeforeChange);
    // Nothing is left to take back: a notice's Undo would do nothing.
    if (withdrawn) {
        store_.dropUndoButtons();
    }
}

bool StorePlans::undoChangesAnything() const {
    if (replacedBySave_) {
        return true;
    }
    if (!planBeforeChange_) {
        return false;
    }
    return !(*planBeforeChange_ == store_.tech_) ||
           (recRateBeforeChange_ && *recRateBeforeChange_ != store_.recPlanner().rec().sac);
}

void StorePlans::newTechPlan(std::optional<bool> ccr, bool sampleDepth) {
    bool kitGaveWay = false;
    PlanInput plan = freshPlan(ccr.value_or(store_.tech_.isCCR()), sampleDepth, kitGaveWay);
    if (kitGaveWay) {
        store_.kits().kitApplied_.insert(plan.id);
    }
    store_.setTech(std::move(plan));
    markTemplate();
    store_.cert_->checkEquipmentPrompt();
}

bool StorePlans::untouched(const PlanInput& plan) const {
    if (!opened_ || opened_->id != plan.id || !sameCalculation(plan, *opened_)) {
        return false;
    }
    if (plan.name == opened_->name) {
        return true;
    }
    const auto sample = PlanInput::sampleNameNow(plan.name);
    return sample && sample == PlanInput::sampleNameNow(opened_->name);
}

void StorePlans::startNewPlan() {
    const PlanInput left = store_.tech_;
    // A sample or new plan the diver never changed is not a plan lost; nor is a switch to cave
    // mode with nothing drawn, which is the plan it switched from, saved when that one is.
    const bool unsaved =
        VizuUxDrafts::unsaved(switchTakenBack(left).value_or(left), store_.saved_) &&
        !untouched(left) && !(cleanAs_ && *cleanAs_ == left);
    newTechPlan(std::nullopt);
    if (unsaved) {
        setPlanBeforeChange(left);
        store_.sayWithUndo(newPlanLeftUnsavedText, ostrakel::PlanCodes::shownName(left));
        return;
    }
    // An offer made for the plan left would now act on the new one: it goes with that plan.
    dropPlanBeforeChange();
}

bool breathedWithin(const PlanInput& plan) {
    if (plan.isCCR()) {
        return true;
    }
    return std::ranges::all_of(plan.levels, [&plan](const ostrakel::DiveLevel& level) {
        if (level.cylinderIndex < 0 ||
            static_cast<std::size_t>(level.cylinderIndex) >= plan.cylinders.size()) {
            return true;
        }
        const auto& gas = plan.cylinders[static_cast<std::size_t>(level.cylinderIndex)].gas;
        return ostrakel::GasTools::mod(gas, plan.settings.bottomPpO2Max, plan.env) + 1e-6 >=
               level.depthM;
    });
}

void StorePlans::setCaveMode(bool cave) {
    const PlanInput& plan = store_.tech_;
    if (cave == plan.vizu.has_value()) {
        return;
    }
    // A switch of mode types no figure: a plan nobody changed stays one, and still follows a
    // change of units.
    const bool untouchedBefore = untouched(plan);
    const auto keepUntouched = [this, untouchedBefore] {
        if (untouchedBefore) {
            keepAsOpened();
        }
    };
    if (cave) {
        PlanInput next =
            ostrakel::VizuFix181::startVizu(plan, ostrakel::VizuFix181::isOn(store_.defaults_));
        openWaterBefore_ = OpenWaterLevels{plan.levels, next, next.id};
        store_.setTech(std::move(next));
        openWaterBefore_->caveId = store_.tech_.id;
        keepUntouched();
        return;
    }
    if (auto back = switchTakenBack(plan)) {
        // Nothing was drawn: the switch is taken back as a whole, the saved plan's id with it.
        store_.setTech(std::move(*back));
        keepUntouched();
        return;
    }
    const bool ours = openWaterBefore_ && openWaterBefore_->caveId == plan.id;
    store_.setTech(ostrakel::VizuEdit::disable(plan, ours ? openWaterBefore_->levels
                                                          : freshPlan(plan.isCCR()).levels));
}

std::optional<PlanInput> StorePlans::switchTakenBack(const PlanInput& plan) const {
    if (!plan.vizu || !openWaterBefore_ || openWaterBefore_->caveId != plan.id ||
        !(*openWaterBefore_->switched.vizu == *plan.vizu)) {
        return std::nullopt;
    }
    PlanInput back = ostrakel::VizuEdit::restore(plan, openWaterBefore_->levels);
    back.id = openWaterBefore_->switched.id;
    return back;
}

PlanInput StorePlans::freshPlan(bool rebreather, bool sampleDepth) const {
    bool kitGaveWay = false;
    return freshPlan(rebreather, sampleDepth, kitGaveWay);
}

PlanInput StorePlans::freshPlan(bool rebreather, bool sampleDepth, bool& kitGaveWay) const {
    PlanInput plan = rebreather ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    plan.id = ostrakel::Uuid::random();
    plan.name = ostrakel::I18n::text(newPlanNameText);
    if (plan.cylinders.size() >= 2) {
        plan.cylinders.resize(1, plan.cylinders.front());
    }
    for (auto& level : plan.levels) {
        level.cylinderIndex = 0;
    }
    const auto& defaults = store_.kits().planDefaults();
    // The sample's model is nobody's choice: a new plan is worked out on the diver's gradient
    // factors, the model their defaults name.
    plan.settings.model = ostrakel::DecoModel::buhlmannGF(defaults.gfLow, defaults.gfHigh);
    plan.settings.gfsHigh.reset();
    plan = defaults.appliedToNew(plan, store_.equipment_);
    plan = ostrakel::OwHanded181::newCcr(plan, ostrakel::OwUi::isOn(store_.defaults_));
    // The limits of the plan being replaced: the new one has none of its own yet.
    plan = withNewPlanGas(std::move(plan), sampleDepth,
                          store_.proposal().certGasLimits(store_.tech_), kitGaveWay);
    return plan.withMinimumSwitchTime();
}

PlanInput withNewPlanGas(PlanInput plan, bool atDepth,
                         const std::optional<ostrakel::CertCapabilities>& limits,
                         bool& kitGaveWay) {
    kitGaveWay = false;
    // The diver's main kit is their own gas: no proposal takes its cylinders away, unless its
    // gas cannot be breathed at the depth the new plan is dived at.
    const bool own = plan.equipmentChoice == ostrakel::PlanInput::equipmentOwn;
    if (own && (!atDepth || breathedWithin(plan))) {
        return plan;
    }
    plan.settings.gasSetProposed = true;
    plan.settings.gasSetAccepted.reset();
    if (auto proposed = ostrakel::GasProposal::fresh(plan, limits, std::nullopt)) {
        plan = std::move(*proposed);
        // Marked as the diver's own, the proposal would be kept as their kit wherever the own
        // kit wins (a cave line, the equipment prompt); taking the proposal marks it so.
        if (own) {
            plan.equipmentChoice.reset();
            kitGaveWay = true;
        }
    }
    return plan;
}

void StorePlans::markTemplate() {
    templatePlan_ = std::make_pair(store_.tech_.id, store_.tech_.cylinders);
    rememberOpened(store_.tech_);
}

void StorePlans::rememberOpened(const PlanInput& plan) {
    opened_ = plan;
    if (store_.readOnly()) {
        return;
    }
    try {
        store_.storage_->save(plan, openedFile);
    } catch (const ostrakel::Error&) {
        // Only the next start is left to take the opened plan for the diver's work.
    }
}

void StorePlans::keepAsOpened() {
    rememberOpened(store_.tech_);
}

void StorePlans::leaveForDraft(const PlanInput& plan) {
    std::erase_if(draftsOpened_, [&plan](const PlanInput& opened) {
        return opened.id == plan.id || opened.isCCR() == plan.isCCR();
    });
    if (untouched(plan)) {
        draftsOpened_.push_back(*opened_);
    }
}

void StorePlans::takeUpDraft(const PlanInput& plan) {
    const auto found =
        std::find_if(draftsOpened_.begin(), draftsOpened_.end(),
                     [&plan](const PlanInput& opened) { return opened.id == plan.id; });
    if (found == draftsOpened_.end()) {
        return;
    }
    PlanInput opened = std::move(*found);
    draftsOpened_.erase(found);
    std::optional<PlanInput> before = std::exchange(opened_, std::move(opened));
    if (!untouched(plan)) {
        opened_ = std::move(before);
        return;
    }
    rememberOpened(*opened_);
    // The draft kept the figures of the units it was left in.
    const ostrakel::UnitSystem now = store_.kits().units();
    for (const auto other : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
        if (other != now) {
            followUnits(other, now);
        }
    }
}

void StorePlans::nameSampleForDiver() {
    auto named = ostrakel::PlanInput::sampleNameNow(store_.tech_.name,
                                                    ostrakel::sampleNameDepthM(store_.tech_));
    if (!named || *named == store_.tech_.name) {
        return;
    }
    PlanInput plan = store_.tech_;
    plan.name = std::move(*named);
    store_.setTech(std::move(plan));
}

void StorePlans::followUnits(ostrakel::UnitSystem from, ostrakel::UnitSystem to) {
    // A saved plan keeps the figures and name it was saved with, read in the new units: restated
    // or renamed, it would stand apart from its own save and count as a plan left unsaved.
    if (!VizuUxDrafts::unsaved(store_.tech_, store_.saved_)) {
        return;
    }
    if (untouched(store_.tech_)) {
        PlanInput plan = store_.tech_.withDefaultsIn(from, to);
        if (!(plan == store_.tech_)) {
            // Still the template the equipment prompt knows, in the new units.
            const bool asTemplate = templatePlan_ && templatePlan_->first == plan.id &&
                                    templatePlan_->second == store_.tech_.cylinders;
            store_.setTech(std::move(plan));
            if (asTemplate) {
                templatePlan_->second = store_.tech_.cylinders;
            }
            nameSampleForDiver();
            rememberOpened(store_.tech_);
            return;
        }
    }
    nameSampleForDiver();
}

void StorePlans::setSaved(std::vector<PlanInput> plans) {
    store_.saved_ = std::move(plans);
    store_.guided_->savedChanged();
    store_.publish(Field::saved);
    emit store_.savedChanged();
    bool sealedAny = false;
    auto sealed = store_.saved_;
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

void StorePlans::addPlan(const PlanInput& plan) {
    auto plans = store_.saved_;
    std::erase_if(plans, [&plan](const auto& other) { return other.id == plan.id; });
    setSaved(plans);
    plans.insert(plans.begin(), plan);
    setSaved(std::move(plans));
    store_.persist();
}

} // namespace trevanor
