// Time zones by name from the system's zone files, read once and kept.
#pragma once

#include "ostrakel/util/tzif_zone.hpp"

#include <filesystem>
#include <memory>
#include <string_view>

namespace ostrakel::Zoneinfo {

/// Names made of segments of ASCII letters, digits, '_', '+' and '-' joined by single '/', at
/// most 128 bytes: no such name leaves the folder it is looked up in.
bool nameOk(std::string_view name);

/// TZDIR when it names an absolute folder, else /usr/share/zoneinfo; read at each call.
std::filesystem::path root();

/// The zone file `name` under `root`, read and checked; none for a refused name, a missing,
/// unreadable, oversized or non-regular file, or bytes that do not read as a zone.
std::shared_ptr<const TzifZone> load(std::string_view name, const std::filesystem::path& root);

/// `load(name, root())`, each name read once (a failure too) and shared between threads.
std::shared_ptr<const TzifZone> zone(std::string_view name);

} // namespace ostrakel::Zoneinfo
