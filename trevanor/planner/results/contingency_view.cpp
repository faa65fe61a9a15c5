// What a deeper or longer dive costs.
#include "trevanor/planner/results/contingency_view.hpp"

#include "trevanor/planner/lost_gas_section.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/deco/planning_variants.hpp"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <vector>

namespace trevanor {

using namespace ResultWidgets;

namespace {

// Calculates a plan's deeper and longer variants on a worker thread and shows them as a table of
// depth rows and time columns, with a lost gas section below it for some plans. setPlan() starts a
// run when the key has changed; the variants are built into a grid for showGrid(), and an error
// goes to showFailure(). The table is made anew for each result, but the lost gas section is made
// once and moved: beforeClear() parks it directly under this view, and showGrid() puts it into the
// new table's holder when the plan calls for it.
constexpr int minCellWidth = 70;

} // namespace

ContingencyView::ContingencyView(Store& store, QWidget* parent)
    : CalculatedView(parent), store_(store) {
    setObjectName("contingencyView");
}

LostGasSection* ContingencyView::lostGas() const {
    // The parent tells where the section is. As a direct child of this view it is parked outside
    // the grid, so null is returned until a grid takes it in again.
    return lostGas_ && lostGas_->parentWidget() != this ? lostGas_.data() : nullptr;
}

// The section keeps the diver's pick and its answer across new grids, so it is taken out of
// the content before the content is thrown away.
void ContingencyView::beforeClear() {
    // A new plan empties the content twice, in beginComputing() and again in showGrid(). The
    // second time the section is already parked and is left alone.
    if (lostGas_ && lostGas_->parentWidget() != this) {
        lostGas_->hide();
        lostGas_->setParent(this);
    }
}

void ContingencyView::setPlan(const ostrakel::PlanInput& input, bool emergency,
                              std::vector<double> depthDeltas, std::vector<double> timeDeltas) {
    if (!changeKey(input, emergency)) {
        return;
    }
    // Both the calculation and the grid get copies of the same input and deltas, so the heads of
    // the table belong to the variants that were calculated.
    run().start(
        std::chrono::milliseconds(0), std::chrono::seconds(20),
        [input, emergency, depthDeltas, timeDeltas](const ostrakel::CancellationToken&) {
            return ostrakel::Planning::contingencies(input, depthDeltas, timeDeltas, emergency);
        },
        [this, input, emergency, depthDeltas,
         timeDeltas](std::vector<ostrakel::Planning::Contingency> variants) {
            showGrid(ostrakel::ContingencyGrid::build(input, emergency, depthDeltas, timeDeltas,
                                                      variants),
                     input, emergency);
        },
        [this](const std::exception_ptr& error) { showFailure(error); });
}

void ContingencyView::showGrid(const ostrakel::ContingencyGrid::Grid& grid,
                               const ostrakel::PlanInput& input, bool emergency) {
    grid_ = grid;
    // Has to come before the section is placed below: it moves the section out of the old content,
    // and run later it would take it out of the new holder.
    auto* column = freshContent();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget(scroll);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(8, 8, 8, 8);
    auto* title = headline(qs(grid_.title), holder);
    title->setObjectName("contingencyView.title");
    stack->addWidget(title);
    auto* cells = new QGridLayout();
    cells->setHorizontalSpacing(16);
    cells->setVerticalSpacing(6);
    cells->addWidget(caption(qs(grid_.corner), holder), 0, 0, Qt::AlignCenter);
    const auto bold = [](QLabel* l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    for (std::size_t t = 0; t < grid_.timeHeads.size(); ++t) {
        cells->addWidget(bold(label(qs(grid_.timeHeads[t]), holder)), 0, int(t) + 1,
                         Qt::AlignCenter);
    }
    const QColor primary = palette().color(QPalette::WindowText);
    std::vector<QFrame*> boxes;
    int widest = 0;
    for (std::size_t d = 0; d < grid_.depthHeads.size(); ++d) {
        cells->addWidget(bold(label(qs(grid_.depthHeads[d]), holder)), int(d) + 1, 0,
                         Qt::AlignCenter);
        // Row 0 and column 0 hold the heads, so cells[d][t] sits one further each way: cells[1][2]
        // goes to row 2, column 3, yet its name ends in 1.2.
        for (std::size_t t = 0; t < grid_.cells[d].size(); ++t) {
            const auto& cell = grid_.cells[d][t];
            auto* box = new QFrame(holder);
            box->setObjectName(QString("contingencyView.cell.%1.%2").arg(d).arg(t));
            QColor fill = cell.highlight ? palette().color(QPalette::Highlight) : secondary(this);
            fill.setAlphaF(cell.highlight ? 0.15f : 0.08f);
            box->setStyleSheet(QString("QFrame#%1 { background: %2; border-radius: 6px; }")
                                   .arg(box->objectName(), fill.name(QColor::HexArgb)));
            auto* lines = new QVBoxLayout(box);
            lines->setContentsMargins(4, 4, 4, 4);
            lines->setSpacing(0);
            auto* main = label(qs(cell.main), box);
            main->setAlignment(Qt::AlignCenter);
            QFont big = monospaced(main->font());
            // Enlarged by a quarter, 12 points to 15, and set before the size hint is read below,
            // so that widest counts the larger figure.
            big.setPointSizeF(big.pointSizeF() * 1.25);
            main->setFont(big);
            // gasOk counts only for a cell that is present; an absent one keeps the normal text
            // colour and gets no second line.
            colour(main, cell.present && !cell.gasOk ? Colours::red : primary);
            lines->addWidget(main);
            widest = std::max(widest, main->sizeHint().width());
            if (cell.present) {
                auto* second = caption(qs(cell.second), box);
                second->setObjectName(box->objectName() + ".second");
                second->setAlignment(Qt::AlignCenter);
                // One line: wrapped in a narrow cell it is cut off under the figure above.
                second->setWordWrap(false);
                lines->addWidget(second);
                widest = std::max(widest, second->sizeHint().width());
            }
            boxes.push_back(box);
            cells->addWidget(box, int(d) + 1, int(t) + 1, Qt::AlignCenter);
        }
    }
    // One width for every cell, the widest line's in the diver's language, so the columns stay
    // even.
    const QMargins edges = boxes.empty() ? QMargins() : boxes.front()->layout()->contentsMargins();
    // Set in a second pass, as widest is known only after the last cell. With margins of 4 on each
    // side, a widest line of 90 gives 98, while one of 50 gives 58 and is raised to minCellWidth,
    // 70.
    for (auto* box : boxes) {
        box->setFixedWidth(std::max(minCellWidth, widest + edges.left() + edges.right()));
    }
    stack->addLayout(cells);
    stack->addWidget(caption(text(ostrakel::ResultGridText::contingencyNote), holder));
    for (const auto& error : grid_.errors) {
        auto* line = label(qs(error), holder, true);
        colour(line, Colours::red);
        stack->addWidget(line);
    }
    // For an emergency plan, or when shows() says no, a section made earlier stays parked and
    // hidden with the input it last had, and lostGas() returns null.
    if (!emergency && LostGasSection::shows(input)) {
        auto* divider = new QFrame(holder);
        divider->setObjectName("contingencyView.lostGasDivider");
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Sunken);
        stack->addSpacing(4);
        stack->addWidget(divider);
        stack->addSpacing(4);
        // Only the first grid that needs the section creates it; later ones move the same widget
        // in and hand it the new input, which keeps its state.
        if (lostGas_) {
            lostGas_->setParent(holder);
            lostGas_->setInput(input);
        } else {
            lostGas_ = new LostGasSection(store_, input, holder);
        }
        // setParent() hides a widget, so a section that was moved back in must be shown again.
        lostGas_->show();
        stack->addWidget(lostGas_);
    }
    stack->addStretch(1);
    // The holder gets its layout before this call, as QScrollArea requires of a widget that is
    // laid out.
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    // Comes last, so the content replaces the computing line only once the table is complete.
    markReady();
}

} // namespace trevanor
