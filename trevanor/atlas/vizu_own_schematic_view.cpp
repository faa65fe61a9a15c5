// The route's own schematic with its playthrough.
#include "trevanor/atlas/vizu_own_schematic_view.hpp"

#include "trevanor/atlas/atlas_route_actions_step.hpp"
#include "trevanor/atlas/atlas_route_text.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace trevanor {

using ostrakel::VizuAtlasLine;
using ostrakel::VizuAtlasRoutes::PlayFrame;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

// Draws a route as a plan and a depth profile, and steps through its actions one frame at a time.
// The free functions hold the geometry and wording and take what they need as arguments; the view
// owns the route, the frames derived from it and the play position. Its two canvases call back
// into the view when they paint, so a change needs only new state and an update(). setRoute
// replaces route and frames together, and step moves the position; both go through showPlay, which
// fills the text panel.
const QColor routeColour = QColor::fromRgbF(0.357f, 0.271f, 0.69f);
const QColor ringColour = QColor::fromRgbF(0.85f, 0.11f, 0.38f);
const QColor moveColour = QColor::fromRgbF(0.47f, 0.56f, 0.61f);
const QColor markColour = QColor::fromRgbF(0.0f, 0.51f, 0.56f);

QColor schematicSecondary(const QPalette& palette) {
    return palette.color(QPalette::PlaceholderText);
}

// A point size relative to the widget's font lets the labels follow the user's font setting.
QFont smallFont(const QFont& base) {
    QFont f = base;
    f.setPointSizeF(f.pointSizeF() * 0.78);
    return f;
}

// The 800 by 40 box is centred on the point, so the text's middle lands there without measuring it
// first.
void centredText(QPainter& p, QPointF at, const QString& text) {
    p.drawText(QRectF(at.x() - 400, at.y() - 20, 800, 40), Qt::AlignCenter, text);
}

QString depthText(const std::optional<double>& depthM) {
    if (!depthM) {
        return routeText("UNKNOWN_VALUE");
    }
    return q(ostrakel::Units::number(*depthM, ostrakel::UnitQuantity::depth, 0) + " " +
             ostrakel::Units::label(ostrakel::UnitQuantity::depth));
}

/// A canvas drawn by a function of its size.
class Canvas : public QWidget {
public:
    using Draw = std::function<void(QPainter&, double, double)>;

    // Only the height is fixed; the width follows the column, which is why the draw function
    // receives the size at each paint.
    Canvas(int height, Draw draw, QWidget* parent) : QWidget(parent), draw_(std::move(draw)) {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing code measures its labels with the painter's font, so the small font has to
        // be set before draw_ runs.
        p.setFont(smallFont(font()));
        draw_(p, width(), height());
    }

private:
    Draw draw_;
};

