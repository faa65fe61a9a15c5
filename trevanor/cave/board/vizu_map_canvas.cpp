// One map of the cave board: drawing, backdrop, labels, marks and pointer input.
#include "trevanor/cave/board/vizu_map_canvas.hpp"

#include "trevanor/controls/severity_line.hpp"
#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/drawing/vizu_board_labels.hpp"
#include "ostrakel/drawing/vizu_draw_render.hpp"
#include "ostrakel/drawing/vizu_labels.hpp"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace D = ostrakel::VizuDraw;

namespace {

/// Whether a scroll area around `widget` can scroll vertically for the user.
bool insideScrollingPage(const QWidget* widget) {
    // Starts at the parent and climbs past areas that can't scroll, since a page further out may.
    // A maximum above 0 means that the content is taller than the visible part.
    for (const QWidget* p = widget->parentWidget(); p != nullptr; p = p->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p);
        if (area != nullptr && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
            area->verticalScrollBar()->maximum() > 0) {
            return true;
        }
    }
    return false;
}

QColor colourOf(D::Style style, bool dark) {
    const auto c = ostrakel::VizuDrawRender::rgb(D::colour(style, dark));
    return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g),
                            static_cast<float>(c.b));
}

// Looks at the first `count` values and reads past the end if there are fewer, so callers test the
// size first.
bool finite(const std::vector<double>& pts, std::size_t count) {
    return std::all_of(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(count),
                       [](double v) { return std::isfinite(v); });
}

// Zoom is relative to the fitted size: 1 shows the whole drawing.
double clampZoom(double z) {
    return std::clamp(z, VizuMapCanvas::minZoom, VizuMapCanvas::maxZoom);
}

double pointLength(QPointF p) {
    return std::hypot(p.x(), p.y());
}

/// An invisible button over one point: screen readers name it, find it and press it to
/// select the point; the mouse goes through it to the map.
class PointElement : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // QAbstractButton leaves painting to its subclasses, so this empty body is required as well as
    // being what keeps the button invisible.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

namespace VizuMapPaint {

// Draws in drawing coordinates; the caller sets pan and scale on the painter beforehand. An item
// with too few or non-finite numbers is skipped on its own and the rest is still drawn. Saving and
// restoring keeps pens and brushes from leaking to the caller.
void shapes(QPainter& painter, const D::Drawing& drawing, bool dark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& item : drawing.items) {
        const auto& p = item.pts;
        const QColor colour = colourOf(item.style, dark);
        switch (item.kind) {
        case D::Kind::line:
        case D::Kind::polyline: {
            // The numbers are x, y pairs and an odd one at the end is ignored: 7 values give 3
            // points.
            const std::size_t pairs = p.size() / 2;
            if (p.size() < 4 || !finite(p, pairs * 2) || !std::isfinite(item.size)) {
                break;
            }
            QPen pen(colour, item.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            if (item.dashed) {
                // Qt counts dashes in pen widths, so a pen of width 2 draws 8 and skips 6.
                pen.setDashPattern({4, 3});
            }
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            QPainterPath path(QPointF(p[0], p[1]));
            for (std::size_t i = 1; i < pairs; ++i) {
                path.lineTo(p[2 * i], p[2 * i + 1]);
            }
            painter.drawPath(path);
            break;
        }
        case D::Kind::circle:
            // Centre x, centre y and radius.
            if (p.size() < 3 || !finite(p, 3) || p[2] < 0) {
                break;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(p[0], p[1]), p[2], p[2]);
            break;
        case D::Kind::rect:
            // Left, top, width and height. A filled rectangle needs no line width, so item.size is
            // checked just for the outline.
            if (p.size() < 4 || !finite(p, 4)) {
                break;
            }
            if (item.style == D::Style::fill) {
                painter.fillRect(QRectF(p[0], p[1], p[2], p[3]), colour);
            } else if (std::isfinite(item.size)) {
                painter.setPen(QPen(colour, item.size));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRectF(p[0], p[1], p[2], p[3]));
            }
            break;
        // Text is left to paintEvent(), which lays labels out in view pixels so that they keep
        // their size while the drawing zooms.
        case D::Kind::text:
            break;
        }
    }
    painter.restore();
}

} // namespace VizuMapPaint

