// The catalogue texts of a start that meets a data folder or settings it cannot fully use.
#pragma once

#include "ostrakel/text/text_id.hpp"

namespace trevanor::StartupText {

/// The plan open in the planner came back from its copy: the copy of the damaged file.
inline constexpr ostrakel::TextId currentRestored{2971};
/// The data folder, the cause.
inline constexpr ostrakel::TextId readOnlyFolder{2972};
/// The settings file, the copy of its damaged content.
inline constexpr ostrakel::TextId settingsReset{2973};
/// The settings file, why no copy of it could be kept.
inline constexpr ostrakel::TextId settingsResetNoCopy{2974};
/// The lock file, what stands there instead of a plain file.
inline constexpr ostrakel::TextId lockNotAFile{2975};
/// The lock file, the cause.
inline constexpr ostrakel::TextId lockFailed{2976};
/// The window shown while a large data folder is read.
inline constexpr ostrakel::TextId opening{2977};

} // namespace trevanor::StartupText
