// The user-defaults switches of the newer certification, first-run, trip and log behaviour,
// and of the open-water interface.
#pragma once

#include <string_view>

namespace ostrakel {

class Settings;

/// Each switch is on unless the user's defaults hold a value for its key; nothing in the core
/// writes them.
namespace Fix181Gate {

inline constexpr std::string_view certKey = "certFix181";
inline constexpr std::string_view firstRunKey = "firstRunFix181";
inline constexpr std::string_view tripKey = "tripFix181";
inline constexpr std::string_view logKey = "logFix181";

bool certOn(const Settings& defaults);
bool firstRunOn(const Settings& defaults);
bool tripOn(const Settings& defaults);
bool logOn(const Settings& defaults);

} // namespace Fix181Gate

/// The open-water interface switch, kept with the account defaults.
namespace OwUi {

inline constexpr std::string_view key = "owUi181";

bool isOn(const Settings& defaults);

} // namespace OwUi

} // namespace ostrakel