// The buttons are children without a layout. placeChildren() positions them, so whatever changes
// the size, the view or the inputs has to call it.
VizuMapCanvas::VizuMapCanvas(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), cb_(std::move(callbacks)),
      add_(new QPushButton(ResultWidgets::text(2712), this)), plus_(new QToolButton(this)),
      minus_(new QToolButton(this)) {
    setObjectName("vizu.map.canvas");
    setMinimumSize(160, 140);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    add_->setObjectName("vizu.addPoint");
    add_->setDefault(true);
    plus_->setObjectName("vizu.zoomIn");
    minus_->setObjectName("vizu.zoomOut");
    plus_->setText("+");
    minus_->setText(QString::fromUtf8("\u2212"));
    plus_->setToolTip(ResultWidgets::text(11601));
    plus_->setAccessibleName(plus_->toolTip());
    minus_->setToolTip(ResultWidgets::text(11602));
    minus_->setAccessibleName(minus_->toolTip());
    for (auto* b : {plus_, minus_}) {
        b->setAutoRaise(false);
        b->setFixedSize(26, 26);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(plus_, &QToolButton::clicked, this, &VizuMapCanvas::zoomIn);
    connect(minus_, &QToolButton::clicked, this, &VizuMapCanvas::zoomOut);
    // Uses the live view, so the point meant is the one seen at the middle even during a pan or
    // pinch.
    connect(add_, &QPushButton::clicked, this, [this] {
        if (!cb_.onAddAtCenter) {
            return;
        }
        const auto c = liveToDrawing(QPointF(width() / 2.0, height() / 2.0));
        cb_.onAddAtCenter(c.x(), c.y());
    });
    add_->hide();
}

// Takes a new state from the board. The differences to the old inputs are worked out before in_ is
// replaced, and the menu is rebuilt before placeChildren(), which sizes and positions it.
void VizuMapCanvas::setInputs(Inputs inputs) {
    const bool first = !given_;
    given_ = true;
    const bool reset = inputs.resetKey != in_.resetKey;
    const bool cursorMoved = inputs.cursorDrawing != in_.cursorDrawing;
    const bool reselect = inputs.selected != in_.selected;
    in_ = std::move(inputs);
    setAccessibleName(QString::fromStdString(in_.drawing.title));
    setAccessibleDescription(in_.description);
    // A changed reset key returns to the fitted view. The first inputs are exempt, so a canvas
    // created anew keeps the zoom stored for its map. This runs before followCursor(), which would
    // otherwise have its centring thrown away.
    if (reset && !first) {
        write(std::nullopt);
    }
    // An unchanged cursor doesn't pull the view back, so the user can pan away from it and stay
    // there through other updates.
    if (cursorMoved || first) {
        followCursor();
    }
    if (reselect || first) {
        rebuildMenu();
    }
    rebuildPointElements();
    placeChildren();
    update();
}

void VizuMapCanvas::setMenu(Menu menu) {
    menu_ = std::move(menu);
    // Forgetting the point the menu stands for makes rebuildMenu() replace the menu of a point
    // that is still selected.
    menuFor_.reset();
    rebuildMenu();
    placeChildren();
}

// Takes the widget over: it becomes a child here, and the one it replaces is deleted. Null removes
// the present one.
void VizuMapCanvas::setCorner(QWidget* corner) {
    if (corner_ && corner_ != corner) {
        corner_->deleteLater();
    }
    corner_ = corner;
    if (corner_) {
        corner_->setParent(this);
        corner_->show();
    }
    placeChildren();
}

// The scale at which the whole drawing fits. Sizes below 1 or not finite count as 1, so the
// division can't fail. A 400 x 200 drawing in an 800 x 600 view gives min(2, 3) = 2.
double VizuMapCanvas::fitScale() const {
    const double dw = std::isfinite(in_.drawing.width) ? std::max(1.0, in_.drawing.width) : 1.0;
    const double dh = std::isfinite(in_.drawing.height) ? std::max(1.0, in_.drawing.height) : 1.0;
    return std::min(width() / dw, height() / dh);
}

// The committed view, without a pan or pinch in progress. A stored one counts just while the
// widget has the size it was stored for, within half a pixel, so after a resize the drawing is
// fitted again.
VizuXform VizuMapCanvas::current() const {
    const double w = width();
    const double h = height();
    if (cb_.readXform) {
        if (const auto stored = cb_.readXform(); stored &&
                                                 std::fabs(stored->box.width() - w) < 0.5 &&
                                                 std::fabs(stored->box.height() - h) < 0.5 &&
                                                 std::isfinite(stored->z) && stored->z > 0) {
            return *stored;
        }
    }
    const double k = fitScale();
    const double dw = std::isfinite(in_.drawing.width) ? in_.drawing.width : 0;
    const double dh = std::isfinite(in_.drawing.height) ? in_.drawing.height : 0;
    // Centres the fitted drawing: 400 x 200 at scale 2 in an 800 x 600 view leaves a pan of (0,
    // 100).
    return {1, QSizeF((w - dw * k) * 0.5, (h - dh * k) * 0.5), QSizeF(w, h)};
}

// The committed view with the current pinch and pan laid on top. Nothing is stored until the
// gesture ends.
VizuMapCanvas::Live VizuMapCanvas::live() const {
    const auto c = current();
    Live out{c.z, QPointF(c.pan.width(), c.pan.height())};
    if (zooming_) {
        const double z = clampZoom(liveZoom_ * c.z);
        // The same rule as in zoomAbout(), so the picture doesn't jump when the finished pinch is
        // committed.
        out.pan = zoomAnchor_ - z * (zoomAnchor_ - out.pan) / c.z;
        out.z = z;
    }
    out.pan += livePan_;
    return out;
}

// Ignores a pan or pinch in progress; liveToDrawing() includes it.
QPointF VizuMapCanvas::toDrawing(QPointF view) const {
    const auto c = current();
    const double s = fitScale() * c.z;
    return (view - QPointF(c.pan.width(), c.pan.height())) / s;
}

QPointF VizuMapCanvas::liveToDrawing(QPointF view) const {
    const auto l = live();
    return (view - l.pan) / (fitScale() * l.z);
}

QPointF VizuMapCanvas::toView(QPointF drawing) const {
    const auto c = current();
    return QPointF(c.pan.width(), c.pan.height()) + drawing * fitScale() * c.z;
}

// Stores the view through the callback, or clears it with none. The point buttons and the menu are
// placed by the committed view, so both are redone after the new one has been handed over.
void VizuMapCanvas::write(const std::optional<VizuXform>& xform) {
    if (cb_.writeXform) {
        cb_.writeXform(xform);
    }
    rebuildPointElements();
    placeChildren();
    update();
}

void VizuMapCanvas::zoomAbout(double factor, QPointF anchor) {
    const auto c = current();
    const double z = clampZoom(factor * c.z);
    const QPointF pan(c.pan.width(), c.pan.height());
    // Keeps the drawing point under the anchor in place. With anchor 100, pan 20 and zoom going
    // from 1 to 2, the pan becomes 100 - 2 * 80 = -60, and the point 80 from the old origin lands
    // on 160 - 60 = 100 again. The zoom is clamped first, so at a limit the pan stays unchanged
    // too.
    const QPointF moved = anchor - z * (anchor - pan) / c.z;
    write(VizuXform{z, QSizeF(moved.x(), moved.y()), QSizeF(width(), height())});
}

void VizuMapCanvas::zoomIn() {
    zoomAbout(1.4, QPointF(width() / 2.0, height() / 2.0));
}

void VizuMapCanvas::zoomOut() {
    // The inverse of the zoom-in step, so one press of each returns to the same zoom unless a
    // limit cut one of them short.
    zoomAbout(1 / 1.4, QPointF(width() / 2.0, height() / 2.0));
}

// Pans so that the cursor lies in the middle, keeping the zoom. In a view 800 wide with an overall
// scale of 2, a cursor at x = 150 gives 400 - 300 = 100. A pan that isn't finite is dropped, not
// stored.
void VizuMapCanvas::followCursor() {
    if (!in_.aim || !in_.followCursor || !in_.cursorDrawing) {
        return;
    }
    const auto c = current();
    const double k = fitScale();
    const QPointF pan = QPointF(width(), height()) * 0.5 - c.z * k * *in_.cursorDrawing;
    if (!std::isfinite(pan.x()) || !std::isfinite(pan.y())) {
        return;
    }
    write(VizuXform{c.z, QSizeF(pan.x(), pan.y()), c.box});
}

// Size of the label text in view pixels, kept between 9 and 17: a 13-pixel font gives 11, and a
// 26-pixel font would give 22 and is held at 17.
double VizuMapCanvas::labelPx() const {
    // The caption size of the system, at 11 points for the default 13-point text.
    const double scaled = 11.0 * QFontInfo(font()).pixelSize() / 13.0;
    return std::min(std::max(scaled, 9.0), 17.0);
}

bool VizuMapCanvas::showsAddButton() const {
    return in_.aim && in_.mode != VizuBoardMode::view && !in_.calibrating && in_.showAddButton;
}

// Later raises lie on top, so the point menu comes last and covers the buttons and the corner view
// where they meet.
void VizuMapCanvas::placeChildren() {
    const int w = width();
    const int h = height();
    add_->setVisible(showsAddButton());
    if (add_->isVisible()) {
        add_->adjustSize();
        add_->move(w - add_->width() - 8, h - add_->height() - 8);
        add_->raise();
    }
    minus_->move(6, h - 6 - minus_->height());
    plus_->move(6, minus_->y() - 4 - plus_->height());
    plus_->raise();
    minus_->raise();
    if (corner_) {
        corner_->adjustSize();
        corner_->move(w - corner_->width() - 4, 4);
        corner_->raise();
    }
    if (menuView_ && in_.selected) {
        const QSize hint = menuView_->sizeHint();
        // The menu takes its preferred size within the view less a margin, and up to 60 % of the
        // height; both limits are at least 120. In a 300 x 400 view a menu that wants 350 x 300
        // gets 292 x 240.
        const int mw = std::min(hint.width(), std::max(w - 8, 120));
        const int mh = std::min(hint.height(), std::max(static_cast<int>(0.6 * h), 120));
        menuView_->resize(mw, mh);
        bool top = false;
        if (in_.geo) {
            for (const auto& pt : in_.geo->points) {
                if (pt.index == *in_.selected) {
                    const double y = toView(QPointF(pt.x, pt.y)).y();
                    // The menu normally sits at the bottom and moves to the top if it would cover
                    // the selected point. In a view 400 high with a menu of 240, that happens for
                    // points below y = 140.
                    top = std::isfinite(y) && y > h - mh - 20;
                    break;
                }
            }
        }
        menuView_->move(4, top ? 4 : h - mh - 4);
        menuView_->raise();
    }
}

// A menu is wanted just for a selected point that this map draws.
void VizuMapCanvas::rebuildMenu() {
    std::optional<int> wanted;
    if (menu_ && in_.selected && in_.geo) {
        for (const auto& pt : in_.geo->points) {
            if (pt.index == *in_.selected) {
                wanted = *in_.selected;
            }
        }
    }
    // The same point keeps its menu, and with it whatever is being typed there. If the builder
    // gave no widget last time, it is asked again.
    if (wanted == menuFor_ && (menuView_ || !wanted)) {
        return;
    }
    if (menuView_) {
        // Hidden at once, since the deletion waits for the event loop and the old menu would show
        // through until then.
        menuView_->hide();
        menuView_->deleteLater();
    }
    menuFor_ = wanted;
    if (wanted) {
        menuView_ = menu_(*wanted, this);
        if (menuView_) {
            menuView_->setObjectName(menuView_->objectName().isEmpty() ? "vizu.point.menu"
                                                                       : menuView_->objectName());
            menuView_->show();
        }
    }
}

// Replaces the whole set, because positions, names and selection may all have changed. The old
// buttons are deleted later: this can run from the click of one of them, when onSelect leads to
// new inputs.
void VizuMapCanvas::rebuildPointElements() {
    for (auto* e : pointElements_) {
        e->deleteLater();
    }
    pointElements_.clear();
    if (!in_.geo) {
        return;
    }
    const double w = width();
    const double h = height();
    for (const auto& pt : in_.geo->points) {
        const QPointF v = toView(QPointF(pt.x, pt.y));
        // Skips points without a name and points outside the view. Writing the range test as a
        // negation also rejects a position that isn't a number.
        if (pt.index < 0 || static_cast<std::size_t>(pt.index) >= in_.pointNames.size() ||
            !(v.x() >= 0 && v.x() <= w && v.y() >= 0 && v.y() <= h)) {
            continue;
        }
        // Invisible stand-ins so that screen readers can name and find each point.
        auto* e = new PointElement(this);
        e->setObjectName(QString("vizu.point.%1").arg(pt.index));
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAccessibleName(in_.pointNames[static_cast<std::size_t>(pt.index)]);
        e->setCheckable(true);
        e->setChecked(in_.selected == pt.index);
        if (e->isChecked()) {
            e->setAccessibleDescription(ResultWidgets::text(11600));
        }
        const int index = static_cast<int>(pt.index);
        connect(e, &QAbstractButton::clicked, this, [this, index] {
            if (cb_.onSelect) {
                cb_.onSelect(index);
            }
        });
        // A 44-pixel square around the point: a point at x = 100 spans 78 to 122.
        e->setGeometry(static_cast<int>(std::lround(v.x() - 22)),
                       static_cast<int>(std::lround(v.y() - 22)), 44, 44);
        // Keeps them beneath the zoom buttons, the menu and the corner view.
        e->lower();
        e->show();
        pointElements_.push_back(e);
    }
}

// A new size changes the fitted scale, and with it where each point lies.
void VizuMapCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuildPointElements();
    placeChildren();
}

