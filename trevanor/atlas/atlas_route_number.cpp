// A number field of the route builder.
#include "trevanor/atlas/atlas_route_number.hpp"

#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/atlas_route_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/widgets/field_note.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

namespace AtlasRouteNumbers {

// Turns a stored metric value into field text. The constructor puts the result in the line edit,
// and edited() reads such text back through parsed() and metricFromDisplay(), so whatever is
// written here has to be readable there.
std::string shown(std::optional<double> value, std::optional<ostrakel::UnitQuantity> quantity) {
    if (!value) {
        return {};
    }
    const double d = quantity ? ostrakel::Units::display(*value, *quantity) : *value;
    // Infinity and NaN leave here: neither can pass the whole-number test below, and the trimming
    // of zeros is meant for ordinary decimals.
    if (!std::isfinite(d)) {
        return ostrakel::shortestText(d);
    }
    // Unit conversion can land a hair off a whole number: 29.9999999999 is 1e-10 away from 30 and
    // shows as "30" by way of the integer.
    const double whole = ostrakel::roundHalfAway(d);
    if (std::abs(d - whole) < 1e-9) {
        if (const auto n = ostrakel::roundedInt64(whole)) {
            return fmt::format("{}", *n);
        }
        // Beyond the 64-bit range: the shortest text still reads back as the value.
        return ostrakel::shortestText(whole);
    }
    std::string text = ostrakel::fixedText(d, 2);
    // Zeros go only as far as the decimal point, so those of the whole part stay: 120.001 gives
    // "120.00", then "120.", then "120", while 12.5 gives "12.50" and then "12.5".
    while (text.ends_with('0')) {
        text.pop_back();
    }
    if (text.ends_with('.')) {
        text.pop_back();
    }
    // A small negative such as -0.004 rounds to "-0.00" and is trimmed to "-0"; the sign is
    // dropped.
    return text == "-0" ? std::string("0") : text;
}

Parsed parsed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return {true, std::nullopt};
    }
    std::string dotted(text);
    // Each comma becomes a point, so "1,5" reads as 1.5 and "1,234" as 1.234, not as a thousand
    // and more.
    for (char& c : dotted) {
        if (c == ',') {
            c = '.';
        }
    }
    const auto number = ostrakel::parseDouble(dotted);
    if (number && std::isfinite(*number)) {
        return {false, number};
    }
    // Neither empty nor a value: the state edited() takes as bad text.
    return {};
}

} // namespace AtlasRouteNumbers

namespace {} // namespace

// Members are set in the order the header declares them, and two rely on it: refused_ calls
// accepts_, and ring_ is given edit_. A stored value counts as held from the start, so the first
// bad edit clears it from the route.
AtlasRouteNumber::AtlasRouteNumber(Setup setup, AtlasRouteBadFields* fields,
                                   std::function<void(std::optional<double>)> onChange,
                                   QWidget* parent)
    : QWidget(parent), quantity_(setup.quantity), key_(setup.key.value_or(setup.id.toStdString())),
      fields_(fields), onChange_(std::move(onChange)), holdsValue_(setup.value.has_value()),
      accepts_(setup.accepts), refused_(setup.value && accepts_ && !accepts_(*setup.value)),
      edit_(new QLineEdit(this)), ring_(new FieldRing(edit_)), caption_(new QLabel(this)),
      invalid_(new QLabel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // A unit given in the setup wins over the quantity's label, even when it is empty; the caption
    // is then the label alone.
    const QString unit = setup.unit ? *setup.unit
                         : setup.quantity
                             ? QString::fromStdString(ostrakel::Units::label(*setup.quantity))
                             : QString();
    caption_->setText(unit.isEmpty() ? setup.label : setup.label + ", " + unit);
    TextStyles::note(caption_);
    column->addWidget(caption_);
    edit_->setAccessibleName(setup.label);
    edit_->setPlaceholderText(routeText("UNKNOWN_VALUE"));
    column->addWidget(edit_);
    setId(setup.id);
    invalid_->setText(routeText("INVALID_NUMBER"));
    TextStyles::caption(invalid_);
    QPalette red = invalid_->palette();
    red.setColor(QPalette::WindowText, QColor(0xc6, 0x28, 0x28));
    invalid_->setPalette(red);
    column->addWidget(invalid_);

    // The field shows a kept invalid text again rather than the stored value.
    const std::string* kept = fields_ ? fields_->find(key_) : nullptr;
    edit_->setText(
        QString::fromStdString(kept ? *kept : AtlasRouteNumbers::shown(setup.value, quantity_)));
    showState();
    // Connected after setText(), which would otherwise run edited() and report the rounded text as
    // a new value: a stored 12.344 without a quantity would come back as 12.34.
    connect(edit_, &QLineEdit::textChanged, this, &AtlasRouteNumber::edited);
    if (fields_) {
        connect(fields_, &AtlasRouteBadFields::changed, this, &AtlasRouteNumber::showState);
    }
}

void AtlasRouteNumber::setId(const QString& id) {
    setObjectName(id + "-field");
    caption_->setObjectName(id + "-caption");
    edit_->setObjectName(id);
    ring_->setObjectName(id + "-ring");
    invalid_->setObjectName(id + "-invalid");
}

bool AtlasRouteNumber::bad() const {
    return fields_ && fields_->find(key_) != nullptr;
}

void AtlasRouteNumber::edited(const QString& text) {
    const std::string typed = text.toStdString();
    const auto p = AtlasRouteNumbers::parsed(typed);
    if (!p.empty && !p.value) {
        refused_ = false;
        if (fields_) {
            fields_->set(key_, typed);
        }
        // The value read before the text went bad ("4" of "4O0") is no figure anyone typed: the
        // route holds none from this field until it reads again.
        if (holdsValue_ && onChange_) {
            // Going from "40" to "40x" to "40xy" reports 40, then none, then nothing more, until a
            // readable text sets the flag again.
            holdsValue_ = false;
            onChange_(std::nullopt);
        }
        showState();
        return;
    }
    std::optional<double> metric = p.value;
    if (metric && quantity_) {
        metric = ostrakel::Units::metricFromDisplay(*metric, *quantity_);
    }
    // Judged on the metric value, not on the figure typed. A refused value is still reported
    // below; an emptied field is never refused and reports none.
    refused_ = metric && accepts_ && !accepts_(*metric);
    if (fields_) {
        // The key leaves the record before showState(), which learns from the record through bad()
        // whether the text is invalid.
        fields_->remove(key_);
    }
    showState();
    holdsValue_ = metric.has_value();
    if (onChange_) {
        onChange_(metric);
    }
}

void AtlasRouteNumber::showState() {
    const bool isBad = bad();
    // A number the route refuses is kept as typed, so the field is marked as every refused
    // field is: not only its row's warning sign.
    const bool red = isBad || refused_;
    // The normal colour comes from this widget's own palette, because the line edit's palette may
    // still hold the red of an earlier call.
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text,
                     red ? QColor(0xc6, 0x28, 0x28) : QWidget::palette().color(QPalette::Text));
    edit_->setPalette(palette);
    // The ring marks both unreadable text and refused numbers; the words below the field appear
    // for unreadable text alone.
    ring_->setVisible(red);
    invalid_->setVisible(isBad);
}

} // namespace trevanor
