// The stage and gas checks the cave engine made along the itinerary, with their assumptions.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

namespace trevanor {

class VizuStageChecksView : public QWidget {
    Q_OBJECT
public:
    VizuStageChecksView(const ostrakel::PlanInput& input, const ostrakel::Vizu::VizuResult& result,
                        QWidget* parent = nullptr);
};

} // namespace trevanor
