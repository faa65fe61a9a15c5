// The stages of a cave result: seven columns where they fit whole, else one block per stage.
#include "trevanor/cave/vizu_stage_table.hpp"

#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace trevanor {

using namespace ResultWidgets;

namespace {

/// "{0} ({1})": a column's name with its unit.
constexpr ostrakel::TextId namedWithUnit{26850};

/// The column holding pressures of a fill, set flush right as numbers are.
constexpr std::size_t fillColumn = 3;

/// How many cells of `row` are its own: the trailing empty ones are the last filled one's.
std::size_t ownCells(const std::vector<std::string>& row) {
    std::size_t n = row.size();
    while (n > 0 && row[n - 1].empty()) {
        --n;
    }
    return n;
}

QLabel* figure(const std::string& text, QWidget* parent, bool wrap, std::size_t r, std::size_t c) {
    auto* cell = label(qs(text), parent, wrap);
    cell->setObjectName(QStringLiteral("vizuCells.%1.%2").arg(r).arg(c));
    cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cell->setFont(monospaced(cell->font()));
    return cell;
}

QLabel* heading(const std::string& text, QWidget* parent) {
    auto* cell = caption(qs(text), parent);
    colour(cell, secondary(parent));
    return cell;
}

/// Every text on one line: the form is chosen only where all of it fits whole.
QWidget* columnsOf(const std::vector<std::string>& header, const std::vector<std::string>& units,
                   const std::vector<std::vector<std::string>>& rows, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName("vizuStages.columns");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    const auto align = [](std::size_t c) {
        return (c == fillColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    };
    for (std::size_t c = 0; c < header.size(); ++c) {
        grid->addWidget(heading(header[c], box), 0, int(c), align(c));
    }
    // Under the headings, as the slate has them, so that no heading grows wider than its
    // column.
    const bool unitRow = std::ranges::any_of(units, [](const auto& u) { return !u.empty(); });
    for (std::size_t c = 0; unitRow && c < units.size(); ++c) {
        if (!units[c].empty()) {
            grid->addWidget(heading(units[c], box), 1, int(c), align(c));
        }
    }
    const int first = unitRow ? 2 : 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t own = ownCells(rows[r]);
        for (std::size_t c = 0; c < own; ++c) {
            if (rows[r][c].empty()) {
                continue;
            }
            const int span = c + 1 == own ? int(std::max(rows[r].size(), header.size()) - c) : 1;
            grid->addWidget(figure(rows[r][c], box, false, r, c), int(r) + first, int(c), 1, span,
                            align(c));
        }
    }
    grid->setColumnStretch(int(std::max<std::size_t>(header.size(), 1)), 1);
    return box;
}

/// A stage's name over its figures, each beside the name of its column; one grid for all the
/// stages, so that their figures start at one edge.
QWidget* blocksOf(const std::vector<std::string>& header, const std::vector<std::string>& units,
                  const std::vector<std::vector<std::string>>& rows, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName("vizuStages.blocks");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    int line = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t own = ownCells(rows[r]);
        if (own == 0) {
            continue;
        }
        if (line > 0) {
            grid->setRowMinimumHeight(line++, 6);
        }
        auto* stage = figure(rows[r][0], box, true, r, 0);
        QFont bold = stage->font();
        bold.setWeight(QFont::DemiBold);
        stage->setFont(bold);
        grid->addWidget(stage, line++, 0, 1, 2);
        for (std::size_t c = 1; c < own; ++c) {
            if (rows[r][c].empty()) {
                continue;
            }
            auto* value = figure(rows[r][c], box, true, r, c);
            // Filling their cells, as an aligned label would keep its one-line height.
            value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (c >= header.size() || header[c].empty()) {
                grid->addWidget(value, line++, 0, 1, 2);
                continue;
            }
            // At the size of the figure beside it, so that the two lines stand on one baseline.
            const bool unit = c < units.size() && !units[c].empty();
            auto* name = label(
                qs(unit ? ostrakel::I18n::text(namedWithUnit, header[c], units[c]) : header[c]),
                box, true);
            colour(name, secondary(box));
            name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            const int drop = value->fontMetrics().ascent() - name->fontMetrics().ascent();
            name->setContentsMargins(0, std::max(0, drop), 0, 0);
            grid->addWidget(name, line, 0);
            grid->addWidget(value, line++, 1);
        }
    }
    grid->setColumnStretch(1, 1);
    return box;
}

} // namespace

VizuStageTable::VizuStageTable(std::vector<std::string> header, std::vector<std::string> units,
                               std::vector<std::vector<std::string>> rows, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)), columns_(columnsOf(header, units, rows_, this)),
      blocks_(blocksOf(header, units, rows_, this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    blocks_->hide();
}

bool VizuStageTable::fitsInColumns(int width) const {
    return columns_->sizeHint().width() <= width;
}

QSize VizuStageTable::sizeHint() const {
    return columns_->sizeHint();
}

QSize VizuStageTable::minimumSizeHint() const {
    return {blocks_->minimumSizeHint().width(), 0};
}

int VizuStageTable::heightForWidth(int width) const {
    // The height follows from the width alone, so a card rebuilt with the same stages at the
    // same width stands exactly as high as before.
    return fitsInColumns(width) ? columns_->sizeHint().height() : blocks_->heightForWidth(width);
}

void VizuStageTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    inColumns_ = fitsInColumns(width());
    QWidget* shown = inColumns_ ? columns_ : blocks_;
    QWidget* other = inColumns_ ? blocks_ : columns_;
    other->hide();
    shown->setGeometry(rect());
    shown->show();
}

} // namespace trevanor
