// Texts of the guided planner's screens that the technical planner's schedule shares.
#pragma once

#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PT {

std::string switchTo(std::string_view gas);
std::string firstStopGf(std::int64_t gfLow);
/// `minutes` is already written in the interface language.
std::string inclAscent(std::string_view minutes);
/// The name of a plan's time to the surface on its tiles, cards and change lines. A cave plan's
/// runs from the target, as its time lines name it, for "Time to surface" there is the time
/// from the exit. A through-trip has no target to turn at: its time counts from the exit.
std::string ttsTitle(ProvMode mode, bool through = false);

/// The note lines under a schedule row: gas switch, setpoint change, first stop, ascent share,
/// each only when the row carries it. Never fails; a plain row gives none.
std::vector<std::string> scheduleNotes(const ScheduleDisplay::Row& row);

/// The message once a guided plan is in the log, with the dive's name.
std::string divedDone(std::string_view name);
/// Its Russian and English templates, for a caller that keeps the message to show it again.
inline constexpr std::string_view divedDoneRu = "В дайвлоге: «{0} · по плану»";
inline constexpr std::string_view divedDoneEn = "In the log: \u201c{0} \u00b7 as planned\u201d";
/// The gas line of the plate after a recalculation: the cylinder's name and the gas left at the
/// end before and after, both already written.
std::string diffGasEnd(std::string_view name, std::string_view before, std::string_view after);
/// The name of the kit the first-run questionnaire makes.
std::string firstKitName();
/// The note on the cards the first-run questionnaire makes.
std::string firstRunCardNote();

} // namespace ostrakel::PT
