// Map sheet files: from the resources, from the cache of earlier downloads in the data folder,
// through the download, or picked by the user.
#pragma once

#include "ostrakel/atlas/vizu_atlas_map_sheets.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace ostrakel {

struct VizuAtlasMapReady {
    std::string bytes;
    std::string kind; ///< "pdf" or an image kind, by the leading bytes
    std::string sha256;
    /// Milliseconds since 1970 of the download or of picking the file; nothing for a file of
    /// the resources and a cache entry whose time does not read.
    std::optional<std::int64_t> fetchedAt{};
    bool cached = false; ///< from the resources or the cache
    /// Whether the catalogue's digest matches; nothing when the sheet has none, and for files
    /// of the user.
    std::optional<bool> sameAsCatalog{};
    bool fromFile = false;

    bool operator==(const VizuAtlasMapReady&) const = default;
};

struct VizuAtlasMapFailed {
    VizuAtlasMap::Reason reason = VizuAtlasMap::Reason::notFound;
    std::optional<int> status{}; ///< only for a failed download

    bool operator==(const VizuAtlasMapFailed&) const = default;
};

using VizuAtlasMapLoaded = std::variant<VizuAtlasMapReady, VizuAtlasMapFailed>;

/// A value; copies share only the folder. The cache holds "<key>.bin" and "<key>.meta" per
/// address, the key the SHA-256 of the sheet's address, so no name from a server or a record
/// ever reaches the file system.
class VizuAtlasMapRepo {
public:
    using Clock = std::function<std::int64_t()>;
    using Bundled = std::function<std::optional<std::string>(const std::string& fileName)>;

    /// Defaults: the map web client with the system resolver and 30 s, the wall clock, and the
    /// plan files of the resources.
    explicit VizuAtlasMapRepo(std::filesystem::path dir,
                              std::shared_ptr<VizuAtlasMap::Http> http = nullptr,
                              Clock now = nullptr, Bundled bundled = nullptr);

    /// "atlas-maps" in the data folder, created when missing (an error is ignored).
    static std::filesystem::path defaultDir(const std::filesystem::path& dataFolder);
    /// A plan file of the resources, at the top or in "plans"; nothing for a name holding a
    /// path separator or starting with a dot.
    static std::optional<std::string> bundledPlan(const std::string& fileName);

    const std::filesystem::path& dir() const noexcept { return dir_; }

    /// Blocks: run it off the main thread. Throws only `CancellationError`; a failed download
    /// keeps any earlier cache entry.
    VizuAtlasMapLoaded load(const VizuAtlasMap::Sheet& sheet, bool force,
                            const CancellationToken& cancel = {}) const;
    /// A cache entry whose bytes are a known kind and match its digest line.
    std::optional<VizuAtlasMapReady> cached(const std::string& fetchUrl) const;
    void forget(const std::string& fetchUrl) const;
    VizuAtlasMapLoaded fromFile(const std::filesystem::path& path) const;
    VizuAtlasMapLoaded fromBytes(std::optional<std::string> bytes) const;

private:
    void store(const std::string& fetchUrl, std::string_view bytes, std::string_view sha,
               std::int64_t at) const;
    static std::string key(std::string_view text);

    std::filesystem::path dir_;
    std::shared_ptr<VizuAtlasMap::Http> http_;
    Clock now_;
    Bundled bundled_;
};

namespace VizuAtlasMap {

/// The bytes of a regular file of at most `max` bytes; nothing for anything else (also an
/// empty file).
std::optional<std::string> readBounded(const std::filesystem::path& path, std::int64_t max);

} // namespace VizuAtlasMap

} // namespace ostrakel
