// One step of the step page.
#include "trevanor/guided/tree/step_row.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/editors/node_editor.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/plan_summary_view.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::ProvNode;
using ostrakel::ProvNodeState;
using StepTreeRules::Colour;

namespace {

// Scales from the application's font, so row text follows the user's font size: with a 10-point
// font, 0.8 gives 8 points.
QFont stepFont(double scale, bool bold) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    return font;
}

// Changes a copy of the widget's palette, so its other roles stay as they were. Labels draw with
// WindowText and buttons with ButtonText; setting both lets one helper serve either.
void paint(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

/// A red disc with a white exclamation mark: the step still waits for the diver's choice.
QPixmap needsGasPixmap(int size, qreal ratio) {
    // The buffer is sized in device pixels and then given its ratio, so the painter below works in
    // logical units: size 16 at ratio 2 makes a 32 by 32 buffer drawn as 16 by 16. The ratio must
    // be set before the painter opens.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(stepColour(Colour::red, nullptr));
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    painter.setBrush(Qt::white);
    const qreal mid = size / 2.0;
    // At size 16 the bar covers x 6.9 to 9.1 and y 3.2 to 9.92, and the dot below is centred at y
    // 12.16. Positions and the bar's height scale with the size; the bar's width and the dot's
    // radius are fixed.
    painter.drawRoundedRect(QRectF(mid - 1.1, size * 0.2, 2.2, size * 0.42), 1, 1);
    painter.drawEllipse(QPointF(mid, size * 0.76), 1.3, 1.3);
    return pixmap;
}

// These labels lie on top of the title button. Without the attribute they could take the mouse
// events, and a press on the words would miss the button.
QLabel* passive(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// Only the secondary colour reads a palette: the widget's, or the application's when the widget is
// null. The other colours are fixed, so a null widget makes no difference to them.
QColor stepColour(Colour colour, const QWidget* widget) {
    switch (colour) {
    case Colour::red:
        return {0xd0, 0x21, 0x1b};
    case Colour::orange:
        return {0xd9, 0x6c, 0x00};
    case Colour::yellow:
        return {0xc9, 0xa0, 0x00};
    case Colour::blue:
        return {0x0a, 0x64, 0xd6};
    case Colour::green:
        return {0x24, 0x9a, 0x3e};
    case Colour::secondary:
        break;
    }
    return (widget ? widget->palette() : QApplication::palette()).color(QPalette::PlaceholderText);
}

StepMarker::StepMarker(QWidget* parent) : QWidget(parent) {
    setFixedWidth(22);
    setMinimumHeight(20);
    // Expanding in height lets the marker fill the row, however tall its body grows, so the
    // connecting line reaches the row's lower edge.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void StepMarker::set(Colour colour, bool future, bool last) {
    // The property test matters on the first call: a look of secondary, not future and not last
    // equals the members' defaults, and without the test the properties would never be set.
    if (colour == colour_ && future == future_ && last == last_ && property("tone").isValid()) {
        return;
    }
    colour_ = colour;
    future_ = future;
    last_ = last;
    setProperty("tone", q(StepTreeRules::colourName(colour)));
    setProperty("future", future);
    setProperty("last", last);
    update();
}

void StepMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = stepColour(colour_, this);
    const QRectF circle(4, 4, 14, 14);
    if (!last_) {
        QColor line = colour;
        line.setAlphaF(0.4F);
        painter.fillRect(QRectF(10, circle.bottom(), 2, height() - circle.bottom()), line);
    }
    // The flat cap keeps the dashes at their counted length. A square cap would add 1 at both ends
    // of a dash and leave 1 of the 3 units between dashes.
    QPen pen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (future_) {
        // Dashes of 3 points: the pattern is counted in pen widths.
        pen.setDashPattern({1.5, 1.5});
    }
    painter.setPen(pen);
    painter.setBrush(future_ ? QBrush(Qt::NoBrush) : QBrush(colour));
    // The pen is 2 wide and centred on the outline, so drawing 1 further in puts its outer edge on
    // the 14-unit circle.
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
}

// Builds the parts that last as long as the row. Texts, visibility and the body come from apply,
// which must run before the row is shown.
StepRow::StepRow(PlanTabContext& ctx, ostrakel::ProvMode mode, ProvNode node, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode), node_(node) {
    const QString raw = q(ostrakel::rawValue(node));
    setObjectName(QStringLiteral("plan.row.") + raw);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    marker_ = new StepMarker(this);
    marker_->setObjectName(QStringLiteral("plan.marker.") + raw);
    row->addWidget(marker_);

    auto* column = new QWidget(this);
    content_ = new QVBoxLayout(column);
    // The 14 below belongs to this column, not to the row's layout, so the marker beside it spans
    // that space and the line has no break between steps.
    content_->setContentsMargins(0, 0, 0, 14);
    content_->setSpacing(6);
    row->addWidget(column, 1);

    title_ = new QPushButton(column);
    title_->setObjectName(QStringLiteral("plan.node.") + raw);
    title_->setFlat(true);
    title_->setCursor(Qt::PointingHandCursor);
    title_->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; "
                                         "padding: 0; }"));
    auto* label = new QHBoxLayout(title_);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(6);
    titleText_ = passive({}, title_);
    optional_ = passive({}, title_);
    optional_->setFont(stepFont(0.8, false));
    paint(optional_, stepColour(Colour::secondary, this));
    needsGasIcon_ = passive({}, title_);
    needsGasIcon_->setObjectName(QStringLiteral("plan.needsGasMark"));
    needsGasIcon_->setPixmap(needsGasPixmap(16, devicePixelRatioF()));
    pencil_ = passive(QStringLiteral("\u270e"), title_);
    pencil_->setFont(stepFont(0.8, false));
    paint(pencil_, stepColour(Colour::secondary, this));
    label->addWidget(titleText_);
    label->addWidget(optional_);
    label->addWidget(needsGasIcon_);
    // The stretch takes the spare width and pushes the pencil to the right edge; the spacing after
    // it keeps at least 4 between them.
    label->addStretch(1);
    label->addSpacing(4);
    label->addWidget(pencil_);
    connect(title_, &QPushButton::clicked, this, [this] { pressTitle(); });
    content_->addWidget(title_);

    needsGas_ = new QLabel(column);
    needsGas_->setObjectName(QStringLiteral("plan.fastNeedsGas"));
    needsGas_->setWordWrap(true);
    needsGas_->setFont(stepFont(0.95, true));
    paint(needsGas_, stepColour(Colour::red, this));
    content_->addWidget(needsGas_);

    note_ = new QLabel(column);
    note_->setObjectName(QStringLiteral("plan.note.") + raw);
    note_->setWordWrap(true);
    note_->setFont(stepFont(0.8, false));
    content_->addWidget(note_);
}

