// Shared pieces of the cave sheet's sections.
#pragma once

#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveplan/vizu_line.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/text_id.hpp"

#include <string>
#include <string_view>

namespace ostrakel::VizuRules {
struct Spec;
}

namespace ostrakel::VizuSheet::detail {

/// Catalogue texts of the sheet.
namespace Id {
using namespace VizuProfileText;
inline constexpr TextId air{95};
/// A name in the language's own quotation marks.
inline constexpr TextId quoted{25950};
} // namespace Id

/// Collapses double blanks and drops a blank before a comma, so that empty arguments leave
/// no gaps.
std::string tidy(std::string text);
/// `Units.number` of a depth, a blank and the depth label.
std::string depth(double metres);
/// A station name a route's run stored, as shown: a blank one (an unnamed entrance) is the name
/// of the plan's point at that distance, in the screen's language.
std::string stationName(const VizuPlan& plan, const std::string& stored, double atM);
/// Grouped start, an en dash and the length text of the end.
std::string range(double from, double to);
using VizuLine::locate;
/// `dec` without a trailing ",0" or ".0".
std::string decWhole(double x);
/// Whole number, halves up.
std::string whole(double x);

/// The rebreather section; `lineM` is the line length of the presentation cave `pc`.
void ccrSection(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                const VizuPlan& pc, double lineM);
/// Stages, decompression gas, limiting diver, assumption line and sensitivity.
void stageSections(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                   const VizuPlan& pc, double lineM, const VizuRules::Spec* limits,
                   const VizuStageAdvisor::StageAdvice* advice, const std::vector<TeamMember>* team,
                   bool sensitivity, const VizuWhatIf::Table* whatIf);

} // namespace ostrakel::VizuSheet::detail
