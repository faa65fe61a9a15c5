// The route's own schematic: a plan of equal segments on a zigzag and a depth profile along
// the distance from the entry, with a step-by-step playthrough of the route's timed actions.
#pragma once

#include "ostrakel/atlas/vizu_atlas_route_actions.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QFontMetricsF;
class QLabel;
class QPainter;
class QPushButton;

namespace trevanor {

namespace VizuOwnSchematic {

/// A point of the plan, in schematic units (y grows downwards).
struct Node {
    double x = 0;
    double y = 0;
    std::string name;
    std::optional<double> depthM;
    bool junction = false;
    ostrakel::VizuAtlasLine line = ostrakel::VizuAtlasLine::unknown;

    bool operator==(const Node&) const = default;
};

/// The entry at (0, 0), then one node per section, 150 units on at +30° for even and −30° for
/// odd sections: the lengths play no part.
std::vector<Node> nodes(const ostrakel::VizuAtlasRoute& route);
/// `play` kept within the frames; -1 without frames.
int playIndex(int play, std::size_t frames);
std::string sectionName(const ostrakel::VizuAtlasRoute& route, std::int64_t n);
std::string actionTitle(const ostrakel::VizuAtlasAction& action);
/// What happens in a frame and where.
std::string nowText(const ostrakel::VizuAtlasRoute& route,
                    const ostrakel::VizuAtlasRoutes::PlayFrame& frame);

/// A plan point's label within `room` pixels: the name, shortened in its middle as far as
/// needed, " · " and the depth text, which is never shortened (alone when no part of the name
/// fits).
QString pointLabel(const QString& name, const QString& depth, const QFontMetricsF& metrics,
                   double room);
/// Draw into a canvas of `w` × `h`; the plan marks the frame at `playIndex`.
void drawPlan(QPainter& p, double w, double h, const ostrakel::VizuAtlasRoute& route,
              const std::vector<ostrakel::VizuAtlasRoutes::PlayFrame>& frames, int playIndex,
              const QPalette& palette);
void drawProfile(QPainter& p, double w, double h, const ostrakel::VizuAtlasRoute& route,
                 const QPalette& palette);

} // namespace VizuOwnSchematic

/// Reads the route only; its one state is the playthrough step, which starts at 0, is changed
/// only by the two buttons and is shown clamped to the route's frames.
class VizuOwnSchematicView : public QWidget {
    Q_OBJECT
public:
    explicit VizuOwnSchematicView(const ostrakel::VizuAtlasRoute& route, QWidget* parent = nullptr);

    void setRoute(const ostrakel::VizuAtlasRoute& route);
    int play() const { return play_; }
    int playIndex() const;
    const std::vector<ostrakel::VizuAtlasRoutes::PlayFrame>& frames() const { return frames_; }

private:
    void step(int by);
    void showPlay();

    ostrakel::VizuAtlasRoute route_;
    std::vector<ostrakel::VizuAtlasRoutes::PlayFrame> frames_;
    int play_ = 0;
    QWidget* plan_;
    QWidget* profile_;
    QWidget* panel_;
    QPushButton* prev_;
    QPushButton* next_;
    QLabel* stepLine_;
    QLabel* now_;
    QLabel* time_;
    QLabel* depth_;
};

} // namespace trevanor
