// Number forms shared by the cave engine's texts.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel {
namespace Vizu {
struct VizuResult;
} // namespace Vizu
} // namespace ostrakel

namespace ostrakel::detail::vizu {

/// The dive turns short of its target `targetM` from the entry, by its gas or by a nearer team,
/// scooter or current limit of the result's analysis: the plan fails, and no output turns at
/// the target.
bool turnsShort(const Vizu::VizuResult& result, double targetM);

/// Whole bar (or psi) rounded up after taking off 1e-9; "—" when not finite.
std::string pressureFigure(double bar);
/// `pressureFigure`, a space and the pressure label.
std::string pressureWithUnit(double bar);
/// The pressure as the unit system writes it (half away from zero); "—" when not finite.
std::string plainPressure(double bar);
/// `plainPressure`, a space and the pressure label.
std::string pressureText(double bar);
/// Whole metres or feet.
std::string depthFigure(double metres);
/// `depthFigure`, a space and the depth label.
std::string depthText(double metres);
/// Whole minutes rounded up after taking off 0.01, no unit; "—" when not finite.
std::string slateMinutes(double minutes);
/// A moment of the run as the schedule shows its run times, minutes and seconds without the
/// unit ("43:36"); "—" when not finite.
std::string runClock(double minutes);
/// As `runClock`, the seconds taken down: a turn is never shown later than it falls.
std::string latestClock(double minutes);
/// "Air" in the interface language; every other name unchanged; "—" for an empty name.
std::string gasShown(std::string_view name);

} // namespace ostrakel::detail::vizu
