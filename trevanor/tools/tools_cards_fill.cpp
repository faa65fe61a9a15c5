// The gas tools' blending and top-up cards.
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
#include "trevanor/widgets/gas_editor.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/gas/gas_cost.hpp"
#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace trevanor {

namespace GT = ostrakel::GasTools;
namespace WD = ostrakel::WaterDensity;
using ToolsText::line;

namespace {

// Builds the blending and top-up cards of the gas tools and recomputes the results they show. The
// building methods lay out input fields bound to members of the shared inputs `in_` and register
// named result pads. The refresh methods fetch those pads by the same names, compute from `in_`
// and write the lines, so a card must be built before it is refreshed. In the blending card, an
// edited gas, top gas or cylinder size is stored in `in_` first and the card is refreshed after
// that.
constexpr std::array<int, 4> topGases = {21, 32, 36, 100};

constexpr int airWord = 95;
/// Air as a common noun inside a sentence, where it takes no capital.
constexpr int airInSentence = 1501;

// The caller picks the catalogue text for 21, because air needs another form within a sentence
// than in a list. 100 reads as pure oxygen and the rest by percentage, so 36 gives "EAN36".
QString topGasName(int o2, int airText = airWord) {
    switch (o2) {
    case 21:
        return Catalog::text(airText);
    case 100:
        return QStringLiteral("O₂");
    default:
        return QStringLiteral("EAN%1").arg(o2);
    }
}

// The fixed width lines up the fields of rows that stand under each other; wrapping lets a long
// translation take a second line instead of being cut off.
QLabel* fixedCaption(int id, int width, QWidget* parent) {
    auto* label = new QLabel(Catalog::text(id), parent);
    label->setFixedWidth(width);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The order of the calls is the order on screen: both gas rows, the top gas, the amounts, the
// cylinder size, the cost. The cylinder size stands between amounts and cost, which is why the
// results need two pads.
QWidget* ToolsView::blend() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Member pointers let one lambda build both rows: `gas` and `bar` say which inputs a row
    // edits.
    const auto gasRow = [this, content, column](int caption, ostrakel::Gas Inputs::*gas,
                                                const char* stem, double Inputs::*bar,
                                                double lowerBar) {
        auto* row = new FlowLayout(8, 6);
        auto* label = fixedCaption(caption, 60, content);
        label->setAlignment(Qt::AlignCenter);
        row->addWidget(label);
        auto* editor = new GasEditor(in_.*gas, false, content);
        editor->setStem(QStringLiteral("tools.blend.") + QString::fromLatin1(stem));
        // `gas` is captured by value because the slot runs long after this call has returned. The
        // input is stored before the refresh, which reads it back from `in_`.
        connect(editor, &GasEditor::gasEdited, this, [this, gas](const ostrakel::Gas& g) {
            in_.*gas = g;
            refreshCards(blendBit);
        });
        row->addWidget(editor);
        // The joined name is a temporary that lives only until this statement ends, so `field`
        // must not keep the pointer.
        row->addWidget(field((std::string("blend.") + stem + "Bar").c_str(), {}, 10, lowerBar, 300,
                             {}, 0, false, true, false, bar, content));
        column->addLayout(row);
    };
    // The present pressure may be 0, for an empty cylinder, while the target starts at 10.
    gasRow(ToolsText::blendNow, &Inputs::startGas, "start", &Inputs::startBar, 0);
    gasRow(ToolsText::blendTarget, &Inputs::targetGas, "target", &Inputs::targetBar, 10);
    auto* pickRow = new FlowLayout(8, 6);
    pickRow->addWidget(new QLabel(Catalog::text(ToolsText::topGas), content));
    auto* pick = new QComboBox(content);
    pick->setObjectName("tools.blend.top");
    pick->setFocusPolicy(Qt::StrongFocus);
    for (int o2 : topGases) {
        // The oxygen percentage travels as item data, so the handler does not depend on the order
        // of the list or on the translated names.
        pick->addItem(topGasName(o2), o2);
    }
    pick->setCurrentIndex(0);
    // `activated` fires only for a choice made by the user, so setting the index in code starts no
    // refresh.
    connect(pick, &QComboBox::activated, this, [this, pick](int index) {
        in_.topO2 = pick->itemData(index).toInt();
        refreshCards(blendBit);
    });
    pickRow->addWidget(pick);
    column->addLayout(pickRow);

    auto* amounts = new QVBoxLayout;
    column->addLayout(amounts);
    addPad("blend", amounts);
    fillSize_ = new CylinderSizeField({.label = Catalog::text(1287),
                                       .lowerLitres = 1,
                                       .upperLitres = 40,
                                       .width = 64,
                                       .help = {}},
                                      in_.fillL, in_.targetBar, content);
    fillSize_->setStem("tools.blend.fill");
    connect(fillSize_, &CylinderSizeField::litresEdited, this, [this](double litres) {
        in_.fillL = litres;
        refreshCards(blendBit);
    });
    column->addWidget(fillSize_);
    auto* cost = new QVBoxLayout;
    column->addLayout(cost);
    addPad("blendCost", cost);
    return content;
}

// Both pads are ended on either path. The cylinder size and the cost mean something only for a
// blend that can be made, so an impossible one hides the field and writes no cost lines.
void ToolsView::refreshBlend() {
    ResultsPad& pad = results("blend");
    ResultsPad& costPad = results("blendCost");
    // The inputs keep the top gas as a whole percentage and the gas takes fractions: 32 becomes
    // 0.32, with no helium.
    const auto r = GT::blend(in_.startGas, in_.startBar, in_.targetGas, in_.targetBar,
                             ostrakel::Gas(in_.topO2 / 100.0, 0));
    fillSize_->setVisible(r.isPossible);
    if (!r.isPossible) {
        ToolsTint::set(pad.line(Catalog::text(ToolsText::notPossible), "tools.blend.impossible"),
                       ResultWidgets::Colours::red);
        pad.end();
        costPad.end();
        return;
    }
    // Set only when the cylinder must be let down before anything is added, so this line comes
    // before the gases.
    if (r.drainTo) {
        pad.line(q(ostrakel::I18n::text(ToolsText::drainTo, ToolsText::pressure(*r.drainTo))),
                 "tools.blend.drain", true);
    }
    pad.line(q(ostrakel::I18n::text(ToolsText::addHe, ToolsText::pressure(r.addHe, 1))),
             "tools.blend.he", true);
    pad.line(q(ostrakel::I18n::text(ToolsText::addO2, ToolsText::pressure(r.addO2, 1))),
             "tools.blend.o2", true);
    pad.line(q(ostrakel::I18n::text(ToolsText::addTop,
                                    topGasName(in_.topO2, airInSentence).toStdString(),
                                    ToolsText::pressure(r.addTop, 1))),
             "tools.blend.top", true);
    pad.end();
    // Made anew only when the fill pressure changed; a change of units goes through refresh.
    fillSize_->setValue(in_.fillL, in_.targetBar);

    const ostrakel::GasPrices& prices = store_.kits().gasPrices();
    // One price above zero is enough to show a cost; prices left at zero then simply add nothing
    // for helium, oxygen or the fee. The note appears only when none of the four is set.
    if (prices.heliumPerL > 0 || prices.oxygenPerL > 0 || prices.airPerL > 0 ||
        prices.fillFee > 0) {
        // Bar times cylinder litres gives litres of gas: 50 bar of helium in 12 litres is 600
        // litres, which at 0.03 per litre costs 18. The fill fee is added once, whatever the
        // amounts.
        const double helium = r.addHe * in_.fillL * prices.heliumPerL;
        const double oxygen = r.addO2 * in_.fillL * prices.oxygenPerL;
        const double top = ostrakel::GasCost::ofGas(r.topGas, in_.fillL * r.addTop, prices);
        const double total = top + (oxygen + helium) + prices.fillFee;
        costPad.line(q(ostrakel::I18n::text(1283, ostrakel::GasCost::format(total, prices))),
                     "tools.blend.cost", true);
    } else {
        costPad.line(Catalog::text(1286), "tools.blend.noPrices", false, TextStyles::note);
    }
    // A second check of the computed amounts against the start and target pressures; it can still
    // report the blend as not possible after the amounts have been written.
    const bool addsUp = ToolsMath::blendAddsUp(r, in_.startBar, in_.targetBar);
    auto* check = costPad.line(
        addsUp ? q(ostrakel::I18n::text(ToolsText::addsUp, ToolsText::pressure(in_.targetBar)))
               : Catalog::text(ToolsText::notPossible),
        "tools.blend.check", false, TextStyles::caption);
    if (addsUp) {
        ToolsTint::plain(check);
        check->setForegroundRole(QPalette::PlaceholderText);
    } else {
        ToolsTint::set(check, ResultWidgets::Colours::red);
    }
    costPad.end();
}

// Rows follow the sum itself: the mix and pressure in the cylinder, then the mix added and the
// final pressure. The caption below the result is fixed text and is not touched by a refresh.
QWidget* ToolsView::topUp() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    const auto mixRow = [this, content, column](int caption, const char* stem, double Inputs::*o2,
                                                double Inputs::*he) {
        auto* row = new FlowLayout(8, 6);
        const std::string base = std::string("topUp.") + stem;
        // Made before the caption, which takes its margin and height from this field, but added to
        // the row after it.
        auto* o2Field = field((base + "O2").c_str(), QStringLiteral("O₂"), 1, 0, 100, "%", 1, false,
                              false, false, o2, content);
        // The row is as tall as the fields with the room of their messages: the caption stands
        // on the line of their numbers, not in the middle of that room.
        auto* label = fixedCaption(caption, 120, content);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Half the difference in height centres the caption on the number: a 28 pixel line edit
        // and a 16 pixel font give 6 pixels. The lower bound of 0 covers a font taller than the
        // edit.
        label->setContentsMargins(
            0,
            std::max(0, (o2Field->lineEdit()->sizeHint().height() - label->fontMetrics().height()) /
                            2),
            0, 0);
        label->setMinimumHeight(o2Field->sizeHint().height());
        row->addWidget(label);
        row->addWidget(o2Field);
        row->addWidget(field((base + "He").c_str(), QStringLiteral("He"), 5, 0, 100, "%", 1, false,
                             false, false, he, content));
        column->addLayout(row);
    };
    const auto barRow = [this, content, column](int label, const char* stem, double lower,
                                                double Inputs::*bar) {
        auto* row = new FlowLayout(8, 6);
        row->addWidget(field(stem, Catalog::text(label), 10, lower, 300, {}, 0, false, true, false,
                             bar, content));
        column->addLayout(row);
    };
    // The cylinder may start at 0 bar, but the final pressure must be at least 1.
    mixRow(2641, "start", &Inputs::tuO2, &Inputs::tuHe);
    barRow(2642, "topUp.startBar", 0, &Inputs::tuBar);
    mixRow(2643, "add", &Inputs::tuAddO2, &Inputs::tuAddHe);
    barRow(2644, "topUp.final", 1, &Inputs::tuFinal);
    auto* result = new QVBoxLayout;
    column->addLayout(result);
    addPad("topUp", result);
    auto* caption = line(Catalog::text(2649), "tools.topUp.caption", content);
    TextStyles::note(caption);
    column->addWidget(caption);
    return content;
}

