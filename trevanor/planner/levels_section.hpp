// The bottom levels of the current plan: depth, time at depth and gas per level.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace ostrakel {
struct PlanInput;
} // namespace ostrakel

namespace trevanor {

class Store;

class LevelsSection : public QWidget {
    Q_OBJECT
public:
    explicit LevelsSection(Store& store, QWidget* parent = nullptr);

    /// The plan with one level appended after the last; a plan without levels gets a first
    /// level at 20 m for 20 minutes on its first bottom gas.
    static ostrakel::PlanInput withAddedLevel(const ostrakel::PlanInput& plan);

private:
    void rebuild();

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
