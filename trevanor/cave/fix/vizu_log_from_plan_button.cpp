// The result step's button that logs the cave plan as dived.
#include "trevanor/cave/fix/vizu_log_from_plan_button.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"

#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

constexpr ostrakel::TextId logFromPlanText{12201};

} // namespace

VizuLogFromPlanButton::VizuLogFromPlanButton(VizuWizardContext ctx, bool enabled, QWidget* parent)
    : QWidget(parent), ctx_(std::move(ctx)), enabled_(enabled), button_(new QPushButton(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    button_->setObjectName("vizu.result.logFromPlan");
    VizuTallBordered::apply(button_);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(button_);
    // The action is read when pressed, so a context handed in later is the one called.
    connect(button_, &QPushButton::clicked, this, [this] {
        if (ctx_.logFromPlan) {
            ctx_.logFromPlan();
        }
    });
    if (ctx_.defaults) {
        on_ = ostrakel::VizuFix181::isOn(*ctx_.defaults);
    }
    apply();
}

void VizuLogFromPlanButton::setState(VizuWizardContext ctx, bool enabled) {
    ctx_ = std::move(ctx);
    if (ctx_.defaults) {
        on_ = ostrakel::VizuFix181::isOn(*ctx_.defaults);
    }
    enabled_ = enabled;
    apply();
}

void VizuLogFromPlanButton::setFixOn(bool on) {
    on_ = on;
    apply();
}

void VizuLogFromPlanButton::apply() {
    button_->setText(QString::fromStdString(ostrakel::I18n::text(logFromPlanText)));
    button_->setEnabled(enabled_);
    setVisible(on_ && bool(ctx_.logFromPlan));
}

} // namespace trevanor
