// Map sheet files: from the resources, from the cache of earlier downloads in the data folder,
// through the download, or picked by the user.
#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"

#include "ostrakel/atlas/vizu_atlas_map_net.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/file_descriptor.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/sha256.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <system_error>

namespace ostrakel {

namespace {

namespace fs = std::filesystem;

// A meta file holds a digest, a line feed and a time: anything longer is not one.
constexpr std::uintmax_t maxMetaBytes = 256;

// Finds the bytes of a map sheet and returns them with their kind, digest and origin. `load` takes
// a bundled file if the sheet names one, then the cache, then the download, whose result it
// stores; `fromFile` and `fromBytes` handle a file the user picked. A cache entry is a pair of
// files named after the hashed URL, and it counts only while the digest in the meta file matches
// the data. Expected problems come back as `VizuAtlasMapFailed`, whereas a cancellation leaves
// `load` as an exception.
std::int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<std::int64_t> readTime(std::string_view line) {
    std::int64_t value = 0;
    const auto* end = line.data() + line.size();
    // The number has to fill the line: "17x" stops the parser at the x, before the end, and gives
    // nothing.
    if (line.empty() || std::from_chars(line.data(), end, value).ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Turns a read error into an empty result, so trouble with the cache leads to a download instead
// of a failed load.
std::optional<std::string> readCacheFile(const fs::path& path, std::uintmax_t max) {
    try {
        return AtomicFile::read(path, max);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

} // namespace

// An empty argument is replaced by the real thing: the web client with a 30 second timeout, the
// system clock or the resource bundle. Passing one's own replaces that part alone.
VizuAtlasMapRepo::VizuAtlasMapRepo(fs::path dir, std::shared_ptr<VizuAtlasMap::Http> http,
                                   Clock now, Bundled bundled)
    : dir_(std::move(dir)),
      http_(http ? std::move(http)
                 : std::make_shared<VizuAtlasMapNet>(&VizuAtlasMapNet::systemResolve, 30.0)),
      now_(now ? std::move(now) : Clock(&wallClockMs)),
      bundled_(bundled ? std::move(bundled) : Bundled(&VizuAtlasMapRepo::bundledPlan)) {}

fs::path VizuAtlasMapRepo::defaultDir(const fs::path& dataFolder) {
    fs::path dir = dataFolder / "atlas-maps";
    std::error_code error;
    // A failure is ignored here because `store` tries to create the folder again before it writes.
    fs::create_directories(dir, error);
    return dir;
}

std::optional<std::string> VizuAtlasMapRepo::bundledPlan(const std::string& fileName) {
    // The last dot splits the name: "plan.v2.pdf" gives "plan.v2" and "pdf". A name without a dot,
    // or with its only dot in front, is refused.
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return std::nullopt;
    }
    const std::string_view name = std::string_view(fileName).substr(0, dot);
    const std::string_view ext = std::string_view(fileName).substr(dot + 1);
    // The bundle refuses names with a separator or a leading dot, so a name from a record
    // cannot leave its folder.
    const ResourceBundle& bundle = ResourceBundle::shared();
    if (auto bytes = bundle.readBytes(name, ext)) {
        return bytes;
    }
    // A file absent from the root of the bundle is looked for in its "plans" folder.
    return ResourceBundle(bundle.root() / "plans").readBytes(name, ext);
}

// The digest has a fixed length and only hex digits, so any URL gives a valid file name. It covers
// the exact text: two spellings of one address are two entries.
std::string VizuAtlasMapRepo::key(std::string_view text) {
    return sha256Hex(text);
}

std::optional<VizuAtlasMapReady> VizuAtlasMapRepo::cached(const std::string& fetchUrl) const {
    const std::string k = key(fetchUrl);
    const fs::path data = dir_ / (k + ".bin");
    auto bytes = readCacheFile(data, static_cast<std::uintmax_t>(VizuAtlasMap::maxBytes));
    if (!bytes) {
        return std::nullopt;
    }
    const auto meta = readCacheFile(dir_ / (k + ".meta"), maxMetaBytes);
    if (!meta) {
        return std::nullopt;
    }
    const auto feed = meta->find('\n');
    // Without a line feed the whole text counts as the digest, and the time stays unknown.
    const std::string_view first = std::string_view(*meta).substr(0, feed);
    auto kind = VizuAtlasMap::sniff(*bytes);
    if (!kind) {
        return std::nullopt;
    }
    std::string digest = sha256Hex(*bytes);
    // Data that does not fit its digest is deleted and treated as a miss. The meta file may stay,
    // since without the data it is never used and the next `store` replaces it.
    if (first != digest) {
        std::error_code error;
        fs::remove(data, error);
        return std::nullopt;
    }
    // A missing or unreadable time does not spoil the entry; only the digest decides whether it is
    // used.
    std::optional<std::int64_t> at;
    if (feed != std::string::npos) {
        const std::string_view rest = std::string_view(*meta).substr(feed + 1);
        at = readTime(rest.substr(0, rest.find('\n')));
    }
    // The catalog comparison is left empty because only the URL is known here; `load` fills it in
    // from the sheet.
    return VizuAtlasMapReady{
        std::move(*bytes), std::move(*kind), std::move(digest), at, true, std::nullopt, false};
}

void VizuAtlasMapRepo::store(const std::string& fetchUrl, std::string_view bytes,
                             std::string_view sha, std::int64_t at) const {
    const std::string k = key(fetchUrl);
    std::error_code error;
    fs::create_directories(dir_, error);
    try {
        // Data before meta: a reader between the two sees a digest mismatch, never a wrong file.
        AtomicFile::write(dir_ / (k + ".bin"), bytes);
        // Digest, line feed, time in milliseconds: `cached` splits the text the same way, so the
        // two must change together.
        AtomicFile::write(dir_ / (k + ".meta"), fmt::format("{}\n{}", sha, at));
    } catch (const FileError&) {
        // The file is still shown; it is downloaded again next time.
    }
}

// Errors are ignored, and a file that is already gone is not one. Losing either file is enough to
// make `cached` miss.
void VizuAtlasMapRepo::forget(const std::string& fetchUrl) const {
    const std::string k = key(fetchUrl);
    std::error_code error;
    fs::remove(dir_ / (k + ".bin"), error);
    fs::remove(dir_ / (k + ".meta"), error);
}

VizuAtlasMapLoaded VizuAtlasMapRepo::load(const VizuAtlasMap::Sheet& sheet, bool force,
                                          const CancellationToken& cancel) const {
    using VizuAtlasMap::Reason;
    // A bundled file is final: `force` has no effect on it, and a missing one is not looked for in
    // the cache or on the network.
    if (sheet.bundledFile) {
        auto bytes = bundled_(*sheet.bundledFile);
        if (!bytes) {
            return VizuAtlasMapFailed{Reason::notFound, std::nullopt};
        }
        auto kind = VizuAtlasMap::sniff(*bytes);
        if (!kind) {
            return VizuAtlasMapFailed{Reason::wrongType, std::nullopt};
        }
        std::string digest = sha256Hex(*bytes);
        // A digest that differs from the catalog is passed on as a flag and does not fail the
        // load. It has to be compared before `digest` is moved into the result.
        auto same = VizuAtlasMap::matchesCatalog(sheet, digest);
        return VizuAtlasMapReady{std::move(*bytes),
                                 std::move(*kind),
                                 std::move(digest),
                                 std::nullopt,
                                 true,
                                 same,
                                 false};
    }
    if (!sheet.fetchUrl) {
        return VizuAtlasMapFailed{Reason::noFileLink, std::nullopt};
    }
    // Forcing skips only the reading of the cache; the new download still overwrites the old
    // entry.
    if (!force) {
        if (auto hit = cached(*sheet.fetchUrl)) {
            hit->sameAsCatalog = VizuAtlasMap::matchesCatalog(sheet, hit->sha256);
            return std::move(*hit);
        }
    }
    auto fetched = VizuAtlasMap::fetch(*sheet.fetchUrl, *http_, now_, cancel);
    if (auto* fail = std::get_if<VizuAtlasMap::FetchedFail>(&fetched)) {
        return VizuAtlasMapFailed{fail->reason, fail->status};
    }
    auto& ok = std::get<VizuAtlasMap::FetchedOk>(fetched);
    // Stops a download cancelled at the last moment from being written to the cache.
    cancel.throwIfCancelled();
    store(*sheet.fetchUrl, ok.bytes, ok.sha256, ok.fetchedAt);
    auto same = VizuAtlasMap::matchesCatalog(sheet, ok.sha256);
    return VizuAtlasMapReady{std::move(ok.bytes),
                             std::move(ok.kind),
                             std::move(ok.sha256),
                             ok.fetchedAt,
                             false,
                             same,
                             false};
}

VizuAtlasMapLoaded VizuAtlasMapRepo::fromFile(const fs::path& path) const {
    using VizuAtlasMap::Reason;
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // Checked here so that an oversized file is reported as too large, because `readBounded` gives
    // only an empty result. If the size cannot be read, the read below decides.
    if (!error && size > static_cast<std::uintmax_t>(VizuAtlasMap::maxBytes)) {
        return VizuAtlasMapFailed{Reason::tooLarge, std::nullopt};
    }
    // The extra byte lets a file that has just grown to one byte over the cap through to
    // `fromBytes`, which reports it as too large. An empty file gives nothing and ends as not
    // found.
    auto bytes = VizuAtlasMap::readBounded(path, VizuAtlasMap::maxBytes + 1);
    if (!bytes) {
        return VizuAtlasMapFailed{Reason::notFound, std::nullopt};
    }
    return fromBytes(std::move(bytes));
}

VizuAtlasMapLoaded VizuAtlasMapRepo::fromBytes(std::optional<std::string> bytes) const {
    using VizuAtlasMap::Reason;
    if (!bytes) {
        return VizuAtlasMapFailed{Reason::notFound, std::nullopt};
    }
    if (static_cast<std::int64_t>(bytes->size()) > VizuAtlasMap::maxBytes) {
        return VizuAtlasMapFailed{Reason::tooLarge, std::nullopt};
    }
    auto kind = VizuAtlasMap::sniff(*bytes);
    if (!kind) {
        return VizuAtlasMapFailed{Reason::wrongType, std::nullopt};
    }
    std::string digest = sha256Hex(*bytes);
    // The time is that of the pick. No sheet is known here, so the catalog comparison stays empty,
    // and the last flag is set only for picked files.
    return VizuAtlasMapReady{
        std::move(*bytes), std::move(*kind), std::move(digest), now_(), false, std::nullopt, true};
}

namespace VizuAtlasMap {

std::optional<std::string> readBounded(const fs::path& path, std::int64_t max) {
    if (max < 0) {
        return std::nullopt;
    }
    const auto limit = static_cast<std::uint64_t>(max);
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // Spares reading a file that is plainly too long; an error here is left for the open below to
    // meet.
    if (!error && size > limit) {
        return std::nullopt;
    }
    // Non-blocking so that a pipe or device named by the user never hangs the caller; only a
    // regular file is read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, makes sure the check concerns the very file that
    // is read, even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::string out;
    std::array<char, 1 << 16> chunk{};
    // Reads at most one byte beyond the limit, since the file may grow after the size check. With
    // a limit of 10, an eleventh byte ends the loop and the result is refused below.
    while (out.size() <= limit) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), limit + 1 - out.size()));
        const ssize_t got = ::read(fd.get(), chunk.data(), want);
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        out.append(chunk.data(), static_cast<std::size_t>(got));
    }
    if (out.empty() || out.size() > limit) {
        return std::nullopt;
    }
    return out;
}

} // namespace VizuAtlasMap

} // namespace ostrakel
