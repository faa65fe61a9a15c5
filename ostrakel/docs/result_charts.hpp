// What the result charts draw, in display units: the depth profile with its ceiling and gas
// switches, the two-plan profile comparison and the tissue bars.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanResult;

/// Catalogue texts of the result charts.
namespace ResultChartText {
inline constexpr TextId depth{132};     ///< legend of the depth line
inline constexpr TextId ceiling{486};   ///< legend of the ceiling area
inline constexpr TextId gasSwitch{301}; ///< legend of the switch points
inline constexpr TextId gfTitle{491};   ///< heading of the surface gradient factors
inline constexpr TextId compartment{492};
inline constexpr TextId compartments{493}; ///< x-axis label of the gradient-factor bars
inline constexpr TextId loadTitle{494};    ///< heading of the compartment loads
} // namespace ResultChartText

namespace ResultCharts {

struct XY {
    double x;
    double y;
    friend bool operator==(const XY&, const XY&) = default;
};

struct SwitchPoint {
    double t;          ///< run time, minutes
    double depth;      ///< display units
    std::string label; ///< the gas, loop gases with the language's decimal sign
    friend bool operator==(const SwitchPoint&, const SwitchPoint&) = default;
};

/// The profile chart of one result; depths grow downwards from 0 to `depthTop`.
struct Profile {
    std::vector<XY> depth;   ///< time, displayed depth
    std::vector<XY> ceiling; ///< time, displayed ceiling
    std::vector<SwitchPoint> switches;
    double depthTop = 0; ///< display units: the deepest sample plus 3 m, or 13 m without samples
    friend bool operator==(const Profile&, const Profile&) = default;
};

Profile profile(const PlanResult& result);

/// Round axis marks from `lo` to `hi` about `count` apart (steps of 1, 2, 2.5 or 5 times a
/// power of ten); nothing for a range that is not finite or not positive.
std::vector<double> marks(double lo, double hi, int count);
/// A depth-axis mark: the value truncated to a whole number, a blank and the depth unit; empty
/// for a value that is not a finite number.
std::string depthMark(double value);
/// A time-axis mark: the whole minutes and "′"; empty for a value that is not finite.
std::string timeMark(double value);

/// The four lines of the two-plan comparison: depth and ceiling of A and of B.
struct Comparison {
    std::vector<XY> depthA;
    std::vector<XY> depthB;
    std::vector<XY> ceilingA;
    std::vector<XY> ceilingB;
    double depthTop = 0; ///< the deepest value drawn (display units), 0 with nothing drawn
    friend bool operator==(const Comparison&, const Comparison&) = default;
};

Comparison comparison(const PlanResult& a, const PlanResult& b);

enum class BarLevel { green, orange, red };

struct Bar {
    std::string category; ///< the compartment number from 1
    double height;
    BarLevel level = BarLevel::green;
    friend bool operator==(const Bar&, const Bar&) = default;
};

/// One bar per compartment of the surface gradient factors (percent), drawn at no less than 0
/// and coloured by the value: red from 100, orange from 70.
std::vector<Bar> gfBars(const PlanResult& result);
/// One bar per compartment load (1 = saturated with air).
std::vector<Bar> loadBars(const PlanResult& result);

} // namespace ResultCharts

} // namespace ostrakel
