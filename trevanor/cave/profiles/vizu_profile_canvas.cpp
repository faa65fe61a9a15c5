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
    const auto& legs = input.profile.legs;
    for (const auto& step : *steps) {
        const auto at = std::find(legs.begin(), legs.end(), step.leg);
        if (at != legs.end()) {
            out.insert(static_cast<std::size_t>(at - legs.begin()));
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
    input_ = std::move(input);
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

void VizuProfileCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    QColor backdrop = Qt::gray;
    backdrop.setAlphaF(0.06f);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(box, backdrop);

    const auto layout = positions(input_, size());
    const auto& frame = layout.frame;
    const auto& points = layout.points;
    const QColor accent = pal.color(QPalette::Highlight);
    const QColor teal(0x00, 0x96, 0x88);
    const QColor orange = VizuColours::orange.in(pal);
    const QColor red = VizuColours::red.in(pal);
    const QColor green = VizuColours::green.in(pal);
    const QColor blue(0x1E, 0x6B, 0xD6);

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
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const auto& leg = legs[i];
        const auto from = points.find(leg.from);
        const auto to = points.find(leg.to);
        if (from == points.end() || to == points.end()) {
            continue;
        }
        QPen pen(blank(leg.line) ? accent : teal, highlighted.contains(i) ? 4.5 : 1.8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        if (leg.kind != ostrakel::VizuLegKind::line) {
            pen.setDashPattern({7 / pen.widthF(), 5 / pen.widthF()});
        }
        painter.setPen(pen);
        painter.drawLine(from->second, to->second);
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

    QFont labelFont = font();
    labelFont.setPointSizeF(10);
    labelFont.setWeight(QFont::DemiBold);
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
        QColor colour = accent;
        double radius = 3.5;
        if (isTarget) {
            colour = red;
            radius = 6.5;
        } else if (isVia) {
            colour = blue;
            radius = 6.5;
        } else if (s.entrance) {
            colour = green;
            radius = 6.5;
        } else if (hasFeatures) {
            colour = orange;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(p, radius, radius);
        painter.setBrush(Qt::NoBrush);
        if (input_.selected && *input_.selected == s.id) {
            painter.setPen(QPen(colour, 2));
            painter.drawEllipse(p, 11, 11);
        }
        if (hasKind(s.features, {VizuFeatureKind::sump, VizuFeatureKind::restriction})) {
            painter.setPen(QPen(orange, 2));
            painter.drawEllipse(p, 8, 8);
        }
        if (!blank(s.name) || isTarget || isVia || s.entrance || hasFeatures) {
            painter.setPen(pal.color(QPalette::WindowText));
            painter.setFont(labelFont);
            painter.drawText(QPointF(p.x() + 7, p.y() - 7),
                             q(ostrakel::firstGraphemes(s.label(), labelLength)));
        }
    }
}

} // namespace trevanor
