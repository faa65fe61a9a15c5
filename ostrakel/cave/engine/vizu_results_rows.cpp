// What the cave results column shows for a plan and its cave result.
#include "ostrakel/cave/engine/vizu_results_rows.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <algorithm>
#include <string_view>

namespace ostrakel::VizuResultsRows {

namespace {

/// {0} the turn, where and when it is, {1} the target it stands short of: the title of the
/// target row of a dive turned short of it.
constexpr TextId shortTurnTitle{29371};
/// {0} the place, {1} its run time.
constexpr TextId placeAtRuntime{29790};
/// {0} the turn pressures: the turn of the plan as written, on its turn row.
constexpr TextId writtenTurnText{31000};
/// {0} the turn its time at the target sets, {1} its turn pressures, {2} its run time.
constexpr TextId heldTurnText{31001};

/// The cylinder breathed at run time `t`: the step under way then.
std::int64_t breathedAt(const Vizu::Run& run, double t) {
    for (const PlanStep& step : run.steps) {
        if (step.runtimeMin >= t - 1e-9) {
            return step.cylinderIndex;
        }
    }
    return run.steps.empty() ? -1 : run.steps.back().cylinderIndex;
}

/// The target row of a dive turned short of it, read where and when the dive turns: the
/// cylinders carried with what they hold there, the one breathed named at its turn pressure,
/// and only the stages already lying behind the diver. A team, scooter or current limit
/// (`atLimit`) turns nearer than the gas turn: its pressures are the gauge's there.
std::optional<VizuItinerary::Row> turnRowAt(const PlanInput& input, const Vizu::VizuResult& result,
                                            const VizuItinerary::Row& target, double turnM,
                                            double turnMin, bool atLimit) {
    if (!input.vizu || !result.mainRun || !result.turn) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    const Vizu::Run& run = *result.mainRun;
    const auto bars =
        Vizu::barsAt(input, result.input, VizuRoute::sidemountPair(input, cave), run, turnMin);
    const auto barOf = [&bars](std::int64_t c) {
        return c >= 0 && static_cast<std::size_t>(c) < bars.size()
                   ? bars[static_cast<std::size_t>(c)]
                   : 0.0;
    };
    VizuItinerary::Row row = target;
    row.distanceM = turnM;
    row.rt = turnMin;
    row.events.clear();
    row.left.clear();
    for (auto& c : row.carried) {
        c.bar = barOf(c.cylinder);
    }
    for (const auto& l : target.left) {
        const bool behind =
            l.point >= 0 && static_cast<std::size_t>(l.point) < cave.points.size() &&
            cave.points[static_cast<std::size_t>(l.point)].distanceM <= turnM + 1e-6;
        if (behind) {
            row.left.push_back(l);
        } else {
            row.carried.push_back({l.cylinder, barOf(l.cylinder)});
        }
    }
    row.breathing = breathedAt(run, turnMin);
    std::optional<double> turnBar;
    for (const auto& t : result.turn->cylinders) {
        if (!atLimit && t.cylinderIndex == row.breathing) {
            turnBar = t.turnBar;
        }
    }
    for (auto& c : row.carried) {
        if (c.cylinder == row.breathing && turnBar) {
            c.bar = *turnBar;
        }
    }
    row.events.push_back({.kind = VizuItinerary::Kind::turn,
                          .cylinder = row.breathing,
                          .bar = turnBar.value_or(barOf(row.breathing)),
                          .ruleBar = std::nullopt,
                          .limit = result.turn->limit,
                          .limitLabel = std::nullopt});
    return row;
}

} // namespace

std::optional<TurnCard> turnCard(const PlanInput& input, const Vizu::VizuResult& result) {
    TurnCard card;
    for (auto line :
         {VizuFormatter::turnLine(input, result), VizuFormatter::maxPenetrationLine(result),
          VizuFormatter::sidemountLine(input, result)}) {
        if (line) {
            card.turnLines.push_back(std::move(*line));
        }
    }
    card.matchingLines = VizuFormatter::matchingLines(input, result);
    if (card.turnLines.empty() && card.matchingLines.empty()) {
        return std::nullopt;
    }
    if (result.turn && result.turn->beforeTarget) {
        card.targetM = result.turn->maxPenetrationM;
    }
    return card;
}

bool showsStages(const PlanInput& input, const Vizu::VizuResult& result) {
    return !input.isCCR() || !result.stages.empty();
}

bool showsOutOfGas(const PlanInput& input, const Vizu::VizuResult& result) {
    if (input.isCCR() || !input.vizu) {
        return false;
    }
    return input.vizu->outOfGas.enabled || result.outOfGas.has_value();
}

std::optional<double> rangeTargetM(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!result.bailoutRange || !input.vizu) {
        return std::nullopt;
    }
    const auto& range = result.bailoutRange->of(input.vizu->bailout.effectiveMode());
    if (range.reachesTarget) {
        return std::nullopt;
    }
    return range.distanceM;
}

bool lostLineFails(const std::string& line) {
    return line.ends_with("✗");
}

std::vector<RowMark> scenarioMarks(const std::vector<Vizu::ScenarioRow>& rows) {
    std::vector<RowMark> marks;
    marks.reserve(rows.size());
    for (const auto& row : rows) {
        marks.push_back({.strong = row.worst, .danger = !row.ok});
    }
    return marks;
}

