// The creation page of the four-section layout: circuit, then kind of dive, then levels.
#pragma once

#include <QWidget>

#include <array>

class QLabel;

namespace trevanor {

class FourRowButton;
class PlanTabContext;

/// Built once; `refresh` shows the steps the pane's choices call for.
class FourCreate : public QWidget {
    Q_OBJECT
public:
    explicit FourCreate(PlanTabContext& ctx, QWidget* parent = nullptr);

    void refresh();

    /// Single level: the mode of the circuit becomes active and its start page shows.
    /// Multilevel: a multilevel plan is started in the planner of the circuit and that planner
    /// opens; when it cannot be started nothing changes.
    void pickLevel(bool one);

private:
    void pickKind(int kind);

    PlanTabContext& ctx_;
    QLabel* title_;
    QLabel* circuit_;
    QLabel* circuitSub_;
    std::array<FourRowButton*, 2> rigs_{};
    QWidget* kindStep_;
    QLabel* kindHeading_;
    std::array<FourRowButton*, 3> kinds_{};
    QAbstractButton* kindBack_;
    QWidget* levelStep_;
    QLabel* levelHeading_;
    FourRowButton* one_;
    FourRowButton* multi_;
    QAbstractButton* levelBack_;
    QAbstractButton* back_;
};

} // namespace trevanor
