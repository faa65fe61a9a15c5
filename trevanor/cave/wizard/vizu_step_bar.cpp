// The strip of the cave wizard's steps: numbered dots, back and forward, the beta badge.
#include "trevanor/cave/wizard/vizu_step_bar.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/guided/vizu_line.hpp"
#include "ostrakel/model/vizu_release.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace trevanor {

namespace {

using ostrakel::VizuSteps::Step;
namespace Steps = ostrakel::VizuSteps;

constexpr ostrakel::TextId forwardText{2762};
constexpr ostrakel::TextId backText{2763};
constexpr ostrakel::TextId dotLabelText{2764};
constexpr ostrakel::TextId currentStepText{11450};
constexpr ostrakel::TextId doneStepText{11451};

QFont subheadlineBold(QFont font) {
    font.setPointSizeF(font.pointSizeF() * 0.88);
    font.setBold(true);
    return font;
}

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

} // namespace

VizuBetaBadge::VizuBetaBadge(QWidget* parent) : QToolButton(parent) {
    setObjectName("vizu.beta");
    setText(QStringLiteral("\u03B2"));
    setFont(subheadlineBold(font()));
    setAutoRaise(true);
    setMinimumSize(44, 44);
    const auto banner = ostrakel::VizuRelease::banner();
    setAccessibleName(banner ? q(*banner) : QStringLiteral("\u03B2"));
    setStyleSheet(QStringLiteral("QToolButton { color: palette(highlight); border: 1.5px solid "
                                 "palette(highlight); border-radius: 15px; min-width: 30px; "
                                 "max-width: 30px; min-height: 30px; max-height: 30px; }"));
    connect(this, &QToolButton::clicked, this, &VizuBetaBadge::toggle);
}

void VizuBetaBadge::toggle() {
    if (popup_ && popup_->isVisible()) {
        popup_->hide();
        return;
    }
    if (!popup_) {
        auto* frame = new QFrame(this, Qt::Popup);
        frame->setObjectName("vizu.beta.popup");
        frame->setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(14, 14, 14, 14);
        const auto banner = ostrakel::VizuRelease::banner();
        auto* label = new QLabel(banner ? q(*banner) : QString(), frame);
        label->setObjectName("vizu.beta.text");
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setMaximumWidth(360 - 28);
        label->setMinimumWidth(320 - 28);
        column->addWidget(label);
        popup_ = frame;
    }
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(width() / 2 - popup_->width() / 2, height())));
    popup_->show();
}

bool VizuBetaBadge::firstTime(ostrakel::Settings& defaults, const ostrakel::Uuid& plan) {
    std::vector<std::string> plans =
        defaults.textListValue(plansKey).value_or(std::vector<std::string>{});
    const std::string id = plan.text();
    if (std::find(plans.begin(), plans.end(), id) != plans.end()) {
        return false;
    }
    plans.push_back(id);
    if (plans.size() > remembered) {
        plans.erase(plans.begin(), std::next(plans.begin(), static_cast<std::ptrdiff_t>(
                                                                plans.size() - remembered)));
    }
    defaults.setTextList(plansKey, std::move(plans));
    return true;
}

