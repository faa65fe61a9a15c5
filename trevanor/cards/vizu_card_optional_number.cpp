// A one-line entry for a number of a cave card that may be missing.
#include "trevanor/cards/vizu_card_optional_number.hpp"

#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace trevanor {

// Keeps an optional metric number in step with a line of text in the user's units. Typing runs
// from textEdited through typed and read into value_ and on to the owner's callback, while
// setValue and a loss of focus run the other way through showValue and format. Qt does not emit
// textEdited for setText, so showing a value never counts as typing.
VizuCardOptionalNumber::VizuCardOptionalNumber(const QString& label, std::optional<double> value,
                                               ostrakel::UnitQuantity quantity, Changed changed,
                                               QWidget* parent)
    : QWidget(parent), value_(value), quantity_(quantity), changed_(std::move(changed)),
      edit_(new QLineEdit(this)), unit_(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(label, this));
    row->addStretch(1);
    edit_->setObjectName("vizuCard.optionalNumber");
    edit_->setPlaceholderText(QString::fromUtf8("—"));
    edit_->setAlignment(Qt::AlignRight);
    edit_->setFixedWidth(80);
    edit_->installEventFilter(this);
    row->addWidget(edit_);
    unit_->setText(QString::fromStdString(ostrakel::Units::label(quantity_)));
    unit_->setMinimumWidth(24);
    unit_->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(unit_);
    showValue();
    connect(edit_, &QLineEdit::textEdited, this, &VizuCardOptionalNumber::typed);
}

std::string VizuCardOptionalNumber::format(std::optional<double> value,
                                           ostrakel::UnitQuantity quantity) {
    if (!value) {
        return {};
    }
    const double d = ostrakel::Units::display(*value, quantity);
    // The test is made on the display number, so a value that is whole in metric units can still
    // get a decimal in others.
    if (d == ostrakel::roundHalfAway(d)) {
        if (auto whole = ostrakel::roundedInt64(d)) {
            return std::to_string(*whole);
        }
        // Beyond 64 bits (a typed exponent): the digits of the whole number as they are.
        return ostrakel::fixedText(d, 0);
    }
    return ostrakel::fixedText(d, 1);
}

std::optional<std::optional<double>> VizuCardOptionalNumber::read(const std::string& text,
                                                                  ostrakel::UnitQuantity quantity) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
        --end;
    }
    std::string number = text.substr(begin, end - begin);
    // A decimal comma is taken as a point, so "12,5" is read as 12.5, and "1,200" as 1.2.
    for (char& c : number) {
        if (c == ',') {
            c = '.';
        }
    }
    if (number.empty()) {
        return std::optional<double>{};
    }
    const auto parsed = ostrakel::parseDouble(number);
    if (!parsed || !std::isfinite(*parsed)) {
        return std::nullopt;
    }
    const double metric = ostrakel::Units::metricFromDisplay(*parsed, quantity);
    // 7.26 becomes 72.6, then 73, and is stored as 7.3.
    const double tenth = ostrakel::roundHalfAway(metric * 10) / 10;
    // A finite entry can still overflow here: 1e308 times ten is infinite, and such text keeps the
    // old value.
    if (!std::isfinite(tenth)) {
        return std::nullopt;
    }
    return std::optional<double>{tenth};
}

void VizuCardOptionalNumber::setValue(std::optional<double> value) {
    value_ = value;
    // While the user is in the entry value_ changes alone, and the text catches up when focus
    // leaves.
    if (!edit_->hasFocus()) {
        showValue();
    }
}

void VizuCardOptionalNumber::showValue() {
    edit_->setText(QString::fromStdString(format(value_, quantity_)));
}

void VizuCardOptionalNumber::typed(const QString& text) {
    const auto read = VizuCardOptionalNumber::read(text.toStdString(), quantity_);
    if (!read) {
        return;
    }
    // Stored before the callback, so an owner that asks value() from within it gets the new
    // number.
    value_ = *read;
    if (changed_) {
        changed_(value_);
    }
}

bool VizuCardOptionalNumber::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::FocusOut) {
        showValue();
    }
    // The event is only watched, so the line edit still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace trevanor
