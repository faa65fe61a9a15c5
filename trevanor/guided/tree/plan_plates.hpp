// The plates at the top of the step list: a plan out of date with its pending changes and
// undo, and what the last recalculation changed with keep and restore.
#pragma once

#include "trevanor/guided/tree/step_tree_rules.hpp"

#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class PlanTabContext;

/// Shown while the tree has a stale step; `apply` updates its texts in place.
class StalePlate : public QWidget {
    Q_OBJECT
public:
    StalePlate(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    void apply(const ostrakel::ModeTree& tree);
    /// Fills the plate as it comes after one change (the heading, one line of changes, Undo)
    /// and answers its height at `width`: on a hidden twin of the page's plate, the room the
    /// page keeps for the plate before it comes, to the pixel whatever the fonts and style.
    int roomFor(int width);

private:
    QLabel* head_;
    QLabel* changes_;
    QPushButton* undo_;
};

/// Shown after a recalculation while no step is stale; keeping or restoring ends it.
class DiffPlate : public QWidget {
    Q_OBJECT
public:
    DiffPlate(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    void apply(const ostrakel::PlanDiff& diff);

private:
    PlanTabContext& ctx_;
    ostrakel::ProvMode mode_;
    QLabel* head_;
    QLabel* changes_;
    QLabel* runtime_;
    QLabel* second_;
    QLabel* cns_;
    QLabel* gas_;
    QVBoxLayout* warningsBox_;
    QPushButton* revert_;
    QPushButton* keep_;
    std::optional<StepTreeRules::DiffTexts> shown_;
};

} // namespace trevanor
