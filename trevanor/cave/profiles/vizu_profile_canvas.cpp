// The drawing of a surveyed cave: side or plan view, route highlight and station picking.
#include "trevanor/cave/profiles/vizu_profile_canvas.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/vizu_colours.hpp"

#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace trevanor {

namespace {

using ostrakel::VizuFeatureKind;
using Rebuild::q;

constexpr int sideViewText = 1949;
constexpr int planViewText = 1950;
constexpr std::size_t labelLength = 14;

bool profileBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::unordered_map<std::string, QPointF> rawPoints(const VizuProfileCanvas::Input& input) {
    std::unordered_map<std::string, QPointF> raw;
    const auto& profile = VizuProfileCanvas::profileOf(input);
    if (input.plan) {
        for (const auto& s : profile.stations) {
            if (s.x && s.y && std::isfinite(*s.x) && std::isfinite(*s.y)) {
                // North up on the screen.
                raw.emplace(s.id, QPointF(*s.x, -*s.y));
            }
        }
        return raw;
    }
    const auto distances = ostrakel::VizuProfiles::distances(profile);
    for (const auto& s : profile.stations) {
        const auto d = distances.find(s.id);
        if (s.depthKnown && d != distances.end() && std::isfinite(d->second) &&
            std::isfinite(s.depthM)) {
            raw.emplace(s.id, QPointF(d->second, s.depthM));
        }
    }
    return raw;
}

bool hasKind(const std::vector<ostrakel::VizuFeature>& features,
             std::initializer_list<VizuFeatureKind> kinds) {
    return std::any_of(features.begin(), features.end(), [kinds](const auto& f) {
        return std::find(kinds.begin(), kinds.end(), f.kind) != kinds.end();
    });
}

} // namespace

VizuProfileCanvas::VizuProfileCanvas(int height, QWidget* parent) : QWidget(parent) {
    setObjectName("vizuCanvas");
    setFixedHeight(height);
    setMinimumWidth(200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateAccessibleName();
}

std::shared_ptr<const ostrakel::VizuProfile>
VizuProfileCanvas::share(ostrakel::VizuProfile profile) {
    return std::make_shared<const ostrakel::VizuProfile>(std::move(profile));
}

const ostrakel::VizuProfile& VizuProfileCanvas::profileOf(const Input& input) {
    static const ostrakel::VizuProfile none;
    return input.profile ? *input.profile : none;
}

void VizuProfileCanvas::setInput(Input input) {
    // Only the ring of the selected station lies over the kept drawing. The same shared
    // profile needs no comparing.
    const bool sameProfile = input.profile == input_.profile ||
                             (input.profile && input_.profile && *input.profile == *input_.profile);
    const bool sameNetwork = sameProfile && input.plan == input_.plan;
    const bool sameRoute = sameNetwork && input.target == input_.target &&
                           input.via == input_.via && input.entrance == input_.entrance;
    input_ = std::move(input);
    if (!sameProfile) {
        network_.reset();
    }
    if (!sameNetwork) {
        drawn_.reset();
    }
    if (!sameRoute) {
        routed_.reset();
    }
    updateAccessibleName();
    update();
}

void VizuProfileCanvas::updateAccessibleName() {
    setAccessibleName(q(ostrakel::I18n::text(input_.plan ? planViewText : sideViewText)));
}

void VizuProfileCanvas::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        updateAccessibleName();
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::LanguageChange) {
        drawn_.reset(); // labels and colours are in the kept drawing
        routed_.reset();
    }
    QWidget::changeEvent(event);
}

