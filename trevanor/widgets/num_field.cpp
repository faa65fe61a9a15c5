// A decimal number field with a stepper, a unit and a message that explains what it refused.
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/text/units.hpp"

#include "trevanor/controls/field_parts.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"
#include "trevanor/widgets/field_note.hpp"

#include "ostrakel/util/numeric.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace Rules = ostrakel::NumberFieldRules;

NumField::NumField(Options options, double value, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), value_(value), label_(new QLabel(this)),
      edit_(new QLineEdit(this)), minus_(FieldParts::stepButton(QStringLiteral("−"), this)),
      plus_(FieldParts::stepButton(QStringLiteral("+"), this)), unit_(new QLabel(this)),
      note_(new FieldNote(this)), ring_(new FieldRing(edit_)) {
    // The ring marks the refusal the note tells of: once the note is let go, the field shows
    // its own number again and nothing stands refused to the eye.
    note_->setOnGone([ring = QPointer<QWidget>(ring_)] {
        if (ring) {
            ring->hide();
        }
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(label_);
    row->addWidget(edit_);
    row->addLayout(FieldParts::stepper(minus_, plus_));
    row->addWidget(unit_);
    if (!options_.help.isEmpty()) {
        help_ = fieldHelpButton(options_.help, this);
        connect(help_, &QToolButton::clicked, this, [this] { emit helpRequested(options_.help); });
        row->addWidget(help_);
    }
    row->addStretch(1);

    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit_->setFixedWidth(options_.width);
    connect(edit_, &QLineEdit::returnPressed, this, [this] { commitText(true); });
    connect(edit_, &QLineEdit::editingFinished, this, [this] { commitText(false); });
    // Typing again answers the message; the refusal itself stands until a number is taken.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        if (note_) {
            note_->say({});
        }
    });
    FieldParts::stepsFocus(minus_, edit_);
    FieldParts::stepsFocus(plus_, edit_);
    connect(minus_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(plus_, &QToolButton::clicked, this, [this] { step(1); });
    refresh();
}

NumField::~NumField() {
    // The note lives on the page, which outlives the field.
    delete note_.data();
}

void NumField::setStem(const QString& stem) {
    setObjectName(stem);
    edit_->setObjectName(stem + ".field");
    minus_->setObjectName(stem + ".minus");
    plus_->setObjectName(stem + ".plus");
    unit_->setObjectName(stem + ".unit");
    ring_->setObjectName(stem + ".ring");
    if (note_) {
        note_->setObjectName(stem + ".err");
    }
    if (help_) {
        help_->setObjectName(stem + ".help");
    }
}

ostrakel::UnitSystem NumField::system() const {
    return ostrakel::Units::system();
}

double NumField::shown() const {
    return Rules::toDisplay(value_, options_.format, system());
}

void NumField::setLabel(const QString& label) {
    if (label != options_.label) {
        options_.label = label;
        refresh();
    }
}

void NumField::refresh() {
    const auto units = system();
    const QString unit = QString::fromStdString(Rules::unitLabel(options_.format, units));
    // A label that names the unit ("Swimming speed, ft/min") wraps before it, never inside.
    FieldParts::setLabel(label_, unbroken(options_.label, unit), 3, 10, 60);
    unit_->setText(glued(unit));
    unit_->setVisible(!unit.isEmpty());
    unit_->setMinimumWidth(unit.isEmpty() ? 0 : 24);
    FieldParts::dim(unit_);
    edit_->setAccessibleName(options_.label);
    edit_->setAccessibleDescription(
        rejected_.isEmpty()
            ? QString::fromStdString(Rules::rangeText(options_.format, units, VizuUxText::table()))
            : rejected_);
    showValue();
}

void NumField::showValue() {
    const auto units = system();
    const double number = shown();
    const int decimals = Rules::decimals(options_.format, units);
    // A temperature reads as on every other output: a half goes to the colder degree.
    const bool degrees = decimals == 0 &&
                         options_.format.quantity == ostrakel::UnitQuantity::temperature &&
                         std::isfinite(number);
    QString text =
        unknown_ ? QString()
                 : QLocale().toString(degrees ? ostrakel::Units::wholeDegrees(number) : number, 'f',
                                      decimals);
    if (const QString point = QLocale().decimalPoint();
        options_.dropZeros && text.contains(point)) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(point)) {
            text.chop(point.size());
        }
    }
    edit_->setText(text);
    const QString value = QString::fromStdString(Rules::valueText(number, options_.format, units));
    minus_->setAccessibleDescription(value);
    plus_->setAccessibleDescription(value);
    const Rules::Range range = Rules::displayRange(options_.format, units);
    minus_->setEnabled(number > range.lower);
    plus_->setEnabled(number < range.upper);
}

void NumField::setUnknown(const QString& hint) {
    unknown_ = true;
    edit_->setPlaceholderText(hint);
    setRejected({});
    showValue();
}

