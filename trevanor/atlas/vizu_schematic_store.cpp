// The cave schematics the application has loaded, looked up by identifier or atlas record.
#include "trevanor/atlas/vizu_schematic_store.hpp"

#include "ostrakel/util/atomic_file.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace trevanor::VizuSchematicStore {

// On success the list holds exactly one schematic. Absent bytes are handled by the test, while
// errors thrown by reading or parsing end in the catch, so callers can't tell the causes apart.
std::vector<ostrakel::VizuSchematic> loadFile(const std::filesystem::path& path) {
    try {
        const auto bytes = ostrakel::AtomicFile::read(path, maxFileBytes);
        if (!bytes) {
            return {};
        }
        return {ostrakel::VizuSchematics::parse(*bytes)};
    } catch (const std::exception&) {
        // A schematic that cannot be had leaves the store empty; nothing depends on it.
        return {};
    }
}

// The static is initialised once, even when threads race for the first call. An empty result is
// kept too: changing the variable or the file later has no effect in this process.
const std::vector<ostrakel::VizuSchematic>& loaded() {
    static const std::vector<ostrakel::VizuSchematic> list = [] {
        const char* path = std::getenv(fileVariable);
        if (path == nullptr || *path == '\0') {
            return std::vector<ostrakel::VizuSchematic>{};
        }
        return loadFile(path);
    }();
    return list;
}

std::vector<ostrakel::VizuSchematic> forRecord(std::string_view recordId) {
    return forRecordIn(loaded(), recordId);
}

std::optional<ostrakel::VizuSchematic> byId(const std::optional<std::string>& id) {
    return byIdIn(loaded(), id);
}

// Returns copies in list order, duplicates included, so the result does not depend on the life of
// `list`.
std::vector<ostrakel::VizuSchematic> forRecordIn(const std::vector<ostrakel::VizuSchematic>& list,
                                                 std::string_view recordId) {
    std::vector<ostrakel::VizuSchematic> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [recordId](const auto& s) { return s.recordId == recordId; });
    return out;
}

std::optional<ostrakel::VizuSchematic> byIdIn(const std::vector<ostrakel::VizuSchematic>& list,
                                              const std::optional<std::string>& id) {
    // Must come before the search, whose comparison dereferences `id`.
    if (!id) {
        return std::nullopt;
    }
    const auto found =
        std::find_if(list.begin(), list.end(), [&id](const auto& s) { return s.id == *id; });
    if (found == list.end()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace trevanor::VizuSchematicStore
