// Fields for an optional number within a closed range.
#include "trevanor/guided/opt_number_field.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/widgets/field_note.hpp"

#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

namespace {

// The empty style sheet on the false branch hands the field back to the look it inherits, so a
// call with red off fully undoes an earlier red one.
void outline(QLineEdit* edit, bool red) {
    edit->setStyleSheet(red ? QStringLiteral("QLineEdit { border: 1px solid #d0211b; "
                                             "border-radius: 6px; padding: 2px 4px; }")
                            : QString());
}

/// Hands on the typed text when Return is pressed or the focus leaves.
template <class Commit> void commitOnFinish(QLineEdit* edit, QObject* owner, Commit commit) {
    // Passing owner as the context object ends the connection when the owner is destroyed, so the
    // commit never runs on a dead field.
    QObject::connect(edit, &QLineEdit::editingFinished, owner, commit);
}

} // namespace

OptNumberField::OptNumberField(const QString& title, double low, double high, const QString& id,
                               QWidget* parent)
    : QWidget(parent), low_(low), high_(high) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    title_ = new QLabel(title, this);
    title_->setWordWrap(true);
    GuidedUi::small(title_);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(id);
    edit_->setPlaceholderText(title);
    edit_->setMaximumWidth(200);
    column->addWidget(title_);
    column->addWidget(edit_);
    // textEdited fires for the user's typing but not for setText, so showState can write into the
    // field without its own text being taken for typed text.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        text_ = text;
        showState();
    });
    commitOnFinish(edit_, this, [this] { commit(); });
    // Nothing has been set or typed yet, so this first pass leaves the field empty and unmarked;
    // an empty text is not bad.
    showState();
}

void OptNumberField::setTitle(const QString& title) {
    title_->setText(title);
    edit_->setPlaceholderText(title);
}

// Only the judgement changes here: typed text stays and is not handed on again, even if the new
// range now accepts it. It is next handed on when editing finishes.
void OptNumberField::setRange(double low, double high) {
    if (low == low_ && high == high_) {
        return;
    }
    low_ = low;
    high_ = high;
    showState();
}

std::optional<double> OptNumberField::accepted(const QString& text) const {
    const auto n = GuidedUi::number(text, true);
    if (n && *n >= low_ && *n <= high_) {
        return n;
    }
    return std::nullopt;
}

// Judges what the field shows, not only what was typed. A stored 50 therefore turns red as soon as
// setRange narrows the range to 0 to 40, without a key being pressed.
bool OptNumberField::bad() const {
    const QString shown = edit_->text();
    return !shown.trimmed().isEmpty() && !accepted(shown);
}

void OptNumberField::setValue(std::optional<double> value) {
    // The first call only sets the starting value and never discards typed text.
    const bool first = !shown_;
    shown_ = true;
    const bool changed = value != value_;
    value_ = value;
    if (!first && changed && text_) {
        const auto n = GuidedUi::number(*text_, true);
        const bool same = n && value && *n == *value;
        // Typed text survives if it already means the new value, or if it is no number and the
        // value is empty. With 12 coming in, text that reads as 12 stays exactly as written, while
        // text that reads as 15 is dropped and the field shows 12. A value equal to the previous
        // one never gets here, so bad text stays visible for correction.
        const bool keep = same || (!n && !value);
        if (!keep) {
            text_.reset();
        }
    }
    showState();
}

// Emits only for typed text within the range. The text is kept afterwards, so the field goes on
// showing what was typed; setValue decides later whether it gives way.
void OptNumberField::commit() {
    if (!text_) {
        return;
    }
    if (const auto n = accepted(*text_)) {
        emit valueEntered(*n);
    }
}

