// The cave schematics the application has loaded, looked up by identifier or atlas record.
#pragma once

#include "ostrakel/cave/survey/vizu_schematic.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevanor::VizuSchematicStore {

/// The environment variable that names the one schematic file to load.
inline constexpr const char* fileVariable = "TREVANOR_ORDA_SCHEMATIC";
/// A schematic file larger than this is not read.
inline constexpr std::uintmax_t maxFileBytes = 4u * 1024u * 1024u;

/// The schematic of the file: empty when the file is missing, not a regular file, too large,
/// unreadable or not a schematic.
std::vector<ostrakel::VizuSchematic> loadFile(const std::filesystem::path& path);
/// The schematics named by `fileVariable`, read once on first use; empty when it is unset.
const std::vector<ostrakel::VizuSchematic>& loaded();

/// The schematics of the atlas record, in load order.
std::vector<ostrakel::VizuSchematic> forRecord(std::string_view recordId);
/// The first schematic of that identifier; none for none.
std::optional<ostrakel::VizuSchematic> byId(const std::optional<std::string>& id);

/// The same lookups over a given list.
std::vector<ostrakel::VizuSchematic> forRecordIn(const std::vector<ostrakel::VizuSchematic>& list,
                                                 std::string_view recordId);
std::optional<ostrakel::VizuSchematic> byIdIn(const std::vector<ostrakel::VizuSchematic>& list,
                                              const std::optional<std::string>& id);

} // namespace trevanor::VizuSchematicStore
