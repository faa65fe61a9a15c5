// Constants of record sync that every request to the account server carries.
#pragma once

#include <array>
#include <string_view>

namespace ostrakel::SyncEngine {

/// Names the record format this client writes, on every request to the account server.
inline constexpr std::string_view versionHeader = "X-Trevanor-Version";
inline constexpr std::string_view clientFormat = "1.6";

inline constexpr std::string_view capabilitiesHeader = "X-Trevanor-Capabilities";
inline constexpr std::array<std::string_view, 1> clientCapabilities = {"cylinder-body-v1"};
/// `clientCapabilities` joined with ", ".
inline constexpr std::string_view capabilitiesValue = "cylinder-body-v1";

/// The opt-in collections that pull and push ask the server to include, sent as they stand.
inline constexpr std::string_view optInCollections = "diveprofiles,caveprofiles,trips,photos";

} // namespace ostrakel::SyncEngine
