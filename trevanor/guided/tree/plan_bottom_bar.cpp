// The bar under the step list.
#include "trevanor/guided/tree/plan_bottom_bar.hpp"

#include "trevanor/controls/foot_bar.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/tree/step_tree_rules.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

QString nav(std::string_view id) {
    return q(ostrakel::FourSectionNav::text(id, ostrakel::I18n::language()));
}

} // namespace

PlanBottomBar::PlanBottomBar(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode) {
    setObjectName(QStringLiteral("plan.bottomBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(4);
    recalc_ = makeButton("plan.recalc", "#d96c00");
    compute_ = makeButton("plan.fast", "#0a64d6");
    column->addWidget(recalc_);
    column->addWidget(compute_);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("plan.fastHint"));
    hint_->setWordWrap(true);
    QFont caption = QApplication::font();
    caption.setPointSizeF(caption.pointSizeF() * 0.8);
    hint_->setFont(caption);
    QPalette palette = hint_->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    hint_->setPalette(palette);
    // What still blocks the plan keeps its line when it goes, so the button above stays put: the
    // line as the label lays one out, a pixel taller than the font's line spacing.
    hint_->setText(QStringLiteral("X"));
    hint_->setMinimumHeight(
        std::max(QFontMetrics(caption).lineSpacing(), hint_->sizeHint().height()));
    hint_->clear();
    auto policy = hint_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    hint_->setSizePolicy(policy);
    column->addWidget(hint_);
    connect(recalc_, &QPushButton::clicked, this, [this] { recalc(); });
    connect(compute_, &QPushButton::clicked, this, [this] { compute(); });
    keepNoticesAbove(this);
}

QPushButton* PlanBottomBar::makeButton(const char* name, const char* tint) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(40);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 1.05);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                       "border-radius: 10px; padding: 8px 14px; }"
                       "QPushButton:disabled { background: rgba(128, 128, 128, 0.35); "
                       "color: rgba(255, 255, 255, 0.85); }")
            .arg(QLatin1String(tint)));
    // The busy form: a spinner beside the title, in place of the plain label.
    auto* busy = new QWidget(button);
    busy->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(busy);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    auto* spinner = new QProgressBar(busy);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 8);
    row->addWidget(spinner);
    auto* title = new QLabel(busy);
    title->setObjectName(QStringLiteral("busyTitle"));
    title->setStyleSheet(QStringLiteral("color: white;"));
    title->setFont(font);
    row->addWidget(title);
    row->addStretch(1);
    auto* frame = new QVBoxLayout(button);
    frame->setContentsMargins(8, 0, 8, 0);
    frame->addWidget(busy);
    busy->hide();
    return button;
}

void PlanBottomBar::label(QPushButton* button, const QString& title, const QString& glyph,
                          bool busy) {
    auto* busyRow = button->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (busyRow) {
        busyRow->setObjectName(busy ? QStringLiteral("plan.computing") : QString());
        busyRow->setVisible(busy);
        if (auto* text = busyRow->findChild<QLabel*>(QStringLiteral("busyTitle"))) {
            text->setText(title);
        }
    }
    button->setText(busy ? QString() : glyph + QLatin1Char(' ') + title);
    button->setAccessibleName(title);
}

void PlanBottomBar::apply(const ostrakel::ModeTree& tree) {
    const auto content = StepTreeRules::bar(tree);
    const auto& computing = ctx_.vm().computing();
    const bool busy = computing == mode_;
    recalc_->setVisible(content == StepTreeRules::Bar::recalc);
    // A current plan leaves the button in place, off: the bar gone, the notice bar and the list
    // took its room under the pointer that had just pressed it.
    compute_->setVisible(content != StepTreeRules::Bar::recalc);
    const auto blocked = StepTreeRules::blocker(tree);
    const bool units =
        content == StepTreeRules::Bar::recalc && StepTreeRules::staleByUnitsAlone(tree);
    hint_->setVisible((content == StepTreeRules::Bar::compute && blocked.has_value()) || units);
    switch (content) {
    case StepTreeRules::Bar::recalc:
        label(recalc_, q(StepTreeText::recalc()), QStringLiteral("\u21bb"), busy);
        recalc_->setEnabled(!computing.has_value());
        if (units) {
            hint_->setText(QStringLiteral("\u26a0 ") + q(StepTreeText::unitsOutOfDate()));
        }
        break;
    case StepTreeRules::Bar::compute:
        label(compute_, nav("pCalcPlan"), QStringLiteral("\u25b6"), busy);
        compute_->setEnabled(!blocked && !computing.has_value());
        if (blocked) {
            hint_->setText(q(*blocked));
        }
        break;
    case StepTreeRules::Bar::none:
        label(compute_, nav("pCalcPlan"), QStringLiteral("\u25b6"), false);
        compute_->setEnabled(false);
        break;
    }
}

void PlanBottomBar::compute() {
    // The pane's state outlives this bar; the answer may come after the page was replaced.
    QPointer<PlanTabContext> ctx(&ctx_);
    const auto mode = mode_;
    ctx_.vm().computePlanAsync(mode, true, false, [ctx, mode] {
        if (!ctx) {
            return;
        }
        const auto tree = ctx->vm().tree(mode);
        const bool ask = StepTreeRules::stoppedAtGas(tree);
        ctx->update([&](PlanTabState& s) { s.gasAsk = ask ? std::optional(mode) : std::nullopt; });
        // Pressed on an earlier step, the road stops at the first step that blocks the plan,
        // opened, and says why in that step's own words.
        if (const auto reason = StepTreeRules::stopReason(tree)) {
            ctx->announce(q(*reason));
        }
    });
}

void PlanBottomBar::recalc() {
    ctx_.vm().recalcAsync(mode_);
}

} // namespace trevanor
