// The bailout mode and scrubber time of a rebreather cave plan, and the speed and scooter use
// of one leg of the cave line.
#pragma once

#include "trevanor/cave/vizu_max_edit_hook.hpp"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;

namespace trevanor {

class VizuMaxField;

class VizuBailoutPlanEditor : public QWidget {
    Q_OBJECT
public:
    VizuBailoutPlanEditor(const ostrakel::PlanInput& input, VizuMaxEditHook edit,
                          QWidget* parent = nullptr);

    /// The plan as it is now; the texts follow the interface language of the moment.
    void setInput(const ostrakel::PlanInput& input);

private:
    void refresh();

    ostrakel::PlanInput input_;
    VizuMaxEditHook edit_;
    QLabel* modeLabel_;
    QComboBox* mode_;
    VizuMaxField* scrubber_;
    QLabel* source_;
};

/// Under the header of leg `index` (its end point; 1 to the last point): the leg's own speed
/// and, when the plan has a scooter, whether the leg is ridden on it. Edits find the point by
/// its id, so an edit aimed at a point that has gone changes nothing.
class VizuLegFields : public QWidget {
    Q_OBJECT
public:
    VizuLegFields(const ostrakel::PlanInput& input, std::int64_t index, VizuMaxEditHook edit,
                  QWidget* parent = nullptr);

    /// The leg's speed and scooter choice as the plan has them now, shown in place: the fields
    /// stay where they are and keep the focus. A plan that no longer has the point changes
    /// nothing.
    void setInput(const ostrakel::PlanInput& input);

private:
    /// Stores `change` of the point's present speed and scooter flag through the leg edit.
    void setLeg(std::function<void(std::optional<double>&, std::optional<bool>&)> change);

    std::string pointId_;
    VizuMaxEditHook edit_;
    VizuMaxField* speed_ = nullptr;
    QCheckBox* dpv_ = nullptr;
};

} // namespace trevanor
