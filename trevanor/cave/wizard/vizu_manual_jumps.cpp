// The path board's section on jumps.
#include "trevanor/cave/wizard/vizu_manual_jumps.hpp"

#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/tab_chain.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/plan/vizu_wizard_format.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <numeric>

namespace trevanor {

namespace {

using VizuUx::q;

constexpr double captionScale = 0.75;

// Multiplies whatever size the widget's font has now, so a 12 point font at 0.75 becomes 9 points.
// A second call on the same widget would shrink it again.
void scaled(QWidget* widget, double scale) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    widget->setFont(font);
}

// The title first, the icon behind it, on one line.
struct TrailingIconLabel {
    static void makeBody(QAbstractButton* button, const QString& title, const QString& icon) {
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(10, 4, 10, 4);
        row->setSpacing(4);
        auto* text = new QLabel(title, button);
        // The title carries point names from the plan; as plain text they are shown letter for
        // letter and not read as markup.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(false);
        // The labels lie over the button, so they let the pointer through and the button gets the
        // hover and the click.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* mark = new QLabel(icon, button);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        scaled(mark, captionScale);
        row->addWidget(text, 0, Qt::AlignVCenter);
        row->addWidget(mark, 0, Qt::AlignVCenter);
        button->setAccessibleName(title);
        // A push button sizes itself by its own (empty) text, not by the layout inside it.
        button->setMinimumSize(row->sizeHint());
    }
};

} // namespace

// The outer layout is made once and stays; what it holds is thrown away and built anew by rebuild.
VizuManualJumps::VizuManualJumps(VizuBoardData board, VizuBoardActions actions, QWidget* parent)
    : QWidget(parent), data_(std::move(board)), actions_(std::move(actions)),
      outer_(new QVBoxLayout(this)) {
    setObjectName("vizu.manualJumps");
    outer_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Takes the new data and rebuilds the whole section, with no check for a change. timeOpen_ lives
// outside the rebuilt content, which is how the editor stays open across an edit.
void VizuManualJumps::setData(VizuBoardData board) {
    data_ = std::move(board);
    rebuild();
}

// Puts everything into one content widget, so replacing that widget clears labels, fields, buttons
// and their connections together. The old one is hidden at once and deleted later, when control is
// back in the event loop.
void VizuManualJumps::rebuild() {
    if (content_ != nullptr) {
        // The field or button whose commit led here may still be on the stack.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    TabChain::placeSoon(content_);
    outer_->addWidget(content_);
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    const auto& cave = data_.vizu;
    // The handlers below take this by value, since they run long after rebuild has returned.
    const auto edit = actions_.edit;

    const auto spools = ostrakel::VizuRoute::spoolsAt(cave);
    // The time row appears when the spool counts add up to more than zero: 0, 2 and 1 give 3 and
    // show it, while an empty list gives 0 and hides it. The 64-bit start value makes the sum
    // 64-bit too.
    if (std::accumulate(spools.begin(), spools.end(), std::int64_t{0}) > 0) {
        auto* row = new QHBoxLayout();
        row->setSpacing(6);
        auto* line = VizuUx::label(
            q(ostrakel::I18n::text(2872, ostrakel::VizuWizardFormat::number(cave.jumpSet()),
                                   ostrakel::VizuWizardFormat::number(cave.jumpRemove()))),
            content_);
        line->setObjectName("vizu.jumpTime");
        scaled(line, captionScale);
        VizuUx::colour(line, VizuUx::secondary());
        row->addWidget(line, 1);
        const bool editable = !cave.atlasRoute;
        if (editable) {
            auto* toggle =
                new QPushButton((timeOpen_ ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) +
                                    q(ostrakel::I18n::text(2813)),
                                content_);
            toggle->setObjectName("vizu.jumpTime.edit");
            scaled(toggle, captionScale);
            VizuTallPlain::apply(toggle);
            // The rebuild replaces this very toggle, so the arrow and the fields follow the
            // flipped flag.
            connect(toggle, &QPushButton::clicked, this, [this] {
                timeOpen_ = !timeOpen_;
                rebuild();
            });
            row->addWidget(toggle, 0, Qt::AlignVCenter);
        }
        stack->addLayout(row);
        // The flag may still be set from before the plan had an atlas route, so being open is not
        // enough to show the fields.
        if (timeOpen_ && editable) {
            // Builds one field for a plan member given by pointer, so both times share the same
            // limits: 0 to 30 in steps of 0.5, with one decimal.
            const auto field = [&](int label, double value, const char* id,
                                   std::optional<double> ostrakel::VizuPlan::*member) {
                VizuNumberField::Options o;
                o.label = q(ostrakel::I18n::text(label));
                o.value = value;
                o.lower = 0;
                o.upper = 30;
                o.step = 0.5;
                o.digits = 1;
                o.id = QString::fromLatin1(id);
                // The commit writes into the input handed to the transform, not into the data this
                // field was built from, so other changes made to the plan meanwhile are kept.
                o.onSet = [edit, member](double minutes) {
                    if (edit) {
                        edit([member, minutes](const ostrakel::PlanInput& in) {
                            return ostrakel::VizuEdit::update(
                                in,
                                [member, minutes](ostrakel::VizuPlan& p) { p.*member = minutes; });
                        });
                    }
                    return true;
                };
                stack->addWidget(new VizuNumberField(std::move(o), content_));
            };
            field(2870, cave.jumpSet(), "vizu.jumpTime.set", &ostrakel::VizuPlan::jumpSetMin);
            field(2871, cave.jumpRemove(), "vizu.jumpTime.remove",
                  &ostrakel::VizuPlan::jumpRemoveMin);
        }
    }

    const auto& jumps = cave.manualJumps;
    if (jumps && !jumps->empty()) {
        auto* flow = new FlowLayout(6, 4);
        // Manual jumps are numbered after those of the navigation: with two jumps there, the first
        // manual one is 0 + 2 + 1 = 3. Without navigation the count starts at 1.
        const std::int64_t before =
            cave.nav ? static_cast<std::int64_t>(cave.nav->jumps.size()) : 0;
        for (std::size_t k = 0; k < jumps->size(); ++k) {
            const auto& jump = (*jumps)[k];
            const auto i = cave.pointIndex(jump.fromPointId);
            const auto j = cave.pointIndex(jump.toPointId);
            // A jump with an end that is no longer among the points gets no button. Its number is
            // still used up, so of three jumps with the second skipped, 1 and 3 remain.
            if (i < 0 || j < 0) {
                continue;
            }
            const std::int64_t n = before + static_cast<std::int64_t>(k) + 1;
            // A length stored with the jump wins, then the span between its two points, then zero.
            const double length =
                jump.lengthM.value_or(ostrakel::VizuFree::spanM(cave, jump).value_or(0.0));
            auto* button = new QPushButton(content_);
            button->setObjectName("vizu.jump.remove");
            TrailingIconLabel::makeBody(
                button,
                q(ostrakel::I18n::text(2741, n, cave.pointName(i), cave.pointName(j),
                                       ostrakel::VizuFormat::metres(length))),
                QStringLiteral("\u2715"));
            button->setAccessibleDescription(q(ostrakel::I18n::text(2738)));
            // Removes by id and not by position, so a change in the order of the jumps cannot make
            // the button hit another one.
            connect(button, &QPushButton::clicked, button, [edit, id = jump.id] {
                if (edit) {
                    edit([id](const ostrakel::PlanInput& in) {
                        return ostrakel::VizuFree::removeJump(in, id);
                    });
                }
            });
            flow->addWidget(button);
        }
        stack->addLayout(flow);
    }
}

} // namespace trevanor
