// Catalogue identifiers of the certification levels, the plan check and the planner prompts.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel::CertText {

/// The name of the level at position p of the level table is `levelBase` + p.
inline constexpr TextId levelBase{1434};
inline constexpr TextId issue{1466};       ///< {0} item, {1} levels that cover it
inline constexpr TextId issueNoNeed{1467}; ///< {0} item
inline constexpr TextId depth{1468};       ///< {0} plan depth, {1} card depth
inline constexpr TextId depthCcr{1469};
inline constexpr TextId depthScr{1470};
inline constexpr TextId depthNoOpenCircuit{24302}; ///< {0} plan depth
inline constexpr TextId oxygen{1471};              ///< {0} gas, {1} card percent, {2} gas percent
inline constexpr TextId helium{1472};              ///< {0} gas
inline constexpr TextId hypoxic{1473};
inline constexpr TextId deco{1474};      ///< {0} minutes
inline constexpr TextId decoLimit{1475}; ///< {0} minutes, {1} limit
inline constexpr TextId decoGases{1476}; ///< {0} plan's gases, {1} allowed
inline constexpr TextId ccr{1477};
inline constexpr TextId ccrUnit{1478}; ///< {0} plan's unit, {1} rated units
inline constexpr TextId scr{1479};
inline constexpr TextId sidemount{1480};
inline constexpr TextId drysuit{1481};
inline constexpr TextId vizu{1482};
inline constexpr TextId vizuPenetration{1483}; ///< {0} penetration, {1} level name
/// {0} stages the plan carries, {1} the cave level of the cards, {2} the stages it allows
inline constexpr TextId vizuStages{26455};
inline constexpr TextId vizuDpv{1485};
inline constexpr TextId vizuNav{1486};
inline constexpr TextId vizuDeco{1487};
inline constexpr TextId vizuCcr{1488};
inline constexpr TextId confirmTitle{1489};
inline constexpr TextId confirm{1490}; ///< {0} the items
inline constexpr TextId continueAnyway{1491};
inline constexpr TextId change{1492};
inline constexpr TextId slate{1493}; ///< {0} the items
inline constexpr TextId noCards{1494};
inline constexpr TextId noCardsChecked{29350}; ///< the plan is checked as without training
inline constexpr TextId noneRecognized{1495};
inline constexpr TextId anyUnit{1513};
/// The name of cave level rank r (1 to 5) is `vizuNameBase` - 1 + r.
inline constexpr TextId vizuNameBase{1516};
inline constexpr TextId eqTitle{1554};
inline constexpr TextId eqPrompt{1555};
inline constexpr TextId eqSet{1556};
inline constexpr TextId eqTypical{1557};
inline constexpr TextId stageRemoval{1805}; ///< {0} level name, {1} the agency's standard

} // namespace ostrakel::CertText
