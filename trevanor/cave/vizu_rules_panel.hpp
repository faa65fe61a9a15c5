// The training level and rule preset of a cave plan, the level the diver's cards imply, and for
// a rebreather plan its rebreather limits. Every change goes back as a transform of the whole
// plan input.
#pragma once

#include "ostrakel/caveplan/vizu_rules.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace trevanor {

class VizuRulesPanel : public QWidget {
    Q_OBJECT
public:
    using Transform = std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>;
    /// Applies a transform to the plan the caller owns.
    using Edit = std::function<void(const Transform&)>;

    VizuRulesPanel(ostrakel::PlanInput input, std::optional<ostrakel::VizuRuleLevel> levelFromCerts,
                   Edit edit, QWidget* parent = nullptr);

    /// Shows another plan or card level; empty without a cave plan.
    void setInput(ostrakel::PlanInput input, std::optional<ostrakel::VizuRuleLevel> levelFromCerts);

private:
    void rebuild();
    void buildCcr(QVBoxLayout* column, const ostrakel::VizuPlan& cave);
    void setLimits(const std::function<void(ostrakel::VizuCcrLimits&)>& change);

    ostrakel::PlanInput input_;
    std::optional<ostrakel::VizuRuleLevel> levelFromCerts_;
    Edit edit_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
