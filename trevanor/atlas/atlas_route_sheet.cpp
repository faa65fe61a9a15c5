// The sheet that shows the route builder over a window.
#include "trevanor/atlas/atlas_route_sheet.hpp"

#include "trevanor/controls/sheet_fit.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace trevanor {

AtlasRouteSheet::AtlasRouteSheet(const QString& title,
                                 std::optional<AtlasRouteBuilderView::Setup> builder,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName("atlas-route-sheet");
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (builder && builder->route.get) {
        auto* heading = new QLabel(title, this);
        heading->setObjectName("atlas-route-sheet-title");
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setContentsMargins(16, 10, 16, 0);
        column->addWidget(heading);
        builder_ = new AtlasRouteBuilderView(std::move(*builder), this);
        column->addWidget(builder_, 1);
    }
    // Fitted to the room its window leaves, measured again as that room changes.
    new SheetFitter(this, {minWidth, idealWidth, minHeight, idealHeight});
}

AtlasRouteSheet*
openAtlasRouteEditSheet(const ostrakel::VizuAtlasRoute& route, QWidget* parent,
                        std::function<void(const ostrakel::VizuAtlasRoute&)> done) {
    // The plan is not touched while the diver edits: the sheet works on its own copy.
    auto copy = std::make_shared<ostrakel::VizuAtlasRoute>(route);
    // Filled once the sheet exists; the builder's buttons close it through this.
    auto self = std::make_shared<QPointer<AtlasRouteSheet>>();
    AtlasRouteBuilderView::Setup setup;
    setup.route = {[copy] { return *copy; },
                   [copy](ostrakel::VizuAtlasRoute r) { *copy = std::move(r); }};
    setup.bundle = ostrakel::VizuAtlas::bundled();
    setup.primary = QString::fromStdString(ostrakel::VizuAtlasRoutes::text("DONE"));
    setup.onPrimary = [self, done](const ostrakel::VizuAtlasRoute& edited) {
        if (done) {
            done(edited);
        }
        if (*self) {
            (*self)->accept();
        }
    };
    setup.onCancel = [self] {
        if (*self) {
            (*self)->reject();
        }
    };
    auto* sheet = new AtlasRouteSheet(
        QString::fromStdString(ostrakel::VizuAtlasRoutes::text("TITLE")), std::move(setup), parent);
    *self = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

} // namespace trevanor
