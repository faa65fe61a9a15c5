// The gas tools' gas-at-depth, best-mix and nitrox-table cards.
#include "trevanor/tools/tools_view.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/tools/tools_math.hpp"
#include "trevanor/tools/tools_pad.hpp"
#include "trevanor/tools/tools_text.hpp"
#include "trevanor/widgets/gas_editor.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace trevanor {

namespace GT = ostrakel::GasTools;
namespace WD = ostrakel::WaterDensity;
using ToolsText::line;

namespace {

// Builds and refreshes three cards: the figures of one gas at a depth, the best mix for a depth,
// and a table of nitrox depth limits. A builder lays out the card's inputs, if it has any, and
// adds a pad under the card's name; the matching refresh fetches that pad by the same name. Inputs
// live in `in_`, and a refresh works its figures out from them and from `env()`. It then hands
// every row to the pad again and closes with `pad.end()`, which drops whatever was not handed out.
constexpr std::array<int, 6> tableGases = {100, 80, 50, 36, 32, 21};
// The position here is also the table column, shifted by one for the gas names, and the last part
// of each cell's name.
constexpr std::array<double, 3> tablePressures = {1.6, 1.4, 1.2};

/// A two-column grid whose rows are a label and a bold value, made once.
QWidget* pairGrid(QWidget* parent) {
    auto* block = new QWidget(parent);
    // The grid is installed as the block's own layout, which is how `pairRow` gets it back later
    // from the block alone.
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(12);
    return block;
}

// Hands out both labels of a row and returns the value's, so the caller can tint it. `name` is the
// value's key in the pad and `name.label` the caption's; both must be unique within the card, or
// two rows would share one label.
QLabel* pairRow(ResultsPad& pad, QWidget* block, int row, const QString& label,
                const QString& value, const QString& name) {
    // The cast is unchecked: `block` must come from `pairGrid` or hold another `QGridLayout`.
    auto* grid = static_cast<QGridLayout*>(block->layout());
    pad.cell(label, name + ".label", [&] {
        auto* made = line(label, name + ".label", block);
        grid->addWidget(made, row, 0);
        return made;
    });
    // `row` counts only when the label is made. On later refreshes the kept label gets new text
    // but stays in its cell, so a row's number has to stay the same from one refresh to the next.
    return pad.cell(value, name, [&] {
        auto* made = line(value, name, block, true);
        grid->addWidget(made, row, 1);
        return made;
    });
}

} // namespace

QWidget* ToolsView::gasAtDepth() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* gas = new GasEditor(in_.gas, false, content);
    gas->setStem("tools.gasAtDepth.gas");
    // The edit is stored before the refresh, which reads `in_.gas` and not the editor. Only this
    // card's bit is passed, as the other two cards here do not use that gas.
    connect(gas, &GasEditor::gasEdited, this, [this](const ostrakel::Gas& g) {
        in_.gas = g;
        refreshCards(gasAtDepthBit);
    });
    column->addWidget(gas);
    column->addWidget(depthRow("gasAtDepth", content));
    addPad("gasAtDepth", column);
    return content;
}

