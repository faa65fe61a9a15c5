// Numbered catalogue identifiers of the cave-profile side: profiles, survey import, the cave
// sheet, the rules and their screens.
#pragma once

#include "ostrakel/text/plural.hpp"
#include "ostrakel/text/text_id.hpp"

namespace ostrakel::VizuProfileText {

/// The main block runs without gaps from `base` to `base + count - 1`; seven more, 2885 to 2891,
/// the survey import's notes from 12470 and the leg's range text lie outside it. Numbers never
/// move. Argument notes name what the callers pass, in order.
inline constexpr int base = 1749;
inline constexpr int count = 233;

inline constexpr TextId errProfile{1749};
inline constexpr TextId errSize{1750};    ///< {0}: the station limit, 20000
inline constexpr TextId errStation{1751}; ///< {0}: the station id, at most 64 characters
inline constexpr TextId errLeg{1752};     ///< {0}, {1}: the leg's two station ids, as kept
/// {0}, {1}: the leg's two station ids; {2}, {3}: its length's bounds in the units shown.
inline constexpr TextId errLegRange{22453};
inline constexpr TextId errLicence{1753};
inline constexpr TextId errFileSize{1754}; ///< {0}: the size limit in millions of bytes
inline constexpr TextId errFormat{1755};
inline constexpr TextId errEmpty{1756};
inline constexpr TextId errColumns{1757};
inline constexpr TextId errInclude{1758};
/// Limits of surveyed-cave navigation and of the rebreather settings of a cave plan.
inline constexpr TextId errNav{1759};
inline constexpr TextId errCcr{1760};

// Runs indexed by position, so their order never changes: a feature kind's name is `fSump` plus
// the kind's position among the feature kinds; a training level's and a rule preset's likewise,
// and a preset's source is `srcNssCavern` plus the preset's position.
inline constexpr TextId fSump{1761};
inline constexpr TextId fRestriction{1762};
inline constexpr TextId fHalocline{1763};
inline constexpr TextId fAirbell{1764};
inline constexpr TextId fFlow{1765};
inline constexpr TextId fArrow{1766};
inline constexpr TextId fCookie{1767};
inline constexpr TextId fMarker{1768};
inline constexpr TextId fNomount{1769};
inline constexpr TextId fTee{1770};
inline constexpr TextId fNote{1771};
inline constexpr TextId levelCavern{1772};
inline constexpr TextId levelIntro{1773};
inline constexpr TextId levelFull{1774};
inline constexpr TextId levelTech{1775};
inline constexpr TextId levelCcr{1776};
inline constexpr TextId presetNssCavern{1777};
inline constexpr TextId presetNssApprentice{1778};
inline constexpr TextId presetNssVizu{1779};
inline constexpr TextId presetNssStage{1780};
inline constexpr TextId presetNssCcr{1781};
inline constexpr TextId presetTdiIntro{1782};
inline constexpr TextId presetTdiFull{1783};
inline constexpr TextId presetUtd{1784};
inline constexpr TextId presetGueVizu1{1785};
inline constexpr TextId presetGueCcr{1786};
inline constexpr TextId presetPractice{1787};
inline constexpr TextId srcNssCavern{1788};
inline constexpr TextId srcNssApprentice{1789};
inline constexpr TextId srcNssVizu{1790};
inline constexpr TextId srcNssStage{1791};
inline constexpr TextId srcNssCcr{1792};
inline constexpr TextId srcTdiIntro{1793};
inline constexpr TextId srcTdiFull{1794};
inline constexpr TextId srcUtd{1795};
inline constexpr TextId srcGueVizu1{1796};
inline constexpr TextId srcGueCcr{1797};
inline constexpr TextId srcPractice{1798};

// Rule notes and the limits a plan exceeds; "level" is the level's name, "source" the preset's.
inline constexpr TextId unverified{1799};
inline constexpr TextId interpretation{1800};
inline constexpr TextId limDepth{1801}; ///< {0} depth, {1} level, {2} the limit's depth, {3} source
inline constexpr TextId limPen{1802};   ///< {0} distance, {1} level, {2} the limit, {3} source
inline constexpr TextId limStart{1803}; ///< {0} back-gas litres, {1} level, {2} minimum, {3} source
inline constexpr TextId limBailout{
    1804};                               ///< {0} bailout litres, {1} level, {2} minimum, {3} source
inline constexpr TextId limStages{1805}; ///< {0} level, {1} source
inline constexpr TextId limDeco{1806};   ///< {0} level, {1} source
inline constexpr TextId limRestriction{1807}; ///< {0} level, {1} source
inline constexpr TextId limSetpoint{1808}; ///< {0} setpoint, {1} level, {2} the limit, {3} source
inline constexpr TextId limMixed{1809};    ///< {0} source

inline constexpr TextId beta{1810};

// Line, side and jump words of the cave sheet. A place is a point name with its distance and depth.
inline constexpr TextId mainLine{1811};
/// The side a jump leaves to: left, right, or none (straight on).
inline constexpr TextId sideLeft{1812};
inline constexpr TextId sideRight{1813};
inline constexpr TextId sideStraight{1814};
inline constexpr TextId lengthAbout{1815}; ///< {0} length
inline constexpr TextId lengthUnknown{1816};
inline constexpr TextId jumpLine{
    1817}; ///< {0} place, {1} side, {2} from line, {3} to line, {4} length
inline constexpr TextId gapLine{1818};      ///< {0} place, {1} line, {2} length
inline constexpr TextId teeLine{1819};      ///< {0} place, {1} side, {2} line
inline constexpr TextId junctionLine{1820}; ///< {0} place, {1} side, {2} line
inline constexpr TextId jumpNeeded{1821};
inline constexpr TextId recover{1822}; ///< {0} the spool places, last laid first
/// {0} jump spools, {1} gap spools, {2} spools to recover, {3} markers
inline constexpr TextId spools{1823};

// Route words and crossing kinds of the cave sheet.
inline constexpr TextId routeStart{1824};  ///< {0} point name, {1} distance, {2} depth
inline constexpr TextId routeRun{1825};    ///< {0} line, {1} start number, {2} end distance
inline constexpr TextId routeGap{1826};    ///< {0} length
inline constexpr TextId routeGapAt{1827};  ///< {0} point name
inline constexpr TextId routeTee{1828};    ///< {0} point name, {1} side, {2} line
inline constexpr TextId routeJump{1829};   ///< {0} point name, {1} side, {2} line
inline constexpr TextId routeEnd{1830};    ///< {0} point name, {1} distance, {2} depth
inline constexpr TextId routeEdited{1831}; ///< {0} the line's length now
inline constexpr TextId kindJump{1832};
inline constexpr TextId kindGap{1833};

// Feature advice of the cave sheet.
inline constexpr TextId advHalocline{1834};   ///< {0} distance range
inline constexpr TextId advAirbell{1835};     ///< {0} point name
inline constexpr TextId advNomount{1836};     ///< {0} distance range
inline constexpr TextId advRestriction{1837}; ///< {0} distance or distance range
inline constexpr TextId advSump{1838};        ///< {0} sump names

// Where a distance lies on a cave plan's line.
inline constexpr TextId atPoint{1839}; ///< {0} point name
inline constexpr TextId between{1840}; ///< {0}, {1} the point names around it
inline constexpr TextId beyond{1841};  ///< {0} the last point's name

inline constexpr TextId turnRule{1842}; ///< {0} rule name
inline constexpr TextId turnBefore{
    1843}; ///< {0} turn distance, {1} place, {2} depth, {3} line length
inline constexpr TextId turnReached{1844}; ///< {0} line length, {1} spare distance

// Rebreather block of the cave sheet; a reach is `upTo` or `toTarget`.
inline constexpr TextId ccrHead{1845};
inline constexpr TextId ccrModeSelf{1846};
inline constexpr TextId ccrModeTeam{1847};
inline constexpr TextId ccrWorst{1848};   ///< {0} scenario name
inline constexpr TextId ccrBailout{1849}; ///< {0} bailout mode, {1} reach
/// {0} scrubber minutes, {1} share, {2} minutes of the share, {3} reach
inline constexpr TextId ccrScrubber{1850};
/// {0} litres, {1} fill pressure, {2} flow in l/min, {3} share, {4} reach
inline constexpr TextId ccrO2{1851};
/// {0} gas, {1} litres, {2} fill pressure, {3} share, {4} reach
inline constexpr TextId ccrDil{1852};
inline constexpr TextId ccrByBailout{1853};
inline constexpr TextId ccrByScrubber{1854};
inline constexpr TextId ccrByO2{1855};
inline constexpr TextId ccrByDil{1856};
inline constexpr TextId ccrTurn{1857}; ///< {0} distance, {1} place, {2} depth, {3} limiting supply
inline constexpr TextId ccrTurnOk{1858}; ///< {0} line length, {1} tightest supply or "—"
inline constexpr TextId ccrDefaults{1859};

// Stages, decompression gas, team and assumptions of the cave sheet.
inline constexpr TextId stagesNone{1860};
inline constexpr TextId stagesNeed{1861}; ///< {0} count, {1} the proposals
/// {0} litres, {1} gas, {2} place, {3} distance, {4} pressure to drop at
inline constexpr TextId stageProposal{1862};
inline constexpr TextId stagesShort{1863};        ///< {0} count, {1} reach
inline constexpr TextId stagesShortUnknown{1864}; ///< {0} count
inline constexpr TextId levelNoStages{1865};      ///< {0} level, {1} turn distance
inline constexpr TextId decoAtEntry{1866};        ///< {0} gas names
inline constexpr TextId decoCarried{1867};        ///< {0} gas names
inline constexpr TextId teamLimit{1868};          ///< {0} diver, {1} turn pressure
/// {0} breathing rate, {1} swim speed, {2} pair factor, {3} problem minutes, {4} exit speed share,
/// {5} turn rule
inline constexpr TextId assumeOc{1869};
/// {0} stress breathing rate, {1} stress minutes, {2} swim breathing rate, {3} margin, {4} swim
/// speed, {5} oxygen flow, {6} diluent flow
inline constexpr TextId assumeCcr{1870};
inline constexpr TextId sensOc{1871};  ///< {0} reach breathing harder, {1} reach swimming slower
inline constexpr TextId sensCcr{1872}; ///< {0} reach breathing harder, {1} reach swimming slower

// Cave sheet headings and notes.
inline constexpr TextId hRoute{1873};
inline constexpr TextId hJumps{1874};
inline constexpr TextId hTurn{1875};
inline constexpr TextId hCcr{1876};
inline constexpr TextId hStages{1877};
inline constexpr TextId hNotes{1878};
inline constexpr TextId hAssume{1879};
inline constexpr TextId disclaimer{1880};
inline constexpr TextId upTo{1881}; ///< {0} distance
inline constexpr TextId toTarget{1882};

// Choosing a cave.
inline constexpr TextId vizu{1883};
inline constexpr TextId pickSearch{1884};
inline constexpr TextId pickNear{1885};
inline constexpr TextId pickManual{1886};
inline constexpr TextId searchHint{1887};
inline constexpr TextId nearEmpty{1888};
inline constexpr TextId locating{1889};
inline constexpr TextId noLocation{1890};
inline constexpr TextId searching{1891};
inline constexpr TextId manualName{1892};
inline constexpr TextId manualCoords{1893};
inline constexpr TextId manualMap{1894};
inline constexpr TextId manualSave{1895};
inline constexpr TextId vizuChosen{1896}; ///< {0} place name
inline constexpr TextId change{1897};
inline constexpr TextId kmAway{1898}; ///< {0} kilometres

// Profiles, import and sharing.
inline constexpr TextId srcMine{1899};
inline constexpr TextId srcShared{1900};
inline constexpr TextId profiles{1901};
inline constexpr TextId profileNone{1902};
inline constexpr TextId profileMine{1903};
inline constexpr TextId profileShared{1904};
inline constexpr TextId import{1905};
inline constexpr TextId importFormats{1906};
inline constexpr TextId draw{1907};
inline constexpr TextId imported{1908};     ///< {0} stations, {1} shots, {2} skipped lines
inline constexpr TextId profileStats{1909}; ///< {0} stations, {1} length, {2} greatest depth
inline constexpr TextId licence{1910};
inline constexpr TextId author{1911};
inline constexpr TextId surveyDate{1912};
inline constexpr TextId sourceLine{1913}; ///< {0} file, author and licence
inline constexpr TextId share{1914};
inline constexpr TextId shareConfirm{1915};
inline constexpr TextId shareNote{1916};
inline constexpr TextId sharedOk{1917};
inline constexpr TextId unshare{1918};
inline constexpr TextId report{1919};
inline constexpr TextId reportDone{1920};
inline constexpr TextId licenceOwn{1921};
inline constexpr TextId visMine{1922};
inline constexpr TextId deleteProfile{1923};

// Profile editor.
inline constexpr TextId edTitle{1924};
inline constexpr TextId edDistance{1925};
inline constexpr TextId edDepth{1926};
inline constexpr TextId edName{1927};
inline constexpr TextId edFeature{1928};
inline constexpr TextId edAdd{1929};
inline constexpr TextId edBranch{1930};
inline constexpr TextId edLine{1931};
inline constexpr TextId edT{1932};
inline constexpr TextId edJump{1933};
inline constexpr TextId edJumpLen{1934};
inline constexpr TextId edDelete{1935};
inline constexpr TextId edSide{1936};
inline constexpr TextId edFlow{1937};
inline constexpr TextId flowOut{1938};
inline constexpr TextId flowIn{1939};
inline constexpr TextId edNone{1940};
inline constexpr TextId edLeg{1941};

// Route on the profile.
inline constexpr TextId go{1942};
inline constexpr TextId goHint{1943};
inline constexpr TextId goTarget{1944}; ///< {0} station and distance
inline constexpr TextId goVia{1945};    ///< {0} station labels
inline constexpr TextId goClear{1946};
inline constexpr TextId goBuild{1947};
inline constexpr TextId goBuilt{1948}; ///< {0} plan points, {1} route length
inline constexpr TextId viewSide{1949};
inline constexpr TextId viewPlan{1950};
inline constexpr TextId viaAdd{1951};
inline constexpr TextId targetSet{1952};
inline constexpr TextId entranceSet{1953};

// Cave sheet actions.
inline constexpr TextId sheet{1954};
inline constexpr TextId applySixth{1955};
inline constexpr TextId makeTarget{1956}; ///< {0} distance
inline constexpr TextId sendSheet{1957};
inline constexpr TextId copy{1958};

// Rules panel.
inline constexpr TextId rules{1959};
inline constexpr TextId level{1960};
inline constexpr TextId levelNone{1961};
inline constexpr TextId preset{1962};
inline constexpr TextId ccrLimits{1963};
inline constexpr TextId scrubberMin{1964};
inline constexpr TextId scrubberShare{1965};
inline constexpr TextId onboardShare{1966};
inline constexpr TextId mixedTeam{1967};
inline constexpr TextId bailoutTeam{1968};

// Introduction and remaining texts.
inline constexpr TextId introTitle{1969};
inline constexpr TextId betaNote{1970};
inline constexpr TextId introOk{1971};
inline constexpr TextId introReopen{1972};
inline constexpr TextId levelFromCerts{1973}; ///< {0} level
inline constexpr TextId osmWikidata{1974};
inline constexpr TextId sharedBy{1975}; ///< {0} licence, {1} author
inline constexpr TextId useProfile{1976};
inline constexpr TextId saveCopy{1977};
inline constexpr TextId reachMax{1978}; ///< {0} reach
/// {0} litres, {1} gas, {2} place, {3} distance
inline constexpr TextId stageProposalCcr{1979};
inline constexpr TextId stagesOk{1980};
inline constexpr TextId errNotConnected{1981};

// Station depth entry and depth statistics.
inline constexpr TextId depthUnknown{2885};
inline constexpr TextId depthMissing{2886}; ///< {0} station labels
inline constexpr TextId depthEdit{2887};
inline constexpr TextId depthConfirmZero{2888};
inline constexpr TextId depthClear{2889};
inline constexpr TextId statsDepthUnknown{2890}; ///< {0} stations, {1} length
inline constexpr TextId statsDepthPartial{2891}; ///< {0} stations, {1} length, {2} greatest depth

// Survey import notes.
/// {0} shots, {1} parts of the network that join neither the entrance nor a fixed station
inline constexpr TextId leftOut{12470};
inline constexpr TextId errWallsProject{12471}; ///< {0} the survey files the project names
inline constexpr TextId errNoLength{12490};
/// {0} the file name: refused as neither a regular file nor a link to one
inline constexpr TextId errNotRegularFile{12505};
/// The import's counts in the words their numbers ask for; each takes the count as {0}.
inline constexpr CountedText surveyStations{TextId{12491}, TextId{12492}, TextId{12493}};
inline constexpr CountedText surveyShots{TextId{12494}, TextId{12495}, TextId{12496}};
inline constexpr CountedText leftOutLegs{TextId{12498}, TextId{12499}, TextId{12500}};
inline constexpr CountedText leftOutPartCount{TextId{12501}, TextId{12502}, TextId{12503}};
/// {0} the counted stations, {1} the counted shots, {2} skipped lines
inline constexpr TextId importedCounted{12497};
/// {0} the counted legs, {1} the counted parts
inline constexpr TextId leftOutCounted{12504};

} // namespace ostrakel::VizuProfileText
