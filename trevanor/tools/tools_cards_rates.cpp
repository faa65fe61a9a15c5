// The gas tools' minimum-gas and measured breathing-rate cards.
#include "trevanor/tools/tools_view.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/tools/tools_math.hpp"
#include "trevanor/tools/tools_pad.hpp"
#include "trevanor/tools/tools_text.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/figure_spaces.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace WD = ostrakel::WaterDensity;
using ToolsText::line;

namespace {

ostrakel::PlanSettings minimumGasSettings(double rate) {
    ostrakel::PlanSettings settings;
    settings.sacBottom = rate;
    settings.sacDeco = rate;
    return settings;
}

/// The note names the speed the figure is worked out with, the plans' default ascent: 9 m/min,
/// or 30 ft/min in feet. On the narrow card the speed stays on one line: tied to its figure,
/// and never broken after the unit's slash.
QString ascentNote() {
    QString figure = q(ostrakel::FigureSpaces::bound(ostrakel::Units::format(
        ToolsMath::minimumGasAscentMPerMin(), ostrakel::UnitQuantity::speed)));
    figure.replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
    return q(ostrakel::I18n::text(ToolsText::minimumGasNote, figure.toStdString()));
}

} // namespace

QWidget* ToolsView::minimumGas() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* depths = new FlowLayout(8, 6);
    depths->addWidget(field("minGas.depth", Catalog::text(ToolsText::problemAt), 3, 6, 150, {}, 0,
                            true, false, false, &Inputs::mgDepth, content));
    depths->addWidget(field("minGas.to", Catalog::text(ToolsText::ascendTo), 3, 0, 100, {}, 0, true,
                            false, false, &Inputs::mgTo, content));
    column->addLayout(depths);
    auto* rateRow = new FlowLayout(8, 6);
    rateRow->addWidget(field("minGas.sac", Catalog::text(ToolsText::rate), 1, 5, 60, {}, 0, false,
                             false, true, &Inputs::mgSac, content));
    column->addLayout(rateRow);
    // The rule lines below name the rate typed here; without this they read as the planners'
    // rates of the Settings page, which this card neither reads nor changes.
    auto* source = line(Catalog::text(ToolsText::ownRate), "tools.minGas.rateSource", content);
    TextStyles::note(source);
    column->addWidget(source);
    auto* result = new QVBoxLayout;
    column->addLayout(result);
    addPad("minGas", result);
    auto* note = line(ascentNote(), "tools.minGas.note", content);
    TextStyles::note(note);
    column->addWidget(note);
    auto* rule = new QFrame(content);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    column->addWidget(rule);
    // Its figures follow the units; refreshMinimumGas writes them.
    column->addWidget(line(QString(), "tools.minGas.thirds", content));
    return content;
}

void ToolsView::refreshMinimumGas() {
    ResultsPad& pad = results("minGas");
    const auto settings = minimumGasSettings(in_.mgSac);
    int ruleIndex = 0;
    for (const auto& rule : ostrakel::GasRule::lines(settings)) {
        // Each rule line keeps its own label: the pad tells lines apart by name.
        pad.line(q(rule),
                 QStringLiteral("tools.minGas.rule") +
                     (ruleIndex == 0 ? QString() : QString::number(ruleIndex)),
                 false, TextStyles::note);
        ++ruleIndex;
    }
    // The fill a diver of these units takes: 200 bar, or 3000 psi.
    const double fill = ratedBar();
    if (auto* thirds = findChild<QLabel*>(QStringLiteral("tools.minGas.thirds"))) {
        // Turns are taken up, so the diver turns no later than the figure says.
        const auto turn = [](double bar) {
            return ostrakel::Units::formatUp(bar, ostrakel::UnitQuantity::pressure);
        };
        thirds->setText(q(ostrakel::I18n::text(ToolsText::thirds, ToolsText::pressure(fill),
                                               turn(fill * 2 / 3), turn(fill / 2))));
    }
    if (auto* note = findChild<QLabel*>(QStringLiteral("tools.minGas.note"))) {
        note->setText(ascentNote());
    }
    if (auto* source = findChild<QLabel*>(QStringLiteral("tools.minGas.rateSource"))) {
        source->setText(Catalog::text(ToolsText::ownRate));
    }
    // A target at or below the problem has no ascent to count: one minute at depth would read
    // as the whole need, so no figure is given until the target lies above the problem.
    if (in_.mgTo >= in_.mgDepth) {
        ToolsTint::set(
            pad.line(q(ostrakel::I18n::text(ToolsText::ascentNotAbove,
                                            Catalog::text(ToolsText::ascendTo).toStdString(),
                                            ToolsText::depth(in_.mgDepth).toStdString())),
                     "tools.minGas.refused"),
            ResultWidgets::Colours::red);
        pad.end();
        return;
    }
    const double litres = ToolsMath::minimumGas(in_.mgDepth, in_.mgTo, settings.calcSacBottom(),
                                                settings.calcSacDeco(), env());
    pad.line(q(ostrakel::I18n::text(ToolsText::minimumGasValue, ToolsText::whole(litres))),
             "tools.minGas.litres", true, [](QLabel* total) {
                 QFont big = total->font();
                 big.setPointSizeF(big.pointSizeF() * 1.2);
                 total->setFont(big);
             });
    // Each cylinder is named as the diver's units name it: litres of water, or the cubic feet it
    // holds at its rated pressure, which the name then states ("81 cu ft @ 3000 psi").
    const auto size = [fill](double cylinderL) {
        std::string name = ostrakel::NumberFieldRules::cylinderSizeText(cylinderL, fill);
        if (ostrakel::Units::isImperial()) {
            name += " @ ";
            name += ToolsText::pressure(fill);
        }
        // One name, one line: the line breaks between cylinders, not inside one.
        std::string unbroken;
        for (const char c : name) {
            unbroken += c == ' ' ? std::string("\u00a0") : std::string(1, c);
        }
        return unbroken;
    };
    pad.line(q(ostrakel::I18n::text(ToolsText::inCylinders, ToolsText::whole(litres / 24), size(24),
                                    ToolsText::whole(litres / 11.1), size(11.1),
                                    ToolsText::whole(litres / 15), size(15))),
             "tools.minGas.bar");
    pad.end();
}

