// The extended cave analysis's report table and card body.
#include "trevanor/cave/vizu_max_card_body.hpp"

#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/results/result_widgets.hpp"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace trevanor {

using namespace ResultWidgets;
namespace Report = ostrakel::VizuMaxReport;

namespace {

bool flag(const std::vector<bool>& flags, std::size_t row) {
    return row < flags.size() && flags[row];
}

QColor severityColour(Report::Sev sev, const QWidget* widget) {
    switch (sev) {
    case Report::Sev::none:
        return widget->palette().color(QPalette::WindowText);
    case Report::Sev::ok:
        return Colours::green;
    case Report::Sev::info:
        return secondary(widget);
    case Report::Sev::warning:
        return Colours::orange;
    case Report::Sev::danger:
        return Colours::red;
    }
    return widget->palette().color(QPalette::WindowText);
}

} // namespace

VizuMaxTable::VizuMaxTable(const Report::Table& table, QWidget* parent) : QWidget(parent) {
    setObjectName("vizuMaxTable");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QWidget();
    grid->setObjectName("vizuMaxTable.grid");
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 2, 0, 2);
    cells->setHorizontalSpacing(12);
    cells->setVerticalSpacing(4);
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        auto* head = caption(qs(table.header[c]), grid);
        head->setWordWrap(false);
        QFont font = head->font();
        font.setWeight(QFont::DemiBold);
        head->setFont(font);
        cells->addWidget(head, 0, int(c));
    }
    auto* divider = new QFrame(grid);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    cells->addWidget(divider, 1, 0, 1, -1);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            auto* cell = label(qs(table.rows[r][c]), grid);
            cell->setObjectName(QStringLiteral("vizuMaxTable.cell.%1.%2").arg(r).arg(c));
            TextStyles::caption(cell);
            QFont font = monospaced(cell->font());
            if (flag(table.bold, r)) {
                font.setWeight(QFont::Bold);
            }
            cell->setFont(font);
            if (flag(table.bad, r)) {
                colour(cell, Colours::red);
            }
            cells->addWidget(cell, int(r) + 2, int(c));
        }
    }
    // Columns that do not fit scroll sideways instead of squeezing their cells.
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(grid);
    area->setFixedHeight(grid->sizeHint().height() +
                         area->horizontalScrollBar()->sizeHint().height());
    outer->addWidget(area);
}

VizuMaxCardBody::VizuMaxCardBody(const Report::Card& card, std::function<void(double)> makeTarget,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName("vizuMaxCardBody");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (std::size_t i = 0; i < card.lines.size(); ++i) {
        const auto& line = card.lines[i];
        auto* l = label(qs(line.text), this, true);
        l->setObjectName(QStringLiteral("vizuMaxCardBody.line.%1").arg(i));
        if (line.sev == Report::Sev::info && !line.bold) {
            // Callout: a step below the body size, above the caption.
            QFont font = l->font();
            font.setPointSizeF(font.pointSizeF() * 0.94);
            l->setFont(font);
        }
        if (line.bold) {
            QFont font = l->font();
            font.setWeight(QFont::DemiBold);
            l->setFont(font);
        }
        colour(l, severityColour(line.sev, this));
        column->addWidget(l);
    }
    if (card.table) {
        column->addWidget(new VizuMaxTable(*card.table, this));
    }
    for (std::size_t i = 0; i < card.actions.size(); ++i) {
        auto* button = new QPushButton(qs(card.actions[i].label), this);
        button->setObjectName(QStringLiteral("vizuMaxCardBody.action.%1").arg(i));
        const double distanceM = card.actions[i].distanceM;
        connect(button, &QPushButton::clicked, this, [makeTarget, distanceM] {
            if (makeTarget) {
                makeTarget(distanceM);
            }
        });
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    if (card.note) {
        auto* note = label(qs(*card.note), this, true);
        note->setObjectName("vizuMaxCardBody.note");
        TextStyles::note(note);
        column->addWidget(note);
    }
}

} // namespace trevanor