void OptNumberField::showState() {
    QString shown;
    if (text_) {
        shown = *text_;
    } else if (value_) {
        shown = q(ostrakel::I18n::number(*value_));
    }
    // setText moves the cursor to the end, so it is called only on a real difference, and the
    // cursor is then put back, limited to the new length. While the user types, text_ equals the
    // field's text and nothing is rewritten.
    if (edit_->text() != shown) {
        const int cursor = edit_->cursorPosition();
        edit_->setText(shown);
        edit_->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
    }
    const bool red = bad();
    GuidedUi::tone(title_, red ? GuidedUi::Tone::red : GuidedUi::Tone::secondary);
    outline(edit_, red);
}

OptChipNumberField::OptChipNumberField(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    title_ = new QLabel(options_.title, this);
    title_->setObjectName(options_.id + ".title");
    title_->setWordWrap(true);
    GuidedUi::small(title_);
    row->addWidget(title_);
    for (std::size_t i = 0; i < options_.chips.size(); ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(options_.id + ".chip" + QString::number(i));
        button->setCheckable(true);
        // The button itself takes no focus on a click, so tapping it does not pull the focus from
        // the field and commit the typed text ahead of the chip's number.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // Typed text is dropped before the signal, so a later loss of focus finds nothing to
            // commit over the chip's number. A checkable button also toggles itself on a click;
            // showState resets the checks from value_, and the tapped chip lights once setValue
            // brings its number back.
            edited_ = false;
            text_.clear();
            showState();
            emit valueSet(options_.chips[i]);
        });
        chips_.push_back(button);
        row->addWidget(button);
    }
    edit_ = new QLineEdit(this);
    edit_->setObjectName(options_.id);
    edit_->setMaximumWidth(64);
    edit_->setAlignment(Qt::AlignRight);
    row->addWidget(edit_);
    row->addStretch(1);
    note_ = new FieldNote(this);
    note_->setObjectName(options_.id + ".err");
    ring_ = new FieldRing(edit_);
    column->addLayout(row);
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        edited_ = true;
        text_ = text;
        // Each new text is judged anew: a message the diver let go comes back for it.
        if (note_) {
            note_->say({});
        }
        showState();
    });
    commitOnFinish(edit_, this, [this] { commit(); });
    showState();
}

OptChipNumberField::~OptChipNumberField() {
    // The note lives on the page, which outlives the field.
    delete note_.data();
}

void OptChipNumberField::setTitle(const QString& title) {
    title_->setText(title);
}

// The two functions must be inverses of each other: the range and the emitted numbers are in
// storage units, while the field shows converted ones. An empty function means the number is shown
// as stored. Depth fields ignore both, since typed and shown test for depth first.
void OptChipNumberField::setConversion(std::function<double(double)> toShown,
                                       std::function<double(double)> fromShown) {
    toShown_ = std::move(toShown);
    fromShown_ = std::move(fromShown);
    showState();
}

void OptChipNumberField::setChipLabels(std::function<double(double)> label) {
    chipLabel_ = std::move(label);
    showState();
}

// Leaves typed text alone: while edited_ is set the field goes on showing text_, and only a chip
// tap clears that flag.
void OptChipNumberField::setValue(std::optional<double> value) {
    value_ = value;
    showState();
}

void OptChipNumberField::setChips(std::vector<double> chips) {
    // The buttons are made once, in the constructor, and showState pairs them with the presets by
    // index, so a list of another length is ignored.
    if (chips.size() != chips_.size() || chips == options_.chips) {
        return;
    }
    options_.chips = std::move(chips);
    showState();
}

void OptChipNumberField::setRange(double low, double high) {
    options_.low = low;
    options_.high = high;
    showState();
}

std::optional<double> OptChipNumberField::typed() const {
    const auto n = GuidedUi::number(text_, false);
    if (!n) {
        return std::nullopt;
    }
    if (options_.depth) {
        return ostrakel::Units::metricFromDisplay(*n, ostrakel::UnitQuantity::depth);
    }
    return fromShown_ ? fromShown_(*n) : *n;
}

double OptChipNumberField::shown(double stored) const {
    if (options_.depth) {
        return ostrakel::Units::display(stored, ostrakel::UnitQuantity::depth);
    }
    return toShown_ ? toShown_(stored) : stored;
}

