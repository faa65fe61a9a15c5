// The bottom and deco ppO₂ limits of one guided mode, each stepped by a tenth.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

class QLabel;

namespace trevanor {

class GuidedStepper;
class StoreGuided;

/// Shows the limits the mode's plan will use and writes each step as one model call.
class PpO2LimitsView : public QWidget {
    Q_OBJECT
public:
    PpO2LimitsView(StoreGuided& guided, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    void refresh();

private:
    StoreGuided& guided_;
    ostrakel::ProvMode mode_;
    QLabel* summary_;
    GuidedStepper* bottom_;
    GuidedStepper* deco_;
};

} // namespace trevanor