/// The playthrough's rounded, faintly tinted ground.
class Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = schematicSecondary(palette());
        fill.setAlphaF(0.06f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

namespace VizuOwnSchematic {

// Returns one node more than there are sections: node 0 is the entry and node i + 1 is the end of
// section i, carrying that section's line kind. The layout is a schematic zigzag with legs of
// equal length, not a survey. Two sections give about (0, 0), (129.9, 75) and (259.8, 0).
std::vector<Node> nodes(const ostrakel::VizuAtlasRoute& route) {
    std::vector<Node> out;
    out.reserve(route.sections.size() + 1);
    out.push_back(Node{0, 0, route.entryLabel, route.entryDepthM, false, VizuAtlasLine::unknown});
    double x = 0;
    double y = 0;
    for (std::size_t i = 0; i < route.sections.size(); ++i) {
        // Legs alternate between 30 degrees down and 30 degrees up on screen, as y grows downward.
        // The route therefore runs steadily to the right and its points stay evenly spaced.
        const double angle = (i % 2 == 0 ? 1.0 : -1.0) * std::numbers::pi / 6.0;
        x += 150.0 * std::cos(angle);
        y += 150.0 * std::sin(angle);
        const auto& s = route.sections[i];
        out.push_back(Node{x, y, s.toLabel, s.depthM, s.junction, s.line});
    }
    return out;
}

// Turns a stored position into a valid frame index, or -1 when there are no frames. With 3 frames,
// 7 becomes 2 and -4 becomes 0.
int playIndex(int play, std::size_t frames) {
    if (frames == 0) {
        return -1;
    }
    const auto last = static_cast<long long>(frames) - 1;
    return static_cast<int>(std::clamp<long long>(play, 0, last));
}

// Uses the section's end label without surrounding spaces and tabs. A blank label or an index
// outside the route falls back to a number counted from 1, so index 2 reads as 3.
std::string sectionName(const ostrakel::VizuAtlasRoute& route, std::int64_t n) {
    if (n >= 0 && static_cast<std::uint64_t>(n) < route.sections.size()) {
        std::string_view label = route.sections[static_cast<std::size_t>(n)].toLabel;
        while (!label.empty() && (label.front() == ' ' || label.front() == '\t')) {
            label.remove_prefix(1);
        }
        while (!label.empty() && (label.back() == ' ' || label.back() == '\t')) {
            label.remove_suffix(1);
        }
        if (!label.empty()) {
            return std::string(label);
        }
    }
    // The largest value is passed unchanged because adding 1 to it would overflow.
    return Routes::text("SECTION_N", n == INT64_MAX ? n : n + 1);
}

std::string actionTitle(const ostrakel::VizuAtlasAction& action) {
    return AtlasRouteActionText::title(action);
}

// A negative section means the action takes place at the entry, before the first section.
std::string nowText(const ostrakel::VizuAtlasRoute& route, const PlayFrame& frame) {
    const std::string where = frame.section < 0
                                  ? Routes::text("ACT_AT_ENTRY")
                                  : Routes::text("IN_SECTION", sectionName(route, frame.section));
    return actionTitle(frame.action) + " · " + where;
}

QString pointLabel(const QString& name, const QString& depth, const QFontMetricsF& metrics,
                   double room) {
    // Only the name gives way: a depth cut in its middle ("1…0 m" of 10 m, or "0 m") would be
    // another figure than the one the point has.
    const QString tail = QStringLiteral(" · ") + depth;
    // The depth takes its width first and the name gets the rest: with room for 100 and a tail of
    // 40, the name has 60. When nothing is left, the depth stands alone, even if it is wider than
    // the room.
    const double left = room - metrics.horizontalAdvance(tail);
    const QString cut = left > 0 ? metrics.elidedText(name, Qt::ElideMiddle, left) : QString();
    // A name worn down to its ellipsis names nothing.
    return cut.isEmpty() || cut == QStringLiteral("…") ? depth : cut + tail;
}

void drawPlan(QPainter& p, double w, double h, const ostrakel::VizuAtlasRoute& route,
              const std::vector<PlayFrame>& frames, int playIndex, const QPalette& palette) {
    const auto list = nodes(route);
    // A route without sections has only its entry node, so there is no leg to draw.
    if (list.size() < 2) {
        return;
    }
    const auto [minX, maxX] = std::minmax_element(
        list.begin(), list.end(), [](const Node& a, const Node& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(
        list.begin(), list.end(), [](const Node& a, const Node& b) { return a.y < b.y; });
    // The 44 leaves a margin of 22 pixels on each side, and the floor of 1 prevents division by
    // zero. Taking the smaller scale keeps the angles true: two sections on a 600 by 150 canvas
    // give about 2.14 across and 1.41 down, so 1.41 is used.
    const double sx = (w - 44) / std::max(maxX->x - minX->x, 1.0);
    const double sy = (h - 44) / std::max(maxY->y - minY->y, 1.0);
    const double scale = std::min(sx, sy);
    const double cx = (minX->x + maxX->x) / 2;
    const double cy = (minY->y + maxY->y) / 2;
    // Puts the middle of the route's bounding box at the middle of the canvas.
    const auto at = [&](const Node& n) {
        return QPointF((n.x - cx) * scale + w / 2, (n.y - cy) * scale + h / 2);
    };
    const QColor grey = schematicSecondary(palette);

    QPen mark(grey, 1);
    mark.setDashPattern({3, 3});
    p.setPen(mark);
    // Junction ticks are drawn first so that the route lines and points lie on top of them.
    for (const auto& n : list) {
        if (n.junction) {
            const QPointF c = at(n);
            p.drawLine(c, c + QPointF(0, -14));
            p.drawLine(c, c + QPointF(0, 14));
        }
    }
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
        // The line kind belongs to the node a leg arrives at, hence k + 1. Kinds other than none,
        // jump and gap, unknown included, get the solid route colour.
        const VizuAtlasLine line = list[k + 1].line;
        const QColor colour = line == VizuAtlasLine::none ? grey : routeColour;
        QPen pen(colour);
        // Qt's default square cap would lengthen every dash and nearly close the gaps between
        // them.
        pen.setCapStyle(Qt::FlatCap);
        if (line == VizuAtlasLine::jump || line == VizuAtlasLine::gap) {
            pen.setWidthF(2);
            pen.setDashPattern({2.5, 2}); // 5 on and 4 off, in pen widths
        } else {
            pen.setWidthF(3);
        }
        p.setPen(pen);
        p.drawLine(at(list[k]), at(list[k + 1]));
    }
    // Long names are cut to the room between neighbouring points and kept on the canvas.
    const double room = std::max(150.0 * std::cos(std::numbers::pi / 6.0) * scale - 8.0, 40.0);
    const QFontMetricsF metrics(p.font());
    for (const auto& n : list) {
        const QPointF c = at(n);
        p.setPen(Qt::NoPen);
        p.setBrush(routeColour);
        p.drawEllipse(c, 3, 3);
        p.setPen(palette.color(QPalette::WindowText));
        const QString name = n.name.empty() ? routeText("ENTRY") : q(n.name);
        const QString label = pointLabel(name, depthText(n.depthM), metrics, room);
        const double half = metrics.horizontalAdvance(label) / 2 + 2;
        // Shifts a label inward so it does not run off the canvas. The inner min and max keep the
        // lower bound from passing the upper one, which std::clamp requires: at width 300 and half
        // 200, both bounds become 150 and the label is centred.
        const double x = std::clamp(c.x(), std::min(half, w / 2), std::max(w - half, w / 2));
        centredText(p, QPointF(x, c.y() - 14), label);
    }
    const auto last = static_cast<std::int64_t>(list.size()) - 1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        // Section n runs from node n to node n + 1, so section 1 joins nodes 1 and 2. An entry
        // frame uses node 0 for both ends, and indexes beyond the route are held at the last node.
        const auto a = std::max<std::int64_t>(f.section, 0);
        const auto b = f.section < 0 ? 0 : std::min<std::int64_t>(f.section + 1, last);
        const QPointF pa = at(list[static_cast<std::size_t>(std::min(a, last))]);
        const QPointF pb = at(list[static_cast<std::size_t>(b)]);
        const bool move = f.action.type == "move";
        // A move is marked halfway along its section, any other action at the section's end point.
        const QPointF place = move ? (pa + pb) / 2 : pb;
        // The ring is drawn before the mark, so the mark stays visible inside it. An index of -1
        // matches no frame and draws no ring.
        if (static_cast<int>(i) == playIndex) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ringColour, 2.5));
            p.drawEllipse(place, 9, 9);
        }
        p.setPen(Qt::NoPen);
        if (move) {
            p.setBrush(moveColour);
            const QPointF diamond[] = {place + QPointF(0, -3.5), place + QPointF(3.5, 0),
                                       place + QPointF(0, 3.5), place + QPointF(-3.5, 0)};
            p.drawPolygon(diamond, 4);
        } else {
            p.setBrush(markColour);
            p.drawEllipse(place, 4.5, 4.5);
        }
    }
}

