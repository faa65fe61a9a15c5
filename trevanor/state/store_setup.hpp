// How the application state is set up: its data folder, defaults, services and start-up hooks.
#pragma once

#include "trevanor/state/said.hpp"
#include "trevanor/state/store_data.hpp"

#include "ostrakel/divelog/garmin_connect_client.hpp"
#include "ostrakel/sites/osm_tile_cache.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {
class HttpClient;
class SecretStore;
class Settings;
} // namespace ostrakel

namespace trevanor {

struct StoreSetup {
    std::filesystem::path dir; ///< the data folder, already created and locked
    ostrakel::Settings& defaults;
    ostrakel::LaunchEnvironment env{};
    bool isolated = false; ///< the automated user-interface test build
    StoreTiming timing{};
    /// The transport of the account server client; curl when none is given.
    std::shared_ptr<ostrakel::HttpClient> http{};
    /// Where the account's tokens live; the desktop's secret service when none is given.
    std::shared_ptr<ostrakel::SecretStore> secrets{};
    /// The Garmin services; Garmin's own when none are given.
    std::optional<ostrakel::GarminServices> garminServices{};
    /// How map tiles are fetched; over `http` (refused while isolated) when not given.
    ostrakel::OSMTileCache::Fetch tileFetch{};
    /// The folder cannot be written: everything is read, nothing is saved or synced.
    bool readOnly = false;
    /// Texts of the shell about this start (a read-only folder, reset settings), shown before
    /// the load problems of the data folder in the first message.
    std::vector<Said> startNotices{};
    /// Told after each file read at start-up: the bytes of the data files read so far and in
    /// all; the window may draw meanwhile.
    std::function<void(std::uintmax_t done, std::uintmax_t total)> loadProgress{};
};

} // namespace trevanor
