// Catalogue texts of the rebreather, its bailout and the plan screens that show them.
#pragma once

#include "ostrakel/text/text_id.hpp"

/// Consecutive identifiers from `base`; placeholders noted where a text takes any.
namespace ostrakel::CcrText {

inline constexpr TextId base{1292};

inline constexpr TextId rateInvalid{1292};
inline constexpr TextId rateLabel{1293};
inline constexpr TextId rateHint{1294};
inline constexpr TextId scenario{1295};
inline constexpr TextId turnOption{1296};
inline constexpr TextId pointOption{1297};
inline constexpr TextId turnExplanation{1298};
/// {0} turn depth text; {1} clock to the turn; {2} clock on bailout.
inline constexpr TextId turnDescription{1299};
/// The same on a dive without a cave: {0}–{2} as above; {3} clock of the bottom time left;
/// {4} clock of the decision time.
inline constexpr TextId turnDescriptionOpenWater{28031};
/// scenario name: bailout at the turn point.
inline constexpr TextId nameTurn{1300};
/// scenario name: bailout at the end of the bottom.
inline constexpr TextId nameEnd{1301};
/// scenario name: bailout at a chosen level and minute.
inline constexpr TextId namePoint{1302};
/// {0} turn-point name; {1} its bailout bar; {2} other name; {3} its bar; {4} the name needing
/// more.
inline constexpr TextId comparison{1303};
/// `comparison` when each scenario needs more of some gas: {4} the larger need of each gas.
inline constexpr TextId comparisonPerGas{24750};
/// {0} scenario name; {1} short gases.
inline constexpr TextId otherShort{1304};
inline constexpr TextId setTitle{1305};
inline constexpr TextId setDiluent{1306};
/// {0} number part ("2" or "2–3").
inline constexpr TextId setBailoutN{1307};
inline constexpr TextId setApply{1308};
inline constexpr TextId setEdit{1309};
inline constexpr TextId setApplyAll{1310};
/// {0} switch depth text.
inline constexpr TextId setSwitchAt{1311};
inline constexpr TextId setFromBottom{1312};
inline constexpr TextId setSummary{1313};
inline constexpr TextId setEnough{1314};    ///< the rebreather's bailout gas
inline constexpr TextId setEnoughOC{25050}; ///< an open-circuit plan's gas
/// {0} name of the replaced gas.
inline constexpr TextId setInsteadOf{1315};
/// {0} bottom rate text; {1} deco rate text; {2} margin factor; {3} fill text; {4} reserve text.
inline constexpr TextId adviceBasis{1316};
/// {0} depth text.
inline constexpr TextId adviceDeep{1317};
inline constexpr TextId adviceCap{1318};
inline constexpr TextId padInvalid{1319};
inline constexpr TextId manualSpInvalid{1320};
/// {0} setpoint before; {1} setpoint after.
inline constexpr TextId spAction{1321};
/// {0} depth text; {1} setpoint before; {2} setpoint after.
inline constexpr TextId spIssue{1322};
/// {0} depth text; {1} setpoint.
inline constexpr TextId spSummary{1323};
/// {0} gas name.
inline constexpr TextId gasAction{1324};
/// {0} the cylinder gone onto, of the gas already breathed.
inline constexpr TextId cylinderAction{30110};
/// The step list's label of a change onto another cylinder of the same gas.
inline constexpr TextId cylinderChange{30111};
/// {0} depth text; {1} gas name.
inline constexpr TextId gasIssue{1325};
/// {0} low setpoint; {1} high setpoint; {2} switch depth text.
inline constexpr TextId spPreset{1326};
inline constexpr TextId spTitle{1327};
inline constexpr TextId spAdd{1328};
inline constexpr TextId spDepth{1329};
inline constexpr TextId spValue{1330};
inline constexpr TextId padTitle{1331};
inline constexpr TextId padLabel{1332};
inline constexpr TextId padHint{1333};
inline constexpr TextId catManual{1334};
/// {0} bottom time clock; {1} descent clock.
inline constexpr TextId totalBottom{1335};
/// {0} clock.
inline constexpr TextId totalDeco{1336};
/// The totals line of the ascent when the plan has no decompression stop.
inline constexpr TextId totalAscent{12626};
/// {0} clock.
inline constexpr TextId totalStops{1337};
/// {0} clock.
inline constexpr TextId totalDive{1338};
inline constexpr TextId totalsTitle{1339};
/// {0} travel clock.
inline constexpr TextId descent{1340};
/// {0} travel clock.
inline constexpr TextId ascent{1341};
/// {0} whole minutes.
inline constexpr TextId ascentStart{1342};
/// {0} whole minutes.
inline constexpr TextId levelEnd{1343};
/// {0} O2 %; {1} He %.
inline constexpr TextId gasTrimix{1344};
/// {0} O2 %.
inline constexpr TextId gasNitrox{1345};
inline constexpr TextId gasOxygen{1346};
inline constexpr TextId gasAir{1347};
/// {0} O2 %; {1} He %.
inline constexpr TextId gasHeliox{1348};
inline constexpr TextId explainTitle{1349};
/// {0} the descent sentence or empty.
inline constexpr TextId exDescent{1350};
/// {0} setpoints; {1} diluent.
inline constexpr TextId exCcr{1351};
/// {0} bottom setpoint; {1} deco setpoint; {2} diluent.
inline constexpr TextId exCcrSetpoints{25750};
inline constexpr TextId exTissues{1352};
/// {0} GF low; {1} GF high.
inline constexpr TextId exGf{1353};
/// {0} conservatism.
inline constexpr TextId exVpm{1354};
/// {0} ascent rate text; {1} stop increment text.
inline constexpr TextId exAscent{1355};
/// {0} rate text.
inline constexpr TextId exAscentCcr{1356};
inline constexpr TextId exPadding{1357};
inline constexpr TextId exManual{1358};
inline constexpr TextId exChecks{1359};
inline constexpr TextId exClosing{1360};
/// {0} depth text; {1} rate text; {2} descent clock.
inline constexpr TextId exDescentCalc{1361};
inline constexpr TextId padNone{1362};
inline constexpr TextId spOff{1363};
inline constexpr TextId padAdd{1364};
inline constexpr TextId modeDensity{1365};
inline constexpr TextId modeAgency{1366};
inline constexpr TextId modeNote{1367};
inline constexpr TextId modeGases{1368};
/// {0} ppO2; {1} END text; {2} density.
inline constexpr TextId gasMetrics{1369};
/// {0} gas; {1} depth text; {2} density text.
inline constexpr TextId densityInfo{1370};
inline constexpr TextId setBottom{1371};
/// {0} number part.
inline constexpr TextId setDecoN{1372};
inline constexpr TextId sitePlan{1373};
inline constexpr TextId siteOc{1374};
inline constexpr TextId siteCcr{1375};
/// {0} depth text; {1} open-circuit gases; {2} diluent.
inline constexpr TextId siteSummary{1376};
inline constexpr TextId siteField{1377};
inline constexpr TextId siteAskDepth{1378};
inline constexpr TextId siteNone{1379};
inline constexpr TextId infoButton{1380};

} // namespace ostrakel::CcrText
