// The start page of a guided mode, before its interview opens.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

namespace trevanor {

class PlanTabContext;

/// The cave mode shows the line flow's start while that flow is on, its start buttons otherwise.
class PlanStartPage : public QWidget {
    Q_OBJECT
public:
    PlanStartPage(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    ostrakel::ProvMode mode() const { return mode_; }

private:
    PlanTabContext& ctx_;
    ostrakel::ProvMode mode_;
};

} // namespace trevanor
