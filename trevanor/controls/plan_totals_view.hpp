// The time totals under a computed plan, with one warning per manual setpoint change.
#pragma once

#include "ostrakel/model/plan_result.hpp"

#include <QWidget>

#include <string>
#include <vector>

namespace ostrakel::Vizu {
struct VizuResult;
} // namespace ostrakel::Vizu

namespace trevanor {

class PlanTotalsView : public QWidget {
    Q_OBJECT
public:
    explicit PlanTotalsView(QWidget* parent = nullptr);

    /// The cave's time lines when `cave` is given; nothing at all for a failed plan.
    void setResult(const ostrakel::PlanResult& result, const ostrakel::Vizu::VizuResult* cave);

    /// The total lines of a result: none for a failed plan, else the plan's four or the cave's.
    static std::vector<std::string> lines(const ostrakel::PlanResult& result,
                                          const ostrakel::Vizu::VizuResult* cave);
};

} // namespace trevanor
