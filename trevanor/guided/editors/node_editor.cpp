// The editor of the open step of a guided mode: the step's controls, then the row that moves
// the interview on.
#include "trevanor/guided/editors/node_editor.hpp"

#include "trevanor/guided/diluent_node.hpp"
#include "trevanor/guided/editors/editor_texts.hpp"
#include "trevanor/guided/editors/step_body.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/turn_rule_view.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_ccr.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::ProvMode;
using ostrakel::ProvNode;

namespace StepEditors {

// Builds the panel for one step of one mode: the step's controls on top, the row with Next below.
// bodyFor picks the controls by node, and the constructor wires them, the buttons and the store's
// signals. Edits leave through StepLink to the view model; StoreGuided::changed and
// Store::unitsChanged come back into refresh, which redraws the body and then sets the Next button
// from blocked and warned. Both of those read the mode's tree afresh, so the editor keeps no copy
// of the answers.
ostrakel::DuzeduridViewModel& StepLink::vm() const {
    return ctx.vm();
}

// The tree comes back by value: a caller holds a snapshot and must ask again after an edit to see
// its effect.
ostrakel::ModeTree StepLink::tree() const {
    return ctx.vm().tree(mode);
}

void StepLink::set(const ostrakel::AnswerChange& change) const {
    ctx.vm().edit(mode, node, change);
}

// Reparenting hands the view to the body, which then deletes it. The body is a plain StepBody
// whose refresh does nothing, so the view has to follow the store by itself.
StepBody* hosted(StepLink link, QWidget* view, QWidget* parent) {
    auto* body = new StepBody(link, parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    view->setParent(body);
    column->addWidget(view);
    return body;
}

} // namespace StepEditors

namespace {

// The share of a hand-chosen turn rule runs from a tenth to a third, both ends allowed.
constexpr double lowestShare = 0.1;
// The 1e-9 is slack for rounding: a third stored as 0.33333333334 still passes, while 0.3334 does
// not.
constexpr double highestShare = 1.0 / 3.0 + 1e-9;

// A null result means the step has no controls of its own; the constructor and refresh both check
// for it. The switch has no default, so a compiler that warns on unhandled enumerators can point
// out a new node.
StepEditors::StepBody* bodyFor(const StepEditors::StepLink& link, QWidget* parent) {
    using namespace StepEditors;
    auto& store = link.ctx.store();
    switch (link.node) {
    case ProvNode::mode:
    case ProvNode::circ:
        return nullptr;
    case ProvNode::dt:
        return dateTime(link, parent);
    case ProvNode::route:
        return route(link, parent);
    case ProvNode::rgas:
        return recGas(link, parent);
    case ProvNode::dil:
        return hosted(link, new DiluentNode(store.guided(), link.mode), parent);
    case ProvNode::gas:
        return gasFork(link, parent);
    case ProvNode::rule:
        return hosted(link, new RuleNode(store, link.mode), parent);
    case ProvNode::team:
        return team(link, parent);
    case ProvNode::opts:
        return options(link, parent);
    case ProvNode::site:
        return site(link, parent);
    case ProvNode::plan:
        return planSpinner(link, parent);
    case ProvNode::gf:
        return gradientFactors(link, parent);
    case ProvNode::env:
        return environment(link, parent);
    }
    return nullptr;
}

} // namespace

// The mode and node are fixed here for the editor's life. The context is kept by reference and
// must outlive the editor.
NodeEditor::NodeEditor(PlanTabContext& ctx, ProvMode mode, ProvNode node, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode), node_(node) {
    setObjectName(QStringLiteral("NodeEditor"));
    // As tall as its controls: a host with room to spare keeps it below the card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    body_ = bodyFor(StepEditors::StepLink{ctx_, mode_, node_}, this);
    if (body_) {
        column->addWidget(body_);
    }
    // The plan step gets no row, so next_ stays null there and showNext returns at once.
    if (node_ != ProvNode::plan) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        next_ = new QPushButton(this);
        next_->setObjectName(QStringLiteral("plan.next"));
        next_->setMinimumWidth(80);
        next_->setDefault(true);
        // The handler does not ask blocked again: a disabled button emits no click, so the
        // setEnabled in showNext is the gate.
        connect(next_, &QPushButton::clicked, this, [this] { ctx_.vm().next(mode_); });
        row->addWidget(next_);
        if (node_ == ProvNode::site) {
            skip_ = new QPushButton(this);
            skip_->setObjectName(QStringLiteral("plan.skip"));
            connect(skip_, &QPushButton::clicked, this, [this] {
                // The site is cleared through the edit first, so the skipped step holds none.
                ctx_.vm().edit(mode_, node_, [](ostrakel::TreeAnswers a) {
                    a.site.reset();
                    return a;
                });
                ctx_.vm().next(mode_);
            });
            row->addWidget(skip_);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    auto& guided = ctx_.store().guided();
    connect(&guided, &StoreGuided::changed, this, [this](int field) {
        // The answers, and the saved plans the gas step can take its cylinders from.
        using F = ostrakel::DuzeduridField;
        const auto f = static_cast<F>(field);
        // The signal carries its field as a plain int; changes of other fields cause no redraw
        // here.
        if (f == F::file || f == F::savedFor || f == F::savedIdFor) {
            refresh();
        }
    });
    // A change of units leaves the answers alone but alters the figures and labels shown for them.
    connect(&ctx_.store(), &Store::unitsChanged, this, &NodeEditor::refresh);
    // The buttons were made without text; this first pass gives them their titles, colours and
    // enabled state.
    refresh();
}

void NodeEditor::refresh() {
    if (body_) {
        body_->refresh();
    }
    showNext();
}

// Tests first whether the mapper lists this step as unreadable, whatever the step, and then the
// rules of the diluent, turn rule and gas steps. Other steps are held back by the first test
// alone.
bool NodeEditor::blocked() const {
    // The answers below are a reference into this local tree, which must live until the last
    // return.
    const auto tree = ctx_.vm().tree(mode_);
    const auto& a = tree.answers;
    // A figure its field shows red is not planned: the step is not done while it stands.
    if (ostrakel::DuzeduridMapper::unreadableSteps(tree).contains(node_)) {
        return true;
    }
    switch (node_) {
    case ProvNode::dil:
        if (ostrakel::DuzeduridCcr::setpointError(a.setpointLow, a.setpointHigh)) {
            return true;
        }
        if (!ostrakel::DuzeduridCcr::missing(a, mode_).empty()) {
            return true;
        }
        // The ascent switch has to be shallower than the descent one: 20 and 20 blocks, 6 after 20
        // passes. With either depth unset, or in the vizu mode, this test does not block.
        return mode_ != ProvMode::vizu && a.spDescentDepth && a.spAscentDepth &&
               *a.spAscentDepth >= *a.spDescentDepth;
    case ProvNode::rule:
        if (a.gasRule != ostrakel::TurnRule::custom) {
            return false;
        }
        {
            // An unset share counts as a third, which is within the range.
            const double share = a.turnFraction.value_or(1.0 / 3.0);
            // Written as a negated range so that NaN, which fails both comparisons, blocks too.
            return !(share >= lowestShare && share <= highestShare);
        }
    case ProvNode::gas:
        // A step shown done with a cylinder still to fill would leave the plan button refusing.
        return a.branch == ostrakel::GasBranch::manual &&
               !ostrakel::Duzedurid::bailoutLeftToPlanner(tree) &&
               ostrakel::DuzeduridGasFork::manualMissing(
                   a.memory(ostrakel::GasBranch::manual)
                       .manual.value_or(std::vector<ostrakel::ManualGas>{}));
    default:
        return false;
    }
}

// A warning only renames and recolours Next; it does not disable it.
bool NodeEditor::warned() const {
    if (node_ != ProvNode::gas) {
        return false;
    }
    return ostrakel::DuzeduridGasFork::hasManualWarning(ctx_.vm().tree(mode_), ctx_.vm().context());
}

void NodeEditor::showNext() {
    if (!next_) {
        return;
    }
    const bool warn = warned();
    const QString title = EditorTexts::text(warn ? EditorTexts::nextWarned : EditorTexts::next);
    // Text and style are set only when they differ, which spares a new layout and style pass on
    // each refresh.
    if (next_->text() != title) {
        next_->setText(title);
    }
    const QString style =
        warn ? QStringLiteral("QPushButton { background: #e67e00; color: white; border-radius: "
                              "6px; padding: 5px 14px; } QPushButton:disabled { background: "
                              "palette(mid); }")
             : QStringLiteral("QPushButton { background: palette(highlight); color: "
                              "palette(highlighted-text); border-radius: 6px; padding: 5px 14px; "
                              "} QPushButton:disabled { background: palette(mid); color: "
                              "palette(window); }");
    if (next_->styleSheet() != style) {
        next_->setStyleSheet(style);
    }
    next_->setProperty("warning", warn);
    next_->setEnabled(!blocked());
    if (skip_) {
        skip_->setText(EditorTexts::text(EditorTexts::skip));
    }
}

void NodeEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on whole pixels: a width of 200 is drawn
    // from 0.5 to 199.5, so the border is not cut at the edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(path, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Midlight));
    painter.drawPath(path);
}

} // namespace trevanor
