// One step of the step page: its marker on the timeline, its title button, marks and notes,
// and the body that the step's state gives (editor, plan result, value or the team button).
#pragma once

#include "trevanor/guided/tree/step_tree_rules.hpp"

#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class PlanTabContext;

/// The circle and the connecting line of one row; its colour and form are readable for tests
/// through the properties "tone", "future" and "last".
class StepMarker : public QWidget {
    Q_OBJECT
public:
    explicit StepMarker(QWidget* parent = nullptr);
    void set(StepTreeRules::Colour colour, bool future, bool last);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StepTreeRules::Colour colour_ = StepTreeRules::Colour::secondary;
    bool future_ = false;
    bool last_ = false;
};

/// Lives while its step stays at its place in the list; `apply` brings it to the tree's state
/// and keeps an open editor or a plan result that is still the right body.
class StepRow : public QWidget {
    Q_OBJECT
public:
    enum class Body { none, addTeam, summary, editor, value };

    StepRow(PlanTabContext& ctx, ostrakel::ProvMode mode, ostrakel::ProvNode node,
            QWidget* parent = nullptr);
    ostrakel::ProvNode node() const { return node_; }
    Body body() const { return bodyKind_; }
    /// Gives the focus to the body's first control in Tab order; false when it has none.
    bool focusBody();
    void apply(const ostrakel::ModeTree& tree, const StepTreeRules::RowLook& look);

private:
    void pressTitle();
    void setBody(Body kind);

    PlanTabContext& ctx_;
    ostrakel::ProvMode mode_;
    ostrakel::ProvNode node_;
    StepTreeRules::RowLook look_{};
    StepMarker* marker_;
    QPushButton* title_;
    QLabel* titleText_;
    QLabel* optional_;
    QLabel* needsGasIcon_;
    QLabel* pencil_;
    QLabel* needsGas_;
    QLabel* note_;
    QVBoxLayout* content_;
    Body bodyKind_ = Body::none;
    QWidget* body_ = nullptr;
    bool gasRoom_ = false; ///< the needs-gas line keeps its room while the step stays open
};

/// The colour a marker, a note or the needs-gas line is drawn in.
QColor stepColour(StepTreeRules::Colour colour, const QWidget* widget);

} // namespace trevanor
