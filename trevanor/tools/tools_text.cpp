// The catalogue texts of the gas tools and the few ways their cards write numbers.
#include "trevanor/tools/tools_text.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/tools/tools_math.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace trevanor::ToolsText {

// Turns the tools' numbers into display text and makes the labels that show it. Depths and
// pressures follow the current unit system, and `mod` passes its metres through `depth`, so limits
// and depths read alike. `line` makes a wrapping label that can reserve height for longer texts
// through `keepRoomFor`. A value that is not finite has no whole number to show and becomes a dash
// here.
std::string whole(double value) {
    if (!std::isfinite(value)) {
        return "—";
    }
    return fmt::format("{:.0f}", value);
}

// `metricDigits` has no effect in imperial units, where pressures are written without decimals.
std::string pressure(double bar, int metricDigits) {
    return ostrakel::Units::format(bar, ostrakel::UnitQuantity::pressure,
                                   ostrakel::Units::isImperial() ? 0 : metricDigits);
}

QString depth(double metres) {
    // Converted from the unrounded metres: 30.48 m is 100 ft, not the 98 ft of 30 m.
    if (ostrakel::Units::isImperial()) {
        return q(ostrakel::Units::format(metres, ostrakel::UnitQuantity::depth, 0));
    }
    return q(ostrakel::I18n::text(depthText, whole(metres)));
}

double modMetres(const ostrakel::Gas& gas, double ppO2, const ostrakel::DiveEnvironment& water) {
    return ostrakel::GasTools::modShownM(gas, ppO2, water);
}

QString mod(const ostrakel::Gas& gas, double ppO2, const ostrakel::DiveEnvironment& water) {
    // The cut figure back in metres converts to itself: written whole, it reads the same.
    return depth(modMetres(gas, ppO2, water));
}

QString density(double gramsPerLitre) {
    return q(
        ostrakel::I18n::text(densityValue, ostrakel::WaterDensity::decimalText(gramsPerLitre, 2)));
}

// `primary` comes from the caller because the normal text colour belongs to the palette of the
// widget being drawn.
QColor densityColour(double gramsPerLitre, const QColor& primary) {
    switch (ToolsMath::densityLevel(gramsPerLitre)) {
    case ToolsMath::DensityLevel::fine:
        return primary;
    case ToolsMath::DensityLevel::dense:
        return ResultWidgets::Colours::orange;
    case ToolsMath::DensityLevel::tooDense:
        return ResultWidgets::Colours::red;
    }
    // Reached only by a value outside the enum.
    return primary;
}

namespace {

/// A result line as tall as the tallest of the texts it may show, at any width.
class RoomyLine : public QLabel {
public:
    using QLabel::QLabel;

    void keepRoomFor(QStringList texts) {
        // Refreshes pass the same texts again and again; only a real change asks the layout to
        // measure anew.
        if (texts != texts_) {
            texts_ = std::move(texts);
            updateGeometry();
        }
    }

    int heightForWidth(int width) const override {
        // Starts from the height of the text now shown, so a text missing from the list still
        // fits.
        int tallest = QLabel::heightForWidth(width);
        const QMargins margins = contentsMargins();
        // The texts wrap within the width left after both kinds of margin, kept at 1 or more for a
        // very narrow label.
        const int inner = std::max(1, width - margins.left() - margins.right() - 2 * margin());
        for (const QString& each : texts_) {
            const int height =
                fontMetrics()
                    .boundingRect(QRect(0, 0, inner, 1 << 16), Qt::TextWordWrap | alignment(), each)
                    .height() +
                margins.top() + margins.bottom() + 2 * margin();
            // The margins were added back above, because the label's own height includes them as
            // well.
            tallest = std::max(tallest, height);
        }
        return tallest;
    }

private:
    // Empty until `keepRoomFor` is called; until then the label is as tall as an ordinary one.
    QStringList texts_;
};

} // namespace

void keepRoomFor(QLabel* line, const QStringList& texts) {
    // A label not made by `line` is left as it is.
    if (auto* roomy = dynamic_cast<RoomyLine*>(line)) {
        roomy->keepRoomFor(texts);
    }
}

QLabel* line(const QString& text, const QString& name, QWidget* parent, bool bold) {
    auto* label = new RoomyLine(text, parent);
    label->setObjectName(name);
    // Shown literally, so a `<` in a text is never taken for markup.
    label->setTextFormat(Qt::PlainText);
    // Wrapping is also what makes a layout ask the label for its height at a given width, on which
    // the kept room depends.
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace trevanor::ToolsText
