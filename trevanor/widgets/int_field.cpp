// A whole-number field with a stepper that clamps what is typed into its range.
#include "trevanor/widgets/int_field.hpp"

#include "trevanor/controls/field_parts.hpp"
#include "trevanor/help/help_info.hpp"

#include "ostrakel/model/number_field_rules.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace trevanor {

IntField::IntField(Options options, int value, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), value_(value), label_(new QLabel(this)),
      edit_(new QLineEdit(this)), minus_(FieldParts::stepButton(QStringLiteral("−"), this)),
      plus_(FieldParts::stepButton(QStringLiteral("+"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    FieldParts::setLabel(label_, options_.label, 3, 18, 60);
    row->addWidget(label_);
    edit_->setFixedWidth(48);
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(edit_);
    row->addLayout(FieldParts::stepper(minus_, plus_));
    if (!options_.unit.isEmpty()) {
        auto* unit = new QLabel(options_.unit, this);
        FieldParts::dim(unit);
        row->addWidget(unit);
    }
    if (!options_.help.isEmpty()) {
        help_ = fieldHelpButton(options_.help, this);
        connect(help_, &QToolButton::clicked, this, [this] { emit helpRequested(options_.help); });
        row->addWidget(help_);
    }
    row->addStretch(1);
    connect(edit_, &QLineEdit::editingFinished, this, &IntField::commitText);
    connect(minus_, &QToolButton::clicked, this, [this] {
        write(std::max(options_.lower, value_ > options_.lower ? value_ - 1 : value_));
    });
    connect(plus_, &QToolButton::clicked, this, [this] {
        write(std::min(options_.upper, value_ < options_.upper ? value_ + 1 : value_));
    });
    showValue();
}

void IntField::setStem(const QString& stem) {
    setObjectName(stem);
    edit_->setObjectName(stem + ".field");
    minus_->setObjectName(stem + ".minus");
    plus_->setObjectName(stem + ".plus");
    if (help_) {
        help_->setObjectName(stem + ".help");
    }
}

void IntField::setValue(int value) {
    value_ = value;
    showValue();
}

void IntField::showValue() {
    edit_->setText(QLocale().toString(value_));
    minus_->setEnabled(value_ > options_.lower);
    plus_->setEnabled(value_ < options_.upper);
}

void IntField::write(int value) {
    value_ = value;
    showValue();
    emit valueEdited(value);
}

void IntField::commitText() {
    if (!edit_->isModified()) {
        return;
    }
    edit_->setModified(false);
    bool ok = false;
    // Read as a decimal so that a number beyond any integer type clamps instead of failing.
    const double typed = QLocale().toDouble(edit_->text().trimmed(), &ok);
    const auto whole =
        ok ? ostrakel::NumberFieldRules::wholeNumber(typed, options_.lower, options_.upper)
           : std::nullopt;
    if (whole) {
        write(*whole);
    } else {
        showValue();
    }
}

} // namespace trevanor
