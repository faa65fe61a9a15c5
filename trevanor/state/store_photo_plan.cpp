// The state's side of the photo-to-plan wizard: the host it hands out and the new plan.

#include "trevanor/state/store_photo_plan.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/drawing/vizu_backdrop_files.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <QPointer>

namespace trevanor {

// Connects the photo wizard to the state through callbacks and turns its traced result into the
// current plan. `photoPlanHost` wraps the state in a guarded pointer, so its callbacks may be
// called after the state is gone. `newPhotoPlan` works in a fixed order: remember the old plan,
// open a fresh one, fill in the traced line, store the photo under the new plan's id, and offer
// the undo last.
StorePhotoPlan::StorePhotoPlan(Store& store) : store_(store) {}

PhotoPlanHost StorePhotoPlan::photoPlanHost() {
    QPointer<Store> self(&store_);
    PhotoPlanHost host;
    // This callback and the two that answer later check `self` at each call, because the wizard
    // may hold the host longer than the state lives.
    host.create = [self](const ostrakel::VizuPhotoPlan::Built& built, const QImage& image,
                         const ostrakel::VizuPhotoPlan::Scale& scale,
                         ostrakel::VizuPhotoPlan::Px origin,
                         const std::optional<ostrakel::VizuAtlasMap::SourceRef>& source) {
        if (self) {
            self->photoPlan().newPhotoPlan(built, image, scale, origin, source);
        }
    };
    host.recognizer = [] {
        return std::shared_ptr<ostrakel::TextRecognizer>(ostrakel::makeEngineRecognizer());
    };
    host.recipient = [self](std::function<void(std::optional<std::string>)> done) {
        if (!self) {
            done(std::nullopt);
            return;
        }
        self->photoPlan().vizuPhotoRecipient(std::move(done));
    };
    host.cloud = [self](const QByteArray& jpeg, int w, int h, bool consent,
                        std::function<void(PhotoPlanHost::Cloud)> done) {
        if (!self) {
            // The default answer is `offline` without a suggestion, so a waiting caller still
            // hears back.
            done({});
            return;
        }
        self->photoPlan().vizuPhotoRead(jpeg, w, h, consent, std::move(done));
    };
    return host;
}

void StorePhotoPlan::newPhotoPlan(const ostrakel::VizuPhotoPlan::Built& built, const QImage& image,
                                  const ostrakel::VizuPhotoPlan::Scale& scale,
                                  ostrakel::VizuPhotoPlan::Px origin,
                                  const std::optional<ostrakel::VizuAtlasMap::SourceRef>& source) {
    constexpr std::size_t maxNameChars = 80;
    // The plan left is kept for the Undo, as it stands: saving it would put an edit the diver
    // never saved over its stored copy.
    ostrakel::PlanInput before = store_.tech_;
    // Open circuit, and no sample depth, since the traced line set below gives the plan its shape.
    store_.plans().newTechPlan(false, false);
    ostrakel::PlanInput plan = ostrakel::VizuEdit::enable(store_.tech_);
    // A sheet without a title would leave the plan nameless in the list of plans.
    const bool titled = source && source->title.find_first_not_of(" \t\n") != std::string::npos;
    // The cut counts whole graphemes, so a letter with its combining accents is never split at the
    // limit of 80. A title of blanks only, such as two spaces and a tab, counts as untitled and
    // takes the catalogue's text.
    plan.name = ostrakel::firstGraphemes(
        titled ? source->title : ostrakel::VizuPhotoPlan::Text::text("TITLE"), maxNameChars);
    plan = ostrakel::VizuEdit::update(plan, [&](ostrakel::VizuPlan& vizu) {
        vizu.points = built.points;
        // Emptied together with the change of points, so no stage of the plan enabled above stays
        // on a line it was not made for.
        vizu.stages.clear();
        auto draft = built.draft;
        draft.source = source;
        vizu.photoPlan = std::move(draft);
    });
    store_.setTech(std::move(plan));
    if (auto backdrops = store_.wizard().vizuBackdrops()) {
        // Comes after `setTech` because the photo is filed under the current plan's id. The
        // placement is written only when the image was stored; without a backdrop the plan is
        // still created.
        if (backdrops->store(store_.tech_.id, false, image)) {
            const auto placement = photoPlanPlacement(scale.mPerPx, origin);
            ostrakel::VizuBackdropFiles::Meta meta;
            meta.a = placement.a;
            meta.b = 0;
            meta.c = 0;
            meta.d = placement.d;
            meta.e = placement.e;
            meta.f = placement.f;
            backdrops->saveMeta(store_.tech_.id, false, meta);
        }
    }
    store_.plans().markTemplate();
    store_.wizard().vizuHistory().reset(store_.tech_.id);
    store_.plans().setPlanBeforeChange(std::move(before));
    // Said last, when both the plan to restore and the finished new plan are in place.
    store_.sayWithUndo(
        Said::keyed(&Said::tableText<&ostrakel::VizuPhotoPlan::Text::table>, "BANNER"));
}

} // namespace trevanor
