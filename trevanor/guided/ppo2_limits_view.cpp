// The bottom and deco ppO₂ limits of one guided mode.
#include "trevanor/guided/ppo2_limits_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_stepper.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

// Shows one mode's bottom and deco limits as a sentence above two steppers. A step goes straight
// to the guided model, and refresh() fills the widgets from the model's tree whenever a change of
// its file field is announced, so the view keeps no copy of the limits.
PpO2LimitsView::PpO2LimitsView(StoreGuided& guided, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), guided_(guided), mode_(mode) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    summary_ = new QLabel(this);
    summary_->setObjectName("plan.ppo2Limits");
    summary_->setWordWrap(true);
    GuidedUi::small(summary_, true, true);
    bottom_ = new GuidedStepper("plan.ppo2Bottom", 1.0, 1.6, this);
    deco_ = new GuidedStepper("plan.ppo2Deco", 1.2, 1.7, this);
    column->addWidget(summary_);
    column->addWidget(bottom_);
    column->addWidget(deco_);
    // Each stepper passes a value for its own limit and nullopt for the other: a bottom step to
    // 1.4 sends (mode_, 1.4, nullopt).
    connect(bottom_, &GuidedStepper::stepped, this, [this](double value) {
        guided_.duzedurid().setPpO2Limits(mode_, value, std::nullopt);
    });
    connect(deco_, &GuidedStepper::stepped, this, [this](double value) {
        guided_.duzedurid().setPpO2Limits(mode_, std::nullopt, value);
    });
    // The signal carries the field as a plain int, hence the cast; changes of other fields redraw
    // nothing here.
    connect(&guided_, &StoreGuided::changed, this, [this](int field) {
        if (field == static_cast<int>(ostrakel::DuzeduridField::file)) {
            refresh();
        }
    });
    // The signal reports later changes only, so the first fill happens here, after the label and
    // both steppers exist, because refresh() dereferences all three.
    refresh();
}

void PpO2LimitsView::refresh() {
    auto& model = guided_.duzedurid();
    // One mapper call supplies both limits, so the sentence and the steppers show the same pair.
    const auto [bottom, deco] =
        ostrakel::DuzeduridMapper::ppO2Limits(model.tree(mode_), model.context());
    const ostrakel::Digits one{1};
    summary_->setText(q(ostrakel::I18n::text(ostrakel::GasRuleText::ppO2Limits,
                                             ostrakel::I18n::decimal(bottom, one),
                                             ostrakel::I18n::decimal(deco, one))));
    bottom_->setTitle(GuidedUi::pt("ppO₂ дно", "Bottom ppO₂"));
    bottom_->setValue(bottom);
    deco_->setTitle(GuidedUi::pt("ppO₂ деко", "Deco ppO₂"));
    deco_->setValue(deco);
}

} // namespace trevanor
