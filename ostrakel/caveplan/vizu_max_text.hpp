// Catalogue identifiers of the team, scooter, scrubber and battery analysis and its views.
#pragma once

#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/text_id.hpp"

namespace ostrakel::VizuMaxText {

/// The block starts with the scooter and team limits kept beside the cave plan's texts; the
/// plan comparison, map and screen labels of the block are declared where they are used.
inline constexpr int base = 2129;
// Counted from base, the block ends at 2129 + 164 - 1 = 2292, one above uiMaxBeta, the highest
// number of the block declared here. The identifiers below spell out their numbers instead of
// adding to base, so changing base moves none of them, and a number past 2292 needs a larger
// count.
inline constexpr int count = 164;

// The first three numbers of the block, 2129 to 2131, are not declared here. They are taken by the
// limits kept beside the cave plan's texts, so they are not free for new entries.
inline constexpr TextId modeHybrid{2132};
inline constexpr TextId wHybridNoStages{2133};
// The argument count noted behind an identifier is what its callers pass along. A change to it has
// to be made in the text and in the callers together.
inline constexpr TextId wHybridFarther{2134}; ///< 1 argument
inline constexpr TextId wScrubberDive{2135};  ///< 2 arguments
inline constexpr TextId wUpstream{2136};      ///< 1 argument
inline constexpr TextId wDownstream{2137};    ///< 2 arguments
inline constexpr TextId wLegSpeed{2138};      ///< 2 arguments
inline constexpr TextId wCurrentTurn{2139};   ///< 2 arguments
inline constexpr TextId wDpvBattery{2140};    ///< 4 arguments
inline constexpr TextId wDpvBatteryOut{2141}; ///< 2 arguments
inline constexpr TextId wDpvSpare{2142};
// This text and wDpvSwimCcr take the same number of arguments, so a mix-up of the two does not
// show in the argument count.
inline constexpr TextId wDpvSwim{2143};       ///< 3 arguments
inline constexpr TextId wDpvSwimCcr{2144};    ///< 3 arguments
inline constexpr TextId wDpvTowBattery{2145}; ///< 3 arguments
inline constexpr TextId wDpvTowGas{2146};     ///< 3 arguments
/// A failure whose way out runs out of back gas: {1} is the shortfall phrase.
inline constexpr TextId wDpvSwimShort{20760}; ///< 3 arguments
// Like 20760 above, this number lies far outside 2129 to 2292. A loop or range test built on base
// and count misses both, so they have to be handled by name.
inline constexpr TextId wDpvTowShort{20761};  ///< 3 arguments
// The numbering returns to the block here and goes on from wDpvTowGas at 2146.
inline constexpr TextId wDpvLimit{2147};      ///< 2 arguments
inline constexpr TextId wDpvTdiSwim{2148};    ///< 2 arguments
inline constexpr TextId wDpvTdiDpv{2149};     ///< 2 arguments
inline constexpr TextId wTeamLimit{2150};     ///< 4 arguments
// Six texts without arguments follow in consecutive numbers, 2151 to 2156.
inline constexpr TextId phGasIn{2151};
inline constexpr TextId phMatched{2152};
inline constexpr TextId phExitDonor{2153};
inline constexpr TextId phBailout{2154};
inline constexpr TextId phScrubber{2155};
inline constexpr TextId phBattery{2156};
inline constexpr TextId slCurrent{2157};      ///< 1 argument
inline constexpr TextId slCurrentTurn{2158};  ///< 1 argument
// Seven arguments are the most any text of this list takes. With so many, an argument added or
// moved in the text but not in the call shifts the values after it.
inline constexpr TextId slDpv{2159};          ///< 7 arguments
inline constexpr TextId slDpvTurn{2160};      ///< 1 argument
inline constexpr TextId slDpvWorst{2161};     ///< 2 arguments
inline constexpr TextId slDpvCount{2162};     ///< 2 arguments
inline constexpr TextId slBailoutPlans{2163}; ///< 1 argument
inline constexpr TextId slScrubber{2164};     ///< 2 arguments
inline constexpr TextId slTeam{2165};         ///< 3 arguments
inline constexpr TextId slTeamTurns{2166};    ///< 1 argument
inline constexpr TextId toTargetShort{2167};
inline constexpr TextId scrubEquipment{2168};
inline constexpr TextId scrubPlan{2169};
inline constexpr TextId scrubTypical{2170};
// The number 2171 is passed over between scrubTypical and this one. Closing the gap by renumbering
// would detach the later identifiers from their texts.
inline constexpr TextId dpvRt{2172};         ///< 2 arguments
inline constexpr TextId dpvSwimBar{2173};    ///< 1 argument
inline constexpr TextId dpvTowBar{2174};     ///< 1 argument
// Not interchangeable with wDpvTowBattery at 2145, which takes three arguments where this takes
// two.
inline constexpr TextId dpvTowBattery{2175}; ///< 2 arguments
inline constexpr TextId dpvRuleSwim{2176};   ///< 2 arguments
inline constexpr TextId dpvRuleDpv{2177};    ///< 2 arguments
// Takes no argument while dpvLimit takes one, so code that picks between them has to supply a
// value for the second only.
inline constexpr TextId dpvLimitOk{2178};
inline constexpr TextId dpvLimit{2179}; ///< 1 argument
inline constexpr TextId dpvCountNote{2180};
inline constexpr TextId dpvAssume{2181}; ///< 3 arguments
inline constexpr TextId dpvHead{2182};
inline constexpr TextId dpvHeadCcr{2183};
inline constexpr TextId dpvSources{2184};
inline constexpr TextId makeTargetDpv{2185};
inline constexpr TextId makeTargetBattery{2186};
inline constexpr TextId makeTargetTeam{2187};
inline constexpr TextId cardLegs{2188};
inline constexpr TextId cardDpv{2189};
inline constexpr TextId cardPlans{2190};
inline constexpr TextId cardTeam{2191};
inline constexpr TextId legsHead{2192};
inline constexpr TextId legsNoCurrent{2193};
inline constexpr TextId plansHead{2194};
inline constexpr TextId plansExplain{2195};
inline constexpr TextId teamPhase{2196};
// The three texts from here on differ in their arguments, one, two and one, so each needs its own
// call.
inline constexpr TextId teamOk{2197};      ///< 1 argument
inline constexpr TextId teamTurn{2198};    ///< 2 arguments
inline constexpr TextId teamTurnBar{2199}; ///< 1 argument
inline constexpr TextId teamNote{2200};
inline constexpr TextId emTitle{2201};
inline constexpr TextId emNote{2202};
inline constexpr TextId emLostLine{2203};
// The numbered entries after each heading are consecutive, but the groups differ in size: five
// here, 2204 to 2208, and four each for emLb, emLf and emSo. A loop that assumed five everywhere
// would start at emLb1, 2210, and reach 2214, which is the heading emLight.
inline constexpr TextId emLl1{2204};
inline constexpr TextId emLl2{2205};
inline constexpr TextId emLl3{2206};
inline constexpr TextId emLl4{2207};
inline constexpr TextId emLl5{2208};
inline constexpr TextId emLostBuddy{2209};
inline constexpr TextId emLb1{2210};
inline constexpr TextId emLb2{2211};
inline constexpr TextId emLb3{2212};
inline constexpr TextId emLb4{2213};
inline constexpr TextId emLight{2214};
inline constexpr TextId emLf1{2215};
inline constexpr TextId emLf2{2216};
inline constexpr TextId emLf3{2217};
inline constexpr TextId emLf4{2218};
inline constexpr TextId emSilt{2219};
inline constexpr TextId emSo1{2220};
inline constexpr TextId emSo2{2221};
inline constexpr TextId emSo3{2222};
inline constexpr TextId emSo4{2223};
inline constexpr TextId emSource{2224};
// The eighteen numbers from 2225 to 2242 are skipped in this list but still fall inside the block.
// Labels of the block are also declared where they are used, so check there before taking one of
// them.
inline constexpr TextId exLegs{2243}; ///< 1 argument
inline constexpr TextId exDpv{2244};  ///< 3 arguments
inline constexpr TextId exCcr{2245};  ///< 1 argument
inline constexpr TextId exTeam{2246};
inline constexpr TextId exCompare{2247};
inline constexpr TextId exSlate{2248};
/// Labels of the screens of these features.
inline constexpr TextId uiDpvOn{2249};
inline constexpr TextId uiDpvSpeed{2250}; ///< 1 argument
inline constexpr TextId uiDpvBurn{2251};
inline constexpr TextId uiDpvShare{2252};
inline constexpr TextId uiDpvTow{2253}; ///< 1 argument
inline constexpr TextId uiDpvTowSac{2254};
inline constexpr TextId uiDpvSwim{2255}; ///< 1 argument
inline constexpr TextId uiDpvSwimSac{2256};
inline constexpr TextId uiDpvSpares{2257};
inline constexpr TextId uiLegSpeed{2258}; ///< 1 argument
inline constexpr TextId uiLegSpeedAuto{2259};
inline constexpr TextId uiLegDpv{2260};
inline constexpr TextId uiBailoutMode{2261};
inline constexpr TextId uiScrubber{2262};
inline constexpr TextId uiTeam{2263};
inline constexpr TextId uiTeamAdd{2264};
inline constexpr TextId uiTeamSelf{2265};
inline constexpr TextId uiTeamName{2266};
inline constexpr TextId uiTeamMode{2267};
inline constexpr TextId uiTeamCyl{2268};
inline constexpr TextId uiTeamAddCyl{2269};
inline constexpr TextId uiTeamStage{2270};
inline constexpr TextId uiTeamDpv{2271};
inline constexpr TextId uiTeamRemove{2272};
inline constexpr TextId uiTeamShare{2273};
inline constexpr TextId uiTeamEmpty{2274};
inline constexpr TextId uiSlateFormat{2275};
// This and the next two are consecutive, 2276 to 2278, and take no arguments.
inline constexpr TextId uiFmtA5{2276};
inline constexpr TextId uiFmtTwo{2277};
inline constexpr TextId uiFmtBig{2278};
inline constexpr TextId uiSlateEmergency{2279};
inline constexpr TextId uiSavePdf{2280};
inline constexpr TextId uiSavePng{2281};
inline constexpr TextId uiPages{2282}; ///< 1 argument
inline constexpr TextId uiMap{2283};
inline constexpr TextId uiCompare{2284};
inline constexpr TextId uiComparePick{2285};
inline constexpr TextId uiCompareDives{2286};
inline constexpr TextId uiCompareNone{2287};
inline constexpr TextId uiCompareUnlink{2288};
inline constexpr TextId uiCompareNoPlans{2289};
inline constexpr TextId uiSurveyFormats{2290};
inline constexpr TextId uiMaxBeta{2291};

} // namespace ostrakel::VizuMaxText