// Acts on the look stored by the last apply. The mode step has no editor to open here: it asks the
// pane to show the modes instead.
void StepRow::pressTitle() {
    if (node_ == ProvNode::mode) {
        ctx_.update([](PlanTabState& s) { s.showModes = true; });
        return;
    }
    // A collapsed step is opened by its own body button, so its title does nothing.
    if (look_.collapsed) {
        return;
    }
    ctx_.vm().open(mode_, node_);
}

// Can be called again for any new state: it sets the marker, title and marks, then picks the body,
// fills it and dims the row. The look is stored first because pressTitle reads it between calls.
void StepRow::apply(const ostrakel::ModeTree& tree, const StepTreeRules::RowLook& look) {
    look_ = look;
    const bool future = look.state == ProvNodeState::future;
    const bool open = look.state == ProvNodeState::open;
    const QColor colour = stepColour(look.colour, this);
    marker_->set(look.colour, future, look.last);

    titleText_->setText(
        q(ostrakel::PT::node(node_, ostrakel::Duzedurid::isCcr(tree.mode, tree.answers))));
    titleText_->setFont(open ? stepFont(1.1, true) : stepFont(0.95, true));
    // The normal colour is set explicitly, since a row that was future before still carries the
    // secondary colour in its label's palette.
    paint(titleText_, future ? stepColour(Colour::secondary, this)
                             : palette().color(QPalette::Active, QPalette::WindowText));
    optional_->setVisible(look.optional);
    if (look.optional) {
        optional_->setText(q(StepTreeText::optional()));
    }
    // A question answered on its open step leaves its room until the step closes: the choice
    // under the pointer that answered it stays where it was.
    gasRoom_ = open && (gasRoom_ || look.needsGas);
    // A hidden label normally gives up its place in the layout; this flag keeps it. For an open
    // step, needsGas going from true to false leaves gasRoom_ true; the first apply with the step
    // no longer open clears it.
    for (QLabel* label : {needsGasIcon_, needsGas_}) {
        QSizePolicy policy = label->sizePolicy();
        if (policy.retainSizeWhenHidden() != gasRoom_) {
            policy.setRetainSizeWhenHidden(gasRoom_);
            label->setSizePolicy(policy);
        }
    }
    needsGasIcon_->setVisible(look.needsGas);
    needsGas_->setVisible(look.needsGas);
    // When the need is gone the old sentence stays in the hidden label, so the room kept for it
    // has the height of the wrapped text.
    if (look.needsGas) {
        const QString needs =
            q(StepTreeRules::stopReason(tree).value_or(VizuUxText::text("FAST_NEEDS_GAS")));
        needsGasIcon_->setAccessibleName(needs);
        needsGas_->setText(needs);
    }
    pencil_->setVisible(look.state == ProvNodeState::filled && node_ != ProvNode::plan);
    // A push button's size hint comes from its own text, which is empty here, not from the layout
    // inside it. The height is taken after the fonts, texts and visibility above, as they decide
    // the layout's hint.
    title_->setMinimumHeight(title_->layout()->sizeHint().height());

    // Once there is a plan, the open step keeps the line of the mark an edit brings: it comes
    // above the step's controls and would push them from under the pointer.
    const bool keepNote = open && (tree.summary.has_value() || tree.stale.has_value());
    QSizePolicy notePolicy = note_->sizePolicy();
    if (notePolicy.retainSizeWhenHidden() != keepNote) {
        notePolicy.setRetainSizeWhenHidden(keepNote);
        note_->setSizePolicy(notePolicy);
    }
    note_->setVisible(look.mark != ostrakel::EditMark::none);
    if (look.mark != ostrakel::EditMark::none) {
        note_->setText(q(StepTreeText::markNote(look.mark)));
        paint(note_, colour);
    } else if (keepNote) {
        // The label is hidden here but keeps its room, and the room is as high as its text.
        // Filling in the stale note reserves the height that this note will need.
        note_->setText(q(StepTreeText::markNote(ostrakel::EditMark::stale)));
    }

    Body kind = Body::none;
    // The first match wins. An open plan step with a summary shows the summary, and without one
    // its editor; the mode step shows its value even when it is neither open nor filled; a future
    // step that matches nothing gets no body.
    if (look.collapsed) {
        kind = Body::addTeam;
    } else if (node_ == ProvNode::plan && tree.summary) {
        kind = Body::summary;
    } else if (open) {
        kind = Body::editor;
    } else if (look.state == ProvNodeState::filled || node_ == ProvNode::mode) {
        kind = Body::value;
    }
    // Must come before the casts below: they rely on body_ being the widget type that setBody
    // makes for this kind.
    setBody(kind);
    if (kind == Body::value) {
        auto* value = static_cast<QLabel*>(body_);
        value->setText(node_ == ProvNode::mode
                           ? q(ostrakel::PT::mode(mode_))
                           : q(ostrakel::NodeValue::text(tree, node_, ctx_.vm())));
        // A calculated set is named as its card reads, which only the cards of the answers as
        // they stand know: made here when units or defaults changed since they were shown.
        if (node_ == ProvNode::gas && !ctx_.vm().keptCard(tree)) {
            ctx_.vm().cardsAsync(mode_);
        }
        // A gas step left to the planner names the set the plan took, which only the plan's
        // run knows: once it is there, the step names it.
        if (node_ == ProvNode::gas && tree.summary && ostrakel::NodeValue::proposes(tree) &&
            !ctx_.vm().cachedRun(mode_)) {
            // The run may finish after this row is destroyed; the guarded pointer is then null and
            // the callback stops.
            QPointer<StepRow> self(this);
            ctx_.vm().runAsync(mode_, [self](std::optional<ostrakel::DuzeduridRun> run) {
                // The body may also have changed while the run was under way. Unless it is still a
                // value, body_ is not the label that the cast below expects.
                if (!self || !run || self->bodyKind_ != Body::value) {
                    return;
                }
                // The tree is asked for again here, so the text follows the answers at the time
                // the run ends, not those at its start.
                auto& vm = self->ctx_.vm();
                static_cast<QLabel*>(self->body_)
                    ->setText(
                        q(ostrakel::NodeValue::text(vm.shownTree(self->mode_), ProvNode::gas, vm)));
            });
        }
    } else if (kind == Body::addTeam) {
        static_cast<QPushButton*>(body_)->setText(QStringLiteral("+ ") +
                                                  q(StepTreeText::addTeam()));
    }

    // The effect's presence is itself the record of the dimmed state, so it is made or removed
    // only on a change. Setting null deletes the old effect.
    if (future != (graphicsEffect() != nullptr)) {
        if (future) {
            auto* dim = new QGraphicsOpacityEffect(this);
            dim->setOpacity(0.6);
            setGraphicsEffect(dim);
        } else {
            setGraphicsEffect(nullptr);
        }
    }
}

