// Numbered catalogue identifiers of the cave plan's texts.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel {

/// The cave plan's block of the catalogue: numbers `base` to `base + count - 1`, declared in
/// order. Numbers never move; 1696 is left unused. Runs that callers index by offset stay
/// adjacent: `sruleThirds` + the stage rule's position, `left`/`right`, `in`/`out`,
/// `curIn`/`curOut` and `curWeak` to `curStrong`.
namespace VizuText {
inline constexpr int base = 1566;
inline constexpr int count = 183;

inline constexpr TextId entry{1566};  ///< name of an unnamed first point
inline constexpr TextId target{1567}; ///< name of an unnamed last point of an out-and-back line
inline constexpr TextId errPoints{1568};
inline constexpr TextId errPoint{1569}; ///< 1 argument
inline constexpr TextId errOrder{1570};
/// The speed limits written into the text in metric units: read only by the failures kept in
/// results of older versions.
inline constexpr TextId errSpeed{1571};
/// {0}…{1} the plan's speed limits, {2}…{3} a point's, each with its unit.
inline constexpr TextId errSpeedRange{22200};
inline constexpr TextId errRule{1572};
inline constexpr TextId errStage{1573};
inline constexpr TextId errDropOrder{1574};
inline constexpr TextId errOog{1575};
inline constexpr TextId errBailout{1576};
inline constexpr TextId errMarks{1577};
inline constexpr TextId errGas{1578}; ///< the plan has no back gas cylinder
inline constexpr TextId r1{1579};     ///< 3 arguments
inline constexpr TextId r2{1580};     ///< 6 arguments
/// `r2` for a use beyond the stage's fill, said as the gas missing: 7 arguments
inline constexpr TextId r2Missing{26851};
/// The same, the stage's use beyond its fill given by the back gas: {4} its pressure over the dive.
inline constexpr TextId r2Carried{27050};
inline constexpr TextId r3{1581};      ///< 3 arguments
inline constexpr TextId r3Stage{1582}; ///< 3 arguments
/// `r3Stage` with {2} the gas missing, as the gas-left rows say it, and {3} how many cylinders
/// at the fill it takes beyond one (empty, or with a leading space).
inline constexpr TextId r3StageMissing{27750};
/// As `r3StageMissing` for a deco gas carried, which is no stage: 4 arguments.
inline constexpr TextId r3DecoMissing{29693};
inline constexpr TextId r4{1583}; ///< 5 arguments
/// `r4` with the need above the reserve and {5} that reserve, named as the gas rows name it.
inline constexpr TextId r4Reserve{30910};
inline constexpr TextId r4Range{1584}; ///< 3 arguments
/// A loop supply that runs out short of the target: where, when the diver gets there, the
/// target. One per supply, in the order of `CcrLimit` after the bailout.
inline constexpr TextId r4Scrubber{30370};
inline constexpr TextId r4Oxygen{30371};
inline constexpr TextId r4Diluent{30372};
inline constexpr TextId r6{1585};
inline constexpr TextId r7{1586};    ///< 2 arguments
inline constexpr TextId r8Oc{1587};  ///< 3 arguments
inline constexpr TextId r8Ccr{1588}; ///< 3 arguments
inline constexpr TextId a1{1589};    ///< 4 arguments
inline constexpr TextId a2{1590};
inline constexpr TextId a3{1591};
inline constexpr TextId a4{1592}; ///< 3 arguments
inline constexpr TextId a5{1593}; ///< 2 arguments
inline constexpr TextId a6{1594};
inline constexpr TextId a7{1595};        ///< 1 argument
inline constexpr TextId a8{1596};        ///< 1 argument
inline constexpr TextId a9{1597};        ///< 1 argument
inline constexpr TextId a10{1598};       ///< 2 arguments
inline constexpr TextId a11{1599};       ///< 2 arguments
inline constexpr TextId a12{1600};       ///< 3 arguments
inline constexpr TextId infoCarry{1601}; ///< 2 arguments
inline constexpr TextId infoExtra{1602};
inline constexpr TextId infoCombined{1603};
inline constexpr TextId infoOldApps{1604};
inline constexpr TextId ruleThirds{1605};
inline constexpr TextId ruleQuarter{1606};
inline constexpr TextId ruleSixth{1607};
inline constexpr TextId ruleHalf15{1608};
inline constexpr TextId ruleCustom{1609};
inline constexpr TextId sruleThirds{1610};
inline constexpr TextId sruleHalf{1611};
inline constexpr TextId sruleHalf7{1612};
inline constexpr TextId sruleCustom{1613};
inline constexpr TextId kindPoint{1614};
inline constexpr TextId kindRestriction{1615};
inline constexpr TextId kindSump{1616};
inline constexpr TextId kindTarget{1617};
inline constexpr TextId kindEntry{1618};
inline constexpr TextId slateTitle{1619}; ///< 3 arguments
inline constexpr TextId slateHead{1620};
inline constexpr TextId evDrop{1621};
inline constexpr TextId evPick{1622};
inline constexpr TextId evDropPick{1623}; ///< 1 argument
inline constexpr TextId evTurn{1624};
inline constexpr TextId turnLine{1625};      ///< 1 argument
inline constexpr TextId stageDropLine{1626}; ///< 2 arguments
inline constexpr TextId oogLine{1627};
inline constexpr TextId oogOk{1628};
inline constexpr TextId bailoutRange{1629};     ///< 2 arguments
inline constexpr TextId bailoutRangeTeam{1630}; ///< 1 argument
inline constexpr TextId bailoutRangeFull{1631}; ///< 1 argument
inline constexpr TextId bailoutWorst{1632};     ///< 2 arguments
/// {0} case, {1} margin, {2} reserve, {3} available (the gas carried) and {4} needed above the
/// reserve, as the shortfall sentence `r4Reserve` names them; {5} margin factor.
inline constexpr TextId bailoutWorstFigures{31080};
inline constexpr TextId times{1633}; ///< 4 arguments
inline constexpr TextId bottomName{1634};
inline constexpr TextId stageHead{1635};
inline constexpr TextId stageTurnRow{1636};    ///< 3 arguments
inline constexpr TextId sidemountLadder{1637}; ///< 2 arguments
inline constexpr TextId left{1638};
inline constexpr TextId right{1639};
inline constexpr TextId in{1640};
inline constexpr TextId out{1641};
inline constexpr TextId progress{1642}; ///< 2 arguments
inline constexpr TextId modeOpen{1643};
inline constexpr TextId modeVizu{1644};
inline constexpr TextId route{1645};
inline constexpr TextId addPoint{1646};
inline constexpr TextId point{1647};
inline constexpr TextId distance{1648};
inline constexpr TextId depth{1649};
inline constexpr TextId kind{1650};
inline constexpr TextId current{1651};
inline constexpr TextId curNone{1652};
inline constexpr TextId curIn{1653};
inline constexpr TextId curOut{1654};
inline constexpr TextId curWeak{1655};
inline constexpr TextId curMedium{1656};
inline constexpr TextId curStrong{1657};
inline constexpr TextId swimSpeed{1658}; ///< 1 argument
inline constexpr TextId swimHint{1659};
inline constexpr TextId simple{1660};
inline constexpr TextId simpleEntry{1661};
inline constexpr TextId simpleMax{1662};
inline constexpr TextId simplePen{1663};
inline constexpr TextId stage{1664};
inline constexpr TextId dropAt{1665};
inline constexpr TextId dropAuto{1666}; ///< 1 argument
inline constexpr TextId turnRule{1667};
inline constexpr TextId stageRule{1668};
inline constexpr TextId balance{1669}; ///< 1 argument
inline constexpr TextId hold{1670};
inline constexpr TextId cardTurn{1671};
inline constexpr TextId cardStages{1672};
inline constexpr TextId cardOog{1673};
inline constexpr TextId cardBailout{1674};
inline constexpr TextId cardTime{1675};
inline constexpr TextId section{1676};
inline constexpr TextId tablePoints{1677};
inline constexpr TextId suggest{1678};
inline constexpr TextId proposal{1679};        ///< 5 arguments
inline constexpr TextId proposalInstead{1680}; ///< 2 arguments
inline constexpr TextId marks{1681};
inline constexpr TextId markStep{1682}; ///< 1 argument
inline constexpr TextId zones{1683};
inline constexpr TextId zoneNopass{1684};
inline constexpr TextId zoneNodrop{1685};
inline constexpr TextId advNeed{1686}; ///< 2 arguments
/// {0} the target's distance, {1} the most stages tried: none of them reach it.
inline constexpr TextId advNeedBeyond{29692};
inline constexpr TextId advFixed{1687}; ///< 2 arguments
inline constexpr TextId advGain{1688};  ///< 3 arguments
inline constexpr TextId advBoth{1689};
inline constexpr TextId lostRow{1690}; ///< 2 arguments
inline constexpr TextId pairRow{1691}; ///< 2 arguments
inline constexpr TextId makeTargetTurn{1692};
inline constexpr TextId makeTargetRange{1693};
inline constexpr TextId teamTurn{1694}; ///< 2 arguments
inline constexpr TextId worstPoint{1695};
inline constexpr TextId scenarioRow{1697}; ///< 1 argument
inline constexpr TextId oogSettings{1698};
inline constexpr TextId pairFactor{1699};
inline constexpr TextId problemMin{1700};
inline constexpr TextId oneForTwo{1701};
inline constexpr TextId floor{1702}; ///< 1 argument
inline constexpr TextId bailTeam{1703};
inline constexpr TextId stress{1704}; ///< 2 arguments
inline constexpr TextId advNone{1705};
inline constexpr TextId advOk{1706};
inline constexpr TextId deletePoint{1707};
inline constexpr TextId note{1708};
inline constexpr TextId atTarget{1709};
inline constexpr TextId outSuffix{1710};
inline constexpr TextId entryBack{1711};  ///< 1 argument
inline constexpr TextId marginText{1712}; ///< 1 argument
inline constexpr TextId planBar{1713};    ///< 1 argument
inline constexpr TextId teamMatch{1714};
inline constexpr TextId simpleApply{1715};
inline constexpr TextId maxPen{1716}; ///< 2 arguments
inline constexpr TextId rangeLimit{1717};
inline constexpr TextId checking{1718};
inline constexpr TextId advLimitGas{1719}; ///< 2 arguments
inline constexpr TextId noDrop{1720};
inline constexpr TextId breatheIn{1721};
inline constexpr TextId breatheOut{1722};
inline constexpr TextId pairTitle{1723};
inline constexpr TextId lostTitle{1724};
inline constexpr TextId scenarios{1725};
inline constexpr TextId zoneFrom{1726}; ///< 1 argument
inline constexpr TextId zoneTo{1727};   ///< 1 argument
inline constexpr TextId addZone{1728};
inline constexpr TextId addMark{1729};
inline constexpr TextId pairSpeed{1730};
inline constexpr TextId swimRmv{1731};   ///< 1 argument
inline constexpr TextId stressRmv{1732}; ///< 1 argument
inline constexpr TextId stressMin{1733};
inline constexpr TextId marginFactor{1734};
inline constexpr TextId fixedStock{1735};
inline constexpr TextId stageSizes{1736};
inline constexpr TextId customShare{1737};
inline constexpr TextId turnReserve{1738}; ///< 1 argument
inline constexpr TextId oogEnabled{1739};
inline constexpr TextId vizuEmpty{1740};
inline constexpr TextId stageNone{1741};
inline constexpr TextId legendStops{1742};
inline constexpr TextId routeInvalid{1743}; ///< 1 argument
inline constexpr TextId addSize{1744};
inline constexpr TextId beta{1745};
inline constexpr TextId betaBanner{1746};
inline constexpr TextId shortBy{1747}; ///< 1 argument
inline constexpr TextId r3Short{1748}; ///< 3 arguments
} // namespace VizuText

/// The cave engine's own texts beyond the cave plan's block.
namespace VizuText {
/// A cylinder the engine divides by holds no water volume; {0}: its gas name.
inline constexpr TextId errEmptyCylinder{9200};
/// A traverse or circuit reached an engine without its through-trip planner.
inline constexpr TextId errThroughUnavailable{9201};
} // namespace VizuText

/// Limits of the scooter settings and of the dive team.
namespace VizuMaxText {
inline constexpr TextId errDpv{2129};
inline constexpr TextId errTeam{2130};
/// A Survex 3D image of another version; {0}: the start of its version line.
inline constexpr TextId err3dVersion{2131};
} // namespace VizuMaxText

} // namespace ostrakel
