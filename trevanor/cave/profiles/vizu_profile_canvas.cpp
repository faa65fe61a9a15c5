// The drawing of a surveyed cave: side or plan view, route highlight and station picking.
#include "trevanor/cave/profiles/vizu_profile_canvas.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/vizu_colours.hpp"

#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

namespace trevanor {

namespace {

using ostrakel::VizuFeatureKind;
using Rebuild::q;

constexpr int sideViewText = 1949;
constexpr int planViewText = 1950;
constexpr std::size_t labelLength = 14;

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::unordered_map<std::string, QPointF> rawPoints(const VizuProfileCanvas::Input& input) {
    std::unordered_map<std::string, QPointF> raw;
    if (input.plan) {
        for (const auto& s : input.profile.stations) {
            if (s.x && s.y && std::isfinite(*s.x) && std::isfinite(*s.y)) {
                // North up on the screen.
                raw.emplace(s.id, QPointF(*s.x, -*s.y));
            }
        }
        return raw;
    }
    const auto distances = ostrakel::VizuProfiles::distances(input.profile);
    for (const auto& s : input.profile.stations) {
        const auto d = distances.find(s.id);
        if (s.depthKnown && d != distances.end() && std::isfinite(d->second) &&
            std::isfinite(s.depthM)) {
            raw.emplace(s.id, QPointF(d->second, s.depthM));
        }
    }
    return raw;
}

/// Indices of the legs walked by the route to the target.
std::set<std::size_t> routeLegs(const VizuProfileCanvas::Input& input) {
    std::set<std::size_t> out;
    if (!input.target) {
        return out;
    }
    const auto steps =
        ostrakel::VizuProfiles::path(input.profile, *input.target, input.via, input.entrance);
    if (!steps) {
        return out;
    }
    // Each leg looked up by its ends, not by a scan of every leg per step: a walk through a
    // large cave passes thousands of them.
    const auto& legs = input.profile.legs;
    std::unordered_multimap<std::string, std::size_t> byFrom;
    byFrom.reserve(legs.size());
    for (std::size_t i = 0; i < legs.size(); ++i) {
        byFrom.emplace(legs[i].from, i);
    }
    for (const auto& step : *steps) {
        const auto [first, last] = byFrom.equal_range(step.leg.from);
        for (auto it = first; it != last; ++it) {
            if (legs[it->second] == step.leg) {
                out.insert(it->second);
                break;
            }
        }
    }
    return out;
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

void VizuProfileCanvas::setInput(Input input) {
    // Only the ring of the selected station lies over the kept drawing.
    const bool sameDrawing = input.profile == input_.profile && input.plan == input_.plan &&
                             input.target == input_.target && input.via == input_.via &&
                             input.entrance == input_.entrance;
    input_ = std::move(input);
    if (!sameDrawing) {
        drawn_.reset();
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
        if (auto id = stationAt(positions(input_, size()), event->position())) {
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
    if (s.entrance) {
        return {VizuColours::green.in(pal), 6.5};
    }
    if (!s.features.empty()) {
        return {VizuColours::orange.in(pal), plainRadius};
    }
    return {pal.color(QPalette::Highlight), plainRadius};
}

} // namespace

void VizuProfileCanvas::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (!drawn_ || drawn_->pixmap.size() != size() * ratio ||
        drawn_->pixmap.devicePixelRatio() != ratio) {
        drawn_.reset();
        drawn_.emplace(Drawn{QPixmap(size() * ratio), positions(input_, size())});
        drawn_->pixmap.setDevicePixelRatio(ratio);
        drawn_->pixmap.fill(Qt::transparent);
        QPainter layer(&drawn_->pixmap);
        drawNetwork(layer, drawn_->layout);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, drawn_->pixmap);
    if (const auto* s = input_.profile.station(input_.selected)) {
        const auto at = drawn_->layout.points.find(s->id);
        if (at != drawn_->layout.points.end()) {
            painter.setPen(QPen(lookOf(input_, *s, palette()).colour, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at->second, 11, 11);
        }
    }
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
    const QColor accent = pal.color(QPalette::Highlight);
    const QColor teal(0x00, 0x96, 0x88);
    const QColor orange = VizuColours::orange.in(pal);

    if (!input_.plan) {
        const double limit = layout.empty ? 2.0 : layout.deepest + 2;
        const double step = !layout.empty && layout.deepest > 60 ? 20.0 : 10.0;
        QColor gridColour = Qt::gray;
        gridColour.setAlphaF(0.25f);
        QFont small = font();
        small.setPointSizeF(9);
        painter.setFont(small);
        for (int i = 0; limit >= 0 && i * step <= limit; ++i) {
            const double depth = i * step;
            const double y = (depth - frame.minY) * frame.scaleY + frame.pad;
            painter.setPen(QPen(gridColour, 1));
            painter.drawLine(QPointF(0, y), QPointF(width(), y));
            painter.setPen(pal.color(QPalette::PlaceholderText));
            painter.drawText(QPointF(2, y - 2), q(ostrakel::VizuProfileUI::depthText(depth)));
        }
    }

    const auto highlighted = routeLegs(input_);
    const auto& legs = input_.profile.legs;
    QFont caption = font();
    caption.setBold(true);
    // Surveyed legs are drawn in one call per pen, the route's over the rest: a large cave has
    // tens of thousands of them. Index: 1 for the main line, 2 for the route.
    std::array<QList<QLineF>, 4> solid;
    for (auto& lines : solid) {
        lines.reserve(static_cast<qsizetype>(legs.size()));
    }
    const auto drawSolid = [&painter, &solid, accent, teal] {
        for (std::size_t k = 0; k < solid.size(); ++k) {
            if (solid[k].isEmpty()) {
                continue;
            }
            QPen pen((k & 1) != 0 ? accent : teal, (k & 2) != 0 ? 4.5 : 1.8);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawLines(solid[k]);
        }
    };
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const auto& leg = legs[i];
        const auto from = points.find(leg.from);
        const auto to = points.find(leg.to);
        if (from == points.end() || to == points.end()) {
            continue;
        }
        const bool main = blank(leg.line);
        const bool onRoute = highlighted.contains(i);
        if (leg.kind == ostrakel::VizuLegKind::line) {
            solid[(main ? 1 : 0) + (onRoute ? 2 : 0)].append(QLineF(from->second, to->second));
        } else {
            QPen pen(main ? accent : teal, onRoute ? 4.5 : 1.8);
            pen.setCapStyle(Qt::RoundCap);
            pen.setDashPattern({7 / pen.widthF(), 5 / pen.widthF()});
            painter.setPen(pen);
            painter.drawLine(from->second, to->second);
        }
        const QPointF mid = (from->second + to->second) / 2;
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

    drawSolid();

    QFont labelFont = font();
    labelFont.setPointSizeF(10);
    labelFont.setWeight(QFont::DemiBold);
    // Plain stations as round dots of one pen, in one call.
    QList<QPointF> plain;
    plain.reserve(static_cast<qsizetype>(input_.profile.stations.size()));
    for (const auto& s : input_.profile.stations) {
        const auto at = points.find(s.id);
        if (at == points.end()) {
            continue;
        }
        const QPointF p = at->second;
        const bool isTarget = input_.target && *input_.target == s.id;
        const bool isVia =
            std::find(input_.via.begin(), input_.via.end(), s.id) != input_.via.end();
        const bool hasFeatures = !s.features.empty();
        const StationLook look = lookOf(input_, s, pal);
        const bool labelled = !blank(s.name) || isTarget || isVia || s.entrance || hasFeatures;
        if (!labelled && look.radius == plainRadius) {
            plain.append(p); // drawn together below
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.colour);
        painter.drawEllipse(p, look.radius, look.radius);
        painter.setBrush(Qt::NoBrush);
        if (hasKind(s.features, {VizuFeatureKind::sump, VizuFeatureKind::restriction})) {
            painter.setPen(QPen(orange, 2));
            painter.drawEllipse(p, 8, 8);
        }
        if (labelled) {
            painter.setPen(pal.color(QPalette::WindowText));
            painter.setFont(labelFont);
            painter.drawText(QPointF(p.x() + 7, p.y() - 7),
                             q(ostrakel::firstGraphemes(s.label(), labelLength)));
        }
    }
    if (!plain.isEmpty()) {
        QPen dot(accent, 2 * plainRadius);
        dot.setCapStyle(Qt::RoundCap);
        painter.setPen(dot);
        painter.drawPoints(plain.constData(), static_cast<int>(plain.size()));
    }
}

} // namespace trevanor
