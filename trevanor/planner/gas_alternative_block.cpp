// The framed block of the gas proposal card that offers the review's alternative gas set.
#include "trevanor/planner/gas_alternative_block.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::I18n::text;
using Rebuild::q;

namespace {

// The weight is changed after the caption style is applied, because it starts from the font the
// label has by then; the other order could lose it.
QLabel* wrapping(const QString& content, bool semibold, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setWordWrap(true);
    TextStyles::caption(label);
    if (semibold) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

} // namespace

// The texts are taken from the alternative and the review here and neither is kept, so both may go
// away afterwards, and a changed review needs a new block. Both callbacks must be set: a press
// calls them without a test.
GasAlternativeBlock::GasAlternativeBlock(const ostrakel::PlanInput& alternative,
                                         const ostrakel::GasSetReview& review,
                                         std::function<void()> onAccept,
                                         std::function<void()> onEdit, QWidget* parent)
    : QFrame(parent) {
    setObjectName("gasAlternative");
    // The name selector keeps the background on the frame itself, so its labels and buttons do not
    // take it over. An alpha of 31 out of 255 is about 12 %, a light tint on bright and dark
    // themes alike.
    setStyleSheet(QStringLiteral("#gasAlternative { background: rgba(128, 128, 128, 31); "
                                 "border-radius: 8px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);

    auto* heading = new QLabel(q(text(2522)), this);
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    column->addWidget(heading);
    auto* summary = wrapping(q(ostrakel::GasProposal::setSummary(alternative)), false, this);
    summary->setObjectName("gasAlternative.summary");
    column->addWidget(summary);
    // Without differences the heading is left out too, so it never stands over an empty list.
    if (!review.differences.empty()) {
        column->addWidget(wrapping(q(text(2525)), true, this));
        for (const auto& difference : review.differences) {
            auto* item = wrapping(q("• " + difference), false, this);
            item->setObjectName("gasAlternative.difference");
            column->addWidget(item);
        }
    }
    // Side by side while they fit, else accept above edit.
    auto* buttonsBox = new QWidget(this);
    auto* buttons = new FlowLayout(6, 4, buttonsBox);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* accept = new QPushButton(q(text(2523)), buttonsBox);
    accept->setObjectName("gasAlternativeAccept");
    accept->setDefault(true);
    // The callback moves into the connection and lives as long as the button does; the
    // constructor's parameter is empty from here on.
    connect(accept, &QPushButton::clicked, this, [onAccept = std::move(onAccept)] { onAccept(); });
    auto* edit = new QPushButton(q(text(2524)), buttonsBox);
    edit->setObjectName("gasAlternativeEdit");
    connect(edit, &QPushButton::clicked, this, [onEdit = std::move(onEdit)] { onEdit(); });
    buttons->addWidget(accept);
    buttons->addWidget(edit);
    column->addWidget(buttonsBox);
}

} // namespace trevanor