VizuStepDot::VizuStepDot(QString symbol, QColor colour, bool current, bool verdictDot, QString name,
                         QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), colour_(std::move(colour)),
      current_(current), verdictDot_(verdictDot), name_(std::move(name)) {
    setFont(subheadlineBold(font()));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(44, 44);
    setCheckable(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor VizuStepDot::fill() const {
    if (current_) {
        return verdictDot_ ? colour_ : accent(palette());
    }
    QColor faint = colour_;
    faint.setAlphaF(0.16F);
    return faint;
}

QSize VizuStepDot::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = 3 + 30 + 3;
    if (current_) {
        // The current step's name is never cut short.
        width += 6 + metrics.horizontalAdvance(name_);
    }
    return {std::max(44, width), 44};
}

void VizuStepDot::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(3, (height() - 30) / 2.0, 30, 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    painter.drawEllipse(circle);
    painter.setFont(font());
    painter.setPen(current_ ? QColor(Qt::white) : colour_);
    painter.drawText(circle, Qt::AlignCenter, symbol_);
    if (current_) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(circle.right() + 6, 0, width() - circle.right() - 6, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, name_);
    }
    if (hasFocus()) {
        painter.setPen(QPen(accent(palette()), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

VizuStepBar::VizuStepBar(QWidget* parent) : QWidget(parent) {
    setObjectName("vizu.stepbar");
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(2);

    back_ = new QPushButton(QStringLiteral("\u2039"), this);
    back_->setObjectName("vizu.step.back");
    back_->setMinimumSize(44, 44);
    back_->setFlat(true);
    connect(back_, &QPushButton::clicked, this, [this] {
        const int index = currentIndex();
        if (index < 1) {
            if (state_.line) {
                emit startRequested();
            }
            return;
        }
        choose(Steps::all[static_cast<std::size_t>(index - 1)]);
    });
    row->addWidget(back_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("vizu.step.row");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scroll_->setFixedHeight(48);
    row_ = new QWidget(scroll_);
    row_->setAutoFillBackground(false);
    dots_ = new QHBoxLayout(row_);
    dots_->setContentsMargins(0, 0, 0, 0);
    dots_->setSpacing(2);
    scroll_->setWidget(row_);
    // The row lies on the bar's own wash.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                          "{ background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    row->addWidget(scroll_, 1);

    badge_ = new VizuBetaBadge(this);
    row->addWidget(badge_);

    forward_ = new QPushButton(this);
    forward_->setObjectName("vizu.step.forward");
    forward_->setMinimumHeight(44);
    connect(forward_, &QPushButton::clicked, this, [this] {
        const int index = currentIndex();
        if (index < static_cast<int>(Steps::all.size()) - 1) {
            choose(Steps::all[static_cast<std::size_t>(index + 1)]);
        }
    });
    row->addWidget(forward_);
    rebuild();
}

void VizuStepBar::setState(State state) {
    state_ = std::move(state);
    rebuild();
}

int VizuStepBar::currentIndex() const {
    const auto it = std::find(Steps::all.begin(), Steps::all.end(), state_.step);
    return it == Steps::all.end() ? 0 : static_cast<int>(it - Steps::all.begin());
}

void VizuStepBar::choose(Step step) {
    state_.step = step;
    rebuild();
    emit stepChosen(step);
}

VizuStepDot* VizuStepBar::dot(std::size_t position) {
    const Step step = Steps::all[position];
    const int number = static_cast<int>(position) + 1 + (state_.line ? 1 : 0);
    const int count = state_.line ? 6 : static_cast<int>(Steps::all.size());
    const bool current = step == state_.step;
    const bool visited = !state_.visited || state_.visited->contains(step);
    const bool showsNumber = !Steps::done(state_.input, step) || current || !visited;
    const bool levelCounts =
        state_.level &&
        (!state_.visited || state_.visited->contains(Step::check) || state_.step == Step::check);
    const bool verdictDot = step == Step::check && levelCounts;

    QString symbol;
    QColor colour;
    if (verdictDot) {
        symbol = VizuLight::symbol(*state_.level);
        colour = VizuLight::color(*state_.level, palette());
    } else if (showsNumber) {
        symbol = QString::number(number);
        colour = palette().color(QPalette::PlaceholderText);
    } else {
        symbol = QStringLiteral("\u2713");
        colour = accent(palette());
    }
    const QString name = state_.line ? q(VizuUxText::text(ostrakel::VizuLine::nameKey(step)))
                                     : q(Steps::label(step));
    auto* d = new VizuStepDot(symbol, colour, current, verdictDot, name, row_);
    d->setObjectName(
        QStringLiteral("%1%2").arg(state_.line ? "line.step." : "vizu.step.").arg(number));
    d->setAccessibleName(q(ostrakel::I18n::text(dotLabelText, number, count, name.toStdString())));
    QStringList value;
    if (current) {
        value << q(ostrakel::I18n::text(currentStepText));
    }
    if (!showsNumber) {
        value << q(ostrakel::I18n::text(doneStepText));
    }
    if (verdictDot) {
        value << q(ostrakel::VizuVerdict::word(*state_.level));
    }
    d->setAccessibleDescription(value.join(QStringLiteral(", ")));
    connect(d, &QAbstractButton::clicked, this, [this, step] { choose(step); });
    return d;
}

void VizuStepBar::rebuild() {
    QPalette p = palette();
    QColor wash = p.color(QPalette::PlaceholderText);
    wash.setAlphaF(0.08F);
    p.setColor(QPalette::Window, wash);
    setPalette(p);

    while (auto* item = dots_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (state_.line) {
        const QString start = q(VizuUxText::text(ostrakel::VizuLine::startNameKey));
        auto* s =
            new VizuStepDot(QStringLiteral("\u2713"), accent(palette()), false, false, start, row_);
        s->setObjectName("line.step.1");
        s->setAccessibleName(q(ostrakel::I18n::text(dotLabelText, 1, 6, start.toStdString())));
        connect(s, &QAbstractButton::clicked, this, &VizuStepBar::startRequested);
        dots_->addWidget(s);
    }
    VizuStepDot* currentDot = nullptr;
    for (std::size_t i = 0; i < Steps::all.size(); ++i) {
        auto* d = dot(i);
        if (d->current()) {
            currentDot = d;
        }
        dots_->addWidget(d);
    }
    dots_->addStretch(1);
    // Made after the bar's buttons: the keys reach the dots between them, where they stand.
    TabChain::placeSoon(dots_);

    const int index = currentIndex();
    back_->setEnabled(index > 0 || state_.line);
    back_->setAccessibleName(q(ostrakel::I18n::text(backText)));
    back_->setToolTip(back_->accessibleName());
    forward_->setText(q(ostrakel::I18n::text(forwardText)) + QStringLiteral(" \u203A"));
    forward_->setEnabled(index < static_cast<int>(Steps::all.size()) - 1);
    if (currentDot) {
        row_->adjustSize();
        scroll_->ensureWidgetVisible(currentDot, currentDot->width() / 2, 0);
    }
}

} // namespace trevanor
