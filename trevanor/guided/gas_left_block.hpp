// What each cylinder, or each group of like cylinders, uses and keeps after a computed plan
// or its bailout, against its reserve.
#pragma once

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace trevanor {

/// Draws the rows the core derives; computes no gas itself. Shows nothing without rows.
class GasLeftBlock : public QWidget {
    Q_OBJECT
public:
    explicit GasLeftBlock(QWidget* parent = nullptr);
    void show(const ostrakel::PlanInput& input, const std::optional<ostrakel::PlanResult>& result,
              ostrakel::GasRemaining::Scenario scenario,
              const ostrakel::GasRemaining::RowName& name, bool heading);
    /// The entries drawn, each as its four lines.
    int entryCount() const { return entries_; }

private:
    QVBoxLayout* column_;
    int entries_ = 0;
};

} // namespace trevanor
