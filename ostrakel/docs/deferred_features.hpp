// Fixed switches deciding which features this release shows.
#pragma once

namespace ostrakel {

class LaunchEnvironment;

namespace DeferredFeatures {

inline constexpr bool playback = true;
/// Off: the manual marks its chapter as coming soon.
inline constexpr bool interview = false;
inline constexpr bool macPrint = true;
inline constexpr bool manual = true;

/// The reviewed route editor is shown in the isolated test build only.
constexpr bool reviewedRouteEditor(bool isolated) {
    return isolated;
}
/// `MenuThreeActions::isEnabled`; read it anew each time it is needed.
bool threeActionMenu(bool isolated, const LaunchEnvironment& env);

} // namespace DeferredFeatures

} // namespace ostrakel
