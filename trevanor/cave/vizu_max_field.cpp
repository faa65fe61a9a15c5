// The labelled number row of the extended cave planner's editors.
#include "trevanor/cave/vizu_max_field.hpp"

#include "trevanor/controls/field_parts.hpp"
#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace trevanor {

VizuMaxField::VizuMaxField(Options options, std::optional<double> value, Set set, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), value_(value), set_(std::move(set)),
      label_(new QLabel(options_.label, this)), edit_(new QLineEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_->setWordWrap(true);
    row->addWidget(label_, 1);
    row->addSpacing(8);
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit_->setFont(ResultWidgets::monospaced(edit_->font()));
    setPlaceholder(options_.placeholder);
    edit_->setAccessibleName(options_.label);
    edit_->setText(shown(value_));
    edit_->installEventFilter(this);
    row->addWidget(edit_, 0, Qt::AlignVCenter);
    connect(edit_, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(edit_, &QLineEdit::returnPressed, this, &VizuMaxField::commit);
}

void VizuMaxField::setStem(const QString& stem) {
    setObjectName(stem);
    label_->setObjectName(stem + ".label");
    edit_->setObjectName(stem + ".field");
}

void VizuMaxField::setPlaceholder(const QString& text) {
    options_.placeholder = text;
    edit_->setPlaceholderText(text);
    // Wide enough to read the placeholder whole (a cut one reads as a value), within a cap so a
    // long translation cannot crowd out the label or widen the route table.
    const int width = std::clamp(FieldParts::hintWidth(*edit_, text), 110, 160);
    edit_->setMinimumWidth(text.isEmpty() ? 0 : width);
    edit_->setMaximumWidth(width);
}

void VizuMaxField::setValue(std::optional<double> value) {
    value_ = value;
    if (!edit_->hasFocus()) {
        edit_->setText(shown(value_));
        typed_ = false;
    }
}

QString VizuMaxField::shown(std::optional<double> value) const {
    if (!value) {
        return {};
    }
    const double v =
        options_.quantity ? ostrakel::Units::display(*value, *options_.quantity) : *value;
    // A stored value no number text can hold shows as an empty field.
    if (!std::isfinite(v)) {
        return {};
    }
    if (options_.digits <= 0) {
        const auto whole = ostrakel::roundedInt64(v);
        return whole ? QString::number(*whole) : QString();
    }
    // Written with the language's decimal sign, as every figure beside it; `commit` reads both.
    return QString::fromStdString(
        ostrakel::I18n::localizeDecimal(ostrakel::fixedText(v, std::min(options_.digits, 17))));
}

void VizuMaxField::commit() {
    typed_ = false;
    // The value's own text read back is a rounded display value: committing it would quietly
    // change the stored number.
    if (value_ && edit_->text() == shown(value_)) {
        return;
    }
    QString typed = edit_->text();
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    typed = typed.trimmed();
    if (typed.isEmpty()) {
        if (options_.optional) {
            set_(std::nullopt);
        } else {
            edit_->setText(shown(value_));
        }
        return;
    }
    const auto read = ostrakel::parseDouble(typed.toStdString());
    if (!read || !std::isfinite(*read)) {
        edit_->setText(shown(value_));
        return;
    }
    double metric =
        options_.quantity ? ostrakel::Units::metricFromDisplay(*read, *options_.quantity) : *read;
    if (!std::isfinite(metric)) {
        edit_->setText(shown(value_));
        return;
    }
    metric = std::min(std::max(metric, options_.lower), options_.upper);
    if (!value_ || *value_ != metric) {
        set_(metric);
    }
    edit_->setText(shown(metric));
}

bool VizuMaxField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::FocusOut) {
        // Text left as it was filled is not the user's: it follows the value instead of
        // writing an older number back over a change made elsewhere.
        if (typed_) {
            commit();
        } else {
            edit_->setText(shown(value_));
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace trevanor
