// The stale and difference plates of the step list.
#include "trevanor/guided/tree/plan_plates.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"

#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

// Scales the application's font, so a 10 point font at 0.85 gives 8.5. `weight` counts only when
// `bold` is false; bold means DemiBold.
QFont plateFont(double scale, bool bold, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(bold ? QFont::DemiBold : weight);
    return font;
}

// Adds an empty, wrapping label at the end of the column, so the order of the calls is the order
// of the lines on the plate. The texts come later, from apply().
QLabel* line(const char* name, QFont font, QWidget* parent, QVBoxLayout* column) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Cylinder and gas names come from the plan: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(label);
    return label;
}

QVBoxLayout* plateColumn(QWidget* plate, const QString& name, const char* background, int gap) {
    plate->setObjectName(name);
    // Qt paints a style sheet background on a plain QWidget subclass only with this attribute set.
    plate->setAttribute(Qt::WA_StyledBackground);
    QString escaped = name;
    // In a style sheet a dot after an id starts a class name, so "plan.diff" has to be written as
    // plan\.diff or the rule would match nothing. Selecting by id also keeps the background and
    // the round corners off the labels and buttons inside.
    escaped.replace(QLatin1Char('.'), QStringLiteral("\\."));
    plate->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                             .arg(escaped, QLatin1String(background)));
    auto* column = new QVBoxLayout(plate);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(gap);
    return column;
}

} // namespace

// Builds the lines without their texts; apply() or roomFor() has to fill them before the plate is
// of use.
StalePlate::StalePlate(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent) {
    auto* column =
        plateColumn(this, QStringLiteral("plan.stalePlate"), "rgba(255, 204, 0, 0.20)", 6);
    head_ = line("plan.stale", plateFont(0.95, true), this, column);
    changes_ = line("plan.staleChanges", plateFont(0.85, false), this, column);
    undo_ = new QPushButton(this);
    undo_->setObjectName(QStringLiteral("plan.undoEdit"));
    undo_->setFont(plateFont(0.85, true));
    undo_->setFlat(true);
    undo_->setStyleSheet(QStringLiteral("QPushButton { color: #0a64d6; text-align: left; "
                                        "padding: 2px 0; border: none; }"));
    column->addWidget(undo_, 0, Qt::AlignLeft);
    // The handler keeps a reference to `ctx`, as the plate has no member for it, so the context
    // must outlive the plate. The mode is copied.
    connect(undo_, &QPushButton::clicked, this, [&ctx, mode] { ctx.vm().undoEdit(mode); });
}

// Two different tests are at work. staleByUnits picks the heading, while staleByUnitsAlone hides
// the list and Undo. With a change of units and another edit both pending, the heading speaks of
// units and the list and Undo stay visible.
void StalePlate::apply(const ostrakel::ModeTree& tree) {
    const auto pending = ostrakel::DuzeduridEdit::pendingChanges(tree);
    head_->setText(QStringLiteral("\u26a0 ") + q(tree.staleByUnits ? StepTreeText::unitsOutOfDate()
                                                                   : StepTreeText::outOfDate()));
    // After a change of units alone there is nothing to list or undo: the plan only needs a new
    // calculation.
    const bool unitsAlone = StepTreeRules::staleByUnitsAlone(tree);
    changes_->setText(q(StepTreeRules::joined(pending)));
    changes_->setVisible(!unitsAlone);
    undo_->setText(q(StepTreeText::undo()));
    undo_->setVisible(!unitsAlone);
}

// Overwrites the texts and the visibility of the plate it is called on. On a plate in use, the
// sample content would stay until the next apply().
int StalePlate::roomFor(int width) {
    head_->setText(QStringLiteral("\u26a0 ") + q(StepTreeText::outOfDate()));
    // A word of the language gives the line its script's height.
    changes_->setText(q(StepTreeText::undo()));
    // An earlier apply() may have hidden the list and Undo, and a layout leaves hidden widgets out
    // of its height.
    changes_->setVisible(true);
    undo_->setText(q(StepTreeText::undo()));
    undo_->setVisible(true);
    // Never shown, so never polished: the style sheets would not be in its measure.
    ensurePolished();
    // The total includes the plate's margins, 12 above and 12 below, and allows for lines that
    // wrap at this width.
    return layout()->totalHeightForWidth(width);
}

