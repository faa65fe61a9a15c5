// The Walls survey reader and the Survex 3D image reader.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuSurveyMore {

/// The units a Walls "#units" directive sets.
struct WallsUnits {
    double d = 1;              ///< metres per unit of distances, offsets and fix coordinates
    double s = 1;              ///< metres per unit of the two station depths
    std::string order = "DAV"; ///< polar columns: Distance, Azimuth, Vertical angle
    std::string rectOrder = "ENU";
    double decl = 0;     ///< degrees added to every polar azimuth
    bool tapeSS = false; ///< with an order without V: the two depths follow the vector
    bool rect = false;   ///< data lines are rectangular vectors
    char aUnit = 'd';    ///< unit letter of azimuths that carry none
    char vUnit = 'd';
    std::string prefix;
    char letters = 'm';  ///< station names forced to 'u'pper or 'l'ower case, or kept ('m'ixed)
    double rectDecl = 0; ///< degrees from true north to the north of rectangular vectors

    bool operator==(const WallsUnits&) const = default;
};

/// Walls text; throws `VizuSurvey::SurveyError` only when the import budget runs out.
VizuSurvey::Raw walls(std::string_view text);

/// A length in metres: "m" and "f" suffixes, feet and inches written "5i6", else `unit` each.
std::optional<double> wallsLength(std::string_view text, double unit);
/// An angle in degrees: quadrant bearings, compass letters, degrees:minutes:seconds, and the
/// unit letters d, g (grads), m (mils) and p (percent, vertical angles only).
std::optional<double> wallsAngle(std::string_view text, char unit, bool vertical);
/// A fore sight, else the back sight after "/" turned round.
std::optional<double> fsBs(std::string_view text, char unit, bool vertical);
/// A plain decimal number, one unit letter "f" or "d" at its end allowed.
std::optional<double> kd(std::string_view text);
/// The name under the prefix: ":A" is "A" itself, "X:A" stays.
std::string wallsName(std::string_view name, std::string_view prefix);
/// The line before its first ";" outside double quotes.
std::string_view stripComment(std::string_view line);
/// Pieces between spaces, tabs, line feeds, carriage returns, vertical tabs and form feeds.
std::vector<std::string_view> splitWs(std::string_view line);

/// The 21 bytes every Survex 3D image starts with.
std::span<const std::uint8_t> magic();
bool isSurvex3d(std::span<const std::uint8_t> bytes);
/// A version 8 image; throws `VizuSurvey::SurveyError` on any other version or damage.
VizuSurvey::Raw survex3d(std::span<const std::uint8_t> bytes);

} // namespace ostrakel::VizuSurveyMore