bool StepRow::focusBody() {
    // A body just made is not visible until its layout has shown it, so a call in the same turn
    // can return false.
    if (body_ == nullptr || !body_->isVisible()) {
        return false;
    }
    // The focus chain runs through the whole window: bounded, it stops at the first of the
    // body's own controls that takes Tab.
    QWidget* at = body_;
    for (int steps = 0; steps < 10000; ++steps) {
        at = at->nextInFocusChain();
        // The chain is a ring: coming back to the body means that no control inside it fits. The
        // body itself does not count, so a lone button or label as body gives false.
        if (at == nullptr || at == body_) {
            return false;
        }
        // Tests the Tab bit, so a control that takes focus by click alone is passed over.
        if (body_->isAncestorOf(at) && at->isVisible() && at->isEnabled() &&
            (at->focusPolicy() & Qt::TabFocus) != 0) {
            at->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

// Replaces the body only when its kind changes; an editor that is still the right body keeps its
// widgets and what was typed in them. The contents of a value or team button are filled by apply.
void StepRow::setBody(Body kind) {
    if (kind == bodyKind_ && (body_ != nullptr) == (kind != Body::none)) {
        return;
    }
    GuidedUi::retire(body_);
    // Cleared at once, so nothing reaches the retired widget. For the kind none it stays null,
    // which the test above counts as already in place.
    body_ = nullptr;
    bodyKind_ = kind;
    // The title's parent is the widget that content_ lays out, so a new body becomes its child and
    // is added below the note.
    QWidget* column = title_->parentWidget();
    const QString raw = q(ostrakel::rawValue(node_));
    switch (kind) {
    case Body::none:
        return;
    case Body::addTeam: {
        auto* add = new QPushButton(column);
        add->setObjectName(QStringLiteral("plan.addTeam"));
        add->setFont(stepFont(0.95, false));
        connect(add, &QPushButton::clicked, this, [this] {
            ctx_.vm().update(mode_, [](ostrakel::ModeTree t) {
                return ostrakel::Duzedurid::open(t, ProvNode::team);
            });
        });
        body_ = add;
        content_->addWidget(add, 0, Qt::AlignLeft);
        return;
    }
    case Body::summary: {
        PlanTabContext* ctx = &ctx_;
        // The callback captures the context's address and not the row, so it does not depend on
        // this row's members.
        body_ = new PlanSummaryView(
            ctx_.store(), mode_, [ctx](AppSection section) { ctx->go(section); }, column);
        content_->addWidget(body_);
        return;
    }
    case Body::editor:
        body_ = new NodeEditor(ctx_, mode_, node_, column);
        content_->addWidget(body_);
        return;
    // The label starts empty: apply sets its text right after this and again on later calls, so
    // changed answers show without a new widget.
    case Body::value: {
        auto* value = new QLabel(column);
        value->setObjectName(QStringLiteral("plan.value.") + raw);
        // Answers carry typed names (the site): never markup.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setFont(stepFont(0.85, false));
        paint(value, stepColour(Colour::secondary, this));
        body_ = value;
        content_->addWidget(value);
        return;
    }
    }
}

} // namespace trevanor