VizuProfileCanvas::Layout VizuProfileCanvas::positions(const Input& input, QSizeF size) {
    const auto raw = rawPoints(input);
    const bool side = !input.plan;
    Layout layout;
    layout.empty = raw.empty();
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const auto& [id, p] : raw) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    if (raw.empty()) {
        minX = 0;
        minY = 0;
        maxX = 1;
        maxY = 1;
    }
    layout.deepest = raw.empty() ? 0 : maxY;
    if (side) {
        // The surface always lies inside the drawing.
        minY = std::min(minY, 0.0);
    }
    if (maxX - minX < 1e-6) {
        maxX = minX + 1;
    }
    if (maxY - minY < 1e-6) {
        maxY = minY + 1;
    } else if (side) {
        maxY += 2;
    }
    Frame frame;
    frame.pad = margin;
    frame.minX = minX;
    frame.minY = minY;
    frame.scaleX = (size.width() - 2 * margin) / (maxX - minX);
    frame.scaleY = (size.height() - 2 * margin) / (maxY - minY);
    if (!side) {
        frame.scaleX = frame.scaleY = std::min(frame.scaleX, frame.scaleY);
    }
    layout.frame = frame;
    for (const auto& [id, p] : raw) {
        layout.points.emplace(id, QPointF((p.x() - minX) * frame.scaleX + margin,
                                          (p.y() - minY) * frame.scaleY + margin));
    }
    return layout;
}

std::vector<double> VizuProfileCanvas::depthGridM(double deepestM) {
    using ostrakel::UnitQuantity;
    namespace Units = ostrakel::Units;
    // Round steps of the diver's own unit: 10 or 20 m, 30 or 60 ft.
    const double shown = Units::display(deepestM, UnitQuantity::depth);
    const double stepShown =
        Units::isImperial() ? (shown > 200 ? 60.0 : 30.0) : (shown > 60 ? 20.0 : 10.0);
    const double step = Units::metricFromDisplay(stepShown, UnitQuantity::depth);
    const double limit = (std::isfinite(deepestM) ? std::max(deepestM, 0.0) : 0.0) + 2;
    std::vector<double> out;
    for (int i = 0; i * step <= limit; ++i) {
        out.push_back(i * step);
    }
    return out;
}

std::optional<std::string> VizuProfileCanvas::stationAt(const Layout& layout, QPointF point) {
    std::optional<std::string> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& [id, p] : layout.points) {
        const double d = std::hypot(p.x() - point.x(), p.y() - point.y());
        if (d < bestDistance || (d == bestDistance && best && id < *best)) {
            bestDistance = d;
            best = id;
        }
    }
    if (!best || bestDistance > tapReach) {
        return std::nullopt;
    }
    return best;
}

void VizuProfileCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const bool kept = drawn_ && drawn_->pixmap.size() == size() * devicePixelRatioF();
        if (auto id =
                stationAt(kept ? drawn_->layout : positions(input_, size()), event->position())) {
            emit stationTapped(q(*id));
        }
    }
    QWidget::mouseReleaseEvent(event);
}

