// The gas pressure of each model compartment over the dive, from the recorded samples, with a
// highlighted compartment and a time cursor reading the nearest retained sample.
#pragma once

#include "ostrakel/docs/tissue_pressure_samples.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <QThreadPool>
#include <QWidget>

#include <memory>
#include <optional>

class QChartView;
class QComboBox;
class QLabel;
class QSlider;
class QStackedWidget;

namespace trevanor {

class ChoiceChips;
class OffMainRun;

class TissuePressureTimeChart : public QWidget {
    Q_OBJECT
public:
    explicit TissuePressureTimeChart(QWidget* parent = nullptr);
    ~TissuePressureTimeChart() override;

    /// Starts the reduction of a new profile off the main thread; the chart shows the loading
    /// line until it is back, and never draws older samples against a newer result.
    void setResult(const ostrakel::PlanResult& result);
    /// The samples drawn for the current result; none while they are being made.
    const ostrakel::TissuePressureSamples* current() const;
    bool ready() const { return current() != nullptr; }

    void setCompartment(int compartment);
    void setGas(ostrakel::TissuePressureGas gas);
    void setRequestedTime(std::optional<double> minutes);
    int compartment() const { return compartment_; }
    QChartView* plot() const { return plot_; }
    /// The locale's number with 0 to 2 decimals.
    static QString number(double x);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    void redraw();
    void showReading();

    ostrakel::PlanResult result_;
    int compartment_ = 0;
    ostrakel::TissuePressureGas gas_ = ostrakel::TissuePressureGas::total;
    std::optional<double> requestedTime_;
    struct Snapshot {
        std::vector<ostrakel::ProfilePoint> profile;
        ostrakel::TissuePressureSamples samples;
    };
    std::optional<Snapshot> snapshot_;

    QLabel* modelLabel_;
    QStackedWidget* state_;
    QLabel* unavailable_;
    ChoiceChips* gasPicker_;
    QComboBox* compartmentPicker_;
    QLabel* halfTime_;
    QChartView* plot_;
    QLabel* reading_;
    QSlider* slider_;
    bool settingSlider_ = false;
    QThreadPool pool_;
    std::unique_ptr<OffMainRun> run_;
};

} // namespace trevanor
