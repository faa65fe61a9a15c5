// Number and name formats of the cave texts.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

struct Cylinder;
struct VizuPlan;
struct VizuStage;

/// Every cave text writes its numbers through these, in the current unit system and
/// interface language at the moment of the call. Rounding is half up on the decimal value
/// (2.25 to one decimal is 2.3, 0.145 as a percentage is 15 %)
/// unless a member says otherwise. Values that are not finite or lie beyond the 64-bit range
/// give "—" where a whole number is written.
namespace VizuFormat {

/// The value rounded half up as a whole number, with a narrow no-break space (U+202F) between
/// groups of three digits and a "-" for negatives; the same in every language.
std::string group(double value);
/// The value rounded half up; 0 for a value that is not finite, the limits beyond the range.
std::int64_t toInt(double value);
/// A length or depth in metres as `group` of it in the current unit system, a space and the
/// depth unit label.
std::string metres(double metresValue);
/// A least length as a refusal names it: taken up to the whole unit shown, so that typing the
/// figure it names is accepted (1 m is 4 ft, never the 3 ft that is refused).
std::string metresAtLeast(double metresValue);
/// The number of `metres` of a distance along the line, as a field shows it for editing: the
/// same whole number, without digit groups; "" for a value that is not finite.
std::string distanceField(double metresValue);
/// Exactly one decimal, the point unless `comma`.
std::string one(double value, bool comma);
/// At most one decimal (a trailing ".0" dropped), the interface language's decimal mark.
std::string size(double value);
/// Exactly one decimal, the interface language's decimal mark.
std::string factor(double value);
/// Metres per minute in the current unit, whole, a space and the speed label.
std::string speed(double metresPerMinute);
/// A speed limit as a stated range names it: a lower bound taken up, an upper bound taken down
/// to the whole unit shown, so that no figure inside the range is refused.
std::string speedAtLeast(double metresPerMinute);
std::string speedAtMost(double metresPerMinute);
/// A breathing-rate limit the same way, to the digits of the unit shown (whole L/min, hundredths
/// of a cubic foot per minute), with the unit.
std::string rateAtLeast(double litresPerMinute);
std::string rateAtMost(double litresPerMinute);
/// A gas-volume limit (a rebreather loop) the same way, to the digits its field shows: tenths
/// of a litre, hundredths of a cubic foot.
std::string volumeAtLeast(double litres);
std::string volumeAtMost(double litres);
/// A share (0.4) as a whole percentage, never below 0, and " %".
std::string percent(double share);
/// Bar as the cave texts write a pressure figure: taken up to the whole unit shown, a negative
/// one taken down; "—" when not finite.
std::string pressureFigure(double bar);
/// What is left in a cylinder filled to `fillBar` (`Units::numberLeft`): rounded as any pressure,
/// never above the fill's own figure.
std::string pressureLeft(double bar, double fillBar);
/// A pressure the diver turns or drops a stage at, in a cylinder filled to `fillBar`:
/// `pressureFigure`, so the gauge reaches it no later than planned, but never above the fill's
/// own figure (`Units::number`): a turn at the fill reads the fill exactly.
std::string turnPressure(double bar, double fillBar);
/// The pressure a stage is dropped at: `turnPressure` of the rule's limit with the unit. Every
/// output names the drop by this figure, so the diver reads one number for one act.
std::string dropPressure(double ruleBar, double fillBar);
/// What a stage holds when the diver reaches its drop point, already written, labelled so it
/// is never read as the drop pressure: "2 078 psi on arrival".
std::string onArrival(const std::string& pressure);
/// Whole minutes rounded up (0.001 tolerance), a space and the minute label; "—" when not
/// finite.
std::string minutes(double value);
/// A moment the diver turns at (a turn, a limit reached) as the run-time clock reads it,
/// minutes and seconds taken down to the second, a space and the minutes-and-seconds label
/// ("33:00 min:s"); "—" when not finite. Every output naming a turn goes through this, so none
/// reads another moment, and none a moment later than the turn falls.
std::string turnMinutes(double value);
/// The clock of `turnMinutes` alone ("33:00"), for a table whose header names the unit.
std::string turnMinute(double value);
/// Litres and the volume label; imperial: cubic feet at the working (else start) pressure.
std::string cylinder(const Cylinder& cylinder);
/// `cylinder` followed by " · " and the fill pressure, unless the size already states that
/// pressure (imperial sizes name the pressure they are counted at).
std::string cylinderWithFill(const Cylinder& cylinder);
/// The name of the plan's turn rule.
std::string ruleName(const VizuPlan& plan);
/// The catalogue text naming a turn rule (for a custom rule, the word its share follows); none
/// for a rule named from the keyed table.
std::optional<TextId> ruleTextId(TurnRule rule);
/// A custom rule's share as it follows the rule's word: " 33 %".
std::string customRuleShare(const VizuPlan& plan);
/// The catalogue text naming a stage rule, and that text.
TextId stageRuleTextId(StageRule rule);
std::string stageRuleName(StageRule rule);
/// The share of a stage breathed before it is dropped ("1/3", "1/2", "1/2 + 7", "40 %"); the
/// margin of half + 7 bar names its unit in imperial units ("1/2 + 100 psi").
std::string shareName(const VizuPlan& plan, const VizuStage& stage);

} // namespace VizuFormat

namespace Vizu {

/// The gas name of a plan step's gas text: the text before the first " ·".
std::string gasOnly(std::string_view text);

} // namespace Vizu

} // namespace ostrakel
