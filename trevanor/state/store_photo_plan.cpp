// The state's side of the photo-to-plan wizard: the host it hands out and the new plan.
#include "trevanor/state/store_photo_plan.hpp"

#include "trevanor/state/store.hpp"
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

PhotoPlanPlacement photoPlanPlacement(double mPerPx, ostrakel::VizuPhotoPlan::Px origin) {
    return {mPerPx, -mPerPx, -origin.x * mPerPx, origin.y * mPerPx};
}

PhotoPlanHost Store::photoPlanHost() {
    QPointer<Store> self(this);
    PhotoPlanHost host;
    host.create = [self](const ostrakel::VizuPhotoPlan::Built& built, const QImage& image,
                         const ostrakel::VizuPhotoPlan::Scale& scale,
                         ostrakel::VizuPhotoPlan::Px origin,
                         const std::optional<ostrakel::VizuAtlasMap::SourceRef>& source) {
        if (self) {
            self->newPhotoPlan(built, image, scale, origin, source);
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
        self->vizuPhotoRecipient(std::move(done));
    };
    host.cloud = [self](const QByteArray& jpeg, int w, int h, bool consent,
                        std::function<void(PhotoPlanHost::Cloud)> done) {
        if (!self) {
            done({});
            return;
        }
        self->vizuPhotoRead(jpeg, w, h, consent, std::move(done));
    };
    return host;
}

void Store::newPhotoPlan(const ostrakel::VizuPhotoPlan::Built& built, const QImage& image,
                         const ostrakel::VizuPhotoPlan::Scale& scale,
                         ostrakel::VizuPhotoPlan::Px origin,
                         const std::optional<ostrakel::VizuAtlasMap::SourceRef>& source) {
    constexpr std::size_t maxNameChars = 80;
    saveCurrent();
    ostrakel::PlanInput before = tech_;
    newTechPlan(false);
    ostrakel::PlanInput plan = ostrakel::VizuEdit::enable(tech_);
    // A sheet without a title would leave the plan nameless in the list of plans.
    const bool titled = source && source->title.find_first_not_of(" \t\n") != std::string::npos;
    plan.name = ostrakel::firstGraphemes(
        titled ? source->title : ostrakel::VizuPhotoPlan::Text::text("TITLE"), maxNameChars);
    plan = ostrakel::VizuEdit::update(plan, [&](ostrakel::VizuPlan& vizu) {
        vizu.points = built.points;
        vizu.stages.clear();
        auto draft = built.draft;
        draft.source = source;
        vizu.photoPlan = std::move(draft);
    });
    setTech(std::move(plan));
    if (auto backdrops = vizuBackdrops()) {
        if (backdrops->store(tech_.id, false, image)) {
            const auto placement = photoPlanPlacement(scale.mPerPx, origin);
            ostrakel::VizuBackdropFiles::Meta meta;
            meta.a = placement.a;
            meta.b = 0;
            meta.c = 0;
            meta.d = placement.d;
            meta.e = placement.e;
            meta.f = placement.f;
            backdrops->saveMeta(tech_.id, false, meta);
        }
    }
    markTemplate();
    vizuHistory_.reset(tech_.id);
    setPlanBeforeChange(std::move(before));
    sayWithUndo(ostrakel::VizuPhotoPlan::Text::text("BANNER"));
}

} // namespace trevanor
