// The sheet that describes one new stage cylinder by volume, fill and oxygen and hands it over.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/cylinder.hpp"

#include <QDialog>

#include <functional>

class QVBoxLayout;

namespace trevanor {

class VizuNumberField;

/// Writes nothing to the plan and never closes itself after an add: the host decides.
class VizuAddStageSheet : public QDialog {
    Q_OBJECT
public:
    VizuAddStageSheet(ostrakel::PlanInput input, std::function<void()> close,
                      std::function<void(const ostrakel::Cylinder&)> add,
                      QWidget* parent = nullptr);

    double volume() const { return volume_; }
    double bar() const { return bar_; }
    double o2() const { return o2_; }

    /// The oxygen the sheet offers for `input`: that of the back gas, held to the oxygen field's
    /// range; 32 without a cave plan or a back-gas cylinder.
    static double offeredOxygen(const ostrakel::PlanInput& input);
    /// A new carried stage: air for 21 % oxygen, else nitrox of that whole percentage.
    static ostrakel::Cylinder build(const ostrakel::PlanInput& input, double volume, double bar,
                                    double o2);

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// The volume field for the current fill, in place of the one before.
    void buildVolume();

    ostrakel::PlanInput input_;
    std::function<void()> close_;
    std::function<void(const ostrakel::Cylinder&)> add_;
    double volume_ = 11.1;
    double bar_ = 200;
    double o2_ = 32;
    VizuNumberField* oxygen_;
    QVBoxLayout* volumeRow_ = nullptr;
    VizuNumberField* volumeField_ = nullptr;
};

} // namespace trevanor