// Lays out the fixed lines once, in reading order; apply() then changes their texts, and only the
// warnings are created and removed as they come.
DiffPlate::DiffPlate(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode) {
    auto* column = plateColumn(this, QStringLiteral("plan.diff"), "rgba(52, 199, 89, 0.15)", 4);
    head_ = line("plan.diffHead", plateFont(0.95, true), this, column);
    changes_ = line("plan.diffChanges", plateFont(0.85, false, QFont::Medium), this, column);
    runtime_ = line("plan.diffRuntime", plateFont(0.85, false), this, column);
    second_ = line("plan.diffSecond", plateFont(0.85, false), this, column);
    cns_ = line("plan.diffCns", plateFont(0.85, false), this, column);
    gas_ = line("plan.diffGas", plateFont(0.85, false), this, column);
    // A layout of its own holds the warnings' place between the gas line and the buttons, so
    // apply() can replace them without disturbing the other rows.
    warningsBox_ = new QVBoxLayout;
    warningsBox_->setSpacing(2);
    column->addLayout(warningsBox_);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(8);
    revert_ = new QPushButton(this);
    revert_->setObjectName(QStringLiteral("plan.revert"));
    keep_ = new QPushButton(this);
    keep_->setObjectName(QStringLiteral("plan.keep"));
    keep_->setDefault(true);
    keep_->setStyleSheet(QStringLiteral("QPushButton { background: #0a64d6; color: white; "
                                        "border-radius: 6px; padding: 4px 12px; }"));
    for (auto* button : {revert_, keep_}) {
        button->setFont(plateFont(0.85, false));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Both buttons only tell the view model; the plate does not hide or change itself here.
    connect(revert_, &QPushButton::clicked, this, [this] { ctx_.vm().revert(mode_); });
    connect(keep_, &QPushButton::clicked, this, [this] { ctx_.vm().keep(mode_); });
}

// Turns the difference into texts first and touches the detail lines only if those texts differ
// from the ones last shown.
void DiffPlate::apply(const ostrakel::PlanDiff& diff) {
    auto& vm = ctx_.vm();
    // There may be no cached run. The texts are then made with no cylinder names and a fill of
    // 0.0, since both are worked out from the run's input.
    const auto run = vm.cachedRun(mode_);
    const auto names = run ? ostrakel::PlanCodes::cylinderNames(vm.shownTree(mode_), run->input)
                           : ostrakel::PlanCodes::Names{};
    const auto cap = run ? StepTreeRules::gasLineFill(diff, vm.shownTree(mode_), run->input)
                         : ostrakel::GasWords::Fill{0.0};
    auto texts = StepTreeRules::diffTexts(mode_, diff, names, cap);
    // The heading and the button titles are not part of the compared texts, so they are set before
    // the early return; after it, a change in them alone would be missed.
    head_->setText(QStringLiteral("\u2714 ") + q(StepTreeText::recalculated()));
    revert_->setText(q(StepTreeText::restore()));
    keep_->setText(q(StepTreeText::keepNew()));
    // Leaving equal texts alone spares the warning labels from being rebuilt and keeps any text
    // selected with the mouse.
    if (shown_ && *shown_ == texts) {
        return;
    }
    changes_->setText(q(texts.changes));
    runtime_->setText(q(texts.runtime));
    second_->setText(q(texts.second));
    cns_->setText(q(texts.cns));
    // The gas line is optional: without a text it is hidden and takes no room in the column.
    gas_->setVisible(texts.gas.has_value());
    gas_->setText(texts.gas ? q(*texts.gas) : QString());
    // takeAt(0) removes the front item each time and answers null once the layout is empty, which
    // ends the loop. It hands over the layout item but not the label in it, so the two are
    // disposed of separately, the label first while the item can still name it.
    while (auto* item = warningsBox_->takeAt(0)) {
        GuidedUi::retire(item->widget());
        delete item;
    }
    for (const auto& warning : texts.warnings) {
        auto* label = new QLabel(QStringLiteral("\u26a0 ") + q(warning), this);
        label->setObjectName(QStringLiteral("plan.diffWarning"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(plateFont(0.85, false));
        GuidedUi::tone(label, GuidedUi::Tone::orange);
        warningsBox_->addWidget(label);
    }
    // Remembered only after the widgets have been updated, so shown_ matches what is on the plate.
    // The move empties `texts`, so this has to stay the last use of it.
    shown_ = std::move(texts);
}

} // namespace trevanor
