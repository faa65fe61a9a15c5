// The bailout plan beside the plan.
#include "trevanor/planner/results/bailout_view.hpp"

#include "trevanor/controls/metric_card.hpp"
#include "trevanor/controls/warnings_view.hpp"
#include "trevanor/planner/results/gas_view.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/planner/results/runtime_table.hpp"

#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::TextId;

// Shows a bailout result as a row of cards, the warnings, the gas left and the runtime table,
// stacked in that order. The constructor makes the two lasting parts, the empty top_ layout and
// table_. Each present() then empties and refills top_, while the table stays and is handed the
// new result. The caller supplies both the input and the finished result; until the first
// present() the table stands alone.
BailoutView::BailoutView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), top_(new QVBoxLayout()),
      table_(new RuntimeTable(store, false, this)) {
    setObjectName("bailoutView");
    auto* column = new QVBoxLayout(this);
    // top_ is created without a parent; adding it here hands it to the column, so the widget owns
    // it from now on.
    column->addLayout(top_);
    column->addWidget(table_, 1);
}

void BailoutView::present(const ostrakel::PlanInput& input, const ostrakel::PlanResult& result) {
    // Emptied first, since the cards, warnings and gas lines below are new widgets at each call
    // and would otherwise pile up under the old ones.
    clear(top_);
    auto* cards = new QHBoxLayout();
    const bool enough = result.hasSufficientGas();
    // A bailout that cannot be calculated has no time to show, only the reason.
    auto* tts = new MetricCard(
        text(TextId{12625}),
        result.error ? QStringLiteral("—") : qs(ostrakel::PlanFormatter::clock(result.decoTimeMin)),
        result.error ? text(TextId{12624}) : text(TextId{502}),
        result.error ? Colours::red : Colours::orange, this);
    tts->setObjectName("bailoutView.tts");
    auto* runtime =
        new MetricCard(text(TextId{473}), qs(ostrakel::PlanFormatter::clock(result.runtimeMin)),
                       qs(result.modelLabel), palette().color(QPalette::Highlight), this);
    runtime->setObjectName("bailoutView.runtime");
    auto* gas = new MetricCard(text(TextId{83}), enough ? QStringLiteral("✓") : QStringLiteral("‼"),
                               QString(), enough ? Colours::green : Colours::red, this);
    gas->setObjectName("bailoutView.gas");
    cards->addWidget(tts);
    cards->addWidget(runtime);
    cards->addWidget(gas);
    top_->addLayout(cards);
    auto* warnings = new WarningsView(this);
    warnings->setWarnings(result.warnings);
    top_->addWidget(warnings);
    addGasLeft(top_, input, result, ostrakel::GasRemaining::Scenario::bailout);
    table_->setResult(result);
}

} // namespace trevanor
