// The cave wizard's side of the state: its context, new and resumed plans, undo and redo.
#include "trevanor/state/store_wizard.hpp"

#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/plan_wet_notes.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_atlas.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"
#include "trevanor/state/vizu_board_ui.hpp"

#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_draft_list.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/network/vizu_entry.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Gives the cave wizard a snapshot of the current plan and a set of actions that work on the live
// state through `Store`. A wizard edit runs through `editVizuMax` into `setTech` and is then
// recorded as one undo step, while edits made elsewhere come in through `recordTechEdit`. The
// flags `stepping_` and `editing_` keep those two ways apart, so that an undo, a redo or a wizard
// edit is not recorded a second time. Plans newly made or resumed from a draft are set first and
// the undo history is reset after that, to the new plan's id.
StoreWizard::StoreWizard(Store& store) : store_(store), vizuHistory_(makeVizuHistory(&store)) {}

StoreWizard::~StoreWizard() = default;

using ostrakel::PlanInput;
using ostrakel::VizuProfile;

namespace {

// The seed is cut four graphemes shorter than `nameLimit`, which leaves room for what
// `distinctName` may add to tell the name apart. Were both 80, the second cut could take off that
// addition and give a name already taken.
constexpr std::size_t newNameSeed = 76;
constexpr std::size_t nameLimit = 80;

// Plans made for a site by `StorePlace` hold the site id in lower case, while a stored record may
// spell it otherwise, so a plain comparison could miss the site.
bool sameIdIgnoringCase(std::string_view a, std::string_view b) {
    return ostrakel::lowerCased(a) == ostrakel::lowerCased(b);
}

} // namespace

// The callback holds the `Store` pointer and nothing of the local `history`, so it stays valid
// once the history has become the member.
ostrakel::VizuHistory StoreWizard::makeVizuHistory(Store* store) {
    ostrakel::VizuHistory history;
    history.setOnChange([store] { store->publish(Field::vizuHistory); });
    return history;
}

VizuBoardUI& StoreWizard::vizuBoardUI() {
    if (!vizuBoardUI_) {
        vizuBoardUI_ = std::make_unique<VizuBoardUI>(store_.defaults_);
    }
    return *vizuBoardUI_;
}

// The pointer is shared: a wizard context that holds it keeps the photo store alive even after the
// state has gone.
std::shared_ptr<VizuBackdropStore> StoreWizard::vizuBackdrops() {
    if (!vizuBackdrops_) {
        vizuBackdrops_ = std::make_shared<VizuBackdropStore>(store_.dir_ / "cavebackdrops");
    }
    return vizuBackdrops_;
}

void StoreWizard::editVizuMax(const VizuWizardContext::Transform& transform) {
    PlanInput next = transform(store_.tech_);
    if (next == store_.tech_) {
        return;
    }
    store_.setTech(std::move(next));
}

void StoreWizard::vizuUndo() {
    if (auto back = vizuHistory_.undo(store_.tech_)) {
        // `setTech` runs with `stepping_` on, so a `recordTechEdit` during it returns at once and
        // the step back does not become a new step. The former value is put back rather than
        // false, which keeps a nested call right.
        const bool was = std::exchange(stepping_, true);
        store_.setTech(std::move(*back));
        stepping_ = was;
    }
}

void StoreWizard::vizuRedo() {
    if (auto forward = vizuHistory_.redo(store_.tech_)) {
        const bool was = std::exchange(stepping_, true);
        store_.setTech(std::move(*forward));
        stepping_ = was;
    }
}

// Works on the change from `before` to the plan now in `tech_` and writes nothing to the plan
// itself: the caller gets a changed copy. For example, an out-and-back plan with 5 minutes at the
// target becomes a through-trip, and the 5 is held with the plan's id. When the same plan turns
// out-and-back again with 0 minutes, the copy returned has 5.
std::optional<PlanInput> StoreWizard::targetHoldBack(const PlanInput& before) {
    const PlanInput& now = store_.tech_;
    if (!before.vizu || !now.vizu || before.id != now.id) {
        return std::nullopt;
    }
    const auto was = before.vizu->kind();
    const auto is = now.vizu->kind();
    const auto outAndBack = ostrakel::VizuRouteKind::outAndBack;
    if (was == outAndBack && is != outAndBack) {
        // Each switch away overwrites what was held, a zero too, so the figure is that of the
        // latest out-and-back form of one plan.
        heldTargetHold_.emplace(now.id, before.vizu->targetHoldMin);
        return std::nullopt;
    }
    // A figure other than 0 already in the plan wins over the held one, and an undo or redo
    // restores its own figure, so neither is touched. Written as `!(x > 0)`, the last test turns
    // away a NaN as well as zero and negative values.
    if (was == outAndBack || is != outAndBack || stepping_ || !heldTargetHold_ ||
        heldTargetHold_->first != now.id || now.vizu->targetHoldMin != 0 ||
        !(heldTargetHold_->second > 0)) {
        return std::nullopt;
    }
    PlanInput back = now;
    back.vizu.mutate().targetHoldMin = heldTargetHold_->second;
    return back;
}