void drawProfile(QPainter& p, double w, double h, const ostrakel::VizuAtlasRoute& route,
                 const QPalette& palette) {
    const auto profile = Routes::profilePoints(route);
    if (profile.points.empty()) {
        return;
    }
    // Both spans have a floor of 1 metre, so a route of no length or depth does not divide by
    // zero.
    const double distanceSpan = std::max(profile.points.back().distanceM, 1.0);
    double depthSpan = 1.0;
    for (const auto& pt : profile.points) {
        if (pt.depthM) {
            depthSpan = std::max(depthSpan, *pt.depthM);
        }
    }
    const QColor grey = schematicSecondary(palette);
    p.setPen(QPen(grey, 0.5));
    // Depth grows downward from the surface line at the top, as on every section of a cave.
    p.drawLine(QPointF(20, 20), QPointF(w - 20, 20));
    const auto xOf = [&](double d) { return d / distanceSpan * (w - 40) + 20; };
    // Depth 0 falls on the surface line and the greatest depth 20 pixels above the bottom edge. On
    // a canvas 120 high with a span of 20 m, 10 m is drawn at y = 60 and 20 m at y = 100.
    const auto yOf = [&](double depth) { return 20 + depth / depthSpan * (h - 40); };
    for (const auto& pt : profile.points) {
        const double x = xOf(pt.distanceM);
        if (pt.depthM) {
            p.setPen(Qt::NoPen);
            p.setBrush(routeColour);
            p.drawEllipse(QPointF(x, yOf(*pt.depthM)), 2.5, 2.5);
        } else {
            // A point without a depth gets no dot, which would claim a figure; the word for
            // unknown stands at mid-height instead.
            p.setPen(QColor(0xe6, 0x7e, 0x22));
            centredText(p, QPointF(x, h / 2), routeText("UNKNOWN_VALUE"));
        }
        p.setPen(grey);
        centredText(p, QPointF(x, h - 16), q(ostrakel::VizuFormat::metres(pt.distanceM)));
    }
    QPainterPath path;
    bool empty = true;
    for (const auto& [i, j] : profile.segments) {
        const auto& a = profile.points[i];
        const auto& b = profile.points[j];
        const QPointF from(xOf(a.distanceM), yOf(a.depthM.value_or(0)));
        const QPointF to(xOf(b.distanceM), yOf(b.depthM.value_or(0)));
        const QPointF now = path.currentPosition();
        // A segment that starts within half a pixel of the last end continues the same stroke;
        // otherwise moveTo leaves a break in the line. The flag forces a moveTo for the first
        // segment, since an empty path reports the origin as its position.
        if (empty || std::abs(now.x() - from.x()) > 0.5 || std::abs(now.y() - from.y()) > 0.5) {
            path.moveTo(from);
            empty = false;
        }
        path.lineTo(to);
    }
    // The brush still holds the dots' colour and would fill the area enclosed by the path.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(routeColour, 2.5));
    p.drawPath(path);
}

} // namespace VizuOwnSchematic

