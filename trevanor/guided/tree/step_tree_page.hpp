// The step page of one guided mode: header, the step rows with their plates and the bottom bar.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

namespace trevanor {

class PlanTabContext;

/// Reads the mode's tree and the pane's state; rebuilds its rows only when the step list changes.
class StepTreePage : public QWidget {
    Q_OBJECT
public:
    StepTreePage(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    ostrakel::ProvMode mode() const { return mode_; }

private:
    PlanTabContext& ctx_;
    ostrakel::ProvMode mode_;
};

} // namespace trevanor
