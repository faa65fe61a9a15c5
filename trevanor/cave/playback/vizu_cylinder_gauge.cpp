// One cylinder at the playback time: a vertical gauge, its pressure now and start, its status.
#include "trevanor/cave/playback/vizu_cylinder_gauge.hpp"

#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/text/units.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::VizuTrack;

namespace {

constexpr double tubeW = 28;
constexpr double tubeH = 70;

QColor secondary(const QPalette& p, double opacity) {
    QColor c = p.color(QPalette::PlaceholderText);
    c.setAlphaF(float(opacity));
    return c;
}

} // namespace

VizuGaugeTube::VizuGaugeTube(QWidget* parent) : QWidget(parent) {
    setFixedSize(int(tubeW), int(tubeH));
}

void VizuGaugeTube::set(double fraction, std::optional<double> reserveFraction, bool bad) {
    fraction_ = fraction;
    reserve_ = reserveFraction;
    bad_ = bad;
    update();
}

void VizuGaugeTube::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, tubeW, tubeH);
    const QColor red = VizuColours::red.in(palette());
    p.setPen(Qt::NoPen);
    p.setBrush(secondary(palette(), 0.12));
    p.drawRoundedRect(box, 7, 7);
    QColor fill = bad_ ? red : palette().color(QPalette::Highlight);
    fill.setAlphaF(0.55f);
    p.setBrush(fill);
    // A sliver stays even when empty, so an empty tube still reads as a gauge.
    const double h = std::max(2.0, fraction_ * tubeH);
    p.drawRoundedRect(QRectF(0, tubeH - h, tubeW, h), 7, 7);
    if (reserve_) {
        p.setBrush(VizuColours::orange.in(palette()));
        const double up = std::max(0.0, *reserve_) * tubeH;
        p.drawRect(QRectF(0, tubeH - up - 3, tubeW, 3));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(bad_ ? QPen(red, 2) : QPen(secondary(palette(), 0.35), 1));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
}

VizuCylinderGauge::VizuCylinderGauge(const VizuTrack& track, const ostrakel::VizuPlan& vizu,
                                     const VizuTrack::CylinderState& c, QWidget* parent)
    : QWidget(parent) {
    const std::string index = std::to_string(c.index);
    setObjectName(q("vizu.gauge." + index));
    setAttribute(Qt::WA_StyledBackground, false);

    fraction_ = c.startBar > 1e-9 ? std::clamp(c.bar / c.startBar, 0.0, 1.0) : 0.0;
    const auto backReserve = track.backReserveBar();
    const bool back = c.role == VizuTrack::Role::back;
    bad_ = c.bar <= 1e-6 || (back && backReserve && c.bar < *backReserve - 1e-6);
    if (back && backReserve && c.startBar > 1e-9) {
        reserve_ = std::min(1.0, *backReserve / c.startBar);
    }
    const auto& stages = track.vizuPlan().stages;
    entryWords_ = VizuPlaybackText::text("AT_ENTRY");
    if (c.stage >= 0 && c.stage < std::int64_t(stages.size())) {
        if (const auto depth = stages[std::size_t(c.stage)].externalCacheDepthM) {
            entryWords_ = VizuPlaybackText::text(
                "AT_ENTRY_DEPTH", ostrakel::Units::number(*depth, ostrakel::UnitQuantity::depth) +
                                      " " + ostrakel::Units::label(ostrakel::UnitQuantity::depth));
        }
    }

    const QColor red = VizuColours::red.in(palette());
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor grey = palette().color(QPalette::PlaceholderText);
    const std::string now = ostrakel::VizuTrackText::nowText(c);
    const std::string start = ostrakel::Units::format(c.startBar, ostrakel::UnitQuantity::pressure);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* tube = new VizuGaugeTube(this);
    tube->setObjectName(q("vizu.gauge.fill." + index));
    tube->set(fraction_, reserve_, bad_);
    if (reserve_) {
        // The mark is drawn inside the tube; this empty child carries its name for readers.
        auto* mark = new QWidget(tube);
        mark->setObjectName("vizu.gauge.reserve.back");
        mark->setGeometry(0, int(tubeH - std::max(0.0, *reserve_) * tubeH - 3), int(tubeW), 3);
    }
    top->addWidget(tube, 0, Qt::AlignBottom);
    auto* words = new QVBoxLayout;
    words->setSpacing(1);
    auto* name = new QLabel(q(c.name), this);
    name->setObjectName(q("vizu.gauge.name." + index));
    QFont nameFont = name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 0.85);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    words->addWidget(name);
    auto* bar = new QLabel(q(now), this);
    bar->setObjectName(q("vizu.gauge.bar." + index));
    QFont barFont = bar->font();
    barFont.setBold(true);
    barFont.setPointSizeF(barFont.pointSizeF() * 1.1);
    bar->setFont(barFont);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::WindowText, bad_ ? red : palette().color(QPalette::WindowText));
    bar->setPalette(barPalette);
    words->addWidget(bar);
    words->addWidget(small(q(start), q("vizu.gauge.start." + index), grey));
    top->addLayout(words);
    top->addStretch(1);
    column->addLayout(top);

    if (c.breathing) {
        column->addWidget(small(QStringLiteral("\u2248 ") + q(VizuPlaybackText::text("BREATHING")),
                                q("vizu.gauge.breathing." + index), accent));
    }
    if (!c.breathing && VizuPlaybackText::waitsAtEntry(track, c)) {
        column->addWidget(small(QStringLiteral("\u2913 ") + q(entryWords_),
                                q("vizu.gauge.entry." + index), accent));
    } else if (!c.leftAt) {
        if (!c.breathing && !back) {
            column->addWidget(small(q(VizuPlaybackText::text("CARRIED")),
                                    q("vizu.gauge.carried." + index), grey));
        }
    } else {
        column->addWidget(small(QStringLiteral("\u2913 ") +
                                    q(VizuPlaybackText::text("LEFT_AT", vizu.pointName(*c.leftAt))),
                                q("vizu.gauge.drop." + index), accent));
    }

    QString label = q(c.name + ", " + now);
    if (c.bar >= -0.5) {
        label += q(" / " + start);
    }
    setAccessibleName(label);
}

QLabel* VizuCylinderGauge::small(const QString& text, const QString& name, const QColor& colour) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.75);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

void VizuCylinderGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back =
        bad_ ? VizuColours::red.in(palette()) : palette().color(QPalette::PlaceholderText);
    back.setAlphaF(bad_ ? 0.1f : 0.06f);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

} // namespace trevanor
