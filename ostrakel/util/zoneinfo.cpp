// Time zones by name from the system's zone files, read once and kept.
#include "ostrakel/util/zoneinfo.hpp"

#include "ostrakel/util/import_file.hpp"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

namespace ostrakel::Zoneinfo {

namespace {

// Finds a time zone by name in the system's zone folder and keeps the outcome for the life of the
// process. zone() looks in a map under a mutex and on a miss calls load(), which passes the name
// through nameOk, the path through ImportFile::examine and the bytes through TzifZone::parse. A
// failure at any of these steps is a null pointer, which is kept like a zone.
bool zoneNameByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '+' || c == '-';
}

} // namespace

bool nameOk(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '/' || name.back() == '/') {
        return false;
    }
    // Starting as if after a '/' lets one test refuse empty segments; '.' is no name byte, so ".."
    // cannot occur.
    char before = '/';
    for (const char c : name) {
        if (c == '/' ? before == '/' : !zoneNameByte(c)) {
            return false;
        }
        before = c;
    }
    return true;
}

std::filesystem::path root() {
    const char* dir = std::getenv("TZDIR");
    if (dir != nullptr && dir[0] == '/') {
        return std::filesystem::path(dir);
    }
    return std::filesystem::path("/usr/share/zoneinfo");
}

std::shared_ptr<const TzifZone> load(std::string_view name, const std::filesystem::path& root) {
    if (!nameOk(name)) {
        return nullptr;
    }
    const auto examined =
        ImportFile::examine(root / std::filesystem::path(name), TzifZone::kMaxBytes);
    if (examined.refusal) {
        return nullptr;
    }
    std::ifstream file(examined.file, std::ios::binary);
    if (!file) {
        return nullptr;
    }
    std::string bytes(static_cast<std::size_t>(examined.bytes), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank or grew since it was examined is refused, not parsed in part.
    if (file.gcount() != static_cast<std::streamsize>(bytes.size()) || file.peek() != EOF) {
        return nullptr;
    }
    auto parsed = TzifZone::parse(bytes);
    return parsed ? std::make_shared<const TzifZone>(std::move(*parsed)) : nullptr;
}

std::shared_ptr<const TzifZone> zone(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const TzifZone>, std::less<>> kept;
    const std::filesystem::path dir = root();
    // The folder is part of the key, so a changed TZDIR does not find zones of the old one.
    std::string key = dir.string();
    key += '\n';
    key += name;
    {
        const std::lock_guard lock(mutex);
        if (const auto found = kept.find(key); found != kept.end()) {
            return found->second;
        }
    }
    // Read outside the lock: another thread's lookups wait for no file.
    auto read = load(name, dir);
    const std::lock_guard lock(mutex);
    if (kept.size() >= 512) {
        // Callers keep their zones, as they share ownership with the map.
        kept.clear();
    }
    // When two threads read the same name, emplace keeps the first entry and both get it.
    return kept.emplace(std::move(key), std::move(read)).first->second;
}

} // namespace ostrakel::Zoneinfo
