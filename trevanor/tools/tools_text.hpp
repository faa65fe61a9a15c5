// The catalogue texts of the gas tools and the few ways their cards write numbers.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <string>

class QLabel;
class QWidget;

namespace ostrakel {
class DiveEnvironment;
struct Gas;
} // namespace ostrakel

namespace trevanor::ToolsText {

inline constexpr int gasAtDepth = 239;
inline constexpr int modAt = 240;   ///< {0}: ppO₂
inline constexpr int ppO2At = 241;  ///< {0}: depth
inline constexpr int endO2 = 242;   ///< oxygen narcotic
inline constexpr int endNoO2 = 243; ///< oxygen not narcotic
inline constexpr int densityRow = 244;
inline constexpr int densityValue = 245; ///< {0}: g/L
inline constexpr int surfaceRow = 246;
inline constexpr int breathable = 248;
inline constexpr int bestMix = 249;
inline constexpr int bestMixValue = 250; ///< {0}: gas name
inline constexpr int useInPlan = 252;
inline constexpr int blend = 253;
inline constexpr int blendNow = 254;
inline constexpr int blendTarget = 255;
inline constexpr int drainTo = 257; ///< {0}: bar
inline constexpr int addHe = 258;   ///< {0}: bar
inline constexpr int addO2 = 259;   ///< {0}: bar
inline constexpr int addTop = 260;  ///< {0}: gas, {1}: bar
inline constexpr int minimumGas = 261;
inline constexpr int problemAt = 262;
inline constexpr int ascendTo = 263;
inline constexpr int rate = 264;
inline constexpr int minimumGasValue = 265; ///< {0}: litres
inline constexpr int ownRate = 28920;
inline constexpr int ascentNotAbove = 28520; ///< {0}: the target field's label, {1}: problem depth
inline constexpr int sacFromDive = 268;
inline constexpr int sacValue = 272; ///< {0}: L/min
inline constexpr int useRate = 273;
/// {0}: the dive log's rate for the same dive, with its unit.
inline constexpr int logRateNote = 25802;
inline constexpr int cylinderVolume = 442;
inline constexpr int hypoxic = 505;     ///< {0}: ppO₂ at the surface
inline constexpr int nitroxAlone = 506; ///< {0}: gas, {1}: END
inline constexpr int topGas = 507;
inline constexpr int addsUp = 508; ///< {0}: bar
inline constexpr int notPossible = 509;
inline constexpr int inCylinders = 20200;    ///< bar, then the cylinder, for 24, 11.1 and 15 L
inline constexpr int minimumGasNote = 26050; ///< {0}: the ascent speed with its unit
inline constexpr int thirds = 23207;         ///< {0}: fill, {1}: turn, {2}: half
inline constexpr int pressureUsed = 513;
inline constexpr int diveTime = 514;
inline constexpr int averageDepth = 515;
inline constexpr int nitroxTable = 516;
inline constexpr int depthText = 131; ///< {0}: metres

/// "%.0f" of a finite number; a dash otherwise.
std::string whole(double value);
/// A pressure in the diver's units with its unit: `metricDigits` decimals in bar, whole psi.
std::string pressure(double bar, int metricDigits = 0);
/// A depth with its unit: catalogue text 131 with the whole metres, or whole feet.
QString depth(double metres);
/// The MOD for `ppO2` as every card shows it: whole units of the diver's system, cut down.
QString mod(const ostrakel::Gas& gas, double ppO2, const ostrakel::DiveEnvironment& water);
/// The depth `mod` shows, in metres.
double modMetres(const ostrakel::Gas& gas, double ppO2, const ostrakel::DiveEnvironment& water);
/// The density text and the colour of its level.
QString density(double gramsPerLitre);
QColor densityColour(double gramsPerLitre, const QColor& primary);

/// A plain-text line of a card's results.
QLabel* line(const QString& text, const QString& name, QWidget* parent, bool bold = false);
/// Keeps the room of the tallest of `texts` for a line made by `line`, whichever it shows, so
/// a result that changes its wording moves nothing below it.
void keepRoomFor(QLabel* line, const QStringList& texts);

} // namespace trevanor::ToolsText
