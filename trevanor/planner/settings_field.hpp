// A number field over one decimal setting of the current plan.
#pragma once

#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/plan_settings.hpp"

namespace trevanor {

class Store;

/// The field shows `member` of the plan's settings and writes each edit back into the state.
NumField* settingsField(Store& store, const NumField::Options& options,
                        double ostrakel::PlanSettings::*member, const QString& stem,
                        QWidget* parent);

} // namespace trevanor