void StoreWizard::recordTechEdit(const PlanInput& before) {
    // One cave line on either side is enough to go on, so adding the line to a plan or taking it
    // away can still become a step.
    if (stepping_ || editing_ || !(before.vizu || store_.tech_.vizu)) {
        return;
    }
    // The name field writes each letter as it is typed: no letter is a step of its own.
    PlanInput renamedOnly = store_.tech_;
    // With the old name put back, a plan equal to `before` differed in its name alone.
    renamedOnly.name = before.name;
    if (renamedOnly == before) {
        return;
    }
    vizuHistory_.record(before, store_.tech_);
}

std::string StoreWizard::vizuWetNotes() const {
    if (store_.tech_.vizu && store_.vizu().vizuResult()) {
        // The shown name goes into a copy, so making the text never renames the plan.
        auto named = store_.tech_;
        named.name = ostrakel::PlanCodes::shownName(store_.tech_);
        const std::string slate = ostrakel::PlatformWording::gasWords(
            ostrakel::VizuInventorySheet::slate(named, *store_.vizu().vizuResult()), store_.tech_);
        return ostrakel::PrintFailMark::shareText(slate, *store_.vizu().vizuResult());
    }
    return PlanWetNotes::of(store_, store_.plans().selectedResult(), nullptr);
}

