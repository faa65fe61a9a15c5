// Catalogue texts of the agency gas standards and of the gas-set proposal and review.
#pragma once

#include "ostrakel/text/text_id.hpp"

/// Consecutive identifiers from `base`; placeholders noted where a text takes any.
namespace ostrakel::GasAgencyText {

inline constexpr int base = 2448;
inline constexpr int count = 117;

inline constexpr TextId impNoRoute{2448};
/// {0} reserve; {1} the fill (200 bar).
inline constexpr TextId impReserve{2449};
/// {0} maximum depth; {1} bottom ppO2 limit; {2} END limit.
inline constexpr TextId impNoMix{2450};
/// {0} the validation text.
inline constexpr TextId impInvalid{2451};
/// {0} the planner error.
inline constexpr TextId impPlan{2452};
inline constexpr TextId impVizu{2453};
/// {0} what exceeds the limit.
inline constexpr TextId impCylinders{2454};
/// {0} detail.
inline constexpr TextId impOxygen{2455};
inline constexpr TextId impScr{2456};
/// {0} oxygen needed; {1} largest oxygen cylinder; {2} oxygen it holds.
inline constexpr TextId o2LimitDetail{2457};
/// {0} gas name; {1} depth where it becomes breathable.
inline constexpr TextId hypoxic{2458};
inline constexpr TextId o2Title{2459};
/// {0} oxygen needed; {1} oxygen rate; {2} oxygen carried; {3} reserve.
inline constexpr TextId o2Need{2460};
inline constexpr TextId o2Proposed{2461};
inline constexpr TextId accept{2462};
inline constexpr TextId accepted{2463};
inline constexpr TextId stateProposed{2464};
inline constexpr TextId stateOwn{2465};
inline constexpr TextId stateStale{2466};
inline constexpr TextId stateEdited{2467};
inline constexpr TextId changed{2468};
inline constexpr TextId staleOk{2469};
inline constexpr TextId acceptBlockedDeficits{2470};
inline constexpr TextId defTitle{2471};
/// {0} plan gas; {1} maximum depth; {2} proposed gas.
inline constexpr TextId defUnsuitable{2472};
/// {0} gas; {1} size now; {2} size needed.
inline constexpr TextId defMainShort{2473};
/// {0} gas; {1} needed; {2} carried; {3} scenario.
inline constexpr TextId defShort{2474};
/// {0} gas; {1} needed; {2} scenario.
inline constexpr TextId defMissing{2475};
inline constexpr TextId defPlan{2476};
/// {0} oxygen needed; {1} oxygen carried.
inline constexpr TextId defO2{2477};
inline constexpr TextId condConfig{2478};
inline constexpr TextId condRoute{2479};
inline constexpr TextId condEnv{2480};
inline constexpr TextId condDeco{2481};
inline constexpr TextId condSac{2482};
inline constexpr TextId condReserve{2483};
inline constexpr TextId condLimits{2484};
inline constexpr TextId condCcr{2485};
inline constexpr TextId condRules{2486};
inline constexpr TextId condAgency{2487};
inline constexpr TextId assumeTitle{2488};
/// {0} bottom rate; {1} deco rate; {2} bailout rate.
inline constexpr TextId assumeSac{2489};
/// {0} bottom rate; {1} factor.
inline constexpr TextId assumeBailoutMargin{2490};
/// {0} sizes; {1} fill; {2} reserve.
inline constexpr TextId assumeCyl{2491};
/// {0} diluent sizes; {1} oxygen sizes; {2} oxygen rate.
inline constexpr TextId assumeCcrCyl{2492};
/// {0} model; {1} bottom ppO2; {2} deco ppO2; {3} END limit; {4} oxygen narcotic or not; {5} stop
/// step; {6} last stop.
inline constexpr TextId assumeDeco{2493};
inline constexpr TextId o2nYes{2494};
inline constexpr TextId o2nNo{2495};
/// {0} reserve.
inline constexpr TextId assumeOcScen{2496};
/// {0} sizing sentence.
inline constexpr TextId assumeCcrScen{2497};
inline constexpr TextId assumeConfigSame{2498};
inline constexpr TextId assumeNotEnough{2499};
inline constexpr TextId toCurrent{2500};
inline constexpr TextId toCurrentTitle{2501};
inline constexpr TextId toCurrentConfirm{2502};
inline constexpr TextId toCurrentDone{2503};
inline constexpr TextId toCurrentVizu{2504};
inline constexpr TextId replaceTitle{2505};
inline constexpr TextId replaceConfirm{2506};
inline constexpr TextId replace{2507};
inline constexpr TextId configRestored{2508};
inline constexpr TextId configNote{2509};
inline constexpr TextId agencyMenu{2510};
inline constexpr TextId agencyNone{2511};
inline constexpr TextId agencyProgram{2512};
inline constexpr TextId agencyProgramNone{2513};
inline constexpr TextId agencyHint{2514};
/// {0} agency title.
inline constexpr TextId outOk{2515};
/// {0} agency title.
inline constexpr TextId outViolation{2516};
/// {0} agency title.
inline constexpr TextId outNodata{2517};
inline constexpr TextId outNodataNote{2518};
/// {0} unconfirmed rule names.
inline constexpr TextId outNodataList{2519};
inline constexpr TextId outChecked{2520};
/// {0} the reason.
inline constexpr TextId outImpossible{2521};
inline constexpr TextId altLabel{2522};
inline constexpr TextId altAccept{2523};
inline constexpr TextId altEdit{2524};
inline constexpr TextId altWhy{2525};
/// {0} gases only in the alternative.
inline constexpr TextId diffAdded{2526};
/// {0} gases only in the plan.
inline constexpr TextId diffRemoved{2527};
/// {0} free gas of the plan; {1} of the alternative.
inline constexpr TextId diffVolume{2528};
inline constexpr TextId originAgency{2529};
inline constexpr TextId originFallback{2530};
inline constexpr TextId originTrevanor{2531};
inline constexpr TextId originUser{2532};
inline constexpr TextId ruleMaxDepth{2533};
inline constexpr TextId ruleBottomPpo2{2534};
inline constexpr TextId ruleDecoPpo2{2535};
inline constexpr TextId ruleEnd{2536};
inline constexpr TextId ruleMixes{2537};
inline constexpr TextId ruleDecoGases{2538};
inline constexpr TextId ruleReserve{2539};
inline constexpr TextId ruleMinPpo2{2540};
inline constexpr TextId ruleDensity{2541};
inline constexpr TextId ruleProgram{2542};
/// {0} rule name; {1} detail; {2} citation.
inline constexpr TextId viol{2543};
/// {0} measured; {1} limit.
inline constexpr TextId violAbove{2544};
/// {0} gas name; {1} measured; {2} limit.
inline constexpr TextId violGas{2545};
/// {0} gas name.
inline constexpr TextId violMix{2546};
inline constexpr TextId violProgramOc{2547};
inline constexpr TextId violProgramCcr{2548};
inline constexpr TextId source{2549};
/// The name of the agency selection mode.
inline constexpr TextId modeRulesTrevanor{2550};
/// {0} bottom ppO2; {1} maximum depth; {2} END limit; {3} END basis (o2nYes or o2nNo).
inline constexpr TextId whyRules{2551};
inline constexpr TextId assumptionsToggle{2552};
inline constexpr TextId o2Edit{2553};
inline constexpr TextId modeNoteRules{2554};
/// {0} mode line; {1} END limit; {2} depth of the nitrox 50 switch; {3} depth of the oxygen switch;
/// {4} depth from which helium is added.
inline constexpr TextId exGasesRules{2555};
inline constexpr TextId exAgency{2556};
inline constexpr TextId ruleSetpoint{2557};
inline constexpr TextId ruleDiluentPpo2{2558};
inline constexpr TextId ruleMinFo2{2559};
inline constexpr TextId ruleMaxFhe{2560};
inline constexpr TextId ruleMaxDecoFo2{2561};
/// {0} gas name; {1} measured; {2} limit.
inline constexpr TextId violBelow{2562};
inline constexpr TextId condProfile{2563};
inline constexpr TextId condBailout{2564};

} // namespace ostrakel::GasAgencyText