void NumField::setImperialDigits(std::optional<int> digits) {
    if (options_.format.imperialDigits == digits) {
        return;
    }
    options_.format.imperialDigits = digits;
    refresh();
}

void NumField::setDigits(int digits) {
    if (options_.format.digits == digits) {
        return;
    }
    options_.format.digits = digits;
    refresh();
}

void NumField::setValue(double value) {
    const bool changed =
        unknown_ || !(value == value_ || (std::isnan(value) && std::isnan(value_)));
    unknown_ = false;
    value_ = value;
    if (changed) {
        setRejected({});
    }
    showValue();
}

QString NumField::rejected() const {
    return rejected_;
}

QLabel* NumField::note() const {
    return note_.data();
}

QString NumField::glued(const QString& unit) {
    // A word joiner after the slash keeps "L/min" on one line.
    QString out = unit;
    out.replace(QStringLiteral("/"), QStringLiteral("/\u2060"));
    out.replace(QLatin1Char(' '), QChar(0x00A0));
    return out;
}

QString NumField::unbroken(const QString& message, const QString& unit) {
    // A no-break space keeps the number (or the label's comma) with the unit.
    static const QString joiner = QStringLiteral("\u2060");
    QString out = message;
    if (!unit.isEmpty()) {
        out.replace(QStringLiteral(" ") + unit, QString(QChar(0x00A0)) + glued(unit));
    }
    // A range keeps its two ends together: "5–60".
    for (qsizetype i = out.size() - 2; i > 0; --i) {
        if (out[i] == QChar(0x2013) && out[i - 1].isDigit() && out[i + 1].isDigit()) {
            out.insert(i + 1, joiner);
            out.insert(i, joiner);
        }
    }
    return out;
}

void NumField::setLabelWidth(int width) {
    label_->setMinimumWidth(width);
}

int NumField::labelWidth() const {
    return label_->text().isEmpty() ? 0
                                    : std::max(label_->minimumWidth(), label_->sizeHint().width());
}

void NumField::align(std::initializer_list<NumField*> fields) {
    int widest = 0;
    for (const NumField* field : fields) {
        widest = std::max(widest, field->labelWidth());
    }
    for (NumField* field : fields) {
        if (!field->label_->text().isEmpty()) {
            field->setLabelWidth(widest);
        }
    }
}

void NumField::setRejected(const QString& message) {
    const auto units = system();
    rejected_ = unbroken(message, QString::fromStdString(Rules::unitLabel(options_.format, units)));
    edit_->setAccessibleDescription(
        rejected_.isEmpty()
            ? QString::fromStdString(Rules::rangeText(options_.format, units, VizuUxText::table()))
            : rejected_);
    if (note_) {
        // A refusal said again is news again, even in the same words.
        note_->say({});
        note_->say(rejected_);
    }
    // After the note: taking the old note away takes the ring with it.
    ring_->setVisible(!rejected_.isEmpty());
}

void NumField::write(double stored) {
    const bool changed = unknown_ || stored != value_;
    unknown_ = false;
    value_ = stored;
    if (changed) {
        setRejected({});
    }
    emit valueEdited(stored);
}

void NumField::commitText(bool returnPressed) {
    // The text shown is a rounded copy of the number: only what the diver typed is committed.
    if (edit_->isModified()) {
        edit_->setModified(false);
        // Either decimal sign is read, whatever the language: a full stop typed in a
        // comma language is no less meant. Grouping is never read.
        const QString asTyped = edit_->text().trimmed();
        QString text = asTyped;
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        const auto parsed = ostrakel::parseDouble(text.toStdString());
        const bool ok = parsed && std::isfinite(*parsed);
        const double typed = ok ? *parsed : 0;
        if (ok) {
            const Rules::Commit commit = Rules::commit(typed, value_, options_.format, system(),
                                                       VizuUxText::table(), asTyped.toStdString());
            switch (commit.outcome) {
            case Rules::Outcome::ignored:
                break;
            case Rules::Outcome::accepted:
                setRejected({});
                write(commit.stored);
                break;
            case Rules::Outcome::refused:
                setRejected(QString::fromStdString(commit.message));
                break;
            }
        }
    }
    if (returnPressed && !unknown_) {
        const double clamped = Rules::clampToRange(value_, options_.format);
        if (clamped != value_) {
            write(clamped);
        }
    }
    showValue();
}

void NumField::step(int direction) {
    // The field keeps the focus through the click, so what was typed is taken before the step
    // as leaving the field would take it.
    if (edit_->isModified()) {
        commitText(false);
    }
    const auto units = system();
    const Rules::Range range = Rules::displayRange(options_.format, units);
    const double next = std::min(
        std::max(shown() + direction * Rules::displayStep(options_.format, units), range.lower),
        range.upper);
    write(Rules::toStored(next, options_.format, units));
    showValue();
}

} // namespace trevanor
