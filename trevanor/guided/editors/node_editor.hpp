// The editor of the open step of a guided mode.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

class QPushButton;

namespace trevanor {

class PlanTabContext;

namespace StepEditors {
class StepBody;
}

/// Writes every change through the model; keeps its focus and typed text across redraws: a
/// republished model updates the shown values in place, never rebuilding under the cursor.
class NodeEditor : public QWidget {
    Q_OBJECT
public:
    NodeEditor(PlanTabContext& ctx, ostrakel::ProvMode mode, ostrakel::ProvNode node,
               QWidget* parent = nullptr);
    ostrakel::ProvMode mode() const { return mode_; }
    ostrakel::ProvNode node() const { return node_; }

    /// Reads the mode's tree again and shows it; called on every change of the model.
    void refresh();

    /// The step's Next rules, as the Next row shows them.
    bool blocked() const;
    bool warned() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showNext();

    PlanTabContext& ctx_;
    ostrakel::ProvMode mode_;
    ostrakel::ProvNode node_;
    StepEditors::StepBody* body_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* skip_ = nullptr;
};

} // namespace trevanor
