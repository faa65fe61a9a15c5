// The notes shown with the current plan's results: its certification slate line and the line
// of the typical equipment it assumes.
#include "trevanor/planner/results/plan_notes_lines.hpp"

#include "trevanor/controls/severity_line.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/cert/cert_confirmations.hpp"
#include "ostrakel/deco/typical_equipment.hpp"

#include <QVBoxLayout>

namespace trevanor {

// Stacks up to two note lines, one from the certification issues handed in and one from the
// store's current plan. Both are read once, here, and nothing listens for later changes, so a
// changed plan needs a new widget.
PlanNotesLines::PlanNotesLines(const Store& store, const std::vector<ostrakel::CertIssue>& issues,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName("plan.notes");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // No slate line means no widget at all, so the column keeps no gap for it.
    if (const auto slate = ostrakel::CertCheck::slateLine(issues)) {
        auto* line = new SeverityLine(ResultWidgets::qs(*slate), ostrakel::WarningSeverity::info,
                                      false, this);
        line->setObjectName("plan.notes.cert");
        column->addWidget(line);
    }
    const auto& plan = store.tech();
    // Only the typical choice is noted; with any other equipment choice this line is left out.
    if (plan.equipmentChoice == ostrakel::PlanInput::equipmentTypical) {
        auto* typical =
            ResultWidgets::caption(ResultWidgets::qs(ostrakel::TypicalEquipment::line(plan)), this);
        typical->setWordWrap(true);
        typical->setObjectName("plan.notes.typical");
        column->addWidget(typical);
    }
}

} // namespace trevanor
