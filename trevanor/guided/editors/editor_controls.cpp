// The small controls the step editors share.
#include "trevanor/guided/editors/editor_controls.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/widgets/field_note.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor::EditorControls {

namespace {

// Key of the dynamic property holding a chip's selected state on the button itself, so no separate
// list of chips has to be kept in step.
const char* selectedProperty = "chipSelected";
// Tolerance for rounding errors left by unit conversion. It is applied both to distances from the
// range ends and to quotients of value and step.
constexpr double endSlack = 1e-6;

// Both styles share the same border width, radius and padding, so selecting a chip does not change
// its size or shift its neighbours.
QString chipStyle(bool selected) {
    if (selected) {
        return QStringLiteral("QPushButton { border: 1px solid #1e73d8; border-radius: 6px;"
                              " background: rgba(30, 115, 216, 40); color: #1e73d8;"
                              " padding: 3px 10px; }");
    }
    return QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: 6px;"
                          " padding: 3px 10px; }");
}

QFont smallFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
}

} // namespace

QPushButton* chip(const QString& id, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(id);
    button->setFont(smallFont());
    button->setFocusPolicy(Qt::StrongFocus);
    setChip(button, {}, false);
    return button;
}

// An empty title leaves the text as it is. The style sheet is set only when the state changes, so
// calling this on each refresh is cheap. The isValid() test lets the first call through: an unset
// property also reads as false, and a new unselected chip would otherwise never get its style.
void setChip(QPushButton* chip, const QString& title, bool selected) {
    if (!title.isEmpty() && chip->text() != title) {
        chip->setText(title);
    }
    if (chip->property(selectedProperty).isValid() && chipSelected(chip) == selected) {
        return;
    }
    chip->setProperty(selectedProperty, selected);
    chip->setStyleSheet(chipStyle(selected));
    chip->setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
}

bool chipSelected(const QPushButton* chip) {
    return chip->property(selectedProperty).toBool();
}

// The layout installs itself on the body and belongs to it, so call this once per widget.
QVBoxLayout* column(QWidget* body) {
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

QLabel* title(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* note(const QString& id, bool caption, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(id);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * (caption ? 0.85 : 0.9));
    label->setFont(font);
    GuidedUi::tone(label, GuidedUi::Tone::secondary);
    return label;
}

// The buttons never change value_ themselves. They emit the proposed value, and the owner stores
// it and hands it back through setValue. A held button repeats its click, so without that answer
// each repeat would propose the same number.
Stepper::Stepper(const QString& id, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    label_ = new QLabel(this);
    label_->setObjectName(id);
    label_->setTextFormat(Qt::PlainText);
    minus_ = new QPushButton(QStringLiteral("−"), this);
    minus_->setObjectName(id + QStringLiteral("-"));
    plus_ = new QPushButton(QStringLiteral("+"), this);
    plus_->setObjectName(id + QStringLiteral("+"));
    for (auto* button : {minus_, plus_}) {
        button->setFixedWidth(36);
        button->setAutoRepeat(true);
    }
    row->addWidget(label_, 1);
    row->addWidget(minus_);
    row->addWidget(plus_);
    connect(minus_, &QPushButton::clicked, this, [this] {
        if (value_ > low_ + endSlack) {
            // On the grid, a value between lines goes down to the nearest line below: with step
            // 10, 153 gives ceil(15.3) * 10 - 10 = 150, and 150 gives 140. The slack makes
            // 150.0000001 count as 150, so the press does not merely return to 150.
            const double next =
                onGrid_ ? std::ceil(value_ / step_ - endSlack) * step_ - step_ : value_ - step_;
            emit stepped(std::max(low_, next));
        }
    });
    connect(plus_, &QPushButton::clicked, this, [this] {
        if (value_ < high_ - endSlack) {
            // The mirror of the step down: 153 goes to 160, and 149.9999999 counts as 150 and also
            // goes to 160.
            const double next =
                onGrid_ ? std::floor(value_ / step_ + endSlack) * step_ + step_ : value_ + step_;
            // The end need not lie on a grid line: with a high end of 492, a press at 490 proposes
            // 500 and emits 492. From there the minus button returns to 490.
            emit stepped(std::min(high_, next));
        }
    });
}

// The step must not be zero on the grid, because the handlers divide by it. A value already
// outside the new range is not moved here; only the buttons' enabled state follows.
void Stepper::setRange(double low, double high, double step, bool onGrid) {
    low_ = low;
    high_ = high;
    step_ = step;
    onGrid_ = onGrid;
    showState();
}

void Stepper::setValue(double value, const QString& label) {
    value_ = value;
    if (label_->text() != label) {
        label_->setText(label);
    }
    showState();
}

void Stepper::showState() {
    // A converted value may miss its end by a rounding error: 492 ft is 149.9616 m.
    minus_->setEnabled(value_ > low_ + endSlack);
    plus_->setEnabled(value_ < high_ - endSlack);
}

// textEdited fires only for the user's own typing, not for setText, so text written by setShown
// never marks the row as being typed in.
ValueRow::ValueRow(const QString& id, int width, QWidget* parent) : QWidget(parent), width_(width) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(id);
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit_->setMaximumWidth(width_);
    label_->setBuddy(edit_);
    row->addWidget(label_, 1);
    row->addWidget(edit_);
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        typing_ = true;
        emit edited(text);
    });
    connect(edit_, &QLineEdit::editingFinished, this, &ValueRow::settle);
}

