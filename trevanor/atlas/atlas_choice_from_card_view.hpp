// The atlas choice for the current plan: a route started for the chosen place, what the atlas
// material supports, the route builder, and a confirmation before the route replaces what the
// plan already holds.
#pragma once

#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QStackedWidget;
class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

class AtlasRouteBuilderView;
class SeverityLine;

namespace AtlasChoice {
/// The plan holds nothing the route would replace: no cave plan, or a cave plan without atlas
/// route whose line is the empty placeholder, with no stages and no jumps entered by hand.
bool nothingToReplace(const ostrakel::PlanInput& input);
} // namespace AtlasChoice

/// Writes nothing itself: a complete route goes to `apply` (after the confirmation when the
/// plan holds a line, stages, jumps or a route), and a successful apply closes the atlas.
class AtlasChoiceFromCardView : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        ostrakel::VizuAtlasRecord record;
        /// The current plan, read whenever it is needed.
        std::function<ostrakel::PlanInput()> input;
        /// True when the plan was changed.
        std::function<bool(const ostrakel::VizuAtlasRoute&)> apply;
        VizuAtlasNavigation navigation;
        /// The atlas; the bundled one when none.
        std::optional<ostrakel::VizuAtlasBundle> bundle;
        /// The user's defaults, for the notice on maps without depths; none leaves it out.
        const ostrakel::Settings* defaults = nullptr;
        /// The number of cave schematics loaded for a record; the application's store when none.
        std::function<std::int64_t(std::string_view)> schematics;
        std::function<std::string()> today;
    };

    explicit AtlasChoiceFromCardView(Setup setup, QWidget* parent = nullptr);

    const std::optional<ostrakel::VizuAtlasRoute>& route() const { return route_; }
    const std::optional<ostrakel::VizuAtlasRoute>& confirming() const { return confirming_; }
    bool blocked() const { return blocked_; }
    AtlasRouteBuilderView* builder() const { return builder_; }
    /// The builder's primary action, as its "APPLY" button runs it.
    void applyPressed(const ostrakel::VizuAtlasRoute& route);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void buildBuilderPage();
    void showConfirm();
    void cancelConfirm();
    void replace();
    void setRoute(ostrakel::VizuAtlasRoute route);
    void setBlocked(bool blocked);

    Setup setup_;
    std::optional<ostrakel::VizuAtlasRoute> route_;
    std::optional<ostrakel::VizuAtlasRoute> confirming_;
    bool blocked_ = false;
    bool suitOpen_ = false;
    QStackedWidget* pages_;
    QWidget* builderPage_ = nullptr;
    SeverityLine* blockedLine_ = nullptr;
    AtlasRouteBuilderView* builder_ = nullptr;
    QWidget* confirmPage_ = nullptr;
};

/// The card action of the route source section: "PICK_TITLE" with "PICK_HINT", opening the
/// choice screen for the record with the plan and the apply function given here.
VizuAtlasCardAction
vizuAtlasChoiceAction(std::function<ostrakel::PlanInput()> input,
                      std::function<bool(const ostrakel::VizuAtlasRoute&)> apply,
                      const ostrakel::Settings* defaults = nullptr);

} // namespace trevanor
