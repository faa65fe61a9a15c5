// The verdict of a cave plan as a tinted card, and the warning of a plan without a guideline.
#include "trevanor/cave/wizard/vizu_verdict_card.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/sized_label.hpp"
#include "trevanor/controls/vizu_colours.hpp"

#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/text/platform_wording.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Sizes relative to the body text, as the platform's text styles stand to each other.
constexpr double largeTitle = 2.0;
constexpr double title2 = 1.3;
constexpr double subheadline = 0.88;
constexpr double callout = 0.94;
constexpr double verdictCaptionScale = 0.75;

using SizedLabel::tint;
using SizedLabel::wrapped;

void washed(QWidget* widget, const QColor& colour, double opacity, double radius) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colour;
    fill.setAlphaF(static_cast<float>(opacity));
    QPainterPath path;
    path.addRoundedRect(QRectF(widget->rect()), radius, radius);
    painter.fillPath(path, fill);
}

} // namespace

VizuVerdictCard::VizuVerdictCard(ostrakel::VizuVerdict::Verdict verdict, bool compact,
                                 std::optional<std::string> reason,
                                 std::vector<ostrakel::PlanWarning> assumption, QWidget* parent)
    : QWidget(parent), verdict_(std::move(verdict)) {
    setObjectName("vizu.verdict");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    const int pad = compact ? 8 : 12;
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(10);

    symbol_ = wrapped(VizuLight::symbol(verdict_.level), compact ? title2 : largeTitle, QFont::Bold,
                      this);
    symbol_->setWordWrap(false);
    symbol_->setObjectName("vizu.verdict.symbol");
    symbol_->setAccessibleName(QString()); // the word says it
    row->addWidget(symbol_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout();
    column->setSpacing(2);
    word_ = wrapped(q(ostrakel::PlatformWording::verdictWord(verdict_)), subheadline, QFont::Bold,
                    this);
    word_->setObjectName("vizu.verdict.word");
    column->addWidget(word_);
    auto* headline = wrapped(q(ostrakel::PlatformWording::display(
                                 verdict_.headline, ostrakel::VizuRouteKinds::table().text)),
                             compact ? callout : 1.0, QFont::DemiBold, this);
    headline->setObjectName("vizu.verdict.headline");
    column->addWidget(headline);
    if (reason) {
        reason_ =
            wrapped(q(*reason), compact ? verdictCaptionScale : callout, QFont::DemiBold, this);
        reason_->setObjectName("vizu.verdict.reason");
        column->addWidget(reason_);
    }
    for (const auto& a : assumption) {
        const bool warning = a.severity == ostrakel::WarningSeverity::warning;
        const QString text = warning ? QStringLiteral("\u26A0 ") + q(a.text) : q(a.text);
        auto* line = wrapped(text, compact ? verdictCaptionScale : callout, QFont::DemiBold, this);
        line->setObjectName("vizu.verdict.depthAssumption");
        column->addWidget(line);
        assumptions_.emplace_back(line, a.severity);
    }
    row->addLayout(column, 1);
    setAccessibleName(word_->text() + ". " + headline->text());
    applyColours();
}

QColor VizuVerdictCard::levelColour() const {
    return VizuLight::color(verdict_.level, palette());
}

void VizuVerdictCard::applyColours() {
    // Tinting the children sends palette events back here.
    colouring_ = true;
    const QColor level = levelColour();
    tint(symbol_, level);
    tint(word_, level);
    if (reason_) {
        tint(reason_, level);
    }
    for (const auto& [label, severity] : assumptions_) {
        tint(label, severity == ostrakel::WarningSeverity::warning
                        ? VizuColours::orange.in(palette())
                        : palette().color(QPalette::PlaceholderText));
    }
    colouring_ = false;
}

void VizuVerdictCard::paintEvent(QPaintEvent* /*event*/) {
    washed(this, levelColour(), 0.14, 12);
}

void VizuVerdictCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (!colouring_ && event->type() == QEvent::PaletteChange) {
        applyColours();
    }
}

bool VizuNoLineBanner::applies(const ostrakel::PlanInput& input) {
    return input.vizu && input.vizu->nav && input.vizu->nav->noGuideline;
}

VizuNoLineBanner::VizuNoLineBanner(const ostrakel::PlanInput& input, QWidget* parent)
    : QWidget(parent) {
    setObjectName("vizu.noLine");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    label_ = wrapped(QStringLiteral("\u26A0 ") + q(ostrakel::VizuRouteText::text("Q_NO_LINE")),
                     callout, QFont::DemiBold, this);
    row->addWidget(label_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyColours();
    setVisible(applies(input));
}

void VizuNoLineBanner::applyColours() {
    colouring_ = true;
    tint(label_, VizuColours::orange.in(palette()));
    colouring_ = false;
}

void VizuNoLineBanner::paintEvent(QPaintEvent* /*event*/) {
    washed(this, VizuColours::orange.in(palette()), 0.12, 8);
}

void VizuNoLineBanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (!colouring_ && event->type() == QEvent::PaletteChange) {
        applyColours();
    }
}

} // namespace trevanor