// The seven rows have fixed numbers and are handed out on every refresh, whatever the values. A
// row skipped in one case would be deleted by `end` and made anew later.
void ToolsView::refreshGasAtDepth() {
    ResultsPad& pad = results("gasAtDepth");
    const auto water = env();
    const QColor primary = palette().color(QPalette::WindowText);
    const ostrakel::Gas& gas = in_.gas;
    QWidget* grid = pad.block(QStringLiteral("tools.gasAtDepth.grid"), pairGrid);
    const QString stem = QStringLiteral("tools.gasAtDepth.");
    pairRow(pad, grid, 0, q(ostrakel::I18n::text(ToolsText::modAt, WD::decimalText(in_.ppO2, 1))),
            ToolsText::mod(gas, in_.ppO2, water), stem + "mod");
    // Worked out once, so the text and the warning colour below come from the same unrounded
    // figure.
    const double pp = GT::ppO2(gas, in_.depth, water);
    auto* ppShown =
        pairRow(pad, grid, 1,
                q(ostrakel::I18n::text(
                    ToolsText::ppO2At,
                    ostrakel::Units::format(in_.depth, ostrakel::UnitQuantity::depth, 0))),
                q(WD::decimalText(pp, 2)), stem + "ppO2");
    // Strictly above: exactly 1.6 stays plain. The unrounded value decides, so 1.604 turns red
    // although its two decimals read 1.60.
    if (pp > 1.6) {
        ToolsTint::set(ppShown, ResultWidgets::Colours::red);
    } else {
        // The label outlives the refresh, so a red from an earlier depth or gas has to be taken
        // off explicitly.
        ToolsTint::plain(ppShown);
    }
    // This row and the next differ only in the last argument, which sets whether oxygen counts in
    // the equivalent narcotic depth.
    pairRow(pad, grid, 2, Catalog::text(ToolsText::endO2),
            ToolsText::depth(GT::end(gas, in_.depth, water, true)), stem + "endO2");
    pairRow(pad, grid, 3, Catalog::text(ToolsText::endNoO2),
            ToolsText::depth(GT::end(gas, in_.depth, water, false)), stem + "endNoO2");
    pairRow(pad, grid, 4, QStringLiteral("EAD"), ToolsText::depth(GT::ead(gas, in_.depth, water)),
            stem + "ead");
    const double rho = ToolsMath::density(gas, in_.depth, water);
    auto* densityShown = pairRow(pad, grid, 5, Catalog::text(ToolsText::densityRow),
                                 ToolsText::density(rho), stem + "density");
    // No `plain` branch is needed here: the colour function returns `primary` for a fine density,
    // so each refresh overwrites an earlier warning colour.
    ToolsTint::set(densityShown, ToolsText::densityColour(rho, primary));
    // Used both for the row's text and for the room kept for it, so the wording that is measured
    // is the wording that can appear.
    const auto hypoxic = [](double surfacePp) {
        return q(ostrakel::I18n::text(ToolsText::hypoxic, WD::decimalText(surfacePp, 2)));
    };
    // The oxygen fraction alone picks the answer; the surface pressure only goes into the figure
    // shown. With 10 % oxygen at 1.0 bar the text gets 0.10, while 18 % or more reads as
    // breathable.
    auto* surface = pairRow(pad, grid, 6, Catalog::text(ToolsText::surfaceRow),
                            gas.fO2 < 0.18 ? hypoxic(water.surfacePressureBar() * gas.fO2)
                                           : Catalog::text(ToolsText::breathable),
                            stem + "surface");
    // Either answer takes the same room: a gas turning hypoxic moves no card below.
    ToolsText::keepRoomFor(surface, {Catalog::text(ToolsText::breathable), hypoxic(0.88)});
    pad.end();
}

// Worked out afresh from the inputs on each call and stored nowhere. The refresh and the button
// both come through here, so what is shown and what is taken over follow the same rule.
ostrakel::Gas ToolsView::bestMix() const {
    return GT::bestMix(in_.depth, in_.ppO2, in_.endTarget, env(), true);
}

QWidget* ToolsView::bestMixCard() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(depthRow("bestMix", content));
    auto* endRow = new FlowLayout(8, 6);
    // Tied to `endTarget`, the limit that `bestMix()` passes on; the nitrox line of this card
    // leaves it out.
    endRow->addWidget(field("bestMix.end", QStringLiteral("END ≤"), 5, 15, 60, {}, 0, true, false,
                            false, &Inputs::endTarget, content));
    column->addLayout(endRow);
    addPad("bestMix", column);
    return content;
}

