// The itinerary of a calculated cave plan as a list.
#include "trevanor/cave/vizu_itinerary_list.hpp"

#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using namespace ResultWidgets;

VizuItineraryList::VizuItineraryList(const ostrakel::PlanInput& input,
                                     const ostrakel::Vizu::VizuResult& result, QWidget* parent)
    : QWidget(parent) {
    setObjectName("vizu-itinerary");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    bool first = true;
    // A limit nearer than the gas limits turns the dive where the turn card says: the target
    // row names no turn of its own but the card's.
    for (const auto& block : ostrakel::VizuResultsRows::itineraryBlocks(
             input, result, ostrakel::VizuTrackText::nearerTurnMin(result),
             ostrakel::VizuTrackText::shortTurnLines(input, result),
             ostrakel::VizuTrackText::shortTurnM(input, result))) {
        if (!first) {
            auto* divider = new QFrame(this);
            divider->setObjectName("vizu-itinerary.divider");
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Sunken);
            column->addWidget(divider);
        }
        first = false;
        auto* head = label(qs(block.head), this, true);
        QFont bold = head->font();
        bold.setWeight(QFont::DemiBold);
        head->setFont(bold);
        column->addWidget(head);
        if (block.events) {
            column->addWidget(label(qs(*block.events), this, true));
        }
        for (std::size_t i = 0; i < block.details.size(); ++i) {
            auto* detail = caption(qs(block.details[i]), this);
            if (block.lastIsNote && i + 1 == block.details.size()) {
                colour(detail, secondary(this));
            }
            column->addWidget(detail);
        }
    }
}

} // namespace trevanor
