// One route plan result: summary, verdict, notices, questions with their answers, cylinders,
// gas rows, the procedure and the button that opens the plan.
#pragma once

#include "trevanor/cave/ux/vizu_route_native_canvas.hpp"

#include "ostrakel/cave/network/vizu_route_plan.hpp"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace trevanor {

class VizuRouteResultPanel : public QWidget {
    Q_OBJECT
public:
    /// What the diver's answers change in the planner.
    struct Actions {
        std::function<void(VizuRouteXY)> moveTarget{};
        std::function<void(const std::string&)> accept{};     ///< a question id
        std::function<void(const std::string&)> removeLink{}; ///< a link key
        std::function<void(std::int64_t)> selectStep{};
        std::function<void()> open{};
    };

    VizuRouteResultPanel(const ostrakel::VizuRoutePlans::Result& result,
                         const ostrakel::VizuRoutePlans::Options& options,
                         std::optional<std::int64_t> selectedStep, Actions actions,
                         QWidget* parent = nullptr);

    /// Whether the result is complete enough to become the plan.
    static bool ready(const ostrakel::VizuRoutePlans::Result& result,
                      const ostrakel::VizuRoutePlans::Options& options);

private:
    Actions actions_;
    bool stepsOpen_ = false;
};

} // namespace trevanor