// The pad places widgets in the order they are asked for, so the order of these calls is the order
// on the card: best mix, nitrox alone, button.
void ToolsView::refreshBestMix() {
    ResultsPad& pad = results("bestMix");
    const auto water = env();
    const ostrakel::Gas best = bestMix();
    pad.line(q(ostrakel::I18n::text(ToolsText::bestMixValue, best.name())), "tools.bestMix.best",
             true, [](QLabel* shown) {
                 // This must run only when the label is made, as the pad ensures. Run on each
                 // refresh it would enlarge the already enlarged font: 10 pt, 14 pt, 19.6 pt and
                 // so on.
                 QFont big = shown->font();
                 big.setPointSizeF(big.pointSizeF() * 1.4);
                 shown->setFont(big);
             });
    // Same depth and oxygen limit as the best mix, but with no narcotic depth target. The depth
    // printed beside it shows what leaving out that target means.
    const ostrakel::Gas nitroxOnly = GT::bestMix(in_.depth, in_.ppO2, std::nullopt, water, true);
    pad.line(q(ostrakel::I18n::text(
                 ToolsText::nitroxAlone, nitroxOnly.name(),
                 // With its unit: a bare number of metres misleads in feet.
                 ToolsText::depth(GT::end(nitroxOnly, in_.depth, water, true)).toStdString())),
             "tools.bestMix.nitrox");
    // The row has to be asked for on every refresh although nothing in it changes; otherwise `end`
    // would delete the button.
    pad.block(QStringLiteral("tools.bestMix.useRow"), [this](QWidget* parent) {
        auto* row = new QWidget(parent);
        auto* flow = new FlowLayout(8, 6, row);
        flow->setContentsMargins(0, 0, 0, 0);
        auto* use = new QPushButton(Catalog::text(ToolsText::useInPlan), row);
        use->setObjectName("tools.bestMix.use");
        // The mix shown when pressed: the card always shows the current inputs' mix.
        connect(use, &QPushButton::clicked, this, [this] { store_.kits().useToolGas(bestMix()); });
        flow->addWidget(use);
        return row;
    });
    pad.end();
}

QWidget* ToolsView::nitrox() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    addPad("nitrox", column);
    return content;
}

// Fills a header row and six gas rows. The gases and pressures are fixed, so only the environment
// and the way depths are written can change the figures.
void ToolsView::refreshNitrox() {
    ResultsPad& pad = results("nitrox");
    const auto water = env();
    QWidget* block = pad.block(QStringLiteral("tools.nitrox.grid"), [](QWidget* parent) {
        auto* made = new QWidget(parent);
        auto* grid = new QGridLayout(made);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(3);
        grid->setHorizontalSpacing(16);
        // Column 4 holds nothing. It takes up the spare width, so the four used columns stay
        // together instead of spreading over the card.
        grid->setColumnStretch(4, 1);
        return made;
    });
    auto* grid = static_cast<QGridLayout*>(block->layout());
    const auto cell = [&pad, block, grid](const QString& text, const QString& name, int row,
                                          int column, bool bold) {
        // Capturing by reference is fine here because the pad calls the maker, if at all, before
        // `cell` returns.
        pad.cell(text, name, [&] {
            auto* made = line(text, name, block, bold);
            grid->addWidget(made, row, column);
            return made;
        });
    };
    cell(Catalog::text(83), QStringLiteral("tools.nitrox.head.gas"), 0, 0, true);
    for (std::size_t c = 0; c < tablePressures.size(); ++c) {
        cell(q(WD::decimalText(tablePressures[c], 1)),
             QStringLiteral("tools.nitrox.head.%1").arg(c), 0, static_cast<int>(c) + 1, true);
    }
    for (std::size_t r = 0; r < tableGases.size(); ++r) {
        const int o2 = tableGases[r];
        // The divisor must be a double: 32 / 100 in whole numbers would give 0, not 0.32.
        const ostrakel::Gas gas(o2 / 100.0, 0);
        const int row = static_cast<int>(r) + 1;
        cell(q(ostrakel::GasWords::shown(gas.name())),
             QStringLiteral("tools.nitrox.%1.name").arg(o2), row, 0, false);
        for (std::size_t c = 0; c < tablePressures.size(); ++c) {
            // Names join the oxygen percentage and the pressure's index: `tools.nitrox.32.1` is 32
            // % at 1.4 bar, in row 5, column 2.
            cell(ToolsText::mod(gas, tablePressures[c], water),
                 QStringLiteral("tools.nitrox.%1.%2").arg(o2).arg(c), row, static_cast<int>(c) + 1,
                 false);
        }
    }
    pad.end();
}

} // namespace trevanor
