// Catalogue texts of the gas-set proposal, its screens and its explanations.
#pragma once

#include "ostrakel/text/text_id.hpp"

/// Consecutive identifiers from `base`; placeholders noted where a text takes any.
namespace ostrakel::GasSetText {

inline constexpr int base = 1391;
inline constexpr int count = 43;

inline constexpr TextId homeTitle{1391};
inline constexpr TextId homeSub{1392};
inline constexpr TextId proposed{1393};
inline constexpr TextId edited{1394};
/// {0} gas mode name.
inline constexpr TextId modeLineOc{1395};
/// {0} diluent mode name; {1} gas mode name.
inline constexpr TextId modeLineCcr{1396};
inline constexpr TextId missingTag{1397};
inline constexpr TextId unsuitableTag{1398};
inline constexpr TextId repropose{1399};
inline constexpr TextId toPlanner{1400};
inline constexpr TextId saveKit{1401};
inline constexpr TextId addCylinder{1402};
inline constexpr TextId whyAgency{1403};
/// {0} ppO2; {1} maximum depth; {2} END limit.
inline constexpr TextId whyDensity{1404};
/// {0} bottom setpoint; {1} maximum depth; {2} END limit.
inline constexpr TextId whyLoopDensity{1405};
/// {0} switch depth; {1} switch ppO2.
inline constexpr TextId whyIntermediate{1406};
/// {0} switch depth; {1} ppO2 there.
inline constexpr TextId whyDeco{1407};
/// {0} gas the worst case needs.
inline constexpr TextId whyNeed{1408};
inline constexpr TextId nameDeepest{1409};
/// {0} worst scenario; {1} its depth; {2} its gas; {3} the other scenarios.
inline constexpr TextId sizingWorst{1410};
inline constexpr TextId exGases{1411};
inline constexpr TextId exGue{1412};
/// {0} turn depth; {1} time on bailout; {2} last level depth; {3} deepest-level note.
inline constexpr TextId exWorst{1413};
/// {0} depth of the deepest level.
inline constexpr TextId exWorstDeepest{1414};
inline constexpr TextId pageHint{1415};
inline constexpr TextId settingsTitle{1416};
inline constexpr TextId handed{1417};
inline constexpr TextId details{1418};
inline constexpr TextId empty{1419};
inline constexpr TextId levels{1420};
inline constexpr TextId config{1421};
/// {0} gas needed; {1} four of the largest bottom cylinder.
inline constexpr TextId mainCap{1422};
/// {0} main gas; {1} gas needed; {2} four of the largest bottom cylinder; {3} their gas above the
/// reserve; {4} the reserve.
inline constexpr TextId mainBeyondReserve{24900};
/// {0} gas needed; {1} the largest main set's gas above the reserve; {2} the reserve.
inline constexpr TextId mainBreaksReserve{24901};
/// {0} the diver's main set; {1} its gas above the reserve; {2} the reserve; {3} the worst
/// case's gas; {4} the set proposed instead.
inline constexpr TextId kitMainShort{28600};
/// {0} the ppO2 limit; {1} the allowance a switch may go over it (ppO2, no unit).
inline constexpr TextId switchAllowance{24902};
/// {0} maximum depth; {1} certified depth.
inline constexpr TextId certDepth{1423};
/// {0} maximum depth; {1} END limit; {2} deepest certified nitrox depth.
inline constexpr TextId certTrimix{1424};
inline constexpr TextId certCcr{1425};
/// {0} allowed deco gases; {1} removed ones.
inline constexpr TextId certDeco{1426};
/// {0} density, g/L.
inline constexpr TextId densityAgency{1427};
/// {0} gas; {1} depth; {2} density.
inline constexpr TextId densityAgencyAt{1428};
inline constexpr TextId diluentHeMargin{1429};
/// {0} END; {1} END limit.
inline constexpr TextId endAgency{1430};
/// {0} gas; {1} depth; {2} END; {3} END limit.
inline constexpr TextId endAgencyAt{1431};
inline constexpr TextId bailoutShort{1432};
/// {0} gas switched from; {1} gas switched to; {2} depth; {3} nitrogen rise, %; {4} helium fall, %.
inline constexpr TextId icdAgency{1433};

// Why the plan's own bottom gas or diluent is unsuitable, each at the plan's deepest depth.
/// {0} ppO2; {1} depth; {2} bottom ppO2 limit.
inline constexpr TextId misfitPpO2High{23102};
/// {0} ppO2; {1} depth; {2} least ppO2 of a bottom gas.
inline constexpr TextId misfitPpO2Low{23103};
/// {0} narcotic depth; {1} depth; {2} END limit.
inline constexpr TextId misfitEnd{23104};
/// {0} density, g/L; {1} depth; {2} density limit, g/L.
inline constexpr TextId misfitDensity{23105};
/// {0} the gas the set takes in its place.
inline constexpr TextId misfitReplaced{23106};
/// {0} the unsuitable mark, or the replaced gas; {1} why.
inline constexpr TextId unsuitableBecause{23107};
/// {0} the size of the diver's own set of the same gas.
inline constexpr TextId ownSetTooSmall{23108};

} // namespace ostrakel::GasSetText
