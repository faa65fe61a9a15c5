// The gas tools page: seven calculators a diver checks a gas with at the surface, computed at
// sea level in the water of the plan defaults or of a density typed here.
#pragma once

#include "trevanor/state/store.hpp"

#include "ostrakel/gas/gas.hpp"
#include "ostrakel/model/environment.hpp"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class CylinderSizeField;
class GasEditor;
class NumField;
class WaterDensityField;

class ToolsView : public QWidget {
    Q_OBJECT
public:
    /// What the diver typed; metric units, percent for the top-up card. Never saved.
    struct Inputs {
        double fillL = 12;
        ostrakel::Gas gas{0.21, 0.35};
        double depth = 40;
        double ppO2 = 1.4;
        double endTarget = 30;
        ostrakel::Gas startGas{0.21, 0};
        double startBar = 50;
        ostrakel::Gas targetGas{0.21, 0.35};
        double targetBar = 200;
        int topO2 = 21;
        double mgDepth = 45;
        double mgTo = 21;
        double mgSac = 20;
        double sacBar = 60;
        double sacL = 11.1;
        double sacMin = 30;
        double sacDepth = 15;
        double tuO2 = 21;
        double tuHe = 35;
        double tuBar = 100;
        double tuAddO2 = 21;
        double tuAddHe = 0;
        double tuFinal = 200;
        std::optional<double> density{};
    };

    explicit ToolsView(Store& store, QWidget* parent = nullptr);

    const Inputs& inputs() const { return in_; }
    /// The plan defaults' water at altitude 0, with the density typed here when there is one.
    ostrakel::DiveEnvironment env() const;
    /// The best mix the best-mix card shows now.
    ostrakel::Gas bestMix() const;
    /// The breathing rate the breathing-rate card shows now, L/min.
    double measuredRate() const;

private:
    QWidget* card(const char* id, int title, QWidget* content);
    NumField* field(const char* stem, const QString& label, double step, double lower, double upper,
                    const std::string& unit, int digits, bool depth, bool pressure, bool gasRate,
                    double Inputs::*value, QWidget* parent);
    QWidget* depthRow(const char* card, QWidget* parent);
    QWidget* gasAtDepth();
    QWidget* bestMixCard();
    QWidget* blend();
    QWidget* topUp();
    QWidget* minimumGas();
    QWidget* breathing();
    QWidget* nitrox();
    /// Every card's results anew from the inputs; the inputs keep their focus.
    void refresh();
    void refreshGasAtDepth();
    void refreshBestMix();
    void refreshBlend();
    void refreshTopUp();
    void refreshMinimumGas();
    void refreshBreathing();
    void refreshNitrox();
    QVBoxLayout* results(const char* card);

    Store& store_;
    Inputs in_;
    WaterDensityField* density_ = nullptr;
    std::vector<NumField*> fields_;
    std::vector<std::pair<NumField*, double Inputs::*>> bound_;
    std::map<std::string, std::pair<QVBoxLayout*, QWidget*>, std::less<>> results_;
    CylinderSizeField* fillSize_ = nullptr;
};

} // namespace trevanor
