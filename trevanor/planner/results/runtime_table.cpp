// The dive schedule as a five-column table.
#include "trevanor/planner/results/runtime_table.hpp"

#include "trevanor/controls/severity_line.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::StepKind;
using ostrakel::TextId;

namespace {

// Fills the schedule table from a plan result. setResult takes the display steps, their formatted
// times and their display rows, picks the steps to show, writes five cells for each and at last
// fits columns and rows. A step's position in the list picks its table row, while its id looks up
// times and notes, so the two must not be mixed up. The padding menu of a stop goes through pad to
// the store; the table keeps no plan of its own.
struct KindText {
    QString text;
    QColor colour;
};

// Pairs the text of a step's kind with its tint. Kinds without a tint of their own take the
// widget's window text colour as it is at this call, so a row keeps the palette it was built with.
KindText kindText(const ostrakel::PlanStep& step, const QWidget* widget) {
    const QColor primary = widget->palette().color(QPalette::WindowText);
    switch (step.kind) {
    case StepKind::descent:
        return {text(TextId{44}), primary};
    case StepKind::level:
        return {text(TextId{45}), primary};
    case StepKind::ascent:
        // An ascent that ends above 0.5 m has its own text: one to 0 m takes 971, one to 6 m takes
        // 46.
        return {text(step.endDepth < 0.5 ? TextId{971} : TextId{46}), primary};
    case StepKind::stop:
        return {text(TextId{47}), Colours::orange};
    case StepKind::gasSwitch:
        return {text(step.isLoop ? TextId{970} : TextId{48}), Colours::blue};
    case StepKind::safetyStop:
        return {qs(ostrakel::OwText::text("STAGE_SAFETY")), Colours::green};
    case StepKind::airBreak:
        return {text(TextId{49}), Colours::purple};
    case StepKind::check:
        return {text(TextId{832}), primary};
    }
    return {QString(), primary};
}

std::string shownDepth(double metres) {
    return ostrakel::Units::number(metres, ostrakel::UnitQuantity::depth);
}

} // namespace

RuntimeTable::RuntimeTable(Store& store, bool fromBottom, QWidget* parent)
    : QWidget(parent), store_(store), fromBottom_(fromBottom), table_(new QTableWidget(this)) {
    setObjectName("runtimeTable");
    table_->setObjectName("runtimeTable.table");
    table_->setColumnCount(5);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(table_);
}

// Edits a copy of the store's plan and hands it back whole, so the rest of the plan goes back with
// the new padding.
void RuntimeTable::pad(double depthM, int minutes) {
    auto plan = store_.tech();
    plan.settings = plan.settings.withPadding(depthM, minutes);
    store_.setTech(std::move(plan));
}

