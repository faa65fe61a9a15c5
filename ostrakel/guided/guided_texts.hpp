// The text table of the guided planner's screens: lines with values, texts chosen by a code,
// mode and branch names, step titles, advice and the hand-entered cylinder line.
#pragma once

#include "ostrakel/guided/duzedurid_advice.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/guided/tree_answers.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel::PT {

// Values are passed already written, in the order of their placeholders.
std::string diluentLine(std::string_view depth, std::string_view ppO2, std::string_view end);
std::string diluentEndHigh();
std::string spNoteShallow(std::string_view switchDepth, std::string_view lastStop);
/// A switch answered at the last stop: made on leaving it, at `switchDepth` on the way up, the
/// figure the schedule and the technical planner name.
std::string spNoteOnLeaving(std::string_view lastStop, std::string_view switchDepth);
std::string bailoutHead(std::string_view depth, std::string_view minute);
std::string bailoutLine(std::string_view ascentMin, std::string_view runtimeMin);
std::string range(std::string_view low, std::string_view high, bool descentSwitch);
std::string ppO2Plan(std::string_view bottom, std::string_view deco);
std::string gfValue(std::int64_t low, std::int64_t high);
std::string turnLine(std::string_view cylinder, std::string_view pressure);
std::string adviceKept(std::string_view title);
std::string adviceTitle(std::string_view title, std::string_view detail);
std::string cylinder();
/// The cylinder inside a sentence ("… баллон 2 (EAN50) …").
std::string cylN(std::int64_t number, std::string_view name);
/// The cylinder as the heading of its row, capitalised as a heading is.
std::string cylTitle(std::int64_t number, std::string_view name);
std::string manualWarnRows(std::string_view rows);
std::string cylMod(std::string_view mod, std::string_view from);

// Texts chosen by a code or a value.
/// "NeedTwo", "Sum", "O2Range"; any other code or none: the unknown gas.
std::string diluentProblem(const std::optional<std::string>& code);
/// "SpLowRange", "SpHighRange"; any other code: low above high.
std::string spError(std::string_view code);
std::string rule(TurnRule rule);
std::string mode(ProvMode mode);
std::string modeShort(ProvMode mode);
std::string modeSub(ProvMode mode);
std::string branch(GasBranch branch);
std::string pick(CalcPick pick);
std::string cylBottom(bool bailout);
std::string cylDeco(bool bailout);
std::string node(ProvNode node, bool ccr);
/// Title and detail.
std::pair<std::string, std::string> advice(const DuzeduridAdvice::Suggestion& suggestion);
/// "2 × 12 l EAN32 200 bar": not translated beyond its units.
std::string cylLine(const ManualGas& row);

} // namespace ostrakel::PT
