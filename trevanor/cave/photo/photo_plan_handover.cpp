// The photo-to-plan wizard as the atlas's map-sheet page hands a page to it.
#include "trevanor/cave/photo/photo_plan_handover.hpp"

#include "trevanor/atlas/vizu_atlas_map_page_view.hpp"
#include "trevanor/cave/photo/photo_plan_wizard.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_photo_plan.hpp"

#include <QPointer>

namespace trevanor {

VizuPhotoPlanWizardMaker photoPlanWizardMaker(Store& store) {
    QPointer<Store> self(&store);
    return [self](const VizuPhotoPlanPreset& preset, std::function<void()> close,
                  QWidget* parent) -> QWidget* {
        if (!self) {
            return new QWidget(parent);
        }
        auto* wizard = new PhotoPlanWizard(
            self->photoPlan().photoPlanHost(),
            PhotoPlanPreset{vizuPictureImage(preset.image), preset.source, preset.offers}, parent);
        // Content of the page view's sheet, not a window of its own.
        wizard->setWindowFlags(Qt::Widget);
        QObject::connect(wizard, &QDialog::finished, wizard, [close = std::move(close)] {
            if (close) {
                close();
            }
        });
        return wizard;
    };
}

} // namespace trevanor