namespace {

constexpr double plainRadius = 3.5;

struct StationLook {
    QColor colour;
    double radius = plainRadius;
};

/// How a station looks in the network drawn without a route.
StationLook plainLookOf(const ostrakel::VizuStation& s, const QPalette& pal) {
    if (s.entrance) {
        return {VizuColours::green.in(pal), 6.5};
    }
    if (!s.features.empty()) {
        return {VizuColours::orange.in(pal), plainRadius};
    }
    return {pal.color(QPalette::Highlight), plainRadius};
}

StationLook lookOf(const VizuProfileCanvas::Input& input, const ostrakel::VizuStation& s,
                   const QPalette& pal) {
    const bool isTarget = input.target && *input.target == s.id;
    const bool isVia = std::find(input.via.begin(), input.via.end(), s.id) != input.via.end();
    if (isTarget) {
        return {VizuColours::red.in(pal), 6.5};
    }
    if (isVia) {
        return {QColor(0x1E, 0x6B, 0xD6), 6.5};
    }
    return plainLookOf(s, pal);
}

/// Legs shorter than this on the screen lie under their stations' dots and are not drawn.
constexpr double hiddenLegPx = 1.0;

/// Stations in `look`, each ringed when it marks a sump or restriction and labelled when
/// `labelled` says so; plain dots of one pen in one call.
template <typename Look, typename Labelled>
void drawStations(QPainter& painter, const std::vector<const ostrakel::VizuStation*>& stations,
                  const std::unordered_map<std::string, QPointF>& points, const QPalette& pal,
                  const QFont& labelFont, Look look, Labelled labelled) {
    const QColor orange = VizuColours::orange.in(pal);
    QList<QPointF> plain;
    plain.reserve(static_cast<qsizetype>(stations.size()));
    // One plain dot per pixel: thousands of stations of a large cave share pixels, and a dot
    // drawn again on its own pixel changes nothing.
    const QPaintDevice* device = painter.device();
    const qreal ratio = device ? std::max(device->devicePixelRatioF(), 1.0) : 1.0;
    const int w = device ? static_cast<int>(std::ceil(device->width() / ratio)) : 0;
    const int h = device ? static_cast<int>(std::ceil(device->height() / ratio)) : 0;
    std::vector<bool> dotted(static_cast<std::size_t>(std::max(w, 0)) *
                             static_cast<std::size_t>(std::max(h, 0)));
    const auto firstOnItsPixel = [&](QPointF p) {
        const double x = std::floor(p.x());
        const double y = std::floor(p.y());
        if (!(x >= 0 && y >= 0 && x < w && y < h)) {
            return true;
        }
        const std::size_t at =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        const bool first = !dotted[at];
        dotted[at] = true;
        return first;
    };
    for (const auto* s : stations) {
        const auto at = points.find(s->id);
        if (at == points.end()) {
            continue;
        }
        const QPointF p = at->second;
        const StationLook seen = look(*s);
        const bool withLabel = labelled(*s);
        if (!withLabel && seen.radius == plainRadius &&
            seen.colour == pal.color(QPalette::Highlight)) {
            if (firstOnItsPixel(p)) {
                plain.append(p); // drawn together below
            }
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(seen.colour);
        painter.drawEllipse(p, seen.radius, seen.radius);
        painter.setBrush(Qt::NoBrush);
        if (hasKind(s->features, {VizuFeatureKind::sump, VizuFeatureKind::restriction})) {
            painter.setPen(QPen(orange, 2));
            painter.drawEllipse(p, 8, 8);
        }
        if (withLabel) {
            painter.setPen(pal.color(QPalette::WindowText));
            painter.setFont(labelFont);
            painter.drawText(QPointF(p.x() + 7, p.y() - 7),
                             q(ostrakel::firstGraphemes(s->label(), labelLength)));
        }
    }
    if (!plain.isEmpty()) {
        QPen dot(pal.color(QPalette::Highlight), 2 * plainRadius);
        dot.setCapStyle(Qt::RoundCap);
        painter.setPen(dot);
        painter.drawPoints(plain.constData(), static_cast<int>(plain.size()));
    }
}

QFont labelFontOf(const QFont& font) {
    QFont labelFont = font;
    labelFont.setPointSizeF(10);
    labelFont.setWeight(QFont::DemiBold);
    return labelFont;
}

QPen profileLegPen(bool main, bool onRoute, const QPalette& pal) {
    QPen pen(main ? pal.color(QPalette::Highlight) : QColor(0x00, 0x96, 0x88), onRoute ? 4.5 : 1.8);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QPen dashedLegPen(bool main, bool onRoute, const QPalette& pal) {
    QPen pen = profileLegPen(main, onRoute, pal);
    pen.setDashPattern({7 / pen.widthF(), 5 / pen.widthF()});
    return pen;
}

} // namespace

void VizuProfileCanvas::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (!drawn_ || drawn_->pixmap.size() != size() * ratio ||
        drawn_->pixmap.devicePixelRatio() != ratio || drawn_->units != ostrakel::Units::system()) {
        drawn_.reset();
        routed_.reset();
        drawn_.emplace(
            Drawn{QPixmap(size() * ratio), positions(input_, size()), ostrakel::Units::system()});
        drawn_->pixmap.setDevicePixelRatio(ratio);
        drawn_->pixmap.fill(Qt::transparent);
        QPainter layer(&drawn_->pixmap);
        drawNetwork(layer, drawn_->layout);
    }
    if (!routed_) {
        const auto legs = routeLegs();
        routed_.emplace(drawn_->pixmap);
        if (!legs.empty() || input_.target || !input_.via.empty()) {
            QPainter layer(&*routed_);
            drawRoute(layer, drawn_->layout, legs);
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, *routed_);
    if (const auto* s = profileOf(input_).station(input_.selected)) {
        const auto at = drawn_->layout.points.find(s->id);
        if (at != drawn_->layout.points.end()) {
            painter.setPen(QPen(lookOf(input_, *s, palette()).colour, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at->second, 11, 11);
        }
    }
}

VizuProfileCanvas::Network& VizuProfileCanvas::network() {
    if (!network_) {
        // Each leg looked up by its ends, not by a scan of every leg per step: a walk through a
        // large cave passes thousands of them.
        network_.emplace(Network{ostrakel::VizuProfiles::Routes(profileOf(input_)), {}});
        const auto& legs = network_->routes.graph().profile().legs;
        network_->legsByFrom.reserve(legs.size());
        for (std::size_t i = 0; i < legs.size(); ++i) {
            network_->legsByFrom.emplace(legs[i].from, i);
        }
    }
    return *network_;
}

std::vector<VizuProfileCanvas::RouteLeg> VizuProfileCanvas::routeLegs() {
    std::vector<RouteLeg> out;
    if (!input_.target) {
        return out;
    }
    Network& net = network();
    const auto steps = net.routes.path(*input_.target, input_.via, input_.entrance);
    if (!steps) {
        return out;
    }
    const auto& legs = net.routes.graph().profile().legs;
    out.reserve(steps->size());
    std::vector<bool> seen(legs.size(), false);
    for (const auto& step : *steps) {
        const auto [first, last] = net.legsByFrom.equal_range(step.leg.from);
        for (auto it = first; it != last; ++it) {
            if (legs[it->second] == step.leg) {
                // In walking order, each leg once: a route back along its way draws nothing new.
                if (!seen[it->second]) {
                    seen[it->second] = true;
                    out.push_back({it->second, step.forward});
                }
                break;
            }
        }
    }
    return out;
}

void VizuProfileCanvas::drawNetwork(QPainter& painter, const Layout& layout) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    QColor backdrop = Qt::gray;
    backdrop.setAlphaF(0.06f);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(box, backdrop);

    const auto& frame = layout.frame;
    const auto& points = layout.points;
    const QColor orange = VizuColours::orange.in(pal);

    if (!input_.plan) {
        QColor gridColour = Qt::gray;
        gridColour.setAlphaF(0.25f);
        QFont small = font();
        small.setPointSizeF(9);
        painter.setFont(small);
        for (const double depth : depthGridM(layout.empty ? 0.0 : layout.deepest)) {
            const double y = (depth - frame.minY) * frame.scaleY + frame.pad;
            painter.setPen(QPen(gridColour, 1));
            painter.drawLine(QPointF(0, y), QPointF(width(), y));
            painter.setPen(pal.color(QPalette::PlaceholderText));
            painter.drawText(QPointF(2, y - 2), q(ostrakel::VizuProfileUI::depthText(depth)));
        }
    }

    const auto& legs = profileOf(input_).legs;
    QFont caption = font();
    caption.setBold(true);
    // Surveyed legs are drawn in one call per pen: a large cave has tens of thousands of them.
    // Index: 1 for the main line.
    std::array<QList<QLineF>, 2> solid;
    for (auto& lines : solid) {
        lines.reserve(static_cast<qsizetype>(legs.size()));
    }
    for (const auto& leg : legs) {
        const auto from = points.find(leg.from);
        const auto to = points.find(leg.to);
        if (from == points.end() || to == points.end()) {
            continue;
        }
        const bool main = profileBlank(leg.line);
        const QLineF line(from->second, to->second);
        const bool hidden = std::fabs(line.dx()) + std::fabs(line.dy()) < hiddenLegPx;
        if (leg.kind == ostrakel::VizuLegKind::line) {
            if (!hidden) {
                solid[main ? 1 : 0].append(line);
            }
        } else if (!hidden) {
            painter.setPen(dashedLegPen(main, false, pal));
            painter.drawLine(line);
        }
        const QPointF mid = line.center();
        const bool flow = hasKind(leg.features, {VizuFeatureKind::flow});
        const bool other = std::any_of(leg.features.begin(), leg.features.end(), [](const auto& f) {
            return f.kind != VizuFeatureKind::flow;
        });
        if (other) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(orange);
            painter.drawEllipse(mid, 4, 4);
            painter.setBrush(Qt::NoBrush);
        }
        if (flow) {
            painter.setPen(orange);
            painter.setFont(caption);
            const QRectF mark(mid.x() - 10, mid.y() - 8 - 8, 20, 16);
            painter.drawText(mark, Qt::AlignCenter, QStringLiteral("\u2248"));
        }
    }
    for (std::size_t k = 0; k < solid.size(); ++k) {
        if (!solid[k].isEmpty()) {
            painter.setPen(profileLegPen(k == 1, false, pal));
            painter.drawLines(solid[k]);
        }
    }

    std::vector<const ostrakel::VizuStation*> stations;
    stations.reserve(profileOf(input_).stations.size());
    for (const auto& s : profileOf(input_).stations) {
        stations.push_back(&s);
    }
    drawStations(
        painter, stations, points, pal, labelFontOf(font()),
        [&pal](const ostrakel::VizuStation& s) { return plainLookOf(s, pal); },
        [](const ostrakel::VizuStation& s) {
            return !profileBlank(s.name) || s.entrance || !s.features.empty();
        });
}

void VizuProfileCanvas::drawRoute(QPainter& painter, const Layout& layout,
                                  const std::vector<RouteLeg>& route) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const auto& points = layout.points;
    const auto& legs = profileOf(input_).legs;
    // The route's legs over the network, then its stations over them, as in a drawing of the
    // whole: the route's stations and the chosen ones in their route looks.
    const auto& index = network().routes.graph().index();
    std::vector<std::size_t> touched; // station positions
    const auto touch = [&index, &touched](const std::string& id) {
        if (const auto at = index.find(id); at != index.end()) {
            touched.push_back(at->second);
        }
    };
    // Consecutive legs of one pen that stay within a pixel and a half of where their stretch
    // began are drawn as one line: at the station limit most legs are shorter than a pixel,
    // and under a pen of four and a half pixels the joined line looks the same.
    constexpr double joinPx = 1.5;
    std::array<QList<QLineF>, 2> solid;
    struct Stretch {
        int pen = -1; // none open
        QPointF from;
        QPointF to;
    } stretch;
    const auto flush = [&solid, &stretch] {
        if (stretch.pen >= 0) {
            solid[static_cast<std::size_t>(stretch.pen)].append(QLineF(stretch.from, stretch.to));
            stretch.pen = -1;
        }
    };
    for (const auto& [i, forward] : route) {
        const auto& leg = legs[i];
        auto from = points.find(forward ? leg.from : leg.to);
        auto to = points.find(forward ? leg.to : leg.from);
        if (from == points.end() || to == points.end()) {
            continue;
        }
        touch(leg.from);
        touch(leg.to);
        const bool main = profileBlank(leg.line);
        if (leg.kind != ostrakel::VizuLegKind::line) {
            flush();
            painter.setPen(dashedLegPen(main, true, pal));
            painter.drawLine(from->second, to->second);
            continue;
        }
        const int pen = main ? 1 : 0;
        if (stretch.pen != pen || from->second != stretch.to) {
            flush();
            stretch = {pen, from->second, to->second};
        } else {
            stretch.to = to->second;
        }
        const QPointF run = stretch.to - stretch.from;
        if (std::fabs(run.x()) >= joinPx || std::fabs(run.y()) >= joinPx) {
            flush();
        }
    }
    flush();
    for (std::size_t k = 0; k < solid.size(); ++k) {
        if (!solid[k].isEmpty()) {
            painter.setPen(profileLegPen(k == 1, true, pal));
            painter.drawLines(solid[k]);
        }
    }
    if (input_.target) {
        touch(*input_.target);
    }
    for (const auto& v : input_.via) {
        touch(v);
    }
    // In station order, as the network draws them.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    std::vector<const ostrakel::VizuStation*> stations;
    stations.reserve(touched.size());
    for (const std::size_t at : touched) {
        stations.push_back(&profileOf(input_).stations[at]);
    }
    drawStations(
        painter, stations, points, pal, labelFontOf(font()),
        [this, &pal](const ostrakel::VizuStation& s) { return lookOf(input_, s, pal); },
        [this](const ostrakel::VizuStation& s) {
            const bool chosen =
                (input_.target && *input_.target == s.id) ||
                std::find(input_.via.begin(), input_.via.end(), s.id) != input_.via.end();
            return !profileBlank(s.name) || s.entrance || !s.features.empty() || chosen;
        });
}

} // namespace trevanor
