// The time totals under a computed plan, with one warning per manual setpoint change.
#include "trevanor/controls/plan_totals_view.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/docs/wet_notes.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

// Hides itself at once, so an empty view takes no room in the page's layout until setResult brings
// it lines.
PlanTotalsView::PlanTotalsView(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    hide();
}

std::vector<std::string> PlanTotalsView::lines(const ostrakel::PlanResult& result,
                                               const ostrakel::Vizu::VizuResult* cave) {
    // Asked before the cave is looked at, so a failed plan yields no lines even when a cave result
    // comes with it.
    if (result.error) {
        return {};
    }
    return cave ? ostrakel::VizuTimePresentation::totals(*cave, false)
                : ostrakel::PlanFormatter::totals(result);
}

void PlanTotalsView::setResult(const ostrakel::PlanResult& result,
                               const ostrakel::Vizu::VizuResult* cave) {
    // The cast holds because the constructor gave this widget a QVBoxLayout; another kind of
    // layout there would break it.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The old rows go before the new lines are looked at, so a failed plan leaves no earlier
    // totals behind.
    Rebuild::clear(column);
    const auto totals = lines(result, cave);
    setVisible(!totals.empty());
    if (totals.empty()) {
        return;
    }
    for (std::size_t i = 0; i < totals.size(); ++i) {
        auto* line = new QLabel(QString::fromStdString(totals[i]), this);
        line->setObjectName(QStringLiteral("totals.%1").arg(i));
        line->setTextFormat(Qt::PlainText);
        QFont font = line->font();
        // The look follows the position alone, so the order of the lines matters. Of four lines, 0
        // and 1 are demi-bold and wrap, 2 is an indented note, and 3 is bold on one line; a fifth
        // (i = 4) would be bold and wrap.
        switch (i) {
        case 0:
        case 1:
            font.setWeight(QFont::DemiBold);
            line->setFont(font);
            // A cave dive's route and time to surface say in words what they count: in a narrow
            // window they wrap rather than widen the page.
            line->setWordWrap(true);
            break;
        case 2:
            TextStyles::note(line);
            line->setWordWrap(false);
            line->setIndent(12);
            break;
        default:
            font.setBold(true);
            line->setFont(font);
            line->setWordWrap(i >= 4);
            break;
        }
        column->addWidget(line);
    }
    // Taken from the plan's result even when the totals above are the cave's; the early return
    // skips these for an empty list.
    for (const std::string& change : ostrakel::PlanFormatter::manualSetpointSummary(result)) {
        column->addWidget(new SeverityLine(QString::fromStdString(change),
                                           ostrakel::WarningSeverity::warning, false, this));
    }
}

} // namespace trevanor
