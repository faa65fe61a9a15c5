// The printable cave sheet: a one-page summary of a computed cave plan, and the cave slate.
#pragma once

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/plan/vizu_demo_line.hpp"
#include "ostrakel/caveplan/vizu_line.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct TeamMember;
struct VizuPlan;
struct VizuNav;
struct VizuNavJump;

namespace Vizu {
struct VizuResult;
}
namespace VizuStageAdvisor {
struct StageAdvice;
}

/// Every line is rendered in the interface language and unit system current when the sheet is
/// built. Nothing here throws for a bad plan: problems become lines.
namespace VizuWhatIf {
struct Table;
} // namespace VizuWhatIf

namespace VizuSheet {

struct Sheet {
    std::string title{};
    std::optional<std::string> routeWords{};
    std::vector<std::vector<std::string>> runs{}; ///< six cells per run on the line
    std::vector<std::string> jumps{};
    std::optional<std::string> spools{};
    std::vector<std::string> turn{};
    bool turnOk = true;
    std::optional<double> turnM{};
    std::vector<std::string> stages{};
    std::optional<std::string> deco{};
    std::vector<std::string> ccr{};
    /// Per line of `ccr`: whether what it tells passes (a supply or bailout reaching the
    /// target, no turn before it); the heading and the assumptions pass.
    std::vector<bool> ccrPasses{};
    bool ccrOk = true;
    std::vector<std::string> advisories{};
    std::vector<std::string> levelIssues{};
    std::vector<std::string> assumptions{};
    std::optional<std::string> sensitivity{};
    std::optional<std::string> rule{};
    bool sixthSuggested = false;
    std::optional<double> farthestM{};
    std::optional<std::string> limitingDiver{};
    std::optional<std::string> source{};
    std::vector<std::string> whatIf{};
};

/// A jump added by hand that leaves from the planned line.
struct ManualJump {
    std::int64_t number = 0; ///< navigation jumps + position among the manual jumps + 1
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::optional<double> lengthM{};
};

/// How far along the line one rebreather supply lasts at its planned share.
struct SupplyLimit {
    std::string kind{};   ///< "scrubber", "o2" or "diluent"
    double distanceM = 0; ///< +∞ for a diluent share the search window cannot use up
    bool reaches = false; ///< lasts beyond the inbound arrival at the last point
    std::optional<double> minutes{};

    bool operator==(const SupplyLimit&) const = default;
};

/// `result` is the cave engine's result for `input`; `advice` the stage advice for the same
/// input; `team` absent for the plan's own team; `sensitivity` reruns the engine twice;
/// `whatIf` a what-if table of the same input, whose lines close the sheet.
Sheet build(const PlanInput& input, const Vizu::VizuResult& result,
            const VizuStageAdvisor::StageAdvice* advice = nullptr,
            const std::vector<TeamMember>* team = nullptr, bool sensitivity = false,
            const VizuWhatIf::Table* whatIf = nullptr);

/// What the slate adds to the formatter's text: the analysis lines and the emergency checklists.
VizuFormatter::SlateParts slateParts();
/// The slate's turn block, for every other print of the plan to carry as the slate does.
std::vector<std::string> turnLines(const PlanInput& input, const Vizu::VizuResult& result);
/// The cave slate without, and with, the demo-data banner.
std::string slateOf(const PlanInput& input, const Vizu::VizuResult& result);
std::string slate(const PlanInput& input, const Vizu::VizuResult& result);

/// The sheet as plain text, lines joined by line feeds.
std::string text(const Sheet& sheet);

std::string lineName(const std::string& name);
std::string routeWords(const VizuPlan& cave, const VizuNav& nav);
std::string jumpText(const VizuNavJump& jump);
std::vector<ManualJump> manualUsed(const VizuPlan& cave, double lineM);
std::string manualText(const VizuPlan& cave, const ManualJump& jump);
using VizuLine::demoLine;
/// "1/3", "1/4", "1/6", "1/2", else a whole percentage.
std::string share(double x);
/// One decimal; a comma except in English and Chinese.
std::string dec(double x);

/// Scrubber, oxygen and diluent, in that order; empty off the rebreather mode, without a cave
/// plan or without result points.
std::vector<SupplyLimit> ccrSupplyLimits(const PlanInput& input, const Vizu::VizuResult& result);
/// The rebreather's lines of the sheet below its heading (bailout and supply reaches, the turn
/// they set, the defaults assumed), with whether they reach the end of the line and whether each
/// line passes on its own; nothing off the rebreather mode or without cave points.
struct CcrLines {
    std::vector<std::string> lines;
    std::vector<bool> passes; ///< one per line
    bool reachesEnd = true;
};
std::optional<CcrLines> ccrLines(const PlanInput& input, const Vizu::VizuResult& result);
/// The rebreather turn sentence of `ccrLines`, for the prints that carry the turn without the
/// whole section; nothing off the rebreather mode or without cave points.
std::optional<std::string> ccrTurnLine(const PlanInput& input, const Vizu::VizuResult& result);
using Vizu::distanceAt;

} // namespace VizuSheet

} // namespace ostrakel