ValueRow::~ValueRow() {
    // The note lives on the page, which outlives the row.
    delete note_.data();
}

void ValueRow::setLabel(const QString& label) {
    if (label_->text() != label) {
        label_->setText(label);
    }
}

void ValueRow::setPlaceholder(const QString& text) {
    edit_->setPlaceholderText(text);
    // The hint is read whole in every language and font: the field never gets narrower than
    // it, nor is it held below it by its own width.
    QStyleOptionFrame option;
    // The option carries the field's current style state, so the style can add its own frame to
    // the text size below.
    option.initFrom(edit_);
    option.lineWidth = edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_);
    const QMargins margins = edit_->textMargins();
    const QFontMetrics metrics = edit_->fontMetrics();
    // Two pixels on each side of the text are the line edit's own.
    const QSize inner(metrics.horizontalAdvance(text) + margins.left() + margins.right() + 4,
                      metrics.height());
    const int needed =
        edit_->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, edit_).width();
    edit_->setMinimumWidth(needed);
    // The upper limit gives way to the hint: with a width_ of 70, a hint needing 90 fixes both
    // limits at 90, while one needing 50 lets the field range from 50 to 70.
    edit_->setMaximumWidth(std::max(width_, needed));
}

// The stored text is remembered even while the field is left alone, because settle() puts it back
// when editing ends.
void ValueRow::setShown(const QString& text) {
    shown_ = text;
    // The user is typing: the text is theirs until Return or until the focus leaves.
    if (!typing_ && !edit_->hasFocus() && edit_->text() != text) {
        edit_->setText(text);
        setRefused(false);
    }
}

// Typed text that did not lead the owner to call setShown is dropped here for the last stored
// text. The owner therefore has to take a value while handling edited, before this runs.
void ValueRow::settle() {
    typing_ = false;
    if (edit_->text() != shown_) {
        edit_->setText(shown_);
    }
    setRefused(false);
}

// The tooltip doubles as the record of the last reason, so repeated calls with the same outcome do
// nothing, while a new reason for a field already refused still gets through.
void ValueRow::setRefused(bool refused, const QString& why) {
    if (refused_ == refused && edit_->toolTip() == why) {
        return;
    }
    refused_ = refused;
    edit_->setToolTip(why);
    edit_->setStyleSheet(refused ? QStringLiteral("QLineEdit { border: 1px solid #d32f2f; }")
                                 : QString());
    GuidedUi::tone(label_, refused ? GuidedUi::Tone::red : GuidedUi::Tone::normal);
    // A red field alone does not say what is wrong with it.
    if (refused && !why.isEmpty() && !note_) {
        note_ = new FieldNote(edit_);
        note_->setObjectName(edit_->objectName() + QStringLiteral(".err"));
    }
    if (note_) {
        // The note is kept and given an empty text once the value is accepted, so a later refusal
        // reuses it.
        note_->say(refused ? why : QString());
    }
}

// Strips only spaces and tabs at the ends: " 12 " gives "12", and inner spaces stay. Blank text
// gives no answer rather than an empty string.
std::optional<QString> trimmedAnswer(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t')) {
        ++from;
    }
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t')) {
        --to;
    }
    if (from == to) {
        return std::nullopt;
    }
    return text.mid(from, to - from);
}

// Takes metres and writes display units to one decimal: 30.48 m reads as 30.5 in metric. An absent
// or non-finite depth gives empty text.
QString depthText(std::optional<double> metres) {
    if (!metres || !std::isfinite(*metres)) {
        return {};
    }
    const double shown =
        ostrakel::roundHalfAway(ostrakel::Units::display(*metres, ostrakel::UnitQuantity::depth) *
                                10.0) /
        10.0;
    return q(ostrakel::I18n::number(shown));
}

// The way back from depthText: text in display units becomes metres. The result is checked again
// after conversion, but not against any depth range, which is left to the caller.
std::optional<double> typedDepth(const QString& text) {
    const auto shown = GuidedUi::number(text, true);
    if (!shown) {
        return std::nullopt;
    }
    const double metres = ostrakel::Units::metricFromDisplay(*shown, ostrakel::UnitQuantity::depth);
    if (!std::isfinite(metres)) {
        return std::nullopt;
    }
    return metres;
}

} // namespace trevanor::EditorControls