std::optional<std::string> StoreWizard::vizuSiteName() const {
    if (!store_.tech_.siteId) {
        return std::nullopt;
    }
    for (const auto& site : store_.sites_) {
        if (sameIdIgnoringCase(site.id(), *store_.tech_.siteId)) {
            const ostrakel::AnyJSON value = site.value();
            // The site is read as raw JSON: a name that is missing or not a text gives none, and
            // the search ends at the first site with the id.
            if (const auto* name = value.find("name")) {
                if (const auto* text = name->asString()) {
                    return *text;
                }
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<VizuProfile>
StoreWizard::planProfileFor(const std::optional<std::string>& siteId) const {
    if (!siteId) {
        return std::nullopt;
    }
    for (const auto& profile : store_.vizuProfiles_) {
        if (profile.siteId && sameIdIgnoringCase(*profile.siteId, *siteId) &&
            ostrakel::VizuEntry::hasPlan(profile)) {
            return profile;
        }
    }
    // Reached when no stored profile of the site holds a plan. The profile in use has to pass the
    // same two tests, or a cave of another site could be offered as this one's entry.
    if (store_.caves().vizuProfileInUse() && store_.caves().vizuProfileInUse()->siteId &&
        sameIdIgnoringCase(*store_.caves().vizuProfileInUse()->siteId, *siteId) &&
        ostrakel::VizuEntry::hasPlan(store_.caves().vizuProfileInUse())) {
        return store_.caves().vizuProfileInUse();
    }
    return std::nullopt;
}

void StoreWizard::newVizuWizardPlan(bool ccr) {
    store_.plans().newTechPlan(ccr, false);
    // Names of saved plans and of drafts are gathered together, since the new name must differ
    // from both.
    std::vector<std::string> taken;
    taken.reserve(store_.saved_.size() + store_.drafts().vizuDrafts().size());
    for (const auto& plan : store_.saved_) {
        taken.push_back(plan.name);
    }
    for (const auto& draft : store_.drafts().vizuDrafts()) {
        taken.push_back(draft.name);
    }
    PlanInput plan = ostrakel::VizuKits::forNewPlan(ostrakel::VizuEdit::empty(store_.tech_));
    const std::string seed =
        ostrakel::firstGraphemes(VizuUxText::text("NEW_PLAN_NAME"), newNameSeed);
    plan.name =
        ostrakel::firstGraphemes(ostrakel::VizuDraftList::distinctName(seed, taken), nameLimit);
    store_.setTech(std::move(plan));
    // The new line is the plan opened, not an edit of the diver's on the plan it was made from.
    store_.plans().keepAsOpened();
    // Comes last, so that nothing recorded while the new plan was being set stays as a step that
    // would lead back to the former plan.
    vizuHistory_.reset(store_.tech_.id);
}

void StoreWizard::resumeVizuDraft(const ostrakel::Uuid& id) {
    const auto draft =
        std::find_if(store_.drafts().vizuDrafts().begin(), store_.drafts().vizuDrafts().end(),
                     [&id](const PlanInput& d) { return d.id == id; });
    if (draft == store_.drafts().vizuDrafts().end() || store_.tech_.id == id) {
        return;
    }
    PlanInput plan = *draft; // the hook may change the drafts under the iterator
    store_.setTech(std::move(plan));
    // The draft goes only after its plan is the current one, so there is no moment at which the
    // plan is in neither place.
    store_.drafts().removeVizuDraft(id);
    vizuHistory_.reset(store_.tech_.id);
}

VizuWizardContext StoreWizard::vizuWizardContext() {
    VizuWizardContext ctx{.input = store_.tech_};
    ctx.result = store_.vizu().vizuResult();
    ctx.busy = store_.vizu().vizuBusy();
    ctx.checking = store_.vizu().vizuChecking();
    ctx.error = store_.vizu().vizuError();
    ctx.profile = store_.caves().vizuProfileForRoute();
    ctx.canUndo = vizuHistory_.canUndo(ctx.input.id);
    ctx.canRedo = vizuHistory_.canRedo(ctx.input.id);
    ctx.shareText = vizuWetNotes();
    ctx.backdrops = vizuBackdrops();
    ctx.siteName = vizuSiteName();
    ctx.entryProfile = planProfileFor(ctx.input.siteId);
    // A pointer, not a copy: unlike the guarded actions below, it must not be used after the state
    // has gone.
    ctx.defaults = &store_.defaults_;
    ctx.diveLog = store_.log_;
    ctx.planDefaults = store_.kits().planDefaults();

    // The actions may be called after the state has gone. Each checks this guarded pointer first
    // and then does nothing, or gives the answer for a failure where one is expected.
    const QPointer<Store> self(&store_);
    ctx.edit = [self](const VizuWizardContext::Transform& transform) {
        if (!self) {
            return;
        }
        auto& wizard = self->wizard();
        // Taken from the live state and not from `ctx.input`, which may be older than the plan
        // when the action is called.
        const PlanInput before = self->tech_;
        // With `editing_` on, `recordTechEdit` skips the change made by `setTech`. The one record
        // after it is then the only one, and a single undo takes the whole edit back.
        const bool was = std::exchange(wizard.editing_, true);
        wizard.editVizuMax(transform);
        wizard.editing_ = was;
        // The wizard's own edits are steps whatever they change, its name too.
        wizard.vizuHistory_.record(before, self->tech_);
    };
    ctx.undo = [self] {
        if (self) {
            self->wizard().vizuUndo();
        }
    };
    ctx.redo = [self] {
        if (self) {
            self->wizard().vizuRedo();
        }
    };
    ctx.save = [self] {
        if (self) {
            self->plans().saveCurrent();
        }
    };
    ctx.say = [self](const Said& said) {
        if (self) {
            self->say(said);
        }
    };
    ctx.useProfile = [self](const VizuProfile& profile) {
        if (self) {
            self->caves().useVizuProfile(profile);
        }
    };
    ctx.atlasEdit = [self](const ostrakel::VizuAtlasRoute& route) {
        if (self) {
            self->atlas().editAtlasRoute(route);
        }
    };
    ctx.atlasDetach = [self] {
        if (self) {
            self->atlas().detachAtlasRoute();
        }
    };
    ctx.atlasRestore = [self] {
        if (self) {
            self->atlas().restoreAtlasRoute();
        }
    };
    ctx.fullCheck = [self](const PlanInput& plan, QObject* receiver,
                           const VizuWizardContext::CheckDone& done) {
        if (self) {
            self->vizu().vizuFullCheck(plan, receiver, done);
        } else if (done) {
            // The caller waits for `done`, so it is answered with none even when no state is left
            // to run the check.
            done(std::nullopt);
        }
    };
    ctx.logWithWeights = [self](double kilograms) {
        if (self) {
            self->diveLog().addLogFromPlan(kilograms);
        }
    };
    ctx.logFromPlan = [self] {
        if (self) {
            self->diveLog().addVizuLogFromPlan();
        }
    };
    ctx.saveProfile = [self](const VizuProfile& profile) {
        return self && self->caves().upsertVizuProfile(profile);
    };
    return ctx;
}

// Carries the look-up function and the key instead of a finished text.
Said atlasBusyNotice() {
    return Said::keyed(&ostrakel::VizuAtlasRoutes::text, ostrakel::VizuRoutePlanner::atlasBusyKey);
}

} // namespace trevanor
