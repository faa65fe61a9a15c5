// Numbered catalogue identifiers of the cave-profile side: profiles, survey import and their
// screens.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel::VizuProfileText {

/// The main block runs without gaps from `base` to `base + count - 1`; seven more identifiers
/// (`depthUnknown` to `statsDepthPartial`) lie outside it. Numbers never move.
inline constexpr int base = 1749;
inline constexpr int count = 233;

inline constexpr TextId errProfile{1749};
inline constexpr TextId errSize{1750};    ///< {0}: the station limit, 5000
inline constexpr TextId errStation{1751}; ///< {0}: the station id, at most 64 characters
inline constexpr TextId errLeg{1752};     ///< {0}, {1}: the leg's two station ids
inline constexpr TextId errLicence{1753};
inline constexpr TextId errFileSize{1754}; ///< {0}: the size limit in millions of bytes
inline constexpr TextId errFormat{1755};
inline constexpr TextId errEmpty{1756};
inline constexpr TextId errColumns{1757};
inline constexpr TextId errInclude{1758};

/// Runs indexed by position: a feature kind's name is `fSump` plus the kind's position among
/// the feature kinds; likewise levels and rule presets.
inline constexpr int fSump = 1761;
inline constexpr int fNote = 1771;
inline constexpr int levelCavern = 1772;
inline constexpr int levelCcr = 1776;
inline constexpr int presetNssCavern = 1777;
inline constexpr int presetPractice = 1787;
inline constexpr int srcNssCavern = 1788;
inline constexpr int srcPractice = 1798;
inline constexpr int sideLeft = 1812;
inline constexpr int sideRight = 1813;
inline constexpr int sideStraight = 1814;
inline constexpr int errNotConnected = 1981;

inline constexpr int depthUnknown = 2885;
inline constexpr int statsDepthPartial = 2891;

} // namespace ostrakel::VizuProfileText
