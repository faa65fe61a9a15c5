// A single choice among a few labelled values, drawn as a wrapping row of pill buttons.
#include "trevanor/controls/choice_chips.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/symbols.hpp"

#include <QPainter>
#include <QPainterPath>

namespace trevanor {

namespace {

constexpr int padX = 10;
constexpr int padY = 6;
constexpr int markGap = 4;
// A label longer than this wraps rather than widening the row without end.
constexpr int maxLabelWidth = 320;

} // namespace

ChoiceChip::ChoiceChip(const QString& text, bool on, QWidget* parent)
    : QAbstractButton(parent), on_(on) {
    setText(text);
    setCheckable(true); // the selected chip reads as checked to assistive technology
    setChecked(on);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    press_.setDuration(80);
    press_.setEasingCurve(QEasingCurve::OutQuad);
    connect(&press_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        scale_ = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { animatePress(true); });
    connect(this, &QAbstractButton::released, this, [this] { animatePress(false); });
}

void ChoiceChip::animatePress(bool pressed) {
    press_.stop();
    press_.setStartValue(scale_);
    press_.setEndValue(pressed ? 0.97 : 1.0);
    press_.start();
    update();
}

void ChoiceChip::setOn(bool on) {
    on_ = on;
    setChecked(on);
    updateGeometry();
    update();
}

QFont ChoiceChip::labelFont(bool on) const {
    QFont f = font();
    f.setBold(on);
    return f;
}

int ChoiceChip::markWidth() const {
    return QFontMetrics(labelFont(true)).height() * 3 / 4 + markGap;
}

// A chip takes the room it needs when chosen (bold, after its mark) whether it is or not, so
// choosing one never moves it or its neighbours under the pointer.
QSize ChoiceChip::sizeHint() const {
    const QFontMetrics fm(labelFont(true));
    const QRect text =
        fm.boundingRect(QRect(0, 0, maxLabelWidth, 10000), Qt::TextWordWrap, this->text());
    return {text.width() + markWidth() + 2 * padX + 1, text.height() + 2 * padY};
}

QSize ChoiceChip::minimumSizeHint() const {
    return sizeHint();
}

int ChoiceChip::heightForWidth(int width) const {
    const QFontMetrics fm(labelFont(true));
    const int textWidth = std::max(1, width - markWidth() - 2 * padX);
    return fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text()).height() +
           2 * padY;
}

QRect ChoiceChip::textBox(const QRect& outer) const {
    // Unchosen, the label stands in the middle of the room the mark and the bold face take.
    return on_ ? outer.adjusted(padX + markWidth(), padY, -padX, -padY)
               : outer.adjusted(padX, padY, -padX, -padY);
}

void ChoiceChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool pressed = isDown();
    if (scale_ != 1) {
        const QPointF centre = QRectF(rect()).center();
        p.translate(centre);
        p.scale(scale_, scale_);
        p.translate(-centre);
    }
    const QColor accent = palette().color(QPalette::Highlight);
    QColor fill = Qt::transparent;
    QColor border = palette().color(QPalette::PlaceholderText);
    QColor label = palette().color(QPalette::WindowText);
    if (on_ || pressed) {
        fill = accent;
        if (pressed) {
            fill.setAlphaF(on_ ? 0.7f : 0.55f);
        }
        border = accent;
        label = Qt::white;
    }
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(pill, fill);
    p.setPen(QPen(border, 1));
    p.drawPath(pill);

    const QRect box = textBox(rect());
    if (on_) {
        const int size = QFontMetrics(labelFont(true)).height() * 3 / 4;
        paintSymbol(p, Symbol::checkmark, QRectF(padX, (height() - size) / 2.0, size, size), label);
    }
    p.setFont(labelFont(on_));
    p.setPen(label);
    p.drawText(box, Qt::AlignVCenter | (on_ ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::TextWordWrap,
               text());
    // A chip reached by the keys says so, as every other control does: a ring inside its
    // outline, in the label's colour on a chosen chip and the accent on another.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 8, 8);
        p.setPen(QPen(on_ || pressed ? label : accent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ring);
    }
}

ChoiceChips::ChoiceChips(std::vector<Option> options, QVariant selection, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), selection_(std::move(selection)) {
    auto* flow = new FlowLayout(6, 4, this);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        auto* chip = new ChoiceChip(options_[i].first, false, this);
        flow->addWidget(chip);
        chips_.push_back(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, i] {
            selection_ = options_[i].second;
            showSelection();
            emit selectionWritten(options_[i].second);
        });
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    showSelection();
}

void ChoiceChips::setStem(const QString& stem) {
    setObjectName(stem);
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        chips_[i]->setObjectName(stem + "." + QString::number(i));
    }
}

void ChoiceChips::setSelection(const QVariant& selection) {
    selection_ = selection;
    showSelection();
}

ChoiceChip* ChoiceChips::chip(int index) const {
    return index >= 0 && index < chipCount() ? chips_[static_cast<std::size_t>(index)] : nullptr;
}

void ChoiceChips::showSelection() {
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        chips_[i]->setOn(options_[i].second == selection_);
    }
    if (layout()) {
        layout()->invalidate();
    }
}

} // namespace trevanor
