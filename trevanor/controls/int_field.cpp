// A whole-number field with a stepper that clamps what is typed into its range.
#include "trevanor/controls/int_field.hpp"

#include "trevanor/controls/field_parts.hpp"

#include "ostrakel/model/number_field_rules.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace trevanor {

// Holds one whole number and keeps the edit line and the two step buttons in line with it. Typed
// text passes through commitText and clicks through the button lambdas; an accepted value from
// either goes to write, which stores it, redraws through showValue and emits valueEdited. setValue
// takes the same path without the signal, so a caller can load a value without hearing it back as
// an edit.
IntField::IntField(Spec spec, int value, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)), value_(value), label_(new QLabel(this)),
      edit_(new QLineEdit(this)), minus_(FieldParts::stepButton(QStringLiteral("−"), this)),
      plus_(FieldParts::stepButton(QStringLiteral("+"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    FieldParts::setLabel(label_, spec_.label, 3, 18, 60);
    row->addWidget(label_);
    edit_->setFixedWidth(48);
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(edit_);
    row->addLayout(FieldParts::stepper(minus_, plus_));
    if (!spec_.unit.isEmpty()) {
        auto* unit = new QLabel(spec_.unit, this);
        FieldParts::dim(unit);
        row->addWidget(unit);
    }
    if (!spec_.help.isEmpty()) {
        help_ = FieldParts::helpButton(spec_.help, this);
        connect(help_, &QToolButton::clicked, this, [this] { emit helpRequested(spec_.help); });
        row->addWidget(help_);
    }
    row->addStretch(1);
    connect(edit_, &QLineEdit::editingFinished, this, &IntField::commitText);
    // The bound is compared before stepping, so nothing is subtracted at the lower limit, even if
    // that is the smallest int: with lower 0, 1 gives 0 and 0 stays 0.
    connect(minus_, &QToolButton::clicked, this,
            [this] { write(std::max(spec_.lower, value_ > spec_.lower ? value_ - 1 : value_)); });
    connect(plus_, &QToolButton::clicked, this,
            [this] { write(std::min(spec_.upper, value_ < spec_.upper ? value_ + 1 : value_)); });
    showValue();
}

void IntField::setStem(const QString& stem) {
    setObjectName(stem);
    edit_->setObjectName(stem + ".field");
    minus_->setObjectName(stem + ".minus");
    plus_->setObjectName(stem + ".plus");
    // The help button exists only when the spec carried a help text.
    if (help_) {
        help_->setObjectName(stem + ".help");
    }
}

void IntField::setValue(int value) {
    // Stored as given, with no clamping here, so the caller passes a value within the spec's
    // bounds.
    value_ = value;
    showValue();
}

void IntField::showValue() {
    edit_->setText(QLocale().toString(value_));
    minus_->setEnabled(value_ > spec_.lower);
    plus_->setEnabled(value_ < spec_.upper);
}

void IntField::write(int value) {
    value_ = value;
    showValue();
    emit valueEdited(value);
}

void IntField::commitText() {
    // Only typing sets this flag, since setText clears it. A second editingFinished, such as the
    // focus loss after Return, therefore emits nothing more.
    if (!edit_->isModified()) {
        return;
    }
    edit_->setModified(false);
    bool ok = false;
    // Read as a decimal so that a number beyond any integer type clamps instead of failing.
    const double typed = QLocale().toDouble(edit_->text().trimmed(), &ok);
    const auto whole = ok ? ostrakel::NumberFieldRules::wholeNumber(typed, spec_.lower, spec_.upper)
                          : std::nullopt;
    if (whole) {
        write(*whole);
    } else {
        // No usable number was typed, so the last value replaces the text and no signal goes out.
        showValue();
    }
}

} // namespace trevanor
