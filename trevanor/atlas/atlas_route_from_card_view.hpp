// The route screen an atlas record card opens: starts a route through the place from the
// atlas, shows the route builder, and asks whether the current plan is to be saved before a
// new plan is made from the route.
#pragma once

#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QMessageBox;
class QVBoxLayout;

namespace trevanor {

class AtlasRouteBuilderView;

namespace AtlasRouteStart {
/// A new route for the record: on its plan of role "best", else its first plan, else none;
/// named after the plan's entrance when it lists exactly one. None without a catalogue.
std::optional<ostrakel::VizuAtlasRoute> forRecord(const ostrakel::VizuAtlasRecord& record,
                                                  const ostrakel::VizuAtlasBundle& bundle,
                                                  const std::string& today);
} // namespace AtlasRouteStart

/// Changes no plan itself: the finished route and the answer go to `onCreate` once.
class AtlasRouteFromCardView : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        ostrakel::VizuAtlasRecord record;
        /// The current plan's name, read when the question is shown.
        std::function<std::string()> planName;
        /// The route and whether the current plan is to be saved first.
        std::function<void(const ostrakel::VizuAtlasRoute&, bool saveFirst)> onCreate;
        /// Leaves the screen (the builder's cancel).
        std::function<void()> onCancel;
        /// The atlas; the bundled one when none.
        std::optional<ostrakel::VizuAtlasBundle> bundle;
        std::function<std::string()> today;
    };

    explicit AtlasRouteFromCardView(Setup setup, QWidget* parent = nullptr);

    /// The navigation title.
    static QString title();
    const std::optional<ostrakel::VizuAtlasRoute>& route() const { return route_; }
    AtlasRouteBuilderView* builder() const { return builder_; }
    /// The save-first question while it is open.
    QMessageBox* question() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void ask();

    Setup setup_;
    std::optional<ostrakel::VizuAtlasRoute> route_;
    QVBoxLayout* column_;
    QWidget* progress_;
    AtlasRouteBuilderView* builder_ = nullptr;
    QPointer<QMessageBox> question_;
};

/// The card action of hosts that make a new plan from a route: "CREATE" with its hint,
/// opening the route screen (on `bundle`, else the bundled atlas); after `onCreate` it closes
/// the atlas.
VizuAtlasCardAction
vizuAtlasRouteAction(std::function<std::string()> planName,
                     std::function<void(const ostrakel::VizuAtlasRoute&, bool saveFirst)> onCreate,
                     std::optional<ostrakel::VizuAtlasBundle> bundle = std::nullopt);

} // namespace trevanor
