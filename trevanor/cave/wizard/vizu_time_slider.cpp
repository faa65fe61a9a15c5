// The board time of the cave wizard as a slider over the dive, with its red zones and stage marks.
#include "trevanor/cave/wizard/vizu_time_slider.hpp"

#include "trevanor/cave/ux/vizu_ux_fix.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/model/plan_formatter.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace trevanor {

using Rebuild::q;

namespace {

/// Slider steps per minute: fine enough to read as continuous, coarse enough for an int.
constexpr double stepsPerMin = 60;
/// Keeps the step count of an absurd total inside an int.
constexpr double maxTotalMin = 100000;

double safeTotal(double total) {
    return std::isfinite(total) && total > 0 ? std::min(total, maxTotalMin) : 0;
}

constexpr VizuColour hatchColour{0xFFFFFF, 0x000000};

class ZoneBand : public QWidget {
public:
    explicit ZoneBand(const VizuBoardData* board, QWidget* parent) : QWidget(parent), data_(board) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName("vizu.slider.zones");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Only the middle band of the row is drawn on, like the slider's track.
        const double h = 28;
        const double top = (height() - h) / 2;
        const auto shapes = VizuSliderZones::shapes(*data_, width(), h);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0, top);
        QColor red = VizuColours::red.in(palette());
        red.setAlphaF(0.85F);
        for (const auto& zone : shapes.zones) {
            p.fillRect(zone, red);
        }
        QColor hatch = hatchColour.in(palette());
        hatch.setAlphaF(0.8F);
        p.setPen(QPen(hatch, 1.5));
        p.drawLines(shapes.hatch.data(), static_cast<int>(shapes.hatch.size()));
        const QColor mark = VizuColours::amber.in(palette());
        p.setPen(QPen(mark, 3));
        p.drawLines(shapes.marks.data(), static_cast<int>(shapes.marks.size()));
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        for (const auto& triangle : shapes.triangles) {
            p.drawPolygon(triangle);
        }
    }

private:
    const VizuBoardData* data_;
};

} // namespace

double VizuSliderZones::x(double t, double total, double width) {
    const double w = std::max(width - 20, 1.0);
    const double span = safeTotal(total);
    if (span <= 0 || !std::isfinite(t)) {
        return 10;
    }
    return t / span * w + 10;
}

VizuSliderZones::Shapes VizuSliderZones::shapes(const VizuBoardData& board, double width,
                                                double height) {
    Shapes out;
    const double total = board.total;
    for (const auto& [start, end] : board.reds) {
        const double left = x(start, total, width);
        const double wide = std::max(x(end, total, width) - left, 2.0);
        const QRectF zone(left, 0.35 * height, wide, 0.3 * height);
        out.zones.push_back(zone);
        for (double hx = zone.left(); hx < zone.right(); hx += 10) {
            out.hatch.emplace_back(QPointF(hx, zone.bottom()),
                                   QPointF(std::min(hx + 6, zone.right()), zone.top()));
        }
    }
    for (const auto& stage : board.track.stages()) {
        if (stage.dropPoint <= 0) {
            continue;
        }
        const double drop = x(stage.dropMin, total, width);
        out.marks.emplace_back(QPointF(drop, 0), QPointF(drop, height));
        out.triangles.push_back(
            QPolygonF({QPointF(drop - 6, 0), QPointF(drop + 6, 0), QPointF(drop, 9)}));
        const double pickup = x(stage.pickupMin, total, width);
        out.marks.emplace_back(QPointF(pickup, 0), QPointF(pickup, height));
        out.triangles.push_back(QPolygonF({QPointF(pickup - 6, height), QPointF(pickup + 6, height),
                                           QPointF(pickup, height - 9)}));
    }
    return out;
}

VizuTimeSlider::VizuTimeSlider(VizuBoardData board, VizuBoardUI& ui, std::function<void()> onScrub,
                               QWidget* parent)
    : QWidget(parent), data_(std::move(board)), ui_(&ui), onScrub_(std::move(onScrub)),
      time_(new QLabel(this)), slider_(new QSlider(Qt::Horizontal)),
      zones_(new ZoneBand(&data_, nullptr)), legend_(new QLabel(this)) {
    setObjectName("vizu.timeSlider");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);

    time_->setObjectName("vizu.slider.time");
    QFont clockFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    clockFont.setBold(true);
    time_->setFont(clockFont);
    time_->setMinimumWidth(48);
    time_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The slider speaks the time itself.
    time_->setAccessibleName(QString());
    time_->setAccessibleDescription(QString());
    row->addWidget(time_, 0, Qt::AlignVCenter | Qt::AlignLeft);

    auto* track = new QWidget(this);
    track->setMinimumHeight(44);
    auto* stack = new QStackedLayout(track);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(slider_);
    stack->addWidget(zones_);
    // The band lies behind, the slider takes every drag.
    zones_->lower();
    slider_->raise();
    slider_->setObjectName("vizu.slider");
    slider_->setAccessibleName(q(VizuUxText::text("SLIDER_NAME")));
    slider_->setAttribute(Qt::WA_NoSystemBackground);
    slider_->setAutoFillBackground(false);
    row->addWidget(track, 1);
    column->addLayout(row);

    legend_->setObjectName("vizu.slider.legend");
    legend_->setWordWrap(true);
    QFont small = legend_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    legend_->setFont(small);
    legend_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(legend_);

    connect(slider_, &QSlider::valueChanged, this, &VizuTimeSlider::moved);
    refresh();
}

void VizuTimeSlider::setData(VizuBoardData board) {
    data_ = std::move(board);
    refresh();
}

double VizuTimeSlider::shownMinutes() const {
    return std::min(slider_->value() / stepsPerMin, safeTotal(data_.total));
}

void VizuTimeSlider::refresh() {
    const double at = data_.state.timeMin;
    time_->setText(q(ostrakel::PlanFormatter::clock(std::isfinite(at) && at >= 0 ? at : 0)));

    const double total = safeTotal(data_.total);
    const double t = ui_ ? ui_->fields().t : 0;
    const double shown = std::isfinite(t) ? std::clamp(t, 0.0, total) : 0;
    const QSignalBlocker quiet(slider_);
    slider_->setRange(0, static_cast<int>(std::ceil(total * stepsPerMin)));
    slider_->setValue(static_cast<int>(std::lround(shown * stepsPerMin)));
    slider_->setAccessibleDescription(
        q(VizuUxFix::sliderValue(data_.track, data_.state, data_.vizu)));

    const auto legend = VizuUxFix::legend(data_.track, data_.reds, data_.total);
    legend_->setVisible(legend.has_value());
    legend_->setText(q(legend.value_or("")));
    zones_->update();
}

void VizuTimeSlider::moved(int value) {
    if (onScrub_) {
        onScrub_();
    }
    const double minutes = std::min(value / stepsPerMin, safeTotal(data_.total));
    if (ui_) {
        ui_->change([minutes](VizuBoardUI::Fields& f) { f.t = minutes; });
    }
}

} // namespace trevanor
