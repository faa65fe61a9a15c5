// The stage and gas checks the cave engine made along the itinerary.
#include "trevanor/cave/vizu_stage_checks_view.hpp"

#include "trevanor/controls/severity_line.hpp"
#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using namespace ResultWidgets;

VizuStageChecksView::VizuStageChecksView(const ostrakel::PlanInput& input,
                                         const ostrakel::Vizu::VizuResult& result, QWidget* parent)
    : QWidget(parent) {
    setObjectName("vizu-stage-checks");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const auto note = [this](const std::string& words) {
        auto* l = caption(qs(words), this);
        colour(l, secondary(this));
        return l;
    };
    if (!result.stageCheck) {
        column->addWidget(note(ostrakel::I18n::text(1718)));
        return;
    }
    for (const auto& line : ostrakel::VizuItinerary::lines(input, result.stageCheck)) {
        column->addWidget(new SeverityLine(qs(line.text), line.severity, false, this));
    }
    column->addWidget(note(ostrakel::VizuItinerary::assumption(input, result.stageCheck)));
}

} // namespace trevanor
