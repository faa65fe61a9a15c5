// The drawing of a surveyed cave: side or plan view, route highlight and station picking.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/text/units.hpp"

#include <QPixmap>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;

namespace trevanor {

/// Holds no state of its own: the owner sets the inputs and handles `stationTapped`.
class VizuProfileCanvas : public QWidget {
    Q_OBJECT
public:
    struct Input {
        /// Shared, so that handing over a large cave's next route copies none of the cave.
        std::shared_ptr<const ostrakel::VizuProfile> profile{};
        bool plan = false; ///< plan view; else the side view
        std::optional<std::string> target{};
        std::vector<std::string> via{};
        std::optional<std::string> entrance{};
        std::optional<std::string> selected{};
    };
    struct Frame {
        double minX = 0;
        double minY = 0;
        double scaleX = 1;
        double scaleY = 1;
        double pad = 22;
    };
    struct Layout {
        Frame frame;
        std::unordered_map<std::string, QPointF> points;
        double deepest = 0; ///< greatest raw depth; side view only
        bool empty = true;
    };

    static constexpr double margin = 22;
    static constexpr double tapReach = 30;

    VizuProfileCanvas(int height, QWidget* parent = nullptr);
    static std::shared_ptr<const ostrakel::VizuProfile> share(ostrakel::VizuProfile profile);
    /// The input's profile; the empty one when it has none.
    static const ostrakel::VizuProfile& profileOf(const Input& input);
    void setInput(Input input);
    const Input& input() const { return input_; }

    /// Screen points of the stations that can be drawn in a canvas of `size`.
    static Layout positions(const Input& input, QSizeF size);
    /// Depths of the side view's grid lines, in metres: round steps of the diver's unit from
    /// the surface to 2 m below `deepestM` (a bad depth counts as 0).
    static std::vector<double> depthGridM(double deepestM);
    /// The station nearest `point` within reach; none otherwise.
    static std::optional<std::string> stationAt(const Layout& layout, QPointF point);

signals:
    void stationTapped(const QString& stationId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateAccessibleName();
    void drawNetwork(QPainter& painter, const Layout& layout) const;
    /// A leg of the route and the way it is walked.
    struct RouteLeg {
        std::size_t leg = 0;
        bool forward = true;
    };
    void drawRoute(QPainter& painter, const Layout& layout, const std::vector<RouteLeg>& legs);
    /// The route's legs in walking order, each once.
    std::vector<RouteLeg> routeLegs();
    struct Network;
    Network& network();

    Input input_;
    // A large cave takes far longer to draw than a frame allows, so the drawing is kept in two
    // layers: the network at the present size, kept until the profile or the view changes, and
    // the same with the route and its stations laid over it, kept until the route changes. A
    // tap on another target redraws only the route; exposure, scrolling and the selected
    // station's ring redraw nothing.
    struct Drawn {
        QPixmap pixmap;
        Layout layout;
        ostrakel::UnitSystem units; ///< of the depth grid's labels
    };
    std::optional<Drawn> drawn_;
    std::optional<QPixmap> routed_;
    // The profile's graph for its routes, built once per profile, with the search from the
    // entrance kept for the next route.
    struct Network {
        ostrakel::VizuProfiles::Routes routes;
        std::unordered_multimap<std::string, std::size_t> legsByFrom;
    };
    std::optional<Network> network_;
};

} // namespace trevanor