// The calculation yields either an error or a result. An error is shown as the only line, and the
// return after it is what makes the plain `std::get` below valid, as that would throw if the error
// were held.
void ToolsView::refreshTopUp() {
    ResultsPad& pad = results("topUp");
    const auto outcome =
        GT::topUp(in_.tuO2, in_.tuHe, in_.tuBar, in_.tuAddO2, in_.tuAddHe, in_.tuFinal);
    if (const auto* error = std::get_if<GT::TopUpError>(&outcome)) {
        ToolsTint::set(
            pad.line(q(ostrakel::I18n::text(GT::messageId(*error).value)), "tools.topUp.error"),
            ResultWidgets::Colours::red);
        pad.end();
        return;
    }
    const auto& t = std::get<GT::TopUpResult>(outcome);
    pad.line(q(ostrakel::TopUpText::resultText(t)), "tools.topUp.result", true, [](QLabel* mix) {
        QFont big = mix->font();
        big.setPointSizeF(big.pointSizeF() * 1.2);
        mix->setFont(big);
    });
    pad.line(q(ostrakel::I18n::text(
                 2646, ostrakel::Units::number(t.addedBar, ostrakel::UnitQuantity::pressure) + " " +
                           ostrakel::Units::label(ostrakel::UnitQuantity::pressure))),
             "tools.topUp.added");
    // A mix without oxygen reaches no oxygen pressure limit at any depth, so it has no MOD, and
    // the lines that rest on one are left out.
    if (t.o2Percent / 100.0 > 0) {
        const auto water = env();
        const ostrakel::Gas g = t.gas();
        // The END and the density below are those at the MOD shown.
        const double m14 = ToolsText::modMetres(g, 1.4, water);
        pad.line(q(ostrakel::I18n::text(2647, ToolsText::mod(g, 1.4, water).toStdString(),
                                        ToolsText::mod(g, 1.6, water).toStdString())),
                 "tools.topUp.mod", true);
        const double rho = ToolsMath::density(g, m14, water);
        auto* atMod =
            pad.line(q(ostrakel::I18n::text(
                         2648, ToolsText::depth(GT::end(g, m14, water, true)).toStdString(),
                         ToolsText::density(rho).toStdString())),
                     "tools.topUp.atMod");
        // The colour follows the density at that depth, so it can change with the mix and with the
        // water.
        ToolsTint::set(atMod, ToolsText::densityColour(rho, palette().color(QPalette::WindowText)));
    }
    pad.end();
}

} // namespace trevanor
