// The cave wizard's side of the state: its context, new and resumed plans, undo and redo.
#include "trevanor/state/store.hpp"

#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_draft_list.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/network/vizu_entry.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QPointer>

#include <algorithm>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::VizuProfile;

namespace {

constexpr ostrakel::TextId wetNotesHeadingText{14};
constexpr std::size_t newNameSeed = 76;
constexpr std::size_t nameLimit = 80;

bool sameIdIgnoringCase(std::string_view a, std::string_view b) {
    return ostrakel::lowerCased(a) == ostrakel::lowerCased(b);
}

} // namespace

ostrakel::VizuHistory Store::makeVizuHistory(Store* store) {
    ostrakel::VizuHistory history;
    history.setOnChange([store] { store->publish(Field::vizuHistory); });
    return history;
}

VizuBoardUI& Store::vizuBoardUI() {
    if (!vizuBoardUI_) {
        vizuBoardUI_ = std::make_unique<VizuBoardUI>(defaults_);
    }
    return *vizuBoardUI_;
}

std::shared_ptr<VizuBackdropStore> Store::vizuBackdrops() {
    if (!vizuBackdrops_) {
        vizuBackdrops_ = std::make_shared<VizuBackdropStore>(dir_ / "cavebackdrops");
    }
    return vizuBackdrops_;
}

void Store::editVizuMax(const VizuWizardContext::Transform& transform) {
    PlanInput next = transform(tech_);
    if (next == tech_) {
        return;
    }
    setTech(std::move(next));
}

void Store::vizuUndo() {
    if (auto back = vizuHistory_.undo(tech_)) {
        setTech(std::move(*back));
    }
}

void Store::vizuRedo() {
    if (auto forward = vizuHistory_.redo(tech_)) {
        setTech(std::move(*forward));
    }
}

std::string Store::vizuWetNotes() const {
    if (tech_.vizu && vizuResult_) {
        const std::string slate = ostrakel::PlatformWording::gasWords(
            ostrakel::VizuInventorySheet::slate(tech_, *vizuResult_), tech_);
        return ostrakel::PrintFailMark::shareText(slate, *vizuResult_);
    }
    std::string text = ostrakel::I18n::text(wetNotesHeadingText);
    text += ostrakel::PlanFormatter::wetNotes(tech_, selectedResult(), nullptr);
    text += planNotesSuffix();
    return text;
}

std::optional<std::string> Store::vizuSiteName() const {
    if (!tech_.siteId) {
        return std::nullopt;
    }
    for (const auto& site : sites_) {
        if (sameIdIgnoringCase(site.id(), *tech_.siteId)) {
            if (const auto* name = site.value.find("name")) {
                if (const auto* text = name->asString()) {
                    return *text;
                }
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<VizuProfile> Store::planProfileFor(const std::optional<std::string>& siteId) const {
    if (!siteId) {
        return std::nullopt;
    }
    for (const auto& profile : vizuProfiles_) {
        if (profile.siteId && sameIdIgnoringCase(*profile.siteId, *siteId) &&
            ostrakel::VizuEntry::hasPlan(profile)) {
            return profile;
        }
    }
    if (vizuProfileInUse_ && vizuProfileInUse_->siteId &&
        sameIdIgnoringCase(*vizuProfileInUse_->siteId, *siteId) &&
        ostrakel::VizuEntry::hasPlan(vizuProfileInUse_)) {
        return vizuProfileInUse_;
    }
    return std::nullopt;
}

void Store::newVizuWizardPlan(bool ccr) {
    newTechPlan(ccr);
    std::vector<std::string> taken;
    taken.reserve(saved_.size() + vizuDrafts_.size());
    for (const auto& plan : saved_) {
        taken.push_back(plan.name);
    }
    for (const auto& draft : vizuDrafts_) {
        taken.push_back(draft.name);
    }
    PlanInput plan = ostrakel::VizuKits::forNewPlan(ostrakel::VizuEdit::empty(tech_));
    const std::string seed =
        ostrakel::firstGraphemes(VizuUxText::text("NEW_PLAN_NAME"), newNameSeed);
    plan.name =
        ostrakel::firstGraphemes(ostrakel::VizuDraftList::distinctName(seed, taken), nameLimit);
    setTech(std::move(plan));
    vizuHistory_.reset(tech_.id);
}

void Store::resumeVizuDraft(const ostrakel::Uuid& id) {
    const auto draft = std::find_if(vizuDrafts_.begin(), vizuDrafts_.end(),
                                    [&id](const PlanInput& d) { return d.id == id; });
    if (draft == vizuDrafts_.end() || tech_.id == id) {
        return;
    }
    PlanInput plan = *draft; // the hook may change the drafts under the iterator
    setTech(std::move(plan));
    removeVizuDraft(id);
    vizuHistory_.reset(tech_.id);
}

VizuWizardContext Store::vizuWizardContext() {
    VizuWizardContext ctx{.input = tech_};
    ctx.result = vizuResult_;
    ctx.busy = vizuBusy_;
    ctx.checking = vizuChecking_;
    ctx.error = vizuError_;
    ctx.profile = vizuProfileForRoute();
    ctx.canUndo = vizuHistory_.canUndo(ctx.input.id);
    ctx.canRedo = vizuHistory_.canRedo(ctx.input.id);
    ctx.shareText = vizuWetNotes();
    ctx.backdrops = vizuBackdrops();
    ctx.siteName = vizuSiteName();
    ctx.entryProfile = planProfileFor(ctx.input.siteId);
    ctx.defaults = &defaults_;
    ctx.diveLog = log_;
    ctx.planDefaults = planDefaults_;

    const QPointer<Store> self(this);
    ctx.edit = [self](const VizuWizardContext::Transform& transform) {
        if (!self) {
            return;
        }
        const PlanInput before = self->tech_;
        self->editVizuMax(transform);
        self->vizuHistory_.record(before, self->tech_);
    };
    ctx.undo = [self] {
        if (self) {
            self->vizuUndo();
        }
    };
    ctx.redo = [self] {
        if (self) {
            self->vizuRedo();
        }
    };
    ctx.save = [self] {
        if (self) {
            self->saveCurrent();
        }
    };
    ctx.say = [self](const std::string& text) {
        if (self) {
            self->say(text);
        }
    };
    ctx.useProfile = [self](const VizuProfile& profile) {
        if (self) {
            self->useVizuProfile(profile);
        }
    };
    ctx.atlasEdit = [self](const ostrakel::VizuAtlasRoute& route) {
        if (self) {
            self->editAtlasRoute(route);
        }
    };
    ctx.atlasDetach = [self] {
        if (self) {
            self->detachAtlasRoute();
        }
    };
    ctx.atlasRestore = [self] {
        if (self) {
            self->restoreAtlasRoute();
        }
    };
    ctx.fullCheck = [self](const PlanInput& plan, QObject* receiver,
                           const VizuWizardContext::CheckDone& done) {
        if (self) {
            self->vizuFullCheck(plan, receiver, done);
        } else if (done) {
            done(std::nullopt);
        }
    };
    ctx.logWithWeights = [self](double kilograms) {
        if (self) {
            self->addLogFromPlan(kilograms);
        }
    };
    ctx.logFromPlan = [self] {
        if (self) {
            self->addVizuLogFromPlan();
        }
    };
    ctx.saveProfile = [self](const VizuProfile& profile) {
        return self && self->upsertVizuProfile(profile);
    };
    return ctx;
}

} // namespace trevanor
