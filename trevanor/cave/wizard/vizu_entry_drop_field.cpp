// The depth at which a stage left at the cave's entry is dropped, inside a stage row.
#include "trevanor/cave/wizard/vizu_entry_drop_field.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_colours.hpp"

#include "ostrakel/cave/edit/vizu_entry_drop_edit.hpp"
#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace trevanor {

using ostrakel::UnitQuantity;
using Rebuild::q;
namespace Units = ostrakel::Units;

namespace {

bool blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

void dropColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The widgets are built once. Later changes pass through copyStored, which fills the field, and
// refresh, which derives visibility, button state and colours from model_ and the typed text.
VizuEntryDropField::VizuEntryDropField(ostrakel::PlanInput input, ostrakel::VizuStage stage,
                                       int index, Edit edit, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), stage_(std::move(stage)), index_(index),
      edit_(std::move(edit)) {
    const QString i = QString::number(index_);
    setObjectName(QStringLiteral("vizu.stage.entryDrop.") + i);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    column->setContentsMargins(8, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    label_ = new QLabel(this);
    row->addWidget(label_);
    depth_ = new QLineEdit(this);
    depth_->setObjectName(QStringLiteral("vizu.stage.entryDrop.depth.") + i);
    depth_->setMaximumWidth(100);
    row->addWidget(depth_);
    apply_ = new QPushButton(q(ostrakel::I18n::text(1308)), this);
    apply_->setObjectName(QStringLiteral("vizu.stage.entryDrop.apply.") + i);
    // Inside a dialog an auto-default button would also react to Enter, which the field's
    // returnPressed handler already turns into apply.
    apply_->setAutoDefault(false);
    row->addWidget(apply_);
    row->addStretch(1);
    column->addLayout(row);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("vizu.stage.entryDrop.hint.") + i);
    TextStyles::caption(hint_);
    hint_->setWordWrap(true);
    column->addWidget(hint_);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("vizu.stage.entryDrop.error.") + i);
    TextStyles::caption(error_);
    error_->setWordWrap(true);
    column->addWidget(error_);

    // textEdited fires for typing and not for setText, so code that fills the field has to call
    // refresh itself.
    connect(depth_, &QLineEdit::textEdited, this, &VizuEntryDropField::refresh);
    connect(depth_, &QLineEdit::returnPressed, this, [this] {
        if (apply_->isEnabled()) {
            apply();
        }
    });
    connect(apply_, &QPushButton::clicked, this, &VizuEntryDropField::apply);

    // model_ comes first, as copyStored takes the depth from it; refresh comes last, as it reads
    // the text copyStored wrote.
    model_ = ostrakel::VizuEntryDrop::field(input_, stage_);
    copyStored();
    refresh();
}

VizuEntryDropField::Typed VizuEntryDropField::read(const QString& text) {
    Typed typed;
    typed.empty = std::all_of(text.begin(), text.end(), blank);
    if (!typed.empty) {
        typed.metres = ostrakel::VizuPointList::parseDepth(text.toStdString());
    }
    return typed;
}

QString VizuEntryDropField::depthText(std::optional<double> depthM) {
    if (!depthM || !std::isfinite(*depthM)) {
        return {};
    }
    // Rounding happens in the display unit: with metres shown, 20.46 becomes 204.6, then 205, then
    // 20.5.
    const double shown = std::round(Units::display(*depthM, UnitQuantity::depth) * 10) / 10;
    return q(ostrakel::I18n::number(shown));
}

void VizuEntryDropField::setPlan(ostrakel::PlanInput input, ostrakel::VizuStage stage) {
    // Compared before stage_ is overwritten below, when the old depth would be gone. A plan change
    // that leaves this depth as it was does not touch half-typed text.
    const bool moved = stage.externalCacheDepthM != stage_.externalCacheDepthM;
    input_ = std::move(input);
    stage_ = std::move(stage);
    model_ = ostrakel::VizuEntryDrop::field(input_, stage_);
    if (moved) {
        copyStored();
    }
    refresh();
}

void VizuEntryDropField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hiding and showing the row does not discard typed text, because copyStored does nothing
    // while the stored depth is the one it last copied.
    copyStored();
    refresh();
}

void VizuEntryDropField::copyStored() {
    if (!model_) {
        return;
    }
    const auto depth = model_->depthM;
    // The outer optional tells whether anything was copied yet, the inner one whether that depth
    // existed, so a stored "no depth" also counts as copied.
    if (shownFor_ && *shownFor_ == depth) {
        return;
    }
    shownFor_ = depth;
    depth_->setText(depthText(depth));
}

void VizuEntryDropField::refresh() {
    const bool present = model_.has_value();
    for (QWidget* part : std::initializer_list<QWidget*>{label_, depth_, apply_, hint_}) {
        part->setVisible(present);
    }
    if (!present) {
        error_->setVisible(false);
        return;
    }
    const QString label = q(model_->label);
    label_->setText(label);
    depth_->setAccessibleName(label);
    const auto unit = Units::label(UnitQuantity::depth);
    depth_->setPlaceholderText(q(Units::number(model_->minM, UnitQuantity::depth) + " " + unit +
                                 "\u2013" + Units::number(model_->maxM, UnitQuantity::depth) + " " +
                                 unit));
    const Typed typed = read(depth_->text());
    // The tolerance of 1e-9 m keeps a depth typed exactly at a limit inside the range when unit
    // conversion leaves a tiny rounding error.
    const bool valid = typed.metres && *typed.metres >= model_->minM - 1e-9 &&
                       *typed.metres <= model_->maxM + 1e-9;
    // Looser than valid: with a maximum of 40 m, a typed 45 m turns the hint red yet can be
    // applied, while 0 or unreadable text disables the button. Empty text stays applicable because
    // it clears the depth.
    apply_->setEnabled(typed.empty || (typed.metres && *typed.metres > 0));
    hint_->setText(q(model_->hint));
    dropColour(hint_, typed.empty || valid ? palette().color(QPalette::PlaceholderText)
                                           : VizuColours::red.in(palette()));
    // This error belongs to the stored plan and stage, so typing does not change it; setPlan does.
    error_->setVisible(model_->error.has_value());
    if (model_->error) {
        error_->setText(QStringLiteral("\u26A0 ") + q(*model_->error));
        dropColour(error_, VizuColours::red.in(palette()));
    }
}

void VizuEntryDropField::apply() {
    depth_->clearFocus();
    const Typed typed = read(depth_->text());
    const std::optional<double> depth = typed.empty ? std::nullopt : typed.metres;
    if (!edit_) {
        return;
    }
    // The transform carries copies of the id and the depth, not this widget, and works on the plan
    // it is given, so it does not depend on stage_, which setPlan may replace meanwhile.
    const std::string cylinderId = stage_.cylinderId;
    edit_([cylinderId, depth](const ostrakel::PlanInput& input) {
        return ostrakel::VizuEntryDropEdit::set(input, cylinderId, depth);
    });
}

} // namespace trevanor