// Unlike the captioned field, this one judges typed text only. An emptied field is not bad, and a
// stored value outside the range raises no message.
bool OptChipNumberField::bad() const {
    if (!edited_ || text_.isEmpty()) {
        return false;
    }
    const auto n = typed();
    return !n || *n < options_.low || *n > options_.high;
}

bool OptChipNumberField::lit(double chip) const {
    if (edited_ && !text_.isEmpty()) {
        if (bad()) {
            return false;
        }
        // Lit, the chip stands for the number beside it: it reads the figure the field shows.
        const auto n = typed();
        const auto figure = GuidedUi::number(chipFigure(chip), true);
        const auto read = GuidedUi::number(text_, true);
        // Closeness alone is not enough. With feet shown, a typed 98 is about 29.87 m, 0.13 from a
        // 30 m chip and so within 0.3, but the chip lights only if its own figure also reads 98.
        // Other numbers get just enough room for rounding in the conversion.
        return n && std::abs(*n - chip) < (options_.depth ? 0.3 : 1e-9) && figure && read &&
               *figure == *read;
    }
    // A chip labelled at another fill than the field's would show a second figure beside it.
    return value_ && *value_ == chip && (!chipLabel_ || chipText(chip) == format(chip));
}

QString OptChipNumberField::chipFigure(double chip) const {
    // A depth chip carries its unit after the figure.
    return options_.depth ? chipText(chip).section(u' ', 0, 0) : chipText(chip);
}

QString OptChipNumberField::format(double stored) const {
    return q(ostrakel::I18n::number(GuidedUi::round1(shown(stored))));
}

QString OptChipNumberField::chipText(double chip) const {
    if (options_.depth) {
        return q(ostrakel::NodeValue::depth(chip));
    }
    return chipLabel_ ? q(ostrakel::I18n::number(GuidedUi::round1(chipLabel_(chip))))
                      : format(chip);
}

void OptChipNumberField::commit() {
    // Editing also finishes when the focus merely passes through. Without this test the rounded
    // figure on show could replace the more exact stored number.
    if (!edited_ || text_.isEmpty()) {
        return;
    }
    if (const auto n = typed(); n && *n >= options_.low && *n <= options_.high) {
        emit valueSet(*n);
    }
}

void OptChipNumberField::showState() {
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const double chip = options_.chips[i];
        chips_[i]->setText(chipText(chip));
        const bool on = lit(chip);
        chips_[i]->setChecked(on);
        chips_[i]->setStyleSheet(on ? QStringLiteral("QPushButton { color: #0a64d6; "
                                                     "font-weight: 600; }")
                                    : QString());
    }
    QString text;
    if (edited_) {
        text = text_;
    } else if (value_) {
        // The field stays empty when a chip already says the value. With chips 10 and 15, a stored
        // 15 lights its chip and leaves the field blank, while 12 appears in the field. A chip
        // whose label differs from the value's own figure does not count.
        bool saidByChip = false;
        for (double chip : options_.chips) {
            saidByChip =
                saidByChip || (chip == *value_ && (!chipLabel_ || chipText(chip) == format(chip)));
        }
        if (!saidByChip) {
            text = format(*value_);
        }
    }
    if (edit_->text() != text) {
        edit_->setText(text);
    }
    const bool red = bad();
    ring_->setVisible(red);
    QString message;
    if (red) {
        const double low = shown(options_.low);
        const double high = shown(options_.high);
        // The limits are rounded inwards to whole numbers, so both figures in the message are
        // themselves accepted. A range of 3 to 40 m shown in feet is 9.84 to 131.23 and reads 10
        // to 131. The 1e-9 keeps a tiny conversion error from moving a whole limit by one.
        message =
            q(ostrakel::PT::range(ostrakel::I18n::number(std::ceil(low - 1e-9)),
                                  ostrakel::I18n::number(std::floor(high + 1e-9)), options_.deep));
    }
    edit_->setAccessibleDescription(message);
    if (note_) {
        note_->say(message);
    }
}

} // namespace trevanor