double ToolsView::ratedBar() {
    return ostrakel::Units::roundDefault(ostrakel::Units::defaultFillBar,
                                         ostrakel::UnitQuantity::pressure);
}

double ToolsView::measuredRate() const {
    return ToolsMath::breathingRate(in_.sacBar, in_.sacL, in_.sacMin, in_.sacDepth, env());
}

QWidget* ToolsView::breathing() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* first = new FlowLayout(8, 6);
    first->addWidget(field("sac.bar", Catalog::text(ToolsText::pressureUsed), 5, 1, 300, {}, 0,
                           false, true, false, &Inputs::sacBar, content));
    // Named as the diver's units name cylinders: cubic feet at working pressure in imperial.
    sacSize_ = new CylinderSizeField({.label = Catalog::text(ToolsText::cylinderVolume),
                                      .lowerLitres = 1,
                                      .upperLitres = 40,
                                      .width = 64,
                                      .help = {}},
                                     in_.sacL, ratedBar(), content);
    sacSize_->setNamesFill(true);
    sacSize_->setStem("tools.sac.litres");
    connect(sacSize_, &CylinderSizeField::litresEdited, this, [this](double litres) {
        in_.sacL = litres;
        refreshCards(sacBit);
    });
    first->addWidget(sacSize_);
    column->addLayout(first);
    auto* second = new FlowLayout(8, 6);
    second->addWidget(field("sac.minutes", Catalog::text(ToolsText::diveTime), 5, 1, 300,
                            ostrakel::I18n::text(35), 0, false, false, false, &Inputs::sacMin,
                            content));
    second->addWidget(field("sac.depth", Catalog::text(ToolsText::averageDepth), 1, 0, 100, {}, 0,
                            true, false, false, &Inputs::sacDepth, content));
    column->addLayout(second);
    auto* result = new QVBoxLayout;
    column->addLayout(result);
    addPad("sac", result);
    return content;
}

void ToolsView::refreshBreathing() {
    ResultsPad& pad = results("sac");
    pad.line(q(ostrakel::I18n::text(ToolsText::sacValue, WD::decimalText(measuredRate(), 1))),
             "tools.sac.rate", true, [](QLabel* shown) {
                 QFont big = shown->font();
                 big.setPointSizeF(big.pointSizeF() * 1.2);
                 shown->setFont(big);
             });
    // The log reads the same dive about 1 % higher: the note names its figure and why, so one
    // dive never shows two rates unexplained.
    if (const auto logged =
            ToolsMath::logBreathingRate(in_.sacBar, in_.sacL, in_.sacMin, in_.sacDepth, env())) {
        // As the log writes it: one decimal in litres, the unit's own digits in imperial.
        const std::string figure = ostrakel::Units::format(
            *logged, ostrakel::UnitQuantity::gasRate,
            ostrakel::Units::isImperial() ? std::nullopt : std::optional<int>(1));
        pad.line(q(ostrakel::I18n::text(ToolsText::logRateNote, figure)), "tools.sac.logRate",
                 false, TextStyles::note);
    }
    pad.block(QStringLiteral("tools.sac.useRow"), [this](QWidget* parent) {
        auto* row = new QWidget(parent);
        auto* flow = new FlowLayout(8, 6, row);
        flow->setContentsMargins(0, 0, 0, 0);
        auto* use = new QPushButton(Catalog::text(ToolsText::useRate), row);
        use->setObjectName("tools.sac.use");
        // The rate shown when pressed: the card always shows the current inputs' rate.
        connect(use, &QPushButton::clicked, this,
                [this] { store_.kits().takeToolRate(measuredRate()); });
        flow->addWidget(use);
        return row;
    });
    pad.end();
}

} // namespace trevanor
