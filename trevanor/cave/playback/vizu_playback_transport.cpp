// The control strip of the dive playback: play or step, reset, speeds, depth note, alerts.
#include "trevanor/cave/playback/vizu_playback_transport.hpp"

#include "ostrakel/cave/timeline/vizu_playback.hpp"
#include "trevanor/cave/playback/vizu_playback_alerts.hpp"
#include "trevanor/cave/playback/vizu_playback_driver.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

namespace VP = ostrakel::VizuPlayback;

namespace {

void transportTint(QToolButton* b, const QColor& colour) {
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::WindowText, colour);
    b->setPalette(p);
}

} // namespace

VizuPlaybackTransport::VizuPlaybackTransport(VizuBoardUI& ui, VizuPlaybackDriver& driver,
                                             QWidget* parent)
    : QWidget(parent), ui_(ui), driver_(driver) {
    setObjectName("vizu.playback.transport");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The buttons wrap onto a second line where the pane is too narrow for the longest
    // language's "Play the dive" beside the speeds.
    auto* row = new FlowLayout(6, 4);
    column->addLayout(row);

    back_ = button("vizu.playback.step.back");
    back_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    connect(back_, &QToolButton::clicked, this, [this] { driver_.step(ui_, total_, -1); });
    forward_ = button("vizu.playback.step.forward");
    forward_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    connect(forward_, &QToolButton::clicked, this, [this] { driver_.step(ui_, total_, 1); });
    toggle_ = button("vizu.playback.toggle");
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(toggle_, &QToolButton::clicked, this, [this] {
        if (driver_.isPlaying()) {
            driver_.pause();
        } else {
            driver_.play(ui_, total_);
        }
    });
    reset_ = button("vizu.playback.reset");
    reset_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    connect(reset_, &QToolButton::clicked, this, [this] {
        driver_.pause();
        ui_.change([](VizuBoardUI::Fields& f) { f.t = 0; });
    });
    row->addWidget(back_);
    row->addWidget(forward_);
    row->addWidget(toggle_);
    row->addWidget(reset_);

    speeds_ = new QWidget(this);
    speeds_->setObjectName("vizu.playback.speeds");
    auto* speedRow = new QHBoxLayout(speeds_);
    speedRow->setContentsMargins(0, 0, 0, 0);
    speedRow->setSpacing(2);
    for (const VP::Speed speed : VP::allSpeeds) {
        const int factor = int(speed);
        auto* b = new QToolButton(speeds_);
        b->setObjectName(QString("vizu.playback.speed.%1").arg(factor));
        b->setText(QString("\u00D7%1").arg(factor));
        b->setCheckable(true);
        b->setAutoRaise(false);
        connect(b, &QToolButton::clicked, this, [this, factor] {
            driver_.setSpeed(VP::speedOf(factor).value_or(VP::Speed::x1));
            refresh();
        });
        speedRow->addWidget(b);
    }
    row->addWidget(speeds_);

    depthNote_ = new QLabel(this);
    depthNote_->setObjectName("vizu.playback.depthAssumption");
    depthNote_->setWordWrap(true);
    QFont noteFont = depthNote_->font();
    noteFont.setPointSizeF(noteFont.pointSizeF() * 0.85);
    noteFont.setWeight(QFont::DemiBold);
    depthNote_->setFont(noteFont);
    depthNote_->setVisible(false);
    column->addWidget(depthNote_);
    alerts_ = new VizuPlaybackAlerts(this);
    column->addWidget(alerts_);

    connect(&ui_, &VizuBoardUI::changed, this, &VizuPlaybackTransport::refreshAlerts);
    connect(&driver_, &VizuPlaybackDriver::playingChanged, this, &VizuPlaybackTransport::refresh);
    connect(&driver_, &VizuPlaybackDriver::speedChanged, this, &VizuPlaybackTransport::refresh);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) {
                    driver_.pause();
                }
            });
    refresh();
}

QToolButton* VizuPlaybackTransport::button(const QString& name) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setAutoRaise(false);
    b->setMinimumSize(32, 32);
    return b;
}

void VizuPlaybackTransport::setDive(const ostrakel::VizuTrack& track, double total,
                                    const ostrakel::PlanInput& input) {
    const bool changed = input_ && (!(*input_ == input) || total_ != total);
    track_ = track;
    total_ = total;
    input_ = input;
    if (changed) {
        driver_.pause();
        ui_.change([](VizuBoardUI::Fields& f) { f.t = 0; });
    }
    const auto note = VP::depthNote(input);
    depthNote_->setVisible(note.has_value());
    if (note) {
        depthNote_->setText(QStringLiteral("\u2195 ") + q(*note));
        const bool avg = input.vizu && input.vizu->depthAssumption &&
                         input.vizu->depthAssumption->mode == ostrakel::VizuDepthMode::avg;
        QPalette p = depthNote_->palette();
        p.setColor(QPalette::WindowText, avg ? VizuColours::orange.in(palette())
                                             : palette().color(QPalette::PlaceholderText));
        depthNote_->setPalette(p);
    }
    refreshAlerts();
}

void VizuPlaybackTransport::setReduceMotion(bool on) {
    if (on == reduceMotion_) {
        return;
    }
    reduceMotion_ = on;
    if (on) {
        driver_.pause();
    }
    refresh();
}

void VizuPlaybackTransport::hideEvent(QHideEvent* event) {
    driver_.pause();
    QWidget::hideEvent(event);
}

void VizuPlaybackTransport::refresh() {
    const bool playing = driver_.isPlaying();
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor grey = palette().color(QPalette::PlaceholderText);
    back_->setVisible(reduceMotion_);
    forward_->setVisible(reduceMotion_);
    toggle_->setVisible(!reduceMotion_);
    back_->setAccessibleName(q(VizuPlaybackText::text("STEP_BACK")));
    back_->setToolTip(back_->accessibleName());
    forward_->setAccessibleName(q(VizuPlaybackText::text("STEP_FORWARD")));
    forward_->setToolTip(forward_->accessibleName());
    const QString title = q(VizuPlaybackText::text(playing ? "PAUSE" : "PLAY"));
    toggle_->setText(title);
    toggle_->setAccessibleName(title);
    toggle_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    transportTint(toggle_, playing ? accent : grey);
    reset_->setAccessibleName(q(VizuPlaybackText::text("RESET")));
    reset_->setToolTip(reset_->accessibleName());
    speeds_->setAccessibleName(q(VizuPlaybackText::text("SPEED")));
    for (auto* b : speeds_->findChildren<QToolButton*>()) {
        const bool selected =
            b->objectName() == QString("vizu.playback.speed.%1").arg(int(driver_.speed()));
        b->setChecked(selected);
        transportTint(b, selected ? accent : grey);
    }
}

void VizuPlaybackTransport::refreshAlerts() {
    if (!track_) {
        alerts_->setVisible(false);
        return;
    }
    alerts_->setState(track_->at(ui_.fields().t), *track_);
}

} // namespace trevanor
