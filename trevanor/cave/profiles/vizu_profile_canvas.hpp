// The drawing of a surveyed cave: side or plan view, route highlight and station picking.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <QPixmap>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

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
        ostrakel::VizuProfile profile{};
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
    void setInput(Input input);
    const Input& input() const { return input_; }

    /// Screen points of the stations that can be drawn in a canvas of `size`.
    static Layout positions(const Input& input, QSizeF size);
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

    Input input_;
    // The drawn network at the present size, kept until the drawing changes: a large cave
    // takes far longer to draw than a frame allows, and redraws (exposure, scrolling, the
    // selected station's ring) need none of it again.
    struct Drawn {
        QPixmap pixmap;
        Layout layout;
    };
    std::optional<Drawn> drawn_;
};

} // namespace trevanor
