// The gas tools' gas-at-depth, best-mix and nitrox-table cards.
#include "trevanor/tools/tools_view.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/gas_editor.hpp"
#include "trevanor/controls/num_field.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/tools/tools_math.hpp"
#include "trevanor/tools/tools_text.hpp"

#include "ostrakel/deco/gas_tools.hpp"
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

constexpr std::array<int, 6> tableGases = {100, 80, 50, 36, 32, 21};
constexpr std::array<double, 3> tablePressures = {1.6, 1.4, 1.2};

/// A two-column grid whose rows are a label and a bold value.
QGridLayout* pairGrid(QVBoxLayout* column) {
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(12);
    column->addLayout(grid);
    return grid;
}

QLabel* pairRow(QGridLayout* grid, QWidget* parent, const QString& label, const QString& value,
                const QString& name) {
    const int row = grid->rowCount();
    grid->addWidget(line(label, name + ".label", parent), row, 0);
    auto* shown = line(value, name, parent, true);
    grid->addWidget(shown, row, 1);
    return shown;
}

} // namespace

QWidget* ToolsView::gasAtDepth() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* gas = new GasEditor(in_.gas, false, content);
    gas->setStem("tools.gasAtDepth.gas");
    connect(gas, &GasEditor::gasEdited, this, [this](const ostrakel::Gas& g) {
        in_.gas = g;
        refresh();
    });
    column->addWidget(gas);
    column->addWidget(depthRow("gasAtDepth", content));
    results_["gasAtDepth"] = {column, nullptr};
    return content;
}

void ToolsView::refreshGasAtDepth() {
    QVBoxLayout* column = results("gasAtDepth");
    QWidget* parent = column->parentWidget();
    const auto water = env();
    const QColor primary = palette().color(QPalette::WindowText);
    const ostrakel::Gas& gas = in_.gas;
    auto* grid = pairGrid(column);
    const QString stem = QStringLiteral("tools.gasAtDepth.");
    pairRow(grid, parent, q(ostrakel::I18n::text(ToolsText::modAt, WD::decimalText(in_.ppO2, 1))),
            q(ostrakel::I18n::text(ToolsText::depthText,
                                   WD::decimalText(GT::modShown(gas, in_.ppO2, water, 1), 1))),
            stem + "mod");
    const double pp = GT::ppO2(gas, in_.depth, water);
    auto* ppShown = pairRow(grid, parent,
                            q(ostrakel::I18n::text(ToolsText::ppO2At, ToolsText::whole(in_.depth))),
                            q(WD::decimalText(pp, 2)), stem + "ppO2");
    if (pp > 1.6) {
        ToolsText::tint(ppShown, ResultWidgets::Colours::red);
    }
    pairRow(grid, parent, Catalog::text(ToolsText::endO2),
            ToolsText::depth(GT::end(gas, in_.depth, water, true)), stem + "endO2");
    pairRow(grid, parent, Catalog::text(ToolsText::endNoO2),
            ToolsText::depth(GT::end(gas, in_.depth, water, false)), stem + "endNoO2");
    pairRow(grid, parent, QStringLiteral("EAD"), ToolsText::depth(GT::ead(gas, in_.depth, water)),
            stem + "ead");
    const double rho = ToolsMath::density(gas, in_.depth, water);
    auto* densityShown = pairRow(grid, parent, Catalog::text(ToolsText::densityRow),
                                 ToolsText::density(rho), stem + "density");
    ToolsText::tint(densityShown, ToolsText::densityColour(rho, primary));
    pairRow(grid, parent, Catalog::text(ToolsText::surfaceRow),
            gas.fO2 < 0.18
                ? q(ostrakel::I18n::text(ToolsText::hypoxic,
                                         WD::decimalText(water.surfacePressureBar() * gas.fO2, 2)))
                : Catalog::text(ToolsText::breathable),
            stem + "surface");
}

ostrakel::Gas ToolsView::bestMix() const {
    return GT::bestMix(in_.depth, in_.ppO2, in_.endTarget, env(), true);
}

QWidget* ToolsView::bestMixCard() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(depthRow("bestMix", content));
    auto* endRow = new FlowLayout(8, 6);
    endRow->addWidget(field("bestMix.end", QStringLiteral("END ≤"), 5, 15, 60, {}, 0, true, false,
                            false, &Inputs::endTarget, content));
    column->addLayout(endRow);
    results_["bestMix"] = {column, nullptr};
    return content;
}

void ToolsView::refreshBestMix() {
    QVBoxLayout* column = results("bestMix");
    QWidget* parent = column->parentWidget();
    const auto water = env();
    const ostrakel::Gas best = bestMix();
    auto* shown = line(q(ostrakel::I18n::text(ToolsText::bestMixValue, best.name())),
                       "tools.bestMix.best", parent, true);
    QFont big = shown->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    shown->setFont(big);
    column->addWidget(shown);
    const ostrakel::Gas nitroxOnly = GT::bestMix(in_.depth, in_.ppO2, std::nullopt, water, true);
    column->addWidget(
        line(q(ostrakel::I18n::text(
                 ToolsText::nitroxAlone, nitroxOnly.name(),
                 // With its unit: a bare number of metres misleads in feet.
                 ToolsText::depth(GT::end(nitroxOnly, in_.depth, water, true)).toStdString())),
             "tools.bestMix.nitrox", parent));
    auto* use = new QPushButton(Catalog::text(ToolsText::useInPlan), parent);
    use->setObjectName("tools.bestMix.use");
    connect(use, &QPushButton::clicked, this, [this, best] { store_.useToolGas(best); });
    auto* row = new FlowLayout(8, 6);
    row->addWidget(use);
    column->addLayout(row);
}

QWidget* ToolsView::nitrox() {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    results_["nitrox"] = {column, nullptr};
    return content;
}

void ToolsView::refreshNitrox() {
    QVBoxLayout* column = results("nitrox");
    QWidget* parent = column->parentWidget();
    const auto water = env();
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(16);
    grid->addWidget(line(Catalog::text(83), "tools.nitrox.head.gas", parent, true), 0, 0);
    for (std::size_t c = 0; c < tablePressures.size(); ++c) {
        static const std::array<QString, 3> heads = {QStringLiteral("1.6"), QStringLiteral("1.4"),
                                                     QStringLiteral("1.2")};
        grid->addWidget(line(heads[c], QStringLiteral("tools.nitrox.head.%1").arg(c), parent, true),
                        0, static_cast<int>(c) + 1);
    }
    for (std::size_t r = 0; r < tableGases.size(); ++r) {
        const int o2 = tableGases[r];
        const ostrakel::Gas gas(o2 / 100.0, 0);
        const int row = static_cast<int>(r) + 1;
        grid->addWidget(line(q(gas.name()), QStringLiteral("tools.nitrox.%1.name").arg(o2), parent),
                        row, 0);
        for (std::size_t c = 0; c < tablePressures.size(); ++c) {
            grid->addWidget(line(ToolsText::depth(GT::modShown(gas, tablePressures[c], water, 0)),
                                 QStringLiteral("tools.nitrox.%1.%2").arg(o2).arg(c), parent),
                            row, static_cast<int>(c) + 1);
        }
    }
    grid->setColumnStretch(4, 1);
    column->addLayout(grid);
}

} // namespace trevanor