void RuntimeTable::setResult(const ostrakel::PlanResult& result) {
    namespace SD = ostrakel::ScheduleDisplay;
    const auto steps = SD::steps(result);
    // Made from the same steps the rows are drawn from, so a step's id can index the duration,
    // padding and runtime lists.
    const auto times = ostrakel::PlanFormatter::scheduleTimes(steps);
    const auto n = static_cast<std::int64_t>(times.duration.size());
    // Keyed by step index; emplace keeps the first row if an index came twice.
    std::map<std::size_t, SD::Row> display;
    for (auto& row : SD::rows(result, store_.tech(), steps)) {
        display.emplace(row.index, row);
    }
    // An id below 0 or past the last duration must not index the time lists. In the full table
    // such a step can still have a row: its times then come from its own minutes, and it has no
    // notes.
    const auto valid = [&](std::int64_t id) { return id >= 0 && id < n; };

    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (display.count(i) != 0) {
            rows.push_back(i);
        }
    }
    // From the bottom, the table starts at the last level or descent. With a descent, level,
    // ascent and stop numbered 0 to 3, c becomes 1 and rows 1, 2 and 3 stay. Without such a step c
    // stays empty and nothing is cut.
    if (fromBottom_) {
        std::optional<std::int64_t> c;
        // The test comes before the decrement, so the unsigned index ends at 0 without wrapping
        // and an empty list skips the loop.
        for (std::size_t i = steps.size(); i-- > 0;) {
            if (steps[i].kind == StepKind::level || steps[i].kind == StepKind::descent) {
                c = static_cast<std::int64_t>(i);
                break;
            }
        }
        if (c) {
            std::vector<std::size_t> kept;
            for (auto i : rows) {
                const auto id = steps[i].id;
                // A step with an invalid id cannot be compared with c, so it stays only when c is
                // 0, where nothing is cut.
                if ((valid(id) && id >= *c) || (!valid(id) && *c == 0)) {
                    kept.push_back(i);
                }
            }
            rows = std::move(kept);
        }
    }

    const std::string unit = times.exact ? std::string(", ").append(times.unit()) : std::string();
    // Removes the titles along with the cells but keeps the five columns, so the titles are
    // written again each time, with the units of this result.
    table_->clear();
    table_->setRowCount(static_cast<int>(rows.size()));
    table_->setHorizontalHeaderLabels({text(TextId{481}),
                                       qs(ostrakel::I18n::text(TextId{132}) + ", " +
                                          ostrakel::Units::label(ostrakel::UnitQuantity::depth)),
                                       qs(ostrakel::I18n::text(TextId{482}) + unit),
                                       qs(ostrakel::I18n::text(TextId{483}) + unit),
                                       text(TextId{484})});
    const QFont mono = monospaced(font());
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& step = steps[rows[std::size_t(r)]];
        const bool idValid = valid(step.id);
        // For an invalid id this is the end iterator, so the row gets no notes and is bold only
        // for a gas switch.
        const auto rowAt = idValid ? display.find(std::size_t(step.id)) : display.end();

        const auto kind = kindText(step, this);
        auto* kindItem = new QTableWidgetItem(kind.text);
        kindItem->setForeground(kind.colour);
        QFont kindFont = font();
        kindFont.setBold(step.kind == StepKind::gasSwitch ||
                         (rowAt != display.end() && rowAt->second.switchTo.has_value()));
        kindItem->setFont(kindFont);
        table_->setItem(r, 0, kindItem);
        const auto notes = rowAt != display.end() ? ostrakel::PT::scheduleNotes(rowAt->second)
                                                  : std::vector<std::string>{};
        if (!notes.empty()) {
            // A cell item has one font; the notes need a smaller one under the kind.
            auto* cell = new QWidget(table_);
            auto* stack = new QVBoxLayout(cell);
            stack->setContentsMargins(4, 2, 4, 2);
            stack->setSpacing(1);
            // Inside the table a label draws in the text role; the tint is set on the window role.
            auto* kindLabel = label(kind.text, cell);
            kindLabel->setForegroundRole(QPalette::WindowText);
            kindLabel->setFont(kindFont);
            colour(kindLabel, kind.colour);
            stack->addWidget(kindLabel);
            QFont small = font();
            small.setPointSizeF(small.pointSizeF() * 0.8);
            int k = 0;
            for (const auto& note : notes) {
                auto* noteLabel = label(qs(note), cell);
                noteLabel->setFont(small);
                noteLabel->setForegroundRole(QPalette::WindowText);
                noteLabel->setWordWrap(true);
                colour(noteLabel, secondary(this));
                noteLabel->setObjectName(QString("runtimeTable.note.%1.%2").arg(r).arg(k++));
                stack->addWidget(noteLabel);
            }
            // The item stays for readers of the table's text; the cell widget covers it.
            kindItem->setForeground(Qt::transparent);
            table_->setCellWidget(r, 0, cell);
        }

        // Descents and ascents show both ends, such as 30 → 21 in metres; the other kinds show the
        // end depth alone.
        const std::string depthText =
            (step.kind == StepKind::descent || step.kind == StepKind::ascent)
                ? shownDepth(step.startDepth) + " → " + shownDepth(step.endDepth)
                : shownDepth(step.endDepth);
        auto* depthItem = new QTableWidgetItem(qs(depthText));
        depthItem->setFont(mono);
        table_->setItem(r, 1, depthItem);

        std::string duration;
        // Exact times come ready as text and are looked up by id; otherwise the step's own minutes
        // are written in clock form. Either way, padding follows in brackets after a plus.
        if (times.exact && idValid) {
            duration = times.duration[std::size_t(step.id)];
            if (const auto& pad = times.padding[std::size_t(step.id)]) {
                duration.append(" (+").append(*pad).append(")");
            }
        } else {
            duration = ostrakel::PlanFormatter::clock(step.durationMin);
            if (step.paddingMin > 0) {
                duration.append(" (+")
                    .append(ostrakel::PlanFormatter::minutes(step.paddingMin))
                    .append(")");
            }
        }
        // Only the full table lets padding be changed; the one from the bottom shows a stop's
        // duration as a plain item.
        if (step.kind == StepKind::stop && !fromBottom_) {
            auto* cell = new QWidget(table_);
            auto* line = new QHBoxLayout(cell);
            line->setContentsMargins(4, 0, 4, 0);
            line->setSpacing(4);
            auto* time = label(qs(duration), cell);
            time->setFont(mono);
            time->setObjectName(QString("runtimeTable.duration.%1").arg(r));
            line->addWidget(time);
            auto* menuButton = new QToolButton(cell);
            menuButton->setText("+");
            menuButton->setAutoRaise(true);
            menuButton->setPopupMode(QToolButton::InstantPopup);
            menuButton->setObjectName(QString("runtimeTable.pad.%1").arg(r));
            // Owned by its button, which belongs to the cell, so the menu goes when the cell is
            // deleted.
            auto* menu = new QMenu(menuButton);
            // Copied because step refers to a list that ends with this call, while the menu action
            // fires later.
            const double stopDepth = step.endDepth;
            // Eleven choices, from 0 to 10 minutes; 0 is there to take the padding off again.
            for (int m = 0; m <= 10; ++m) {
                auto* action =
                    menu->addAction(qs(ostrakel::I18n::text(TextId{1332}) + " " +
                                       std::to_string(m) + " " + ostrakel::I18n::text(TextId{35})));
                action->setObjectName(QString("runtimeTable.pad.%1.%2").arg(r).arg(m));
                connect(action, &QAction::triggered, this,
                        [this, stopDepth, m] { pad(stopDepth, m); });
            }
            menuButton->setMenu(menu);
            line->addWidget(menuButton);
            line->addStretch(1);
            table_->setCellWidget(r, 2, cell);
        } else {
            auto* durationItem = new QTableWidgetItem(qs(duration));
            durationItem->setFont(mono);
            table_->setItem(r, 2, durationItem);
        }

        const std::string runtime = (times.exact && idValid)
                                        ? times.runtime[std::size_t(step.id)]
                                        : ostrakel::PlanFormatter::clock(step.runtimeMin);
        auto* runtimeItem = new QTableWidgetItem(qs(runtime));
        QFont bold = mono;
        bold.setBold(true);
        runtimeItem->setFont(bold);
        table_->setItem(r, 3, runtimeItem);

        // Depths in the table's units, written once: an END of 30 m reads 98 ft, never 30 ft.
        const std::string tip = ostrakel::I18n::text(
            TextId{485}, ostrakel::WaterDensity::decimalText(step.ppO2, 2),
            ostrakel::Units::format(std::isfinite(step.endM) ? step.endM : 0,
                                    ostrakel::UnitQuantity::depth),
            ostrakel::Units::format(step.ceilingM, ostrakel::UnitQuantity::depth, 1));
        // The position in the full step list, not the table row: the two differ once steps are
        // left out, and isCylinderChange is given the full list.
        const std::size_t at = rows[std::size_t(r)];
        const bool sameGas = ostrakel::PlanFormatter::isCylinderChange(steps, at);
        // When sameGas holds, no action line is asked for and the cylinder text is added to the
        // gas name below, so such a row shows no warning.
        auto action = sameGas ? std::nullopt : ostrakel::PlanFormatter::manualActionLine(step);
        if (action) {
            std::string shown = *action;
            // The line leads with a warning sign the severity line draws itself.
            while (shown.rfind("\u26a0", 0) == 0 || shown.rfind(" ", 0) == 0) {
                // The sign is three bytes in UTF-8 and a blank is one: "⚠ Gas" loses 3, then 1,
                // and "Gas" is left. A line of only signs and blanks ends up empty, which stops
                // the loop.
                shown.erase(0, shown.rfind("\u26a0", 0) == 0 ? 3 : 1);
            }
            auto* warning =
                new SeverityLine(qs(shown), ostrakel::WarningSeverity::warning, true, table_);
            warning->setToolTip(qs(tip));
            table_->setCellWidget(r, 4, warning);
        } else {
            std::string gas = ostrakel::GasWords::label(step.gasName, step.isLoop);
            if (sameGas) {
                gas += "  " + ostrakel::PlanFormatter::cylinderChangeText(step);
            }
            auto* gasItem = new QTableWidgetItem(qs(gas));
            gasItem->setFont(mono);
            gasItem->setToolTip(qs(tip));
            table_->setItem(r, 4, gasItem);
        }
    }
    // Widths come first, because the height of wrapped notes and warnings depends on the width of
    // their column.
    fitColumns(times.exact ? 96 : 72);
    table_->resizeRowsToContents();
}