VizuOwnSchematicView::VizuOwnSchematicView(const ostrakel::VizuAtlasRoute& route, QWidget* parent)
    : QWidget(parent), route_(route) {
    setObjectName("atlas-route-own-schematic");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto heading = [this](const char* name) {
        auto* l = new QLabel(routeText(name), this);
        TextStyles::note(l);
        QFont f = l->font();
        f.setWeight(QFont::DemiBold);
        l->setFont(f);
        return l;
    };
    column->addWidget(heading("OWN_SCHEMA_PLAN"));
    plan_ = new Canvas(
        150,
        [this](QPainter& p, double w, double h) {
            // Route, frames and position are read from the view at paint time, so the canvas holds
            // no copy that could go stale.
            VizuOwnSchematic::drawPlan(p, w, h, route_, frames_, playIndex(), palette());
        },
        this);
    plan_->setObjectName("atlas-route-own-plan");
    plan_->setAccessibleName(routeText("OWN_SCHEMA_PLAN"));
    column->addWidget(plan_);
    column->addWidget(heading("OWN_SCHEMA_PROFILE"));
    profile_ = new Canvas(
        120,
        [this](QPainter& p, double w, double h) {
            VizuOwnSchematic::drawProfile(p, w, h, route_, palette());
        },
        this);
    profile_->setObjectName("atlas-route-own-profile");
    profile_->setAccessibleName(routeText("OWN_SCHEMA_PROFILE"));
    column->addWidget(profile_);
    for (const char* name :
         {"OWN_SCHEMA_LEGEND_JUMP", "OWN_SCHEMA_LEGEND_JUNCTION", "OWN_SCHEMA_LEGEND_DEPTH"}) {
        auto* l = new QLabel(QStringLiteral("• ") + routeText(name), this);
        TextStyles::note(l);
        column->addWidget(l);
    }

    panel_ = new Panel(this);
    panel_->setObjectName("atlas-route-play");
    auto* box = new QVBoxLayout(panel_);
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(6);
    auto* head = heading("PLAY_HEAD");
    // The helper creates labels as children of the view, so this one is moved to the panel and is
    // hidden along with it.
    head->setParent(panel_);
    box->addWidget(head);
    auto* hint = new QLabel(routeText("PLAY_HINT"), panel_);
    TextStyles::note(hint);
    box->addWidget(hint);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    prev_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaSkipBackward),
                            routeText("PLAY_PREV"), panel_);
    prev_->setObjectName("atlas-route-play-prev");
    connect(prev_, &QPushButton::clicked, this, [this] { step(-1); });
    next_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaSkipForward),
                            routeText("PLAY_NEXT"), panel_);
    next_->setObjectName("atlas-route-play-next");
    connect(next_, &QPushButton::clicked, this, [this] { step(1); });
    controls->addWidget(prev_);
    controls->addWidget(next_);
    controls->addStretch(1);
    box->addLayout(controls);
    stepLine_ = new QLabel(panel_);
    stepLine_->setObjectName("atlas-route-play-step");
    TextStyles::note(stepLine_);
    box->addWidget(stepLine_);
    now_ = new QLabel(panel_);
    now_->setObjectName("atlas-route-play-now");
    now_->setWordWrap(true);
    QFont bold = now_->font();
    bold.setWeight(QFont::DemiBold);
    now_->setFont(bold);
    box->addWidget(now_);
    time_ = new QLabel(panel_);
    time_->setObjectName("atlas-route-play-time");
    box->addWidget(time_);
    depth_ = new QLabel(panel_);
    depth_->setObjectName("atlas-route-play-depth");
    box->addWidget(depth_);
    auto* gas = new QLabel(routeText("PLAY_GAS"), panel_);
    TextStyles::note(gas);
    box->addWidget(gas);
    column->addWidget(panel_);
    // Comes last because it fills labels and buttons and updates canvases that must already exist.
    setRoute(route);
}

