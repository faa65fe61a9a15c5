// The path step's panel of open questions about the dive.
#include "trevanor/cave/fix/vizu_route_asks.hpp"

#include "trevanor/cave/fix/vizu_env_card.hpp"
#include "trevanor/cave/fix/vizu_fix_card_frame.hpp"
#include "trevanor/cave/fix/vizu_proposed_card.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/tab_chain.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_fix181_cards.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using VizuUx::q;
namespace Cards = ostrakel::VizuFix181Cards;

namespace {} // namespace

VizuRouteAsks::VizuRouteAsks(VizuWizardContext ctx, QWidget* parent)
    : VizuRouteAsks(ctx, ctx.defaults, parent) {}

VizuRouteAsks::VizuRouteAsks(VizuWizardContext ctx, const ostrakel::Settings& defaults,
                             QWidget* parent)
    : VizuRouteAsks(std::move(ctx), &defaults, parent) {}

VizuRouteAsks::VizuRouteAsks(VizuWizardContext ctx, const ostrakel::Settings* defaults,
                             QWidget* parent)
    : QWidget(parent), ctx_(std::move(ctx)), defaults_(defaults), toggle_(new QPushButton(this)),
      toggleText_(new QLabel(toggle_)) {
    setObjectName("vizu.asks");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);

    toggle_->setObjectName("vizu.asks.toggle");
    toggle_->setFlat(true);
    toggle_->setAutoDefault(false);
    auto* label = new QHBoxLayout(toggle_);
    label->setContentsMargins(12, 0, 12, 0);
    toggleText_->setTextFormat(Qt::PlainText);
    QFont font = toggleText_->font();
    font.setWeight(QFont::DemiBold);
    toggleText_->setFont(font);
    // The click belongs to the button around the text.
    toggleText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(toggleText_);
    label->addStretch(1);
    connect(toggle_, &QPushButton::clicked, this, [this] {
        open_ = !expanded_;
        // The diver's own click may move what follows; the room kept for the cards goes.
        setMinimumHeight(0);
        refresh();
    });
    column->addWidget(toggle_);
    // Room kept for closed cards lies under them, not between them.
    column->addStretch(1);

    refresh();
}

void VizuRouteAsks::setContext(VizuWizardContext ctx) {
    ctx_ = std::move(ctx);
    refresh();
}

void VizuRouteAsks::refresh() {
    const auto state =
        vizuFixOn(defaults_) ? Cards::envState(ctx_.input, ctx_.planDefaults) : std::nullopt;
    if (!state) {
        expand(false);
        setMinimumHeight(0);
        setVisible(false);
        return;
    }
    // Answered questions close by themselves; the room they took stays, so the page does not
    // jump under the pointer that answered them.
    const int had = isVisible() ? height() : 0;
    const bool answered = state->answer.water && state->answer.altitude;
    const bool pending = !answered || !Cards::proposedLines(ctx_.input).empty();
    const bool expanded = open_.value_or(pending);

    QString text = expanded ? QStringLiteral("\u25be ") : QStringLiteral("\u25b8 ");
    text += q(ostrakel::VizuFix181::text("ENV_TITLE"));
    if (pending) {
        text += QStringLiteral(" \u26a0");
    }
    toggleText_->setText(text);
    toggle_->setAccessibleName(text);
    toggle_->setMinimumHeight(toggleText_->sizeHint().height() + 8);
    expand(expanded);
    if (env_) {
        env_->setContext(ctx_);
        proposed_->setContext(ctx_);
    }
    setMinimumHeight(std::max(minimumHeight(), had));
    setVisible(true);
}

void VizuRouteAsks::expand(bool expanded) {
    if (expanded == expanded_) {
        return;
    }
    expanded_ = expanded;
    if (!expanded) {
        // The cards may be sending the signal that closed the panel.
        scroll_->hide();
        scroll_->setParent(nullptr);
        scroll_->deleteLater();
        scroll_ = nullptr;
        env_ = nullptr;
        proposed_ = nullptr;
        return;
    }
    // Inside the wizard's page, which scrolls as a whole: the cards show at their full height
    // rather than in a scroll area of their own.
    auto* content = new QWidget(this);
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(12, 0, 12, 0);
    cards->setSpacing(8);
    env_ = defaults_ ? new VizuEnvCard(ctx_, *defaults_, content) : new VizuEnvCard(ctx_, content);
    proposed_ = defaults_ ? new VizuProposedCard(ctx_, *defaults_, content)
                          : new VizuProposedCard(ctx_, content);
    cards->addWidget(env_);
    cards->addWidget(proposed_);
    scroll_ = content;
    TabChain::placeSoon(scroll_);
    scroll_->setObjectName("vizu.asks.scroll");
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, scroll_);
    // A child added to a shown panel would otherwise appear only after the next event round.
    scroll_->show();
}

} // namespace trevanor
