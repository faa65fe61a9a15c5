// The folder of scanned documents of one kind of record, one file per record named by its id.
#include "ostrakel/cert/certificate_file_store.hpp"

#include "ostrakel/util/atomic_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace ostrakel {

namespace fs = std::filesystem;

namespace {

/// A folder listing never walks further than this; a scan folder holds one file per record.
constexpr int maxListed = 100'000;

// Turns a record's id and stored file name into work on one folder. Data for a new scan passes the
// size and type check before the folder is touched, then is written atomically, and only after
// that are files under older names removed. A stored name is tested against the id before a path
// for removal or lookup is built from it. Only a write creates the folder; in a missing folder,
// removals do nothing and lookups find nothing. Failed removals are ignored, while a refused
// document or a failed folder creation throws.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// `name` begins with `prefix`, ASCII letters compared without regard to case.
bool startsIgnoringCase(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (asciiLower(name[i]) != asciiLower(prefix[i])) {
            return false;
        }
    }
    return true;
}

/// A regular file or a symbolic link (removed as a link, never followed).
bool removable(const fs::path& path) {
    // The status is that of the path itself, so a link counts as a link whatever it points to. A
    // missing path or a directory gives false.
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    return !ec && (fs::is_regular_file(status) || fs::is_symlink(status));
}

} // namespace

// An empty `clock` is replaced by `Date::now`, because calling an empty `std::function` would
// throw.
CertificateFileStore::CertificateFileStore(fs::path directory, Clock clock)
    : directory_(std::move(directory)), clock_(clock ? std::move(clock) : Clock(Date::now)) {}

CertificateFileType CertificateFileStore::checked(std::string_view data) {
    // The limit is inclusive: 20,971,520 bytes pass and one more is too large.
    if (data.size() > static_cast<std::size_t>(CertificateFiles::maxBytes)) {
        throw CertificateError::tooLarge();
    }
    const auto type = CertificateFiles::detect(data);
    if (!type) {
        throw CertificateError::unsupportedType();
    }
    return *type;
}

// Both ".." and "/" are refused anywhere in the name, and a NUL because it would cut the path
// short in a system call. The name must be longer than the id and its full stop, so a bare "<id>."
// fails.
bool CertificateFileStore::usable(const std::optional<std::string>& name, const Uuid& id) {
    if (!name || name->size() > 255 || name->find('/') != std::string::npos ||
        name->find("..") != std::string::npos || name->find('\0') != std::string::npos) {
        return false;
    }
    const std::string own = id.text() + ".";
    return name->size() > own.size() && startsIgnoringCase(*name, own);
}

// `name` is joined to the folder unchecked: `attach` builds it from the id, and `storeDownloaded`
// passes a stored one only after `usable` accepts it.
void CertificateFileStore::write(const std::string& name, std::string_view data) const {
    std::error_code ec;
    if (!fs::is_directory(directory_, ec)) {
        if (directory_.has_parent_path()) {
            fs::create_directories(directory_.parent_path(), ec);
            if (ec) {
                throw FileError(directory_.parent_path(), ec.message(), ec.value());
            }
        }
        // EEXIST is accepted because the folder may have appeared since the check above. `errno`
        // is copied first, as building the message could change it.
        if (::mkdir(directory_.c_str(), 0700) != 0 && errno != EEXIST) {
            const int code = errno;
            throw FileError(directory_, std::generic_category().message(code), code);
        }
    }
    const fs::path target = directory_ / name;
    AtomicFile::write(target, data);
    // The new file is made 0600 already; this only narrows an older file's mode.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, ec);
}

void CertificateFileStore::removeName(const std::optional<std::string>& name,
                                      const Uuid& id) const {
    if (!usable(name, id)) {
        return;
    }
    const fs::path path = directory_ / *name;
    // `fs::remove` would also delete an empty directory, so the kind of entry is tested first.
    if (removable(path)) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

void CertificateFileStore::removeLeftovers(const Uuid& id, const std::string& keep) const {
    const std::string prefix = id.lowercaseText() + ".";
    std::error_code ec;
    fs::directory_iterator it(directory_, ec);
    if (ec) {
        return;
    }
    // Paths are gathered first and removed after the walk, since it is unspecified whether a
    // running directory iterator notices removals.
    std::vector<fs::path> gone;
    int listed = 0;
    for (const fs::directory_iterator end; it != end && listed < maxListed; it.increment(ec)) {
        if (ec) {
            break;
        }
        ++listed;
        const std::string leaf = it->path().filename().string();
        if (leaf != keep && startsIgnoringCase(leaf, prefix) && removable(it->path())) {
            gone.push_back(it->path());
        }
    }
    for (const auto& path : gone) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

std::optional<fs::path> CertificateFileStore::existing(const std::optional<std::string>& name,
                                                       const Uuid& id) const {
    if (!usable(name, id)) {
        return std::nullopt;
    }
    fs::path path = directory_ / *name;
    std::error_code ec;
    // A link counts as absent here, although `removeName` would delete it.
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || ec) {
        return std::nullopt;
    }
    return path;
}

std::string CertificateFileStore::readFile(const std::optional<fs::path>& path,
                                           const Uuid& id) const {
    if (!path) {
        throw FileError(directory_ / id.text(), "no scan file");
    }
    auto bytes = AtomicFile::read(*path, static_cast<std::uintmax_t>(CertificateFiles::maxBytes));
    if (!bytes) {
        throw FileError(*path, "no scan file");
    }
    return std::move(*bytes);
}

} // namespace ostrakel
