// The catalogue texts of the dive sites screen that carry a name here.
#pragma once

#include "ostrakel/text/plural.hpp"

namespace trevanor::SitesText {

inline constexpr int locationNotAllowed = 706;
inline constexpr int locationFailed = 659;
/// The description inside text 659 when the position source gave up without one.
inline constexpr int noReading = 17200;
/// Map picture errors.
inline constexpr int mapBadPosition = 17201;
inline constexpr int mapNoImagery = 17202;
/// The backdrop's note while the map shows no tiles.
inline constexpr int backdropNote = 17203;
/// The context menu entries of the map.
inline constexpr int newSiteHere = 17204;
inline constexpr int newCenterHere = 17205;
/// The cancel button of a running lookup.
inline constexpr int cancelLookup = 17206;
/// The name of the file filter of site files.
inline constexpr int siteFiles = 17207;
/// The count of logged dives at a place.
inline constexpr ostrakel::CountedText divesHere{ostrakel::TextId{18500}, ostrakel::TextId{18501},
                                                 ostrakel::TextId{1048}};
/// The delete confirmation's cancel button.
inline constexpr int cancel = 579;

} // namespace trevanor::SitesText
