// The surveyed network drawn in plan view with the planned route, procedure marks, entrance
// and target; a click hands back the drawing point under it.
#pragma once

#include "ostrakel/cave/network/vizu_route_plan_procedure.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace trevanor {

/// A point in the profile's drawing coordinates (metres, y north).
struct VizuRouteXY {
    double x = 0;
    double y = 0;
    bool operator==(const VizuRouteXY&) const = default;
};

class VizuRouteNativeCanvas : public QWidget {
    Q_OBJECT
public:
    struct Input {
        ostrakel::VizuProfile profile{};
        std::optional<ostrakel::VizuRoutePlanner::Route> route{};
        std::vector<ostrakel::VizuRoutePlans::Step> steps{};
        std::optional<std::int64_t> selected{}; ///< `order` of the chosen step
        std::optional<VizuRouteXY> entrance{};
        std::optional<VizuRouteXY> target{};
    };

    /// The whole network fitted into a size with a 20-point margin, y growing up.
    struct Fit {
        double minX = 0;
        double minY = 0; ///< of the negated y
        double scale = 1;

        QPointF toScreen(double x, double y) const;
        VizuRouteXY toDrawing(QPointF screen) const;
    };
    static Fit fit(const ostrakel::VizuProfile& profile, QSizeF size);

    explicit VizuRouteNativeCanvas(QWidget* parent = nullptr);
    void setInput(Input input);
    const Input& input() const { return input_; }

    QSize sizeHint() const override { return {480, 280}; }

signals:
    void tapped(VizuRouteXY point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Input input_;
};

} // namespace trevanor