// The frames are derived from the stored route, so the order of these steps matters. The play
// position is kept, and playIndex() brings it into the new range when it is read.
void VizuOwnSchematicView::setRoute(const ostrakel::VizuAtlasRoute& route) {
    route_ = route;
    frames_ = Routes::playFrames(route_);
    showPlay();
    plan_->update();
    profile_->update();
}

int VizuOwnSchematicView::playIndex() const {
    return VizuOwnSchematic::playIndex(play_, frames_.size());
}

void VizuOwnSchematicView::step(int by) {
    if (frames_.empty()) {
        return;
    }
    const int last = static_cast<int>(frames_.size()) - 1;
    // Steps stop at either end and do not wrap: with 4 frames, a step forward from index 3 stays
    // at 3.
    play_ = std::clamp(play_ + by, 0, last);
    showPlay();
    // The plan alone carries the ring for the current frame, so the profile needs no repaint.
    plan_->update();
}

void VizuOwnSchematicView::showPlay() {
    // Without frames the whole panel is hidden, and the return below keeps the frame lookup from
    // using an index of -1.
    panel_->setVisible(!frames_.empty());
    const int at = playIndex();
    if (at < 0) {
        return;
    }
    const auto count = static_cast<int>(frames_.size());
    prev_->setEnabled(at >= 1);
    next_->setEnabled(at < count - 1);
    const PlayFrame& f = frames_[static_cast<std::size_t>(at)];
    // Steps are shown counting from 1, so index 0 of 4 frames is given as 1 and 4.
    stepLine_->setText(q(Routes::text("PLAY_STEP", at + 1, count)));
    now_->setText(q(Routes::text("PLAY_NOW", VizuOwnSchematic::nowText(route_, f))));
    // A frame without an accumulated time shows a question mark, so a missing value is not
    // mistaken for zero minutes.
    time_->setText(q(Routes::text(
        "PLAY_TIME", f.accumulatedMinutes
                         ? ostrakel::I18n::decimal(*f.accumulatedMinutes, ostrakel::Digits(1))
                         : std::string("?"))));
    depth_->setText(f.depthM
                        ? q(Routes::text("PLAY_DEPTH", ostrakel::VizuFormat::metres(*f.depthM)))
                        : routeText("PLAY_DEPTH_UNKNOWN"));
}

} // namespace trevanor