int runtimeTableHeight(std::size_t steps) {
    return 24 * int(std::clamp<std::size_t>(steps, 3, 30)) + 36;
}

std::vector<ItineraryBlock> itineraryBlocks(const PlanInput& input, const Vizu::VizuResult& result,
                                            std::optional<double> nearerTurnMin,
                                            const std::vector<std::string>& shortTurn,
                                            std::optional<double> shortTurnM) {
    const auto header = VizuItinerary::header();
    const auto title = [&header](std::size_t i) {
        return i < header.size() ? header[i] : std::string();
    };
    std::vector<VizuItinerary::Row> rows = result.itinerary;
    if (nearerTurnMin) {
        for (auto& row : rows) {
            std::erase_if(row.events, [](const VizuItinerary::Ev& ev) {
                return ev.kind == VizuItinerary::Kind::turn;
            });
        }
    }
    // A dive turned short of its target names no turn on its target row; a diver following the
    // itinerary would swim on past the limit unless that row says where the dive turns.
    std::string turnText;
    for (const auto& line : shortTurn) {
        turnText += (turnText.empty() ? "" : " · ") + line;
    }
    // The itinerary is the plan as written. Where its time at the target turns the dive nearer,
    // the turn row tells both turns, each with its own pressures, and which is which: the
    // nearer turn's pressures never stand beside the written turn's place or minute.
    if (result.turn && result.heldTurn && result.heldTurnM) {
        turnText = I18n::text(writtenTurnText,
                              VizuFormatter::turnPressures(input, result.turn->cylinders)) +
                   " · " +
                   I18n::text(heldTurnText, VizuFormat::metres(*result.heldTurnM),
                              VizuFormatter::turnPressures(input, result.heldTurn->cylinders),
                              VizuFormat::turnMinutes(result.heldTurn->maxPenetrationRt));
    }
    const auto turnRow =
        std::ranges::find_if(rows, [](const VizuItinerary::Row& row) { return row.leg == 1; });
    const auto turnIndex = static_cast<std::size_t>(turnRow - rows.begin());
    std::vector<ItineraryBlock> blocks;
    for (auto cells : VizuItinerary::cells(input, rows)) {
        cells.resize(6);
        ItineraryBlock block;
        block.head = I18n::text(placeAtRuntime, cells[0], cells[1]);
        if (blocks.size() == turnIndex && shortTurnM) {
            // Titled "Turn" at the target, the row would send the diver on past where the turn
            // line turns: the row is the turn's, its minute and what is carried there, and the
            // target is named only as not reached, without figures a diver would read as the
            // turn's.
            const VizuItinerary::Row& row = *turnRow;
            const double turnMin = nearerTurnMin ? *nearerTurnMin : result.turn->maxPenetrationRt;
            if (const auto at = turnRowAt(input, result, row, *shortTurnM, turnMin,
                                          nearerTurnMin.has_value())) {
                auto own = VizuItinerary::cells(input, {*at});
                if (!own.empty()) {
                    own.front().resize(6);
                    cells[1] = detail::vizu::latestClock(turnMin);
                    cells[3] = own.front()[3];
                    cells[4] = own.front()[4];
                    cells[5] = own.front()[5];
                }
            }
            std::string target = VizuFormat::metres(row.distanceM);
            if (!row.name.empty()) {
                target = row.name + " · " + target;
            }
            block.head = I18n::text(shortTurnTitle,
                                    I18n::text(placeAtRuntime,
                                               VizuAtlasRoutes::text("IT_TURN_LEG") + " · " +
                                                   VizuFormat::metres(*shortTurnM),
                                               cells[1]),
                                    target);
        }
        const bool hasEvents = cells[2].find_first_not_of(" \t") != std::string::npos;
        if (blocks.size() == turnIndex && !turnText.empty()) {
            block.events = hasEvents ? turnText + " · " + cells[2] : turnText;
        } else if (hasEvents) {
            block.events = cells[2];
        }
        block.details.push_back(title(3) + ": " + cells[3]);
        block.details.push_back(title(4) + ": " + cells[4]);
        if (cells[5] != "—") {
            block.details.push_back(title(5) + ": " + cells[5]);
            block.lastIsNote = true;
        }
        blocks.push_back(std::move(block));
    }
    // In order of distance: a turn short of points still ahead on the way in comes before them.
    if (shortTurnM && turnIndex < blocks.size()) {
        for (std::size_t i = 0; i < turnIndex; ++i) {
            if (rows[i].leg == 0 && rows[i].distanceM > *shortTurnM + 1e-6) {
                std::rotate(blocks.begin() + static_cast<std::ptrdiff_t>(i),
                            blocks.begin() + static_cast<std::ptrdiff_t>(turnIndex),
                            blocks.begin() + static_cast<std::ptrdiff_t>(turnIndex) + 1);
                break;
            }
        }
    }
    return blocks;
}

std::string checkingText(const std::optional<std::pair<std::int64_t, std::int64_t>>& progress) {
    if (!progress) {
        return I18n::text(1718);
    }
    return I18n::text(1642, progress->first, progress->second);
}

} // namespace ostrakel::VizuResultsRows
