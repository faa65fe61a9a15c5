// The scooter of a cave plan: switched on and off, and its speeds, burn time, battery share,
// towing and swimming settings and spare scooters.
#pragma once

#include "trevanor/cave/vizu_max_edit_hook.hpp"

#include "ostrakel/caveplan/vizu_team.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace trevanor {

class VizuDpvEditor : public QWidget {
    Q_OBJECT
public:
    VizuDpvEditor(const ostrakel::PlanInput& input, VizuMaxEditHook edit,
                  QWidget* parent = nullptr);

    /// The plan as it is now; values are refreshed in place while the rows stay the same.
    void setInput(const ostrakel::PlanInput& input);

    /// The battery share choices for a stored share: 1/3, 1/4 and 1/2, and the stored share
    /// after them when it is none of them; with the index of the selected one.
    static std::pair<std::vector<double>, std::size_t> shareChoices(double stored);

private:
    struct Shape {
        bool dpv = false;
        std::vector<double> shares;
        std::string language;
        bool imperial = false;
        bool operator==(const Shape&) const = default;
    };

    static Shape shapeOf(const ostrakel::PlanInput& input);
    void rebuild();
    /// Changes a copy of the scooter settings in the plan as it is when the transform runs;
    /// a copy the settings' own check refuses is dropped.
    void set(std::function<void(ostrakel::VizuDpv&)> change);

    ostrakel::PlanInput input_;
    VizuMaxEditHook edit_;
    Shape shape_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    std::vector<std::function<void()>> updaters_;
};

} // namespace trevanor
