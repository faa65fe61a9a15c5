// A logged dive's recorded depth over time, with the ceiling its tissue replay finds and the
// profile of the plan it was logged from; the model is built apart from the drawing.
#pragma once

#include "ostrakel/divelog/profile_analysis.hpp"
#include "ostrakel/model/deco_model.hpp"
#include "ostrakel/model/profile_point.hpp"
#include "ostrakel/physics/breathing_mode.hpp"

#include <QChartView>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QLabel;

namespace trevanor {

/// Depths are negative display values, so the surface is at the top.
struct DiveProfileChartModel {
    struct XY {
        double x = 0;
        double y = 0;
        friend bool operator==(const XY&, const XY&) = default;
    };
    std::vector<XY> depth;
    std::vector<XY> ceiling;
    std::vector<XY> plan;
    double xMax = 1;
    double yMin = -1; ///< the deepest point drawn
    /// The depth axis ends on a gridline a whole 1, 2 or 5 × 10ⁿ steps below the surface, at
    /// most eight of them, so that every line's label names its own depth.
    double yAxisMin = -1;
    int yAxisSteps = 1;
    /// "Water temperature: 18.2–21.7 °C" when the profile has temperatures.
    std::optional<std::string> temperature;

    /// `temperatureTenths` are the profile's temperatures in tenths of a degree Celsius;
    /// `loggedLowestC`, the log's lowest temperature, starts the range when it is lower, so the
    /// sheet and the log name one lowest figure.
    static DiveProfileChartModel build(const ostrakel::ProfileAnalysis& analysis,
                                       const std::vector<ostrakel::ProfilePoint>& plan,
                                       std::span<const std::int64_t> temperatureTenths,
                                       std::optional<double> loggedLowestC = std::nullopt);
    /// The whole part of minus `value`, a space and the depth unit; empty for no number.
    static std::string depthMark(double value);
    /// The whole minutes of `value` and a prime; empty for no number.
    static std::string timeMark(double value);
};

/// One line of the analysis summary and how it is shown.
struct DiveProfileSummaryLine {
    enum class Tone { warning, good, callout, caption };
    std::string text;
    Tone tone = Tone::callout;
    friend bool operator==(const DiveProfileSummaryLine&, const DiveProfileSummaryLine&) = default;
};

/// The ceiling line, the tissue line and, for a rebreather dive, the setpoint note.
std::vector<DiveProfileSummaryLine> diveProfileSummary(const ostrakel::ProfileAnalysis& analysis,
                                                       const ostrakel::DecoModel& model,
                                                       ostrakel::BreathingMode mode);

class DiveProfileChart : public QChartView {
    Q_OBJECT
public:
    explicit DiveProfileChart(QWidget* parent = nullptr);

    void setModel(DiveProfileChartModel model);
    const DiveProfileChartModel& model() const { return model_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeOverlay();

    DiveProfileChartModel model_;
    QLabel* temperature_;
};

} // namespace trevanor