// Each width starts at the larger of its floor and its title, then grows to the widest cell
// counted. A kind text 160 wide with a margin of 4 needs 168, which is above that column's floor
// of 150.
void RuntimeTable::fitColumns(int runtimeWidth) {
    // The ideal widths are floors: titles and texts run longer in some languages and units.
    const int ideal[] = {150, 80, 110, runtimeWidth, 190};
    // Item texts keep the style's margin on each side; a kind label over notes sits in a cell
    // with 4 points on each side.
    const int margin =
        std::max(4, style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1);
    auto* header = table_->horizontalHeader();
    for (int c = 0; c < table_->columnCount(); ++c) {
        int width = std::max(ideal[c], header->sectionSizeHint(c));
        for (int r = 0; r < table_->rowCount(); ++r) {
            // Wrapped lines (notes, warnings) take the width they get; other cell widgets keep
            // their own.
            if (auto* cell = table_->cellWidget(r, c)) {
                // Only a cell whose height does not depend on its width may widen the column, so a
                // long note wraps instead of stretching the table.
                if (!cell->hasHeightForWidth()) {
                    width = std::max(width, cell->sizeHint().width());
                }
                // Column 0 goes on to its item: the kind text is still there under a notes cell,
                // and measuring it leaves room for the kind.
                if (c != 0) {
                    continue;
                }
            }
            if (const auto* item = table_->item(r, c)) {
                width = std::max(width, QFontMetrics(item->font()).horizontalAdvance(item->text()) +
                                            2 * margin);
            }
        }
        table_->setColumnWidth(c, width);
    }
}

} // namespace trevanor
