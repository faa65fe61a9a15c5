// The cave wizard's card of the planning values assumed on the diver's behalf.
#include "trevanor/cave/fix/vizu_proposed_card.hpp"

#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_fix181_cards.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::PlanInput;
using VizuUx::q;
namespace Cards = ostrakel::VizuFix181Cards;

VizuProposedCard::VizuProposedCard(VizuWizardContext ctx, QWidget* parent)
    : VizuProposedCard(ctx, ctx.defaults, parent) {}

VizuProposedCard::VizuProposedCard(VizuWizardContext ctx, const ostrakel::Settings& defaults,
                                   QWidget* parent)
    : VizuProposedCard(std::move(ctx), &defaults, parent) {}

VizuProposedCard::VizuProposedCard(VizuWizardContext ctx, const ostrakel::Settings* defaults,
                                   QWidget* parent)
    : VizuFixCardFrame(parent), ctx_(std::move(ctx)), defaults_(defaults),
      title_(VizuUx::label(QString(), this)), lines_(new QVBoxLayout),
      how_(VizuUx::label(QString(), this)), accept_(new QPushButton(this)),
      fix_(new QPushButton(this)) {
    setObjectName("vizu.proposed");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    TextStyles::headline(title_);
    column->addWidget(title_);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(6);
    column->addLayout(lines_);
    TextStyles::note(how_);
    column->addWidget(how_);

    auto* buttons = new QHBoxLayout;
    accept_->setObjectName("vizu.proposed.accept");
    accept_->setAutoDefault(false);
    accept_->setDefault(true);
    connect(accept_, &QPushButton::clicked, this, [this] {
        if (ctx_.edit) {
            ctx_.edit([](const PlanInput& input) { return Cards::acceptParams(input); });
        }
    });
    buttons->addWidget(accept_, 0, Qt::AlignVCenter);
    fix_->setObjectName("vizu.proposed.fix");
    fix_->setAutoDefault(false);
    connect(fix_, &QPushButton::clicked, this, [this] {
        dismissed_ = true;
        refresh();
    });
    buttons->addWidget(fix_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    column->addLayout(buttons);

    refresh();
}

void VizuProposedCard::setContext(VizuWizardContext ctx) {
    ctx_ = std::move(ctx);
    refresh();
}

void VizuProposedCard::refresh() {
    const auto lines = vizuFixOn(defaults_) && !dismissed_ ? Cards::proposedLines(ctx_.input)
                                                           : std::vector<std::string>{};
    if (lines.empty()) {
        setVisible(false);
        return;
    }
    title_->setText(q(ostrakel::VizuFix181::text("PROPOSED_TITLE")));
    setAccessibleName(title_->text());
    // Labels send no signals, so the spare ones can go at once.
    while (lineLabels_.size() > lines.size()) {
        delete lineLabels_.back();
        lineLabels_.pop_back();
    }
    while (lineLabels_.size() < lines.size()) {
        auto* line = VizuUx::label(QString(), this);
        line->setObjectName(QStringLiteral("vizu.proposed.line.%1").arg(lineLabels_.size()));
        lines_->addWidget(line);
        lineLabels_.push_back(line);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lineLabels_[i]->setText(q("\u2022 " + lines[i]));
    }
    how_->setText(q(ostrakel::VizuFix181::text("PROPOSED_HOW")));
    accept_->setText(q(ostrakel::VizuFix181::text("ACCEPT")));
    fix_->setText(q(ostrakel::VizuFix181::text("FIX")));
    setVisible(true);
}

} // namespace trevanor
