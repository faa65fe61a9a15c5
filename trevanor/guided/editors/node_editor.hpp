// The editor of the open step of a guided mode.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

namespace trevanor {

class PlanTabContext;

/// Writes every change through the model; keeps its focus and typed text across redraws.
class NodeEditor : public QWidget {
    Q_OBJECT
public:
    NodeEditor(PlanTabContext& ctx, ostrakel::ProvMode mode, ostrakel::ProvNode node,
               QWidget* parent = nullptr);
    ostrakel::ProvMode mode() const { return mode_; }
    ostrakel::ProvNode node() const { return node_; }

private:
    PlanTabContext& ctx_;
    ostrakel::ProvMode mode_;
    ostrakel::ProvNode node_;
};

} // namespace trevanor
