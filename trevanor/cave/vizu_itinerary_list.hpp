// The itinerary of a calculated cave plan as a list of places with their events and details.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

namespace trevanor {

class VizuItineraryList : public QWidget {
    Q_OBJECT
public:
    VizuItineraryList(const ostrakel::PlanInput& input, const ostrakel::Vizu::VizuResult& result,
                      QWidget* parent = nullptr);
};

} // namespace trevanor
