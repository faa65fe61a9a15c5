// A small table of text cells in a cave result card.
#include "trevanor/cave/vizu_cells_grid.hpp"

#include "trevanor/planner/results/result_widgets.hpp"

#include <QGridLayout>
#include <QLabel>

namespace trevanor {

using namespace ResultWidgets;

VizuCellsGrid::VizuCellsGrid(std::vector<std::string> header,
                             std::vector<std::vector<std::string>> cells, std::set<int> trailing,
                             std::vector<Mark> rowMarks, QWidget* parent, std::set<int> wrapped)
    : QWidget(parent), rows_(std::move(cells)), marks_(std::move(rowMarks)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    const auto align = [&trailing](int column) {
        return (trailing.contains(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    };
    int at = 0;
    if (!header.empty()) {
        for (std::size_t c = 0; c < header.size(); ++c) {
            auto* cell = caption(qs(header[c]), this);
            colour(cell, secondary(this));
            grid->addWidget(cell, at, int(c), align(int(c)));
        }
        ++at;
    }
    for (std::size_t r = 0; r < rows_.size(); ++r, ++at) {
        const Mark mark = r < marks_.size() ? marks_[r] : Mark{};
        for (std::size_t c = 0; c < rows_[r].size(); ++c) {
            auto* cell = label(qs(rows_[r][c]), this);
            cell->setObjectName(QStringLiteral("vizuCells.%1.%2").arg(r).arg(c));
            cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
            cell->setWordWrap(wrapped.contains(int(c)));
            QFont font = monospaced(cell->font());
            font.setBold(mark.strong);
            cell->setFont(font);
            if (mark.danger) {
                colour(cell, Colours::red);
            }
            // A wrapped cell fills its column, else it keeps one line's width.
            grid->addWidget(cell, at, int(c),
                            wrapped.contains(int(c)) ? Qt::Alignment{} : align(int(c)));
        }
    }
    if (wrapped.empty()) {
        grid->setColumnStretch(grid->columnCount(), 1);
    }
    for (const int c : wrapped) {
        grid->setColumnStretch(c, 1);
    }
}

} // namespace trevanor
