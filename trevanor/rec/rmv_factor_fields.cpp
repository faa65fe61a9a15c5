// The pair of breathing-rate factor fields (bottom and ascent) with their error and summary
// lines, shared by the settings and the recreational planner.
#include "trevanor/rec/rmv_factor_fields.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/units.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace trevanor {

namespace {

double hundredths(double value) {
    return std::round(value * 100.0) / 100.0;
}

/// The whole trimmed text as a number, a comma read as a decimal point.
std::optional<double> parsed(const QString& text) {
    std::string plain = text.trimmed().toStdString();
    for (char& c : plain) {
        if (c == ',') {
            c = '.';
        }
    }
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto [ptr, ec] = std::from_chars(plain.data(), end, value);
    if (plain.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

namespace RmvFactorText {

std::string show(double factor) {
    const double b = hundredths(factor);
    if (!std::isfinite(b)) {
        return "—";
    }
    // The form the plan's breathing-rule lines write a factor in: 1.5 and 2, never 1.50.
    return ostrakel::GasRule::factor(b);
}

std::string chain(double bottomFactor, double decoFactor, double sacBottom) {
    using ostrakel::UnitQuantity;
    using ostrakel::UnitSystem;
    // The rate is written with the decimals the rate fields and the plan's lines give it (20,
    // 17.5, 0.706), so that its product reads as the rate planned.
    std::string text = ostrakel::OwUiText::text(
        "cpRmvFactors", show(bottomFactor), show(decoFactor),
        ostrakel::GasRule::baseNumber(sacBottom, bottomFactor),
        ostrakel::GasRule::productNumber(
            sacBottom, bottomFactor,
            ostrakel::GasRule::baseDigits(sacBottom, std::span<const double>(&bottomFactor, 1))));
    if (!ostrakel::Units::isImperial()) {
        return text;
    }
    // The wording names the metric rate unit: in imperial the unit is converted with the rates.
    const std::string metric = ostrakel::Units::label(UnitQuantity::gasRate, UnitSystem::metric);
    const std::string imperial =
        ostrakel::Units::label(UnitQuantity::gasRate, UnitSystem::imperial);
    for (std::size_t at = text.find(metric); !metric.empty() && at != std::string::npos;
         at = text.find(metric, at + imperial.size())) {
        text.replace(at, metric.size(), imperial);
    }
    return text;
}

} // namespace RmvFactorText

/// One factor entry: it stores a usable text as it is typed and follows its value only while
/// the user is not typing in it.
class RmvFactorField : public QWidget {
public:
    RmvFactorField(const QString& label, double value, double rule, QWidget* parent)
        : QWidget(parent), rule_(rule), edit_(new QLineEdit(this)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* caption = new QLabel(label, this);
        TextStyles::note(caption);
        column->addWidget(caption);
        edit_->setFixedWidth(80);
        edit_->setText(q(RmvFactorText::show(value)));
        edit_->installEventFilter(this);
        column->addWidget(edit_);
    }
    QLineEdit* edit() const { return edit_; }
    void follow(double value) {
        if (!edit_->hasFocus()) {
            edit_->setText(q(RmvFactorText::show(value)));
        }
    }
    double rule() const { return rule_; }

    std::function<void(const QString&)> onText;
    std::function<void()> onFinish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::FocusOut && onFinish) {
            onFinish();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    double rule_;
    QLineEdit* edit_;
};

std::optional<double> RmvFactorFields::read(const QString& text, double rule) {
    if (text.trimmed().isEmpty()) {
        return rule;
    }
    const auto number = parsed(text);
    if (!number || !std::isfinite(*number) || *number < 0.5 || *number > 4.0) {
        return std::nullopt;
    }
    return hundredths(*number);
}

RmvFactorFields::RmvFactorFields(double bottom, double deco, double sacBottom, QWidget* parent)
    : QWidget(parent), bottom_(bottom), deco_(deco), sacBottom_(sacBottom) {
    setObjectName("rmvFactors");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Two 80-point fields side by side fit every column that shows them.
    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    bottomField_ =
        new RmvFactorField(q(ostrakel::OwUiText::text("owFactorBottom")), bottom, bottomRule, this);
    bottomField_->edit()->setObjectName("rmvFactors.bottom");
    decoField_ =
        new RmvFactorField(q(ostrakel::OwUiText::text("owFactorDeco")), deco, decoRule, this);
    decoField_->edit()->setObjectName("rmvFactors.deco");
    fields->addWidget(bottomField_);
    fields->addWidget(decoField_);
    fields->addStretch(1);
    column->addLayout(fields);
    // The refusal takes the summary's place in one slot as tall as the taller of the two, so
    // that what lies below never moves when it comes or goes.
    lines_ = new QStackedWidget(this);
    lines_->setObjectName("rmvFactors.lines");
    summary_ = new QLabel(lines_);
    summary_->setObjectName("breathFactors");
    TextStyles::note(summary_);
    summary_->setWordWrap(true);
    error_ = new QLabel(lines_);
    error_->setObjectName("breathFactorErr");
    TextStyles::caption(error_);
    error_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
    error_->setWordWrap(true);
    lines_->addWidget(summary_);
    lines_->addWidget(error_);
    lines_->setCurrentWidget(summary_);
    column->addWidget(lines_);
    refreshSummary();

    const auto wire = [this](RmvFactorField* field, bool isBottom) {
        field->onText = [this, field, isBottom](const QString& text) {
            const auto value = read(text, field->rule());
            if (!value) {
                return;
            }
            setError(std::nullopt);
            double& kept = isBottom ? bottom_ : deco_;
            if (*value != kept) {
                kept = *value;
                refreshSummary();
                if (isBottom) {
                    emit bottomEdited(*value);
                } else {
                    emit decoEdited(*value);
                }
            }
        };
        field->onFinish = [this, field, isBottom] {
            const double kept = isBottom ? bottom_ : deco_;
            if (read(field->edit()->text(), field->rule())) {
                field->edit()->setText(q(RmvFactorText::show(kept)));
            } else {
                setError(
                    q(ostrakel::OwUiText::text("owFactorNotSaved", RmvFactorText::show(kept))));
            }
        };
        connect(field->edit(), &QLineEdit::textEdited, this,
                [field](const QString& text) { field->onText(text); });
    };
    wire(bottomField_, true);
    wire(decoField_, false);
}

RmvFactorFields::~RmvFactorFields() {
    // The entries lose the focus while they are destroyed, after this object has gone.
    bottomField_->onFinish = nullptr;
    decoField_->onFinish = nullptr;
}

void RmvFactorFields::setValues(double bottom, double deco, double sacBottom) {
    bottom_ = bottom;
    deco_ = deco;
    sacBottom_ = sacBottom;
    bottomField_->follow(bottom);
    decoField_->follow(deco);
    refreshSummary();
}

QString RmvFactorFields::error() const {
    return error_->isVisibleTo(this) ? error_->text() : QString();
}

QLineEdit* RmvFactorFields::bottomEdit() const {
    return bottomField_->edit();
}

QLineEdit* RmvFactorFields::decoEdit() const {
    return decoField_->edit();
}

void RmvFactorFields::setError(const std::optional<QString>& message) {
    if (message) {
        // Written before it shows, so the slot already has the room it needs.
        error_->setText(*message);
        lines_->setCurrentWidget(error_);
    } else {
        lines_->setCurrentWidget(summary_);
    }
}

void RmvFactorFields::refreshSummary() {
    summary_->setText(q(RmvFactorText::chain(bottom_, deco_, sacBottom_)));
    if (lines_->currentWidget() != error_) {
        // The refusal's words wait in the slot, which is then already as tall as they need.
        error_->setText(
            q(ostrakel::OwUiText::text("owFactorNotSaved", RmvFactorText::show(bottom_))));
    }
}

} // namespace trevanor