// Paints from back to front: wash, backdrop, shapes, selection ring, labels, marks, drag preview
// and aim cross. It uses the live view, so pans and pinches show before they are committed.
void VizuMapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = SeverityStyle::isDark(palette());
    const double w = width();
    const double h = height();
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, w, h), 8, 8);
    painter.setClipPath(frame);
    QColor wash = palette().color(QPalette::WindowText);
    wash.setAlphaF(0.03F);
    painter.fillPath(frame, wash);

    const auto l = live();
    const double k = fitScale();
    const double s = k * l.z;
    // The negated comparison also catches a scale that isn't a number.
    if (!(s > 0) || !std::isfinite(s)) {
        return;
    }
    const QColor accent = palette().color(QPalette::Highlight);
    const auto view = [&](double x, double y) { return l.pan + QPointF(x, y) * s; };

    if (in_.backdrop && !in_.backdrop->image.isNull()) {
        std::optional<ostrakel::VizuHit::Frame> fr;
        if (in_.geo) {
            fr = in_.geo->frame;
        }
        const auto m = in_.backdrop->shown(fr);
        painter.save();
        painter.translate(l.pan);
        painter.scale(s, s);
        // `true` combines this with the pan and scale already set: image pixels go through the
        // picture's own matrix into drawing coordinates first, then into the view.
        painter.setTransform(QTransform(m.a, m.b, m.c, m.d, m.e, m.f), true);
        painter.setOpacity(in_.backdrop->calibrated ? 0.55 : 0.4);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPointF(0, 0), in_.backdrop->image);
        painter.restore();
    }

    // Shapes are scaled as a whole, so line widths grow with the zoom; the ring, labels and marks
    // below are drawn in view pixels and keep their size.
    painter.save();
    painter.translate(l.pan);
    painter.scale(s, s);
    VizuMapPaint::shapes(painter, in_.drawing, dark);
    painter.restore();

    const double f = labelPx();
    const auto stacked =
        ostrakel::VizuBoardLabels::stacked(in_.drawing, s, l.pan.x(), l.pan.y(), f, w);
    std::optional<QPointF> selectedAt;
    if (in_.selected && in_.geo) {
        for (const auto& pt : in_.geo->points) {
            if (pt.index == *in_.selected) {
                selectedAt = QPointF(pt.x, pt.y);
                break;
            }
        }
    }
    // Tells the layout which labels belong to the surroundings of the selected point: those
    // anchored within 70 drawing units of it both across and down. With the selection at (100,
    // 100), an anchor at (170, 40) counts and one at (171, 100) doesn't. The four styles listed
    // first are left out at any distance.
    const auto force = [&](const D::Item& item) {
        if (!selectedAt || item.pts.size() < 2) {
            return false;
        }
        switch (item.style) {
        case D::Style::turn:
        case D::Style::stage:
        case D::Style::jump:
        case D::Style::danger:
            return false;
        case D::Style::ink:
        case D::Style::muted:
        case D::Style::grid:
        case D::Style::route:
        case D::Style::routeOut:
        case D::Style::stop:
        case D::Style::dpv:
        case D::Style::entry:
        case D::Style::fill:
            break;
        }
        return std::fabs(item.pts[0] - selectedAt->x()) <= 70 &&
               std::fabs(item.pts[1] - selectedAt->y()) <= 70;
    };
    // The ring lies under the labels (an axis figure it meets stays readable on its plate), and
    // every other label and mark keeps off it.
    std::vector<ostrakel::VizuLabels::Rect> ring;
    if (selectedAt) {
        const QPointF c = view(selectedAt->x(), selectedAt->y());
        ring.push_back(ostrakel::VizuLabels::ringBox(c.x(), c.y()));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(accent, ostrakel::VizuLabels::selectionRingPen));
        painter.drawEllipse(c, ostrakel::VizuLabels::selectionRingPx,
                            ostrakel::VizuLabels::selectionRingPx);
    }
    // The zoom buttons lie over the view: a figure of an axis under them moves along its axis.
    std::vector<ostrakel::VizuLabels::Rect> controls;
    for (const QWidget* button :
         {static_cast<const QWidget*>(plus_), static_cast<const QWidget*>(minus_),
          static_cast<const QWidget*>(add_)}) {
        if (!button->isHidden()) {
            const QRect g = button->geometry();
            controls.push_back({static_cast<double>(g.x()), static_cast<double>(g.y()),
                                static_cast<double>(g.width()), static_cast<double>(g.height())});
        }
    }
    const auto placed = ostrakel::VizuLabels::layout(stacked, s, l.pan.x(), l.pan.y(), f, w, h, 3,
                                                     force, ring, controls);
    // Starts with the ring and collects the box of each label and mark as it is drawn, so each
    // later mark can be placed clear of them.
    std::vector<ostrakel::VizuLabels::Rect> occupied = ring;
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(std::max(1, static_cast<int>(std::lround(f))));
    for (const auto& p : placed) {
        QColor back = dark ? QColor(Qt::black) : QColor(Qt::white);
        back.setAlphaF(0.72F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(back);
        painter.drawRoundedRect(
            QRectF(p.left + 1, p.top + 1, p.right - p.left - 2, p.bottom - p.top - 2), 3, 3);
        QString text = QString::fromStdString(p.item.text);
        // The variation selector asks for the plain text form of the arrow instead of a coloured
        // emoji, which would ignore the pen colour.
        text.replace(QChar(0x2B07), QString::fromUtf8("\u2B07\uFE0E"));
        QFont font = mono;
        font.setBold(p.item.bold);
        painter.setFont(font);
        painter.setPen(colourOf(p.item.style, dark));
        // Estimated from the character count, and used to shift the text to its anchor. With an
        // estimate of 60 and p.x = 200, the text starts at 200, 170 or 140 for start, middle and
        // end.
        const double estimate = static_cast<double>(p.item.text.empty() ? 0 : text.size()) * f *
                                ostrakel::VizuDraw::charW;
        double x = p.x;
        switch (p.item.anchor) {
        case D::Anchor::start:
            break;
        case D::Anchor::middle:
            x -= estimate / 2;
            break;
        case D::Anchor::end:
            x -= estimate;
            break;
        }
        const QFontMetricsF metrics(font);
        const QRectF measured = metrics.boundingRect(QRectF(0, 0, 10000, 3 * f), 0, text);
        // The box is measured upwards from here, a quarter of the text size beneath p.y: 3 pixels
        // for text of 12.
        const double bottom = p.y + 0.25 * f;
        const QRectF at(x, bottom - measured.height(), measured.width(), measured.height());
        painter.drawText(at, Qt::AlignLeft | Qt::AlignBottom, text);
        occupied.push_back({at.x() - 2, at.y() - 2, at.width() + 4, at.height() + 4});
    }

    if (in_.geo && !in_.marks.empty()) {
        QFont markFont = font();
        markFont.setWeight(QFont::DemiBold);
        markFont.setPixelSize(static_cast<int>(std::lround(f > 17 ? 16 : std::max(f - 1, 9.0))));
        const QFontMetricsF metrics(markFont);
        for (const auto& pt : in_.geo->points) {
            const auto mark = in_.marks.find(static_cast<int>(pt.index));
            if (mark == in_.marks.end()) {
                continue;
            }
            const QPointF v = view(pt.x, pt.y);
            // Points up to 40 pixels outside are still tried, since their mark may reach into the
            // view.
            if (!(v.x() > -40 && v.x() < w + 40 && v.y() > -40 && v.y() < h + 40)) {
                continue;
            }
            const QRectF size = metrics.boundingRect(QRectF(0, 0, 300, 60), 0, mark->second);
            // The mark would like to hang centred under its point, starting 23 pixels below it.
            const ostrakel::VizuLabels::Rect wanted{v.x() - size.width() / 2 - 3, v.y() + 23,
                                                    size.width() + 6, size.height() + 2};
            const auto free = ostrakel::VizuLabels::overlayRect(wanted, w, h, occupied, 3);
            // Without a free place the mark is left out instead of covering a label.
            if (!free) {
                continue;
            }
            occupied.push_back(*free);
            QColor back = dark ? QColor(Qt::black) : QColor(Qt::white);
            back.setAlphaF(0.8F);
            painter.setPen(Qt::NoPen);
            painter.setBrush(back);
            const QRectF box(free->x, free->y, free->w, free->h);
            painter.drawRoundedRect(box, 3, 3);
            painter.setFont(markFont);
            painter.setPen(accent);
            painter.drawText(QRectF(box.x(), box.y() + 1, box.width(), size.height()),
                             Qt::AlignHCenter | Qt::AlignTop, mark->second);
        }
    }

    painter.setBrush(Qt::NoBrush);
    if (grab_.kind == Grab::Kind::point && dragAt_ && in_.geo) {
        QPen dash(accent, 3, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // In pen widths again: at width 3 this draws 10 pixels and skips 8.
        dash.setDashPattern({10.0 / 3, 8.0 / 3});
        painter.setPen(dash);
        // Previews the line as it would run to the dragged point. Neighbours are found by index,
        // so a point at either end gets a single dashed line.
        for (const int neighbour : {grab_.index - 1, grab_.index + 1}) {
            for (const auto& pt : in_.geo->points) {
                if (pt.index == neighbour) {
                    painter.drawLine(view(pt.x, pt.y), *dragAt_);
                    break;
                }
            }
        }
        painter.setPen(QPen(accent, 3));
        painter.drawEllipse(*dragAt_, 14, 14);
    }
    if (in_.aim && in_.mode != VizuBoardMode::view) {
        // Without a cursor the cross stands in the middle of the view, the same place the add
        // button reports.
        const QPointF c =
            in_.cursorDrawing ? l.pan + *in_.cursorDrawing * k * l.z : QPointF(w / 2, h / 2);
        painter.setPen(QPen(accent, 2));
        painter.drawLine(c - QPointF(22, 0), c + QPointF(22, 0));
        painter.drawLine(c - QPointF(0, 22), c + QPointF(0, 22));
        painter.drawEllipse(c, 8, 8);
    }
}

void VizuMapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    pressAt_ = event->position();
    travel_ = 0;
    grab_ = {Grab::Kind::pan, -1};
    // A point can be grabbed just while editing, with neither calibration nor aiming in progress.
    // In the other cases the press starts a pan even on top of a point.
    if (in_.geo && in_.mode == VizuBoardMode::edit && !in_.calibrating && !in_.aim) {
        const auto at = toDrawing(pressAt_);
        // The reach is set in view pixels and divided by the overall scale, so it feels the same
        // at each zoom: at scale 2 it covers half as many drawing units.
        const auto hit = ostrakel::VizuHit::pick(*in_.geo, at.x(), at.y(),
                                                 pickRadius / (fitScale() * current().z));
        if (hit.kind == ostrakel::VizuHit::Kind::point) {
            grab_ = {Grab::Kind::point, static_cast<int>(hit.index)};
        }
    }
    event->accept();
}

void VizuMapCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) {
        return;
    }
    // Measured from the press, not from the last move, so no rounding adds up along the way.
    const QPointF translation = event->position() - pressAt_;
    travel_ = pointLength(translation);
    switch (grab_.kind) {
    case Grab::Kind::point:
        if (travel_ > tapTravel) {
            dragAt_ = event->position();
        }
        break;
    case Grab::Kind::pan:
        // A pinch has its own anchor and pan, and calibration needs still taps, so neither is
        // mixed with panning.
        if (zooming_ || in_.calibrating || travel_ <= tapTravel) {
            break;
        }
        livePan_ = translation;
        // While aiming, the map slides under the cross: the cursor is set to whatever drawing
        // point now lies at the middle.
        if (in_.aim && cb_.onAimMove) {
            const auto c = liveToDrawing(QPointF(width() / 2.0, height() / 2.0));
            cb_.onAimMove(c.x(), c.y());
        }
        break;
    case Grab::Kind::none:
        break;
    }
    update();
    event->accept();
}

void VizuMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    event->accept();
    // The gesture is copied and cleared before a callback runs, because the callback may change
    // the board or delete this canvas.
    const Grab held = grab_;
    const QPointF end = event->position();
    const QPointF translation = end - pressAt_;
    travel_ = pointLength(translation);
    grab_ = {};
    dragAt_.reset();
    // A callback may rebuild the host around this canvas.
    QPointer<VizuMapCanvas> self(this);
    if (held.kind == Grab::Kind::point) {
        livePan_ = {};
        // Converted before the callbacks, since selecting a point may change the view the position
        // was read in.
        const auto at = toDrawing(end);
        if (cb_.onSelect) {
            cb_.onSelect(held.index);
        }
        // The point is selected first and then moved, so a plain tap selects without editing.
        if (self && travel_ > tapTravel && cb_.onDragEnd) {
            cb_.onDragEnd(held.index, at.x(), at.y());
        }
    } else if (travel_ > tapTravel) {
        // Cleared before the view is stored; otherwise the pan would count twice, once in the
        // committed view and once as the live offset.
        livePan_ = {};
        if (!zooming_ && !in_.calibrating) {
            const auto c = current();
            write(VizuXform{
                c.z, QSizeF(c.pan.width() + translation.x(), c.pan.height() + translation.y()),
                QSizeF(width(), height())});
        }
    } else if (!zooming_) {
        livePan_ = {};
        const auto at = toDrawing(end);
        if (in_.calibrating) {
            if (cb_.onCalibTap) {
                cb_.onCalibTap(at.x(), at.y());
            }
        } else if (in_.mode != VizuBoardMode::view && in_.geo) {
            const auto hit = ostrakel::VizuHit::pick(*in_.geo, at.x(), at.y(),
                                                     pickRadius / (fitScale() * current().z));
            if (hit.kind == ostrakel::VizuHit::Kind::point) {
                if (cb_.onSelect) {
                    cb_.onSelect(static_cast<int>(hit.index));
                }
            } else {
                // Read before onSelect clears the selection and new inputs arrive. A tap beside
                // the points with something selected just deselects; it takes another tap to add a
                // point.
                const bool hadSelection = in_.selected.has_value();
                const bool mayAdd = in_.mode == VizuBoardMode::edit && !in_.aim;
                if (cb_.onSelect) {
                    cb_.onSelect(std::nullopt);
                }
                if (self && !hadSelection && mayAdd && cb_.onTapEmpty) {
                    cb_.onTapEmpty(at.x(), at.y());
                }
            }
        }
    } else {
        livePan_ = {};
    }
    if (self) {
        update();
    }
}

