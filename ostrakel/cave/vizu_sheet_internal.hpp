// Shared pieces of the cave sheet's sections.
#pragma once

#include "ostrakel/cave/vizu_sheet.hpp"
#include "ostrakel/text/text_id.hpp"

#include <string>
#include <string_view>

namespace ostrakel::VizuSheet::detail {

/// Catalogue texts of the sheet.
namespace Id {
inline constexpr TextId beta{1810};
inline constexpr TextId mainLine{1811};
inline constexpr TextId sideLeft{1812};
inline constexpr TextId sideRight{1813};
inline constexpr TextId sideStraight{1814};
inline constexpr TextId lengthAbout{1815};
inline constexpr TextId lengthUnknown{1816};
inline constexpr TextId jumpLine{1817};
inline constexpr TextId gapLine{1818};
inline constexpr TextId teeLine{1819};
inline constexpr TextId junctionLine{1820};
inline constexpr TextId jumpNeeded{1821};
inline constexpr TextId recover{1822};
inline constexpr TextId spools{1823};
inline constexpr TextId routeStart{1824};
inline constexpr TextId routeRun{1825};
inline constexpr TextId routeGap{1826};
inline constexpr TextId routeGapAt{1827};
inline constexpr TextId routeTee{1828};
inline constexpr TextId routeJump{1829};
inline constexpr TextId routeEnd{1830};
inline constexpr TextId routeEdited{1831};
inline constexpr TextId kindJump{1832};
inline constexpr TextId kindGap{1833};
inline constexpr TextId advHalocline{1834};
inline constexpr TextId advAirbell{1835};
inline constexpr TextId advNomount{1836};
inline constexpr TextId advRestriction{1837};
inline constexpr TextId advSump{1838};
inline constexpr TextId locateAt{1839};
inline constexpr TextId locateBetween{1840};
inline constexpr TextId locatePast{1841};
inline constexpr TextId turnRule{1842};
inline constexpr TextId turnBefore{1843};
inline constexpr TextId turnReached{1844};
inline constexpr TextId ccrHead{1845};
inline constexpr TextId ccrModeSelf{1846};
inline constexpr TextId ccrModeTeam{1847};
inline constexpr TextId ccrWorst{1848};
inline constexpr TextId ccrBailout{1849};
inline constexpr TextId ccrScrubber{1850};
inline constexpr TextId ccrO2{1851};
inline constexpr TextId ccrDil{1852};
inline constexpr TextId ccrByBailout{1853};
inline constexpr TextId ccrByScrubber{1854};
inline constexpr TextId ccrByO2{1855};
inline constexpr TextId ccrByDil{1856};
inline constexpr TextId ccrTurn{1857};
inline constexpr TextId ccrTurnOk{1858};
inline constexpr TextId ccrDefaults{1859};
inline constexpr TextId stagesNone{1860};
inline constexpr TextId stagesNeed{1861};
inline constexpr TextId stageProposal{1862};
inline constexpr TextId stagesShort{1863};
inline constexpr TextId stagesShortUnknown{1864};
inline constexpr TextId levelNoStages{1865};
inline constexpr TextId decoAtEntry{1866};
inline constexpr TextId decoCarried{1867};
inline constexpr TextId teamLimit{1868};
inline constexpr TextId assumeOc{1869};
inline constexpr TextId assumeCcr{1870};
inline constexpr TextId sensOc{1871};
inline constexpr TextId sensCcr{1872};
inline constexpr TextId hRoute{1873};
inline constexpr TextId hJumps{1874};
inline constexpr TextId hTurn{1875};
inline constexpr TextId hCcr{1876};
inline constexpr TextId hStages{1877};
inline constexpr TextId hNotes{1878};
inline constexpr TextId hAssume{1879};
inline constexpr TextId disclaimer{1880};
inline constexpr TextId upTo{1881};
inline constexpr TextId toTarget{1882};
inline constexpr TextId reachMax{1978};
inline constexpr TextId stageProposalCcr{1979};
inline constexpr TextId stagesOk{1980};
inline constexpr TextId air{95};
} // namespace Id

/// Collapses double blanks and drops a blank before a comma, so that empty arguments leave
/// no gaps.
std::string tidy(std::string text);
/// `Units.number` of a depth, a blank and the depth label.
std::string depth(double metres);
/// Grouped start, an en dash and the length text of the end.
std::string range(double from, double to);
/// The place text of a distance on the line and the depth there.
std::pair<std::string, double> locate(const VizuPlan& cave, double distanceM);
/// `dec` without a trailing ",0" or ".0".
std::string decWhole(double x);
/// Whole number, halves up.
std::string whole(double x);

/// The rebreather section; `lineM` is the line length of the presentation cave `pc`.
void ccrSection(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                const VizuPlan& pc, double lineM);
/// Stages, decompression gas, limiting diver, assumption line and sensitivity.
void stageSections(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                   const VizuPlan& pc, double lineM, const VizuStageAdvisor::StageAdvice* advice,
                   const std::vector<TeamMember>* team, bool sensitivity);

} // namespace ostrakel::VizuSheet::detail
