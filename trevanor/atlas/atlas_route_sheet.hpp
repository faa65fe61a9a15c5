// The sheet that shows the route builder over a window: the main window's route sheet and the
// edit sheet of a plan's atlas route.
#pragma once

#include "trevanor/atlas/atlas_route_builder_view.hpp"

#include <QDialog>

namespace trevanor {

/// Framed at least 560 × 600 and ideally 680 × 780 points, within the screen's height. An
/// empty builder setup (no `route.get`) leaves the sheet empty.
class AtlasRouteSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int minWidth = 560;
    static constexpr int idealWidth = 680;
    static constexpr int minHeight = 600;
    static constexpr int idealHeight = 780;

    AtlasRouteSheet(const QString& title, std::optional<AtlasRouteBuilderView::Setup> builder,
                    QWidget* parent = nullptr);

    AtlasRouteBuilderView* builder() const { return builder_; }

private:
    AtlasRouteBuilderView* builder_ = nullptr;
};

/// The edit sheet of a plan's route: the builder on a copy of `route`, "DONE" hands the copy
/// to `done` and closes, cancel closes without it. Opens window-modal and deletes itself.
AtlasRouteSheet* openAtlasRouteEditSheet(const ostrakel::VizuAtlasRoute& route, QWidget* parent,
                                         std::function<void(const ostrakel::VizuAtlasRoute&)> done);

} // namespace trevanor