void VizuMapCanvas::wheelEvent(QWheelEvent* event) {
    // One notch of a common wheel is 120, so 240 gives 2 steps and a factor of 1.2 * 1.2 = 1.44. A
    // purely horizontal turn gives 0 and is ignored below.
    const double steps = event->angleDelta().y() / 120.0;
    // On a page that scrolls, the wheel scrolls the page past the drawing, which then zooms only
    // with Ctrl held or with its buttons.
    const bool scrollingPast =
        insideScrollingPage(this) && !(event->modifiers() & Qt::ControlModifier);
    if (steps == 0 || !std::isfinite(steps) || scrollingPast) {
        // An ignored wheel event goes on to the parent, which lets the page scroll.
        event->ignore();
        return;
    }
    zoomAbout(std::pow(1.2, steps), event->position());
    event->accept();
}

// QWidget has no handler of its own for native gestures, so the pinch is caught here. Its steps
// gather in liveZoom_ for live() to show, and the end commits them through one zoomAbout().
bool VizuMapCanvas::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            zooming_ = true;
            liveZoom_ = 1;
            zoomAnchor_ = gesture->position();
            livePan_ = {};
            break;
        case Qt::ZoomNativeGesture:
            // A zoom step that arrives without a begin starts the pinch itself.
            if (!zooming_) {
                zooming_ = true;
                liveZoom_ = 1;
                zoomAnchor_ = gesture->position();
                livePan_ = {};
            }
            if (std::isfinite(gesture->value())) {
                // Each step is a relative change, so two of 0.1 give 1.21. The bounds keep the
                // product usable over a long pinch; the limits of the map's zoom are applied where
                // the factor is used.
                liveZoom_ = std::clamp(liveZoom_ * (1 + gesture->value()), 0.01, 100.0);
            }
            update();
            break;
        case Qt::EndNativeGesture:
            if (zooming_) {
                const double factor = liveZoom_;
                // Reset before the commit, so that a repaint can't lay the pinch on top of the
                // view that already contains it.
                zooming_ = false;
                liveZoom_ = 1;
                zoomAbout(factor, zoomAnchor_);
            }
            break;
        default:
            break;
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace trevanor
