// The plan under six fixed model settings, side by side.
#include "trevanor/planner/results/compare_view.hpp"

#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/deco/planning_variants.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace trevanor {

using namespace ResultWidgets;

// Runs one plan through a list of models on a worker thread and lays the results out as a table
// with a column per model. setPlan() starts a run when the key has changed; its results go to
// showGrid() and its error to showFailure(). showGrid() turns the results into grid_ and builds
// the labels from it row by row: status, model, stop time per depth, totals. grid_ still holds the
// previous table while a new run is computing or after it has failed.
CompareView::CompareView(QWidget* parent) : CalculatedView(parent) {
    setObjectName("compareView");
}

void CompareView::setPlan(const ostrakel::PlanInput& input, bool emergency) {
    if (!changeKey(input, emergency)) {
        return;
    }
    // The input and flag are captured by value, so the worker has its own copy and the table is
    // later built from the same plan that was calculated, whatever the caller does with its own in
    // the meantime.
    run().start(
        std::chrono::milliseconds(0), std::chrono::seconds(20),
        [input, emergency](const ostrakel::CancellationToken&) {
            return ostrakel::Planning::compare(input, ostrakel::ModelCompareGrid::models(),
                                               emergency);
        },
        [this, input, emergency](std::vector<ostrakel::PlanResult> results) {
            showGrid(input, emergency, results);
        },
        [this](const std::exception_ptr& error) { showFailure(error); });
}

void CompareView::showGrid(const ostrakel::PlanInput& input, bool emergency,
                           const std::vector<ostrakel::PlanResult>& results) {
    grid_ = ostrakel::ModelCompareGrid::build(input, emergency, results);
    auto* column = freshContent();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget(scroll);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    using namespace ostrakel::ResultGridText;
    const QColor primary = palette().color(QPalette::WindowText);
    // The helpers below capture row by reference and write into the row it holds, so each block
    // raises it when done. With three depths: status 0, model 1, divider 2, depths 3 to 5, divider
    // 6, totals 7 to 11.
    int row = 0;
    const auto labelCell = [&](const QString& title, bool bold) {
        auto* l = label(title, holder);
        QFont f = l->font();
        f.setBold(bold);
        l->setFont(f);
        grid->addWidget(l, row, 0, Qt::AlignLeft);
    };
    // c counts the models from 0, and the labels take grid column 0, hence c + 1. The object name
    // uses c and the grid row, dividers included: the first depth under the first model is
    // compareView.cell.3.0.
    const auto valueCell = [&](int c, const std::string& value, bool bold, const QColor& tint) {
        auto* l = label(qs(value), holder);
        QFont f = monospaced(l->font());
        f.setBold(bold);
        l->setFont(f);
        colour(l, tint);
        l->setObjectName(QString("compareView.cell.%1.%2").arg(row).arg(c));
        grid->addWidget(l, row, c + 1, Qt::AlignRight);
        return l;
    };
    const auto divider = [&] {
        auto* line = new QFrame(holder);
        line->setFrameShape(QFrame::HLine);
        // The span takes in the label column as well: six models give 7.
        grid->addWidget(line, row++, 0, 1, int(grid_.columns.size()) + 1);
    };
    labelCell(text(status), false);
    for (std::size_t c = 0; c < grid_.columns.size(); ++c) {
        const auto& col = grid_.columns[c];
        auto* l = valueCell(int(c), ostrakel::I18n::text(col.failed ? failed : ok), false,
                            col.failed ? Colours::red : primary);
        l->setToolTip(qs(col.error));
    }
    ++row;
    labelCell(text(model), true);
    for (std::size_t c = 0; c < grid_.columns.size(); ++c) {
        valueCell(int(c), grid_.columns[c].model, true, primary);
    }
    ++row;
    divider();
    for (std::size_t d = 0; d < grid_.depths.size(); ++d) {
        labelCell(qs(grid_.depthLabels[d]), false);
        for (std::size_t c = 0; c < grid_.columns.size(); ++c) {
            // The index is not checked, so each column must carry a hold for every depth, a failed
            // one too.
            valueCell(int(c), grid_.columns[c].holds[d], false, primary);
        }
        ++row;
    }
    divider();
    // member is a pointer to a field of Column, so one helper serves all the totals.
    const auto totalRow = [&](const QString& title, bool bold, auto member) {
        labelCell(title, bold);
        for (std::size_t c = 0; c < grid_.columns.size(); ++c) {
            valueCell(int(c), grid_.columns[c].*member, bold, primary);
        }
        ++row;
    };
    using Column = ostrakel::ModelCompareGrid::Column;
    totalRow(text(totalStops), true, &Column::totalStops);
    totalRow(qs(grid_.ttsLabel), true, &Column::tts);
    totalRow(ResultWidgets::text(ostrakel::TextId{483}), true, &Column::runtime);
    totalRow(text(firstStop), false, &Column::firstStop);
    totalRow("CNS %", false, &Column::cns);
    // row is now one past the last total; this empty row takes the spare height and keeps the
    // table packed at the top.
    grid->setRowStretch(row, 1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    column->addWidget(caption(text(modelsNote), this));
    markReady();
}

} // namespace trevanor
