// The plan form's offer to trace a photo plan's route again over its saved map photo.
#include "trevanor/cave/photo/photo_plan_retrace_block.hpp"

#include "trevanor/cave/photo/photo_retrace_busy.hpp"
#include "trevanor/cave/photo/photo_retrace_room.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/photo_plan_retrace.hpp"
#include "trevanor/state/photo_retrace_run.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_photo_plan.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/text/platform_wording.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using Rebuild::q;

bool PhotoPlanRetraceBlock::offered(Store& store) {
    const auto& input = store.tech();
    return input.vizu && input.vizu->photoPlan &&
           PhotoPlanRetrace::can(input, *store.wizard().vizuBackdrops());
}

PhotoPlanRetraceBlock::PhotoPlanRetraceBlock(Store& store, QWidget* parent) : QWidget(parent) {
    setObjectName("photoPlanRetraceBlock");
    auto* column = new QVBoxLayout(this);
    // A section of its own above the route: kept apart from the route's heading.
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(4);
    auto* button = new QPushButton(q(ostrakel::VizuPhotoPlan::Text::text("AUTO_TRACE")), this);
    button->setObjectName("photoPlanRetrace");
    PhotoRetraceRun& run = store.photoPlan().photoRetrace();
    button->setEnabled(!run.running());
    connect(button, &QPushButton::clicked, this,
            [&store] { store.photoPlan().retracePhotoPlanRoute(); });
    connect(&run, &PhotoRetraceRun::changed, button,
            [button, &run] { button->setEnabled(!run.running()); });
    column->addWidget(button, 0, Qt::AlignLeft);
    auto* room =
        new PhotoRetraceRoom({new PhotoRetraceBusy(
                                 run, [&store] { store.photoPlan().cancelPhotoPlanRetrace(); },
                                 QStringLiteral("photoPlanRetrace"))},
                             nullptr, {}, this);
    room->setObjectName("photoPlanRetrace.room");
    column->addWidget(room);
    namespace W = ostrakel::PlatformWording;
    auto* hint = new QLabel(q(W::hasMac("PP_ROUTE_HINT")
                                  ? W::text("MAC_PP_ROUTE_HINT")
                                  : ostrakel::VizuPhotoPlan::Text::text("ROUTE_HINT")),
                            this);
    hint->setObjectName("photoPlanRetrace.hint");
    TextStyles::note(hint);
    column->addWidget(hint);
}

} // namespace trevanor
