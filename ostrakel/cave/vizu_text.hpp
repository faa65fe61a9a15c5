// Numbered catalogue identifiers of the cave plan's texts.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel {

/// The cave plan's block of the catalogue: numbers `base` to `base + count - 1`. Numbers never
/// move; an identifier is named here once code shows its text.
namespace VizuText {
inline constexpr int base = 1566;
inline constexpr int count = 183;

inline constexpr TextId entry{1566};  ///< name of an unnamed first point
inline constexpr TextId target{1567}; ///< name of an unnamed last point of an out-and-back line
inline constexpr TextId errPoints{1568};
inline constexpr TextId errPoint{1569}; ///< {0}: the point's number, counted from 1
inline constexpr TextId errOrder{1570};
inline constexpr TextId errSpeed{1571};
inline constexpr TextId errRule{1572};
inline constexpr TextId errStage{1573};
inline constexpr TextId errDropOrder{1574};
inline constexpr TextId errOog{1575};
inline constexpr TextId errBailout{1576};
inline constexpr TextId errMarks{1577};
inline constexpr TextId errGas{1578}; ///< the plan has no back gas cylinder
} // namespace VizuText

/// Limits of surveyed-cave navigation and rebreather settings.
namespace VizuProfileText {
inline constexpr TextId errNav{1759};
inline constexpr TextId errCcr{1760};
} // namespace VizuProfileText

/// Limits of the scooter settings and of the dive team.
namespace VizuMaxText {
inline constexpr TextId errDpv{2129};
inline constexpr TextId errTeam{2130};
/// A Survex 3D image of another version; {0}: the start of its version line.
inline constexpr TextId err3dVersion{2131};
} // namespace VizuMaxText

} // namespace ostrakel
