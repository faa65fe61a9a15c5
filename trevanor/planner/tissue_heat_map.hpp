// The sixteen compartments' loading over the dive as a heat map, with the leader at the end.
#pragma once

#include "ostrakel/docs/tissue_chart.hpp"

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

namespace ostrakel {
struct PlanResult;
class DiveEnvironment;
} // namespace ostrakel

namespace trevanor {

class TissueHeatMap : public QWidget {
    Q_OBJECT
public:
    TissueHeatMap(const ostrakel::PlanResult& result, const ostrakel::DiveEnvironment& env,
                  QWidget* parent = nullptr);

    /// The colour of one loading: blues up to ambient, green to red up to the M-value.
    static QColor colour(double value);
    /// "GF 86%" above ambient, "92%" up to it; a dash when not finite.
    static QString loadText(double value);
    /// The leading compartment (1 to 16) of the last column and its load; none without one.
    static std::optional<std::pair<int, double>>
    leader(const std::vector<ostrakel::TissueChart::Column>& grid);

    const std::vector<ostrakel::TissueChart::Column>& grid() const { return grid_; }

private:
    std::vector<ostrakel::TissueChart::Column> grid_;
};

} // namespace trevanor
