// Numbered catalogue identifiers of the cave-profile side: profiles, survey import and their
// screens.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace ostrakel::VizuProfileText {

/// The main block runs without gaps from `base` to `base + count - 1`; seven more, 2885 to 2891,
/// lie outside it. Numbers never move; an identifier is named here once code shows its text.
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

// Runs indexed by position, so their order never changes: a feature kind's name is `fSump` plus
// the kind's position among the feature kinds; a training level's and a rule preset's likewise.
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
/// The side a jump leaves to: left, right, or none (straight on).
inline constexpr TextId sideLeft{1812};
inline constexpr TextId sideRight{1813};
inline constexpr TextId sideStraight{1814};
inline constexpr TextId errNotConnected{1981};

} // namespace ostrakel::VizuProfileText
