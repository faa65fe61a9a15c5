// The bar under the step list: compute the plan, or recalculate a plan out of date, with the
// busy label while this mode computes and the hint of what still blocks the computation.
#pragma once

#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

class QLabel;
class QPushButton;

namespace trevanor {

class PlanTabContext;

/// Keeps its place and height in every state: with a current plan the compute button stays, off.
class PlanBottomBar : public QWidget {
    Q_OBJECT
public:
    PlanBottomBar(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    void apply(const ostrakel::ModeTree& tree);

    /// The press of the compute button: a quick computation, then the gas question when it
    /// stopped at the gas step.
    void compute();
    void recalc();

private:
    QPushButton* makeButton(const char* name, const char* tint);
    void label(QPushButton* button, const QString& title, const QString& glyph, bool busy);

    PlanTabContext& ctx_;
    ostrakel::ProvMode mode_;
    QPushButton* recalc_;
    QPushButton* compute_;
    QLabel* hint_;
};

} // namespace trevanor
