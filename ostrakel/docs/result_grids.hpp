// The texts of the result grids: the same plan under six models, its contingencies (deeper
// and longer at the reserve level) and the two-plan comparison table.
#pragma once

#include "ostrakel/deco/planning_variants.hpp"
#include "ostrakel/docs/plan_comparison.hpp"
#include "ostrakel/model/deco_model.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

/// Catalogue texts of the result grids.
namespace ResultGridText {
inline constexpr TextId status{228};
inline constexpr TextId ok{229};
inline constexpr TextId failed{230};
inline constexpr TextId model{196};
inline constexpr TextId depthRow{131}; ///< {0} depth in whole metres
inline constexpr TextId totalStops{495};
inline constexpr TextId firstStop{496};
inline constexpr TextId modelsNote{497};
/// The time to the surface and the run time in the words the headline gives them.
inline constexpr TextId contingencyTitle{498};
inline constexpr TextId contingencyCaveTitle{29620}; ///< {0} the cave word for the ascent time
inline constexpr TextId runtimeCell{29351};          ///< {0} the run time as a clock text
inline constexpr TextId contingencyCorner{499};
inline constexpr TextId minutesHead{500}; ///< {0} whole minutes
inline constexpr TextId contingencyNote{501};
inline constexpr TextId seeBelow{235};
inline constexpr TextId stopRow{302};
inline constexpr TextId gasRow{1234}; ///< {0} gas
/// The run time as a column or row title, as the plan lists head it.
inline constexpr TextId runtimeTitle{30551};
} // namespace ResultGridText

namespace ModelCompareGrid {

/// Bühlmann 30/70, 40/85, 50/80, then VPM-B +0, +2, +4: the grid's columns.
const std::vector<DecoModel>& models();

/// A hold of `minutes` as a clock text: whole seconds, or milliseconds for a hold shorter
/// than half a second.
std::string holdText(double minutes);

struct Column {
    bool failed = false;
    std::string error;              ///< the failure, empty when none
    std::string model;              ///< without "ZHL-16C "
    std::vector<std::string> holds; ///< one per depth row; "·" where the plan has no stop
    std::string totalStops;
    std::string tts;
    std::string runtime;
    std::string firstStop; ///< with its unit; "—" without a stop
    std::string cns;
    friend bool operator==(const Column&, const Column&) = default;
};

struct Grid {
    std::vector<double> depths; ///< every stop depth of any column, deepest first
    std::vector<std::string> depthLabels;
    std::string ttsLabel; ///< "TTS", or the cave word for a cave plan outside the bailout view
    std::vector<Column> columns;
    friend bool operator==(const Grid&, const Grid&) = default;
};

Grid build(const PlanInput& input, bool emergency, const std::vector<PlanResult>& results);

} // namespace ModelCompareGrid

namespace ContingencyGrid {

struct Cell {
    bool present = false; ///< the planner returned this variant
    bool failed = false;
    bool gasOk = true;
    bool highlight = false;
    std::string main;   ///< time to surface, or the failure word; "—" when absent
    std::string second; ///< the run time, or "see below"
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Grid {
    std::string title;
    std::string corner;
    std::vector<std::string> timeHeads;   ///< one per time delta
    std::vector<std::string> depthHeads;  ///< one per depth delta
    std::vector<std::vector<Cell>> cells; ///< depth major
    std::vector<std::string> errors;      ///< distinct, sorted, each with its failure word
    friend bool operator==(const Grid&, const Grid&) = default;
};

/// The extra depths of the grid's rows, m: 0, 3, 6 and 9 m, or in imperial 0, 10, 20 and 30 ft,
/// so that each row is planned at the round depth its head names. An absent system means the
/// current one.
std::vector<double> depthSteps(std::optional<UnitSystem> system = {});

/// The grid of `variants`; a head reads "—" when the plan has no reserve level.
Grid build(const PlanInput& input, bool emergency, const std::vector<double>& depthDeltas,
           const std::vector<double>& timeDeltas,
           const std::vector<Planning::Contingency>& variants);

} // namespace ContingencyGrid

namespace TwoPlanText {

/// The row's title; `cave` when either plan is a cave plan.
std::string title(const PlanComparison::Row& row, bool cave);
enum class Side { a, b };
/// One plan's value of the row in its format, with its unit; "—" when absent. With `cave` the
/// run time and the time to surface read in minutes and seconds, as a cave plan's headline
/// reads them; a gas reads in the decimals of that plan's gas lines.
std::string value(const PlanComparison::Row& row, Side side, bool cave);

enum class Trend { worse, better, same, unknown };
struct Difference {
    std::string text;
    Trend trend = Trend::unknown;
    friend bool operator==(const Difference&, const Difference&) = default;
};
/// B − A of the figures shown, with its sign ("+", "−", "±") and unit. A stop or gas only one
/// plan has counts as none in the other; "—" when a total is absent.
Difference difference(const PlanComparison::Row& row, bool cave);

} // namespace TwoPlanText

} // namespace ostrakel
