// What the cave results column shows for a plan and its cave result: which cards, their lines,
// the marks of the scenario table and the target moves the buttons offer.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace VizuResultsRows {

struct TurnCard {
    std::vector<std::string> turnLines;
    std::vector<std::string> matchingLines;
    /// The distance the maximum-penetration button moves the target to; absent: no button.
    std::optional<double> targetM;

    bool operator==(const TurnCard&) const = default;
};

/// Absent when there are neither turn lines nor matching lines.
std::optional<TurnCard> turnCard(const PlanInput& input, const Vizu::VizuResult& result);

/// Open circuit always; a rebreather only when the result carries stages.
bool showsStages(const PlanInput& input, const Vizu::VizuResult& result);
/// Open circuit with the out-of-gas check on, or a result that carries out-of-gas rows.
bool showsOutOfGas(const PlanInput& input, const Vizu::VizuResult& result);

/// The bailout range button's target: the range of the plan's bailout mode (the single range
/// where the result has none for that mode) when it falls short of the target; else absent.
std::optional<double> rangeTargetM(const PlanInput& input, const Vizu::VizuResult& result);

/// A stage-loss line is a failure when it ends with the cross, not when the cross stands
/// elsewhere.
bool lostLineFails(const std::string& line);

struct RowMark {
    bool strong = false; ///< the worst scenario
    bool danger = false; ///< a scenario that fails

    bool operator==(const RowMark&) const = default;
};
std::vector<RowMark> scenarioMarks(const std::vector<Vizu::ScenarioRow>& rows);

/// The run-time table's height in points for `steps` schedule steps: 24 per step between 3
/// and 30 steps, and 36 for the header and frame.
int runtimeTableHeight(std::size_t steps);

/// One place of the itinerary list: the bold line, the events there, and the detail lines.
struct ItineraryBlock {
    std::string head;                  ///< place · RT run time
    std::optional<std::string> events; ///< absent when blank
    std::vector<std::string> details;  ///< title: value
    bool lastIsNote = false;           ///< the last detail is the secondary one

    bool operator==(const ItineraryBlock&) const = default;
};
/// One block per itinerary row; a header short of titles gives empty titles. `nearerTurnMin`,
/// when given, is the run time a limit nearer than the gas limits turns the dive: the turn is
/// not at the target, whose row then names none. `shortTurn`, the turn as the turn card names
/// it for a dive turned short of its target, heads the events of the row the dive turns on.
/// `shortTurnM`, where that turn is, makes that row the turn's: its minute and what is carried
/// there, placed among the rows in order of distance, the target named as not reached.
std::vector<ItineraryBlock> itineraryBlocks(const PlanInput& input, const Vizu::VizuResult& result,
                                            std::optional<double> nearerTurnMin = std::nullopt,
                                            const std::vector<std::string>& shortTurn = {},
                                            std::optional<double> shortTurnM = std::nullopt);

/// The checking line's text before the first progress report and after one.
std::string checkingText(const std::optional<std::pair<std::int64_t, std::int64_t>>& progress);

} // namespace VizuResultsRows

} // namespace ostrakel
