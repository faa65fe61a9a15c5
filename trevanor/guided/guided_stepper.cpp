// A titled value with a minus and a plus button.
#include "trevanor/guided/guided_stepper.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace trevanor {

// Shows a title, a value to one decimal and two buttons that propose the next tenth down or up. A
// press does not change value_: it emits stepped() with below() or above(), and the display moves
// once the owner answers with setValue(). The bounds limit the steps and the buttons, but
// setValue() takes its value unclamped.
GuidedStepper::GuidedStepper(const QString& id, double low, double high, QWidget* parent)
    : QWidget(parent), low_(low), high_(high) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    title_ = new QLabel(this);
    GuidedUi::small(title_);
    minus_ = new QPushButton(QStringLiteral("\u2212"), this);
    minus_->setObjectName(id + "-");
    value_label_ = new QLabel(this);
    value_label_->setObjectName(id);
    GuidedUi::small(value_label_, true);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setBold(true);
    value_label_->setFont(digits);
    value_label_->setAlignment(Qt::AlignCenter);
    plus_ = new QPushButton(QStringLiteral("+"), this);
    plus_->setObjectName(id + "+");
    for (auto* button : {minus_, plus_}) {
        button->setFixedWidth(32);
        // Tab reaches the buttons, but a click leaves the focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
    }
    row->addWidget(title_);
    row->addStretch(1);
    row->addSpacing(4);
    row->addWidget(minus_);
    row->addWidget(value_label_);
    row->addWidget(plus_);
    connect(minus_, &QPushButton::clicked, this, [this] { emit stepped(below()); });
    connect(plus_, &QPushButton::clicked, this, [this] { emit stepped(above()); });
    show();
}

void GuidedStepper::setTitle(const QString& title) {
    title_->setText(title);
}

void GuidedStepper::setValue(double value) {
    value_ = value;
    show();
}

// Rounding stops binary noise from building up over steps: 0.3 - 0.1 gives 0.19999999999999998,
// which becomes 0.2. The bound is applied last, so it wins over the rounding.
double GuidedStepper::below() const {
    return std::max(low_, GuidedUi::round1(value_ - 0.1));
}

double GuidedStepper::above() const {
    return std::min(high_, GuidedUi::round1(value_ + 0.1));
}

void GuidedStepper::show() {
    value_label_->setText(q(ostrakel::I18n::decimal(value_, ostrakel::Digits{1})));
    // A value within 1e-9 of a bound counts as being on it, so the button goes off instead of
    // offering the same value again.
    minus_->setEnabled(value_ > low_ + 1e-9);
    plus_->setEnabled(value_ < high_ - 1e-9);
}

} // namespace trevanor
