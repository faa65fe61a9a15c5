// A whole-number field with a stepper that refuses, with a word, a number beyond its range.
#include "trevanor/widgets/int_field.hpp"

#include "trevanor/controls/field_parts.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"
#include "trevanor/widgets/field_note.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/units.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace trevanor {

IntField::IntField(Options options, int value, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), value_(value), label_(new QLabel(this)),
      edit_(new QLineEdit(this)), minus_(FieldParts::stepButton(QStringLiteral("−"), this)),
      plus_(FieldParts::stepButton(QStringLiteral("+"), this)), note_(new FieldNote(this)),
      ring_(new FieldRing(edit_)) {
    // The ring marks the refusal the note tells of: once the note is let go, the field shows
    // its own number again and nothing stands refused to the eye.
    note_->setOnGone([ring = QPointer<QWidget>(ring_)] {
        if (ring) {
            ring->hide();
        }
    });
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
    // Typing again answers the message; the refusal itself stands until a number is taken.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        if (note_) {
            note_->say({});
        }
    });
    // The field keeps the focus through a step's click, so what was typed is taken first, as
    // leaving the field would take it.
    FieldParts::stepsFocus(minus_, edit_);
    FieldParts::stepsFocus(plus_, edit_);
    connect(minus_, &QToolButton::clicked, this, [this] {
        commitText();
        write(std::max(options_.lower, value_ > options_.lower ? value_ - 1 : value_));
    });
    connect(plus_, &QToolButton::clicked, this, [this] {
        commitText();
        write(std::min(options_.upper, value_ < options_.upper ? value_ + 1 : value_));
    });
    showValue();
}

IntField::~IntField() {
    // The note lives on the page, which outlives the field.
    delete note_.data();
}

void IntField::setStem(const QString& stem) {
    setObjectName(stem);
    edit_->setObjectName(stem + ".field");
    minus_->setObjectName(stem + ".minus");
    plus_->setObjectName(stem + ".plus");
    ring_->setObjectName(stem + ".ring");
    if (note_) {
        note_->setObjectName(stem + ".err");
    }
    if (help_) {
        help_->setObjectName(stem + ".help");
    }
}

void IntField::setValue(int value) {
    if (value != value_) {
        setRejected({});
    }
    value_ = value;
    showValue();
}

void IntField::showValue() {
    edit_->setText(QLocale().toString(value_));
    minus_->setEnabled(value_ > options_.lower);
    plus_->setEnabled(value_ < options_.upper);
}

void IntField::setRejected(const QString& message) {
    rejected_ = NumField::unbroken(message, options_.unit);
    edit_->setAccessibleDescription(rejected_);
    if (note_) {
        // A refusal said again is news again, even in the same words.
        note_->say({});
        note_->say(rejected_);
    }
    // After the note: taking the old note away takes the ring with it.
    ring_->setVisible(!rejected_.isEmpty());
}

void IntField::tell(const QString& message) {
    if (note_) {
        note_->say({});
        note_->say(NumField::unbroken(message, options_.unit));
    }
}

QString IntField::noteText() const {
    return note_ && note_->showing() ? note_->text() : QString();
}

void IntField::write(int value) {
    if (value != value_) {
        setRejected({});
    }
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
    const QString asTyped = edit_->text().trimmed();
    const double typed = QLocale().toDouble(asTyped, &ok);
    if (!ok || !std::isfinite(typed)) {
        showValue();
        return;
    }
    namespace Rules = ostrakel::NumberFieldRules;
    // A fraction is taken as the whole number it rounds to; beyond the range nothing is
    // taken, and the diver is told so with the number kept.
    const double whole = std::round(typed);
    const Rules::Format format{.step = 1,
                               .lower = static_cast<double>(options_.lower),
                               .upper = static_cast<double>(options_.upper),
                               .unit = options_.unit.toStdString(),
                               .digits = 0};
    const Rules::Commit commit = Rules::commit(whole, value_, format, ostrakel::Units::system(),
                                               VizuUxText::table(), asTyped.toStdString());
    switch (commit.outcome) {
    case Rules::Outcome::ignored:
        showValue();
        break;
    case Rules::Outcome::accepted:
        setRejected({});
        write(Rules::wholeNumber(whole, options_.lower, options_.upper).value_or(value_));
        break;
    case Rules::Outcome::refused:
        setRejected(QString::fromStdString(commit.message));
        showValue();
        break;
    }
}

} // namespace trevanor
