// The cave screens' number field: a title, an entry box between "−" and "+", unit conversion
// for display, and a note line with the allowed range or the last refusal.
#include "trevanor/cave/ux/vizu_number_field.hpp"

#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"
#include "trevanor/widgets/field_note.hpp"

#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using VizuUx::q;

/// Within this of a bound a step button is disabled.
constexpr double boundSlack = 1e-9;
/// Typed numbers this close to a bound count as inside and are pulled onto it.
constexpr double typedSlack = 1e-6;

// Takes spaces, tabs and Unicode space separators such as the no-break space off both ends, and
// leaves blanks inside the text alone. For text that is all blanks the first loop runs to the end,
// the second does not start, and the result is empty.
QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) {
        return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space;
    };
    while (start < end && blank(text[start])) {
        ++start;
    }
    while (end > start && blank(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

// A field without an id leaves its parts unnamed, so that several such fields do not all have a
// part called ".minus".
QString name(const QString& id, const char* suffix) {
    return id.isEmpty() ? QString() : id + QLatin1String(suffix);
}

/// The line under the box: one line high whatever it says, so a refusal that would wrap moves
/// nothing below the field. Too long for its width, it is cut short and its tooltip holds it
/// whole; its text stays whole for readers and tests.
class NoteLine : public QLabel {
public:
    explicit NoteLine(QWidget* parent) : QLabel(parent) {
        // A refusal quotes what was typed. As plain text, a typed "<b>" is shown as it is and not
        // taken for markup.
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        // The field's column gives the width; the text never asks for more.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    // The least width is zero, so a long refusal cannot widen the column, while the height stays
    // that of a label.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

    /// The tooltip holds the text when the line cannot show it whole.
    void sync() {
        // The answer depends on both the text and the width, so sync() must run after either
        // changes: resizeEvent() covers the width, and VizuNumberField::showState() calls it after
        // setting the text.
        const QString tip =
            fontMetrics().horizontalAdvance(text()) > contentsRect().width() ? text() : QString();
        if (toolTip() != tip) {
            setToolTip(tip);
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        sync();
    }
    // Takes the place of the label's own painting, which would cut the text off without an
    // ellipsis. Only the drawn string is shortened; text() still returns all of it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        const QRect room = contentsRect();
        painter.drawText(room, static_cast<int>(alignment()) | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

} // namespace

// Measures a real step button, because its width depends on the style in use. The probe has no
// parent, is never shown and is deleted here. The result is where the entry box starts in a number
// field's row, which lets another field line its box up with it.
int VizuNumberField::boxIndent() {
    QToolButton* probe = FieldParts::stepButton(QStringLiteral("−"), nullptr);
    probe->setMinimumSize(stepSide, stepSide);
    // As a row lays it out: its own width, bounded by its least and greatest.
    const int width =
        std::max(probe->minimumWidth(), std::min(probe->maximumWidth(), probe->sizeHint().width()));
    delete probe;
    return width + rowGap;
}

// options_.value is the last accepted value, in the unit the owner stores, and the box shows it
// converted. Both step buttons and commit() propose a new value to onSet. An accepted one goes
// through taken(), and a refused one leaves the value alone and puts a message in error_.
// showState() then draws the note, ring and buttons from these.
VizuNumberField::VizuNumberField(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), title_(VizuUx::label({}, this)),
      minus_(FieldParts::stepButton(QStringLiteral("−"), this)), edit_(new QLineEdit(this)),
      plus_(FieldParts::stepButton(QStringLiteral("+"), this)), note_(new NoteLine(this)),
      ring_(new FieldRing(edit_)) {
    setObjectName(options_.id);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(columnGap);
    column->addWidget(title_);
    auto* row = new QHBoxLayout;
    row->setSpacing(rowGap);
    row->addWidget(minus_);
    row->addWidget(edit_);
    row->addWidget(plus_);
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(note_);
    TextStyles::caption(note_);

    for (auto* button : {minus_, plus_}) {
        button->setMinimumSize(stepSide, stepSide);
    }
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit_->setMinimumWidth(64);
    edit_->setMaximumWidth(110);
    edit_->setPlaceholderText(options_.label);

    minus_->setObjectName(name(options_.id, ".minus"));
    edit_->setObjectName(name(options_.id, ".field"));
    plus_->setObjectName(name(options_.id, ".plus"));
    note_->setObjectName(name(options_.id, ".note"));
    ring_->setObjectName(name(options_.id, ".ring"));

    connect(minus_, &QToolButton::clicked, this, &VizuNumberField::stepDown);
    connect(plus_, &QToolButton::clicked, this, &VizuNumberField::stepUp);
    // Return and leaving the box both end the editing.
    connect(edit_, &QLineEdit::editingFinished, this, &VizuNumberField::commit);
    // Connected before the first text is set below, so the description, which adds the unit to the
    // figure, is right from the start.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        const QString unit = unitLabel();
        edit_->setAccessibleDescription(unit.isEmpty() ? edit_->text()
                                                       : edit_->text() + u' ' + unit);
    });

    edit_->setText(formatted(options_.value));
    showState();
}

// Gives the text for a stored value: converted if there is a quantity, then rounded. With no
// quantity and one digit, 12.34 gives "12.3", or "12,3" where a comma is used. Zero digits or
// imperial units give a whole number. No thousands are grouped, because commit() compares typed
// text with this and parses it again.
QString VizuNumberField::format(double value, int digits,
                                const std::optional<ostrakel::UnitQuantity>& quantity) {
    std::string text;
    double shown = value;
    bool whole = digits == 0;
    if (quantity) {
        shown = ostrakel::Units::display(value, *quantity);
        whole = whole || ostrakel::Units::isImperial();
    }
    // Tested after the conversion, so a value that is not finite in the shown unit also gives the
    // dash.
    if (!std::isfinite(shown)) {
        return QStringLiteral("—");
    }
    if (whole) {
        const auto rounded = ostrakel::roundedInt64(shown);
        // Where the rounded number has no 64-bit integer, the text is made from the double itself
        // with no decimals.
        text = rounded ? std::to_string(*rounded) : ostrakel::fixedText(shown, 0);
    } else {
        // A digit count outside 0 to 17 is pulled into that span, so -1 acts like 0.
        text = ostrakel::fixedText(shown, std::clamp(digits, 0, 17));
    }
    const std::string language = ostrakel::I18n::language();
    if (language != "en" && !language.starts_with("zh")) {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    return q(text);
}

QString VizuNumberField::text() const {
    return edit_->text();
}

QString VizuNumberField::unitLabel() const {
    return options_.quantity ? q(ostrakel::Units::label(*options_.quantity)) : options_.unit;
}

QString VizuNumberField::formatted(double value) const {
    return format(value, options_.digits, options_.quantity);
}

QString VizuNumberField::rangeText() const {
    // Read, not typed: its bounds are grouped as every figure a diver reads is.
    const auto bound = [this](double value) {
        return ostrakel::Units::grouped(formatted(value).toStdString());
    };
    return trimmedBlanks(q(VizuUxText::text("FIELD_RANGE", bound(options_.lower),
                                            bound(options_.upper), unitLabel().toStdString())));
}

// Called after onSet has accepted, with sets_ as it was before that call. If the count was 4 and
// is now 5, the owner has called setValue() meanwhile and its figure stands; if it is still 4, the
// proposal becomes the value.
void VizuNumberField::taken(double proposal, std::uint64_t setsBefore) {
    // An owner that stored its own figure for the proposal (a rounded one) set it already.
    if (sets_ == setsBefore) {
        options_.value = proposal;
    }
    // Written here because setValue() leaves a focused box alone, so after Return the box would
    // otherwise keep the text as typed.
    edit_->setText(formatted(options_.value));
}

// Used by the owner to push a value in. It does not call onSet, and it counts each call even when
// the value is the same, which taken() relies on. A box with the focus keeps its text, so a
// refresh does not wipe out what is being typed. A standing refusal message is kept too.
void VizuNumberField::setValue(double value) {
    ++sets_;
    options_.value = value;
    if (!edit_->hasFocus()) {
        edit_->setText(formatted(value));
    }
    showState();
}

// Steps from the last accepted value, not from the text in the box, and in the stored unit. The
// result is held inside the range: with a lower bound of 0 and a step of 1, 0.4 goes to 0. A value
// of 12 over an upper bound of 10 goes to 10, not 11.
void VizuNumberField::stepDown() {
    const double proposal =
        std::min(options_.upper, std::max(options_.lower, options_.value - options_.step));
    // Must be read before onSet runs, as the owner may call setValue() inside it.
    const auto sets = sets_;
    if (options_.onSet && options_.onSet(proposal)) {
        error_.clear();
        taken(proposal, sets);
    } else {
        error_ = q(VizuUxText::text("FIELD_INVALID", rangeText().toStdString()));
    }
    showState();
}

void VizuNumberField::stepUp() {
    // The mirror of stepDown(): with an upper bound of 10 and a step of 1, 9.6 goes to 10, and a
    // value below the range is lifted at least to the lower bound. Without an onSet the step
    // counts as refused.
    const double proposal =
        std::max(options_.lower, std::min(options_.upper, options_.value + options_.step));
    const auto sets = sets_;
    if (options_.onSet && options_.onSet(proposal)) {
        error_.clear();
        taken(proposal, sets);
    } else {
        error_ = q(VizuUxText::text("FIELD_INVALID", rangeText().toStdString()));
    }
    showState();
}

// Ends an edit by Return or by leaving the box. Text that is empty or unchanged is dealt with
// first. Anything else is parsed, converted to the stored unit, checked against the range and
// offered to the owner. A failure at any of these steps goes to refuse(), which restores the
// accepted value.
void VizuNumberField::commit() {
    const QString typed = trimmedBlanks(edit_->text());
    if (typed.isEmpty()) {
        // Only an owner that accepts emptiness leaves the box empty. If there is no handler, or it
        // declines, the old figure returns without an error.
        if (options_.onEmpty && options_.onEmpty()) {
            error_.clear();
        } else {
            edit_->setText(formatted(options_.value));
        }
        showState();
        return;
    }
    // The shown text is rounded, so sending it back untouched would alter the value: 12.34 shown
    // as "12.3" would become 12.3. Returning here also keeps a refusal on view when the box is
    // left afterwards, since refuse() has put the accepted text back.
    if (typed == formatted(options_.value)) {
        return;
    }
    QString plain = typed;
    // A comma is read as the decimal sign in every language, never as a thousands mark: "1,234"
    // means 1.234.
    plain.replace(u',', u'.');
    const auto number = ostrakel::parseDouble(plain.toStdString());
    if (!number || !std::isfinite(*number)) {
        refuse(typed);
        return;
    }
    const double x = options_.quantity
                         ? ostrakel::Units::metricFromDisplay(*number, *options_.quantity)
                         : *number;
    // A bound is stated as the field shows it: 1 m reads "3 ft", which is 0.91 m. The figure
    // stated is taken, onto the bound itself.
    const auto stated = [this, typedNumber = *number](double bound) {
        // Goes through the same text the user reads, then parses it. A bound that is not finite
        // shows as a dash, which does not parse and so never matches.
        QString shown = formatted(bound);
        shown.replace(u',', u'.');
        return ostrakel::parseDouble(shown.toStdString()) == typedNumber;
    };
    const bool inside = (x >= options_.lower && x <= options_.upper) ||
                        std::abs(x - options_.lower) < typedSlack ||
                        std::abs(x - options_.upper) < typedSlack || stated(options_.lower) ||
                        stated(options_.upper);
    if (!inside || !std::isfinite(x)) {
        refuse(typed);
        return;
    }
    // Brings a figure accepted through the slack or by its stated bound back into the range: "3"
    // typed in feet is 0.9144 m and becomes the lower bound of 1 m. The lower bound must not be
    // above the upper one, or the result of std::clamp is undefined.
    const double clamped = std::clamp(x, options_.lower, options_.upper);
    const auto sets = sets_;
    if (!options_.onSet || !options_.onSet(clamped)) {
        refuse(typed);
        return;
    }
    error_.clear();
    taken(clamped, sets);
    showState();
}

// Keeps the accepted value and says so. The message names the typed text, the range and the value
// kept with its unit, and it stays until a later entry or step is accepted or replaces it.
void VizuNumberField::refuse(const QString& typed) {
    const QString unit = unitLabel();
    const QString kept =
        unit.isEmpty() ? formatted(options_.value) : formatted(options_.value) + u' ' + unit;
    error_ = q(VizuUxText::text("FIELD_REJECTED", typed.toStdString(), rangeText().toStdString(),
                                kept.toStdString()));
    edit_->setText(formatted(options_.value));
    showState();
}

// Redraws everything except the box's own text, which the callers set themselves, so it can run
// while the user is typing.
void VizuNumberField::showState() {
    const QString unit = unitLabel();
    title_->setText(unit.isEmpty() ? options_.label : options_.label + ", " + unit);
    // The slack keeps a remainder from rounding, such as 0.0000000005 above the bound, from
    // leaving a button enabled for a step that would show no change.
    minus_->setEnabled(options_.value > options_.lower + boundSlack);
    plus_->setEnabled(options_.value < options_.upper - boundSlack);
    minus_->setAccessibleName(q(VizuUxText::text("FIELD_LESS", options_.label.toStdString())));
    plus_->setAccessibleName(q(VizuUxText::text("FIELD_MORE", options_.label.toStdString())));
    edit_->setAccessibleName(options_.label);
    // The range stays available here while the note below is taken up by a refusal.
    edit_->setToolTip(rangeText());
    note_->setText(error_.isEmpty() ? rangeText() : error_);
    static_cast<NoteLine*>(note_)->sync();
    VizuUx::colour(note_, error_.isEmpty() ? VizuUx::secondary() : VizuUx::red());
    ring_->setVisible(!error_.isEmpty());
}

// Only proposes: a press hands the count plus or minus one to onChange, and the shown number stays
// until the owner calls setValue() or builds a new stepper. The bounds are kept solely by
// disabling the buttons.
VizuCountStepper::VizuCountStepper(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), title_(VizuUx::label({}, this)),
      minus_(FieldParts::stepButton(QStringLiteral("−"), this)), count_(new QLabel(this)),
      plus_(FieldParts::stepButton(QStringLiteral("+"), this)) {
    setObjectName(options_.id);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(title_, 1);
    row->addWidget(minus_);
    row->addWidget(count_);
    row->addWidget(plus_);
    for (auto* button : {minus_, plus_}) {
        button->setMinimumSize(30, 30);
    }
    // Digits of equal width and a least width for the label keep the buttons from shifting as the
    // count changes.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(font().pointSizeF() * 1.25);
    count_->setFont(digits);
    count_->setMinimumWidth(36);
    count_->setAlignment(Qt::AlignCenter);
    minus_->setObjectName(options_.id + ".minus");
    count_->setObjectName(options_.id + ".value");
    plus_->setObjectName(options_.id + ".plus");
    connect(minus_, &QToolButton::clicked, this, [this] {
        if (options_.onChange) {
            options_.onChange(options_.value - 1);
        }
    });
    connect(plus_, &QToolButton::clicked, this, [this] {
        if (options_.onChange) {
            options_.onChange(options_.value + 1);
        }
    });
    showState();
}

// Shows what the owner decided and does not call onChange, so the owner may call it from within
// that callback without a loop.
void VizuCountStepper::setValue(int value, bool edited) {
    options_.value = value;
    options_.edited = edited;
    showState();
}

void VizuCountStepper::showState() {
    title_->setText(options_.edited ? options_.label + QStringLiteral(" ✎") : options_.label);
    count_->setText(QString::number(options_.value));
    count_->setAccessibleName(options_.label);
    count_->setAccessibleDescription(QString::number(options_.value));
    // At a bound the button that would pass it is disabled: with a greatest count of 4, "+" is off
    // at 4. A count already above it can still be brought down.
    minus_->setEnabled(options_.value > options_.lo);
    plus_->setEnabled(options_.value < options_.hi);
    minus_->setAccessibleName(q(VizuUxText::text("FIELD_LESS", options_.label.toStdString())));
    plus_->setAccessibleName(q(VizuUxText::text("FIELD_MORE", options_.label.toStdString())));
}

} // namespace trevanor
